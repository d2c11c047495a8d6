// The UTF-8 text helpers: case folding, trimming, number checks, SQL quoting and
// LIKE escaping, cutting by characters, and the reading of source-file bytes.

#include <platform/Exception.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Checks the text helpers mostly with tables: a row gives a name for the trace, an input and the
// expected answer, and a loop runs all rows through the function. Many inputs are bytes that are
// not valid UTF-8, since the helpers must give a defined answer for those too. Several tests hold
// two functions against each other: comparison against upper-casing, quoteSql against
// doubleQuotes, and decoding against the UTF-8 check.
struct MapCase {
    const char* name;
    std::string_view input;
    std::string_view expected;
};

TEST(TextTest, UpperCaseFoldsAsciiAndLatin1Letters) {
    // ÿ (U+00FF) folds to Ÿ (U+0178), outside Latin-1, though both take two bytes. A byte that
    // starts no complete character stays as it is and the next one is read afresh: in C3 C3 A9 the
    // first C3 stays, and C3 A9 (é) becomes C3 89 (É).
    const MapCase rows[] = {
        {"empty", "", ""},
        {"ascii", "select x_1 from T;", "SELECT X_1 FROM T;"},
        {"ascii-bounds", "`az{@AZ[", "`AZ{@AZ["},
        {"sharp-s-stays", "straße", "STRAßE"},
        {"micro-stays", "µm", "µM"},
        {"y-diaeresis-leaves-latin1", "ÿ", "Ÿ"},
        {"latin1-range", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"division-sign-stays", "÷", "÷"},
        {"upper-stays", "ÀÉÖ×ŸSS", "ÀÉÖ×ŸSS"},
        {"beyond-latin1-stays", "žšœ€ж", "žšœ€ж"},
        {"lone-lead-byte", "a\xC3", "A\xC3"},
        {"lead-before-ascii",
         "\xC3"
         "a",
         "\xC3"
         "A"},
        {"lone-continuation", "\xA9x", "\xA9X"},
        {"windows-1252-bytes", "\xE9t\xE9", "\xE9T\xE9"},
        {"lead-then-lead", "\xC3\xC3\xA9", "\xC3\xC3\x89"},
    };
    for (const MapCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::upperCase(row.input), row.expected);
    }
}

TEST(TextTest, LowerCaseReversesUpperCase) {
    // Ÿ comes back as ÿ although it lies outside Latin-1. Letters such as Ž stay, as they do in
    // upperCase, and ß needs no change either way.
    const MapCase rows[] = {
        {"ascii", "SELECT X_1 FROM T;", "select x_1 from t;"},
        {"latin1-range", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ"},
        {"y-diaeresis-back-to-latin1", "Ÿ", "ÿ"},
        {"multiplication-sign-stays", "×", "×"},
        {"sharp-s-stays", "STRAßE", "straße"},
        {"beyond-latin1-stays", "ŽŠŒЖ", "ŽŠŒЖ"},
        {"invalid-bytes-stay",
         "\xC9\xC5"
         "A",
         "\xC9\xC5"
         "a"},
    };
    for (const MapCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::lowerCase(row.input), row.expected);
    }
}

struct CompareCase {
    const char* name;
    std::string_view a;
    std::string_view b;
    int order; // sign of compareIgnoreCase(a, b)
};

TEST(TextTest, ComparisonIgnoresCaseByTheSameFolding) {
    // The order is that of the folded bytes. "_" (5F) comes after "Z" (5A), so "A_" sorts behind
    // "aZ". ÿ folds to C5 B8, so C3 C3 sorts before it, although its unfolded bytes C3 BF would
    // sort first.
    const CompareCase rows[] = {
        {"ascii-equal", "Hello", "hELLO", 0},
        {"latin1-equal", "ÉCOLE", "école", 0},
        {"y-diaeresis-across-blocks", "ÿ", "Ÿ", 0},
        {"sharp-s-is-not-ss", "ß", "SS", 1},
        {"prefix-first", "abc", "ABCD", -1},
        {"ascii-order", "apple", "BANANA", -1},
        {"underscore-after-letters", "A_", "aZ", 1},
        {"invalid-bytes-compare-raw", "\xE9", "\xC9", 1},
        {"lead-byte-folds-by-its-neighbour", "\xC3\xC3", "ÿ", -1},
        {"empty", "", "", 0},
    };
    for (const CompareCase& row : rows) {
        SCOPED_TRACE(row.name);
        const int order = platform::compareIgnoreCase(row.a, row.b);
        // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((order > 0) - (order < 0), row.order);
        EXPECT_EQ(platform::compareIgnoreCase(row.b, row.a) == 0, row.order == 0);
        EXPECT_EQ(platform::equalsIgnoreCase(row.a, row.b), row.order == 0);
        // Equality has to be the same as equal upper-case forms, or lookups by folded text and by
        // comparison would disagree.
        EXPECT_EQ(platform::equalsIgnoreCase(row.a, row.b),
                  platform::upperCase(row.a) == platform::upperCase(row.b));
    }
}

// Every short string over the bytes that take part in folding, against every other:
// comparing must order exactly as comparing the upper-cased strings does.
TEST(TextTest, ComparisonAgreesWithUpperCaseOnEveryShortByteString) {
    // C3 and C5 are lead bytes and the others complete them or stand alone: C3 A9 and C3 89 are é
    // and É, C3 BF and C5 B8 are ÿ and Ÿ, and C3 B7 is ÷, which has no case.
    const char pool[] = {'a', 'A', '\xC3', '\xC5', '\xBF', '\xB8', '\xA9', '\x89', '\xB7', '\x80'};
    std::vector<std::string> texts{""};
    // Each round extends the strings of the previous length by every pool byte. With ten bytes
    // that makes 1 + 10 + 100 + 1000 = 1111 strings, and about 1.2 million pairs below.
    for (std::size_t from = 0, length = 1; length <= 3; ++length) {
        // The end is fixed before the loop appends, so strings added in this round are not
        // extended until the next.
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char c : pool)
                texts.push_back(texts[i] + c);
        from = to;
    }
    // Folded once here, so the pair loop does not fold the same strings again for each partner.
    std::vector<std::string> upper;
    for (const std::string& text : texts)
        upper.push_back(platform::upperCase(text));
    // Mismatches are counted and checked once at the end, since an expectation for each pair could
    // print a flood of messages.
    int mismatches = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = upper[i].compare(upper[j]);
            const int order = platform::compareIgnoreCase(texts[i], texts[j]);
            const bool equal = platform::equalsIgnoreCase(texts[i], texts[j]);
            if ((order < 0) != (expected < 0) || (order > 0) != (expected > 0) ||
                equal != (expected == 0))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TextTest, TypeArgumentsAreCutFromAName) {
    // The cut runs to the matching bracket, so nested arguments go as a whole and a following
    // .ENTRY stays. An unclosed bracket cuts to the end. With no name before the bracket nothing
    // is cut, which keeps "<" and "<=" intact.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"FUTURETASK", "FUTURETASK"},
        {"FUTURETASK<T>", "FUTURETASK"},
        {"BICONSUMER<A,T>", "BICONSUMER"},
        {"MAP<K,LIST<V>>", "MAP"},
        {"MAP<K,V>.ENTRY", "MAP.ENTRY"},
        {"ENTRY<K", "ENTRY"},
        {"<", "<"},
        {"<=", "<="},
        {"", ""},
    };
    for (const auto& [name, plain] : rows)
        EXPECT_EQ(platform::withoutTypeArguments(name), plain) << name;
}

TEST(TextTest, TrimRemovesBlanksAndControlCharacters) {
    struct Row {
        const char* name;
        std::string_view input;
        std::string_view both;
        std::string_view left;
        std::string_view right;
    };
    // Blanks and control characters below them are trimmed, the NUL byte included, but 7F is not.
    // In the "controls" row the NUL goes from the right and the 7F before it stops the trimming.
    // The sv suffix keeps that NUL inside the view, and the no-break space C2 A0 counts as text.
    const Row rows[] = {
        {"empty", "", "", "", ""},
        {"only-blanks", " \t\r\n", "", "", ""},
        {"controls",
         "\x01\x1F"
         "a b\x7F\x00"sv,
         "a b\x7F", "a b\x7F\x00"sv,
         "\x01\x1F"
         "a b\x7F"},
        {"inner-kept", "  a  b  ", "a  b", "a  b  ", "  a  b"},
        {"non-ascii-kept", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0",
         "\xC2\xA0x\xC2\xA0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::trim(row.input), row.both);
        EXPECT_EQ(platform::trimLeft(row.input), row.left);
        EXPECT_EQ(platform::trimRight(row.input), row.right);
    }
}

TEST(TextTest, IsNumericTakesSignedDecimalsOnly) {
    struct Row {
        std::string_view input;
        bool numeric;
    };
    // One digit on either side of the point is enough, so "1." and ".5" pass and "." does not.
    // Exponents, hex, blanks, a decimal comma and full-width digits are refused.
    const Row rows[] = {
        {"12", true},    {"-3", true},   {"+7", true},   {"1.5", true},    {"1.", true},
        {".5", true},    {"-.5", true},  {"007", true},  {"", false},      {"-", false},
        {"+", false},    {".", false},   {"-.", false},  {"1.2.3", false}, {"1e5", false},
        {"0x1A", false}, {" 1", false},  {"1 ", false},  {"+-1", false},   {"--1", false},
        {"inf", false},  {"nan", false}, {"1,5", false}, {"１", false},
    };
    for (const Row& row : rows) {
        // The added quotes make blanks and the empty input visible in the trace.
        SCOPED_TRACE(std::string("\"") + std::string(row.input) + "\"");
        EXPECT_EQ(platform::isNumeric(row.input), row.numeric);
    }
}

TEST(TextTest, RightStrCountsCharacters) {
    struct Row {
        const char* name;
        std::string_view input;
        int count;
        std::string_view expected;
    };
    // A negative count acts like zero, and one beyond the length gives the whole text. Each byte
    // that belongs to no valid character counts as one: of a, E9, é the last two are E9 and é.
    const Row rows[] = {
        {"ascii", "Program.pas", 4, ".pas"},
        {"zero", "abc", 0, ""},
        {"negative", "abc", -2, ""},
        {"exact", "abc", 3, "abc"},
        {"beyond", "abc", 10, "abc"},
        {"empty", "", 2, ""},
        {"two-byte", "Größe", 3, "öße"},
        {"three-and-four-byte", "a€😀b", 3, "€😀b"},
        {"four-byte-last", "x😀", 1, "😀"},
        {"invalid-byte-is-one", "a\xE9\xC3\xA9", 2, "\xE9\xC3\xA9"},
        {"cut-sequence-bytes-each", "ab\xE2\x82", 2, "\xE2\x82"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::rightStr(row.input, row.count), row.expected);
    }
}

TEST(TextTest, QuoteSqlDoublesSingleQuotes) {
    // Only the single quote is special, while backslash and double quote pass through. Two quotes
    // become four, and with the enclosing pair six.
    const MapCase rows[] = {
        {"plain", "abc", "'abc'"},
        {"empty", "", "''"},
        {"name", "O'Neil", "'O''Neil'"},
        {"two-quotes", "''", "''''''"},
        {"only-single-quotes-doubled", "a\"b\\c'", "'a\"b\\c'''"},
        {"utf8", "Åsa's", "'Åsa''s'"},
    };
    for (const MapCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::quoteSql(row.input), row.expected);
        const std::string_view quoted = row.expected;
        // doubleQuotes gives the same text without the enclosing quotes. Each expected value has
        // at least those two characters, so size() - 2 cannot wrap around.
        EXPECT_EQ(platform::doubleQuotes(row.input), quoted.substr(1, quoted.size() - 2));
    }
}

TEST(TextTest, EscapeLikeEscapesWildcardsAndTheEscape) {
    struct Row {
        const char* name;
        std::string_view input;
        char escape;
        std::string_view expected;
    };
    // The escape character is itself escaped, or LIKE would read it as the start of an escape.
    // With "!" the text 50%!_ becomes 50!%!!!_, and a backslash is then plain text. Single quotes
    // are left alone, so quoteSql still has to follow.
    const Row rows[] = {
        {"plain", "abc", '\\', "abc"},
        {"percent", "100%", '\\', "100\\%"},
        {"underscore", "MY_TABLE", '\\', "MY\\_TABLE"},
        {"escape-itself", "a\\b", '\\', "a\\\\b"},
        {"all-together", "%_\\", '\\', "\\%\\_\\\\"},
        {"other-escape", "50%!_", '!', "50!%!!!_"},
        {"backslash-plain-with-other-escape", "a\\b", '!', "a\\b"},
        {"quotes-left-for-quoteSql", "O'Neil", '\\', "O'Neil"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::escapeLike(row.input, row.escape), row.expected);
    }
}

TEST(TextTest, EscapeLikeRefusesAnUnusableEscape) {
    // The wildcards themselves, a blank, control characters and a byte outside ASCII are all
    // refused, even though the text "a" holds nothing to escape.
    for (char escape : {'%', '_', ' ', '\0', '\x7F', '\xC3'}) {
        // Going through unsigned char prints C3 as 195 rather than a negative number, and gives
        // NUL a visible form.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(escape)));
        EXPECT_THROW(platform::escapeLike("a", escape), platform::Exception);
    }
}

TEST(TextTest, CutToWidthNeverSplitsACharacter) {
    struct Row {
        const char* name;
        std::string_view input;
        std::size_t width;
        std::string_view expected;
        std::size_t characters; // characterCount(input)
    };
    // Width and count use the same rule: a valid sequence is one character, and each byte outside
    // one counts by itself. The overlong C0 AF is therefore two characters, and the cut sequence
    // E2 82 may be parted after E2.
    const Row rows[] = {
        {"ascii", "abcdef", 3, "abc", 6},
        {"zero", "abc", 0, "", 3},
        {"wider", "abc", 9, "abc", 3},
        {"empty", "", 4, "", 0},
        {"two-byte", "ÅÄÖabc", 2, "ÅÄ", 6},
        {"three-byte", "€€€", 2, "€€", 3},
        {"four-byte", "😀😀", 1, "😀", 2},
        {"mixed", "a€😀bß", 4, "a€😀b", 5},
        {"invalid-byte-is-one", "\xE9t\xE9", 2, "\xE9t", 3},
        {"cut-sequence-bytes-each",
         "\xE2\x82"
         "a",
         1, "\xE2", 3},
        {"overlong-bytes-each",
         "\xC0\xAF"
         "a",
         2, "\xC0\xAF", 3},
        {"width-counts-characters-not-bytes", "éé", 3, "éé", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The width is an upper limit, so a shorter text comes back whole and without padding.
        EXPECT_EQ(platform::cutToWidth(row.input, row.width), row.expected);
        EXPECT_EQ(platform::characterCount(row.input), row.characters);
    }
}

TEST(TextTest, IsValidUtf8RejectsMalformedSequences) {
    struct Row {
        const char* name;
        std::string_view input;
        bool valid;
    };
    // The rows sit on the borders: F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80
    // is one past it. ED A0 80 to ED BF BF are the surrogates, and EE 80 80 is U+E000 right after
    // them. Ten ASCII bytes before Å or FF would expose a check that skips plain text in blocks
    // and misses what follows.
    const Row rows[] = {
        {"empty", "", true},
        {"ascii-long", "a fairly long line of plain ASCII text\n", true},
        {"nul-byte", "a\0b"sv, true},
        {"two-byte", "Ä", true},
        {"three-byte", "€", true},
        {"four-byte", "😀", true},
        {"max-code-point", "\xF4\x8F\xBF\xBF", true},
        {"after-surrogates", "\xEE\x80\x80", true},
        {"byte-order-mark",
         "\xEF\xBB\xBF"
         "x",
         true},
        {"non-ascii-after-ascii-block", "abcdefghijÅ", true},
        {"overlong-two-byte", "\xC0\xAF", false},
        {"overlong-two-byte-c1", "\xC1\xBF", false},
        {"overlong-three-byte", "\xE0\x80\xAF", false},
        {"overlong-four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate-high", "\xED\xA0\x80", false},
        {"surrogate-low", "\xED\xBF\xBF", false},
        {"beyond-max", "\xF4\x90\x80\x80", false},
        {"f5-lead", "\xF5\x80\x80\x80", false},
        {"lone-continuation", "a\x80", false},
        {"cut-at-end", "abc\xE2\x82", false},
        {"cut-before-ascii",
         "\xE2\x82"
         "a",
         false},
        {"windows-1252", "caf\xE9", false},
        {"invalid-after-ascii-block", "abcdefghij\xFF", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::isValidUtf8(row.input), row.valid);
    }
}

TEST(TextTest, DecodeSourceBytesKeepsUtf8AndReadsTheRestAsWindows1252) {
    // The choice is made for the whole input: one stray E9 turns the valid C3 A9 before it into Ã©
    // as well. A leading byte order mark is kept and does not affect the choice, but later in the
    // text its bytes are read as ï»¿. Bytes without a Windows-1252 character become the control
    // characters U+0081 to U+009D.
    const MapCase rows[] = {
        {"empty", "", ""},
        {"ascii", "begin end;\r\n", "begin end;\r\n"},
        {"valid-utf8-unchanged", "ÅÄÖ € 😀", "ÅÄÖ € 😀"},
        {"latin1-letters", "\xC5\xC4\xD6", "ÅÄÖ"},
        {"euro", "\x80", "€"},
        {"upper-half-of-table", "\x8A\x8C\x8E\x91\x92\x93\x94\x96\x97\x99\x9F", "ŠŒŽ‘’“”–—™Ÿ"},
        {"lower-half-of-table", "\x82\x83\x84\x85\x86\x87\x88\x89\x8B\x95\x98\x9A\x9B\x9C\x9E",
         "‚ƒ„…†‡ˆ‰‹•˜š›œž"},
        {"unassigned-become-c1", "\x81\x8D\x8F\x90\x9D",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"nbsp-and-y-diaeresis", "\xA0\xFF", "\xC2\xA0ÿ"},
        {"mixed-taken-as-a-whole", "\xC3\xA9 \xE9", "Ã© é"},
        {"overlong-is-not-utf8", "\xC0\xAF", "À¯"},
        {"surrogate-is-not-utf8", "\xED\xA0\x80", "í\xC2\xA0\xE2\x82\xAC"},
        {"byte-order-mark-kept",
         "\xEF\xBB\xBF"
         "x=1",
         "\xEF\xBB\xBF"
         "x=1"},
        {"byte-order-mark-kept-before-1252",
         "\xEF\xBB\xBF"
         "\xE9",
         "\xEF\xBB\xBF"
         "é"},
        {"byte-order-mark-later-is-data", "\xE9\xEF\xBB\xBF", "éï»¿"},
    };
    for (const MapCase& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string decoded = platform::decodeSourceBytes(row.input);
        EXPECT_EQ(decoded, row.expected);
        // Whatever the input bytes were, the result has to be valid UTF-8.
        EXPECT_TRUE(platform::isValidUtf8(decoded));
    }
}

TEST(TextTest, DecodeSourceBytesMapsEveryByteToValidUtf8) {
    std::string all;
    // The counter is an int because a char cannot reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string decoded = platform::decodeSourceBytes(all);
    EXPECT_TRUE(platform::isValidUtf8(decoded));
    // Each of the 256 bytes becomes exactly one character, though those from 80 up take two or
    // three bytes in the result.
    EXPECT_EQ(platform::characterCount(decoded), 256u);
    // The ASCII half stays one byte each, so byte positions and character positions agree up to
    // 128.
    EXPECT_EQ(decoded.substr(0, 128), all.substr(0, 128));
    // Latin-1 half: U+00A0..U+00FF in order.
    EXPECT_EQ(platform::rightStr(decoded, 96).substr(0, 2), "\xC2\xA0");
    EXPECT_EQ(platform::rightStr(decoded, 1), "ÿ");
}

} // namespace

TEST(TextTest, ParseDecimalTakesASignedIntegerAndNothingElse) {
    struct Case {
        const char* text;
        // No value means that the text must be refused.
        std::optional<std::int32_t> value;
    } cases[] = {{"42", 42},          {"-7", -7},       {"+3", 3},      {"0", 0},
                 {"2147483647", 2147483647},            {"", std::nullopt},
                 {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.5", std::nullopt},
                 {"x", std::nullopt},  {"2147483648", std::nullopt}, {"+", std::nullopt}};
    // 2147483647 is the largest 32-bit value and passes, while 2147483648 must be refused and not
    // wrap around. A sign without digits and blanks on either side are errors too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(platform::parseDecimal(c.text), *c.value);
        } else {
            try {
                platform::parseDecimal(c.text);
                // ADD_FAILURE records the failure and goes on, so the remaining rows still run,
                // whereas FAIL would leave the test here.
                ADD_FAILURE() << "accepted";
            } catch (const platform::Exception& e) {
                // The message repeats the text exactly as given, so an empty input shows as two
                // quotes with nothing between them.
                EXPECT_EQ(e.message(),
                          "'" + std::string(c.text) + "' is not a valid integer value");
            }
        }
    }
}
