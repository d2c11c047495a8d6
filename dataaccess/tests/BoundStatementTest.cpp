// A caller's statement with its values bound to "?" on both backends: texts
// that look like SQL or hold a "?" stay values, NULL stays NULL, and the rows a
// statement changed are counted. Also the backend chosen by a connection string.

#include "DatabaseFixture.h"

#include <dataaccess/backend/Backend.h>
#include <dataaccess/backend/ConnectionString.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dataaccess::testing::Backend;
using dataaccess::testing::DatabaseTest;
using platform::Variant;

class BoundStatementTest : public DatabaseTest {};

TEST_P(BoundStatementTest, ValuesGoInAndComeBackAsTheyAre) {
    std::unique_ptr<dataaccess::Backend> backend =
        dataaccess::openBackend(dataaccess::ConnectionString(newDatabase("bound")));
    backend->createMissingTables();
    const std::string tricky = "a ? b'); DELETE FROM QZATTRIBUTE; --";
    const std::vector<Variant> first = {Variant(1), Variant(3), Variant(tricky)};
    const std::vector<Variant> second = {Variant(2), Variant(3), Variant::null()};
    const std::string insert = "INSERT INTO QZATTRIBUTE (QZAttributeID, QZAttributeType, "
                               "QZAttributeName) VALUES (?, ?, ?)";
    EXPECT_EQ(backend->executeBound(insert, first), 1);
    EXPECT_EQ(backend->executeBound(insert, second), 1);

    dataaccess::RowSet rows;
    const std::vector<Variant> byName = {Variant(tricky)};
    backend->selectBound("SELECT QZAttributeID FROM QZATTRIBUTE WHERE QZAttributeName = ?",
                         byName, rows);
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(rows.values(0)[0].toInt32(), 1);

    backend->selectBound("SELECT QZAttributeID, QZAttributeName FROM QZATTRIBUTE "
                         "WHERE QZAttributeType = ? ORDER BY QZAttributeID",
                         std::vector<Variant>{Variant(3)}, rows);
    ASSERT_EQ(rows.rowCount(), 2u);
    EXPECT_EQ(rows.values(0)[1].toString(), tricky);
    EXPECT_TRUE(rows.values(1)[1].isNull());

    EXPECT_EQ(backend->executeBound("UPDATE QZATTRIBUTE SET QZIcon = ? WHERE QZAttributeType = ?",
                                    std::vector<Variant>{Variant(16), Variant(3)}),
              2);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoundStatementTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         dataaccess::testing::backendName);

TEST(OpenBackendTest, AProviderWithoutABackendIsRefusedByName) {
    try {
        dataaccess::openBackend(dataaccess::ConnectionString("Provider=Access;Data Source=x"));
        FAIL() << "opened";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "The provider \"Access\" is not supported");
    }
}

} // namespace
