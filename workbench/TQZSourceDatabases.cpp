/*
 * Edits a table of databases one row at a time through a SourceDatabasesModel. The list picks the
 * row, showRow copies it into the boxes, and DBTypeChanged shows the connection controls its type
 * needs. What the user types goes straight to the model, and StateChanged then sets the buttons by
 * whether the model is browsing or editing. The click handlers follow one pattern: call the model
 * inside runGuarded, show the row again, then refresh the controls outside it.
 */
#include "TQZSourceDatabases.h"

#include "DialogSupport.h"
#include "StoreEditing.h"

#include <dataaccess/backend/ConnectionString.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/ClassRegistry.h>
#include <platform/ProgramFolder.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using workbench::bold;
using workbench::named;
using workbench::qt;
using workbench::SourceDatabasesModel;

namespace {

// An empty result means the user cancelled; it becomes nullopt so that callers need not test for
// an empty path.
std::optional<std::string> fileDialog(QWidget* owner, const std::string& filter,
                                      const std::string& folder) {
    QString chosen = QFileDialog::getOpenFileName(owner, QString(), qt(folder), qt(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

} // namespace

TQZSourceDatabases::TQZSourceDatabases(QWidget* AOwner, platform::MemoryTable& Databases,
                                       const std::vector<std::string>& FunctionClasses)
    : QDialog(AOwner), m_model(Databases, FunctionClasses, platform::programFolder()) {
    // The file question goes through a replaceable function, and btnGetDBFileClick does nothing
    // when it is empty.
    chooseFile = [this](const std::string& filter, const std::string& folder) {
        return fileDialog(this, filter, folder);
    };
    // The order matters. The widgets must exist before anything is shown, and the types must be in
    // the combo box before showRow looks up the row's type there. The null sender below makes
    // DBTypeChanged adapt the controls without writing to the row.
    build();
    m_model.open();
    for (const std::string& type : m_model.types())
        dbdQZ_DBTYPE->addItem(qt(type));
    fillList();
    showRow();
    DBTypeChanged(nullptr);
    StateChanged();
}

// Engine is dereferenced at once, so it must not be null.
TQZSourceDatabases::TQZSourceDatabases(QWidget* AOwner, TQZBaseFunctions* Engine)
    : TQZSourceDatabases(AOwner, Engine->CDS_DATABASES, Engine->functionClasses()) {}

// A dialog destroyed without an agreed close may still have an edit open in the shared table; it
// is dropped here so that no half-entered row stays behind.
TQZSourceDatabases::~TQZSourceDatabases() {
    if (!m_closed)
        workbench::dropPendingEdit(m_model.store());
}

// Creates, arranges and connects the widgets without reading the model, so it can run before the
// model is opened.
void TQZSourceDatabases::build() {
    setWindowTitle("Source Databases");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(603, 215);

    Label1 = named(new QLabel("Choose database:", this), "Label1");
    Label1->setFont(bold(Label1->font()));
    dblDATABASE = named(new QTreeWidget(this), "dblDATABASE");
    dblDATABASE->setColumnCount(2);
    dblDATABASE->setHeaderLabels({"Name", "Default DB"});
    dblDATABASE->setRootIsDecorated(false);
    dblDATABASE->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    dblDATABASE->setMinimumWidth(200);

    GroupBox1 = named(new QGroupBox(" Edit database settings: ", this), "GroupBox1");
    GroupBox1->setFont(bold(GroupBox1->font()));
    // Only the caption is bold: the controls inside the group say so explicitly.
    QFont plain = font();
    // Children inherit the group box's bold font. The loop that gives them the plain one must
    // therefore come after the last control of the group is created; a control added below it
    // would stay bold.
    plain.setBold(false);
    Label2 = named(new QLabel("Name:", GroupBox1), "Label2");
    dbeQZ_DBNAME = named(new QLineEdit(GroupBox1), "dbeQZ_DBNAME");
    dbeQZ_DBNAME->setMaxLength(20);
    Label3 = named(new QLabel("Type:", GroupBox1), "Label3");
    dbdQZ_DBTYPE = named(new QComboBox(GroupBox1), "dbdQZ_DBTYPE");
    dbdQZ_DBTYPE->setMaxVisibleItems(6);
    lblConnString = named(new QLabel("Connection string:", GroupBox1), "lblConnString");
    dbeQZ_DBCONNSTRING = named(new QLineEdit(GroupBox1), "dbeQZ_DBCONNSTRING");
    dbeQZ_DBCONNSTRING->setMaxLength(255);
    btnGetDBFile = named(new QPushButton("...", GroupBox1), "btnGetDBFile");
    btnGetDBFile->setFixedWidth(28);
    dbcQZ_DBDEFAULT = named(new QCheckBox("Default database:", GroupBox1), "dbcQZ_DBDEFAULT");
    dbcQZ_DBDEFAULT->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    dbcQZ_DBDEFAULT->setToolTip("Takes effect at next start of Veltrane");
    cbCreate = named(new QPushButton("Create DB File", GroupBox1), "cbCreate");
    for (QWidget* child : GroupBox1->findChildren<QWidget*>())
        child->setFont(plain);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(dbeQZ_DBNAME, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(dbdQZ_DBTYPE, 0, 3, 1, 2);
    // The grid has five columns. The label spans all of them, the connection box below takes the
    // first four and the "..." button the fifth.
    grid->addWidget(lblConnString, 1, 0, 1, 5);
    grid->addWidget(dbeQZ_DBCONNSTRING, 2, 0, 1, 4);
    grid->addWidget(btnGetDBFile, 2, 4);
    grid->addWidget(dbcQZ_DBDEFAULT, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(cbCreate, 3, 3, 1, 2);

    lblTips = named(new QLabel("Tips on database types will be showed here", this), "lblTips");
    lblTips->setFont(bold(lblTips->font()));
    lblTips->setStyleSheet("color: blue;");
    lblTips->setWordWrap(true);

    cbAdd_DB = named(new QPushButton("Add    ", this), "cbAdd_DB");
    cbAdd_DB->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cbDelete_DB = named(new QPushButton("Delete", this), "cbDelete_DB");
    cbDelete_DB->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    cbCancel_DB = named(new QPushButton("Cancel", this), "cbCancel_DB");
    cbCancel_DB->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cbSave = named(new QPushButton("Save", this), "cbSave");
    cbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cbSave->setDefault(true);
    // Starts out of sight because the dialog opens in browsing; StateChanged later swaps this
    // button with Close.
    cbSave->setEnabled(false);
    cbSave->setVisible(false);
    cbClose = named(new QPushButton("Close", this), "cbClose");
    cbClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cbClose->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(dblDATABASE);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(lblTips);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbAdd_DB);
    buttons->addWidget(cbDelete_DB);
    buttons->addWidget(cbCancel_DB);
    buttons->addStretch();
    buttons->addWidget(cbSave); // in Close's place: only one of the two shows
    buttons->addWidget(cbClose);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    // The stretch factors share the width 2 to 3 between the list and the settings, so long as the
    // minimum widths allow it.
    top->addLayout(left, 2);
    top->addLayout(right, 3);

    // Lets eventFilter swap the masked and the full connection string as the box gains or loses
    // focus.
    dbeQZ_DBCONNSTRING->installEventFilter(this);
    // The item is null when the list has no current line. While an edit is open the store must
    // stay on its row, so a move in the list is ignored then. Otherwise the name in column 0 finds
    // the row.
    connect(dblDATABASE, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        workbench::runGuarded([&] {
            if (item == nullptr || !m_model.browsing())
                return;
            m_model.store().locate("QZ_DBNAME", platform::Variant(item->text(0).toStdString()));
            showRow();
            dblDBChoosed();
        });
    });
    // textEdited fires for the user's typing but not for setText, so showRow can fill the boxes
    // without starting an edit. The clicked and activated signals used below make the same
    // distinction for the check box and the combo box.
    connect(dbeQZ_DBNAME, &QLineEdit::textEdited, this, [this](const QString& text) {
        workbench::runGuarded([&] { m_model.setValue("QZ_DBNAME", text.toStdString()); });
        // Stands outside the guarded call, so the buttons are set from the model's state after
        // each keystroke.
        StateChanged();
    });
    connect(dbeQZ_DBCONNSTRING, &QLineEdit::textEdited, this, [this](const QString& text) {
        workbench::runGuarded([&] { m_model.setValue("QZ_DBCONNSTRING", text.toStdString()); });
        StateChanged();
    });
    connect(dbcQZ_DBDEFAULT, &QCheckBox::clicked, this, [this](bool checked) {
        workbench::runGuarded([&] { m_model.setValue("QZ_DBDEFAULT", checked); });
        StateChanged();
    });
    // Passing the combo box as sender marks this as the user's own choice, which DBTypeChanged
    // writes to the row.
    connect(dbdQZ_DBTYPE, &QComboBox::activated, this, [this] { DBTypeChanged(dbdQZ_DBTYPE); });
    connect(cbAdd_DB, &QPushButton::clicked, this, &TQZSourceDatabases::cbAdd_DBClick);
    connect(cbDelete_DB, &QPushButton::clicked, this, &TQZSourceDatabases::cbDelete_DBClick);
    connect(cbCancel_DB, &QPushButton::clicked, this, &TQZSourceDatabases::cbCancel_DBClick);
    connect(cbSave, &QPushButton::clicked, this, &TQZSourceDatabases::cbSaveClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZSourceDatabases::cbCloseClick);
    connect(btnGetDBFile, &QPushButton::clicked, this, &TQZSourceDatabases::btnGetDBFileClick);
    connect(cbCreate, &QPushButton::clicked, this, &TQZSourceDatabases::cbCreateClick);
}

void TQZSourceDatabases::fillList() {
    // Clearing the list and setting its current line would emit currentItemChanged, whose handler
    // moves the store to another row.
    QSignalBlocker quiet(dblDATABASE);
    dblDATABASE->clear();
    // The name is kept so that the line of the current row can be selected again after the list is
    // rebuilt.
    const std::string current = m_model.browsing() ? m_model.text("QZ_DBNAME") : std::string();
    m_model.store().forEachRow([&](const platform::MemoryTable::RowView& row) {
        auto* item = new QTreeWidgetItem(dblDATABASE);
        item->setText(0, qt(row.value("QZ_DBNAME").toString()));
        item->setText(1, row.value("QZ_DBDEFAULT").toBool() ? "Default" : "");
        item->setTextAlignment(1, Qt::AlignCenter);
        if (item->text(0).toStdString() == current)
            dblDATABASE->setCurrentItem(item);
        return true;
    });
}

// Copies the store's current row into the boxes. It does not decide which connection controls are
// visible, so callers run DBTypeChanged afterwards.
void TQZSourceDatabases::showRow() {
    dbeQZ_DBNAME->setText(qt(m_model.text("QZ_DBNAME")));
    const QString type = qt(m_model.text("QZ_DBTYPE"));
    {
        QSignalBlocker quiet(dbdQZ_DBTYPE);
        // For a type that is not in the list findText gives -1, which clears the choice and lets
        // the placeholder show. DBTypeChanged tests for the same negative index and then takes the
        // type from the row.
        dbdQZ_DBTYPE->setCurrentIndex(dbdQZ_DBTYPE->findText(type));
        // A type that no installed plug-in serves still shows as the row has it.
        dbdQZ_DBTYPE->setPlaceholderText(type);
    }
    dbcQZ_DBDEFAULT->setChecked(m_model.store().fieldValue("QZ_DBDEFAULT").toBool());
    showConnection();
}

// During an edit the box must hold the real string: typing writes the whole text of the box back
// to the row, so a masked text would replace the stored password.
void TQZSourceDatabases::showConnection() {
    const std::string connection = m_model.text("QZ_DBCONNSTRING");
    // A stored password is never shown; the box shows it only to be edited.
    const bool editing = !m_model.browsing() || dbeQZ_DBCONNSTRING->hasFocus();
    dbeQZ_DBCONNSTRING->setText(qt(editing ? connection : dataaccess::maskPassword(connection)));
}

// Acts only while browsing, since an open edit already shows the full string and may hold text not
// yet saved. The event then goes on to the base class, so the box still handles its focus change.
bool TQZSourceDatabases::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbeQZ_DBCONNSTRING &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focusIn = event->type() == QEvent::FocusIn;
        if (m_model.browsing() && m_model.store().isOpen()) {
            const std::string connection = m_model.text("QZ_DBCONNSTRING");
            dbeQZ_DBCONNSTRING->setText(
                qt(focusIn ? connection : dataaccess::maskPassword(connection)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the user to the field named in the result of a save or create; None leaves the focus where
// it is.
void TQZSourceDatabases::focus(SourceDatabasesModel::Focus target) {
    switch (target) {
    case SourceDatabasesModel::Focus::Name:
        dbeQZ_DBNAME->setFocus();
        break;
    case SourceDatabasesModel::Focus::Type:
        dbdQZ_DBTYPE->setFocus();
        break;
    case SourceDatabasesModel::Focus::ConnectionString:
        dbeQZ_DBCONNSTRING->setFocus();
        break;
    case SourceDatabasesModel::Focus::None:
        break;
    }
}

void TQZSourceDatabases::dblDBChoosed() {
    DBTypeChanged(nullptr);
}

// Hides all the connection controls first and then shows those the type calls for, so nothing of
// the previous type remains. A null Sender means the row is only being shown; any other means the
// user picked a new type.
void TQZSourceDatabases::DBTypeChanged(QObject* Sender) {
    workbench::runGuarded([&] {
        lblConnString->hide();
        dbeQZ_DBCONNSTRING->hide();
        btnGetDBFile->hide();
        cbCreate->hide();
        lblTips->clear();
        // The combo box comes first because, after a user's choice, the row still holds the old
        // type at this point.
        std::string type = dbdQZ_DBTYPE->currentIndex() >= 0
                               ? dbdQZ_DBTYPE->currentText().toStdString()
                               : m_model.text("QZ_DBTYPE");
        const workbench::DatabaseTypeView view = workbench::databaseTypeView(type);
        // An empty label marks a type without a connection string, and both label and box stay
        // hidden.
        if (!view.connectionLabel.empty()) {
            lblConnString->setText(qt(view.connectionLabel));
            lblConnString->show();
            dbeQZ_DBCONNSTRING->show();
        }
        if (view.fileButtons) {
            btnGetDBFile->show();
            cbCreate->setText(qt(view.createCaption));
            cbCreate->show();
        }
        lblTips->setText(qt(view.tip));
        // Writing the type for a null sender would change rows merely by moving through the list.
        // The connection text is shown again because it has to match what the model holds after
        // the change.
        if (Sender != nullptr) {
            m_model.changeType(type);
            showConnection();
        }
    });
    StateChanged();
}

// While browsing, the list, Add, Delete and Close are enabled; during an edit only Cancel and Save
// are. Locking the list keeps the user on the row being edited.
void TQZSourceDatabases::StateChanged() {
    const bool browse = m_model.browsing();
    dblDATABASE->setEnabled(browse);
    cbAdd_DB->setEnabled(browse);
    cbDelete_DB->setEnabled(browse);
    cbCancel_DB->setEnabled(!browse);
    cbSave->setEnabled(!browse);
    cbSave->setVisible(!browse);
    cbClose->setEnabled(browse);
    cbClose->setVisible(browse);
}

// The list is not refilled here, so a new row gets its line only when Save rebuilds the list.
void TQZSourceDatabases::cbAdd_DBClick() {
    workbench::runGuarded([&] {
        m_model.add();
        showRow();
    });
    DBTypeChanged(nullptr);
}

void TQZSourceDatabases::cbCancel_DBClick() {
    workbench::runGuarded([&] {
        m_model.cancel();
        showRow();
    });
    DBTypeChanged(nullptr);
}

// The list is rebuilt because a save can change a name or the default mark. Focus is moved after
// the boxes are filled, to the field the model names.
void TQZSourceDatabases::cbSaveClick() {
    workbench::runGuarded([&] {
        const SourceDatabasesModel::Result result = m_model.save();
        fillList();
        showRow();
        focus(result.focus);
    });
    DBTypeChanged(nullptr);
}

void TQZSourceDatabases::cbDelete_DBClick() {
    workbench::runGuarded([&] {
        // False leaves the list and the boxes as they are.
        if (m_model.remove()) {
            fillList();
            showRow();
        }
    });
    DBTypeChanged(nullptr);
}

void TQZSourceDatabases::btnGetDBFileClick() {
    workbench::runGuarded([&] {
        const std::string filter = workbench::databaseFileFilter(m_model.text("QZ_DBTYPE"));
        // A type with an empty filter has no file to choose.
        if (filter.empty() || !chooseFile)
            return;
        // The start folder is made by plain joining, so the program folder must end in a
        // separator: "C:/App/" gives "C:/App/VNDataBases".
        std::optional<std::string> path =
            chooseFile(filter, platform::programFolder() + "VNDataBases");
        if (!path)
            return;
        // With the focus in the box, showConnection shows the new string in full and not masked.
        dbeQZ_DBCONNSTRING->setFocus();
        m_model.fileChosen(*path);
        showConnection();
    });
    StateChanged();
}

void TQZSourceDatabases::cbCreateClick() {
    workbench::runGuarded([&] {
        const SourceDatabasesModel::Result result = m_model.create();
        // Moved before showConnection, which looks at the focus to choose between the full and the
        // masked string.
        focus(result.focus);
        showConnection();
    });
    StateChanged();
}

// CanClose is preset to true and changes only if closeQuery returns an answer. m_closed records
// the agreement, so closeEvent does not ask again and the destructor leaves the store alone.
void TQZSourceDatabases::DBCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    CanClose = true;
    workbench::runGuarded([&] { CanClose = m_model.closeQuery(); });
    if (CanClose)
        m_closed = true;
}

void TQZSourceDatabases::cbCloseClick() {
    // Goes through closeEvent, so the button and the window's own close share one query.
    close();
}

void TQZSourceDatabases::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    if (!m_closed)
        DBCloseQuery(this, canClose);
    workbench::finishClose(*this, event, canClose);
}

// The base reject() is not called, so Esc never closes this dialog: it cancels an open edit, and
// while browsing, with Cancel disabled, it does nothing.
void TQZSourceDatabases::reject() {
    // Escape is the Cancel button's key.
    if (cbCancel_DB->isEnabled())
        cbCancel_DB->click();
}

namespace {

// Registers the constructor that takes the owner and the engine; the one taking a table and
// function classes is not offered by name.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZSourceDatabases, QWidget*, TQZBaseFunctions*>("TQZSourceDatabases");
});

} // namespace
