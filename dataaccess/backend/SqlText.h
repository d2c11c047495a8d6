#pragma once
// The rewrites that the data-access object makes to where texts and free
// statements before they run. Each looks only at the SQL outside quoted
// literals ('...' and "...", a doubled quote standing for itself), so a value
// such as 'UPPER(X) ORDER BY Y' reaches the database exactly as written.

#include "Schema.h"

#include <platform/Variant.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dataaccess {

// Cuts a trailing " CaseSensitive=-1" or " CaseSensitive=0" off; true when one
// was there. The dependency resolution appends it to tell the language's case
// sensitivity, which no longer matters once names are stored upper case.
bool cutCaseMarker(std::string& where);

// Every "UPPER" (any letter case) that stands immediately before "(" becomes
// five blanks; the parenthesis stays.
std::string blankUpperCalls(std::string_view sql);
// The same, only where "(" is followed by column (any letter case), as in
// "UPPER(QZWORD".
std::string blankUpperCallsOn(std::string_view sql, std::string_view column);
// Every "UPPER" before "(" becomes "UCASE", the Jet provider's name for it.
std::string upperCallsToUcase(std::string_view sql);

// Position of the first " ORDER BY " (any letter case) outside literals, or npos.
std::size_t findOrderBy(std::string_view sql);

// A statement whose condition values have become parameters, so that the
// selections that differ only in those values share one compiled statement.
struct ParameterizedSql {
    std::string text;                    // the statement with "?" for each value
    std::vector<platform::Variant> values; // in the order of the "?"
};
// Turns the whole decimal integers and '...' texts that stand after a WHERE, and
// before the ORDER BY, GROUP BY or HAVING that follows it, into parameters; the
// statement means the same with the values bound. Nothing when the statement
// holds what this does not read with certainty: comments, parameters, numbers
// of other forms, an unclosed quote.
std::optional<ParameterizedSql> parameterizeConditions(std::string_view sql);

// The runs of name characters (letters, digits, "_", "$" and every byte of a
// UTF-8 sequence) in a statement, quoted or not, in order.
std::vector<std::string_view> sqlWords(std::string_view sql);
// The tables whose names stand in the statement as words of their own (any
// letter case, also inside quotes: a literal that spells one costs a write of
// held-back rows, never a missed one), by TableId.
std::array<bool, kTableCount> namedTables(std::string_view sql);

} // namespace dataaccess
