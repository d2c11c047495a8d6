#include "TQZItem.h"

TQZItem::TQZItem(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                 std::int32_t ApplicationID, std::int32_t PackageID, std::int32_t ObjectID,
                 std::int32_t EntryID, std::int32_t StatementID, std::int32_t WordID)
    : FileID(FileID), SystemID(SystemID), ComputerID(ComputerID), ApplicationID(ApplicationID),
      PackageID(PackageID), ObjectID(ObjectID), StatementID(StatementID), EntryID(EntryID),
      WordID(WordID) {}

std::string TQZItem::GetItemID() const {
    std::string id;
    for (std::int32_t part : {FileID, SystemID, ComputerID, ApplicationID, PackageID, ObjectID,
                              EntryID, StatementID, WordID}) {
        if (!id.empty())
            id += ':';
        id += std::to_string(part);
    }
    return id;
}
