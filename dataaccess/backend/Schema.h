#pragma once
// The ten tables of a source database as the code knows them: names and columns
// in the order the cursors hold them and the appends fill them. The DDL that
// creates them lives in schema/sqlite.sql and schema/postgresql.sql, built into
// the package; a test keeps the two in step.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dataaccess {

enum class TableId {
    QZLOAD,
    QZFILE,
    QZATTRIBUTE,
    QZOBJECT,
    QZENTRY,
    QZROW,
    QZWORD,
    QZPACKAGE,
    QZDEPENDENCIES,
    QZDATAFLOW,
};
inline constexpr std::size_t kTableCount = 10;

enum class ColumnType { Integer, Flag, Text };

struct ColumnDef {
    std::string_view name; // as the SQL texts write it (QZFileID)
    ColumnType type;
};

struct TableDef {
    TableId id;
    std::string_view name;
    std::span<const ColumnDef> columns;
};

// Every table, in TableId order.
std::span<const TableDef> tables();
const TableDef& tableDef(TableId table);
// The table of that name, matched without regard to case.
std::optional<TableId> findTable(std::string_view name);

enum class Dialect { SQLite, PostgreSQL };

// The statements of the DDL file of a dialect that create one table and its
// indexes, in file order.
std::vector<std::string> createStatements(Dialect dialect, TableId table);
// The same for any DDL text of that form (comment lines, statements ended by
// ";") and a table named in it.
std::vector<std::string> createStatements(std::string_view ddl, std::string_view table);

// An index of the DDL file: its name (upper case) and the statement that creates
// it when it is missing (IF NOT EXISTS), so a database whose index was left out
// or lost can be given it again at any time.
struct IndexDef {
    std::string name;
    std::string create;
};
std::vector<IndexDef> indexDefs(Dialect dialect, TableId table);

} // namespace dataaccess
