/*
 * Lays out a small fixed-size window with a choice, a text box and a button, and closes it as
 * accepted when the button is clicked. Nothing is checked or computed here: the choices simply
 * remain in the widgets.
 */
#include "TQZChangeSelection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TQZChangeSelection::TQZChangeSelection(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("QZChangeSelection");
    setWindowTitle("Change Selection");
    // A tool window without border icons: it ends through Apply.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(526, 40);
    QFont bold = font();
    bold.setBold(true);

    cbChangeType = new QComboBox(this);
    cbChangeType->setObjectName("cbChangeType");
    cbChangeType->addItems({"Deselect", "Select"});
    // Index 0 is "Deselect", so applying without touching the list deselects.
    cbChangeType->setCurrentIndex(0);
    cbChangeType->setFont(bold);
    cbChangeType->setGeometry(8, 8, 90, 24);

    lblItemText = new QLabel("Items Text begins with:", this);
    lblItemText->setObjectName("lblItemText");
    lblItemText->setFont(bold);
    lblItemText->setGeometry(106, 8, 160, 24);

    edtItemText = new QLineEdit(this);
    edtItemText->setObjectName("edtItemText");
    edtItemText->setGeometry(268, 8, 170, 24);

    cbApply = new QPushButton("Apply", this);
    cbApply->setObjectName("cbApply");
    // As the default button it also answers the Enter key in the text box.
    cbApply->setDefault(true);
    cbApply->setGeometry(446, 8, 72, 24);
    connect(cbApply, &QPushButton::clicked, this, [this] { cbApplyClick(cbApply); });
}

void TQZChangeSelection::cbApplyClick(QObject* /*Sender*/) {
    accept();
}
