#pragma once
// A fresh program folder with the source databases "Main" (a real SQLite file),
// "Second" (another one) and "Lost" (a file below a file, which cannot be made), an engine
// started on it that records the windows and uses asked of it and counts its
// connections, two further uses of Main as other windows would hold them, and
// a view made the way the engine makes it.

#include "HandOverDump.h"

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <workbench/tests/ProgramHomeFixture.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Package.h>
#include <platform/Text.h>

#include <tests/support/RecordingEngine.h>
#include <tests/support/SourceRows.h>

#include <QTreeWidget>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Counts the successful connections by database name and the windows that
// reported their activation, keeps every column of each hand-over list, and
// records the object information and the macros asked of it instead of
// showing the dialog or passing the macro on.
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
    std::string NewWindow(const std::string& Kind, const std::string& FileName,
                          const std::string& SourceDBName, QObject* Sender,
                          const std::string& Mode) override {
        const auto* list = dynamic_cast<const TQZItems*>(Sender);
        lists.push_back(list != nullptr ? viewertest::handOverLines(*list)
                                        : std::vector<std::string>());
        return RecordingEngine::NewWindow(Kind, FileName, SourceDBName, Sender, Mode);
    }
    void ShowObjectInformation(const std::string& SourceDBName, const std::string& ObjectName,
                               std::int32_t FileID, std::int32_t ObjectID) override {
        informations.push_back(SourceDBName + "|" + ObjectName + "|" + std::to_string(FileID) +
                               "|" + std::to_string(ObjectID));
    }
    // The macros windows send on to the engine's current window.
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override {
        macros.push_back(Name + "|" + Param1 + "|" + Param2);
        return "answer of " + Name;
    }
    std::map<std::string, int> connections;
    int activations = 0;
    std::vector<std::vector<std::string>> lists; // by request
    std::vector<std::string> informations;
    std::vector<std::string> macros;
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
    // An attribute row with its icon and description link; answers its identifier.
    std::int32_t attribute(std::int32_t type, const std::string& name, std::int32_t icon,
                           const std::string& link = "") {
        db->QZATTRIBUTE_Append(type, name);
        const std::int32_t id = db->LastAttributeID;
        const std::int32_t table = db->GetTable("QZATTRIBUTE");
        EXPECT_TRUE(db->SelectBegin(table, "QZAttributeID = " + std::to_string(id)));
        db->SetFieldValue(table, db->GetField(table, "QZIcon"), icon);
        db->SetFieldValue(table, db->GetField(table, "QZDescriptionLink"), link);
        return id;
    }
    // From now on Main refuses to change the QZLOAD row loaded from the folder,
    // as a database may refuse any write.
    void refuseLoadRowChange(const std::string& from) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(home.file("main.db").c_str(), &raw), SQLITE_OK);
        const std::string trigger =
            "CREATE TRIGGER refuse BEFORE UPDATE ON QZLOAD WHEN OLD.QZLoadFrom = " +
            platform::quoteSql(from) + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        const int rc = sqlite3_exec(raw, trigger.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        ASSERT_EQ(rc, SQLITE_OK);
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
