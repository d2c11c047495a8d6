// Save As into a folder the user may not write: one message, no file and no
// temporary file left, and the window keeps its name and document. Run as an
// ordinary user, since root writes anywhere.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <tests/support/Unprivileged.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class QuerySaveFailureTest : public querytest::QueryFixture {};

TEST_F(QuerySaveFailureTest, SaveAsIntoAFolderWithoutWritePermission) {
    const std::string folder = home.path() + "/ReadOnly";
    ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
    testsupport::giveToCheckingUser(home.path());
    testsupport::giveToCheckingUser(folder);
    testsupport::runUnprivileged([&] {
        start();
        ASSERT_EQ(engine->NewWindow("Query", "", "", nullptr, ""), "");
        auto* window = qobject_cast<TQZQuery*>(engine->currentWindow());
        ASSERT_NE(window, nullptr);
        const std::string name = window->WindowName;
        const std::string title = window->windowTitle().toStdString();
        QTimer::singleShot(0, [&folder] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            dialog->selectFile(QString::fromStdString(folder + "/Orders.vnq"));
            static_cast<QDialog*>(dialog)->accept();
        });
        window->SaveAs1->trigger();
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_NE(dialogs.texts()[0].find(folder), std::string::npos) << dialogs.texts()[0];
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_EQ(window->WindowName, name);
        EXPECT_EQ(window->windowTitle().toStdString(), title);
        EXPECT_TRUE(window->FileName.empty());
        EXPECT_FALSE(window->Save1->isEnabled());
        window->close();
        flushDeletes();
    });
}

} // namespace
