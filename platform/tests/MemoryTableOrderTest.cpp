// The memory table's sort order by field names beside its unique index, and its
// filters made of conditions: order kept while rows are posted, edited and
// deleted, the key still unique, and a null that meets no condition.

#include <platform/MemoryTable.h>

#include <platform/Exception.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Comparison;
using platform::Exception;
using platform::FieldType;
using platform::FilterCondition;
using platform::MemoryTable;
using platform::Variant;

namespace {

// A key of two integers, a name to sort by and a nullable integer.
MemoryTable hits() {
    // Returns an open, empty table. Neither key field is unique alone: rows may share a FileID or
    // a StatementID, but not both.
    MemoryTable table("HITS",
                      {{"FileID", FieldType::Int32, 0, false},
                       {"StatementID", FieldType::Int32, 0, false},
                       {"Name", FieldType::String, 20, false},
                       {"CallTo", FieldType::Int32, 0, false}},
                      platform::IndexDef{"HITSPrimary", {"FileID", "StatementID"}, false});
    table.open();
    return table;
}

// Without callTo the row stores a null there. When post refuses the row, the exception leaves it
// pending, so the caller has to cancel before doing anything else with the table.
void add(MemoryTable& table, int file, int statement, const std::string& name,
         const Variant& callTo = Variant::null()) {
    table.append();
    table.setFieldValue("FileID", file);
    table.setFieldValue("StatementID", statement);
    table.setFieldValue("Name", name);
    table.setFieldValue("CallTo", callTo);
    table.post();
}

// The visible rows as "file/statement name".
std::vector<std::string> rows(MemoryTable& table) {
    // Moves the cursor: afterwards it stands on the last visible row with eof set. A test that
    // cares about the current row has to look at it before calling this.
    std::vector<std::string> seen;
    for (table.first(); !table.eof(); table.next())
        seen.push_back(table.fieldValue("FileID").toString() + "/" +
                       table.fieldValue("StatementID").toString() + " " +
                       table.fieldValue("Name").toString());
    return seen;
}

// The rows go in out of key order, so a correct listing proves sorting. Two share the name ALPHA
// to test ties, and CallTo takes the values 0, 3, null and 1 for the filters.
MemoryTable filled() {
    MemoryTable table = hits();
    add(table, 2, 1000, "BETA", 0);
    add(table, 1, 2000, "ALPHA", 3);
    add(table, 1, 1000, "GAMMA");
    add(table, 3, 1000, "ALPHA", 1);
    return table;
}

TEST(MemoryTableOrderTest, ASortOrderOrdersByItsFieldsThenByTheKey) {
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    // The two ALPHA rows tie on the name, so the key decides: file 1 comes before file 3.
    EXPECT_EQ(rows(table), (std::vector<std::string>{"1/2000 ALPHA", "3/1000 ALPHA", "2/1000 BETA",
                                                     "1/1000 GAMMA"}));
    EXPECT_EQ(table.sortOrder(), std::vector<std::string>{"Name"});
    table.setSortOrder({"Name", "StatementID"});
    // StatementID now breaks the tie before the key is consulted, so 1000 puts 3/1000 ahead of
    // 1/2000.
    EXPECT_EQ(rows(table), (std::vector<std::string>{"3/1000 ALPHA", "1/2000 ALPHA", "2/1000 BETA",
                                                     "1/1000 GAMMA"}));
    // An empty list removes the sort order and brings the plain key order back.
    table.setSortOrder({});
    EXPECT_EQ(rows(table), (std::vector<std::string>{"1/1000 GAMMA", "1/2000 ALPHA", "2/1000 BETA",
                                                     "3/1000 ALPHA"}));
}

TEST(MemoryTableOrderTest, PostedEditedAndDeletedRowsKeepTheSortOrder) {
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    // Joins the other ALPHA rows in front, since file 0 precedes files 1 and 3 in the key.
    add(table, 0, 5000, "ALPHA");
    add(table, 9, 1000, "AARDVARK");
    ASSERT_TRUE(table.locate("Name", "GAMMA"));
    table.edit();
    table.setFieldValue("Name", "ABLE");
    table.post();
    // Posting moves the row from the end of the order to second place, and the cursor goes with
    // it.
    EXPECT_EQ(table.fieldValue("Name").toString(), "ABLE");
    ASSERT_TRUE(table.locate("Name", "BETA"));
    table.remove();
    EXPECT_EQ(rows(table),
              (std::vector<std::string>{"9/1000 AARDVARK", "1/1000 ABLE", "0/5000 ALPHA",
                                        "1/2000 ALPHA", "3/1000 ALPHA"}));
}

// An edit of a field neither the order nor the key reads leaves the row in its
// place, under the key order, a sort order and a filter the row then leaves.
TEST(MemoryTableOrderTest, AnEditOutsideTheOrderKeepsTheRowsPlace) {
    for (const std::vector<std::string>& order :
         {std::vector<std::string>{}, std::vector<std::string>{"Name"}}) {
        MemoryTable table = filled();
        table.setSortOrder(order);
        const std::vector<std::string> before = rows(table);
        // Editing during a walk depends on the rows staying put: one that moved on post could be
        // met twice or skipped. CallTo belongs to neither order, so each row is visited once.
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.setFieldValue("CallTo", 5);
            table.post();
        }
        EXPECT_EQ(rows(table), before);
        // Every CallTo is 5 by now, so the filter hides nothing until one row is changed to 7.
        table.setFilterConditions({{"CallTo", Comparison::NotEqual, 7}});
        table.setFiltered(true);
        // Only 1/2000 has this statement number. What follows it depends on the order: 2/1000 by
        // key, 3/1000 by name, where the two ALPHA rows are neighbours.
        ASSERT_TRUE(table.locate("StatementID", 2000));
        table.edit();
        table.setFieldValue("CallTo", 7);
        table.post();
        // Hidden now: the next visible row becomes current.
        EXPECT_EQ(table.fieldValue("FileID").toString() + "/" +
                      table.fieldValue("StatementID").toString(),
                  order.empty() ? "2/1000" : "3/1000");
        EXPECT_EQ(rows(table).size(), 3u);
        // The hidden row was never moved, so without the filter it reappears in its old place.
        table.setFiltered(false);
        EXPECT_EQ(rows(table), before);
    }
}

// One order after another, rows removed and a file loaded between them: the
// key stays unique, and a removed key is free again.
TEST(MemoryTableOrderTest, TheUniqueKeyHoldsFromOneSortOrderToTheNext) {
    testsupport::TempFolder folder;
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    table.setSortOrder({"CallTo", "Name"});
    // 1/2000 is stored already. The clash must be noticed although the rows are now ordered by
    // CallTo and the key plays no part except in ties.
    EXPECT_THROW(add(table, 1, 2000, "AGAIN"), Exception);
    // The refused row is still pending, and locate would be refused until it is dropped.
    table.cancel();
    ASSERT_TRUE(table.locate("Name", "BETA"));
    table.remove();
    table.setSortOrder({"StatementID"});
    // The key 2/1000 was removed under one sort order and is used again under another, so a
    // removed key must not linger when the order changes.
    add(table, 2, 1000, "BETA AGAIN");
    EXPECT_THROW(add(table, 3, 1000, "AGAIN"), Exception);
    table.cancel();
    // As many rows as before, under other keys.
    MemoryTable other = hits();
    for (int statement : {1000, 2000, 3000, 4000})
        add(other, 7, statement, "OTHER");
    other.saveToFile(folder.file("other.bin"));
    // The load replaces all rows, and the record of used keys with them: 1/2000 is free afterwards
    // and 7/1000 is taken. An unchanged row count must not be mistaken for unchanged keys.
    table.loadFromFile(folder.file("other.bin"));
    table.setSortOrder({"Name"});
    add(table, 1, 2000, "FREE NOW");
    EXPECT_THROW(add(table, 7, 1000, "AGAIN"), Exception);
    table.cancel();
    EXPECT_EQ(rows(table), (std::vector<std::string>{"1/2000 FREE NOW", "7/1000 OTHER",
                                                     "7/2000 OTHER", "7/3000 OTHER",
                                                     "7/4000 OTHER"}));
}

TEST(MemoryTableOrderTest, TheUniqueKeyHoldsUnderASortOrder) {
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    table.append();
    table.setFieldValue("FileID", 3);
    table.setFieldValue("StatementID", 1000);
    // ZULU sorts last, far from the ALPHA row that owns the key 3/1000. Comparing a new row only
    // with its neighbours in the sort order would miss the clash.
    table.setFieldValue("Name", "ZULU");
    EXPECT_THROW(table.post(), Exception);
    table.cancel();
    // An edit that keeps its own key is no violation; one onto another's key is.
    ASSERT_TRUE(table.locate("Name", "BETA"));
    table.edit();
    table.setFieldValue("Name", "BRAVO");
    EXPECT_NO_THROW(table.post());
    // The posted row is still current, so this edits BRAVO at 2/1000. Setting the file to 1 makes
    // the key 1/1000, which belongs to GAMMA.
    table.edit();
    table.setFieldValue("FileID", 1);
    EXPECT_THROW(table.post(), Exception);
    table.cancel();
    // A deleted key may come again.
    ASSERT_TRUE(table.locate("Name", "BRAVO"));
    table.remove();
    EXPECT_NO_THROW(add(table, 2, 1000, "BACK"));
    // Emptying the table must release the keys too: 1/1000 was GAMMA's and can be posted again.
    table.emptyTable();
    EXPECT_NO_THROW(add(table, 1, 1000, "AGAIN"));
    EXPECT_EQ(table.recordCount(), 1u);
}

TEST(MemoryTableOrderTest, AnUnknownSortFieldIsRefusedAndChangesNothing) {
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    // The first name is valid and the second is not, so the whole list has to be checked before
    // any of it is applied.
    EXPECT_THROW(table.setSortOrder({"Name", "Nothing"}), Exception);
    EXPECT_EQ(table.sortOrder(), std::vector<std::string>{"Name"});
    EXPECT_EQ(rows(table).front(), "1/2000 ALPHA");
}

// Without a key there is nothing to break ties, so rows of equal name keep the order in which they
// were added: the A rows 2 and 4, then the B rows 1 and 3.
TEST(MemoryTableOrderTest, ATableWithoutIndexSortsStablyAndLoadsSorted) {
    MemoryTable table("PLAIN",
                      {{"Name", FieldType::String, 10, false}, {"N", FieldType::Int32, 0, false}});
    table.open();
    for (auto [name, n] :
         std::vector<std::pair<std::string, int>>{{"B", 1}, {"A", 2}, {"B", 3}, {"A", 4}}) {
        table.append();
        table.setFieldValue("Name", name);
        table.setFieldValue("N", n);
        table.post();
    }
    table.setSortOrder({"Name"});
    std::vector<int> order;
    for (table.first(); !table.eof(); table.next())
        order.push_back(table.fieldValue("N").toInt32());
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));

    testsupport::TempFolder folder;
    MemoryTable unsorted("PLAIN", table.fields());
    unsorted.open();
    for (int n : {5, 6}) {
        unsorted.append();
        // The file holds Z before C. The loading table still has its sort order by name, so C must
        // come first after the load.
        unsorted.setFieldValue("Name", n == 5 ? "Z" : "C");
        unsorted.setFieldValue("N", n);
        unsorted.post();
    }
    unsorted.saveToFile(folder.file("plain.bin"));
    table.loadFromFile(folder.file("plain.bin"));
    table.first();
    EXPECT_EQ(table.fieldValue("Name").toString(), "C");
}

// The visible rows are listed in key order, since they are compared as a sequence and the tests
// set no sort order.
struct ConditionCase {
    const char* name;
    std::vector<FilterCondition> conditions;
    std::vector<std::string> visible;
};

class MemoryTableConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// Conditions are joined by "and". The record count has to agree with the walk, so it counts
// visible rows rather than stored ones.
TEST_P(MemoryTableConditionTest, ShowsTheRowsThatMeetEveryCondition) {
    MemoryTable table = filled();
    table.setFilterConditions(GetParam().conditions);
    table.setFiltered(true);
    EXPECT_EQ(rows(table), GetParam().visible);
    EXPECT_EQ(table.recordCount(), GetParam().visible.size());
    EXPECT_EQ(table.filterConditions().size(), GetParam().conditions.size());
}

// The function at the end turns each case's name into part of the test name. GoogleTest allows
// only letters, digits and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Conditions, MemoryTableConditionTest,
    ::testing::Values(
        ConditionCase{"NoConditionShowsAll",
                      {},
                      {"1/1000 GAMMA", "1/2000 ALPHA", "2/1000 BETA", "3/1000 ALPHA"}},
        // GAMMA has no CallTo: a null is not 0, and not "other than 1" either.
        ConditionCase{"EqualsZeroSkipsNull", {{"CallTo", Comparison::Equal, 0}}, {"2/1000 BETA"}},
        ConditionCase{"NotEqualSkipsNull",
                      {{"CallTo", Comparison::NotEqual, 1}},
                      {"1/2000 ALPHA", "2/1000 BETA"}},
        ConditionCase{
            "Greater", {{"CallTo", Comparison::Greater, 0}}, {"1/2000 ALPHA", "3/1000 ALPHA"}},
        ConditionCase{"AllMustHold",
                      {{"FileID", Comparison::Equal, 1}, {"StatementID", Comparison::Less, 2000}},
                      {"1/1000 GAMMA"}},
        ConditionCase{
            "LessOrEqualAndGreaterOrEqual",
            {{"FileID", Comparison::GreaterOrEqual, 2}, {"FileID", Comparison::LessOrEqual, 2}},
            {"2/1000 BETA"}},
        ConditionCase{
            "TextEquals", {{"Name", Comparison::Equal, "ALPHA"}}, {"1/2000 ALPHA", "3/1000 ALPHA"}},
        ConditionCase{"TextIsCaseSensitive", {{"Name", Comparison::Equal, "alpha"}}, {}}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

TEST(MemoryTableOrderTest, ConditionsAreCheckedAndForgottenByOtherFilters) {
    MemoryTable table = filled();
    // Conditions are checked when they are set, not when a row is tested: an unknown field, a text
    // that is no integer and a comparison with null are each refused.
    EXPECT_THROW(table.setFilterConditions({{"Nothing", Comparison::Equal, 1}}), Exception);
    EXPECT_THROW(table.setFilterConditions({{"CallTo", Comparison::Equal, "x"}}), Exception);
    EXPECT_THROW(table.setFilterConditions({{"CallTo", Comparison::Equal, Variant::null()}}),
                 Exception);
    table.setFilterConditions({{"CallTo", Comparison::Equal, 0}});
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), 1u);
    // The filter stays switched on while its content is replaced, so the count goes at once from
    // the one row with CallTo 0 to the two ALPHA rows.
    table.setFilterEquals("Name", "ALPHA");
    EXPECT_TRUE(table.filterConditions().empty());
    EXPECT_EQ(table.recordCount(), 2u);
    table.setFilterConditions({{"CallTo", Comparison::Equal, 0}});
    // Drops the conditions and switches filtering off as well, which is why all four rows count
    // again.
    table.clearFilter();
    EXPECT_TRUE(table.filterConditions().empty());
    EXPECT_EQ(table.recordCount(), 4u);
}

TEST(MemoryTableOrderTest, AFilterAndASortOrderWorkTogether) {
    MemoryTable table = filled();
    table.setSortOrder({"Name"});
    table.setFilterConditions({{"CallTo", Comparison::Greater, 0}});
    table.setFiltered(true);
    add(table, 0, 1000, "AAA", 2);
    // Posting a row that the filter hides is no error. Its null does not count as greater than 0,
    // so AAB is stored but missing from the listing, as are BETA with 0 and GAMMA with null.
    add(table, 0, 2000, "AAB", Variant::null());
    EXPECT_EQ(rows(table),
              (std::vector<std::string>{"0/1000 AAA", "1/2000 ALPHA", "3/1000 ALPHA"}));
}

} // namespace
