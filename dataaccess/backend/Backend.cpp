#include "Backend.h"

#include "ConnectionString.h"
#include "PostgresBackend.h"
#include "SqliteBackend.h"

#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <limits>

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
