#pragma once
// The result output file: one block per output, UTF-8 with CR LF line ends,
// written after every search while "Output Result to File" is checked. A block
// is an empty line, "Result from <database> at YYYY-MM-DD HH:MM:SS", an empty
// line, and, when the grid has a dataset, the TAB-joined titles of its visible
// columns and one line per row in which every value is followed by a TAB.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace query {

// What the grid shows, as text.
struct GridText {
    std::vector<std::string> Titles; // of the visible columns, in column order
    std::size_t RowCount = 0;
    // (row, position among the visible columns)
    std::function<std::string(std::size_t, std::size_t)> Cell;
};

// A value as the file holds it: a TAB, CR or LF inside it becomes one blank, so
// every line keeps its columns.
std::string outputValue(std::string Value);

// Grid is null when the grid has no dataset.
std::string outputBlock(const std::string& SourceDBName, const std::string& DateTime,
                        const GridText* Grid);

// Writes Block to FileName as the window's output does and answers the message
// to show, empty when the block was written or the user kept the file.
// ConfirmOverwrite asks "Overwrite existing file?" when the file exists and is
// not appended to. A failure while writing is thrown.
// Block is made only when the file is to be written.
std::string writeOutputFile(const std::string& FileName, bool Append,
                            const std::function<std::string()>& Block,
                            const std::function<bool()>& ConfirmOverwrite);

inline constexpr const char* kMissingFileName =
    "Could not write Result Output File, filename is missing";
inline constexpr const char* kCannotOpen = "Could not open Result Output File: ";
inline constexpr const char* kOverwrite = "Overwrite existing file?";
// Followed by the file's full path: nothing opens the file, so the user is told where it is.
inline constexpr const char* kWritten = "Result written to ";

} // namespace query
