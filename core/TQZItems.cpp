/*
 * Appends items to the hand-over list and empties the six lists together, so that no level, text
 * or icon of an earlier selection lines up with a new item.
 */
#include "TQZItems.h"

void TQZItems::AddItem(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                       std::int32_t ApplicationID, std::int32_t PackageID, std::int32_t ObjectID,
                       std::int32_t EntryID, std::int32_t StatementID, std::int32_t WordID) {
    Items.emplace_back(FileID, SystemID, ComputerID, ApplicationID, PackageID, ObjectID, EntryID,
                       StatementID, WordID);
}

void TQZItems::Clear() {
    Items.clear();
    Levels.clear();
    Texts.clear();
    ParentTexts.clear();
    ParentFileIDs.clear();
    Icons.clear();
}
