#pragma once
// A load of real source files through the engine into a fresh SQLite source
// database (or one a connection string names), the way a user's load runs, and
// what the database then holds as text: the golden outputs of the language
// plug-ins compare against it.

#include <tests/support/TempFolder.h>

#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TQZBaseFunctions;
class TQZDataAccessInterface;

namespace testsupport {

class SourceLoad {
public:
    // Packages are file names in the program's bin folder ("QZLIB0550.so");
    // functions are the registration names the program would hand the engine
    // ("LangDef_Natural"). The database plug-in is always there.
    SourceLoad(const std::vector<std::string>& Packages,
               const std::vector<std::string>& Functions);
    // The same on the program folder Home, which the caller owns: what it
    // already holds (the source database of an earlier load) is used and kept.
    SourceLoad(const std::string& Home, const std::vector<std::string>& Packages,
               const std::vector<std::string>& Functions);
    // The same on the source database of an ADO connection string (a private
    // PostgreSQL server's), in a fresh program folder.
    SourceLoad(const std::vector<std::string>& Packages, const std::vector<std::string>& Functions,
               const std::string& ConnectionString);
    ~SourceLoad();
    SourceLoad(const SourceLoad&) = delete;
    SourceLoad& operator=(const SourceLoad&) = delete;

    // Replaces the extension list of a language in the engine's language store
    // (";"-separated, as the Languages dialog keeps it).
    void setExtensions(const std::string& LanguageName, const std::string& Extensions);
    // Writes a source file below the load folder; Name may hold subfolders.
    void write(const std::string& Name, const std::string& Text);
    // Loads the load folder (or another folder) as one FOLDER row of system
    // "SYS" and application "APP", then resolves as the load does.
    void load(const std::string& Folder = {});
    // The two halves of load(): the FOLDER row, and a load of the folders that
    // QZLOAD names as it stands.
    void addLoadFolder(const std::string& Folder = {});
    void loadFolders();

    std::string folder() const;
    TQZBaseFunctions& engine() { return *m_engine; }
    TQZDataAccessInterface& db() { return *m_db; }
    platform::ScriptedDialogService& dialogs() { return m_dialogs; }
    // "LoadLog.txt" of the program folder.
    std::string loadLog() const;

    // The rows of the source tables, one table after the other in key order, a
    // header line naming the columns and one TAB-separated line a row. Columns
    // that depend on where and when the load ran (folder, times) are left out.
    std::string dump(const std::vector<std::string>& Tables = defaultTables()) const;
    static std::vector<std::string> defaultTables();

private:
    SourceLoad(std::unique_ptr<TempFolder> OwnHome, const std::string& Home,
               const std::vector<std::string>& Packages,
               const std::vector<std::string>& Functions, const std::string& ConnectionString);

    std::unique_ptr<TempFolder> m_ownHome; // null when the caller owns the folder
    std::string m_home;
    ScopedEnv m_useHome;
    platform::ScriptedDialogService m_dialogs;
    platform::ScopedDialogService m_useDialogs;
    std::vector<platform::Package> m_packages;
    std::unique_ptr<TQZBaseFunctions> m_engine;
    TQZDataAccessInterface* m_db = nullptr;
};

// The rows of Tables as SourceLoad::dump writes them, from any database.
std::string dumpTables(TQZDataAccessInterface& Db, const std::vector<std::string>& Tables);

// Compares Text with the golden file at Path. With VELTRANE_UPDATE_GOLDEN=1 in
// the environment the file is written instead and the check passes, so that a
// deliberate change is one run and a reviewed diff.
::testing::AssertionResult matchesGolden(const std::string& Text, const std::string& Path);

} // namespace testsupport
