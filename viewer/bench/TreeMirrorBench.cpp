// Filling and clearing a view's tree through the mirror into a real tree
// widget on the offscreen platform: 200 roots of 99 children each (20,000
// nodes) by default; the argument scales the number of roots.

#include <viewer/TreeMirror.h>
#include <viewer/ViewTree.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::vector<QIcon> pictures(int count) {
    std::vector<QIcon> icons;
    for (int i = 0; i < count; ++i) {
        QPixmap picture(16, 16);
        // Spreads the hues evenly over the colour circle: with 56 pictures the last is 55 * 360 /
        // 56 = 353, within the 0 to 359 that fromHsv accepts.
        picture.fill(QColor::fromHsv(i * 360 / count, 160, 230));
        icons.emplace_back(picture);
    }
    return icons;
}

// Appends without clearing, so the caller must pass an empty tree to get roots * 100 nodes.
void fill(viewer::ViewTree& tree, std::int64_t roots) {
    for (std::int32_t r = 0; r < roots; ++r) {
        viewer::ViewNode& root =
            tree.addRoot("PROGRAM" + std::to_string(r) + " [Program]",
                         TQZItem(r + 1, 0, 0, 0, 0, 1, 0, 0, 0), 16);
        // Starts at 1 because the root's own item has 0 in the field that e fills; 1 to 99 gives
        // the 99 children.
        for (std::int32_t e = 1; e < 100; ++e)
            viewer::ViewTree::addChild(root, "ENTRY" + std::to_string(e) + " [Entry]",
                                       TQZItem(r + 1, 0, 0, 0, 0, 1, e, 0, 0), 18);
    }
}

// A tree widget with its tree and the mirror between them.
struct Mirrored {
    std::vector<QIcon> icons = pictures(56);
    std::vector<QIcon> states = pictures(19);
    QTreeWidget widget;
    viewer::ViewTree tree;
    // Declared last because it is built from the four members above, and so it is also destroyed
    // before them.
    viewer::TreeMirror mirror{widget, tree, icons, states};
};

void BM_FillTreeThroughMirror(benchmark::State& state) {
    Mirrored m;
    // Binds by position, so the names must follow the member order of Mirrored.
    auto& [icons, states, widget, tree, mirror] = m;
    std::size_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset({});
        // Empties the widget while the clock is stopped, so that the timed rebuild starts from no
        // items and measures filling alone.
        mirror.rebuild();
        fill(tree, state.range(0));
        state.ResumeTiming();
        mirror.rebuild();
        // Counts from the first root's children, which holds as fill gives every root the same
        // number: 200 + 200 * 99 = 20,000. The argument must be at least 1, or there is no first
        // item to ask.
        nodes = static_cast<std::size_t>(widget.topLevelItemCount()) +
                static_cast<std::size_t>(widget.topLevelItemCount()) *
                    static_cast<std::size_t>(widget.topLevelItem(0)->childCount());
    }
    if (nodes != tree.count())
        throw std::runtime_error("the widget holds " + std::to_string(nodes) + " items for " +
                                 std::to_string(tree.count()) + " nodes");
    state.counters["nodes"] = static_cast<double>(nodes);
    // The rate divides by the measured time of the whole run, hence the nodes of one pass times
    // the iterations.
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_ClearTreeThroughMirror(benchmark::State& state) {
    Mirrored m;
    auto& [icons, states, widget, tree, mirror] = m;
    std::size_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Needs no reset first: the tree is new on the first pass and was cleared at the end of
        // each earlier one.
        fill(tree, state.range(0));
        mirror.rebuild();
        // Taken before the reset, after which the tree no longer has these nodes to count.
        nodes = tree.count();
        state.ResumeTiming();
        tree.reset({});
        mirror.rebuild();
        if (widget.topLevelItemCount() != 0)
            throw std::runtime_error("the widget kept items after the tree was cleared");
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(nodes) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FillTreeThroughMirror)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearTreeThroughMirror)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
