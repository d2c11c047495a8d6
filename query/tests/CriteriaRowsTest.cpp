// The criterion-row stacks without a window: defaults of new rows, the
// brackets, the checks of the last row, the And-after-Or warning, End on an
// earlier row, the earlier values and the categories without operator.

#include <query/CriteriaRows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using query::Connective;
using query::CriteriaKind;
using query::CriteriaStack;
using query::Focus;

// The brackets as text: "(" and ")" around each row's index, e.g. "(0 1) (2 2)".
std::string brackets(const CriteriaStack& stack) {
    // Each row is written from its own two flags and nothing is balanced here, so a bracket
    // without a partner stays visible in the text. Rows 0 and 1 with a start on 0 and an end on 1
    // give "(0 1)". An empty stack gives an empty string.
    std::string text;
    for (int i = 0; i < stack.count(); ++i) {
        const query::CriteriaRow& row = stack.rows()[static_cast<std::size_t>(i)];
        if (!text.empty())
            text += " ";
        // The parentheses around each choice are needed because + binds tighter than ?:. The
        // std::string from to_string in the middle makes both joins string joins rather than
        // pointer arithmetic.
        text += (row.bracketStart ? "(" : "") + std::to_string(i) + (row.bracketEnd ? ")" : "");
    }
    return text;
}

// A FIND stack whose rows carry these connectives, set as a user would.
CriteriaStack findStack(const std::vector<Connective>& connectives,
                        std::string* warning = nullptr) {
    // The stack grows by clicking. A connective on the last row appends the next row, so click i
    // meets row i while it is still the last one. Values can stay empty because a FIND row is
    // complete without one.
    CriteriaStack stack(CriteriaKind::Find);
    stack.addRow(-1, -1, "", 0);
    // The last connective is not clicked, since a new row already stands at End: {And, Or, End}
    // takes two clicks and gives three rows. Writing i + 1 < size instead of i < size - 1 keeps an
    // empty list from wrapping the unsigned size around.
    for (std::size_t i = 0; i + 1 < connectives.size(); ++i) {
        query::Reaction r = stack.connectiveClicked(static_cast<int>(i), connectives[i]);
        // A later warning overwrites an earlier one, and without any warning the caller's string
        // is left untouched, so a caller who reuses it must clear it first.
        if (warning != nullptr && !r.messages.empty())
            *warning = r.messages.front() + " @" + std::to_string(r.row);
    }
    return stack;
}

// The connectives list one entry for each row, the closing End included, so its size is also the
// expected row count.
struct BracketCase {
    const char* name;
    std::vector<Connective> connectives;
    const char* brackets;
};

class BracketTest : public ::testing::TestWithParam<BracketCase> {};

// The same connectives are run through a FIND and an IN stack, which must bracket alike although
// their rows need different input before a click is accepted.
TEST_P(BracketTest, ShowsTheBracketsOfTheConnectives) {
    CriteriaStack stack = findStack(GetParam().connectives);
    // A click that was refused would leave fewer rows, so the count is settled before the brackets
    // are compared.
    ASSERT_EQ(stack.count(), static_cast<int>(GetParam().connectives.size()));
    EXPECT_EQ(brackets(stack), GetParam().brackets);
    CriteriaStack in(CriteriaKind::In);
    // An IN row needs an attribute, an operator and a value before the next click passes. The
    // first row gets all three here from addRow.
    in.addRow(4, 0, "X", 0);
    for (std::size_t i = 0; i + 1 < GetParam().connectives.size(); ++i) {
        in.connectiveClicked(static_cast<int>(i), GetParam().connectives[i]);
        // A fresh IN row has nothing chosen, so it is filled before the next pass clicks on it.
        // Choosing attribute 4 also brings an operator along, and the value set just before
        // survives that change.
        in.setValue(in.count() - 1, "Y");
        in.attributeChanged(in.count() - 1, 4);
    }
    EXPECT_EQ(brackets(in), GetParam().brackets);
}

using C = Connective;
// Or ends one group and starts the next: with And, Or, And, End the rows 0 and 1 form one pair and
// 2 and 3 another. A row that stands alone in the stack gets no brackets. The names become part of
// the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Examples, BracketTest,
    ::testing::Values(BracketCase{"AndEnd", {C::And, C::End}, "(0 1)"},
                      BracketCase{"AndOrEnd", {C::And, C::Or, C::End}, "(0 1) (2)"},
                      BracketCase{"AndOrAndEnd", {C::And, C::Or, C::And, C::End}, "(0 1) (2 3)"},
                      BracketCase{"SingleEnd", {C::End}, "0"},
                      // The run of And rows after an Or is not opened at its first row.
                      BracketCase{"OrAndEnd", {C::Or, C::And, C::End}, "(0) 1 2)"}),
    [](const ::testing::TestParamInfo<BracketCase>& info) { return info.param.name; });

TEST(CriteriaRowsTest, NewRowsShowTheirDefaults) {
    CriteriaStack find(CriteriaKind::Find);
    query::Reaction r = find.addRow(-1, -1, "", 0);
    const query::CriteriaRow& f = find.rows().front();
    EXPECT_EQ(f.attribute, 0);
    EXPECT_EQ(query::findAttributes()[0].text, std::string("Any Executable Word"));
    EXPECT_EQ(f.operatorIndex, 0);
    EXPECT_EQ(f.value, "");
    EXPECT_EQ(f.connective, Connective::End);
    EXPECT_TRUE(f.hintShown);
    EXPECT_EQ(f.hint, "Any Word but not Word in Comments");
    // A new FIND row has attribute and operator preset, so the input goes on at the value. A new
    // IN row presets neither and asks for no focus.
    EXPECT_EQ(r.focus, Focus::Value);

    CriteriaStack in(CriteriaKind::In);
    EXPECT_EQ(in.addRow(-1, -1, "", 0).focus, Focus::None);
    EXPECT_EQ(in.rows().front().attribute, -1);
    EXPECT_EQ(in.rows().front().operatorIndex, -1);
    EXPECT_FALSE(in.rows().front().hintShown);
}

TEST(CriteriaRowsTest, TheListsHoldTheirEntriesInOrder) {
    // The sizes are asserted first because the lines below index up to the last entry. Rows store
    // an attribute as its position in these lists, so inserting or moving an entry changes what a
    // stored number selects.
    ASSERT_EQ(query::findAttributes().size(), 17u);
    ASSERT_EQ(query::inAttributes().size(), 7u);
    ASSERT_EQ(query::operatorChoices().size(), 4u);
    EXPECT_EQ(query::findAttributes()[16].text, std::string("Table Identifier"));
    EXPECT_EQ(query::findAttributes()[16].typeKey, 100999);
    EXPECT_EQ(query::findAttributes()[2].field, &query::QueryHandles::QZWORD_QZObjectIdentifier);
    EXPECT_EQ(query::inAttributes()[6].text, std::string("Entrys Name"));
    EXPECT_EQ(query::inAttributes()[2].typeKey, 3);
    EXPECT_EQ(query::inAttributes()[3].table, &query::QueryHandles::QZPACKAGE);
    EXPECT_EQ(query::operatorChoices()[3].op, opEndsWith);
}

TEST(CriteriaRowsTest, AndOnANewFindRowAddsARowAtOnce) {
    CriteriaStack stack(CriteriaKind::Find);
    stack.addRow(-1, -1, "", 0);
    // The row still has its empty value, which does not hold a FIND row back. The reaction points
    // to the new row 1, not to the one clicked.
    query::Reaction r = stack.connectiveClicked(0, Connective::And);
    EXPECT_TRUE(r.messages.empty());
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.rows()[0].connective, Connective::And);
    EXPECT_EQ(stack.rows()[1].connective, Connective::End);
    EXPECT_EQ(r.focus, Focus::Value);
    EXPECT_EQ(r.row, 1);
}

// Negative numbers steer the setup: attribute -1 leaves the row as it was made, op -2 leaves the
// operator alone, and op -1 empties it. For an IN row op is not used at all.
struct CheckCase {
    const char* name;
    CriteriaKind kind;
    int attribute;
    int op;
    const char* value;
    const char* message; // empty: the row is complete
    Focus focus;
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, AnIncompleteLastRowBlocksTheNextAndEndsAgain) {
    const CheckCase& c = GetParam();
    CriteriaStack stack(c.kind);
    stack.addRow(-1, -1, "", 0);
    if (c.attribute >= 0)
        stack.attributeChanged(0, c.attribute);
    // The operator comes after the attribute, because changing the attribute can set the operator
    // itself, and before the value, because emptying the operator also empties the value.
    if (c.op >= -1 && c.kind == CriteriaKind::Find)
        stack.operatorChanged(0, c.op);
    stack.setValue(0, c.value);
    query::Reaction r = stack.connectiveClicked(0, Connective::Or);
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(stack.count(), 2);
        return;
    }
    // One message is expected even when several parts are missing. The untouched IN row lacks
    // attribute, operator and value, yet only the attribute is reported, and the focus goes to
    // that same part.
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(stack.count(), 1);
    // The refused Or must not stick: the row is still the last one, and a last row stands at End.
    EXPECT_EQ(stack.rows()[0].connective, Connective::End);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CheckTest,
    ::testing::Values(CheckCase{"UntouchedInRow", CriteriaKind::In, -1, -2, "",
                                "Attribute is required", Focus::Attribute},
                      CheckCase{"InRowWithoutValue", CriteriaKind::In, 4, -2, "",
                                "At least one character is required for Value", Focus::Value},
                      CheckCase{"CompleteInRow", CriteriaKind::In, 4, -2, "MAIN", "", Focus::None},
                      CheckCase{"FindRowWithoutOperator", CriteriaKind::Find, 0, -1, "",
                                "Operator is required", Focus::Operator},
                      // An empty value finds every word of the category.
                      CheckCase{"FindRowWithoutValue", CriteriaKind::Find, 0, 1, "", "",
                                Focus::None}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(CriteriaRowsTest, AnInRowWithoutOperatorIsStopped) {
    CriteriaStack stack(CriteriaKind::In);
    // addRow stores the -1 as given. Choosing the attribute by attributeChanged would have
    // supplied an operator, so this state is reached only through stored choices here.
    stack.addRow(4, -1, "MAIN", 0);
    query::Reaction r = stack.checkLastRow();
    EXPECT_EQ(r.messages, std::vector<std::string>{"Operator is required"});
    EXPECT_EQ(r.focus, Focus::Operator);
}

TEST(CriteriaRowsTest, AndAfterOrWarnsAtTheAnd) {
    const std::string text =
        "This AND will be matched against all previous OR, it might be no or very few hits as "
        "result";
    std::string warning;
    findStack({C::And, C::Or, C::And, C::End}, &warning);
    // The number is the row whose And was clicked: row 1 carries the Or, and the And on row 2
    // triggers the text.
    EXPECT_EQ(warning, text + " @2");
    warning.clear();
    findStack({C::Or, C::And, C::And, C::End}, &warning);
    EXPECT_EQ(warning, "");
}

TEST(CriteriaRowsTest, EndOnTheFirstOfFourRowsRemovesTheOthers) {
    CriteriaStack stack = findStack({C::And, C::Or, C::And, C::End});
    ASSERT_EQ(stack.count(), 4);
    // Rows 1 to 3 go, and row 0 loses the bracket it had in "(0 1) (2 3)" because it now stands
    // alone.
    query::Reaction r = stack.connectiveClicked(0, Connective::End);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(brackets(stack), "0");
    EXPECT_EQ(r.focus, Focus::Value);
    EXPECT_EQ(r.row, 0);
}

TEST(CriteriaRowsTest, EveryRowOffersTheEarlierValues) {
    CriteriaStack stack(CriteriaKind::Find);
    stack.addRow(-1, -1, "", 0);
    stack.setValue(0, "A");
    stack.connectiveClicked(0, Connective::And);
    stack.setValue(1, "B");
    stack.connectiveClicked(1, Connective::And);
    ASSERT_EQ(stack.count(), 3);
    // Row 2 is new and still empty, and it adds no blank entry to the list.
    EXPECT_EQ(stack.earlierValues(), (std::vector<std::string>{"A", "B"}));
    // A value typed again is offered once.
    stack.setValue(2, "A");
    stack.connectiveClicked(2, Connective::Or);
    EXPECT_EQ(stack.earlierValues(), (std::vector<std::string>{"A", "B"}));
    // Clearing the stack also forgets the earlier values, so they do not carry over to the next
    // set of rows.
    stack.clear();
    EXPECT_TRUE(stack.earlierValues().empty());
}

TEST(CriteriaRowsTest, CategoriesWithoutOperatorDisableOperatorAndValue) {
    CriteriaStack stack(CriteriaKind::Find);
    stack.addRow(-1, -1, "", 0);
    // The value is there so that its removal shows. The first category, 10, empties it, and the
    // later passes start from an empty box.
    stack.setValue(0, "X");
    for (int category : {10, 11, 12, 13}) {
        SCOPED_TRACE(category);
        stack.attributeChanged(0, category);
        const query::CriteriaRow& row = stack.rows()[0];
        EXPECT_TRUE(row.blankOperatorListed);
        EXPECT_EQ(row.operatorIndex, query::kBlankOperator);
        EXPECT_FALSE(row.operatorEnabled);
        EXPECT_FALSE(row.valueEnabled);
        EXPECT_EQ(row.value, "");
        EXPECT_EQ(row.hint, query::findAttributes()[static_cast<std::size_t>(category)].hint);
    }
    EXPECT_EQ(stack.rows()[0].hint, "Where execution path can go different directions; if, case, "
                                    "while etc");
    // Going back to an ordinary category must undo all of it: the blank entry leaves the list, the
    // first operator is chosen, and both boxes open again.
    stack.attributeChanged(0, 15); // "Any Word"
    const query::CriteriaRow& row = stack.rows()[0];
    EXPECT_FALSE(row.blankOperatorListed);
    EXPECT_EQ(row.operatorIndex, 0);
    EXPECT_TRUE(row.operatorEnabled);
    EXPECT_TRUE(row.valueEnabled);
    // An emptied operator empties the value box and disables it.
    stack.setValue(0, "Y");
    stack.operatorChanged(0, -1);
    EXPECT_EQ(stack.rows()[0].value, "");
    EXPECT_FALSE(stack.rows()[0].valueEnabled);
    stack.operatorChanged(0, 2);
    EXPECT_TRUE(stack.rows()[0].valueEnabled);
}

TEST(CriteriaRowsTest, AddRowTakesStoredChoicesWithoutTheChangeHandling) {
    CriteriaStack stack(CriteriaKind::Find);
    // The same category 12 set by attributeChanged would bring the blank operator and close both
    // boxes.
    stack.addRow(12, 1, "", 0); // "Compares" by program: the operator list stays as made
    EXPECT_EQ(stack.rows()[0].attribute, 12);
    EXPECT_EQ(stack.rows()[0].operatorIndex, 1);
    EXPECT_TRUE(stack.rows()[0].valueEnabled);
    EXPECT_FALSE(stack.rows()[0].blankOperatorListed);
    // A connective joins the row before; the first row has none to join.
    stack.addRow(3, 0, "CUSTNO", 2);
    // The last argument is 1 for And and 2 for Or, and it is written to the row before the new
    // one. The 2 given with "CUSTNO" therefore lands on row 0 and the 1 given here on row 1, while
    // the newest row stays at End.
    stack.addRow(3, 0, "OBSOLETE", 1);
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.rows()[0].connective, Connective::Or);
    EXPECT_EQ(stack.rows()[1].connective, Connective::And);
    EXPECT_EQ(stack.rows()[2].connective, Connective::End);
    EXPECT_EQ(stack.rows()[2].value, "OBSOLETE");
    CriteriaStack first(CriteriaKind::In);
    first.addRow(4, 0, "MAIN", 1);
    EXPECT_EQ(first.rows()[0].connective, Connective::End);
}

} // namespace

namespace {

// Every field of every row, the earlier values and a reaction, as text.
std::string dump(const CriteriaStack& stack, const query::Reaction& reaction) {
    // One text for the whole state lets a single comparison cover every field, and a failure
    // prints both sides in full. A flag that is off is written as "-", so the columns stay in
    // place.
    std::string text;
    for (const query::CriteriaRow& row : stack.rows())
        text += std::to_string(row.attribute) + "," + std::to_string(row.operatorIndex) + "," +
                (row.blankOperatorListed ? "b" : "-") + "," + row.value + "," +
                std::to_string(static_cast<int>(row.connective)) + "," +
                (row.operatorEnabled ? "o" : "-") + (row.valueEnabled ? "v" : "-") +
                (row.bracketStart ? "(" : "-") + (row.bracketEnd ? ")" : "-") +
                (row.hintShown ? "h" : "-") + row.hint + "\n";
    text += "earlier:";
    for (const std::string& value : stack.earlierValues())
        text += " " + value;
    text += "\nfocus " + std::to_string(static_cast<int>(reaction.focus)) + " @" +
            std::to_string(reaction.row) + "\n";
    for (const std::string& message : reaction.messages)
        text += message + "\n";
    return text;
}

// In each entry the last number joins that row to the one before it, so the first entry has -1.
struct ManyRowsCase {
    const char* name;
    CriteriaKind kind;
    std::vector<CriteriaStack::NewRow> rows;
};

TEST(CriteriaRowsTest, RowsAddedAtOnceAreTheRowsAddedOneByOne) {
    using Row = CriteriaStack::NewRow;
    const ManyRowsCase cases[] = {
        {"none", CriteriaKind::Find, {}},
        {"one", CriteriaKind::Find, {{3, 1, "TOTAL", -1}}},
        {"and-after-or-warns", CriteriaKind::Find,
         {{0, 0, "A", -1}, {0, 0, "B", 2}, {0, 0, "C", 1}, {0, 0, "D", 1}, {0, 0, "E", 1}}},
        {"ors-and-repeated-values", CriteriaKind::Find,
         {{0, 0, "A", -1}, {12, 4, "", 2}, {0, 1, "A", 2}, {-1, -1, "B", 2}, {0, 0, "A", 1}}},
        {"in-rows", CriteriaKind::In,
         {{4, 0, "MAIN", -1}, {6, 1, "RUN", 1}, {4, 0, "MAIN", 2}, {5, 2, "X", 1}}},
    };
    for (const ManyRowsCase& row : cases) {
        SCOPED_TRACE(row.name);
        CriteriaStack oneByOne(row.kind);
        // With no rows to add this stays as constructed, and addRows on an empty list must return
        // the same.
        query::Reaction last;
        std::vector<std::string> messages;
        for (const Row& added : row.rows) {
            // Focus and row are taken from the last call alone, while the messages are gathered
            // over all calls in the order they first appear.
            last = oneByOne.addRow(added.Attribute, added.Operator, added.Value, added.Connective);
            for (const std::string& message : last.messages)
                if (std::find(messages.begin(), messages.end(), message) == messages.end())
                    messages.push_back(message);
        }
        // Each warning once, however many rows repeat it.
        last.messages = messages;
        CriteriaStack atOnce(row.kind);
        const query::Reaction reaction = atOnce.addRows(row.rows);
        // Equal texts mean equal rows, brackets, hints, earlier values and reaction, so addRows
        // may work differently inside as long as nothing of that changes.
        EXPECT_EQ(dump(atOnce, reaction), dump(oneByOne, last));
    }
}

} // namespace
