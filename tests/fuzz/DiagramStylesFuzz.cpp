// Fuzz target: each input is the diagram masters' style file
// (Veltrane_Template.ini). It is read as drawing a track reads it, and the
// attributes of every master are asked for.

#include "FuzzInput.h"

#include <office/DiagramStyles.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("Veltrane_Template.ini", Data, Size);
    try {
        const office::DiagramStyles styles = office::DiagramStyles::load(path);
        for (const std::string& master : office::diagramMasterNames())
            if (styles.has(master))
                (void)styles.of(master).size();
    } catch (const std::exception&) {
        // refused with its reason
    }
    return 0;
}
