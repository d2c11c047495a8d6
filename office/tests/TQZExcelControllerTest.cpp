// The spreadsheet controller over the recording fake: starting the program,
// new and saved work lists, business analyses and reports, the finder, and
// every message a request can end in.

#include "ControllerFixture.h"

#include <platform/ClassRegistry.h>

namespace {

using officetest::FakeBook;
using officetest::FakeSheet;
using officetest::bizAnalysisSheet;
using officetest::chartSheet;
using officetest::workListSheet;

using Lines = std::vector<std::string>;

// Sends command strings to the controller and checks what it did to a fake spreadsheet program
// that keeps its books in memory. A test sets up the books with running, or leaves the program
// unstarted, then calls request and compares the journal of calls, the dialog texts and the logged
// uses. A command is an action and a document kind, with a file path straight after it where one
// is needed. Books and sheets count from 1, so "hide 1.2" means the second sheet of the first
// book.
class ExcelControllerTest : public ControllerFixture {};

TEST_F(ExcelControllerTest, NewWorkListWithNothingRunningStartsWithTheTemplate) {
    request("NewWorkList");
    EXPECT_EQ(state->starts, 1);
    // The order is part of the check: the program is shown, the template is opened, and then the
    // sheet of the other kind is hidden. The template holds both kinds, the work list first and
    // the analysis second.
    EXPECT_EQ(state->journal, (Lines{"visible", "template WorkList", "hide 1.2"}));
    ASSERT_EQ(state->books.size(), 1u);
    EXPECT_TRUE(sheet(1, 1).visible);
    EXPECT_EQ(state->books[0].file, TQZExcelController::templateFile());
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(engine->uses, Lines{"ExcelController|NewWorkList"});
    EXPECT_EQ(state->saves, 1);
}

TEST_F(ExcelControllerTest, NewBizAnalysisWithNothingRunningHidesTheWorkListSheet) {
    request("NewBizAnalysis");
    EXPECT_EQ(state->journal, (Lines{"visible", "template BizAnalysis", "hide 1.1"}));
    // The analysis is the template's second sheet, so that one must end up active once sheet 1.1
    // is hidden.
    EXPECT_EQ(state->activeSheet, 2);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExcelControllerTest, NewWorkListWhileOneIsVisibleChangesNothing) {
    request("NewWorkList");
    // Emptied so that the journal shows the second request alone; anything in it afterwards would
    // be a change the visible work list should have prevented.
    state->journal.clear();
    request("NewWorkList");
    EXPECT_TRUE(state->journal.empty());
    EXPECT_EQ(state->books.size(), 1u);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(state->starts, 1);
}

TEST_F(ExcelControllerTest, NewWorkListShowsTheHiddenOneOfABizAnalysis) {
    FakeSheet hidden = workListSheet();
    hidden.visible = false;
    running({{"biz.xlsx", {hidden, bizAnalysisSheet()}}});
    request("NewWorkList");
    // The hidden sheet is shown again in its own book. Neither a template nor a second book is
    // opened, which would leave two work lists.
    EXPECT_EQ(state->journal, Lines{"show 1.1"});
    EXPECT_EQ(state->activeBook, 1);
    EXPECT_EQ(state->activeSheet, 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExcelControllerTest, OpenWorkListHidesAVisibleBizAnalysis) {
    // The first sheet matches neither kind and stays visible, so the book still has a sheet to
    // show after 1.2 is hidden.
    running({{"biz.xlsx", {officetest::namedSheet("Empty"), bizAnalysisSheet()}}});
    // The fake opens just what is entered here under its path; other paths fail with "no file".
    state->files["/w/list.xlsx"] = {"/w/list.xlsx", {workListSheet()}};
    // No separator stands between the kind and the path: the slash is the path's own first
    // character.
    request("OpenWorkList/w/list.xlsx");
    EXPECT_EQ(state->journal, (Lines{"open /w/list.xlsx", "hide 1.2"}));
    EXPECT_EQ(state->books.size(), 2u);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(engine->uses, Lines{"ExcelController|OpenWorkList/w/list.xlsx"});
}

TEST_F(ExcelControllerTest, OpenAsTheFirstRequestOpensOnlyTheChosenFile) {
    state->files["/w/list.xlsx"] = {"/w/list.xlsx", {workListSheet()}};
    request("OpenWorkList/w/list.xlsx");
    // The template must not show up here: a first request that opens a file would otherwise leave
    // the template's work list beside the chosen one.
    EXPECT_EQ(state->journal, (Lines{"visible", "open /w/list.xlsx"}));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExcelControllerTest, OpenWhileTheOneWorkListIsVisibleSaysSo) {
    running({{"a.xlsx", {workListSheet()}}});
    // The path is not among the fake's files, so an attempt to open it would bring a different
    // message. The refusal therefore comes before the open.
    request("OpenWorkList/w/list.xlsx");
    EXPECT_EQ(dialogs.texts(),
              Lines{"One WorkList is allredy open in the spreadsheet program, close it first"});
    EXPECT_TRUE(state->journal.empty());
}

TEST_F(ExcelControllerTest, TwoOpenWorkListsAskToCloseThem) {
    FakeSheet second = workListSheet();
    // One of the two is hidden and still counts, which is why the message says 2.
    second.visible = false;
    running({{"a.xlsx", {workListSheet()}}, {"b.xlsx", {second}}});
    request("NewWorkList");
    EXPECT_EQ(dialogs.texts(),
              Lines{"2 WorkLists are allredy open in the spreadsheet program, close them first"});
    // The hidden work list is brought to light and its book made active, so the user can find what
    // the message asks to close.
    EXPECT_TRUE(sheet(2, 1).visible);
    EXPECT_EQ(state->activeBook, 2);
    EXPECT_EQ(state->books.size(), 2u);
}

TEST_F(ExcelControllerTest, TwoOpenBizAnalysesAskToCloseThem) {
    running({{"a.xlsx", {bizAnalysisSheet()}}, {"b.xlsx", {bizAnalysisSheet()}}});
    request("OpenBizAnalysis/w/biz.xlsx");
    EXPECT_EQ(dialogs.texts(), Lines{"2 BizAnalysis are allredy open in the spreadsheet "
                                     "program, close them first"});
}

TEST_F(ExcelControllerTest, AFailingNewReportQuitsAndTheNextRequestStartsAgain) {
    request("NewReport");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // Searching backwards from position 0 gives 0 only when the text begins with the pattern, so
    // this is a prefix test. What follows is the program's own error text and is left open. No
    // file name stands after "Could not open" as a new document has none.
    EXPECT_EQ(dialogs.texts()[0].rfind("Could not open \rTry to open the document in the "
                                       "spreadsheet program",
                                       0),
              0u)
        << dialogs.texts()[0];
    // This request started the program itself, so its failure ends it again, and Excel goes back
    // to null so that the next request starts anew.
    EXPECT_EQ(state->quits, 1);
    EXPECT_EQ(controller->Excel, nullptr);
    EXPECT_TRUE(engine->uses.empty());
    request("NewWorkList");
    EXPECT_EQ(state->starts, 2);
    EXPECT_EQ(state->books.size(), 1u);
}

TEST_F(ExcelControllerTest, AFailingOpenOfAStartedProgramGoesOn) {
    // Running but without a book, in contrast to the test before, where the request had to start
    // the program.
    running({});
    request("OpenReport/w/missing.xlsx");
    EXPECT_EQ(dialogs.texts(), Lines{"Could not open /w/missing.xlsx\rTry to open the document "
                                     "in the spreadsheet program\rno file /w/missing.xlsx"});
    EXPECT_EQ(state->quits, 0);
    // A failed open in a program that was already running is still logged, while a failure that
    // quits the program is not.
    EXPECT_EQ(engine->uses, Lines{"ExcelController|OpenReport/w/missing.xlsx"});
}

TEST_F(ExcelControllerTest, AnUnknownKindQuitsTheProgram) {
    request("NewDiagram");
    // The kind is what remains of the command after "New", and it is named in the message as it
    // was given.
    EXPECT_EQ(dialogs.texts(), Lines{"Unknown document type Diagram"});
    EXPECT_EQ(state->quits, 1);
    EXPECT_EQ(controller->Excel, nullptr);
    EXPECT_TRUE(engine->uses.empty());
}

TEST_F(ExcelControllerTest, AProgramThatCannotStartSaysSo) {
    state->startFails = true;
    request("NewWorkList");
    EXPECT_EQ(dialogs.texts(), Lines{"Can not start the spreadsheet program, check your "
                                     "spreadsheet program installation"});
    // Excel has to stay null after a failed start, since it tells later requests that nothing is
    // running.
    EXPECT_EQ(controller->Excel, nullptr);
    EXPECT_TRUE(engine->uses.empty());
}

TEST_F(ExcelControllerTest, AnAddWithNoWorkbookOpenWritesNothing) {
    // The program runs with no book, so there is nowhere to write. No work list is made for the
    // items, unlike an add that has to start the program.
    running({});
    auto items = handOver({item(1)});
    request("AddToWorkList", items.get());
    EXPECT_EQ(dialogs.texts(),
              Lines{"Can not find any open document in the spreadsheet program\rChoose "
                    "File/New/WorkList or BizAnalysis in Veltrane or Open a saved "
                    "WorkList/BizAnalysis in Veltrane"});
    EXPECT_TRUE(state->books.empty());
    EXPECT_TRUE(engine->uses.empty());
}

TEST_F(ExcelControllerTest, TheFinderSkipsChartsAndNearlyMatchingSheets) {
    FakeSheet nearly = workListSheet();
    // One cell that differs is enough to disqualify the sheet, though the rest equals a work list.
    nearly.cells[{2, 8}] = std::string("Assigned to");
    running({{"a.xlsx", {chartSheet(), nearly, workListSheet()}}});
    int book = 0;
    int sheetIndex = 0;
    EXPECT_EQ(controller->ValidWorkList(true, false, book, sheetIndex), 1);
    EXPECT_EQ(book, 1);
    // The position counts the skipped chart and the near match too, so the third sheet gives 3.
    EXPECT_EQ(sheetIndex, 3);
    EXPECT_EQ(state->activeSheet, 3);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExcelControllerTest, TheFinderCountsHiddenSheetsOnlyWhenAsked) {
    FakeSheet hidden = workListSheet();
    hidden.visible = false;
    running({{"a.xlsx", {hidden}}});
    // The 7s are marks: they must survive a search that finds nothing, which shows that the
    // outputs are written only on a match.
    int book = 7;
    int sheetIndex = 7;
    // The first argument turns the messages on and the second lets hidden sheets count. With both
    // false the hidden work list gives 0 and no dialog.
    EXPECT_EQ(controller->ValidWorkList(false, false, book, sheetIndex), 0);
    EXPECT_EQ(book, 7);
    EXPECT_EQ(controller->ValidWorkList(false, true, book, sheetIndex), 1);
    EXPECT_EQ(book, 1);
    EXPECT_EQ(sheetIndex, 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExcelControllerTest, TheFinderNamesWhatIsMissingOrDouble) {
    struct Case {
        const char* name;
        bool workList;
        std::vector<FakeBook> books;
        std::string message;
    };
    // Each kind is tried missing and double. The doubles lie in two books for the work lists and
    // in one book for the analyses, so both ways of counting are covered.
    const std::vector<Case> cases{
        {"no-work-list", true, {{"a", {bizAnalysisSheet()}}},
         "Can not find any WorkList in the spreadsheet program\rChoose File/New/WorkList in "
         "Veltrane or Open a Veltrane WorkList in the spreadsheet program"},
        {"two-work-lists", true, {{"a", {workListSheet()}}, {"b", {workListSheet()}}},
         "Found 2 Veltrane WorkLists, only one WorkList must be open"},
        {"no-biz-analysis", false, {{"a", {workListSheet()}}},
         "Can not find any BizAnalysis in the spreadsheet program\rChoose File/New/BizAnalysis "
         "in Veltrane or Open a Veltrane BizAnalysis in the spreadsheet program"},
        {"two-biz-analyses", false, {{"a", {bizAnalysisSheet(), bizAnalysisSheet()}}},
         "Found 2 Veltrane BizAnalysis, only one BizAnalysis must be open"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        running(row.books);
        int book = 0;
        int sheetIndex = 0;
        if (row.workList)
            controller->ValidWorkList(true, false, book, sheetIndex);
        else
            controller->ValidBizAnalysis(true, false, book, sheetIndex);
        // No line of the loop clears the dialogs, so the exact comparison relies on running to
        // begin each case without old messages.
        EXPECT_EQ(dialogs.texts(), Lines{row.message});
    }
}

TEST_F(ExcelControllerTest, AnAddAsTheFirstRequestStartsWithANewWorkList) {
    auto items = handOver({item(99)});
    request("AddToWorkList", items.get());
    // An add with nothing running takes the same steps as NewWorkList before it writes the item.
    EXPECT_EQ(state->journal, (Lines{"visible", "template WorkList", "hide 1.2"}));
    // The cell reads 1 for an item made with 99, so that number is not what is written there.
    EXPECT_EQ(sheet(1, 1).text(3, 1), "1");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(engine->uses, Lines{"ExcelController|AddToWorkList"});
}

TEST_F(ExcelControllerTest, DestroyingTheControllerQuitsTheProgram) {
    request("NewWorkList");
    // The fixture still holds the state after the controller is gone, so the quit can be read
    // afterwards.
    controller.reset();
    EXPECT_EQ(state->quits, 1);
}

TEST_F(ExcelControllerTest, ThePackageRegistersTheControllerAndTheDialog) {
    std::unique_ptr<TQZFormInterface> made = platform::ClassRegistry::instance()
        .create<TQZFormInterface, QWidget*, TQZBaseFunctionsInterface*, std::string, std::string,
                std::string>("TQZExcelController", nullptr, engine.get(), "", "Main", "");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->windowTitle(), "ExcelController in background");
    // The form works in the background, so creating it through the registry must not bring up a
    // window.
    EXPECT_FALSE(made->isVisible());
    EXPECT_NE(dynamic_cast<TQZExcelController*>(made.get()), nullptr);
    std::unique_ptr<TQZWorkListEdit> dialog =
        platform::ClassRegistry::instance().create<TQZWorkListEdit, QWidget*>("TQZWorkListEdit",
                                                                             nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "WorkListEdit");
    // Saved begins as false, so a dialog closed without saving is not taken for a saved one.
    EXPECT_FALSE(dialog->Saved);
}

} // namespace
