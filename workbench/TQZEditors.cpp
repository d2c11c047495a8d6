/*
 * Lets the user edit three text columns of the current language row and save or drop the change.
 * Typing goes from a box through edited into m_editor, which is built on m_store; showRow carries
 * values the other way, from the store into the boxes. StateChanged then reads browsing() and
 * switches between two modes: choosing a language with Close available, or editing with Save and
 * Cancel. The store is opened in the constructor and let go by DBCloseQuery or, if no close was
 * granted, by the destructor.
 */
#include "TQZEditors.h"

#include "DialogSupport.h"
#include "StoreEditing.h"
#include "UnsavedChanges.h"

#include <engine/TQZBaseFunctions.h>

#include <platform/ClassRegistry.h>
#include <platform/ProgramFolder.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using workbench::named;
using workbench::qt;

const char* const TQZEditors::kPlaceholders =
    "{file} becomes the source file's path, {line} its line and {col} its column; "
    "without {file} the path comes last. Empty: the desktop's program for the file.";

// m_editor is built from m_store, so m_store has to stay declared before it in the class: members
// are initialised in declaration order.
TQZEditors::TQZEditors(QWidget* AOwner, platform::MemoryTable& Languages,
                       const std::vector<std::string>& /*FunctionClasses*/)
    : QDialog(AOwner), m_store(Languages, platform::programFolder()), m_editor(m_store) {
    chooseFile = [this](const std::string& filter, const std::string& folder) {
        QString chosen = QFileDialog::getOpenFileName(this, QString(), qt(folder), qt(filter));
        return chosen.isEmpty() ? std::nullopt : std::optional<std::string>(chosen.toStdString());
    };
    build();
    m_store.open();
    workbench::showNames(dblLANGUAGES, m_store.names());
    showRow();
    StateChanged();
}

// Engine is dereferenced while the arguments are formed, so it must not be null.
TQZEditors::TQZEditors(QWidget* AOwner, TQZBaseFunctions* Engine)
    : TQZEditors(AOwner, Engine->CDS_LANGUAGES, Engine->functionClasses()) {}

TQZEditors::~TQZEditors() {
    // After DBCloseQuery has allowed the close, the dialog is done with the store; a dialog
    // destroyed without that still has to drop its pending edit.
    if (!m_closed)
        workbench::dropPendingEdit(m_store.table());
}

void TQZEditors::build() {
    setWindowTitle("Editors");
    // A title bar without its close button. The window system can still ask for a close during an
    // edit, which DBCloseQuery covers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = named(new QLabel("Choose Language:", this), "Label1");
    dblLANGUAGES = named(new QListWidget(this), "dblLANGUAGES");
    GroupBox1 = named(new QGroupBox(" Edit editor settings: ", this), "GroupBox1");
    Label2 =
        named(new QLabel("Start command (overrides filetype default app):", GroupBox1), "Label2");
    dbeQZ_EDITORSTARTCOMMAND = named(new QLineEdit(GroupBox1), "dbeQZ_EDITORSTARTCOMMAND");
    dbeQZ_EDITORSTARTCOMMAND->setMaxLength(255);
    btnGetExe = named(new QPushButton("...", GroupBox1), "btnGetExe");
    btnGetExe->setFixedWidth(28);
    lblPlaceholders = named(new QLabel(qt(kPlaceholders), GroupBox1), "lblPlaceholders");
    lblPlaceholders->setWordWrap(true);
    dbeQZ_EDITORSTARTCOMMAND->setToolTip(qt(kPlaceholders));
    Label3 = named(new QLabel("Name as part of WindowTitle (optional):", GroupBox1), "Label3");
    dbeQZ_EDITORNAME = named(new QLineEdit(GroupBox1), "dbeQZ_EDITORNAME");
    dbeQZ_EDITORNAME->setMaxLength(20);
    Label4 = named(new QLabel("Shortcut key for 'Find' (optional):", GroupBox1), "Label4");
    dblQZ_FINDSHORTCUTKEY = named(new QComboBox(GroupBox1), "dblQZ_FINDSHORTCUTKEY");
    dblQZ_FINDSHORTCUTKEY->setEditable(true);
    dblQZ_FINDSHORTCUTKEY->setInsertPolicy(QComboBox::NoInsert);
    dblQZ_FINDSHORTCUTKEY->addItems(
        {"CTRL+F", "CTRL+HOME CTRL+F", "CTRL+F ESCAPE CTRL+HOME CTRL+F", "SHIFT+CTRL+F"});
    dblQZ_FINDSHORTCUTKEY->lineEdit()->setMaxLength(64);
    workbench::boldCaption(GroupBox1);
    cbCancel_DB = named(new QPushButton("Cancel", this), "cbCancel_DB");
    cbSave = named(new QPushButton("Save", this), "cbSave");
    cbSave->setDefault(true);
    cbSave->setEnabled(false);
    cbSave->setVisible(false);
    cbClose = named(new QPushButton("Close", this), "cbClose");
    cbClose->setDefault(true);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->addWidget(dbeQZ_EDITORSTARTCOMMAND, 1, 0);
    grid->addWidget(btnGetExe, 1, 1);
    grid->addWidget(lblPlaceholders, 2, 0, 1, 2);
    grid->addWidget(Label3, 3, 0, 1, 2);
    grid->addWidget(dbeQZ_EDITORNAME, 4, 0, 1, 2);
    grid->addWidget(Label4, 5, 0, 1, 2);
    grid->addWidget(dblQZ_FINDSHORTCUTKEY, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbCancel_DB);
    buttons->addStretch();
    buttons->addWidget(cbSave); // in Close's place: only one of the two shows
    buttons->addWidget(cbClose);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(dblLANGUAGES);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 2);
    resize(560, 290);

    // StateChanged disables the list during an edit, so the user changes rows only from browse
    // state. When choose returns false the boxes keep what they show.
    connect(dblLANGUAGES, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        workbench::runGuarded([&] {
            if (m_store.choose(name.toStdString()))
                showRow();
        });
    });
    // textEdited fires for the user's typing but not for setText, so showRow can fill the boxes
    // without starting an edit.
    connect(dbeQZ_EDITORSTARTCOMMAND, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited("QZEditorStartCommand", text); });
    connect(dbeQZ_EDITORNAME, &QLineEdit::textEdited, this,
            [this](const QString& text) { edited("QZEditorName", text); });
    connect(dblQZ_FINDSHORTCUTKEY->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { edited("QZFindShortcutKey", text); });
    // Picking a preset sets the combo box's text by code, which textEdited does not report, so
    // this signal is needed to store the pick.
    connect(dblQZ_FINDSHORTCUTKEY, &QComboBox::activated, this,
            [this] { edited("QZFindShortcutKey", dblQZ_FINDSHORTCUTKEY->currentText()); });
    connect(btnGetExe, &QPushButton::clicked, this, &TQZEditors::btnGetExeClick);
    connect(cbSave, &QPushButton::clicked, this, &TQZEditors::cbSaveClick);
    connect(cbCancel_DB, &QPushButton::clicked, this, &TQZEditors::cbCancel_DBClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZEditors::cbCloseClick);
}

void TQZEditors::showRow() {
    dbeQZ_EDITORSTARTCOMMAND->setText(qt(m_store.text("QZEditorStartCommand")));
    dbeQZ_EDITORNAME->setText(qt(m_store.text("QZEditorName")));
    QSignalBlocker quiet(dblQZ_FINDSHORTCUTKEY);
    dblQZ_FINDSHORTCUTKEY->setEditText(qt(m_store.text("QZFindShortcutKey")));
}

void TQZEditors::edited(const std::string& field, const QString& text) {
    workbench::runGuarded([&] { m_editor.setValue(field, text.toStdString()); });
    StateChanged();
}

// The buttons are derived from the store's state rather than from a flag kept here, so call this
// after anything that may start or end an edit. Disabling the list keeps an edit bound to the row
// it began on.
void TQZEditors::StateChanged() {
    const bool browse = m_store.browsing();
    dblLANGUAGES->setEnabled(browse);
    cbCancel_DB->setEnabled(!browse);
    cbSave->setEnabled(!browse);
    cbSave->setVisible(!browse);
    cbClose->setEnabled(browse);
    cbClose->setVisible(browse);
}

void TQZEditors::btnGetExeClick() {
    workbench::runGuarded([&] {
        if (!chooseFile)
            return;
        std::optional<std::string> path = chooseFile("Executable (*)", platform::programFolder());
        if (!path)
            return;
        // The store is written first: if that throws, the box keeps its old text. The explicit
        // write is needed because setText below raises no textEdited.
        m_editor.setValue("QZEditorStartCommand", *path);
        dbeQZ_EDITORSTARTCOMMAND->setText(qt(*path));
    });
    StateChanged();
}

void TQZEditors::cbSaveClick() {
    workbench::runGuarded([&] { m_editor.save(); });
    // The boxes are read back from the store so that they show what it holds now, whatever the
    // save did.
    showRow();
    StateChanged();
}

void TQZEditors::cbCancel_DBClick() {
    workbench::runGuarded([&] { m_editor.cancel(); });
    showRow();
    StateChanged();
}

void TQZEditors::cbCloseClick() {
    close();
}

void TQZEditors::DBCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    CanClose = true;
    workbench::runGuarded([&] {
        if (!m_store.browsing()) {
            // Refusing leaves the edit pending and the store open; agreeing drops the edit before
            // the store is closed.
            if (!workbench::closeAnyway()) {
                CanClose = false;
                return;
            }
            m_editor.cancel();
        }
        m_store.close();
    });
    if (CanClose)
        m_closed = true;
}

void TQZEditors::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // A further close event after a granted one skips the question and does not close the store
    // twice.
    if (!m_closed)
        DBCloseQuery(this, canClose);
    workbench::finishClose(*this, event, canClose);
}

// QDialog::reject is not called, so Escape does not close the dialog; in browse state, with Cancel
// disabled, it does nothing.
void TQZEditors::reject() {
    // Escape is the Cancel button's key.
    if (cbCancel_DB->isEnabled())
        cbCancel_DB->click();
}

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZEditors, QWidget*, TQZBaseFunctions*>("TQZEditors");
});

} // namespace
