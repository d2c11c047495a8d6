// Programs started by argument vector and awaited with the event loop running.

#include <platform/Exception.h>
#include <platform/Process.h>

#include <tests/support/TempFolder.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ProcessTest, ArgumentsReachTheProgramUnchangedAndTheExitCodeComesBack) {
    testsupport::TempFolder folder;
    std::string out = folder.file("out.txt");
    // A value with shell metacharacters must arrive as one plain argument.
    std::string tricky = "a b; rm -rf / $(x) 'q'";
    auto result = platform::runAndWait(
        "/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh", tricky, out});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.crashed);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, tricky);
}

TEST(ProcessTest, EventsRunWhileWaiting) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    platform::runAndWait("/bin/sleep", {"0.2"});
    EXPECT_TRUE(fired);
}

TEST(ProcessTest, WorkingFolderIsUsed) {
    testsupport::TempFolder folder;
    platform::ProcessOptions options;
    options.workingFolder = folder.path();
    platform::runAndWait("/bin/sh", {"-c", "echo x > here.txt"}, options);
    std::ifstream in(folder.file("here.txt"));
    EXPECT_TRUE(in.good());
}

TEST(ProcessTest, StopRequestKillsTheProgram) {
    platform::ProcessOptions options;
    int polls = 0;
    options.stopRequested = [&] { return ++polls >= 3; };
    auto result = platform::runAndWait("/bin/sleep", {"30"}, options);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.crashed);
}

TEST(ProcessTest, MissingProgramIsAnErrorNamingIt) {
    try {
        platform::runAndWait("/no/such/program", {});
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find("/no/such/program"), std::string::npos) << e.message();
    }
}

TEST(ProcessTest, CrashIsReported) {
    auto result = platform::runAndWait("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_TRUE(result.crashed);
}

} // namespace
