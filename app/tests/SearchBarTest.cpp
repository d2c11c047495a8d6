// The main form as the floating search bar: where it stands, its menu and the
// texts it asks for, started in this process on the built packages.

#include <app/TQZMain.h>

#include <core/TQZBaseFunctionsInterface.h>

#include <platform/IniFile.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture gives each test its own settings folder and scripted dialogs. Members are built in
// the order they stand and destroyed in reverse, so home must come before useHome, which reads its
// path, and dialogs before useDialogs, which refers to it.
class SearchBarTest : public ::testing::Test {
protected:
    // Has to run before the form is constructed, because the start reads these settings. The extra
    // lines land in the [Application] section, so a test passes bare keys that each end in \r\n.
    void writeSettings(const std::string& lines) {
        home.write("VN.ini",
                   "[Application]\r\nBPLPATH=" + std::string(VN_BIN_DIR) + "/\r\n" + lines);
    }

    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

TEST_F(SearchBarTest, WizardYesMakesTheMainFormTheBarAtItsPlace) {
    writeSettings("Wizard=Yes\r\nWizardTop=40\r\nWizardLeft=300\r\nWizardTransparent=200\r\n");
    auto* bar = new TQZMain({});
    EXPECT_TRUE(bar->SearchBarShown);
    EXPECT_TRUE(bar->isVisible());
    // QPoint takes x first, so WizardLeft=300 and WizardTop=40 give (300, 40).
    EXPECT_EQ(bar->pos(), QPoint(300, 40));
    EXPECT_EQ(bar->size(), QSize(462, 24));
    EXPECT_EQ(bar->SourceDBName, "VUZoruriviZI");
    EXPECT_TRUE(bar->toolTip().startsWith("Veltrane Wizard on VUZoruriviZI"));
    // The streamed front() is evaluated only when the expectation fails, that is when there is a
    // first text to show.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    delete bar;
}

TEST_F(SearchBarTest, AnyCommandLineParameterKeepsTheBarAway) {
    writeSettings("Wizard=Yes\r\n");
    // Wizard=Yes alone would show the bar; the parameter wins over it. As "ab" is also no known
    // document type, exactly one dialog is expected.
    auto* main = new TQZMain({"ab"});
    EXPECT_FALSE(main->SearchBarShown);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Unknown document type"});
    delete main;
}

TEST_F(SearchBarTest, EnterWithBothBoxesEmptyAsksForAValue) {
    writeSettings("Wizard=Yes\r\n");
    auto* bar = new TQZMain({});
    QTest::keyClick(bar->tbObjectName, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"ObjectName and/or Word must have a value"});
    EXPECT_TRUE(bar->KeyHandled);
    delete bar;
}

TEST_F(SearchBarTest, TheMenuTogglesAndExitSavesThePlace) {
    writeSettings("Wizard=Yes\r\nWizardTop=5\r\nWizardLeft=7\r\n");
    auto* bar = new TQZMain({});
    bar->Move1->trigger();
    EXPECT_EQ(bar->Move1->text(), "Pin");
    bar->Move1->trigger();
    EXPECT_EQ(bar->Move1->text(), "Move");
    bar->Opaque1->trigger();
    EXPECT_EQ(bar->Opaque1->text(), "Transparent");
    bar->Opaque1->trigger();
    EXPECT_EQ(bar->Opaque1->text(), "Opaque");
    bar->move(11, 13);
    bar->Exit1->trigger();
    platform::IniFile settings(home.file("VN.ini"));
    EXPECT_EQ(settings.readString("APPLICATION", "WizardTop", ""), "13");
    EXPECT_EQ(settings.readString("APPLICATION", "WizardLeft", ""), "11");
    // The settings held no WizardTransparent, yet after one round of the Opaque toggle the value
    // written on exit is 152.
    EXPECT_EQ(settings.readString("APPLICATION", "WizardTransparent", ""), "152");
    // Deferred deletions wait for an event loop, which this test does not run, so they are carried
    // out here by hand. Unlike the other tests this one does not delete the bar after Exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
