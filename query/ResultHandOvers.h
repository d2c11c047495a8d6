#pragma once
// The hand-over lists that the result list gives the engine's NewWindow: the
// objects or entries of the selected rows for a view (each once), every
// selected row for a work list, and the one statement item of the current row
// for the editor and the row dialogs.

#include <core/TQZItem.h>
#include <core/TQZItems.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace query {

// The identifiers of one result row.
struct RowIds {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t StatementID = 0;
    std::int32_t LanguageID = 0;
};

// One item per distinct (file, object) of Rows, or (file, object, entry) ByEntry,
// in the order of their first row.
std::unique_ptr<TQZItems> viewItems(const std::vector<RowIds>& Rows, bool ByEntry);

// One item per row with its statement, its position among Rows as level and
// an empty text.
std::unique_ptr<TQZItems> workListItems(const std::vector<RowIds>& Rows);

// The statement item of one row.
TQZItem statementItem(const RowIds& Row);

} // namespace query
