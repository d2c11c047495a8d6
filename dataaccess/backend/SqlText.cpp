/*
 * Scans SQL as plain text, byte by byte, and keeps no state between calls. The UPPER rewrites and
 * the ORDER BY search first build a map of the quoted bytes, then match words outside it without
 * regard to letter case. The parameterizing pass needs no such map: at each step it consumes a
 * whole quoted text, number or name, and it gives up with nullopt on input it does not read. The
 * table lookup rests on the word splitter, which pays no heed to quotes.
 */
#include "SqlText.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace dataaccess {

namespace {

constexpr std::string_view kMarkers[] = {" CaseSensitive=-1", " CaseSensitive=0"};

// For each byte: true when it lies inside a quoted literal or is one of its quotes.
std::vector<bool> quotedBytes(std::string_view sql) {
    // One flag per byte, so callers index it with positions in sql. The six bytes of 'a''b' are
    // all true; an unclosed quote marks everything up to the end.
    std::vector<bool> quoted(sql.size(), false);
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c != '\'' && c != '"') {
            ++i;
            continue;
        }
        quoted[i++] = true;
        while (i < sql.size()) {
            quoted[i] = true;
            if (sql[i] == c) {
                if (i + 1 < sql.size() && sql[i + 1] == c) {
                    quoted[i + 1] = true;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            ++i;
        }
    }
    return quoted;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view word) {
    // This bound lets callers pass a position near the end; the loop below then stays inside text.
    if (at + word.size() > text.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        // The casts matter: toupper is undefined for a negative char, which bytes of a UTF-8
        // sequence can be.
        if (std::toupper(static_cast<unsigned char>(text[at + k])) !=
            std::toupper(static_cast<unsigned char>(word[k])))
            return false;
    }
    return true;
}

// Replaces every "UPPER" outside literals that is followed by "(" + after.
std::string replaceUpperCalls(std::string_view sql, std::string_view after,
                              std::string_view replacement) {
    // Matches are found in sql but replaced in result at the same index. That holds only while the
    // replacement is exactly five bytes long, like "UPPER".
    std::string result(sql);
    const std::vector<bool> quoted = quotedBytes(sql);
    const std::string follow = "(" + std::string(after);
    // Written as i + 5 < size because size - 5 would wrap around for a text shorter than five
    // bytes.
    for (std::size_t i = 0; i + 5 < sql.size(); ++i) {
        if (quoted[i] || !matchesAt(sql, i, "UPPER") || !matchesAt(sql, i + 5, follow))
            continue;
        result.replace(i, 5, replacement);
        // Together with the loop's own step this lands on the parenthesis, so a nested
        // UPPER(UPPER(X)) has both calls replaced.
        i += 4;
    }
    return result;
}

} // namespace

bool cutCaseMarker(std::string& where) {
    for (std::string_view marker : kMarkers) {
        // The comparison is exact, so a marker in other letter case or followed by a blank stays.
        // At most one marker is cut per call.
        if (where.ends_with(marker)) {
            where.resize(where.size() - marker.size());
            return true;
        }
    }
    return false;
}

std::string blankUpperCalls(std::string_view sql) {
    return replaceUpperCalls(sql, "", "     ");
}

std::string blankUpperCallsOn(std::string_view sql, std::string_view column) {
    return replaceUpperCalls(sql, column, "     ");
}

std::string upperCallsToUcase(std::string_view sql) {
    return replaceUpperCalls(sql, "", "UCASE");
}

std::size_t findOrderBy(std::string_view sql) {
    const std::vector<bool> quoted = quotedBytes(sql);
    for (std::size_t i = 0; i < sql.size(); ++i) {
        // The blanks are part of the match: a line break or a second blank between the words is
        // not recognized.
        if (!quoted[i] && matchesAt(sql, i, " ORDER BY ")) {
            bool outside = true;
            for (std::size_t k = i; k < i + 10; ++k)
                outside = outside && !quoted[k];
            if (outside)
                return i;
        }
    }
    return std::string_view::npos;
}

namespace {

bool identifierByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of the quoted text that opens at `at` (a doubled quote stands for
// itself), or npos when it is not closed; its content goes to value.
std::size_t quoteEnd(std::string_view sql, std::size_t at, char close, std::string* value) {
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close) {
            if (value)
                *value += sql[i];
            continue;
        }
        // A doubled "]" is not an escape here, so a bracketed name ends at its first "]".
        if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            if (value)
                *value += close;
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::string_view::npos;
}

} // namespace

std::optional<ParameterizedSql> parameterizeConditions(std::string_view sql) {
    ParameterizedSql result;
    result.text.reserve(sql.size());
    bool inConditions = false;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        // Quoted texts and names are consumed whole further down, so these characters count only
        // outside them; the "$" in A$B does not end the pass.
        if ((c == '-' && next == '-') || (c == '/' && next == '*') || c == '?' || c == ':' ||
            c == '@' || c == '$')
            return std::nullopt;
        if (c == '\'') {
            std::string value;
            const std::size_t end = quoteEnd(sql, i, c, &value);
            if (end == std::string_view::npos)
                return std::nullopt;
            // X'..' is a blob, not a text.
            const bool prefixed = i > 0 && identifierByte(sql[i - 1]);
            // Literals outside the conditions are copied with their quotes, doubled ones included,
            // while a bound value holds the undoubled content.
            if (inConditions && !prefixed) {
                result.text += '?';
                result.values.emplace_back(std::move(value));
            } else {
                result.text.append(sql.substr(i, end - i));
            }
            i = end;
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {
            const std::size_t end = quoteEnd(sql, i, c == '[' ? ']' : c, nullptr);
            if (end == std::string_view::npos)
                return std::nullopt;
            result.text.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        // Only a digit that starts a token gets here, since the digits of COL1 go with the name. A
        // sign is copied on its own: A = -5 becomes A = -? with the value 5.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            std::size_t end = i;
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])) != 0)
                ++end;
            if (end < sql.size() && (sql[end] == '.' || identifierByte(sql[end])))
                return std::nullopt; // 1.5, 1e3, 0x1F
            std::int64_t number = 0;
            const auto [ptr, error] = std::from_chars(sql.data() + i, sql.data() + end, number);
            // An integer too large for 64 bits makes from_chars report an error and stays in the
            // text as written.
            if (inConditions && error == std::errc() && ptr == sql.data() + end) {
                result.text += '?';
                result.values.emplace_back(number);
            } else {
                result.text.append(sql.substr(i, end - i));
            }
            i = end;
            continue;
        }
        if (identifierByte(c)) {
            std::size_t end = i;
            while (end < sql.size() && identifierByte(sql[end]))
                ++end;
            const std::string_view word = sql.substr(i, end - i);
            auto is = [&word](std::string_view keyword) {
                return word.size() == keyword.size() && matchesAt(word, 0, keyword);
            };
            // "SELECT 1 FROM T WHERE A = 5 AND B = 'x' ORDER BY 2" gives "SELECT 1 FROM T WHERE A
            // = ? AND B = ? ORDER BY 2" with the values 5 and x. The 2 must stay, because there it
            // names a result column and a bound value would be a mere constant.
            if (is("WHERE"))
                inConditions = true;
            else if (is("ORDER") || is("GROUP") || is("HAVING"))
                inConditions = false;
            result.text.append(word);
            i = end;
            continue;
        }
        result.text += c;
        ++i;
    }
    return result;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> sqlWords(std::string_view sql) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < sql.size();) {
        if (!identifierByte(sql[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < sql.size() && identifierByte(sql[end]))
            ++end;
        words.push_back(sql.substr(i, end - i));
        i = end;
    }
    return words;
}

std::array<bool, kTableCount> namedTables(std::string_view sql) {
    // The braces set every flag to false, so a table that is not named reads as false; a repeated
    // name just sets its flag again.
    std::array<bool, kTableCount> named{};
    for (const std::string_view word : sqlWords(sql)) {
        if (const std::optional<TableId> table = findTable(word))
            named[static_cast<std::size_t>(*table)] = true;
    }
    return named;
}

} // namespace dataaccess
