#pragma once
// The Ctrl+Tab window switcher of the document windows: while Ctrl is held it
// shows the name of the window that Tab has stepped to in the calling window's
// Window menu, and releasing Ctrl activates that window through the menu's item
// and frees the switcher. It lives from the Ctrl+Tab that made it until then,
// as a child of the calling window; the menu stays the window's.

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QLabel;
class QMenu;

class TQZWindowChange : public QDialog {
    Q_OBJECT
public:
    QLabel* lblWindowName;
    QPointer<QMenu> WindowMenu; // the calling window's Window menu; borrowed

    // Shows itself (not modally) with the window after CurrentName.
    TQZWindowChange(QWidget* Owner, const std::string& CurrentName, QMenu* WindowMenu);

    void OnKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void OnKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    std::vector<std::string> captions() const;
    bool m_done = false; // the window was activated; the switcher is on its way out
};
