// The distribution view on a source database loaded from the JDK's java.base
// (below the folder VELTRANE_JDK_SRC names, loaded as the Java load benchmark
// loads it). The database is kept in the build's bench folder and loaded only
// when it holds no file yet. Each case refreshes a top-down view at one level
// (limit 100) and expands every root, or follows the chain system, computer,
// application, package, object and entry; it reports the refresh time, the
// median and worst expansion and the node counts. One more case saves a view
// of at least 10,000 nodes, collapsed branches among them, as a view document
// and opens it again in a new window; it reports both times and fails when the
// reopened tree differs.

#include "JavaBaseView.h"

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>
#include <viewer/tests/ViewDump.h>

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

using viewerbench::javaBase;
using viewerbench::openView;

struct Times {
    std::vector<double> expansions;
    double refresh = 0;
    std::size_t children = 0;
};

double refreshAt(TQZView& view, const char* level) {
    view.rbDistribution->setChecked(true);
    view.rbTopDown->setChecked(true);
    view.cbViewBy->setCurrentIndex(view.cbViewBy->findText(level));
    view.tbRootItemLimit->setText("100");
    const Clock::time_point start = Clock::now();
    view.RefreshCurrentView();
    return seconds(start);
}

void expand(TQZView& view, viewer::ViewNode& node, Times& times) {
    const Clock::time_point start = Clock::now();
    view.NodeExpanded(view.tvMain, &node);
    times.expansions.push_back(seconds(start));
    times.children += node.Children.size();
}

void report(benchmark::State& state, Times& times, std::size_t roots) {
    std::sort(times.expansions.begin(), times.expansions.end());
    state.counters["refresh s"] = times.refresh;
    state.counters["roots"] = static_cast<double>(roots);
    state.counters["expansions"] = static_cast<double>(times.expansions.size());
    state.counters["children"] = static_cast<double>(times.children);
    if (!times.expansions.empty()) {
        state.counters["median expansion s"] = times.expansions[times.expansions.size() / 2];
        state.counters["worst expansion s"] = times.expansions.back();
    }
}

void BM_ExpandEveryRoot(benchmark::State& state, const char* level) {
    testsupport::SourceLoad* load = javaBase();
    TQZView* view = load != nullptr ? openView(*load) : nullptr;
    if (view == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    for (auto _ : state) {
        Times times;
        times.refresh = refreshAt(*view, level);
        std::vector<viewer::ViewNode*> roots;
        for (const auto& root : view->Tree().roots())
            if (root->neverExpanded())
                roots.push_back(root.get());
        for (viewer::ViewNode* root : roots)
            expand(*view, *root, times);
        if (view->Tree().roots().size() < 100)
            state.SkipWithError("fewer than 100 roots");
        report(state, times, view->Tree().roots().size());
    }
}

void BM_ExpandTheChain(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    TQZView* view = load != nullptr ? openView(*load) : nullptr;
    if (view == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    for (auto _ : state) {
        Times times;
        times.refresh = refreshAt(*view, "System");
        // system, computer, application, package or object, object, entry
        viewer::ViewNode* node =
            view->Tree().empty() ? nullptr : view->Tree().roots().front().get();
        int depth = 0;
        std::string chain;
        for (; node != nullptr && node->neverExpanded() && depth < 6; ++depth) {
            chain += (chain.empty() ? "" : " > ") + node->Caption;
            expand(*view, *node, times);
            // The first child that can be opened and is a loaded item.
            viewer::ViewNode* next = nullptr;
            for (const auto& child : node->Children)
                if (next == nullptr && child->neverExpanded() && child->item() != nullptr &&
                    child->item()->GetItemID() != TQZItem().GetItemID())
                    next = child.get();
            node = next;
        }
        state.counters["depth"] = depth;
        state.SetLabel(chain);
        report(state, times, view->Tree().roots().size());
    }
}

void BM_SaveAndReopenView(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    TQZView* view = load != nullptr ? openView(*load) : nullptr;
    if (view == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    const std::string document = std::string(VN_BIN_DIR) + "/../bench/viewer-java-base/Large.vnv";
    for (auto _ : state) {
        view->rbDistribution->setChecked(true);
        view->rbTopDown->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText("Object"));
        view->tbRootItemLimit->setText("2000");
        view->RefreshCurrentView();
        std::vector<viewer::ViewNode*> roots;
        for (const auto& root : view->Tree().roots())
            roots.push_back(root.get());
        std::size_t expanded = 0;
        for (viewer::ViewNode* root : roots) {
            if (view->Tree().count() >= 10000)
                break;
            if (!root->neverExpanded())
                continue;
            view->NodeExpanded(view->tvMain, root);
            // Every third branch read goes back to collapsed, its children kept.
            if (++expanded % 3 == 0)
                root->Expanded = false;
        }
        view->MirrorTree();
        const std::size_t nodes = view->Tree().count();
        const std::string before = viewertest::dumpView(*view);

        const Clock::time_point saving = Clock::now();
        view->SaveViewDoc(document);
        state.counters["save s"] = seconds(saving);

        const Clock::time_point opening = Clock::now();
        const std::string answer = load->engine().NewWindow("View", document, "Main", nullptr, "Open");
        state.counters["reopen s"] = seconds(opening);
        state.counters["nodes"] = static_cast<double>(nodes);
        state.counters["document MB"] = static_cast<double>(fs::file_size(document)) / 1e6;
        TQZView* reopened = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* other = qobject_cast<TQZView*>(window); other != nullptr && other != view)
                reopened = other;
        if (!answer.empty() || reopened == nullptr) {
            state.SkipWithError(("reopening failed: " + answer).c_str());
            return;
        }
        if (nodes < 10000)
            state.SkipWithError("fewer than 10,000 nodes");
        else if (viewertest::dumpView(*reopened) != before)
            state.SkipWithError("the reopened tree differs from the saved one");
        reopened->close();
        QApplication::processEvents();
    }
}

BENCHMARK_CAPTURE(BM_ExpandEveryRoot, Object, "Object")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ExpandEveryRoot, Data, "Data")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ExpandTheChain)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SaveAndReopenView)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
