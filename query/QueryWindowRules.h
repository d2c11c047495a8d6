#pragma once
// The query window's small rules as plain functions: the count label, the
// [QUERY] keys that hide columns, which grid columns a statements search
// hides, and when scrolling reads further hits.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace query {

// "15 hits in 12 Statements", ">= 39 hits in more than 39 Statements", "0 hits in 0 Statements".
std::string countLabel(std::int32_t HitCount, std::int32_t ReadProgress, std::size_t Rows);

struct HideColumnFlags {
    bool HideSystemColumn = false;
    bool HideComputerColumn = false;
    bool HideApplicationColumn = false;
};

// Reads VN.ini [QUERY] HIDESYSTEM, HIDECOMPUTER and HIDEAPPLICATION at IniPath:
// only the value "Yes", exactly, hides. A missing file or key hides nothing.
HideColumnFlags readHideFlags(const std::string& IniPath);

// The grid columns to hide on the statements page: the listed ones, columns 0,
// 1 and 2 for the flags that are set (each flag is then cleared, so it hides
// once), and every column from the first that a search does not show.
std::set<int> columnsToHide(const std::vector<int>& HiddenColumns, HideColumnFlags& Flags,
                            int ColumnCount);

// Whether a scroll should read the next part of the hits.
bool readsMoreOnScroll(bool Filling, bool ResultAtEnd, bool HasHits, bool HitsAtEnd);

} // namespace query
