// The loop over a file's reference words, the choice of each word's target and
// the dependency rows it records: identifier uses, table uses, calls, and the
// label and section references of the procedural languages.

#include "ReferenceResolution.h"

#include "ReferenceResolver.h"
#include "TQZBaseFunctions.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace engine {

namespace {

using where::n;
using where::q;

// Written as the dependency type when a call ends at a label or section name. The two constants
// below are word types that the lookups search for.
constexpr std::int32_t kLabelReference = 100020;
constexpr std::int32_t kLabel = 446;
constexpr std::int32_t kSectionName = 431;
constexpr std::int32_t kCommentWord = 402;
constexpr std::int32_t kStringWord = 400;
constexpr std::int32_t kCobol = 20520;
constexpr std::int32_t kJobControl = 20521;
constexpr std::int32_t kLabelLanguage = -55;
// Written over a candidate's FileID instead of erasing the candidate, so the positions in
// m_candidates that match() returns keep their meaning.
constexpr std::int32_t kExcluded = -99;
constexpr std::int32_t kNestedIcon = 50;
constexpr std::int32_t kJava = 30370;
constexpr std::int32_t kNewWord = 250;

// Operation words tie an entry to a table for one kind of data use.
std::int32_t operationWordType(std::int32_t dataWordType) {
    // 0 tells chooseTable that there is no operation word to look for. For example 100007 gives
    // 453, and chooseTable then searches words of type 453 that spell the table's name.
    switch (dataWordType) {
    case 100006:
        return 455;
    case 100007:
        return 453;
    case 100008:
        return 454;
    case 100009:
        return 456;
    case 100010:
        return 216;
    default:
        return 0;
    }
}

} // namespace

// The resolver is a temporary for this one file, so its members start fresh with each call. What
// has to outlast the file must live in Run.
void ResolveFileReferences(DependencyRun& Run, std::int32_t FileID) {
    ReferenceResolver(Run, FileID).resolve();
}

// A "?" stands for a name that could not be resolved, so there is nothing to search for. A
// qualifier that means the calling object itself or its base is searched like no qualifier at all.
void ReferenceResolver::resolveWord() {
    prepareWord();
    if (m_calledName.empty() || m_calledName == "?" || m_qualifier == "?")
        ;
    else if (!m_qualifier.empty() && !isSelf(m_qualifier) && !isInherited(m_qualifier))
        searchQualified();
    else
        searchUnqualified();
    // Runs even when no search was made, because choose() also gives the word its entry in
    // m_pending, on which later words of the statement depend.
    choose();
}

// A Java call that no qualifier and no "new" stands before names no object, so
// that whatever identifier its word holds was written there by an earlier
// resolution of the file: read as a qualifier it would lead a file resolved
// again elsewhere than a first load leads it.
void ReferenceResolver::findUnqualifiedCalls() {
    // Cleared before the language test, so the set is empty for a file that is not Java.
    m_unqualifiedCalls.clear();
    if (m_run.file.LanguageID != kJava)
        return;
    // Only the four columns the walk looks at: a file's words are read whole,
    // and their other columns made most of the time it took.
    platform::StringList sql;
    // The order is essential: afterDot and afterNew describe the word just before, which holds
    // only if the words arrive in the order of the text.
    sql.add("SELECT QZStatementID, QZWordID, QZWord, QZWordType FROM QZWORD WHERE QZFileID = " +
            n(m_file) + " ORDER BY QZFileID, QZStatementID, QZWordID");
    const std::unique_ptr<core::DataSet> words = m_db.GetQuery(&m_run.engine, sql, true);
    // The word before the newest, and the newest call that "new" stood before.
    bool afterDot = false;
    bool afterNew = false;
    // A call after "new" is held back for one word, because only the next word tells whether an
    // object or an array is made.
    std::optional<std::pair<std::int32_t, std::int32_t>> constructed;
    for (; words && !words->eof(); words->next()) {
        const std::int32_t type = words->value(3).toInt32();
        // Skipped before any flag changes, so a comment between "new" or "." and the name does not
        // hide the connection.
        if (type == kCommentWord)
            continue;
        const std::string word = words->value(2).toString();
        // "new X(" constructs X; "new X[" makes an array, which names no object.
        if (constructed && word != "(")
            m_unqualifiedCalls.insert(*constructed);
        constructed.reset();
        const std::pair<std::int32_t, std::int32_t> key{words->value(0).toInt32(),
                                                        words->value(1).toInt32()};
        // afterNew is tested first, so a constructed name is held and not entered at once. A call
        // after a dot matches neither branch and stays out of the set.
        if (type == kCallTarget && afterNew)
            constructed = key;
        else if (type == kCallTarget && !afterDot)
            m_unqualifiedCalls.insert(key);
        afterDot = word == ".";
        afterNew = type == kNewWord;
    }
    // The words can end while a call is still held; no "(" followed it, so it is entered like the
    // array case.
    if (constructed)
        m_unqualifiedCalls.insert(*constructed);
}

// Walks the reference words with one cursor on wordTable. The file's scope is built once before
// the loop, the object's part at each change of calling object, and the pending and resolved names
// are dropped at the borders where they stop being valid.
void ReferenceResolver::resolve() {
    buildFilePart();
    findUnqualifiedCalls();

    const DependencyRun& r = m_run;
    // A variable use that names a statically imported field uses its class.
    std::string imported;
    for (const auto& [name, from] : m_staticNames)
        imported += (imported.empty() ? "" : ",") + q(name);
    // The parentheses around the OR are needed: AND binds tighter, so without them the QZFileID
    // condition would not cover the variable uses. The form without IN is there because standard
    // SQL allows no empty list.
    const std::string references =
        imported.empty() ? std::string(" AND QZWordType > 100000")
                         : " AND (QZWordType > 100000 OR (QZWordType = " + n(wtVariableUse) +
                               " AND QZWord IN (" + imported + ")))";
    // A file without reference words ends here, before the row counter and the schema are touched.
    if (!m_db.SelectBegin(r.wordTable, "QZFileID = " + n(m_file) + references))
        return;
    m_run.rows.resetCount();
    m_run.engine.CurrentSchema.clear();
    // Forces the group branch for the first word, whatever m_statementGroup and m_subStatement
    // hold at that point.
    bool first = true;
    do {
        // The wordTable cursor must still stand on this row when the chosen identifier is written
        // back through SetFieldValue. A scan made while resolving therefore needs another table,
        // as cobolLabelAfterSection does with word2Table.
        m_word = wordRow(r.wordTable);
        // Names resolved in one entry say nothing about the next. The schema is kept here, since
        // it holds for the whole calling object.
        if (m_word.EntryID != m_callingEntry) {
            m_callingEntry = m_word.EntryID;
            m_pending.clear();
            m_resolved.clear();
        }
        // Needs its own clearing: two objects can follow each other with the same EntryID, for
        // example 0, and then the test above does not fire. The schema taken from a table in the
        // former object is dropped too.
        if (m_word.ObjectID != m_callingObject) {
            m_callingObject = m_word.ObjectID;
            m_pending.clear();
            m_resolved.clear();
            m_run.engine.CurrentSchema.clear();
            buildObjectPart();
        }
        // Integer division cuts off the last three digits: StatementID 12345 belongs to group
        // 12000, and WordID 3007 to sub-statement 7. A change of either starts a new expression,
        // so m_pending is emptied while m_resolved lives on.
        const std::int32_t group = m_word.StatementID / 1000 * 1000;
        const std::int32_t sub = m_word.WordID % 1000;
        if (first || group != m_statementGroup || sub != m_subStatement) {
            m_statementGroup = group;
            m_subStatement = sub;
            m_pending.clear();
            // The source row is fetched only for the debug output, which spares a query for each
            // statement group in a normal run.
            if (m_run.engine.LoadDebug) {
                if (m_db.SelectBegin(r.rowTable,
                                     "QZFileID = " + n(m_file) +
                                         " AND QZStatementID = " + n(m_word.StatementID)))
                    debugLine(m_db.GetFieldValue(r.rowTable, m_rowField).toString());
                else
                    debugLine("ROW NOT FOUND!");
            }
        }
        first = false;

        // These words come in through the static import condition of the select. A "continue" in a
        // do-while still evaluates the loop condition, so the cursor moves on to the next word.
        if (m_word.WordType == wtVariableUse) {
            std::string qualifier;
            if (!staticallyImported(m_word.Word, qualifier))
                continue;
            // Changes only the copy in m_word, so choose() treats the word as an identifier and
            // the dependency row gets this type, while the stored word keeps its own.
            m_word.WordType = kQualifiedIdentifier;
        }
        if (m_word.WordType != kCallTarget) {
            resolveWord();
            continue;
        }
        // A call word that fails names itself in the run's failure.
        try {
            resolveWord();
        } catch (const std::exception& e) {
            // The original text is kept at the end of the message, but the original exception type
            // is not. The exception leaves resolve(), so the remaining words of the file are not
            // resolved.
            throw platform::Exception(
                "FileID: " + n(m_word.FileID) + " StatementID: " + n(m_word.StatementID) +
                " Call to: " + m_qualifier + "." + m_calledName + " " + e.what());
        }
    } while (m_db.SelectNext(r.wordTable));
    // The file's rows and the qualifiers written into its words are committed
    // with its 'Y' (see workFile).
    m_run.pump();
}

// ---- Label and section references -----------------------------------------------

void ReferenceResolver::labelCases() {
    // COBOL calls end in new candidates, from which chooseCall later picks. The label language
    // writes its rows directly and adds no candidate.
    const std::int32_t language = m_run.file.LanguageID;
    const std::int32_t type = m_word.WordType;
    const std::string own = "QZFileID = " + n(m_file) + " AND QZObjectID = " + n(m_callingObject);
    // Labels are searched outside the calling entry only.
    const std::string elsewhere = own + " AND QZEntryID <> " + n(m_callingEntry);
    if (type == kCallTarget && language == kCobol) {
        // The order matters: cobolLabelAfterSection returns true once it has added the section as
        // a candidate, and the call is then not read as a variable.
        if (!m_visible && !cobolLabelAfterSection())
            cobolCallThroughVariable();
        return;
    }
    if (language != kLabelLanguage)
        return;
    if (type == kCallTarget) {
        // A label wins over a section of the same name, and only the first hit gets a row.
        for (std::int32_t kind : {kLabel, kSectionName}) {
            const std::vector<WordRow> found = words(elsewhere + " AND QZWordType = " + n(kind) +
                                                     " AND QZWord = " + q(m_calledName));
            if (!found.empty()) {
                writeLabelRow(found.front(), kLabelReference);
                return;
            }
        }
        return;
    }
    if (type != kJumpTarget)
        return;
    // A jump prefers an entry of the same object; a label is looked up only if there is none.
    const std::vector<EntryRow> entry =
        entries(own + " AND UPPER(QZEntryName) = " + q(m_calledName) + marker());
    if (!entry.empty()) {
        // Only the entry is filled in, as the jump leads to the entry and not to one word in it.
        // The row keeps the jump's own word type, where a call to a label gets kLabelReference.
        WordRow target;
        target.EntryID = entry.front().EntryID;
        writeLabelRow(target, m_word.WordType);
        return;
    }
    const std::vector<WordRow> label =
        words(elsewhere + " AND QZWordType = " + n(kLabel) + " AND QZWord = " + q(m_calledName));
    if (!label.empty())
        writeLabelRow(label.front(), m_word.WordType);
}

// A paragraph label that stands directly after a section header means the section.
bool ReferenceResolver::cobolLabelAfterSection() {
    const std::string own = "QZFileID = " + n(m_file) + " AND QZObjectID = " + n(m_callingObject);
    const std::vector<WordRow> labels =
        words(own + " AND QZEntryID <> " + n(m_callingEntry) + " AND QZWordType = " + n(kLabel) +
              " AND QZWord = " + q(m_calledName));
    if (labels.empty())
        return false;
    const WordRow& label = labels.front();
    // Reads backwards from the label, within the label's own entry, so the first word that counts
    // is the nearest one before it.
    if (!m_db.SelectBegin(m_run.word2Table, own + " AND QZEntryID = " + n(label.EntryID) +
                                                " AND QZStatementID < " + n(label.StatementID) +
                                                " ORDER BY QZStatementID DESC, QZWordID DESC"))
        return false;
    do {
        const WordRow w = wordRow(m_run.word2Table);
        // For "MAIN SECTION. P1." the walk from P1 passes "." and "SECTION" and reaches MAIN, a
        // section name, so a call to P1 becomes a call to MAIN. Any other word in between means
        // that P1 is an ordinary label.
        if (w.WordType == kCommentWord || platform::upperCase(w.Word) == "SECTION" || w.Word == ".")
            continue;
        if (w.WordType != kSectionName)
            return false;
        // From here on the call is treated as one to the section: the name is replaced for the
        // later steps, and the candidate below lets chooseCall find it.
        m_visible = true;
        m_calledName = w.Word;
        debugTimed("20520 COBOL Call to Label directly after Entry:\t" + m_qualifier + "." +
                   m_calledName);
        TPossibleTargets c;
        c.FileID = m_file;
        c.ObjectID = m_callingObject;
        c.EntryID = w.EntryID;
        c.EntryName = m_calledName;
        c.ObjectIdentifier = m_calledName;
        c.LanguageID = m_run.file.LanguageID;
        m_candidates.push_back(std::move(c));
        return true;
    } while (m_db.SelectNext(m_run.word2Table));
    return false;
}

// A call through a variable calls the program whose name its declaration holds.
void ReferenceResolver::cobolCallThroughVariable() {
    // Declarations are read from all files, as the variable may be declared outside the calling
    // file; the first one in a file of the scope is taken.
    const std::vector<WordRow> declarations =
        words("QZWordType = 437 AND QZWord = " + q(m_calledName));
    auto d = std::find_if(declarations.begin(), declarations.end(),
                          [&](const WordRow& w) { return inAnyScopeFile(w.FileID); });
    if (d == declarations.end())
        return;
    // A declaration at statement 12003 gives block 12000, and its literal is searched in
    // statements 12000 to 12499.
    const std::int32_t block = d->StatementID / 1000 * 1000;
    std::string program;
    for (const WordRow& w : words("QZFileID = " + n(d->FileID) + " AND QZStatementID >= " +
                                  n(block) + " AND QZStatementID <= " + n(block + 499)))
        if (w.WordType == kStringWord && w.Word != "'" && w.Word != "\"") {
            program = w.Word;
            break;
        }
    // Without a literal the call keeps the variable's name and gains no candidate.
    if (program.empty())
        return;
    // Replaced before the entry lookup, so the lookup by name at the end of chooseCall also uses
    // the program and not the variable.
    m_calledName = program;
    debugTimed("20520 COBOL Call to Variable is\t" + m_qualifier + "." + m_calledName);
    for (const EntryRow& e : entries("UPPER(QZEntryName) = " + q(m_calledName) + marker())) {
        m_visible = visibleEntryE2(e);
        if (m_visible)
            addEntry(e);
    }
}

void ReferenceResolver::writeLabelRow(const WordRow& target, std::int32_t type) {
    const FileContext& f = m_run.file;
    // The target lies in the calling file, so its system, computer and application are the file's
    // own. writeRow reads just these three fields of the object.
    ObjectRow own;
    own.SystemID = f.SystemID;
    own.ComputerID = f.ComputerID;
    own.ApplicationID = f.ApplicationID;
    writeRow(m_file, m_callingObject, target.EntryID, target.StatementID, target.WordID, 0, 0, own,
             type);
}

// ---- Choice and rows ----------------------------------------------------------------

bool ReferenceResolver::writeRow(std::int32_t file, std::int32_t object, std::int32_t entry,
                                 std::int32_t statement, std::int32_t word,
                                 std::int32_t inheritsFile, std::int32_t inheritsObject,
                                 const ObjectRow& target, std::int32_t type) {
    // The "From" side is taken from m_word, so this must be called while m_word is still the
    // referring word.
    DependencyRow row;
    row.FileID = file;
    row.ObjectID = object;
    row.EntryID = entry;
    row.StatementID = statement;
    row.WordID = word;
    // chooseCall passes -1 in both fields for rows found by entry name alone; the other callers
    // here pass 0.
    row.InheritsFileID = inheritsFile;
    row.InheritsObjectID = inheritsObject;
    row.SystemID = target.SystemID;
    row.ComputerID = target.ComputerID;
    row.ApplicationID = target.ApplicationID;
    row.FromFileID = m_word.FileID;
    row.FromObjectID = m_word.ObjectID;
    row.FromEntryID = m_word.EntryID;
    row.FromStatementID = m_word.StatementID;
    row.FromWordID = m_word.WordID;
    row.FromSystemID = m_run.file.SystemID;
    row.FromComputerID = m_run.file.ComputerID;
    row.FromApplicationID = m_run.file.ApplicationID;
    row.DependencyType = type;
    // chooseCall uses this result to decide whether a lookup by name is still needed.
    return m_run.rows.append(row);
}

// Returns a position in m_candidates, or a negative number when nothing fits. Callers go from
// narrow to wide, with -1 for a file or object they do not restrict, so the list must not be
// reordered between this call and the use of its result.
std::int32_t ReferenceResolver::match(std::int32_t file, std::int32_t object, std::int32_t& count) {
    const DependencyRun& r = m_run;
    return m_run.engine.MatchPossibleTargets(
        file, object, m_candidates, m_pending, m_scope, &m_db, r.objectTable, r.objectFileID,
        r.objectObjectID, r.objectIcon, r.wordTable, r.word2Table, r.wordFileID, r.wordStatementID,
        r.wordSectionLevel, r.wordWordID, r.wordWord, r.file.LanguageID, count);
}

// Keeps one record per file and object: two calls into the same class leave one. Only the
// identifier and the two IDs are carried over, so the record stands for the object and not for the
// called entry.
void ReferenceResolver::remember(const TPossibleTargets& chosen) {
    const bool known =
        std::any_of(m_resolved.begin(), m_resolved.end(), [&](const TPossibleTargets& o) {
            return o.FileID == chosen.FileID && o.ObjectID == chosen.ObjectID;
        });
    if (known)
        return;
    TPossibleTargets o;
    o.ObjectIdentifier = chosen.ObjectIdentifier;
    o.FileID = chosen.FileID;
    o.ObjectID = chosen.ObjectID;
    m_resolved.push_back(std::move(o));
}

void ReferenceResolver::choose() {
    for (const TPossibleTargets& c : m_candidates)
        debugLine(": " + c.ObjectIdentifier + "." + c.EntryName + " " + n(c.FileID) + ";" +
                  n(c.ObjectID) + ";" + n(c.EntryID) + ";" + n(c.WordID));
    // A deeper section level opens a new entry, and a word on the same level takes over the last
    // one: levels 1, 2, 2 leave two entries. It is blanked before the choice, so nothing of the
    // previous word is carried on, and chooseIdentifier can rely on back() existing.
    if (m_pending.empty() || m_pending.back().SectionLevel < m_word.SectionLevel)
        m_pending.emplace_back();
    m_pending.back() = {m_word.SectionLevel, "", 0, 0};

    const std::int32_t type = m_word.WordType;
    // Words of any other type get their pending entry and no dependency row from here.
    if (isIdentifierWord(type))
        chooseIdentifier();
    else if (isDataWord(type))
        chooseTable();
    else if (type == kCallTarget)
        chooseCall();
}

void ReferenceResolver::chooseIdentifier() {
    std::int32_t count = 0;
    // The search widens step by step: the target file or else the calling file, the scope in its
    // order, the caller's package, then everywhere. The first hit ends it, so changing the order
    // changes which of several namesakes is taken.
    std::int32_t chosen = match(m_targetFile > 0 ? m_targetFile : m_file, -1, count);
    for (std::size_t i = 0; chosen < 0 && i < m_scope.size(); ++i)
        chosen = match(m_scope[i].FileID, m_scope[i].ObjectID, count);
    if (chosen < 0)
        chosen = matchOwnPackage(count);
    if (chosen < 0)
        chosen = match(-1, -1, count);

    if (chosen >= 0) {
        const TPossibleTargets c = m_candidates[static_cast<std::size_t>(chosen)];
        // If the object's row cannot be found, no dependency is written, but the qualifier is
        // still stored and the choice remembered.
        if (const ObjectRow* target = targetObject(c.FileID, c.ObjectID)) {
            writeRow(c.FileID, c.ObjectID, 0, 0, 0, 0, 0, *target, m_word.WordType);
            debugTimed("Identifier is\t" + c.ObjectIdentifier + " " + n(c.FileID) + ";" +
                       n(c.ObjectID) + ";" + n(c.EntryID));
        }
        if (!m_qualifier.empty()) {
            // With name prefix "a.b" and qualifier "C" this gives "a.b.C". The qualifier prefix
            // counts only when there is no name prefix.
            std::string written = m_qualifier;
            if (!m_namePrefix.empty())
                written = m_namePrefix + "." + m_qualifier;
            else if (!m_qualifierPrefix.empty())
                written = m_qualifierPrefix + "." + m_qualifier;
            // Written only on a difference, which saves an update for a word that already holds
            // the value. The row and m_word are changed together so that they agree.
            if (m_word.ObjectIdentifier != written) {
                m_db.SetFieldValue(m_run.wordTable, m_run.wordObjectIdentifier, written);
                m_word.ObjectIdentifier = written;
            }
        }
        remember(c);
    } else {
        debugTimed("Identifier for \t" + m_calledName + " NOT FOUND");
        // The marker tells the next part of the name what stands before it. Self and inherited
        // words are legitimate without a target of their own; "?" is the value with which
        // resolveWord makes no search.
        m_pending.back().Identifier = isInherited(m_calledName) ? std::string("inherited")
                                      : isSelf(m_calledName)    ? std::string("self")
                                                                : std::string("?");
    }
    m_run.resetDebugClock();
}

void ReferenceResolver::chooseTable() {
    std::int32_t count = 0;
    // Tables are matched without regard to file or scope, unlike identifiers and calls.
    const std::int32_t chosen = match(-1, -1, count);
    const ObjectRow* table = nullptr;
    if (chosen >= 0) {
        const TPossibleTargets& c = m_candidates[static_cast<std::size_t>(chosen)];
        table = targetObject(c.FileID, c.ObjectID);
    }
    if (table) {
        // Copies, so that the values hold through the lookups and writes below and do not depend
        // on the storage behind the pointer.
        const TPossibleTargets c = m_candidates[static_cast<std::size_t>(chosen)];
        const ObjectRow target = *table;
        try {
            writeRow(c.FileID, c.ObjectID, 0, 0, 0, 0, 0, target, m_word.WordType);
            // A result of 0 skips the loop. Otherwise each operation word that spells the table's
            // name gives one more row, which points to that word's entry and is recorded as a call
            // although the word is a data word.
            if (const std::int32_t operation = operationWordType(m_word.WordType))
                for (const WordRow& w : words("QZWordType = " + n(operation) +
                                              " AND QZWord = " + q(target.ObjectName)))
                    writeRow(w.FileID, w.ObjectID, w.EntryID, 0, 0, 0, 0, target, kCallTarget);
            // Stands after the writes, so a failure leaves the former schema in force. A schema
            // taken here serves later words until another table replaces it or the calling object
            // changes.
            if (c.LanguageID >= 10001 && c.LanguageID <= 19999)
                m_run.engine.CurrentSchema = c.ScopeOrNameSpace;
        } catch (const std::exception& e) {
            // What was written stays and the schema is not taken, unless the
            // database itself is gone.
            if (isFatalDatabaseFailure(e.what()))
                throw;
        }
    }
    debugTimed("FileDepCheckedFROM_TableIdentifier\t" + n(m_file) + "\t" + m_calledName);
    m_run.resetDebugClock();
}

// A class nested in a base class of the calling object is one of its members:
// the class constructed by its name alone is that one, not a namesake nested
// in a class the caller does not inherit from.
std::int32_t ReferenceResolver::matchInheritedNestedClass(std::int32_t& count) {
    for (const TReference& r : m_scope) {
        const ObjectRow* base = r.Inherited ? targetObject(r.FileID, r.ObjectID) : nullptr;
        if (!base)
            continue;
        // Several candidates can belong to one object, for example one per constructor, so each
        // object is tested once per base class.
        std::set<std::pair<std::int32_t, std::int32_t>> tried;
        for (std::size_t i = 0; i < m_candidates.size(); ++i) {
            const TPossibleTargets c = m_candidates[i];
            // The nested class must lie in the same file as its base class, which rules out
            // equally named parents in other files.
            if (c.FileID != r.FileID || !tried.insert({c.FileID, c.ObjectID}).second)
                continue;
            const ObjectRow* o = targetObject(c.FileID, c.ObjectID);
            // If Base and Other both nest an Item and the caller inherits from Base, only the Item
            // whose parent name is Base gets past this test.
            if (!o || o->Icon != kNestedIcon || o->SubObjectParentName != base->ObjectIdentifier)
                continue;
            const std::int32_t chosen = match(c.FileID, c.ObjectID, count);
            if (chosen >= 0)
                return chosen;
        }
    }
    return -1;
}

// Java needs no import for a class of the caller's own package: where the
// candidates lie in several folders, those of the caller's folder come first.
std::int32_t ReferenceResolver::matchOwnPackage(std::int32_t& count) {
    if (m_run.file.LanguageID != kJava)
        return -1;
    std::set<std::int32_t> files;
    std::set<std::string> folders;
    // Excluded candidates have a negative FileID and are left out, so they cannot add a folder.
    for (const TPossibleTargets& c : m_candidates)
        if (c.FileID > 0 && files.insert(c.FileID).second)
            folders.insert(directory(c.FileID));
    const std::string& own = directory(m_file);
    // With one folder there is nothing to prefer, and without a candidate in the caller's folder
    // there is nothing to find; the caller's wider search then decides.
    if (folders.size() < 2 || folders.count(own) == 0)
        return -1;
    // The set is sorted, so the file with the lowest ID wins when several in the folder fit.
    for (std::int32_t file : files)
        if (file != m_file && directory(file) == own) {
            const std::int32_t chosen = match(file, -1, count);
            if (chosen >= 0)
                return chosen;
        }
    return -1;
}

void ReferenceResolver::chooseCall() {
    const FileContext& f = m_run.file;
    if (f.LanguageID == kJobControl) {
        if (m_callingObjectType == "JCL_JOB") {
            // Other languages are excluded only if a job control candidate competes with them. A
            // single candidate stays, whatever its language.
            const bool jcl = std::any_of(m_candidates.begin(), m_candidates.end(),
                                         [](auto& c) { return c.LanguageID == kJobControl; });
            if (m_candidates.size() >= 2 && jcl)
                for (TPossibleTargets& c : m_candidates)
                    if (c.LanguageID != kJobControl)
                        c.FileID = kExcluded;
        } else {
            // Outside a job object, a target in the calling file itself does not count.
            for (TPossibleTargets& c : m_candidates)
                if (c.FileID == m_file)
                    c.FileID = kExcluded;
        }
    }

    std::int32_t count = 0;
    const bool target = m_targetFile > 0;
    const std::int32_t file = target ? m_targetFile : m_file;
    // Starts with the exact object, then any object of that file, then the scope in its order. The
    // steps after that run only while nothing has been found.
    std::int32_t chosen = match(file, target ? m_targetObject : m_callingObject, count);
    if (chosen < 0)
        chosen = match(file, -1, count);
    for (std::size_t i = 0; chosen < 0 && i < m_scope.size(); ++i)
        chosen = match(m_scope[i].FileID, m_scope[i].ObjectID, count);
    // Qualifier and name are equal when a class is constructed by its name alone. This must come
    // before the package and the open search, which could pick a namesake.
    if (chosen < 0 && m_qualifier == m_calledName)
        chosen = matchInheritedNestedClass(count);
    if (chosen < 0)
        chosen = matchOwnPackage(count);
    if (chosen < 0)
        chosen = match(-1, -1, count);

    bool written = false;
    if (chosen >= 0) {
        // A reference, not a copy: the prefix put before ObjectIdentifier below must also reach
        // remember().
        TPossibleTargets& c = m_candidates[static_cast<std::size_t>(chosen)];
        // Without an entry only the object is known. That row leaves "written" false, so the
        // lookup by name at the end can still add entries.
        if (c.EntryID > 0) {
            if (const ObjectRow* o = targetObject(c.FileID, c.ObjectID))
                written =
                    writeRow(c.FileID, c.ObjectID, c.EntryID, 0, 0, 0, 0, *o, m_word.WordType);
            // A word that stands for the base class keeps its identifier and is not overwritten
            // with the class found.
            if (!isInherited(m_word.ObjectIdentifier)) {
                if (!m_namePrefix.empty())
                    c.ObjectIdentifier = m_namePrefix + "." + c.ObjectIdentifier;
                else if (!m_qualifierPrefix.empty())
                    c.ObjectIdentifier = m_qualifierPrefix + "." + c.ObjectIdentifier;
                if (c.ObjectIdentifier != m_word.ObjectIdentifier) {
                    m_db.SetFieldValue(m_run.wordTable, m_run.wordObjectIdentifier,
                                       c.ObjectIdentifier);
                    m_word.ObjectIdentifier = c.ObjectIdentifier;
                }
            }
            debugTimed("Added CALL\t" + n(m_file) + "\t" + c.ObjectIdentifier + "." + c.EntryName +
                       " " + n(c.FileID) + ";" + n(c.ObjectID) + ";" + n(c.EntryID));
            // More than one match means that the overload could not be decided. If entry 10 was
            // chosen and 11 of the same object also matched, 11 gets a row too; matches in other
            // objects do not.
            if (count > 1) {
                for (const TPossibleTargets& d : m_candidates) {
                    if (&d == &c || !d.Matched || d.FileID != c.FileID ||
                        d.ObjectID != c.ObjectID || d.EntryID <= 0 || d.EntryID == c.EntryID)
                        continue;
                    if (const ObjectRow* o = targetObject(d.FileID, d.ObjectID))
                        writeRow(d.FileID, d.ObjectID, d.EntryID, 0, 0, 0, 0, *o, m_word.WordType);
                    debugTimed("Added Duplicate CALL\t" + n(m_file) + "\t" + d.ObjectIdentifier +
                               "." + d.EntryName + " " + n(d.FileID) + ";" + n(d.ObjectID) + ";" +
                               n(d.EntryID));
                }
            }
        } else {
            if (const ObjectRow* o = targetObject(c.FileID, c.ObjectID))
                writeRow(c.FileID, c.ObjectID, 0, 0, 0, 0, 0, *o, m_word.WordType);
            debugTimed("CALL NOT FOUND, but Target Added\t" + n(m_file) + "\t" +
                       c.ObjectIdentifier + "." + c.EntryName);
        }
        remember(c);
    } else {
        debugTimed("CALL NOT FOUND\t" + n(m_file) + "\t" + m_qualifier + "." + m_calledName);
    }
    m_run.resetDebugClock();

    // The last resort links the call to every entry of that name whose object is found, so one
    // call can give several rows.
    if (f.EntryLookupByName && !written) {
        for (const EntryRow& e : entries("UPPER(QZEntryName) = " + q(m_calledName) + marker()))
            if (const ObjectRow* o = targetObject(e.FileID, e.ObjectID))
                written =
                    writeRow(e.FileID, e.ObjectID, e.EntryID, 0, 0, -1, -1, *o, m_word.WordType) ||
                    written;
        debugTimed("FileDepCheckedFROM_SetDepToAllEntrys\t" + n(m_file) + "\t" + m_calledName);
        m_run.resetDebugClock();
    }
    // Reached with true only if a row with an entry was added; a row for the object alone does not
    // trigger the commit check.
    if (written) {
        m_run.rows.commitWhenAbove50();
        debugTimed("FileDepCheckedFROM_AddDepToDB\t" + n(m_file));
        m_run.resetDebugClock();
    }
}

} // namespace engine
