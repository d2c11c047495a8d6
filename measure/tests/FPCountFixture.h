#pragma once
// A program folder with a source database "Main" whose rows a test writes one
// by one (objects, entries, words, calls and uses) and a function-point count
// over it: what the count showed, its log and the rows of VN_FPCount.db.

#include "MeasureFixture.h"

#include <measure/TQZCountFP.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fptest {

inline constexpr std::int32_t kNatural = 20550, kCSharp = 30360, kJava = 30370;
inline constexpr std::int32_t kFileTypeIcon = 20, kComment = 402, kDeclaration = 437,
                              kTable = 100999;

// Words separated by blanks; a word ending ":T" is a table identifier, ":C" a
// comment word, ":D" a data-element declaration, any other a plain word (1).
std::vector<TStatementWord> statementWords(const std::string& text);

class FPSite : public measuretest::MeasureSite {
public:
    FPSite() : MeasureSite({}, {}) {}

    void object(std::int32_t file, std::int32_t object, const std::string& name,
                std::int32_t icon = 1, std::int32_t language = kNatural);
    void entry(std::int32_t file, std::int32_t object, std::int32_t entry, const std::string& name,
               std::int32_t language = kNatural);
    // Words of one statement, written as for statementWords.
    void statement(std::int32_t file, std::int32_t object, std::int32_t entry,
                   std::int32_t statement, const std::string& words,
                   std::int32_t language = kNatural);
    // A call of an entry (entry > 0) or a use of an object (entry 0) by a statement.
    void call(std::int32_t fromFile, std::int32_t fromObject, std::int32_t fromEntry,
              std::int32_t fromStatement, std::int32_t file, std::int32_t object,
              std::int32_t entry);
    // A file type with its declared data elements ("NAME CITY").
    void fileType(std::int32_t file, const std::string& name, const std::string& dets);

    // Runs a count of "Main" and answers the texts of the boxes it showed.
    std::vector<std::string> count(TQZCountFP& counter);
    std::vector<std::string> count();
    std::string countLog() const;
    std::string fpPath() const { return home() + "VN_FPCount.db"; }
    // Rows of a statement on the function-point database, values joined by "|".
    std::vector<std::string> fpRows(const std::string& sql);

private:
    std::int32_t m_wordID = 0;
};

} // namespace fptest
