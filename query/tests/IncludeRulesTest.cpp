// The rules around hits and the indent, on result rows written here and a real
// SQLite source database: the condition chain of a DECIDE, exit rows, rows
// already present, the lower bound of rows after a call, the toggle that reads
// nothing, and an indent that is taken back exactly.

#include "TrackFixture.h"

#include <query/IncludeRules.h>

#include <tests/support/Screenshot.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using querytest::kJava;
using querytest::kVariableUse;

class IncludeRulesTest : public querytest::TrackFixture {
protected:
    void SetUp() override {
        startWithDatabase();
        handles.bind(*db);
        file = addFile(kJava, "Rules.java");
        addObject(file, 1000, kJava, "ORDERS", "class", 5);
        addEntry(file, 1000, 1000, "RUN");
    }

    void addHit(std::int32_t statement, std::int32_t level, std::int32_t order,
                const std::string& text = "hit;") {
        result.append();
        result.setFieldValue("QRObjectName", std::string("ORDERS"));
        result.setFieldValue("QREntryName", std::string("RUN"));
        result.setFieldValue("QRRow", text);
        result.setFieldValue("QRFileID", file);
        result.setFieldValue("QRObjectID", 1000);
        result.setFieldValue("QREntryID", 1000);
        result.setFieldValue("QRStatementID", statement);
        result.setFieldValue("QRWordID", 5000);
        result.setFieldValue("QRExeOrder", order);
        result.setFieldValue("QRSectionLevel", level);
        result.setFieldValue("QRHide", 0);
        result.post();
    }

    // "statement wordID level" of every shown row in order.
    std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (result.first(); !result.eof(); result.next())
            texts.push_back(std::to_string(result.fieldValue("QRStatementID").toInt32()) + " " +
                            std::to_string(result.fieldValue("QRWordID").toInt32()) + " " +
                            std::to_string(result.fieldValue("QRSectionLevel").toInt32()));
        return texts;
    }

    query::QueryHandles handles;
    query::QueryResult result;
    std::int32_t file = 0;
};

TEST_F(IncludeRulesTest, TheConditionChainOfADecide) {
    addStatement(file, 1000, 1000, 10000, "DECIDE ON FIRST VALUE OF #A", "DECIDE", 176, 1);
    addStatement(file, 1000, 1000, 20000, "VALUE 1", "WHEN", 175, 2);
    addStatement(file, 1000, 1000, 30000, "IF #B", "IF", 170, 2);
    addStatement(file, 1000, 1000, 40000, "ELSE", "ELSE", 174, 2);
    addStatement(file, 1000, 1000, 50000, "#C := 1", "C", 438, 3);
    commit();
    addHit(50000, 3, 10000);
    EXPECT_TRUE(query::includeRules(result, *db, handles));
    // ELSE (2 is at most 3), the IF after the ELSE (2 at most 2), not the WHEN
    // after the IF (2 is not below 2), the DECIDE (1 below 2).
    EXPECT_EQ(rows(), (std::vector<std::string>{"10000 0 0", "30000 0 1", "40000 0 1",
                                                "50000 5000 3"}));
    result.first();
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "DECIDE ON FIRST VALUE OF #A");
    EXPECT_EQ(result.fieldValue("QREntryName").toString(), "RUN");
    EXPECT_EQ(result.fieldValue("QRExeOrder").toInt32(), 10000);
    EXPECT_EQ(result.fieldValue("QRCallToIndex").toInt32(), 0);
    EXPECT_TRUE(result.fieldValue("QRHide").isEmpty());
}

TEST_F(IncludeRulesTest, EveryHitOfAGroupGetsItsOwnBranch) {
    addStatement(file, 1000, 1000, 1000, "DECIDE FOR FIRST CONDITION", "DECIDE", 176, 1);
    addStatement(file, 1000, 1000, 2000, "WHEN #A = 1", "WHEN", 175, 2);
    addStatement(file, 1000, 1000, 3000, "#B := 1", "B", 438, 3);
    addStatement(file, 1000, 1000, 4000, "WHEN #A = 2", "WHEN", 175, 2);
    addStatement(file, 1000, 1000, 5000, "#B := 2", "B", 438, 3);
    commit();
    addHit(3000, 3, 10000);
    addHit(5000, 3, 10000);
    ASSERT_TRUE(query::includeRules(result, *db, handles));
    // The walk from 5000 takes its WHEN and the DECIDE; 3000, below the rule
    // rows it added, still gets the WHEN of its own branch.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 0 0", "2000 0 1", "3000 5000 3",
                                                "4000 0 1", "5000 5000 3"}));
}

TEST_F(IncludeRulesTest, ExitRowsUpToTheLastRowOfTheGroup) {
    addStatement(file, 1000, 1000, 1000, "ESCAPE ROUTINE", "ESCAPE", query::kExitWordType, 1);
    addStatement(file, 1000, 1000, 2000, "#C := 1", "C", 438, 1);
    addStatement(file, 1000, 1000, 3000, "ESCAPE BOTTOM", "ESCAPE", query::kExitWordType, 1);
    commit();
    addHit(2000, 1, 10000);
    ASSERT_TRUE(query::includeRules(result, *db, handles));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 1 1", "2000 5000 1"}));
}

TEST_F(IncludeRulesTest, ARuleRowAlreadyThereIsNotAddedTwice) {
    // Statement 1000 holds two exit words; the hit's own statement holds one.
    addStatement(file, 1000, 1000, 1000, "ESCAPE ROUTINE", "ESCAPE", query::kExitWordType, 1);
    addWordAt(file, 1000, 1000, 1000, "ROUTINE", query::kExitWordType, 1);
    addStatement(file, 1000, 1000, 2000, "#B := 1", "B", 438, 1);
    addWordAt(file, 1000, 1000, 2000, "STOP", query::kExitWordType, 1);
    commit();
    addHit(2000, 1, 10000);
    ASSERT_TRUE(query::includeRules(result, *db, handles));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 1 1", "2000 5000 1"}));
}

TEST_F(IncludeRulesTest, ExcludingAndIncludingAgainReadsNothing) {
    addStatement(file, 1000, 1000, 1000, "IF #A", "IF", 170, 1);
    addStatement(file, 1000, 1000, 2000, "#B := 1", "B", 438, 2);
    commit();
    addHit(2000, 2, 10000);
    ASSERT_TRUE(query::includeRules(result, *db, handles));
    query::excludeRules(result);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2000 5000 2"}));
    // A rule the database holds now would be found by a reading pass.
    addStatement(file, 1000, 1000, 500, "IF #Z", "IF", 170, 0);
    commit();
    EXPECT_FALSE(query::includeRules(result, *db, handles));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 0 0", "2000 5000 2"}));
}

TEST_F(IncludeRulesTest, AGroupAfterACallLooksOnlyBelowTheRowsBeforeIt) {
    // Rows 39980 of the entry come after a call; the IF at 1000 encloses the
    // rows before the call (group 10001), and is not looked at again.
    addStatement(file, 1000, 1000, 1000, "IF #A", "IF", 170, 1);
    addStatement(file, 1000, 1000, 2000, "#B := 1", "B", 438, 2);
    addStatement(file, 1000, 1000, 5000, "CALLNAT 'SUB'", "SUB", 100, 2);
    addStatement(file, 1000, 1000, 9000, "#C := 1", "C", 438, 2);
    commit();
    addHit(2000, 2, 10001);
    addHit(5000, 2, 10001);
    result.edit();
    result.setFieldValue("QRWordID", 0);
    result.setFieldValue("QRCallToIndex", 2);
    result.post();
    addHit(9000, 2, 39980);
    ASSERT_TRUE(query::includeRules(result, *db, handles));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000 0 0", "2000 5000 2", "5000 0 2",
                                                "9000 5000 2"}));
}

TEST_F(IncludeRulesTest, TheIndentIsTakenBackExactly) {
    commit();
    addHit(1000, 3, 10000, "  IF #A");
    addHit(2000, 5, 10000, "\t#B := 1  ");
    query::indentRows(result);
    result.first();
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "IF #A");
    EXPECT_EQ(result.fieldValue("QRSectionLevel").toInt32(), 0);
    result.next();
    // Level 5 against the entry's first row at 3: two levels, four blanks.
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "    #B := 1");
    EXPECT_EQ(result.fieldValue("QRSectionLevel").toInt32(), 2);
    // A second indent starts from what was found, so it gives the same.
    query::indentRows(result);
    result.last();
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "    #B := 1");
    EXPECT_EQ(query::foundRow(result), "\t#B := 1  ");
    EXPECT_EQ(query::foundLevel(result).toInt32(), 5);
    query::unindentRows(result);
    result.first();
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "  IF #A");
    EXPECT_EQ(result.fieldValue("QRSectionLevel").toInt32(), 3);
    result.next();
    EXPECT_EQ(result.fieldValue("QRRow").toString(), "\t#B := 1  ");
    EXPECT_EQ(result.fieldValue("QRSectionLevel").toInt32(), 5);
    EXPECT_FALSE(query::isIndented(result));
}

// The boxes of the window after an execution-order search of the calling example.
TEST_F(IncludeRulesTest, TheWindowsBoxesIncludeExcludeAndIndent) {
    addCallingExample();
    addStatement(mainFile, 1000, 1000, 1000, "if (ready) {", "IF", 170, 1);
    addStatement(mainFile, 1000, 1000, 1500, "return;", "RETURN", query::kExitWordType, 1);
    commit();
    TQZQuery* window = openTrack(callingTrack(), "Entry Track TopDown Execution Order");
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbIncludeRules->setChecked(true);
    window->cbSearch->click();
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(shown(*window),
              (std::vector<std::string>{"MAIN 1000 10001", "MAIN 1500 10001", "MAIN 2000 10001",
                                        "MAIN 5000 10001", "CALC 1000 20001", "CALC 3000 20001",
                                        "SCALE 1000 30001", "CALC 4000 39970", "MAIN 1500 39980",
                                        "MAIN 9000 39980"}));
    EXPECT_FALSE(window->cbIndent->isHidden());
    EXPECT_EQ(window->lblCount->text().toStdString().rfind("5 hits in 10 Statements", 0), 0u)
        << window->lblCount->text().toStdString();
    // Lines of code are coloured only while the rules are included.
    const auto colouredCells = [&] {
        const QAbstractItemModel* grid = window->dbgResult->model();
        int coloured = 0;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                coloured += grid->data(grid->index(row, column), Qt::ForegroundRole)
                                .value<QColor>()
                                .isValid();
        return coloured;
    };
    EXPECT_EQ(colouredCells(), 10);
    window->cbIncludeRules->click();
    EXPECT_EQ(shown(*window).size(), 5u);
    EXPECT_TRUE(window->cbIndent->isHidden());
    EXPECT_EQ(colouredCells(), 0);
    window->cbIncludeRules->click();
    EXPECT_EQ(shown(*window).size(), 10u);
    EXPECT_EQ(colouredCells(), 10);
    window->cbIndent->click();
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    ASSERT_TRUE(r.locate({"QRFileID", "QRStatementID"}, {mainFile, 1500}));
    EXPECT_EQ(r.fieldValue("QRRow").toString(), "  return;");
    r.first();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(QString::fromStdString(
        testsupport::screenshotFile("TQZQuery-execution-order-rules-indent.png"))));
    window->cbIndent->click();
    ASSERT_TRUE(r.locate({"QRFileID", "QRStatementID"}, {mainFile, 1500}));
    EXPECT_EQ(r.fieldValue("QRRow").toString(), "return;");
}

} // namespace
