#include "PrettyPrint.h"

#include <core/Globals.h>

#include <platform/Text.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace measure {

namespace {

using namespace wordtype;

bool isComment(std::int32_t type) {
    return type == CommentWord || type == LineComment;
}

bool isCutFromSource(std::int32_t type) {
    return type == StringWord || isComment(type);
}

// A quote of its own opens a literal: its delimiters are words, and what
// stands between them is the literal's text, whatever type a context gave a
// word of it (the program that a COBOL CALL names is a call word inside its
// quotes). The same quote closes it, whatever type it was given.
bool opensLiteral(const GenerateWord& word) {
    return word.WordType == StringWord && (word.Word == "'" || word.Word == "\"");
}

// The quote of a literal still open after word, given the one open before it.
std::string openQuoteAfter(const GenerateWord& word, std::string open) {
    if (open.empty() && opensLiteral(word))
        open = word.Word;
    else if (!open.empty() && open == word.Word)
        open.clear();
    return open;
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

// The letters of a word where a stored line shows it: the stored text is upper
// case, and a language that tells letters apart would read it back as another
// word. Empty when the line does not show the word (past the load's cut).
std::string shownSpelling(const GenerateWord& word, const std::string& source) {
    if (word.PosID < 1 || std::size_t(word.PosID - 1) >= source.size())
        return {};
    const std::string typed = source.substr(std::size_t(word.PosID - 1), word.Word.size());
    return platform::upperCase(typed) == word.Word ? typed : std::string();
}

// Spellings that the file's stored lines show, for the words past a cut that
// the load made in a very long line: only their upper-case stored text is left
// there. The same word of the same type wins, because a language that tells
// letters apart may spell one word two ways for two things ("value", "Value").
class Spellings {
public:
    void learn(const GenerateWord& word, const std::string& source) {
        const std::string typed = shownSpelling(word, source);
        if (typed.empty() || typed == word.Word)
            return;
        m_byWordAndType.try_emplace(key(word), typed);
        m_byWord.try_emplace(word.Word, typed);
    }
    std::string of(const GenerateWord& word, const std::string& source) const {
        std::string typed = shownSpelling(word, source);
        if (!typed.empty() || m_byWord.empty())
            return typed.empty() ? word.Word : typed;
        if (const auto found = m_byWordAndType.find(key(word)); found != m_byWordAndType.end())
            return found->second;
        const auto found = m_byWord.find(word.Word);
        return found != m_byWord.end() ? found->second : word.Word;
    }

private:
    static std::string key(const GenerateWord& word) {
        return word.Word + '\t' + std::to_string(word.WordType);
    }

    std::unordered_map<std::string, std::string> m_byWordAndType;
    std::unordered_map<std::string, std::string> m_byWord;
};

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

// The words [from, to) of one line joined, after indent blanks. With
// byPositions two words are joined without a blank exactly where the source
// has none between them and by one blank elsewhere, because COBOL reads a
// character string up to a blank: "PIC S9(10)V99" is one picture, "9(8)COMP"
// another than "9(8) COMP". literalOpen tells whether the line leaves a literal
// open for the next line to continue.
std::string lineOf(const GenerateWords& words, std::size_t from, std::size_t to,
                   std::size_t indent, const std::string& source, const Spellings& spellings,
                   bool byPositions, bool& literalOpen) {
    literalOpen = false;
    std::string line(indent, ' ');
    bool blank = false;
    std::size_t i = from;
    std::int32_t lastEnd = 0; // source position after the last word written
    while (i < to) {
        const GenerateWord& word = words[i];
        if (byPositions) {
            // The first word's blanks stand before it already.
            if (i > from && word.PosID != lastEnd)
                line += ' ';
            blank = false;
        }
        if (isCutFromSource(word.WordType)) {
            std::size_t last = i;
            std::string open = openQuoteAfter(word, {});
            while (last + 1 < to && (!open.empty() || isCutFromSource(words[last + 1].WordType))) {
                ++last;
                open = openQuoteAfter(words[last], open);
            }
            literalOpen = !open.empty();
            const std::int32_t start = word.PosID;
            const std::int32_t end =
                words[last].PosID + static_cast<std::int32_t>(words[last].Word.size());
            if (blank)
                line += ' ';
            std::string run = cut(source, start, end - start);
            // A stored line may be cut short (very long source lines are); the
            // words past its end still stand at their positions, in their stored
            // letters: what a string or comment holds gives no word its type.
            for (std::size_t k = i; k <= last && run.size() < std::size_t(end - start); ++k) {
                const std::size_t at = std::size_t(std::max(0, words[k].PosID - start));
                if (at + words[k].Word.size() <= run.size())
                    continue;
                run.resize(at, ' ');
                run += words[k].Word;
            }
            line += run;
            blank = true;
            lastEnd = end;
            i = last + 1;
            continue;
        }
        lastEnd = word.PosID + static_cast<std::int32_t>(word.Word.size());
        if (isBracketOrPoint(word.Word)) {
            line += word.Word;
            blank = false;
        } else if (word.Word == "," || word.WordType == StatementEnd) {
            line += spellings.of(word, source);
            blank = true;
        } else {
            if (blank && !byPositions)
                line += ' ';
            line += spellings.of(word, source);
            blank = true;
        }
        ++i;
    }
    return line;
}

// A line of a language that reads its lines by column, as COBOL does: the
// sequence area and the indicator before the code, a word that starts in area
// A names a paragraph, the identification area after the last code column. The
// line keeps what stands before its first word and with it that word's column,
// and its identification area in its columns; only the blanks between its words
// change. A line that would then reach past the last code column, or that
// leaves a literal open (its blanks up to that column are part of the literal),
// stays as the source has it.
std::string fixedColumnLine(const GenerateWords& words, std::size_t from, std::size_t to,
                            const std::string& source, const Spellings& spellings) {
    constexpr std::size_t kLastCodeColumn = 72;
    const std::size_t margin = static_cast<std::size_t>(std::max(0, words[from].PosID - 1));
    std::string line = source.substr(0, std::min(margin, source.size()));
    line.resize(margin, ' ');
    bool literalOpen = false;
    line += lineOf(words, from, to, 0, source, spellings, true, literalOpen);
    const std::size_t width = platform::characterCount(line);
    if (literalOpen || width > kLastCodeColumn)
        return source;
    const std::size_t code = platform::cutToWidth(source, kLastCodeColumn).size();
    if (code < source.size())
        line += std::string(kLastCodeColumn - width, ' ') + source.substr(code);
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
    std::vector<std::string> sources;
    sources.reserve(runs.size());
    bool cutByTheLoad = false;
    for (const auto& run : runs) {
        std::string stored = Line(Words[run.first].RowID);
        sources.push_back(sourcePart(stored));
        cutByTheLoad = cutByTheLoad || sources.back().size() != stored.size();
    }
    Spellings spellings;
    for (std::size_t r = 0; cutByTheLoad && r < runs.size(); ++r) {
        for (std::size_t k = runs[r].first; k < runs[r].second; ++k)
            spellings.learn(Words[k], sources[r]);
    }
    std::int32_t lastLine = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto [from, to] = runs[r];
        // A line without words in fixed columns keeps what its columns hold.
        const bool fixedColumns = Words[from].LanguageID == kBullCobolLanguageID;
        for (std::int32_t skipped = lastLine + 1; skipped < Words[from].RowID; ++skipped)
            lines.push_back(fixedColumns ? sourcePart(Line(skipped)) : std::string());
        lastLine = std::max(lastLine, Words[from].RowID);
        if (fixedColumns) {
            lines.push_back(fixedColumnLine(Words, from, to, sources[r], spellings));
            continue;
        }
        bool literalOpen = false;
        lines.push_back(lineOf(Words, from, to, indentOf(Words[from], baseLevel, codeColumn),
                               sources[r], spellings, false, literalOpen));
    }
    return lines;
}

} // namespace measure
