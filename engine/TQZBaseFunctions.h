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

#include "PossibleTargets.h"
#include "WindowList.h"

#include <QPointer>

#include <chrono>
#include <memory>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TQZFormInterface;
class TQZLanguageDefinitionsInterface;
class TQZLoadProgress;
namespace platform {
class StringList;
}

class TQZBaseFunctions : public TQZBaseFunctionsInterface {
public:
    // The settings stores, each saved as its store file in the program folder.
    platform::MemoryTable CDS_DATABASES;  // "QZLIB0110.bin", ordered by QZ_DBNAME
    platform::MemoryTable CDS_LANGUAGES;  // "QZLIB0120.bin", insertion order
    platform::MemoryTable CDS_MIDDLEWARE; // "QZLIB0140.bin", ordered by QZMiddleWare

    bool LoadDebug = false;                           // the load debug file is open
    platform::TextLog LoadDebugFile;                  // "VN_Load_Debug" + number + ".txt"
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
    std::string SetSourceDBDescription(const std::string& DBName, const std::string& Text) override;
    void LogUse(const std::string& Time, const std::string& Source,
                const std::string& Detail) override;
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override;

    // Appends one rule to CDS_MIDDLEWARE per line of the rules file (14 TAB-separated
    // values); a line whose rule cannot be posted is dropped. Reading stops at the
    // first empty line. Expects the table open; neither empties nor closes it.
    void LoadCDS_MIDDLEWAREFromFile(const std::string& FileName);

    // The registered function class names in registration order (the FunctionClasses
    // the settings dialogs are given); objects made from them are not listed.
    std::vector<std::string> functionClasses() const;

    // ---- The load (TQZBaseFunctionsLoad.cpp) -----------------------------------
    void LoadDB(QObject* Progress, const std::string& DBName, bool Folders, bool RepScripts,
                const std::string& FromDB, const std::string& Option) override;
    void DeleteFilesInDB(const std::string& DBName, bool Flag1, bool Flag2,
                         const std::string& Folder) override;
    // Adds the extensions of one language (";"-separated) to the run's list, each
    // carrying LanguageID as its object.
    void PopulateLanguageList(std::int32_t LanguageID, const std::string& Extensions,
                              platform::StringList& List);
    // Brings QZFILE up to date with Folder and its subfolders; answers Found plus
    // the files met. NewFiles counts the rows added while FilesInDB is above 0.
    // A folder that cannot be listed is reported as an error and kept in
    // unlistedFolders(); the rest of the tree is scanned.
    std::int32_t PopulateQZFileTable(std::int32_t SystemID, std::int32_t ComputerID,
                                     std::int32_t ApplicationID, const std::string& Folder,
                                     const platform::StringList& List,
                                     TQZDataAccessInterface* DataAccess, TQZLoadProgress* Progress,
                                     std::int32_t FilesInDB, std::int32_t Found,
                                     std::int32_t& NewFiles);
    // Reads one source file into the source database through its language object.
    // Answers 0, or the QZFileID of an include that must be loaded first.
    std::int32_t LoadFile(const std::string& FileName, std::int32_t FileID, std::int32_t SystemID,
                          std::int32_t ComputerID, std::int32_t ApplicationID,
                          std::int32_t LanguageID, TQZDataAccessInterface* DataAccess,
                          std::int32_t& CutLines, bool IgnoreIncludes);
    // Carries the file's scanning state over to the object of LanguageName.
    void ChangeLanguage(const std::string& LanguageName,
                        TQZLanguageDefinitionsInterface*& LanguageObject);
    // The QZFileID of a file named IncludeName (any case, any folder) that is still
    // to be loaded, else 0; leaves the QZFILE cursor on FileID's row.
    std::int32_t IsFileLoaded(const std::string& IncludeName, std::int32_t FileID,
                              TQZDataAccessInterface* DataAccess, bool Flag);
    // Phase 2 of a load: the dependencies of every file in state N.
    void UpdateDependencies(const std::string& DBName, TQZDataAccessInterface* DataAccess,
                            TQZLoadProgress* Progress, std::int32_t Pass);
    // ---- Target choice of the dependency resolution (PossibleTargets.cpp) --------
    // Chooses the target of the reference word current on the QZWORD cursor among
    // PossibleTargets inside the scope (FileID, ObjectID), -1 meaning any; marks
    // every candidate still standing, answers the first one's index or -1, and
    // MatchCount the number marked. Reads only; data-access failures pass through.
    std::int32_t MatchPossibleTargets(
        std::int32_t FileID, std::int32_t ObjectID, std::vector<TPossibleTargets>& PossibleTargets,
        std::vector<TPendingIdentifier>& PendingIdentifiers,
        const std::vector<TReference>& References, TQZDataAccessInterface* DataAccess,
        std::int32_t QZOBJECT, std::int32_t QZOBJECT_QZFileID, std::int32_t QZOBJECT_QZObjectID,
        std::int32_t QZOBJECT_QZIcon, std::int32_t QZWORD, std::int32_t QZWORD2,
        std::int32_t QZWORD_QZFileID, std::int32_t QZWORD_QZStatementID,
        std::int32_t QZWORD_QZSectionLevel, std::int32_t QZWORD_QZWordID,
        std::int32_t QZWORD_QZWord, std::int32_t LanguageID, std::int32_t& MatchCount);
    // Appends a row from the calling word to every entry EntryName of the objects
    // that inherit, directly or further down, from BaseIdentifier.
    void CheckPossibleCalls(
        const std::string& BaseIdentifier, const std::string& BaseParentName,
        std::int32_t& RowCount, TQZDataAccessInterface* DataAccess, std::int32_t QZOBJECT,
        std::int32_t QZOBJECT_QZFileID, std::int32_t QZOBJECT_QZObjectID,
        std::int32_t QZOBJECT_Identifier, std::int32_t QZOBJECT_ParentName,
        std::int32_t QZOBJECT_QZSystemID, std::int32_t QZOBJECT_QZComputerID,
        std::int32_t QZOBJECT_QZApplicationID, const std::string& EntryName,
        std::int32_t QZENTRY, std::int32_t QZENTRY_QZFileID, std::int32_t QZENTRY_QZObjectID,
        std::int32_t QZENTRY_QZEntryID, bool CaseSensitive, std::int32_t InheritsFileID,
        std::int32_t InheritsObjectID, std::int32_t FromSystemID, std::int32_t FromComputerID,
        std::int32_t FromApplicationID, std::int32_t FromFileID, std::int32_t FromObjectID,
        std::int32_t FromEntryID, std::int32_t FromStatementID, std::int32_t FromWordID,
        std::int32_t DependencyType);

    bool batchMode() const { return m_batchMode; }
    void setBatchMode(bool on) { m_batchMode = on; }
    // The folders the last load could not list: it left their files as they were.
    const std::vector<std::string>& unlistedFolders() const { return m_unlistedFolders; }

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
    // The load run's steps (TQZBaseFunctionsLoad.cpp).
    struct LoadRun;
    void runLoad(LoadRun& run);
    void runScripts(LoadRun& run);
    void scanFolders(LoadRun& run);
    void checkForChange(LoadRun& run);
    // Whether directory is one of m_unlistedFolders or lies below one.
    bool inUnlistedFolder(const std::string& directory) const;
    void loadFiles(LoadRun& run);
    // Marks the QZFILE row current on the run's cursor loaded or failed.
    void markFile(LoadRun& run, bool failed, const std::string& path);
    // Reports, lets pending events run and answers whether the user stopped.
    bool stopped(LoadRun& run);
    // The rebuild question, modally; its answer.
    bool askRebuild();
    void openLoadDebugFile();
    void debugLine(const std::string& text);

    // The first column of the first row of a statement on DBName, or unassigned.
    platform::Variant firstValue(const std::string& DBName, const std::string& statement);

    QObject* m_owner;                       // the main form; owner of every document window
    mutable std::recursive_mutex m_mutex;   // guards the three stores and m_functions
    std::vector<FunctionEntry> m_functions; // registrations and cached objects, in order
    bool m_batchMode = false;
    std::vector<std::string> m_unlistedFolders; // of the running or last load, in scan order
    // Files of a first load whose rows were deleted at its start: their first
    // reading need not delete them once more (without the indexes of a first
    // load that would read whole tables).
    std::set<std::int32_t> m_rowsDeleted;
    platform::TextLog m_useLog; // "VN_UserLog.txt", open while the use log is on
    std::unique_ptr<TQZLoadProgress> m_loadProgress; // a batch load's own window
    std::int32_t m_windowWidth = 0;                  // 0: new windows keep their designed size
    std::int32_t m_windowHeight = 0;
    bool m_loadDisabled = false;
    // GetSourceDBName's walk over CDS_DATABASES, kept apart from the table's cursor so
    // that no other look-up can disturb it.
    std::size_t m_nameWalk = 0;
    bool m_nameWalkDefaultsOnly = false;

    // ---- Windows (TQZBaseFunctionsWindows.cpp) ---------------------------------
    // Document windows are made by the class name "TQZ" + kind (the factory of
    // core/TQZFormInterface.h) and belong to the main form when it is a widget,
    // else to the engine. Tool dialogs are made by their class name as QDialog
    // with (QWidget* owner, TQZBaseFunctions* engine), or with (QWidget* owner)
    // alone for "TQZRepositories" and "TQZAbout"; the Object Information dialog
    // and the measurement run as engine/ObjectInformationDialog.h and
    // engine/MeasureRun.h say. Whatever no package registered answers
    // "Function '...' is not available".
    //
    // Exit status: ExitApplication sets exitStatus() (also the engine's property
    // "exitStatus") just before it releases the main form: 1 when a batch job
    // ("Load", "Measure") or a fatal error (QZError) ended the program, else 0.
    // The engine goes with the main form, so the main program reads it in the
    // main form's destructor and returns it from main.
public:
    std::string NewWindow(const std::string& Kind, const std::string& FileName,
                          const std::string& SourceDBName, QObject* Sender,
                          const std::string& Mode) override;
    void WindowActivated(QObject* Sender) override;
    void ActivateWindow(QObject* Sender) override;
    void WindowNameChanged(QObject* Sender, const std::string& NewName) override;
    void WindowFontChanged(const std::string& FontName, std::int32_t FontSize) override;
    void WindowClosed(QObject* Sender) override;
    void TileWindows(QObject* Sender) override;
    void HandleAllWindows(const std::string& Command) override;
    void OpenToolWindow(const std::string& Name) override;
    void ShowObjectInformation(const std::string& SourceDBName, const std::string& ObjectName,
                               std::int32_t FileID, std::int32_t ObjectID) override;
    void ExitApplication() override;
    // The controller requests of NewWindow, with its arguments and answer.
    std::string ShowInEditor(const std::string& Kind, const std::string& FileName,
                             const std::string& SourceDBName, QObject* Sender,
                             const std::string& Mode);
    std::string ShowInExcel(const std::string& Kind, const std::string& FileName,
                            const std::string& SourceDBName, QObject* Sender,
                            const std::string& Mode);
    std::string ShowInVisio(const std::string& Kind, const std::string& FileName,
                            const std::string& SourceDBName, QObject* Sender,
                            const std::string& Mode);

    int exitStatus() const { return m_exitStatus; }
    // The open document windows in opening order, and the current one.
    std::vector<engine::WindowList::Entry> windows() const { return m_windows.entries(); }
    TQZFormInterface* currentWindow() const;

private:
    std::string openDocumentWindow(const std::string& Kind, const std::string& FileName,
                                   const std::string& SourceDBName, QObject* Sender,
                                   const std::string& Mode);
    void runBatchJob(const std::string& Kind, const std::string& FileName,
                     const std::string& SourceDBName, const std::string& Mode);
    std::unique_ptr<TQZFormInterface> createForm(const std::string& ClassName,
                                                 const std::string& FileName,
                                                 const std::string& SourceDBName,
                                                 const std::string& WindowName);
    // Takes a window out of the list and every Window menu and releases it
    // later, without asking it and without ending the program.
    void discardWindow(TQZFormInterface* window);
    void releaseLater(TQZFormInterface* window);
    void releaseWindowsAndControllers(); // for the destructor
    QWidget* ownerWidget() const;
    bool searchBarShown() const;

    engine::WindowList m_windows;                  // open document windows
    QPointer<TQZFormInterface> m_currentWindow;    // last activated, created, renamed or tiled
    QPointer<TQZFormInterface> m_editorController; // only while an editor request runs
    QPointer<TQZFormInterface> m_excelController;  // made at the first request, kept
    QPointer<TQZFormInterface> m_visioController;  // made at the first request, kept
    // Closed windows waiting for their deferred release; the engine destroys any
    // still there when it goes, since their code may still reach the engine.
    std::vector<QPointer<TQZFormInterface>> m_released;
    bool m_exiting = false;   // ExitApplication is closing the windows
    bool m_jobFailed = false; // the batch job or fatal error that is ending the program failed
    int m_exitStatus = 0;
    // ---- end of windows ----------------------------------------------------------
};
