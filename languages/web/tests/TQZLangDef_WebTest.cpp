// The web definition as its package registers it: identity and option bytes of
// page mode, the size of every page and script table, the order of the rows
// whose order decides a look-up, and rows checked by content.

#include <languages/web/TQZLangDef_Web.h>

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/Text.h>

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

constexpr const char* kClassName = "TQZLangDef_Web";

using W = TQZLangDef_Web;
using testsupport::KeywordRows;

// Pairs of rows for one text whose contexts could both apply, among rows [0, end).
std::vector<std::string> overlappingKeywordRows(const std::vector<TWord>& rows, std::size_t end) {
    std::vector<std::string> overlaps;
    for (std::size_t later = 0; later < end; ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const TWord& a = rows[earlier];
            const TWord& b = rows[later];
            // A context of -1 applies everywhere, so it overlaps with any other: rows for 10 and
            // -1 are reported, rows for 10 and 30 are not. Looking at earlier rows alone reports
            // each pair once.
            if (a.Text == b.Text && (a.Context == b.Context || a.Context == -1 || b.Context == -1))
                overlaps.push_back(a.Text + " in " + std::to_string(a.Context) + " and " +
                                   std::to_string(b.Context));
        }
    }
    return overlaps;
}

// After creation the object is in page mode: the working tables in lang are those of the page, and
// the script tables wait in a set of their own. The tests therefore read page rows from lang and
// script rows through script(), without scanning anything.
class WebTablesTest : public testsupport::LanguageTablesTest {
protected:
    WebTablesTest() : LanguageTablesTest("QZLIB0600.so", kClassName) {}

    const W::TableSet& script() const { return static_cast<const W&>(*lang).scriptTables(); }
};

TEST_F(WebTablesTest, PackageRegistersTheClassWhileItIsLoaded) {
    EXPECT_EQ(package->description(), "LangDef_Web");
    EXPECT_TRUE(platform::ClassRegistry::instance().contains(kClassName));
    // The object has to go before its package, because the code of its class lives there:
    // unloading first would leave lang with a destructor that is no longer in memory. Unloading
    // also takes the class out of the registry.
    lang.reset();
    package->unload();
    EXPECT_FALSE(platform::ClassRegistry::instance().contains(kClassName));
}

TEST_F(WebTablesTest, IdentityAndPageModeOptionBytes) {
    EXPECT_EQ(lang->LanguageID, 30600);
    EXPECT_EQ(lang->LanguageName, "Web");
    EXPECT_EQ(lang->FileExtensions, ".html;.htm;.asp;.asa;.jsp;");
    EXPECT_EQ(lang->NumberSeparators, ".");
    EXPECT_EQ(lang->ReservedByte, 2);
    struct Option {
        const char* name;
        bool value;
        bool expected;
    };
    // CaseSensitive, NoSharedDeclarationType and ObjectInheritance are the bytes that script mode
    // turns round, so their values here are what a return to page mode has to restore.
    const Option options[] = {
        {"CaseSensitive", lang->CaseSensitive, false},
        {"ObjectPerDirectory", lang->ObjectPerDirectory, false},
        {"ObjectNameFromFileName", lang->ObjectNameFromFileName, true},
        {"EntryNameFromFileName", lang->EntryNameFromFileName, false},
        {"PackagePerFile", lang->PackagePerFile, false},
        {"NestedObjects", lang->NestedObjects, true},
        {"NoSharedDeclarationType", lang->NoSharedDeclarationType, true},
        {"QualifiedCalls", lang->QualifiedCalls, true},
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

TEST_F(WebTablesTest, PageTablesStandInPlaceWithTheirSizes) {
    // Each of these first four sizes differs from that of the matching script table, which lets a
    // plain count show which mode is in force.
    EXPECT_EQ(lang->FBreakWords.size(), 50u);
    EXPECT_EQ(lang->FWords.size(), 43u);
    EXPECT_EQ(lang->FContexts.size(), 10u);
    EXPECT_EQ(lang->FSections.size(), 12u);
    EXPECT_EQ(lang->FObjectIcons.size(), 3u);
}

TEST_F(WebTablesTest, ScriptTablesAreKeptBesideThem) {
    EXPECT_EQ(script().breakWords.size(), 53u);
    EXPECT_EQ(script().words.size(), 139u);
    EXPECT_EQ(script().numberSeparators, ".");
    EXPECT_EQ(script().contexts.size(), 14u);
    EXPECT_EQ(script().sections.size(), 18u);
}

struct BreakWordRow {
    std::size_t number; // from 1, in table order
    const char* text;
    TWordType type;
};

void expectRows(const std::vector<TBreakWord>& table, const std::vector<BreakWordRow>& rows) {
    for (const BreakWordRow& row : rows) {
        SCOPED_TRACE(row.number);
        // Rows count from 1, so the number itself may equal the size, and the index below is one
        // less. A table that is too short ends this helper before the access, but not the calling
        // test.
        ASSERT_LE(row.number, table.size());
        const TBreakWord& word = table[row.number - 1];
        EXPECT_EQ(word.Text, row.text);
        EXPECT_EQ(word.WordType, row.type);
        // Length counts bytes, not characters: the byte order mark in the script table is one
        // character of length 3, and "<!--" has length 4.
        EXPECT_EQ(word.Length, static_cast<std::int32_t>(std::string(row.text).size()));
    }
}

TEST_F(WebTablesTest, PageBreakWordRowsByPosition) {
    // The positions matter where one text begins another. At "<%@ page" row 27 is met before "<%"
    // in row 28 and "<" in row 30, so the directive is recognised; in the other order "<" would be
    // taken and the rest read as separate words. "</script>" in row 24 stands before "</" in row
    // 25 for the same reason.
    expectRows(
        lang->FBreakWords,
        {
            {1, " ", 1},       {4, "\r", 1},        {5, "<html", -1},      {7, "<!doctype", -1},
            {8, "<!--", 13},   {9, "-->", 14},      {10, "ognl:", -1},     {15, "<b>", -1},
            {19, "<link", -1}, {23, "<script", -1}, {24, "</script>", -1}, {25, "</", -1},
            {26, "/>", -1},    {27, "<%@", -1},     {28, "<%", -1},        {29, "%>", -1},
            {30, "<", -1},     {31, ">", -1},       {38, "\\", -1},        {41, "/", -1},
            {48, "{", -1},     {49, "\"", 400},     {50, "'", -1},
        });
}

TEST_F(WebTablesTest, ScriptBreakWordRowsByPosition) {
    expectRows(
        script().breakWords,
        {
            {1, "<!--", 13}, {2, "-->", 14},         {3, "</script>", -1}, {4, "</SCRIPT>", -1},
            {5, " ", 1},     {9, "\xEF\xBB\xBF", 1}, {10, "/*", 13},       {12, "//", 15},
            {13, "\"", 400}, {14, "'", 401},         {15, ",", 3},         {17, ")", 7},
            {18, "[", 11},   {21, "{", -1},          {22, "==", 8},        {26, "||", 9},
            {29, ">>", -1},  {31, "!", 9},           {33, "+=", 157},      {35, "<", 8},
            {40, "/", 9},    {41, "**", -1},         {43, "|", -1},        {46, "%", -1},
            {47, ".", 10},   {48, "\\\\", -1},       {51, "@", -1},        {53, ";", 2},
        });
}

TEST_F(WebTablesTest, NoBreakWordIsHiddenByAnEarlierPrefix) {
    // The first row that stands at a position wins, so an earlier prefix would
    // hide a longer text for good ("<script" before "<", "<%@" before "<%").
    const std::pair<const char*, const std::vector<TBreakWord>*> sets[] = {
        {"page", &lang->FBreakWords}, {"script", &script().breakWords}};
    for (const auto& [name, rows] : sets) {
        SCOPED_TRACE(name);
        for (std::size_t later = 0; later < rows->size(); ++later) {
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                SCOPED_TRACE((*rows)[earlier].Text + " before " + (*rows)[later].Text);
                // Two equal texts fail here as well, since a text begins with itself. The test
                // runs in one direction: a longer text ahead of its own prefix, such as "<script"
                // ahead of "<", is the wanted order.
                EXPECT_FALSE((*rows)[later].Text.starts_with((*rows)[earlier].Text));
            }
        }
    }
}

TEST_F(WebTablesTest, NoTwoPageKeywordRowsForOneTextOverlap) {
    // Comparing with an empty list, rather than asking whether the result is empty, makes a
    // failure print the pairs.
    EXPECT_EQ(overlappingKeywordRows(lang->FWords, lang->FWords.size()),
              std::vector<std::string>{});
}

TEST_F(WebTablesTest, ScriptReservedWordsComeAfterEveryOtherRow) {
    const std::vector<TWord>& rows = script().words;
    // The fallback block is found by its first text, "document". Of the 139 rows it covers the
    // last 63, which leaves 76 before it. The order matters because the first applying row
    // decides: "if" has rows for 31, 311 and 10, and these must be met before its row for -1.
    auto first = std::find_if(rows.begin(), rows.end(),
                              [](const TWord& row) { return row.Text == "document"; });
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(rows.end() - first, 63);
    for (auto row = first; row != rows.end(); ++row) {
        SCOPED_TRACE(row->Text);
        EXPECT_EQ(row->Context, -1);
        EXPECT_EQ(row->WordType, -1);
    }
    // Apart from that fallback, no two rows for one text can apply in the same context.
    EXPECT_EQ(overlappingKeywordRows(rows, static_cast<std::size_t>(first - rows.begin())),
              std::vector<std::string>{});
}

TEST_F(WebTablesTest, FirstApplyingKeywordRowDecides) {
    // expected is empty when no row applies, which is not the same as -1, the type of a row that
    // was found. In script mode "{" has no row at script level, while "if" in a function header
    // finds its fallback row.
    struct Case {
        const char* name;
        bool scriptMode;
        const char* text;
        std::int32_t context;
        std::optional<TWordType> expected;
    };
    // Page tables compare without regard to case, the script tables exactly.
    const Case cases[] = {
        {"script tag at page level", false, "<script", 1000, W::kScriptTagOpen},
        {"script tag in upper case", false, "<SCRIPT", 1020, W::kScriptTagOpen},
        {"end of a script start tag", false, ">", 1100, W::kScriptStartTagEnd},
        {"end of a script source", false, ">", 1110, W::kScriptSourceClose},
        {"end of a link tag", false, ">", 1200, W::kLinkTagClose},
        {"end of a directive", false, ">", 2000, 220},
        {"end of a passed-over region", false, ">", 9999, 99023},
        {"bracket at page level", false, ">", 1000, std::nullopt},
        {"directive language", false, "language", 2000, 221},
        {"script language", false, "language", 1100, W::kScriptLanguageAttribute},
        {"language elsewhere", false, "language", 1020, std::nullopt},
        {"tag close", false, "</", 1020, 122},
        {"tag open inside a tag", false, "<", 1020, 121},
        {"event attribute", false, "onClick", 1000, 162},
        {"dot in a quoted source", false, ".", -1110, 143},
        {"dot outside strings", false, ".", 1110, std::nullopt},
        {"closing tag in script", true, "</script>", 311, W::kScriptTagClose},
        {"upper-case closing tag", true, "</SCRIPT>", 10, W::kScriptTagClose},
        {"mixed-case closing tag", true, "</Script>", 10, std::nullopt},
        {"if at script level", true, "if", 10, 170},
        {"if in a nested block", true, "if", 311, 170},
        {"if in a function header", true, "if", 30, -1},
        {"null anywhere", true, "null", 31, 448},
        {"Internal at script level", true, "Internal", 10, 105},
        {"internal at script level", true, "internal", 10, -1},
        {"var in a block", true, "var", 311, 439},
        {"brace after a function header", true, "{", 30, 128},
        {"brace at script level", true, "{", 10, std::nullopt},
        {"parenthesis in a for header", true, ")", 312, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TWord>& rows = c.scriptMode ? script().words : lang->FWords;
        // The mode flag is passed on as the case rule too. So "<SCRIPT" finds the page row
        // "<script", whereas "internal" misses the script row "Internal" and ends at the fallback
        // with -1. A negative context stands for the inside of a string in that section.
        EXPECT_EQ(testsupport::keywordType(rows, c.scriptMode, c.text, c.context), c.expected);
    }
}

TEST_F(WebTablesTest, KeywordRowsByContent) {
    const std::vector<TWord>& page = lang->FWords;
    EXPECT_EQ(page.front().Text, "<!doctype");
    EXPECT_EQ(page.front().Context, 1000);
    EXPECT_EQ(page.front().WordType, 99022);
    EXPECT_EQ(page.back().Text, ".");
    EXPECT_EQ(page.back().Context, -1200);
    EXPECT_EQ(page.back().WordType, 143);
    const std::vector<TWord>& js = script().words;
    EXPECT_EQ(js.front().Text, "</script>");
    EXPECT_EQ(js.front().Context, -1);
    EXPECT_EQ(js.front().WordType, W::kScriptTagClose);
    EXPECT_EQ(js.back().Text, "yield");
    EXPECT_EQ(js.back().Context, -1);
    EXPECT_EQ(js.back().WordType, -1);

    struct Case {
        const char* name;
        bool scriptMode;
        const char* text;
        KeywordRows rows;
    };
    // Each list holds the rows of one text in table order. The five rows of ">" give one character
    // five meanings, picked by the section that is open. "null" has two rows for any context, and
    // the first of them decides, so it is typed 448.
    const Case cases[] = {
        {"page <script", false, "<script", {{1000, W::kScriptTagOpen}, {1020, W::kScriptTagOpen}}},
        {"page <link", false, "<link", {{1000, W::kLinkTagOpen}, {1020, W::kLinkTagOpen}}},
        {"page >",
         false,
         ">",
         {{2000, 220},
          {9999, 99023},
          {1100, W::kScriptStartTagEnd},
          {1200, W::kLinkTagClose},
          {1110, W::kScriptSourceClose}}},
        {"page /> ", false, "/>", {{2000, 220}, {1020, 122}}},
        {"page onkeydown", false, "onkeydown", {{1000, 162}, {1020, 162}}},
        {"page .", false, ".", {{-1110, 143}, {-1200, 143}}},
        {"page class", false, "class", {{1020, 125}}},
        {"script {", true, "{", {{30, 128}, {31, 146}, {311, 146}}},
        {"script }", true, "}", {{311, 147}, {31, 99020}}},
        {"script if", true, "if", {{31, 170}, {311, 170}, {10, 170}, {-1, -1}}},
        {"script const", true, "const", {{31, 160}, {311, 160}, {10, 160}, {-1, -1}}},
        {"script (", true, "(", {{9999, -1}, {99999, -1}, {30, 4}, {312, -1}, {313, -1}}},
        {"script null", true, "null", {{-1, 448}, {-1, -1}}},
        {"script menu", true, "menu", {{-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so an added, lost or moved row fails, even one that no
        // look-up would reach.
        EXPECT_EQ(testsupport::keywordRows(c.scriptMode ? js : page, c.text), c.rows);
    }
}

TEST_F(WebTablesTest, ContextRulesByContent) {
    const std::vector<TWordContext>& page = lang->FContexts;
    EXPECT_EQ(page.front().Offset, 3);
    EXPECT_EQ(page.front().WordType, 123);
    EXPECT_EQ(page.front().Context, -1020);
    EXPECT_EQ(page.front().NewWordType, 423);
    EXPECT_EQ(page.back().Offset, 3);
    EXPECT_EQ(page.back().WordType, 222);
    EXPECT_EQ(page.back().Context, -2000);
    EXPECT_EQ(page.back().NewWordType, 458);
    const std::vector<TWordContext>& js = script().contexts;
    EXPECT_EQ(js.front().Offset, 1);
    EXPECT_EQ(js.front().WordType, 439);
    EXPECT_EQ(js.front().Context, -1);
    EXPECT_EQ(js.front().NewWordType, 437);
    EXPECT_EQ(js.back().Offset, -1);
    EXPECT_EQ(js.back().WordType, 6);
    EXPECT_EQ(js.back().Context, 311);
    EXPECT_EQ(js.back().NewWordType, 100002);

    // offset tells where the neighbour stands, counted in words without blanks: positive before
    // the word to be typed, negative after it. The word gets newType when that neighbour has one
    // of the listed types.
    struct Case {
        const char* name;
        bool scriptMode;
        std::int32_t offset;
        std::int32_t context;
        TWordType newType;
        std::vector<TWordType> neighbours;
    };
    // In language="VBScript" the value is the third word after the attribute, behind "=" and the
    // quote, so its rule has offset 3 and the negative context of a string. In language=groovy the
    // quote is missing, so the offset is 2 and the context positive. In function f(a, b) the "a"
    // matches with offset 1 after "(" and with offset -1 before ",", and gets 437 either way.
    const Case cases[] = {
        {"tag type", false, 1, 1020, 425, {121}},
        {"quoted type or class", false, 3, -1020, 425, {125}},
        {"script language value",
         false,
         3,
         -1100,
         W::kScriptLanguageValue,
         {W::kScriptLanguageAttribute}},
        {"dotted source", false, -1, -1110, 100001, {143}},
        {"dotted link target", false, -1, -1200, 100001, {143}},
        {"event at page level", false, 3, -1000, 100002, {162}},
        {"event inside a tag", false, 3, -1020, 100002, {162}},
        {"unquoted directive language", false, 2, 2000, 458, {221}},
        {"script-level use", true, -1, 10, 438, {2, 157}},
        {"function name", true, 1, 30, 432, {130}},
        {"parameter after", true, 1, 32, 437, {4, 3}},
        {"parameter before", true, -1, 32, 437, {3, 5}},
        {"catch variable", true, -1, 313, 438, {252}},
        {"after const", true, 1, -1, 439, {160}},
        {"qualifying variable", true, -1, 31, 100004, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules that share offset, context and new type are gathered into one list of neighbour
        // types, in table order.
        EXPECT_EQ(testsupport::contextNeighbours(c.scriptMode ? js : page, c.offset, c.context,
                                                 c.newType),
                  c.neighbours);
    }
}

struct SectionRow {
    std::size_t number; // from 1, in table order
    TWordType start;
    TWordType end;
    TSectionType type;
    std::int32_t context;
    const char* name;
    bool flag;
};

void expectRows(const std::vector<TSection>& table, const std::vector<SectionRow>& rows) {
    for (const SectionRow& row : rows) {
        SCOPED_TRACE(row.number);
        ASSERT_LE(row.number, table.size());
        const TSection& section = table[row.number - 1];
        EXPECT_EQ(section.StartWordType, row.start);
        EXPECT_EQ(section.EndWordType, row.end);
        EXPECT_EQ(section.SectionType, row.type);
        EXPECT_EQ(section.Context, row.context);
        EXPECT_EQ(section.Name, row.name);
        EXPECT_EQ(section.Flag, row.flag);
    }
}

TEST_F(WebTablesTest, PageSectionsInOrder) {
    // A section opens at its start type and gives its context to the words inside. A script tag
    // with a source passes through two: 1100 from "<script" on, and within it 1110 until the ">".
    // The four blocks of other languages, rows 8 to 11, carry the name of their language and share
    // the end type 99035.
    const std::vector<SectionRow> rows = {
        {1, 99002, 99001, 2, 1000, "", false},
        {2, 13, 14, 22, 1099, "", false},
        {3, 121, 122, 2, 1020, "", false},
        {4, W::kScriptTagOpen, W::kScriptTagClose, 99, 1100, "", false},
        {5, W::kScriptSourceOpen, W::kScriptSourceClose, 99, 1110, "", false},
        {6, W::kLinkTagOpen, W::kLinkTagClose, 99, 1200, "", false},
        {7, 217, 218, 301, 2000, "", false},
        {8, W::kJspJavaBlock, 99035, 14, 31, "Java", false},
        {9, W::kAspVbBlock, 99035, 14, 31, "VB6", false},
        {10, W::kSqlTagBlock, 99035, 23, 350, "AnsiSQL", false},
        {11, W::kCTagBlock, 99035, 14, 321, "CPP", false},
        {12, 99022, 99023, 29, 9999, "", false},
    };
    // The expected rows are numbered without gaps, so equal sizes make the comparison complete.
    ASSERT_EQ(lang->FSections.size(), rows.size());
    expectRows(lang->FSections, rows);
}

TEST_F(WebTablesTest, ScriptSectionRowsByPosition) {
    // Take "function f(a) {" with another "{" inside. The keyword has type 130 and opens context
    // 30; "(" is typed 4 there and opens 32; "{" is typed 128 in context 30 and opens 31; the
    // inner "{" is typed 146 and opens 311. Each step depends on the context set before it, so
    // these rows and the keyword rows have to change together.
    expectRows(script().sections, {
                                      {1, 99002, 99001, 2, 10, "", true},
                                      {2, 130, 147, 11, 30, "", false},
                                      {3, 4, 5, 13, 32, "", false},
                                      {4, 128, 99021, 14, 31, "", true},
                                      {5, 146, 147, 99, 311, "", true},
                                      {6, 15, 99006, 22, 99, "", false},
                                      {9, 99026, 99027, 29, 99999, "", false},
                                      {12, 176, 146, 14, 31, "", false},
                                      {15, 178, 252, 14, 312, "", false},
                                      {16, 251, 252, 14, 313, "", false},
                                      {18, 11, 12, 99, 31, "", false},
                                  });
}

TEST_F(WebTablesTest, PageObjectIconsInOrder) {
    // No default row: a root object of type "ASA" matches none.
    const char* types[] = {"HTML", "ASP", "JSP"};
    // The loop uses one index for both lists, so their sizes have to agree before it starts.
    ASSERT_EQ(lang->FObjectIcons.size(), std::size(types));
    for (std::size_t i = 0; i < std::size(types); ++i) {
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(lang->FObjectIcons[i].Inheritance, "");
        EXPECT_EQ(lang->FObjectIcons[i].ObjectType, types[i]);
        EXPECT_EQ(lang->FObjectIcons[i].Icon, 16);
    }
}

} // namespace
