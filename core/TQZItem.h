#pragma once
// The identifiers of one item of a source database (a system, computer,
// application, package, object, entry, statement or word); 0 means "not given".
// Note the constructor takes the entry before the statement, the reverse of the
// field order.

#include <cstdint>
#include <string>

class TQZItem {
public:
    std::int32_t FileID = 0;
    std::int32_t SystemID = 0;      // the only identifier of a system
    std::int32_t ComputerID = 0;    // the only identifier of a computer
    std::int32_t ApplicationID = 0; // the only identifier of an application
    std::int32_t PackageID = 0;     // with FileID for a package
    std::int32_t ObjectID = 0;
    std::int32_t StatementID = 0;
    std::int32_t EntryID = 0;
    std::int32_t WordID = 0;

    TQZItem() = default;
    TQZItem(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
            std::int32_t ApplicationID, std::int32_t PackageID, std::int32_t ObjectID,
            std::int32_t EntryID, std::int32_t StatementID, std::int32_t WordID);

    // file:system:computer:application:package:object:entry:statement:word
    std::string GetItemID() const;
};

namespace core {

// What an item is: the first identifier above 0 from the word up to the system.
enum class ItemKind { None, Data, Code, Entry, Object, Package, Application, Computer, System };

ItemKind itemKind(const TQZItem& Item);

// True when A and B are the same item of kind Kind (Kind being itemKind of
// both); data and code items are never the same, nor items of no kind.
bool sameItem(ItemKind Kind, const TQZItem& A, const TQZItem& B);

} // namespace core
