// The Bull COBOL definition as its package registers it: identity and option bytes,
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

// The same text is the key in the class registry and the class the fixture creates, so both uses
// follow a change here.
constexpr const char* kClassName = "TQZLangDef_BULLCOB";

// Fixture for the tables as the constructor fills them. Nothing is scanned: the tests read lang's
// tables directly, or through the base class helpers keywordType(), keywords() and neighbours().
class BullCobolTablesTest : public testsupport::LanguageTablesTest {
protected:
    BullCobolTablesTest() : LanguageTablesTest("QZLIB0570.so", kClassName) {}
};

TEST_F(BullCobolTablesTest, PackageRegistersTheClassWhileItIsLoaded) {
    EXPECT_EQ(package->description(), "LangDef_BULLCOB");
    EXPECT_TRUE(platform::ClassRegistry::instance().contains(kClassName));
    // The object's code, its destructor included, belongs to the package, so the object has to be
    // destroyed before the package is unloaded.
    lang.reset();
    package->unload();
    // The registration must go with the package, or the registry would keep offering a class whose
    // code is gone.
    EXPECT_FALSE(platform::ClassRegistry::instance().contains(kClassName));
}

TEST_F(BullCobolTablesTest, IdentityAndOptionBytes) {
    EXPECT_EQ(lang->LanguageID, 20570);
    EXPECT_EQ(lang->LanguageName, "BULLCOB");
    // The list ends with ";" after its one extension. The corpus load adds .cbl and .cpy itself
    // through setExtensions(), so they do not belong here.
    EXPECT_EQ(lang->FileExtensions, ".bullcob;");
    EXPECT_EQ(lang->NumberSeparators, " ");
    EXPECT_EQ(lang->ReservedByte, 5);
    // Each option is paired with its name, so that a failure in the loop below says which byte
    // differs and not just that true was not false.
    struct Option {
        const char* name;
        bool value;
        bool expected;
    };
    const Option options[] = {
        {"CaseSensitive", lang->CaseSensitive, false},
        {"ObjectPerDirectory", lang->ObjectPerDirectory, false},
        {"ObjectNameFromFileName", lang->ObjectNameFromFileName, false},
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

// The content tests below look at samples of the larger tables, so a row added or dropped
// elsewhere shows up here alone. A deliberate change to a table needs its count changed too.
TEST_F(BullCobolTablesTest, TableSizes) {
    EXPECT_EQ(lang->FBreakWords.size(), 29u);
    EXPECT_EQ(lang->FWords.size(), 290u);
    EXPECT_EQ(lang->FContexts.size(), 122u);
    EXPECT_EQ(lang->FSections.size(), 28u);
    EXPECT_EQ(lang->FObjectIcons.size(), 2u);
}

// This table is compared whole and in order, since the place of a row decides which text is
// recognised.
TEST_F(BullCobolTablesTest, BreakWordsInOrder) {
    struct Row {
        const char* text;
        TWordType type;
    };
    // A longer text stands before its own beginning: ":=" comes before ":" so that an assignment
    // gets 157 and is not cut into ":" and "=". The same holds for "^=" before "^", and for ">="
    // before ">".
    const Row expected[] = {
        {" ", 1},  {"\t", 1}, {"\n", 1}, {"\r", 1}, {";", -1}, {"'", 400},  {"\"", 401}, {",", 3},
        {"(", 6},  {")", 7},  {"[", 11}, {"]", 12}, {"?", -1}, {":=", 157}, {":", -1},   {"^=", 8},
        {"^>", 8}, {"^<", 8}, {"^", 8},  {"=", 8},  {"!", 8},  {">=", 8},   {">", 8},    {"<=", 8},
        {"<", 8},  {"*", -1}, {"+", -1}, {"/", -1}, {".", 2},
    };
    // The loop indexes the table by the length of the expected list, so a shorter table has to
    // stop the test before it is read past its end.
    ASSERT_EQ(lang->FBreakWords.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lang->FBreakWords[i].Text, expected[i].text);
        EXPECT_EQ(lang->FBreakWords[i].WordType, expected[i].type);
    }
}

TEST_F(BullCobolTablesTest, NoBreakWordIsHiddenByAnEarlierPrefix) {
    // The first row that stands at a position wins, so an earlier prefix (a
    // one-character row: its first character) would hide a longer text for good.
    const std::vector<TBreakWord>& rows = lang->FBreakWords;
    // Every pair is tried once, the earlier row against the later one: 29 rows make 29 * 28 / 2 =
    // 406 pairs.
    for (std::size_t later = 0; later < rows.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            SCOPED_TRACE(rows[earlier].Text + " before " + rows[later].Text);
            // starts_with() is also true for equal texts, so a break word entered twice fails here
            // as well.
            EXPECT_FALSE(rows[later].Text.starts_with(rows[earlier].Text));
        }
    }
}

// One word can have several rows, and the context of the open section picks among them. "subtract"
// has its own row in context 10 and gives 99407, but in 350 it falls back to the row for any
// context and gives 9.
TEST_F(BullCobolTablesTest, KeywordOfTheSectionsContextWinsOverAnyContext) {
    struct Case {
        const char* text;
        std::int32_t context;
        TWordType expected;
    };
    // An expected -1 is a real row that takes the type away. "by" shows the use: its any-context
    // row gives 99408, and a row for context 351 sets it back to -1 there.
    const Case cases[] = {
        {"value", 20, 157},     {"value", 25, -1},       {"go", 10, 182},
        {"go", 310, 182},       {"go", 20, -1},          {"to", 10, 158},
        {"to", 25, 158},        {"to", 20, -1},          {"subtract", 10, 99407},
        {"subtract", 350, 9},   {"compute", 310, 99406}, {"compute", 20, 9},
        {"from", 330, 158},     {"from", 25, 157},       {"from", 30, 157},
        {"from", 350, 188},     {"from", 351, 193},      {"from", 20, -1},
        {"-", 320, 9},          {"-", 350, 9},           {"-", 351, 9},
        {"-", 25, -1},          {"up", 25, 9},           {"up", 10, -1},
        {"down", 30, 9},        {"and", 351, 8},         {"and", 25, -1},
        {"or", 351, 8},         {"by", 351, -1},         {"by", 25, 99408},
        {"program", 360, 162},  {"program", 10, -1},     {"exec", 25, 99405},
        {".", 310, 99019},      {".", 340, -1},          {".", 351, 10},
        {".", 350, 164},        {".", 352, 164},         {"section", 10, 128},
        {"section", 30, 128},   {"section", 25, 99402},  {"(", 10, 99401},
        {"(", 20, 99401},       {"(", 320, 99403},       {"(", 350, -1},
        {"(", 352, 198},        {"=", 320, 157},         {"=", 353, 157},
        {"=", 350, 8},          {"giving", 25, 158},     {"configuration", 11, 99022},
        {"procedure", 20, 434}, {"perform", 25, 209},    {"entry", 25, 99410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.context));
        // Wrapping the expected type keeps two results apart: a row that gives -1 and no row at
        // all, which is nullopt.
        EXPECT_EQ(keywordType(c.text, c.context), std::optional<TWordType>(c.expected));
    }
}

TEST_F(BullCobolTablesTest, WordsWithoutARowStayUnknown) {
    // Only the scanning rules may type these: no row applies in these contexts.
    EXPECT_EQ(keywordType("section", 20), std::nullopt);
    // The context lacks the row, not the word: "entry" gives 99410 in context 25, and "section"
    // gives 128 in context 30. A row for any context added for one of these words would break this
    // test.
    EXPECT_EQ(keywordType("entry", 30), std::nullopt);
    EXPECT_EQ(keywordType("perform", 20), std::nullopt);
    EXPECT_EQ(keywordType(".", 25), std::nullopt);
}

// Context -1 fits everywhere, so a look-up that takes the first fitting row would never reach a
// section's own row placed behind it. New rows for a context therefore go before this block.
TEST_F(BullCobolTablesTest, RowsForAnyContextComeAfterTheOthers) {
    const std::vector<TWord>& rows = lang->FWords;
    auto firstAny =
        std::find_if(rows.begin(), rows.end(), [](const TWord& row) { return row.Context == -1; });
    // With no such row the loop below would run zero times and pass without checking anything.
    ASSERT_NE(firstAny, rows.end());
    // From the first any-context row to the end of the table, a single row with another context is
    // enough to fail.
    for (auto row = firstAny; row != rows.end(); ++row) {
        SCOPED_TRACE(row->Text);
        EXPECT_EQ(row->Context, -1);
    }
}

TEST_F(BullCobolTablesTest, NoKeywordRowIsForStrings) {
    // A word inside a string gets no keyword type; only context rules re-type it.
    for (const TWord& row : lang->FWords) {
        SCOPED_TRACE(row.Text);
        // Contexts below -1 stand for the inside of a string, as -20, -30 and -360 do in the
        // context rules; -1 itself means any context.
        EXPECT_GE(row.Context, -1);
    }
}

// The first and last rows are pinned, then whole groups picked by context and type, which catches
// a keyword moved to a wrong type even when the table size stays the same.
TEST_F(BullCobolTablesTest, KeywordRowsByContent) {
    EXPECT_EQ(lang->FWords.front().Text, ".");
    EXPECT_EQ(lang->FWords.front().Context, 340);
    EXPECT_EQ(lang->FWords.front().WordType, -1);
    EXPECT_EQ(lang->FWords.back().Text, "by");
    EXPECT_EQ(lang->FWords.back().Context, -1);
    EXPECT_EQ(lang->FWords.back().WordType, 99408);

    struct Group {
        std::int32_t context;
        TWordType type;
        std::vector<std::string> texts;
    };
    // The texts stand in table order. An empty list is a check too: no word gives 128 in context
    // 25, because "section" has the type 99402 there.
    const Group groups[] = {
        {351, -1, {"count", "(", "not", "exists", ")", "into", "order", "group", "by"}},
        {-1, 8, {"equal", "eq", "gt", "greater", "less", "lt", "ne", "than"}},
        {-1, 9, {"add", "compute", "divide", "multiply", "replacing", "rounded", "subtract"}},
        {320, 9, {"+", "-", "/", "*"}},
        {10, 128, {"section"}},
        {25, 128, {}},
        {10, 158, {"to", "into", "set"}},
        {330, 158, {"from"}},
        {310, 170, {"at", "if"}},
        {-1, 181, {"exit", "goback", "stop"}},
        {350, 208, {"open", "fetch"}},
        {20, 439, {"fd"}},
        {20, 442, {"pic"}},
        {-1,
         449,
         {"high-values", "high-value", "low-values", "low-value", "spaces", "space", "zeroes",
          "zeros", "zero"}},
        {-1, 99403, {"all", "move", "reference", "search", "string", "unstring", "varying"}},
        {320, 99403, {"(", ")"}},
        {310, 99404, {"not", "delimited"}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(std::to_string(group.type) + " in " + std::to_string(group.context));
        // The whole list is compared, so a keyword added with one of these pairs of context and
        // type must be added to its group as well.
        EXPECT_EQ(keywords(group.context, group.type), group.texts);
    }

    const std::vector<std::string> anyContextUntyped = keywords(-1, -1);
    // Index 12 is read below, so the size has to be certain first.
    ASSERT_EQ(anyContextUntyped.size(), 41u);
    EXPECT_EQ(anyContextUntyped.front(), "-");
    // A row from the middle is checked besides both ends, so a shift inside the list is noticed.
    EXPECT_EQ(anyContextUntyped[12], "end");
    EXPECT_EQ(anyContextUntyped.back(), "with");
}

// A context rule gives a word a new type because of a neighbour's type. The offset is the distance
// from that neighbour, positive when the word comes after it and negative when it comes before.
TEST_F(BullCobolTablesTest, ContextRulesByContent) {
    const TWordContext& first = lang->FContexts.front();
    EXPECT_EQ(first.Offset, 2);
    EXPECT_EQ(first.WordType, 414);
    EXPECT_EQ(first.Context, 11);
    EXPECT_EQ(first.NewWordType, 408);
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
    // Marks count as words in the offset. An unquoted COPY member is 1 after its 143, but in COPY
    // 'DATEFMT' the apostrophe lies between, so the offset is 2 and the context is the negative,
    // in-string one. In MAP('M1') both "(" and the apostrophe lie between, which makes 3. GO TO
    // MAIN-PARA gives 2 because "TO" is counted.
    const Case cases[] = {
        {"entry name before section", -1, 25, 431, {128}},
        {"procedure section header", -1, 25, -1, {99402}},
        {"include name", 1, -1, 100001, {143}},
        {"quoted copy name in data", 2, -20, 100001, {143}},
        {"quoted copy name in a paragraph", 2, -30, 100001, {143}},
        {"declared after a level", 1, 10, 437, {439}},
        {"picture two after a level or 441", 2, 20, 442, {439, 441}},
        {"attribute after a picture", 1, 20, 440, {442}},
        {"inside parentheses after a picture", 3, 210, 441, {442}},
        {"quoted call target", 2, -30, 100002, {162}},
        {"jump target after perform", 1, -1, 100005, {209}},
        {"jump target after go", 2, -1, 100005, {182}},
        {"entry statement words", 1, 27, 99411, {99410, 99411}},
        {"quoted map name in CICS", 3, -360, 100003, {164}},
        {"use after by in data", 1, 20, 438, {99408}},
        {"variable use before", -1, 25, 438, {8, 9, 99408, 3, 6, 158, 438}},
        {"variable use after", 1, 310, 438, {8, 9, 99408, 3, 6, 158, 438, 400}},
        {"use after statement keywords",
         1,
         -1,
         438,
         {99406, 99407, 170, 176, 175, 99011, 156, 99403}},
        {"use before not and delimited", -1, -1, 438, {99404}},
        {"COMPUTE operand", 1, 320, 438, {9}},
        {"SQL word before a colon", -1, 350, -1, {10}},
        {"SQL variable use after", 1, 350, 438, {10, 8, 203}},
        {"SQL variable use before", -1, 350, 438, {8, 9}},
        {"selected table", 1, 350, 100007, {193, 197}},
        {"SELECT variable use", -1, 351, 438, {3, 8, 9, 192}},
        {"SELECT function argument", 2, 351, 438, {202}},
        {"inserted table", 1, 352, 100006, {192}},
        {"VALUES variable use", -1, 353, 438, {3, 157, 194}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper collects the neighbour types of all rules with this offset, context and new
        // type, so an extra or missing neighbour fails as much as a wrong one.
        EXPECT_EQ(neighbours(c.offset, c.context, c.newType), c.neighbours);
    }
}

// A section opens at a word of its start type, ends at its end type and sets the context in which
// keyword and context rules are looked up in between.
TEST_F(BullCobolTablesTest, SectionsByContent) {
    struct Row {
        std::size_t index;
        TWordType start;
        TWordType end;
        TSectionType type;
        std::int32_t context;
    };
    // Rows link through their types. "procedure" gives 434 in context 20, which ends section 2 and
    // starts section 4 with context 25. "subtract" gives 99407 and opens section 13 with context
    // 330, where "from" is 158, the type that ends it.
    const Row rows[] = {
        {0, 99002, 99001, 2, 10},  {1, 414, 99001, 3, 11},    {2, 111, 434, 3, 20},
        {4, 434, 99001, 11, 25},   {5, 99410, 2, 99, 27},     {6, 128, 99003, 11, 30},
        {7, 431, 99003, 11, 30},   {10, 175, 99034, 16, 310}, {12, 99406, 99001, 14, 320},
        {13, 99407, 158, 14, 330}, {22, 205, 99001, 11, 358}, {25, 99022, 2, 99, 991},
        {27, 11, 12, 99, 310},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // The index comes from the expected row, so it must be inside the table before the section
        // is read.
        ASSERT_LT(row.index, lang->FSections.size());
        const TSection& section = lang->FSections[row.index];
        EXPECT_EQ(section.StartWordType, row.start);
        EXPECT_EQ(section.EndWordType, row.end);
        EXPECT_EQ(section.SectionType, row.type);
        EXPECT_EQ(section.Context, row.context);
    }
    // The rows above cover 13 of the 28 sections; this loop checks on all of them what they have
    // in common. Sections 6 and 7 may share context 30 and their end type because their start
    // types, 128 and 431, differ.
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

// The row says "copy" and the look-up asks for "COPY", so the match has to ignore case.
TEST_F(BullCobolTablesTest, ObjectIcons) {
    ASSERT_EQ(lang->FObjectIcons.size(), 2u);
    EXPECT_EQ(lang->FObjectIcons[0].ObjectType, "copy");
    EXPECT_EQ(lang->FObjectIcons[1].ObjectType, "");
    for (const TObjectIcon& row : lang->FObjectIcons)
        EXPECT_EQ(row.Inheritance, "");
    EXPECT_EQ(lang->GetObjectIconByType("COPY"), 52);
    // A type without a row gives 0 and not the default icon; the default, 18, has to be asked for
    // separately.
    EXPECT_EQ(lang->GetObjectIconByType("PROGRAM"), 0);
    EXPECT_EQ(lang->GetObjectIconDefault(), 18);
}

} // namespace
