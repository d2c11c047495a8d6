// The measure database on SQLite and PostgreSQL: the five tables made when
// missing with their columns in the order the run appends them, tables that
// exist left as they are, bound values, and a run's transaction that keeps
// nothing unless committed.

#include <measure/MeasureDatabase.h>

#include <tests/support/PostgresServer.h>
#include <tests/support/TempFolder.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using measure::MeasureDatabase;

// A database kind the suite runs on. The connection string is a function rather than a text, so
// the folder or server it needs is asked for when a test's fixture is built and not while
// kDialects is initialised.
struct Dialect {
    const char* name;
    std::function<std::string(const testsupport::TempFolder&)> connectionString;
};

const Dialect kDialects[] = {
    {"sqlite",
     [](const testsupport::TempFolder& home) {
         return "Provider=SQLite;Data Source=" + home.file("measure.db");
     }},
    {"postgresql",
     [](const testsupport::TempFolder&) {
         // The folder is ignored here: one shared server serves the tests, and a database is asked
         // of it whenever a fixture is built.
         testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
         return server.loopbackConnectionString(server.createDatabase("measure"));
     }},
};

class MeasureDatabaseTest : public ::testing::TestWithParam<Dialect> {
protected:
    // Must stay declared before connection: members are initialised in declaration order, and
    // connection's initialiser passes home on.
    testsupport::TempFolder home;
    std::string connection = GetParam().connectionString(home);
};

// A table name cannot be a bound value, so it is joined into the text; pass fixed names. Count(*)
// answers one row even for an empty table, so values(0) is there to read.
std::int64_t rowCount(MeasureDatabase& db, const std::string& table) {
    return db.select("SELECT Count(*) FROM " + table, {}).values(0)[0].toInt64();
}

TEST_P(MeasureDatabaseTest, ANewDatabaseGetsTheFiveTablesInColumnOrder) {
    MeasureDatabase db(connection);
    const std::pair<const char*, std::size_t> kWidths[] = {{"QZMEASUREATTRIBUTE", 5},
                                                           {"QZSOURCEMEASURE", 26},
                                                           {"QZSOURCEMEASURETOTALS", 25},
                                                           {"QZFUNCTIONMEASURE", 33},
                                                           {"QZFUNCTIONMEASURETOTALS", 28}};
    for (const auto& [table, width] : kWidths) {
        SCOPED_TRACE(table);
        const dataaccess::RowSet rows = db.select(std::string("SELECT * FROM ") + table, {});
        // A wrong width ends the test here, before the column names are read by index. Names are
        // expected in upper case on both dialects.
        ASSERT_EQ(rows.columnCount(), width);
        EXPECT_EQ(rows.columns().front(), "QZCOUNTDATE");
        EXPECT_EQ(rows.columns()[1], "QZDBID");
    }
    // Indexes count from 0, so 24 is the last but one of 26 columns and 32 below is the last of
    // 33.
    EXPECT_EQ(db.select("SELECT * FROM QZSOURCEMEASURE", {}).columns()[24], "QZCRUDFLAGS");
    EXPECT_EQ(db.select("SELECT * FROM QZFUNCTIONMEASURE", {}).columns()[32], "QZSPARECOUNT2");
}

TEST_P(MeasureDatabaseTest, RowsStayOnlyWhenCommitted) {
    {
        MeasureDatabase db(connection);
        // Values go by column position: count date, QZDBID, attribute number, attribute type,
        // name.
        db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 0, 1, 90, std::string("A")});
        db.commit();
    }
    {
        MeasureDatabase db(connection);
        db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-06"), 0, 2, 90, std::string("B")});
        // The open transaction sees its own row beside the committed one, hence 2. Leaving the
        // block without commit drops the second row, and the next connection counts 1.
        EXPECT_EQ(rowCount(db, "QZMEASUREATTRIBUTE"), 2);
    }
    MeasureDatabase db(connection);
    EXPECT_EQ(rowCount(db, "QZMEASUREATTRIBUTE"), 1);
}

TEST_P(MeasureDatabaseTest, AValueWithQuotesIsBoundAsItIs) {
    MeasureDatabase db(connection);
    // Pasted into the statement, this name would close the literal and empty the table. Bound, it
    // is stored and found again by plain equality.
    const std::string name = "O'Brien'); DELETE FROM QZMEASUREATTRIBUTE; --";
    db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 0, 1, 90, name});
    const dataaccess::RowSet rows =
        db.select("SELECT QZAttributeID FROM QZMEASUREATTRIBUTE WHERE QZAttributeName = ?", {name});
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(rows.values(0)[0].toInt32(), 1);
}

TEST_P(MeasureDatabaseTest, TwoRegistrationsCannotShareANumberOrAName) {
    MeasureDatabase db(connection);
    db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 0, 1, 90, std::string("A")});
    // Same number 1 under QZDBID 0 with another name; the next attempt turns it round, a free
    // number 2 with the name taken. PostgreSQL refuses further statements in a transaction after
    // an error, so the two appends at the end also show that a refused append leaves the run's
    // transaction usable.
    EXPECT_THROW(
        db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 0, 1, 90, std::string("B")}),
        platform::Exception);
    EXPECT_THROW(
        db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 0, 2, 90, std::string("A")}),
        platform::Exception);
    // Copies of attributes share numbers and names freely.
    db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 1, 1, 1, std::string("A")});
    db.append("QZMEASUREATTRIBUTE", {std::string("2026-01-05"), 1, 1, 1, std::string("A")});
}

TEST_P(MeasureDatabaseTest, ATableThatExistsIsNeverAltered) {
    {
        // Three openings: this one makes and keeps the tables, the second swaps one for a
        // two-column table, and the third must find those two columns instead of the usual 28.
        MeasureDatabase db(connection);
        db.commit();
    }
    {
        MeasureDatabase db(connection);
        db.execute("DROP TABLE QZFUNCTIONMEASURETOTALS", {});
        db.execute("CREATE TABLE QZFUNCTIONMEASURETOTALS (QZCountDate TEXT, QZDBID INTEGER)", {});
        db.commit();
    }
    MeasureDatabase db(connection);
    EXPECT_EQ(db.select("SELECT * FROM QZFUNCTIONMEASURETOTALS", {}).columnCount(), 2u);
}

// The dialect name becomes part of the test name, where GoogleTest accepts letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Dialects, MeasureDatabaseTest, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureDatabaseFailureTest, AnUnknownProviderFailsWithTheReason) {
    try {
        MeasureDatabase db("Provider=Access;Password=secret1");
        // Reached if the constructor did not throw. The message must name the provider that was
        // asked for.
        FAIL() << "connected";
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Access"), std::string::npos);
    }
}

} // namespace
