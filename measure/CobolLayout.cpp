#include "CobolLayout.h"

#include <platform/Text.h>

#include <cstdio>

namespace measure {

namespace {

// Characters of a stored row that fit a line: indicator and areas A and B
// (columns 7-72), or up to column 80 for a comment, which the compiler ignores
// past column 72 anyway.
constexpr std::size_t kCodeWidth = 66;
constexpr std::size_t kCommentWidth = 74;
// Columns 8-11 (area A) stay blank on a continuation line.
constexpr std::string_view kAreaA = "    ";
constexpr std::size_t kWrittenWidth = 80;

// Byte offsets of the characters of text, and its length as the last entry.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

struct Cut {
    std::string first;
    std::string rest;
    char indicator;
};

// Where a code row too long for its line is cut. Blanks inside a literal are
// part of it, so a cut there would change the literal; the quote that is open
// at the end of the line is repeated in area B of the next line, as the
// continuation rule asks.
Cut cutCodeRow(std::string_view row, const std::vector<std::size_t>& starts) {
    char open = 0;       // quote of the literal open before the character, 0 outside
    char openAtEnd = 0;  // the same at the end of the line
    std::size_t blank = 0;
    bool textSeen = false;
    for (std::size_t c = 1; c < starts.size() - 1; ++c) {
        const char ch = row[starts[c]];
        if (c == kCodeWidth)
            openAtEnd = open;
        if (c > kCodeWidth)
            break;
        if (open == 0 && ch == ' ' && textSeen)
            blank = c;
        if (ch != ' ')
            textSeen = true;
        if (open == 0 && (ch == '\'' || ch == '"'))
            open = ch;
        else if (open != 0 && ch == open)
            open = 0;
    }
    if (blank > 0) {
        std::string first(platform::trimRight(row.substr(0, starts[blank])));
        std::string rest(platform::trimLeft(row.substr(starts[blank])));
        return {std::move(first), std::move(rest), ' '};
    }
    std::string first(row.substr(0, starts[kCodeWidth]));
    std::string rest(row.substr(starts[kCodeWidth]));
    if (openAtEnd != 0)
        rest.insert(rest.begin(), openAtEnd);
    return {std::move(first), std::move(rest), '-'};
}

} // namespace

std::string GetIndent(std::int32_t Level, std::int32_t BaseLevel) {
    const std::int32_t steps = Level - BaseLevel;
    return steps > 0 ? std::string(static_cast<std::size_t>(steps) * 3, ' ') : std::string();
}

std::string GetCommentArea(bool IsComment) {
    return IsComment ? "*" : " ";
}

std::string GetRowNumberArea(std::int32_t& RowNumber) {
    if (RowNumber <= 0)
        return "      ";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d ", static_cast<int>(RowNumber % 100000));
    RowNumber = RowNumber % 100000 + 1;
    return digits;
}

std::string GetSpaceToLength(std::int32_t Length, std::string_view Text) {
    const auto length = static_cast<std::int64_t>(Length);
    const auto have = static_cast<std::int64_t>(platform::characterCount(Text));
    return have < length ? std::string(static_cast<std::size_t>(length - have), ' ')
                         : std::string();
}

std::int32_t AddCobolRow(CobolRows& Rows, std::string_view Text, std::int32_t Level,
                         std::int32_t BaseLevel, bool IsComment, std::int32_t InsertAfter,
                         bool NoPeriod) {
    std::string row = GetCommentArea(IsComment) + GetIndent(Level, BaseLevel);
    row += Text;
    if (Level == BaseLevel + 1 && !NoPeriod)
        row += '.';
    if (InsertAfter < 0 || static_cast<std::size_t>(InsertAfter) >= Rows.size()) {
        Rows.push_back(std::move(row));
        return static_cast<std::int32_t>(Rows.size()) - 1;
    }
    Rows.insert(Rows.begin() + InsertAfter + 1, std::move(row));
    return InsertAfter + 1;
}

std::vector<std::string> CobolLinesOf(std::string_view Row) {
    std::vector<std::string> lines;
    std::string row(Row);
    const bool comment = !row.empty() && row[0] == '*';
    const std::size_t width = comment ? kCommentWidth : kCodeWidth;
    for (;;) {
        const std::vector<std::size_t> starts = characterStarts(row);
        if (starts.size() - 1 <= width) {
            lines.push_back(std::move(row));
            return lines;
        }
        if (comment) {
            lines.push_back(row.substr(0, starts[width]));
            row = "*" + std::string(kAreaA) + row.substr(starts[width]);
            continue;
        }
        Cut cut = cutCodeRow(row, starts);
        lines.push_back(std::move(cut.first));
        row = cut.indicator + std::string(kAreaA) + cut.rest;
    }
}

std::string CobolFileText(const CobolRows& Rows) {
    std::string text;
    std::int32_t counter = 1;
    for (const std::string& row : Rows) {
        for (const std::string& line : CobolLinesOf(row)) {
            text += GetRowNumberArea(counter);
            text += line;
            text += GetSpaceToLength(static_cast<std::int32_t>(kWrittenWidth), line);
            text += "\r\n";
        }
    }
    return text;
}

} // namespace measure
