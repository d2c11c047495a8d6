#include "KeptSelections.h"

#include "SqlText.h"

#include <platform/Text.h>

#include <algorithm>

using platform::Variant;

namespace dataaccess {

namespace {

// The words of an upper-case condition: its column names among them.
std::vector<std::string> namesIn(const std::string& condition) {
    std::vector<std::string> names;
    for (const std::string_view word : sqlWords(condition))
        names.emplace_back(word);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Only the small selections are kept: the look-ups of names and keys that a
// run asks again and again, not the walks over a file's words.
constexpr std::size_t kRowsPerSelection = 100;
// Beyond this many cells (some 8 MB with their index) or selections kept since
// all were last forgotten, everything kept is forgotten: the load of a large
// tree stays within its memory.
constexpr std::size_t kCells = 150'000;
constexpr std::size_t kSelections = 20'000;

} // namespace

const KeptSelections::Selection* KeptSelections::find(const std::string& table,
                                                      const std::string& statement) const {
    const auto t = m_tables.find(table);
    if (t == m_tables.end())
        return nullptr;
    const auto serial = t->second.byStatement.find(statement);
    if (serial == t->second.byStatement.end())
        return nullptr;
    return &t->second.bySerial.at(serial->second).selection;
}

void KeptSelections::keep(const std::string& table, const std::string& statement,
                          std::string_view condition, const RowSet& rows,
                          const std::vector<int>& definitionColumn) {
    if (rows.rowCount() > kRowsPerSelection)
        return;
    std::string upper = platform::upperCase(condition);
    // A condition that reads another table would change with that table's writes.
    if (upper.find("SELECT") != std::string::npos)
        return;
    if (m_cells + cellsOf(rows) > kCells || m_selections >= kSelections)
        forgetAll();
    ++m_selections;
    Table& t = m_tables[table];
    if (const auto old = t.byStatement.find(statement); old != t.byStatement.end())
        erase(t, old->second);
    const std::uint64_t serial = ++m_serial;
    t.byStatement.emplace(statement, serial);
    t.bySerial.emplace(serial, Kept{{rows, definitionColumn}, statement});
    for (const std::string& name : namesIn(upper))
        t.byName[name].push_back(serial);
    for (std::size_t row = 0; row < rows.rowCount(); ++row)
        t.byKey.emplace(keyText(rows.key(row)), Place{serial, row});
    m_cells += cellsOf(rows);
    t.cells += cellsOf(rows);
}

void KeptSelections::forget(const std::string& table) {
    const auto t = m_tables.find(table);
    if (t == m_tables.end())
        return;
    m_cells -= t->second.cells;
    m_tables.erase(t);
}

void KeptSelections::forgetAll() {
    m_tables.clear();
    m_cells = 0;
    m_selections = 0;
}

void KeptSelections::rowChanged(const std::string& table, std::span<const Variant> oldKey,
                                std::span<const std::string> assigned,
                                const std::vector<std::string>& columns,
                                std::span<const Variant> stored) {
    const auto found = m_tables.find(table);
    if (found == m_tables.end())
        return;
    Table& t = found->second;
    // Which rows a selection holds, and their order, may change with a column
    // its condition or order names.
    for (const std::string& column : assigned) {
        const auto named = t.byName.find(column);
        if (named == t.byName.end())
            continue;
        for (std::uint64_t serial : named->second)
            erase(t, serial);
        t.byName.erase(named);
    }
    const auto [from, to] = t.byKey.equal_range(keyText(oldKey));
    std::vector<Place> places;
    for (auto it = from; it != to; ++it)
        places.push_back(it->second);
    t.byKey.erase(from, to);
    const std::string newKey = keyText(stored.first(oldKey.size()));
    for (const Place& place : places) {
        const auto kept = t.bySerial.find(place.serial);
        if (kept == t.bySerial.end())
            continue;
        RowSet& rows = kept->second.selection.rows;
        if (rows.columns() != columns || rows.keyWidth() != oldKey.size()) {
            erase(t, place.serial);
            continue;
        }
        std::span<Variant> cells = rows.cells(place.row);
        std::copy(stored.begin(), stored.end(), cells.begin());
        t.byKey.emplace(newKey, place);
    }
}

void KeptSelections::rowDeleted(const std::string& table, std::span<const Variant> key) {
    const auto found = m_tables.find(table);
    if (found == m_tables.end())
        return;
    Table& t = found->second;
    const auto [from, to] = t.byKey.equal_range(keyText(key));
    for (auto it = from; it != to; ++it) {
        const auto kept = t.bySerial.find(it->second.serial);
        if (kept != t.bySerial.end())
            kept->second.selection.rows.markDeleted(it->second.row);
    }
    t.byKey.erase(from, to);
}

std::string KeptSelections::keyText(std::span<const Variant> key) {
    std::string text;
    for (const Variant& cell : key) {
        text += cell.toString();
        text += '\x1f';
    }
    return text;
}

std::size_t KeptSelections::cellsOf(const RowSet& rows) {
    return (rows.rowCount() + 1) * (rows.keyWidth() + rows.columnCount());
}

void KeptSelections::erase(Table& table, std::uint64_t serial) {
    const auto kept = table.bySerial.find(serial);
    if (kept == table.bySerial.end())
        return;
    // Its cells stay counted: its rows' places stay in the index until the
    // table is forgotten.
    table.byStatement.erase(kept->second.statement);
    table.bySerial.erase(kept);
}

} // namespace dataaccess
