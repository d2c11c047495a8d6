// The program end to end: a batch load from the command line into the default
// SQLite source database of a fresh program folder, and the failures that end
// it with a non-zero status.

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/TempFolder.h>

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class BatchLoadTest : public ::testing::Test {
protected:
    // Runs the built program in the test's program folder; answers its exit status.
    int runProgram(const QStringList& arguments, QString* errors = nullptr) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTRANE_HOME", QString::fromStdString(home.path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(QString(VN_BIN_DIR) + "/Veltrane", arguments);
        EXPECT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        if (errors)
            *errors = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // The default source database, as the first start creates it.
    std::unique_ptr<TQZDataAccessInterface> database() {
        auto db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", nullptr);
        db->Connect("Provider=SQLite;Data Source=" + home.file("VNDataBases/VUZoruriviZI.db"));
        return db;
    }

    // A package folder of links to the built packages, for BPLPATH: leaving one out
    // or adding a broken one changes what the start finds.
    std::string packageFolder(const std::vector<std::string>& leaveOut,
                              const std::string& brokenName = "") {
        std::string folder = home.file("packages") + "/";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(VN_BIN_DIR)) {
            std::string name = entry.path().filename().string();
            if (!name.starts_with("QZLIB") ||
                std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
                continue;
            std::filesystem::create_symlink(entry.path(), folder + name);
        }
        if (!brokenName.empty())
            home.write("packages/" + brokenName, "this is no shared library");
        home.write("VN.ini", "[Application]\r\nBPLPATH=" + folder + "\r\n");
        return folder;
    }

    testsupport::TempFolder home;
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};

TEST_F(BatchLoadTest, LoadsAFolderIntoTheDefaultDatabaseAndEnds) {
    testsupport::TempFolder src;
    src.write("LIB1/PROG1.nat", "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\nEND\n");
    src.write("LIB1/sub/PROG2.nat", "WRITE 'X'\nEND\n");
    src.write("LIB1/readme.txt", "not a source\n");
    {
        auto db = database();
        db->QZLOAD_Append("FOLDER", src.file("LIB1"), "SYS", "", "", "APP");
        db->Commit(true, false);
    }
    QString errors;
    EXPECT_EQ(runProgram({"LOAD_INTO_DB_NAMED", "VUZoruriviZI"}, &errors), 0)
        << errors.toStdString();
    auto db = database();
    EXPECT_EQ(db->GetCount(db->GetTable("QZFILE")), 2);
    std::string log = testsupport::TempFolder::readFile(home.file("LoadLog.txt"));
    EXPECT_NE(log.find("*** Load into Database 'VUZoruriviZI' started at "), std::string::npos);
    EXPECT_NE(log.find("*** Load Finished at "), std::string::npos);
}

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

TEST_F(BatchLoadTest, AnUnknownDocumentTypeEndsWithAFailure) {
    QString errors;
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Unknown document type")) << errors.toStdString();
}

TEST_F(BatchLoadTest, TheFirstStartWritesTheDefaultSettings) {
    runProgram({"ab"});
    std::string settings = testsupport::TempFolder::readFile(home.file("VN.ini"));
    EXPECT_TRUE(settings.starts_with("; Comment lines start with a semi-colon.\r\n"));
}

TEST_F(BatchLoadTest, ARunnableStartupScriptRunsAndAMissingOneIsIgnored) {
    std::string script =
        home.write("VNOnStartup.sh", "#!/bin/sh\necho ran > \"$VELTRANE_HOME/marker\"\n");
    ::chmod(script.c_str(), 0700);
    runProgram({"ab"});
    EXPECT_TRUE(home.exists("marker"));
}

TEST_F(BatchLoadTest, ABrokenCorePackageEndsTheStartAndAMissingViewerIsIgnored) {
    packageFolder({"QZLIB1000.so"}, "QZLIB0999.so");
    QString errors;
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("CheckPackages: Cannot load package")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("QZLIB0999.so")) << errors.toStdString();

    // Without the broken one, the missing viewer package does not stop the start.
    std::filesystem::remove(home.file("packages/QZLIB0999.so"));
    EXPECT_EQ(runProgram({"ab"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Unknown document type")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("CheckPackages")) << errors.toStdString();
}

TEST_F(BatchLoadTest, AQueryDocumentRequestsAQueryWindow) {
    QString errors;
    // The query window refuses a document it cannot read; the start fails with its text.
    EXPECT_NE(runProgram({"x.VNQ"}, &errors), 0);
    EXPECT_TRUE(errors.contains("Query")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Unknown document type")) << errors.toStdString();
}

} // namespace
