/*
 * Builds the row dialog in code and records whether the user chose Save. The constructor makes two
 * group boxes, one for the present system and one for the planned one, puts captions and inputs
 * into form layouts, and connects the two buttons. Both buttons just close the dialog; the Saved
 * flag carries the outcome, and the caller reads the entered values from the public controls.
 */
#include "TQZWorkListEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, with its own type, so that creating, naming and storing fit in
// one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Takes the font by value, so the caller's plain font stays plain.
QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

// Captions are bold and the input controls keep the plain font, while a group
// box would otherwise hand its bold font down to everything inside it.
QLabel* caption(const char* text, const char* name, const QFont& plain) {
    QLabel* label = named(new QLabel(text), name);
    label->setFont(boldOf(plain));
    return label;
}

template <class Widget> Widget* plainControl(Widget* widget, const char* name, const QFont& plain) {
    named(widget, name)->setFont(plain);
    return widget;
}

} // namespace

TQZWorkListEdit::TQZWorkListEdit(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("WorkListEdit");
    setWindowTitle("WorkListEdit");
    // Weight set explicitly, or the controls would take the boxes' bold.
    QFont plain = font();
    plain.setBold(false);

    GroupBox1 = named(new QGroupBox("System As-is", this), "GroupBox1");
    GroupBox1->setFont(boldOf(plain));
    Label1 = caption("Type:", "Label1", plain);
    cbType = plainControl(new QComboBox, "cbType", plain);
    cbType->addItems({"Code", "Data", "Other"});
    cbType->setCurrentIndex(0);
    Label3 = caption("Object:", "Label3", plain);
    tbObject = plainControl(new QLineEdit, "tbObject", plain);
    Label4 = caption("Entry:", "Label4", plain);
    tbEntry = plainControl(new QLineEdit, "tbEntry", plain);
    Label5 = caption("Functional description:", "Label5", plain);
    mmoFuncDesc = plainControl(new QPlainTextEdit, "mmoFuncDesc", plain);
    // Labels and inputs were created without a parent; adding them to a layout installed on the
    // group box makes the box their owner.
    auto* asIs = new QFormLayout(GroupBox1);
    asIs->addRow(Label1, cbType);
    asIs->addRow(Label3, tbObject);
    asIs->addRow(Label4, tbEntry);
    asIs->addRow(Label5, mmoFuncDesc);

    GroupBox2 = named(new QGroupBox("System To-be", this), "GroupBox2");
    GroupBox2->setFont(boldOf(plain));
    Label6 = caption("Reasons found in BizAnalysis:", "Label6", plain);
    // Left empty and not editable, so the user can pick only from what the caller fills in.
    cbReason = plainControl(new QComboBox, "cbReason", plain);
    Label9 = caption("To do:", "Label9", plain);
    mmoTodo = plainControl(new QPlainTextEdit, "mmoTodo", plain);
    Label7 = caption("Assign to:", "Label7", plain);
    cbAssignto = plainControl(new QComboBox, "cbAssignto", plain);
    cbAssignto->setEditable(true);
    auto* toBe = new QFormLayout(GroupBox2);
    toBe->addRow(Label6, cbReason);
    toBe->addRow(Label9, mmoTodo);
    toBe->addRow(Label7, cbAssignto);

    auto* buttons = new QDialogButtonBox(this);
    cbSave = named(buttons->addButton("Save", QDialogButtonBox::AcceptRole), "cbSave");
    // Enter in a single-line field presses Save, while in the multi-line fields it starts a new
    // line.
    cbSave->setDefault(true);
    cbCancel = named(buttons->addButton(QDialogButtonBox::Cancel), "cbCancel");
    connect(cbSave, &QPushButton::clicked, this, &TQZWorkListEdit::cbSaveClick);
    connect(cbCancel, &QPushButton::clicked, this, &TQZWorkListEdit::cbCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(buttons);
    resize(480, 460);
}

// QDialog treats close() as a rejection, so the dialog's result code is the same for Save and
// Cancel. Saved is what tells them apart.
void TQZWorkListEdit::cbSaveClick() {
    Saved = true;
    close();
}

void TQZWorkListEdit::cbCancelClick() {
    close();
}
