/*
 * Lays out a checkable list of four names beside a one-column table, with Save and Cancel below.
 * All the work is in the constructor; the two click slots only end the dialog. A caller can tell
 * the buttons apart by the result code, accepted for Save and rejected for Cancel.
 */
#include "TQZRepositories.h"

#include <platform/ClassRegistry.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

TQZRepositories::TQZRepositories(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle("Repositories");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A copy of the dialog's own font, so the two captions differ from the other text only in
    // weight.
    QFont boldFont = font();
    boldFont.setBold(true);

    Label1 = new QLabel("Repository:", this);
    Label1->setObjectName("Label1");
    Label1->setFont(boldFont);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    for (const char* system : {"OMNIS", "PoweBuilder", "PVCS", "Visual SourceSafe"}) {
        // Giving the list as parent appends the item and hands its ownership to the list.
        auto* item = new QListWidgetItem(system, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item draws a check box only once it has a check state, so this line makes the box
        // appear, and the flag above lets the user toggle it.
        item->setCheckState(Qt::Unchecked);
    }
    Label2 = new QLabel("Path(s):", this);
    Label2->setObjectName("Label2");
    Label2->setFont(boldFont);
    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setHorizontalHeaderLabels({"Path"});
    DBGrid1->setColumnWidth(0, 122);
    DBGrid1->verticalHeader()->hide();
    // Cells cannot be edited in place.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    ConfirmButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Save", this);
    ConfirmButton->setObjectName("ConfirmButton");
    ConfirmButton->setDefault(true);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn1->setObjectName("BitBtn1");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(CheckListBox1, 1, 0);
    grid->addWidget(DBGrid1, 1, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch takes up the spare width and pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(ConfirmButton);
    buttons->addWidget(BitBtn1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(349, 215);

    connect(ConfirmButton, &QPushButton::clicked, this, &TQZRepositories::ConfirmButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TQZRepositories::BitBtn1Click);
}

void TQZRepositories::ConfirmButtonClick() {
    accept();
}

void TQZRepositories::BitBtn1Click() {
    reject();
}

namespace {

// The name given here is the one the class is created by; QWidget* stands for the constructor's
// single parameter.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZRepositories, QWidget*>("TQZRepositories");
});

} // namespace
