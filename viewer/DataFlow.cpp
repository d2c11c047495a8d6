/*
 * Follows a variable through the program one data flow at a time and turns the result into tree
 * nodes. GetDataFlow collects the uses of the variable in its scope, moves them along a flow with
 * step, records the statement reached as a row and lets declare find the variable that goes on
 * from there. Rows and variables share DataFlowItems and are tied together by Group, which
 * deeperLevel reads to list rows after their variable. A language definition has to be loaded
 * first, because its scope rule decides how wide the searches are. In the tree, expand handles the
 * root apart from deeper nodes, and keepChild decides which children stay and which can be opened.
 */
#include "DataFlow.h"

#include "TrackRules.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/DialogService.h>
#include <platform/Text.h>

#include <algorithm>

namespace viewer {

namespace {

// Values of scopeRule: variables are looked up per object or per file. GetDataFlow refuses other
// values unless the item lies in an entry.
constexpr std::int32_t kScopeObject = 2;
constexpr std::int32_t kScopeFile = 5;
// Word type of the token that makes the word before it a qualifier, see walkStatement.
constexpr std::int32_t kQualifier = 10;
constexpr std::int32_t kVariableDeclaration = 437;
constexpr std::int32_t kVariableUse = 438;
// Compared with QZSectionType, unlike the word types above.
constexpr std::int32_t kSectionCall = 24;

std::string n(std::int32_t value) {
    return std::to_string(value);
}

std::string trimmed(const std::string& text) {
    return std::string(platform::trim(text));
}

// Icons of declaring objects whose variables get pictures 46 and 47 in the tree instead of 35 and
// 37.
bool persistent(std::int32_t icon) {
    return icon == 20 || icon == 43;
}

} // namespace

// One use of the variable on its way through GetDataFlow. It starts at the use found in the scope;
// step then replaces file, statement and word with the other end of the flow. The Scope fields say
// where the variable reached is to be looked up, which can differ from where the word stands.
struct DataFlowReading::Occurrence {
    std::string Word, QualifierWord;
    std::int32_t ScopeFileID = 0, ScopeObjectID = 0, ScopeEntryID = 0;
    std::int32_t FileID = 0, ObjectID = 0, EntryID = 0, StatementID = 0, WordID = 0;
    std::int32_t SectionType = 0;
};

// Loads the definition for a language and keeps it until another language is asked for, so
// repeated calls cost no lookup. An exception from the engine and a function of another type both
// count as not found. On failure a message is shown and the definition held before stays in place.
bool DataFlowReading::languageDefinition(std::int32_t languageID) {
    if (LanguageDefinition != nullptr && LanguageDefinition->LanguageID == languageID)
        return true;
    TQZLanguageDefinitionsInterface* found = nullptr;
    try {
        found = dynamic_cast<TQZLanguageDefinitionsInterface*>(
            m_engine.GetFunction("LangDef_" + m_engine.GetLanguageName(languageID), ""));
    } catch (const std::exception&) {
        found = nullptr;
    }
    if (found == nullptr) {
        platform::dialogs().showMessage("Error: LanguageDefinition not found");
        return false;
    }
    LanguageDefinition = found;
    return true;
}

// Gives 0 without a definition, which matches neither scope constant.
std::int32_t DataFlowReading::scopeRule() const {
    return LanguageDefinition == nullptr ? 0 : LanguageDefinition->ReservedByte;
}

// Reads the words of a statement up to wordID and reports the qualifier in force there. In REC .
// FIELD, with the dot as qualifier token, the dot sets qualifier to REC, and the walk then stops
// at FIELD. False means that no words were selected. If wordID is not among them the result is
// still true, but word keeps the value the caller gave it.
bool DataFlowReading::walkStatement(const std::string& where, std::int32_t wordID,
                                    std::string& qualifier, std::string* word) const {
    const auto& w = r.h.QZWORD;
    if (!r.select(w.Table, where))
        return false;
    std::string previous;
    qualifier.clear();
    do {
        const std::string text = r.text(w.Table, w.QZWord);
        if (r.number(w.Table, w.QZWordType) == kQualifier)
            qualifier = previous;
        // Has to come after the qualifier test, which needs the word before the token and not the
        // token itself.
        previous = text;
        if (r.number(w.Table, w.QZWordID) == wordID) {
            if (word != nullptr)
                *word = text;
            break;
        }
    } while (r.next(w.Table));
    return true;
}

// Moves an occurrence to the next place of the variable. For a word in a call section the location
// stays and only the scope changes, to the object called; otherwise the location moves along a
// stored flow and the scope is that of the item. False means that no flow leaves the word in this
// direction.
bool DataFlowReading::step(Occurrence& o, const TQZDataItem& di, std::int32_t direction) const {
    if (o.SectionType == kSectionCall) {
        // The object the statement uses before the word: the last such use.
        const auto& d = r.h.QZDEPENDENCIES;
        // Cleared first, so a statement without an earlier use ends with scope 0 and not with a
        // stale one.
        o.ScopeFileID = o.ScopeObjectID = o.ScopeEntryID = 0;
        for (bool more = r.select(d.Table, "QZFromFileID = " + n(o.FileID) +
                                               " AND QZFromObjectID = " + n(o.ObjectID) +
                                               " AND QZFromEntryID = " + n(o.EntryID) +
                                               " AND QZFromStatementID = " + n(o.StatementID) +
                                               " AND QZFromWordID < " + n(o.WordID) +
                                               " ORDER BY QZFromWordID, QZFileID, QZObjectID, "
                                               "QZEntryID");
             more; more = r.next(d.Table)) {
            // Overwritten on each pass; as the rows come in word order, the use nearest before the
            // word remains.
            o.ScopeFileID = r.number(d.Table, d.QZFileID);
            o.ScopeObjectID = r.number(d.Table, d.QZObjectID);
            o.ScopeEntryID = r.number(d.Table, d.QZEntryID);
        }
        return true;
    }
    // A word with several flows follows the first in word order, on every database.
    const auto& f = r.h.QZDATAFLOW;
    // Direction 0 matches the word as source and goes on at the target; other values do the
    // reverse. With a flow from word 3000 to word 5000, direction 0 takes 3000 to 5000, and
    // direction 1 takes 5000 to 3000.
    const bool topDown = direction == 0;
    const std::string where =
        topDown ? "QZFromFileID = " + n(o.FileID) + " AND QZFromStatementID = " +
                      n(o.StatementID) + " AND QZFromWordID = " + n(o.WordID) +
                      " ORDER BY QZFileID, QZStatementID, QZWordID"
                : "QZFileID = " + n(o.FileID) + " AND QZStatementID = " + n(o.StatementID) +
                      " AND QZWordID = " + n(o.WordID) +
                      " ORDER BY QZFromFileID, QZFromStatementID, QZFromWordID";
    if (!r.select(f.Table, where))
        return false;
    o.ScopeFileID = di.ScopeFileID;
    o.ScopeObjectID = di.ScopeObjectID;
    o.ScopeEntryID = di.ScopeEntryID;
    o.FileID = r.number(f.Table, topDown ? f.QZFileID : f.QZFromFileID);
    o.StatementID = r.number(f.Table, topDown ? f.QZStatementID : f.QZFromStatementID);
    o.WordID = r.number(f.Table, topDown ? f.QZWordID : f.QZFromWordID);
    return true;
}

// Fills DataFlowItems with the places one flow away from the item and answers whether there is at
// least one. With TestOnly it returns at the first hit and adds nothing, but the earlier list is
// cleared all the same, so callers that still need it must hold a copy.
bool DataFlowReading::GetDataFlow(const TQZDataItem& DataItem, std::int32_t Direction,
                                  bool TestOnly) {
    DataFlowItems.clear();
    const TQZDataItem& di = DataItem;
    if (!languageDefinition(di.LanguageID))
        return false;
    const std::int32_t rule = scopeRule();
    std::string sw;
    // An item inside an entry is searched in that entry alone, whatever the scope rule says. The
    // rule counts only for EntryID 0.
    if (di.EntryID > 0)
        sw = objectWhere(di.ScopeFileID, di.ScopeObjectID) + " AND QZEntryID = " + n(di.EntryID);
    else if (rule == kScopeObject)
        sw = objectWhere(di.ScopeFileID, di.ScopeObjectID);
    else if (rule == kScopeFile)
        sw = "QZFileID = " + n(di.ScopeFileID);
    else {
        platform::dialogs().showMessage("Error: Scope in LanguageDefinition not supported");
        return false;
    }
    const auto& w = r.h.QZWORD;
    // Gathered in full before any is followed, because walkStatement and declare select on the
    // same word table and would disturb this loop.
    std::vector<Occurrence> occurrences;
    // The qualifier is searched for too, since a statement that uses the whole record also uses
    // its member.
    for (bool more = r.select(w.Table, sw + " AND QZWordType = " + n(kVariableUse) +
                                           " AND (QZWord = " + platform::quoteSql(di.Word) +
                                           " OR QZWord = " + platform::quoteSql(di.QualifierWord) +
                                           ")");
         more; more = r.next(w.Table)) {
        Occurrence o;
        o.Word = r.text(w.Table, w.QZWord);
        o.FileID = r.number(w.Table, w.QZFileID);
        o.ObjectID = r.number(w.Table, w.QZObjectID);
        o.EntryID = r.number(w.Table, w.QZEntryID);
        o.StatementID = r.number(w.Table, w.QZStatementID);
        o.WordID = r.number(w.Table, w.QZWordID);
        o.SectionType = r.number(w.Table, w.QZSectionType);
        occurrences.push_back(std::move(o));
    }
    bool found = false;
    std::string declarationScope = sw;
    for (Occurrence& o : occurrences) {
        std::string qualifier;
        walkStatement(sw + " AND QZStatementID = " + n(o.StatementID) + " AND QZWordID > 0",
                      o.WordID, qualifier, nullptr);
        // A use written with another record's qualifier is another variable.
        if (!qualifier.empty() && qualifier != di.QualifierWord)
            continue;
        // A use without a flow in this direction is left out and does not count as found.
        if (!step(o, di, Direction))
            continue;
        found = true;
        if (TestOnly)
            return true;
        TDataFlow row;
        row.IsRow = true;
        const auto& q = r.h.QZROW;
        if (!r.select(q.Table, objectWhere(o.FileID, o.ObjectID) + " AND QZEntryID = " +
                                   n(o.EntryID) + " AND QZStatementID = " + n(o.StatementID))) {
            // This row gets no Word and no Group, so it is not tied to a variable.
            row.Text = "Source missing for called object";
            DataFlowItems.push_back(row);
            continue;
        }
        row.FileID = r.number(q.Table, q.QZFileID);
        row.ObjectID = r.number(q.Table, q.QZObjectID);
        row.EntryID = r.number(q.Table, q.QZEntryID);
        row.StatementID = r.number(q.Table, q.QZStatementID);
        row.Text = trimmed(r.text(q.Table, q.QZRow));
        const auto& ob = r.h.QZOBJECT;
        if (r.select(ob.Table, objectWhere(o.FileID, o.ObjectID)))
            row.Text += " [" + r.text(ob.Table, ob.QZObjectName) + "]";
        DataFlowItems.push_back(row);
        // An index is kept instead of a reference, because declare appends to the vector and may
        // move its elements.
        const std::size_t rowIndex = DataFlowItems.size() - 1;
        std::string word = o.Word;
        // Reads the statement again at the place reached, where the variable can have another name
        // and qualifier than at the start.
        if (!walkStatement(objectWhere(o.FileID, o.ObjectID) + " AND QZEntryID = " +
                               n(o.EntryID) + " AND QZStatementID = " + n(o.StatementID) +
                               " AND QZWordID > 0",
                           o.WordID, o.QualifierWord, &word))
            continue;
        o.Word = word;
        // The whole qualifying record moved: the member goes on under the receiving record.
        if (o.QualifierWord.empty() && o.Word == di.QualifierWord) {
            o.QualifierWord = o.Word;
            o.Word = di.Word;
        }
        bool listed = false;
        // A row that leads to a variable already found joins its group instead of declaring it
        // twice. If row 0 brought in the variable at index 1, both have Group 0; a row at index 2
        // for the same word and qualifier also takes Group 0, and the tree shows one variable with
        // two rows.
        for (const TDataFlow& earlier : std::vector<TDataFlow>(DataFlowItems)) {
            if (!earlier.IsRow || earlier.Word != o.Word || earlier.QualifierWord != o.QualifierWord)
                continue;
            TDataFlow& mine = DataFlowItems[rowIndex];
            mine.Word = earlier.Word;
            mine.QualifierWord = earlier.QualifierWord;
            mine.Group = earlier.Group;
            listed = true;
        }
        if (listed)
            continue;
        declare(o, di, declarationScope, rowIndex);
    }
    return found;
}

// Finds the declaration of the word reached and appends it as a variable tied to the row. The
// search begins in the object named by the qualifier or, without one, in the scope of the
// occurrence, and then widens to the objects that scope uses. If nothing is found the row stays
// without a group.
void DataFlowReading::declare(Occurrence& o, const TQZDataItem& di, std::string& declarationScope,
                              std::size_t rowIndex) {
    const auto& w = r.h.QZWORD;
    const auto& ob = r.h.QZOBJECT;
    const std::int32_t rule = scopeRule();
    if (!o.QualifierWord.empty()) {
        // When no object has this identifier, the scope passed in stays as it was.
        if (r.select(ob.Table, "QZObjectIdentifier = " + platform::quoteSql(o.QualifierWord)))
            declarationScope =
                objectWhere(r.number(ob.Table, ob.QZFileID), r.number(ob.Table, ob.QZObjectID));
    } else if (rule == kScopeObject) {
        declarationScope = objectWhere(o.ScopeFileID, o.ScopeObjectID);
    } else if (rule == kScopeFile) {
        declarationScope = "QZFileID = " + n(o.ScopeFileID);
    }
    const std::string declared = " AND QZWordType = " + n(kVariableDeclaration) + " AND QZWord = ";
    bool found = r.select(w.Table, declarationScope + declared + platform::quoteSql(o.Word));
    if (!found) {
        // The objects the scope uses as a whole.
        const auto& d = r.h.QZDEPENDENCIES;
        std::vector<std::pair<std::int32_t, std::int32_t>> objects;
        std::string where = "QZFromFileID = " + n(o.ScopeFileID);
        if (rule == kScopeObject)
            where += " AND QZFromObjectID = " + n(o.ScopeObjectID);
        where += " AND QZFromEntryID = 0 AND QZEntryID = 0";
        for (bool more = r.select(d.Table, where); more; more = r.next(d.Table))
            objects.emplace_back(r.number(d.Table, d.QZFileID), r.number(d.Table, d.QZObjectID));
        // The first object that fits ends the search, and leaves the word table on the
        // declarations that the loop further down reads.
        for (const auto& [file, object] : objects) {
            // Here the word reached is the name of the used object itself, so the member to find
            // inside it is the word of the original item.
            if (r.select(ob.Table, objectWhere(file, object) + " AND QZObjectIdentifier = " +
                                       platform::quoteSql(o.Word)) &&
                r.select(w.Table,
                         objectWhere(r.number(ob.Table, ob.QZFileID),
                                     r.number(ob.Table, ob.QZObjectID)) +
                             declared + platform::quoteSql(di.Word))) {
                found = true;
                break;
            }
            if (r.select(w.Table, objectWhere(file, object) + declared + platform::quoteSql(o.Word))) {
                found = true;
                break;
            }
        }
    }
    if (!found)
        return;
    TDataFlow variable;
    bool filled = false;
    // Later declarations overwrite earlier ones, so the last one with a known object wins unless
    // one inside an entry ends the loop.
    do {
        // In a do loop, continue goes to the condition, so a word without an object is passed over
        // and the next one is read.
        if (!r.select(ob.Table, objectWhere(r.number(w.Table, w.QZFileID),
                                            r.number(w.Table, w.QZObjectID))))
            continue;
        variable.Word = r.text(w.Table, w.QZWord);
        variable.QualifierWord = r.text(ob.Table, ob.QZObjectIdentifier);
        variable.Icon = r.icon(ob.Table, ob.QZIcon);
        // The scope is where the next expansion searches for uses; the fields from FileID on say
        // where the variable is declared.
        variable.ScopeFileID = o.ScopeFileID;
        variable.ScopeObjectID = o.ScopeObjectID;
        variable.ScopeEntryID = o.ScopeEntryID;
        variable.FileID = r.number(w.Table, w.QZFileID);
        variable.ObjectID = r.number(w.Table, w.QZObjectID);
        variable.EntryID = r.number(w.Table, w.QZEntryID);
        variable.StatementID = r.number(w.Table, w.QZStatementID);
        variable.WordID = r.number(w.Table, w.QZWordID);
        variable.LanguageID = r.number(w.Table, w.QZLanguageID);
        variable.Text = r.text(w.Table, w.QZObjectIdentifier);
        filled = true;
        // A declaration inside an entry is the nearest one.
        if (variable.EntryID > 0)
            break;
    } while (r.next(w.Table));
    // Without any declaring object the line stays among the other rows of interest.
    if (!filled)
        return;
    // This reference must not be used after the push_back below, which may move the elements.
    TDataFlow& row = DataFlowItems[rowIndex];
    row.Word = o.Word;
    row.QualifierWord = o.QualifierWord;
    // The index of the row serves as group number: it is unique in the list and cannot be -1, the
    // mark of rows without a variable.
    row.Group = static_cast<std::int32_t>(rowIndex);
    variable.Group = row.Group;
    DataFlowItems.push_back(variable);
}

void DataFlowExpansion::expand(ViewNode& node, std::int32_t direction) {
    const TQZDataItem* item = node.dataItem();
    if (item == nullptr)
        return;
    // The node's item is copied: the children made below may move the tree's storage.
    const TQZDataItem own = *item;
    if (node.Parent == nullptr)
        rootLevel(node, own, direction);
    else
        deeperLevel(node, own, direction);
}

// Offers the scopes in which the variable can be followed: a child for each other object or file
// that uses the declaring object, and in front of them the declaration scope itself.
void DataFlowExpansion::rootLevel(ViewNode& node, const TQZDataItem& item,
                                  std::int32_t direction) {
    if (!m_reading.languageDefinition(item.LanguageID))
        return;
    m_usersOf(TQZItem(item.FileID, 0, 0, 0, 0, item.ObjectID, 0, 0, 0), node.Icon);
    const std::int32_t rule = m_reading.scopeRule();
    const auto& ob = r.h.QZOBJECT;
    for (const TDependencyRecord& record : std::vector<TDependencyRecord>(m_dependencies)) {
        // Drops what the declaration scope already covers. For an item in file 1, object 2, a user
        // in file 1, object 3 is kept under the object rule but dropped under the file rule. Any
        // other rule keeps none.
        const bool kept = rule == kScopeObject
                              ? record.FileID != item.FileID || record.ObjectID != item.ObjectID
                          : rule == kScopeFile ? record.FileID != item.FileID
                                               : false;
        if (!kept)
            continue;
        // Several records can name the same user; it gets one child.
        const bool shown = std::any_of(node.Children.begin(), node.Children.end(), [&](const auto& c) {
            const TQZDataItem* other = c->dataItem();
            return other != nullptr && other->ScopeFileID == record.FileID &&
                   other->ScopeObjectID == record.ObjectID;
        });
        if (shown || !r.select(ob.Table, objectWhere(record.FileID, record.ObjectID)))
            continue;
        // The child searches for uses in the whole using object, hence scope entry 0, but keeps
        // the declaration of the variable it came from.
        ViewTree::addChild(node, "As used in " + r.text(ob.Table, ob.QZObjectName),
                           TQZDataItem(item.Word, item.QualifierWord, record.FileID,
                                       record.ObjectID, 0, item.FileID, item.ObjectID,
                                       item.EntryID, item.StatementID, item.WordID,
                                       item.LanguageID),
                           node.Icon);
    }
    // Sorting comes before the declaration scope is inserted, so that child stays first whatever
    // its caption.
    ViewTree::sortChildren(node);
    if (!m_reading.GetDataFlow(item, direction, true))
        return;
    // Its own copy of the variable, so the node and its parent are released apart.
    auto scope = std::make_unique<ViewNode>();
    scope->Caption = "As used in Declaration Scope";
    scope->Data = item;
    scope->Icon = direction == 0 ? 35 : 36;
    scope->Parent = &node;
    node.Children.insert(node.Children.begin(), std::move(scope));
}

// Adds the variables one flow away, followed by the rows that lead to them. Rows become siblings
// after their variable, not its children, so opening the variable shows only its own next step.
void DataFlowExpansion::deeperLevel(ViewNode& node, const TQZDataItem& item,
                                    std::int32_t direction) {
    m_reading.GetDataFlow(item, direction, false);
    // A copy, since a later GetDataFlow call clears the list in m_reading.
    const std::vector<TDataFlow> items = m_reading.items();
    const auto line = [&](const TDataFlow& row) {
        ViewTree::addChild(node, row.Text,
                           TQZItem(row.FileID, 0, 0, 0, 0, row.ObjectID, row.EntryID,
                                   row.StatementID, 0),
                           0);
    };
    // Decided from the picture before the first child: a second variable child
    // keeps the persistent storage of the first.
    const std::int32_t receiving = node.Icon == 45 || node.Icon == 48 ? 48 : 38;
    for (const TDataFlow& variable : items) {
        if (variable.IsRow)
            continue;
        if (variable.FileID <= 0) {
            ViewTree::addChild(node, " [called source not loaded]");
            continue;
        }
        ViewTree::addChild(
            node, " " + variable.Word + " as " + variable.Text + " [" + variable.QualifierWord + "]",
            TQZDataItem(variable.Word, variable.QualifierWord, variable.ScopeFileID,
                        variable.ScopeObjectID, variable.ScopeEntryID, variable.FileID,
                        variable.ObjectID, variable.EntryID, variable.StatementID,
                        variable.WordID, variable.LanguageID),
            direction == 0 ? (persistent(variable.Icon) ? 47 : 37)
                           : (persistent(variable.Icon) ? 46 : 35));
        // Going backwards, a node with a variable child changes its own picture as the receiver;
        // direction 0 leaves it alone.
        if (direction != 0)
            node.Icon = receiving;
        // Takes in the row that declared the variable and those that joined its group later.
        for (const TDataFlow& row : items)
            if (row.IsRow && row.Group == variable.Group)
                line(row);
    }
    // Rows still at -1 found no declaration; they go under a heading of their own, which appears
    // only when there are some.
    const bool others = std::any_of(items.begin(), items.end(),
                                    [](const TDataFlow& row) { return row.IsRow && row.Group == -1; });
    if (!others)
        return;
    ViewTree::addChild(node, "--- Other rows of interest ---");
    for (const TDataFlow& row : items)
        if (row.IsRow && row.Group == -1)
            line(row);
}

// Decides whether a new child stays, and gives a placeholder to those that can be opened. Below
// the root, a scope without any flow in this direction is refused. Deeper children stay in any
// case, but one that already occurs on its track gets no placeholder, which stops a cycle such as
// A to B to A at the second A.
bool DataFlowExpansion::keepChild(ViewNode& child, std::int32_t level, std::int32_t direction) {
    const TQZDataItem* item = child.dataItem();
    if (level == 0) {
        if (item == nullptr)
            return true;
        if (!m_reading.GetDataFlow(*item, direction, true))
            return false;
        ViewTree::addPlaceholder(child);
        return true;
    }
    if (item == nullptr)
        return true;
    // Starts as true so that an exception in the test has the same effect as a repeated item.
    bool repeated = true;
    try {
        repeated = dataItemExistsInTrack(child);
    } catch (...) {
        // A failed test gives the child no placeholder and no message.
    }
    if (!repeated)
        ViewTree::addPlaceholder(child);
    return true;
}

} // namespace viewer
