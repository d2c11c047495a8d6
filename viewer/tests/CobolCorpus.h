#pragma once
// The COBOL programs CBSTM03A and CBSTM03B of the shared corpus with the four
// copybooks they copy, loaded through the engine the way a user's load runs,
// and the data item of a variable declared in a loaded program.

#include <core/TQZDataAccessInterface.h>
#include <core/TQZDataItem.h>

#include <platform/Text.h>

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace viewertest {

inline const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";

inline void loadStatementPrograms(testsupport::SourceLoad& load) {
    load.setExtensions("BULLCOB", ".CBL;.cpy;.CPY;");
    const std::string app = kCorpora + "/cobol-carddemo/app";
    for (const char* program : {"cbl/CBSTM03A.CBL", "cbl/CBSTM03B.CBL"})
        std::filesystem::copy(app + "/" + program, load.folder());
    for (const char* copybook : {"COSTM01.CPY", "CVACT03Y.cpy", "CUSTREC.cpy", "CVACT01Y.cpy"})
        std::filesystem::copy(app + "/cpy/" + copybook, load.folder());
    load.load();
}

// The first declaration of the word, as the root of a data-flow view of the
// program Qualifier finds it.
inline std::optional<TQZDataItem> declaredVariable(TQZDataAccessInterface& db,
                                                   const std::string& word,
                                                   const std::string& qualifier) {
    const std::int32_t words = db.GetTable("QZWORD");
    if (!db.SelectBegin(words, "QZWord = " + platform::quoteSql(word) + " AND QZWordType = 437")) {
        ADD_FAILURE() << "no declaration of " << word;
        return std::nullopt;
    }
    const auto value = [&](const char* column) {
        return db.GetFieldValue(words, db.GetField(words, column)).toInt32();
    };
    return TQZDataItem(word, qualifier, value("QZFileID"), value("QZObjectID"), 0,
                       value("QZFileID"), value("QZObjectID"), value("QZEntryID"),
                       value("QZStatementID"), value("QZWordID"), value("QZLanguageID"));
}

} // namespace viewertest
