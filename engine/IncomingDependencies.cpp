// Stage 3 of every worked file: its context and language definition, then the
// rows that other files hold towards it, kept, moved to new object and entry
// numbers, or deleted with their calling file put on the re-check list.

#include "DependencyRun.h"
#include "DependencyStages.h"
#include "TQZBaseFunctions.h"
#include "TQZLoadProgress.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>
#include <platform/Exception.h>
#include <platform/Text.h>
#include <platform/Variant.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

using platform::Variant;

// Numbers enter where texts in this form without quotes; text values need quoted() instead.
std::string id(std::int64_t value) {
    return std::to_string(value);
}

// One object row, identified by its file and number.
using ObjectKey = std::pair<std::int32_t, std::int32_t>;

// A base object found on the way up a chain, together with the two names that find the next one.
// The key tells whether the walk has met this object before.
struct BaseStep {
    ObjectKey key;
    std::string identifier;
    std::string inherits;
    std::string inheritsParent;
};

// Checks one file's incoming rows and keeps no state of its own beyond the run. The object
// lookups, including the chain walk, all move the one QZOBJECT cursor, so whatever is needed from
// an object row must be read before the next of these helpers is called.
class IncomingCheck : RunStage {
public:
    explicit IncomingCheck(DependencyRun& run) : RunStage(run) {}

    void run();

private:
    DependencyRow readRow();
    // On success the cursor stands on the object, and callers read its base names from there.
    bool selectObject(std::int32_t file, std::int32_t object) {
        return m_db.SelectBegin(m_run.objectTable, "QZFileID = " + id(file) + " AND QZObjectID = " +
                                                       id(object) + m_run.caseMarker());
    }
    // Finds an object by what the source calls it, not by its number. This is what allows a row to
    // be moved when a reload has given the object another number.
    bool selectObjectByIdentifier(std::int32_t file, const std::string& identifier) {
        return m_db.SelectBegin(m_run.objectTable,
                                "QZFileID = " + id(file) + " AND QZObjectIdentifier = " +
                                    DependencyRun::quoted(identifier) + m_run.caseMarker());
    }
    // Only the column is put in upper case; name goes in as the caller has it. Several entries of
    // one object can share a name, and the cursor then stands on the first of them.
    bool selectEntriesOfObject(std::int32_t file, std::int32_t object, const std::string& name) {
        return m_db.SelectBegin(m_run.entryTable,
                                "QZFileID = " + id(file) + " AND QZObjectID = " + id(object) +
                                    " AND UPPER(QZEntryName) = " + DependencyRun::quoted(name) +
                                    m_run.caseMarker());
    }
    // One step up an inheritance chain: the base objects named (name, parent);
    // the first with a base of its own, else the last. False when none exists.
    bool baseOf(const std::string& name, const std::string& parent, BaseStep& step);
    std::string inheritedIdentifier(const DependencyRow& row, const std::string& entryName);
    bool reachesThroughInheritance(ObjectKey target, ObjectKey through, std::int32_t entry,
                                   const std::string& entryName);
};

// Takes the whole row into memory because it may be deleted a few steps later, while its values
// still serve as the pattern for the replacement rows.
DependencyRow IncomingCheck::readRow() {
    const std::int32_t t = m_run.dependencyTable;
    DependencyRow row;
    row.FileID = intOf(t, m_run.depFileID);
    row.ObjectID = intOf(t, m_run.depObjectID);
    row.EntryID = intOf(t, m_run.depEntryID);
    row.InheritsFileID = intOf(t, m_run.depInheritsFileID);
    row.InheritsObjectID = intOf(t, m_run.depInheritsObjectID);
    row.SystemID = intOf(t, m_run.depSystemID);
    row.ComputerID = intOf(t, m_run.depComputerID);
    row.ApplicationID = intOf(t, m_run.depApplicationID);
    row.FromFileID = intOf(t, m_run.depFromFileID);
    row.FromObjectID = intOf(t, m_run.depFromObjectID);
    row.FromEntryID = intOf(t, m_run.depFromEntryID);
    row.FromStatementID = intOf(t, m_run.depFromStatementID);
    row.FromWordID = intOf(t, m_run.depFromWordID);
    row.FromSystemID = intOf(t, m_run.depFromSystemID);
    row.FromComputerID = intOf(t, m_run.depFromComputerID);
    row.FromApplicationID = intOf(t, m_run.depFromApplicationID);
    row.DependencyType = intOf(t, m_run.depDependencyType);
    return row;
}

// The search is not limited to a file, since a base may be declared in another one. When nothing
// matches, step keeps its earlier content, so it is to be used only after true.
bool IncomingCheck::baseOf(const std::string& name, const std::string& parent, BaseStep& step) {
    const std::int32_t t = m_run.objectTable;
    if (!m_db.SelectBegin(t, "QZObjectIdentifier = " + DependencyRun::quoted(name) +
                                 " AND QZSubObjectParentName = " + DependencyRun::quoted(parent) +
                                 m_run.caseMarker()))
        return false;
    // Step is overwritten by each row until one names a base. If three rows match and only the
    // second has one, the loop stops at the second; if none has, step ends with the values of the
    // last.
    do {
        step.key = {intOf(t, m_run.objectFileID), intOf(t, m_run.objectObjectID)};
        step.identifier = textOf(t, m_run.objectObjectIdentifier);
        step.inherits = textOf(t, m_run.objectObjectInherits);
        step.inheritsParent = textOf(t, m_run.objectInheritsParentName);
    } while (step.inherits.empty() && m_db.SelectNext(t));
    return true;
}

// Identifiers are stored upper case, so "inherited" is compared without regard
// to case. A chain that leads back to an object already met ends the walk:
// the identifier then stays as it is.
std::string IncomingCheck::inheritedIdentifier(const DependencyRow& row,
                                               const std::string& entryName) {
    // The fallback result. It goes back to the caller as an ordinary identifier, which then has to
    // be found as an object like any other name.
    const std::string inherited = "inherited";
    if (!selectObject(row.FromFileID, row.FromObjectID))
        return inherited;
    // The walk starts at the base of the calling object, because an inherited call skips the entry
    // of the object it stands in.
    std::string name = textOf(m_run.objectTable, m_run.objectObjectInherits);
    std::string parent = textOf(m_run.objectTable, m_run.objectInheritsParentName);
    // The calling object counts as met from the start, so a chain that leads back to it ends
    // there.
    std::set<ObjectKey> visited{{row.FromFileID, row.FromObjectID}};
    BaseStep step;
    while (baseOf(name, parent, step)) {
        if (!visited.insert(step.key).second)
            break;
        name = step.inherits;
        parent = step.inheritsParent;
        // The nearest base with the entry wins. If C inherits B, B inherits A and only A has SAVE,
        // the first step finds no SAVE in B and the second returns the identifier of A.
        if (selectEntriesOfObject(step.key.first, step.key.second, entryName))
            return step.identifier;
    }
    return inherited;
}

// Whether the call through the object `through` still reaches the target: the
// target object exists, carries the entry named entryName when the row names an
// entry, and `through` is on the way up its inheritance chain.
bool IncomingCheck::reachesThroughInheritance(ObjectKey target, ObjectKey through,
                                              std::int32_t entry, const std::string& entryName) {
    // This lookup also puts the cursor on the target, whose two base names are the start of the
    // walk. They are read at once, because baseOf() moves the same cursor.
    if (!selectObject(target.first, target.second))
        return false;
    std::string name = textOf(m_run.objectTable, m_run.objectObjectInherits);
    std::string parent = textOf(m_run.objectTable, m_run.objectInheritsParentName);
    // An entry number of 0 means the row points at the object as a whole, so there is no entry to
    // look for.
    if (entry > 0 && !selectEntriesOfObject(target.first, target.second, entryName))
        return false;
    std::set<ObjectKey> visited{target};
    BaseStep step;
    // An object without a base ends the chain. With target C, base B and then A, a call through A
    // fails to match at B, matches at the second step and gives true; a call through an unrelated
    // object gives false once A has no base.
    while (!name.empty() && baseOf(name, parent, step)) {
        if (step.key == through)
            return true;
        if (!visited.insert(step.key).second)
            return false;
        name = step.inherits;
        parent = step.inheritsParent;
    }
    return false;
}

// Each row gets two separate verdicts: drop, whether the row goes, and caller, whether its calling
// file is to be resolved again. A row whose target only changed its number is dropped and a
// corrected copy collected in readd. The copies are written after the scan, because most would
// match its where text and could be met again as rows to check. The file context must already be
// that of the file checked.
void IncomingCheck::run() {
    const std::int32_t deps = m_run.dependencyTable;
    const std::int32_t fileID = m_run.file.FileID;
    std::vector<DependencyRow> readd;
    // With object inheritance, a row may point at another file and only pass through an object of
    // this one. Those rows are taken in too, since the number or the bases of that object may have
    // changed here.
    std::string where = "QZFileID = " + id(fileID);
    if (m_run.file.ObjectInheritance)
        where += " OR QZInheritsFileID = " + id(fileID);
    bool more = m_db.SelectBegin(deps, where);
    while (more) {
        const DependencyRow row = readRow();
        // A row is dropped unless a branch below finds that its numbers still hold.
        bool drop = true;
        // Stays 0 while the caller need not be resolved again; addRecheckFile() ignores that
        // value.
        std::int32_t caller = 0;
        std::string identifier;
        std::string word;
        std::int32_t wordType = 0;
        // The five numbers together identify the calling word. Its present text decides what the
        // row should point at, so the names are taken from here and not from the old target.
        const bool wordFound = m_db.SelectBegin(
            m_run.wordTable, "QZFileID = " + id(row.FromFileID) + " AND QZObjectID = " +
                                 id(row.FromObjectID) + " AND QZEntryID = " + id(row.FromEntryID) +
                                 " AND QZStatementID = " + id(row.FromStatementID) +
                                 " AND QZWordID = " + id(row.FromWordID));
        if (wordFound) {
            identifier = textOf(m_run.wordTable, m_run.wordObjectIdentifier);
            word = textOf(m_run.wordTable, m_run.wordWord);
            wordType = intOf(m_run.wordTable, m_run.wordWordType);
            // Puts the name of the base object that has the entry in place of the keyword, so that
            // the lookups below can search for a real object.
            if (platform::equalsIgnoreCase(identifier, "inherited"))
                identifier = inheritedIdentifier(row, word);
        }
        const std::string named = identifier + "." + word;
        // Replacement rows start from the old row with the word's present type. A row that is kept
        // is not rewritten and holds the type it had.
        DependencyRow copy = row;
        copy.DependencyType = wordType;
        if (!wordFound) {
            // The calling word is gone: its file was reloaded and re-resolves itself.
        } else if (row.InheritsFileID > 0) {
            if (identifier != "?") {
                // InheritsFileID names the file of the object the call is written against, which
                // can differ from the file of the entry it ends at. The identifier is therefore
                // searched there and not in row.FileID.
                if (!selectObjectByIdentifier(row.InheritsFileID, identifier)) {
                    m_run.debugLine(
                        "FileDepCheckedTO: Inherited Object NOT found in referenced File: " +
                        named);
                    caller = row.FromFileID;
                } else {
                    // Read now, because the chain walk further down moves this cursor away.
                    const std::int32_t object = intOf(m_run.objectTable, m_run.objectObjectID);
                    // If the object had number 3 and now has 5, the old row is dropped and a copy
                    // with 5 is collected. With an equal number the row stays.
                    if (object != row.InheritsObjectID) {
                        copy.InheritsObjectID = object;
                        readd.push_back(copy);
                    } else {
                        drop = false;
                    }
                    // A matching number does not prove that the call still arrives, since a class
                    // between the two may have lost its base or the target its entry. This is
                    // tested after both outcomes above, with the object's present number.
                    if (!reachesThroughInheritance({row.FileID, row.ObjectID},
                                                   {row.InheritsFileID, object}, row.EntryID,
                                                   word)) {
                        m_run.debugLine("FileDepCheckedTO: Called Object NOT found in inheritance "
                                        "hierarchy: " +
                                        named);
                        caller = row.FromFileID;
                    }
                }
            }
        } else if (row.EntryID > 0 && (identifier.empty() || identifier == "?")) {
            // The word has no usable qualifier, so only the entry name can be searched. The tests
            // go from narrow to wide: the same entry, then the same object, then the whole file.
            const std::int32_t e = m_run.entryTable;
            if (m_db.SelectBegin(e, "QZFileID = " + id(row.FileID) + " AND QZObjectID = " +
                                        id(row.ObjectID) + " AND QZEntryID = " + id(row.EntryID) +
                                        " AND UPPER(QZEntryName) = " + DependencyRun::quoted(word) +
                                        m_run.caseMarker())) {
                drop = false;
            } else if (selectEntriesOfObject(row.FileID, row.ObjectID, word)) {
                // The object still has entries of this name but under other numbers. All of them
                // are taken, as the name alone cannot choose between them: if entry 4 was SAVE and
                // now 5 and 6 are, one row is dropped and two are added.
                std::vector<std::int32_t> entries;
                do
                    entries.push_back(intOf(e, m_run.entryEntryID));
                while (m_db.SelectNext(e));
                if (selectObject(row.FileID, row.ObjectID)) {
                    for (std::int32_t entry : entries) {
                        copy.EntryID = entry;
                        readd.push_back(copy);
                    }
                }
            } else if (!m_db.SelectBegin(e, "QZFileID = " + id(row.FileID) +
                                                " AND UPPER(QZEntryName) = " +
                                                DependencyRun::quoted(word) + m_run.caseMarker())) {
                m_run.debugLine("FileDepCheckedTO: Entry NOT found in referenced File: " + named);
                caller = row.FromFileID;
            } else {
                // The name exists only in other objects of the file. A row is added for each
                // match, and the set counts the objects they belong to.
                std::set<std::int32_t> objects;
                do {
                    copy.ObjectID = intOf(e, m_run.entryObjectID);
                    copy.EntryID = intOf(e, m_run.entryEntryID);
                    objects.insert(copy.ObjectID);
                    readd.push_back(copy);
                } while (m_db.SelectNext(e));
                // Several entries in one object leave the target object clear. If SAVE is found in
                // objects 2 and 7, the name no longer decides between them, and the caller has to
                // be resolved again.
                if (objects.size() > 1)
                    caller = row.FromFileID;
            }
        } else if (!selectObjectByIdentifier(row.FileID, identifier)) {
            m_run.debugLine("FileDepCheckedTO: Object NOT found in referenced File: " + named);
            caller = row.FromFileID;
        } else {
            // Reached by calls with a qualifier and by rows that name no entry. The object is
            // found by name first, and its number then tells whether the row has to move.
            const std::int32_t object = intOf(m_run.objectTable, m_run.objectObjectID);
            if (object != row.ObjectID) {
                copy.ObjectID = object;
                readd.push_back(copy);
            } else {
                drop = false;
            }
            // The entry is searched under the object's present number, since the number in the row
            // may be out of date.
            if (row.EntryID > 0) {
                if (!selectEntriesOfObject(row.FileID, object, word)) {
                    m_run.debugLine("FileDepCheckedTO: Entry NOT found in referenced File: " +
                                    named);
                    caller = row.FromFileID;
                } else {
                    const std::int32_t entry = intOf(m_run.entryTable, m_run.entryEntryID);
                    if (entry != row.EntryID) {
                        // One row must carry both corrections. If the object went from 2 to 4, its
                        // copy is already last in readd and only the entry is changed there, say
                        // from 7 to 9, which gives 4 and 9. If the object stayed 2, nothing is
                        // collected yet, so a copy is added first and the old row is dropped after
                        // all.
                        if (!drop) {
                            readd.push_back(copy);
                            drop = true;
                        }
                        readd.back().EntryID = entry;
                    }
                }
            }
        }

        // The size shows whether this row put the caller on the list. Many rows can come from one
        // calling file, and its state is then written only for the first of them.
        const std::size_t listed = m_run.RecheckFiles.size();
        m_run.addRecheckFile(caller);
        // A file in state E is left out by the where text and keeps that state, although it is on
        // the list.
        if (m_run.RecheckFiles.size() > listed) {
            // The caller is marked in the transaction that deletes its rows, so no
            // Stop or failure can leave it resolved with its dependencies gone.
            if (m_db.SelectBegin(m_run.fileTable,
                                 "QZFileID = " + id(caller) + " AND QZDependencyChecked <> 'E'"))
                m_db.SetFieldValue(m_run.fileTable, m_run.fileDependencyChecked,
                                   Variant(std::string(kToResolveAgain)));
        }
        if (drop) {
            m_run.debugLine("FileDepCheckedTO Delete dependency for: " + named);
            // After a delete, the result of Delete() says whether the scan is over, and
            // SelectNext() is not called as well. Calling both would pass over a row that was
            // never checked.
            more = !m_db.Delete(deps, "", true);
        } else {
            more = m_db.SelectNext(deps);
        }
    }
    m_run.pump();
    for (const DependencyRow& row : readd) {
        m_run.debugLine("FileDepCheckedTO Add dependency for: " + id(row.FileID) + ":" +
                        id(row.ObjectID) + ":" + id(row.EntryID));
        DependencyRow written = row;
        // readRow() has no columns for these three, so they are set explicitly before the row is
        // handed to the writer.
        written.StatementID = 0;
        written.WordID = 0;
        written.FromOtherDatabaseID = 0;
        m_run.rows.append(written, false);
    }
    // Comes after the replacements have been handed over, so that the deletions are not committed
    // ahead of the rows that take their place.
    m_db.Commit(true, false);
    m_run.pump();
    m_run.debugSince(m_run.FileClock, "FileDepCheckedTO\t" + id(fileID));
}

} // namespace

// Copies what later stages need from the file's row, because they move the QZFILE cursor, as the
// marking of callers does. It has to run before the incoming check of the same file, which reads
// the number, the inheritance flag and the case rule set here.
void setFileContext(DependencyRun& Run) {
    TQZDataAccessInterface& db = Run.db;
    FileContext& file = Run.file;
    const std::int32_t t = Run.fileTable;
    file.FileID = Run.FileID;
    file.Directory = db.GetFieldValue(t, Run.fileDirectory).toString();
    file.FileName = db.GetFieldValue(t, Run.fileFileName).toString();
    // The first dot counts, not the last: main.test.cpp gives main, and Makefile gives an empty
    // base name.
    const std::size_t dot = file.FileName.find('.');
    file.BaseName = dot == std::string::npos ? std::string() : file.FileName.substr(0, dot);
    file.SystemID = db.GetFieldValue(t, Run.fileSystemID).toInt32();
    file.ComputerID = db.GetFieldValue(t, Run.fileComputerID).toInt32();
    file.ApplicationID = db.GetFieldValue(t, Run.fileApplicationID).toInt32();
    const std::int32_t languageID = db.GetFieldValue(t, Run.fileLanguageID).toInt32();
    if (file.Language == nullptr || languageID != file.FileLanguageID) {
        // Cleared before the lookups, so that an exception in one of them cannot leave the
        // previous language's definition in use. The next call then finds null and looks up again,
        // even for the same language number.
        file.Language = nullptr;
        file.LanguageName = Run.engine.GetLanguageName(languageID);
        if (file.LanguageName.empty())
            throw platform::Exception("The language " + id(languageID) + " of the file " +
                                      file.FileName + " is not in the language list");
        // The cast gives null both when there is no such function and when it is something other
        // than a language definition, so one test covers both.
        file.Language = dynamic_cast<TQZLanguageDefinitionsInterface*>(
            Run.engine.GetFunction("LangDef_" + file.LanguageName, ""));
        if (file.Language == nullptr)
            throw platform::Exception("The language " + file.LanguageName + " of the file " +
                                      file.FileName + " has no definition");
        // Recorded only after the definition has been found, so the number and the pointer belong
        // together.
        file.FileLanguageID = languageID;
    }
    // The flags are copied for each file, also when the definition is kept, so that stages can
    // read them from the context without going to the definition.
    const TQZLanguageDefinitionsInterface& language = *file.Language;
    file.LanguageID = language.LanguageID;
    file.CaseSensitive = language.CaseSensitive;
    file.UnknownIdentifierMark = language.UnknownIdentifierMark;
    file.LoadIncludedFiles = language.LoadIncludedFiles;
    file.QualifiedCalls = language.QualifiedCalls;
    file.ObjectInheritance = language.ObjectInheritance;
    file.PackagePerFile = language.PackagePerFile;
    file.EntryLookupByName = language.EntryLookupByName;
}

// The checker is built for this one call. What outlasts it is in the database and in the run,
// chiefly the list of files to resolve again.
void checkIncomingDependencies(DependencyRun& Run) {
    IncomingCheck(Run).run();
}

} // namespace engine
