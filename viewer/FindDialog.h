#pragma once
// The search box of a window: the text to find, match case and the direction,
// a "Find Next" button that asks the window to search, and "Cancel", which
// closes it. Not modal; the window that opens it owns it and answers onFind
// and onClose (the search itself: viewer::findNode).

#include "TreeCommands.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace viewer {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* edtFindText;
    QCheckBox* cbMatchCase;
    QRadioButton* rbUp;
    QRadioButton* rbDown;
    QPushButton* btnFindNext;
    QPushButton* btnCancel;

    explicit FindDialog(QWidget* owner);

    // What the boxes ask now.
    FindRequest request() const;

    std::function<void()> onFind;
    std::function<void()> onClose;

protected:
    void done(int result) override;
};

} // namespace viewer
