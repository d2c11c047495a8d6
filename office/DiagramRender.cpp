#include "DiagramRender.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/Text.h>

#include <graphviz/gvc.h>

#include <filesystem>

namespace office {

namespace {

// One Graphviz context for the whole process, made on the first use and freed
// when the package is unloaded. The text layout plugin keeps a pointer into the
// font list of the context it last measured text for and compares with it on
// its next call, so a context freed and a new one made would have it read
// freed memory.
GVC_t* processContext() {
    static struct Shared {
        GVC_t* gvc = gvContext();
        ~Shared() {
            if (gvc != nullptr)
                gvFreeContext(gvc);
        }
    } shared;
    return shared.gvc;
}

} // namespace

struct DiagramRenderer::Context {
    GVC_t* gvc = nullptr; // the process's
};

DiagramRenderer::DiagramRenderer() : m_context(std::make_unique<Context>()) {
    m_context->gvc = processContext();
    if (m_context->gvc == nullptr)
        throw platform::Exception("Graphviz cannot be set up");
}

DiagramRenderer::~DiagramRenderer() = default;

std::string DiagramRenderer::render(const std::string& Dot, const std::string& Format) {
    Agraph_t* graph = agmemread(Dot.c_str());
    if (graph == nullptr)
        throw platform::Exception("The diagram is no Graphviz document");
    struct Cleanup {
        GVC_t* gvc;
        Agraph_t* graph;
        bool laidOut = false;
        ~Cleanup() {
            if (laidOut)
                gvFreeLayout(gvc, graph);
            agclose(graph);
        }
    } cleanup{m_context->gvc, graph};
    if (gvLayout(m_context->gvc, graph, "dot") != 0)
        throw platform::Exception("The diagram cannot be laid out");
    cleanup.laidOut = true;
    char* data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(m_context->gvc, graph, Format.c_str(), &data, &length) != 0 || data == nullptr)
        throw platform::Exception("The diagram cannot be rendered as " + Format);
    std::string answer(data, length);
    gvFreeRenderData(data);
    return answer;
}

void DiagramRenderer::exportTo(const std::string& Dot, const std::string& Path) {
    const std::string extension =
        platform::upperCase(std::filesystem::path(Path).extension().string());
    std::string format;
    if (extension == ".SVG")
        format = "svg";
    else if (extension == ".PDF")
        format = "pdf";
    else if (extension == ".PNG")
        format = "png";
    else
        throw platform::Exception("A diagram is exported as .svg, .pdf or .png, not as " + Path);
    platform::writeFileAtomically(Path, render(Dot, format));
}

} // namespace office
