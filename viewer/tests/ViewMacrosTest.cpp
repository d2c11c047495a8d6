// The view codes of the macros without a window: what each column sets, the
// names that are no view code, the wizard's choice by icon, and the first track
// the query macros select.

#include <viewer/ViewMacros.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// A code has fixed columns: six for the level, padded with blanks, two for DP or DI, two for TD or
// BU, three for EXE and three for EXF. In "ObjectDPBU   EXF" the three blanks hold the place of
// EXE, so the option stays off while EXF still sets the expansion.
TEST(ViewMacrosTest, CodesSetWhatTheirColumnsSay) {
    using viewer::Level;
    const struct {
        const char* name;
        // No value means that the code leaves this setting open, either because its columns are
        // blank or because the name ends before them. The two plain flags have no such third
        // state.
        std::optional<Level> viewBy;
        std::optional<bool> dependencies, topDown;
        bool option, expand;
    } cases[] = {
        {"Entry DPTDEXE", Level::Entry, true, true, true, false},
        {"ObjectDPBU   EXF", Level::Object, true, false, false, true},
        {"ObjectDPTDEXEEXF", Level::Object, true, true, true, true},
        {"ObjectDITD   EXF", Level::Object, false, true, false, true},
        {"Code  DPTD   EXF", Level::Code, true, true, false, true},
        {"Object", Level::Object, std::nullopt, std::nullopt, false, false},
        {"      DI", std::nullopt, false, std::nullopt, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<viewer::ViewCode> code = viewer::parseViewCode(row.name);
        // This must stop the test, since the lines below read through the optional.
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->viewBy, row.viewBy);
        EXPECT_EQ(code->dependencies, row.dependencies);
        EXPECT_EQ(code->topDown, row.topDown);
        EXPECT_EQ(code->option, row.option);
        EXPECT_EQ(code->expandFirst, row.expand);
    }
    // Near misses: a stray seventh character, unknown or lower-case letters, EXF in the columns of
    // EXE, and a seventeenth character after a full code. Data is refused too, although it is a
    // level of the view.
    for (const char* name : {"Foo", "", "Objects", "ObjectXXTD", "ObjectDPtd", "ObjectDPTDEXF",
                             "ObjectDPTD   EXFX", "Entry DPTDEXE   "  "x", "Data  DPTD"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(viewer::parseViewCode(name).has_value());
    }
}

// For icon 16 the language decides, with the border between 29999, bottom up, and 30000, top down;
// without a language there is no direction. The other icons listed here are given no language, and
// all but 3 still get a direction.
TEST(ViewMacrosTest, TheWizardChoosesTheDirectionByTheIcon) {
    using viewer::WizardDirection;
    const struct {
        std::int32_t icon;
        std::optional<std::int32_t> language;
        WizardDirection direction;
    } cases[] = {
        {52, std::nullopt, WizardDirection::BottomUp}, {20, std::nullopt, WizardDirection::BottomUp},
        {54, std::nullopt, WizardDirection::BottomUp}, {22, std::nullopt, WizardDirection::BottomUp},
        {18, std::nullopt, WizardDirection::TopDown},  {16, 30000, WizardDirection::TopDown},
        {16, 29999, WizardDirection::BottomUp},        {16, std::nullopt, WizardDirection::None},
        {3, std::nullopt, WizardDirection::None},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.icon);
        EXPECT_EQ(viewer::wizardDirection(row.icon, row.language), row.direction);
    }
}

TEST(ViewMacrosTest, TheFirstTrackIsTheFirstRootAndWhatShowsBelowIt) {
    ViewTree tree;
    ViewNode& program = tree.addRoot("PAYPROG [Program]", TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), 18);
    ViewNode& entry = ViewTree::addChild(program, "MAIN [PAYPROG]", TQZItem(1, 0, 0, 0, 0, 7, 3, 0, 0), 29);
    ViewTree::addChild(entry, "  MOVE A TO B", TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 0), 33);
    ViewNode& closing = ViewTree::addChild(program, "CLOSE [PAYPROG]", TQZItem(1, 0, 0, 0, 0, 7, 4, 0, 0), 29);
    ViewTree::addPlaceholder(closing);
    // A second root shows as well, so the walk has to end at the next root and not at the end of
    // the tree.
    tree.addRoot("OTHER [Program]", TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0), 18);
    program.Expanded = entry.Expanded = true;
    std::vector<std::string> captions;
    for (const ViewNode* node : viewer::firstTrack(tree))
        captions.push_back(node->Caption);
    // The placeholder of the collapsed entry does not show.
    EXPECT_EQ(captions, (std::vector<std::string>{"PAYPROG [Program]", "MAIN [PAYPROG]",
                                                  "  MOVE A TO B", "CLOSE [PAYPROG]"}));
    // Entry stays marked as expanded, but a collapsed ancestor hides everything below it, which
    // leaves the root alone.
    program.Expanded = false;
    EXPECT_EQ(viewer::firstTrack(tree).size(), 1u);
    // The temporary tree lives until the end of this statement, so the result must not be kept
    // beyond it.
    EXPECT_TRUE(viewer::firstTrack(ViewTree()).empty());
}

} // namespace
