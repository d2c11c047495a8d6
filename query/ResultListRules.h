#pragma once
// The result list's rules over plain values: which pop-up commands a selection
// allows, the column sub-menus and the order label, the copied text, the find
// step, the hiding of rows by their line of code and the colour of a line of
// code while rules are included. Rows and columns are grid positions; a cell's
// text comes from the caller, so the rules serve every dataset the grid shows.

#include <platform/MemoryTable.h>
#include <platform/Variant.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace query {

// The text of one cell: (grid row, grid column).
using CellText = std::function<std::string(int, int)>;

// What the enabling reads of one result row.
struct RowFacts {
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    bool HasObjectName = false;
};

struct PopupEnabling {
    bool ShowIn = false;
    bool NewViewObject = false;
    bool NewViewEntry = false;
    bool Editor = false;
    bool ObjectInformation = false;
    bool ShowRulesforRow = false;
    bool ShowRowsAround = false;
    bool AddtoWorkList = false;
    bool AddtoWorkListas = false;
    std::vector<int> Selection; // the selection after it was fixed, in list order
    int Current = -1;           // the row the cursor ends on
};

// Selected is the grid's selection in list order, Current the current row.
PopupEnabling popupEnabling(int RowCount, const std::vector<int>& Selected, int Current,
                            bool WorkListEnabled, const std::function<RowFacts(int)>& RowAt);

// One generated item of a column sub-menu: its name ("Hide" + field name ...)
// and its caption, the column title.
struct ColumnItem {
    std::string Name;
    std::string Caption;
};

struct ColumnMenus {
    std::vector<ColumnItem> Hide, Show, Sort, AndSort;
};

// The sub-menus over the first seven columns; Visible tells for each of them
// whether the grid shows it.
ColumnMenus columnMenus(const std::vector<bool>& Visible);
inline constexpr int kMenuColumns = 7;

// The column whose Prefix + field name is ItemName, among the first seven.
std::optional<int> columnOfItem(const std::string& Prefix, const std::string& ItemName);

struct SortStep {
    std::vector<std::string> Order; // index field names
    std::string Label;              // the text of lblOrderBy
};

// Sort on Column: that field alone.
SortStep sortOn(int Column);
// And sort on Column: the field after the current order. With no order yet it
// is a plain sort on the column, not a join of an empty name.
SortStep andSortOn(const std::vector<std::string>& Order, const std::string& Label, int Column);

// One line per row: the cells of Columns joined by TAB, each line ended by CR.
std::string copyText(const std::vector<int>& Rows, const std::vector<int>& Columns,
                     const CellText& Cell);

struct FindRequest {
    std::string Text;
    bool MatchCase = false;
    bool Down = true;
};

// One find step over the rows. Without a position down starts at the first
// row; with one at the row after Current. Up always starts at the row before
// Current. The row found, or nothing.
std::optional<int> findRow(int RowCount, bool HasPosition, int Current, const FindRequest& Request,
                           const std::vector<int>& Columns, const CellText& Cell);

// Sets QRHide of every row of the result, shown or not: 1 where the line of
// code holds one of Texts (without regard to case), else 0. Answers how many
// rows it hid. The filter is off afterwards and the cursor on the first row.
int hideRows(platform::MemoryTable& Result, const std::vector<std::string>& Texts);

// The filter of the standing filter and "QRHide <> 1".
std::vector<platform::FilterCondition>
hideFilter(const std::vector<platform::FilterCondition>& StandingFilter);

// "12 hits in 12 Statements (2 sec)" + ", 3 hidden", in place of an earlier
// hidden part.
std::string labelWithHidden(const std::string& Label, int Hidden);
// The label before its first ",".
std::string labelWithoutHidden(const std::string& Label);

using Rgb = std::array<int, 3>;
// The colour of a line of code while rules are included: red for a hit, blue
// for a call row, green for a condition rule, orange for an exit rule; nothing
// for any other row.
std::optional<Rgb> lineColour(const platform::Variant& WordID, const platform::Variant& CallToIndex);

} // namespace query
