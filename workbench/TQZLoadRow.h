#pragma once
// One load folder of the Load dialog: the folder path, the system, computer
// type and location and the application it is loaded under, and a Delete box.
// The frame has no behaviour of its own; TQZLoad fills and wires it and owns it
// through the scrolling area that holds the folder rows.

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TQZLoadRow : public QFrame {
    Q_OBJECT
public:
    QLineEdit* tbLoadFrom;
    QLabel* Label1;
    QComboBox* cbSystemName;
    QLabel* Label2;
    QComboBox* cbComputerType;
    QLabel* lblAt;
    QComboBox* cbComputerLocation;
    QLabel* Label3;
    QComboBox* cbApplicationName;
    QCheckBox* cbDelete;

    explicit TQZLoadRow(QWidget* Owner);

    // Sizes the four boxes to their longest entry or text (within limits) and
    // the row to them; called again whenever their items or texts were set.
    void fitBoxes();

    static constexpr int kLineWidth = 649;    // the path line and its Delete box
    static constexpr int kMinBoxWidth = 60;
    static constexpr int kMaxBoxWidth = 240;  // longer names scroll inside their box
    static constexpr int kMaxListWidth = 480; // an open list shows at most this much
};
