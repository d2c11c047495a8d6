/*
 * Shows a group of settings as a dialog and hands each edit to m_model as soon as the control
 * reports it. The object name of a control is the key that ties it to the model: fill() reads
 * values by that name and SaveChange() writes them back under it. The constructor first builds and
 * connects the controls, then fills them with Loading set, so that showing stored values is not
 * taken for an edit. The font takes a longer path: the pick goes to the engine, and the field is
 * then refreshed from the engine, which triggers the save.
 */
#include "TQZOtherSettings.h"

#include "DialogSupport.h"

#include <engine/TQZBaseFunctions.h>

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using workbench::qt;

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
// For the setting controls the name is also the model key, so renaming one cuts it off from its
// setting.
template <class Widget> Widget* named(Widget* widget, const char* name, const char* hint) {
    widget->setObjectName(name);
    widget->setToolTip(hint);
    return widget;
}

constexpr const char* kNextStart = "Takes effect at next start of Veltrane";
constexpr const char* kAtOnce = "Takes effect at once";

// The entry texts are themselves the values passed to the model, so translating them would change
// what is saved. The list is not editable: a stored value that matches neither entry leaves the
// first one, "Yes", selected.
QComboBox* yesNoList(QWidget* parent, const char* name, const char* hint) {
    auto* list = named(new QComboBox(parent), name, hint);
    list->addItems({"Yes", "No"});
    return list;
}

} // namespace

// The model's initialiser calls engineFont(), which reads BaseFunctions. This works because the
// header declares BaseFunctions before m_model, and members are initialised in that order.
TQZOtherSettings::TQZOtherSettings(QWidget* AOwner, TQZBaseFunctionsInterface* Engine)
    : QDialog(AOwner), BaseFunctions(Engine),
      m_model(platform::programFile("VN.ini"), engineFont()) {
    chooseFont = [this](const std::string& name,
                        int size) -> std::optional<std::pair<std::string, int>> {
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, QFont(qt(name), size), this);
        if (!ok)
            return std::nullopt;
        return std::make_pair(chosen.family().toStdString(), chosen.pointSize());
    };
    // Qt reports a cancelled file dialog as an empty string, which is turned into no value here so
    // that callers can tell it from a path.
    chooseFile = [this](const std::string& filter, const std::string& folder) {
        QString chosen = QFileDialog::getOpenFileName(this, QString(), qt(folder), qt(filter));
        return chosen.isEmpty() ? std::nullopt : std::optional<std::string>(chosen.toStdString());
    };
    build();
    // The signals are already connected, and setText() on the font and middleware fields emits
    // textChanged. While this flag is set, SaveChange() returns early, so the values just read are
    // not written back.
    Loading = true;
    try {
        fill();
    } catch (...) {
        Loading = false;
        platform::reraise("TQZOtherSettings.Create");
    }
    Loading = false;
}

// The cast selects the interface overload; without it this constructor would delegate to itself.
TQZOtherSettings::TQZOtherSettings(QWidget* AOwner, TQZBaseFunctions* Engine)
    : TQZOtherSettings(AOwner, static_cast<TQZBaseFunctionsInterface*>(Engine)) {}

// Name and size joined by a space, for example "Courier" and 10 give "Courier 10". Without an
// engine the text is empty.
std::string TQZOtherSettings::engineFont() const {
    if (BaseFunctions == nullptr)
        return {};
    return BaseFunctions->WindowFontName + " " + std::to_string(BaseFunctions->WindowFontSize);
}

void TQZOtherSettings::build() {
    setWindowTitle("Other Settings");
    // Only a title is requested, so the title bar has no close button; the dialog is left through
    // Close or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto group = [&](const char* caption, const char* name) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    auto form = [&](QGroupBox* box) {
        auto* layout = new QFormLayout(box);
        return layout;
    };
    // A read-only field that only its "..." button fills.
    auto picker = [](QLineEdit* edit, QPushButton* button) {
        edit->setReadOnly(true);
        // Keeps the field out of the Tab order, while its text can still be selected with the
        // mouse.
        edit->setFocusPolicy(Qt::ClickFocus);
        button->setFixedWidth(28);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        return row;
    };

    GroupBox1 = group(" Windows: ", "GroupBox1");
    edtWidth = named(new QLineEdit(GroupBox1), "edtWidth", kNextStart);
    edtWidth->setMaxLength(4);
    edtHeight = named(new QLineEdit(GroupBox1), "edtHeight", kNextStart);
    edtHeight->setMaxLength(4);
    edtFont = named(new QLineEdit(GroupBox1), "edtFont", kAtOnce);
    btnFont = named(new QPushButton("...", GroupBox1), "btnFont", kAtOnce);
    QFormLayout* windows = form(GroupBox1);
    windows->addRow("Default Width:", edtWidth);
    windows->addRow("Default Height:", edtHeight);
    windows->addRow("Font:", picker(edtFont, btnFont));

    GroupBox2 = group(" Startup: ", "GroupBox2");
    cbSplash = yesNoList(GroupBox2, "cbSplash", kNextStart);
    cbWizard = yesNoList(GroupBox2, "cbWizard", kNextStart);
    QFormLayout* startup = form(GroupBox2);
    startup->addRow("Show Splash:", cbSplash);
    startup->addRow("Use Wizard:", cbWizard);

    GroupBox3 = group(" Logging: ", "GroupBox3");
    cbLoadDebugLog = yesNoList(GroupBox3, "cbLoadDebugLog", "Takes effect at next Load");
    cbUserLog = yesNoList(GroupBox3, "cbUserLog", kNextStart);
    QFormLayout* logging = form(GroupBox3);
    logging->addRow("Load Debug Log:", cbLoadDebugLog);
    logging->addRow("User Log:", cbUserLog);

    GroupBox4 = group(" Query Result Columns: ", "GroupBox4");
    const char* nextQuery = "Takes effect at next new Query window";
    cbHideSystem = named(new QCheckBox("Hide System", GroupBox4), "cbHideSystem", nextQuery);
    cbHideComputer = named(new QCheckBox("Hide Computer", GroupBox4), "cbHideComputer", nextQuery);
    cbHideApplication =
        named(new QCheckBox("Hide Application", GroupBox4), "cbHideApplication", nextQuery);
    auto* columns = new QHBoxLayout(GroupBox4);
    columns->addWidget(cbHideSystem);
    columns->addWidget(cbHideComputer);
    columns->addWidget(cbHideApplication);

    GroupBox5 = group(" MiddleWare: ", "GroupBox5");
    edtMWSFile = named(new QLineEdit(GroupBox5), "edtMWSFile", kAtOnce);
    btnMWSFile = named(new QPushButton("...", GroupBox5), "btnMWSFile", kAtOnce);
    form(GroupBox5)->addRow("Settings File:", picker(edtMWSFile, btnMWSFile));

    GroupBox6 = group(" Measure Database for APM: ", "GroupBox6");
    edtConnectionString = named(new QLineEdit(GroupBox6), "edtConnectionString",
                                "Takes effect at next start of Measure");
    form(GroupBox6)->addRow("Connection string:", edtConnectionString);

    // Finds the groups through their parent, so it has to run after the last of them has been
    // created.
    for (QGroupBox* box : findChildren<QGroupBox*>())
        workbench::boldCaption(box);
    cbClose = new QPushButton("Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6})
        layout->addWidget(box);
    layout->addWidget(cbClose, 0, Qt::AlignRight);
    resize(420, 560);

    // textChanged also fires for setText(), and that is how a value picked through the "..."
    // button gets saved, as the user cannot type in these two fields.
    connect(edtFont, &QLineEdit::textChanged, this, [this] { SaveChange(edtFont); });
    connect(edtMWSFile, &QLineEdit::textChanged, this, [this] { SaveChange(edtMWSFile); });
    // activated and clicked report user actions only, so setting these controls from code does not
    // save.
    for (QComboBox* list : {cbSplash, cbWizard, cbLoadDebugLog, cbUserLog})
        connect(list, &QComboBox::activated, this, [this, list] { SaveChange(list); });
    for (QCheckBox* box : {cbHideSystem, cbHideComputer, cbHideApplication})
        connect(box, &QCheckBox::clicked, this, [this, box] { SaveChange(box); });
    // Leaving a box the user did not change writes nothing.
    connect(edtConnectionString, &QLineEdit::editingFinished, this, [this] {
        if (edtConnectionString->isModified()) {
            SaveChange(edtConnectionString);
            // Pressing Enter and then leaving the box finishes editing twice; clearing the flag
            // keeps the second from saving the same text again.
            edtConnectionString->setModified(false);
        }
    });
    for (QLineEdit* box : {edtWidth, edtHeight}) {
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (box->isModified())
                CheckNumeric(box);
        });
    }
    connect(btnFont, &QPushButton::clicked, this, &TQZOtherSettings::btnFontClick);
    connect(btnMWSFile, &QPushButton::clicked, this, &TQZOtherSettings::btnMWSFileClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZOtherSettings::cbCloseClick);
}

void TQZOtherSettings::fill() {
    edtWidth->setText(qt(m_model.shown("edtWidth")));
    edtHeight->setText(qt(m_model.shown("edtHeight")));
    edtFont->setText(qt(m_model.shown("edtFont")));
    for (QComboBox* list : {cbSplash, cbWizard, cbLoadDebugLog, cbUserLog})
        list->setCurrentText(qt(m_model.shown(list->objectName().toStdString())));
    // Any stored value other than exactly "Yes" shows as unticked.
    for (QCheckBox* box : {cbHideSystem, cbHideComputer, cbHideApplication})
        box->setChecked(m_model.shown(box->objectName().toStdString()) == "Yes");
    edtMWSFile->setText(qt(m_model.shown("edtMWSFile")));
    edtConnectionString->setText(qt(m_model.shown("edtConnectionString")));
}

// Turns the control's state into text and stores it under the control's object name: ticking
// cbHideSystem passes "cbHideSystem" and "Yes". A null sender or another kind of object is
// ignored.
void TQZOtherSettings::SaveChange(QObject* Sender) {
    if (Loading || Sender == nullptr)
        return;
    std::string value;
    if (auto* box = qobject_cast<QLineEdit*>(Sender))
        value = box->text().toStdString();
    else if (auto* list = qobject_cast<QComboBox*>(Sender))
        value = list->currentText().toStdString();
    else if (auto* check = qobject_cast<QCheckBox*>(Sender))
        value = check->isChecked() ? "Yes" : "No";
    else
        return;
    workbench::runGuarded(
        [&] { m_model.SaveChange(Sender->objectName().toStdString(), value); });
}

// Saves the number only if the model has no objection. On a refusal the box gets the focus back
// and stays marked as modified, so finishing the edit again repeats the check.
void TQZOtherSettings::CheckNumeric(QObject* Sender) {
    auto* box = qobject_cast<QLineEdit*>(Sender);
    if (box == nullptr)
        return;
    if (std::optional<std::string> refusal =
            workbench::OtherSettingsModel::CheckNumeric(box->text().toStdString())) {
        platform::dialogs().showMessage(*refusal, platform::DialogKind::Error);
        box->setFocus();
        return;
    }
    SaveChange(box);
    box->setModified(false);
}

// The field is refreshed after the engine has been told, and from the engine's own values rather
// than from the pick, so it shows the font the engine really holds. If that text differs,
// textChanged saves it.
void TQZOtherSettings::btnFontClick() {
    if (BaseFunctions == nullptr)
        return;
    if (chooseFont) {
        std::optional<std::pair<std::string, int>> chosen =
            chooseFont(BaseFunctions->WindowFontName, BaseFunctions->WindowFontSize);
        if (chosen)
            BaseFunctions->WindowFontChanged(chosen->first, chosen->second);
    }
    // Unchanged text sends no change, so nothing is written.
    edtFont->setText(qt(engineFont()));
}

// Setting the text is what saves the path, through textChanged. Cancelling, or picking the same
// path again, writes nothing.
void TQZOtherSettings::btnMWSFileClick() {
    if (!chooseFile)
        return;
    std::optional<std::string> path =
        chooseFile("SettingsFile (VNMiddleWare*.csv)", platform::programFolder());
    if (path)
        edtMWSFile->setText(qt(*path));
}

void TQZOtherSettings::cbCloseClick() {
    accept();
}

namespace {

// The argument types listed here select the constructor that takes TQZBaseFunctions*, so that
// signature and this list must change together.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZOtherSettings, QWidget*, TQZBaseFunctions*>("TQZOtherSettings");
});

} // namespace
