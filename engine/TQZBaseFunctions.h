#pragma once
// The engine: the one object behind TQZBaseFunctionsInterface. It holds the
// settings stores, the registry of plug-in objects (language definitions and
// data-access objects, created by class name and owned here), the document
// windows and the use log. The main form owns the engine; the engine is
// destroyed before any package is unloaded, since the objects it made live in
// the packages' code.
//
// Threads: everything runs on the UI thread except ConnectDB with a fresh
// connection, which the search worker calls; the stores and the function list
// are therefore guarded by m_mutex.

#include <core/TQZBaseFunctionsInterface.h>

#include <platform/MemoryTable.h>
#include <platform/TextLog.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TQZLanguageDefinitionsInterface;

class TQZBaseFunctions : public TQZBaseFunctionsInterface {
public:
    // The settings stores, each saved as its store file in the program folder.
    platform::MemoryTable CDS_DATABASES;  // "QZLIB0110.bin", ordered by QZ_DBNAME
    platform::MemoryTable CDS_LANGUAGES;  // "QZLIB0120.bin", insertion order
    platform::MemoryTable CDS_MIDDLEWARE; // "QZLIB0140.bin", ordered by QZMiddleWare

    bool LoadDebug = false;         // the load debug file is open
    platform::TextLog LoadDebugFile; // "VN_Load_Debug" + number + ".txt"
    std::chrono::steady_clock::time_point DebugClock; // the load's last debug mark
    std::string CurrentSchema; // namespace of the database object last resolved to

    explicit TQZBaseFunctions(QObject* Owner);
    ~TQZBaseFunctions() override;

    void RegisterFunctionClass(const std::string& Name) override;
    void InitializeFunctions() override;
    void QZError(const std::string& Source, const std::string& Message) override;
    platform::Variant ReadDocParameter(const std::string& FileName, const std::string& Section,
                                       const std::string& Key, std::uint16_t VarType) override;
    void WriteDocParameter(const std::string& FileName, const std::string& Section,
                           const std::string& Key, std::uint16_t VarType,
                           const platform::Variant& Value) override;
    QObject* GetFunction(const std::string& Name, const std::string& Param) override;
    TQZDataAccessInterface* ConnectDB(const std::string& DBName, bool NewConnection) override;
    std::string GetLanguageName(std::int32_t LanguageID) override;
    bool GetEditorSettings(std::int32_t LanguageID, std::string& StartCommand,
                           std::string& EditorName, std::string& FindShortcutKey) override;
    std::string GetSourceDBName(bool First, bool Next, bool Default) override;
    std::int32_t GetSourceDBLastLoaded(const std::string& DBName) override;
    std::int32_t GetSourceDBLastChanged(const std::string& DBName) override;
    std::string GetSourceDBDescription(const std::string& DBName) override;
    std::string SetSourceDBDescription(const std::string& DBName,
                                       const std::string& Text) override;
    void LogUse(const std::string& Time, const std::string& Source,
                const std::string& Detail) override;
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override;

    // Appends one rule to CDS_MIDDLEWARE per line of the rules file (14 TAB-separated
    // values); a line whose rule cannot be posted is dropped. Reading stops at the
    // first empty line. Expects the table open; neither empties nor closes it.
    void LoadCDS_MIDDLEWAREFromFile(const std::string& FileName);

    // What InitializeFunctions read from VN.ini [APPLICATION].
    std::int32_t windowWidth() const { return m_windowWidth; }
    std::int32_t windowHeight() const { return m_windowHeight; }
    bool loadDisabled() const { return m_loadDisabled; }

private:
    struct FunctionEntry {
        std::string name;
        QObject* object = nullptr; // owned by the engine; null for a plain registration
    };

    void writeDefaultSettingsFile(const std::string& path) const;
    void loadStore(platform::MemoryTable& table, const std::string& fileName,
                   const std::string& corruptMessage);
    void seedDefaultSourceDatabase();
    void seedLanguages();
    void readSettings();
    void refillMiddlewareFrom(const std::string& fileName);
    // The row of CDS_DATABASES named DBName (the first default row for an empty name):
    // type and connection string. Throws when there is none.
    struct SourceDatabase {
        std::string name;
        std::string type;
        std::string connectionString;
    };
    SourceDatabase sourceDatabase(const std::string& DBName) const;
    // The shared data-access object of DBName, connected; null when it cannot be had.
    TQZDataAccessInterface* connectShared(const std::string& DBName, std::string* failure);
    // The first column of the first row of a statement on DBName, or unassigned.
    platform::Variant firstValue(const std::string& DBName, const std::string& statement);

    QObject* m_owner; // the main form; owner of every document window
    mutable std::recursive_mutex m_mutex; // guards the three stores and m_functions
    std::vector<FunctionEntry> m_functions; // registrations and cached objects, in order
    std::vector<std::pair<std::string, QObject*>> m_windows; // open document windows
    QObject* m_currentWindow = nullptr;
    QObject* m_editorController = nullptr;
    QObject* m_excelController = nullptr;
    QObject* m_visioController = nullptr;
    bool m_batchMode = false;
    platform::TextLog m_useLog; // "VN_UserLog.txt", open while the use log is on
    std::int32_t m_windowWidth = 0;  // 0: new windows keep their designed size
    std::int32_t m_windowHeight = 0;
    bool m_loadDisabled = false;
    // GetSourceDBName's walk over CDS_DATABASES, kept apart from the table's cursor so
    // that no other look-up can disturb it.
    std::size_t m_nameWalk = 0;
    bool m_nameWalkDefaultsOnly = false;
};
