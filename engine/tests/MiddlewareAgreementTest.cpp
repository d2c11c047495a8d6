// One middleware rule, two users: the Middleware test window lists what the
// rule finds, the middleware pass of a load re-types those words. Both must
// name the same identifiers, or the window would promise what a load does not do.

#include "DependencyFixture.h"

#include <workbench/MiddlewareTestRun.h>

#include <platform/MemoryTable.h>

#include <algorithm>

namespace {

constexpr std::int32_t kString = 400;

// Both users get the same rule over the same freshly loaded words. The window's answer is taken
// first, because the pass then writes into QZWORD and would change what the window reads. The
// comparison covers identifiers alone, so the word types the pass sets play no part here.
class MiddlewareAgreementTest : public DependencyTest {
protected:
    void SetUp() override {
        DependencyTest::SetUp();
        file = addFile("/src", "prog.tst", "Y");
        addObject({file, 1, "MAINOBJ"});
        sourceWords();
    }
    void sourceWords() {
        addWords({{file, 1, 0, 1000, 1, "CALLNAT", 0},
                  {file, 1, 0, 1000, 2, "LIBPROGA", kString},
                  {file, 1, 0, 1000, 3, "PARM"},
                  {file, 1, 0, 2000, 1, "CALLNAT", 0},
                  {file, 1, 0, 2000, 2, "LIBPROGB", kString},
                  {file, 1, 0, 3000, 1, "CALLNAT", 0},
                  {file, 1, 0, 3000, 2, "P", kString},
                  {file, 1, 0, 4000, 1, "DBREAD", 0},
                  {file, 1, 0, 4000, 2, "X"},
                  {file, 1, 0, 4000, 3, "ORDERS_T"},
                  {file, 1, 0, 5000, 1, "XCALL", 0},
                  {file, 1, 0, 5000, 2, "LIBPROGC", kString}});
    }

    // The words as they were loaded, and no rule.
    void reset() {
        // The old rows must go before the words are added again. Otherwise the identifiers written
        // for the previous case would still be there, and the words would count as changed or
        // unchanged for the wrong reason.
        db->Delete(table("QZWORD"), "QZFileID = " + std::to_string(file), false);
        db->Commit(true, false);
        sourceWords();
        // addRule adds one row per case, so the rule table is emptied too. A rule left over from
        // an earlier case would write identifiers that the window was not asked about.
        platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
        rules.open();
        rules.emptyTable();
        rules.close();
    }

    // The store row of the rule the test window ran, with its data use.
    void addRule(const workbench::MiddlewareRule& r, const std::string& crud) {
        // Every setting the window used must be copied. A field left out would keep the row's
        // default, and the pass would then run a different rule from the one tested. The data use
        // comes as its own argument because the callers hold it outside the window's rule.
        MiddlewareRuleRow row;
        row.name = r.name;
        row.word = r.word;
        row.wordType = r.wordType;
        row.scope1 = r.scopeKind;
        row.scope2 = r.scopeValue;
        row.objectOffset = r.objectOffset;
        row.entryOffset = r.entryOffset;
        row.tableOffset = r.tableOffset;
        row.hardIdentifier = r.hardIdentifier;
        row.hardEntryName = r.hardEntryName;
        row.crud = crud;
        row.addPrefix = r.addPrefix;
        row.skipPrefix = r.skipPrefix;
        row.skipSuffix = r.skipSuffix;
        addMiddlewareRule(row);
    }

    // The identifiers of every word, in key order.
    std::vector<std::string> identifiers() {
        std::vector<std::string> result;
        const std::int32_t words = table("QZWORD");
        // A successful SelectBegin already stands on the first row, hence the do loop. The caller
        // compares two of these lists position by position, so both reads must return the words in
        // the same order.
        if (db->SelectBegin(words, "QZFileID = " + std::to_string(file))) {
            do
                result.push_back(
                    db->GetFieldValue(words, field(words, "QZObjectIdentifier")).toString());
            while (db->SelectNext(words));
        }
        return result;
    }

    std::int32_t file = 0;
};

TEST_F(MiddlewareAgreementTest, TheTestWindowNamesWhatThePassWrites) {
    // By the rules MiddlewarePassTest checks, LIBPROGA with LIB, APP. and +.X becomes APP.PROGA.X.
    // For DBREAD, table offset 2 leads from word 1 to word 3, and ORDERS_T without _T gives
    // ORDERS. PARM is word 3, so offset -1 leads back to LIBPROGA.
    struct Case {
        const char* what;
        std::string word;
        std::int32_t objectOffset, tableOffset;
        std::string skipPrefix, addPrefix, skipSuffix, crud;
    } cases[] = {
        {"the word after the trigger", "CALLNAT", 1, 0, "", "", "", ""},
        {"prefixes and a suffix", "CALLNAT", 1, 0, "LIB", "APP.", "+.X", ""},
        {"a prefix trigger", "XCALL *", 1, 0, "", "", "", ""},
        {"a table with its data use", "DBREAD", 0, 2, "", "", "_T", "Select"},
        {"the word before", "PARM", -1, 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        workbench::MiddlewareRule rule;
        rule.name = "R";
        rule.word = c.word;
        rule.wordType = "Any Executable Word";
        // The scope names the same database, in the same case, as the last argument of
        // runMiddlewareTest. The pass compares that name case-sensitively.
        rule.scopeKind = "SourceDB named";
        rule.scopeValue = "Main";
        rule.objectOffset = c.objectOffset;
        rule.tableOffset = c.tableOffset;
        rule.skipPrefix = c.skipPrefix;
        rule.addPrefix = c.addPrefix;
        rule.skipSuffix = c.skipSuffix;

        workbench::MiddlewareTestResult listed = workbench::runMiddlewareTest(rule, *db, "Main");
        std::vector<std::string> promised;
        // A rule with a table offset reports its name in another field than an object rule, so the
        // offset decides which one is read.
        for (const workbench::MiddlewareFinding& f : listed.findings)
            promised.push_back(c.tableOffset != 0 ? f.FoundTableIdentifier
                                                  : f.FoundObjectIdentifier);
        // Two empty lists would be equal, and the case would pass without having compared
        // anything.
        ASSERT_FALSE(promised.empty());

        // Taken after the window has run, so the difference to the second list is the work of the
        // pass alone.
        std::vector<std::string> before = identifiers();
        addRule(rule, c.crud);
        run();
        std::vector<std::string> after = identifiers();
        // Words are matched by their position, so an added or lost word would shift all that
        // follow.
        ASSERT_EQ(after.size(), before.size());
        std::vector<std::string> written;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                written.push_back(after[i]);
        // The window's order of findings need not be the key order of the words. Sorting removes
        // that difference but keeps duplicates, so the number of hits is compared as well.
        std::sort(promised.begin(), promised.end());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, promised);
    }
}

} // namespace
