/*
 * Lets the user browse, add, change, delete and test middleware rules, one record of the rules
 * table at a time. The table's state drives the dialog: in Browse the list picks the current
 * record, while an edit or append locks the list until Save or Cancel. showCurrent copies the
 * record into the widgets, and cbSaveClick checks the widgets' texts, puts them back and posts.
 * The m_showing flag marks changes made by code, so that they are not taken for the user's. After
 * each change of state StateChanged must run, and a saved or deleted rule is followed by
 * writeRules, which puts the table on disk.
 */
#include "TQZMiddleWare.h"

#include "MiddlewareRuleChecks.h"
#include "TQZMiddleWareTest.h"

#include <engine/MiddlewareRulesFile.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/AtomicFile.h>
#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

using platform::MemoryTable;

// These texts are themselves the stored values of QZWordType: showCurrent finds a rule's entry by
// its text and Save writes the chosen text back. Rewording one would leave rules already stored
// with the old text without a match. The first entry is the default of a new rule.
const char* const kWordTypes[] = {"Any Executable Word", "Word in String", "Word in Comment",
                                  "Call"};
// Stored as text in QZAttributeScope1. The first is the default of a new rule, and
// dbdQZAttribute1Change compares against "Application named" literally, so that wording has to
// change in both places.
const char* const kScopes[] = {"SourceDB named", "System named", "Computer named",
                               "Application named", "LanguageID"};
// The empty first entry lets a rule have no operation; Save stores it as null, and showCurrent
// finds it again because a null reads back as an empty text.
const char* const kCrud[] = {"", "Insert", "Select", "Update", "Delete", "Store"};

QLabel* boldLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Reads from the table's current record. A field without a value gives an empty string, so callers
// need no null check of their own.
QString text(const MemoryTable& table, const char* field) {
    platform::Variant value = table.fieldValue(field);
    return value.isEmpty() ? QString() : QString::fromStdString(value.toString());
}

} // namespace

TQZMiddleWare::TQZMiddleWare(QWidget* AOwner, TQZBaseFunctions* Engine)
    : QDialog(AOwner), BaseFunctions(Engine), Rules(Engine->CDS_MIDDLEWARE),
      DataBases(Engine->CDS_DATABASES) {
    setWindowTitle("MiddleWare");
    // The customized title bar has a title but no close button, so the user leaves through Close
    // or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(659, 440);

    auto* left = new QVBoxLayout;
    left->addWidget(boldLabel("Choose middleware:", this));
    dblMiddleWare = new QListWidget(this);
    dblMiddleWare->setObjectName("dblMiddleWare");
    left->addWidget(dblMiddleWare);

    gbEdit = new QGroupBox(" Edit middleware settings: ", this);
    QFont bold = gbEdit->font();
    bold.setBold(true);
    // Child widgets inherit a group box's font, so the bold caption would make the whole form
    // bold. That is why the helpers below give each control the dialog's own font.
    gbEdit->setFont(bold);
    auto* form = new QFormLayout(gbEdit);
    auto edit = [this](const char* name, const char* hint) {
        auto* e = new QLineEdit(gbEdit);
        e->setObjectName(name);
        e->setFont(font());
        if (*hint)
            e->setToolTip(hint);
        // textEdited fires for typing but not for setText, so filling the box from a record does
        // not open an edit.
        connect(e, &QLineEdit::textEdited, this, [this] { beginEdit(); });
        return e;
    };
    auto list = [this](const char* name) {
        auto* c = new QComboBox(gbEdit);
        c->setObjectName(name);
        c->setFont(font());
        c->setMaxVisibleItems(6);
        // activated is raised by a user's choice only, unlike currentIndexChanged, so selecting an
        // entry from code leaves the record in Browse.
        connect(c, &QComboBox::activated, this, [this] { beginEdit(); });
        return c;
    };
    auto label = [this](const char* text) {
        auto* l = new QLabel(text, gbEdit);
        l->setFont(font());
        return l;
    };
    dbeQZMiddleWare = edit("dbeQZMiddleWare", "");
    btnTest = new QPushButton("Test", gbEdit);
    btnTest->setObjectName("btnTest");
    btnTest->setFont(font());
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(dbeQZMiddleWare);
    nameRow->addWidget(btnTest);
    form->addRow(label("Name:"), nameRow);
    dbeQZWord = edit("dbeQZWord", "Special options: MyWord * = wildcard, WHERE-clause for hits "
                                  "on many Words in table QZWord");
    form->addRow(label("Word:"), dbeQZWord);
    dbdQZWordType = list("dbdQZWordType");
    form->addRow(label("WordType:"), dbdQZWordType);
    dbeQZHardIdentifier = edit(
        "dbeQZHardIdentifier",
        "Special options: Self = ObjectIdentifier at found Word, SelfTopParent = SubObject's "
        "TopObjectIdentifier at found Word, +MySuffix = Add Suffix on found ObjectIdentifier");
    form->addRow(label("Set ObjectIdentifier to:"), dbeQZHardIdentifier);
    dbeQZOffsetToObjectIdentifier =
        edit("dbeQZOffsetToObjectIdentifier", "Special option: 99 = found word");
    form->addRow(label("Offset to ObjectIdentifier Word:"), dbeQZOffsetToObjectIdentifier);
    dbeQZOffsetToTableIdentifier =
        edit("dbeQZOffsetToTableIdentifier",
             "Special options: 99999 = ObjectIdentifier at found Word, > 100000 is ignore "
             "statement ends (ie 100012 is Offset 12)");
    cboCRUD = list("cboCRUD");
    for (const char* item : kCrud)
        cboCRUD->addItem(item);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(dbeQZOffsetToTableIdentifier);
    tableRow->addWidget(label("as"));
    tableRow->addWidget(cboCRUD);
    form->addRow(label("Offset to TableIdentifier Word:"), tableRow);
    dbeQZSkipPrefix = edit("dbeQZSkipPrefix", "");
    form->addRow(label("Skip prefix on found Identifier:"), dbeQZSkipPrefix);
    dbeQZAddPrefix = edit("dbeQZAddPrefix", "");
    form->addRow(label("Add prefix on found Identifier:"), dbeQZAddPrefix);
    dbeQZSkipSuffix = edit("dbeQZSkipSuffix", "");
    form->addRow(label("Skip suffix on found Identifier:"), dbeQZSkipSuffix);
    dbeQZHardEntryName =
        edit("dbeQZHardEntryName",
             "Special option: Self+MyEntryName = found ObjectIdentifier+MyEntryName");
    form->addRow(label("Set EntryName to:"), dbeQZHardEntryName);
    dbeQZOffsetToEntryName = edit("dbeQZOffsetToEntryName", "Special option: 99 = found word");
    form->addRow(label("Offset to EntryName Word:"), dbeQZOffsetToEntryName);
    dbdQZAttribute1 = list("dbdQZAttribute1");
    dbeQZAttribute2 = edit("dbeQZAttribute2", "");
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(dbdQZAttribute1);
    scopeRow->addWidget(dbeQZAttribute2);
    form->addRow(label("MiddleWare exists in Scope:"), scopeRow);
    // Here currentIndexChanged is wanted, since the hint on the scope value has to follow the
    // scope also when code selects it.
    connect(dbdQZAttribute1, &QComboBox::currentIndexChanged, this,
            &TQZMiddleWare::dbdQZAttribute1Change);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // An auto-default button becomes the default as soon as it has the focus. Switching that
        // off for these buttons leaves the choice between Save and Close to StateChanged.
        b->setAutoDefault(false);
        return b;
    };
    cbAdd_MW = button("cbAdd_MW", "Add");
    cbDelete_MW = button("cbDelete_MW", "Delete");
    cbCancel_MW = button("cbCancel_MW", "Cancel");
    cbSave = button("cbSave", "Save");
    cbClose = button("cbClose", "Close");
    auto* right = new QVBoxLayout;
    right->addWidget(cbAdd_MW);
    right->addWidget(cbDelete_MW);
    right->addWidget(cbCancel_MW);
    right->addStretch();
    right->addWidget(cbSave);
    right->addWidget(cbClose);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 2);
    main->addWidget(gbEdit, 5);
    main->addLayout(right, 1);

    connect(cbAdd_MW, &QPushButton::clicked, this, &TQZMiddleWare::cbAdd_MWClick);
    connect(cbDelete_MW, &QPushButton::clicked, this, &TQZMiddleWare::cbDelete_MWClick);
    connect(cbCancel_MW, &QPushButton::clicked, this, &TQZMiddleWare::cbCancel_MWClick);
    connect(cbSave, &QPushButton::clicked, this, &TQZMiddleWare::cbSaveClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZMiddleWare::cbCloseClick);
    connect(btnTest, &QPushButton::clicked, this, &TQZMiddleWare::btnTestClick);
    // Selecting a name moves the table to that record and shows it. Changes made while code fills
    // the list, the empty text of a cleared list and anything during an edit are ignored, since
    // moving then would disturb the current record.
    connect(dblMiddleWare, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (m_showing || name.isEmpty() || Rules.state() != MemoryTable::State::Browse)
            return;
        if (Rules.locate("QZMiddleWare", name.toStdString()))
            showCurrent();
    });

    // MWCloseQuery closes the table when the dialog is left, so it may have to be opened again
    // here.
    if (!Rules.isOpen())
        Rules.open();
    // With a filter still on, the list could lack rules that the table holds.
    Rules.setFiltered(false);
    // The boxes need their entries before showCurrent runs, because it selects by looking the
    // stored text up among them.
    for (const char* item : kWordTypes)
        dbdQZWordType->addItem(item);
    for (const char* item : kScopes)
        dbdQZAttribute1->addItem(item);
    Rules.first();
    fillList();
    showCurrent();
    StateChanged();

    // The rules file is optional: with no entry, or settings that cannot be read, the name stays
    // empty and writeRules uses its own file in the program folder.
    try {
        platform::IniFile settings(platform::programFolder() + "VN.ini");
        RulesFileName = settings.readString("LOAD", "MIDDLEWARESETTINGS", "");
    } catch (const platform::Exception&) {
        RulesFileName.clear();
    }
    // Rewriting a file that did not read completely would lose what could not
    // be read; find out now, ask before the first write.
    std::error_code missing;
    // The error code overload reports a failed lookup as false instead of throwing, so an
    // unreachable path is treated like a file that does not exist yet.
    if (!RulesFileName.empty() && std::filesystem::exists(RulesFileName, missing)) {
        // The trial read goes into a throwaway table with the same fields and index, so the rules
        // on display are left alone; only whether the read throws matters.
        MemoryTable scratch(Rules.name(), Rules.fields(), Rules.index());
        scratch.open();
        try {
            engine::readRulesFile(scratch, RulesFileName);
        } catch (const platform::Exception&) {
            m_rulesFileIncomplete = true;
        }
    }
}

// Rebuilds the names from the table and leaves the selection to showCurrent, which callers run
// next. The flag keeps the list's own signals from moving the current record meanwhile.
void TQZMiddleWare::fillList() {
    m_showing = true;
    dblMiddleWare->clear();
    Rules.forEachRow([this](const MemoryTable::RowView& row) {
        dblMiddleWare->addItem(QString::fromStdString(row.value("QZMiddleWare").toString()));
        return true;
    });
    m_showing = false;
}

void TQZMiddleWare::showCurrent() {
    m_showing = true;
    // A first rule being added is not yet counted as a record, but its defaults must be shown, so
    // a table in edit or append state counts as having something to show.
    const bool any = Rules.recordCount() > 0 || Rules.state() != MemoryTable::State::Browse;
    auto set = [&](QLineEdit* e, const char* field) { e->setText(any ? text(Rules, field) : ""); };
    set(dbeQZMiddleWare, "QZMiddleWare");
    set(dbeQZWord, "QZWord");
    set(dbeQZHardIdentifier, "QZHardIdentifier");
    set(dbeQZOffsetToObjectIdentifier, "QZOffsetToObjectIdentifier");
    set(dbeQZOffsetToTableIdentifier, "QZOffsetToTableIdentifier");
    set(dbeQZSkipPrefix, "QZSkipPrefix");
    set(dbeQZAddPrefix, "QZAddPrefix");
    set(dbeQZSkipSuffix, "QZSkipSuffix");
    set(dbeQZHardEntryName, "QZHardEntryName");
    set(dbeQZOffsetToEntryName, "QZOffsetToEntryName");
    set(dbeQZAttribute2, "QZAttributeScope2");
    // A text that is not among the entries gives -1, which leaves the box blank. For example, a
    // null QZCRUD reads as "" and selects index 0 of cboCRUD, while a null QZWordType finds
    // nothing and gives -1.
    auto pick = [&](QComboBox* c, const char* field) {
        c->setCurrentIndex(any ? c->findText(text(Rules, field)) : -1);
    };
    pick(dbdQZWordType, "QZWordType");
    pick(cboCRUD, "QZCRUD");
    pick(dbdQZAttribute1, "QZAttributeScope1");
    const QString name = any ? text(Rules, "QZMiddleWare") : QString();
    // A rule still being added is not in the list under its name, so normally nothing is found and
    // the selection is cleared.
    const QList<QListWidgetItem*> found = dblMiddleWare->findItems(name, Qt::MatchExactly);
    dblMiddleWare->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    m_showing = false;
    // Called directly because the box sends no signal when the new record has the same scope as
    // the one before.
    dbdQZAttribute1Change();
}

// Turns the user's first change into an edit of the current record. Later changes find the state
// no longer Browse and do nothing more, and with no rules at all there is no record to open, so a
// rule has to begin with Add.
void TQZMiddleWare::beginEdit() {
    if (m_showing)
        return;
    if (Rules.state() == MemoryTable::State::Browse && Rules.recordCount() > 0) {
        Rules.edit();
        StateChanged();
    }
}

// Switches between browsing and editing by the table's state alone. Nothing here listens to the
// table, so whoever calls edit, append, post or cancel has to call this afterwards. Disabling the
// list during an edit keeps the current record fixed until it is posted or cancelled. Save and
// Close replace each other, and the default goes with the visible one, so Enter reaches it.
void TQZMiddleWare::StateChanged() {
    const bool browsing = Rules.state() == MemoryTable::State::Browse;
    dblMiddleWare->setEnabled(browsing);
    cbAdd_MW->setEnabled(browsing);
    cbDelete_MW->setEnabled(browsing);
    cbClose->setEnabled(browsing);
    btnTest->setEnabled(browsing);
    cbClose->setVisible(browsing);
    cbCancel_MW->setEnabled(!browsing);
    cbSave->setEnabled(!browsing);
    cbSave->setVisible(!browsing);
    cbSave->setDefault(!browsing);
    cbClose->setDefault(browsing);
}

// The new record exists only as a pending append, so the list is not refilled until Save. Since
// the state has left Browse, typing into the form goes on with this append instead of opening an
// edit.
void TQZMiddleWare::cbAdd_MWClick() {
    Rules.append();
    Rules.setFieldValue("QZMiddleWare", std::string("UnNamed"));
    Rules.setFieldValue("QZWordType", std::string(kWordTypes[0]));
    for (const char* offset :
         {"QZOffsetToObjectIdentifier", "QZOffsetToEntryName", "QZOffsetToTableIdentifier"})
        Rules.setFieldValue(offset, 0);
    Rules.setFieldValue("QZAttributeScope1", std::string(kScopes[0]));
    showCurrent();
    StateChanged();
}

// Also reached through Esc by way of reject. The widgets still hold the discarded texts after the
// cancel, so they are read again from the table.
void TQZMiddleWare::cbCancel_MWClick() {
    if (Rules.state() == MemoryTable::State::Browse)
        return;
    Rules.cancel();
    showCurrent();
    StateChanged();
}

void TQZMiddleWare::cbDelete_MWClick() {
    if (Rules.recordCount() == 0)
        return;
    // Taken before the question, as the record must still be there to name it.
    const std::string name = Rules.fieldValue("QZMiddleWare").toString();
    if (!platform::dialogs().askYesNo("Delete the middleware " + name + "?", false))
        return;
    Rules.remove();
    fillList();
    showCurrent();
    StateChanged();
    writeRules();
}

// The focus may be null: some callers have no field to point at, and a lookup by object name can
// come back empty.
void TQZMiddleWare::error(const std::string& message, QWidget* focus) {
    platform::dialogs().showMessage(message, platform::DialogKind::Error);
    if (focus != nullptr)
        focus->setFocus();
}

// Every failure returns before StateChanged, with the dialog still set for editing and the typed
// texts in place, so the user can correct them and save again.
void TQZMiddleWare::cbSaveClick() {
    if (Rules.state() == MemoryTable::State::Browse)
        return;
    auto s = [](QLineEdit* e) { return e->text().toStdString(); };
    // Filled by position, so the order must match the members of MiddlewareTexts. All are strings,
    // and two swapped entries would still compile.
    workbench::MiddlewareTexts texts{s(dbeQZMiddleWare), s(dbeQZWord), s(dbeQZHardIdentifier),
                                     s(dbeQZHardEntryName), s(dbeQZOffsetToObjectIdentifier),
                                     s(dbeQZOffsetToEntryName), s(dbeQZOffsetToTableIdentifier),
                                     s(dbeQZSkipPrefix), s(dbeQZAddPrefix), s(dbeQZSkipSuffix),
                                     s(dbeQZAttribute2)};
    try {
        if (std::optional<workbench::MiddlewareCheckFailure> failure =
                workbench::checkMiddlewareRule(texts)) {
            // The check names the widget at fault by its object name, so the names given in the
            // constructor must agree with those the check returns.
            error(failure->message, findChild<QWidget*>(QString::fromStdString(failure->focus)));
            return;
        }
        // An empty box is stored as null, not as an empty string; the text helper turns it back
        // into an empty box.
        auto put = [this](const char* field, const std::string& value) {
            Rules.setFieldValue(field, value.empty() ? platform::Variant::null()
                                                     : platform::Variant(value));
        };
        // Names are compared trimmed: "A " and "A" would read back as one rule.
        put("QZMiddleWare", std::string(platform::trim(texts.name)));
        put("QZWord", texts.word);
        put("QZWordType", dbdQZWordType->currentText().toStdString());
        put("QZHardIdentifier", texts.hardIdentifier);
        put("QZHardEntryName", texts.hardEntryName);
        // The offsets are stored as numbers, not as typed: " 100012 " is trimmed and becomes
        // 100012. An exception from the parsing ends in the handler below, before anything is
        // posted.
        Rules.setFieldValue("QZOffsetToObjectIdentifier",
                            platform::parseDecimal(platform::trim(texts.objectOffset)));
        Rules.setFieldValue("QZOffsetToEntryName",
                            platform::parseDecimal(platform::trim(texts.entryOffset)));
        Rules.setFieldValue("QZOffsetToTableIdentifier",
                            platform::parseDecimal(platform::trim(texts.tableOffset)));
        put("QZCRUD", cboCRUD->currentText().toStdString());
        put("QZSkipPrefix", texts.skipPrefix);
        put("QZAddPrefix", texts.addPrefix);
        put("QZSkipSuffix", texts.skipSuffix);
        put("QZAttributeScope1", dbdQZAttribute1->currentText().toStdString());
        put("QZAttributeScope2", texts.scopeValue);
    } catch (const std::exception& failure) {
        error(failure.what());
        return;
    }
    try {
        Rules.post();
    } catch (const platform::Exception& failure) {
        // A duplicate name is recognised only by the words "Key violation" in the table's message;
        // any other failure is shown as it came.
        const std::string message = failure.what();
        if (message.find("Key violation") != std::string::npos)
            error("Another middleware allready has this Name, change the given Name.",
                  dbeQZMiddleWare);
        else
            error(message);
        return;
    }
    // The list must hold the new name before showCurrent can select it. The file comes last, so if
    // writing fails the rule is still in the table and the dialog is already back to browsing.
    fillList();
    showCurrent();
    StateChanged();
    writeRules();
}

// Failures are shown here and go no further, because the change to the table has already been
// made. Answering No leaves the file as it is and the change in the table alone.
void TQZMiddleWare::writeRules() {
    try {
        if (!RulesFileName.empty()) {
            if (m_rulesFileIncomplete &&
                !platform::dialogs().askYesNo("The middleware rules file " + RulesFileName +
                                                  " could not be read completely. Replace it "
                                                  "with the rules shown here?",
                                              false))
                return;
            SaveCDS_MIDDLEWAREToFile(RulesFileName);
            // Cleared only once the write has succeeded. After a failure or a No the question
            // comes again with the next change.
            m_rulesFileIncomplete = false;
        } else {
            Rules.saveToFile(platform::programFolder() + "QZLIB0140.bin",
                             platform::AtomicWriteOptions{true});
        }
    } catch (const std::exception& failure) {
        error(failure.what());
    }
}

void TQZMiddleWare::SaveCDS_MIDDLEWAREToFile(const std::string& FileName) {
    try {
        // The whole text is built before the write begins, so a failure while composing it does
        // not touch the existing file.
        platform::writeFileAtomically(FileName, engine::rulesFileText(Rules));
    } catch (...) {
        platform::reraise("TQZMiddleWare.SaveCDS_MIDDLEWAREToFile");
    }
}

// Runs only while browsing, so the test works with posted rules and the name box shows the current
// record's name.
void TQZMiddleWare::btnTestClick() {
    if (Rules.state() != MemoryTable::State::Browse || Rules.recordCount() == 0)
        return;
    TQZMiddleWareTest test(this, BaseFunctions, Rules, DataBases,
                           dbeQZMiddleWare->text().toStdString());
    // Places the test window 100 to the left of this dialog and 20 above its lower edge: with the
    // dialog at 300, 200 and 440 high, it goes to 200, 620.
    test.move(x() - 100, y() + height() - 20);
    test.exec();
}

void TQZMiddleWare::dbdQZAttribute1Change() {
    const bool application = dbdQZAttribute1->currentText() == "Application named";
    dbeQZAttribute2->setToolTip(
        application ? "Special options: *MyApp*, *MyApp, MyApp* is wildcard" : "");
}

// False means stay open with the edit untouched. True means a pending edit has been dropped and
// the table closed, after which its records can no longer be used by this dialog.
bool TQZMiddleWare::MWCloseQuery() {
    if (Rules.state() != MemoryTable::State::Browse) {
        if (platform::dialogs().ask({"Unsaved changes will be lost. Close anyway?",
                                     platform::DialogKind::Warning,
                                     {platform::DialogButton::Yes, platform::DialogButton::No},
                                     platform::DialogButton::No}) != platform::DialogButton::Yes)
            return false;
        Rules.cancel();
        StateChanged();
    }
    Rules.close();
    return true;
}

void TQZMiddleWare::cbCloseClick() { close(); }

void TQZMiddleWare::closeEvent(QCloseEvent* event) {
    // A closed table shows that the question has already been settled, so a further close event
    // passes without asking again or closing twice.
    if (!Rules.isOpen() || MWCloseQuery()) {
        event->accept();
        // The base version is named on purpose: this class's own reject would call close and come
        // back here.
        QDialog::reject();
    } else {
        event->ignore();
    }
}

// While a rule is being edited the first Esc only cancels the edit and the dialog stays; a second
// one closes it. The table is checked for being open before its state is read.
void TQZMiddleWare::reject() {
    // Esc answers Cancel while editing; otherwise it closes like Close.
    if (Rules.isOpen() && Rules.state() != MemoryTable::State::Browse)
        cbCancel_MWClick();
    else
        close();
}

namespace {

// Constructed during static initialisation, it registers the dialog under its class name. The
// listed argument types have to match the constructor's, owner first and engine second.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZMiddleWare, QWidget*, TQZBaseFunctions*>("TQZMiddleWare");
});

} // namespace
