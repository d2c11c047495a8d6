// The dependency-row writer on a real SQLite source database: the twenty
// columns in their order, the row count with its intermediate commit, and
// refused rows counted and logged while a database that is gone ends the run.

#include "DependencyFixture.h"

#include <engine/DependencyRows.h>

#include <platform/Exception.h>

namespace {

using engine::DependencyRow;
using engine::DependencyRowWriter;

// Puts a DependencyRowWriter on the fixture's database and records what it reports: log lines are
// collected in logged and pump calls counted in pumps. The rows themselves are read back through
// dependencies().
class DependencyRowsTest : public DependencyTest {
protected:
    DependencyRowWriter writer() {
        // Both callbacks hold a pointer to the fixture, so a writer must not outlive the test that
        // made it.
        return DependencyRowWriter(
            *db, [this](const std::string& line) { logged.push_back(line); }, [this] { ++pumps; });
    }
    static DependencyRow numbered(std::int32_t base) {
        DependencyRow r;
        // The same order as the columns that dependencies() reads. As each column gets a different
        // value, base to base + 19, a swapped pair cannot go unnoticed: numbered(100) has FileID
        // 100 and FromOtherDatabaseID 119.
        std::int32_t* columns[] = {
            &r.FileID,         &r.ObjectID,          &r.EntryID,          &r.StatementID,
            &r.WordID,         &r.InheritsFileID,    &r.InheritsObjectID, &r.SystemID,
            &r.ComputerID,     &r.ApplicationID,     &r.FromFileID,       &r.FromObjectID,
            &r.FromEntryID,    &r.FromStatementID,   &r.FromWordID,       &r.FromSystemID,
            &r.FromComputerID, &r.FromApplicationID, &r.DependencyType,   &r.FromOtherDatabaseID};
        std::int32_t value = base;
        for (std::int32_t* column : columns)
            *column = value++;
        return r;
    }

    std::vector<std::string> logged;
    int pumps = 0;
};

TEST_F(DependencyRowsTest, TheTwentyColumnsAreWrittenInTheirOrder) {
    DependencyRowWriter rows = writer();
    ASSERT_TRUE(rows.append(numbered(1)));
    db->Commit(true, false);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 1; i <= 20; ++i)
        expected.push_back(i);
    ASSERT_EQ(dependencies().size(), 1u);
    EXPECT_EQ(dependencies().front(), expected);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.failedAppends(), 0);
}

TEST_F(DependencyRowsTest, TheCountCommitsAtTheFiftyFirstRowOnly) {
    DependencyRowWriter rows = writer();
    // Steps of 100 keep the rows apart, since each one uses only twenty numbers: 0 to 19, 100 to
    // 119 and so on.
    for (std::int32_t i = 0; i < 50; ++i)
        ASSERT_TRUE(rows.append(numbered(i * 100)));
    EXPECT_EQ(rows.count(), 50);
    // The limit is "above 50", so exactly 50 rows neither commit nor pump and the count stays.
    EXPECT_FALSE(rows.commitWhenAbove50());
    EXPECT_EQ(rows.count(), 50);
    EXPECT_EQ(pumps, 0);

    ASSERT_TRUE(rows.append(numbered(5000)));
    EXPECT_TRUE(rows.commitWhenAbove50());
    // The commit starts the count again from zero and calls the pump once.
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(pumps, 1);
    // The rows must all be there whether they were committed by the writer or by this last commit.
    db->Commit(true, false);
    EXPECT_EQ(dependencies().size(), 51u);
}

TEST_F(DependencyRowsTest, UncountedRowsAndResetsLeaveTheCountAsSaid) {
    DependencyRowWriter rows = writer();
    // With false the row is written but not counted, as the two rows at the end of the test show.
    ASSERT_TRUE(rows.append(numbered(1), false));
    EXPECT_EQ(rows.count(), 0);
    // Rows written elsewhere can be added to the count: 60 and the next append make 61, which
    // would be enough for a commit if resetCount did not follow.
    rows.addToCount(60);
    ASSERT_TRUE(rows.append(numbered(2)));
    EXPECT_EQ(rows.count(), 61);
    rows.resetCount();
    EXPECT_EQ(rows.count(), 0);
    EXPECT_FALSE(rows.commitWhenAbove50());
    db->Commit(true, false);
    EXPECT_EQ(dependencies().size(), 2u);
}

TEST_F(DependencyRowsTest, ARowThatCannotBeReadIsCountedLoggedAndTheNextIsWritten) {
    DependencyRowWriter rows = writer();
    const std::int32_t objects = table("QZOBJECT");
    ASSERT_FALSE(db->SelectBegin(objects, "QZFileID = 4711"));
    // The cursor has no current row, so reading the target's numbers fails.
    const bool written = rows.append([&] {
        DependencyRow r;
        // Read inside the callable, so the exception arises within append, which can catch it. A
        // row built beforehand would throw in the test itself.
        r.FileID = db->GetFieldValue(objects, field(objects, "QZFileID")).toInt32();
        return r;
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(rows.failedAppends(), 1);
    EXPECT_EQ(rows.count(), 0);
    // One line carries both the writer's own words and the reason from the database, so the log
    // tells why the row is missing.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Dependency row not written"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("no current row"), std::string::npos) << logged[0];

    // The writer stays usable after a refused row, and only the row that was written raises the
    // count.
    EXPECT_TRUE(rows.append([] { return numbered(1); }));
    EXPECT_EQ(rows.count(), 1);
    db->Commit(true, false);
    EXPECT_EQ(dependencies().size(), 1u);
}

TEST_F(DependencyRowsTest, AFailureOfTheDatabaseItselfEndsTheWork) {
    DependencyRowWriter rows = writer();
    try {
        // The return type has to be spelled out: the body only throws, so it would otherwise be
        // deduced as void.
        rows.append([]() -> DependencyRow {
            throw platform::Exception("TQZOLEucDB.GetFieldValue: database or disk is full");
        });
        // Reached only if append swallows the exception.
        FAIL() << "a full disk was taken for a missing row";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "TQZOLEucDB.GetFieldValue: database or disk is full");
    }
    // A fatal failure is passed on with its text unchanged and leaves no trace as a refused row,
    // neither in the log nor in the count.
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(rows.failedAppends(), 0);
}

// Needs no database, only the message texts, so it does without the fixture.
TEST(DependencyRowsFailures, FatalFailuresAreToldApartFromRefusedRows) {
    struct Case {
        const char* text;
        bool fatal;
    };
    // The fatal texts mean that no later row could be written either: a full or failing disk, a
    // lost server, a lost transaction or a read-only database. A broken constraint, a missing
    // current row, an unknown text and an empty one concern a single row and let the run go on.
    const Case cases[] = {
        {"TQZOLEucDB.Commit: database or disk is full", true},
        {"TQZOLEucDB.Commit: disk I/O error", true},
        {"could not extend file \"base/1/2\": No space left on device", true},
        {"server closed the connection unexpectedly", true},
        {"no connection to the server", true},
        {"The connection to the server failed", true},
        {"terminating connection due to administrator command", true},
        {"The open transaction was rolled back by an earlier failure; its changes are lost", true},
        {"current transaction is aborted, commands ignored until end of transaction block", true},
        {"attempt to write a readonly database", true},
        {"UNIQUE constraint failed: QZDEPENDENCIES.QZFileID", false},
        {"The cursor QZOBJECT has no current row", false},
        {"refused", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Names the text in a failure report; EXPECT_EQ then lets the remaining cases run.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::isFatalDatabaseFailure(c.text), c.fatal);
    }
}

} // namespace
