// The rows of the root-item filter without the dialog: the attribute lists by
// level, the value history, And/Or/End, the row check, the brackets, and what
// Apply and Clear leave in the where clause.

#include <viewer/FilterRows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::FilterRows;
using viewer::Join;
using viewer::Missing;

// The numbers are indexes into kFilterAttributes, not positions in a level's list. at() throws on
// an index outside the table, so the -1 of a row without attribute must not be passed.
std::vector<std::string> captions(const std::vector<std::int32_t>& attributes) {
    std::vector<std::string> texts;
    for (std::int32_t attribute : attributes)
        texts.emplace_back(viewer::kFilterAttributes.at(attribute).caption);
    return texts;
}

// Handles that differ from each other, so a part shows where it came from.
viewer::FilterHandles handles() {
    // The expectations further down quote these numbers, for instance table 5 with field 34 for
    // Line of Code and table 8 with field 82 for Packages Name. Changing one here means changing
    // it there, and two equal ones would let a mixed-up handle pass.
    viewer::FilterHandles h;
    h.QZOBJECT = 3, h.QZENTRY = 4, h.QZROW = 5, h.QZWORD = 6, h.QZPACKAGE = 8;
    h.QZATTRIBUTE = 9, h.QZFILE = 2;
    h.QZObjectName = 14, h.QZObjectType = 17, h.QZEntryName = 23, h.QZRow = 34, h.QZWord = 48;
    h.QZObjectIdentifier = 49, h.QZPackageName = 82, h.QZAttributeName = 92, h.QZFileName = 25;
    return h;
}

// "(" and ")" of every row, as the labels show them.
std::vector<std::string> brackets(const FilterRows& rows) {
    std::vector<std::string> shown;
    for (std::int32_t k = 0; k < rows.count(); ++k) {
        const viewer::FilterRow& row = rows.GetQueryRow(k);
        // A row that both opens and closes gives "( )", one that does neither gives an empty text.
        std::string text = row.bracketStart ? "(" : "";
        if (row.bracketEnd)
            text += text.empty() ? ")" : " )";
        shown.push_back(text);
    }
    return shown;
}

// Rows "Objects Name equals <value>" joined as given (the last is End).
FilterRows complete(const std::vector<Join>& joins) {
    // All rows are added before the first join is clicked. An And or Or on a complete last row
    // adds an empty row, so clicking while adding would leave more rows than joins. In this order
    // the clicks land on rows above the last, and the End of the last row is skipped because a new
    // row has it already.
    FilterRows rows(handles());
    for (std::size_t k = 0; k < joins.size(); ++k)
        rows.AddFilterRow(4, 0, "V" + std::to_string(k), 0);
    for (std::size_t k = 0; k < joins.size(); ++k)
        if (joins[k] != Join::End)
            rows.RadioButtonClicked(static_cast<std::int32_t>(k), joins[k]);
    return rows;
}

// The expected lists fix the order as well as the content, since selectAttribute takes a position
// in them. Files Name stays at the end at the levels that offer it, after Line of Code at Code.
TEST(FilterRows, TheAttributesOfferedByLevel) {
    const std::vector<std::string> package = {"Systems Name", "Computers Name", "Applications Name",
                                              "Packages Name", "Files Name"};
    const struct {
        const char* level;
        std::vector<std::string> offered;
    } cases[] = {
        {"System", {"Systems Name"}},
        {"Computer", {"Systems Name", "Computers Name"}},
        {"Package", package},
        {"Object",
         {"Systems Name", "Computers Name", "Applications Name", "Packages Name", "Objects Name",
          "Objects Type", "Files Name"}},
        {"Code",
         {"Systems Name", "Computers Name", "Applications Name", "Packages Name", "Objects Name",
          "Objects Type", "Entrys Name", "Line of Code", "Files Name"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captions(FilterRows::levelAttributes(c.level)), c.offered) << c.level;
    std::vector<std::string> all;
    for (const viewer::FilterAttribute& attribute : viewer::kFilterAttributes)
        all.emplace_back(attribute.caption);
    EXPECT_EQ(all.size(), 11u);
    // Data and the empty level both offer the whole table, in table order.
    EXPECT_EQ(captions(FilterRows::levelAttributes("Data")), all);
    EXPECT_EQ(captions(FilterRows::levelAttributes("")), all);
    EXPECT_EQ(all.back(), "Files Name");
}

TEST(FilterRows, TheFirstOpeningShowsOneEmptyRowThatAppliesAsCleared) {
    FilterRows rows(handles());
    // A part left in the clause beforehand, so that the count of 0 at the end shows it was removed
    // and not merely never added.
    rows.WhereClause.Add(false, 3, 14, 0);
    rows.InitFilter("Object");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.FilterResult, "");
    EXPECT_EQ(rows.FilterLevel, "Object");
    EXPECT_EQ(rows.GetQueryRow(0).join, Join::End);
    EXPECT_EQ(brackets(rows), std::vector<std::string>{""});
    // The new row starts with all 11 attributes although Object offers 7. The list of the level
    // comes when it is opened, as AttributeClicked does in the next test.
    EXPECT_EQ(rows.GetQueryRow(0).attributes.size(), 11u);
    // A single row with nothing filled in counts as a wish for no filter. It is not refused for
    // its missing attribute, as a partly filled row would be.
    EXPECT_EQ(rows.cbApplyClick().outcome, "Cleared");
    EXPECT_EQ(rows.FilterResult, "Cleared");
    EXPECT_EQ(rows.WhereClause.Count(), 0);
}

TEST(FilterRows, FilesNameSetByProgramStaysWhenItsListOpensAtCode) {
    FilterRows rows;
    rows.AddFilterRow(viewer::kFilesName, 0, "PROG.CBL", 0);
    rows.InitFilter("Code");
    // The list shrinks from 11 attributes to 9, which moves Files Name from position 10 to
    // position 8. The selection has to follow the attribute; keeping the old position would point
    // past the end of the list.
    rows.AttributeClicked(0);
    const viewer::FilterRow& row = rows.GetQueryRow(0);
    EXPECT_EQ(row.attributes.size(), 9u);
    EXPECT_EQ(row.attributes.at(8), viewer::kFilesName);
    EXPECT_EQ(row.attributeCaption(), "Files Name");
    // The user picks by position in the level's list.
    rows.selectAttribute(0, 7);
    EXPECT_EQ(rows.GetQueryRow(0).attributeCaption(), "Line of Code");
}

TEST(FilterRows, AnAttributeNotOfferedIsDisabledKeptAndApplied) {
    FilterRows rows(handles());
    // Attribute 7 is Line of Code, which Object does not offer. InitFilter disables such a row but
    // leaves its attribute, operator and value, so a filter set at a deeper level still applies at
    // this one.
    rows.AddFilterRow(7, 1, "MOVE", 0);
    rows.InitFilter("Object");
    EXPECT_FALSE(rows.GetQueryRow(0).enabled);
    EXPECT_EQ(rows.GetQueryRow(0).attributeCaption(), "Line of Code");
    // Opening its list (which a disabled list cannot) would drop it.
    ASSERT_EQ(rows.cbApplyClick().outcome, "Changed");
    ASSERT_EQ(rows.WhereClause.Count(), 1);
    EXPECT_EQ(rows.WhereClause.GetTable(0), 5);
    EXPECT_EQ(rows.WhereClause.GetField(0), 34);
    EXPECT_EQ(rows.WhereClause.GetOperator(0), opContains);
    // InitFilter decides anew at each opening whether a row is enabled, so the row comes back at a
    // level that offers its attribute.
    rows.InitFilter("Code");
    EXPECT_TRUE(rows.GetQueryRow(0).enabled);
    rows.InitFilter("Entry");
    // Called directly, this gets past the disabled state. Entry does not offer Line of Code, so
    // the attribute is not found in the new list and falls back to -1, no selection.
    rows.AttributeClicked(0);
    EXPECT_EQ(rows.GetQueryRow(0).attribute, -1);
}

TEST(FilterRows, BracketsAroundRunsJoinedByAnd) {
    // An Or ends one bracket and starts the next: And, Or, And over four rows gives (0 1) (2 3). A
    // row alone between Ors gets its own pair once an And occurs elsewhere, but with Ors alone one
    // pair encloses all the rows, and a single row has none.
    const struct {
        std::vector<Join> joins;
        std::vector<std::string> shown;
    } cases[] = {
        {{Join::End}, {""}},
        {{Join::And, Join::Or, Join::And, Join::End}, {"(", ")", "(", ")"}},
        {{Join::Or, Join::And, Join::End}, {"( )", "(", ")"}},
        {{Join::And, Join::End}, {"(", ")"}},
        {{Join::Or, Join::Or, Join::End}, {"(", "", ")"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brackets(complete(c.joins)), c.shown) << c.joins.size() << " rows";
}

TEST(FilterRows, AndOnACompleteLastRowAddsARowAndEndDropsTheRowsBelow) {
    FilterRows rows(handles());
    rows.InitFilter("Data");
    // At Data the list is the whole table, so position 4 is also attribute 4, Objects Name.
    rows.selectAttribute(0, 4);
    rows.selectOperator(0, 0);
    rows.setValue(0, "A");
    EXPECT_TRUE(rows.RadioButtonClicked(0, Join::And).ok());
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.GetQueryRow(1).attribute, -1);
    EXPECT_EQ(rows.GetQueryRow(1).join, Join::End);
    for (const char* value : {"B", "C"}) {
        // Taken before the click, because a successful Or adds a row and the last index moves on.
        // The two passes fill rows 1 and 2 and leave an empty row 3.
        const std::int32_t last = rows.count() - 1;
        rows.selectAttribute(last, 6);
        rows.selectOperator(last, 2);
        rows.setValue(last, value);
        ASSERT_TRUE(rows.RadioButtonClicked(last, Join::Or).ok());
    }
    ASSERT_EQ(rows.count(), 4);
    // End on row 1 drops row 2 with its value "C" and the empty row 3, leaving "A" and "B".
    rows.RadioButtonClicked(1, Join::End);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.GetQueryRow(1).value, "B");
    // An And on a row that is not the last adds nothing.
    rows.RadioButtonClicked(0, Join::Or);
    rows.RadioButtonClicked(0, Join::And);
    EXPECT_EQ(rows.count(), 2);
}

TEST(FilterRows, OrOnARowWithoutOperatorGivesItsMessageAndEndAgain) {
    // Each case lacks exactly one of the three parts. The refused click must leave no trace: no
    // row is added and the join goes back to End, otherwise the last row would be joined to
    // nothing.
    const struct {
        std::int32_t attribute, op;
        const char* value;
        Missing missing;
    } cases[] = {
        {-1, 0, "A", Missing::Attribute},
        {4, -1, "A", Missing::Operator},
        {4, 0, "", Missing::Value},
    };
    for (const auto& c : cases) {
        FilterRows rows(handles());
        rows.AddFilterRow(c.attribute, c.op, c.value, 0);
        const viewer::RowCheck check = rows.RadioButtonClicked(0, Join::Or);
        EXPECT_EQ(check.missing, c.missing);
        EXPECT_EQ(check.row, 0);
        EXPECT_EQ(rows.count(), 1);
        EXPECT_EQ(rows.GetQueryRow(0).join, Join::End);
    }
    EXPECT_STREQ(viewer::missingMessage(Missing::Operator), "Operator is required");
    EXPECT_STREQ(viewer::missingMessage(Missing::Attribute), "Attribute is required");
    EXPECT_STREQ(viewer::missingMessage(Missing::Value),
                 "At least one character is required for Value");
}

// Adding a row stores the value of the row above it, not its own. The first "CUST" enters with the
// second row, the second "CUST" is a duplicate when the third row comes, and "ACCT" enters with
// the fourth.
TEST(FilterRows, AValueEntersTheSharedHistoryOnceWhenTheNextRowIsAdded) {
    FilterRows rows;
    rows.AddFilterRow(4, 0, "CUST", 0);
    EXPECT_TRUE(rows.history().empty());
    rows.AddFilterRow(4, 0, "CUST", 2);
    rows.AddFilterRow(4, 0, "ACCT", 2);
    rows.AddFilterRow(4, 0, "", 2);
    EXPECT_EQ(rows.history(), (std::vector<std::string>{"CUST", "ACCT"}));
    // The last argument of AddFilterRow says how the new row joins the one above, 1 for And and 2
    // for Or, and it is stored in the row above.
    EXPECT_EQ(rows.GetQueryRow(2).join, Join::Or);
}

TEST(FilterRows, ApplyWritesOnePartPerRowWithTheJoinOfTheRowAbove) {
    FilterRows rows(handles());
    // The second argument is the operator's position: 0 equals, 1 contains, 2 begins with, 3 ends
    // with.
    rows.AddFilterRow(0, 0, "SYS", 0);
    rows.AddFilterRow(3, 2, "PK'1", 1);
    rows.AddFilterRow(viewer::kFilesName, 3, ".CBL", 2);
    ASSERT_EQ(rows.cbApplyClick().outcome, "Changed");
    const TQZWhereClause& clause = rows.WhereClause;
    ASSERT_EQ(clause.Count(), 3);
    const struct {
        bool andPrevious;
        std::int32_t table, field, typeKey;
        TOperator op;
        // The first part has no row above, so its flag is false. The And given with the second row
        // shows as true in part 1, and the Or given with the third as false in part 2. The quote
        // in PK'1 is doubled, as a SQL string literal needs.
        const char* value;
    } parts[] = {{false, 9, 92, 1, opEquals, "SYS"},
                 {true, 8, 82, 0, opBeginsWith, "PK''1"},
                 {false, 2, 25, 0, opEndsWith, ".CBL"}};
    for (std::int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(clause.GetAnd_Previous(k), parts[k].andPrevious) << k;
        EXPECT_EQ(clause.GetTable(k), parts[k].table) << k;
        EXPECT_EQ(clause.GetField(k), parts[k].field) << k;
        EXPECT_EQ(clause.GetTypeKey(k), parts[k].typeKey) << k;
        EXPECT_EQ(clause.GetOperator(k), parts[k].op) << k;
        EXPECT_EQ(clause.GetValueString(k), parts[k].value) << k;
    }
}

TEST(FilterRows, ARefusedApplyKeepsTheClauseLastApplied) {
    FilterRows rows(handles());
    rows.AddFilterRow(4, 0, "CUST", 0);
    ASSERT_EQ(rows.cbApplyClick().outcome, "Changed");
    rows.InitFilter("Object");
    // Operator and value are both missing here, and the operator is the one reported. The row
    // number 1 also shows that InitFilter adds no empty row when rows exist.
    rows.AddFilterRow(6, -1, "", 2);
    const FilterRows::ApplyResult refused = rows.cbApplyClick();
    EXPECT_EQ(refused.outcome, "");
    EXPECT_EQ(refused.check.missing, Missing::Operator);
    EXPECT_EQ(refused.check.row, 1);
    EXPECT_EQ(rows.FilterResult, "");
    ASSERT_EQ(rows.WhereClause.Count(), 1);
    EXPECT_EQ(rows.WhereClause.GetValueString(0), "CUST");

    // A row above the last that a program left without operator is refused too.
    FilterRows program(handles());
    program.AddFilterRow(4, -1, "A", 0);
    program.AddFilterRow(4, 0, "B", 2);
    // The complete row 1 does not hide the fault in row 0, and nothing of either row reaches the
    // clause.
    EXPECT_EQ(program.cbApplyClick().check.row, 0);
    EXPECT_EQ(program.WhereClause.Count(), 0);
    // So is a dialog without any row.
    FilterRows none(handles());
    EXPECT_EQ(none.cbApplyClick().outcome, "");
}

TEST(FilterRows, TheRowsLastAppliedStayWhatTheRowsShowSince) {
    FilterRows rows(handles());
    rows.AddFilterRow(4, 0, "CUST", 0);
    rows.AddFilterRow(6, 1, "RUN", 1);
    ASSERT_EQ(rows.cbApplyClick().outcome, "Changed");
    // Rows a user changes or adds afterwards filter nothing until the next Apply.
    rows.setValue(0, "OTHER");
    rows.AddFilterRow(7, 0, "MOVE", 2);
    // AppliedRows holds copies, so neither the new value of row 0 nor the third row shows in it.
    // It has one entry for each part of the where clause, and the two must change together.
    ASSERT_EQ(rows.AppliedRows.size(), 2u);
    EXPECT_EQ(rows.AppliedRows[0].value, "CUST");
    EXPECT_EQ(rows.AppliedRows[0].join, Join::And);
    EXPECT_EQ(rows.AppliedRows[1].attribute, 6);
    EXPECT_EQ(rows.AppliedRows.size(), static_cast<std::size_t>(rows.WhereClause.Count()));
    // A refused Apply keeps them; Clear and an Apply that clears drop them.
    rows.AddFilterRow(-1, 0, "X", 1);
    EXPECT_EQ(rows.cbApplyClick().outcome, "");
    EXPECT_EQ(rows.AppliedRows.size(), 2u);
    rows.cbClearClick();
    EXPECT_TRUE(rows.AppliedRows.empty());
    FilterRows emptied(handles());
    emptied.AddFilterRow(4, 0, "A", 0);
    ASSERT_EQ(emptied.cbApplyClick().outcome, "Changed");
    // All three parts have to be emptied, since a row that keeps one of them is incomplete rather
    // than empty.
    emptied.selectAttribute(0, -1);
    emptied.selectOperator(0, -1);
    emptied.setValue(0, "");
    ASSERT_EQ(emptied.cbApplyClick().outcome, "Cleared");
    EXPECT_TRUE(emptied.AppliedRows.empty());
}

TEST(FilterRows, ClearEmptiesTheFirstRowDropsTheOthersAndTheClause) {
    FilterRows rows(handles());
    rows.AddFilterRow(4, 0, "A", 0);
    rows.AddFilterRow(6, 1, "B", 1);
    rows.AddFilterRow(7, 1, "C", 2);
    ASSERT_EQ(rows.cbApplyClick().outcome, "Changed");
    // System does not offer Objects Name, so row 0 is disabled first; otherwise the check that
    // Clear enables it again would prove nothing.
    rows.InitFilter("System");
    EXPECT_FALSE(rows.GetQueryRow(0).enabled);
    rows.cbClearClick();
    ASSERT_EQ(rows.count(), 1);
    const viewer::FilterRow& first = rows.GetQueryRow(0);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.attribute, -1);
    EXPECT_EQ(first.op, -1);
    EXPECT_EQ(first.value, "");
    EXPECT_EQ(first.join, Join::End);
    EXPECT_EQ(brackets(rows), std::vector<std::string>{""});
    EXPECT_EQ(rows.WhereClause.Count(), 0);
    EXPECT_EQ(rows.FilterResult, "Cleared");
    // Before any opening there is no row to clear.
    FilterRows fresh;
    fresh.cbClearClick();
    // Clear adds no row of its own, unlike InitFilter, yet it still reports "Cleared".
    EXPECT_EQ(fresh.count(), 0);
    EXPECT_EQ(fresh.FilterResult, "Cleared");
}

} // namespace
