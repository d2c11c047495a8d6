/*
 * Keeps texts with attached objects in one vector, either in insertion order or sorted without
 * regard to case. While the list is sorted, lookups and additions use binary search, which is
 * right only as long as the order holds; edits that could break it are therefore refused.
 * Replacing the whole text goes through a second list with the same settings, so it follows the
 * same rules as single additions.
 */
#include "StringList.h"

#include "Exception.h"
#include "Text.h"

#include <algorithm>

namespace platform {

const std::string& StringList::operator[](std::size_t index) const {
    checkIndex(index);
    return m_items[index].text;
}

const std::any& StringList::object(std::size_t index) const {
    checkIndex(index);
    return m_items[index].object;
}

void StringList::setObject(std::size_t index, std::any object) {
    // Allowed on a sorted list too, because the order depends on the text alone.
    checkIndex(index);
    m_items[index].object = std::move(object);
}

void StringList::setString(std::size_t index, std::string text) {
    checkUnsorted();
    checkIndex(index);
    m_items[index].text = std::move(text);
}

std::size_t StringList::add(std::string text, std::any object) {
    // The duplicates setting has no effect here; an unsorted list takes every text.
    if (!m_sorted) {
        m_items.push_back({std::move(text), std::move(object)});
        return m_items.size() - 1;
    }
    const std::size_t first = lowerBound(text);
    const bool equal = first < m_items.size() && equalsIgnoreCase(m_items[first].text, text);
    // The existing item stays as it is, and the object passed in is dropped.
    if (equal && m_duplicates == Duplicates::Ignore)
        return first;
    if (equal && m_duplicates == Duplicates::Error)
        throw Exception("String list does not allow duplicates");
    // An allowed duplicate goes behind its equals, so they keep their order of arrival. Adding b
    // to a, B, c finds first 1 and inserts at 2.
    const std::size_t place = equal ? upperBound(text) : first;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(place),
                   {std::move(text), std::move(object)});
    return place;
}

void StringList::insert(std::size_t index, std::string text, std::any object) {
    checkUnsorted();
    // An index equal to the size is valid and appends.
    if (index != m_items.size())
        checkIndex(index);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                   {std::move(text), std::move(object)});
}

void StringList::remove(std::size_t index) {
    checkIndex(index);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> StringList::indexOf(std::string_view text) const {
    const FindResult result = find(text);
    if (!result.found)
        return std::nullopt;
    return result.index;
}

StringList::FindResult StringList::find(std::string_view text) const {
    if (m_sorted) {
        const std::size_t first = lowerBound(text);
        const bool found = first < m_items.size() && equalsIgnoreCase(m_items[first].text, text);
        // When nothing matches, the index is where the text would have to be inserted to keep the
        // order.
        return {found, first};
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (equalsIgnoreCase(m_items[i].text, text))
            return {true, i};
    return {false, m_items.size()};
}

std::string StringList::text(std::string_view lineBreak) const {
    std::size_t size = 0;
    // Each item counts with its break, as the last line gets one too: a and b with "\n" give
    // "a\nb\n".
    for (const Item& item : m_items)
        size += item.text.size() + lineBreak.size();
    std::string out;
    out.reserve(size);
    for (const Item& item : m_items) {
        out += item.text;
        out += lineBreak;
    }
    return out;
}

void StringList::setText(std::string_view text) {
    // Built aside, so an exception for a duplicate leaves the current items untouched. On success
    // the old objects are gone with their items.
    StringList lines;
    lines.m_sorted = m_sorted;
    lines.m_duplicates = m_duplicates;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.add(std::string(text.substr(start)));
            break;
        }
        lines.add(std::string(text.substr(start, end - start)));
        start = end + 1;
        // A carriage return and line feed together count as one break. "a\r\n\nb\n" gives a, an
        // empty line and b; the final break adds no further line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    m_items = std::move(lines.m_items);
}

void StringList::setSorted(bool sorted) {
    // Equal texts keep their relative order. Sorting does not apply the duplicates setting to
    // items already present, and switching it off leaves them in their current order.
    if (sorted && !m_sorted)
        std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
            return compareIgnoreCase(a.text, b.text) < 0;
        });
    m_sorted = sorted;
}

void StringList::checkIndex(std::size_t index) const {
    if (index >= m_items.size())
        throw Exception("String list index out of bounds (" + std::to_string(index) + ")");
}

void StringList::checkUnsorted() const {
    if (m_sorted)
        throw Exception("Operation not allowed on a sorted string list");
}

std::size_t StringList::lowerBound(std::string_view text) const {
    // The items must already be ordered by this same comparison, or the result is meaningless.
    auto it = std::partition_point(m_items.begin(), m_items.end(), [&](const Item& item) {
        return compareIgnoreCase(item.text, text) < 0;
    });
    return static_cast<std::size_t>(it - m_items.begin());
}

std::size_t StringList::upperBound(std::string_view text) const {
    auto it = std::partition_point(m_items.begin(), m_items.end(), [&](const Item& item) {
        // Also passes over equal texts: for b in a, B, b, c this gives 3, where lowerBound gives
        // 1.
        return compareIgnoreCase(item.text, text) <= 0;
    });
    return static_cast<std::size_t>(it - m_items.begin());
}

} // namespace platform
