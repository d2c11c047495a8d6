#pragma once
// The rows of the root-item filter apart from the dialog that shows them: each
// row's attribute list, selected attribute, operator, value, join (And, Or or
// End), whether its lists are enabled and which brackets it shows; the value
// history all rows share; and what an Apply or a Clear leaves behind (the where
// clause, the outcome, the case option). TQZFilter holds one and mirrors it
// into its criterion frames; the rules are tested here without widgets.

#include <core/Globals.h>
#include <core/TQZQueryRowChoice.h>
#include <core/TQZWhereClause.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace viewer {

// One attribute a row can compare: its caption, its type key and the View By
// level (by position, System 0 .. Data 7) from which it is offered. Where it
// is stored is FilterHandles::attributeChoice.
struct FilterAttribute {
    const char* caption;
    std::int32_t typeKey;
    std::int32_t fromLevel;
};

// The full attribute list; programs and view documents name attributes by
// their position in it.
extern const std::array<FilterAttribute, 11> kFilterAttributes;
constexpr std::int32_t kFilesName = 10;

struct FilterOperator {
    const char* caption;
    TOperator code;
};
extern const std::array<FilterOperator, 4> kFilterOperators;

// The table and column handles of the filter's attributes, taken from the
// data-access object once.
struct FilterHandles {
    std::int32_t QZOBJECT = 0, QZENTRY = 0, QZROW = 0, QZWORD = 0, QZPACKAGE = 0, QZATTRIBUTE = 0,
                 QZFILE = 0;
    std::int32_t QZObjectName = 0, QZObjectType = 0, QZEntryName = 0, QZRow = 0, QZWord = 0,
                 QZObjectIdentifier = 0, QZPackageName = 0, QZAttributeName = 0, QZFileName = 0;

    void bind(TQZDataAccessInterface& db);
    // The choice an attribute's list entry carries; its operator is none.
    TQZQueryRowChoice attributeChoice(std::int32_t attribute) const;
    static TQZQueryRowChoice operatorChoice(std::int32_t op);
};

enum class Join { And, Or, End };

struct FilterRow {
    std::vector<std::int32_t> attributes; // what the attribute list shows, as full-list positions
    std::int32_t attribute = -1;          // full-list position of the selected one; -1 none
    std::int32_t op = -1;                 // position in kFilterOperators; -1 none
    std::string value;
    Join join = Join::End;
    bool enabled = true; // the attribute list, operator list and value box
    bool bracketStart = false;
    bool bracketEnd = false;

    std::string attributeCaption() const;
};

// What a row lacks, in the order it is checked.
enum class Missing { Nothing, Attribute, Operator, Value };
// The message of a missing piece; empty for Nothing.
const char* missingMessage(Missing missing);

struct RowCheck {
    Missing missing = Missing::Nothing;
    std::int32_t row = -1; // the row that lacks it
    bool ok() const { return missing == Missing::Nothing; }
};

class FilterRows {
public:
    explicit FilterRows(const FilterHandles& handles = {}) : m_handles(handles) {}

    // The applied filter: one part per row, rebuilt by Apply, emptied by Clear.
    TQZWhereClause WhereClause;
    std::string FilterResult; // '', "Cleared" or "Changed"
    bool CaseSensitive = false;
    std::string FilterLevel; // the View By text of the last opening
    // The rows as the last Apply took them, one per part of WhereClause; what a
    // view document keeps, whatever the rows show since.
    std::vector<FilterRow> AppliedRows;

    // The full-list positions offered at a View By level text; a text that is
    // not one of the first seven offers all.
    static std::vector<std::int32_t> levelAttributes(const std::string& level);
    static bool offeredAt(std::int32_t attribute, const std::string& level);

    void InitFilter(const std::string& Level);
    // Join 1 checks And and 2 Or on the row above the new one; 0 leaves it.
    void AddFilterRow(std::int32_t Attribute, std::int32_t Operator, const std::string& Value,
                      std::int32_t Join);
    const FilterRow& GetQueryRow(std::int32_t Index) const { return m_rows.at(Index); }
    std::int32_t count() const { return static_cast<std::int32_t>(m_rows.size()); }
    const std::vector<std::string>& history() const { return m_history; }

    // The last row; nothing to check when there is none.
    RowCheck CheckFilterRow() const;
    void CheckBrackets();

    // What the user does in a row. The attribute is picked by its position in
    // the row's list, -1 for none.
    void selectAttribute(std::int32_t row, std::int32_t position);
    void selectOperator(std::int32_t row, std::int32_t op);
    void setValue(std::int32_t row, const std::string& value);
    // A join checked that was not checked: End drops the rows below, And or Or
    // on the last row adds a row when the row is complete and else checks End
    // again (answering what it lacks).
    RowCheck RadioButtonClicked(std::int32_t row, Join join);
    // The row's attribute list about to open: refilled for the level.
    void AttributeClicked(std::int32_t row);

    // Every row is checked before the where clause is touched, so a refused
    // Apply keeps the clause last applied. Answers the outcome: "Cleared",
    // "Changed", or '' when refused (check says why, when a row lacks something).
    struct ApplyResult {
        std::string outcome;
        RowCheck check;
    };
    ApplyResult cbApplyClick();
    void cbClearClick();

private:
    RowCheck checkRow(std::int32_t row) const;
    void dropRowsBelow(std::int32_t row);

    FilterHandles m_handles;
    std::vector<FilterRow> m_rows;
    std::vector<std::string> m_history; // the value lists of all rows, earlier values first
};

} // namespace viewer
