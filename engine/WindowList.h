#pragma once
// The engine's list of open document windows, in opening order. Each entry
// carries the window's name and its reference, a number that no other window
// of the list has ever had, so a Window-menu item ("IP" + reference) maps back
// to its window only while that window is open: an item left behind by a
// closed window finds nothing. Entries hold guarded pointers, and a window
// destroyed by anyone else simply drops out. The list owns no window.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The name of a window's item in every Window menu.
std::string windowItemName(std::int64_t reference);
// The reference in an item name; nothing when the name is not one of ours.
std::optional<std::int64_t> windowReferenceOf(std::string_view itemName);

class WindowList {
public:
    struct Entry {
        std::string name;
        std::int64_t reference = 0;
        QPointer<QObject> window;
    };

    // Kind + " [" + number + "]": one more than the open windows whose name
    // begins with Kind, raised past every number that would repeat the name of
    // a window still open (after "View [1]" of "View [1]" and "View [2]" is
    // closed, the next view is "View [3]").
    std::string nextName(const std::string& kind) const;

    // Appends a window; answers its reference.
    std::int64_t add(const std::string& name, QObject* window);
    // The open windows, in opening order: a copy, so that a window closed while
    // the caller walks it cannot disturb the walk.
    std::vector<Entry> entries() const;
    std::optional<Entry> find(const QObject* window) const;
    std::optional<Entry> findReference(std::int64_t reference) const;
    // False when the window is not in the list.
    bool remove(const QObject* window);
    bool rename(const QObject* window, const std::string& name);
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    std::vector<Entry> m_entries; // may hold entries of destroyed windows until the next change
    std::int64_t m_lastReference = 0;
    void prune();
};

} // namespace engine
