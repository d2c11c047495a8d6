// A default source database whose file cannot be made (its folder is not
// writable): the window says so, offers the chooser, and when the user keeps
// the database it stays open without rows, answers searches with a message
// and closes cleanly. Run as an ordinary user, since root writes anywhere.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <core/TQZSourceDB.h>

#include <tests/support/Unprivileged.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class QueryConnectionFailureTest : public querytest::QueryFixture {};

TEST_F(QueryConnectionFailureTest, AnUnwritableDefaultDatabaseAsksForAnother) {
    const std::string folder = home.path() + "/VNDataBases";
    ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
    testsupport::giveToCheckingUser(home.path());
    testsupport::giveToCheckingUser(folder);
    testsupport::runUnprivileged([&] {
        start();
        std::vector<std::string> listed;
        QTimer::singleShot(0, [&listed] {
            auto* chooser = qobject_cast<TQZSourceDB*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr) << "no source-database chooser";
            for (int i = 0; i < chooser->cbSourceDB->count(); ++i)
                listed.push_back(chooser->cbSourceDB->itemText(i).toStdString());
            // The user keeps the database: no other one is picked.
            chooser->cbOKSave->click();
        });
        ASSERT_EQ(engine->NewWindow("Query", "", "", nullptr, ""), "");
        auto* window = qobject_cast<TQZQuery*>(engine->currentWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(listed, std::vector<std::string>{"VUZoruriviZI"});

        const std::vector<std::string> texts = dialogs.texts();
        ASSERT_EQ(texts.size(), 1u);
        const std::string head = "Could not connect to Database VUZoruriviZI\rError: ConnectDB: ";
        const std::string tail = "\rChoose another Source Database";
        EXPECT_EQ(texts[0].rfind(head, 0), 0u) << texts[0];
        EXPECT_TRUE(texts[0].ends_with(tail)) << texts[0];
        EXPECT_NE(texts[0].find(folder), std::string::npos) << texts[0];

        EXPECT_EQ(window->windowTitle(), "Veltrane - Query [1] on VUZoruriviZI");
        EXPECT_TRUE(window->FindRows.empty());
        EXPECT_TRUE(window->InRows.empty());
        EXPECT_EQ(window->DataAccess, nullptr);

        const std::string refusal =
            "Not connected to Source Database VUZoruriviZI: choose one with File > Source "
            "Database...";
        EXPECT_EQ(engine->DoMakro("Wizard Search", "CUSTNO", ""), refusal);
        dialogs.clear();
        window->cbSearch->click();
        window->Search1->trigger();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{refusal, refusal}));

        window->close();
        flushDeletes();
        EXPECT_EQ(engine->currentWindow(), nullptr);
    });
}

} // namespace
