#pragma once
// The rules of the Load dialog that need no widget: the load options, the
// longest folder path, when two load folders overlap, what Save makes of a new
// folder row, the where texts that pick one QZLOAD row, and the lists a new
// row offers. TQZLoad calls them with the texts of its widgets.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

// The items of the option list, in order; the item's text is the load option.
const std::vector<std::string>& loadOptions();

// A folder path may hold this many characters (the column holds more).
constexpr std::size_t kMaxFolderPath = 152;
bool folderPathTooLong(std::string_view path);

// Two folders overlap when one, with "/" appended, begins the other with "/"
// appended: the same folder, or one inside the other. Letter case counts.
bool foldersOverlap(std::string_view a, std::string_view b);
bool overlapsAny(std::string_view folder, const std::vector<std::string>& stored);

// The texts of a new folder row.
struct FolderRowTexts {
    std::string path;
    std::string system;
    std::string computerType;
    std::string computerLocation;
    std::string application;
};

enum class RowBox { None, Path, System, ComputerType, Application };

// What Save does with a new folder row: store it, refuse it with a message
// (the focus goes to `focus`), or ask first (No puts the focus on `focus`).
struct SaveCheck {
    enum class Outcome { Save, Refuse, Ask };
    Outcome outcome = Outcome::Save;
    std::string text;
    RowBox focus = RowBox::None;
};
SaveCheck checkFolderRow(const FolderRowTexts& row, const std::vector<std::string>& stored);

// Where the next folder browse starts after saving `path`: its parent folder.
std::string parentFolder(const std::string& path);

// The condition that selects the QZLOAD rows of a type ("FOLDER", "REP").
std::string loadTypeWhere(const std::string& type);
// The condition that selects the one QZLOAD row of a type and path.
std::string loadRowWhere(const std::string& type, const std::string& path);

// The items a combo box of a new row offers: its own, then each non-empty text
// of the earlier rows that the list does not yet hold (compared without regard
// to case), in the order of those rows.
std::vector<std::string> offeredItems(std::vector<std::string> items,
                                      const std::vector<std::string>& earlier);

// The other source database handed to the load: the chosen one when the switch
// is on and the choice is not "None", else none.
std::string otherDatabase(bool fromOtherDatabase, const std::string& chosen);

} // namespace workbench
