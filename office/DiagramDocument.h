#pragma once
// One diagram document: its file ("*.gv" in the program folder's "Diagrams")
// and the graph it holds. A save first keeps the file as it was beside it
// (path + ".previous"), then replaces it atomically, so a crash leaves one of
// the two whole and the last track can be taken back in one step. The object
// owns its graph; the files belong to the folder.

#include "DiagramGraph.h"

#include <string>
#include <vector>

namespace office {

class DiagramDocument {
public:
    // A new, empty document under the first free name "DiagramN.gv" (N from 1)
    // in Folder, which is made when missing, saved at once.
    static DiagramDocument create(const std::string& Folder);
    // Reads Path. Throws Exception naming the path and the reason; nothing is
    // changed then.
    static DiagramDocument open(const std::string& Path);

    const std::string& path() const { return m_path; }
    DiagramGraph graph;
    // What the last open() or undo() dropped of the file's drawing attributes,
    // one note each (DiagramGraph::fromDot).
    std::vector<std::string> dropped;

    // Writes the graph, keeping the file as it was for undo(). Throws
    // Exception naming the path; the files on disk are then as they were.
    void save();
    // Goes back to the version before the last save; false when there is none.
    // Throws Exception when that version cannot be read or put back.
    bool undo();
    bool canUndo() const;

private:
    std::string m_path;
};

} // namespace office
