#pragma once
// Appends rows straight into a connected source database (loads, files,
// objects, entries, rows, words, dependencies, packages and data flows), so a
// test covers any language without its plug-in. The database is borrowed; the
// first file also appends the system "SYS", computer "HOST" and application
// "APP" every later row names.

#include <core/TQZDataAccessInterface.h>

#include <platform/DosDateTime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace testsupport {

class SourceRows {
public:
    static std::int32_t packed(int year, int month, int day, int hour, int minute) {
        return platform::encodeDosDateTime({year, month, day, hour, minute, 0});
    }

    // A load from the folder into SYS / HOST / APP.
    void addLoad(const std::string& type, const std::string& from) {
        db->QZLOAD_Append(type, from, "SYS", "HOST", "", "APP");
    }
    // A file of the language in SYS, HOST and APP; answers its identifier.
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
    // The file holds the package member; a negative package asks for the next number.
    void addPackage(std::int32_t file, std::int32_t package, const std::string& name,
                    const std::string& type, const std::string& fileName,
                    std::int32_t objectFile = 0, std::int32_t object = 0) {
        db->QZPACKAGE_Append(file, package, name, type, fileName, name, objectFile, object);
    }
    // The word of (file, statement) takes its value from the word of (fromFile, fromStatement).
    void addDataflow(std::int32_t file, std::int32_t statement, std::int32_t word,
                     std::int32_t fromFile, std::int32_t fromStatement, std::int32_t fromWord) {
        db->QZDATAFLOW_Append(file, statement, word, fromFile, fromStatement, fromWord);
    }
    void commit() { db->Commit(true, false); }

    TQZDataAccessInterface* db = nullptr; // borrowed; the engine owns it

private:
    std::int32_t m_systemID = 0;
    std::int32_t m_computerID = 0;
    std::int32_t m_applicationID = 0;
    std::int32_t m_sequence = 0;
    std::int32_t m_wordID = 0;
};

} // namespace testsupport
