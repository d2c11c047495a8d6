#pragma once
// What the table tests of the brace languages (C# and Java) check alike: the
// class registered only while its package is loaded, the option bytes, break
// word rows by position, no break word hidden by an earlier prefix, and the
// reserved words as the fallback after every other keyword row.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>

#include <tests/support/LanguageTables.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One option byte: its name, the value the language has, the value it must have.
struct OptionByte {
    const char* name;
    bool value;
    bool expected;
};

// One break word row: where it stands and what it must be.
struct BreakWordRow {
    std::size_t number; // from 1, in table order
    const char* text;
    TWordType type;
};

class BraceLanguageTablesTest : public LanguageTablesTest {
protected:
    BraceLanguageTablesTest(std::string packageFile, std::string className)
        : LanguageTablesTest(std::move(packageFile), std::move(className)) {}

    void expectRegisteredWhileLoaded(const std::string& description) {
        EXPECT_EQ(package->description(), description);
        EXPECT_TRUE(platform::ClassRegistry::instance().contains(className));
        lang.reset();
        package->unload();
        EXPECT_FALSE(platform::ClassRegistry::instance().contains(className));
    }

    void expectOptions(std::span<const OptionByte> options) {
        for (const OptionByte& option : options) {
            SCOPED_TRACE(option.name);
            EXPECT_EQ(option.value, option.expected);
        }
    }

    void expectBreakWordRows(std::size_t size, std::span<const BreakWordRow> rows) {
        ASSERT_EQ(lang->FBreakWords.size(), size);
        for (const BreakWordRow& row : rows) {
            SCOPED_TRACE(row.number);
            const TBreakWord& word = lang->FBreakWords[row.number - 1];
            EXPECT_EQ(word.Text, row.text);
            EXPECT_EQ(word.WordType, row.type);
            EXPECT_EQ(word.Length, static_cast<std::int32_t>(std::string(row.text).size()));
        }
    }

    // The first row that stands at a position wins, so an earlier prefix would
    // hide a longer text for good.
    void expectNoBreakWordHiddenByAnEarlierPrefix() {
        const std::vector<TBreakWord>& rows = lang->FBreakWords;
        for (std::size_t later = 0; later < rows.size(); ++later) {
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                SCOPED_TRACE(rows[earlier].Text + " before " + rows[later].Text);
                EXPECT_FALSE(rows[later].Text.starts_with(rows[earlier].Text));
            }
        }
    }

    // The count reserved words from firstReserved on close the keyword table,
    // each in every context as a plain word.
    void expectReservedWordsLast(const std::string& firstReserved, std::ptrdiff_t count) {
        const std::vector<TWord>& rows = lang->FWords;
        auto first = std::find_if(rows.begin(), rows.end(),
                                  [&](const TWord& row) { return row.Text == firstReserved; });
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(rows.end() - first, count);
        for (auto row = first; row != rows.end(); ++row) {
            SCOPED_TRACE(row->Text);
            EXPECT_EQ(row->Context, -1);
            EXPECT_EQ(row->WordType, -1);
        }
        // Apart from that fallback, no two rows for one text can apply in the same
        // context.
        const std::size_t tail = static_cast<std::size_t>(first - rows.begin());
        for (std::size_t later = 0; later < tail; ++later) {
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                const TWord& a = rows[earlier];
                const TWord& b = rows[later];
                if (a.Text != b.Text)
                    continue;
                SCOPED_TRACE(a.Text + " in " + std::to_string(a.Context) + " and " +
                             std::to_string(b.Context));
                EXPECT_FALSE(a.Context == b.Context || a.Context == -1 || b.Context == -1);
            }
        }
    }
};

} // namespace testsupport
