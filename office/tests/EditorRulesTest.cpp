// The editor hand-over's plain rules: the start command's argument vector, the
// window and find-dialog titles, and the key-sequence language.

#include <office/EditorRules.h>

#include <platform/Exception.h>

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using office::EditorKey;
using office::EditorKeyStep;

// The steps as a person would read them: "Control down", "F tap" for a
// character's down and up, "pause".
std::string describe(const std::vector<EditorKeyStep>& Steps) {
    // Each step becomes one part, and parts are joined by ", ". Down and up stay separate so that
    // the expected texts show how long a modifier is held.
    std::string text;
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        const EditorKeyStep& step = Steps[i];
        std::string part;
        switch (step.action) {
        case EditorKeyStep::Action::Pause:
            part = "pause";
            break;
        case EditorKeyStep::Action::Down:
        // Down and Up share the naming of the key and differ only in the last word.
        case EditorKeyStep::Action::Up: {
            std::string key;
            switch (step.key) {
            case EditorKey::Control: key = "Control"; break;
            case EditorKey::Shift: key = "Shift"; break;
            case EditorKey::Home: key = "Home"; break;
            case EditorKey::Escape: key = "Escape"; break;
            case EditorKey::Enter: key = "Enter"; break;
            case EditorKey::Character:
                // The character is a single code point; going through QString gives its UTF-8
                // bytes, which is what the expected texts are written in.
                key = QString::fromUcs4(&step.character, 1).toStdString();
                break;
            // A pause belongs to the action, not to a key pressed or released; "?" appears in no
            // expected text, so such a step fails the comparison.
            case EditorKey::Pause: key = "?"; break;
            }
            part = key + (step.action == EditorKeyStep::Action::Down ? " down" : " up");
            break;
        }
        }
        text += (i == 0 ? "" : ", ") + part;
    }
    return text;
}

TEST(EditorRulesTest, KeySequencesBecomeKeysInOrder) {
    struct Case {
        const char* name;
        const char* command;
        const char* steps;
    };
    // Modifiers go down in the order written, hold for exactly one key and come up in reverse
    // order, then a pause follows. So "CTRL+FX" types X without Control, and "F3" is the two
    // characters F and 3. Blanks only separate, and two in a row add nothing. A modifier with no
    // key after it is released again, without a pause.
    const Case cases[] = {
        {"home-then-find", "CTRL+HOME CTRL+F",
         "Control down, Home down, Home up, Control up, pause, "
         "Control down, F down, F up, Control up, pause"},
        {"shift-and-control", "SHIFT+CTRL+F",
         "Shift down, Control down, F down, F up, Control up, Shift up, pause"},
        {"lower-case-is-the-same", "ctrl+f", "Control down, F down, F up, Control up, pause"},
        {"no-function-keys", "F3", "F down, F up, pause, 3 down, 3 up, pause"},
        {"modifier-held-for-one-key", "CTRL+FX",
         "Control down, F down, F up, Control up, pause, X down, X up, pause"},
        {"escape-and-blanks", "ESCAPE  HOME",
         "Escape down, Escape up, pause, Home down, Home up, pause"},
        {"a-trailing-modifier-is-released", "CTRL+", "Control down, Control up"},
        {"latin-1-upper-cased", "é", "\xC3\x89 down, \xC3\x89 up, pause"},
        {"empty", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(office::editorKeySteps(row.command)), row.steps);
    }
}

// The command is split into words and the placeholders are filled in afterwards, so whatever the
// path contains stays within one argument.
TEST(EditorRulesTest, TheStartCommandBecomesAnArgumentVector) {
    struct Case {
        const char* name;
        const char* command;
        std::vector<std::string> arguments;
    };
    // Blanks, both kinds of quotes, "$(" and ";" would each be split or interpreted by a shell;
    // the path must arrive unchanged.
    const std::string path = "/src/my dir/it's $(x); \"q\".cs";
    const Case cases[] = {
        {"placeholders-in-words", "gedit +{line}:{col} {file}", {"gedit", "+12:7", path}},
        {"no-file-means-last", "vim '+call cursor({line}, {col})'",
         {"vim", "+call cursor(12, 7)", path}},
        {"file-inside-a-word", "ed --open={file}", {"ed", "--open=" + path}},
        {"quoted-program", "'/opt/my editor/ed' -n", {"/opt/my editor/ed", "-n", path}},
        {"empty-opens-with-the-desktop", "  ", {"xdg-open", path}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(office::editorArguments(row.command, path, 12, 7), row.arguments);
    }
    // A path that holds a placeholder's text is not taken for one.
    EXPECT_EQ(office::editorArguments("ed {file} {line}", "/a/{line}.cs", 3, 1),
              (std::vector<std::string>{"ed", "/a/{line}.cs", "3"}));
    // A quote that is never closed throws instead of starting a program with guessed arguments.
    EXPECT_THROW(office::editorArguments("ed 'open", path, 1, 1), platform::Exception);
}

TEST(EditorRulesTest, TheEditorWindowIsFoundByItsTitle) {
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        const char* editorName;
        const char* fileKey;
        int found; // -1: none
    };
    // With an editor name only that name counts: "main.cs" is not accepted for "MyEdit" although
    // the file matches. The file key is used when the name is empty. Both compare without regard
    // to letter case. Titles that start with the program's own name are passed over, so the second
    // case skips 0 and 1, which also contain "myedit", and finds 2.
    const Case cases[] = {
        {"editor-name-any-case", {"Terminal", "main.cs - MyEdit"}, "myedit", "MAIN.CS", 1},
        {"own-windows-are-skipped",
         {"Veltrane - MyEdit on Main", "veltrane - myedit", "MyEdit - a.cs"}, "MyEdit", "A.CS", 2},
        {"file-key-without-a-name", {"x", "/src/main.cs (~/src) - ed"}, "", "MAIN.CS", 1},
        {"first-match-wins", {"MyEdit 1", "MyEdit 2"}, "MyEdit", "", 0},
        {"nothing-matches", {"Terminal"}, "MyEdit", "MAIN.CS", -1},
        {"the-name-and-not-the-file", {"main.cs"}, "MyEdit", "MAIN.CS", -1},
        {"no-windows", {}, "MyEdit", "MAIN.CS", -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::optional<std::size_t> found =
            office::editorWindowIndex(row.titles, row.editorName, row.fileKey);
        // An empty optional becomes -1, so that one int column can hold both outcomes.
        EXPECT_EQ(found ? static_cast<int>(*found) : -1, row.found);
    }
}

TEST(EditorRulesTest, MessagesAndTheFindDialog) {
    // The message quotes whichever text was searched for: the editor name, or the file key when
    // there is no name.
    EXPECT_EQ(office::editorWindowMissing("MyEdit", "MAIN.CS"),
              "Could not find a Window with \"MyEdit\" as part of Title, check your Editor settings");
    EXPECT_EQ(office::editorWindowMissing("", "MAIN.CS"),
              "Could not find a Window with \"MAIN.CS\" as part of Title, check your Editor settings");
    // The title has to begin with "find" or "search", in any letter case. Containing the word is
    // not enough, as "The Find" shows below, and an empty title is no find dialog.
    for (const char* title : {"Find", "find and replace", "SEARCH", "Search in files"})
        EXPECT_TRUE(office::isFindDialogTitle(title)) << title;
    for (const char* title : {"Replace", "Go to Line", "The Find", ""})
        EXPECT_FALSE(office::isFindDialogTitle(title)) << title;
}

} // namespace
