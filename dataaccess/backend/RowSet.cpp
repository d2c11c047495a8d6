#include "RowSet.h"

namespace dataaccess {

void RowSet::reset(std::vector<std::string> columns, std::size_t keyWidth) {
    m_columns = std::move(columns);
    m_keyWidth = keyWidth;
    clear();
}

void RowSet::clear() {
    m_cells.clear();
    m_deleted.clear();
    m_appendedRow.reset();
}

std::optional<std::size_t> RowSet::columnIndex(std::string_view upperName) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == upperName)
            return i;
    }
    return std::nullopt;
}

std::span<platform::Variant> RowSet::addRow() {
    m_cells.resize(m_cells.size() + stride());
    m_deleted.push_back(0);
    return cells(m_deleted.size() - 1);
}

std::span<platform::Variant> RowSet::cells(std::size_t row) {
    return std::span<platform::Variant>(m_cells).subspan(row * stride(), stride());
}

std::span<platform::Variant> RowSet::key(std::size_t row) {
    return cells(row).first(m_keyWidth);
}

std::span<const platform::Variant> RowSet::key(std::size_t row) const {
    return std::span<const platform::Variant>(m_cells).subspan(row * stride(), m_keyWidth);
}

std::span<platform::Variant> RowSet::values(std::size_t row) {
    return cells(row).subspan(m_keyWidth);
}

std::span<const platform::Variant> RowSet::values(std::size_t row) const {
    return std::span<const platform::Variant>(m_cells).subspan(row * stride() + m_keyWidth,
                                                               m_columns.size());
}

std::size_t RowSet::setAppendedRow() {
    if (m_appendedRow && *m_appendedRow + 1 == rowCount()) {
        m_deleted[*m_appendedRow] = 0;
        return *m_appendedRow;
    }
    addRow();
    m_appendedRow = rowCount() - 1;
    return *m_appendedRow;
}

} // namespace dataaccess
