#pragma once
// The search box of a window: the text to find, match case and the direction,
// a "Find Next" button that asks the window to search, and "Cancel", which
// closes it. Not modal; the window that opens it owns it and answers onFind
// and onClose with its own search.

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {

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
    std::string text() const;
    bool matchCase() const;
    bool down() const;

    std::function<void()> onFind;
    std::function<void()> onClose;

protected:
    void done(int result) override;
};

} // namespace core
