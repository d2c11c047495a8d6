#pragma once
// Stored words of NATURAL statements written by hand for the translation's
// tests: each statement is its source line and its words with their types,
// placed where they stand on the line, as the scanner stores them.

#include <measure/GenerateWords.h>
#include <measure/PrettyPrint.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace measuretest {

class NaturalSource {
public:
    // Adds one statement; words are found on the line from left to right.
    void add(std::int32_t StatementID, std::int32_t Level, const std::string& Line,
             std::initializer_list<std::pair<const char*, std::int32_t>> Words,
             measure::GenerateWords& Into) {
        const std::string row = "000000" + Line;
        m_lines[StatementID] = row;
        std::size_t from = 0;
        std::int32_t wordID = 1000;
        for (const auto& [text, type] : Words) {
            std::size_t at = Line.find(text, from);
            if (at == std::string::npos)
                at = from;
            measure::GenerateWord word;
            word.StatementID = StatementID;
            word.WordID = wordID;
            word.SectionLevel = Level;
            word.Word = text;
            word.WordType = type;
            word.RowID = StatementID / 1000;
            word.PosID = static_cast<std::int32_t>(at) + 7;
            Into.push_back(word);
            wordID += 1000;
            from = at + std::string(text).size();
        }
    }

    measure::StatementTextReader reader() const {
        return [this](std::int32_t statement, std::int32_t position) {
            const auto found = m_lines.find(statement);
            return found == m_lines.end() ? std::string()
                                          : measure::textFromPosition(found->second, position);
        };
    }

private:
    std::map<std::int32_t, std::string> m_lines;
};

} // namespace measuretest
