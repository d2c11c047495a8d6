/*
 * Walks the rows of a stream while holding one batch of them. The constructor fetches the first
 * batch, next() moves the row and fetches again when the batch is used up, and value() reads the
 * cell at the current row.
 */
#include "QueryDataSet.h"

#include <platform/Exception.h>
#include <platform/Text.h>

namespace dataaccess {

QueryDataSet::QueryDataSet(std::shared_ptr<RowStream> stream) : m_stream(std::move(stream)) {
    m_stream->fetch(m_batch, kBatchRows);
}

void QueryDataSet::next() {
    if (eof())
        return;
    // The row moves first, so after the last row of a finished stream it equals the row count and
    // eof() holds.
    if (++m_row < m_batch.rowCount() || m_stream->finished())
        return;
    m_row = 0;
    m_firstBatch = false;
    m_stream->fetch(m_batch, kBatchRows);
}

// Once a second batch is read the count stays -1, because the earlier rows are gone.
std::int32_t QueryDataSet::recordCount() const {
    if (m_firstBatch && m_stream->finished())
        return static_cast<std::int32_t>(m_batch.rowCount());
    return -1;
}

std::int32_t QueryDataSet::fieldCount() const {
    return static_cast<std::int32_t>(m_stream->columns().size());
}

std::string QueryDataSet::fieldName(std::int32_t index) const {
    // Negative indexes are refused before the cast, which would turn them into huge ones.
    if (index < 0 || static_cast<std::size_t>(index) >= m_stream->columns().size())
        throw platform::Exception("Field index out of range (" + std::to_string(index) + ")");
    return m_stream->columns()[static_cast<std::size_t>(index)];
}

platform::Variant QueryDataSet::value(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_stream->columns().size())
        throw platform::Exception("Field index out of range (" + std::to_string(index) + ")");
    if (eof())
        throw platform::Exception("The data set has no current row");
    const platform::Variant& cell = m_batch.values(m_row)[static_cast<std::size_t>(index)];
    // An empty cell is handed out as an empty string.
    return cell.isEmpty() ? platform::Variant(std::string()) : cell;
}

platform::Variant QueryDataSet::value(const std::string& name) const {
    const std::optional<std::size_t> index = m_batch.columnIndex(platform::upperCase(name));
    if (!index)
        throw platform::Exception("Field '" + name + "' not found");
    return value(static_cast<std::int32_t>(*index));
}

} // namespace dataaccess
