// Quoting of where-clause values and the comparison table of the operators.

#include <core/TQZWhereClause.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

namespace {

// Quotes are doubled when the value is read, not when it is stored. That is why the getter is
// called twice: "O'Neil" must give "O''Neil" both times. If the doubled text were written back,
// the second call would return four quotes.
TEST(TQZWhereClauseTest, ValueStringDoublesQuotesOnEveryCall) {
    struct Case {
        const char* typed;
        const char* quoted;
    };
    const Case cases[] = {{"O'Neil", "O''Neil"}, {"plain", "plain"}, {"", ""}, {"''", "''''"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TQZWhereClause where;
        where.Add(true, 1, 2, 0);
        where.SetValueString(c.typed);
        EXPECT_EQ(where.GetValueString(0), c.quoted);
        EXPECT_EQ(where.GetValueString(0), c.quoted);
        // The stored part keeps the text exactly as typed.
        EXPECT_EQ(where.Parts[0].ValueString, c.typed);
    }
}

TEST(TQZWhereClauseTest, AddAndSettersFillTheLastPart) {
    TQZWhereClause where;
    EXPECT_EQ(where.Count(), 0);
    where.Add(false, 3, 4, 1);
    where.Add(true, 5, 6, 437);
    where.SetOperator(opBeginsWith);
    where.SetValueString("CUST");
    where.SetValueInteger(9);
    ASSERT_EQ(where.Count(), 2);
    EXPECT_FALSE(where.GetAnd_Previous(0));
    // The setters ran after the second Add, so the first part still has its starting values: no
    // operator and an empty string.
    EXPECT_EQ(where.GetOperator(0), opNone);
    EXPECT_EQ(where.GetValueString(0), "");
    EXPECT_TRUE(where.GetAnd_Previous(1));
    EXPECT_EQ(where.GetTable(1), 5);
    EXPECT_EQ(where.GetField(1), 6);
    EXPECT_EQ(where.GetTypeKey(1), 437);
    EXPECT_EQ(where.GetOperator(1), opBeginsWith);
    EXPECT_EQ(where.GetValueString(1), "CUST");
    EXPECT_EQ(where.GetValueInteger(1), 9);
    where.Clear();
    EXPECT_EQ(where.Count(), 0);
    // After Clear there is no last part for a setter to write to, so the call throws and does not
    // create one.
    EXPECT_THROW(where.SetOperator(opEquals), platform::Exception);
}

TEST(TQZWhereClauseTest, CompareStringByOperatorAndCase) {
    struct Case {
        const char* name;
        TOperator op;
        const char* value;
        const char* text;
        bool caseSensitive;
        bool expected;
    };
    // The stored value is looked for in the given text. "ef" ends "ABCDEF" only when case is
    // ignored. A value longer than the text doesn't match, and an empty one begins any text. No
    // operator accepts everything, whereas an unknown number such as 99 accepts nothing, even for
    // equal strings. The last case needs case folding beyond ASCII.
    const Case cases[] = {
        {"equals-same", opEquals, "ABC", "ABC", true, true},
        {"equals-case-differs-sensitive", opEquals, "abc", "ABC", true, false},
        {"equals-case-differs-insensitive", opEquals, "abc", "ABC", false, true},
        {"contains-insensitive", opContains, "cd", "ABCDEF", false, true},
        {"contains-sensitive", opContains, "cd", "ABCDEF", true, false},
        {"contains-missing", opContains, "XY", "ABCDEF", false, false},
        {"begins-with", opBeginsWith, "ab", "ABCDEF", false, true},
        {"begins-with-elsewhere", opBeginsWith, "CD", "ABCDEF", false, false},
        {"begins-with-empty-value", opBeginsWith, "", "ANYTHING", true, true},
        {"ends-with", opEndsWith, "ef", "ABCDEF", false, true},
        {"ends-with-sensitive", opEndsWith, "ef", "ABCDEF", true, false},
        {"ends-with-value-longer", opEndsWith, "XABCDEF", "ABCDEF", false, false},
        {"begins-with-value-longer", opBeginsWith, "ABCDEFG", "ABCDEF", false, false},
        {"not-equals", opNotEquals, "ABC", "ABD", true, true},
        {"not-equals-insensitive-same", opNotEquals, "abc", "ABC", false, false},
        {"none-always", opNone, "whatever", "ABC", true, true},
        {"unknown-operator", 99, "ABC", "ABC", true, false},
        {"latin1-insensitive", opEquals, "müller", "MÜLLER", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQZWhereClause where;
        where.Add(true, 1, 1, 0);
        where.SetOperator(c.op);
        where.SetValueString(c.value);
        // Case sensitivity is passed with each comparison and is not part of the clause, so one
        // clause can be used both ways.
        EXPECT_EQ(where.CompareString(0, c.text, c.caseSensitive), c.expected);
    }
}

} // namespace
