/*
 * Keeps the list of folders and scripts that feed a source database, and starts the load. Records
 * of the QZLOAD table appear as row widgets in two groups, FOLDER and REP, which are rebuilt from
 * the table after a change. ConnectToDB must come first, since it supplies the data access and the
 * field numbers by which rows are read. An enabled Cancel button is the mark that its group has an
 * addition in progress; the Load button, the group switches and the close query all rely on it. A
 * load locks the controls, and FormActivate gives them back once the progress window is gone.
 */
#include "TQZLoad.h"

#include "DialogSupport.h"
#include "LoadRules.h"
#include "TQZLoadRow.h"
#include "TQZRepositoryRow.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>

#include <engine/TQZBaseFunctions.h>
#include <engine/TQZLoadProgress.h>

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/MemoryTable.h>
#include <platform/WaitCursor.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

using workbench::boldLabel;
using workbench::qt;

namespace {

// Background of the rows with an odd index: the second, the fourth and so on.
const QColor kSkyBlue(166, 202, 240);

std::string text(const QString& value) {
    return value.toStdString();
}

// The box is checked before build connects its signal, so no handler runs for this first change.
QCheckBox* boldCheckBox(const char* name, const QString& caption, QWidget* parent, QRect where) {
    auto* box = workbench::boldAt(new QCheckBox(caption, parent), name, where);
    box->setChecked(true);
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent, QRect where) {
    auto* pushed = new QPushButton(caption, parent);
    pushed->setObjectName(name);
    pushed->setGeometry(where);
    // Buttons in a dialog are auto-default otherwise, and Enter would press the focused one
    // instead of the dialog's default button.
    pushed->setAutoDefault(false);
    return pushed;
}

// The four buttons stacked at the right of a group: Add, Delete, Cancel, Save.
void stackButtons(QGroupBox* group, const char* suffix, QPushButton*& add, QPushButton*& remove,
                  QPushButton*& cancel, QPushButton*& save) {
    // The suffix completes the object names, so "REP" gives cbAdd_REP, cbDelete_REP and so on. The
    // tops are 28 pixels apart, which leaves 3 pixels between buttons 25 high.
    const std::string s = suffix;
    add = button(("cbAdd_" + s).c_str(), "Add    ", group, QRect(692, 18, 81, 25));
    add->setIcon(add->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    remove = button(("cbDelete_" + s).c_str(), "Delete", group, QRect(692, 46, 81, 25));
    cancel = button(("cbCancel_" + s).c_str(), "Cancel", group, QRect(692, 74, 81, 25));
    save = button(("cbSave_" + s).c_str(), "Save", group, QRect(692, 102, 81, 25));
}

// Makes an empty scroll area whose content has no height yet. The content is sized by hand through
// fitRows, which is why the area must not resize it.
QScrollArea* rowArea(const char* name, QWidget* group, int height) {
    auto* area = new QScrollArea(group);
    area->setObjectName(name);
    area->setGeometry(2, 20, 680, height);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(false);
    // No parent is given here because setWidget takes ownership, so deleting the area deletes the
    // rows too.
    auto* rows = new QWidget;
    rows->setObjectName(QString(name) + "Rows");
    rows->resize(670, 0);
    area->setWidget(rows);
    // Areas are also made while the dialog is on the screen, and Qt does not show a child added to
    // a visible parent by itself.
    area->show();
    return area;
}

// Grows the area's content to hold its rows, so that the area scrolls when
// they do not fit; RowWidth is that of the widest row.
void fitRows(QScrollArea* area, int rows, int rowHeight, int RowWidth = 649) {
    // The 10 is the left offset at which the rows are placed. Three folder rows of height 54 at
    // the default width make the content 659 by 162.
    area->widget()->resize(10 + RowWidth, rows * rowHeight);
}

void paintSkyBlue(QWidget* box) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kSkyBlue);
    box->setPalette(palette);
}

std::vector<std::string> itemsOf(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(text(box->itemText(i)));
    return items;
}

// Adding the first item to an empty box selects it, so the index is set back to -1 and the box
// starts with no choice made.
void setItems(QComboBox* box, const std::vector<std::string>& items) {
    box->clear();
    for (const std::string& item : items)
        box->addItem(qt(item));
    box->setCurrentIndex(-1);
}

// The caller picks the default answer: the questions before a loss or a deletion pass No, the one
// about saving a doubtful folder passes Yes.
platform::DialogButton askYesNo(const std::string& question, platform::DialogKind kind,
                                platform::DialogButton defaultButton) {
    return platform::dialogs().ask(
        {question, kind, {platform::DialogButton::Yes, platform::DialogButton::No},
         defaultButton});
}

// While a row is being added no row may be marked for deletion; otherwise the
// Delete button is on while any row is marked. False when the mark was refused.
template <class Row>
bool followDeleteMarks(QObject* sender, const QPushButton& add, QPushButton& remove,
                       const std::vector<Row*>& rows) {
    // A disabled Add button stands for an addition in progress. Clearing the box raises toggled
    // and leads back here once more, but by then it is already clear, so the second call changes
    // nothing and the chain ends.
    if (!add.isEnabled()) {
        if (auto* box = qobject_cast<QCheckBox*>(sender))
            box->setChecked(false);
        return false;
    }
    // All rows are looked at, not just the sender, because clearing one mark must leave Delete on
    // while another row is still marked.
    remove.setEnabled(std::any_of(rows.begin(), rows.end(),
                                  [](Row* row) { return row->cbDelete->isChecked(); }));
    return true;
}

// Switch the Add button off before calling this, so that followDeleteMarks ignores the changes.
// Nothing here unlocks the boxes again; the next refresh replaces the rows with new ones.
template <class Row> void lockDeleteMarks(const std::vector<Row*>& rows) {
    for (Row* row : rows) {
        row->cbDelete->setChecked(false);
        row->cbDelete->setEnabled(false);
    }
}

} // namespace

// Runs the body of a handler and shows any exception as an error message. Handlers that call each
// other each have their own guard, so a failure in the inner one is reported there and the outer
// one carries on.
template <class Body> void TQZLoad::guarded(Body&& body) {
    try {
        body();
    } catch (...) {
        // The text has to be fetched inside the handler, while the exception is still current. The
        // second try covers a failure of the message itself, since no exception may escape into
        // Qt's event loop.
        std::string failure = platform::currentExceptionText();
        try {
            platform::dialogs().showMessage(failure, platform::DialogKind::Error);
        } catch (...) {
        }
    }
}

// Builds the widgets and their connections, fills both database lists, and then connects and loads
// the rows. The settings near the end rely on the connected signals to bring the groups into line.
TQZLoad::TQZLoad(QWidget* AOwner, TQZBaseFunctions* Engine) : QDialog(AOwner), Engine(Engine) {
    platform::WaitCursor hourglass;
    build();

    // Entry 0 is a placeholder that the first database overwrites, so that database heads the list
    // wherever it stands in the store.
    ddDATABASE->addItem(QString());
    ddFROMDB->addItem("None");
    std::string ownerDatabase;
    if (auto* window = qobject_cast<TQZFormInterface*>(AOwner))
        ownerDatabase = window->SourceDBName;
    const std::string first = workbench::firstDatabase(Engine->CDS_DATABASES, ownerDatabase);
    // Every row counts, whatever look-up filtered the store before.
    Engine->CDS_DATABASES.forEachRow([&](const platform::MemoryTable::RowView& row) {
        const std::string name = row.value("QZ_DBNAME").toString();
        // With databases A, B and C, of which B is first, ddDATABASE becomes B, A, C and ddFROMDB
        // becomes None, A, C. The database loaded into is thus not offered as its own source.
        if (!first.empty() && name == first) {
            ddDATABASE->setItemText(0, qt(name));
            LastDBIndex = 0;
        } else {
            ddDATABASE->addItem(qt(name));
            ddFROMDB->addItem(qt(name));
        }
        return true;
    });
    ddDATABASE->setCurrentIndex(0);
    ddFROMDB->setCurrentIndex(0);

    // The box was created checked, so this raises toggled, and cbFROMDBClick disables ddFROMDB.
    // The two group boxes are already on and do not change.
    cbFROMDB->setChecked(false);
    // New buttons start enabled, and an enabled Cancel would count as an addition in progress.
    cbCancel_FOLDER->setEnabled(false);
    cbCancel_REP->setEnabled(false);
    // Setting the index does not emit activated, so the first connection has to be made by hand.
    ConnectToDB();
    // With no script stored the group starts switched off; the change runs cbREPClick, which
    // removes the empty area and disables Add.
    if (RepRows.empty())
        cbREP->setChecked(false);
    // The other source database stays switched off and out of reach.
    cbFROMDB->setEnabled(false);
    // Filling the rows does not touch the Load button, so its first state is worked out here.
    enableLoadAsState();
}

TQZLoad::~TQZLoad() {
    // The progress window is a child, but its log must close before the dialog's
    // other children go.
    delete ProgressWindow.data();
}

void TQZLoad::build() {
    setObjectName("LOAD");
    setWindowTitle("Load");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(804, 548);

    Label1 = boldLabel("Label1", "Into Source Database:", this, QRect(8, 10, 140, 16));
    ddDATABASE = new QComboBox(this);
    ddDATABASE->setObjectName("ddDATABASE");
    ddDATABASE->setGeometry(150, 7, 260, 21);

    gbFrom = new QGroupBox(" From: ", this);
    gbFrom->setObjectName("gbFrom");
    gbFrom->setGeometry(8, 34, 789, 462);
    QFont bold = gbFrom->font();
    bold.setBold(true);
    gbFrom->setFont(bold);
    // Child widgets inherit the font of gbFrom, so the inner groups are set back to plain and only
    // the captions stay bold.
    QFont plain = bold;
    plain.setBold(false);

    gbFromReps = new QGroupBox(" ", gbFrom);
    gbFromReps->setObjectName("gbFromReps");
    gbFromReps->setGeometry(4, 26, 781, 134);
    gbFromReps->setFont(plain);
    stackButtons(gbFromReps, "REP", cbAdd_REP, cbDelete_REP, cbCancel_REP, cbSave_REP);
    // The check box serves as the caption of the group: it shares the parent, is created later and
    // so lies on top, and at 18 to 35 it covers the group's upper edge at 26.
    cbREP = boldCheckBox("cbREP",
                         "Repository Get Latest scripts (runs before Load From Folders):", gbFrom,
                         QRect(14, 18, 420, 17));

    gbFromFolders = new QGroupBox(" ", gbFrom);
    gbFromFolders->setObjectName("gbFromFolders");
    gbFromFolders->setGeometry(4, 174, 781, 240);
    gbFromFolders->setFont(plain);
    stackButtons(gbFromFolders, "FOLDER", cbAdd_FOLDER, cbDelete_FOLDER, cbCancel_FOLDER,
                 cbSave_FOLDER);
    // Placed over the upper edge of its group in the same way as cbREP.
    cbFOLDER = boldCheckBox("cbFOLDER", "Folders (including all subfolders):", gbFrom,
                            QRect(14, 166, 260, 17));

    cbFROMDB = boldCheckBox("cbFROMDB", "Other Source Database:", gbFrom, QRect(10, 418, 200, 17));
    ddFROMDB = new QComboBox(gbFrom);
    ddFROMDB->setObjectName("ddFROMDB");
    ddFROMDB->setGeometry(10, 436, 260, 21);
    ddFROMDB->setFont(plain);

    lblOptions = boldLabel("lblOptions", "Options:", this, QRect(8, 512, 56, 16));
    cbOptions = new QComboBox(this);
    cbOptions->setObjectName("cbOptions");
    cbOptions->setGeometry(66, 509, 310, 21);
    for (const std::string& option : workbench::loadOptions())
        cbOptions->addItem(qt(option));
    cbOptions->setCurrentIndex(0);

    cbLoad = button("cbLoad", "Load", this, QRect(622, 507, 80, 25));
    cbClose = button("cbClose", "Close", this, QRect(710, 507, 80, 25));
    // The other buttons made here are not auto-default, so Enter presses Close whichever of them
    // has the focus.
    cbClose->setDefault(true);

    // A change of a check box from the program runs its handling as a click would.
    connect(cbREP, &QCheckBox::toggled, this, &TQZLoad::cbREPClick);
    connect(cbFOLDER, &QCheckBox::toggled, this, &TQZLoad::cbFOLDERClick);
    connect(cbFROMDB, &QCheckBox::toggled, this, &TQZLoad::cbFROMDBClick);
    // Only a choice of the user reconnects; the dialog's own selections do not.
    connect(ddDATABASE, &QComboBox::activated, this, &TQZLoad::ConnectToDB);
    connect(cbLoad, &QPushButton::clicked, this, &TQZLoad::cbLoadClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZLoad::cbCloseClick);
    connect(cbAdd_FOLDER, &QPushButton::clicked, this, &TQZLoad::cbAdd_FOLDERClick);
    connect(cbSave_FOLDER, &QPushButton::clicked, this, &TQZLoad::cbSave_FOLDERClick);
    connect(cbCancel_FOLDER, &QPushButton::clicked, this, &TQZLoad::cbCancel_FOLDERClick);
    connect(cbDelete_FOLDER, &QPushButton::clicked, this, &TQZLoad::cbDelete_FOLDERClick);
    connect(cbAdd_REP, &QPushButton::clicked, this, &TQZLoad::cbAdd_REPClick);
    connect(cbSave_REP, &QPushButton::clicked, this, &TQZLoad::cbSave_REPClick);
    connect(cbCancel_REP, &QPushButton::clicked, this, &TQZLoad::cbCancel_REPClick);
    connect(cbDelete_REP, &QPushButton::clicked, this, &TQZLoad::cbDelete_REPClick);
}

// ---- The connection and the rows -----------------------------------------------

void TQZLoad::ConnectToDB() {
    // Two callbacks go to the connecting routine. The first looks up the table and field numbers
    // and then fills the rows; the second only redraws both groups, which come out empty while
    // DataAccess is null.
    guarded([this] {
        workbench::connectShownDatabase(
            *Engine, *ddDATABASE, DataAccess, LastDBIndex, m_fallingBack,
            [this] {
                // These numbers must be set before RefreshLoadRows, which selects and reads by
                // them.
                LoadTable = DataAccess->GetTable("QZLOAD");
                LoadTypeField = DataAccess->GetField(LoadTable, "QZLoadType");
                LoadFromField = DataAccess->GetField(LoadTable, "QZLoadFrom");
                SystemNameField = DataAccess->GetField(LoadTable, "QZSystemName");
                ComputerTypeField = DataAccess->GetField(LoadTable, "QZComputerType");
                ComputerLocationField = DataAccess->GetField(LoadTable, "QZComputerLocation");
                ApplicationNameField = DataAccess->GetField(LoadTable, "QZApplicationName");
                platform::WaitCursor hourglass;
                RefreshLoadRows("ALL");
            },
            [this] { RefreshLoadRows("ALL"); });
    });
}

// Collects the paths of all records of one type, and returns an empty list without a connection.
// SelectBegin already stands on the first match, hence the loop that reads before it advances.
std::vector<std::string> TQZLoad::storedPaths(const std::string& type) {
    std::vector<std::string> paths;
    if (DataAccess == nullptr)
        return paths;
    if (DataAccess->SelectBegin(LoadTable, workbench::loadTypeWhere(type))) {
        do
            paths.push_back(DataAccess->GetFieldValue(LoadTable, LoadFromField).toString());
        while (DataAccess->SelectNext(LoadTable));
    }
    return paths;
}

// The row widgets are children of the area and are destroyed with it, so the list of pointers is
// emptied together with it. Calling this with no area is harmless, as deleting null does nothing.
void TQZLoad::clearFolders() {
    FolderRows.clear();
    delete frFolders;
    frFolders = nullptr;
}

// The same ownership holds for the scripts: rows live in frReps and must not be used after this.
void TQZLoad::clearReps() {
    RepRows.clear();
    delete frReps;
    frReps = nullptr;
}

// Puts the group back into its resting state, with Add on and the other three off, and rebuilds
// its rows. Marks and an unsaved row are lost by this. The area height of 216 shows four rows of
// 54.
void TQZLoad::refreshFolders() {
    clearFolders();
    frFolders = rowArea("frFolders", gbFromFolders, 216);
    cbAdd_FOLDER->setEnabled(true);
    cbDelete_FOLDER->setEnabled(false);
    cbCancel_FOLDER->setEnabled(false);
    cbSave_FOLDER->setEnabled(false);
    // The buttons are already set at this point, so an unconnected dialog still offers Add, and
    // requireConnection then explains why nothing can be added.
    if (DataAccess == nullptr)
        return;
    if (DataAccess->SelectBegin(LoadTable, workbench::loadTypeWhere("FOLDER"))) {
        do
            AddFolderRow(false);
        while (DataAccess->SelectNext(LoadTable));
    }
}

// Works as refreshFolders does, for the scripts; the height of 108 again shows four rows, here of
// 27.
void TQZLoad::refreshReps() {
    clearReps();
    frReps = rowArea("frReps", gbFromReps, 108);
    cbAdd_REP->setEnabled(true);
    cbDelete_REP->setEnabled(false);
    cbCancel_REP->setEnabled(false);
    cbSave_REP->setEnabled(false);
    if (DataAccess == nullptr)
        return;
    if (DataAccess->SelectBegin(LoadTable, workbench::loadTypeWhere("REP"))) {
        // AddRepRow reads the record the selection stands on, so it has to be called before
        // SelectNext moves on.
        do
            AddRepRow();
        while (DataAccess->SelectNext(LoadTable));
    }
}

// Accepts "ALL", "FOLDER" or "REP"; another value changes nothing. The group is first rebuilt and
// then taken away again if its box is off, which leaves its buttons in a known state either way.
void TQZLoad::RefreshLoadRows(const std::string& Which) {
    const bool all = Which == "ALL";
    if (all || Which == "FOLDER") {
        refreshFolders();
        // A group that is switched off shows no rows and offers no Add.
        if (!cbFOLDER->isChecked()) {
            clearFolders();
            cbAdd_FOLDER->setEnabled(false);
        }
    }
    if (all || Which == "REP") {
        refreshReps();
        if (!cbREP->isChecked()) {
            clearReps();
            cbAdd_REP->setEnabled(false);
        }
    }
}

// Appends a row to the folder area, which must exist. With IsNew false it shows the current record
// of the selection, locked; with IsNew true it makes an editable row that has no record yet.
void TQZLoad::AddFolderRow(bool IsNew) {
    const auto n = static_cast<int>(FolderRows.size());
    auto* row = new TQZLoadRow(frFolders->widget());
    FolderRows.push_back(row);
    // n is the count before this row, so the third row has n = 2 and starts at 108.
    row->move(10, n * 54);
    row->setObjectName("LoadFolderRow" + QString::number(n));
    fitRows(frFolders, n + 1, 54);
    // Pointers to members let the steps below treat the four boxes alike, whichever row they
    // belong to.
    QComboBox* TQZLoadRow::*const combos[] = {
        &TQZLoadRow::cbSystemName, &TQZLoadRow::cbComputerType, &TQZLoadRow::cbComputerLocation,
        &TQZLoadRow::cbApplicationName};
    if (IsNew) {
        row->tbLoadFrom->setText(qt(LastFolder));
        row->tbLoadFrom->setEnabled(true);
        row->tbLoadFrom->setReadOnly(false);
        for (QComboBox* TQZLoadRow::*combo : combos) {
            // Gathers what the rows above show in the same column, so that values used earlier can
            // be offered for the new folder too.
            std::vector<std::string> earlier;
            for (int i = 0; i < n; ++i)
                earlier.push_back(
                    text((FolderRows[static_cast<std::size_t>(i)]->*combo)->currentText()));
            setItems(row->*combo, workbench::offeredItems(itemsOf(row->*combo), earlier));
        }
    } else {
        auto value = [this](std::int32_t field) {
            return qt(DataAccess->GetFieldValue(LoadTable, field).toString());
        };
        row->tbLoadFrom->setText(value(LoadFromField));
        row->cbSystemName->setCurrentText(value(SystemNameField));
        row->cbComputerType->setCurrentText(value(ComputerTypeField));
        row->cbComputerLocation->setCurrentText(value(ComputerLocationField));
        row->cbApplicationName->setCurrentText(value(ApplicationNameField));
        row->tbLoadFrom->setEnabled(false);
        for (QComboBox* TQZLoadRow::*combo : combos)
            (row->*combo)->setEnabled(false);
    }
    row->fitBoxes();
    // fitBoxes may have changed the width of this row, so the content is sized a second time, now
    // by the widest row; otherwise the end of a long row could not be scrolled to.
    int widest = 0;
    for (const TQZLoadRow* shown : FolderRows)
        widest = std::max(widest, shown->width());
    fitRows(frFolders, n + 1, 54, widest);
    connect(row->cbDelete, &QCheckBox::toggled, this,
            [this, box = row->cbDelete] { Set_cbDelete_FOLDER_State(box); });
    if (n % 2 == 1) {
        paintSkyBlue(row->tbLoadFrom);
        for (QComboBox* TQZLoadRow::*combo : combos)
            paintSkyBlue(row->*combo);
    }
    // The area may already be visible, and then a new child stays hidden until it is shown
    // explicitly.
    row->show();
    if (IsNew)
        row->cbSystemName->setFocus();
}

// The command text comes from the current record, so call this either while a selection stands on
// the record or straight after it was appended.
void TQZLoad::AddRepRow() {
    const auto n = static_cast<int>(RepRows.size());
    auto* row = new TQZRepositoryRow(frReps->widget());
    RepRows.push_back(row);
    row->move(10, n * 27);
    row->setObjectName("LoadRepositoryRow" + QString::number(n));
    fitRows(frReps, n + 1, 27);
    row->tbGetCommand->setText(qt(DataAccess->GetFieldValue(LoadTable, LoadFromField).toString()));
    row->tbGetCommand->setEnabled(false);
    connect(row->cbDelete, &QCheckBox::toggled, this,
            [this, box = row->cbDelete] { Set_cbDelete_REP_State(box); });
    if (n % 2 == 1)
        paintSkyBlue(row->tbGetCommand);
    row->show();
}

// ---- The group switches ----------------------------------------------------------

void TQZLoad::cbREPClick() {
    guarded([this] {
        if (cbREP->isChecked()) {
            RefreshLoadRows("REP");
            cbAdd_REP->setEnabled(true);
            cbAdd_REP->setFocus();
        } else {
            // Switching the group off ends a script addition first, which removes its row.
            if (cbCancel_REP->isEnabled())
                cbCancel_REPClick();
            // Must follow the cancel above, which takes the path of the script to delete from the
            // last row.
            clearReps();
            cbAdd_REP->setEnabled(false);
            cbDelete_REP->setEnabled(false);
        }
        enableLoadAsState();
    });
}

// Switching the group on reads its rows again. Switching it off first ends an addition, whose row
// was not stored and simply disappears, and then removes the area.
void TQZLoad::cbFOLDERClick() {
    guarded([this] {
        if (cbFOLDER->isChecked()) {
            RefreshLoadRows("FOLDER");
            cbAdd_FOLDER->setEnabled(true);
            cbAdd_FOLDER->setFocus();
        } else {
            if (cbCancel_FOLDER->isEnabled())
                cbCancel_FOLDERClick();
            clearFolders();
            cbAdd_FOLDER->setEnabled(false);
            cbDelete_FOLDER->setEnabled(false);
        }
        enableLoadAsState();
    });
}

// The other database and the two groups exclude each other. Changing their boxes raises toggled,
// so cbREPClick and cbFOLDERClick clear or refill the rows without being called here.
void TQZLoad::cbFROMDBClick() {
    guarded([this] {
        const bool other = cbFROMDB->isChecked();
        cbREP->setChecked(!other);
        cbFOLDER->setChecked(!other);
        ddFROMDB->setEnabled(other);
    });
}

// Load needs at least one group switched on, no addition in progress and no row marked for
// deletion. With one folder marked, for example, Load and the options stay off until the mark is
// cleared or the folder deleted. Call this after each change to one of these.
void TQZLoad::enableLoadAsState() {
    auto marked = [](const auto& rows) {
        return std::any_of(rows.begin(), rows.end(),
                           [](const auto* row) { return row->cbDelete->isChecked(); });
    };
    const bool adding = cbCancel_FOLDER->isEnabled() || cbCancel_REP->isEnabled();
    const bool usable = (cbREP->isChecked() || cbFOLDER->isChecked()) && !adding &&
                        !marked(FolderRows) && !marked(RepRows);
    cbLoad->setEnabled(usable);
    cbOptions->setEnabled(usable);
}

// ---- The load and closing ----------------------------------------------------------

void TQZLoad::cbLoadClick() {
    // Starts the load with the current settings. After a normal return the controls stay locked
    // until FormActivate finds the progress window gone; after an exception they are released
    // here.
    const std::string other =
        workbench::otherDatabase(cbFROMDB->isChecked(), text(ddFROMDB->currentText()));
    delete ProgressWindow.data();
    ProgressWindow = new TQZLoadProgress(this);
    // Closing the progress window hands the dialog back to the user, as the
    // activation that follows it on a desktop does.
    connect(ProgressWindow.data(), &QDialog::finished, this, &TQZLoad::FormActivate);
    // Disabling gbFrom also disables everything inside it, so the rows and group buttons need no
    // entry of their own.
    QWidget* const during[] = {ddDATABASE, gbFrom, cbOptions, cbLoad, cbClose};
    for (QWidget* control : during)
        control->setEnabled(false);
    try {
        Engine->LoadDB(ProgressWindow.data(), text(ddDATABASE->currentText()),
                       cbFOLDER->isChecked(), cbREP->isChecked(), other,
                       text(cbOptions->currentText()));
        // The pointer is tested again because the window may no longer exist when LoadDB returns.
        // With the stop flag set, the window is closed through its own handler, and a failure of
        // that is ignored.
        if (ProgressWindow && ProgressWindow->StopFlag) {
            try {
                ProgressWindow->cbCloseClick();
            } catch (...) {
            }
        }
    } catch (...) {
        std::string failure = platform::currentExceptionText();
        try {
            platform::dialogs().showMessage(failure, platform::DialogKind::Error);
        } catch (...) {
        }
        // Everything is switched on first, and enableLoadAsState then takes Load and the options
        // back if the rows do not allow them.
        for (QWidget* control : during)
            control->setEnabled(true);
        enableLoadAsState();
    }
}

// While the progress window is visible it is brought to the front and the dialog stays locked.
// Otherwise the controls come back, with Load and the options left to enableLoadAsState.
void TQZLoad::FormActivate() {
    if (ProgressWindow && ProgressWindow->isVisible()) {
        ProgressWindow->activateWindow();
        ProgressWindow->setFocus();
        return;
    }
    ddDATABASE->setEnabled(true);
    gbFrom->setEnabled(true);
    cbClose->setEnabled(true);
    enableLoadAsState();
}

// Hands each activation of the window to FormActivate, so clicking the dialog during a load leads
// back to the progress window.
bool TQZLoad::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(Event);
}

void TQZLoad::cbCloseClick() {
    guarded([this] {
        try {
            // The progress window goes first, so it is no longer there when the close query runs.
            delete ProgressWindow.data();
            close();
        } catch (...) {
            // Puts the method's name in front of the text; guarded then shows the result.
            throw platform::Exception("TQZLoad.cbCloseClick " + platform::currentExceptionText());
        }
    });
}

// Asks before an unfinished addition is given up, and a No leaves everything as it was. After that
// the dialog returns to the first database and disconnects.
void TQZLoad::LOADCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    if (cbCancel_FOLDER->isEnabled() || cbCancel_REP->isEnabled()) {
        if (askYesNo("Unsaved changes will be lost. Close anyway?", platform::DialogKind::Warning,
                     platform::DialogButton::No) != platform::DialogButton::Yes) {
            CanClose = false;
            return;
        }
        if (cbCancel_FOLDER->isEnabled())
            cbCancel_FOLDERClick();
        else
            cbCancel_REPClick();
    }
    platform::WaitCursor hourglass;
    if (LastDBIndex != 0) {
        ddDATABASE->setCurrentIndex(0);
        // The change of index above does not emit activated, so the reconnection is made
        // explicitly.
        ConnectToDB();
    }
    if (DataAccess != nullptr) {
        // The member is cleared before disconnecting, so nothing that runs meanwhile can use the
        // connection, even if DisConnect throws.
        TQZDataAccessInterface* done = DataAccess;
        DataAccess = nullptr;
        done->DisConnect(true, false);
    }
}

void TQZLoad::closeEvent(QCloseEvent* Event) {
    bool canClose = true;
    // An error in the query is shown by guarded and leaves canClose true, so the window still
    // closes.
    guarded([&] { LOADCloseQuery(this, canClose); });
    if (!canClose) {
        Event->ignore();
        return;
    }
    Event->accept();
    // The base method is named outright because reject is overridden to call close, which would
    // lead back here. It hides the dialog and reports the result to whoever opened it.
    QDialog::done(QDialog::Rejected);
}

void TQZLoad::reject() {
    // Every way of closing goes through the close query.
    close();
}

void TQZLoad::keyPressEvent(QKeyEvent* Event) {
    // Esc is the script group's Cancel button, and does nothing while it is off.
    if (Event->key() == Qt::Key_Escape) {
        if (cbCancel_REP->isEnabled() && cbCancel_REP->isVisible())
            cbCancel_REP->click();
        // The key is used up here, since QDialog would answer Esc by calling reject and so close
        // the window.
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// ---- Adding and deleting folders ---------------------------------------------------

bool TQZLoad::requireConnection() {
    // Both Add handlers ask this first, because they need the stored paths for their duplicate
    // check and the script one writes a record at once.
    if (DataAccess != nullptr)
        return true;
    const std::string name = text(ddDATABASE->currentText());
    platform::dialogs().showMessage("Not connected to DataBase " + name +
                                    ", nothing can be added");
    return false;
}

// Lets the user choose a folder, checks its length and its overlap with stored folders, and opens
// an editable row for it. Nothing is written to the database until Save.
void TQZLoad::cbAdd_FOLDERClick() {
    guarded([this] {
        if (!requireConnection())
            return;
        QFileDialog browser(this, QString(), qt(LastFolder));
        browser.setFileMode(QFileDialog::Directory);
        browser.setOption(QFileDialog::ShowDirsOnly, true);
        if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty())
            return;
        // Remembered before the checks, so even a refused folder is where the next browse begins.
        // AddFolderRow also takes the path of the new row from here.
        LastFolder = text(browser.selectedFiles().front());
        if (workbench::folderPathTooLong(LastFolder)) {
            platform::dialogs().showMessage("Folder path must not be longer than 152 characters");
            return;
        }
        if (workbench::overlapsAny(LastFolder, storedPaths("FOLDER"))) {
            platform::dialogs().showMessage(
                "Folder or subfolder is already subject to Load, choose other Folder");
            return;
        }
        AddFolderRow(true);
        cbAdd_FOLDER->setEnabled(false);
        cbDelete_FOLDER->setEnabled(false);
        // From here on the group counts as adding, which blocks Load and makes the close query
        // ask.
        cbCancel_FOLDER->setEnabled(true);
        cbSave_FOLDER->setEnabled(true);
        // Add is off by now, so clearing a box changes nothing else.
        lockDeleteMarks(FolderRows);
        enableLoadAsState();
    });
}

// Checks the texts of the new row, writes them as a record, commits and returns to the resting
// state. A refusal or a No keeps the row open for correction.
void TQZLoad::cbSave_FOLDERClick() {
    guarded([this] {
        if (FolderRows.empty() || !cbCancel_FOLDER->isEnabled())
            return;
        // AddFolderRow appends, and no refresh happens during an addition, so the new row is the
        // last one.
        TQZLoadRow* row = FolderRows.back();
        workbench::FolderRowTexts texts{
            text(row->tbLoadFrom->text()), text(row->cbSystemName->currentText()),
            text(row->cbComputerType->currentText()), text(row->cbComputerLocation->currentText()),
            text(row->cbApplicationName->currentText())};
        // The new row is not stored yet, so every stored folder counts.
        const workbench::SaveCheck check = workbench::checkFolderRow(texts, storedPaths("FOLDER"));
        // Puts the cursor into the box that the check complained about; None leaves the focus
        // where it is.
        auto focus = [row](workbench::RowBox box) {
            switch (box) {
            case workbench::RowBox::Path:
                row->tbLoadFrom->setFocus();
                break;
            case workbench::RowBox::System:
                row->cbSystemName->setFocus();
                break;
            case workbench::RowBox::ComputerType:
                row->cbComputerType->setFocus();
                break;
            case workbench::RowBox::Application:
                row->cbApplicationName->setFocus();
                break;
            case workbench::RowBox::None:
                break;
            }
        };
        if (check.outcome == workbench::SaveCheck::Outcome::Refuse) {
            platform::dialogs().showMessage(check.text);
            focus(check.focus);
            return;
        }
        // An answer of Yes lets the row through to be stored as it is; anything else goes back to
        // the box in question.
        if (check.outcome == workbench::SaveCheck::Outcome::Ask &&
            askYesNo(check.text, platform::DialogKind::Information, platform::DialogButton::Yes) !=
                platform::DialogButton::Yes) {
            focus(check.focus);
            return;
        }
        DataAccess->QZLOAD_Append("FOLDER", texts.path, texts.system, texts.computerType,
                                  texts.computerLocation, texts.application);
        DataAccess->Commit(true, false);
        // The next browse starts in the folder above, where neighbours of the saved one can be
        // picked.
        LastFolder = workbench::parentFolder(texts.path);
        endAddingFolder();
    });
}

// Shared by Save and Cancel. The rows are read again from the table, so a committed folder comes
// back as a locked row while a cancelled one is gone.
void TQZLoad::endAddingFolder() {
    cbAdd_FOLDER->setEnabled(true);
    // Add has to be enabled before this, as a disabled button cannot take the focus.
    cbAdd_FOLDER->setFocus();
    cbCancel_FOLDER->setEnabled(false);
    cbSave_FOLDER->setEnabled(false);
    RefreshLoadRows("FOLDER");
    enableLoadAsState();
}

// Nothing has been written for the new row, so there is no record to remove.
void TQZLoad::cbCancel_FOLDERClick() {
    guarded([this] { endAddingFolder(); });
}

void TQZLoad::Set_cbDelete_FOLDER_State(QObject* Sender) {
    guarded([this, Sender] {
        // A refused mark returns false; nothing has changed then, and the Load button needs no new
        // look.
        if (followDeleteMarks(Sender, *cbAdd_FOLDER, *cbDelete_FOLDER, FolderRows))
            enableLoadAsState();
    });
}

// For each marked folder, removes the loaded files through the engine and then the folder's own
// QZLOAD record. The default answer is No, so a stray Enter deletes nothing.
void TQZLoad::cbDelete_FOLDERClick() {
    guarded([this] {
        try {
            if (askYesNo("Loaded files from marked Folders will be deleted from your DataBase, "
                         "Continue?",
                         platform::DialogKind::Confirmation,
                         platform::DialogButton::No) != platform::DialogButton::Yes)
                return;
            // The paths are copied out of the rows first, so the deletions work on plain strings
            // and do not depend on the widgets.
            std::vector<std::string> marked;
            for (TQZLoadRow* row : FolderRows) {
                if (row->cbDelete->isChecked())
                    marked.push_back(text(row->tbLoadFrom->text()));
            }
            const std::string database = text(ddDATABASE->currentText());
            for (const std::string& path : marked) {
                const std::string where = workbench::loadRowWhere("FOLDER", path);
                if (DataAccess->SelectBegin(LoadTable, where)) {
                    // The engine gets the path as the record holds it, not the text shown in the
                    // row.
                    const std::string stored =
                        DataAccess->GetFieldValue(LoadTable, LoadFromField).toString();
                    Engine->DeleteFilesInDB(database, true, false, stored);
                }
                // The engine's commits ended the selection.
                if (DataAccess->SelectBegin(LoadTable, where))
                    DataAccess->Delete(LoadTable, "", true);
            }
            // One commit after the loop covers the removal of the folder records.
            DataAccess->Commit(true, false);
            cbDelete_FOLDER->setEnabled(false);
            RefreshLoadRows("FOLDER");
            enableLoadAsState();
        } catch (...) {
            // The method's name is added so that the message shows which step failed.
            throw platform::Exception("cbDelete_FOLDERClick: " + platform::currentExceptionText());
        }
    });
}

// ---- Adding and deleting scripts ---------------------------------------------------

void TQZLoad::cbAdd_REPClick() {
    // Unlike a folder, a chosen script is written to the table at once: Save merely commits the
    // record, and Cancel has to delete it again.
    guarded([this] {
        if (!requireConnection())
            return;
        // Scripts here often carry no extension, so every file is offered.
        QFileDialog chooser(this, QString(), QString(), "Executable (*)");
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return;
        const std::string path = text(chooser.selectedFiles().front());
        const std::vector<std::string> stored = storedPaths("REP");
        // An exact comparison: a path that differs in a single letter's case counts as another
        // script.
        if (std::find(stored.begin(), stored.end(), path) != stored.end()) {
            platform::dialogs().showMessage(
                "Script is already subject to Execute before Load, choose other Script");
            return;
        }
        DataAccess->QZLOAD_Append("REP", path, "", "", "", "");
        // Shows the record just appended, so no other selection may come between these two lines.
        AddRepRow();
        cbAdd_REP->setEnabled(false);
        cbDelete_REP->setEnabled(false);
        cbCancel_REP->setEnabled(true);
        cbSave_REP->setEnabled(true);
        cbSave_REP->setFocus();
        lockDeleteMarks(RepRows);
        enableLoadAsState();
    });
}

// The counterpart of endAddingFolder: the rows are read again, so the script stays if its record
// is still there. The refresh comes before enableLoadAsState, which looks at the new rows.
void TQZLoad::endAddingRep() {
    cbAdd_REP->setEnabled(true);
    cbAdd_REP->setFocus();
    cbCancel_REP->setEnabled(false);
    cbSave_REP->setEnabled(false);
    RefreshLoadRows("REP");
    enableLoadAsState();
}

void TQZLoad::cbSave_REPClick() {
    guarded([this] {
        // The record has existed since Add, so committing it is all that saving needs. Without a
        // connection the buttons are still reset.
        if (DataAccess != nullptr)
            DataAccess->Commit(true, false);
        endAddingRep();
    });
}

void TQZLoad::cbCancel_REPClick() {
    guarded([this] {
        // The script being added is the last row, and its path finds the record to delete. This
        // must happen before endAddingRep, which destroys the row.
        if (DataAccess != nullptr && !RepRows.empty()) {
            const std::string path = text(RepRows.back()->tbGetCommand->text());
            if (DataAccess->SelectBegin(LoadTable, workbench::loadRowWhere("REP", path))) {
                DataAccess->Delete(LoadTable, "", true);
                DataAccess->Commit(true, false);
            }
        }
        endAddingRep();
    });
}

// Reacts to a delete box in the script group by the same rules as for folders, with the buttons
// and rows of this group.
void TQZLoad::Set_cbDelete_REP_State(QObject* Sender) {
    guarded([this, Sender] {
        if (followDeleteMarks(Sender, *cbAdd_REP, *cbDelete_REP, RepRows))
            enableLoadAsState();
    });
}

void TQZLoad::cbDelete_REPClick() {
    guarded([this] {
        try {
            // Removing a script from the load cannot be undone here, so it is asked first.
            if (askYesNo("Marked Scripts will no longer run before Load, Continue?",
                         platform::DialogKind::Confirmation,
                         platform::DialogButton::No) != platform::DialogButton::Yes)
                return;
            // Collected before the table is touched, as for the folders.
            std::vector<std::string> marked;
            for (TQZRepositoryRow* row : RepRows) {
                if (row->cbDelete->isChecked())
                    marked.push_back(text(row->tbGetCommand->text()));
            }
            // Just the QZLOAD records are removed here; the engine is not asked to delete loaded
            // files, as it is for a folder. A path without a record is passed over.
            for (const std::string& path : marked) {
                if (DataAccess->SelectBegin(LoadTable, workbench::loadRowWhere("REP", path)))
                    DataAccess->Delete(LoadTable, "", true);
            }
            DataAccess->Commit(true, false);
            cbDelete_REP->setEnabled(false);
            // Replaces the marked rows by fresh ones without marks, so that enableLoadAsState can
            // allow Load again.
            RefreshLoadRows("REP");
            enableLoadAsState();
        } catch (...) {
            throw platform::Exception("cbDelete_REPClick: " + platform::currentExceptionText());
        }
    });
}

namespace {

// Registers the dialog under its class name during static initialisation. The argument types must
// match the constructor, which takes the owner and the engine.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZLoad, QWidget*, TQZBaseFunctions*>("TQZLoad");
});

} // namespace
