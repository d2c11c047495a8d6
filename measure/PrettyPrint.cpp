#include "PrettyPrint.h"

#include <platform/Text.h>

#include <algorithm>

namespace measure {

namespace {

constexpr std::int32_t kStatementEnd = 2;
constexpr std::int32_t kLineComment = 15;
constexpr std::int32_t kStringWord = 400;
constexpr std::int32_t kCommentWord = 402;

bool isCutFromSource(std::int32_t type) {
    return type == kStringWord || type == kCommentWord || type == kLineComment;
}

bool isBracketOrPoint(const std::string& word) {
    return word == "(" || word == ")" || word == "[" || word == "]" || word == "{" ||
           word == "}" || word == ".";
}

// Characters Count from Position (from 1) of Line.
std::string cut(const std::string& Line, std::int32_t Position, std::int32_t Count) {
    const std::string rest = textFromPosition(Line, Position);
    return Count > 0 ? std::string(platform::cutToWidth(rest, static_cast<std::size_t>(Count)))
                     : std::string();
}

std::string lineOf(const GenerateWords& words, std::size_t from, std::size_t to,
                   std::int32_t baseLevel, const LineTextReader& readLine) {
    std::string line = std::string(
        static_cast<std::size_t>(std::max(0, words[from].SectionLevel - baseLevel)) * 3, ' ');
    bool blank = false;
    std::size_t i = from;
    while (i < to) {
        const GenerateWord& word = words[i];
        if (isCutFromSource(word.WordType)) {
            std::size_t last = i;
            while (last + 1 < to && isCutFromSource(words[last + 1].WordType))
                ++last;
            const std::int32_t start = word.PosID;
            const std::int32_t end =
                words[last].PosID +
                static_cast<std::int32_t>(platform::characterCount(words[last].Word));
            if (blank)
                line += ' ';
            line += cut(readLine(word.RowID), start, end - start);
            blank = true;
            i = last + 1;
            continue;
        }
        if (isBracketOrPoint(word.Word)) {
            line += word.Word;
            blank = false;
        } else if (word.Word == "," || word.WordType == kStatementEnd) {
            line += word.Word;
            blank = true;
        } else {
            if (blank)
                line += ' ';
            line += word.Word;
            blank = true;
        }
        ++i;
    }
    return line;
}

} // namespace

std::string textFromPosition(const std::string& Line, std::int32_t Position) {
    if (Position < 1)
        Position = 1;
    std::size_t skipped = 0;
    std::size_t i = 0;
    while (i < Line.size() && skipped + 1 < static_cast<std::size_t>(Position)) {
        ++i;
        while (i < Line.size() && (static_cast<unsigned char>(Line[i]) & 0xC0) == 0x80)
            ++i;
        ++skipped;
    }
    return i < Line.size() ? Line.substr(i) : std::string();
}

std::vector<std::string> PrettyPrintLines(const GenerateWords& Words,
                                          const LineTextReader& Line) {
    std::vector<std::string> lines;
    if (Words.empty())
        return lines;
    const std::int32_t baseLevel = Words.front().SectionLevel;
    std::int32_t lastLine = 0;
    std::size_t from = 0;
    while (from < Words.size()) {
        std::size_t to = from + 1;
        while (to < Words.size() && Words[to].RowID == Words[from].RowID)
            ++to;
        for (std::int32_t skipped = lastLine + 1; skipped < Words[from].RowID; ++skipped)
            lines.emplace_back();
        lastLine = std::max(lastLine, Words[from].RowID);
        lines.push_back(lineOf(Words, from, to, baseLevel, Line));
        from = to;
    }
    return lines;
}

} // namespace measure
