// The rules of work lists that need no spreadsheet program.

#include <office/WorkListRules.h>

#include <core/TQZItems.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Feeds plain strings and variants to the functions for commands, free rows and reasons, so no
// sheet, controller or database takes part. Three of the tests run over a table of cases and put
// the input or name into the trace, to tell which row failed. The free-row test hands in column A
// as a callback. The two reason functions fit together: reasonOf() puts the Reason Id and a blank
// in front, and reasonId() cuts that Id off again.
TEST(WorkListRulesTest, AKindIsFoundWhereItFirstOccurs) {
    struct Case {
        const char* command;
        const char* kind;
        int position;
    };
    // Positions count from 1, and 0 means not found. In the second case WorkList occurs at 5 and
    // again in the file name, and the 5 counts.
    const Case cases[] = {{"NewWorkList", "WorkList", 4},
                          {"OpenWorkList/w/WorkList.xlsx", "WorkList", 5},
                          {"AddToWorkList", "WorkList", 6},
                          {"OpenReport/w/WorkList.xlsx", "Report", 5},
                          {"NewReport", "WorkList", 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(office::kindPosition(row.command, row.kind), row.position);
    }
}

TEST(WorkListRulesTest, AnIdTooLargeToFollowFails) {
    // 2147483647 is the largest 32-bit int, so an Id one higher would overflow.
    const std::vector<platform::Variant> ids{1, 2147483647.0};
    auto columnA = [&](int Row) {
        // The first data row is index 0. A smaller Row would wrap to a huge unsigned index and
        // read as empty too.
        const std::size_t i = static_cast<std::size_t>(Row - office::kFirstDataRow);
        return i < ids.size() ? ids[i] : platform::Variant();
    };
    EXPECT_THROW(office::nextFreeRow(columnA), platform::Exception);
    // Below the rows already walked, only what From says counts.
    const office::FreeRow free = office::nextFreeRow(columnA, {5, 3});
    // Row 5 is index 2, behind both Ids, and reads as empty, so the walk ends at once and From
    // comes back unchanged.
    EXPECT_EQ(free.row, 5);
    EXPECT_EQ(free.id, 3);
}

TEST(WorkListRulesTest, AReasonGivesItsFirstWordAsReasonId) {
    struct Case {
        const char* reason;
        const char* id;
    };
    // Only a blank ends the word: a leading blank leaves an empty Id, and a tab stays part of the
    // Id.
    const Case cases[] = {{"12 Faster batch", "12"},
                          {"12", "12"},
                          {" 12 Faster", ""},
                          {"", ""},
                          {"7\tx y", "7\tx"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(office::reasonId(row.reason), row.id);
    }
}

TEST(WorkListRulesTest, ABizAnalysisRowOffersAReasonOnlyWithNumbers) {
    using platform::Variant;
    struct Case {
        const char* name;
        Variant a, d, e, f;
        std::optional<std::string> reason;
    };
    // The parts come in the order f, d, e with one blank between them, and an empty part is
    // skipped, so 12, "" and "Impact" give "12 Impact". Both a and f must be numbers, but digits
    // held as text count, as "2" and "3" show.
    const Case cases[] = {
        {"all", 1, "To be", "Impact", 12, "12 To be Impact"},
        {"no-description", 1, "", "Impact", 12, "12 Impact"},
        {"id-as-text", std::string("2"), "x", "", std::string("3"), "3 x"},
        {"no-id", "x", "To be", "", 12, std::nullopt},
        {"no-reason-id", 1, "To be", "", Variant(), std::nullopt},
        {"text-reason-id", 1, "To be", "", "R1", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(office::reasonOf(row.a, row.d, row.e, row.f), row.reason);
    }
}

} // namespace
