#pragma once
// The execution order of an entry track: after the hits of a track search are
// read (each with QRExeOrder 10000 x the position of its item in the where
// clause), the statements of every calling entry are split at its calls into
// the next items of the track, so that the called entries' rows come in
// between, as the program would reach them.
//
// Order numbers: item i's block starts at 10000 x i. The rows of item i before
// its first call, and that call, get 10000 x i + 1; the rows after a call get
// the number just after the called item's subtree (the last item deeper than
// the called one) less 10 per level of item i, ending in 9990 - 10 x level, so
// that a deeper item's remaining rows come before a shallower item's. Call rows
// (QRWordID 0, QRCallToIndex = the called item's position) hold the calling
// statements and are hidden by the filter the pass leaves.
//
// The result is the window's; the data-access object is borrowed for the call.

#include "QueryHandles.h"
#include "QueryResult.h"

#include <cstdint>
#include <optional>
#include <string>

class TQZDataAccessInterface;
class TQZWhereClause;

namespace query {

// One track part's value: "F;O;E:" (or "F;O:" for an object) followed by the
// parent item's "PF;PO;PE", "." and the item's level.
struct TrackPart {
    std::int32_t file = 0, object = 0, entry = 0;
    std::int32_t parentFile = 0, parentObject = 0, parentEntry = 0;
    std::optional<std::int32_t> level; // none without a "."
};
TrackPart parseTrackPart(const std::string& Value);

// Adds the call rows and renumbers every item's rows; leaves the result
// filtered to "QRWordID > 0" (call rows hidden, hit rows shown) and in browse
// state. A track part without a level raises "Could not find ChildTrackLevel
// in VNID" or "Could not find NextChildTrackLevel in VNID".
void orderByExecution(QueryResult& Result, TQZDataAccessInterface& DataAccess,
                      const QueryHandles& Handles, const TQZWhereClause& WhereClause);

} // namespace query
