/*
 * Turns a list of items into the scope of a query window, in one pass over the list. Without a
 * track text, an item's numbers go through Lookup to become names, and addRows puts those names on
 * the criteria stack, choosing And or Or from the item just before. With a track text no database
 * is asked: the items are copied to the track list, and the caption and window name are built from
 * the first and last item texts. A failure stays within its item, so the pass reaches the end of
 * the list even without a connection.
 */
#include "TrackScope.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>

#include <cstdint>

namespace query {

namespace {

// Positions in the IN attribute list.
constexpr int kSystems = 0;
constexpr int kComputers = 1;
constexpr int kApplications = 2;
constexpr int kPackages = 3;
constexpr int kObjects = 4;
// Position 5 is not used here, so these values cannot be turned into a running count.
constexpr int kEntries = 6;
// Connectives as AddInRow takes them.
constexpr int kAnd = 1;
constexpr int kOr = 2;

using Kind = core::ItemKind;

// Texts may be shorter than the item list; an index outside it gives an empty string instead of a
// read past the end.
std::string text(const TQZItems& items, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.Texts.size() ? items.GetText(index)
                                                                              : std::string();
}

class Lookup {
public:
    Lookup(TQZDataAccessInterface* db, const QueryHandles& h) : m_db(db), m_h(h) {}

    // The name column of the row the where text finds; nothing when none is found.
    std::optional<std::string> name(std::int32_t table, std::int32_t column,
                                    const std::string& where) const {
        // Tested at the look-up, not in the constructor, so that a track can be taken over without
        // a connection. The throw ends up in setIn's catch, which drops this one item.
        if (m_db == nullptr)
            throw platform::Exception("no connection to the source database");
        if (!m_db->SelectBegin(table, where))
            return std::nullopt;
        return m_db->GetFieldValue(table, column).toString();
    }
    std::optional<std::string> object(const TQZItem& item) const {
        return name(m_h.QZOBJECT, m_h.QZOBJECT_QZObjectName,
                    "QZFileID = " + std::to_string(item.FileID) +
                        " AND QZObjectID = " + std::to_string(item.ObjectID));
    }
    // An entry is found only by all three numbers, for example "QZFileID = 3 AND QZObjectID = 1000
    // AND QZEntryID = 2000".
    std::optional<std::string> entry(const TQZItem& item) const {
        return name(m_h.QZENTRY, m_h.QZENTRY_QZEntryName,
                    "QZFileID = " + std::to_string(item.FileID) +
                        " AND QZObjectID = " + std::to_string(item.ObjectID) +
                        " AND QZEntryID = " + std::to_string(item.EntryID));
    }
    std::optional<std::string> package(const TQZItem& item) const {
        return name(m_h.QZPACKAGE, m_h.QZPACKAGE_QZPackageName,
                    "QZFileID = " + std::to_string(item.FileID) +
                        " AND QZPackageID = " + std::to_string(item.PackageID));
    }
    // Applications, computers and systems share this one table, so their three kinds differ only
    // in which number is passed.
    std::optional<std::string> attribute(std::int32_t id) const {
        return name(m_h.QZATTRIBUTE, m_h.QZATTRIBUTE_QZAttributeName,
                    "QZAttributeID = " + std::to_string(id));
    }

private:
    TQZDataAccessInterface* m_db;
    // Held by reference: the handles must outlive the Lookup, which setIn ensures by keeping it
    // for one call.
    const QueryHandles& m_h;
};

// The connective depends on the numbers of the item before in the list, whether or not that item
// gave a row. An entry e2 of object o2 that follows another entry gives "Or e2, And o2".
void addRows(const Lookup& lookup, Kind kind, const TQZItem& item, const TQZItem* previous,
             CriteriaStack& in) {
    const auto add = [&in](int attribute, const std::string& value, int connective) {
        in.addRow(attribute, 0, value, connective);
    };
    // Stands in for the missing predecessor of the first item, so the tests below need no null
    // check.
    const TQZItem none;
    const TQZItem& before = previous != nullptr ? *previous : none;
    switch (kind) {
    case Kind::Entry: {
        std::optional<std::string> entry = lookup.entry(item);
        // Without the entry's name the object is not added either: alone it would widen the scope
        // from one entry to the whole object.
        if (!entry)
            return;
        add(kEntries, *entry, before.EntryID != 0 ? kOr : kAnd);
        if (std::optional<std::string> object = lookup.object(item))
            add(kObjects, *object, kAnd);
        return;
    }
    case Kind::Object:
        if (std::optional<std::string> object = lookup.object(item))
            add(kObjects, *object, before.ObjectID != 0 ? kOr : kAnd);
        return;
    case Kind::Package:
        if (std::optional<std::string> package = lookup.package(item))
            add(kPackages, *package, before.PackageID != 0 || before.ObjectID != 0 ? kOr : kAnd);
        return;
    case Kind::Application:
        // The other way round from entries and objects: And narrows a system or computer that came
        // before, and anything else, the first item included, gives Or.
        if (std::optional<std::string> name = lookup.attribute(item.ApplicationID))
            add(kApplications, *name, before.SystemID > 0 || before.ComputerID > 0 ? kAnd : kOr);
        return;
    case Kind::Computer:
        if (std::optional<std::string> name = lookup.attribute(item.ComputerID))
            add(kComputers, *name, before.SystemID > 0 ? kAnd : kOr);
        return;
    case Kind::System:
        if (std::optional<std::string> name = lookup.attribute(item.SystemID))
            add(kSystems, *name, kOr);
        return;
    case Kind::None:
    case Kind::Data:
    case Kind::Code:
        return;
    }
}

} // namespace

TrackScope setIn(const TQZItems& Items, const std::string& TrackText,
                 TQZDataAccessInterface* DataAccess, const QueryHandles& Handles,
                 CriteriaStack& InRows, std::unique_ptr<TQZItems>& TrackItems,
                 const std::function<void()>& AfterEachItem) {
    // Done for a track as well: when it has items, the IN rows stay empty and only the caption
    // describes the scope.
    InRows.clear();
    const Lookup lookup(DataAccess, Handles);
    const bool track = !TrackText.empty();
    for (std::int32_t i = 0; i < Items.Count(); ++i) {
        // Inside the loop, so that one failed look-up costs one item and not the rest of the list.
        try {
            const TQZItem& item = Items.GetItem(i);
            if (item.StatementID > 0) {
                // Skipped in both cases.
            } else if (track) {
                if (!TrackItems)
                    TrackItems = std::make_unique<TQZItems>();
                TrackItems->AddItem(item.FileID, item.SystemID, item.ComputerID, item.ApplicationID,
                                    item.PackageID, item.ObjectID, item.EntryID, item.StatementID,
                                    item.WordID);
                // Text, level and parent text are added for each kept item, with blanks or 0 where
                // Items has none, so that the lists stay in step by index.
                TrackItems->AddText(text(Items, i));
                TrackItems->AddLevel(
                    static_cast<std::size_t>(i) < Items.Levels.size() ? Items.GetLevel(i) : 0);
                TrackItems->AddParentText(static_cast<std::size_t>(i) < Items.ParentTexts.size()
                                              ? Items.GetParentText(i)
                                              : std::string());
            } else if (const Kind kind = core::itemKind(item); kind != Kind::None) {
                bool doubled = false;
                // Compares with the earlier items, not with the rows made from them, so a repeat
                // of an item that gave no row is passed over too.
                for (std::int32_t j = 0; j < i && !doubled; ++j)
                    doubled = core::sameItem(kind, item, Items.GetItem(j));
                if (!doubled)
                    addRows(lookup, kind, item, i > 0 ? &Items.GetItem(i - 1) : nullptr, InRows);
            }
        } catch (...) {
            // The item is left out; the next one is handled.
        }
        // Outside the try: an exception thrown by the callback leaves setIn.
        if (AfterEachItem)
            AfterEachItem();
    }

    TrackScope scope;
    if (track && Items.Count() > 0) {
        // Read from Items because TrackItems may already hold items from an earlier call.
        const std::string first = text(Items, 0);
        const std::string last = text(Items, Items.Count() - 1);
        // "Entry Track TopDown Execution Order" with the texts E0 and E199 gives the caption " In
        // Entry Track E0 - E199 Execution Order: " and the window name "E0 - E199 Track Query".
        std::string caption =
            TrackText.rfind("Entry Track", 0) == 0 ? " In Entry Track " : " In Object Track ";
        caption += first + " - " + last;
        if (TrackText.find("Execution Order") != std::string::npos)
            caption += " Execution Order";
        scope.inCaption = caption + ": ";
        scope.windowName = first + " - " + last + " Track Query";
    } else if (InRows.count() == 0) {
        // Also a track without items: nothing names it, so the box stays a plain IN box.
        InRows.addRow(-1, -1, "", 0);
    }
    return scope;
}

} // namespace query
