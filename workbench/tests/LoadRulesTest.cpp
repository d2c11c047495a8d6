// The Load dialog's rules without widgets: overlapping folders, the longest
// path, the checks and questions of Save, the where texts of one row, the
// lists a new row offers and the other database handed to the load.

#include <workbench/LoadRules.h>

#include <gtest/gtest.h>

namespace {

using workbench::RowBox;
using workbench::SaveCheck;

// A match has to end at a separator: "/src" is a text prefix of "/src2", and "/data/app" of
// "/data/apple/x", yet neither folder holds the other. The answer does not depend on which path
// comes first, letter case counts, and a trailing separator changes nothing.
TEST(LoadRulesTest, FoldersOverlapWhenOneHoldsTheOther) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool overlap;
    };
    const Case cases[] = {
        {"same-folder", "/src", "/src", true},
        {"subfolder", "/src", "/src/sub", true},
        {"parent-of-stored", "/src/sub", "/src", true},
        {"sibling-with-longer-name", "/src", "/src2", false},
        {"sibling-with-shorter-name", "/src2", "/src", false},
        {"case-counts", "/src", "/SRC/sub", false},
        {"trailing-separator-is-the-same-folder", "/src/", "/src", true},
        {"trailing-separator-subfolder", "/src/", "/src/sub/", true},
        {"root-holds-everything", "/", "/any/where", true},
        {"prefix-inside-a-name", "/data/app", "/data/apple/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workbench::foldersOverlap(c.a, c.b), c.overlap);
    }
}

TEST(LoadRulesTest, AFolderPathHoldsAtMost152Characters) {
    // The slash and 151 letters make 152 characters, the longest path that passes; one more letter
    // is refused.
    EXPECT_FALSE(workbench::folderPathTooLong("/" + std::string(151, 'a')));
    EXPECT_TRUE(workbench::folderPathTooLong("/" + std::string(152, 'a')));
    // Characters count, not bytes: 152 letters of two bytes each still fit.
    std::string wide = "/";
    // With the slash this makes 152 characters in 303 bytes, so a limit on the byte length would
    // refuse it.
    for (int i = 0; i < 151; ++i)
        wide += "\xc3\xa9";
    EXPECT_FALSE(workbench::folderPathTooLong(wide));
    EXPECT_TRUE(workbench::folderPathTooLong(wide + "\xc3\xa9"));
}

TEST(LoadRulesTest, SaveChecksRunInTheirOrder) {
    // Only this folder is taken. "/work/src/sub" collides with it, while "/work/src2" in the last
    // case is a sibling and saves.
    const std::vector<std::string> stored = {"/work/src"};
    struct Case {
        const char* name;
        workbench::FolderRowTexts row;
        SaveCheck::Outcome outcome;
        // A refusal has to match this text in full. A question only has to begin with it, and the
        // empty text of a saving row matches any start.
        const char* textStart;
        RowBox focus;
    };
    // This is 153 characters, one over the limit. Its row leaves the system empty as well, so
    // getting the length message shows that the length is checked before the required names.
    const std::string longPath = "/" + std::string(152, 'p');
    const Case cases[] = {
        {"too-long-before-anything-else",
         {longPath, "", "", "", ""},
         SaveCheck::Outcome::Refuse,
         "Folder path must not be longer than 152 characters",
         RowBox::None},
        {"overlap",
         {"/work/src/sub", "S", "Server", "", "A"},
         SaveCheck::Outcome::Refuse,
         "Folder or subfolder is already subject to Load, choose other Folder",
         RowBox::Path},
        {"system-required",
         {"/work/other", "", "Server", "", "A"},
         SaveCheck::Outcome::Refuse,
         "Systems Name is required.\rType in (or choose) the Systems Name that this source is "
         "part of.",
         RowBox::System},
        {"application-needs-a-computer",
         {"/work/other", "S", "", "", "A"},
         SaveCheck::Outcome::Refuse,
         "Computers Type and/or Location is required when Applications Name is given.\rType in "
         "(or choose) the Computers Type/Location that this source is running in.",
         RowBox::ComputerType},
        {"system-only-asks",
         {"/work/other", "S", "", "", ""},
         SaveCheck::Outcome::Ask,
         "Only Systems Name is given.\rThis source will be loaded as Common Source at System "
         "Level, Continue Saving?",
         RowBox::ComputerType},
        {"no-application-asks",
         {"/work/other", "S", "Server", "", ""},
         SaveCheck::Outcome::Ask,
         "Applications Name is not given.\rThis source will be loaded as Common Source at "
         "Computer Level, Continue Saving?",
         RowBox::Application},
        {"location-alone-is-a-computer-asks",
         {"/work/other", "S", "", "Here", ""},
         SaveCheck::Outcome::Ask,
         "Applications Name is not given.",
         RowBox::Application},
        {"location-alone-with-application-saves",
         {"/work/other", "S", "", "Here", "A"},
         SaveCheck::Outcome::Save,
         "",
         RowBox::None},
        {"everything-given-saves",
         {"/work/src2", "S", "Server", "Here", "A"},
         SaveCheck::Outcome::Save,
         "",
         RowBox::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveCheck check = workbench::checkFolderRow(c.row, stored);
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_TRUE(check.text.starts_with(c.textStart)) << check.text;
        // Questions are left out of the exact comparison because the
        // "location-alone-is-a-computer-asks" row gives just the first sentence of its message.
        if (c.outcome != SaveCheck::Outcome::Ask && c.outcome != SaveCheck::Outcome::Save) {
            EXPECT_EQ(check.text, c.textStart);
        }
        EXPECT_EQ(check.focus, c.focus);
    }
}

// A folder directly below the root answers "/" and not an empty text, and a path without a
// separator comes back unchanged.
TEST(LoadRulesTest, TheNextBrowseStartsInTheParentFolder) {
    EXPECT_EQ(workbench::parentFolder("/work/app1"), "/work");
    EXPECT_EQ(workbench::parentFolder("/work"), "/");
    EXPECT_EQ(workbench::parentFolder("relative"), "relative");
}

// The quote in "o'neil" is doubled, so the path stays one SQL literal instead of ending at the
// apostrophe.
TEST(LoadRulesTest, OneRowIsPickedByTypeAndQuotedPath) {
    EXPECT_EQ(workbench::loadTypeWhere("FOLDER"), "QZLoadType = 'FOLDER'");
    EXPECT_EQ(workbench::loadRowWhere("REP", "/opt/o'neil/get.sh"),
              "QZLoadType = 'REP' AND QZLoadFrom = '/opt/o''neil/get.sh'");
}

// The fixed items come first, then the texts of the rows in their order. Empty texts are skipped
// and repeats are found without regard to case, the first spelling staying: "ORDERS" falls to
// "Orders" and "mysysname" to "MySysName".
TEST(LoadRulesTest, ANewRowOffersTheTextsOfTheRowsAboveOnce) {
    EXPECT_EQ(
        workbench::offeredItems({"MySysName"}, {"Orders", "", "ORDERS", "mysysname", "Bills"}),
        (std::vector<std::string>{"MySysName", "Orders", "Bills"}));
    EXPECT_EQ(workbench::offeredItems({"Client", "Server"}, {}),
              (std::vector<std::string>{"Client", "Server"}));
}

TEST(LoadRulesTest, TheOtherDatabaseIsHandedOnlyWhenChosen) {
    // Both conditions have to hold: the flag is set and the text is something other than "None".
    // With the flag off, even a real name yields the empty text.
    EXPECT_EQ(workbench::otherDatabase(true, "Archive"), "Archive");
    EXPECT_EQ(workbench::otherDatabase(true, "None"), "");
    EXPECT_EQ(workbench::otherDatabase(false, "Archive"), "");
}

TEST(LoadRulesTest, TheOptionsAreTheFourLoadOptions) {
    // Comparing whole vectors pins the order of the options as well as their wording.
    EXPECT_EQ(workbench::loadOptions(),
              (std::vector<std::string>{"Autodetect Changes (Default)", "Reload all Files",
                                        "Rebuild all Dependencies",
                                        "Dependency Rebuild on added/changed files only"}));
}

} // namespace
