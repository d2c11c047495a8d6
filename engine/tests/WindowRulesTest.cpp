// The dispatcher's rules without a widget: kinds, tile places, tool dialog
// positions and classes, and the spreadsheet controller's commands.

#include <engine/WindowRules.h>

#include <gtest/gtest.h>

namespace {

using engine::WindowRequest;

// An unknown, empty or differently cased kind is no error: it falls through to Document, so a
// mistyped "load" asks for a document window and not for the batch load.
TEST(EngineWindowRulesTest, KindsAreTestedExactly) {
    struct Case {
        const char* kind;
        WindowRequest request;
    };
    const Case cases[] = {
        {"Load", WindowRequest::BatchLoad},
        {"Measure", WindowRequest::Measure},
        {"EditorController", WindowRequest::Editor},
        {"WorkList", WindowRequest::Spreadsheet},
        {"BizAnalysis", WindowRequest::Spreadsheet},
        {"Report", WindowRequest::Spreadsheet},
        {"Diagram", WindowRequest::Diagram},
        {"View", WindowRequest::Document},
        {"Query", WindowRequest::Document},
        {"load", WindowRequest::Document},
        {"", WindowRequest::Document},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(engine::windowRequestOf(row.kind), row.request);
    }
}

// Windows keep their list order except the sender, which moves to the last place; places lie 24
// apart, starting at 24. With three windows and sender 1 the order is 0, 2, 1 at 24, 48 and 72. A
// sender that is not in the list still gets the last place, without an index. The focus flag is
// false only where window 0 takes the first place; as the sender moved to 72 it has the flag set.
TEST(EngineWindowRulesTest, TilePlaces) {
    using Place = engine::TilePlace;
    struct Case {
        const char* name;
        std::size_t count;
        std::optional<std::size_t> sender;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {"sender-in-the-middle", 3, 1, {{0, 24, false}, {2, 48, true}, {1, 72, true}}},
        {"sender-first", 3, 0, {{1, 24, true}, {2, 48, true}, {0, 72, true}}},
        {"one-window", 1, 0, {{0, 24, false}}},
        {"sender-not-listed",
         2,
         std::nullopt,
         {{0, 24, false}, {1, 48, true}, {std::nullopt, 72, true}}},
        {"no-windows", 0, std::nullopt, {{std::nullopt, 24, true}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<Place> places = engine::tilePlaces(row.count, row.sender);
        // The loop below indexes both vectors by this size, so a mismatch must stop the test here.
        ASSERT_EQ(places.size(), row.places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(places[i].index, row.places[i].index);
            EXPECT_EQ(places[i].position, row.places[i].position);
            EXPECT_EQ(places[i].focus, row.places[i].focus);
        }
    }
}

// The result is the larger of the window's left edge and half the difference of the widths. The
// left edge is not added: a window at 100 that is 800 wide gives a 400 wide dialog 200, not 300.
// At -150 with widths 300 and 500, half the difference is -100, which is the larger.
TEST(EngineWindowRulesTest, AToolDialogIsCentredOnHalfTheWindowButNotLeftOfIt) {
    struct Case {
        int windowLeft;
        int windowWidth;
        int dialogWidth;
        int left;
    };
    // The last two rows fix the rounding of halves to the even number: widths 301 and 300 give 0.5
    // and so 0, while 303 and 300 give 1.5 and so 2. Plain integer division would give 1 for the
    // latter.
    const Case cases[] = {
        {0, 800, 400, 200},   {100, 800, 400, 200},   {300, 800, 400, 300}, {0, 300, 500, 0},
        {-50, 300, 500, -50}, {-150, 300, 500, -100}, {0, 301, 300, 0},     {0, 303, 300, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.windowLeft) + "/" + std::to_string(row.windowWidth) + "/" +
                     std::to_string(row.dialogWidth));
        EXPECT_EQ(engine::toolDialogLeft(row.windowLeft, row.windowWidth, row.dialogWidth),
                  row.left);
    }
}

TEST(EngineWindowRulesTest, ToolWindowNamesAndTheirDialogs) {
    struct Case {
        const char* name;
        const char* className;
        bool takesEngine;
    };
    // The class name cannot be built by prefixing the window name, as Middleware shows with its
    // capital W. The flag has to agree with the constructor arguments the class is registered
    // with; the test package registers TQZGenerate with an owner and an engine.
    const Case cases[] = {
        {"SourceDatabases", "TQZSourceDatabases", true},
        {"Languages", "TQZLanguages", true},
        {"Middleware", "TQZMiddleWare", true},
        {"Repositories", "TQZRepositories", false},
        {"Editors", "TQZEditors", true},
        {"OtherSettings", "TQZOtherSettings", true},
        {"Load", "TQZLoad", true},
        {"Generate", "TQZGenerate", true},
        {"About", "TQZAbout", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const engine::ToolDialog* dialog = engine::toolDialogOf(row.name);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->className, row.className);
        EXPECT_EQ(dialog->takesEngine, row.takesEngine);
    }
    // Names are matched with their case, and one without a dialog gives null, which callers must
    // test before reading the class name.
    EXPECT_EQ(engine::toolDialogOf("about"), nullptr);
    EXPECT_EQ(engine::toolDialogOf("ObjectInformation"), nullptr);
}

TEST(EngineWindowRulesTest, SpreadsheetCommands) {
    struct Case {
        const char* kind;
        const char* fileName;
        const char* mode;
        const char* command;
    };
    // New and Open are joined to the kind, and only Open appends the file name, with no separator:
    // "Open" + "WorkList" + "/w/a.xls". Any other mode, the empty one and lower-case "open"
    // included, comes back unchanged, with kind and file name ignored.
    const Case cases[] = {
        {"WorkList", "", "New", "NewWorkList"},
        {"WorkList", "/w/a.xls", "Open", "OpenWorkList/w/a.xls"},
        {"BizAnalysis", "/w/b.xls", "New", "NewBizAnalysis"},
        {"Report", "", "AddToWorkList", "AddToWorkList"},
        {"WorkList", "/w/a.xls", "", ""},
        {"WorkList", "", "open", "open"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(engine::spreadsheetCommand(row.kind, row.fileName, row.mode), row.command);
    }
    EXPECT_EQ(engine::notAvailable("Document"), "Function 'Document' is not available");
}

} // namespace
