/*
 * Folds, compares, trims, measures and quotes text byte by byte, and turns source bytes of unknown
 * encoding into UTF-8. validSequenceLength decides what is well-formed; characterLength builds on
 * it for the functions that count or cut by characters, and isValidUtf8 for the choice made in
 * decodeSourceBytes. The case mapping is written twice, as a whole-string pass in upperCase and as
 * upperByteAt for the comparisons, so a change to one has to be made in the other. No function
 * keeps state between calls.
 */
#include "Text.h"

#include "Exception.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;   // U+00C0..U+00FF
constexpr unsigned char kLatinExtLead = 0xC5; // U+0140..U+017F, holds U+0178

// Plain char may be signed, which would make bytes from 0x80 up negative and upset the range
// tests. The index is not checked, so callers keep it under text.size().
unsigned char byteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

// The length of the well-formed UTF-8 sequence starting at index, or 0 when the bytes
// there do not start one (Unicode table 3-7: the narrowed second-byte ranges rule out
// overlongs, surrogates and code points above U+10FFFF).
std::size_t validSequenceLength(std::string_view text, std::size_t index) {
    const unsigned char lead = byteAt(text, index);
    if (lead < 0x80)
        return 1;
    // Counts the lead byte too, so inRange fails for an offset past the end: with E2 82 at the end
    // of the text left is 2, offset 2 is refused and the result is 0.
    const std::size_t left = text.size() - index;
    auto inRange = [&](std::size_t offset, unsigned char low, unsigned char high) {
        if (offset >= left)
            return false;
        const unsigned char c = byteAt(text, index + offset);
        return c >= low && c <= high;
    };
    if (lead < 0xC2)
        return 0;
    if (lead <= 0xDF)
        return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (lead <= 0xEF) {
        // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the
        // surrogate U+D800.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// A byte that does not start a valid sequence is a character of its own.
std::size_t characterLength(std::string_view text, std::size_t index) {
    // Never 0, so a loop that steps by this length moves on even through broken bytes.
    const std::size_t length = validSequenceLength(text, index);
    return length == 0 ? 1 : length;
}

// The byte at index of upperCase(text). The mapping keeps every byte in place, and
// 0xC3 only ever leads a sequence, so a byte and its neighbours decide it.
unsigned char upperByteAt(std::string_view text, std::size_t index) {
    const unsigned char c = byteAt(text, index);
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c;
    // U+00FF is C3 BF and its capital U+0178 is C5 B8, so in this one case the lead byte changes
    // as well.
    if (c == kLatin1Lead)
        return index + 1 < text.size() && byteAt(text, index + 1) == 0xBF ? kLatinExtLead : c;
    if (index > 0 && byteAt(text, index - 1) == kLatin1Lead) {
        // C3 A9 (U+00E9) becomes C3 89 (U+00C9). B7 is left out because C3 B7 is the division
        // sign, which would turn into the multiplication sign.
        if (c >= 0xA0 && c <= 0xBE && c != 0xB7)
            return static_cast<unsigned char>(c - 0x20);
        if (c == 0xBF)
            return 0xB8;
    }
    return c;
}

// Equal ASCII bytes fold alike; equal bytes above ASCII need not, because their
// neighbours take part (0xC3 folds to 0xC5 before 0xBF).
bool sameAscii(std::string_view a, std::string_view b, std::size_t index) {
    return a[index] == b[index] && byteAt(a, index) < 0x80;
}

// Splits the code point into groups of six bits from the low end: U+20AC gives E2 82 AC, U+0192
// gives C6 92.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Windows-1252 bytes 0x80..0x9F; the unassigned ones stand for the C1 control of the
// same number. 0xA0..0xFF equal Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string upperCase(std::string_view text) {
    std::string out(text);
    // Stays true when no byte is 0x80 or above, and the second pass is then skipped. The first
    // pass cannot damage a multibyte sequence, whose bytes all lie above the ASCII letters.
    bool ascii = true;
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 0x20);
        else if (c >= 0x80)
            ascii = false;
    }
    if (ascii)
        return out;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (byteAt(out, i) != kLatin1Lead)
            continue;
        const unsigned char next = byteAt(out, i + 1);
        if (next >= 0xA0 && next <= 0xBE && next != 0xB7) {
            out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        } else if (next == 0xBF) {
            out[i] = static_cast<char>(kLatinExtLead);
            out[i + 1] = static_cast<char>(0xB8);
            ++i;
        }
    }
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    bool ascii = true;
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            ch = static_cast<char>(c + 0x20);
        else if (c >= 0x80)
            ascii = false;
    }
    if (ascii)
        return out;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const unsigned char lead = byteAt(out, i);
        const unsigned char next = byteAt(out, i + 1);
        // C3 89 becomes C3 A9. 97 is the multiplication sign, and 9F (U+00DF) is already lower
        // case; adding 0x20 to it would give U+00FF.
        if (lead == kLatin1Lead && next >= 0x80 && next <= 0x9E && next != 0x97) {
            out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        } else if (lead == kLatinExtLead && next == 0xB8) {
            out[i] = static_cast<char>(kLatin1Lead);
            out[i + 1] = static_cast<char>(0xBF);
            ++i;
        }
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding keeps every length, so texts of different size cannot be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameAscii(a, b, i) && upperByteAt(a, i) != upperByteAt(b, i))
            return false;
    return true;
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (sameAscii(a, b, i))
            continue;
        // Both bytes are folded to upper case, which puts "_" (5F) after the letters: "a_" against
        // "ab" compares 5F with 42 and gives 1. Folding to lower case would turn that order round.
        const unsigned char x = upperByteAt(a, i);
        const unsigned char y = upperByteAt(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string_view trimLeft(std::string_view text) {
    std::size_t start = 0;
    // The unsigned byte matters: as signed char, the bytes of a non-ASCII letter would be below '
    // ' and be trimmed away. For a text of blanks start reaches size(), where substr gives an
    // empty view.
    while (start < text.size() && byteAt(text, start) <= ' ')
        ++start;
    return text.substr(start);
}

std::string_view trimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && byteAt(text, end - 1) <= ' ')
        --end;
    return text.substr(0, end);
}

std::string_view trim(std::string_view text) {
    return trimRight(trimLeft(text));
}

bool isNumeric(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

std::string withoutTypeArguments(std::string_view name) {
    if (name.find('<') == std::string_view::npos || name.front() == '<')
        return std::string(name);
    std::string plain;
    // Counts the open "<": in "Map<K,List<V>>.Entry" it goes 1, 2, 1, 0 and ".Entry" is kept
    // again. A ">" at depth 0 closes nothing and is copied, so "a->b<c>" gives "a->b".
    int depth = 0;
    for (char c : name) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0)
            plain += c;
    }
    return plain;
}

std::string_view rightStr(std::string_view text, int count) {
    // Has to come before the cast, which would turn -1 into a huge count and return the whole
    // text.
    if (count <= 0)
        return {};
    const std::size_t wanted = static_cast<std::size_t>(count);
    const std::size_t total = characterCount(text);
    if (wanted >= total)
        return text;
    // Character bounds are found by walking from the front: for a, U+00E9, b (4 bytes, 3
    // characters) and count 2, one character is skipped and start is 1.
    std::size_t start = 0;
    for (std::size_t skip = total - wanted; skip > 0; --skip)
        start += characterLength(text, start);
    return text.substr(start);
}

std::string doubleQuotes(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string quoteSql(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 4);
    out += '\'';
    out += doubleQuotes(value);
    out += '\'';
    return out;
}

std::string escapeLike(std::string_view value, char escape) {
    const auto e = static_cast<unsigned char>(escape);
    // An escape of '%' or '_' could not be told from a wildcard, and a single byte of a multibyte
    // character would break the UTF-8 of the result.
    if (e <= ' ' || e > '~' || escape == '%' || escape == '_')
        throw Exception("The LIKE escape character must be printable ASCII other than "
                        "'%' and '_'");
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        if (c == '%' || c == '_' || c == escape)
            out += escape;
        out += c;
    }
    return out;
}

std::string keepLikeWildcards(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    for (char c : value) {
        if (c == '\\')
            out += c;
        out += c;
    }
    return out;
}

std::string_view cutToWidth(std::string_view text, std::size_t characters) {
    // A text never has more characters than bytes, so a limit of at least size() cannot cut and
    // needs no walk.
    if (characters >= text.size())
        return text;
    std::size_t end = 0;
    for (std::size_t n = 0; n < characters && end < text.size(); ++n)
        end += characterLength(text, end);
    return text.substr(0, end);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        i += byteAt(text, i) < 0x80 ? 1 : characterLength(text, i);
    return count;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // i stands at the start of a sequence here, so eight bytes with clear high bits are eight
        // whole ASCII characters. The mask is the same for each byte, so the machine's byte order
        // does not matter, and memcpy allows any alignment.
        if (i + 8 <= bytes.size()) {
            std::uint64_t block;
            std::memcpy(&block, bytes.data() + i, sizeof block);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t length = validSequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string decodeSourceBytes(std::string_view bytes) {
    // The mark is set aside for the test and the conversion: read as Windows-1252, its three bytes
    // would become three separate characters.
    std::string_view body = bytes;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        body.remove_prefix(kByteOrderMark.size());
    if (isValidUtf8(body))
        return std::string(bytes);

    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    out.append(bytes.data(), bytes.size() - body.size());
    for (char ch : body) {
        const auto c = static_cast<unsigned char>(ch);
        // One invalid byte is enough to bring the whole body here. Byte 80 becomes U+20AC and is
        // written as E2 82 AC; E9 keeps its number and becomes C3 A9.
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kWindows1252High[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::int32_t parseDecimal(std::string_view text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && text.front() == '+')
        ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    // stop != end refuses trailing characters as in "12a", and error is set for a number beyond 32
    // bits such as "2147483648".
    if (text.empty() || error != std::errc() || stop != end)
        throw Exception("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

} // namespace platform
