// The NATURAL to COBOL translation over hand-written stored words: the head,
// leading comments, the working-storage items of collected data definitions,
// views and global data areas, and the procedure rules' edge cases.

#include "NaturalSource.h"

#include <measure/NaturalToCobol.h>

#include <platform/Exception.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace measure;
using measuretest::NaturalSource;

// Word types as the stored words carry them. A type alone does not settle a statement: kBlockEnd
// stands on END-IF, END-FOR, END-DECIDE and END-NOREC alike, and kLoop also on the FOR of DECIDE
// FOR, so the word's text matters too.
constexpr std::int32_t kLevel = 439, kName = 437, kBounds = 440, kFormat = 442, kComment = 402,
                       kString = 400, kUse = 438, kCompare = 8, kBlockEnd = 147, kIf = 170,
                       kElse = 174, kLoop = 99011, kUsing = 100001, kSubroutine = 431;

// The rows strictly between the first row equal to from and the first equal to to. A heading that
// is missing or out of order gives an empty list, so the caller's comparison fails instead of
// walking past the end. EXPECT is used because ASSERT cannot leave a function that returns a
// value.
std::vector<std::string> between(const CobolRows& rows, const std::string& from,
                                 const std::string& to) {
    auto begin = std::find(rows.begin(), rows.end(), from);
    auto end = std::find(rows.begin(), rows.end(), to);
    EXPECT_NE(begin, rows.end());
    EXPECT_NE(end, rows.end());
    if (begin == rows.end() || end == rows.end() || end < begin)
        return {};
    return {begin + 1, end};
}

// The procedure division's rows without blank rows, leading blanks cut.
std::vector<std::string> procedure(const CobolRows& rows) {
    // Good for tests about wording and order. Those that check indentation look at the raw rows,
    // since trimming would hide it. A row holding just a period is not blank and stays.
    std::vector<std::string> out;
    auto at = std::find(rows.begin(), rows.end(), " PROCEDURE DIVISION.");
    EXPECT_NE(at, rows.end());
    for (++at; at != rows.end(); ++at) {
        const std::string trimmed(platform::trim(*at));
        if (!trimmed.empty())
            out.push_back(trimmed);
    }
    return out;
}

TEST(NaturalToCobolTest, HeadBoxAndLeadingComments) {
    NaturalSource source;
    NaturalObject object;
    object.ObjectName = "PROG1";
    source.add(1000, 2, "* FIRST LINE", {{"*", kComment}, {"FIRST", kComment}}, object.OwnWords);
    // The two blanks after the asterisk must come through to the output row unchanged.
    source.add(2000, 2, "*  SECOND", {{"*", kComment}, {"SECOND", kComment}}, object.OwnWords);
    source.add(3000, 1, "DEFINE DATA LOCAL", {{"DEFINE", -1}, {"DATA", 111}, {"LOCAL", -1}},
               object.OwnWords);
    NaturalToCobol translator(source.reader());
    const CobolRows rows = translator.Translate(object);
    // Ten rows: three of identification, three of box, a blank one, the two comments, and the
    // environment heading that shows the comments stand before it.
    const CobolRows head(rows.begin(), rows.begin() + 10);
    EXPECT_EQ(head, (CobolRows{
                        " IDENTIFICATION DIVISION.", " PROGRAM-ID.     PROG1.", " ",
                        "*+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +",
                        "*+ Source translated from Natural to Cobol by Veltrane v2.2.2.10       +",
                        "*+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +",
                        " ", "* FIRST LINE", "*  SECOND", " ENVIRONMENT DIVISION."}));
    EXPECT_EQ(rows[3].size(), 72u); // the box ends in column 78
}

// One object with a definition for each shape of format and bounds; the expected rows follow in
// the same order.
TEST(NaturalToCobolTest, DataDefinitionsBecomeWorkingStorageItems) {
    NaturalSource source;
    NaturalObject object;
    object.ObjectName = "DATA1";
    GenerateWords& w = object.OwnWords;
    source.add(1000, 2, "1 #NAME (A20)", {{"1", kLevel}, {"#NAME", kName}, {"(", 0}, {"A20", kFormat}, {")", 7}}, w);
    source.add(2000, 2, "1 #COUNT (N5)", {{"1", kLevel}, {"#COUNT", kName}, {"N5", kFormat}}, w);
    // A level 2 item is indented three blanks more than level 1. I4 keeps its 4 as the digit count
    // and gains COMP, and the INIT value follows as VALUE 5.
    source.add(3000, 2, "2 #X (I4) INIT <5>",
               {{"2", kLevel}, {"#X", kName}, {"I4", kFormat}, {"INIT", -1}, {"<", 8}, {"5", 448}, {">", 8}}, w);
    // Bounds without a format make a group: it is set off by a blank row and written without
    // OCCURS.
    source.add(4000, 2, "1 #GRP (1:10)", {{"1", kLevel}, {"#GRP", kName}, {"1:10", kBounds}}, w);
    // The count is upper minus lower plus one, here 10 - 1 + 1 = 10.
    source.add(5000, 2, "1 #T (A10/1:10)", {{"1", kLevel}, {"#T", kName}, {"A10", kFormat}, {"1:10", kBounds}}, w);
    // #MAX is no number, so no count can be worked out. The upper bound is written between
    // question marks with the lower bound behind it, giving ?#MAX?1.
    source.add(6000, 2, "1 #T (A10/1:#MAX)", {{"1", kLevel}, {"#T", kName}, {"A10", kFormat}, {"1:#MAX", kBounds}}, w);
    // 7.2 is not a whole number, so the entire format is marked instead of being cut to 7.
    source.add(7000, 2, "1 #P (N7.2)", {{"1", kLevel}, {"#P", kName}, {"N7.2", kFormat}}, w);
    // P has no picture of its own here: the question mark takes the picture's place and the length
    // 5 is kept. L below is handled alike, its missing length counting as 1.
    source.add(8000, 2, "1 #D (P5)", {{"1", kLevel}, {"#D", kName}, {"P5", kFormat}}, w);
    source.add(9000, 2, "1 #L (L)", {{"1", kLevel}, {"#L", kName}, {"L", kFormat}}, w);
    source.add(10000, 2, "1 #E (A1) INIT <'Y'", {{"1", kLevel}, {"#E", kName}, {"A1", kFormat}, {"INIT", -1}, {"<", 8}, {"'", kString}}, w);
    NaturalToCobol translator(source.reader());
    const CobolRows rows = translator.Translate(object);
    EXPECT_EQ(between(rows, " WORKING-STORAGE SECTION.", " LINKAGE SECTION."),
              (CobolRows{" ", "    ", "    01 #NAME PIC X(20).", "    01 #COUNT PIC 9(5).",
                         "       02 #X PIC 9(4) COMP VALUE 5.", "    ", "    01 #GRP.",
                         "    01 #T PIC X(10) OCCURS 10.", "    01 #T PIC X(10) OCCURS ?#MAX?1.",
                         "    01 #P PIC 9(?N7.2?).", "    01 #D PIC ?(5).", "    01 #L PIC ?(1).",
                         "    01 #E PIC X(1) VALUE .", " "}));
}

// DataItemText called directly, without a translator, for cases the stored words above do not
// cover.
TEST(NaturalToCobolTest, ItemTextsWriteTwoDigitLevels) {
    EXPECT_EQ(DataItemText("10", "#Z", "A1", "", ""), "10 #Z PIC X(1).");
    // A one-digit level is padded to 01. B without a length gives a bare X, with no length in
    // brackets.
    EXPECT_EQ(DataItemText("1", "#B", "B", "", ""), "01 #B PIC X.");
    // A lower bound of 0 counts as an element: 4 - 0 + 1 = 5.
    EXPECT_EQ(DataItemText("3", "#C", "C4", "0:4", ""), "03 #C PIC X(4) OCCURS 5.");
    // A level that is no number has no marked form and throws, unlike a bad length or bound.
    EXPECT_THROW(DataItemText("X", "#Y", "A1", "", ""), platform::Exception);
}

// Lengths and bounds are read as 32-bit numbers. One that does not fit is shown between question
// marks, so the row is still written and the reader can see what was there.
TEST(NaturalToCobolTest, ALengthOrBoundPastTheIntegerRangeIsMarked) {
    struct Case {
        const char* format;
        const char* bounds;
        const char* text;
    };
    // 2147483647 is the largest length taken, and 2147483648 is marked with its letter. Where
    // either bound is too big, the upper one is marked and the lower follows. Both bounds of
    // -2147483648:2147483647 fit, but their count is 2147483647 + 2147483648 + 1 = 4294967296, so
    // the sum needs a wider type than the bounds. One leading plus is accepted, +1:+3 giving 3,
    // whereas the double sign in +-3 is not a number.
    const Case cases[] = {
        {"A99999999999", "", "01 #V PIC X(?A99999999999?)."},
        {"N2147483648", "", "01 #V PIC 9(?N2147483648?)."},
        {"I2147483647", "", "01 #V PIC 9(2147483647) COMP."},
        {"A1", "1:99999999999", "01 #V PIC X(1) OCCURS ?99999999999?1."},
        {"A1", "-99999999999:1", "01 #V PIC X(1) OCCURS ?1?-99999999999."},
        {"A1", "-2147483648:2147483647", "01 #V PIC X(1) OCCURS 4294967296."},
        {"A1", "+1:+3", "01 #V PIC X(1) OCCURS 3."},
        {"A+5", "1:+-3", "01 #V PIC X(5) OCCURS ?+-3?1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.bounds);
        EXPECT_EQ(DataItemText("1", "#V", c.format, c.bounds, ""), c.text);
    }
}

// The SQLCA include stands once, before the first view. The table after OF names the FILLER and
// the include; the view's own name, V1 or V2, is not written.
TEST(NaturalToCobolTest, TwoViewsWriteTheSqlcaOnceAndNoViewFields) {
    NaturalSource source;
    NaturalObject object;
    object.ObjectName = "VIEWS";
    GenerateWords& w = object.OwnWords;
    source.add(1000, 2, "1 V1 VIEW OF EMPLOYEES", {{"1", kLevel}, {"V1", kName}, {"VIEW", 0}, {"OF", 99409}, {"EMPLOYEES", 0}}, w);
    // Fields below a view are left out of the rows, since the include stands in for them.
    source.add(2000, 2, "2 NAME (A20)", {{"2", kLevel}, {"NAME", kName}, {"A20", kFormat}}, w);
    source.add(3000, 2, "1 V2 VIEW OF CARS", {{"1", kLevel}, {"V2", kName}, {"VIEW", 0}, {"OF", 99409}, {"CARS", 0}}, w);
    source.add(4000, 2, "2 MAKE (A10)", {{"2", kLevel}, {"MAKE", kName}, {"A10", kFormat}}, w);
    // Back at level 1 and no view, so this item is written again: the skipping of fields ends with
    // the view.
    source.add(5000, 2, "1 #N (N3)", {{"1", kLevel}, {"#N", kName}, {"N3", kFormat}}, w);
    NaturalToCobol translator(source.reader());
    const CobolRows rows = translator.Translate(object);
    EXPECT_EQ(between(rows, " WORKING-STORAGE SECTION.", " LINKAGE SECTION."),
              (CobolRows{" ", "    ", "    01 FILLER PIC X(12)  VALUE 'SQLCA'.",
                         "    EXEC SQL INCLUDE SQLCA END-EXEC.", "    ", "    ",
                         "    01 FILLER PIC X(12)  VALUE 'EMPLOYEES'.",
                         "    EXEC SQL INCLUDE EMPLOYEES END-EXEC.", "    ", "    ",
                         "    01 FILLER PIC X(12)  VALUE 'CARS'.",
                         "    EXEC SQL INCLUDE CARS END-EXEC.", "    ",
                         "    01 #N PIC 9(3).", " "}));
}

TEST(NaturalToCobolTest, GlobalUsingMovesTheCommentsAboveItToTheLinkage) {
    NaturalSource source;
    NaturalObject object;
    object.ObjectName = "GLOB";
    GenerateWords& w = object.OwnWords;
    // Stands before DEFINE DATA and so counts as a leading comment of the head; it is expected in
    // neither section below.
    source.add(500, 2, "* HEADER", {{"*", kComment}, {"HEADER", kComment}}, w);
    source.add(1000, 2, "DEFINE DATA", {{"DEFINE", -1}, {"DATA", 111}}, w);
    source.add(2000, 2, "* ONE", {{"*", kComment}, {"ONE", kComment}}, w);
    source.add(3000, 2, "* TWO", {{"*", kComment}, {"TWO", kComment}}, w);
    source.add(4000, 2, "* THREE", {{"*", kComment}, {"THREE", kComment}}, w);
    // A global area is copied in the linkage section and takes the three comments above it along.
    // The local one stays in working storage, where none of those comments may be left behind.
    source.add(5000, 2, "GLOBAL USING GDA1", {{"GLOBAL", -1}, {"USING", 143}, {"GDA1", kUsing}}, w);
    source.add(6000, 2, "LOCAL USING LDA1", {{"LOCAL", -1}, {"USING", 143}, {"LDA1", kUsing}}, w);
    NaturalToCobol translator(source.reader());
    const CobolRows rows = translator.Translate(object);
    EXPECT_EQ(between(rows, " WORKING-STORAGE SECTION.", " LINKAGE SECTION."),
              (CobolRows{" ", "    COPY LDA1.", " "}));
    EXPECT_EQ(between(rows, " LINKAGE SECTION.", " PROCEDURE DIVISION."),
              (CobolRows{"* ONE", "* TWO", "* THREE", "    COPY GDA1.", "    "}));
}

// An entry without words. The tests fill Words through source.add before they hand the entry to
// translate, which works on a copy.
NaturalEntry entry(std::int32_t id, const std::string& name) {
    NaturalEntry e;
    e.EntryID = id;
    e.EntryName = name;
    return e;
}

// Translates a program that has entries but no definitions or leading comments of its own. The
// reader looks lines up in source by pointer, so source must outlive the call.
CobolRows translate(const NaturalSource& source, std::vector<NaturalEntry> entries,
                    std::vector<std::string>* warnings = nullptr) {
    NaturalObject object;
    object.ObjectName = "PGM";
    object.Entries = std::move(entries);
    NaturalToCobol translator(source.reader());
    CobolRows rows = translator.Translate(object);
    // Warnings belong to the translator, so they are copied out after Translate and before it goes
    // out of scope.
    if (warnings != nullptr)
        *warnings = translator.Warnings();
    return rows;
}

// Each VALUE turns into WHEN with its literal, and NONE into WHEN OTHER. IGNORE writes no row, so
// WHEN OTHER is followed directly by the end.
TEST(NaturalToCobolTest, DecideOnBecomesEvaluate) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    s.add(1000, 2, "DECIDE ON FIRST VALUE OF #X", {{"DECIDE", 176}, {"ON", -1}, {"FIRST", -1}, {"VALUE", -1}, {"OF", -1}, {"#X", kUse}}, main.Words);
    s.add(2000, 3, "VALUE 'A'", {{"VALUE", -1}, {"'", kString}, {"A", kString}, {"'", kString}}, main.Words);
    s.add(3000, 4, "MOVE 1 TO #Y", {{"MOVE", -1}, {"1", 448}, {"TO", 158}, {"#Y", kUse}}, main.Words);
    s.add(4000, 3, "NONE", {{"NONE", -1}}, main.Words);
    s.add(5000, 4, "IGNORE", {{"IGNORE", -1}}, main.Words);
    s.add(6000, 2, "END-DECIDE", {{"END-DECIDE", kBlockEnd}}, main.Words);
    EXPECT_EQ(procedure(translate(s, {main})),
              (std::vector<std::string>{"EVALUATE #X", "WHEN 'A'", "MOVE 1 TO #Y", "WHEN OTHER",
                                        "END-EVALUATE"}));
}

TEST(NaturalToCobolTest, DecideForBecomesIfElseIf) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    // FOR carries the loop type here, yet no PERFORM may come of it: DECIDE in front makes it a
    // choice. The first WHEN opens the IF, the second continues it as ELSE IF, and one END-IF
    // closes the whole.
    s.add(1000, 2, "DECIDE FOR FIRST CONDITION", {{"DECIDE", 176}, {"FOR", kLoop}, {"FIRST", -1}, {"CONDITION", -1}}, main.Words);
    s.add(2000, 3, "WHEN #A = 1", {{"WHEN", 175}, {"#A", kUse}, {"=", kCompare}, {"1", 448}}, main.Words);
    s.add(3000, 4, "RESET #B", {{"RESET", -1}, {"#B", kUse}}, main.Words);
    s.add(4000, 3, "WHEN #A = 2", {{"WHEN", 175}, {"#A", kUse}, {"=", kCompare}, {"2", 448}}, main.Words);
    s.add(5000, 4, "RESET #C", {{"RESET", -1}, {"#C", kUse}}, main.Words);
    s.add(6000, 2, "END-DECIDE", {{"END-DECIDE", kBlockEnd}}, main.Words);
    EXPECT_EQ(procedure(translate(s, {main})),
              (std::vector<std::string>{"IF #A = 1", "INITIALIZE #B", "ELSE IF #A = 2",
                                        "INITIALIZE #C", "END-IF"}));
}

// A statement outside any block ends in a period. Inside the IF there is none, because in COBOL a
// period would end the IF at once, and rows are indented three blanks more. ELSE and END-IF return
// to the column of their IF.
TEST(NaturalToCobolTest, IfElseAndIndentation) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    s.add(1000, 2, "MOVE 1 TO #A", {{"MOVE", -1}, {"1", 448}, {"TO", 158}, {"#A", kUse}}, main.Words);
    s.add(2000, 3, "IF #A = 1", {{"IF", kIf}, {"#A", kUse}, {"=", kCompare}, {"1", 448}}, main.Words);
    s.add(3000, 3, "MOVE 2 TO #B", {{"MOVE", -1}, {"2", 448}, {"TO", 158}, {"#B", kUse}}, main.Words);
    s.add(4000, 3, "ELSE", {{"ELSE", kElse}}, main.Words);
    s.add(5000, 3, "MOVE 3 TO #B", {{"MOVE", -1}, {"3", 448}, {"TO", 158}, {"#B", kUse}}, main.Words);
    s.add(6000, 3, "END-IF", {{"END-IF", kBlockEnd}}, main.Words);
    const CobolRows rows = translate(s, {main});
    // The last six rows, untrimmed, are the six statements one for one.
    const std::vector<std::string> tail(rows.end() - 6, rows.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"    MOVE 1 TO #A.", "    IF #A = 1",
                                              "       MOVE 2 TO #B", "    ELSE",
                                              "       MOVE 3 TO #B", "    END-IF"}));
}

// Two nested loops, so the translator has to remember which variable and step belong to which
// END-FOR: the first closes #J, the second #I.
TEST(NaturalToCobolTest, ForLoopRunsToItsBoundAndAddsItsStep) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    // No STEP is given, so 1 is added at the end of the body, and the loop runs until #I > 10.
    s.add(1000, 2, "FOR #I = 1 TO 10", {{"FOR", kLoop}, {"#I", kUse}, {"=", kCompare}, {"1", 448}, {"TO", -1}, {"10", 448}}, main.Words);
    // A negative step turns the comparison round: counting from 10 by -2, the loop has to stop at
    // #J < 1. With > it would end before its first pass.
    s.add(2000, 3, "FOR #J = 10 TO 1 STEP -2", {{"FOR", kLoop}, {"#J", kUse}, {"=", kCompare}, {"10", 448}, {"TO", -1}, {"1", 448}, {"STEP", -1}, {"-2", 448}}, main.Words);
    s.add(3000, 4, "ADD 1 TO #S", {{"ADD", 99406}, {"1", 448}, {"TO", 9}, {"#S", kUse}}, main.Words);
    s.add(4000, 3, "END-FOR", {{"END-FOR", kBlockEnd}}, main.Words);
    s.add(5000, 2, "END-FOR", {{"END-FOR", kBlockEnd}}, main.Words);
    EXPECT_EQ(procedure(translate(s, {main})),
              (std::vector<std::string>{"MOVE 1 TO #I", "PERFORM UNTIL #I > 10", "MOVE 10 TO #J",
                                        "PERFORM UNTIL #J < 1", "ADD 1 TO #S", "ADD -2 TO #J",
                                        "END-PERFORM.", "ADD 1 TO #I", "END-PERFORM"}));
}

// With no open loop there is no variable to add to. A question mark takes its place, the
// translation goes on, and a single warning names the statement.
TEST(NaturalToCobolTest, EndForWithoutForIsMarkedAndWarned) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    s.add(1000, 2, "END-FOR", {{"END-FOR", kBlockEnd}}, main.Words);
    std::vector<std::string> warnings;
    const std::vector<std::string> rows = procedure(translate(s, {main}, &warnings));
    EXPECT_EQ(rows, (std::vector<std::string>{"ADD 1 TO ?", "END-PERFORM"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("END-FOR"), std::string::npos);
}

TEST(NaturalToCobolTest, FindBecomesEmbeddedSqlClosedByNoRecordsFound) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    // The table is the word typed 100007, WITH becomes WHERE, and the (1) leaves no trace in the
    // SELECT. #N is a program variable and gets the colon that embedded SQL asks of host
    // variables.
    s.add(1000, 2, "FIND (1) EMPLOYEES WITH NAME = #N", {{"FIND", 99412}, {"(", 99401}, {"1", 448}, {")", 7}, {"EMPLOYEES", 100007}, {"WITH", -1}, {"NAME", -1}, {"=", kCompare}, {"#N", kUse}}, main.Words);
    // Becomes a test for SQLCODE 100, the SQL code for no row found. It stands after END-EXEC, so
    // it tests the SELECT just run.
    s.add(2000, 3, "IF NO RECORDS FOUND", {{"IF", kIf}, {"NO", -1}, {"RECORDS", -1}, {"FOUND", -1}}, main.Words);
    s.add(3000, 4, "MOVE 0 TO #C", {{"MOVE", -1}, {"0", 448}, {"TO", 158}, {"#C", kUse}}, main.Words);
    s.add(4000, 3, "END-NOREC", {{"END-NOREC", kBlockEnd}}, main.Words);
    // CITY has the same word type as #N above but is a column and gets no colon, so the type alone
    // cannot decide that.
    s.add(5000, 2, "FIND EMPV WITH CITY = 'X'", {{"FIND", 99412}, {"EMPV", 100007}, {"WITH", -1}, {"CITY", kUse}, {"=", kCompare}, {"'", kString}, {"X", kString}, {"'", kString}}, main.Words);
    const std::vector<std::string> rows = procedure(translate(s, {main}));
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"EXEC SQL", "SELECT * FROM EMPLOYEES WHERE NAME = :#N",
                                        "END-EXEC", "IF SQLCODE = 100"}));
    // The second FIND starts its own EXEC SQL block once the IF of the first is done.
    EXPECT_EQ(rows[6], "EXEC SQL");
    EXPECT_EQ(rows[7], "SELECT * FROM EMPV WHERE CITY = 'X'");
}

// ESCAPE TOP jumps back to the section's name, so the subroutine starts over. ESCAPE ROUTINE and a
// bare ESCAPE both give EXIT.
TEST(NaturalToCobolTest, SubroutineEscapeTopAndEnd) {
    NaturalSource s;
    NaturalEntry check = entry(2000, "CHECK");
    s.add(1000, 2, "DEFINE SUBROUTINE CHECK", {{"DEFINE", -1}, {"SUBROUTINE", 128}, {"CHECK", kSubroutine}}, check.Words);
    s.add(2000, 3, "ESCAPE TOP", {{"ESCAPE", 181}, {"TOP", -1}}, check.Words);
    s.add(3000, 3, "ESCAPE ROUTINE", {{"ESCAPE", 181}, {"ROUTINE", -1}}, check.Words);
    s.add(4000, 3, "ESCAPE", {{"ESCAPE", 181}}, check.Words);
    // Writes a closing paragraph named after the entry, CHECK-END, and an EXIT under it.
    s.add(5000, 2, "END-SUBROUTINE", {{"END-SUBROUTINE", 129}}, check.Words);
    const CobolRows rows = translate(s, {check});
    // Untrimmed, as section and paragraph names stand one blank in while statements stand four.
    const std::vector<std::string> tail(rows.end() - 7, rows.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"  ", " CHECK SECTION.", "    GO TO CHECK.",
                                              "    EXIT.", "    EXIT.", " CHECK-END.", " EXIT"}));
}

TEST(NaturalToCobolTest, MaskAndStringEnds) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    // The text after MASK is taken from the source line, not from the stored words: the lower case
    // and the double blank survive though the word is stored as IT. The string itself is read up
    // to the next quote, which gives 'it'.
    s.add(1000, 2, "IF #A = MASK (NN) AND 'it''s  Up'", {{"IF", kIf}, {"#A", kUse}, {"=", kCompare}, {"MASK", -1}, {"(", 99401}, {"NN", -1}, {")", 7}, {"AND", -1}, {"'", kString}, {"IT", kString}}, main.Words);
    // A string without a closing quote is left out, so WRITE stands alone.
    s.add(2000, 3, "WRITE 'no end", {{"WRITE", -1}, {"'", kString}, {"NO", kString}, {"END", kString}}, main.Words);
    // With no closing bracket the mask's text runs to the end of the line, giving '(X'.
    s.add(3000, 3, "MOVE MASK (X", {{"MOVE", -1}, {"MASK", -1}, {"(", 99401}, {"X", -1}}, main.Words);
    const std::vector<std::string> rows = procedure(translate(s, {main}));
    EXPECT_EQ(rows, (std::vector<std::string>{"IF #A = CALL 'MASK' USING '(NN) AND 'it''s  Up'' AND 'it'",
                                              "WRITE", "MOVE CALL 'MASK' USING '(X'"}));
}

// Statements with a fixed COBOL form: INPUT USING MAP becomes a CICS receive, INCLUDE a COPY, and
// END an EXIT. The lone periods are rows of their own and part of what is checked.
TEST(NaturalToCobolTest, InputCopyAndLabel) {
    NaturalSource s;
    NaturalEntry main = entry(1000, "PGM");
    s.add(1000, 2, "INPUT USING MAP 'M1'", {{"INPUT", -1}, {"USING", 99402}, {"MAP", 164}, {"'", kString}}, main.Words);
    s.add(2000, 2, "INCLUDE CC1", {{"INCLUDE", 143}, {"CC1", kUsing}}, main.Words);
    // The label keeps its name and is written once with its period, though name and period are two
    // stored words.
    s.add(3000, 2, "LBL1.", {{"LBL1", 446}, {".", -1}}, main.Words);
    s.add(4000, 2, "END", {{"END", -1}}, main.Words);
    EXPECT_EQ(procedure(translate(s, {main})),
              (std::vector<std::string>{".", "EXEC CICS RECEIVE MAP '?'.", "END-EXEC.", ".",
                                        "COPY CC1.", "LBL1.", "EXIT."}));
}

} // namespace
