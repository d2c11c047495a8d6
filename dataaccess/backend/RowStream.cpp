#include "RowStream.h"

#include <exception>
#include <utility>

namespace dataaccess {

namespace {

// Rows read in one go while a stream reads its rest.
constexpr std::size_t kReleaseRows = 4096;

} // namespace

RowStream::RowStream(std::vector<std::string> columns, std::size_t keyWidth, Reader reader,
                     Closer closer)
    : m_columns(std::move(columns)), m_keyWidth(keyWidth), m_reader(std::move(reader)),
      m_closer(std::move(closer)) {
    m_rest.reset(m_columns, m_keyWidth);
}

RowStream::RowStream(RowSet rows)
    : m_columns(rows.columns()), m_keyWidth(rows.keyWidth()), m_rest(std::move(rows)) {}

RowStream::~RowStream() { close(); }

void RowStream::close() noexcept {
    m_reader = nullptr;
    if (m_closer)
        std::exchange(m_closer, nullptr)();
}

void RowStream::fetch(RowSet& rows, std::size_t max) {
    rows.reset(m_columns, m_keyWidth);
    while (m_restRow < m_rest.rowCount() && rows.rowCount() < max) {
        std::span<platform::Variant> from = m_rest.cells(m_restRow++);
        std::span<platform::Variant> to = rows.addRow();
        for (std::size_t i = 0; i < from.size(); ++i)
            to[i] = std::move(from[i]);
    }
    if (m_restRow >= m_rest.rowCount() && m_restRow > 0) {
        m_rest.clear();
        m_restRow = 0;
    }
    if (m_reader && rows.rowCount() < max) {
        try {
            if (!m_reader(rows, max))
                close();
        } catch (...) {
            // The rows read before the failure are handed out first.
            m_failure = std::current_exception();
            close();
        }
    }
    if (rows.rowCount() == 0 && m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void RowStream::release() {
    if (!m_reader)
        return;
    bool more = true;
    try {
        while (more)
            more = m_reader(m_rest, m_rest.rowCount() + kReleaseRows);
    } catch (...) {
        // The writer that made the stream let go goes on; the reader meets
        // the failure where the rows end.
        m_failure = std::current_exception();
    }
    close();
}

} // namespace dataaccess
