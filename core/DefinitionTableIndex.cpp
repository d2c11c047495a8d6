/*
 * Builds the look-up indexes over the break word, keyword, context and section tables and answers
 * the look-ups too long to be inline. The inline look-ups in the header compare a stamp with the
 * table passed in and call the matching build function when it differs. Break words are sorted
 * into 256 buckets by first byte; the other three kinds use hash tables that map a key to a run of
 * row numbers. Rows stay in table order throughout, and only row numbers are kept, so the caller
 * must pass the same table the index was built from.
 */
#include "DefinitionTableIndex.h"

#include <platform/Text.h>

#include <unordered_map>

namespace core {

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;    // lead byte of U+00C0..U+00FF
constexpr unsigned char kLatinExtLead = 0xC5;  // lead byte of U+0178, the capital of U+00FF

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Must give the same number as the expression in contextRows, or look-ups miss. The offset goes
// through uint32 so that a negative one fills just the upper half: offset -1 with type 5 gives
// 0xFFFFFFFF00000005.
std::uint64_t contextKey(std::int32_t offset, TWordType neighbourType) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(offset)) << 32) |
           static_cast<std::uint32_t>(neighbourType);
}

std::uint64_t sectionKey(TWordType startWordType) {
    return static_cast<std::uint32_t>(startWordType);
}

} // namespace

// FNV-1a over the bytes, ASCII letters upper-cased when fold is set (text beyond
// ASCII is upper-cased by platform::upperCase before it comes here).
std::uint64_t DefinitionTableIndex::textHash(std::string_view text, bool fold) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Folding here lets a look-up hash an ASCII word without copying it: "Select" with fold
        // set hashes like the stored key "SELECT" without it. The product wraps at 64 bits, as the
        // hash intends.
        hash = (hash ^ (fold ? asciiUpper(byte) : byte)) * 1099511628211ull;
    }
    return hash;
}

// With fold set only text is upper-cased, so key must be in upper case already, as buildKeywords
// stores it. Comparing sizes first keeps text[i] in range.
bool DefinitionTableIndex::sameText(std::string_view key, std::string_view text, bool fold) {
    if (key.size() != text.size())
        return false;
    if (!fold)
        return key == text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (static_cast<unsigned char>(key[i]) != asciiUpper(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Doubles from 8 until at least half the slots stay free: 5 keys need 10, so 16 slots. The power
// of two is what makes mask() work, and the free slots are what end the probing loops.
void DefinitionTableIndex::Table::reset(std::size_t keyCount, bool textKeys) {
    std::size_t size = 8;
    while (size < keyCount * 2)
        size *= 2;
    entries.assign(size, Slot{});
    rows.clear();
    keys.assign(textKeys ? size : 0, std::string());
}

// Clears only the flags. The old contents stay until the next look-up rebuilds them, so
// quickBreakRow must not be used before breakWordsCurrent says yes again.
void DefinitionTableIndex::invalidate() {
    m_breakStamp.valid = false;
    m_keywordStamp.valid = false;
    m_contextStamp.valid = false;
    m_sectionStamp.valid = false;
}

void DefinitionTableIndex::buildBreakWords(const std::vector<TBreakWord>& breakWords,
                                           bool caseSensitive) {
    std::array<std::vector<BreakCandidate>, 256> buckets;
    for (std::uint32_t i = 0; i < breakWords.size(); ++i) {
        const std::string& text = breakWords[i].Text;
        if (text.empty())
            continue;
        const auto first = static_cast<unsigned char>(text[0]);
        if (caseSensitive) {
            // With exact comparison the bucket's byte is the whole of a one-byte text, so no
            // further check is needed.
            buckets[first].push_back({i, text.size() == 1});
            continue;
        }
        // Upper-casing keeps every byte in place, and a source text folds to the
        // same first byte only when its own first byte is that byte, its ASCII
        // lower-case letter, or the lead byte of U+00FF for U+0178.
        const auto folded = static_cast<unsigned char>(platform::upperCase(text)[0]);
        // Only a one-byte ASCII text is settled by its byte. With case ignored, "x" goes into the
        // buckets of both 'X' and 'x' and matches at once in either.
        const bool byFirstByte = text.size() == 1 && first < 0x80;
        buckets[folded].push_back({i, byFirstByte});
        if (folded >= 'A' && folded <= 'Z')
            buckets[folded + ('a' - 'A')].push_back({i, byFirstByte});
        else if (folded == kLatinExtLead)
            buckets[kLatin1Lead].push_back({i, false});
    }
    m_breakCandidates.clear();
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        m_breakStart[b] = static_cast<std::uint32_t>(m_breakCandidates.size());
        m_breakCandidates.insert(m_breakCandidates.end(), buckets[b].begin(), buckets[b].end());
    }
    // Closes the last bucket, so that reading m_breakStart[b + 1] also works for byte 255.
    m_breakStart[256] = static_cast<std::uint32_t>(m_breakCandidates.size());
    m_breakStamp.take(breakWords, caseSensitive);
}

// Tries one bucket's candidates in table order and returns the first that fits, not the longest:
// with "END" before "ENDIF", the text "ENDIF" yields the "END" row.
const TBreakWord* DefinitionTableIndex::compareCandidates(
    const std::vector<TBreakWord>& breakWords, bool caseSensitive, std::string_view line,
    std::size_t index, std::uint32_t first, std::uint32_t end) const {
    const std::string_view rest = line.substr(index);
    for (std::uint32_t c = first; c < end; ++c) {
        const BreakCandidate& candidate = m_breakCandidates[c];
        const TBreakWord& breakWord = breakWords[candidate.row];
        // Reached for a one-byte row behind longer ones: with rows ":=" and ":", the text ":x"
        // fails the first and takes the second without comparing.
        if (candidate.byFirstByte)
            return &breakWord;
        const std::string& text = breakWord.Text;
        if (caseSensitive ? rest.starts_with(text)
                          : platform::equalsIgnoreCase(rest.substr(0, text.size()), text))
            return &breakWord;
    }
    return nullptr;
}

void DefinitionTableIndex::buildKeywords(const std::vector<TWord>& words, bool caseSensitive) {
    // Keys in order of first appearance; the map alone would give no fixed order for laying out
    // the table.
    std::vector<std::string> order;
    std::unordered_map<std::string, std::vector<std::uint32_t>> rowsOfKey;
    for (std::uint32_t i = 0; i < words.size(); ++i) {
        std::string key = caseSensitive ? words[i].Text : platform::upperCase(words[i].Text);
        auto [found, added] = rowsOfKey.try_emplace(key);
        // try_emplace copied the key into the map, so the local one can still be moved into order.
        if (added)
            order.push_back(std::move(key));
        found->second.push_back(i);
    }
    m_keywords.reset(order.size(), true);
    for (std::string& key : order) {
        const std::vector<std::uint32_t>& rows = rowsOfKey[key];
        const std::uint64_t hash = textHash(key, false);
        std::size_t slot = definitionSlotOf(hash, m_keywords.mask());
        // Linear probing: a taken slot sends the key to the next one, wrapping at the end. A count
        // of 0 can mark a free slot because every key here has at least one row.
        while (m_keywords.entries[slot].count != 0)
            slot = (slot + 1) & m_keywords.mask();
        m_keywords.entries[slot] = {hash, static_cast<std::uint32_t>(m_keywords.rows.size()),
                                  static_cast<std::uint32_t>(rows.size())};
        m_keywords.rows.insert(m_keywords.rows.end(), rows.begin(), rows.end());
        m_keywords.keys[slot] = std::move(key);
    }
    m_keywordStamp.take(words, caseSensitive);
}

// The span returned points into m_keywords.rows and holds only until the next rebuild. The caller,
// keywordRows, has already checked the stamp.
std::span<const std::uint32_t> DefinitionTableIndex::findKeyword(std::string_view word,
                                                                 bool caseSensitive) {
    std::string_view key = word;
    bool fold = false;
    if (!caseSensitive) {
        if (isAscii(word)) {
            fold = true;
        } else {
            // Letters beyond ASCII cannot be folded byte by byte, so the word is upper-cased into
            // a member, which key then views and whose storage later calls can reuse.
            m_folded = platform::upperCase(word);
            key = m_folded;
        }
    }
    const std::uint64_t hash = textHash(key, fold);
    const std::size_t mask = m_keywords.mask();
    for (std::size_t slot = definitionSlotOf(hash, mask); m_keywords.entries[slot].count != 0;
         slot = (slot + 1) & mask) {
        const Slot& found = m_keywords.entries[slot];
        // Comparing the full hashes first spares the text comparison for most keys that merely
        // share a probing run.
        if (found.hash == hash && sameText(m_keywords.keys[slot], key, fold))
            return {m_keywords.rows.data() + found.first, found.count};
    }
    return {};
}

namespace {

// Fills an integer-keyed table with the rows of each key in table order.
template <class Row, class KeyOf>
void fillNumbered(std::vector<Row> const& table, KeyOf keyOf, auto& target) {
    std::vector<std::uint64_t> order;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> rowsOfKey;
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        auto [found, added] = rowsOfKey.try_emplace(keyOf(table[i]));
        if (added)
            order.push_back(found->first);
        found->second.push_back(i);
    }
    target.reset(order.size(), false);
    for (std::uint64_t key : order) {
        const std::vector<std::uint32_t>& rows = rowsOfKey[key];
        std::size_t slot = definitionSlotOf(key, target.mask());
        while (target.entries[slot].count != 0)
            slot = (slot + 1) & target.mask();
        // The number itself is stored as the hash, so rowsOf finds it by exact comparison and
        // needs no separate keys.
        target.entries[slot] = {key, static_cast<std::uint32_t>(target.rows.size()),
                              static_cast<std::uint32_t>(rows.size())};
        target.rows.insert(target.rows.end(), rows.begin(), rows.end());
    }
}

} // namespace

void DefinitionTableIndex::buildContexts(const std::vector<TWordContext>& contexts) {
    fillNumbered(
        contexts, [](const TWordContext& c) { return contextKey(c.Offset, c.WordType); },
        m_contexts);
    fillNumbered(
        contexts,
        [](const TWordContext& c) {
            // Bit 32 tells negative offsets apart, matching neighbourAfter in hasContextRules:
            // offset -2 with type 7 gives 0x100000007, offset 3 with type 7 gives just 7.
            return (static_cast<std::uint64_t>(c.Offset < 0) << 32) |
                   static_cast<std::uint32_t>(c.WordType);
        },
        m_contextNeighbours);
    // One stamp covers both context tables, so they must always be rebuilt together. Case plays no
    // part here, and the look-ups pass the same false.
    m_contextStamp.take(contexts, false);
}

// Several sections may share a start word type. Their rows stay in table order, which lets
// sectionStartingWith take the front one as the first match.
void DefinitionTableIndex::buildSections(const std::vector<TSection>& sections) {
    fillNumbered(
        sections, [](const TSection& s) { return sectionKey(s.StartWordType); }, m_sections);
    m_sectionStamp.take(sections, false);
}

} // namespace core
