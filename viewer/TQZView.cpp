/*
 * Runs the window that shows a source database as a tree: a settings panel and menus choose what
 * to build, RefreshCurrentView reads the root items, and NodeExpanded reads the children of a node
 * when it is opened. The nodes live in m_tree and m_mirror carries them to the widget tvMain, so
 * code that changes m_tree or its selection has to bring the mirror up to date afterwards.
 * Switching type, direction or filter reads nothing; it puts a message in the tree until the next
 * refresh. A built tree goes on being expanded with the settings stored in it, not with those of
 * the panel. ConnectToDB has to run before any reading, as it sets DataAccess, binds Handles and
 * makes the filter dialog.
 */
#include "TQZView.h"

#include "CrudState.h"
#include "DependencyExpansion.h"
#include "DistributionExpansion.h"
#include "ExpandAllDriver.h"
#include "HandOverFilter.h"
#include "RootItems.h"
#include "SourceReads.h"
#include "TQZFilter.h"
#include "ViewTreeWidget.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/Text.h>
#include <platform/WaitCursor.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <utility>

using viewer::Level;
using viewer::ViewNode;

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// The bold font meant for the caption passes on to the children of the box, which is why inner()
// sets a plain one again. The row layout made here is the one inner() adds its controls to, so a
// box from elsewhere needs a layout first.
QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 2);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

// The inner controls of a group have a plain font.
template <class Control>
Control* inner(QGroupBox* box, const char* name, const QString& caption = {}) {
    auto* control = new Control(box);
    control->setObjectName(name);
    // The caption is used for buttons and ignored for other controls. The choice has to fall at
    // compile time, because QComboBox has no setText and the call would not build for it.
    if constexpr (std::is_base_of_v<QAbstractButton, Control>)
        control->setText(caption);
    QFont plain = control->font();
    plain.setBold(false);
    control->setFont(plain);
    box->layout()->addWidget(control);
    return control;
}

// The owner, not the menu, owns the action: QMenu::addAction only shows an action that exists
// already. The object name is more than a label, as some handlers decide by the name of their
// sender.
QAction* item(QObject* owner, QMenu* menu, const char* name, const QString& caption) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    menu->addAction(action);
    return action;
}

QMenu* submenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

void separator(QObject* owner, QMenu* menu, const char* name = "") {
    auto* action = new QAction(owner);
    action->setSeparator(true);
    action->setObjectName(name);
    menu->addAction(action);
}

// Lets the tree repaint and waits, so a person sees the selection blink.
void pause(int milliseconds) {
    // Clicks and keys are handled inside this loop too, so another handler can run while the
    // caller waits, and node pointers the caller holds must be protected against a rebuild. The
    // short sleep keeps the loop from using a whole processor core.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
        QThread::msleep(10);
    }
}

// No repaint of the tree until the mirror has taken the tree's nodes, also when
// the work between fails.
class BulkUpdate {
public:
    BulkUpdate(QWidget& widget, viewer::TreeMirror& mirror) : m_widget(widget), m_mirror(mirror) {
        m_widget.setUpdatesEnabled(false);
    }
    // The order matters: the widget items are rebuilt while painting is still off. The other way
    // round the widget could paint the half-filled or emptied tree first.
    ~BulkUpdate() {
        m_mirror.rebuild();
        m_widget.setUpdatesEnabled(true);
    }
    // A copy would rebuild the mirror a second time and switch painting on again while the first
    // object still needs it off.
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

private:
    QWidget& m_widget;
    viewer::TreeMirror& m_mirror;
};

} // namespace

// The panel comes first, because the menus, SyncMenuItems and SetUserHint read its buttons and
// boxes. The body reads nothing from a database; the tree stays empty until a refresh.
TQZView::TQZView(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                 const std::string& FileName, const std::string& SourceDBName,
                 const std::string& WindowName)
    : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName) {
    resize(1024, 768);
    ExpandAllActive = false;
    ExpandCount = 0;
    ShowPossibleCalls = false;
    Mouse = {};
    buildSettingsPanel();
    try {
        buildMenus();
        buildPopupMenu();
        bindCommands();
        SyncMenuItems();
        cbOption->hide();
        lblOption->hide();
        SetUserHint();
        // An empty font name keeps the font the tree has, and a size of 0 or less keeps its
        // present point size.
        if (!BaseFunctions->WindowFontName.empty())
            tvMain->setFont(QFont(qt(BaseFunctions->WindowFontName),
                                  BaseFunctions->WindowFontSize > 0
                                      ? BaseFunctions->WindowFontSize
                                      : tvMain->font().pointSize()));
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("TQZView.Create: ") + e.what() + "\r");
    }
    // Even the empty tree gets the settings of the panel, since expanding and naming take them
    // from the tree.
    m_tree.reset(CurrentSettings());
    bindKeys(this);
    // findChildren sees the widgets that exist at this moment, so a control or menu made after
    // this loop would have no keys bound.
    for (QWidget* control : findChildren<QWidget*>())
        bindKeys(control);
    FormCreate(this);
}

TQZView::~TQZView() {
    // The widget items point into the tree, which goes before the widget does.
    m_mirror->clear();
    if (DataAccess != nullptr) {
        // An exception that leaves a destructor ends the program, so a failed disconnect has to
        // stop here.
        try {
            DataAccess->DisConnect(false, true);
        } catch (...) {
            // The window goes anyway; the connection is the engine's to close.
        }
        DataAccess = nullptr;
    }
}

// Builds the panel and the tree, then connects their signals. All start values are set before the
// connects: the handlers use menu actions that buildMenus makes later, so a signal during the
// set-up would meet null pointers.
void TQZView::buildSettingsPanel() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    plViewTypes = new QWidget(central);
    plViewTypes->setObjectName("plViewTypes");
    plViewTypes->setMinimumHeight(64);
    auto* panel = new QVBoxLayout(plViewTypes);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->setSpacing(2);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(4);
    panel->addLayout(groups);

    cbRefreshView = new QPushButton("Refresh", plViewTypes);
    cbRefreshView->setObjectName("cbRefreshView");
    groups->addWidget(cbRefreshView);

    gbType = group(plViewTypes, "gbType", " View Type: ");
    // Radio buttons with the same parent exclude each other in Qt, so the box itself makes the
    // pair exclusive. The pairs of the other boxes stay independent for the same reason.
    rbDistribution = inner<QRadioButton>(gbType, "rbDistribution", "Distribution");
    rbDependencies = inner<QRadioButton>(gbType, "rbDependencies", "Dependencies");
    rbDistribution->setChecked(true);
    groups->addWidget(gbType);

    gbViewTrackDirection = group(plViewTypes, "gbViewTrackDirection", " View Track Direction: ");
    rbTopDown = inner<QRadioButton>(gbViewTrackDirection, "rbTopDown", "TopDown");
    rbBottomUp = inner<QRadioButton>(gbViewTrackDirection, "rbBottomUp", "BottomUp");
    rbTopDown->setChecked(true);
    groups->addWidget(gbViewTrackDirection);

    gbViewBy = group(plViewTypes, "gbViewBy", " View By: ");
    cbViewBy = inner<QComboBox>(gbViewBy, "cbViewBy");
    // The position in the list is the number of the Level. CurrentSettings casts the index
    // straight back, so entries must not be sorted, left out or put in between.
    for (std::int32_t level = 0; level < viewer::kLevelCount; ++level)
        cbViewBy->addItem(viewer::levelText(static_cast<Level>(level)));
    cbViewBy->setCurrentIndex(0);
    groups->addWidget(gbViewBy);

    gbFilter = group(plViewTypes, "gbFilter", " RootItem Filter: ");
    rbFilterOff = inner<QRadioButton>(gbFilter, "rbFilterOff", "Off");
    rbFilterOn = inner<QRadioButton>(gbFilter, "rbFilterOn", "On");
    cbSetFilter = inner<QPushButton>(gbFilter, "cbSetFilter", "Set");
    cbSetFilter->setMaximumWidth(48);
    rbFilterOff->setChecked(true);
    groups->addWidget(gbFilter);

    gbLimit = group(plViewTypes, "gbLimit", " RootItem Limit: ");
    tbRootItemLimit = inner<QLineEdit>(gbLimit, "tbRootItemLimit");
    tbRootItemLimit->setText("100");
    tbRootItemLimit->setMaximumWidth(60);
    groups->addWidget(gbLimit);

    btnQuery = new QPushButton("Query Selected Items", plViewTypes);
    btnQuery->setObjectName("btnQuery");
    groups->addWidget(btnQuery);
    groups->addStretch();

    auto* hints = new QHBoxLayout;
    panel->addLayout(hints);
    lblUserHint = new QLabel(plViewTypes);
    lblUserHint->setObjectName("lblUserHint");
    QFont hintFont = lblUserHint->font();
    hintFont.setBold(true);
    lblUserHint->setFont(hintFont);
    lblUserHint->setStyleSheet("color: blue");
    hints->addWidget(lblUserHint);
    hints->addStretch();
    cbOption = new QCheckBox(plViewTypes);
    cbOption->setObjectName("cbOption");
    hints->addWidget(cbOption);
    lblOption = new QLabel(plViewTypes);
    lblOption->setObjectName("lblOption");
    hints->addWidget(lblOption);
    hints->addStretch();
    column->addWidget(plViewTypes);

    plMain = new QWidget(central);
    plMain->setObjectName("plMain");
    column->addWidget(plMain, 1);
    // No layout holds the tree widget; FormResize sets its place and size.
    tvMain = new ViewTreeWidget(plMain);
    tvMain->setObjectName("tvMain");
    tvMain->setHeaderHidden(true);
    tvMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMain->setIndentation(19);
    tvMain->setIconSize(QSize(16, 16));
    // Qt then measures one row and takes its height for all, which keeps large trees quick but
    // requires that rows do not differ in height.
    tvMain->setUniformRowHeights(true);
    m_mirror = std::make_unique<viewer::TreeMirror>(*tvMain, m_tree, imgIcons, imgCRUD);
    // Select All, a track, a find hit or a macro select without the widget's signal.
    m_mirror->afterSelectionShown = [this] { NodeSelected(tvMain, nullptr); };

    connect(cbRefreshView, &QPushButton::clicked, this,
            [this] { runHandler([&] { cbQueryClick(cbRefreshView); }); });
    for (QRadioButton* button :
         {rbDistribution, rbDependencies, rbTopDown, rbBottomUp, rbFilterOff, rbFilterOn}) {
        // A switch sends two signals, one from the button going off and one from the button going
        // on. Going from TopDown to BottomUp gives rbTopDown false and rbBottomUp true; answering
        // the second alone runs ViewTypeChanged once.
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on)
                runHandler([&] { ViewTypeChanged(button); });
        });
    }
    connect(cbSetFilter, &QPushButton::clicked, this,
            [this] { runHandler([&] { SetFilter1Click(cbSetFilter); }); });
    // This signal also comes when code changes the index. Places that must keep the tree, such as
    // MenuChoice, block the signals of the box around their change.
    connect(cbViewBy, &QComboBox::currentIndexChanged, this,
            [this] { runHandler([&] { ViewTypeChanged(cbViewBy); }); });
    connect(cbOption, &QCheckBox::toggled, this,
            [this] { runHandler([&] { ViewTypeChanged(cbOption); }); });
    // The limit is checked when the field loses the focus, which eventFilter watches for, and not
    // at each key.
    tbRootItemLimit->installEventFilter(this);

    // The signal also comes when code opens an item, and expandNode relies on that to have the
    // children read. An item without a node is passed over.
    connect(tvMain, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (ViewNode* node = NodeOf(item))
            runHandler([&] { NodeExpanded(tvMain, node); });
    });
    connect(tvMain, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (ViewNode* node = NodeOf(item))
            runHandler([&] { tvMainCollapsed(tvMain, node); });
    });
    // The selection is taken over into m_tree before NodeSelected runs, because NodeSelected
    // decides from m_tree whether the query button is enabled.
    connect(tvMain, &QTreeWidget::itemSelectionChanged, this, [this] {
        runHandler([&] {
            selectionChanged();
            pullSelection();
            NodeSelected(tvMain, nullptr);
        });
    });
    tvMain->afterPress = [this](QMouseEvent* event) {
        runHandler([&] {
            OnMouseDown(tvMain, event->button(), event->modifiers(), event->pos().x(),
                        event->pos().y());
        });
    };
    tvMain->afterDoubleClick = [this] { runHandler([&] { OnDbClick(tvMain); }); };
}

void TQZView::buildMenus() {
    // A plain object owns the actions of these menus, the track entries included. removeTracks
    // searches its direct children by name, so a track action with another owner would not be
    // found.
    mnuView = new QObject(this);
    mnuView->setObjectName("mnuView");
    auto* viewMenu = new QMenu("View", this);
    View1 = viewMenu;
    View1->setObjectName("View1");
    Type1 = submenu(View1, "Type1", "Type");
    Distribution1 = item(mnuView, Type1, "Distribution1", "Distribution");
    Dependencies1 = item(mnuView, Type1, "Dependencies1", "Dependencies");
    TrackDirection1 = submenu(View1, "TrackDirection1", "Track Direction");
    TopDown1 = item(mnuView, TrackDirection1, "TopDown1", "TopDown");
    BottomUp1 = item(mnuView, TrackDirection1, "BottomUp1", "BottomUp");
    By1 = submenu(View1, "By1", "By");
    for (std::int32_t level = 0; level < viewer::kLevelCount; ++level) {
        const std::string text = viewer::levelText(static_cast<Level>(level));
        QAction* choice = new QAction(qt(text), mnuView);
        choice->setObjectName(qt(text + "1"));
        By1->addAction(choice);
        // The position in ByItems equals the number of the Level, as in the list box. viewByItem,
        // SyncMenuItems and MenuChoice index by it.
        ByItems.push_back(choice);
    }
    Refresh1 = item(mnuView, View1, "Refresh1", "Refresh");
    Filter1 = new QMenu("Filter", this);
    Filter1->setObjectName("Filter1");
    SetRootItemFilter1 = item(mnuView, Filter1, "SetRootItemFilter1", "Set RootItem Filter...");
    ClearRootItemFilter1 = item(mnuView, Filter1, "ClearRootItemFilter1", "Clear RootItem Filter");
    Tracks1 = new QMenu("Tracks", this);
    Tracks1->setObjectName("Tracks1");
    AutoCompleteTrack1 = item(mnuView, Tracks1, "AutoCompleteTrack1", "AutoComplete Track");
    AddTrack1 = item(mnuView, Tracks1, "AddTrack1", "Add Track");
    separator(mnuView, Tracks1, "N7");
    // separator() returns nothing, so the action it has just added is taken from the end of the
    // menu. No other entry may be added in between.
    N7 = Tracks1->actions().back();
    AutoCompleteTrack1->setEnabled(false);
    AddTrack1->setEnabled(false);

    // File, Edit, View, Filter, Tracks, Tools, Window, Help.
    QAction* tools = Tools1->menuAction();
    // Each menu goes directly before Tools, so the three end up in the order of these calls.
    mnuMain->insertMenu(tools, View1);
    mnuMain->insertMenu(tools, Filter1);
    mnuMain->insertMenu(tools, Tracks1);

    std::vector<QAction*> radioItems{Distribution1, Dependencies1, TopDown1, BottomUp1};
    radioItems.insert(radioItems.end(), ByItems.begin(), ByItems.end());
    for (QAction* choice : radioItems) {
        choice->setCheckable(true);
        // The handler decides the check marks from the state before the click.
        connect(choice, &QAction::triggered, this, [this, choice] {
            // Qt has flipped the mark of a checkable action before it sends triggered; this flips
            // it back. A click on a checked Distribution arrives unchecked, becomes checked again,
            // and MenuChoice then sees that nothing is to be switched.
            choice->setChecked(!choice->isChecked());
            runHandler([&] { MenuChoice(choice); });
        });
    }
    Distribution1->setChecked(true);
    TopDown1->setChecked(true);
    ByItems.front()->setChecked(true);
    connect(Refresh1, &QAction::triggered, this,
            [this] { runHandler([&] { cbQueryClick(Refresh1); }); });
    connect(SetRootItemFilter1, &QAction::triggered, this,
            [this] { runHandler([&] { SetFilter1Click(SetRootItemFilter1); }); });
    connect(ClearRootItemFilter1, &QAction::triggered, this,
            [this] { runHandler([&] { ClearFilter1Click(ClearRootItemFilter1); }); });
    connect(Tracks1, &QMenu::aboutToShow, this, [this] { runHandler([&] { Tracks1Click(Tracks1); }); });
    connect(AutoCompleteTrack1, &QAction::triggered, this,
            [this] { runHandler([&] { AutoCompleteTrack1Click(AutoCompleteTrack1); }); });
    connect(AddTrack1, &QAction::triggered, this,
            [this] { runHandler([&] { AddTrack1Click(AddTrack1); }); });
}

void TQZView::buildPopupMenu() {
    pmnuView = new QMenu(this);
    pmnuView->setObjectName("pmnuView");
    QMenu* showIn = submenu(pmnuView, "Showin1", "Show in");
    // Text after the tab is shown in the key column of the menu. It sets no shortcut on the
    // action.
    item(pmnuView, showIn, "NewView1", "New View\tF1");
    item(pmnuView, showIn, "FormViewer1", "FormViewer\tF2");
    item(pmnuView, showIn, "Editor1", "Editor\tF3");
    item(pmnuView, showIn, "ObjectInformation1", "ObjectInformation\tF4");
    item(pmnuView, pmnuView, "ShowDependentRows1", "Show Dependent Rows...");
    item(pmnuView, pmnuView, "ShowRowsAround1", "Show Rows Around...");
    item(pmnuView, pmnuView, "ShowRulesforRow1", "Show Rules for Row...");
    separator(pmnuView, pmnuView);
    item(pmnuView, pmnuView, "ChangeSelectedItems1", "Change Selected Items...");
    item(pmnuView, pmnuView, "CountSelectedItems1", "Count Selected Items...");
    item(pmnuView, pmnuView, "Properties2", "Item Properties...");
    separator(pmnuView, pmnuView);
    // The object names of the three expand entries decide what happens: ExpandAll1Click takes the
    // extent of the expansion from the name of its sender, so renaming one changes its effect.
    ExpandAll1 = item(pmnuView, pmnuView, "ExpandAll1", "Expand All");
    ExpandAllwithinObject1 =
        item(pmnuView, pmnuView, "ExpandAllwithinObject1", "Expand All within Object");
    ExpandAllwithinPackage1 =
        item(pmnuView, pmnuView, "ExpandAllwithinPackage1", "Expand All within Package");
    separator(pmnuView, pmnuView);
    item(pmnuView, pmnuView, "QuerySelectionforStatements1", "Query Selection for Statements");
    item(pmnuView, pmnuView, "QueryTrackforStatements1", "Query Track for Statements");
    separator(pmnuView, pmnuView);
    AutoCompleteTrackfromSelection1 = item(pmnuView, pmnuView, "AutoCompleteTrackfromSelection1",
                                           "AutoComplete Track from Selection");
    AddTracktoTracks1 = item(pmnuView, pmnuView, "AddTracktoTracks1", "Add Track to Tracks");
    item(pmnuView, pmnuView, "AddTracktoDiagram1", "Add Track to Diagram");
    separator(pmnuView, pmnuView);
    item(pmnuView, pmnuView, "Copy2", "Copy" + QString(33, ' ') + "(Ctrl+C)");
    item(pmnuView, pmnuView, "SelectAll2", "Select All" + QString(27, ' ') + "(Ctrl+A)");
    item(pmnuView, pmnuView, "ClearSelection2", "Clear Selection" + QString(17, ' ') + "(Ctrl+N)");
    separator(pmnuView, pmnuView);
    item(pmnuView, pmnuView, "AddtoWorkList1", "Add to WorkList");
    item(pmnuView, pmnuView, "AddtoWorkListAs1", "Add to WorkList as...");

    for (QAction* expand : {ExpandAll1, ExpandAllwithinObject1, ExpandAllwithinPackage1})
        connect(expand, &QAction::triggered, this,
                [this, expand] { runHandler([&] { ExpandAll1Click(expand); }); });
    connect(AutoCompleteTrackfromSelection1, &QAction::triggered, this, [this] {
        runHandler([&] { AutoCompleteTrackfromSelection1Click(AutoCompleteTrackfromSelection1); });
    });
    connect(AddTracktoTracks1, &QAction::triggered, this,
            [this] { runHandler([&] { AddTracktoTracks1Click(AddTracktoTracks1); }); });
    // The refresh methods take this menu away when the tree holds just a message about a missing
    // connection, an empty database or no hits. RefreshCurrentView sets it again at its next
    // start.
    tvMain->PopupMenu = pmnuView;
}

viewer::ViewSettings TQZView::CurrentSettings() const {
    viewer::ViewSettings settings;
    settings.Dependencies = rbDependencies->isChecked();
    settings.BottomUp = !rbTopDown->isChecked();
    // A list box without a choice has index -1, which is read as level 0 here, so the cast gets no
    // negative number from it.
    settings.ViewBy = static_cast<Level>(std::max(0, cbViewBy->currentIndex()));
    settings.FilterOn = rbFilterOn->isChecked();
    settings.Option = cbOption->isChecked();
    return settings;
}

// A level without a menu entry raises std::out_of_range instead of reading past the end.
QAction* TQZView::viewByItem(Level level) const {
    return ByItems.at(static_cast<std::size_t>(level));
}

void TQZView::MirrorTree() {
    m_mirror->rebuild();
}

ViewNode* TQZView::NodeOf(const QTreeWidgetItem* item) const {
    return m_mirror->nodeOf(item);
}

// ---- connection and refresh ----------------------------------------------------

void TQZView::ConnectToDB() {
    // The view holds one use of the shared object and gives it up before it takes another.
    if (DataAccess != nullptr) {
        TQZDataAccessInterface* old = DataAccess;
        // The member is emptied before the call, so that a failing DisConnect leaves no pointer to
        // a connection already given up, and the destructor does not disconnect it a second time.
        DataAccess = nullptr;
        old->DisConnect(false, true);
    }
    // An empty name is filled once and kept, so a later connect of this view uses the same
    // database.
    if (SourceDBName.empty())
        SourceDBName = BaseFunctions->GetSourceDBName(false, false, true);
    DataAccess = BaseFunctions->ConnectDB(SourceDBName, false);
    try {
        AssignDBPointers();
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(std::string("AssignDBPointers failed: ") + e.what());
    }
    // Filter rows set before belong to the connection that goes.
    FilterDialog.reset();
    FilterDialog = std::make_unique<TQZFilter>(this, DataAccess);
}

void TQZView::AssignDBPointers() {
    Handles.bind(*DataAccess);
}

// Guards the methods that replace the tree. Expanding, blinking and restoring a track let events
// run while they hold nodes, and a Refresh among those events would delete the nodes under them.
// With true the caller has to return at once; the hint line has then told the user why nothing
// happened.
bool TQZView::rebuildRefused() {
    if (m_pumping == 0)
        return false;
    lblUserHint->setText("View: the tree is being expanded, refresh when it has ended");
    return true;
}

void TQZView::showMessageTree(const std::string& caption) {
    if (rebuildRefused())
        return;
    // Mouse and the widget items refer to nodes of the old tree, so both let go before reset
    // destroys these nodes. The rebuild at the end shows the one new root.
    Mouse.forgetNodes();
    m_mirror->clear();
    m_tree.reset(CurrentSettings());
    m_tree.addRoot(caption);
    m_mirror->rebuild();
}

// The arguments choose between three ways. A given connection refreshes this view if it is the
// view's own and is ignored otherwise. Without one, and without a file name, the view connects
// anew, takes the items of the sender as its filter and refreshes. With a file name OpenViewDoc
// does the work. The parameter hides the member of the same name, hence this->DataAccess.
void TQZView::RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                             const std::string& Command) {
    try {
        // A failure while the tree is rebuilt is shown here; the window stays usable.
        const auto refresh = [this] {
            try {
                RefreshCurrentView();
            } catch (const std::exception& e) {
                platform::dialogs().showMessage(std::string("TQZView.RefreshContent: ") +
                                                e.what());
            }
        };
        if (DataAccess != nullptr) {
            if (DataAccess == this->DataAccess)
                refresh();
        } else if (FileName.empty()) {
            try {
                // Connecting has its own handler because the view can go on without a database: it
                // shows the reason and a message tree, and returns before any filter or refresh
                // needs the connection.
                ConnectToDB();
            } catch (const std::exception& e) {
                platform::dialogs().showMessage("Could not connect to Database " + SourceDBName +
                                                "\r" + "Error: " + e.what() + "\r" +
                                                "Choose another Source Database");
                showMessageTree("  *** Missing Database connection, Choose "
                                "Tools/Settings/Source Databases to correct the settings ***");
                tvMain->PopupMenu = nullptr;
                return;
            }
            setWindowTitle(qt("Veltrane - " + WindowName + " on " + SourceDBName));
            // A sender that is null or no item list gives a null pointer here and sets no filter.
            // The step sits between connect and refresh because ConnectToDB makes the filter
            // dialog it fills, and the refresh reads what it set.
            if (const auto* items = dynamic_cast<const TQZItems*>(Sender))
                ActivateFilter(*items, Command);
            refresh();
        } else {
            OpenViewDoc(FileName);
        }
        cbRefreshView->setFocus();
    } catch (const std::exception& e) {
        // Failures of the refresh and of the connect have been shown by now; what arrives here
        // comes from the steps around them, such as taking over the filter or opening the file.
        throw platform::Exception(std::string("TQZView.RefreshContent: ") + e.what());
    }
}

// Turns a missing connection into a readable error before a null pointer is used. reads() and
// filterSql() go through it, so the readers they make start with a connection.
TQZDataAccessInterface& TQZView::connection() const {
    if (DataAccess == nullptr)
        throw platform::Exception("The view is not connected to a source database");
    return *DataAccess;
}

// Builds the tree anew from the database with the settings of the panel. The connection is asked
// for before anything is cleared, so without one the method throws and the old tree stays on the
// screen.
void TQZView::RefreshCurrentView() {
    if (rebuildRefused())
        return;
    // A refusal's hint goes: the hint names what this refresh builds.
    SetUserHint();
    (void)connection();
    {
        platform::WaitCursor hourglass;
        Mouse.forgetNodes();
        m_mirror->clear();
        m_tree.reset(CurrentSettings());
        const viewer::ViewSettings& settings = m_tree.settings();
        // This object goes at the end of the block, before the hourglass declared above it. The
        // widget is therefore filled from the finished tree while the wait cursor still shows, and
        // the title and the filter dialog below come after that.
        BulkUpdate bulk(*tvMain, *m_mirror);
        tvMain->PopupMenu = pmnuView;
        // An empty condition asks for any row of the file table; no row at all means that nothing
        // has been loaded.
        if (!DataAccess->SelectBegin(Handles.QZFILE.Table, "")) {
            m_tree.addRoot("  *** Source Database is empty, choose Tools/Load on the Main Menu "
                           "to load the Database ***");
            tvMain->PopupMenu = nullptr;
        } else if (settings.Dependencies && settings.ViewBy == Level::Data) {
            m_tree.addRoot("  *** Dependencies for Data is not available in this version of "
                           "Veltrane ***");
            tvMain->PopupMenu = nullptr;
        } else {
            // The two settings become numbers, the second one inverted: TopDown with Dependencies
            // calls ShowRootItems(0, 0), BottomUp with Distribution calls ShowRootItems(1, 1).
            ShowRootItems(settings.BottomUp ? 1 : 0, settings.Dependencies ? 0 : 1);
            if (m_tree.empty()) {
                const std::int32_t conditions =
                    FilterDialog ? FilterDialog->WhereClause().Count() : 0;
                // Each caption becomes a root of its own, so the explanation can take several
                // lines in the tree.
                for (const std::string& caption : viewer::noHitsCaptions(settings, conditions))
                    m_tree.addRoot(caption);
                tvMain->PopupMenu = nullptr;
            }
        }
        // Reached for the message trees as well, since each branch has at least run the select on
        // the file table by then.
        DataAccess->Commit(true, false);
        BaseFunctions->LogUse(nowText(), "",
                              lblUserHint->text().toStdString() + " on " + SourceDBName);
    }
    // The window takes its name from the first root, also when that root is one of the messages
    // above.
    if (!m_tree.empty()) {
        WindowName = viewer::windowNameFromRoot(m_tree.roots().front()->Caption,
                                                m_tree.settings().BottomUp);
        setWindowTitle(qt("Veltrane - " + WindowName + " on " + SourceDBName));
        BaseFunctions->WindowNameChanged(this, WindowName);
    }
    // The flag is cleared before the dialog opens, because SetFilter1Click can run this method
    // again. That inner refresh may set the flag anew for its own result.
    if (std::exchange(m_filterAfterBuild, false))
        SetFilter1Click(nullptr);
}

void TQZView::ShowRootItems(std::int32_t BottomUp, std::int32_t Distribution) {
    // The filtered selections come first; the root items read them.
    viewer::RootItemsRequest request;
    request.packages = SetFilter();
    request.viewBy = cbViewBy->currentText().toStdString();
    request.limitText = tbRootItemLimit->text().toStdString();
    request.limit = platform::parseDecimal(request.limitText);
    request.bottomUp = BottomUp == 1;
    request.distribution = Distribution == 1;
    request.ObjectFilterWhere = ObjectFilterWhere;
    request.EntryFilterWhere = EntryFilterWhere;
    request.RowFilterWhere = RowFilterWhere;
    request.WordFilterWhere = WordFilterWhere;
    // The question is put with TestOnly set and without a parent node, so that it gives an answer
    // about a root without having a node to fill.
    request.hasDependencies = [this, BottomUp](const ViewNode& node) {
        return GetDependencies(*node.item(), BottomUp, true, node.Icon, nullptr);
    };
    // The limit is copied first, because the request is moved into the root items on the next line
    // and is still needed for the question after the build.
    const std::int32_t limit = request.limit;
    viewer::RootItems roots(reads(), m_tree, std::move(request));
    roots.build();
    // Asked once the tree is complete, so every root has its placeholder
    // whatever the answer; the filter runs when the build has returned.
    if (roots.reachedLimit() && HintAboutFilter(limit))
        m_filterAfterBuild = true;
}

// A reader is made for each use, so that it works on the connection of that moment. One kept
// across ConnectToDB would still hold the old connection.
viewer::SourceReads TQZView::reads() {
    return viewer::SourceReads(connection(), Handles, this);
}
void TQZView::ShowDistribution(ViewNode* Node, std::int32_t Direction) {
    // The level the tree was built at, whatever the panel shows now.
    viewer::DistributionExpansion(reads(), viewer::levelText(m_tree.settings().ViewBy))
        .ShowDistribution(*Node, Direction);
}

std::string TQZView::GetSubObjectFilter(std::int32_t FileID) {
    return reads().GetSubObjectFilter(FileID);
}

std::string TQZView::BugFixGetRestOfCobolType(std::int32_t FileID, std::int32_t StatementID,
                                              std::int32_t WordID) {
    return reads().BugFixGetRestOfCobolType(FileID, StatementID, WordID);
}
// The option comes from the tree and not from the check box, so a tree built with it keeps it
// until the next build.
viewer::DependencyReading TQZView::dependencyReading() {
    return viewer::DependencyReading(reads(), Dependencies, CalledEntries, m_tree.settings().Option);
}

viewer::DataFlowReading TQZView::dataFlowReading() {
    return viewer::DataFlowReading(reads(), *BaseFunctions, LanguageDefinition, DataFlowItems);
}

bool TQZView::GetDependencies(const TQZItem& Item, std::int32_t Direction, bool TestOnly,
                              std::int32_t Icon, ViewNode* ParentNode) {
    return dependencyReading().GetDependencies(Item, Direction, TestOnly, Icon, ParentNode);
}

std::string TQZView::AddCalledEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                                 std::int32_t ObjectID, std::int32_t EntryID) {
    return dependencyReading().AddCalledEntrysWithinObject(List, FileID, ObjectID, EntryID);
}

std::string TQZView::AddCallingEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                                  std::int32_t ObjectID, std::int32_t EntryID) {
    return dependencyReading().AddCallingEntrysWithinObject(List, FileID, ObjectID, EntryID);
}

void TQZView::GetCalledEntrysWithinObject(std::int32_t FileID, std::int32_t ObjectID,
                                          std::int32_t EntryID, std::int32_t HighStatementID,
                                          std::int32_t CallDepth) {
    dependencyReading().GetCalledEntrysWithinObject(FileID, ObjectID, EntryID, HighStatementID,
                                                    CallDepth);
}

bool TQZView::GetDataFlow(const TQZDataItem& DataItem, std::int32_t Direction, bool TestOnly) {
    return dataFlowReading().GetDataFlow(DataItem, Direction, TestOnly);
}

// Puts the readers together for one node and runs the expansion. The readers are named locals
// because the data level and its callback use them by reference; they have to live until the last
// call returns.
void TQZView::ShowDependencies(ViewNode* Node, std::int32_t Direction) {
    viewer::DependencyReading reading = dependencyReading();
    viewer::DataFlowReading flow = dataFlowReading();
    viewer::DataFlowExpansion dataLevel(
        flow, reads(),
        [&reading](const TQZItem& item, std::int32_t icon) {
            // The direction is fixed at 1, the value NodeExpanded passes for bottom-up, whatever
            // Direction the outer expansion has. No parent node is given.
            return reading.GetDependencies(item, 1, false, icon, nullptr);
        },
        Dependencies);
    // The level and option the tree was built with, whatever the panel shows now.
    const viewer::ViewSettings& settings = m_tree.settings();
    viewer::DependencyExpansion(
        reads(), reading, Dependencies, dataLevel,
        {ExpandAllActive, ExpandFileID, ExpandPackageID, ExpandObjectID, ExpandCount},
        {viewer::levelText(settings.ViewBy), settings.Option, ShowPossibleCalls},
        [this](ViewNode& node) {
            // A node closed by the expansion is closed in the tree and in the widget. If the two
            // differed, expandNode would take the wrong one of its two ways for this node.
            node.Expanded = false;
            m_mirror->setExpanded(node, false);
        })
        .ShowDependencies(*Node, Direction);
}

void TQZView::SetFont(const std::string& FontName, std::int32_t FontSize) {
    tvMain->setFont(QFont(qt(FontName), FontSize));
    tvMain->update();
}

void TQZView::FormActivated(QObject* /*Sender*/) {
    // A view becomes the engine's current window by its refreshes, not by the mouse.
    Mouse.activated();
}

void TQZView::FormCreate(QObject* /*Sender*/) {}

void TQZView::FormResize(QObject* /*Sender*/) {
    // The tree panel spans the window.
    tvMain->setGeometry(0, 0, width(), std::max(0, height() - 118));
}

void TQZView::resizeEvent(QResizeEvent* Event) {
    TQZFormInterface::resizeEvent(Event);
    runHandler([&] { FormResize(this); });
}

// The event is watched, not consumed: it goes on to the base class, so the field still handles its
// loss of focus itself.
bool TQZView::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == tbRootItemLimit && Event->type() == QEvent::FocusOut)
        runHandler([&] { tbLimitChange(tbRootItemLimit); });
    return TQZFormInterface::eventFilter(Watched, Event);
}

// ---- settings ------------------------------------------------------------------

void TQZView::cbQueryClick(QObject* /*Sender*/) {
    RefreshCurrentView();
}

// Carries the state of the panel over to the menu marks, in this direction alone. setChecked does
// not send triggered, so setting a mark here does not run MenuChoice.
void TQZView::SyncMenuItems() {
    const auto follow = [](QAction* menuItem, QRadioButton* button) {
        if (menuItem->isChecked() != button->isChecked())
            menuItem->setChecked(button->isChecked());
    };
    follow(Dependencies1, rbDependencies);
    follow(Distribution1, rbDistribution);
    follow(TopDown1, rbTopDown);
    follow(BottomUp1, rbBottomUp);
    // The comparison sets one mark and clears the others. If the list box has no choice, its index
    // of -1 matches no entry and no mark is left.
    for (std::size_t level = 0; level < ByItems.size(); ++level)
        ByItems[level]->setChecked(static_cast<int>(level) == cbViewBy->currentIndex());
}

void TQZView::SetUserHint() {
    lblUserHint->setText(qt("View: " + viewer::userHint(CurrentSettings())));
}

// A box.checked without a value leaves the check state as it is. A real change runs
// ViewTypeChanged, which comes back here; the nesting ends because Qt sends toggled for a change
// and not for setting the same state again.
void TQZView::applyOptionBox(const viewer::OptionBox& box) {
    cbOption->setVisible(box.shown);
    lblOption->setVisible(box.shown);
    if (box.shown)
        lblOption->setText(qt(box.label));
    // A change of the check state runs ViewTypeChanged through the box's own signal.
    if (box.checked)
        cbOption->setChecked(*box.checked);
}

// Answers a change of the panel without reading the database: menu marks, option box and hint
// follow the new settings, the tracks go, and the tree is replaced by the request to refresh.
void TQZView::ViewTypeChanged(QObject* Sender) {
    SyncMenuItems();
    applyOptionBox(viewer::optionBox(CurrentSettings(), Sender == cbViewBy
                                                            ? viewer::ChangeSource::ViewByList
                                                            : viewer::ChangeSource::Other));
    // The hint is written before showMessageTree, which overwrites it with its own text if the
    // tree may not be replaced just now.
    SetUserHint();
    removeTracks();
    cbRefreshView->setFocus();
    showMessageTree("  *** Click Refresh or choose View/Refresh on the Main Menu for Result ***");
}

// Carries a menu choice over to the panel. The caller has to restore the mark from before the
// click, since a choice that is already checked changes no setting and just renews the option box
// and the hint.
void TQZView::MenuChoice(QObject* Sender) {
    auto* choice = qobject_cast<QAction*>(Sender);
    if (choice == nullptr)
        return;
    const bool wasChecked = choice->isChecked();
    const auto byPosition = std::find(ByItems.begin(), ByItems.end(), choice);
    const bool viewByChoice = byPosition != ByItems.end();
    if (!wasChecked) {
        const struct {
            QAction* item;
            QAction* other;
            QRadioButton* button;
        } pairs[] = {{Distribution1, Dependencies1, rbDistribution},
                     {Dependencies1, Distribution1, rbDependencies},
                     {TopDown1, BottomUp1, rbTopDown},
                     {BottomUp1, TopDown1, rbBottomUp}};
        // Both marks are set before the button, because the button's signal runs ViewTypeChanged
        // at once. For Dependencies1 the mark of Distribution1 goes, its own mark comes, and
        // checking rbDependencies then puts the refresh message in the tree.
        for (const auto& pair : pairs) {
            if (pair.item != choice)
                continue;
            pair.other->setChecked(false);
            pair.item->setChecked(true);
            pair.button->setChecked(true);
        }
        if (viewByChoice) {
            for (QAction* level : ByItems)
                level->setChecked(level == choice);
            // No change event: the tree and the tracks stay until the next refresh.
            const QSignalBlocker quiet(cbViewBy);
            cbViewBy->setCurrentIndex(static_cast<int>(byPosition - ByItems.begin()));
        }
    }
    applyOptionBox(viewer::optionBox(CurrentSettings(), viewByChoice
                                                            ? viewer::ChangeSource::ViewByMenuItem
                                                            : viewer::ChangeSource::Other));
    SetUserHint();
}

// A recognised limit is written back in the form the check gives it; otherwise the typed text
// stays for correcting. The message is tested apart from that, and when there is one the focus
// returns to the field.
void TQZView::tbLimitChange(QObject* /*Sender*/) {
    const viewer::LimitCheck check = viewer::checkRootItemLimit(tbRootItemLimit->text().toStdString());
    if (check.limit)
        tbRootItemLimit->setText(qt(check.text));
    if (check.message.empty())
        return;
    platform::dialogs().showMessage(check.message);
    tbRootItemLimit->setFocus();
}

// ---- the tree ------------------------------------------------------------------

void TQZView::pullSelection() {
    // Takes the selection of the widget over into m_tree. The loop runs over a copy, because
    // deselect changes the list being read. With A and B in the tree and B and C selected in the
    // widget, this pass drops A and the next one adds C. A node without a widget item counts as
    // not selected.
    for (ViewNode* node : std::vector<ViewNode*>(m_tree.selection())) {
        QTreeWidgetItem* shown = m_mirror->itemOf(*node);
        if (shown == nullptr || !shown->isSelected())
            m_tree.deselect(*node);
    }
    for (QTreeWidgetItem* shown : tvMain->selectedItems())
        if (ViewNode* node = NodeOf(shown))
            m_tree.select(*node);
}

// Reads the children of a node that was opened and brings them to the widget. It is reached
// through the itemExpanded signal, and directly from expandNode for a node that is open already.
void TQZView::NodeExpanded(QObject* /*Sender*/, ViewNode* Node) {
    Mouse.toggled();
    Node->Expanded = true;
    platform::WaitCursor hourglass;
    // The guard has to exist before the next line: processEvents may deliver a click on Refresh,
    // which would otherwise destroy Node before it is read.
    const Pumping holding(*this);
    QCoreApplication::processEvents();
    // By serial: a new child may take the address of the placeholder it replaces.
    std::vector<std::uint64_t> before;
    for (const auto& child : Node->Children)
        before.push_back(child->Serial);
    // Painting is switched on again on both ways out, after the mirror has its final children, so
    // that no state in between is painted.
    tvMain->setUpdatesEnabled(false);
    try {
        // The tree is read with the settings it was built with, whatever the panel shows now.
        const viewer::ViewSettings& settings = m_tree.settings();
        const std::int32_t direction = settings.BottomUp ? 1 : 0;
        if (settings.Dependencies)
            ShowDependencies(Node, direction);
        else
            ShowDistribution(Node, direction);
    } catch (...) {
        // The node can be read again: what a failed reading added goes, and
        // the placeholder comes back.
        m_tree.deleteChildren(*Node);
        viewer::ViewTree::addPlaceholder(*Node);
        Node->Expanded = false;
        m_mirror->refreshChildren(*Node);
        {
            // Closed again, so that the next click on its button reads it again.
            const QSignalBlocker quiet(tvMain);
            // Without the blocker the widget would report the collapse, and tvMainCollapsed would
            // count it for Mouse as one more toggle.
            m_mirror->setExpanded(*Node, false);
        }
        tvMain->setUpdatesEnabled(true);
        // Passed on after the clean-up, so that the caller learns of the failure and does not take
        // the node for an expanded one.
        throw;
    }
    std::vector<std::uint64_t> after;
    for (const auto& child : Node->Children)
        after.push_back(child->Serial);
    // The widget items are made anew when the list of children differs. A placeholder with serial
    // 7 replaced by nodes 8 and 9 gives {7} against {8, 9} and is refreshed; an unchanged {8, 9}
    // keeps its items.
    if (after != before)
        m_mirror->refreshChildren(*Node);
    // A bottom-up variable takes another picture with its first variable child.
    m_mirror->refreshNode(*Node);
    tvMain->setUpdatesEnabled(true);
}

void TQZView::tvMainCollapsed(QObject* /*Sender*/, ViewNode* Node) {
    Mouse.toggled();
    // Closing changes the flag alone; the children stay in the tree.
    Node->Expanded = false;
}

void TQZView::OnMouseDown(QObject* /*Sender*/, Qt::MouseButton Button,
                          Qt::KeyboardModifiers Shift, int X, int Y) {
    const viewer::MouseButton button = Button == Qt::LeftButton    ? viewer::MouseButton::Left
                                       : Button == Qt::RightButton ? viewer::MouseButton::Right
                                                                   : viewer::MouseButton::Other;
    const bool shiftOrCtrl =
        Shift.testFlag(Qt::ShiftModifier) || Shift.testFlag(Qt::ControlModifier);
    // Mouse decides what a press does to the selection, and without clearSelection in its answer
    // the selection stays as the widget left it. Otherwise selectAlone becomes the one selected
    // node, or nothing stays selected when it is null.
    const viewer::MouseBookkeeping::PressResult result =
        Mouse.press(button, shiftOrCtrl, NodeOf(tvMain->itemAt(X, Y)));
    if (!result.clearSelection)
        return;
    m_tree.clearSelection();
    if (result.selectAlone != nullptr)
        m_tree.select(*result.selectAlone);
    m_mirror->showSelection();
    NodeSelected(tvMain, result.selectAlone);
}

void TQZView::OnDbClick(QObject* /*Sender*/) {
    if (!Mouse.ClickSelected || m_tree.selection().size() != 1)
        return;
    // By serial: the new window may change the selection or the tree meanwhile.
    const std::uint64_t clicked = m_tree.selection().front()->Serial;
    // Used on both ways out of opening the window. The double click has also opened or closed the
    // node, so it is set to the opposite of its present state. A node that has left the tree
    // meanwhile is not found and passed over, while the selection is cleared in either case.
    const auto undoToggle = [this, clicked] {
        if (ViewNode* node = m_tree.find(clicked)) {
            try {
                m_mirror->setExpanded(*node, !node->Expanded);
            } catch (...) {
                // The toggle only undoes the tree's own one; nothing depends on it.
            }
        }
        m_tree.clearSelection();
        m_mirror->showSelection();
    };
    try {
        NewView1Click(tvMain);
    } catch (...) {
        undoToggle();
        throw;
    }
    undoToggle();
    QCoreApplication::processEvents();
}

void TQZView::NodeSelected(QObject* /*Sender*/, ViewNode* Node) {
    // Whatever selected it: a click, Ctrl or Shift, Select All, a track or a find.
    btnQuery->setEnabled((Node != nullptr && Node->Selected) || !m_tree.selection().empty());
}

bool TQZView::CheckRecursion(ViewNode* Node) {
    return Node != nullptr && viewer::checkRecursion(*Node);
}

std::int32_t TQZView::GetCRUDIcon(std::int32_t Current, std::int32_t UseType) {
    return viewer::crudStateAfter(Current, UseType);
}

// The widget sends no signal for opening an item that is open already, so such a node is read by a
// direct call. A closed one is opened in the widget, whose signal then leads to NodeExpanded.
void TQZView::expandNode(ViewNode& node) {
    if (node.Expanded)
        NodeExpanded(tvMain, &node);
    else
        m_mirror->setExpanded(node, true);
}

// Expands everything below the single selected node, limited by the kind of command. The limits
// travel in members, because the expansion of each node runs through NodeExpanded and
// ShowDependencies, which reads them there.
void TQZView::ExpandAll1Click(QObject* Sender) {
    if (m_tree.selection().size() != 1)
        return;
    ViewNode& start = *m_tree.selection().front();
    const std::optional<TQZItem> item = viewer::nodeItem(start);
    if (!item)
        return;
    ExpandFileID = ExpandPackageID = ExpandObjectID = 0;
    const viewer::ExpandAllKind kind =
        viewer::expandAllKindOf(Sender == nullptr ? "" : Sender->objectName().toStdString());
    if (kind == viewer::ExpandAllKind::All) {
        // The flag belongs to the unlimited command. The other two leave it false and are told
        // apart from an ordinary click by the numbers set below.
        ExpandAllActive = true;
    } else {
        ExpandFileID = item->FileID;
        ExpandObjectID = item->ObjectID;
        // The package number is looked up from the row of the item's object. It stays 0 without a
        // connection or without such a row.
        if (kind == viewer::ExpandAllKind::WithinPackage && DataAccess != nullptr &&
            DataAccess->SelectBegin(Handles.QZPACKAGE.Table,
                                    "QZObjectFileID = " + std::to_string(item->FileID) +
                                        " AND QZObjectID = " + std::to_string(item->ObjectID)))
            ExpandPackageID =
                DataAccess->GetFieldValue(Handles.QZPACKAGE.Table, Handles.QZPACKAGE.QZPackageID)
                    .toInt32();
    }
    ExpandCount = 0;
    // Takes the limits back also when the expansion throws. They would otherwise go into the next
    // single expansion, as ShowDependencies passes them on each time.
    struct Reset {
        TQZView& view;
        ~Reset() {
            view.ExpandCount = view.ExpandFileID = view.ExpandPackageID = view.ExpandObjectID = 0;
            view.ExpandAllActive = false;
        }
    } reset{*this};
    const Pumping holding(*this);
    // Each node goes through the same path as a click on its button, so its children are in the
    // tree when the callback returns.
    viewer::ExpandAllDriver::run(start, [this](ViewNode& node) { expandNode(node); });
}

// ---- tracks --------------------------------------------------------------------

bool TQZView::CheckValidTrackInSelection(bool SkipParentCheck, bool SelectMissingParents) {
    // Completing a track can add missing parents to the selection. A different count shows that,
    // and only then does the widget have to be brought up to date.
    const std::size_t before = m_tree.selection().size();
    const bool valid =
        viewer::checkValidTrackInSelection(m_tree, SkipParentCheck, SelectMissingParents);
    if (m_tree.selection().size() != before)
        m_mirror->showSelection();
    return valid;
}

// Runs each time the Tracks menu is about to open, so the entry fits the selection of that moment.
// With both arguments false it checks the track and adds no parents.
void TQZView::Tracks1Click(QObject* /*Sender*/) {
    AddTrack1->setEnabled(CheckValidTrackInSelection(false, false));
}

void TQZView::AddTrack1Click(QObject* /*Sender*/) {
    addTrack(viewer::takeTrack(m_tree));
}

void TQZView::addTrack(TTrack track) {
    TrackList.push_back(std::move(track));
    const std::size_t index = TrackList.size() - 1;
    auto* trackItem = new QAction(qt(TrackList.back().Caption), mnuView);
    // The number in the name ties the menu entry to its place in TrackList: the third track has
    // index 2 and is named Track2. ShowTrack reads the number back and removeTracks searches by
    // it, so single tracks must not be taken out of the list or moved.
    trackItem->setObjectName(qt("Track" + std::to_string(index)));
    connect(trackItem, &QAction::triggered, this,
            [this, trackItem] { runHandler([&] { ShowTrack(trackItem); }); });
    Tracks1->addAction(trackItem);
}

void TQZView::AddTracktoTracks1Click(QObject* /*Sender*/) {
    AddTrack1Click(nullptr);
}

void TQZView::AutoCompleteTrack1Click(QObject* /*Sender*/) {
    (void)CheckValidTrackInSelection(false, true);
    // A copy, because the loop clears the selection and sets it again from here. The nodes stay
    // valid during the pauses because the guard below keeps a refresh from replacing the tree.
    const std::vector<ViewNode*> track = m_tree.selection();
    const Pumping holding(*this);
    // Three rounds of 100 ms without and 100 ms with the selection, so about 0.6 seconds in all.
    // Each round ends with the track selected, and so does the loop.
    for (int blink = 0; blink < 3; ++blink) {
        m_tree.clearSelection();
        m_mirror->showSelection();
        tvMain->repaint();
        pause(100);
        for (ViewNode* node : track)
            m_tree.select(*node);
        m_mirror->showSelection();
        tvMain->repaint();
        pause(100);
    }
}

void TQZView::AutoCompleteTrackfromSelection1Click(QObject* /*Sender*/) {
    AutoCompleteTrack1Click(nullptr);
}

// Selects a stored track again, found through the name of its menu entry. The old selection is
// cleared first and is gone even if the name turns out to belong to no track.
void TQZView::ShowTrack(QObject* Sender) {
    m_tree.clearSelection();
    m_mirror->showSelection();
    const std::string name = Sender == nullptr ? "" : Sender->objectName().toStdString();
    if (name.rfind("Track", 0) != 0)
        return;
    std::size_t index = 0;
    try {
        // The text after the five letters of Track is the index, so Track12 gives 12. A text that
        // is no number ends the method quietly, and so does an index beyond the list.
        index = static_cast<std::size_t>(platform::parseDecimal(name.substr(5)));
    } catch (const std::exception&) {
        return;
    }
    if (index >= TrackList.size())
        return;
    const Pumping holding(*this);
    // The callback opens a parent in the widget, whose signal has the children read, so that nodes
    // not loaded before can be found. Events run meanwhile, hence the guard.
    const bool restored = viewer::restoreTrack(
        m_tree, TrackList[index], [this](ViewNode& parent) { m_mirror->setExpanded(parent, true); });
    // Shown before the result is looked at, so the message about a failed restore appears over the
    // selection as far as it got.
    m_mirror->showSelection();
    if (!restored)
        platform::dialogs().showMessage("Could not restore this Track");
}

bool TQZView::DataItemExistsInTrack(ViewNode* Node) {
    return Node != nullptr && viewer::dataItemExistsInTrack(*Node);
}

void TQZView::removeTracks() {
    // Deleting an action also takes it out of the menu that shows it, so the Tracks menu needs no
    // clean-up of its own. The names are rebuilt from the indexes, which is why the list is
    // cleared after the loop.
    for (std::size_t index = 0; index < TrackList.size(); ++index)
        delete mnuView->findChild<QAction*>(qt("Track" + std::to_string(index)),
                                            Qt::FindDirectChildrenOnly);
    TrackList.clear();
}

// ---- the root-item filter ------------------------------------------------------

void TQZView::SetFilter1Click(QObject* /*Sender*/) {
    // The dialog exists from the first connect on; before that there is nothing to filter.
    if (!FilterDialog)
        return;
    FilterDialog->InitFilter(cbViewBy->currentText().toStdString());
    FilterDialog->exec();
    const std::string result = FilterDialog->FilterResult();
    if (result == "Changed")
        rbFilterOn->setChecked(true);
    else if (result == "Cleared")
        rbFilterOff->setChecked(true);
    // An empty result means that nothing was decided, and the tree stays. Otherwise the refresh is
    // called here, because the switch may already stand at On and send no signal although the rows
    // have changed.
    if (!result.empty())
        RefreshCurrentView();
}

void TQZView::ClearFilter1Click(QObject* /*Sender*/) {
    if (FilterDialog)
        FilterDialog->cbClearClick(nullptr);
    RefreshCurrentView();
}

// Asks whether to set a filter when the roots reached the limit; true means the user agreed. A
// filter that is on and has conditions suppresses the question.
bool TQZView::HintAboutFilter(std::int32_t Count) {
    const bool filterOn = rbFilterOn->isChecked();
    if (filterOn && FilterDialog && FilterDialog->WhereClause().Count() > 0)
        return false;
    const std::string limit = tbRootItemLimit->text().toStdString();
    const std::optional<std::int32_t> number = viewer::checkRootItemLimit(limit).limit;
    // The question appears while the field still holds the limit the build used. With 100 used and
    // 100 in the field it is asked; with 200 typed in since, or no usable number, it is not.
    if (!number || Count != *number)
        return false;
    // No: a run without a display never opens a dialog nobody can close.
    if (!platform::dialogs().askYesNo(
            "This View contains more than " + limit + " RootItems," + "\r" +
                (filterOn ? "do You want to change the Filter?" : "do You want to use Filter?"),
            false))
        return false;
    return true;
}

viewer::FilterSql TQZView::filterSql() const {
    // Stands in for the conditions when there is no dialog. It is static so that it still exists
    // after this method has returned the object it was given to.
    static const TQZWhereClause none;
    return viewer::FilterSql(
        connection(), Handles, FilterDialog ? FilterDialog->WhereClause() : none,
        FilterDialog && FilterDialog->CaseSensitive(), cbViewBy->currentText().toStdString());
}

bool TQZView::SetFilter() {
    viewer::FilterSql sql = filterSql();
    // Runs with the filter switched off as well, so that the four conditions copied below replace
    // those of an earlier, filtered refresh.
    const bool packages = sql.SetFilter(rbFilterOn->isChecked());
    ObjectFilterWhere = sql.ObjectFilterWhere;
    EntryFilterWhere = sql.EntryFilterWhere;
    RowFilterWhere = sql.RowFilterWhere;
    WordFilterWhere = sql.WordFilterWhere;
    return packages;
}

void TQZView::AppendFilterString(std::int32_t Index, std::string& Text) {
    filterSql().AppendFilterString(Index, Text);
}

// Turns items handed over from elsewhere into filter rows and sets the panel to match; the caller
// refreshes afterwards. Command is searched for two words: without Distribution the view becomes
// Dependencies, and without TopDown it becomes BottomUp.
void TQZView::ActivateFilter(const TQZItems& Items, const std::string& Command) {
    platform::WaitCursor hourglass;
    if (!FilterDialog)
        return;
    FilterDialog->WhereClause().Clear();
    // The callback lets events run during the look-up, so the window goes on painting while a long
    // list is worked through.
    const viewer::HandOverFilter handOver = viewer::handOverFilter(
        connection(), Handles, Items, [] { QCoreApplication::processEvents(); });
    for (const viewer::HandOverRow& row : handOver.rows)
        FilterDialog->AddFilterRow(row.attribute, row.op, row.value, row.join);
    // Without a level there is no view to switch to, so type, direction, level and filter switch
    // stay as they were.
    if (handOver.level.empty())
        return;
    // The looked-up names are compared exactly.
    FilterDialog->cbCaseSensitive->setChecked(true);
    // Applied after all rows and the case setting are in place. The result is kept for the filter
    // switch further down, which is set after type and direction.
    const bool applied = FilterDialog->cbApplyClick(nullptr);
    (Command.find("Distribution") != std::string::npos ? rbDistribution : rbDependencies)
        ->setChecked(true);
    (Command.find("TopDown") != std::string::npos ? rbTopDown : rbBottomUp)->setChecked(true);
    // Rows that were refused do not filter, so the switch stays as it was.
    if (applied)
        rbFilterOn->setChecked(true);
    {
        // Selecting the level runs no change handling.
        const QSignalBlocker quiet(cbViewBy);
        cbViewBy->setCurrentIndex(cbViewBy->findText(qt(handOver.level)));
    }
    // Needed because the level was set with its signal blocked, so the menu marks have not
    // followed it yet.
    SyncMenuItems();
    const viewer::OptionBox box = viewer::handOverOption(CurrentSettings());
    cbOption->setVisible(box.shown);
    lblOption->setVisible(box.shown);
    if (box.shown)
        lblOption->setText(qt(box.label));
    // A value of true checks the box and lets its signal run; false clears it quietly, and no
    // value leaves it alone.
    if (box.checked && *box.checked) {
        cbOption->setChecked(true);
    } else if (box.checked) {
        // Unchecking runs nothing.
        const QSignalBlocker quiet(cbOption);
        cbOption->setChecked(false);
    }
    // Comes last, so that the hint also names the level and option that were set without a signal.
    SetUserHint();
}
