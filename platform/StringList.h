#pragma once
// An ordered list of UTF-8 lines, each with an optional object slot that moves with
// its line. Lines are compared without regard to case (the folding of Text.h); in
// sorted mode the lines stay in that order, add() puts a line at its place and find()
// searches by halves. The list owns its lines and the values in their slots.

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StringList {
public:
    // What add() does in sorted mode with a line equal to one already there.
    enum class Duplicates { Accept, Ignore, Error };

    struct FindResult {
        bool found = false;
        // The first equal line when found; otherwise where the line would go
        // (count() in unsorted mode).
        std::size_t index = 0;
    };

    std::size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // Index checks throw Exception("String list index out of bounds (N)").
    const std::string& operator[](std::size_t index) const;
    const std::any& object(std::size_t index) const;
    void setObject(std::size_t index, std::any object);
    // Not allowed in sorted mode, where the line could lose its place.
    void setString(std::size_t index, std::string text);

    // Appends, or in sorted mode inserts after any equal lines; returns the line's index.
    // With Duplicates::Ignore an equal line is not added and its index is returned;
    // with Duplicates::Error it throws Exception("String list does not allow
    // duplicates").
    std::size_t add(std::string text, std::any object = {});
    // index == count() appends. Not allowed in sorted mode.
    void insert(std::size_t index, std::string text, std::any object = {});
    void remove(std::size_t index);
    void clear() { m_items.clear(); }

    std::optional<std::size_t> indexOf(std::string_view text) const;
    FindResult find(std::string_view text) const;

    // Every line followed by lineBreak, so setText(text()) gives back the same lines.
    std::string text(std::string_view lineBreak = "\n") const;
    // Replaces the lines: CR LF, LF and a lone CR each end one line, and a final line
    // end adds no empty line. In sorted mode each line is added as by add(); when that
    // throws, the list keeps its old lines.
    void setText(std::string_view text);

    bool sorted() const { return m_sorted; }
    // Turning sorted mode on sorts the lines (equal lines keep their order). The
    // duplicates policy applies to lines added from then on.
    void setSorted(bool sorted);
    Duplicates duplicates() const { return m_duplicates; }
    void setDuplicates(Duplicates duplicates) { m_duplicates = duplicates; }

private:
    struct Item {
        std::string text;
        std::any object;
    };

    void checkIndex(std::size_t index) const;
    void checkUnsorted() const;
    // First index whose line is not below text, and first whose line is above it.
    std::size_t lowerBound(std::string_view text) const;
    std::size_t upperBound(std::string_view text) const;

    std::vector<Item> m_items;
    bool m_sorted = false;
    Duplicates m_duplicates = Duplicates::Accept;
};

} // namespace platform
