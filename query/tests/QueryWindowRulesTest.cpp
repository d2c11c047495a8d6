// The count label, the [QUERY] keys that hide columns, the columns a statements
// search hides, and when a scroll reads further hits.

#include <query/QueryWindowRules.h>

#include <platform/AtomicFile.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A progress of -1 gives "more than" the rows read, and hits of -1 give ">=" with the row count:
// -1, -1 and 39 read ">= 39 hits in more than 39 Statements". With no rows the ">=" is dropped.
struct LabelCase {
    int hits;
    int progress;
    std::size_t rows;
    const char* label;
};

class CountLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CountLabelTest, ReadsTheCountsOfTheLastSearch) {
    EXPECT_EQ(query::countLabel(GetParam().hits, GetParam().progress, GetParam().rows),
              GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, CountLabelTest,
    ::testing::Values(LabelCase{15, 12, 12, "15 hits in 12 Statements"},
                      LabelCase{-1, -1, 39, ">= 39 hits in more than 39 Statements"},
                      LabelCase{-1, 0, 0, "0 hits in 0 Statements"},
                      LabelCase{120, -1, 39, "120 hits in more than 39 Statements"},
                      LabelCase{-1, 5, 5, ">= 5 hits in 5 Statements"},
                      LabelCase{0, 0, 0, "0 hits in 0 Statements"}));

struct HideCase {
    const char* ini;
    bool system;
    bool computer;
    bool application;
};

class HideFlagsTest : public ::testing::TestWithParam<HideCase> {};

// The value must be Yes in exactly this case, so yes and YES hide nothing. Section and key names
// match in either case, and blanks around the equals sign do not count.
TEST_P(HideFlagsTest, OnlyYesExactlyHides) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("VN.ini");
    platform::writeFileAtomically(path, GetParam().ini);
    const query::HideColumnFlags flags = query::readHideFlags(path);
    EXPECT_EQ(flags.HideSystemColumn, GetParam().system);
    EXPECT_EQ(flags.HideComputerColumn, GetParam().computer);
    EXPECT_EQ(flags.HideApplicationColumn, GetParam().application);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HideFlagsTest,
    ::testing::Values(
        HideCase{"[QUERY]\r\nHIDESYSTEM=Yes\r\n", true, false, false},
        HideCase{"[QUERY]\r\nHIDESYSTEM=yes\r\nHIDECOMPUTER=YES\r\n", false, false, false},
        HideCase{"[query]\nhidecomputer = Yes\nHIDEAPPLICATION=Yes\n", false, true, true},
        HideCase{"[QUERY]\nHIDESYSTEM=\n", false, false, false},
        HideCase{"[LOAD]\nHIDESYSTEM=Yes\n", false, false, false}));

TEST(HideFlagsTest, AMissingFileHidesNothing) {
    testsupport::TempFolder folder;
    const query::HideColumnFlags flags = query::readHideFlags(folder.file("VN.ini"));
    EXPECT_FALSE(flags.HideSystemColumn || flags.HideComputerColumn || flags.HideApplicationColumn);
}

TEST(ColumnsToHideTest, HidesTheListedColumnsTheFlagsOnceAndTheLaterColumns) {
    query::HideColumnFlags flags;
    flags.HideSystemColumn = true;
    flags.HideApplicationColumn = true;
    // Of seventeen columns, 4 comes from the list, 0 and 2 from the system and application flags,
    // and 6 to 16 are the later ones. The listed 40 is beyond the last column and is dropped. The
    // call also clears the flags in the caller's object.
    std::set<int> hidden = query::columnsToHide({4, 40}, flags, 17);
    std::set<int> expected{0, 2, 4};
    for (int c = 6; c < 17; ++c)
        expected.insert(c);
    EXPECT_EQ(hidden, expected);
    EXPECT_FALSE(flags.HideSystemColumn);
    EXPECT_FALSE(flags.HideApplicationColumn);
    // The flags hide once; the second time only the list and the later columns.
    hidden = query::columnsToHide({}, flags, 17);
    EXPECT_EQ(hidden.count(0), 0u);
    // The set is ordered, so a first element of 6 proves that none of the columns 0 to 5 is
    // hidden.
    EXPECT_EQ(*hidden.begin(), 6);
}

// The arguments are, in order: a read is under way, the list is at its end, a search has run,
// every hit is read. Each false case changes one of them from the true case.
TEST(ReadsMoreOnScrollTest, OnlyAtTheEndWhileHitsRemainAndNothingFills) {
    EXPECT_TRUE(query::readsMoreOnScroll(false, true, true, false));
    EXPECT_FALSE(query::readsMoreOnScroll(true, true, true, false));   // a read is under way
    EXPECT_FALSE(query::readsMoreOnScroll(false, false, true, false)); // not at the end
    EXPECT_FALSE(query::readsMoreOnScroll(false, true, false, false)); // no search yet
    EXPECT_FALSE(query::readsMoreOnScroll(false, true, true, true));   // every hit read
}

} // namespace
