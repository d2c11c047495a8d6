// Bull COBOL sources loaded through the engine into a real SQLite source
// database: the object each kind of file becomes, the ENTRY names that others
// may call, and the golden outputs of the case folders in golden/.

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

} // namespace
