#pragma once
// The root-item filter that makes a new view show exactly the items another
// window handed over: one row per item naming it (looked up in the source
// database), rows joined by And that tie it to its entry, object or file, and
// the View By level the items ask for. Items are found by name, as the rows are
// what the user sees and a view document saves, so same-named items of other
// files come along. The list and the data-access object are borrowed.

#include "ViewHandles.h"
#include "ViewSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TQZDataAccessInterface;
class TQZItems;

namespace viewer {

// One AddFilterRow of the filter dialog.
struct HandOverRow {
    std::int32_t attribute;
    std::int32_t op;
    std::string value;
    std::int32_t join; // 1 And, 2 Or on the row above
    bool operator==(const HandOverRow&) const = default;
};

struct HandOverFilter {
    std::vector<HandOverRow> rows;
    std::string level; // the kind of the last item with an identifier; empty: change nothing
};

// Each item by itself: a failure ends only that item (its rows so far stay),
// and afterItem runs after every item. An item that is no longer in the
// database, or whose name is empty, adds no row.
HandOverFilter handOverFilter(TQZDataAccessInterface& db, const ViewHandles& handles,
                              const TQZItems& items, const std::function<void()>& afterItem);

// The execution-order option after a hand-over switched the view to settings.
OptionBox handOverOption(const ViewSettings& settings);

} // namespace viewer
