// The DDL files built into the package against the column lists the code writes
// by: every table, every column in order, each index on columns the table has.

#include "Schema.h"

#include <platform/Text.h>

#include <gtest/gtest.h>

namespace dataaccess {
namespace {

// The names inside the first parentheses of a statement, first word of each part.
std::vector<std::string> parenthesisedNames(const std::string& statement) {
    // The list runs from the first opening to the last closing parenthesis, so a type with its own
    // pair, such as VARCHAR(32), does not end it early. The split below knows no nesting, so a
    // comma inside a type would cut that column in two.
    const std::size_t open = statement.find('(');
    const std::size_t close = statement.rfind(')');
    std::vector<std::string> names;
    std::string part;
    // Ends one part: the text up to the first blank is the name, so "QZFileID INTEGER" gives
    // "QZFileID". An index column without a blank is taken whole, because substr with npos runs to
    // the end. The name is copied out before part is cleared, since trimmed is only a view.
    auto take = [&] {
        const std::string_view trimmed = platform::trim(part);
        names.emplace_back(trimmed.substr(0, trimmed.find(' ')));
        part.clear();
    };
    for (std::size_t i = open + 1; i < close; ++i) {
        if (statement[i] == ',')
            take();
        else
            part += statement[i];
    }
    // No comma follows the last name, so it is taken here.
    take();
    return names;
}

// A table constraint inside the parentheses would count as one more name and fail the comparison,
// so this also holds the CREATE TABLE texts to plain column lists.
TEST(SchemaTest, EveryDialectCreatesEveryColumnInOrderAndIndexesExistingColumns) {
    for (Dialect dialect : {Dialect::SQLite, Dialect::PostgreSQL}) {
        for (const TableDef& table : tables()) {
            SCOPED_TRACE(std::string(dialect == Dialect::SQLite ? "SQLite " : "PostgreSQL ") +
                         std::string(table.name));
            const std::vector<std::string> statements = createStatements(dialect, table.id);
            // An ASSERT, because statements[0] is read next; it ends the whole test, not just this
            // table.
            ASSERT_FALSE(statements.empty());
            // The blank after the name matters: without it a statement for QZWORD2 would pass as
            // the one for QZWORD.
            ASSERT_TRUE(statements[0].starts_with("CREATE TABLE " + std::string(table.name) + " "));
            std::vector<std::string> expected;
            for (const ColumnDef& column : table.columns)
                expected.emplace_back(column.name);
            // Comparing whole vectors catches a missing, an extra and a misplaced column alike.
            EXPECT_EQ(parenthesisedNames(statements[0]), expected);
            // The first statement creates the table; the ones after it must be indexes.
            for (std::size_t i = 1; i < statements.size(); ++i) {
                SCOPED_TRACE(statements[i]);
                EXPECT_TRUE(
                    statements[i].starts_with("CREATE INDEX " + std::string(table.name) + "_"));
                // Names are compared exactly, letter case included, although both databases would
                // accept another case in an unquoted name.
                for (const std::string& column : parenthesisedNames(statements[i]))
                    EXPECT_NE(std::find(expected.begin(), expected.end(), column), expected.end());
            }
        }
    }
}

// Compares whole statements, so a changed column order inside an index fails here, while the place
// of the statement in the list does not matter.
TEST(SchemaTest, TheLoadTablesAreIndexedByTheirKeys) {
    struct Case {
        TableId table;
        const char* index;
        const char* sqliteIndex = nullptr; // where SQLite's differs
    };
    const Case cases[] = {
        {TableId::QZFILE, "CREATE INDEX QZFILE_PATH ON QZFILE (QZDirectory, QZFileName)"},
        {TableId::QZWORD, "CREATE INDEX QZWORD_KEY ON QZWORD (QZFileID, QZObjectID, QZEntryID, "
                          "QZStatementID, QZWordID)"},
        {TableId::QZWORD,
         "CREATE INDEX QZWORD_WORD ON QZWORD (QZWord, QZWordType, QZFileID, QZObjectID)",
         "CREATE INDEX QZWORD_WORD ON QZWORD (QZWord, QZWordType, QZFileID, QZObjectID, "
         "QZEntryID)"},
        {TableId::QZDEPENDENCIES, "CREATE INDEX QZDEPENDENCIES_CALLER ON QZDEPENDENCIES "
                                  "(QZFromFileID, QZFromObjectID, QZFromEntryID)"},
        {TableId::QZDATAFLOW, "CREATE INDEX QZDATAFLOW_FROM ON QZDATAFLOW "
                              "(QZFromFileID, QZFromStatementID, QZFromWordID)"},
        {TableId::QZPACKAGE,
         "CREATE INDEX QZPACKAGE_OBJECT ON QZPACKAGE (QZObjectFileID, QZObjectID)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.index);
        for (Dialect dialect : {Dialect::SQLite, Dialect::PostgreSQL}) {
            // A null sqliteIndex means both dialects share the text; of these rows only
            // QZWORD_WORD differs, with QZEntryID added on SQLite.
            const std::string index =
                dialect == Dialect::SQLite && row.sqliteIndex ? row.sqliteIndex : row.index;
            const std::vector<std::string> statements = createStatements(dialect, row.table);
            EXPECT_NE(std::find(statements.begin(), statements.end(), index), statements.end());
        }
    }
}

// On SQLite the word index serves the declarations of a name at one level as
// well: no second index of the words by type, entry and name.
TEST(SchemaTest, TheWordsOfSqliteHaveOneIndexByName) {
    std::vector<std::string> names;
    for (const IndexDef& index : indexDefs(Dialect::SQLite, TableId::QZWORD))
        names.push_back(index.name);
    // The order of the definitions counts as well as their names, and one index more or less
    // fails.
    EXPECT_EQ(names, (std::vector<std::string>{"QZWORD_KEY", "QZWORD_WORD", "QZWORD_IDENTIFIER",
                                               "QZWORD_LINE", "QZWORD_STATEMENT"}));
}

TEST(SchemaTest, TablesAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(findTable("qzword"), TableId::QZWORD);
    EXPECT_EQ(findTable("QZDATAFLOW"), TableId::QZDATAFLOW);
    EXPECT_FALSE(findTable("QZWORD2").has_value());
    // Arrays indexed by TableId are sized with kTableCount, so it has to agree with the table
    // list.
    EXPECT_EQ(tables().size(), kTableCount);
}

} // namespace
} // namespace dataaccess
