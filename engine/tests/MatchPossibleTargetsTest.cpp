// The engine's choice among possible targets, called directly with candidate
// lists, and the possible calls it records through inheriting classes.

#include "ResolveFixture.h"

namespace resolvetests {
namespace {

// Calls the engine's choice among candidate targets directly and checks the index it returns, how
// many candidates still stand and what it writes back. choose() commits the rows added so far,
// selects the calling word TARGET and hands the list, the pending identifiers and the counter to
// the engine. Survivors are marked with Matched, a candidate may be rewritten to the object it
// stands for, and the outcome goes into the last pending identifier. The final test instead walks
// from a base class down to its inheriting classes. Every test runs on both backends.
class MatchTest : public ResolveTest {
protected:
    void SetUp() override {
        ResolveTest::SetUp();
        caller = addFile("/src/app/x", "Caller.tst");
        add(Obj().file(caller).identifier("CALLER"));
        add(Wrd().file(caller).statement(1000).word(2000).text("TARGET").type(100002));
    }

    // Chooses among Candidates for the word TARGET of the calling file.
    std::int32_t choose(std::vector<TPossibleTargets>& candidates, std::int32_t file,
                        std::int32_t object, std::int32_t language = 20000,
                        std::vector<TReference> references = {}) {
        db->Commit(true, false);
        const std::int32_t objects = db->GetTable("QZOBJECT");
        const std::int32_t words = db->GetTable("QZWORD");
        // The engine gets the word table and its field numbers but not the word's key, so the
        // calling word must be the selected record before the call.
        EXPECT_TRUE(db->SelectBegin(words, "QZFileID = " + std::to_string(caller) +
                                               " AND QZStatementID = 1000 AND QZWordID = 2000"));
        auto field = [&](std::int32_t t, const char* name) { return db->GetField(t, name); };
        // A file or object of -1 sets no limit. The result is an index into candidates, or -1 when
        // nothing is chosen.
        return engine->MatchPossibleTargets(
            file, object, candidates, pending, references, db, objects, field(objects, "QZFileID"),
            field(objects, "QZObjectID"), field(objects, "QZIcon"), words, db->GetTable("QZWORD2"),
            field(words, "QZFileID"), field(words, "QZStatementID"), field(words, "QZSectionLevel"),
            field(words, "QZWordID"), field(words, "QZWord"), language, count);
    }

    // The icon decides how the candidate is treated: 50 is used here for a nested object, -1 for
    // an interface, the default for a plain one.
    static TPossibleTargets object(std::int32_t file, std::int32_t id, const std::string& name,
                                   std::int32_t icon = 1) {
        TPossibleTargets c;
        c.FileID = file;
        c.ObjectID = id;
        c.ObjectIdentifier = name;
        c.ObjectName = name;
        c.Icon = icon;
        return c;
    }
    static TPossibleTargets entry(std::int32_t file, std::int32_t object, std::int32_t id,
                                  const std::string& result = "") {
        // The entry name equals the text of the calling word. A result type given here becomes the
        // pending identifier when the entry is chosen.
        TPossibleTargets c;
        c.FileID = file;
        c.ObjectID = object;
        c.EntryID = id;
        c.EntryName = "TARGET";
        c.EntryResultType = result;
        return c;
    }

    // A variable of the calling object, declared with the type Type.
    TPossibleTargets callerVariable(const std::string& type) const {
        TPossibleTargets c;
        c.FileID = caller;
        c.ObjectID = 1000;
        c.WordID = 1000;
        c.ObjectIdentifier = type;
        return c;
    }

    std::int32_t caller = 0;
    std::int32_t count = -1;
    // One element has to exist, because tests read the outcome from the last one; it keeps its
    // contents from one choose() to the next.
    std::vector<TPendingIdentifier> pending{{2, "", 0, 0}};
};

TEST_P(MatchTest, AnEmptyListAndExcludedCandidatesChooseNothing) {
    std::vector<TPossibleTargets> none;
    EXPECT_EQ(choose(none, -1, -1), -1);
    EXPECT_EQ(count, 0);
    // A FileID of -99 takes a candidate out of the choice although it remains in the list.
    std::vector<TPossibleTargets> excluded = {object(-99, 1000, "GONE")};
    EXPECT_EQ(choose(excluded, -1, -1), -1);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(excluded[0].Matched);
}

TEST_P(MatchTest, ASingleObjectInScopeIsChosenAndOpensThePendingIdentifier) {
    std::vector<TPossibleTargets> one = {object(7, 2000, "THING")};
    EXPECT_EQ(choose(one, 8, -1), -1); // another file
    EXPECT_EQ(choose(one, 7, 2000), 0);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(one[0].Matched);
    EXPECT_EQ(pending.back().Identifier, "THING");
    EXPECT_EQ(pending.back().FileID, 7);
    EXPECT_EQ(pending.back().ObjectID, 2000);
}

// Even as the only candidate, a nested object is refused without a file limit and accepted when
// the limit is its own file.
TEST_P(MatchTest, ANestedObjectIsChosenOnlyInsideItsFile) {
    std::vector<TPossibleTargets> nested = {object(7, 2000, "INNER", 50)};
    EXPECT_EQ(choose(nested, -1, -1), -1);
    EXPECT_EQ(choose(nested, 7, -1), 0);
}

TEST_P(MatchTest, DuplicatesInsideOneObjectKeepTheEntry) {
    const std::int32_t lib = addFile("/lib", "Holder.tst");
    add(Obj().file(lib).identifier("HOLDER"));
    // A variable of type HOLDER stands for the same object as the entry.
    std::vector<TPossibleTargets> list = {object(lib, 1000, "HOLDER"), entry(lib, 1000, 1000),
                                          callerVariable("HOLDER"), entry(lib, 1000, 1000)};
    // All four candidates lead to object 1000 of lib. The entry beats the plain object and the
    // variable, and the earlier of the two equal entries beats the later, which leaves index 1.
    EXPECT_EQ(choose(list, -1, -1), 1);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(list[0].Matched); // the object against its entry
    EXPECT_FALSE(list[2].Matched); // the variable
    EXPECT_FALSE(list[3].Matched); // the later of two equal entries
}

TEST_P(MatchTest, AnInterfaceIsFollowedToTheObjectItStandsFor) {
    const std::int32_t lib = addFile("/lib", "Impl.tst");
    // Both objects are named IMPL, but icon 50 makes this one nested. The lookup passes over it
    // and takes object 2000, whose numbers replace those of the interface in the list.
    add(Obj().file(lib).object(1000).identifier("IMPL").icon(50));
    add(Obj().file(lib).object(2000).identifier("IMPL"));
    std::vector<TPossibleTargets> list = {object(9, 1000, "IFACE", -1)};
    list[0].ObjectName = "IMPL";
    EXPECT_EQ(choose(list, -1, -1), 0);
    EXPECT_EQ(list[0].FileID, lib);
    EXPECT_EQ(list[0].ObjectID, 2000);
    EXPECT_EQ(list[0].ObjectIdentifier, "IMPL");
    // An interface that names itself stands for nothing.
    std::vector<TPossibleTargets> self = {object(9, 1000, "IFACE", -1)};
    EXPECT_EQ(choose(self, -1, -1), -1);
}

TEST_P(MatchTest, AVariableIsFollowedToItsTypeOrStandsAloneWhenItIsTheOnlyOne) {
    const std::int32_t lib = addFile("/lib", "Types.tst");
    add(Obj().file(lib).identifier("CUSTOMER"));
    const TPossibleTargets typed = callerVariable("CUSTOMER");
    const TPossibleTargets untyped = callerVariable("NOSUCHTYPE");

    std::vector<TPossibleTargets> list = {typed};
    // CUSTOMER is found as an object, so the candidate itself is rewritten from the caller's
    // variable to object 1000 of lib.
    EXPECT_EQ(choose(list, -1, -1), 0);
    EXPECT_EQ(std::make_pair(list[0].FileID, list[0].ObjectID), std::make_pair(lib, 1000));
    EXPECT_EQ(pending.back().Identifier, "CUSTOMER");
    EXPECT_EQ(pending.back().FileID, lib);

    std::vector<TPossibleTargets> alone = {untyped};
    EXPECT_EQ(choose(alone, -1, -1), 0);
    EXPECT_EQ(pending.back().Identifier, "NOSUCHTYPE");
    // The zeros have to replace the file and object that the previous choice left here, as an
    // unknown type has no object.
    EXPECT_EQ(pending.back().FileID, 0);
    EXPECT_EQ(pending.back().ObjectID, 0);

    std::vector<TPossibleTargets> two = {untyped, untyped};
    // Different words keep the two variables from being the same candidate twice; with neither
    // type known, nothing decides between them.
    two[1].WordID = 2000;
    EXPECT_EQ(choose(two, -1, -1), -1);
}

TEST_P(MatchTest, TheMostSimilarFolderBreaksTheTie) {
    // The calling folder "/src/app/x" shares 5, 5 and 7 leading characters.
    const std::int32_t a = addFile("/src/bbbbb", "A.tst");
    const std::int32_t b = addFile("/src/ccccc", "B.tst");
    const std::int32_t c = addFile("/src/apzzz", "C.tst");
    std::vector<TPossibleTargets> list = {object(a, 1000, "T"), object(b, 1000, "T"),
                                          object(c, 1000, "T")};
    EXPECT_EQ(choose(list, -1, -1), 2);
    EXPECT_EQ(count, 1);
    // Two in the same folder both stand; the first is chosen.
    const std::int32_t d = addFile("/src/apzzz", "D.tst");
    // The folder of c and d shares 7 leading characters with the caller's, that of a only 5, so a
    // drops out and two remain.
    std::vector<TPossibleTargets> same = {object(c, 1000, "T"), object(d, 1000, "T"),
                                          object(a, 1000, "T")};
    EXPECT_EQ(choose(same, -1, -1), 0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(same[1].Matched);
    EXPECT_FALSE(same[2].Matched);
}

TEST_P(MatchTest, AProceduralCallOfSeveralEntriesCountsNoArguments) {
    TPossibleTargets withParameters = entry(7, 1000, 1000);
    withParameters.ParameterTypes = "INT";
    std::vector<TPossibleTargets> list = {withParameters, entry(7, 1000, 2000, "STRING")};
    // No arguments are counted for the call, so the entry with the INT parameter does not fit and
    // the one without parameters is taken.
    EXPECT_EQ(choose(list, -1, -1), 1);
    EXPECT_EQ(pending.back().Identifier, "STRING");
}

TEST_P(MatchTest, CobolTakesEntriesOfTheFileFilterAboveTheFirst) {
    std::vector<TPossibleTargets> list = {entry(7, 1000, 1000), entry(7, 1000, 2000),
                                          entry(8, 1000, 3000)};
    // The file limit 7 removes entry 3000 of file 8, and of the two entries left the first, 1000,
    // is passed over.
    EXPECT_EQ(choose(list, 7, -1, 20520), 1);
    EXPECT_EQ(count, 1);
}

TEST_P(MatchTest, PossibleCallsGoDownEveryInheritingClass) {
    // B and C inherit A, D inherits B; E and F inherit each other.
    const std::int32_t lib = addFile("/lib", "Shapes.tst");
    const std::vector<std::pair<std::string, std::string>> classes = {
        {"A", ""}, {"B", "A"}, {"C", "A"}, {"D", "B"}, {"E", "F"}, {"F", "E"}};
    // The classes get 1000 to 6000 in the order listed, so the targets 2000, 3000 and 4000
    // expected below are B, C and D. A gets no row for itself, and D is reached through B.
    std::int32_t id = 1000;
    for (const auto& [name, base] : classes) {
        add(Obj().file(lib).object(id).identifier(name).inherits(base));
        add(Ent().file(lib).object(id).entry(1000).name("DRAW").objectIdentifier(name));
        id += 1000;
    }
    db->Commit(true, false);
    auto run = [&](const std::string& base) {
        // The walk is run several times, and rows of an earlier one would mix with the rows
        // compared afterwards.
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        const std::int32_t o = db->GetTable("QZOBJECT");
        const std::int32_t e = db->GetTable("QZENTRY");
        auto f = [&](std::int32_t t, const char* name) { return db->GetField(t, name); };
        std::int32_t rows = 0;
        engine->CheckPossibleCalls(base, " ", rows, db, o, f(o, "QZFileID"), f(o, "QZObjectID"),
                                   f(o, "QZObjectIdentifier"), f(o, "QZSubObjectParentName"),
                                   f(o, "QZSystemID"), f(o, "QZComputerID"),
                                   f(o, "QZApplicationID"), "DRAW", e, f(e, "QZFileID"),
                                   f(e, "QZObjectID"), f(e, "QZEntryID"), false, 5, 6, 1, 2, 3,
                                   caller, 1000, 1000, 1000, 2000, 100002);
        db->Commit(true, false);
        return rows;
    };
    EXPECT_EQ(run("A"), 3);
    std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(targets(),
              (decltype(targets()){{lib, 2000, 1000}, {lib, 3000, 1000}, {lib, 4000, 1000}}));
    // The 20, 21 and 22 are not passed in as values: the call only gets the fields for system,
    // computer and application, which are read from the inheriting object. The 5 and 6, and the 1,
    // 2 and 3 of the calling side, arrive as given.
    EXPECT_EQ(toDep(rows[0]), (Dep{lib,    2000, 1000, 0,    0,    5, 6, 20, 21,     22,
                                   caller, 1000, 1000, 1000, 2000, 1, 2, 3,  100002, 0}));
    EXPECT_EQ(run("E"), 2); // F, then E again below F; the walk ends there
    EXPECT_EQ(run("NOBODY"), 0);
}

// The backend name also becomes the end of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, MatchTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
