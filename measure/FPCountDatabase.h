#pragma once
// The function-point database: the SQLite file "VN_FPCount.db" in the program
// folder with the tables QZFTR (12 columns) and QZLogicalTransactions (16),
// created when missing and never altered. A site database (SiteDatabase.h):
// values bound, one transaction a count, kept only by commit(). Owned by the
// count that opened it.

#include "SiteDatabase.h"

#include <string>
#include <string_view>
#include <vector>

namespace measure {

class FPCountDatabase : public SiteDatabase {
public:
    // Opens (or creates) the file at path. Throws platform::Exception with the
    // database's message; a file that is not a database is then left as it was.
    explicit FPCountDatabase(const std::string& path);

    // The two tables, in the order the schema file creates them.
    static const std::vector<std::string>& tableNames();
};

// The DDL file, built into the package; every dialect gets the SQLite text.
std::string_view fpCountSchemaText(dataaccess::Dialect dialect);

} // namespace measure
