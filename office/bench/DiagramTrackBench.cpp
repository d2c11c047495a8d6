// A dependency track of 500 items from a loaded java.base (the JDK's sources
// below the folder that VELTRANE_JDK_SRC names) drawn by the diagram
// controller into a fresh document: placed, saved and rendered to SVG for the
// diagram window. The load is set-up; its database stays in the build's
// bench folder, so a later run only checks it. Each run checks that the
// document holds one shape per distinct object of the track and one connector
// per caller and callee pair. Without the sources the benchmark is skipped.

#include "../tests/DependencyTrack.h"

#include <office/TQZVisioController.h>

#include <core/TQZItems.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/ScriptedDialogService.h>

#include <tests/support/SourceLoad.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTrackItems = 500;

// The distinct objects of a track and its distinct caller and callee pairs,
// read from the tree order of the hand-over: a node's caller is the nearest
// node before it one level up.
std::pair<std::size_t, std::size_t> expectedCounts(const TQZItems& Items) {
    std::set<officetest::ObjectKey> objects;
    std::set<std::pair<officetest::ObjectKey, officetest::ObjectKey>> pairs;
    std::vector<officetest::ObjectKey> path; // the caller at each level
    for (std::int32_t i = 0; i < Items.Count(); ++i) {
        const officetest::ObjectKey key{Items.Items[i].FileID, Items.Items[i].ObjectID};
        const auto level = static_cast<std::size_t>(Items.Levels[i]);
        objects.insert(key);
        path.resize(level);
        if (level > 0 && path[level - 1] != key)
            pairs.insert({path[level - 1], key});
        path.push_back(key);
    }
    return {objects.size(), pairs.size()};
}

void BM_DrawSaveRenderTrack(benchmark::State& state) {
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base")) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    const std::string home = std::string(VN_BIN_DIR) + "/../bench/office_diagram_bench_home/";
    fs::create_directories(home);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs(dialogs);
    testsupport::SourceLoad load(home, {"QZLIB0370.so"}, {"LangDef_Java"});
    load.load((fs::path(root) / "java.base").string());

    // The object that uses the most others, its track cut at 500 items.
    const officetest::ObjectUses uses(load.db());
    officetest::ObjectKey top{0, 0};
    std::size_t most = 0;
    for (const auto& [caller, callees] : uses.callees) {
        if (callees.size() > most) {
            most = callees.size();
            top = caller;
        }
    }
    TQZItems items;
    officetest::addTrack(items, uses, top, kTrackItems);
    const auto [shapes, connectors] = expectedCounts(items);

    TQZVisioController controller(nullptr, &load.engine(), "", "Main", "");
    for (auto _ : state) {
        state.PauseTiming();
        controller.RefreshContent(nullptr, nullptr, "New");
        state.ResumeTiming();
        controller.RefreshContent(nullptr, &items, "DependenciesTopDown");
        state.PauseTiming();
        const office::DiagramDocument* document = controller.activeDocument();
        if (document == nullptr || !dialogs.texts().empty()) {
            state.SkipWithError(dialogs.texts().empty() ? "no document" : dialogs.texts().front().c_str());
            break;
        }
        if (document->graph.itemCount() != static_cast<int>(shapes) ||
            document->graph.connectorCount() != static_cast<int>(connectors)) {
            const std::string counts = std::to_string(document->graph.itemCount()) + " shapes, " +
                                       std::to_string(document->graph.connectorCount()) +
                                       " connectors, not " + std::to_string(shapes) + " and " +
                                       std::to_string(connectors);
            state.SkipWithError(counts.c_str());
            break;
        }
        fs::remove(document->path());
        fs::remove(document->path() + ".previous");
        state.ResumeTiming();
    }
    state.counters["items"] = items.Count();
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["connectors"] = static_cast<double>(connectors);
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(items.Count()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_DrawSaveRenderTrack)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
