#pragma once
// The source rows through which two neighbouring items of the dependencies
// tree depend on each other, as the lines "Show Dependent Rows" lists: the
// row's text, four blanks and "[" object identifier "." entry name "]". Objects
// and entries go by the dependency records of the upper item, each statement
// once; packages, applications, computers and systems by their dependency rows,
// each row a line. Borrows the view's connection and handles.

#include "DependencyReading.h"
#include "ViewHandles.h"

#include <core/TQZItem.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TQZDataAccessInterface;

namespace viewer {

struct SourceRow {
    std::int32_t FileID = 0;
    std::int32_t StatementID = 0;
    bool operator==(const SourceRow&) const = default;
};

// The rows of the records that match the lower item (top-down by the used
// side, bottom-up by the calling side; by entry when it has one, else by
// object), in list order; a record is left out when a later matching record
// names the same statement.
std::vector<SourceRow> objectPathRows(const std::vector<TDependencyRecord>& records,
                                      const TQZItem& lower, bool bottomUp);

// The where text on QZDEPENDENCIES for the first positive identifier of the
// lower item (package, application, computer, system); none when it has none.
std::optional<std::string> attributeWhere(const TQZItem& upper, const TQZItem& lower,
                                          bool bottomUp);

struct DependentRowsResult {
    std::vector<std::string> lines;
    std::string message; // not empty: shown, and no window opens
};

class DependentRows {
public:
    DependentRows(TQZDataAccessInterface& db, const ViewHandles& handles);

    // The line of one source row; none when the row is not stored.
    std::optional<std::string> rowLine(std::int32_t fileID, std::int32_t statementID);

    // readDependencies reads the upper item's dependency records (object path
    // only) and answers them.
    DependentRowsResult collect(
        const TQZItem& upper, const TQZItem& lower, bool bottomUp, const std::string& viewByText,
        const std::function<const std::vector<TDependencyRecord>&()>& readDependencies);

private:
    std::int32_t integer(std::int32_t table, std::int32_t field);
    std::string text(std::int32_t table, std::int32_t field);

    TQZDataAccessInterface& m_db;
    const ViewHandles& m_h;
};

} // namespace viewer
