/*
 * Looks up by name the handles of ten tables and their columns and stores them for later readings.
 * Each table is resolved first, and its handle is then passed along with each column name. The
 * results are plain integers in one nested struct per table, so code that reads rows needs no
 * further lookup by name. They belong to the connection they were asked from, which is why binding
 * comes before any reading.
 */
#include "ViewHandles.h"

#include <core/TQZDataAccessInterface.h>

namespace viewer {

// Every field of ViewHandles is assigned here once, and a field added to the struct stays 0 until
// it gets its own line below. All handles share one integer type, so the compiler does not notice
// a wrong table handle or a column stored in the wrong field; the field, the table and the quoted
// name have to agree by eye. Binding again overwrites the handles in turn, so a failure partway
// leaves new handles for the earlier tables and old ones for the rest.
void ViewHandles::bind(TQZDataAccessInterface& db) {
    // The table handle has to be set before the lines that follow, because each of them passes it
    // on. The same holds for every group below.
    QZLOAD.Table = db.GetTable("QZLOAD");
    QZLOAD.QZSystemName = db.GetField(QZLOAD.Table, "QZSystemName");
    QZLOAD.QZComputerType = db.GetField(QZLOAD.Table, "QZComputerType");
    QZLOAD.QZComputerLocation = db.GetField(QZLOAD.Table, "QZComputerLocation");
    QZLOAD.QZApplicationName = db.GetField(QZLOAD.Table, "QZApplicationName");
    // QZFileName is bound here and again for QZPACKAGE; the two handles are not interchangeable.
    QZFILE.Table = db.GetTable("QZFILE");
    QZFILE.QZFileID = db.GetField(QZFILE.Table, "QZFileID");
    QZFILE.QZComputerID = db.GetField(QZFILE.Table, "QZComputerID");
    QZFILE.QZSystemID = db.GetField(QZFILE.Table, "QZSystemID");
    QZFILE.QZApplicationID = db.GetField(QZFILE.Table, "QZApplicationID");
    QZFILE.QZLanguageID = db.GetField(QZFILE.Table, "QZLanguageID");
    QZFILE.QZFileName = db.GetField(QZFILE.Table, "QZFileName");
    // QZFileID and QZObjectID recur in several of the tables below. Each is asked for again with
    // its own table's handle, as its position may differ from one cursor to the next.
    QZOBJECT.Table = db.GetTable("QZOBJECT");
    QZOBJECT.QZFileID = db.GetField(QZOBJECT.Table, "QZFileID");
    QZOBJECT.QZObjectID = db.GetField(QZOBJECT.Table, "QZObjectID");
    QZOBJECT.QZLanguageID = db.GetField(QZOBJECT.Table, "QZLanguageID");
    QZOBJECT.QZInPackage = db.GetField(QZOBJECT.Table, "QZInPackage");
    QZOBJECT.QZObjectName = db.GetField(QZOBJECT.Table, "QZObjectName");
    QZOBJECT.QZObjectInherits = db.GetField(QZOBJECT.Table, "QZObjectInherits");
    QZOBJECT.QZObjectIdentifier = db.GetField(QZOBJECT.Table, "QZObjectIdentifier");
    QZOBJECT.QZObjectType = db.GetField(QZOBJECT.Table, "QZObjectType");
    QZOBJECT.QZIcon = db.GetField(QZOBJECT.Table, "QZIcon");
    QZOBJECT.QZSubObjectParentName = db.GetField(QZOBJECT.Table, "QZSubObjectParentName");
    QZOBJECT.QZInheritsParentName = db.GetField(QZOBJECT.Table, "QZInheritsParentName");
    QZENTRY.Table = db.GetTable("QZENTRY");
    QZENTRY.QZFileID = db.GetField(QZENTRY.Table, "QZFileID");
    QZENTRY.QZObjectID = db.GetField(QZENTRY.Table, "QZObjectID");
    QZENTRY.QZEntryID = db.GetField(QZENTRY.Table, "QZEntryID");
    QZENTRY.QZEntryName = db.GetField(QZENTRY.Table, "QZEntryName");
    QZENTRY.QZObjectIdentifier = db.GetField(QZENTRY.Table, "QZObjectIdentifier");
    // The identifiers go one step further than in QZENTRY, adding the statement to file, object
    // and entry.
    QZROW.Table = db.GetTable("QZROW");
    QZROW.QZFileID = db.GetField(QZROW.Table, "QZFileID");
    QZROW.QZObjectID = db.GetField(QZROW.Table, "QZObjectID");
    QZROW.QZEntryID = db.GetField(QZROW.Table, "QZEntryID");
    QZROW.QZStatementID = db.GetField(QZROW.Table, "QZStatementID");
    QZROW.QZRow = db.GetField(QZROW.Table, "QZRow");
    QZROW.QZCall = db.GetField(QZROW.Table, "QZCall");
    // One identifier deeper than QZROW: the word within the statement. QZObjectIdentifier and
    // QZLanguageID are also bound for QZOBJECT, so a query over both tables needs care about which
    // handle it uses.
    QZWORD.Table = db.GetTable("QZWORD");
    QZWORD.QZFileID = db.GetField(QZWORD.Table, "QZFileID");
    QZWORD.QZObjectID = db.GetField(QZWORD.Table, "QZObjectID");
    QZWORD.QZEntryID = db.GetField(QZWORD.Table, "QZEntryID");
    QZWORD.QZStatementID = db.GetField(QZWORD.Table, "QZStatementID");
    QZWORD.QZWordID = db.GetField(QZWORD.Table, "QZWordID");
    QZWORD.QZSectionType = db.GetField(QZWORD.Table, "QZSectionType");
    QZWORD.QZSectionLevel = db.GetField(QZWORD.Table, "QZSectionLevel");
    QZWORD.QZWord = db.GetField(QZWORD.Table, "QZWord");
    QZWORD.QZWordType = db.GetField(QZWORD.Table, "QZWordType");
    QZWORD.QZObjectIdentifier = db.GetField(QZWORD.Table, "QZObjectIdentifier");
    QZWORD.QZLanguageID = db.GetField(QZWORD.Table, "QZLanguageID");
    // Three sets of identifiers sit side by side: the plain ones, the Inherits pair of file and
    // object, and the From set, which reaches down to the word. Mixing up the sets still compiles
    // and reads a valid column of the wrong set.
    QZDEPENDENCIES.Table = db.GetTable("QZDEPENDENCIES");
    QZDEPENDENCIES.QZFileID = db.GetField(QZDEPENDENCIES.Table, "QZFileID");
    QZDEPENDENCIES.QZObjectID = db.GetField(QZDEPENDENCIES.Table, "QZObjectID");
    QZDEPENDENCIES.QZEntryID = db.GetField(QZDEPENDENCIES.Table, "QZEntryID");
    QZDEPENDENCIES.QZInheritsFileID = db.GetField(QZDEPENDENCIES.Table, "QZInheritsFileID");
    QZDEPENDENCIES.QZInheritsObjectID = db.GetField(QZDEPENDENCIES.Table, "QZInheritsObjectID");
    QZDEPENDENCIES.QZFromFileID = db.GetField(QZDEPENDENCIES.Table, "QZFromFileID");
    QZDEPENDENCIES.QZFromObjectID = db.GetField(QZDEPENDENCIES.Table, "QZFromObjectID");
    QZDEPENDENCIES.QZFromEntryID = db.GetField(QZDEPENDENCIES.Table, "QZFromEntryID");
    QZDEPENDENCIES.QZFromStatementID = db.GetField(QZDEPENDENCIES.Table, "QZFromStatementID");
    QZDEPENDENCIES.QZFromWordID = db.GetField(QZDEPENDENCIES.Table, "QZFromWordID");
    QZDEPENDENCIES.QZDependencyType = db.GetField(QZDEPENDENCIES.Table, "QZDependencyType");
    // Two file identifiers are bound here, QZFileID and QZObjectFileID, next to a single
    // QZObjectID.
    QZPACKAGE.Table = db.GetTable("QZPACKAGE");
    QZPACKAGE.QZFileID = db.GetField(QZPACKAGE.Table, "QZFileID");
    QZPACKAGE.QZPackageID = db.GetField(QZPACKAGE.Table, "QZPackageID");
    QZPACKAGE.QZPackageName = db.GetField(QZPACKAGE.Table, "QZPackageName");
    QZPACKAGE.QZPackageType = db.GetField(QZPACKAGE.Table, "QZPackageType");
    QZPACKAGE.QZFileName = db.GetField(QZPACKAGE.Table, "QZFileName");
    QZPACKAGE.QZObjectIdentifier = db.GetField(QZPACKAGE.Table, "QZObjectIdentifier");
    QZPACKAGE.QZObjectFileID = db.GetField(QZPACKAGE.Table, "QZObjectFileID");
    QZPACKAGE.QZObjectID = db.GetField(QZPACKAGE.Table, "QZObjectID");
    QZATTRIBUTE.Table = db.GetTable("QZATTRIBUTE");
    QZATTRIBUTE.QZAttributeID = db.GetField(QZATTRIBUTE.Table, "QZAttributeID");
    QZATTRIBUTE.QZAttributeType = db.GetField(QZATTRIBUTE.Table, "QZAttributeType");
    QZATTRIBUTE.QZAttributeName = db.GetField(QZATTRIBUTE.Table, "QZAttributeName");
    QZATTRIBUTE.QZIcon = db.GetField(QZATTRIBUTE.Table, "QZIcon");
    // Both the plain and the From set consist of file, statement and word; no object or entry
    // column is bound for this table.
    QZDATAFLOW.Table = db.GetTable("QZDATAFLOW");
    QZDATAFLOW.QZFileID = db.GetField(QZDATAFLOW.Table, "QZFileID");
    QZDATAFLOW.QZStatementID = db.GetField(QZDATAFLOW.Table, "QZStatementID");
    QZDATAFLOW.QZWordID = db.GetField(QZDATAFLOW.Table, "QZWordID");
    QZDATAFLOW.QZFromFileID = db.GetField(QZDATAFLOW.Table, "QZFromFileID");
    QZDATAFLOW.QZFromStatementID = db.GetField(QZDATAFLOW.Table, "QZFromStatementID");
    QZDATAFLOW.QZFromWordID = db.GetField(QZDATAFLOW.Table, "QZFromWordID");
}

} // namespace viewer
