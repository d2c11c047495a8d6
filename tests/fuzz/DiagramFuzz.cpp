// Fuzz target: each input is a diagram document (.gv). It is opened as the
// diagram controller opens one; a document that reads is written again and,
// when small enough to lay out within the run's time limit, drawn as SVG by
// the graph library from what the reader kept.

#include "FuzzInput.h"

#include <office/DiagramDocument.h>
#include <office/DiagramRender.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
office::DiagramRenderer* renderer = nullptr;  // the same
// A track of the program's is drawn in seconds at hundreds of shapes; random
// graphs of that size take the library longer than the run allows.
constexpr std::size_t kDrawnShapes = 40;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    renderer = new office::DiagramRenderer;
    // The font and layout libraries fill caches of their own on the first
    // drawing and keep them for the process; drawn once here, they are not
    // taken for leaks of the first input.
    office::DiagramGraph warmUp;
    warmUp.shapes.resize(2);
    warmUp.shapes[0].text = "MAIN";
    warmUp.shapes[0].style = {{"shape", "record"}, {"style", "filled"}};
    warmUp.shapes[1].text = "SUB";
    office::DiagramShape uses;
    uses.begin = 0;
    uses.end = 1;
    uses.text = "Uses";
    warmUp.shapes.push_back(uses);
    (void)renderer->render(warmUp.toDot(), "svg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("Fuzz.gv", Data, Size);
    try {
        office::DiagramDocument document = office::DiagramDocument::open(path);
        const std::string dot = document.graph.toDot();
        if (document.graph.shapes.size() <= kDrawnShapes)
            (void)renderer->render(dot, "svg");
    } catch (const std::exception&) {
        // refused with its reason
    }
    return 0;
}
