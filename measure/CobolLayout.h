#pragma once
// The row list of a COBOL translation and its fixed layout. A stored row is the
// indicator (" " or "*"), the indentation and the text, possibly closed by a
// period; the sequence area is added only when the list is written:
//
//   columns 1-6   sequence area: five digits and a blank, or six blanks
//   column  7     indicator: " " code, "*" comment, "-" continued literal or word
//   columns 8-72  areas A and B (the text, three blanks per level of indentation)
//   columns 73-80 blanks (comment rows may reach into them)
//
// Every written line is 86 characters long; a code row that would pass column 72
// goes on in area B of a continuation line, so the compiler never loses the end
// of a statement.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace measure {

using CobolRows = std::vector<std::string>;

// Three blanks times (Level - BaseLevel); empty when that is 0 or less.
std::string GetIndent(std::int32_t Level, std::int32_t BaseLevel);
// "*" for a comment row, else " ".
std::string GetCommentArea(bool IsComment);
// Six blanks for a counter of 0 or less; otherwise the counter's last five
// digits and a blank, and the counter moves on: after 99999 the area shows
// 00000, 00001 ..., always six characters.
std::string GetRowNumberArea(std::int32_t& RowNumber);
// Blanks up to Length characters of Text; empty when Text is not shorter.
std::string GetSpaceToLength(std::int32_t Length, std::string_view Text);
// Lays a row out and puts it into Rows: appended for a negative InsertAfter,
// else at InsertAfter + 1. Answers the index of the new row. The period goes on
// a row one level above BaseLevel unless NoPeriod.
std::int32_t AddCobolRow(CobolRows& Rows, std::string_view Text, std::int32_t Level,
                         std::int32_t BaseLevel, bool IsComment, std::int32_t InsertAfter,
                         bool NoPeriod);

// The output lines of one stored row, without sequence area: the row itself, or
// when it passes column 72 (column 80 for a comment) the row cut at a blank
// with the rest in area B of further lines; a literal or a word that has no
// blank to cut at goes on by the continuation indicator "-".
std::vector<std::string> CobolLinesOf(std::string_view Row);
// The file text of a row list: numbered lines of 86 characters, CR LF after each.
std::string CobolFileText(const CobolRows& Rows);

} // namespace measure
