// The program end to end: a batch load from the command line into the default
// SQLite source database of a fresh program folder, the repository scripts it
// refuses, and the failures that end it with a non-zero status.

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>
#include <tests/support/VirtualDisplay.h>

#include <QProcess>

#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh program folder and runs the real executable as a separate process, then
// looks at what it left behind: exit status, standard error, log files and database. The test
// process opens that database itself, through the data access package the fixture loads.
class BatchLoadTest : public ::testing::Test {
protected:
    // Runs the built program in the test's program folder; answers its exit status.
    // Root may list and read every folder, so a test of what the program cannot
    // reach runs it as the unprivileged checking user, who is given the folder.
    // With a display (":N") the program runs on that X server, as on a desktop.
    int runProgram(const QStringList& arguments, QString* errors = nullptr,
                   bool asCheckingUser = false, const std::string& display = "") {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program at the test's folder, so its settings, logs and databases land there
        // and not beside the executable.
        environment.insert("VELTRANE_HOME", QString::fromStdString(home.path()));
        environment.insert("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb");
        if (!display.empty())
            environment.insert("DISPLAY", QString::fromStdString(display));
        std::string programFolder = VN_BIN_DIR;
        // Without root the flag changes nothing: the test already runs as a user whom folder
        // permissions bind.
        if (asCheckingUser && testsupport::runsAsRoot()) {
            testsupport::giveTreeToCheckingUser(home.path());
            // The caller's home and runtime folder belong to another user, so HOME moves to the
            // test's folder and the runtime folder is dropped.
            environment.insert("HOME", QString::fromStdString(home.path()));
            environment.remove("XDG_RUNTIME_DIR");
            // That user may not reach the build: the program runs from a copy.
            if (!m_programCopy) {
                // Made once and kept for later runs in the same test, since several cases run the
                // program again.
                m_programCopy = std::make_unique<testsupport::CheckingUserFolder>();
                m_programCopy->addFilesOf(VN_BIN_DIR);
            }
            programFolder = m_programCopy->path();
            // Only options that are set are passed on, each adapted by the copy's
            // sanitizerOptions.
            for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
                if (environment.contains(name))
                    environment.insert(name, QString::fromStdString(m_programCopy->sanitizerOptions(
                                                 environment.value(name).toStdString())));
            }
            // Runs in the child between fork and exec, so the test process keeps its own user.
            // _exit leaves at once, without running exit handlers inherited from the test; status
            // 3 then shows as a failed run.
            program.setChildProcessModifier([] {
                if (!testsupport::becomeCheckingUser())
                    ::_exit(3);
            });
        }
        program.setProcessEnvironment(environment);
        program.start(QString::fromStdString(programFolder + "/Veltrane"), arguments);
        // Waits up to a minute. A failed expectation does not stop the function, so standard error
        // is still collected for the report.
        EXPECT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        if (errors)
            *errors = QString::fromUtf8(program.readAllStandardError());
        // A crash gives -1, which no ordinary exit code equals, so it cannot pass for an expected
        // failure with 1.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // The default source database, as the first start creates it.
    std::unique_ptr<TQZDataAccessInterface> database() {
        // Found by class name because the fixture's dataAccess member has loaded the package. The
        // caller owns the object, as no parent is given, and has to drop it before the fixture
        // unloads that package.
        auto db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", nullptr);
        db->Connect("Provider=SQLite;Data Source=" + home.file("VNDataBases/VUZoruriviZI.db"));
        return db;
    }

    // A package folder of links to the built packages, for BPLPATH: leaving one out
    // or adding a broken one changes what the start finds.
    std::string packageFolder(const std::vector<std::string>& leaveOut,
                              const std::string& brokenName = "") {
        // The closing slash is needed here, since link names are joined straight onto the folder.
        std::string folder = home.file("packages") + "/";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(VN_BIN_DIR)) {
            std::string name = entry.path().filename().string();
            // leaveOut holds whole file names such as "QZLIB1000.so"; files without the QZLIB
            // prefix are not linked at all.
            if (!name.starts_with("QZLIB") ||
                std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
                continue;
            std::filesystem::create_symlink(entry.path(), folder + name);
        }
        // The name decides what the broken file does: one that begins with QZLIB0 and ends in .so
        // counts as required and ends the start, while an optional name would be skipped.
        if (!brokenName.empty())
            home.write("packages/" + brokenName, "this is no shared library");
        // Written before the program runs, so the start finds this BPLPATH setting and searches
        // the folder of links.
        home.write("VN.ini", "[Application]\r\nBPLPATH=" + folder + "\r\n");
        return folder;
    }

    // What the database holds of one file.
    struct FileState {
        // Row and word counts show whether the content survived; the other two fields show whether
        // the file was processed again, even if the content came out the same.
        std::int64_t rows = 0;
        std::int64_t words = 0;
        std::int32_t loadTime = 0;
        std::string dependencyChecked;
    };
    // Every file of the default source database by its path.
    std::map<std::string, FileState> fileStates() {
        // Works in two passes: the first walks QZFILE and remembers each file with its ID, the
        // second counts its rows and words. That way the walk over the files has ended before the
        // counting selects begin.
        auto db = database();
        std::int32_t files = db->GetTable("QZFILE");
        auto count = [&](const std::string& table, std::int32_t fileID) {
            std::int32_t handle = db->GetTable(table);
            std::int64_t n = 0;
            // SelectBegin already stands on the first match when it answers true, hence the do
            // loop; with no match the count stays 0.
            if (db->SelectBegin(handle, "QZFileID = " + std::to_string(fileID))) {
                do
                    ++n;
                while (db->SelectNext(handle));
            }
            return n;
        };
        std::vector<std::pair<std::string, FileState>> read;
        std::vector<std::int32_t> ids;
        if (db->SelectBegin(files, "")) {
            do {
                // Reads a field of the row the walk currently stands on, so it is only valid
                // inside this loop.
                auto value = [&](const char* field) {
                    return db->GetFieldValue(files, db->GetField(files, field));
                };
                FileState state;
                state.loadTime = value("QZLoadTime").toInt32();
                state.dependencyChecked = value("QZDependencyChecked").toString();
                // The key is directory, slash and file name, which lets a test pick out the files
                // of a folder by prefix.
                read.emplace_back(
                    value("QZDirectory").toString() + "/" + value("QZFileName").toString(), state);
                ids.push_back(value("QZFileID").toInt32());
            } while (db->SelectNext(files));
        }
        std::map<std::string, FileState> states;
        for (std::size_t i = 0; i < read.size(); ++i) {
            read[i].second.rows = count("QZROW", ids[i]);
            read[i].second.words = count("QZWORD", ids[i]);
            states.insert(read[i]);
        }
        return states;
    }

    // One entry per line without its line break, so tests can compare whole lines and look at the
    // line before a match.
    std::vector<std::string> logLines() const {
        std::istringstream log(testsupport::TempFolder::readFile(home.file("LoadLog.txt")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so the package is unloaded before the folder goes.
    // The database helpers need dataAccess to be open, which is why it is a member and not opened
    // by each test.
    testsupport::TempFolder home;
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    // The program folder for the checking user, made by its first run.
    std::unique_ptr<testsupport::CheckingUserFolder> m_programCopy;
};

// Covers the plain successful load: an entry is put into the database, the program is run on it,
// and the result is read back.
TEST_F(BatchLoadTest, LoadsAFolderIntoTheDefaultDatabaseAndEnds) {
    testsupport::TempFolder src;
    src.write("LIB1/PROG1.nat", "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\nEND\n");
    src.write("LIB1/sub/PROG2.nat", "WRITE 'X'\nEND\n");
    src.write("LIB1/readme.txt", "not a source\n");
    {
        // The inner block closes the test's connection before the program opens the same SQLite
        // file; the other tests do likewise.
        auto db = database();
        db->QZLOAD_Append("FOLDER", src.file("LIB1"), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    QString errors;
    EXPECT_EQ(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, &errors), 0)
        << errors.toStdString();
    auto db = database();
    // PROG1.nat and sub/PROG2.nat make two: the subfolder is walked, and readme.txt is not taken
    // in.
    EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 2);
    std::string log = testsupport::TempFolder::readFile(home.file("LoadLog.txt"));
    EXPECT_NE(log.find("*** Load into Database 'VUZoruriviZI' started at "), std::string::npos);
    EXPECT_NE(log.find("*** Load Finished at "), std::string::npos);
}

// The folder is entered in the database but never created, so the load itself has to discover the
// problem.
TEST_F(BatchLoadTest, AMissingFolderEndsWithAFailureAndTheLogSaysWhy) {
    {
        auto db = database();
        db->QZLOAD_Append("FOLDER", home.file("nowhere"), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    EXPECT_NE(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}), 0);
    std::string log = testsupport::TempFolder::readFile(home.file("LoadLog.txt"));
    EXPECT_NE(log.find("LoadError: Folder " + home.file("nowhere")), std::string::npos) << log;
}

// Loads two files, then closes a folder in three ways and asks for a reload. A folder that cannot
// be listed must not be mistaken for an empty one, which would drop its files from the database.
TEST_F(BatchLoadTest, AFolderThatCannotBeListedFailsTheLoadAndKeepsItsFiles) {
    testsupport::TempFolder src;
    src.write("LIB1/PROG1.nat", "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\nEND\n");
    src.write("LIB1/sub/PROG2.nat", "WRITE 'X'\nWRITE 'Y'\nEND\n");
    {
        auto db = database();
        db->QZLOAD_Append("FOLDER", src.file("LIB1"), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    // The checking user has to own the sources: the owner bits of the modes below then apply to
    // the user running the program.
    testsupport::giveTreeToCheckingUser(src.path());
    QString errors;
    // Asserted, not just expected, because the cases compare against the result of this first
    // load.
    ASSERT_EQ(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, &errors, true), 0)
        << errors.toStdString();
    ASSERT_EQ(fileStates().size(), 2u);
    struct Case {
        const char* name;
        const char* folder;
        mode_t mode;
    };
    // Mode 0000 shuts the folder completely. Mode 0300 gives write and search but no read
    // permission, so known names inside can still be reached while listing fails.
    const Case cases[] = {
        {"closed-subfolder", "LIB1/sub", 0000},
        {"unreadable-subfolder", "LIB1/sub", 0300},
        {"unreadable-load-folder", "LIB1", 0300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = src.file(c.folder);
        // Taken anew for each case, since the successful load at the end of the previous round may
        // have changed the load times.
        const std::map<std::string, FileState> loaded = fileStates();
        const std::size_t logged = logLines().size();
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        // Even a reload of every file leaves the files of that folder as they were.
        int status = runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI", "Reload"}, &errors, true);
        // Opened again before anything is checked, so that a failed assertion does not leave a
        // closed folder behind for the clean-up.
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        EXPECT_NE(status, 0);
        EXPECT_TRUE(errors.contains("could not be listed")) << errors.toStdString();
        const std::vector<std::string> log = logLines();
        // The search starts at the number of lines counted before the run; an entry left by an
        // earlier case with the same folder cannot satisfy it.
        EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                            "  Cannot list the folder \"" + folder +
                                "\": Permission denied for File: "),
                  log.end());
        std::map<std::string, FileState> now = fileStates();
        ASSERT_EQ(now.size(), loaded.size());
        for (const auto& [path, before] : loaded) {
            SCOPED_TRACE(path);
            // A path that vanished would give an empty FileState here, whose zero counts then
            // differ from those before.
            const FileState& after = now[path];
            EXPECT_EQ(after.rows, before.rows);
            EXPECT_EQ(after.words, before.words);
            // Only files below the closed folder must be wholly untouched. With LIB1/sub closed
            // that is PROG2.nat alone, and PROG1.nat may get a new load time; with LIB1 closed it
            // is both.
            if (path.starts_with(folder + "/")) {
                EXPECT_EQ(after.loadTime, before.loadTime);
                EXPECT_EQ(after.dependencyChecked, before.dependencyChecked);
            }
        }
        // Listed again, the folder loads as before.
        EXPECT_EQ(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, &errors, true), 0)
            << errors.toStdString();
    }
}

// Enters one script per case in the load table and checks two things for each: whether its marker
// file appeared and whether the log refuses it. The two must be exact opposites.
TEST_F(BatchLoadTest, OnlyRepositoryScriptsThatNobodyElseCanChangeRun) {
    // A script leaves a marker named as it was started, so a link leaves its own.
    auto script = [&](const std::string& name, mode_t mode) {
        std::string path = home.write("scripts/" + name,
                                      "#!/bin/sh\ntouch \"$VELTRANE_HOME/ran-$(basename \"$0\")\"\n");
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    };
    struct Case {
        std::string name;
        std::string path;
        bool runs;
    };
    // The modes differ in one respect each: 0770 lets the group write, 0757 lets everyone else
    // write, and 0644 has no execute bit. 0755 may be read by all but changed only by its owner,
    // so it runs.
    std::vector<Case> cases = {
        {"private", script("private", 0700), true},
        {"readable-by-all", script("readable-by-all", 0755), true},
        {"group-writable", script("group-writable", 0770), false},
        {"world-writable", script("world-writable", 0757), false},
        {"not-executable", script("not-executable", 0644), false},
        {"missing", home.file("scripts/missing"), false},
        {"link", home.file("scripts/link"), false},
    };
    // The link leads to the script that is allowed to run, so its refusal can only come from its
    // being a link.
    std::filesystem::create_symlink(home.file("scripts/private"), home.file("scripts/link"));
    // Only root can give a file away. Mode 0700 would be accepted for a script of one's own, which
    // leaves the foreign owner as the reason for the refusal.
    if (testsupport::runsAsRoot()) {
        std::string foreign = script("foreign", 0700);
        testsupport::giveToCheckingUser(foreign);
        cases.push_back({"foreign", foreign, false});
    }
    testsupport::TempFolder src;
    src.write("PROG1.nat", "WRITE 'X'\nEND\n");
    {
        auto db = database();
        // The scripts are entered before the source folder, and the folder's file is expected in
        // the database at the end.
        for (const Case& c : cases)
            db->QZLOAD_Append("REP", c.path, "", "", "", "");
        db->QZLOAD_Append("FOLDER", src.path(), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    QString errors;
    // Refused scripts are logged but do not turn the exit status into a failure.
    EXPECT_EQ(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, &errors), 0)
        << errors.toStdString();
    const std::vector<std::string> log = logLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(home.exists("ran-" + c.name), c.runs);
        // An error entry is its text and, on the next line, the script it names.
        auto named = std::find(log.begin(), log.end(), "  " + c.path);
        // Both ends are checked before stepping back a line. A script that ran without an error
        // entry is not found, so refused is false, as expected for it.
        bool refused = named != log.begin() && named != log.end() &&
                       (named - 1)->starts_with("  The script is not run: ");
        EXPECT_EQ(refused, !c.runs);
    }
    // The load went on without the refused scripts.
    auto db = database();
    // The single file is PROG1.nat from the folder entry.
    EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 1);
}

// Runs three failing jobs without a display and, where one can be had, with one. Each must end
// with exactly 1 and leave its message in the log as well as on standard error.
TEST_F(BatchLoadTest, AFailedBatchJobTellsItsLogAndStandardErrorAndWaitsForNobody) {
    struct Job {
        const char* name;
        QStringList arguments;
        const char* log;
        const char* message;
    };
    // Only the first job depends on the missing folder entered below; the second names an unknown
    // database and the third lacks a measurement database.
    const Job jobs[] = {
        {"load-of-a-missing-folder", {"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, "LoadLog.txt",
         "LoadError: Folder "},
        {"rebuild-of-an-unknown-database", {"LOAD_INTO_DB_NAMED", "Nowhere", "REBUILD"},
         "LoadLog.txt", "LoadError: "},
        {"measure-without-a-measure-database", {"MEASURE_ON_DB_NAMED", "VUZoruriviZI"},
         "MeasureLog.txt", "[MEASURE] CONNECTIONSTRING of "},
    };
    {
        auto db = database();
        db->QZLOAD_Append("FOLDER", home.file("nowhere"), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    // Without Xvfb (./dev.sh deps installs it) the jobs run without a display only.
    const testsupport::VirtualDisplay screen;
    // The empty name stands for no display, which runProgram turns into the offscreen platform.
    std::vector<std::string> displays{""};
    if (!screen.name().empty())
        displays.push_back(screen.name());
    for (const std::string& display : displays) {
        for (const Job& job : jobs) {
            SCOPED_TRACE(std::string(job.name) + (display.empty() ? " without" : " with") +
                         " a display");
            // The log is removed before each run because the first two jobs share LoadLog.txt and
            // the text "LoadError: "; an older entry would otherwise hide a missing one. Removing
            // a file that does not exist is no error.
            std::filesystem::remove(home.file(job.log));
            QString errors;
            // A box on the display would wait for a click until the test gives up.
            EXPECT_EQ(runProgram(job.arguments, &errors, false, display), 1)
                << errors.toStdString();
            EXPECT_TRUE(errors.contains(job.message)) << errors.toStdString();
            EXPECT_NE(testsupport::TempFolder::readFile(home.file(job.log)).find(job.message),
                      std::string::npos);
        }
    }
}

// "ab" is shorter than the three letters of a document ending and is no batch command, so
// requestOfCommandLine throws. Tests below use the same argument to run the start up to that point
// and have it end by itself.
TEST_F(BatchLoadTest, AnUnknownDocumentTypeEndsWithAFailure) {
    QString errors;
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Unknown document type")) << errors.toStdString();
}

// The exit status is ignored here: the settings file has to be there although the start fails
// afterwards.
TEST_F(BatchLoadTest, TheFirstStartWritesTheDefaultSettings) {
    runProgram({"ab"});
    std::string settings = testsupport::TempFolder::readFile(home.file("VN.ini"));
    EXPECT_TRUE(settings.starts_with("; Comment lines start with a semi-colon.\r\n"));
}

// The program runs the script before it looks at the command line, so the marker appears even
// though "ab" is refused.
TEST_F(BatchLoadTest, ARunnableStartupScriptRunsAndAMissingOneIsIgnored) {
    std::string script =
        home.write("VNOnStartup.sh", "#!/bin/sh\necho ran > \"$VELTRANE_HOME/marker\"\n");
    ::chmod(script.c_str(), 0700);
    runProgram({"ab"});
    EXPECT_TRUE(home.exists("marker"));
}

// Sets the two kinds of package against each other: QZLIB1000.so is optional and left out,
// QZLIB0999.so matches the required pattern and cannot be loaded.
TEST_F(BatchLoadTest, ABrokenCorePackageEndsTheStartAndAMissingViewerIsIgnored) {
    packageFolder({"QZLIB1000.so"}, "QZLIB0999.so");
    QString errors;
    // Packages are loaded before the arguments are examined, so the package error is reported and
    // not the unknown document type.
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("CheckPackages: Cannot load package")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("QZLIB0999.so")) << errors.toStdString();

    // Without the broken one, the missing viewer package does not stop the start.
    std::filesystem::remove(home.file("packages/QZLIB0999.so"));
    // The status is 1 again, so only the text tells the cases apart: reaching the unknown document
    // type proves that CheckPackages got through.
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Unknown document type")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("CheckPackages")) << errors.toStdString();
}

// The capital letters also check that the ending is matched in any case. No x.VNQ is created in
// the test's folder, so the failure has to come from opening the window and not from choosing its
// kind.
TEST_F(BatchLoadTest, AQueryDocumentRequestsAQueryWindow) {
    QString errors;
    // The query window refuses a document it cannot read; the start fails with its text.
    EXPECT_NE(runProgram({"x.VNQ"}, &errors), 0);
    EXPECT_TRUE(errors.contains("Query")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Unknown document type")) << errors.toStdString();
}

} // namespace
