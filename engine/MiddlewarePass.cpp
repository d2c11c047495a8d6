// The middleware rules pass: the first stage of the first dependency run. For
// every rule of CDS_MIDDLEWARE in scope it finds the trigger words ("hits") in
// QZWORD and re-types the words near each hit that name the real target, so
// that the later stages resolve them as calls, object references or data use.

#include "DependencyRun.h"
#include "DependencyStages.h"
#include "MiddlewareRulesFile.h"
#include "TQZBaseFunctions.h"
#include "TQZLoadProgress.h"

#include <core/DataSet.h>
#include <core/Globals.h>
#include <core/TQZDataAccessInterface.h>
#include <platform/Exception.h>
#include <platform/Text.h>
#include <platform/Variant.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

using platform::Variant;

// Offset 0 means that a rule has no such target, so the hit word itself needs a code of its own.
// The object and entry offsets know this code; in a table offset 99 is a plain count of words.
constexpr std::int32_t kTheHit = 99;
// A table offset of this value takes the name from the object that contains the hit, not from a
// word, and the hit is then the word that is re-typed.
constexpr std::int32_t kContainingObject = 99999;
// Table offsets above this value count on from it and open the window beyond the statement: 100003
// is the third word after the hit, even when that word lies in a later statement.
constexpr std::int32_t kPastTheStatement = 100000;
// Keeps an added word apart from the word it is attached to: an entry added at word 7 gets the
// word ID 100007.
constexpr std::int32_t kHardEntryWordOffset = 100000;

std::string id(std::int64_t value) {
    return std::to_string(value);
}

// Characters, not bytes: a word of one accented letter is still one character.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. An "é" is the bytes
        // C3 A9; C3 counts and A9 does not, so the result is 1.
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

using Rule = MiddlewareRule;

// Copies the whole store before any rule is worked. m_rule points into the returned vector, so
// run() must keep that vector unchanged until its loop has ended.
std::vector<Rule> readRules(TQZBaseFunctions& engine) {
    std::vector<Rule> rules;
    engine.CDS_MIDDLEWARE.forEachRow([&](const platform::MemoryTable::RowView& row) {
        rules.push_back(middlewareRule([&](const char* field) { return row.value(field); }));
        return true;
    });
    return rules;
}

// The key of a trigger word, held by value so that it outlives the cursor that found it. The entry
// ID is not part of it; hardEntryName takes that from the window row.
struct Hit {
    std::int32_t fileID = 0;
    std::int32_t objectID = 0;
    std::int32_t statementID = 0;
    std::int32_t wordID = 0;
};

// Holds the state of one pass at two levels: the rule members are set anew by workRule, the hit
// members by workHit and openWindow. The small steps hand results on through m_identifier and
// m_skip, so their order matters.
class MiddlewarePass : RunStage {
public:
    explicit MiddlewarePass(DependencyRun& run) : RunStage(run) {}

    void run();

private:
    // Ends the pass by exception. It is called before the first rule and after the commit of each
    // rule, so a stop does not cut off a rule halfway through a hit.
    void checkStop() {
        if (m_run.stopRequested())
            throw RunStopped{};
    }

    // Whether the rule is worked; fills m_scopeCondition. Throws for a scope
    // value that cannot form a condition.
    bool inScope(const Rule& rule);
    void workRule(const Rule& rule);
    void searchHits();
    void workHit(const Hit& hit);

    // The window of the hit on QZWORD2, with the cursor on the hit.
    bool openWindow(const Hit& hit);
    // Moves the cursor to the word Steps away from the hit; false (and no move)
    // when that runs off the window.
    bool moveFromHit(std::int32_t steps);
    void returnToHit() { moveTo(m_hitIndex); }
    void moveTo(std::size_t index);
    // The copy in memory of the row that the QZWORD2 cursor stands on. It is right as long as
    // moveTo is what moves that cursor after openWindow.
    WordRow& current() { return m_window[m_position]; }
    void retype(std::int32_t wordType, const std::string& identifier);
    void addFile() { m_run.addMiddlewareFile(m_hit.fileID); }

    // The identifier rules on a target word's text; allowPlus lets a "+" suffix
    // append. False sets the skip flag.
    bool identifierFromWord(const WordRow& target, const std::string& text, bool allowPlus);
    // Sets m_identifier from the text, while applySuffix changes what it finds there. The prefix
    // step must therefore come first.
    bool applyPrefix(const std::string& text);
    bool applySuffix(bool allowPlus);
    void hardEntryName(const std::string& entryName);

    std::size_t m_ruleCount = 0;
    // Points into the local vector of run(), and is valid while its loop runs.
    const Rule* m_rule = nullptr;
    // Starts empty or as a language condition ending in " AND "; workRule then appends the word
    // class, which completes it.
    std::string m_scopeCondition;
    // The complete condition for the next searchHits. A rule with a statement of its own sets it
    // once for each value the statement returns.
    std::string m_wordCondition;
    // Set when the rule's statement selects QZObjectIdentifier. Hits are then matched on that
    // column, and the target's identifier can take the place of its word as the source of the
    // name.
    bool m_selectObjectIdentifierRule = false;

    Hit m_hit;
    // The rows of the window in cursor order. An index here is also the number of steps from the
    // cursor's first row, which is what lets moveTo find its way.
    std::vector<WordRow> m_window;
    std::size_t m_hitIndex = 0;
    std::size_t m_position = 0; // the row QZWORD2 stands on
    // Set when the object or table step gets no usable name. It holds back the table re-typing and
    // the fixed entry at the end of workHit.
    bool m_skip = false;
    std::string m_identifier;
};

void MiddlewarePass::run() {
    const std::vector<Rule> rules = readRules(m_run.engine);
    m_ruleCount = rules.size();
    m_run.RulesDone = 0;
    const auto count = static_cast<std::int32_t>(m_ruleCount);
    m_run.progress.MiddleWareChecked(0, count);
    m_run.pump();
    checkStop();
    for (const Rule& rule : rules) {
        m_rule = &rule;
        try {
            workRule(rule);
        } catch (const RunStopped&) {
            throw;
        } catch (...) {
            // One broken rule must not fail every load: it is skipped and logged,
            // unless the database itself is gone.
            const std::string failure = platform::currentExceptionText();
            if (isFatalDatabaseFailure(failure))
                throw;
            const std::string line = "Middleware rule " + rule.name + " skipped: " + failure;
            m_run.debugLine(line);
            m_run.progress.WriteError(line);
        }
        // Reached for skipped rules as well, so the commit, the count and the progress display
        // stay in step with the rule list.
        m_db.Commit(true, false);
        ++m_run.RulesDone;
        m_run.progress.MiddleWareChecked(m_run.RulesDone, count);
        checkStop();
    }
}

// Most branches merely ask whether a file with the wanted attribute exists, and so decide whether
// the rule runs at all. The language branch alone also narrows the word search, through
// m_scopeCondition. A successful check leaves the file cursor on the file it found.
bool MiddlewarePass::inScope(const Rule& rule) {
    const std::string& kind = rule.scopeKind;
    const std::string& value = rule.scopeValue;
    const std::string notFailed = " AND QZDependencyChecked <> 'E'";
    auto fileWith = [&](const std::string& condition) {
        return m_db.SelectBegin(m_run.fileTable, condition);
    };
    // Goes from name to file in two lookups: the attribute of this type and name gives an ID, and
    // some file must carry that ID in the given column. An unknown name puts the rule out of scope
    // without an error.
    auto attribute = [&](int type, const char* column) {
        if (!m_db.SelectBegin(m_run.attributeTable,
                              "QZAttributeType = " + id(type) +
                                  " AND QZAttributeName = " + DependencyRun::quoted(value)))
            return false;
        const std::int32_t attributeID = intOf(m_run.attributeTable, m_run.attributeID);
        return fileWith(std::string(column) + " = " + id(attributeID) + notFailed);
    };
    // The name must equal the current source database exactly, letter case included.
    if (kind.starts_with("SourceDB"))
        return value == m_run.DBName && fileWith("QZDependencyChecked <> 'E'");
    if (kind.starts_with("System"))
        return attribute(1, "QZSystemID");
    if (kind.starts_with("Computer"))
        return attribute(2, "QZComputerID");
    if (kind.starts_with("Application")) {
        std::string names;
        // A star at either end becomes a LIKE wildcard: "Pay*" gives 'Pay%' and "*Pay*" gives
        // '%Pay%'. The text between is escaped, so a % in the name stays a plain character.
        if (value.starts_with("*") || value.ends_with("*")) {
            std::string_view middle(value);
            const bool leading = middle.starts_with("*");
            if (leading)
                middle.remove_prefix(1);
            // For a lone "*" nothing is left once the leading star is removed. The pattern is then
            // a single '%', which matches every name.
            const bool trailing = !middle.empty() && middle.ends_with("*");
            if (trailing)
                middle.remove_suffix(1);
            names = " AND QZAttributeName like '" + std::string(leading ? "%" : "") +
                    DependencyRun::likeText(middle) + (trailing ? "%" : "") + "'" +
                    DependencyRun::likeEscape();
        } else {
            names = " AND QZAttributeName = " + DependencyRun::quoted(value);
        }
        std::string ids;
        if (m_db.SelectBegin(m_run.attributeTable, "QZAttributeType = 3" + names)) {
            do
                ids += id(intOf(m_run.attributeTable, m_run.attributeID)) + " ,";
            while (m_db.SelectNext(m_run.attributeTable));
        }
        // A name or pattern may match several applications, so their IDs form a list. Without a
        // match it would read "in ( )", which is not valid SQL, so the rule is out of scope
        // instead.
        if (ids.empty())
            return false;
        // Drops the comma after the last ID: "4 ,7 ," becomes "4 ,7 ".
        ids.pop_back();
        return fileWith("QZApplicationID in ( " + ids + ")");
    }
    if (kind.starts_with("LanguageID")) {
        // The character check narrows what counts as a number to digits and minus signs, so 1.5 or
        // 1E3 is refused. The parsed number, not the text of the rule, goes into the condition.
        const std::string_view number = platform::trim(value);
        if (number.empty() || !platform::isNumeric(number) ||
            number.find_first_not_of("-0123456789") != std::string_view::npos)
            throw platform::Exception("The language ID \"" + value + "\" is not an integer");
        const std::string languageID = id(Variant(std::string(number)).toInt64());
        if (!fileWith("QZLanguageID = " + languageID + notFailed))
            return false;
        m_scopeCondition = "QZLanguageID = " + languageID + " AND ";
        return true;
    }
    // A rule with an unknown scope kind is passed over silently, whereas an unknown word class in
    // workRule throws and is logged.
    return false;
}

// Builds the search condition from scope, word class and trigger, then has searchHits work it. The
// trigger is a plain word, a word with " *" for a prefix, or a WHERE or SELECT text whose result
// supplies the words.
void MiddlewarePass::workRule(const Rule& rule) {
    m_selectObjectIdentifierRule = false;
    m_scopeCondition.clear();
    m_wordCondition.clear();
    if (!inScope(rule))
        return;
    const std::string& type = rule.wordType;
    // "Any" leaves out exactly the word types that "Word in Comment" looks for, so a rule reaches
    // comments when it asks for them by name.
    if (type.starts_with("Any"))
        m_scopeCondition += "QZWordType NOT IN (13,14,15,402)";
    else if (type.starts_with("Word in String"))
        m_scopeCondition += "QZWordType IN (400,401)";
    else if (type.starts_with("Word in Comment"))
        m_scopeCondition += "QZWordType IN (13,14,15,402)";
    else if (type.starts_with("Call"))
        m_scopeCondition += "QZWordType IN (100002)";
    else
        throw platform::Exception("The word class \"" + type + "\" is not known");

    const std::string& w = rule.word;
    const std::string upper = platform::upperCase(w);
    const std::size_t star = w.find(" *");
    std::string ruleQuery;
    // The text before " *" becomes the prefix: for "call *" the star is found at position 4, which
    // gives LIKE 'CALL%'. Text after the star is ignored.
    if (star != std::string::npos && star >= 1) {
        m_wordCondition = "UPPER(QZWord) LIKE '" +
                          DependencyRun::likeText(platform::upperCase(w.substr(0, star))) + "%'" +
                          DependencyRun::likeEscape() + " AND " + m_scopeCondition;
    } else if (upper.starts_with("WHERE ")) {
        // The whole statement is upper-cased, literals included, so a literal in the rule has to
        // be compared with upper-case data. The SELECT form below keeps its letter case.
        ruleQuery = platform::upperCase("SELECT UPPER(QZWORD) FROM QZWORD " + w);
    } else if (upper.starts_with("SELECT ")) {
        ruleQuery = w;
        // The blank after the column name is part of the test, so a statement with a comma
        // directly behind it is treated as one that returns words.
        m_selectObjectIdentifierRule = upper.starts_with("SELECT QZOBJECTIDENTIFIER ");
    } else {
        m_wordCondition =
            "UPPER(QZWord) = " + DependencyRun::quoted(upper) + " AND " + m_scopeCondition;
    }

    // A plain or prefix trigger needs no statement of its own: it is searched
    // once, whatever the QZLOAD table holds.
    if (ruleQuery.empty()) {
        searchHits();
        m_run.pump();
        return;
    }
    m_run.SQL.clear();
    m_run.SQL.add(ruleQuery);
    std::unique_ptr<core::DataSet> query = m_db.GetQuery(&m_run.engine, m_run.SQL, true);
    if (!query)
        return;
    // The statement's values are read first: the hits work on the same database.
    std::vector<std::string> values;
    // The first column alone supplies trigger values. A value that comes twice is searched twice;
    // the second time, words that already have the right type and identifier are left alone.
    for (; !query->eof(); query->next())
        values.push_back(query->value(0).toString());
    query.reset();
    for (const std::string& value : values) {
        // Values go in as the statement returned them. The word column is upper-cased in the
        // comparison, so a SELECT rule must deliver its words in upper case to match; identifiers
        // are compared as stored.
        m_wordCondition = std::string(m_selectObjectIdentifierRule ? "QZObjectIdentifier = "
                                                                   : "UPPER(QZWord) = ") +
                          DependencyRun::quoted(value) + " AND " + m_scopeCondition;
        searchHits();
        m_run.pump();
        // Leaves the loop without throwing, so run() still commits this rule before its own check
        // ends the pass.
        if (m_run.stopRequested())
            break;
    }
}

void MiddlewarePass::searchHits() {
    m_run.debugTimed("BeforeCheckMiddleWare " + id(m_run.RulesDone) + " of " + id(m_ruleCount) +
                     " " + m_wordCondition);
    // The hits are taken as a snapshot of keys: the words that working them
    // changes or adds can neither be met again nor make the search endless.
    std::vector<Hit> hits;
    const std::int32_t t = m_run.wordTable;
    if (m_db.SelectBegin(t, m_wordCondition)) {
        do
            hits.push_back({intOf(t, m_run.wordFileID), intOf(t, m_run.wordObjectID),
                            intOf(t, m_run.wordStatementID), intOf(t, m_run.wordWordID)});
        while (m_db.SelectNext(t));
    }
    for (const Hit& hit : hits) {
        workHit(hit);
        m_run.pump();
    }
}

// Loads the words around the hit and leaves cursor and m_position on it. A hit is recognised by
// its statement and word ID within the file. False means that the hit cannot be worked.
bool MiddlewarePass::openWindow(const Hit& hit) {
    const std::int32_t t = m_run.word2Table;
    // Statement IDs are taken in blocks of 1000, and the window is the lower half of the hit's
    // block: a hit in statement 12345 gets 12000 to 12499. With a table offset past the statement
    // it runs from 12000 to 9999999.
    const std::int32_t from = hit.statementID / 1000 * 1000;
    const std::int32_t to = m_rule->tableOffset > kPastTheStatement ? 9999999 : from + 499;
    m_window.clear();
    if (!m_db.SelectBegin(t, "QZFileID = " + id(hit.fileID) + " AND QZStatementID >= " + id(from) +
                                 " AND QZStatementID <= " + id(to)))
        return false;
    bool found = false;
    do {
        WordRow w = wordRow(t);
        if (!found && w.StatementID == hit.statementID && w.WordID == hit.wordID) {
            found = true;
            m_hitIndex = m_window.size();
        }
        m_window.push_back(std::move(w));
    } while (m_db.SelectNext(t));
    // Reached when the hit's row is not among those read, for example a hit in statement 12700
    // with a window that ends at 12499.
    if (!found)
        return false;
    // The cursor ran off the end while reading; it starts again at the first row.
    m_db.SelectBegin(t, "QZFileID = " + id(hit.fileID) + " AND QZStatementID >= " + id(from) +
                            " AND QZStatementID <= " + id(to));
    m_position = 0;
    // Walks the reopened cursor forward to the hit. The condition must be the same as in the first
    // read, since positions in m_window are used to count the steps.
    moveTo(m_hitIndex);
    return true;
}

// Steps the cursor row by row and keeps m_position equal to its place. It checks no bounds: the
// index must lie inside m_window, as moveFromHit and openWindow ensure.
void MiddlewarePass::moveTo(std::size_t index) {
    const std::int32_t t = m_run.word2Table;
    while (m_position < index) {
        m_db.SelectNext(t);
        ++m_position;
    }
    while (m_position > index) {
        m_db.SelectPrevious(t);
        --m_position;
    }
}

bool MiddlewarePass::moveFromHit(std::int32_t steps) {
    // Calculated signed and in 64 bits, so a step before the first row shows as a negative number:
    // from index 2, -3 gives -1 and is refused. An unsigned sum would wrap to a huge value.
    const auto target = static_cast<std::int64_t>(m_hitIndex) + steps;
    if (target < 0 || target >= static_cast<std::int64_t>(m_window.size()))
        return false;
    moveTo(static_cast<std::size_t>(target));
    return true;
}

// Writes to the row under the cursor and repeats the change in m_window. Later steps for the same
// hit compare against that copy to decide whether a word still needs a change.
void MiddlewarePass::retype(std::int32_t wordType, const std::string& identifier) {
    const std::int32_t t = m_run.word2Table;
    m_db.SetFieldValue(t, m_run.wordWordType, Variant(wordType));
    m_db.SetFieldValue(t, m_run.wordObjectIdentifier, Variant(identifier));
    current().WordType = wordType;
    current().ObjectIdentifier = identifier;
    addFile();
}

bool MiddlewarePass::applyPrefix(const std::string& text) {
    const std::string& skip = m_rule->skipPrefix;
    if (skip.empty()) {
        m_identifier = m_rule->addPrefix + text;
        return true;
    }
    // The prefix to skip must be present, in the same letter case, or the rule does not apply.
    // With skip "db." and add "X", the text "db.cust" becomes "Xcust". On failure m_identifier
    // keeps its earlier value.
    if (!text.starts_with(skip))
        return false;
    m_identifier = m_rule->addPrefix + text.substr(skip.size());
    return true;
}

bool MiddlewarePass::applySuffix(bool allowPlus) {
    const std::string& suffix = m_rule->skipSuffix;
    if (suffix.empty())
        return true;
    // With allowPlus a suffix of "+_T" appends "_T". Without it the plus has no special meaning,
    // and the name would have to end in "+_T", which is then cut off.
    if (allowPlus && suffix.starts_with("+")) {
        m_identifier += suffix.substr(1);
        return true;
    }
    if (!m_identifier.ends_with(suffix))
        return false;
    m_identifier.resize(m_identifier.size() - suffix.size());
    return true;
}

bool MiddlewarePass::identifierFromWord(const WordRow& target, const std::string& text,
                                        bool allowPlus) {
    // One-character words, such as a bracket or a comma, cannot name a target. The length of the
    // word decides even when the text used is the word's identifier.
    if (characters(target.Word) < 2)
        return false;
    return applyPrefix(text) && applySuffix(allowPlus);
}

// Works one hit in a fixed order: object name, entry word, table word, fixed entry. The name from
// the first step is what the entry step writes; the table step derives a name of its own and
// replaces it, so the last step sees whichever came last.
void MiddlewarePass::workHit(const Hit& hit) {
    const Rule& rule = *m_rule;
    m_hit = hit;
    if (!m_db.SelectBegin(m_run.fileTable, "QZFileID = " + id(hit.fileID)))
        return;
    if (!openWindow(hit))
        return;
    m_skip = false;
    m_identifier.clear();

    const std::int32_t o = rule.objectOffset;
    if (o != 0) {
        // Code 99 needs no move, since openWindow has left the cursor on the hit. Negative offsets
        // count words before it.
        const bool found = o > 0 ? (o == kTheHit || moveFromHit(o)) : moveFromHit(o);
        if (!found) {
            m_skip = true;
        } else {
            const WordRow& target = current();
            // For rules that select object identifiers, the identifier stored with the target is
            // the better-resolved name. It is used for the hit and words after it, and when no
            // prefix has to be skipped.
            const bool byIdentifier =
                o > 0 && m_selectObjectIdentifierRule && rule.skipPrefix.empty();
            m_skip = !identifierFromWord(
                target, byIdentifier ? target.ObjectIdentifier : target.Word, o > 0);
        }
        if (!m_skip) {
            const WordRow& target = current();
            // A word that already carries the name in one of these types stays as it is. That
            // keeps a call target from being turned back into a plain reference, and keeps its
            // file from being reported as changed.
            const bool alreadyTyped =
                target.ObjectIdentifier == m_identifier &&
                (target.WordType == kQualifiedIdentifier ||
                 target.WordType == wtVariableIdentifier || target.WordType == kCallTarget);
            if (!alreadyTyped)
                retype(kQualifiedIdentifier, m_identifier);
        }
        // The steps that follow may work on the current word without moving first, so the cursor
        // has to be back on the hit.
        returnToHit();
    } else if (!platform::trim(rule.hardIdentifier).empty()) {
        std::string h(platform::trim(rule.hardIdentifier));
        const std::int32_t objects = m_run.objectTable;
        // Must be tested before "Self", which is the beginning of this word too. "SelfTopParent+"
        // has 14 characters, so "SelfTopParent+_X" gives the found object's identifier followed by
        // "_X".
        if (h.starts_with("SelfTopParent")) {
            if (m_db.SelectBegin(objects, "QZFileID = " + id(hit.fileID) + " AND QZIcon <> 50"))
                h = textOf(objects, m_run.objectObjectIdentifier) +
                    (h.starts_with("SelfTopParent+") ? h.substr(14) : std::string());
        } else if (h.starts_with("Self")) {
            if (m_db.SelectBegin(objects, "QZFileID = " + id(hit.fileID) +
                                              " AND QZObjectID = " + id(hit.objectID)))
                h = textOf(objects, m_run.objectObjectIdentifier) +
                    (h.starts_with("Self+") ? h.substr(5) : std::string());
        }
        m_skip = !(applyPrefix(h) && applySuffix(false));
    }

    const std::int32_t e = rule.entryOffset;
    if (e != 0) {
        // A missing or one-character entry word is passed over without setting m_skip, so the
        // table step and the fixed entry can still go ahead.
        const bool found = e == kTheHit || moveFromHit(e);
        if (found && characters(current().Word) >= 2) {
            const WordRow& target = current();
            if (!(target.WordType == kCallTarget && target.ObjectIdentifier == m_identifier))
                retype(kCallTarget, m_identifier);
        }
        returnToHit();
    }

    const std::int32_t t = rule.tableOffset;
    if (t != 0) {
        if (t == kContainingObject) {
            const std::int32_t objects = m_run.objectTable;
            if (m_db.SelectBegin(objects, "QZFileID = " + id(hit.fileID) +
                                              " AND QZObjectID = " + id(hit.objectID))) {
                const std::string objectIdentifier = textOf(objects, m_run.objectObjectIdentifier);
                if (!(applyPrefix(objectIdentifier) && applySuffix(false)))
                    m_skip = true;
            }
        } else {
            // An offset of 100003 becomes 3 here. openWindow has already widened the window for
            // it, by the same comparison.
            const std::int32_t steps = t > kPastTheStatement ? t - kPastTheStatement : t;
            if (!moveFromHit(steps))
                m_skip = true;
            else if (!identifierFromWord(current(), current().Word, false))
                m_skip = true;
        }
        if (!m_skip) {
            // Stands when the rule names no data operation, or one that is not in the list below.
            // The names are compared with their exact letter case.
            std::int32_t code = wtTableIdentifier;
            if (rule.crud == "Insert")
                code = wtCrudInsert;
            else if (rule.crud == "Select")
                code = wtCrudSelect;
            else if (rule.crud == "Update")
                code = wtCrudUpdate;
            else if (rule.crud == "Delete")
                code = wtCrudDelete;
            else if (rule.crud == "Store")
                code = wtCrudStore;
            if (!(current().WordType == code && current().ObjectIdentifier == m_identifier))
                retype(code, m_identifier);
        }
    }
    if (m_skip)
        return;

    // After a table step the cursor is still on the table word, so the fixed entry is attached
    // there; otherwise it is attached to the hit.
    const std::string entryName(platform::trim(rule.hardEntryName));
    if (!entryName.empty()) {
        hardEntryName(entryName);
    } else if (!platform::trim(rule.hardIdentifier).empty() && e == 0) {
        if (!(current().WordType == kQualifiedIdentifier &&
              current().ObjectIdentifier == m_identifier))
            retype(kQualifiedIdentifier, m_identifier);
    }
}

// The call of a fixed entry that the rule adds at every hit, as a word 100000
// above the word it stands on. It is added once: a later pass over the same
// words finds it and leaves it (and its file's state) alone.
void MiddlewarePass::hardEntryName(const std::string& entryName) {
    const WordRow at = current();
    std::string name = entryName;
    std::int32_t statement = at.StatementID;
    try {
        if (name.starts_with("Self+") &&
            m_db.SelectBegin(m_run.objectTable, "QZFileID = " + id(m_hit.fileID) +
                                                    " AND QZObjectID = " + id(at.ObjectID))) {
            name = textOf(m_run.objectTable, m_run.objectObjectIdentifier) + name.substr(5);
            // A "Self+" entry belongs to the object as a whole, so it is placed at the object's
            // last statement: descending order makes that the first row. If the object has no
            // rows, the statement of the word is kept.
            if (m_db.SelectBegin(m_run.rowTable, "QZFileID = " + id(m_hit.fileID) +
                                                     " AND QZObjectID = " + id(at.ObjectID) +
                                                     " ORDER BY QZStatementID DESC"))
                statement = intOf(m_run.rowTable, m_run.rowStatementID);
        }
        const std::int32_t wordID = at.WordID + kHardEntryWordOffset;
        const std::int32_t words = m_run.wordTable;
        if (m_db.SelectBegin(words, "QZFileID = " + id(m_hit.fileID) + " AND QZObjectID = " +
                                        id(at.ObjectID) + " AND QZEntryID = " + id(at.EntryID) +
                                        " AND QZStatementID = " + id(statement) +
                                        " AND QZWordID = " + id(wordID))) {
            // A row with this key may come from an earlier pass. It is rewritten when name, type
            // or identifier differ, for example after the rule was edited, and the file is
            // reported in that case alone.
            const bool same = textOf(words, m_run.wordWord) == name &&
                              intOf(words, m_run.wordWordType) == kCallTarget &&
                              textOf(words, m_run.wordObjectIdentifier) == m_identifier;
            if (!same) {
                m_db.SetFieldValue(words, m_run.wordWord, Variant(name));
                m_db.SetFieldValue(words, m_run.wordWordType, Variant(kCallTarget));
                m_db.SetFieldValue(words, m_run.wordObjectIdentifier, Variant(m_identifier));
                addFile();
            }
            return;
        }
        m_db.QZWORD_Append(m_hit.fileID, at.ObjectID, at.EntryID, statement, wordID, at.LanguageID,
                           at.SectionType, at.SectionLevel, name, kCallTarget, m_identifier, 0, 0);
        addFile();
        m_db.Commit(false, true);
    } catch (...) {
        // Caught here rather than in run(), where one entry that cannot be added would end the
        // rule and leave its remaining hits unworked.
        const std::string failure = platform::currentExceptionText();
        if (isFatalDatabaseFailure(failure))
            throw;
        m_run.debugLine("Middleware rule " + m_rule->name + ": entry " + name +
                        " not added: " + failure);
    }
}

} // namespace

void runMiddlewarePass(DependencyRun& Run) {
    MiddlewarePass(Run).run();
}

} // namespace engine
