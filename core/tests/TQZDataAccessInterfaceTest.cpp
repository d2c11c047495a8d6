// The data-access base class answers its do-nothing defaults, and a subclass
// from another package is created by name and used through the base.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/StringList.h>

#include <gtest/gtest.h>

namespace {

// Runs the operations of the data-access base class directly, then a subclass through the same
// base. The first test expects zeros, empty texts, null or false, and afterwards checks that the
// counters and last numbers have not moved. The second opens the package before it asks the
// registry for the class by name, then mixes operations the subclass answers itself with ones it
// inherits.
TEST(TQZDataAccessInterfaceTest, BaseClassAnswersDefaultsForEveryOperation) {
    TQZDataAccessInterface db(nullptr);
    EXPECT_EQ(db.ConnectCount, 0);
    EXPECT_EQ(db.LastFileID, 0);
    EXPECT_EQ(db.LastPackageID, 0);
    EXPECT_EQ(db.LastPackageName, "");
    EXPECT_EQ(db.LastContentCounter, 0);
    EXPECT_EQ(db.LastAttributeID, 0);

    EXPECT_EQ(db.Connect("Provider=SQLite;Data Source=x.db"), 0);
    EXPECT_EQ(db.DisConnect(true, false), 0);
    EXPECT_EQ(db.GetTable("QZFILE"), 0);
    // The base looks nothing up: this name gets the same 0 as the one before it.
    EXPECT_EQ(db.GetTable("NOSUCHTABLE"), 0);
    EXPECT_EQ(db.GetField(1, "QZFileID"), 0);
    EXPECT_EQ(db.GetFieldName(1, 1), "");
    EXPECT_FALSE(db.SelectBegin(1, " CaseSensitive=0"));
    EXPECT_FALSE(db.SelectNext(1));
    EXPECT_FALSE(db.SelectPrevious(1));
    EXPECT_FALSE(db.Delete(1, "QZFileID = 1", true));
    EXPECT_TRUE(db.GetFieldValue(1, 1).isUnassigned());
    db.SetFieldValue(1, 1, platform::Variant(5));
    EXPECT_EQ(db.GetCount(1), 0);
    // An array Variant with one value per field of the key list: 1 goes with QZFileID and 2 with
    // QZObjectID.
    platform::Variant key(std::vector<platform::Variant>{1, 2});
    EXPECT_FALSE(db.GoToKey(1, "QZFileID;QZObjectID", key, false));
    EXPECT_FALSE(db.GoToKeyNext(1, "QZFileID;QZObjectID", key, false));
    db.Commit(true, false);
    // From here to the dependency, package, attribute and data flow rows the operations give no
    // answer to compare. They have to accept the call and return; the counters are checked at the
    // end.
    db.QZDeleteForFileID(1);
    db.QZLOAD_Append("DIR", "/src", "S", "C", "L", "A");
    db.QZFILE_Append(20550, 1, 2, 3, "/src", "a.nat", 0, 10);
    db.QZOBJECT_Append(1, 1000, 20550, false, "A", "A", "", "", 0, "", "", "", 1, 2, 3);
    db.QZENTRY_Append(1, 1000, 1000, 20550, "E", "A", "", 0, "");
    db.QZROW_Append(1, 1000, 0, 1000, 20550, "row", false, 1);
    db.QZROW_SetCall(1, 1000, 0, 1000);
    db.QZWORD_Append(1, 1000, 0, 1000, 1000, 20550, 1, 1, "W", 0, "", 1, 1);
    db.QZDEPENDENCIES_Append(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20);
    db.QZPACKAGE_Append(1, -1, "P", "T", "f", "O", 1, 1000);
    db.QZATTRIBUTE_Append(1, "SYSTEM");
    db.QZDATAFLOW_Append(1, 1000, 1000, 1, 1000, 2000);
    platform::StringList sql;
    sql.add("SELECT * FROM QZFILE");
    EXPECT_EQ(db.GetQuery(nullptr, sql, false), nullptr);
    // Nothing was counted or numbered by the do-nothing bodies.
    EXPECT_EQ(db.ConnectCount, 0);
    // QZFILE_Append and QZATTRIBUTE_Append have both run by now, yet no new number was handed out.
    EXPECT_EQ(db.LastFileID, 0);
    EXPECT_EQ(db.LastAttributeID, 0);
}

TEST(TQZDataAccessInterfaceTest, SubclassFromAPackageIsCreatedByNameAndCalledThroughTheBase) {
    platform::Package package =
        platform::Package::open(std::string(VN_TEST_PACKAGE_DIR) + "/vn_testcorepackage.so");
    // The object gets two owners, this parent and the unique_ptr below. The pointer must delete it
    // first: a QObject then leaves its parent's child list, whereas a parent that went first would
    // delete it and leave the pointer dangling.
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db =
        platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZTestDataAccess", &owner);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->parent(), &owner);
    EXPECT_EQ(db->Connect("Provider=SQLite;Data Source=a.db"), 1);
    // The base answers 0 here and for Connect, so 7 and 1 can only come from the overrides in the
    // package.
    EXPECT_EQ(db->GetTable("QZFILE"), 7);
    // Operations the subclass does not override keep the base's answers.
    EXPECT_FALSE(db->SelectBegin(7, ""));
    EXPECT_EQ(db->GetCount(7), 0);
    // Deletes the object while both its parent and its package still exist.
    db.reset();
}

} // namespace
