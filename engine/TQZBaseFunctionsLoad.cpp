// The load: scripts, the folder scan into QZFILE, removal of vanished files,
// the loading of every new, changed or failed file through its language
// object, and the deletion of a load folder's files.

#include "TQZBaseFunctions.h"
#include "DependencyRun.h"
#include "LoadLock.h"
#include "TQZLoadProgress.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/AtomicFile.h>
#include <platform/ClassRegistry.h>
#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/Folder.h>
#include <platform/IniFile.h>
#include <platform/Process.h>
#include <platform/QtDialogService.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>
#include <platform/Text.h>
#include <platform/WaitCursor.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QPushButton>
#include <QGuiApplication>

#include <algorithm>
#include <any>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>

using platform::Variant;

namespace {

// Thrown when a report finds the progress window's stop flag set: the run
// returns at once, keeping what it committed.
struct LoadStopped {};

// The two captions tell apart the phases that report through the same FilesChecked call: the
// folder scan counts under the first, the check of the stored rows under the second.
const std::string kFilesFound = "Files found";
const std::string kFilesChecked = "Files in Database Checked for Change";

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// The packed time goes into QZLoadTime, where 0 is reserved for a file still to be loaded, and as
// text into the QZATTRIBUTE row of type 0.
std::int32_t nowPacked() {
    return platform::dosDateTimeOfTime(
        std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// Used for the IDs put into SQL conditions. The result is digits with at most a sign, so it needs
// no quoting, unlike the names, which go through quoteSql.
std::string id(std::int32_t value) {
    return std::to_string(value);
}

// Load folders are stored without a trailing separator; "/" stays itself.
std::string withoutTrailingSlash(std::string folder) {
    // Several separators at the end go one by one, so "/src//" becomes "/src". The size test keeps
    // "/" and lets an empty text pass unchanged.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Whether a stored directory is folder or lies below it; a sibling whose name
// merely begins the same way does not.
bool inFolder(const std::string& directory, const std::string& folder) {
    // With folder "/src" the prefix is "/src/", so "/src/gui" matches and "/src2" does not. For
    // "/" a further separator would give "//", which the stored paths below the root do not begin
    // with.
    return directory == folder || directory.starts_with(folder == "/" ? "/" : folder + "/");
}

// The file is certainly gone; a file that cannot be examined is not.
bool vanished(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present and keeps its rows.
    std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!error)
        return status.type() == std::filesystem::file_type::not_found;
    // A missing path may also be reported through the error code, and not_a_directory means that a
    // parent in the path is now something other than a folder. Other errors, such as a denied
    // access, give false, because a true answer makes checkForChange delete the file's rows.
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// Handles of the QZFILE columns the load reads and writes.
struct FileTable {
    explicit FileTable(TQZDataAccessInterface& db)
        : table(db.GetTable("QZFILE")), fileID(db.GetField(table, "QZFileID")),
          systemID(db.GetField(table, "QZSystemID")),
          computerID(db.GetField(table, "QZComputerID")),
          applicationID(db.GetField(table, "QZApplicationID")),
          languageID(db.GetField(table, "QZLanguageID")),
          directory(db.GetField(table, "QZDirectory")), fileName(db.GetField(table, "QZFileName")),
          fileSize(db.GetField(table, "QZFileSize")), loadTime(db.GetField(table, "QZLoadTime")),
          dependencyChecked(db.GetField(table, "QZDependencyChecked")) {}
    // Members are initialised in the order declared here, not in the order of the constructor's
    // list. The handle table must stay first, since the other initialisers pass it to GetField.
    std::int32_t table, fileID, systemID, computerID, applicationID, languageID, directory,
        fileName, fileSize, loadTime, dependencyChecked;
};

// One QZFILE row as the check for change and the loading read it.
struct FileRow {
    std::int32_t fileID = 0;
    std::int32_t systemID = 0;
    std::int32_t computerID = 0;
    std::int32_t applicationID = 0;
    std::int32_t languageID = 0;
    std::string directory;
    std::string fileName;
    std::int64_t fileSize = 0;
    // 0 means the file is still to be loaded. A failed file gets a time as well and is told apart
    // by dependencyChecked.
    std::int32_t loadTime = 0;
    // Empty on a row the scan has just added, "N" after a successful load and "E" after a failed
    // one. An "E" brings the file back into the list of the next load even though its load time is
    // set.
    std::string dependencyChecked;
    std::string path() const { return directory + "/" + fileName; }
};

// Reads the row the current QZFILE selection stands on, so the caller must have had a successful
// SelectBegin or SelectNext. The values are copied out, which lets the caller commit afterwards
// without losing them.
FileRow readFileRow(TQZDataAccessInterface& db, const FileTable& f) {
    FileRow row;
    row.fileID = db.GetFieldValue(f.table, f.fileID).toInt32();
    row.systemID = db.GetFieldValue(f.table, f.systemID).toInt32();
    row.computerID = db.GetFieldValue(f.table, f.computerID).toInt32();
    row.applicationID = db.GetFieldValue(f.table, f.applicationID).toInt32();
    row.languageID = db.GetFieldValue(f.table, f.languageID).toInt32();
    row.directory = db.GetFieldValue(f.table, f.directory).toString();
    row.fileName = db.GetFieldValue(f.table, f.fileName).toString();
    row.fileSize = db.GetFieldValue(f.table, f.fileSize).toInt64();
    row.loadTime = db.GetFieldValue(f.table, f.loadTime).toInt32();
    row.dependencyChecked = db.GetFieldValue(f.table, f.dependencyChecked).toString();
    return row;
}

// Where the file's rows and the dependencies from and to it go. The files that
// called into it are resolved again, as a load without it would resolve them.
void deleteFile(TQZDataAccessInterface& db, std::int32_t fileID) {
    std::int32_t dependencies = db.GetTable("QZDEPENDENCIES");
    std::int32_t files = db.GetTable("QZFILE");
    std::set<std::int32_t> callers;
    const std::int32_t from = db.GetField(dependencies, "QZFromFileID");
    // The callers must be collected before the dependency rows are deleted, since those rows are
    // what names them. The file's own rows are left out because the file itself is going, and the
    // set turns several calls from one file into a single update.
    if (db.SelectBegin(dependencies, "(QZFileID = " + id(fileID) + " OR QZInheritsFileID = " +
                                         id(fileID) + ") AND QZFromFileID <> " + id(fileID))) {
        do
            callers.insert(db.GetFieldValue(dependencies, from).toInt32());
        while (db.SelectNext(dependencies));
    }
    const std::int32_t checked = db.GetField(files, "QZDependencyChecked");
    // A caller marked "E" keeps its mark: it is to be loaded again anyway, and overwriting the "E"
    // would take it out of the next load's list.
    for (std::int32_t caller : callers)
        if (db.SelectBegin(files, "QZFileID = " + id(caller) + " AND QZDependencyChecked <> 'E'"))
            db.SetFieldValue(files, checked, Variant(std::string(engine::kToResolveAgain)));
    db.Commit(true, false);
    db.QZDeleteForFileID(fileID);
    db.Commit(true, false);
    db.Delete(dependencies, "QZFileID = " + id(fileID), false);
    db.Commit(true, false);
    db.Delete(dependencies, "QZFromFileID = " + id(fileID), false);
    db.Commit(true, false);
    // The QZFILE row goes last, after the earlier steps are committed. If the run ends halfway,
    // the row is still there, so the next check finds the path vanished again and completes the
    // deletion.
    db.Delete(files, "QZFileID = " + id(fileID), false);
    db.Commit(true, false);
}

// A first load into an empty word table, which the data access may write
// without its large tables' indexes: the rows of every file still to load are
// deleted in one pass at its start, and the indexes are built when its files
// are read, also when the run stops or fails before.
class BulkLoad {
public:
    // rowsDeleted is shared with LoadFile and must outlive this object, as must db. When the data
    // access declines a bulk load, nothing is deleted here and LoadFile deletes the old rows file
    // by file.
    BulkLoad(TQZDataAccessInterface& db, std::set<std::int32_t>& rowsDeleted,
             const std::vector<std::int32_t>& toLoad)
        : m_db(db), m_rowsDeleted(rowsDeleted) {
        m_db.Commit(true, false);
        m_active = m_db.beginBulkLoad();
        if (!m_active)
            return;
        static const char* const kTables[] = {"QZOBJECT", "QZENTRY", "QZROW",
                                              "QZPACKAGE", "QZDATAFLOW"};
        // The condition matches the one by which checkForChange picks files, a load time of 0 or
        // an "E", so rows of files that are already loaded stay.
        for (const char* table : kTables)
            m_db.Delete(m_db.GetTable(table),
                        "QZFileID IN (SELECT QZFileID FROM QZFILE WHERE QZLoadTime = 0 OR "
                        "QZDependencyChecked = 'E')",
                        false);
        m_db.Commit(true, false);
        // LoadFile takes a file's ID out of this set instead of deleting its rows a second time.
        // An ID serves for one reading: when a file is read again after an include, its ID is
        // gone, and the rows the broken-off reading may have saved are deleted in the usual way.
        m_rowsDeleted.insert(toLoad.begin(), toLoad.end());
    }
    // Runs also while an exception is unwinding loadFiles. A second exception leaving a destructor
    // would end the program, so what finish throws is dropped here.
    ~BulkLoad() {
        try {
            finish();
        } catch (...) {
            // The next connection builds what is missing.
        }
    }
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

    // May be called twice, since loadFiles calls it and the destructor follows. m_active falls
    // before the database calls, so the second call does no more than clear the set, which makes
    // later readings delete their own rows again.
    void finish() {
        m_rowsDeleted.clear();
        if (!m_active)
            return;
        m_active = false;
        m_db.Commit(true, false);
        m_db.endBulkLoad();
    }

private:
    TQZDataAccessInterface& m_db;
    std::set<std::int32_t>& m_rowsDeleted;
    bool m_active = false;
};

} // namespace

// The state of one LoadDB call, handed by reference from step to step. The scan fills newFiles,
// the check for change fills toLoad, sizeToLoad and factor, and loadFiles works through toLoad
// while the remaining counters feed the progress window.
struct TQZBaseFunctions::LoadRun {
    std::string dbName;
    bool folders = false;
    bool scripts = false;
    std::string fromDB;
    std::string option; // upper-cased
    TQZDataAccessInterface* db = nullptr;
    TQZLoadProgress* progress = nullptr;
    bool ownProgress = false;
    platform::StringList extensions;
    // Set in runLoad just before the folder scan. checkForChange, loadFiles and markFile
    // dereference it without a test, so they may run only after that.
    std::unique_ptr<FileTable> files;
    // The count of QZFILE rows before the scan. It is 0 for a first load, and then files are not
    // counted as new and no rebuild follows from them.
    std::int32_t filesInDB = 0;
    std::int32_t newFiles = 0;
    std::int32_t removed = 0;
    std::vector<std::int32_t> toLoad;
    std::int64_t sizeToLoad = 0;
    double factor = 0.0;
    // Counts failed files as well as loaded ones, whereas bytesLoaded grows only by files that
    // were read to their end.
    std::int32_t filesLoaded = 0;
    std::int64_t bytesLoaded = 0;
    std::int32_t cutLines = 0;
};

// Lets pending events run first, because a click on the stop button can set StopFlag only while
// events are processed. A stop leaves by exception, so the result is always false and callers
// ignore it. Call it where the work done so far is committed, since nothing after it runs on a
// stop.
bool TQZBaseFunctions::stopped(LoadRun& run) {
    QCoreApplication::processEvents();
    if (run.progress->StopFlag)
        throw LoadStopped{};
    return false;
}

void TQZBaseFunctions::openLoadDebugFile() {
    try {
        platform::IniFile settings(platform::programFile("VN.ini"));
        if (settings.readString("APPLICATION", "LOAD_DEBUG", "") != "Yes" || LoadDebug)
            return;
        // Takes the first free number, so earlier logs are kept: with files 1 and 2 present,
        // number 3 is opened. LoadDebug is set after the opening succeeds, and once it is set
        // later loads go on writing to the same file.
        for (int n = 1;; ++n) {
            std::string path = platform::programFile("VN_Load_Debug" + std::to_string(n) + ".txt");
            if (!std::filesystem::exists(path)) {
                LoadDebugFile.open(path);
                LoadDebug = true;
                DebugClock = std::chrono::steady_clock::now();
                return;
            }
        }
    } catch (const std::exception&) {
        // The debug log is optional; the load runs without it.
    }
}

// Writes the milliseconds since DebugClock, a tab and the text. The clock is not restarted here: a
// caller that wants the time of one step sets DebugClock just before that step.
void TQZBaseFunctions::debugLine(const std::string& text) {
    if (!LoadDebug)
        return;
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - DebugClock);
    LoadDebugFile.writeLine(std::to_string(spent.count()) + "\t" + text);
}

void TQZBaseFunctions::PopulateLanguageList(std::int32_t LanguageID, const std::string& Extensions,
                                            platform::StringList& List) {
    // Each ";" ends a part, and so does the end of the text; so ".cs;.csproj;" gives
    // two parts and blanks after the last ";" give an empty one.
    std::size_t start = 0;
    for (std::size_t i = 0; i < Extensions.size(); ++i) {
        bool separator = Extensions[i] == ';';
        if (!separator && i + 1 != Extensions.size())
            continue;
        // A separator is left out of the part, while the last character of the text belongs to it.
        // For ".c;.h" the loop cuts at index 2 and takes two characters from 0, then ends at index
        // 4 and takes 4 + 1 - 3 = 2 characters from 3, giving ".c" and ".h".
        std::string part = Extensions.substr(start, separator ? i - start : i + 1 - start);
        // The language ID travels with the extension as a std::any. PopulateQZFileTable reads it
        // back with any_cast to std::int32_t, which throws on any other type, so the stored type
        // must stay the same.
        List.add(std::string(platform::trim(part)), std::any(LanguageID));
        start = i + 1;
    }
}

// Handles one folder's files first and then calls itself for the subfolders. Found goes in as the
// running total and comes back raised, counting files whether or not a language claims them, while
// NewFiles is one counter shared by the whole recursion. A folder that cannot be listed returns
// Found unchanged, so the scan goes on with its neighbours.
std::int32_t TQZBaseFunctions::PopulateQZFileTable(
    std::int32_t SystemID, std::int32_t ComputerID, std::int32_t ApplicationID,
    const std::string& Folder, const platform::StringList& List, TQZDataAccessInterface* DataAccess,
    TQZLoadProgress* Progress, std::int32_t FilesInDB, std::int32_t Found, std::int32_t& NewFiles) {
    try {
        std::vector<platform::FolderEntry> entries;
        try {
            entries = platform::listFolder(Folder);
        } catch (const platform::Exception& e) {
            // Its files may still be there: the load must neither take them for
            // vanished nor read them, and must not pass for complete.
            m_unlistedFolders.push_back(Folder);
            if (Progress)
                Progress->Error(e.message(), Folder);
            return Found;
        }
        FileTable f(*DataAccess);
        std::vector<std::string> subfolders;
        for (const platform::FolderEntry& entry : entries) {
            if (entry.kind == platform::EntryKind::Folder) {
                subfolders.push_back(Folder + "/" + entry.name);
                continue;
            }
            // A link to a folder is never followed: it could lead back up the tree.
            if (entry.kind != platform::EntryKind::File &&
                entry.kind != platform::EntryKind::LinkToFile)
                continue;
            // Letter case counts. An empty entry (a stray ";" in a language's list)
            // matches nothing: it must not make every file a file of that language.
            std::optional<std::size_t> match;
            // The first fitting entry in list order decides, so when the endings of two languages
            // both fit a name, the later one is not considered.
            for (std::size_t i = 0; i < List.count() && !match; ++i) {
                if (!List[i].empty() && entry.name.ends_with(List[i]))
                    match = i;
            }
            bool fromDot = false;
            // A name without a dot, such as "Makefile", has no extension to compare. A language
            // claims such files by listing a lone ".".
            if (!match && entry.name.find('.') == std::string::npos) {
                platform::StringList::FindResult dot = List.find(".");
                // The entry found is compared once more, so that nothing but an exact "." counts
                // here, whatever find accepts as equal.
                if (dot.found && List[dot.index] == ".") {
                    match = dot.index;
                    fromDot = true;
                }
            }
            if (match) {
                std::int32_t languageID = std::any_cast<std::int32_t>(List.object(*match));
                // The size parameter has 32 bits. A file of 3,000,000,000 bytes is recorded as
                // 2,147,483,647, where a plain cast would give a negative size.
                auto size = static_cast<std::int32_t>(
                    std::min<std::int64_t>(entry.size, std::numeric_limits<std::int32_t>::max()));
                DataAccess->QZFILE_Append(languageID, SystemID, ComputerID, ApplicationID, Folder,
                                          entry.name, entry.dosModified, size);
                // These reads rely on QZFILE_Append leaving the file's row current, and they must
                // come before the commit, which ends the selection. A QZDependencyChecked that is
                // still empty shows that the row was added just now rather than found.
                bool added =
                    DataAccess->GetFieldValue(f.table, f.dependencyChecked).toString().empty();
                std::int32_t thisFile = DataAccess->GetFieldValue(f.table, f.fileID).toInt32();
                bool toLoad = DataAccess->GetFieldValue(f.table, f.loadTime).toInt32() == 0;
                // In a first load every file would be new. Counting only when the database held
                // files before keeps NewFiles at 0 then, so runLoad does not ask about rebuilding
                // dependencies that do not exist yet.
                if (FilesInDB > 0 && added) {
                    ++NewFiles;
                    if (Progress)
                        Progress->FilesAdded(NewFiles, Folder + "/" + entry.name);
                }
                DataAccess->Commit(true, false);
                // A new or changed file of a folder-wide language reloads its folder.
                if (fromDot && languageID == 99330 && toLoad) {
                    DataAccess->SelectBegin(f.table, "QZDirectory = " + platform::quoteSql(Folder) +
                                                         " AND QZLoadTime <> 0 AND QZFileID <> " +
                                                         id(thisFile));
                    std::vector<std::int32_t> others;
                    // The body runs once even if nothing was selected, so an empty value has to be
                    // skipped instead of being taken for an ID. The IDs are collected first
                    // because the updates below commit, which would end this selection.
                    do {
                        Variant other = DataAccess->GetFieldValue(f.table, f.fileID);
                        if (!other.isEmpty() && !other.toString().empty())
                            others.push_back(other.toInt32());
                    } while (DataAccess->SelectNext(f.table));
                    for (std::int32_t other : others) {
                        if (DataAccess->SelectBegin(f.table, "QZFileID = " + id(other))) {
                            // A load time of 0 puts the file into checkForChange's list, although
                            // nothing about the file itself has changed.
                            DataAccess->SetFieldValue(f.table, f.loadTime, Variant(0));
                            DataAccess->Commit(true, false);
                        }
                    }
                }
            }
            ++Found;
            if (Progress) {
                Progress->FilesChecked(Found, 0, 0.0, kFilesFound, "");
                // A stop is answered with a normal return, not an exception. The total passes up
                // through the recursion, and scanFolders commits what was found before its own
                // call of stopped throws.
                QCoreApplication::processEvents();
                if (Progress->StopFlag)
                    return Found;
            }
        }
        for (const std::string& subfolder : subfolders) {
            Found = PopulateQZFileTable(SystemID, ComputerID, ApplicationID, subfolder, List,
                                        DataAccess, Progress, FilesInDB, Found, NewFiles);
            if (Progress && Progress->StopFlag)
                return Found;
        }
        return Found;
    } catch (...) {
        platform::reraise("TQZBaseFunctions.PopulateQZFileTable");
    }
}

// Despite the name, a result other than 0 is the ID of a file that is not loaded yet and has to
// come first. 0 covers both an include that was read already and one that QZFILE does not know,
// and in either case LoadFile reads on. The comparison uses the file name without its directory
// and ignores letter case.
std::int32_t TQZBaseFunctions::IsFileLoaded(const std::string& IncludeName, std::int32_t FileID,
                                            TQZDataAccessInterface* DataAccess, bool /*Flag*/) {
    try {
        FileTable f(*DataAccess);
        std::int32_t result = 0;
        if (DataAccess->SelectBegin(f.table,
                                    "UPPER(QZFileName) = " +
                                        platform::quoteSql(platform::upperCase(IncludeName)))) {
            // A file that failed in this run also carries a load time, so the file naming it does
            // not wait for it.
            if (DataAccess->GetFieldValue(f.table, f.loadTime).toInt32() == 0)
                result = DataAccess->GetFieldValue(f.table, f.fileID).toInt32();
        }
        // The caller writes to the current QZFILE row once the file is read.
        DataAccess->SelectBegin(f.table, "QZFileID = " + id(FileID));
        return result;
    } catch (...) {
        platform::reraise("TQZBaseFunctions.IsFileLoaded");
    }
}

// Exchanges the language object in the middle of a file: LanguageObject is the caller's own
// pointer, so the words that follow go to the new object. Asking for the language already in use
// does nothing. On failure the pointer is null, and the exception must end the reading of the
// file.
void TQZBaseFunctions::ChangeLanguage(const std::string& LanguageName,
                                      TQZLanguageDefinitionsInterface*& LanguageObject) {
    if (LanguageObject->LanguageName == LanguageName)
        return;
    auto* next =
        dynamic_cast<TQZLanguageDefinitionsInterface*>(GetFunction("LangDef_" + LanguageName, ""));
    if (next == nullptr) {
        LanguageObject = nullptr;
        throw platform::Exception("Language support for " + LanguageName + " is missing");
    }
    TQZLanguageDefinitionsInterface& old = *LanguageObject;
    // The new object has to go on exactly where the old one stands: same file, same last IDs, same
    // rows not saved yet, same open sections and string or comment state. A field added to the
    // interface that carries reading state between words needs a line here too, or it is lost at
    // the switch.
    next->ProgramFolder = old.ProgramFolder;
    next->DataAccess = old.DataAccess;
    next->FileName = old.FileName;
    next->FileID = old.FileID;
    next->FileNumber = old.FileNumber;
    next->SystemID = old.SystemID;
    next->ComputerID = old.ComputerID;
    next->ApplicationID = old.ApplicationID;
    next->LastObjectID = old.LastObjectID;
    next->CurrentObjectID = old.CurrentObjectID;
    next->LastEntryID = old.LastEntryID;
    next->CurrentEntryID = old.CurrentEntryID;
    next->CurrentStatementID = old.CurrentStatementID;
    next->NextWordID = old.NextWordID;
    next->Packages = old.Packages;
    next->Objects = old.Objects;
    next->Entries = old.Entries;
    next->Rows = old.Rows;
    next->Words = old.Words;
    next->DataFlowLinks = old.DataFlowLinks;
    next->Sections = old.Sections;
    next->Variables = old.Variables;
    next->PendingIdentifiers = old.PendingIdentifiers;
    next->IncludedFiles = old.IncludedFiles;
    next->PendingIdentifierActive = old.PendingIdentifierActive;
    next->CurrentNamespace = old.CurrentNamespace;
    next->PendingQualifier = old.PendingQualifier;
    next->InString = old.InString;
    next->InAltString = old.InAltString;
    next->InComment = old.InComment;
    next->InLineComment = old.InLineComment;
    next->LastWordType = old.LastWordType;
    next->KeepObjectOfPreviousWord = old.KeepObjectOfPreviousWord;
    next->KeepEntryOfPreviousWord = old.KeepEntryOfPreviousWord;
    next->RowsSinceFlush = old.RowsSinceFlush;
    next->EndSectionAtNextStatement = old.EndSectionAtNextStatement;
    next->IncludeFound = old.IncludeFound;
    // The sections the new language put aside when it last handed over come back
    // on top, the last one first.
    while (!next->SavedSections.empty()) {
        // With A and B put aside in that order, B is pushed first and A ends on top of the
        // sections taken over from the old language.
        next->Sections.push_back(next->SavedSections.back());
        next->SavedSections.pop_back();
    }
    // The marker is moved rather than copied, so the old object does not keep it for a later use.
    // ReturnLanguage names the language being left, which tells the new one where to hand back.
    next->ReturnMarker = old.ReturnMarker;
    old.ReturnMarker.clear();
    next->ReturnLanguage = old.LanguageName;
    old.ReturnLanguage.clear();
    LanguageObject = next;
}

// Feeds the file to its language object line by line and, within a line, word by word. 0 means it
// was read to the end and saved. Any other result is the ID of an include that must be loaded
// first, after which the caller has to call again and the reading starts over from the first line.
// A missing language or an unreadable file leaves by exception.
std::int32_t TQZBaseFunctions::LoadFile(const std::string& FileName, std::int32_t FileID,
                                        std::int32_t SystemID, std::int32_t ComputerID,
                                        std::int32_t ApplicationID, std::int32_t LanguageID,
                                        TQZDataAccessInterface* DataAccess, std::int32_t& CutLines,
                                        bool IgnoreIncludes) {
    try {
        std::string languageName = GetLanguageName(LanguageID);
        auto* language = dynamic_cast<TQZLanguageDefinitionsInterface*>(
            languageName.empty() ? nullptr : GetFunction("LangDef_" + languageName, ""));
        if (language == nullptr)
            throw platform::Exception(
                "Language support for " +
                (languageName.empty() ? "language " + id(LanguageID) : languageName) +
                " is missing");
        // The old rows must be gone before new ones are written. An ID still in the set was
        // covered by BulkLoad's single pass, and taking it out makes a repeated reading delete its
        // own leftovers.
        if (m_rowsDeleted.erase(FileID) == 0)
            DataAccess->QZDeleteForFileID(FileID);
        std::string text = platform::decodeSourceBytes(platform::readWholeFile(FileName));
        language->InitializeForNewFile(DataAccess, FileName, FileID, SystemID, ComputerID,
                                       ApplicationID);

        // Remembers that a word asked for saving. The saving waits until the whole line is cut up
        // and its row is appended, so a line's words and its row go together.
        bool saveMark = false;
        std::int32_t result = 0;
        std::int32_t lineNumber = 0;
        std::string newLanguage;
        std::string includeName;
        std::string line;
        std::size_t at = 0;
        while (at < text.size() && result == 0) {
            // A line runs to CR LF, LF or a lone CR; each ends exactly one line, so
            // line numbers are what an editor shows.
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            line.clear();
            // A tab becomes two blanks, and the positions handed to the language object count in
            // this widened line: in a line of one tab and "x", the "x" stands at position 3.
            for (std::size_t i = at; i < end; ++i) {
                if (text[i] == '\t')
                    line += "  ";
                else
                    line += text[i];
            }
            at = end;
            if (at < text.size())
                at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
            ++lineNumber;
            // True for a line that has any character before trimming. A line of three blanks
            // therefore trims to nothing but still gives an empty row, while a line with no
            // characters at all is skipped below.
            bool blankOnly = !line.empty();
            // The cast matters for text outside ASCII: where char is signed, the bytes of such
            // characters are negative and would be trimmed away as if they were blanks.
            while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ')
                line.pop_back();
            if (line.empty() && !blankOnly)
                continue; // an empty line is counted but gives no row

            // Cut the line into words, position by position.
            std::int32_t wordStart = 1;
            // Positions count from 1, here and in the calls to the language object, hence the "-
            // 1" at each access. Take "a=b" with a break of length 1 at position 2: "a" is handed
            // over at 1, "=" at 2 unless its type is 1, and wordStart becomes 3. No further break
            // is found, so "b" runs to the end.
            while (!line.empty() && wordStart <= static_cast<std::int32_t>(line.size())) {
                // Taken from the line as it stands after the scan: a replacement
                // longer than its character lengthens the line, and a word that
                // runs to the line's end must take all of it.
                std::int32_t breakAt = 0;
                std::int32_t breakLength = 0;
                TWordType breakType = 0;
                for (std::int32_t i = wordStart; i <= static_cast<std::int32_t>(line.size()); ++i) {
                    std::string replacement;
                    TWordType wordType = 0;
                    std::int32_t length = 0;
                    bool isBreak = language->IsWordBreak(line, i, length, wordType, replacement);
                    if (!replacement.empty()) {
                        // A replacement takes the place of one whole character, which may be
                        // several bytes long, so that no part of it stays behind. At least one
                        // byte is replaced even if the cut gives nothing.
                        std::size_t width =
                            platform::cutToWidth(std::string_view(line).substr(i - 1), 1).size();
                        line.replace(static_cast<std::size_t>(i - 1),
                                     std::max<std::size_t>(width, 1), replacement);
                    }
                    if (isBreak) {
                        breakAt = i;
                        breakLength = std::max(length, 1); // a zero length would never advance
                        breakType = wordType;
                        break;
                    }
                }
                // Without a break the word runs to the end of the line. One past the end makes the
                // length come out right, fails the test for a separator word below, and with
                // breakLength 0 ends the loop.
                if (breakAt == 0)
                    breakAt = static_cast<std::int32_t>(line.size()) + 1;
                // The order counts: the word goes to the language that was valid when it was read,
                // and only then may the language change for the next word. The include is looked
                // up last, and a result other than 0 ends the reading of the file.
                auto handOver = [&](std::int32_t position, const std::string& word,
                                    TWordType type) {
                    if (language->AppendWord(lineNumber, position, word, type, newLanguage,
                                             includeName))
                        saveMark = true;
                    if (!newLanguage.empty())
                        ChangeLanguage(newLanguage, language);
                    if (!includeName.empty() && !IgnoreIncludes) {
                        result =
                            IsFileLoaded(includeName, FileID, DataAccess, language->CaseSensitive);
                        // The name is cleared once nothing needs to be loaded for it, or the words
                        // that follow would look it up again.
                        if (result == 0)
                            includeName.clear();
                    }
                };
                if (breakAt - wordStart > 0)
                    handOver(wordStart, line.substr(wordStart - 1, breakAt - wordStart), 0);
                if (result != 0)
                    break;
                // A break of type 1 parts two words without being kept as a word itself. Breaks of
                // other types are handed over with their own position and type.
                if (breakAt <= static_cast<std::int32_t>(line.size()) && breakType != 1)
                    handOver(breakAt, line.substr(breakAt - 1, breakLength), breakType);
                if (result != 0)
                    break;
                wordStart = breakAt + breakLength;
            }
            if (result != 0)
                break; // an include comes first; this line gives no row

            std::string row = line;
            // A stored row has at most 255 characters. A line of 300 single-width characters keeps
            // its first 250 and gets the five characters "...!!" as a mark. The words were already
            // taken from the full line, so none of them is lost.
            if (platform::characterCount(row) > 255) {
                row = std::string(platform::cutToWidth(row, 250)) + "...!!";
                ++CutLines;
            }
            if (language->AppendRow(lineNumber, row) || saveMark) {
                language->SaveToDB(false, saveMark);
                saveMark = false;
            }
            // Keeps the window alive during a long file. A stop clicked meanwhile takes effect
            // after the file, when loadFiles calls stopped.
            if (lineNumber % 64 == 0)
                QCoreApplication::processEvents();
        }
        // The final save belongs to a file that was read to its end. After a reading broken off
        // for an include the file is read again, which deletes whatever was saved in between.
        if (result == 0)
            language->SaveToDB(true, true);
        return result;
    } catch (...) {
        platform::reraise("TQZBaseFunctions.LoadFile");
    }
}

// Writes to the current QZFILE row, so the caller must select the file again after LoadFile, which
// moves that selection.
void TQZBaseFunctions::markFile(LoadRun& run, bool failed, const std::string& path) {
    TQZDataAccessInterface& db = *run.db;
    const FileTable& f = *run.files;
    db.SetFieldValue(f.table, f.loadTime, Variant(nowPacked()));
    db.SetFieldValue(f.table, f.dependencyChecked, Variant(std::string(failed ? "E" : "N")));
    ++run.filesLoaded;
    // The size is read from the selected row, so this has to stand before the commit, which ends
    // the selection.
    if (!failed)
        run.bytesLoaded += db.GetFieldValue(f.table, f.fileSize).toInt64();
    db.Commit(true, false);
    run.progress->FilesLoaded(run.filesLoaded, static_cast<std::int32_t>(run.toLoad.size()),
                              run.bytesLoaded, run.cutLines, run.factor, path);
}

void TQZBaseFunctions::loadFiles(LoadRun& run) {
    TQZDataAccessInterface& db = *run.db;
    const FileTable& f = *run.files;
    const auto count = static_cast<std::int32_t>(run.toLoad.size());
    run.progress->FilesLoaded(0, count, 0, 0, run.factor, "");
    stopped(run);
    if (run.toLoad.empty())
        return;
    // What a resolution of every file left unfinished was written against the
    // files as they stood; once one of them is loaded again those rows may point
    // at its old objects like any others, and the next run checks them.
    if (db.SelectBegin(f.table,
                       "QZDependencyChecked = '" + std::string(engine::kResolvedInFullRun) + "'")) {
        do
            db.SetFieldValue(f.table, f.dependencyChecked, Variant(std::string(engine::kResolved)));
        while (db.SelectNext(f.table));
        db.Commit(true, false);
    }
    // Created after the return for an empty list, so a run with nothing to load leaves the word
    // tables alone. From here on, leaving the method by any exception also ends the bulk load.
    BulkLoad bulk(db, m_rowsDeleted, run.toLoad);
    DebugClock = std::chrono::steady_clock::now();
    // With onlyToLoad set, the row is found only while the file still waits or has failed. A false
    // answer then tells the loop below that the file was loaded in the meantime.
    auto select = [&](std::int32_t fileID, bool onlyToLoad) {
        std::string where = "QZFileID = " + id(fileID);
        if (onlyToLoad)
            where += " AND (QZLoadTime = 0 OR QZDependencyChecked = 'E')";
        return db.SelectBegin(f.table, where);
    };
    // A failing file is marked "E" and logged; the run goes on.
    auto fail = [&](const std::exception& e, std::int32_t fileID, const std::string& path) {
        // The load time is set even though the file failed, so files that include it stop waiting
        // for it, and the "E" has the next run try it again. If the row no longer exists, the
        // failure is still counted and logged.
        if (select(fileID, false)) {
            db.SetFieldValue(f.table, f.loadTime, Variant(nowPacked()));
            db.SetFieldValue(f.table, f.dependencyChecked, Variant(std::string("E")));
        }
        ++run.filesLoaded;
        run.progress->FilesLoaded(run.filesLoaded, count, run.bytesLoaded, run.cutLines, run.factor,
                                  path);
        run.progress->Error(e.what(), path);
        run.progress->WriteError(std::string("LoadError: ") + e.what());
        run.progress->WriteError("  in file: " + path);
        db.Commit(true, false);
    };
    std::size_t i = 0;
    std::size_t attempts = 0; // readings of the entry at i; includes bring it back
    // The entry at i stays until it is read to its end or has failed. A reading stops at the first
    // include not yet loaded, so a file with three such includes, none with includes of its own,
    // takes four readings.
    while (i < run.toLoad.size()) {
        std::int32_t fileID = run.toLoad[i];
        if (++attempts > 1000) {
            // Includes that never become loaded would read this file for ever.
            std::string path = select(fileID, false) ? readFileRow(db, f).path() : "";
            fail(platform::Exception("Its includes could not be loaded"), fileID, path);
            ++i;
            attempts = 0;
            continue;
        }
        if (!select(fileID, true)) {
            db.Commit(true, false);
            ++i;
            attempts = 0;
            continue; // loaded meanwhile as the include of another file
        }
        debugLine("Check LoadFile " + id(fileID));
        FileRow row = readFileRow(db, f);
        std::int32_t include = 0;
        try {
            DebugClock = std::chrono::steady_clock::now();
            include = LoadFile(row.path(), fileID, row.systemID, row.computerID, row.applicationID,
                               row.languageID, &db, run.cutLines, false);
            debugLine("FileLoaded\t" + id(fileID) + "\t" + row.path());
            DebugClock = std::chrono::steady_clock::now();
            if (include == 0) {
                // LoadFile saves rows and looks up includes, so the file's row is no longer
                // certain to be current and is selected again before markFile writes to it.
                select(fileID, false);
                markFile(run, false, row.path());
                stopped(run);
            }
        } catch (const LoadStopped&) {
            throw;
        } catch (const std::exception& e) {
            fail(e, fileID, row.path());
            include = 0;
        }
        if (include == 0) {
            db.Commit(true, false);
            ++i;
            attempts = 0;
            continue;
        }
        // Includes first; the waiting file is then read again from its first line.
        std::vector<std::string> setAside;
        // Follows a chain of includes down to one that can be read to its end. If A includes B and
        // B includes C, A stops for B, B is set aside for C, and C is loaded. A is then read
        // again, stops for B once more, B loads this time, and the third reading of A completes.
        while (include > 0) {
            if (!select(include, false))
                break;
            FileRow inc = readFileRow(db, f);
            try {
                DebugClock = std::chrono::steady_clock::now();
                std::int32_t next =
                    LoadFile(inc.path(), inc.fileID, inc.systemID, inc.computerID,
                             inc.applicationID, inc.languageID, &db, run.cutLines, false);
                debugLine("FileLoaded_First\t" + id(fileID) + "\t" + inc.path());
                // If B and C include each other, B is set aside for C, then C for B. B now comes
                // up a second time, is found in the list and is read without regard to its
                // includes, which ends the circle. A file that includes itself ends in the same
                // way.
                if (next > 0 &&
                    std::find(setAside.begin(), setAside.end(), inc.path()) != setAside.end()) {
                    // The includes name each other: read this one ignoring its includes.
                    next = LoadFile(inc.path(), inc.fileID, inc.systemID, inc.computerID,
                                    inc.applicationID, inc.languageID, &db, run.cutLines, true);
                    debugLine("FileLoaded_First\t" + id(fileID) + "\t" + inc.path());
                }
                DebugClock = std::chrono::steady_clock::now();
                if (next == 0) {
                    select(inc.fileID, false);
                    markFile(run, false, inc.path());
                    stopped(run);
                } else {
                    setAside.push_back(inc.path());
                }
                include = next;
            } catch (const LoadStopped&) {
                throw;
            } catch (const std::exception& e) {
                // fail gives the include a load time, so the waiting file is read again without
                // stopping for it.
                fail(e, inc.fileID, inc.path());
                include = 0;
            }
        }
        db.Commit(true, false);
    }
    // Called here and not left to the destructor, so that an error while the indexes are built
    // reaches the caller instead of being dropped.
    bulk.finish();
}

// Runs the scripts one after another and waits for each. A script that is refused, cannot be
// started, crashes or returns an exit code other than 0 is reported, and the next one follows, so
// scripts do not end the load by failing.
void TQZBaseFunctions::runScripts(LoadRun& run) {
    TQZDataAccessInterface& db = *run.db;
    std::int32_t load = db.GetTable("QZLOAD");
    std::int32_t from = db.GetField(load, "QZLoadFrom");
    // The paths are read into memory first, so no selection on QZLOAD has to stay open while the
    // scripts run.
    std::vector<std::string> scripts;
    if (db.SelectBegin(load, "QZLoadType = 'REP'")) {
        do
            scripts.push_back(db.GetFieldValue(load, from).toString());
        while (db.SelectNext(load));
    }
    const auto count = static_cast<std::int32_t>(scripts.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& script = scripts[static_cast<std::size_t>(i)];
        // A stop is noticed before and after a script. One that is already running is waited for.
        run.progress->ScriptRunned(i, count, "");
        stopped(run);
        // Anyone who may write rows into a shared source database could name a
        // program here: only a script that nobody else can change is started.
        platform::ScriptCheck check = platform::checkScript(script);
        if (!check.runs) {
            run.progress->Error("The script is not run: " + check.reason, script);
            continue;
        }
        try {
            // The script runs by itself: no shell is asked to read its path.
            platform::ProcessResult result = platform::runAndWait(script, {});
            if (result.crashed)
                run.progress->Error("The script ended abnormally", script);
            else if (result.exitCode != 0)
                run.progress->Error(
                    "The script ended with exit code " + std::to_string(result.exitCode), script);
        } catch (const platform::Exception& e) {
            run.progress->Error(e.message(), script);
        }
        run.progress->ScriptRunned(i + 1, count, script);
        stopped(run);
    }
}

namespace {

// The QZATTRIBUTE row of a type and name, created with its icon when missing.
std::int32_t attributeID(TQZDataAccessInterface& db, std::int32_t type, const std::string& name,
                         std::int32_t icon, const std::string& what) {
    std::int32_t table = db.GetTable("QZATTRIBUTE");
    std::int32_t idField = db.GetField(table, "QZAttributeID");
    std::string where = "QZAttributeType = " + std::to_string(type) +
                        " AND QZAttributeName = " + platform::quoteSql(name);
    // An existing row is used as it stands, so the icon passed in has an effect only when the row
    // is created.
    if (db.SelectBegin(table, where))
        return db.GetFieldValue(table, idField).toInt32();
    // The row and its icon go in one transaction: a load that ends between
    // them would leave a row that the next load finds by name and never
    // completes.
    db.QZATTRIBUTE_Append(type, name);
    // The append hands back no ID here, so the row is selected again by type and name to read the
    // one it was given.
    if (!db.SelectBegin(table, where))
        throw platform::Exception("TQZBaseFunctions.LoadDB: " + what +
                                  " could not be read after insert");
    std::int32_t result = db.GetFieldValue(table, idField).toInt32();
    db.SetFieldValue(table, db.GetField(table, "QZIcon"), Variant(icon));
    db.Commit(true, false);
    return result;
}

} // namespace

// Turns the FOLDER rows of QZLOAD into QZFILE rows. Each row names a folder and, optionally, a
// system, a computer and an application, whose attribute IDs are stored with the files found below
// that folder.
void TQZBaseFunctions::scanFolders(LoadRun& run) {
    TQZDataAccessInterface& db = *run.db;
    struct FolderRow {
        std::string folder, system, computerType, computerLocation, application;
    };
    std::int32_t load = db.GetTable("QZLOAD");
    // The rows are copied before any work is done on them, since creating an attribute or adding a
    // file commits and would end the selection on QZLOAD.
    std::vector<FolderRow> rows;
    if (db.SelectBegin(load, "QZLoadType = 'FOLDER'")) {
        do {
            rows.push_back(
                {db.GetFieldValue(load, db.GetField(load, "QZLoadFrom")).toString(),
                 db.GetFieldValue(load, db.GetField(load, "QZSystemName")).toString(),
                 db.GetFieldValue(load, db.GetField(load, "QZComputerType")).toString(),
                 db.GetFieldValue(load, db.GetField(load, "QZComputerLocation")).toString(),
                 db.GetFieldValue(load, db.GetField(load, "QZApplicationName")).toString()});
        } while (db.SelectNext(load));
    }
    for (const FolderRow& row : rows) {
        std::string folder = withoutTrailingSlash(row.folder);
        std::error_code error;
        // A folder that is missing or cannot be examined ends the load here, before checkForChange
        // runs. Otherwise the files of a disconnected drive would be taken for vanished and their
        // rows deleted.
        if (folder.empty() || !std::filesystem::is_directory(folder, error))
            throw platform::Exception("Folder " + row.folder + " is not connected\r" +
                                      "Connect the Folder and try again");
        run.progress->FilesChecked(0, 0, 0.0, kFilesFound, folder);
        stopped(run);
        std::int32_t system = 0;
        std::int32_t computer = 0;
        std::int32_t application = 0;
        if (!row.system.empty())
            system = attributeID(db, 1, row.system, 1, "SystemName");
        std::string computerName;
        if (!row.computerType.empty() || !row.computerLocation.empty()) {
            // Type "PC" and location "Oslo" give "PC@Oslo". If one of the two is empty, the other
            // stands alone without the "@". With neither, computerName stays empty and a common
            // computer is named after the system.
            computerName = !row.computerType.empty() && !row.computerLocation.empty()
                               ? row.computerType + "@" + row.computerLocation
                               : row.computerType + row.computerLocation;
            computer = attributeID(db, 2, computerName, 5, "ComputerName");
        } else {
            computer = attributeID(db, 2, "Common Source for " + row.system, 49, "ComputerName");
        }
        // The type numbers 1, 2 and 3 for system, computer and application are used again in
        // DeleteFilesInDB to pick the matching QZFILE column. Without an application name, a
        // common one is named after the computer, and if there is no computer name either, the ID
        // stays 0.
        if (!row.application.empty())
            application = attributeID(db, 3, row.application, 9, "ApplicationName");
        else if (!computerName.empty())
            application =
                attributeID(db, 3, "Common Source for " + computerName, 49, "ApplicationName");
        // The count of files found starts at 0 for each folder row, while newFiles adds up over
        // them and later decides about the rebuild.
        std::int32_t found =
            PopulateQZFileTable(system, computer, application, folder, run.extensions, &db,
                                run.progress, run.filesInDB, 0, run.newFiles);
        db.Commit(true, false);
        stopped(run);
        run.progress->FilesChecked(found, 0, 0.0, kFilesFound, "");
        stopped(run);
    }
    db.Commit(true, false);
}

// A folder that could not be listed was not descended into either, so files of its subfolders
// count as unlisted too. The list is filled by the scan, which must therefore run before this is
// asked.
bool TQZBaseFunctions::inUnlistedFolder(const std::string& directory) const {
    return std::any_of(m_unlistedFolders.begin(), m_unlistedFolders.end(),
                       [&](const std::string& folder) { return inFolder(directory, folder); });
}

// Works on what the scan left in QZFILE: a new or changed file shows by a load time of 0, a failed
// one by "E", and the disk is asked only whether the file still exists. A file that is gone loses
// its rows at once, the others to be read are collected for loadFiles.
void TQZBaseFunctions::checkForChange(LoadRun& run) {
    TQZDataAccessInterface& db = *run.db;
    const FileTable& f = *run.files;
    if (run.option.starts_with("RELOAD")) {
        if (db.SelectBegin(f.table, "QZFileID >= 0")) {
            // The continue below jumps to the loop's condition, so SelectNext still moves on past
            // a file that is left alone.
            do {
                // A file of a folder the scan could not list is left as it is.
                if (inUnlistedFolder(db.GetFieldValue(f.table, f.directory).toString()))
                    continue;
                db.SetFieldValue(f.table, f.loadTime, Variant(0));
                db.SetFieldValue(f.table, f.dependencyChecked, Variant(std::string("N")));
            } while (db.SelectNext(f.table));
        }
        db.Commit(true, false);
    }
    run.progress->FilesChecked(0, 0, 0.0, kFilesChecked, "");
    stopped(run);
    // The rows are read first: a removal commits, which ends every selection.
    std::vector<FileRow> rows;
    if (db.SelectBegin(f.table, "QZFileID >= 0")) {
        do
            rows.push_back(readFileRow(db, f));
        while (db.SelectNext(f.table));
    }
    std::int32_t checked = 0;
    std::int32_t objectOriented = 0;
    std::int32_t others = 0;
    for (const FileRow& row : rows) {
        ++checked;
        run.progress->FilesChecked(checked, 0, 0.0, kFilesChecked, "");
        stopped(run);
        if (inUnlistedFolder(row.directory))
            continue;
        if (vanished(row.path())) {
            deleteFile(db, row.fileID);
            ++run.removed;
            run.progress->FilesRemoved(run.removed, row.path());
            stopped(run);
        } else if (row.loadTime == 0 || row.dependencyChecked == "E") {
            run.toLoad.push_back(row.fileID);
            run.sizeToLoad += row.fileSize;
            // Language IDs from 30000 to 39999 are counted as object-oriented, the rest as others.
            // The two counts serve only for the factor below.
            if (row.languageID >= 30000 && row.languageID <= 39999)
                ++objectOriented;
            else
                ++others;
        }
    }
    db.Commit(true, false);
    // Object-oriented sources take longer to resolve than procedural ones.
    double o = objectOriented;
    double p = others;
    // The factor runs from 1.5 without object-oriented files to 3.0 with nothing else, and both
    // formulas meet at 2.25 for equal counts. Ten object-oriented files and forty others give 1.5
    // + 0.75 * 10 / 40 = 1.6875, the reverse gives 2.8125. The early cases also keep the divisions
    // away from 0, and an empty list gives 3.0.
    if (others == 0)
        run.factor = 3.0;
    else if (others == objectOriented)
        run.factor = 2.25;
    else if (objectOriented == 0)
        run.factor = 1.5;
    else if (others > objectOriented)
        run.factor = 1.5 + 0.75 * o / p;
    else
        run.factor = 3.0 - 0.75 * p / o;
    run.progress->FilesChecked(checked, run.sizeToLoad, run.factor, kFilesChecked, "");
    stopped(run);
}

// The steps depend on their order: the extensions must be complete before the scan, the scan must
// precede the check for change, and files are loaded before the dependencies between them are
// resolved.
void TQZBaseFunctions::runLoad(LoadRun& run) {
    TQZDataAccessInterface& db = *run.db;
    std::vector<std::pair<std::int32_t, std::string>> languages;
    {
        // The languages are copied out under the lock, so it is not held during the long work that
        // follows.
        std::lock_guard lock(m_mutex);
        CDS_LANGUAGES.forEachRow([&](const platform::MemoryTable::RowView& row) {
            languages.emplace_back(row.value("QZLanguageID").toInt32(),
                                   row.value("QZFileExtensions").toString());
            return true;
        });
    }
    for (const auto& [languageID, extensions] : languages)
        PopulateLanguageList(languageID, extensions, run.extensions);
    // Sorted after the last part is added. The order matters to the scan, where the first fitting
    // entry wins.
    run.extensions.setSorted(true);

    // Scripts come before the scan, so files they write into the load folders are picked up by the
    // same load.
    if (run.scripts)
        runScripts(run);
    if (run.folders) {
        run.files = std::make_unique<FileTable>(db);
        // Counted before the scan adds its rows, since the scan uses the number to tell a first
        // load from a later one.
        run.filesInDB = db.GetCount(run.files->table);
        scanFolders(run);
        checkForChange(run);
        bool rebuild = false;
        // An option starting with DEPENDENCY rules the rebuild out and REBUILD forces it.
        // Otherwise it takes new files: a batch load then rebuilds without asking, and in other
        // loads the user decides.
        if (!run.option.starts_with("DEPENDENCY") &&
            (run.option.starts_with("REBUILD") || run.newFiles > 0)) {
            if (run.option.starts_with("REBUILD") || m_batchMode) {
                rebuild = true;
            } else {
                rebuild = askRebuild();
            }
        }
        if (rebuild) {
            const FileTable& f = *run.files;
            // Puts files whose resolution was done or already due again back to "N". Rows marked
            // "E" are not selected, so the failed files keep the mark by which loadFiles finds
            // them.
            if (db.SelectBegin(f.table, "QZDependencyChecked IN ('Y', '" +
                                            std::string(engine::kResolvedInFullRun) + "', '" +
                                            std::string(engine::kToResolveAgain) + "')")) {
                do
                    db.SetFieldValue(f.table, f.dependencyChecked, Variant(std::string("N")));
                while (db.SelectNext(f.table));
            }
            db.Commit(true, false);
        }
        loadFiles(run);
        UpdateDependencies(run.dbName, &db, run.progress, 1);
        std::int32_t attributes = db.GetTable("QZATTRIBUTE");
        // The one row of type 0 keeps the time of the latest load, packed and written as text into
        // the name column. It is updated in place when it exists. DeleteFilesInDB leaves it alone
        // because its type lies outside 1 to 3.
        std::string loaded = std::to_string(nowPacked());
        if (db.SelectBegin(attributes, "QZAttributeType = 0"))
            db.SetFieldValue(attributes, db.GetField(attributes, "QZAttributeName"),
                             Variant(loaded));
        else
            db.QZATTRIBUTE_Append(0, loaded);
        db.Commit(true, false);
    }
    {
        std::lock_guard lock(m_mutex);
        CDS_DATABASES.saveToFile(platform::programFile("QZLIB0110.bin"), {.ownerOnly = true});
    }
    // The two row counts are arguments here, so they are read while the database is still
    // connected.
    run.progress->Finish(run.filesLoaded, run.bytesLoaded, db.GetCount(db.GetTable("QZOBJECT")),
                         db.GetCount(db.GetTable("QZROW")));
    db.DisConnect(true, false);
    if (run.filesLoaded > 0) {
        // The windows show what the database held before the load.
        for (const engine::WindowList::Entry& entry : windows()) {
            // qobject_cast gives null for a null pointer and for a window of another class, so
            // such entries are passed over.
            if (auto* window = qobject_cast<TQZFormInterface*>(entry.window.data()))
                window->RefreshContent(&db, nullptr, "");
        }
    }
}

// Runs one load from start to end. A stop by the user returns normally and keeps what was
// committed, whereas an error is logged, closes the progress window and is thrown on with
// "LoadError: " in front. The lock taken below lasts until this method is left, whichever way that
// happens.
void TQZBaseFunctions::LoadDB(QObject* Progress, const std::string& DBName, bool Folders,
                              bool RepScripts, const std::string& FromDB,
                              const std::string& Option) {
    platform::WaitCursor hourglass;
    openLoadDebugFile();
    // The list belongs to a single load. A folder that could not be read last time may be readable
    // now, and a leftover entry would keep its files from being checked.
    m_unlistedFolders.clear();
    LoadRun run;
    run.dbName = DBName;
    run.folders = Folders;
    run.scripts = RepScripts;
    run.fromDB = FromDB;
    run.option = platform::upperCase(Option);
    // An unknown database or a missing plug-in fails before any window shows,
    // and so does a database that another load is writing.
    run.db = ConnectDB(DBName, false);
    std::string name;
    {
        std::lock_guard lock(m_mutex);
        name = sourceDatabase(DBName).name; // the default one's for an empty name
    }
    const engine::LoadLock loadLock(*run.db, name);

    // The cast gives null both for no object and for an object of another class, and either one
    // means a load without a window of the caller's.
    run.progress = dynamic_cast<TQZLoadProgress*>(Progress);
    if (run.progress == nullptr) {
        // A batch load reports to a window of its own, which nobody can stop.
        m_loadProgress = std::make_unique<TQZLoadProgress>(nullptr);
        run.progress = m_loadProgress.get();
        run.ownProgress = true;
        // Nobody watches a batch load's window: its log lines go to standard error too.
        run.progress->echoToStandardError(true);
    }
    run.progress->show();
    run.progress->Initialize(DBName, Folders, RepScripts, FromDB);
    run.progress->cbStop->setVisible(!run.ownProgress);
    try {
        runLoad(run);
    } catch (const LoadStopped&) {
        return; // what was committed stays; the caller closes the window
    } catch (const std::exception& e) {
        std::string text = e.what();
        // Writing to the log can fail too. Such an error is dropped, so the caller gets the one
        // that ended the load.
        try {
            run.progress->WriteError("LoadError: " + text);
            run.progress->WriteError("*** Load interupted at " + nowText() + " ***");
        } catch (const std::exception&) {
        }
        // A window created here is destroyed, while one that belongs to the caller is closed
        // through its own close handler and not deleted.
        if (run.ownProgress)
            m_loadProgress.reset();
        else
            run.progress->cbCloseClick();
        throw platform::Exception("LoadError: " + text);
    }
}

// Answers Yes when the question cannot be put, that is without a display or when the dialog's
// class is not registered.
bool TQZBaseFunctions::askRebuild() {
    // Nobody can answer without a display: the question's own default is Yes.
    if (platform::runsWithoutDisplay())
        return true;
    std::unique_ptr<QDialog> question =
        platform::ClassRegistry::instance().create<QDialog, QWidget*>("TQZRebuildAllDependencies",
                                                                      nullptr);
    if (!question)
        return true;
    // exec returns once the dialog is closed, and the answer is read from its "Answer" property.
    // If that property was not set, toBool gives false and no rebuild takes place.
    question->exec();
    return question->property("Answer").toBool();
}

// Removes the stored rows of a folder's files and leaves the files on disk untouched. An empty
// Folder selects no files, but the clean-up of unused attributes still runs.
void TQZBaseFunctions::DeleteFilesInDB(const std::string& DBName, bool /*Flag1*/, bool /*Flag2*/,
                                       const std::string& Folder) {
    platform::WaitCursor hourglass;
    try {
        TQZDataAccessInterface& db = *ConnectDB(DBName, false);
        FileTable f(db);
        // A folder takes its own files and those of its subfolders.
        const std::string folder = withoutTrailingSlash(Folder);
        // The IDs are collected before the first deletion, since deleteFile commits and that would
        // end the selection being read.
        std::vector<std::int32_t> doomed;
        if (!folder.empty() && db.SelectBegin(f.table, "QZFileID >= 0")) {
            do {
                std::string directory = db.GetFieldValue(f.table, f.directory).toString();
                if (inFolder(directory, folder))
                    doomed.push_back(db.GetFieldValue(f.table, f.fileID).toInt32());
            } while (db.SelectNext(f.table));
        }
        for (std::int32_t fileID : doomed)
            deleteFile(db, fileID);
        db.Commit(true, false);

        // Systems, computers and applications that no file names any more go too.
        std::int32_t attributes = db.GetTable("QZATTRIBUTE");
        std::int32_t typeField = db.GetField(attributes, "QZAttributeType");
        std::int32_t idField = db.GetField(attributes, "QZAttributeID");
        // Indexed by attribute type, with the same numbers scanFolders uses when it creates the
        // rows. Index 0 is a filler, so the range test in the loop below must come before the
        // array is used.
        const char* columns[] = {"", "QZSystemID", "QZComputerID", "QZApplicationID"};
        std::vector<std::int32_t> unused;
        std::vector<std::pair<std::int32_t, std::int32_t>> all;
        if (db.SelectBegin(attributes, "")) {
            do
                all.emplace_back(db.GetFieldValue(attributes, typeField).toInt32(),
                                 db.GetFieldValue(attributes, idField).toInt32());
            while (db.SelectNext(attributes));
        }
        for (const auto& [type, attribute] : all) {
            if (type < 1 || type > 3)
                continue; // the database's own row stays
            // An attribute is unused when no remaining QZFILE row names it, so this has to run
            // after the files have been deleted.
            if (!db.SelectBegin(f.table, std::string(columns[type]) + " = " + id(attribute)))
                unused.push_back(attribute);
        }
        for (std::int32_t attribute : unused)
            db.Delete(attributes, "QZAttributeID = " + id(attribute), false);
        db.Commit(true, false);
        db.DisConnect(true, false);
    } catch (...) {
        platform::reraise("DeleteFilesInDB");
    }
}
