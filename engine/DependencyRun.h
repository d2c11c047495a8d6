#pragma once
// The state of one dependency resolution run (TQZBaseFunctions::
// UpdateDependencies) that all of its stages share: the data access with the
// table and column handles fetched once at the start, the run's counters and
// lists, the current file with its context, the dependency-row writer and the
// run's debug output and message pump. One object lives for one call of
// UpdateDependencies (the second run for re-checked files has its own) and is
// passed by reference to every stage.
//
// Conventions every stage follows:
// - Text values from the source or the database enter where texts only through
//   quoted() (platform::quoteSql); values inside LIKE patterns through
//   likeText() with the ESCAPE clause likeEscape().
// - Most where texts end with caseMarker(), which the data access removes and
//   turns into a case-sensitive or case-blind comparison.
// - Free SQL goes through firstValue(), which empties the run's SQL list before
//   each statement and frees the data set after reading it.
// - Failures are platform::Exception; the run's outer level prefixes
//   "TQZBaseFunctions.UpdateDependencies: ".

#include "DependencyRows.h"

#include <platform/StringList.h>
#include <platform/Variant.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TQZBaseFunctions;
class TQZDataAccessInterface;
class TQZLanguageDefinitionsInterface;
class TQZLoadProgress;

namespace engine {

// QZDependencyChecked values.
inline constexpr std::string_view kToResolve = "N"; // dcToResolve
inline constexpr std::string_view kResolved = "Y";  // dcResolved
inline constexpr std::string_view kLoadError = "E"; // dcError
// Resolved by a run that resolves every file, while that run has not ended; 'Y'
// at its end. Such a run checks no incoming rows: it began with no file
// resolved, so every row it finds was written by itself, against the objects
// of every file as they stand. A 'Y' in its place would tell a run that goes on
// after a stop or a crash that only some files changed, and that run would
// check rows of this kind as if they were older than their targets, re-check
// their callers and resolve those again from words whose qualifiers the first
// resolution had written: other rows than the run would have given.
inline constexpr std::string_view kResolvedInFullRun = "P";
// A calling file whose rows towards a changed file the incoming check deleted:
// the second run resolves it again. Its own objects did not change, so unlike a
// file in state N it owes no incoming check, also to a run that goes on after a
// stop or a crash.
inline constexpr std::string_view kToResolveAgain = "R";

// The current file and its language: set by stage 3 for every worked file and
// read by every later stage of that file.
struct FileContext {
    std::int32_t FileID = 0;     // QZFileID
    std::string Directory;       // QZDirectory, "/" separated, no trailing "/"
    std::string FileName;        // QZFileName
    std::string BaseName;        // file name before its first "."; empty without "."
    std::int32_t SystemID = 0;   // QZSystemID
    std::int32_t ComputerID = 0; // QZComputerID
    std::int32_t ApplicationID = 0;
    std::int32_t FileLanguageID = 0; // QZFILE.QZLanguageID of the file

    // The definition of the file's language, owned by the engine's function list;
    // kept for the next file while the language stays the same.
    TQZLanguageDefinitionsInterface* Language = nullptr;
    std::int32_t LanguageID = 0; // the definition's LanguageID (e.g. 20520, 30360, -55)
    std::string LanguageName;    // QZLanguageName of the CDS_LANGUAGES row
    // The definition's option flags.
    bool CaseSensitive = false;
    bool UnknownIdentifierMark = false;
    bool LoadIncludedFiles = false;
    bool QualifiedCalls = false;
    bool ObjectInheritance = false;
    bool PackagePerFile = false;
    bool EntryLookupByName = false;
};

// One QZOBJECT row.
struct ObjectRow {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t LanguageID = 0;
    std::string ObjectName;
    std::string ObjectIdentifier;
    std::string ObjectInherits;
    std::string ObjectType;
    std::string ScopeOrNameSpace;
    std::int32_t Icon = 0;
    std::string SubObjectParentName;
    std::string InheritsParentName;
    std::int32_t SystemID = 0;
    std::int32_t ComputerID = 0;
    std::int32_t ApplicationID = 0;
};

// One QZWORD row.
struct WordRow {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::int32_t LanguageID = 0;
    std::int32_t SectionType = 0;
    std::int32_t SectionLevel = 0;
    std::string Word;
    std::int32_t WordType = 0;
    std::string ObjectIdentifier;
    std::int32_t SequentialRowID = 0; // the source line it stands on, from 1
    std::int32_t SequentialPosID = 0; // its first character in that line, from 1
};

struct DependencyRun {
    DependencyRun(TQZBaseFunctions& Engine, TQZDataAccessInterface& DataAccess,
                  TQZLoadProgress& Progress, std::string Name, std::int32_t RunPass);

    TQZBaseFunctions& engine;
    TQZDataAccessInterface& db;
    TQZLoadProgress& progress;
    std::string DBName;    // the database loaded; the middleware scope "SourceDB" compares it
    std::int32_t Pass = 1; // 1 for the run LoadDB starts, 2 for the re-check run
    // The state of the files this run resolves: kToResolve, in the second run
    // kToResolveAgain.
    std::string_view toResolve() const { return Pass == 1 ? kToResolve : kToResolveAgain; }

    // ---- Handles, fetched once by the constructor -------------------------------
    std::int32_t attributeTable = 0;
    std::int32_t attributeID = 0; // QZAttributeID

    std::int32_t fileTable = 0;
    std::int32_t fileFileID = 0, fileLanguageID = 0, fileSystemID = 0, fileComputerID = 0,
                 fileApplicationID = 0, fileFileName = 0, fileDirectory = 0,
                 fileDependencyChecked = 0, fileFileSize = 0;

    std::int32_t dependencyTable = 0;
    std::int32_t depFileID = 0, depObjectID = 0, depEntryID = 0, depInheritsFileID = 0,
                 depInheritsObjectID = 0, depSystemID = 0, depComputerID = 0, depApplicationID = 0,
                 depFromFileID = 0, depFromObjectID = 0, depFromEntryID = 0, depFromStatementID = 0,
                 depFromWordID = 0, depFromSystemID = 0, depFromComputerID = 0,
                 depFromApplicationID = 0, depDependencyType = 0;

    // QZWORD and its second cursor QZWORD2 share one set of column handles.
    std::int32_t wordTable = 0;
    std::int32_t word2Table = 0;
    std::int32_t wordFileID = 0, wordObjectID = 0, wordEntryID = 0, wordStatementID = 0,
                 wordWordID = 0, wordLanguageID = 0, wordSectionType = 0, wordSectionLevel = 0,
                 wordWord = 0, wordWordType = 0, wordObjectIdentifier = 0, wordSequentialRowID = 0,
                 wordSequentialPosID = 0;

    std::int32_t entryTable = 0;
    std::int32_t entryFileID = 0, entryObjectID = 0, entryEntryID = 0, entryLanguageID = 0,
                 entryEntryName = 0, entryObjectIdentifier = 0, entryEntryResultType = 0,
                 entryScope = 0, entryParameterTypes = 0;

    std::int32_t rowTable = 0;
    std::int32_t rowStatementID = 0;     // QZROW.QZStatementID
    std::int32_t rowSequentialRowID = 0; // QZROW.QZSequentialRowID

    // QZOBJECT and its second cursor QZOBJECT2 share one set of column handles.
    std::int32_t objectTable = 0;
    std::int32_t object2Table = 0;
    std::int32_t objectFileID = 0, objectObjectID = 0, objectLanguageID = 0, objectInPackage = 0,
                 objectObjectName = 0, objectObjectIdentifier = 0, objectObjectInherits = 0,
                 objectObjectType = 0, objectScopeOrNameSpace = 0, objectIcon = 0,
                 objectSubObjectParentName = 0, objectInheritsParentName = 0, objectSystemID = 0,
                 objectComputerID = 0, objectApplicationID = 0;

    std::int32_t packageTable = 0;
    std::int32_t packageFileID = 0, packagePackageID = 0, packageContentCounter = 0,
                 packagePackageName = 0, packagePackageType = 0, packageFileName = 0,
                 packageObjectIdentifier = 0, packageObjectFileID = 0, packageObjectID = 0;

    // ---- State of the run ---------------------------------------------------------
    platform::StringList SQL;                  // the text of the free statement being run
    std::int32_t TotalFiles = 0;               // QZFILE rows when the run began
    std::int32_t RulesDone = 0;                // middleware rules worked
    std::vector<std::int32_t> MiddlewareFiles; // files whose words the middleware pass changed
    std::int32_t ChangedFiles = 0;             // N files prepared (outgoing rows deleted)
    std::int64_t ChangedSize = 0;              // their summed QZFileSize
    std::int32_t FilesDone = 0;                // files set to Y
    std::int64_t DoneSize = 0;                 // their summed QZFileSize
    std::vector<std::int32_t> RecheckFiles;    // callers this run set to kToResolveAgain, in order
    // Stage 3 checks the incoming rows of each file: pass 1 of a run that found
    // files resolved by an earlier one (neither to resolve nor kResolvedInFullRun).
    bool CheckIncoming = false;
    std::int32_t FileID = 0;                         // the file being worked
    std::chrono::steady_clock::time_point FileClock; // when the current file's work began
    FileContext file;                                // context of the current file (stage 3)
    DependencyRowWriter rows;                        // the QZDEPENDENCIES writer and its row count

    // ---- Helpers ------------------------------------------------------------------
    // The files an include names: those whose name, upper case, is UpperName,
    // or is UpperName up to its first dot; in file order. Read once per run
    // (no file is added while dependencies are resolved) instead of a search
    // of QZFILE for every include.
    const std::vector<std::int32_t>& filesNamed(const std::string& UpperName);
    // " CaseSensitive=-1" when the current file's language compares exactly,
    // else " CaseSensitive=0".
    std::string caseMarker() const;
    // Appends FileID to RecheckFiles unless it is 0 or less or already listed.
    void addRecheckFile(std::int32_t FileID);
    // Appends FileID to MiddlewareFiles unless already listed, and sets the
    // file to kToResolve (committed with the rule that changed it).
    void addMiddlewareFile(std::int32_t FileID);

    // The first column of the first row of a free statement, read as text; ""
    // for no row or NULL. Empties SQL, puts Statement in it, runs it with
    // GetQuery(engine, SQL, true) and frees the data set.
    std::string firstValue(const std::string& Statement);
    // A value as an SQL string literal, quotes doubled ('it''s').
    static std::string quoted(std::string_view Value);
    // A value for the inside of a LIKE pattern with likeEscape() ("%" and "_"
    // escaped); the caller adds its own wildcards and the quotes.
    static std::string likeText(std::string_view Value);
    // The ESCAPE clause for likeText() values: " ESCAPE '\'".
    static std::string likeEscape();

    // Lets window messages run, so that the progress window repaints and its
    // Stop button can set StopFlag.
    void pump();
    // The progress window's StopFlag.
    bool stopRequested() const;

    // Debug output, written only while the engine's LoadDebug is set.
    // debugLine: the text as it is (the untimed lines of the stages).
    void debugLine(const std::string& Text);
    // debugSince: milliseconds since Clock, TAB, Text.
    void debugSince(std::chrono::steady_clock::time_point Clock, const std::string& Text);
    // debugTimed: milliseconds since the engine's DebugClock, TAB, Text. Does
    // not set DebugClock.
    void debugTimed(const std::string& Text);
    // The timed marker of a stage: ms since DebugClock, TAB, Marker, TAB,
    // FileID; then DebugClock := now, whether or not LoadDebug is set.
    void stageMarker(const std::string& Marker, std::int32_t FileID);
    // Sets the engine's DebugClock to now.
    void resetDebugClock();

private:
    std::optional<std::unordered_map<std::string, std::vector<std::int32_t>>> m_filesByName;
};

// The base of the classes that carry out one stage on a run: the run, its data
// access and the readers of the row a cursor stands on.
class RunStage {
protected:
    explicit RunStage(DependencyRun& Run) : m_run(Run), m_db(Run.db) {}

    // A column of the row the cursor of Table stands on, as a number or as text.
    std::int32_t intOf(std::int32_t Table, std::int32_t Field);
    std::string textOf(std::int32_t Table, std::int32_t Field);
    // The QZOBJECT row the cursor of Table (QZOBJECT or QZOBJECT2) stands on.
    ObjectRow objectRow(std::int32_t Table);
    // The QZWORD row the cursor of Table (QZWORD or QZWORD2) stands on.
    WordRow wordRow(std::int32_t Table);

    DependencyRun& m_run;
    TQZDataAccessInterface& m_db;
};

} // namespace engine
