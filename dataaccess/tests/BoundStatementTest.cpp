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

// A held-back word row of the file, its statement and word numbered by word.
void appendWord(dataaccess::Backend& backend, std::int32_t file, std::int32_t word) {
    const std::string text = word % 3 == 0 ? std::string() : "W" + std::to_string(word);
    const dataaccess::Field values[] = {file, 1000, 0,    word * 1000, word, 20550, 0,
                                        0,    text, 1,    dataaccess::Field(), word, 1};
    std::vector<Variant> key(backend.keyWidth());
    backend.append(dataaccess::TableId::QZWORD, values, key);
}

TEST_P(BoundStatementTest, HeldBackRowsAreStoredAsAppendedWhetherFewOrMany) {
    std::unique_ptr<dataaccess::Backend> backend =
        dataaccess::openBackend(dataaccess::ConnectionString(newDatabase("heldback")));
    backend->createMissingTables();
    std::vector<std::string> seen;
    backend->setObserver([&seen](const std::string& sql) { seen.push_back(sql); });
    const std::string countOf = "SELECT COUNT(*) FROM QZWORD WHERE QZFileID = ?";
    dataaccess::RowSet rows;
    // On the server a few rows go in the round trip of the selection, ahead
    // of it; more go as a COPY (the statement, its rows, the savepoint's
    // release) before it.
    const struct {
        std::int32_t file;
        std::uint64_t roundTrips;
    } cases[] = {{3, 1}, {16, 1}, {17, 4}, {40, 4}};
    for (const auto& [file, roundTrips] : cases) {
        SCOPED_TRACE(file);
        backend->begin();
        for (std::int32_t word = 1; word <= file; ++word)
            appendWord(*backend, file, word);
        // A statement that does not name the table leaves its rows held back.
        seen.clear();
        backend->selectBound("SELECT COUNT(*) FROM QZATTRIBUTE WHERE QZAttributeType = ?",
                             std::vector<Variant>{Variant(1)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 0);
        if (GetParam() == Backend::PostgreSQL) {
            EXPECT_EQ(seen.size(), 1u);
        }
        const dataaccess::Traffic before = backend->traffic();
        seen.clear();
        // The held-back rows go before the selection that must see them.
        backend->selectBound(countOf, std::vector<Variant>{Variant(file)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), file);
        if (GetParam() == Backend::PostgreSQL) {
            EXPECT_EQ(backend->traffic().roundTrips - before.roundTrips, roundTrips);
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0], (roundTrips == 1 ? "INSERT INTO QZWORD (" : "COPY QZWORD (") +
                                   std::to_string(file) + " rows)");
        }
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

TEST_P(BoundStatementTest, AFailingHeldBackRowIsReportedOnceAndStoresNoneOfItsBatch) {
    const std::string countOf = "SELECT COUNT(*) FROM QZWORD WHERE QZFileID = ?";
    const std::string insertFlow = "INSERT INTO QZDATAFLOW (QZFileID, QZStatementID, QZWordID, "
                                   "QZFromFileID, QZFromStatementID, QZFromWordID) "
                                   "VALUES (?, 1, 2, 3, 4, 5)";
    // The first row of each batch is refused: word 13 of the word rows, file
    // 13 of the data-flow rows, whose failures are dropped. On the server 3
    // rows go as inserts in the round trip of the statement, 20 as a COPY
    // before it; SQLite holds both back.
    const char* refusals[][2] = {
        {"ALTER TABLE QZWORD ADD CONSTRAINT vn_refused CHECK (QZWordID <> 13)",
         "ALTER TABLE QZDATAFLOW ADD CONSTRAINT vn_refused_flow CHECK (QZFileID <> 13)"},
        {"CREATE TRIGGER vn_refused BEFORE INSERT ON QZWORD WHEN NEW.QZWordID = 13 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "CREATE TRIGGER vn_refused_flow BEFORE INSERT ON QZDATAFLOW WHEN NEW.QZFileID = 13 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const std::int32_t many : {3, 20}) {
        SCOPED_TRACE(many);
        std::unique_ptr<dataaccess::Backend> backend = dataaccess::openBackend(
            dataaccess::ConnectionString(newDatabase("refused" + std::to_string(many))));
        backend->createMissingTables();
        for (const char* refusal : refusals[GetParam() == Backend::SQLite ? 1 : 0])
            backend->execute(refusal);
        dataaccess::RowSet rows;
        backend->begin();
        for (std::int32_t word = 13; word < 13 + many; ++word)
            appendWord(*backend, 1, word);
        // Seen by the statement that needs the rows, which is not run then.
        EXPECT_THROW(backend->executeBound("DELETE FROM QZWORD WHERE QZFileID = ?",
                                           std::vector<Variant>{Variant(2)}),
                     platform::Exception);
        EXPECT_FALSE(backend->lost());
        appendWord(*backend, 2, 1);
        appendWord(*backend, 2, 2);
        backend->selectBound(countOf, std::vector<Variant>{Variant(1)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 0);
        backend->selectBound(countOf, std::vector<Variant>{Variant(2)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 2);

        // Data-flow rows that fail are dropped: the statement after them runs once.
        for (std::int32_t file = 13; file < 13 + many; ++file) {
            const dataaccess::Field values[] = {file, 1, 2, 3, 4, 5};
            std::vector<Variant> key(backend->keyWidth());
            backend->append(dataaccess::TableId::QZDATAFLOW, values, key);
        }
        EXPECT_EQ(backend->executeBound(insertFlow, std::vector<Variant>{Variant(7)}), 1);
        backend->commit();
        backend->selectBound("SELECT QZFileID, COUNT(*) FROM QZDATAFLOW GROUP BY QZFileID",
                             std::vector<Variant>{}, rows);
        ASSERT_EQ(rows.rowCount(), 1u);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 7);
        EXPECT_EQ(rows.values(0)[1].toInt32(), 1);
        backend->selectBound(countOf, std::vector<Variant>{Variant(2)}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 2);

        // A commit reports what no statement has asked for.
        backend->begin();
        appendWord(*backend, 3, 13);
        appendWord(*backend, 3, 14);
        EXPECT_THROW(backend->commit(), platform::Exception);
        backend->rollback();
        backend->selectBound("SELECT COUNT(*) FROM QZWORD", std::vector<Variant>{}, rows);
        EXPECT_EQ(rows.values(0)[0].toInt32(), 2);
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
