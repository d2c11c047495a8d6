// Object information on a PostgreSQL source database of a private server: the
// name search takes quotes, "%" and "_" literally and ignores case there too,
// and the gathering reads the same rows as on SQLite.

#include "ProgramHomeFixture.h"

#include <workbench/ObjectInformationModel.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/StringList.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

#include <gtest/gtest.h>

#include <QObject>

namespace {

// GoogleTest takes ownership of the environment and runs its set-up before the first test.
// Registering it while statics are initialized puts that ahead of the test run; the pointer exists
// only to make the call happen.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

using workbench::DuplicateLine;
using workbench::ObjectInformationModel;

class ObjectInformationPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        // The class is looked up by its registered name, so the package in dataAccess has to be
        // open by now. It is, since members are built before SetUp runs.
        db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &owner);
        ASSERT_NE(db, nullptr);
        db->Connect(server.socketConnectionString(server.createDatabase("objinfo")));
        db->QZFILE_Append(30370, 0, 0, 0, "/src/o'neil", "Names.java", 1, 10);
        file = db->LastFileID;
        const char* names[] = {"A%B", "AXB", "O'BRIEN", "C_D", "CXD", "Alpha", "alphabet"};
        std::int32_t object = 0;
        // Object ids rise by 1000 in list order: "A%B" is 1000, "AXB" 2000, "O'BRIEN" 3000,
        // "Alpha" 6000 and "alphabet" 7000. The dependency rows below refer to these numbers.
        for (const char* name : names)
            db->QZOBJECT_Append(file, object += 1000, 30370, false, name, name, "", "class", 5, "",
                                "", "", 0, 0, 0);
        db->QZENTRY_Append(file, 6000, 1000, 30370, "run", "run", "", 0, "");
        // ALPHA uses AXB twice and itself; O'BRIEN uses ALPHA.
        for (std::int32_t from : {6000, 6000})
            db->QZDEPENDENCIES_Append(file, 2000, 0, 0, 0, 0, 0, 0, 0, 0, file, from, 1000, 1000,
                                      1000, 0, 0, 0, 1, 0);
        db->QZDEPENDENCIES_Append(file, 6000, 0, 0, 0, 0, 0, 0, 0, 0, file, 6000, 1000, 2000, 1000,
                                  0, 0, 0, 1, 0);
        db->QZDEPENDENCIES_Append(file, 6000, 0, 0, 0, 0, 0, 0, 0, 0, file, 3000, 0, 0, 0, 0, 0, 0,
                                  1, 0);
        db->Commit(true, false);
    }

    // Members are destroyed in reverse order, so db goes first, then its owner, and the package
    // last. Moving dataAccess below db would close the library while an object created through the
    // registry still exists.
    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db;
    std::int32_t file = 0;
};

TEST_F(ObjectInformationPostgresTest, TheNameSearchTakesEveryCharacterLiterally) {
    struct Case {
        const char* name;
        const char* search;
        std::vector<std::string> offered; // the chooser's lines; empty: one match
        const char* found;
    };
    // AXB and CXD are decoys. If "%" or "_" acted as a wildcard, all seven names would match and
    // the chooser would be offered a list instead of the one literal match.
    const Case cases[] = {
        {"percent", "%", {}, "A%B"},
        {"quote", "o'b", {}, "O'BRIEN"},
        {"underscore", "_", {}, "C_D"},
        {"case-and-contained", "lpha", {"ALPHA [CLASS]", "ALPHABET [CLASS]"}, "ALPHABET"},
        {"nothing", "Q'%", {}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ObjectInformationModel model(*db, &owner);
        platform::StringList sql;
        std::vector<std::string> offered;
        const bool found =
            model.gather(row.search, 0, 0, sql, [&](const std::vector<DuplicateLine>& lines) {
                for (const DuplicateLine& line : lines) {
                    offered.push_back(line.objectText);
                    EXPECT_EQ(line.fileText, "/src/o'neil/Names.java");
                }
                // The chooser answers with an index. For "lpha" two lines are offered, so 2 - 1 =
                // 1 picks ALPHABET, which shows that the answer is used and not simply the first
                // match.
                return lines.size() - 1;
            });
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(found, *row.found != '\0');
        EXPECT_EQ(model.name(), row.found);
    }
}

TEST_F(ObjectInformationPostgresTest, TheTreesAndCountsOfOneObject) {
    ObjectInformationModel model(*db, &owner);
    platform::StringList sql;
    // File and object id already identify ALPHA, so the search text is empty and no chooser is
    // passed.
    ASSERT_TRUE(model.gather("", file, 6000, sql, {}));
    EXPECT_EQ(model.loadFrom(), "/src/o'neil/Names.java");
    EXPECT_EQ(model.noOfEntrys(), 1);
    EXPECT_TRUE(model.execOrder());
    // Three dependency rows start at ALPHA, but the two on AXB give one child and the use of
    // itself gives none.
    ASSERT_EQ(model.topDown().children.size(), 1u);
    EXPECT_EQ(model.topDown().children[0].text, "AXB [CLASS]");
    ASSERT_EQ(model.bottomUp().children.size(), 1u);
    EXPECT_EQ(model.bottomUp().children[0].text, "O'BRIEN [CLASS]");
    EXPECT_EQ(model.comments(), std::vector<std::string>{"*** No Comments found ***"});
    EXPECT_EQ(model.kind(), "CLASS");
}

} // namespace
