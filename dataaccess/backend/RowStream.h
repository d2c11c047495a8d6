#pragma once
// The rows of a free query, read from the database as they are asked for, so
// a selection of millions of rows costs the memory of one batch. While its
// connection reads, the stream holds a statement (SQLite) or a cursor on the
// server (PostgreSQL); when the connection has to let go (a write on SQLite,
// its end on either), release() reads the rest into the stream itself, so the
// rows stay the same from the first to the last. Shared by the data set that
// reads it and, weakly, by the backend that fills it; one thread at a time.

#include "RowSet.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace dataaccess {

class RowStream {
public:
    // Adds the next rows of the database to rows (its columns set before)
    // until it holds max rows; answers false once the database has no more.
    // Throws the database's failure, the rows added before it kept.
    using Reader = std::function<bool(RowSet& rows, std::size_t max)>;
    // Gives the statement or cursor back; never throws.
    using Closer = std::function<void()>;

    // Rows of keyWidth key cells before their columns' values.
    RowStream(std::vector<std::string> columns, std::size_t keyWidth, Reader reader,
              Closer closer);
    // Every row at once, read before the stream was made.
    explicit RowStream(RowSet rows);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    const std::vector<std::string>& columns() const { return m_columns; }
    // Replaces rows by the next rows, at most max (fewer only at the end, none
    // past it). A failure of the database is thrown once the rows read before
    // it have been handed out; the stream has no rows after it.
    void fetch(RowSet& rows, std::size_t max);
    // True once every row has been handed out.
    bool finished() const {
        return !m_reader && !m_failure && m_restRow >= m_rest.rowCount();
    }

    // Reads every row still in the database into the stream and lets go of
    // the statement or cursor.
    void release();

private:
    void close() noexcept;

    std::vector<std::string> m_columns;
    std::size_t m_keyWidth = 0;
    Reader m_reader; // empty once the database has handed over its last row
    Closer m_closer;
    RowSet m_rest; // rows read ahead by release(), handed out from m_restRow
    std::size_t m_restRow = 0;
    std::exception_ptr m_failure; // thrown after the rows read before it
};

} // namespace dataaccess
