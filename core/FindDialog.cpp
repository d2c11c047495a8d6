/*
 * Lays out the widgets in a grid and passes the user's choices to the window through getters and
 * two callbacks. A click on the find button runs onFind with the dialog still open; the getters
 * read the widgets at the moment they are called, so no copy can go stale. Closing passes through
 * done().
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace core {

FindDialog::FindDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("FindDialog1");
    setWindowTitle("Find");
    setModal(false);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel("Fi&nd what:", this);
    edtFindText = new QLineEdit(this);
    edtFindText->setObjectName("edtFindText");
    label->setBuddy(edtFindText);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFindText, 0, 1, 1, 2);

    cbMatchCase = new QCheckBox("Match &case", this);
    cbMatchCase->setObjectName("cbMatchCase");
    grid->addWidget(cbMatchCase, 1, 0, 1, 2, Qt::AlignBottom);
    auto* direction = new QGroupBox("Direction", this);
    auto* row = new QHBoxLayout(direction);
    rbUp = new QRadioButton("&Up", direction);
    rbUp->setObjectName("rbUp");
    rbDown = new QRadioButton("&Down", direction);
    rbDown->setObjectName("rbDown");
    rbDown->setChecked(true);
    row->addWidget(rbUp);
    row->addWidget(rbDown);
    grid->addWidget(direction, 1, 2);

    btnFindNext = new QPushButton("&Find Next", this);
    btnFindNext->setObjectName("btnFindNext");
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    grid->addWidget(btnFindNext, 0, 3);
    grid->addWidget(btnCancel, 1, 3, Qt::AlignTop);
    // onFind is looked up at each click, so it may be set after construction; an empty one makes
    // the click do nothing.
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        if (onFind)
            onFind();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string FindDialog::text() const {
    return edtFindText->text().toStdString();
}

bool FindDialog::matchCase() const {
    return cbMatchCase->isChecked();
}

// The two radio buttons share a parent and so exclude each other: false means up.
bool FindDialog::down() const {
    return rbDown->isChecked();
}

// Cancel and the Escape key both arrive here through reject(). The base call comes first, so the
// dialog is already hidden when onClose runs.
void FindDialog::done(int result) {
    QDialog::done(result);
    if (onClose)
        onClose();
}

} // namespace core
