/*
 * Builds the five column definitions and the unique name index anew on each call, so a test can
 * alter its own copy without affecting others.
 */
#pragma once
// The column set the memory-table tests share: the source-database store.

#include <platform/MemoryTable.h>

#include <vector>

namespace memorytablefixture {

inline std::vector<platform::FieldDef> databaseFields() {
    using platform::FieldType;
    return {{"QZ_DBNAME", FieldType::String, 20, true},
            {"QZ_DBTYPE", FieldType::String, 16, true},
            {"QZ_DBCONNSTRING", FieldType::String, 255, false},
            {"QZ_DBDEFAULT", FieldType::Boolean, 0, false},
            {"QZ_DBLASTLOADED", FieldType::Int32, 0, false}};
}

// With caseInsensitive set, "main" and "Main" become the same key.
inline platform::IndexDef databaseIndex(bool caseInsensitive = false) {
    return {"CDS_DATABASESIndex1", {"QZ_DBNAME"}, caseInsensitive};
}

} // namespace memorytablefixture
