// Connecting: a new SQLite file gets its folder and schema, a relative path
// starts at the program folder, and bad input (a file that is no database, a read-only file,
// an unreachable server, a wrong password, a missing database) fails with the
// connection string masked and the reason, changing nothing.

#include "ConnectionString.h"
#include "SchemaText.h"
#include "TQZOLEucDB.h"

#include <platform/Exception.h>
#include <tests/support/PostgresServer.h>
#include <tests/support/TempFolder.h>

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Binary mode, so that comparisons before and after a failed connect see the exact bytes. A file
// that cannot be opened gives an empty string, not an error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Hands back the message of a failed Connect. A connect that succeeds returns "(connected)", which
// fails the callers' check of how the message starts. Exceptions of another type are not caught
// here and fail the test by themselves.
std::string connectFailure(const std::string& connectionString) {
    TQZOLEucDB db(nullptr);
    try {
        db.Connect(connectionString);
    } catch (const platform::Exception& failure) {
        // A failed attempt must not count as an open connection.
        EXPECT_EQ(db.ConnectCount, 0);
        return failure.what();
    }
    return "(connected)";
}

// Names of the tables and indexes of a SQLite file, read past the plug-in.
std::vector<std::string> schemaNames(const std::string& path, const char* type) {
    // Read-only without the create flag, so a missing file is an error here and is not made by the
    // check itself.
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // SQLite usually hands out a handle even when opening fails, and that one has to be closed
    // too.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    // In LIKE an underscore matches any character, so it is escaped with "!" to mean itself. The
    // pattern leaves out SQLite's own entries, such as sqlite_stat1 and its automatic indexes.
    sqlite3_prepare_v2(raw,
                       "SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE "
                       "'sqlite!_%' ESCAPE '!' ORDER BY name",
                       -1, &statement, nullptr);
    // SQLITE_STATIC makes no copy: the caller's text has to live until the statement is finalized.
    sqlite3_bind_text(statement, 1, type, -1, SQLITE_STATIC);
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // Before db goes out of scope, because sqlite3_close refuses to close a connection that still
    // has a statement.
    sqlite3_finalize(statement);
    return names;
}

// Two folder levels are missing as well as the file. The connection lives in a block of its own,
// so it is closed before the schema is read from the file.
TEST(TQZOLEucDBConnectTest, AMissingSqliteFileIsCreatedWithItsFolderAndTheSchema) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("VNDataBases/deeper/New.db");
    {
        TQZOLEucDB db(nullptr);
        EXPECT_EQ(db.Connect("Provider=SQLite;Data Source=" + path), 2);
        db.QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 1, 2);
        db.Commit(true, false);
    }
    // The query sorts by name, so the expected list has to be in alphabetical order, not in that
    // of the schema text.
    EXPECT_EQ(
        schemaNames(path, "table"),
        (std::vector<std::string>{"QZATTRIBUTE", "QZDATAFLOW", "QZDEPENDENCIES", "QZENTRY",
                                  "QZFILE", "QZLOAD", "QZOBJECT", "QZPACKAGE", "QZROW", "QZWORD"}));
    // Every index of the schema text, none more.
    const std::string_view schema = dataaccess::sqliteSchemaText();
    // Each search starts one character after the last hit, so every CREATE INDEX in the text is
    // counted once.
    std::size_t indexes = 0;
    for (std::size_t at = schema.find("CREATE INDEX "); at != std::string_view::npos;
         at = schema.find("CREATE INDEX ", at + 1))
        ++indexes;
    // Without a lower bound, an empty schema text and a file without indexes would agree at zero.
    EXPECT_GE(indexes, 17u);
    EXPECT_EQ(schemaNames(path, "index").size(), indexes);
}

// The plan SQLite makes for a statement on the file, read on a connection of its own.
std::string planOf(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    // EXPLAIN QUERY PLAN only describes the statement and does not run it, so the tables may be
    // empty.
    EXPECT_EQ(sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement,
                                 nullptr),
              SQLITE_OK);
    std::string plan;
    // Column 3 of each row is the readable detail, which names the index a step uses; the steps
    // are joined line by line.
    while (sqlite3_step(statement) == SQLITE_ROW)
        plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("\n");
    sqlite3_finalize(statement);
    return plan;
}

// Two files get the same look-up: one as Connect creates it, and one whose word index and
// statistics are set back before it is connected again.
TEST(TQZOLEucDBConnectTest, TheWordsOfOneNameInAFileAreReadByTheWordIndex) {
    testsupport::TempFolder folder;
    const std::string fresh = folder.file("fresh.db");
    const std::string older = folder.file("older.db");
    {
        TQZOLEucDB db(nullptr);
        db.Connect("Provider=SQLite;Data Source=" + fresh);
    }
    {
        // A database of an earlier version: its own word index, and no statistics.
        TQZOLEucDB db(nullptr);
        db.Connect("Provider=SQLite;Data Source=" + older);
    }
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(older.c_str(), &raw), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        // Deleting from sqlite_stat1 fails when that table does not exist, so this also requires
        // that the first Connect left statistics behind.
        ASSERT_EQ(sqlite3_exec(raw,
                               "DROP INDEX QZWORD_WORD; CREATE INDEX QZWORD_WORD ON QZWORD "
                               "(QZWord, QZWordType); DELETE FROM sqlite_stat1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    {
        TQZOLEucDB db(nullptr);
        // The connect under test: nothing else touches the file between the change above and the
        // plans below.
        db.Connect("Provider=SQLite;Data Source=" + older);
    }
    // The key index is a real rival here, as it starts with QZFileID and QZObjectID and already
    // gives the rows in the wanted order. The planner has to prefer finding the few words of the
    // name, even if it must then sort them.
    const std::string lookUp = "SELECT * FROM QZWORD WHERE QZFileID = 7 AND QZObjectID = 1000 AND "
                               "QZWordType = 437 AND QZWord = 'COUNT' ORDER BY QZFileID, "
                               "QZObjectID, QZEntryID, QZStatementID, QZWordID";
    for (const std::string& path : {fresh, older}) {
        SCOPED_TRACE(path);
        EXPECT_NE(planOf(path, lookUp).find("QZWORD_WORD"), std::string::npos) << planOf(path, lookUp);
        // A file's words in their order still go by the key index.
        EXPECT_NE(planOf(path, "SELECT * FROM QZWORD WHERE QZFileID = 7 ORDER BY QZFileID, "
                               "QZObjectID, QZEntryID, QZStatementID, QZWordID")
                      .find("QZWORD_KEY"),
                  std::string::npos);
    }
}

// Connecting must leave the indexes it finds as they are, even where the current schema has
// another definition for the same name, and queries must still go by them.
TEST(TQZOLEucDBConnectTest, ADatabaseWithTheEarlierWordIndexesKeepsThemAndReadsByThem) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("earlier.db");
    {
        TQZOLEucDB db(nullptr);
        db.Connect("Provider=SQLite;Data Source=" + path);
    }
    // Spelled just as SQLite keeps it, because the test later compares this text with the stored
    // one.
    const std::string earlierWord =
        "CREATE INDEX QZWORD_WORD ON QZWORD (QZWord, QZWordType, QZFileID, QZObjectID)";
    const std::string earlierDeclaration =
        "CREATE INDEX QZWORD_DECLARATION ON QZWORD (QZWordType, QZEntryID, QZWord)";
    {
        // The word indexes an earlier version created, without statistics.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        const std::string change = "DROP INDEX QZWORD_WORD; " + earlierWord + "; " +
                                   earlierDeclaration + "; DELETE FROM sqlite_stat1;";
        ASSERT_EQ(sqlite3_exec(raw, change.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    TQZOLEucDB db(nullptr);
    db.Connect("Provider=SQLite;Data Source=" + path);
    // The rows differ in entry and file: entry 0 in file 7, entry 2000 in file 7 and entry 0 in
    // file 8. The condition QZEntryID = 0 drops the second, which leaves the files 7 and 8.
    db.QZWORD_Append(7, 1000, 0, 1000, 1000, 20370, 0, 0, "COUNT", 437, "", 1, 1);
    db.QZWORD_Append(7, 1000, 2000, 2000, 1000, 20370, 0, 0, "COUNT", 437, "", 2, 1);
    db.QZWORD_Append(8, 1000, 0, 1000, 1000, 20370, 0, 0, "COUNT", 437, "", 1, 1);
    db.Commit(true, false);

    const std::int32_t words = db.GetTable("QZWORD");
    const std::int32_t file = db.GetField(words, "QZFileID");
    std::vector<std::int32_t> files;
    // SelectBegin already stands on the first row when it returns true, so the body reads before
    // SelectNext moves on.
    for (bool more = db.SelectBegin(words, "QZWordType = 437 AND QZWord = 'COUNT' AND "
                                           "QZEntryID = 0");
         more; more = db.SelectNext(words))
        files.push_back(db.GetFieldValue(words, file).toInt32());
    EXPECT_EQ(files, (std::vector<std::int32_t>{7, 8}));

    const std::pair<const char*, std::string> kept[] = {{"QZWORD_WORD", earlierWord},
                                                        {"QZWORD_DECLARATION", earlierDeclaration}};
    for (const auto& [name, created] : kept) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> earlier(raw, &sqlite3_close);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
        // An ASSERT, because there is no column to read when the index is gone.
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << name;
        // sqlite_master keeps the text an index was created with, so a replacement with other
        // columns would show here.
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), created);
        sqlite3_finalize(statement);
    }
    // Its statistics came back for both, so the declarations go by their index.
    EXPECT_NE(planOf(path, "SELECT * FROM QZWORD WHERE QZWordType = 437 AND QZWord = 'COUNT' "
                           "AND QZEntryID = 0")
                  .find("QZWORD_DECLARATION"),
              std::string::npos);
}

// VELTRANE_HOME stands for the program folder here. The locals are destroyed in reverse order, so
// the database is closed before the folder object goes.
TEST(TQZOLEucDBConnectTest, ARelativeDataSourceIsTakenFromTheProgramFolder) {
    testsupport::TempFolder folder;
    testsupport::ScopedEnv home("VELTRANE_HOME", folder.path());
    TQZOLEucDB db(nullptr);
    db.Connect("Provider=SQLite;Data Source=VNDataBases/VUZoruriviZI.db");
    EXPECT_TRUE(std::filesystem::exists(folder.file("VNDataBases/VUZoruriviZI.db")));
}

// Some rows fail on the connection string itself and others only at the file, but all have to give
// a message of the same form.
TEST(TQZOLEucDBConnectTest, BadSqliteInputFailsWithTheMaskedConnectionStringAndChangesNothing) {
    testsupport::TempFolder folder;
    // A SQLite file starts with a fixed header, which 4096 times "x" is not, so the file can be
    // opened but is turned down when it is read.
    const std::string garbage = folder.write("garbage.db", std::string(4096, 'x'));
    std::filesystem::create_directories(folder.file("a-folder"));
    struct Case {
        const char* name;
        std::string connectionString;
        const char* reason;
    };
    const Case cases[] = {
        {"not-a-database", "Provider=SQLite;Data Source=" + garbage + ";Password=hush-hush",
         "file is not a database"},
        {"a-folder", "Provider=SQLite;Data Source=" + folder.file("a-folder"),
         "unable to open database file"},
        {"no-data-source", "Provider=SQLite;Password=hush-hush",
         "The connection string names no Data Source"},
        {"unknown-provider", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Password=hush",
         "The provider \"Microsoft.Jet.OLEDB.4.0\" is not supported"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string failure = connectFailure(row.connectionString);
        // The message is the method's name, the masked connection string, a blank and then the
        // reason, which the next check looks for anywhere in the text.
        EXPECT_THAT(failure, StartsWith("TQZOLEucDB.Connect: " +
                                        dataaccess::maskPassword(row.connectionString) + " "));
        EXPECT_THAT(failure, HasSubstr(row.reason));
        // "hush" is a part of both passwords used above, so a password masked only in part would
        // be noticed too.
        EXPECT_THAT(failure, Not(HasSubstr("hush")));
    }
    EXPECT_EQ(readBytes(garbage), std::string(4096, 'x'));
    // SQLite keeps its write-ahead log beside the database under this name; one left here would
    // mean that the attempt had written something.
    EXPECT_FALSE(std::filesystem::exists(garbage + "-wal"));
}

// Takes the rights of an ordinary user for a while when the test runs as root,
// whom file modes do not stop.
class ScopedOrdinaryUser {
public:
    ScopedOrdinaryUser() {
        // Already an ordinary user: nothing is switched, and the destructor has nothing to undo.
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        // The group goes first, because after seteuid the process no longer has the right to
        // change it.
        if (nobody != nullptr && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0)
            m_switched = true;
    }
    ~ScopedOrdinaryUser() {
        if (m_switched) {
            // The reverse order: the user has to be root again before the group can be set back.
            // Only the effective IDs were changed, so the real user is still root and the way back
            // is open.
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    // Asks the system instead of m_switched, so it also holds when the test was started by an
    // ordinary user.
    bool ordinary() const { return ::geteuid() != 0; }

private:
    bool m_switched = false;
};

TEST(TQZOLEucDBConnectTest, AReadOnlyFileFailsAndIsNotChanged) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("readonly.db");
    {
        TQZOLEucDB db(nullptr);
        db.Connect("Provider=SQLite;Data Source=" + path);
        db.QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 1, 2);
        db.Commit(true, false);
    }
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(path.c_str(), 0444);
    // Read after the first connection has closed, so nothing it still had to write can blur the
    // comparison.
    const std::string before = readBytes(path);
    std::string failure;
    {
        // Lasts only for the attempt; reading the file again and giving its mode back happen with
        // the former rights.
        ScopedOrdinaryUser user;
        // Root could write in spite of mode 0444, so the connect would succeed and say nothing
        // about read-only files.
        ASSERT_TRUE(user.ordinary()) << "no ordinary user to test with";
        failure = connectFailure("Provider=SQLite;Data Source=" + path);
    }
    EXPECT_THAT(failure,
                StartsWith("TQZOLEucDB.Connect: Provider=SQLite;Data Source=" + path + " "));
    // Accepts both "readonly" and "read-only", as the wording depends on who reports the failure.
    EXPECT_THAT(failure, ContainsRegex("read-?only"));
    EXPECT_EQ(readBytes(path), before);
    ::chmod(path.c_str(), 0644);
}

TEST(TQZOLEucDBConnectTest, BadPostgreSqlInputFailsWithTheMaskedConnectionString) {
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    const std::string database = server.createDatabase("target");
    const std::string port = std::to_string(server.port());
    // A port nobody listens on: the server's own, on a loopback address it does not bind.
    struct Case {
        const char* name;
        std::string connectionString;
        const char* reason;
    };
    // The passwords hold characters that have a meaning in a connection string: the semicolon
    // would end the value if it were not quoted, and the third adds a quote, a backslash, a blank
    // and an equals sign. The last row fails on a misspelt key, and the password behind it must be
    // masked all the same.
    const Case cases[] = {
        {"unreachable-server",
         "Provider=PostgreSQL;Host=127.0.0.2;Port=" + port + ";Database=" + database +
             ";User ID=postgres;Password=\"unreach;able\"",
         "Connection refused"},
        {"wrong-password",
         "Provider=PostgreSQL;Host=127.0.0.1;Port=" + port + ";Database=" + database +
             ";User ID=postgres;Password=wrong-secret",
         "password authentication failed"},
        {"missing-database",
         "Provider=PostgreSQL;Host=127.0.0.1;Port=" + port +
             ";Database=nowhere;User ID=postgres;Password=\"" + std::string("p'w\\ d;x=1") + "\"",
         "database \"nowhere\" does not exist"},
        {"unknown-key", "Provider=PostgreSQL;Host=127.0.0.1;Databse=x;Password=typo-secret",
         "unknown key \"Databse\""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string failure = connectFailure(row.connectionString);
        EXPECT_THAT(failure, StartsWith("TQZOLEucDB.Connect: " +
                                        dataaccess::maskPassword(row.connectionString) + " "));
        EXPECT_THAT(failure, HasSubstr(row.reason));
        // Every message is searched for all four passwords, in the plain form without the
        // surrounding quotes.
        for (const char* secret : {"unreach;able", "wrong-secret", "p'w\\ d;x=1", "typo-secret"})
            EXPECT_THAT(failure, Not(HasSubstr(secret)));
    }
    // Nothing was created in the database that was reached with a wrong password.
    TQZOLEucDB check(nullptr);
    check.Connect(server.socketConnectionString(database));
    EXPECT_EQ(check.GetCount(check.GetTable("QZFILE")), 0);
}

TEST(TQZOLEucDBConnectTest, APostgreSqlPasswordMayComeFromThePasswordFile) {
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    const std::string database = server.createDatabase("passfile");
    testsupport::TempFolder folder;
    // The password file escapes "\" and ":" with a backslash.
    std::string password;
    // A password a:b\c is written as a\:b\\c; unescaped, its colon would be read as the end of a
    // field.
    for (char c : std::string(testsupport::PostgresServer::password())) {
        if (c == '\\' || c == ':')
            password += '\\';
        password += c;
    }
    // The fields are host, port, database, user and password, with "*" for any database. Host,
    // port and user have to match those of the connection string below. The client library ignores
    // a password file that group or others may read, hence the mode 0600.
    const std::string file = folder.write("pgpass", "127.0.0.1:" + std::to_string(server.port()) +
                                                        ":*:postgres:" + password + "\n");
    ::chmod(file.c_str(), 0600);
    testsupport::ScopedEnv passFile("PGPASSFILE", file);
    TQZOLEucDB db(nullptr);
    // The string has no Password key, so the connection depends on the file named by PGPASSFILE.
    EXPECT_EQ(
        db.Connect("Provider=PostgreSQL;Host=127.0.0.1;Port=" + std::to_string(server.port()) +
                   ";Database=" + database + ";User ID=postgres"),
        2);
    EXPECT_EQ(db.GetCount(db.GetTable("QZWORD")), 0);
}

} // namespace
