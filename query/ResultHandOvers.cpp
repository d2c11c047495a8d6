/*
 * Turns the identifiers of result rows into item lists or a single item, with 0 in the item
 * positions it does not fill.
 */
#include "ResultHandOvers.h"

#include <set>
#include <tuple>

namespace query {

std::unique_ptr<TQZItems> viewItems(const std::vector<RowIds>& Rows, bool ByEntry) {
    auto items = std::make_unique<TQZItems>();
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> listed;
    for (const RowIds& row : Rows) {
        // Without ByEntry the entry becomes 0 in both key and item. Rows (1, 2, 5) and (1, 2, 6)
        // then give one item, with ByEntry two.
        const std::int32_t entry = ByEntry ? row.EntryID : 0;
        if (listed.insert({row.FileID, row.ObjectID, entry}).second)
            items->AddItem(row.FileID, 0, 0, 0, 0, row.ObjectID, entry, 0, 0);
    }
    return items;
}

std::unique_ptr<TQZItems> workListItems(const std::vector<RowIds>& Rows) {
    auto items = std::make_unique<TQZItems>();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const RowIds& row = Rows[i];
        // Item, level and text are added together once per row, so the three stay in step;
        // repeated rows are kept.
        items->AddItem(row.FileID, 0, 0, 0, 0, row.ObjectID, row.EntryID, row.StatementID, 0);
        items->AddLevel(static_cast<std::int32_t>(i));
        items->AddText("");
    }
    return items;
}

TQZItem statementItem(const RowIds& Row) {
    return TQZItem(Row.FileID, 0, 0, 0, 0, Row.ObjectID, Row.EntryID, Row.StatementID, 0);
}

} // namespace query
