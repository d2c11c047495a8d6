/*
 * Lays out one row of fixed size, a read-only text box with a check box to its right, both owned
 * by the frame.
 */
#include "TQZRepositoryRow.h"

#include <QCheckBox>
#include <QLineEdit>

TQZRepositoryRow::TQZRepositoryRow(QWidget* Owner) : QFrame(Owner) {
    setFixedSize(649, 27);
    tbGetCommand = new QLineEdit(this);
    tbGetCommand->setObjectName("tbGetCommand");
    tbGetCommand->setGeometry(0, 3, 569, 21);
    tbGetCommand->setReadOnly(true);
    cbDelete = new QCheckBox("Delete", this);
    cbDelete->setObjectName("cbDelete");
    cbDelete->setGeometry(584, 5, 62, 17);
}
