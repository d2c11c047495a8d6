// The C# definition as its package registers it: identity and option bytes, the
// size of every table, the order of the rows whose order decides a look-up, and
// rows checked by content.

#include <languages/csharp/TQZLangDef_CSharpDotNet.h>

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

// Checks the C# definition's look-up tables against literal expected values, row by row. The
// fixture names the package and the class, and its base supplies `lang`, which the tests read, and
// the look-up helpers they share. The tables depend on each other: a keyword row turns a text and
// a context into a word type, a section row opens on that type and sets the next context, and a
// context rule types a word by its neighbours. A number changed in one table therefore usually has
// to change in the others, and in several tests here.
constexpr const char* kClassName = "TQZLangDef_CSharpDotNet";

class CSharpTablesTest : public testsupport::BraceLanguageTablesTest {
protected:
    // The base class gets the package's file name as well as the class name, because the
    // definition is reached through its package and not constructed here.
    CSharpTablesTest() : BraceLanguageTablesTest("QZLIB0360.so", kClassName) {}
};

// The text passed on is not the class name: it lacks the "TQZ" that kClassName begins with, so the
// two must not be swapped.
TEST_F(CSharpTablesTest, PackageRegistersTheClassWhileItIsLoaded) {
    expectRegisteredWhileLoaded("LangDef_CSharpDotNet");
}

TEST_F(CSharpTablesTest, IdentityAndOptionBytes) {
    EXPECT_EQ(lang->LanguageID, 30360);
    EXPECT_EQ(lang->LanguageName, "CSharpDotNet");
    // The whole text is compared, so the dots, the order and the closing ";" all count.
    EXPECT_EQ(lang->FileExtensions, ".cs;.csproj;");
    EXPECT_EQ(lang->NumberSeparators, ".");
    EXPECT_EQ(lang->ReservedByte, 2);
    // Each row pairs an option's name with its actual value and the expected one. Five are on:
    // CaseSensitive, NestedObjects, QualifiedCalls, ObjectInheritance and IdentifiersAlwaysCalls.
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
        {"UnknownIdentifierMark", lang->UnknownIdentifierMark, false},
        {"LoadIncludedFiles", lang->LoadIncludedFiles, false},
        {"ObjectInheritance", lang->ObjectInheritance, true},
        {"IdentifiersAlwaysCalls", lang->IdentifiersAlwaysCalls, true},
        {"EntryLookupByName", lang->EntryLookupByName, false},
    };
    expectOptions(options);
}

// The content tests name only some of the rows, so these totals are what notices a row added or
// dropped among the others. Adding a row on purpose means raising its total here, and the 55 and
// 33 that later tests repeat.
TEST_F(CSharpTablesTest, TableSizes) {
    EXPECT_EQ(lang->FBreakWords.size(), 55u);
    EXPECT_EQ(lang->FWords.size(), 210u);
    EXPECT_EQ(lang->FContexts.size(), 48u);
    EXPECT_EQ(lang->FSections.size(), 33u);
    EXPECT_EQ(lang->FObjectIcons.size(), 4u);
}

TEST_F(CSharpTablesTest, BreakWordRowsByPosition) {
    // Positions count from 1, so ";" at 55 is the last row. A row inserted in the table shifts the
    // number of each row after it. "<=" at 25 has to precede "<" at 35: the first match wins, and
    // "<" would otherwise take the first character of "<=" and leave "=" to be read as an
    // assignment (157).
    const testsupport::BreakWordRow rows[] = {
        {1, " ", 1},
        {4, "\r", 1},
        {5, "\xEF\xBB\xBF", 1},
        {6, "/*", 13},
        {8, "//", 15},
        {9, "\"", 400},
        {10, "'", 401},
        {13, ")", 7},
        {16, "}", -1},
        {18, "<VisualStudioProject", -1},
        {21, "<AssemblyName", -1},
        {25, "<=", 8},
        {26, "||", 9},
        {32, "=", 157},
        {33, "+=", 157},
        {35, "<", 8},
        {41, "**", -1},
        {43, "|", -1},
        {47, ".", 10},
        {48, "\\\\", -1},
        {49, "\\", -1},
        {50, "#endregion", 15},
        {51, "#region", 15},
        {53, "::", -1},
        {54, ":", -1},
        {55, ";", 2},
    };
    expectBreakWordRows(55u, rows);
}

TEST_F(CSharpTablesTest, NoBreakWordIsHiddenByAnEarlierPrefix) {
    // Longer texts first where one begins with another: "::" before ":", "<OutputType" before "<".
    expectNoBreakWordHiddenByAnEarlierPrefix();
}

// Reserved words carry context -1, which applies in every ordinary context. Placed earlier, such a
// row would win over the specific ones: "if" in context 31 would give -1 instead of 170.
TEST_F(CSharpTablesTest, ReservedWordsComeAfterEveryOtherRow) {
    expectReservedWordsLast("abstract", 63);
}

TEST_F(CSharpTablesTest, FirstApplyingKeywordRowDecides) {
    struct Case {
        const char* text;
        std::int32_t context;
        // Empty means that no row applies, which differs from -1, a word type that a row gives.
        // "{" in context 0 is empty, while "{" in context 12 is -1.
        std::optional<TWordType> expected;
    };
    // "const" shows the fall-through: context 10 has its own row and gives 160, but 40 has none,
    // so the context -1 row gives -1. Negative contexts such as -220 stand for strings inside
    // context 220, which is why "cs" gives 2007 in -220 and nothing in 220. "CLASS" and "Class"
    // find nothing because case counts.
    const Case cases[] = {
        {"if", 31, 170},
        {"if", 311, 170},
        {"if", 10, -1},
        {"class", 0, 111},
        {"class", 10, 111},
        {"class", 31, -1},
        {"enum", 5, 111},
        {"null", 31, 448},
        {"false", 0, 448},
        {"const", 10, 160},
        {"const", 40, -1},
        {"internal", 5, 105},
        {"internal", 31, -1},
        {"{", 10, 137},
        {"{", 12, -1},
        {"{", 30, 128},
        {"{", 311, 146},
        {"{", 0, std::nullopt},
        {"}", 12, 112},
        {"}", 5, 103},
        {"}", 31, 99020},
        {")", 313, 252},
        {"(", 313, -1},
        {".", -205, 99201},
        {".", 31, std::nullopt},
        {"cs", -220, 2007},
        {"aspx", -220, -1},
        {"cs", 220, std::nullopt},
        {"Settings", 200, 2008},
        {"Settings", 205, 2009},
        {"new", 31, 250},
        {"CLASS", 0, std::nullopt},
        {"Class", 10, std::nullopt},
    };
    for (const Case& c : cases) {
        // The same text occurs with several contexts, so a failure needs both to identify its
        // case.
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.context));
        EXPECT_EQ(keywordType(c.text, c.context), c.expected);
    }
}

TEST_F(CSharpTablesTest, KeywordRowsByContent) {
    EXPECT_EQ(lang->FWords.front().Text, "using");
    EXPECT_EQ(lang->FWords.front().Context, 0);
    EXPECT_EQ(lang->FWords.front().WordType, 142);
    EXPECT_EQ(lang->FWords.back().Text, "yield");
    EXPECT_EQ(lang->FWords.back().Context, -1);
    EXPECT_EQ(lang->FWords.back().WordType, -1);

    using Rows = std::vector<std::pair<std::int32_t, TWordType>>;
    // Holds the complete list of a text's rows in table order, as pairs of context and word type.
    // An extra row, a missing one or a changed order fails the comparison.
    struct Case {
        const char* text;
        Rows rows;
    };
    const Case cases[] = {
        {"{", {{12, -1}, {13, 109}, {10, 137}, {40, 146}, {31, 146}, {311, 146}, {30, 128}}},
        {"}", {{5, 103}, {12, 112}, {10, 112}, {40, 253}, {311, 147}, {31, 99020}}},
        {".", {{3, 99201}, {5, 99201}, {-205, 99201}, {400, 99201}}},
        {"const", {{31, 160}, {311, 160}, {0, 160}, {5, 160}, {10, 160}, {-1, -1}}},
        {"<", {{0, 99026}, {5, 99026}, {10, 99026}, {200, -1}}},
        {"Compile", {{400, 2010}}},
        {"DependentUpon", {{400, 2014}}},
        {"xaml", {{220, TQZLangDef_CSharpDotNet::kMarkupFileKind}}},
        {"Master", {{410, TQZLangDef_CSharpDotNet::kMarkupFileKind}}},
        {"AssemblyInfo", {{-220, -1}}},
        {"global", {{-1, -1}}},
        {"is", {{31, 8}, {311, 8}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keywordRows(c.text), c.rows);
    }
}

TEST_F(CSharpTablesTest, ContextRulesByContent) {
    const TWordContext& first = lang->FContexts.front();
    EXPECT_EQ(first.Offset, 1);
    EXPECT_EQ(first.WordType, 142);
    EXPECT_EQ(first.Context, 3);
    EXPECT_EQ(first.NewWordType, 403);
    const TWordContext& last = lang->FContexts.back();
    EXPECT_EQ(last.Offset, -2);
    EXPECT_EQ(last.WordType, TQZLangDef_CSharpDotNet::kMarkupFileKind);
    EXPECT_EQ(last.Context, 410);
    EXPECT_EQ(last.NewWordType, 3003);

    // A rule is looked up by offset, context and new type; `neighbours` lists the word types that
    // trigger it, in table order. A positive offset looks back and a negative one ahead.
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t context;
        TWordType newType;
        std::vector<TWordType> neighbours;
    };
    // In "int count = 5;" at class level (context 10), "count" has "=" (157) one word ahead and
    // becomes 437, while "int" has it two ahead and becomes 439. With ";" (2) in place of "=" the
    // result is the same, hence the pair {2, 157}.
    const Case cases[] = {
        {"namespace name", 1, 5, 405, {102}},
        {"nested object name", 1, 10, 423, {121}},
        {"base type", 1, 11, TQZLangDef_CSharpDotNet::kBaseTypeName, {113, 10}},
        {"class-level declaration", -1, 10, 437, {2, 157}},
        {"class-level declared type", -2, 10, 439, {2, 157}},
        {"namespace-level entry name", -1, 5, 432, {130}},
        {"method or property name", -1, 10, 432, {130, 137}},
        {"result type", -2, 10, 436, {130, 137}},
        {"parameter type", 1, 32, 439, {130, 3}},
        {"parameter name", -1, 32, 437, {3, 5}},
        {"local in a for header", 1, 312, 437, {439}},
        {"catch variable", -1, 313, 437, {252}},
        {"type in a catch header", 2, 313, 439, {251}},
        {"after const", 1, -1, 439, {160}},
        {"qualifying variable", -1, 311, 100004, {10}},
        {"call", -1, 31, 100002, {6}},
        {"output type", 3, -205, 3002, {2006}},
        {"listed source file", -2, -220, 3003, {2007}},
        {"assembly name tag", 2, 400, 3001, {2012}},
        {"dependent markup file", -2, 220, 3003, {TQZLangDef_CSharpDotNet::kMarkupFileKind}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(neighbours(c.offset, c.context, c.newType), c.neighbours);
    }
}

TEST_F(CSharpTablesTest, SectionRowsByPosition) {
    struct Row {
        std::size_t number; // from 1, in table order
        TWordType start;
        TWordType end;
        TSectionType type;
        std::int32_t context;
        bool flag;
    };
    // The rows chain through the keyword table. In context 10 a "{" gives 137, which opens row 14
    // with context 40; there "}" gives 253, which closes it. For a method, 99015 ends row 10 and
    // starts row 11, the parameter list, and "{" in context 30 gives 128, which opens the body in
    // row 12.
    const Row rows[] = {
        {1, 142, 2, 4, 3, true},
        {2, 102, 103, 34, 5, true},
        {3, 111, 112, 2, 10, true},
        {4, 113, 99006, 3, 11, false},
        {6, 121, 112, 2, 10, true},
        {7, 107, 99006, 7, 10, true},
        {9, 105, 99006, 5, 10, true},
        {10, 130, 99015, 11, 30, false},
        {11, 99015, 5, 13, 32, false},
        {12, 128, 99021, 14, 31, true},
        {14, 137, 253, 11, 40, false},
        {15, 15, 99006, 22, 99, false},
        {18, 99026, 99027, 29, 99999, false},
        {21, 176, 146, 14, 31, false},
        {25, 251, 252, 14, 313, false},
        {27, 11, 12, 99, 31, false},
        {28, 2001, 99001, 101, 200, false},
        {29, 2008, 2009, 102, 205, false},
        {31, 2010, 99006, 102, 220, false},
        {33, 2014, 99006, 101, 410, false},
    };
    // Stops the test on a wrong size, since the loop indexes up to row 33 and would read past the
    // end of a shorter table.
    ASSERT_EQ(lang->FSections.size(), 33u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // Row numbers start at 1, vector indexes at 0.
        const TSection& section = lang->FSections[row.number - 1];
        EXPECT_EQ(section.StartWordType, row.start);
        EXPECT_EQ(section.EndWordType, row.end);
        EXPECT_EQ(section.SectionType, row.type);
        EXPECT_EQ(section.Context, row.context);
        EXPECT_EQ(section.Name, "");
        EXPECT_EQ(section.Flag, row.flag);
    }
}

TEST_F(CSharpTablesTest, ObjectIconsInOrder) {
    struct Row {
        const char* inheritance;
        const char* objectType;
        TIcon icon;
    };
    // Unlike the section test, this one lists the whole table, so position is checked along with
    // content: the row with both texts empty must stay last, behind the "enum" row.
    const Row rows[] = {{"Form", "", 16}, {"Page", "", 16}, {"", "enum", 41}, {"", "", 18}};
    // The size has to match before the loop, which uses one index for both lists.
    ASSERT_EQ(lang->FObjectIcons.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lang->FObjectIcons[i].Inheritance, rows[i].inheritance);
        EXPECT_EQ(lang->FObjectIcons[i].ObjectType, rows[i].objectType);
        EXPECT_EQ(lang->FObjectIcons[i].Icon, rows[i].icon);
    }
}

} // namespace
