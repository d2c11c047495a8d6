// The Ctrl+Tab switcher as a real dialog over a real Window menu: what it
// shows, how Tab steps with Ctrl held, and that releasing Ctrl clicks the
// shown window's item once and frees the switcher.

#include <core/TQZWindowChange.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every test gets a fresh window, menu and click count. The item handlers capture the fixture,
// which works because the menu that owns the items is a member and goes away with it.
class TQZWindowChangeTest : public ::testing::Test {
protected:
    void SetUp() override { addWindows({"A", "B", "C"}); }

    // The menu is rebuilt from nothing, so a test can call this again with other names after
    // SetUp. "Tile Windows" and the separator come first as the fixed items that the switcher has
    // to pass over.
    void addWindows(const std::vector<QString>& names) {
        menu.clear();
        clicks.clear();
        menu.addAction("Tile Windows");
        menu.addSeparator();
        for (const QString& name : names) {
            QAction* item = menu.addAction(name);
            // The first click creates the entry for its name, so the map stays empty until a
            // window item is triggered, and a count of 2 would show a double activation.
            QObject::connect(item, &QAction::triggered, [this, name] { ++clicks[name]; });
        }
    }

    static QString shown(TQZWindowChange* switcher) { return switcher->lblWindowName->text(); }

    // One key event as the keyboard sends it: QTest would add the Ctrl events itself.
    static void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
        // sendEvent delivers before it returns, so a test can check the dialog straight after the
        // call.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }
    static void release(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }

    static void flushDeletes() {
        // An object given up with deleteLater goes only when its posted event is handled. No event
        // loop runs here, so the event is delivered by hand; the null receiver covers every
        // object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    QMenu menu;
    std::map<QString, int> clicks;
};

TEST_F(TQZWindowChangeTest, TheDesignedDialog) {
    // The QPointer turns null when the dialog is destroyed, which lets the tests see that it freed
    // itself.
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "A", &menu);
    EXPECT_EQ(switcher->windowTitle(), "Change Window");
    EXPECT_EQ(switcher->size(), QSize(443, 37));
    EXPECT_EQ(switcher->pos(), QPoint(351, 273));
    EXPECT_TRUE(switcher->isVisible());
    EXPECT_FALSE(switcher->isModal());
    EXPECT_TRUE(switcher->lblWindowName->font().bold());
    EXPECT_EQ(switcher->lblWindowName->font().pointSize(), 12);
    EXPECT_EQ(switcher->parent(), &window);
    delete switcher;
}

TEST_F(TQZWindowChangeTest, FromBTabStepsToCThenAAndReleasingCtrlActivatesA) {
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "B", &menu);
    // Before any key arrives the dialog is already one step past the current window.
    EXPECT_EQ(shown(switcher), "C");
    press(switcher, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(switcher), "A");
    // Releasing Tab while Ctrl is still held changes nothing.
    release(switcher, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(shown(switcher), "A");
    // This event still carries the Ctrl modifier, so the key itself has to end the switcher. The
    // other tests send the release without the modifier.
    release(switcher, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(clicks, (std::map<QString, int>{{"A", 1}}));
    // The dialog hides at once, but the object lives on until the deferred deletion is delivered.
    EXPECT_FALSE(switcher->isVisible());
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
}

TEST_F(TQZWindowChangeTest, TabWithoutCtrlDoesNotStep) {
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "A", &menu);
    EXPECT_EQ(shown(switcher), "B");
    press(switcher, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(shown(switcher), "B");
    delete switcher;
}

TEST_F(TQZWindowChangeTest, WithOneWindowItShowsAndActivatesThatWindow) {
    addWindows({"Only"});
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "Only", &menu);
    // The step after the only window wraps round to that same window.
    EXPECT_EQ(shown(switcher), "Only");
    press(switcher, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(switcher), "Only");
    release(switcher, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(clicks, (std::map<QString, int>{{"Only", 1}}));
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
}

TEST_F(TQZWindowChangeTest, AnUnknownCurrentNameStartsAtTheFirstWindow) {
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "Gone", &menu);
    EXPECT_EQ(shown(switcher), "A");
    delete switcher;
}

TEST_F(TQZWindowChangeTest, AnyReleaseWithoutCtrlEndsItOnce) {
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "A", &menu);
    release(switcher, Qt::Key_Tab, Qt::NoModifier);
    // The first release has only scheduled the deletion, so this one still reaches a live dialog
    // and must not click "B" again.
    release(switcher, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(clicks, (std::map<QString, int>{{"B", 1}}));
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
}

TEST_F(TQZWindowChangeTest, AMenuWithoutWindowsActivatesNothing) {
    addWindows({});
    QPointer<TQZWindowChange> switcher = new TQZWindowChange(&window, "A", &menu);
    EXPECT_EQ(shown(switcher), "");
    press(switcher, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown(switcher), "");
    // With no name to activate, the release must still end and free the dialog.
    release(switcher, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(clicks.empty());
    flushDeletes();
    EXPECT_TRUE(switcher.isNull());
}

} // namespace
