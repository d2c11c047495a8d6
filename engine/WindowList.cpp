/*
 * Keeps the entries of open windows and answers lookups by window, by reference or by item name.
 * Destroyed windows leave entries with a null pointer behind: the const methods skip these, while
 * add and remove first erase them through prune. A reference becomes an item name in
 * windowItemName and comes back through windowReferenceOf, ready for findReference.
 */
#include "WindowList.h"

#include <algorithm>
#include <charconv>

namespace engine {

std::string windowItemName(std::int64_t reference) {
    return "IP" + std::to_string(reference);
}

std::optional<std::int64_t> windowReferenceOf(std::string_view itemName) {
    if (!itemName.starts_with("IP") || itemName.size() == 2)
        return std::nullopt;
    std::int64_t reference = 0;
    const char* begin = itemName.data() + 2;
    const char* end = itemName.data() + itemName.size();
    // The number must fill the rest of the name: "IP12" gives 12, while "IP12x" stops early and a
    // number too large for 64 bits reports an error.
    auto [stop, error] = std::from_chars(begin, end, reference);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return reference;
}

std::string WindowList::nextName(const std::string& kind) const {
    std::vector<Entry> open = entries();
    const auto taken = [&](const std::string& name) {
        return std::any_of(open.begin(), open.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    };
    // With "View [2]" and "View [3]" open the count gives 3, which is taken, so the answer is
    // "View [4]". The prefix test also counts a name such as "Viewer [1]", which can only skip
    // numbers, not repeat a name.
    std::size_t number = 1 + static_cast<std::size_t>(
                                 std::count_if(open.begin(), open.end(), [&](const Entry& entry) {
                                     return entry.name.starts_with(kind);
                                 }));
    std::string name;
    do
        name = kind + " [" + std::to_string(number++) + "]";
    while (taken(name));
    return name;
}

std::int64_t WindowList::add(const std::string& name, QObject* window) {
    prune();
    // Incremented before use, so the first reference is 1, and removing a window does not free its
    // number.
    m_entries.push_back({name, ++m_lastReference, window});
    return m_lastReference;
}

std::vector<WindowList::Entry> WindowList::entries() const {
    std::vector<Entry> open;
    for (const Entry& entry : m_entries) {
        if (entry.window)
            open.push_back(entry);
    }
    return open;
}

std::optional<WindowList::Entry> WindowList::find(const QObject* window) const {
    for (const Entry& entry : m_entries) {
        if (entry.window && entry.window == window)
            return entry;
    }
    return std::nullopt;
}

std::optional<WindowList::Entry> WindowList::findReference(std::int64_t reference) const {
    for (const Entry& entry : m_entries) {
        if (entry.window && entry.reference == reference)
            return entry;
    }
    return std::nullopt;
}

bool WindowList::remove(const QObject* window) {
    // Without this, a null argument would match the entry of a destroyed window.
    prune();
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const Entry& entry) { return entry.window == window; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

bool WindowList::rename(const QObject* window, const std::string& name) {
    for (Entry& entry : m_entries) {
        if (entry.window && entry.window == window) {
            entry.name = name;
            return true;
        }
    }
    return false;
}

std::size_t WindowList::size() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const Entry& entry) { return !entry.window.isNull(); }));
}

void WindowList::prune() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.window.isNull(); });
}

} // namespace engine
