// Bull COBOL sources loaded through the engine into a real SQLite source
// database: the object each kind of file becomes, the ENTRY names that others
// may call, the data flow of paragraphs and statements, and the golden outputs
// of the case folders in golden/.

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kGoldenFolder =
    std::string(VN_SOURCE_DIR) + "/languages/bullcobol/tests/golden";

std::string rows(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(BullCobolLoadTest, EachKindOfFileBecomesItsObject) {
    struct Row {
        const char* name;
        const char* file;
        std::vector<std::string> source;
        std::string object; // name, identifier, type and icon
        std::string entries;
    };
    const Row cases[] = {
        {"program", "PROG1.bullcob",
         {"000100 IDENTIFICATION DIVISION.", "000200 PROGRAM-ID. PROG1.",
          "000300 DATA DIVISION.", "000400 PROCEDURE DIVISION.", "000500     STOP RUN.",
          "000600 SECOND-PARA.", "000700     DISPLAY 'X'."},
         "PROG1\tPROG1\tPROGRAM-ID\t18\n", "1000\tPROG1\tPROG1\n2000\tSECOND-PARA\tPROG1\n"},
        {"copy-member", "custrec.bullcob",
         {"000100 01  CUSTOMER-REC.", "000200     05  CUST-ID  PIC 9(5)."},
         "CUSTREC\tCUSTREC\tCOPY\t52\n", ""},
        // An ENTRY name can be called from other objects: its entry is owned by itself.
        {"entry-statement", "PROG2.bullcob",
         {"000100 IDENTIFICATION DIVISION.", "000200 PROGRAM-ID. PROG2.",
          "000300 DATA DIVISION.", "000400 PROCEDURE DIVISION.", "000500     ENTRY ALTENTRY.",
          "000600     GOBACK.", "000700 ALTENTRY.", "000800     DISPLAY 'X'."},
         "PROG2\tPROG2\tPROGRAM-ID\t18\n", "1000\tPROG2\tPROG2\n2000\tALTENTRY\tALTENTRY\n"},
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
        load.write(row.file, rows(row.source));
        load.load();
        testsupport::expectOneObject(load, row.object, row.entries);
    }
}

TEST(BullCobolLoadTest, GoldenCases) {
    testsupport::expectGoldenCases(kGoldenFolder, {"QZLIB0570.so"}, {"LangDef_BULLCOB"});
}

TEST(BullCobolLoadTest, AQuotedCopyNameGivesTheDependencyOfTheUnquotedOne) {
    testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
    load.write("DATEREC.bullcob", rows({"000100 01  WS-DATE  PIC 9(8)."}));
    load.write("DATEFMT.bullcob", rows({"000100     MOVE WS-DATE TO WS-OUT."}));
    load.write("DATECHK.bullcob", rows({"000100     DISPLAY WS-DATE."}));
    load.write("SHOW.bullcob",
               rows({"000100 IDENTIFICATION DIVISION.", "000200 PROGRAM-ID. SHOW.",
                     "000300 DATA DIVISION.", "000400 WORKING-STORAGE SECTION.",
                     "000500     COPY DATEREC.", "000600 01  WS-OUT   PIC 9(8).",
                     "000700 PROCEDURE DIVISION.", "000800 MAIN-PARA.",
                     "000900     COPY 'DATEFMT'.", "001000     IF WS-OUT = 0",
                     "001100         COPY \"DATECHK\"", "001200     END-IF.",
                     "001300     STOP RUN."}));
    load.load();
    // Unquoted in the data division, in apostrophes in a paragraph, in quotes
    // inside an IF.
    EXPECT_EQ(testsupport::query(
                  load.db(), "SELECT f.QZFileName, d.QZFromStatementID, d.QZFromWordID, "
                             "t.QZFileName, d.QZObjectID, d.QZEntryID, d.QZDependencyType "
                             "FROM QZDEPENDENCIES d JOIN QZFILE f ON f.QZFileID = "
                             "d.QZFromFileID JOIN QZFILE t ON t.QZFileID = d.QZFileID "
                             "WHERE d.QZFromFileID <> d.QZFileID ORDER BY 1, 2, 3"),
              "SHOW.bullcob\t10000\t2000\tDATEREC.bullcob\t1000\t0\t100001\n"
              "SHOW.bullcob\t17000\t3000\tDATEFMT.bullcob\t1000\t0\t100001\n"
              "SHOW.bullcob\t20000\t3000\tDATECHK.bullcob\t1000\t0\t100001\n");
}

TEST(BullCobolLoadTest, AnAssignmentBeforeTheNextParagraphGivesOneLink) {
    testsupport::expectDataFlowLinks("QZLIB0570.so", "LangDef_BULLCOB", "PAY.bullcob",
                                     "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. PAY.\n"
                                     "000300 DATA DIVISION.\n000400 WORKING-STORAGE SECTION.\n"
                                     "000500 01  WS-A      PIC 9(3).\n"
                                     "000600 01  WS-B      PIC 9(3).\n"
                                     "000700 PROCEDURE DIVISION.\n000800 MAIN-PARA.\n"
                                     "000900     MOVE WS-A TO WS-B.\n001000 NEXT-PARA.\n"
                                     "001100     ADD 1 TO WS-B.\n001200     STOP RUN.\n",
                                     "16000/4000<-16000/2000\n20000/4000<-20000/2000\n");
}

// COBOL statements have no end word: the next verb ends one, and no value
// flows across. SET x TO TRUE gives x no value of another variable. An EXEC
// ends at its END-EXEC, whatever its kind.
TEST(BullCobolLoadTest, AFlowStaysInsideItsStatement) {
    const std::string head = "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. PAY.\n"
                             "000300 DATA DIVISION.\n000400 WORKING-STORAGE SECTION.\n"
                             "000500 01  WS-A      PIC X(8).\n"
                             "000600 01  WS-B      PIC X(8).\n"
                             "000700 01  WS-C      PIC X(8).\n"
                             "000800 01  WS-ON     PIC X.\n"
                             "000900 01  WS-OFF    PIC X.\n"
                             "001100 PROCEDURE DIVISION.\n001200 MAIN-PARA.\n";
    const struct {
        const char* name;
        const char* procedure;
        const char* flows; // receiving word <- giving word, in statement order
    } cases[] = {
        {"set-to-true-after-a-move",
         "001300     MOVE WS-A TO WS-B\n001400     SET WS-ON TO TRUE\n"
         "001500     MOVE WS-B TO WS-C.\n",
         "WS-B<-WS-A\nWS-C<-WS-B\n"},
        {"set-to-false-then-a-use",
         "001300     SET WS-OFF TO FALSE\n001400     DISPLAY WS-A\n"
         "001500     MOVE WS-A TO WS-C.\n",
         "WS-C<-WS-A\n"},
        {"a-giving-word-without-its-receiver",
         "001300     MOVE 'X' TO\n001400     DISPLAY WS-A WS-B.\n", ""},
        // An EXEC of a kind without a section of its own ends at its END-EXEC.
        {"after-an-exec-dli",
         "001300     EXEC DLI GNP USING PCB(WS-A)\n001400     END-EXEC\n"
         "001500     MOVE WS-A TO WS-B.\n",
         "WS-B<-WS-A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
        load.write("PAY.bullcob", head + c.procedure + "001600     STOP RUN.\n");
        load.load();
        EXPECT_EQ(testsupport::query(
                      load.db(),
                      "SELECT t.QZWord || '<-' || g.QZWord FROM QZDATAFLOW d "
                      "JOIN QZWORD t ON t.QZFileID = d.QZFileID AND t.QZStatementID = "
                      "d.QZStatementID AND t.QZWordID = d.QZWordID "
                      "JOIN QZWORD g ON g.QZFileID = d.QZFromFileID AND g.QZStatementID = "
                      "d.QZFromStatementID AND g.QZWordID = d.QZFromWordID "
                      "ORDER BY d.QZStatementID, d.QZWordID"),
                  c.flows)
            << load.loadLog();
    }
}

} // namespace
