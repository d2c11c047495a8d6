// The load lock: one holder per database across connections and programs, a
// second taking on the holding connection refused too, reading and writing by
// others never blocked, and the lock gone with its connection.

#include "DatabaseFixture.h"

#include <core/DataSet.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using dataaccess::testing::Backend;
using dataaccess::testing::DatabaseTest;
using ::testing::HasSubstr;
using ::testing::Optional;

class TQZOLEucDBLoadLockTest : public DatabaseTest {};

TEST_P(TQZOLEucDBLoadLockTest, ASecondTakerIsToldWhoHoldsTheLock) {
    EXPECT_EQ(db().lockLoad("Veltrane, started 2026-12-27 04:30:00 on host1, process 17"),
              std::nullopt);
    auto other = connect(connectionString());
    std::optional<std::string> refused = other->lockLoad("second");
    ASSERT_TRUE(refused.has_value());
    EXPECT_THAT(*refused, HasSubstr("Veltrane, started 2026-12-27 04:30:00 on host1, process 17"));
    // The holding connection itself is refused a second run, though the server
    // would grant its session the advisory lock again.
    EXPECT_THAT(db().lockLoad("third"), Optional(HasSubstr("process 17")));

    db().unlockLoad();
    if (GetParam() == Backend::PostgreSQL) {
        // The session shows the program's name again.
        platform::StringList sql;
        sql.add("SELECT current_setting('application_name')");
        EXPECT_EQ(db().GetQuery(nullptr, sql, true)->value(0).toString(), "Veltrane");
    }
    EXPECT_EQ(other->lockLoad("second"), std::nullopt);
    EXPECT_THAT(db().lockLoad("first again"), Optional(HasSubstr("second")));
    other->unlockLoad();
    EXPECT_EQ(db().lockLoad("first again"), std::nullopt);
}

TEST_P(TQZOLEucDBLoadLockTest, TheHolderIsKeptToWhatTheServerShows) {
    // An application name keeps 63 bytes; a cut never splits a character.
    // The 63rd byte begins a two-byte character.
    const std::string kept = "Veltrane, started 2026-12-27 04:30:00 on " + std::string(21, 'h');
    ASSERT_EQ(kept.size(), 62u);
    const std::string holder = kept + "\xC3\xA9\xC3\xA9, process 17";
    ASSERT_EQ(db().lockLoad(holder), std::nullopt);
    std::optional<std::string> refused = connect(connectionString())->lockLoad("second");
    ASSERT_TRUE(refused.has_value());
    if (GetParam() == Backend::SQLite) {
        EXPECT_EQ(*refused, holder);
    } else {
        EXPECT_EQ(*refused, kept + ", user postgres");
    }
}

TEST_P(TQZOLEucDBLoadLockTest, OthersReadAndWriteWhileItIsHeld) {
    ASSERT_EQ(db().lockLoad("load"), std::nullopt);
    auto other = connect(connectionString());
    other->QZLOAD_Append("FOLDER", "/src", "SYS", "", "", "APP");
    other->Commit(true, false);
    std::int32_t load = other->GetTable("QZLOAD");
    EXPECT_TRUE(other->SelectBegin(load, "QZLoadFrom = '/src'"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZLOAD"), 1);
}

TEST_P(TQZOLEucDBLoadLockTest, TheLockEndsWithItsConnection) {
    {
        auto holder = connect(connectionString());
        ASSERT_EQ(holder->lockLoad("gone soon"), std::nullopt);
    }
    EXPECT_EQ(db().lockLoad("next"), std::nullopt);
    // Giving back twice, or without a lock, does nothing.
    db().unlockLoad();
    db().unlockLoad();
    EXPECT_EQ(connect(connectionString())->lockLoad("after"), std::nullopt);
}

TEST_P(TQZOLEucDBLoadLockTest, LocksOfTwoDatabasesAreApart) {
    ASSERT_EQ(db().lockLoad("first database"), std::nullopt);
    EXPECT_EQ(connect(newDatabase("other"))->lockLoad("second database"), std::nullopt);
}

TEST(TQZOLEucDBLoadLock, NeedsAConnection) {
    TQZOLEucDB db(nullptr);
    EXPECT_THROW(db.lockLoad("load"), platform::Exception);
    db.unlockLoad(); // nothing to give back
}

INSTANTIATE_TEST_SUITE_P(Backends, TQZOLEucDBLoadLockTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         dataaccess::testing::backendName);

} // namespace
