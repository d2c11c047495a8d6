// A first load without the indexes of its large tables, on either database:
// left out only while the word table is empty, built again at its end with the
// statistics the planner needs, read by other programs meanwhile, and built by
// the next connection when the load stopped before it could build them.

#include "DatabaseFixture.h"

#include <core/DataSet.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <gtest/gtest.h>

namespace {

using dataaccess::testing::Backend;
using dataaccess::testing::DatabaseTest;

class TQZOLEucDBBulkLoadTest : public DatabaseTest {
protected:
    bool onSqlite() const { return GetParam() == Backend::SQLite; }

    std::int64_t wordIndexes() {
        if (onSqlite())
            return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                         "tbl_name IN ('QZWORD', 'QZOBJECT', 'QZENTRY', 'QZROW', 'QZDATAFLOW')");
        return count("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                     "tablename IN ('qzword', 'qzobject', 'qzentry', 'qzrow', 'qzdataflow')");
    }

    static void appendWord(TQZOLEucDB& db, std::int32_t file, const std::string& word) {
        db.QZWORD_Append(file, 1, 0, 1, 1, 30000, 0, 0, word, 0, "", 1, 1);
        db.Commit(true, false);
    }

    // Statistics of the word table: of its indexes on SQLite, of its rows on
    // PostgreSQL (whose statistics belong to the table).
    std::int64_t wordStatistics() {
        if (onSqlite())
            return count("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'QZWORD' AND idx IN "
                         "('QZWORD_WORD', 'QZWORD_IDENTIFIER', 'QZWORD_KEY')");
        return count("SELECT COUNT(*) FROM pg_stats WHERE schemaname = current_schema() AND "
                     "tablename = 'qzword' AND attname IN ('qzword', 'qzobjectidentifier', "
                     "'qzfileid')");
    }
};

TEST_P(TQZOLEucDBBulkLoadTest, TheIndexesAreBuiltAgainAtTheEndWithTheirStatistics) {
    const std::int64_t all = wordIndexes();
    ASSERT_GE(all, 8);
    ASSERT_EQ(db().lockLoad("first load"), std::nullopt);
    ASSERT_TRUE(db().beginBulkLoad());
    EXPECT_EQ(wordIndexes(), 0);
    appendWord(db(), 1, "alpha");
    appendWord(db(), 2, "beta");

    // Another program reads meanwhile, and leaves the indexes to the load.
    auto reader = connect(connectionString());
    const std::int32_t words = reader->GetTable("QZWORD");
    ASSERT_TRUE(reader->SelectBegin(words, "QZWord = 'BETA'"));
    EXPECT_EQ(reader->GetFieldValue(words, reader->GetField(words, "QZFileID")).toInt32(), 2);
    EXPECT_EQ(wordIndexes(), 0);

    db().endBulkLoad();
    EXPECT_EQ(wordIndexes(), all);
    EXPECT_EQ(wordStatistics(), 3);
    if (!onSqlite())
        return; // the planner reads two rows from the table, whatever its indexes
    // The planner takes the word index for a word, not the whole table.
    const auto plan = rows("EXPLAIN QUERY PLAN SELECT * FROM QZWORD WHERE QZWord = 'BETA' AND "
                           "QZWordType = 0");
    ASSERT_FALSE(plan.empty());
    EXPECT_NE(plan.back().back().find("QZWORD_WORD"), std::string::npos) << plan.back().back();
    // So are the declarations of a name at object level, whose entry the index holds.
    const auto declarations = rows("EXPLAIN QUERY PLAN SELECT * FROM QZWORD WHERE QZWord = "
                                   "'BETA' AND QZWordType = 437 AND QZEntryID = 0");
    ASSERT_FALSE(declarations.empty());
    EXPECT_NE(declarations.back().back().find("QZWORD_WORD"), std::string::npos)
        << declarations.back().back();
}

TEST_P(TQZOLEucDBBulkLoadTest, ADatabaseThatHoldsWordsKeepsItsIndexes) {
    const std::int64_t all = wordIndexes();
    appendWord(db(), 1, "alpha");
    EXPECT_FALSE(db().beginBulkLoad());
    EXPECT_EQ(wordIndexes(), all);
}

TEST_P(TQZOLEucDBBulkLoadTest, TheNextConnectionBuildsWhatAStoppedLoadLeftOut) {
    const std::int64_t all = wordIndexes();
    {
        auto load = connect(connectionString());
        ASSERT_EQ(load->lockLoad("first load"), std::nullopt);
        ASSERT_TRUE(load->beginBulkLoad());
        appendWord(*load, 1, "alpha");
        // Not while a load runs: it builds them itself.
        connect(connectionString());
        EXPECT_EQ(wordIndexes(), 0);
    } // the load ends without building them
    connect(connectionString());
    EXPECT_EQ(wordIndexes(), all);
    EXPECT_EQ(wordStatistics(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWord = 'ALPHA'"), 1);
}

// The server sorts the builds in more memory than its setting gives a session;
// the load's connection goes on with the setting it had.
TEST_P(TQZOLEucDBBulkLoadTest, TheIndexBuildsLeaveTheConnectionsSortMemoryAsItWas) {
    if (onSqlite())
        return; // SQLite's own settings of a build are its page cache and threads
    const auto sortMemory = [this] {
        platform::StringList sql;
        sql.add("SELECT current_setting('maintenance_work_mem')");
        return db().GetQuery(nullptr, sql, false)->value(0).toString();
    };
    const std::string before = sortMemory();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(db().beginBulkLoad());
    appendWord(db(), 1, "alpha");
    db().endBulkLoad();
    EXPECT_EQ(sortMemory(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWord = 'ALPHA'"), 1);
}

TEST_P(TQZOLEucDBBulkLoadTest, StartsAndEndsOutsideATransactionOnly) {
    db().QZLOAD_Append("FOLDER", "/src", "SYS", "", "", "APP");
    EXPECT_THROW(db().beginBulkLoad(), platform::Exception);
    db().Commit(true, false);
    ASSERT_TRUE(db().beginBulkLoad());
    db().QZLOAD_Append("FOLDER", "/more", "SYS", "", "", "APP");
    EXPECT_THROW(db().endBulkLoad(), platform::Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBBulkLoadTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         dataaccess::testing::backendName);

} // namespace
