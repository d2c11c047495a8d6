// The dependency track of a real NATURAL program drawn as a diagram: one shape
// per distinct object it reaches and one connector per caller and callee pair,
// both counted by a recursive query over QZDEPENDENCIES written apart from it.

#include "DependencyTrack.h"
#include "DiagramFixture.h"

#include <office/DiagramTrack.h>

#include <languages/natural/tests/NaturalStatements.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

class DiagramCorpusTest : public officetest::DiagramFixture {};

TEST_F(DiagramCorpusTest, ANaturalProgramsTrackHasAShapePerItemAndAConnectorPerPair) {
    // The corpus lies beside the source folder, not in it; a checkout without it skips the test
    // and does not fail.
    const fs::path corpus = fs::path(VN_SOURCE_DIR) / "../shared/corpora/natural-natls";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    // The extensions are set before load(), which reads the files written below.
    load.setExtensions("Natural", ".nat;.NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
    for (const auto& [path, text] : testsupport::naturalFiles(corpus))
        load.write(path, testsupport::withSequenceNumbers(text));
    load.load();
    TQZDataAccessInterface& db = load.db();

    // The program whose track reaches the most objects, by the oracle's count.
    const std::string reach =
        "WITH RECURSIVE reach(f, o) AS (SELECT %F, %O UNION SELECT d.QZFileID, d.QZObjectID "
        "FROM QZDEPENDENCIES d JOIN reach r ON d.QZFromFileID = r.f AND d.QZFromObjectID = r.o "
        "JOIN QZOBJECT t ON t.QZFileID = d.QZFileID AND t.QZObjectID = d.QZObjectID) ";
    // Root replaces the two placeholders, so object 7 of file 3 starts the recursion with SELECT
    // 3, 7. UNION drops rows already reached, which ends cycles: A using B and B using A gives 2.
    // The root counts itself, and the join with QZOBJECT leaves out used objects that are not
    // there.
    auto oracle = [&](officetest::ObjectKey Root, const std::string& Select) {
        std::string sql = reach + Select;
        sql.replace(sql.find("%F"), 2, std::to_string(Root.first));
        sql.replace(sql.find("%O"), 2, std::to_string(Root.second));
        return officetest::query(db, sql)->value(0).toInt32();
    };
    const std::string shapes = "SELECT COUNT(*) FROM reach";
    // These conditions must match those of ObjectUses: DISTINCT folds repeated uses into one pair,
    // and an object's use of itself is no pair. If A uses B twice and itself once, the count is 1.
    const std::string pairs =
        "SELECT COUNT(*) FROM (SELECT DISTINCT d.QZFromFileID, d.QZFromObjectID, d.QZFileID, "
        "d.QZObjectID FROM QZDEPENDENCIES d JOIN reach r ON d.QZFromFileID = r.f AND "
        "d.QZFromObjectID = r.o JOIN QZOBJECT t ON t.QZFileID = d.QZFileID AND "
        "t.QZObjectID = d.QZObjectID WHERE NOT (d.QZFileID = d.QZFromFileID AND "
        "d.QZObjectID = d.QZFromObjectID))";
    officetest::ObjectKey root{0, 0};
    int most = 0;
    for (auto rows = officetest::query(db, "SELECT o.QZFileID, o.QZObjectID FROM QZOBJECT o JOIN "
                                           "QZFILE f ON f.QZFileID = o.QZFileID WHERE "
                                           "f.QZFileName LIKE '%.NSP' ORDER BY 1, 2");
         !rows->eof(); rows->next()) {
        const officetest::ObjectKey key{rows->value(0).toInt32(), rows->value(1).toInt32()};
        // With a strict comparison the first of equal programs wins, and the ordered query makes
        // that the same one for the same database.
        if (const int count = oracle(key, shapes); count > most) {
            most = count;
            root = key;
        }
    }
    // A count of 1 is a program that uses nothing, so more than 2 means at least two other
    // objects. It also stops the test while root is still 0, 0, a key for which texts.at would
    // throw.
    ASSERT_GT(most, 2) << "no program of the corpus calls others";

    const officetest::ObjectUses uses(db);
    TQZItems items;
    // No node limit is given, as a track cut short could miss objects that the oracle counts.
    officetest::addTrack(items, uses, root);
    office::DiagramGraph graph;
    office::populateDiagram(graph, styles(), items, {});
    // Nodes and shapes differ, since a used object stands under every caller. If A uses B and C,
    // and B uses C, the track has 4 nodes but the diagram 3 shapes and 3 connectors.
    EXPECT_EQ(graph.itemCount(), most);
    EXPECT_EQ(graph.connectorCount(), oracle(root, pairs));
    std::cout << "track of " << uses.texts.at(root) << ": " << items.Count() << " nodes, "
              << graph.itemCount() << " shapes, " << graph.connectorCount() << " connectors\n";
}

} // namespace
