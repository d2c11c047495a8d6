// The Load dialog on a PostgreSQL source database of a private server: rows
// with quotes in their values are written, found and deleted, and a script
// added and cancelled leaves QZLOAD as another connection saw it before.

#include "LoadFixture.h"

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>

namespace {

// Registration has to happen before the tests run, so it sits in the initialiser of a
// namespace-scope constant. GoogleTest takes ownership of the environment, and the pointer is kept
// only to have something to initialise.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

using loadtest::Button;
using loadtest::LoadDialogTest;
using loadtest::LoadRow;

class LoadPostgresTest : public LoadDialogTest {
protected:
    // The connection string is stored before the base set-up runs, because databases() reads it
    // and would otherwise hand out an empty one.
    void SetUp() override {
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        m_connection = server.socketConnectionString(server.createDatabase("load"));
        LoadDialogTest::SetUp();
    }
    std::vector<std::vector<std::string>> databases() const override {
        std::vector<std::vector<std::string>> rows = LoadDialogTest::databases();
        rows.push_back({"Pg", m_connection, ""});
        return rows;
    }

private:
    std::string m_connection;
};

TEST_F(LoadPostgresTest, RowsWithQuotesAreWrittenFoundAndDeleted) {
    const std::string path = folder("o'neil's src");
    const std::string script = tree.write("get 'latest'.sh", "#!/bin/sh\n");
    TQZLoad& load = open(ownerOn("Pg"));
    // The owner's database leads the target list, so all that follows works on PostgreSQL.
    ASSERT_EQ(load.ddDATABASE->itemText(0), "Pg");
    ASSERT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    addFolder(path);
    fillNewRow("Sys'1", "Server", "", "App'1");
    load.cbSave_FOLDER->click();
    ASSERT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    const std::vector<LoadRow> folderOnly = {{"FOLDER", path, "Sys'1", "Server", "", "App'1"}};
    EXPECT_EQ(committedRows("Pg"), folderOnly);

    load.cbREP->setChecked(true);
    addScript(script);
    // The new script row is written but not committed, so the count seen from outside stays at the
    // folder row until Save.
    EXPECT_EQ(committedRows("Pg"), folderOnly);
    load.cbCancel_REP->click();
    EXPECT_EQ(committedRows("Pg"), folderOnly);
    EXPECT_TRUE(load.RepRows.empty());

    addScript(script);
    load.cbSave_REP->click();
    EXPECT_EQ(committedRows("Pg").size(), 2u);
    EXPECT_EQ(shownScripts(), std::vector<std::string>{script});

    load.FolderRows[0]->cbDelete->setChecked(true);
    // The answer is queued before the click, since the question comes up while the click is still
    // being handled.
    dialogs.script({Button::Yes});
    load.cbDelete_FOLDER->click();
    load.RepRows[0]->cbDelete->setChecked(true);
    dialogs.script({Button::Yes});
    load.cbDelete_REP->click();
    // The transcript is not cleared in this test: two texts mean the two delete questions and no
    // error message.
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_TRUE(committedRows("Pg").empty());
    EXPECT_TRUE(load.FolderRows.empty());
    EXPECT_TRUE(load.RepRows.empty());
}

} // namespace
