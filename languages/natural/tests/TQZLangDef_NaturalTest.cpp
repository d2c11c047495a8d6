// The NATURAL definition as its package registers it: identity and option bytes,
// the size of every table, the order of the rows whose order decides a look-up,
// and rows checked by content.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/Text.h>

#include <tests/support/LanguageTables.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the tables and option values that the NATURAL language definition holds once its package
// is loaded. Each test reads them through the fixture's lang object, either directly or through
// the look-up helpers keywordType, keywords and neighbours. The same numeric word types run
// through all the tables: a keyword row gives a word its type, context rules re-type the words
// near it, and sections open and close on such types. A changed number therefore tends to matter
// in several tests at once, and tests on order guard rows whose position decides which one
// applies.
constexpr const char* kClassName = "TQZLangDef_Natural";

// Googletest builds a new fixture object for every TEST_F, so the library name and class name are
// handed to the base anew for each test.
class NaturalTablesTest : public testsupport::LanguageTablesTest {
protected:
    NaturalTablesTest() : LanguageTablesTest("QZLIB0550.so", kClassName) {}
};

TEST_F(NaturalTablesTest, PackageRegistersTheClassWhileItIsLoaded) {
    EXPECT_EQ(package->description(), "LangDef_Natural");
    EXPECT_TRUE(platform::ClassRegistry::instance().contains(kClassName));
    // The definition object goes before the package does, so the fixture holds no instance of a
    // class whose package has been unloaded.
    lang.reset();
    package->unload();
    EXPECT_FALSE(platform::ClassRegistry::instance().contains(kClassName));
}

TEST_F(NaturalTablesTest, IdentityAndOptionBytes) {
    EXPECT_EQ(lang->LanguageID, 20550);
    EXPECT_EQ(lang->LanguageName, "Natural");
    EXPECT_EQ(lang->FileExtensions, ".nat;");
    EXPECT_EQ(lang->NumberSeparators, " ");
    EXPECT_EQ(lang->ReservedByte, 5);
    // The name is carried only for the failure trace; without it a failed comparison would show
    // two bools and not which option they belong to.
    struct Option {
        const char* name;
        bool value;
        bool expected;
    };
    // Just two options are expected to be on, ObjectNameFromFileName and UnknownIdentifierMark. A
    // new option needs its own row here, since nothing else in this test would notice it.
    const Option options[] = {
        {"CaseSensitive", lang->CaseSensitive, false},
        {"ObjectPerDirectory", lang->ObjectPerDirectory, false},
        {"ObjectNameFromFileName", lang->ObjectNameFromFileName, true},
        {"EntryNameFromFileName", lang->EntryNameFromFileName, false},
        {"PackagePerFile", lang->PackagePerFile, false},
        {"NestedObjects", lang->NestedObjects, false},
        {"NoSharedDeclarationType", lang->NoSharedDeclarationType, false},
        {"QualifiedCalls", lang->QualifiedCalls, false},
        {"ReservedFlag", lang->ReservedFlag, false},
        {"UnknownIdentifierMark", lang->UnknownIdentifierMark, true},
        {"LoadIncludedFiles", lang->LoadIncludedFiles, false},
        {"ObjectInheritance", lang->ObjectInheritance, false},
        {"IdentifiersAlwaysCalls", lang->IdentifiersAlwaysCalls, false},
        {"EntryLookupByName", lang->EntryLookupByName, false},
    };
    for (const Option& option : options) {
        SCOPED_TRACE(option.name);
        EXPECT_EQ(option.value, option.expected);
    }
}

// The counts catch a row added or lost anywhere, including rows that no content test looks at. A
// deliberate table change must update the count here too.
TEST_F(NaturalTablesTest, TableSizes) {
    EXPECT_EQ(lang->FBreakWords.size(), 29u);
    EXPECT_EQ(lang->FWords.size(), 288u);
    EXPECT_EQ(lang->FContexts.size(), 107u);
    EXPECT_EQ(lang->FSections.size(), 27u);
    EXPECT_EQ(lang->FObjectIcons.size(), 3u);
}

TEST_F(NaturalTablesTest, BreakWordsInOrder) {
    struct Row {
        const char* text;
        TWordType type;
    };
    const Row expected[] = {
        {" ", 1},   {"\t", 1}, {"\n", 1}, {"\r", 1}, {"/*", 15}, {";", -1}, {"'", 400}, {"\"", 401},
        {",", 3},   {"(", 6},  {")", 7},  {"[", 11}, {"]", 12},  {"?", -1}, {":=", -1}, {":", -1},
        {"=", 8},   {"^", 8},  {"!", 8},  {"<>", 8}, {">=", 8},  {">", 8},  {"<=", 8},  {"<", 8},
        {"**", -1}, {"*", -1}, {"+", 9},  {"/", 9},  {".", 10},
    };
    // This must be an assertion that stops the test: the loop indexes the real table by the
    // expected length, so a shorter table would be read past its end.
    ASSERT_EQ(lang->FBreakWords.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lang->FBreakWords[i].Text, expected[i].text);
        EXPECT_EQ(lang->FBreakWords[i].WordType, expected[i].type);
    }
}

TEST_F(NaturalTablesTest, NoBreakWordIsHiddenByAnEarlierPrefix) {
    // The first row that stands at a position wins, so an earlier prefix (a
    // one-character row: its first character) would hide a longer text for good.
    const std::vector<TBreakWord>& rows = lang->FBreakWords;
    // Compares every pair, which is 406 pairs for 29 rows. The order ":" then ":=" would fail,
    // because ":=" starts with ":". A repeated text fails as well, since a text is a prefix of
    // itself, and so does an empty text anywhere but in the last row.
    for (std::size_t later = 0; later < rows.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            SCOPED_TRACE(rows[earlier].Text + " before " + rows[later].Text);
            EXPECT_FALSE(rows[later].Text.starts_with(rows[earlier].Text));
        }
    }
}

TEST_F(NaturalTablesTest, KeywordOfTheSectionsContextWinsOverAnyContext) {
    struct Case {
        const char* text;
        std::int32_t context;
        TWordType expected;
    };
    // A row for the current context beats the row for any context, even when it holds type -1. So
    // "by" is 99407 in contexts 25 and 350, but in 351 its own untyped row hides that and gives
    // -1. Likewise "and" is 8 in 351 and falls back to the untyped general row in 25.
    const Case cases[] = {
        {"of", 10, 99409},       {"of", 20, 99409},       {"of", 26, 99409},
        {"of", 25, -1},          {"go", 25, 182},         {"go", 310, 182},
        {"go", 10, -1},          {"add", 30, 99406},      {"add", 10, 9},
        {"compute", 310, 99405}, {"compute", 350, 9},     {"to", 330, 9},
        {"to", 25, 158},         {"to", 30, 158},         {"to", 10, -1},
        {"decide", 25, 176},     {"decide", 350, -1},     {"when", 310, 175},
        {"when", 10, -1},        {"for", 25, 99011},      {"for", 358, 207},
        {"for", 350, -1},        {"from", 350, 188},      {"from", 351, 193},
        {"from", 25, -1},        {"and", 351, 8},         {"and", 25, -1},
        {"or", 351, 8},          {"or", 10, -1},          {"by", 351, -1},
        {"by", 25, 99407},       {"by", 350, 99407},      {"program", 360, 162},
        {"program", 25, -1},     {"include", 350, 143},   {"include", 25, 143},
        {":", 210, 99201},       {"(", 20, 99401},        {"(", 352, 198},
        {"(", 353, -1},          {"=", 320, 157},         {"=", 351, 8},
        {".", 340, 99016},       {".", 351, 10},          {"exec", 30, 99404},
        {"end-define", 20, 434}, {"end-define", 26, 131}, {"data", 10, 111},
        {"data", 25, 130},       {"data", 30, -1},        {"reference", 10, 99402},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.context));
        // The expected value is wrapped in an optional, so -1 means that a row was found and holds
        // -1. A missing row yields nullopt and fails, even where -1 is expected.
        EXPECT_EQ(keywordType(c.text, c.context), std::optional<TWordType>(c.expected));
    }
}

TEST_F(NaturalTablesTest, WordsWithoutARowStayUnknown) {
    // Only the scanning rules may type these: no row applies in these contexts.
    EXPECT_EQ(keywordType("callnat", 10), std::nullopt);
    EXPECT_EQ(keywordType("select", 25), std::nullopt);
    // The break-word table does have a ":=" row, with type -1, but keyword rows are a separate
    // table and none of them applies to it in context 10.
    EXPECT_EQ(keywordType(":=", 10), std::nullopt);
}

// A search from the top meets a context's own row first only while all rows with context -1 stand
// at the end. A new context row therefore belongs above the first of them.
TEST_F(NaturalTablesTest, RowsForAnyContextComeAfterTheOthers) {
    const std::vector<TWord>& rows = lang->FWords;
    auto firstAny =
        std::find_if(rows.begin(), rows.end(), [](const TWord& row) { return row.Context == -1; });
    // Without any row of context -1 the loop below would have nothing to visit and the test would
    // pass without checking anything.
    ASSERT_NE(firstAny, rows.end());
    for (auto row = firstAny; row != rows.end(); ++row) {
        SCOPED_TRACE(row->Text);
        EXPECT_EQ(row->Context, -1);
    }
}

TEST_F(NaturalTablesTest, NoKeywordRowIsForStrings) {
    // A word inside a string gets no keyword type; only context rules re-type it.
    for (const TWord& row : lang->FWords) {
        SCOPED_TRACE(row.Text);
        // Lower values do occur in the context rules, where -360 and -310 stand for quoted names
        // in contexts 360 and 310. A keyword row with such a context fails here.
        EXPECT_GE(row.Context, -1);
    }
}

TEST_F(NaturalTablesTest, KeywordRowsByContent) {
    EXPECT_EQ(lang->FWords.front().Text, "define");
    EXPECT_EQ(lang->FWords.front().Context, 10);
    EXPECT_EQ(lang->FWords.front().WordType, -1);
    EXPECT_EQ(lang->FWords.back().Text, "find");
    EXPECT_EQ(lang->FWords.back().Context, -1);
    EXPECT_EQ(lang->FWords.back().WordType, 99412);

    struct Group {
        std::int32_t context;
        TWordType type;
        std::vector<std::string> texts;
    };
    // Each group lists all texts of one context and type, in table order. The empty list for 26
    // and 99410 is a check too: it demands that no keyword row has that pair, although 20 and
    // 99410 has "redefine".
    const Group groups[] = {
        {351, -1, {"count", "(", "not", "exists", ")", "into", "order", "group", "by"}},
        {360, -1, {"commarea", "cursor", "erase", "mapset", "return", "send", "transid", "(", ")"}},
        {-1, 8, {"equal", "eq", "gt", "lt", "ne"}},
        {351, 8, {"and", "or", "=", "in"}},
        {351, 10, {".", ":"}},
        {-1, 143, {"copy", "include"}},
        {-1, 147, {"end-decide", "end-repeat", "end-for", "end-if", "end-norec"}},
        {310, 162, {"perform", "callnat", "call", "fetch", "function", "return"}},
        {360, 164, {"map"}},
        {350, 197, {",", "join"}},
        {351, 202, {"sum", "min", "max", "ave", "substr"}},
        {-1, 448, {"false", "none", "true"}},
        {-1, 449, {"spaces", "space", "zeroes", "zeros", "zero"}},
        {353, 99030, {"end-exec"}},
        {30, 99402, {"*", "using", "display", "into", "in"}},
        {20, 99410, {"redefine"}},
        {26, 99410, {}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(std::to_string(group.type) + " in " + std::to_string(group.context));
        // Comparing whole vectors makes a missing, an extra or a moved text fail alike.
        EXPECT_EQ(keywords(group.context, group.type), group.texts);
    }

    const std::vector<std::string> anyContextUntyped = keywords(-1, -1);
    // Stops the test on a wrong count, because front, back and index 13 below need a filled
    // vector.
    ASSERT_EQ(anyContextUntyped.size(), 52u);
    EXPECT_EQ(anyContextUntyped.front(), "and");
    EXPECT_EQ(anyContextUntyped[13], "end");
    EXPECT_EQ(anyContextUntyped.back(), "with");
}

TEST_F(NaturalTablesTest, ContextRulesByContent) {
    const TWordContext& first = lang->FContexts.front();
    EXPECT_EQ(first.Offset, 1);
    EXPECT_EQ(first.WordType, 128);
    EXPECT_EQ(first.Context, 30);
    EXPECT_EQ(first.NewWordType, 431);
    // The last rule is also the last neighbour, 194, of the final case below, so the two
    // expectations must change together.
    const TWordContext& last = lang->FContexts.back();
    EXPECT_EQ(last.Offset, -1);
    EXPECT_EQ(last.WordType, 194);
    EXPECT_EQ(last.Context, 353);
    EXPECT_EQ(last.NewWordType, 438);

    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t context;
        TWordType newType;
        std::vector<TWordType> neighbours;
    };
    // The offset is counted from the neighbour to the word that gets the new type: 1 is the next
    // word, -1 the one before. Quotes and brackets count as words. In context 360 "program" has
    // type 162, so in program('X') the bracket is at 1, the quote at 2 and the name at 3, which is
    // why the quoted CICS call target has offset 3. A negative context is for words inside a
    // string.
    const Case cases[] = {
        {"include name", 1, -1, 100001, {143}},
        {"level before redefine", -1, 26, 439, {99410}},
        {"declared after redefine or level", 1, 20, 437, {99410, 439}},
        {"attribute two after a level", 2, 10, 440, {439}},
        {"inside declaration parentheses after", 1, 210, 442, {99401}},
        {"inside declaration parentheses before", -1, 210, 442, {7}},
        {"quoted call target in CICS", 3, -360, 100002, {162}},
        {"quoted map name", 2, -310, 100003, {164}},
        {"jump target", 2, -1, 100005, {182}},
        {"variable use before", -1, 25, 438, {8, 9, 99407, 3, 6, 158, 438}},
        {"variable use after", 1, 310, 438, {8, 9, 99407, 3, 6, 158, 438, 400}},
        {"use after statement keywords", 1, -1, 438, {10, 170, 176, 175, 99011, 156, 99402}},
        {"use before not and delimited", -1, -1, 438, {10, 99403}},
        {"SQL variable use after", 1, 350, 438, {8, 203}},
        {"deleted table", 1, 350, 100009, {188}},
        {"quoted updated table", 2, -350, 100008, {187}},
        {"selected table", 1, 351, 100007, {193, 197}},
        {"SELECT variable use", -1, 351, 438, {3, 8, 9, 192}},
        {"inserted table", 2, -352, 100006, {192}},
        {"VALUES variable use", -1, 353, 438, {3, 157, 194}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The neighbours are compared in order, so moving rules within one group fails as well as
        // adding or dropping one.
        EXPECT_EQ(neighbours(c.offset, c.context, c.newType), c.neighbours);
    }
}

TEST_F(NaturalTablesTest, SectionsByContent) {
    struct Row {
        std::size_t index;
        TWordType start;
        TWordType end;
        TSectionType type;
        std::int32_t context;
    };
    // The types link sections into a chain. In context 10 "data" is 111 and opens row 1 with
    // context 20; there "end-define" is 434, which ends that section and is also the start type of
    // row 3, with context 25. In the same way "add" in context 30 is 99406 and opens row 11, where
    // "to" in context 330 is 9 and ends it.
    const Row rows[] = {
        {0, 99002, 99001, 2, 10},    {1, 111, 434, 3, 20},      {3, 434, 99001, 11, 25},
        {5, 128, 129, 11, 30},       {8, 175, 99018, 16, 310},  {10, 99405, 157, 14, 320},
        {11, 99406, 9, 14, 330},     {15, 194, 99001, 23, 351}, {20, 205, 99001, 11, 358},
        {22, 99408, 99004, 99, 360}, {23, 99022, 2, 99, 991},   {24, 99411, 99025, 99, 992},
        {26, 11, 12, 99, 310},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // Guards the index below; a table that has become too short stops the test instead of
        // being read out of range.
        ASSERT_LT(row.index, lang->FSections.size());
        const TSection& section = lang->FSections[row.index];
        EXPECT_EQ(section.StartWordType, row.start);
        EXPECT_EQ(section.EndWordType, row.end);
        EXPECT_EQ(section.SectionType, row.type);
        EXPECT_EQ(section.Context, row.context);
    }
    // Unlike the sample above, this pass covers all sections, so a new one must also keep these
    // rules.
    for (std::size_t i = 0; i < lang->FSections.size(); ++i) {
        SCOPED_TRACE(i);
        const TSection& section = lang->FSections[i];
        // Statements end only where the scanning rules end them.
        EXPECT_TRUE(section.Flag);
        EXPECT_EQ(section.Name, "");
        // The scanner opens the first section a start type has: each has one.
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            EXPECT_NE(lang->FSections[earlier].StartWordType, section.StartWordType);
    }
}

TEST_F(NaturalTablesTest, ObjectIcons) {
    ASSERT_EQ(lang->FObjectIcons.size(), 3u);
    EXPECT_EQ(lang->FObjectIcons[0].ObjectType, "nat-copy");
    EXPECT_EQ(lang->FObjectIcons[1].ObjectType, "nat-win");
    EXPECT_EQ(lang->FObjectIcons[2].ObjectType, "");
    for (const TObjectIcon& row : lang->FObjectIcons)
        EXPECT_EQ(row.Inheritance, "");
    // The rows are in lower case and the queries in upper case, so these results require a look-up
    // that ignores case.
    EXPECT_EQ(lang->GetObjectIconByType("NAT-COPY"), 52);
    EXPECT_EQ(lang->GetObjectIconByType("NAT-WIN"), 16);
    // A type without a row gives 0 and not the default icon 18, which has to be asked for
    // separately.
    EXPECT_EQ(lang->GetObjectIconByType("NAT-PGM"), 0);
    EXPECT_EQ(lang->GetObjectIconDefault(), 18);
}

} // namespace
