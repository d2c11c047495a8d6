// The text log: appends and never truncates, and fails loudly instead of
// touching a file it cannot use.

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/TextLog.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::TextLog;

// Writes through TextLog to real files and reads them back to see what reached the disk. A log is
// open from construction or open() until close() or a move takes its file away, and writing is
// allowed only in between. Failures arrive as platform::Exception with the path in the message.
// openFailure() turns a failed open into that message, or into "no exception" when the open
// succeeds.
std::string openFailure(const std::string& path) {
    try {
        TextLog log(path);
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return "no exception";
}

TEST(TextLogTest, AppendsToAnExistingFileAndKeepsItsContent) {
    testsupport::TempFolder folder;
    // The content lacks a final line end, so the first logged line joins directly onto "no line
    // end". The log adds an end after its own lines only.
    std::string path = folder.write("VNLoad.log", "earlier line\nno line end");
    TextLog log(path);
    EXPECT_TRUE(log.isOpen());
    EXPECT_EQ(log.path(), path);
    log.writeLine("2021-03-04 10:20:31 Load started");
    // Each line is in the file as soon as writeLine returns.
    EXPECT_EQ(platform::readWholeFile(path),
              "earlier line\nno line end2021-03-04 10:20:31 Load started\n");
    log.writeLine("");
    // These bytes are not valid UTF-8, and the log must write them as they are.
    log.writeLine("\xC5\xC4\xD6");
    log.close();
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(platform::readWholeFile(path),
              "earlier line\nno line end2021-03-04 10:20:31 Load started\n\n\xC5\xC4\xD6\n");

    TextLog reopened(path);
    reopened.writeLine("after reopening");
    EXPECT_EQ(platform::readWholeFile(path),
              "earlier line\nno line end2021-03-04 10:20:31 Load started\n\n\xC5\xC4\xD6\n"
              "after reopening\n");
}

TEST(TextLogTest, CreatesAMissingFile) {
    testsupport::TempFolder folder;
    std::string path = folder.file("new.log");
    TextLog log(path);
    // Opening alone creates the file, before anything is written.
    EXPECT_EQ(platform::readWholeFile(path), "");
    log.writeLine("first");
    EXPECT_EQ(platform::readWholeFile(path), "first\n");
}

TEST(TextLogTest, AnOpenThatFailsThrowsNamingThePathAndLeavesFilesAlone) {
    testsupport::TempFolder folder;
    std::string plain = folder.write("plain.txt", "not a folder");
    std::string asFolder = folder.file("log-folder");
    ASSERT_EQ(::mkdir(asFolder.c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::string path;
    };
    // Three ways for an open to fail: no folder to create the file in, a plain file where a folder
    // is needed, and a folder in place of the file.
    const Case cases[] = {
        {"missing-folder", folder.file("missing/VN.log")},
        {"parent-is-a-file", plain + "/VN.log"},
        {"path-is-a-folder", asFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = openFailure(c.path);
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
    EXPECT_EQ(platform::readWholeFile(plain), "not a folder");
    // The failed open must not create the missing parent folder either.
    EXPECT_FALSE(::access(folder.file("missing").c_str(), F_OK) == 0);
}

TEST(TextLogTest, AReadOnlyLogFileFailsAndStaysUnchanged) {
    testsupport::TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    std::string path = folder.write("VN.log", "kept\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The checking user owns the file, so it is the mode 0444 that stops the writing.
    testsupport::giveToCheckingUser(path);
    // Root may write to a read-only file, so the open has to be tried as an ordinary user.
    testsupport::runUnprivileged([&] {
        std::string message = openFailure(path);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(platform::readWholeFile(path), "kept\n");
    });
}

TEST(TextLogTest, AFailedWriteThrowsNamingThePath) {
    // Every write to /dev/full fails with "No space left on device", for root too.
    TextLog log("/dev/full");
    try {
        // Opening the device succeeds and only the write fails. The error has to come out of
        // writeLine itself, not wait in a buffer until close.
        log.writeLine("lost");
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find("/dev/full"), std::string::npos) << e.message();
    }
}

TEST(TextLogTest, AClosedLogRefusesToWrite) {
    testsupport::TempFolder folder;
    TextLog never;
    EXPECT_FALSE(never.isOpen());
    EXPECT_THROW(never.writeLine("x"), platform::Exception);

    TextLog log(folder.file("a.log"));
    log.close();
    // Closing twice is allowed and does nothing more.
    log.close();
    EXPECT_THROW(log.writeLine("x"), platform::Exception);
    // The open created the file, and the refused line left it empty.
    EXPECT_EQ(platform::readWholeFile(folder.file("a.log")), "");
}

TEST(TextLogTest, MovingHandsOverTheFile) {
    testsupport::TempFolder folder;
    std::string first = folder.file("first.log");
    std::string second = folder.file("second.log");
    TextLog log(first);
    TextLog moved(std::move(log));
    EXPECT_FALSE(log.isOpen());
    EXPECT_TRUE(moved.isOpen());
    moved.writeLine("one");

    TextLog other(second);
    // The target already has second.log open. It must let go of that file and carry on in
    // first.log, which is why "two" ends up behind "one".
    other = std::move(moved);
    EXPECT_FALSE(moved.isOpen());
    other.writeLine("two");
    EXPECT_EQ(platform::readWholeFile(first), "one\ntwo\n");
    EXPECT_EQ(platform::readWholeFile(second), "");

    // Calling open() on a log that is already open switches files, and later lines go only to the
    // new one.
    other.open(second);
    other.writeLine("three");
    EXPECT_EQ(platform::readWholeFile(second), "three\n");
    EXPECT_EQ(platform::readWholeFile(first), "one\ntwo\n");
}

} // namespace
