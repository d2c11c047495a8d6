// The query window's result list: the pop-up and its column commands, the Edit
// commands, hiding rows, the hand-overs to other windows, the output file and
// printing. The rules are plain functions; this file binds them to the grid.

#include "TQZQuery.h"

#include "ResultGridModel.h"
#include "ResultHandOvers.h"
#include "ResultListDialogs.h"
#include "ResultListRules.h"
#include "ResultOutput.h"
#include "ResultPrint.h"

#include <workbench/TQZRowsAround.h>
#include <workbench/TQZRulesForRow.h>

#include <core/FindDialog.h>
#include <core/TQZBaseFunctionsInterface.h>

#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

// Reads the bytes as UTF-8, the encoding toStdString writes, so text passes between the rule
// functions and the widgets unchanged.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Holds the grid's painting for the length of a command.
struct Frozen {
    // The destructor turns painting on again on every way out, early returns and exceptions
    // included. Nothing is counted: if two of these were nested on one grid, the end of the inner
    // one would resume painting while the outer one still lives.
    explicit Frozen(QWidget* grid) : grid(grid) { grid->setUpdatesEnabled(false); }
    ~Frozen() { grid->setUpdatesEnabled(true); }
    QWidget* grid;
};

} // namespace

// Each command is wrapped in runHandler here, so the handlers themselves may throw. Call it once:
// a second call would connect every signal again and run each command twice.
void TQZQuery::bindResultList() {
    connect(pmnuResultList, &QMenu::aboutToShow, this,
            [this] { runHandler([&] { PopUpActivated(pmnuResultList); }); });
    // The item is passed on as the handler's Sender. With this window as the connection's context,
    // the lambda is dropped when the window goes.
    const auto bind = [this](QAction* item, void (TQZQuery::*handler)(QObject*)) {
        connect(item, &QAction::triggered, this,
                [this, item, handler] { runHandler([&] { (this->*handler)(item); }); });
    };
    bind(NewViewObject1, &TQZQuery::NewViewObject1Click);
    bind(NewViewEntry1, &TQZQuery::NewViewEntry1Click);
    bind(Editor1, &TQZQuery::Editor1Click);
    bind(ObjectInformation1, &TQZQuery::ObjectInformation1Click);
    bind(ShowRulesforRow1, &TQZQuery::ShowRulesforRow1Click);
    bind(ShowRowsAround1, &TQZQuery::ShowRowsAround1Click);
    bind(Copy2, &TQZQuery::Copy1Click);
    bind(SelectAll2, &TQZQuery::SelectAll1Click);
    bind(ClearSelection2, &TQZQuery::ClearSelection1Click);
    bind(HideRows1, &TQZQuery::HideRows1Click);
    bind(UnhidehiddenRows1, &TQZQuery::UnhidehiddenRows1Click);
    bind(AddtoWorkList1, &TQZQuery::AddtoWorkList1Click);
    bind(AddtoWorkListas1, &TQZQuery::AddtoWorkListas1Click);
    // The keys of the pop-up's commands, while the grid has the focus: the
    // enabling is worked out first, as opening the pop-up does.
    for (QAction* command : {NewViewObject1, NewViewEntry1, Editor1, ObjectInformation1}) {
        // The key sequence is copied at this moment, so a shortcut given to the action later would
        // not reach the grid. The grid owns the QShortcut.
        auto* key = new QShortcut(command->shortcut(), dbgResult);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, [this, command] {
            runHandler([&] {
                // This can also change the selection and the current row, so the command triggered
                // below acts on the rows settled here, just as it would from the opened menu.
                PopUpActivated(dbgResult);
                if (command->isEnabled())
                    command->trigger();
            });
        });
    }
    connect(dbgResult, &QTableView::doubleClicked, this,
            [this] { runHandler([&] { dbgResultDblClick(dbgResult); }); });
    connect(cbOutputToFile, &QCheckBox::clicked, this,
            [this] { runHandler([&] { cbOutputToFileClick(cbOutputToFile); }); });
    connect(btnGetFile, &QPushButton::clicked, this,
            [this] { runHandler([&] { btnGetFileClick(btnGetFile); }); });
}

// ---- what the grid shows ----

bool TQZQuery::showsStatements() const {
    // Recognises a statements result by the identity of the model. The null test keeps a grid
    // without a model from matching when m_resultModel is null as well. rowIds reads m_resultModel
    // whatever the grid shows, so its callers depend on this answer.
    return dbgResult->model() != nullptr && dbgResult->model() == m_resultModel;
}

// Gives model column numbers in ascending order: with columns 0 to 3 and column 1 hidden, the
// result is 0, 2, 3. A grid without a model gives an empty list.
std::vector<int> TQZQuery::visibleColumns() const {
    std::vector<int> columns;
    if (const QAbstractItemModel* model = dbgResult->model())
        for (int c = 0; c < model->columnCount(); ++c)
            if (!dbgResult->isColumnHidden(c))
                columns.push_back(c);
    return columns;
}

// Describes the visible part of the grid for copying, finding, writing and printing. The column
// given to Cell is a position among the visible columns, not a model column: with column 1 hidden,
// position 1 reads model column 2. Cells are fetched on demand, so use the result while the model
// lives and its rows stay as they are. Without a model, Cell is left unset and RowCount is not
// assigned.
query::GridText TQZQuery::gridText() const {
    query::GridText grid;
    const QAbstractItemModel* model = dbgResult->model();
    if (model == nullptr)
        return grid;
    const std::vector<int> columns = visibleColumns();
    for (int c : columns)
        grid.Titles.push_back(model->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                  .toString()
                                  .toStdString());
    grid.RowCount = static_cast<std::size_t>(model->rowCount());
    if (model == m_resultModel) {
        const query::ResultGridModel* rows = m_resultModel;
        // The column list is captured by copy because Cell is called after this function has
        // returned. The text is taken from the row's values and not through data(), and at()
        // throws if the row is shorter than the column number.
        grid.Cell = [rows, columns](std::size_t r, std::size_t c) {
            return rows->rowValues(static_cast<int>(r)).at(static_cast<std::size_t>(columns[c]))
                .toString();
        };
    } else {
        grid.Cell = [model, columns](std::size_t r, std::size_t c) {
            return model->data(model->index(static_cast<int>(r), columns[c])).toString().toStdString();
        };
    }
    return grid;
}

std::vector<int> TQZQuery::selectedRows() const {
    std::vector<int> rows;
    if (dbgResult->selectionModel() == nullptr)
        return rows;
    for (const QModelIndex& index : dbgResult->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt promises no order for the selected rows. Ascending order puts copied and handed-over rows
    // in grid order, and PopUpActivated needs a settled order to compare this list with the one
    // the rules answer.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TQZQuery::currentRow() const {
    return dbgResult->currentIndex().isValid() ? dbgResult->currentIndex().row() : -1;
}

// Finds each value by field name, so Row must be a valid row of m_resultModel and the values must
// lie in the field order of CDS_QUERYRESULT. The braces below fill RowIds by position, so their
// order has to follow its members.
query::RowIds TQZQuery::rowIds(int Row) const {
    const std::vector<platform::Variant>& row = m_resultModel->rowValues(Row);
    const auto id = [&](const char* field) {
        return row.at(CDS_QUERYRESULT.fieldIndex(field)).toInt32();
    };
    return {id("QRFileID"), id("QRObjectID"), id("QREntryID"), id("QRStatementID"),
            id("QRLanguageID")};
}

void TQZQuery::selectOnly(int Row) {
    QItemSelectionModel* selection = dbgResult->selectionModel();
    if (selection == nullptr)
        return;
    const QModelIndex index = dbgResult->model()->index(Row, 0);
    // ClearAndSelect drops the earlier selection, and Rows widens the one index in column 0 to the
    // whole row. Without Rows only a single cell would be selected, and selectedRows() lists a row
    // only when all its columns are.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

// ---- pop-up and columns ----

void TQZQuery::fillColumnMenu(QMenu* Menu, const std::vector<query::ColumnItem>& Items,
                              void (TQZQuery::*Handler)(QObject*)) {
    for (const query::ColumnItem& entry : Items) {
        QAction* item = Menu->addAction(qt(entry.Caption));
        // The object name is the only thing that tells the handler which column was chosen, so it
        // must keep the form the handler looks for: its prefix followed by the column's field
        // name.
        item->setObjectName(qt(entry.Name));
        connect(item, &QAction::triggered, this,
                [this, item, Handler] { runHandler([&] { (this->*Handler)(item); }); });
    }
}

// Rebuilds the four column menus, lets the rules decide which commands are enabled, and then
// brings the selection and the current row in line with their answer. The grid's shortcuts run it
// too, without a menu being opened.
void TQZQuery::PopUpActivated(QObject* /*Sender*/) {
    // Clearing deletes the actions these menus own together with their connections; otherwise the
    // entries would pile up with each opening.
    for (QMenu* menu : {HideColumn1, ShowColumn1, SortColumn1, AndSortColumn1})
        menu->clear();
    std::vector<bool> visible;
    for (int c = 0; c < query::kMenuColumns; ++c)
        visible.push_back(!dbgResult->isColumnHidden(c));
    const query::ColumnMenus menus = query::columnMenus(visible);
    fillColumnMenu(HideColumn1, menus.Hide, &TQZQuery::HideColumn);
    fillColumnMenu(ShowColumn1, menus.Show, &TQZQuery::ShowColumn);
    fillColumnMenu(SortColumn1, menus.Sort, &TQZQuery::SortColumn);
    fillColumnMenu(AndSortColumn1, menus.AndSort, &TQZQuery::AndSortColumn);

    // A grid showing anything but statements counts as zero rows. The enabling is still set, but
    // the function then returns before it touches the selection or the current row.
    const int rows = showsStatements() ? m_resultModel->rowCount() : 0;
    const std::vector<int> selected = selectedRows();
    const std::size_t objectName = CDS_QUERYRESULT.fieldIndex("QRObjectName");
    const query::PopupEnabling on = query::popupEnabling(
        rows, selected, currentRow(), WorkList2->isEnabled(), [&](int r) {
            const query::RowIds ids = rowIds(r);
            return query::RowFacts{ids.ObjectID, ids.EntryID,
                                   !m_resultModel->rowValues(r).at(objectName).toString().empty()};
        });
    ShowIn1->setEnabled(on.ShowIn);
    NewViewObject1->setEnabled(on.NewViewObject);
    NewViewEntry1->setEnabled(on.NewViewEntry);
    Editor1->setEnabled(on.Editor);
    ObjectInformation1->setEnabled(on.ObjectInformation);
    ShowRulesforRow1->setEnabled(on.ShowRulesforRow);
    ShowRowsAround1->setEnabled(on.ShowRowsAround);
    AddtoWorkList1->setEnabled(on.AddtoWorkList);
    AddtoWorkListas1->setEnabled(on.AddtoWorkListas);
    if (rows == 0)
        return;
    // The rules may answer with a different selection, which is then reduced to its first row.
    // That answer must hold at least one row when it differs, since front() is read.
    if (on.Selection != selected)
        selectOnly(on.Selection.front());
    // Tested after selectOnly, which moves the current row as well, so the index is set only if it
    // is still elsewhere. NoUpdate moves it without altering the selection.
    if (on.Current != currentRow())
        dbgResult->selectionModel()->setCurrentIndex(m_resultModel->index(on.Current, 0),
                                                     QItemSelectionModel::NoUpdate);
    dbgResult->viewport()->update();
}

void TQZQuery::HideColumn(QObject* Sender) {
    setColumnsOfItemHidden("Hide", Sender, true);
}

void TQZQuery::ShowColumn(QObject* Sender) {
    setColumnsOfItemHidden("Show", Sender, false);
}

// Matches the item by name: for a field X, the prefix "Hide" finds the item named HideX. The
// position in resultColumns() is used as the grid's column number, so both must keep the same
// order. A null item changes nothing.
void TQZQuery::setColumnsOfItemHidden(const char* Prefix, QObject* Item, bool Hidden) {
    const std::vector<query::ResultColumn>& columns = query::resultColumns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (Item != nullptr && Prefix + std::string(columns[c].field) ==
                                   Item->objectName().toStdString())
            dbgResult->setColumnHidden(static_cast<int>(c), Hidden);
}

// Starts a new sort order and drops the previous one, while AndSortColumn extends it. Order and
// label come from the same step, so the text shown agrees with the sorting. A name that yields no
// column leaves both alone.
void TQZQuery::SortColumn(QObject* Sender) {
    const std::optional<int> column =
        query::columnOfItem("Sort", Sender ? Sender->objectName().toStdString() : "");
    if (!column)
        return;
    const query::SortStep step = query::sortOn(*column);
    CDS_QUERYRESULT.setSortOrder(step.Order);
    lblOrderBy->setText(qt(step.Label));
    refreshGrid();
}

void TQZQuery::AndSortColumn(QObject* Sender) {
    const std::optional<int> column =
        query::columnOfItem("AndSort", Sender ? Sender->objectName().toStdString() : "");
    if (!column)
        return;
    // The label is read back as input, which makes lblOrderBy part of the sort state: a text put
    // there by other code would be carried into the next label.
    const query::SortStep step = query::andSortOn(CDS_QUERYRESULT.sortOrder(),
                                                  lblOrderBy->text().toStdString(), *column);
    CDS_QUERYRESULT.setSortOrder(step.Order);
    lblOrderBy->setText(qt(step.Label));
    refreshGrid();
}

// ---- Edit commands ----

void TQZQuery::Edit1Click(QObject* /*Sender*/) {
    // Selection and row count come from whichever model the grid has, so Copy, Select All and Find
    // also work on rows that are not statements.
    const bool selection = !selectedRows().empty();
    const bool rows = dbgResult->model() != nullptr && dbgResult->model()->rowCount() > 0;
    Copy1->setEnabled(selection);
    ClearSelection1->setEnabled(selection);
    SelectAll1->setEnabled(rows);
    Find1->setEnabled(rows);
    Cut1->setEnabled(false);
    Paste1->setEnabled(false);
}

void TQZQuery::Copy1Click(QObject* /*Sender*/) {
    const Frozen frozen(dbgResult);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied before the text is built, so a failure on the way leaves an empty clipboard and not
    // the earlier content, which could be mistaken for the copy.
    clipboard->clear();
    const query::GridText grid = gridText();
    // Plain positions 0 to n-1, because Cell already translates a position into a model column.
    // With columns 0, 2 and 3 visible the list is 0, 1, 2; passing the model columns instead would
    // translate them twice.
    std::vector<int> positions;
    for (std::size_t i = 0; i < grid.Titles.size(); ++i)
        positions.push_back(static_cast<int>(i));
    const std::string text = query::copyText(selectedRows(), positions, [&](int r, int c) {
        return grid.Cell(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
    });
    clipboard->setText(qt(text));
}

void TQZQuery::SelectAll1Click(QObject* /*Sender*/) {
    if (dbgResult->model() == nullptr)
        return;
    const Frozen frozen(dbgResult);
    dbgResult->selectAll();
    // Moves the current row to the top. NoUpdate is what keeps the selection just made; a
    // selecting flag would change it.
    dbgResult->selectionModel()->setCurrentIndex(dbgResult->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
}

void TQZQuery::ClearSelection1Click(QObject* /*Sender*/) {
    const Frozen frozen(dbgResult);
    pnlResult->setFocus();
    dbgResult->clearSelection();
    // Clearing the selection leaves the current index where it was, so it is moved to the first
    // row separately, without selecting that row.
    if (dbgResult->model() != nullptr && dbgResult->selectionModel() != nullptr)
        dbgResult->selectionModel()->setCurrentIndex(dbgResult->model()->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
}

void TQZQuery::Find1Click(QObject* /*Sender*/) {
    delete FindDialog1;
    FindDialog1 = new core::FindDialog(this);
    FindDialog1->onFind = [this] { runHandler([&] { FindDialog1Find(FindDialog1); }); };
    // A new dialog starts a new search: with no position held, the first request is passed on as a
    // first one and not as a continuation. show() returns at once, and the requests arrive later
    // through onFind.
    FindPosition.reset();
    FindDialog1->show();
}

void TQZQuery::FindDialog1Find(QObject* /*Sender*/) {
    if (FindDialog1 == nullptr || dbgResult->model() == nullptr)
        return;
    const Frozen frozen(dbgResult);
    const query::GridText grid = gridText();
    const int rows = static_cast<int>(grid.RowCount);
    // FindPosition only tells whether an earlier search hit. The place to continue from is the
    // current row, so if the user moves to row 40 after a hit in row 12, the search goes on from
    // 40. A first search passes 0.
    const int current = FindPosition ? currentRow() : 0;
    pnlResult->setFocus();
    dbgResult->clearSelection();
    std::vector<int> positions;
    for (std::size_t i = 0; i < grid.Titles.size(); ++i)
        positions.push_back(static_cast<int>(i));
    const query::FindRequest request{FindDialog1->text(), FindDialog1->matchCase(),
                                     FindDialog1->down()};
    const std::optional<int> found =
        query::findRow(rows, FindPosition.has_value(), current, request, positions,
                       [&](int r, int c) {
                           return grid.Cell(static_cast<std::size_t>(r),
                                            static_cast<std::size_t>(c));
                       });
    if (found) {
        // Selecting the hit also makes it the current row, which is where the next search picks
        // up.
        FindPosition = *found;
        selectOnly(*found);
        dbgResult->scrollTo(dbgResult->model()->index(*found, 0));
        return;
    }
    platform::dialogs().showMessage("Text not found");
    // After a miss the next request counts as a first search again.
    FindPosition.reset();
}

// The colour switch is kept in the model; the repaint brings it to the cells already on screen.
// m_resultModel must exist when this is called.
void TQZQuery::CheckDataCell(bool Bound) {
    m_resultModel->setLineColours(Bound);
    dbgResult->viewport()->update();
}

// ---- hiding rows ----

void TQZQuery::HideRows1Click(QObject* Sender) {
    if (HideRowsDialog == nullptr)
        HideRowsDialog = new TQZHideQueryResultRows(this);
    auto* dialog = static_cast<TQZHideQueryResultRows*>(HideRowsDialog);
    // The result of exec() is not used: what to do is read from the texts the dialog holds
    // afterwards.
    dialog->exec();
    // The first text decides. If it is empty, the hidden rows are shown again, even when later
    // texts are filled.
    if (dialog->GetContains(0).empty()) {
        UnhidehiddenRows1Click(Sender);
        return;
    }
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < dialog->GetCount(); ++i)
        // A row left empty (the dialog closed without Apply) would hide every line.
        if (!dialog->GetContains(i).empty())
            texts.push_back(dialog->GetContains(i));
    // Held only from here, so the grid keeps painting behind the open dialog, and the unhide path
    // above uses its own hold.
    const Frozen frozen(dbgResult);
    const int hidden = query::hideRows(CDS_QUERYRESULT, texts);
    if (hidden > 0) {
        // The hiding condition is built on top of StandingFilter, so the standing condition stays
        // in force while rows are hidden.
        CDS_QUERYRESULT.setFilterConditions(query::hideFilter(StandingFilter));
        CDS_QUERYRESULT.setFiltered(true);
        CDS_QUERYRESULT.first();
        UnhidehiddenRows1->setEnabled(true);
        dbgResult->clearSelection();
        lblCount->setText(qt(query::labelWithHidden(lblCount->text().toStdString(), hidden)));
    } else {
        CDS_QUERYRESULT.setFilterConditions(StandingFilter);
        CDS_QUERYRESULT.setFiltered(true);
    }
    refreshGrid();
}

void TQZQuery::UnhidehiddenRows1Click(QObject* /*Sender*/) {
    // Set for the whole function, while the data set's position and the selection move. The local
    // object clears it even when an exception leaves. It sets false and does not restore the
    // former value, so a caller that had set Filling finds it off afterwards.
    Filling = true;
    struct FillingOff {
        bool& filling;
        ~FillingOff() { filling = false; }
    } fillingOff{Filling};
    {
        const Frozen frozen(dbgResult);
        CDS_QUERYRESULT.setFilterConditions(StandingFilter);
        CDS_QUERYRESULT.setFiltered(true);
        CDS_QUERYRESULT.first();
        dbgResult->clearSelection();
        refreshGrid();
    }
    UnhidehiddenRows1->setEnabled(false);
    lblCount->setText(qt(query::labelWithoutHidden(lblCount->text().toStdString())));
}

// ---- hand-overs ----

void TQZQuery::handOverList(const std::string& Kind, const std::string& Mode) {
    if (!showsStatements())
        return;
    const platform::WaitCursor hourglass;
    std::vector<query::RowIds> rows;
    for (int r : selectedRows())
        rows.push_back(rowIds(r));
    // The list stays owned here and is freed on return, so the pointer handed to NewWindow is
    // valid for the length of the call.
    const std::unique_ptr<TQZItems> items =
        Kind == "View" ? query::viewItems(rows, Mode == "DependenciesBottomUp")
                       : query::workListItems(rows);
    const std::string error = BaseFunctions->NewWindow(Kind, "", SourceDBName, items.get(), Mode);
    // NewWindow reports a failure as text, and an empty text means success. The exception carries
    // that text out to the runHandler around the command.
    if (!error.empty())
        throw platform::Exception(error);
}

void TQZQuery::NewViewObject1Click(QObject* /*Sender*/) {
    handOverList("View", "DependenciesTopDown");
}

void TQZQuery::NewViewEntry1Click(QObject* /*Sender*/) {
    handOverList("View", "DependenciesBottomUp");
}

void TQZQuery::AddtoWorkList1Click(QObject* /*Sender*/) {
    handOverList("WorkList", "AddToWorkList");
}

void TQZQuery::AddtoWorkListas1Click(QObject* /*Sender*/) {
    handOverList("WorkList", "AddToWorkListAs");
}

// Works on the current row and not on the selection, so one statement is opened even when several
// rows are selected. The language ID travels as decimal text in the argument that holds the mode
// in handOverList.
void TQZQuery::Editor1Click(QObject* /*Sender*/) {
    if (!showsStatements() || currentRow() < 0)
        return;
    const query::RowIds row = rowIds(currentRow());
    // The item travels as the one entry of a hand-over list: a sender is an object.
    TQZItems sender;
    sender.Items.push_back(query::statementItem(row));
    const std::string error = BaseFunctions->NewWindow("EditorController", "", SourceDBName,
                                                       &sender, std::to_string(row.LanguageID));
    if (!error.empty())
        throw platform::Exception(error);
}

void TQZQuery::ObjectInformation1Click(QObject* /*Sender*/) {
    if (!showsStatements() || currentRow() < 0)
        return;
    const query::RowIds row = rowIds(currentRow());
    BaseFunctions->ShowObjectInformation(SourceDBName, "", row.FileID, row.ObjectID);
}

// Shared by the two dialogs about a single statement. A further dialog type needs a constructor
// taking parent, item and data access, and an exec(); as the template is defined in this source
// file, it has to be instantiated here.
template <class Dialog> void TQZQuery::showRowDialog() {
    if (!showsStatements() || currentRow() < 0 || DataAccess == nullptr)
        return;
    // Declared first, so that it outlives the dialog, which may keep a reference.
    const TQZItem item = query::statementItem(rowIds(currentRow()));
    std::unique_ptr<Dialog> dialog;
    {
        // The inner block ends the wait cursor once the dialog is built, so the user does not work
        // in the open dialog under an hourglass.
        const platform::WaitCursor hourglass;
        dialog = std::make_unique<Dialog>(this, item, DataAccess);
    }
    dialog->exec();
}

void TQZQuery::ShowRulesforRow1Click(QObject* /*Sender*/) {
    showRowDialog<TQZRulesForRow>();
}

void TQZQuery::ShowRowsAround1Click(QObject* /*Sender*/) {
    showRowDialog<TQZRowsAround>();
}

void TQZQuery::dbgResultDblClick(QObject* Sender) {
    // An SQL report's rows, and an empty grid, name no statement.
    if (showsStatements() && currentRow() >= 0)
        ShowRowsAround1Click(Sender);
}

// ---- output file ----

void TQZQuery::cbOutputToFileClick(QObject* /*Sender*/) {
    const bool on = cbOutputToFile->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{tbFile, btnGetFile, cbAppend})
        control->setVisible(on);
}

void TQZQuery::btnGetFileClick(QObject* /*Sender*/) {
    QFileDialog dialog(this, QString(), qt(platform::programFile("QueryOutputToFile")),
                       "Textfile (*.*)");
    // Open mode with AnyFile accepts the name of a file that does not exist yet and skips the
    // overwrite question of a save dialog. That question is asked in OutputToFile, when the file
    // is to be written.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        tbFile->setText(dialog.selectedFiles().front());
}

// Hands writeOutputFile two callbacks, one that builds the text and one that asks whether to
// overwrite. The outcome is read from two signs: a message means failure, and the written flag
// tells whether the text was ever asked for.
void TQZQuery::OutputToFile() {
    const bool hasDataset = dbgResult->model() != nullptr;
    bool written = false; // the block is made only when the file is written
    const std::string message = query::writeOutputFile(
        tbFile->text().toStdString(), cbAppend->isChecked(),
        [&] {
            written = true;
            const query::GridText grid = gridText();
            const std::string now = platform::formatLocalTime(
                std::chrono::system_clock::to_time_t(platform::Clock::now()));
            // Without a model the block receives a null grid and not one with zero rows, so the
            // two cases stay distinguishable.
            return query::outputBlock(SourceDBName, now, hasDataset ? &grid : nullptr);
        },
        [] {
            const platform::DialogRequest question{
                query::kOverwrite,
                platform::DialogKind::Confirmation,
                {platform::DialogButton::Yes, platform::DialogButton::No},
                platform::DialogButton::Yes};
            return platform::dialogs().ask(question) == platform::DialogButton::Yes;
        });
    if (!message.empty()) {
        platform::dialogs().showMessage(message);
        return;
    }
    // No message and no block built: nothing went to the file, so no success is reported.
    if (!written)
        return;
    // Shows where a relative name ended up: with /work as the working directory, out/../a.txt is
    // reported as /work/a.txt.
    platform::dialogs().showMessage(
        query::kWritten +
        std::filesystem::absolute(tbFile->text().toStdString()).lexically_normal().string());
    if (showsStatements() && m_resultModel->rowCount() > 0) {
        CDS_QUERYRESULT.first();
        dbgResult->selectionModel()->setCurrentIndex(m_resultModel->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
    }
}

// ---- printing ----

void TQZQuery::Print1Click(QObject* /*Sender*/) {
    // The dialog writes the user's choices into the same printer object that PrintResult then
    // uses.
    QPrintDialog dialog(&printer(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintResult(printer());
}

void TQZQuery::PrintResult(QPrinter& Printer) {
    const platform::WaitCursor hourglass;
    const Frozen frozen(dbgResult);
    // Has to come before begin(), since a change during the job would apply only from a later
    // page. It replaces any orientation chosen in the print dialog.
    Printer.setPageOrientation(QPageLayout::Landscape);
    Printer.setDocName(qt(WindowName));
    QPainter painter;
    if (!painter.begin(&Printer))
        throw platform::Exception("TQZQuery.Print1Click: the printer " +
                                  Printer.printerName().toStdString() + " cannot print");
    std::vector<int> widths;
    // The widths follow the same visible columns in the same order as the titles in gridText(), so
    // each width belongs to the title at its position.
    for (int c : visibleColumns())
        widths.push_back(dbgResult->columnWidth(c));
    try {
        // The height is read after the switch to landscape, so the plan breaks pages by the height
        // of the turned page.
        const std::vector<query::PrintText> plan =
            query::planPrint(WindowName, gridText(), widths, Printer.height());
        query::drawPlan(Printer, painter, plan);
    } catch (...) {
        // A job that failed half-way is withdrawn rather than printed in part.
        Printer.abort();
        painter.end();
        throw;
    }
    painter.end();
}
