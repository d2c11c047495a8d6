// The engine's window list with plain objects: names that never repeat among
// open windows, references that never come back, and windows that vanish.

#include <engine/WindowList.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A name is the number of open names that begin with the kind, plus one, raised further while that
// name is taken. nextName only proposes a name and add stores it, so asking twice without adding
// gives the same answer.
TEST(WindowListTest, NamesCountTheOpenWindowsOfTheKind) {
    engine::WindowList list;
    QObject a, b, c;
    EXPECT_EQ(list.nextName("View"), "View [1]");
    list.add(list.nextName("View"), &a);
    list.add(list.nextName("Query"), &b);
    EXPECT_EQ(list.nextName("View"), "View [2]");
    EXPECT_EQ(list.nextName("Query"), "Query [2]");
    list.add("View [2]", &c);
    // A renamed window no longer counts for its kind.
    list.rename(&a, "Orders.vnv");
    // Only "View [2]" still counts, so the first try is 1 + 1 = 2, which is taken, and the next is
    // 3.
    EXPECT_EQ(list.nextName("View"), "View [3]"); // "View [2]" is open
    list.rename(&c, "Other");
    EXPECT_EQ(list.nextName("View"), "View [1]");
}

TEST(WindowListTest, ANameNeverRepeatsAnOpenOne) {
    struct Case {
        const char* name;
        std::vector<std::string> open;
        std::string next;
    };
    // Each row follows from counting: with 1 and 3 open the count of 2 proposes 3, which is taken,
    // so 4. "ViewX [1]" begins with "View" and is counted too, which skips a number but cannot
    // repeat a name.
    const Case cases[] = {
        {"empty", {}, "View [1]"},
        {"first-closed", {"View [2]"}, "View [3]"},
        {"middle-closed", {"View [1]", "View [3]"}, "View [4]"},
        {"last-closed", {"View [1]", "View [2]"}, "View [3]"},
        {"all-numbers-taken-above", {"View [2]", "View [3]", "View [4]"}, "View [5]"},
        {"a-kind-that-begins-alike", {"ViewX [1]"}, "View [2]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        engine::WindowList list;
        // Declared after the list, so the objects die first, while the list they drop out of still
        // exists.
        std::vector<std::unique_ptr<QObject>> windows;
        for (const std::string& name : row.open) {
            windows.push_back(std::make_unique<QObject>());
            list.add(name, windows.back().get());
        }
        EXPECT_EQ(list.nextName("View"), row.next);
    }
}

// Removing a window retires its reference: a number kept from a closed window must find nothing,
// not a later window.
TEST(WindowListTest, ReferencesAreNeverGivenTwice) {
    engine::WindowList list;
    QObject a, b, c;
    std::int64_t first = list.add("A", &a);
    std::int64_t second = list.add("B", &b);
    EXPECT_NE(first, second);
    EXPECT_TRUE(list.remove(&a));
    EXPECT_FALSE(list.remove(&a));
    std::int64_t third = list.add("C", &c);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_FALSE(list.findReference(first).has_value());
    ASSERT_TRUE(list.findReference(third).has_value());
    EXPECT_EQ(list.findReference(third)->window, &c);
    EXPECT_EQ(list.find(&b)->name, "B");
}

TEST(WindowListTest, AWindowDestroyedElsewhereDropsOut) {
    engine::WindowList list;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    list.add("A", &kept);
    std::int64_t reference = list.add("B", gone.get());
    // The object dies without a call to remove; the list has to notice by itself.
    gone.reset();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(list.findReference(reference).has_value());
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries().front().name, "A");
    // A leftover entry "B" would be counted here and give "B [2]".
    EXPECT_EQ(list.nextName("B"), "B [1]");
    // Null matches no entry, not even one whose window has died.
    EXPECT_FALSE(list.rename(nullptr, "X"));
    EXPECT_FALSE(list.remove(nullptr));
}

TEST(WindowListTest, ItemNamesAndTheirReferences) {
    EXPECT_EQ(engine::windowItemName(42), "IP42");
    struct Case {
        const char* itemName;
        std::optional<std::int64_t> reference;
    };
    // The prefix is case-sensitive and everything after it must be digits, so "IP4x" is refused,
    // not read as 4.
    const Case cases[] = {
        {"IP42", 42},
        {"IP1", 1},
        {"IP", std::nullopt},
        {"IPx", std::nullopt},
        {"IP4x", std::nullopt},
        {"ip4", std::nullopt},
        {"TileWindows1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.itemName);
        EXPECT_EQ(engine::windowReferenceOf(row.itemName), row.reference);
    }
}

} // namespace
