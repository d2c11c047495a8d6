// The dependency run as a whole on a real SQLite source database: which files
// it works and in what order, its reports, the preparation of changed files,
// Stop, failures and the second run.

#include "DependencyFixture.h"

#include <platform/Exception.h>

#include <map>

namespace {

using engine::DependencyRow;

// Runs the dependency resolution over small sets of files and checks the state each file ends in,
// which files are worked and what is reported. A test adds files with a starting state, calls
// run(), then reads back states, progress lines and debug lines. The tests that interrupt a run
// watch the reports from the message pump and set StopFlag once a chosen one has appeared, so the
// stop falls at a known point.
class DependencyRunTest : public DependencyTest {
protected:
    static DependencyRow from(std::int32_t caller, std::int32_t target) {
        DependencyRow r;
        r.FileID = target;
        r.ObjectID = 1;
        r.FromFileID = caller;
        r.FromObjectID = 1;
        r.DependencyType = 100002;
        return r;
    }
};

// Without any file the file report is missing altogether, whereas files of which none is in state
// N give a report of 0 of 0. The middleware report and one preparation line are written even then.
TEST_F(DependencyRunTest, ADatabaseWithoutFilesGivesNoFileReport) {
    run();
    EXPECT_TRUE(linesWith("Files Checked for Dependencies").empty());
    EXPECT_EQ(linesWith("MiddleWares Checked"),
              std::vector<std::string>{"  0 of 0 MiddleWares Checked"});
    EXPECT_TRUE(debugLines("FileDepCheckedFROM").empty());
    EXPECT_EQ(debugLines("DepCheckPrepared").size(), 1u);
}

// Only a, e and f start in N, so the report counts 3 although six files exist; the states Y, E and
// empty come out unchanged.
TEST_F(DependencyRunTest, OnlyFilesInStateNAreWorkedInOrderAndEndResolved) {
    const std::int32_t a = addFile("/src", "a.tst", "N", 10);
    const std::int32_t resolved = addFile("/src", "b.tst", "Y", 1000);
    const std::int32_t failed = addFile("/src", "c.tst", "E", 1000);
    const std::int32_t never = addFile("/src", "d.tst", "", 1000);
    const std::int32_t e = addFile("/src", "e.tst", "N", 20);
    const std::int32_t f = addFile("/src", "f.tst", "N", 30);
    run();
    const std::map<std::int32_t, std::string> expected = {
        {a, "Y"}, {resolved, "Y"}, {failed, "E"}, {never, ""}, {e, "Y"}, {f, "Y"}};
    for (const auto& [fileID, fileState] : expected) {
        SCOPED_TRACE(fileID);
        EXPECT_EQ(state(fileID), fileState);
    }
    EXPECT_EQ(debugLines("FileDepCheckedFROM\t"),
              (std::vector<std::string>{"FileDepCheckedFROM\t" + std::to_string(a),
                                        "FileDepCheckedFROM\t" + std::to_string(e),
                                        "FileDepCheckedFROM\t" + std::to_string(f)}));
    EXPECT_EQ(linesWith("Files Checked for Dependencies"),
              std::vector<std::string>{"  3 of 3 Files Checked for Dependencies"});
    EXPECT_EQ(debugLines("BeforeDelete dependences for all CHANGED Files").size(), 1u);
}

// The row from the changed file to itself counts as outgoing and goes too. The row of kept towards
// 99 stays, although no file 99 was added, because its calling file did not change.
TEST_F(DependencyRunTest, ChangedFilesLoseTheirOutgoingRowsOnly) {
    const std::int32_t changed = addFile("/src", "a.tst", "N");
    const std::int32_t kept = addFile("/src", "b.tst", "Y");
    addDependency(from(changed, kept));
    addDependency(from(changed, changed));
    addDependency(from(kept, 99));
    run();
    const auto rows = dependencies();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], columns(from(kept, 99)));
}

TEST_F(DependencyRunTest, AStopAfterTheFirstFileLeavesTheOthersToResolve) {
    const std::int32_t a = addFile("/src", "a.tst", "N");
    const std::int32_t b = addFile("/src", "b.tst", "N");
    const std::int32_t c = addFile("/src", "c.tst", "N");
    // The report of 1 of 3 comes after a is worked and before b is begun, so a flag set there lets
    // exactly one file through.
    atEveryPump([this] {
        if (linesWith("1 of 3 Files Checked").empty())
            return false;
        progress->StopFlag = true;
        return true;
    });
    run();
    // Resolved by a run of every file that has not ended.
    EXPECT_EQ(state(a), "P");
    EXPECT_EQ(state(b), "N");
    EXPECT_EQ(state(c), "N");
    EXPECT_TRUE(linesWith("2 of 3 Files Checked").empty());

    // The next run resolves what the stop left, still without incoming checks.
    progress->StopFlag = false;
    // Only b and c are still N, hence 2 of 2 below; a moves from P to Y without being counted
    // again.
    run();
    EXPECT_EQ(state(a), "Y");
    EXPECT_EQ(state(b), "Y");
    EXPECT_EQ(state(c), "Y");
    EXPECT_TRUE(debugLines("FileDepCheckedTO\t").empty());
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  2 of 2 Files Checked for Dependencies");
}

TEST_F(DependencyRunTest, AStopAtTheFirstReportWorksNoFile) {
    const std::int32_t a = addFile("/src", "a.tst", "N");
    // The report of 0 of 1 precedes the first file, so a stop there leaves the state at N and not
    // at P.
    atEveryPump([this] {
        if (linesWith("0 of 1 Files Checked").empty())
            return false;
        progress->StopFlag = true;
        return true;
    });
    run();
    EXPECT_EQ(state(a), "N");
    EXPECT_TRUE(debugLines("FileDepCheckedFROM\t").empty());
}

TEST_F(DependencyRunTest, AFileWithoutLanguageEndsTheRunAndStaysToResolve) {
    const std::int32_t a = addFile("/src", "a.tst", "N");
    db->QZFILE_Append(4711, 0, 0, 0, "/src", "b.unknown", 0, 5);
    db->Commit(true, false);
    // Relies on file numbers being handed out one after the other, so no file may be added between
    // a and this one.
    const std::int32_t b = a + 1;
    setState(b, "N");
    const std::int32_t c = addFile("/src", "c.tst", "N");
    try {
        run();
        FAIL() << "the run reported success";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.message().starts_with("TQZBaseFunctions.UpdateDependencies: "))
            << e.message();
        EXPECT_NE(e.message().find("4711"), std::string::npos) << e.message();
    }
    // The files are worked in order: a is done and marked P before b fails, and c is not reached.
    EXPECT_EQ(state(a), "P");
    EXPECT_EQ(state(b), "N");
    EXPECT_EQ(state(c), "N");
}

TEST_F(DependencyRunTest, WithoutFilesToResolveTheOnlyReportCountsNothing) {
    addFile("/src", "a.tst", "Y");
    addFile("/src", "b.tst", "E");
    run();
    EXPECT_EQ(linesWith("Files Checked for Dependencies"),
              std::vector<std::string>{"  0 of 0 Files Checked for Dependencies"});
    EXPECT_TRUE(debugLines("FileDepCheckedFROM\t").empty());
}

TEST_F(DependencyRunTest, WithoutLoadDebugNoDebugLineIsWritten) {
    engine->LoadDebug = false;
    engine->LoadDebugFile.close();
    addFile("/src", "a.tst", "N");
    // The clock has to advance with the debug output off as well, so it must not depend on lines
    // being written.
    const auto before = engine->DebugClock;
    run();
    EXPECT_TRUE(testsupport::TempFolder::readFile(debugPath).empty());
    EXPECT_GT(engine->DebugClock, before);
}

} // namespace
