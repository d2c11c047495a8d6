// The data-access plug-in against a real database, the same cases on SQLite and
// on PostgreSQL: cursors and the SQL they run, navigation and snapshots, writes
// through cursors, commits, appends with their numbering, the deletion of a
// file's rows, free queries, and two connections at work on one database.

#include "DatabaseFixture.h"

#include <core/DataSet.h>
#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace dataaccess::testing {
namespace {

using platform::Variant;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Rows = std::vector<std::vector<std::string>>;

// The text of the failure an operation raises.
template <class Operation> std::string failureOf(Operation&& operation) {
    // Only platform::Exception becomes text; an exception of another type goes on to the test
    // framework. Without a failure the answer is "(no failure)", which matches none of the
    // "TQZOLEucDB." prefixes, so an operation that wrongly succeeds shows up as a text mismatch.
    try {
        operation();
    } catch (const platform::Exception& failure) {
        return failure.what();
    }
    return "(no failure)";
}

// Fixes what the cases seldom vary: entry 0, language 20550 and the two numbers after it. The last
// column is derived from the word number by integer division, so word 3000 gets position 3 and a
// number below 1000 would get 0.
void addWord(TQZOLEucDB& db, std::int32_t file, std::int32_t object, std::int32_t statement,
             std::int32_t word, const std::string& text, std::int32_t line, std::int32_t type = 5,
             const std::string& identifier = "") {
    db.QZWORD_Append(file, object, 0, statement, word, 20550, 1, 2, text, type, identifier, line,
                     word / 1000);
}

// Stores one text both as name and as identifier. The 3 after "PROGRAM" lands in QZIcon, and the
// test that later sets an icon counts on that value for the untouched row.
void addObject(TQZOLEucDB& db, std::int32_t file, std::int32_t object, const std::string& name,
               std::int32_t language = 20550) {
    db.QZOBJECT_Append(file, object, language, false, name, name, "", "PROGRAM", 3, "", "", "", 1,
                       2, 3);
}

// The parameter is the backend, so a case written once runs on each. db() connects on its first
// use and creates the missing tables then; a case that prepares tables by hand has to do so before
// calling it.
class TQZOLEucDBTest : public DatabaseTest {
protected:
    std::int32_t table(const char* name) { return db().GetTable(name); }
    std::int32_t field(const char* tableName, const char* column) {
        return db().GetField(table(tableName), column);
    }
};

// ---------------------------------------------------------------- cursors

TEST_P(TQZOLEucDBTest, TablesHaveHandlesAndOtherNamesNone) {
    struct Case {
        const char* name;
        bool known;
    };
    // Table names match in any letter case, so "qzfile" is known, but QUERY is known only in upper
    // case. The cursor name with its TAB_ prefix is no table name, and neither is the empty text.
    const Case cases[] = {
        {"QZLOAD", true},     {"QZFILE", true},    {"QZATTRIBUTE", true},    {"QZOBJECT", true},
        {"QZOBJECT2", true},  {"QZENTRY", true},   {"QZROW", true},          {"QZWORD", true},
        {"QZWORD2", true},    {"QZPACKAGE", true}, {"QZDEPENDENCIES", true}, {"QZDATAFLOW", true},
        {"QUERY", true},      {"qzfile", true},    {"query", false},         {"TAB_QZFILE", false},
        {"QZNOTHING", false}, {"", false},
    };
    std::set<std::int32_t> handles;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::int32_t handle = db().GetTable(row.name);
        // Handle 0 is the answer for an unknown name; no exception is raised.
        EXPECT_EQ(handle != 0, row.known);
        // "qzfile" has to share the handle of "QZFILE", so it would fail the uniqueness check and
        // is left out of the set.
        if (row.known && std::string(row.name) != "qzfile") {
            EXPECT_TRUE(handles.insert(handle).second) << "handle used twice";
        }
    }
    EXPECT_EQ(db().GetTable("qzfile"), db().GetTable("QZFILE"));
}

// A field handle is the zero-based position of the column. Names are looked up in any letter case
// and come back in upper case, and an unknown column raises instead of giving a special number.
TEST_P(TQZOLEucDBTest, FieldHandlesAreColumnPositionsOnBothCursorsOfATable) {
    struct Case {
        const char* table;
        const char* column;
        std::int32_t position;
    };
    // QZWord is at 8 because file, object, entry, statement and word numbers take 0 to 4, the
    // language takes 5 and two more numbers take 6 and 7. A column inserted earlier in the table
    // shifts every later handle.
    const Case cases[] = {
        {"QZLOAD", "QZLoadType", 0},
        {"QZLOAD", "QZApplicationName", 5},
        {"QZFILE", "QZFileID", 0},
        {"QZFILE", "qzdependencychecked", 10},
        {"QZATTRIBUTE", "QZDescriptionLink", 4},
        {"QZOBJECT", "QZObjectName", 4},
        {"QZOBJECT2", "QZObjectName", 4},
        {"QZOBJECT", "QZApplicationID", 14},
        {"QZENTRY", "QZParameterTypes", 8},
        {"QZROW", "QZSequentialRowID", 7},
        {"QZWORD", "QZWord", 8},
        {"QZWORD2", "QZWORD", 8},
        {"QZWORD", "QZSequentialPosID", 12},
        {"QZPACKAGE", "QZContentCounter", 2},
        {"QZDEPENDENCIES", "QZFromOtherDatabaseID", 19},
        {"QZDATAFLOW", "QZFromWordID", 5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        EXPECT_EQ(field(row.table, row.column), row.position);
        EXPECT_EQ(db().GetFieldName(table(row.table), row.position),
                  platform::upperCase(row.column));
    }
    EXPECT_THAT(failureOf([&] { field("QZFILE", "QZNoSuchColumn"); }),
                StartsWith("TQZOLEucDB.GetField: QZNoSuchColumn: "));
}

TEST_P(TQZOLEucDBTest, CursorsStartWithTheirFixedStatements) {
    struct Case {
        const char* table;
        const char* statement;
    };
    // The texts are compared character by character, including the blank before the line break in
    // QZLOAD. The condition on file 0 keeps a fresh cursor empty as long as files are numbered
    // from 1; QZATTRIBUTE has no condition and therefore reads its table.
    const Case cases[] = {
        {"QZLOAD", "SELECT * FROM QZLOAD \nWHERE QZLoadType = ''"},
        {"QZFILE", "SELECT * FROM QZFILE\nWHERE QZFileID = 0"},
        {"QZATTRIBUTE", "SELECT * FROM QZATTRIBUTE"},
        {"QZOBJECT2", "SELECT * FROM QZOBJECT\nWHERE QZFileID = 0"},
        {"QZWORD2", "SELECT * FROM QZWORD\nWHERE QZFileID = 0"},
        {"QZDATAFLOW", "SELECT * FROM QZDATAFLOW\nWHERE QZFileID = 0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.table);
        EXPECT_EQ(db().statementText(table(row.table)), row.statement);
    }
}

TEST_P(TQZOLEucDBTest, AnAppendOnAFreshCursorReadsNothingButTheAttributeCursorReadsItsTable) {
    {
        // The inner block ends the writer before db() is first used, so its rows are committed and
        // its connection is gone when the cursors under test open.
        auto writer = connect(connectionString());
        writer->QZATTRIBUTE_Append(1, "SYSTEM A");
        writer->QZATTRIBUTE_Append(2, "Client@Here");
        addObject(*writer, 1, 1000, "OLD");
        writer->Commit(true, false);
    }
    db().QZATTRIBUTE_Append(3, "APP");
    db().QZOBJECT_Append(2, 1000, 20550, true, "NEW", "NEW", "", "", 0, "", "", "", 0, 0, 0);
    // Two stored attributes and the appended one make 3. The object cursor holds NEW alone
    // although OLD is in the table, because its opening statement selected nothing.
    EXPECT_EQ(cursorRows(db(), table("QZATTRIBUTE")).size(), 3u);
    const Rows objects = cursorRows(db(), table("QZOBJECT"));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0][4], "NEW");
}

TEST_P(TQZOLEucDBTest, AnExistingTableIsLeftAsItIsAndTheMissingOnesAreCreated) {
    // This has to run before the first db() call, because connecting creates whatever tables are
    // missing. The table has two columns, so position 1 is the last valid field and position 2
    // raises.
    executeRaw("CREATE TABLE QZFILE (QZFileID INTEGER, QZExtra TEXT)");
    const std::int32_t files = table("QZFILE");
    EXPECT_EQ(db().GetFieldName(files, 1), "QZEXTRA");
    EXPECT_THROW(db().GetFieldName(files, 2), platform::Exception);
    // Each backend lists its indexes in its own catalogue. PostgreSQL folds unquoted names to
    // lower case, hence 'qzfile' there, while SQLite keeps the name as it was written.
    EXPECT_EQ(count(GetParam() == Backend::SQLite
                        ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                          "tbl_name = 'QZFILE'"
                        : "SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'qzfile'"),
              0);
    // The word table was not prepared by hand, so a stored word proves that one existing table
    // does not stop the creation of the others.
    addWord(db(), 1, 1000, 1000, 1000, "NEW", 1);
    db().Commit(true, false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 1);
}

TEST_P(TQZOLEucDBTest, OnAJetConnectionUpperIsWrittenUcase) {
    // The Jet text in the name switches JetMode on, while the database behind it is still the
    // backend under test. That is why statements with UCASE fail here.
    auto jet = connect(newDatabase("Microsoft.Jet.OLEDB"));
    EXPECT_TRUE(jet->JetMode);
    EXPECT_FALSE(db().JetMode);
    const std::int32_t objects = jet->GetTable("QZOBJECT");
    // Neither database knows UCASE: what is asserted is the text that reaches it.
    EXPECT_THAT(failureOf([&] { jet->SelectBegin(objects, "UPPER(QZObjectName) = 'X'"); }),
                StartsWith("TQZOLEucDB.SelectBegin: UCASE(QZObjectName) = 'X' ORDER BY "
                           "QZFileID, QZObjectID "));
    // The cursor keeps the rewritten statement even though running it failed, so the text can be
    // checked after the exception.
    EXPECT_EQ(jet->statementText(objects), "SELECT * FROM QZOBJECT\n WHERE UCASE(QZObjectName) = "
                                           "'X' ORDER BY QZFileID, QZObjectID");
    // The marker blanks UPPER before it could become UCASE, so the statement runs. The table is
    // empty, which makes the answer false and not a failure.
    EXPECT_FALSE(jet->SelectBegin(objects, "UPPER(QZObjectName) = 'X' CaseSensitive=0"));
    // The empty selection replaces the failed one. Without it GoToKey would add the old condition
    // to its key, and the statement expected below would be longer.
    ASSERT_FALSE(jet->SelectBegin(objects, ""));
    EXPECT_THAT(failureOf([&] { jet->GoToKey(objects, "QZObjectName", keys({"abc"}), false); }),
                StartsWith("TQZOLEucDB.GoToKey: "));
    EXPECT_EQ(jet->statementText(objects), "SELECT * FROM QZOBJECT\n WHERE UCASE(QZObjectName) = "
                                           "'ABC' ORDER BY QZFileID, QZObjectID");
    platform::StringList sql;
    sql.add("SELECT QZWord FROM QZWORD");
    sql.add("WHERE UPPER(QZWord) = 'A' AND UPPER(QZObjectIdentifier) = 'B'");
    EXPECT_THAT(failureOf([&] { jet->GetQuery(nullptr, sql, false); }),
                StartsWith("TQZOLEucDB.GetQuery: "));
    // The caller's own list is changed in place. UPPER before QZWord turns into five blanks, which
    // with the blank already there makes six, while the other UPPER becomes UCASE.
    EXPECT_EQ(sql[1], "WHERE      (QZWord) = 'A' AND UCASE(QZObjectIdentifier) = 'B'");
}

// A file of three objects and words, committed.
class TQZOLEucDBSelectTest : public TQZOLEucDBTest {
protected:
    // The files get the numbers 1, 2 and 3. File 7 has objects but no file row, and its object
    // 3000 is added before 1000, so the order K2, K1 can only come from the ordering of the
    // statement.
    void SetUp() override {
        db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
        db().QZFILE_Append(20550, 1, 2, 3, "/src", "b.nat", 100, 10);
        db().QZFILE_Append(20550, 1, 2, 3, "/src", "c.nat", 100, 10);
        addObject(db(), 3, 1000, "ABC");
        addObject(db(), 3, 2000, "XYZ", 30370);
        addObject(db(), 7, 3000, "K1");
        addObject(db(), 7, 1000, "K2");
        addWord(db(), 1, 1000, 1000, 1000, "x", 1);
        addWord(db(), 1, 1000, 1000, 2000, "Y", 1);
        // The text holds both "UPPER(" and " ORDER BY " inside quotes, so a rewrite that does not
        // skip literals would damage a search for it.
        db().QZROW_Append(1, 1000, 0, 1000, 20550, "MOVE 'UPPER(A) ORDER BY B' TO X", false, 1);
        db().Commit(true, false);
    }
};

TEST_P(TQZOLEucDBSelectTest, SelectBeginRewritesTheWhereTextAsTheDatabaseNeedsIt) {
    struct Case {
        const char* name;
        const char* table;
        const char* where;
        const char* statement; // what the cursor holds afterwards
        // Zero also means that SelectBegin has to answer false. The free query finds nothing
        // because the blanked UPPER leaves a comparison of the stored "b.nat" with 'B.NAT'.
        std::size_t rows;
    };
    // The marker is cut off, UPPER outside literals may become five blanks, and the default
    // ordering of the table is added unless the text brings its own. WHERE is written only when a
    // condition is left: "" and " ORDER BY QZFileID DESC" get none. QZENTRY and QZATTRIBUTE have
    // no default ordering, so nothing is added to them.
    const Case cases[] = {
        {"empty-text-selects-every-file-in-file-order", "QZFILE", "",
         "SELECT * FROM QZFILE\n ORDER BY QZFileID", 3},
        {"only-a-marker-selects-every-row", "QZFILE", " CaseSensitive=0",
         "SELECT * FROM QZFILE\n ORDER BY QZFileID", 3},
        {"own-ordering-kept", "QZOBJECT", "QZFileID = 7 ORDER BY QZObjectID",
         "SELECT * FROM QZOBJECT\n WHERE QZFileID = 7 ORDER BY QZObjectID", 2},
        {"only-an-ordering", "QZFILE", " ORDER BY QZFileID DESC",
         "SELECT * FROM QZFILE\n ORDER BY QZFileID DESC", 3},
        {"marker-0-blanks-upper", "QZOBJECT", "UPPER(QZObjectName) = 'ABC' CaseSensitive=0",
         "SELECT * FROM QZOBJECT\n WHERE      (QZObjectName) = 'ABC' ORDER BY QZFileID, "
         "QZObjectID",
         1},
        {"marker-minus-1-gives-the-same", "QZOBJECT",
         "UPPER(QZObjectName) = 'ABC' CaseSensitive=-1",
         "SELECT * FROM QZOBJECT\n WHERE      (QZObjectName) = 'ABC' ORDER BY QZFileID, "
         "QZObjectID",
         1},
        {"word-cursor-blanks-upper-of-qzword-without-marker", "QZWORD", "upper(QZWord) = 'X'",
         "SELECT * FROM QZWORD\n WHERE      (QZWord) = 'X' ORDER BY QZFileID, QZObjectID, "
         "QZEntryID, QZStatementID, QZWordID",
         1},
        {"second-word-cursor-too", "QZWORD2", "UPPER(QZWORD) = 'Y'",
         "SELECT * FROM QZWORD\n WHERE      (QZWORD) = 'Y' ORDER BY QZFileID, QZObjectID, "
         "QZEntryID, QZStatementID, QZWordID",
         1},
        {"upper-kept-on-objects-without-marker", "QZOBJECT", "UPPER(QZObjectName) = 'XYZ'",
         "SELECT * FROM QZOBJECT\n WHERE UPPER(QZObjectName) = 'XYZ' ORDER BY QZFileID, "
         "QZObjectID",
         1},
        {"no-default-order-on-entries", "QZENTRY", "QZFileID = 1",
         "SELECT * FROM QZENTRY\n WHERE QZFileID = 1", 0},
        {"attributes-without-text-have-no-second-line", "QZATTRIBUTE", "",
         "SELECT * FROM QZATTRIBUTE", 0},
        {"literals-are-left-alone", "QZROW",
         "QZRow = 'MOVE ''UPPER(A) ORDER BY B'' TO X' OR UPPER(QZRow) = 'UPPER(' CaseSensitive=0",
         "SELECT * FROM QZROW\n WHERE QZRow = 'MOVE ''UPPER(A) ORDER BY B'' TO X' OR      "
         "(QZRow) = 'UPPER(' ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID",
         1},
        {"literal-that-matches", "QZROW", "QZRow = 'MOVE ''UPPER(A) ORDER BY B'' TO X'",
         "SELECT * FROM QZROW\n WHERE QZRow = 'MOVE ''UPPER(A) ORDER BY B'' TO X' ORDER BY "
         "QZFileID, QZObjectID, QZEntryID, QZStatementID",
         1},
        {"free-sql-is-the-whole-statement", "QUERY",
         "SELECT QZFileName FROM QZFILE WHERE UPPER(QZFileName) = 'B.NAT' CaseSensitive=0",
         "SELECT QZFileName FROM QZFILE WHERE      (QZFileName) = 'B.NAT'", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::int32_t handle = table(row.table);
        const bool found = db().SelectBegin(handle, row.where);
        EXPECT_EQ(db().statementText(handle), row.statement);
        EXPECT_EQ(found, row.rows > 0);
        // SelectBegin has already made the first row current, yet the whole selection is counted,
        // so the helper must not start at the row after it.
        EXPECT_EQ(cursorRows(db(), handle).size(), row.rows);
    }
}

TEST_P(TQZOLEucDBSelectTest, TheRowWhoseTextLooksLikeSqlIsFoundByItsLiteral) {
    // The stored row holds a single quote pair only as written by the literal.
    db().QZROW_Append(2, 1000, 0, 1000, 20550, "IF A = 'UPPER(B) ORDER BY C'", false, 1);
    db().Commit(true, false);
    const std::int32_t rows = table("QZROW");
    // Of the three quotes after C, two stand for one stored quote and the third ends the literal.
    // The marker behind the literal is still recognised and removed.
    ASSERT_TRUE(db().SelectBegin(rows, "QZRow = 'IF A = ''UPPER(B) ORDER BY C''' CaseSensitive=0"));
    EXPECT_EQ(db().GetFieldValue(rows, field("QZROW", "QZRow")).toString(),
              "IF A = 'UPPER(B) ORDER BY C'");
    EXPECT_FALSE(db().SelectNext(rows));
}

TEST_P(TQZOLEucDBSelectTest, FilesComeInFileOrderAndNavigationStopsAtBothEnds) {
    const std::int32_t files = table("QZFILE");
    const std::int32_t name = field("QZFILE", "QZFileName");
    ASSERT_TRUE(db().SelectBegin(files, ""));
    EXPECT_EQ(db().GetFieldValue(files, name).toString(), "a.nat");
    EXPECT_TRUE(db().SelectNext(files));
    EXPECT_TRUE(db().SelectNext(files));
    EXPECT_EQ(db().GetFieldValue(files, name).toString(), "c.nat");
    // The first failing step leaves the cursor behind the last row and the second keeps it there.
    // One step back therefore gives "c.nat" again and not "b.nat".
    EXPECT_FALSE(db().SelectNext(files));
    EXPECT_FALSE(db().SelectNext(files));
    EXPECT_TRUE(db().SelectPrevious(files));
    EXPECT_EQ(db().GetFieldValue(files, name).toString(), "c.nat");
    EXPECT_TRUE(db().SelectPrevious(files));
    EXPECT_TRUE(db().SelectPrevious(files));
    EXPECT_EQ(db().GetFieldValue(files, name).toString(), "a.nat");
    // The cursor now stands before the first row. No row is current, so reading a field raises
    // instead of giving an empty value.
    EXPECT_FALSE(db().SelectPrevious(files));
    EXPECT_THAT(failureOf([&] { db().GetFieldValue(files, name); }),
                StartsWith("TQZOLEucDB.GetFieldValue: "));
}

TEST_P(TQZOLEucDBSelectTest, SelectionsThatDifferOnlyInTheirValuesAnswerTheirOwnRows) {
    const std::int32_t objects = table("QZOBJECT");
    const std::int32_t name = field("QZOBJECT", "QZObjectName");
    // Walks a selection from its first row. The result of SelectBegin decides whether there is a
    // row to read at all, so an empty selection gives an empty list without touching a field.
    auto names = [&](const std::string& where) {
        std::vector<std::string> found;
        for (bool on = db().SelectBegin(objects, where); on; on = db().SelectNext(objects))
            found.push_back(db().GetFieldValue(objects, name).toString());
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names("QZFileID = 3"), (Names{"ABC", "XYZ"}));
    // Object 1000 is K2 and object 3000 is K1, so the default ordering by object number turns
    // round the order in which they were added.
    EXPECT_EQ(names("QZFileID = 7"), (Names{"K2", "K1"}));
    EXPECT_EQ(names("QZFileID = 3 AND QZObjectName = 'XYZ'"), (Names{"XYZ"}));
    EXPECT_EQ(names("QZFileID = 7 AND QZObjectName = 'XYZ'"), Names{});
    // The same text as the first selection, after others of the same shape: an answer kept by
    // shape, without regard to the values, would give the wrong rows here.
    EXPECT_EQ(names("QZFileID = 3"), (Names{"ABC", "XYZ"}));

    // A selection repeated after another program's commit sees that commit, and
    // holds nothing that keeps the other program from writing.
    auto other = connect(connectionString());
    addObject(*other, 3, 4000, "NEW");
    other->Commit(true, false);
    EXPECT_EQ(names("QZFileID = 3"), (Names{"ABC", "XYZ", "NEW"}));
    db().Commit(true, false);
    addObject(*other, 3, 5000, "NEWER");
    other->Commit(true, false);
    EXPECT_EQ(names("QZFileID = 3"), (Names{"ABC", "XYZ", "NEW", "NEWER"}));
}

TEST_P(TQZOLEucDBSelectTest, AnOrderingWithoutItsLeadingBlankIsNoOrderingAndFails) {
    const std::string failure =
        failureOf([&] { db().SelectBegin(table("QZFILE"), "ORDER BY QZFileID"); });
    // The ordering is recognised only with a blank before it. Here the text is taken as a
    // condition, so WHERE goes in front and the default ordering behind, which gives "WHERE ORDER
    // BY QZFileID ORDER BY QZFileID".
    EXPECT_THAT(failure,
                StartsWith("TQZOLEucDB.SelectBegin: ORDER BY QZFileID ORDER BY QZFileID "));
    EXPECT_EQ(db().statementText(table("QZFILE")),
              "SELECT * FROM QZFILE\n WHERE ORDER BY QZFileID ORDER BY QZFileID");
}

TEST_P(TQZOLEucDBSelectTest, GoToKeyCombinesItsKeysWithTheLastSelection) {
    const std::int32_t objects = table("QZOBJECT");
    const std::int32_t name = field("QZOBJECT", "QZObjectName");
    ASSERT_TRUE(db().SelectBegin(objects, "QZLanguageID = 20550"));
    // Columns are separated by semicolons and paired with the values by position. The number 3 is
    // written bare; "abc" is quoted and, as the last argument is false, upper-cased, with UPPER
    // around its column. The last selection follows in parentheses so that an OR in it could not
    // escape the key.
    ASSERT_TRUE(db().GoToKey(objects, "QZFileID;QZObjectName", keys({3, "abc"}), false));
    EXPECT_EQ(db().statementText(objects),
              "SELECT * FROM QZOBJECT\n WHERE QZFileID = 3 AND UPPER(QZObjectName) = 'ABC' AND "
              "(QZLanguageID = 20550) ORDER BY QZFileID, QZObjectID");
    EXPECT_EQ(db().GetFieldValue(objects, name).toString(), "ABC");
    // GoToKeyNext looks for a further row with the same key. Only ABC fits file 3 and the
    // language, so there is none.
    EXPECT_FALSE(db().GoToKeyNext(objects, "QZFileID;QZObjectName", keys({3, "abc"}), false));
    // Each look-up narrows the same selection: XYZ is not a NATURAL object.
    EXPECT_FALSE(db().GoToKey(objects, "QZFileID;QZObjectName", keys({3, "xyz"}), false));
    // Compared exactly, the lower-case name finds nothing: names are stored upper case.
    EXPECT_FALSE(db().GoToKey(objects, "QZFileID;QZObjectName", keys({3, "abc"}), true));
    EXPECT_EQ(db().statementText(objects),
              "SELECT * FROM QZOBJECT\n WHERE QZFileID = 3 AND QZObjectName = 'abc' AND "
              "(QZLanguageID = 20550) ORDER BY QZFileID, QZObjectID");
    // The key is combined with the selection made by SelectBegin and not with the look-ups in
    // between. Added to the earlier condition on file 3, a search for file 7 could find nothing.
    ASSERT_TRUE(db().GoToKey(objects, "QZFileID", keys({7}), false));
    EXPECT_EQ(db().GetFieldValue(objects, name).toString(), "K2");
    EXPECT_TRUE(db().GoToKeyNext(objects, "QZFileID", keys({7}), false));
    EXPECT_EQ(db().GetFieldValue(objects, name).toString(), "K1");
}

TEST_P(TQZOLEucDBSelectTest, GoToKeyUpperCasesWordsAndQuotesEveryText) {
    const std::int32_t words = table("QZWORD");
    ASSERT_TRUE(db().SelectBegin(words, "QZFileID = 1"));
    // Even an exact comparison turns "y" into 'Y' for QZWord, because words are stored in upper
    // case. The column itself needs no UPPER around it.
    ASSERT_TRUE(db().GoToKey(words, "QZWord", keys({"y"}), true));
    EXPECT_EQ(db().statementText(words),
              "SELECT * FROM QZWORD\n WHERE QZWord = 'Y' AND (QZFileID = 1) ORDER BY QZFileID, "
              "QZObjectID, QZEntryID, QZStatementID, QZWordID");

    db().QZFILE_Append(20550, 1, 2, 3, "/src/it's", "O'Neil.cs", 100, 10);
    db().Commit(true, false);
    const std::int32_t files = table("QZFILE");
    // The empty selection leaves no condition to combine, so the statement below holds the two
    // keys and the ordering alone.
    ASSERT_TRUE(db().SelectBegin(files, ""));
    ASSERT_TRUE(
        db().GoToKey(files, "QZDirectory;QZFileName", keys({"/src/it's", "O'Neil.cs"}), true));
    EXPECT_EQ(db().statementText(files),
              "SELECT * FROM QZFILE\n WHERE QZDirectory = '/src/it''s' AND QZFileName = "
              "'O''Neil.cs' ORDER BY QZFileID");
    // SetUp has already used the numbers 1 to 3, so the file with the quotes is number 4.
    EXPECT_EQ(db().GetFieldValue(files, field("QZFILE", "QZFileID")).toInt32(), 4);
    // A text that would end the literal early stays inside it.
    EXPECT_FALSE(db().GoToKey(files, "QZFileName", keys({"x' OR '1' = '1"}), true));
}

TEST_P(TQZOLEucDBSelectTest, GoToKeyOnASelectionWithoutOrderingIsNotNarrowed) {
    // The name "main" is stored in upper case, and both files get an entry of that name, so the
    // number of rows found tells whether the file condition took part.
    db().QZENTRY_Append(1, 1000, 1000, 20550, "main", "ABC", "", 0, "");
    db().QZENTRY_Append(2, 1000, 1000, 20550, "main", "XYZ", "", 0, "");
    db().Commit(true, false);
    const std::int32_t entries = table("QZENTRY");
    ASSERT_TRUE(db().SelectBegin(entries, "QZFileID = 1"));
    ASSERT_TRUE(db().GoToKey(entries, "QZEntryName", keys({"MAIN"}), false));
    EXPECT_EQ(db().statementText(entries),
              "SELECT * FROM QZENTRY\n WHERE UPPER(QZEntryName) = 'MAIN'");
    // Both entries are found, the one of file 2 included: without an ordering in the statement,
    // the condition on file 1 does not go into the look-up.
    EXPECT_EQ(cursorRows(db(), entries).size(), 2u);
}

TEST_P(TQZOLEucDBSelectTest, GoToKeyFailureNamesTheCursorTheKeysAndTheValues) {
    const std::int32_t objects = table("QZOBJECT");
    ASSERT_TRUE(db().SelectBegin(objects, ""));
    const std::string failure =
        failureOf([&] { db().GoToKey(objects, "QZNoSuch", keys({"a"}), true); });
    EXPECT_THAT(failure, StartsWith("TQZOLEucDB.GoToKey: "));
    // The message gives the cursor name with its TAB_ prefix, then the columns and then the
    // values, each ended by a semicolon.
    EXPECT_THAT(failure, HasSubstr(": TAB_QZOBJECT, QZNoSuch;, a;"));
}

TEST_P(TQZOLEucDBSelectTest, GetCountCountsTheWholeTable) {
    const std::int32_t objects = table("QZOBJECT");
    ASSERT_TRUE(db().SelectBegin(objects, "QZFileID = 3 AND QZObjectID = 1000"));
    // The selection holds one row, yet all four objects are counted. QZOBJECT2 is a second cursor
    // on the same table and gives the same 4, while QUERY has no table to count and raises.
    EXPECT_EQ(db().GetCount(objects), 4);
    EXPECT_EQ(db().GetCount(table("QZOBJECT2")), 4);
    EXPECT_EQ(db().GetCount(table("QZATTRIBUTE")), 0);
    EXPECT_THAT(failureOf([&] { db().GetCount(table("QUERY")); }),
                StartsWith("TQZOLEucDB.GetCount: QUERY:"));
}

TEST_P(TQZOLEucDBSelectTest, AFailedSelectionTellsTheAdjustedTextAndLeavesTheTransactionOpen) {
    // This append opens a transaction that the failing selection must not end. PostgreSQL refuses
    // all further work in a transaction after an error unless it goes back to a savepoint, so the
    // commit below tests more there than on SQLite.
    addObject(db(), 9, 1000, "PENDING");
    const std::string failure =
        failureOf([&] { db().SelectBegin(table("QZOBJECT"), "QZNoSuch = 1 CaseSensitive=0"); });
    EXPECT_THAT(failure,
                StartsWith("TQZOLEucDB.SelectBegin: QZNoSuch = 1 ORDER BY QZFileID, QZObjectID "));
    // Nothing is visible outside before the commit, so 0 here and 1 afterwards prove that the row
    // was neither lost nor committed by the failure.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZOBJECT WHERE QZFileID = 9"), 0);
    db().Commit(true, false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZOBJECT WHERE QZFileID = 9"), 1);
}

TEST_P(TQZOLEucDBSelectTest, OnlyOneStatementRunsInAWhereText) {
    const std::string failure =
        failureOf([&] { db().SelectBegin(table("QZFILE"), "QZFileID = 1; DELETE FROM QZOBJECT"); });
    EXPECT_THAT(failure, StartsWith("TQZOLEucDB.SelectBegin: "));
    // The four objects from SetUp are still there, so the part behind the semicolon did not run.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZOBJECT"), 4);
}

// ---------------------------------------------------------------- snapshots and writes

TEST_P(TQZOLEucDBTest, AWalkThatRewritesItsOrderingColumnVisitsEveryRowOnce) {
    for (std::int32_t word = 1; word <= 50; ++word)
        addWord(db(), 1, 1000, 1000, word * 1000, "W" + std::to_string(word), word);
    db().Commit(true, false);
    const std::int32_t words = table("QZWORD");
    const std::int32_t wordID = field("QZWORD", "QZWordID");
    int visited = 0;
    // The walk goes over the rows as they were when the selection ran. Read live, word 1000 would
    // come back as 1001000 behind word 50000, and the loop would not end.
    for (bool row = db().SelectBegin(words, "QZFileID = 1"); row; row = db().SelectNext(words)) {
        // Moves the row behind every other one in the cursor's own order.
        db().SetFieldValue(words, wordID, db().GetFieldValue(words, wordID).toInt32() + 1'000'000);
        ++visited;
    }
    EXPECT_EQ(visited, 50);
    db().Commit(true, false);
    // The smallest new number is 1001000, so this counts every moved row. A row moved twice would
    // count just the same; the number of visits above rules that out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD WHERE QZWordID > 1000000"), 50);
}

TEST_P(TQZOLEucDBTest, DeletingTheCurrentRowMakesTheNextOneCurrent) {
    // The rows 1 to 4 get the types 2, 1, 2, 1, which decides what the deletion by type removes
    // further down.
    for (std::int32_t id = 1; id <= 4; ++id)
        db().QZATTRIBUTE_Append(id % 2 + 1, "A" + std::to_string(id));
    db().Commit(true, false);
    const std::int32_t attributes = table("QZATTRIBUTE");
    const std::int32_t id = field("QZATTRIBUTE", "QZAttributeID");
    ASSERT_TRUE(db().SelectBegin(attributes, " ORDER BY QZAttributeID"));
    // The answer tells whether the end was reached, not whether a row was deleted: false here
    // because row 2 follows. With the last argument true the text is ignored and only the current
    // row goes.
    EXPECT_FALSE(db().Delete(attributes, "this text is not used", true));
    EXPECT_EQ(db().GetFieldValue(attributes, id).toInt32(), 2);
    EXPECT_TRUE(db().SelectNext(attributes));
    EXPECT_TRUE(db().SelectNext(attributes));
    // Row 4 is the last, so the cursor stands behind the end afterwards and one step back leads to
    // row 3.
    EXPECT_TRUE(db().Delete(attributes, "", true)) << "the last row had none after it";
    EXPECT_TRUE(db().SelectPrevious(attributes));
    EXPECT_EQ(db().GetFieldValue(attributes, id).toInt32(), 3);
    EXPECT_TRUE(db().SelectPrevious(attributes));
    EXPECT_EQ(db().GetFieldValue(attributes, id).toInt32(), 2);
    EXPECT_FALSE(db().SelectPrevious(attributes)) << "the deleted first row is skipped";
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZAttributeID FROM QZATTRIBUTE ORDER BY QZAttributeID"),
              (Rows{{"2"}, {"3"}}));

    // Rows 2 and 3 are left, with the types 1 and 2, so the condition removes row 3. This form
    // works on the table and needs no current row.
    EXPECT_TRUE(db().Delete(attributes, "QZAttributeType = 2", false));
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZAttributeID FROM QZATTRIBUTE"), (Rows{{"2"}}));
    EXPECT_THAT(failureOf([&] { db().Delete(attributes, "QZNoSuch = 1", false); }),
                StartsWith("TQZOLEucDB.Delete: QZNoSuch = 1: "));
    // The commit above closed the selection. Deleting the current row without having one raises,
    // and the message names CurrentRecordOnly in place of a condition.
    EXPECT_THAT(failureOf([&] { db().Delete(attributes, "", true); }),
                StartsWith("TQZOLEucDB.Delete: CurrentRecordOnly: "));
}

TEST_P(TQZOLEucDBTest, NullsReadAsEmptyTextAndFlagsAsOneOrZero) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    addObject(db(), 1, 1000, "A");
    db().QZOBJECT_Append(1, 2000, 20550, true, "B", "B", "", "", 0, "", "", "", 0, 0, 0);
    db().QZROW_Append(1, 1000, 0, 1000, 20550, "x", true, 1);
    db().Commit(true, false);
    const std::int32_t files = table("QZFILE");
    ASSERT_TRUE(db().SelectBegin(files, ""));
    // The append does not fill this column. Its null is read as a text of length zero, so callers
    // can use toString without asking for null first.
    const Variant checked = db().GetFieldValue(files, field("QZFILE", "QZDependencyChecked"));
    EXPECT_EQ(checked.kind(), Variant::Kind::String);
    EXPECT_EQ(checked.toString(), "");
    const std::int32_t objects = table("QZOBJECT");
    ASSERT_TRUE(db().SelectBegin(objects, "QZFileID = 1"));
    // The ordering by object number puts A, added with false, before B, added with true. The flag
    // can be read as a truth value or as a number.
    EXPECT_FALSE(db().GetFieldValue(objects, field("QZOBJECT", "QZInPackage")).toBool());
    ASSERT_TRUE(db().SelectNext(objects));
    EXPECT_EQ(db().GetFieldValue(objects, field("QZOBJECT", "QZInPackage")).toInt32(), 1);
    EXPECT_EQ(rows("SELECT QZCall FROM QZROW"), (Rows{{"1"}}));
}

TEST_P(TQZOLEucDBTest, SetFieldValueWritesTheCurrentRowAndAFailureRaises) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    db().Commit(true, false);
    const std::int32_t files = table("QZFILE");
    const std::int32_t checked = field("QZFILE", "QZDependencyChecked");
    ASSERT_TRUE(db().SelectBegin(files, "QZFileID = 1"));
    db().SetFieldValue(files, checked, Variant("N"));
    // The new value can be read through the cursor at once, before any commit.
    EXPECT_EQ(db().GetFieldValue(files, checked).toString(), "N");
    // A list cannot be stored in a column. The failure must leave the earlier "N" and the open
    // transaction alone, which the commit and the query below confirm.
    EXPECT_THAT(failureOf([&] {
                    db().SetFieldValue(files, checked, Variant(std::vector<Variant>{1, 2}));
                }),
                StartsWith("TQZOLEucDB.SetFieldValue: "));
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZDependencyChecked FROM QZFILE"), (Rows{{"N"}}));

    // The row went while the cursor held it: the value cannot be written.
    ASSERT_TRUE(db().SelectBegin(files, "QZFileID = 1"));
    auto other = connect(connectionString());
    other->Delete(other->GetTable("QZFILE"), "QZFileID = 1", false);
    other->Commit(true, false);
    EXPECT_THAT(failureOf([&] { db().SetFieldValue(files, checked, Variant("Y")); }),
                StartsWith("TQZOLEucDB.SetFieldValue: "));
    // The failed write must not bring the deleted row back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZFILE"), 0);
}

TEST_P(TQZOLEucDBTest, SetFieldValueOnARowJustAppendedWritesThatRow) {
    addObject(db(), 1, 1000, "A");
    addObject(db(), 1, 2000, "B");
    const std::int32_t objects = table("QZOBJECT");
    // An append leaves the cursor on its new row, so 42 goes to B without any selection, and A
    // keeps the icon 3 it was given by addObject.
    db().SetFieldValue(objects, field("QZOBJECT", "QZIcon"), Variant(42));
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZObjectName, QZIcon FROM QZOBJECT ORDER BY QZObjectID"),
              (Rows{{"A", "3"}, {"B", "42"}}));
}

// ---------------------------------------------------------------- connection and commit

TEST_P(TQZOLEucDBTest, ConnectCountsItsUsersAndKeepsItsFirstConnection) {
    // The count starts at 2 and rises with each Connect, even for a text that names no usable
    // provider, since further calls do not open anything. The last DisConnect leaves it at 2, so
    // the fixture's connection stays open.
    EXPECT_EQ(db().ConnectCount, 2);
    db().QZFILE_Append(20550, 1, 2, 3, "/first", "a.nat", 100, 10);
    db().Commit(true, false);
    EXPECT_EQ(db().Connect(newDatabase("other")), 3);
    EXPECT_EQ(db().Connect("Provider=Nothing"), 4);
    EXPECT_EQ(db().DisConnect(true, false), 3);
    EXPECT_EQ(db().DisConnect(false, false), 2);
    EXPECT_EQ(db().DisConnect(true, false), 2);
    EXPECT_EQ(db().GetCount(table("QZFILE")), 1) << "still on the first database";
}

TEST_P(TQZOLEucDBTest, ConnectReadsTheHighestIdentifiers) {
    {
        auto writer = connect(connectionString());
        writer->QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
        writer->QZFILE_Append(20550, 1, 2, 3, "/src", "b.nat", 100, 10);
        writer->QZATTRIBUTE_Append(1, "S");
        // Number 7 is added before number 5, so the value read at connecting has to be the highest
        // and not the latest. The content counter goes on over both rows and ends at 2.
        writer->QZPACKAGE_Append(1, 7, "P", "T", "f", "O", 0, 0);
        writer->QZPACKAGE_Append(1, 5, "P", "T", "f", "O", 0, 0);
        writer->Commit(true, false);
    }
    auto reader = connect(connectionString());
    EXPECT_EQ(reader->LastFileID, 2);
    EXPECT_EQ(reader->LastAttributeID, 1);
    EXPECT_EQ(reader->LastPackageID, 7);
    EXPECT_EQ(reader->LastContentCounter, 2);
    // The name is not read back together with the number. The numbering of packages relies on this
    // when its first append has an empty name.
    EXPECT_EQ(reader->LastPackageName, "");
}

TEST_P(TQZOLEucDBTest, CommitEndsTheSelectionsButKeepsTheConnection) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    db().Commit(true, false);
    platform::StringList identity;
    identity.add(connectionIdentityQuery());

    const std::int32_t files = table("QZFILE");
    ASSERT_TRUE(db().SelectBegin(files, ""));
    // No transaction open: nothing to commit, the selection stays.
    db().Commit(true, false);
    // False and not an exception: the one row has none after it, but the cursor is still open.
    // After a commit that ends a transaction, the same call raises.
    EXPECT_FALSE(db().SelectNext(files));

    ASSERT_TRUE(db().SelectBegin(files, ""));
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "b.nat", 100, 10);
    db().Commit(false, true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZFILE"), 1) << "KeepOpen leaves the transaction open";
    // The cursor also survives such a commit and still stands on the row just added.
    EXPECT_EQ(db().GetFieldValue(files, field("QZFILE", "QZFileName")).toString(), "b.nat");

    // Its value identifies the connection at the server or file. Comparing it before and after the
    // commit shows that the cursors were closed without connecting anew.
    const std::string before = db().GetQuery(nullptr, identity, false)->value(0).toString();
    db().Commit(true, false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZFILE"), 2);
    EXPECT_THAT(failureOf([&] { db().SelectNext(files); }),
                StartsWith("TQZOLEucDB.SelectNext: The cursor TAB_QZFILE is closed"));
    EXPECT_THAT(failureOf([&] { db().GetFieldValue(files, 0); }),
                StartsWith("TQZOLEucDB.GetFieldValue: "));
    EXPECT_EQ(db().GetQuery(nullptr, identity, false)->value(0).toString(), before);
    EXPECT_EQ(db().ConnectCount, 2);
    // An append reopens the cursor with the statement it last had.
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "c.nat", 100, 10);
    // The number goes on from 2, so the commit did not reset the count.
    EXPECT_EQ(db().LastFileID, 3);
}

TEST_P(TQZOLEucDBTest, DestroyingTheObjectDropsWhatWasNotCommitted) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "kept.nat", 100, 10);
    db().Commit(true, false);
    {
        // The block ends without a commit, so destroying the writer has to roll back both the file
        // and the word.
        auto writer = connect(connectionString());
        writer->QZFILE_Append(20550, 1, 2, 3, "/src", "dropped.nat", 100, 10);
        addWord(*writer, 9, 1000, 1000, 1000, "DROPPED", 1);
    }
    EXPECT_EQ(rows("SELECT QZFileName FROM QZFILE"), (Rows{{"kept.nat"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 0);
}

// ---------------------------------------------------------------- appends

TEST_P(TQZOLEucDBTest, AppendsWriteEveryColumnInOrderAndUpperCaseNames) {
    // Names in QZOBJECT, QZENTRY and QZWORD are stored in upper case, while the texts of QZLOAD,
    // QZROW and QZPACKAGE stay as given. The results are compared by column position, so a changed
    // column order fails as well as a changed value.
    db().QZLOAD_Append("FOLDER", "/Src/Main", "Billing", "Server", "Basel", "Invoices");
    db().QZOBJECT_Append(1, 1000, 20550, true, "prog", "prog.id", "base", "program", 7, "parent",
                         "iparent", "ns.x", 11, 12, 13);
    db().QZENTRY_Append(1, 1000, 2000, 20550, "entry", "prog.id", "int", 4, "int, string");
    db().QZROW_Append(1, 1000, 2000, 3000, 20550, "  Move a To b", false, 17);
    addWord(db(), 1, 1000, 3000, 1000, "move", 17, 9, "obj.x");
    // Every number is different, so two exchanged columns cannot go unnoticed.
    db().QZDEPENDENCIES_Append(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                               20);
    db().QZDATAFLOW_Append(1, 2, 3, 4, 5, 6);
    db().QZPACKAGE_Append(1, 4, "Pkg", "Jar", "File.java", "Obj.x", 2, 3);
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT * FROM QZLOAD"),
              (Rows{{"FOLDER", "/Src/Main", "Billing", "Server", "Basel", "Invoices"}}));
    EXPECT_EQ(rows("SELECT * FROM QZOBJECT"),
              (Rows{{"1", "1000", "20550", "1", "PROG", "PROG.ID", "BASE", "PROGRAM", "7", "PARENT",
                     "IPARENT", "NS.X", "11", "12", "13"}}));
    EXPECT_EQ(rows("SELECT * FROM QZENTRY"), (Rows{{"1", "1000", "2000", "20550", "ENTRY",
                                                    "PROG.ID", "INT", "4", "INT, STRING"}}));
    EXPECT_EQ(rows("SELECT * FROM QZROW"),
              (Rows{{"1", "1000", "2000", "3000", "20550", "  Move a To b", "0", "17"}}));
    EXPECT_EQ(rows("SELECT * FROM QZWORD"), (Rows{{"1", "1000", "0", "3000", "1000", "20550", "1",
                                                   "2", "MOVE", "9", "OBJ.X", "17", "1"}}));
    EXPECT_EQ(rows("SELECT * FROM QZDEPENDENCIES"),
              (Rows{{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}}));
    EXPECT_EQ(rows("SELECT * FROM QZDATAFLOW"), (Rows{{"1", "2", "3", "4", "5", "6"}}));
    // The third column is the running content counter, which the append supplies itself; the
    // caller gives only the number 4 before it.
    EXPECT_EQ(rows("SELECT * FROM QZPACKAGE"),
              (Rows{{"1", "4", "1", "Pkg", "Jar", "File.java", "Obj.x", "2", "3"}}));
}

TEST_P(TQZOLEucDBTest, LatinLettersAreUpperCasedAndTextsKeepEveryCharacter) {
    addObject(db(), 1, 1000, "größe_été");
    db().QZROW_Append(1, 1000, 0, 1000, 20550, "tab\there, back\\slash, \"quote\" 'x'\r\n", false,
                      1);
    db().Commit(true, false);
    // Accented letters change like plain ones, but the sharp s stays as it is instead of becoming
    // two letters, so the length of the name does not change.
    EXPECT_EQ(rows("SELECT QZObjectName FROM QZOBJECT"), (Rows{{"GRÖßE_ÉTÉ"}}));
    EXPECT_EQ(rows("SELECT QZRow FROM QZROW"),
              (Rows{{"tab\there, back\\slash, \"quote\" 'x'\r\n"}}));
}

TEST_P(TQZOLEucDBTest, AFileIsAddedOnceAndItsRowUpdatedAfterwards) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    const std::int32_t files = table("QZFILE");
    EXPECT_EQ(db().GetFieldValue(files, field("QZFILE", "QZFileID")).toInt32(), 1);
    EXPECT_EQ(db().GetFieldValue(files, field("QZFILE", "QZDependencyChecked")).toString(), "");
    db().QZFILE_Append(20550, 1, 2, 3, "/other", "a.nat", 100, 10);
    EXPECT_EQ(db().LastFileID, 2) << "the same name in another folder is another file";
    // The cursor still stands on the file in "/other", which was just added, so the load time 555
    // goes to number 2.
    db().SetFieldValue(files, field("QZFILE", "QZLoadTime"), Variant(555));
    db().Commit(true, false);

    struct Case {
        const char* name;
        std::int32_t time, size;
        const char* expected; // QZFileID, system, computer, application, time, size, load time
    };
    // A file is recognised by directory and name. System, computer and application are overwritten
    // each time. The load time survives only while time and size are both unchanged: 100 and 10
    // keep 555, and size 11 sets it to 0. In the third case it is 0 already, so that case mainly
    // shows the new time being stored.
    const Case cases[] = {
        {"same-time-and-size-keeps-the-load-time", 100, 10, "2|7|8|9|100|10|555"},
        {"new-size-asks-for-a-load", 100, 11, "2|7|8|9|100|11|0"},
        {"new-time-too", 200, 11, "2|7|8|9|200|11|0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The call passes language 30370, but a file that exists keeps the 20550 it was added
        // with.
        db().QZFILE_Append(30370, 7, 8, 9, "/other", "a.nat", row.time, row.size);
        EXPECT_EQ(db().GetFieldValue(files, field("QZFILE", "QZFileID")).toInt32(), 2);
        db().Commit(true, false);
        const Rows stored =
            rows("SELECT QZFileID, QZSystemID, QZComputerID, QZApplicationID, QZFileTime, "
                 "QZFileSize, QZLoadTime, QZLanguageID FROM QZFILE WHERE QZDirectory = '/other'");
        ASSERT_EQ(stored.size(), 1u);
        std::string joined;
        for (std::size_t i = 0; i < 7; ++i)
            joined += (i ? "|" : "") + stored[0][i];
        EXPECT_EQ(joined, row.expected);
        EXPECT_EQ(stored[0][7], "20550") << "the language stays";
    }
    EXPECT_EQ(db().LastFileID, 2);
}

TEST_P(TQZOLEucDBTest, FileNamesAreStoredWholeAndQuotesNeedNothing) {
    // The two names agree in their first 128 characters. Cut off there they would be one file, and
    // the second append would update the first row.
    const std::string base(128, 'n');
    db().QZFILE_Append(20550, 1, 2, 3, "/src", base + "-first.nat", 100, 10);
    db().QZFILE_Append(20550, 1, 2, 3, "/src", base + "-second.nat", 100, 10);
    db().QZFILE_Append(20550, 1, 2, 3, "/O'Brien's", "O'Neil.cs", 100, 10);
    // The repeated append has to find the row in spite of the quotes in both parts. Otherwise a
    // fourth row would appear.
    db().QZFILE_Append(20550, 1, 2, 3, "/O'Brien's", "O'Neil.cs", 100, 10);
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZFileID, QZFileName FROM QZFILE ORDER BY QZFileID"),
              (Rows{{"1", base + "-first.nat"}, {"2", base + "-second.nat"}, {"3", "O'Neil.cs"}}));
    // This is the statement of the look-up made by the append. It has no ordering and starts WHERE
    // on a new line without a blank, unlike the statements of SelectBegin.
    EXPECT_EQ(db().statementText(table("QZFILE")),
              "SELECT * FROM QZFILE\nWHERE QZDirectory = '/O''Brien''s' AND QZFileName = "
              "'O''Neil.cs'");
}

TEST_P(TQZOLEucDBTest, PackagesAreNumberedByNameWithRunningContentCounters) {
    {
        auto writer = connect(connectionString());
        writer->QZPACKAGE_Append(1, 7, "OLD", "T", "f", "O", 0, 0);
        writer->QZPACKAGE_Append(1, 2, "OLD", "T", "f", "O", 0, 0);
        writer->Commit(true, false);
    }
    struct Case {
        const char* name;
        std::int32_t packageID;
        const char* packageName;
        std::int32_t storedID, counter;
    };
    // The stored rows give a highest number of 7 and a counter of 2. An empty name equals the last
    // name of a new connection, so the first case shares 7; "A" differs and gets 8. The given
    // number 3 changes neither last name nor last number, so "b" afterwards is still 10. The
    // counter grows by one with every row.
    const Case cases[] = {
        {"first-negative-with-an-empty-name-takes-the-highest", -1, "", 7, 3},
        {"new-name-takes-the-next-number", -1, "A", 8, 4},
        {"same-name-shares-it", -5, "A", 8, 5},
        {"another-name-the-next", -1, "B", 9, 6},
        {"letter-case-counts", -1, "b", 10, 7},
        {"given-number-is-kept", 3, "C", 3, 8},
        {"and-leaves-the-numbering-alone", -1, "b", 10, 9},
    };
    // A new connection is needed here, because the highest numbers are read at connecting and the
    // last package name starts empty.
    auto packages = connect(connectionString());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        packages->QZPACKAGE_Append(2, row.packageID, row.packageName, "T", "f", "O", 0, 0);
        const std::int32_t handle = packages->GetTable("QZPACKAGE");
        // Column 1 is the package number and column 2 the content counter, read from the row on
        // which the append left the cursor.
        EXPECT_EQ(packages->GetFieldValue(handle, 1).toInt32(), row.storedID);
        EXPECT_EQ(packages->GetFieldValue(handle, 2).toInt32(), row.counter);
    }
    packages->Commit(true, false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZPACKAGE WHERE QZFileID = 2"), 7);
    EXPECT_EQ(count("SELECT MAX(QZContentCounter) FROM QZPACKAGE"), 9);
}

TEST_P(TQZOLEucDBTest, AttributesTakeTheNextNumber) {
    db().QZATTRIBUTE_Append(1, "Billing");
    db().QZATTRIBUTE_Append(2, "Server@Basel");
    EXPECT_EQ(db().LastAttributeID, 2);
    db().Commit(true, false);
    // The new connection takes the highest stored number, 2, and goes on with 3. The text "0" is
    // stored like any other name.
    auto later = connect(connectionString());
    later->QZATTRIBUTE_Append(0, "0");
    EXPECT_EQ(later->LastAttributeID, 3);
    later->Commit(true, false);
    EXPECT_EQ(rows("SELECT * FROM QZATTRIBUTE ORDER BY QZAttributeID"),
              (Rows{{"1", "1", "Billing", "", ""},
                    {"2", "2", "Server@Basel", "", ""},
                    {"3", "0", "0", "", ""}}));
}

TEST_P(TQZOLEucDBTest, SetCallMarksARowOfTheSelectionOnly) {
    db().QZROW_Append(1, 1000, 0, 1000, 20550, "a", false, 1);
    db().QZROW_Append(1, 1000, 0, 2000, 20550, "b", false, 2);
    db().QZROW_Append(2, 1000, 0, 1000, 20550, "c", false, 1);
    db().Commit(true, false);
    ASSERT_TRUE(db().SelectBegin(table("QZROW"), "QZFileID = 1"));
    db().QZROW_SetCall(1, 1000, 0, 2000);
    // File 2 is outside the selection, so this call changes nothing and raises nothing. The row
    // exists in the table, which shows that the selection is searched and not the table.
    db().QZROW_SetCall(2, 1000, 0, 1000);
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZFileID, QZStatementID, QZCall FROM QZROW ORDER BY QZFileID, "
                   "QZStatementID"),
              (Rows{{"1", "1000", "0"}, {"1", "2000", "1"}, {"2", "1000", "0"}}));
}

TEST_P(TQZOLEucDBTest, AFailingDataFlowAppendIsIgnoredAndTheTransactionGoesOn) {
    // Connects first, so that the tables exist before one of them is dropped. Without this call
    // there would be nothing to drop yet.
    db();
    executeRaw("DROP TABLE QZDATAFLOW");
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    addWord(db(), 1, 1000, 1000, 1000, "BEFORE", 1);
    // The error has to stay confined to this append. On PostgreSQL it would otherwise block the
    // transaction, and BEFORE would be lost together with AFTER.
    db().QZDATAFLOW_Append(1, 2, 3, 4, 5, 6);
    addWord(db(), 1, 1000, 1000, 2000, "AFTER", 1);
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZWord FROM QZWORD ORDER BY QZWordID"), (Rows{{"BEFORE"}, {"AFTER"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZFILE"), 1);
}

// ---------------------------------------------------------------- deleting a file

TEST_P(TQZOLEucDBTest, DeletingAFileRemovesItsRowsInCommittedBatches) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 100, 10);
    for (std::int32_t file : {1, 2}) {
        addObject(db(), file, 1000, "P");
        db().QZENTRY_Append(file, 1000, 1000, 20550, "E", "P", "", 0, "");
        db().QZPACKAGE_Append(file, 1, "P", "T", "f", "O", 0, 0);
        db().QZDATAFLOW_Append(file, 1, 2, file, 3, 4);
        db().QZDEPENDENCIES_Append(file, 0, 0, 0, 0, 0, 0, 0, 0, 0, file, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0);
        std::vector<std::int32_t> lines;
        for (std::int32_t line = 1; line <= 10; ++line)
            lines.push_back(line);
        for (std::int32_t line = 5000; line <= 5010; ++line)
            lines.push_back(line);
        for (std::int32_t line : lines) {
            db().QZROW_Append(file, 1000, 0, line * 1000, 20550, "row", false, line);
            addWord(db(), file, 1000, line * 1000, 1000, "W", line);
        }
    }
    db().Commit(true, false);
    // A null matches no range comparison in SQL, so this word survives every batch by line number
    // and needs a deletion of its own.
    executeRaw("UPDATE QZWORD SET QZSequentialRowID = NULL WHERE QZFileID = 1 AND "
               "QZSequentialRowID = 3");

    // After every commit a second connection sees what the batch deleted.
    std::vector<std::string> statements;
    std::vector<std::pair<std::string, std::int64_t>> seen;
    std::string last;
    // The previous statement is kept in last, so at a COMMIT it names the deletion just ended. The
    // expected numbers hold only if the observer runs after the statement it is told about; before
    // it, every count would lag one batch behind.
    db().setStatementObserver([&](const std::string& sql) {
        statements.push_back(sql);
        if (sql == "COMMIT" && last.starts_with("DELETE FROM QZWORD"))
            seen.emplace_back(last, count("SELECT COUNT(*) FROM QZWORD WHERE QZFileID = 1"));
        if (sql == "COMMIT" && last.starts_with("DELETE FROM QZROW"))
            seen.emplace_back(last, count("SELECT COUNT(*) FROM QZROW WHERE QZFileID = 1"));
        last = sql;
    });
    db().QZDeleteForFileID(1);
    // The observer refers to local variables of this test and is removed before they go out of
    // scope.
    db().setStatementObserver({});

    const std::pair<std::string, std::int64_t> expected[] = {
        {"DELETE FROM QZROW WHERE QZFileID = 1 AND QZSequentialRowID <= 1000", 11},
        {"DELETE FROM QZROW WHERE QZFileID = 1 AND QZSequentialRowID > 1000 AND "
         "QZSequentialRowID <= 2000",
         11},
        {"DELETE FROM QZROW WHERE QZFileID = 1 AND QZSequentialRowID > 4000 AND "
         "QZSequentialRowID <= 5000",
         10},
        {"DELETE FROM QZROW WHERE QZFileID = 1 AND QZSequentialRowID > 5000 AND "
         "QZSequentialRowID <= 6000",
         0},
        {"DELETE FROM QZWORD WHERE QZFileID = 1 AND QZSequentialRowID <= 100", 12},
        {"DELETE FROM QZWORD WHERE QZFileID = 1 AND QZSequentialRowID > 4900 AND "
         "QZSequentialRowID <= 5000",
         11},
        {"DELETE FROM QZWORD WHERE QZFileID = 1 AND QZSequentialRowID > 5000 AND "
         "QZSequentialRowID <= 5100",
         1},
        {"DELETE FROM QZWORD WHERE QZFileID = 1 AND QZSequentialRowID IS NULL", 0},
    };
    for (const auto& [statement, left] : expected) {
        SCOPED_TRACE(statement);
        const auto found = std::find_if(seen.begin(), seen.end(),
                                        [&](const auto& s) { return s.first == statement; });
        ASSERT_NE(found, seen.end());
        EXPECT_EQ(found->second, left);
    }
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const auto& s) { return s.first.starts_with("DELETE FROM QZROW"); }),
              6);
    EXPECT_EQ(
        std::count_if(seen.begin(), seen.end(),
                      [](const auto& s) { return s.first.starts_with("DELETE FROM QZWORD"); }),
        52);
    for (const char* table :
         {"QZOBJECT", "QZENTRY", "QZROW", "QZWORD", "QZPACKAGE", "QZDATAFLOW"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE QZFileID = 1"), 0);
        EXPECT_GT(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE QZFileID = 2"), 0);
    }
    // The file's own row stays, and so do the dependencies of both files: the deletion covers the
    // six tables listed above.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZFILE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZDEPENDENCIES"), 2);
}

TEST_P(TQZOLEucDBTest, DeletingAFileWithoutRowsRunsOneBatchPerTable) {
    addWord(db(), 1, 1000, 1000, 1000, "PENDING", 1);
    std::vector<std::string> deletes;
    db().setStatementObserver([&](const std::string& sql) {
        if (sql.starts_with("DELETE"))
            deletes.push_back(sql);
    });
    db().QZDeleteForFileID(9);
    db().setStatementObserver({});
    // Without rows there is no highest line, so the tables split by line number stop after their
    // first range, and no deletion for null lines follows. The order of the tables is checked here
    // too.
    EXPECT_EQ(deletes, (std::vector<std::string>{
                           "DELETE FROM QZOBJECT WHERE QZFileID = 9",
                           "DELETE FROM QZENTRY WHERE QZFileID = 9",
                           "DELETE FROM QZROW WHERE QZFileID = 9 AND QZSequentialRowID <= 1000",
                           "DELETE FROM QZWORD WHERE QZFileID = 9 AND QZSequentialRowID <= 100",
                           "DELETE FROM QZPACKAGE WHERE QZFileID = 9",
                           "DELETE FROM QZDATAFLOW WHERE QZFileID = 9",
                       }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 1) << "what was pending is committed";
}

// ---------------------------------------------------------------- free queries

TEST_P(TQZOLEucDBTest, GetQueryRewritesTheCallersLinesAndAnswersEveryRow) {
    addWord(db(), 1, 1000, 1000, 1000, "X", 1);
    addWord(db(), 1, 1000, 1000, 2000, "Y", 1);
    db().Commit(true, false);
    platform::StringList sql;
    sql.add("SELECT QZWordID, QZWord AS Text FROM QZWORD");
    sql.add("WHERE UPPER(QZWord) IN ('X', 'Y') AND UPPER(QZObjectIdentifier) = ''");
    sql.add("ORDER BY QZWordID");
    std::unique_ptr<core::DataSet> data = db().GetQuery(nullptr, sql, true);
    // Only the UPPER around QZWord is blanked, since words are stored in upper case. The other
    // stays UPPER because this is no Jet connection.
    EXPECT_EQ(sql[1], "WHERE      (QZWord) IN ('X', 'Y') AND UPPER(QZObjectIdentifier) = ''");
    ASSERT_EQ(data->fieldCount(), 2);
    // Column names come back in upper case, the alias included, while a look-up by name accepts
    // any letter case.
    EXPECT_EQ(data->fieldName(1), "TEXT");
    ASSERT_FALSE(data->eof());
    EXPECT_EQ(data->value("qzwordid").toInt32(), 1000);
    EXPECT_EQ(data->value("Text").toString(), "X");
    data->next();
    EXPECT_EQ(data->value(1).toString(), "Y");
    data->next();
    EXPECT_TRUE(data->eof());
    // The rows were read when the query ran: the data set outlives its object.
    auto other = connect(connectionString());
    platform::StringList words;
    words.add("SELECT QZWord FROM QZWORD ORDER BY QZWordID");
    data = other->GetQuery(nullptr, words, false);
    other.reset();
    ASSERT_FALSE(data->eof());
    EXPECT_EQ(data->value(0).toString(), "X");
}

TEST_P(TQZOLEucDBTest, GetQueryRunsOneStatementThatOnlyReads) {
    // Leaves a transaction open. Each refused statement, the COMMIT among them, must neither end
    // it nor store anything, and both GetQuery and the QUERY cursor have to refuse the same texts.
    addWord(db(), 1, 1000, 1000, 1000, "PENDING", 1);
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"a-delete", "DELETE FROM QZWORD"},
        {"an-update-that-returns-rows", "UPDATE QZWORD SET QZWord = 'X' RETURNING QZWord"},
        {"a-commit", "COMMIT"},
        {"a-second-statement", "SELECT 1; DELETE FROM QZWORD"},
        {"a-table", "CREATE TABLE QZEVIL (A INTEGER)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        platform::StringList sql;
        sql.add(row.sql);
        EXPECT_THAT(failureOf([&] { db().GetQuery(nullptr, sql, false); }),
                    StartsWith("TQZOLEucDB.GetQuery: "));
        EXPECT_THAT(failureOf([&] { db().SelectBegin(db().GetTable("QUERY"), row.sql); }),
                    StartsWith("TQZOLEucDB.SelectBegin: "));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 0) << "still pending";
    db().Commit(true, false);
    EXPECT_EQ(rows("SELECT QZWord FROM QZWORD"), (Rows{{"PENDING"}}));
}

// ---------------------------------------------------------------- two connections

TEST_P(TQZOLEucDBTest, ASecondConnectionOnAnotherThreadReadsCommittedRowsDuringAWrite) {
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "committed.nat", 100, 10);
    db().Commit(true, false);
    // From here on a transaction is open and stays open while the other thread works.
    db().QZFILE_Append(20550, 1, 2, 3, "/src", "pending.nat", 100, 10);
    for (std::int32_t word = 1; word <= 100; ++word)
        addWord(db(), 2, 1000, 1000, word * 1000, "W", 1);
    Rows seen;
    std::string failure;
    // The failure is caught inside the thread, because an exception leaving a thread function ends
    // the whole program. Both results are read only after the join, so they need no lock.
    std::thread search([&] {
        try {
            auto reader = connect(connectionString());
            platform::StringList sql;
            sql.add("SELECT QZFileName FROM QZFILE");
            for (auto data = reader->GetQuery(nullptr, sql, false); !data->eof(); data->next())
                seen.push_back({data->value(0).toString()});
        } catch (const platform::Exception& e) {
            failure = e.what();
        }
    });
    // The writer waits here and commits only afterwards. A reader that had to wait for that commit
    // could not finish, so an empty failure text shows that reading is not blocked.
    search.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(seen, (Rows{{"committed.nat"}}));
    db().Commit(true, false);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZWORD"), 100);
}

TEST_P(TQZOLEucDBTest, TwoProgramsOnOneDatabaseNeverHandOutOneNumberTwice) {
    // Both connect while the tables are empty, so both start from the same highest numbers. The
    // second would hand out 1 again if it relied on what it read then.
    auto first = connect(connectionString());
    auto second = connect(connectionString());
    first->QZFILE_Append(20550, 1, 2, 3, "/src", "first.nat", 100, 10);
    first->QZATTRIBUTE_Append(1, "FIRST");
    first->QZPACKAGE_Append(1, -1, "FIRST", "T", "f", "O", 0, 0);
    // The second waits for the first's numbers, which it then counts.
    std::string failure;
    std::thread other([&] {
        try {
            second->QZFILE_Append(20550, 1, 2, 3, "/src", "second.nat", 100, 10);
            second->QZATTRIBUTE_Append(1, "SECOND");
            second->QZPACKAGE_Append(2, -1, "SECOND", "T", "f", "O", 0, 0);
            second->Commit(true, false);
        } catch (const platform::Exception& e) {
            failure = e.what();
        }
    });
    // Gives the other thread time to reach its first append while the first transaction is open.
    // If it starts later, the expected numbers are the same, but the waiting is not exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first->Commit(true, false);
    other.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(rows("SELECT QZFileName, QZFileID FROM QZFILE ORDER BY QZFileID"),
              (Rows{{"first.nat", "1"}, {"second.nat", "2"}}));
    EXPECT_EQ(rows("SELECT QZAttributeName, QZAttributeID FROM QZATTRIBUTE ORDER BY 2"),
              (Rows{{"FIRST", "1"}, {"SECOND", "2"}}));
    // The content counter of the second row is 2, so the package count and the counter both took
    // in the row that the first connection committed in between.
    EXPECT_EQ(rows("SELECT QZPackageName, QZPackageID, QZContentCounter FROM QZPACKAGE ORDER BY 2"),
              (Rows{{"FIRST", "1", "1"}, {"SECOND", "2", "2"}}));
}

// Cases belong to the fixture class they name, so the derived fixture needs an instantiation of
// its own; without it none of its cases would run.
INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBSelectTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

} // namespace
} // namespace dataaccess::testing
