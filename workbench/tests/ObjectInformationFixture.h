#pragma once
// A fresh program folder whose one source database "Main" is a real SQLite file,
// an engine started on it that records the windows asked of it instead of
// opening them, and helpers that append files, objects, entries, rows, words
// and dependencies directly, so that any language can be covered without its
// plug-in.

#include "ProgramHomeFixture.h"

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/DosDateTime.h>
#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The real engine, except that NewWindow writes down what it was asked and
// answers what the test set for the kind.
class RecordingEngine : public TQZBaseFunctions {
public:
    using TQZBaseFunctions::TQZBaseFunctions;

    std::string NewWindow(const std::string& Kind, const std::string& FileName,
                          const std::string& SourceDBName, QObject* Sender,
                          const std::string& Mode) override {
        std::string items = "none";
        if (auto* list = dynamic_cast<TQZItems*>(Sender)) {
            items.clear();
            for (const TQZItem& item : list->Items)
                items += (items.empty() ? "" : ",") + item.GetItemID();
        }
        requests.push_back(Kind + "|" + FileName + "|" + SourceDBName + "|" + items + "|" + Mode);
        auto answer = answers.find(Kind);
        return answer == answers.end() ? std::string() : answer->second;
    }
    void LogUse(const std::string& /*Time*/, const std::string& Source,
                const std::string& Detail) override {
        uses.push_back(Source + "|" + Detail);
    }

    std::vector<std::string> requests;
    std::map<std::string, std::string> answers; // by kind; empty: success
    std::vector<std::string> uses;
};

class ObjectInformationFixture : public ::testing::Test, public workbenchtest::ProgramHome {
protected:
    ObjectInformationFixture() {
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), true}});
        engine = workbenchtest::startEngine<RecordingEngine>();
        db = engine->ConnectDB("Main", false);
    }

    static std::int32_t packed(int year, int month, int day, int hour, int minute) {
        return platform::encodeDosDateTime({year, month, day, hour, minute, 0});
    }

    // A file of the language in system SYS, computer HOST and application APP;
    // answers its identifier.
    std::int32_t addFile(std::int32_t language, const std::string& name,
                         std::int32_t loadTime = packed(2026, 12, 21, 10, 30)) {
        if (m_systemID == 0) {
            db->QZATTRIBUTE_Append(1, "SYS");
            m_systemID = db->LastAttributeID;
            db->QZATTRIBUTE_Append(2, "HOST");
            m_computerID = db->LastAttributeID;
            db->QZATTRIBUTE_Append(3, "APP");
            m_applicationID = db->LastAttributeID;
        }
        db->QZFILE_Append(language, m_systemID, m_computerID, m_applicationID, "/src/app", name, 1,
                          100);
        const std::int32_t id = db->LastFileID;
        const std::int32_t table = db->GetTable("QZFILE");
        EXPECT_TRUE(db->SelectBegin(table, "QZFileID = " + std::to_string(id)));
        db->SetFieldValue(table, db->GetField(table, "QZLoadTime"), loadTime);
        return id;
    }
    void addObject(std::int32_t file, std::int32_t object, std::int32_t language,
                   const std::string& name, const std::string& type, std::int32_t icon) {
        db->QZOBJECT_Append(file, object, language, false, name, name, "", type, icon, "", "", "",
                            m_systemID, m_computerID, m_applicationID);
    }
    void addEntry(std::int32_t file, std::int32_t object, std::int32_t entry,
                  const std::string& name) {
        db->QZENTRY_Append(file, object, entry, 0, name, name, "", 0, "");
    }
    void addRow(std::int32_t file, std::int32_t object, std::int32_t entry, std::int32_t statement,
                const std::string& text) {
        db->QZROW_Append(file, object, entry, statement, 0, text, false, ++m_sequence);
    }
    void addWord(std::int32_t file, std::int32_t object, std::int32_t entry, std::int32_t statement,
                 const std::string& word, std::int32_t type) {
        db->QZWORD_Append(file, object, entry, statement, ++m_wordID * 1000, 0, 0, 0, word, type,
                          "", m_sequence, 0);
    }
    // A row with a comment word in it.
    void addComment(std::int32_t file, std::int32_t object, std::int32_t entry,
                    std::int32_t statement, const std::string& text) {
        addRow(file, object, entry, statement, text);
        addWord(file, object, entry, statement, "NOTE", 402);
    }
    // From (file, object) uses the target; the calling word orders execution.
    void addUse(std::int32_t file, std::int32_t object, std::int32_t fromFile,
                std::int32_t fromObject, std::int32_t fromEntry = 0, std::int32_t fromStatement = 0,
                std::int32_t fromWord = 0) {
        db->QZDEPENDENCIES_Append(file, object, 0, 0, 0, 0, 0, 0, 0, 0, fromFile, fromObject,
                                  fromEntry, fromStatement, fromWord, 0, 0, 0, 1, 0);
    }
    void commit() { db->Commit(true, false); }

    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    std::unique_ptr<RecordingEngine> engine;
    TQZDataAccessInterface* db = nullptr;

private:
    std::int32_t m_systemID = 0;
    std::int32_t m_computerID = 0;
    std::int32_t m_applicationID = 0;
    std::int32_t m_sequence = 0;
    std::int32_t m_wordID = 0;
};
