// The Other Settings dialog on a real VN.ini: what each control shows, what a
// change writes (and that nothing else is written), the numeric check, the
// font and file pickers, and the hints.

#include "SettingsFixture.h"

#include <workbench/OtherSettingsModel.h>
#include <workbench/TQZOtherSettings.h>

#include <platform/IniFile.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using workbench::OtherSettingsModel;

// Each test gets its own engine with a known font and works on the VN.ini in the home folder. The
// tests then check both what the controls show and what has reached the disk.
class OtherSettingsTest : public settingstest::SettingsTest {
protected:
    void SetUp() override {
        engine.WindowFontName = "MS Sans Serif";
        engine.WindowFontSize = 8;
    }
    // The file is opened anew on each call, so the answer is what is on disk and not what a dialog
    // remembers. The "<absent>" default tells a missing key from an empty value. Tests ask for
    // "QUERY" as well as "Query", relying on lookups that ignore case.
    std::string iniValue(const std::string& section, const std::string& key) const {
        return platform::IniFile(home.file("VN.ini")).readString(section, key, "<absent>");
    }

    TQZBaseFunctions engine{nullptr};
};

// Sections and keys are deliberately spelled differently from the names in the tests, such as
// WINDOWWIDTH against WindowWidth, and BPLPATH and [Custom] belong to no control. A write must
// find the existing line whatever its case and leave the rest alone.
const char* const kCommented = "; the site's own notes\r\n"
                               "[APPLICATION]\r\n"
                               "SPLASH=yes\r\n"
                               "BPLPATH=/opt/veltrane/bin\r\n"
                               "; keep the width small\r\n"
                               "WINDOWWIDTH=800\r\n"
                               "[Query]\r\n"
                               "HIDESYSTEM=YES\r\n"
                               "[Measure]\r\n"
                               "CONNECTIONSTRING=Provider=SQLite;Data Source=measure.db\r\n"
                               "[Custom]\r\n"
                               "Anything=kept\r\n";

TEST_F(OtherSettingsTest, EveryKeyOfTheTableRoundTripsKeepingCommentsAndUnknownKeys) {
    home.write("VN.ini", kCommented);
    struct Case {
        const char* component;
        const char* value;
        const char* section;
        const char* key;
        const char* shown; // what a fresh dialog shows afterwards
    };
    // Most values come back as they were given. The width is normalized: "0900" is stored and
    // shown as "900".
    const Case cases[] = {
        {"edtWidth", "0900", "Application", "WindowWidth", "900"},
        {"edtHeight", "600", "Application", "WindowHeight", "600"},
        {"edtFont", "Courier New 10", "Application", "Font", "Courier New 10"},
        {"cbSplash", "No", "Application", "Splash", "No"},
        {"cbWizard", "Yes", "Application", "Wizard", "Yes"},
        {"cbLoadDebugLog", "Yes", "Application", "Load_Debug", "Yes"},
        {"cbUserLog", "Yes", "Application", "UserLog", "Yes"},
        {"cbHideSystem", "No", "Query", "HideSystem", "No"},
        {"cbHideComputer", "Yes", "Query", "HideComputer", "Yes"},
        {"cbHideApplication", "Yes", "Query", "HideApplication", "Yes"},
        {"edtMWSFile", "/srv/VNMiddleWareSite.csv", "Load", "MiddleWareSettings",
         "/srv/VNMiddleWareSite.csv"},
        {"edtConnectionString", "Provider=SQLite;Data Source=other.db", "Measure",
         "ConnectionString", "Provider=SQLite;Data Source=other.db"},
    };
    OtherSettingsModel model(home.file("VN.ini"), "MS Sans Serif 8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_TRUE(model.SaveChange(c.component, c.value));
    }
    // A second model has to get its values from the file, so this proves they were saved and not
    // just kept in memory. The stored font "Courier New 10" also wins over the font passed to the
    // constructor.
    OtherSettingsModel reread(home.file("VN.ini"), "MS Sans Serif 8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(reread.shown(c.component), c.shown);
        EXPECT_EQ(iniValue(c.section, c.key), c.shown);
    }
    // The raw text shows what a parsed lookup would hide. A key already in the file keeps its own
    // spelling (WINDOWWIDTH=900), a new key takes the spelling of the table (WindowHeight=600), a
    // missing section is created, and lines still end in CR LF.
    const std::string text = read("VN.ini");
    for (const char* kept : {"; the site's own notes\r\n", "BPLPATH=/opt/veltrane/bin\r\n",
                             "; keep the width small\r\n", "[Custom]\r\nAnything=kept\r\n",
                             "SPLASH=No\r\n", "WINDOWWIDTH=900\r\n", "WindowHeight=600\r\n",
                             "[Load]\r\nMiddleWareSettings=/srv/VNMiddleWareSite.csv\r\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    // The comparison is exact: after the writes the owner can read and write the file, and group
    // and others have no rights at all.
    EXPECT_EQ(permissions("VN.ini"),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(OtherSettingsTest, WithoutKeysTheDefaultsShowAndOpeningAndClosingWritesNothing) {
    struct Case {
        const char* title;
        const char* ini; // nullptr: no VN.ini at all
    };
    const Case cases[] = {{"no file", nullptr},
                          {"no keys", "[Application]\r\n; nothing here\r\n[Query]\r\n"},
                          {"every key", kCommented}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The cases share one folder, so the file of the previous round has to go. Removing a file
        // that does not exist is not an error, which covers the first round and the one after "no
        // file".
        std::filesystem::remove(home.file("VN.ini"));
        if (c.ini != nullptr)
            home.write("VN.ini", c.ini);
        // The dialog takes its values from the file while it is constructed, so VN.ini must be in
        // place before this line.
        TQZOtherSettings dialog(nullptr, &engine);
        // This compares pointers, not text. It works because the last case holds the very pointer
        // kCommented.
        if (c.ini != kCommented) {
            EXPECT_EQ(dialog.edtWidth->text(), "1024");
            EXPECT_EQ(dialog.edtHeight->text(), "768");
            EXPECT_EQ(dialog.cbSplash->currentText(), "No");
            EXPECT_FALSE(dialog.cbHideSystem->isChecked());
            EXPECT_EQ(dialog.edtConnectionString->text(), "");
        } else {
            EXPECT_EQ(dialog.edtWidth->text(), "800");
            EXPECT_EQ(dialog.cbSplash->currentText(), "Yes"); // "yes" in the file
            EXPECT_TRUE(dialog.cbHideSystem->isChecked());
        }
        // None of the three files has a Font key, so the font of the engine is shown each time.
        EXPECT_EQ(dialog.edtFont->text(), "MS Sans Serif 8");
        for (QComboBox* list : {dialog.cbWizard, dialog.cbLoadDebugLog, dialog.cbUserLog})
            EXPECT_EQ(list->currentText(), "No");
        EXPECT_FALSE(dialog.cbHideComputer->isChecked());
        EXPECT_FALSE(dialog.cbHideApplication->isChecked());
        EXPECT_EQ(dialog.edtMWSFile->text(), "");
        // The focus passes through every box, then Close.
        dialog.show();
        // Qt gives a widget the keyboard focus only in the active window. Without this call the
        // boxes might never gain or lose focus, and the test would pass without exercising the
        // code that runs when a box is left.
        QApplication::setActiveWindow(&dialog);
        // Returning to the width at the end makes the connection string box lose the focus too.
        // Moving on to Close then leaves the width, so each of the three boxes has been left
        // unchanged at least once.
        for (QLineEdit* box :
             {dialog.edtWidth, dialog.edtHeight, dialog.edtConnectionString, dialog.edtWidth})
            box->setFocus();
        dialog.cbClose->setFocus();
        dialog.cbClose->click();
        EXPECT_FALSE(dialog.isVisible());
        // Rewriting the file with identical bytes would pass the text comparison below, so the
        // number of writes is checked as well.
        EXPECT_EQ(dialog.model().writes(), 0);
        // The text read is expected to be empty when there is no file. Only the existence check
        // tells that apart from an empty VN.ini that was created by mistake.
        EXPECT_EQ(home.exists("VN.ini"), c.ini != nullptr);
        EXPECT_EQ(read("VN.ini"), c.ini == nullptr ? "" : c.ini);
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(OtherSettingsTest, ChoosingYesAgainWritesExactlyYes) {
    home.write("VN.ini", "[Application]\r\nSplash=yes\r\nUserLog=yes\r\n");
    TQZOtherSettings dialog(nullptr, &engine);
    ASSERT_EQ(dialog.cbUserLog->currentText(), "Yes");
    // The box already shows "Yes", so setting the same index would emit no change signal.
    // QComboBox emits activated when the user picks an item, even the current one, and the test
    // emits it to stand for that pick. The write must happen although the shown value stays the
    // same, turning "yes" into "Yes".
    emit dialog.cbSplash->activated(dialog.cbSplash->findText("Yes"));
    emit dialog.cbUserLog->activated(dialog.cbUserLog->findText("Yes"));
    EXPECT_EQ(read("VN.ini"), "[Application]\r\nSplash=Yes\r\nUserLog=Yes\r\n");
    // The key is missing, so the box starts unchecked. The first click stores "Yes"; the second
    // stores "No" and does not remove the key.
    dialog.cbHideApplication->click();
    EXPECT_EQ(iniValue("QUERY", "HIDEAPPLICATION"), "Yes");
    dialog.cbHideApplication->click();
    EXPECT_EQ(iniValue("QUERY", "HIDEAPPLICATION"), "No");
}

TEST_F(OtherSettingsTest, WidthAndHeightMustBeDigits) {
    struct Case {
        const char* component;
        const char* text;
        const char* message; // nullptr: accepted
        const char* written;
    };
    // A sign, an exponent and a leading blank are all things a lenient number parser would take,
    // "1e3" as 1000 for instance. Only plain digits pass, and leading zeros are dropped on
    // writing: "0640" becomes "640".
    const Case cases[] = {
        {"edtWidth", "", "Value is reqiured", "<absent>"},
        {"edtWidth", "-1", "Value is not numeric", "<absent>"},
        {"edtHeight", "1e3", "Value is not numeric", "<absent>"},
        {"edtHeight", " 12", "Value is not numeric", "<absent>"},
        {"edtWidth", "9999", nullptr, "9999"},
        {"edtHeight", "0640", nullptr, "640"},
    };
    // An empty optional means the text is accepted; otherwise it would hold the message.
    EXPECT_EQ(OtherSettingsModel::CheckNumeric("12"), std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " '" + c.text + "'");
        // Each case starts without a file and without old messages, so "<absent>" proves that a
        // refused value was not written.
        std::filesystem::remove(home.file("VN.ini"));
        dialogs.clear();
        TQZOtherSettings dialog(nullptr, &engine);
        auto* box = dialog.findChild<QLineEdit*>(c.component);
        ASSERT_NE(box, nullptr);
        // Four characters at most, so 9999 is the largest size that can be entered.
        EXPECT_EQ(box->maxLength(), 4);
        box->setText(c.text);
        // Setting the text from code does not count as editing, so the check is called directly.
        // It does both jobs: a bad value brings up the message, a good one is written without a
        // further call.
        dialog.CheckNumeric(box);
        EXPECT_EQ(dialogs.texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // One side is made a std::string so that the characters are compared and not the
        // addresses.
        const char* key = std::string(c.component) == "edtWidth" ? "WindowWidth" : "WindowHeight";
        EXPECT_EQ(iniValue("Application", key), c.written);
    }
}

TEST_F(OtherSettingsTest, AnEditedBoxIsWrittenWhenLeftAndAnEmptyOneKeepsTheOldValue) {
    home.write("VN.ini", kCommented);
    TQZOtherSettings dialog(nullptr, &engine);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Selecting all and deleting goes through real key events, so the box counts as edited by the
    // user.
    dialog.edtConnectionString->setFocus();
    dialog.edtConnectionString->selectAll();
    QTest::keyClick(dialog.edtConnectionString, Qt::Key_Delete);
    dialog.edtWidth->setFocus(); // leaves the cleared box
    // The emptied box does not erase the key. The old connection string stays in the file, and no
    // message appears either, as the single message expected at the end shows.
    EXPECT_EQ(iniValue("MEASURE", "CONNECTIONSTRING"), "Provider=SQLite;Data Source=measure.db");
    dialog.edtWidth->selectAll();
    QTest::keyClicks(dialog.edtWidth, "1280");
    dialog.edtHeight->setFocus();
    EXPECT_EQ(iniValue("APPLICATION", "WINDOWWIDTH"), "1280");
    dialog.edtHeight->selectAll();
    // The box lets a letter be typed; the refusal comes only when the focus moves on.
    QTest::keyClicks(dialog.edtHeight, "x");
    dialog.edtWidth->setFocus();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Value is not numeric"});
    // The file never had a height, so any value here would have come from the refused "x".
    EXPECT_EQ(iniValue("APPLICATION", "WINDOWHEIGHT"), "<absent>");
}

TEST_F(OtherSettingsTest, AComponentNotInTheTableWritesNothing) {
    TQZOtherSettings dialog(nullptr, &engine);
    // The box is declared after the dialog and so is destroyed first, which takes it out of its
    // parent's child list. In the other order the dialog would delete an object that lives on the
    // stack.
    QLineEdit stranger(&dialog);
    stranger.setObjectName("edtStranger");
    stranger.setText("value");
    // The object name decides which setting a control belongs to. This one matches no entry, so a
    // message appears and VN.ini is not even created.
    dialog.SaveChange(&stranger);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Component not recognized"});
    EXPECT_FALSE(home.exists("VN.ini"));
}

TEST_F(OtherSettingsTest, TheFontButtonSetsTheEnginesFontAndWritesItOnlyWhenChanged) {
    TQZOtherSettings dialog(nullptr, &engine);
    std::pair<std::string, int> offered;
    // Replacing the callback keeps a modal font picker from opening. It records the font the
    // picker would start with, and the empty optional it returns stands for Cancel: engine, box
    // and file must stay as they were.
    dialog.chooseFont = [&](const std::string& name, int size) {
        offered = {name, size};
        return std::optional<std::pair<std::string, int>>();
    };
    dialog.btnFont->click();
    EXPECT_EQ(offered, (std::pair<std::string, int>{"MS Sans Serif", 8}));
    EXPECT_EQ(dialog.edtFont->text(), "MS Sans Serif 8");
    EXPECT_FALSE(home.exists("VN.ini"));
    dialog.chooseFont = [](const std::string&, int) {
        return std::optional<std::pair<std::string, int>>({"Courier New", 10});
    };
    // One click updates three places: the engine's name and size, the text in the box and the key
    // in the file. The box and the file hold name and size joined by a blank.
    dialog.btnFont->click();
    EXPECT_EQ(engine.WindowFontName, "Courier New");
    EXPECT_EQ(engine.WindowFontSize, 10);
    EXPECT_EQ(dialog.edtFont->text(), "Courier New 10");
    EXPECT_EQ(iniValue("APPLICATION", "FONT"), "Courier New 10");
}

TEST_F(OtherSettingsTest, TheMiddlewareFileIsChosenFromTheProgramFolder) {
    TQZOtherSettings dialog(nullptr, &engine);
    std::string filter;
    std::string start;
    dialog.chooseFile = [&](const std::string& f, const std::string& s) {
        filter = f;
        start = s;
        // This file is never created. The chosen path is taken as it is, shown and written at
        // once.
        return std::optional<std::string>(home.file("VNMiddleWareMine.csv"));
    };
    dialog.btnMWSFile->click();
    EXPECT_EQ(filter, "SettingsFile (VNMiddleWare*.csv)");
    EXPECT_EQ(start, folder());
    EXPECT_EQ(dialog.edtMWSFile->text().toStdString(), home.file("VNMiddleWareMine.csv"));
    EXPECT_EQ(iniValue("LOAD", "MIDDLEWARESETTINGS"), home.file("VNMiddleWareMine.csv"));
}

TEST_F(OtherSettingsTest, ControlsCarryTheirCaptionsAndHints) {
    TQZOtherSettings dialog(nullptr, &engine);
    EXPECT_EQ(dialog.windowTitle(), "Other Settings");
    struct Control {
        const char* name;
        const char* hint;
    };
    const char* next = "Takes effect at next start of Veltrane";
    const Control controls[] = {
        {"edtWidth", next},
        {"edtHeight", next},
        {"edtFont", "Takes effect at once"},
        {"btnFont", "Takes effect at once"},
        {"cbSplash", next},
        {"cbWizard", next},
        {"cbLoadDebugLog", "Takes effect at next Load"},
        {"cbUserLog", next},
        {"cbHideSystem", "Takes effect at next new Query window"},
        {"cbHideComputer", "Takes effect at next new Query window"},
        {"cbHideApplication", "Takes effect at next new Query window"},
        {"edtMWSFile", "Takes effect at once"},
        {"btnMWSFile", "Takes effect at once"},
        {"edtConnectionString", "Takes effect at next start of Measure"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        // Lookup is by object name, the same name SaveChange goes by, so renaming a control breaks
        // its saving as well as this test. A missing one gives null, and the assertion stops
        // before it is used.
        auto* widget = dialog.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->toolTip(), c.hint);
    }
    std::vector<QString> titles;
    // Group boxes are found in the order in which they were added to their parent, so the list
    // below fixes their order as well as their titles.
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        titles.push_back(box->title());
    EXPECT_EQ(titles, (std::vector<QString>{
                          " Windows: ", " Startup: ", " Logging: ", " Query Result Columns: ",
                          " MiddleWare: ", " Measure Database for APM: "}));
    EXPECT_TRUE(dialog.edtFont->isReadOnly());
    EXPECT_TRUE(dialog.edtMWSFile->isReadOnly());
    EXPECT_EQ(dialog.cbHideComputer->text(), "Hide Computer");
    EXPECT_EQ(dialog.cbClose->text(), "Close");
    EXPECT_TRUE(dialog.cbClose->isDefault());
    EXPECT_EQ(dialog.cbSplash->count(), 2);
    EXPECT_EQ(dialog.cbSplash->itemText(0), "Yes");
    EXPECT_GT(settingstest::screenshot(dialog, "TQZOtherSettings"), 5000u);
}

} // namespace
