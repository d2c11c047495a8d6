#pragma once
// The site's measure database, reached by the ADO connection string of VN.ini
// [MEASURE] CONNECTIONSTRING: the five tables of schema/, created when missing
// and never altered. A site database (SiteDatabase.h): values bound, one
// transaction a run, kept only by commit(). Owned by the run that opened it.

#include "SiteDatabase.h"

#include <string>
#include <string_view>
#include <vector>

namespace measure {

class MeasureDatabase : public SiteDatabase {
public:
    // Connects and creates the missing tables, then opens the run's transaction.
    // Throws platform::Exception with the database's message (password masked).
    explicit MeasureDatabase(const std::string& connectionString);

    // The five tables, in the order the schema files create them.
    static const std::vector<std::string>& tableNames();
};

// The DDL file of a dialect, built into the package.
std::string_view measureSchemaText(dataaccess::Dialect dialect);

} // namespace measure
