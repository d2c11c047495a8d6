// The search worker against the real engine on SQLite and on the private
// PostgreSQL server: its result and its failure both end the wait, Stop
// cancels a running statement and leaves nothing running, and workers that
// connect while the UI thread uses the engine keep their objects apart.

#include "QueryFixture.h"

#include <query/TQZQueryThread.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The pointer is never read. Its initialiser registers the environment during static
// initialisation, before the tests run, which is when GoogleTest needs it. GoogleTest then owns
// the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

enum class Provider { SQLite, PostgreSQL };

// Each test body runs once per provider. SetUp leaves a single row in QZFILE, and the row counts
// expected below (1, or 2501 after adding 2500) rest on that.
class QueryThreadTest : public querytest::QueryFixture,
                        public ::testing::WithParamInterface<Provider> {
protected:
    void SetUp() override {
        start();
        // Registers a database of its own under the name Pg and switches the database member to
        // it. ConnectDB below and worker() both read that member, so the switch has to come before
        // either.
        if (GetParam() == Provider::PostgreSQL) {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            addDatabase("Pg", "OLEuc",
                        server.socketConnectionString(server.createDatabase("worker")));
            database = "Pg";
        }
        db = engine->ConnectDB(database, false);
        addFile(30370, "Main.java");
        // A worker reads through its own data access object rather than db, so the row must be
        // committed before a worker looks for it.
        commit();
    }

    // Returns a worker that has not been started, so a test can still change its statements or
    // source name. BaseFunctions borrows the engine, which must outlive the thread.
    std::unique_ptr<TQZQueryThread> worker(const std::string& sql) {
        auto thread = std::make_unique<TQZQueryThread>();
        thread->BaseFunctions = engine.get();
        thread->SourceDBName = database;
        thread->SQL.add(sql);
        return thread;
    }

    // Polls without a time limit: a worker that never reports done hangs the test here. The result
    // fields are read after join has returned.
    static void waitUntilDone(TQZQueryThread& thread) {
        while (!thread.done())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        thread.join();
    }

    // Neither statement ends within a test's patience. The SQLite recursion has no end condition,
    // so max(x) never gets its last row, and the PostgreSQL one sleeps for sixty seconds. The
    // worker therefore ends early only if it is cancelled.
    std::string longStatement() const {
        return GetParam() == Provider::SQLite
                   ? "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                     "SELECT max(x) FROM c"
                   : "SELECT pg_sleep(60)";
    }

    std::string database = querytest::kDefaultDatabase;
};

TEST_P(QueryThreadTest, TheResultComesWithItsOwnObject) {
    std::unique_ptr<TQZQueryThread> thread = worker("SELECT QZFileName FROM QZFILE");
    thread->start();
    waitUntilDone(*thread);
    EXPECT_EQ(thread->Error, "");
    ASSERT_NE(thread->ResultDataSet, nullptr);
    EXPECT_EQ(thread->ResultDataSet->recordCount(), 1);
    EXPECT_EQ(thread->ResultDataSet->value(0).toString(), "Main.java");
    ASSERT_NE(thread->DataAccess, nullptr);
    EXPECT_NE(thread->DataAccess.get(), db);
}

TEST_P(QueryThreadTest, AFailureEndsTheWaitWithItsMessage) {
    const std::string statements[] = {"SELECT NoSuchColumn FROM QZWORD",
                                      "DELETE FROM QZFILE"};
    for (const std::string& sql : statements) {
        SCOPED_TRACE(sql);
        std::unique_ptr<TQZQueryThread> thread = worker(sql);
        thread->start();
        waitUntilDone(*thread);
        EXPECT_NE(thread->Error, "");
        EXPECT_EQ(thread->ResultDataSet, nullptr);
    }
    std::unique_ptr<TQZQueryThread> unknown = worker("SELECT 1");
    unknown->SourceDBName = "NoSuchDatabase";
    unknown->start();
    waitUntilDone(*unknown);
    EXPECT_NE(unknown->Error.find("NoSuchDatabase"), std::string::npos) << unknown->Error;
    // Counted through the shared object: the row is still there, so the DELETE given to the worker
    // removed nothing.
    EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 1);
}

TEST_P(QueryThreadTest, StopCancelsTheStatementAndTheNextSearchRunsAtOnce) {
    std::unique_ptr<TQZQueryThread> thread = worker(longStatement());
    thread->start();
    // Gives the worker time to get into the statement. The check after it makes sure that stop()
    // meets a worker that is still busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(thread->done());
    thread->stop();
    // No waiting loop stands between stop() and this check, so stop() may return only once the
    // worker has ended.
    EXPECT_TRUE(thread->done());
    EXPECT_EQ(thread->ResultDataSet, nullptr);
    EXPECT_NE(thread->Error, "");
    thread.reset();

    std::unique_ptr<TQZQueryThread> next = worker("SELECT QZFileName FROM QZFILE");
    next->start();
    waitUntilDone(*next);
    EXPECT_EQ(next->Error, "");
    ASSERT_NE(next->ResultDataSet, nullptr);
    EXPECT_EQ(next->ResultDataSet->recordCount(), 1);
}

TEST_P(QueryThreadTest, WaitDoneSleepsUntilTheWorkerEnds) {
    std::unique_ptr<TQZQueryThread> running = worker(longStatement());
    running->start();
    EXPECT_FALSE(running->waitDone(std::chrono::milliseconds(20)));
    running->stop();
    std::unique_ptr<TQZQueryThread> quick = worker("SELECT QZFileName FROM QZFILE");
    quick->start();
    // Two minutes is the upper limit, not the expected time. waitDone returns true as soon as the
    // worker ends, and false, as above, when the limit passes first.
    EXPECT_TRUE(quick->waitDone(std::chrono::minutes(2)));
    EXPECT_TRUE(quick->done());
    quick->join();
    EXPECT_EQ(quick->Error, "");
}

TEST_P(QueryThreadTest, StopBeforeTheStatementStartsEndsTheWorkerToo) {
    // Without a pause after start(), stop() can arrive at any point of the worker's beginning.
    // Five rounds give it several chances to hit a different one.
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<TQZQueryThread> thread = worker(longStatement());
        thread->start();
        thread->stop();
        EXPECT_TRUE(thread->done());
    }
}

// The count statement runs only when the result cannot tell its rows; one
// that fails is replaced by reading the rows of the other statement through.
TEST_P(QueryThreadTest, TheCountComesFromTheResultTheCountStatementOrTheRowsRead) {
    for (int i = 0; i < 2500; ++i)
        addFile(30370, "More" + std::to_string(i) + ".java");
    commit();
    struct CountCase {
        const char* name;
        const char* sql;
        const char* count;
        const char* readToCount;
        std::int32_t expected;
    };
    // SELECT 77 is a decoy: the expected 9 shows that a result which fits one batch is counted
    // itself. File numbers run from 1 to 2501, so those above 1000 are 1501.
    const CountCase cases[] = {
        {"one-batch-tells-its-rows", "SELECT QZFileName FROM QZFILE WHERE QZFileID < 10",
         "SELECT 77", "", 9},
        {"more-rows-are-counted", "SELECT QZFileName FROM QZFILE", "SELECT COUNT(*) FROM QZFILE",
         "", 2501},
        {"the-count-alone", "", "SELECT COUNT(*) FROM QZFILE WHERE QZFileID > 1000", "", 1501},
        {"a-failing-count-reads-the-rows", "", "SELECT COUNT(*) FROM NoSuchTable",
         "SELECT QZFileID FROM QZFILE", 2501},
    };
    for (const CountCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TQZQueryThread> thread = worker(row.sql);
        // worker() adds the text even when it is empty, so the list is cleared to leave no result
        // statement at all.
        if (*row.sql == '\0')
            thread->SQL.clear();
        thread->CountSQL.add(row.count);
        if (*row.readToCount != '\0')
            thread->ReadToCount.add(row.readToCount);
        thread->start();
        waitUntilDone(*thread);
        EXPECT_EQ(thread->Error, "");
        EXPECT_EQ(thread->HitCount, row.expected);
    }
    // With neither a result statement nor one to read through, a failing count has no replacement:
    // the error stays and HitCount is -1.
    std::unique_ptr<TQZQueryThread> failing = worker("");
    failing->SQL.clear();
    failing->CountSQL.add("SELECT COUNT(*) FROM NoSuchTable");
    failing->start();
    waitUntilDone(*failing);
    EXPECT_NE(failing->Error, "");
    EXPECT_EQ(failing->HitCount, -1);
}

// The workers' ConnectDB runs while this thread asks the engine for its
// shared object and walks its database names (a ThreadSanitizer build shows
// any access the engine's mutex does not cover).
TEST_P(QueryThreadTest, WorkersConnectWhileTheEngineServesTheUiThread) {
    std::vector<std::unique_ptr<TQZQueryThread>> threads;
    for (int i = 0; i < 6; ++i) {
        threads.push_back(worker("SELECT QZFileName FROM QZFILE"));
        threads.back()->start();
    }
    // Starts as true so that the body runs at least once, even when the six workers have already
    // finished.
    bool running = true;
    while (running) {
        TQZDataAccessInterface* shared = engine->ConnectDB(database, false);
        EXPECT_EQ(shared, db);
        shared->DisConnect(false, true);
        EXPECT_NE(engine->GetSourceDBName(true, false, false), "");
        running = false;
        for (const auto& t : threads)
            running = running || !t->done();
    }
    std::vector<TQZDataAccessInterface*> objects;
    for (const auto& t : threads) {
        t->join();
        EXPECT_EQ(t->Error, "");
        ASSERT_NE(t->ResultDataSet, nullptr);
        EXPECT_EQ(t->ResultDataSet->recordCount(), 1);
        objects.push_back(t->DataAccess.get());
    }
    // Equal pointers would stand next to each other after sorting, and unique would then return an
    // earlier position. The threads are still alive in the vector, so no address can have been
    // used twice.
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(std::unique(objects.begin(), objects.end()), objects.end());
}

INSTANTIATE_TEST_SUITE_P(Providers, QueryThreadTest,
                         ::testing::Values(Provider::SQLite, Provider::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Provider::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace
