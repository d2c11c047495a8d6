#pragma once
// Drawing a handed-over track into a diagram graph: one item shape per
// distinct item, placed level by level, and one connector per parent and child
// pair. Shapes and connectors already in the graph are found again and reused,
// so a track added twice adds nothing but, in entry-in-sequence mode, a line
// per item on the labels of its connectors.

#include "DiagramGraph.h"

#include <core/TQZItem.h>

#include <cstdint>
#include <string>
#include <string_view>

class TQZItems;

namespace office {

class DiagramStyles;

// What follows the first "[" of Text (all of it without one), trimmed, less a
// closing "]" at its end.
std::string bracketName(std::string_view Text);
// Text before its first "[" (all of it without one), trimmed.
std::string entryName(std::string_view Text);
// The marker of a possible call, in any case: " Possible ".
bool isPossibleCall(std::string_view Text);
// The master of an item by its IDs and its node's image index; empty for an
// item with none of the IDs a diagram draws.
std::string masterOf(const TQZItem& Item, std::int32_t Icon, bool EntryInSequence);

struct TrackOptions {
    bool topDown = true;
    bool distribution = false;
    bool entryInSequence = false;
};

// Draws Items into Graph with the masters' attributes from Styles. Throws
// Exception when a master the track needs is not in Styles; the shapes drawn
// before it stay in Graph.
void populateDiagram(DiagramGraph& Graph, const DiagramStyles& Styles, const TQZItems& Items,
                     const TrackOptions& Options);

} // namespace office
