#pragma once
// Draws DOT documents with the Graphviz library: laid out by dot, rendered
// to SVG for the diagram window or exported as SVG, PDF or PNG. Every object
// uses the one Graphviz context of the process; use them from one thread only
// (Graphviz is not thread-safe), which the UI thread is.

#include <memory>
#include <string>

namespace office {

class DiagramRenderer {
public:
    // Throws Exception when Graphviz cannot be set up.
    DiagramRenderer();
    ~DiagramRenderer();
    DiagramRenderer(const DiagramRenderer&) = delete;
    DiagramRenderer& operator=(const DiagramRenderer&) = delete;

    // The document rendered in Format ("svg", "pdf", "png"). Throws Exception
    // for a document dot cannot read or lay out.
    std::string render(const std::string& Dot, const std::string& Format);
    // Writes the rendering to Path (atomically), the format by its extension.
    void exportTo(const std::string& Dot, const std::string& Path);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace office
