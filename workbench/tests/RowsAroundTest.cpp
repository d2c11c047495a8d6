// The rows around a statement: the mark, ten rows either side, the header and
// footer texts, paging, entry items, and a screenshot of the window.

#include "StatementFixture.h"

#include <workbench/RowsAroundModel.h>
#include <workbench/TQZRowsAround.h>

#include <platform/Exception.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

using workbench::RowsAroundModel;

// Builds numbered rows in file 1 and turns the text lines of a model into plain numbers, so that a
// whole page can be compared with one short list.
class RowsAroundTest : public StatementFixture {
protected:
    // Statements 1..count, one row each ("row N"), in entry 1.
    void file(int count) {
        // Statement N has the id N * 1000 and the text "row N", so an expected id can be read off
        // a row number: row 20 is statement 20000.
        for (int s = 1; s <= count; ++s)
            row(s * 1000, "row " + std::to_string(s), 1);
        commit();
    }
    // The seventh argument is the entry and the eighth the statement, as the entry test below also
    // uses them.
    static TQZItem statement(std::int32_t id) { return TQZItem(1, 0, 0, 0, 0, 1, 1, id, 0); }

    // The row lines as numbers: N for "     row N", -N for the marked "---> row N".
    static std::vector<int> shown(const RowsAroundModel& model) {
        std::vector<int> rows;
        std::vector<std::string> lines = model.lines();
        // The first two lines are the header and a blank, the last two a blank and the footer.
        // With 25 lines, indexes 2 to 22 remain, which is 21 rows. Adding to i instead of
        // subtracting from the size keeps a short list from wrapping below zero.
        for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The number follows the last blank. The lone mark "---> " of an entry item has
            // nothing after it and would make stoi throw, so the entry test reads the lines
            // itself.
            int number = std::stoi(line.substr(line.rfind(' ') + 1));
            rows.push_back(line.rfind("---> ", 0) == 0 ? -number : number);
        }
        return rows;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> numbers;
        for (int i = from; i <= to; ++i)
            numbers.push_back(i);
        return numbers;
    }
    // For example, around(10, 20, 30) gives 10 to 19, then -20, then 21 to 30. A mark on the first
    // row works too, because a range that ends before it starts is empty.
    static std::vector<int> around(int before, int mark, int after) {
        std::vector<int> numbers = range(before, mark - 1);
        numbers.push_back(-mark);
        std::vector<int> tail = range(mark + 1, after);
        numbers.insert(numbers.end(), tail.begin(), tail.end());
        return numbers;
    }
};

TEST_F(RowsAroundTest, AStatementInTheMiddleShowsTenRowsEitherSideAndBothPagingHints) {
    file(40);
    RowsAroundModel model(statement(20000), *db);
    std::vector<std::string> lines = model.lines();
    // Header, blank, ten rows, the marked row, ten rows, blank and footer make 25.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], RowsAroundModel::kMoreAbove);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "     row 10");
    EXPECT_EQ(lines[12], "---> row 20");
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[24], RowsAroundModel::kMoreBelow);
    EXPECT_EQ(shown(model), around(10, 20, 30));
    // These are the outermost statements shown, ten on either side of 20000.
    EXPECT_EQ(model.TopStatementID(), 10000);
    EXPECT_EQ(model.BottomStatementID(), 30000);
}

TEST_F(RowsAroundTest, TheEdgesOfTheFile) {
    struct Case {
        int rows;
        int mark;
        std::vector<int> expected;
        const char* header;
        const char* footer;
    } cases[] = {
        {40, 1, around(1, 1, 11), RowsAroundModel::kBeginning, RowsAroundModel::kMoreBelow},
        {40, 11, around(1, 11, 21), RowsAroundModel::kBeginning, RowsAroundModel::kMoreBelow},
        {40, 12, around(2, 12, 22), RowsAroundModel::kMoreAbove, RowsAroundModel::kMoreBelow},
        {40, 40, around(30, 40, 40), RowsAroundModel::kMoreAbove, RowsAroundModel::kEnd},
        // Exactly ten rows after the mark still offers PageDown.
        {40, 30, around(20, 30, 40), RowsAroundModel::kMoreAbove, RowsAroundModel::kMoreBelow},
        {5, 3, around(1, 3, 5), RowsAroundModel::kBeginning, RowsAroundModel::kEnd},
    };
    // The two edges differ. Mark 11 has exactly ten rows above it and already reports the
    // beginning, while mark 30 of 40 has exactly ten below it and still offers more.
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + " mark " + std::to_string(c.mark));
        // All cases use file 1 of the same database. Without the delete, the five rows of the last
        // case would be added to the forty already there.
        db->Delete(db->GetTable("QZROW"), "QZFileID = 1", false);
        file(c.rows);
        RowsAroundModel model(statement(c.mark * 1000), *db);
        EXPECT_EQ(shown(model), c.expected);
        EXPECT_EQ(model.lines().front(), c.header);
        EXPECT_EQ(model.lines().back(), c.footer);
    }
}

TEST_F(RowsAroundTest, PagingUpAndDown) {
    file(45);
    RowsAroundModel model(statement(20000), *db);
    // Paging widens the view instead of moving it: rows 1 to 9 are put in front, and the mark and
    // everything down to row 30 stay.
    model.PageUp();
    EXPECT_EQ(shown(model), around(1, 20, 30)) << "statements 1..9 above row 10";
    EXPECT_EQ(model.lines().front(), RowsAroundModel::kBeginning);
    // Zero stands for nothing left above, and the next PageUp changes nothing.
    EXPECT_EQ(model.TopStatementID(), 0);
    model.PageUp();
    EXPECT_EQ(shown(model), around(1, 20, 30)) << "nothing above the first row";
    EXPECT_EQ(model.lines().front(), RowsAroundModel::kBeginning);

    model.PageDown();
    EXPECT_EQ(shown(model), around(1, 20, 40));
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kMoreBelow);
    // Only 41 to 45 are left. Fewer than ten new rows is what turns the footer into the end text.
    model.PageDown();
    EXPECT_EQ(shown(model), around(1, 20, 45));
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kEnd);
    model.PageDown();
    EXPECT_EQ(shown(model), around(1, 20, 45));
}

TEST_F(RowsAroundTest, TenRowsAfterTheMarkAtTheEndPageDownToTheEndOfFile) {
    file(30);
    RowsAroundModel model(statement(20000), *db);
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kMoreBelow);
    // Rows 21 to 30 are already shown, so this finds no further row; only the footer changes.
    model.PageDown();
    EXPECT_EQ(shown(model), around(10, 20, 30));
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kEnd);
}

TEST_F(RowsAroundTest, EveryRowOfTheStatementIsMarkedAndLongStatementsAreShownWhole) {
    // Statement 10 has three rows, statement 5 has fifteen: only the last ten
    // rows before the mark are shown, and PageUp brings the other five first.
    for (int s = 1; s <= 12; ++s) {
        // Row texts are statement * 100 + row, so 510 is the tenth row of statement 5 and no two
        // rows look alike.
        int count = s == 10 ? 3 : s == 5 ? 15 : 1;
        for (int r = 1; r <= count; ++r)
            row(s * 1000, "row " + std::to_string(s * 100 + r), 1);
    }
    commit();
    RowsAroundModel model(statement(10000), *db);
    // Statements 6 to 9 take four of the ten rows before the mark.
    std::vector<int> expected;
    // Six places are left for statement 5. They go to its last rows, 510 to 515, and 501 to 509
    // stay hidden.
    for (int r = 10; r <= 15; ++r)
        expected.push_back(500 + r);
    for (int s = 6; s <= 9; ++s)
        expected.push_back(s * 100 + 1);
    expected.insert(expected.end(), {-1001, -1002, -1003, 1101, 1201});
    EXPECT_EQ(shown(model), expected);
    EXPECT_EQ(model.lines().front(), RowsAroundModel::kMoreAbove)
        << "statement 5 is shown only in part";

    // A page is not held to ten rows here: the nine hidden rows of statement 5 and statements 1 to
    // 4 come in together, thirteen in all. Statement 5 then stands complete, with no row shown
    // twice.
    model.PageUp();
    std::vector<int> full;
    for (int s = 1; s <= 4; ++s)
        full.push_back(s * 100 + 1);
    for (int r = 1; r <= 15; ++r)
        full.push_back(500 + r);
    for (int s = 6; s <= 9; ++s)
        full.push_back(s * 100 + 1);
    full.insert(full.end(), {-1001, -1002, -1003, 1101, 1201});
    EXPECT_EQ(shown(model), full);
    EXPECT_EQ(model.lines().front(), RowsAroundModel::kBeginning);
}

TEST_F(RowsAroundTest, PageDownShowsTheRestOfAStatementCutAtTheTenthRow) {
    row(1000, "row 1", 1);
    for (int r = 1; r <= 12; ++r)
        row(2000, "row " + std::to_string(200 + r), 1);
    row(3000, "row 3", 1);
    commit();
    RowsAroundModel model(statement(1000), *db);
    EXPECT_EQ(shown(model), (std::vector<int>{-1, 201, 202, 203, 204, 205, 206, 207, 208, 209,
                                              210}));
    // Paging has to go on inside statement 2. Continuing with the next statement id would lose
    // rows 211 and 212.
    model.PageDown();
    EXPECT_EQ(shown(model), (std::vector<int>{-1, 201, 202, 203, 204, 205, 206, 207, 208, 209,
                                              210, 211, 212, 3}));
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kEnd);
}

TEST_F(RowsAroundTest, AnEntryItemShowsTheLoneMarkAndTheEntrysFirstRowsThenPagesThroughTheFile) {
    for (int s = 1; s <= 5; ++s)
        row(s * 1000, "row " + std::to_string(s), 1);
    for (int s = 6; s <= 25; ++s)
        row(s * 1000, "row " + std::to_string(s), 2);
    for (int s = 26; s <= 40; ++s)
        row(s * 1000, "row " + std::to_string(s), 3);
    commit();
    // The statement id is 0 and the entry is 2, which holds statements 6 to 25. No row can be
    // marked, so the mark stands alone in front of the entry's first ten rows, 6 to 15.
    RowsAroundModel model(TQZItem(1, 0, 0, 0, 0, 1, 2, 0, 0), *db);
    std::vector<std::string> lines = model.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "---> ");
    EXPECT_EQ(lines[3], "     row 6");
    EXPECT_EQ(lines[12], "     row 15");
    EXPECT_EQ(lines.front(), RowsAroundModel::kMoreAbove);
    EXPECT_EQ(lines.back(), RowsAroundModel::kMoreBelow);
    EXPECT_EQ(model.TopStatementID(), 6000);
    // PageUp crosses into entry 1. Its five rows take indexes 2 to 6 and push the mark down to 7.
    model.PageUp();
    EXPECT_EQ(model.lines()[2], "     row 1");
    EXPECT_EQ(model.lines()[7], "---> ");
    EXPECT_EQ(model.lines().front(), RowsAroundModel::kBeginning);
    model.PageDown();
    // The last row is third from the end, before the blank and the footer. The first PageDown ends
    // at 25, where entry 2 ends, and the next runs on into entry 3.
    EXPECT_EQ(model.lines()[model.lines().size() - 3], "     row 25");
    model.PageDown();
    EXPECT_EQ(model.lines()[model.lines().size() - 3], "     row 35");
    EXPECT_EQ(model.lines().back(), RowsAroundModel::kMoreBelow);
}

TEST_F(RowsAroundTest, AnItemWithoutStatementEntryOrObjectIsRefused) {
    file(3);
    // The constructor itself must throw. A plain try block is used because the message is compared
    // too; FAIL leaves the test if no exception comes.
    try {
        TQZRowsAround window(nullptr, TQZItem(1, 0, 0, 0, 0, 0, 0, 0, 0), db.get());
        FAIL() << "a window was made";
    } catch (const platform::Exception& failure) {
        EXPECT_STREQ(failure.what(), "ShowRowsAround: Can not show rows for this Item");
    }
}

TEST_F(RowsAroundTest, TheWindowShowsTheLinesAndPagesOnKeyUp) {
    file(40);
    TQZRowsAround window(nullptr, statement(20000), db.get());
    EXPECT_EQ(window.windowTitle(), "Show Rows Around");
    EXPECT_EQ(window.size(), QSize(703, 423));
    auto* rows = window.findChild<QPlainTextEdit*>("mmoRows");
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->isReadOnly());
    QStringList lines = rows->toPlainText().split('\n');
    EXPECT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[12], "---> row 20");
    // The key goes to the text box, which is where the focus would be, and only its release is
    // sent. Paging on key press would not pass here.
    QTest::keyRelease(rows, Qt::Key_PageUp);
    lines = rows->toPlainText().split('\n');
    EXPECT_EQ(lines[0], RowsAroundModel::kBeginning);
    EXPECT_EQ(lines[2], "     row 1");
    QTest::keyRelease(rows, Qt::Key_A);
    EXPECT_EQ(rows->toPlainText().split('\n'), lines);
}

TEST_F(RowsAroundTest, AScreenshotShowsTheMarkedStatementAmongItsRows) {
    file(40);
    TQZRowsAround window(nullptr, statement(20000), db.get());
    QPixmap picture = screenshot(window, "TQZRowsAround");
    // The picture is measured in device pixels and the window in logical ones, so the size is
    // scaled by the pixel ratio to hold on high-density screens too.
    EXPECT_EQ(picture.size(), window.size() * picture.devicePixelRatio());
}

} // namespace
