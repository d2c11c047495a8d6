#include "FPCountDatabase.h"

#include <platform/Text.h>

namespace measure {

namespace {

// A Data Source in double quotes, so a folder name holding ";" or "=" stays one value.
std::string connectionStringOf(const std::string& path) {
    std::string quoted;
    for (const char c : path)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return "Provider=SQLite;Data Source=\"" + quoted + "\"";
}

} // namespace

const std::vector<std::string>& FPCountDatabase::tableNames() {
    static const std::vector<std::string> names = {"QZFTR", "QZLogicalTransactions"};
    return names;
}

FPCountDatabase::FPCountDatabase(const std::string& path)
    : SiteDatabase(connectionStringOf(path), tableNames(), &fpCountSchemaText) {}

} // namespace measure
