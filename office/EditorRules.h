#pragma once
// The rules of the editor hand-over that need no editor: which line of the
// item's file the editor is sent to, the argument vector that starts it, how
// its window and its find dialog are recognised by title, and the key
// sequence language of the find shortcut. All plain values, so each rule is
// tested without a display.

#include <core/TQZItem.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TQZDataAccessInterface;

namespace office {

// Where the editor goes for one item.
struct EditorTarget {
    bool fileFound = false;
    std::string path;     // QZDirectory + "/" + QZFileName
    std::string fileKey;  // QZFileName upper case; empty when the file row is missing
    std::string searchText; // the statement's line, trimmed; empty: nothing is typed
    std::int32_t line = 1;  // QZSequentialRowID of the row found, 1 when none
    std::int32_t column = 1; // QZSequentialPosID of the item's word, 1 when none
};

// The table and column handles the target is read through (GetTable, GetField).
struct EditorHandles {
    std::int32_t QZFILE = 0;
    std::int32_t QZFILE_QZDirectory = 0;
    std::int32_t QZFILE_QZFileName = 0;
    std::int32_t QZROW = 0;
    std::int32_t QZROW_QZRow = 0;
    std::int32_t QZROW_QZSequentialRowID = 0;
    std::int32_t QZWORD = 0;
    std::int32_t QZWORD_QZSequentialPosID = 0;

    void bind(TQZDataAccessInterface& Db);
};

// Reads the item's file row, the first source row of its statement, entry or
// object (the first of those IDs above 0) and its word. A row that is line 1
// of its file gives no search text: the editor opens at the top anyway.
EditorTarget editorTarget(TQZDataAccessInterface& Db, const EditorHandles& Handles,
                          const TQZItem& Item);

// The argument vector of the start command: its words split as a shell
// would, with {file}, {line} and {col} replaced inside each word, so a path
// with blanks or quotes stays one argument. Without {file} the path is the
// last argument; an empty command opens the path with "xdg-open".
std::vector<std::string> editorArguments(std::string_view StartCommand, const std::string& Path,
                                         std::int32_t Line, std::int32_t Column);

// The captions of this system's own windows begin so; they are never the editor.
bool isOwnWindowTitle(std::string_view Title);
// The first of Titles (top window first) that belongs to the editor: it holds
// the upper-cased editor name, or with no name the file key.
std::optional<std::size_t> editorWindowIndex(const std::vector<std::string>& Titles,
                                             std::string_view EditorName,
                                             std::string_view FileKey);
// What the user is told when the editor could not be started: with no start
// command set, also which setting to fill and what it may hold.
std::string editorStartFailure(std::string_view StartCommand, std::string_view Failure);
// The message when no window title matched.
std::string editorWindowMissing(std::string_view EditorName, std::string_view FileKey);
// A find dialog's title begins with "FIND" or "SEARCH" in any case.
bool isFindDialogTitle(std::string_view Title);

// The keys of the find shortcut, in the order they are sent. Modifiers are
// held until the next key and released after it; a modifier left held at the
// end of the sequence is released there too, so no key stays down.
// Enter has no word in the language; the controller presses it in the find dialog.
enum class EditorKey { Control, Shift, Home, Escape, Enter, Character, Pause };
struct EditorKeyStep {
    enum class Action { Down, Up, Pause };
    Action action = Action::Pause;
    EditorKey key = EditorKey::Pause;
    char32_t character = 0; // the upper-cased character, for EditorKey::Character
};
// Pause steps last kKeyPauseMilliseconds.
constexpr int kKeyPauseMilliseconds = 100;
std::vector<EditorKeyStep> editorKeySteps(std::string_view Command);

} // namespace office
