// Folder listings: every entry with its kind, never a followed folder link, and
// a failure instead of an empty list when the folder cannot be read.

#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/Folder.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::EntryKind;

// AT_SYMLINK_NOFOLLOW would set the time of a link itself and not of its target. A failed ASSERT
// leaves just this helper; the calling test goes on.
void setModified(const std::string& path, std::time_t time) {
    const timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Turns the outcome into text, so callers need one kind of check: a listing that succeeds gives
// "no exception", which holds neither the path nor the reason they look for.
std::string failureOf(const std::string& path) {
    try {
        platform::listFolder(path);
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return "no exception";
}

TEST(FolderTest, ListsEveryKindOfEntryWithoutFollowingFolderLinks) {
    testsupport::TempFolder folder;
    // The listed folder lies one level down, so that target.txt can be outside it and be reached
    // through a link alone.
    const std::string root = folder.path() + "/root";
    folder.write("root/file.txt", "12345");
    folder.write("root/sub/inner.txt", "inside a folder");
    folder.write("target.txt", "1234567");
    // A relative link target is resolved from the folder holding the link: "sub" is root/sub, and
    // "../target.txt" leaves root.
    ASSERT_EQ(::symlink("sub", (root + "/to-sub").c_str()), 0);
    ASSERT_EQ(::symlink("../target.txt", (root + "/to-file").c_str()), 0);
    ASSERT_EQ(::symlink("gone", (root + "/broken").c_str()), 0);
    // This link points to itself and can never be resolved. It counts as broken, like the one
    // above whose target does not exist.
    ASSERT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);
    ASSERT_EQ(::symlink(".", (root + "/self").c_str()), 0);
    // Opening a pipe for reading normally waits for a writer, so the listing has to describe it
    // without opening it.
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);
    // Times are set after the content is written, since a write would change them again.
    setModified(root + "/file.txt", 1000000000);
    setModified(folder.file("target.txt"), 1100000000);

    struct Expected {
        const char* name;
        EntryKind kind;
        std::int64_t size;
    };
    // The entries stand in the order the listing must return, as the loop compares by index. The
    // size of to-file is 7, that of its target, and not the 13 characters of the link text;
    // folders and links to folders report 0.
    const Expected expected[] = {
        {"broken", EntryKind::BrokenLink, 0},  {"file.txt", EntryKind::File, 5},
        {"loop", EntryKind::BrokenLink, 0},    {"pipe", EntryKind::Other, 0},
        {"self", EntryKind::LinkToFolder, 0},  {"sub", EntryKind::Folder, 0},
        {"to-file", EntryKind::LinkToFile, 7}, {"to-sub", EntryKind::LinkToFolder, 0},
    };
    auto entries = platform::listFolder(root);
    // Must stop the test on a mismatch, because the loop below uses the index of the listing in
    // the expected array.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].size, expected[i].size);
        EXPECT_EQ(entries[i].dosModified, platform::dosDateTimeOfTime(entries[i].modified));
    }
    EXPECT_EQ(entries[1].modified, 1000000000);
    // A link to a file reports what a reader of the file gets.
    EXPECT_EQ(entries[6].modified, 1100000000);
}

TEST(FolderTest, SortsByBytesAndLeavesOutDotEntries) {
    testsupport::TempFolder folder;
    // Comparing bytes puts "." (0x2E) before "B" (0x42), "_" (0x5F) and the small letters. "a10"
    // comes before "a2" because "1" is less than "2", and the accented name is last because 0xC3
    // is compared as unsigned.
    const char* names[] = {"\xC3\xA9t\xC3\xA9", "b", "B", "a10", "a2", ".hidden", "_"};
    for (const char* name : names)
        folder.write(name, "");
    std::vector<std::string> listed;
    for (const auto& entry : platform::listFolder(folder.path()))
        listed.push_back(entry.name);
    EXPECT_EQ(listed, (std::vector<std::string>{".hidden", "B", "_", "a10", "a2", "b",
                                                "\xC3\xA9t\xC3\xA9"}));
}

TEST(FolderTest, AnEmptyFolderGivesAnEmptyList) {
    testsupport::TempFolder folder;
    EXPECT_TRUE(platform::listFolder(folder.path()).empty());
}

TEST(FolderTest, AFolderThatCannotBeListedThrowsNamingThePathAndReason) {
    testsupport::TempFolder folder;
    std::string file = folder.write("plain.txt", "x");
    std::string link = folder.file("link-to-file");
    ASSERT_EQ(::symlink("plain.txt", link.c_str()), 0);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // The link to a file must fail like the file itself, although links to folders exist too. A
    // path below a file gives "Not a directory" and not "No such file", as the system stops at the
    // file.
    const Case cases[] = {
        {"missing", folder.file("missing"), "No such file or directory"},
        {"regular-file", file, "Not a directory"},
        {"link-to-a-file", link, "Not a directory"},
        {"below-a-file", file + "/sub", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = failureOf(c.path);
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(FolderTest, AFolderWithoutPermissionThrows) {
    testsupport::TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    // The files are written while the folders are still open; after the mode changes an ordinary
    // user could no longer add them.
    folder.write("closed/a.txt", "x");
    folder.write("search-only/a.txt", "x");
    folder.write("read-only/a.txt", "x");
    ASSERT_EQ(::chmod(folder.file("closed").c_str(), 0), 0);
    // Search permission without read permission: a known name could be reached, but the names
    // cannot be listed.
    ASSERT_EQ(::chmod(folder.file("search-only").c_str(), 0100), 0);
    // Names can be read but not examined, so no entry could be described.
    ASSERT_EQ(::chmod(folder.file("read-only").c_str(), 0400), 0);
    // 0100 and 0400 grant their bit to the owner alone, so they count in the checks below only if
    // the user running them owns the folders.
    for (const char* name : {"closed", "search-only", "read-only"})
        testsupport::giveToCheckingUser(folder.file(name));
    // Root passes permission checks whatever the mode says, so the listing must be tried as an
    // ordinary user to fail at all.
    testsupport::runUnprivileged([&] {
        for (const char* name : {"closed", "search-only", "read-only"}) {
            SCOPED_TRACE(name);
            std::string message = failureOf(folder.file(name));
            EXPECT_NE(message.find(folder.file(name)), std::string::npos) << message;
            EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
        }
    });
}

} // namespace
