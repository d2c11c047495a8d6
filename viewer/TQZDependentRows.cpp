/*
 * Sets up a window around one memo and appends the text it is given to that memo.
 */
#include "TQZDependentRows.h"

#include <workbench/DialogSupport.h>

#include <QPlainTextEdit>

TQZDependentRows::TQZDependentRows(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("QZDependentRows");
    setWindowTitle("Show Dependent Rows");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    setGeometry(60, 191, 882, 214);
    mmoRows = workbench::rowsMemo("mmoRows", this);
}

void TQZDependentRows::AddRow(const std::string& Row) {
    // Each call starts a new paragraph, and markup in Row is shown literally.
    mmoRows->appendPlainText(QString::fromStdString(Row));
}
