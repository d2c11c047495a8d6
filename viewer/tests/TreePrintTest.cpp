// The printout plan of the tree: the header on the first page, one line per
// visible node 80 units apart from y 400, a new page at y 400 without a header
// when a page is full, and an empty tree with its header alone.

#include <viewer/TreePrint.h>

#include <gtest/gtest.h>

namespace {

using viewer::PrintStep;
using viewer::ViewTree;

PrintStep text(int y, std::string caption, int x = 400) {
    return {PrintStep::Kind::Text, x, y, std::move(caption)};
}
const PrintStep kNewPage{PrintStep::Kind::NewPage, 0, 0, {}};

TEST(TreePrintTest, AnEmptyTreePrintsTheHeaderOnly) {
    EXPECT_EQ(viewer::planPrint(ViewTree(), "View [1]", 7000),
              std::vector<PrintStep>{text(200, "Veltrane View [1]")});
}

TEST(TreePrintTest, LinesAreIndentedByLevelAndHiddenNodesLeftOut) {
    ViewTree tree;
    auto& root = tree.addRoot("PAYPROG");
    auto& entry = ViewTree::addChild(root, "MAIN");
    ViewTree::addChild(entry, "MOVE A TO B");
    auto& collapsed = tree.addRoot("OTHER");
    ViewTree::addChild(collapsed, "HIDDEN");
    root.Expanded = entry.Expanded = true;
    EXPECT_EQ(viewer::planPrint(tree, "W", 7000),
              (std::vector<PrintStep>{text(200, "Veltrane W"), text(400, " PAYPROG"),
                                      text(480, "     MAIN"), text(560, "         MOVE A TO B"),
                                      text(640, " OTHER")}));
}

TEST(TreePrintTest, ATallTreeGoesOnAtY400OnANewPageWithoutHeader) {
    ViewTree tree;
    for (const char* caption : {"A", "B", "C", "D", "E", "F"})
        tree.addRoot(caption);
    // Page height 960: lines stand up to y 960 - 400 = 560; the full last page
    // is followed by no empty one.
    EXPECT_EQ(viewer::planPrint(tree, "W", 960),
              (std::vector<PrintStep>{text(200, "Veltrane W"), text(400, " A"), text(480, " B"),
                                      text(560, " C"), kNewPage, text(400, " D"),
                                      text(480, " E"), text(560, " F")}));
}

} // namespace
