// The Source Databases form over a real store: components and captions, the
// type list, the enabling that follows the edit state, what a type change
// shows, the masked password, Delete's question and the close question.

#include "SettingsFixture.h"

#include <workbench/TQZSourceDatabases.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using settingstest::Button;
using settingstest::Db;

// The password part is what the masking test looks for; the host and the other parts must stay
// readable in the box.
const std::string kSecret = "Provider=PostgreSQL;Host=db;Database=src;User ID=vn;Password=s3cr3t!";

// Holds a two-row store and the form working on it. A test may prepare the store first, then calls
// open(), acts on the widgets, and checks the form, the store or the written file. Tests rely on
// the row order: Main is first and the default, Remote is second and carries the password.
class SourceDatabasesFormTest : public settingstest::SettingsTest {
protected:
    void SetUp() override {
        settingstest::fill(store, {{"Main", "OLEuc", "Provider=SQLite;Data Source=main.db", true},
                                   {"Remote", "OLEuc", kSecret, false}});
    }
    // Builds the form only when called, so a test can alter the store beforehand. The fixture owns
    // the form, and the returned reference is good until the next open() or the end of the test.
    TQZSourceDatabases& open() {
        dialog = std::make_unique<TQZSourceDatabases>(
            nullptr, store, std::vector<std::string>{"LangDef_Natural", "OLEucDB"});
        return *dialog;
    }
    // True only when the list, Add, Delete and Close are usable and Cancel and Save are not. It
    // uses isHidden because isVisible is false for every child of a form not yet shown, and some
    // tests never show it.
    bool browseState() const {
        return dialog->dblDATABASE->isEnabled() && dialog->cbAdd_DB->isEnabled() &&
               dialog->cbDelete_DB->isEnabled() && !dialog->cbCancel_DB->isEnabled() &&
               !dialog->cbSave->isEnabled() && dialog->cbSave->isHidden() &&
               dialog->cbClose->isEnabled() && !dialog->cbClose->isHidden();
    }
    // The mirror image of browseState. A half-switched form fails both, so a test asserts the
    // state it expects and does not negate the other.
    bool editState() const {
        return !dialog->dblDATABASE->isEnabled() && !dialog->cbAdd_DB->isEnabled() &&
               !dialog->cbDelete_DB->isEnabled() && dialog->cbCancel_DB->isEnabled() &&
               dialog->cbSave->isEnabled() && !dialog->cbSave->isHidden() &&
               !dialog->cbClose->isEnabled() && dialog->cbClose->isHidden();
    }
    // Selects a row by its exact name in the first column, as a user's click would make it
    // current. It returns void because ASSERT macros need that.
    void choose(const QString& name) {
        QList<QTreeWidgetItem*> found = dialog->dblDATABASE->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->dblDATABASE->setCurrentItem(found.front());
    }

    platform::MemoryTable store = settingstest::designedDatabases();
    // Declared after the store so that it is destroyed first, while the store it works on still
    // exists.
    std::unique_ptr<TQZSourceDatabases> dialog;
};

TEST_F(SourceDatabasesFormTest, ComponentsCarryTheirCaptions) {
    // With this filter on, only Remote would be listed. The two rows expected further down show
    // that the form does not inherit it.
    store.setFilterEquals("QZ_DBNAME", platform::Variant("Remote"));
    store.setFiltered(true); // left by an engine look-up
    TQZSourceDatabases& form = open();
    EXPECT_EQ(form.windowTitle(), "Source Databases");
    struct Caption {
        const char* name;
        const char* text;
    };
    for (const Caption& c :
         {Caption{"Label1", "Choose database:"}, Caption{"Label2", "Name:"},
          Caption{"Label3", "Type:"}, Caption{"lblConnString", "Connection string:"},
          Caption{"lblTips",
                  "High speed NOT Case-sensitive with any database through OLEDB-driver"}}) {
        SCOPED_TRACE(c.name);
        auto* label = form.findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.text);
    }
    // The comparison is exact, so the trailing spaces in the Add caption count, as do the spaces
    // around the group box title.
    for (const Caption& c : {Caption{"btnGetDBFile", "..."}, Caption{"cbCreate", "Create DB File"},
                             Caption{"cbAdd_DB", "Add    "}, Caption{"cbDelete_DB", "Delete"},
                             Caption{"cbCancel_DB", "Cancel"}, Caption{"cbSave", "Save"},
                             Caption{"cbClose", "Close"}}) {
        SCOPED_TRACE(c.name);
        auto* button = form.findChild<QPushButton*>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.text);
    }
    EXPECT_EQ(form.findChild<QGroupBox*>("GroupBox1")->title(), " Edit database settings: ");
    auto* isDefault = form.findChild<QCheckBox*>("dbcQZ_DBDEFAULT");
    ASSERT_NE(isDefault, nullptr);
    EXPECT_EQ(isDefault->text(), "Default database:");
    EXPECT_EQ(isDefault->toolTip(), "Takes effect at next start of Veltrane");
    ASSERT_NE(form.findChild<QLineEdit*>("dbeQZ_DBNAME"), nullptr);
    ASSERT_NE(form.findChild<QLineEdit*>("dbeQZ_DBCONNSTRING"), nullptr);
    auto* types = form.findChild<QComboBox*>("dbdQZ_DBTYPE");
    ASSERT_NE(types, nullptr);
    // Two names were passed to open(), but the list is Access and OLEuc: OLEucDB appears without
    // its ending, and LangDef_Natural gives no entry.
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Access");
    EXPECT_EQ(types->itemText(1), "OLEuc");
    // Every row, the default marked, the first current.
    auto* list = form.findChild<QTreeWidget*>("dblDATABASE");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Default");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "");
    EXPECT_EQ(form.dbeQZ_DBNAME->text(), "Main");
    EXPECT_EQ(form.dbdQZ_DBTYPE->currentText(), "OLEuc");
    EXPECT_TRUE(form.dbcQZ_DBDEFAULT->isChecked());
    EXPECT_TRUE(browseState());
    EXPECT_GT(settingstest::screenshot(form, "TQZSourceDatabases"), 5000u);
}

TEST_F(SourceDatabasesFormTest, TypingStartsAnEditThatCancelEnds) {
    TQZSourceDatabases& form = open();
    form.show();
    // Simulated keys count as user typing, so the box emits textEdited, which setText would not
    // do.
    QTest::keyClicks(form.dbeQZ_DBNAME, "X");
    EXPECT_TRUE(editState());
    // Escape is sent to the form itself; during an edit it must end the edit and leave the window
    // open.
    QTest::keyClick(&form, Qt::Key_Escape); // the Cancel button's key
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(browseState());
    EXPECT_EQ(form.dbeQZ_DBNAME->text(), "Main");
    form.cbAdd_DB->click();
    EXPECT_TRUE(editState());
    EXPECT_EQ(form.dbeQZ_DBNAME->text(), "UnNamed");
    EXPECT_EQ(form.dbdQZ_DBTYPE->currentText(), "Access");
    EXPECT_FALSE(form.btnGetDBFile->isHidden());
    // Save is refused while the name is still the one Add filled in, and the form stays in the
    // edit state so the user can correct it.
    form.cbSave->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                   "The default Name 'UnNamed' is not valid, change the Name."});
    EXPECT_TRUE(editState());
    // Some platforms never activate a test window, and then no widget can hold the focus; the
    // second half accepts that case.
    EXPECT_TRUE(form.dbeQZ_DBNAME->hasFocus() || !QApplication::focusWindow());
    form.cbCancel_DB->click();
    EXPECT_TRUE(browseState());
    // The cancelled Add leaves the two original rows, and no file was written along the way.
    EXPECT_EQ(settingstest::rowsOf(store).size(), 2u);
    EXPECT_FALSE(home.exists("QZLIB0110.bin"));
}

TEST_F(SourceDatabasesFormTest, ChoosingAccessAfterOLEucEmptiesTheConnectionAndShowsTheButtons) {
    TQZSourceDatabases& form = open();
    form.show();
    EXPECT_TRUE(form.btnGetDBFile->isHidden());
    EXPECT_TRUE(form.cbCreate->isHidden());
    EXPECT_FALSE(form.dbeQZ_DBCONNSTRING->text().isEmpty());
    form.dbdQZ_DBTYPE->setCurrentIndex(form.dbdQZ_DBTYPE->findText("Access"));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it itself.
    emit form.dbdQZ_DBTYPE->activated(form.dbdQZ_DBTYPE->currentIndex());
    EXPECT_TRUE(editState());
    EXPECT_EQ(form.dbeQZ_DBCONNSTRING->text(), "");
    EXPECT_FALSE(form.btnGetDBFile->isHidden());
    EXPECT_FALSE(form.cbCreate->isHidden());
    EXPECT_EQ(form.cbCreate->text(), "Create MDB File");
    EXPECT_EQ(form.lblConnString->text(), "Database file:");
    EXPECT_EQ(form.lblTips->text(),
              "Access is NOT Case-sensitive, works well up to 1,5 GB filesize");

    // The browse button fills the connection string for the chosen file.
    std::string filter;
    std::string start;
    // Stands in for the file dialog: it records the filter and start folder it is given and
    // returns a fixed path, which must then appear as the Data Source.
    form.chooseFile = [&](const std::string& f, const std::string& s) {
        filter = f;
        start = s;
        return std::optional<std::string>("/data/sales.mdb");
    };
    form.btnGetDBFile->click();
    EXPECT_EQ(filter, "Database file (*.mdb)");
    EXPECT_EQ(start, folder() + "VNDataBases");
    EXPECT_EQ(form.dbeQZ_DBCONNSTRING->text().toStdString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/sales.mdb;Persist Security "
              "Info=False");
}

TEST_F(SourceDatabasesFormTest, APasswordIsMaskedUnlessTheBoxIsBeingEdited) {
    TQZSourceDatabases& form = open();
    form.show();
    // Focus decides whether the mask is shown, and a widget gets focus only in the active window.
    QApplication::setActiveWindow(&form);
    choose("Remote");
    EXPECT_EQ(form.dbeQZ_DBNAME->text(), "Remote");
    const QString shown = form.dbeQZ_DBCONNSTRING->text();
    EXPECT_FALSE(shown.contains("s3cr3t")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Password=*****")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Host=db"));
    form.dbeQZ_DBCONNSTRING->setFocus();
    // Runs only where the platform granted the focus: entering the box shows the real string, and
    // leaving it brings the mask back.
    if (form.dbeQZ_DBCONNSTRING->hasFocus()) {
        EXPECT_EQ(form.dbeQZ_DBCONNSTRING->text().toStdString(), kSecret);
        form.dbeQZ_DBNAME->setFocus();
        EXPECT_FALSE(form.dbeQZ_DBCONNSTRING->text().contains("s3cr3t"));
    }
    // Editing changes the real string, never the mask.
    form.dbeQZ_DBCONNSTRING->setFocus();
    form.dbeQZ_DBCONNSTRING->setText(QString::fromStdString(kSecret + "x"));
    // setText does not emit textEdited, so the signal is sent by hand to make the change count as
    // the user's.
    emit form.dbeQZ_DBCONNSTRING->textEdited(form.dbeQZ_DBCONNSTRING->text());
    form.cbSave->click();
    EXPECT_TRUE(dialogs.texts().empty());
    const std::vector<Db> stored = settingstest::storedRows(home.file("QZLIB0110.bin"));
    ASSERT_EQ(stored.size(), 2u);
    // Row 1 is Remote. The file must hold the real string, now ending in s3cr3t!x, and not the
    // asterisks shown on screen.
    EXPECT_EQ(stored[1].connection, kSecret + "x");
}

TEST_F(SourceDatabasesFormTest, DeleteAsksFirstAndTheOnlyRowStays) {
    TQZSourceDatabases& form = open();
    choose("Remote");
    // The scripted answer is queued before the click, because the question is asked and answered
    // inside it.
    dialogs.script({Button::No});
    form.cbDelete_DB->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Delete the source database 'Remote'?"});
    EXPECT_EQ(form.dblDATABASE->topLevelItemCount(), 2);
    dialogs.script({Button::Yes});
    form.cbDelete_DB->click();
    EXPECT_EQ(form.dblDATABASE->topLevelItemCount(), 1);
    EXPECT_EQ(settingstest::storedRows(home.file("QZLIB0110.bin")).size(), 1u);
    // Drops the earlier questions, so the next check sees only the refusal. No answer is scripted,
    // since the last row is refused without asking.
    dialogs.clear();
    form.cbDelete_DB->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "At least one Database need to exist, delete not allowed."});
    EXPECT_EQ(form.dblDATABASE->topLevelItemCount(), 1);
}

TEST_F(SourceDatabasesFormTest, ClosingWithAnUnsavedEditAsks) {
    TQZSourceDatabases& form = open();
    form.show();
    QTest::keyClicks(form.dbeQZ_DBNAME, "2");
    dialogs.script({Button::No});
    // close() returns false when the form rejects the close event, as it does after a No; the
    // typed text and the edit state must survive.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.dbeQZ_DBNAME->text(), "Main2");
    EXPECT_TRUE(editState());
    dialogs.script({Button::Yes});
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // Closing the form also closes the store it was given.
    EXPECT_FALSE(store.isOpen());
    // The texts add up over both attempts, so the question appears twice. The outer parentheses
    // keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Unsaved changes will be lost. Close anyway?",
                                        "Unsaved changes will be lost. Close anyway?"}));
    // The typed Main2 never reached the store.
    EXPECT_EQ(settingstest::rowsOf(store).front().name, "Main");
}

} // namespace
