// Document windows driven through their own menus and keys against the real
// engine: File > New and Open, File > Source Database..., Close, and Ctrl+Tab
// through the windows.

#include "WindowFixture.h"

#include <core/TQZSourceDB.h>
#include <core/TQZWindowChange.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using Lines = QStringList;

// Runs `step` on the modal dialog of type Dialog as soon as it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> step) {
    // The zero timer is queued before the dialog exists. The caller must therefore call whenShown
    // first and then trigger the menu item: the modal dialog runs its own event loop inside that
    // trigger, and the timer fires there. Steps may capture locals of the test by reference
    // because the trigger returns only after the dialog is answered.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves only this lambda, so a dialog of another type is reported and `step` is
        // not run on it.
        ASSERT_NE(dialog, nullptr) << "no dialog of the expected kind";
        step(dialog);
    });
}

void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    // The event can live on the stack because sendEvent delivers it before returning and takes no
    // ownership. It goes straight to `target`, whichever widget has the focus. Tab carries its
    // character, other keys no text.
    QKeyEvent event(type, key, modifiers, key == Qt::Key_Tab ? "\t" : "");
    QCoreApplication::sendEvent(target, &event);
}

TEST_F(WindowTest, FileNewOpensTheKindOfTheItem) {
    TQZFormInterface* window = open();
    // Drops what open() recorded, so the journal below holds only the effects of the menu item.
    clearJournal();
    window->Report2->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "Query [1]"}));
    EXPECT_EQ(journal("RefreshContent"), Lines({"RefreshContent Query [1] items=none mode=SQL"}));
    // The parts between the bars are the window name, the document file and the database. A new
    // document has no file, so the middle part is empty.
    EXPECT_EQ(journal("Create"), Lines({"Create Query [1]||Alpha"}));
    EXPECT_TRUE(window->Report2->isEnabled());
}

TEST_F(WindowTest, AFileNewThatFailsIsShownAndItsItemDisabled) {
    // The window itself opens on the broken database. The connection error appears only once the
    // menu item needs the server.
    TQZFormInterface* window = open("View", "", "Broken");
    window->WorkList2->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"TQZBaseFunctions.ShowInExcel: ConnectDB: no server"});
    EXPECT_FALSE(window->WorkList2->isEnabled());
    // Only the item that failed is disabled, the other kinds stay available.
    EXPECT_TRUE(window->BizAnalysis2->isEnabled());
}

TEST_F(WindowTest, FileOpenOpensTheChosenDocument) {
    const std::string file = home.write("Views/orders.vnv", "[View]\n");
    TQZFormInterface* window = open();
    clearJournal();
    std::string folder;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The folder is read before selectFile, which moves the dialog to the folder of the
        // selected file and would hide where it started.
        folder = dialog->directory().absolutePath().toStdString();
        dialog->selectFile(QString::fromStdString(file));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    window->View3->trigger();
    EXPECT_EQ(folder, home.path() + "/Views");
    // The number is 2 because View [1] is already open, and the chosen path now fills the middle
    // part.
    EXPECT_EQ(journal("Create"),
              Lines({QString::fromStdString("Create View [2]|" + file + "|Alpha")}));
    EXPECT_EQ(journal("RefreshContent"), Lines({"RefreshContent View [2] items=none mode=Open"}));
    EXPECT_EQ(window->findChildren<QFileDialog*>().size(), 0);
}

TEST_F(WindowTest, ACancelledFileOpenOpensNothing) {
    TQZFormInterface* window = open();
    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    window->Query3->trigger();
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
}

TEST_F(WindowTest, FileCloseClosesTheWindowThroughTheEngine) {
    open();
    TQZFormInterface* second = open();
    second->Close1->trigger();
    // The engine's list is already shorter here, before the deferred deletes have run.
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
    flushDeletes();
    // Checked after the deletes, to show that removing the second window does not take the main
    // form with it.
    EXPECT_FALSE(mainForm.isNull());
}

// The chooser as File > Source Database... shows it, answered by `choose`.
class SourceDBChoiceTest : public WindowTest {
protected:
    void choose(TQZFormInterface* window, const QString& name) {
        // `name` is captured by value and the results go to members, so the test can compare them
        // once the chooser has gone. Position, list and selection are read first, as the dialog
        // opened, before the choice changes them.
        whenShown<TQZSourceDB>([this, name](TQZSourceDB* chooser) {
            shownPosition = chooser->pos();
            for (int i = 0; i < chooser->cbSourceDB->count(); ++i)
                listed << chooser->cbSourceDB->itemText(i);
            selected = chooser->cbSourceDB->currentText();
            // In an editable combo box this sets the edit text and leaves the current index alone,
            // so the click below is answered from the text.
            chooser->cbSourceDB->setCurrentText(name);
            chooser->cbOKSave->click();
        });
        window->SourceDB1->trigger();
    }
    // Filled by choose. `listed` is appended to, so a second choose in one test would add its
    // names to the first ones.
    QPoint shownPosition;
    QStringList listed;
    QString selected;
};

TEST_F(SourceDBChoiceTest, AnotherDatabaseReconnectsAndRenamesTheCaption) {
    TQZFormInterface* window = open();
    window->move(40, 30);
    clearJournal();
    choose(window, "Beta");
    EXPECT_EQ(listed, QStringList({"Alpha", "Beta", "Broken"}));
    EXPECT_EQ(selected, "Alpha");
    // The chooser opens 100 pixels right of and below its window: 40 + 100 = 140 and 30 + 100 =
    // 130.
    EXPECT_EQ(shownPosition, QPoint(140, 130));
    EXPECT_EQ(window->SourceDBName, "Beta");
    EXPECT_EQ(window->windowTitle(), "Veltrane - View [1] on Beta");
    // The order counts: the window connects to the new database first and reads its content
    // afterwards.
    EXPECT_EQ(journal(),
              Lines({"ConnectToDB View [1] Beta", "RefreshContent View [1] items=none mode="}));
    EXPECT_EQ(engine->currentWindow(), window);
    EXPECT_EQ(window->findChildren<TQZSourceDB*>().size(), 0);
}

TEST_F(SourceDBChoiceTest, TheSameDatabaseOnlyRenewsTheCaption) {
    TQZFormInterface* window = open();
    // A caption without program and database name, so that a renewed one can be told from one left
    // alone.
    window->setWindowTitle("View [1]");
    open();
    // The engine's list names the window otherwise until the window tells it.
    engine->WindowNameChanged(window, "Stale");
    clearJournal();
    choose(window, "Alpha");
    // An empty journal means neither a new connection nor a refresh, although caption and list are
    // both corrected below.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(window->windowTitle(), "Veltrane - View [1] on Alpha");
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "View [2]"}));
}

TEST_F(SourceDBChoiceTest, ADatabaseThatCannotConnectLeavesTheOldOne) {
    TQZFormInterface* window = open();
    clearJournal();
    choose(window, "Broken");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"ConnectDB: no server\rDatabase NOT changed"});
    EXPECT_EQ(window->SourceDBName, "Alpha");
    EXPECT_EQ(window->windowTitle(), "Veltrane - View [1] on Alpha");
    // The failed attempt is followed by a connection back to Alpha and a refresh, so the window
    // ends on a working database.
    EXPECT_EQ(journal(), Lines({"ConnectToDB View [1] Broken", "ConnectToDB View [1] Alpha",
                                "RefreshContent View [1] items=none mode="}));
}

// ---- Ctrl+Tab ----------------------------------------------------------------------

TEST_F(WindowTest, CtrlTabThroughThreeWindowsActivatesTheOneShownOnRelease) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open();
    TQZFormInterface* c = open();
    // open() was last called for the third window, so the second is made the current one. Stepping
    // then starts there: View [3], then round the end of the list to View [1].
    engine->WindowActivated(b);
    sendKey(b, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    sendKey(b, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    // A QPointer becomes null when its object is deleted, which lets the test see the switcher go.
    QPointer<TQZWindowChange> switcher = b->findChild<TQZWindowChange*>();
    ASSERT_FALSE(switcher.isNull());
    EXPECT_EQ(switcher->lblWindowName->text(), "View [3]");
    sendKey(switcher, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(switcher->lblWindowName->text(), "View [1]");
    // Letting go of Tab while Ctrl is still down must keep the switcher open.
    sendKey(switcher, QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(switcher.isNull());
    // Minimized first, so that its activation leaves a visible change of state.
    a->showMinimized();
    // This release still carries the Ctrl modifier, while the test with one window sends it
    // without. The switcher has to act on the key in both cases.
    sendKey(switcher, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    // The engine brought View [1] back to the front.
    EXPECT_FALSE(a->isMinimized());
    EXPECT_TRUE(a->isVisible());
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
    EXPECT_EQ(c->findChildren<TQZWindowChange*>().size(), 0);
}

TEST_F(WindowTest, CtrlTabWithOneWindowComesBackToIt) {
    TQZFormInterface* only = open();
    // No press of Ctrl comes first: the modifier on Tab is enough to open the switcher. With one
    // window the next one is that window again.
    sendKey(only, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QPointer<TQZWindowChange> switcher = only->findChild<TQZWindowChange*>();
    ASSERT_FALSE(switcher.isNull());
    EXPECT_EQ(switcher->lblWindowName->text(), "View [1]");
    only->showMinimized();
    sendKey(switcher, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(only->isMinimized());
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
}

} // namespace
