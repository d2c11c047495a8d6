/*
 * Builds a tree of text lines that explains when one statement is reached: the conditions above it
 * and the places that call its entry. The constructor resolves the database handles, inserts the
 * statement as a line and calls ShowRules, which puts the governing conditions above it and then
 * calls ShowCallingEntrys. Each caller line gets an empty child, which NodeExpanded later replaces
 * with the calling statement, running the same steps one level further down. New lines become
 * siblings of the node passed in, so that node needs both an item and a parent.
 */
#include "RulesForRowModel.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <algorithm>

namespace workbench {

namespace {

// The word types of conditions that can govern a statement, in the order the
// candidate query names them.
constexpr const char* kConditionSet = "170, 173, 174, 176, 175, 99011, 178";
// Tests the same types that kConditionSet puts into the candidate query; a type added to one must
// be added to the other, or the continuation walk in ShowRules would run past a condition that the
// query finds.
bool inConditionSet(std::int32_t type) {
    switch (type) {
    case 170: case 173: case 174: case 175: case 176: case 178: case 99011:
        return true;
    default:
        return false;
    }
}
constexpr std::int32_t kElse = 174;
constexpr std::int32_t kWhen = 175;
constexpr std::int32_t kCompare = 8;
constexpr std::int32_t kConditionSeparator = 180;
// At one section level, two neighbours of these types count as alternatives rather than nested
// conditions, so ShowRules keeps only the one nearer the statement.
bool siblingRuleA(std::int32_t type) { return type == 170 || type == 176 || type == 99011; }

std::string n(std::int32_t value) { return std::to_string(value); }

std::string keyOf(std::int32_t file, std::int32_t object, std::int32_t entry) {
    return "QZFileID = " + n(file) + " AND QZObjectID = " + n(object) + " AND QZEntryID = " +
           n(entry);
}

struct Candidate {
    TQZItem item;
    std::int32_t level;
    std::int32_t type;
};

std::size_t indexIn(const RulesNode& parent, const RulesNode* child) {
    for (std::size_t i = 0; i < parent.children.size(); ++i)
        if (parent.children[i].get() == child)
            return i;
    return parent.children.size();
}

// The index may be at most children.size(). The returned pointer stays valid through later
// inserts, because the vector moves only the unique_ptr and not the node; ShowRules relies on this
// for current and anchor.
RulesNode* insertAt(RulesNode& parent, std::size_t index, std::string text,
                    std::optional<TQZItem> item = std::nullopt, int picture = -1) {
    auto node = std::make_unique<RulesNode>();
    node->text = std::move(text);
    node->item = item;
    node->picture = picture;
    node->parent = &parent;
    RulesNode* raw = node.get();
    parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(index),
                           std::move(node));
    return raw;
}

} // namespace

RulesForRowModel::RulesForRowModel(const TQZItem& Item, TQZDataAccessInterface& DataAccess)
    : m_db(DataAccess) {
    AssignDBPointers();
    std::optional<std::string> text =
        statementRow(Item.FileID, Item.ObjectID, Item.EntryID, Item.StatementID);
    if (!text)
        return;
    RulesNode* line = insertAt(m_root, 0, *text, Item);
    ShowRules(*line);
    m_selected = line;
}

void RulesForRowModel::AssignDBPointers() {
    tObject = m_db.GetTable("QZOBJECT");
    fObjectName = m_db.GetField(tObject, "QZObjectName");
    tEntry = m_db.GetTable("QZENTRY");
    fEntryName = m_db.GetField(tEntry, "QZEntryName");
    tRow = m_db.GetTable("QZROW");
    fRow = m_db.GetField(tRow, "QZRow");
    tWord = m_db.GetTable("QZWORD");
    fWFileID = m_db.GetField(tWord, "QZFileID");
    fWObjectID = m_db.GetField(tWord, "QZObjectID");
    fWEntryID = m_db.GetField(tWord, "QZEntryID");
    fWStatementID = m_db.GetField(tWord, "QZStatementID");
    fWWordID = m_db.GetField(tWord, "QZWordID");
    fWSectionLevel = m_db.GetField(tWord, "QZSectionLevel");
    fWWord = m_db.GetField(tWord, "QZWord");
    fWWordType = m_db.GetField(tWord, "QZWordType");
    tDependencies = m_db.GetTable("QZDEPENDENCIES");
    fDFromFileID = m_db.GetField(tDependencies, "QZFromFileID");
    fDFromObjectID = m_db.GetField(tDependencies, "QZFromObjectID");
    fDFromEntryID = m_db.GetField(tDependencies, "QZFromEntryID");
    fDFromStatementID = m_db.GetField(tDependencies, "QZFromStatementID");
}

// A row of blanks gives an empty string, which callers can tell from the nullopt of a missing row.
std::optional<std::string> RulesForRowModel::statementRow(std::int32_t File, std::int32_t Object,
                                                          std::int32_t Entry,
                                                          std::int32_t Statement) {
    if (!m_db.SelectBegin(tRow, keyOf(File, Object, Entry) + " AND QZStatementID = " +
                                    n(Statement)))
        return std::nullopt;
    return std::string(platform::trim(m_db.GetFieldValue(tRow, fRow).toString()));
}

std::optional<std::pair<std::string, std::string>>
RulesForRowModel::entryAndObjectName(std::int32_t File, std::int32_t Object,
                                     std::int32_t Entry) {
    if (!m_db.SelectBegin(tObject, "QZFileID = " + n(File) + " AND QZObjectID = " + n(Object)))
        return std::nullopt;
    std::string object = m_db.GetFieldValue(tObject, fObjectName).toString();
    if (!m_db.SelectBegin(tEntry, keyOf(File, Object, Entry)))
        return std::nullopt;
    return std::make_pair(m_db.GetFieldValue(tEntry, fEntryName).toString(), object);
}

// Works from the statement outwards: candidates are taken from the back, nearest first, and each
// accepted condition goes above the lines found so far. This needs the query to deliver them in
// ascending statement order. Say statement 30 has level 2 and the candidates are 10 (level 1, type
// 170), 12 (level 2, type 170) and 20 (level 1, type 174), with no word below level 1. Then 20 is
// accepted, 12 is discarded because 20 follows it at level 1, and 10 is accepted, leaving 10, 20
// and the indented 30.
void RulesForRowModel::ShowRules(RulesNode& Node) {
    const TQZItem& item = *Node.item;
    const std::int32_t F = item.FileID, O = item.ObjectID, E = item.EntryID,
                       S = item.StatementID;
    const std::string entry = keyOf(F, O, E);
    RulesNode& level = *Node.parent;

    // Copied out in full, because the walk below runs new queries on the same word table and would
    // lose its place in the cursor.
    std::vector<Candidate> candidates;
    std::int32_t L = 0;
    // The level of the statement is that of its first word. Without that word no conditions are
    // sought, but the callers are still listed.
    bool found = m_db.SelectBegin(tWord, entry + " AND QZStatementID = " + n(S) +
                                             " AND QZWordID = 1000");
    if (found) {
        L = m_db.GetFieldValue(tWord, fWSectionLevel).toInt32();
        found = m_db.SelectBegin(tWord, entry + " AND QZStatementID < " + n(S) +
                                            " AND QZWordType IN (" + kConditionSet +
                                            ") AND QZSectionLevel <= " + n(L));
        if (found) {
            do {
                candidates.push_back(
                    {TQZItem(m_db.GetFieldValue(tWord, fWFileID).toInt32(), 0, 0, 0, 0,
                             m_db.GetFieldValue(tWord, fWObjectID).toInt32(),
                             m_db.GetFieldValue(tWord, fWEntryID).toInt32(),
                             m_db.GetFieldValue(tWord, fWStatementID).toInt32(),
                             m_db.GetFieldValue(tWord, fWWordID).toInt32()),
                     m_db.GetFieldValue(tWord, fWSectionLevel).toInt32(),
                     m_db.GetFieldValue(tWord, fWWordType).toInt32()});
            } while (m_db.SelectNext(tWord));
        }
    }
    if (found) {
        // The bound is the last condition accepted, at first the statement itself; a discarded
        // candidate leaves bound, previous and L as they were.
        std::int32_t bound = S;
        std::int32_t previous = 0;
        RulesNode* current = &Node;
        bool keepIndent = false;
        while (!candidates.empty()) {
            const Candidate k = candidates.back();
            const std::int32_t SK = k.item.StatementID, WK = k.item.WordID;
            // K's section ended before the bound: a shallower word lies between.
            bool discard = m_db.SelectBegin(
                tWord, entry + " AND QZStatementID <= " + n(bound) + " AND ((QZStatementID = " +
                           n(SK) + " AND QZWordID >= " + n(WK) + ") OR QZStatementID > " +
                           n(SK) + ") AND QZSectionLevel < " + n(k.level));
            // A candidate at the level of the last accepted one may be an earlier alternative of
            // the same choice, such as one WHEN before another; the nearer one already stands for
            // it. As previous is 0 until a candidate is accepted, the first one is not tested.
            if (!discard && previous > 0 && k.level == L)
                discard = (siblingRuleA(previous) && siblingRuleA(k.type)) ||
                          (previous == kWhen && k.type == kWhen);
            if (discard) {
                candidates.pop_back();
                continue;
            }
            L = k.level;
            std::optional<std::string> text = statementRow(F, O, E, SK);
            // Two condition words in one statement would show the same row twice; the second adds
            // no line but still moves bound and previous on.
            if (text && !(current->item && SK == current->item->StatementID)) {
                const std::size_t at = indexIn(level, current);
                RulesNode* condition = insertAt(level, at, *text, k.item);
                // Everything from the old top line down moves four blanks deeper, continuation
                // lines included. After a kElse line the indent is skipped once, so the next
                // condition outwards lines up with the ELSE instead of enclosing it.
                if (!keepIndent)
                    for (std::size_t i = at + 1; i < level.children.size(); ++i)
                        level.children[i]->text = "    " + level.children[i]->text;
                current = condition;
                keepIndent = false;
                if (k.type == kElse) {
                    keepIndent = true;
                } else {
                    // Continuation lines: later statements that go on with the
                    // condition by AND, OR, a comparison or a separator.
                    RulesNode* anchor = condition;
                    std::int32_t lastStatement = SK;
                    bool continues = false;
                    struct Word {
                        std::int32_t statement, wordID, type;
                        std::string text;
                    };
                    std::vector<Word> words;
                    if (m_db.SelectBegin(tWord, entry + " AND (QZStatementID >= " + n(SK) +
                                                    " AND QZStatementID < " + n(S) +
                                                    ") AND QZWordType NOT IN (400,402)")) {
                        do
                            words.push_back({m_db.GetFieldValue(tWord, fWStatementID).toInt32(),
                                             m_db.GetFieldValue(tWord, fWWordID).toInt32(),
                                             m_db.GetFieldValue(tWord, fWWordType).toInt32(),
                                             m_db.GetFieldValue(tWord, fWWord).toString()});
                        while (m_db.SelectNext(tWord));
                    }
                    for (const Word& w : words) {
                        if (w.statement == SK && w.wordID == WK)
                            continue;
                        if (inConditionSet(w.type))
                            break;
                        const std::string upper = platform::upperCase(w.text);
                        if (!continues && upper != "AND" && upper != "OR" && w.type != kCompare &&
                            w.type != kConditionSeparator)
                            continue;
                        // A connecting word makes the word after it count as well, whatever it is,
                        // and that word ends the effect. With AND at the end of statement 120 and
                        // B at the start of 121, AND adds nothing because 120 is already shown,
                        // but B brings in row 121. A separator counts only for its own statement.
                        continues = !continues && w.type != kConditionSeparator;
                        if (w.statement <= lastStatement)
                            continue;
                        if (std::optional<std::string> more = statementRow(F, O, E, w.statement)) {
                            anchor = insertAt(level, indexIn(level, anchor) + 1, *more);
                            lastStatement = w.statement;
                        }
                    }
                }
            }
            bound = SK;
            previous = k.type;
            candidates.pop_back();
        }
        // The header goes in when there were candidates, even if all were discarded, and only
        // after the walk, so that the indenting does not touch it.
        if (std::optional<std::pair<std::string, std::string>> names =
                entryAndObjectName(F, O, E))
            insertAt(level, 0,
                     "*** Rules in Entry " + names->first + " [" + names->second + "] ***",
                     std::nullopt, kHeaderPicture);
    }
    ShowCallingEntrys(Node);
}

// Adds a line for each dependency row that leads here from another entry, so an entry that calls
// twice gets two lines. Each goes in at index 0, above the header, and the last row read ends up
// on top.
void RulesForRowModel::ShowCallingEntrys(RulesNode& Node) {
    const TQZItem& item = *Node.item;
    const std::int32_t F = item.FileID, O = item.ObjectID, E = item.EntryID;
    std::vector<TQZItem> callers;
    if (!m_db.SelectBegin(tDependencies, keyOf(F, O, E)))
        return;
    do {
        const std::int32_t file = m_db.GetFieldValue(tDependencies, fDFromFileID).toInt32();
        const std::int32_t object = m_db.GetFieldValue(tDependencies, fDFromObjectID).toInt32();
        const std::int32_t entry = m_db.GetFieldValue(tDependencies, fDFromEntryID).toInt32();
        if (file == F && object == O && entry == E)
            continue; // a call from inside the entry itself
        callers.emplace_back(file, 0, 0, 0, 0, object, entry,
                             m_db.GetFieldValue(tDependencies, fDFromStatementID).toInt32(), 0);
    } while (m_db.SelectNext(tDependencies));
    // Names are looked up after the walk: the look-ups select other tables only,
    // but a plug-in may share one statement among its cursors.
    for (const TQZItem& caller : callers) {
        std::optional<std::pair<std::string, std::string>> names =
            entryAndObjectName(caller.FileID, caller.ObjectID, caller.EntryID);
        if (!names)
            continue;
        RulesNode* line =
            insertAt(*Node.parent, 0, "Call from " + names->first + " [" + names->second + "]",
                     caller, kCallPicture);
        // This blank child is what isPlaceholder tests for. Reading further callers only when a
        // line is expanded also keeps entries that call each other from recursing without end.
        insertAt(*line, 0, "");
    }
}

bool RulesForRowModel::NodeExpanded(RulesNode& Node) {
    if (Node.children.size() != 1 || !Node.children.front()->isPlaceholder() || !Node.item)
        return false;
    // Once cleared, a second call finds no placeholder and returns false, also when the row is
    // missing and the node stays empty.
    Node.children.clear();
    const TQZItem& item = *Node.item;
    std::optional<std::string> text =
        statementRow(item.FileID, item.ObjectID, item.EntryID, item.StatementID);
    if (text) {
        RulesNode* line = insertAt(Node, 0, *text, item);
        ShowRules(*line);
    }
    return true;
}

} // namespace workbench
