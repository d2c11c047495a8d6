/*
 * Describes the tables twice over: as constant column lists compiled in, and as statements cut out
 * of the DDL text of a dialect. The constant side is a plain lookup by id or by name. The DDL side
 * splits the whole text into statements on each call, keeps those whose table name matches, and
 * derives the index definitions from what is left. Nothing is cached or changed, so the calls need
 * no order among themselves.
 */
#include "Schema.h"

#include "SchemaText.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <array>
#include <cctype>

namespace dataaccess {

namespace {

using enum ColumnType;

constexpr ColumnDef kLoad[] = {
    {"QZLoadType", Text},     {"QZLoadFrom", Text},         {"QZSystemName", Text},
    {"QZComputerType", Text}, {"QZComputerLocation", Text}, {"QZApplicationName", Text},
};
constexpr ColumnDef kFile[] = {
    {"QZFileID", Integer},     {"QZLanguageID", Integer},     {"QZSystemID", Integer},
    {"QZComputerID", Integer}, {"QZApplicationID", Integer},  {"QZDirectory", Text},
    {"QZFileName", Text},      {"QZFileTime", Integer},       {"QZFileSize", Integer},
    {"QZLoadTime", Integer},   {"QZDependencyChecked", Text},
};
constexpr ColumnDef kAttribute[] = {
    {"QZAttributeID", Integer}, {"QZAttributeType", Integer}, {"QZAttributeName", Text},
    {"QZIcon", Integer},        {"QZDescriptionLink", Text},
};
constexpr ColumnDef kObject[] = {
    {"QZFileID", Integer},           {"QZObjectID", Integer},        {"QZLanguageID", Integer},
    {"QZInPackage", Flag},           {"QZObjectName", Text},         {"QZObjectIdentifier", Text},
    {"QZObjectInherits", Text},      {"QZObjectType", Text},         {"QZIcon", Integer},
    {"QZSubObjectParentName", Text}, {"QZInheritsParentName", Text}, {"QZScopeOrNameSpace", Text},
    {"QZSystemID", Integer},         {"QZComputerID", Integer},      {"QZApplicationID", Integer},
};
constexpr ColumnDef kEntry[] = {
    {"QZFileID", Integer},       {"QZObjectID", Integer}, {"QZEntryID", Integer},
    {"QZLanguageID", Integer},   {"QZEntryName", Text},   {"QZObjectIdentifier", Text},
    {"QZEntryResultType", Text}, {"QZScope", Integer},    {"QZParameterTypes", Text},
};
// The column QZRow differs from its table's name only in case, as QZWord does in the next list, so
// a search of a statement's text for a table name could hit a column instead.
constexpr ColumnDef kRow[] = {
    {"QZFileID", Integer},      {"QZObjectID", Integer},        {"QZEntryID", Integer},
    {"QZStatementID", Integer}, {"QZLanguageID", Integer},      {"QZRow", Text},
    {"QZCall", Flag},           {"QZSequentialRowID", Integer},
};
constexpr ColumnDef kWord[] = {
    {"QZFileID", Integer},          {"QZObjectID", Integer},      {"QZEntryID", Integer},
    {"QZStatementID", Integer},     {"QZWordID", Integer},        {"QZLanguageID", Integer},
    {"QZSectionType", Integer},     {"QZSectionLevel", Integer},  {"QZWord", Text},
    {"QZWordType", Integer},        {"QZObjectIdentifier", Text}, {"QZSequentialRowID", Integer},
    {"QZSequentialPosID", Integer},
};
constexpr ColumnDef kPackage[] = {
    {"QZFileID", Integer},        {"QZPackageID", Integer},    {"QZContentCounter", Integer},
    {"QZPackageName", Text},      {"QZPackageType", Text},     {"QZFileName", Text},
    {"QZObjectIdentifier", Text}, {"QZObjectFileID", Integer}, {"QZObjectID", Integer},
};
constexpr ColumnDef kDependencies[] = {
    {"QZFileID", Integer},           {"QZObjectID", Integer},
    {"QZEntryID", Integer},          {"QZStatementID", Integer},
    {"QZWordID", Integer},           {"QZInheritsFileID", Integer},
    {"QZInheritsObjectID", Integer}, {"QZSystemID", Integer},
    {"QZComputerID", Integer},       {"QZApplicationID", Integer},
    {"QZFromFileID", Integer},       {"QZFromObjectID", Integer},
    {"QZFromEntryID", Integer},      {"QZFromStatementID", Integer},
    {"QZFromWordID", Integer},       {"QZFromSystemID", Integer},
    {"QZFromComputerID", Integer},   {"QZFromApplicationID", Integer},
    {"QZDependencyType", Integer},   {"QZFromOtherDatabaseID", Integer},
};
constexpr ColumnDef kDataFlow[] = {
    {"QZFileID", Integer},     {"QZStatementID", Integer},     {"QZWordID", Integer},
    {"QZFromFileID", Integer}, {"QZFromStatementID", Integer}, {"QZFromWordID", Integer},
};

// An entry's position must equal the number of its TableId, because tableDef() indexes with it.
// The spans point into the arrays above, whose static storage keeps them valid for the whole run.
constexpr std::array<TableDef, kTableCount> kTables = {{
    {TableId::QZLOAD, "QZLOAD", kLoad},
    {TableId::QZFILE, "QZFILE", kFile},
    {TableId::QZATTRIBUTE, "QZATTRIBUTE", kAttribute},
    {TableId::QZOBJECT, "QZOBJECT", kObject},
    {TableId::QZENTRY, "QZENTRY", kEntry},
    {TableId::QZROW, "QZROW", kRow},
    {TableId::QZWORD, "QZWORD", kWord},
    {TableId::QZPACKAGE, "QZPACKAGE", kPackage},
    {TableId::QZDEPENDENCIES, "QZDEPENDENCIES", kDependencies},
    {TableId::QZDATAFLOW, "QZDATAFLOW", kDataFlow},
}};

// The table a DDL statement is about: the name after "CREATE TABLE" or after
// " ON " of an index.
std::string statementTable(std::string_view statement) {
    // The upper-case copy makes the keyword search independent of case, and the name comes back in
    // upper case, ready for a plain comparison.
    const std::string upper = platform::upperCase(statement);
    std::size_t at = std::string::npos;
    // The name has to follow the keywords directly, with single spaces around them. In "CREATE
    // INDEX A ON QZROW (QZFileID)" the " ON " is found at 14, so the name starts at 18 and ends
    // before the space at 23.
    if (upper.starts_with("CREATE TABLE "))
        at = std::string_view("CREATE TABLE ").size();
    else if (std::size_t on = upper.find(" ON "); on != std::string::npos)
        at = on + 4;
    // One statement of another form makes the lookup fail for every table, since each statement of
    // the text passes through here.
    if (at == std::string::npos)
        throw platform::Exception("Unexpected schema statement: " + std::string(statement));
    std::size_t end = at;
    // The cast is needed because isalnum() is undefined for negative char values.
    while (end < upper.size() &&
           (std::isalnum(static_cast<unsigned char>(upper[end])) || upper[end] == '_'))
        ++end;
    return upper.substr(at, end - at);
}

// The statements of a DDL text: comment lines dropped, split at ";".
std::vector<std::string> splitStatements(std::string_view text) {
    std::string withoutComments;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Comment lines go before the split, so a ";" inside one cannot cut a statement in two.
        // Only whole lines are recognised: a comment after code on the same line stays in the
        // statement.
        if (!platform::trim(line).starts_with("--")) {
            withoutComments += line;
            // The line break is put back so that the last word of one line and the first of the
            // next stay apart.
            withoutComments += '\n';
        }
        start = end + 1;
    }
    std::vector<std::string> statements;
    std::size_t from = 0;
    while (from < withoutComments.size()) {
        // The split knows nothing of quotes, so the DDL must not hold a ";" inside a literal.
        std::size_t semicolon = withoutComments.find(';', from);
        // A last statement without its ";" still counts, running to the end of the text.
        if (semicolon == std::string::npos)
            semicolon = withoutComments.size();
        std::string_view statement =
            platform::trim(std::string_view(withoutComments).substr(from, semicolon - from));
        // Drops the blank rest after the final ";", which statementTable() would otherwise reject
        // with an exception.
        if (!statement.empty())
            statements.emplace_back(statement);
        from = semicolon + 1;
    }
    return statements;
}

} // namespace

std::span<const TableDef> tables() {
    return kTables;
}

const TableDef& tableDef(TableId table) {
    return kTables[static_cast<std::size_t>(table)];
}

std::optional<TableId> findTable(std::string_view name) {
    for (const TableDef& table : kTables) {
        if (platform::equalsIgnoreCase(table.name, name))
            return table.id;
    }
    return std::nullopt;
}

std::vector<std::string> createStatements(Dialect dialect, TableId table) {
    const std::string_view text =
        dialect == Dialect::SQLite ? sqliteSchemaText() : postgresqlSchemaText();
    return createStatements(text, tableDef(table).name);
}

std::vector<std::string> createStatements(std::string_view ddl, std::string_view table) {
    const std::string name = platform::upperCase(table);
    std::vector<std::string> result;
    // The loop owns the temporary vector, so matching statements can be moved out of it instead of
    // copied.
    for (std::string& statement : splitStatements(ddl)) {
        // Compares only the name in the table's place, so columns spelled like a table do no harm.
        // A table the DDL does not mention gives an empty result.
        if (statementTable(statement) == name)
            result.push_back(std::move(statement));
    }
    return result;
}

std::vector<IndexDef> indexDefs(Dialect dialect, TableId table) {
    static constexpr std::string_view kCreate = "CREATE INDEX ";
    std::vector<IndexDef> result;
    for (const std::string& statement : createStatements(dialect, table)) {
        // Passes over the CREATE TABLE statement, and also any index form with a word between
        // CREATE and INDEX.
        if (!platform::upperCase(statement).starts_with(kCreate))
            continue;
        // Cut from the original text, not the upper-case copy, so the rebuilt statement keeps its
        // spelling.
        const std::string_view rest = std::string_view(statement).substr(kCreate.size());
        const std::size_t end = rest.find(' ');
        // "CREATE INDEX Ix_a ON QZROW (QZFileID)" gives the name "IX_A" and the statement "CREATE
        // INDEX IF NOT EXISTS Ix_a ON QZROW (QZFileID)".
        result.push_back({platform::upperCase(rest.substr(0, end)),
                          "CREATE INDEX IF NOT EXISTS " + std::string(rest)});
    }
    return result;
}

} // namespace dataaccess
