#include "TQZDependentRows.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TQZDependentRows::TQZDependentRows(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("QZDependentRows");
    setWindowTitle("Show Dependent Rows");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    setGeometry(60, 191, 882, 214);
    mmoRows = new QPlainTextEdit(this);
    mmoRows->setObjectName("mmoRows");
    mmoRows->setReadOnly(true);
    mmoRows->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoRows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoRows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mmoRows);
}

void TQZDependentRows::AddRow(const std::string& Row) {
    mmoRows->appendPlainText(QString::fromStdString(Row));
}
