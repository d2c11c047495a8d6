/*
 * Test rows flow from small builder structs, through the add() overloads, into the source
 * database, and the dependency rows that a resolution writes come back as plain values to compare.
 * The order matters: addFile() first, because its number keys the other rows, then add(), then
 * resolve(), and only then dependencies() or targets(). The builders' defaults agree with each
 * other, so a test states only the columns it is about. System, computer and application numbers
 * are derived from the file number, which lets a test write its expected rows by hand.
 */
#pragma once
// A real SQLite source database in a fresh program folder, filled row by row
// with what a load writes (files, objects, entries, words), and the resolution
// of one file's references through a dependency run set up on it.

#include "EngineFixture.h"

#include <engine/DependencyRun.h>
#include <engine/ReferenceResolution.h>
#include <engine/TQZLoadProgress.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace resolvetests {

// Rows to add, built by chained setters: Obj().file(2).identifier("X").
struct Obj {
    // addFile() numbers from 1, so a row left at 0 belongs to no file it created; a builder chain
    // therefore has to call file().
    std::int32_t file_ = 0;
    // The same default as in Ent and Wrd: rows that name only their file meet in object 1000.
    std::int32_t object_ = 1000;
    std::string identifier_ = {};
    // When left empty, add() stores identifier_ as the name too.
    std::string name_ = {};
    std::string inherits_ = {};
    std::int32_t icon_ = 1;
    std::string subParent_ = " ";
    std::string inheritsParent_ = " ";
    std::string ns_ = {};
    std::string type_ = {};
    std::int32_t language_ = 39998;
    // 0 means "derive from the file number", so an explicit system of 0 cannot be stored.
    std::int32_t system_ = 0;
    // The setters return the object itself, so a chain on a temporary is valid up to the end of
    // the full expression, as in add(Obj().file(2)). Do not keep the returned reference beyond
    // that.
    Obj& file(std::int32_t v) {
        file_ = v;
        return *this;
    }
    Obj& object(std::int32_t v) {
        object_ = v;
        return *this;
    }
    Obj& identifier(const std::string& v) {
        identifier_ = v;
        return *this;
    }
    Obj& name(const std::string& v) {
        name_ = v;
        return *this;
    }
    Obj& inherits(const std::string& v) {
        inherits_ = v;
        return *this;
    }
    Obj& icon(std::int32_t v) {
        icon_ = v;
        return *this;
    }
    Obj& subParent(const std::string& v) {
        subParent_ = v;
        return *this;
    }
    Obj& inheritsParent(const std::string& v) {
        inheritsParent_ = v;
        return *this;
    }
    Obj& ns(const std::string& v) {
        ns_ = v;
        return *this;
    }
    Obj& type(const std::string& v) {
        type_ = v;
        return *this;
    }
    Obj& language(std::int32_t v) {
        language_ = v;
        return *this;
    }
    Obj& system(std::int32_t v) {
        system_ = v;
        return *this;
    }
};

// Unlike Obj, it has no fallback between its fields: an empty name is written as an empty name.
struct Ent {
    std::int32_t file_ = 0;
    std::int32_t object_ = 1000;
    std::int32_t entry_ = 1000;
    std::string name_ = {};
    std::string objectIdentifier_ = {};
    std::string resultType_ = {};
    std::string parameters_ = {};
    std::int32_t language_ = 39998;
    Ent& file(std::int32_t v) {
        file_ = v;
        return *this;
    }
    Ent& object(std::int32_t v) {
        object_ = v;
        return *this;
    }
    Ent& entry(std::int32_t v) {
        entry_ = v;
        return *this;
    }
    Ent& name(const std::string& v) {
        name_ = v;
        return *this;
    }
    Ent& objectIdentifier(const std::string& v) {
        objectIdentifier_ = v;
        return *this;
    }
    Ent& resultType(const std::string& v) {
        resultType_ = v;
        return *this;
    }
    Ent& parameters(const std::string& v) {
        parameters_ = v;
        return *this;
    }
    Ent& language(std::int32_t v) {
        language_ = v;
        return *this;
    }
};

// File, object, entry, statement and word together give the position. Words of one statement need
// different word() values, such as 1000, 2000 and 3000 for a schema, its dot and the table, since
// the default of 1000 would put them all in one place.
struct Wrd {
    std::int32_t file_ = 0;
    std::int32_t object_ = 1000;
    std::int32_t entry_ = 1000;
    std::int32_t statement_ = 1000;
    std::int32_t word_ = 1000;
    std::string text_ = {};
    std::int32_t type_ = 0;
    std::string identifier_ = {};
    std::int32_t level_ = 2;
    std::int32_t sectionType_ = 11;
    std::int32_t language_ = 39998;
    Wrd& file(std::int32_t v) {
        file_ = v;
        return *this;
    }
    Wrd& object(std::int32_t v) {
        object_ = v;
        return *this;
    }
    Wrd& entry(std::int32_t v) {
        entry_ = v;
        return *this;
    }
    Wrd& statement(std::int32_t v) {
        statement_ = v;
        return *this;
    }
    Wrd& word(std::int32_t v) {
        word_ = v;
        return *this;
    }
    Wrd& text(const std::string& v) {
        text_ = v;
        return *this;
    }
    Wrd& type(std::int32_t v) {
        type_ = v;
        return *this;
    }
    Wrd& identifier(const std::string& v) {
        identifier_ = v;
        return *this;
    }
    Wrd& level(std::int32_t v) {
        level_ = v;
        return *this;
    }
    Wrd& sectionType(std::int32_t v) {
        sectionType_ = v;
        return *this;
    }
    Wrd& language(std::int32_t v) {
        language_ = v;
        return *this;
    }
};

// The columns of a dependency row that the tests compare, in column order.
using Dep = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

// The values are compared by position: ten for the target, eight for the calling side, then the
// type and the other database. All are 32-bit integers, so swapping two still compiles; change the
// order only together with the expected tuples in the tests.
inline Dep toDep(const engine::DependencyRow& r) {
    return {r.FileID,         r.ObjectID,          r.EntryID,          r.StatementID,
            r.WordID,         r.InheritsFileID,    r.InheritsObjectID, r.SystemID,
            r.ComputerID,     r.ApplicationID,     r.FromFileID,       r.FromObjectID,
            r.FromEntryID,    r.FromStatementID,   r.FromWordID,       r.FromSystemID,
            r.FromComputerID, r.FromApplicationID, r.DependencyType,   r.FromOtherDatabaseID};
}

// Stops the PostgreSQL server of the parameterised suites after the last test.
inline ::testing::Environment* const kResolvePostgres =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

// Each suite runs on both kinds of source database: "SQLite" or "PostgreSQL".
class ResolveTest : public EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "PostgreSQL") {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            // Written before start(), so that the store already exists when the engine comes up.
            // With "SQLite" this step is left out.
            writeDatabaseStore(
                {{"Pg", "OLEuc", server.socketConnectionString(server.createDatabase("resolve")),
                  "default"}});
        }
        engine = start({"OLEucDB", "LangDef_Test"});
        db = engine->ConnectDB("", false);
        ASSERT_NE(db, nullptr);
    }

    // A file of system/computer/application (10 n, 10 n + 1, 10 n + 2) for its number n.
    std::int32_t addFile(const std::string& directory, const std::string& name) {
        // The first file gets 1 with system, computer and application 10, 11 and 12, the second
        // gets 2 with 20, 21 and 22.
        const std::int32_t next = ++m_files;
        db->QZFILE_Append(39998, 10 * next, 10 * next + 1, 10 * next + 2, directory, name, 0, 0);
        db->Commit(true, false);
        // The append is not given the number, so the count kept here is checked against the
        // database's own. If the two drifted apart, rows added later would point at the wrong
        // file.
        EXPECT_EQ(db->LastFileID, next);
        return next;
    }
    // Repeats the formula in addFile(); change both together.
    static std::int32_t systemOf(std::int32_t file) { return 10 * file; }

    void add(const Obj& o) {
        // Computer and application follow the chosen system: system(70) gives 70, 71 and 72.
        const std::int32_t s = o.system_ ? o.system_ : systemOf(o.file_);
        db->QZOBJECT_Append(o.file_, o.object_, o.language_, false,
                            o.name_.empty() ? o.identifier_ : o.name_, o.identifier_, o.inherits_,
                            o.type_, o.icon_, o.subParent_, o.inheritsParent_, o.ns_, s, s + 1,
                            s + 2);
    }
    void add(const Ent& e) {
        db->QZENTRY_Append(e.file_, e.object_, e.entry_, e.language_, e.name_, e.objectIdentifier_,
                           e.resultType_, 0, e.parameters_);
    }
    void add(const Wrd& w) {
        // The arguments are not in field order: section type goes before level, and as both are
        // integers a swap would compile.
        db->QZWORD_Append(w.file_, w.object_, w.entry_, w.statement_, w.word_, w.language_,
                          w.sectionType_, w.level_, w.text_, w.type_, w.identifier_, 0, 0);
    }

    // The options of the file's language: the context the run's stage 3 sets.
    engine::FileContext context(std::int32_t languageID) const {
        engine::FileContext c;
        // Only the language is set here. A test may change other options on the result, but
        // resolve() overwrites the file, name, directory and system fields.
        c.LanguageID = languageID;
        return c;
    }

    // Resolves the references of File as the run's stages 4 to 7 do; answers the
    // run's row count afterwards.
    std::int32_t resolve(std::int32_t file, engine::FileContext c) {
        // add() does not commit, so its rows are committed here before the run is set up.
        db->Commit(true, false);
        // The run is new for each call, while the engine and the database live on. State left on
        // the engine, such as CurrentSchema, can therefore be checked after the call.
        engine::DependencyRun run(*engine, *db, progress, "VUZoruriviZI", 1);
        const std::int32_t files = db->GetTable("QZFILE");
        EXPECT_TRUE(db->SelectBegin(files, "QZFileID = " + std::to_string(file)));
        c.FileID = file;
        c.FileName = db->GetFieldValue(files, db->GetField(files, "QZFileName")).toString();
        c.Directory = db->GetFieldValue(files, db->GetField(files, "QZDirectory")).toString();
        // The base name ends at the first dot: "Orders.tst" gives "Orders", "a.b.c" gives "a", and
        // a name without a dot gives an empty base name.
        const std::size_t dot = c.FileName.find('.');
        c.BaseName = dot == std::string::npos ? "" : c.FileName.substr(0, dot);
        // Taken from the file number, so an object added with its own system() does not change
        // these three.
        c.SystemID = systemOf(file);
        c.ComputerID = systemOf(file) + 1;
        c.ApplicationID = systemOf(file) + 2;
        // The file number is held by the run, by its context and by the argument below; keep all
        // three equal.
        run.FileID = file;
        run.file = c;
        engine::ResolveFileReferences(run, file);
        db->Commit(true, false);
        return run.rows.count();
    }

    std::vector<engine::DependencyRow> dependencies(const std::string& where = "QZFromFileID > 0") {
        std::vector<engine::DependencyRow> rows;
        const std::int32_t t = db->GetTable("QZDEPENDENCIES");
        // Reads from the row the selection stands on, so it is usable only after SelectBegin has
        // succeeded.
        auto v = [&](const char* field) {
            return db->GetFieldValue(t, db->GetField(t, field)).toInt32();
        };
        // The condition is pasted in front of the ordering, so it must be neither empty nor carry
        // an ORDER BY. Rows sort by calling position, then by target: in the insert test the table
        // in file 3 comes before the handlers in file 4, and there entry 1000 before 2000. The
        // order of addFile() calls thus decides which row is rows[0].
        if (db->SelectBegin(t, where + " ORDER BY QZFromFileID, QZFromStatementID, QZFromWordID, "
                                       "QZFileID, QZObjectID, QZEntryID")) {
            // SelectBegin already stands on the first row, so the body runs before the first
            // SelectNext; a plain while loop on SelectNext would lose that row.
            do {
                engine::DependencyRow r;
                r.FileID = v("QZFileID");
                r.ObjectID = v("QZObjectID");
                r.EntryID = v("QZEntryID");
                r.StatementID = v("QZStatementID");
                r.WordID = v("QZWordID");
                r.InheritsFileID = v("QZInheritsFileID");
                r.InheritsObjectID = v("QZInheritsObjectID");
                r.SystemID = v("QZSystemID");
                r.ComputerID = v("QZComputerID");
                r.ApplicationID = v("QZApplicationID");
                r.FromFileID = v("QZFromFileID");
                r.FromObjectID = v("QZFromObjectID");
                r.FromEntryID = v("QZFromEntryID");
                r.FromStatementID = v("QZFromStatementID");
                r.FromWordID = v("QZFromWordID");
                r.FromSystemID = v("QZFromSystemID");
                r.FromComputerID = v("QZFromComputerID");
                r.FromApplicationID = v("QZFromApplicationID");
                r.DependencyType = v("QZDependencyType");
                r.FromOtherDatabaseID = v("QZFromOtherDatabaseID");
                rows.push_back(r);
            } while (db->SelectNext(t));
        }
        return rows;
    }

    // Targets (file, object, entry) of the rows, in row order.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> targets() {
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> list;
        for (const engine::DependencyRow& r : dependencies())
            list.emplace_back(r.FileID, r.ObjectID, r.EntryID);
        return list;
    }

    // QZObjectIdentifier of one word.
    std::string identifierOf(std::int32_t file, std::int32_t statement, std::int32_t word) {
        const std::int32_t t = db->GetTable("QZWORD2");
        // Object and entry are not part of the condition, so statement and word numbers should be
        // unique within the file. The text returned for no match tells a missing word from one
        // with an empty identifier.
        if (!db->SelectBegin(t, "QZFileID = " + std::to_string(file) +
                                    " AND QZStatementID = " + std::to_string(statement) +
                                    " AND QZWordID = " + std::to_string(word)))
            return "<no word>";
        return db->GetFieldValue(t, db->GetField(t, "QZObjectIdentifier")).toString();
    }

    static std::string readFile(const std::string& path) {
        return testsupport::TempFolder::readFile(path);
    }

    // Opens the load debug file so that the run writes its lines; answers its path.
    std::string debugOn(const std::string& name = "VN_Load_Debug1.txt") {
        const std::string path = home.file(name);
        // Opened before the flag is set, so that no line is due while there is no file. Call this
        // before resolve().
        engine->LoadDebugFile.open(path);
        engine->LoadDebug = true;
        return path;
    }

    // Declared before the engine, because members are destroyed in reverse order: the engine goes
    // first, while this package object still exists.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    std::unique_ptr<TQZBaseFunctions> engine;
    // Obtained from the engine in SetUp(); the fixture does not delete it.
    TQZDataAccessInterface* db = nullptr;
    TQZLoadProgress progress{nullptr};
    // GoogleTest builds a new fixture object for each test, so numbering restarts at 1 every time.
    std::int32_t m_files = 0;
};

} // namespace resolvetests
