// The engine with the real data-access plug-in: the first start's default
// source database, a corrupt source-database store, the description and load
// time look-ups, and a search's fresh connection made on another thread.

#include "EngineFixture.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Covers how ConnectDB, the source-database look-ups and the dialogs behave against a real
// database file in the fixture's home folder. Each test puts whatever start-up state it needs on
// disk, starts its own engine with the named plug-ins, and then checks both the returned values
// and the files left behind. The last test uses one engine from two threads and depends on the
// difference between the shared connection object and a fresh one.
class DatabaseTest : public EngineTest {
protected:
    // Opened while the fixture is constructed, so it is there before the test body calls start()
    // and outlives the engine local to that body.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};

TEST_F(DatabaseTest, TheFirstStartSeedsTheDefaultSqliteDatabaseAndConnectsIt) {
    auto engine = start({"OLEucDB", "LangDef_Test"});
    ASSERT_EQ(engine->GetSourceDBName(true, false, false), "VUZoruriviZI");
    EXPECT_EQ(engine->GetSourceDBName(false, false, true), "VUZoruriviZI");
    // The start only records the default database; its file appears with the first ConnectDB
    // below.
    EXPECT_FALSE(home.exists("VNDataBases/VUZoruriviZI.db"));
    TQZDataAccessInterface* db = engine->ConnectDB("", false);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(home.exists("VNDataBases/VUZoruriviZI.db"));
    EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 0);
    // The empty name and the default's name have objects of their own.
    EXPECT_NE(engine->ConnectDB("VUZoruriviZI", false), db);
    EXPECT_EQ(engine->ConnectDB("", false), db);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(DatabaseTest, ACorruptDatabaseStoreIsKeptAsABackupAndTheDefaultSeeded) {
    home.write("QZLIB0110.bin", "garbage, not a store");
    auto engine = start({"OLEucDB"});
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts()[0].starts_with(
        "The DataBases settingsfile is corrupt or incompatible with this version, it has been "
        "restored to the default settings."));
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("QZLIB0110.bin.corrupt-"))
            backups.push_back(name);
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find(backups[0]), std::string::npos);
    EXPECT_EQ(testsupport::TempFolder::readFile(home.file(backups[0])), "garbage, not a store");
    EXPECT_EQ(engine->GetSourceDBName(false, false, true), "VUZoruriviZI");
}

TEST_F(DatabaseTest, DescriptionAndLoadTimesOfADatabase) {
    auto engine = start({"OLEucDB"});
    EXPECT_EQ(engine->GetSourceDBDescription("VUZoruriviZI"), "");
    EXPECT_EQ(engine->GetSourceDBLastLoaded("VUZoruriviZI"), 0);
    // The apostrophe and the comma must come back unchanged from the store.
    EXPECT_EQ(engine->SetSourceDBDescription("VUZoruriviZI", "Payroll, O'Neil's team"), "");
    EXPECT_EQ(engine->GetSourceDBDescription("VUZoruriviZI"), "Payroll, O'Neil's team");
    // The type-0 row made for the description says "never loaded".
    EXPECT_EQ(engine->GetSourceDBLastLoaded("VUZoruriviZI"), 0);
    EXPECT_EQ(engine->GetSourceDBLastChanged("VUZoruriviZI"), 0);
    // The setter reports by its result text: empty means stored, and an unknown database name
    // gives a message instead.
    EXPECT_FALSE(engine->SetSourceDBDescription("Nowhere", "x").empty());
}

TEST_F(DatabaseTest, ASearchsFreshConnectionIsTheCallersAndSafeFromAnotherThread) {
    auto engine = start({"OLEucDB", "LangDef_Test"});
    // Done before the worker starts, so that its 50 connections open an existing file rather than
    // compete to create it.
    engine->ConnectDB("", false); // creates the database file
    std::atomic<bool> failed{false};
    std::atomic<int> connections{0};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            try {
                // The caller owns a fresh object, so it is deleted in each round on the worker
                // thread. A parent would be a second owner, hence the null check.
                std::unique_ptr<TQZDataAccessInterface> fresh(
                    engine->ConnectDB("VUZoruriviZI", true));
                if (!fresh || fresh->parent() != nullptr)
                    failed = true;
                // Skipped when ConnectDB throws, so a final count of 50 shows that no round failed
                // that way.
                ++connections;
            } catch (const std::exception&) {
                failed = true;
            }
        }
    });
    // Keeps the engine's look-ups busy on this thread while the worker connects.
    for (int i = 0; i < 2000; ++i) {
        engine->GetLanguageName(29999);
        engine->GetSourceDBName(true, false, false);
    }
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(connections, 50);
    // Each fresh object was a new one, never the shared object.
    std::unique_ptr<TQZDataAccessInterface> fresh(engine->ConnectDB("VUZoruriviZI", true));
    EXPECT_NE(fresh.get(), engine->ConnectDB("VUZoruriviZI", false));
}

} // namespace
