/*
 * Holds decisions of the query window that depend only on their arguments, apart from the hide
 * flags, which are read from an INI file. Those flags are later passed to the column rule, which
 * uses them up.
 */
#include "QueryWindowRules.h"

#include "QueryResult.h"

#include <platform/IniFile.h>

namespace query {

std::string countLabel(std::int32_t HitCount, std::int32_t ReadProgress, std::size_t Rows) {
    const std::string n = std::to_string(Rows);
    std::string text;
    // A negative HitCount means the total isn't known, so the row count serves as a lower bound:
    // -1 hits, progress -1 and 39 rows give ">= 39 hits in more than 39 Statements".
    if (HitCount >= 0)
        text = std::to_string(HitCount) + " hits";
    else if (ReadProgress == 0)
        text = "0 hits";
    else
        text = ">= " + n + " hits";
    if (ReadProgress < 0)
        return text + " in more than " + n + " Statements";
    return text + " in " + n + " Statements";
}

HideColumnFlags readHideFlags(const std::string& IniPath) {
    const platform::IniFile ini(IniPath);
    const auto hides = [&ini](const char* key) {
        // The comparison is case-sensitive, so "yes" or "YES" leaves the column visible.
        return ini.hasKey("QUERY", key) && ini.readString("QUERY", key, "No") == "Yes";
    };
    HideColumnFlags flags;
    flags.HideSystemColumn = hides("HIDESYSTEM");
    flags.HideComputerColumn = hides("HIDECOMPUTER");
    flags.HideApplicationColumn = hides("HIDEAPPLICATION");
    return flags;
}

std::set<int> columnsToHide(const std::vector<int>& HiddenColumns, HideColumnFlags& Flags,
                            int ColumnCount) {
    std::set<int> hidden;
    // Indexes outside the grid are dropped; duplicates merge in the set.
    for (int column : HiddenColumns)
        if (column >= 0 && column < ColumnCount)
            hidden.insert(column);
    bool* flags[] = {&Flags.HideSystemColumn, &Flags.HideComputerColumn,
                     &Flags.HideApplicationColumn};
    for (int column = 0; column < 3; ++column) {
        if (*flags[column]) {
            hidden.insert(column);
            *flags[column] = false;
        }
    }
    // With 17 columns this adds 6 to 16, whatever the list and flags say.
    for (int column = QueryResult::kShownColumns; column < ColumnCount; ++column)
        hidden.insert(column);
    return hidden;
}

bool readsMoreOnScroll(bool Filling, bool ResultAtEnd, bool HasHits, bool HitsAtEnd) {
    return !Filling && ResultAtEnd && HasHits && !HitsAtEnd;
}

} // namespace query
