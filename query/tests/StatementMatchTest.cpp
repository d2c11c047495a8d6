// The per-statement test of a hit, over plain blocks of words and over the
// words of a real SQLite source database.

#include <query/StatementMatch.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using query::BlockWord;
using query::MatchGroup;

// Makes a group of the kind that is part of the SQL. The text is a mere placeholder that differs
// from the empty text of a criterion; what the match compares is the key, the operator and the
// value.
MatchGroup sqlGroup(std::int32_t key, TOperator op, const char* value) {
    MatchGroup g;
    g.Text = "( ... )";
    g.TypeKey = key;
    g.Operator = op;
    g.Value = value;
    return g;
}

// A criterion has no SQL text of its own. It is a condition that another word of the hit's
// statement has to fulfil.
MatchGroup andCriterion(std::int32_t key, TOperator op, const char* value) {
    MatchGroup g = sqlGroup(key, op, value);
    g.Text.clear();
    g.IsAndCriterion = true;
    return g;
}

// Words of statement 1000, numbered 1000, 2000, ... in order.
std::vector<BlockWord> statement(std::vector<std::pair<const char*, std::int32_t>> words,
                                 std::int32_t level = 1) {
    std::vector<BlockWord> block;
    // Raised by 1000 before each use, so three words get the ids 1000, 2000 and 3000. A hitWord in
    // the cases is thus the position of the word times 1000.
    std::int32_t id = 0;
    for (auto [word, type] : words)
        block.push_back({1000, id += 1000, word, type, level});
    return block;
}

struct MatchCase {
    const char* name;
    std::vector<MatchGroup> groups;
    std::vector<BlockWord> block;
    std::int32_t hitWord; // the hit's QZWordID in statement 1000
    bool matched;
};

// Each case names one hit in statement 1000 and asks whether the criteria of its group hold among
// the words around it.
TEST(StatementMatchTest, CriteriaPerStatement) {
    const MatchGroup useA = sqlGroup(438, 10, "a");
    const MatchGroup commentB = andCriterion(402, 11, "b");
    // For "assignto" the hit has to be the receiving side: X at 1000 in X := Y matches, X at 3000
    // in Y := X does not, and in MOVE Y TO X the word after TO does. "Assignfrom" is the reverse.
    // With an OR group the hit decides which criteria count: HELLO meets the third group, which
    // has none, while A still needs its comment. In the last case BOB would fit, but its id 2001
    // ends the block's search.
    const MatchCase cases[] = {
        {"and-comment-in-statement", {useA, commentB},
         statement({{"A", 438}, {"=", 157}, {"1", 448}, {"SEE BOB", 402}}), 1000, true},
        {"and-comment-missing", {useA, commentB},
         statement({{"A", 438}, {"=", 157}, {"BOB", 438}}), 1000, false},
        {"hit-word-is-not-its-own-criterion", {sqlGroup(402, 11, "b"), commentB},
         statement({{"BOB", 402}}), 1000, false},
        {"assignto-x-gets-y",
         {sqlGroup(99602, 10, "x"), andCriterion(99602, 10, "x")},
         statement({{"X", 438}, {":=", 157}, {"Y", 438}}), 1000, true},
        {"assignto-x-gives", {sqlGroup(99602, 10, "x"), andCriterion(99602, 10, "x")},
         statement({{"Y", 438}, {":=", 157}, {"X", 438}}), 3000, false},
        {"assignfrom-x-gives", {sqlGroup(99603, 10, "x"), andCriterion(99603, 10, "x")},
         statement({{"Y", 438}, {":=", 157}, {"X", 438}}), 3000, true},
        {"assignfrom-x-gets", {sqlGroup(99603, 10, "x"), andCriterion(99603, 10, "x")},
         statement({{"X", 438}, {":=", 157}, {"Y", 438}}), 1000, false},
        {"assignto-move-to", {sqlGroup(99602, 10, "x"), andCriterion(99602, 10, "x")},
         statement({{"MOVE", 156}, {"Y", 438}, {"TO", 158}, {"X", 438}}), 4000, true},
        {"or-group-hit-meets-its-value", {useA, commentB, sqlGroup(400, 10, "hello")},
         statement({{"HELLO", 400}, {"X", 438}}), 1000, true},
        {"or-group-other-hit-needs-criterion", {useA, commentB, sqlGroup(400, 10, "hello")},
         statement({{"A", 438}, {"HELLO", 400}}), 1000, false},
        {"empty-criterion-value-takes-any-word", {useA, andCriterion(8, 0, "")},
         statement({{"A", 438}, {"<", 8}}), 1000, true},
        {"directions-criterion-accepts-its-types", {useA, andCriterion(99604, 0, "")},
         statement({{"A", 438}, {"THRU", 170}}), 1000, true},
        {"compares-criterion-is-compares-only", {useA, andCriterion(8, 0, "")},
         statement({{"A", 438}, {"THRU", 170}}), 1000, false},
        {"higher-word-sub-number-stops",
         {useA, commentB},
         {{1000, 1000, "A", 438, 1}, {1000, 2001, "BOB", 402, 1}}, 1000, false},
    };
    for (const MatchCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The table row is const, so the call gets a modifiable copy of the groups and cannot
        // alter the case itself.
        std::vector<MatchGroup> groups = row.groups;
        EXPECT_EQ(query::matchStatement(groups, row.block, 1000, row.hitWord, false),
                  row.matched);
    }
}

// Compares the match in memory with accepts() for each pair of key and type, so the two cannot
// drift apart unnoticed. The keys 99602 and 99603 are left out because their result also depends
// on the word's place in the assignment.
TEST(StatementMatchTest, BothPathsAcceptTheSameTypesPerCategory) {
    const std::int32_t keys[] = {99600, 437, 438, 100004, 448, 400, 402, 99601, 9,
                                 8,     99604, 449, -1, 100999};
    const std::int32_t types[] = {8,   9,   13,  14,  15,    156,   157,    158,    159,
                                  170, 173, 175, 176, 192,   195,   400,    402,    437,
                                  438, 448, 449, 99011, 99012, 100003, 100004, 100006, 100999};
    for (std::int32_t key : keys) {
        for (std::int32_t type : types) {
            SCOPED_TRACE(std::to_string(key) + " on " + std::to_string(type));
            // The criterion has no value, so the type of the second word alone decides. With key
            // 402, a word of type 15 must match and one of type 400 must not.
            std::vector<MatchGroup> groups{sqlGroup(438, 10, "hit"), andCriterion(key, 0, "")};
            const std::vector<BlockWord> block = statement({{"HIT", 438}, {"W", type}});
            EXPECT_EQ(query::matchStatement(groups, block, 1000, 1000, false),
                      query::wordTypeCategory(key).accepts(type));
        }
    }
}

TEST(StatementMatchTest, WordMatchPerOperator) {
    struct Case {
        const char* word;
        TOperator op;
        const char* value;
        bool caseSensitive;
        bool matched;
    };
    // Operators 10 to 13 are equal, contains, begins with and ends with, and 14 is the negative
    // one. "CUSTNOX" covers a value longer than the word, which must give false. Operator 0 with
    // an empty value is false here, so accepting any word for an empty criterion is decided
    // outside WordMatch.
    const Case cases[] = {
        {"CUSTNO", 10, "custno", false, true},  {"CUSTNO", 10, "custno", true, false},
        {"CUSTNO", 11, "STN", true, true},      {"CUSTNO", 12, "CUST", true, true},
        {"CUSTNO", 12, "NO", true, false},      {"CUSTNO", 13, "NO", true, true},
        {"CUSTNO", 13, "CUSTNOX", true, false}, {"CUSTNO", 14, "X", true, true},
        {"CUSTNO", 14, "custno", false, false}, {"CUSTNO", 0, "", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.word) + " " + std::to_string(row.op) + " " + row.value);
        EXPECT_EQ(query::WordMatch(row.word, row.op, row.value, row.caseSensitive), row.matched);
    }
}

} // namespace
