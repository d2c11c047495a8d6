#pragma once
// The search command's rules over plain values: whether the IN stack was left
// untouched, the where clause made from the criteria rows or a track, the name
// a search gives its window, the lines of a typed SQL report, and the detail
// of the use-log line.

#include "CriteriaRows.h"
#include "QueryHandles.h"

#include <core/TQZItems.h>
#include <core/TQZWhereClause.h>

#include <string>
#include <vector>

namespace query {

// One row with nothing chosen, nothing typed and End checked, and no track.
bool inStackUntouched(const CriteriaStack& InRows, const TQZItems* TrackItems);

// Clears WhereClause and adds one part per FIND row, then one per track item
// (when there is a track) or per IN row (when the IN stack is not untouched).
void assembleWhereClause(const CriteriaStack& FindRows, const CriteriaStack& InRows,
                         const TQZItems* TrackItems, const QueryHandles& Handles,
                         TQZWhereClause& WhereClause);

// "<value> Query" from the first IN row's value, else the first FIND row's,
// else "<blank> Query".
std::string searchWindowName(const CriteriaStack& FindRows, const CriteriaStack& InRows);

// The typed SQL without the lines that begin with "--".
std::vector<std::string> sqlReportLines(const std::string& Typed);

// The detail of the "QueryForStatements" use-log line.
std::string statementsLogDetail(const std::string& CountLabel, const std::string& InCaption,
                                const std::string& SourceDBName);

} // namespace query
