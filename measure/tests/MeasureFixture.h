#pragma once
// A program folder with a source database "Main" whose rows the tests write
// directly (files, words, objects, entries, calls), a measure database beside
// it named in VN.ini, and a measurement run over the two.

#include <measure/MeasureDatabase.h>
#include <measure/TQZMeasure.h>

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace measuretest {

// One word: its statement number and word type.
struct Word {
    std::int32_t statement;
    std::int32_t type;
};

// System 1 "SYS", computer 2 "PC", application 3 "APP" and application 4 "APP2".
inline constexpr std::int32_t kSystem = 1, kComputer = 2, kApplication = 3, kApplication2 = 4;

// Each row's values joined by "|" (reals with one decimal).
std::vector<std::string> joinedRows(const dataaccess::RowSet& rows);

class MeasureSite {
public:
    // Packages and function classes as for testsupport::SourceLoad.
    MeasureSite(const std::vector<std::string>& Packages,
                const std::vector<std::string>& Functions);

    testsupport::SourceLoad& load() { return m_load; }
    TQZDataAccessInterface& sourceDb() { return m_load.db(); }

    TQZDataAccessInterface& source() { return m_load.db(); }
    TQZBaseFunctions& engine() { return m_load.engine(); }
    const std::string& home() const { return m_home; }
    const std::string& measureConnection() const { return m_measureConnection; }

    void setMeasureConnection(const std::string& connectionString);
    // Names another measure database in VN.ini and in the fixture's own reads.
    void useMeasureDatabase(const std::string& connectionString);
    void removeMeasureConnection();

    // A new QZFILE row; answers its QZFileID.
    std::int32_t addFile(const std::string& name, std::int32_t languageID = 20000,
                         std::int32_t applicationID = kApplication,
                         const std::string& directory = "/src");
    void addWords(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                  const std::vector<Word>& words, std::int32_t languageID = 20000);
    // n lines of one code word each, one statement a line.
    void addCodeLines(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID, int n,
                      std::int32_t languageID = 20000);
    void addObject(std::int32_t fileID, std::int32_t objectID, const std::string& name,
                   std::int32_t icon = 1, const std::string& parent = "",
                   const std::string& identifier = "");
    void addEntry(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID);
    // A call from (fromFile, fromObject, fromEntry) to (file, object, entry).
    void addCall(std::int32_t fromFile, std::int32_t fromObject, std::int32_t fromEntry,
                 std::int32_t file, std::int32_t object, std::int32_t entry);
    void commitSource();

    // The registration of "Main" as QZDBID 1 with its functions where clause.
    void setWhereClause(const std::string& clause);

    // Runs a measurement of "Main"; answers the failure's text, empty on success.
    std::string measure(const std::string& countDate);
    std::string measureLog() const;

    // Rows of a statement on the measure database, each row's values joined by
    // "|" (reals with one decimal).
    std::vector<std::string> rows(const std::string& sql);

private:
    testsupport::SourceLoad m_load;
    std::string m_home;
    std::string m_measureConnection;
    std::int32_t m_wordID = 0;
};

class MeasureFixture : public ::testing::Test, public MeasureSite {
protected:
    MeasureFixture() : MeasureSite({}, {}) {}
};

} // namespace measuretest
