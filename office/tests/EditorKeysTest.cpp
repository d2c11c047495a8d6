// Keys typed into an editor on an X display: an X server of the test's own
// (Xvfb) and a small X program as the editor. Skipped where Xvfb is missing.

#include "EditorFixture.h"

#include <core/TQZItems.h>

#include <platform/Process.h>

#include <tests/support/VirtualDisplay.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

// "Work(1)" occurs once, so the query in SetUp can name its statement without doubt.
const char* const kSource = "namespace Shop\n"
                            "{\n"
                            "    public class Alpha\n"
                            "    {\n"
                            "        public void Run()\n"
                            "        {\n"
                            "            Work(1);\n"
                            "        }\n"
                            "    }\n"
                            "}\n";

// Each test hands one statement to a real editor process on a display of its own and reads back
// from the editor's log which keys arrived in which window. Messages to the user are collected by
// load.dialogs().
class EditorKeysTest : public officetest::EditorFixture {
protected:
    void SetUp() override {
        if (display.name().empty())
            GTEST_SKIP() << "no Xvfb";
        // The base fixture empties DISPLAY. It is set here, before any editor is started, because
        // a child process takes over the environment it finds at its start.
        useDisplay = std::make_unique<testsupport::ScopedEnv>("DISPLAY", display.name());
        load.write("shop/Alpha.cs", kSource);
        load.load();
        fileID = number("SELECT QZFileID FROM QZFILE WHERE QZFileName = 'Alpha.cs'");
        languageID = number("SELECT QZLanguageID FROM QZFILE WHERE QZFileID = " +
                            std::to_string(fileID));
        statement = TQZItem(fileID, 0, 0, 0, 0, 0, 0,
                            number("SELECT QZStatementID FROM QZROW WHERE QZRow LIKE '%Work(1)%'"), 0);
        // number() gives 0 when no row matches, so a failed load or a changed source text shows up
        // here and not as missing keys later.
        ASSERT_NE(statement.StatementID, 0);
    }
    // Hands the statement over with the key editor as the language's editor.
    void handOver(const std::string& Options, const std::string& Keys) {
        // The title contains the editor name "keyeditor" in other letter case, which is enough for
        // the window to be found. Options come last so that a test can add switches for the key
        // editor.
        setEditor(languageID,
                  std::string("'") + VN_KEY_EDITOR + "' --title 'KeyEditor - {file}' --log '" +
                      keyLog() + "' " + Options,
                  "keyeditor", Keys);
        TQZItems items;
        items.Items.push_back(statement);
        // The empty result does not mean the keys were typed: a window that is not found gives the
        // same. Tests have to look at the dialogs and the key log.
        EXPECT_EQ(load.engine().NewWindow("EditorController", "", "Main", &items,
                                          std::to_string(languageID)),
                  "");
    }
    std::string keyLog() { return scripts.file("keys.txt"); }
    std::string keys() {
        // The editor writes each key as it comes; give the last one a moment.
        TQZEditorController::Delay(300);
        return testsupport::TempFolder::readFile(keyLog());
    }

    // Declared before useDisplay and so destroyed after it: the X server outlives the setting that
    // names it.
    testsupport::VirtualDisplay display;
    std::unique_ptr<testsupport::ScopedEnv> useDisplay;
    std::int32_t fileID = 0;
    std::int32_t languageID = 0;
    TQZItem statement;
    // The editors end with the X server at the end of each test.
};

// CTRL+F opens the find dialog, and from then on the keys are logged under "find". The paste and
// Return are not in the given sequence; the hand-over adds them, passing the search text through
// the clipboard and then putting the user's text back.
TEST_F(EditorKeysTest, TheEditorGetsTheKeysInOrderAndTheClipboardStays) {
    QGuiApplication::clipboard()->setText("what the user had");
    handOver("", "CTRL+HOME CTRL+F");
    EXPECT_EQ(keys(), "main:C-Home\nmain:C-f\nfind:C-v\nfind:Return\n");
    EXPECT_TRUE(load.dialogs().texts().empty()) << load.dialogs().texts().front();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "what the user had");
}

// A character that cannot be typed costs only itself: CTRL+F and the search still follow, and the
// message quotes what was left out.
TEST_F(EditorKeysTest, ACharacterWithoutAKeyIsLeftOutAndTold) {
    handOver("", "\xEA\x99\xAE CTRL+F");
    EXPECT_EQ(keys(), "main:C-f\nfind:C-v\nfind:Return\n");
    EXPECT_EQ(load.dialogs().texts(),
              std::vector<std::string>{"No key of the keyboard types \"\xEA\x99\xAE\"; it is left out"});
}

// The editor gives up the focus after its first key, so CTRL+F, the paste and Return must not be
// sent, as they would land in another window.
TEST_F(EditorKeysTest, AFocusChangeStopsTheKeys) {
    handOver("--steal-after 1", "CTRL+HOME CTRL+F");
    EXPECT_EQ(keys(), "main:C-Home\n");
    EXPECT_EQ(load.dialogs().texts(),
              std::vector<std::string>{
                  "The editor's window lost the keyboard focus; the keys were not all typed"});
}

TEST_F(EditorKeysTest, NoMatchingWindowIsTold) {
    // handOver() is not used because its title would match. Here the editor does start, but its
    // title lacks the editor name, so no key is typed.
    setEditor(languageID, std::string("'") + VN_KEY_EDITOR + "' --title 'Other Program' --log '" +
                              keyLog() + "'",
              "keyeditor", "CTRL+F");
    TQZItems items;
    items.Items.push_back(statement);
    EXPECT_EQ(load.engine().NewWindow("EditorController", "", "Main", &items,
                                      std::to_string(languageID)),
              "");
    EXPECT_EQ(load.dialogs().texts(),
              std::vector<std::string>{"Could not find a Window with \"keyeditor\" as part of "
                                       "Title, check your Editor settings"});
    EXPECT_EQ(keys(), "");
}

} // namespace
