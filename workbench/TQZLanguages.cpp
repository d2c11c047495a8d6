/*
 * Lets the user edit the file extensions of the language chosen in a list. The store and the
 * extension model hold the data, and the widgets only mirror them: a button handler asks the model
 * to act, redraws the table from it, then switches the buttons by whether the model is browsing.
 * Text typed into a cell travels the other way, through itemChanged, so redrawing has to keep that
 * signal quiet. Closing first settles a pending edit, then closes the store and the extension
 * table, and m_closed records that this has happened.
 */
#include "TQZLanguages.h"

#include "DialogSupport.h"
#include "StoreEditing.h"
#include "UnsavedChanges.h"

#include <engine/TQZBaseFunctions.h>

#include <platform/ClassRegistry.h>
#include <platform/ProgramFolder.h>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using workbench::named;
using workbench::qt;

// m_extensions is built on m_store, and members are initialised in the order of their declaration,
// so the class must go on declaring m_store first.
TQZLanguages::TQZLanguages(QWidget* AOwner, platform::MemoryTable& Languages,
                           const std::vector<std::string>& /*FunctionClasses*/)
    : QDialog(AOwner), m_store(Languages, platform::programFolder()), m_extensions(m_store) {
    build();
    m_store.open();
    workbench::showNames(dblLANGUAGES, m_store.names());
    // Called directly so that the table and the buttons are set even if filling the list made
    // choose report no change.
    DataChanged();
}

// The class registry at the end uses this constructor. Engine is dereferenced at once, so it must
// not be null.
TQZLanguages::TQZLanguages(QWidget* AOwner, TQZBaseFunctions* Engine)
    : TQZLanguages(AOwner, Engine->CDS_LANGUAGES, Engine->functionClasses()) {}

// A dialog destroyed without a finished close may leave an edit open in the store's table, so it
// is dropped here. After a close the query has already dealt with it.
TQZLanguages::~TQZLanguages() {
    if (!m_closed)
        workbench::dropPendingEdit(m_store.table());
}

void TQZLanguages::build() {
    setWindowTitle("Languages");
    // Naming the hints one by one leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = named(new QLabel("Choose language:", this), "Label1");
    Label1->setFont(workbench::bold(Label1->font()));
    dblLANGUAGES = named(new QListWidget(this), "dblLANGUAGES");
    GroupBox1 = named(new QGroupBox(" Source files Extension: ", this), "GroupBox1");
    dbgEXTENSIONS = named(new QTableWidget(0, 1, GroupBox1), "dbgEXTENSIONS");
    dbgEXTENSIONS->setHorizontalHeaderLabels({"Extension"});
    dbgEXTENSIONS->horizontalHeader()->setStretchLastSection(true);
    dbgEXTENSIONS->verticalHeader()->hide();
    dbgEXTENSIONS->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEXTENSIONS->setSelectionMode(QAbstractItemView::SingleSelection);
    cbAdd_EXT = named(new QPushButton("Add", GroupBox1), "cbAdd_EXT");
    cbDelete_EXT = named(new QPushButton("Delete", GroupBox1), "cbDelete_EXT");
    cbCancel_EXT = named(new QPushButton("Cancel", GroupBox1), "cbCancel_EXT");
    cbSave_EXT = named(new QPushButton("Save", GroupBox1), "cbSave_EXT");
    // Enter presses Save while an edit is open; while browsing, Save is disabled.
    cbSave_EXT->setDefault(true);
    workbench::boldCaption(GroupBox1);
    cbClose_LANGUAGES = named(new QPushButton("Close", this), "cbClose_LANGUAGES");

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(dbgEXTENSIONS, 0, 0, 4, 1);
    grid->addWidget(cbAdd_EXT, 0, 1);
    grid->addWidget(cbDelete_EXT, 1, 1);
    grid->addWidget(cbCancel_EXT, 2, 1);
    grid->addWidget(cbSave_EXT, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(dblLANGUAGES);
    layout->addWidget(GroupBox1);
    layout->addWidget(cbClose_LANGUAGES, 0, Qt::AlignRight);
    resize(320, 420);

    // The table is reloaded only when the store reports that the choice took effect. StateChanged
    // disables this list during an edit, so the user cannot switch language halfway through one.
    connect(dblLANGUAGES, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        workbench::runGuarded([&] {
            if (m_store.choose(name.toStdString()))
                DataChanged();
        });
    });
    // Keeps the model's record in step with the selected row. During an edit the record must stay
    // where it is, and row is -1 when no cell is current.
    connect(dbgEXTENSIONS, &QTableWidget::currentCellChanged, this, [this](int row) {
        workbench::runGuarded([&] {
            if (!m_extensions.browsing() || row < 0)
                return;
            QTableWidgetItem* item = dbgEXTENSIONS->item(row, 0);
            if (item != nullptr)
                m_extensions.table().locate("EXTENSION",
                                            platform::Variant(item->text().toStdString()));
        });
    });
    // Passes typed text to the model as the pending value. The buttons are refreshed afterwards
    // because this may be the step that takes the model out of browsing.
    connect(dbgEXTENSIONS, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        workbench::runGuarded([&] { m_extensions.setEdited(item->text().toStdString()); });
        StateChanged();
    });
    connect(cbAdd_EXT, &QPushButton::clicked, this, &TQZLanguages::cbAdd_EXTClick);
    connect(cbDelete_EXT, &QPushButton::clicked, this, &TQZLanguages::cbDelete_EXTClick);
    connect(cbCancel_EXT, &QPushButton::clicked, this, &TQZLanguages::cbCancel_EXTClick);
    connect(cbSave_EXT, &QPushButton::clicked, this, &TQZLanguages::cbSave_EXTClick);
    connect(cbClose_LANGUAGES, &QPushButton::clicked, this, &TQZLanguages::cbClose_LANGUAGESClick);
}

// Rebuilds the table from the model. A record being appended gets an extra last row: with three
// extensions listed, the table has four rows and row 3 becomes current.
void TQZLanguages::showExtensions() {
    // Without the blocker, setItem would raise itemChanged and hand the model its own text back as
    // a user's edit, and moving the current cell would relocate the record.
    QSignalBlocker quiet(dbgEXTENSIONS);
    const std::vector<std::string> all = m_extensions.extensions();
    const bool inserting = m_extensions.table().state() == platform::MemoryTable::State::Append;
    dbgEXTENSIONS->setRowCount(static_cast<int>(all.size()) + (inserting ? 1 : 0));
    const std::string current = m_extensions.edited();
    int currentRow = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        dbgEXTENSIONS->setItem(static_cast<int>(i), 0, new QTableWidgetItem(qt(all[i])));
        // If an extension occurs twice, the first one becomes current.
        if (all[i] == current && currentRow < 0)
            currentRow = static_cast<int>(i);
    }
    if (inserting) {
        currentRow = static_cast<int>(all.size());
        dbgEXTENSIONS->setItem(currentRow, 0, new QTableWidgetItem(qt(current)));
    }
    if (currentRow >= 0)
        dbgEXTENSIONS->setCurrentCell(currentRow, 0);
}

void TQZLanguages::DataChanged() {
    workbench::runGuarded([&] { m_extensions.PopulateExtensions(); });
    showExtensions();
    StateChanged();
}

// Two sets of controls take turns: the list, Add and Delete while browsing, Cancel and Save during
// an edit. Call it after anything that may change the model's state.
void TQZLanguages::StateChanged() {
    const bool browse = m_extensions.browsing();
    dblLANGUAGES->setEnabled(browse);
    cbAdd_EXT->setEnabled(browse);
    cbDelete_EXT->setEnabled(browse);
    cbCancel_EXT->setEnabled(!browse);
    cbSave_EXT->setEnabled(!browse);
}

void TQZLanguages::cbAdd_EXTClick() {
    workbench::runGuarded([&] { m_extensions.add(); });
    showExtensions();
    StateChanged();
    // The cell editor opens only if the model really started an addition. showExtensions has
    // already made the new row current, so currentItem is that row.
    if (!m_extensions.browsing())
        dbgEXTENSIONS->editItem(dbgEXTENSIONS->currentItem());
}

void TQZLanguages::cbDelete_EXTClick() {
    workbench::runGuarded([&] { m_extensions.remove(); });
    showExtensions();
    StateChanged();
}

void TQZLanguages::cbCancel_EXTClick() {
    workbench::runGuarded([&] { m_extensions.cancel(); });
    showExtensions();
    StateChanged();
}

void TQZLanguages::cbSave_EXTClick() {
    bool saved = false;
    workbench::runGuarded([&] { saved = m_extensions.save(); });
    // After a save that did not succeed the table is not redrawn, so the typed text stays there to
    // be corrected.
    if (saved)
        showExtensions();
    StateChanged();
}

void TQZLanguages::cbClose_LANGUAGESClick() {
    close();
}

void TQZLanguages::LANGCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    CanClose = true;
    workbench::runGuarded([&] {
        if (!m_extensions.browsing()) {
            if (!workbench::closeAnyway()) {
                CanClose = false;
                return;
            }
            // The edit is cancelled before the store and the extension table are closed, so
            // neither is closed with a change pending.
            m_extensions.cancel();
        }
        m_store.close();
        m_extensions.table().close();
    });
    if (CanClose)
        m_closed = true;
}

void TQZLanguages::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // Once the dialog has closed, a further close event skips the query, which would otherwise ask
    // again and close the tables twice.
    if (!m_closed)
        LANGCloseQuery(this, canClose);
    workbench::finishClose(*this, event, canClose);
}

// The base method is not called, so Escape with nothing to cancel leaves the dialog open.
void TQZLanguages::reject() {
    // Escape is the Cancel button's key.
    if (cbCancel_EXT->isEnabled())
        cbCancel_EXT->click();
}

namespace {

// Runs during static initialisation, before main. The listed argument types select the constructor
// that takes the engine.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZLanguages, QWidget*, TQZBaseFunctions*>("TQZLanguages");
});

} // namespace
