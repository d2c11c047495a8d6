// Work-list rows over the recording fake: Ids and free rows, the columns
// written from the source database, grid and colour, the order of the items,
// the row dialog with its reasons from the business analysis, and the cases
// that write nothing.

#include "ControllerFixture.h"

#include <tests/support/Screenshot.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using officetest::FakeBook;
using officetest::FakeSheet;
using officetest::bizAnalysisSheet;
using officetest::workListSheet;

using Lines = std::vector<std::string>;

// What the row dialog showed when it opened.
struct Prepared {
    std::string caption;
    std::string object;
    std::string entry;
    bool operator==(const Prepared&) const = default;
    // Copies the texts out while the dialog is open, so a test can compare them after add() has
    // returned.
    static Prepared of(const TQZWorkListEdit& Dialog) {
        return {Dialog.windowTitle().toStdString(), Dialog.tbObject->text().toStdString(),
                Dialog.tbEntry->text().toStdString()};
    }
};

// The test framework finds this operator by the argument's type and prints the three texts when a
// comparison fails.
std::ostream& operator<<(std::ostream& Out, const Prepared& Shown) {
    return Out << "{" << Shown.caption << ", " << Shown.object << ", " << Shown.entry << "}";
}

// Gives each test two stored sources: file, from addProgram(), and other, whose object and entry
// are both called SUB. A test first calls running() with the books of the fake, then onDialog() if
// the row dialog is to open, then add(). What happened is read afterwards from sheet() and
// dialogs.texts().
class WorkListTest : public ControllerFixture {
protected:
    WorkListTest() {
        file = addProgram();
        other = addFile(kNatural, "SUB.NSN");
        addObject(other, 1, kNatural, "SUB", "SUBPROGRAM", 1);
        // This entry has the number 0, which is why item(other, 1) finds an entry name although it
        // names no entry, while item(file, 1) finds none.
        addEntry(other, 1, 0, "SUB");
        commit();
    }
    void add(const std::vector<TQZItem>& Items, const std::string& Command = "AddToWorkList") {
        // request() gets a bare pointer, so list has to live until the call returns.
        auto list = handOver(Items);
        request(Command, list.get());
    }
    std::int32_t file = 0;
    std::int32_t other = 0;
};

TEST_F(WorkListTest, TheFirstRowIsRowThreeWithIdOneAndOnlyEvenRowsAreColoured) {
    running({{"a.xlsx", {workListSheet()}}});
    add({item(file, 1, 2, 5), item(file, 1, 2, 5)});
    EXPECT_TRUE(dialogs.texts().empty());
    const FakeSheet& list = sheet();
    EXPECT_EQ(list.cells.at({3, 1}), platform::Variant(1));
    EXPECT_EQ(list.cells.at({4, 1}), platform::Variant(2));
    for (int column = 1; column <= 8; ++column) {
        SCOPED_TRACE(column);
        for (int row : {3, 4}) {
            // Indexes 5 and 6 are compared by their first value only, 7 to 11 by all three, and
            // index 12 must not have been set at all.
            const auto& borders = list.borders.at({row, column});
            for (int index : {5, 6})
                EXPECT_EQ(std::get<0>(borders.at(index)), -4142);
            for (int index : {7, 8, 9, 10, 11})
                EXPECT_EQ(borders.at(index), std::make_tuple(1, 2, -4105));
            EXPECT_EQ(borders.count(12), 0u);
        }
        // The fake records only what was set, so row 3 must have no entry here. Colour goes by the
        // sheet's row number, not by the place in the command: a single item written to row 4 is
        // coloured as well.
        EXPECT_EQ(list.interiors.count({3, column}), 0u);
        EXPECT_EQ(list.interiors.at({4, column}), std::make_pair(35, 1));
    }
    // Column 9 is the first one beyond the eight that get the grid.
    EXPECT_EQ(list.borders.count({3, 9}), 0u);
    // The whole of the last row written is selected.
    EXPECT_EQ(std::vector<int>({state->row1, state->column1, state->row2, state->column2}),
              std::vector<int>({4, 1, 4, 256}));
}

TEST_F(WorkListTest, TheNextIdIsOneMoreThanTheLargestNumericIdAbove) {
    struct Case {
        const char* name;
        std::vector<platform::Variant> ids;
        int row;
        int id;
    };
    // In the second case rows 3 to 6 are taken, so the new row is 7 with Id 5 + 1 = 6: the text
    // occupies a row but does not count for the Id. Digits held as text are compared by value, so
    // 12 beats 3 and gives 13. In the last case 9 is the largest although 4 stands last, which
    // gives 10.
    const std::vector<Case> cases{
        {"empty", {}, 3, 1},
        {"a-text-between", {1, 2, "text", 5}, 7, 6},
        {"numbers-as-text", {std::string("3"), std::string("12")}, 5, 13},
        {"sorted-down", {9, 4}, 5, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FakeSheet list = workListSheet();
        for (std::size_t i = 0; i < row.ids.size(); ++i)
            list.cells[{3 + static_cast<int>(i), 1}] = row.ids[i];
        running({{"a.xlsx", {list}}});
        add({item(file, 1)});
        EXPECT_EQ(sheet().cells.at({row.row, 1}), platform::Variant(row.id));
        EXPECT_EQ(sheet().text(row.row, 2), "Code");
    }
}

TEST_F(WorkListTest, RowsOfOneCommandFillAGapAndGoOnBelowTheRowsAfterIt) {
    FakeSheet list = workListSheet();
    // Row 4 is the gap. The first item goes there with Id 2, since only the 1 above it counts. The
    // second has to pass row 5, whose 9 is now the largest Id, and becomes row 6 with Id 10. The
    // third follows in row 7 with Id 11, and row 8 stays empty.
    list.cells[{3, 1}] = 1;
    list.cells[{5, 1}] = 9;
    running({{"a.xlsx", {list}}});
    add({item(file, 1), item(file, 1), item(file, 1)});
    Lines ids;
    for (int row = 3; row <= 8; ++row)
        ids.push_back(sheet().text(row, 1));
    EXPECT_EQ(ids, (Lines{"1", "2", "9", "10", "11", ""}));
}

TEST_F(WorkListTest, TheHiddenColumnsCarryFileEditorAndTextToFind) {
    struct Case {
        const char* name;
        TQZItem item;
        std::string object;
        std::string entry;
        std::string text;
    };
    // The text to find is taken from the most exact thing the item names: the statement's text,
    // else the entry's name, else the object's name. In the last case object and entry are both
    // SUB, so the text does not show which of them was used.
    const std::vector<Case> cases{
        {"statement", item(file, 1, 2, 5), "PROG", "MAIN", "MOVE A TO B"},
        {"entry", item(file, 1, 2), "PROG", "MAIN", "MAIN"},
        {"object", item(file, 1), "PROG", "", "PROG"},
        // The entry look-up runs with entry 0 too.
        {"object-with-entry-0", item(other, 1), "SUB", "SUB", "SUB"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        running({{"a.xlsx", {workListSheet()}}});
        add({row.item});
        const FakeSheet& list = sheet();
        EXPECT_EQ(list.text(3, 3), row.object);
        EXPECT_EQ(list.text(3, 4), row.entry);
        EXPECT_EQ(list.text(3, 100), std::string("/src/app/") +
                                         (row.item.FileID == file ? "PROG.NSP" : "SUB.NSN"));
        // The command keeps its {file} placeholder; the path itself stands in column 100. The
        // three editor columns are expected to be the same for both files.
        EXPECT_EQ(list.text(3, 101), "edit {file}");
        EXPECT_EQ(list.text(3, 102), "Editor");
        EXPECT_EQ(list.text(3, 103), "^F");
        EXPECT_EQ(list.text(3, 104), row.text);
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(WorkListTest, AnItemWhoseFileIsGoneKeepsOnlyItsIdAndType) {
    running({{"a.xlsx", {workListSheet()}}});
    add({item(4711, 1, 2, 5)});
    const FakeSheet& list = sheet();
    EXPECT_EQ(list.cells.at({3, 1}), platform::Variant(1));
    EXPECT_EQ(list.text(3, 2), "Code");
    // count() is used because text() also gives an empty string for a cell that was never written;
    // here the cells must not exist at all.
    for (int column : {3, 4, 100, 104})
        EXPECT_EQ(list.cells.count({3, column}), 0u) << column;
    // The grid is still drawn up to its last column, so the row looks like the others.
    EXPECT_EQ(list.borders.count({3, 8}), 1u);
}

TEST_F(WorkListTest, ItemsBecomeRowsByNumericLevelThenText) {
    running({{"a.xlsx", {workListSheet()}}});
    TQZItems items;
    struct Handed {
        TQZItem item;
        int level;
        std::string text;
    };
    // Levels are compared as numbers: as text, 10 would come before 2. The two items of level 2
    // are ordered by their texts, "A" before "b", which puts PROG before MAIN. The items are
    // handed over in exactly the reverse of the expected order, so a missing sort cannot pass.
    const std::vector<Handed> handed{{item(other, 1), 10, ""},
                                     {item(file, 1, 2), 2, "b"},
                                     {item(file, 1), 2, "A"},
                                     {item(file, 1, 2, 5), 1, ""}};
    for (const Handed& one : handed) {
        items.AddItem(one.item.FileID, 0, 0, 0, 0, one.item.ObjectID, one.item.EntryID,
                      one.item.StatementID, 0);
        // AddLevel() and AddText() name no item, so they have to follow the AddItem() call they
        // belong to.
        items.AddLevel(one.level);
        items.AddText(one.text);
    }
    request("AddToWorkList", &items);
    Lines order;
    for (int row = 3; row <= 6; ++row)
        order.push_back(sheet().text(row, 104));
    EXPECT_EQ(order, (Lines{"MOVE A TO B", "PROG", "MAIN", "SUB"}));
}

TEST_F(WorkListTest, TwoWorkListsGiveTheMessageAndNothingIsWritten) {
    running({{"a.xlsx", {workListSheet()}}, {"b.xlsx", {workListSheet()}}});
    add({item(file, 1)});
    EXPECT_EQ(dialogs.texts(), Lines{"Found 2 Veltrane WorkLists, only one WorkList must be open"});
    // Both books are checked, since neither may be picked in place of the other.
    EXPECT_EQ(sheet(1, 1).cells.count({3, 1}), 0u);
    EXPECT_EQ(sheet(2, 1).cells.count({3, 1}), 0u);
}

TEST_F(WorkListTest, AHiddenWorkListIsNotWrittenInto) {
    FakeSheet hidden = workListSheet();
    hidden.visible = false;
    // The book also has a visible sheet, but that is a business analysis and does not stand in for
    // the work list.
    running({{"biz.xlsx", {hidden, bizAnalysisSheet()}}});
    add({item(file, 1)}, "AddToWorkListAs");
    // This has to stop the test on a mismatch, because the next check reads texts()[0].
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // With 0 as its start, rfind() can match only at the very beginning, so this checks how the
    // message starts and leaves the rest open.
    EXPECT_EQ(dialogs.texts()[0].rfind("Can not find any WorkList in the spreadsheet program\r",
                                       0),
              0u);
    EXPECT_EQ(sheet(1, 1).cells.count({3, 1}), 0u);
}

TEST_F(WorkListTest, AWorkListHeldByAnotherProgramIsNotWrittenInto) {
    running({{"a.xlsx", {workListSheet()}}});
    // The text stored here is expected back word for word as the only message.
    state->held[1] = "a.xlsx is open in the spreadsheet program";
    add({item(file, 1)});
    EXPECT_EQ(dialogs.texts(), Lines{"a.xlsx is open in the spreadsheet program"});
    EXPECT_EQ(sheet().cells.count({3, 1}), 0u);
}

TEST_F(WorkListTest, AddAsWithAnEmptyListDoesNothing) {
    // Two open work lists give a message once there is an item to add, so the silence here shows
    // that an empty list ends the request earlier.
    running({{"a.xlsx", {workListSheet()}}, {"b.xlsx", {workListSheet()}}});
    add({}, "AddToWorkListAs");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(sheet().cells.count({3, 1}), 0u);
}

TEST_F(WorkListTest, OneItemThroughTheDialogWritesWhatTheUserGave) {
    FakeSheet biz = bizAnalysisSheet();
    // Id, Description x 3, System impact, Reason Id
    const std::vector<std::vector<platform::Variant>> rows{
        {1, "a", "b", "Faster", "Batch", 12},
        {"x", "a", "b", "skipped: no numeric Id", "", 13},
        {2, "a", "b", "", "", "n/a"},
        {3, "a", "b", "", "Only impact", 14},
        {},
        {4, "a", "b", "after the end", "", 15},
    };
    // Table row r lands in sheet row 3 + r. Row 3 gives "12 Faster Batch". Row 4 lacks a numeric
    // Id and row 5 a numeric Reason Id, so both are passed over and reading goes on. Row 6 gives
    // "14 Only impact". Row 7 is empty and ends the reading, so Reason Id 15 in row 8 is not
    // offered.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            biz.cells[{3 + static_cast<int>(r), 1 + static_cast<int>(c)}] = rows[r][c];
    FakeSheet list = workListSheet();
    list.cells[{3, 1}] = 1;
    running({{"a.xlsx", {list, biz}}});
    Lines reasons;
    Prepared prepared;
    // The handler is set before add() and runs while add() waits for the dialog, so the locals it
    // captures by reference must outlive that call.
    onDialog([&](TQZWorkListEdit& dialog) {
        prepared = Prepared::of(dialog);
        for (int i = 0; i < dialog.cbReason->count(); ++i)
            reasons.push_back(dialog.cbReason->itemText(i).toStdString());
        dialog.grab().save(QString::fromStdString(
            testsupport::screenshotFile("TQZWorkListEdit.png")));
        dialog.cbType->setCurrentText("Data");
        dialog.tbObject->setText("Typed object");
        dialog.mmoFuncDesc->setPlainText("Reads the batch");
        // Index 0 is "12 Faster Batch", of which only the 12 reaches column 6.
        dialog.cbReason->setCurrentIndex(0);
        dialog.mmoTodo->setPlainText("Split it");
        dialog.cbAssignto->setCurrentText("Ann");
        dialog.cbSave->click();
    });
    add({item(file, 1, 2, 5)}, "AddToWorkListAs");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts()[0];
    // The new row is sheet row 4, but the caption says 2, the number that column A gets.
    EXPECT_EQ(prepared, (Prepared{"WorkListEdit for Row: 2", "PROG", "MAIN"}));
    EXPECT_EQ(reasons, (Lines{"12 Faster Batch", "14 Only impact"}));
    const FakeSheet& written = sheet(1, 1);
    Lines cells;
    for (int column = 1; column <= 8; ++column)
        cells.push_back(written.text(4, column));
    // MAIN is the entry the dialog was opened with; the handler left it alone, so it is written as
    // shown.
    EXPECT_EQ(cells, (Lines{"2", "Data", "Typed object", "MAIN", "Reads the batch", "12",
                            "Split it", "Ann"}));
    EXPECT_EQ(written.cells.at({4, 1}), platform::Variant(2));
    // A single item taken through the dialog gets no file path, whereas the several items of the
    // next test do get their text to find in column 104.
    EXPECT_EQ(written.cells.count({4, 100}), 0u);
    EXPECT_EQ(written.interiors.at({4, 8}), std::make_pair(35, 1));
}

TEST_F(WorkListTest, SeveralItemsThroughTheDialogShareWhatTheUserGave) {
    FakeSheet list = workListSheet();
    // Rows 3 to 8 get the Ids 1 to 6, so the new rows start at row 9 with Id 7.
    for (int row = 3; row <= 8; ++row)
        list.cells[{row, 1}] = row - 2;
    running({{"a.xlsx", {list}}});
    Prepared prepared;
    onDialog([&](TQZWorkListEdit& dialog) {
        prepared = Prepared::of(dialog);
        dialog.cbType->setCurrentText("Other");
        // No business analysis is open in this test, so the handler adds a reason itself.
        dialog.cbReason->addItem("7");
        dialog.cbReason->setCurrentIndex(0);
        dialog.cbSave->click();
    });
    add({item(file, 1, 2, 5), item(file, 1, 2), item(other, 1)}, "AddToWorkListAs");
    EXPECT_TRUE(dialogs.texts().empty());
    // Object and entry belong to each item, so the dialog shows "*" for both, and the plus sign
    // marks 7 as the first of several numbers.
    EXPECT_EQ(prepared, (Prepared{"WorkListEdit for Row: 7+ (several rows)", "*", "*"}));
    Lines rows;
    // Type and reason are the same in all three rows, while object, entry and text to find come
    // from each item. The "*" of the dialog must not reach the sheet.
    for (int row = 9; row <= 11; ++row)
        rows.push_back(sheet().text(row, 1) + " " + sheet().text(row, 2) + " " +
                       sheet().text(row, 3) + " " + sheet().text(row, 4) + " " +
                       sheet().text(row, 6) + " " + sheet().text(row, 104));
    // A reason without a blank is a Reason Id of its own.
    EXPECT_EQ(rows, (Lines{"7 Other PROG MAIN 7 MOVE A TO B", "8 Other PROG MAIN 7 MAIN",
                           "9 Other SUB SUB 7 SUB"}));
}

TEST_F(WorkListTest, CancelWritesNothing) {
    running({{"a.xlsx", {workListSheet()}}});
    onDialog([](TQZWorkListEdit& dialog) { dialog.cbCancel->click(); });
    add({item(file, 1)}, "AddToWorkListAs");
    // Each new row gets its Id in column A, so a missing cell there means that no row was begun.
    EXPECT_EQ(sheet().cells.count({3, 1}), 0u);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(WorkListTest, AddAsWritesIntoTheWorkListWhileABizAnalysisIsVisible) {
    running({{"a.xlsx", {workListSheet()}}, {"b.xlsx", {bizAnalysisSheet()}}});
    // Save is pressed without any change, which is enough for the rows to be written.
    onDialog([](TQZWorkListEdit& dialog) { dialog.cbSave->click(); });
    add({item(file, 1), item(other, 1)}, "AddToWorkListAs");
    EXPECT_EQ(sheet(1, 1).text(3, 1), "1");
    EXPECT_EQ(sheet(1, 1).text(4, 1), "2");
    // The same cell in the analysis book must stay missing: that book is neither a second work
    // list nor a target for the rows.
    EXPECT_EQ(sheet(2, 1).cells.count({3, 1}), 0u);
}

} // namespace
