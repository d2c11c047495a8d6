/*
 * Turns handed-over items, known by their identifiers, into filter rows that hold names.
 * handOverFilter goes through the list once: it takes the kind of each item, passes over repeats,
 * and lets addItem append a main row followed by the And rows that tie it to its place. All
 * readings go through one Lookup on the borrowed database object, and a new look-up replaces the
 * selection of its table, so a value that depends on the current row must be read before the next
 * look-up there. handOverOption is separate and works from the view settings alone.
 */
#include "HandOverFilter.h"

#include "FilterRows.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <optional>

namespace viewer {

namespace {

// The kind of an item names the View By level it asks for.
using Kind = core::ItemKind;

// Positions in the full attribute list.
constexpr std::int32_t kSystemsName = 0, kComputersName = 1, kApplicationsName = 2,
                       kPackagesName = 3, kObjectsName = 4, kEntrysName = 6, kLineOfCode = 7,
                       kVariablesName = 8;
// The first goes into HandOverRow::op, the other two into HandOverRow::join.
constexpr std::int32_t kEquals = 0, kAnd = 1, kOr = 2;

// The level an item asks for and the attribute of its main row, by kind.
struct KindRow {
    Level level;
    std::int32_t attribute;
};
// The kind must not be None. The rows follow the order of the ItemKind values, starting at 1: a
// kind of value 3 takes rows[2], the Entry row. A change to that enumeration has to be made here
// too.
const KindRow& kindRow(Kind kind) {
    static const KindRow rows[] = {
        {Level::Data, kVariablesName},     {Level::Code, kLineOfCode},
        {Level::Entry, kEntrysName},       {Level::Object, kObjectsName},
        {Level::Package, kPackagesName},   {Level::Application, kApplicationsName},
        {Level::Computer, kComputersName}, {Level::System, kSystemsName}};
    return rows[static_cast<std::size_t>(kind) - 1];
}

// How the main row of an item joins the row above, by the item before it.
std::int32_t joinOf(Kind kind, const TQZItem* above) {
    // The first item has no row above to narrow, so it starts as an alternative.
    if (above == nullptr)
        return kOr;
    bool joined = false;
    // For Data down to Package, And means that the item above has no identifier of this kind. A
    // variable after an item with WordID 0 narrows that item, while a variable after one with
    // WordID 7 is an alternative to it.
    switch (kind) {
    case Kind::Data:
        joined = above->WordID == 0;
        break;
    case Kind::Code:
        joined = above->StatementID == 0;
        break;
    case Kind::Entry:
        joined = above->EntryID == 0;
        break;
    case Kind::Object:
        joined = above->ObjectID == 0;
        break;
    case Kind::Package:
        // Both must be 0: an item above with an object identifier but no package identifier gives
        // Or.
        joined = above->PackageID == 0 && above->ObjectID == 0;
        break;
    case Kind::Application:
        // Attributes work the other way round: And needs an identifier of a wider attribute above.
        // A system has none wider and falls to Or by default.
        joined = above->SystemID > 0 || above->ComputerID > 0;
        break;
    case Kind::Computer:
        joined = above->SystemID > 0;
        break;
    default:
        break;
    }
    return joined ? kAnd : kOr;
}

std::string number(std::int32_t value) {
    return std::to_string(value);
}

class Lookup {
public:
    Lookup(TQZDataAccessInterface& db, const ViewHandles& handles) : m_db(db), h(handles) {}

    // The column of the first row the where text selects; none when there is
    // no row or the value is empty, since a row needs a value to apply.
    std::optional<std::string> value(std::int32_t table, const std::string& where,
                                     std::int32_t field) {
        if (!m_db.SelectBegin(table, where))
            return std::nullopt;
        // An empty text is treated like a missing row, so callers have a single case to test.
        std::string text = m_db.GetFieldValue(table, field).toString();
        if (text.empty())
            return std::nullopt;
        return text;
    }

    std::optional<std::string> main(Kind kind, const TQZItem& item) {
        const std::string file = "QZFileID = " + number(item.FileID);
        // Code items are searched within their file, so QZFileID is part of each of those where
        // texts. Attributes are found by QZAttributeID alone.
        switch (kind) {
        case Kind::Data:
            return value(h.QZWORD.Table,
                         file + " AND QZStatementID = " + number(item.StatementID) +
                             " AND QZWordID = " + number(item.WordID),
                         h.QZWORD.QZWord);
        case Kind::Code:
            return value(h.QZROW.Table, file + " AND QZStatementID = " + number(item.StatementID),
                         h.QZROW.QZRow);
        case Kind::Entry:
            return value(h.QZENTRY.Table,
                         file + " AND QZObjectID = " + number(item.ObjectID) +
                             " AND QZEntryID = " + number(item.EntryID),
                         h.QZENTRY.QZEntryName);
        case Kind::Object:
            return object(item);
        case Kind::Package:
            return value(h.QZPACKAGE.Table, file + " AND QZPackageID = " + number(item.PackageID),
                         h.QZPACKAGE.QZPackageName);
        case Kind::Application:
            return attribute(item.ApplicationID);
        case Kind::Computer:
            return attribute(item.ComputerID);
        // Systems end here. None would too, but handOverFilter filters it out before.
        default:
            return attribute(item.SystemID);
        }
    }
    std::optional<std::string> object(const TQZItem& item) {
        return value(h.QZOBJECT.Table,
                     "QZFileID = " + number(item.FileID) +
                         " AND QZObjectID = " + number(item.ObjectID),
                     h.QZOBJECT.QZObjectName);
    }
    // Leaves the object out of the search, unlike the Entry case of main, so it also works for a
    // line or variable whose ObjectID is 0.
    std::optional<std::string> entry(const TQZItem& item) {
        return value(h.QZENTRY.Table,
                     "QZFileID = " + number(item.FileID) +
                         " AND QZEntryID = " + number(item.EntryID),
                     h.QZENTRY.QZEntryName);
    }
    std::optional<std::string> file(const TQZItem& item) {
        return value(h.QZFILE.Table, "QZFileID = " + number(item.FileID), h.QZFILE.QZFileName);
    }
    std::optional<std::string> attribute(std::int32_t id) {
        return value(h.QZATTRIBUTE.Table, "QZAttributeID = " + number(id),
                     h.QZATTRIBUTE.QZAttributeName);
    }
    // The icon of the object the last object look-up found.
    std::string objectIcon() {
        // Valid only while the object cursor stands on the row of a successful object look-up.
        return m_db.GetFieldValue(h.QZOBJECT.Table, h.QZOBJECT.QZIcon).toString();
    }

private:
    TQZDataAccessInterface& m_db;
    const ViewHandles& h;
};

// The rows of one item, appended to rows as they are found.
void addItem(Lookup& lookup, Kind kind, const TQZItem& item, const TQZItem* above,
             std::vector<HandOverRow>& rows) {
    // Without a main row the item adds nothing, so no tying row can end up joined to the rows of
    // another item.
    const std::optional<std::string> name = lookup.main(kind, item);
    if (!name)
        return;
    // Read at once, while the row that main selected is current; the object look-ups below would
    // select again. Other kinds do not reach the icon reading.
    const bool fileObject = kind == Kind::Object && lookup.objectIcon() == "50";
    rows.push_back({kindRow(kind).attribute, kEquals, *name, joinOf(kind, above)});
    // The rows that tie it to its place, each only when it is found.
    const auto tie = [&rows](std::int32_t attribute, const std::optional<std::string>& value) {
        if (value)
            rows.push_back({attribute, kEquals, *value, kAnd});
        return value.has_value();
    };
    // A first item that is a variable with EntryID 4 and ObjectID 2 gives three rows when all
    // names are found: variable with Or, entry with And, object with And.
    switch (kind) {
    case Kind::Data:
    case Kind::Code:
        if (item.EntryID > 0)
            tie(kEntrysName, lookup.entry(item));
        // The file row stands in for the object when the item belongs to none.
        if (item.ObjectID > 0)
            tie(kObjectsName, lookup.object(item));
        else
            tie(kFilesName, lookup.file(item));
        break;
    case Kind::Entry:
        tie(kObjectsName, lookup.object(item));
        break;
    case Kind::Object:
        if (fileObject)
            tie(kFilesName, lookup.file(item));
        break;
    default:
        break;
    }
}

} // namespace

HandOverFilter handOverFilter(TQZDataAccessInterface& db, const ViewHandles& handles,
                              const TQZItems& items, const std::function<void()>& afterItem) {
    HandOverFilter filter;
    Lookup lookup(db, handles);
    for (std::int32_t index = 0; index < items.Count(); ++index) {
        try {
            const TQZItem& item = items.GetItem(index);
            const Kind kind = core::itemKind(item);
            if (kind != Kind::None) {
                // Set before the repeat check and the look-up, so an item that adds no row still
                // decides the level. The last item with a kind wins.
                filter.level = levelText(kindRow(kind).level);
                bool repeated = false;
                // Compared with all earlier items, not just the one before, as equal items need
                // not be neighbours.
                for (std::int32_t earlier = 0; earlier < index && !repeated; ++earlier)
                    repeated = core::sameItem(kind, items.GetItem(earlier), item);
                if (!repeated)
                    addItem(lookup, kind, item, index > 0 ? &items.GetItem(index - 1) : nullptr,
                            filter.rows);
            }
        } catch (...) {
            // A failure ends this item only; the rows it added stay.
        }
        // Also runs for repeated and failed items. It is outside the try block, so an exception
        // from it leaves the function and ends the hand-over.
        if (afterItem)
            afterItem();
    }
    return filter;
}

OptionBox handOverOption(const ViewSettings& settings) {
    OptionBox box;
    // The box stays as constructed here and for levels other than Entry and Object.
    if (!settings.Dependencies || settings.BottomUp)
        return box;
    if (settings.ViewBy == Level::Entry) {
        box.shown = true;
        box.label = "Show Entrys in Execution Order";
        box.checked = true;
    } else if (settings.ViewBy == Level::Object) {
        box.shown = true;
        box.label = "Show Objects in Execution Order";
        box.checked = false;
    }
    return box;
}

} // namespace viewer
