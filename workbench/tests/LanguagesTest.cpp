// The Languages and Editors dialogs on a real language store and store file:
// extensions split, trimmed, checked and joined back, the editor columns, the
// enabling that follows the edit state, and the close question.

#include "SettingsFixture.h"

#include <workbench/LanguagesModel.h>
#include <workbench/TQZEditors.h>
#include <workbench/TQZLanguages.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <platform/Text.h>

namespace {

using settingstest::Button;

TEST(ExtensionTextTest, SplitTrimsAndJoinFollowsEachWithASemicolon) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Empty pieces vanish wherever they occur, so a closing semicolon makes no difference: " .cs ;
    // .csproj;" gives .cs and .csproj, and ";;" gives nothing.
    const Case cases[] = {
        {".java;.project", {".java", ".project"}},
        {".java;.project;", {".java", ".project"}},
        {" .cs ; .csproj;", {".cs", ".csproj"}},
        {".nat", {".nat"}},
        {"", {}},
        {";;", {}},
        {".a;;.b", {".a", ".b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(workbench::splitExtensions(c.text), c.pieces);
    }
    // Joining also puts a semicolon behind the last piece, so ".java;.project" comes back one
    // character longer after a split and a join.
    EXPECT_EQ(workbench::joinExtensions({".java", ".project"}), ".java;.project;");
    EXPECT_EQ(workbench::joinExtensions({}), "");
}

class LanguagesTest : public settingstest::SettingsTest {
protected:
    // The three rows cover the ways the text may be stored: without a closing semicolon, with
    // blanks around the pieces, and with a closing semicolon. Java is current when a test starts.
    void SetUp() override {
        languages.open();
        addLanguage(30370, "Java", ".java;.project");
        addLanguage(20550, "Natural", " .nat ; .nsp ");
        addLanguage(30360, "CSharp", ".cs;");
        languages.first();
    }
    void addLanguage(std::int32_t id, const std::string& name, const std::string& extensions) {
        languages.append();
        languages.setFieldValue("QZLanguageID", id);
        languages.setFieldValue("QZLanguageName", name);
        languages.setFieldValue("QZFileExtensions", extensions);
        languages.post();
    }
    // QZFileExtensions of a language as the store file holds it.
    std::string storedExtensions(const std::string& name) {
        // Reads into a fresh table, so the answer comes from the file and not from the rows in
        // memory.
        platform::MemoryTable stored = settingstest::designedLanguages();
        stored.loadFromFile(home.file("QZLIB0120.bin"));
        EXPECT_TRUE(stored.locate("QZLanguageName", platform::Variant(name)));
        return stored.fieldValue("QZFileExtensions").toString();
    }

    platform::MemoryTable languages = settingstest::designedLanguages();
};

// Choosing a language only moves the store's row. The list keeps the old extensions until
// PopulateExtensions is called again.
TEST_F(LanguagesTest, TheExtensionsOfTheChosenLanguageShowTrimmed) {
    workbench::LanguageStore store(languages, folder());
    store.open();
    workbench::ExtensionList list(store);
    list.PopulateExtensions();
    EXPECT_EQ(list.extensions(), (std::vector<std::string>{".java", ".project"}));
    ASSERT_TRUE(store.choose("Natural"));
    list.PopulateExtensions();
    EXPECT_EQ(list.extensions(), (std::vector<std::string>{".nat", ".nsp"}));
    EXPECT_EQ(list.edited(), ".nat"); // the first row is current
}

// A save either goes through to the column and the file or leaves both as they were, with the edit
// still pending so that the user can correct it.
TEST_F(LanguagesTest, SaveChecksTheDotAndWritesTheJoinedList) {
    struct Case {
        const char* title;
        bool add;         // a new row, else the current one changed
        std::string text; // what the user typed
        std::vector<std::string> messages;
        bool saved;
        std::string stored; // QZFileExtensions after
    };
    // The starting text has no closing semicolon and a saved one has, so a stored ".java;.project"
    // proves that a refused save did not write the list back. The new ".jav" ends up ahead of
    // ".java", not at the end. The last case is 1 + 16 = 17 characters, one more than the column
    // takes.
    const Case cases[] = {
        {"a new extension", true, ".jav", {}, true, ".jav;.java;.project;"},
        {"an empty extension",
         true,
         "",
         {"At least a dot (.) must be entered, change the Extension."},
         false,
         ".java;.project"},
        {"no dot",
         true,
         "cs",
         {"First character must be a dot (.), change the Extension."},
         false,
         ".java;.project"},
        {"the current one changed", false, ".jsp", {}, true, ".jsp;.project;"},
        {"an extension it has already",
         true,
         ".project",
         {"Table 'CDS_EXTENSIONS': Key violation: index 'CDS_EXTENSIONSIndex' already has a row "
          "with EXTENSION = '.project'"},
         false,
         ".java;.project"},
        {"one longer than the list's column",
         true,
         "." + std::string(16, 'x'),
         {"Table 'CDS_EXTENSIONS': Field 'EXTENSION' holds 17 characters, more than its width of "
          "16"},
         false,
         ".java;.project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        // Removed for every case, so that the file's existence afterwards tells whether this very
        // save wrote it.
        std::filesystem::remove(home.file("QZLIB0120.bin"));
        languages.first();
        languages.edit();
        // Undoes what an earlier case saved, since all cases share one language table.
        languages.setFieldValue("QZFileExtensions", std::string(".java;.project"));
        languages.post();
        workbench::LanguageStore store(languages, folder());
        store.open();
        workbench::ExtensionList list(store);
        list.PopulateExtensions();
        if (c.add) {
            list.add();
            // A new row starts with the dot already in it, so the empty case has to clear the text
            // on purpose.
            EXPECT_EQ(list.edited(), ".");
        }
        list.setEdited(c.text);
        EXPECT_EQ(list.save(), c.saved);
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_EQ(list.browsing(), c.saved);
        EXPECT_EQ(store.text("QZFileExtensions"), c.stored);
        EXPECT_EQ(home.exists("QZLIB0120.bin"), c.saved);
        if (c.saved) {
            EXPECT_EQ(storedExtensions("Java"), c.stored);
            EXPECT_EQ(permissions("QZLIB0120.bin"),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }
}

TEST_F(LanguagesTest, AJoinedListLongerThanTheColumnIsRefusedNotCut) {
    // 15 extensions of 16 characters and their ";" take 255 characters, the column's width.
    std::vector<std::string> full;
    // Each entry is a dot, fourteen times "a" and a last letter from "a" to "o": 16 characters,
    // and all different, because the list refuses duplicates.
    for (int i = 0; i < 15; ++i)
        full.push_back("." + std::string(14, 'a') + static_cast<char>('a' + i));
    languages.first();
    languages.edit();
    // Joined, the list has 15 * 17 = 255 characters. Cutting the last semicolon leaves 254, which
    // still splits into the same 15 extensions.
    languages.setFieldValue("QZFileExtensions", workbench::joinExtensions(full).substr(0, 254));
    languages.post();
    workbench::LanguageStore store(languages, folder());
    store.open();
    workbench::ExtensionList list(store);
    list.PopulateExtensions();
    ASSERT_EQ(list.extensions(), full);
    // The current row changed to a text as long as before still fits.
    list.setEdited("." + std::string(15, 'z'));
    EXPECT_TRUE(list.save());
    // The replacement also has 16 characters, so the rejoined list, now with its last semicolon,
    // fills the column to exactly 255.
    EXPECT_EQ(platform::characterCount(store.text("QZFileExtensions")), 255u);
    list.add();
    // Even this short extension needs three more characters with its semicolon, which makes 258.
    list.setEdited(".x");
    EXPECT_FALSE(list.save());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"The Extensions of a language take at most 255 characters, "
                                       "this Extension does not fit."});
    EXPECT_FALSE(list.browsing());
    // The refused row is still being edited and does not count among the extensions.
    EXPECT_EQ(list.extensions().size(), 15u);
    EXPECT_EQ(storedExtensions("Java"), store.text("QZFileExtensions"));
}

// Removing .java, the current row, reaches the file without a call to save. The next removal would
// leave the language without any extension, so it is refused with a warning and the file stays as
// it is.
TEST_F(LanguagesTest, DeleteKeepsOneExtensionAndWritesAtOnce) {
    workbench::LanguageStore store(languages, folder());
    store.open();
    workbench::ExtensionList list(store);
    list.PopulateExtensions();
    EXPECT_TRUE(list.remove());
    EXPECT_EQ(store.text("QZFileExtensions"), ".project;");
    EXPECT_EQ(storedExtensions("Java"), ".project;");
    EXPECT_FALSE(list.remove());
    EXPECT_EQ(
        dialogs.texts(),
        std::vector<std::string>{
            "At least one file extension need to exist, delete not allowed."});
    EXPECT_EQ(dialogs.transcript().front().request.kind, platform::DialogKind::Warning);
    EXPECT_EQ(storedExtensions("Java"), ".project;");
}

// Walks one dialog through browsing, adding, a refused and a corrected save, editing in place, and
// closing with a change pending.
TEST_F(LanguagesTest, TheDialogFollowsTheEditStateAndAsksBeforeClosing) {
    languages.setFilterEquals("QZLanguageName", platform::Variant("CSharp"));
    languages.setFiltered(true); // left by an engine look-up
    TQZLanguages dialog(nullptr, languages, {"OLEucDB"});
    EXPECT_EQ(dialog.windowTitle(), "Languages");
    ASSERT_NE(dialog.findChild<QLabel*>("Label1"), nullptr);
    EXPECT_EQ(dialog.Label1->text(), "Choose language:");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("GroupBox1")->title(), " Source files Extension: ");
    // All three languages are listed, so the filter for CSharp no longer applies once the dialog
    // is built.
    ASSERT_EQ(dialog.findChild<QListWidget*>("dblLANGUAGES")->count(), 3);
    EXPECT_EQ(dialog.dblLANGUAGES->currentItem()->text(), "Java");
    auto* grid = dialog.findChild<QTableWidget*>("dbgEXTENSIONS");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Extension");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), ".project");
    struct Caption {
        const char* name;
        const char* caption;
    };
    for (const Caption& b : {Caption{"cbAdd_EXT", "Add"}, Caption{"cbDelete_EXT", "Delete"},
                             Caption{"cbCancel_EXT", "Cancel"}, Caption{"cbSave_EXT", "Save"},
                             Caption{"cbClose_LANGUAGES", "Close"}}) {
        SCOPED_TRACE(b.name);
        auto* button = dialog.findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
    }
    // While browsing, the user may switch language, add or delete; there is nothing to cancel or
    // save.
    auto browseState = [&] {
        return dialog.dblLANGUAGES->isEnabled() && dialog.cbAdd_EXT->isEnabled() &&
               dialog.cbDelete_EXT->isEnabled() && !dialog.cbCancel_EXT->isEnabled() &&
               !dialog.cbSave_EXT->isEnabled();
    };
    // Each of the five controls must be the reverse of browseState. Testing for !browseState()
    // instead would already pass if a single control had changed.
    auto editState = [&] {
        return !dialog.dblLANGUAGES->isEnabled() && !dialog.cbAdd_EXT->isEnabled() &&
               !dialog.cbDelete_EXT->isEnabled() && dialog.cbCancel_EXT->isEnabled() &&
               dialog.cbSave_EXT->isEnabled();
    };
    EXPECT_TRUE(browseState());

    // Row 1 is Natural, and its cells must show the extensions without the blanks they are stored
    // with.
    dialog.dblLANGUAGES->setCurrentRow(1);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), ".nat");

    dialog.cbAdd_EXT->click();
    EXPECT_TRUE(editState());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 0)->text(), ".");
    // Setting a cell's text raises the table's change signals just as typing does, so the dialog
    // takes the text over.
    grid->item(2, 0)->setText("nsx");
    dialog.cbSave_EXT->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "First character must be a dot (.), change the Extension."});
    EXPECT_TRUE(editState());
    // The refused row is still open for editing, so the same cell can be corrected and saved
    // again.
    grid->item(2, 0)->setText(".nsx");
    dialog.cbSave_EXT->click();
    EXPECT_TRUE(browseState());
    EXPECT_EQ(storedExtensions("Natural"), ".nat;.nsp;.nsx;");

    // Changing an existing cell starts an edit by itself, without the Add button.
    grid->item(0, 0)->setText(".natx");
    EXPECT_TRUE(editState());
    dialogs.clear();
    // The answer has to be queued before close(), because the question is asked during that call.
    // close() returns false when the dialog stays open.
    dialogs.script({Button::No});
    EXPECT_FALSE(dialog.close());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Unsaved changes will be lost. Close anyway?"});
    EXPECT_TRUE(editState());
    dialogs.script({Button::Yes});
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(languages.isOpen());
    // The pending .natx was given up with the dialog: the file still holds .nat.
    EXPECT_EQ(storedExtensions("Natural"), ".nat;.nsp;.nsx;");
}

// Escape normally closes a QDialog. While an extension is pending it must only cancel that: the
// dialog stays visible, the new row disappears and no file is written.
TEST_F(LanguagesTest, EscapeCancelsThePendingExtension) {
    TQZLanguages dialog(nullptr, languages, {});
    dialog.show();
    dialog.cbAdd_EXT->click();
    ASSERT_TRUE(dialog.cbCancel_EXT->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.extensions().browsing());
    EXPECT_EQ(dialog.dbgEXTENSIONS->rowCount(), 2);
    EXPECT_FALSE(home.exists("QZLIB0120.bin"));
}

TEST_F(LanguagesTest, ScreenshotOfTheLanguagesDialog) {
    TQZLanguages dialog(nullptr, languages, {});
    // The picture is not compared with a reference; the only check is that the helper returns more
    // than 3000.
    EXPECT_GT(settingstest::screenshot(dialog, "TQZLanguages"), 3000u);
}

// Follows the Editors dialog through typing, saving, choosing a program, cancelling and closing.
// Save and Close take turns: only one of them is visible at a time.
TEST_F(LanguagesTest, EditorsOffersCloseUntilAKeystrokeThenSaveAndCancel) {
    TQZEditors dialog(nullptr, languages, {});
    EXPECT_EQ(dialog.windowTitle(), "Editors");
    struct Label {
        const char* name;
        const char* caption;
    };
    for (const Label& l : {Label{"Label1", "Choose Language:"},
                           Label{"Label2", "Start command (overrides filetype default app):"},
                           Label{"Label3", "Name as part of WindowTitle (optional):"},
                           Label{"Label4", "Shortcut key for 'Find' (optional):"}}) {
        SCOPED_TRACE(l.name);
        auto* label = dialog.findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), l.caption);
    }
    EXPECT_EQ(dialog.findChild<QGroupBox*>("GroupBox1")->title(), " Edit editor settings: ");
    auto* keys = dialog.findChild<QComboBox*>("dblQZ_FINDSHORTCUTKEY");
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 4);
    EXPECT_EQ(keys->itemText(2), "CTRL+F ESCAPE CTRL+HOME CTRL+F");
    for (const char* name : {"dbeQZ_EDITORSTARTCOMMAND", "dbeQZ_EDITORNAME"})
        EXPECT_NE(dialog.findChild<QLineEdit*>(name), nullptr) << name;
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnGetExe")->text(), "...");
    // Needed for the checks below, since isVisible is false for every child of a window that is
    // not shown.
    dialog.show();
    // The state at rest: the language can be changed and Close is offered, while Save is hidden
    // and Cancel is disabled.
    auto onlyClose = [&] {
        return dialog.dblLANGUAGES->isEnabled() && !dialog.cbCancel_DB->isEnabled() &&
               !dialog.cbSave->isVisible() && dialog.cbClose->isVisible() &&
               dialog.cbClose->isEnabled();
    };
    EXPECT_TRUE(onlyClose());

    dialog.dblLANGUAGES->setCurrentRow(1);
    // Sent as real keystrokes, so the box emits textEdited; setText would not. The first of them
    // is enough to lock the language list, which keeps the edit on its own row.
    QTest::keyClicks(dialog.dbeQZ_EDITORNAME, "vi");
    EXPECT_FALSE(dialog.dblLANGUAGES->isEnabled());
    EXPECT_TRUE(dialog.cbCancel_DB->isEnabled());
    EXPECT_TRUE(dialog.cbSave->isVisible() && dialog.cbSave->isEnabled());
    EXPECT_FALSE(dialog.cbClose->isVisible());
    // lineEdit() is null for a combo box that is not editable, so this step also relies on the box
    // accepting free text.
    QTest::keyClicks(keys->lineEdit(), "ALT+F3"); // not among the items: kept as typed
    dialog.cbSave->click();
    EXPECT_TRUE(onlyClose());
    platform::MemoryTable stored = settingstest::designedLanguages();
    stored.loadFromFile(home.file("QZLIB0120.bin"));
    ASSERT_TRUE(stored.locate("QZLanguageName", platform::Variant("Natural")));
    EXPECT_EQ(stored.fieldValue("QZEditorName").toString(), "vi");
    EXPECT_EQ(stored.fieldValue("QZFindShortcutKey").toString(), "ALT+F3");

    // Cancelling the file dialog changes nothing; a chosen program becomes the command.
    dialog.chooseFile = [](const std::string&, const std::string&) { return std::nullopt; };
    // An empty optional stands for a cancelled choice, after which no edit may have begun.
    dialog.btnGetExe->click();
    EXPECT_TRUE(onlyClose());
    dialog.chooseFile = [](const std::string& filter, const std::string&) {
        EXPECT_EQ(filter, "Executable (*)");
        return std::optional<std::string>("/usr/bin/my editor");
    };
    dialog.btnGetExe->click();
    // The path contains a blank and is expected in the box as chosen, without quotes around it.
    EXPECT_EQ(dialog.dbeQZ_EDITORSTARTCOMMAND->text(), "/usr/bin/my editor");
    EXPECT_FALSE(dialog.cbClose->isVisible());
    dialog.cbCancel_DB->click();
    EXPECT_TRUE(onlyClose());
    // The start command was empty before the program was chosen, so cancelling must bring back the
    // empty text.
    EXPECT_EQ(dialog.dbeQZ_EDITORSTARTCOMMAND->text(), "");

    QTest::keyClicks(dialog.dbeQZ_EDITORSTARTCOMMAND, "x");
    dialogs.script({Button::No});
    EXPECT_FALSE(dialog.close());
    // After No the typed text is still there and the edit goes on.
    EXPECT_EQ(dialog.dbeQZ_EDITORSTARTCOMMAND->text(), "x");
    EXPECT_FALSE(dialog.cbClose->isVisible());
    dialogs.script({Button::Yes});
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(languages.isOpen());
    // The messages are not cleared in this test, so 2 means one question for each close and no
    // message from any earlier step.
    EXPECT_EQ(dialogs.texts().size(), 2u);
}

TEST_F(LanguagesTest, ScreenshotOfTheEditorsDialog) {
    TQZEditors dialog(nullptr, languages, {});
    EXPECT_GT(settingstest::screenshot(dialog, "TQZEditors"), 3000u);
}

// The dialog is shown first, because visibility and positions mean something only after it has
// been laid out.
TEST_F(LanguagesTest, TheEditorsDialogNamesThePlaceholdersBelowTheStartCommand) {
    TQZEditors dialog(nullptr, languages, {});
    dialog.show();
    QLabel* shown = dialog.findChild<QLabel*>("lblPlaceholders");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    for (const char* placeholder : {"{file}", "{line}", "{col}"})
        EXPECT_TRUE(shown->text().contains(placeholder)) << placeholder;
    // Right under the field, inside the same group, and not cut.
    const QRect field = dialog.dbeQZ_EDITORSTARTCOMMAND->geometry();
    // Geometry is relative to the parent widget, so comparing the positions of label and field
    // makes sense only if both have the same parent.
    EXPECT_EQ(shown->parentWidget(), dialog.dbeQZ_EDITORSTARTCOMMAND->parentWidget());
    EXPECT_GT(shown->geometry().top(), field.bottom());
    EXPECT_LT(shown->geometry().top(), dialog.findChild<QLabel*>("Label3")->geometry().top());
    // heightForWidth gives the height the text needs at the label's present width; a lower label
    // would cut off its last line.
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
    EXPECT_TRUE(dialog.dbeQZ_EDITORSTARTCOMMAND->toolTip().contains("{line}"));
}

} // namespace
