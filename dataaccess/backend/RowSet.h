#pragma once
// The rows a cursor holds (a snapshot taken when it was opened, so writing to
// the table while it is walked never skips or repeats a row), or a batch of
// the rows of a free query. Each
// row carries the key that finds it again in its table (the SQLite rowid; ctid
// and xmin on PostgreSQL, which together never name a newer row) in front of its
// columns; a free query has no key. Owned by its cursor or data set.

#include <platform/Variant.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dataaccess {

class RowSet {
public:
    // Empties the set and gives it columns (names upper case) and a key width.
    void reset(std::vector<std::string> columns, std::size_t keyWidth);

    const std::vector<std::string>& columns() const { return m_columns; }
    std::size_t columnCount() const { return m_columns.size(); }
    std::size_t keyWidth() const { return m_keyWidth; }
    std::size_t rowCount() const { return m_deleted.size(); }
    // Column position of an upper-case name.
    std::optional<std::size_t> columnIndex(std::string_view upperName) const;

    // A new last row: keyWidth() key cells, then columnCount() value cells.
    std::span<platform::Variant> addRow();
    std::span<platform::Variant> key(std::size_t row);
    std::span<const platform::Variant> key(std::size_t row) const;
    std::span<platform::Variant> values(std::size_t row);
    std::span<const platform::Variant> values(std::size_t row) const;
    // The whole row, key first.
    std::span<platform::Variant> cells(std::size_t row);

    bool isDeleted(std::size_t row) const { return m_deleted[row] != 0; }
    void markDeleted(std::size_t row) { m_deleted[row] = 1; }

    // The row an append just wrote: replaces the previous appended row, so a cursor
    // that takes a million appends holds its selection and one appended row.
    std::size_t setAppendedRow();
    // Empties the set; it keeps room for one block of rows.
    void clear();
    // The cells it has room for: those of its rows and at most one block's more.
    std::size_t heldCells() const;

    // Rows per block.
    static constexpr std::size_t kBlockRows = 1024;

private:
    std::size_t stride() const { return m_keyWidth + m_columns.size(); }

    std::vector<std::string> m_columns;
    std::size_t m_keyWidth = 0;
    // Row after row, stride() cells each, kBlockRows rows a block: a large
    // selection grows without moving what it holds (a move needs the room of
    // both at once) and gives back all but its first block when cleared.
    std::vector<std::vector<platform::Variant>> m_blocks;
    std::vector<char> m_deleted; // one flag per row
    std::optional<std::size_t> m_appendedRow;
};

} // namespace dataaccess
