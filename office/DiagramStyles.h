#pragma once
// How each master of a diagram is drawn: one INI section per master name,
// its keys Graphviz attributes (shape, style, fillcolor, arrowhead ...; those of
// DiagramAttributes.h, within their ranges). The
// program writes the file with the defaults below when it is missing; the
// user may change it, and a master left out of it fails when a track needs
// it. The object owns its copy of the file's sections.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace office {

// The master names, in the order of the default file.
const std::vector<std::string>& diagramMasterNames();

class DiagramStyles {
public:
    // Reads Path, writing the defaults there first when no file is there.
    // Throws Exception naming the path when it can neither be read nor written.
    static DiagramStyles load(const std::string& Path);

    bool has(std::string_view Master) const;
    // The attributes of Master. Throws Exception naming the master and the
    // file when the file has no section for it.
    const std::map<std::string, std::string>& of(std::string_view Master) const;
    const std::string& path() const { return m_path; }
    // A key the masters are not drawn with, or a value out of the range they
    // use (DiagramAttributes.h), is not taken; one note each.
    const std::vector<std::string>& dropped() const { return m_dropped; }

private:
    std::string m_path;
    std::vector<std::string> m_dropped;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> m_masters;
};

} // namespace office
