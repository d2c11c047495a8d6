// The NATURAL corpus of real sources loaded whole through the engine: every file
// loads without failing. Prints what it produced, for the figures of a change.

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

TEST(NaturalCorpusTest, EveryFileLoads) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/natural-natls";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::set<std::string> extensions = {".NSP", ".NSN", ".NSS", ".NSC", ".NSL", ".NSA",
                                              ".NSG", ".NSH", ".NSM", ".NS7", ".NSD"};
    const std::size_t expected = testsupport::filesWithExtensions(corpus, extensions);

    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", ".nat;.NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
    load.load(corpus);
    const std::string failed = testsupport::expectEveryFileLoaded(load, expected);
    TQZDataAccessInterface& db = load.db();
    std::cout << "files " << scalar(db, "SELECT COUNT(*) FROM QZFILE") << ", failed " << failed
              << ", objects " << scalar(db, "SELECT COUNT(*) FROM QZOBJECT") << ", entries "
              << scalar(db, "SELECT COUNT(*) FROM QZENTRY") << ", rows "
              << scalar(db, "SELECT COUNT(*) FROM QZROW") << ", words "
              << scalar(db, "SELECT COUNT(*) FROM QZWORD") << ", dependencies "
              << scalar(db, "SELECT COUNT(*) FROM QZDEPENDENCIES") << "\n";
    for (const std::string type : {"NAT-PGM", "NAT-COPY", "NAT-WIN"})
        std::cout << type << " "
                  << scalar(db, "SELECT COUNT(*) FROM QZOBJECT WHERE QZObjectType = '" + type +
                                    "'")
                  << "\n";
}

} // namespace
