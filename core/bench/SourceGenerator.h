#pragma once
// A generated source file of the test language (fixed seed): classes of
// functions of statements, comments and strings, with the number of words the
// scanner must store for it.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corebench {

struct Source {
    std::vector<std::string> rows;
    std::size_t bytes = 0;
    std::int64_t storedWords = 0; // words and break tokens but blanks; a decimal is one
};

// Classes of functions of statements, comments and strings.
class SourceGenerator {
public:
    explicit SourceGenerator(std::uint32_t seed) : m_random(seed) {}

    Source generate(std::size_t bytes) {
        while (m_source.bytes < bytes) {
            row({"class", name()});
            const int functions = pick(2, 6);
            for (int f = 0; f < functions; ++f) {
                row({"//", name(), name(), name(), name()});
                row({"function", name()});
                const int statements = pick(5, 30);
                for (int s = 0; s < statements; ++s)
                    statement();
                row({"endfunction"});
            }
            row({"endclass"});
        }
        return std::move(m_source);
    }

private:
    void statement() {
        switch (pick(0, 7)) {
        case 0:
            row({"var", name(), "=", number(), ";"});
            break;
        case 1:
            row({name(), "=", name(), "*", number(), ";"});
            break;
        case 2:
            row({"print", "(", name(), ",", "\"", name(), name(), name(), "\"", ")", ";"});
            break;
        case 3:
            row({name(), ".", name(), "(", name(), ",", number(), ")", ";"});
            break;
        case 4:
            row({"//", name(), name(), name(), "/", name()});
            break;
        case 5:
            row({"/*", name(), name(), "'", name()});
            row({name(), "\"", name(), "*/", name(), "==", name(), ";"});
            break;
        case 6:
            row({"begin", name(), "=", name()});
            row({"/", number(), ";", "end"});
            break;
        default:
            row({"if", "(", name(), "==", "'", name(), "'", ")", name(), ";"});
            break;
        }
    }

    // One row of tokens separated by blanks; a qualifier stands without blanks.
    void row(const std::vector<std::string>& tokens) {
        std::string text(static_cast<std::size_t>(pick(0, 3)) * 2, ' ');
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const bool tight = tokens[i] == "." || (i > 0 && tokens[i - 1] == ".");
            if (i > 0 && !tight)
                text += ' ';
            text += tokens[i];
        }
        // Every token is one stored word; a decimal number is three break-separated
        // tokens that the scanner glues into one.
        m_source.storedWords += static_cast<std::int64_t>(tokens.size());
        m_source.bytes += text.size() + 1;
        m_source.rows.push_back(std::move(text));
    }

    // Never a keyword: keywords do not begin with "q".
    std::string name() {
        std::string text = "q";
        const int length = pick(2, 9);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>('a' + pick(0, 25));
        return text;
    }

    std::string number() {
        std::string text = std::to_string(pick(0, 99999));
        if (pick(0, 2) == 0)
            text += "." + std::to_string(pick(0, 99));
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::mt19937 m_random;
    Source m_source;
};

inline const Source& source(std::size_t megabytes) {
    static std::size_t madeFor = 0;
    static Source made;
    if (madeFor != megabytes) {
        made = SourceGenerator(20240601u).generate(megabytes * 1000 * 1000);
        madeFor = megabytes;
    }
    return made;
}

} // namespace corebench
