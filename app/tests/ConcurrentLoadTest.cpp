// Two runs into one source database at once, as a scheduler's nightly load
// meets a user's: the one that comes second does not start, says why and
// fails, and the database ends with exactly the rows of one load. A killed load
// leaves no lock behind. Every case runs on SQLite and on the private
// PostgreSQL server, the program's batch load in a process of its own against
// a load of the engine in this process, which a test holds at a chosen point.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>
#include <engine/TQZLoadProgress.h>

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>
#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>
#include <tests/support/TempFolder.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// Initialised before main runs, because googletest wants its environments added before the tests
// start. Googletest owns the object and deletes it, and the pointer is never read here.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

using ::testing::HasSubstr;
using ::testing::Not;

enum class Backend { SQLite, PostgreSQL };

// Where the load in this process is held while the second run is tried.
enum class Phase { LoadFiles, Dependencies };

// The refusal's text up to the open bracket. The tests append the holder's name and ", started ",
// so they check who holds the lock but leave the time that follows unchecked.
const std::string kRefused =
    "Load into Database 'Main' not started: another load into it is running (";

// The exit code stays -1 for a program that crashed or was killed, so it can't be taken for a
// success.
struct Finished {
    int exitCode = -1;
    std::string errors;
};

// Each table's rows as text lines, sorted; the load times left out.
using Rows = std::map<std::string, std::vector<std::string>>;

// Compared ahead of the rows themselves, so that a mismatch prints table names and numbers.
std::map<std::string, std::size_t> counts(const Rows& rows) {
    std::map<std::string, std::size_t> result;
    for (const auto& [table, lines] : rows)
        result[table] = lines.size();
    return result;
}

// Asks every 10 ms and gives up after 60 seconds. The condition is tested before the clock, so one
// that already holds returns true without a sleep. It runs on the calling thread, and the sleep
// handles no Qt events.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 60000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// A progress line of a count that has begun: "  3 of 24 Files Loaded".
bool counting(const std::vector<std::string>& lines, const std::string& what) {
    // "  0 of 24 Files Loaded" is passed over, as nothing has been loaded yet. The two leading
    // spaces belong to the test: " 10 of 24 Files Loaded" does not start with "  0 of " and so
    // counts as begun.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.ends_with(what) && !line.starts_with("  0 of ");
    });
}

class TwoLoads : public ::testing::Test {
protected:
    // Prepares two databases with the same load folder and loads only Clean, whose rows become the
    // reference; Main is left for the test to load. The order matters: tree and stores are written
    // before the engine is initialised. A failed ASSERT merely returns from here, but since SetUp
    // calls this, googletest then skips the test body.
    void start(Backend backend) {
        m_backend = backend;
        if (backend == Backend::SQLite) {
            mainDatabase = "Provider=SQLite;Data Source=" + data.file("main.db");
            cleanDatabase = "Provider=SQLite;Data Source=" + data.file("clean.db");
        } else {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            mainDatabase = server.socketConnectionString(server.createDatabase("main"));
            cleanDatabase = server.socketConnectionString(server.createDatabase("clean"));
        }
        writeTree();
        saveStore(engineHome, {{"Main", mainDatabase}, {"Clean", cleanDatabase}});
        // The program gets a store of its own that knows Main alone; Clean is used by the engine
        // in this process only.
        saveStore(programHome, {{"Main", mainDatabase}});
        engine = std::make_unique<TQZBaseFunctions>(nullptr);
        engine->RegisterFunctionClass("OLEucDB");
        engine->RegisterFunctionClass("LangDef_Natural");
        engine->InitializeFunctions();
        // Programs and copy codes, the same for both programs.
        platform::MemoryTable& languages = engine->CDS_LANGUAGES;
        // The edit below changes the current record, so it must not go on unless the locate has
        // found Natural.
        ASSERT_TRUE(languages.locate("QZLanguageName", std::string("Natural")));
        languages.edit();
        languages.setFieldValue("QZFileExtensions", std::string(".NSP;.NSC;"));
        languages.post();
        for (const testsupport::TempFolder* home : {&engineHome, &programHome})
            languages.saveToFile(home->file("QZLIB0120.bin"));
        for (const char* name : {"Main", "Clean"}) {
            TQZDataAccessInterface* db = engine->ConnectDB(name, false);
            db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
            db->Commit(true, false);
        }
        // No progress object is passed, so nothing can hold this load; it runs to its end before
        // the reference rows are read.
        engine->LoadDB(nullptr, "Clean", true, false, "", "");
        clean = rows(cleanDatabase);
        ASSERT_GT(clean["QZDEPENDENCIES"].size(), 0u) << "the tree must have dependencies";
    }

    // Ends the engine while the packages, the dialog service and the environment variable held by
    // the other members are still in place.
    void TearDown() override { engine.reset(); }

    // NATURAL programs that include copy codes of the tree and perform
    // subroutines of their own; each line numbered, as NATURAL keeps it.
    void writeTree() {
        // Line numbers go up in tens, padded to four digits: the first line gets "0010", the
        // twelfth "0120". The padding needs numbers of at most four digits, thus at most 999
        // lines; the longest text here has 24.
        auto numbered = [](const std::vector<std::string>& lines) {
            std::string text;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string number = std::to_string((i + 1) * 10);
                text += std::string(4 - number.size(), '0') + number + "  " + lines[i] + "\n";
            }
            return text;
        };
        for (int c = 0; c < 4; ++c)
            src.write("LIB1/CC" + std::to_string(c) + ".NSC",
                      numbered({"MOVE 0 TO #COUNT", "WRITE 'COPIED'"}));
        // Even programs go to LIB1 and odd ones to LIB2, for instance LIB2/P3.NSP. The copy codes
        // lie in LIB1 only, so half of the programs include them from another library.
        for (int p = 0; p < 20; ++p) {
            std::vector<std::string> lines = {"DEFINE DATA LOCAL", "1 #COUNT (N3)", "END-DEFINE"};
            for (int s = 0; s < 4; ++s) {
                // Each program includes all four copy codes, starting at a different one: program
                // 2 takes CC2, CC3, CC0 and CC1.
                lines.push_back("INCLUDE CC" + std::to_string((p + s) % 4));
                lines.push_back("PERFORM SHOW" + std::to_string(s));
            }
            for (int s = 0; s < 4; ++s) {
                lines.push_back("DEFINE SUBROUTINE SHOW" + std::to_string(s));
                lines.push_back("  WRITE #COUNT");
                lines.push_back("END-SUBROUTINE");
            }
            lines.push_back("END");
            src.write("LIB" + std::to_string(p % 2 + 1) + "/P" + std::to_string(p) + ".NSP",
                      numbered(lines));
        }
    }

    static void saveStore(const testsupport::TempFolder& home,
                          const std::vector<std::pair<std::string, std::string>>& databases) {
        // This short-lived instance only lends its databases table, so the file is written with
        // the table's own field layout.
        TQZBaseFunctions designed(nullptr);
        platform::MemoryTable& table = designed.CDS_DATABASES;
        table.open();
        for (const auto& [name, connection] : databases) {
            table.append();
            table.setFieldValue("QZ_DBNAME", name);
            table.setFieldValue("QZ_DBTYPE", std::string("OLEuc"));
            table.setFieldValue("QZ_DBCONNSTRING", connection);
            // Exactly one entry is the default, as both stores contain Main once.
            table.setFieldValue("QZ_DBDEFAULT", name == "Main");
            table.post();
        }
        table.saveToFile(home.file("QZLIB0110.bin"));
    }

    std::unique_ptr<TQZDataAccessInterface> connect(const std::string& connectionString) {
        auto db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", nullptr);
        db->Connect(connectionString);
        return db;
    }

    // Reads through a new connection and not the engine's, so it sees what a load has committed
    // rather than what is still pending in its session.
    Rows rows(const std::string& connectionString) {
        std::unique_ptr<TQZDataAccessInterface> db = connect(connectionString);
        Rows result;
        const std::pair<const char*, const char*> tables[] = {
            {"QZFILE", ""},
            {"QZATTRIBUTE", " WHERE QZAttributeType <> 0"}, // type 0 holds the load time
            {"QZOBJECT", ""},
            {"QZENTRY", ""},
            {"QZROW", ""},
            {"QZWORD", ""},
            {"QZPACKAGE", ""},
            {"QZDEPENDENCIES", ""},
            {"QZDATAFLOW", ""}};
        for (const auto& [table, where] : tables) {
            platform::StringList sql;
            sql.add(std::string("SELECT * FROM ") + table + where);
            std::unique_ptr<core::DataSet> found = db->GetQuery(nullptr, sql, true);
            // Creates the entry even when the table is empty, so the table still appears in the
            // counts, with 0.
            std::vector<std::string>& lines = result[table];
            for (; !found->eof(); found->next()) {
                std::string line;
                for (std::int32_t i = 0; i < found->fieldCount(); ++i) {
                    // The name is put into upper case first because PostgreSQL folds unquoted
                    // names to lower case.
                    if (platform::upperCase(found->fieldName(i)) != "QZLOADTIME")
                        line += found->value(i).toString() + "\t";
                }
                lines.push_back(line);
            }
            // The query has no ORDER BY, so the database may return the rows in any order. Sorting
            // makes two loads comparable and keeps duplicates, so a row loaded twice still shows
            // as a difference.
            std::sort(lines.begin(), lines.end());
        }
        return result;
    }

    void expectOneCleanLoad() {
        const Rows now = rows(mainDatabase);
        EXPECT_EQ(counts(now), counts(clean));
        EXPECT_TRUE(now == clean) << "the rows differ from those of one clean load";
    }

    // Returns without waiting for the program to start or end. The child inherits this process's
    // environment, in which VELTRANE_HOME names the engine's folder, so it has to be overwritten.
    // If a test returns early, the QProcess destructor kills a program that still runs.
    std::unique_ptr<QProcess> startProgram(const QStringList& arguments) {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTRANE_HOME", QString::fromStdString(programHome.path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(environment);
        program->start(QString(VN_BIN_DIR) + "/Veltrane", arguments);
        return program;
    }

    // Waits up to two minutes. The check is an EXPECT because an ASSERT can't be used in a
    // function that returns a value.
    static Finished finish(QProcess& program) {
        EXPECT_TRUE(program.waitForFinished(120000)) << "the program did not end";
        Finished result;
        result.errors = program.readAllStandardError().toStdString();
        if (program.exitStatus() == QProcess::NormalExit)
            result.exitCode = program.exitCode();
        return result;
    }

    // The temporary pointer lives until the whole expression ends, so the process object outlasts
    // finish().
    Finished runProgram(const QStringList& arguments) { return finish(*startProgram(arguments)); }

    // Loads Main in this process and runs during() once inside that load, at
    // the first report after which reached() holds for the progress lines; the
    // load waits there until during() returns.
    void loadHolding(const std::function<bool(const std::vector<std::string>&)>& reached,
                     const std::function<void()>& during) {
        TQZLoadProgress progress(nullptr);
        bool ran = false;
        QTimer hook;
        // With an interval of zero the timer fires whenever the load lets Qt handle events. The
        // slot runs on the load's own thread, inside LoadDB, which is why the load can't go on
        // before the slot returns.
        hook.setInterval(0);
        QObject::connect(&hook, &QTimer::timeout, [&] {
            if (ran || !reached(progress.model().lines()))
                return;
            // Set, and the timer stopped, before during() is called, so that events handled within
            // it can't start it a second time.
            ran = true;
            hook.stop();
            during();
        });
        hook.start();
        engine->LoadDB(&progress, "Main", true, false, "", "");
        // Without this check a load that never showed the awaited line would pass with no second
        // run tried.
        EXPECT_TRUE(ran) << "the load ended before it reached the point";
    }

    // A repository script that holds the program's load until release().
    void holdProgramInScript() {
        // The script reports itself by creating the file "started", then looks for the file
        // "release" every 0.02 seconds. Both lie in the data folder, which this process can reach
        // too.
        const std::string script =
            src.write("hold.sh", "#!/bin/sh\n: > '" + data.file("started") + "'\nwhile [ ! -e '" +
                                     data.file("release") + "' ]; do sleep 0.02; done\n");
        // The file needs the owner's execute permission to be started as a program.
        ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
        TQZDataAccessInterface* db = engine->ConnectDB("Main", false);
        // Added to Main's load list after the reference load of Clean has been taken, and
        // committed so that the other process can see it.
        db->QZLOAD_Append("REP", script, "", "", "", "");
        db->Commit(true, false);
    }
    bool programHeld() const { return data.exists("started"); }
    void release() const { data.write("release", ""); }

    // PostgreSQL ends the session of a killed program once it sees the socket
    // closed; SQLite's lock went with the process.
    bool loadLockGone() {
        if (m_backend == Backend::SQLite)
            return true;
        platform::StringList sql;
        // The two numbers must stay equal to those of the lock a load takes; with others the count
        // would be 0 at once and the wait would prove nothing. The view lists locks of the whole
        // server.
        sql.add("SELECT COUNT(*) FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND "
                "classid = 22094 AND objid = 3");
        std::unique_ptr<core::DataSet> found = connect(mainDatabase)->GetQuery(nullptr, sql, true);
        return found->value(0).toInt32() == 0;
    }

    // Each process has its own home and therefore its own log, which lets a test tell whose run
    // was refused.
    std::string programLog() const {
        return testsupport::TempFolder::readFile(programHome.file("LoadLog.txt"));
    }
    std::string engineLog() const {
        return testsupport::TempFolder::readFile(engineHome.file("LoadLog.txt"));
    }

    testsupport::TempFolder src;
    testsupport::TempFolder data;
    testsupport::TempFolder engineHome;
    testsupport::TempFolder programHome;
    // Declared after engineHome, whose path it needs, and before the packages and the engine, so
    // they already find the variable set.
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", engineHome.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
    // Both packages are declared before the engine. Members are destroyed in reverse order, so the
    // engine goes before the packages do.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    platform::Package natural = platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0550.so");
    std::unique_ptr<TQZBaseFunctions> engine;
    std::string mainDatabase;
    std::string cleanDatabase;
    Rows clean;

private:
    Backend m_backend = Backend::SQLite;
};

std::string backendText(Backend backend) {
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// ---- The program's run comes second ------------------------------------------

struct SecondRun {
    const char* name;
    Phase phase;         // of the first load when the second run starts
    const char* options; // the batch load's option; empty for a plain load
};

// Googletest finds this by argument type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const SecondRun& run, std::ostream* out) {
    *out << run.name;
}

constexpr SecondRun kSecondRuns[] = {
    {"LoadDuringLoadFiles", Phase::LoadFiles, ""},
    {"LoadDuringDependencies", Phase::Dependencies, ""},
    {"RebuildDuringLoadFiles", Phase::LoadFiles, "Rebuild all Dependencies"},
    {"RebuildDuringDependencies", Phase::Dependencies, "Rebuild all Dependencies"},
};

// Two backends and four second runs make eight tests.
class ProgramSecondTest : public TwoLoads,
                          public ::testing::WithParamInterface<std::tuple<Backend, SecondRun>> {
protected:
    void SetUp() override { start(std::get<0>(GetParam())); }
};

TEST_P(ProgramSecondTest, IsRefusedAndTheFirstLoadEndsAsIfAlone) {
    const SecondRun& second = std::get<1>(GetParam());
    QStringList arguments = {"LOAD_INTO_DB_NAMED", "Main"};
    // A plain load passes no third argument at all, rather than an empty one.
    if (*second.options != '\0')
        arguments << second.options;
    Finished refused;
    // The second run starts and ends within the hold, so its refusal is complete before the first
    // load moves on.
    loadHolding(
        [&](const std::vector<std::string>& lines) {
            return second.phase == Phase::LoadFiles
                       ? counting(lines, " Files Loaded")
                       : counting(lines, " Files Checked for Dependencies");
        },
        [&] { refused = runProgram(arguments); });

    EXPECT_NE(refused.exitCode, 0);
    // The holder is this test program.
    EXPECT_THAT(refused.errors, HasSubstr(kRefused + "app_tests, started "));
    EXPECT_THAT(programLog(), HasSubstr(kRefused + "app_tests, started "));
    // Must stand before the third run, which writes this very line into the same log.
    EXPECT_THAT(programLog(), Not(HasSubstr("*** Load into Database 'Main' started")));
    expectOneCleanLoad();

    // The same command now succeeds, so the first load has given up its lock, and loading the tree
    // again must not add rows.
    Finished third = runProgram({"LOAD_INTO_DB_NAMED", "Main"});
    EXPECT_EQ(third.exitCode, 0) << third.errors;
    EXPECT_THAT(programLog(), HasSubstr("*** Load into Database 'Main' started"));
    expectOneCleanLoad();
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramSecondTest,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::ValuesIn(kSecondRuns)),
                         [](const ::testing::TestParamInfo<std::tuple<Backend, SecondRun>>& info) {
                             // Gives names such as "SQLite_LoadDuringLoadFiles"; googletest
                             // accepts only letters, digits and underscores, and each name must be
                             // unique.
                             return backendText(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- The program's run comes first ---------------------------------------------

class ProgramFirstTest : public TwoLoads, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(ProgramFirstTest, ALoadStartedMeanwhileIsRefusedAndTheProgramEndsAsIfAlone) {
    holdProgramInScript();
    std::unique_ptr<QProcess> first = startProgram({"LOAD_INTO_DB_NAMED", "Main"});
    // Once the script has created its file, the program is known to be in the middle of its load
    // and stays there until release().
    ASSERT_TRUE(waitFor([&] { return programHeld(); }))
        << first->readAllStandardError().toStdString();

    // A plain load and a rebuild are both tried against the same held load. LoadDB must throw; if
    // it returns, the failure is recorded and the loop goes on.
    for (const char* options : {"", "Rebuild all Dependencies"}) {
        SCOPED_TRACE(options);
        try {
            engine->LoadDB(nullptr, "Main", true, false, "", options);
            ADD_FAILURE() << "the second load ran";
        } catch (const platform::Exception& refusal) {
            EXPECT_THAT(refusal.what(), HasSubstr(kRefused + "Veltrane, started "));
        }
    }
    EXPECT_THAT(engineLog(), HasSubstr(kRefused + "Veltrane, started "));

    // Has to come before finish(), which would otherwise wait for a program that is itself waiting
    // for the script.
    release();
    Finished done = finish(*first);
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    expectOneCleanLoad();

    engine->LoadDB(nullptr, "Main", true, false, "", "");
    expectOneCleanLoad();
}

TEST_P(ProgramFirstTest, AKilledLoadLeavesNoLockBehind) {
    holdProgramInScript();
    std::unique_ptr<QProcess> first = startProgram({"LOAD_INTO_DB_NAMED", "Main"});
    ASSERT_TRUE(waitFor([&] { return programHeld(); }))
        << first->readAllStandardError().toStdString();
    // On Unix this sends SIGKILL, so the program gets no chance to release anything itself.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // The script the killed program started runs on; it must not hold the lock.
    ASSERT_TRUE(waitFor([&] { return loadLockGone(); }));

    EXPECT_NO_THROW(engine->LoadDB(nullptr, "Main", true, false, "", ""));
    // The orphaned script still polls for this file and would go on running without it.
    release();
    expectOneCleanLoad();
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramFirstTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return backendText(info.param);
                         });

} // namespace
