// About lists the role packages present and loaded, each with its version,
// and a screenshot of it.

#include "SettingsFixture.h"

#include <workbench/TQZAbout.h>

#include <platform/Package.h>

#include <tests/support/TempFolder.h>

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(TQZAboutTest, ListsTheRolePackagesThatAreLoaded) {
    std::string bin = std::string(VN_BIN_DIR) + "/";
    // The core package is loaded by this test program; load the viewer too, and
    // leave the query package out.
    platform::Package viewer = platform::Package::open(bin + "QZLIB1000.so");
    platform::Package language = platform::Package::open(bin + "QZLIB0370.so");
    std::vector<std::string> lines = TQZAbout::packageLines(bin);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Base       version ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("View       version ")) << lines[1];
    EXPECT_EQ(lines[0].substr(19), viewer.version());
}

TEST(TQZAboutTest, TheDialogListsThePackagesOfBplPathAndCloses) {
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
    home.write("VN.ini", "[Application]\r\nBPLPATH=" + std::string(VN_BIN_DIR) + "\r\n");
    TQZAbout about(nullptr);
    EXPECT_EQ(about.windowTitle(), "About Veltrane");
    ASSERT_NE(about.findChild<QListWidget*>("cbPackages"), nullptr);
    ASSERT_EQ(about.cbPackages->count(), 1); // the core package of this test program
    EXPECT_TRUE(about.cbPackages->item(0)->text().startsWith("Base       version "));
    about.show();
    about.cbClose->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(TQZAboutTest, AScreenshotShowsTwoPackagesAndClose) {
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
    home.write("VN.ini", "[Application]\r\nBPLPATH=" + std::string(VN_BIN_DIR) + "\r\n");
    platform::Package viewer = platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB1000.so");
    TQZAbout about(nullptr);
    ASSERT_EQ(about.cbPackages->count(), 2);
    EXPECT_GT(settingstest::screenshot(about, "TQZAbout"), 2000u);
}

} // namespace
