/*
 * Edits a list of filter conditions and turns it into a where clause. InitFilter opens the list at
 * a level, the row methods change selections, values and joins, and cbApplyClick checks the rows
 * before it rebuilds the clause from them through the table and field handles. Rows hold
 * attributes as positions in kFilterAttributes; the level only decides which positions are
 * offered. FilterRows copies the handles when it is built, so FilterHandles::bind has to run on
 * them first. Methods that add a row or change a join recompute the brackets before they return.
 */
#include "FilterRows.h"

#include "ViewSettings.h"

#include <core/TQZDataAccessInterface.h>

#include <algorithm>

namespace viewer {

// clang-format off
// caption                type  offered from (System 0 .. Data 7)
const std::array<FilterAttribute, 11> kFilterAttributes = {{
    {"Systems Name",      1, 0},
    {"Computers Name",    2, 1},
    {"Applications Name", 3, 2},
    {"Packages Name",     0, 3},
    {"Objects Name",      0, 4},
    {"Objects Type",      0, 4},
    {"Entrys Name",       0, 5},
    {"Line of Code",      0, 6},
    {"Variables Name",    0, 7},
    {"Variables Type",    0, 7},
    {"Files Name",        0, 3},
}};
// clang-format on

const std::array<FilterOperator, 4> kFilterOperators = {{
    {"equals", opEquals},
    {"contains", opContains},
    {"begins with", opBeginsWith},
    {"ends with", opEndsWith},
}};

// A field lookup takes the handle of its table, so each table is fetched before its columns.
void FilterHandles::bind(TQZDataAccessInterface& db) {
    QZOBJECT = db.GetTable("QZOBJECT");
    QZObjectName = db.GetField(QZOBJECT, "QZObjectName");
    QZObjectType = db.GetField(QZOBJECT, "QZObjectType");
    QZENTRY = db.GetTable("QZENTRY");
    QZEntryName = db.GetField(QZENTRY, "QZEntryName");
    QZROW = db.GetTable("QZROW");
    QZRow = db.GetField(QZROW, "QZRow");
    QZWORD = db.GetTable("QZWORD");
    QZWord = db.GetField(QZWORD, "QZWord");
    QZObjectIdentifier = db.GetField(QZWORD, "QZObjectIdentifier");
    QZPACKAGE = db.GetTable("QZPACKAGE");
    QZPackageName = db.GetField(QZPACKAGE, "QZPackageName");
    QZATTRIBUTE = db.GetTable("QZATTRIBUTE");
    QZAttributeName = db.GetField(QZATTRIBUTE, "QZAttributeName");
    QZFILE = db.GetTable("QZFILE");
    QZFileName = db.GetField(QZFILE, "QZFileName");
}

// Takes a full-list position from 0 to 10 and does not check it; cbApplyClick refuses unselected
// rows before it calls this. The first three attributes share one table and field, so only the
// type key (1, 2 or 3) tells them apart.
TQZQueryRowChoice FilterHandles::attributeChoice(std::int32_t attribute) const {
    // In the order of kFilterAttributes.
    const struct {
        std::int32_t table, field;
    } places[] = {
        // clang-format off
        {QZATTRIBUTE, QZAttributeName},    // Systems Name
        {QZATTRIBUTE, QZAttributeName},    // Computers Name
        {QZATTRIBUTE, QZAttributeName},    // Applications Name
        {QZPACKAGE,   QZPackageName},      // Packages Name
        {QZOBJECT,    QZObjectName},       // Objects Name
        {QZOBJECT,    QZObjectType},       // Objects Type
        {QZENTRY,     QZEntryName},        // Entrys Name
        {QZROW,       QZRow},              // Line of Code
        {QZWORD,      QZWord},             // Variables Name
        {QZWORD,      QZObjectIdentifier}, // Variables Type
        {QZFILE,      QZFileName},         // Files Name
        // clang-format on
    };
    // Compares the counts only: an attribute moved within kFilterAttributes needs the same move
    // here.
    static_assert(std::size(places) == kFilterAttributes.size());
    const auto& place = places[static_cast<std::size_t>(attribute)];
    return TQZQueryRowChoice(place.table, place.field,
                             kFilterAttributes[static_cast<std::size_t>(attribute)].typeKey,
                             opNone);
}

TQZQueryRowChoice FilterHandles::operatorChoice(std::int32_t op) {
    return TQZQueryRowChoice(0, 0, 0, kFilterOperators[static_cast<std::size_t>(op)].code);
}

std::string FilterRow::attributeCaption() const {
    return attribute < 0 ? std::string() : kFilterAttributes[attribute].caption;
}

const char* missingMessage(Missing missing) {
    switch (missing) {
    case Missing::Attribute:
        return "Attribute is required";
    case Missing::Operator:
        return "Operator is required";
    case Missing::Value:
        return "At least one character is required for Value";
    case Missing::Nothing:
        break;
    }
    return "";
}

namespace {

// The level of a View By text; any other text stands after Data.
std::int32_t levelOf(const std::string& text) {
    const std::optional<Level> level = levelFromText(text);
    return level ? static_cast<std::int32_t>(*level) : kLevelCount;
}

bool inRange(std::int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

bool FilterRows::offeredAt(std::int32_t attribute, const std::string& level) {
    return inRange(attribute, kFilterAttributes.size()) &&
           kFilterAttributes[attribute].fromLevel <= levelOf(level);
}

// At level 3 the result is 0, 1, 2, 3, 10, because Files Name stands last in the full list but is
// offered from level 3. A position in this list is therefore not always a full-list position.
std::vector<std::int32_t> FilterRows::levelAttributes(const std::string& level) {
    std::vector<std::int32_t> offered;
    for (std::int32_t attribute = 0;
         attribute < static_cast<std::int32_t>(kFilterAttributes.size()); ++attribute)
        if (offeredAt(attribute, level))
            offered.push_back(attribute);
    return offered;
}

void FilterRows::InitFilter(const std::string& Level) {
    FilterResult.clear();
    FilterLevel = Level;
    if (m_rows.empty())
        AddFilterRow(-1, -1, "", 0);
    // Rows survive from one opening to the next. One whose attribute the new level does not offer
    // is disabled but keeps its contents, and Apply still uses it: Variables Name starts at level
    // 7, so at level 3 its row is disabled. An unselected row stays enabled so that it can be
    // filled in.
    for (FilterRow& row : m_rows)
        row.enabled = row.attribute < 0 || offeredAt(row.attribute, FilterLevel);
}

void FilterRows::AddFilterRow(std::int32_t Attribute, std::int32_t Operator,
                              const std::string& Value, std::int32_t Join) {
    // A value enters the shared history when a row is added after it, once per distinct text and
    // never when empty.
    if (!m_rows.empty()) {
        const std::string& above = m_rows.back().value;
        if (!above.empty() &&
            std::find(m_history.begin(), m_history.end(), above) == m_history.end())
            m_history.push_back(above);
    }
    FilterRow row;
    // A new row lists all attributes whatever the level; AttributeClicked narrows the list when it
    // opens.
    for (std::int32_t attribute = 0;
         attribute < static_cast<std::int32_t>(kFilterAttributes.size()); ++attribute)
        row.attributes.push_back(attribute);
    // A position outside the lists selects nothing, as a list box takes it.
    if (inRange(Attribute, kFilterAttributes.size()))
        row.attribute = Attribute;
    if (inRange(Operator, kFilterOperators.size()))
        row.op = Operator;
    row.value = Value;
    // Done before the push, while back() is still the row above. A Join greater than 1 gives Or.
    if (Join > 0 && !m_rows.empty())
        m_rows.back().join = Join == 1 ? Join::And : Join::Or;
    m_rows.push_back(std::move(row));
    CheckBrackets();
}

// Reports the first gap only, so a blank row answers Attribute although all three pieces are
// missing. An index outside the rows throws from at().
RowCheck FilterRows::checkRow(std::int32_t index) const {
    const FilterRow& row = m_rows.at(index);
    RowCheck check;
    check.row = index;
    if (row.attribute < 0)
        check.missing = Missing::Attribute;
    else if (row.op < 0)
        check.missing = Missing::Operator;
    else if (row.value.empty())
        check.missing = Missing::Value;
    return check;
}

// Without rows the answer has row -1 and counts as ok.
RowCheck FilterRows::CheckFilterRow() const {
    return m_rows.empty() ? RowCheck{} : checkRow(count() - 1);
}

// Rebuilds all brackets from the joins, one pair around each run. A join links its row to the next
// one, so three rows with And, Or, End show (A And B) Or (C), and with Or, And, End they show (A)
// Or (B And C). A single row with End shows none.
void FilterRows::CheckBrackets() {
    for (FilterRow& row : m_rows)
        row.bracketStart = row.bracketEnd = false;
    std::int32_t groupStart = -1;
    for (std::int32_t k = 0; k < count(); ++k) {
        FilterRow& row = m_rows[k];
        switch (row.join) {
        case Join::And:
            if (groupStart < 0)
                groupStart = k;
            if (k == 0) {
                row.bracketStart = true;
            } else if (m_rows[k - 1].join != Join::And) {
                // An And run starts at this row, so the group before it closes one row up.
                m_rows[k - 1].bracketEnd = true;
                row.bracketStart = true;
            }
            break;
        case Join::Or:
            if (k == 0) {
                row.bracketStart = true;
            } else if (m_rows[k - 1].join != Join::Or) {
                // This row's Or points to the next row, so the row itself still belongs to the And
                // run above: the run closes here and a new group opens below.
                if (groupStart >= 0)
                    m_rows[groupStart].bracketStart = true;
                row.bracketEnd = true;
                if (k + 1 < count())
                    m_rows[k + 1].bracketStart = true;
                groupStart = -1;
            }
            break;
        case Join::End:
            // A bracket opened on the first row means there are groups, and the last of them
            // closes here.
            if (m_rows.front().bracketStart)
                row.bracketEnd = true;
            break;
        }
    }
}

void FilterRows::selectAttribute(std::int32_t row, std::int32_t position) {
    FilterRow& target = m_rows.at(row);
    // The position counts within the row's current list: with 0, 1, 2, 3, 10 shown, position 4
    // stores 10, Files Name.
    target.attribute =
        inRange(position, target.attributes.size()) ? target.attributes[position] : -1;
}

void FilterRows::selectOperator(std::int32_t row, std::int32_t op) {
    m_rows.at(row).op = inRange(op, kFilterOperators.size()) ? op : -1;
}

void FilterRows::setValue(std::int32_t row, const std::string& value) {
    m_rows.at(row).value = value;
}

void FilterRows::dropRowsBelow(std::int32_t row) {
    // Values of dropped rows are not added to the history.
    while (count() > row + 1)
        m_rows.pop_back();
}

RowCheck FilterRows::RadioButtonClicked(std::int32_t row, Join join) {
    FilterRow& clicked = m_rows.at(row);
    RowCheck check;
    if (clicked.join == join)
        return check;
    // Stored before the check because AddFilterRow is called with Join 0 and leaves it alone; an
    // incomplete last row is put back to End below. On a row with others under it, switching
    // between And and Or changes just the join and the brackets.
    clicked.join = join;
    if (join == Join::End) {
        dropRowsBelow(row);
    } else if (row == count() - 1) {
        check = CheckFilterRow();
        if (check.ok())
            AddFilterRow(-1, -1, "", 0);
        else
            m_rows.back().join = Join::End;
    }
    CheckBrackets();
    return check;
}

void FilterRows::AttributeClicked(std::int32_t row) {
    FilterRow& target = m_rows.at(row);
    const std::int32_t selected = target.attribute;
    target.attributes = levelAttributes(FilterLevel);
    const bool offered = std::find(target.attributes.begin(), target.attributes.end(), selected) !=
                         target.attributes.end();
    // A selection the level does not offer is lost: Files Name (10) at level 2, where the list is
    // 0, 1, 2, becomes -1, and Apply then reports the attribute as missing.
    target.attribute = offered ? selected : -1;
}

FilterRows::ApplyResult FilterRows::cbApplyClick() {
    ApplyResult result;
    if (count() == 1) {
        const FilterRow& only = m_rows.front();
        // One entirely blank row means no filter, so it clears the clause instead of being
        // refused. Among several rows a blank one is refused.
        if (only.attribute < 0 && only.op < 0 && only.value.empty() && only.join == Join::End) {
            WhereClause.Clear();
            AppliedRows.clear();
            FilterResult = result.outcome = "Cleared";
            return result;
        }
    }
    // Nothing to apply: no row was ever added.
    if (m_rows.empty())
        return result;
    for (std::int32_t k = 0; k < count(); ++k) {
        // Stops at the first incomplete row with an empty outcome; FilterResult keeps its earlier
        // text.
        result.check = checkRow(k);
        if (!result.check.ok())
            return result;
    }
    WhereClause.Clear();
    for (std::int32_t k = 0; k < count(); ++k) {
        const FilterRow& row = m_rows[k];
        const TQZQueryRowChoice attribute = m_handles.attributeChoice(row.attribute);
        // The And flag comes from the row above, whose join links it to this one: joins And, Or,
        // End pass false, true, false.
        WhereClause.Add(k > 0 && m_rows[k - 1].join == Join::And, attribute.Table, attribute.Field,
                        attribute.TypeKey);
        WhereClause.SetOperator(FilterHandles::operatorChoice(row.op).Operator);
        WhereClause.SetValueString(row.value);
    }
    AppliedRows = m_rows;
    FilterResult = result.outcome = "Changed";
    return result;
}

void FilterRows::cbClearClick() {
    if (!m_rows.empty()) {
        FilterRow& first = m_rows.front();
        // A blank row is usable at any level, so it is enabled as InitFilter would do.
        first.enabled = true;
        first.attribute = -1;
        first.op = -1;
        first.value.clear();
        // Going from And or Or to End drops the rows below, leaving one blank row. The value
        // history is kept.
        RadioButtonClicked(0, Join::End);
    }
    WhereClause.Clear();
    AppliedRows.clear();
    FilterResult = "Cleared";
    CheckBrackets();
}

} // namespace viewer
