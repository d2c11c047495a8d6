// The COBOL corpus of another dialect loaded whole through the engine: words the
// Bull tables do not know must not make a file fail. Prints what it produced,
// one a line the entry names ("ENTRY ") and the paragraph labels and entry
// names of the source ("LABEL "), for a comparison with other tools.

#include <core/TQZDataAccessInterface.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>

namespace {

using testsupport::scalar;
using testsupport::select;

TEST(BullCobolCorpusTest, EveryFileLoads) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/cobol-carddemo";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::set<std::string> extensions = {".cbl", ".cpy", ".CBL", ".CPY"};
    const std::size_t expected = testsupport::filesWithExtensions(corpus, extensions);

    testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
    // The corpus spells its extensions both ways.
    load.setExtensions("BULLCOB", ".bullcob;.cbl;.cpy;.CBL;.CPY;");
    load.load(corpus);
    const std::string failed = testsupport::expectEveryFileLoaded(load, expected);
    TQZDataAccessInterface& db = load.db();
    std::cout << "files " << scalar(db, "SELECT COUNT(*) FROM QZFILE") << ", failed " << failed
              << ", objects " << scalar(db, "SELECT COUNT(*) FROM QZOBJECT") << ", copy members "
              << scalar(db, "SELECT COUNT(*) FROM QZOBJECT WHERE QZObjectType = 'COPY'")
              << ", entries " << scalar(db, "SELECT COUNT(*) FROM QZENTRY") << ", rows "
              << scalar(db, "SELECT COUNT(*) FROM QZROW") << ", words "
              << scalar(db, "SELECT COUNT(*) FROM QZWORD") << ", dependencies "
              << scalar(db, "SELECT COUNT(*) FROM QZDEPENDENCIES") << "\n";
    for (auto rows = select(db, "SELECT QZEntryName FROM QZENTRY ORDER BY 1"); !rows->eof();
         rows->next())
        std::cout << "ENTRY " << rows->value(0).toString() << "\n";
    for (auto rows = select(db, "SELECT DISTINCT QZWord FROM QZWORD WHERE QZWordType IN "
                                "(431, 446) ORDER BY 1");
         !rows->eof(); rows->next())
        std::cout << "LABEL " << rows->value(0).toString() << "\n";
}

} // namespace
