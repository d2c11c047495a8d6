/*
 * Searches and rewrites SQL text without parsing it. A map of the quoted bytes is built first, and
 * the UPPER replacements and the ORDER BY search consult it so that literals stay untouched.
 * Cutting the case marker looks only at the end of the text.
 */
#include "SqlText.h"

#include <cctype>
#include <vector>

namespace dataaccess {

namespace {

// The leading space belongs to the marker and is cut with it.
constexpr std::string_view kMarkers[] = {" CaseSensitive=-1", " CaseSensitive=0"};

// For each byte: true when it lies inside a quoted literal or is one of its quotes.
std::vector<bool> quotedBytes(std::string_view sql) {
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
                // A doubled quote stands for a quote inside the literal, so 'it''s' is one literal
                // and not two.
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
    // Checked first, so that the loop never reads past the end.
    if (at + word.size() > text.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (std::toupper(static_cast<unsigned char>(text[at + k])) !=
            std::toupper(static_cast<unsigned char>(word[k])))
            return false;
    }
    return true;
}

// Replaces every "UPPER" outside literals that is followed by "(" + after.
std::string replaceUpperCalls(std::string_view sql, std::string_view after,
                              std::string_view replacement) {
    std::string result(sql);
    const std::vector<bool> quoted = quotedBytes(sql);
    const std::string follow = "(" + std::string(after);
    for (std::size_t i = 0; i + 5 < sql.size(); ++i) {
        if (quoted[i] || !matchesAt(sql, i, "UPPER") || !matchesAt(sql, i + 5, follow))
            continue;
        // Both replacements are five bytes long, like "UPPER", so positions in the result keep
        // matching those in sql and its quote map.
        result.replace(i, 5, replacement);
        // Together with the loop's own step this moves past the five letters.
        i += 4;
    }
    return result;
}

} // namespace

bool cutCaseMarker(std::string& where) {
    for (std::string_view marker : kMarkers) {
        if (where.ends_with(marker)) {
            where.resize(where.size() - marker.size());
            return true;
        }
    }
    return false;
}

std::string blankUpperCalls(std::string_view sql) {
    // Only the word is blanked; the parentheses stay, so UPPER(X) becomes (X) after five spaces.
    return replaceUpperCalls(sql, "", "     ");
}

std::string blankUpperCallsOn(std::string_view sql, std::string_view column) {
    return replaceUpperCalls(sql, column, "     ");
}

std::string upperCallsToUcase(std::string_view sql) {
    return replaceUpperCalls(sql, "", "UCASE");
}

// The position returned is that of the space before ORDER, or npos when there is none.
std::size_t findOrderBy(std::string_view sql) {
    const std::vector<bool> quoted = quotedBytes(sql);
    for (std::size_t i = 0; i < sql.size(); ++i) {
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

} // namespace dataaccess
