/*
 * Copies the visible rows of a memory table into a snapshot and answers the Qt view's cell
 * requests from it. Changes in the table appear only after a reload, which walks the table's own
 * cursor and then returns it to its row. Field definitions are still read from the live table,
 * both for titles and to find the fields that decide a line's colour.
 */
#include "ResultGridModel.h"

#include "QueryResult.h"
#include "ResultListRules.h"

#include <QColor>

#include <algorithm>
#include <optional>

namespace query {

ResultGridModel::ResultGridModel(platform::MemoryTable& Table, QObject* Parent)
    : QAbstractTableModel(Parent), m_table(Table) {
    reload();
}

void ResultGridModel::reload() {
    beginResetModel();
    m_rows.clear();
    // A table that is closed or in the middle of an edit is not walked, since moving the cursor
    // would disturb the pending row; the grid is then empty.
    if (m_table.isOpen() && m_table.state() == platform::MemoryTable::State::Browse) {
        // The row the cursor was on, by position among the visible rows.
        std::optional<std::size_t> current;
        // Both ends at once means there are no visible rows, so there is no current row to
        // remember.
        const bool wasOff = m_table.eof() && m_table.bof();
        std::vector<platform::Variant> at;
        if (!wasOff)
            for (std::size_t f = 0; f < m_table.fieldCount(); ++f)
                at.push_back(m_table.fieldValue(f));
        for (m_table.first(); !m_table.eof(); m_table.next()) {
            std::vector<platform::Variant> row;
            row.reserve(m_table.fieldCount());
            for (std::size_t f = 0; f < m_table.fieldCount(); ++f)
                row.push_back(m_table.fieldValue(f));
            // The row is recognised by comparing all its values, side fields included; of several
            // equal rows the first is taken.
            if (!current && !wasOff && row == at)
                current = m_rows.size();
            m_rows.push_back(std::move(row));
        }
        // The walk left the cursor at the end, so it restarts and steps forward: a match at
        // position 3 takes three next() calls. Without a match it stays on the first row.
        m_table.first();
        for (std::size_t i = 0; current && i < *current; ++i)
            m_table.next();
    }
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultGridModel::columnCount(const QModelIndex& Parent) const {
    // The side fields behind the record's grid fields are not shown.
    const std::size_t shown = std::min(m_table.fieldCount(), resultColumns().size());
    return Parent.isValid() ? 0 : static_cast<int>(shown);
}

void ResultGridModel::setLineColours(bool On) {
    if (On == m_lineColours)
        return;
    m_lineColours = On;
    // Only the text colour is announced as changed. Without rows there are no valid corner indexes
    // to report, so no signal is sent.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole});
}

QVariant ResultGridModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid())
        return {};
    const std::vector<platform::Variant>& row = m_rows.at(static_cast<std::size_t>(Index.row()));
    if (Role == Qt::ForegroundRole) {
        if (!m_lineColours ||
            m_table.fields().at(static_cast<std::size_t>(Index.column())).name != "QRRow")
            return {};
        // Looked up by name because the model accepts any memory table; one that lacks either
        // field is shown uncoloured.
        const std::optional<std::size_t> word = m_table.findField("QRWordID");
        const std::optional<std::size_t> call = m_table.findField("QRCallToIndex");
        if (!word || !call)
            return {};
        const std::optional<Rgb> colour = lineColour(row.at(*word), row.at(*call));
        if (!colour)
            return {};
        return QColor((*colour)[0], (*colour)[1], (*colour)[2]);
    }
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return {};
    const platform::Variant& value = row.at(static_cast<std::size_t>(Index.column()));
    // Keeps a missing number blank, distinct from a stored 0.
    if (value.isEmpty())
        return {};
    return QString::fromStdString(value.toString());
}

QVariant ResultGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole)
        return {};
    if (Orientation == Qt::Vertical)
        return Section + 1;
    const std::vector<ResultColumn>& columns = resultColumns();
    // Titles are matched by field name, not by position, and a field unknown to the result record
    // is titled with its own name.
    const std::string& field = m_table.fields().at(static_cast<std::size_t>(Section)).name;
    for (const ResultColumn& c : columns)
        if (field == c.field)
            return QString::fromUtf8(c.label);
    return QString::fromStdString(field);
}

} // namespace query
