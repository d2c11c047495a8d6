#pragma once
// One condition of the query window's dialog that hides result lines: the text
// whose lines are hidden and whether a further condition follows. The owner
// creates one frame per condition and reads its controls; the frame belongs to
// its owner (Qt parent) and has no behaviour of its own.

#include <QFrame>

#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;

class TQZHideRow : public QFrame {
    Q_OBJECT
public:
    QLabel* lblText;
    QLineEdit* edtContains; // the text whose lines are hidden
    QRadioButton* rbAnd;    // a further condition follows
    QRadioButton* rbEnd;    // the last condition; selected at creation

    std::int32_t RowIndex = 0; // position in the owner's list of conditions, set by the owner

    explicit TQZHideRow(QWidget* Owner);
};
