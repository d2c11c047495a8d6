#pragma once
// Text helpers for UTF-8 held in std::string, used on the hot paths of the source
// loader and wherever a value enters SQL. A "character" is one valid UTF-8 sequence
// or, where the bytes are not valid UTF-8, one single byte, so every helper passes
// broken input through unharmed. Functions returning std::string_view return a part
// of their argument and borrow its storage; the others build a new string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ASCII letters and the Latin-1 letters U+00E0..U+00FE (except U+00F7) upper-cased;
// U+00FF becomes U+0178. U+00B5 and U+00DF have no single upper-case letter and stay.
// Every other byte sequence, invalid UTF-8 included, is copied unchanged, and the
// result always has the length of the input.
std::string upperCase(std::string_view text);
// The reverse mapping of upperCase: U+00C0..U+00DE (except U+00D7) and U+0178.
std::string lowerCase(std::string_view text);

// True when upperCase(a) == upperCase(b), without building either.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Orders like upperCase(a) <=> upperCase(b) compared byte by byte: < 0, 0 or > 0.
int compareIgnoreCase(std::string_view a, std::string_view b);

// Blanks and control characters (bytes <= ' ') removed from the ends.
std::string_view trim(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);

// A decimal number as a full parse would take it, without exponent, hexadecimal
// form or surrounding blanks: an optional sign, then digits with at most one decimal
// point and at least one digit ("12", "-3", "+7", "1.5", "1.", ".5"; not "", "-",
// ".", "1e5", " 1").
bool isNumeric(std::string_view text);

// A decimal integer with an optional sign; anything else (blanks included) throws
// Exception "'" + text + "' is not a valid integer value".
std::int32_t parseDecimal(std::string_view text);

// The last count characters; count <= 0 gives "", a count beyond the text the whole.
std::string_view rightStr(std::string_view text, int count);

// A name without the type arguments that follow it ("Entry<K,V>" is "Entry",
// "Map<K,V>.Entry" is "Map.Entry"), up to an unclosed "<"; a text that begins
// with "<" names no generic type and stays as it is.
std::string withoutTypeArguments(std::string_view name);

// The value as an SQL string literal: in single quotes, each single quote doubled.
std::string quoteSql(std::string_view value);
// Only the doubling of single quotes, for a literal whose quotes are written apart.
std::string doubleQuotes(std::string_view value);

// "%", "_" and the escape character itself preceded by the escape character, for a
// LIKE pattern with an explicit ESCAPE clause. The escape character has to be
// printable ASCII other than "%" and "_"; any other throws Exception.
std::string escapeLike(std::string_view value, char escape = '\\');
// A LIKE pattern whose "%" and "_" a user typed as wildcards: only "\" is doubled,
// for the clause kLikeWildcardEscape names. PostgreSQL takes "\" as the escape
// unless told otherwise and SQLite has none; naming it makes both read it alike.
std::string keepLikeWildcards(std::string_view value);
inline constexpr const char* kLikeWildcardEscape = " ESCAPE '\\'";

// The first `characters` characters, never ending inside a UTF-8 sequence.
std::string_view cutToWidth(std::string_view text, std::size_t characters);
std::size_t characterCount(std::string_view text);

// Well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF, no
// sequence cut short.
bool isValidUtf8(std::string_view bytes);

// The bytes of a source file as UTF-8: valid UTF-8 stays as it is, anything else is
// read as Windows-1252 as a whole (its five unassigned bytes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D become the C1 controls of the same number). A UTF-8 byte-order mark at the
// start is kept in both cases, because the scanner reads it as a blank.
std::string decodeSourceBytes(std::string_view bytes);

} // namespace platform
