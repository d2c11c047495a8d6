/*
 * Builds the in-memory result table from one static column list and gives access to its current
 * row. The constructor turns that list into field definitions, adds the two side fields behind it
 * and opens the table. The free functions then choose between side fields and grid fields, with
 * the found level alone deciding which pair counts.
 */
#include "QueryResult.h"

#include <platform/Text.h>

namespace query {

namespace {

using platform::FieldType;

} // namespace

const std::vector<ResultColumn>& resultColumns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    // Inserting a column in the middle shifts the grid index of all that follow.
    static const std::vector<ResultColumn> columns{
        {"QRSystemName", FieldType::String, 64, "System", 20},
        {"QRComputerName", FieldType::String, 64, "Computer", 20},
        {"QRApplicationName", FieldType::String, 64, "Application", 20},
        {"QRObjectName", FieldType::String, 64, "Object", 20},
        {"QREntryName", FieldType::String, 64, "Entry", 20},
        {"QRRow", FieldType::String, 255, "Line of Code in Statement", 0},
        {"QRLanguageName", FieldType::String, 64, "Language", 10},
        {"QRFileID", FieldType::Int32, 0, "QRFileID", 0},
        {"QRObjectID", FieldType::Int32, 0, "QRObjectID", 0},
        {"QREntryID", FieldType::Int32, 0, "QREntryID", 0},
        {"QRStatementID", FieldType::Int32, 0, "QRStatementID", 0},
        {"QRWordID", FieldType::Int32, 0, "QRWordID", 0},
        {"QRLanguageID", FieldType::Int32, 0, "QRLanguageID", 0},
        {"QRExeOrder", FieldType::Int32, 0, "QRExeOrder", 0},
        {"QRSectionLevel", FieldType::Int32, 0, "QRSectionLevel", 0},
        {"QRCallToIndex", FieldType::Int32, 0, "QRCallToIndex", 0},
        {"QRHide", FieldType::Int32, 0, "QRHide", 0},
    };
    return columns;
}

QueryResult::QueryResult() : platform::MemoryTable("CDS_QUERYRESULT") {
    std::vector<platform::FieldDef> fields;
    for (const ResultColumn& c : resultColumns())
        fields.push_back({c.field, c.type, c.size, false});
    // Added after the listed fields, so they take positions 17 and 18 and leave the grid's indexes
    // 0 to 16 alone.
    fields.push_back({kFoundRow, FieldType::String, 255, false});
    fields.push_back({kFoundLevel, FieldType::Int32, 0, false});
    // The key ends in QRExeOrder, so one statement can have several rows that differ only there.
    define(std::move(fields), platform::IndexDef{kPrimaryIndex,
                                                 {"QRFileID", "QRObjectID", "QREntryID",
                                                  "QRStatementID", "QRExeOrder"},
                                                 false});
    open();
}

bool isIndented(const platform::MemoryTable& Result) {
    // Tests for empty, not for 0: a row found at level 0 still counts as indented once that 0 is
    // stored.
    return !Result.fieldValue(kFoundLevel).isEmpty();
}

std::string foundRow(const platform::MemoryTable& Result) {
    return Result.fieldValue(isIndented(Result) ? kFoundRow : "QRRow").toString();
}

platform::Variant foundLevel(const platform::MemoryTable& Result) {
    return Result.fieldValue(isIndented(Result) ? kFoundLevel : "QRSectionLevel");
}

void QueryResult::setText(std::string_view Field, std::string_view Text) {
    // The limit comes from the table's own definition, so a 300-character line for QRRow is cut to
    // 255.
    const std::size_t width = fields().at(fieldIndex(Field)).width;
    setFieldValue(Field, std::string(platform::cutToWidth(Text, width)));
}

} // namespace query
