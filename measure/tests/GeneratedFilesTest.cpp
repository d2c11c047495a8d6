// The files of a generation run: each lands whole at its commit, a full batch
// lands by itself, nothing lands when the run drops them, and a file that
// cannot be written leaves the ones before it in place.

#include <measure/GeneratedFiles.h>

#include <platform/AtomicFile.h>
#include <platform/Exception.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using measure::GeneratedFiles;

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The number is not padded, so these names do not sort in the order the files were added. The
// tests compare sets, which makes the order irrelevant.
std::string nameOf(std::size_t i) {
    return "F" + std::to_string(i) + ".cob";
}

TEST(GeneratedFilesTest, AFullBatchLandsByItselfAndTheRestAtCommit) {
    testsupport::TempFolder folder;
    // Three files more than a batch, so the run ends with a remainder. Files 0 to kBatch - 1 must
    // land without any commit, the last three only through it.
    const std::size_t count = GeneratedFiles::kBatch + 3;
    std::set<std::string> batch;
    std::set<std::string> all;
    GeneratedFiles files;
    for (std::size_t i = 0; i < count; ++i) {
        files.add(folder.file(nameOf(i)), "text of " + nameOf(i));
        all.insert(nameOf(i));
        if (i < GeneratedFiles::kBatch)
            batch.insert(nameOf(i));
    }
    // A pending file may already sit in the folder under a temporary name with ".tmp-" in it,
    // which does not count as landed. The check after the commit has no such filter, so by then no
    // temporary file may be left.
    std::set<std::string> landed;
    for (const std::string& name : filesIn(folder.path()))
        if (name.find(".tmp-") == std::string::npos)
            landed.insert(name);
    EXPECT_EQ(landed, batch);

    files.commit();
    EXPECT_EQ(filesIn(folder.path()), all);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(platform::readWholeFile(folder.file(nameOf(i))), "text of " + nameOf(i));
}

TEST(GeneratedFilesTest, DroppedWithoutCommitTheTargetsStayAsTheyWere) {
    testsupport::TempFolder folder;
    folder.write("OLD.cob", "old");
    {
        // The inner block ends the object's life without a commit, so the checks below see the
        // folder after its destructor has run. They expect neither the new file nor a temporary
        // one.
        GeneratedFiles files;
        files.add(folder.file("OLD.cob"), "new");
        files.add(folder.file("NEW.cob"), "new");
    }
    EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"OLD.cob"});
    EXPECT_EQ(platform::readWholeFile(folder.file("OLD.cob")), "old");
}

TEST(GeneratedFilesTest, AFileThatCannotBeWrittenLeavesTheOnesBeforeItInPlace) {
    testsupport::TempFolder folder;
    folder.write("A.cob", "old");
    GeneratedFiles files;
    files.add(folder.file("A.cob"), "new A");
    files.add(folder.file("B.cob"), "new B");
    // The folder "missing" does not exist, and the error has to come out of add itself, not wait
    // for the commit. The two files added before it must have landed by the time the exception
    // arrives.
    EXPECT_THROW(files.add(folder.file("missing/C.cob"), "C"), platform::Exception);
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"A.cob", "B.cob"}));
    EXPECT_EQ(platform::readWholeFile(folder.file("A.cob")), "new A");
    EXPECT_EQ(platform::readWholeFile(folder.file("B.cob")), "new B");
    // After the failed add, a commit must neither throw nor change which files are there.
    files.commit();
    EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"A.cob", "B.cob"}));
}

} // namespace
