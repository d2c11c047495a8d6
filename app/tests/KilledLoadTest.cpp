// A load killed half-way loses nothing and leaves nothing twice: the next load
// of the same tree ends with exactly the rows of a load that was never
// interrupted.

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/TempFolder.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace {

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

    std::map<std::string, std::int32_t> counts(const testsupport::TempFolder& home) {
        auto db = database(home);
        std::map<std::string, std::int32_t> result;
        for (const char* table :
             {"QZFILE", "QZOBJECT", "QZENTRY", "QZROW", "QZWORD", "QZDATAFLOW", "QZATTRIBUTE"})
            result[table] = db->GetCount(db->GetTable(table));
        return result;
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
        EXPECT_LT(counts(killed)["QZROW"], counts(clean)["QZROW"]);
    }

    std::unique_ptr<QProcess> again(startLoad(killed));
    ASSERT_TRUE(again->waitForFinished(120000));
    ASSERT_EQ(again->exitCode(), 0) << again->readAll().toStdString();
    EXPECT_EQ(counts(killed), counts(clean));
}

} // namespace
