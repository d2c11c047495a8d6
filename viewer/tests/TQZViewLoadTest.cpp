// A view opened through the engine on a database loaded from real COBOL
// sources: the engine creates it by name and fills it, the use log gets its
// line, a change to an unreachable database and back leaves it working, and a
// picture of it is kept.

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <workbench/tests/ProgramHomeFixture.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZSourceDB.h>

#include <platform/Package.h>

#include <tests/support/Screenshot.h>
#include <tests/support/TempFolder.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs one view against a database that the engine itself loads from two COBOL programs and four
// copybooks. The constructor writes the settings and database list and then starts the engine;
// loadCorpus must run before a view is opened, as it fills Main and records the file count. The
// test opens the view by name, finds it among the application's windows and compares its root
// captions before and after a failed change of database.
const std::string kCorpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/cobol-carddemo/app";

class TQZViewLoadTest : public ::testing::Test, public workbenchtest::ProgramHome {
protected:
    // The settings and the database list are written before the engine starts. The log line
    // checked in the test depends on USERLOG=Yes. The path of Lost goes on below main.db, which is
    // a file and not a folder, so that database cannot be opened.
    TQZViewLoadTest() {
        home.write("VN.ini", "[APPLICATION]\r\nUSERLOG=Yes\r\n");
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), true},
             {"Lost", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db") + "/x.db",
              false}});
        engine = workbenchtest::startEngine<TQZBaseFunctions>({"LangDef_BULLCOB"});
    }
    // Ends the engine while the packages and the home folder of the base class still exist.
    ~TQZViewLoadTest() override { engine.reset(); }

    void loadCorpus() {
        const std::string folder = home.file("source");
        // The folder has to exist before the copying: only then does each copy land inside it
        // under its own file name.
        std::filesystem::create_directories(folder);
        for (const char* program : {"cbl/CBSTM03A.CBL", "cbl/CBSTM03B.CBL"})
            std::filesystem::copy(kCorpus + "/" + program, folder);
        for (const char* copybook :
             {"COSTM01.CPY", "CVACT03Y.cpy", "CUSTREC.cpy", "CVACT01Y.cpy"})
            std::filesystem::copy(kCorpus + "/cpy/" + copybook, folder);
        // The table is placed on the BULLCOB record before it is edited. The list names .cpy and
        // .CPY separately because the copybooks come with both spellings. If the record is not
        // found, the assertion leaves just this helper; fileCount then stays 0 and the test stops
        // at its own check of the count.
        platform::MemoryTable& languages = engine->CDS_LANGUAGES;
        ASSERT_TRUE(languages.locate("QZLanguageName", std::string("BULLCOB")));
        languages.edit();
        languages.setFieldValue("QZFileExtensions", std::string(".CBL;.cpy;.CPY;"));
        languages.post();
        TQZDataAccessInterface* db = engine->ConnectDB("Main", false);
        db->QZLOAD_Append("FOLDER", folder, "SYS", "", "", "APP");
        // The folder entry is committed before LoadDB is called. Its name SYS is the one that
        // later appears as the view's single root.
        db->Commit(true, false);
        engine->LoadDB(nullptr, "Main", true, false, "", "");
        // Counted while the connection is still held; db is not used after it is given back.
        fileCount = db->GetCount(db->GetTable("QZFILE"));
        db->DisConnect(false, true);
    }
    // Returns the first view among the top-level windows, or null if there is none, so it suits a
    // test with a single view.
    static TQZView* openView() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<TQZView*>(window))
                return view;
        return nullptr;
    }
    static std::vector<std::string> roots(const TQZView& view) {
        std::vector<std::string> captions;
        for (int i = 0; i < view.tvMain->topLevelItemCount(); ++i)
            captions.push_back(view.tvMain->topLevelItem(i)->text(0).toStdString());
        return captions;
    }

    // Both packages are declared before the engine, so they are there when the constructor starts
    // it and are destroyed after it.
    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    platform::Package cobol = workbenchtest::binPackage("QZLIB0570.so");
    std::unique_ptr<TQZBaseFunctions> engine;
    std::int32_t fileCount = 0;
};

TEST_F(TQZViewLoadTest, AViewOfTheLoadedProgramsThroughTheEngine) {
    loadCorpus();
    // Two programs and four copybooks make at least six files.
    ASSERT_GE(fileCount, 6);
    ASSERT_EQ(engine->NewWindow("View", "", "Main", nullptr, ""), "");
    TQZView* view = openView();
    ASSERT_NE(view, nullptr);
    // The load's system, with its placeholder.
    const std::vector<std::string> systems = {"SYS"};
    EXPECT_EQ(roots(*view), systems);
    EXPECT_EQ(view->WindowName, "SYS TD View");
    EXPECT_NE(testsupport::TempFolder::readFile(home.file("VN_UserLog.txt"))
                  .find(" View: System contains on Main"),
              std::string::npos);

    // File > Source Database to a database that cannot be reached, and back.
    {
        // The chooser is a stack object with the view as its parent, so the block ends its life
        // while the view still exists.
        TQZSourceDB chooser(view, engine.get());
        chooser.cbSourceDB->addItem("Lost");
        chooser.Accepted = true;
        view->SourceDB1Close(&chooser);
    }
    // The list is checked first because back needs at least one message.
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().back().find("Database NOT changed"), std::string::npos);
    EXPECT_EQ(view->SourceDBName, "Main");
    ASSERT_NE(view->DataAccess, nullptr);
    // A refresh after the refused change shows that the view can still read from Main: the roots
    // are fetched again and must be the same.
    view->RefreshCurrentView();
    EXPECT_EQ(roots(*view), systems);

    view->show();
    const QImage picture = view->grab().toImage();
    ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::screenshotFile("TQZView.png"))));
    EXPECT_GE(picture.width(), 1024);
    EXPECT_GE(picture.height(), 700);
}

} // namespace
