/*
 * Runs a small dialog that holds a growing stack of text conditions. And appends a row and End
 * cuts off the rows behind it, with the window height following each change. Apply accepts the
 * dialog only when the conditions are filled in, after which the caller can read the texts by
 * index. The row list holds plain pointers, while Qt's parent-child ownership deletes the widgets
 * left at the end.
 */
#include "ResultListDialogs.h"

#include <core/TQZHideRow.h>

#include <platform/DialogService.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kRowStep = 22;
constexpr int kFirstRowTop = 7;
constexpr const char* kValueRequired = "Value required";

void focus(QLineEdit* edit) {
    edit->setFocus();
}

} // namespace

TQZHideQueryResultRows::TQZHideQueryResultRows(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("TQZHideQueryResultRows");
    setWindowTitle(" Hide Rows");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The height fits one row; later changes add or remove kRowStep per row.
    setFixedSize(733, 36);
    cbApply = new QPushButton("Apply", this);
    cbApply->setObjectName("cbApply");
    cbApply->setGeometry(654, 6, 73, 25);
    cbApply->setDefault(true);
    connect(cbApply, &QPushButton::clicked, this, [this] { cbApplyClick(cbApply); });
    AddHideRow();
}

TQZHideQueryResultRows::~TQZHideQueryResultRows() {
    HideRows.clear();
}

void TQZHideQueryResultRows::AddHideRow() {
    const int index = static_cast<int>(HideRows.size());
    auto* row = new TQZHideRow(this);
    row->RowIndex = index;
    // Row 0 sits at 7, row 1 at 22 * 1 + 7 = 29.
    row->move(0, kRowStep * index + kFirstRowTop);
    row->setObjectName(QString("HideRow%1").arg(index));
    connect(row->rbAnd, &QRadioButton::clicked, this, [this, row] { AndOnClick(row->rbAnd); });
    connect(row->rbEnd, &QRadioButton::clicked, this, [this, row] { EndOnClick(row->rbEnd); });
    // A child added to a dialog that is already visible stays hidden until it is shown explicitly.
    row->show();
    HideRows.push_back(row);
}

std::int32_t TQZHideQueryResultRows::GetCount() const {
    return static_cast<std::int32_t>(HideRows.size());
}

std::string TQZHideQueryResultRows::GetContains(std::int32_t Index) const {
    return HideRows.at(static_cast<std::size_t>(Index))->edtContains->text().toStdString();
}

void TQZHideQueryResultRows::cbApplyClick(QObject* /*Sender*/) {
    for (std::size_t i = 0; i < HideRows.size(); ++i) {
        // A single empty row is accepted; with two or more, the first empty one gets the focus and
        // the dialog stays open.
        if (HideRows[i]->edtContains->text().isEmpty() && HideRows.size() > 1) {
            platform::dialogs().showMessage(kValueRequired);
            focus(HideRows[i]->edtContains);
            return;
        }
    }
    accept();
}

void TQZHideQueryResultRows::AndOnClick(QObject* /*Sender*/) {
    TQZHideRow* last = HideRows.back();
    if (last->edtContains->text().isEmpty()) {
        platform::dialogs().showMessage(kValueRequired);
        focus(last->edtContains);
        // The click has already selected And, so the choice is put back. setChecked() does not
        // emit clicked, so EndOnClick does not run.
        last->rbEnd->setChecked(true);
        return;
    }
    AddHideRow();
    focus(HideRows.back()->edtContains);
    setFixedSize(width(), height() + kRowStep);
}

void TQZHideQueryResultRows::EndOnClick(QObject* Sender) {
    std::size_t keep = HideRows.size();
    // Finds the row whose End was clicked. With 4 rows and End on index 1, keep is 2, two rows go
    // and the height falls from 102 to 58. An unknown sender removes nothing.
    for (std::size_t i = 0; i < HideRows.size(); ++i)
        if (HideRows[i]->rbEnd == Sender)
            keep = i + 1;
    while (HideRows.size() > keep) {
        // Only rows behind the clicked one are deleted, so the button whose signal is being
        // handled survives.
        delete HideRows.back();
        HideRows.pop_back();
        setFixedSize(width(), height() - kRowStep);
    }
}

void TQZHideQueryResultRows::OnShow(QObject* /*Sender*/) {
    focus(HideRows.back()->edtContains);
}

void TQZHideQueryResultRows::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Centres the dialog over its parent each time it is shown, using its current size.
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    OnShow(this);
}
