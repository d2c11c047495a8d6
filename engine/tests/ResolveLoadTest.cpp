// Source files loaded through the load and resolved by its dependency run, end
// to end: calls between files, through inheritance and through nothing, and the
// label references of a procedural test language resolved by the run itself.

#include "EngineFixture.h"

#include <engine/TQZLoadProgress.h>

#include <core/TQZDataAccessInterface.h>

#include <algorithm>
#include <vector>

namespace {

// Runs whole loads against a SQLite database in the test's home folder and compares the dependency
// rows that come out. SetUp writes the database store, starts the engine with its packages and
// connects. A test then either puts source files through load() or appends scanned rows by hand
// and calls UpdateDependencies itself. Both ways end in dependencies(), which turns the stored
// numbers into readable, sorted lines. The helpers share the connection db, and text() and
// number() read the row a select left current, so a successful select on that table must come
// first.
class ResolveLoadTest : public EngineTest {
protected:
    void SetUp() override {
        writeDatabaseStore(
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), "default"}});
        // The test languages are asked for by their registered class names without the leading
        // TQZ. Their package has to be open by now, which the member initialisers below see to,
        // because they run before SetUp.
        engine =
            start({"OLEucDB", "LangDef_Resolve", "LangDef_ResolveCobol", "LangDef_ResolveLabels"});
        db = engine->ConnectDB("Main", false);
        // A fatal failure here makes GoogleTest skip the test body, so the tests use db without
        // checking it again.
        ASSERT_NE(db, nullptr);
    }
    // The engine goes first, while the packages held by the fixture's members are still there:
    // members are destroyed only after TearDown.
    void TearDown() override { engine.reset(); }

    // Each call queues the source folder once more and then loads, so a second call in a test puts
    // the same files through again.
    void load() {
        db->QZLOAD_Append("FOLDER", home.file("source"), "SYS", "", "", "APP");
        db->Commit(true, false);
        engine->LoadDB(nullptr, "Main", true, false, "", "");
    }

    std::string text(std::int32_t table, const char* field) {
        return db->GetFieldValue(table, db->GetField(table, field)).toString();
    }
    std::int32_t number(std::int32_t table, const char* field) {
        return db->GetFieldValue(table, db->GetField(table, field)).toInt32();
    }
    std::string fileName(std::int32_t file) {
        const std::int32_t t = db->GetTable("QZFILE");
        return db->SelectBegin(t, "QZFileID = " + std::to_string(file)) ? text(t, "QZFileName")
                                                                        : "?";
    }
    // An entry is looked up by file, object and entry number together, because numbers such as
    // 1000 recur from object to object. A missing row gives "-" instead of a failure, so a
    // dependency on a number without an entry row still prints.
    std::string entryName(std::int32_t file, std::int32_t object, std::int32_t entry) {
        const std::int32_t t = db->GetTable("QZENTRY");
        return db->SelectBegin(t, "QZFileID = " + std::to_string(file) +
                                      " AND QZObjectID = " + std::to_string(object) +
                                      " AND QZEntryID = " + std::to_string(entry))
                   ? text(t, "QZEntryName")
                   : "-";
    }
    // "caller file:entry -> target file:entry type" for every dependency row.
    std::vector<std::string> dependencies() {
        struct Row {
            std::int32_t file, object, entry, fromFile, fromObject, fromEntry, type;
        };
        std::vector<Row> rows;
        const std::int32_t t = db->GetTable("QZDEPENDENCIES");
        // The plain columns are the target, the QZFrom columns the caller. The rows are copied out
        // before any name is looked up, so the selects of fileName and entryName do not run in the
        // middle of this walk. Without rows the result is an empty list.
        if (db->SelectBegin(t, "QZFromFileID > 0")) {
            do
                rows.push_back({number(t, "QZFileID"), number(t, "QZObjectID"),
                                number(t, "QZEntryID"), number(t, "QZFromFileID"),
                                number(t, "QZFromObjectID"), number(t, "QZFromEntryID"),
                                number(t, "QZDependencyType")});
            while (db->SelectNext(t));
        }
        std::vector<std::string> lines;
        for (const Row& r : rows)
            lines.push_back(fileName(r.fromFile) + ":" +
                            entryName(r.fromFile, r.fromObject, r.fromEntry) + " -> " +
                            fileName(r.file) + ":" + entryName(r.file, r.object, r.entry) + " " +
                            std::to_string(r.type));
        // Expected lists must therefore be in text order, whatever the order of the calls or of
        // the stored rows.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    platform::Package resolveLanguages =
        platform::Package::open(std::string(VN_TEST_PACKAGE_DIR) + "/vn_testresolvepackage.so");
    std::unique_ptr<TQZBaseFunctions> engine;
    TQZDataAccessInterface* db = nullptr;
};

TEST_F(ResolveLoadTest, CallsBetweenLoadedFilesBecomeDependencyRows) {
    home.write("source/Person.rsv", "class PERSON\n"
                                    "function SAVE\n"
                                    "endfunction\n"
                                    "endclass\n");
    home.write("source/Customer.rsv", "class CUSTOMER extends PERSON\n"
                                      "function LOAD\n"
                                      "endfunction\n"
                                      "endclass\n");
    // Three calls give two rows: LOAD is CUSTOMER's own, SAVE is missing there and is found in its
    // base PERSON, and NOWHERE names no object, so GONE leaves no row.
    home.write("source/Main.rsv", "class MAIN\n"
                                  "function RUN\n"
                                  "CUSTOMER.LOAD();\n"
                                  "CUSTOMER.SAVE();\n"
                                  "NOWHERE.GONE();\n"
                                  "endfunction\n"
                                  "endclass\n");
    load();
    EXPECT_EQ(dependencies(), (std::vector<std::string>{
                                  "Main.rsv:RUN -> Customer.rsv:LOAD 100002",
                                  "Main.rsv:RUN -> Person.rsv:SAVE 100002",
                              }));
    // The files are resolved; a second load changes nothing.
    load();
    EXPECT_EQ(dependencies().size(), 2u);
}

TEST_F(ResolveLoadTest, TheRunResolvesLabelReferencesOfItsProceduralLanguages) {
    // Rows as a scanner of the two languages writes them, in state N.
    db->QZFILE_Append(20520, 1, 2, 3, "/cobol", "Prog.cbl", 0, 0);
    // The rows below use 1 for the first file and 2 for this one, so the order of the two appends
    // matters.
    db->QZFILE_Append(-55, 1, 2, 3, "/asm", "Jumps.asm", 0, 0);
    const std::int32_t files = db->GetTable("QZFILE");
    ASSERT_TRUE(db->SelectBegin(files, "QZFileID > 0"));
    do
        db->SetFieldValue(files, db->GetField(files, "QZDependencyChecked"), std::string("N"));
    while (db->SelectNext(files));
    // COBOL: PERFORM P1, where P1 stands right after the header of section S1.
    db->QZOBJECT_Append(1, 1000, 20520, false, "PROG", "PROG", "", "", 1, " ", " ", "", 1, 2, 3);
    db->QZENTRY_Append(1, 1000, 1000, 20520, "MAIN-PARA", "PROG", "", 0, "");
    db->QZENTRY_Append(1, 1000, 2000, 20520, "S1", "PROG", "", 0, "");
    db->QZWORD_Append(1, 1000, 2000, 1000, 1000, 20520, 11, 2, "S1", 431, "", 0, 0);
    db->QZWORD_Append(1, 1000, 2000, 1000, 2000, 20520, 11, 2, "SECTION", 0, "", 0, 0);
    db->QZWORD_Append(1, 1000, 2000, 1000, 3000, 20520, 11, 2, ".", 0, "", 0, 0);
    db->QZWORD_Append(1, 1000, 2000, 2000, 1000, 20520, 11, 2, "P1", 446, "", 0, 0);
    // The call stands in entry 1000, while P1 is in entry 2000, in the statement straight after
    // the header. The expected target is therefore the entry S1.
    db->QZWORD_Append(1, 1000, 1000, 3000, 1000, 20520, 11, 2, "P1", 100002, "", 0, 0);
    // Language -55: a jump to label L2 of another entry.
    db->QZOBJECT_Append(2, 1000, -55, false, "JUMPS", "JUMPS", "", "", 1, " ", " ", "", 1, 2, 3);
    // File 2 gets no entry rows, so both ends of its jump, from entry 1000 to entry 2000, print as
    // "-".
    db->QZWORD_Append(2, 1000, 2000, 1000, 1000, -55, 11, 2, "L2", 446, "", 0, 0);
    db->QZWORD_Append(2, 1000, 1000, 2000, 1000, -55, 11, 2, "L2", 100005, "", 0, 0);
    db->Commit(true, false);

    TQZLoadProgress progress(nullptr);
    engine->UpdateDependencies("Main", db, &progress, 1);
    EXPECT_EQ(dependencies(), (std::vector<std::string>{
                                  "Jumps.asm:- -> Jumps.asm:- 100005",
                                  "Prog.cbl:MAIN-PARA -> Prog.cbl:S1 100002",
                              }));
}

} // namespace
