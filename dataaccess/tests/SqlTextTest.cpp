// The rewrites of where texts: case markers, UPPER blanking, UCASE for Jet and
// the ORDER BY search, none of which may touch a quoted literal.

#include "SqlText.h"

#include <gtest/gtest.h>

namespace dataaccess {
namespace {

TEST(SqlTextTest, CutCaseMarkerTakesEitherMarkerOffTheEnd) {
    struct Case {
        const char* name;
        const char* text;
        const char* cut;
        bool had;
    };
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
        std::string text = row.text;
        EXPECT_EQ(cutCaseMarker(text), row.had);
        EXPECT_EQ(text, row.cut);
    }
}

TEST(SqlTextTest, UpperCallsAreRewrittenOutsideLiteralsOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* blanked;     // blankUpperCalls
        const char* wordBlanked; // blankUpperCallsOn(QZWORD)
        const char* ucase;       // upperCallsToUcase
    };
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
        EXPECT_EQ(blankUpperCallsOn(row.text, "QZWORD"), row.wordBlanked);
        EXPECT_EQ(upperCallsToUcase(row.text), row.ucase);
    }
}

TEST(SqlTextTest, FindOrderByFindsTheClauseOutsideLiterals) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t position;
    };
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

} // namespace
} // namespace dataaccess
