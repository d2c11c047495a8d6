#include "PrettyPrint.h"

#include <platform/Text.h>

#include <algorithm>

namespace measure {

namespace {

using namespace wordtype;

bool isComment(std::int32_t type) {
    return type == CommentWord || type == LineComment;
}

bool isCutFromSource(std::int32_t type) {
    return type == StringWord || isComment(type);
}

bool isBracketOrPoint(const std::string& word) {
    return word == "(" || word == ")" || word == "[" || word == "]" || word == "{" ||
           word == "}" || word == ".";
}

// Count bytes from Position (from 1) of Line.
std::string cut(const std::string& Line, std::int32_t Position, std::int32_t Count) {
    const std::string rest = textFromPosition(Line, Position);
    return Count > 0 ? rest.substr(0, static_cast<std::size_t>(Count)) : std::string();
}

// The word as the source line spells it: the stored text is upper case, and a
// language that tells letters apart would read it back as another word.
std::string spelled(const GenerateWord& word, const std::string& source) {
    if (word.PosID < 1)
        return word.Word;
    const std::string typed = source.substr(std::min(source.size(), std::size_t(word.PosID - 1)),
                                            word.Word.size());
    return platform::upperCase(typed) == word.Word ? typed : word.Word;
}

// The part of a stored line that holds its source: the load keeps 250
// characters of a longer line and marks the cut with "...!!".
std::string sourcePart(std::string stored) {
    constexpr std::string_view kCutMark = "...!!";
    if (platform::characterCount(stored) == 255 && stored.size() >= kCutMark.size() &&
        std::string_view(stored).substr(stored.size() - kCutMark.size()) == kCutMark)
        stored.resize(stored.size() - kCutMark.size());
    return stored;
}

// Blanks before the first word of a line. Code takes three a level; a comment
// that opens its line keeps its column, counted from the file's leftmost first
// word, because a language with fixed columns reads a comment by the column it
// starts in: NATURAL takes "*" and "/" as a comment only in the first column of
// the code, and "/*" anywhere else.
std::size_t indentOf(const GenerateWord& first, std::int32_t baseLevel,
                     std::int32_t codeColumn) {
    if (isComment(first.WordType) && first.PosID >= 1)
        return static_cast<std::size_t>(std::max(0, first.PosID - codeColumn));
    return static_cast<std::size_t>(std::max(0, first.SectionLevel - baseLevel)) * 3;
}

std::string lineOf(const GenerateWords& words, std::size_t from, std::size_t to,
                   std::size_t indent, const LineTextReader& readLine) {
    const std::string source = sourcePart(readLine(words[from].RowID));
    std::string line(indent, ' ');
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
                words[last].PosID + static_cast<std::int32_t>(words[last].Word.size());
            if (blank)
                line += ' ';
            std::string run = cut(source, start, end - start);
            // A stored line may be cut short (very long source lines are); the
            // words past its end still stand at their positions.
            for (std::size_t k = i; k <= last && run.size() < std::size_t(end - start); ++k) {
                const std::size_t at = std::size_t(std::max(0, words[k].PosID - start));
                if (at + words[k].Word.size() <= run.size())
                    continue;
                run.resize(at, ' ');
                run += words[k].Word;
            }
            line += run;
            blank = true;
            i = last + 1;
            continue;
        }
        if (isBracketOrPoint(word.Word)) {
            line += word.Word;
            blank = false;
        } else if (word.Word == "," || word.WordType == StatementEnd) {
            line += spelled(word, source);
            blank = true;
        } else {
            if (blank)
                line += ' ';
            line += spelled(word, source);
            blank = true;
        }
        ++i;
    }
    return line;
}

} // namespace

std::string textFromPosition(const std::string& Line, std::int32_t Position) {
    const std::size_t from = Position < 1 ? 0 : static_cast<std::size_t>(Position) - 1;
    return from < Line.size() ? Line.substr(from) : std::string();
}

std::vector<std::string> PrettyPrintLines(const GenerateWords& Words,
                                          const LineTextReader& Line) {
    std::vector<std::string> lines;
    if (Words.empty())
        return lines;
    const std::int32_t baseLevel = Words.front().SectionLevel;
    // Runs of words with one line number: [first, end) of each.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::int32_t codeColumn = 0;
    for (std::size_t from = 0; from < Words.size();) {
        std::size_t to = from + 1;
        while (to < Words.size() && Words[to].RowID == Words[from].RowID)
            ++to;
        runs.emplace_back(from, to);
        if (Words[from].PosID >= 1 && (codeColumn == 0 || Words[from].PosID < codeColumn))
            codeColumn = Words[from].PosID;
        from = to;
    }
    std::int32_t lastLine = 0;
    for (const auto& [from, to] : runs) {
        for (std::int32_t skipped = lastLine + 1; skipped < Words[from].RowID; ++skipped)
            lines.emplace_back();
        lastLine = std::max(lastLine, Words[from].RowID);
        lines.push_back(
            lineOf(Words, from, to, indentOf(Words[from], baseLevel, codeColumn), Line));
    }
    return lines;
}

} // namespace measure
