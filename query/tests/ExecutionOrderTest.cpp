// Track searches in execution order on the real engine and its SQLite source
// database, each track handed over as the viewer hands it: the calling
// example's order numbers, the rows of an item that occurs twice, a hit that is
// itself a call, a sibling without rows, and chains whose depth once hung the
// renumbering.

#include "TrackFixture.h"

#include <query/ExecutionOrder.h>

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using querytest::kJava;
using querytest::kVariableUse;

class ExecutionOrderTest : public querytest::TrackFixture {
protected:
    void SetUp() override { startWithDatabase(); }

    // Every row, call rows included, as "object statement order call".
    static std::vector<std::string> allRows(TQZQuery& window) {
        platform::MemoryTable& r = window.CDS_QUERYRESULT;
        const bool filtered = r.filtered();
        r.setFiltered(false);
        std::vector<std::string> rows;
        for (r.first(); !r.eof(); r.next()) {
            const platform::Variant call = r.fieldValue("QRCallToIndex");
            rows.push_back(r.fieldValue("QRObjectName").toString() + " " +
                           std::to_string(r.fieldValue("QRStatementID").toInt32()) + " " +
                           std::to_string(r.fieldValue("QRExeOrder").toInt32()) + " " +
                           (call.isEmpty() ? std::string("-") : call.toString()));
        }
        r.setFiltered(filtered);
        r.first();
        return rows;
    }
};

TEST_F(ExecutionOrderTest, TheCallingExampleRunsAsTheProgramWould) {
    addCallingExample();
    commit();
    TQZQuery* window = searchTrack(callingTrack(), "Entry Track TopDown Execution Order", "total");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(shown(*window),
              (std::vector<std::string>{"MAIN 2000 10001", "CALC 1000 20001", "SCALE 1000 30001",
                                        "CALC 4000 39970", "MAIN 9000 39980"}));
    // The calls stay in the list, hidden, at the order number of their caller.
    EXPECT_EQ(allRows(*window), (std::vector<std::string>{"MAIN 2000 10001 -", "MAIN 5000 10001 2",
                                                          "CALC 1000 20001 -", "CALC 3000 20001 3",
                                                          "SCALE 1000 30001 -", "CALC 4000 39970 -",
                                                          "MAIN 9000 39980 -"}));
    EXPECT_EQ(window->lblOrderBy->text().toStdString(),
              "Order by: Entry in Track, Statement (Execution Order)");
    EXPECT_FALSE(window->cbIncludeRules->isHidden());
    // The call rows carry their caller's names.
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    r.setFiltered(false);
    ASSERT_TRUE(r.locate({"QRFileID", "QRStatementID"}, {mainFile, 5000}));
    EXPECT_EQ(r.fieldValue("QRRow").toString(), "calc();");
    EXPECT_EQ(r.fieldValue("QREntryName").toString(), "MAIN");
    EXPECT_EQ(r.fieldValue("QRSystemName").toString(), "SYS");
    EXPECT_EQ(r.fieldValue("QRWordID").toInt32(), 0);
    EXPECT_EQ(r.fieldValue("QRLanguageID").toInt32(), kJava);
}

TEST_F(ExecutionOrderTest, AnItemTwiceInAnObjectTrackGivesItsRowsTwice) {
    const std::int32_t file = addFile(kJava, "Main.java");
    addObject(file, 1000, kJava, "ORDERS", "class", 5);
    addObject(file, 2000, kJava, "BILLING", "class", 5);
    addStatement(file, 1000, 0, 1000, "total;", "TOTAL", 438, 0);
    addStatement(file, 1000, 0, 2000, "total = 1;", "TOTAL", 438, 0);
    addStatement(file, 2000, 0, 3000, "total = 2;", "TOTAL", 438, 0);
    commit();
    TQZQuery* window = searchTrack({{file, 1000, 0, "ORDERS", 1, -1},
                                    {file, 2000, 0, "BILLING", 2, 0},
                                    {file, 1000, 0, "ORDERS", 3, 1}},
                                   "Object Track TopDown Execution Order", "total");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shown(*window), (std::vector<std::string>{"ORDERS 1000 10000", "ORDERS 2000 10000",
                                                        "BILLING 3000 20000", "ORDERS 1000 30000",
                                                        "ORDERS 2000 30000"}));
    // Not in execution order, each statement is there once.
    TQZQuery* plain = searchTrack({{file, 1000, 0, "ORDERS", 1, -1},
                                   {file, 2000, 0, "BILLING", 2, 0},
                                   {file, 1000, 0, "ORDERS", 3, 1}},
                                  "Object Track TopDown", "total");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->CDS_QUERYRESULT.recordCount(), 3u);
}

TEST_F(ExecutionOrderTest, AHitThatIsACallKeepsItsCallIndex) {
    addCallingExample();
    // MAIN's calling statement uses "total" too.
    addWordAt(mainFile, 1000, 1000, 5000, "TOTAL", 438, 1);
    commit();
    TQZQuery* window = searchTrack(callingTrack(), "Entry Track TopDown Execution Order", "total");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shown(*window),
              (std::vector<std::string>{"MAIN 2000 10001", "MAIN 5000 10001", "CALC 1000 20001",
                                        "SCALE 1000 30001", "CALC 4000 39970", "MAIN 9000 39980"}));
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    r.setFiltered(false);
    ASSERT_TRUE(r.locate({"QRFileID", "QRStatementID"}, {mainFile, 5000}));
    EXPECT_EQ(r.fieldValue("QRCallToIndex").toInt32(), 2);
    EXPECT_GT(r.fieldValue("QRWordID").toInt32(), 1);
    // Not doubled by a call row.
    std::size_t rows = 0;
    for (r.first(); !r.eof(); r.next())
        rows += r.fieldValue("QRFileID").toInt32() == mainFile &&
                r.fieldValue("QRStatementID").toInt32() == 5000;
    EXPECT_EQ(rows, 1u);
}

TEST_F(ExecutionOrderTest, ACalledItemWithoutRowsAddsNoCallRow) {
    addCallingExample();
    addWordAt(mainFile, 1000, 1000, 2000, "COUNT", 438, 1);
    addWordAt(calcFile, 1000, 1000, 1000, "COUNT", 438, 1);
    commit();
    // Nothing of SCALE, the deepest item, is found: CALC's call to it is no row,
    // while MAIN's call to CALC, which has rows, is.
    TQZQuery* window = searchTrack(callingTrack(), "Entry Track TopDown Execution Order", "count");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(allRows(*window), (std::vector<std::string>{"MAIN 2000 10001 -", "MAIN 5000 10001 2",
                                                          "CALC 1000 20001 -"}));
}

TEST_F(ExecutionOrderTest, AChain1200LevelsDeepEnds) {
    // 1,200 entries, each calling the next at its statement 2000 and using
    // "total" before and after that call.
    constexpr int kDepth = 1200;
    const std::int32_t file = addFile(kJava, "Chain.java");
    addObject(file, 1000, kJava, "CHAIN", "class", 5);
    std::vector<querytest::TrackNode> nodes;
    for (int d = 0; d < kDepth; ++d) {
        const std::int32_t entry = 1000 * (d + 1);
        const std::int32_t base = 10000 * (d + 1);
        addEntry(file, 1000, entry, "E" + std::to_string(d));
        addStatement(file, 1000, entry, base + 1000, "total;", "TOTAL", 438, 1);
        addStatement(file, 1000, entry, base + 2000, "next();", "NEXT", 100, 1);
        addStatement(file, 1000, entry, base + 3000, "total;", "TOTAL", 438, 1);
        if (d > 0)
            addCall(file, 1000, entry, file, 1000, 1000 * d, 10000 * d + 2000);
        nodes.push_back({file, 1000, entry, "E" + std::to_string(d), d + 1, d - 1});
    }
    commit();
    TQZQuery* window = searchTrack(nodes, "Entry Track TopDown Execution Order", "total");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    const std::vector<std::string> rows = shown(*window);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 * kDepth));
    // Each entry's rows before its call run in track order; the top entry's
    // rows after its call come last of all.
    EXPECT_EQ(rows[0], "CHAIN 11000 10001");
    EXPECT_EQ(rows[1], "CHAIN 21000 20001");
    EXPECT_EQ(rows.back(), "CHAIN 13000 " + std::to_string(10000 * kDepth + 9990 - 10));
}

TEST_F(ExecutionOrderTest, ACallWhoseNextNumberIsItsOwnBlockEnds) {
    // E0 (level 1999) calls E1 twice; E2, a sibling of E1, follows it. After
    // a call into E1 the rows of E0 get 10000 x 2 + 9990 - 10 x 1999, which is
    // E0's own block: the second call would be taken again and again.
    const std::int32_t file = addFile(kJava, "Deep.java");
    addObject(file, 1000, kJava, "DEEP", "class", 5);
    for (int d = 0; d < 3; ++d) {
        const std::int32_t entry = 1000 * (d + 1);
        const std::int32_t base = 10000 * (d + 1);
        addEntry(file, 1000, entry, "E" + std::to_string(d));
        addStatement(file, 1000, entry, base + 1000, "total;", "TOTAL", 438, 1);
        addStatement(file, 1000, entry, base + 3000, "total;", "TOTAL", 438, 1);
    }
    addStatement(file, 1000, 1000, 12000, "e1();", "E1", 100, 1);
    addStatement(file, 1000, 1000, 12500, "e1();", "E1", 100, 1);
    addCall(file, 1000, 2000, file, 1000, 1000, 12000);
    addCall(file, 1000, 2000, file, 1000, 1000, 12500);
    commit();
    TQZQuery* window = searchTrack({{file, 1000, 1000, "E0", 1999, -1},
                                    {file, 1000, 2000, "E1", 2000, 0},
                                    {file, 1000, 3000, "E2", 2000, 0}},
                                   "Entry Track TopDown Execution Order", "total");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(window->CDS_QUERYRESULT.recordCount(), 6u);
}

TEST(TrackPartTest, ReadsKeyParentAndLevel) {
    struct Case {
        const char* value;
        std::int32_t file, object, entry, parentFile, parentObject, parentEntry;
        int level; // -1 for none
    };
    const Case cases[] = {
        {"7;1000;2000:.1", 7, 1000, 2000, 0, 0, 0, 1},
        {"7;1000;3000:7;1000;2000.2", 7, 1000, 3000, 7, 1000, 2000, 2},
        {"7;1000:7;500;0.12", 7, 1000, 0, 7, 500, 0, 12},
        {"7;1000;2000:", 7, 1000, 2000, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const query::TrackPart part = query::parseTrackPart(c.value);
        EXPECT_EQ(part.file, c.file);
        EXPECT_EQ(part.object, c.object);
        EXPECT_EQ(part.entry, c.entry);
        EXPECT_EQ(part.parentFile, c.parentFile);
        EXPECT_EQ(part.parentObject, c.parentObject);
        EXPECT_EQ(part.parentEntry, c.parentEntry);
        EXPECT_EQ(part.level.value_or(-1), c.level);
    }
}

} // namespace
