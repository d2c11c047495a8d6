// The row list of the COBOL translation and its written layout: numbering,
// indentation, the automatic period, insertion, and continuation lines for
// rows that would pass column 72.

#include <measure/CobolLayout.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace measure;

// GetRowNumberArea takes its counter by reference and moves it on, so a case needs both the text
// it returns and the value it leaves behind.
struct NumberCase {
    const char* name;
    std::int32_t counter;
    std::string area;
    std::int32_t next;
};

// The area holds five digits and a blank. Past 99999 the low five digits are kept: 100000 prints
// as 00000 and leaves 1, 123456 prints as 23456 and leaves 23457. The wrap shows in the call after
// 99999, which itself still leaves 100000. A counter of zero or below gives six blanks and stays
// as it is.
const NumberCase kNumbers[] = {
    {"seven-then-eight", 7, "00007 ", 8},
    {"zero-gives-blanks", 0, "      ", 0},
    {"negative-gives-blanks", -3, "      ", -3},
    {"last-five-digit-number", 99999, "99999 ", 100000},
    {"wraps-after-99999", 100000, "00000 ", 1},
    {"large-counter-keeps-six-characters", 123456, "23456 ", 23457},
};

TEST(CobolLayoutTest, RowNumberArea) {
    for (const NumberCase& row : kNumbers) {
        SCOPED_TRACE(row.name);
        // A copy, because the call changes its argument and the table is const.
        std::int32_t counter = row.counter;
        EXPECT_EQ(GetRowNumberArea(counter), row.area);
        EXPECT_EQ(counter, row.next);
    }
}

// The indent is three blanks per level above the base, so level 3 over base 1 gives six, and a
// level at or below the base gives none. The padding counts characters, not bytes, and is empty
// when the text is already longer than the length asked for.
TEST(CobolLayoutTest, IndentCommentAreaAndSpaces) {
    EXPECT_EQ(GetIndent(3, 1), "      ");
    EXPECT_EQ(GetIndent(1, 1), "");
    EXPECT_EQ(GetIndent(0, 2), "");
    EXPECT_EQ(GetCommentArea(true), "*");
    EXPECT_EQ(GetCommentArea(false), " ");
    EXPECT_EQ(GetSpaceToLength(5, "ab"), "   ");
    EXPECT_EQ(GetSpaceToLength(2, "abc"), "");
    EXPECT_EQ(GetSpaceToLength(3, "\xc3\xa4"), "  "); // one character, two bytes
}

struct RowCase {
    const char* name;
    std::int32_t level, base;
    bool comment;
    bool noPeriod;
    std::string row;
};

// A row is the comment area, the indent and the text. Level 2 over base 1 is one blank plus three,
// and being exactly one level above its base it also gets the period unless noPeriod is set. Level
// 3 over base 1 has seven blanks and no period.
const RowCase kRows[] = {
    {"period-one-above-base", 2, 1, false, false, "    MOVE."},
    {"period-suppressed", 2, 1, false, true, "    MOVE"},
    {"two-above-no-period", 3, 1, false, false, "       MOVE"},
    {"at-base-neither", 1, 1, false, false, " MOVE"},
    {"comment-row", 1, 0, true, true, "*   MOVE"},
};

TEST(CobolLayoutTest, AddCobolRowLaysOutAndAppends) {
    for (const RowCase& row : kRows) {
        SCOPED_TRACE(row.name);
        CobolRows rows = {"a"};
        // An insert position of -1 appends, and the answer is the index of the new row, here 1
        // because "a" holds index 0.
        EXPECT_EQ(AddCobolRow(rows, "MOVE", row.level, row.base, row.comment, -1, row.noPeriod), 1);
        EXPECT_EQ(rows.back(), row.row);
    }
}

// The position names the row to insert after, so 4 puts the new row at index 5 and moves the old
// row "5" to index 6.
TEST(CobolLayoutTest, InsertAfterFourIsRowFive) {
    CobolRows rows = {"0", "1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(AddCobolRow(rows, "X", 1, 0, true, 4, true), 5);
    EXPECT_EQ(rows[5], "*   X");
    EXPECT_EQ(rows[6], "5");
    EXPECT_EQ(rows.size(), 8u);
}

// Every line is 86 characters and CR LF; the sequence runs on through
// continuation lines.
void expectLines(const std::string& text, std::size_t count) {
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        // Without this stop a missing CR LF would leave end at npos, end + 2 would wrap round to
        // 1, and the loop would never finish. The assertion leaves just this helper, not the test
        // that called it.
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end - at, 86u) << text.substr(at, end - at);
        at = end + 2;
        ++lines;
    }
    EXPECT_EQ(lines, count);
}

TEST(CobolLayoutTest, ShortRowsArePaddedAndNumbered) {
    const std::string text = CobolFileText({" A.", "*B"});
    expectLines(text, 2);
    EXPECT_EQ(text.substr(0, 9), "00001  A.");
    // The second line starts at 88: 86 characters and the two of CR LF.
    EXPECT_EQ(text.substr(88, 8), "00002 *B");
}

TEST(CobolLayoutTest, LongRowContinuesAtABlankInAreaB) {
    std::string row = "    MOVE";
    // The row grows by five characters from 8 until it reaches 93, well past the 66 that fit from
    // column 7 to column 72.
    while (row.size() < 90)
        row += " WORD";
    const std::vector<std::string> lines = CobolLinesOf(row);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), 66u);
    EXPECT_EQ(lines[1].substr(0, 5), "     ");
    // The blank at the break belongs to neither line, so it has to be put back to get the row
    // again. The continuation's own five blanks bring its text to column 12.
    EXPECT_EQ(lines[0] + " " + lines[1].substr(5), row);
    expectLines(CobolFileText({row}), 2);
}

// The literal has 82 characters with its quotes. Its first line takes five blanks and 61 of them,
// which fills the 66. The last line carries the other 21 after the hyphen, four blanks and a
// repeated quote, which is why six characters are cut from it and five from the line before.
TEST(CobolLayoutTest, LongLiteralContinuesByTheContinuationRule) {
    const std::string literal = "'" + std::string(80, 'X') + "'";
    const std::string row = "    DISPLAY " + literal;
    const std::vector<std::string> lines = CobolLinesOf(row);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "    DISPLAY");
    EXPECT_EQ(lines[1].size(), 66u);
    EXPECT_EQ(lines[1].substr(0, 6), "     '");
    EXPECT_EQ(lines[2].substr(0, 6), "-    '");
    // The literal runs to column 72 and goes on after the repeated quote.
    EXPECT_EQ(lines[1].substr(5) + lines[2].substr(6), literal);
}

TEST(CobolLayoutTest, LongCommentGoesOnAsComments) {
    const std::string row = "*" + std::string(100, 'C');
    const std::vector<std::string> lines = CobolLinesOf(row);
    ASSERT_EQ(lines.size(), 2u);
    // A comment may run on to column 80, so its limit is 74 characters where code has 66.
    EXPECT_EQ(lines[0].size(), 74u);
    EXPECT_EQ(lines[1][0], '*');
    // A comment that ends in column 80 stays one line.
    EXPECT_EQ(CobolLinesOf("*" + std::string(73, 'C')).size(), 1u);
}

} // namespace
