// The document windows' rules without a widget: the caption while a window is
// sized, the Ctrl keys, the switcher's walk through the Window menu, the File >
// Open choices and the text of packed file dates.

#include <core/WindowRules.h>

#include <platform/DosDateTime.h>

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

namespace {

// The limits are pinned from both sides: width 300 still gives the full caption and 299 only the
// name, while at width 250 a height of 80 locks and 100 does not.
TEST(WindowRulesTest, TheCaptionFollowsTheSizeOfTheWindow) {
    struct Resize {
        int width;
        int height;
        std::optional<std::string> caption; // nothing: the caption stays
        bool lockedAfter;
    };
    struct Case {
        const char* name;
        bool lockedBefore;
        std::vector<Resize> resizes;
    };
    const std::string full = "Veltrane - View [1] on Main";
    // In "very-small-locks-then-unlocks", 250x80 sets the name and locks. The step to 800x600 then
    // only takes the lock off and leaves the caption alone, and 300x600 is the first to bring the
    // full caption back.
    const Case cases[] = {
        {"wide-shows-the-full-caption", false, {{300, 100, full, false}, {800, 40, full, false}}},
        {"narrow-shows-the-name", false, {{299, 400, "View [1]", false}}},
        {"narrow-but-tall-does-not-lock",
         false,
         {{250, 100, "View [1]", false}, {400, 300, full, false}}},
        {"very-small-locks-then-unlocks",
         false,
         {{250, 80, "View [1]", true}, {800, 600, std::nullopt, false}, {300, 600, full, false}}},
        {"a-locked-caption-only-unlocks", true, {{250, 80, std::nullopt, false}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The rule takes the lock by reference and changes it, so one variable has to live through
        // all resizes of a row.
        bool locked = row.lockedBefore;
        for (const Resize& resize : row.resizes) {
            SCOPED_TRACE(std::to_string(resize.width) + "x" + std::to_string(resize.height));
            EXPECT_EQ(
                core::captionAfterResize(locked, resize.width, resize.height, "View [1]", "Main"),
                resize.caption);
            EXPECT_EQ(locked, resize.lockedAfter);
        }
    }
}

TEST(WindowRulesTest, CtrlKeysOfADocumentWindow) {
    struct Case {
        int key;
        core::CtrlKeyAction action;
    };
    // Pressing Ctrl sends a key event of its own, so Key_Control must map to no action. Qt reports
    // Shift+Tab as Key_Backtab, which does not open the switcher either.
    const Case cases[] = {
        {Qt::Key_A, core::CtrlKeyAction::SelectAll},
        {Qt::Key_N, core::CtrlKeyAction::ClearSelection},
        {Qt::Key_C, core::CtrlKeyAction::Copy},
        {Qt::Key_F, core::CtrlKeyAction::Find},
        {Qt::Key_Tab, core::CtrlKeyAction::SwitchWindow},
        {Qt::Key_D, core::CtrlKeyAction::TogglePossibleCalls},
        {Qt::Key_X, core::CtrlKeyAction::None},
        {Qt::Key_V, core::CtrlKeyAction::None},
        {Qt::Key_Control, core::CtrlKeyAction::None},
        {Qt::Key_Backtab, core::CtrlKeyAction::None},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(core::ctrlKeyAction(row.key), row.action);
    }
}

TEST(WindowRulesTest, TheSwitcherStepsThroughTheWindowItems) {
    // The first two entries stand for the fixed item and the separator, whose text is empty;
    // window names start at index 2.
    const std::vector<std::string> three = {"Tile Windows", "", "A", "B", "C"};
    const std::vector<std::string> one = {"Tile Windows", "", "A"};
    const std::vector<std::string> none = {"Tile Windows", ""};
    struct Case {
        const char* name;
        // The rows refer to the lists above rather than copy them, so the lists must be declared
        // first and outlive the table.
        const std::vector<std::string>& menu;
        std::string from;
        std::string shown;
    };
    // From "C", the last entry at index 4, the step wraps to "A" at index 2, not to index 0. "Tile
    // Windows" is in the menu but counts as an unknown name, so it also leads to "A".
    const Case cases[] = {
        {"the-next-window", three, "B", "C"},
        {"wraps-after-the-last", three, "C", "A"},
        {"the-first-from-the-first", three, "A", "B"},
        {"an-unknown-name-starts-at-the-first", three, "Z", "A"},
        {"the-fixed-items-are-not-windows", three, "Tile Windows", "A"},
        {"one-window-shows-itself", one, "A", "A"},
        {"no-window-shows-nothing", none, "A", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(core::switcherStep(row.menu, row.from), row.shown);
    }
}

TEST(WindowRulesTest, TheSwitcherActivatesTheFirstItemOfTheCaption) {
    const std::vector<std::string> menu = {"Tile Windows", "", "A", "B", "A"};
    // "A" stands at 2 and 4 and the lower index wins. The index counts the whole menu, fixed items
    // included, so it can be used on the menu directly.
    EXPECT_EQ(core::switcherTarget(menu, "A"), std::optional<std::size_t>(2));
    EXPECT_EQ(core::switcherTarget(menu, "B"), std::optional<std::size_t>(3));
    EXPECT_EQ(core::switcherTarget(menu, "Z"), std::nullopt);
    // Unlike the step, this look-up covers the fixed items too: an empty caption finds the
    // separator at index 1.
    EXPECT_EQ(core::switcherTarget(menu, ""), std::optional<std::size_t>(1));
}

TEST(WindowRulesTest, OpenChoicesByMenuItem) {
    struct Case {
        const char* item;
        const char* dialogFilter;
        const char* folder;
        const char* kind;
        const char* mode;
    };
    // Query3 and Report3 share the pattern and the kind, so only the folder and the label tell
    // them apart. WorkList3 and BizAnalysis3 share the folder and differ in kind.
    const Case cases[] = {
        {"View3", "Veltrane View files (*.vnv)", "Views", "View", "Open"},
        {"Query3", "Veltrane Query files (*.vnq)", "QueryForStatements", "Query", ""},
        {"Report3", "Veltrane Report files (*.vnq)", "QuerySQLReports", "Query", ""},
        {"WorkList3", "Veltrane WorkList files (*.xlsx)", "WorkLists-BizAnalysis", "WorkList",
         "Open"},
        {"BizAnalysis3", "Veltrane BizAnalysis files (*.xlsx)", "WorkLists-BizAnalysis",
         "BizAnalysis", "Open"},
        {"Diagram3", "Veltrane Diagram files (*.gv)", "Diagrams", "Diagram", "Open"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.item);
        const core::OpenChoice* choice = core::openChoiceOf(row.item);
        // An assertion, not an expectation: the lines below dereference the pointer, so the test
        // has to stop here when it is null.
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(core::dialogFilterOf(choice->filter), row.dialogFilter);
        // These fields are C strings; EXPECT_EQ would compare their addresses instead of their
        // characters.
        EXPECT_STREQ(choice->folder, row.folder);
        EXPECT_STREQ(choice->kind, row.kind);
        EXPECT_STREQ(choice->mode, row.mode);
    }
    EXPECT_EQ(core::openChoiceOf("View2"), nullptr);
    EXPECT_EQ(core::openChoiceOf(""), nullptr);
    // A filter without a file pattern comes back unchanged.
    EXPECT_EQ(core::dialogFilterOf("no pattern"), "no pattern");
}

TEST(WindowRulesTest, PackedFileDatesAsText) {
    struct Case {
        const char* name;
        std::int32_t packed;
        std::string text;
    };
    // The packed form keeps seconds in steps of two, so only even values such as 10 and 58 come
    // back unchanged.
    const std::int32_t march = platform::encodeDosDateTime({2024, 3, 5, 14, 30, 10});
    // Year 2107 is 1980 + 127 and fills all seven year bits, the sign bit among them. The packed
    // value is therefore negative and must still be read as a date.
    const std::int32_t lastDay = platform::encodeDosDateTime({2107, 12, 31, 23, 59, 58});
    // The invalid dates are put together by hand: years since 1980 from bit 25 (44 is 2024), month
    // from bit 21, day from bit 16, hour from bit 11. 2024 is a leap year, yet February 30 still
    // fails.
    const Case cases[] = {
        {"a-load-time", march, "2024-03-05 14:30:10"},
        {"the-last-representable", lastDay, "2107-12-31 23:59:58"},
        {"unknown-is-empty", 0, ""},
        {"month-zero-is-empty", (44 << 25) | (0 << 21) | (5 << 16), ""},
        {"february-30-is-empty", (44 << 25) | (2 << 21) | (30 << 16), ""},
        {"hour-25-is-empty", (44 << 25) | (3 << 21) | (5 << 16) | (25 << 11), ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(core::fileDateText(row.packed), row.text);
    }
}

} // namespace
