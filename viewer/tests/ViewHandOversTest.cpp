// What each command hands over, without a window: the nodes it takes and in
// which order, the parallel columns it fills, the track walk through the
// expanded tree, and the mode texts.

#include "HandOverDump.h"

#include <viewer/ViewHandOvers.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::HandOver;
using viewer::ViewNode;
using viewer::ViewTree;

// Expected lines are built from the item's own identifier, so a test pins which item is handed
// over and not how its identifier is spelled.
std::string id(const TQZItem& item) {
    return item.GetItemID();
}

// A program over two entries, the first over a statement over a variable of
// the data flow; a second program. Both programs and the first entry expanded.
class ViewHandOversTest : public ::testing::Test {
protected:
    // The fixture keeps plain pointers to the nodes while it goes on adding siblings and roots, so
    // adding a node must never move an existing one.
    ViewHandOversTest() {
        program = &tree.addRoot("PAYPROG [Program]", TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), 18);
        entry = &ViewTree::addChild(*program, "MAIN [PAYPROG]", TQZItem(1, 0, 0, 0, 0, 7, 3, 0, 0), 29);
        row = &ViewTree::addChild(*entry, "  MOVE A TO B", TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 0), 33);
        // The values 40 and 2000 of the occurrence occur in the later group of numbers alone, so a
        // hand-over that took the first group would be noticed.
        variable = &ViewTree::addChild(
            *row, "B", TQZDataItem("B", "", 1, 7, 3, 1, 7, 3, 40, 2000, 30000), 35);
        second = &ViewTree::addChild(*program, "CLOSE [PAYPROG]", TQZItem(1, 0, 0, 0, 0, 7, 4, 0, 0), 29);
        other = &tree.addRoot("OTHER [Program]", TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0), 18);
        message = &tree.addRoot("  *** Message ***");
        program->Expanded = entry->Expanded = row->Expanded = true;
    }
    // The order of the nodes given is the selection order. The old selection is cleared first
    // because a test calls this repeatedly on one tree; expansion is left as the test set it.
    std::vector<std::string> handOver(HandOver command, std::initializer_list<ViewNode*> nodes) {
        tree.clearSelection();
        for (ViewNode* node : nodes)
            tree.select(*node);
        TQZItems list;
        viewer::fillHandOver(tree, command, list);
        return viewertest::handOverLines(list);
    }

    ViewTree tree;
    ViewNode *program, *entry, *row, *variable, *second, *other, *message;
};

// The nodes are selected as other, message, row, program and come out as program, row, other. The
// message has no item and is dropped without leaving a gap.
TEST_F(ViewHandOversTest, SelectionListsTakeTheItemsInTreeOrder) {
    for (HandOver command : {HandOver::NewView, HandOver::QuerySelection}) {
        SCOPED_TRACE(static_cast<int>(command));
        EXPECT_EQ(handOver(command, {other, message, row, program}),
                  (std::vector<std::string>{id(*program->item()), id(*row->item()), id(*other->item())}));
    }
}

TEST_F(ViewHandOversTest, AVariableHandsOverTheItemOfItsOccurrence) {
    EXPECT_EQ(handOver(HandOver::NewView, {variable}),
              std::vector<std::string>{id(TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 2000))});
}

// Column two is the level, 0 for the program down to 3 for the variable. The statement keeps its
// leading blanks here, unlike in the query track.
TEST_F(ViewHandOversTest, WorkListsTakeTheSelectionOrderWithLevelsAndWholeTexts) {
    EXPECT_EQ(handOver(HandOver::WorkList, {row, program, message, variable}),
              (std::vector<std::string>{id(*row->item()) + " | 2 | [  MOVE A TO B]",
                                        id(*program->item()) + " | 0 | [PAYPROG [Program]]",
                                        id(TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 2000)) + " | 3 | [B]"}));
}

// Program and other share the smallest level 0; program was selected first and starts. Second
// shows below it but is not selected, so it is left out, and other ends the walk. The statement's
// text begins with a blank, so cutting at the first blank leaves nothing. The last column names
// the parent: 1;7;0 for the entry, whose parent is the program.
TEST_F(ViewHandOversTest, QueryTrackWalksFromTheTopNodeWithTextsToTheFirstBlank) {
    EXPECT_EQ(handOver(HandOver::QueryTrack, {row, entry, program, other}),
              (std::vector<std::string>{id(*program->item()) + " | 0 | [PAYPROG] | []",
                                        id(*entry->item()) + " | 1 | [MAIN] | [1;7;0]",
                                        id(*row->item()) + " | 2 | [] | [1;7;3]"}));
}

TEST_F(ViewHandOversTest, TheTrackWalkStopsAtTheTopNodesLevelAndSkipsHiddenNodes) {
    entry->Expanded = false;
    // Among two nodes of the smallest level the first selected starts.
    EXPECT_EQ(handOver(HandOver::QueryTrack, {second, entry, row}),
              (std::vector<std::string>{id(*second->item()) + " | 1 | [CLOSE] | []"}));
    // The same nodes with entry selected first: row is hidden below the collapsed entry, and
    // second, on the level of entry, ends the walk.
    EXPECT_EQ(handOver(HandOver::QueryTrack, {entry, second, row}),
              (std::vector<std::string>{id(*entry->item()) + " | 1 | [MAIN] | []"}));
    EXPECT_TRUE(handOver(HandOver::QueryTrack, {}).empty());
}

// The fourth and fifth columns depend on the parent: a start node gets the no-parent text and -1,
// although its own item is complete.
TEST_F(ViewHandOversTest, TheDiagramGetsParentTextsFileIDsAndIcons) {
    EXPECT_EQ(handOver(HandOver::Diagram, {program, entry, row}),
              (std::vector<std::string>{
                  id(*program->item()) + " | 0 | [PAYPROG [Program]] | [        No Parent        ] | -1 | 18",
                  id(*entry->item()) + " | 1 | [MAIN [PAYPROG]] | [PAYPROG [Program]] | 1 | 29",
                  id(*row->item()) + " | 2 | [  MOVE A TO B] | [MAIN [PAYPROG]] | 1 | 33"}));
    // A start node whose parent is not selected has no parent either.
    EXPECT_EQ(handOver(HandOver::Diagram, {entry, row}).front(),
              id(*entry->item()) + " | 1 | [MAIN [PAYPROG]] | [        No Parent        ] | -1 | 29");
    // Eight blanks on either side of nine characters; the length pins the padding, which is hard
    // to count by eye.
    EXPECT_EQ(std::string(viewer::kNoParent).size(), 25u);
}

// The first flag chooses distribution over dependencies, the second top down over bottom up. A
// view opened from the tree asks for dependencies in the opposite direction: distribution top down
// becomes DependenciesBottomUp. The last flag adds a suffix to the track and diagram modes but
// leaves both new view modes alone.
TEST(ViewModesTest, ModeTextsFromThePanel) {
    const struct {
        const char* name;
        viewer::ModeChoices choices;
        const char* newView;
        const char* fromTree;
        const char* queryTrack;
        const char* diagram;
    } cases[] = {
        {"distribution-top-down", {true, true, "System", false}, "DistributionTopDown",
         "DependenciesBottomUp", "System Track TopDown", "DistributionTopDown"},
        {"dependencies-bottom-up", {false, false, "Object", false}, "DependenciesBottomUp",
         "DependenciesTopDown", "Object Track BottomUp", "DependenciesBottomUp"},
        {"entry-with-option", {false, true, "Entry", true}, "DependenciesTopDown",
         "DependenciesBottomUp", "Entry Track TopDown Execution Order",
         "DependenciesTopDownEntryInSequence"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(viewer::newViewMode(row.choices, false), row.newView);
        EXPECT_EQ(viewer::newViewMode(row.choices, true), row.fromTree);
        EXPECT_EQ(viewer::queryTrackMode(row.choices), row.queryTrack);
        EXPECT_EQ(viewer::diagramMode(row.choices), row.diagram);
    }
}

} // namespace
