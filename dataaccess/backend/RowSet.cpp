/*
 * Keeps rows as flat runs of cells, each row's key cells ahead of its values, in blocks of
 * kBlockRows rows. Division turns a row number into a block and an offset, which holds because
 * rows are added only at the end and a deletion mark leaves the cells in place. The length of
 * m_deleted is the row count, so addRow() grows it in step with the cells.
 */
#include "RowSet.h"

namespace dataaccess {

void RowSet::reset(std::vector<std::string> columns, std::size_t keyWidth) {
    m_columns = std::move(columns);
    m_keyWidth = keyWidth;
    clear();
}

void RowSet::clear() {
    if (m_blocks.size() > 1)
        m_blocks.resize(1);
    if (!m_blocks.empty())
        m_blocks.front().clear();
    if (m_deleted.capacity() > kBlockRows)
        m_deleted = {};
    else
        m_deleted.clear();
    m_appendedRow.reset();
}

std::size_t RowSet::heldCells() const {
    std::size_t cells = 0;
    for (const std::vector<platform::Variant>& block : m_blocks)
        cells += block.capacity();
    return cells;
}

std::optional<std::size_t> RowSet::columnIndex(std::string_view upperName) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == upperName)
            return i;
    }
    return std::nullopt;
}

std::span<platform::Variant> RowSet::addRow() {
    const std::size_t row = m_deleted.size();
    const std::size_t block = row / kBlockRows;
    if (block == m_blocks.size()) {
        m_blocks.emplace_back();
        // The first block grows as its rows come, so a small set stays small.
        if (block > 0)
            m_blocks.back().reserve(kBlockRows * stride());
    }
    std::vector<platform::Variant>& cells = m_blocks[block];
    // Growth of the first block may move its cells, so a span taken from it earlier must not be
    // used after this call.
    cells.resize(cells.size() + stride());
    m_deleted.push_back(0);
    return std::span<platform::Variant>(cells).last(stride());
}

std::span<platform::Variant> RowSet::cells(std::size_t row) {
    // With 2 key cells and 3 columns, row 2500 is row 452 of block 2 and starts at cell 2260.
    return std::span<platform::Variant>(m_blocks[row / kBlockRows])
        .subspan(row % kBlockRows * stride(), stride());
}

std::span<platform::Variant> RowSet::key(std::size_t row) {
    return cells(row).first(m_keyWidth);
}

std::span<const platform::Variant> RowSet::key(std::size_t row) const {
    return std::span<const platform::Variant>(m_blocks[row / kBlockRows])
        .subspan(row % kBlockRows * stride(), m_keyWidth);
}

std::span<platform::Variant> RowSet::values(std::size_t row) {
    return cells(row).subspan(m_keyWidth);
}

std::span<const platform::Variant> RowSet::values(std::size_t row) const {
    return std::span<const platform::Variant>(m_blocks[row / kBlockRows])
        .subspan(row % kBlockRows * stride() + m_keyWidth, m_columns.size());
}

std::size_t RowSet::setAppendedRow() {
    // The slot is reused only while it is still the last row; its old values stay until the caller
    // overwrites them.
    if (m_appendedRow && *m_appendedRow + 1 == rowCount()) {
        m_deleted[*m_appendedRow] = 0;
        return *m_appendedRow;
    }
    addRow();
    m_appendedRow = rowCount() - 1;
    return *m_appendedRow;
}

} // namespace dataaccess
