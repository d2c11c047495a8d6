/*
 * Lays out the chooser and ties its controls to the engine. Picking or typing a database name runs
 * SourceDBChanged, which refreshes both dates and the description; editing the description runs
 * DescriptionChanged, which turns OK into Save and enables Cancel. The caption of cbOKSave and the
 * enabled state of cbCancel are the only record of that edit mode, so code that switches one must
 * switch the other. SavedDescription is the text an edit is compared with and reset to.
 */
#include "TQZSourceDB.h"

#include "TQZBaseFunctionsInterface.h"
#include "WindowRules.h"

#include <platform/DialogService.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

QLabel* boldLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int left, int top, const char* hint) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 130, 21);
    edit->setReadOnly(true);
    edit->setToolTip(QString::fromUtf8(hint));
    return edit;
}

// A date the engine cannot give leaves its field empty.
std::string dateOf(const std::function<std::int32_t()>& lookUp) {
    try {
        // Empty comes back in two ways: the engine call throws, or it returns a number that
        // fileDateText finds to be no valid date.
        return core::fileDateText(lookUp());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

TQZSourceDB::TQZSourceDB(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions)
    : QDialog(Owner), BaseFunctions(BaseFunctions) {
    setObjectName("QZSourceDB");
    setWindowTitle("Source Database");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(298, 315);

    Label2 = boldLabel(this, "Label2", "Change Source Database to:", 12, 4);
    cbSourceDB = new QComboBox(this);
    cbSourceDB->setObjectName("cbSourceDB");
    cbSourceDB->setEditable(true);
    // Without NoInsert, Enter in the edit line would add the typed text to the list as a new
    // entry.
    cbSourceDB->setInsertPolicy(QComboBox::NoInsert);
    cbSourceDB->setGeometry(12, 20, 277, 21);
    Label5 = boldLabel(this, "Label5", "Last load:", 12, 52);
    tbLastLoaded = readOnlyEdit(this, "tbLastLoaded", 12, 68, "Time when latest Load was executed");
    Label1 = boldLabel(this, "Label1", "Latest source changes:", 12, 100);
    tbLastChange =
        readOnlyEdit(this, "tbLastChange", 12, 116, "Time when latest SourceFile was loaded");
    Label4 = boldLabel(this, "Label4", "Description:", 12, 152);
    moDescription = new QPlainTextEdit(this);
    moDescription->setObjectName("moDescription");
    moDescription->setGeometry(12, 168, 273, 97);
    cbCancel = new QPushButton("Cancel", this);
    cbCancel->setObjectName("cbCancel");
    cbCancel->setGeometry(133, 280, 73, 25);
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
    // take Enter from cbOKSave.
    cbCancel->setAutoDefault(false);
    cbCancel->setEnabled(false);
    cbOKSave = new QPushButton("OK", this);
    cbOKSave->setObjectName("cbOKSave");
    cbOKSave->setGeometry(217, 280, 73, 25);
    cbOKSave->setDefault(true);

    // Only the user's own choices count as a change: filling the list does not.
    connect(cbSourceDB, &QComboBox::activated, this, [this] { SourceDBChanged(cbSourceDB); });
    // lineEdit() is null until the combo box is editable, so this must come after
    // setEditable(true).
    connect(cbSourceDB->lineEdit(), &QLineEdit::textEdited, this,
            [this] { SourceDBChanged(cbSourceDB); });
    // textChanged also fires when the program sets the text; DescriptionChanged sorts those calls
    // out by comparing with SavedDescription.
    connect(moDescription, &QPlainTextEdit::textChanged, this,
            [this] { DescriptionChanged(moDescription); });
    connect(cbOKSave, &QPushButton::clicked, this, [this] { cbOKSaveClick(cbOKSave); });
    connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancelClick(cbCancel); });
}

// The text of the edit line, which need not be an entry of the list.
std::string TQZSourceDB::chosenName() const {
    return cbSourceDB->currentText().toStdString();
}

// Runs on every edit of the name, so half-typed names reach the engine too. That is why a failed
// lookup only empties its field instead of showing a message.
void TQZSourceDB::SourceDBChanged(QObject* /*Sender*/) {
    const std::string name = chosenName();
    tbLastLoaded->setText(
        QString::fromStdString(dateOf([&] { return BaseFunctions->GetSourceDBLastLoaded(name); })));
    tbLastChange->setText(QString::fromStdString(
        dateOf([&] { return BaseFunctions->GetSourceDBLastChanged(name); })));
    try {
        SavedDescription = BaseFunctions->GetSourceDBDescription(name);
    } catch (const std::exception&) {
        SavedDescription.clear();
    }
    // SavedDescription has to be set before this line: the text change calls DescriptionChanged at
    // once, and only equal texts keep it from treating the loaded description as an edit.
    moDescription->setPlainText(QString::fromStdString(SavedDescription));
}

void TQZSourceDB::DescriptionChanged(QObject* /*Sender*/) {
    if (moDescription->toPlainText().toStdString() == SavedDescription)
        return;
    cbOKSave->setText("Save");
    cbCancel->setEnabled(true);
}

void TQZSourceDB::cbOKSaveClick(QObject* /*Sender*/) {
    // The caption decides what the click means, so it must match the literals set elsewhere in
    // this class exactly.
    if (cbOKSave->text() == "Save") {
        const std::string text = moDescription->toPlainText().toStdString();
        std::string answer = BaseFunctions->SetSourceDBDescription(chosenName(), text);
        if (answer.empty()) {
            // What is stored now is what Cancel goes back to.
            SavedDescription = text;
        } else {
            platform::dialogs().showMessage(answer);
            // An answer that is not empty is the engine's error text. The refused edit is dropped
            // and the last stored description comes back.
            moDescription->setPlainText(QString::fromStdString(SavedDescription));
        }
        cbOKSave->setText("OK");
        cbCancel->setEnabled(false);
        return;
    }
    // This is the class's own flag, which hides QDialog::Accepted. It is set first so that slots
    // run by accept() already see it.
    Accepted = true;
    accept();
}

void TQZSourceDB::cbCancelClick(QObject* /*Sender*/) {
    moDescription->setPlainText(QString::fromStdString(SavedDescription));
    cbOKSave->setText("OK");
    cbCancel->setEnabled(false);
}

// QDialog::reject is deliberately not called, since it would close the dialog.
void TQZSourceDB::reject() {
    if (cbCancel->isEnabled())
        cbCancel->click();
}
