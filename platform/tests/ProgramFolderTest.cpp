// The program folder: the executable's folder unless VELTRANE_HOME names one.

#include <platform/ProgramFolder.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Checks how platform::programFolder() picks its folder, with the platform_tests binary as the
// landmark for the executable's own folder. The answer ends in a slash, so file names can be
// appended directly.
TEST(ProgramFolderTest, WithoutVeltraneHomeItIsTheExecutablesFolder) {
    testsupport::ScopedEnv unset("VELTRANE_HOME", "");
    std::string folder = platform::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
}

TEST(ProgramFolderTest, VeltraneHomeWinsAndGetsTheTrailingSlash) {
    testsupport::TempFolder home;
    testsupport::ScopedEnv set("VELTRANE_HOME", home.path());
    // home.path() has no slash at its end, so programFolder() must add exactly one, and
    // programFile() then appends the name.
    EXPECT_EQ(platform::programFolder(), home.path() + "/");
    EXPECT_EQ(platform::programFile("VN.ini"), home.path() + "/VN.ini");
    // Packages stay beside the executable.
    EXPECT_NE(platform::executableFolder(), platform::programFolder());
    EXPECT_TRUE(std::filesystem::exists(platform::executableFolder() + "platform_tests"));
}

} // namespace
