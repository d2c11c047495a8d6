#pragma once
// SetIn's rules: what a hand-over list makes of a new query window's scope.
// Without a track text each item becomes IN rows naming it (looked up in the
// source database); with one the items are kept as the window's track and the
// IN box and the window are named after it.

#include "CriteriaRows.h"

#include <core/TQZItems.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TQZDataAccessInterface;

namespace query {

struct TrackScope {
    std::optional<std::string> inCaption;  // the IN box caption of a track
    std::optional<std::string> windowName; // the window's name for a track
};

// Refills InRows from Items; TrackItems is created on the first kept track
// item and appended to. DataAccess may be null: then every look-up fails.
// A failure while one item is handled skips the rest of that item.
// AfterEachItem, when given, runs after every item (the window repaints there).
TrackScope setIn(const TQZItems& Items, const std::string& TrackText,
                 TQZDataAccessInterface* DataAccess, const QueryHandles& Handles,
                 CriteriaStack& InRows, std::unique_ptr<TQZItems>& TrackItems,
                 const std::function<void()>& AfterEachItem = {});

} // namespace query
