// The rules of the tree's nodes: the CRUD state, its picture, the recursion
// check, the Expand All walk and the mouse bookkeeping.

#include <viewer/CrudState.h>
#include <viewer/ExpandAllDriver.h>
#include <viewer/MouseBookkeeping.h>
#include <viewer/ViewTree.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// State 31 counts as holding no letter: with use 100008 it goes to 13, the number of U alone. A
// use that is no CRUD letter, such as 438, leaves -1 as it is, and a state that already has the
// letter stays put, as 15 does with R.
TEST(CrudStateTest, TheSevenNamedCases) {
    EXPECT_EQ(viewer::crudStateAfter(-1, 100007), 12);
    EXPECT_EQ(viewer::crudStateAfter(12, 100006), 5);
    EXPECT_EQ(viewer::crudStateAfter(5, 100010), 1);
    EXPECT_EQ(viewer::crudStateAfter(1, 100009), 15);
    EXPECT_EQ(viewer::crudStateAfter(31, 100008), 13);
    EXPECT_EQ(viewer::crudStateAfter(-1, 438), -1);
    EXPECT_EQ(viewer::crudStateAfter(15, 100007), 15);
}

// The letters of a state as a set, from the pictures' own list.
std::set<char> lettersOf(std::int32_t state) {
    // A state's number is its position here plus one, so the order matters: state 5 is CR at index
    // 4, state 12 is R at index 11. Moving a string changes what the tests expect.
    const char* const patterns[] = {"CRU", "CRD", "CUD", "RUD", "CR", "CU", "CD", "RU",
                                    "RD",  "UD",  "C",   "R",   "U",  "D",  "CRUD"};
    // -1, 0 and whatever lies above 15, 31 among them, has no letters and must not reach the index
    // below.
    if (state < 1 || state > 15)
        return {};
    const std::string letters = patterns[state - 1];
    return {letters.begin(), letters.end()};
}

// Works out the expected letters by set union instead of a second table of states: state 12 (R)
// with use 100006 (C) gives {C, R}, so crudStateAfter must return 5.
TEST(CrudStateTest, EveryStateAndUseGivesTheUnionOfTheirLetters) {
    const struct {
        std::int32_t use;
        const char* letters;
    } uses[] = {{100006, "C"},   {100007, "R"},   {100008, "U"}, {100009, "D"},
                {100010, "CU"},  {100011, "CRUD"}, {438, ""},     {0, ""}};
    for (std::int32_t state = -1; state <= 31; ++state) {
        for (const auto& use : uses) {
            SCOPED_TRACE(std::to_string(state) + " + " + std::to_string(use.use));
            std::set<char> expected = lettersOf(state);
            expected.insert(use.letters, use.letters + std::char_traits<char>::length(use.letters));
            const std::int32_t result = viewer::crudStateAfter(state, use.use);
            // Comparing letters would accept 0 or 31 here, since both read as an empty set. The
            // exact -1 is asked for, so state 31 with use 438 must fall back to -1.
            if (expected.empty())
                EXPECT_EQ(result, -1);
            else
                EXPECT_EQ(lettersOf(result), expected);
        }
    }
}

TEST(CrudStateTest, StatesFifteenAndThirtyOneShowTheirOwnPictures) {
    EXPECT_EQ(viewer::statePictureOf(15), 17);
    EXPECT_EQ(viewer::statePictureOf(31), 16);
    EXPECT_EQ(viewer::statePictureOf(-1), -1);
    EXPECT_EQ(viewer::statePictureOf(0), -1);
    for (std::int32_t state = 1; state <= 14; ++state)
        EXPECT_EQ(viewer::statePictureOf(state), state);
}

TQZItem entry(std::int32_t file, std::int32_t object, std::int32_t entryID,
              std::int32_t package = 0) {
    return TQZItem(file, 1, 2, 3, package, object, entryID, 0, 0);
}

TEST(CheckRecursionTest, AGrandchildEqualToItsGrandparentIsMarked) {
    ViewTree tree;
    ViewNode& root = tree.addRoot("A", entry(1, 1, 1));
    ViewNode& child = ViewTree::addChild(root, "B", entry(1, 1, 2));
    ViewNode& grandchild = ViewTree::addChild(child, "A", entry(1, 1, 1));
    // Both items are entry(1, 1, 1), two levels apart; the node between differs in its entry,
    // which does not stop the search upwards. The check also writes: it changes the caption of the
    // node it marks.
    EXPECT_TRUE(viewer::checkRecursion(grandchild));
    EXPECT_EQ(grandchild.Caption, "A !!! Recursive Track from here !!!");
    EXPECT_FALSE(viewer::checkRecursion(child));
    EXPECT_EQ(child.Caption, "B");
    EXPECT_FALSE(viewer::checkRecursion(root));
}

TEST(CheckRecursionTest, ThePackageIsIgnoredAndEveryEqualAncestorCounts) {
    ViewTree tree;
    ViewNode& root = tree.addRoot("A", entry(1, 1, 1, 7));
    ViewNode& same = ViewTree::addChild(root, "A", entry(1, 1, 1, 8));
    ViewNode& again = ViewTree::addChild(same, "A", entry(1, 1, 1, 9));
    EXPECT_TRUE(viewer::checkRecursion(again));
    // One suffix for each equal ancestor, same and root, although the packages are 9, 8 and 7.
    EXPECT_EQ(again.Caption,
              "A !!! Recursive Track from here !!! !!! Recursive Track from here !!!");
    // Any other identifier differing is no recursion; nodes without an item neither.
    ViewNode& other = ViewTree::addChild(root, "S", TQZItem(1, 1, 2, 3, 7, 1, 1, 5, 0));
    EXPECT_FALSE(viewer::checkRecursion(other));
    ViewNode& placeholder = *ViewTree::addPlaceholder(root);
    EXPECT_FALSE(viewer::checkRecursion(placeholder));
    ViewNode& variable =
        ViewTree::addChild(root, "V", TQZDataItem("A", "", 1, 1, 1, 1, 1, 1, 0, 0, 20520));
    EXPECT_FALSE(viewer::checkRecursion(variable));
}

TEST(ExpandAllDriverTest, EachNodeIsExpandedBeforeItsChildrenAndEachLevelAsReached) {
    ViewTree tree;
    ViewNode& root = tree.addRoot("R", entry(1, 0, 0));
    ViewTree::addPlaceholder(root);
    std::vector<std::string> order;
    // An expansion that replaces the placeholder by two children, two levels deep.
    viewer::ExpandAllDriver::run(root, [&](ViewNode& node) {
        order.push_back(node.Caption);
        if (!node.neverExpanded())
            return;
        tree.deleteChildren(node);
        if (node.level() >= 2)
            return;
        for (const char* name : {"a", "b"}) {
            ViewNode& child = ViewTree::addChild(node, node.Caption + name, entry(1, 1, 1));
            ViewTree::addPlaceholder(child);
        }
    });
    // Depth first: Raa and Rab come before Rb. They do not exist when the walk starts, so the
    // driver has to look at a node's children after its callback has returned. Level 2 makes no
    // children, which leaves 1 + 2 + 4 = 7 nodes.
    EXPECT_EQ(order, (std::vector<std::string>{"R", "Ra", "Raa", "Rab", "Rb", "Rba", "Rbb"}));
    EXPECT_EQ(tree.count(), 7u);
    // All three names begin with ExpandAll, so a test for that prefix alone would answer All for
    // each of them.
    EXPECT_EQ(viewer::expandAllKindOf("ExpandAllwithinObject1"), viewer::ExpandAllKind::WithinObject);
    EXPECT_EQ(viewer::expandAllKindOf("ExpandAllwithinPackage1"),
              viewer::ExpandAllKind::WithinPackage);
    EXPECT_EQ(viewer::expandAllKindOf("ExpandAll1"), viewer::ExpandAllKind::All);
}

TEST(MouseBookkeepingTest, ThePressThatToggledANodeSelectsNothing) {
    ViewTree tree;
    ViewNode& node = tree.addRoot("N", entry(1, 0, 0));
    viewer::MouseBookkeeping mouse;
    // Has to come before the press: the press uses up the mark, so it holds for one press and the
    // next one selects normally.
    mouse.toggled();
    auto result = mouse.press(viewer::MouseButton::Left, false, &node);
    EXPECT_TRUE(result.clearSelection);
    EXPECT_EQ(result.selectAlone, nullptr);
    EXPECT_FALSE(mouse.NodeToggled);
    EXPECT_FALSE(mouse.ClickSelected);
    // The next plain press selects the node alone.
    result = mouse.press(viewer::MouseButton::Left, false, &node);
    EXPECT_EQ(result.selectAlone, &node);
    EXPECT_TRUE(mouse.ClickSelected);
    // Shift or Ctrl leaves the selection to the tree; a right press keeps the node for the popup.
    result = mouse.press(viewer::MouseButton::Left, true, &node);
    EXPECT_FALSE(result.clearSelection);
    EXPECT_FALSE(mouse.ClickSelected);
    result = mouse.press(viewer::MouseButton::Right, false, &node);
    EXPECT_FALSE(result.clearSelection);
    EXPECT_EQ(mouse.PopupNode, &node);
    // A left press on no node drops the kept popup node and still counts as a selecting click.
    mouse.press(viewer::MouseButton::Left, false, nullptr);
    EXPECT_EQ(mouse.PopupNode, nullptr);
    EXPECT_TRUE(mouse.ClickSelected);
    mouse.activated();
    EXPECT_FALSE(mouse.ClickSelected);
}

} // namespace
