#pragma once
// An in-memory table of typed rows with a cursor, standing in for a client data set: the
// engine keeps its settings stores in tables like this and saves each to a file of its own.
// Every stored row satisfies the field definitions (kinds, widths, required fields) and the
// unique index, and the rows stay in index order (insertion order without an index); a
// pending row reaches the store only through post(). The table owns its rows; a RowView
// given to a filter borrows one row for the length of the call.
//
// File format written by saveToFile and read by loadFromFile. Integers are little-endian;
// "text" is a 4-byte byte count followed by that many bytes of UTF-8.
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     Magic "VNMTABLE"
//   8       4     Format version, kFormatVersion (1)
//   12      4     F, the number of fields, at least 1
//   16      ...   F field definitions, each: name (text); kind (1 byte, a FieldType value);
//                 width (4 bytes, characters, 0 unless the kind is String); required (1
//                 byte, 0 or 1)
//   ...     1     1 when an index definition follows, otherwise 0
//   ...     ...   Index definition: name (text); case-insensitive (1 byte, 0 or 1); K, the
//                 number of key fields (4 bytes, at least 1); K field numbers (4 bytes each,
//                 0-based positions in the field definitions above)
//   ...     4     R, the number of rows (0 for the default copy of a store)
//   ...     ...   R rows, each F values in field order: a tag (1 byte: 0 no value, 1 a value)
//                 and, after tag 1, the value by the field's kind: String text; Int32 4
//                 bytes; Int64 8 bytes; Double 8 bytes (IEEE 754 binary64); Boolean 1 byte
//                 (0 or 1); DateTime 8 bytes (binary64 days since 1899-12-30)
//   size-4  4     CRC-32 (the polynomial of zlib and PNG) of every byte before it
//
// Nothing follows the checksum. Rows are stored in the table's order.

#include "AtomicFile.h"
#include "Variant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The numbers are stored in files: never renumber.
enum class FieldType : std::uint8_t {
    String = 0,
    Int32 = 1,
    Int64 = 2,
    Double = 3,
    Boolean = 4,
    DateTime = 5,
};

struct FieldDef {
    std::string name; // matched without regard to ASCII case
    FieldType type = FieldType::String;
    std::size_t width = 0; // characters of UTF-8; at least 1 for String, else 0
    bool required = false; // post() refuses a row without a value here
};

// A unique index: no two stored rows have equal keys, and rows are kept in ascending key
// order. A row without a value in a key field sorts first; two such values are equal.
struct IndexDef {
    std::string name;
    std::vector<std::string> fields; // at least one; the key, most significant first
    bool caseInsensitive = false;    // string keys compared without regard to ASCII case
};

struct LocateOptions {
    bool caseInsensitive = false; // string values compared without regard to ASCII case
};

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// One condition of a filter: the field's value compared with value (converted to the field's
// kind). A row without a value in the field meets no condition, so a null never equals 0
// and never differs from 1 either.
struct FilterCondition {
    std::string field;
    Comparison comparison = Comparison::Equal;
    Variant value;
};

class MemoryTable {
public:
    static constexpr std::uint32_t kFormatVersion = 1;

    enum class State { Closed, Browse, Append, Edit };

    // One row as a filter sees it.
    class RowView {
    public:
        // Throws Exception for an unknown field name or a position out of range.
        const Variant& value(std::string_view field) const;
        const Variant& value(std::size_t field) const;

    private:
        friend class MemoryTable;
        RowView(const MemoryTable& table, const std::vector<Variant>& values)
            : m_table(&table), m_values(&values) {}
        const MemoryTable* m_table;           // borrowed
        const std::vector<Variant>* m_values; // borrowed
    };
    using RowFilter = std::function<bool(const RowView&)>;

    // name appears in messages ("Table 'CDS_DATABASES': ...") and may be empty.
    explicit MemoryTable(std::string name = {});
    MemoryTable(std::string name, std::vector<FieldDef> fields,
                std::optional<IndexDef> index = std::nullopt);

    const std::string& name() const { return m_name; }

    // Replaces the field and index definitions; only while closed. Drops every row and the
    // filter, since both refer to the old columns. Throws Exception for an empty or doubled
    // field name, a String field without a width, or an index over unknown fields.
    void define(std::vector<FieldDef> fields, std::optional<IndexDef> index = std::nullopt);
    const std::vector<FieldDef>& fields() const { return m_fields; }
    const std::optional<IndexDef>& index() const { return m_index; }
    std::size_t fieldCount() const { return m_fields.size(); }
    std::optional<std::size_t> findField(std::string_view name) const;
    // Throws Exception naming the field when there is none of that name.
    std::size_t fieldIndex(std::string_view name) const;

    // Opening needs field definitions and goes to the first row. Closing drops a pending
    // row but keeps the stored rows; a closed table refuses every row operation below.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Closed; }
    State state() const { return m_state; }

    // Navigation sees only the rows the filter lets through. bof() is true after first()
    // and after prior() on the first row, eof() after last() and after next() on the last
    // row or remove() of the last row; both are true when no row is visible. Navigation,
    // locate and the filter setters refuse while a row is pending (post or cancel first).
    void first();
    void next();
    void prior();
    void last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // The number of visible stored rows; a pending appended row does not count.
    std::size_t recordCount() const;

    // append() starts a new row with every field unassigned, edit() a copy of the current
    // row; neither touches the stored rows. post() checks required fields, widths and the
    // index, then stores the row and makes it current (the nearest visible row when the
    // filter hides it); on failure it throws and the row stays pending. cancel() drops the
    // pending row and returns to the row current before. remove() deletes the current row
    // and makes the next one current (the previous one when it was the last).
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Deletes every stored row and any pending one.
    void emptyTable();

    // The pending row while appending or editing, else the current row; unassigned when
    // there is no current row.
    Variant fieldValue(std::string_view field) const;
    Variant fieldValue(std::size_t field) const;
    // Only while appending or editing. The value is converted to the field's kind; one
    // that does not convert throws Exception naming the field. Null, unassigned and ""
    // all store "no value".
    void setFieldValue(std::string_view field, const Variant& value);
    void setFieldValue(std::size_t field, const Variant& value);

    // Moves to the first visible row whose fields equal the values (each converted to its
    // field's kind) and answers true; answers false and stays on the same row otherwise.
    bool locate(std::string_view field, const Variant& value, LocateOptions options = {});
    bool locate(const std::vector<std::string>& fields, const std::vector<Variant>& values,
                LocateOptions options = {});

    // Setting a filter does not switch it on; setFiltered(true) does. A change that affects
    // what is visible goes to the first visible row. setFilterEquals resolves the field and
    // converts the value at once, so a mistake throws here rather than while navigating.
    void setFilter(RowFilter filter);
    void setFilterEquals(std::string_view field, const Variant& value, LocateOptions options = {});
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void clearFilter();
    // A filter of conditions that must all hold; kept, so that a caller can read it back
    // and add its own. Fields and values are checked here. Any other filter setter, and
    // clearFilter, forgets the conditions. An empty list lets every row through.
    void setFilterConditions(std::vector<FilterCondition> conditions);
    const std::vector<FilterCondition>& filterConditions() const { return m_conditions; }

    // Orders the rows by these fields, most significant first; rows equal on them keep the
    // order of the index (of their insertion without one). The unique index still refuses
    // a doubled key. An empty list goes back to the index order. Goes to the first row.
    void setSortOrder(const std::vector<std::string>& fields);
    const std::vector<std::string>& sortOrder() const { return m_sortNames; }

    // Visits every stored row, filtered or not, in table order without moving the cursor,
    // until visit answers false: look-ups on a table that others walk use this.
    void forEachRow(const RowFilter& visit) const;

    // Writes the definitions and every stored row (filtered or not) through
    // writeFileAtomically. Refuses while a row is pending or without field definitions.
    void saveToFile(const std::string& path, AtomicWriteOptions options = {}) const;
    // Replaces the rows with the file's and opens the table on its first row. A table
    // without field definitions takes the file's; otherwise the file must have the same
    // fields (names and kinds, in any order), and its rows must meet this table's widths,
    // required fields and index. A file that cannot be read, is corrupt or does not fit
    // throws Exception naming the path, and the table is then exactly as it was.
    void loadFromFile(const std::string& path);

private:
    using Row = std::vector<Variant>;

    [[noreturn]] void fail(const std::string& text) const;
    void requireOpen() const;
    void requireBrowse() const;
    void requirePending() const;
    std::size_t checkedField(std::size_t field) const;
    Variant converted(std::size_t field, const Variant& value) const;
    bool matches(const Row& row, const std::vector<std::size_t>& fields,
                 const std::vector<Variant>& values, bool caseInsensitive) const;
    bool visible(const Row& row) const;
    // The first visible row from position on in the direction of step (+1 or -1), or -1.
    std::ptrdiff_t visibleFrom(std::ptrdiff_t position, int step) const;
    // Makes position current, or the nearest visible row when it is hidden.
    void settleAt(std::ptrdiff_t position);
    std::string toBytes() const;
    // Sort fields first, then the key; 0 only for rows equal on both.
    int compareRows(const Row& a, const Row& b) const;
    // Where a row belongs among m_rows by the current order.
    std::size_t placeFor(const Row& row) const;
    Row keyOf(const Row& row) const;
    void resort();

    std::string m_name;
    std::vector<FieldDef> m_fields;
    std::optional<IndexDef> m_index;
    std::vector<std::size_t> m_keyFields; // positions of m_index's fields in m_fields
    std::vector<Row> m_rows;              // in index order, else insertion order
    Row m_pending;                        // the row being appended or edited
    State m_state = State::Closed;
    std::ptrdiff_t m_position = -1; // into m_rows; -1 when no row is visible
    bool m_bof = true;
    bool m_eof = true;
    RowFilter m_filter;
    bool m_filtered = false;
    std::vector<FilterCondition> m_conditions; // what m_filter tests, when set by conditions
    std::vector<std::string> m_sortNames;
    std::vector<std::size_t> m_sortFields; // positions of m_sortNames in m_fields
    // The keys of the stored rows, kept only while a sort order hides the key order.
    // Key-only rows, compared by the key fields' kinds.
    struct KeyLess {
        std::vector<FieldType> types;
        bool caseInsensitive = false;
        bool operator()(const Row& a, const Row& b) const;
    };
    std::set<Row, KeyLess> m_keys;
};

} // namespace platform
