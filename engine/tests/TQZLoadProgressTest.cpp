// The load progress window: the lines it keeps, what it writes to LoadLog.txt,
// the estimate, and its Stop and Close buttons.

#include <engine/TQZLoadProgress.h>

#include <platform/Clock.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Runs a real progress window in a temporary home folder, with scripted answers to its questions
// and a clock that the tests move. A test calls Initialize first, then reports progress through
// the window's methods, and finally compares two outputs: the lines of the window's model and the
// lines of LoadLog.txt. The two differ in places, for example in the file names that only the log
// receives, so they are read by separate helpers.
class LoadProgressTest : public ::testing::Test {
protected:
    std::vector<std::string> logLines() const {
        // Read from disk on each call, so a test can take the line count before and after a step.
        std::string text = testsupport::TempFolder::readFile(home.file("LoadLog.txt"));
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Only text ended by a newline counts as a line. From "a\nb" the result is just "a".
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // The log lines without their leading date and time.
    std::vector<std::string> logged() const {
        std::vector<std::string> result;
        // A stamp such as "2024-03-05 14:30:10 " is 20 characters long, with a dash at index 4 and
        // a space at index 19. Lines without that shape, such as those starting with "***", are
        // kept whole.
        for (const std::string& line : logLines())
            result.push_back(line.size() > 20 && line[4] == '-' && line[19] == ' ' ? line.substr(20)
                                                                                   : line);
        return result;
    }
    std::vector<std::string> shown() const { return window.model().lines(); }

    // The order of these members matters. The folder must exist before the environment variable
    // names it, the dialog service before it is put in use, and the window comes last so that it
    // is built after all of them and destroyed before them.
    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
    // Time moves in the tests by advance, so elapsed times and estimates can be compared exactly.
    platform::FixedClock clock{std::chrono::system_clock::from_time_t(1766300000)};
    TQZLoadProgress window{nullptr};
};

TEST_F(LoadProgressTest, InitializeWritesTheStartAndTheHeading) {
    home.write("LoadLog.txt", "an earlier load\n");
    window.Initialize("Main", true, false, "");
    auto log = logLines();
    // One old line, two empty ones, the start line and the heading make five. The old line proves
    // that the log is appended to and not replaced.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "an earlier load");
    EXPECT_EQ(log[1], "");
    EXPECT_EQ(log[2], "");
    EXPECT_TRUE(log[3].starts_with("*** Load into Database 'Main' started at ")) << log[3];
    // Compared through logged() so that a leading date and time does not matter. The start line
    // above begins directly with its stars.
    EXPECT_EQ(logged()[4], "Loading Sourcefiles from Folders:");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Loading Sourcefiles from Folders:", ""}));
    EXPECT_FALSE(window.cbClose->isEnabled());
    EXPECT_FALSE(window.StopFlag);
}

TEST_F(LoadProgressTest, HeadingByTheKindOfLoad) {
    struct Case {
        bool folders, scripts;
        const char* from;
        const char* heading;
    };
    // The rows show the precedence: scripts decide the heading whatever `folders` says, then
    // folders win over a source database name, and the name counts only when both flags are false.
    // A null heading means that nothing is shown.
    const Case cases[] = {
        {true, true, "", "Running Repository Scripts and Loading Sourcefiles from Folders:"},
        {false, true, "", "Running Repository Scripts and Loading Sourcefiles from Folders:"},
        {true, false, "Other", "Loading Sourcefiles from Folders:"},
        {false, false, "Other", "Updating Source Database from Other:"},
        {false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading ? c.heading : "none");
        // The same window is initialized again for each row, so this also relies on Initialize
        // clearing the lines of the previous load. Otherwise the last row would not find an empty
        // list.
        window.Initialize("Main", c.folders, c.scripts, c.from);
        if (c.heading)
            EXPECT_EQ(shown().at(0), c.heading);
        else
            EXPECT_TRUE(shown().empty());
    }
}

TEST_F(LoadProgressTest, ACompleteCountIsLoggedOnceWhenItsIndexComesAgain) {
    window.Initialize("Main", true, false, "");
    window.FilesChecked(0, 0, 0, "Files found", "/src");
    window.FilesChecked(5, 0, 0, "Files found", "/src");
    window.FilesChecked(9, 0, 0, "Files found", "/src");
    EXPECT_EQ(shown().back(), "  9 Files found in /src");
    // Taken after the first report of 9, so that only the repeated one is measured.
    std::size_t before = logLines().size();
    // A repeated count marks the search as complete: 5 then 9 is still progress, 9 then 9 is the
    // end and adds one log line.
    window.FilesChecked(9, 0, 0, "Files found", "/src");
    auto log = logged();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back(), "  9 Files found in /src");
}

TEST_F(LoadProgressTest, LoadedFilesAreLoggedEveryTenthWithTheFileName) {
    window.Initialize("Main", true, false, "");
    window.FilesChecked(0, 0, 0, "Files in Database Checked for Change", "");
    // Sets what the estimate needs: 25 files with 10000 bytes in all, and the factor 2.0.
    window.FilesChecked(25, 10000, 2.0, "Files in Database Checked for Change", "");
    window.FilesLoaded(0, 25, 0, 0, 2.0, "");
    for (int i = 1; i <= 20; ++i) {
        // The clock moves before each report, so report number i comes at i times 100 ms with 400
        // times i bytes. The last one stands at 2 seconds and 8000 bytes.
        clock.advance(100ms);
        window.FilesLoaded(i, 25, 400 * i, 0, 2.0, "/src/f" + std::to_string(i) + ".nat");
    }
    // The window shows the count without the file name, which goes to the log only.
    EXPECT_EQ(shown().back(), "  20 of 25 Files Loaded");
    std::vector<std::string> loadLines;
    for (const std::string& line : logged())
        if (line.find(" Files Loaded") != std::string::npos)
            loadLines.push_back(line);
    // Of 21 reports three are logged: 0, 10 and 20. The first has an empty file name and therefore
    // no "at" part.
    EXPECT_EQ(loadLines, (std::vector<std::string>{"  0 of 25 Files Loaded",
                                                   "  10 of 25 Files Loaded at /src/f10.nat",
                                                   "  20 of 25 Files Loaded at /src/f20.nat"}));
    // 400 bytes every 100 ms: 10000 bytes take 2.5 s, twice that with the factor.
    bool estimated = false;
    // The results are joined with "or" because the estimate can stand anywhere in the list. Only
    // the start of the line is compared.
    for (const std::string& line : shown())
        estimated =
            estimated || line.starts_with("Estimated Total Time (Phase 1 + 2) is: 00:00:05 time "
                                          "(HH:MM:SS) Time Lapsed: 00:00:02");
    EXPECT_TRUE(estimated);
    // 2 seconds out of the estimated 5 are 40 percent.
    EXPECT_EQ(window.pbProgress->value(), 40);
}

TEST_F(LoadProgressTest, CheckingTheLastMiddlewareAddsTheDeletingLine) {
    window.Initialize("Main", true, false, "");
    window.MiddleWareChecked(0, 3);
    // The last index equals the total, which is what adds the deleting line after the count.
    // Window and log receive both in the same order.
    window.MiddleWareChecked(3, 3);
    auto lines = shown();
    // Guards the index size() - 2 below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  3 of 3 MiddleWares Checked");
    EXPECT_EQ(lines.back(), "  Deleting Dependencies for all files to be DependencyChecked");
    auto log = logged();
    EXPECT_EQ(log[log.size() - 2], "  3 of 3 MiddleWares Checked");
    EXPECT_EQ(log.back(), "  Deleting Dependencies for all files to be DependencyChecked");
    // No estimate was made in phase 1, so phase 2 promises one.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Estimated Total Time is: estimation will be here soon"),
              lines.end());
}

TEST_F(LoadProgressTest, ALoadThatChangedNothingSaysSoAndShowsNoStatistics) {
    window.Initialize("Main", true, false, "");
    // The first argument, the number of loaded files, is zero. That alone selects the short
    // ending, although the database totals 12 and 3400 are not zero.
    window.Finish(0, 0, 12, 3400);
    auto lines = shown();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "*** No changes to Load ***"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Statistics:"), lines.end());
    EXPECT_EQ(window.pbProgress->value(), 100);
    EXPECT_TRUE(window.cbClose->isEnabled());
    // The window is never shown in this test, so isVisible would be false for the button in any
    // case. isHidden tells that it was hidden explicitly.
    EXPECT_TRUE(window.cbStop->isHidden());
    EXPECT_TRUE(logLines().back().starts_with("*** Load Finished at "));
}

TEST_F(LoadProgressTest, FinishListsErrorsWarningsAndStatistics) {
    window.Initialize("Main", true, false, "");
    window.FilesDependencyChecked(0, 2, 10, 0);
    // With no days in it, 90 minutes appears as plain 01:30:00 in the statistics.
    clock.advance(90min);
    // The 3 comes back in the statistics as the number of source rows that are too long.
    window.FilesLoaded(1, 2, 0, 3, 1.5, "/src/a.nat");
    // Each Error call counts as one file that did not load. Its text is kept for the "Errors:"
    // part of the log, while the window shows only the count.
    window.Error("Unexpected end of file", "/src/b.nat");
    window.Finish(2, 5500, 4, 1000);
    auto lines = shown();
    // Whole lines are compared, so leading spaces, capitals and spelling all count.
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("*** Load Finished ***"));
    EXPECT_TRUE(has("  1 Files did not Load because of Errors, see LoadLog.txt for more "
                    "information."));
    EXPECT_TRUE(has("  3 sourcerows is longer than 255 characters"));
    // Fractions are dropped: 5500 bytes show as 5 Kbytes, and 5500 / 2 = 2750 bytes per file as 2.
    EXPECT_TRUE(has("  5 Kbytes loaded in 01:30:00 time (HH:MM:SS)"));
    EXPECT_TRUE(has("  Avarage loaded FileSize is 2 KBytes"));
    EXPECT_TRUE(has("  Database now holds 4 Programobjects"));
    EXPECT_TRUE(has("  with a total of 1000 Lines Of Code (LOC)"));
    // 1000 lines over 4 objects give 250.
    EXPECT_TRUE(has("  Objects has in avarage 250 Lines Of Code (LOC)"));
    auto log = logged();
    auto errors = std::find(log.begin(), log.end(), "Errors:");
    // Stops here when the heading is missing, because the iterators below step on from it.
    ASSERT_NE(errors, log.end());
    EXPECT_EQ(*(errors + 1), "  Unexpected end of file for File: ");
    EXPECT_EQ(*(errors + 2), "  /src/b.nat");
}

TEST_F(LoadProgressTest, ALoadOfMoreThanADayCountsTheDays) {
    window.Initialize("Main", true, false, "");
    // 26 hours are one whole day and a rest of 02:00:00. The day part is written only once a day
    // is full.
    clock.advance(26h);
    window.Finish(1, 2000, 1, 10);
    auto lines = shown();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "  2 Kbytes loaded in 1 days and 02:00:00 time (HH:MM:SS)"),
              lines.end());
}

TEST_F(LoadProgressTest, StopAsksAndOnlyYesStops) {
    window.Initialize("Main", true, false, "");
    window.show();
    // The answer has to be scripted before the click, since the question is asked and answered
    // while the click is handled.
    dialogs.script({platform::DialogButton::No});
    QTest::mouseClick(window.cbStop, Qt::LeftButton);
    EXPECT_FALSE(window.StopFlag);
    EXPECT_TRUE(window.cbStop->isEnabled());
    // Taken after the refused stop, so that exactly one new log line can be attributed to the
    // accepted one.
    std::size_t logged = logLines().size();

    dialogs.script({platform::DialogButton::Yes});
    QTest::mouseClick(window.cbStop, Qt::LeftButton);
    EXPECT_TRUE(window.StopFlag);
    EXPECT_FALSE(window.cbStop->isEnabled());
    EXPECT_EQ(shown().back(), "*** Stop Initiated - Please Wait...  ***");
    ASSERT_EQ(logLines().size(), logged + 1);
    EXPECT_TRUE(logLines().back().starts_with("*** Load Aborted by User at "));
    // Both clicks asked, so the first answer is not remembered.
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0],
              "Database will be uncomplete and need to be Loaded again. Stop anyway?");
    // The handler is called directly, as Finish has not run here. It empties the list widget
    // itself.
    window.cbCloseClick();
    EXPECT_EQ(window.lbProgress->count(), 0);
}

} // namespace
