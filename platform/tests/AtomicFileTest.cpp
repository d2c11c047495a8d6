// Whole-file writes: replaced at once, never half, with the mode asked for.

#include <platform/AtomicFile.h>
#include <platform/Exception.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Only the nine permission bits are kept, since st_mode also holds the file type. If stat fails,
// the zeroed struct makes the result 0, so the caller's comparison fails as well.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
    testsupport::TempFolder folder;
    std::string path = folder.write("store.bin", "old content that is longer");
    // The explicit length of 9 (3 + 1 + 5 bytes) keeps the zero byte inside the text; a plain
    // literal would end at "new". The new content is shorter than the old, so a leftover tail
    // would show in the comparison.
    platform::writeFileAtomically(path, std::string("new\0bytes", 9));
    EXPECT_EQ(platform::readWholeFile(path), std::string("new\0bytes", 9));
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    // The stored file is the one entry allowed; a temporary file left beside it would make this 2.
    EXPECT_EQ(files, 1);
}

TEST(AtomicFileTest, OwnerOnlyGivesMode0600AndOtherwiseTheOldModeStays) {
    testsupport::TempFolder folder;
    std::string secret = folder.file("VN.ini");
    // The file does not exist yet, so the mode checked below comes from the write itself and not
    // from an older file.
    platform::writeFileAtomically(secret, "x", {.ownerOnly = true});
    EXPECT_EQ(modeOf(secret), 0600u);

    // 0640 differs from both 0600 and the 0644 that a umask of 022 commonly gives a new file, so
    // finding it again means the old mode was carried over.
    std::string plain = folder.write("plain.txt", "a");
    ::chmod(plain.c_str(), 0640);
    platform::writeFileAtomically(plain, "b");
    EXPECT_EQ(modeOf(plain), 0640u);
}

TEST(AtomicFileTest, MissingFolderFailsAndNamesThePath) {
    testsupport::TempFolder folder;
    std::string path = folder.file("missing/store.bin");
    try {
        platform::writeFileAtomically(path, "x");
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
    }
}

TEST(AtomicFileTest, ReadingAMissingFileOrAFolderFails) {
    testsupport::TempFolder folder;
    EXPECT_THROW(platform::readWholeFile(folder.file("none")), platform::Exception);
    // On Linux a folder can be opened for reading and fails at the first read, so this covers a
    // different step than the missing file above.
    EXPECT_THROW(platform::readWholeFile(folder.path()), platform::Exception);
}

int filesIn(const std::string& folder) {
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    return files;
}

TEST(AtomicFileTest, APendingFileReplacesThePathOnlyAtCommit) {
    testsupport::TempFolder folder;
    std::string path = folder.write("log.txt", "old");
    {
        platform::PendingFile file(path);
        file.write("first ");
        file.write("second");
        // Both writes have been made, yet a reader of the path still gets the old content.
        EXPECT_EQ(platform::readWholeFile(path), "old");
        file.commit();
    }
    EXPECT_EQ(platform::readWholeFile(path), "first second");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFileTest, AFlushedPendingFileStillReplacesThePathOnlyAtCommit) {
    testsupport::TempFolder folder;
    std::string path = folder.write("log.txt", "old");
    {
        platform::PendingFile file(path);
        file.write("first ");
        file.flush();
        // Bytes written after a flush are flushed again by the commit.
        file.write("second");
        // Flushing moves bytes towards the disk but must not make them visible under the path.
        EXPECT_EQ(platform::readWholeFile(path), "old");
        file.commit();
        // A commit ends the life of the pending file: a later flush or a second commit throws
        // instead of being ignored.
        EXPECT_THROW(file.flush(), platform::Exception);
        EXPECT_THROW(file.commit(), platform::Exception);
    }
    EXPECT_EQ(platform::readWholeFile(path), "first second");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFileTest, APendingFileDroppedWithoutCommitLeavesThePathAsItWas) {
    testsupport::TempFolder folder;
    std::string path = folder.write("log.txt", "old");
    {
        // The inner block ends without a commit, so the destructor has to discard the half-written
        // content and its temporary file.
        platform::PendingFile file(path);
        file.write("half");
    }
    EXPECT_EQ(platform::readWholeFile(path), "old");
    EXPECT_EQ(filesIn(folder.path()), 1);
    // The constructor itself throws when the folder is missing, before a caller has written
    // anything.
    EXPECT_THROW(platform::PendingFile(folder.file("missing/log.txt")), platform::Exception);
}

} // namespace
