// The result output into a folder the user may not write: the message names
// the file and the folder stays as it was. The checks run as an ordinary user,
// since root writes anywhere.

#include <query/ResultOutput.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(ResultOutputUnprivilegedTest, AFolderWithoutWritePermission) {
    testsupport::TempFolder folder;
    const std::string locked = folder.path() + "/locked";
    fs::create_directory(locked);
    folder.write("locked/old.txt", "old block");
    testsupport::giveTreeToCheckingUser(folder.path());
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    testsupport::runUnprivileged([&] {
        for (const bool append : {false, true}) {
            const std::string file = locked + "/out.txt";
            EXPECT_EQ(query::writeOutputFile(
                          file, append, [] { return std::string("\r\nblock\r\n"); },
                          [] { return true; }),
                      "Could not open Result Output File: " + file);
        }
    });
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(locked))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"old.txt"});
    EXPECT_EQ(testsupport::TempFolder::readFile(locked + "/old.txt"), "old block");
    ::chmod(locked.c_str(), 0755);
}

} // namespace
