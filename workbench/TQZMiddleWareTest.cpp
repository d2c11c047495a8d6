/*
 * Runs one middleware rule against a source database the user picks and lists the findings in a
 * four-column table. The constructor builds the window, fills the database box and connects to its
 * first entry; the first show starts the run, and a later choice in the box reconnects and runs
 * again. ConnectToDB and GetResult share DataAccess, which is null while no connection is held;
 * GetResult then leaves the table empty. The rule is read from the rule store anew at each run.
 */
#include "TQZMiddleWareTest.h"

#include "DialogSupport.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/DialogService.h>
#include <platform/WaitCursor.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TQZMiddleWareTest::TQZMiddleWareTest(QWidget* AOwner, TQZBaseFunctions* Engine,
                                     platform::MemoryTable& Rules,
                                     platform::MemoryTable& DataBases,
                                     const std::string& RuleName)
    : QDialog(AOwner), BaseFunctions(Engine), RuleDataSet(Rules) {
    setWindowTitle(QString::fromStdString("Test of MiddleWare " + RuleName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(1038, 314);
    auto* label = new QLabel("Choose Source Database:", this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    ddDATABASE = new QComboBox(this);
    ddDATABASE->setObjectName("ddDATABASE");
    dbgResult = new QTableWidget(0, 4, this);
    dbgResult->setObjectName("dbgResult");
    dbgResult->setHorizontalHeaderLabels(
        {"FoundStatement", "FoundObjectIdentifier", "FoundEntryName", "FoundTableIdentifier"});
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResult->setColumnWidth(0, 500);
    for (int column = 1; column < 4; ++column)
        dbgResult->setColumnWidth(column, 160);
    cbClose = new QPushButton("Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ddDATABASE);
    layout->addWidget(dbgResult);
    layout->addWidget(cbClose, 0, Qt::AlignRight);
    connect(cbClose, &QPushButton::clicked, this, &TQZMiddleWareTest::cbCloseClick);

    // The database of the document window that owns the Middleware dialog comes
    // first, or else the default database; an empty first item is left only for
    // a database the store does not hold.
    std::string ownDatabase;
    // The nearest document window up the parent chain wins; without one ownDatabase stays empty
    // and firstDatabase decides.
    for (QWidget* w = AOwner; w != nullptr; w = w->parentWidget())
        if (auto* window = dynamic_cast<TQZFormInterface*>(w)) {
            ownDatabase = window->SourceDBName;
            break;
        }
    // Item 0 is a placeholder that the preferred database renames when the loop meets it. A store
    // holding A, B, C with B preferred lists B, A, C; with no preferred name the list is an empty
    // line, then A, B, C.
    ddDATABASE->addItem("");
    const bool wasOpen = DataBases.isOpen();
    if (!wasOpen)
        DataBases.open();
    DataBases.setFiltered(false);
    const std::string first = workbench::firstDatabase(DataBases, ownDatabase);
    DataBases.forEachRow([&](const platform::MemoryTable::RowView& row) {
        const std::string name = row.value("QZ_DBNAME").toString();
        if (!first.empty() && name == first)
            ddDATABASE->setItemText(0, QString::fromStdString(name));
        else
            ddDATABASE->addItem(QString::fromStdString(name));
        return true;
    });
    // A store that was closed on entry is closed again, one that was open stays open.
    if (!wasOpen)
        DataBases.close();
    ddDATABASE->setCurrentIndex(0);
    ConnectToDB(false);
    // Wired last, after the first connection. The signal reports choices of the user, so the
    // setCurrentIndex calls in ConnectToDB do not come back here.
    connect(ddDATABASE, &QComboBox::activated, this, [this] { ConnectToDB(true); });
}

TQZMiddleWareTest::~TQZMiddleWareTest() { release(); }

// The pointer is cleared even when DisConnect throws, so a second call, such as the destructor's
// after a failed connection, does nothing.
void TQZMiddleWareTest::release() {
    if (DataAccess == nullptr)
        return;
    try {
        DataAccess->DisConnect(true, false);
    } catch (...) {
        // Closing the window never fails over a connection.
    }
    DataAccess = nullptr;
}

// The old connection is let go before the new one is asked for, so the dialog holds at most one.
// BySender tells a choice of the user, which also runs the rule, from a connection made by the
// code itself.
void TQZMiddleWareTest::ConnectToDB(bool BySender) {
    release();
    const std::string name = ddDATABASE->currentText().toStdString();
    try {
        DataAccess = BaseFunctions->ConnectDB(name, false);
        LastDBIndex = ddDATABASE->currentIndex();
    } catch (const std::exception& failure) {
        platform::dialogs().showMessage("Connection to DataBase " + name + " failed: " +
                                        failure.what());
        release();
        // Falls back to the last database that connected. With LastDBIndex 0 and a failing choice
        // of 3, the box returns to 0 and connects again without a run. Should that fail too, the
        // two indexes are equal and the recursion ends.
        if (ddDATABASE->currentIndex() != LastDBIndex) {
            ddDATABASE->setCurrentIndex(LastDBIndex);
            try {
                ConnectToDB(false);
            } catch (...) {
            }
        }
        return;
    }
    if (BySender) {
        repaint();
        GetResult();
    }
}

void TQZMiddleWareTest::GetResult() {
    platform::WaitCursor hourglass;
    // Earlier findings go first, so a missing connection or a failed run leaves an empty table and
    // not the rows of another database.
    CDS_RESULT = {};
    dbgResult->setRowCount(0);
    if (DataAccess == nullptr)
        return;
    try {
        CDS_RESULT = workbench::runMiddlewareTest(
            workbench::currentMiddlewareRule(RuleDataSet), *DataAccess,
            ddDATABASE->currentText().toStdString(), [] { QApplication::processEvents(); });
    } catch (const std::exception& failure) {
        platform::dialogs().showMessage(failure.what(), platform::DialogKind::Error);
        return;
    }
    // The rows must exist before the cells are set, because setItem ignores a position outside the
    // table. The table then owns the items.
    dbgResult->setRowCount(static_cast<int>(CDS_RESULT.findings.size()));
    int row = 0;
    for (const workbench::MiddlewareFinding& f : CDS_RESULT.findings) {
        int column = 0;
        for (const std::string* value : {&f.FoundStatement, &f.FoundObjectIdentifier,
                                         &f.FoundEntryName, &f.FoundTableIdentifier})
            dbgResult->setItem(row, column++,
                               new QTableWidgetItem(QString::fromStdString(*value)));
        ++row;
    }
    if (!CDS_RESULT.findings.empty())
        dbgResult->setCurrentCell(0, 0);
    if (CDS_RESULT.message)
        platform::dialogs().showMessage(*CDS_RESULT.message);
}

void TQZMiddleWareTest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once at the first show: a message box of the run activates the window
    // again, and running on every activation would never end.
    if (!m_ranOnce) {
        m_ranOnce = true;
        repaint();
        GetResult();
    }
}

void TQZMiddleWareTest::cbCloseClick() { accept(); }
