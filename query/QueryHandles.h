#pragma once
// The table and column handles of the query window's data-access object, one
// integer each, bound in one go when the window connects. The criteria lists,
// the track scope and the search read and select through them.

#include <cstdint>

class TQZDataAccessInterface;

namespace query {

struct QueryHandles {
    std::int32_t QZFILE = 0;
    std::int32_t QZFILE_QZFileID = 0, QZFILE_QZComputerID = 0, QZFILE_QZSystemID = 0,
                 QZFILE_QZApplicationID = 0, QZFILE_QZLanguageID = 0, QZFILE_QZFileName = 0;
    std::int32_t QZOBJECT = 0;
    std::int32_t QZOBJECT_QZFileID = 0, QZOBJECT_QZObjectID = 0, QZOBJECT_QZObjectName = 0,
                 QZOBJECT_QZObjectType = 0, QZOBJECT_QZIcon = 0, QZOBJECT_QZSubObjectParentName = 0;
    std::int32_t QZENTRY = 0;
    std::int32_t QZENTRY_QZFileID = 0, QZENTRY_QZObjectID = 0, QZENTRY_QZEntryID = 0,
                 QZENTRY_QZEntryName = 0, QZENTRY_QZObjectIdentifier = 0;
    std::int32_t QZROW = 0;
    std::int32_t QZROW_QZFileID = 0, QZROW_QZObjectID = 0, QZROW_QZEntryID = 0,
                 QZROW_QZStatementID = 0, QZROW_QZRow = 0, QZROW_QZCall = 0;
    std::int32_t QZWORD = 0;
    std::int32_t QZWORD_QZFileID = 0, QZWORD_QZObjectID = 0, QZWORD_QZEntryID = 0,
                 QZWORD_QZStatementID = 0, QZWORD_QZWordID = 0, QZWORD_QZWord = 0,
                 QZWORD_QZWordType = 0, QZWORD_QZSectionType = 0, QZWORD_QZSectionLevel = 0,
                 QZWORD_QZObjectIdentifier = 0;
    std::int32_t QZDEPENDENCIES = 0;
    std::int32_t QZDEPENDENCIES_QZFileID = 0, QZDEPENDENCIES_QZObjectID = 0,
                 QZDEPENDENCIES_QZEntryID = 0, QZDEPENDENCIES_QZFromFileID = 0,
                 QZDEPENDENCIES_QZFromObjectID = 0, QZDEPENDENCIES_QZFromEntryID = 0,
                 QZDEPENDENCIES_QZFromStatementID = 0, QZDEPENDENCIES_QZFromWordID = 0;
    std::int32_t QZPACKAGE = 0;
    std::int32_t QZPACKAGE_QZFileID = 0, QZPACKAGE_QZPackageID = 0, QZPACKAGE_QZPackageName = 0,
                 QZPACKAGE_QZObjectFileID = 0, QZPACKAGE_QZObjectID = 0,
                 QZPACKAGE_QZObjectIdentifier = 0;
    std::int32_t QZATTRIBUTE = 0;
    std::int32_t QZATTRIBUTE_QZAttributeID = 0, QZATTRIBUTE_QZAttributeType = 0,
                 QZATTRIBUTE_QZAttributeName = 0, QZATTRIBUTE_QZIcon = 0;

    // Asks the object for every handle, table by table in the order above; the
    // object's failure for a missing column reaches the caller, and the handles
    // bound before it stay.
    void bind(TQZDataAccessInterface& DataAccess);
};

} // namespace query
