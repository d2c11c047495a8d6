// The query window's result list offscreen, after real searches of a SQLite
// source database, with the engine's windows recorded: the pop-up and its
// column commands, hiding rows with the Hide Rows dialog, find, copy to Qt's
// clipboard, the hand-overs and their answers, the row dialogs, the output
// file, printing to PDF (read back with pdftotext) and the screenshots.

#include "QueryFixture.h"

#include <query/ResultListDialogs.h>
#include <query/TQZQuery.h>

#include <workbench/TQZRowsAround.h>
#include <workbench/TQZRulesForRow.h>

#include <core/FindDialog.h>
#include <core/TQZHideRow.h>
#include <core/TQZQueryRow.h>

#include <platform/Clock.h>

#include <tests/support/RecordingEngine.h>
#include <tests/support/Screenshot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::DialogButton;
using querytest::kDefaultDatabase;

constexpr std::int32_t kNatural = 20550;
// A position in the attribute list, not an identifier: it has to follow when entries are added
// before it or the list is reordered.
constexpr int kAnyWord = 15;

// Records the hand-overs; the search window itself is made for real.
class Recorder : public RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    // A query window is made by the base engine directly, so it is not among the recorded
    // requests. Any other kind is recorded. If the sender is an item list, its levels and texts
    // are copied first, because the recorded request shows the item numbers but neither of these.
    std::string NewWindow(const std::string& Kind, const std::string& FileName,
                          const std::string& SourceDBName, QObject* Sender,
                          const std::string& Mode) override {
        if (Kind == "Query")
            return TQZBaseFunctions::NewWindow(Kind, FileName, SourceDBName, Sender, Mode);
        if (auto* list = dynamic_cast<TQZItems*>(Sender)) {
            levels.push_back(list->Levels);
            texts.push_back(list->Texts);
        }
        return RecordingEngine::NewWindow(Kind, FileName, SourceDBName, Sender, Mode);
    }
    // Replaces the engine's own action, so no window opens. The call is kept as source, object
    // name, file and object number, joined by bars.
    void ShowObjectInformation(const std::string& SourceDBName, const std::string& ObjectName,
                               std::int32_t FileID, std::int32_t ObjectID) override {
        informations.push_back(SourceDBName + "|" + ObjectName + "|" + std::to_string(FileID) +
                               "|" + std::to_string(ObjectID));
    }
    std::vector<std::vector<std::int32_t>> levels;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> informations;
};

// Runs Step on the modal dialog of type Dialog as soon as it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> step) {
    // Must be called before the action that opens the dialog, because that action returns only
    // after the dialog closes. The timer then fires inside the dialog's own event loop. The step
    // has to close the dialog, or the test waits for ever.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "no dialog of the expected kind: "
                                   << (modal ? modal->metaObject()->className() : "none");
        step(dialog);
    });
}

// Binary mode keeps the CR and LF pairs that the output tests compare. A file that cannot be
// opened reads as an empty text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ResultListTest : public querytest::QueryFixture {
protected:
    // Sets up the engine itself instead of calling start(), because the engine has to be a
    // Recorder. The plain pointer is taken before the move, after which the engine member is the
    // owner.
    void SetUp() override {
        auto made = std::make_unique<Recorder>(nullptr);
        recorder = made.get();
        engine = std::move(made);
        engine->RegisterFunctionClass("OLEucDB");
        engine->InitializeFunctions();
        db = engine->ConnectDB(kDefaultDatabase, false);
    }
    // Closes the window while the engine it belongs to still exists. The pointer stays null in a
    // test that opens no window.
    void TearDown() override {
        if (window != nullptr)
            window->close();
    }

    // Twelve statements of the NATURAL program ORDERS, each with the word A:
    // 1 to 6 at object level, 7 to 12 in the entry MAIN. Statements 2, 5 and
    // 10 move, 1, 3, 4, 6 and 7 compute, the others test.
    void addTwelve() {
        file = addFile(kNatural, "ORDERS.NSP");
        addObject(file, 1000, kNatural, "ORDERS", "NAT-PGM", 18);
        addEntry(file, 1000, 1000, "MAIN");
        // Statement i gets the number i * 1000 and its own number at the end of its line, so a
        // line can be told from others with the same code. For example, 7 is a COMPUTE in MAIN and
        // 8 is an IF in MAIN.
        for (int i = 1; i <= 12; ++i) {
            const std::string text = (i == 2 || i == 5 || i == 10) ? "MOVE A TO B"
                                     : (i <= 7)                    ? "COMPUTE A = A + 1"
                                                                   : "IF A > 1";
            // Entry 0 stands for the object level.
            const std::int32_t entry = i <= 6 ? 0 : 1000;
            addRow(file, 1000, entry, i * 1000, text + " /* " + std::to_string(i) + " */");
            addWord(file, 1000, entry, i * 1000, "A", 438);
        }
        commit();
    }

    TQZQuery* open() {
        EXPECT_EQ(engine->NewWindow("Query", "", "", nullptr, ""), "");
        window = qobject_cast<TQZQuery*>(recorder->currentWindow());
        window->resize(1100, 700);
        return window;
    }

    // Setting an index from code does not send activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand to run the window's handlers. The tests read the grid
    // straight after the click, so the search has to be complete when it returns.
    void search(const std::string& value) {
        TQZQueryRow* row = window->FindRows.at(0);
        row->cbAttribute->setCurrentIndex(kAnyWord);
        emit row->cbAttribute->activated(kAnyWord);
        row->cbOperator->setCurrentIndex(0);
        emit row->cbOperator->activated(0);
        row->cbValue->setEditText(QString::fromStdString(value));
        window->cbSearch->click();
    }

    // A window with the twelve statements found.
    void openOnTwelve() {
        addTwelve();
        open();
        search("A");
        ASSERT_EQ(window->dbgResult->model()->rowCount(), 12);
    }

    // Asks the view for its model at each call, so no test holds on to a model across a search.
    QAbstractItemModel& grid() { return *window->dbgResult->model(); }
    std::string cell(int row, int column) {
        return grid().data(grid().index(row, column)).toString().toStdString();
    }
    // The statement numbers of the rows the grid shows.
    std::vector<int> shownStatements() {
        // Column 10 holds the statement number. Divided by 1000 it gives the numbers used by
        // addTwelve: 5000 becomes 5.
        std::vector<int> statements;
        for (int r = 0; r < grid().rowCount(); ++r)
            statements.push_back(grid().data(grid().index(r, 10)).toInt() / 1000);
        return statements;
    }
    std::vector<int> selectedStatements() {
        std::vector<int> statements;
        for (const QModelIndex& index : window->dbgResult->selectionModel()->selectedRows())
            statements.push_back(grid().data(grid().index(index.row(), 10)).toInt() / 1000);
        // The selection model gives the rows in no promised order, so they are sorted before they
        // are compared.
        std::sort(statements.begin(), statements.end());
        return statements;
    }
    // Takes row positions, which count from 0: in an unsorted list row 2 is statement 3. The
    // current row is set without touching the selection, so it may lie outside the selected rows,
    // as after a right-click elsewhere.
    void select(const std::vector<int>& rows, int current) {
        QItemSelectionModel* selection = window->dbgResult->selectionModel();
        selection->clearSelection();
        for (int r : rows)
            selection->select(grid().index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(grid().index(current, 0), QItemSelectionModel::NoUpdate);
    }
    // The column items are made when the pop-up is activated, so PopUpActivated has to run before
    // an item can be found here. An unknown name gives null.
    QAction* item(QMenu* menu, const char* name) {
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    std::vector<std::string> names(QMenu* menu) {
        std::vector<std::string> texts;
        for (QAction* action : menu->actions())
            texts.push_back(action->objectName().toStdString() + "=" +
                            action->text().toStdString());
        return texts;
    }
    // Opens the Hide Rows dialog, types the texts (And between them) and applies.
    void hideRows(const std::vector<std::string>& texts) {
        // The dialog remembers its rows from the last use. End on the first row is clicked until
        // one row is left; then each And adds the row for the next text. For "move" and "if" that
        // is one And and two filled rows.
        whenShown<TQZHideQueryResultRows>([texts](TQZHideQueryResultRows* dialog) {
            while (dialog->GetCount() > 1)
                dialog->HideRows[0]->rbEnd->click();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                dialog->HideRows[i]->edtContains->setText(QString::fromStdString(texts[i]));
                if (i + 1 < texts.size())
                    dialog->HideRows[i]->rbAnd->click();
            }
            dialog->cbApply->click();
        });
        // Blocks until the step above has clicked Apply, so the rows are already hidden when this
        // helper returns.
        window->HideRows1->trigger();
    }
    void findStep() { window->FindDialog1->btnFindNext->click(); }
    // The text by which a recorded request names an item of the test's file. An entry or statement
    // of 0 means that the item names no entry or no statement.
    std::string itemId(int object, int entry, int statement) const {
        return TQZItem(file, 0, 0, 0, 0, object, entry, statement, 0).GetItemID();
    }

    // Borrowed: the engine member owns the object.
    Recorder* recorder = nullptr;
    // Null until open() has run; itemId() likewise needs file to be set by the test's data first.
    TQZQuery* window = nullptr;
    std::int32_t file = 0;
};

// ---- pop-up ----

TEST_F(ResultListTest, PopupOnAnEmptyListFillsTheColumnMenusOnly) {
    addTwelve();
    open();
    search("NOTHERE");
    ASSERT_EQ(grid().rowCount(), 0);
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_EQ(names(window->HideColumn1),
              (std::vector<std::string>{"HideQRSystemName=System", "HideQRComputerName=Computer",
                                        "HideQRApplicationName=Application",
                                        "HideQRObjectName=Object", "HideQREntryName=Entry",
                                        "HideQRRow=Line of Code in Statement"}));
    // Of the seven columns, Language alone starts out hidden, so it is missing from the Hide menu
    // and is the one item of the Show menu.
    EXPECT_EQ(names(window->ShowColumn1),
              (std::vector<std::string>{"ShowQRLanguageName=Language"}));
    EXPECT_EQ(window->SortColumn1->actions().size(), 7);
    EXPECT_EQ(window->AndSortColumn1->actions().size(), 7);
    for (QAction* action : {window->ShowIn1->menuAction(), window->NewViewObject1,
                            window->NewViewEntry1, window->Editor1, window->ObjectInformation1,
                            window->ShowRowsAround1, window->ShowRulesforRow1,
                            window->AddtoWorkList1, window->AddtoWorkListas1})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // These four do not depend on there being a row, so they stay on for an empty list.
    for (QAction* action : {window->Copy2, window->SelectAll2, window->ClearSelection2,
                            window->HideRows1})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // Opening it again builds the menus anew rather than adding to them.
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_EQ(window->SortColumn1->actions().size(), 7);
}

TEST_F(ResultListTest, PopupFixesTheSelectionAndEnablesByIt) {
    openOnTwelve();
    // One row at object level.
    select({0}, 0);
    // The first row is statement 1, which has an object but no entry, hence one view command on
    // and the other off.
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_TRUE(window->NewViewObject1->isEnabled());
    EXPECT_FALSE(window->NewViewEntry1->isEnabled());
    EXPECT_TRUE(window->Editor1->isEnabled());
    EXPECT_TRUE(window->ObjectInformation1->isEnabled());
    EXPECT_TRUE(window->ShowRowsAround1->isEnabled());
    EXPECT_TRUE(window->AddtoWorkList1->isEnabled());
    // Right-click on an unselected row while three others are selected.
    select({7, 8, 9}, 2);
    window->PopUpActivated(window->pmnuResultList);
    // The current row, statement 3, is outside the selected ones, so the selection is replaced by
    // that row.
    EXPECT_EQ(selectedStatements(), (std::vector<int>{3}));
    // Right-click on one of three selected rows keeps them; an object-level
    // row among them disables New View By Entry.
    select({3, 7, 8}, 8);
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_EQ(selectedStatements(), (std::vector<int>{4, 8, 9}));
    EXPECT_TRUE(window->NewViewObject1->isEnabled());
    EXPECT_FALSE(window->NewViewEntry1->isEnabled());
    // Editor, rules and object information work on a single row and go off as soon as several are
    // selected. The views and the work list take any number.
    EXPECT_FALSE(window->Editor1->isEnabled());
    EXPECT_FALSE(window->ShowRulesforRow1->isEnabled());
    EXPECT_FALSE(window->ObjectInformation1->isEnabled());
    EXPECT_TRUE(window->AddtoWorkListas1->isEnabled());
    // Rows of the entry only.
    select({7, 8}, 8);
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_TRUE(window->NewViewEntry1->isEnabled());
    // File > New > WorkList disabled disables the work-list commands.
    window->WorkList2->setEnabled(false);
    // The pop-up reads the state of the menu item when it is activated, so it has to be activated
    // again to show the change.
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_FALSE(window->AddtoWorkList1->isEnabled());
    EXPECT_FALSE(window->AddtoWorkListas1->isEnabled());
    EXPECT_TRUE(window->NewViewObject1->isEnabled());
}

TEST_F(ResultListTest, SortAndAndSortOrderTheListAndNameTheColumns) {
    addTwelve();
    const std::int32_t audit = addFile(kNatural, "AUDIT.NSP");
    // The statement in CHECK is added before the one at object level, the reverse of the order
    // expected at the end. Sorting by entry is thus what brings the empty entry to the front.
    addObject(audit, 1000, kNatural, "AUDIT", "NAT-PGM", 18);
    addEntry(audit, 1000, 1000, "CHECK");
    addRow(audit, 1000, 1000, 1000, "MOVE A TO C");
    addWord(audit, 1000, 1000, 1000, "A", 438);
    addRow(audit, 1000, 0, 2000, "WRITE A");
    addWord(audit, 1000, 0, 2000, "A", 438);
    commit();
    open();
    search("A");
    window->PopUpActivated(window->pmnuResultList);
    // Sort replaces the order while AndSort, used further down, adds to it. PopUpActivated comes
    // before every command because it builds the sub-menus that item() looks through.
    item(window->SortColumn1, "SortQRRow")->trigger();
    EXPECT_EQ(window->lblOrderBy->text().toStdString(), "Order by: Line of Code in Statement");
    EXPECT_EQ(cell(0, 5), "COMPUTE A = A + 1 /* 1 */");
    window->PopUpActivated(window->pmnuResultList);
    item(window->SortColumn1, "SortQRObjectName")->trigger();
    EXPECT_EQ(window->lblOrderBy->text().toStdString(), "Order by: Object");
    window->PopUpActivated(window->pmnuResultList);
    item(window->AndSortColumn1, "AndSortQREntryName")->trigger();
    EXPECT_EQ(window->lblOrderBy->text().toStdString(), "Order by: Object, Entry");
    std::vector<std::string> order;
    for (int r = 0; r < grid().rowCount(); ++r)
        order.push_back(cell(r, 3) + "/" + cell(r, 4));
    EXPECT_EQ(order[0], "AUDIT/");
    EXPECT_EQ(order[1], "AUDIT/CHECK");
    EXPECT_EQ(order[2], "ORDERS/");
    // Twelve rows of ORDERS and two of AUDIT make fourteen, so this is the last one.
    EXPECT_EQ(order[13], "ORDERS/MAIN");
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Hide and show a column through the generated items.
    window->PopUpActivated(window->pmnuResultList);
    item(window->HideColumn1, "HideQRSystemName")->trigger();
    EXPECT_TRUE(window->dbgResult->isColumnHidden(0));
    window->PopUpActivated(window->pmnuResultList);
    EXPECT_EQ(names(window->ShowColumn1),
              (std::vector<std::string>{"ShowQRSystemName=System", "ShowQRLanguageName=Language"}));
    item(window->ShowColumn1, "ShowQRLanguageName")->trigger();
    EXPECT_FALSE(window->dbgResult->isColumnHidden(6));
}

TEST_F(ResultListTest, AndSortWithoutAnOrderSortsOnTheColumn) {
    openOnTwelve();
    // A list in the order of its primary index, as an opened query document leaves it.
    window->CDS_QUERYRESULT.setSortOrder({});
    window->PopUpActivated(window->pmnuResultList);
    item(window->AndSortColumn1, "AndSortQRRow")->trigger();
    EXPECT_EQ(window->CDS_QUERYRESULT.sortOrder(), (std::vector<std::string>{"QRRow"}));
    EXPECT_EQ(window->lblOrderBy->text().toStdString(),
              "Order by: Line of Code in Statement");
    EXPECT_EQ(cell(0, 5), "COMPUTE A = A + 1 /* 1 */");
    EXPECT_EQ(cell(11, 5), "MOVE A TO B /* 5 */");
}

// ---- hiding rows ----

TEST_F(ResultListTest, HideRowsCountsTheHiddenAndUnhideBringsThemBack) {
    openOnTwelve();
    const std::string label = window->lblCount->text().toStdString();
    EXPECT_EQ(label, "12 hits in 12 Statements (0 sec)");
    hideRows({"move"});
    EXPECT_EQ(window->lblCount->text().toStdString(), label + ", 3 hidden");
    EXPECT_EQ(shownStatements(), (std::vector<int>{1, 3, 4, 6, 7, 8, 9, 11, 12}));
    EXPECT_TRUE(window->UnhidehiddenRows1->isEnabled());
    int hidden = 0;
    platform::MemoryTable& result = window->CDS_QUERYRESULT;
    // Visits the stored rows, including those the filter keeps from view, so it finds the three
    // marks that the grid does not show.
    result.forEachRow([&](const platform::MemoryTable::RowView& row) {
        hidden += row.value("QRHide").toInt32();
        return true;
    });
    EXPECT_EQ(hidden, 3);
    // The dialog keeps its texts; a second Hide Rows puts its count in place.
    hideRows({"Compute"});
    // Statements 1, 3, 4, 6 and 7 are the five COMPUTE lines. The three MOVE lines are shown
    // again, because each use marks the rows anew.
    EXPECT_EQ(window->lblCount->text().toStdString(), label + ", 5 hidden");
    EXPECT_EQ(shownStatements(), (std::vector<int>{2, 5, 8, 9, 10, 11, 12}));
    window->UnhidehiddenRows1->trigger();
    EXPECT_EQ(window->lblCount->text().toStdString(), label);
    EXPECT_EQ(grid().rowCount(), 12);
    EXPECT_FALSE(window->UnhidehiddenRows1->isEnabled());
    // Two texts hide the rows with either.
    hideRows({"move", "if"});
    EXPECT_EQ(shownStatements(), (std::vector<int>{1, 3, 4, 6, 7}));
    // Three MOVE lines and the four IF lines, 8, 9, 11 and 12, make seven.
    EXPECT_EQ(window->lblCount->text().toStdString(), label + ", 7 hidden");
    // Applying the dialog with its one row empty unhides every row.
    hideRows({""});
    EXPECT_EQ(grid().rowCount(), 12);
    EXPECT_EQ(window->lblCount->text().toStdString(), label);
    // Closed without Apply, after And left an empty last row: the empty row
    // hides nothing (it would be found in every line).
    whenShown<TQZHideQueryResultRows>([](TQZHideQueryResultRows* dialog) {
        dialog->HideRows[0]->edtContains->setText("move");
        dialog->HideRows[0]->rbAnd->click();
        dialog->reject();
    });
    window->HideRows1->trigger();
    // The three MOVE rows are hidden although the dialog was left without Apply: its texts count,
    // not the way it was closed.
    EXPECT_EQ(grid().rowCount(), 9);
    EXPECT_EQ(window->lblCount->text().toStdString(), label + ", 3 hidden");
    // A text no row holds shows every row again and leaves the label as it is.
    hideRows({"PERFORM"});
    EXPECT_EQ(grid().rowCount(), 12);
    EXPECT_EQ(window->lblCount->text().toStdString(), label + ", 3 hidden");
    // A new search frees the dialog and disables Unhide.
    hideRows({"move"});
    search("A");
    EXPECT_EQ(window->HideRowsDialog, nullptr);
    EXPECT_FALSE(window->UnhidehiddenRows1->isEnabled());
    EXPECT_EQ(grid().rowCount(), 12);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ResultListTest, UnhideAfterAFurtherReadShowsEveryRow) {
    file = addFile(kNatural, "LONG.NSP");
    addObject(file, 1000, kNatural, "LONG", "NAT-PGM", 18);
    // Every third line is a MOVE. The first part of the hits holds 39 rows, of which 13 are MOVE
    // lines, so 26 remain after hiding.
    for (int i = 1; i <= 60; ++i) {
        addRow(file, 1000, 0, i * 1000, (i % 3 ? "WRITE A " : "MOVE A ") + std::to_string(i));
        addWord(file, 1000, 0, i * 1000, "A", 438);
    }
    commit();
    open();
    search("A");
    ASSERT_EQ(grid().rowCount(), 39) << "the first part of the hits";
    hideRows({"move"});
    EXPECT_EQ(grid().rowCount(), 26);
    // Scrolling to the end reads further hits.
    window->Query(false, false);
    int stored = 0;
    // Counts the stored rows, whether hidden or not. That number is what the grid has to show once
    // the rows are unhidden, including those read after the hiding.
    window->CDS_QUERYRESULT.forEachRow([&](const platform::MemoryTable::RowView&) {
        ++stored;
        return true;
    });
    ASSERT_GT(stored, 39);
    window->UnhidehiddenRows1->trigger();
    EXPECT_EQ(grid().rowCount(), stored);
}

TEST_F(ResultListTest, ALongNameOrLineIsShownCutToItsColumn) {
    const std::string name(70, 'N');
    file = addFile(kNatural, "LONG.NSP");
    addObject(file, 1000, kNatural, name, "NAT-PGM", 18);
    addRow(file, 1000, 0, 1000, "WRITE A " + std::string(300, 'x'));
    addWord(file, 1000, 0, 1000, "A", 438);
    commit();
    open();
    search("A");
    EXPECT_TRUE(dialogs.texts().empty());
    ASSERT_EQ(grid().rowCount(), 1);
    // The name of 70 characters is cut to 64. The line has 308, 8 before the x's and 300 of them,
    // and is cut to 255. Neither causes a message.
    EXPECT_EQ(cell(0, 3), name.substr(0, 64));
    EXPECT_EQ(cell(0, 5), ("WRITE A " + std::string(300, 'x')).substr(0, 255));
}

TEST_F(ResultListTest, HideRowsDialogRowsAndItsRefusals) {
    TQZHideQueryResultRows dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), " Hide Rows");
    EXPECT_EQ(dialog.size(), QSize(733, 36));
    EXPECT_EQ(dialog.cbApply->geometry(), QRect(654, 6, 73, 25));
    EXPECT_TRUE(dialog.cbApply->isDefault());
    ASSERT_EQ(dialog.GetCount(), 1);
    EXPECT_EQ(dialog.HideRows[0]->objectName(), "HideRow0");
    EXPECT_EQ(dialog.HideRows[0]->pos(), QPoint(0, 7));
    EXPECT_TRUE(dialog.HideRows[0]->rbEnd->isChecked());
    // And on an empty row refuses.
    dialog.HideRows[0]->rbAnd->click();
    // The refused And puts the choice back to End, so the row does not claim a successor that was
    // never made.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Value required"});
    EXPECT_EQ(dialog.GetCount(), 1);
    EXPECT_TRUE(dialog.HideRows[0]->rbEnd->isChecked());
    for (const char* text : {"MOVE", "IF"}) {
        dialog.HideRows.back()->edtContains->setText(text);
        dialog.HideRows.back()->rbAnd->click();
    }
    ASSERT_EQ(dialog.GetCount(), 3);
    EXPECT_EQ(dialog.HideRows[2]->objectName(), "HideRow2");
    // Rows stand 22 pixels apart from 7, so the third is at 7 + 2 * 22 = 51. The dialog grows by
    // the same step, from 36 to 80.
    EXPECT_EQ(dialog.HideRows[2]->pos(), QPoint(0, 51));
    EXPECT_EQ(dialog.height(), 80);
    EXPECT_EQ(dialog.GetContains(1), "IF");
    // Apply with the last row empty refuses and keeps the dialog.
    dialog.show();
    // The dialog was shown first, since only then does its visibility tell whether Apply has
    // closed it.
    dialog.cbApply->click();
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts().back(), "Value required");
    EXPECT_TRUE(dialog.isVisible());

    EXPECT_TRUE(dialog.grab().save(
        QString::fromStdString(testsupport::screenshotFile("ResultList-HideRows.png"))));
    // End on the first row leaves one row and a dialog 44 pixels lower.
    dialog.HideRows[0]->rbEnd->click();
    EXPECT_EQ(dialog.GetCount(), 1);
    EXPECT_EQ(dialog.height(), 36);
    // The one row left still holds MOVE, so Apply now accepts what it refused while an empty row
    // stood last.
    dialog.cbApply->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- find, copy, edit ----

TEST_F(ResultListTest, FindStepsThroughTheRowsAndEndsWithTextNotFound) {
    openOnTwelve();
    window->Find1Click(window->Find1);
    ASSERT_NE(window->FindDialog1, nullptr);
    EXPECT_TRUE(window->FindDialog1->isVisible());
    EXPECT_FALSE(window->FindDialog1->isModal());
    EXPECT_TRUE(window->FindDialog1->rbDown->isChecked());
    window->FindDialog1->edtFindText->setText("move");
    std::vector<std::vector<int>> found;
    for (int i = 0; i < 4; ++i) {
        findStep();
        found.push_back(selectedStatements());
    }
    // Three steps find the MOVE lines. The fourth finds nothing, clears the selection, gives the
    // message and drops the position, so the step after it begins at the top.
    EXPECT_EQ(found, (std::vector<std::vector<int>>{{2}, {5}, {10}, {}}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Text not found"});
    EXPECT_FALSE(window->FindPosition.has_value());
    // The next find starts at the first row again.
    findStep();
    EXPECT_EQ(selectedStatements(), (std::vector<int>{2}));
    // Upwards from the third MOVE.
    findStep();
    findStep();
    // Two more steps led from statement 2 over 5 to 10, so the step up goes back to 5.
    window->FindDialog1->rbUp->setChecked(true);
    findStep();
    EXPECT_EQ(selectedStatements(), (std::vector<int>{5}));
    // Match case: the rows hold MOVE, not move.
    window->FindDialog1->rbDown->setChecked(true);
    window->FindDialog1->cbMatchCase->setChecked(true);
    findStep();
    EXPECT_EQ(selectedStatements(), (std::vector<int>{}));
    EXPECT_EQ(dialogs.texts().size(), 2u);
    window->FindDialog1->edtFindText->setText("MOVE");
    // The failed step before this one dropped the position. With the right case the search
    // therefore begins at the first row and finds statement 2, not 10.
    findStep();
    EXPECT_EQ(selectedStatements(), (std::vector<int>{2}));
    // Upwards right after the Find command finds nothing.
    window->Find1Click(window->Find1);
    window->FindDialog1->edtFindText->setText("MOVE");
    window->FindDialog1->rbUp->setChecked(true);
    findStep();
    EXPECT_EQ(dialogs.texts().size(), 3u);
    EXPECT_EQ(dialogs.texts().back(), "Text not found");
}

TEST_F(ResultListTest, CopyPutsTheVisibleCellsOfTheSelectedRowsOnTheClipboard) {
    openOnTwelve();
    // With Language hidden from the start, Object, Entry and the line remain. Statement 2 has no
    // entry, so two tabs follow its object name.
    for (int c : {0, 1, 2})
        window->dbgResult->setColumnHidden(c, true);
    select({1, 6}, 6);
    window->Copy2->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "ORDERS\t\tMOVE A TO B /* 2 */\r"
              "ORDERS\tMAIN\tCOMPUTE A = A + 1 /* 7 */\r");
    // The grid keeps its row and its selection.
    EXPECT_EQ(window->dbgResult->currentIndex().row(), 6);
    EXPECT_EQ(selectedStatements(), (std::vector<int>{2, 7}));
}

TEST_F(ResultListTest, EditMenuEnablingSelectAllAndClearSelection) {
    addTwelve();
    open();
    search("NOTHERE");
    window->Edit1Click(window->Edit1);
    // With no row in the list these are off. Cut and Paste have nothing to do with the rows being
    // there, yet they are expected off here too.
    for (QAction* action : {window->Copy1, window->ClearSelection1, window->SelectAll1,
                            window->Find1, window->Cut1, window->Paste1})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    search("A");
    window->dbgResult->clearSelection();
    // The menu works out its items when it is opened, so it is opened again after each change of
    // the selection.
    window->Edit1Click(window->Edit1);
    EXPECT_FALSE(window->Copy1->isEnabled());
    EXPECT_TRUE(window->SelectAll1->isEnabled());
    EXPECT_TRUE(window->Find1->isEnabled());
    window->SelectAll1Click(window->SelectAll1);
    EXPECT_EQ(selectedStatements().size(), 12u);
    EXPECT_EQ(window->dbgResult->currentIndex().row(), 0);
    window->Edit1Click(window->Edit1);
    EXPECT_TRUE(window->Copy1->isEnabled());
    EXPECT_TRUE(window->ClearSelection1->isEnabled());
    window->ClearSelection1Click(window->ClearSelection1);
    EXPECT_TRUE(selectedStatements().empty());
}

TEST_F(ResultListTest, LineColoursWhileTheCellHandlerIsBound) {
    openOnTwelve();
    // Rule and call rows, as the include-rules option and an execution-order
    // track write them.
    platform::MemoryTable& result = window->CDS_QUERYRESULT;
    // Pairs of word number and call for statements 1 to 3; -1 leaves the call unset. The rows from
    // statement 4 on keep the word that the search found.
    const std::vector<std::pair<int, int>> kinds{{0, -1}, {1, -1}, {0, 2}};
    for (result.first(); !result.eof(); result.next()) {
        const int statement = result.fieldValue("QRStatementID").toInt32() / 1000;
        if (statement > 3)
            continue;
        result.edit();
        result.setFieldValue("QRWordID", kinds[static_cast<std::size_t>(statement - 1)].first);
        if (kinds[static_cast<std::size_t>(statement - 1)].second > 0)
            result.setFieldValue("QRCallToIndex", kinds[static_cast<std::size_t>(statement - 1)].second);
        result.post();
    }
    // Goes to the other page and back. Afterwards the cells have no colour of their own until
    // CheckDataCell binds the handler.
    window->pcQueryTypeControl->setCurrentIndex(1);
    window->pcQueryTypeControl->setCurrentIndex(0);
    // A cell without a colour gives an empty value, which turns into an invalid QColor. That is
    // what the isValid checks test.
    const auto colour = [&](int row, int column) {
        return grid().data(grid().index(row, column), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_FALSE(colour(0, 5).isValid());
    window->CheckDataCell(true);
    // Word 0 without a call is green, word 1 is orange, a call is blue and a found word is red.
    // The colour goes to the line's column; the entry beside it keeps the default.
    EXPECT_EQ(colour(0, 5), QColor(0, 128, 0));
    EXPECT_EQ(colour(1, 5), QColor(255, 119, 0));
    EXPECT_EQ(colour(2, 5), QColor(0, 0, 255));
    EXPECT_EQ(colour(3, 5), QColor(255, 0, 0));
    EXPECT_FALSE(colour(3, 4).isValid());
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(
        QString::fromStdString(testsupport::screenshotFile("ResultList-Colours.png"))));
    window->CheckDataCell(false);
    EXPECT_FALSE(colour(3, 5).isValid());
}

TEST_F(ResultListTest, PopupMenuScreenshot) {
    openOnTwelve();
    window->show();
    select({6}, 6);
    // popup() returns at once, unlike a blocking menu, so the test can take the picture and then
    // hide it. The event processing in between lets it appear.
    window->pmnuResultList->popup(window->dbgResult->viewport()->mapToGlobal(QPoint(100, 60)));
    QApplication::processEvents();
    EXPECT_TRUE(window->pmnuResultList->isVisible());
    EXPECT_TRUE(window->Editor1->isEnabled());
    EXPECT_TRUE(window->pmnuResultList->grab().save(
        QString::fromStdString(testsupport::screenshotFile("ResultList-Popup.png"))));
    window->pmnuResultList->hide();
}

// ---- hand-overs ----

TEST_F(ResultListTest, ViewHandOversListEachObjectOrEntryOnce) {
    openOnTwelve();
    // Statement 2 is at object level, 7 and 8 are in MAIN. By object the three rows give one item;
    // by entry they give the object itself and MAIN, two items.
    select({1, 6, 7}, 7);
    window->NewViewObject1->trigger();
    window->NewViewEntry1->trigger();
    EXPECT_EQ(recorder->requests,
              (std::vector<std::string>{
                  "View||VUZoruriviZI|" + itemId(1000, 0, 0) + "|DependenciesTopDown",
                  "View||VUZoruriviZI|" + itemId(1000, 0, 0) + "," + itemId(1000, 1000, 0) +
                      "|DependenciesBottomUp"}));
    EXPECT_EQ(window->dbgResult->currentIndex().row(), 7);
    EXPECT_EQ(selectedStatements(), (std::vector<int>{2, 7, 8}));
    EXPECT_TRUE(dialogs.texts().empty());
    // Without a selected row the list goes empty.
    window->dbgResult->clearSelection();
    window->NewViewObject1->trigger();
    // The request is still made, with nothing between the bars where the items stand.
    EXPECT_EQ(recorder->requests.back(), "View||VUZoruriviZI||DependenciesTopDown");
}

TEST_F(ResultListTest, WorkListHandOversCarryEveryRowWithItsLevel) {
    openOnTwelve();
    // Rows 0, 6 and 11 are statements 1, 7 and 12. Unlike the views, the items keep the statement
    // number, so no two rows fall together.
    select({0, 6, 11}, 0);
    window->AddtoWorkList1->trigger();
    window->AddtoWorkListas1->trigger();
    const std::string items =
        itemId(1000, 0, 1000) + "," + itemId(1000, 1000, 7000) + "," + itemId(1000, 1000, 12000);
    EXPECT_EQ(recorder->requests,
              (std::vector<std::string>{"WorkList||VUZoruriviZI|" + items + "|AddToWorkList",
                                        "WorkList||VUZoruriviZI|" + items + "|AddToWorkListAs"}));
    // The levels follow the position in the list, not the level of the statement: 7 and 12 are in
    // the same entry but get 1 and 2.
    EXPECT_EQ(recorder->levels.back(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(recorder->texts.back(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(ResultListTest, EditorAndObjectInformationTakeTheCurrentRow) {
    openOnTwelve();
    select({7}, 7);
    window->Editor1->trigger();
    // The last part hands over the language number of the file, the same value as kNatural.
    EXPECT_EQ(recorder->requests, (std::vector<std::string>{"EditorController||VUZoruriviZI|" +
                                                            itemId(1000, 1000, 8000) + "|20550"}));
    window->ObjectInformation1->trigger();
    EXPECT_EQ(recorder->informations,
              (std::vector<std::string>{"VUZoruriviZI||" + std::to_string(file) + "|1000"}));
}

TEST_F(ResultListTest, TheKeysOfThePopupWorkOnTheGrid) {
    openOnTwelve();
    window->show();
    // Qt delivers shortcuts to the active window, so the window is shown, activated and given the
    // focus before any key is pressed.
    QApplication::setActiveWindow(window);
    window->dbgResult->setFocus();
    QApplication::processEvents();
    // Several rows: the editor needs one, so F3 does nothing; F1 lists the object.
    select({6, 7}, 7);
    QTest::keyClick(window->dbgResult, Qt::Key_F3);
    EXPECT_TRUE(recorder->requests.empty());
    // Both selected rows are in MAIN, so F1 and F2 give one item each. The editor and the object
    // information wait until a single row is selected.
    QTest::keyClick(window->dbgResult, Qt::Key_F1);
    QTest::keyClick(window->dbgResult, Qt::Key_F2);
    select({7}, 7);
    QTest::keyClick(window->dbgResult, Qt::Key_F3);
    QTest::keyClick(window->dbgResult, Qt::Key_F4);
    EXPECT_EQ(recorder->requests,
              (std::vector<std::string>{
                  "View||VUZoruriviZI|" + itemId(1000, 0, 0) + "|DependenciesTopDown",
                  "View||VUZoruriviZI|" + itemId(1000, 1000, 0) + "|DependenciesBottomUp",
                  "EditorController||VUZoruriviZI|" + itemId(1000, 1000, 8000) + "|20550"}));
    EXPECT_EQ(recorder->informations.size(), 1u);
}

TEST_F(ResultListTest, AnAnswerOfTheEngineIsShownOnceAndChangesNothing) {
    openOnTwelve();
    struct Case {
        const char* kind;
        QAction* command;
    };
    const std::vector<Case> cases{{"View", window->NewViewObject1},
                                  {"View", window->NewViewEntry1},
                                  {"WorkList", window->AddtoWorkList1},
                                  {"WorkList", window->AddtoWorkListas1},
                                  {"EditorController", window->Editor1}};
    for (const Case& c : cases) {
        dialogs.clear();
        // The engine answers this kind of request with a text instead of success. The window has
        // to show it as it is, once, and leave rows and current row alone.
        recorder->answers[c.kind] = std::string("Function '") + c.kind + "' is not available";
        select({3, 8}, 8);
        // The editor command works on one row, so the two rows selected above are reduced to one.
        if (c.command == window->Editor1)
            select({8}, 8);
        c.command->trigger();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{recorder->answers[c.kind]}) << c.kind;
        EXPECT_EQ(window->dbgResult->currentIndex().row(), 8);
        EXPECT_EQ(grid().rowCount(), 12);
    }
    // One request for each command: a refused hand-over is not tried again.
    EXPECT_EQ(recorder->requests.size(), cases.size());
}

TEST_F(ResultListTest, DoubleClickOpensRowsAroundOnTheRow) {
    openOnTwelve();
    window->show();
    QApplication::processEvents();
    std::vector<std::string> lines;
    // The captured variables are safe to fill from the step, because the double click below
    // returns only after the dialog has been closed.
    whenShown<TQZRowsAround>([&](TQZRowsAround* dialog) {
        lines = dialog->model().lines();
        dialog->reject();
    });
    // Row 4 is statement 5. The place of a cell is known once the window has been shown and its
    // events processed.
    const QRect cellRect = window->dbgResult->visualRect(grid().index(4, 5));

    // A click and then the double click, as a person's double click arrives.
    QTest::mouseClick(window->dbgResult->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(window->dbgResult->viewport(), Qt::LeftButton, {}, cellRect.center());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "---> MOVE A TO B /* 5 */"), lines.end())
        << "the marked row of statement 5";
    // Show Rules for Row from the pop-up opens the rules of the current row.
    bool rules = false;
    whenShown<TQZRulesForRow>([&](TQZRulesForRow* dialog) {
        rules = dialog->tvRulesForRow->topLevelItemCount() > 0 &&
                dialog->tvRulesForRow->topLevelItem(0)->text(0).contains("MOVE A TO B /* 5 */");
        dialog->reject();
    });
    window->ShowRulesforRow1->trigger();
    EXPECT_TRUE(rules);
    EXPECT_TRUE(dialogs.texts().empty());
}

// ---- output file ----

class ResultOutputWindowTest : public ResultListTest {
protected:
    std::string outputFile() const { return home.path() + "/QueryOutputToFile/out.txt"; }
    // Creates the folder, then ticks the box by a click so that its handler runs. From then on a
    // search writes the file. A second click would untick the box, so call this once for a window.
    void useOutputFile(bool append = false) {
        std::filesystem::create_directories(home.path() + "/QueryOutputToFile");
        window->cbOutputToFile->click();
        window->tbFile->setText(QString::fromStdString(outputFile()));
        window->cbAppend->setChecked(append);
    }
    // Builds the expected heading from the same clock the window uses, in local time, so it
    // matches in any time zone. It holds three line ends: an empty line, the text and another
    // empty line.
    static std::string header() {
        const std::time_t at = std::chrono::system_clock::to_time_t(platform::Clock::now());
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&at));
        return std::string("\r\nResult from VUZoruriviZI at ") + text + "\r\n\r\n";
    }
    // Holds the time still while the fixture lives. Otherwise the second could change between the
    // writing and header().
    platform::FixedClock clock{std::chrono::system_clock::from_time_t(1798363800)};
};

TEST_F(ResultOutputWindowTest, EverySearchWritesOrAppendsABlock) {
    addTwelve();
    open();
    EXPECT_TRUE(window->tbFile->isHidden());
    useOutputFile(true);
    EXPECT_FALSE(window->tbFile->isHidden());
    EXPECT_FALSE(window->cbAppend->isHidden());
    search("NOTHERE");
    // The hidden Language column is missing. The title line has no tab at its end, whereas the
    // lines of the rows do.
    const std::string titles =
        "System\tComputer\tApplication\tObject\tEntry\tLine of Code in Statement\r\n";
    EXPECT_EQ(readFile(outputFile()), header() + titles);
    // Hiding System and Entry takes them out of the titles and rows of the next blocks. The block
    // already written keeps its titles.
    window->dbgResult->setColumnHidden(0, true);
    window->dbgResult->setColumnHidden(4, true);
    search("A");
    hideRows({"compute"});
    window->OutputToFile();
    std::string rows;
    for (int i : {2, 5, 8, 9, 10, 11, 12}) {
        const std::string text = i == 2 || i == 5 || i == 10 ? "MOVE A TO B" : "IF A > 1";
        rows += "HOST\tAPP\tORDERS\t" + text + " /* " + std::to_string(i) + " */\t\r\n";
    }
    const std::string first = header() + titles;
    const std::string second = header() + "Computer\tApplication\tObject\tLine of Code in Statement\r\n";
    const std::string twelve = readFile(outputFile()).substr(first.size());
    EXPECT_EQ(twelve.substr(0, second.size()), second);
    // The search's own output holds all twelve rows, the output after hiding seven.
    const std::string afterHiding = second + rows;
    // Makes sure that the subtraction in the next check cannot wrap around when the file is too
    // short.
    ASSERT_GE(twelve.size(), afterHiding.size());
    EXPECT_EQ(twelve.substr(twelve.size() - afterHiding.size()), afterHiding);
    std::size_t lines = 0;
    for (char c : twelve)
        lines += c == '\n';
    // Each block has three lines of heading and one of titles. The search adds twelve rows and the
    // later output the seven still shown, so 16 + 11 = 27 lines.
    EXPECT_EQ(lines, (3u + 1 + 12) + (3 + 1 + 7));
    EXPECT_EQ(window->dbgResult->currentIndex().row(), 0);
    // Each output says where the file is: nothing opens it.
    const std::string written = "Result written to " + outputFile();
    // Two searches and one direct call give three messages; hiding the rows writes nothing.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{written, written, written}));
}

TEST_F(ResultOutputWindowTest, AnExistingFileIsKeptOnNo) {
    addTwelve();
    open();
    useOutputFile(false);
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // search asks about it.
    std::ofstream(outputFile(), std::ios::binary) << "earlier";
    dialogs.script({DialogButton::No});
    search("A");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Overwrite existing file?"});
    EXPECT_EQ(readFile(outputFile()), "earlier");
    dialogs.script({DialogButton::Yes});
    window->OutputToFile();
    // After Yes the file begins with the heading, so the earlier text has been replaced and not
    // added to.
    EXPECT_EQ(readFile(outputFile()).substr(0, header().size()), header());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Overwrite existing file?",
                                                         "Overwrite existing file?",
                                                         "Result written to " + outputFile()}));
}

TEST_F(ResultOutputWindowTest, MissingNameAndUnopenableFile) {
    addTwelve();
    open();
    useOutputFile(false);
    window->tbFile->clear();
    search("A");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Could not write Result Output File, filename is missing"});
    // The failed output does not touch the search: its rows are in the list all the same.
    EXPECT_EQ(grid().rowCount(), 12);
    // A path below a plain file cannot be opened, whoever runs the test.
    const std::string plain = home.path() + "/plain";
    std::ofstream(plain) << "x";
    window->tbFile->setText(QString::fromStdString(plain + "/out.txt"));
    window->OutputToFile();
    EXPECT_EQ(dialogs.texts().back(), "Could not open Result Output File: " + plain + "/out.txt");
    EXPECT_EQ(readFile(plain), "x");
}

TEST_F(ResultOutputWindowTest, TheSqlReportIsWrittenAsItsGridShowsIt) {
    addTwelve();
    open();
    window->pcQueryTypeControl->setCurrentIndex(1);
    useOutputFile(false);
    window->OutputToFile();
    // No report yet: no dataset, so the block ends after its third line.
    EXPECT_EQ(readFile(outputFile()), header());
    window->mmoSQL->setPlainText("SELECT QZStatementID, QZRow FROM QZROW WHERE QZStatementID < 3000 "
                                 "ORDER BY QZStatementID");
    // The output above has already made the file and Append is off, so the search asks before it
    // overwrites. The condition below 3000 leaves statements 1 and 2.
    dialogs.script({DialogButton::Yes});
    window->cbSearch->click();
    EXPECT_EQ(readFile(outputFile()), header() +
                                          "QZSTATEMENTID\tQZROW\r\n"
                                          "1000\tCOMPUTE A = A + 1 /* 1 */\t\r\n"
                                          "2000\tMOVE A TO B /* 2 */\t\r\n");
}

// ---- printing ----

class ResultPrintWindowTest : public ResultListTest {
protected:
    // pdftotext -layout of the file, or nothing when the tool is missing.
    static std::optional<std::string> pdfText(const std::string& pdf) {
        // The dash sends the text to standard output. A tool that cannot start, takes longer than
        // thirty seconds, crashes or reports an error gives no value, which a test can tell from
        // an empty page.
        QProcess tool;
        tool.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0)
            return std::nullopt;
        return tool.readAllStandardOutput().toStdString();
    }
    static std::string pdfInfo(const std::string& pdf) {
        QProcess tool;
        tool.start("pdfinfo", {QString::fromStdString(pdf)});
        tool.waitForFinished(30000);
        return tool.readAllStandardOutput().toStdString();
    }
    std::string pdf() const { return home.path() + "/result.pdf"; }
    // Hands a prepared printer straight to PrintResult, so no print dialog opens and the pages go
    // to the PDF.
    void printToPdf(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf()));
        window->PrintResult(printer);
    }
};

TEST_F(ResultPrintWindowTest, EveryRowOnTheExpectedNumberOfLandscapePages) {
    file = addFile(kNatural, "LONG.NSP");
    addObject(file, 1000, kNatural, "LONG", "NAT-PGM", 18);
    const int statements = 300;
    for (int i = 1; i <= statements; ++i) {
        addRow(file, 1000, 0, i * 1000, "WRITE A " + std::to_string(i));
        addWord(file, 1000, 0, i * 1000, "A", 438);
    }
    commit();
    open();
    window->cbOutputToFile->setChecked(true); // reads every hit at once
    search("A");
    window->cbOutputToFile->setChecked(false);
    ASSERT_EQ(grid().rowCount(), statements);
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer);
    const std::optional<std::string> text = pdfText(pdf());
    ASSERT_TRUE(text) << "pdftotext (poppler-utils) is needed: ./dev.sh deps";
    EXPECT_NE(text->find("Veltrane " + window->WindowName), std::string::npos);
    for (const char* title : {"System", "Computer", "Application", "Object", "Entry",
                              "Line of Code in Statement"})
        EXPECT_NE(text->find(title), std::string::npos) << title;
    std::size_t at = 0;
    for (int i = 1; i <= statements; ++i) {
        // The line end keeps "WRITE A 1" from matching in "WRITE A 10". Each search begins where
        // the last row was found, so a row printed out of order is missed and fails.
        const std::string row = "WRITE A " + std::to_string(i) + "\n";
        const std::size_t found = text->find(row, at);
        ASSERT_NE(found, std::string::npos) << "row " << i << " in order";
        at = found;
    }
    // Rows stand from y 560 (400 on later pages) down to the page height - 400, 80 apart.
    const int height = printer.height();
    // The + 1 counts the row at the starting position. With a height of 4900, for example, the
    // first page takes 3940 / 80 + 1 = 50 rows and a later one 52. The 250 rows left, rounded up,
    // need five more pages, so six in all.
    const int first = (height - 400 - 560) / 80 + 1;
    const int further = (height - 400 - 400) / 80 + 1;
    const int pages = 1 + (statements - first + further - 1) / further;
    ASSERT_GT(pages, 1);
    // pdftotext ends every page with a form feed, so their number is the number of pages. pdfinfo
    // confirms it below by another way.
    EXPECT_EQ(static_cast<int>(std::count(text->begin(), text->end(), '\f')), pages);
    const std::string info = pdfInfo(pdf());
    std::smatch count;
    ASSERT_TRUE(std::regex_search(info, count, std::regex("Pages: *([0-9]+)"))) << info;
    EXPECT_EQ(std::stoi(count[1]), pages);
    EXPECT_GT(printer.width(), printer.height()) << "landscape";
    EXPECT_EQ(printer.docName().toStdString(), window->WindowName);
}

TEST_F(ResultPrintWindowTest, AnEmptyResultPrintsItsTitles) {
    addTwelve();
    open();
    search("NOTHERE");
    // Hides System before printing. Its title must then appear nowhere in the text, while Computer
    // stays.
    window->dbgResult->setColumnHidden(0, true);
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer);
    const std::optional<std::string> text = pdfText(pdf());
    ASSERT_TRUE(text) << "pdftotext (poppler-utils) is needed: ./dev.sh deps";
    EXPECT_NE(text->find("Veltrane NOTHERE Query"), std::string::npos) << *text;
    EXPECT_NE(text->find("Result is empty"), std::string::npos);
    EXPECT_NE(text->find("Computer"), std::string::npos);
    EXPECT_EQ(text->find("System"), std::string::npos) << "a hidden column is not printed";
    // The titles and the remark about the empty result fit on one page.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\f'), 1);
}

TEST_F(ResultPrintWindowTest, CancellingThePrintDialogPrintsNothing) {
    openOnTwelve();
    select({3}, 3);
    bool shown = false;
    // Leaves the print dialog by Cancel and notes whether the query window is its parent. The
    // trigger below returns after that, so the flag can be read at once.
    whenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        shown = dialog->parentWidget() == window;
        dialog->reject();
    });
    window->Print1->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(std::filesystem::exists(pdf()));
    // The current row is where it was, and no message follows a cancelled print.
    EXPECT_EQ(window->dbgResult->currentIndex().row(), 3);
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
