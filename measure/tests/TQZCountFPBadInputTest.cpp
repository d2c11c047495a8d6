// A count that cannot be stored: a program folder without write permission, a
// VN_FPCount.db that is not a database, an unknown source database and a
// function-point table that cannot take the rows. Each gives a clear message
// and leaves the function-point database and the last log exactly as they were.

#include "FPCountFixture.h"

#include <measure/TQZCountFP.h>

#include <engine/TQZBaseFunctions.h>

#include <platform/Exception.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Joins the test base with a site that holds a source database and a program folder. The helpers
// look at that folder from outside the counter, byte by byte or through a separate SQLite
// connection, so a test can compare its state before and after a failed count.
class TQZCountFPBadInputTest : public ::testing::Test, public fptest::FPSite {
protected:
    // One file type used by one program, counted once.
    void countOnce() {
        // The program's entry is not called by anything, so it becomes the one transaction, and
        // its call to the table gives the one file-type use. Later checks rely on these single
        // rows.
        const std::int32_t table = addFile("T");
        fileType(table, "T", "NAME");
        const std::int32_t file = addFile("PGM");
        object(file, 1000, "PGM");
        entry(file, 1000, 1000, "PGM");
        statement(file, 1000, 1000, 1000, "SELECT NAME FROM T:T");
        call(file, 1000, 1000, 1000, table, 1000, 0);
        // count() hands back the messages shown, so an empty list means that the count went
        // through.
        ASSERT_THAT(count(), IsEmpty());
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the count runs. Binary mode keeps them exact for the later comparison.
        std::ofstream(home() + name, std::ios::binary) << bytes;
    }
    // The tables of the function-point file as it is on disk.
    std::vector<std::string> tablesOnDisk() const {
        std::vector<std::string> names;
        sqlite3* raw = nullptr;
        // Read-only mode keeps this check from creating a missing file. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(sqlite3_open_v2(fpPath().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw,
                                     "SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "ORDER BY name",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The statement goes first: sqlite3_close refuses to close a connection that still has one
        // open.
        sqlite3_finalize(statement);
        sqlite3_close(raw);
        return names;
    }
    std::string read(const std::string& name) const {
        return testsupport::TempFolder::readFile(home() + name);
    }
    // The names in the program folder that a count writes.
    std::vector<std::string> countFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home())) {
            const std::string name = entry.path().filename().string();
            // Prefixes instead of full names also catch what SQLite puts beside a database, such
            // as VN_FPCount.db-journal. The list is sorted because a directory is read in no fixed
            // order.
            if (name.starts_with("VN_FPCount") || name.starts_with("CountFP"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TQZCountFPBadInputTest, AProgramFolderWithoutWritePermissionStopsTheCountFirst) {
    countOnce();
    const std::string log = read("CountFP.txt");
    const std::string database = read("VN_FPCount.db");
    ASSERT_FALSE(log.empty());
    commitSource();
    std::string folder = home();
    // home() ends with a separator, as file names are appended to it directly; the calls below get
    // the folder without it.
    folder.pop_back();
    testsupport::giveToCheckingUser(folder);
    // Mode 0555 still allows listing and reading, so what fails is writing. The count runs as an
    // unprivileged user because root is not held back by permission bits.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    testsupport::runUnprivileged([&] {
        TQZCountFP counter(&engine());
        try {
            counter.StartCount("Main");
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            // This failure reaches the caller as an exception, not as a dialog. That it names the
            // log and not the database shows which of the two files is tried first.
            EXPECT_THAT(e.message(), HasSubstr(home() + "CountFP.txt"));
            EXPECT_THAT(e.message(), HasSubstr("Permission denied"));
        }
    });
    // Write permission comes back before the checks, also for the removal of the folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(read("CountFP.txt"), log);
    EXPECT_EQ(read("VN_FPCount.db"), database);
    EXPECT_THAT(countFiles(), ElementsAre("CountFP.txt", "VN_FPCount.db"));
    EXPECT_THAT(fpRows("SELECT Count(*) FROM QZLogicalTransactions"), ElementsAre("1"));
}

TEST_F(TQZCountFPBadInputTest, AFunctionPointFileThatIsNoDatabaseIsLeftUntouched) {
    // The text mentions the table names but has no SQLite header. SQLite opens such a file without
    // complaint and reports it on the first access, so a successful open alone proves nothing.
    const std::string bytes = "QZFTR;QZLogicalTransactions\nnot a database at all\n";
    const std::string log = "the log of the last count\n";
    write("VN_FPCount.db", bytes);
    write("CountFP.txt", log);
    const std::int32_t file = addFile("PGM");
    object(file, 1000, "PGM");
    entry(file, 1000, 1000, "PGM");
    const std::vector<std::string> shown = count();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr("CountFP: Could not connect to FPDB (" + fpPath() + ": "));
    EXPECT_THAT(shown[0], HasSubstr("not a database"));
    EXPECT_EQ(read("VN_FPCount.db"), bytes);
    EXPECT_EQ(read("CountFP.txt"), log);
    EXPECT_THAT(countFiles(), ElementsAre("CountFP.txt", "VN_FPCount.db"));
}

TEST_F(TQZCountFPBadInputTest, AnUnknownSourceDatabaseKeepsTheRowsAndLogOfTheLastCount) {
    countOnce();
    const std::string log = read("CountFP.txt");
    TQZCountFP counter(&engine());
    // Drops earlier messages, so that the single text expected below belongs to this run.
    load().dialogs().clear();
    counter.StartCount("NoSuchDatabase");
    const std::vector<std::string> shown = load().dialogs().texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr("CountFP: ConnectDB: "));
    EXPECT_EQ(read("CountFP.txt"), log);
    EXPECT_THAT(countFiles(), ElementsAre("CountFP.txt", "VN_FPCount.db"));
    // The row of the first count is still there under its own database name, so nothing was
    // deleted before the source was connected.
    EXPECT_THAT(fpRows("SELECT QZDBName, Count(*) FROM QZFTR GROUP BY QZDBName"),
                ElementsAre("Main|1"));
}

TEST_F(TQZCountFPBadInputTest, RowsThatCannotBeStoredLeaveNoPartOfTheCount) {
    // A QZFTR of another site's making: it exists, so it is never altered, and
    // it cannot take the file-type rows.
    sqlite3* raw = nullptr;
    // Opening creates the file. It is closed again before the count, so that this connection
    // cannot hold a lock on it.
    ASSERT_EQ(sqlite3_open(fpPath().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE QZFTR (QZDBName TEXT, QZCountDate TEXT)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const std::int32_t table = addFile("T");
    fileType(table, "T", "NAME");
    const std::vector<std::string> shown = count();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr("CountFP: "));
    EXPECT_THAT(shown[0], HasSubstr("QZFTR"));
    // There was no earlier log here, so a failed count must not leave a new one.
    EXPECT_THAT(countFiles(), ElementsAre("VN_FPCount.db"));
    // The transactions table that the count made went with it.
    EXPECT_THAT(tablesOnDisk(), ElementsAre("QZFTR"));
}

} // namespace
