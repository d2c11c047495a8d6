#pragma once
// Feeds source rows to a language definition the way the file loader does: each
// row is cut at the positions where IsWordBreak answers, every word and break
// token but blanks goes to AppendWord, then the row to AppendRow. Used by the
// scanner tests and benchmarks; saving is left to onSave.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace coretests {

class ScanDriver {
public:
    explicit ScanDriver(TQZLanguageDefinitionsInterface& language) : m_language(language) {}

    void start(const std::string& fileName = "/src/app/Main.tst",
               TQZDataAccessInterface* dataAccess = nullptr, std::int32_t fileID = 7) {
        m_language.InitializeForNewFile(dataAccess, fileName, fileID, 1, 2, 3);
        rowNumber = 0;
    }

    // One source row.
    void row(std::string_view text) {
        std::string& line = m_line; // reused, as the loader reuses its line buffer
        line.assign(text);
        ++rowNumber;
        // A replacement may change the length of the line.
        auto n = [&line] { return static_cast<std::int32_t>(line.size()); };
        std::int32_t wordStart = 1;
        while (wordStart <= n()) {
            std::int32_t breakPos = n() + 1;
            std::int32_t breakLength = 0;
            TWordType type = 0;
            for (std::int32_t i = wordStart; i <= n(); ++i) {
                m_replacement.clear();
                const bool isBreak =
                    m_language.IsWordBreak(line, i, breakLength, type, m_replacement);
                if (!m_replacement.empty()) {
                    const std::size_t width =
                        platform::cutToWidth(std::string_view(line).substr(i - 1), 1).size();
                    line.replace(static_cast<std::size_t>(i - 1), width, m_replacement);
                }
                if (isBreak) {
                    breakPos = i;
                    break;
                }
            }
            if (breakPos > wordStart)
                append(wordStart, line, wordStart, breakPos - wordStart, 0);
            if (breakPos <= n() && type != wtBlank)
                append(breakPos, line, breakPos, breakLength, type);
            // A break of length 0 would never move on.
            wordStart = breakPos + std::max<std::int32_t>(breakLength, 1);
        }
        const bool flush = m_language.AppendRow(rowNumber, line);
        if (flush)
            flushRows.push_back(rowNumber);
        // The loader saves after a flush request and after a row that ended an object.
        if ((flush || m_objectEnded) && onSave)
            onSave(m_objectEnded);
        m_objectEnded = false;
    }

    // Rows separated by "\n".
    void rows(std::string_view source) {
        std::size_t begin = 0;
        while (begin <= source.size()) {
            std::size_t end = source.find('\n', begin);
            if (end == std::string_view::npos)
                end = source.size();
            row(source.substr(begin, end - begin));
            begin = end + 1;
        }
    }

    std::int32_t rowNumber = 0;
    std::int64_t wordsAppended = 0;
    std::vector<std::int32_t> flushRows;     // rows whose AppendRow asked for a flush
    std::vector<std::int32_t> objectEndRows; // rows in which AppendWord reported an object end
    std::vector<std::string> newLanguages;   // every non-empty NewLanguage answer
    std::vector<std::string> includes;       // every include file answer
    std::function<void(bool)> onSave; // where the loader saves; the argument: an object ended

private:
    void append(std::int32_t pos, const std::string& line, std::int32_t start,
                std::int32_t length, TWordType type) {
        m_word.assign(line, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
        const std::string& word = m_word;
        m_newLanguage.clear();
        m_include.clear();
        ++wordsAppended;
        if (m_language.AppendWord(rowNumber, pos, word, type, m_newLanguage, m_include)) {
            objectEndRows.push_back(rowNumber);
            m_objectEnded = true;
        }
        if (!m_newLanguage.empty())
            newLanguages.push_back(m_newLanguage);
        if (!m_include.empty())
            includes.push_back(m_include);
    }

    TQZLanguageDefinitionsInterface& m_language;
    std::string m_line;
    std::string m_replacement;
    std::string m_word;
    std::string m_newLanguage;
    std::string m_include;
    bool m_objectEnded = false;
};

} // namespace coretests
