#pragma once
// The Load dialog on a fresh program folder: an engine started the way the
// program starts it, with the real database plug-in and real SQLite source
// databases ("Main" the default, "Second", and "Broken", whose file cannot be
// made), scripted message boxes, and helpers that answer the folder browser
// and the file dialog the way a user would.

#include "ProgramHomeFixture.h"

#include <workbench/TQZLoad.h>
#include <workbench/TQZLoadRow.h>
#include <workbench/TQZRepositoryRow.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace loadtest {

using Button = platform::DialogButton;

// Runs `step` on the modal dialog of type Dialog as soon as it is shown.
template <class Dialog> void whenShown(std::function<void(Dialog*)> step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog of the expected kind";
        step(dialog);
    });
}

// One QZLOAD row as stored.
using LoadRow =
    std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

class LoadDialogTest : public ::testing::Test, public workbenchtest::ProgramHome {
protected:
    void SetUp() override {
        packages.push_back(workbenchtest::binPackage("QZLIB0220uc.so"));
        for (const std::string& name : languagePackages())
            packages.push_back(workbenchtest::binPackage(name));
        std::vector<workbenchtest::Db> rows;
        for (const auto& row : databases())
            rows.push_back({row[0], "OLEuc", row[1], row[2] == "default"});
        workbenchtest::saveDatabases(home.file("QZLIB0110.bin"), rows);
        engine = workbenchtest::startEngine(languages());
        db = engine->ConnectDB("Main", false);
    }

    void TearDown() override {
        dialog.reset();
        ownerWindow.reset();
        engine.reset();
    }

    // The source databases of the store: name, connection string, "default" or "".
    virtual std::vector<std::vector<std::string>> databases() const {
        return {{"Main", "Provider=SQLite;Data Source=" + home.file("main.db"), "default"},
                {"Second", "Provider=SQLite;Data Source=" + home.file("second.db"), ""},
                {"Broken", "Provider=SQLite;Data Source=/proc/no-such-folder/x.db", ""}};
    }

    // The language packages and registrations of the engine; a load test adds its own.
    virtual std::vector<std::string> languagePackages() const { return {}; }
    virtual std::vector<std::string> languages() const { return {}; }

    // A document window on a source database, to own the dialog.
    QWidget* ownerOn(const std::string& database) {
        ownerWindow =
            std::make_unique<TQZFormInterface>(nullptr, engine.get(), "", database, "View [1]");
        return ownerWindow.get();
    }

    TQZLoad& open(QWidget* owner = nullptr) {
        dialog = std::make_unique<TQZLoad>(owner, engine.get());
        return *dialog;
    }

    void store(const std::string& type, const std::string& from, const std::string& system = "",
               const std::string& computerType = "", const std::string& location = "",
               const std::string& application = "", TQZDataAccessInterface* into = nullptr) {
        TQZDataAccessInterface* target = into != nullptr ? into : db;
        target->QZLOAD_Append(type, from, system, computerType, location, application);
        target->Commit(true, false);
    }

    // QZLOAD as a second connection of its own sees it: only what was committed.
    std::vector<LoadRow> committedRows(const std::string& database = "Main") {
        std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB(database, true));
        std::vector<LoadRow> rows;
        std::int32_t t = other->GetTable("QZLOAD");
        auto v = [&](const char* field) {
            return other->GetFieldValue(t, other->GetField(t, field)).toString();
        };
        if (other->SelectBegin(t, "QZLoadType <> ''")) {
            do
                rows.emplace_back(v("QZLoadType"), v("QZLoadFrom"), v("QZSystemName"),
                                  v("QZComputerType"), v("QZComputerLocation"),
                                  v("QZApplicationName"));
            while (other->SelectNext(t));
        }
        return rows;
    }

    // A real folder below the test's folder; answers its path.
    std::string folder(const std::string& name) const {
        std::string path = tree.file(name);
        std::filesystem::create_directories(path);
        return path;
    }

    // Presses Add of the folders and chooses `path` in the folder browser.
    void addFolder(const std::string& path, std::string* browsedFrom = nullptr) {
        whenShown<QFileDialog>([path, browsedFrom](QFileDialog* browser) {
            if (browsedFrom != nullptr)
                *browsedFrom = browser->directory().absolutePath().toStdString();
            browser->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(browser)->accept();
        });
        dialog->cbAdd_FOLDER->click();
    }

    // Presses Add of the scripts and chooses `path` in the file dialog.
    void addScript(const std::string& path) {
        whenShown<QFileDialog>([path](QFileDialog* chooser) {
            chooser->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(chooser)->accept();
        });
        dialog->cbAdd_REP->click();
    }

    // Fills the new (last) folder row.
    void fillNewRow(const std::string& system, const std::string& type,
                    const std::string& location, const std::string& application) {
        TQZLoadRow* row = dialog->FolderRows.back();
        row->cbSystemName->setCurrentText(QString::fromStdString(system));
        row->cbComputerType->setCurrentText(QString::fromStdString(type));
        row->cbComputerLocation->setCurrentText(QString::fromStdString(location));
        row->cbApplicationName->setCurrentText(QString::fromStdString(application));
    }

    std::vector<std::string> shownPaths() const {
        std::vector<std::string> paths;
        for (TQZLoadRow* row : dialog->FolderRows)
            paths.push_back(row->tbLoadFrom->text().toStdString());
        return paths;
    }

    std::vector<std::string> shownScripts() const {
        std::vector<std::string> paths;
        for (TQZRepositoryRow* row : dialog->RepRows)
            paths.push_back(row->tbGetCommand->text().toStdString());
        return paths;
    }


    testsupport::TempFolder tree;
    std::vector<platform::Package> packages;
    std::unique_ptr<TQZBaseFunctions> engine;
    TQZDataAccessInterface* db = nullptr;
    std::unique_ptr<TQZFormInterface> ownerWindow;
    std::unique_ptr<TQZLoad> dialog; // goes before its owner window
};

} // namespace loadtest
