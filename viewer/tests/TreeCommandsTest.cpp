// The commands on the tree as a whole, without a widget: the copy text, the
// search with its directions and case, Select All over what shows, the change
// of the selection by a caption's beginning (collapsed branches included),
// the count text, and the serial that names a node past its end.

#include "TreeDump.h"

#include <viewer/TreeCommands.h>

#include <gtest/gtest.h>

namespace {

using viewer::FindRequest;
using viewer::ViewNode;
using viewer::ViewTree;

// The tree owns the nodes and the pointers only refer to them, so a test that deletes nodes or
// resets the tree must not use the pointers to those nodes afterwards.
class TreeCommandsTest : public ::testing::Test {
protected:
    // ROOT (expanded) > Child (expanded) > grandchild; Main (collapsed) > main, MAIN; OTHER.
    TreeCommandsTest() {
        root = &tree.addRoot("ROOT", TQZItem(1, 0, 0, 0, 0, 1, 0, 0, 0));
        child = &ViewTree::addChild(*root, "Child");
        grandchild = &ViewTree::addChild(*child, "grandchild");
        mainRoot = &tree.addRoot("Main");
        hiddenLower = &ViewTree::addChild(*mainRoot, "main entry");
        hiddenUpper = &ViewTree::addChild(*mainRoot, "MAINLY");
        other = &tree.addRoot("OTHER");
        // Both flags are needed for grandchild to show, as one collapsed ancestor hides a whole
        // branch. Main is left as it was made, which is collapsed.
        root->Expanded = child->Expanded = true;
    }
    std::vector<std::string> selected() const { return viewertest::selectedCaptions(tree); }

    ViewTree tree;
    ViewNode *root, *child, *grandchild, *mainRoot, *hiddenLower, *hiddenUpper, *other;
};

// The list runs from the top down with each node before its children. Main itself is in it, since
// being collapsed hides only what lies below.
TEST_F(TreeCommandsTest, VisibleNodesLeaveOutCollapsedBranches) {
    EXPECT_EQ(viewer::visibleNodes(tree),
              (std::vector<ViewNode*>{root, child, grandchild, mainRoot, other}));
}

// A single selected node gives its bare caption, without indent or line end. Several give one line
// each, in the reverse order of selection, indented by one blank and four more a level: 1 for
// ROOT, 5 for Child, 9 for grandchild.
TEST_F(TreeCommandsTest, CopyText) {
    struct Case {
        const char* name;
        std::vector<ViewNode*> selection;
        std::string text;
    };
    const Case cases[] = {
        {"one-node-its-caption-alone", {child}, "Child"},
        {"root-then-child-reversed", {root, child}, "     Child\n ROOT\n"},
        {"level-two-has-nine-blanks", {grandchild, other}, " OTHER\n         grandchild\n"},
        {"nothing-selected", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.clearSelection();
        for (ViewNode* node : c.selection)
            tree.select(*node);
        EXPECT_EQ(viewer::copyText(tree), c.text);
    }
    // A node without caption adds no line.
    ViewNode& blank = ViewTree::addChild(*root, "");
    // Two nodes are selected, so the form with indent and line end is used although only one line
    // comes out.
    tree.clearSelection();
    tree.select(*root);
    tree.select(blank);
    EXPECT_EQ(viewer::copyText(tree), " ROOT\n");
}

// A search down with a start looks from the node after it, and without one from the first node,
// that node included. Only visible nodes are looked at and the search stops at either end of the
// tree.
TEST_F(TreeCommandsTest, Find) {
    struct Case {
        const char* name;
        ViewNode* from;
        FindRequest request;
        ViewNode* hit;
    };
    // In a request the first flag means down and the second match case. Going up from OTHER for
    // "child" passes Main and hits grandchild before Child, because the text may stand anywhere in
    // a caption.
    const Case cases[] = {
        {"lower-case-finds-capitals", nullptr, {"other", true, false}, other},
        {"match-case-does-not", nullptr, {"other", true, true}, nullptr},
        {"match-case-exact", nullptr, {"OTHER", true, true}, other},
        {"no-start-begins-at-the-first-node", nullptr, {"root", true, false}, root},
        {"down-goes-on-after-the-start", root, {"child", true, false}, child},
        {"contains-not-only-begins", root, {"CHILD", true, false}, child},
        {"down-from-child-next-is-grandchild", child, {"child", true, false}, grandchild},
        {"up-with-no-start-looks-at-the-first-node-only", nullptr, {"OTHER", false, false},
         nullptr},
        {"up-with-no-start-first-node-matches", nullptr, {"ROOT", false, false}, root},
        {"up-goes-back-from-the-start", other, {"child", false, false}, grandchild},
        {"no-wrap-around", other, {"ROOT", true, false}, nullptr},
        {"collapsed-branches-are-not-searched", nullptr, {"MAINLY", true, false}, nullptr},
        {"a-hidden-start-counts-as-none", hiddenLower, {"ROOT", true, false}, root},
        {"empty-text-finds-nothing", nullptr, {"", true, false}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::findNode(tree, c.from, c.request), c.hit);
    }
}

// The hidden node selected first is gone afterwards, so the command replaces the selection instead
// of adding to it.
TEST_F(TreeCommandsTest, SelectAllTakesTheVisibleNodesFromTheFirst) {
    tree.select(*hiddenLower);
    viewer::selectAll(tree);
    EXPECT_EQ(selected(),
              (std::vector<std::string>{"ROOT", "Child", "grandchild", "Main", "OTHER"}));
    // Collapsed roots: every root, nothing inside them.
    root->Expanded = false;
    // Child still has its own Expanded flag set, but with ROOT collapsed neither it nor grandchild
    // shows.
    viewer::selectAll(tree);
    EXPECT_EQ(selected(), (std::vector<std::string>{"ROOT", "Main", "OTHER"}));
    ViewTree empty;
    viewer::selectAll(empty);
    EXPECT_TRUE(empty.selection().empty());
}

// The last argument selects on true and deselects on false. Case is ignored, and matches join the
// end of the list in tree order, so OTHER stays first. Hidden nodes are reached as well, unlike in
// Select All.
TEST_F(TreeCommandsTest, ChangeSelectionByTheBeginningOfCaptions) {
    tree.select(*other);
    viewer::changeSelection(tree, "MAIN", true);
    EXPECT_EQ(selected(), (std::vector<std::string>{"OTHER", "Main", "main entry", "MAINLY"}));
    // A node already selected stays selected, once.
    viewer::changeSelection(tree, "main", true);
    EXPECT_EQ(selected().size(), 4u);
    // Only beginnings count.
    viewer::changeSelection(tree, "ENTRY", false);
    EXPECT_EQ(selected().size(), 4u);
    viewer::changeSelection(tree, "mainl", false);
    EXPECT_EQ(selected(), (std::vector<std::string>{"OTHER", "Main", "main entry"}));
    // An empty text changes nothing.
    viewer::changeSelection(tree, "", false);
    viewer::changeSelection(tree, "", true);
    EXPECT_EQ(selected(), (std::vector<std::string>{"OTHER", "Main", "main entry"}));
}

// The words around the number are the same for 3 and for 0.
TEST_F(TreeCommandsTest, CountText) {
    EXPECT_EQ(viewer::countText(3), "3 Items is selected");
    EXPECT_EQ(viewer::countText(0), "0 Items is selected");
}

TEST_F(TreeCommandsTest, ASerialNamesItsNodeUntilItGoes) {
    // The number is copied before the delete, since the node cannot be asked for it later. No node
    // answers to 0, so a caller can use 0 for none.
    const std::uint64_t serial = grandchild->Serial;
    EXPECT_EQ(tree.find(serial), grandchild);
    EXPECT_EQ(tree.find(0), nullptr);
    tree.deleteChildren(*child);
    EXPECT_EQ(tree.find(serial), nullptr);
    // Nodes made later never take the number again.
    ViewNode& again = ViewTree::addChild(*child, "grandchild");
    EXPECT_NE(again.Serial, serial);
    // As above, this is read while the root still exists; the reset then ends the roots too.
    const std::uint64_t rootSerial = root->Serial;
    tree.reset({});
    EXPECT_EQ(tree.find(rootSerial), nullptr);
}

} // namespace
