/*
 * Test rows go into the source database through its data access interface, a measurement runs over
 * them, and the outcome is read back as text. A test adds its rows first, may set a where clause,
 * and then calls measure, which commits the source rows before the run starts. The run finds the
 * measure database through VN.ini, while the fixture's own reads use m_measureConnection, so the
 * two must name the same database for a result to be seen. Where clause and reads open a
 * connection of their own, so they meet just what others have committed.
 */
#include "MeasureFixture.h"

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>

#include <tests/support/TempFolder.h>

#include <cstdio>

namespace measuretest {

// m_measureConnection is built from m_home and so must be declared after it. File names are joined
// to the folder without a separator, which means the folder's text has to end in one.
MeasureSite::MeasureSite(const std::vector<std::string>& Packages,
                         const std::vector<std::string>& Functions)
    : m_load(Packages, Functions), m_home(platform::programFolder()),
      m_measureConnection("Provider=SQLite;Data Source=" + m_home + "measure.db") {
    setMeasureConnection(m_measureConnection);
    // The order counts: kSystem to kApplication2 rely on these four rows being numbered 1 to 4 in
    // turn. The first argument is not that number, as both applications pass 3.
    source().QZATTRIBUTE_Append(1, "SYS");
    source().QZATTRIBUTE_Append(2, "PC");
    source().QZATTRIBUTE_Append(3, "APP");
    source().QZATTRIBUTE_Append(3, "APP2");
}

// Changes VN.ini alone. rows and setWhereClause keep to the database they had, unless
// useMeasureDatabase is called instead.
void MeasureSite::setMeasureConnection(const std::string& connectionString) {
    platform::IniFile ini(m_home + "VN.ini");
    ini.writeString("MEASURE", "CONNECTIONSTRING", connectionString);
    ini.save();
}

void MeasureSite::useMeasureDatabase(const std::string& connectionString) {
    m_measureConnection = connectionString;
    setMeasureConnection(connectionString);
}

// A later run finds no connection string, yet rows can still read the measure database through
// m_measureConnection.
void MeasureSite::removeMeasureConnection() {
    platform::IniFile ini(m_home + "VN.ini");
    ini.deleteKey("MEASURE", "CONNECTIONSTRING");
    ini.save();
}

std::int32_t MeasureSite::addFile(const std::string& name, std::int32_t languageID,
                                  std::int32_t applicationID, const std::string& directory) {
    source().QZFILE_Append(languageID, kSystem, kComputer, applicationID, directory, name, 0, 0);
    const std::int32_t table = source().GetTable("QZFILE");
    // Reads the number from the row the table stands on after the append, so nothing may be
    // appended to QZFILE in between.
    return source().GetFieldValue(table, source().GetField(table, "QZFileID")).toInt32();
}

// Word numbers come from one counter that is not reset between calls, so words of different files
// and entries never share one.
void MeasureSite::addWords(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                           const std::vector<Word>& words, std::int32_t languageID) {
    for (const Word& word : words)
        source().QZWORD_Append(fileID, objectID, entryID, word.statement, ++m_wordID, languageID, 0,
                               0, "W", word.type, "", 0, 0);
}

void MeasureSite::addCodeLines(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                               int n, std::int32_t languageID) {
    std::vector<Word> words;
    // With n = 3 the statements are 1000, 2000 and 3000; with n = 0 no word is written.
    for (int i = 1; i <= n; ++i)
        words.push_back({i * 1000, 1});
    addWords(fileID, objectID, entryID, words, languageID);
}

void MeasureSite::addObject(std::int32_t fileID, std::int32_t objectID, const std::string& name,
                            std::int32_t icon, const std::string& parent,
                            const std::string& identifier) {
    source().QZOBJECT_Append(fileID, objectID, 20000, false, name,
                             identifier.empty() ? name : identifier, "", "", icon, parent, "", "",
                             kSystem, kComputer, kApplication);
}

void MeasureSite::addEntry(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID) {
    source().QZENTRY_Append(fileID, objectID, entryID, 20000, "E" + std::to_string(entryID), "", "",
                            0, "");
}

// The stored order is the reverse of the parameters: the called side goes first, the caller after
// it.
void MeasureSite::addCall(std::int32_t fromFile, std::int32_t fromObject, std::int32_t fromEntry,
                          std::int32_t file, std::int32_t object, std::int32_t entry) {
    source().QZDEPENDENCIES_Append(file, object, entry, 0, 0, 0, 0, kSystem, kComputer,
                                   kApplication, fromFile, fromObject, fromEntry, 1000, 1, kSystem,
                                   kComputer, kApplication, 1, 0);
}

void MeasureSite::commitSource() {
    source().Commit(false, false);
}

void MeasureSite::setWhereClause(const std::string& clause) {
    measure::MeasureDatabase db(m_measureConnection);
    // Registering again would break the rule that numbers and names are unique, so a second call
    // skips this and replaces just the clause.
    if (db.select("SELECT 1 FROM QZMEASUREATTRIBUTE WHERE QZDBID = 0", {}).rowCount() == 0)
        db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 0, 1, 90, std::string("Main")});
    // Old clauses go first, so the last call wins.
    db.execute("DELETE FROM QZMEASUREATTRIBUTE WHERE QZAttributeType = 91", {});
    db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 1, 0, 91, clause});
    // Without the commit the rows would be lost when db closes, before the run could read them.
    db.commit();
}

// Failures other than platform::Exception are not turned into text and reach the test itself.
std::string MeasureSite::measure(const std::string& countDate) {
    commitSource();
    TQZMeasure run(&engine());
    try {
        run.StartCount(m_home, "Main", countDate);
        return {};
    } catch (const platform::Exception& e) {
        return e.what();
    }
}

std::string MeasureSite::measureLog() const {
    return testsupport::TempFolder::readFile(m_home + "MeasureLog.txt");
}

std::vector<std::string> joinedRows(const dataaccess::RowSet& found) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < found.rowCount(); ++r) {
        std::string line;
        // An empty line cannot tell the first value, since that value may itself be empty: an
        // empty text followed by "a" must give "|a".
        bool first = true;
        for (const platform::Variant& value : found.values(r)) {
            if (!first)
                line += "|";
            first = false;
            // Reals get a fixed form so expected rows can be written by hand: 12.34 reads "12.3"
            // and 2 reads "2.0".
            if (value.kind() == platform::Variant::Kind::Double) {
                char text[32];
                std::snprintf(text, sizeof text, "%.1f", value.toDouble());
                line += text;
            } else {
                line += value.toString();
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MeasureSite::rows(const std::string& sql) {
    measure::MeasureDatabase db(m_measureConnection);
    return joinedRows(db.select(sql, {}));
}

} // namespace measuretest
