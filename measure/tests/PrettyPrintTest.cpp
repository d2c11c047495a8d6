// The pretty print of stored words: the joining rules, empty lines for lines
// without words, indentation by section level and strings and comments cut
// from the source line.

#include <measure/PrettyPrint.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace measure;

// Builds one stored word with the fields the printer is tested on. Type -1 and section level 1 are
// the defaults, so a test spells out a type or level just where its outcome depends on it.
// LanguageID is not set here; the COBOL test sets it on top of this helper.
GenerateWord word(std::int32_t row, std::int32_t pos, const std::string& text,
                  std::int32_t type = -1, std::int32_t level = 1) {
    GenerateWord w;
    w.RowID = row;
    w.PosID = pos;
    w.Word = text;
    w.WordType = type;
    w.SectionLevel = level;
    return w;
}

// Answers every row with an empty line. There is then no source spelling to take over, so the
// output has to come from the stored words and the joining rules alone.
const LineTextReader kNoSource = [](std::int32_t) { return std::string(); };

TEST(PrettyPrintTest, BracketsCommasAndPointsJoinWithoutBlanks) {
    const GenerateWords words = {word(1, 1, "CALL"), word(1, 6, "FOO"), word(1, 9, "("),
                                 word(1, 10, "A"),   word(1, 11, ","),  word(1, 13, "B"),
                                 word(1, 14, ")"),   word(1, 15, "X"),  word(1, 16, "."),
                                 word(1, 17, "Y"),   word(1, 18, ";", 2), word(1, 19, "Z")};
    // The blanks follow from the words, not from their columns: Z starts at column 19, directly
    // after the semicolon at 18, and still gets a blank, while X after the closing bracket and Y
    // after the point get none.
    EXPECT_EQ(PrettyPrintLines(words, kNoSource),
              std::vector<std::string>{"CALL FOO(A, B)X.Y; Z"});
}

TEST(PrettyPrintTest, SkippedLinesComeOutEmptyAndLevelsIndent) {
    const GenerateWords words = {word(5, 1, "A", -1, 2), word(6, 4, "B", -1, 3),
                                 word(8, 1, "C", -1, 1)};
    // Rows 1 to 4 and row 7 have no words and come out empty, so the index of a result line stays
    // its row minus one. The first line is not indented although its level is 2; level 3 below it
    // gives three blanks, and level 1, lower than the start, gives none.
    EXPECT_EQ(PrettyPrintLines(words, kNoSource),
              (std::vector<std::string>{"", "", "", "", "A", "   B", "", "C"}));
}

TEST(PrettyPrintTest, StringsAndCommentsAreCutFromTheSourceLine) {
    const std::map<std::int32_t, std::string> source = {
        {1, "  //   Keep   THIS  spacing  "},
        {2, "x = \"Mixed  Case\" + y; /* note */"}};
    // The map's at() throws for a row it does not hold, so a read of any row other than 1 and 2
    // would fail the test.
    const LineTextReader line = [&](std::int32_t row) { return source.at(row); };
    // The positions must match the columns of the source text, since the cut starts from them: the
    // opening quote is at column 5 and the closing one at 17, which makes the two blanks inside
    // "Mixed  Case" part of the literal. The // has type 15 while the words after it have 402, so
    // the comment must be found from its first word.
    const GenerateWords words = {
        word(1, 3, "//", 15), word(1, 8, "KEEP", 402), word(1, 15, "THIS", 402),
        word(1, 21, "SPACING", 402),
        word(2, 1, "X"), word(2, 3, "="), word(2, 5, "\"", 400), word(2, 6, "MIXED", 400),
        word(2, 13, "CASE", 400), word(2, 17, "\"", 400), word(2, 19, "+"), word(2, 21, "Y"),
        word(2, 22, ";", 2), word(2, 24, "/*", 402), word(2, 27, "NOTE", 402),
        word(2, 32, "*/", 402)};
    EXPECT_EQ(PrettyPrintLines(words, line),
              (std::vector<std::string>{"  //   Keep   THIS  spacing",
                                        "x = \"Mixed  Case\" + y; /* note */"}));
}

// A literal is written as the source spells it from its opening quote to its
// closing one, whatever type a context gave the words inside it.
TEST(PrettyPrintTest, ALiteralKeepsItsTextWhateverTheTypesOfItsWords) {
    // The source is a single line that serves whatever row is asked for, and the expected text is
    // the one line that must result. The name goes into the failure trace.
    struct Case {
        const char* name;
        std::string source;
        GenerateWords words;
        std::string expected;
    };
    // The quotes have type 400, but the words between them may have 438 or 100002, so a literal
    // has to be followed from quote to quote and not by type. An apostrophe inside double quotes
    // must not end it, a doubled quote must not be split by a blank, and a literal without a
    // closing quote runs to the end of its line. Blanks outside literals still shrink: seven
    // before USING become one.
    const Case cases[] = {
        {"called-program",
         "CALL 'CobDatFt'       USING X.",
         {word(1, 1, "CALL", 162), word(1, 6, "'", 400), word(1, 7, "COBDATFT", 100002),
          word(1, 15, "'", 400), word(1, 23, "USING"), word(1, 29, "X"), word(1, 30, ".")},
         "CALL 'CobDatFt' USING X."},
        {"inner-quote-of-the-other-kind",
         "MOVE \"it's  Me\"   TO X",
         {word(1, 1, "MOVE"), word(1, 6, "\"", 400), word(1, 7, "IT", 400), word(1, 9, "'", 400),
          word(1, 10, "S", 400), word(1, 13, "ME", 438), word(1, 15, "\"", 400),
          word(1, 19, "TO"), word(1, 22, "X")},
         "MOVE \"it's  Me\" TO X"},
        {"doubled-quote",
         "MOVE 'A''b  C'  TO X",
         {word(1, 1, "MOVE"), word(1, 6, "'", 400), word(1, 7, "A", 438), word(1, 8, "'", 400),
          word(1, 9, "'", 400), word(1, 10, "B", 438), word(1, 13, "C", 438),
          word(1, 14, "'", 400), word(1, 17, "TO"), word(1, 20, "X")},
         "MOVE 'A''b  C' TO X"},
        {"two-literals-with-code-between",
         "X('a  B'   ,   'C')",
         {word(1, 1, "X"), word(1, 2, "("), word(1, 3, "'", 400), word(1, 4, "A", 438),
          word(1, 7, "B", 438), word(1, 8, "'", 400), word(1, 12, ","), word(1, 16, "'", 400),
          word(1, 17, "C", 100002), word(1, 18, "'", 400), word(1, 19, ")")},
         "X('a  B', 'C')"},
        {"continued-on-the-next-line",
         "DISPLAY 'Part   ONE",
         {word(1, 1, "DISPLAY"), word(1, 9, "'", 400), word(1, 10, "PART", 100002),
          word(1, 17, "ONE", 438)},
         "DISPLAY 'Part   ONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineTextReader line = [&](std::int32_t) { return c.source; };
        EXPECT_EQ(PrettyPrintLines(c.words, line), std::vector<std::string>{c.expected});
    }
}

// COBOL reads its lines by column: what stands before a line's first word (the
// sequence area, the indicator, the blanks of area A) and the identification
// area stay in their columns, a line without words keeps its columns, words
// join without a blank where the source has none, and a line that leaves a
// literal open for the next line stays as it is.
TEST(PrettyPrintTest, CobolLinesKeepTheirColumns) {
    // Columns 1 to 72, then the identification area.
    const auto identified = [](const std::string& code, const std::string& identification) {
        // Pads the code so that the identification starts in column 73. The code may be at most 72
        // characters long, because the subtraction is unsigned and would wrap to a huge count.
        // "000300" gets 66 blanks.
        return code + std::string(72 - code.size(), ' ') + identification;
    };
    const std::map<std::int32_t, std::string> source = {
        {1, "000100 MAIN-PARA."},
        {2, identified("000200     MOVE   WS-A (1)    TO    WS-B.", "SEQ00002")},
        {3, identified("000300", "SEQ00003")},
        {4, "000400     05  WS-C     PIC S9(10)V99."},
        {5, "000500     DISPLAY 'Part   one"},
        {6, "000600-    'two'."}};
    const LineTextReader line = [&](std::int32_t row) { return source.at(row); };
    auto cobol = [](std::int32_t row, std::int32_t pos, const std::string& text,
                    std::int32_t type = -1) {
        // The language is the one difference from word(), so the column rules tested here must
        // depend on LanguageID.
        GenerateWord w = word(row, pos, text, type);
        w.LanguageID = 20570;
        return w;
    };
    // Row 3 is left out on purpose: it has a line number and an identification but no words. In
    // row 4 the picture S9(10)V99 is stored as five words whose positions touch (29, 31, 32, 34,
    // 35), which is how the printer can tell that no blank belongs between them. WS-A and its
    // bracket have a blank at column 23 and keep it.
    const GenerateWords words = {
        cobol(1, 8, "MAIN-PARA", 446), cobol(1, 17, ".", 2),
        cobol(2, 12, "MOVE"), cobol(2, 19, "WS-A", 438), cobol(2, 24, "(", 6),
        cobol(2, 25, "1", 448), cobol(2, 26, ")", 7), cobol(2, 31, "TO"),
        cobol(2, 37, "WS-B", 438), cobol(2, 41, ".", 2),
        cobol(4, 12, "05", 439), cobol(4, 16, "WS-C", 437), cobol(4, 25, "PIC", 442),
        cobol(4, 29, "S9", 440), cobol(4, 31, "(", 99401), cobol(4, 32, "10", 441),
        cobol(4, 34, ")", 7), cobol(4, 35, "V99", 442), cobol(4, 38, ".", 2),
        cobol(5, 12, "DISPLAY"), cobol(5, 20, "'", 400), cobol(5, 21, "PART", 400),
        cobol(5, 28, "ONE", 400),
        cobol(6, 12, "'", 400), cobol(6, 13, "TWO", 400), cobol(6, 16, "'", 400),
        cobol(6, 17, ".", 2)};
    EXPECT_EQ(PrettyPrintLines(words, line),
              (std::vector<std::string>{
                  "000100 MAIN-PARA.",
                  identified("000200     MOVE WS-A (1) TO WS-B.", "SEQ00002"),
                  source.at(3),
                  "000400     05 WS-C PIC S9(10)V99.",
                  source.at(5),
                  "000600-    'two'."}));
}

// Columns 1 to 6 of these NATURAL lines give no words, so code starts in column 7.
TEST(PrettyPrintTest, ACommentThatOpensItsLineKeepsItsColumn) {
    struct Case {
        const char* name;
        std::vector<std::string> source; // line 1, 2, ...
        GenerateWords words;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"asterisk-in-the-code-column-stays-a-comment-row",
         {"000010DEFINE DATA", "000020  * NOT", "000030* NOTE"},
         {word(1, 7, "DEFINE", -1, 1), word(1, 14, "DATA", 111, 2),
          word(2, 9, "*", -1, 2), word(2, 11, "NOT", -1, 2), word(3, 7, "*", 402, 2),
          word(3, 9, "NOTE", 402, 2)},
         {"DEFINE DATA", "   * NOT", "* NOTE"}},
        {"slash-star-right-of-the-code-column-stays-right-of-it",
         {"000010DEFINE DATA", "000020  /* NOTE", "000030/ NOTE"},
         {word(1, 7, "DEFINE", -1, 1), word(1, 14, "DATA", 111, 2),
          word(2, 9, "/*", 402, 4), word(2, 12, "NOTE", 402, 4), word(3, 7, "/", 402, 4),
          word(3, 9, "NOTE", 402, 4)},
         {"DEFINE DATA", "  /* NOTE", "/ NOTE"}},
        {"a-comment-after-code-leaves-the-indent-to-the-level",
         {"000010DEFINE DATA", "000020#A := 1 /* NOTE"},
         {word(1, 7, "DEFINE", -1, 1), word(1, 14, "DATA", 111, 2), word(2, 7, "#A", -1, 2),
          word(2, 10, ":=", -1, 2), word(2, 13, "1", -1, 2), word(2, 15, "/*", 402, 3),
          word(2, 18, "NOTE", 402, 3)},
         {"DEFINE DATA", "   #A := 1 /* NOTE"}},
        {"the-leftmost-first-word-sets-the-column",
         {"    using X;", "// top", "        // inner"},
         {word(1, 5, "USING", -1, 1), word(1, 11, "X", -1, 1), word(1, 12, ";", 2, 1),
          word(2, 1, "//", 15, 1), word(2, 4, "TOP", 402, 1), word(3, 9, "//", 15, 2),
          word(3, 12, "INNER", 402, 2)},
         {"using X;", "// top", "        // inner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineTextReader line = [&c](std::int32_t row) {
            // Rows count from 1 and the vector from 0. A row of 0 wraps to a huge index, which
            // at() rejects with an exception.
            return c.source.at(static_cast<std::size_t>(row) - 1);
        };
        EXPECT_EQ(PrettyPrintLines(c.words, line), c.expected);
    }
}

TEST(PrettyPrintTest, ALineCutByTheLoadGoesOnWithTheStoredWords) {
    // The load keeps 250 characters of a longer line and marks the cut.
    const std::string stored = std::string(240, ' ') + "Go(\"abcdefghij" + "...!!";
    const LineTextReader line = [&](std::int32_t) { return stored; };
    // The long word starts at column 245, where the source still shows its first ten letters, but
    // runs past the cut. It must come out whole from the stored word, in capitals, and neither the
    // partial spelling nor the cut mark may reach the output. The 240 leading blanks go as well,
    // since the line is indented by its level.
    const GenerateWords words = {word(1, 241, "GO"), word(1, 243, "("),
                                 word(1, 244, "\"", 400), word(1, 245, "ABCDEFGHIJKLMNOP", 400),
                                 word(1, 261, "\"", 400), word(1, 262, ")"),
                                 word(1, 264, "LATE")};
    EXPECT_EQ(PrettyPrintLines(words, line),
              std::vector<std::string>{"Go(\"ABCDEFGHIJKLMNOP\")LATE"});
}

TEST(PrettyPrintTest, AWordPastTheCutTakesASpellingTheFileShows) {
    // Line 1 is cut by the load; lines 2 and 3 show two spellings of VALUE.
    const std::vector<std::string> source = {std::string(240, ' ') + "Go(x, valu" + "...!!",
                                             "int value = Value;", "out"};
    const LineTextReader line = [&](std::int32_t row) {
        return source.at(static_cast<std::size_t>(row) - 1);
    };
    const GenerateWords words = {
        word(1, 241, "GO", 438), word(1, 243, "("), word(1, 244, "X", 438), word(1, 245, ","),
        word(1, 247, "VALUE", 431), word(1, 253, "VALUE", 438), word(1, 259, "OUT", -1),
        word(1, 263, "LATE", 438), word(1, 267, ")"),
        word(2, 1, "INT", -1),      word(2, 5, "VALUE", 438), word(2, 11, "=", 8),
        word(2, 13, "VALUE", 431),  word(2, 18, ";", 2),      word(3, 1, "OUT", -1)};
    EXPECT_EQ(PrettyPrintLines(words, line)[0], "Go(x, Value value out LATE)");
}

TEST(PrettyPrintTest, NoWordsNoLines) {
    // The reader is empty as well, so the result has to come without asking for a source line.
    EXPECT_TRUE(PrettyPrintLines({}, {}).empty());
}

} // namespace
