// Phase 2 of a load: the dependency resolution run over every file in state N,
// its preparation of the changed files and its second run for the calling
// files that stage 3 put on the re-check list.

#include "TQZBaseFunctions.h"

#include "DependencyRun.h"
#include "DependencyStages.h"
#include "ReferenceResolution.h"
#include "TQZLoadProgress.h"

#include <core/TQZDataAccessInterface.h>
#include <platform/Exception.h>
#include <platform/Variant.h>

#include <chrono>
#include <string>

namespace {

using engine::DependencyRun;
using platform::Variant;

std::string id(std::int64_t value) {
    return std::to_string(value);
}

// An empty text is the minimum of no rows: no further file.
bool nextFile(DependencyRun& run, const std::string& statement, std::int32_t& fileID) {
    const std::string value = run.firstValue(statement);
    if (value.empty())
        return false;
    fileID = Variant(value).toInt32();
    return true;
}

void setResolved(DependencyRun& run, const std::string& where) {
    if (!run.db.SelectBegin(run.fileTable, where))
        return;
    do
        run.db.SetFieldValue(run.fileTable, run.fileDependencyChecked,
                             Variant(std::string(engine::kResolved)));
    while (run.db.SelectNext(run.fileTable));
}

// The rows that the resolution of the file writes: those from its words. Not
// those from its declarations of a variable whose type is an object of another
// file, which the resolution of that other file writes (type uses): deleting
// them here would leave that file resolved without them. They go only when the
// declaration they name is no longer one of that object (the file was loaded
// again), and the other file's next resolution does not write them twice.
std::string ownRows(std::int32_t fileID) {
    return "QZFromFileID = " + id(fileID) +
           " AND NOT EXISTS (SELECT 1 FROM QZWORD w JOIN QZOBJECT o ON "
           "o.QZFileID = QZDEPENDENCIES.QZFileID AND o.QZObjectID = QZDEPENDENCIES.QZObjectID "
           "WHERE QZDEPENDENCIES.QZFileID <> QZDEPENDENCIES.QZFromFileID "
           "AND QZDEPENDENCIES.QZEntryID = 0 "
           "AND w.QZFileID = QZDEPENDENCIES.QZFromFileID "
           "AND w.QZObjectID = QZDEPENDENCIES.QZFromObjectID "
           "AND w.QZEntryID = QZDEPENDENCIES.QZFromEntryID "
           "AND w.QZStatementID = QZDEPENDENCIES.QZFromStatementID "
           "AND w.QZWordID = QZDEPENDENCIES.QZFromWordID "
           "AND w.QZWordType = 437 AND w.QZObjectIdentifier = o.QZObjectName)";
}

// Stage 2: the outgoing rows of every N file (the middleware files among them,
// set to N by the pass itself) are deleted and the files counted.
void prepareChangedFiles(DependencyRun& run) {
    run.debugTimed("BeforeDelete dependences for all CHANGED Files");
    run.ChangedFiles = 0;
    run.ChangedSize = 0;
    std::int32_t fileID = 0;
    const std::string state = " AND QZDependencyChecked = '" + std::string(run.toResolve()) + "'";
    bool found =
        nextFile(run, "SELECT MIN(QZFileID) FROM QZFile WHERE QZFileID > 0" + state, fileID);
    while (found) {
        if (run.db.SelectBegin(run.fileTable, "QZFileID = " + id(fileID)))
            run.ChangedSize += run.db.GetFieldValue(run.fileTable, run.fileFileSize).toInt64();
        run.db.Delete(run.dependencyTable, ownRows(fileID), false);
        run.db.Commit(true, false);
        run.pump();
        ++run.ChangedFiles;
        found = nextFile(
            run, "SELECT MIN(QZFileID) FROM QZFile WHERE QZFileID > " + id(fileID) + state, fileID);
    }
    run.db.Commit(true, false);
    run.debugTimed("DepCheckPrepared");
}

void reportFiles(DependencyRun& run) {
    run.progress.FilesDependencyChecked(run.FilesDone, run.ChangedFiles, run.ChangedSize,
                                        run.DoneSize);
    run.pump();
    if (run.stopRequested())
        throw engine::RunStopped{};
}

// One file of the loop, from its selection in state N to its report.
//
// Resolving a file writes its rows and also the target's name into the
// qualifier of each word it resolved, and a later resolution reads that
// qualifier and may choose another target than the first did. So a file in
// state N must still hold the words its load wrote: its rows, those qualifiers,
// its package rows and icons and its 'Y' are one transaction, committed at the
// end of this function and nowhere before. A load stopped before that commit
// leaves the file as its load left it, and the next load resolves it as this one
// would have. (The count of 50 rows in DependencyRowWriter only lets messages
// run; it commits nothing.)
void workFile(DependencyRun& run) {
    const std::string self = "QZFileID = " + id(run.FileID);
    if (!run.db.SelectBegin(run.fileTable, self + " AND QZDependencyChecked = '" +
                                               std::string(run.toResolve()) + "'"))
        return;
    engine::setFileContext(run);
    if (run.CheckIncoming) {
        engine::checkIncomingDependencies(run);
        run.FileClock = std::chrono::steady_clock::now();
    }
    // Stage 3 ended with a commit, which closed every selection.
    run.db.SelectBegin(run.fileTable, self);
    run.resetDebugClock();
    engine::ResolveFileReferences(run, run.FileID);
    engine::runPackageStage(run);

    if (!run.db.SelectBegin(run.fileTable, self))
        throw platform::Exception("The file " + id(run.FileID) + " is no longer in QZFILE");
    run.DoneSize += run.db.GetFieldValue(run.fileTable, run.fileFileSize).toInt64();
    ++run.FilesDone;
    const bool fullRun = run.Pass == 1 && !run.CheckIncoming;
    run.db.SetFieldValue(
        run.fileTable, run.fileDependencyChecked,
        Variant(std::string(fullRun ? engine::kResolvedInFullRun : engine::kResolved)));
    run.db.Commit(true, false);
    reportFiles(run);
    run.debugSince(run.FileClock, "FileDepCheckedFROM\t" + id(run.FileID));
}

// The resolution asks the same small selections (objects and entries by name,
// declarations by word) time and again; the database answers each once while
// the run lasts. The load lock keeps other writers out meanwhile.
class KeptSelections {
public:
    explicit KeptSelections(TQZDataAccessInterface& db) : m_db(db) { m_db.keepSelections(true); }
    ~KeptSelections() { m_db.keepSelections(false); }
    KeptSelections(const KeptSelections&) = delete;
    KeptSelections& operator=(const KeptSelections&) = delete;

private:
    TQZDataAccessInterface& m_db;
};

} // namespace

void TQZBaseFunctions::UpdateDependencies(const std::string& DBName,
                                          TQZDataAccessInterface* DataAccess,
                                          TQZLoadProgress* Progress, std::int32_t Pass) {
    try {
        if (DataAccess == nullptr || Progress == nullptr)
            throw platform::Exception("No database or no progress window");
        DebugClock = std::chrono::steady_clock::now();
        DependencyRun run(*this, *DataAccess, *Progress, DBName, Pass);
        const KeptSelections kept(*DataAccess);
        try {
            run.TotalFiles = DataAccess->GetCount(run.fileTable);
            if (Pass == 1)
                engine::runMiddlewarePass(run);
            prepareChangedFiles(run);
            if (Pass == 1) {
                const std::int32_t resolvedInFullRun =
                    Variant(run.firstValue("SELECT COUNT(*) FROM QZFile WHERE QZFileID > 0 AND "
                                           "QZDependencyChecked = '" +
                                           std::string(engine::kResolvedInFullRun) + "'"))
                        .toInt32();
                run.CheckIncoming = run.TotalFiles > run.ChangedFiles + resolvedInFullRun;
            }

            std::int32_t fileID = 0;
            if (nextFile(run, "SELECT MIN(QZFileID) FROM QZFile WHERE QZFileID > 0", fileID)) {
                run.file.Language = nullptr;
                run.FilesDone = 0;
                run.DoneSize = 0;
                reportFiles(run);
                bool more = true;
                while (more) {
                    run.FileClock = std::chrono::steady_clock::now();
                    run.FileID = fileID;
                    workFile(run);
                    DataAccess->Commit(true, false);
                    more = nextFile(
                        run, "SELECT MIN(QZFileID) FROM QZFile WHERE QZFileID > " + id(run.FileID),
                        fileID);
                }
                DataAccess->Commit(true, false);
                run.pump();
            }
            if (Pass == 1 && !run.CheckIncoming) {
                setResolved(run, "QZDependencyChecked = '" +
                                     std::string(engine::kResolvedInFullRun) + "'");
                DataAccess->Commit(true, false);
            }
            run.SQL.clear();
            if (run.rows.failedAppends() > 0)
                Progress->WriteError(id(run.rows.failedAppends()) +
                                     " dependency rows could not be written");
        } catch (const engine::RunStopped&) {
            return;
        }
        // The callers to resolve again are those of this run and those a run
        // that did not end left behind.
        if (Pass > 1 || run.firstValue("SELECT MIN(QZFileID) FROM QZFile WHERE QZFileID > 0 "
                                       "AND QZDependencyChecked = '" +
                                       std::string(engine::kToResolveAgain) + "'")
                            .empty())
            return;
        run.pump();
        UpdateDependencies(DBName, DataAccess, Progress, Pass + 1);
    } catch (...) {
        platform::reraise("TQZBaseFunctions.UpdateDependencies");
    }
}
