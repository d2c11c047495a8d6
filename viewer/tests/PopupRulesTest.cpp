// The popup menu's rules without a window: the selection clean-up as the menu
// opens, the consistency test of "Show in", the one-node items, the expand rule
// row by row, and the track items.

#include "TreeDump.h"

#include <viewer/PopupRules.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::PopupItems;
using viewer::ViewNode;
using viewer::ViewSettings;
using viewer::ViewTree;

// A system over an object over an entry over a code row over a data word, and a
// message node; everything expanded but the second object.
class PopupRulesTest : public ::testing::Test {
public:
    PopupRulesTest() { build({}); }
    // Refills all eight pointers, so after each call a test has to select its nodes again and must
    // not use one it kept from before.
    void build(const ViewSettings& settings) {
        tree.reset(settings);
        message = &tree.addRoot("  *** No Hits with current Filter Settings ***");
        system = &tree.addRoot("Payroll", TQZItem(0, 5, 0, 0, 0, 0, 0, 0, 0), 3);
        // From here down, each level sets one more identifier of the item: the object 7 in sixth
        // place, the entry 3 in seventh, the code row 40 in eighth, the data word 2000 in ninth.
        // The last argument is the icon.
        object = &ViewTree::addChild(*system, "PAYPROG [Program]", TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), 18);
        entry = &ViewTree::addChild(*object, "MAIN [PAYPROG]", TQZItem(1, 0, 0, 0, 0, 7, 3, 0, 0), 29);
        row = &ViewTree::addChild(*entry, "  MOVE A TO B", TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 0), 33);
        word = &ViewTree::addChild(*row, "B", TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 2000), 35);
        other = &ViewTree::addChild(*system, "SCREEN [Form]", TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0), 16);
        hidden = &ViewTree::addChild(*other, "INIT [SCREEN]", TQZItem(2, 0, 0, 0, 0, 1, 1, 0, 0), 29);
        // The form is left out, which is what hides INIT [SCREEN]; the selection clean-up test
        // depends on it.
        system->Expanded = object->Expanded = entry->Expanded = row->Expanded = true;
    }
    PopupItems items(bool inPackage = false) {
        return viewer::popupItems(tree, [inPackage](const TQZItem&) { return inPackage; });
    }
    // Selects in the order given, and ShowIn depends on that order. An empty list leaves nothing
    // selected.
    void select(std::initializer_list<ViewNode*> nodes) {
        tree.clearSelection();
        for (ViewNode* node : nodes)
            tree.select(*node);
    }
    std::vector<std::string> selected() const { return viewertest::selectedCaptions(tree); }

    ViewTree tree;
    ViewNode *message, *system, *object, *entry, *row, *word, *other, *hidden;
};

TEST_F(PopupRulesTest, ARightClickOnAnUnselectedNodeMakesItTheSelectionAlone) {
    select({object, entry, row});
    // The return value tells whether the selection was changed: true here, where the clicked node
    // replaces three others, false in the next test, where it is one of them.
    EXPECT_TRUE(viewer::cleanSelection(tree, other));
    EXPECT_EQ(selected(), std::vector<std::string>{"SCREEN [Form]"});
}

TEST_F(PopupRulesTest, ARightClickInsideTheSelectionKeepsIt) {
    select({object, entry, row});
    EXPECT_FALSE(viewer::cleanSelection(tree, entry));
    EXPECT_EQ(selected().size(), 3u);
    EXPECT_FALSE(viewer::cleanSelection(tree, nullptr));
}

TEST_F(PopupRulesTest, MessageNodesAndHiddenNodesLeaveTheSelection) {
    select({message, object, hidden});
    // A right click on the message node selects nothing in its place.
    EXPECT_TRUE(viewer::cleanSelection(tree, message));
    // Two nodes go for different reasons: message has no item, hidden lies under a node that is
    // not expanded. The clicked node is itself one of those removed, so it does not take over the
    // selection.
    EXPECT_EQ(selected(), std::vector<std::string>{"PAYPROG [Program]"});
    EXPECT_FALSE(message->Selected);
    EXPECT_FALSE(hidden->Selected);
}

// Direction matters: an entry may follow its object but not come before it, and a system mixed
// with an object fails both ways round. Two objects of different files pass.
TEST_F(PopupRulesTest, ShowInNeedsOneNodeOrAConsistentSelection) {
    ViewNode& second = ViewTree::addChild(*system, "OTHER [Program]", TQZItem(3, 0, 0, 0, 0, 4, 0, 0, 0), 18);
    const struct {
        const char* name;
        std::vector<ViewNode*> nodes;
        bool enabled;
    } cases[] = {
        {"nothing", {}, false},
        {"one-node", {system}, true},
        {"two-objects", {object, &second}, true},
        {"object-then-system", {object, system}, false},
        {"system-then-object", {system, object}, false},
        {"entry-then-object", {entry, object}, false},
        {"object-then-entry", {object, entry}, true},
    };
    // Here row is the table's row and hides the fixture's code row of the same name.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        tree.clearSelection();
        for (ViewNode* node : row.nodes)
            tree.select(*node);
        EXPECT_EQ(items().ShowIn, row.enabled);
    }
}

// Identifiers alone do not settle these items. The data word carries the code row's identifiers
// plus one of its own, yet ShowRulesforRow stays off for it. Program and form fill the same places
// but have icons 18 and 16, and FormViewer is on for the form.
TEST_F(PopupRulesTest, OneNodeItemsFollowItsIdentifiersAndIcon) {
    const struct {
        const char* name;
        ViewNode* node;
        bool formViewer, editor, objectInformation, rowsAround, rulesForRow;
    } cases[] = {
        {"system", system, false, false, false, false, false},
        {"program", object, false, true, true, true, false},
        {"form", other, true, true, true, true, false},
        {"entry", entry, false, true, false, true, false},
        {"code-row", row, false, true, false, true, true},
        {"data-word", word, false, true, false, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        select({row.node});
        const PopupItems state = items();
        EXPECT_EQ(state.FormViewer, row.formViewer);
        EXPECT_EQ(state.Editor, row.editor);
        EXPECT_EQ(state.ObjectInformation, row.objectInformation);
        EXPECT_EQ(state.ShowRowsAround, row.rowsAround);
        EXPECT_EQ(state.ShowRulesforRow, row.rulesForRow);
        EXPECT_TRUE(state.Properties);
    }
    select({object, entry});
    EXPECT_FALSE(items().Properties);
    EXPECT_FALSE(items().Editor);
}

// The child may be selected first, unlike for ShowIn. A grandparent with its grandchild does not
// count, nor does a chain of three.
TEST_F(PopupRulesTest, DependentRowsNeedTwoNodesOfWhichOneIsTheOthersParent) {
    ViewSettings dependencies;
    dependencies.Dependencies = true;
    build(dependencies);
    select({entry, object});
    EXPECT_TRUE(items().ShowDependentRows);
    select({object, row});
    EXPECT_FALSE(items().ShowDependentRows);
    select({object, entry, row});
    EXPECT_FALSE(items().ShowDependentRows);
    build({});
    select({object, entry});
    EXPECT_FALSE(items().ShowDependentRows) << "only in the Dependencies view";
}

TEST_F(PopupRulesTest, TheExpandRuleRowByRow) {
    // In the top-down Dependencies view inPackage decides ExpandAllwithinPackage: for the entry it
    // goes on and off with the flag while the other two items stay on. Bottom-up, being in a
    // package does not switch that item on. Without Dependencies, ExpandAll needs BottomUp.
    const struct {
        const char* name;
        bool dependencies, bottomUp, option;
        // A pointer to a member, not a node: build() runs for each row of the table and replaces
        // the nodes, so the node is looked up afterwards through this->*. A plain ViewNode* would
        // still hold a node of an earlier build.
        ViewNode* PopupRulesTest::*node;
        bool inPackage;
        bool all, withinObject, withinPackage;
    } cases[] = {
        {"distribution-top-down", false, false, false, &PopupRulesTest::entry, true, false, false, false},
        {"distribution-bottom-up", false, true, false, &PopupRulesTest::entry, true, true, false, false},
        {"dependencies-bottom-up-object", true, true, false, &PopupRulesTest::object, true, true, false, false},
        {"dependencies-bottom-up-entry", true, true, false, &PopupRulesTest::entry, true, true, true, false},
        {"top-down-entry-in-package", true, false, false, &PopupRulesTest::entry, true, true, true, true},
        {"top-down-entry-no-package", true, false, false, &PopupRulesTest::entry, false, true, true, false},
        {"top-down-object-in-package", true, false, false, &PopupRulesTest::object, true, true, false, true},
        {"top-down-object-no-package", true, false, false, &PopupRulesTest::object, false, true, false, false},
        {"top-down-object-with-option", true, false, true, &PopupRulesTest::object, true, false, false, false},
        {"top-down-system", true, false, false, &PopupRulesTest::system, true, false, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ViewSettings settings;
        settings.Dependencies = row.dependencies;
        settings.BottomUp = row.bottomUp;
        settings.Option = row.option;
        build(settings);
        select({this->*row.node});
        const PopupItems state = items(row.inPackage);
        EXPECT_EQ(state.ExpandAll, row.all);
        EXPECT_EQ(state.ExpandAllwithinObject, row.withinObject);
        EXPECT_EQ(state.ExpandAllwithinPackage, row.withinPackage);
    }
    ViewSettings bottomUp;
    bottomUp.BottomUp = true;
    build(bottomUp);
    // One entry alone gets ExpandAll with these settings, as the table's second row shows, so it
    // is the second node that turns it off.
    select({object, entry});
    EXPECT_FALSE(items().ExpandAll) << "one node only";
}

TEST_F(PopupRulesTest, TrackItemsFollowTheTrackCheck) {
    ViewSettings dependencies;
    dependencies.Dependencies = true;
    build(dependencies);
    // Object, entry and row are linked parent to child without a gap, which makes a complete
    // track. Without the entry, in the next part, the selection is queried as loose nodes and the
    // track is offered for completion.
    select({object, entry, row});
    PopupItems state = items();
    EXPECT_TRUE(state.QueryTrack);
    EXPECT_FALSE(state.QuerySelection);
    EXPECT_TRUE(state.AddTrack);
    EXPECT_FALSE(state.AutoCompleteTrack);
    EXPECT_TRUE(state.AddtoWorkList);

    select({object, row});
    state = items();
    EXPECT_FALSE(state.QueryTrack);
    EXPECT_TRUE(state.QuerySelection);
    EXPECT_FALSE(state.AddTrack);
    EXPECT_TRUE(state.AutoCompleteTrack);

    select({});
    state = items();
    EXPECT_FALSE(state.QuerySelection);
    EXPECT_FALSE(state.AddtoWorkList);
    EXPECT_FALSE(state.ShowIn);

    build({});
    // Same chain, other view: the query falls back to QuerySelection, while AddTrack stays on in
    // both.
    select({object, entry, row});
    state = items();
    EXPECT_FALSE(state.QueryTrack) << "a track queries only in the Dependencies view";
    EXPECT_TRUE(state.QuerySelection);
    EXPECT_TRUE(state.AddTrack);
}

} // namespace
