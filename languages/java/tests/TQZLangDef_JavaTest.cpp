// The Java definition as its package registers it: identity and option bytes, the
// size of every table, the order of the rows whose order decides a look-up, and
// rows checked by content.

#include <languages/java/TQZLangDef_Java.h>

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/BraceLanguageTables.h>
#include <tests/support/LanguageTables.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the Java tables as plain data through lang and the fixture's look-up helpers; no test
// here scans source text. The tables are linked by numbers, so an edit to one can break another: a
// break word or keyword row gives a word type, a word type opens a section, and the section's
// context selects the keyword rows and context rules that apply inside it. Some tests sample rows
// by position and others gather the rows of one text or rule, while the size test pins the totals.
constexpr const char* kClassName = "TQZLangDef_Java";

class JavaTablesTest : public testsupport::BraceLanguageTablesTest {
protected:
    // The base fixture needs both names: the package file to load and the class to look up in it.
    JavaTablesTest() : BraceLanguageTablesTest("QZLIB0370.so", kClassName) {}
};

TEST_F(JavaTablesTest, PackageRegistersTheClassWhileItIsLoaded) {
    expectRegisteredWhileLoaded("LangDef_Java");
}

TEST_F(JavaTablesTest, IdentityAndOptionBytes) {
    EXPECT_EQ(lang->LanguageID, 30370);
    EXPECT_EQ(lang->LanguageName, "Java");
    // The default list ends without ";".
    EXPECT_EQ(lang->FileExtensions, ".java;.project");
    // The dot can join digits, so 1.5 stays one number even though "." is also break word 44.
    EXPECT_EQ(lang->NumberSeparators, ".");
    EXPECT_EQ(lang->ReservedByte, 2);
    const testsupport::OptionByte options[] = {
        {"CaseSensitive", lang->CaseSensitive, true},
        {"ObjectPerDirectory", lang->ObjectPerDirectory, false},
        {"ObjectNameFromFileName", lang->ObjectNameFromFileName, false},
        {"EntryNameFromFileName", lang->EntryNameFromFileName, false},
        {"PackagePerFile", lang->PackagePerFile, false},
        {"NestedObjects", lang->NestedObjects, true},
        {"NoSharedDeclarationType", lang->NoSharedDeclarationType, false},
        {"QualifiedCalls", lang->QualifiedCalls, true},
        {"ReservedFlag", lang->ReservedFlag, false},
        {"UnknownIdentifierMark", lang->UnknownIdentifierMark, true},
        {"LoadIncludedFiles", lang->LoadIncludedFiles, false},
        {"ObjectInheritance", lang->ObjectInheritance, true},
        {"IdentifiersAlwaysCalls", lang->IdentifiersAlwaysCalls, true},
        {"EntryLookupByName", lang->EntryLookupByName, false},
    };
    expectOptions(options);
}

// The totals catch a row added or lost between the sampled ones. The 51 and 29 are repeated in the
// position tests below, so they have to change together.
TEST_F(JavaTablesTest, TableSizes) {
    EXPECT_EQ(lang->FBreakWords.size(), 51u);
    EXPECT_EQ(lang->FWords.size(), 157u);
    EXPECT_EQ(lang->FContexts.size(), 44u);
    EXPECT_EQ(lang->FSections.size(), 29u);
    EXPECT_EQ(lang->FObjectIcons.size(), 5u);
}

TEST_F(JavaTablesTest, BreakWordRowsByPosition) {
    // Positions count from 1 and only some rows are listed. A row inserted in a gap shifts the
    // later ones, so the next listed position fails.
    const testsupport::BreakWordRow rows[] = {
        {1, " ", 1},
        {2, "\t", 1},
        {5, "\xEF\xBB\xBF", 1},
        {7, "*/", 14},
        {9, "\"", 400},
        {10, "'", 401},
        {11, ",", 3},
        {15, "]", 12},
        {17, "{", -1},
        {18, "<projectDescription", -1},
        {19, "==", 8},
        {24, "&&", 9},
        {26, ">>", -1},
        {28, "!", 9},
        {30, "+=", 157},
        {32, "<", 8},
        {37, "/", 9},
        {38, "**", -1},
        {40, "|", -1},
        {44, ".", 10},
        {45, "\\\\", -1},
        {47, "#", -1},
        {48, "@interface", -1},
        {49, "@", -1},
        {50, ":", -1},
        {51, ";", 2},
    };
    expectBreakWordRows(51u, rows);
}

// The first matching text wins. With "@" ahead of it, "@interface" would be cut after one
// character and its own row could never match.
TEST_F(JavaTablesTest, NoBreakWordIsHiddenByAnEarlierPrefix) {
    // Longer texts first where one begins with another: "@interface" before "@".
    expectNoBreakWordHiddenByAnEarlierPrefix();
}

// A row with context -1 applies in every context, so it has to follow the rows for particular
// contexts. If the general row for "const" came first, its five rows giving 160 would never be
// reached.
TEST_F(JavaTablesTest, ReservedWordsComeAfterEveryOtherRow) {
    expectReservedWordsLast("abstract", 34);
}

TEST_F(JavaTablesTest, FirstApplyingKeywordRowDecides) {
    struct Case {
        const char* text;
        std::int32_t context;
        // An empty optional means that no row applies; -1 means that a row applies and gives type
        // -1. "extends" has rows for contexts 12 and 10 only, so context 31 finds none, while
        // "@interface" in 31 falls through to its general row and gives -1.
        std::optional<TWordType> expected;
    };
    // Context decides between rows of the same text: "extends" gives 113 in context 10 but 254 in
    // 12. Case counts too, so "Class" finds nothing.
    const Case cases[] = {
        {"if", 31, 170},
        {"if", 0, -1},
        {"class", 5, 111},
        {"class", 31, -1},
        {"interface", 10, 414},
        {"@interface", 0, 414},
        {"@interface", 31, -1},
        {"enum", 10, 415},
        {"extends", 10, 113},
        {"extends", 12, 254},
        {"extends", 31, std::nullopt},
        {"package", 0, 99022},
        {"package", 10, std::nullopt},
        {"@", 5, 99022},
        {"@", 31, std::nullopt},
        {"#", 10, 99022},
        {"#", 5, std::nullopt},
        {".", 3, -1},
        {".", 5, 99201},
        {".", 10, std::nullopt},
        {"import", 5, 142},
        {"throws", 311, -1},
        {"null", 10, 448},
        {"super", 31, 168},
        // Words of other languages are names in Java.
        {"Internal", 0, std::nullopt},
        {"internal", 31, std::nullopt},
        {"operator", 31, std::nullopt},
        {"value", 31, std::nullopt},
        {"foreach", 31, std::nullopt},
        {"override", 10, std::nullopt},
        {"private", 10, 105},
        {"name", 200, 2005},
        {"name", 10, std::nullopt},
        {"Class", 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.context));
        EXPECT_EQ(keywordType(c.text, c.context), c.expected);
    }
}

TEST_F(JavaTablesTest, KeywordRowsByContent) {
    EXPECT_EQ(lang->FWords.front().Text, "package");
    EXPECT_EQ(lang->FWords.front().Context, 0);
    EXPECT_EQ(lang->FWords.front().WordType, 99022);
    EXPECT_EQ(lang->FWords.back().Text, "yield");
    EXPECT_EQ(lang->FWords.back().Context, -1);
    EXPECT_EQ(lang->FWords.back().WordType, -1);

    using Rows = std::vector<std::pair<std::int32_t, TWordType>>;
    struct Case {
        const char* text;
        Rows rows;
    };
    // The rows are compared in table order, so a swap fails even when the same rows are present.
    // The brace types pair up with the sections: "{" in context 31 gives 146, which opens context
    // 311, where "}" gives 147 and closes it.
    const Case cases[] = {
        {"@", {{0, 99022}, {5, 99022}, {10, 99022}}},
        {"{", {{12, -1}, {10, 137}, {40, 146}, {31, 146}, {311, 146}, {30, 128}}},
        {"}", {{5, 103}, {12, 112}, {10, 112}, {40, 253}, {311, 147}, {31, 99020}}},
        {"extends", {{12, 254}, {10, 113}}},
        {"@interface", {{0, 414}, {5, 414}, {10, 414}, {-1, -1}}},
        {"const", {{31, 160}, {311, 160}, {0, 160}, {5, 160}, {10, 160}, {-1, -1}}},
        {")", {{9999, -1}, {99999, -1}, {32, 5}, {312, 252}, {313, 252}}},
        {"<projectDescription", {{0, 2001}}},
        {"instanceof", {{31, 8}, {311, 8}, {-1, -1}}},
        {"Internal", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keywordRows(c.text), c.rows);
    }
}

TEST_F(JavaTablesTest, ContextRulesByContent) {
    const TWordContext& first = lang->FContexts.front();
    EXPECT_EQ(first.Offset, -1);
    EXPECT_EQ(first.WordType, 2);
    EXPECT_EQ(first.Context, 3);
    EXPECT_EQ(first.NewWordType, 403);
    const TWordContext& last = lang->FContexts.back();
    EXPECT_EQ(last.Offset, 2);
    EXPECT_EQ(last.WordType, 2005);
    EXPECT_EQ(last.Context, 210);
    EXPECT_EQ(last.NewWordType, 3001);

    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t context;
        TWordType newType;
        // Word types, not contexts: the 10 listed for a base type is the type of ".", break word
        // 44.
        std::vector<TWordType> neighbours;
    };
    // The offset is the word's place relative to its neighbour: 1 is just after it, -1 just
    // before. In "Foo count;" at class level the ";" has type 2, so "Foo", two words before it,
    // becomes 439. A parameter name stands before "," (3) or before the ")" that has type 5 in
    // context 32.
    const Case cases[] = {
        {"namespace name", 1, 5, 405, {102}},
        {"object name", 1, 10, 408, {111, 414, 415}},
        {"base type", 1, 11, TQZLangDef_Java::kBaseTypeName, {113, 10}},
        {"interface name", 1, 10, 419, {119}},
        {"file-level declaration", -1, 0, 437, {2, 157}},
        {"class-level declared type", -2, 10, 439, {2, 157}},
        {"method or property name", -1, 10, 432, {130, 137}},
        {"file-level result type", -2, 0, 436, {130}},
        {"parameter type", 1, 32, 439, {130, 3}},
        {"parameter name", -1, 32, 437, {3, 5}},
        {"local declaration", 1, 311, 437, {439}},
        {"type in a for header", 2, 312, 439, {178}},
        {"after const", 1, -1, 439, {160}},
        {"qualifying variable", -1, 31, 100004, {10}},
        {"call", -1, 311, 100002, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(neighbours(c.offset, c.context, c.newType), c.neighbours);
    }
}

TEST_F(JavaTablesTest, SectionRowsByPosition) {
    struct Row {
        std::size_t number; // from 1, in table order
        TWordType start;
        TWordType end;
        TSectionType type;
        std::int32_t context;
        bool flag;
    };
    // The last two rows serve project files. "<projectDescription" gives 2001 and opens context
    // 200, where "name" gives 2005 and opens 210; there the last context rule types the second
    // word after "name" as 3001.
    const Row rows[] = {
        {1, 142, 2, 4, 3, true},
        {2, 102, 103, 34, 5, true},
        {4, 414, 112, 2, 10, true},
        {5, 415, 112, 2, 10, true},
        {6, 113, 99006, 3, 11, false},
        {8, 106, 99006, 6, 10, true},
        {10, 130, 99015, 11, 30, false},
        {13, 146, 147, 99, 311, true},
        {14, 137, 253, 11, 40, false},
        {16, 99022, 99006, 29, 999, false},
        {19, 170, 99031, 14, 31, false},
        {22, 175, 99009, 14, 31, false},
        {24, 178, 252, 14, 312, false},
        {26, 6, 7, 99, 31, false},
        {28, 2001, 99001, 101, 200, false},
        {29, 2005, 99001, 101, 210, false},
    };
    // Stops the test on a wrong size, since the loop indexes the table directly and a short one
    // would be read past its end.
    ASSERT_EQ(lang->FSections.size(), 29u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // Row numbers start at 1 and the vector at 0.
        const TSection& section = lang->FSections[row.number - 1];
        EXPECT_EQ(section.StartWordType, row.start);
        EXPECT_EQ(section.EndWordType, row.end);
        EXPECT_EQ(section.SectionType, row.type);
        EXPECT_EQ(section.Context, row.context);
        EXPECT_EQ(section.Name, "");
        EXPECT_EQ(section.Flag, row.flag);
    }
}

TEST_F(JavaTablesTest, ObjectIconsInOrder) {
    struct Row {
        const char* inheritance;
        const char* objectType;
        TIcon icon;
    };
    const Row rows[] = {{"JWindow", "", 16},
                        {"", "", 18},
                        {"", "enum", 18},
                        {"", "@interface", 18},
                        {"", "interface", 18}};
    // The loop below takes its bound from the expected rows, so a shorter table must end the test
    // here.
    ASSERT_EQ(lang->FObjectIcons.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lang->FObjectIcons[i].Inheritance, rows[i].inheritance);
        EXPECT_EQ(lang->FObjectIcons[i].ObjectType, rows[i].objectType);
        EXPECT_EQ(lang->FObjectIcons[i].Icon, rows[i].icon);
    }
}

} // namespace
