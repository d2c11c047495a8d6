// The search command's rules without a window: the untouched IN stack, the
// where-clause parts of rows and tracks, the window name, the lines of a
// typed report and the use-log detail.

#include <query/SearchCommand.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using query::CriteriaStack;
using query::CriteriaKind;

// Handles that tell the tables apart.
query::QueryHandles handles() {
    query::QueryHandles h;
    // All values differ, and each field number begins with the digit of its table, so a part built
    // with the wrong handle shows in the expected text.
    h.QZWORD = 1;
    h.QZWORD_QZWord = 11;
    h.QZWORD_QZObjectIdentifier = 12;
    h.QZATTRIBUTE = 2;
    h.QZATTRIBUTE_QZAttributeName = 21;
    h.QZOBJECT = 3;
    h.QZENTRY = 4;
    h.QZPACKAGE = 5;
    return h;
}

// "and|table|field|key|operator|value" per part.
std::vector<std::string> parts(const TQZWhereClause& where) {
    // The first part of a clause has no predecessor to join and prints as "or" in these tests.
    std::vector<std::string> texts;
    for (const TWhereClausePart& p : where.Parts)
        texts.push_back(std::string(p.AndPrevious ? "and" : "or") + "|" + std::to_string(p.Table) +
                        "|" + std::to_string(p.Field) + "|" + std::to_string(p.TypeKey) + "|" +
                        std::to_string(p.Operator) + "|" + p.ValueString);
    return texts;
}

TEST(SearchCommandTest, RowsBecomePartsAndAnUntouchedInStackNone) {
    CriteriaStack find(CriteriaKind::Find);
    CriteriaStack in(CriteriaKind::In);
    find.addRow(3, 1, "MOVE", 0);      // "Variable Name (use)" contains MOVE, And
    find.addRow(12, -1, "", 1);        // "Compares" without value
    in.addRow(-1, -1, "", 0);
    EXPECT_TRUE(query::inStackUntouched(in, nullptr));
    TQZWhereClause where;
    query::assembleWhereClause(find, in, nullptr, handles(), where);
    // The operator index 1 comes out as 11, and -1, nothing chosen, as 0. The second FIND row was
    // added with 1 as its last argument and joins with "and". The IN row holds no choice and no
    // value and adds no part.
    EXPECT_EQ(parts(where), (std::vector<std::string>{"or|1|11|438|11|MOVE", "and|1|11|8|0|"}));
    EXPECT_EQ(query::searchWindowName(find, in), "MOVE Query");

    // Two systems joined by Or: neither part joins its predecessor with AND.
    in.clear();
    in.addRow(0, 0, "A", 0);
    in.addRow(0, 0, "B", 2);
    EXPECT_FALSE(query::inStackUntouched(in, nullptr));
    // The clause from the first call is passed in again and ends with four parts, not six, so
    // assembling starts from an empty list.
    query::assembleWhereClause(find, in, nullptr, handles(), where);
    EXPECT_EQ(parts(where), (std::vector<std::string>{"or|1|11|438|11|MOVE", "and|1|11|8|0|",
                                                      "or|2|21|1|10|A", "or|2|21|1|10|B"}));
    // A value in the IN rows now names the window, ahead of MOVE from the FIND rows; of A and B
    // the first one counts.
    EXPECT_EQ(query::searchWindowName(find, in), "A Query");
}

TEST(SearchCommandTest, ATrackReplacesTheInRows) {
    CriteriaStack find(CriteriaKind::Find);
    CriteriaStack in(CriteriaKind::In);
    find.addRow(15, 0, "X", 0);
    in.addRow(0, 0, "IGNORED", 0);
    TQZItems track;
    const struct {
        std::int32_t file, package, object, entry;
        const char* parent;
        std::int32_t level;
    } items[] = {{12, 0, 3000, 2000, "ORDERS", 2}, {12, 0, 3000, 0, "MAIN", 1},
                 {40, 7, 0, 0, "", 0},             {41, 0, 0, 0, "", 0}};
    for (const auto& i : items) {
        // Parent text and level are added once for every item, even when blank, so that they stay
        // in step with the items.
        track.AddItem(i.file, 0, 0, 0, i.package, i.object, i.entry, 0, 0);
        track.AddParentText(i.parent);
        track.AddLevel(i.level);
    }
    EXPECT_FALSE(query::inStackUntouched(in, &track));
    TQZWhereClause where;
    query::assembleWhereClause(find, in, &track, handles(), where);
    // The deepest number that is set picks the table: entry 2000 gives table 4, object 3000
    // without an entry table 3, package 7 table 5. The last item has only a file and adds no part,
    // and the IN row "IGNORED" does not appear.
    EXPECT_EQ(parts(where),
              (std::vector<std::string>{"or|1|11|-1|10|X", "or|4|0|0|10|12;3000;2000:ORDERS.2",
                                        "or|3|0|0|10|12;3000:MAIN.1", "or|5|0|0|10|40;7"}));
}

TEST(SearchCommandTest, ReportLinesAndLogDetail) {
    // The comment line ahead of the statement is dropped, the one inside it stays with its indent.
    // CR LF and LF both end a line, and no CR is left over.
    EXPECT_EQ(query::sqlReportLines("-- all files\r\nSELECT QZFileName\n  -- kept\nFROM QZFILE"),
              (std::vector<std::string>{"SELECT QZFileName", "  -- kept", "FROM QZFILE"}));
    EXPECT_EQ(query::statementsLogDetail("3 hits in 2 Statements (0 sec)", " In: ", "DB"),
              "3 hits in 2 Statements (0 sec) no Track on DB");
    // The title goes in with its own blanks, hence the double spaces; the plain " In: " is
    // replaced by "no Track".
    EXPECT_EQ(query::statementsLogDetail("1 hits", " In (Track by Object): ", "DB"),
              "1 hits  In (Track by Object):  on DB");
}

} // namespace
