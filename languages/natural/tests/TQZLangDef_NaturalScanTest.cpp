// The NATURAL scanning rules, one case per rule: small sources in fixed columns
// scanned through the language object its package registers, and the words,
// statements, entries and identifiers they give.

#include <core/TQZLanguageDefinitionsInterface.h>
#include <core/tests/ScanDriver.h>

#include <platform/Text.h>

#include <languages/natural/TQZLangDef_Natural.h>

#include <tests/support/LanguageScan.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ScanCase;
using testsupport::WordExpect;
using W = WordExpect;

// Runs short NATURAL sources through the scanner and compares the words, rows, entries, objects
// and variables it leaves behind with what each rule should give. A test passes its source to
// scan(), which puts it into fixed columns and has it scanned as one file; the results are then
// read from the language object, lang, through find() and expectWords(). Rules that show in single
// words are rows of the kCases table, and rules about rows, entries, object types, variables or
// state kept between files have tests of their own. Several tests scan more than once on one
// fixture, so they also depend on each file starting empty.
class NaturalScanTest : public testsupport::LanguageScanTest {
protected:
    // natural() turns lang into a TQZLangDef_Natural with a static_cast, which checks nothing at
    // run time, so the class named here has to stay the one that cast names.
    NaturalScanTest() : LanguageScanTest("QZLIB0550.so", "TQZLangDef_Natural") {}

    // Scans the rows, each put after the six columns that never give words, as
    // one file.
    void scan(const std::vector<std::string>& rows,
              const std::string& file = "/src/LIB/PROG.NSP") {
        // The prefix is exactly six characters, four digits and two blanks, so the first character
        // of a test row lands in column 7. That is where an asterisk or slash makes a comment and
        // a minus continues an open string. An empty row stays empty, because the prefix would
        // turn it into a row of six characters.
        std::vector<std::string> fixed;
        for (const std::string& row : rows)
            fixed.push_back(row.empty() ? row : "0010  " + row);
        scanRows(fixed, file);
    }

    // The plug-in's own fields; the object was made from this class's package.
    TQZLangDef_Natural& natural() { return static_cast<TQZLangDef_Natural&>(*lang); }
};

// A number after the word picks its occurrence, so W("#X", 2) is the second #X; the last list of a
// case holds words that must not appear. Statement numbers rise by 1000 per statement and by 1 per
// further row: MOVE 1, TO #A, IF and #B := 2 on four rows give 2000, 2001, 3000 and 3001. Without
// DEFINE DATA a source counts as copy code and its words get other types, so cases about a program
// body begin with DEFINE DATA LOCAL and END-DEFINE. Literals are split after \x89 because B and C
// are hex digits and would join the escape.
const std::vector<ScanCase> kCases = {
    // Fixed columns.
    {"columns-1-to-6-give-no-words", {"MOVE 1 TO #A"}, {W("MOVE").type(-1)},
     {"0010"}},
    {"asterisk-in-column-7-is-a-comment-statement",
     {"MOVE 1 TO #A", "* MOVE 2 TO #B", "#C := 3"},
     {W("*").type(wtWordInComment).statement(3000),
      W("#B").type(wtWordInComment).statement(3000),
      W("#C").statement(3001)}},
    {"slash-in-column-7-is-a-comment", {"/ A NOTE"},
     {W("/").type(wtWordInComment).statement(2000),
      W("NOTE").type(wtWordInComment)}},
    {"minus-in-column-7-continues-an-open-string",
     {"MOVE 'AB", "-'CD' TO #A"},
     {W("AB").statement(2000), W("-").statement(2001),
      W("CD").type(wtStringDelimiter).statement(2001)}},
    {"minus-in-column-7-outside-a-string-is-a-character", {"MOVE 1 TO #A", "-X"},
     {W("-X").statement(2001)}},
    {"national-characters-in-strings-and-comments", {"WRITE 'A@B[C'", "* \\ ] ` { | }"},
     {W("A\xC3\x89" "B\xC3\x84" "C").type(wtStringDelimiter),
      W("\xC3\x96").type(wtWordInComment),
      W("\xC3\x85").type(wtWordInComment),
      W("\xC3\xA9").type(wtWordInComment),
      W("\xC3\xA4").type(wtWordInComment),
      W("\xC3\xB6").type(wtWordInComment),
      W("\xC3\xA5").type(wtWordInComment)}},
    {"a-bracket-outside-strings-stays-a-bracket", {"#A := #B[1]"},
     {W("[").type(wtOpenBracket), W("]").type(wtCloseBracket)}},
    {"assignment-is-one-break", {"#A := 1"}, {W(":=").type(-1)}, {":", "="}},
    {"assignment-in-the-body", {"DEFINE DATA LOCAL", "END-DEFINE", "#A := 1"},
     {W(":=").type(wtAssign)}, {":", "="}},

    // Statements.
    {"statement-keyword-at-a-row-start-starts-a-statement",
     {"MOVE 1", "TO #A", "IF #A = 1", "#B := 2"},
     {W("MOVE").statement(2000),
      W("TO").statement(2001),
      W("IF").type(wtIf).statement(3000),
      W("#B").statement(3001)}},
    {"end-words-start-statements", {"IF #A = 1", "#B := 2", "END-IF"},
     {W("END-IF").type(147).statement(3000)}},
    {"code-before-define-data-is-copy-code", {"MOVE 1 TO #A"},
     {W("TO").type(158), W("#A").type(wtVariableUse)}},
    {"a-statement-keyword-ends-open-embedded-sql",
     {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL SELECT A INTO :B FROM T", "MOVE 1 TO #A"},
     {W("MOVE").statement(5000).context(0), W("TO").type(-1)}},

    // Declarations.
    {"level-number-declares-the-name",
     {"DEFINE DATA LOCAL", "1 #X (A10)", "END-DEFINE"},
     {W("1").type(439), W("#X").type(wtVariableDeclaration),
      W("A10").type(442)}},
    {"level-number-after-r", {"DEFINE DATA LOCAL", "R 1 #Y", "END-DEFINE"},
     {W("1").type(439), W("#Y").type(wtVariableDeclaration)}},
    {"redefine-declares-the-name-after-it",
     {"DEFINE DATA LOCAL", "1 #X (A10)", "1 REDEFINE #X", "2 #X1 (A5)", "END-DEFINE"},
     {W("#X", 2).type(wtVariableDeclaration),
      W("#X1").type(wtVariableDeclaration)}},
    {"qualified-declared-name", {"DEFINE DATA LOCAL", "1 G.#F (A2)", "END-DEFINE"},
     {W("G").type(-1), W("#F").type(wtVariableDeclaration)}},
    {"a-name-before-a-or-p-is-the-declared-one",
     {"DEFINE DATA LOCAL", "1 #X Y A 10", "END-DEFINE"},
     {W("#X").type(-1), W("Y").type(wtVariableDeclaration)}},
    {"attribute-values-in-the-parentheses",
     {"DEFINE DATA LOCAL", "1 #N (N7.2/1:10)", "END-DEFINE"},
     {W("1:10").type(440)}},
    {"words-after-an-attribute-at-file-level", {"1 #X A10 B C"},
     {W("A10").type(440), W("B").type(440), W("C").type(440)}},
    {"declared-name-used-in-the-body-is-a-variable-use",
     {"DEFINE DATA LOCAL", "1 #X (A10)", "END-DEFINE", "WRITE #X", "END"},
     {W("#X", 2).type(wtVariableUse)}},

    // Entries.
    {"end-define-leaves-the-data-in-the-object",
     {"DEFINE DATA LOCAL", "1 #X (A10)", "END-DEFINE", "WRITE #X", "END"},
     {W("#X").entry(0), W("END-DEFINE").entry(0),
      W("WRITE").entry(1000), W("END").entry(1000)}},
    {"define-subroutine-opens-an-entry-named-after-it",
     {"DEFINE DATA LOCAL", "END-DEFINE", "PERFORM SUB", "DEFINE SUBROUTINE SUB",
      "WRITE 'X'", "END-SUBROUTINE", "END"},
     {W("SUB").type(kCallTarget).entry(1000),
      W("SUB", 2).type(431).entry(2000),
      W("WRITE").entry(2000)}},
    {"define-name-opens-an-entry", {"DEFINE DATA LOCAL", "END-DEFINE", "DEFINE SUB1",
                                     "WRITE 'X'", "END-SUBROUTINE", "END"},
     {W("SUB1").type(128).entry(2000), W("WRITE").entry(2000)}},
    {"define-window-opens-no-entry",
     {"DEFINE DATA LOCAL", "END-DEFINE", "DEFINE WINDOW W1", "WRITE 'X'", "END"},
     {W("WINDOW").type(0).entry(1000), W("WRITE").entry(1000)}},
    {"comment-rows-above-a-subroutine-belong-to-it",
     {"DEFINE DATA LOCAL", "END-DEFINE", "WRITE 'A'", "* THE SUBROUTINE",
      "DEFINE SUBROUTINE SUB", "WRITE 'B'", "END-SUBROUTINE", "END"},
     {W("WRITE").entry(1000), W("THE").entry(2000),
      W("SUB").entry(2000)}},
    {"a-comment-after-code-stays-where-it-is",
     {"DEFINE DATA LOCAL", "END-DEFINE", "* AT THE TOP", "WRITE 'A' /* A NOTE",
      "DEFINE SUBROUTINE SUB", "WRITE 'B'", "END-SUBROUTINE", "END"},
     {W("TOP").entry(1000), W("NOTE").entry(1000),
      W("WRITE").entry(1000), W("SUB").entry(2000)}},
    {"label-before-a-dot", {"DEFINE DATA LOCAL", "END-DEFINE", "R1.", "WRITE 'A'", "END"},
     {W("R1").type(446), W(".").type(-1)}},

    // Control words.
    {"for-inside-a-statement-opens-no-loop",
     {"DEFINE DATA LOCAL", "END-DEFINE", "FOR #I = 1 TO 10", "READ EMP FOR #I", "END-FOR"},
     {W("FOR").type(wtLoop), W("FOR", 2).type(-1)}},
    {"go-to-and-equal-to", {"DEFINE DATA LOCAL", "END-DEFINE", "IF #A EQUAL TO 1",
                             "END-IF", "GO TO X"},
     {W("TO").type(-1), W("TO", 2).type(-1)}},

    // Database access.
    {"find-reads-the-view-declared-on-a-file",
     {"DEFINE DATA LOCAL", "1 EMP-VIEW VIEW OF EMPLOYEES", "2 NAME", "END-DEFINE",
      "FIND EMP-VIEW WITH NAME = 'X'", "END-FIND"},
     {W("EMP-VIEW").identifier("EMPLOYEES"),
      W("EMP-VIEW", 2).type(wtCrudSelect).identifier("EMPLOYEES")}},
    {"find-of-an-undeclared-view", {"DEFINE DATA LOCAL", "END-DEFINE",
                                     "FIND EMP-VIEW WITH NAME = 'X'", "END-FIND"},
     {W("EMP-VIEW").type(wtCrudSelect).identifier("?")}},
    {"find-with-a-limit", {"DEFINE DATA LOCAL", "1 V VIEW OF FILE1", "END-DEFINE",
                            "FIND (5) V WITH NAME = 'X'", "END-FIND"},
     {W("V", 2).type(wtCrudSelect).identifier("FILE1")}},
    {"find-number", {"DEFINE DATA LOCAL", "1 V VIEW OF FILE2", "END-DEFINE",
                      "FIND NUMBER V WITH NAME = 'X'"},
     {W("V", 2).type(wtCrudSelect).identifier("FILE2")}},
    {"update-after-find-in-a-program-with-a-subroutine",
     {"DEFINE DATA LOCAL", "1 V VIEW OF FILE3", "END-DEFINE", "PERFORM S",
      "DEFINE SUBROUTINE S", "FIND V WITH NAME = 'X'", "UPDATE", "STORE V", "DELETE",
      "END-SUBROUTINE", "END"},
     {W("UPDATE").type(wtCrudUpdate).identifier("FILE3"),
      W("STORE").type(wtCrudStore).identifier("FILE3"),
      W("DELETE").type(wtCrudDelete).identifier("FILE3")}},
    {"update-with-the-body-entry-alone-is-left-alone",
     {"DEFINE DATA LOCAL", "1 V VIEW OF FILE3", "END-DEFINE", "FIND V WITH NAME = 'X'",
      "UPDATE", "END"},
     {W("UPDATE").type(wtVariableUse).statement(4001)}},
    {"sql-select-reads-its-table",
     {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL", "SELECT A INTO :B FROM EMP WHERE C = 1",
      "END-EXEC"},
     {W("EMP").type(wtCrudSelect)}},
    {"sql-qualified-table", {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL",
                              "SELECT A INTO :B FROM SCH.EMP WHERE C = 1", "END-EXEC"},
     {W("SCH").type(451), W("EMP").type(wtCrudSelect)}},
    {"sql-delete-and-update", {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL",
                                "DELETE FROM T1 WHERE A = 1", "END-EXEC", "EXEC SQL",
                                "UPDATE T2 SET A = 1", "END-EXEC"},
     {W("T1").type(wtCrudDelete), W("T2").type(wtCrudUpdate)}},

    // Names of other objects.
    {"callnat-target-and-copy-code",
     {"DEFINE DATA LOCAL", "END-DEFINE", "CALLNAT 'SUBPROG' #A", "INCLUDE CC1", "END"},
     {W("SUBPROG").type(kCallTarget), W("CC1").type(kObjectReference).identifier("CC1")}},
    {"map-name-with-an-ampersand", {"DEFINE DATA LOCAL", "END-DEFINE",
                                     "INPUT USING MAP 'M&' #A", "END"},
     {W("M&").type(kQualifiedIdentifier).identifier("M1")}},
};

TEST_F(NaturalScanTest, EveryRule) {
    // All cases run on one fixture, one file after another, so something left over from an earlier
    // case can fail a later one. The undeclared EMP-VIEW must give "?" although the case just
    // before it declares the same view on EMPLOYEES.
    for (const ScanCase& c : kCases) {
        // Many cases share words such as MOVE or #A, so the case name in the trace is what tells
        // which source a failed expectation belongs to.
        SCOPED_TRACE(c.name);
        scan(c.rows);
        expectWords(c);
    }
}

// Column 7 is the first that can give a word, so a row of six characters has nothing to read,
// whether it holds a number and a letter or letters alone.
TEST_F(NaturalScanTest, ARowShorterThanSevenCharactersGivesNoWords) {
    // The driver is used directly because scan() would put six more characters before each row and
    // move the text into the columns that are read.
    coretests::ScanDriver driver(*lang);
    driver.start("/src/LIB/P.NSP");
    driver.row("0010 X");
    driver.row("ABCDEF");
    EXPECT_TRUE(lang->Words.empty()) << words();
    // The rows themselves are still recorded, so row numbering does not shift when a source has
    // short lines.
    EXPECT_EQ(lang->Rows.size(), 2u);
}

// Entry 0 means the row belongs to the object and to no entry. The body entry, 1000, opens only
// after END-DEFINE, so the END-DEFINE row itself still carries 0 and the first WRITE is the first
// row with 1000.
TEST_F(NaturalScanTest, TheDataBlockRowsStayInTheObject) {
    scan({"DEFINE DATA LOCAL", "1 #X (A10)", "END-DEFINE", "WRITE #X", "WRITE #X", "END"});
    // The loop below indexes Rows up to 5, so a wrong count has to stop the test here.
    ASSERT_EQ(lang->Rows.size(), 6u);
    const std::int32_t expected[] = {0, 0, 0, 1000, 1000, 1000};
    for (std::size_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(lang->Rows[r].Row);
        EXPECT_EQ(lang->Rows[r].EntryID, expected[r]);
    }
}

// In the default file, PROG.NSP, a subroutine called SUB opens a second entry, 2000, beside the
// body's 1000. Here the subroutine has the name of its file, OWNSUB, so it must share the body's
// entry: one entry in all, and the WRITE inside the subroutine is in 1000.
TEST_F(NaturalScanTest, ASubroutineNamedLikeTheFileIsItsBody) {
    scan({"DEFINE DATA PARAMETER", "1 #P (A1)", "END-DEFINE", "DEFINE SUBROUTINE OWNSUB",
          "WRITE #P", "END-SUBROUTINE", "END"},
         "/src/LIB/OWNSUB.NSS");
    ASSERT_EQ(lang->Entries.size(), 1u);
    EXPECT_EQ(lang->Entries[0].EntryID, 1000);
    ASSERT_NE(find("WRITE"), nullptr);
    EXPECT_EQ(find("WRITE")->EntryID, 1000) << words();
}

// The PS setting in FORMAT is what this source has to mark it as a screen. The type checked is the
// one the scan sets in memory; the load test sees a similar map stored as NAT-WIN.
TEST_F(NaturalScanTest, FormatPsMakesTheObjectAWindow) {
    scan({"DEFINE DATA PARAMETER", "END-DEFINE", "FORMAT PS=23 LS=80", "INPUT 'A'"},
         "/src/LIB/MAP1.NSM");
    ASSERT_FALSE(lang->Objects.empty());
    EXPECT_EQ(lang->Objects.front().ObjectType, "WINDOW");
}

// A variable's type starts with its level, followed by its format if it has one: "1 #A (A1)" gives
// "1 A1" and the field "2 F1" gives "2". VIEW OF replaces the whole type of the view with the file
// name, so V ends as FILE1 without its level. The danger is a file name that lands on a neighbour,
// #A before the view or F1 after it, so the rows vary what stands around the view.
TEST_F(NaturalScanTest, ViewOfTakesTheFileIntoTheRightDeclaration) {
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, std::string>> variables; // name, type
    };
    const Row rows[] = {
        {"view-with-its-fields",
         {"DEFINE DATA LOCAL", "1 #A (A1)", "1 V VIEW OF FILE1", "2 F1", "END-DEFINE"},
         {{"#A", "1 A1"}, {"V", "FILE1"}, {"F1", "2"}}},
        {"view-without-fields-after-a-declaration",
         {"DEFINE DATA LOCAL", "1 #A (A1)", "1 V VIEW OF FILE1", "END-DEFINE"},
         {{"#A", "1 A1"}, {"V", "FILE1"}}},
        // One declaration only: the view itself takes the file.
        {"the-only-declaration", {"DEFINE DATA LOCAL", "1 V VIEW OF FILE1", "END-DEFINE"},
         {{"V", "FILE1"}}},
        // No declaration at all: nothing to take the file, and no failure.
        {"no-declaration", {"DEFINE DATA LOCAL", "V VIEW OF FILE1", "END-DEFINE"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scan(row.rows);
        std::vector<std::pair<std::string, std::string>> found;
        for (const TVariable& v : lang->Variables)
            found.emplace_back(v.Name, v.Type);
        // Comparing the whole list, in order, also catches a neighbour whose type was overwritten
        // and a variable that should not exist. In the last row V has no level number, so it
        // declares nothing and the list must be empty.
        EXPECT_EQ(found, row.variables) << words();
        const TWordTable* view = find("V");
        ASSERT_NE(view, nullptr);
        // The word V gets the file as its identifier in every row, even in the one where no
        // variable was declared to hold it.
        EXPECT_EQ(view->ObjectIdentifier, "FILE1");
    }
}

// The language object outlives a file, and its two own fields are emptied when they are first used
// for a new file. The test leaves both filled at the end of one file and then scans a second that
// would pick them up if they survived.
TEST_F(NaturalScanTest, ANewFileStartsWithoutTheTableAndEntryNameOfTheLastOne) {
    // The first file ends while a FIND's table and a DEFINE's name are pending.
    scan({"DEFINE DATA LOCAL", "1 V VIEW OF FILE9", "END-DEFINE", "FIND V WITH A = 1",
          "DEFINE SUB9"});
    // These two checks prove that there is something to clear; without them the test could pass on
    // fields that were never filled.
    ASSERT_EQ(natural().LastAccessedTable, "FILE9");
    ASSERT_EQ(natural().PendingEntryName, "SUB9");
    // The subroutine is needed: with the body entry alone UPDATE stays a variable use, as a case
    // in kCases shows, and would never ask for the table.
    scan({"DEFINE DATA LOCAL", "END-DEFINE", "PERFORM S", "DEFINE SUBROUTINE S", "UPDATE",
          "END-SUBROUTINE", "END"},
         "/src/LIB/NEXT.NSP");
    const TWordTable* update = find("UPDATE");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->WordType, wtCrudUpdate);
    // UPDATE takes the last accessed table as its identifier. This file accesses none before it,
    // so the identifier is empty; FILE9 here would mean the field came over from the first file.
    EXPECT_EQ(update->ObjectIdentifier, "") << words();
    EXPECT_EQ(natural().PendingEntryName, "");
}

// LastAccessedTable is read after the scan, so each row shows what a following UPDATE, DELETE or
// STORE would receive. An SQL name is cut at its dash, DB-EMPT giving EMPT. A view goes by its
// declared file instead: V-1 must give FILE4, where cutting the view's own name would give 1.
// UPDATE uses the table without replacing it, so FILE3 is still there after it.
TEST_F(NaturalScanTest, AccessWordsNameTheTableForTheNextUpdate) {
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        std::string table;
    };
    const Row rows[] = {
        {"sql-table", {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL", "DELETE FROM EMPT",
                       "END-EXEC"},
         "EMPT"},
        {"the-part-after-the-dash", {"DEFINE DATA LOCAL", "END-DEFINE", "EXEC SQL",
                                     "DELETE FROM DB-EMPT", "END-EXEC"},
         "EMPT"},
        // UPDATE carries the table it updates; it names none.
        {"update-keeps-the-table", {"DEFINE DATA LOCAL", "1 V VIEW OF FILE3", "END-DEFINE",
                                    "PERFORM S", "DEFINE SUBROUTINE S", "FIND V WITH A = 1",
                                    "UPDATE", "MOVE 1 TO #A", "END-SUBROUTINE"},
         "FILE3"},
        // A FIND's view already names its file.
        {"find-with-a-limit-keeps-the-file", {"DEFINE DATA LOCAL", "1 V-1 VIEW OF FILE4",
                                              "END-DEFINE", "FIND (5) V-1 WITH A = 1"},
         "FILE4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scan(row.rows);
        EXPECT_EQ(natural().LastAccessedTable, row.table) << words();
    }
}

// The expected name is the class's own, the same one the fixture is constructed with, so renaming
// the class means changing both.
TEST_F(NaturalScanTest, AFailureInsideAnOverrideNamesTheOperation) {
    expectFailuresNameTheOperation("TQZLangDef_Natural", "/src/LIB/P.NSP");
}

} // namespace
