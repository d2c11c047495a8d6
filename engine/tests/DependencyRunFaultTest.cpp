// The dependency run when the database goes away under it: a PostgreSQL
// source database of a private server whose connection is ended by the server
// in the middle of a load. The run must fail with its own prefix, never report
// success, and leave the files to resolve for the next load.

#include "DependencyFixture.h"

#include <core/DataSet.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

namespace {

[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

class DependencyRunFaultTest : public DependencyTest {
protected:
    void SetUp() override {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        writeDatabaseStore(
            {{"Pg", "OLEuc", server.socketConnectionString(server.createDatabase("deps")),
              "default"}});
        engine = start({"OLEucDB", "LangDef_Test"});
        db = engine->ConnectDB("Pg", false);
        progress = std::make_unique<TQZLoadProgress>(nullptr);
    }

    std::string firstValue(TQZDataAccessInterface& on, const std::string& statement) {
        platform::StringList sql;
        sql.add(statement);
        std::unique_ptr<core::DataSet> result = on.GetQuery(nullptr, sql, true);
        return result && !result->eof() ? result->value(0).toString() : std::string();
    }
};

TEST_F(DependencyRunFaultTest, ALostConnectionEndsTheRunWithItsPrefix) {
    const std::int32_t a = addFile("/src", "a.tst", "N");
    const std::int32_t b = addFile("/src", "b.tst", "N");
    const std::string pid = firstValue(*db, "SELECT pg_backend_pid()");
    ASSERT_FALSE(pid.empty());
    std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB("Pg", true));
    ASSERT_EQ(
        firstValue(*other, "SELECT CASE WHEN pg_terminate_backend(" + pid + ") THEN 1 ELSE 0 END"),
        "1");

    try {
        run();
        FAIL() << "the run reported success on a lost connection";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.message().starts_with("TQZBaseFunctions.UpdateDependencies: "))
            << e.message();
    }
    EXPECT_TRUE(linesWith("Files Checked for Dependencies").empty());
    for (std::int32_t fileID : {a, b}) {
        SCOPED_TRACE(fileID);
        const std::int32_t files = other->GetTable("QZFILE");
        ASSERT_TRUE(other->SelectBegin(files, "QZFileID = " + std::to_string(fileID)));
        EXPECT_EQ(
            other->GetFieldValue(files, other->GetField(files, "QZDependencyChecked")).toString(),
            "N");
    }
}

} // namespace
