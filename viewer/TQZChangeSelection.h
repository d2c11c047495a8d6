#pragma once
// "Change Selection": whether to select or deselect, and the beginning of the
// captions it applies to. Apply closes it; the view reads the two choices
// afterwards however it was closed (the rule: viewer::changeSelection).

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TQZChangeSelection : public QDialog {
    Q_OBJECT
public:
    QComboBox* cbChangeType; // "Deselect" (0) or "Select" (1)
    QLabel* lblItemText;
    QLineEdit* edtItemText;
    QPushButton* cbApply;

    explicit TQZChangeSelection(QWidget* AOwner);

    void cbApplyClick(QObject* Sender);
};
