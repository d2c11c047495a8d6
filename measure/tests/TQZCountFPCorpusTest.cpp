// The function-point counter over real code, the NATURAL and C# corpora, against
// SQL written apart from it: the start points (entries that no dependency
// targets, of an object that is there, NATURAL names of six characters at most)
// and, for each, the length of its call chain as a recursive query.
// fixtures/README says what these checks leave out.

#include "MeasureFixture.h"

#include <measure/FPCountDatabase.h>
#include <measure/TQZCountFP.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/StringList.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// Built from a path fixed at compile time; the test skips itself when the corpus folder is not
// there.
const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";

using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

// Wraps a one-line statement in the string list that GetQuery takes. The caller owns the returned
// data set, and the loops below keep it alive in their first clause.
std::unique_ptr<core::DataSet> query(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList lines;
    lines.add(sql);
    return db.GetQuery(nullptr, lines, false);
}

// The start points as the oracle sees them, in the counter's order.
std::vector<Key> startPoints(TQZDataAccessInterface& db) {
    // The order of the rows matters, as the result is compared with the counter's list element by
    // element. A NATURAL name of six characters stays and one of seven goes; the length does not
    // matter for other languages.
    std::vector<Key> keys;
    for (auto rows = query(db, "SELECT e.QZFileID, e.QZObjectID, e.QZEntryID FROM QZENTRY e "
                               "WHERE NOT EXISTS (SELECT 1 FROM QZDEPENDENCIES d WHERE "
                               "d.QZFileID = e.QZFileID AND d.QZObjectID = e.QZObjectID AND "
                               "d.QZEntryID = e.QZEntryID) AND EXISTS (SELECT 1 FROM QZOBJECT o "
                               "WHERE o.QZFileID = e.QZFileID AND o.QZObjectID = e.QZObjectID) "
                               "AND NOT (e.QZLanguageID = 20550 AND length(e.QZEntryName) > 6) "
                               "ORDER BY 1, 2, 3");
         !rows->eof(); rows->next())
        keys.emplace_back(rows->value(0).toInt32(), rows->value(1).toInt32(),
                          rows->value(2).toInt32());
    return keys;
}

// Start point -> the number of entries its chain reaches, itself included: the
// calls of entries (entry > 0) of objects that are there, followed until none
// is new.
std::map<Key, std::int64_t> chainLengths(TQZDataAccessInterface& db) {
    // UNION drops rows that are already in the chain, which is what ends the recursion on a cycle:
    // if S calls A, A calls B and B calls A again, the chain of S holds S, A and B and its length
    // is 3. The starts are not filtered by object or name length here, so the map may hold more
    // keys than startPoints() gives; the test looks up just the ones it needs.
    std::map<Key, std::int64_t> lengths;
    for (auto rows = query(
             db, "WITH RECURSIVE starts(f, o, e) AS (SELECT e.QZFileID, e.QZObjectID, "
                 "e.QZEntryID FROM QZENTRY e WHERE NOT EXISTS (SELECT 1 FROM QZDEPENDENCIES d "
                 "WHERE d.QZFileID = e.QZFileID AND d.QZObjectID = e.QZObjectID AND "
                 "d.QZEntryID = e.QZEntryID)), "
                 "chain(sf, so, se, f, o, e) AS (SELECT f, o, e, f, o, e FROM starts UNION "
                 "SELECT c.sf, c.so, c.se, d.QZFileID, d.QZObjectID, d.QZEntryID FROM chain c "
                 "JOIN QZDEPENDENCIES d ON d.QZFromFileID = c.f AND d.QZFromObjectID = c.o AND "
                 "d.QZFromEntryID = c.e WHERE d.QZEntryID > 0 AND EXISTS (SELECT 1 FROM "
                 "QZOBJECT t WHERE t.QZFileID = d.QZFileID AND t.QZObjectID = d.QZObjectID)) "
                 "SELECT sf, so, se, Count(*) FROM chain GROUP BY sf, so, se");
         !rows->eof(); rows->next())
        lengths[{rows->value(0).toInt32(), rows->value(1).toInt32(), rows->value(2).toInt32()}] =
            rows->value(3).toInt64();
    return lengths;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The NATURAL plug-in reads columns 1 to 6 as the line number: each line gets one.
std::string numbered(const std::string& text) {
    std::string result;
    std::istringstream in(text);
    std::string line;
    for (int n = 10; std::getline(in, line); n += 10) {
        char number[16];
        std::snprintf(number, sizeof number, "%06d", n % 1000000);
        result += number + line + "\n";
    }
    return result;
}

// The natural flag chooses how the files reach the load: copied with line numbers, or read in
// place.
struct Corpus {
    const char* name;
    const char* folder;
    const char* package;
    const char* function;
    bool natural;
};

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores.
const Corpus kCorpus[] = {
    {"natural", "natural-natls", "QZLIB0550.so", "LangDef_Natural", true},
    {"csharp", "csharp-newtonsoft", "QZLIB0360.so", "LangDef_CSharpDotNet", false},
};

class TQZCountFPCorpusTest : public ::testing::TestWithParam<Corpus> {};

// Loads a corpus, takes both oracle results from the loaded tables, then compares them with the
// counter twice: first the list of transactions, in memory and as stored, then the length of each
// call chain.
TEST_P(TQZCountFPCorpusTest, TransactionsAndChainLengthsEqualTheSqlOracle) {
    const Corpus& corpus = GetParam();
    const fs::path root = kCorpora + "/" + corpus.folder;
    if (!fs::is_directory(root))
        GTEST_SKIP() << "no corpus at " << root;
    measuretest::MeasureSite site({corpus.package}, {corpus.function});
    if (corpus.natural) {
        site.load().setExtensions("Natural",
                                  ".nat;.NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
        // The copies keep their path relative to the corpus root. The comparison is
        // case-sensitive, so files with a lower-case extension are passed over.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension().string().starts_with(".NS"))
                site.load().write(fs::relative(entry.path(), root).string(),
                                  numbered(readAll(entry.path())));
        }
        site.load().load();
    } else {
        site.load().load(root.string());
    }
    // The loaded rows are committed before the oracle and the counter read them.
    site.commitSource();
    TQZDataAccessInterface& db = site.source();
    const std::vector<Key> expected = startPoints(db);
    const std::map<Key, std::int64_t> lengths = chainLengths(db);
    // Without this bound, an empty load would let the comparisons below pass with nothing
    // compared.
    ASSERT_GT(expected.size(), 10u);

    TQZCountFP counter(&site.engine());
    counter.StartCount("Main");
    EXPECT_THAT(site.load().dialogs().texts(), ::testing::IsEmpty());
    std::vector<Key> counted;
    for (const TLogicalTransactions& t : counter.LTs)
        counted.emplace_back(t.FileID, t.ObjectID, t.EntryID);
    EXPECT_EQ(counted, expected);
    measure::FPCountDatabase stored(site.home() + "VN_FPCount.db");
    EXPECT_EQ(
        stored.select("SELECT Count(*) FROM QZLogicalTransactions", {}).values(0)[0].toInt64(),
        static_cast<std::int64_t>(counter.LTs.size()));

    // Each chain again, step by step, on a connection of the test's.
    counter.DataAccess.reset(site.engine().ConnectDB("Main", true));
    std::size_t longest = 0;
    for (std::size_t i = 0; i < counter.LTs.size(); ++i) {
        const TLogicalTransactions& t = counter.LTs[i];
        // Both lists are emptied so that the size measured below belongs to this start point
        // alone.
        counter.CallChain.clear();
        counter.ChainFTRs.clear();
        // The first call names the transaction by its index and starts the chain. Calls with -1
        // extend it, and the loop needs no body because each call does its work in the condition
        // and returns false when there is nothing left to add.
        counter.MakeCallChainList(static_cast<std::int32_t>(i));
        while (counter.MakeCallChainList(-1)) {
        }
        const Key key{t.FileID, t.ObjectID, t.EntryID};
        // Stops with the names of the object and entry, where at() would just throw on a missing
        // key.
        ASSERT_TRUE(lengths.contains(key)) << t.ObjectName << " " << t.EntryName;
        EXPECT_EQ(static_cast<std::int64_t>(counter.CallChain.size()), lengths.at(key))
            << t.ObjectName << " " << t.EntryName;
        longest = std::max(longest, counter.CallChain.size());
    }
    // NATURAL entries of longer names are there and left out (subroutines).
    auto longNames = query(db, "SELECT Count(*) FROM QZENTRY WHERE QZLanguageID = 20550 AND "
                               "length(QZEntryName) > 6");
    const std::int64_t dropped = longNames->value(0).toInt64();
    // Shows that the six-character rule really had entries to leave out; the C# corpus has none to
    // offer, as the query asks for NATURAL entries.
    if (corpus.natural) {
        EXPECT_GT(dropped, 0);
    }
    std::cout << corpus.name << ": transactions " << counter.LTs.size() << ", longest chain "
              << longest << ", NATURAL entries of longer names " << dropped << "\n";
    // If no call were followed on either side, all lengths would be 1 and still agree, so at least
    // one longer chain is required.
    EXPECT_GT(longest, 1u);
}

INSTANTIATE_TEST_SUITE_P(Corpora, TQZCountFPCorpusTest, ::testing::ValuesIn(kCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
