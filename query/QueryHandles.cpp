/*
 * Fills the handle struct by looking up each table by name and then its columns in a data-access
 * object. Names are paired with pointers to members, so one helper can write to any table or
 * column slot. A table's handle is stored first and then passed to each of its column lookups,
 * which ties a name such as QZFileID, present in seven of the tables, to the right one.
 */
#include "QueryHandles.h"

#include <core/TQZDataAccessInterface.h>

#include <initializer_list>
#include <utility>

namespace query {

namespace {

using Handle = std::int32_t QueryHandles::*;

// The second half of each pair says which member receives the handle. Every such member is a plain
// std::int32_t, so the compiler can't notice a name paired with the wrong one: it would build and
// bind another column.
void bindTable(QueryHandles& h, TQZDataAccessInterface& db, const char* table, Handle tableHandle,
               std::initializer_list<std::pair<const char*, Handle>> columns) {
    // The loop below reads this member back for each column, so it has to be assigned first.
    h.*tableHandle = db.GetTable(table);
    // A column left out of the list is never looked up, and its member keeps what it held before,
    // which is 0 in a fresh struct.
    for (const auto& [name, handle] : columns)
        h.*handle = db.GetField(h.*tableHandle, name);
}

} // namespace

// A second call overwrites the earlier handles. A new column needs both a member in the struct and
// a pair here; with the member alone its handle stays 0.
void QueryHandles::bind(TQZDataAccessInterface& db) {
    using H = QueryHandles;
    bindTable(*this, db, "QZFILE", &H::QZFILE,
              {{"QZFileID", &H::QZFILE_QZFileID},
               {"QZComputerID", &H::QZFILE_QZComputerID},
               {"QZSystemID", &H::QZFILE_QZSystemID},
               {"QZApplicationID", &H::QZFILE_QZApplicationID},
               {"QZLanguageID", &H::QZFILE_QZLanguageID},
               {"QZFileName", &H::QZFILE_QZFileName}});
    bindTable(*this, db, "QZOBJECT", &H::QZOBJECT,
              {{"QZFileID", &H::QZOBJECT_QZFileID},
               {"QZObjectID", &H::QZOBJECT_QZObjectID},
               {"QZObjectName", &H::QZOBJECT_QZObjectName},
               {"QZObjectType", &H::QZOBJECT_QZObjectType},
               {"QZIcon", &H::QZOBJECT_QZIcon},
               {"QZSubObjectParentName", &H::QZOBJECT_QZSubObjectParentName}});
    bindTable(*this, db, "QZENTRY", &H::QZENTRY,
              {{"QZFileID", &H::QZENTRY_QZFileID},
               {"QZObjectID", &H::QZENTRY_QZObjectID},
               {"QZEntryID", &H::QZENTRY_QZEntryID},
               {"QZEntryName", &H::QZENTRY_QZEntryName},
               {"QZObjectIdentifier", &H::QZENTRY_QZObjectIdentifier}});
    bindTable(*this, db, "QZROW", &H::QZROW,
              {{"QZFileID", &H::QZROW_QZFileID},
               {"QZObjectID", &H::QZROW_QZObjectID},
               {"QZEntryID", &H::QZROW_QZEntryID},
               {"QZStatementID", &H::QZROW_QZStatementID},
               {"QZRow", &H::QZROW_QZRow},
               {"QZCall", &H::QZROW_QZCall}});
    bindTable(*this, db, "QZWORD", &H::QZWORD,
              {{"QZFileID", &H::QZWORD_QZFileID},
               {"QZObjectID", &H::QZWORD_QZObjectID},
               {"QZEntryID", &H::QZWORD_QZEntryID},
               {"QZStatementID", &H::QZWORD_QZStatementID},
               {"QZWordID", &H::QZWORD_QZWordID},
               {"QZWord", &H::QZWORD_QZWord},
               {"QZWordType", &H::QZWORD_QZWordType},
               {"QZSectionType", &H::QZWORD_QZSectionType},
               {"QZSectionLevel", &H::QZWORD_QZSectionLevel},
               {"QZObjectIdentifier", &H::QZWORD_QZObjectIdentifier}});
    // Each row carries two sets of identifiers, so QZObjectID and QZFromObjectID, for instance,
    // must go to separate members.
    bindTable(*this, db, "QZDEPENDENCIES", &H::QZDEPENDENCIES,
              {{"QZFileID", &H::QZDEPENDENCIES_QZFileID},
               {"QZObjectID", &H::QZDEPENDENCIES_QZObjectID},
               {"QZEntryID", &H::QZDEPENDENCIES_QZEntryID},
               {"QZFromFileID", &H::QZDEPENDENCIES_QZFromFileID},
               {"QZFromObjectID", &H::QZDEPENDENCIES_QZFromObjectID},
               {"QZFromEntryID", &H::QZDEPENDENCIES_QZFromEntryID},
               {"QZFromStatementID", &H::QZDEPENDENCIES_QZFromStatementID},
               {"QZFromWordID", &H::QZDEPENDENCIES_QZFromWordID}});
    bindTable(*this, db, "QZPACKAGE", &H::QZPACKAGE,
              {{"QZFileID", &H::QZPACKAGE_QZFileID},
               {"QZPackageID", &H::QZPACKAGE_QZPackageID},
               {"QZPackageName", &H::QZPACKAGE_QZPackageName},
               {"QZObjectFileID", &H::QZPACKAGE_QZObjectFileID},
               {"QZObjectID", &H::QZPACKAGE_QZObjectID},
               {"QZObjectIdentifier", &H::QZPACKAGE_QZObjectIdentifier}});
    // The one table bound without a QZFileID column. QZIcon also exists in QZOBJECT, and the table
    // prefix of the member keeps the two handles apart.
    bindTable(*this, db, "QZATTRIBUTE", &H::QZATTRIBUTE,
              {{"QZAttributeID", &H::QZATTRIBUTE_QZAttributeID},
               {"QZAttributeType", &H::QZATTRIBUTE_QZAttributeType},
               {"QZAttributeName", &H::QZATTRIBUTE_QZAttributeName},
               {"QZIcon", &H::QZATTRIBUTE_QZIcon}});
}

} // namespace query
