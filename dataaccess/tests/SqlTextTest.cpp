// The rewrites of where texts: case markers, UPPER blanking, UCASE for Jet, the
// ORDER BY search and the condition values turned into parameters, none of
// which may touch a quoted literal.

#include "SqlText.h"

#include <gtest/gtest.h>

namespace dataaccess {
namespace {

// cutCaseMarker shortens its argument in place and tells by its result whether a marker was there;
// without one the text must come back unchanged.
TEST(SqlTextTest, CutCaseMarkerTakesEitherMarkerOffTheEnd) {
    struct Case {
        const char* name;
        const char* text;
        const char* cut;
        bool had;
    };
    // The blank in front belongs to the marker: " CaseSensitive=0" is cut down to nothing, but the
    // same text without the blank stays. Only the values 0 and -1 count, and only at the very end.
    const Case cases[] = {
        {"minus-one", "QZWord = 'X' CaseSensitive=-1", "QZWord = 'X'", true},
        {"zero", "QZWord = 'X' CaseSensitive=0", "QZWord = 'X'", true},
        {"only-the-marker", " CaseSensitive=0", "", true},
        {"not-at-the-end", "A = 1 CaseSensitive=0 AND B = 2", "A = 1 CaseSensitive=0 AND B = 2",
         false},
        {"without-its-blank", "CaseSensitive=0", "CaseSensitive=0", false},
        {"other-value", "A = 1 CaseSensitive=1", "A = 1 CaseSensitive=1", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh string for each row, because the call changes it.
        std::string text = row.text;
        EXPECT_EQ(cutCaseMarker(text), row.had);
        EXPECT_EQ(text, row.cut);
    }
}

// Both replacements are as long as the word they replace, five blanks or the five letters of
// UCASE, so the text keeps its length and every later character its position. The parenthesis of
// "UPPER(QZObjectName)" stays at offset 5 either way.
TEST(SqlTextTest, UpperCallsAreRewrittenOutsideLiteralsOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* blanked;     // blankUpperCalls
        const char* wordBlanked; // blankUpperCallsOn(QZWORD)
        const char* ucase;       // upperCallsToUcase
    };
    // A doubled quote does not end a literal, so in 'a''b' the scan goes on to the last quote, and
    // an unclosed literal reaches to the end of the text. "UPPER (" with a blank is not taken as a
    // call. In the last row there is no argument to compare with QZWORD, so only the two general
    // rewrites change it.
    const Case cases[] = {
        {"one-call", "UPPER(QZObjectName) = 'ABC'", "     (QZObjectName) = 'ABC'",
         "UPPER(QZObjectName) = 'ABC'", "UCASE(QZObjectName) = 'ABC'"},
        {"any-letter-case", "upper(QZWord) = 'X'", "     (QZWord) = 'X'", "     (QZWord) = 'X'",
         "UCASE(QZWord) = 'X'"},
        {"word-column-any-case", "Upper(qzword) = 'X' AND UPPER(QZObjectIdentifier) = 'Y'",
         "     (qzword) = 'X' AND      (QZObjectIdentifier) = 'Y'",
         "     (qzword) = 'X' AND UPPER(QZObjectIdentifier) = 'Y'",
         "UCASE(qzword) = 'X' AND UCASE(QZObjectIdentifier) = 'Y'"},
        {"blank-before-parenthesis-is-no-call", "UPPER (QZWord) = 'X'", "UPPER (QZWord) = 'X'",
         "UPPER (QZWord) = 'X'", "UPPER (QZWord) = 'X'"},
        {"inside-a-literal", "QZRow = 'UPPER(QZWORD) it''s UPPER(X)'",
         "QZRow = 'UPPER(QZWORD) it''s UPPER(X)'", "QZRow = 'UPPER(QZWORD) it''s UPPER(X)'",
         "QZRow = 'UPPER(QZWORD) it''s UPPER(X)'"},
        {"after-a-literal-with-doubled-quotes", "QZRow = 'a''b' AND UPPER(QZWord) = 'c'",
         "QZRow = 'a''b' AND      (QZWord) = 'c'", "QZRow = 'a''b' AND      (QZWord) = 'c'",
         "QZRow = 'a''b' AND UCASE(QZWord) = 'c'"},
        {"inside-a-quoted-name", "\"UPPER(QZWORD)\" = 1", "\"UPPER(QZWORD)\" = 1",
         "\"UPPER(QZWORD)\" = 1", "\"UPPER(QZWORD)\" = 1"},
        {"unclosed-literal-to-the-end", "QZRow = 'UPPER(X", "QZRow = 'UPPER(X", "QZRow = 'UPPER(X",
         "QZRow = 'UPPER(X"},
        {"at-the-very-end", "UPPER(", "     (", "UPPER(", "UCASE("},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(blankUpperCalls(row.text), row.blanked);
        // The column name is matched without regard to case: "Upper(qzword)" is blanked, while the
        // call on QZObjectIdentifier in the same text keeps its UPPER.
        EXPECT_EQ(blankUpperCallsOn(row.text, "QZWORD"), row.wordBlanked);
        EXPECT_EQ(upperCallsToUcase(row.text), row.ucase);
    }
}

// The position is that of the blank before ORDER, not of the word itself. "QZFileID = 7" has 12
// characters, so the clause after it is found at 12, and without a leading blank nothing is found.
TEST(SqlTextTest, FindOrderByFindsTheClauseOutsideLiterals) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t position;
    };
    // In "after-a-literal" the quoted ORDER BY has to be passed over: the literal closes at offset
    // 20, so the real clause starts at 21.
    const Case cases[] = {
        {"after-a-condition", "QZFileID = 7 ORDER BY QZObjectID", 12},
        {"at-the-start", " ORDER BY QZFileID", 0},
        {"any-letter-case", "A = 1 order by B", 5},
        {"without-the-leading-blank", "ORDER BY QZFileID", std::string::npos},
        {"in-a-literal", "QZRow = ' ORDER BY X'", std::string::npos},
        {"after-a-literal", "QZRow = ' ORDER BY X' ORDER BY QZFileID", 21},
        {"none", "QZFileID = 1", std::string::npos},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(findOrderBy(row.text), row.position);
    }
}

// Statements that differ only in their condition values get one common text, with the values
// beside it in the order of the question marks. Only literals between WHERE and a following GROUP
// BY or ORDER BY are taken out.
TEST(SqlTextTest, ConditionValuesBecomeParametersInOrder) {
    struct Case {
        const char* name;
        const char* text;
        const char* general;
        std::vector<platform::Variant> values;
    };
    // A minus sign stays in the text as an operator, so -5 becomes "-?" with the value 5. Doubled
    // quotes are undone in the value: 'IT''S' is handed over as IT'S. Digits within a name, bare
    // or quoted, are no value. A blob literal stays, and so does 99999999999999999999, whose
    // twenty digits do not fit into 64 bits.
    const Case cases[] = {
        {"numbers-and-texts",
         "SELECT rowid, * FROM QZWORD WHERE QZFileID = 12 AND QZWord = 'IT''S' ORDER BY "
         "QZFileID",
         "SELECT rowid, * FROM QZWORD WHERE QZFileID = ? AND QZWord = ? ORDER BY QZFileID",
         {platform::Variant(std::int64_t{12}), platform::Variant(std::string("IT'S"))}},
        {"names-with-digits-stay", "SELECT * FROM QZWORD2 WHERE QZWORD2.QZWordID > 100000",
         "SELECT * FROM QZWORD2 WHERE QZWORD2.QZWordID > ?",
         {platform::Variant(std::int64_t{100000})}},
        {"before-where-stays", "SELECT 1, 'a' FROM QZFILE WHERE QZFileID IN (3,4)",
         "SELECT 1, 'a' FROM QZFILE WHERE QZFileID IN (?,?)",
         {platform::Variant(std::int64_t{3}), platform::Variant(std::int64_t{4})}},
        {"order-by-number-stays", "SELECT * FROM T WHERE A = -5 ORDER BY 2",
         "SELECT * FROM T WHERE A = -? ORDER BY 2", {platform::Variant(std::int64_t{5})}},
        {"group-by-and-having-stay", "SELECT A FROM T WHERE B = 1 GROUP BY A HAVING COUNT(*) > 2",
         "SELECT A FROM T WHERE B = ? GROUP BY A HAVING COUNT(*) > 2",
         {platform::Variant(std::int64_t{1})}},
        {"like-and-escape", "SELECT * FROM T WHERE N LIKE 'A!%%' ESCAPE '!'",
         "SELECT * FROM T WHERE N LIKE ? ESCAPE ?",
         {platform::Variant(std::string("A!%%")), platform::Variant(std::string("!"))}},
        {"quoted-names-stay", "SELECT * FROM T WHERE \"col 1\" = 7 AND [x 2] = 8",
         "SELECT * FROM T WHERE \"col 1\" = ? AND [x 2] = ?",
         {platform::Variant(std::int64_t{7}), platform::Variant(std::int64_t{8})}},
        {"blob-stays", "SELECT * FROM T WHERE B = X'00FF'", "SELECT * FROM T WHERE B = X'00FF'",
         {}},
        {"too-large-stays", "SELECT * FROM T WHERE A = 99999999999999999999",
         "SELECT * FROM T WHERE A = 99999999999999999999", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<ParameterizedSql> general = parameterizeConditions(row.text);
        // Even a statement with nothing to take out, such as the blob row, gives a result: its own
        // text and no values. An empty optional means something else, which the next test covers.
        ASSERT_TRUE(general.has_value());
        EXPECT_EQ(general->text, row.general);
        // An ASSERT, because the loop reads general->values by the index of the expected ones.
        ASSERT_EQ(general->values.size(), row.values.size());
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            // The kind is compared too, since the number 12 and the text '12' could read the same
            // as strings.
            EXPECT_EQ(general->values[i].kind(), row.values[i].kind());
            EXPECT_EQ(general->values[i].toString(), row.values[i].toString());
        }
    }
}

// Here the whole statement is refused with an empty optional, even where another part of it could
// be read, as the 1 in front of the comment "-- x".
TEST(SqlTextTest, WhatCannotBeReadWithCertaintyIsLeftAlone) {
    // Numbers with a fraction, an exponent or a hex prefix, statements that already hold
    // parameters, comments, and a literal that never closes.
    const char* texts[] = {
        "SELECT * FROM T WHERE A = 1.5",   "SELECT * FROM T WHERE A = 1e3",
        "SELECT * FROM T WHERE A = 0x1F",  "SELECT * FROM T WHERE A = ?",
        "SELECT * FROM T WHERE A = :a",    "SELECT * FROM T WHERE A = $a",
        "SELECT * FROM T WHERE A = 1 -- x", "SELECT * FROM T WHERE /* x */ A = 1",
        "SELECT * FROM T WHERE A = 'open",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parameterizeConditions(text).has_value());
    }
}

// The search goes by spelling alone, without regard to case, and does not parse the statement. It
// may therefore report a table the statement does not touch, as QZENTRY from a literal, and a
// caller must not read a hit as proof of use.
TEST(SqlTextTest, NamedTablesAreTheWordsThatSpellATable) {
    struct Case {
        const char* text;
        std::vector<TableId> named;
    };
    const Case cases[] = {
        {"SELECT * FROM qzword WHERE QZFileID = 1", {TableId::QZWORD}},
        {"DELETE FROM QZDEPENDENCIES WHERE NOT EXISTS (SELECT 1 FROM QZFile f WHERE "
         "f.QZFileID = QZDEPENDENCIES.QZFileID)",
         {TableId::QZFILE, TableId::QZDEPENDENCIES}},
        // A column of the same name, a quoted name and a literal count too.
        {"SELECT QZWord FROM \"QZROW\" WHERE x = 'QZENTRY'",
         {TableId::QZENTRY, TableId::QZROW, TableId::QZWORD}},
        // Only whole words: a longer name or a part of one is none.
        {"SELECT * FROM QZWORD2, QZWORD_KEY, XQZROW, QZOBJECTS", {}},
        {"BEGIN", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // The braces set every flag to false, so the rows without names expect an array with no
        // table set.
        std::array<bool, kTableCount> expected{};
        for (TableId table : row.named)
            expected[static_cast<std::size_t>(table)] = true;
        // Comparing whole arrays also fails on a table reported too many.
        EXPECT_EQ(namedTables(row.text), expected);
    }
}

} // namespace
} // namespace dataaccess
