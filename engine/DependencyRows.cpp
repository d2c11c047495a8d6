/*
 * Sends dependency rows to the database and decides which failures a run survives. Both forms of
 * append end in the same database call, and whatever that call or the reading of a row throws goes
 * to refused, which either throws again or counts and logs the loss. Successful counted rows feed
 * the counter that commitWhenAbove50 tests and clears; append itself never commits.
 */
#include "DependencyRows.h"

#include <core/TQZDataAccessInterface.h>
#include <platform/Exception.h>
#include <platform/Text.h>

#include <array>

namespace engine {

bool isFatalDatabaseFailure(std::string_view failureText) {
    // The texts of SQLite, libpq and our own backends for a database that can
    // take no more work; upper-cased so the capitalisation of a message does
    // not matter.
    static constexpr std::array<std::string_view, 16> kFatal = {
        "DISK IS FULL",
        "DATABASE OR DISK IS FULL",
        "DISK I/O ERROR",
        "NO SPACE LEFT",
        "COULD NOT EXTEND FILE",
        "OUT OF MEMORY",
        "ROLLED BACK BY AN EARLIER FAILURE",
        "CURRENT TRANSACTION IS ABORTED",
        "SERVER CLOSED THE CONNECTION",
        "NO CONNECTION TO THE SERVER",
        "CONNECTION TO THE SERVER FAILED",
        "COULD NOT SEND DATA TO SERVER",
        "COULD NOT RECEIVE DATA FROM SERVER",
        "TERMINATING CONNECTION",
        "NOT CONNECTED",
        "ATTEMPT TO WRITE A READONLY DATABASE",
    };
    const std::string text = platform::upperCase(failureText);
    // A fragment may stand anywhere in the message: "Error: disk I/O error (10)" matches "DISK I/O
    // ERROR".
    for (std::string_view fatal : kFatal) {
        if (text.find(fatal) != std::string::npos)
            return true;
    }
    return false;
}

DependencyRowWriter::DependencyRowWriter(TQZDataAccessInterface& DataAccess,
                                         std::function<void(const std::string&)> Log,
                                         std::function<void()> Pump)
    : m_db(DataAccess), m_log(std::move(Log)), m_pump(std::move(Pump)) {}

bool DependencyRowWriter::append(const DependencyRow& Row, bool Counted) {
    try {
        // Twenty integers are passed by position, so two swapped arguments would still compile and
        // fill the wrong columns.
        m_db.QZDEPENDENCIES_Append(
            Row.FileID, Row.ObjectID, Row.EntryID, Row.StatementID, Row.WordID, Row.InheritsFileID,
            Row.InheritsObjectID, Row.SystemID, Row.ComputerID, Row.ApplicationID, Row.FromFileID,
            Row.FromObjectID, Row.FromEntryID, Row.FromStatementID, Row.FromWordID,
            Row.FromSystemID, Row.FromComputerID, Row.FromApplicationID, Row.DependencyType,
            Row.FromOtherDatabaseID);
    } catch (...) {
        // For a fatal failure this call throws, so false is returned only when a single row was
        // lost.
        refused(platform::currentExceptionText(), &Row);
        return false;
    }
    if (Counted)
        ++m_count;
    return true;
}

bool DependencyRowWriter::append(const std::function<DependencyRow()>& Read, bool Counted) {
    DependencyRow row;
    try {
        row = Read();
    } catch (...) {
        refused(platform::currentExceptionText(), nullptr);
        return false;
    }
    // Outside the try block on purpose: the inner append handles its own failures, and a second
    // guard would count a lost row twice and swallow the fatal exception's first report.
    return append(row, Counted);
}

bool DependencyRowWriter::commitWhenAbove50() {
    if (m_count <= 50)
        return false;
    // The count is cleared only after the commit; if that throws, the rows remain counted.
    m_db.Commit(false, true);
    m_count = 0;
    if (m_pump)
        m_pump();
    return true;
}

void DependencyRowWriter::refused(const std::string& failureText, const DependencyRow* Row) {
    // Tested first, so a fatal failure is neither counted nor logged as a refused row.
    if (isFatalDatabaseFailure(failureText))
        throw platform::Exception(failureText);
    ++m_failed;
    if (!m_log)
        return;
    std::string line = "Dependency row not written";
    if (Row != nullptr) {
        line += " (" + std::to_string(Row->FileID) + ":" + std::to_string(Row->ObjectID) + ":" +
                std::to_string(Row->EntryID) + " from " + std::to_string(Row->FromFileID) + ":" +
                std::to_string(Row->FromObjectID) + ":" + std::to_string(Row->FromEntryID) + ":" +
                std::to_string(Row->FromStatementID) + ":" + std::to_string(Row->FromWordID) + ")";
    }
    m_log(line + ": " + failureText);
}

} // namespace engine
