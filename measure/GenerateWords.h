#pragma once
// What the generation reads of a stored word, and how it asks for source text:
// the pretty print and the NATURAL translation are plain functions of these,
// so their rules run without a dialog or a database.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace measure {

// The word types the generation decides by, as the scanners store them.
namespace wordtype {
inline constexpr std::int32_t StatementEnd = 2;
inline constexpr std::int32_t Comparison = 8;
inline constexpr std::int32_t Arithmetic = 9;
inline constexpr std::int32_t QualifyingPoint = 10;
inline constexpr std::int32_t LineComment = 15;
inline constexpr std::int32_t StringWord = 400;
inline constexpr std::int32_t CommentWord = 402;
inline constexpr std::int32_t SubroutineName = 431;
inline constexpr std::int32_t DeclaredName = 437;
inline constexpr std::int32_t VariableUse = 438;
inline constexpr std::int32_t LevelNumber = 439;
inline constexpr std::int32_t ArrayBounds = 440;
inline constexpr std::int32_t FieldFormat = 442;
inline constexpr std::int32_t StatementLabel = 446;
inline constexpr std::int32_t DataAreaName = 100001;
} // namespace wordtype

struct GenerateWord {
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0; // 1000 for the first word of a statement
    std::int32_t LanguageID = 0;
    std::int32_t SectionLevel = 0;
    std::string Word;        // upper case, as stored
    std::int32_t WordType = 0;
    std::int32_t RowID = 0;  // line of the file, from 1
    std::int32_t PosID = 0;  // byte of the line where the word starts, from 1
};

using GenerateWords = std::vector<GenerateWord>;

// Text of a stored source line, from byte Position (from 1) to its end;
// empty when there is no such line or the position is past its end. The line
// is the first line of a statement (GetRow) or a line of the file by number.
using StatementTextReader =
    std::function<std::string(std::int32_t StatementID, std::int32_t Position)>;
using LineTextReader = std::function<std::string(std::int32_t RowID)>;

// The bytes from Position (from 1) on; empty past the end. Positions are those
// the scanner stores, counted in bytes of the stored line.
std::string textFromPosition(const std::string& Line, std::int32_t Position);

} // namespace measure
