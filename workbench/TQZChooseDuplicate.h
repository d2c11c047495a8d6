#pragma once
// The "Duplicate Object Names" question: one line per object whose name
// matched, the object on the left and its source file on the right, the same
// line selected in both. There is no cancel: however the dialog ends, the line
// then selected is the choice. Its creator owns it, fills it, runs it modally
// and reads the choice from the object list.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TQZChooseDuplicate : public QDialog {
    Q_OBJECT
public:
    QLabel* lblChoose;
    QListWidget* lbChooseObject;
    QListWidget* lbChooseFileName;
    QPushButton* cbOK;

    explicit TQZChooseDuplicate(QWidget* AOwner);

    // The first selected line of the object list, scanning from the top; -1 for none.
    int chosenLine() const;
    // Selects in To the line at the position of the first selected line of
    // From, when there is one and it is not selected yet.
    static void keepInStep(const QListWidget& From, QListWidget& To);

public slots:
    void lbChooseObjectClick();
    void lbChooseObjectMouseDown();
    void lbChooseFileNameClick();
    void lbChooseFileNameMouseDown();
    void lbChooseObjectDblClick();
    void lbChooseFileNameDblClick();
    void cbOKClick();
};
