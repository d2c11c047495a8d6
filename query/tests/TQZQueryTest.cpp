// The query window offscreen against the real engine and a SQLite source
// database: how NewWindow opens it, its rows and lists, the pages, the hidden
// columns, the count label, a finished load, the connection it holds and gives
// back, and the screenshots of both pages.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <core/TQZQueryRow.h>
#include <core/TQZSourceDB.h>

#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>

#include <tests/support/Screenshot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using querytest::kDefaultDatabase;

// Checks the query window from the outside: a test starts the engine, opens a window through it,
// then clicks its widgets or sets its public fields and reads the result back from labels, lists
// and tables. The helpers keep that path short, from opening a window to filling its result table
// and leaving and re-entering the statements page, which makes the window redraw its result area.
// State shared within a test is the engine, the recorded dialog texts and one counted database
// connection. Start the engine before opening a window, and take a count baseline before the
// window that is to be measured.
class QueryWindowTest : public querytest::QueryFixture {
protected:
    // A new window through the engine, as File > New does.
    TQZQuery* open(const std::string& database = "", const std::string& mode = "",
                   QObject* sender = nullptr) {
        // An empty answer means success. The check on it does not stop the test, and the cast
        // yields null when there is no current window or it is of another class, so callers assert
        // the pointer before using it.
        const std::string answer = engine->NewWindow("Query", "", database, sender, mode);
        EXPECT_EQ(answer, "");
        return qobject_cast<TQZQuery*>(engine->currentWindow());
    }

    static std::vector<std::string> items(const QComboBox* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->itemText(i).toStdString());
        return texts;
    }

    // The uses counted on the shared object of the default database. The test
    // holds three of its own, so that a use given back twice shows.
    std::int32_t uses() {
        // The first call takes the three uses and later calls only read the count. So the first
        // call has to come before the window opens: it gives a baseline that already includes the
        // three, against which the window shows as exactly one more.
        if (m_shared == nullptr)
            for (int i = 0; i < 3; ++i)
                m_shared = engine->ConnectDB(kDefaultDatabase, false);
        return m_shared->ConnectCount;
    }
    // Starts as null in each test, because gtest builds a new fixture object for every TEST_F.
    TQZDataAccessInterface* m_shared = nullptr;

    // Twelve result rows of statements 1000 ... 12000 of file 1.
    static void fillResult(TQZQuery& window, int rows) {
        // The row count comes from the parameter: 3 gives statements 1000, 2000 and 3000. Rows are
        // added to what the table already holds, so a second fill needs an emptyTable first.
        for (int i = 1; i <= rows; ++i) {
            window.CDS_QUERYRESULT.append();
            window.CDS_QUERYRESULT.setFieldValue("QRFileID", 1);
            window.CDS_QUERYRESULT.setFieldValue("QRObjectID", 1000);
            window.CDS_QUERYRESULT.setFieldValue("QREntryID", 0);
            window.CDS_QUERYRESULT.setFieldValue("QRStatementID", i * 1000);
            window.CDS_QUERYRESULT.setFieldValue("QRExeOrder", 0);
            window.CDS_QUERYRESULT.setFieldValue("QRObjectName", "ORDERS");
            window.CDS_QUERYRESULT.setFieldValue("QRRow", "MOVE A TO B " + std::to_string(i));
            window.CDS_QUERYRESULT.post();
        }
    }

    // Leaves the statements page and comes back, as the user does with the tabs.
    static void switchPagesByUser(TQZQuery& window) {
        // Two steps are needed because QTabWidget signals only a real change of page. Setting
        // index 0 while page 0 is already shown would do nothing, and the label and grid would
        // keep their old state.
        window.pcQueryTypeControl->setCurrentIndex(1);
        window.pcQueryTypeControl->setCurrentIndex(0);
    }
};

TEST_F(QueryWindowTest, ANewWindowConnectsToTheDefaultDatabase) {
    start();
    // Read before the window opens, otherwise the window's own use would be part of the baseline.
    const std::int32_t before = uses();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Veltrane - Query [1] on VUZoruriviZI");
    EXPECT_EQ(window->SourceDBName, kDefaultDatabase);
    EXPECT_EQ(uses(), before + 1);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(window->pcQueryTypeControl->currentIndex(), 0);
    EXPECT_EQ(window->lblCount->text(), "Result will be displayed in this area");
    // isHidden tells whether the widget itself was hidden, whatever its parents' state. The
    // negation of isVisible would also be true for a widget that merely sits in a parent that is
    // not on screen.
    EXPECT_TRUE(window->lblOrderBy->isHidden());
    EXPECT_TRUE(window->dbgResult->isHidden());
    EXPECT_TRUE(window->cbIncludeRules->isHidden());
    EXPECT_TRUE(window->tbFile->isHidden());
    EXPECT_TRUE(window->cbStop->isHidden());
    EXPECT_TRUE(window->cbGetCount->isChecked());
    // -1 stands for a count that is not known, which is different from a search with 0 hits.
    EXPECT_EQ(window->HitCount, -1);
    EXPECT_EQ(window->ReadProgress, -1);
    ASSERT_NE(window->WhereClause, nullptr);

    std::vector<std::string> menus;
    for (QAction* menu : window->mnuMain->actions())
        menus.push_back(menu->text().toStdString());
    EXPECT_EQ(menus,
              (std::vector<std::string>{"File", "Edit", "Query", "Tools", "Window", "Help"}));
    EXPECT_EQ(items(window->findChild<QComboBox*>("cbAttribute")).size(), 17u);

    ASSERT_EQ(window->FindRows.size(), 1u);
    ASSERT_EQ(window->InRows.size(), 1u);
    TQZQueryRow* find = window->FindRows[0];
    TQZQueryRow* in = window->InRows[0];
    EXPECT_EQ(find->objectName(), "FindRow0");
    EXPECT_EQ(find->parent(), window->frFind);
    EXPECT_EQ(in->objectName(), "InRow0");
    EXPECT_EQ(items(find->cbAttribute).size(), 17u);
    EXPECT_EQ(find->cbAttribute->currentText(), "Any Executable Word");
    EXPECT_EQ(find->cbAttribute->toolTip(), "Any Word but not Word in Comments");
    EXPECT_EQ(items(find->cbOperator),
              (std::vector<std::string>{"equals", "contains", "begins with", "ends with"}));
    EXPECT_EQ(find->cbOperator->currentIndex(), 0);
    EXPECT_TRUE(find->rbEnd->isChecked());
    EXPECT_EQ(items(in->cbAttribute).size(), 7u);
    // An IN row starts with nothing chosen, which Qt reports as index -1, while the FIND row
    // starts on a usable attribute and operator. An IN row in this state refuses And with
    // "Attribute is required".
    EXPECT_EQ(in->cbAttribute->currentIndex(), -1);
    EXPECT_EQ(in->cbOperator->currentIndex(), -1);
    // Each entry carries the handles bound on the window's connection.
    const TQZQueryRowChoice* word = find->choiceAt(find->cbAttribute, 2);
    ASSERT_NE(word, nullptr);
    // The expected handles are asked from the window's own connection, so the test does not depend
    // on their numeric values.
    EXPECT_EQ(word->Table, window->DataAccess->GetTable("QZWORD"));
    EXPECT_EQ(word->Field, window->DataAccess->GetField(word->Table, "QZObjectIdentifier"));
    EXPECT_EQ(word->TypeKey, 437);
    const TQZQueryRowChoice* packages = in->choiceAt(in->cbAttribute, 3);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->Table, window->DataAccess->GetTable("QZPACKAGE"));
    // Index 2 is the third operator, "begins with", so this ties the position in the list to the
    // operator it stands for. Reordering the list has to keep both together.
    EXPECT_EQ(in->choiceAt(in->cbOperator, 2)->Operator, opBeginsWith);
}

TEST_F(QueryWindowTest, ADocumentThatIsNotThereIsRefused) {
    start();
    // The path lies in the test's home folder, where this test creates no such document.
    const std::string answer = engine->NewWindow("Query", home.file("orders.vnq"), "", nullptr, "");
    const std::string head =
        "TQZBaseFunctions.NewWindow: TQZQuery.RefreshContent: TQZQuery.OpenQueryDoc: ";
    // Searching backwards from position 0 can match only at position 0, so this is a "starts with"
    // test. The head also fixes the order in which callers put their names before the message,
    // outermost first.
    EXPECT_EQ(answer.rfind(head, 0), 0u) << answer;
    EXPECT_NE(answer.find(home.file("orders.vnq")), std::string::npos) << answer;
    // Pending deletions are carried out first, so that the refused window cannot still be found as
    // the current one.
    flushDeletes();
    EXPECT_EQ(engine->currentWindow(), nullptr);
}

TEST_F(QueryWindowTest, TheModeSqlOpensTheReportPage) {
    start();
    TQZQuery* window = open("", "SQL");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pcQueryTypeControl->currentIndex(), 1);
    EXPECT_TRUE(window->cbGetCount->isHidden());
    EXPECT_TRUE(window->cbCaseSensitive->isHidden());
    EXPECT_EQ(window->lblCount->text(), "Result will be displayed in this area");
    // Back to the statements by the user: the boxes return.
    window->pcQueryTypeControl->setCurrentIndex(0);
    EXPECT_FALSE(window->cbGetCount->isHidden());
    EXPECT_FALSE(window->cbCaseSensitive->isHidden());
}

TEST_F(QueryWindowTest, OnlyYesInTheSettingsHidesTheSystemColumn) {
    // Each pass is a complete run with its own engine and settings. The two values differ only in
    // the case of the first letter, which shows that the comparison is case-sensitive.
    for (const char* value : {"yes", "Yes"}) {
        SCOPED_TRACE(value);
        start();
        // The setting has to be saved before the window opens, because HideSystemColumn is already
        // checked right after opening.
        platform::IniFile ini(platform::programFile("VN.ini"));
        ini.writeString("QUERY", "HIDESYSTEM", value);
        ini.save();
        TQZQuery* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->HideSystemColumn, std::string(value) == "Yes");
        // The flag takes effect on the grid when the statements page is entered again, so the
        // column checks come after this switch.
        switchPagesByUser(*window);
        EXPECT_EQ(window->dbgResult->isColumnHidden(0), std::string(value) == "Yes");
        EXPECT_FALSE(window->dbgResult->isColumnHidden(1));
        EXPECT_FALSE(window->dbgResult->isColumnHidden(5));
        EXPECT_TRUE(window->dbgResult->isColumnHidden(6));
        EXPECT_TRUE(window->dbgResult->isColumnHidden(16));
        // The flag is used up by the page switch: with "Yes" it was true before and is false now,
        // while column 0 stays hidden.
        EXPECT_FALSE(window->HideSystemColumn);
        // The window is closed before its engine goes, and deletions are flushed last, so that
        // nothing of this pass reaches the next one.
        window->close();
        engine.reset();
        flushDeletes();
    }
}

TEST_F(QueryWindowTest, TheCountLabelReadsTheCountsOfTheResult) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // Both counts are set by hand in place of a search. They are separate values: 15 becomes the
    // hits and 12 the statements in the label.
    window->HitCount = 15;
    window->ReadProgress = 12;
    fillResult(*window, 12);
    switchPagesByUser(*window);
    EXPECT_EQ(window->lblCount->text(), "15 hits in 12 Statements");
    EXPECT_FALSE(window->dbgResult->isHidden());
    EXPECT_EQ(window->dbgResult->model()->rowCount(), 12);

    // Without emptying, the next fill would leave 12 + 39 = 51 rows.
    window->CDS_QUERYRESULT.emptyTable();
    fillResult(*window, 39);
    // With both counts unknown the label falls back on the 39 rows at hand and words them as a
    // lower limit, hence ">=" and "more than".
    window->HitCount = -1;
    window->ReadProgress = -1;
    switchPagesByUser(*window);
    EXPECT_EQ(window->lblCount->text(), ">= 39 hits in more than 39 Statements");
    EXPECT_EQ(window->dbgResult->model()->headerData(5, Qt::Horizontal).toString(),
              "Line of Code in Statement");
}

TEST_F(QueryWindowTest, ALoadIntoAnotherDatabaseLeavesTheWindowAlone) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->FindRows[0]->cbValue->setEditText("CUSTNO");
    // Typing into the widget must reach the criteria stack as well, since the stack holds the
    // row's value apart from the edit field.
    EXPECT_EQ(window->FindStack.rows()[0].value, "CUSTNO");
    const QString caption = window->windowTitle();
    // A separate connection object that is never the window's own. A refresh that names it must
    // change neither rows nor caption, and must raise no dialog.
    TQZDataAccessInterface other(nullptr);
    window->RefreshContent(&other, nullptr, "");
    EXPECT_EQ(window->FindRows.size(), 1u);
    EXPECT_EQ(window->FindRows[0]->cbValue->currentText(), "CUSTNO");
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(QueryWindowTest, TheRowsAnswerClicksThroughTheirStacks) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->FindRows[0]->cbValue->setEditText("A");
    window->FindRows[0]->rbAnd->click();
    ASSERT_EQ(window->FindRows.size(), 2u);
    EXPECT_EQ(window->FindRows[1]->objectName(), "FindRow1");
    // Rows are stacked by position, the second one 22 pixels below the top of the frame.
    EXPECT_EQ(window->FindRows[1]->y(), 22);
    window->FindRows[1]->cbValue->setEditText("B");
    window->FindRows[1]->rbOr->click();
    ASSERT_EQ(window->FindRows.size(), 3u);
    for (TQZQueryRow* row : window->FindRows)
        EXPECT_EQ(items(row->cbValue), (std::vector<std::string>{"A", "B"}));
    // The connectives are now And, Or, End, which reads as (A And B) Or (third row). The first
    // group opens at row 0 and closes at row 1; the third row is a group of its own and carries
    // both brackets.
    EXPECT_FALSE(window->FindRows[0]->lblBracketStart->isHidden());
    EXPECT_FALSE(window->FindRows[1]->lblBracketEnd->isHidden());
    EXPECT_FALSE(window->FindRows[2]->lblBracketStart->isHidden());
    EXPECT_FALSE(window->FindRows[2]->lblBracketEnd->isHidden());

    // "Compares": no operator, no value.
    TQZQueryRow* last = window->FindRows[2];
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // test therefore emits it itself; without that the row would not adapt its operator and value
    // fields.
    last->cbAttribute->setCurrentIndex(12);
    emit last->cbAttribute->activated(12);
    // The four operators plus one blank entry, which is the one selected. Choosing an attribute
    // that takes an operator removes the blank again and brings the count back to 4.
    EXPECT_EQ(last->cbOperator->count(), 5);
    EXPECT_EQ(last->cbOperator->currentText(), "");
    EXPECT_FALSE(last->cbOperator->isEnabled());
    EXPECT_FALSE(last->cbValue->isEnabled());
    last->cbAttribute->setCurrentIndex(15);
    emit last->cbAttribute->activated(15);
    EXPECT_EQ(last->cbOperator->count(), 4);
    EXPECT_EQ(last->cbOperator->currentText(), "equals");
    EXPECT_TRUE(last->cbValue->isEnabled());

    // And after Or warns.
    last->rbAnd->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"This AND will be matched against all previous OR, it "
                                       "might be no or very few hits as result"});
    // The message is only a warning: the fourth row is added all the same.
    ASSERT_EQ(window->FindRows.size(), 4u);
    // End on the first row removes the three after it.
    window->FindRows[0]->rbEnd->click();
    EXPECT_EQ(window->FindRows.size(), 1u);
    // Counts the child widgets as well as the list, so a removed row that stayed behind in the
    // frame would be noticed. No deletions are flushed before this, so the rows must leave the
    // frame at once.
    EXPECT_EQ(window->frFind->findChildren<TQZQueryRow*>().size(), 1);

    // An untouched IN row stops And.
    dialogs.clear();
    window->InRows[0]->rbAnd->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Attribute is required"});
    // The refused click must also be undone on screen: the button goes back to End, in step with
    // the single row that remains.
    EXPECT_TRUE(window->InRows[0]->rbEnd->isChecked());
    EXPECT_EQ(window->InRows.size(), 1u);
}

TEST_F(QueryWindowTest, ClearAllOnTheSqlPageLeavesTheRows) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->FindRows[0]->rbAnd->click();
    window->pcQueryTypeControl->setCurrentIndex(1);
    window->mmoSQL->setPlainText("SELECT * FROM QZFILE");
    // What the button clears depends on the page shown. Here it empties the SQL text, and the two
    // FIND rows must survive; the menu action on the statements page then resets the rows.
    window->cbClearAll->click();
    EXPECT_EQ(window->mmoSQL->toPlainText(), "");
    EXPECT_EQ(window->FindRows.size(), 2u);
    window->pcQueryTypeControl->setCurrentIndex(0);
    window->Clear1->trigger();
    EXPECT_EQ(window->FindRows.size(), 1u);
    EXPECT_EQ(window->InRows.size(), 1u);
    EXPECT_EQ(window->gbIn->title(), " In: ");
}

TEST_F(QueryWindowTest, TheGridTakesTheWindowFont) {
    start();
    // Set before opening, because a new window takes its font from the engine. The later
    // WindowFontChanged call covers a window that is already open.
    engine->WindowFontName = "DejaVu Sans";
    engine->WindowFontSize = 11;
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // QFont::family returns the family that was asked for, so the check holds even where that font
    // is not installed.
    EXPECT_EQ(window->dbgResult->font().family(), "DejaVu Sans");
    EXPECT_EQ(window->dbgResult->font().pointSize(), 11);
    engine->WindowFontChanged("Courier New", 14);
    EXPECT_EQ(window->dbgResult->font().family(), "Courier New");
    EXPECT_EQ(window->dbgResult->font().pointSize(), 14);
}

TEST_F(QueryWindowTest, TheBarTogglesTheQueryArea) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->pnlResize->click();
    EXPECT_TRUE(window->pnlQuery->isHidden());
    // The text names what the next click does, so it changes with every click.
    EXPECT_EQ(window->pnlResize->text(), "Click on this bar to expand Query area");
    window->pnlResize->click();
    EXPECT_FALSE(window->pnlQuery->isHidden());
    EXPECT_EQ(window->pnlResize->text(), "Click on this bar to expand Result area");
}

TEST_F(QueryWindowTest, WizardSearchPutsTheWordIntoTheFirstRow) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // A second row is added so that the test can tell the first row from the last one as the
    // target of the word.
    window->FindRows[0]->rbAnd->click();
    EXPECT_EQ(engine->DoMakro("Wizard Search", "CUSTNO", ""), "");
    EXPECT_EQ(window->FindRows[0]->cbValue->currentText(), "CUSTNO");
    // An unknown macro name is no error: the answer is empty and the value in the row stays as it
    // was.
    EXPECT_EQ(window->DoMakro("Other", "X", ""), "");
    EXPECT_EQ(window->FindRows[0]->cbValue->currentText(), "CUSTNO");
}

TEST_F(QueryWindowTest, ClosingGivesBackTheOneUseEvenAfterAFailedSwitch) {
    start();
    // SQLite creates a missing file but not missing folders, so opening this path fails.
    const std::string broken = "Provider=SQLite;Data Source=" + home.path() + "/missing/x/y.db";
    {
        platform::MemoryTable& databases = engine->CDS_DATABASES;
        databases.clearFilter();
        databases.append();
        databases.setFieldValue("QZ_DBNAME", "Broken");
        databases.setFieldValue("QZ_DBTYPE", "Access");
        databases.setFieldValue("QZ_DBCONNSTRING", broken);
        databases.setFieldValue("QZ_DBDEFAULT", false);
        databases.post();
    }
    const std::int32_t before = uses();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    // The action opens a modal dialog and returns only when that closes. The timer is therefore
    // queued beforehand and fires inside the dialog's own event loop, where it can find the
    // dialog, choose the broken database and confirm.
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<TQZSourceDB*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->cbSourceDB->setCurrentText("Broken");
        chooser->cbOKSave->click();
    });
    window->SourceDB1->trigger();
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts()[0].find("Database NOT changed"), std::string::npos);
    // A failed switch must leave the old connection in place, with both the name and the count
    // unchanged.
    EXPECT_EQ(window->SourceDBName, kDefaultDatabase);
    EXPECT_EQ(uses(), before + 1);
    window->close();
    flushDeletes();
    // Back at the baseline exactly: before + 1 would mean a use was kept, before - 1 that it was
    // given back twice.
    EXPECT_EQ(uses(), before);
}

TEST_F(QueryWindowTest, ATrackNamesTheInBoxAndTheWindow) {
    startWithDatabase();
    const std::int32_t file = addFile(30360, "Main.cs");
    addObject(file, 1000, 30360, "MAIN", "class", 1);
    commit();
    TQZItems track;
    for (const char* text : {"MAIN", "READ", "CALC"}) {
        // Count is read before the item is added, so the entries become 0, 1000 and 2000. AddLevel
        // reads it afterwards and gets 1, 2 and 3. Text, level and parent text are parallel lists,
        // so every item needs one of each.
        track.AddItem(file, 0, 0, 0, 0, 1000, track.Count() * 1000, 0, 0);
        track.AddText(text);
        track.AddLevel(track.Count());
        track.AddParentText("");
    }
    TQZQuery* window = open("", "Entry Track TopDown Execution Order", &track);
    ASSERT_NE(window, nullptr);
    // The caption is built from the first and last text only, so READ does not appear. Of the
    // mode, "Execution Order" is kept and "TopDown" is left out.
    EXPECT_EQ(window->gbIn->title(), " In Entry Track MAIN - CALC Execution Order: ");
    EXPECT_EQ(window->WindowName, "MAIN - CALC Track Query");
    EXPECT_EQ(window->windowTitle(), "Veltrane - MAIN - CALC Track Query on VUZoruriviZI");
    // A track takes the place of the IN criteria, so there is not even an empty row until Clear In
    // brings one back.
    EXPECT_TRUE(window->InRows.empty());
    ASSERT_NE(window->TrackItems, nullptr);
    EXPECT_EQ(window->TrackItems->Count(), 3);
    EXPECT_FALSE(window->gbIn->isHidden());
    // Clear In ends the track.
    window->cbClearIn->click();
    EXPECT_EQ(window->TrackItems, nullptr);
    EXPECT_EQ(window->gbIn->title(), " In: ");
    EXPECT_EQ(window->InRows.size(), 1u);

    TQZItems selection;
    // The same kind of list without a track mode is a plain selection: the file and object
    // identifiers are looked up in the database and become a row with the object's name.
    selection.AddItem(file, 0, 0, 0, 0, 1000, 0, 0, 0);
    TQZQuery* second = open("", "", &selection);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->InRows.size(), 1u);
    EXPECT_EQ(second->InRows[0]->cbAttribute->currentText(), "Objects Name");
    EXPECT_EQ(second->InRows[0]->cbValue->currentText(), "MAIN");
}

TEST_F(QueryWindowTest, ScreenshotsOfBothPages) {
    start();
    TQZQuery* window = open();
    ASSERT_NE(window, nullptr);
    window->AddFindRow(3, 0, "CUSTNO", 0);
    window->AddFindRow(3, 0, "OBSOLETE", 1);
    window->AddFindRow(0, 0, "SALES", 2);
    // The row present from the start plus the three added. End on the first row then removes those
    // three, and the criteria are built again by clicks.
    ASSERT_EQ(window->FindRows.size(), 4u);
    window->FindRows[0]->rbEnd->click();
    window->FindRows[0]->cbAttribute->setCurrentIndex(3);
    emit window->FindRows[0]->cbAttribute->activated(3);
    window->FindRows[0]->cbValue->setEditText("CUSTNO");
    window->FindRows[0]->rbAnd->click();
    window->FindRows[1]->cbValue->setEditText("OBSOLETE");
    window->FindRows[1]->rbOr->click();
    window->FindRows[2]->cbValue->setEditText("SALES");
    ASSERT_EQ(window->FindRows.size(), 3u);
    EXPECT_FALSE(window->FindRows[2]->lblBracketEnd->isHidden());
    fillResult(*window, 3);
    window->HitCount = 3;
    window->ReadProgress = 3;
    switchPagesByUser(*window);
    // Lets pending layout and paint events run, so that the picture shows the finished state.
    QApplication::processEvents();
    QImage statements = window->grab().toImage();
    ASSERT_TRUE(statements.save(
        QString::fromStdString(testsupport::screenshotFile("TQZQuery-statements.png"))));
    EXPECT_GE(statements.width(), 774);
    window->pcQueryTypeControl->setCurrentIndex(1);
    window->mmoSQL->setPlainText("SELECT QZFileName FROM QZFILE");
    QApplication::processEvents();
    QImage report = window->grab().toImage();
    ASSERT_TRUE(
        report.save(QString::fromStdString(testsupport::screenshotFile("TQZQuery-report.png"))));
    // QImage compares contents, so equal pictures would mean that the page change never reached
    // the screen.
    EXPECT_NE(statements, report);
}

} // namespace
