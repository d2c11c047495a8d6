// The result list's rules over plain values: the pop-up matrix, the column
// sub-menus and order labels, the copied text, the find steps, the hiding of
// rows on a real result record, the hand-over lists and the line colours.

#include <query/QueryResult.h>
#include <query/ResultHandOvers.h>
#include <query/ResultListRules.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using query::RowFacts;

// The pop-up's switches folded into one comparable value, so that a case can state its whole
// expectation in one line. The order of the members is the order of the values in the cases below.
struct Enabled {
    bool ShowIn, NewViewObject, NewViewEntry, Editor, ObjectInformation, RowDialogs, WorkList;
    bool operator==(const Enabled&) const = default;
};

// Two pairs of commands go on and off together. Their equality is checked here, so the folded
// value needs one member for each pair.
Enabled enabled(const query::PopupEnabling& on) {
    EXPECT_EQ(on.ShowRulesforRow, on.ShowRowsAround);
    EXPECT_EQ(on.AddtoWorkList, on.AddtoWorkListas);
    return {on.ShowIn,  on.NewViewObject,     on.NewViewEntry, on.Editor,
            on.ObjectInformation, on.ShowRowsAround, on.AddtoWorkList};
}

TEST(ResultListRulesTest, PopupEnablingMatrix) {
    // Row 0: object and entry; 1: object level; 2: no object (a file's own
    // statement, named by the file); 3: entry of another object.
    const std::vector<RowFacts> rows{{1000, 1000, true}, {1000, 0, true}, {0, 0, true},
                                     {2000, 3000, false}};
    // Uses at(), so a rule that asks for a row outside the four throws instead of reading past the
    // end.
    const auto at = [&](int r) { return rows.at(static_cast<std::size_t>(r)); };
    struct Case {
        const char* what;
        int rowCount;
        std::vector<int> selected;
        int current;
        bool workList;
        Enabled expected;
        std::vector<int> selection;
        int endsOn;
    };
    // With several rows the walk goes through the selection and ends on the row given last in the
    // case. For rows 0, 1 and 3 it stops at row 1, which has an object but no entry, so New View
    // By Entry is off. Row 2 has no object at all and does not stop it: rows 2 and 3 end on 3.
    const std::vector<Case> cases{
        {"no row", 0, {}, -1, true, {false, false, false, false, false, false, false}, {}, -1},
        {"one row with entry", 4, {0}, 0, true, {true, true, true, true, true, true, true}, {0}, 0},
        {"one object row", 4, {1}, 1, true, {true, true, false, true, true, true, true}, {1}, 1},
        {"one row without object", 4, {2}, 2, true,
         {true, false, false, true, true, true, true}, {2}, 2},
        {"one row without object name", 4, {3}, 3, true,
         {true, true, true, true, false, true, true}, {3}, 3},
        {"work list disabled", 4, {0}, 0, false, {true, true, true, true, true, true, false},
         {0}, 0},
        {"nothing selected takes the current row", 4, {}, 3, true,
         {true, true, true, true, false, true, true}, {3}, 3},
        {"current row outside the selection", 4, {0, 1, 2}, 3, true,
         {true, true, true, true, false, true, true}, {3}, 3},
        {"several rows with entries", 4, {0, 3}, 3, true,
         {true, true, true, false, false, false, true}, {0, 3}, 3},
        {"an object row stops the walk", 4, {0, 1, 3}, 0, true,
         {true, true, false, false, false, false, true}, {0, 1, 3}, 1},
        {"several rows, work list disabled", 4, {0, 3}, 0, false,
         {true, true, true, false, false, false, false}, {0, 3}, 3},
        {"several rows without object", 4, {2, 3}, 2, true,
         {true, true, true, false, false, false, true}, {2, 3}, 3},
    };
    for (const Case& c : cases) {
        const query::PopupEnabling on =
            query::popupEnabling(c.rowCount, c.selected, c.current, c.workList, at);
        EXPECT_EQ(enabled(on), c.expected) << c.what;
        EXPECT_EQ(on.Selection, c.selection) << c.what;
        EXPECT_EQ(on.Current, c.endsOn) << c.what;
    }
}

TEST(ResultListRulesTest, ColumnMenusCoverTheFirstSevenColumns) {
    // The flags say which columns are visible. Columns 1 and 6 are not, so they go to the Show
    // menu and the other five of the first seven to Hide. The eighth flag is true but yields no
    // item.
    const query::ColumnMenus menus =
        query::columnMenus({true, false, true, true, true, true, false, true});
    std::vector<std::string> hide, show;
    for (const query::ColumnItem& item : menus.Hide)
        hide.push_back(item.Name + "=" + item.Caption);
    for (const query::ColumnItem& item : menus.Show)
        show.push_back(item.Name + "=" + item.Caption);
    EXPECT_EQ(hide, (std::vector<std::string>{"HideQRSystemName=System",
                                              "HideQRApplicationName=Application",
                                              "HideQRObjectName=Object", "HideQREntryName=Entry",
                                              "HideQRRow=Line of Code in Statement"}));
    EXPECT_EQ(show, (std::vector<std::string>{"ShowQRComputerName=Computer",
                                              "ShowQRLanguageName=Language"}));
    ASSERT_EQ(menus.Sort.size(), 7u);
    ASSERT_EQ(menus.AndSort.size(), 7u);
    EXPECT_EQ(menus.Sort[3].Name, "SortQRObjectName");
    EXPECT_EQ(menus.AndSort[6].Name, "AndSortQRLanguageName");
    EXPECT_EQ(menus.AndSort[6].Caption, "Language");
    // The item name must begin with the given prefix, and the rest must name one of the seven
    // columns. AndSortQREntryName does not begin with Sort, and QRFileID is not among the columns,
    // so both give no column.
    EXPECT_EQ(query::columnOfItem("AndSort", "AndSortQREntryName"), 4);
    EXPECT_EQ(query::columnOfItem("Sort", "AndSortQREntryName"), std::nullopt);
    EXPECT_EQ(query::columnOfItem("Sort", "SortQRFileID"), std::nullopt);
}

TEST(ResultListRulesTest, SortThenAndSortNamesBothColumns) {
    const query::SortStep object = query::sortOn(3);
    EXPECT_EQ(object.Order, (std::vector<std::string>{"QRObjectName"}));
    EXPECT_EQ(object.Label, "Order by: Object");
    // The second step takes the order and the label of the first and extends both, so the two stay
    // in step.
    const query::SortStep entry = query::andSortOn(object.Order, object.Label, 4);
    EXPECT_EQ(entry.Order, (std::vector<std::string>{"QRObjectName", "QREntryName"}));
    EXPECT_EQ(entry.Label, "Order by: Object, Entry");
}

TEST(ResultListRulesTest, AndSortWithoutAnOrderIsAPlainSort) {
    // The label without a column must not lead to a stray comma: the result is the same as that of
    // a first sort.
    const query::SortStep step = query::andSortOn({}, "Order by:", 4);
    EXPECT_EQ(step.Order, (std::vector<std::string>{"QREntryName"}));
    EXPECT_EQ(step.Label, "Order by: Entry");
}

TEST(ResultListRulesTest, CopyJoinsVisibleCellsByTabAndEndsLinesWithCr) {
    const std::vector<std::vector<std::string>> cells{
        {"SYS", "ORDERS", "", "MOVE A TO B"}, {"SYS", "ORDERS", "RUN", "x = 1;"},
        {"SYS", "LOST", "", "y"}};
    const auto cell = [&](int r, int c) {
        return cells.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
    };
    // Column 0 is left out because it is not among the visible ones. The empty entry of the first
    // row still gets its tab, hence two in a row, and the last line ends with CR as well.
    EXPECT_EQ(query::copyText({0, 1}, {1, 2, 3}, cell),
              "ORDERS\t\tMOVE A TO B\rORDERS\tRUN\tx = 1;\r");
    EXPECT_EQ(query::copyText({}, {1, 2, 3}, cell), "");
}

TEST(ResultListRulesTest, FindStepsDownAndUp) {
    const std::vector<std::string> lines{"move a to b", "x = 1", "MOVE c TO d", "y = 2",
                                         "Move e"};
    const auto cell = [&](int r, int) { return lines.at(static_cast<std::size_t>(r)); };
    struct Case {
        const char* what;
        bool hasPosition;
        int current;
        query::FindRequest request;
        std::optional<int> found;
    };
    // The request holds the text, match case and down. Rows 0, 2 and 4 hold the word as move, MOVE
    // and Move. Without a position a step down ignores the current row, so current 3 still finds
    // row 0. From row 0 the step begins at row 1 and finds 2. A step up without a position finds
    // nothing, even from the last row.
    const std::vector<Case> cases{
        {"first down starts at the first row", false, 3, {"MOVE", false, true}, 0},
        {"next down starts below the position", true, 0, {"MOVE", false, true}, 2},
        {"the last match", true, 2, {"MOVE", false, true}, 4},
        {"nothing below the last", true, 4, {"MOVE", false, true}, std::nullopt},
        {"match case skips other cases", false, 0, {"MOVE", true, true}, 2},
        {"match case after the only one", true, 2, {"MOVE", true, true}, std::nullopt},
        {"up right after the command finds nothing", false, 4, {"MOVE", false, false},
         std::nullopt},
        {"up from a position", true, 4, {"MOVE", false, false}, 2},
        {"up with match case", true, 4, {"move", true, false}, 0},
        {"up past the first", true, 0, {"move", false, false}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(query::findRow(5, c.hasPosition, c.current, c.request, {0}, cell), c.found)
            << c.what;
}

TEST(ResultListRulesTest, FindLooksOnlyAtTheGivenColumns) {
    const auto cell = [](int r, int c) { return r == 1 && c == 1 ? "MOVE" : "x"; };
    // The word stands in row 1, column 1 alone, so a search of columns 0 and 2 must miss it.
    EXPECT_EQ(query::findRow(3, false, 0, {"move", false, true}, {0, 2}, cell), std::nullopt);
    EXPECT_EQ(query::findRow(3, false, 0, {"move", false, true}, {0, 1}, cell), 1);
}

class HideRowsTest : public ::testing::Test {
protected:
    // Twelve rows; MoveRows of them hold MOVE, the others COMPUTE or IF.
    void fill(const std::vector<int>& moveRows) {
        // Rows count from 0 and statements from 1: row 4 is statement 5000. Rows 0 to 5 belong to
        // ORDERS, the rest to AUDIT. The MOVE lines are in lower case behind two blanks, so
        // finding them with MOVE needs a search inside the line that ignores case.
        for (int i = 0; i < 12; ++i) {
            const bool move = std::find(moveRows.begin(), moveRows.end(), i) != moveRows.end();
            result.append();
            result.setFieldValue("QRFileID", 1);
            result.setFieldValue("QRObjectID", 1000);
            result.setFieldValue("QREntryID", 0);
            result.setFieldValue("QRStatementID", (i + 1) * 1000);
            result.setFieldValue("QRExeOrder", 0);
            result.setFieldValue("QRObjectName", i < 6 ? "ORDERS" : "AUDIT");
            result.setFieldValue("QRRow", move ? "  move a to b" : (i % 2 ? "COMPUTE X" : "IF Y"));
            result.setFieldValue("QRHide", 0);
            result.post();
        }
    }
    // Walks the record with its cursor, so it sees the rows that the filter in force lets through,
    // in the current sort order, and leaves the cursor at the end.
    std::vector<int> hiddenStatements() {
        std::vector<int> hidden;
        for (result.first(); !result.eof(); result.next())
            if (result.fieldValue("QRHide").toInt32() == 1)
                hidden.push_back(result.fieldValue("QRStatementID").toInt32() / 1000);
        return hidden;
    }
    query::QueryResult result;
};

TEST_F(HideRowsTest, MarksEveryRowAndCountsTheHidden) {
    fill({1, 4, 9});
    // Rows 1, 4 and 9 are statements 2, 5 and 10. The nine others hold COMPUTE or IF, so the
    // second call hides exactly the rows that the first one left.
    EXPECT_EQ(query::hideRows(result, {"MOVE"}), 3);
    EXPECT_EQ(hiddenStatements(), (std::vector<int>{2, 5, 10}));
    // A second text hides rows with either; rows hidden before come back.
    EXPECT_EQ(query::hideRows(result, {"compute", "if"}), 9);
    EXPECT_EQ(hiddenStatements().size(), 9u);
    EXPECT_EQ(query::hideRows(result, {"nothing like it"}), 0);
    EXPECT_TRUE(hiddenStatements().empty());
}

TEST_F(HideRowsTest, VisitsRowsTheStandingFilterKeepsFromView) {
    fill({1, 4, 9});
    const std::vector<platform::FilterCondition> standing{
        {"QRObjectName", platform::Comparison::Equal, platform::Variant(std::string("ORDERS"))}};
    result.setFilterConditions(standing);
    result.setFiltered(true);
    // The filter shows the ORDERS rows, but the third match, row 9, belongs to AUDIT. A count of 3
    // therefore proves that rows out of view are marked too.
    EXPECT_EQ(query::hideRows(result, {"MOVE"}), 3);
    result.setFilterConditions(query::hideFilter(standing));
    result.setFiltered(true);
    EXPECT_EQ(result.recordCount(), 4u); // six ORDERS rows, two of them MOVE
    // The standing condition is kept and the one for hidden rows is added to it, rather than
    // replacing it.
    EXPECT_EQ(query::hideFilter(standing).size(), 2u);
}

TEST_F(HideRowsTest, KeepsTheSortOrderWhileMarking) {
    fill({0, 11});
    result.setSortOrder({"QRObjectName", "QRStatementID"});
    EXPECT_EQ(query::hideRows(result, {"MOVE"}), 2);
    std::vector<int> order;
    for (result.first(); !result.eof(); result.next())
        order.push_back(result.fieldValue("QRStatementID").toInt32() / 1000);
    // AUDIT sorts before ORDERS, so statements 7 to 12 come first. Marking must not bring the rows
    // back into the order in which they were added.
    EXPECT_EQ(order, (std::vector<int>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(ResultListRulesTest, HiddenPartOfTheCountLabel) {
    const std::string label = "12 hits in 12 Statements (2 sec)";
    EXPECT_EQ(query::labelWithHidden(label, 3), "12 hits in 12 Statements (2 sec), 3 hidden");
    // A hidden part that is already there is replaced, so repeated hiding does not make the label
    // grow.
    EXPECT_EQ(query::labelWithHidden(label + ", 3 hidden", 5),
              "12 hits in 12 Statements (2 sec), 5 hidden");
    EXPECT_EQ(query::labelWithoutHidden(label + ", 5 hidden"), label);
    EXPECT_EQ(query::labelWithoutHidden(label), label);
}

TEST(ResultListRulesTest, LineColours) {
    using platform::Variant;
    struct Case {
        Variant word;
        Variant call;
        std::optional<query::Rgb> colour;
    };
    // A word number above 1 is red whatever the call holds. With 0 or 1, a call above 0 gives
    // blue. Without such a call, 0 is green and 1 is orange. A negative or null word has no colour
    // of its own.
    const std::vector<Case> cases{
        {Variant(2000), Variant::null(), query::Rgb{255, 0, 0}},
        {Variant(2), Variant(3), query::Rgb{255, 0, 0}},
        {Variant(0), Variant(3), query::Rgb{0, 0, 255}},
        {Variant(1), Variant(1), query::Rgb{0, 0, 255}},
        {Variant(0), Variant::null(), query::Rgb{0, 128, 0}},
        {Variant(0), Variant(0), query::Rgb{0, 128, 0}},
        {Variant(1), Variant::null(), query::Rgb{255, 119, 0}},
        {Variant(-1), Variant::null(), std::nullopt},
        {Variant::null(), Variant::null(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(query::lineColour(c.word, c.call), c.colour)
            << c.word.toString() << " " << c.call.toString();
}

TEST(ResultHandOversTest, ViewListsEachObjectOrEntryOnce) {
    // Three rows of two statements in one object's two entries, and one more object.
    const std::vector<query::RowIds> rows{
        {1, 1000, 1000, 1000, 20550}, {1, 1000, 1000, 2000, 20550}, {1, 1000, 2000, 3000, 20550},
        {2, 1000, 0, 1000, 20550}};
    const auto ids = [](const TQZItems& items) {
        std::vector<std::string> texts;
        for (const TQZItem& item : items.Items)
            texts.push_back(item.GetItemID());
        return texts;
    };
    EXPECT_EQ(ids(*query::viewItems({rows[0], rows[1], rows[2]}, false)),
              (std::vector<std::string>{"1:0:0:0:0:1000:0:0:0"}));
    // By entry, the first two rows share entry 1000 and become one item. The row of file 2 has
    // entry 0 and is listed as the object itself.
    EXPECT_EQ(ids(*query::viewItems(rows, true)),
              (std::vector<std::string>{"1:0:0:0:0:1000:1000:0:0", "1:0:0:0:0:1000:2000:0:0",
                                        "2:0:0:0:0:1000:0:0:0"}));
    // A work list keeps repeated rows: the first row is given twice and appears twice. The levels
    // simply count the items from 0.
    const std::unique_ptr<TQZItems> work = query::workListItems({rows[0], rows[0], rows[3]});
    EXPECT_EQ(ids(*work), (std::vector<std::string>{"1:0:0:0:0:1000:1000:1000:0",
                                                    "1:0:0:0:0:1000:1000:1000:0",
                                                    "2:0:0:0:0:1000:0:1000:0"}));
    EXPECT_EQ(work->Levels, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(work->Texts, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(query::viewItems({}, false)->Count(), 0);
    EXPECT_EQ(query::statementItem(rows[2]).GetItemID(), "1:0:0:0:0:1000:2000:3000:0");
}

} // namespace
