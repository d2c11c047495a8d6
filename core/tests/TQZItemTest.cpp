// Items, hand-over lists and their identifiers.

#include <core/TQZDataItem.h>
#include <core/TQZItem.h>
#include <core/TQZItems.h>

#include <gtest/gtest.h>

namespace {

TEST(TQZItemTest, ConstructorTakesEntryBeforeStatementAndTheIdKeepsThatOrder) {
    TQZItem item(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(item.EntryID, 7);
    EXPECT_EQ(item.StatementID, 8);
    EXPECT_EQ(item.GetItemID(), "1:2:3:4:5:6:7:8:9");
    EXPECT_EQ(TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0).GetItemID(), "0:3:0:0:0:0:0:0:0");
    EXPECT_EQ(TQZItem(-1, 0, 0, 0, 0, 2000, 0, 0, 0).GetItemID(), "-1:0:0:0:0:2000:0:0:0");
}

TEST(TQZItemTest, DataItemTakesEntryBeforeStatement) {
    TQZDataItem data("AMOUNT", "REC", 1, 1000, 0, 2, 2000, 3000, 4000, 5000, 20550);
    EXPECT_EQ(data.EntryID, 3000);
    EXPECT_EQ(data.StatementID, 4000);
    EXPECT_EQ(data.WordID, 5000);
    EXPECT_EQ(data.LanguageID, 20550);
}

TEST(TQZItemTest, ListsAreAppendedSeparately) {
    TQZItems items;
    EXPECT_EQ(items.Count(), 0);
    items.AddItem(1, 0, 0, 0, 0, 1000, 0, 0, 0);
    items.AddItem(2, 0, 0, 0, 0, 2000, 1000, 0, 0);
    items.AddItem(3, 0, 0, 0, 0, 3000, 0, 1000, 0);
    items.AddText("PROGRAM-A");
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetText(0), "PROGRAM-A");
    EXPECT_EQ(items.GetItem(1).EntryID, 1000);
    EXPECT_EQ(items.GetItem(2).StatementID, 1000);

    items.AddLevel(1);
    items.SetLevel(0, 5);
    EXPECT_EQ(items.GetLevel(0), 5);

    items.AddParentText("        No Parent        ");
    items.AddParentFileID(-1);
    items.AddIcon(16);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_TRUE(items.Levels.empty());
    EXPECT_TRUE(items.Texts.empty());
    EXPECT_TRUE(items.ParentTexts.empty());
    EXPECT_TRUE(items.ParentFileIDs.empty());
    EXPECT_TRUE(items.Icons.empty());
}

} // namespace
