// NATURAL sources loaded through the engine into a real SQLite source database:
// the language row the engine seeds, the object each kind of file becomes, the
// data flow at the end of a subroutine, and the golden outputs of the case
// folders in golden/.

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/MemoryTable.h>
#include <platform/ProgramFolder.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kGoldenFolder = std::string(VN_SOURCE_DIR) + "/languages/natural/tests/golden";

// Source rows after the six columns that never give words, one line each.
std::string source(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += "0010  " + row + "\n";
    return text;
}

using testsupport::query;

std::vector<std::string> naturalRows(platform::MemoryTable& languages) {
    std::vector<std::string> found;
    languages.forEachRow([&found](const platform::MemoryTable::RowView& row) {
        if (row.value("QZLanguageName").toString() == "Natural")
            found.push_back(row.value("QZLanguageID").toString() + " " +
                            row.value("QZFileExtensions").toString());
        return true;
    });
    return found;
}

TEST(NaturalLoadTest, TheEngineSeedsTheLanguageRowOnlyWhenItIsAbsent) {
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    platform::MemoryTable& languages = load.engine().CDS_LANGUAGES;
    EXPECT_EQ(naturalRows(languages), std::vector<std::string>{"20550 .nat;"});
    load.setExtensions("Natural", ".nsp;.nsn;");
    languages.saveToFile(platform::programFile("QZLIB0120.bin"));

    // A second start over the same store keeps what the user set.
    TQZBaseFunctions again(nullptr);
    again.RegisterFunctionClass("LangDef_Natural");
    again.InitializeFunctions();
    EXPECT_EQ(naturalRows(again.CDS_LANGUAGES), std::vector<std::string>{"20550 .nsp;.nsn;"});
}

TEST(NaturalLoadTest, EachKindOfFileBecomesItsObject) {
    struct Row {
        const char* name;
        const char* file;
        std::vector<std::string> rows;
        std::string object; // name, identifier, type and icon
        std::string entries;
    };
    const Row rows[] = {
        {"program", "PGM1.NSP",
         {"DEFINE DATA LOCAL", "1 #A (A10)", "END-DEFINE", "WRITE #A", "END"},
         "PGM1\tPGM1\tNAT-PGM\t18\n", "1000\tPGM1\tPGM1\n"},
        {"program-with-subroutine", "PGM2.NSP",
         {"DEFINE DATA LOCAL", "END-DEFINE", "PERFORM SUB", "DEFINE SUBROUTINE SUB",
          "WRITE 'X'", "END-SUBROUTINE", "END"},
         "PGM2\tPGM2\tNAT-PGM\t18\n", "1000\tPGM2\tPGM2\n2000\tSUB\tPGM2\n"},
        {"copy-code", "CC1.NSC", {"MOVE 1 TO #A", "WRITE #A"},
         "CC1\tCC1\tNAT-COPY\t52\n", ""},
        {"data-area", "LDA1.NSL", {"DEFINE DATA LOCAL", "1 #A (A10)", "END-DEFINE"},
         "LDA1\tLDA1\tNAT-COPY\t52\n", ""},
        {"map", "MAP1.NSM", {"DEFINE DATA LOCAL", "END-DEFINE", "FORMAT PS=23 LS=80",
                             "INPUT 'NAME' #A", "END"},
         "MAP1\tMAP1\tNAT-WIN\t16\n", "1000\tMAP1\tMAP1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
        load.setExtensions("Natural", ".NSP;.NSC;.NSL;.NSM;");
        load.write(row.file, source(row.rows));
        load.load();
        testsupport::expectOneObject(load, row.object, row.entries);
        TQZDataAccessInterface& db = load.db();
        // No row or word names an entry that was not saved.
        EXPECT_EQ(query(db, "SELECT COUNT(*) FROM QZROW WHERE QZEntryID > 0 AND QZEntryID NOT "
                            "IN (SELECT QZEntryID FROM QZENTRY)"),
                  "0\n");
        EXPECT_EQ(query(db, "SELECT COUNT(*) FROM QZWORD WHERE QZEntryID > 0 AND QZEntryID "
                            "NOT IN (SELECT QZEntryID FROM QZENTRY)"),
                  "0\n");
    }
}

TEST(NaturalLoadTest, GoldenCases) {
    testsupport::expectGoldenCases(
        kGoldenFolder, {"QZLIB0550.so"}, {"LangDef_Natural"}, [](testsupport::SourceLoad& load) {
            load.setExtensions("Natural", ".NSP;.NSN;.NSS;.NSC;.NSL;.NSM;");
        });
}

TEST(NaturalLoadTest, AnAssignmentBeforeTheEndOfASubroutineGivesOneLink) {
    testsupport::expectDataFlowLinks(
        "QZLIB0550.so", "LangDef_Natural", "PROG.nat",
        source({"DEFINE DATA LOCAL", "1 #A (N5)", "1 #B (N5)", "END-DEFINE", "PERFORM SUB",
                "DEFINE SUBROUTINE SUB", "MOVE #B TO #A", "END-SUBROUTINE", "END"}),
        "6000/4000<-6000/2000\n");
}

TEST(NaturalLoadTest, EachFormOfFetchGivesItsDependency) {
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", ".NSP;");
    load.write("PROG2.NSP", source({"DEFINE DATA LOCAL", "1 #A (N5)", "END-DEFINE",
                                    "FETCH 'PROG3'", "FETCH RETURN 'PROG3' #A",
                                    "FETCH REPEAT 'PROG3'", "END"}));
    load.write("PROG3.NSP",
               source({"DEFINE DATA LOCAL", "END-DEFINE", "WRITE 'DONE'", "END"}));
    load.load();
    EXPECT_EQ(query(load.db(), "SELECT QZFromStatementID, QZFromWordID, QZFileID, QZObjectID, "
                               "QZEntryID, QZDependencyType FROM QZDEPENDENCIES WHERE "
                               "QZFromFileID <> QZFileID ORDER BY 1, 2"),
              "3001\t3000\t2\t1000\t1000\t100002\n3002\t4000\t2\t1000\t1000\t100002\n"
              "3003\t4000\t2\t1000\t1000\t100002\n");
}

// A national character stands for a letter of two bytes, so the line grows where
// it is replaced; the word it ends must still run to the end of the line.
TEST(NaturalLoadTest, ANationalCharacterAtTheEndOfALineStaysInItsWord) {
    struct Case {
        const char* name;
        const char* row;
        const char* words; // the row's words and positions, a line each
    };
    const Case cases[] = {
        {"comment-row", "* NOTE A}", "*\t7\nNOTE\t9\nA\xC3\x85\t14\n"},
        {"alone-in-a-comment", "* {", "*\t7\n\xC3\x84\t9\n"},
        {"after-code", "#A := 1 /* X]", "/*\t15\nX\xC3\x85\t18\n"},
        {"inside-the-line", "* A} B", "*\t7\nA\xC3\x85\t9\nB\t13\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
        load.setExtensions("Natural", ".NSP;");
        load.write("PROG.NSP", source({"DEFINE DATA LOCAL", "1 #A (N5)", "END-DEFINE", c.row,
                                       "END"}));
        load.load();
        EXPECT_EQ(query(load.db(), "SELECT QZWord, QZSequentialPosID FROM QZWORD WHERE "
                                   "QZSequentialRowID = 4 AND QZWordType = 402 "
                                   "ORDER BY QZSequentialPosID"),
                  c.words);
    }
}

} // namespace
