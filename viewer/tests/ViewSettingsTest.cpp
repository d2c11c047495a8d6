// The rules that follow from the view settings alone: the user hint, the option
// check box, the window name after a refresh, the root-item limit and the
// messages of a refresh without root items.

#include <viewer/ViewSettings.h>

#include <gtest/gtest.h>

namespace {

using viewer::ChangeSource;
using viewer::Level;
using viewer::ViewSettings;

// The second flag means bottom up, so two false flags stand for distribution top down and two true
// ones for dependencies bottom up. The filter switch keeps its default; a test that needs it sets
// it afterwards.
ViewSettings settings(bool dependencies, bool bottomUp, Level level, bool option = false) {
    ViewSettings s;
    s.Dependencies = dependencies;
    s.BottomUp = bottomUp;
    s.ViewBy = level;
    s.Option = option;
    return s;
}

struct HintCase {
    const char* name;
    ViewSettings settings;
    const char* hint;
};

// Rows for a certain level or for the option come before the general row of the same direction,
// which puts the level's name into its text. Object top down with the option is therefore "in
// order of use", and without it plain "Object uses Object(s)". The option has no effect on entries
// bottom up, as the last case shows, and System has a text of its own among the "part of" rows.
TEST(ViewSettingsTest, TheUserHintFollowsTheFirstMatchingRow) {
    const HintCase cases[] = {
        {"distribution-code", settings(false, false, Level::Code),
         "Lines of Code (execution order can not be trusted)"},
        {"distribution-data", settings(false, false, Level::Data),
         "Variable Declarations (persistent storage has green icons)"},
        {"distribution-other", settings(false, false, Level::Package), "Package contains"},
        {"part-of-code", settings(false, true, Level::Code), "Line of Code is part of"},
        {"part-of-data", settings(false, true, Level::Data),
         "Variable Declaration is part of (persistent storage has green icons)"},
        {"part-of-system", settings(false, true, Level::System), "System"},
        {"part-of-other", settings(false, true, Level::Entry), "Entry is part of"},
        {"entry-in-order", settings(true, false, Level::Entry, true),
         "Entrys in order of execution, call TO other Entry(s)"},
        {"object-in-order", settings(true, false, Level::Object, true),
         "Object uses Object(s), in order of use"},
        {"uses-code", settings(true, false, Level::Code, true),
         "Lines of Code in order of execution, call TO other Entry(s)"},
        {"uses-data", settings(true, false, Level::Data),
         "Dataflow TO other Variable(s) and Line of Code where flow is executed (persistent "
         "storage has green icons)"},
        {"uses-other", settings(true, false, Level::Object), "Object uses Object(s)"},
        {"used-by-code", settings(true, true, Level::Code),
         "Lines of Code in order of execution, called FROM other Entry(s)"},
        {"used-by-data", settings(true, true, Level::Data),
         "Dataflow FROM other Variable(s) and Line of Code where flow is executed (persistent "
         "storage has green icons)"},
        {"used-by-other", settings(true, true, Level::Entry, true), "Entry is used by Entry(s)"},
    };
    for (const HintCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(viewer::userHint(row.settings), row.hint);
    }
}

struct OptionCase {
    const char* name;
    ViewSettings settings;
    ChangeSource source;
    bool shown;
    const char* label;
    // No value means that the change does not dictate a state for the box.
    std::optional<bool> checked;
};

// The box shows for dependencies top down by Entry or Object. The source of the change decides the
// tick: Object chosen from the list clears it, even where the option was on, while the menu item
// sets it. For Entry both set it, and a change from elsewhere dictates nothing.
TEST(ViewSettingsTest, TheOptionBoxByLevelAndWhereTheChangeCameFrom) {
    const OptionCase cases[] = {
        {"code-from-list", settings(true, false, Level::Code), ChangeSource::ViewByList, false, "",
         true},
        {"code-from-menu", settings(true, false, Level::Code), ChangeSource::ViewByMenuItem, false,
         "", std::nullopt},
        {"entry-from-list", settings(true, false, Level::Entry), ChangeSource::ViewByList, true,
         "Show Entrys in Execution Order", true},
        {"entry-from-menu", settings(true, false, Level::Entry), ChangeSource::ViewByMenuItem,
         true, "Show Entrys in Execution Order", true},
        {"entry-from-other", settings(true, false, Level::Entry), ChangeSource::Other, true,
         "Show Entrys in Execution Order", std::nullopt},
        {"object-from-list", settings(true, false, Level::Object, true), ChangeSource::ViewByList,
         true, "Show Objects in Execution Order", false},
        {"object-from-menu", settings(true, false, Level::Object), ChangeSource::ViewByMenuItem,
         true, "Show Objects in Execution Order", true},
        {"object-bottom-up", settings(true, true, Level::Object), ChangeSource::ViewByList, false,
         "", std::nullopt},
        {"distribution-entry", settings(false, false, Level::Entry), ChangeSource::ViewByList,
         false, "", std::nullopt},
        {"dependencies-system", settings(true, false, Level::System), ChangeSource::ViewByList,
         false, "", std::nullopt},
    };
    for (const OptionCase& row : cases) {
        SCOPED_TRACE(row.name);
        const viewer::OptionBox box = viewer::optionBox(row.settings, row.source);
        EXPECT_EQ(box.shown, row.shown);
        // A hidden box has no label to compare, so the empty labels in the table are placeholders
        // and are not checked.
        if (row.shown) {
            EXPECT_EQ(box.label, row.label);
        }
        // The state is compared for hidden boxes too: choosing Code from the list ticks the box
        // although it does not show.
        EXPECT_EQ(box.checked, row.checked);
    }
}

// A program caption is cut before its bracket, so "CBSTM03A [Program]" gives "CBSTM03A". A message
// loses its leading blanks and stars, and what follows is cut to 17 characters plus three dots: "
// No Hits on System ***" becomes " No Hits on Syste...". The 19 characters of " leading blank
// kept" stay whole, including the first blank. The direction is added last and is not counted in
// that length.
TEST(ViewSettingsTest, TheWindowIsNamedAfterItsFirstRootNode) {
    const struct {
        const char* caption;
        bool bottomUp;
        const char* name;
    } cases[] = {
        {"  *** Source Database is empty, choose Tools/Load on the Main Menu to load the "
         "Database ***",
         false, " Source Database ... TD View"},
        {"  *** Dependencies for Data is not available in this version of Veltrane ***", true,
         " Dependencies for... BU View"},
        {"  *** No Hits on System ***", false, " No Hits on Syste... TD View"},
        {"CBSTM03A [Program]", false, "CBSTM03A TD View"},
        {"CBSTM03A [Program]", true, "CBSTM03A BU View"},
        {" leading blank kept", false, " leading blank kept TD View"},
        {"SYS", false, "SYS TD View"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(viewer::windowNameFromRoot(row.caption, row.bottomUp), row.name);
    }
}

// A number that is too small still comes back as the limit, so having a value does not mean that
// it is valid; the empty message does. Text that is no integer gives no limit at all.
TEST(ViewSettingsTest, TheRootItemLimitIsAnIntegerOfAtLeastOne) {
    const struct {
        const char* typed;
        std::optional<std::int32_t> limit;
        // The text for the edit field is the number written anew, so " 050" turns into "50"; input
        // that cannot be read stays as it was typed.
        const char* text;
        const char* message;
    } cases[] = {
        {" 050", 50, "50", ""},
        {"100", 100, "100", ""},
        {"0", 0, "0", "Limit must be greater than 0"},
        {"-3", -3, "-3", "Limit must be greater than 0"},
        {"abc", std::nullopt, "abc", "'abc' is not a valid integer value"},
        {"", std::nullopt, "", "'' is not a valid integer value"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        const viewer::LimitCheck check = viewer::checkRootItemLimit(row.typed);
        EXPECT_EQ(check.limit, row.limit);
        EXPECT_EQ(check.text, row.text);
        EXPECT_EQ(check.message, row.message);
    }
}

// The second argument is the number of filter conditions. Each caption becomes a line of its own,
// and the empty one sets the load hint apart from the message.
TEST(ViewSettingsTest, NoHitsAddsTheLoadHintOnlyForTheAttributeLevels) {
    const std::string loadHint = "  *** Choose Tools/Load on the Main Menu to assign System(s), "
                                 "Computer(s) and Application(s) and reload the Database ***";
    EXPECT_EQ(viewer::noHitsCaptions(settings(false, false, Level::System), 0),
              (std::vector<std::string>{"  *** No Hits on System ***", "", loadHint}));
    EXPECT_EQ(viewer::noHitsCaptions(settings(false, false, Level::Application), 0),
              (std::vector<std::string>{"  *** No Hits on Application ***", "", loadHint}));
    EXPECT_EQ(viewer::noHitsCaptions(settings(true, false, Level::Object), 0),
              (std::vector<std::string>{"  *** No Hits on Object ***"}));
    // System without a filter would get the load hint. With the switch on and one condition the
    // filter message replaces all three captions, because the filter may be what hides the rows.
    ViewSettings filtered = settings(false, false, Level::System);
    filtered.FilterOn = true;
    EXPECT_EQ(viewer::noHitsCaptions(filtered, 1),
              (std::vector<std::string>{"  *** No Hits with current Filter Settings ***"}));
    // The switch alone, without a condition, is no filter.
    EXPECT_EQ(viewer::noHitsCaptions(filtered, 0).size(), 3u);
}

} // namespace
