// Function measures: what a function takes through its calls (cycles once,
// another function's items never), the nested objects of a form's companion
// files, the not-in-functions rows and the totals of the functions.

#include "MeasureFixture.h"

#include <core/TQZDataAccessInterface.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using measuretest::MeasureFixture;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Each item has a power of two of lines, so a sum of SLOC names its items.
TEST_F(MeasureFixture, AFunctionTakesWhatItCallsOnceAndNoOtherFunctionsItems) {
    // The clause picks the objects that become functions, here A and B. X, Y and Z stay plain
    // objects, which a function can take but which get no row of their own.
    setWhereClause("QZObjectName IN ('A', 'B')");
    const std::int32_t a = addFile("A.NSP"), b = addFile("B.NSP"), x = addFile("X.NSP"),
                       y = addFile("Y.NSP"), z = addFile("Z.NSP");
    addObject(a, 1, "A");
    addEntry(a, 1, 1);
    addObject(b, 1, "B");
    addEntry(b, 1, 1);
    addObject(x, 1, "X");
    addObject(y, 1, "Y");
    addObject(z, 1, "Z");
    addCodeLines(a, 1, 0, 1);
    addCodeLines(a, 1, 1, 2);
    addCodeLines(a, 0, 0, 4);
    addCodeLines(b, 1, 0, 8);
    addCodeLines(b, 1, 1, 16);
    addCodeLines(x, 1, 0, 32);
    // No call names this file-level item (object 0, entry 0). It is taken because object 1 of the
    // same file is taken, so 128 must appear in a sum wherever 32 does.
    addCodeLines(x, 0, 0, 128);
    addCodeLines(y, 1, 0, 64);
    addCodeLines(y, 0, 0, 256);
    addCodeLines(b, 0, 0, 512);
    // Used by no function: one IF and two more lines.
    addWords(z, 1, 0, {{1000, 170}, {2000, 1}, {3000, 1}});
    // If the call were followed into a function, 8, 16 and 512 would turn up in A's sum.
    addCall(a, 1, 0, b, 1, 1); // into B's entry: B's, not A's
    addCall(a, 1, 1, x, 1, 0);
    addCall(x, 1, 0, y, 1, 0);
    // The walk must remember what it has already taken. Otherwise X and Y would call each other
    // without end, or 32 and 64 would be added more than once.
    addCall(y, 1, 0, x, 1, 0); // a cycle
    addCall(b, 1, 0, x, 1, 0); // X and Y serve both functions
    ASSERT_EQ(measure("2026-01-05"), "");
    // A comes to 487 lines and B to 1016, and both sums hold the 480 lines of X and Y. The last
    // row holds Z alone: three lines and one IF, so McCabe is 2 and the spare part, the excess
    // over one, is 1.
    EXPECT_THAT(rows("SELECT QZFileID, QZObjectID, QZObjectName, QZCRUDFlags, QZCountedSLOC, "
                     "QZCountedMcCabe, QZSpareMcCabe FROM QZFUNCTIONMEASURE ORDER BY rowid"),
                ElementsAre(std::to_string(a) + "|1|A| R  |" +
                                std::to_string(1 + 2 + 4 + 32 + 128 + 64 + 256) + "|1|0",
                            std::to_string(b) + "|1|B| R  |" +
                                std::to_string(8 + 16 + 512 + 32 + 128 + 64 + 256) + "|1|0",
                            "0|0| NotInFunctions|    |3|2|1"));
    // Z counts as measured too, since the not-in-functions row has taken it. No item may be left
    // over after the function step.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZSOURCEMEASURE WHERE QZFunctionMeasured = 0"),
                ElementsAre("0"));
    // 487 + 1016 = 1503, so lines shared by two functions count twice in the totals, and Z's three
    // lines are not in them. McCabe is one plus the excess of each function, 1 + 0 + 0. The row
    // with an empty application name is the sum over the applications. In a first count the
    // difference equals the total.
    EXPECT_THAT(rows("SELECT QZSystemName, QZApplicationName, QZTotalSLOC, QZTotalMcCabe, "
                     "QZTotalDiffSLOC FROM QZFUNCTIONMEASURETOTALS ORDER BY rowid"),
                ElementsAre("SYS|APP|1503|1|1503", "SYS||1503|1|1503"));
}

// Function A takes the only item there is, so nothing is left for the closing row. That row is
// still written, with McCabe 0 instead of the 1 that straight-line code gets.
TEST_F(MeasureFixture, ANotInFunctionsRowThatTakesNothingHasMcCabeZero) {
    setWhereClause("QZObjectName = 'A'");
    const std::int32_t a = addFile("A.NSP");
    addObject(a, 1, "A");
    addCodeLines(a, 1, 0, 3);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC, QZCountedMcCabe FROM "
                     "QZFUNCTIONMEASURE ORDER BY rowid"),
                ElementsAre("A|3|1", " NotInFunctions|0|0"));
}

// A companion has to lie in the form's directory and carry the form's full file name at the start
// of its own, as ORDERS.ASPX.CS does for ORDERS.ASPX. No call is added here, so the names alone
// bring the nested objects in.
TEST_F(MeasureFixture, AFormTakesTheNestedObjectsOfItsCompanionFiles) {
    setWhereClause("QZIcon = 16");
    const std::int32_t form = addFile("ORDERS.ASPX", 20000, measuretest::kApplication, "/web");
    const std::int32_t code = addFile("ORDERS.ASPX.CS", 20000, measuretest::kApplication, "/web");
    const std::int32_t other = addFile("OTHER.ASPX.CS", 20000, measuretest::kApplication, "/web");
    // This file has the right name in the wrong directory. Its object even names ORDERS, so only
    // the directory keeps its 256 lines out of the form.
    const std::int32_t elsewhere =
        addFile("ORDERS.ASPX.CS", 20000, measuretest::kApplication, "/old");
    addObject(form, 1, "ORDERS", 16);
    addCodeLines(form, 1, 0, 2);
    addCodeLines(form, 0, 0, 64);
    addObject(code, 1, "A", 1, "ORDERS", "A");
    // This object hangs under A and not directly under the form. Its 8 lines must still reach the
    // form, by way of A.
    addObject(code, 2, "A.B", 1, "A", "B");
    addObject(code, 3, "C", 1, "ORDERS", "C");
    addCodeLines(code, 1, 0, 4);
    addCodeLines(code, 2, 0, 8);
    addCodeLines(code, 3, 0, 16);
    // Already in the base part when the form's own part is made.
    addCodeLines(code, 0, 0, 32);
    addObject(other, 1, "D", 1, "OTHER", "D");
    addCodeLines(other, 1, 0, 128);
    addObject(elsewhere, 1, "E", 1, "ORDERS", "E");
    addCodeLines(elsewhere, 1, 0, 256);
    ASSERT_EQ(measure("2026-01-05"), "");
    // The form gets 94 lines. The object count is 2 although three nested objects were added,
    // because only A and C sit directly under ORDERS. The remaining 416 lines fall to the closing
    // row.
    EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC, QZSubObjectCount FROM "
                     "QZFUNCTIONMEASURE ORDER BY rowid"),
                ElementsAre("ORDERS|" + std::to_string(2 + 64 + 4 + 8 + 16) + "|2",
                            " NotInFunctions|" + std::to_string(32 + 128 + 256) + "|0"));
}

// The database's UPPER leaves "ü" as it is; the companion is found all the same.
TEST_F(MeasureFixture, ACompanionIsFoundWhateverTheCaseOfItsNonAsciiName) {
    setWhereClause("QZIcon = 16");
    const std::int32_t form =
        addFile("\u00DCbersicht.aspx", 20000, measuretest::kApplication, "/web");
    const std::int32_t code =
        addFile("\u00FCbersicht.aspx.cs", 20000, measuretest::kApplication, "/web");
    // A near miss: the name begins with the same letters as the form's, but runs on with "en"
    // where the form's has its dot. Its 8 lines must stay outside.
    const std::int32_t other =
        addFile("\u00DCbersichten.aspx.cs", 20000, measuretest::kApplication, "/web");
    addObject(form, 1, "\u00DCBERSICHT", 16);
    addCodeLines(form, 1, 0, 2);
    addObject(code, 1, "A", 1, "\u00DCBERSICHT", "A");
    addCodeLines(code, 1, 0, 4);
    addObject(other, 1, "B", 1, "\u00DCBERSICHTEN", "B");
    addCodeLines(other, 1, 0, 8);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC, QZSubObjectCount FROM "
                     "QZFUNCTIONMEASURE ORDER BY rowid"),
                ElementsAre("\u00DCBERSICHT|" + std::to_string(2 + 4) + "|1",
                            " NotInFunctions|8|0"));
}

TEST_F(MeasureFixture, AFormFileWithoutADotHasNoCompanions) {
    setWhereClause("QZIcon = 16");
    const std::int32_t form = addFile("ORDERS", 20000, measuretest::kApplication, "/web");
    // The name begins with the form's whole name and its object names ORDERS, so a bare prefix
    // comparison would take these 4 lines. Without a dot in the form's name no search for
    // companions may happen.
    const std::int32_t code = addFile("ORDERS2", 20000, measuretest::kApplication, "/web");
    addObject(form, 1, "ORDERS", 16);
    addCodeLines(form, 1, 0, 2);
    addObject(code, 1, "A", 1, "ORDERS", "A");
    addCodeLines(code, 1, 0, 4);
    ASSERT_EQ(measure("2026-01-05"), "");
    EXPECT_THAT(rows("SELECT QZObjectName, QZCountedSLOC, QZSubObjectCount FROM "
                     "QZFUNCTIONMEASURE ORDER BY rowid"),
                ElementsAre("ORDERS|2|0", " NotInFunctions|4|0"));
}

TEST_F(MeasureFixture, AnEmptyWhereClauseEndsTheFunctionsAfterItsLine) {
    setWhereClause("");
    addCodeLines(addFile("A"), 0, 0, 1);
    ASSERT_EQ(measure("2026-01-05"), "");
    const std::string log = measureLog();
    EXPECT_THAT(log, HasSubstr(" Step Completed: Save to QZSourceMeasureTotals Table\n"));
    // The line break straight after the blank shows that the logged clause is empty.
    const std::size_t clause = log.find(" FunctionsWhereClause: \n");
    // The check must stop the test here: with npos the search below also fails, npos + 1 wraps to
    // 0, and the comparison would read the start of the log.
    ASSERT_NE(clause, std::string::npos);
    EXPECT_EQ(log.substr(log.find('\n', clause) + 1, 23), "*** Measure Finished at");
    // Not even the not-in-functions row is written when the clause is empty.
    EXPECT_THAT(rows("SELECT Count(*) FROM QZFUNCTIONMEASURE"), ElementsAre("0"));
}

TEST_F(MeasureFixture, FunctionTotalsDifferFromThePreviousCountsOrFromNothing) {
    setWhereClause("QZObjectName IN ('A', 'B')");
    const std::int32_t a = addFile("A.NSP");
    addObject(a, 1, "A");
    addCodeLines(a, 1, 0, 3);
    ASSERT_EQ(measure("2026-01-05"), "");
    // Position 9000 lies beyond the three lines already there, so this adds one line. Its IF
    // raises A's McCabe from 1 to 2.
    addWords(a, 1, 0, {{9000, 170}});
    // A function of an application that the first count did not have.
    const std::int32_t b = addFile("B.NSP", 20000, measuretest::kApplication2);
    // The object is written with the application of its file, so its function is totalled under
    // APP2.
    source().QZOBJECT_Append(b, 1, 20000, false, "B", "B", "", "", 1, "", "", "",
                             measuretest::kSystem, measuretest::kComputer,
                             measuretest::kApplication2);
    addCodeLines(b, 1, 0, 5);
    ASSERT_EQ(measure("2026-01-06"), "");
    EXPECT_THAT(rows("SELECT QZApplicationName, QZTotalSLOC, QZTotalMcCabe, QZTotalDiffSLOC, "
                     "QZTotalDiffMcCabe FROM QZFUNCTIONMEASURETOTALS WHERE QZCountDate = "
                     "'2026-01-06' ORDER BY rowid"),
                ElementsAre("APP|4|2|1|2", "APP2|5|1|5|1", "|9|2|6|2"));
}

// Nothing but the function's name is set up here, so the name alone turns the trace on. The log
// shows the name as it was written, while the clause has to match the stored form.
TEST_F(MeasureFixture, TheTraceFunctionLogsEveryItemItAdds) {
    // Object names are stored upper case.
    setWhereClause("QZObjectName = 'VIEWWBIXMLMESSAGE'");
    const std::int32_t file = addFile("T.NSP");
    addObject(file, 1, "ViewWbiXmlMessage");
    addCodeLines(file, 1, 0, 2);
    addCodeLines(file, 0, 0, 3);
    ASSERT_EQ(measure("2026-01-05"), "");
    const std::string id = std::to_string(file);
    // Each trace line gives the lines added, the running sum and the item as file:object:entry.
    // The sum goes 2, then 2 + 3 = 5, and the function's own item comes before the file-level one.
    EXPECT_THAT(measureLog(),
                HasSubstr("\nViewWbiXmlMessage Added ESLOC 2 = 2 ESLOC from VNID " + id +
                          ":1:0\nViewWbiXmlMessage Added ESLOC 3 = 5 ESLOC "
                          "from VNID " +
                          id + ":0:0\n"));
}

} // namespace
