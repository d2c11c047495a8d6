#pragma once
// What the workbench fixtures start from: a fresh program folder the engine and
// the dialogs take as theirs, scripted message boxes, plug-in packages from the
// build's bin folder, a source-database store written where the engine reads
// it, and an engine started the way the program starts it.

#include <engine/TQZBaseFunctions.h>

#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/Screenshot.h>
#include <tests/support/TempFolder.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace workbenchtest {

// One row of the source-database store.
struct Db {
    std::string name;
    std::string type;
    std::string connection;
    bool isDefault = false;
    bool operator==(const Db&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Db& db) {
    return out << "{" << db.name << ", " << db.type << ", " << db.connection << ", "
               << (db.isDefault ? "default" : "-") << "}";
}

inline void fill(platform::MemoryTable& table, const std::vector<Db>& rows) {
    if (!table.isOpen())
        table.open();
    for (const Db& row : rows) {
        table.append();
        table.setFieldValue("QZ_DBNAME", row.name);
        table.setFieldValue("QZ_DBTYPE", row.type);
        table.setFieldValue("QZ_DBCONNSTRING", row.connection);
        table.setFieldValue("QZ_DBDEFAULT", row.isDefault);
        table.post();
    }
    table.first();
}

// The store file the engine reads at start, holding these rows.
inline void saveDatabases(const std::string& path, const std::vector<Db>& rows) {
    TQZBaseFunctions designed(nullptr);
    platform::MemoryTable& table = designed.CDS_DATABASES;
    fill(table, rows);
    table.saveToFile(path);
}

// A package of the build ("QZLIB0220uc.so").
inline platform::Package binPackage(const std::string& name) {
    return platform::Package::open(std::string(VN_BIN_DIR) + "/" + name);
}

// The engine with the database plug-in and the given registrations, initialized.
template <class Engine = TQZBaseFunctions>
std::unique_ptr<Engine> startEngine(const std::vector<std::string>& functions = {}) {
    auto engine = std::make_unique<Engine>(nullptr);
    engine->RegisterFunctionClass("OLEucDB");
    for (const std::string& name : functions)
        engine->RegisterFunctionClass(name);
    engine->InitializeFunctions();
    return engine;
}

struct ProgramHome {
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

} // namespace workbenchtest
