/*
 * Holds the rules for opening an item in an external editor, without touching a window or starting
 * a process. editorTarget reads the path, line, column and search text from the database through
 * handles that EditorHandles::bind must have filled before. editorArguments turns a start command
 * into an argument list, editorWindowIndex picks the editor's window from a list of titles, and
 * editorKeySteps breaks a key command into single presses, releases and pauses. The remaining
 * functions word the failure messages and recognise window titles.
 */
#include "EditorRules.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Process.h>
#include <platform/Text.h>

namespace office {

namespace {

std::string ids(std::int32_t FileID) { return "QZFileID = " + std::to_string(FileID); }

// One character of valid UTF-8 at the front of Text, and its length; a byte
// that starts no sequence stands for itself.
char32_t frontCharacter(std::string_view Text, std::size_t& Length) {
    // Text must not be empty. The lead byte tells how many bytes follow, and a sequence cut off by
    // the end of Text falls back to its first byte alone.
    const auto lead = static_cast<unsigned char>(Text[0]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (static_cast<std::size_t>(extra) >= Text.size())
        extra = 0;
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. C3 89 gives 3, then 3 * 64 + 9 = 0xC9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        code = (code << 6) | (static_cast<unsigned char>(Text[i]) & 0x3F);
    Length = static_cast<std::size_t>(extra) + 1;
    return code;
}

void replaceAll(std::string& Text, std::string_view Name, const std::string& Value) {
    // The search goes on behind the inserted value, so a value that contains Name is not replaced
    // again and cannot loop forever.
    for (std::size_t at = Text.find(Name); at != std::string::npos;
         at = Text.find(Name, at + Value.size()))
        Text.replace(at, Name.size(), Value);
}

} // namespace

void EditorHandles::bind(TQZDataAccessInterface& Db) {
    QZFILE = Db.GetTable("QZFILE");
    QZFILE_QZDirectory = Db.GetField(QZFILE, "QZDirectory");
    QZFILE_QZFileName = Db.GetField(QZFILE, "QZFileName");
    QZROW = Db.GetTable("QZROW");
    QZROW_QZRow = Db.GetField(QZROW, "QZRow");
    QZROW_QZSequentialRowID = Db.GetField(QZROW, "QZSequentialRowID");
    QZWORD = Db.GetTable("QZWORD");
    QZWORD_QZSequentialPosID = Db.GetField(QZWORD, "QZSequentialPosID");
}

EditorTarget editorTarget(TQZDataAccessInterface& Db, const EditorHandles& Handles,
                          const TQZItem& Item) {
    EditorTarget target;
    if (!Db.SelectBegin(Handles.QZFILE, ids(Item.FileID)))
        return target;
    target.fileFound = true;
    const std::string fileName = Db.GetFieldValue(Handles.QZFILE, Handles.QZFILE_QZFileName).toString();
    target.path = Db.GetFieldValue(Handles.QZFILE, Handles.QZFILE_QZDirectory).toString() + "/" + fileName;
    // Upper case because editorWindowIndex compares this key with upper-cased titles and does not
    // convert it itself.
    target.fileKey = platform::upperCase(fileName);

    std::string where;
    // The narrowest ID decides which row is looked up. For an entry or object, the ordering puts
    // its lowest statement first; with none of the three IDs no row is read, and the line and
    // search text keep their defaults.
    if (Item.StatementID > 0)
        where = ids(Item.FileID) + " AND QZStatementID = " + std::to_string(Item.StatementID);
    else if (Item.EntryID > 0)
        where = ids(Item.FileID) + " AND QZObjectID = " + std::to_string(Item.ObjectID) +
                " AND QZEntryID = " + std::to_string(Item.EntryID) + " ORDER BY QZStatementID";
    else if (Item.ObjectID > 0)
        where = ids(Item.FileID) + " AND QZObjectID = " + std::to_string(Item.ObjectID) +
                " ORDER BY QZStatementID";
    if (!where.empty() && Db.SelectBegin(Handles.QZROW, where)) {
        const platform::Variant line =
            Db.GetFieldValue(Handles.QZROW, Handles.QZROW_QZSequentialRowID);
        // An empty value leaves the default line in place instead of converting to a number.
        if (!line.toString().empty())
            target.line = line.toInt32();
        if (target.line != 1)
            target.searchText = std::string(
                platform::trim(Db.GetFieldValue(Handles.QZROW, Handles.QZROW_QZRow).toString()));
    }
    // A column needs both IDs, since the word is looked up within its statement.
    if (Item.WordID > 0 && Item.StatementID > 0 &&
        Db.SelectBegin(Handles.QZWORD, ids(Item.FileID) + " AND QZStatementID = " +
                                           std::to_string(Item.StatementID) +
                                           " AND QZWordID = " + std::to_string(Item.WordID))) {
        const platform::Variant column =
            Db.GetFieldValue(Handles.QZWORD, Handles.QZWORD_QZSequentialPosID);
        if (!column.toString().empty())
            target.column = column.toInt32();
    }
    return target;
}

std::vector<std::string> editorArguments(std::string_view StartCommand, const std::string& Path,
                                         std::int32_t Line, std::int32_t Column) {
    std::vector<std::string> words = platform::splitShellWords(StartCommand);
    // The desktop's own opener takes just the path, so line and column are dropped here.
    if (words.empty())
        return {"xdg-open", Path};
    bool hasFile = false;
    for (std::string& word : words) {
        // The path goes in last, so a path that itself holds "{line}" stays as it is.
        if (word.find("{file}") != std::string::npos)
            hasFile = true;
        replaceAll(word, "{line}", std::to_string(Line));
        replaceAll(word, "{col}", std::to_string(Column));
        replaceAll(word, "{file}", Path);
    }
    // A command that does not say where the file goes gets it as the last argument.
    if (!hasFile)
        words.push_back(Path);
    return words;
}

bool isOwnWindowTitle(std::string_view Title) {
    constexpr std::string_view prefix = "Veltrane - ";
    return Title.size() >= prefix.size() && platform::equalsIgnoreCase(Title.substr(0, prefix.size()), prefix);
}

std::optional<std::size_t> editorWindowIndex(const std::vector<std::string>& Titles,
                                             std::string_view EditorName,
                                             std::string_view FileKey) {
    const std::string key = EditorName.empty() ? std::string(FileKey) : platform::upperCase(EditorName);
    // An empty key would be found in every title and select an arbitrary window.
    if (key.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < Titles.size(); ++i) {
        // A title is read into a buffer of 255 characters.
        const std::string title = platform::upperCase(platform::cutToWidth(Titles[i], 254));
        // The program's own windows can carry the file's name, as DiagramWindow does in its title,
        // and would otherwise be taken for the editor.
        if (isOwnWindowTitle(title))
            continue;
        // The first match wins, so the order of Titles decides between several windows.
        if (title.find(key) != std::string::npos)
            return i;
    }
    return std::nullopt;
}

std::string editorStartFailure(std::string_view StartCommand, std::string_view Failure) {
    // A command of blanks counts as unset, and the advice about the settings is added just for
    // that case.
    if (!platform::trim(StartCommand).empty())
        return std::string(Failure);
    return "No editor is set for this language, and the desktop could not open the file: " +
           std::string(Failure) +
           "\rSet the language's start command in Tools > Settings > Editors; {file} becomes "
           "the file's path, {line} its line and {col} its column.";
}

std::string editorWindowMissing(std::string_view EditorName, std::string_view FileKey) {
    // Quotes the text that editorWindowIndex searched for: the editor's name, or the file key when
    // there is none.
    return "Could not find a Window with \"" +
           std::string(EditorName.empty() ? FileKey : EditorName) +
           "\" as part of Title, check your Editor settings";
}

bool isFindDialogTitle(std::string_view Title) {
    const std::string title = platform::upperCase(Title);
    return title.starts_with("FIND") || title.starts_with("SEARCH");
}

// "Ctrl+F" gives Control down, F down, F up, Control up, pause. Modifiers gather until the next
// key and are released after it, so in "Ctrl+K S" the S is sent without Control.
std::vector<EditorKeyStep> editorKeySteps(std::string_view Command) {
    using Action = EditorKeyStep::Action;
    // Key names are matched in any case this way, and plain characters become upper case too. rest
    // is a view into text, which therefore has to outlive the loop.
    const std::string text = platform::upperCase(Command);
    std::string_view rest = text;
    std::vector<EditorKeyStep> steps;
    bool control = false;
    bool shift = false;
    auto releaseModifiers = [&] {
        if (control)
            steps.push_back({Action::Up, EditorKey::Control});
        if (shift)
            steps.push_back({Action::Up, EditorKey::Shift});
        control = shift = false;
    };
    auto tap = [&](EditorKey key, char32_t character, std::size_t consumed) {
        steps.push_back({Action::Down, key, character});
        steps.push_back({Action::Up, key, character});
        releaseModifiers();
        steps.push_back({Action::Pause, EditorKey::Pause});
        rest.remove_prefix(consumed);
    };
    while (!rest.empty()) {
        if (rest.starts_with("CTRL+")) {
            steps.push_back({Action::Down, EditorKey::Control});
            control = true;
            rest.remove_prefix(5);
        } else if (rest.starts_with("SHIFT+")) {
            steps.push_back({Action::Down, EditorKey::Shift});
            shift = true;
            rest.remove_prefix(6);
        } else if (rest.front() == ' ') {
            // A blank separates keys and is not typed; a modifier already held stays down across
            // it.
            rest.remove_prefix(1);
        } else if (rest.starts_with("HOME")) {
            tap(EditorKey::Home, 0, 4);
        } else if (rest.starts_with("ESCAPE")) {
            tap(EditorKey::Escape, 0, 6);
        } else {
            // rest is not empty here and the length is at least 1, so each round shortens it and
            // the loop ends.
            std::size_t length = 1;
            const char32_t character = frontCharacter(rest, length);
            tap(EditorKey::Character, character, length);
        }
    }
    // Lets go of modifiers that no key followed, as in a command of just "Ctrl+", which would
    // otherwise stay pressed on the desktop.
    releaseModifiers();
    return steps;
}

} // namespace office
