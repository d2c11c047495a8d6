#include "Backend.h"

#include "ConnectionString.h"
#include "PostgresBackend.h"
#include "SqliteBackend.h"

#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <limits>

#include <unistd.h>

namespace dataaccess {

platform::Variant Field::toVariant() const {
    switch (kind) {
    case Kind::Integer:
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            return platform::Variant(static_cast<std::int32_t>(number));
        return platform::Variant(number);
    case Kind::Text:
        return platform::Variant(std::string(text));
    case Kind::Null:
        break;
    }
    return platform::Variant::null();
}

std::shared_ptr<RowStream> Backend::streamReadOnly(const std::string& sql) {
    RowSet rows;
    selectReadOnly(sql, rows);
    return std::make_shared<RowStream>(std::move(rows));
}

std::shared_ptr<RowStream> Backend::keepStream(std::shared_ptr<RowStream> stream) {
    std::erase_if(m_streams, [](const std::weak_ptr<RowStream>& kept) { return kept.expired(); });
    m_streams.push_back(stream);
    return stream;
}

void Backend::releaseStreams() noexcept {
    for (const std::weak_ptr<RowStream>& kept : m_streams) {
        if (const std::shared_ptr<RowStream> stream = kept.lock())
            stream->release();
    }
    m_streams.clear();
}

std::span<const TableId> Backend::loadTables() {
    static constexpr TableId kLoadTables[] = {TableId::QZOBJECT, TableId::QZENTRY,
                                              TableId::QZROW, TableId::QZWORD,
                                              TableId::QZDATAFLOW};
    return kLoadTables;
}

void Backend::inOwnTransaction(const std::function<void()>& body) {
    begin();
    try {
        body();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void Backend::createIndexThenRestore(const IndexDef& index,
                                     const std::function<void()>& restore) {
    try {
        execute(index.create);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

bool Backend::dropLoadIndexes() {
    // Each commit of a file rewrites every page of an index that its rows
    // touched, and the word indexes are ordered by word, so a first load with
    // them writes the database many times over; building them once at the
    // end writes it once. A database that holds words keeps them: the next
    // build would cost more than the load gains.
    if (selectInteger("SELECT 1 FROM QZWORD LIMIT 1"))
        return false;
    inOwnTransaction([&] {
        for (TableId table : loadTables()) {
            for (const IndexDef& index : indexDefs(dialect(), table))
                execute("DROP INDEX IF EXISTS " + index.name);
        }
    });
    return true;
}

std::vector<IndexDef> Backend::missingIndexes() {
    const std::set<std::string> names = indexNames();
    std::vector<IndexDef> missing;
    for (TableId table : loadTables()) {
        for (IndexDef& index : indexDefs(dialect(), table)) {
            if (!names.contains(index.name))
                missing.push_back(std::move(index));
        }
    }
    return missing;
}

void Backend::repairIndexes() {
    if (missingIndexes().empty())
        return;
    // Refused while a load runs (this connection's own included): the load
    // builds them at the end of its first phase.
    if (lockLoad("the repair of the indexes of a stopped load (process " +
                 std::to_string(::getpid()) + ")"))
        return;
    const struct Unlock {
        Backend& backend;
        ~Unlock() {
            try {
                backend.unlockLoad();
            } catch (const platform::Exception&) {
                // The lock ends with the connection at the latest.
            }
        }
    } unlock{*this};
    // The load that held the lock may have built them meanwhile.
    const std::vector<IndexDef> missing = missingIndexes();
    bool built = false;
    for (const IndexDef& index : missing) {
        try {
            createIndex(index);
            built = true;
        } catch (const platform::Exception&) {
            // A table of another layout (a column missing) goes on without it;
            // the connection reads the same rows, only slower.
        }
    }
    if (built)
        finishIndexes();
}

std::unique_ptr<Backend> openBackend(const ConnectionString& connectionString) {
    const std::string provider = connectionString.value("Provider").value_or("");
    if (platform::equalsIgnoreCase(provider, "SQLite")) {
        std::string source = connectionString.value("Data Source").value_or("");
        if (source.empty())
            throw platform::Exception("The connection string names no Data Source");
        if (source.front() != '/')
            source = platform::programFolder() + source;
        return std::make_unique<SqliteBackend>(source);
    }
    if (platform::equalsIgnoreCase(provider, "PostgreSQL"))
        return std::make_unique<PostgresBackend>(postgresConnectionInfo(connectionString));
    throw platform::Exception("The provider \"" + provider + "\" is not supported");
}

} // namespace dataaccess
