// The NATURAL corpus of real sources loaded whole through the engine, each line
// given a six-digit sequence number first as a mainframe export has it: every
// file loads without failing, the code after the number is read whole, and
// what its INCLUDE and USING statements name are dependencies. Prints what it
// produced, for the figures of a change.

#include <languages/natural/tests/NaturalStatements.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/DependencyMeasure.h>
#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <string>

namespace {

using testsupport::scalar;

TEST(NaturalCorpusTest, EveryFileLoadsWithWhatItsStatementsName) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/natural-natls";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::map<std::string, std::string> files = testsupport::naturalFiles(corpus);

    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", ".nat;.NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
    for (const auto& [path, text] : files)
        load.write(path, testsupport::withSequenceNumbers(text));
    load.load();
    const std::string failed = testsupport::expectEveryFileLoaded(load, files.size());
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

    // The first word of a line is read whole after its number: every file with
    // a line beginning with DEFINE has the word DEFINE.
    static const std::regex defineLine(R"((^|\n)\s*define\b)", std::regex::icase);
    std::size_t defining = 0;
    for (const auto& file : files)
        defining += std::regex_search(file.second, defineLine) ? 1 : 0;
    EXPECT_GT(defining, 100u);
    EXPECT_EQ(scalar(db, "SELECT COUNT(DISTINCT QZFileID) FROM QZWORD WHERE QZWord = 'DEFINE'"),
              std::to_string(defining));

    const auto truth = testsupport::naturalStatementEdges(files);
    const testsupport::FileEdges stored =
        testsupport::byTargetName(testsupport::storedFileEdges(db, load.folder()));
    for (const auto& [kind, edges] : truth) {
        const double recall = testsupport::printRecall(std::cout, kind, edges, stored);
        if (kind == "INCLUDE" || kind == "USING") {
            EXPECT_GT(edges.size(), 20u) << kind;
            EXPECT_EQ(recall, 100.0) << kind;
        }
    }
}

} // namespace
