/*
 * Gives access to a set of database tables through thirteen numbered cursors that share one
 * backend connection. A selection method rewrites the condition text, openCursor reads the rows
 * into memory in batches or takes a kept copy, and moveNext walks over them. The append methods
 * open a transaction when none is running, hand the row to the backend and note it on the cursor,
 * where it joins the other rows once a method needs the current row. Commit and rollback close the
 * cursors but leave their selection text in place. Connect has to come before any work on rows.
 */
#include "TQZOLEucDB.h"

#include "Backend.h"
#include "ConnectionString.h"
#include "PostgresBackend.h"
#include "QueryDataSet.h"
#include "SqlText.h"
#include "SqliteBackend.h"

#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

using dataaccess::Assignment;
using dataaccess::Field;
using dataaccess::TableId;
using platform::Exception;
using platform::Variant;

namespace {

// The free-SQL cursor is the last entry of kLayouts, at position 12, which makes its handle 13.
// GetTable returns this constant without a search, so a new table entry in front of it has to
// raise it.
constexpr std::int32_t kQueryHandle = 13;

// The handle of each table's own cursor (the second cursors come after theirs).
constexpr std::int32_t handleOf(TableId table) {
    // The numbers 5 and 9 are left out because they belong to QZOBJECT2 and QZWORD2, the second
    // cursors on two of the tables. The results must stay in step with the order of kLayouts.
    switch (table) {
    case TableId::QZLOAD:
        return 1;
    case TableId::QZFILE:
        return 2;
    case TableId::QZATTRIBUTE:
        return 3;
    case TableId::QZOBJECT:
        return 4;
    case TableId::QZENTRY:
        return 6;
    case TableId::QZROW:
        return 7;
    case TableId::QZWORD:
        return 8;
    case TableId::QZPACKAGE:
        return 10;
    case TableId::QZDEPENDENCIES:
        return 11;
    case TableId::QZDATAFLOW:
        return 12;
    }
    // A table without a case gets 0, which cursor() refuses with an exception instead of picking a
    // wrong cursor.
    return 0;
}

// Tests of interrupted loads stop the program at every commit in turn: with
// VELTRANE_TEST_EXIT_AFTER_COMMIT=N in the environment the process ends right
// after its Nth commit, with status kTestExitStatus and nothing more written,
// as if it had been killed there. Without the variable nothing happens.
constexpr int kTestExitStatus = 86;

// Has to be called directly after a commit that succeeded. A call before the commit, or for one
// that did not happen, would shift the point at which the test run ends.
void countCommit() {
    static std::atomic<long> commits{0};
    const char* limit = std::getenv("VELTRANE_TEST_EXIT_AFTER_COMMIT");
    if (limit == nullptr || *limit == '\0')
        return;
    // With the variable set to 3, the calls give 1, 2 and 3, and the third one ends the process.
    // Text that is not a number is read as 0, so the first call already ends it. Commits are
    // counted only while the variable is set.
    if (++commits >= std::atol(limit))
        ::_exit(kTestExitStatus);
}

// The counters that freshen() reads, as bits.
constexpr unsigned kFileCounter = 1;
// The values are distinct powers of two, because m_freshCounters collects them in one word.
constexpr unsigned kAttributeCounter = 2;
constexpr unsigned kPackageCounter = 4;
constexpr unsigned kContentCounter = 8;

// The fixed starting state of one cursor. An empty table marks the free-SQL cursor, which has no
// key and whose rows cannot be changed. The default order is added by SelectBegin when the
// caller's text brings none.
struct CursorLayout {
    const char* name;
    std::optional<TableId> table;
    const char* firstLine;
    const char* secondLine;
    std::string_view defaultOrder;
};

// Shared by the two cursors on the same table, so that both walk their rows in the same order.
constexpr std::string_view kObjectOrder = " ORDER BY QZFileID, QZObjectID";
constexpr std::string_view kWordOrder =
    " ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID";

// The thirteen cursors in handle order (handle = position + 1). The initial
// second lines select no row (file number 0 is never handed out), so an append
// on a freshly opened cursor reads nothing; QZATTRIBUTE reads its whole table.
const CursorLayout kLayouts[] = {
    {"QZLOAD", TableId::QZLOAD, "SELECT * FROM QZLOAD ", "WHERE QZLoadType = ''",
     " ORDER BY QZLoadFrom"},
    {"QZFILE", TableId::QZFILE, "SELECT * FROM QZFILE", "WHERE QZFileID = 0", " ORDER BY QZFileID"},
    {"QZATTRIBUTE", TableId::QZATTRIBUTE, "SELECT * FROM QZATTRIBUTE", "", ""},
    {"QZOBJECT", TableId::QZOBJECT, "SELECT * FROM QZOBJECT", "WHERE QZFileID = 0", kObjectOrder},
    {"QZOBJECT2", TableId::QZOBJECT, "SELECT * FROM QZOBJECT", "WHERE QZFileID = 0", kObjectOrder},
    {"QZENTRY", TableId::QZENTRY, "SELECT * FROM QZENTRY", "WHERE QZFileID = 0", ""},
    {"QZROW", TableId::QZROW, "SELECT * FROM QZROW", "WHERE QZFileID = 0",
     " ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID"},
    {"QZWORD", TableId::QZWORD, "SELECT * FROM QZWORD", "WHERE QZFileID = 0", kWordOrder},
    {"QZWORD2", TableId::QZWORD, "SELECT * FROM QZWORD", "WHERE QZFileID = 0", kWordOrder},
    {"QZPACKAGE", TableId::QZPACKAGE, "SELECT * FROM QZPACKAGE", "WHERE QZFileID = 0", ""},
    {"QZDEPENDENCIES", TableId::QZDEPENDENCIES, "SELECT * FROM QZDEPENDENCIES",
     "WHERE QZFileID = 0", ""},
    {"QZDATAFLOW", TableId::QZDATAFLOW, "SELECT * FROM QZDATAFLOW", "WHERE QZFileID = 0", ""},
    {"QUERY", std::nullopt, "", "", ""},
};

// A key value as GoToKey writes it into the condition.
std::string keyTerm(const std::string& column, const Variant& value, bool caseSensitive,
                    bool jetMode) {
    // Only text needs quotes and a decision about case. Without case sensitivity both sides are
    // raised: column QZFileName and value a.sql become UPPER(QZFileName) compared with the quoted
    // A.SQL.
    if (value.kind() == Variant::Kind::String) {
        // QZWORD_Append stores words in upper case, so raising the value alone is enough and the
        // column stays free of a function call. This holds even when the caller asks for case
        // sensitivity.
        if (platform::equalsIgnoreCase(column, "QZWORD"))
            return column + " = " + platform::quoteSql(platform::upperCase(value.toString()));
        if (caseSensitive)
            return column + " = " + platform::quoteSql(value.toString());
        // Jet knows the upper-case function as UCASE, the other databases as UPPER.
        return std::string(jetMode ? "UCASE(" : "UPPER(") + column +
               ") = " + platform::quoteSql(platform::upperCase(value.toString()));
    }
    // Truth values are compared as the numbers 1 and 0, the form in which QZROW_SetCall also
    // writes its flag.
    if (value.kind() == Variant::Kind::Boolean)
        return column + " = " + (value.toBool() ? "1" : "0");
    // Other kinds go in without quotes, so the number 7 for QZFileID gives QZFileID = 7.
    return column + " = " + value.toString();
}

// Lets callers pass a bare value for a single key column. It becomes a list of one, so GoToKey can
// compare the number of columns and values in the same way for both forms.
std::vector<Variant> keyValueList(const Variant& values) {
    if (values.kind() == Variant::Kind::Array)
        return values.array();
    return {values};
}

// Splits at semicolons and trims each part. Empty parts are dropped, so "QZFileID; QZObjectID;"
// gives two names and the trailing semicolon does no harm.
std::vector<std::string> keyColumnList(const std::string& columns) {
    std::vector<std::string> list;
    std::size_t from = 0;
    // The last part ends at the length of the text, which sets from one beyond it and ends the
    // loop. An empty text passes through once, adds nothing and gives an empty list.
    while (from <= columns.size()) {
        std::size_t end = columns.find(';', from);
        if (end == std::string::npos)
            end = columns.size();
        const std::string_view part =
            platform::trim(std::string_view(columns).substr(from, end - from));
        if (!part.empty())
            list.emplace_back(part);
        from = end + 1;
    }
    return list;
}

// Builds the key part of error messages, with a semicolon after each value: 7 and 12 give "7;12;".
std::string keyValuesText(const Variant& values) {
    std::string text;
    for (const Variant& value : keyValueList(values))
        text += value.toString() + ";";
    return text;
}

} // namespace

// Only fills in the cursor descriptions and opens nothing. Cursor and layout are matched by
// position, so m_cursors must not be longer than kLayouts.
TQZOLEucDB::TQZOLEucDB(QObject* Owner) : TQZDataAccessInterface(Owner) {
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        const CursorLayout& layout = kLayouts[i];
        Cursor& c = m_cursors[i];
        c.handleName = layout.name;
        // Used in messages: the prefix tells a table cursor such as TAB_QZOBJECT2 from the
        // free-SQL cursor, DB_QUERY.
        c.name = (layout.table ? "TAB_" : "DB_") + c.handleName;
        // Two cursors on one table have different handle names but the same table name here.
        // Statements and kept selections go by this name, so a change made through one cursor also
        // reaches what was kept for the other.
        c.table =
            layout.table ? std::string(dataaccess::tableDef(*layout.table).name) : c.handleName;
        c.id = layout.table;
        c.defaultOrder = layout.defaultOrder;
        // True for QZWORD and QZWORD2; SelectBegin then strips upper-case calls from the word
        // column.
        c.wordCursor = layout.table == TableId::QZWORD;
        // For a table cursor the first line only serves statementText, since openCursor builds its
        // own SELECT from the table name. For the free-SQL cursor it is the statement that runs.
        c.firstLine = layout.firstLine;
        c.secondLine = layout.secondLine;
    }
}

TQZOLEucDB::~TQZOLEucDB() {
    // DisConnect keeps the connection open while the count is 2 or more. Setting it to 1 takes it
    // past that test, so the connection is really closed whatever number of Connect calls came
    // before.
    ConnectCount = 1;
    try {
        DisConnect(true, false);
    } catch (...) {
        // Closing a connection is all that is left to do; nothing is lost by a
        // failure here that a commit had not already kept.
    }
}

// Turns a handle, which starts at 1, into a position. The range test comes first because 0, the
// answer of GetTable for an unknown name, would otherwise index in front of the array.
TQZOLEucDB::Cursor& TQZOLEucDB::cursor(std::int32_t Table) {
    if (Table < 1 || Table > static_cast<std::int32_t>(m_cursors.size()))
        throw Exception("No cursor has the table handle " + std::to_string(Table));
    return m_cursors[static_cast<std::size_t>(Table - 1)];
}

const TQZOLEucDB::Cursor& TQZOLEucDB::cursor(std::int32_t Table) const {
    // The other overload changes nothing itself, so casting the const away only reuses its range
    // check.
    return const_cast<TQZOLEucDB*>(this)->cursor(Table);
}

void TQZOLEucDB::requireConnected() const {
    if (!m_backend)
        throw Exception("The data-access object is not connected");
}

namespace {

// Position -1 stands before the first row and rowCount behind the last one; neither is a row. The
// test for a negative value has to come before the conversion to an unsigned type.
bool onRow(const dataaccess::RowSet& rows, std::int64_t position) {
    return position >= 0 && static_cast<std::size_t>(position) < rows.rowCount() &&
           !rows.isDeleted(static_cast<std::size_t>(position));
}

// Rows of a cursor's selection read in one go.
constexpr std::size_t kCursorBatch = 1000;

// Steps back over rows marked as deleted and stops at -1. From the place behind the last row it
// comes to the last row that is still there.
void movePrevious(const dataaccess::RowSet& rows, std::int64_t& position) {
    if (position < 0)
        return;
    do {
        --position;
    } while (position >= 0 && rows.isDeleted(static_cast<std::size_t>(position)));
}

void requireOpen(const bool open, const std::string& name) {
    if (!open)
        throw Exception("The cursor " + name + " is closed");
}

} // namespace

// Reads the cursor's selection anew and puts the cursor on its first row, or behind the end when
// there is none. Whatever rows and position the cursor had before are given up.
void TQZOLEucDB::openCursor(Cursor& c) {
    requireConnected();
    // The flag goes down first and is raised again only at the end, so an exception in between
    // leaves the cursor closed and not half filled.
    c.open = false;
    c.appendedPending = false;
    c.more.reset();
    if (!c.id) {
        if (platform::trim(c.firstLine).empty())
            throw Exception("The cursor " + c.name + " has no statement");
        // The free-SQL statement runs as it stands, without key columns, and its result is not
        // offered to the kept selections.
        std::shared_ptr<dataaccess::RowStream> stream = m_backend->streamReadOnly(c.firstLine);
        stream->fetch(c.rows, kCursorBatch);
        // A stream is held only while rows are left in it. An empty c.more therefore means that
        // the whole selection is in c.rows, and moveNext and keep both rely on that.
        if (!stream->finished())
            c.more = std::move(stream);
        c.definitionColumn.clear();
    } else {
        // The key columns come first, so each row carries what currentKey needs to update or
        // delete exactly that row. They are held in front of the values and are not counted as
        // fields.
        std::string sql = "SELECT " + std::string(m_backend->keyColumns()) + ", * FROM " + c.table;
        if (!c.secondLine.empty())
            sql += "\n" + c.secondLine;
        // A kept copy must match table and full statement text, so the statement has to be
        // complete before this lookup.
        if (!openKept(c, sql)) {
            c.more = m_backend->selectStream(sql, c.rows, true, kCursorBatch);
            const dataaccess::TableDef& def = dataaccess::tableDef(*c.id);
            // Maps each result column to its place in the table definition. The database may
            // return columns in another order or have ones the definition lacks; the latter stay
            // at -1, and materialize fills them with null.
            c.definitionColumn.assign(c.rows.columnCount(), -1);
            for (std::size_t i = 0; i < c.rows.columnCount(); ++i) {
                for (std::size_t k = 0; k < def.columns.size(); ++k) {
                    if (platform::equalsIgnoreCase(c.rows.columns()[i], def.columns[k].name))
                        c.definitionColumn[i] = static_cast<int>(k);
                }
            }
            keep(c, sql);
        }
    }
    c.open = true;
    // Starting in front of the first row lets moveNext do the rest: it reads on if needed and
    // copes with an empty selection.
    c.position = -1;
    moveNext(c);
}

// Adds up to the given number of rows from the open stream to the end of c.rows and tells whether
// any came. SIZE_MAX reads the selection to its end.
bool TQZOLEucDB::readMore(Cursor& c, std::size_t rows) {
    const std::size_t before = c.rows.rowCount();
    dataaccess::RowSet batch;
    // A request for 2500 rows asks for 1000, 1000 and then 500, provided each batch comes back
    // full. The loop also ends early once the stream has no more rows.
    while (c.more && c.rows.rowCount() - before < rows) {
        try {
            c.more->fetch(batch, std::min(kCursorBatch, rows - (c.rows.rowCount() - before)));
        } catch (...) {
            // A stream that has failed is dropped before the exception goes on, so no later call
            // reads from it again. Rows of earlier batches stay in the cursor.
            c.more.reset();
            throw;
        }
        if (c.more->finished())
            c.more.reset();
        for (std::size_t row = 0; row < batch.rowCount(); ++row) {
            // The cells are moved, not copied, since the batch is only a carrier and its rows are
            // not looked at again.
            std::span<Variant> from = batch.cells(row);
            std::span<Variant> to = c.rows.addRow();
            std::move(from.begin(), from.end(), to.begin());
        }
    }
    return c.rows.rowCount() > before;
}

void TQZOLEucDB::moveNext(Cursor& c) {
    // A function and not a stored number, because readMore makes the row set grow inside the loop
    // below.
    auto count = [&] { return static_cast<std::int64_t>(c.rows.rowCount()); };
    // Once behind the end the cursor stays there, so repeated calls cannot push the position
    // beyond rowCount.
    if (c.position >= count() && !c.more)
        return;
    // With 1000 rows in memory, a step from position 999 gives 1000, which triggers the next
    // batch; if rows come, 1000 is the first of them. Otherwise the position stays at the row
    // count. Deleted rows are passed over in the same loop.
    do {
        ++c.position;
        if (c.position >= count() && !readMore(c, kCursorBatch)) {
            c.position = count();
            return;
        }
    } while (c.rows.isDeleted(static_cast<std::size_t>(c.position)));
}

// Switching in either direction empties the store, so no selection from an earlier period is shown
// after switching on again.
void TQZOLEucDB::keepSelections(bool on) {
    m_keeping = on;
    m_kept.forgetAll();
}

// Fills the cursor from the store and answers true, or leaves its rows as they are and answers
// false, in which case openCursor asks the database.
bool TQZOLEucDB::openKept(Cursor& c, const std::string& sql) {
    if (!m_keeping)
        return false;
    // A transaction the database undid on its own takes back rows seen in it.
    if (m_backend->lost()) {
        m_kept.forgetAll();
        return false;
    }
    const dataaccess::KeptSelections::Selection* kept = m_kept.find(c.table, sql);
    if (kept == nullptr)
        return false;
    // The column map travels with the rows, as it was worked out for exactly this result and
    // materialize cannot place values without it.
    c.rows = kept->rows;
    c.definitionColumn = kept->definitionColumn;
    // No stream is needed, because keep stores complete selections only.
    c.more.reset();
    return true;
}

// A cursor with a stream still open holds just its first rows. Keeping those would make a later
// openKept present a cut-off selection as the whole one.
void TQZOLEucDB::keep(const Cursor& c, const std::string& sql) {
    if (m_keeping && !c.more)
        m_kept.keep(c.table, sql, c.secondLine, c.rows, c.definitionColumn);
}

// Clears rows, streams and pending appends, but not the text in firstLine and secondLine. Methods
// that open a closed cursor on demand, such as GetField, thus get the same selection again.
void TQZOLEucDB::closeCursors() {
    for (Cursor& c : m_cursors) {
        c.open = false;
        c.appendedPending = false;
        c.more.reset();
        c.rows.clear();
        c.position = -1;
    }
}

// Called before writing, so a transaction begins with the first change and not with Connect or a
// read. Further calls inside the same transaction do nothing.
void TQZOLEucDB::ensureTransaction() {
    // Tested before anything else: writing on would join new rows to work whose earlier part the
    // database has already taken back.
    if (m_backend->lost())
        throw Exception("The open transaction was rolled back by an earlier failure; "
                        "commit to go on");
    if (!m_backend->inTransaction())
        m_backend->begin();
}

// Brings one counter up to the highest number stored in the database, under the backend's counter
// lock. Append methods must call it before they take a number, since other writers may have added
// rows since Connect.
void TQZOLEucDB::freshen(unsigned counter) {
    // A serial other than the noted one means that the lock has to be taken again and that every
    // maximum read earlier is stale. The lock comes before the reads, so the numbers read belong
    // to the locked state.
    if (m_lockedSerial != m_backend->serial()) {
        m_backend->lockCounters();
        m_lockedSerial = m_backend->serial();
        m_freshCounters = 0;
    }
    // Each maximum is read once per serial; after that this object counts on by itself, which
    // saves a statement per appended row.
    if ((m_freshCounters & counter) != 0)
        return;
    // An empty table has no maximum and gives 0, so the first number handed out is 1.
    auto highest = [this](const char* sql) {
        return static_cast<std::int32_t>(m_backend->selectInteger(sql).value_or(0));
    };
    switch (counter) {
    case kFileCounter:
        // Taking the larger value keeps the counter from going back. With 41 here and 38 in the
        // table it stays 41 and the next file gets 42; with 50 in the table the next one gets 51.
        LastFileID = std::max(LastFileID, highest("SELECT MAX(QZFileID) FROM QZFILE"));
        break;
    case kAttributeCounter:
        LastAttributeID =
            std::max(LastAttributeID, highest("SELECT MAX(QZAttributeID) FROM QZATTRIBUTE"));
        break;
    case kPackageCounter:
        // Kept apart from LastPackageID, which is also the number of the package name now being
        // written. Raising that one here would give the remaining rows of the same name a
        // different number.
        m_storedPackageID = highest("SELECT MAX(QZPackageID) FROM QZPACKAGE");
        break;
    case kContentCounter:
        LastContentCounter =
            std::max(LastContentCounter, highest("SELECT MAX(QZContentCounter) FROM QZPACKAGE"));
        break;
    }
    m_freshCounters |= counter;
}

// Looks up a column of the cursor's result and throws when it is missing, so callers can use the
// index unchecked. The name has to be passed in upper case.
std::size_t TQZOLEucDB::column(const Cursor& c, std::string_view upperName) const {
    const std::optional<std::size_t> index = c.rows.columnIndex(upperName);
    if (!index)
        throw Exception("The table " + c.table + " has no column " + std::string(upperName));
    return *index;
}

// The common first step of the plain append methods. A cursor that is already open keeps its rows
// and selection; the transaction is started in either case. It must not be given the free-SQL
// cursor, which has no table id.
void TQZOLEucDB::prepareAppend(Cursor& c) {
    requireConnected();
    if (!c.open) {
        // The attribute cursor holds its whole table, which callers read back.
        if (dataaccess::Backend::heldBack(*c.id))
            openForAppend(c);
        else
            openCursor(c);
    }
    ensureTransaction();
}

// Gives the cursor the columns of the table definition and no rows, without a statement to the
// database.
void TQZOLEucDB::openForAppend(Cursor& c) {
    // Every commit closes the cursors, and a load appends after every commit:
    // reading the selection again each time would cost a statement per file,
    // and a whole table while a first load leaves its indexes out.
    const dataaccess::TableDef& def = dataaccess::tableDef(*c.id);
    std::vector<std::string> names;
    for (const dataaccess::ColumnDef& column : def.columns)
        names.push_back(platform::upperCase(column.name));
    // The names are in upper case because field lookups pass upper-case names. The key width is
    // needed even without rows, since an appended row reserves cells for its key.
    c.rows.reset(std::move(names), m_backend->keyWidth());
    c.more.reset();
    c.definitionColumn.resize(def.columns.size());
    // Here the columns stand in definition order, so each one maps to itself.
    for (std::size_t i = 0; i < def.columns.size(); ++i)
        c.definitionColumn[i] = static_cast<int>(i);
    c.appendedPending = false;
    c.open = true;
    // With no rows and no stream, position 0 already lies behind the end: onRow says no and
    // moveNext returns at once.
    c.position = 0;
}

// Hands the row to the backend and keeps a copy beside the cursor's rows. Building the row is left
// to materialize, so a long run of appends does not pay for rows nobody looks at. A further append
// replaces the copy, so only the latest one can still become a row.
void TQZOLEucDB::insertRow(Cursor& c, std::span<const Field> values) {
    // Forgotten before the write, so a failing append leaves no kept selection behind that might
    // differ from the table.
    m_kept.forget(c.table);
    const std::span<Variant> key = std::span<Variant>(c.appendedKey).first(m_backend->keyWidth());
    m_backend->append(*c.id, values, key);
    std::size_t texts = 0;
    for (const Field& value : values)
        texts += value.text.size();
    c.appendedTexts.clear();
    // The space for all texts is reserved in one go. If the string had to grow in the loop below,
    // it could move, and the views already taken into it would point to freed memory.
    c.appendedTexts.reserve(texts);
    c.appendedValues.assign(values.begin(), values.end());
    // Text fields only refer to strings of the caller, which may be gone when materialize runs.
    // Each is copied into one buffer and its view turned to the copy: AB and CDE become ABCDE,
    // with views at offsets 0 and 2.
    for (Field& value : c.appendedValues) {
        if (value.kind != Field::Kind::Text)
            continue;
        const std::size_t offset = c.appendedTexts.size();
        c.appendedTexts.append(value.text);
        value.text = std::string_view(c.appendedTexts).substr(offset, value.text.size());
    }
    c.appendedPending = true;
}

// Turns the noted append into a real row and makes it the current one. Without a pending append it
// does nothing, so it can be called ahead of any access.
void TQZOLEucDB::materialize(Cursor& c) {
    if (!c.appendedPending)
        return;
    // Cleared before the work starts, so a failure below is not repeated by each later access.
    c.appendedPending = false;
    // The appended row comes after every row of the selection.
    readMore(c, SIZE_MAX);
    const std::size_t row = c.rows.setAppendedRow();
    std::span<Variant> cells = c.rows.cells(row);
    const std::size_t width = c.rows.keyWidth();
    std::copy(c.appendedKey.begin(), c.appendedKey.begin() + static_cast<std::ptrdiff_t>(width),
              cells.begin());
    // The copied values lie in definition order, the cells in result order behind the key. With a
    // key width of 1 and definitionColumn[2] equal to 4, cell 3 takes value 4. Columns without a
    // value become null.
    for (std::size_t i = 0; i < c.definitionColumn.size(); ++i) {
        const int k = c.definitionColumn[i];
        cells[width + i] = k >= 0 && static_cast<std::size_t>(k) < c.appendedValues.size()
                               ? c.appendedValues[static_cast<std::size_t>(k)].toVariant()
                               : Variant::null();
    }
    c.position = static_cast<std::int64_t>(row);
}

// The way to reach a cursor for methods that depend on the current row; after an append that row
// is the new one. Methods that only start a new selection call cursor() instead.
TQZOLEucDB::Cursor& TQZOLEucDB::used(std::int32_t Table) {
    Cursor& c = cursor(Table);
    materialize(c);
    return c;
}

// Returns the key cells of the current row, which the caller must have checked to exist. The
// result points into c.rows, so it is valid only while that row's cells stay where they are.
std::span<Variant> TQZOLEucDB::currentKey(Cursor& c) {
    const auto row = static_cast<std::size_t>(c.position);
    std::span<Variant> key = c.rows.key(row);
    if (key[0].isUnassigned()) {
        // A row held back for a bulk write: written now, then found by its values.
        const dataaccess::TableDef& def = dataaccess::tableDef(*c.id);
        // findKey expects the values in definition order, so they are put back from result order;
        // columns the result lacks stay null. It writes into the row's own key cells, so the next
        // call finds the key already there.
        std::vector<Variant> values(def.columns.size(), Variant::null());
        for (std::size_t i = 0; i < c.definitionColumn.size(); ++i) {
            if (c.definitionColumn[i] >= 0)
                values[static_cast<std::size_t>(c.definitionColumn[i])] = c.rows.values(row)[i];
        }
        m_backend->findKey(*c.id, values, key);
    }
    return key;
}

// Updates the current row in the database and then in the cursor. Callers make sure that the
// cursor stands on a row.
void TQZOLEucDB::writeCurrentRow(Cursor& c, std::span<const Assignment> assignments) {
    if (!c.id)
        throw Exception("The rows of the free-SQL cursor cannot be changed");
    ensureTransaction();
    const std::span<Variant> key = currentKey(c);
    // The update hands back key cells along with the values, and these replace the old ones at the
    // end. The kept selections know the row by its former key, hence the copy.
    const std::vector<Variant> oldKey(key.begin(), key.end());
    // Laid out like a row of the cursor, key first and then the columns, so it can be copied over
    // the cells as a whole.
    std::vector<Variant> stored(c.rows.keyWidth() + c.rows.columnCount());
    bool updated = false;
    try {
        updated = m_backend->update(c.table, key, assignments, stored);
    } catch (...) {
        // After a failure it is not certain what the table holds, so nothing kept for it is used
        // again.
        m_kept.forget(c.table);
        throw;
    }
    // No row had this key any more, for example because it was deleted in the meantime. The kept
    // selections are then out of date too.
    if (!updated) {
        m_kept.forget(c.table);
        throw Exception("The row is no longer in the table " + c.table);
    }
    std::vector<std::string> assigned;
    for (const Assignment& assignment : assignments)
        assigned.push_back(assignment.column);
    // The names of the assigned columns go along so that the store can tell which selections the
    // change concerns.
    m_kept.rowChanged(c.table, oldKey, assigned, c.rows.columns(), stored);
    const auto row = static_cast<std::size_t>(c.position);
    // The cursor takes the values as the database stored them, not as they were passed in, so
    // later reads agree with the table.
    std::copy(stored.begin(), stored.end(), c.rows.cells(row).begin());
}

// The first call opens the database, adds missing tables and reads the counters. While a
// connection exists, further calls just raise the count, and their connection string is not looked
// at.
std::int32_t TQZOLEucDB::Connect(const std::string& ConnectionString) {
    if (ConnectCount >= 1)
        return ++ConnectCount;
    const dataaccess::ConnectionString parsed(ConnectionString);
    try {
        // Kept in a local variable until the tables are there. If a step fails, m_backend stays
        // empty and the object counts as not connected.
        std::unique_ptr<dataaccess::Backend> backend = dataaccess::openBackend(parsed);
        backend->setObserver(m_observer);
        backend->createMissingTables();
        m_backend = std::move(backend);
        m_kept.forgetAll();
    } catch (...) {
        // The message names the connection string, so the password is masked there and also in the
        // database's own error text, which may quote it.
        throw Exception("TQZOLEucDB.Connect: " + dataaccess::maskPassword(ConnectionString) + " " +
                        dataaccess::maskPasswordIn(platform::currentExceptionText(), parsed));
    }
    // Decided from the provider name in the string. It makes keyTerm, SelectBegin and GetQuery
    // write UCASE where UPPER stands.
    JetMode =
        platform::upperCase(ConnectionString).find("MICROSOFT.JET.OLEDB") != std::string::npos;
    // A counter that already has a value is left alone, so numbers handed out before a reconnect
    // are not given out again. The values read here are only a start; freshen reads them again
    // under the lock.
    auto read = [this](std::int32_t& counter, const char* sql) {
        if (counter != 0)
            return;
        try {
            counter = static_cast<std::int32_t>(m_backend->selectInteger(sql).value_or(0));
        } catch (const Exception&) {
            // An unreadable maximum leaves the counter at 0, as for an empty table.
        }
    };
    read(LastFileID, "SELECT MAX(QZFileID) FROM QZFILE");
    read(LastPackageID, "SELECT MAX(QZPackageID) FROM QZPACKAGE");
    read(LastContentCounter, "SELECT MAX(QZContentCounter) FROM QZPACKAGE");
    read(LastAttributeID, "SELECT MAX(QZAttributeID) FROM QZATTRIBUTE");
    // An open connection counts from 2 upwards. The value 1 is used only by the destructor, to
    // force the closing.
    ConnectCount = 2;
    return ConnectCount;
}

std::int32_t TQZOLEucDB::DisConnect(bool /*Flag1*/, bool /*Flag2*/) {
    try {
        if (ConnectCount >= 2) {
            // A count of 3 falls to 2, and 2 stays 2, so paired calls leave the connection open
            // for the next Connect. Closing happens only with a count below 2.
            ConnectCount = std::max(2, ConnectCount - 1);
            return ConnectCount;
        }
        // The cursors may hold streams that read through the backend, so they are let go before
        // it.
        closeCursors();
        m_kept.forgetAll();
        // The statement counts live in the backend and end with it, so they are added to the
        // running total first.
        m_closedTraffic = trafficSoFar();
        // Closing the connection rolls back whatever was not committed.
        m_backend.reset();
        ConnectCount = 0;
        return 0;
    } catch (...) {
        platform::reraise("TQZOLEucDB.DisConnect");
    }
}

// Passes the backend's answer on unchanged. Unlike unlockLoad, it treats a missing connection as
// an error.
std::optional<std::string> TQZOLEucDB::lockLoad(const std::string& holder) {
    try {
        requireConnected();
        return m_backend->lockLoad(holder);
    } catch (...) {
        platform::reraise("TQZOLEucDB.lockLoad");
    }
}

void TQZOLEucDB::unlockLoad() {
    try {
        // Without a connection there is no lock left to give back.
        if (m_backend)
            m_backend->unlockLoad();
    } catch (...) {
        platform::reraise("TQZOLEucDB.unlockLoad");
    }
}

// Guards the index work: an open transaction is refused with the caller's message, and no cursor
// stays open while indexes are dropped or built.
void TQZOLEucDB::outsideTransaction(const std::string& refusal) {
    requireConnected();
    if (m_backend->inTransaction())
        throw Exception(refusal);
    closeCursors();
}

bool TQZOLEucDB::beginBulkLoad() {
    try {
        outsideTransaction("A first load starts outside a transaction");
        // When the backend answers no, the caller gets false and no commit is counted; true means
        // that endBulkLoad has to follow to build the indexes.
        if (!m_backend->dropLoadIndexes())
            return false;
        countCommit();
        return true;
    } catch (...) {
        platform::reraise("TQZOLEucDB.beginBulkLoad");
    }
}

void TQZOLEucDB::endBulkLoad() {
    try {
        outsideTransaction("The indexes are built outside a transaction");
        // Only indexes that are missing are built, and each counts as a commit of its own. If the
        // work breaks off after some of them, another call goes on with the rest.
        for (const dataaccess::IndexDef& index : m_backend->missingIndexes()) {
            m_backend->createIndex(index);
            countCommit();
        }
        m_backend->finishIndexes();
        // Noted after the last index, so that traffic() can show the share up to this point beside
        // the total.
        m_indexBuildTraffic = trafficSoFar();
    } catch (...) {
        platform::reraise("TQZOLEucDB.endBulkLoad");
    }
}

// Adds the counts of the open connection to those of closed ones: 40 statements from before and 5
// now give 45. DisConnect stores this sum before it drops the backend.
TQZDataAccessInterface::StatementCounts TQZOLEucDB::trafficSoFar() const {
    StatementCounts counts = m_closedTraffic;
    if (m_backend) {
        const dataaccess::Traffic& open = m_backend->traffic();
        counts.statements += static_cast<std::int64_t>(open.statements);
        counts.roundTrips += static_cast<std::int64_t>(open.roundTrips);
        counts.parses += static_cast<std::int64_t>(open.parses);
    }
    return counts;
}

TQZDataAccessInterface::Traffic TQZOLEucDB::traffic() const {
    return {m_indexBuildTraffic, trafficSoFar()};
}

// Gives 0 for an unknown name instead of throwing. QUERY must be written in exactly this case,
// while table names match in any case: qzobject2 stands at position 4 and gives 5.
std::int32_t TQZOLEucDB::GetTable(const std::string& TableName) {
    if (TableName == "QUERY")
        return kQueryHandle;
    // Stops before the last cursor, the free-SQL one, so that query in another case is not found
    // here.
    for (std::size_t i = 0; i + 1 < m_cursors.size(); ++i) {
        if (platform::equalsIgnoreCase(m_cursors[i].handleName, TableName))
            return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

std::int32_t TQZOLEucDB::GetField(std::int32_t Table, const std::string& FieldName) {
    try {
        Cursor& c = cursor(Table);
        // The columns are known only from a result, so a closed cursor is opened with its current
        // selection first. An open one keeps its position.
        if (!c.open)
            openCursor(c);
        const std::optional<std::size_t> index = c.rows.columnIndex(platform::upperCase(FieldName));
        if (!index)
            throw Exception("The cursor " + c.name + " has no field " + FieldName);
        return static_cast<std::int32_t>(*index);
    } catch (...) {
        platform::reraise("TQZOLEucDB.GetField: " + FieldName);
    }
}

std::string TQZOLEucDB::GetFieldName(std::int32_t Table, std::int32_t Field) {
    try {
        Cursor& c = cursor(Table);
        if (!c.open)
            openCursor(c);
        // The index counts from 0 and leaves out the key columns, as in GetField.
        if (Field < 0 || static_cast<std::size_t>(Field) >= c.rows.columnCount())
            throw Exception("The cursor " + c.name + " has no field " + std::to_string(Field));
        return c.rows.columns()[static_cast<std::size_t>(Field)];
    } catch (...) {
        platform::reraise("TQZOLEucDB.GetFieldName");
    }
}

bool TQZOLEucDB::SelectBegin(std::int32_t Table, const std::string& Where) {
    // Declared outside the try block so that the message shows the condition as far as it had been
    // rewritten.
    std::string text = Where;
    try {
        Cursor& c = cursor(Table);
        // Runs before the change to UCASE further down, since the blanking looks for the UPPER
        // form.
        if (dataaccess::cutCaseMarker(text))
            text = dataaccess::blankUpperCalls(text);
        // Words are stored in upper case, so an upper-case call on that column changes nothing and
        // is taken out.
        if (c.wordCursor)
            text = dataaccess::blankUpperCallsOn(text, "QZWORD");
        if (JetMode)
            text = dataaccess::upperCallsToUcase(text);
        // On the free-SQL cursor the text is the entire statement and gets neither WHERE nor an
        // order.
        if (!c.id) {
            c.firstLine = text;
        } else {
            if (dataaccess::findOrderBy(text) == std::string::npos)
                text += c.defaultOrder;
            // Kept with its order because GoToKey joins its key condition to this selection;
            // secondLine cannot serve for that, as GoToKey overwrites it.
            c.remembered = text;
            // On QZFILE, "QZFileID = 7" becomes " WHERE QZFileID = 7 ORDER BY QZFileID". Text that
            // starts with its ORDER BY must not get a WHERE, and an empty text, possible on
            // cursors without a default order such as QZENTRY, selects the whole table.
            if (text.empty())
                c.secondLine.clear();
            else if (dataaccess::findOrderBy(text) == 0)
                c.secondLine = text;
            else
                c.secondLine = " WHERE " + text;
        }
        openCursor(c);
        return onRow(c.rows, c.position);
    } catch (...) {
        throw Exception("TQZOLEucDB.SelectBegin: " + text + " " + platform::currentExceptionText());
    }
}

// The result tells whether the cursor now stands on a row. Right after an append the step starts
// from the new row, which is the last, so the answer is false.
bool TQZOLEucDB::SelectNext(std::int32_t Table) {
    try {
        Cursor& c = used(Table);
        requireOpen(c.open, c.name);
        moveNext(c);
        return onRow(c.rows, c.position);
    } catch (...) {
        platform::reraise("TQZOLEucDB.SelectNext");
    }
}

// After SelectNext has run off the end, this returns to the last remaining row. In front of the
// first row it answers false, and the next SelectNext leads to the first row again.
bool TQZOLEucDB::SelectPrevious(std::int32_t Table) {
    try {
        Cursor& c = used(Table);
        requireOpen(c.open, c.name);
        movePrevious(c.rows, c.position);
        return onRow(c.rows, c.position);
    } catch (...) {
        platform::reraise("TQZOLEucDB.SelectPrevious");
    }
}

// Works in two ways with different results. For the current row, true means that no row follows in
// the selection; with a condition, the result is true whenever the statement succeeds.
bool TQZOLEucDB::Delete(std::int32_t Table, const std::string& Where, bool CurrentRecordOnly) {
    if (CurrentRecordOnly) {
        try {
            Cursor& c = used(Table);
            requireOpen(c.open, c.name);
            if (!onRow(c.rows, c.position))
                throw Exception("The cursor " + c.name + " has no current row");
            if (!c.id)
                throw Exception("The rows of the free-SQL cursor cannot be changed");
            ensureTransaction();
            const auto row = static_cast<std::size_t>(c.position);
            const std::span<Variant> key = currentKey(c);
            bool removed = false;
            try {
                removed = m_backend->remove(c.table, key);
            } catch (...) {
                m_kept.forget(c.table);
                throw;
            }
            if (!removed) {
                m_kept.forget(c.table);
                throw Exception("The row is no longer in the table " + c.table);
            }
            m_kept.rowDeleted(c.table, key);
            // The row is only marked, so the positions of the other rows do not shift. moveNext
            // then passes over it to the row that follows.
            c.rows.markDeleted(row);
            moveNext(c);
            // Deleting the last of three rows moves the position from 2 to 3, which equals the row
            // count and gives true. Deleting the first of them gives false while another row
            // remains.
            return c.position >= static_cast<std::int64_t>(c.rows.rowCount());
        } catch (...) {
            platform::reraise("TQZOLEucDB.Delete: CurrentRecordOnly");
        }
    }
    try {
        Cursor& c = cursor(Table);
        requireConnected();
        ensureTransaction();
        // Any kept selection of the table may hold deleted rows. Rows already read into open
        // cursors are not touched, so those cursors can still show them until they are opened
        // again.
        m_kept.forget(c.table);
        // WHERE is written in any case, so the caller has to pass a condition.
        m_backend->execute("DELETE FROM " + c.table + " WHERE " + Where);
        return true;
    } catch (...) {
        platform::reraise("TQZOLEucDB.Delete: " + Where);
    }
}

Variant TQZOLEucDB::GetFieldValue(std::int32_t Table, std::int32_t Field) {
    try {
        const Cursor& c = used(Table);
        requireOpen(c.open, c.name);
        if (!onRow(c.rows, c.position))
            throw Exception("The cursor " + c.name + " has no current row");
        if (Field < 0 || static_cast<std::size_t>(Field) >= c.rows.columnCount())
            throw Exception("The cursor " + c.name + " has no field " + std::to_string(Field));
        const Variant& value =
            c.rows.values(static_cast<std::size_t>(c.position))[static_cast<std::size_t>(Field)];
        // Empty values are handed out as empty text whatever the type of the column, so callers
        // cannot tell them apart from stored empty text.
        return value.isEmpty() ? Variant(std::string()) : value;
    } catch (...) {
        platform::reraise("TQZOLEucDB.GetFieldValue");
    }
}

void TQZOLEucDB::SetFieldValue(std::int32_t Table, std::int32_t Field, const Variant& Value) {
    try {
        Cursor& c = used(Table);
        requireOpen(c.open, c.name);
        if (!onRow(c.rows, c.position))
            throw Exception("The cursor " + c.name + " has no current row");
        if (Field < 0 || static_cast<std::size_t>(Field) >= c.rows.columnCount())
            throw Exception("The cursor " + c.name + " has no field " + std::to_string(Field));
        // A value that cannot be written fails here, leaving the row as stored.
        const Assignment assignment{c.rows.columns()[static_cast<std::size_t>(Field)], Value};
        // The change goes to the database at once, inside the transaction, and the cursor's row
        // takes over the stored values.
        writeCurrentRow(c, std::span<const Assignment>(&assignment, 1));
    } catch (...) {
        platform::reraise("TQZOLEucDB.SetFieldValue");
    }
}

// Counts the whole table, not the cursor's selection, and neither opens nor moves the cursor.
std::int32_t TQZOLEucDB::GetCount(std::int32_t Table) {
    std::string table;
    try {
        table = cursor(Table).table;
        requireConnected();
        return static_cast<std::int32_t>(
            m_backend->selectInteger("SELECT COUNT(*) FROM " + table).value_or(0));
    } catch (...) {
        throw Exception("TQZOLEucDB.GetCount: " + table + ":" + platform::currentExceptionText());
    }
}

// Asks the database for the matching rows instead of searching those in memory, then stands on the
// first match. The cursor's selection is narrowed to the matches, which GoToKeyNext walks through.
bool TQZOLEucDB::GoToKey(std::int32_t Table, const std::string& KeyColumns,
                         const Variant& KeyValues, bool CaseSensitive) {
    std::string name;
    try {
        Cursor& c = cursor(Table);
        name = c.name;
        if (!c.id)
            throw Exception("The free-SQL cursor has no key columns");
        const std::vector<std::string> columns = keyColumnList(KeyColumns);
        const std::vector<Variant> values = keyValueList(KeyValues);
        // A missing value would otherwise be read from beyond the end of the list in the loop
        // below.
        if (columns.size() != values.size())
            throw Exception(std::to_string(columns.size()) + " key columns but " +
                            std::to_string(values.size()) + " key values");
        std::string condition;
        for (std::size_t i = 0; i < columns.size(); ++i)
            condition +=
                (i ? " AND " : "") + keyTerm(columns[i], values[i], CaseSensitive, JetMode);
        // After a SelectBegin with "QZFileID = 7" on QZOBJECT, key QZObjectID and value 3 give
        // "QZObjectID = 3 AND (QZFileID = 7) ORDER BY QZFileID, QZObjectID". The remembered text
        // is cut at its ORDER BY, because the key condition has to stand in front of it.
        const std::size_t orderBy = dataaccess::findOrderBy(c.remembered);
        if (orderBy != std::string::npos) {
            const std::string_view selection(c.remembered);
            const std::string_view before = platform::trim(selection.substr(0, orderBy));
            const std::string_view ordering = platform::trim(selection.substr(orderBy));
            // The brackets hold an OR in the caller's condition together; without them its second
            // half would also admit rows that lack the key.
            if (!before.empty())
                condition += " AND (" + std::string(before) + ")";
            if (!ordering.empty())
                condition += " " + std::string(ordering);
        }
        // Only secondLine changes. The remembered text stays, so a second GoToKey starts from the
        // caller's selection and the key conditions do not pile up.
        c.secondLine = " WHERE " + condition;
        openCursor(c);
        return onRow(c.rows, c.position);
    } catch (...) {
        throw Exception("TQZOLEucDB.GoToKey: " + platform::currentExceptionText() + ": " + name +
                        ", " + KeyColumns + ";, " + keyValuesText(KeyValues));
    }
}

// The cursor already holds nothing but matches of the preceding GoToKey, so this is a plain step
// forward. Column names and values serve the error message only.
bool TQZOLEucDB::GoToKeyNext(std::int32_t Table, const std::string& KeyColumns,
                             const Variant& KeyValues, bool /*CaseSensitive*/) {
    std::string name;
    try {
        Cursor& c = used(Table);
        name = c.name;
        requireOpen(c.open, c.name);
        moveNext(c);
        return onRow(c.rows, c.position);
    } catch (...) {
        throw Exception("TQZOLEucDB.GoToKeyNext: " + platform::currentExceptionText() + ": " +
                        name + ", " + KeyColumns + ";, " + keyValuesText(KeyValues));
    }
}

void TQZOLEucDB::Commit(bool /*Flag*/, bool KeepOpen) {
    try {
        // KeepOpen leaves transaction and cursors as they are, so later changes join the same
        // transaction. Without an open transaction the cursors are not closed either.
        if (KeepOpen || !m_backend || !m_backend->inTransaction())
            return;
        // Kept selections outlive the commit, unlike the cursors: while keeping is on, a selection
        // read before it can be opened again without a statement.
        m_backend->commit();
        countCommit();
        // Every selection ends with the transaction; the connection stays open.
        closeCursors();
    } catch (...) {
        platform::reraise("TQZOLEucDB.Commit");
    }
}

// Undoes the open transaction and does nothing without one. The counters are not set back, so
// numbers used in the undone work are not handed out again by this object.
void TQZOLEucDB::rollback() {
    try {
        if (!m_backend || !m_backend->inTransaction())
            return;
        // The cursors go first: a snapshot must never show rows that were undone.
        closeCursors();
        m_kept.forgetAll();
        m_backend->rollback();
    } catch (...) {
        platform::reraise("TQZOLEucDB.rollback");
    }
}

// Runs one statement and commits it at once. If a transaction is already open, its earlier changes
// are committed along with it. Open cursors are not closed here, unlike in Commit.
void TQZOLEucDB::runCommitted(const std::string& sql) {
    m_kept.forgetAll();
    ensureTransaction();
    m_backend->execute(sql);
    m_backend->commit();
    countCommit();
}

// Deletes a file's rows in several commits, so that no single transaction grows with the size of
// the file. The step counts line numbers, not rows.
void TQZOLEucDB::deleteInBatches(const std::string& table, std::int32_t fileID, std::int64_t step) {
    const std::string file = std::to_string(fileID);
    dataaccess::RowSet extent;
    // COUNT of a column leaves out nulls, so the difference is the number of rows without a line
    // number: 50 rows of which 48 have one give 2.
    m_backend->select("SELECT MAX(QZSequentialRowID), COUNT(*) - COUNT(QZSequentialRowID) FROM " +
                          table + " WHERE QZFileID = " + file,
                      extent, false);
    const Variant highest = extent.rowCount() ? extent.values(0)[0] : Variant::null();
    const std::int64_t withoutLine = extent.rowCount() ? extent.values(0)[1].toInt64() : 0;
    // The batches end at the file's highest line number, known before the first,
    // so they always end; one batch runs even for a file without rows. A batch
    // after the first names the lines above the one before it, which hold every
    // row left in its range: without that bound each batch would read again
    // what all batches before it deleted (PostgreSQL keeps deleted rows in its
    // indexes until they are vacuumed).
    std::int64_t limit = step;
    // With a step of 1000 and a highest line of 2500 the batches cover up to 1000, 1001 to 2000
    // and 2001 to 3000. The first has no lower bound, so it takes any number at or below the step.
    std::string lines = " AND QZSequentialRowID <= " + std::to_string(limit);
    for (;;) {
        runCommitted("DELETE FROM " + table + " WHERE QZFileID = " + file + lines);
        // Tested after the delete, so the batch that contains the highest line has already run. No
        // highest line means that no row has a line number, and the one batch is enough.
        if (highest.isEmpty() || limit >= highest.toInt64())
            break;
        lines = " AND QZSequentialRowID > " + std::to_string(limit) +
                " AND QZSequentialRowID <= " + std::to_string(limit + step);
        limit += step;
    }
    // Rows without a line number are the file's too.
    if (withoutLine > 0)
        runCommitted("DELETE FROM " + table + " WHERE QZFileID = " + file +
                     " AND QZSequentialRowID IS NULL");
}

// Clears the contents stored for a file; its QZFILE row and the QZDEPENDENCIES rows are not
// touched. Each statement is committed on its own, so a break in the middle leaves part of the
// rows. Calling it again is the way to finish, as deleting absent rows changes nothing.
void TQZOLEucDB::QZDeleteForFileID(std::int32_t QZFileID) {
    try {
        requireConnected();
        const std::string file = std::to_string(QZFileID);
        runCommitted("DELETE FROM QZOBJECT WHERE QZFileID = " + file);
        runCommitted("DELETE FROM QZENTRY WHERE QZFileID = " + file);
        deleteInBatches("QZROW", QZFileID, 1000);
        // The step is smaller than for QZROW because one line can hold many words.
        deleteInBatches("QZWORD", QZFileID, 100);
        runCommitted("DELETE FROM QZPACKAGE WHERE QZFileID = " + file);
        runCommitted("DELETE FROM QZDATAFLOW WHERE QZFileID = " + file);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZDeleteForFileID");
    }
}

void TQZOLEucDB::QZLOAD_Append(const std::string& QZLoadType, const std::string& QZLoadFrom,
                               const std::string& QZSystemName, const std::string& QZComputerType,
                               const std::string& QZComputerLocation,
                               const std::string& QZApplicationName) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZLOAD));
        prepareAppend(c);
        // Values are matched to columns by position, so this order has to follow the table
        // definition. The same is true of the arrays in the other append methods.
        const std::array<Field, 6> values{QZLoadType,     QZLoadFrom,         QZSystemName,
                                          QZComputerType, QZComputerLocation, QZApplicationName};
        insertRow(c, values);
    } catch (...) {
        throw Exception("TQZOLEucDB.QZLOAD_Append: " + QZLoadType + "." + QZLoadFrom + " : " +
                        platform::currentExceptionText());
    }
}

// Adds a file or brings its existing row up to date, depending on whether directory and name are
// already stored. For a known file the language and the number stay as they were.
void TQZOLEucDB::QZFILE_Append(std::int32_t QZLanguageID, std::int32_t QZSystemID,
                               std::int32_t QZComputerID, std::int32_t QZApplicationID,
                               const std::string& QZDirectory, const std::string& QZFileName,
                               std::int32_t QZFileTime, std::int32_t QZFileSize) {
    try {
        requireConnected();
        Cursor& c = cursor(handleOf(TableId::QZFILE));
        // The whole file name: two long names that share a beginning are two files.
        c.secondLine = "WHERE QZDirectory = " + platform::quoteSql(QZDirectory) +
                       " AND QZFileName = " + platform::quoteSql(QZFileName);
        // Opened each time, even if the cursor is open, because the selection is what looks for
        // this one file.
        openCursor(c);
        ensureTransaction();
        if (onRow(c.rows, c.position)) {
            const auto row = static_cast<std::size_t>(c.position);
            std::vector<Assignment> assignments = {
                {"QZSYSTEMID", QZSystemID},
                {"QZCOMPUTERID", QZComputerID},
                {"QZAPPLICATIONID", QZApplicationID},
            };
            const Variant storedTime = c.rows.values(row)[column(c, "QZFILETIME")];
            const Variant storedSize = c.rows.values(row)[column(c, "QZFILESIZE")];
            // A stored time of 100 and a new one of 120 is enough, even with the same size. If
            // both agree, the load time is kept and only the system, computer and application
            // numbers are written.
            if (storedTime.toInt64() != QZFileTime || storedSize.toInt64() != QZFileSize) {
                // A changed file is loaded again by the next load.
                assignments.push_back({"QZFILETIME", QZFileTime});
                assignments.push_back({"QZFILESIZE", QZFileSize});
                assignments.push_back({"QZLOADTIME", 0});
            }
            writeCurrentRow(c, assignments);
            return;
        }
        // Reached for new files only, so updating a known file neither takes the counter lock nor
        // reads the maximum.
        freshen(kFileCounter);
        const std::int32_t fileID = LastFileID + 1;
        const std::array<Field, 11> values{
            fileID,      QZLanguageID, QZSystemID, QZComputerID, QZApplicationID,
            QZDirectory, QZFileName,   QZFileTime, QZFileSize,   0,
            Field()};
        insertRow(c, values);
        // Raised after the insert, so a failed append does not use up a number.
        LastFileID = fileID;
    } catch (...) {
        throw Exception("TQZOLEucDB.QZFILE_Append: " + QZFileName + " : " +
                        platform::currentExceptionText());
    }
}

void TQZOLEucDB::QZOBJECT_Append(
    std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZLanguageID, bool QZInPackage,
    const std::string& QZObjectName, const std::string& QZObjectIdentifier,
    const std::string& QZObjectInherits, const std::string& QZObjectType, std::int32_t QZIcon,
    const std::string& QZSubObjectParentName, const std::string& QZInheritsParentName,
    const std::string& QZScopeOrNameSpace, std::int32_t QZSystemID, std::int32_t QZComputerID,
    std::int32_t QZApplicationID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZOBJECT));
        prepareAppend(c);
        // The fields refer to these strings without owning them, so the array has to live until
        // insertRow has made its copy. Temporaries inside the values array would be gone too
        // early.
        const std::array<std::string, 7> texts{
            platform::upperCase(QZObjectName),          platform::upperCase(QZObjectIdentifier),
            platform::upperCase(QZObjectInherits),      platform::upperCase(QZObjectType),
            platform::upperCase(QZSubObjectParentName), platform::upperCase(QZInheritsParentName),
            platform::upperCase(QZScopeOrNameSpace)};
        const std::array<Field, 15> values{QZFileID,   QZObjectID,   QZLanguageID,   QZInPackage,
                                           texts[0],   texts[1],     texts[2],       texts[3],
                                           QZIcon,     texts[4],     texts[5],       texts[6],
                                           QZSystemID, QZComputerID, QZApplicationID};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZOBJECT_Append");
    }
}

void TQZOLEucDB::QZENTRY_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                                std::int32_t QZEntryID, std::int32_t QZLanguageID,
                                const std::string& QZEntryName,
                                const std::string& QZObjectIdentifier,
                                const std::string& QZEntryResultType, std::int32_t QZScope,
                                const std::string& QZParameterTypes) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZENTRY));
        prepareAppend(c);
        // Names and types are stored in upper case, and the strings are held here for as long as
        // the fields refer to them.
        const std::array<std::string, 4> texts{
            platform::upperCase(QZEntryName), platform::upperCase(QZObjectIdentifier),
            platform::upperCase(QZEntryResultType), platform::upperCase(QZParameterTypes)};
        const std::array<Field, 9> values{QZFileID, QZObjectID, QZEntryID, QZLanguageID, texts[0],
                                          texts[1], texts[2],   QZScope,   texts[3]};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZENTRY_Append");
    }
}

void TQZOLEucDB::QZROW_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                              std::int32_t QZEntryID, std::int32_t QZStatementID,
                              std::int32_t QZLanguageID, const std::string& QZRow, bool QZCall,
                              std::int32_t QZSequentialRowID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZROW));
        prepareAppend(c);
        // The source line is stored exactly as given, unlike the names in QZOBJECT and QZENTRY,
        // which are raised to upper case.
        const std::array<Field, 8> values{QZFileID,     QZObjectID, QZEntryID, QZStatementID,
                                          QZLanguageID, QZRow,      QZCall,    QZSequentialRowID};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZROW_Append");
    }
}

// Sets the call flag on one stored line. The search covers the rows of the cursor's selection
// together with the row appended last; if none matches, it returns without an error and the
// position stays as it was, apart from the move to a pending append.
void TQZOLEucDB::QZROW_SetCall(std::int32_t QZFileID, std::int32_t QZObjectID,
                               std::int32_t QZEntryID, std::int32_t QZStatementID) {
    try {
        Cursor& c = used(handleOf(TableId::QZROW));
        requireConnected();
        if (!c.open)
            openCursor(c);
        const std::size_t file = column(c, "QZFILEID");
        const std::size_t object = column(c, "QZOBJECTID");
        const std::size_t entry = column(c, "QZENTRYID");
        const std::size_t statement = column(c, "QZSTATEMENTID");
        // The search goes through memory by index, so all rows still waiting in the stream have to
        // be there first.
        readMore(c, SIZE_MAX);
        for (std::size_t row = 0; row < c.rows.rowCount(); ++row) {
            if (c.rows.isDeleted(row))
                continue;
            const std::span<const Variant> v = std::as_const(c.rows).values(row);
            if (v[file].toInt64() != QZFileID || v[object].toInt64() != QZObjectID ||
                v[entry].toInt64() != QZEntryID || v[statement].toInt64() != QZStatementID)
                continue;
            // writeCurrentRow works on the current row, so the cursor is moved to the match and
            // remains there afterwards.
            c.position = static_cast<std::int64_t>(row);
            const Assignment call{"QZCALL", 1};
            writeCurrentRow(c, std::span<const Assignment>(&call, 1));
            return;
        }
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZROW_SetCall");
    }
}

void TQZOLEucDB::QZWORD_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                               std::int32_t QZEntryID, std::int32_t QZStatementID,
                               std::int32_t QZWordID, std::int32_t QZLanguageID,
                               std::int32_t QZSectionType, std::int32_t QZSectionLevel,
                               const std::string& QZWord, std::int32_t QZWordType,
                               const std::string& QZObjectIdentifier,
                               std::int32_t QZSequentialRowID, std::int32_t QZSequentialPosID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZWORD));
        prepareAppend(c);
        // The stored upper case is what SelectBegin, GetQuery and keyTerm count on when they
        // compare the column without a function call. Storing a word as written would make those
        // searches miss it.
        const std::string word = platform::upperCase(QZWord);
        const std::string identifier = platform::upperCase(QZObjectIdentifier);
        const std::array<Field, 13> values{
            QZFileID,     QZObjectID,        QZEntryID,        QZStatementID, QZWordID,
            QZLanguageID, QZSectionType,     QZSectionLevel,   word,          QZWordType,
            identifier,   QZSequentialRowID, QZSequentialPosID};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZWORD_Append");
    }
}

void TQZOLEucDB::QZDEPENDENCIES_Append(
    std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
    std::int32_t QZStatementID, std::int32_t QZWordID, std::int32_t QZInheritsFileID,
    std::int32_t QZInheritsObjectID, std::int32_t QZSystemID, std::int32_t QZComputerID,
    std::int32_t QZApplicationID, std::int32_t QZFromFileID, std::int32_t QZFromObjectID,
    std::int32_t QZFromEntryID, std::int32_t QZFromStatementID, std::int32_t QZFromWordID,
    std::int32_t QZFromSystemID, std::int32_t QZFromComputerID, std::int32_t QZFromApplicationID,
    std::int32_t QZDependencyType, std::int32_t QZFromOtherDatabaseID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZDEPENDENCIES));
        prepareAppend(c);
        // All twenty values are plain numbers, so the compiler does not notice two that are
        // swapped; only the order of the table definition decides which column each one reaches.
        const std::array<Field, 20> values{
            QZFileID,         QZObjectID,          QZEntryID,          QZStatementID,
            QZWordID,         QZInheritsFileID,    QZInheritsObjectID, QZSystemID,
            QZComputerID,     QZApplicationID,     QZFromFileID,       QZFromObjectID,
            QZFromEntryID,    QZFromStatementID,   QZFromWordID,       QZFromSystemID,
            QZFromComputerID, QZFromApplicationID, QZDependencyType,   QZFromOtherDatabaseID};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZDEPENDENCIES_Append");
    }
}

void TQZOLEucDB::QZPACKAGE_Append(std::int32_t QZFileID, std::int32_t QZPackageID,
                                  const std::string& QZPackageName,
                                  const std::string& QZPackageType, const std::string& QZFileName,
                                  const std::string& QZObjectIdentifier,
                                  std::int32_t QZObjectFileID, std::int32_t QZObjectID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZPACKAGE));
        prepareAppend(c);
        std::int32_t packageID = QZPackageID;
        // A negative number asks for one to be chosen. With 15 as the highest number so far, the
        // names A, A, B get 16, 16 and 17, and an A after that gets 18. A number given by the
        // caller is used as it is and leaves the running name and number alone.
        if (QZPackageID < 0) {
            // Consecutive rows of one package name share its number.
            if (QZPackageName != LastPackageName) {
                freshen(kPackageCounter);
                // The stored maximum covers packages of other writers, LastPackageID those
                // numbered here: with 12 here and 15 stored the next is 16.
                LastPackageID = std::max(LastPackageID, m_storedPackageID) + 1;
                LastPackageName = QZPackageName;
            }
            packageID = LastPackageID;
        }
        freshen(kContentCounter);
        // Goes up with each row, also within one package, and before the insert, so a failed
        // append leaves a gap in the numbers.
        ++LastContentCounter;
        const std::array<Field, 9> values{QZFileID,           packageID,      LastContentCounter,
                                          QZPackageName,      QZPackageType,  QZFileName,
                                          QZObjectIdentifier, QZObjectFileID, QZObjectID};
        insertRow(c, values);
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZPACKAGE_Append");
    }
}

void TQZOLEucDB::QZATTRIBUTE_Append(std::int32_t QZAttributeType,
                                    const std::string& QZAttributeName) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZATTRIBUTE));
        prepareAppend(c);
        freshen(kAttributeCounter);
        const std::array<Field, 5> values{LastAttributeID + 1, QZAttributeType, QZAttributeName,
                                          Field(), Field()};
        insertRow(c, values);
        // The row is built at once and not on the next access, because the number is read back
        // from it below.
        materialize(c);
        // Taken from the cursor's row after the insert, so a failed append leaves the counter
        // where it was.
        LastAttributeID =
            c.rows.values(static_cast<std::size_t>(c.position))[column(c, "QZATTRIBUTEID")]
                .toInt32();
    } catch (...) {
        platform::reraise("TQZOLEucDB.QZATTRIBUTE_Append");
    }
}

// Unlike the other append methods it reports no failure to the caller. This includes errors from
// before the write, such as a missing connection.
void TQZOLEucDB::QZDATAFLOW_Append(std::int32_t QZFileID, std::int32_t QZStatementID,
                                   std::int32_t QZWordID, std::int32_t QZFromFileID,
                                   std::int32_t QZFromStatementID, std::int32_t QZFromWordID) {
    try {
        Cursor& c = cursor(handleOf(TableId::QZDATAFLOW));
        prepareAppend(c);
        const std::array<Field, 6> values{QZFileID,     QZStatementID,     QZWordID,
                                          QZFromFileID, QZFromStatementID, QZFromWordID};
        insertRow(c, values);
    } catch (...) {
        // A data-flow row that cannot be written is left out; the load goes on.
    }
}

std::unique_ptr<core::DataSet> TQZOLEucDB::GetQuery(QObject* /*Owner*/, platform::StringList& SQL,
                                                    bool /*Flag*/) {
    try {
        requireConnected();
        std::string statement;
        // The lines are changed one by one and written back into the caller's list, so the caller
        // sees the statement that really runs.
        for (std::size_t i = 0; i < SQL.count(); ++i) {
            std::string line = dataaccess::blankUpperCallsOn(SQL[i], "QZWORD");
            if (JetMode)
                line = dataaccess::upperCallsToUcase(line);
            // A sorted list keeps its lines where they are; the statement is the same.
            if (!SQL.sorted() && line != SQL[i])
                SQL.setString(i, line);
            statement += line + "\n";
        }
        // The data set gets a stream and not finished rows, so it goes on reading through this
        // connection after the method has returned.
        return std::make_unique<dataaccess::QueryDataSet>(m_backend->streamReadOnly(statement));
    } catch (...) {
        platform::reraise("TQZOLEucDB.GetQuery");
    }
}

void TQZOLEucDB::interruptStatement() noexcept {
    // The backend is only replaced by Connect and DisConnect, which the thread
    // that runs the statement calls; the caller keeps them apart from this.
    if (m_backend)
        m_backend->interrupt();
}

// Gives the selection as the caller would write it. The statement that openCursor sends for a
// table differs from it by the key columns in front.
std::string TQZOLEucDB::statementText(std::int32_t Table) const {
    const Cursor& c = cursor(Table);
    return c.secondLine.empty() ? c.firstLine : c.firstLine + "\n" + c.secondLine;
}

void TQZOLEucDB::setStatementObserver(std::function<void(const std::string&)> observer) {
    // Stored even without a connection, because Connect hands it to each backend it opens; an open
    // backend is told straight away.
    m_observer = std::move(observer);
    if (m_backend)
        m_backend->setObserver(m_observer);
}
