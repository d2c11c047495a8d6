// The string list: line splitting and joining, sorted mode without regard to case,
// the duplicates policy, and object slots that move with their lines.

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::StringList;

// Drives StringList through its public calls and compares the whole content by way of linesOf(),
// and the attached objects by way of slotOf(). Sorting is a mode of the list: while it is on,
// add() chooses the position, the duplicates policy applies, and calls that name a position for a
// line are refused. Searches ignore case in both modes. Lines and their objects have to stay
// paired through every insert, sort and removal.
std::vector<std::string> linesOf(const StringList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// The cast throws std::bad_any_cast when the slot is empty or holds another type, which fails the
// test.
int slotOf(const StringList& list, std::size_t index) {
    return std::any_cast<int>(list.object(index));
}

TEST(StringListTest, SetTextEndsALineAtEachKindOfLineEnd) {
    struct Row {
        const char* name;
        std::string_view text;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end, but LF CR as two: in "a\n\rb" the LF ends "a", the CR ends an
    // empty line, and "b" remains. A line end at the very end of the text starts no further line.
    const Row rows[] = {
        {"empty", "", {}},
        {"one-line-no-end", "a", {"a"}},
        {"lf", "a\nb", {"a", "b"}},
        {"cr-lf", "a\r\nb", {"a", "b"}},
        {"lone-cr", "a\rb", {"a", "b"}},
        {"final-lf-adds-no-line", "a\n", {"a"}},
        {"final-cr-lf-adds-no-line", "a\r\n", {"a"}},
        {"final-cr-adds-no-line", "a\r", {"a"}},
        {"only-line-end", "\n", {""}},
        {"blank-lines-count-alike", "a\n\nb\r\n\r\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
        {"lf-cr-is-two-ends", "a\n\rb", {"a", "", "b"}},
        {"blanks-kept", " a \n\tb", {" a ", "\tb"}},
        {"utf8", "Größe\r€", {"Größe", "€"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StringList list;
        // This line must be gone afterwards, since setText replaces the content and does not
        // append.
        list.add("old");
        list.setText(row.text);
        EXPECT_EQ(linesOf(list), row.lines);
    }
}

TEST(StringListTest, TextEndsEveryLineSoItReadsBackTheSame) {
    StringList list;
    list.add("a");
    list.add("");
    list.add("c");
    EXPECT_EQ(list.text(), "a\n\nc\n");
    EXPECT_EQ(list.text("\r\n"), "a\r\n\r\nc\r\n");

    StringList copy;
    copy.setText(list.text("\r\n"));
    EXPECT_EQ(linesOf(copy), linesOf(list));
    // No lines give an empty text, while a single blank line gives one line end, so the two stay
    // distinct when read back.
    EXPECT_EQ(StringList().text(), "");
}

TEST(StringListTest, UnsortedListKeepsOrderAndFindsWithoutRegardToCase) {
    StringList list;
    EXPECT_EQ(list.add("Zeta"), 0u);
    EXPECT_EQ(list.add("alpha"), 1u);
    EXPECT_EQ(list.add("ÉCOLE"), 2u);
    list.insert(1, "Mid");
    // An index equal to count() is allowed and appends.
    list.insert(list.count(), "Last");
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"Zeta", "Mid", "alpha", "ÉCOLE", "Last"}));

    EXPECT_EQ(list.indexOf("ALPHA"), 2u);
    EXPECT_EQ(list.indexOf("école"), 3u);
    EXPECT_EQ(list.indexOf("alph"), std::nullopt);
    const StringList::FindResult missing = list.find("nothing");
    EXPECT_FALSE(missing.found);
    // In an unsorted list a missing line has no natural place, so the index answered is the one
    // past the end.
    EXPECT_EQ(missing.index, list.count());

    list.remove(0);
    // After the removal of "Zeta", index 0 is "Mid", and that is the line replaced.
    list.setString(0, "First");
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"First", "alpha", "ÉCOLE", "Last"}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(StringListTest, SortedAddPutsEachLineInItsPlaceWithoutRegardToCase) {
    StringList list;
    list.setSorted(true);
    for (const char* line : {"delta", "Bravo", "ÿes", "alpha", "Charlie", "Ÿa", "écho", "Echo"})
        list.add(line);
    // Compared folded to upper case, byte by byte: Latin-1 letters sort after ASCII,
    // and Ÿ (U+0178) after them; equal lines keep the order they came in.
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta", "Echo",
                                                       "écho", "Ÿa", "ÿes"}));

    const StringList::FindResult charlie = list.find("CHARLIE");
    EXPECT_TRUE(charlie.found);
    EXPECT_EQ(charlie.index, 2u);
    const StringList::FindResult between = list.find("beta");
    EXPECT_FALSE(between.found);
    // When nothing matches, the index is where the line would be inserted: BETA comes after ALPHA
    // at 0 and before BRAVO at 1.
    EXPECT_EQ(between.index, 1u);
    const StringList::FindResult zulu = list.find("zulu"); // Z sorts before É
    EXPECT_FALSE(zulu.found);
    // ZULU comes after Echo at 4 and before écho at 5, whose first folded byte lies above ASCII.
    EXPECT_EQ(zulu.index, 5u);
    // Folding changes case but drops no accents, so a plain Y does not match ÿ.
    EXPECT_EQ(list.indexOf("YES"), std::nullopt);
    EXPECT_EQ(list.indexOf("ŸES"), 7u);
}

TEST(StringListTest, TurningSortedOnSortsStablyAndForbidsPositionalChanges) {
    StringList list;
    list.setText("b\nA\nB\na\n");
    list.setSorted(true);
    // Lines equal but for case keep their earlier order: "A" came before "a", and "b" before "B".
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"A", "a", "b", "B"}));
    // A position chosen by the caller could break the sort order that find() depends on, so both
    // calls throw and leave the list alone.
    EXPECT_THROW(list.insert(0, "x"), platform::Exception);
    EXPECT_THROW(list.setString(0, "x"), platform::Exception);
    EXPECT_EQ(list.count(), 4u);

    list.setSorted(false);
    list.insert(0, "z");
    EXPECT_EQ(list[0], "z");
}

TEST(StringListTest, DuplicatesPolicyDecidesAnEqualLineInSortedMode) {
    StringList accept;
    accept.setSorted(true);
    accept.add("Name", 1);
    EXPECT_EQ(accept.add("b", 2), 0u);
    // An accepted duplicate goes behind its equals: "b" is at 0 and "Name" at 1, so "NAME" lands
    // at 2.
    EXPECT_EQ(accept.add("NAME", 3), 2u);
    EXPECT_EQ(linesOf(accept), (std::vector<std::string>{"b", "Name", "NAME"}));
    // Among equal lines find() answers the first.
    EXPECT_EQ(accept.find("name").index, 1u);

    StringList ignore;
    ignore.setSorted(true);
    ignore.setDuplicates(StringList::Duplicates::Ignore);
    ignore.add("b", 1);
    ignore.add("Name", 2);
    // The result is the index of the line already there. The new spelling and its object 3 are
    // both dropped, so slot 1 still holds 2.
    EXPECT_EQ(ignore.add("NAME", 3), 1u);
    EXPECT_EQ(linesOf(ignore), (std::vector<std::string>{"b", "Name"}));
    EXPECT_EQ(slotOf(ignore, 1), 2);

    StringList error;
    error.setSorted(true);
    error.setDuplicates(StringList::Duplicates::Error);
    error.add("Name");
    try {
        error.add("nAME");
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "String list does not allow duplicates");
    }
    EXPECT_EQ(linesOf(error), (std::vector<std::string>{"Name"}));
}

TEST(StringListTest, DuplicatesPolicyAppliesToSetTextAndAFailureKeepsTheOldLines) {
    StringList list;
    list.setSorted(true);
    list.setDuplicates(StringList::Duplicates::Ignore);
    list.setText("b\nA\nB\na\nc");
    // The first spelling of each line wins: "B" falls to "b", and "a" to "A".
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"A", "b", "c"}));

    list.setDuplicates(StringList::Duplicates::Error);
    // The clash shows only at the third line, "X" against "x", yet neither "x" nor "y" may remain
    // in the list.
    EXPECT_THROW(list.setText("x\ny\nX"), platform::Exception);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(StringListTest, ObjectSlotsMoveWithTheirLines) {
    StringList list;
    list.add("c", 3);
    list.add("a", 1);
    list.add("b");
    // Index 2 is "b" at this point. Each object is now the rank of its line in sorted order, so
    // after sorting, slot i must hold i + 1.
    list.setObject(2, 2);
    list.insert(0, "d", 4);
    list.setSorted(true);
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (std::size_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(list[i]);
        EXPECT_EQ(slotOf(list, i), static_cast<int>(i) + 1);
    }

    list.add("bb", std::string("text slot"));
    // "bb" sorts between "b" at 1 and "c", so it takes index 2 and moves "c" with its object 3 to
    // index 3.
    EXPECT_EQ(std::any_cast<std::string>(list.object(2)), "text slot");
    EXPECT_EQ(slotOf(list, 3), 3);
    list.remove(1);
    EXPECT_EQ(list[1], "bb");
    EXPECT_EQ(slotOf(list, 2), 3);
}

TEST(StringListTest, AnIndexOutOfBoundsThrows) {
    StringList list;
    list.add("only");
    try {
        (void)list[1];
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        // The message carries the index that was asked for.
        EXPECT_EQ(e.message(), "String list index out of bounds (1)");
    }
    EXPECT_THROW((void)list.object(5), platform::Exception);
    EXPECT_THROW(list.setObject(1, 0), platform::Exception);
    EXPECT_THROW(list.remove(1), platform::Exception);
    // For insert, index 1 would still be valid here as an append, so 2 is the first one refused.
    EXPECT_THROW(list.insert(2, "x"), platform::Exception);
    EXPECT_EQ(list.count(), 1u);
}

} // namespace
