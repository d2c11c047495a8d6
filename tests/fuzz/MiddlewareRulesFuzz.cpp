// Fuzz target: each input is a middleware rules file, read into the engine's
// middleware store as the engine does at start; every rule read is then taken
// apart as the middleware pass applies it and written back as the Middleware
// dialog rewrites the file.

#include "FuzzInput.h"

#include <engine/MiddlewareRulesFile.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/Exception.h>
#include <platform/MemoryTable.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
TQZBaseFunctions* baseFunctions = nullptr; // never destroyed, see FuzzEnvironment
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    baseFunctions = new TQZBaseFunctions(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("rules.csv", Data, Size);
    platform::MemoryTable& rules = baseFunctions->CDS_MIDDLEWARE;
    rules.open();
    rules.emptyTable();
    try {
        baseFunctions->LoadCDS_MIDDLEWAREFromFile(path);
    } catch (const std::exception&) {
        // An offset that is not a number stops the file; the rules before it stay.
    }
    rules.forEachRow([](const platform::MemoryTable::RowView& row) {
        engine::middlewareRule([&row](const char* Field) { return row.value(Field); });
        return true;
    });
    engine::rulesFileText(rules);
    return 0;
}
