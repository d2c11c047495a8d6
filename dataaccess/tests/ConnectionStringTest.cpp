// Connection strings: reading the ADO form, hiding the password in every text
// that shows one, and turning the PostgreSQL form into libpq's.

#include "ConnectionString.h"
#include "PostgresBackend.h"

#include <platform/Exception.h>

#include <gtest/gtest.h>

namespace dataaccess {
namespace {

TEST(ConnectionStringTest, ReadsKeysWithoutRegardToCaseAndQuotedValues) {
    struct Case {
        const char* name;
        const char* text;
        const char* key;
        const char* value; // nullptr: absent
    };
    // Inside quotes a semicolon or an equals sign belongs to the value, and the enclosing quote
    // written twice stands for one, so 'it''s' reads as it's. Blanks around a key or an unquoted
    // value are dropped. Of Host=a;host=b the second counts, since both spell the same key.
    const Case cases[] = {
        {"plain", "Provider=SQLite;Data Source=/a/b.db", "Data Source", "/a/b.db"},
        {"any-letter-case", "provider=SQLite;DATA SOURCE=/a/b.db", "Data Source", "/a/b.db"},
        {"blanks-around", "  Provider = PostgreSQL ; Host =  db.local  ", "Host", "db.local"},
        {"double-quoted-with-semicolon", "Password=\"a;b=c\";User ID=x", "Password", "a;b=c"},
        {"single-quoted-doubled-quote", "Password='it''s';Host=h", "Password", "it's"},
        {"doubled-double-quote", "Password=\"say \"\"hi\"\"\"", "Password", "say \"hi\""},
        {"last-one-wins", "Host=a;host=b", "Host", "b"},
        {"empty-value", "Password=;Host=h", "Password", ""},
        {"absent", "Provider=SQLite", "Data Source", nullptr},
        {"part-without-equals-is-no-key", "Provider=SQLite;Data Source", "Data Source", nullptr},
        {"unclosed-quote-runs-to-the-end", "Password='abc;Host=h", "Password", "abc;Host=h"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ConnectionString parsed(row.text);
        // An empty value and a missing key must stay apart: Password= gives an empty string, while
        // a key that is absent or has no equals sign gives no value at all.
        const std::optional<std::string> value = parsed.value(row.key);
        if (row.value == nullptr) {
            EXPECT_FALSE(value.has_value());
        } else {
            // Ends the test before the next line would dereference an empty optional; the cases
            // after this one are then not run.
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, row.value);
        }
    }
}

TEST(ConnectionStringTest, MaskPasswordHidesThePasswordAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* text;
        const char* masked;
    };
    // The mask has five stars whatever the password's length, even for an empty one. Where the end
    // of the password is unclear, more is hidden rather than less: in Password=sec;ret;Host=h the
    // part without an equals sign is taken as password too, and an unclosed quote hides everything
    // after it, Port=5 included. The key decides, not the word, so User ID=password stays.
    const Case cases[] = {
        {"no-password", "Provider=SQLite;Data Source=/x.db", "Provider=SQLite;Data Source=/x.db"},
        {"middle", "Provider=PostgreSQL;Password=secret;Host=h",
         "Provider=PostgreSQL;Password=*****;Host=h"},
        {"last", "Host=h;Password=secret", "Host=h;Password=*****"},
        {"pwd-key-any-case", "Host=h;pWD = secret ;Port=1", "Host=h;pWD = *****;Port=1"},
        {"quoted-with-semicolon", "Password=\"se;cr=et\";Host=h", "Password=*****;Host=h"},
        {"two-passwords", "Password=a1b2;Pwd=c3d4", "Password=*****;Pwd=*****"},
        {"unquoted-semicolon-runs-on", "Password=sec;ret;Host=h", "Password=*****;Host=h"},
        {"unclosed-quote", "Host=h;Password='secret;Port=5", "Host=h;Password=*****"},
        {"text-after-the-quote", "Password='sec'ret;Host=h", "Password=*****;Host=h"},
        {"empty", "Password=;Host=h", "Password=*****;Host=h"},
        {"user-id-stays", "User ID=password;Password=x", "User ID=password;Password=*****"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(maskPassword(row.text), row.masked);
    }
}

TEST(ConnectionStringTest, MaskPasswordInHidesThePasswordInAnyMessage) {
    const ConnectionString parsed("Host=h;Password=\"s3cr;et\"");
    // The search is for the parsed value, s3cr;et, not for its quoted spelling in the connection
    // string, and each occurrence is replaced.
    EXPECT_EQ(maskPasswordIn("bad s3cr;et here, s3cr;et again", parsed),
              "bad ***** here, ***** again");
    // A very short password would turn up in any text; the message stays readable.
    EXPECT_EQ(maskPasswordIn("failed at abc", ConnectionString("Password=a")), "failed at abc");
}

TEST(ConnectionStringTest, PostgreSqlValuesAreQuotedAndEscapedForLibpq) {
    const ConnectionString parsed(
        "Provider=PostgreSQL;Host=/tmp/sock dir;Port=5432;Database=\"my db\";"
        "User ID=o'neil;Password=\"p'w\\ d;x=1\"");
    const std::string info = postgresConnectionInfo(parsed);
    EXPECT_TRUE(info.starts_with("host='/tmp/sock dir' port='5432' dbname='my db' "
                                 "user='o\\'neil' password='p\\'w\\\\ d;x=1'"))
        << info;
    EXPECT_NE(info.find("client_encoding='UTF8'"), std::string::npos);
    // Without a password libpq takes it from the password file.
    EXPECT_EQ(
        postgresConnectionInfo(ConnectionString("Provider=PostgreSQL;Host=h")).find("password"),
        std::string::npos);
}

TEST(ConnectionStringTest, AnUnknownPostgreSqlKeyIsRefused) {
    // A misspelt key must not be passed over silently: without dbname libpq would fall back to the
    // database named after the user. The message repeats the key as it was written, so the typing
    // error can be found.
    try {
        postgresConnectionInfo(ConnectionString("Provider=PostgreSQL;Databse=x"));
        FAIL() << "no failure";
    } catch (const platform::Exception& failure) {
        EXPECT_STREQ(failure.what(), "The connection string has the unknown key \"Databse\"");
    }
}

} // namespace
} // namespace dataaccess
