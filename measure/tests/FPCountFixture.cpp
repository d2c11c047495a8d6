/*
 * Writes the source rows that a function-point count reads, runs the count and fetches what it
 * left behind. The row writers append through source(), and count commits those rows before it
 * starts the counter, so rows written afterwards reach a later count at the earliest. The log and
 * the function-point rows are read from the program folder and therefore make sense once a count
 * has run. Word IDs come from one running number that all statements of a site share.
 */
#include "FPCountFixture.h"

#include <measure/FPCountDatabase.h>
#include <measure/TQZCountFP.h>

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <tests/support/TempFolder.h>

#include <sstream>

namespace fptest {

void FPSite::object(std::int32_t file, std::int32_t object, const std::string& name,
                    std::int32_t icon, std::int32_t language) {
    source().QZOBJECT_Append(file, object, language, false, name, name, "", "", icon, "", "", "",
                             measuretest::kSystem, measuretest::kComputer,
                             measuretest::kApplication);
}

void FPSite::entry(std::int32_t file, std::int32_t object, std::int32_t entry,
                   const std::string& name, std::int32_t language) {
    source().QZENTRY_Append(file, object, entry, language, name, "", "", 0, "");
}

std::vector<TStatementWord> statementWords(const std::string& text) {
    std::vector<TStatementWord> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::int32_t type = 1;
        for (const auto& [suffix, code] : {std::pair<const char*, std::int32_t>{":T", kTable},
                                           {":C", kComment},
                                           {":D", kDeclaration}}) {
            // The length check keeps a bare ":T" as a plain word, since cutting its suffix would
            // leave nothing. "CITY:D" becomes the word CITY with type kDeclaration.
            if (word.size() > 2 && word.ends_with(suffix)) {
                type = code;
                word.resize(word.size() - 2);
            }
        }
        words.push_back({word, type});
    }
    return words;
}

void FPSite::statement(std::int32_t file, std::int32_t object, std::int32_t entry,
                       std::int32_t statement, const std::string& words, std::int32_t language) {
    // The word ID goes up across statements, so it stays unique within the site. A text without
    // words appends no row.
    for (const TStatementWord& word : statementWords(words))
        source().QZWORD_Append(file, object, entry, statement, ++m_wordID, language, 0, 0,
                               word.Word, word.WordType, "", 0, 0);
}

void FPSite::call(std::int32_t fromFile, std::int32_t fromObject, std::int32_t fromEntry,
                  std::int32_t fromStatement, std::int32_t file, std::int32_t object,
                  std::int32_t entry) {
    // QZDEPENDENCIES_Append takes the target first and the calling statement after it, the reverse
    // of this method's own order.
    source().QZDEPENDENCIES_Append(file, object, entry, 0, 0, 0, 0, measuretest::kSystem,
                                   measuretest::kComputer, measuretest::kApplication, fromFile,
                                   fromObject, fromEntry, fromStatement, fromStatement + 1,
                                   measuretest::kSystem, measuretest::kComputer,
                                   measuretest::kApplication, 1, 0);
}

// The object number is fixed at 1000, so give each file type a file number of its own. "NAME CITY"
// turns into "NAME:D CITY:D ", stored as one statement under entry 0.
void FPSite::fileType(std::int32_t file, const std::string& name, const std::string& dets) {
    object(file, 1000, name, kFileTypeIcon);
    std::string declared;
    std::istringstream in(dets);
    std::string det;
    while (in >> det)
        declared += det + ":D ";
    statement(file, 1000, 0, 1000, declared);
}

std::vector<std::string> FPSite::count(TQZCountFP& counter) {
    commitSource();
    // Boxes from an earlier count are dropped, so the answer holds this run's texts alone.
    load().dialogs().clear();
    counter.StartCount("Main");
    return load().dialogs().texts();
}

// For tests that need just the boxes; the other overload lets a test keep the counter and look
// into it afterwards.
std::vector<std::string> FPSite::count() {
    TQZCountFP counter(&engine());
    return count(counter);
}

std::string FPSite::countLog() const {
    return testsupport::TempFolder::readFile(home() + "CountFP.txt");
}

std::vector<std::string> FPSite::fpRows(const std::string& sql) {
    // A connection of its own sees what the count committed, not rows it merely appended.
    measure::FPCountDatabase db(fpPath());
    return measuretest::joinedRows(db.select(sql, {}));
}

} // namespace fptest
