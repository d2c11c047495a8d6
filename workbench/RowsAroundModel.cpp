/*
 * Keeps a growing list of file rows around a mark and extends it at either end by queries on
 * QZROW. The constructor fills the first screen; PageUp inserts above, PageDown appends below, and
 * no row is removed again. m_top and m_bottom hold the statements from which the next query
 * starts, and the partial counts tell how many rows of such a statement are already in the list.
 * Each paging call then settles the line at its own end, header or footer.
 */
#include "RowsAroundModel.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <algorithm>
#include <optional>

namespace workbench {

namespace {

constexpr std::int32_t kPage = 10000; // ten statements
constexpr std::size_t kRows = 10;     // rows shown on either side of the mark
// The rows of one statement keep the order of the source.
constexpr const char* kOrder = " ORDER BY QZFileID, QZStatementID, QZSequentialRowID";

std::string n(std::int32_t value) { return std::to_string(value); }

} // namespace

RowsAroundModel::RowsAroundModel(const TQZItem& Item, TQZDataAccessInterface& DataAccess)
    : m_item(Item), m_db(DataAccess), m_file("QZFileID = " + n(Item.FileID)) {
    if (Item.StatementID > 0) {
        const std::int32_t mark = Item.StatementID;
        // Eleven rows after the mark: the eleventh says whether the tenth ends
        // its statement.
        std::vector<Row> rows;
        std::vector<Row> before;
        std::vector<Row> after;
        bool marked = false;
        std::optional<Row> next;
        // The order by statement makes the marked rows one block, so a single pass can split the
        // rows into before, marked and after.
        for (Row& row : read(m_file + " AND QZStatementID >= " + n(mark - kPage))) {
            if (!marked && row.statement != mark) {
                before.push_back(std::move(row));
            } else if (row.statement == mark && after.empty()) {
                marked = true;
                rows.push_back({row.statement, row.text, true});
            } else if (after.size() < kRows) {
                after.push_back(std::move(row));
            } else {
                next = std::move(row);
                break;
            }
        }
        // Only the last ten rows before the mark are kept. With 13 of them, 3 are dropped; if the
        // third belongs to the same statement as the fourth, that statement is cut and
        // m_topPartial counts its shown rows.
        const std::size_t dropped = before.size() > kRows ? before.size() - kRows : 0;
        std::vector<Row> shown(before.begin() + static_cast<std::ptrdiff_t>(dropped),
                               before.end());
        if (!shown.empty()) {
            m_top = shown.front().statement;
            if (dropped > 0 && before[dropped - 1].statement == m_top)
                for (const Row& row : shown)
                    m_topPartial += row.statement == m_top ? 1 : 0;
        }
        shown.insert(shown.end(), rows.begin(), rows.end());
        if (!after.empty()) {
            m_bottom = after.back().statement;
            if (next && next->statement == m_bottom)
                for (const Row& row : after)
                    m_bottomPartial += row.statement == m_bottom ? 1 : 0;
        }
        shown.insert(shown.end(), after.begin(), after.end());
        m_rows = std::move(shown);
        // The read had no upper bound, so fewer than ten rows after the mark mean that the file
        // has ended.
        m_footer = after.size() == kRows ? kMoreBelow : kEnd;
    } else if (Item.EntryID > 0 || Item.ObjectID > 0) {
        const std::string condition = Item.EntryID > 0 ? " AND QZEntryID = " + n(Item.EntryID)
                                                       : " AND QZObjectID = " + n(Item.ObjectID);
        // Asks for one row beyond the ten shown, to learn whether the tenth ends its statement.
        // The condition holds for this read only: paging goes by m_file and so moves on into rows
        // outside the entry or object.
        std::vector<Row> rows = read(m_file + condition, kRows + 1);
        std::optional<Row> next;
        if (rows.size() > kRows) {
            next = rows.back();
            rows.pop_back();
        }
        // Statement 0 lets lastShownStatement pass over this line; PageUp inserts its rows above
        // it.
        m_rows.push_back({0, "", true});
        if (!rows.empty()) {
            m_top = rows.front().statement;
            m_bottom = rows.back().statement;
            if (next && next->statement == m_bottom)
                for (const Row& row : rows)
                    m_bottomPartial += row.statement == m_bottom ? 1 : 0;
        }
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
        m_footer = rows.size() == kRows ? kMoreBelow : kEnd;
    } else {
        throw platform::Exception("ShowRowsAround: Can not show rows for this Item");
    }
    putHeader();
}

std::vector<std::string> RowsAroundModel::lines() const {
    std::vector<std::string> result{m_header, ""};
    for (const Row& row : m_rows)
        result.push_back((row.marked ? kMark : "     ") + row.text);
    result.push_back("");
    result.push_back(m_footer);
    return result;
}

std::vector<RowsAroundModel::Row> RowsAroundModel::read(const std::string& Condition,
                                                        std::size_t Limit) {
    platform::StringList sql;
    sql.add("SELECT QZFileID, QZStatementID, QZRow FROM QZROW WHERE ");
    sql.add(Condition + kOrder);
    std::unique_ptr<core::DataSet> result = m_db.GetQuery(nullptr, sql, false);
    std::vector<Row> rows;
    // A null result gives no rows, just as an empty one does.
    for (; result && !result->eof() && rows.size() < Limit; result->next())
        rows.push_back({result->value(1).toInt32(), result->value(2).toString()});
    return rows;
}

bool RowsAroundModel::anyRow(const std::string& Condition) {
    platform::StringList sql;
    sql.add("SELECT QZFileID FROM QZROW WHERE ");
    sql.add(Condition);
    std::unique_ptr<core::DataSet> result = m_db.GetQuery(nullptr, sql, false);
    return result && !result->eof();
}

void RowsAroundModel::putHeader() {
    // A cut statement is known to have rows above, so no query is needed for it. When nothing lies
    // above, m_top becomes 0, and later PageUp calls read nothing.
    if (m_top > 0 && m_topPartial == 0 && !anyRow(m_file + " AND QZStatementID < " + n(m_top)))
        m_top = 0;
    m_header = m_top > 0 ? kMoreAbove : kBeginning;
}

std::int32_t RowsAroundModel::lastShownStatement() const {
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        if (row->statement > 0)
            return row->statement;
    return 0;
}

void RowsAroundModel::putFooter(std::int32_t LastStatement) {
    m_footer = m_bottomPartial > 0 ||
                       (LastStatement > 0 &&
                        anyRow(m_file + " AND QZStatementID > " + n(LastStatement)))
                   ? kMoreBelow
                   : kEnd;
}

void RowsAroundModel::PageUp() {
    // With m_top 25000 this reads 15000 to 24000, ten statements; with m_topPartial 2 it reads
    // 25000 as well and drops its last 2 rows.
    if (m_top > 0) {
        // A statement shown in part is read again whole and its shown rows left out.
        std::vector<Row> rows =
            read(m_file + " AND (QZStatementID >= " + n(m_top - kPage) + " AND QZStatementID " +
                 (m_topPartial > 0 ? "<= " : "< ") + n(m_top) + ")");
        if (m_topPartial > 0) {
            // The min keeps the erase inside the vector if fewer rows come back than were counted.
            std::size_t drop = std::min(m_topPartial, rows.size());
            rows.erase(rows.end() - static_cast<std::ptrdiff_t>(drop), rows.end());
            m_topPartial = 0;
        }
        if (!rows.empty()) {
            m_top = rows.front().statement;
            m_rows.insert(m_rows.begin(), rows.begin(), rows.end());
        }
    }
    putHeader();
}

void RowsAroundModel::PageDown() {
    // Below the last row shown, also when no row followed the mark.
    const std::int32_t from = m_bottom > 0 ? m_bottom : lastShownStatement();
    if (from > 0) {
        // From 25000 this reads 26000 to 35000. With 3 rows of a cut statement 25000 already
        // shown, that statement is read again from its first row and those 3 are skipped.
        std::vector<Row> rows =
            read(m_file + " AND (QZStatementID " + (m_bottomPartial > 0 ? ">= " : "> ") +
                 n(from) + " AND QZStatementID <= " + n(from + kPage) + ")");
        std::size_t skip = std::min(m_bottomPartial, rows.size());
        // Whole statements were read, so none is cut any more; a count left here would make
        // putFooter announce more rows.
        m_bottomPartial = 0;
        for (std::size_t i = skip; i < rows.size(); ++i) {
            m_bottom = rows[i].statement;
            m_rows.push_back(rows[i]);
        }
    }
    // Goes by the rows in the list, since m_bottom is still 0 when nothing has followed the mark.
    putFooter(lastShownStatement());
}

} // namespace workbench
