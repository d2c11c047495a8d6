/*
 * Shows what a source database knows about one object, its description, comments and dependencies
 * both ways, and turns the user's next step into a request for the caller. The constructor builds
 * the window, connects and calls GetInformation, which lets the model gather the data and
 * showModel put it on the controls. A double click in a tree runs the same path for another object
 * in the same window. Most buttons go through setRequest, which stores a view request and ends the
 * dialog; makro hands the stored request out. The tree menus and the query button open windows
 * through the engine instead.
 */
#include "TQZObjectInformation.h"

#include "DialogSupport.h"
#include "TQZChooseDuplicate.h"
#include "TQZFormShow.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZItems.h>

#include <platform/ClassRegistry.h>
#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/WaitCursor.h>

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>

namespace {

// The roles under which a tree node carries its file, its object and its picture number. fillTree
// writes them, itemOf and pictureOf read them back.
constexpr int kFileRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;
constexpr int kEntrysLabelLeft = 197;
const char* const kTreeHint = "DoubleClick to get Object Information";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// An edit for display: it takes no focus, and its base colour is the window's, so it does not look
// like a field to type in. The text can still be set by code.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, const QRect& place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Inactive, QPalette::Window));
    edit->setPalette(palette);
    edit->setGeometry(place);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, const QPoint& place) {
    auto* result = new QLabel(caption, parent);
    result->setObjectName(name);
    result->move(place);
    result->adjustSize();
    return result;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const QRect& place) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setGeometry(place);
    return result;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption, const QRect& place) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

} // namespace

// Found tells whether the object was found. When the connection throws or gives null, the
// constructor returns early with Found false and no model, and a later GetInformation then returns
// false at once.
TQZObjectInformation::TQZObjectInformation(QWidget* AOwner,
                                           TQZBaseFunctionsInterface* BaseFunctions,
                                           std::string SourceDBName, std::string ObjectName,
                                           std::int32_t FileID, std::int32_t ObjectID)
    : ObjectInformationDialog(AOwner), BaseFunctions(BaseFunctions),
      SourceDBName(std::move(SourceDBName)) {
    buildForm();
    Found = false;
    try {
        // The member is named with this-> because the parameter of the same name hides it and was
        // moved from in the initializer list.
        DataAccess = BaseFunctions->ConnectDB(this->SourceDBName, false);
    } catch (...) {
        platform::dialogs().showMessage("Connection to DataBase " + this->SourceDBName +
                                        " failed: " + platform::currentExceptionText());
        close();
        return;
    }
    if (DataAccess == nullptr)
        return;
    m_model = std::make_unique<workbench::ObjectInformationModel>(*DataAccess, BaseFunctions);
    // GetInformation uses this list while it exists and one of its own otherwise. It lives for the
    // length of the gathering here and is dropped right after.
    SQL = std::make_unique<platform::StringList>();
    {
        // The inner block restores the cursor before the constructor goes on.
        platform::WaitCursor hourglass;
        Found = GetInformation(ObjectName, FileID, ObjectID);
    }
    SQL.reset();
}

TQZObjectInformation::~TQZObjectInformation() {
    try {
        if (DataAccess != nullptr)
            DataAccess->DisConnect(false, false);
    } catch (...) {
        // One user fewer of a connection that failed meanwhile is nothing to report.
    }
}

// Builds the controls at fixed positions in a window of fixed size. The trees must exist before
// buildTree is called for them, and buildTree must run before the action pointers are taken from
// its arrays.
void TQZObjectInformation::buildForm() {
    setWindowTitle("Object Information");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(649, 736);
    imgIcons = TQZFormInterface::ItemIcons();

    gbDescription = groupBox(this, "gbDescription", " Description: ", {4, 4, 641, 208});
    // Taken after setFont, so it is the dialog's own font without the bold. Children inherit the
    // bold font of their group box, so they get this one set explicitly.
    QFont plain = font();
    plain.setBold(false);
    // The group's own caption is bold; what it holds is not.
    auto rowLabel = [&](const char* name, const char* caption, int y) {
        // Three pixels below the edit's top lines the caption up with its text: the row at 116 has
        // its label at 119, the same height the entry count's label is moved to below.
        QLabel* l = label(gbDescription, name, caption, {8, y + 3});
        l->setFont(plain);
        return l;
    };
    auto rowEdit = [&](const char* name, int x, int y, int width) {
        QLineEdit* e = readOnlyEdit(gbDescription, name, {x, y, width, 21});
        e->setFont(plain);
        return e;
    };
    lblObjectIs = rowLabel("lblObjectIs", "Object is:", 20);
    tbObjectIs = rowEdit("tbObjectIs", 88, 20, 545);
    lblPartOf = rowLabel("lblPartOf", "Part of:", 44);
    tbPartOf = rowEdit("tbPartOf", 88, 44, 545);
    lblComputer = rowLabel("lblComputer", "in Computer:", 68);
    tbComputer = rowEdit("tbComputer", 88, 68, 545);
    lblSystem = rowLabel("lblSystem", "in System:", 92);
    tbSystem = rowEdit("tbSystem", 88, 92, 545);
    lblLOC = rowLabel("lblLOC", "NoOfLOC:", 116);
    tbLOC = rowEdit("tbLOC", 88, 116, 100);
    lblNoOfEntrysOrFields = rowLabel("lblNoOfEntrysOrFields", "NoOfEntrys:", 116);
    lblNoOfEntrysOrFields->move(kEntrysLabelLeft, 119);
    tbNoOfEntrysOrFields = rowEdit("tbNoOfEntrysOrFields", 265, 116, 100);
    btnEntryOrFieldsView =
        button(gbDescription, "btnEntryOrFieldsView", "Go to Entry View", {380, 114, 130, 25});
    btnEntryOrFieldsView->setFont(plain);
    lblLoadTime = rowLabel("lblLoadTime", "Loaded:", 148);
    tbLoadTime = rowEdit("tbLoadTime", 88, 148, 180);
    tbLoadTime->setToolTip("Time when this SourceFile was loaded");
    Label1 = rowLabel("Label1", "From:", 172);
    tbLoadFrom = rowEdit("tbLoadFrom", 88, 172, 545);

    gbComments = groupBox(this, "gbComments", " Comments: ", {4, 216, 641, 150});
    lbComments = new QListWidget(gbComments);
    lbComments->setObjectName("lbComments");
    lbComments->setFont(plain);
    lbComments->setGeometry(8, 20, 625, 94);
    btnCodeView = button(gbComments, "btnCodeView", "Go to Code View", {8, 118, 130, 25});
    btnFormView = button(gbComments, "btnFormView", "Go to Form View", {146, 118, 130, 25});
    btnQueryThisObject =
        button(gbComments, "btnQueryThisObject", "Query this Object", {495, 118, 130, 25});
    for (QPushButton* b : {btnCodeView, btnFormView, btnQueryThisObject})
        b->setFont(plain);

    gbDependencies = groupBox(this, "gbDependencies", " Dependencies: ", {4, 370, 641, 326});
    lblUsedBy = label(gbDependencies, "lblUsedBy", "BottomUp (used by):", {8, 20});
    lblUses = label(gbDependencies, "lblUses", "TopDown (uses):", {320, 20});
    tvBottomUp = new QTreeWidget(gbDependencies);
    tvBottomUp->setObjectName("tvBottomUp");
    tvBottomUp->setGeometry(8, 38, 305, 246);
    tvTopDown = new QTreeWidget(gbDependencies);
    tvTopDown->setObjectName("tvTopDown");
    tvTopDown->setGeometry(320, 38, 305, 246);
    btnObjectBUView =
        button(gbDependencies, "btnObjectBUView", "Go to this View", {8, 290, 100, 25});
    btnQueryObjectBUView =
        button(gbDependencies, "btnQueryObjectBUView", "Query this View", {112, 290, 100, 25});
    btnObjectTDView =
        button(gbDependencies, "btnObjectTDView", "Go to this View", {320, 290, 100, 25});
    btnQueryObjectTDView =
        button(gbDependencies, "btnQueryObjectTDView", "Query this View", {424, 290, 100, 25});
    cbExecOrder = new QCheckBox("ExecOrder", gbDependencies);
    cbExecOrder->setObjectName("cbExecOrder");
    cbExecOrder->setGeometry(540, 294, 85, 17);
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblUsedBy, lblUses, tvBottomUp, tvTopDown, btnObjectBUView, btnQueryObjectBUView,
             btnObjectTDView, btnQueryObjectTDView, cbExecOrder})
        w->setFont(plain);
    // Measured again, since label() sized them while the group's bold font still applied.
    lblUsedBy->adjustSize();
    lblUses->adjustSize();

    cbClose = button(this, "cbClose", "Close", {287, 704, 75, 25});
    cbClose->setDefault(true);

    pmnuBUView = new QMenu(this);
    pmnuBUView->setObjectName("pmnuBUView");
    pmnuTDView = new QMenu(this);
    pmnuTDView->setObjectName("pmnuTDView");
    QAction* bottomUp[3];
    QAction* topDown[3];
    // The arrays come back in the order of the rows table in buildTree: new view, form viewer,
    // editor. The suffixes BU and TD end up in the action names, by which treeOf finds the tree
    // again.
    buildTree(tvBottomUp, pmnuBUView, bottomUp, "BU");
    buildTree(tvTopDown, pmnuTDView, topDown, "TD");
    ShowinNewViewBU = bottomUp[0];
    ShowinFormViewerBU = bottomUp[1];
    ShowinEditorBU = bottomUp[2];
    ShowinNewViewTD = topDown[0];
    ShowinFormViewerTD = topDown[1];
    ShowinEditorTD = topDown[2];
    // The form viewer entry is enabled or disabled just before the menu opens, from the node
    // selected at that moment.
    connect(pmnuBUView, &QMenu::aboutToShow, this, &TQZObjectInformation::pmnuBUViewPopup);
    connect(pmnuTDView, &QMenu::aboutToShow, this, &TQZObjectInformation::pmnuTDViewPopup);

    connect(btnEntryOrFieldsView, &QPushButton::clicked, this,
            &TQZObjectInformation::EntryFieldsClick);
    connect(btnCodeView, &QPushButton::clicked, this, &TQZObjectInformation::CodeClick);
    connect(btnObjectTDView, &QPushButton::clicked, this, &TQZObjectInformation::ObjectTDClick);
    connect(btnObjectBUView, &QPushButton::clicked, this, &TQZObjectInformation::ObjectBUClick);
    connect(btnQueryObjectBUView, &QPushButton::clicked, this,
            &TQZObjectInformation::btnQueryObjectBUViewClick);
    connect(btnQueryObjectTDView, &QPushButton::clicked, this,
            &TQZObjectInformation::btnQueryObjectTDViewClick);
    connect(btnFormView, &QPushButton::clicked, this, &TQZObjectInformation::btnFormViewClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZObjectInformation::cbCloseClick);
    connect(btnQueryThisObject, &QPushButton::clicked, this,
            &TQZObjectInformation::btnQueryThisObjectClick);
    connect(cbExecOrder, &QCheckBox::clicked, this, &TQZObjectInformation::cbExecOrderClick);
    connect(tvBottomUp, &QTreeWidget::itemDoubleClicked, this,
            &TQZObjectInformation::tvBottomUpDblClick);
    connect(tvTopDown, &QTreeWidget::itemDoubleClicked, this,
            &TQZObjectInformation::tvTopDownDblClick);
}

// Sets up one dependency tree with its context menu and returns the three actions in items. Called
// once per tree; the suffix keeps the object names of the two sets of actions apart, for example
// ShowinEditorBU and ShowinEditorTD.
void TQZObjectInformation::buildTree(QTreeWidget* tree, QMenu* menu, QAction* items[3],
                                     const char* suffix) {
    tree->setHeaderHidden(true);
    tree->setIndentation(19);
    tree->setFocusPolicy(Qt::ClickFocus);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(16, 16));
    // A double click loads the object of the node, so it must not fold or unfold it as well.
    tree->setExpandsOnDoubleClick(false);
    tree->setToolTip(kTreeHint);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses arrive at the viewport and not at the tree itself, so the filter has to sit
    // there. It selects the node under a right click.
    tree->viewport()->installEventFilter(this);
    connect(tree, &QWidget::customContextMenuRequested, menu, [tree, menu](const QPoint& position) {
        menu->popup(tree->viewport()->mapToGlobal(position));
    });
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
        void (TQZObjectInformation::*handler)(QObject*);
    } rows[] = {
        {"ShowinNewView", "Show in New View", Qt::Key_F1,
         &TQZObjectInformation::ShowinNewViewClick},
        {"ShowinFormViewer", "Show in FormViewer", Qt::Key_F2,
         &TQZObjectInformation::ShowinFormViewerClick},
        {"ShowinEditor", "Show in Editor", Qt::Key_F3, &TQZObjectInformation::ShowinEditorClick}};
    for (int i = 0; i < 3; ++i) {
        QAction* action = menu->addAction(rows[i].caption);
        action->setObjectName(QString(rows[i].name) + suffix);
        action->setShortcut(QKeySequence(rows[i].key));
        // The shortcuts belong to the tree whose menu holds them.
        action->setShortcutContext(Qt::WidgetShortcut);
        // A widget shortcut works for a widget that holds the action, so the action goes to the
        // tree as well as to the menu. Both trees use F1 to F3; the one with the focus answers.
        tree->addAction(action);
        // Copied out of the table because the lambda outlives it; the action is passed on as the
        // sender.
        auto handler = rows[i].handler;
        connect(action, &QAction::triggered, this,
                [this, action, handler] { (this->*handler)(action); });
        items[i] = action;
    }
}

// Index 0 is the view request, 1 the follow-up; any other index gives an empty one.
engine::ObjectInformationDialog::Makro TQZObjectInformation::makro(int index) const {
    if (index == 0)
        return {ViewCode, ViewCodeParameter1, ViewCodeParameter2};
    if (index == 1)
        return {FollowUpMacro, FollowUpParameter1, FollowUpParameter2};
    return {};
}

// Turns a packed date and time into text in the system's locale: the short date, a space, the long
// time. Gives an empty text for 0 and for parts that form no valid date or time, such as month 0.
QString TQZObjectInformation::loadTimeText(std::int32_t packed) {
    // A file that was never loaded, or a value that is no packed date, has no load time.
    if (packed == 0)
        return {};
    const platform::DateTimeParts parts = platform::decodeDosDateTime(packed);
    const QDate date(parts.year, parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second);
    if (!date.isValid() || !time.isValid())
        return {};
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The long format may carry the time zone as "t", which says nothing about a stored time.
    // "HH:mm:ss t" loses the letter here and the blank left behind in trimmed().
    timeFormat.remove('t');
    return locale.toString(date, QLocale::ShortFormat) + " " +
           locale.toString(time, timeFormat.trimmed());
}

// Rebuilds an item from the two numbers a node carries; the other parts are 0. No node gives a
// default item.
TQZItem TQZObjectInformation::itemOf(const QTreeWidgetItem* node) {
    if (node == nullptr)
        return {};
    return TQZItem(node->data(0, kFileRole).toInt(), 0, 0, 0, 0, node->data(0, kObjectRole).toInt(),
                   0, 0, 0);
}

// -1 stands for no node, a value that popup takes as not viewable.
int TQZObjectInformation::pictureOf(const QTreeWidgetItem* node) {
    return node == nullptr ? -1 : node->data(0, kPictureRole).toInt();
}

// Gathers and shows one object, found by name or by its two numbers; the trees pass an empty name.
// Returns whether the object was found, also when gathering failed later on. The controls are
// reset first, so the buttons of the object shown before do not stay enabled.
bool TQZObjectInformation::GetInformation(const std::string& ObjectName, std::int32_t FileID,
                                          std::int32_t ObjectID) {
    resetControls();
    if (!m_model)
        return false;
    std::unique_ptr<platform::StringList> own;
    platform::StringList* sql = SQL.get();
    if (sql == nullptr) {
        own = std::make_unique<platform::StringList>();
        sql = own.get();
    }
    // The model calls this to have one of several matching objects chosen and gets the position of
    // its line. Both lists are filled in step, so one index fits both. With three lines and the
    // second selected the answer is 1; with nothing selected it is 0, the first line.
    auto choose = [this](const std::vector<workbench::DuplicateLine>& lines) -> std::size_t {
        TQZChooseDuplicate chooser(this);
        for (const workbench::DuplicateLine& line : lines) {
            chooser.lbChooseObject->addItem(qs(line.objectText));
            chooser.lbChooseFileName->addItem(qs(line.fileText));
        }
        chooser.lbChooseObject->setCurrentRow(0);
        chooser.lbChooseFileName->setCurrentRow(0);
        chooser.exec();
        const int chosen = chooser.chosenLine();
        return chosen < 0 ? 0 : static_cast<std::size_t>(chosen);
    };
    try {
        const bool answer = m_model->gather(ObjectName, FileID, ObjectID, *sql, choose);
        showModel();
        return answer;
    } catch (...) {
        // What was gathered before the failure is still shown, and the message comes on top of it.
        // The flags of the model tell showModel which parts were read.
        const std::string text = platform::currentExceptionText();
        showModel();
        platform::dialogs().showMessage(text, platform::DialogKind::Error);
        close();
        return m_model->found();
    }
}

// Puts the stored request, the counts and the buttons back to the state for an object with
// entries, from which showModel then departs. The texts and trees are left alone here; showModel
// replaces them once an object is found.
void TQZObjectInformation::resetControls() {
    ViewCode.clear();
    ViewCodeParameter1.clear();
    ViewCodeParameter2.clear();
    FollowUpMacro.clear();
    FollowUpParameter1.clear();
    FollowUpParameter2.clear();
    NoOfEntrys = 0;
    NoOfFields = 0;
    LanguageID = 0;
    ExecOrder = false;
    lblNoOfEntrysOrFields->setText("NoOfEntrys:");
    lblNoOfEntrysOrFields->adjustSize();
    lblNoOfEntrysOrFields->move(kEntrysLabelLeft, lblNoOfEntrysOrFields->y());
    btnEntryOrFieldsView->setText("Go to Entrys View");
    btnEntryOrFieldsView->setVisible(true);
    btnFormView->setVisible(false);
    btnQueryThisObject->setVisible(false);
    btnCodeView->setVisible(true);
    cbExecOrder->setChecked(false);
    for (QPushButton* b :
         {btnObjectBUView, btnQueryObjectBUView, btnObjectTDView, btnQueryObjectTDView})
        b->setEnabled(false);
}

// Copies the model to the controls part by part, each under the flag that says it was read, so it
// also serves after a gathering that broke off.
void TQZObjectInformation::showModel() {
    const workbench::ObjectInformationModel& m = *m_model;
    if (!m.found())
        return; // an object not found leaves what the dialog showed before
    const QString name = qs(m.name());
    setWindowTitle("Object Information for " + name);
    lblUsedBy->setText("BottomUp (" + name + " is used by):");
    lblUsedBy->adjustSize();
    lblUses->setText("TopDown (" + name + " uses):");
    lblUses->adjustSize();
    // These identify the object now shown: treeDblClick compares nodes with them and the query
    // button sends them.
    FileID = m.fileID();
    ObjectID = m.objectID();
    LanguageID = m.languageID();
    lbComments->clear();
    // Clearing deletes the nodes, so a pointer to one taken before this call must not be used
    // afterwards.
    tvBottomUp->clear();
    tvTopDown->clear();

    if (m.countsRead()) {
        NoOfEntrys = m.noOfEntrys();
        NoOfFields = m.noOfFields();
        btnQueryThisObject->setVisible(true);
        // Entries take precedence over fields. 3 entries and 5 fields show 3 under NoOfEntrys; 0
        // and 5 show 5 under NoOfFields and hide the code view button; 0 and 0 show 0 and hide the
        // button to the entry or field view.
        if (NoOfEntrys > 0) {
            tbNoOfEntrysOrFields->setText(QString::number(NoOfEntrys));
        } else if (NoOfFields > 0) {
            lblNoOfEntrysOrFields->setText("NoOfFields:");
            lblNoOfEntrysOrFields->adjustSize();
            // The other caption has another width, so the label starts two pixels further right,
            // at 199.
            lblNoOfEntrysOrFields->move(kEntrysLabelLeft + 2, lblNoOfEntrysOrFields->y());
            tbNoOfEntrysOrFields->setText(QString::number(NoOfFields));
            btnEntryOrFieldsView->setText("Go to Fields View");
            btnCodeView->setVisible(false);
        } else {
            tbNoOfEntrysOrFields->setText("0");
            btnEntryOrFieldsView->setVisible(false);
        }
        btnFormView->setVisible(m.formViewAvailable());
        tbLoadTime->setText(loadTimeText(m.loadTime()));
        tbLoadFrom->setText(qs(m.loadFrom()));
        tbLoadFrom->setToolTip(qs(m.loadFrom()));
    } else {
        tbNoOfEntrysOrFields->clear();
        tbLoadTime->clear();
        tbLoadFrom->clear();
        tbLoadFrom->setToolTip({});
    }
    if (m.commentsRead())
        for (const std::string& line : m.comments())
            lbComments->addItem(qs(line));
    if (m.bottomUp().filled) {
        fillTree(tvBottomUp, m.bottomUp());
        // A tree with nothing below its root offers no view of its own and no query.
        btnObjectBUView->setEnabled(!m.bottomUp().children.empty());
        btnQueryObjectBUView->setEnabled(!m.bottomUp().children.empty());
    }
    if (m.topDown().filled) {
        // Kept as a member too, because setRequest passes it on and cbExecOrderClick restores the
        // box from it. Setting the box by code sends no clicked signal.
        ExecOrder = m.execOrder();
        cbExecOrder->setChecked(ExecOrder);
        fillTree(tvTopDown, m.topDown());
        btnObjectTDView->setEnabled(!m.topDown().children.empty());
        btnQueryObjectTDView->setEnabled(!m.topDown().children.empty());
    }
    if (m.kindKnown()) {
        tbObjectIs->setText(qs(m.kind()));
        tbPartOf->setText(qs(m.applicationName()));
        tbComputer->setText(qs(m.computerName()));
        tbSystem->setText(qs(m.systemName()));
        tbLOC->setText(QString::number(m.noOfRows()));
    }
}

// Adds the root and its direct children to a tree that showModel has just cleared. The tree owns
// the root, and the root owns its children.
void TQZObjectInformation::fillTree(QTreeWidget* tree, const workbench::ObjectTree& model) {
    auto nodeOf = [this](const workbench::ObjectNode& node) {
        auto* item = new QTreeWidgetItem(QStringList(qs(node.text)));
        item->setData(0, kFileRole, node.item.FileID);
        item->setData(0, kObjectRole, node.item.ObjectID);
        item->setData(0, kPictureRole, node.picture);
        // A picture number outside the icon list, such as -1, leaves the node without an icon; the
        // number itself is stored either way.
        if (node.picture >= 0 && node.picture < static_cast<int>(imgIcons.size()))
            item->setIcon(0, imgIcons[static_cast<std::size_t>(node.picture)]);
        return item;
    };
    tree->setToolTip(model.hints ? kTreeHint : "");
    QTreeWidgetItem* root = nodeOf(model.root);
    // The root has to be in the tree before it is expanded, since setExpanded has no effect on an
    // item without a view.
    tree->addTopLevelItem(root);
    for (const workbench::ObjectNode& child : model.children)
        root->addChild(nodeOf(child));
    if (!model.children.empty())
        root->setExpanded(true);
}

// The common end of the buttons that close the dialog. The model's rule turns the button, the
// counts, the language and the order flag into a request, which is stored before accept() so that
// makro can return it once the dialog has ended.
void TQZObjectInformation::setRequest(workbench::RequestButton which) {
    const workbench::ViewRequest request = workbench::ObjectInformationModel::requestFor(
        which, NoOfEntrys, NoOfFields, LanguageID, ExecOrder);
    ViewCode = request.ViewCode;
    ViewCodeParameter1 = request.ViewCodeParameter1;
    ViewCodeParameter2 = request.ViewCodeParameter2;
    FollowUpMacro = request.FollowUpMacro;
    accept();
}

void TQZObjectInformation::EntryFieldsClick() {
    setRequest(workbench::RequestButton::EntryOrFields);
}

void TQZObjectInformation::CodeClick() {
    setRequest(workbench::RequestButton::Code);
}

void TQZObjectInformation::ObjectTDClick() {
    setRequest(workbench::RequestButton::ObjectTD);
}

void TQZObjectInformation::ObjectBUClick() {
    setRequest(workbench::RequestButton::ObjectBU);
}

void TQZObjectInformation::btnQueryObjectBUViewClick() {
    setRequest(workbench::RequestButton::QueryObjectBU);
}

void TQZObjectInformation::btnQueryObjectTDViewClick() {
    setRequest(workbench::RequestButton::QueryObjectTD);
}

void TQZObjectInformation::btnFormViewClick() {
    setRequest(workbench::RequestButton::FormView);
}

// Close ends the dialog with the accepted result like the other buttons, so the stored request,
// and not the dialog result, tells them apart.
void TQZObjectInformation::cbCloseClick() {
    setRequest(workbench::RequestButton::Close);
}

// Opens a query window for the object shown and leaves this dialog open. The engine answers with
// an error text or an empty string; a text is thrown to reach the handling of runGuarded.
void TQZObjectInformation::btnQueryThisObjectClick() {
    workbench::runGuarded([this] {
        TQZItems items;
        items.AddItem(FileID, 0, 0, 0, 0, ObjectID, 0, 0, 0);
        const std::string answer = BaseFunctions->NewWindow("Query", "", SourceDBName, &items, "");
        if (!answer.empty())
            throw platform::Exception(answer);
    });
}

// A click has already toggled the box when this runs, so it is set back to ExecOrder. setChecked
// sends no clicked signal, so this does not call itself.
void TQZObjectInformation::cbExecOrderClick() {
    // The box only shows the order of the top-down tree.
    if (cbExecOrder->isChecked() != ExecOrder)
        cbExecOrder->setChecked(ExecOrder);
}

// Loads the object of the selected node into this same dialog. Both trees come here.
void TQZObjectInformation::treeDblClick(QTreeWidget* tree) {
    QTreeWidgetItem* node = tree->currentItem();
    // The current node can be unselected, so both are checked before it counts as the user's
    // choice.
    if (node == nullptr || !node->isSelected())
        return;
    // Copied by value, because GetInformation clears the trees and deletes the node.
    const TQZItem item = itemOf(node);
    // The node of the object already shown is just opened; gathering the same data again would
    // change nothing.
    if (item.FileID == FileID && item.ObjectID == ObjectID) {
        node->setExpanded(true);
        return;
    }
    workbench::runGuarded([this, item] {
        SQL = std::make_unique<platform::StringList>();
        bool found = false;
        {
            // The block ends the wait cursor before a message can appear.
            platform::WaitCursor hourglass;
            found = GetInformation("", item.FileID, item.ObjectID);
        }
        SQL.reset();
        Found = found;
        if (!found)
            platform::dialogs().showMessage("Object not found in database " + SourceDBName);
    });
}

void TQZObjectInformation::tvBottomUpDblClick() {
    treeDblClick(tvBottomUp);
}

void TQZObjectInformation::tvTopDownDblClick() {
    treeDblClick(tvTopDown);
}

// Makes the node under the mouse the one selected node. On empty ground itemAt gives null, nothing
// stays selected, and the menu's handlers then return without doing anything.
void TQZObjectInformation::treeMouseDown(QTreeWidget* tree, const QPoint& position) {
    tree->clearSelection();
    QTreeWidgetItem* node = tree->itemAt(position);
    tree->setCurrentItem(node);
    if (node != nullptr)
        node->setSelected(true);
}

void TQZObjectInformation::tvBottomUpMouseDown(const QPoint& Position) {
    treeMouseDown(tvBottomUp, Position);
}

void TQZObjectInformation::tvTopDownMouseDown(const QPoint& Position) {
    treeMouseDown(tvTopDown, Position);
}

// Only right presses are acted on, and the event is passed on to the base class, so the context
// menu still follows, now with the right node selected. The position is relative to the viewport,
// which is what itemAt expects.
bool TQZObjectInformation::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint position = mouse->position().toPoint();
            if (Watched == tvBottomUp->viewport())
                tvBottomUpMouseDown(position);
            else if (Watched == tvTopDown->viewport())
                tvTopDownMouseDown(position);
        }
    }
    return ObjectInformationDialog::eventFilter(Watched, Event);
}

void TQZObjectInformation::popup(QTreeWidget* tree, QAction* formViewer) {
    const QTreeWidgetItem* node = tree->currentItem();
    const int picture = node != nullptr && node->isSelected() ? pictureOf(node) : -1;
    // The form viewer is offered for nodes with picture 16 or 17. No selected node counts as -1,
    // which disables the entry.
    formViewer->setEnabled(picture == 16 || picture == 17);
}

void TQZObjectInformation::pmnuBUViewPopup() {
    popup(tvBottomUp, ShowinFormViewerBU);
}

void TQZObjectInformation::pmnuTDViewPopup() {
    popup(tvTopDown, ShowinFormViewerTD);
}

// Finds the tree by the name buildTree gave the action. Any other sender, null included, means the
// top-down tree, so a renamed bottom-up action would silently work on the wrong one.
QTreeWidget* TQZObjectInformation::treeOf(QObject* sender) const {
    const QString name = sender == nullptr ? QString() : sender->objectName();
    const bool bottomUp =
        name == "ShowinNewViewBU" || name == "ShowinFormViewerBU" || name == "ShowinEditorBU";
    return bottomUp ? tvBottomUp : tvTopDown;
}

// Opens the selected object in a window of its own, showing the dependencies in the direction of
// the tree it was picked from. The dialog closes only when the window opened: an error text is
// thrown before accept() is reached.
void TQZObjectInformation::ShowinNewViewClick(QObject* Sender) {
    workbench::runGuarded([this, Sender] {
        QTreeWidget* tree = treeOf(Sender);
        const QTreeWidgetItem* node = tree->currentItem();
        if (node == nullptr || !node->isSelected())
            return;
        const TQZItem item = itemOf(node);
        TQZItems items;
        items.AddItem(item.FileID, 0, 0, 0, 0, item.ObjectID, 0, 0, 0);
        const std::string answer = BaseFunctions->NewWindow(
            "View", "", SourceDBName, &items,
            tree == tvBottomUp ? "DependenciesBottomUp" : "DependenciesTopDown");
        if (!answer.empty())
            throw platform::Exception(answer);
        accept();
    });
}

void TQZObjectInformation::ShowinFormViewerClick(QObject* Sender) {
    workbench::runGuarded([this, Sender] {
        QTreeWidget* tree = treeOf(Sender);
        const QTreeWidgetItem* node = tree->currentItem();
        if (node == nullptr || !node->isSelected())
            return;
        // The dialog owns the viewer and frees it with itself.
        auto* viewer = new TQZFormShow(this, DataAccess, itemOf(node));
        // Placed relative to this dialog, 500 pixels to its left and 100 below its top.
        viewer->move(x() - 500, y() + 100);
        viewer->setWindowTitle(node->text(0));
        viewer->exec();
        // Logged after exec() returns, so the time is that of closing the viewer. The viewer still
        // exists then, because closing it does not delete it.
        BaseFunctions->LogUse(nowText(), "FormViewer", viewer->windowTitle().toStdString());
    });
}

// Hands the selected object to the editor controller together with the language number of its
// file, as decimal text: 7 becomes "7". Without a connection or a matching file row the language
// stays empty and the call is made all the same. The dialog stays open.
void TQZObjectInformation::ShowinEditorClick(QObject* Sender) {
    workbench::runGuarded([this, Sender] {
        QTreeWidget* tree = treeOf(Sender);
        const QTreeWidgetItem* node = tree->currentItem();
        if (node == nullptr || !node->isSelected())
            return;
        const TQZItem item = itemOf(node);
        std::string language;
        if (DataAccess != nullptr) {
            const std::int32_t table = DataAccess->GetTable("QZFile");
            if (DataAccess->SelectBegin(table, "QZFileID = " + std::to_string(item.FileID)))
                language = std::to_string(
                    DataAccess->GetFieldValue(table, DataAccess->GetField(table, "QZLanguageID"))
                        .toInt32());
        }
        // The item travels as the one entry of a hand-over list: a sender is an object.
        TQZItems sender;
        sender.Items.push_back(item);
        const std::string answer =
            BaseFunctions->NewWindow("EditorController", "", SourceDBName, &sender, language);
        if (!answer.empty())
            throw platform::Exception(answer);
    });
}

namespace {

// Runs when the program starts and registers the dialog under its name, to be created as an
// ObjectInformationDialog. The listed argument types must keep to the constructor's order: owner,
// engine, database name, object name, file number, object number.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<engine::ObjectInformationDialog, TQZObjectInformation, QWidget*,
          TQZBaseFunctionsInterface*, std::string, std::string, std::int32_t, std::int32_t>(
        "TQZObjectInformation");
});

} // namespace
