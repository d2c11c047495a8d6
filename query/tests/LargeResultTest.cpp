// Results of more rows than the data set reads in one batch, on SQLite and on
// the private PostgreSQL server: a statements search shows the true number of
// its word hits and an SQL report the true number of its rows, in the label,
// in the use log and after a page switch, while the report's grid holds only
// the rows it has shown and reads further ones as it scrolls.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <core/TQZQueryRow.h>

#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each parameterised case fills a fresh source database with word rows, opens a query window on it
// and compares the window's counters, label, log line and grid with the number of rows written.
// SetUp() stores the data before a test calls open(), and both tests derive what they expect from
// hits(). The provider parameter decides whether the default database or a PostgreSQL one is used;
// the checks are the same for both. The PostgreSQL environment is registered during static
// initialisation, before googletest runs the tests, and googletest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

enum class Provider { SQLite, PostgreSQL };

constexpr std::int32_t kJava = 30370;
constexpr int kVariableUse = 3;

// Word hits: two per statement, more than one batch of 1,000 and more than ten.
class LargeResultTest : public querytest::QueryFixture,
                        public ::testing::WithParamInterface<std::tuple<Provider, int>> {
protected:
    void SetUp() override {
        // The user log is switched on and saved before start(), because both tests later read
        // their line from it through lastLogLine().
        platform::IniFile ini(platform::programFile("VN.ini"));
        ini.writeString("APPLICATION", "USERLOG", "Yes");
        ini.save();
        start();
        if (std::get<0>(GetParam()) == Provider::PostgreSQL) {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            addDatabase("Pg", "OLEuc",
                        server.socketConnectionString(server.createDatabase("large")));
            database = "Pg";
        }
        db = engine->ConnectDB(database, false);
        const std::int32_t main = addFile(kJava, "Main.java");
        addObject(main, 1000, kJava, "ORDERS", "class", 5);
        // The hit count has to be even, since the division drops a remainder: 1200 gives 600
        // statements with IDs 1000 to 600000, and 1201 would still give only 1200 words.
        for (int s = 1; s <= hits() / 2; ++s) {
            addRow(main, 1000, 0, s * 1000, "total = total + " + std::to_string(s) + ";");
            addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
            // The same word is stored twice for one statement, so a count of statements cannot
            // pass for a count of hits.
            addWord(main, 1000, 0, s * 1000, "TOTAL", 438);
        }
        commit();
    }

    static int hits() { return std::get<1>(GetParam()); }

    // Uses EXPECT because a googletest ASSERT cannot return from a function with a result. The
    // cast gives null when the current window is no query window, so callers check the pointer
    // first.
    TQZQuery* open() {
        EXPECT_EQ(engine->NewWindow("Query", "", database, nullptr, ""), "");
        return qobject_cast<TQZQuery*>(engine->currentWindow());
    }

    // Reads the whole log and keeps the last line; a missing or empty log gives an empty string,
    // which then fails the caller's search for its text.
    std::string lastLogLine() const {
        std::ifstream in(platform::programFile("VN_UserLog.txt"));
        std::string last;
        for (std::string line; std::getline(in, line);)
            last = line;
        return last;
    }

    // Goes to the other page first, since setting the index a tab widget already has signals no
    // change.
    static void switchPagesTo(TQZQuery& window, int page) {
        window.pcQueryTypeControl->setCurrentIndex(1 - page);
        window.pcQueryTypeControl->setCurrentIndex(page);
    }

    std::string database = querytest::kDefaultDatabase;
};

TEST_P(LargeResultTest, TheSearchCountsEveryWordHit) {
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    find(*window, kVariableUse, "total");
    ASSERT_TRUE(window->cbGetCount->isChecked());
    window->cbSearch->click();
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(window->HitCount, hits());
    // Only the first 39 of the 600 or 6000 statements are in the table, which is why the label
    // says "more than 39" beside an exact hit count.
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 39u);
    const std::string label = std::to_string(hits()) + " hits in more than 39 Statements";
    EXPECT_EQ(window->lblCount->text().toStdString(), label + " (0 sec)");
    EXPECT_NE(lastLogLine().find(" QueryForStatements " + label + " (0 sec) no Track on "),
              std::string::npos)
        << lastLogLine();
    // The duration belongs to the run just made; after the page switch the label is rebuilt with
    // the counts alone.
    switchPagesTo(*window, 0);
    EXPECT_EQ(window->lblCount->text().toStdString(), label);
    // A further read keeps the count.
    window->Query(false, window->HitCount >= 0);
    EXPECT_EQ(window->HitCount, hits());
    // The second read appends 40 statements to the first 39.
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 79u);
}

TEST_P(LargeResultTest, TheReportCountsEveryRowAndReadsThemAsItShowsThem) {
    struct ReportCase {
        const char* name;
        const char* sql;
    };
    // The three texts return the same rows in the same order, so one set of checks serves them
    // all; they differ in what surrounds the SELECT, which counting the rows must cope with.
    const ReportCase cases[] = {
        {"plain", "SELECT QZWordID, QZWord FROM QZWORD ORDER BY QZWordID"},
        {"ended-by-a-semicolon", "SELECT QZWordID, QZWord FROM QZWORD ORDER BY QZWordID;"},
        {"with-a-common-table",
         "WITH w AS (SELECT QZWordID, QZWord FROM QZWORD)\nSELECT * FROM w ORDER BY QZWordID"},
    };
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->pcQueryTypeControl->setCurrentIndex(1);
    for (const ReportCase& row : cases) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        window->mmoSQL->setPlainText(row.sql);
        window->cbSearch->click();
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
        EXPECT_EQ(window->ReportHitCount, hits());
        const std::string label = std::to_string(hits()) + " hits";
        EXPECT_EQ(window->lblCount->text().toStdString(), label + " (0 sec)");
        EXPECT_NE(lastLogLine().find(" QuerySQLReport " + label + " (0 sec) on " + database),
                  std::string::npos)
            << lastLogLine();
        QAbstractItemModel* grid = window->dbgResult->model();
        ASSERT_NE(grid, nullptr);
        const int shown = grid->rowCount();
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 1000);
        // Scrolling to the end reads the next rows, in the report's order.
        QApplication::processEvents();
        window->dbgResult->scrollToBottom();
        QApplication::processEvents();
        EXPECT_GT(grid->rowCount(), shown);
        EXPECT_LT(grid->rowCount(), hits());
        const int last = grid->rowCount() - 1;
        // Word IDs run 1000, 2000, 3000 in report order, so index 255 would have to hold 256000. A
        // skipped or repeated row at a batch border would break this.
        EXPECT_EQ(grid->data(grid->index(last, 0)).toInt(), (last + 1) * 1000);
        EXPECT_EQ(grid->data(grid->index(last, 1)).toString(), "TOTAL");
        switchPagesTo(*window, 1);
        EXPECT_EQ(window->lblCount->text().toStdString(), label);
    }
}

// Combines two providers with two sizes into four cases. The generator builds names such as
// SQLite_1200, because googletest accepts only letters, digits and underscores and needs them
// unique.
INSTANTIATE_TEST_SUITE_P(ProvidersAndSizes, LargeResultTest,
                         ::testing::Combine(::testing::Values(Provider::SQLite,
                                                              Provider::PostgreSQL),
                                            ::testing::Values(1200, 12000)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Provider::SQLite
                                                    ? "SQLite"
                                                    : "PostgreSQL") +
                                    "_" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
