/*
 * Gives the base class its connection string, table list and schema function; the list is built
 * once, on the first call, and handed out by reference.
 */
#include "MeasureDatabase.h"

namespace measure {

const std::vector<std::string>& MeasureDatabase::tableNames() {
    static const std::vector<std::string> names = {"QZMEASUREATTRIBUTE", "QZSOURCEMEASURE",
                                                   "QZSOURCEMEASURETOTALS", "QZFUNCTIONMEASURE",
                                                   "QZFUNCTIONMEASURETOTALS"};
    return names;
}

MeasureDatabase::MeasureDatabase(const std::string& connectionString)
    : SiteDatabase(connectionString, tableNames(), &measureSchemaText) {}

} // namespace measure
