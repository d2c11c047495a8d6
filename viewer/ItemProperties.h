#pragma once
// What "Item Properties" shows of one item and how it saves a change: the kind
// decided by the first positive identifier (system, computer, application,
// variable, line of code, entry, object, package), the name, the file path or
// the description link, the icons offered and the identifiers. Only systems,
// computers and applications (not of icon 49) can be changed; a save renames
// the QZATTRIBUTE row and the QZLOAD rows that name the old name in one
// transaction, all or nothing. Borrows the connection, which the view shares.

#include <core/TQZItem.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace viewer {

struct ItemPropertiesView {
    bool supported = false; // false: "Unsupported Itemtype", no dialog
    std::string kind;       // "System" ... "Package"; empty while the row was not found
    std::string vnid;       // the identifiers, "QZAttributeID = 7" or "3;12;2"
    std::string name;
    bool descriptionLink = false; // systems, computers and applications
    std::string inFile;           // the file path, or the description link
    bool nameEditable = false;
    bool iconEditable = false;
    bool canSave = false;         // an attribute kind whose row was found
    std::vector<std::int32_t> icons; // image numbers offered, in this order
    int selectedIcon = -1;           // position in icons; -1 none
};

class ItemProperties {
public:
    // Reads what the dialog shows; failures of the database pass on.
    ItemProperties(TQZDataAccessInterface& db, const TQZItem& item);

    const ItemPropertiesView& view() const { return m_view; }
    // The name as stored: loaded, then what the last save wrote.
    const std::string& savedName() const { return m_savedName; }

    // Writes the name and the icon (an image number; below 0 keeps the stored
    // one) to the QZATTRIBUTE row, and the name to the QZLOAD rows that name the
    // stored name, then commits. Every row is found before the first write; a
    // failure undoes everything of the save and passes on.
    void save(const std::string& name, std::int32_t icon);

private:
    void loadAttribute(const char* kind, std::int32_t id);
    void loadFile(std::int32_t fileID);

    TQZDataAccessInterface& m_db;
    ItemPropertiesView m_view;
    std::int32_t m_attributeID = 0;
    std::int32_t m_storedIcon = 0;
    std::string m_savedName;
};

// A computer's name "type@location", split at the first "@"; without "@" the
// whole name is the type and the location is empty.
struct ComputerName {
    std::string type;
    std::string location;
};
ComputerName splitComputerName(const std::string& name);

// The where text on QZLOAD for the rows that name the stored name of an
// attribute of the type (1 system, 2 computer, 3 application); empty for any
// other type. Values are quoted.
std::string loadRowsWhere(std::int32_t attributeType, const std::string& storedName);

} // namespace viewer
