// Free queries and cursors read their rows a batch at a time as the caller
// moves on. What that must not change: the rows are those of the moment the
// query ran or the cursor was opened, in order, whatever the connection writes
// or commits meanwhile, and whatever another program commits; a failure among
// the rows reaches the reader, not the writer; a query opened twice, or again,
// or read after its data-access object is gone, answers all its rows; a
// cursor walks back as well as on, and an append comes after its selection.

#include "DatabaseFixture.h"
#include "QueryDataSet.h"

#include <core/DataSet.h>
#include <platform/Exception.h>
#include <platform/StringList.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dataaccess::QueryDataSet;
using dataaccess::testing::Backend;
using dataaccess::testing::DatabaseTest;

// More than two batches, so that every test crosses batch borders.
constexpr std::int32_t kRows = static_cast<std::int32_t>(2 * QueryDataSet::kBatchRows + 500);

// 1 .. kRows without a table, in either dialect, in the order the recursion
// makes them (a sort would compute every row before the first).
std::string numbers(const std::string& select = "i") {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kRows) + ") SELECT " + select + " FROM n";
}

std::unique_ptr<core::DataSet> query(TQZOLEucDB& db, const std::string& sql) {
    platform::StringList lines;
    lines.add(sql);
    return db.GetQuery(nullptr, lines, false);
}

// The first column of the next rows, at most limit of them.
std::vector<std::int32_t> read(core::DataSet& data, std::size_t limit = SIZE_MAX) {
    std::vector<std::int32_t> values;
    for (; !data.eof() && values.size() < limit; data.next())
        values.push_back(data.value(0).toInt32());
    return values;
}

std::vector<std::int32_t> range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values;
    for (std::int32_t i = first; i <= last; ++i)
        values.push_back(i);
    return values;
}

class TQZOLEucDBStreamTest : public DatabaseTest {
protected:
    // Words numbered first .. last in file 1, committed.
    void addWords(TQZOLEucDB& db, std::int32_t first, std::int32_t last) {
        for (std::int32_t id = first; id <= last; ++id)
            db.QZWORD_Append(1, 1000, 1000, 1000, id, 30000, 0, 0, "W", 0, "", 1, 1);
        db.Commit(true, false);
    }

    static constexpr const char* kWordIDs = "SELECT QZWordID FROM QZWORD ORDER BY QZWordID";
};

TEST_P(TQZOLEucDBStreamTest, AnswersEveryRowInOrderAcrossItsBatches) {
    auto data = query(db(), numbers("i, 'row ' || i AS text"));
    ASSERT_EQ(data->fieldCount(), 2);
    EXPECT_EQ(data->fieldName(1), "TEXT");
    EXPECT_EQ(data->recordCount(), -1) << "not known before the last batch";
    std::int32_t expected = 1;
    for (; !data->eof(); data->next(), ++expected) {
        ASSERT_EQ(data->value("I").toInt32(), expected);
        ASSERT_EQ(data->value(1).toString(), "row " + std::to_string(expected));
    }
    EXPECT_EQ(expected, kRows + 1);
    data->next();
    EXPECT_TRUE(data->eof());
    EXPECT_EQ(query(db(), "SELECT 7")->recordCount(), 1) << "one batch holds all";
}

TEST_P(TQZOLEucDBStreamTest, WritesAndCommitsMeanwhileLeaveTheRowsAsTheyWere) {
    addWords(db(), 1, kRows);
    auto data = query(db(), kWordIDs);
    std::vector<std::int32_t> seen = read(*data, 10);
    // The same connection deletes rows not read yet, adds rows and commits.
    db().Delete(db().GetTable("QZWORD"), "QZWordID > 2000", false);
    addWords(db(), kRows + 1, kRows + 100);
    const std::vector<std::int32_t> rest = read(*data);
    seen.insert(seen.end(), rest.begin(), rest.end());
    EXPECT_EQ(seen, range(1, kRows));
    // A query run now sees the changes.
    std::vector<std::int32_t> now = range(1, 2000);
    const std::vector<std::int32_t> added = range(kRows + 1, kRows + 100);
    now.insert(now.end(), added.begin(), added.end());
    EXPECT_EQ(read(*query(db(), kWordIDs)), now);
}

TEST_P(TQZOLEucDBStreamTest, AnotherProgramsCommitNeitherStopsTheWriterNorChangesTheRows) {
    addWords(db(), 1, kRows);
    auto data = query(db(), kWordIDs);
    EXPECT_EQ(read(*data, 5), range(1, 5));
    auto other = connect(connectionString());
    addWords(*other, kRows + 1, kRows + 10);
    // The connection of the open query writes after the other program's commit.
    EXPECT_NO_THROW(addWords(db(), kRows + 11, kRows + 20));
    EXPECT_EQ(read(*data), range(6, kRows));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), kRows + 20);
}

TEST_P(TQZOLEucDBStreamTest, AFailureAmongTheRowsReachesTheReaderAndTheConnectionGoesOn) {
    // abs() of the smallest integer fails at row 1500 on both databases.
    const std::string failing =
        numbers("CASE WHEN i = 1500 THEN abs(-9223372036854775807 + 1499 - i) ELSE i END");
    // Read straight on, and read after the connection wrote (which makes an
    // open query read its rest at once).
    for (const bool writeMeanwhile : {false, true}) {
        SCOPED_TRACE(writeMeanwhile ? "a write meanwhile" : "read straight on");
        std::vector<std::int32_t> seen;
        std::string failure;
        try {
            auto data = query(db(), failing);
            seen = read(*data, 10);
            if (writeMeanwhile)
                addWords(db(), 1, 1);
            try {
                for (; !data->eof(); data->next())
                    seen.push_back(data->value(0).toInt32());
            } catch (const platform::Exception& e) {
                failure = e.what();
                EXPECT_TRUE(data->eof()) << "no rows after the failure";
            }
        } catch (const platform::Exception& e) {
            failure = e.what(); // a database that runs the whole statement first fails at once
        }
        EXPECT_NE(failure, "");
        // SQLite steps the statement as rows are asked for: every row before
        // the failure comes first. The PostgreSQL server runs the statement
        // to its end before the first fetch: it fails at once.
        if (GetParam() == Backend::SQLite)
            EXPECT_EQ(seen, range(1, 1499));
        else
            EXPECT_EQ(seen, std::vector<std::int32_t>{});
    }
    EXPECT_EQ(read(*query(db(), "SELECT 42")), std::vector<std::int32_t>{42});
    addWords(db(), 2, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWordID = 2"), 1);
}

TEST_P(TQZOLEucDBStreamTest, AQueryOpenedTwiceOrAgainOrReadAfterItsObjectAnswersEveryRow) {
    auto first = query(db(), numbers());
    EXPECT_EQ(read(*first, 1200), range(1, 1200));
    {
        auto second = query(db(), numbers());
        EXPECT_EQ(read(*second, 1500), range(1, 1500));
    } // dropped before its end
    EXPECT_EQ(read(*query(db(), numbers())), range(1, kRows));
    EXPECT_EQ(read(*first), range(1201, kRows));

    auto owner = connect(connectionString());
    auto orphan = query(*owner, numbers());
    EXPECT_EQ(read(*orphan, 10), range(1, 10));
    owner.reset();
    EXPECT_EQ(read(*orphan), range(11, kRows));
}

TEST_P(TQZOLEucDBStreamTest, ACursorWrittenWhileWalkedMeetsEachRowOfItsSelectionOnce) {
    // Opened outside a write transaction (another program commits before
    // this one first writes), and inside one.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        db().Delete(db().GetTable("QZWORD"), "QZWordID > 0", false);
        addWords(db(), 1, kRows);
        const std::int32_t words = db().GetTable("QZWORD");
        const std::int32_t id = db().GetField(words, "QZWordID");
        const std::int32_t text = db().GetField(words, "QZWord");
        if (inTransaction)
            db().QZLOAD_Append("FOLDER", "/src", "SYS", "", "", "APP");
        // In the order of the key index, which the statement then walks.
        ASSERT_TRUE(db().SelectBegin(words, "QZFileID = 1"));
        if (!inTransaction)
            addWords(*connect(connectionString()), kRows + 1, kRows + 10);
        std::vector<std::int32_t> seen;
        bool more = true;
        while (more) {
            const std::int32_t word = db().GetFieldValue(words, id).toInt32();
            seen.push_back(word);
            if (word % 7 == 0) {
                // An update that moves the row to the end of the ordering, past
                // rows not read yet, and a deletion.
                db().SetFieldValue(words, id, word + 100000);
                more = db().SelectNext(words);
            } else if (word % 11 == 0) {
                more = !db().Delete(words, "", true);
            } else {
                db().SetFieldValue(words, text, std::string("SEEN"));
                more = db().SelectNext(words);
            }
        }
        EXPECT_EQ(seen, range(1, kRows));
        db().Commit(true, false);
        EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWord = 'SEEN'"),
                  kRows - kRows / 7 - (kRows / 11 - kRows / 77));
        EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWordID > 100000"), kRows / 7);
    }
}

TEST_P(TQZOLEucDBStreamTest, ACursorWalksBackAcrossItsBatchesAndAppendsAfterItsSelection) {
    addWords(db(), 1, kRows);
    const std::int32_t words = db().GetTable("QZWORD");
    const std::int32_t id = db().GetField(words, "QZWordID");
    ASSERT_TRUE(db().SelectBegin(words, "QZFileID = 1 ORDER BY QZWordID"));
    for (std::int32_t i = 1; i < 1500; ++i)
        ASSERT_TRUE(db().SelectNext(words));
    EXPECT_EQ(db().GetFieldValue(words, id).toInt32(), 1500);
    for (std::int32_t i = 1; i < 1000; ++i)
        ASSERT_TRUE(db().SelectPrevious(words));
    EXPECT_EQ(db().GetFieldValue(words, id).toInt32(), 501);
    // The appended row is the current one, after the whole selection.
    db().QZWORD_Append(1, 1000, 1000, 1000, 999999, 30000, 0, 0, "NEW", 0, "", 1, 1);
    EXPECT_EQ(db().GetFieldValue(words, id).toInt32(), 999999);
    EXPECT_FALSE(db().SelectNext(words));
    ASSERT_TRUE(db().SelectPrevious(words));
    EXPECT_EQ(db().GetFieldValue(words, id).toInt32(), 999999);
    ASSERT_TRUE(db().SelectPrevious(words));
    EXPECT_EQ(db().GetFieldValue(words, id).toInt32(), kRows);
    db().Commit(true, false);
    // The free-SQL cursor reads its statement's rows the same way.
    const std::int32_t free = db().GetTable("QUERY");
    ASSERT_TRUE(db().SelectBegin(free, numbers()));
    std::vector<std::int32_t> seen;
    do {
        seen.push_back(db().GetFieldValue(free, 0).toInt32());
    } while (db().SelectNext(free));
    EXPECT_EQ(seen, range(1, kRows));
}

INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBStreamTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         dataaccess::testing::backendName);

} // namespace
