// Statements searches and SQL reports through the query window, offscreen,
// on the real engine and its default SQLite source database: the result rows
// and their names, the batches, the count label, the use log, the refusals of
// the SQL report, a failing worker and the screenshot of a result.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <core/TQZQueryRow.h>
#include <core/TQZSourceDB.h>

#include <platform/Clock.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>

#include <tests/support/Screenshot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::DialogButton;

// Fills a SQLite source database row by row, opens a query window on it and presses its controls,
// then reads the outcome from the window's fields, its grid, the scripted dialogs and the use log.
// A plain search puts a first batch of 39 statements into CDS_QUERYRESULT; while hits remain,
// HitDataSet stays open and ReadProgress stays -1. Scrolling, a taller grid or a move of the
// current row then fetches more through posted events, which is why tests run the event loop
// between an action and its check. The later tests change or break the connection and check that a
// half-read result stops there.
constexpr std::int32_t kJava = 30370;
// Positions in the FIND attribute list.
constexpr int kVariableUse = 3;
constexpr int kWordInComment = 9;
constexpr int kAnyWord = 15;

// gtest makes a new fixture object and runs SetUp for each test, so a member such as db can be
// redirected in one test without reaching the next.
class SearchRunTest : public querytest::QueryFixture {
protected:
    void SetUp() override {
        // The setting is saved before startWithDatabase, so it is on disk before anything started
        // there can read it. The tests that look at the use log depend on it.
        platform::IniFile ini(platform::programFile("VN.ini"));
        ini.writeString("APPLICATION", "USERLOG", "Yes");
        ini.save();
        startWithDatabase();
    }

    TQZQuery* open() {
        // An empty string from NewWindow means success. The cast gives null when the current
        // window is not a query window, so callers assert on the result before using it.
        EXPECT_EQ(engine->NewWindow("Query", "", "", nullptr, ""), "");
        return qobject_cast<TQZQuery*>(engine->currentWindow());
    }

    // A window on a database of one file with the one statement "x;".
    TQZQuery* openOnOneStatement() {
        // Object 0 and entry 0 put the statement directly under the file. The SQL report test
        // relies on there being exactly one file and one word here.
        const std::int32_t main = addFile(kJava, "Main.java");
        addRow(main, 0, 0, 1000, "x;");
        addWord(main, 0, 0, 1000, "X", 438);
        commit();
        return open();
    }

    // "system|computer|application|object|entry|row|statement" per result row, in order.
    static std::vector<std::string> rows(TQZQuery& window) {
        // An empty name still leaves its bar, so a statement without an entry reads
        // "SYS|HOST|APP|Main.java||import custno;|5000".
        std::vector<std::string> texts;
        platform::MemoryTable& r = window.CDS_QUERYRESULT;
        // The loop leaves the table's cursor behind the last row; a caller that wants to read
        // fields afterwards has to call first() again.
        for (r.first(); !r.eof(); r.next()) {
            std::string text;
            for (const char* field : {"QRSystemName", "QRComputerName", "QRApplicationName",
                                      "QRObjectName", "QREntryName", "QRRow"})
                text += r.fieldValue(field).toString() + "|";
            texts.push_back(text + std::to_string(r.fieldValue("QRStatementID").toInt32()));
        }
        return texts;
    }

    std::vector<std::string> useLog() const {
        // A missing log file gives an empty list, not an error, so tests check for that before
        // they call back(), which is undefined on an empty vector.
        std::ifstream in(platform::programFile("VN_UserLog.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Another SQLite source database, named Name, empty until written.
    void addSqliteDatabase(const std::string& Name, const std::string& Type = "OLEuc") {
        addDatabase(Name, Type, "Provider=SQLite;Data Source=" + home.path() + "/" + Name + ".db");
    }

    // Statements 1000 .. Statements * 1000 of one object, each with two words TOTAL.
    void addTotals(int Statements) {
        // Each statement counts as one result row but two hits: 100 statements give 200 hits, 600
        // give 1200 words. The rows go wherever db points at the time of the call.
        const std::int32_t main = addFile(kJava, "Main.java");
        addObject(main, 1000, kJava, "ORDERS", "class", 5);
        for (int s = 1; s <= Statements; ++s) {
            addRow(main, 1000, 0, s * 1000, "total = total + " + std::to_string(s) + ";");
            addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
            addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
        }
        commit();
    }

    // Picks Name in the source-database dialog of File > Source Database.
    static void chooseDatabase(TQZQuery& window, const std::string& Name) {
        // The timer is set before the action is triggered because the dialog is modal and
        // trigger() returns only once it is closed; the lambda runs inside the dialog's own event
        // loop. A failed assertion in it leaves the lambda only, not the test.
        QTimer::singleShot(0, [Name] {
            auto* chooser = qobject_cast<TQZSourceDB*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->cbSourceDB->setCurrentText(QString::fromStdString(Name));
            chooser->cbOKSave->click();
        });
        window.SourceDB1->trigger();
    }

    // Runs the events at hand and those they post, as the event loop would.
    static void settle() {
        // One pass may not be enough, since a batch that arrives can post the event that asks for
        // the next one. The fixed number of passes keeps a window that posts without end from
        // hanging the test.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }

    static void scrollDown(TQZQuery& window) {
        // The first pass lets the grid lay out rows just added, so that the bottom is the current
        // one; the second delivers what the scroll has posted.
        QApplication::processEvents();
        window.dbgResult->scrollToBottom();
        QApplication::processEvents();
    }

    // Counts through the fixture's db and not through the window, so the answer does not depend on
    // what the window shows.
    std::int32_t count(const char* table) {
        const std::int32_t t = db->GetTable(table);
        return db->GetCount(t);
    }
};

TEST_F(SearchRunTest, OneRowPerStatementWithItsNames) {
    const std::int32_t main = addFile(kJava, "Main.java");
    addObject(main, 1000, kJava, "ORDERS", "class", 5);
    addEntry(main, 1000, 1000, "RUN");
    // Three words of one statement must give three hits but a single row. With one hit in each of
    // the other two statements that makes 5 hits in 3 statements.
    addRow(main, 1000, 1000, 1000, "x = custno + custno + custno;");
    for (int i = 0; i < 3; ++i)
        addWord(main, 1000, 1000, 1000, "CUSTNO", 438);
    addRow(main, 0, 0, 5000, "import custno;");
    addWord(main, 0, 0, 5000, "CUSTNO", 438);
    // A file whose system row is gone, on a "Common" computer without application row.
    db->QZATTRIBUTE_Append(2, "CommonServer");
    // The last id is taken right after its append, because a further append would replace it.
    const std::int32_t common = db->LastAttributeID;
    // Neither 990 nor 991 is the id of an attribute added here. The expected row shows the missing
    // system as an error text and the missing application as an empty name.
    db->QZFILE_Append(kJava, 990, common, 991, "/src", "Lost.java", 1, 10);
    const std::int32_t lost = db->LastFileID;
    addObject(lost, 1000, kJava, "LOST", "class", 5);
    addRow(lost, 1000, 0, 1000, "custno = 1;");
    addWord(lost, 1000, 0, 1000, "CUSTNO", 438);
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "custno");
    window->cbSearch->click();
    // The rows come sorted by the names shown, not in the order they were added: "Error" sorts
    // before "SYS", and "Main.java" before "ORDERS". The statement outside any object carries its
    // file's name as object name.
    EXPECT_EQ(rows(*window),
              (std::vector<std::string>{
                  "Error: SystemName not found in table QZAttribute|CommonServer||LOST||custno = "
                  "1;|1000",
                  "SYS|HOST|APP|Main.java||import custno;|5000",
                  "SYS|HOST|APP|ORDERS|RUN|x = custno + custno + custno;|1000"}));
    EXPECT_EQ(window->HitCount, 5);
    // A result read to its end leaves ReadProgress one above the number of rows: 3 rows give 4,
    // 100 give 101 and 45 give 46.
    EXPECT_EQ(window->ReadProgress, 4);
    EXPECT_EQ(window->lblCount->text().toStdString(), "5 hits in 3 Statements (0 sec)");
    EXPECT_EQ(window->lblOrderBy->text().toStdString(),
              "Order by: System, Computer, Application, Object, Entry, Statement");
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Veltrane - custno Query on " + std::string(querytest::kDefaultDatabase));
    EXPECT_TRUE(window->cbSearch->isEnabled());
    EXPECT_TRUE(window->Clear1->isEnabled());
    const std::vector<std::string> log = useLog();
    ASSERT_FALSE(log.empty());
    // Only a part of the line is compared, starting at the blank before the function name; what
    // the log writes ahead of it is left open.
    EXPECT_NE(log.back().find(" QueryForStatements 5 hits in 3 Statements (0 sec) no Track on " +
                              std::string(querytest::kDefaultDatabase)),
              std::string::npos)
        << log.back();
    EXPECT_TRUE(dialogs.texts().empty());
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(
        QString::fromStdString(testsupport::screenshotFile("TQZQuery-result.png"))));
}

TEST_F(SearchRunTest, AndCriterionCountsRowsAndTheSecondsComeFromTheClock) {
    const std::int32_t main = addFile(kJava, "Main.java");
    addObject(main, 1000, kJava, "ORDERS", "class", 5);
    addEntry(main, 1000, 1000, "RUN");
    addRow(main, 1000, 1000, 1000, "a = 1; // obsolete");
    addWord(main, 1000, 1000, 1000, "A", 438);
    addWord(main, 1000, 1000, 1000, "OBSOLETE", 402);
    // This statement has the first word but not the second, so it must drop out of the result.
    addRow(main, 1000, 1000, 2000, "a = 2;");
    addWord(main, 1000, 1000, 2000, "A", 438);
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "a");
    window->AddFindRow(kWordInComment, 1, "obsolete", 1);
    // The clock starts at the present time and gains three seconds only through the timer, which
    // gives "(3 sec)" in the label. The lambda holds it by reference, so the clock must still
    // exist when the timer fires during the click.
    platform::FixedClock clock(platform::Clock::now());
    // The search runs its messages after the statement: the clock moves there.
    QTimer::singleShot(0, [&] { clock.advance(std::chrono::seconds(3)); });
    window->cbSearch->click();
    EXPECT_EQ(rows(*window),
              (std::vector<std::string>{"SYS|HOST|APP|ORDERS|RUN|a = 1; // obsolete|1000"}));
    // With a second criterion the number of hits is not known, which -1 stands for; the label then
    // gives the number of rows as a lower bound, ">= 1".
    EXPECT_EQ(window->HitCount, -1);
    EXPECT_EQ(window->lblCount->text().toStdString(), ">= 1 hits in 1 Statements (3 sec)");
}

TEST_F(SearchRunTest, BatchesOf39Then40AndAllForTheOutputFile) {
    const std::int32_t main = addFile(kJava, "Main.java");
    addObject(main, 1000, kJava, "ORDERS", "class", 5);
    for (int s = 1; s <= 100; ++s) {
        addRow(main, 1000, 0, s * 1000, "total = total + " + std::to_string(s) + ";");
        addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
        addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
    }
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    // 39 of 100 statements are read, so the end is still open. The label already knows all 200
    // hits but can only say "more than 39" statements.
    EXPECT_EQ(window->ReadProgress, -1);
    ASSERT_NE(window->HitDataSet, nullptr);
    EXPECT_EQ(window->lblCount->text().toStdString(), "200 hits in more than 39 Statements (0 sec)");
    // The user scrolls to the last row; each scroll there reads the next batch.
    const auto scrollDown = [window] {
        QApplication::processEvents();
        window->dbgResult->scrollToBottom();
        QApplication::processEvents();
    };
    scrollDown();
    // The first batch has 39 rows and the next 40, so 39 + 40 = 79; the last scroll finds just 21
    // left and ends at 100.
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 79u);
    EXPECT_EQ(window->ReadProgress, -1);
    scrollDown();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 100u);
    EXPECT_EQ(window->ReadProgress, 101);
    // Every statement once, none twice.
    std::vector<std::string> seen = rows(*window);
    // std::unique finds equal neighbours only, so the list has to be sorted first. The statement
    // number in each text keeps different statements apart.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

    window->cbOutputToFile->setChecked(true);
    // With output to a file all 100 rows must be there right after the click, with no scroll in
    // between, and ReadProgress must no longer be -1.
    window->cbSearch->click();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 100u);
    EXPECT_GT(window->ReadProgress, 0);
}

TEST_F(SearchRunTest, TheWildcardQuestionAndTheEmptyAnyWord) {
    TQZQuery* window = openOnOneStatement();
    ASSERT_NE(window, nullptr);
    find(*window, kAnyWord, "");
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    dialogs.script({DialogButton::No});
    window->cbSearch->click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "<blank> is wildcard and will find all Words of choosen type"
                                  "\r\rContinue this search?");
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 0u);
    // After a No the label must not be left on the text of a search under way.
    EXPECT_NE(window->lblCount->text(), "Searching...");
    dialogs.script({DialogButton::Yes});
    window->cbSearch->click();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 1u);
    EXPECT_EQ(window->WindowName, "<blank> Query");
    EXPECT_EQ(window->WhereClause->Count(), 1); // the untouched IN stack adds nothing
}

TEST_F(SearchRunTest, AFailingWorkerIsShownAndTheWindowStaysUsable) {
    TQZQuery* window = openOnOneStatement();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "x");
    const std::string database = window->SourceDBName;
    // The name is swapped behind the window's back, so the search itself meets the failure and not
    // the choice of a database. It is put back below to show that the same window can search
    // again.
    window->SourceDBName = "NoSuchDatabase";
    window->cbSearch->click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // Only the start is fixed, because the rest is the text of whatever error was raised.
    EXPECT_TRUE(dialogs.texts()[0].starts_with("TQZQuery.Query: ")) << dialogs.texts()[0];
    EXPECT_TRUE(window->cbSearch->isEnabled());
    EXPECT_TRUE(window->cbClearAll->isEnabled());
    EXPECT_FALSE(window->cbStop->isVisible());
    window->SourceDBName = database;
    window->cbSearch->click();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 1u);
    // The list of dialogs has not been cleared, so a count that is still 1 means the second search
    // showed none.
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST_F(SearchRunTest, AWhereClauseWithoutFindPartIsRefused) {
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // No attribute chosen: the row makes no part.
    window->FindStack.attributeChanged(0, -1);
    // The row now has a value but no attribute, so the refusal must come from the empty clause and
    // not from an empty input field.
    window->FindStack.setValue(0, "x");
    window->cbSearch->click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "TQZQuery.Query: A search needs at least one Find criterion");
}

TEST_F(SearchRunTest, TheSqlReportRunsOneReadOnlyStatement) {
    TQZQuery* window = openOnOneStatement();
    ASSERT_NE(window, nullptr);
    window->pcQueryTypeControl->setCurrentIndex(1);
    // The DELETE stands in an SQL comment, so a check that only looked for the word would wrongly
    // refuse this statement.
    window->mmoSQL->setPlainText("-- DELETE FROM QZFILE\nSELECT QZFileName FROM QZFILE");
    window->cbSearch->click();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(window->ReportHitCount, 1);
    EXPECT_EQ(window->lblCount->text().toStdString(), "1 hits (0 sec)");
    ASSERT_NE(window->dbgResult->model(), nullptr);
    EXPECT_EQ(window->dbgResult->model()->data(window->dbgResult->model()->index(0, 0)),
              "Main.java");
    ASSERT_FALSE(useLog().empty());
    EXPECT_NE(useLog().back().find(" QuerySQLReport 1 hits (0 sec) on "), std::string::npos);
    // Back from the statements page, the grid shows the report again.
    window->pcQueryTypeControl->setCurrentIndex(0);
    window->pcQueryTypeControl->setCurrentIndex(1);
    ASSERT_NE(window->dbgResult->model(), nullptr);
    EXPECT_EQ(window->dbgResult->model()->rowCount(), 1);

    // One statement that deletes, one that hides a DROP behind a harmless SELECT, and one that
    // changes rows.
    const char* refused[] = {"DELETE FROM QZFILE", "SELECT 1; DROP TABLE QZWORD",
                             "UPDATE QZWORD SET QZWord = 'Y'"};
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        // Emptied for each statement, so that the count of one dialog below belongs to this
        // statement alone.
        dialogs.clear();
        window->mmoSQL->setPlainText(sql);
        window->cbSearch->click();
        EXPECT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(window->lblCount->text(), "Error in SQL Statement");
        EXPECT_TRUE(window->cbSearch->isEnabled());
        // An unchanged count shows that no row was deleted and the table still exists. For the
        // UPDATE the dialog and the label tell, since it would not change a count.
        EXPECT_EQ(count("QZFILE"), 1);
        EXPECT_EQ(count("QZWORD"), 1);
    }
}

} // namespace

namespace {

TEST_F(SearchRunTest, AnObjectTrackShowsItsObjectsInTrackOrder) {
    const std::int32_t main = addFile(kJava, "Main.java");
    const char* objects[] = {"ORDERS", "BILLING", "OTHER"};
    for (int o = 1; o <= 3; ++o) {
        addObject(main, o * 1000, kJava, objects[o - 1], "class", 5);
        // Statement numbers run through the file, as a load writes them.
        addRow(main, o * 1000, 0, o * 1000, std::string("total; // ") + objects[o - 1]);
        addWord(main, o * 1000, 0, o * 1000, "TOTAL", 438);
    }
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    TQZItems track;
    // BILLING is put before ORDERS, against the order of their statements, and OTHER is left out.
    // The result must follow the track and drop the third object although it has a hit too.
    for (int o : {2, 1}) {
        track.AddItem(main, 0, 0, 0, 0, o * 1000, 0, 0, 0);
        track.AddText(objects[o - 1]);
        track.AddParentText("");
        track.AddLevel(1);
    }
    window->SetIn(&track, "Object Track");
    ASSERT_NE(window->TrackItems, nullptr);
    // Kept for the check below: a search over a track leaves the window its name, while a plain
    // search names the window after the word sought.
    const std::string name = window->WindowName;
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"SYS|HOST|APP|BILLING||total; // BILLING|2000",
                                                       "SYS|HOST|APP|ORDERS||total; // ORDERS|1000"}));
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    r.first();
    // The order value is the object's place in the track times 10000: BILLING is first with 10000,
    // ORDERS second with 20000.
    EXPECT_EQ(r.fieldValue("QRExeOrder").toInt32(), 10000);
    r.next();
    EXPECT_EQ(r.fieldValue("QRExeOrder").toInt32(), 20000);
    EXPECT_EQ(window->lblOrderBy->text().toStdString(), "Order by: Object in Track, Entry, Statement");
    EXPECT_EQ(window->WindowName, name);
    // No hits are kept open for later batches here, unlike after a plain search with more than 39
    // statements.
    EXPECT_EQ(window->HitDataSet, nullptr);
}

TEST_F(SearchRunTest, ALoadIntoTheWindowsDatabaseSearchesAgain) {
    const std::int32_t main = addFile(kJava, "Main.java");
    addRow(main, 0, 0, 1000, "total;");
    addWord(main, 0, 0, 1000, "TOTAL", 438);
    commit();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 1u);
    addRow(main, 0, 0, 2000, "total;");
    addWord(main, 0, 0, 2000, "TOTAL", 438);
    // Committed before the refresh, so that the repeated search can see the new statement.
    commit();
    // Called with the window's own connection, as news of a load into its database. The window has
    // to repeat the search by itself, since nothing clicks the button again.
    window->RefreshContent(window->DataAccess, nullptr, "");
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 2u);
}

// Without a scroll bar the rows read so far are all in sight: the window
// reads on until they fill it or the hits end.
TEST_F(SearchRunTest, ATallWindowReadsOnWithoutAScrollBar) {
    addTotals(100);
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // High enough for all 100 rows, so that no scroll bar appears after the second batch either.
    window->resize(1024, 8000);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    // Still the first batch: reading on happens in posted events, not inside the click.
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    settle();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 100u);
    EXPECT_EQ(window->ReadProgress, 101);
    // The label drops the seconds once rows have been read after the search itself.
    EXPECT_EQ(window->lblCount->text().toStdString(), "200 hits in 100 Statements");
}

// Collapsing the query area makes the grid taller: the last row comes into
// sight without a scroll, and the window reads on.
TEST_F(SearchRunTest, CollapsingTheQueryAreaReadsOnWhenTheLastRowComesIntoSight) {
    // Six statements are left after the first 39, so one more batch reaches the end.
    addTotals(45);
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    settle();
    // A grid a row short of the 39 rows read.
    const int rowHeight = window->dbgResult->rowHeight(0);
    ASSERT_GT(rowHeight, 0);
    const int shown = window->dbgResult->viewport()->height();
    // The change in height is meant to go to the grid and make it 38 rows high. With rows of 20
    // and 300 shown, the window grows by 38 * 20 - 300 = 460.
    window->resize(1024, window->height() + 38 * rowHeight - shown);
    settle();
    // If the resize alone had brought the last row into sight, the collapse below would prove
    // nothing.
    ASSERT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    // The query area must give up more than the one missing row; seven rows leave a margin.
    ASSERT_GT(window->pnlQuery->height(), 7 * rowHeight);
    window->pnlResize->click();
    settle();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 45u);
    EXPECT_EQ(window->ReadProgress, 46);
}

TEST_F(SearchRunTest, AMoveOntoTheLastRowReadsOn) {
    addTotals(100);
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    QApplication::processEvents();
    ASSERT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    // The grid does not scroll along, so only the current row tells.
    window->dbgResult->setAutoScroll(false);
    // Rows count from 0, so 38 is the last of the 39 rows read.
    window->dbgResult->setCurrentIndex(window->dbgResult->model()->index(38, 3));
    QApplication::processEvents();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 79u);
}

// A change of source database lets the old result's hits go: scrolling reads
// nothing of the old database and looks nothing up in the new one.
TEST_F(SearchRunTest, AChangeOfDatabaseEndsTheReadingOfTheOldResult) {
    addTotals(100);
    addSqliteDatabase("Other");
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    ASSERT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    const std::vector<std::string> before = rows(*window);
    chooseDatabase(*window, "Other");
    EXPECT_EQ(window->SourceDBName, "Other");
    EXPECT_EQ(window->HitDataSet, nullptr);
    EXPECT_EQ(window->HitDataAccess, nullptr);
    // 39 rows plus one: the result now counts as read to its end, although the old database had 61
    // more statements.
    EXPECT_EQ(window->ReadProgress, 40);
    // Back on the statements page the result shows as read to its end.
    window->pcQueryTypeControl->setCurrentIndex(1);
    window->pcQueryTypeControl->setCurrentIndex(0);
    EXPECT_EQ(window->lblCount->text().toStdString(), "200 hits in 39 Statements");
    // Scrolling a hidden grid would read nothing in any case, so the grid has to be visible for
    // the next check to mean something.
    ASSERT_TRUE(window->dbgResult->isVisible());
    scrollDown(*window);
    EXPECT_EQ(rows(*window), before);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
}

// The rest of a report goes with its database too; the rows shown stay.
TEST_F(SearchRunTest, AChangeOfDatabaseLetsTheRestOfAReportGo) {
    addTotals(600);
    addSqliteDatabase("Other");
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->pcQueryTypeControl->setCurrentIndex(1);
    // The fixed order makes the id in a given row predictable, which the last check of this test
    // uses.
    window->mmoSQL->setPlainText("SELECT QZWordID FROM QZWORD ORDER BY QZWordID");
    window->cbSearch->click();
    ASSERT_EQ(window->ReportHitCount, 1200);
    QAbstractItemModel* grid = window->dbgResult->model();
    ASSERT_NE(grid, nullptr);
    const int shown = grid->rowCount();
    // The report knows its full count of 1200 while the grid holds fewer rows; without such a rest
    // there would be nothing to let go.
    ASSERT_LT(shown, 1200);
    chooseDatabase(*window, "Other");
    EXPECT_EQ(window->SourceDBName, "Other");
    EXPECT_EQ(window->ReportDataSet, nullptr);
    window->pcQueryTypeControl->setCurrentIndex(0);
    window->pcQueryTypeControl->setCurrentIndex(1);
    EXPECT_EQ(window->lblCount->text().toStdString(), "1200 hits");
    // It must be the very same model, not a refilled one; the checks after this go on reading
    // through the old pointer.
    ASSERT_EQ(window->dbgResult->model(), grid);
    scrollDown(*window);
    EXPECT_EQ(grid->rowCount(), shown);
    // Word ids go up in steps of 1000, so the last row shown, number n, must still hold n * 1000.
    EXPECT_EQ(grid->data(grid->index(shown - 1, 0)).toInt(), shown * 1000);
}

// When the switch fails and so does the way back, the window has no
// connection: scrolling reads nothing, and a search says why it cannot run.
TEST_F(SearchRunTest, WithoutAConnectionNothingIsRead) {
    addSqliteDatabase("First");
    addSqliteDatabase("Broken", "Access");
    // Written through an object of its own, so that the window is the one
    // user of the shared object and the way back has to connect anew.
    std::unique_ptr<TQZDataAccessInterface> writer(engine->ConnectDB("First", true));
    // db only borrows the writer's object, so that addTotals fills the first database. It is set
    // to null after the reset, because it would otherwise point to a deleted object.
    db = writer.get();
    addTotals(100);
    writer.reset();
    db = nullptr;
    // The third argument names the database to open; the other tests leave it empty.
    EXPECT_EQ(engine->NewWindow("Query", "", "First", nullptr, ""), "");
    auto* window = qobject_cast<TQZQuery*>(engine->currentWindow());
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    window->cbSearch->click();
    ASSERT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    // The way back fails too: the first database has become one of a type
    // without plug-in.
    {
        platform::MemoryTable& databases = engine->CDS_DATABASES;
        // Without the filter the loop sees all databases, so the row for "First" cannot be missed.
        databases.clearFilter();
        for (databases.first(); !databases.eof(); databases.next())
            if (databases.fieldValue("QZ_DBNAME").toString() == "First") {
                // The new type must be posted to take effect in the table. It matters only for the
                // next connection; the window keeps the one it already has until the switch.
                databases.edit();
                databases.setFieldValue("QZ_DBTYPE", std::string("Access"));
                databases.post();
            }
    }
    chooseDatabase(*window, "Broken");
    // Two messages are expected, as both the switch and the way back fail; the first has to say
    // that the database was not changed.
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(dialogs.texts()[0].find("Database NOT changed"), std::string::npos);
    EXPECT_EQ(window->DataAccess, nullptr);
    EXPECT_EQ(window->HitDataSet, nullptr);
    dialogs.clear();
    // Going to the report page and back makes the window set up the statements page anew, this
    // time without a connection.
    window->pcQueryTypeControl->setCurrentIndex(1);
    window->pcQueryTypeControl->setCurrentIndex(0);
    scrollDown(*window);
    // The rows read before the failure stay, and the scroll neither adds to them nor raises a
    // message.
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
}

} // namespace
