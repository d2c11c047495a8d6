/*
 * Turns the nine identifiers of an item into a text key and into a kind, and compares two items by
 * the identifiers that count for that kind. sameItem relies on the kind it is given, so itemKind
 * has to come first.
 */
#include "TQZItem.h"

TQZItem::TQZItem(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                 std::int32_t ApplicationID, std::int32_t PackageID, std::int32_t ObjectID,
                 std::int32_t EntryID, std::int32_t StatementID, std::int32_t WordID)
    : FileID(FileID), SystemID(SystemID), ComputerID(ComputerID), ApplicationID(ApplicationID),
      PackageID(PackageID), ObjectID(ObjectID), StatementID(StatementID), EntryID(EntryID),
      WordID(WordID) {}

// Zeros are written too, so a key has nine parts: file 3, system 1 and nothing else give
// 3:1:0:0:0:0:0:0:0.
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

namespace core {

// Tests run from the narrowest identifier outwards: ObjectID 200 with EntryID 100 is an entry.
// FileID is not looked at, so an item with a file alone is None.
ItemKind itemKind(const TQZItem& Item) {
    if (Item.WordID > 0)
        return ItemKind::Data;
    if (Item.StatementID > 0)
        return ItemKind::Code;
    if (Item.EntryID > 0)
        return ItemKind::Entry;
    if (Item.ObjectID > 0)
        return ItemKind::Object;
    if (Item.PackageID > 0)
        return ItemKind::Package;
    if (Item.ApplicationID > 0)
        return ItemKind::Application;
    if (Item.ComputerID > 0)
        return ItemKind::Computer;
    if (Item.SystemID > 0)
        return ItemKind::System;
    return ItemKind::None;
}

bool sameItem(ItemKind Kind, const TQZItem& A, const TQZItem& B) {
    switch (Kind) {
    case ItemKind::Entry:
        // Entry numbers are compared together with their file and object.
        return A.FileID == B.FileID && A.ObjectID == B.ObjectID && A.EntryID == B.EntryID;
    case ItemKind::Object:
        return A.FileID == B.FileID && A.ObjectID == B.ObjectID;
    case ItemKind::Package:
        return A.FileID == B.FileID && A.PackageID == B.PackageID;
    case ItemKind::Application:
        return A.ApplicationID == B.ApplicationID;
    case ItemKind::Computer:
        return A.ComputerID == B.ComputerID;
    case ItemKind::System:
        return A.SystemID == B.SystemID;
    case ItemKind::None:
    case ItemKind::Data:
    case ItemKind::Code:
        break;
    }
    return false;
}

} // namespace core
