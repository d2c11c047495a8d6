// Call words: the row a resolved call writes, unresolved calls and the look-up
// by entry name, calls through inheritance, overloads chosen by their
// arguments, duplicates in one object and the intermediate commit.

#include "ResolveFixture.h"

#include <platform/Text.h>


namespace resolvetests {
namespace {

constexpr std::int32_t kCall = 100002;

// A test builds objects, entries and words with Obj, Ent and Wrd, resolves the caller under a
// context for one language and reads the dependency rows. An ID that a builder is not given is
// 1000, as the full rows below show. targets() cuts a row down to the file, object and entry that
// were called, which is enough where just the choice matters.
class CallTest : public ResolveTest {
protected:
    // Caller: file 1, object MAIN with entry RUN. Target: file 2, object CUSTOMER.
    void SetUp() override {
        ResolveTest::SetUp();
        // The order of these two calls fixes the IDs: the caller is file 1 and the callee file 2.
        // Some tests write these numbers into conditions and expected log lines, so no file may be
        // added before them.
        caller = addFile("/src/app", "Main.tst");
        callee = addFile("/src/app", "Customer.tst");
        add(Obj().file(caller).identifier("MAIN"));
        add(Ent().file(caller).name("RUN").objectIdentifier("MAIN"));
        add(Obj().file(callee).identifier("CUSTOMER"));
    }
    // Entries ADD of CUSTOMER: 1000 without parameters, then 2000, 3000, ...
    // with these parameter lists.
    void addOverloads(const std::vector<std::string>& parameters) {
        add(Ent().file(callee).entry(1000).name("ADD").objectIdentifier("CUSTOMER"));
        std::int32_t entry = 2000;
        for (const std::string& list : parameters) {
            add(Ent()
                    .file(callee)
                    .entry(entry)
                    .name("ADD")
                    .objectIdentifier("CUSTOMER")
                    .parameters(list));
            // List number n, counted from zero, gets the entry ID 2000 + 1000 * n. The chosen
            // entry ID therefore tells which parameter list won.
            entry += 1000;
        }
    }
    std::int32_t caller = 0;
    std::int32_t callee = 0;
};

TEST_P(CallTest, AQualifiedCallWritesOneRowWithBothSidesOfTheCall) {
    struct Case {
        const char* what;
        std::int32_t language;
    };
    // The two languages are resolved by different rules, yet a plain qualified call must give the
    // same row in both.
    const Case cases[] = {{"procedural", 20000}, {"object-oriented", 39998}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use one database. Rows, words and the callee's entries are removed, while the
        // caller's entry RUN stays because the call is made from it.
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZWORD"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZENTRY"), "QZFileID = 2", false);
        add(Ent().file(callee).entry(2000).name("LOAD").objectIdentifier("CUSTOMER"));
        add(Wrd().file(caller).statement(3000).word(2000).text("LOAD").type(kCall).identifier(
            "CUSTOMER"));
        resolve(caller, context(c.language));
        const std::vector<engine::DependencyRow> rows = dependencies();
        ASSERT_EQ(rows.size(), 1u);
        // The called side comes first and the calling side second. The values 20, 21 and 22 belong
        // to file 2 and 10, 11 and 12 to file 1, so a mix-up of the two sides would show.
        EXPECT_EQ(toDep(rows[0]), (Dep{callee, 1000, 2000, 0,    0,    0,  0,  20, 21,    22,
                                       caller, 1000, 1000, 3000, 2000, 10, 11, 12, kCall, 0}));
        EXPECT_EQ(identifierOf(caller, 3000, 2000), "CUSTOMER");
    }
}

TEST_P(CallTest, AnUnresolvedCallWritesNothingUnlessEntriesAreLookedUpByName) {
    const std::int32_t other = addFile("/lib", "Tools.tst");
    add(Obj().file(other).identifier("TOOLS"));
    // Two objects in different files have an entry of this name, and the call's qualifier NOWHERE
    // names neither. The name is thus the one thing left to search by.
    add(Ent().file(callee).entry(2000).name("PRINTIT").objectIdentifier("CUSTOMER"));
    add(Ent().file(other).entry(4000).name("PRINTIT").objectIdentifier("TOOLS"));
    add(Wrd().file(caller).text("PRINTIT").type(kCall).identifier("NOWHERE"));

    const std::string log = debugOn();
    resolve(caller, context(20000));
    EXPECT_TRUE(dependencies().empty());

    // The same words are resolved a second time with the look-up switched on. The first pass wrote
    // no rows, so all rows found afterwards come from the look-up.
    engine::FileContext byName = context(20000);
    byName.EntryLookupByName = true;
    resolve(caller, byName);
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 2u);
    const std::string text = readFile(log);
    for (const char* line : {"\tCALL NOT FOUND\t1\tNOWHERE.PRINTIT\n",
                             "\tFileDepCheckedFROM_SetDepToAllEntrys\t1\tPRINTIT\n",
                             "\tFileDepCheckedFROM_AddDepToDB\t1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // The look-up makes no choice: each entry of that name gets a row. These rows carry -1, -1
    // where a call resolved through its qualifier has 0, 0, which lets a reader tell the two
    // apart.
    EXPECT_EQ(toDep(rows[0]), (Dep{callee, 1000, 2000, 0,    0,    -1, -1, 20, 21,    22,
                                   caller, 1000, 1000, 1000, 1000, 10, 11, 12, kCall, 0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{other,  1000, 4000, 0,    0,    -1, -1, 30, 31,    32,
                                   caller, 1000, 1000, 1000, 1000, 10, 11, 12, kCall, 0}));
}

TEST_P(CallTest, AResolvedCallIsNotLookedUpByNameAgain) {
    const std::int32_t other = addFile("/lib", "Tools.tst");
    add(Obj().file(other).identifier("TOOLS"));
    add(Ent().file(callee).entry(2000).name("PRINTIT").objectIdentifier("CUSTOMER"));
    add(Ent().file(other).entry(4000).name("PRINTIT").objectIdentifier("TOOLS"));
    add(Wrd().file(caller).text("PRINTIT").type(kCall).identifier("CUSTOMER"));
    engine::FileContext byName = context(20000);
    // The look-up is allowed but must not be used, since CUSTOMER.PRINTIT was found through its
    // qualifier. Otherwise TOOLS would get a row as well.
    byName.EntryLookupByName = true;
    resolve(caller, byName);
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 1000, 2000}}));
}

TEST_P(CallTest, AnUnqualifiedCallSeesEntriesOfItsOwnFileAndScopeOnly) {
    // Without qualified calls only the current file, the scope and constructors count.
    const std::int32_t far = addFile("/lib", "Far.tst");
    add(Obj().file(far).identifier("FAR"));
    add(Ent().file(far).entry(2000).name("HELPER").objectIdentifier("FAR"));
    // The entry has the name of its object, which makes it a constructor. That is why the call to
    // FAR reaches another file while HELPER, in the same object, does not.
    add(Ent().file(far).entry(3000).name("FAR").objectIdentifier("FAR"));
    add(Ent().file(caller).entry(5000).name("LOCALONE").objectIdentifier("MAIN"));
    add(Wrd().file(caller).word(1000).text("HELPER").type(kCall));
    add(Wrd().file(caller).word(2000).text("FAR").type(kCall));
    add(Wrd().file(caller).word(3000).text("LOCALONE").type(kCall));
    resolve(caller, context(20000));
    // HELPER leaves no row. The other two are expected in the order of the calling words, 2000
    // before 3000.
    EXPECT_EQ(targets(), (decltype(targets()){{far, 1000, 3000}, {caller, 1000, 5000}}));
    // The chosen entry's object is written back onto the word.
    EXPECT_EQ(identifierOf(caller, 1000, 2000), "FAR");
    EXPECT_EQ(identifierOf(caller, 1000, 3000), "MAIN");
}

TEST_P(CallTest, ACallThroughInheritanceTakesTheNearestBaseFirst) {
    // SHAPE has no DRAW; its base BASESHAPE and that one's base ROOT both have one.
    add(Obj().file(callee).object(2000).identifier("SHAPE").inherits("BASESHAPE"));
    add(Obj().file(callee).object(3000).identifier("BASESHAPE").inherits("ROOT"));
    add(Obj().file(callee).object(4000).identifier("ROOT"));
    add(Ent().file(callee).object(3000).entry(1000).name("DRAW").objectIdentifier("BASESHAPE"));
    add(Ent().file(callee).object(4000).entry(1000).name("DRAW").objectIdentifier("ROOT"));
    add(Wrd().file(caller).word(2000).text("DRAW").type(kCall).identifier("SHAPE"));
    add(Wrd().file(caller).word(3000).text("(").level(3));
    add(Wrd().file(caller).word(4000).text(")").level(3));
    const std::string log = debugOn();
    resolve(caller, context(39998));
    // Neither DRAW has parameters, so the empty argument list fits both equally well. The distance
    // from SHAPE is what decides.
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 3000, 1000}}));
    const std::string text = readFile(log);
    // Both bases were candidates, the nearer one first.
    EXPECT_NE(text.find(": BASESHAPE.DRAW 2;3000;1000;0\n: ROOT.DRAW 2;4000;1000;0\n"),
              std::string::npos)
        << text;
}

TEST_P(CallTest, ACallReachesTheQualifierTargetsOwnEntryBeforeItsBases) {
    add(Obj().file(callee).object(2000).identifier("SHAPE").inherits("ROOT"));
    add(Obj().file(callee).object(4000).identifier("ROOT"));
    add(Ent().file(callee).object(2000).entry(1000).name("DRAW").objectIdentifier("SHAPE"));
    add(Ent().file(callee).object(4000).entry(1000).name("DRAW").objectIdentifier("ROOT"));
    add(Wrd().file(caller).word(2000).text("DRAW").type(kCall).identifier("SHAPE"));
    const std::string log = debugOn();
    resolve(caller, context(39998));
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 2000, 1000}}));
    const std::string text = readFile(log);
    // The call is settled as soon as the qualifier's own object has the entry. That ROOT.DRAW is
    // missing from the log proves that the base was not even considered as a candidate.
    EXPECT_NE(text.find("\tAdded CALL\t1\tSHAPE.DRAW 2;2000;1000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ROOT.DRAW"), std::string::npos) << text;
}

TEST_P(CallTest, AQualifierWithANamespaceTakesTheEntriesOfThatNamespaceOnly) {
    const std::int32_t other = addFile("/src/app", "Customer2.tst");
    // With the one from SetUp, which has no namespace, there are now three objects called
    // CUSTOMER. Just the namespace tells the two that have a LOAD apart.
    add(Obj().file(callee).object(2000).identifier("CUSTOMER").ns("NS"));
    add(Obj().file(other).identifier("CUSTOMER").ns("OTHER"));
    add(Ent().file(other).name("LOAD").objectIdentifier("CUSTOMER"));
    add(Ent().file(callee).object(2000).name("LOAD").objectIdentifier("CUSTOMER"));
    add(Wrd().file(caller).text("LOAD").type(kCall).identifier("NS.CUSTOMER"));
    resolve(caller, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 2000, 1000}}));
    // The qualifier keeps its namespace. An unqualified word gets the chosen object's name written
    // onto it, but one that already has a qualifier must not lose it.
    EXPECT_EQ(identifierOf(caller, 1000, 1000), "NS.CUSTOMER");
}

TEST_P(CallTest, ABaseClassCycleEndsTheWalk) {
    add(Obj().file(callee).object(2000).identifier("LOOPA").inherits("LOOPB"));
    add(Obj().file(callee).object(3000).identifier("LOOPB").inherits("LOOPA"));
    // No object has an entry DRAW, so the search cannot end by finding one. It must notice that
    // LOOPA was visited already, or the resolve would not return.
    add(Wrd().file(caller).text("DRAW").type(kCall).identifier("LOOPA"));
    resolve(caller, context(39998));
    EXPECT_TRUE(dependencies().empty());
}

TEST_P(CallTest, AnOverloadIsChosenByArgumentCountAndTypes) {
    add(Obj().file(callee).object(2000).identifier("ORDER"));
    add(Obj().file(callee).object(3000).identifier("SPECIALORDER").inherits("ORDER"));
    // By ID these are 2000 INT, 3000 STRING, 4000 ORDER and BOOL, 5000 DICTIONARY, DOUBLE and
    // STRING, 6000 three times OBJECT, and 7000 INT and BOOL. The comma inside the angle brackets
    // does not separate parameters, so entry 5000 has three and not four.
    addOverloads({"INT", "STRING", "ORDER,BOOL", "DICTIONARY<STRING,INT>,DOUBLE,STRING",
                  "OBJECT,OBJECT,OBJECT", "INT,BOOL"});
    // A declaration of the variable SO in the calling entry.
    add(Wrd().file(caller).statement(1000).word(1000).text("SO").type(437).identifier(
        "SPECIALORDER"));

    struct Arg {
        const char* text;
        std::int32_t type;
        // Parentheses and arguments stand at level 3 and string texts at level 4. Words that
        // follow the call in the same statement are back at level 2, and this is how the argument
        // list is told from them.
        std::int32_t level;
    };
    struct Case {
        const char* what;
        std::vector<Arg> words; // after the calling word
        std::int32_t entry;     // chosen
    };
    // SO is declared as SPECIALORDER, a subclass of ORDER, so 4000 fits while 7000, also with two
    // parameters, wants an INT first. In the last case the type of X is unknown, but 1.5 and QQ
    // match DOUBLE and STRING exactly. That beats 6000, where OBJECT would take anything.
    const Case cases[] = {
        {"empty parentheses", {{"(", 0, 3}, {")", 0, 3}}, 1000},
        {"empty parentheses, the statement going on",
         {{"(", 0, 3}, {")", 0, 3}, {"+", 9, 2}, {"X", 0, 2}, {";", 2, 2}},
         1000},
        {"an integer", {{"(", 0, 3}, {"5", 448, 3}, {")", 0, 3}}, 2000},
        {"a string", {{"(", 0, 3}, {"ABC", 400, 4}, {")", 0, 3}}, 3000},
        {"a subclass and a Boolean",
         {{"(", 0, 3}, {"SO", 0, 3}, {",", 3, 3}, {"TRUE", 0, 3}, {")", 0, 3}},
         4000},
        {"a complete match wins over OBJECT parameters",
         {{"(", 0, 3},
          {"X", 0, 3},
          {",", 3, 3},
          {"1.5", 448, 3},
          {",", 3, 3},
          {"QQ", 400, 4},
          {")", 0, 3}},
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        // Limited to statement 2000, because the declaration of SO in statement 1000 has to stay
        // for all cases.
        db->Delete(db->GetTable("QZWORD"), "QZFileID = 1 AND QZStatementID = 2000", false);
        add(Wrd().file(caller).statement(2000).word(1000).text("ADD").type(kCall).identifier(
            "CUSTOMER"));
        // The calling word has ID 1000, so the arguments follow it from 2000 on in steps of 1000.
        std::int32_t id = 2000;
        for (const Arg& a : c.words) {
            add(Wrd().file(caller).statement(2000).word(id).text(a.text).type(a.type).level(
                a.level));
            id += 1000;
        }
        resolve(caller, context(39998));
        EXPECT_EQ(targets(), (decltype(targets()){{callee, 1000, c.entry}}));
    }
}

// An argument "A.LEN" has the type that every declaration of LEN agrees on,
// wherever they are; declarations of different types leave it unknown.
TEST_P(CallTest, AFieldNamedThroughADotTakesTheTypeItsDeclarationsAgreeOn) {
    // The overloads are 1000 without parameters, 2000 with INT and 3000 with STRING. The type
    // found for LEN alone decides between the last two.
    addOverloads({"INT", "STRING"});
    add(Wrd().file(caller).statement(2000).word(1000).text("ADD").type(kCall).identifier(
        "CUSTOMER"));
    std::int32_t id = 2000;
    for (const char* word : {"(", "A", ".", "LEN", ")"}) {
        add(Wrd().file(caller).statement(2000).word(id).text(word).type(0).level(3));
        id += 1000;
    }
    const std::int32_t far = addFile("/far/away", "Far.tst");
    struct Case {
        const char* what;
        std::vector<const char*> types; // of the declarations of LEN
        std::vector<std::int32_t> entries;
    };
    // Where the declarations differ, the argument's type counts as unknown. Both entries with one
    // parameter then fit equally and each gets a row; entry 1000 is ruled out by the number of
    // arguments.
    const Case cases[] = {
        {"one declaration", {"INT"}, {2000}},
        {"declarations that agree", {"STRING", "STRING", "STRING"}, {3000}},
        {"declarations that differ", {"STRING", "STRING", "INT"}, {2000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        // The type in the condition matters: the LEN inside the call has type 0 and must stay,
        // while the declarations of the last case go.
        db->Delete(db->GetTable("QZWORD"), "QZWord = 'LEN' AND QZWordType = 437", false);
        std::int32_t statement = 1000;
        for (const char* type : c.types) {
            add(Wrd().file(far).statement(statement).word(1000).text("LEN").type(437).identifier(
                type));
            statement += 1000;
        }
        resolve(caller, context(39998));
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> expected;
        for (std::int32_t entry : c.entries)
            expected.emplace_back(callee, 1000, entry);
        EXPECT_EQ(targets(), expected);
    }
}

TEST_P(CallTest, EqualMatchesInTheChosenObjectGetARowEach) {
    // Two entries of one name and parameter list in CUSTOMER, one more elsewhere.
    const std::int32_t other = addFile("/far/away", "Other.tst");
    add(Obj().file(other).identifier("CUSTOMER"));
    add(Ent().file(callee).entry(1000).name("SAVE").objectIdentifier("CUSTOMER"));
    add(Ent().file(callee).entry(2000).name("SAVE").objectIdentifier("CUSTOMER").parameters("INT"));
    add(Ent()
            .file(callee)
            .entry(3000)
            .name("SAVE")
            .objectIdentifier("CUSTOMER")
            .parameters("DOUBLE"));
    // This entry fits the argument as well, but it belongs to another object of the same name, far
    // from the caller. Equal matches are gathered within the chosen object and not across objects.
    add(Ent().file(other).entry(1000).name("SAVE").objectIdentifier("CUSTOMER").parameters("INT"));
    add(Wrd().file(caller).word(1000).text("SAVE").type(kCall).identifier("CUSTOMER"));
    add(Wrd().file(caller).word(2000).text("(").level(3));
    add(Wrd().file(caller).word(3000).text("7").type(448).level(3));
    add(Wrd().file(caller).word(4000).text(")").level(3));
    resolve(caller, context(39998));
    // The argument 7 fits INT and DOUBLE equally, so neither 2000 nor 3000 can be preferred. Entry
    // 1000 drops out because it takes no parameters.
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 1000, 2000}, {callee, 1000, 3000}}));
}

TEST_P(CallTest, TheIntermediateCommitComesAtThe51stRow) {
    add(Ent().file(callee).entry(2000).name("LOAD").objectIdentifier("CUSTOMER"));
    struct Case {
        std::int32_t calls;
        std::int32_t countAfter;
    };
    // resolve returns how many rows were written since the last intermediate commit. With 50 calls
    // there was none, so it gives 50. The 51st row triggers the commit and resets the count to 0,
    // and a 52nd row starts again at 1.
    for (const Case c : {Case{50, 50}, Case{51, 0}, Case{52, 1}}) {
        SCOPED_TRACE(c.calls);
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZWORD"), "QZFileID > 0", false);
        for (std::int32_t i = 0; i < c.calls; ++i)
            add(Wrd()
                    .file(caller)
                    .statement(1000 * (i + 1))
                    .text("LOAD")
                    .type(kCall)
                    .identifier("CUSTOMER"));
        EXPECT_EQ(resolve(caller, context(20000)), c.countAfter);
        // The commit must neither lose nor repeat a row, so the table holds one per call whatever
        // the count says.
        EXPECT_EQ(dependencies().size(), static_cast<std::size_t>(c.calls));
    }
}

TEST_P(CallTest, NamesWithQuotesReachTheDatabaseAsTextOnly) {
    add(Obj().file(callee).object(2000).identifier("O'BRIEN"));
    add(Ent().file(callee).object(2000).entry(1000).name("IT'S").objectIdentifier("O'BRIEN"));
    add(Wrd().file(caller).text("IT'S").type(kCall).identifier("O'BRIEN"));
    // Put into the SQL unescaped, this text would close its quotes and add a condition that holds
    // for each row. As plain text it names no entry, so the call must stay without a row.
    add(Wrd().file(caller).word(2000).text("X' OR '1'='1").type(kCall).identifier("O'BRIEN"));
    resolve(caller, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{callee, 2000, 1000}}));
}

TEST_P(CallTest, AJobControlCallPrefersJobControlTargets) {
    // Two programs PGM: one of job control far away, one beside the caller, which
    // the folder comparison alone would choose.
    const std::int32_t far = addFile("/x/y/z", "Pgm.jcl");
    add(Obj().file(caller).object(2000).identifier("JOB1").type("JCL_JOB").language(20521));
    add(Obj().file(caller).object(3000).identifier("STEP1").language(20521));
    // The file that calls has a UTIL of its own, with the same language as the call. It is there
    // to be passed over in favour of the one in the callee's file.
    add(Obj().file(caller).object(4000).identifier("UTIL").language(20521));
    add(Obj().file(far).identifier("PGM").language(20521));
    add(Obj().file(callee).object(2000).identifier("PGM"));
    add(Obj().file(callee).object(3000).identifier("UTIL"));
    add(Ent().file(far).name("PGM").objectIdentifier("PGM").language(20521));
    add(Ent().file(callee).object(2000).name("PGM").objectIdentifier("PGM"));
    add(Ent().file(callee).object(3000).name("UTIL").objectIdentifier("UTIL"));
    add(Ent().file(caller).object(4000).name("UTIL").objectIdentifier("UTIL").language(20521));
    add(Wrd().file(caller).object(2000).entry(0).text("PGM").type(kCall).language(20521));
    // In any other object of the file, its own entries are never chosen.
    add(Wrd().file(caller).object(3000).entry(0).statement(2000).text("UTIL").type(kCall).language(
        20521));
    engine::FileContext jcl = context(20521);
    jcl.QualifiedCalls = true;
    resolve(caller, jcl);
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 2u);
    // The call comes from the job object, so the program in the same language wins although its
    // folder is far from the caller's.
    EXPECT_EQ(std::make_tuple(rows[0].FromObjectID, rows[0].FileID, rows[0].ObjectID),
              std::make_tuple(2000, far, 1000));
    // STEP1 is not a job object. Its call must leave the file, and so it reaches object 3000 of
    // the callee even though that one has another language.
    EXPECT_EQ(std::make_tuple(rows[1].FromObjectID, rows[1].FileID, rows[1].ObjectID),
              std::make_tuple(3000, callee, 3000));
}

TEST_P(CallTest, ACallThatReachesOnlyAnObjectWritesAnEntryZeroRow) {
    // An object-oriented call whose qualifier names itself: new CUSTOMER().
    add(Wrd().file(caller).text("CUSTOMER").type(kCall).identifier("CUSTOMER"));
    resolve(caller, context(39998));
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 1u);
    // CUSTOMER has no entry with its own name, so the call ends at the object. The row says so
    // with entry 0 and is otherwise filled like that of any resolved call.
    EXPECT_EQ(toDep(rows[0]), (Dep{callee, 1000, 0,    0,    0,    0,  0,  20, 21,    22,
                                   caller, 1000, 1000, 1000, 1000, 10, 11, 12, kCall, 0}));
}

// Each test above runs once per database, so conditions and expected orders have to hold on both.
// The value also serves as the suffix of the test's name, where GoogleTest accepts just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CallTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
