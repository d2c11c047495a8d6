/*
 * Keeps a stack of search criteria rows, each with an attribute, an operator, a value and a
 * connective to the row below, and supplies the fixed lists of choices. Changes are made in
 * m_rows, and where the user must be told or moved, a Reaction carries the messages and the row
 * and control to focus. Choosing And or Or on the last row checks that row and then appends
 * another, while End cuts off the rows below. Brackets are derived from the connectives, so they
 * are worked out again after rows are added or a connective changes. Find rows differ from In rows
 * in their defaults, hints, focus and warnings.
 */
#include "CriteriaRows.h"

#include <algorithm>

namespace query {

namespace {

using H = QueryHandles;

// These are positions in findAttributes(), counted from 0, and not keys: "Assigns" is entry 10 and
// "Directions" entry 13. Inserting or moving an entry before them means changing both numbers.
constexpr int kAssigns = 10;
constexpr int kDirections = 13;

} // namespace

// A row stores its attribute as a position in this list, so the order matters to takesNoOperator()
// and to the default at position 0. The table and column are pointers to members of QueryHandles,
// which need a handles object to be resolved. The list is built on the first call and the
// reference stays valid afterwards.
const std::vector<AttributeChoice>& findAttributes() {
    static const std::vector<AttributeChoice> list{
        // text                           table       column                     key     hint
        {"Any Executable Word", &H::QZWORD, &H::QZWORD_QZWord, 99600,
         "Any Word but not Word in Comments"},
        {"Variable Name (declaration)", &H::QZWORD, &H::QZWORD_QZWord, 437, "Declarations only"},
        {"Variable Type (declaration)", &H::QZWORD, &H::QZWORD_QZObjectIdentifier, 437,
         "Declarations only"},
        {"Variable Name (use)", &H::QZWORD, &H::QZWORD_QZWord, 438,
         "Variables usage but not declarations"},
        {"Variable Name (assignto)", &H::QZWORD, &H::QZWORD_QZWord, 99602,
         "Where variables value change"},
        {"Variable Name (assignfrom)", &H::QZWORD, &H::QZWORD_QZWord, 99603,
         "Where variables value are copied or part of a computation"},
        {"Variable Name (identifier)", &H::QZWORD, &H::QZWORD_QZWord, 100004,
         "Where variables are pointers to other objects"},
        {"Hardcoded Value", &H::QZWORD, &H::QZWORD_QZWord, 448, "Numbers only"},
        {"Word in String", &H::QZWORD, &H::QZWORD_QZWord, 400, "Any Word in Strings"},
        {"Word in Comment", &H::QZWORD, &H::QZWORD_QZWord, 402, "Any Word in Comments"},
        {"Assigns", &H::QZWORD, &H::QZWORD_QZWord, 99601,
         "Where variables value change, are copied or part of a computation"},
        {"Computations", &H::QZWORD, &H::QZWORD_QZWord, 9, "+, -, /, *, compute etc"},
        {"Compares", &H::QZWORD, &H::QZWORD_QZWord, 8, ">, GT, <, LT, =, EQ, ==, !=, like, etc"},
        {"Directions", &H::QZWORD, &H::QZWORD_QZWord, 99604,
         "Where execution path can go different directions; if, case, while etc"},
        {"Constant", &H::QZWORD, &H::QZWORD_QZWord, 449, "Declared or as part of Language"},
        {"Any Word", &H::QZWORD, &H::QZWORD_QZWord, -1, "Any Word, no matter type"},
        {"Table Identifier", &H::QZWORD, &H::QZWORD_QZWord, 100999, "Usage of DB Tables"},
    };
    return list;
}

// The first three entries share table and column and differ only in the key. The hints are empty,
// and attributeChanged() returns for In rows before it would set one.
const std::vector<AttributeChoice>& inAttributes() {
    // The keys 1 to 3 are the attribute types of systems, computers and applications.
    static const std::vector<AttributeChoice> list{
        {"Systems Name", &H::QZATTRIBUTE, &H::QZATTRIBUTE_QZAttributeName, 1, ""},
        {"Computers Name", &H::QZATTRIBUTE, &H::QZATTRIBUTE_QZAttributeName, 2, ""},
        {"Applications Name", &H::QZATTRIBUTE, &H::QZATTRIBUTE_QZAttributeName, 3, ""},
        {"Packages Name", &H::QZPACKAGE, &H::QZPACKAGE_QZPackageName, 0, ""},
        {"Objects Name", &H::QZOBJECT, &H::QZOBJECT_QZObjectName, 0, ""},
        {"Objects Type", &H::QZOBJECT, &H::QZOBJECT_QZObjectType, 0, ""},
        {"Entrys Name", &H::QZENTRY, &H::QZENTRY_QZEntryName, 0, ""},
    };
    return list;
}

const std::vector<OperatorChoice>& operatorChoices() {
    static const std::vector<OperatorChoice> list{
        {"equals", opEquals},
        {"contains", opContains},
        {"begins with", opBeginsWith},
        {"ends with", opEndsWith},
    };
    return list;
}

// Both ends are included, so positions 10 to 13 match. It applies to Find positions only;
// attributeChanged() handles In rows before asking, as the same numbers mean nothing in their
// list.
bool takesNoOperator(int FindAttribute) {
    return FindAttribute >= kAssigns && FindAttribute <= kDirections;
}

// A negative Attribute or Operator and an empty Value mean "keep the default". Find rows default
// to position 0 with its hint, while In rows keep what CriteriaRow starts with.
void CriteriaStack::appendRow(int Attribute, int Operator, const std::string& Value) {
    CriteriaRow row;
    if (m_kind == CriteriaKind::Find) {
        row.attribute = 0;
        row.operatorIndex = 0;
        row.hintShown = true;
        row.hint = findAttributes()[0].hint;
    }
    // The value of the row that was last until now joins the earlier values, once each and in
    // order of first use: after "a", "b", "a" the list holds "a", "b". The reference points into
    // m_rows, so this has to come before the push_back below, which may move the rows.
    if (!m_rows.empty()) {
        const std::string& previous = m_rows.back().value;
        if (!previous.empty() && m_offered.insert(previous).second)
            m_earlierValues.push_back(previous);
    }
    // Chosen by program: the change handling of the lists does not run.
    if (Attribute >= 0)
        row.attribute = Attribute;
    if (Operator >= 0)
        row.operatorIndex = Operator;
    if (!Value.empty())
        row.value = Value;
    m_rows.push_back(std::move(row));
}

// Connective joins the row before to the new one: 1 is And, any other positive number Or, and 0 or
// less leaves it alone. In an empty stack it is ignored, as there is no row to join.
Reaction CriteriaStack::addRow(int Attribute, int Operator, const std::string& Value,
                               int Connective) {
    const int n = count();
    appendRow(Attribute, Operator, Value);
    Reaction reaction;
    // The row is already appended, so n - 1 is no longer the last row and connectiveClicked() does
    // not append a further one.
    if (Connective > 0 && n > 0)
        reaction = connectiveClicked(n - 1, Connective == 1 ? Connective::And : Connective::Or);
    checkBrackets();
    // The value box takes the focus last, after any warning of the connective.
    if (m_kind == CriteriaKind::Find) {
        reaction.focus = Focus::Value;
        reaction.row = n;
    }
    return reaction;
}

Reaction CriteriaStack::addRows(const std::vector<NewRow>& Rows) {
    Reaction reaction;
    if (Rows.empty())
        return reaction;
    // Each row's connective joins the row before, which is then never the last
    // one: only the connective is set, as connectiveClicked does for such a row.
    // The brackets and the warning, which look at every row, are worked out
    // once at the end; the warning's rows before the new ones do not change,
    // so the rows warn at the end exactly when one of them would have warned.
    bool joined = false;
    // n is taken before the append and is therefore the index of the new row, with n - 1 the row
    // its connective belongs to.
    for (const NewRow& row : Rows) {
        const int n = count();
        appendRow(row.Attribute, row.Operator, row.Value);
        if (row.Connective > 0 && n > 0) {
            m_rows[static_cast<std::size_t>(n) - 1].connective =
                row.Connective == 1 ? Connective::And : Connective::Or;
            joined = true;
        }
    }
    checkBrackets();
    // Only the messages of the warning are used. The focus goes to the value of the last new row,
    // as it does after addRow(). Without a joined row no connective has changed, so no warning is
    // raised.
    if (m_kind == CriteriaKind::Find) {
        if (joined)
            reaction.messages = andAfterOrWarning().messages;
        reaction.focus = Focus::Value;
        reaction.row = count() - 1;
    }
    return reaction;
}

// An And or Or on a row that has a successor only changes that row. On the last row it asks for a
// new one, which is refused while the last row is incomplete.
Reaction CriteriaStack::connectiveClicked(int Row, Connective Chosen) {
    Reaction reaction;
    if (Row < 0 || Row >= count())
        return reaction;
    m_rows[static_cast<std::size_t>(Row)].connective = Chosen;
    if (Chosen == Connective::End) {
        // The last row is the one that carries End, so everything below goes: End on row 1 of four
        // leaves rows 0 and 1.
        m_rows.resize(static_cast<std::size_t>(Row) + 1);
        if (m_kind == CriteriaKind::Find) {
            reaction.focus = Focus::Value;
            reaction.row = Row;
        }
    } else if (Row == count() - 1) {
        // The check must come before addRow(), after which the new row would be the last one and
        // this row would go unchecked. Passing 0 as connective keeps addRow() from calling back
        // here.
        Reaction check = checkLastRow();
        if (check.messages.empty()) {
            Reaction added = addRow(-1, -1, "", 0);
            reaction.focus = added.focus;
            reaction.row = added.row;
        } else {
            // The connective was set before the check, so a refusal has to take it back; otherwise
            // it would join the last row to nothing.
            m_rows.back().connective = Connective::End;
            reaction = check;
        }
    }
    // addRow() has done this for a new row, but the paths for End, for a middle row and for a
    // refusal have not.
    checkBrackets();
    if (m_kind == CriteriaKind::Find) {
        Reaction warning = andAfterOrWarning();
        if (!warning.messages.empty()) {
            // The warning does not undo the choice. It is added behind any message already there
            // and takes over the focus.
            reaction.messages.push_back(warning.messages.front());
            reaction.focus = warning.focus;
            reaction.row = warning.row;
        }
    }
    return reaction;
}

// Warns at the first And that is at least the second one and has an Or before it, not counting an
// Or on row 0. And, Or, And warns at row 2, where ands is 2 and ors is 1; And, And, Or does not,
// because ors is still 0 at the second And.
Reaction CriteriaStack::andAfterOrWarning() const {
    Reaction reaction;
    int ands = 0;
    int ors = 0;
    for (int i = 0; i < count(); ++i) {
        const Connective c = m_rows[static_cast<std::size_t>(i)].connective;
        if (c == Connective::Or && i > 0)
            ++ors;
        if (c != Connective::And)
            continue;
        ++ands;
        if (ands > 1 && ors > 0) {
            reaction.messages.push_back("This AND will be matched against all previous OR, it "
                                        "might be no or very few hits as result");
            reaction.focus = Focus::AndButton;
            reaction.row = i;
            break;
        }
    }
    return reaction;
}

// Brings the operator, value and hint of a row in line with its new attribute. An operator already
// chosen is kept where the attribute allows one, and a missing one becomes position 0.
void CriteriaStack::attributeChanged(int Row, int Position) {
    if (Row < 0 || Row >= count())
        return;
    CriteriaRow& row = m_rows[static_cast<std::size_t>(Row)];
    row.attribute = Position;
    if (m_kind == CriteriaKind::In) {
        row.operatorEnabled = true;
        if (row.operatorIndex < 0)
            row.operatorIndex = 0;
        row.valueEnabled = true;
        return;
    }
    // The blank operator is listed only while such an attribute is chosen. The value is cleared as
    // well as disabled, so no text remains that the user cannot edit.
    if (takesNoOperator(Position)) {
        row.blankOperatorListed = true;
        row.operatorIndex = kBlankOperator;
        row.operatorEnabled = false;
        row.value.clear();
        row.valueEnabled = false;
    } else {
        // The blank entry leaves the list, so an index pointing to it is set to -1 first and then
        // to 0 below. Going from position 11 to 3 thus ends on the first operator with an enabled,
        // empty value.
        if (row.blankOperatorListed) {
            row.blankOperatorListed = false;
            if (row.operatorIndex == kBlankOperator)
                row.operatorIndex = -1;
        }
        row.operatorEnabled = true;
        if (row.operatorIndex < 0)
            row.operatorIndex = 0;
        row.valueEnabled = true;
    }
    // A position outside the list, such as -1, hides the hint and empties it instead of indexing
    // the list.
    const bool chosen = Position >= 0 && Position < static_cast<int>(findAttributes().size());
    row.hintShown = chosen;
    row.hint = chosen ? findAttributes()[static_cast<std::size_t>(Position)].hint : "";
}

// Without a real operator the value has no meaning, so it is cleared and disabled. Choosing a real
// operator again enables the box but does not bring the old text back.
void CriteriaStack::operatorChanged(int Row, int Position) {
    if (Row < 0 || Row >= count())
        return;
    CriteriaRow& row = m_rows[static_cast<std::size_t>(Row)];
    row.operatorIndex = Position;
    const bool empty = Position < 0 || Position == kBlankOperator;
    if (empty)
        row.value.clear();
    row.valueEnabled = !empty;
}

// The value reaches the earlier values only when the next row is appended. A row out of range is
// ignored.
void CriteriaStack::setValue(int Row, const std::string& Value) {
    if (Row >= 0 && Row < count())
        m_rows[static_cast<std::size_t>(Row)].value = Value;
}

// Stores the position alone; unlike operatorChanged() it leaves the value and its enabled state
// untouched.
void CriteriaStack::setOperator(int Row, int Position) {
    if (Row >= 0 && Row < count())
        m_rows[static_cast<std::size_t>(Row)].operatorIndex = Position;
}

// Reports only the first thing missing, in the order attribute, operator, value. An empty value is
// accepted in Find rows. Callers test the messages: they are empty for a complete row and for an
// empty stack.
Reaction CriteriaStack::checkLastRow() const {
    Reaction reaction;
    if (m_rows.empty())
        return reaction;
    const CriteriaRow& row = m_rows.back();
    reaction.row = count() - 1;
    if (row.attribute < 0) {
        reaction.messages.push_back("Attribute is required");
        reaction.focus = Focus::Attribute;
    } else if (row.operatorIndex < 0) {
        reaction.messages.push_back("Operator is required");
        reaction.focus = Focus::Operator;
    } else if (m_kind == CriteriaKind::In && row.valueEnabled && row.value.empty()) {
        reaction.messages.push_back("At least one character is required for Value");
        reaction.focus = Focus::Value;
    } else {
        reaction.row = -1;
    }
    return reaction;
}

// Rebuilds every flag from the connectives, so nothing depends on earlier calls. With And, Or,
// And, End, row 0 opens at the first And; the Or closes row 1 and opens row 2; End closes row 3,
// giving (0 And 1) Or (2 And 3).
void CriteriaStack::checkBrackets() {
    for (CriteriaRow& row : m_rows)
        row.bracketStart = row.bracketEnd = false;
    // Gives null outside the rows, which covers firstAnd being -1 and an Or on the last row with
    // no row after it.
    const auto at = [this](int i) -> CriteriaRow* {
        return i >= 0 && i < count() ? &m_rows[static_cast<std::size_t>(i)] : nullptr;
    };
    int firstAnd = -1;
    for (int i = 0; i < count(); ++i) {
        const Connective c = m_rows[static_cast<std::size_t>(i)].connective;
        const Connective before =
            i > 0 ? m_rows[static_cast<std::size_t>(i) - 1].connective : Connective::End;
        if (c == Connective::And) {
            if (firstAnd < 0)
                firstAnd = i;
            if (i == 0)
                m_rows.front().bracketStart = true;
            else if (before != Connective::And)
                at(i - 1)->bracketEnd = true;
        } else if (c == Connective::Or) {
            if (i == 0) {
                m_rows.front().bracketStart = true;
            } else if (before != Connective::Or) {
                if (CriteriaRow* first = at(firstAnd))
                    first->bracketStart = true;
                at(i)->bracketEnd = true;
                if (CriteriaRow* next = at(i + 1))
                    next->bracketStart = true;
                // The run of Ands is closed, so the next And starts a new run with its own opening
                // row.
                firstAnd = -1;
            }
        } else if (m_rows.front().bracketStart) {
            at(i)->bracketEnd = true;
        }
    }
}

// Both value members must be emptied together: a value left in m_offered would fail the insert in
// appendRow() and never be listed again.
void CriteriaStack::clear() {
    m_rows.clear();
    m_earlierValues.clear();
    m_offered.clear();
}

} // namespace query
