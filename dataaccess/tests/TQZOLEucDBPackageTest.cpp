// The package as the program loads it: its description, and TQZOLEucDB created
// by name through the class registry and used through the core's base class.

#include <core/TQZDataAccessInterface.h>
#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

namespace {

TEST(TQZOLEucDBPackageTest, ThePackageRegistersTheClassThatTheEngineCreatesByName) {
    testsupport::TempFolder folder;
    platform::Package package =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    EXPECT_EQ(package.description(), "OLEucDB");
    QObject owner;
    {
        std::unique_ptr<TQZDataAccessInterface> db =
            platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
                "TQZ" + package.description(), &owner);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->parent(), &owner);
        EXPECT_EQ(db->Connect("Provider=SQLite;Data Source=" + folder.file("by-name.db")), 2);
        db->QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 1, 2);
        db->Commit(true, false);
        EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 1);
        EXPECT_EQ(db->LastFileID, 1);
    }
    package.unload();
    EXPECT_FALSE(platform::ClassRegistry::instance().contains("TQZOLEucDB"));
}

} // namespace
