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

TEST_P(BoundStatementTest, AStatementRunAgainIsParsedOnceAndAFailureLeavesTheRestAsItWas) {
    std::unique_ptr<dataaccess::Backend> backend =
        dataaccess::openBackend(dataaccess::ConnectionString(newDatabase("reused")));
    backend->createMissingTables();
    const std::string insert =
        "INSERT INTO QZATTRIBUTE (QZAttributeID, QZAttributeType, QZAttributeName) VALUES (?, ?, ?)";
    const std::string byId = "SELECT QZAttributeName FROM QZATTRIBUTE WHERE QZAttributeID = ?";
    constexpr int kRows = 40;
    backend->begin();
    const dataaccess::Traffic before = backend->traffic();
    for (int id = 1; id <= kRows; ++id)
        backend->executeBound(insert, std::vector<Variant>{Variant(id), Variant(1),
                                                           Variant("N" + std::to_string(id))});
    dataaccess::RowSet rows;
    for (int id = kRows; id >= 1; --id) {
        backend->selectBound(byId, std::vector<Variant>{Variant(id)}, rows);
        ASSERT_EQ(rows.rowCount(), 1u);
        EXPECT_EQ(rows.values(0)[0].toString(), "N" + std::to_string(id));
    }
    const dataaccess::Traffic after = backend->traffic();
    // Each text once (on the server also the savepoint and its release that
    // guard every statement in a transaction), however often it runs.
    EXPECT_LE(after.parses - before.parses, 4u);
    EXPECT_GE(after.statements - before.statements, 2u * kRows);
    EXPECT_EQ(after.roundTrips - before.roundTrips,
              GetParam() == Backend::PostgreSQL ? 2u * kRows : 0u);

    // A selection that differs only in its condition's values is one statement too.
    const dataaccess::Traffic beforeLiterals = backend->traffic();
    for (int id = 1; id <= kRows; ++id) {
        backend->select("SELECT 'a?b', QZAttributeName FROM QZATTRIBUTE WHERE QZAttributeID = " +
                            std::to_string(id) + " AND QZAttributeName <> 'x?'",
                        rows, false);
        ASSERT_EQ(rows.rowCount(), 1u);
        EXPECT_EQ(rows.values(0)[0].toString(), "a?b");
        EXPECT_EQ(rows.values(0)[1].toString(), "N" + std::to_string(id));
    }
    EXPECT_LE(backend->traffic().parses - beforeLiterals.parses, 3u);

    // A statement that fails is not kept, and what ran before it stays.
    const std::string broken = "SELECT NoSuchColumn FROM QZATTRIBUTE WHERE QZAttributeID = ?";
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(backend->selectBound(broken, std::vector<Variant>{Variant(1)}, rows),
                     platform::Exception);
    EXPECT_FALSE(backend->lost());
    backend->selectBound(byId, std::vector<Variant>{Variant(7)}, rows);
    ASSERT_EQ(rows.rowCount(), 1u);
    EXPECT_EQ(rows.values(0)[0].toString(), "N7");
    backend->commit();
    backend->selectBound("SELECT COUNT(*) FROM QZATTRIBUTE WHERE QZAttributeType = ?",
                         std::vector<Variant>{Variant(1)}, rows);
    EXPECT_EQ(rows.values(0)[0].toInt32(), kRows);
}

TEST_P(BoundStatementTest, HeldBackRowsAreStoredAsAppendedWhetherFewOrMany) {
    std::unique_ptr<dataaccess::Backend> backend =
        dataaccess::openBackend(dataaccess::ConnectionString(newDatabase("heldback")));
    backend->createMissingTables();
    const std::string countOf = "SELECT COUNT(*) FROM QZWORD WHERE QZFileID = ?";
    dataaccess::RowSet rows;
    for (const std::int32_t file : {3, 40}) {
        SCOPED_TRACE(file);
        backend->begin();
        for (std::int32_t word = 1; word <= file; ++word) {
            const std::string text = word % 3 == 0 ? std::string() : "W" + std::to_string(word);
            const dataaccess::Field values[] = {file, 1000, 0, word * 1000, 1000, 20550, 0, 0,
                                                text, 1, dataaccess::Field(), word, 1};
            std::vector<Variant> key(backend->keyWidth());
            backend->append(dataaccess::TableId::QZWORD, values, key);
        }
        const dataaccess::Traffic before = backend->traffic();
        // The held-back rows go before the selection that must see them.
        backend->selectBound(countOf, std::vector<Variant>{Variant(file)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), file);
        if (file == 3 && GetParam() == Backend::PostgreSQL)
            EXPECT_EQ(backend->traffic().roundTrips - before.roundTrips, 2u);
        backend->commit();
        backend->selectBound("SELECT COUNT(*) FROM QZWORD WHERE QZFileID = ? AND QZWord = '' "
                             "AND QZObjectIdentifier IS NULL",
                             std::vector<Variant>{Variant(file)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), file / 3);
        backend->selectBound("SELECT QZWord, QZSequentialRowID FROM QZWORD WHERE QZFileID = ? "
                             "AND QZStatementID = ?",
                             std::vector<Variant>{Variant(file), Variant(2000)}, rows);
        ASSERT_EQ(rows.rowCount(), 1u);
        EXPECT_EQ(rows.values(0)[0].toString(), "W2");
        EXPECT_EQ(rows.values(0)[1].toInt32(), 2);
    }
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
