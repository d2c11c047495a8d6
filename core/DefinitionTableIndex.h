#pragma once
// Look-up indexes over the definition tables of one language, so that the scanner
// finds the break word at a position, the keyword rows of a word, the context rules
// of an offset and neighbour type and the section a word type opens without walking
// a table per character or per word. Every index keeps its candidates in table
// order, so it answers exactly what the first-match walk over the table would.
//
// An index is built on first use and rebuilt when invalidate() was called or when
// its table's size or storage, or the case rule it was built for, has changed; a
// row changed in place therefore needs invalidate(). Owned by the language
// definition whose tables it indexes; the tables are borrowed for each call.

#include "Globals.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Spreads a key over a power-of-two number of slots (Fibonacci hashing).
inline std::size_t definitionSlotOf(std::uint64_t hash, std::size_t mask) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 17) & mask;
}

class DefinitionTableIndex {
public:
    // Every index is rebuilt on its next use.
    void invalidate();

    // The first row whose whole text stands at line[index] (exactly when
    // caseSensitive, else upper-cased on both sides); nullptr when none. A row with
    // an empty text has no first character and never matches.
    inline const TBreakWord* breakWordAt(const std::vector<TBreakWord>& breakWords,
                                         bool caseSensitive, std::string_view line,
                                         std::size_t index);

    // The short way for the byte at a position, valid while breakWordsCurrent():
    // kNoBreak when no row starts with it, the row when a one-byte row answers at
    // once, kCompareBreak when breakWordAt has to compare texts.
    static constexpr std::int32_t kNoBreak = -1;
    static constexpr std::int32_t kCompareBreak = -2;
    bool breakWordsCurrent(const std::vector<TBreakWord>& breakWords, bool caseSensitive) const {
        return m_breakStamp.matches(breakWords, caseSensitive);
    }
    inline std::int32_t quickBreakRow(unsigned char byte) const;

    // Indexes of the rows whose Text equals word, compared as breakWordAt does.
    inline std::span<const std::uint32_t> keywordRows(const std::vector<TWord>& words,
                                                      bool caseSensitive, std::string_view word);

    // Indexes of the rows with this Offset and neighbour WordType.
    inline std::span<const std::uint32_t> contextRows(const std::vector<TWordContext>& contexts,
                                                      std::int32_t offset,
                                                      TWordType neighbourType);

    // Whether some row with a negative (neighbourAfter) or a positive Offset has this
    // neighbour WordType.
    inline bool hasContextRules(const std::vector<TWordContext>& contexts, bool neighbourAfter,
                                TWordType neighbourType);

    // The first row whose StartWordType is startWordType; nullptr when none.
    inline const TSection* sectionStartingWith(const std::vector<TSection>& sections,
                                               TWordType startWordType);

private:
    // What an index was built from; a difference means the table was replaced.
    struct Stamp {
        const void* data = nullptr;
        std::size_t size = 0;
        bool caseSensitive = false;
        bool valid = false;

        template <class Row>
        bool matches(const std::vector<Row>& table, bool caseRule) const {
            return valid && data == table.data() && size == table.size() &&
                   caseSensitive == caseRule;
        }
        template <class Row> void take(const std::vector<Row>& table, bool caseRule) {
            data = table.data();
            size = table.size();
            caseSensitive = caseRule;
            valid = true;
        }
    };

    // A break word that may start where the source byte is its bucket's byte.
    struct BreakCandidate {
        std::uint32_t row = 0;
        bool byFirstByte = false; // a one-byte text that the bucket's byte always matches
    };

    // One key of an open-addressing table; its rows are rows[first, first + count).
    struct Slot {
        std::uint64_t hash = 0;  // of a text key; a numeric key is kept here itself
        std::uint32_t first = 0;
        std::uint32_t count = 0; // 0: the slot is free
    };

    // Open addressing over a power-of-two number of slots, kept at most half full,
    // because the look-ups run once or more per word of every file loaded.
    struct Table {
        std::vector<Slot> entries;
        std::vector<std::uint32_t> rows;
        std::vector<std::string> keys; // text keys, parallel to entries; none for numbers

        void reset(std::size_t keyCount, bool textKeys);
        std::size_t mask() const { return entries.size() - 1; }
    };

    // The look-ups run once or more per source byte or word, so they are inline;
    // building, rare, is not.
    static unsigned char asciiUpper(unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
    }
    static std::uint64_t textHash(std::string_view text, bool fold);
    static bool sameText(std::string_view key, std::string_view text, bool fold);
    // The rows of a numeric key; empty when none.
    static std::span<const std::uint32_t> rowsOf(const Table& table, std::uint64_t key);
    const TBreakWord* compareCandidates(const std::vector<TBreakWord>& breakWords,
                                        bool caseSensitive, std::string_view line,
                                        std::size_t index, std::uint32_t first,
                                        std::uint32_t end) const;
    std::span<const std::uint32_t> findKeyword(std::string_view word, bool caseSensitive);

    void buildBreakWords(const std::vector<TBreakWord>& breakWords, bool caseSensitive);
    void buildKeywords(const std::vector<TWord>& words, bool caseSensitive);
    void buildContexts(const std::vector<TWordContext>& contexts);
    void buildSections(const std::vector<TSection>& sections);

    Stamp m_breakStamp;
    // Candidates for source byte b: m_breakCandidates[m_breakStart[b], m_breakStart[b + 1]).
    std::array<std::uint32_t, 257> m_breakStart{};
    std::vector<BreakCandidate> m_breakCandidates;

    Stamp m_keywordStamp;
    Table m_keywords; // keyed by the text as compared: upper-cased unless case-sensitive
    std::string m_folded; // the upper-cased form of a word with letters beyond ASCII

    Stamp m_contextStamp;
    Table m_contexts; // keyed by offset and neighbour word type
    Table m_contextNeighbours; // keyed by the offset's sign and neighbour word type

    Stamp m_sectionStamp;
    Table m_sections; // keyed by start word type
};

inline std::span<const std::uint32_t> DefinitionTableIndex::rowsOf(const Table& table,
                                                                   std::uint64_t key) {
    if (table.rows.empty())
        return {};
    for (std::size_t slot = definitionSlotOf(key, table.mask()); table.entries[slot].count != 0;
         slot = (slot + 1) & table.mask()) {
        const Slot& found = table.entries[slot];
        if (found.hash == key)
            return {table.rows.data() + found.first, found.count};
    }
    return {};
}

inline const TBreakWord*
DefinitionTableIndex::breakWordAt(const std::vector<TBreakWord>& breakWords, bool caseSensitive,
                                  std::string_view line, std::size_t index) {
    if (!m_breakStamp.matches(breakWords, caseSensitive))
        buildBreakWords(breakWords, caseSensitive);
    if (index >= line.size())
        return nullptr;
    const auto byte = static_cast<unsigned char>(line[index]);
    const std::uint32_t first = m_breakStart[byte];
    const std::uint32_t end = m_breakStart[byte + 1];
    if (first == end)
        return nullptr;
    if (m_breakCandidates[first].byFirstByte)
        return &breakWords[m_breakCandidates[first].row];
    return compareCandidates(breakWords, caseSensitive, line, index, first, end);
}

inline std::int32_t DefinitionTableIndex::quickBreakRow(unsigned char byte) const {
    const std::uint32_t first = m_breakStart[byte];
    if (first == m_breakStart[byte + 1u])
        return kNoBreak;
    const BreakCandidate& candidate = m_breakCandidates[first];
    return candidate.byFirstByte ? static_cast<std::int32_t>(candidate.row) : kCompareBreak;
}

inline std::span<const std::uint32_t>
DefinitionTableIndex::keywordRows(const std::vector<TWord>& words, bool caseSensitive,
                                  std::string_view word) {
    if (!m_keywordStamp.matches(words, caseSensitive))
        buildKeywords(words, caseSensitive);
    if (m_keywords.rows.empty())
        return {};
    return findKeyword(word, caseSensitive);
}

inline std::span<const std::uint32_t>
DefinitionTableIndex::contextRows(const std::vector<TWordContext>& contexts, std::int32_t offset,
                                  TWordType neighbourType) {
    if (!m_contextStamp.matches(contexts, false))
        buildContexts(contexts);
    return rowsOf(m_contexts, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(offset))
                               << 32) |
                                  static_cast<std::uint32_t>(neighbourType));
}

inline bool DefinitionTableIndex::hasContextRules(const std::vector<TWordContext>& contexts,
                                                  bool neighbourAfter, TWordType neighbourType) {
    if (!m_contextStamp.matches(contexts, false))
        buildContexts(contexts);
    return !rowsOf(m_contextNeighbours, (static_cast<std::uint64_t>(neighbourAfter) << 32) |
                                            static_cast<std::uint32_t>(neighbourType))
                .empty();
}

inline const TSection* DefinitionTableIndex::sectionStartingWith(
    const std::vector<TSection>& sections, TWordType startWordType) {
    if (!m_sectionStamp.matches(sections, false))
        buildSections(sections);
    const std::span<const std::uint32_t> rows =
        rowsOf(m_sections, static_cast<std::uint32_t>(startWordType));
    return rows.empty() ? nullptr : &sections[rows.front()]; // the first row wins
}

} // namespace core
