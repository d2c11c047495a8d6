#pragma once
// The table and column handles every reading of the view uses, bound once per
// connection. A column handle is the column's position in its table's cursor,
// so a free query that selects a table's columns in the table's order is read
// with that table's handles. A column that several tables have has one handle
// per table; a reading uses the one of the table it reads.

#include <cstdint>

class TQZDataAccessInterface;

namespace viewer {

struct ViewHandles {
    struct {
        std::int32_t Table = 0, QZSystemName = 0, QZComputerType = 0, QZComputerLocation = 0,
                     QZApplicationName = 0;
    } QZLOAD;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZComputerID = 0, QZSystemID = 0,
                     QZApplicationID = 0, QZLanguageID = 0, QZFileName = 0;
    } QZFILE;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZObjectID = 0, QZLanguageID = 0, QZInPackage = 0,
                     QZObjectName = 0, QZObjectInherits = 0, QZObjectIdentifier = 0,
                     QZObjectType = 0, QZIcon = 0, QZSubObjectParentName = 0,
                     QZInheritsParentName = 0;
    } QZOBJECT;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZObjectID = 0, QZEntryID = 0, QZEntryName = 0,
                     QZObjectIdentifier = 0;
    } QZENTRY;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZObjectID = 0, QZEntryID = 0, QZStatementID = 0,
                     QZRow = 0, QZCall = 0;
    } QZROW;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZObjectID = 0, QZEntryID = 0, QZStatementID = 0,
                     QZWordID = 0, QZSectionType = 0, QZSectionLevel = 0, QZWord = 0,
                     QZWordType = 0, QZObjectIdentifier = 0, QZLanguageID = 0;
    } QZWORD;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZObjectID = 0, QZEntryID = 0, QZInheritsFileID = 0,
                     QZInheritsObjectID = 0, QZFromFileID = 0, QZFromObjectID = 0,
                     QZFromEntryID = 0, QZFromStatementID = 0, QZFromWordID = 0,
                     QZDependencyType = 0;
    } QZDEPENDENCIES;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZPackageID = 0, QZPackageName = 0,
                     QZPackageType = 0, QZFileName = 0, QZObjectIdentifier = 0,
                     QZObjectFileID = 0, QZObjectID = 0;
    } QZPACKAGE;
    struct {
        std::int32_t Table = 0, QZAttributeID = 0, QZAttributeType = 0, QZAttributeName = 0,
                     QZIcon = 0;
    } QZATTRIBUTE;
    struct {
        std::int32_t Table = 0, QZFileID = 0, QZStatementID = 0, QZWordID = 0, QZFromFileID = 0,
                     QZFromStatementID = 0, QZFromWordID = 0;
    } QZDATAFLOW;

    // Asks for every handle, table by table and each table's columns after it,
    // in the order above; a failure leaves the handles bound so far.
    void bind(TQZDataAccessInterface& db);
};

} // namespace viewer
