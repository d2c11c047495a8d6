/*
 * Seeds a source database, runs the dependency pass on it and reads the result back, so that a
 * test states only its rows and its expectations. SetUp writes the store, starts the engine,
 * connects db and opens the debug file; a test then adds rows, calls run() and compares what
 * state(), word(), dependencies() and the log readers answer. The row helpers commit what they
 * write. They all share the one db connection with a current row per table, so a helper that
 * selects on a table moves the row another helper was standing on.
 */
#pragma once
// A real SQLite source database filled row by row for the dependency run: files
// of the test language with their objects, entries, words, dependency and
// package rows, a progress window to run against, and read-backs of what the
// run left in the tables.

#include "EngineFixture.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <engine/DependencyRows.h>
#include <engine/TQZLoadProgress.h>

#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/Variant.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// One row of the middleware rules store; by default a call rule of the test
// language that takes the word after CALLNAT as the object identifier.
struct MiddlewareRuleRow {
    std::string name = "R1";
    std::string word = "CALLNAT";
    std::string wordType = "Call";
    std::string scope1 = "LanguageID";
    // The same number as DependencyTest::kTestLanguage, but as text. The two have to change
    // together, or the default rule no longer names the language that the fixture's rows carry.
    std::string scope2 = "29999";
    // Counted in words from the matched one: in CALLNAT 'SUB1' an offset of 1 lands on 'SUB1'.
    std::int32_t objectOffset = 1;
    std::int32_t entryOffset = 0;
    std::int32_t tableOffset = 0;
    std::string hardIdentifier = "";
    std::string hardEntryName = "";
    std::string crud = "";
    std::string addPrefix = "";
    std::string skipPrefix = "";
    std::string skipSuffix = "";
};

class DependencyTest : public EngineTest {
protected:
    // Written into each file, object, entry and word row that the helpers add, so a test does not
    // pass a language itself.
    static constexpr std::int32_t kTestLanguage = 29999;

    void SetUp() override {
        // The store has to be on disk before the engine starts and ConnectDB looks for the name
        // Main. The database file lies below home, so it belongs to this test alone.
        writeDatabaseStore(
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), "default"}});
        engine = start({"OLEucDB", "LangDef_Test"});
        db = engine->ConnectDB("Main", false);
        freshProgress();
        debugPath = home.file("debug.txt");
        // Opened before the flag is set, so that no debug line goes to a stream that is not open
        // yet. debugLines() reads the same path back.
        engine->LoadDebugFile.open(debugPath);
        engine->LoadDebug = true;
    }
    // A new progress window: reports of an earlier run are gone.
    void freshProgress() {
        progress = std::make_unique<TQZLoadProgress>(nullptr);
        // The name is the one that run() passes to UpdateDependencies.
        progress->Initialize("Main", true, false, "");
    }
    void TearDown() override {
        // The progress window goes first and the engine second, the reverse of the order in which
        // SetUp made them. db came from this engine and must not be used afterwards.
        progress.reset();
        engine.reset();
    }

    // The test language's definition, as the run gets it.
    TQZLanguageDefinitionsInterface& language() {
        // Relies on SetUp having started LangDef_Test; the answer is a reference to the object the
        // engine hands out, not a copy, so changes to it are seen by the run as well.
        return *dynamic_cast<TQZLanguageDefinitionsInterface*>(
            engine->GetFunction("LangDef_Test", ""));
    }

    // Appends the rule to the engine's middleware rules store.
    void addMiddlewareRule(const MiddlewareRuleRow& r) {
        // A reference, so the rule lands in the engine's own table. Rules have to be added before
        // the run() that should follow them.
        platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
        rules.open();
        // The values set between append and post make up one row; post is what stores it.
        rules.append();
        rules.setFieldValue("QZMiddleWare", r.name);
        rules.setFieldValue("QZWord", r.word);
        rules.setFieldValue("QZWordType", r.wordType);
        rules.setFieldValue("QZAttributeScope1", r.scope1);
        rules.setFieldValue("QZAttributeScope2", r.scope2);
        rules.setFieldValue("QZOffsetToObjectIdentifier", r.objectOffset);
        rules.setFieldValue("QZOffsetToEntryName", r.entryOffset);
        rules.setFieldValue("QZOffsetToTableIdentifier", r.tableOffset);
        rules.setFieldValue("QZHardIdentifier", r.hardIdentifier);
        rules.setFieldValue("QZHardEntryName", r.hardEntryName);
        rules.setFieldValue("QZCRUD", r.crud);
        rules.setFieldValue("QZAddPrefix", r.addPrefix);
        rules.setFieldValue("QZSkipPrefix", r.skipPrefix);
        rules.setFieldValue("QZSkipSuffix", r.skipSuffix);
        rules.post();
        rules.close();
    }

    std::int32_t table(const char* name) { return db->GetTable(name); }
    std::int32_t field(std::int32_t t, const char* name) { return db->GetField(t, name); }

    // A QZFILE row in the given state ("" leaves it NULL); answers its QZFileID.
    std::int32_t addFile(const std::string& directory, const std::string& name,
                         const std::string& state = "N", std::int32_t size = 100,
                         std::int32_t system = 0, std::int32_t application = 0) {
        db->QZFILE_Append(kTestLanguage, system, 0, application, directory, name, 0, size);
        const std::int32_t files = table("QZFILE");
        // QZFILE_Append is given no file number, so it is read back from the row just appended.
        // This has to happen before setState, whose SelectBegin moves the current row of QZFILE.
        const std::int32_t fileID = db->GetFieldValue(files, field(files, "QZFileID")).toInt32();
        setState(fileID, state);
        db->Commit(true, false);
        return fileID;
    }
    void setState(std::int32_t fileID, const std::string& state) {
        const std::int32_t files = table("QZFILE");
        // ASSERT_TRUE returns from this function only, which is why it is void. After a failure
        // the test is marked failed, but the caller carries on.
        ASSERT_TRUE(db->SelectBegin(files, "QZFileID = " + std::to_string(fileID)));
        // An empty state is stored as NULL and not as an empty text, so a test can set up a file
        // that was never marked.
        db->SetFieldValue(files, field(files, "QZDependencyChecked"),
                          state.empty() ? platform::Variant::null() : platform::Variant(state));
        db->Commit(true, false);
    }
    std::string state(std::int32_t fileID) {
        const std::int32_t files = table("QZFILE");
        // Gtest's ASSERT macros cannot be used in a function that returns a value, so a lost row
        // is answered as a word that no test sets as a state; the comparison in the test then
        // fails and shows it.
        if (!db->SelectBegin(files, "QZFileID = " + std::to_string(fileID)))
            return "missing";
        return db->GetFieldValue(files, field(files, "QZDependencyChecked")).toString();
    }

    // File, object and identifier have to be given, the rest may be left out. Values given without
    // names follow the order below, which is not the order of the QZOBJECT_Append arguments.
    struct Object {
        std::int32_t file;
        std::int32_t object;
        std::string identifier;
        std::string inherits = "";
        std::int32_t icon = 0;
        std::string subObjectParent = "";
        std::string type = "";
        std::string inheritsParent = "";
    };
    void addObject(const Object& o) {
        // The identifier is passed twice, so both columns it fills hold the same text.
        db->QZOBJECT_Append(o.file, o.object, kTestLanguage, false, o.identifier, o.identifier,
                            o.inherits, o.type, o.icon, o.subObjectParent, o.inheritsParent, "", 0,
                            0, 0);
        db->Commit(true, false);
    }
    void addEntry(std::int32_t file, std::int32_t object, std::int32_t entry,
                  const std::string& name) {
        db->QZENTRY_Append(file, object, entry, kTestLanguage, name, "", "", 0, "");
        db->Commit(true, false);
    }
    // The first five numbers place the word: file, object, entry, statement and position. Type and
    // identifier start as 0 and empty, so that a test can see through word() whether the run
    // filled them.
    struct Word {
        std::int32_t file;
        std::int32_t object;
        std::int32_t entry;
        std::int32_t statement;
        std::int32_t word;
        std::string text;
        std::int32_t type = 0;
        std::string identifier = "";
    };
    void addWords(const std::vector<Word>& words) {
        for (const Word& w : words)
            db->QZWORD_Append(w.file, w.object, w.entry, w.statement, w.word, kTestLanguage, 0, 0,
                              w.text, w.type, w.identifier, 0, 0);
        // One commit for the whole batch, where addObject and addEntry commit row by row.
        db->Commit(true, false);
    }
    // Type and identifier of one word; {-1, "missing"} when it is not there.
    std::pair<std::int32_t, std::string> word(std::int32_t file, std::int32_t statement,
                                              std::int32_t wordID) {
        const std::int32_t words = table("QZWORD");
        // Object and entry are left out of the condition. Words that share file, statement and
        // word number but differ in object or entry cannot be told apart here, so a test should
        // number its statements uniquely within a file.
        if (!db->SelectBegin(words, "QZFileID = " + std::to_string(file) +
                                        " AND QZStatementID = " + std::to_string(statement) +
                                        " AND QZWordID = " + std::to_string(wordID)))
            return {-1, "missing"};
        return {db->GetFieldValue(words, field(words, "QZWordType")).toInt32(),
                db->GetFieldValue(words, field(words, "QZObjectIdentifier")).toString()};
    }
    std::int32_t wordCount() { return db->GetCount(table("QZWORD")); }

    void addDependency(const engine::DependencyRow& r) {
        // Writes straight to the table without DependencyRowWriter, so rows left by an earlier run
        // can be set up without touching a writer's count.
        db->QZDEPENDENCIES_Append(r.FileID, r.ObjectID, r.EntryID, r.StatementID, r.WordID,
                                  r.InheritsFileID, r.InheritsObjectID, r.SystemID, r.ComputerID,
                                  r.ApplicationID, r.FromFileID, r.FromObjectID, r.FromEntryID,
                                  r.FromStatementID, r.FromWordID, r.FromSystemID, r.FromComputerID,
                                  r.FromApplicationID, r.DependencyType, r.FromOtherDatabaseID);
        db->Commit(true, false);
    }
    // Every QZDEPENDENCIES row as its twenty columns in column order, sorted.
    std::vector<std::vector<std::int32_t>> dependencies(const std::string& where = "") {
        // The order has to match columns() below and the argument order of QZDEPENDENCIES_Append.
        // A test compares by position, so a swapped pair here would look like a fault in the
        // written row.
        static const char* const kColumns[] = {"QZFileID",           "QZObjectID",
                                               "QZEntryID",          "QZStatementID",
                                               "QZWordID",           "QZInheritsFileID",
                                               "QZInheritsObjectID", "QZSystemID",
                                               "QZComputerID",       "QZApplicationID",
                                               "QZFromFileID",       "QZFromObjectID",
                                               "QZFromEntryID",      "QZFromStatementID",
                                               "QZFromWordID",       "QZFromSystemID",
                                               "QZFromComputerID",   "QZFromApplicationID",
                                               "QZDependencyType",   "QZFromOtherDatabaseID"};
        std::vector<std::vector<std::int32_t>> rows;
        const std::int32_t deps = table("QZDEPENDENCIES");
        if (db->SelectBegin(deps, where)) {
            do {
                std::vector<std::int32_t> row;
                for (const char* column : kColumns)
                    row.push_back(db->GetFieldValue(deps, field(deps, column)).toInt32());
                rows.push_back(std::move(row));
            } while (db->SelectNext(deps));
        }
        // Rows are compared column by column from the left, so {1, 2, ...} comes before {1, 3,
        // ...}. This makes the result independent of the order in which the database answers; a
        // list of expected rows has to be sorted the same way.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Turns an expected row into the form that dependencies() answers, so both can be compared
    // directly.
    static std::vector<std::int32_t> columns(const engine::DependencyRow& r) {
        return {r.FileID,         r.ObjectID,          r.EntryID,          r.StatementID,
                r.WordID,         r.InheritsFileID,    r.InheritsObjectID, r.SystemID,
                r.ComputerID,     r.ApplicationID,     r.FromFileID,       r.FromObjectID,
                r.FromEntryID,    r.FromStatementID,   r.FromWordID,       r.FromSystemID,
                r.FromComputerID, r.FromApplicationID, r.DependencyType,   r.FromOtherDatabaseID};
    }

    void run(std::int32_t pass = 1) {
        engine->UpdateDependencies("Main", db, progress.get(), pass);
    }

    // The progress lines that name a kind of report.
    std::vector<std::string> linesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : progress->model().lines()) {
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    // The lines of the debug file that contain marker, without their times.
    std::vector<std::string> debugLines(const std::string& marker) const {
        std::vector<std::string> found;
        const std::string text = testsupport::TempFolder::readFile(debugPath);
        std::size_t start = 0;
        // Only lines closed by a newline are taken; text after the last newline is dropped, so a
        // half-written line is never reported.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = text.substr(start, end - start);
            // The test is made on the whole line, time included, so a marker of digits alone could
            // match a time.
            if (line.find(marker) == std::string::npos)
                continue;
            const std::size_t tab = line.find('\t');
            // A time is present when the first character that is not a digit is the tab itself.
            // "1234\tSELECT" has both at 4 and becomes "SELECT"; "ab\tc" has 0 against 2 and stays
            // whole.
            const bool timed =
                tab != std::string::npos && line.find_first_not_of("0123456789") == tab;
            found.push_back(timed ? line.substr(tab + 1) : line);
        }
        return found;
    }
    std::string loadLog() const { return read("LoadLog.txt"); }

    // Runs check at every message pump of the run until it answers true.
    void atEveryPump(std::function<bool()> check) {
        // The call is posted to the application object and runs when events are next processed,
        // not here. A posted call runs once, so a check that answers false is posted again. The
        // lambda keeps its own copy of check but only a pointer to the fixture, so check should
        // come true before the test ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, check] {
                if (!check())
                    atEveryPump(check);
            },
            Qt::QueuedConnection);
    }

    std::unique_ptr<TQZBaseFunctions> engine;
    TQZDataAccessInterface* db = nullptr;
    std::unique_ptr<TQZLoadProgress> progress;
    std::string debugPath;
    // Opened when the fixture is built, before SetUp starts the engine. Declared last it would be
    // destroyed before the engine, but TearDown has already released the engine by then, so the
    // package is held for the engine's whole life.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};
