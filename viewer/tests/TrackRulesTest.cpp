// Tracks on a tree of nodes: the check, the completion, taking a track and
// finding it again, and a variable already on a node's way up.

#include <viewer/TrackRules.h>

#include <gtest/gtest.h>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// The sixth argument is the object and the seventh the entry, and both return in the same places
// of a node key: entry(1, 2) gives a key that begins 12:0:0:0:0:1:2.
TQZItem entry(std::int32_t object, std::int32_t entryID) {
    return TQZItem(12, 0, 0, 0, 0, object, entryID, 0, 0);
}

// R1 > (C1 > G1, C2), R2 > C3; every node expanded.
struct Tracks : ::testing::Test {
    // Each child is added through a reference bound by an earlier initializer, so a parent has to
    // come before its children. The build also fixes the position that ends each node key, where a
    // node counts before its children: r1 is 0, c1 1, g1 2 and c2 3.
    Tracks()
        : r1(tree.addRoot("Main [Program]", entry(1, 0))),
          c1(ViewTree::addChild(r1, "First [Entry]", entry(1, 1))),
          g1(ViewTree::addChild(c1, "   MOVE A TO B IN THE LONGEST STATEMENT",
                                TQZItem(12, 0, 0, 0, 0, 1, 1, 4, 0))),
          c2(ViewTree::addChild(r1, "Second", entry(1, 2))),
          r2(tree.addRoot("Other [Program]", entry(2, 0))),
          c3(ViewTree::addChild(r2, "Third [Entry]", entry(2, 1))) {
        tree.walk([](ViewNode& node) {
            node.Expanded = true;
            return true;
        });
    }
    // Members are initialized in the order they are declared, so the tree has to stand before the
    // references that are bound to its nodes.
    ViewTree tree;
    ViewNode& r1;
    ViewNode& c1;
    ViewNode& g1;
    ViewNode& c2;
    ViewNode& r2;
    ViewNode& c3;
};

// The second argument asks whether the selection would do once its gaps are filled, the third
// fills them. A single node fails with and without the second argument, and so do two roots, since
// no added parent could join them.
TEST_F(Tracks, OneNodeOrTwoRootsAreNoTrack) {
    tree.select(r1);
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, false, false));
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, true, false));
    tree.select(r2);
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, false, false));
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, true, false));
    // Without this, r2 would stay selected and the chain r1, c1, g1 would hold a second root.
    tree.clearSelection();
    tree.select(r1);
    tree.select(c1);
    tree.select(g1);
    EXPECT_TRUE(viewer::checkValidTrackInSelection(tree, false, false));
}

// With c1 unselected, g1 has a gap above it and the plain check fails. The completing call climbs
// from g1 and adds c1 at the end of the list, so the selection keeps the order of selecting, not
// the order of the tree.
TEST_F(Tracks, MissingParentsAreCompletedUpToTheRoot) {
    tree.select(r1);
    tree.select(g1);
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, false, false));
    EXPECT_TRUE(viewer::checkValidTrackInSelection(tree, true, false));
    EXPECT_TRUE(viewer::checkValidTrackInSelection(tree, false, true));
    EXPECT_EQ(tree.selection(), (std::vector<ViewNode*>{&r1, &g1, &c1}));
    EXPECT_TRUE(viewer::checkValidTrackInSelection(tree, false, false));
}

// Climbing from c3 ends at r2 and does not meet r1. The question with the second argument still
// answers true here, so that answer alone does not promise a valid track; only the plain check
// after the completion settles it.
TEST_F(Tracks, ACompletionInAnotherRootStopsThereAndIsStillNoTrack) {
    tree.select(r1);
    tree.select(c3);
    EXPECT_TRUE(viewer::checkValidTrackInSelection(tree, true, false));
    viewer::checkValidTrackInSelection(tree, false, true);
    EXPECT_EQ(tree.selection(), (std::vector<ViewNode*>{&r1, &c3, &r2}));
    EXPECT_FALSE(viewer::checkValidTrackInSelection(tree, false, false));
}

// The nodes are selected out of tree order on purpose: g1 is the lowest although c1 was selected
// last, so the caption goes by level and the keys by selection order.
TEST_F(Tracks, ATrackIsCaptionedByItsTopAndLowestNodeAndKeyedByPosition) {
    tree.select(r1);
    tree.select(g1);
    tree.select(c1);
    const TTrack track = viewer::takeTrack(tree);
    // The top caption loses its bracketed part; the lowest loses its leading blanks and is cut to
    // 20 characters, which ends it at the L of LONGEST.
    EXPECT_EQ(track.Caption, "Main - MOVE A TO B IN THE L");
    // A key is the nine numbers of the item and then the node's position in the whole tree, so g1
    // ends in 2 though it is listed second.
    EXPECT_EQ(track.Items, (std::vector<std::string>{"12:0:0:0:0:1:0:0:0:0", "12:0:0:0:0:1:1:4:0:2",
                                                     "12:0:0:0:0:1:1:0:0:1"}));
    EXPECT_EQ(viewer::trackCaptionPart(c2), "Second");

    // Taken and shown in the same tree, a track selects the same nodes; a
    // collapsed branch opens at the node's parent.
    tree.clearSelection();
    // Only c1 is collapsed, so the callback must run once, for c1 as the parent of g1; r1 is still
    // open and is not reported.
    c1.Expanded = false;
    std::vector<ViewNode*> opened;
    EXPECT_TRUE(viewer::restoreTrack(tree, track, [&](ViewNode& parent) {
        parent.Expanded = true;
        opened.push_back(&parent);
    }));
    EXPECT_EQ(tree.selection(), (std::vector<ViewNode*>{&r1, &g1, &c1}));
    EXPECT_EQ(opened, (std::vector<ViewNode*>{&c1}));
}

// The new root has the same item and position as the old one, so its key 12:0:0:0:0:1:0:0:0:0 is
// found. The key of c1 has no match, as position 1 now holds a placeholder without data, and the
// restore reports false.
TEST_F(Tracks, ATrackOfAnotherTreeIsNotRestored) {
    tree.select(r1);
    tree.select(c1);
    const TTrack track = viewer::takeTrack(tree);
    // The refreshed tree holds the roots only.
    tree.reset({});
    tree.addRoot("Main [Program]", entry(1, 0));
    ViewTree::addPlaceholder(*tree.roots().back());
    const auto ignore = [](ViewNode&) {};
    EXPECT_FALSE(viewer::restoreTrack(tree, track, ignore));
    EXPECT_EQ(tree.selection().size(), 1u); // the nodes found before stay selected
}

// The key takes 12, 1, 2, 9 and 3000 from the later numbers of the data item, not the scope 12, 1,
// 0 before them, and ends in position 4, right after c2 at 3. The placeholder has no key, so three
// selected nodes give two keys and two nodes come back.
TEST_F(Tracks, AVariableTakesItsKeyFromItsOccurrenceAndANodeWithoutDataIsSkipped) {
    ViewNode& variable =
        ViewTree::addChild(c2, "WS-A", TQZDataItem("WS-A", "", 12, 1, 0, 12, 1, 2, 9, 3000, 0));
    ViewNode& placeholder = *ViewTree::addPlaceholder(c2);
    tree.select(c2);
    tree.select(variable);
    tree.select(placeholder);
    const TTrack track = viewer::takeTrack(tree);
    EXPECT_EQ(track.Items, (std::vector<std::string>{"12:0:0:0:0:1:2:0:0:3",
                                                     "12:0:0:0:0:1:2:9:3000:4"}));
    EXPECT_EQ(viewer::nodeKey(tree, placeholder), std::nullopt);
    tree.clearSelection();
    EXPECT_TRUE(viewer::restoreTrack(tree, track, [](ViewNode&) {}));
    EXPECT_EQ(tree.selection(), (std::vector<ViewNode*>{&c2, &variable}));
}

// The search starts at the children of the grandparent and goes on upwards. For againA these are
// the children of a, which hold only B, and then those of root, where the first A matches in word
// and qualifier.
TEST(DataItemExistsInTrackTest, AVariableAmongTheChildrenOfAnAncestorIsFound) {
    ViewTree tree;
    // The nodes differ in word, qualifier and scope file alone, so each expectation below turns on
    // one of these or on the place in the tree.
    const auto variable = [](const char* word, const char* qualifier, std::int32_t scopeFile) {
        return TQZDataItem(word, qualifier, scopeFile, 1, 0, 5, 1, 0, 0, 0, 20520);
    };
    ViewNode& root = tree.addRoot("root", TQZItem(5, 0, 0, 0, 0, 1, 0, 0, 0));
    ViewNode& a = ViewTree::addChild(root, "A", variable("A", "", 5));
    ViewNode& b = ViewTree::addChild(a, "B", variable("B", "", 5));
    ViewNode& againA = ViewTree::addChild(b, "A", variable("A", "", 5));
    ViewNode& qualified = ViewTree::addChild(b, "A", variable("A", "REC", 5));
    ViewNode& lower = ViewTree::addChild(b, "a", variable("a", "", 5));
    EXPECT_TRUE(viewer::dataItemExistsInTrack(againA));
    EXPECT_FALSE(viewer::dataItemExistsInTrack(qualified));
    EXPECT_FALSE(viewer::dataItemExistsInTrack(lower)); // words compare exactly
    EXPECT_FALSE(viewer::dataItemExistsInTrack(b));     // its grandparent's children hold no B
    EXPECT_FALSE(viewer::dataItemExistsInTrack(a));     // no grandparent

    // A variable without a scope file is not followed by the test.
    ViewNode& unscoped = ViewTree::addChild(root, "C", variable("C", "", 0));
    // The shape root, C, D, C is the one that was found for A above; the scope file 0 is the only
    // thing that turns the answer to false.
    ViewNode& under = ViewTree::addChild(unscoped, "D", variable("D", "", 0));
    ViewNode& againC = ViewTree::addChild(under, "C", variable("C", "", 0));
    EXPECT_FALSE(viewer::dataItemExistsInTrack(againC));
}

} // namespace
