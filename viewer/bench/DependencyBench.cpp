// The dependencies view on the source database loaded from the JDK's java.base
// (the database the distribution benchmark keeps in the build's bench folder,
// loaded when it holds no file yet). One case refreshes a top-down view at the
// level Object (limit 100: one dependency test per root) and follows a called
// chain of depth 5 top-down, each step the first child that can be opened;
// another does the same bottom-up along the callers (each from the first root
// whose chain is that deep; where none is, a chain of depth 5 found by a
// depth-first search is expanded again on a fresh tree); a third follows the data flow of the first use
// of a variable that gives a value, three steps deep. Each reports the refresh, every
// expansion and the chain as times and children counts. Every statement the
// readings issued is then looked at with EXPLAIN QUERY PLAN on a connection of
// its own: a case fails when one reads QZDEPENDENCIES, QZWORD, QZROW or
// QZDATAFLOW whole.

#include "JavaBaseView.h"

#include <viewer/DependencyReading.h>
#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

using viewerbench::javaBase;
using viewerbench::openView;

// The statements of the readings while it lives.
class Statements {
public:
    Statements() {
        viewer::setStatementTrace([this](const std::string& sql) { m_seen.insert(sql); });
    }
    ~Statements() { viewer::setStatementTrace({}); }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    // The first statement whose plan reads one of the large tables whole, with
    // that plan line; "" when there is none.
    std::string wholeScan() const {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((viewerbench::javaBaseHome() + "/main.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            return "cannot open the database";
        }
        std::string found;
        for (const std::string& sql : m_seen) {
            sqlite3_stmt* plan = nullptr;
            if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan,
                                   nullptr) != SQLITE_OK) {
                found = sql + ": " + sqlite3_errmsg(db);
                sqlite3_finalize(plan);
                break;
            }
            while (found.empty() && sqlite3_step(plan) == SQLITE_ROW) {
                const std::string line = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
                for (const char* table : {"QZDEPENDENCIES", "QZWORD", "QZROW", "QZDATAFLOW"})
                    if (line.rfind(std::string("SCAN ") + table, 0) == 0 &&
                        (line.size() == 5 + std::string(table).size() ||
                         line[5 + std::string(table).size()] == ' '))
                        found = sql + " -> " + line;
            }
            sqlite3_finalize(plan);
            if (!found.empty())
                break;
        }
        sqlite3_close(db);
        return found;
    }
    std::size_t count() const { return m_seen.size(); }

private:
    std::set<std::string> m_seen;
};

struct Times {
    double refresh = 0;
    std::vector<double> expansions;
    std::vector<std::size_t> children;
    double chain = 0;
};

void refresh(TQZView& view, const char* level, bool bottomUp, Times& times) {
    view.rbDependencies->setChecked(true);
    (bottomUp ? view.rbBottomUp : view.rbTopDown)->setChecked(true);
    view.cbViewBy->setCurrentIndex(view.cbViewBy->findText(level));
    view.cbOption->setChecked(false);
    view.tbRootItemLimit->setText("100");
    const Clock::time_point start = Clock::now();
    view.RefreshCurrentView();
    times.refresh = seconds(start);
}

void expand(TQZView& view, viewer::ViewNode& node, Times& times) {
    const Clock::time_point start = Clock::now();
    view.NodeExpanded(view.tvMain, &node);
    times.expansions.push_back(seconds(start));
    times.children.push_back(node.Children.size());
}

// Expands the node, then the first of its children that can be opened, and so
// on, as deep as the depth; answers the chain of captions.
std::string follow(TQZView& view, viewer::ViewNode& start, int depth, Times& times) {
    std::string chain;
    viewer::ViewNode* node = &start;
    for (int level = 0; node != nullptr && level < depth; ++level) {
        chain += (chain.empty() ? "" : " > ") + node->Caption;
        expand(view, *node, times);
        viewer::ViewNode* next = nullptr;
        for (const auto& child : node->Children)
            if (next == nullptr && child->neverExpanded())
                next = child.get();
        node = next;
    }
    return chain;
}

// Whether a chain of the depth starts at the node (each step a child that can
// be opened), with at most budget expansions; path gets the child positions.
bool search(TQZView& view, viewer::ViewNode& node, int depth, int& budget,
            std::vector<std::size_t>& path) {
    if (budget-- <= 0)
        return false;
    view.NodeExpanded(view.tvMain, &node);
    if (depth == 1)
        return true;
    for (std::size_t k = 0; k < node.Children.size(); ++k) {
        viewer::ViewNode& child = *node.Children[k];
        if (child.neverExpanded() && search(view, child, depth - 1, budget, path)) {
            path.insert(path.begin(), k);
            return true;
        }
    }
    return false;
}

// Expands the root and the children at the positions of the path, timed.
std::string replay(TQZView& view, const std::vector<std::size_t>& path, Times& times) {
    std::string chain;
    const auto& roots = view.Tree().roots();
    viewer::ViewNode* node = path.front() < roots.size() ? roots[path.front()].get() : nullptr;
    for (std::size_t step = 1; node != nullptr; ++step) {
        chain += (chain.empty() ? "" : " > ") + node->Caption;
        expand(view, *node, times);
        node = step < path.size() && path[step] < node->Children.size()
                   ? node->Children[path[step]].get()
                   : nullptr;
    }
    return chain;
}

void report(benchmark::State& state, const Times& times, const Statements& statements) {
    state.counters["refresh s"] = times.refresh;
    state.counters["chain s"] = times.chain;
    for (std::size_t k = 0; k < times.expansions.size(); ++k) {
        state.counters["step " + std::to_string(k + 1) + " s"] = times.expansions[k];
        state.counters["step " + std::to_string(k + 1) + " children"] =
            static_cast<double>(times.children[k]);
    }
    state.counters["statements"] = static_cast<double>(statements.count());
    const std::string scan = statements.wholeScan();
    if (!scan.empty())
        state.SkipWithError(("reads a table whole: " + scan).c_str());
}

void BM_Chain(benchmark::State& state, bool bottomUp) {
    testsupport::SourceLoad* load = javaBase();
    TQZView* view = load != nullptr ? openView(*load) : nullptr;
    if (view == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    for (auto _ : state) {
        Statements statements;
        Times times;
        refresh(*view, "Object", bottomUp, times);
        state.counters["roots"] = static_cast<double>(view->Tree().roots().size());
        // The first root from which the rule reaches the depth.
        std::vector<viewer::ViewNode*> roots;
        for (const auto& root : view->Tree().roots())
            if (root->neverExpanded())
                roots.push_back(root.get());
        // The first chain of depth 5, or else the deepest.
        std::string deepest;
        Times best = times;
        int tried = 0;
        for (viewer::ViewNode* root : roots) {
            ++tried;
            Times attempt = times;
            const Clock::time_point start = Clock::now();
            const std::string chain = follow(*view, *root, 5, attempt);
            attempt.chain = seconds(start);
            if (attempt.expansions.size() > best.expansions.size()) {
                best = attempt;
                deepest = chain;
            }
            if (best.expansions.size() == 5)
                break;
        }
        times = best;
        state.counters["roots tried"] = tried;
        // No first-child chain is that deep: a depth-first search finds a
        // chain of depth 5, which a fresh tree then expands step by step.
        bool searched = false;
        if (times.expansions.size() < 5) {
            std::vector<std::size_t> path;
            Times unused;
            refresh(*view, "Object", bottomUp, unused);
            int budget = 2000;
            for (std::size_t k = 0; k < view->Tree().roots().size() && path.empty(); ++k) {
                viewer::ViewNode& root = *view->Tree().roots()[k];
                if (root.neverExpanded() && search(*view, root, 5, budget, path))
                    path.insert(path.begin(), k);
            }
            if (!path.empty()) {
                Times fresh;
                refresh(*view, "Object", bottomUp, fresh);
                const Clock::time_point start = Clock::now();
                deepest = replay(*view, path, fresh);
                fresh.chain = seconds(start);
                times = fresh;
                searched = true;
            }
        }
        state.counters["searched"] = searched ? 1 : 0;
        state.counters["depth"] = static_cast<double>(times.expansions.size());
        state.SetLabel(deepest);
        if (times.expansions.size() < 2)
            state.SkipWithError("no root has a child that can be opened");
        report(state, times, statements);
    }
}

void BM_DataFlow(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase();
    TQZView* view = load != nullptr ? openView(*load) : nullptr;
    if (view == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    // The giving word of the first flow that starts at a use of a variable.
    platform::StringList sql;
    sql.add("SELECT w.QZWord, w.QZFileID, w.QZObjectID, w.QZEntryID, w.QZStatementID, "
            "w.QZWordID, w.QZLanguageID FROM QZDATAFLOW f JOIN QZWORD w ON w.QZFileID = "
            "f.QZFromFileID AND w.QZStatementID = f.QZFromStatementID AND w.QZWordID = "
            "f.QZFromWordID WHERE w.QZWordType = 438 ORDER BY f.QZFromFileID, "
            "f.QZFromStatementID, f.QZFromWordID LIMIT 1");
    const std::unique_ptr<core::DataSet> first = load->db().GetQuery(nullptr, sql, false);
    if (!first || first->eof()) {
        state.SkipWithError("the database holds no data flow from a variable");
        return;
    }
    const auto number = [&](std::int32_t column) { return first->value(column).toInt32(); };
    const TQZDataItem item(first->value(0).toString(), "", number(1), number(2), 0, number(1),
                           number(2), number(3), number(4), number(5), number(6));
    load->db().Commit(true, false);
    for (auto _ : state) {
        Statements statements;
        Times times;
        refresh(*view, "Data", false, times);
        view->Tree().reset(view->Tree().settings());
        viewer::ViewNode& root = view->Tree().addRoot(" " + item.Word, item, 35);
        viewer::ViewTree::addPlaceholder(root);
        view->MirrorTree();
        const Clock::time_point start = Clock::now();
        const std::string chain = follow(*view, root, 3, times);
        times.chain = seconds(start);
        state.SetLabel(chain);
        report(state, times, statements);
    }
}

BENCHMARK_CAPTURE(BM_Chain, TopDown, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Chain, BottomUp, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DataFlow)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
