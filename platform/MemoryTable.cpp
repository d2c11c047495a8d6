/*
 * Keeps a table of typed rows in memory, with a cursor, one pending row, a filter, a sort order
 * and a checksummed binary file form. Values are converted to their field's kind when set, and
 * comparing and saving rely on that. An append or edit works on a copy, which post checks for
 * required values, widths and key violations before it enters the rows. The rows stay ordered by
 * the sort fields and then the index fields, so post can find places by binary search. A load
 * checks the file aside before it replaces the table's contents.
 */
#include "MemoryTable.h"

#include "Text.h"

#include "Exception.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace platform {

namespace {

using Row = std::vector<Variant>;

constexpr std::string_view kMagic = "VNMTABLE";
constexpr std::size_t kChecksumSize = 4;
// Magic, version and checksum: anything shorter cannot even say what it is.
constexpr std::size_t kSmallestFile = kMagic.size() + 4 + kChecksumSize;
constexpr std::uint8_t kNoValue = 0;
constexpr std::uint8_t kValue = 1;

// Each entry is what eight shift steps make of one byte value, worked out at compile time so that
// crc32 needs one lookup per byte. Another constant or bit order would make files saved earlier
// fail their checksum.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Starting from all ones makes leading zero bytes count. toBytes and parseFile must run this over
// the same span: all bytes before the last four.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

int compareText(std::string_view a, std::string_view b, bool caseInsensitive) {
    if (caseInsensitive)
        return compareIgnoreCase(a, b);
    // Byte order of UTF-8 is the order of the code points.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoreCase(a, b);
}

// Names match without regard to case and the first match wins; checkDefinitions depends on that to
// find doubles.
std::optional<std::size_t> findIn(const std::vector<FieldDef>& fields, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, name))
            return i;
    return std::nullopt;
}

// A kind numbered above DateTime is refused here, so adding one means moving this bound as well as
// extending the switches over FieldType.
bool validType(std::uint8_t type) {
    return type <= static_cast<std::uint8_t>(FieldType::DateTime);
}

// Answers the positions of the index's fields; throws Exception with the reason when the
// definitions cannot describe a table.
std::vector<std::size_t> checkDefinitions(const std::vector<FieldDef>& fields,
                                          const std::optional<IndexDef>& index) {
    if (fields.empty())
        throw Exception("a table needs at least one field");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.name.empty())
            throw Exception("field " + std::to_string(i + 1) + " has no name");
        if (!validType(static_cast<std::uint8_t>(f.type)))
            throw Exception("field '" + f.name + "' has an unknown kind");
        if (f.type == FieldType::String && f.width == 0)
            throw Exception("string field '" + f.name + "' needs a width of at least 1");
        if (f.type != FieldType::String && f.width != 0)
            throw Exception("field '" + f.name + "' is not a string and takes no width");
        // The search answers the first field of that name, so a later double does not find itself:
        // with Id at 0 and ID at 2, looking for ID answers 0.
        if (findIn(fields, f.name) != i)
            throw Exception("field '" + f.name + "' is defined twice");
    }
    std::vector<std::size_t> keys;
    if (!index)
        return keys;
    if (index->name.empty())
        throw Exception("the index has no name");
    if (index->fields.empty())
        throw Exception("index '" + index->name + "' has no fields");
    // Positions are kept in the order the index names its fields, since that is the order in which
    // keys are compared.
    for (const std::string& name : index->fields) {
        std::optional<std::size_t> at = findIn(fields, name);
        if (!at)
            throw Exception("index '" + index->name + "' names unknown field '" + name + "'");
        if (std::find(keys.begin(), keys.end(), *at) != keys.end())
            throw Exception("index '" + index->name + "' names field '" + name + "' twice");
        keys.push_back(*at);
    }
    return keys;
}

// Throws Exception with the reason when value cannot be held by a field of this kind.
Variant convertValue(const FieldDef& field, const Variant& value) {
    // No value is accepted for any kind of field here; whether the field may stay empty is decided
    // later by checkValues.
    if (value.isEmpty())
        return Variant::null();
    if (value.kind() == Variant::Kind::Array)
        throw Exception("an array cannot be stored in a field");
    switch (field.type) {
    case FieldType::String: {
        std::string text = value.toString();
        // "" is no value, as in the data sets the stores come from, so required fields
        // and keys see one kind of empty.
        if (text.empty())
            return Variant::null();
        return Variant(std::move(text));
    }
    case FieldType::Int32:
    case FieldType::Int64: {
        // A fraction is refused rather than cut: 2.5 throws, while 3.0 goes on to the conversion.
        // Infinities and NaN skip this test and reach the conversion as they are.
        if (value.kind() == Variant::Kind::Double) {
            double d = value.toDouble();
            if (std::isfinite(d) && d != std::trunc(d))
                throw Exception(value.toString() + " is not a whole number");
        }
        if (field.type == FieldType::Int32)
            return Variant(value.toInt32());
        return Variant(value.toInt64());
    }
    case FieldType::Double:
        return Variant(value.toDouble());
    case FieldType::Boolean:
        return Variant(value.toBool());
    case FieldType::DateTime:
        return Variant(value.toDateTime());
    }
    throw Exception("field '" + field.name + "' has an unknown kind");
}

// Stored values are always of their field's kind or null; null sorts first.
int compareValues(FieldType type, const Variant& a, const Variant& b, bool caseInsensitive) {
    // Two empty values are equal, so two rows whose key fields are all empty violate a unique
    // index.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case FieldType::String:
        return compareText(a.toString(), b.toString(), caseInsensitive);
    case FieldType::Int32:
    case FieldType::Int64:
        return order(a.toInt64(), b.toInt64());
    case FieldType::Double:
        return order(a.toDouble(), b.toDouble());
    case FieldType::Boolean:
        return order(a.toBool(), b.toBool());
    case FieldType::DateTime:
        return order(a.toDateTime().days, b.toDateTime().days);
    }
    return 0;
}

// One value of a row as a sort reads it, so that comparing it again costs no
// conversion: texts copied out, integers converted, other kinds by reference.
struct SortCell {
    enum class Kind : std::uint8_t { Empty, Number, Text, Other };
    Kind kind = Kind::Empty;
    std::int64_t number = 0;
    std::string text;
    const Variant* value = nullptr;
};

// The cell points to the value it was made from, so the row must not change or go away while the
// cell is still compared.
SortCell sortCell(FieldType type, const Variant& value) {
    SortCell cell;
    cell.value = &value;
    if (value.isEmpty())
        return cell;
    if (type == FieldType::String) {
        cell.kind = SortCell::Kind::Text;
        cell.text = value.toString();
    } else if (type == FieldType::Int32 || type == FieldType::Int64) {
        cell.kind = SortCell::Kind::Number;
        cell.number = value.toInt64();
    } else {
        cell.kind = SortCell::Kind::Other;
    }
    return cell;
}

// As compareValues of the cells' values.
int compareCells(FieldType type, const SortCell& a, const SortCell& b, bool caseInsensitive) {
    using Kind = SortCell::Kind;
    if (a.kind == Kind::Empty || b.kind == Kind::Empty)
        return a.kind == b.kind ? 0 : (a.kind == Kind::Empty ? -1 : 1);
    if (a.kind == Kind::Number && b.kind == Kind::Number)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.kind == Kind::Text && b.kind == Kind::Text)
        return compareText(a.text, b.text, caseInsensitive);
    // Reached for the kinds that are not copied out: doubles, Booleans and date-times are read
    // through the pointers.
    return compareValues(type, *a.value, *b.value, caseInsensitive);
}

// Compares whole rows by their index fields and words a row's key for messages. It holds
// references, so it must not outlive the definitions it was built from.
struct KeyOrder {
    const std::vector<FieldDef>& fields;
    const std::vector<std::size_t>& keys;
    bool caseInsensitive;

    int compare(const Row& a, const Row& b) const {
        for (std::size_t k : keys) {
            int c = compareValues(fields[k].type, a[k], b[k], caseInsensitive);
            if (c != 0)
                return c;
        }
        return 0;
    }

    // Gives, for an index on Code and Name, a text such as "Code = 'A7', Name = (no value)".
    std::string text(const Row& row) const {
        std::string result;
        for (std::size_t k : keys) {
            if (!result.empty())
                result += ", ";
            result += fields[k].name + " = ";
            result += row[k].isEmpty() ? std::string("(no value)") : "'" + row[k].toString() + "'";
        }
        return result;
    }
};

// Throws Exception naming the field when a row breaks a required flag or a width.
void checkValues(const std::vector<FieldDef>& fields, const Row& row) {
    // Expects one value for each field, in the order of the fields. The message carries no table
    // name; the callers add it.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (row[i].isEmpty()) {
            if (f.required)
                throw Exception("Field '" + f.name + "' must have a value");
            continue;
        }
        if (f.type == FieldType::String) {
            std::size_t length = characterCount(row[i].toString());
            // Never cut: the text is what the user typed.
            if (length > f.width)
                throw Exception("Field '" + f.name + "' holds " + std::to_string(length) +
                                " characters, more than its width of " + std::to_string(f.width));
        }
    }
}

void putU8(std::string& out, std::uint8_t v) {
    out.push_back(static_cast<char>(v));
}

// Writes the lowest byte first whatever the machine's own order: 258 becomes the bytes 2, 1, 0, 0.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Lengths and counts take 32 bits in the file. A larger one would wrap and give a file that reads
// back wrongly, so it throws instead.
std::uint32_t checkedCount(std::size_t n) {
    if (n > 0xFFFFFFFFu)
        throw Exception("too large to save: " + std::to_string(n) + " items");
    return static_cast<std::uint32_t>(n);
}

// The length counts bytes, not characters, and no end mark follows, so a text may hold any byte,
// zero included.
void putText(std::string& out, std::string_view text) {
    putU32(out, checkedCount(text.size()));
    out.append(text);
}

// Reads the bytes between the header's start and the checksum; every read past the end
// is a truncated file.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    // Cannot wrap below zero, because take never moves the position past the end.
    std::size_t left() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // Compares n with what is left instead of adding it to the position, so a huge length from a
    // damaged file cannot overflow. The answer is a view into the bytes given to the constructor.
    std::string_view take(std::size_t n) {
        if (n > left())
            throw Exception("it ends early (truncated)");
        std::string_view part = m_bytes.substr(m_at, n);
        m_at += n;
        return part;
    }
    std::uint8_t u8() { return static_cast<unsigned char>(take(1)[0]); }
    std::uint32_t u32() {
        std::string_view b = take(4);
        std::uint32_t v = 0;
        // Builds the number from the highest byte down: for the bytes 2, 1, 0, 0 the value goes 0,
        // 0, 1 and then 1 * 256 + 2 = 258.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
        return v;
    }
    std::uint64_t u64() {
        std::string_view b = take(8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
        return v;
    }
    // Accepts just 0 and 1, so a reader that has lost its place is more likely to be noticed here
    // than to go on with nonsense.
    bool flag(const char* what) {
        std::uint8_t v = u8();
        if (v > 1)
            throw Exception(std::string("bad ") + what + " flag " + std::to_string(v));
        return v == 1;
    }
    std::string text() {
        std::uint32_t n = u32();
        return std::string(take(n));
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

struct Contents {
    std::vector<FieldDef> fields;
    std::optional<IndexDef> index;
    std::vector<Row> rows;
};

// Must mirror writeValue case by case: apart from texts, a value carries no length, so a
// difference in size would shift everything read after it.
Variant readValue(Reader& in, FieldType type) {
    switch (type) {
    case FieldType::String:
        return Variant(in.text());
    case FieldType::Int32:
        return Variant(static_cast<std::int32_t>(in.u32()));
    case FieldType::Int64:
        return Variant(static_cast<std::int64_t>(in.u64()));
    case FieldType::Double:
        return Variant(std::bit_cast<double>(in.u64()));
    case FieldType::Boolean:
        return Variant(in.flag("Boolean"));
    case FieldType::DateTime:
        return Variant(DateTime{std::bit_cast<double>(in.u64())});
    }
    throw Exception("unknown field kind");
}

// Doubles and date-times are written as their bit patterns, so they come back exactly. The caller
// has already dealt with empty values.
void writeValue(std::string& out, FieldType type, const Variant& value) {
    switch (type) {
    case FieldType::String:
        putText(out, value.toString());
        return;
    case FieldType::Int32:
        putU32(out, static_cast<std::uint32_t>(value.toInt32()));
        return;
    case FieldType::Int64:
        putU64(out, static_cast<std::uint64_t>(value.toInt64()));
        return;
    case FieldType::Double:
        putU64(out, std::bit_cast<std::uint64_t>(value.toDouble()));
        return;
    case FieldType::Boolean:
        putU8(out, value.toBool() ? 1 : 0);
        return;
    case FieldType::DateTime:
        putU64(out, std::bit_cast<std::uint64_t>(value.toDateTime().days));
        return;
    }
}

// Throws Exception with the reason the bytes are not a table file we can read.
Contents parseFile(std::string_view bytes) {
    // This test must come first: the slices below take 8 bytes of magic, 4 of version and the last
    // 4 as checksum, and rely on at least 16 being there.
    if (bytes.size() < kSmallestFile)
        throw Exception("it is only " + std::to_string(bytes.size()) + " bytes long (truncated)");
    if (bytes.substr(0, kMagic.size()) != kMagic)
        throw Exception("it does not start with the memory table magic");
    Reader header(bytes.substr(kMagic.size(), 4));
    // The version is looked at before the checksum, so a file of another format is reported as
    // that and not as damaged.
    std::uint32_t version = header.u32();
    if (version != MemoryTable::kFormatVersion)
        throw Exception("unknown format version " + std::to_string(version));
    // The body still includes the magic and the version, because the checksum covers them too.
    std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    Reader trailer(bytes.substr(body.size()));
    if (trailer.u32() != crc32(body))
        throw Exception("checksum mismatch");

    Reader in(body.substr(kMagic.size() + 4));
    Contents result;
    std::uint32_t fieldCount = in.u32();
    // No memory is reserved for this count; one that is too high runs into the end of the bytes
    // and throws from take.
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        FieldDef f;
        f.name = in.text();
        std::uint8_t type = in.u8();
        if (!validType(type))
            throw Exception("unknown field kind " + std::to_string(type));
        f.type = static_cast<FieldType>(type);
        f.width = in.u32();
        f.required = in.flag("required");
        result.fields.push_back(std::move(f));
    }
    // The file stores index fields by number. They can be turned into names here because the field
    // definitions come before the index.
    if (in.flag("index")) {
        IndexDef index;
        index.name = in.text();
        index.caseInsensitive = in.flag("case-insensitive");
        std::uint32_t keyCount = in.u32();
        for (std::uint32_t k = 0; k < keyCount; ++k) {
            std::uint32_t at = in.u32();
            if (at >= result.fields.size())
                throw Exception("index key names field number " + std::to_string(at));
            index.fields.push_back(result.fields[at].name);
        }
        result.index = std::move(index);
    }
    // Has to run before the row count is tested: it refuses a table without fields, and the test
    // divides by the number of fields.
    checkDefinitions(result.fields, result.index);

    std::uint32_t rowCount = in.u32();
    // Every value takes at least its tag byte, so a count the bytes cannot hold is corrupt
    // and never reserves memory it promises.
    if (rowCount > in.left() / result.fields.size())
        throw Exception("it claims " + std::to_string(rowCount) + " rows (truncated)");
    // The count is plausible by now: with 3 fields and 20 bytes left, at most 20 / 3 = 6 rows get
    // this far.
    result.rows.reserve(rowCount);
    for (std::uint32_t r = 0; r < rowCount; ++r) {
        Row row;
        row.reserve(result.fields.size());
        for (const FieldDef& f : result.fields) {
            std::uint8_t tag = in.u8();
            if (tag == kNoValue)
                row.push_back(Variant::null());
            else if (tag == kValue)
                row.push_back(readValue(in, f.type));
            else
                throw Exception("bad value tag " + std::to_string(tag));
        }
        result.rows.push_back(std::move(row));
    }
    // Leftover bytes mean that the counts and the content disagree, even though the checksum
    // matched.
    if (!in.atEnd())
        throw Exception(std::to_string(in.left()) + " unexpected bytes before the checksum");
    return result;
}

// Puts the file's rows into the columns of the design; throws Exception with the reason
// when the file's fields are not the design's.
std::vector<Row> rowsForDesign(const std::vector<FieldDef>& design, Contents& file) {
    // Equal numbers, together with each design field being found by name, mean the file has no
    // extra fields.
    if (file.fields.size() != design.size())
        throw Exception("it has " + std::to_string(file.fields.size()) +
                        " fields where the table has " + std::to_string(design.size()));
    std::vector<std::size_t> source;
    // Notes for each design column where the file keeps it. With the design Id, Name and the file
    // Name, Id, source becomes 1, 0. Widths and required flags are not compared; loadFromFile
    // checks the rows against the design's own.
    for (const FieldDef& f : design) {
        std::optional<std::size_t> at = findIn(file.fields, f.name);
        if (!at)
            throw Exception("it has no field '" + f.name + "'");
        if (file.fields[*at].type != f.type)
            throw Exception("its field '" + f.name + "' is of another kind");
        source.push_back(*at);
    }
    std::vector<Row> rows;
    rows.reserve(file.rows.size());
    for (Row& fileRow : file.rows) {
        Row row;
        row.reserve(design.size());
        // Names are unique on both sides, so each file column is taken once and its value can be
        // moved. The file's rows are left without their values.
        for (std::size_t from : source)
            row.push_back(std::move(fileRow[from]));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// ---- RowView ----

const Variant& MemoryTable::RowView::value(std::string_view field) const {
    // Answers a reference into the row itself, so it must not be kept once the rows change. An
    // unknown name throws from fieldIndex.
    return (*m_values)[m_table->fieldIndex(field)];
}

const Variant& MemoryTable::RowView::value(std::size_t field) const {
    return (*m_values)[m_table->checkedField(field)];
}

// ---- definitions ----

MemoryTable::MemoryTable(std::string name) : m_name(std::move(name)) {}

MemoryTable::MemoryTable(std::string name, std::vector<FieldDef> fields,
                         std::optional<IndexDef> index)
    : m_name(std::move(name)) {
    define(std::move(fields), std::move(index));
}

// Adds the table's name when it has one. The helper functions throw bare reasons, which methods
// such as post and define catch and pass through here.
void MemoryTable::fail(const std::string& text) const {
    if (m_name.empty())
        throw Exception(text);
    throw Exception("Table '" + m_name + "': " + text);
}

void MemoryTable::define(std::vector<FieldDef> fields, std::optional<IndexDef> index) {
    if (isOpen())
        fail("close the table before defining its fields");
    // The checks run on the arguments before any member changes, so refused definitions leave the
    // table as it was.
    std::vector<std::size_t> keys;
    try {
        keys = checkDefinitions(fields, index);
    } catch (const Exception& e) {
        fail(e.message());
    }
    m_fields = std::move(fields);
    m_index = std::move(index);
    m_keyFields = std::move(keys);
    // Rows, filters and sort fields refer to columns by position, so none of them may survive a
    // change of the definitions.
    m_rows.clear();
    m_filter = nullptr;
    m_filtered = false;
    m_conditions.clear();
    m_sortNames.clear();
    m_sortFields.clear();
    m_keys.clear();
}

std::optional<std::size_t> MemoryTable::findField(std::string_view name) const {
    return findIn(m_fields, name);
}

std::size_t MemoryTable::fieldIndex(std::string_view name) const {
    std::optional<std::size_t> at = findIn(m_fields, name);
    if (!at)
        fail("no field '" + std::string(name) + "'");
    return *at;
}

// Answers the position it was given, so that the check can stand inside an index expression.
std::size_t MemoryTable::checkedField(std::size_t field) const {
    if (field >= m_fields.size())
        fail("no field number " + std::to_string(field) + " (the table has " +
             std::to_string(m_fields.size()) + ")");
    return field;
}

// Setting, locating and filtering by value all convert through here, so compareValues finds both
// sides in the field's kind.
Variant MemoryTable::converted(std::size_t field, const Variant& value) const {
    const FieldDef& f = m_fields[checkedField(field)];
    try {
        return convertValue(f, value);
    } catch (const Exception& e) {
        fail("Field '" + f.name + "' cannot take the value: " + e.message());
    }
}

// ---- state ----

void MemoryTable::requireOpen() const {
    if (!isOpen())
        fail("it is closed");
}

// Guards whatever moves the cursor or the rows. A pending edit is written back to the row at
// m_position, so that position must not change before post or cancel.
void MemoryTable::requireBrowse() const {
    requireOpen();
    if (m_state != State::Browse)
        fail("a row is being appended or edited: post or cancel it first");
}

void MemoryTable::requirePending() const {
    requireOpen();
    if (m_state != State::Append && m_state != State::Edit)
        fail("no row is being appended or edited");
}

void MemoryTable::open() {
    if (isOpen())
        return;
    if (m_fields.empty())
        fail("cannot open a table without field definitions");
    // The state is set first because first() refuses to run on a closed table.
    m_state = State::Browse;
    first();
}

// Drops a pending row without posting it. The rows, filter and sort order stay for the next open.
void MemoryTable::close() {
    m_state = State::Closed;
    m_pending.clear();
    m_position = -1;
    m_bof = m_eof = true;
}

// ---- navigation ----

bool MemoryTable::visible(const Row& row) const {
    // Both the switch and a filter are needed to hide anything. The filter is given stored rows,
    // not the pending one.
    if (!m_filtered || !m_filter)
        return true;
    return m_filter(RowView(*this, row));
}

// Answers the nearest visible row, starting with position itself and going in the direction of
// step, or -1. A position outside the rows also gives -1, so callers may pass one step beyond
// either end.
std::ptrdiff_t MemoryTable::visibleFrom(std::ptrdiff_t position, int step) const {
    auto size = static_cast<std::ptrdiff_t>(m_rows.size());
    for (std::ptrdiff_t i = position; i >= 0 && i < size; i += step)
        if (visible(m_rows[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// Chooses the current row after a change at position. With rows A, B, C, removing B at 1 makes C
// current, now at 1. Removing the last row C at 2 finds nothing from 2 on, so B at 1 becomes
// current with m_eof set. When no row is visible the position is -1 and both flags are set.
void MemoryTable::settleAt(std::ptrdiff_t position) {
    std::ptrdiff_t at = visibleFrom(position, +1);
    // Nothing visible after it: the previous row becomes current and the end is reached,
    // so a loop that deletes while walking forward stops there.
    bool passedEnd = at < 0;
    if (passedEnd)
        at = visibleFrom(position - 1, -1);
    m_position = at;
    m_bof = at < 0;
    m_eof = passedEnd;
}

void MemoryTable::first() {
    requireBrowse();
    // m_bof is set even though a row may be current, while m_eof is set only when no row is
    // visible. A forward loop that runs until the end therefore does nothing on an empty table.
    m_position = visibleFrom(0, +1);
    m_bof = true;
    m_eof = m_position < 0;
}

void MemoryTable::last() {
    requireBrowse();
    m_position = visibleFrom(static_cast<std::ptrdiff_t>(m_rows.size()) - 1, -1);
    m_eof = true;
    m_bof = m_position < 0;
}

void MemoryTable::next() {
    requireBrowse();
    // At the last visible row the cursor stays where it is and just m_eof is raised, so that row
    // can still be read after the loop.
    std::ptrdiff_t at = m_position < 0 ? -1 : visibleFrom(m_position + 1, +1);
    if (at < 0) {
        m_eof = true;
        return;
    }
    m_position = at;
    m_bof = m_eof = false;
}

void MemoryTable::prior() {
    requireBrowse();
    std::ptrdiff_t at = m_position < 0 ? -1 : visibleFrom(m_position - 1, -1);
    if (at < 0) {
        m_bof = true;
        return;
    }
    m_position = at;
    m_bof = m_eof = false;
}

std::size_t MemoryTable::recordCount() const {
    requireOpen();
    // With a filter on, each call tests all rows, so a loop should not ask again on each turn. An
    // appended row counts once it is posted.
    if (!m_filtered || !m_filter)
        return m_rows.size();
    return static_cast<std::size_t>(
        std::count_if(m_rows.begin(), m_rows.end(), [this](const Row& r) { return visible(r); }));
}

// ---- changes ----

void MemoryTable::append() {
    requireBrowse();
    // The fields start unassigned until they are set. m_position is left alone, so cancel returns
    // to the row that was current.
    m_pending.assign(m_fields.size(), Variant());
    m_state = State::Append;
}

void MemoryTable::edit() {
    requireBrowse();
    if (m_position < 0)
        fail("there is no current row to edit");
    // The edit works on a copy, so cancel has nothing to undo in the stored row.
    m_pending = m_rows[static_cast<std::size_t>(m_position)];
    m_state = State::Edit;
}

void MemoryTable::post() {
    requirePending();
    // Checks run on another copy, so a refused post leaves the pending row and the state as they
    // were, and the caller can correct the values or cancel.
    Row row = m_pending;
    for (Variant& v : row)
        if (v.isUnassigned())
            v = Variant::null();
    try {
        checkValues(m_fields, row);
    } catch (const Exception& e) {
        fail(e.message());
    }

    std::optional<std::size_t> editing;
    if (m_state == State::Edit)
        editing = static_cast<std::size_t>(m_position);
    // With an index alone the rows are in key order and a binary search finds doubles. A sort
    // order on top breaks that order, so the keys are then kept in the set m_keys as well.
    const bool keysAside = m_index && !m_sortFields.empty();
    if (m_index) {
        KeyOrder order{m_fields, m_keyFields, m_index->caseInsensitive};
        bool doubled = false;
        if (keysAside) {
            // Finding the key is no violation when the row being edited has that key already, as
            // the one found is then its own.
            doubled = m_keys.count(keyOf(row)) != 0 &&
                      !(editing && order.compare(m_rows[*editing], row) == 0);
        } else {
            // Finds the first row whose key is not below the new one. With keys 10, 20, 30, a new
            // 20 gives position 1, which is equal and refused; a new 25 gives position 2, where 30
            // differs, so it passes.
            auto lower = std::lower_bound(
                m_rows.begin(), m_rows.end(), row,
                [&](const Row& a, const Row& b) { return order.compare(a, b) < 0; });
            std::size_t bound = static_cast<std::size_t>(lower - m_rows.begin());
            // Keys are unique, so only the bound itself can be equal, or the row after it
            // when the bound is the row being edited.
            for (std::size_t i = bound; i < m_rows.size() && i <= bound + 1; ++i) {
                if (editing && i == *editing)
                    continue;
                doubled = order.compare(m_rows[i], row) == 0;
                break;
            }
        }
        if (doubled)
            fail("Key violation: index '" + m_index->name + "' already has a row with " +
                 order.text(row));
    }
    // Nothing can fail from here on.
    // An edit that leaves the row's place in the order alone is written where the row
    // stands: walking a large table and editing each row stays linear.
    if (editing && ((!m_index && m_sortFields.empty()) ||
                    (m_index && compareRows(m_rows[*editing], row) == 0))) {
        // An edit that changes just the letter case of a case-insensitive key also ends here.
        // m_keys then keeps the old spelling, which compares as equal.
        m_rows[*editing] = std::move(row);
        m_pending.clear();
        m_state = State::Browse;
        settleAt(static_cast<std::ptrdiff_t>(*editing));
        return;
    }
    std::size_t at = m_rows.size();
    // The old row leaves before the new place is sought, so that the search sees ordered rows and
    // the position counts without it. Editing 10 to 25 among 10, 20, 30 leaves 20, 30, gives place
    // 1 and ends as 20, 25, 30. The key is erased first, while the old row can still be read.
    if (editing) {
        if (keysAside)
            m_keys.erase(keyOf(m_rows[*editing]));
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*editing));
        at = *editing;
    }
    if (m_index || !m_sortFields.empty())
        at = placeFor(row);
    // Has to come before the insert below, which moves the values out of row.
    if (keysAside)
        m_keys.insert(keyOf(row));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    m_pending.clear();
    m_state = State::Browse;
    // If the filter hides the row just posted, the cursor goes to the next visible one.
    settleAt(static_cast<std::ptrdiff_t>(at));
}

void MemoryTable::cancel() {
    requireOpen();
    // The cursor has not moved since append or edit, so the row current before it is current
    // again. Calling this with nothing pending does no harm to the rows.
    m_pending.clear();
    m_state = State::Browse;
}

void MemoryTable::remove() {
    requireBrowse();
    if (m_position < 0)
        fail("there is no current row to delete");
    std::ptrdiff_t at = m_position;
    // The key is read from the row, so it has to be erased before the row is.
    if (m_index && !m_sortFields.empty())
        m_keys.erase(keyOf(m_rows[static_cast<std::size_t>(at)]));
    m_rows.erase(m_rows.begin() + at);
    settleAt(at);
}

// Needs no post or cancel first, as a pending row is dropped along with the others. Definitions,
// filter and sort order stay.
void MemoryTable::emptyTable() {
    requireOpen();
    m_rows.clear();
    m_keys.clear();
    m_pending.clear();
    m_state = State::Browse;
    m_position = -1;
    m_bof = m_eof = true;
}

// ---- values ----

Variant MemoryTable::fieldValue(std::string_view field) const {
    return fieldValue(fieldIndex(field));
}

Variant MemoryTable::fieldValue(std::size_t field) const {
    requireOpen();
    checkedField(field);
    // While a row is pending, its unposted values are what is read. With no current row the answer
    // is an unassigned value, not an exception.
    if (m_state == State::Append || m_state == State::Edit)
        return m_pending[field];
    if (m_position < 0)
        return Variant();
    return m_rows[static_cast<std::size_t>(m_position)][field];
}

void MemoryTable::setFieldValue(std::string_view field, const Variant& value) {
    setFieldValue(fieldIndex(field), value);
}

void MemoryTable::setFieldValue(std::size_t field, const Variant& value) {
    requirePending();
    // The right side is evaluated first, so a field number out of range throws in converted before
    // m_pending is indexed.
    m_pending[field] = converted(field, value);
}

// ---- locate and filter ----

bool MemoryTable::matches(const Row& row, const std::vector<std::size_t>& fields,
                          const std::vector<Variant>& values, bool caseInsensitive) const {
    // An empty wanted value matches rows that have no value in that field, because compareValues
    // treats two empties as equal.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t f = fields[i];
        if (compareValues(m_fields[f].type, row[f], values[i], caseInsensitive) != 0)
            return false;
    }
    return true;
}

bool MemoryTable::locate(std::string_view field, const Variant& value, LocateOptions options) {
    return locate(std::vector<std::string>{std::string(field)}, std::vector<Variant>{value},
                  options);
}

bool MemoryTable::locate(const std::vector<std::string>& fields, const std::vector<Variant>& values,
                         LocateOptions options) {
    requireBrowse();
    if (fields.empty() || fields.size() != values.size())
        fail("locate needs as many values as fields, and at least one");
    std::vector<std::size_t> positions;
    std::vector<Variant> wanted;
    // All names and values are resolved before the search, so a bad one throws without moving the
    // cursor.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        positions.push_back(fieldIndex(fields[i]));
        wanted.push_back(converted(positions.back(), values[i]));
    }
    // Searches from the first row in the current order, wherever the cursor is. Fields are
    // compared before the filter is asked, so the filter runs just for rows that match. Without a
    // match the cursor and its flags stay as they were.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (matches(m_rows[i], positions, wanted, options.caseInsensitive) && visible(m_rows[i])) {
            m_position = static_cast<std::ptrdiff_t>(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void MemoryTable::setFilter(RowFilter filter) {
    if (isOpen())
        requireBrowse();
    // The conditions describe the filter being replaced, so they go with it. While filtering is
    // off the new filter is merely stored, and the cursor stays.
    m_conditions.clear();
    m_filter = std::move(filter);
    if (isOpen() && m_filtered)
        first();
}

void MemoryTable::setFilterEquals(std::string_view field, const Variant& value,
                                  LocateOptions options) {
    std::size_t position = fieldIndex(field);
    Variant wanted = converted(position, value);
    FieldType type = m_fields[position].type;
    // The value is converted once and the field is held by position, which stays valid until
    // define or a load brings other fields. An empty value selects the rows without a value.
    setFilter([position, wanted, type, options](const RowView& row) {
        return compareValues(type, row.value(position), wanted, options.caseInsensitive) == 0;
    });
}

void MemoryTable::setFiltered(bool on) {
    if (isOpen())
        requireBrowse();
    if (on == m_filtered)
        return;
    m_filtered = on;
    // Turning the filter on may hide the current row, so the cursor goes to the first visible one.
    // Turning it off keeps the current row, unless there was none because the filter hid them all.
    if (isOpen() && (on || m_position < 0))
        first();
}

void MemoryTable::clearFilter() {
    if (isOpen())
        requireBrowse();
    // Has to be worked out before the filter is cleared below.
    bool wasHiding = m_filtered && m_filter;
    m_conditions.clear();
    m_filter = nullptr;
    m_filtered = false;
    if (isOpen() && wasHiding && m_position < 0)
        first();
}

void MemoryTable::setFilterConditions(std::vector<FilterCondition> conditions) {
    struct Test {
        std::size_t field;
        FieldType type;
        Comparison comparison;
        Variant value;
    };
    // All conditions are resolved before the filter is replaced, so an unknown field or a value
    // that does not fit leaves the old filter in force.
    std::vector<Test> tests;
    for (const FilterCondition& c : conditions) {
        std::size_t position = fieldIndex(c.field);
        Variant wanted = converted(position, c.value);
        if (wanted.isEmpty())
            fail("a filter condition on field '" + c.field + "' needs a value");
        tests.push_back({position, m_fields[position].type, c.comparison, std::move(wanted)});
    }
    RowFilter filter;
    // Without conditions the filter stays empty, which visible() takes as no filter at all.
    if (!tests.empty()) {
        filter = [tests = std::move(tests)](const RowView& row) {
            // A row must meet all the conditions; the first one that fails ends the test.
            for (const Test& t : tests) {
                const Variant& v = row.value(t.field);
                // A field without a value meets no condition, not even NotEqual.
                if (v.isEmpty())
                    return false;
                // Texts are compared with regard to case here, even when the index ignores it.
                int c = compareValues(t.type, v, t.value, false);
                bool holds = false;
                switch (t.comparison) {
                case Comparison::Equal:
                    holds = c == 0;
                    break;
                case Comparison::NotEqual:
                    holds = c != 0;
                    break;
                case Comparison::Less:
                    holds = c < 0;
                    break;
                case Comparison::LessOrEqual:
                    holds = c <= 0;
                    break;
                case Comparison::Greater:
                    holds = c > 0;
                    break;
                case Comparison::GreaterOrEqual:
                    holds = c >= 0;
                    break;
                }
                if (!holds)
                    return false;
            }
            return true;
        };
    }
    setFilter(std::move(filter));
    // Stored after the call because setFilter clears m_conditions.
    m_conditions = std::move(conditions);
}

// ---- order ----

bool MemoryTable::KeyLess::operator()(const Row& a, const Row& b) const {
    // Compares keys cut out by keyOf, whose values sit at 0, 1, 2 and not at their field
    // positions; types lists the kinds in that same order.
    for (std::size_t k = 0; k < types.size(); ++k) {
        int c = compareValues(types[k], a[k], b[k], caseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return false;
}

MemoryTable::Row MemoryTable::keyOf(const Row& row) const {
    Row key;
    key.reserve(m_keyFields.size());
    for (std::size_t k : m_keyFields)
        key.push_back(row[k]);
    return key;
}

// Defines the order of m_rows. resort must produce exactly this order, or the binary search in
// placeFor goes to the wrong place. Sorted by City with an index on Id, Bonn 7 comes before Bonn
// 9, and both before Rome 1.
int MemoryTable::compareRows(const Row& a, const Row& b) const {
    const bool caseInsensitive = m_index && m_index->caseInsensitive;
    for (std::size_t f : m_sortFields) {
        int c = compareValues(m_fields[f].type, a[f], b[f], caseInsensitive);
        if (c != 0)
            return c;
    }
    if (!m_index)
        return 0;
    return KeyOrder{m_fields, m_keyFields, caseInsensitive}.compare(a, b);
}

std::size_t MemoryTable::placeFor(const Row& row) const {
    // After its equals: without an index, rows equal on the sort fields keep their
    // insertion order.
    auto after =
        std::upper_bound(m_rows.begin(), m_rows.end(), row,
                         [this](const Row& a, const Row& b) { return compareRows(a, b) < 0; });
    return static_cast<std::size_t>(after - m_rows.begin());
}

void MemoryTable::resort() {
    // A sort compares each row many times over: the values it compares are read
    // out of the rows once, the texts copied and the integers converted, and the
    // rows are then put in order by position.
    std::vector<std::size_t> fields = m_sortFields;
    // The index fields come last and break ties, as in compareRows.
    if (m_index)
        fields.insert(fields.end(), m_keyFields.begin(), m_keyFields.end());
    // The index's case rule governs the sort fields too; without an index, case counts.
    const bool caseInsensitive = m_index && m_index->caseInsensitive;
    const std::size_t width = fields.size();
    // One flat list, row after row: with 2 fields, the second value of row 3 is at 3 * 2 + 1 = 7.
    std::vector<SortCell> cells(m_rows.size() * width);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (std::size_t k = 0; k < width; ++k)
            cells[r * width + k] = sortCell(m_fields[fields[k]].type, m_rows[r][fields[k]]);
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        order[r] = r;
    // Stable, so rows that are equal on all the fields keep their order. With neither sort fields
    // nor an index there is nothing to compare, and the rows stay as they are.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < width; ++k) {
            const int c = compareCells(m_fields[fields[k]].type, cells[a * width + k],
                                       cells[b * width + k], caseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // The cells point at the rows' values, so the rows are moved only now that sorting is done.
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t r : order)
        sorted.push_back(std::move(m_rows[r]));
    m_rows = std::move(sorted);
    // The keys set aside are those of the stored rows whenever the set is not
    // empty (every change of the rows keeps it so, and a load empties it), and
    // another order does not change them.
    const bool keysAside = m_index && !m_sortFields.empty();
    if (keysAside && !m_keys.empty() && m_keys.size() == m_rows.size())
        return;
    // The set carries its own comparison, so field kinds or a case rule that have changed need a
    // new set. When no keys are to be kept aside, it stays empty.
    KeyLess less;
    for (std::size_t k : m_keyFields)
        less.types.push_back(m_fields[k].type);
    less.caseInsensitive = m_index && m_index->caseInsensitive;
    m_keys = std::set<Row, KeyLess>(less);
    if (keysAside)
        for (const Row& row : m_rows)
            m_keys.insert(keyOf(row));
}

void MemoryTable::setSortOrder(const std::vector<std::string>& fields) {
    if (isOpen())
        requireBrowse();
    // All names are looked up before anything changes, so an unknown one leaves the old order in
    // place. An empty list goes back to index order, or without an index keeps the rows as they
    // now stand.
    std::vector<std::size_t> positions;
    for (const std::string& name : fields)
        positions.push_back(fieldIndex(name));
    m_sortNames = fields;
    m_sortFields = std::move(positions);
    resort();
    if (isOpen())
        first();
}

// ---- files ----

std::string MemoryTable::toBytes() const {
    // parseFile reads the parts in this same order: magic, version, fields, index, row count,
    // rows, checksum. Rows are written as they now stand, hidden ones included. The filter and the
    // sort order are not saved.
    std::string out(kMagic);
    putU32(out, kFormatVersion);
    putU32(out, checkedCount(m_fields.size()));
    for (const FieldDef& f : m_fields) {
        putText(out, f.name);
        putU8(out, static_cast<std::uint8_t>(f.type));
        putU32(out, checkedCount(f.width));
        putU8(out, f.required ? 1 : 0);
    }
    putU8(out, m_index ? 1 : 0);
    if (m_index) {
        putText(out, m_index->name);
        putU8(out, m_index->caseInsensitive ? 1 : 0);
        putU32(out, checkedCount(m_keyFields.size()));
        for (std::size_t k : m_keyFields)
            putU32(out, checkedCount(k));
    }
    putU32(out, checkedCount(m_rows.size()));
    for (const Row& row : m_rows) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            // The tag tells a field without a value from one that holds 0 or false. No value bytes
            // follow it.
            if (row[i].isEmpty()) {
                putU8(out, kNoValue);
                continue;
            }
            putU8(out, kValue);
            writeValue(out, m_fields[i].type, row[i]);
        }
    }
    // The checksum is worked out before putU32 appends to out, so it covers all bytes written so
    // far but not itself.
    putU32(out, crc32(out));
    return out;
}

void MemoryTable::forEachRow(const RowFilter& visit) const {
    // Goes over the stored rows in order, hidden ones too, on a closed table as well. visit ends
    // the walk by answering false, and it must not add or remove rows while the loop runs.
    for (const Row& row : m_rows) {
        if (!visit(RowView(*this, row)))
            return;
    }
}

void MemoryTable::saveToFile(const std::string& path, AtomicWriteOptions options) const {
    if (m_fields.empty())
        fail("cannot save a table without field definitions to \"" + path + "\"");
    if (m_state == State::Append || m_state == State::Edit)
        fail("cannot save to \"" + path + "\" while a row is being appended or edited");
    // The whole image is built before the write begins, so a table too large to save throws before
    // the file is touched.
    writeFileAtomically(path, toBytes(), options);
}

void MemoryTable::loadFromFile(const std::string& path) {
    // A closed table may load as well, and is open afterwards.
    if (m_state == State::Append || m_state == State::Edit)
        fail("cannot load \"" + path + "\" while a row is being appended or edited");
    std::string bytes = readWholeFile(path);

    // Everything is read and checked aside; the table changes only once nothing can fail.
    std::vector<FieldDef> fields;
    std::optional<IndexDef> index;
    std::vector<std::size_t> keys;
    std::vector<Row> rows;
    try {
        Contents file = parseFile(bytes);
        // A table without fields takes fields and index from the file. One that has fields keeps
        // its own design and index and takes just the rows, rearranged to its columns.
        if (m_fields.empty()) {
            rows = std::move(file.rows);
            fields = std::move(file.fields);
            index = std::move(file.index);
        } else {
            rows = rowsForDesign(m_fields, file);
            fields = m_fields;
            index = m_index;
        }
        keys = checkDefinitions(fields, index);
        // For a table with its own design these are its required flags and widths, not the file's,
        // so a file saved with wider fields may be refused here.
        for (const Row& row : rows)
            checkValues(fields, row);
        if (index) {
            KeyOrder order{fields, keys, index->caseInsensitive};
            // Sorting brings equal keys side by side, so comparing neighbours is enough: 3, 1, 3
            // becomes 1, 3, 3 and the last pair is refused.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const Row& a, const Row& b) { return order.compare(a, b) < 0; });
            for (std::size_t i = 1; i < rows.size(); ++i)
                if (order.compare(rows[i - 1], rows[i]) == 0)
                    throw Exception("two rows have " + order.text(rows[i]) + " in index '" +
                                    index->name + "'");
        }
    } catch (const Exception& e) {
        throw Exception("The file \"" + path + "\" is corrupt or incompatible" +
                        (m_name.empty() ? std::string() : " with table '" + m_name + "'") + ": " +
                        e.message());
    }

    // Has to be read before m_fields is replaced.
    bool takesDefinitions = m_fields.empty();
    m_fields = std::move(fields);
    m_index = std::move(index);
    m_keyFields = std::move(keys);
    m_rows = std::move(rows);
    // resort keeps the old keys when their number equals that of the rows, so without this a load
    // of as many rows as before would leave keys that belong to the old ones.
    m_keys.clear();
    // When the design stays, column positions still hold and both filter and sort order survive
    // the load. With new fields they would point at other columns.
    if (takesDefinitions) {
        m_filter = nullptr;
        m_filtered = false;
        m_conditions.clear();
        m_sortNames.clear();
        m_sortFields.clear();
    }
    // Puts the rows into the table's own sort order, which may differ from the key order they were
    // checked in, and builds the keys kept aside if they are needed.
    resort();
    m_pending.clear();
    m_state = State::Browse;
    first();
}

} // namespace platform
