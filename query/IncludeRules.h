#pragma once
// The rules around the hits of an entry-track result: the exit statements of a
// hit's entry up to the hit (rows with QRWordID 1), and the chain of condition,
// branch and loop statements that enclose it (rows with QRWordID 0 and
// QRCallToIndex 0), read from QZWORD and QZROW and added to the result record
// group by group (rows of one QRExeOrder). The indent shows every line of code
// shifted by its nesting; the text and level found stay in the record's side
// fields, so taking the indent back restores them exactly.
//
// The result is the window's; the data-access object is borrowed for the call.

#include "QueryHandles.h"
#include "QueryResult.h"

class TQZDataAccessInterface;

namespace query {

// Exit words (ESCAPE, EXIT, GOBACK, STOP, RETURN).
constexpr std::int32_t kExitWordType = 181;

// Orders the result by QRExeOrder and QRStatementID and shows its rule rows,
// reading them from the database only when none were included before (a
// toggle after an exclusion reads nothing). Leaves the result without a filter
// and in browse state. Answers whether rules were read.
bool includeRules(QueryResult& Result, TQZDataAccessInterface& DataAccess,
                  const QueryHandles& Handles);

// Hides the rule and call rows (they stay in the result): only hits are shown.
void excludeRules(QueryResult& Result);

// Indents the shown rows by their nesting level: two blanks per level above the
// level of the first row of each run of one file, object and entry; the level
// shown becomes that difference. Runs again from the text and level found, so
// a second indent gives the same result.
void indentRows(QueryResult& Result);

// Gives the shown rows back the text and level they were found with.
void unindentRows(QueryResult& Result);

} // namespace query
