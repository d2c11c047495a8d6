/*
 * Shows one window name at a time and activates that window when Ctrl goes up. The label text is
 * the only memory of the current choice: each Ctrl+Tab looks it up in the menu's captions and
 * steps on, and OnKeyUp looks it up once more to find the item to trigger. The captions are read
 * afresh each time, so windows opened or closed meanwhile are taken into account.
 */
#include "TQZWindowChange.h"

#include "WindowRules.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

TQZWindowChange::TQZWindowChange(QWidget* Owner, const std::string& CurrentName, QMenu* WindowMenu)
    : QDialog(Owner), WindowMenu(WindowMenu) {
    setObjectName("QZWindowChange");
    setWindowTitle("Change Window");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(443, 37);
    move(351, 273);

    lblWindowName = new QLabel(this);
    lblWindowName->setObjectName("lblWindowName");
    lblWindowName->move(8, 8);
    QFont font("MS Sans Serif", 12);
    font.setBold(true);
    lblWindowName->setFont(font);
    lblWindowName->setFixedWidth(427);
    lblWindowName->setTextFormat(Qt::PlainText);
    lblWindowName->clear();

    lblWindowName->setText(QString::fromStdString(core::switcherStep(captions(), CurrentName)));
    show();
    raise();
    activateWindow();
}

// Keeps every action, separators too, so that an index here is also the action's position in the
// menu. Empty once the menu is gone.
std::vector<std::string> TQZWindowChange::captions() const {
    std::vector<std::string> captions;
    if (WindowMenu)
        for (const QAction* item : WindowMenu->actions())
            captions.push_back(item->text().toStdString());
    return captions;
}

void TQZWindowChange::OnKeyDown(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers Shift) {
    if (Key != Qt::Key_Tab || !Shift.testFlag(Qt::ControlModifier))
        return;
    std::string label = lblWindowName->text().toStdString();
    lblWindowName->setText(QString::fromStdString(core::switcherStep(captions(), label)));
}

void TQZWindowChange::OnKeyUp(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers Shift) {
    // The release of Ctrl itself may still report Ctrl as held.
    if (m_done || (Key != Qt::Key_Control && Shift.testFlag(Qt::ControlModifier)))
        return;
    // Set before the trigger, so that a further key release cannot activate a window twice.
    m_done = true;
    std::optional<std::size_t> target =
        core::switcherTarget(captions(), lblWindowName->text().toStdString());
    if (target && WindowMenu)
        WindowMenu->actions().at(static_cast<qsizetype>(*target))->trigger();
    close();
    // Deletion waits for the event loop because this still runs inside the switcher's own key
    // handler.
    deleteLater();
}

// The base class is not called, so Escape does not close the switcher.
void TQZWindowChange::keyPressEvent(QKeyEvent* Event) {
    int key = Event->key();
    OnKeyDown(this, key, Event->modifiers());
}

void TQZWindowChange::keyReleaseEvent(QKeyEvent* Event) {
    // A held key can send repeated releases; taking one for Ctrl going up would end the switcher
    // early.
    if (Event->isAutoRepeat())
        return;
    int key = Event->key();
    OnKeyUp(this, key, Event->modifiers());
}
