/*
 * Loads the properties of one item into m_view and writes a changed name and icon back. The
 * constructor chooses the kind by the first identifier above 0 and reads the row through
 * loadAttribute or through loadCode, which adds the file path with loadFile. Saving is open to
 * attribute items only and builds on what loading left behind: the attribute identifier, the
 * stored icon and the saved name. save changes the attribute and the QZLOAD rows that carry its
 * old name in one transaction, and updates the members after the commit.
 */
#include "ItemProperties.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/Text.h>

namespace viewer {

namespace {

constexpr std::int32_t kFixedIcon = 49; // the icon of items the load made and owns

std::string num(std::int32_t value) {
    return std::to_string(value);
}

// The identifiers 4, 2 and 9 give "4;2;9"; an empty list gives an empty text.
std::string joined(std::initializer_list<std::int32_t> ids) {
    std::string text;
    for (std::int32_t id : ids)
        text += (text.empty() ? "" : ";") + num(id);
    return text;
}

// Undoes the open transaction unless the save reached its commit.
class UndoUnlessDone {
public:
    explicit UndoUnlessDone(TQZDataAccessInterface& db) : m_db(db) {}
    ~UndoUnlessDone() {
        if (m_done)
            return;
        try {
            // A destructor must not let an exception out: during unwinding from a failed save it
            // would end the program.
            m_db.rollback();
        } catch (...) {
            // The failure that brought us here is the one the caller sees.
        }
    }
    UndoUnlessDone(const UndoUnlessDone&) = delete;
    UndoUnlessDone& operator=(const UndoUnlessDone&) = delete;
    // To be called only after the commit has returned; from then on the destructor does nothing.
    void done() { m_done = true; }

private:
    TQZDataAccessInterface& m_db;
    bool m_done = false;
};

} // namespace

// Splits at the first "@" only: "PC@Lab@2" gives the type "PC" and the location "Lab@2". A name
// without "@" is all type, with an empty location.
ComputerName splitComputerName(const std::string& name) {
    const std::size_t at = name.find('@');
    if (at == std::string::npos)
        return {name, ""};
    return {name.substr(0, at), name.substr(at + 1)};
}

// Builds the search for the load rows that carry the stored name. "PC@Lab" of type 2 gives
// "QZComputerType = 'PC' AND QZComputerLocation = 'Lab'". An unknown type gives an empty text,
// which save takes as having no load rows to change.
std::string loadRowsWhere(std::int32_t attributeType, const std::string& storedName) {
    switch (attributeType) {
    case 1:
        return "QZSystemName = " + platform::quoteSql(storedName);
    case 2: {
        const ComputerName old = splitComputerName(storedName);
        // Without a location only the type column is compared, and with the whole stored name.
        if (old.location.empty())
            return "QZComputerType = " + platform::quoteSql(storedName);
        return "QZComputerType = " + platform::quoteSql(old.type) +
               " AND QZComputerLocation = " + platform::quoteSql(old.location);
    }
    case 3:
        return "QZApplicationName = " + platform::quoteSql(storedName);
    default:
        return {};
    }
}

ItemProperties::ItemProperties(TQZDataAccessInterface& db, const TQZItem& item)
    : m_db(db) {
    const TQZItem& i = item;
    // Hands back the table handle with the result, so the caller can read columns of the row just
    // selected.
    const auto lookUp = [&](const char* table, const std::string& where) {
        const std::int32_t handle = m_db.GetTable(table);
        return std::pair(handle, m_db.SelectBegin(handle, where));
    };
    const auto value = [&](std::int32_t table, const char* column) {
        return m_db.GetFieldValue(table, m_db.GetField(table, column));
    };
    // The kinds below the attributes: kind, identifiers, table, where, name column, icon.
    const auto loadCode = [&](const char* kind, std::string vnid, const char* table,
                              const std::string& where, const char* nameColumn,
                              std::int32_t icon) {
        const auto [handle, found] = lookUp(table, where);
        // The view is filled only after the row was found, so a missing row leaves the item
        // unsupported.
        if (!found)
            return;
        m_view.supported = true;
        m_view.kind = kind;
        m_view.vnid = std::move(vnid);
        // A line of code passes no column and gets no name.
        if (nameColumn != nullptr)
            m_view.name = value(handle, nameColumn).toString();
        // A negative icon asks for the row's own QZIcon, as objects do; the other kinds pass a
        // fixed number.
        m_view.icons = {icon < 0 ? value(handle, "QZIcon").toInt32() : icon};
        m_view.selectedIcon = 0;
        loadFile(i.FileID);
    };
    const std::string file = "QZFileID = " + num(i.FileID);
    // The order of these tests decides the kind. A deep item also carries the identifiers of what
    // contains it, so the deepest is tested first: a variable with WordID 5 and ObjectID 2 would
    // show as its object if ObjectID came earlier.
    if (i.SystemID > 0) {
        loadAttribute("System", i.SystemID);
    } else if (i.ComputerID > 0) {
        loadAttribute("Computer", i.ComputerID);
    } else if (i.ApplicationID > 0) {
        loadAttribute("Application", i.ApplicationID);
    } else if (i.WordID > 0) {
        loadCode("Variable", joined({i.FileID, i.ObjectID, i.EntryID, i.StatementID, i.WordID}),
                 "QZWORD",
                 file + " AND QZObjectID = " + num(i.ObjectID) + " AND QZEntryID = " +
                     num(i.EntryID) + " AND QZStatementID = " + num(i.StatementID) +
                     " AND QZWordID = " + num(i.WordID),
                 "QZWord", 35);
    } else if (i.StatementID > 0) {
        loadCode("Line of Code", joined({i.FileID, i.ObjectID, i.EntryID, i.StatementID}), "QZROW",
                 file + " AND QZObjectID = " + num(i.ObjectID) + " AND QZEntryID = " +
                     num(i.EntryID) + " AND QZStatementID = " + num(i.StatementID),
                 nullptr, 0);
    } else if (i.EntryID > 0) {
        loadCode("Entry", joined({i.FileID, i.ObjectID, i.EntryID}), "QZENTRY",
                 file + " AND QZObjectID = " + num(i.ObjectID) + " AND QZEntryID = " +
                     num(i.EntryID),
                 "QZEntryName", 29);
    } else if (i.ObjectID > 0) {
        loadCode("Object", joined({i.FileID, i.ObjectID}), "QZOBJECT",
                 file + " AND QZObjectID = " + num(i.ObjectID), "QZObjectName", -1);
    } else if (i.PackageID > 0) {
        loadCode("Package", joined({i.FileID, i.PackageID}), "QZPACKAGE",
                 file + " AND QZPackageID = " + num(i.PackageID), "QZPackageName", 12);
    }
    // Kept apart from the displayed name because save finds the load rows by the name as it was
    // read.
    m_savedName = m_view.name;
}

void ItemProperties::loadAttribute(const char* kind, std::int32_t id) {
    // Set before the row is read, unlike in loadCode: an attribute that is gone still shows its
    // kind and identifier, but canSave is not granted.
    m_view.supported = true;
    m_view.kind = kind;
    m_view.vnid = "QZAttributeID = " + num(id);
    m_view.descriptionLink = true;
    m_attributeID = id;
    const std::int32_t table = m_db.GetTable("QZATTRIBUTE");
    if (!m_db.SelectBegin(table, "QZAttributeID = " + num(id)))
        return;
    const auto value = [&](const char* column) {
        return m_db.GetFieldValue(table, m_db.GetField(table, column));
    };
    m_view.name = value("QZAttributeName").toString();
    // For attributes this field holds the description link instead of a file path.
    m_view.inFile = value("QZDescriptionLink").toString();
    m_storedIcon = value("QZIcon").toInt32();
    m_view.canSave = true;
    const std::string which = kind;
    // A system offers just its stored icon, so its name can be edited but its icon cannot.
    if (which == "System") {
        m_view.nameEditable = true;
        m_view.icons = {m_storedIcon};
        m_view.selectedIcon = 0;
        return;
    }
    // Computers choose among icons 2 to 8, applications between 9 and 10.
    const std::int32_t first = which == "Computer" ? 2 : 9;
    const std::int32_t last = which == "Computer" ? 8 : 10;
    for (std::int32_t icon = first; icon <= last; ++icon) {
        // The size before the push is the position the icon is about to take: for a computer with
        // stored icon 4, icons 2 and 3 are already in the list and selectedIcon becomes 2.
        if (icon == m_storedIcon)
            m_view.selectedIcon = static_cast<int>(m_view.icons.size());
        m_view.icons.push_back(icon);
    }
    // This icon lies outside both ranges and is added at the end, at position 7 for a computer.
    // Saving is withdrawn, and the early return leaves name and icon not editable.
    if (m_storedIcon == kFixedIcon) {
        m_view.selectedIcon = static_cast<int>(m_view.icons.size());
        m_view.icons.push_back(kFixedIcon);
        m_view.canSave = false;
        return;
    }
    m_view.nameEditable = true;
    m_view.iconEditable = true;
}

void ItemProperties::loadFile(std::int32_t fileID) {
    const std::int32_t table = m_db.GetTable("QZFILE");
    // Without a file row the item is still shown, with no path added.
    if (!m_db.SelectBegin(table, "QZFileID = " + num(fileID)))
        return;
    // Paths are stored with "/", whatever system loaded them.
    m_view.inFile = m_db.GetFieldValue(table, m_db.GetField(table, "QZDirectory")).toString() +
                    "/" + m_db.GetFieldValue(table, m_db.GetField(table, "QZFileName")).toString();
}

// A negative icon keeps the stored one. Throws when the item cannot be saved or its row is gone;
// in both cases the members keep their old values.
void ItemProperties::save(const std::string& name, std::int32_t icon) {
    if (!m_view.canSave)
        throw platform::Exception("The properties of this item cannot be changed");
    // What another window wrote on the shared connection is committed first, so
    // an undo of this save undoes nothing but the save.
    m_db.Commit(true, false);
    // Created after the commit above, so from here on any exception rolls back just the changes of
    // this save.
    UndoUnlessDone undo(m_db);
    const std::int32_t attributes = m_db.GetTable("QZATTRIBUTE");
    // Selected again by its identifier: any commit since the dialog read the
    // row (a refresh of another window) has ended that selection.
    if (!m_db.SelectBegin(attributes, "QZAttributeID = " + num(m_attributeID)))
        throw platform::Exception("The item " + m_savedName +
                                  " is no longer in the source database");
    // The type comes from the row itself and decides which QZLOAD columns hold the name.
    const std::int32_t type =
        m_db.GetFieldValue(attributes, m_db.GetField(attributes, "QZAttributeType")).toInt32();
    const std::int32_t loads = m_db.GetTable("QZLOAD");
    // Has to use the old name, since the load rows still carry it.
    const std::string where = loadRowsWhere(type, m_savedName);
    // An empty where text is not passed on, so an unknown type touches no load rows. Finding none
    // is no error: the attribute alone is then renamed.
    const bool loadRows = !where.empty() && m_db.SelectBegin(loads, where);

    m_db.SetFieldValue(attributes, m_db.GetField(attributes, "QZAttributeName"), name);
    m_db.SetFieldValue(attributes, m_db.GetField(attributes, "QZIcon"),
                       icon < 0 ? m_storedIcon : icon);
    for (bool row = loadRows; row; row = m_db.SelectNext(loads)) {
        // A computer name is spread over two columns: "PC@Lab" renamed to "PC@Office" writes "PC"
        // and "Office" into each row.
        if (type == 2) {
            const ComputerName renamed = splitComputerName(name);
            m_db.SetFieldValue(loads, m_db.GetField(loads, "QZComputerType"), renamed.type);
            m_db.SetFieldValue(loads, m_db.GetField(loads, "QZComputerLocation"),
                               renamed.location);
        } else {
            // Only types 1 and 3 arrive here, because any other type gave an empty where text.
            m_db.SetFieldValue(loads,
                               m_db.GetField(loads, type == 1 ? "QZSystemName" : "QZApplicationName"),
                               name);
        }
    }
    // If this commit throws, done has not been called and the guard rolls back the attribute and
    // the load rows together.
    m_db.Commit(true, false);
    undo.done();
    // Updated only after the commit, so a second save from the same object searches the load rows
    // by the new name.
    m_savedName = name;
    m_view.name = name;
    if (icon >= 0)
        m_storedIcon = icon;
}

} // namespace viewer
