#pragma once
// The one class through which every part of the system reads and writes a
// source database. Tables and columns are integer handles, rows are selected by
// where texts (SQL conditions as text), and each table has one append. Every
// operation has a body that does nothing and answers 0, false, null or empty,
// so a caller may call any of them on any implementation; the database plug-in
// overrides them all. The declaration order is the slot order that separately
// built packages rely on: never reorder or insert; the system's own operations
// come after the 29 fixed ones.
//
// The engine creates the implementation by class name with the engine as owner
// and shares one object per source database; callers never free it.

#include <platform/Variant.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace core {
class DataSet;
}
namespace platform {
class StringList;
}

class TQZDataAccessInterface : public QObject {
public:
    // Kept by the implementation; all 0 or empty after construction.
    std::int32_t ConnectCount = 0;       // Connect calls not matched by DisConnect
    std::int32_t LastFileID = 0;         // the next new QZFILE row gets this + 1
    std::int32_t LastPackageID = 0;      // highest QZPackageID
    std::string LastPackageName;         // package name last numbered by the implementation
    std::int32_t LastContentCounter = 0; // highest QZContentCounter
    std::int32_t LastAttributeID = 0;    // highest QZAttributeID

    // 1. The virtual constructor: the registered factory calls this.
    explicit TQZDataAccessInterface(QObject* Owner);
    ~TQZDataAccessInterface() override;

    // 2. Connects on the first call, counts further calls; answers the count.
    virtual std::int32_t Connect(const std::string& ConnectionString);
    // 3. One user fewer; the connection stays open while the object lives.
    virtual std::int32_t DisConnect(bool Flag1, bool Flag2);
    // 4. Handle of a table name (QZFILE .. QZDATAFLOW, QZOBJECT2, QZWORD2, QUERY); 0 else.
    virtual std::int32_t GetTable(const std::string& TableName);
    // 5. Handle of a column, matched without regard to case; a missing one fails.
    virtual std::int32_t GetField(std::int32_t Table, const std::string& FieldName);
    // 6.
    virtual std::string GetFieldName(std::int32_t Table, std::int32_t Field);
    // 7. Selects the rows of the where text; true when the first row is current.
    virtual bool SelectBegin(std::int32_t Table, const std::string& Where);
    // 8., 9. True while a row is current.
    virtual bool SelectNext(std::int32_t Table);
    virtual bool SelectPrevious(std::int32_t Table);
    // 10. CurrentRecordOnly: deletes the current row, true when none follows;
    // else deletes every row meeting the where text and answers true.
    virtual bool Delete(std::int32_t Table, const std::string& Where, bool CurrentRecordOnly);
    // 11. A NULL column reads as an empty string.
    virtual platform::Variant GetFieldValue(std::int32_t Table, std::int32_t Field);
    // 12. Writes the column of the current row and posts it.
    virtual void SetFieldValue(std::int32_t Table, std::int32_t Field,
                               const platform::Variant& Value);
    // 13. Rows of the whole table, whatever the selection.
    virtual std::int32_t GetCount(std::int32_t Table);
    // 14., 15. KeyColumns joined by ";", KeyValues an array in the same order.
    virtual bool GoToKey(std::int32_t Table, const std::string& KeyColumns,
                         const platform::Variant& KeyValues, bool CaseSensitive);
    virtual bool GoToKeyNext(std::int32_t Table, const std::string& KeyColumns,
                             const platform::Variant& KeyValues, bool CaseSensitive);
    // 16. KeepOpen false commits the open transaction (ending every selection).
    virtual void Commit(bool Flag, bool KeepOpen);
    // 17. Every row of the file but its QZFILE and QZDEPENDENCIES rows.
    virtual void QZDeleteForFileID(std::int32_t QZFileID);
    // 18.
    virtual void QZLOAD_Append(const std::string& QZLoadType, const std::string& QZLoadFrom,
                               const std::string& QZSystemName, const std::string& QZComputerType,
                               const std::string& QZComputerLocation,
                               const std::string& QZApplicationName);
    // 19. Adds or updates the file's row and leaves the QZFILE cursor on it.
    virtual void QZFILE_Append(std::int32_t QZLanguageID, std::int32_t QZSystemID,
                               std::int32_t QZComputerID, std::int32_t QZApplicationID,
                               const std::string& QZDirectory, const std::string& QZFileName,
                               std::int32_t QZFileTime, std::int32_t QZFileSize);
    // 20.
    virtual void QZOBJECT_Append(
        std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZLanguageID, bool QZInPackage,
        const std::string& QZObjectName, const std::string& QZObjectIdentifier,
        const std::string& QZObjectInherits, const std::string& QZObjectType, std::int32_t QZIcon,
        const std::string& QZSubObjectParentName, const std::string& QZInheritsParentName,
        const std::string& QZScopeOrNameSpace, std::int32_t QZSystemID, std::int32_t QZComputerID,
        std::int32_t QZApplicationID);
    // 21.
    virtual void QZENTRY_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                                std::int32_t QZEntryID, std::int32_t QZLanguageID,
                                const std::string& QZEntryName,
                                const std::string& QZObjectIdentifier,
                                const std::string& QZEntryResultType, std::int32_t QZScope,
                                const std::string& QZParameterTypes);
    // 22.
    virtual void QZROW_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                              std::int32_t QZEntryID, std::int32_t QZStatementID,
                              std::int32_t QZLanguageID, const std::string& QZRow, bool QZCall,
                              std::int32_t QZSequentialRowID);
    // 23. No caller uses it.
    virtual void QZROW_SetCall(std::int32_t QZFileID, std::int32_t QZObjectID,
                               std::int32_t QZEntryID, std::int32_t QZStatementID);
    // 24.
    virtual void QZWORD_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                               std::int32_t QZEntryID, std::int32_t QZStatementID,
                               std::int32_t QZWordID, std::int32_t QZLanguageID,
                               std::int32_t QZSectionType, std::int32_t QZSectionLevel,
                               const std::string& QZWord, std::int32_t QZWordType,
                               const std::string& QZObjectIdentifier,
                               std::int32_t QZSequentialRowID, std::int32_t QZSequentialPosID);
    // 25. Target first, then the caller, then the kind and the other database.
    virtual void QZDEPENDENCIES_Append(
        std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
        std::int32_t QZStatementID, std::int32_t QZWordID, std::int32_t QZInheritsFileID,
        std::int32_t QZInheritsObjectID, std::int32_t QZSystemID, std::int32_t QZComputerID,
        std::int32_t QZApplicationID, std::int32_t QZFromFileID, std::int32_t QZFromObjectID,
        std::int32_t QZFromEntryID, std::int32_t QZFromStatementID, std::int32_t QZFromWordID,
        std::int32_t QZFromSystemID, std::int32_t QZFromComputerID,
        std::int32_t QZFromApplicationID, std::int32_t QZDependencyType,
        std::int32_t QZFromOtherDatabaseID);
    // 26. A negative QZPackageID asks the implementation to number the row.
    virtual void QZPACKAGE_Append(std::int32_t QZFileID, std::int32_t QZPackageID,
                                  const std::string& QZPackageName,
                                  const std::string& QZPackageType, const std::string& QZFileName,
                                  const std::string& QZObjectIdentifier,
                                  std::int32_t QZObjectFileID, std::int32_t QZObjectID);
    // 27. Stores LastAttributeID + 1 as the new row's identifier.
    virtual void QZATTRIBUTE_Append(std::int32_t QZAttributeType,
                                    const std::string& QZAttributeName);
    // 28.
    virtual void QZDATAFLOW_Append(std::int32_t QZFileID, std::int32_t QZStatementID,
                                   std::int32_t QZWordID, std::int32_t QZFromFileID,
                                   std::int32_t QZFromStatementID, std::int32_t QZFromWordID);
    // 29. Runs the statement of the lines in SQL (which the implementation may
    // rewrite in place) and answers the open result; null by default. The
    // result is the caller's; Owner is kept for callers that pass one.
    virtual std::unique_ptr<core::DataSet> GetQuery(QObject* Owner, platform::StringList& SQL,
                                                    bool Flag);

    // 30. The load lock of the source database: a load and a rebuild of all
    // dependencies hold it for their whole run, one at a time per database,
    // while reading is never blocked. Held by this object until unlockLoad()
    // or until its connection ends (a killed program's included). holder tells
    // who takes it (program, host, start time). Answers nothing when the lock
    // is now held; else what the lock tells of the run holding it, empty when
    // it tells nothing. Only the plug-in knows where its database keeps a
    // lock, so this is an operation of its own.
    virtual std::optional<std::string> lockLoad(const std::string& holder);
    // 31. Gives the load lock back; nothing when this object does not hold it.
    virtual void unlockLoad();
    // 32. The start of a first load, outside a transaction: when the word table
    // is empty and the database fills its large tables faster without their
    // indexes, leaves those out until endBulkLoad() and answers true (a commit
    // of its own); else changes nothing and answers false. A connection made
    // while no load runs builds whatever index is missing, so a load that ends
    // in between leaves a database that the next connection repairs.
    virtual bool beginBulkLoad();
    // 33. Builds the indexes left out, each in a commit of its own, then what
    // the database needs to read as fast with them as after any other load.
    virtual void endBulkLoad();
    // 34. Undoes everything written since the last commit and ends every
    // selection, as Commit does; nothing when no transaction is open. A change
    // that must be all or nothing calls it when a write of it fails, so no later
    // commit (a refresh of any window commits the shared connection) keeps half.
    virtual void rollback();

    // What this object has sent to its database, over all its connections:
    // statements run, round trips to a server (none for an embedded file) and
    // statements the database parsed anew; first as counted when the last
    // endBulkLoad() ended, then all so far. Deterministic for the same work, so
    // benchmarks state them beside their times.
    struct StatementCounts {
        std::int64_t statements = 0;
        std::int64_t roundTrips = 0;
        std::int64_t parses = 0;
    };
    struct Traffic {
        StatementCounts atIndexBuild;
        StatementCounts total;
    };
    // 35.
    virtual Traffic traffic() const;
    // 36. While on, a selection read whole is kept, and the same selection again
    // is answered from memory, until a write through this object reaches its
    // table (a rollback, a connect or a disconnect forgets them all; off too).
    // For a run that holds the load lock and asks the same small selections
    // time and again: what other connections write meanwhile it does not see.
    virtual void keepSelections(bool on);
};
