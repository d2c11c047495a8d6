// Items, hand-over lists and their identifiers.

#include <core/TQZDataItem.h>
#include <core/TQZItem.h>
#include <core/TQZItems.h>

#include <gtest/gtest.h>

namespace {

// Checks how items are numbered, collected and compared. The first tests pass a different number
// for each identifier, so swapped constructor arguments would show in the fields and in the id
// text. The list test fills the lists of TQZItems and clears them together. The last two cover the
// free functions: itemKind derives a kind from the identifiers that are set, and sameItem needs
// such a kind to know which identifiers to compare.
TEST(TQZItemTest, ConstructorTakesEntryBeforeStatementAndTheIdKeepsThatOrder) {
    TQZItem item(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(item.EntryID, 7);
    EXPECT_EQ(item.StatementID, 8);
    EXPECT_EQ(item.GetItemID(), "1:2:3:4:5:6:7:8:9");
    EXPECT_EQ(TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0).GetItemID(), "0:3:0:0:0:0:0:0:0");
    EXPECT_EQ(TQZItem(-1, 0, 0, 0, 0, 2000, 0, 0, 0).GetItemID(), "-1:0:0:0:0:2000:0:0:0");
}

// The last five arguments are object-like numbers up to the language, all different: the eighth,
// 3000, must land in EntryID and the ninth, 4000, in StatementID.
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
    // The same 1000 stands in the entry place here and in the statement place of the next item,
    // which the checks by index below tell apart.
    items.AddItem(2, 0, 0, 0, 0, 2000, 1000, 0, 0);
    items.AddItem(3, 0, 0, 0, 0, 3000, 0, 1000, 0);
    items.AddText("PROGRAM-A");
    // Count is the number of items; the added text does not raise it.
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetText(0), "PROGRAM-A");
    EXPECT_EQ(items.GetItem(1).EntryID, 1000);
    EXPECT_EQ(items.GetItem(2).StatementID, 1000);

    items.AddLevel(1);
    // Replaces the level added just before at index 0, so the list needs an entry there first.
    items.SetLevel(0, 5);
    EXPECT_EQ(items.GetLevel(0), 5);

    // Fills the remaining lists, so that the checks after Clear look at lists that held something.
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

// The identifiers are looked at from the deepest level up, and the first one set decides. Example:
// file 5, system 3, computer 4, application 6, package 2 and object 1000 give Object. Levels above
// may be 0, as in the entry row without a package, and a file number alone gives no kind.
TEST(TQZItemTest, AnItemIsOfTheKindOfItsDeepestIdentifier) {
    using core::ItemKind;
    struct Case {
        const char* name;
        TQZItem item;
        ItemKind kind;
    };
    // file, system, computer, application, package, object, entry, statement, word
    const Case cases[] = {
        {"nothing given", TQZItem(), ItemKind::None},
        {"a file alone", TQZItem(5, 0, 0, 0, 0, 0, 0, 0, 0), ItemKind::None},
        {"a system", TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0), ItemKind::System},
        {"a computer of a system", TQZItem(0, 3, 4, 0, 0, 0, 0, 0, 0), ItemKind::Computer},
        {"an application", TQZItem(0, 3, 4, 6, 0, 0, 0, 0, 0), ItemKind::Application},
        {"a package", TQZItem(5, 3, 4, 6, 2, 0, 0, 0, 0), ItemKind::Package},
        {"an object in a package", TQZItem(5, 3, 4, 6, 2, 1000, 0, 0, 0), ItemKind::Object},
        {"an entry", TQZItem(5, 0, 0, 0, 0, 1000, 2000, 0, 0), ItemKind::Entry},
        {"a statement", TQZItem(5, 0, 0, 0, 0, 1000, 2000, 3000, 0), ItemKind::Code},
        {"a word", TQZItem(5, 0, 0, 0, 0, 1000, 2000, 3000, 4), ItemKind::Data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::itemKind(c.item), c.kind);
    }
}

TEST(TQZItemTest, ItemsAreTheSameByTheIdentifiersOfTheirKind) {
    using core::ItemKind;
    const TQZItem object(5, 3, 0, 0, 0, 1000, 0, 0, 0);
    // Another system, the same object of the same file.
    EXPECT_TRUE(core::sameItem(ItemKind::Object, object, TQZItem(5, 9, 0, 0, 0, 1000, 0, 0, 0)));
    // The same object number in another file.
    EXPECT_FALSE(core::sameItem(ItemKind::Object, object, TQZItem(6, 3, 0, 0, 0, 1000, 0, 0, 0)));
    const TQZItem entry(5, 0, 0, 0, 0, 1000, 2000, 0, 0);
    EXPECT_FALSE(core::sameItem(ItemKind::Entry, entry, TQZItem(5, 0, 0, 0, 0, 1000, 3000, 0, 0)));
    // A package is known by its file and package number, 5 and 2 here; the differing system,
    // computer and application do not count.
    EXPECT_TRUE(core::sameItem(ItemKind::Package, TQZItem(5, 0, 0, 0, 2, 0, 0, 0, 0),
                               TQZItem(5, 1, 1, 1, 2, 0, 0, 0, 0)));
    // For a system only its own number 3 counts, so the file numbers 0 and 7 may differ.
    EXPECT_TRUE(core::sameItem(ItemKind::System, TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0),
                               TQZItem(7, 3, 0, 0, 0, 0, 0, 0, 0)));
    // Statements and words are never taken for one another, not even for themselves.
    const TQZItem word(5, 0, 0, 0, 0, 1000, 2000, 3000, 4);
    EXPECT_FALSE(core::sameItem(ItemKind::Data, word, word));
    const TQZItem statement(5, 0, 0, 0, 0, 1000, 2000, 3000, 0);
    EXPECT_FALSE(core::sameItem(ItemKind::Code, statement, statement));
}
