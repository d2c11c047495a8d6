#pragma once
// The data-access plug-in: TQZDataAccessInterface over one source database, on
// SQLite ("Provider=SQLite;Data Source=PATH", a relative path taken from the
// program folder) or PostgreSQL ("Provider=PostgreSQL;Host=...;Port=...;
// Database=...;User ID=...[;Password=...]"). It holds thirteen cursors: one per
// table, second ones on QZOBJECT and QZWORD, and the free-SQL cursor QUERY. A
// table handle names a cursor (1 to 13, 0 for none), a field handle is a column's
// position in it (0 first), valid on both cursors of a table. An open cursor is
// a snapshot of its rows with each row's key, so writing while walking it never
// skips or repeats a row; an append makes its row the cursor's current one.
// The snapshot is read a batch at a time as the cursor moves on (a write on the
// connection reads what is left of it first, where the database needs that).
//
// Created by the engine by class name and owned by it; used by one thread at a
// time. Every failure is platform::Exception with the text "TQZOLEucDB." + the
// operation + ": " + the reason; a connection string in it has its password
// masked.

#include "Backend.h"
#include "KeptSelections.h"
#include "RowSet.h"
#include "Schema.h"

#include <core/StatementInterrupt.h>
#include <core/TQZDataAccessInterface.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TQZOLEucDB : public TQZDataAccessInterface, public core::StatementInterrupt {
public:
    // True when the connection string names the Jet provider: UPPER( is then
    // written UCASE(.
    bool JetMode = false;

    explicit TQZOLEucDB(QObject* Owner);
    ~TQZOLEucDB() override;

    std::int32_t Connect(const std::string& ConnectionString) override;
    std::int32_t DisConnect(bool Flag1, bool Flag2) override;
    std::int32_t GetTable(const std::string& TableName) override;
    std::int32_t GetField(std::int32_t Table, const std::string& FieldName) override;
    std::string GetFieldName(std::int32_t Table, std::int32_t Field) override;
    bool SelectBegin(std::int32_t Table, const std::string& Where) override;
    bool SelectNext(std::int32_t Table) override;
    bool SelectPrevious(std::int32_t Table) override;
    bool Delete(std::int32_t Table, const std::string& Where, bool CurrentRecordOnly) override;
    platform::Variant GetFieldValue(std::int32_t Table, std::int32_t Field) override;
    void SetFieldValue(std::int32_t Table, std::int32_t Field,
                       const platform::Variant& Value) override;
    std::int32_t GetCount(std::int32_t Table) override;
    bool GoToKey(std::int32_t Table, const std::string& KeyColumns,
                 const platform::Variant& KeyValues, bool CaseSensitive) override;
    bool GoToKeyNext(std::int32_t Table, const std::string& KeyColumns,
                     const platform::Variant& KeyValues, bool CaseSensitive) override;
    void Commit(bool Flag, bool KeepOpen) override;
    void QZDeleteForFileID(std::int32_t QZFileID) override;
    void QZLOAD_Append(const std::string& QZLoadType, const std::string& QZLoadFrom,
                       const std::string& QZSystemName, const std::string& QZComputerType,
                       const std::string& QZComputerLocation,
                       const std::string& QZApplicationName) override;
    void QZFILE_Append(std::int32_t QZLanguageID, std::int32_t QZSystemID,
                       std::int32_t QZComputerID, std::int32_t QZApplicationID,
                       const std::string& QZDirectory, const std::string& QZFileName,
                       std::int32_t QZFileTime, std::int32_t QZFileSize) override;
    void QZOBJECT_Append(std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZLanguageID,
                         bool QZInPackage, const std::string& QZObjectName,
                         const std::string& QZObjectIdentifier, const std::string& QZObjectInherits,
                         const std::string& QZObjectType, std::int32_t QZIcon,
                         const std::string& QZSubObjectParentName,
                         const std::string& QZInheritsParentName,
                         const std::string& QZScopeOrNameSpace, std::int32_t QZSystemID,
                         std::int32_t QZComputerID, std::int32_t QZApplicationID) override;
    void QZENTRY_Append(std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
                        std::int32_t QZLanguageID, const std::string& QZEntryName,
                        const std::string& QZObjectIdentifier, const std::string& QZEntryResultType,
                        std::int32_t QZScope, const std::string& QZParameterTypes) override;
    void QZROW_Append(std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
                      std::int32_t QZStatementID, std::int32_t QZLanguageID,
                      const std::string& QZRow, bool QZCall,
                      std::int32_t QZSequentialRowID) override;
    void QZROW_SetCall(std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
                       std::int32_t QZStatementID) override;
    void QZWORD_Append(std::int32_t QZFileID, std::int32_t QZObjectID, std::int32_t QZEntryID,
                       std::int32_t QZStatementID, std::int32_t QZWordID, std::int32_t QZLanguageID,
                       std::int32_t QZSectionType, std::int32_t QZSectionLevel,
                       const std::string& QZWord, std::int32_t QZWordType,
                       const std::string& QZObjectIdentifier, std::int32_t QZSequentialRowID,
                       std::int32_t QZSequentialPosID) override;
    void QZDEPENDENCIES_Append(std::int32_t QZFileID, std::int32_t QZObjectID,
                               std::int32_t QZEntryID, std::int32_t QZStatementID,
                               std::int32_t QZWordID, std::int32_t QZInheritsFileID,
                               std::int32_t QZInheritsObjectID, std::int32_t QZSystemID,
                               std::int32_t QZComputerID, std::int32_t QZApplicationID,
                               std::int32_t QZFromFileID, std::int32_t QZFromObjectID,
                               std::int32_t QZFromEntryID, std::int32_t QZFromStatementID,
                               std::int32_t QZFromWordID, std::int32_t QZFromSystemID,
                               std::int32_t QZFromComputerID, std::int32_t QZFromApplicationID,
                               std::int32_t QZDependencyType,
                               std::int32_t QZFromOtherDatabaseID) override;
    void QZPACKAGE_Append(std::int32_t QZFileID, std::int32_t QZPackageID,
                          const std::string& QZPackageName, const std::string& QZPackageType,
                          const std::string& QZFileName, const std::string& QZObjectIdentifier,
                          std::int32_t QZObjectFileID, std::int32_t QZObjectID) override;
    void QZATTRIBUTE_Append(std::int32_t QZAttributeType,
                            const std::string& QZAttributeName) override;
    void QZDATAFLOW_Append(std::int32_t QZFileID, std::int32_t QZStatementID, std::int32_t QZWordID,
                           std::int32_t QZFromFileID, std::int32_t QZFromStatementID,
                           std::int32_t QZFromWordID) override;
    std::unique_ptr<core::DataSet> GetQuery(QObject* Owner, platform::StringList& SQL,
                                            bool Flag) override;
    // SQLite: a lock on the file beside the database; PostgreSQL: a session
    // advisory lock of this connection. Either ends with the connection.
    std::optional<std::string> lockLoad(const std::string& holder) override;
    void unlockLoad() override;
    void interruptStatement() noexcept override;
    bool beginBulkLoad() override;
    void endBulkLoad() override;
    // Rows held back for a batch go with the transaction.
    void rollback() override;
    Traffic traffic() const override;
    void keepSelections(bool on) override;

    // The statement a cursor holds: its first line and, after a line break, its
    // second line when it has one (the free-SQL cursor: its whole statement).
    std::string statementText(std::int32_t Table) const;
    // Told every statement that runs on the connection, appends aside.
    void setStatementObserver(std::function<void(const std::string&)> observer);

private:
    struct Cursor {
        std::string name;       // "TAB_QZFILE" ... "DB_QUERY", as failure texts name it
        std::string handleName; // what GetTable takes: "QZFILE", "QZWORD2", "QUERY"
        // The table its SQL names, also for the second cursors; "QUERY" for the
        // free-SQL cursor, which has none.
        std::string table;
        std::optional<dataaccess::TableId> id; // none for the free-SQL cursor
        std::string_view defaultOrder;         // " ORDER BY ..." or empty
        bool wordCursor = false;               // QZWORD and QZWORD2
        std::string firstLine;                 // the free-SQL cursor: its statement
        std::string secondLine;                // condition or ordering; may be empty
        std::string remembered;                // the last SelectBegin's text, for GoToKey
        bool open = false;
        // The rows read so far: the selection is read a batch at a time as
        // the cursor moves on, so walking the first rows of a large one reads
        // no more than those.
        dataaccess::RowSet rows;
        std::shared_ptr<dataaccess::RowStream> more; // the rows not read yet; null once all are
        std::int64_t position = -1; // -1 before the first row, rowCount() past the last
        // Per column of rows: its position in the table's definition, or -1.
        std::vector<int> definitionColumn;
        // The row of the last append, kept as it was handed over until the cursor
        // is next used (materialize()), so a run of appends converts nothing.
        bool appendedPending = false;
        std::array<platform::Variant, 2> appendedKey;
        std::vector<dataaccess::Field> appendedValues; // texts point into appendedTexts
        std::string appendedTexts;
    };

    Cursor& cursor(std::int32_t Table);
    const Cursor& cursor(std::int32_t Table) const;
    // The cursor with its last appended row in place, as every use of its rows needs.
    Cursor& used(std::int32_t Table);
    void materialize(Cursor& c);
    void requireConnected() const;
    void openCursor(Cursor& c);
    // Reads up to rows further rows of the selection into the cursor; true
    // when it got any.
    bool readMore(Cursor& c, std::size_t rows);
    // To the next row that is not deleted, reading on as needed; past the last
    // when there is none.
    void moveNext(Cursor& c);
    void closeCursors();
    void ensureTransaction();
    // Throws refusal while a write transaction is open; else closes the cursors.
    void outsideTransaction(const std::string& refusal);
    // Reads the highest stored identifier of a counter once per write transaction,
    // under the counter lock, so numbers handed out by another program count too.
    void freshen(unsigned counter);
    // Opens the cursor and the transaction an append needs.
    void prepareAppend(Cursor& c);
    // Opens a closed cursor for appends only: without reading its selection.
    void openForAppend(Cursor& c);
    // Writes one row (values in definition order) and makes it the current row.
    void insertRow(Cursor& c, std::span<const dataaccess::Field> values);
    // The key of the current row, found first for a row held back by its append.
    std::span<platform::Variant> currentKey(Cursor& c);
    // Writes columns of the current row and takes the row back as stored.
    void writeCurrentRow(Cursor& c, std::span<const dataaccess::Assignment> assignments);
    std::size_t column(const Cursor& c, std::string_view upperName) const;
    void runCommitted(const std::string& sql);
    // A cursor opened on a kept selection answers from it; a whole small
    // selection read is kept.
    bool openKept(Cursor& c, const std::string& sql);
    void keep(const Cursor& c, const std::string& sql);
    void deleteInBatches(const std::string& table, std::int32_t fileID, std::int64_t step);

    std::unique_ptr<dataaccess::Backend> m_backend;
    std::array<Cursor, 13> m_cursors;
    std::function<void(const std::string&)> m_observer;
    // Counted by the connections closed before the one open now, and as it
    // stood when the last endBulkLoad() ended.
    StatementCounts m_closedTraffic;
    StatementCounts m_indexBuildTraffic;
    StatementCounts trafficSoFar() const;
    std::uint64_t m_lockedSerial = 0;   // transaction in which the counter lock is held
    unsigned m_freshCounters = 0;       // counters read in that transaction
    std::int32_t m_storedPackageID = 0; // highest QZPackageID read under the lock

    bool m_keeping = false;
    dataaccess::KeptSelections m_kept;
};
