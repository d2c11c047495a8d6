#pragma once
// The drawing attributes a diagram's masters may carry, each with the values
// the program draws with. A style file and a diagram document come from
// outside, and the graph library takes whatever it is given: a polygon of a
// hundred million sides, a thousand peripheries, a font or a node a billion
// points large cost it minutes or all the memory there is. So only these
// attributes, within these values, reach it; every other one is dropped.

#include <optional>
#include <string>
#include <string_view>

namespace office {

// Why the master attribute Name="Value" is not drawn; nothing when it is one
// of the program's and within its range.
std::optional<std::string> droppedStyleAttribute(std::string_view Name, std::string_view Value);

// Whether a master of that shape reads its label as record fields, in which
// "{", "}", "|", "<" and ">" structure the label.
bool isRecordShape(std::string_view Shape);

} // namespace office
