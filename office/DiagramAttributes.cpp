/*
 * Checks a drawing attribute against a fixed list of names and values, and gives the reason when
 * it fails. droppedStyleAttribute looks the name up in a table and hands the value to that row's
 * checker, which compares whole words, character classes or a number's range. The checkers keep no
 * state, so calls can come in any order. An accepted value holds none of the characters the DOT
 * writer would encode, and the graph code relies on this when it reads styles back without
 * decoding them.
 */
#include "DiagramAttributes.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace office {

namespace {

// The comparison is exact, including case: "Box" does not match "box".
bool oneOf(std::string_view Value, std::initializer_list<std::string_view> Allowed) {
    return std::find(Allowed.begin(), Allowed.end(), Value) != Allowed.end();
}

// Shapes with a fixed outline; "polygon" and its sides, skew and distortion are
// not among them.
bool isShape(std::string_view Value) {
    return oneOf(Value, {"box", "box3d", "tab", "cylinder", "folder", "record", "Mrecord",
                         "ellipse", "oval", "circle", "note", "component", "rect", "rectangle",
                         "square", "plaintext", "plain", "diamond", "hexagon", "octagon",
                         "parallelogram", "house", "invhouse", "trapezium", "egg", "underline"});
}

// Takes the list apart from the left: "rounded,filled" gives "rounded", then "filled" with no
// comma after it, and passes. A fifth part fails, and so does an empty part as in "solid,".
// Nothing is trimmed, so a blank after a comma fails too.
bool isStyle(std::string_view Value) {
    int parts = 0;
    while (true) {
        const std::size_t comma = Value.find(',');
        if (++parts > 4 || !oneOf(Value.substr(0, comma), {"solid", "dashed", "dotted", "bold",
                                                            "rounded", "filled", "diagonals",
                                                            "invis"}))
            return false;
        if (comma == std::string_view::npos)
            return true;
        Value.remove_prefix(comma + 1);
    }
}

bool isArrow(std::string_view Value) {
    return oneOf(Value, {"normal", "empty", "none", "vee", "dot", "odot", "inv", "invempty",
                         "invdot", "invodot", "diamond", "odiamond", "ediamond", "box", "obox",
                         "tee", "open", "halfopen", "crow"});
}

// One colour by name or as "#RRGGBB" or "#RRGGBBAA": no list of colours, which
// the library reads as a gradient of as many stops.
bool isColor(std::string_view Value) {
    // Has to come before front(), which is undefined on an empty view.
    if (Value.empty())
        return false;
    if (Value.front() == '#')
        return (Value.size() == 7 || Value.size() == 9) &&
               std::all_of(Value.begin() + 1, Value.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                          (c >= 'A' && c <= 'F');
               });
    return Value.size() <= 32 && std::all_of(Value.begin(), Value.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool isFontName(std::string_view Value) {
    return !Value.empty() && Value.size() <= 64 &&
           std::all_of(Value.begin(), Value.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == ' ' || c == '-' || c == '_' || c == '.' || c == ',';
           });
}

// from_chars stops at the first character that cannot belong to the number, so "12pt" leaves stop
// short of end and fails. A leading blank or plus sign fails as well, and a NaN parses but fails
// both comparisons.
bool isNumberIn(std::string_view Value, double Least, double Most) {
    double number = 0;
    const char* end = Value.data() + Value.size();
    const auto [stop, error] = std::from_chars(Value.data(), end, number);
    return !Value.empty() && error == std::errc() && stop == end && number >= Least &&
           number <= Most;
}

} // namespace

std::optional<std::string> droppedStyleAttribute(std::string_view Name, std::string_view Value) {
    struct Rule {
        std::string_view name;
        bool (*accepts)(std::string_view);
        // Completes the sentence "its value is not ...", so it has to read as a noun phrase.
        const char* range;
    };
    static const Rule rules[] = {
        {"shape", isShape, "a shape of fixed outline"},
        {"style", isStyle, "up to four of solid, dashed, dotted, bold, rounded, filled, "
                           "diagonals, invis"},
        {"fillcolor", isColor, "one colour"},
        {"color", isColor, "one colour"},
        {"fontcolor", isColor, "one colour"},
        {"arrowhead", isArrow, "one arrow shape"},
        {"arrowtail", isArrow, "one arrow shape"},
        {"dir", [](std::string_view v) { return oneOf(v, {"forward", "back", "both", "none"}); },
         "forward, back, both or none"},
        {"fontname", isFontName, "a font name of up to 64 characters"},
        {"fontsize", [](std::string_view v) { return isNumberIn(v, 1, 72); }, "1 to 72"},
        {"penwidth", [](std::string_view v) { return isNumberIn(v, 0, 10); }, "0 to 10"},
    };
    // No name has two rows, so the first match decides: fontsize "90" gives "its value is not 1 to
    // 72". A name without a row reaches the last return.
    for (const Rule& rule : rules) {
        if (rule.name != Name)
            continue;
        if (rule.accepts(Value))
            return std::nullopt;
        return "its value is not " + std::string(rule.range);
    }
    return std::string("it is not an attribute the diagrams are drawn with");
}

bool isRecordShape(std::string_view Shape) {
    return Shape == "record" || Shape == "Mrecord";
}

} // namespace office
