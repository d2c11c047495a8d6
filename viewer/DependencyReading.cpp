/*
 * Turns one tree item into SQL over QZDEPENDENCIES and the rows found into records in the borrowed
 * list Dependencies. The item is resolved to one or more starting points, a where text is built
 * for each, and the rows that pass a filter against the item itself are appended in query order.
 * Two special paths depart from this: the execution-order path walks the calls inside an object
 * and reads it range by range, and the object-oriented path narrows the where text to entries
 * connected with the parent object. The walk works on CalledEntries and the call path, which must
 * be reset and seeded before it starts. An ID of 0 means "not set" throughout.
 */
#include "DependencyReading.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Variant.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace viewer {

// The where text follows the second piece directly, so it must begin with a condition and not with
// WHERE or AND. Columns are read by table handle in skipped and append, so a column added, dropped
// or moved here would shift what they read.
const char* const kDependencySelect[2] = {
    "SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, QZInheritsFileID, "
    "QZInheritsObjectID, QZSystemID, QZComputerID, QZApplicationID, QZFromFileID, "
    "QZFromObjectID, QZFromEntryID, QZFromStatementID, QZFromWordID, ",
    "QZFromSystemID, QZFromComputerID, QZFromApplicationID, QZDependencyType FROM "
    "QZDEPENDENCIES WHERE "};

namespace {

// Used as an exclusive upper bound in SQL, so a statement number has to stay below it to be found
// in an open-ended range.
constexpr std::int32_t kToTheEnd = 99999999;

// The static inside the function is built on first use, and the setter, the getter and all
// readings share this one trace.
StatementTrace& traceSlot() {
    static StatementTrace trace;
    return trace;
}

std::string n(std::int32_t value) {
    return std::to_string(value);
}

// An empty column value becomes 0, so callers can test for "not set" with one comparison.
std::int32_t number(const core::DataSet& row, std::int32_t column) {
    const platform::Variant value = row.value(column);
    return value.isEmpty() ? 0 : value.toInt32();
}

// The comma and the blank delimit the number: in "IN (0,5 ,17 " the search for ",5 " hits, while 7
// is not mistaken for part of 17. The leading 0 follows a bracket and so does not count as listed.
bool listed(const std::string& list, std::int32_t id) {
    return list.find("," + n(id) + " ") != std::string::npos;
}

// The language ranges the readings tell apart.
bool objectOrientedLanguage(std::int32_t language) {
    return language >= 30000 && language <= 39999;
}

} // namespace

void setStatementTrace(StatementTrace trace) {
    traceSlot() = std::move(trace);
}

const StatementTrace& statementTrace() {
    return traceSlot();
}

// The handles are run-time values, hence the comparison in a loop. A handle outside the table is
// still traceable, for example 12 as "T12".
std::string TracedReads::tableName(std::int32_t table) const {
    const std::pair<std::int32_t, const char*> tables[] = {
        {h.QZLOAD.Table, "QZLOAD"},       {h.QZFILE.Table, "QZFILE"},
        {h.QZOBJECT.Table, "QZOBJECT"},   {h.QZENTRY.Table, "QZENTRY"},
        {h.QZROW.Table, "QZROW"},         {h.QZWORD.Table, "QZWORD"},
        {h.QZPACKAGE.Table, "QZPACKAGE"}, {h.QZDEPENDENCIES.Table, "QZDEPENDENCIES"},
        {h.QZATTRIBUTE.Table, "QZATTRIBUTE"}, {h.QZDATAFLOW.Table, "QZDATAFLOW"}};
    for (const auto& [handle, name] : tables)
        if (handle == table)
            return name;
    return "T" + n(table);
}

bool TracedReads::select(std::int32_t table, const std::string& where) const {
    // The text is put together only when a trace is set, so untraced readings skip that work.
    if (const StatementTrace& trace = statementTrace())
        trace("SELECT * FROM " + tableName(table) + (where.empty() ? "" : " WHERE " + where));
    return SourceReads::select(table, where);
}

bool TracedReads::lookUp(std::int32_t table, const std::string& keys,
                         const std::vector<std::int32_t>& values) const {
    // Rebuilds a where text from the key list for the trace alone; the look-up itself gets the
    // keys and values unchanged. With keys "A;B" and values 3 and 4 the trace shows "A = 3 AND B =
    // 4". The loop runs over the values, so keys and values must pair up in order.
    if (const StatementTrace& trace = statementTrace()) {
        std::string where;
        std::size_t from = 0;
        for (const std::int32_t value : values) {
            const std::size_t to = keys.find(';', from);
            where += (where.empty() ? "" : " AND ") + keys.substr(from, to - from) + " = " +
                     n(value);
            // After the last key the position is set to the end of the text, which keeps substr
            // within its range.
            from = to == std::string::npos ? keys.size() : to + 1;
        }
        trace("SELECT * FROM " + tableName(table) + " WHERE " + where);
    }
    return SourceReads::lookUp(table, keys, values);
}

// The fragments are joined for the trace with nothing between them, so each fragment has to bring
// its own blanks. A null result is turned into an exception, which lets callers use the returned
// rows without a test.
std::unique_ptr<core::DataSet> TracedReads::query(const std::vector<std::string>& lines) const {
    platform::StringList sql;
    std::string text;
    for (const std::string& line : lines) {
        sql.add(line);
        text += line;
    }
    if (const StatementTrace& trace = statementTrace())
        trace(text);
    std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, sql, false);
    if (!rows)
        throw platform::Exception("The source database answers no free query");
    return rows;
}

bool DependencyReading::GetDependencies(const TQZItem& Item, std::int32_t Direction,
                                        bool TestOnly, std::int32_t Icon,
                                        const ViewNode* ParentNode) {
    // Clearing comes before the reading and also applies to a test, so records of an earlier call
    // that are still needed must be copied first. After a test the list holds at most one record.
    Dependencies.clear();
    try {
        return read(Item, Direction, TestOnly, Icon, ParentNode);
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("TQZView.GetDependencies: ") + e.what() + "\r");
    }
}

bool DependencyReading::read(const TQZItem& item, std::int32_t direction, bool testOnly,
                             std::int32_t icon, const ViewNode* parentNode) {
    // Without a file the item can only stand for a system, a computer or an application, which
    // have their own query.
    if (item.FileID == 0)
        return withoutFile(item, direction, testOnly);
    bool packageFound = true;
    const std::vector<Start> starts = startList(item, icon, packageFound);
    if (!packageFound)
        return false;
    const auto& f = r.h.QZFILE;
    // A file without a row gets language 0, which lies below 30000 and outside the object-oriented
    // range.
    const std::int32_t language =
        r.select(f.Table, "QZFileID = " + n(item.FileID)) ? r.number(f.Table, f.QZLanguageID) : 0;
    const bool topDown = direction == 0;
    // A start is a whole object when it names an object but no entry; files, packages and entries
    // do not qualify.
    const auto isObject = [](const Start& e) { return e.ObjectID > 0 && e.EntryID == 0; };
    // The execution-order reading replaces the plain one entirely and uses just the first start,
    // so sub-objects added by the icon are not read on this path. A test goes on to the plain
    // query even with the option set.
    if (topDown && !testOnly && !starts.empty() && isObject(starts.front()) && m_option &&
        (language < 30000 || language == 99999))
        return optionReading(starts.front(), item, language);
    const TQZItem* parent = parentNode != nullptr ? parentNode->item() : nullptr;
    bool found = false;
    for (const Start& e : starts) {
        std::string where;
        // With a parent item, an object is read only along the entries that connect it with that
        // parent. Without one, as at the root, the same object gets the plain where text below.
        if (isObject(e) && parent != nullptr && objectOrientedLanguage(language)) {
            where = objectOriented(e, direction, *parent, parentNode->Icon);
        } else if (topDown) {
            where = "QZFromFileID = " + n(e.FileID);
            // The most specific ID that is set decides how far the text narrows. File 7, object 3,
            // entry 5 gives "QZFromFileID = 7 AND QZFromObjectID = 3 AND QZFromEntryID = 5"; a
            // start with only a file keeps the first condition.
            if (e.StatementID > 0)
                where += " AND QZFromObjectID = " + n(e.ObjectID) + " AND QZFromEntryID = " +
                         n(e.EntryID) + " AND QZFromStatementID = " + n(e.StatementID);
            else if (e.EntryID > 0)
                where += " AND QZFromObjectID = " + n(e.ObjectID) + " AND QZFromEntryID = " +
                         n(e.EntryID);
            else if (e.ObjectID > 0)
                where += " AND QZFromObjectID = " + n(e.ObjectID);
        } else {
            where = "QZFileID = " + n(e.FileID);
            // Bottom-up the text stops at the entry, so a statement of an entry is read with the
            // same condition as the entry itself.
            if (e.ObjectID > 0 && e.EntryID > 0)
                where += " AND QZObjectID = " + n(e.ObjectID) + " AND QZEntryID = " + n(e.EntryID);
            else if (e.ObjectID > 0)
                where += " AND QZObjectID = " + n(e.ObjectID);
        }
        // Records of several starts accumulate in start order and are not made distinct, while a
        // test stops at the first start that yields one.
        if (dependencyQuery(where, direction, e, item, testOnly)) {
            found = true;
            if (testOnly)
                return true;
        }
    }
    return found;
}

// The first positive ID in the order system, computer, application decides the kind, and the
// others are ignored. System 4 top-down asks for distinct QZSystemID where QZFromSystemID = 4 and
// QZSystemID <> 4, so a system does not appear as its own child.
bool DependencyReading::withoutFile(const TQZItem& item, std::int32_t direction, bool testOnly) {
    const char* kinds[] = {"System", "Computer", "Application"};
    const std::int32_t values[] = {item.SystemID, item.ComputerID, item.ApplicationID};
    for (std::size_t k = 0; k < 3; ++k) {
        if (values[k] <= 0)
            continue;
        const std::string kind = kinds[k];
        const std::string x = n(values[k]);
        const std::string line =
            direction == 0 ? "SELECT DISTINCT QZ" + kind + "ID FROM QZDEPENDENCIES WHERE QZFrom" +
                                 kind + "ID = " + x + " AND QZ" + kind + "ID <> " + x
                           : "SELECT DISTINCT QZFrom" + kind + "ID FROM QZDEPENDENCIES WHERE QZ" +
                                 kind + "ID = " + x + " AND QZFrom" + kind + "ID <> " + x;
        const std::unique_ptr<core::DataSet> rows = r.query({line});
        bool found = false;
        for (; !rows->eof(); rows->next()) {
            // The record carries just the ID of the kind being read; its other fields keep their
            // 0.
            TDependencyRecord record;
            (k == 0 ? record.SystemID : k == 1 ? record.ComputerID : record.ApplicationID) =
                number(*rows, 0);
            Dependencies.push_back(record);
            found = true;
            if (testOnly)
                break;
        }
        return found;
    }
    return false;
}

// Resolves the item to the starts that read queries one by one. The item's own start, or its
// package members, come first; packageFound turns false when the package has no row, and read then
// reports nothing found.
std::vector<DependencyReading::Start> DependencyReading::startList(const TQZItem& item,
                                                                   std::int32_t icon,
                                                                   bool& packageFound) {
    std::vector<Start> list;
    if (item.PackageID > 0) {
        const auto& p = r.h.QZPACKAGE;
        if (!r.select(p.Table, "QZPackageID = " + n(item.PackageID))) {
            packageFound = false;
            return list;
        }
        // The first package row tells two forms apart. Equal file IDs mean that the package is a
        // file of its own: one start with ObjectID 0, the mark that read, skipped and append rely
        // on. Otherwise each row is a member object and becomes a start of its own.
        if (r.number(p.Table, p.QZObjectFileID) == r.number(p.Table, p.QZFileID)) {
            list.push_back({r.number(p.Table, p.QZFileID), r.number(p.Table, p.QZPackageID)});
        } else {
            do
                list.push_back({r.number(p.Table, p.QZObjectFileID),
                                r.number(p.Table, p.QZPackageID), r.number(p.Table, p.QZObjectID)});
            while (r.next(p.Table));
        }
    } else {
        list.push_back({item.FileID, item.PackageID, item.ObjectID, item.EntryID, item.StatementID,
                        item.WordID});
    }
    // Other icons need no sub-objects, so the list is finished here.
    if (icon != 16 && icon != 17)
        return list;
    std::vector<Start> withSubObjects;
    const auto& o = r.h.QZOBJECT;
    for (const Start& e : list) {
        // The object goes in before its sub-objects, which keeps the first element the same as in
        // the plain list.
        withSubObjects.push_back(e);
        if (e.ObjectID <= 0 || e.EntryID != 0)
            continue;
        const std::string filter = r.GetSubObjectFilter(e.FileID);
        if (filter.empty())
            continue;
        // The loop advances the QZOBJECT cursor, so nothing inside it may make another selection
        // on that table. The sub-objects get PackageID 0 and are therefore filtered as plain
        // objects later, even when the item is a package.
        for (bool more = r.select(o.Table, filter + " AND QZIcon = 50"); more; more = r.next(o.Table))
            withSubObjects.push_back(
                {r.number(o.Table, o.QZFileID), 0, r.number(o.Table, o.QZObjectID)});
    }
    return withSubObjects;
}

// Works in two steps: find the entries through which the parent and this object touch, then extend
// them by the calls within the object. If the parent calls entry 5 and 5 calls 7, the top-down
// text ends in "QZFromEntryID IN (0,5 ,7 )". Bottom-up it goes the other way, from the entries
// that use the parent back to their callers.
std::string DependencyReading::objectOriented(const Start& e, std::int32_t direction,
                                              const TQZItem& parent, std::int32_t parentIcon) {
    const std::string F = n(e.FileID);
    const std::string O = n(e.ObjectID);
    std::vector<std::string> lines;
    if (direction == 0) {
        lines = {"SELECT DISTINCT QZEntryID FROM QZDEPENDENCIES WHERE ",
                 "((QZFromFileID = " + n(parent.FileID) +
                     " AND QZFromObjectID = " + n(parent.ObjectID) + ")"};
        // For this icon, calls made from the parent's sub-objects count as calls of the parent.
        // The file ID is taken from the first sub-object row and applied to the whole IN list.
        if (parentIcon == 16) {
            const std::string filter = r.GetSubObjectFilter(parent.FileID);
            const auto& o = r.h.QZOBJECT;
            if (!filter.empty() && r.select(o.Table, filter + " AND QZIcon = 50")) {
                lines.push_back(" OR (QZFromFileID = " + n(r.number(o.Table, o.QZFileID)) +
                                " AND QZFromObjectID IN (");
                do
                    lines.push_back(n(r.number(o.Table, o.QZObjectID)) + ", ");
                while (r.next(o.Table));
                // Cuts the ", " after the last ID, because a trailing comma would make the IN list
                // invalid SQL.
                lines.back().resize(lines.back().size() - 2);
                lines.push_back("))");
            }
        }
        // Closes the bracket opened around the parent condition, so that the AND conditions that
        // follow apply to the sub-object alternative as well.
        lines.push_back(")");
        lines.push_back(" AND QZFileID = " + F + " AND QZObjectID = " + O + " AND QZEntryID > 0");
        lines.push_back(" ORDER BY QZEntryID");
    } else {
        lines = {"SELECT DISTINCT QZFromEntryID FROM QZDEPENDENCIES WHERE ",
                 "QZFileID = " + n(parent.FileID) + " AND QZObjectID = " + n(parent.ObjectID),
                 " AND QZFromFileID = " + F + " AND QZFromObjectID = " + O +
                     " AND QZFromEntryID > 0",
                 " ORDER BY QZFromEntryID"};
    }
    std::string list;
    {
        const std::unique_ptr<core::DataSet> rows = r.query(lines);
        std::vector<std::int32_t> entries;
        for (; !rows->eof(); rows->next())
            entries.push_back(number(*rows, 0));
        for (const std::int32_t m : entries) {
            // The first entry opens the bracket with a 0, which keeps rows without an entry in the
            // result. The bracket stays open while the walks append to the text and is closed on
            // return.
            if (list.empty())
                list = (direction == 0 ? "QZFromEntryID IN (0," : "QZEntryID IN (0,") + n(m) + " ";
            else
                list += "," + n(m) + " ";
            list = direction == 0 ? AddCalledEntrysWithinObject(list, e.FileID, e.ObjectID, m)
                                  : AddCallingEntrysWithinObject(list, e.FileID, e.ObjectID, m);
        }
    }
    // With no connecting entry the list is empty and an IN clause cannot be formed. The condition
    // then falls back to rows whose used side is a whole object, or bottom-up to rows whose using
    // side is one.
    if (direction == 0)
        return "QZFromFileID = " + F + " AND QZFromObjectID = " + O + " AND " +
               (list.empty() ? std::string("QZEntryID = 0") : list + ")");
    return "QZFileID = " + F + " AND QZObjectID = " + O + " AND " +
           (list.empty() ? std::string("QZFromEntryID = 0") : list + ")");
}

// The ORDER BY fixes the order of the records and thereby that of the children made from them.
// Skipped rows do not count as found, so a test reads on until a row is kept.
bool DependencyReading::dependencyQuery(const std::string& where, std::int32_t direction,
                                        const Start& e, const TQZItem& item, bool testOnly) {
    const std::unique_ptr<core::DataSet> rows = r.query(
        {kDependencySelect[0], kDependencySelect[1], where,
         direction == 0
             ? " ORDER BY QZFromFileID, QZFromObjectID, QZFromEntryID, QZFromStatementID, "
               "QZFromWordID"
             : " ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID"});
    bool found = false;
    for (; !rows->eof(); rows->next()) {
        if (skipped(*rows, direction, e, item))
            continue;
        append(*rows, direction, e.PackageID > 0 && e.ObjectID == 0);
        found = true;
        if (testOnly)
            return true;
    }
    return found;
}

// True means that the row is left out. The rule depends on the kind of start, and the tests run
// from package down to entry, so their order matters: a package member also has an ObjectID and
// would otherwise fall under the object rule.
bool DependencyReading::skipped(const core::DataSet& row, std::int32_t direction, const Start& e,
                                const TQZItem& item) {
    const auto& d = r.h.QZDEPENDENCIES;
    const bool topDown = direction == 0;
    const std::int32_t otherFile = number(row, topDown ? d.QZFileID : d.QZFromFileID);
    const std::int32_t otherObject = number(row, topDown ? d.QZObjectID : d.QZFromObjectID);
    if (e.PackageID > 0 && e.ObjectID == 0)
        return otherFile == item.FileID;
    if (e.PackageID > 0) {
        // The other side is a member of the same package.
        return r.select(r.h.QZPACKAGE.Table, "QZObjectFileID = " + n(otherFile) +
                                                 " AND QZObjectID = " + n(otherObject) +
                                                 " AND QZPackageID = " + n(item.PackageID));
    }
    // The comparison is with the item and not with the start. When a sub-object is read, its uses
    // of the item's object are dropped, but its uses of other sub-objects stay.
    if (e.ObjectID > 0 && e.EntryID == 0)
        return otherFile == item.FileID && otherObject == item.ObjectID;
    // A row that names an entry is kept. A row that names the object as a whole is dropped if that
    // object is loaded with an icon other than 52; without a QZOBJECT row it stays, since the
    // selection then fails.
    if (topDown && e.EntryID > 0) {
        if (number(row, d.QZEntryID) != 0)
            return false;
        const auto& o = r.h.QZOBJECT;
        return r.select(o.Table, objectWhere(otherFile, otherObject)) &&
               r.icon(o.Table, o.QZIcon) != 52;
    }
    // Leaves out an entry that calls itself, which would otherwise show up as its own caller.
    if (!topDown && e.EntryID > 0 && e.StatementID == 0)
        return otherFile == item.FileID && otherObject == item.ObjectID &&
               number(row, d.QZFromEntryID) == item.EntryID;
    return false;
}

// The first three IDs take the side opposite to the item, the From fields the calling side. For a
// row where file 9 uses file 7, top-down gives FileID 7 and bottom-up FileID 9, with FromFileID 9
// in both.
void DependencyReading::append(const core::DataSet& row, std::int32_t direction,
                               bool packageElement) {
    const auto& d = r.h.QZDEPENDENCIES;
    const bool topDown = direction == 0;
    TDependencyRecord record;
    record.FileID = number(row, topDown ? d.QZFileID : d.QZFromFileID);
    record.ObjectID = number(row, topDown ? d.QZObjectID : d.QZFromObjectID);
    record.EntryID = number(row, topDown ? d.QZEntryID : d.QZFromEntryID);
    record.PackageID = packageElement ? record.FileID : 0;
    record.InheritsFileID = number(row, d.QZInheritsFileID);
    record.InheritsObjectID = number(row, d.QZInheritsObjectID);
    record.FromFileID = number(row, d.QZFromFileID);
    record.FromObjectID = number(row, d.QZFromObjectID);
    record.FromEntryID = number(row, d.QZFromEntryID);
    record.FromStatementID = number(row, d.QZFromStatementID);
    record.DependencyType = number(row, d.QZDependencyType);
    Dependencies.push_back(record);
}

// Looks for the point where the object starts to run, which depends on the language: the object as
// a whole (entry 0) or one main entry. It then has the calls from there laid out as statement
// ranges and reads the dependencies of one range after the other.
bool DependencyReading::optionReading(const Start& e, const TQZItem& item,
                                      std::int32_t language) {
    const std::string own = objectWhere(e.FileID, e.ObjectID);
    const auto& en = r.h.QZENTRY;
    const auto& o = r.h.QZOBJECT;
    bool wholeObject = false;
    std::int32_t mainEntry = 0;
    if (language == 20521) {
        if (r.select(en.Table, own + " AND QZEntryID = 1000"))
            mainEntry = r.number(en.Table, en.QZEntryID);
    } else if (language >= 10001 && language <= 19999) {
        wholeObject = r.select(o.Table, own + " AND QZObjectType = 'VIEW'");
    } else {
        // The flag stops further selections after the first type that matches, and the main entry
        // is searched only if none did.
        for (const char* type : {"COPY", "NAT-COPY", "PARM"})
            if (!wholeObject)
                wholeObject = r.select(o.Table, own + " AND QZObjectType = '" + type + "'");
        if (!wholeObject && r.select(en.Table, own + " AND QZEntryName = QZObjectIdentifier"))
            mainEntry = r.number(en.Table, en.QZEntryID);
    }
    // Without a starting point the result is empty; there is no return to the plain reading, and
    // CalledEntries keeps its earlier content.
    if (!wholeObject && mainEntry == 0)
        return false;
    CalledEntries.clear();
    // This range covers the statements outside the entries. The walk shortens the last range in
    // the list, so the range of the entry it begins with must be in place before the call.
    CalledEntries.push_back({0, e.FileID, e.ObjectID, 0, 0, kToTheEnd});
    // A walk broken off by an exception leaves its open entries behind, and they would be taken
    // for a cycle in the next one.
    m_callPath.clear();
    if (wholeObject) {
        GetCalledEntrysWithinObject(e.FileID, e.ObjectID, 0, kToTheEnd, 0);
    } else {
        CalledEntries.push_back({0, e.FileID, e.ObjectID, mainEntry, 0, kToTheEnd});
        GetCalledEntrysWithinObject(e.FileID, e.ObjectID, mainEntry, kToTheEnd, 0);
    }
    const auto& d = r.h.QZDEPENDENCIES;
    bool found = false;
    // Reading range by range gives the records in run order, and an entry performed twice
    // contributes its records twice. Both bounds are exclusive, so the statement of a call belongs
    // to neither of the two ranges it separates.
    for (const TCalledEntry& range : std::vector<TCalledEntry>(CalledEntries)) {
        const std::unique_ptr<core::DataSet> rows =
            r.query({kDependencySelect[0], kDependencySelect[1],
                     "QZFromFileID = " + n(range.FileID) + " AND QZFromObjectID = " +
                         n(range.ObjectID) + " AND QZFromEntryID = " + n(range.EntryID),
                     " AND QZFromStatementID > " + n(range.LowStatementID) +
                         " AND QZFromStatementID < " + n(range.HighStatementID),
                     " ORDER BY QZFromFileID, QZFromObjectID, QZFromEntryID, QZFromStatementID, "
                     "QZFromWordID"});
        for (; !rows->eof(); rows->next()) {
            // Uses of the item's own object, the internal calls among them, are already expressed
            // by the ranges and get no record.
            if (number(*rows, d.QZFileID) == item.FileID &&
                number(*rows, d.QZObjectID) == item.ObjectID)
                continue;
            append(*rows, 0, false);
            found = true;
        }
    }
    return found;
}

// Entry 10 calling entry 20 at statement 40 turns the range 10: 0 to end into three: 10: 0 to 40,
// 20: 0 to end, 10: 40 to end. Two calls in one statement leave an empty range 40 to 40 between
// them, which matches no row.
void DependencyReading::GetCalledEntrysWithinObject(std::int32_t FileID, std::int32_t ObjectID,
                                                    std::int32_t EntryID,
                                                    std::int32_t HighStatementID,
                                                    std::int32_t CallDepth) {
    // An entry's calls, each of the entries it calls in turn before the rows
    // after its call: a chain of calls as long as the source has, so the open
    // calls are kept here and not on the call stack.
    struct Open {
        std::int32_t entry;
        std::int32_t highStatement;
        std::int32_t depth;
        std::vector<std::pair<std::int32_t, std::int32_t>> calls; // called entry, statement
        std::size_t next = 0;
        std::optional<std::int32_t> returnStatement; // the call whose callee runs now
    };
    std::vector<Open> open;
    // Reads all calls of the entry before anything is entered, so no result set stays open while
    // its callees are read. The call path and the stack grow together here and shrink together
    // when an entry is finished.
    const auto enter = [&](std::int32_t entry, std::int32_t high, std::int32_t callDepth) {
        Open frame{entry, high, callDepth + 1, {}, 0, std::nullopt};
        const std::unique_ptr<core::DataSet> rows = r.query(
            {"SELECT QZEntryID, QZFromStatementID, QZFromWordID, QZObjectID, QZDependencyType "
             "FROM QZDEPENDENCIES WHERE ",
             "QZFromFileID = " + n(FileID) + " AND QZFromObjectID = " + n(ObjectID) +
                 " AND QZFromEntryID = " + n(entry),
             " AND QZFileID = " + n(FileID) + " AND QZObjectID = " + n(ObjectID) +
                 " AND QZEntryID > 0",
             " ORDER BY QZFromStatementID, QZFromWordID"});
        for (; !rows->eof(); rows->next())
            frame.calls.emplace_back(number(*rows, 0), number(*rows, 1));
        m_callPath.push_back(entry);
        open.push_back(std::move(frame));
    };
    enter(EntryID, HighStatementID, CallDepth);
    while (!open.empty()) {
        Open& at = open.back();
        // The callee has just been left, so the caller resumes behind the call with a new range up
        // to its own upper bound. This has to happen before the next call is taken, because that
        // call shortens the last range.
        if (at.returnStatement) {
            CalledEntries.push_back(
                {at.depth, FileID, ObjectID, at.entry, *at.returnStatement, at.highStatement});
            at.returnStatement.reset();
        }
        if (at.next >= at.calls.size()) {
            m_callPath.pop_back();
            open.pop_back();
            continue;
        }
        const auto [called, statement] = at.calls[at.next++];
        // The last range is the one running now; it ends at the statement of this call.
        CalledEntries.back().HighStatementID = statement;
        if (std::find(m_callPath.begin(), m_callPath.end(), called) == m_callPath.end()) {
            CalledEntries.push_back({at.depth, FileID, ObjectID, called, 0, kToTheEnd});
            // Set before enter is called, since the push there can move the stack elements and
            // leave the reference to this one dangling. The depth is copied for the same reason.
            at.returnStatement = statement;
            const std::int32_t depth = at.depth;
            enter(called, kToTheEnd, depth);
            continue;
        }
        // The called entry is already open, so the caller simply continues behind the statement.
        CalledEntries.push_back({at.depth, FileID, ObjectID, at.entry, statement, at.highStatement});
    }
}

// Extends the list depth first by the entries reached from EntryID within the same object and
// returns the longer text; EntryID itself is expected to be in it already. The rows are collected
// and released before the recursion starts, which is as deep as the longest chain of entries not
// yet listed.
std::string DependencyReading::AddCalledEntrysWithinObject(const std::string& List,
                                                           std::int32_t FileID,
                                                           std::int32_t ObjectID,
                                                           std::int32_t EntryID) {
    std::vector<std::int32_t> called;
    {
        const std::unique_ptr<core::DataSet> rows =
            r.query({"SELECT DISTINCT QZEntryID FROM QZDEPENDENCIES WHERE ",
                     "QZFromFileID = " + n(FileID) + " AND QZFromObjectID = " + n(ObjectID) +
                         " AND QZFromEntryID = " + n(EntryID),
                     " AND QZFileID = " + n(FileID) + " AND QZObjectID = " + n(ObjectID) +
                         " AND QZEntryID > 0",
                     " ORDER BY QZEntryID"});
        for (; !rows->eof(); rows->next())
            called.push_back(number(*rows, 0));
    }
    std::string result = List;
    for (const std::int32_t entry : called) {
        if (listed(result, entry))
            continue;
        // Added before the descent: if 5 calls 7 and 7 calls 5, the inner call finds 5 listed and
        // stops.
        result += "," + n(entry) + " ";
        result = AddCalledEntrysWithinObject(result, FileID, ObjectID, entry);
    }
    return result;
}

// Mirrors the walk above against the direction of the calls: the given entry is the used side and
// its callers within the object are added, then the callers of those.
std::string DependencyReading::AddCallingEntrysWithinObject(const std::string& List,
                                                            std::int32_t FileID,
                                                            std::int32_t ObjectID,
                                                            std::int32_t EntryID) {
    std::vector<std::int32_t> calling;
    {
        const std::unique_ptr<core::DataSet> rows =
            r.query({"SELECT DISTINCT QZFromEntryID FROM QZDEPENDENCIES WHERE ",
                     "QZFileID = " + n(FileID) + " AND QZObjectID = " + n(ObjectID) +
                         " AND QZEntryID = " + n(EntryID),
                     " AND QZFromFileID = " + n(FileID) + " AND QZFromObjectID = " + n(ObjectID) +
                         " AND QZFromEntryID > 0",
                     " ORDER BY QZFromEntryID"});
        for (; !rows->eof(); rows->next())
            calling.push_back(number(*rows, 0));
    }
    std::string result = List;
    for (const std::int32_t entry : calling) {
        if (listed(result, entry))
            continue;
        result += "," + n(entry) + " ";
        result = AddCallingEntrysWithinObject(result, FileID, ObjectID, entry);
    }
    return result;
}

} // namespace viewer
