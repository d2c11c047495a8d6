// SetIn on a real SQLite source database: the IN rows a selection makes, with
// duplicates dropped and connectives by kind, statement items skipped, and the
// caption, window name and kept items of a track.

#include "QueryFixture.h"

#include <query/TrackScope.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using query::Connective;

// "attribute=value connective" per row, joined by " | ".
std::string rowsText(const query::CriteriaStack& in) {
    std::string text;
    for (const query::CriteriaRow& row : in.rows()) {
        if (!text.empty())
            text += " | ";
        text += row.attribute < 0 ? std::string("-")
                                  : std::string(query::inAttributes()[row.attribute].text);
        text += "=" + row.value + (row.operatorIndex > 0 ? "?" : "");
        text += row.connective == Connective::And  ? " And"
                : row.connective == Connective::Or ? " Or"
                                                   : " End";
    }
    return text;
}

struct Item {
    std::int32_t file = 0, system = 0, computer = 0, application = 0, package = 0, object = 0,
                 entry = 0, statement = 0;
};

class TrackScopeTest : public querytest::QueryFixture {
protected:
    void SetUp() override {
        startWithDatabase();
        handles.bind(*db);
        main = addFile(30360, "Main.cs");
        addObject(main, 1000, 30360, "ORDERS", "class", 1);
        addEntry(main, 1000, 1000, "OPEN");
        addEntry(main, 1000, 2000, "CLOSE");
        other = addFile(30360, "Other.cs");
        addObject(other, 1000, 30360, "STOCK", "class", 1);
        addPackage(main, 7, "SHOP", "namespace", "Main.cs");
        addPackage(other, 8, "STORE", "namespace", "Other.cs");
        db->QZATTRIBUTE_Append(3, "BILLING");
        billing = db->LastAttributeID;
        commit();
    }

    std::string scope(const std::vector<Item>& list, const std::string& track = "",
                      TQZDataAccessInterface* connection = nullptr, bool noConnection = false) {
        TQZItems items;
        for (const Item& i : list)
            items.AddItem(i.file, i.system, i.computer, i.application, i.package, i.object, i.entry,
                          i.statement, 0);
        query::CriteriaStack in(query::CriteriaKind::In);
        in.addRow(4, 0, "STALE", 0);
        result = query::setIn(items, track, noConnection ? nullptr : (connection ? connection : db),
                              handles, in, trackItems);
        return rowsText(in);
    }

    query::QueryHandles handles;
    std::int32_t main = 0;
    std::int32_t other = 0;
    std::int32_t billing = 0;
    // The attributes of the first file: SYS, HOST and APP.
    const std::int32_t sys = 1, host = 2, app = 3;
    query::TrackScope result;
    std::unique_ptr<TQZItems> trackItems;
};

TEST_F(TrackScopeTest, TwoEntriesOfOneObjectGiveFourRows) {
    EXPECT_EQ(scope({{.file = main, .object = 1000, .entry = 1000},
                     {.file = main, .object = 1000, .entry = 2000}}),
              "Entrys Name=OPEN And | Objects Name=ORDERS Or | Entrys Name=CLOSE And | "
              "Objects Name=ORDERS End");
    EXPECT_FALSE(result.inCaption);
    EXPECT_FALSE(trackItems);
}

TEST_F(TrackScopeTest, TheConnectiveTable) {
    const std::vector<std::pair<std::vector<Item>, std::string>> cases{
        // An object after an entry of the same object is a duplicate.
        {{{.file = main, .object = 1000, .entry = 1000}, {.file = main, .object = 1000}},
         "Entrys Name=OPEN And | Objects Name=ORDERS End"},
        // An object after an object of another file: Or.
        {{{.file = main, .object = 1000}, {.file = other, .object = 1000}},
         "Objects Name=ORDERS Or | Objects Name=STOCK End"},
        // An entry after an object item: And.
        {{{.file = other, .object = 1000}, {.file = main, .object = 1000, .entry = 2000}},
         "Objects Name=STOCK And | Entrys Name=CLOSE And | Objects Name=ORDERS End"},
        // Packages: Or after a package or an object, And after anything else.
        {{{.file = main, .package = 7}, {.file = other, .package = 8}},
         "Packages Name=SHOP Or | Packages Name=STORE End"},
        {{{.system = sys}, {.file = main, .package = 7}},
         "Systems Name=SYS And | Packages Name=SHOP End"},
        // An application after its system: And; two applications: Or.
        {{{.system = sys}, {.system = sys, .application = app}},
         "Systems Name=SYS And | Applications Name=APP End"},
        {{{.application = app}, {.application = billing}},
         "Applications Name=APP Or | Applications Name=BILLING End"},
        {{{.system = sys, .computer = host}, {.computer = host, .application = app}},
         "Computers Name=HOST And | Applications Name=APP End"},
        {{{.application = app}, {.computer = host}},
         "Applications Name=APP Or | Computers Name=HOST End"},
        // Systems are always joined with Or; the same identifier twice is one row.
        {{{.system = sys}, {.system = sys}, {.file = 0}}, "Systems Name=SYS End"},
        // Items that name nothing in the database make no row, and the first row made
        // joins nothing before it.
        {{{.file = main, .object = 9000},
          {.file = main, .object = 1000, .entry = 9000},
          {.file = other, .object = 1000}},
         "Objects Name=STOCK End"},
        // A duplicate is dropped even when the earlier item made no row.
        {{{.file = main, .object = 1000, .entry = 9000}, {.file = main, .object = 1000}}, "-= End"},
        // Statement items are skipped.
        {{{.file = main, .object = 1000, .entry = 1000, .statement = 3000},
          {.file = other, .object = 1000}},
         "Objects Name=STOCK End"},
        // Nothing left: one empty row.
        {{}, "-= End"},
    };
    for (const auto& [items, rows] : cases) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(scope(items), rows);
    }
}

TEST_F(TrackScopeTest, WithoutAConnectionEveryLookUpFails) {
    EXPECT_EQ(scope({{.file = main, .object = 1000}}, "", nullptr, true), "-= End");
}

TEST_F(TrackScopeTest, ATrackIsKeptAndNamesTheBoxAndTheWindow) {
    TQZItems items;
    const std::vector<std::string> texts{"MAIN", "INIT", "SKIPPED", "CALC"};
    items.AddItem(main, 0, 0, 0, 0, 1000, 1000, 0, 0);
    items.AddItem(main, 0, 0, 0, 0, 1000, 2000, 0, 0);
    items.AddItem(main, 0, 0, 0, 0, 1000, 2000, 4000, 0);
    items.AddItem(other, 0, 0, 0, 0, 1000, 0, 0, 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        items.AddText(texts[i]);
        items.AddLevel(static_cast<std::int32_t>(i + 1));
        items.AddParentText(i == 0 ? "" : std::to_string(main) + ";1000;1000");
    }
    query::CriteriaStack in(query::CriteriaKind::In);
    in.addRow(-1, -1, "", 0);
    int repaints = 0;
    result = query::setIn(items, "Entry Track TopDown Execution Order", db, handles, in, trackItems,
                          [&repaints] { ++repaints; });
    EXPECT_EQ(repaints, 4);
    EXPECT_EQ(in.count(), 0);
    EXPECT_EQ(result.inCaption, " In Entry Track MAIN - CALC Execution Order: ");
    EXPECT_EQ(result.windowName, "MAIN - CALC Track Query");
    ASSERT_TRUE(trackItems);
    ASSERT_EQ(trackItems->Count(), 3);
    EXPECT_EQ(trackItems->GetItem(1).GetItemID(), std::to_string(main) + ":0:0:0:0:1000:2000:0:0");
    EXPECT_EQ(trackItems->Texts, (std::vector<std::string>{"MAIN", "INIT", "CALC"}));
    EXPECT_EQ(trackItems->Levels, (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(trackItems->GetParentText(2), std::to_string(main) + ";1000;1000");
    EXPECT_TRUE(trackItems->Icons.empty());
    // A second hand-over appends to the kept track.
    query::setIn(items, "Object Track BottomUp", db, handles, in, trackItems);
    EXPECT_EQ(trackItems->Count(), 6);
}

TEST_F(TrackScopeTest, EveryOtherTrackIsAnObjectTrack) {
    TQZItems items;
    items.AddItem(main, 0, 0, 0, 0, 1000, 0, 0, 0);
    items.AddText("ORDERS");
    items.AddItem(main, 0, 0, 0, 0, 1000, 1000, 3000, 0);
    items.AddText("LINE");
    query::CriteriaStack in(query::CriteriaKind::In);
    result = query::setIn(items, "Code Track TopDown", db, handles, in, trackItems);
    EXPECT_EQ(result.inCaption, " In Object Track ORDERS - LINE: ");
    EXPECT_EQ(result.windowName, "ORDERS - LINE Track Query");
    ASSERT_TRUE(trackItems);
    EXPECT_EQ(trackItems->Count(), 1);
}

TEST_F(TrackScopeTest, ATrackWithoutItemsLeavesAPlainInBox) {
    TQZItems items;
    query::CriteriaStack in(query::CriteriaKind::In);
    result = query::setIn(items, "Entry Track TopDown", db, handles, in, trackItems);
    EXPECT_FALSE(result.inCaption);
    EXPECT_FALSE(result.windowName);
    EXPECT_EQ(in.count(), 1);
}

} // namespace
