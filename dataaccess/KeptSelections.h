#pragma once
// The small selections a cursor read whole, kept by table and statement so the
// same selection asked again is answered without the database. Each stays
// exactly what the database would answer for the writes this connection makes:
// an append or a deletion by condition forgets its table's selections; a row
// changed is changed in every selection that holds it, and a selection whose
// condition or order names a changed column is forgotten; a row deleted is
// deleted from every selection that holds it.

#include "RowSet.h"

#include <platform/Variant.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace dataaccess {

class KeptSelections {
public:
    struct Selection {
        RowSet rows;
        std::vector<int> definitionColumn;
    };

    // The selection of Statement on Table; null when none is kept.
    const Selection* find(const std::string& table, const std::string& statement) const;
    // Keeps Rows as the answer of Statement, whose condition and order are
    // Condition (what decides which rows it holds and in which order).
    void keep(const std::string& table, const std::string& statement, std::string_view condition,
              const RowSet& rows, const std::vector<int>& definitionColumn);
    void forget(const std::string& table);
    void forgetAll();
    // The row of OldKey now holds Stored (key, then the values of Columns), its
    // columns Assigned (upper-case names) written.
    void rowChanged(const std::string& table, std::span<const platform::Variant> oldKey,
                    std::span<const std::string> assigned,
                    const std::vector<std::string>& columns,
                    std::span<const platform::Variant> stored);
    void rowDeleted(const std::string& table, std::span<const platform::Variant> key);

private:
    struct Kept {
        Selection selection;
        std::string statement;
    };
    struct Place {
        std::uint64_t serial;
        std::size_t row;
    };
    struct Table {
        std::unordered_map<std::string, std::uint64_t> byStatement;
        std::unordered_map<std::uint64_t, Kept> bySerial;
        std::unordered_multimap<std::string, Place> byKey;
        // The selections whose condition or order names a word (upper case).
        std::unordered_map<std::string, std::vector<std::uint64_t>> byName;
        std::size_t cells = 0; // of every selection kept since the table was last forgotten
    };
    static std::string keyText(std::span<const platform::Variant> key);
    static std::size_t cellsOf(const RowSet& rows);
    void erase(Table& table, std::uint64_t serial);

    std::map<std::string, Table> m_tables;
    std::uint64_t m_serial = 0;
    std::size_t m_cells = 0;
    std::size_t m_selections = 0; // kept since all were last forgotten
};

} // namespace dataaccess
