// A load killed half-way loses nothing and leaves nothing twice: the next load
// of the same tree ends with exactly the rows of a load that was never
// interrupted. Once for a batch load killed at some moment, and once for every
// commit of a load in turn, of a first load and of a load after a change.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the database holds, row for row, but what says where and when the
// load ran (folders, file and load times, the time of the last load). Package
// numbers are handed out once and never again while a connection lives, so a
// package file loaded twice numbers its rows on: they count by their order.
std::string contents(TQZDataAccessInterface& db) {
    std::vector<std::string> tables = testsupport::SourceLoad::defaultTables();
    std::erase(tables, "QZPACKAGE");
    tables.push_back("QZLOAD");
    return testsupport::dumpTables(db, tables) + "== QZATTRIBUTE\n" +
           testsupport::query(db, "SELECT QZAttributeID, QZAttributeType, QZAttributeName, "
                                  "QZIcon, QZDescriptionLink FROM QZATTRIBUTE WHERE "
                                  "QZAttributeType <> 0 ORDER BY QZAttributeID") +
           "== QZPACKAGE\n" +
           testsupport::query(
               db, "SELECT QZFileID, DENSE_RANK() OVER (ORDER BY QZPackageID), "
                   "RANK() OVER (ORDER BY QZContentCounter), QZPackageName, QZPackageType, "
                   "QZFileName, QZObjectIdentifier, QZObjectFileID, QZObjectID FROM QZPACKAGE "
                   "ORDER BY QZFileID, QZPackageID, QZContentCounter") +
           "== indexes\n" +
           testsupport::query(db, "SELECT name FROM sqlite_master WHERE type = 'index' "
                                  "ORDER BY name");
}

// The indexes of the tables a first load fills, read past the data access
// (whose connection would build those missing); -1 when unreadable.
int loadIndexes(const std::string& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name IN ('QZWORD', 'QZOBJECT', 'QZENTRY', 'QZROW', "
                               "'QZDATAFLOW')",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

class KilledLoadTest : public ::testing::Test {
protected:
    // A NATURAL tree big enough that a load takes a while.
    void writeTree() {
        for (int f = 0; f < 150; ++f) {
            std::string text = "DEFINE DATA LOCAL\n1 #A (A10)\n1 #B (N5)\nEND-DEFINE\n";
            for (int s = 0; s < 60; ++s)
                text += "MOVE 'TEXT " + std::to_string(s) + "' TO #A\nCALLNAT 'SUB" +
                        std::to_string(s % 7) + "' #A #B\n";
            text += "END\n";
            src.write("LIB" + std::to_string(f % 5) + "/P" + std::to_string(f) + ".nat", text);
        }
    }

    QProcess* startLoad(const testsupport::TempFolder& home) {
        auto* program = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTRANE_HOME", QString::fromStdString(home.path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->start(QString(VN_BIN_DIR) + "/Veltrane", {"LOAD_INTO_DB_NAMED", "VUZoruriviZI"});
        return program;
    }

    std::unique_ptr<TQZDataAccessInterface> database(const testsupport::TempFolder& home) {
        auto db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", nullptr);
        db->Connect("Provider=SQLite;Data Source=" + home.file("VNDataBases/VUZoruriviZI.db"));
        return db;
    }

    void prepare(const testsupport::TempFolder& home) {
        auto db = database(home);
        db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
        db->Commit(true, false);
    }

    std::int32_t rows(const testsupport::TempFolder& home) {
        auto db = database(home);
        return db->GetCount(db->GetTable("QZROW"));
    }

    testsupport::TempFolder src;
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};

TEST_F(KilledLoadTest, TheNextLoadEndsWithTheRowsOfAnUninterruptedOne) {
    writeTree();
    testsupport::TempFolder clean;
    prepare(clean);
    std::unique_ptr<QProcess> whole(startLoad(clean));
    ASSERT_TRUE(whole->waitForFinished(120000));
    ASSERT_EQ(whole->exitCode(), 0) << whole->readAll().toStdString();

    testsupport::TempFolder killed;
    prepare(killed);
    std::unique_ptr<QProcess> load(startLoad(killed));
    // Kill it once some files are loaded and others are not.
    bool midway = false;
    for (int wait = 0; wait < 6000 && !midway; ++wait) {
        std::string log = testsupport::TempFolder::readFile(killed.file("LoadLog.txt"));
        midway = log.find(" Files Loaded at ") != std::string::npos;
        if (!midway)
            QThread::msleep(5);
    }
    load->kill();
    load->waitForFinished(10000);
    EXPECT_TRUE(midway) << "the load ended before it could be interrupted";
    if (midway) {
        EXPECT_LT(rows(killed), rows(clean));
    }

    std::unique_ptr<QProcess> again(startLoad(killed));
    ASSERT_TRUE(again->waitForFinished(120000));
    ASSERT_EQ(again->exitCode(), 0) << again->readAll().toStdString();
    EXPECT_EQ(contents(*database(killed)), contents(*database(clean)));
}

// ---- A load stopped after each of its commits --------------------------------------

// A forked child starts threads of its own (painting uses a pool), and glib's
// slice allocator keeps locks that fork does not carry over sanely; plain
// malloc is safe across fork. Set before main, so before glib starts.
[[maybe_unused]] const int kPlainGlibAllocation = ::setenv("G_SLICE", "always-malloc", 1);

// The exit status of a program that the data access ended after the commit
// VELTRANE_TEST_EXIT_AFTER_COMMIT names.
constexpr int kEndedAfterCommit = 86;

const std::vector<std::string> kJava = {"QZLIB0370.so"};
const char* const kContents = "contents.txt";
const std::vector<std::string> kJavaFunctions = {"LangDef_Java"};

// Calls enough to pass the resolution's count of 50 rows within one file.
std::string manyCalls() {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "        base.m" + std::to_string(i % 6) + "(" + std::to_string(i) + ");\n";
    return text;
}

// Base is called from the other file. Its second version moves its methods to
// other entry numbers, drops one that others call and adds one.
// Base also tests for its own class Part, in a way the resolution takes for a
// call: the word names no qualifier until the resolution writes the target's
// name into it, and with that name a second resolution chooses another target.
// And it calls Order, which comes after it, through the class name, which the
// incoming check of Order does not take for a use of Order.
std::string baseClass(bool second) {
    std::string text = "package shop;\n\nimport shop.orders.Order;\n\npublic class Base {\n"
                       "    public boolean test(Object o) {\n"
                       "        Order.audit(o);\n"
                       "        return o instanceof Part\n"
                       "            && o != null;\n"
                       "    }\n";
    if (second)
        text += "    public int first(int n) {\n        return n;\n    }\n";
    for (int m = 0; m < 6; ++m) {
        if (second && m == 4)
            continue;
        text += "    public int m" + std::to_string(m) + "(int n) {\n        return n + " +
                std::to_string(m) + ";\n    }\n";
    }
    return text + "    static final class Part {\n        Part(int n) {\n        }\n    }\n}\n";
}

const char* const kOrder = R"(package shop.orders;

import shop.Base;

public class Order extends Base {
    private Base base = new Base();

    public static void audit(Object o) {
    }

    public int total(int n) {
        return m1(n) + base.m4(n);
    }

    public void all() {
)";

const char* const kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<projectDescription>
	<name>Shop</name>
</projectDescription>
)";

// A batch load echoes its log to standard error; a hundred loads say nothing new.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(::dup(2)) {
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, 2);
        ::close(nothing);
    }
    ~QuietStandardError() {
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

class CommitPointTest : public ::testing::Test {
protected:
    void writeTree() {
        writeBase(false);
        source.write("shop/orders/Order.java", kOrder + manyCalls() + "    }\n}\n");
        source.write("shop/.project", kProject);
    }
    // The versions differ in size, so a load sees the change whatever the clock.
    void writeBase(bool second) { source.write("shop/Base.java", baseClass(second)); }

    // Runs Step in a child process with standard error silenced; the child ends
    // with the status Step answers (1 when it throws).
    static pid_t inChild(const std::function<int()>& step) {
        // The child has only the thread that forks: pooled threads that painted
        // the parent's windows would be waited for there for ever.
        QThreadPool::globalInstance()->waitForDone();
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        int status = 1;
        {
            QuietStandardError quiet;
            try {
                status = step();
            } catch (...) {
            }
        }
        ::_exit(status);
    }

    static int exitStatus(pid_t child) {
        int status = 0;
        if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // A load of the tree in Home that the data access ends right after the
    // commit number Commit; status 0 when the load ended before it.
    pid_t startStoppedLoad(const std::string& home, long commit, bool firstLoad) {
        return inChild([&] {
            testsupport::SourceLoad load(home, kJava, kJavaFunctions);
            if (firstLoad)
                load.addLoadFolder(source.path());
            ::setenv("VELTRANE_TEST_EXIT_AFTER_COMMIT", std::to_string(commit).c_str(), 1);
            load.loadFolders();
            return 0;
        });
    }

    // One more whole load of Home, which leaves what the database then holds in
    // the file kContents.
    static pid_t startReload(const std::string& home) {
        return inChild([&] {
            testsupport::SourceLoad load(home, kJava, kJavaFunctions);
            load.loadFolders();
            std::ofstream(home + "/" + kContents) << contents(load.db());
            return 0;
        });
    }

    // Stops a load after each of its commits in turn, loads again and compares
    // with Expected; a few commits at once, each in a program folder of its own.
    // Start holds the database each stopped load begins with (empty for a first
    // load). Answers the number of commits.
    long everyCommit(const std::string& start, const std::string& expected) {
        constexpr long kAtOnce = 4;
        for (long first = 1;; first += kAtOnce) {
            std::vector<std::unique_ptr<testsupport::TempFolder>> homes;
            std::vector<pid_t> loads;
            for (long commit = first; commit < first + kAtOnce; ++commit) {
                homes.push_back(std::make_unique<testsupport::TempFolder>());
                if (!start.empty())
                    std::filesystem::copy_file(start, homes.back()->file("main.db"));
                loads.push_back(startStoppedLoad(homes.back()->path(), commit, start.empty()));
            }
            std::vector<int> ends;
            for (pid_t load : loads)
                ends.push_back(exitStatus(load));
            for (std::size_t i = 0; i < homes.size(); ++i) {
                if (ends[i] == kEndedAfterCommit)
                    stoppedIndexes.insert(loadIndexes(homes[i]->file("main.db")));
            }
            std::vector<pid_t> reloads;
            for (std::size_t i = 0; i < homes.size(); ++i)
                reloads.push_back(ends[i] == kEndedAfterCommit ? startReload(homes[i]->path()) : 0);
            std::vector<int> reloadEnds;
            for (pid_t reload : reloads)
                reloadEnds.push_back(exitStatus(reload));
            for (std::size_t i = 0; i < homes.size(); ++i) {
                const long commit = first + static_cast<long>(i);
                SCOPED_TRACE("stopped after commit " + std::to_string(commit));
                if (ends[i] == 0)
                    return commit - 1;
                EXPECT_EQ(ends[i], kEndedAfterCommit) << "the stopped load failed";
                EXPECT_EQ(reloadEnds[i], 0) << "the next load failed";
                const std::string again =
                    testsupport::TempFolder::readFile(homes[i]->file(kContents));
                EXPECT_EQ(again, expected);
                if (ends[i] != kEndedAfterCommit || again != expected)
                    return commit;
            }
        }
    }

    testsupport::TempFolder source;
    // How many indexes of the load tables each stopped load left.
    std::set<int> stoppedIndexes;
};

TEST_F(CommitPointTest, ALoadStoppedAfterAnyCommitIsCompletedByTheNext) {
    writeTree();
    testsupport::TempFolder cleanHome;
    testsupport::TempFolder saved;
    const std::string firstDatabase = saved.file("first.db");
    std::string first;
    {
        testsupport::SourceLoad load(cleanHome.path(), kJava, kJavaFunctions);
        load.load(source.path());
        first = contents(load.db());
        // The tree spans files, objects, the intermediate commit and the package stage.
        EXPECT_GT(std::stol(testsupport::scalar(
                      load.db(), "SELECT COUNT(*) FROM QZDEPENDENCIES d JOIN QZFILE f ON "
                                 "f.QZFileID = d.QZFromFileID WHERE f.QZFileName = 'Order.java'")),
                  50);
        EXPECT_NE(testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZPACKAGE"), "0");
    }
    std::filesystem::copy_file(cleanHome.file("main.db"), firstDatabase);
    writeBase(true);
    std::string second;
    {
        testsupport::SourceLoad load(cleanHome.path(), kJava, kJavaFunctions);
        load.loadFolders();
        second = contents(load.db());
    }
    ASSERT_NE(first, second);

    const int allIndexes = loadIndexes(firstDatabase);
    ASSERT_GT(allIndexes, 1);
    writeBase(false);
    {
        SCOPED_TRACE("a first load");
        EXPECT_GT(everyCommit("", first), 20);
        // It wrote its files without the indexes, and was stopped while it
        // built them too.
        EXPECT_TRUE(stoppedIndexes.contains(0));
        EXPECT_TRUE(std::any_of(stoppedIndexes.begin(), stoppedIndexes.end(),
                                [&](int n) { return n > 0 && n < allIndexes; }));
    }
    writeBase(true);
    {
        SCOPED_TRACE("a load after a change");
        EXPECT_GT(everyCommit(firstDatabase, second), 10);
    }
}

} // namespace
