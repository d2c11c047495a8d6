#pragma once
// A fresh program folder with the source databases "Main" (a real SQLite file),
// "Second" (another one) and "Lost" (a file below a file, which cannot be made), an engine
// started on it that records the windows and uses asked of it and counts its
// connections, two further uses of Main as other windows would hold them, and
// a view made the way the engine makes it.

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <workbench/tests/ProgramHomeFixture.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/Package.h>

#include <tests/support/RecordingEngine.h>
#include <tests/support/SourceRows.h>

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Counts the successful connections by database name, and the windows that
// reported their activation.
class CountingEngine : public RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    TQZDataAccessInterface* ConnectDB(const std::string& DBName, bool NewConnection) override {
        TQZDataAccessInterface* db = RecordingEngine::ConnectDB(DBName, NewConnection);
        ++connections[DBName];
        return db;
    }
    void WindowActivated(QObject* Sender) override {
        ++activations;
        RecordingEngine::WindowActivated(Sender);
    }
    std::map<std::string, int> connections;
    int activations = 0;
};

class ViewFixture : public ::testing::Test,
                    public workbenchtest::ProgramHome,
                    public testsupport::SourceRows {
protected:
    ViewFixture() {
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), true},
             {"Second", "OLEuc", "Provider=SQLite;Data Source=" + home.file("second.db"), false},
             {"Lost", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db") + "/lost.db",
              false}});
        engine = workbenchtest::startEngine<CountingEngine>();
        db = engine->ConnectDB("Main", false);
        engine->ConnectDB("Main", false);
        second = engine->ConnectDB("Second", false);
        engine->ConnectDB("Second", false);
        engine->connections.clear();
    }
    ~ViewFixture() override { view.reset(); }

    // A view on the database, filled as NewWindow fills it.
    TQZView& open(const std::string& database = "Main") {
        view = std::make_unique<TQZView>(nullptr, engine.get(), "", database, "View [1]");
        view->RefreshContent(nullptr, nullptr, "");
        return *view;
    }
    std::vector<std::string> roots() const {
        std::vector<std::string> captions;
        for (int i = 0; i < view->tvMain->topLevelItemCount(); ++i)
            captions.push_back(view->tvMain->topLevelItem(i)->text(0).toStdString());
        return captions;
    }

    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    std::unique_ptr<CountingEngine> engine;
    TQZDataAccessInterface* second = nullptr;
    std::unique_ptr<TQZView> view;
};
