// The measurement run over a source database written row by row: the counts of
// each item against hand-computed values, function points, totals, the log,
// the registration of databases, a second count with its differences and
// deleted files, and the run's one transaction.

#include "MeasureFixture.h"

#include <tests/support/PostgresServer.h>
#include <tests/support/Unprivileged.h>

#include <platform/Exception.h>

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/Clock.h>
#include <platform/DosDateTime.h>

#include <QDate>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sstream>

namespace {

using measuretest::MeasureFixture;
using measuretest::Word;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Word types of the cases.
constexpr std::int32_t kCode = 1, kComment = 402, kIf = 170, kWhen = 175, kSwitch = 176,
                       kWhile = 99011;

// One case becomes one object, whose measures are compared as a single string in the form that
// rows() returns, with the columns joined by bars.
struct ItemCase {
    const char* name;
    std::vector<Word> words;
    // SLOC|CLOC|BLOC|ESLOC|Statements|McCabe|CRUD|package
    const char* expected;
};

// A word is a position and a type. Positions 5000, 5001 and 5002 are three rows of one statement,
// and 6000 starts the next, hence four lines but two statements. ESLOC is SLOC less CLOC, and a
// line with both code and comment counts as BLOC, not CLOC. McCabe starts at one: two IFs give 3,
// while the five words of "decisions" add only four. The CRUD text has four fixed places, blank
// where a flag is not set.
const ItemCase kItems[] = {
    {"comment-only-line", {{1000, kComment}}, "1|1|0|0|0|1|    |0"},
    {"code-and-comment-line", {{1000, kCode}, {1000, kComment}}, "1|0|1|1|1|1|    |0"},
    {"statement-over-three-rows",
     {{5000, kCode}, {5001, kCode}, {5002, kCode}, {6000, kCode}},
     "4|0|0|4|2|1|    |0"},
    {"statement-ending-in-a-comment-row",
     {{5000, kCode}, {5001, kComment}, {6000, kCode}},
     "3|1|0|2|1|1|    |0"},
    {"decisions",
     {{1000, kIf}, {2000, kWhen}, {3000, kWhen}, {4000, kWhile}, {5000, kSwitch}},
     "5|0|0|5|5|5|    |0"},
    {"two-ifs-on-one-line", {{1000, kIf}, {1000, kIf}}, "1|0|0|1|1|3|    |0"},
    {"insert-and-delete", {{1000, 100006}, {2000, 100009}}, "2|0|0|2|2|1|C  D|0"},
    {"store", {{1000, 100010}}, "1|0|0|1|1|1|C U |0"},
    {"table-identifier", {{1000, 100007}, {2000, 100999}}, "2|0|0|2|2|1|CRUD|0"},
    {"project-description-word", {{1000, 2000}, {2000, kCode}}, "2|0|0|2|2|1|    |1"},
};

TEST_F(MeasureFixture, EachItemRowHoldsItsHandCountedMeasures) {
    setWhereClause("");
    const std::int32_t file = addFile("CASES.NSP");
    // Objects are numbered from 1 in table order, so that sorting by QZObjectID lines the rows up
    // with the table. No object rows are added: the words alone are enough to get an item counted.
    for (std::size_t i = 0; i < std::size(kItems); ++i)
        addWords(file, static_cast<std::int32_t>(i + 1), 0, kItems[i].words);
    ASSERT_EQ(measure("2026-01-05"), "");
    const std::vector<std::string> found =
        rows("SELECT QZCountedSLOC, QZCountedCLOC, QZCountedBLOC, QZCountedESLOC, "
             "QZCountedStatements, QZCountedMcCabe, QZCRUDFlags, QZIsPackage FROM "
             "QZSOURCEMEASURE ORDER BY QZObjectID");
    // The loop below indexes found by the table's size, so a missing row has to stop the test
    // first.
    ASSERT_EQ(found.size(), std::size(kItems));
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        SCOPED_TRACE(kItems[i].name);
        EXPECT_EQ(found[i], kItems[i].expected);
    }
}

// A change of item must close the open statement just as a new line does, whatever the line
// numbers say.
TEST_F(MeasureFixture, AnItemsLastLineEndsItsStatementBeforeTheNextItem) {
    setWhereClause("");
    const std::int32_t file = addFile("CLASS.JAVA", 30000);
    // The object's own code runs on after its entry: its last line is numbered
    // above the entry's lines but is read before them.
    addWords(file, 1, 0, {{1000, kCode}, {9000, kCode}}, 30000);
    addWords(file, 1, 1, {{2000, kCode}, {3000, kCode}}, 30000);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZEntryID, QZCountedSLOC, QZCountedStatements FROM QZSOURCEMEASURE "
                     "ORDER BY QZEntryID"),
                ElementsAre("0|2|2", "1|2|2"));
}

// The divisor depends on the language number: 107 lines in language 20000 come out as one point,
// as do 40 in 10000 and 29 in 30000. Languages 40000 and 9999, the latter just below 10000, belong
// to no range with a divisor and get 0.0.
TEST_F(MeasureFixture, FunctionPointsAreBackfiredByTheLanguageRange) {
    setWhereClause("");
    const std::pair<std::int32_t, int> kLanguages[] = {
        {20000, 107}, {10000, 40}, {30000, 29}, {40000, 50}, {9999, 50}};
    // The language goes to the file and to its words alike, so the two cannot disagree.
    for (const auto& [language, lines] : kLanguages)
        addCodeLines(addFile("F" + std::to_string(language), language), 0, 0, lines, language);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZLanguageID, QZCountedESLOC, QZCountedFPBackFired, "
                     "QZDDiffCountedFPBackFired FROM QZSOURCEMEASURE ORDER BY QZFileID"),
                ElementsAre("20000|107|1.0|1.0", "10000|40|1.0|1.0", "30000|29|1.0|1.0",
                            "40000|50|0.0|0.0", "9999|50|0.0|0.0"));
}

TEST_F(MeasureFixture, TotalsAddComplexitiesAsOnePlusTheirExcess) {
    setWhereClause("");
    const std::int32_t first = addFile("ONE");
    addWords(first, 1, 0, {{1000, kIf}, {2000, kIf}});              // McCabe 3
    addWords(first, 2, 0, {{1000, kIf}, {2000, kIf}, {3000, kIf}}); // McCabe 4
    // A project description is left out of every total.
    addWords(first, 3, 0, {{1000, 2000}, {2000, kIf}});
    const std::int32_t second = addFile("TWO", 20000, measuretest::kApplication2);
    addWords(second, 1, 0, {{1000, kIf}}); // McCabe 2
    ASSERT_EQ(measure("2026-01-05"), "");
    // APP has McCabe 1 + 2 + 3 = 6 and APP2 has 1 + 1 = 2. The row for the whole is 1 + 5 + 1 = 7,
    // neither the 8 of the two rows added nor the 9 of the three items added. Lines are simply
    // summed, 5 + 1 = 6.
    EXPECT_THAT(rows("SELECT QZSystemName, QZApplicationName, QZTotalSLOC, QZTotalMcCabe, "
                     "QZTotalDiffSLOC, QZTotalDiffMcCabe, QZTotalDDiffMcCabe FROM "
                     "QZSOURCEMEASURETOTALS ORDER BY rowid"),
                ElementsAre("SYS|APP|5|6|5|6|6", "SYS|APP2|1|2|1|2|2", "SYS||6|7|6|7|7"));
}

// GetDBID registers a name it does not know and returns the existing number for one it does. The
// second round of calls must therefore not number anything anew.
TEST_F(MeasureFixture, DatabasesAreNumberedByNameFromOne) {
    TQZMeasure run(&engine());
    ASSERT_TRUE(run.ConnectToMeasureDB(measureConnection()));
    EXPECT_EQ(run.GetDBID("Main"), 1);
    // The apostrophes have to get through both the lookup and the insert unharmed; otherwise the
    // repeated call would not find the row again.
    EXPECT_EQ(run.GetDBID("O'Brien's"), 2);
    EXPECT_EQ(run.GetDBID("Main"), 1);
    EXPECT_EQ(run.GetDBID("O'Brien's"), 2);
    // An attribute that is not in the count's copies yields "Common" instead of an error or an
    // empty name.
    EXPECT_EQ(run.GetAttributeName("2026-01-05", 1, 1, 99), "Common");
}

TEST_F(MeasureFixture, ACopyMissingFromTheCountReadsCommon) {
    setWhereClause("");
    // Application 7 was never an attribute of the source database.
    addCodeLines(addFile("LOST", 20000, 7), 0, 0, 1);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZSystemName, QZApplicationName FROM QZSOURCEMEASURETOTALS "
                     "ORDER BY QZApplicationName DESC"),
                ElementsAre("SYS|Common", "SYS|"));
    // Only attributes of the source database are copied into the count, so number 7 gets no row
    // even though an item uses it.
    EXPECT_THAT(rows("SELECT QZDBID, QZAttributeID, QZAttributeType, QZAttributeName FROM "
                     "QZMEASUREATTRIBUTE WHERE QZCountDate = '2026-01-05' ORDER BY QZAttributeID"),
                ElementsAre("1|1|1|SYS", "1|2|2|PC", "1|3|3|APP", "1|4|3|APP2"));
}

// Splits at line breaks. The break that ends the text gives no extra element, so a log ending in
// three breaks yields its last line followed by two empty strings.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The whole log is compared, so an added, missing or reordered line fails here. The steps shown
// are those of a first count with one file and one function.
TEST_F(MeasureFixture, TheLogHoldsEveryStepInOrder) {
    setWhereClause("QZObjectName = 'F'");
    const std::int32_t file = addFile("F.NSP");
    addObject(file, 1, "F");
    addCodeLines(file, 1, 0, 2);
    const auto at = std::chrono::system_clock::from_time_t(1767600000);
    // The clock has to stand still before the run starts, because every step is expected with the
    // same time. The expected text goes through the same local-time formatting, so the test does
    // not depend on the machine's time zone.
    platform::FixedClock clock(at);
    const std::string now = platform::formatLocalTime(1767600000);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(
        lines(measureLog()),
        ElementsAre("*** Measure on Database Main started at " + now + " ***",
                    "Measure CountDate set to 2026-01-05", "", now + " Step Completed: Initialize",
                    now + " Step Completed: Update Attributes",
                    now + " Start scanning through QZWord Table, counting Measures per Entry "
                          "(EntryID=0 is also counted)",
                    now + " Scanning QZWord Table files 1 of 1",
                    now + " Step Completed: Scanning through QZWord Table",
                    now + " Step Completed: No deleted files since LastCount",
                    now + " Step Completed: Create Totals for Application",
                    now + " Step Completed: Compute TotalDiff per Application",
                    now + " Step Completed: Sum of Measure Totals",
                    now + " Step Completed: Save to QZSourceMeasureTotals Table",
                    now + " FunctionsWhereClause: QZObjectName = 'F'",
                    now + " Step Completed: Populate Functions Table",
                    now + " Function PopulateFunctionUses: 1 functions of 1 named F",
                    now + " Function Sum Counting: 1 functions of 1 named F",
                    now + " Step Completed: Sum of Function Counts",
                    now + " Step Completed: Sum of Function Totals",
                    now + " Step Completed: Save to QZFunctionMeasure Table",
                    now + " Step Completed: Save to QZFunctionMeasureTotals Table",
                    "*** Measure Finished at " + now + " ***", "", ""));
}

// Here the run is started through NewWindow, which returns an empty string on success, instead of
// through the fixture's measure().
TEST_F(MeasureFixture, TheEnginesMeasureWindowKindRunsTheCount) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 2);
    // The run is started without the fixture's helper, so the source rows are committed here
    // first.
    commitSource();
    EXPECT_EQ(engine().NewWindow("Measure", "", "Main", nullptr, "2026-01-05"), "");
    EXPECT_THAT(measureLog(), HasSubstr("\n*** Measure Finished at "));
    EXPECT_THAT(rows("SELECT QZCountDate, QZCountedSLOC FROM QZSOURCEMEASURE"),
                ElementsAre("2026-01-05|2"));
}

TEST_F(MeasureFixture, ABlankCountDateIsToday) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 1);
    const platform::FixedClock clock(std::chrono::system_clock::from_time_t(1767600000));
    // The first ten characters of the formatted time are the date. Taking it from the fixed clock
    // keeps the test right when the real day changes while it runs.
    const std::string today = platform::formatLocalTime(1767600000).substr(0, 10);
    ASSERT_EQ(measure("  "), "");
    // The second log line says "is" for a date the run chose itself, and "set to" for one it was
    // given.
    EXPECT_THAT(lines(measureLog())[1], "Measure CountDate is " + today);
    EXPECT_THAT(rows("SELECT DISTINCT QZCountDate FROM QZSOURCEMEASURE"), ElementsAre(today));
}

TEST_F(MeasureFixture, TheSameDayTwiceWritesNothingTheSecondTime) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 3);
    ASSERT_EQ(measure("2026-01-05"), "");
    const std::string message = "Can not make more than one Measure per day, try again to morrow";
    EXPECT_THAT(measure("2026-01-05"), HasSubstr(message));
    // An earlier day is refused as well: a count date must lie after the last one, because
    // differences are taken against the previous count.
    EXPECT_THAT(measure("2026-01-04"), HasSubstr(message));
    EXPECT_THAT(measureLog(), HasSubstr("MeasureError: " + message + "\n\n\n"));
    EXPECT_THAT(rows("SELECT Count(*) FROM QZSOURCEMEASURE"), ElementsAre("1"));
    // The registration, the where clause and the four copies of the first count.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZMEASUREATTRIBUTE"), ElementsAre("6"));
}

// KEPT grows from 2 to 5 lines, so its difference is 3. GONE had 3 + 1 lines, one of them a
// comment, so its single row carries SLOC 4, ESLOC 3, CLOC 1 and McCabe 1 + 2 + 1 = 4. In the
// totals the plain SLOC difference is 5 - 6 = -1, while the summed item differences are 3 + 4 = 7.
TEST_F(MeasureFixture, ALaterCountWritesDifferencesAndDeletedFiles) {
    setWhereClause("");
    const std::int32_t kept = addFile("KEPT");
    addWords(kept, 0, 0, {{1000, kIf}, {2000, kCode}});
    const std::int32_t gone = addFile("GONE");
    addWords(gone, 1, 0, {{1000, kIf}, {2000, kIf}, {3000, kComment}}); // McCabe 3
    addWords(gone, 2, 0, {{1000, kIf}});                                // McCabe 2
    ASSERT_EQ(measure("2026-01-05"), "");

    source().QZDeleteForFileID(gone);
    addWords(kept, 0, 0, {{3000, kCode}, {4000, kCode}, {5000, kCode}});
    ASSERT_EQ(measure("2026-01-06"), "");
    EXPECT_THAT(measureLog(), HasSubstr(" Step Completed: Added deleted files since LastCount"));
    // Item differences are absolute; the deleted file's row carries what it had.
    EXPECT_THAT(rows("SELECT QZFileID, QZObjectID, QZLanguageID, QZCountedSLOC, "
                     "QZCountedMcCabe, QZDDiffCountedSLOC, QZDDiffCountedESLOC, "
                     "QZDDiffCountedCLOC, QZDDiffCountedMcCabe, QZFunctionMeasured FROM "
                     "QZSOURCEMEASURE WHERE QZCountDate = '2026-01-06' ORDER BY QZFileID"),
                ElementsAre(std::to_string(kept) + "|0|20000|5|2|3|3|0|0|0",
                            std::to_string(gone) + "|0|0|0|0|4|3|1|4|1"));
    // Totals: the first count's were SLOC 6 and McCabe 1 + 1 + 2 + 1 = 5.
    EXPECT_THAT(rows("SELECT QZApplicationName, QZTotalSLOC, QZTotalMcCabe, QZTotalDiffSLOC, "
                     "QZTotalDiffMcCabe, QZTotalDDiffSLOC FROM QZSOURCEMEASURETOTALS WHERE "
                     "QZCountDate = '2026-01-06' ORDER BY rowid"),
                ElementsAre("APP|5|1|-1|-4|7", "|5|1|-1|-4|7"));

    // A deleted file is reported once, in the first count after its removal. The row of 6 January
    // that carries it must not make it look deleted again a day later.
    ASSERT_EQ(measure("2026-01-07"), "");
    EXPECT_THAT(rows("SELECT QZFileID FROM QZSOURCEMEASURE WHERE QZCountDate = '2026-01-07'"),
                ElementsAre(std::to_string(kept)));
}

TEST_F(MeasureFixture, AFailureMidRunLeavesNothingAndTheSameDayRunsAgain) {
    // A clause that tries a second statement: refused by the source database
    // after every item row of the run was written.
    setWhereClause("QZObjectName = 'F'; DELETE FROM QZOBJECT");
    const std::int32_t file = addFile("F.NSP");
    addObject(file, 1, "F");
    addCodeLines(file, 1, 0, 2);
    const std::string failure = measure("2026-01-05");
    EXPECT_THAT(failure, HasSubstr("MeasureError: "));
    EXPECT_THAT(measureLog(), HasSubstr("\nMeasureError: "));
    // The item rows and totals written before the failure have to go as well. If they stayed, the
    // date would count as measured and the day could not be run again.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZSOURCEMEASURE"), ElementsAre("0"));
    EXPECT_THAT(rows("SELECT Count(*) FROM QZSOURCEMEASURETOTALS"), ElementsAre("0"));
    // Rows with QZDBID 0 are registrations and are left aside. The one row that remains is the
    // where clause set above; the run's copies of the source attributes are gone.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZMEASUREATTRIBUTE WHERE QZDBID <> 0"),
                ElementsAre("1"));
    ASSERT_TRUE(source().SelectBegin(source().GetTable("QZOBJECT"), ""));

    // The same date is accepted now because the failed run left no row under it. That F is found
    // below with its two lines also shows that the DELETE in the first clause removed nothing.
    setWhereClause("QZObjectName = 'F'");
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT Count(*) FROM QZSOURCEMEASURE"), ElementsAre("1"));
    EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC FROM QZFUNCTIONMEASURE"),
                ElementsAre("F|2", " NotInFunctions|0"));
}

TEST_F(MeasureFixture, AMeasureDatabaseOnPostgreSQLKeepsItsCounts) {
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    // The switch has to come before the where clause is set, since the clause is a row of the
    // measure database.
    useMeasureDatabase(server.loopbackConnectionString(server.createDatabase("measure")));
    setWhereClause("");
    const std::int32_t file = addFile("A");
    addWords(file, 0, 0, {{1000, kIf}, {2000, kCode}});
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(measure("2026-01-05"),
                HasSubstr("Can not make more than one Measure per day, try again to morrow"));
    // One more line makes the second count 3, so the item difference and the total difference are
    // both 1. This exercises the lookup of the previous count on this server too.
    addWords(file, 0, 0, {{3000, kCode}});
    ASSERT_EQ(measure("2026-01-06"), "");
    // Two or three lines at 107 to the point are about 0.02 or 0.03, which reads as 0.0.
    EXPECT_THAT(rows("SELECT QZCountDate, QZCountedSLOC, QZCountedMcCabe, QZDDiffCountedSLOC, "
                     "QZCountedFPBackFired FROM QZSOURCEMEASURE ORDER BY QZCountDate"),
                ElementsAre("2026-01-05|2|2|2|0.0", "2026-01-06|3|2|1|0.0"));
    EXPECT_THAT(rows("SELECT QZCountDate, QZApplicationName, QZTotalDiffSLOC FROM "
                     "QZSOURCEMEASURETOTALS WHERE QZApplicationName <> '' ORDER BY QZCountDate"),
                ElementsAre("2026-01-05|APP|2", "2026-01-06|APP|1"));
    // The server's password must not turn up in the log, on runs that succeed no less than on
    // those that fail.
    EXPECT_THAT(measureLog(), ::testing::Not(HasSubstr(server.password())));
}

TEST_F(MeasureFixture, AReadOnlyMeasureDatabaseIsNotConnectedAndKeepsItsRows) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 2);
    ASSERT_EQ(measure("2026-01-05"), "");
    const std::string file = home() + "measure.db";
    // The run below works as another user, who must be able to reach the directory, the settings
    // and the log. Otherwise it would fail for a reason other than the read-only database.
    for (const std::string& path : {home(), home() + "VN.ini", home() + "MeasureLog.txt", file})
        testsupport::giveToCheckingUser(path);
    // This removes write permission from the owner too, so owning the file does not help the user
    // who runs the count.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    commitSource();
    // The count runs without privileges because root is not held back by the mode bits, and the
    // database would then open for writing.
    testsupport::runUnprivileged([&] {
        TQZMeasure run(&engine());
        // StartCount reports failure by throwing, whereas the fixture's measure() hands the
        // message back as text.
        EXPECT_THROW(run.StartCount(home(), "Main", "2026-01-06"), platform::Exception);
        EXPECT_THAT(measureLog(), HasSubstr("MeasureError: Could not connect to MeasureDB, "
                                            "MeasureDBConnectionString = " +
                                            measureConnection() + "\n\n\n"));
    });
    // Write permission is restored before the test opens the file again to look at its rows.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_THAT(rows("SELECT DISTINCT QZCountDate FROM QZSOURCEMEASURE"),
                ElementsAre("2026-01-05"));
}

struct BadInput {
    const char* name;
    const char* connection; // nullptr: no key at all
    const char* countDate;
    const char* message;
};

// The first two rows fail on the connection and the last two on the date. Month 13 fits the ISO
// pattern but not the calendar, and February has no day 31, so a check of the shape alone would
// let both through.
const BadInput kBadInput[] = {
    {"no-measure-key", nullptr, "2026-01-05",
     "MeasureError: Could not connect to MeasureDB, MeasureDBConnectionString = \n"},
    {"unreachable-server-password-masked",
     "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=m;User ID=u;Password=Secret99",
     "2026-01-05",
     "MeasureError: Could not connect to MeasureDB, MeasureDBConnectionString = "
     "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=m;User ID=u;Password=*****\n"},
    {"iso-shaped-but-no-day", "", "2024-13-40", "MeasureError: CountDate is not a valid date\n"},
    {"dotted-day-that-does-not-exist", "", "31.02.2026",
     "MeasureError: CountDate is not a valid date\n"},
};

TEST_F(MeasureFixture, BadInputEndsTheRunWithItsMessage) {
    addCodeLines(addFile("A"), 0, 0, 1);
    for (const BadInput& row : kBadInput) {
        SCOPED_TRACE(row.name);
        // The connection is set again for each row, so none inherits the one before. A null
        // pointer removes the key, and an empty text selects the fixture's working connection,
        // which leaves the date as the only thing wrong.
        if (row.connection == nullptr)
            removeMeasureConnection();
        else
            setMeasureConnection(*row.connection ? row.connection : measureConnection());
        EXPECT_THAT(measure(row.countDate), HasSubstr("MeasureError: "));
        EXPECT_THAT(measureLog(), HasSubstr(std::string(row.message) + "\n\n"));
        // The password must be masked in the log even though the failing connection string is
        // quoted there.
        EXPECT_THAT(measureLog(), ::testing::Not(HasSubstr("Secret99")));
    }
}

TEST_F(MeasureFixture, ALogThatCannotBeOpenedStopsTheRunBeforeAnything) {
    addCodeLines(addFile("A"), 0, 0, 1);
    // A directory in place of the log file makes opening it fail for any user, root included,
    // which permission bits would not do.
    std::filesystem::create_directory(home() + "MeasureLog.txt");
    EXPECT_THAT(measure("2026-01-05"), HasSubstr("MeasureLog.txt"));
    // The log is opened before the measure database, so a run that cannot log must not have
    // created the database file.
    EXPECT_FALSE(std::filesystem::exists(home() + "measure.db"));
}

TEST_F(MeasureFixture, AnEmptySourceDatabaseIsAFailure) {
    setWhereClause("");
    EXPECT_THAT(measure("2026-01-05"), HasSubstr("The VN Database is empty"));
    // The two rows are the database's registration and the where clause. No attribute copies
    // remain from the failed run.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZMEASUREATTRIBUTE"), ElementsAre("2"));
}

// Unlike other failures, a missing where clause keeps the counted items. The message must give the
// site a statement that works as it stands once the clause is filled in, and this is tried on both
// kinds of database.
TEST_F(MeasureFixture, AFirstCountWithoutAWhereClauseRowKeepsItsItemsAndNamesTheRow) {
    const std::int32_t file = addFile("F.NSP");
    addObject(file, 1, "F");
    addCodeLines(file, 1, 0, 2);
    // The quotes are part of the placeholder, so whatever replaces it must bring its own.
    const std::string placeholder = "'<where clause over QZOBJECT>'";
    struct Site {
        const char* name;
        std::string connection;
    };
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    const Site sites[] = {
        {"SQLite", "Provider=SQLite;Data Source=" + home() + "first.db"},
        {"PostgreSQL", server.loopbackConnectionString(server.createDatabase("first"))},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        useMeasureDatabase(site.connection);
        const std::string failure = measure("2026-01-05");
        EXPECT_THAT(failure, HasSubstr("MeasureError: FunctionsWhereClause (QZAttributeType=91 "
                                       "with whereclause in QZAttributeName) not found in "
                                       "QZMEASUREATTRIBUTE - must be set manually!"));
        EXPECT_THAT(measureLog(), HasSubstr("MeasureError: FunctionsWhereClause"));
        // The items, their totals and the registration are kept; no function rows.
        EXPECT_THAT(rows("SELECT QZObjectID, QZCountedSLOC FROM QZSOURCEMEASURE"),
                    ElementsAre("1|2"));
        EXPECT_THAT(rows("SELECT QZApplicationName, QZTotalSLOC FROM QZSOURCEMEASURETOTALS "
                         "ORDER BY QZApplicationName DESC"),
                    ElementsAre("APP|2", "|2"));
        EXPECT_THAT(rows("SELECT Count(*) FROM QZFUNCTIONMEASURE"), ElementsAre("0"));
        // A registration is a row with QZDBID 0 and type 90 whose QZAttributeID is the number
        // given to the database. The insert in the message has to carry that number.
        const std::vector<std::string> dbid =
            rows("SELECT QZAttributeID FROM QZMEASUREATTRIBUTE WHERE QZDBID = 0 AND "
                 "QZAttributeType = 90 AND QZAttributeName = 'Main'");
        // There must be exactly one registration, since its number is used by index below.
        ASSERT_THAT(dbid, ElementsAre(::testing::_));
        // The message holds the row the site inserts, its clause put in.
        const std::string insert = "INSERT INTO QZMEASUREATTRIBUTE (QZCountDate, QZDBID, "
                                   "QZAttributeID, QZAttributeType, QZAttributeName) VALUES "
                                   "('2026-01-05', " + dbid[0] + ", 0, 91, " + placeholder + ")";
        const std::size_t at = failure.find(insert);
        ASSERT_NE(at, std::string::npos) << failure;
        {
            std::string statement = failure.substr(at, insert.size());
            // Inside an SQL literal each quote is doubled, so the stored clause reads QZObjectName
            // = 'F'.
            statement.replace(statement.find(placeholder), placeholder.size(),
                              "'QZObjectName = ''F'''");
            // The connection lives only in this block, so it is closed before the next run opens
            // the database. Without the commit the run would not see the new row.
            measure::MeasureDatabase db(measureConnection());
            EXPECT_EQ(db.execute(statement, {}), 1);
            db.commit();
        }
        // A later day is needed because the items of 5 January were kept and that day now counts
        // as measured. The clause dated 5 January still applies to this count.
        ASSERT_EQ(measure("2026-01-06"), "");
        // The query has no ORDER BY, so the two rows may come in either order.
        EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC FROM QZFUNCTIONMEASURE"),
                    ::testing::UnorderedElementsAre("F|2", " NotInFunctions|0"));
    }
}

TEST_F(MeasureFixture, TheLocaleShortDateIsAcceptedAfterIso) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 1);
    // The text is built with the system's own locale, so the test fits whatever short form the
    // machine uses. Day 6 and month 1 can both be read as a month, so a swap would show up as 1
    // June.
    const QString text = QLocale::system().toString(QDate(2026, 1, 6), QLocale::ShortFormat);
    ASSERT_EQ(measure(text.toStdString()), "");
    EXPECT_THAT(rows("SELECT DISTINCT QZCountDate FROM QZSOURCEMEASURE"),
                ElementsAre("2026-01-06"));
}

} // namespace
