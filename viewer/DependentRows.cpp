/*
 * Finds the source rows that link two neighbouring tree items and turns them into display lines.
 * collect takes one of two paths: an entry or object is matched against dependency records
 * supplied by the caller, while a package, application, computer or system becomes a where text on
 * QZDEPENDENCIES. Both paths reduce to file and statement pairs, which rowLine resolves into text.
 * Fields are read from the current row of a table, so a selection has to succeed before its fields
 * are used.
 */
#include "DependentRows.h"

#include <core/TQZDataAccessInterface.h>

namespace viewer {

namespace {

std::string num(std::int32_t value) {
    return std::to_string(value);
}

// The lower item is the used side when going down and the calling side when going up; the other
// half of the record is not compared. With EntryID 0 any entry of the object matches, with EntryID
// 4 only records naming entry 4 do.
bool matches(const TDependencyRecord& r, const TQZItem& lower, bool bottomUp) {
    const bool byEntry = lower.EntryID > 0;
    if (bottomUp)
        return r.FromFileID == lower.FileID && r.FromObjectID == lower.ObjectID &&
               (!byEntry || r.FromEntryID == lower.EntryID);
    return r.FileID == lower.FileID && r.ObjectID == lower.ObjectID &&
           (!byEntry || r.EntryID == lower.EntryID);
}

std::string pair(const char* fromColumn, std::int32_t from, const char* toColumn,
                 std::int32_t to) {
    return std::string(fromColumn) + " = " + num(from) + " AND " + toColumn + " = " + num(to);
}

} // namespace

std::vector<SourceRow> objectPathRows(const std::vector<TDependencyRecord>& records,
                                      const TQZItem& lower, bool bottomUp) {
    std::vector<SourceRow> rows;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TDependencyRecord& r = records[i];
        if (!matches(r, lower, bottomUp))
            continue;
        bool repeated = false;
        // Searching ahead keeps the last of several equal statements, so the order follows the
        // final occurrence: statements 5, 7, 5 of one file give 7, 5.
        for (std::size_t later = i + 1; later < records.size() && !repeated; ++later)
            repeated = matches(records[later], lower, bottomUp) &&
                       records[later].FromFileID == r.FromFileID &&
                       records[later].FromStatementID == r.FromStatementID;
        if (!repeated)
            rows.push_back({r.FromFileID, r.FromStatementID});
    }
    return rows;
}

std::optional<std::string> attributeWhere(const TQZItem& upper, const TQZItem& lower,
                                          bool bottomUp) {
    // Bottom-up the lower item is the using one, so it is read first.
    const TQZItem& from = bottomUp ? lower : upper;
    const TQZItem& to = bottomUp ? upper : lower;
    // Only the lower item's identifiers choose the column pair; the upper item's value is used as
    // it stands, even when it is 0. Packages are compared by file: going down from file 3 to file
    // 8 gives "QZFromFileID = 3 AND QZFileID = 8".
    if (lower.PackageID > 0)
        return pair("QZFromFileID", from.FileID, "QZFileID", to.FileID);
    if (lower.ApplicationID > 0)
        return pair("QZFromApplicationID", from.ApplicationID, "QZApplicationID",
                    to.ApplicationID);
    if (lower.ComputerID > 0)
        return pair("QZFromComputerID", from.ComputerID, "QZComputerID", to.ComputerID);
    if (lower.SystemID > 0)
        return pair("QZFromSystemID", from.SystemID, "QZSystemID", to.SystemID);
    return std::nullopt;
}

DependentRows::DependentRows(TQZDataAccessInterface& db, const ViewHandles& handles)
    : m_db(db), m_h(handles) {}

std::int32_t DependentRows::integer(std::int32_t table, std::int32_t field) {
    return m_db.GetFieldValue(table, field).toInt32();
}

std::string DependentRows::text(std::int32_t table, std::int32_t field) {
    return m_db.GetFieldValue(table, field).toString();
}

std::optional<std::string> DependentRows::rowLine(std::int32_t fileID, std::int32_t statementID) {
    const auto& row = m_h.QZROW;
    if (!m_db.SelectBegin(row.Table,
                          "QZFileID = " + num(fileID) + " AND QZStatementID = " + num(statementID)))
        return std::nullopt;
    const std::string file = num(integer(row.Table, row.QZFileID));
    const std::string object = num(integer(row.Table, row.QZObjectID));
    const std::string entry = num(integer(row.Table, row.QZEntryID));
    const std::string rowText = text(row.Table, row.QZRow);
    std::string prefix;
    const auto& o = m_h.QZOBJECT;
    // A missing object leaves the prefix empty, and a missing entry leaves just the object in
    // brackets. The line is returned either way, still with its four blanks.
    if (m_db.SelectBegin(o.Table, "QZFileID = " + file + " AND QZObjectID = " + object)) {
        prefix = "[" + text(o.Table, o.QZObjectIdentifier);
        const auto& e = m_h.QZENTRY;
        if (m_db.SelectBegin(e.Table, "QZFileID = " + file + " AND QZObjectID = " + object +
                                          " AND QZEntryID = " + entry))
            prefix += "." + text(e.Table, e.QZEntryName);
        prefix += "]";
    }
    return rowText + "    " + prefix;
}

DependentRowsResult DependentRows::collect(
    const TQZItem& upper, const TQZItem& lower, bool bottomUp, const std::string& viewByText,
    const std::function<const std::vector<TDependencyRecord>&()>& readDependencies) {
    DependentRowsResult result;
    const auto add = [&](std::int32_t file, std::int32_t statement) {
        if (std::optional<std::string> line = rowLine(file, statement))
            result.lines.push_back(std::move(*line));
    };
    if (lower.EntryID > 0 || lower.ObjectID > 0) {
        // readDependencies is called on this path alone, so the other paths never cause the
        // records to be read. A statement whose row is not stored adds no line and raises no
        // message.
        for (const SourceRow& row : objectPathRows(readDependencies(), lower, bottomUp))
            add(row.FileID, row.StatementID);
        return result;
    }
    const std::optional<std::string> where = attributeWhere(upper, lower, bottomUp);
    const std::string notImplemented = "Function not implemented for " + viewByText;
    if (!where) {
        result.message = notImplemented;
        return result;
    }
    if (lower.PackageID > 0) {
        const auto& p = m_h.QZPACKAGE;
        // Without a package row both the lines and the message stay empty, unlike the
        // not-implemented cases.
        if (!m_db.SelectBegin(p.Table, "QZPackageID = " + num(lower.PackageID)))
            return result;
        // A member object in another file than its package row is not followed.
        if (integer(p.Table, p.QZObjectFileID) != integer(p.Table, p.QZFileID)) {
            result.message = notImplemented;
            return result;
        }
    }
    const auto& d = m_h.QZDEPENDENCIES;
    // The rows first: every line reads QZROW, QZOBJECT and QZENTRY, never QZDEPENDENCIES.
    std::vector<SourceRow> rows;
    for (bool found = m_db.SelectBegin(d.Table, *where); found; found = m_db.SelectNext(d.Table))
        rows.push_back({integer(d.Table, d.QZFromFileID), integer(d.Table, d.QZFromStatementID)});
    for (const SourceRow& row : rows)
        add(row.FileID, row.StatementID);
    return result;
}

} // namespace viewer
