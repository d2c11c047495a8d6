// The Bull COBOL scanning rules, one case per rule: small sources in fixed
// columns scanned through the language object its package registers, and the
// words, statements, entries and identifiers they give.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/Text.h>

#include <languages/bullcobol/TQZLangDef_BULLCOB.h>

#include <tests/support/LanguageScan.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row whose code starts in area A (column 8), in area B (column 12), or a
// comment row with the text after the indicator column.
std::string A(const std::string& code) { return "000100 " + code; }
// Six sequence digits and five blanks make 11 characters, so the code lands in column 12; the
// first of those blanks is the indicator column 7.
std::string B(const std::string& code) { return "000100     " + code; }
// The asterisk takes column 7 and the text follows at once in column 8, so callers that want a gap
// put a blank first, as in " MOVE 2 TO WS-B".
std::string Star(const std::string& text) { return "000100*" + text; }

// The rows every program case starts with, up to its procedure division.
std::vector<std::string> program(std::vector<std::string> data,
                                 std::vector<std::string> procedure) {
    // These rows come before the case's own and count as occurrences: the WORKING-STORAGE row
    // holds the first "SECTION", which is why the section cases look for W("SECTION", 2).
    std::vector<std::string> rows = {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. PROG1."),
                                     A("DATA DIVISION."), A("WORKING-STORAGE SECTION.")};
    rows.insert(rows.end(), data.begin(), data.end());
    // The division header is added even when the case has no procedure rows, so a data-only case
    // still closes its data division.
    rows.push_back(A("PROCEDURE DIVISION."));
    rows.insert(rows.end(), procedure.begin(), procedure.end());
    return rows;
}

using testsupport::ScanCase;
using testsupport::WordExpect;
using W = WordExpect;

// Fixture for the scanning rules: a test hands over source rows with scan() and then reads the
// words, entries and objects left in lang, which the base class makes from the loaded package. A
// second scan() in one test goes through the same object, and that is how carry-over between files
// is tested.
class BullCobolScanTest : public testsupport::LanguageScanTest {
protected:
    BullCobolScanTest() : LanguageScanTest("QZLIB0570.so", "TQZLangDef_BULLCOB") {}

    // The default name serves tests of a single file; a test that needs a second file passes
    // another name.
    void scan(const std::vector<std::string>& rows, const std::string& file = "/src/P.bullcob") {
        scanRows(rows, file);
    }

    // The plug-in's own fields; the object was made from this class's package.
    TQZLangDef_BULLCOB& cobol() { return static_cast<TQZLangDef_BULLCOB&>(*lang); }
};

// A case holds a name, the source rows, the words to find and, optionally, texts that must not
// turn up as words. The number after a word picks its occurrence, counted from 1 over the whole
// source: in the last case WS-A is declared, displayed and then stands alone, so W("WS-A", 3) is
// the last one. Entry numbers go up in thousands: MAIN-PARA is in entry 1000 and, after STOP RUN,
// NEXT-PARA opens 2000.
const std::vector<ScanCase> kCases = {
    // Fixed columns.
    {"sequence-and-identification-areas-give-no-words",
     program({}, {B("MOVE 1 TO WS-A.                                                   "
                    "SEQ00001")}),
     {W("MOVE").type(TQZLangDef_BULLCOB::kUseFollows)},
     {"000100", "SEQ00001"}},
    {"column-7-is-a-blank", program({}, {"000100D    MOVE 1 TO WS-A."}), {W("MOVE")}, {"D"}},
    {"asterisk-in-column-7-is-a-comment-statement",
     program({}, {B("MOVE 1 TO WS-A"), Star(" MOVE 2 TO WS-B"), Star("/"), B("TO WS-C.")}),
     {W("*").type(wtWordInComment).starts(), W("WS-B").type(wtWordInComment),
      W("/").type(wtWordInComment)}},
    {"minus-in-column-7-continues-an-open-string",
     program({}, {B("MOVE 'ABC"), "000100-    'DEF' TO WS-A."}),
     {W("DEF").type(wtStringDelimiter)}},
    {"a-word-in-area-a-is-a-paragraph-label",
     program({}, {A("MAIN-PARA."), B("MOVE 1 TO WS-A.")}),
     {W("MAIN-PARA").type(446).starts().entry(1000)}, {"MAIN-PARA."}},
    {"the-paragraph-after-stop-run-is-an-entry",
     program({}, {A("MAIN-PARA."), B("STOP RUN."), A("NEXT-PARA."), B("MOVE 1 TO WS-A.")}),
     {W("MAIN-PARA").type(446).entry(1000), W("NEXT-PARA").type(431).entry(2000).starts(),
      W("MOVE", 1).entry(2000)}},
    {"a-digit-in-column-8-of-the-data-division-is-a-level",
     program({A("01 WS-A PIC X(5)."), B("05 WS-B PIC 9.")}, {}),
     {W("01").type(439), W("WS-A").type(wtVariableDeclaration), W("05").type(439),
      W("WS-B").type(wtVariableDeclaration)}},
    {"a-line-ending-in-section-starts-a-statement-but-is-no-label",
     program({}, {A("A000 SECTION."), B("MOVE 1 TO WS-A.")}),
     {W("A000").starts().type(-1),
      W("SECTION", 2).type(TQZLangDef_BULLCOB::kProcedureSection)}},
    {"a-section-after-stop-run-is-an-entry",
     program({}, {B("STOP RUN."), A("B000-NEXT SECTION."), B("MOVE 1 TO WS-A.")}),
     {W("SECTION", 2).type(128).entry(2000), W("B000-NEXT").type(431).entry(2000),
      W("MOVE").entry(2000)}},
    {"a-decimal-number-is-one-word", program({}, {B("COMPUTE WS-A = 1.5 * 2.")}),
     {W("1.5").type(wtHardcodedValue)}, {"1", "5"}},
    {"a-spaced-dot-is-three-words", program({}, {B("MOVE 1 . 5 TO WS-A.")}),
     {W("1").type(wtHardcodedValue), W("5").type(wtHardcodedValue)}, {"1.5"}},
    {"a-negative-number", program({}, {B("MOVE -12 TO WS-A.")}),
     {W("-12").type(wtHardcodedValue)}},

    // Statements.
    {"a-verb-first-in-its-row-starts-a-statement",
     program({}, {B("MOVE 1"), B("TO WS-A"), B("DISPLAY WS-A.")}),
     {W("TO", 1).continues(), W("DISPLAY").starts()}},
    {"the-next-statement-ends-a-compute",
     program({}, {B("COMPUTE WS-A = WS-B + 1"), B("MOVE WS-A TO WS-C.")}),
     {W("COMPUTE").type(wtComputation),
      W("MOVE").starts().type(TQZLangDef_BULLCOB::kUseFollows)}},
    {"go-to-gives-no-value", program({}, {B("GO TO MAIN-PARA.")}),
     {W("TO").type(-1), W("MAIN-PARA").type(kJumpTarget)}},

    // Names of other objects.
    {"copy-names-its-member", program({B("COPY CUSTREC.")}, {}),
     {W("CUSTREC").type(kObjectReference).identifier("CUSTREC")}},
    {"call-names-its-program", program({}, {B("CALL 'SUBPGM' USING WS-A.")}),
     {W("SUBPGM").type(kCallTarget)}},
    {"perform-names-a-paragraph", program({}, {B("PERFORM READ-PARA.")}),
     {W("READ-PARA").type(kJumpTarget)}},
    {"a-cics-map-name", program({}, {B("EXEC CICS SEND MAP('M1') END-EXEC.")}),
     {W("M1").type(kQualifiedIdentifier).identifier("M1_MAP")}},
    {"sql-select-reads-its-table",
     program({}, {B("EXEC SQL SELECT A INTO :WS-A FROM CUSTOMER WHERE B = 1"), B("END-EXEC.")}),
     {W("CUSTOMER").type(wtCrudSelect)}},
    {"sql-qualified-table",
     program({}, {B("EXEC SQL SELECT A INTO :WS-A FROM SCH.CUST WHERE B = 1"), B("END-EXEC.")}),
     {W("SCH").type(451), W("CUST").type(wtCrudSelect)}},

    // Variables.
    {"a-declared-name-in-the-procedure-division-is-a-variable-use",
     program({A("01 WS-A PIC X.")}, {B("DISPLAY WS-A"), B("WS-A.")}),
     {W("WS-A", 3).type(wtVariableUse)}},
};

// The cases run in table order within one test, so a case must pass whatever state the case before
// it left behind.
TEST_F(BullCobolScanTest, EveryRule) {
    for (const ScanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        scan(c.rows);
        expectWords(c);
    }
}

// Text is put in both margins of a data row and a procedure row, because the column rule has to
// hold in either division.
TEST_F(BullCobolScanTest, ColumnsOneToSixAndFromSeventyThreeGiveNoCharacterToAnyWord) {
    scan(program({A("01 WS-A PIC X.                                                  ABCDEFGH")},
                 {B("DISPLAY WS-A.                                                   ABCDEFGH")}));
    // Searching inside the words, not for whole words, also catches margin text glued to a real
    // word, such as a "." that has swallowed the letters after it.
    for (const TWordTable& w : lang->Words) {
        SCOPED_TRACE(w.Word);
        EXPECT_EQ(w.Word.find("ABC"), std::string::npos);
        EXPECT_EQ(w.Word.find("000100"), std::string::npos);
        // SequentialPosID is compared as a column counted from 1: 8 is the first code column and
        // 72 the last, both included.
        EXPECT_GE(w.SequentialPosID, 8);
        EXPECT_LE(w.SequentialPosID, 72);
    }
}

// The rows are written out here without program(), since its PROGRAM-ID row would offer a second
// name for the object and hide where PAYROLL came from.
TEST_F(BullCobolScanTest, TheModuleNameCommentNamesTheObject) {
    scan({A("IDENTIFICATION DIVISION."), Star(" MODULE NAME : PAYROLL"), A("DATA DIVISION."),
          A("PROCEDURE DIVISION."), B("STOP RUN.")});
    // Calling back() on an empty vector is undefined, so the test has to stop here if no object
    // was made.
    ASSERT_FALSE(lang->Objects.empty());
    EXPECT_EQ(lang->Objects.back().ObjectName, "PAYROLL");
    EXPECT_EQ(lang->Objects.back().ObjectIdentifier, "PAYROLL");
}

// The counterpart of the cursor test below: both open with EXEC SQL DECLARE in working storage,
// but a table adds no entry while a cursor does.
TEST_F(BullCobolScanTest, DeclareTableMakesNoEntry) {
    scan(program({B("EXEC SQL DECLARE CUSTOMER TABLE"), B("(ID INTEGER) END-EXEC.")},
                 {B("DISPLAY 'X'.")}));
    // The single entry is the procedure division's own; with a cursor in the same place there
    // would be two.
    EXPECT_EQ(lang->Entries.size(), 1u) << words();
    const TWordTable* table = find("TABLE");
    ASSERT_NE(table, nullptr);
    // The word keeps no type (-1) and lies in no entry (0), so the declaration leaves no trace in
    // the entry numbering.
    EXPECT_EQ(table->WordType, -1);
    EXPECT_EQ(table->EntryID, 0);
}

// C1 is met first and gets entry 1000, which covers the words up to and including END-EXEC. The
// procedure division then gets 2000.
TEST_F(BullCobolScanTest, TheEndOfACursorDeclarationEndsItsEntry) {
    scan(program({B("EXEC SQL DECLARE C1 CURSOR FOR"), B("SELECT A FROM T1 END-EXEC.")},
                 {B("DISPLAY 'X'.")}));
    ASSERT_EQ(lang->Entries.size(), 2u) << words();
    EXPECT_EQ(lang->Entries[0].EntryName, "C1");
    // find() gives a pointer into the word table, so the word after END-EXEC can be reached by
    // adding one to it.
    const TWordTable* end = find("END-EXEC");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->EntryID, 1000);
    // The "." after it is the data division's again, and so is its section level.
    const TWordTable& dot = *(end + 1);
    // Checking the text first proves that the neighbour is the expected "."; the entry and context
    // checks would mean little on another word.
    EXPECT_EQ(dot.Word, ".");
    EXPECT_EQ(dot.EntryID, 0);
    EXPECT_EQ(dot.Context, 20);
    EXPECT_EQ(find("DISPLAY")->EntryID, 2000);
}

TEST_F(BullCobolScanTest, EntryStatementNamesAreCollected) {
    scan(program({}, {B("ENTRY SUBENT1 USING WS-A."), B("GOBACK.")}));
    std::vector<std::string> names;
    // TGlobalEntry has no comparison of its own, so the names are copied out and compared as plain
    // strings, in the order they were collected.
    for (const TGlobalEntry& e : cobol().GlobalEntries)
        names.push_back(e.Name);
    // Every untyped word of the statement up to its ".".
    EXPECT_EQ(names, (std::vector<std::string>{"SUBENT1", "USING", "WS-A"})) << words();
}

// The fields outlive a scan because the language object does. This test leaves both of them filled
// at the end of one file and checks that the next file sees neither.
TEST_F(BullCobolScanTest, ANewFileStartsWithoutTheFlagAndEntryNamesOfTheLastOne) {
    // The first file stops right after STOP RUN and an ENTRY, as a failed one would.
    scan(program({}, {B("ENTRY E1 USING WS-A."), B("STOP RUN.")}));
    // Without this check the test could pass for nothing: if the first file had not left the flag
    // set, the second would have nothing to clear.
    ASSERT_TRUE(cobol().NextLabelStartsEntry);
    scan(program({}, {A("FIRST-PARA."), B("MOVE 1 TO WS-A.")}), "/src/Q.bullcob");
    const TWordTable* label = find("FIRST-PARA");
    ASSERT_NE(label, nullptr);
    // A label that follows STOP RUN gets 431, as NEXT-PARA does in the case table; 446 here shows
    // that the flag from the first file was not applied to this one.
    EXPECT_EQ(label->WordType, 446) << words();
    // The second file has no ENTRY statement, so a name found here could only have come from the
    // first.
    EXPECT_TRUE(cobol().GlobalEntries.empty());
}

TEST_F(BullCobolScanTest, AFailureInsideAnOverrideNamesTheOperation) {
    expectFailuresNameTheOperation("TQZLangDef_BULLCOB", "/src/P.bullcob");
}

} // namespace
