#pragma once
// A fresh program folder with the SQLite source database "Main", scripted
// message boxes, an engine that records its use log, and a spreadsheet
// controller made the way the engine makes it, driving the recording fake.

#include "FakeSpreadsheet.h"

#include <office/TQZExcelController.h>
#include <office/TQZWorkListEdit.h>

#include <workbench/tests/ProgramHomeFixture.h>

#include <core/TQZItems.h>

#include <tests/support/RecordingEngine.h>
#include <tests/support/SourceRows.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ControllerFixture : public ::testing::Test,
                          public workbenchtest::ProgramHome,
                          public testsupport::SourceRows {
protected:
    static constexpr std::int32_t kNatural = 20550;

    ControllerFixture() {
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), true}});
        engine = workbenchtest::startEngine<RecordingEngine>();
        db = engine->ConnectDB("Main", false);
        platform::MemoryTable& languages = engine->CDS_LANGUAGES;
        languages.append();
        languages.setFieldValue("QZLanguageID", kNatural);
        languages.setFieldValue("QZEditorStartCommand", std::string("edit {file}"));
        languages.setFieldValue("QZEditorName", std::string("Editor"));
        languages.setFieldValue("QZFindShortcutKey", std::string("^F"));
        languages.post();
        controller = std::make_unique<TQZExcelController>(nullptr, engine.get(), "", "Main", "");
        controller->setProgramStarter([state = state]() -> std::unique_ptr<
                                                          office::WorkListSpreadsheet> {
            if (state->startFails)
                throw platform::Exception("no program");
            ++state->starts;
            return std::make_unique<officetest::FakeSpreadsheet>(state);
        });
    }
    ~ControllerFixture() override { controller.reset(); }

    // The file PROG.NSP: object PROG, its entry MAIN (2) and statement 5 in it.
    std::int32_t addProgram() {
        const std::int32_t file = addFile(kNatural, "PROG.NSP");
        addObject(file, 1, kNatural, "PROG", "PROGRAM", 1);
        addEntry(file, 1, 2, "MAIN");
        addRow(file, 1, 2, 5, "   MOVE A TO B\t");
        return file;
    }

    // The program started with these workbooks open and visible.
    void running(std::vector<officetest::FakeBook> Books) {
        controller->Excel = std::make_unique<officetest::FakeSpreadsheet>(state);
        state->visible = true;
        state->books = std::move(Books);
        state->journal.clear();
        engine->uses.clear();
        dialogs.clear();
    }
    void request(const std::string& Command, QObject* Sender = nullptr) {
        controller->RefreshContent(db, Sender, Command);
    }
    // Runs Body on the row dialog once it is shown modally.
    void onDialog(std::function<void(TQZWorkListEdit&)> Body) {
        QTimer::singleShot(0, [Body] {
            auto* dialog = qobject_cast<TQZWorkListEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the row dialog is not shown";
            Body(*dialog);
        });
    }
    officetest::FakeSheet& sheet(int Book = 1, int Sheet = 1) { return state->sheet(Book, Sheet); }

    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    std::unique_ptr<RecordingEngine> engine;
    std::shared_ptr<officetest::FakeState> state = std::make_shared<officetest::FakeState>();
    std::unique_ptr<TQZExcelController> controller;
};

// A hand-over list as the query window builds it: levels 0, 1, 2 … and empty texts.
inline std::unique_ptr<TQZItems> handOver(const std::vector<TQZItem>& Items) {
    auto list = std::make_unique<TQZItems>();
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const TQZItem& item = Items[i];
        list->AddItem(item.FileID, 0, 0, 0, 0, item.ObjectID, item.EntryID, item.StatementID, 0);
        list->AddLevel(static_cast<std::int32_t>(i));
        list->AddText("");
    }
    return list;
}

inline TQZItem item(std::int32_t File, std::int32_t Object = 0, std::int32_t Entry = 0,
                    std::int32_t Statement = 0) {
    return TQZItem(File, 0, 0, 0, 0, Object, Entry, Statement, 0);
}
