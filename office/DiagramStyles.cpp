/*
 * Provides the drawing attributes of each master from a style file, which is first written from
 * built-in defaults when it does not exist. load then reads the file section by section, keeps
 * what droppedStyleAttribute accepts and notes the rest. After that the file decides: has and of
 * look at what was loaded, not at the defaults, so a default master missing from an existing file
 * is not filled in.
 */
#include "DiagramStyles.h"

#include "DiagramAttributes.h"

#include <platform/Exception.h>
#include <platform/IniFile.h>

#include <filesystem>

namespace office {

namespace {

// One built-in master. Its attributes have to pass droppedStyleAttribute, because load reads them
// back from the file and filters them like any others.
struct DefaultStyle {
    const char* master;
    const char* attributes; // name=value pairs, ";"-separated
};

// Item shapes by the kind of item; objects by their kind of source, each a
// colour of its own; connectors of uses solid, of distributions dashed.
constexpr DefaultStyle kDefaults[] = {
    {"PartOf", "style=dashed;arrowhead=empty"},
    {"Uses", "style=solid;arrowhead=normal"},
    {"System", "shape=box3d;style=filled;fillcolor=lightsteelblue"},
    {"Computer", "shape=box3d;style=filled;fillcolor=lightblue"},
    {"Application", "shape=tab;style=filled;fillcolor=lightcyan"},
    {"Database", "shape=cylinder;style=filled;fillcolor=lightyellow"},
    {"Common Source", "shape=folder;style=filled;fillcolor=lightgrey"},
    {"Package", "shape=folder;style=filled;fillcolor=wheat"},
    {"Object", "shape=box;style=\"rounded,filled\";fillcolor=white"},
    {"ObjectP", "shape=box;style=\"rounded,filled\";fillcolor=palegreen"},
    {"ObjectA", "shape=box;style=\"rounded,filled\";fillcolor=lightpink"},
    {"ObjectV", "shape=box;style=\"rounded,filled\";fillcolor=plum"},
    {"ObjectT", "shape=box;style=\"rounded,filled\";fillcolor=khaki"},
    {"ObjectF", "shape=box;style=\"rounded,filled\";fillcolor=lightsalmon"},
    {"ObjectC", "shape=box;style=\"rounded,filled\";fillcolor=aquamarine"},
    {"Record", "shape=record;style=filled;fillcolor=lightgoldenrod"},
    {"RecordT", "shape=record;style=filled;fillcolor=burlywood"},
    {"SubObject", "shape=box;style=\"dashed,rounded\""},
    {"Entry", "shape=ellipse;style=filled;fillcolor=honeydew"},
    {"Data", "shape=note;style=filled;fillcolor=ivory"},
    {"DataP", "shape=note;style=filled;fillcolor=mistyrose"},
};

// Splits at ";" and then at the first "=", and takes off one pair of enclosing quotes:
// style="rounded,filled";fillcolor=white gives style as rounded,filled and fillcolor as white.
// Quotes do not protect a ";", so a value cannot contain one. A repeated name keeps its last
// value.
std::map<std::string, std::string> parse(std::string_view Attributes) {
    std::map<std::string, std::string> answer;
    while (!Attributes.empty()) {
        std::size_t end = Attributes.find(';');
        std::string_view pair = Attributes.substr(0, end);
        std::size_t equals = pair.find('=');
        std::string value(pair.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        answer[std::string(pair.substr(0, equals))] = value;
        // The test for npos is needed: npos + 1 wraps to 0, and the last pair would be parsed
        // again without end.
        Attributes = end == std::string_view::npos ? std::string_view() : Attributes.substr(end + 1);
    }
    return answer;
}

} // namespace

// Lists the built-in masters in table order, whatever the style file holds. The list is built on
// the first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& diagramMasterNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const DefaultStyle& style : kDefaults)
            list.emplace_back(style.master);
        return list;
    }();
    return names;
}

DiagramStyles DiagramStyles::load(const std::string& Path) {
    if (!std::filesystem::exists(Path)) {
        platform::IniFile fresh(Path);
        for (const DefaultStyle& style : kDefaults) {
            for (const auto& [name, value] : parse(style.attributes))
                fresh.writeString(style.master, name, value);
        }
        fresh.save({});
    }
    // The file is read from disk even when it was just written, so a first run and a later one
    // take the same path.
    const platform::IniFile file(Path);
    DiagramStyles styles;
    styles.m_path = Path;
    for (const std::string& section : file.sections()) {
        // The entry is made before its keys are checked, so a section whose attributes are all
        // dropped is still a known master, with an empty map.
        std::map<std::string, std::string>& attributes = styles.m_masters[section];
        for (const std::string& key : file.sectionKeys(section)) {
            const std::string value = file.readString(section, key, "");
            if (const std::optional<std::string> why = droppedStyleAttribute(key, value)) {
                styles.m_dropped.push_back("[" + section + "] " + key + "=" +
                                           value.substr(0, 40) + (value.size() > 40 ? "..." : "") +
                                           " dropped, " + *why);
                continue;
            }
            attributes[key] = value;
        }
    }
    return styles;
}

bool DiagramStyles::has(std::string_view Master) const { return m_masters.contains(Master); }

// The reference points into this object and must not outlive it. Callers that cannot be sure of
// the master ask has first, since an unknown one throws.
const std::map<std::string, std::string>& DiagramStyles::of(std::string_view Master) const {
    auto found = m_masters.find(Master);
    if (found == m_masters.end())
        throw platform::Exception("The master \"" + std::string(Master) +
                                  "\" is not in the style file " + m_path);
    return found->second;
}

} // namespace office
