/*
 * Runs a window that searches a source database either by rows of criteria or by a typed SQL
 * report, and shows what it finds in one grid. Edits in the criteria rows go into FindStack and
 * InStack, and showRows draws the stacks back into the controls. A statements search turns the
 * stacks into a where clause, lets Query run the statement on a worker, and reads the hits in
 * batches into CDS_QUERYRESULT, with scrolling to the end asking Query for the next batch.
 * HitDataSet, HitCount and ReadProgress carry the state between those batches. ConnectToDB must
 * have run before a search, because it binds the handles and makes the criteria rows and the where
 * clause.
 */
#include "TQZQuery.h"

#include "ExecutionOrder.h"
#include "HitReader.h"
#include "QueryWindowRules.h"
#include "SearchCommand.h"
#include "StatementMatch.h"
#include "TQZQueryThread.h"
#include "ReportGridModel.h"
#include "ResultGridModel.h"
#include "TrackScope.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/Globals.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZQueryRow.h>
#include <core/WindowRules.h>

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr const char* kResultPlaceholder = "Result will be displayed in this area";
constexpr const char* kInCaption = " In: ";

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Hands the same pointer back with its own type, so that a control can be made and named in one
// expression. Some names are read later: rowConnectiveClicked tells the radio buttons apart by
// theirs.
template <class Control> Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    return b;
}

QCheckBox* boldBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = named(new QCheckBox(caption, parent), name);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

QAction* menuItem(QMenuBar* bar, QMenu* menu, const char* name, const char* caption) {
    auto* item = named(new QAction(QString::fromUtf8(caption), bar), name);
    menu->addAction(item);
    return item;
}

QAction* popupItem(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
    QAction* item = named(menu->addAction(QString::fromUtf8(caption)), name);
    item->setShortcut(shortcut);
    return item;
}

QMenu* popupMenu(QMenu* menu, const char* name, const char* caption) {
    return named(menu->addMenu(QString::fromUtf8(caption)), name);
}

void separator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(name);
}

// Taking the focus fails quietly while the window is not shown.
void focus(QWidget* control) {
    if (control != nullptr)
        control->setFocus();
}

// An unchanged list is left alone, so an open list or the cursor in the field is not disturbed.
// Otherwise the typed text has to be kept aside, because clearing the box empties it and adding
// items to an empty box selects the first one.
void setItems(QComboBox* list, const std::vector<std::string>& values) {
    QStringList items;
    for (const std::string& v : values)
        items << qt(v);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    if (shown == items)
        return;
    const QString text = list->currentText();
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

// Calls back whenever the watched widget is resized or shown.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed)) {}

protected:
    // The callback runs before the watched widget handles the event itself, so it should post its
    // work and not measure at once. Passing the base class's answer on lets the event reach the
    // widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

// Builds the controls without touching a database. The criteria rows and the where clause come
// with ConnectToDB; until then FindRows is empty and cannotSearch turns a search away.
TQZQuery::TQZQuery(QWidget* AOwner, TQZBaseFunctionsInterface* BaseFunctions,
                   const std::string& FileName, const std::string& SourceDBName,
                   const std::string& WindowName)
    : TQZFormInterface(AOwner, BaseFunctions, FileName, SourceDBName, WindowName) {
    resize(1024, 768);
    setMinimumWidth(774);

    // The Query menu stands between Edit and Tools of the base window's bar.
    mnuQuery = named(new QMenu("Query", mnuMain), "mnuQuery");
    mnuMain->insertMenu(Tools1->menuAction(), mnuQuery);
    Search1 = menuItem(mnuMain, mnuQuery, "Search1", "Search");
    Clear1 = menuItem(mnuMain, mnuQuery, "Clear1", "Clear All");

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlQuery = named(new QWidget(central), "pnlQuery");
    pnlQuery->setFixedHeight(320);
    pnlQuery->setMinimumWidth(880);
    column->addWidget(pnlQuery);

    pcQueryTypeControl = named(new QTabWidget(pnlQuery), "pcQueryTypeControl");
    pcQueryTypeControl->setGeometry(4, 4, 785, 281);
    tsQueryForStatement = named(new QWidget, "tsQueryForStatement");
    tsQuerySQLReport = named(new QWidget, "tsQuerySQLReport");
    pcQueryTypeControl->addTab(tsQueryForStatement, "Query for Statements");
    pcQueryTypeControl->addTab(tsQuerySQLReport, "Query SQL Report");

    QFont bold = font();
    bold.setBold(true);
    gbFind = named(new QGroupBox(" Find Statements containing: ", tsQueryForStatement), "gbFind");
    gbFind->setFont(bold);
    gbFind->setGeometry(4, 2, 770, 120);
    gbIn = named(new QGroupBox(kInCaption, tsQueryForStatement), "gbIn");
    gbIn->setFont(bold);
    gbIn->setGeometry(4, 124, 770, 120);
    cbClearIn = button(tsQueryForStatement, "cbClearIn", "Clear In", {694, 224, 75, 25});

    mmoSQL = named(new QPlainTextEdit(tsQuerySQLReport), "mmoSQL");
    mmoSQL->setGeometry(4, 4, 769, 241);
    QFont courier("Courier New");
    courier.setPixelSize(12);
    mmoSQL->setFont(courier);
    mmoSQL->setPlainText("");

    cbSearch = button(pnlQuery, "cbSearch", "Search", {795, 26, 75, 25});
    cbStop = button(pnlQuery, "cbStop", " Stop", {795, 56, 75, 25});
    cbStop->hide();
    cbClearAll = button(pnlQuery, "cbClearAll", "Clear All", {795, 258, 75, 25});

    cbCaseSensitive = boldBox(pnlQuery, "cbCaseSensitive", "Case sensitive");
    cbCaseSensitive->setGeometry(8, 292, 120, 20);
    cbGetCount = boldBox(pnlQuery, "cbGetCount", "Count No of hits");
    cbGetCount->setGeometry(132, 292, 140, 20);
    cbGetCount->setChecked(true);
    cbOutputToFile = boldBox(pnlQuery, "cbOutputToFile", "Output Result to File");
    cbOutputToFile->setGeometry(276, 292, 170, 20);
    tbFile = named(new QLineEdit(pnlQuery), "tbFile");
    tbFile->setGeometry(450, 291, 280, 21);
    btnGetFile = button(pnlQuery, "btnGetFile", "...", {734, 290, 25, 23});
    cbAppend = boldBox(pnlQuery, "cbAppend", "Append");
    cbAppend->setGeometry(766, 292, 80, 20);

    pnlResize =
        named(new QPushButton("Click on this bar to expand Result area", central), "pnlResize");
    pnlResize->setFixedHeight(17);
    pnlResize->setFlat(true);
    pnlResize->setFont(bold);
    pnlResize->setStyleSheet("QPushButton { background-color: lime; border: none; }");
    column->addWidget(pnlResize);

    pnlResult = named(new QWidget(central), "pnlResult");
    // The stretch of 1 gives the result panel all the height left over, including what
    // pnlResizeClick frees by hiding the query panel.
    column->addWidget(pnlResult, 1);
    auto* result = new QVBoxLayout(pnlResult);
    result->setContentsMargins(4, 4, 4, 4);
    auto* labels = new QHBoxLayout;
    lblCount = named(new QLabel(kResultPlaceholder, pnlResult), "lblCount");
    lblCount->setFont(bold);
    lblOrderBy = named(new QLabel("Order by:", pnlResult), "lblOrderBy");
    lblOrderBy->setFont(bold);
    cbIncludeRules = named(new QCheckBox("Include Rules", pnlResult), "cbIncludeRules");
    cbIndent = named(new QCheckBox("Indent", pnlResult), "cbIndent");
    labels->addWidget(lblCount);
    labels->addSpacing(24);
    labels->addWidget(lblOrderBy);
    labels->addStretch(1);
    labels->addWidget(cbIncludeRules);
    labels->addWidget(cbIndent);
    result->addLayout(labels);
    dbgResult = named(new QTableView(pnlResult), "dbgResult");
    dbgResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResult->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont title = dbgResult->horizontalHeader()->font();
    title.setBold(true);
    dbgResult->horizontalHeader()->setFont(title);
    dbgResult->setStyleSheet("QHeaderView::section { background-color: yellow; }");
    result->addWidget(dbgResult, 1);
    // Holds the labels at the top while there is no grid to show.
    result->addStretch(0);

    pmnuResultList = named(new QMenu(this), "pmnuResultList");
    ShowIn1 = popupMenu(pmnuResultList, "ShowIn1", "Show in");
    NewViewObject1 = popupItem(ShowIn1, "NewViewObject1", "New View By Object", Qt::Key_F1);
    NewViewEntry1 = popupItem(ShowIn1, "NewViewEntry1", "New View By Entry", Qt::Key_F2);
    Editor1 = popupItem(ShowIn1, "Editor1", "Editor", Qt::Key_F3);
    ObjectInformation1 = popupItem(ShowIn1, "ObjectInformation1", "ObjectInformation", Qt::Key_F4);
    ShowRulesforRow1 = popupItem(pmnuResultList, "ShowRulesforRow1", "Show Rules for Row...");
    ShowRowsAround1 = popupItem(pmnuResultList, "ShowRowsAround1", "Show Rows Around...");
    separator(pmnuResultList, "N7");
    Copy2 = popupItem(pmnuResultList, "Copy2", "Copy                 (Ctrl+C)");
    SelectAll2 = popupItem(pmnuResultList, "SelectAll2", "Select All           (Ctrl+A)");
    ClearSelection2 = popupItem(pmnuResultList, "ClearSelection2", "Clear Selection  (Ctrl+N)");
    separator(pmnuResultList, "N8");
    HideRows1 = popupItem(pmnuResultList, "HideRows1", "Hide Rows...");
    UnhidehiddenRows1 = popupItem(pmnuResultList, "UnhidehiddenRows1", "Unhide hidden Rows");
    separator(pmnuResultList, "N10");
    AddtoWorkList1 = popupItem(pmnuResultList, "AddtoWorkList1", "Add to WorkList");
    AddtoWorkListas1 = popupItem(pmnuResultList, "AddtoWorkListas1", "Add to WorkList as...");
    separator(pmnuResultList, "N9");
    HideColumn1 = popupMenu(pmnuResultList, "HideColumn1", "Hide Column");
    ShowColumn1 = popupMenu(pmnuResultList, "ShowColumn1", "Show Column");
    SortColumn1 = popupMenu(pmnuResultList, "SortColumn1", "Sort on Column");
    AndSortColumn1 = popupMenu(pmnuResultList, "AndSortColumn1", "And sort on Column");

    // Both models must exist before setStatementsResultShown, which puts the first one into the
    // grid and reloads it.
    m_resultModel = new query::ResultGridModel(CDS_QUERYRESULT, this);
    m_reportModel = new query::ReportGridModel(this);
    setStatementsResultShown();
    // The signal comes only under the CustomContextMenu policy, so switching the grid to
    // NoContextMenu for a report takes this menu away. The position is relative to the viewport,
    // not to the frame of the table.
    connect(dbgResult, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmnuResultList->popup(dbgResult->viewport()->mapToGlobal(at));
    });

    connect(pcQueryTypeControl, &QTabWidget::currentChanged, this,
            [this](int index) { runHandler([&] { pageChanged(index); }); });
    connect(cbClearIn, &QPushButton::clicked, this,
            [this] { runHandler([&] { cbClearInClick(cbClearIn); }); });
    connect(cbClearAll, &QPushButton::clicked, this,
            [this] { runHandler([&] { cbClearAllClick(cbClearAll); }); });
    connect(Clear1, &QAction::triggered, this,
            [this] { runHandler([&] { cbClearAllClick(Clear1); }); });
    connect(cbSearch, &QPushButton::clicked, this,
            [this] { runHandler([&] { cbSearchClick(cbSearch); }); });
    connect(Search1, &QAction::triggered, this,
            [this] { runHandler([&] { cbSearchClick(Search1); }); });
    // The click only raises a flag. runWorker, which processes events while it waits, sees it in
    // its loop and stops the worker there.
    connect(cbStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    connect(cbIncludeRules, &QCheckBox::clicked, this,
            [this] { runHandler([&] { cbIncludeRulesClick(cbIncludeRules); }); });
    connect(cbIndent, &QCheckBox::clicked, this,
            [this] { runHandler([&] { cbIndentClick(cbIndent); }); });
    connect(pnlResize, &QPushButton::clicked, this,
            [this] { runHandler([&] { pnlResizeClick(pnlResize); }); });
    connect(dbgResult->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { runHandler([&] { OnQueryResultScroll(dbgResult); }); });
    // Without a scroll bar (a tall window, the query area collapsed) the last
    // row comes into sight by a resize alone.
    dbgResult->viewport()->installEventFilter(
        new ResizeWatch(this, [this] { readOnWhenInSight(); }));
    bindResultList();
    for (QWidget* control : std::initializer_list<QWidget*>{
             cbSearch, cbClearAll, cbCaseSensitive, cbGetCount, cbOutputToFile, btnGetFile,
             cbAppend, cbIncludeRules, cbIndent, dbgResult})
        bindKeys(control);
    bindKeys(this);

    try {
        // 4. What the File > New > WorkList item allows, the result list allows.
        const bool workLists = WorkList2->isEnabled();
        for (QAction* item : {AddtoWorkList1, AddtoWorkListas1, Editor1})
            item->setEnabled(workLists);
        // 5.
        showPage(0);
        // cbIncludeRules comes back in Query once the entries of a track have been put in
        // execution order.
        for (QWidget* control : std::initializer_list<QWidget*>{cbIncludeRules, cbIndent, tbFile,
                                                                btnGetFile, cbAppend})
            control->hide();
        // 6.
        const query::HideColumnFlags flags = query::readHideFlags(platform::programFile("VN.ini"));
        // The flags are start values. The next statements search turns those still set into hidden
        // columns and clears them, so a column the user shows again later is not hidden a second
        // time by the ini file.
        HideSystemColumn = flags.HideSystemColumn;
        HideComputerColumn = flags.HideComputerColumn;
        HideApplicationColumn = flags.HideApplicationColumn;
        // 7.
        if (BaseFunctions != nullptr) {
            // An empty font name or a size of 0 leaves that part of the grid's own font as it is.
            QFont grid = dbgResult->font();
            if (!BaseFunctions->WindowFontName.empty())
                grid.setFamily(qt(BaseFunctions->WindowFontName));
            if (BaseFunctions->WindowFontSize > 0)
                grid.setPointSize(BaseFunctions->WindowFontSize);
            dbgResult->setFont(grid);
        }
    } catch (...) {
        throw platform::Exception("TQZQuery.Create: " + platform::currentExceptionText() + "\r");
    }
}

TQZQuery::~TQZQuery() {
    try {
        // The controls go first, while the record and the stacks they show still exist.
        dbgResult->setModel(nullptr);
        // The row frames are children of boxes inside the central widget and are deleted with it
        // below. Here only the pointers to them are dropped.
        FindRows.clear();
        InRows.clear();
        delete takeCentralWidget();
        delete m_resultModel;
        freeHits();
        // showReport gave the model a plain pointer to the report's data set, so the model has to
        // let go of it before the data set is freed.
        m_reportModel->detach();
        ReportDataSet.reset();
        TrackItems.reset();
        WhereClause.reset();
        // A window that never connected has no use of a data-access object to give back.
        if (DataAccess != nullptr)
            DataAccess->DisConnect(false, true);
        DataAccess = nullptr;
    } catch (...) {
        // Nothing of a closing window may stop its close.
    }
}

// ---- connection ----

void TQZQuery::ConnectToDB() {
    // Hits or report rows may still be open for reading on the old connection. endReading closes
    // them and settles their counts at the rows already read.
    endReading();
    if (DataAccess != nullptr) {
        DataAccess->DisConnect(false, true);
        // Given back: a failing connection below must not give it back again.
        DataAccess = nullptr;
    }
    if (SourceDBName.empty())
        SourceDBName = BaseFunctions->GetSourceDBName(false, false, true);
    DataAccess = BaseFunctions->ConnectDB(SourceDBName, false);
    // The handles have to be bound before the criteria rows are made, because showRows copies
    // table and field handles into each choice. If binding fails, the message is shown and the
    // rows are made all the same.
    try {
        AssignDBPointers();
    } catch (...) {
        platform::dialogs().showMessage("AssignDBPointers failed: " +
                                        platform::currentExceptionText());
    }
    // The frames are children of frFind and frIn. Deleting those boxes first would delete the
    // frames as well and leave freed pointers in FindRows and InRows.
    freeRows();
    WhereClause.reset();
    delete frFind;
    delete frIn;
    frFind = named(new QFrame(gbFind), "frFind");
    // The rows take the window's font, not the bold caption of their box.
    frFind->setFont(font());
    frFind->setGeometry(2, 22, 680, 88);
    frFind->show();
    // Each box starts with one row. The search reads the first FIND row without asking whether
    // there is one, so the stack must not be empty once the window is connected.
    AddFindRow(-1, -1, "", 0);
    frIn = named(new QFrame(gbIn), "frIn");
    frIn->setFont(font());
    frIn->setGeometry(2, 22, 680, 88);
    frIn->show();
    AddInRow(-1, -1, "", 0);
    lblCount->setText(kResultPlaceholder);
    lblOrderBy->hide();
    dbgResult->hide();
    dbgResult->setStyleSheet("QHeaderView::section { background-color: rgb(255, 255, 102); }");
    WhereClause = std::make_unique<TQZWhereClause>();
}

void TQZQuery::AssignDBPointers() {
    if (DataAccess != nullptr)
        Handles.bind(*DataAccess);
}

// Serves two kinds of call. With a data-access object it is told of a finished load, and the
// search is repeated only if the first FIND row has a value, so the question about a blank value
// does not come up unasked. Without one it opens the window from its document or connects it. The
// parameter hides the member of the same name, hence this->.
void TQZQuery::RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                              const std::string& Command) {
    try {
        if (DataAccess != nullptr) {
            // A finished load: only a load into this window's database searches again.
            if (DataAccess == this->DataAccess && !FindRows.empty() &&
                !FindStack.rows().front().value.empty())
                cbSearchClick(nullptr);
            return;
        }
        if (!FileName.empty()) {
            OpenQueryDoc(FileName);
            return;
        }
        // A failed connection does not end the call: after the message the user is sent to the
        // choice of a source database, and the caption, the page and the track are then set as
        // usual.
        try {
            ConnectToDB();
        } catch (...) {
            platform::dialogs().showMessage("Could not connect to Database " + SourceDBName + "\r" +
                                                "Error: " + platform::currentExceptionText() +
                                                "\r" + "Choose another Source Database",
                                            platform::DialogKind::Error);
            SourceDB1Click(this);
        }
        setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
        if (Command == "SQL")
            showPage(1);
        if (Sender != nullptr)
            SetIn(Sender, Command);
    } catch (...) {
        throw platform::Exception("TQZQuery.RefreshContent: " + platform::currentExceptionText());
    }
}

void TQZQuery::SetFont(const std::string& FontName, std::int32_t FontSize) {
    QFont grid = dbgResult->font();
    grid.setFamily(qt(FontName));
    // QFont takes only point sizes above zero, so 0 or less keeps the present size.
    if (FontSize > 0)
        grid.setPointSize(FontSize);
    dbgResult->setFont(grid);
    dbgResult->viewport()->update();
}

// An empty answer means that nothing went wrong, and a macro of an unknown name gives the same
// answer. The connection is tested before Param1 is written, because row 0 exists only after
// ConnectToDB. Errors come back as text and are not thrown to the caller.
std::string TQZQuery::DoMakro(const std::string& Name, const std::string& Param1,
                              const std::string& /*Param2*/) {
    try {
        if (Name != "Wizard Search")
            return {};
        if (std::string reason = cannotSearch(); !reason.empty())
            return reason;
        FindStack.setValue(0, Param1);
        showRows(FindStack);
        cbSearchClick(nullptr);
        return {};
    } catch (...) {
        return platform::currentExceptionText();
    }
}

// Empty text means that a search may run. Both conditions matter: after a failed reconnection
// DataAccess is null while the old rows can still be there.
std::string TQZQuery::cannotSearch() const {
    if (DataAccess == nullptr || FindRows.empty())
        return "Not connected to Source Database " + SourceDBName +
               ": choose one with File > Source Database...";
    return {};
}

// Common entry for both pages: it guards the commands, renames the window and hands over to
// searchStatements or searchSqlReport. The sender is not looked at, so other methods call it with
// null.
void TQZQuery::cbSearchClick(QObject* /*Sender*/) {
    if (std::string reason = cannotSearch(); !reason.empty()) {
        platform::dialogs().showMessage(reason);
        return;
    }
    const bool statements = pcQueryTypeControl->currentIndex() == 0;
    // 1.
    if (statements && FindStack.rows().front().value.empty()) {
        // The question comes before any command is disabled or any label changed, so answering No
        // leaves the window as it was. Only the first FIND row is looked at here.
        const platform::DialogRequest question{
            "<blank> is wildcard and will find all Words of choosen type\r\rContinue this search?",
            platform::DialogKind::Warning,
            {platform::DialogButton::Yes, platform::DialogButton::No},
            platform::DialogButton::Yes};
        if (platform::dialogs().ask(question) == platform::DialogButton::No)
            return;
    }
    // 2. Every way out enables the commands again and restores the cursor.
    platform::WaitCursor hourglass;
    // Buttons and menu actions have no common base with setEnabled, so they are held as QObject
    // and cast one by one. The destructor also runs when a search throws.
    struct EnableAgain {
        std::vector<QObject*> commands;
        ~EnableAgain() {
            for (QObject* command : commands) {
                if (auto* widget = qobject_cast<QWidget*>(command))
                    widget->setEnabled(true);
                else if (auto* action = qobject_cast<QAction*>(command))
                    action->setEnabled(true);
            }
        }
    } enableAgain{{cbSearch, Search1, cbClearIn, cbClearAll, Clear1}};
    // The search processes events while it waits for its worker, so without this a second click
    // could start another search inside the first.
    for (QWidget* control : {static_cast<QWidget*>(cbSearch), static_cast<QWidget*>(cbClearIn),
                             static_cast<QWidget*>(cbClearAll)})
        control->setEnabled(false);
    Search1->setEnabled(false);
    Clear1->setEnabled(false);
    // 3.
    if (statements && !TrackItems) {
        // With a track in place the window keeps its name, which SetIn may have set from the
        // track; otherwise it is named after its criteria.
        WindowName = query::searchWindowName(FindStack, InStack);
        setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
        BaseFunctions->WindowNameChanged(this, WindowName);
    }
    // 4.
    lblCount->setText("Searching...");
    // Draws the label at once, since a repaint left to the event loop would wait until the
    // statement has been built.
    pnlResult->repaint();
    // 5.
    if (statements)
        searchStatements();
    else
        searchSqlReport();
}

// Checks the rows, builds the where clause, lets Query fill the list and then sets the label, the
// order and the hidden columns. The hidden columns are collected before the search and applied
// after it.
void TQZQuery::searchStatements() {
    // 6. - 8.
    WhereClause->Clear();
    // An IN box still in its starting state is no mistake, and a track brings its own scope, so in
    // both cases the last rows are not checked. When they are, a failing FIND row skips the check
    // of the IN row and the user gets the message of one box at a time.
    const bool untouched = query::inStackUntouched(InStack, TrackItems.get());
    if (!TrackItems && !untouched && (!CheckFindRow() || !CheckInRow()))
        return;
    // 9. - 10.
    query::assembleWhereClause(FindStack, InStack, TrackItems.get(), Handles, *WhereClause);
    // 11.
    HiddenColumns.clear();
    // The position in this array is the column number: a set HideComputerColumn, at position 1,
    // puts column 1 on the list and is then cleared.
    bool* const flags[] = {&HideSystemColumn, &HideComputerColumn, &HideApplicationColumn};
    for (int c = 0; c < 3; ++c) {
        if (*flags[c])
            HiddenColumns.push_back(c);
        *flags[c] = false;
    }
    // Columns hidden in the grid now are carried over to the new result. A column may get onto the
    // list twice, through its flag and through the grid, which does no harm because hiding it
    // again changes nothing.
    const int columns = static_cast<int>(query::resultColumns().size());
    for (int c = 0; c < columns; ++c)
        if (dbgResult->isColumnHidden(c))
            HiddenColumns.push_back(c);
    // 12.
    delete HideRowsDialog;
    // The next search deletes this pointer again, so it must not keep the address of the deleted
    // dialog.
    HideRowsDialog = nullptr;
    UnhidehiddenRows1->setEnabled(false);
    // 13.
    dbgResult->hide();
    setStatementsResultShown();
    // Query processes events while the list is half filled, and the grid would otherwise draw
    // those states.
    dbgResult->setUpdatesEnabled(false);
    // Turns drawing on again if Query throws, when the call further down is not reached.
    struct UpdatesAgain {
        QWidget* grid;
        ~UpdatesAgain() { grid->setUpdatesEnabled(true); }
    } updatesAgain{dbgResult};
    // 14.
    HitCount = -1;
    // In both numbers -1 means unknown: HitCount has not been counted, and ReadProgress says that
    // hits may still be waiting. Query sets ReadProgress once the last hit has been read.
    ReadProgress = -1;
    SearchSeconds = 0;
    StartTime = platform::Clock::now();
    // 15.
    Query(true, cbGetCount->isChecked());
    // 16.
    SearchSeconds = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(platform::Clock::now() - StartTime)
            .count());
    dbgResult->show();
    dbgResult->setUpdatesEnabled(true);
    for (int c : HiddenColumns)
        dbgResult->setColumnHidden(c, true);
    // 17.
    lblCount->setText(
        qt(query::countLabel(HitCount, ReadProgress, CDS_QUERYRESULT.recordCount()) + " (" +
           std::to_string(SearchSeconds) + " sec)"));
    // 18.
    if (CDS_QUERYRESULT.sortOrder().empty()) {
        // An order that Query has already set, as it does for a track, stays together with the
        // label Query gave it. Only a search without one gets this order and this text.
        CDS_QUERYRESULT.setSortOrder({"QRSystemName", "QRComputerName", "QRApplicationName",
                                      "QRObjectName", "QREntryName", "QRStatementID"});
        lblOrderBy->setText("Order by: System, Computer, Application, Object, Entry, Statement");
    }
    // Query reloaded the grid before the order was set here, so the model has to be loaded once
    // more.
    refreshGrid();
    lblOrderBy->show();
    // The record holds more columns than the user is meant to see; those from kShownColumns on are
    // hidden after every completed search.
    for (int c = query::QueryResult::kShownColumns; c < columns; ++c)
        dbgResult->setColumnHidden(c, true);
    dbgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    // 19.
    BaseFunctions->LogUse(platform::formatLocalTime(std::chrono::system_clock::to_time_t(
                              platform::Clock::now())),
                          "QueryForStatements",
                          query::statementsLogDetail(lblCount->text().toStdString(),
                                                     gbIn->title().toStdString(), SourceDBName));
    // 28.
    dbgResult->show();
    if (cbOutputToFile->isChecked())
        OutputToFile();
    // A first batch too short to fill the grid gives no scroll bar to move, so the next batch is
    // asked for here.
    readOnWhenInSight();
}

// Runs the typed text through the window's own connection, shows the first rows and only then sees
// to their number, so a large report is on screen while it is still being counted.
void TQZQuery::searchSqlReport() {
    // 20. - 21.
    lblOrderBy->hide();
    dbgResult->hide();
    // The model has to drop the old report before its data set is freed in the next step.
    m_reportModel->show(nullptr);
    ReportDataSet.reset();
    // 22. - 23.
    platform::StringList sql;
    const std::vector<std::string> lines =
        query::sqlReportLines(mmoSQL->toPlainText().toStdString());
    for (const std::string& line : lines)
        sql.add(line);
    SearchSeconds = 0;
    StartTime = platform::Clock::now();
    try {
        // The plug-in runs it only as one statement that changes nothing.
        ReportDataSet = DataAccess->GetQuery(this, sql, true);
    } catch (...) {
        // 24.
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
        // The grid stays hidden and ReportDataSet empty, so going back to this page later shows
        // the placeholder.
        lblCount->setText("Error in SQL Statement");
        return;
    }
    // 25. - 26. The grid reads the rows as it shows them; the first are shown
    // before a report of more rows than its first batch is counted.
    ReportHitCount = ReportDataSet ? ReportDataSet->recordCount() : 0;
    // The number may still be below zero here, which stands for not known yet; the steps below try
    // to replace it.
    showReport();
    dbgResult->setContextMenuPolicy(Qt::NoContextMenu);
    // A file needs every row. Fetching them now also makes the model complete, so the count below
    // costs no further statement.
    if (cbOutputToFile->isChecked())
        m_reportModel->fetchAll();
    // A report read to its end is counted by its rows. Only a number that is still unknown after
    // this sends countReport to the database.
    if (m_reportModel->complete())
        ReportHitCount = m_reportModel->rowCount();
    if (ReportHitCount < 0) {
        dbgResult->show();
        lblCount->setText("Counting Results...");
        countReport(lines);
    }
    SearchSeconds = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(platform::Clock::now() - StartTime)
            .count());
    lblCount->setText(qt(reportLabel() + " (" + std::to_string(SearchSeconds) + " sec)"));
    // 27.
    BaseFunctions->LogUse(platform::formatLocalTime(std::chrono::system_clock::to_time_t(
                              platform::Clock::now())),
                          "QuerySQLReport", lblCount->text().toStdString() + " on " + SourceDBName);
    // 28.
    dbgResult->show();
    if (cbOutputToFile->isChecked())
        OutputToFile();
}

// The worker gets the enclosing COUNT(*) statement and also the plain report lines. If the user
// stops it or it fails, ReportHitCount stays below zero and reportLabel falls back to a lower
// bound.
void TQZQuery::countReport(const std::vector<std::string>& Lines) {
    TQZQueryThread worker;
    worker.BaseFunctions = BaseFunctions;
    worker.SourceDBName = SourceDBName;
    for (const std::string& line : query::reportCountStatement(Lines))
        worker.CountSQL.add(line);
    for (const std::string& line : Lines)
        worker.ReadToCount.add(line);
    try {
        if (runWorker(worker))
            ReportHitCount = worker.HitCount;
    } catch (...) {
        // The rows are shown; only their number stays unknown.
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
    }
}

// Asks for columns and not for rows, because a report that found nothing still counts as shown.
bool TQZQuery::reportShown() const {
    return m_reportModel->columnCount() > 0;
}

// A known count of 250 gives "250 hits". With the count unknown and 100 rows read so far the text
// is ">= 100 hits".
std::string TQZQuery::reportLabel() const {
    if (ReportHitCount >= 0)
        return std::to_string(ReportHitCount) + " hits";
    return ">= " + std::to_string(m_reportModel->rowCount()) + " hits";
}

void TQZQuery::showReport() {
    m_reportModel->show(ReportDataSet.get());
    dbgResult->setModel(m_reportModel);
}

// The data set goes first, because it may still be reading through the data-access object that
// came from the same worker. Both may already be empty.
void TQZQuery::freeHits() {
    HitDataSet.reset();
    HitDataAccess.reset();
}

// Settles the numbers as if the rows read so far were all. With hits still open, 40 rows give a
// ReadProgress of 41 and no rows give 0. This comes before freeHits, because afterwards an open
// data set could no longer be told from a finished one.
void TQZQuery::endReading() {
    if (HitDataSet != nullptr && ReadProgress < 0) {
        const std::size_t rows = CDS_QUERYRESULT.recordCount();
        ReadProgress = rows == 0 ? 0 : static_cast<std::int32_t>(rows) + 1;
    }
    freeHits();
    m_reportModel->detach();
    ReportDataSet.reset();
    if (ReportHitCount < 0)
        ReportHitCount = m_reportModel->rowCount();
}

bool TQZQuery::WordMatch(const std::string& Word, TOperator Operator, const std::string& Value) {
    return query::WordMatch(Word, Operator, Value, cbCaseSensitive->isChecked());
}

// Runs the worker while the window stays alive. True means that it finished and its results may be
// taken, false that the user stopped it; an error of the worker is thrown here, in the window's
// own thread. The flag is cleared first, or a click left over from an earlier search would stop
// this one.
bool TQZQuery::runWorker(TQZQueryThread& Worker) {
    m_stopRequested = false;
    Worker.start();
    cbStop->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Puts the cursor back on every way out, including the throw at the end.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    // Each round waits at most 50 ms and then handles clicks and repaints. Stop counts as pressed
    // as soon as it has the focus, even before its click has been handled.
    while (!Worker.done()) {
        // A worker that ends within the 50 ms ends the wait at once.
        Worker.waitDone(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        if (m_stopRequested || cbStop->hasFocus()) {
            // Cancels the statement and waits for the worker to end, so nothing
            // of it outlives the search.
            Worker.stop();
            cbStop->hide();
            return false;
        }
    }
    // The thread must have ended before Error and the results are read, since it writes them.
    Worker.join();
    cbStop->hide();
    if (!Worker.Error.empty())
        throw platform::Exception(Worker.Error);
    return true;
}

// With RunNew the old hits go and a new statement is built and run. Without it the open data set
// is read on with the match groups of the last search, and new rows are added to the list.
// CountHits asks for the number of hits, which stays unknown when each hit has to be tested by its
// statement.
void TQZQuery::Query(bool RunNew, bool CountHits) {
    try {
        // The hits are those of the window's database; no look-up runs without it.
        if (DataAccess == nullptr)
            throw platform::Exception("Not connected to Source Database " + SourceDBName);
        // While this is set, the scroll handler starts no read of its own, although events are
        // processed and rows arrive in the meantime.
        Filling = true;
        CheckDataCell(false);
        if (RunNew) {
            freeHits();
            CDS_QUERYRESULT.emptyTable();
            CDS_QUERYRESULT.clearFilter();
            CDS_QUERYRESULT.setFiltered(false);
            CDS_QUERYRESULT.setSortOrder({});
            // The caption of the IN box, not TrackItems, decides what kind of search this is, so
            // SetIn and cbClearInClick have to keep it in step with the scope.
            m_kind = query::searchKind(gbIn->title().toStdString());
            // The label is set here because searchStatements writes its own text only when no sort
            // order has been set by then.
            if (m_kind.EntryTrack)
                lblOrderBy->setText(m_kind.InExecutionOrder
                                        ? "Order by: Entry in Track, Statement (Execution Order)"
                                        : "Order by: Entry in Track, Statement");
            else if (m_kind.ObjectTrack)
                lblOrderBy->setText("Order by: Object in Track, Entry, Statement");
            // This step runs look-ups on the window's own connection before the worker starts, and
            // the callback keeps the window answering after the files have been selected.
            query::SearchStatement statement = query::buildSearchStatement(
                *DataAccess, Handles, *WhereClause, cbCaseSensitive->isChecked(),
                gbIn->title().toStdString(), [] { QCoreApplication::processEvents(); });
            AttributeFilter = statement.AttributeFilter;
            PackageFilter = statement.PackageFilter;
            ObjectFilter = statement.ObjectFilter;
            EntryFilter = statement.EntryFilter;
            // These two outlive the search statement, because a later read of the same data set
            // has to test its hits by the same groups.
            NeedsStatementMatch = statement.NeedsStatementMatch;
            MatchGroups = std::move(statement.MatchGroups);
            if (statement.candidateFile) {
                TQZQueryThread worker;
                worker.BaseFunctions = BaseFunctions;
                worker.SourceDBName = SourceDBName;
                for (const std::string& line : statement.lines)
                    worker.SQL.add(line);
                worker.CountHits = CountHits;
                // The data set streams, so a result of more than one batch is
                // counted by the database; hits matched per statement count
                // no statements and are not counted at all.
                if (CountHits && !NeedsStatementMatch)
                    for (const std::string& line : query::countStatement(statement))
                        worker.CountSQL.add(line);
                // After a stop the list stays empty, as it was made above, and there is no data
                // set to read on from.
                if (!runWorker(worker))
                    return;
                // Both are taken over from the worker, which ends with this block. The hits are
                // read through its connection, so the object has to live as long as the data set.
                HitDataAccess = std::move(worker.DataAccess);
                HitDataSet = std::move(worker.ResultDataSet);
                if (CountHits) {
                    lblCount->setText("Counting Results...");
                    HitCount = worker.HitCount;
                    QCoreApplication::processEvents();
                    lblCount->repaint();
                }
            } else {
                // No file passed the attribute filter, so the single line finds nothing and is run
                // here without a worker. The number of hits is known to be 0.
                platform::StringList sql;
                sql.add(statement.lines.front());
                HitDataSet = DataAccess->GetQuery(nullptr, sql, false);
                HitCount = 0;
            }
            QCoreApplication::processEvents();
        }
        lblCount->setText(NeedsStatementMatch ? "Getting Results, matching And..."
                                              : "Getting Results...");
        lblCount->repaint();
        if (HitDataSet) {
            query::HitReadOptions options;
            // Only a new search passes its kind. A track search gives up its data set further
            // down, so a further read cannot belong to one.
            options.kind = RunNew ? m_kind : query::SearchKind{};
            options.NeedsStatementMatch = NeedsStatementMatch;
            options.CaseSensitive = cbCaseSensitive->isChecked();
            options.ReadAll = cbOutputToFile->isChecked();
            options.RunNew = RunNew;
            query::readHits(*HitDataSet, *DataAccess, Handles, *WhereClause, MatchGroups, options,
                            CDS_QUERYRESULT);
        }
        // Marks the list as complete: 40 rows give 41, an empty list gives 0. While hits are left
        // in the data set, the value stays as it was.
        if (!HitDataSet || HitDataSet->eof())
            ReadProgress = CDS_QUERYRESULT.recordCount() == 0
                               ? 0
                               : static_cast<std::int32_t>(CDS_QUERYRESULT.recordCount()) + 1;
        // What was counted are candidate words, not hits that passed the statement test, so the
        // number is dropped and shown as unknown.
        if (CountHits && NeedsStatementMatch)
            HitCount = -1;
        // A track is shown in its own order. Giving up the data set also means that scrolling
        // finds nothing more to read for it.
        if (RunNew && m_kind.TrackSearch) {
            CDS_QUERYRESULT.setSortOrder({"QRExeOrder", "QRStatementID"});
            freeHits();
        }
        // A box still ticked from an earlier search is applied to the new hits at once, so the
        // list agrees with what the box shows.
        if (RunNew && m_kind.EntryTrack && m_kind.InExecutionOrder) {
            query::orderByExecution(CDS_QUERYRESULT, *DataAccess, Handles, *WhereClause);
            cbIncludeRules->show();
            if (cbIncludeRules->isChecked())
                cbIncludeRulesClick(cbIncludeRules);
        }
        // A further read keeps the standing filter: the list's filter may by
        // then carry the condition of hidden rows.
        if (RunNew)
            StandingFilter = CDS_QUERYRESULT.filterConditions();
        CDS_QUERYRESULT.first();
        Filling = false;
        refreshGrid();
    } catch (...) {
        throw platform::Exception("TQZQuery.Query: " + platform::currentExceptionText());
    }
}

// ---- criteria rows ----

std::vector<TQZQueryRow*>& TQZQuery::framesOf(const query::CriteriaStack& Stack) {
    return Stack.kind() == query::CriteriaKind::Find ? FindRows : InRows;
}

// Climbs from the control through its parents, starting with the control itself. Null comes back
// for a null control and for one outside the criteria rows, and the callers test for that.
TQZQueryRow* TQZQuery::rowOf(QObject* Control) const {
    for (QObject* at = Control; at != nullptr; at = at->parent())
        if (auto* row = qobject_cast<TQZQueryRow*>(at))
            return row;
    return nullptr;
}

// The row's object name decides. A control outside any row, or none at all, gets the IN stack.
query::CriteriaStack& TQZQuery::stackOf(QObject* Control) {
    TQZQueryRow* row = rowOf(Control);
    return row != nullptr && row->objectName().startsWith("FindRow") ? FindStack : InStack;
}

// Frames and stacks are emptied together, since row n of a stack is shown by frame n. It must run
// while the boxes that hold the frames still exist.
void TQZQuery::freeRows() {
    for (TQZQueryRow* row : FindRows)
        delete row;
    for (TQZQueryRow* row : InRows)
        delete row;
    FindRows.clear();
    InRows.clear();
    FindStack.clear();
    InStack.clear();
}

// Makes the frames agree with the stack, which holds the true state: surplus frames go from the
// end, missing ones are made, and then every frame is written anew. Whoever changes a stack calls
// this afterwards. Without a box, in a window that never connected, no frames are made.
void TQZQuery::showRows(const query::CriteriaStack& Stack) {
    const bool find = Stack.kind() == query::CriteriaKind::Find;
    std::vector<TQZQueryRow*>& frames = framesOf(Stack);
    QFrame* holder = find ? frFind : frIn;
    while (static_cast<int>(frames.size()) > Stack.count()) {
        delete frames.back();
        frames.pop_back();
    }
    while (static_cast<int>(frames.size()) < Stack.count() && holder != nullptr) {
        const int n = static_cast<int>(frames.size());
        // Owned by the window, so that Enter in the row finds the window's cbSearch.
        auto* row = new TQZQueryRow(this);
        row->setParent(holder);
        row->RowIndex = n;
        row->setObjectName(qt((find ? "FindRow" : "InRow") + std::to_string(n)));
        // Rows stand 22 pixels apart: row 0 at 0, row 1 at 22, row 2 at 44.
        row->move(10, n == 0 ? 0 : frames.back()->y() + 22);
        const std::vector<query::AttributeChoice>& attributes =
            find ? query::findAttributes() : query::inAttributes();
        row->cbAttribute->clear();
        // Each choice names its handles as members of Handles, and their values are copied now.
        // Binding the handles later would not reach rows that already exist.
        for (const query::AttributeChoice& c : attributes)
            row->addChoice(
                row->cbAttribute, c.text,
                TQZQueryRowChoice(Handles.*c.table, Handles.*c.field, c.typeKey, opNone));
        row->cbOperator->clear();
        for (const query::OperatorChoice& c : query::operatorChoices())
            row->addChoice(row->cbOperator, c.text, TQZQueryRowChoice(0, 0, 0, c.op));
        for (QRadioButton* radio : {row->rbAnd, row->rbOr, row->rbEnd})
            connect(radio, &QRadioButton::clicked, this,
                    [this, radio] { runHandler([&] { RadioButtonClicked(radio); }); });
        // This signal comes from a choice of the user, not from setting the index in code, so
        // writing the rows back does not start the handler again.
        connect(row->cbAttribute, &QComboBox::activated, this, [this, row, find] {
            runHandler([&] {
                if (find)
                    FindAttributeChanged(row->cbAttribute);
                else
                    InAttributeChanged(row->cbAttribute);
            });
        });
        if (find)
            connect(row->cbOperator, &QComboBox::activated, this,
                    [this, row] { runHandler([&] { OperatorChanged(row->cbOperator); }); });
        else
            // IN rows have no operator handler: the choice is only written down.
            connect(row->cbOperator, &QComboBox::activated, this,
                    [this, row](int index) { InStack.setOperator(row->RowIndex, index); });
        // This signal also comes when code changes the text, which is why the writing below blocks
        // it. The index is read from the row at the time of the call.
        connect(row->cbValue, &QComboBox::editTextChanged, this,
                [this, row, find](const QString& t) {
                    (find ? FindStack : InStack).setValue(row->RowIndex, t.toStdString());
                });
        // Giving a widget another parent hides it, so it has to be shown explicitly.
        row->show();
        frames.push_back(row);
    }
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        TQZQueryRow* frame = frames[static_cast<std::size_t>(i)];
        const query::CriteriaRow& row = Stack.rows()[static_cast<std::size_t>(i)];
        // Without these blocks, filling the value list would first empty the field, and that empty
        // text would be written into the very stack row being shown.
        const QSignalBlocker blockAttribute(frame->cbAttribute);
        const QSignalBlocker blockOperator(frame->cbOperator);
        const QSignalBlocker blockValue(frame->cbValue);
        frame->cbAttribute->setCurrentIndex(row.attribute);
        // The blank operator is kept behind the regular ones: with n regular operators it has
        // index n, and a count above n tells that it is there. It is added or removed before the
        // index is set, as the index may point to it.
        const int listed = static_cast<int>(query::operatorChoices().size());
        if (row.blankOperatorListed && frame->cbOperator->count() == listed)
            frame->addChoice(frame->cbOperator, "", TQZQueryRowChoice(0, 0, 0, opNone));
        else if (!row.blankOperatorListed && frame->cbOperator->count() > listed)
            frame->cbOperator->removeItem(listed);
        frame->cbOperator->setCurrentIndex(row.operatorIndex);
        frame->cbOperator->setEnabled(row.operatorEnabled);
        setItems(frame->cbValue, Stack.earlierValues());
        // Setting the same text again would throw the cursor to the end while the user is typing
        // in the middle.
        if (frame->cbValue->currentText().toStdString() != row.value)
            frame->cbValue->setEditText(qt(row.value));
        frame->cbValue->setEnabled(row.valueEnabled);
        frame->cbAttribute->setToolTip(row.hintShown ? qt(row.hint) : QString());
        frame->lblBracketStart->setVisible(row.bracketStart);
        frame->lblBracketEnd->setVisible(row.bracketEnd);
        // Checking a button in code sends no clicked signal, so this does not call
        // RadioButtonClicked. The other buttons of the row go out by themselves.
        QRadioButton* checked = row.connective == query::Connective::And  ? frame->rbAnd
                                : row.connective == query::Connective::Or ? frame->rbOr
                                                                          : frame->rbEnd;
        checked->setChecked(true);
    }
}

// Messages come before the focus, so that the closing dialog does not take it away again. The
// frames must already match the stack, because the row is looked up among them; a row number
// outside them moves no focus.
void TQZQuery::carryOut(const query::CriteriaStack& Stack, const query::Reaction& Reaction) {
    for (const std::string& message : Reaction.messages)
        platform::dialogs().showMessage(message);
    const std::vector<TQZQueryRow*>& frames = framesOf(Stack);
    if (Reaction.row < 0 || Reaction.row >= static_cast<int>(frames.size()))
        return;
    TQZQueryRow* row = frames[static_cast<std::size_t>(Reaction.row)];
    switch (Reaction.focus) {
    case query::Focus::Attribute:
        focus(row->cbAttribute);
        break;
    case query::Focus::Operator:
        focus(row->cbOperator);
        break;
    case query::Focus::Value:
        focus(row->cbValue);
        break;
    case query::Focus::AndButton:
        focus(row->rbAnd);
        break;
    case query::Focus::None:
        break;
    }
}

void TQZQuery::AddFindRow(int Attribute, int Operator, const std::string& Value, int Connective) {
    query::Reaction reaction = FindStack.addRow(Attribute, Operator, Value, Connective);
    showRows(FindStack);
    // While the SQL page is in front, the new row cannot be seen, so the focus goes to the SQL
    // text instead.
    if (pcQueryTypeControl->currentIndex() != 0) {
        reaction.focus = query::Focus::None;
        focus(mmoSQL);
    }
    carryOut(FindStack, reaction);
}

void TQZQuery::AddInRow(int Attribute, int Operator, const std::string& Value, int Connective) {
    const query::Reaction reaction = InStack.addRow(Attribute, Operator, Value, Connective);
    showRows(InStack);
    carryOut(InStack, reaction);
}

// The stack works out what the new attribute means for the row, and drawing all rows brings that
// back into the controls. A sender outside the rows is ignored.
void TQZQuery::rowAttributeChanged(query::CriteriaStack& Stack, QObject* Sender) {
    if (TQZQueryRow* row = rowOf(Sender)) {
        Stack.attributeChanged(row->RowIndex, row->cbAttribute->currentIndex());
        showRows(Stack);
    }
}

void TQZQuery::FindAttributeChanged(QObject* Sender) {
    rowAttributeChanged(FindStack, Sender);
}

void TQZQuery::InAttributeChanged(QObject* Sender) {
    rowAttributeChanged(InStack, Sender);
}

// Serves FIND rows only; the operators of IN rows are written straight into their stack by the
// connection made in showRows.
void TQZQuery::OperatorChanged(QObject* Sender) {
    if (TQZQueryRow* row = rowOf(Sender)) {
        FindStack.operatorChanged(row->RowIndex, row->cbOperator->currentIndex());
        showRows(FindStack);
    }
}

void TQZQuery::RadioButtonClicked(QObject* Sender) {
    TQZQueryRow* row = rowOf(Sender);
    if (row != nullptr && row->objectName().startsWith("FindRow"))
        FindRadioButtonClicked(Sender);
    else
        InRadioButtonClicked(Sender);
}

// The button is told by its name, and any name other than rbAnd and rbOr counts as End. The rows
// are redrawn before the reaction is carried out, because it may put the focus into a row that has
// no frame until then.
void TQZQuery::rowConnectiveClicked(query::CriteriaStack& Stack, QObject* Sender) {
    TQZQueryRow* row = rowOf(Sender);
    if (row == nullptr)
        return;
    const QString name = Sender->objectName();
    const query::Connective chosen = name == "rbAnd"  ? query::Connective::And
                                     : name == "rbOr" ? query::Connective::Or
                                                      : query::Connective::End;
    const query::Reaction reaction = Stack.connectiveClicked(row->RowIndex, chosen);
    showRows(Stack);
    carryOut(Stack, reaction);
}

void TQZQuery::FindRadioButtonClicked(QObject* Sender) {
    rowConnectiveClicked(FindStack, Sender);
}

void TQZQuery::InRadioButtonClicked(QObject* Sender) {
    rowConnectiveClicked(InStack, Sender);
}

// A row counts as complete when the stack has no message about it. Otherwise the message has been
// shown and the focus set by the time this returns.
bool TQZQuery::lastRowComplete(const query::CriteriaStack& Stack) {
    const query::Reaction reaction = Stack.checkLastRow();
    carryOut(Stack, reaction);
    return reaction.messages.empty();
}

bool TQZQuery::CheckFindRow() {
    return lastRowComplete(FindStack);
}

bool TQZQuery::CheckInRow() {
    return lastRowComplete(InStack);
}

void TQZQuery::CheckBracketsFindRows() {
    FindStack.checkBrackets();
    showRows(FindStack);
}

void TQZQuery::CheckBracketsInRows() {
    InStack.checkBrackets();
    showRows(InStack);
}

// Clears the page in front and leaves the other one alone. On the statements page one empty row is
// put back into each box, because a search needs a first row.
void TQZQuery::cbClearAllClick(QObject* /*Sender*/) {
    if (pcQueryTypeControl->currentIndex() == 0) {
        FindStack.clear();
        showRows(FindStack);
        AddFindRow(-1, -1, "", 0);
        cbClearInClick(nullptr);
        lblCount->setText(kResultPlaceholder);
        lblOrderBy->hide();
        CDS_QUERYRESULT.emptyTable();
        refreshGrid();
        // An empty list with these two at -1 looks like a window that has not searched yet, so
        // QueryTypeChanged shows the placeholder on returning to the page.
        HitCount = -1;
        ReadProgress = -1;
        if (!FindRows.empty())
            focus(FindRows.back()->cbValue);
    } else {
        mmoSQL->clear();
        m_reportModel->show(nullptr);
        ReportDataSet.reset();
        lblCount->setText(kResultPlaceholder);
        lblOrderBy->hide();
    }
    dbgResult->hide();
}

void TQZQuery::cbClearInClick(QObject* /*Sender*/) {
    InStack.clear();
    showRows(InStack);
    AddInRow(-1, -1, "", 0);
    // The caption has to go together with the track items, since Query reads the kind of search
    // from it. An old track caption would make the next plain search a track search.
    gbIn->setTitle(kInCaption);
    TrackItems.reset();
    cbIncludeRules->setChecked(false);
    cbIncludeRules->hide();
    cbIndent->setChecked(false);
    cbIndent->hide();
}

// ---- track scope ----

void TQZQuery::SetIn(QObject* Items, const std::string& TrackText) {
    // Without criteria boxes (the window never connected) there is nothing to fill.
    auto* items = dynamic_cast<TQZItems*>(Items);
    // The cast gives null for a sender that carries no items, and the call then ends without
    // changing anything.
    if (items == nullptr || frIn == nullptr)
        return;
    platform::WaitCursor hourglass;
    // Shows the box again even if filling it throws; it is hidden so that the rows do not flicker
    // while they are rebuilt and events are processed.
    struct ShowAgain {
        QWidget* box;
        ~ShowAgain() { box->show(); }
    } showAgain{gbIn};
    gbIn->hide();
    const query::TrackScope scope =
        query::setIn(*items, TrackText, DataAccess, Handles, InStack, TrackItems,
                     [] { QCoreApplication::processEvents(); });
    showRows(InStack);
    // The new caption is what makes the next search a track search. When setIn gives none, the old
    // caption stays.
    if (scope.inCaption)
        gbIn->setTitle(qt(*scope.inCaption));
    if (scope.windowName) {
        WindowName = *scope.windowName;
        setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
        BaseFunctions->WindowNameChanged(this, WindowName);
    }
}

// ---- pages, grid and bar ----

void TQZQuery::refreshGrid() {
    m_resultModel->reload();
}

// Changes the page from code. The tab signal is blocked, so pageChanged does not run and the page
// left is passed on here; the focus and the hidden columns are not touched. Choosing the page
// already in front only records it.
void TQZQuery::showPage(int Index) {
    if (Index == pcQueryTypeControl->currentIndex()) {
        m_activePage = Index;
        return;
    }
    QWidget* leaving = pcQueryTypeControl->currentWidget();
    {
        const QSignalBlocker block(pcQueryTypeControl);
        pcQueryTypeControl->setCurrentIndex(Index);
    }
    QueryTypeChanged(leaving);
    m_activePage = Index;
}

// The signal comes after the change, so the page being left is known only from m_activePage, which
// is why that is read before it is overwritten.
void TQZQuery::pageChanged(int Index) {
    QWidget* leaving = pcQueryTypeControl->widget(m_activePage);
    m_activePage = Index;
    QueryTypeChanged(leaving);
    pcQueryTypeControlChange(pcQueryTypeControl);
}

void TQZQuery::setStatementsResultShown() {
    m_resultModel->reload();
    // Widths and the selection connection belong to the model just set, so they are made only on a
    // real change; doing it on every call would undo widths the user has dragged. With an average
    // character of 7 pixels, a width of 20 gives 148 pixels, and a width of 0 keeps the default.
    if (dbgResult->model() != m_resultModel) {
        dbgResult->setModel(m_resultModel);
        const QFontMetrics metrics(dbgResult->font());
        const std::vector<query::ResultColumn>& columns = query::resultColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].width > 0)
                dbgResult->setColumnWidth(static_cast<int>(c),
                                          metrics.averageCharWidth() * columns[c].width + 8);
        dbgResult->horizontalHeader()->setStretchLastSection(true);
        // Each model brings its own selection model; a move onto the last row reads on.
        // Posted, since a read of its own resets the model and moves the current row.
        connect(dbgResult->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { readOnWhenInSight(); });
    }
    dbgResult->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Sender is the page being left, not the one entered: leaving the statements page sets up the grid
// for the report, and leaving the report page brings the hits back.
void TQZQuery::QueryTypeChanged(QObject* Sender) {
    if (Sender == tsQueryForStatement) {
        cbGetCount->hide();
        cbCaseSensitive->hide();
        // The report's rows come with the report; until then the grid shows nothing.
        dbgResult->setModel(reportShown() ? m_reportModel : nullptr);
        dbgResult->setContextMenuPolicy(Qt::NoContextMenu);
        if (!reportShown()) {
            lblCount->setText(kResultPlaceholder);
            lblOrderBy->hide();
            dbgResult->hide();
        } else {
            lblCount->setText(qt(reportLabel()));
            lblOrderBy->show();
            dbgResult->show();
        }
    } else if (Sender == tsQuerySQLReport) {
        cbGetCount->show();
        cbCaseSensitive->show();
        setStatementsResultShown();
        // An empty list without a count is taken as no search done. A counted search that found
        // nothing has a HitCount of 0 and still shows its label.
        if (CDS_QUERYRESULT.recordCount() == 0 && HitCount == -1) {
            lblCount->setText(kResultPlaceholder);
            lblOrderBy->hide();
            dbgResult->hide();
        } else {
            lblCount->setText(
                qt(query::countLabel(HitCount, ReadProgress, CDS_QUERYRESULT.recordCount())));
            lblOrderBy->show();
            dbgResult->show();
        }
    }
}

void TQZQuery::pcQueryTypeControlChange(QObject* /*Sender*/) {
    if (pcQueryTypeControl->currentIndex() != 0) {
        focus(mmoSQL);
        return;
    }
    // The grid showed another model meanwhile and its header started anew, so the columns have to
    // be hidden again. The flags are copied back because columnsToHide may change them.
    query::HideColumnFlags flags{HideSystemColumn, HideComputerColumn, HideApplicationColumn};
    const int columns = static_cast<int>(query::resultColumns().size());
    const std::set<int> hidden = query::columnsToHide(HiddenColumns, flags, columns);
    HideSystemColumn = flags.HideSystemColumn;
    HideComputerColumn = flags.HideComputerColumn;
    HideApplicationColumn = flags.HideApplicationColumn;
    for (int column : hidden)
        dbgResult->setColumnHidden(column, true);
    dbgResult->viewport()->update();
    if (!FindRows.empty())
        focus(FindRows.back()->cbValue);
}

// True when the last row is the current one or its top edge lies within the viewport. With 50 rows
// in a viewport 200 pixels high, row 49 starting at 180 counts and at 200 does not. An empty list
// or a grid showing the report gives false.
bool TQZQuery::resultAtEnd() const {
    const int rows = m_resultModel->rowCount();
    if (rows == 0 || dbgResult->model() != m_resultModel)
        return false;
    if (currentRow() == rows - 1)
        return true;
    if (!dbgResult->isVisible())
        return false;
    const int top = dbgResult->rowViewportPosition(rows - 1);
    return top >= 0 && top < dbgResult->viewport()->height();
}

// Posts the check to the event loop, so that it runs after a resize or a model reset is finished.
// The flag folds many requests into one until the posted call has begun.
void TQZQuery::readOnWhenInSight() {
    if (m_readOnPosted)
        return;
    m_readOnPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_readOnPosted = false;
        runHandler([&] { OnQueryResultScroll(dbgResult); });
    });
}

void TQZQuery::OnQueryResultScroll(QObject* /*Sender*/) {
    if (DataAccess == nullptr ||
        !query::readsMoreOnScroll(Filling, resultAtEnd(), HitDataSet != nullptr,
                                  HitDataSet == nullptr || HitDataSet->eof()))
        return;
    platform::WaitCursor hourglass;
    // Query may come back without new rows, for instance when none of the remaining candidates
    // passes the statement test. Only a grown list asks again, so reading on comes to an end.
    const std::size_t before = CDS_QUERYRESULT.recordCount();
    // The count from the first search is kept; passing whether it is known does not start another
    // count, because only a new search counts.
    Query(false, HitCount >= 0);
    lblCount->setText(qt(query::countLabel(HitCount, ReadProgress, CDS_QUERYRESULT.recordCount())));
    // The rows read may all be in sight still.
    if (CDS_QUERYRESULT.recordCount() > before)
        readOnWhenInSight();
}

// The bar's text names the area that the next click will enlarge, so it changes together with the
// panel.
void TQZQuery::pnlResizeClick(QObject* /*Sender*/) {
    if (pnlQuery->isVisible()) {
        pnlQuery->hide();
        pnlResize->setText("Click on this bar to expand Query area");
    } else {
        pnlQuery->show();
        pnlResize->setText("Click on this bar to expand Result area");
    }
}
