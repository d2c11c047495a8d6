// The settings dialogs as the engine opens them by their tool names, on an
// engine started the way the program starts it; and a source database added in
// the Source Databases dialog with a connection string to a private PostgreSQL
// server, which the engine connects and a batch load loads a folder into.

#include "SettingsFixture.h"

#include <workbench/TQZSourceDatabases.h>

#include <QListWidget>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>

#include <platform/Exception.h>
#include <platform/Package.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The initializer runs before main, which registers the environment in time for the first test.
// GoogleTest takes ownership of the object, so nothing here deletes it; the variable exists only
// for that side effect.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

// Runs each test against a started engine with two plug-in packages loaded. The packages are
// declared before the engine, so they are still loaded when it is destroyed.
class EngineSettingsDialogsTest : public settingstest::SettingsTest {
protected:
    void SetUp() override {
        packages.push_back(workbenchtest::binPackage("QZLIB0220uc.so"));
        packages.push_back(workbenchtest::binPackage("QZLIB0550.so"));
        engine = workbenchtest::startEngine({"LangDef_Natural"});
    }
    // The window was built with a pointer to the engine, so it has to go first.
    void TearDown() override {
        window.reset();
        engine.reset();
    }

    // Counts over a connection of its own: what ConnectDB returns for true is owned here and freed
    // on return, whereas the tests keep only a plain pointer to what it returns for false.
    std::int32_t count(const std::string& database, const std::string& table) {
        std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB(database, true));
        return other->GetCount(other->GetTable(table));
    }

    testsupport::TempFolder tree;
    std::vector<platform::Package> packages;
    std::unique_ptr<TQZBaseFunctions> engine;
    std::unique_ptr<TQZFormInterface> window;
};

TEST_F(EngineSettingsDialogsTest, ADatabaseAddedInTheDialogIsConnectedAndLoadedInto) {
    testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
    const std::string connection =
        server.loopbackConnectionString(server.createDatabase("sourcedbs"));
    // Guards the checks further down that the password is not shown: without a password in the
    // string they would pass without proving anything.
    ASSERT_NE(connection.find(server.password()), std::string::npos);

    // The seeded default row is there; the user adds a second one through the dialog.
    window = std::make_unique<TQZFormInterface>(nullptr, engine.get(), "", "", "View [1]");
    bool shown = false;
    // Must be armed before OpenToolWindow, which does not return until the modal dialog is closed.
    // The timer then fires inside the dialog's own event loop and plays the user.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TQZSourceDatabases*>(QApplication::activeModalWidget());
        // A failing ASSERT leaves only this lambda, not the test. The flag set after it tells the
        // test body whether the dialog was really found.
        ASSERT_NE(form, nullptr) << "the engine opened no Source Databases dialog";
        shown = true;
        EXPECT_EQ(form->parentWidget(), window.get());
        EXPECT_EQ(form->dbdQZ_DBTYPE->count(), 2);
        form->cbAdd_DB->click();
        // Selects what the box holds, so that the typed name replaces it instead of being added to
        // it.
        form->dbeQZ_DBNAME->selectAll();
        QTest::keyClicks(form->dbeQZ_DBNAME, "Pg");
        form->dbdQZ_DBTYPE->setCurrentIndex(form->dbdQZ_DBTYPE->findText("OLEuc"));
        // setCurrentIndex does not emit activated, and setText further down does not emit
        // textEdited; Qt keeps both for the user's own actions. They are emitted by hand so that
        // the dialog notices the changes.
        emit form->dbdQZ_DBTYPE->activated(form->dbdQZ_DBTYPE->currentIndex());
        form->dbeQZ_DBCONNSTRING->setText(QString::fromStdString(connection));
        emit form->dbeQZ_DBCONNSTRING->textEdited(form->dbeQZ_DBCONNSTRING->text());
        form->cbSave->click();
        // The streamed front() is evaluated only when the expectation fails, so it is never called
        // on an empty list.
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
        // Saved and browsing: the password is not on the screen.
        EXPECT_FALSE(form->dbeQZ_DBCONNSTRING->text().contains(server.password()));
        EXPECT_TRUE(form->dbeQZ_DBCONNSTRING->text().contains("Password=*****"));
        form->cbClose->click();
    });
    // Makes this window the current one; the dialog is expected to take it as its parent.
    engine->WindowActivated(window.get());
    engine->OpenToolWindow("SourceDatabases");
    ASSERT_TRUE(shown);
    ASSERT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();

    const std::vector<settingstest::Db> stored =
        settingstest::storedRows(home.file("QZLIB0110.bin"));
    ASSERT_EQ(stored.size(), 2u);
    // The file keeps the full connection string, password included, although the dialog showed it
    // masked. Pg comes first here even though it was added second.
    EXPECT_EQ(stored[0], (settingstest::Db{"Pg", "OLEuc", connection, false}));
    EXPECT_EQ(stored[1].name, "VUZoruriviZI");
    EXPECT_TRUE(stored[1].isDefault);
    // Only the owner may read or write the file, which matters because it now holds a password.
    EXPECT_EQ(permissions("QZLIB0110.bin"),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The engine reaches the new database by its name, and a batch load fills it.
    TQZDataAccessInterface* db = engine->ConnectDB("Pg", false);
    ASSERT_NE(db, nullptr);
    tree.write("app/HELLO.nat", "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\nMOVE 'HELLO' TO "
                                "#A\nWRITE #A\nEND\n");
    // The folder to load is named by a row in the database itself, so it has to be committed
    // before the batch load is started on "Pg".
    db->QZLOAD_Append("FOLDER", tree.file("app"), "Sys", "Server", "Here", "App");
    db->Commit(true, false);
    db->DisConnect(false, false);
    EXPECT_EQ(engine->NewWindow("Load", "Pg", "", nullptr, ""), "");
    EXPECT_EQ(engine->exitStatus(), 0);
    // One source file was written to the folder, so exactly one QZFILE row is expected.
    EXPECT_EQ(count("Pg", "QZFILE"), 1);
    EXPECT_GT(count("Pg", "QZOBJECT"), 0);
    EXPECT_GT(count("Pg", "QZWORD"), 0);
    for (const std::string& text : dialogs.texts())
        EXPECT_EQ(text.find(server.password()), std::string::npos) << text;
}

// Saving such a row succeeds without a message; the lack of a plug-in shows up only when the
// engine tries to connect.
TEST_F(EngineSettingsDialogsTest, ATypeWithoutItsPlugInStaysListedAndFailsToConnect) {
    window = std::make_unique<TQZFormInterface>(nullptr, engine.get(), "", "", "View [1]");
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TQZSourceDatabases*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->cbAdd_DB->click(); // of the first type, "Access"
        form->dbeQZ_DBNAME->selectAll();
        QTest::keyClicks(form->dbeQZ_DBNAME, "Old");
        form->cbSave->click();
        form->cbClose->click();
    });
    engine->WindowActivated(window.get());
    engine->OpenToolWindow("SourceDatabases");
    EXPECT_TRUE(dialogs.texts().empty());
    try {
        engine->ConnectDB("Old", false);
        // Reached only if ConnectDB did not throw. It records a failure without throwing, so the
        // handler below does not swallow it.
        ADD_FAILURE() << "a database of type Access connected";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "ConnectDB: No data-access plug-in for the database type 'Access'");
    }
}

TEST_F(EngineSettingsDialogsTest, EachToolNameOpensItsDialogOverTheCurrentWindow) {
    struct Case {
        const char* tool;
        const char* className;
        const char* title;
    };
    const Case cases[] = {
        {"SourceDatabases", "TQZSourceDatabases", "Source Databases"},
        {"Languages", "TQZLanguages", "Languages"},
        {"Editors", "TQZEditors", "Editors"},
        {"OtherSettings", "TQZOtherSettings", "Other Settings"},
        {"Repositories", "TQZRepositories", "Repositories"},
    };
    window = std::make_unique<TQZFormInterface>(nullptr, engine.get(), "", "", "View [1]");
    engine->WindowActivated(window.get());
    // Kept as text, so that the comparison at the end notices any rewrite that changes the
    // settings, whichever dialog caused it.
    const std::string settingsBefore = read("VN.ini");
    ASSERT_FALSE(settingsBefore.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        std::string seen;
        QStringList languages;
        // A single-shot timer fires once, so every tool needs its own, armed before its dialog
        // opens.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            // The meta object gives the class the dialog really has, so the test needs no header
            // for the other dialogs.
            seen = dialog->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), c.title);
            EXPECT_EQ(dialog->parentWidget(), window.get());
            // findChild gives null for a dialog without this list; the names then stay empty and
            // are not checked below.
            if (auto* list = dialog->findChild<QListWidget*>("dblLANGUAGES")) {
                for (int i = 0; i < list->count(); ++i)
                    languages << list->item(i)->text();
            }
            // Ends the modal loop; without it OpenToolWindow would not return.
            dialog->close();
        });
        engine->OpenToolWindow(c.tool);
        EXPECT_EQ(seen, c.className);
        if (std::string(c.tool) == "Languages" || std::string(c.tool) == "Editors") {
            // The engine was started with LangDef_Natural alone, so no other language may be
            // listed.
            EXPECT_EQ(languages, QStringList{"Natural"});
        }
    }
    EXPECT_TRUE(dialogs.texts().empty());
    // The stores the dialogs closed still answer the engine's look-ups.
    EXPECT_EQ(engine->GetLanguageName(20550), "Natural");
    EXPECT_EQ(engine->GetSourceDBName(true, false, true), "VUZoruriviZI");
    EXPECT_EQ(read("VN.ini"), settingsBefore); // nothing was changed, so nothing written
}

} // namespace
