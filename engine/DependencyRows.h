#pragma once
// Writing QZDEPENDENCIES rows during a dependency run. A row is twenty 32-bit
// integers in the column order of the table; the run never updates a row in
// place, it only deletes and appends.
//
// Failures: a row that cannot be written is left out and the run goes on, but
// it is counted and logged, so a resolution with holes never reads as clean. A
// failure that means the database itself is gone (lost connection, full disk,
// I/O error, a transaction the database rolled back) is not a missing row: it
// passes on as an exception and ends the run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TQZDataAccessInterface;

namespace engine {

// One QZDEPENDENCIES row, members in column order (the order of the append).
struct DependencyRow {
    std::int32_t FileID = 0;              // 1  target file
    std::int32_t ObjectID = 0;            // 2  target object
    std::int32_t EntryID = 0;             // 3  target entry; 0 = the object as a whole
    std::int32_t StatementID = 0;         // 4  target statement (labels, variables)
    std::int32_t WordID = 0;              // 5  target word
    std::int32_t InheritsFileID = 0;      // 6  reached through this file's object; -1 by name
    std::int32_t InheritsObjectID = 0;    // 7  that object; -1 = found by entry name only
    std::int32_t SystemID = 0;            // 8  system of the target
    std::int32_t ComputerID = 0;          // 9  computer of the target
    std::int32_t ApplicationID = 0;       // 10 application of the target
    std::int32_t FromFileID = 0;          // 11 calling file
    std::int32_t FromObjectID = 0;        // 12 calling object
    std::int32_t FromEntryID = 0;         // 13 calling entry
    std::int32_t FromStatementID = 0;     // 14 calling statement
    std::int32_t FromWordID = 0;          // 15 calling word
    std::int32_t FromSystemID = 0;        // 16 system of the caller
    std::int32_t FromComputerID = 0;      // 17 computer of the caller
    std::int32_t FromApplicationID = 0;   // 18 application of the caller
    std::int32_t DependencyType = 0;      // 19 word-type code of the use
    std::int32_t FromOtherDatabaseID = 0; // 20 always 0 for rows of a load
};

// True when a failure text says that the database can take no more work at all
// (connection lost, disk full, I/O error, transaction rolled back), as opposed
// to one row being refused.
bool isFatalDatabaseFailure(std::string_view failureText);

class DependencyRowWriter {
public:
    // Log receives one line per refused row (the caller decides where it goes;
    // an empty function logs nothing). Pump lets window messages run after an
    // intermediate commit.
    DependencyRowWriter(TQZDataAccessInterface& DataAccess,
                        std::function<void(const std::string&)> Log, std::function<void()> Pump);

    // Appends the row. Counted rows raise count() by one once the append has
    // succeeded; pass Counted false for the re-targeted rows of the incoming
    // stage, which do not count towards the intermediate commit. Answers whether
    // the row was written. A refused row raises failedAppends() and is logged; a
    // fatal failure (isFatalDatabaseFailure) throws platform::Exception with the
    // failure's text.
    bool append(const DependencyRow& Row, bool Counted = true);
    // The same, with the row built by Read inside the guard: the values that come
    // from cursors are read immediately before the append, and a failing read
    // loses only this row, exactly like a failing append.
    bool append(const std::function<DependencyRow()>& Read, bool Counted = true);

    // Rows written since the last reset.
    std::int32_t count() const { return m_count; }
    // Set to 0 when a file's reference loop begins and when the object part of
    // the package stage begins.
    void resetCount() { m_count = 0; }
    // Adds rows written by other means (the icon step of the package stage counts
    // its updates the same way).
    void addToCount(std::int32_t Rows) { m_count += Rows; }
    // With more than 50 rows counted (at the 51st): Commit(false, true), the count
    // reset to 0 and messages pumped; answers whether it committed. Call only at
    // the two places that test the count: after a call word whose call row was
    // written, and after the icon step of an object.
    bool commitWhenAbove50();

    // Rows refused during the whole run (never reset).
    std::int32_t failedAppends() const { return m_failed; }

private:
    void refused(const std::string& failureText, const DependencyRow* Row);

    TQZDataAccessInterface& m_db;
    std::function<void(const std::string&)> m_log;
    std::function<void()> m_pump;
    std::int32_t m_count = 0;
    std::int32_t m_failed = 0;
};

} // namespace engine
