// The rollback on both backends: what was written since the last commit goes
// (rows written at once, changed rows and rows held back for a batch), the
// selections end, nothing happens without an open transaction, and the
// connection goes on writing and committing afterwards.

#include "DatabaseFixture.h"

#include <platform/Exception.h>

#include <gtest/gtest.h>

namespace dataaccess::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class TQZOLEucDBRollbackTest : public DatabaseTest {
protected:
    std::int32_t table(const char* name) { return db().GetTable(name); }
    std::int32_t field(const char* tableName, const char* column) {
        return db().GetField(table(tableName), column);
    }
    Rows loads() { return rows("SELECT QZLoadFrom, QZSystemName FROM QZLOAD ORDER BY QZLoadFrom"); }
};

TEST_P(TQZOLEucDBRollbackTest, EverythingSinceTheLastCommitGoesAndTheCursorsEnd) {
    db().QZATTRIBUTE_Append(1, "SYS");
    db().QZLOAD_Append("FOLDER", "/a", "SYS", "HOST", "", "APP");
    db().QZLOAD_Append("FOLDER", "/b", "SYS", "HOST", "", "APP");
    db().Commit(true, false);

    // An update, a row written at once, and rows a batch holds back.
    ASSERT_TRUE(db().SelectBegin(table("QZATTRIBUTE"), "QZAttributeID = 1"));
    db().SetFieldValue(table("QZATTRIBUTE"), field("QZATTRIBUTE", "QZAttributeName"),
                       std::string("NEW"));
    ASSERT_TRUE(db().SelectBegin(table("QZLOAD"), "QZLoadFrom = '/a'"));
    db().SetFieldValue(table("QZLOAD"), field("QZLOAD", "QZSystemName"), std::string("NEW"));
    db().QZATTRIBUTE_Append(2, "HOST");
    db().QZROW_Append(1, 1, 0, 1000, 0, "MOVE A TO B", false, 1);
    db().QZWORD_Append(1, 1, 0, 1000, 1000, 0, 0, 0, "MOVE", 1, "", 1, 1);

    db().rollback();
    EXPECT_THROW(db().SelectNext(table("QZLOAD")), platform::Exception) << "the selection ended";
    EXPECT_EQ(rows("SELECT QZAttributeID, QZAttributeName FROM QZATTRIBUTE"),
              (Rows{{"1", "SYS"}}));
    EXPECT_EQ(loads(), (Rows{{"/a", "SYS"}, {"/b", "SYS"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZROW"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 0);

    // The connection writes on; the rows held back before the rollback stay gone.
    ASSERT_TRUE(db().SelectBegin(table("QZLOAD"), "QZLoadFrom = '/b'"));
    db().SetFieldValue(table("QZLOAD"), field("QZLOAD", "QZSystemName"), std::string("LATER"));
    db().QZROW_Append(1, 1, 0, 2000, 0, "ADD 1 TO B", false, 2);
    db().Commit(true, false);
    EXPECT_EQ(loads(), (Rows{{"/a", "SYS"}, {"/b", "LATER"}}));
    EXPECT_EQ(rows("SELECT QZStatementID, QZRow FROM QZROW"), (Rows{{"2000", "ADD 1 TO B"}}));
}

TEST_P(TQZOLEucDBRollbackTest, WithoutAnOpenTransactionNothingHappens) {
    db().rollback();
    db().QZLOAD_Append("FOLDER", "/a", "SYS", "HOST", "", "APP");
    db().Commit(true, false);
    ASSERT_TRUE(db().SelectBegin(table("QZLOAD"), ""));
    db().rollback();
    // A selection outside a write transaction stays as it is.
    EXPECT_EQ(db().GetFieldValue(table("QZLOAD"), field("QZLOAD", "QZLoadFrom")).toString(), "/a");
    EXPECT_EQ(loads(), (Rows{{"/a", "SYS"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBRollbackTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         dataaccess::testing::backendName);

} // namespace
} // namespace dataaccess::testing
