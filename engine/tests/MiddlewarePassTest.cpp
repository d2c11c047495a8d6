// The middleware rules pass on a real SQLite source database: the trigger
// forms, scopes, offsets, prefix and suffix rules, fixed identifiers and entry
// names, and what a second pass over an unchanged database leaves alone.

#include "DependencyFixture.h"

#include <platform/MemoryTable.h>

namespace {

// The trigger words are loaded as kCall and their operands as kString. The pass gives kObject to a
// word found by the object offset and kCall to one found by the entry offset, so the type in an
// expectation shows which offset did the work.
constexpr std::int32_t kCall = 100002;
constexpr std::int32_t kObject = 100003;
constexpr std::int32_t kString = 400;

using Rule = MiddlewareRuleRow;

// Two statements, each led by a CALLNAT, are loaded for a file that is already in state Y. A test
// adds rules, calls run() and reads a word back as type and identifier. A word that no rule
// touched reads as it was loaded, with an empty identifier, so {kString, ""} on an operand means
// that the rule did nothing to it.
class MiddlewarePassTest : public DependencyTest {
protected:
    void SetUp() override {
        DependencyTest::SetUp();
        file = addFile("/src", "prog.tst", "Y");
        // All words of the fixture belong to this object, which is why Self in a rule yields
        // MAINOBJ.
        addObject({file, 1, "MAINOBJ"});
        // CALLNAT 'PROGA' PARM X ; CALLNAT P(one letter)
        addWords({{file, 1, 0, 1000, 1, "CALLNAT", kCall},
                  {file, 1, 0, 1000, 2, "PROGA", kString},
                  {file, 1, 0, 1000, 3, "PARM"},
                  {file, 1, 0, 1000, 4, "X"},
                  {file, 1, 0, 2000, 1, "CALLNAT", kCall},
                  {file, 1, 0, 2000, 2, "P", kString}});
    }
    using Typed = std::pair<std::int32_t, std::string>;

    std::int32_t file = 0;
};

TEST_F(MiddlewarePassTest, ACallRuleRetypesTheNextWordAndSendsTheFileToResolve) {
    setState(file, "E");
    // The scope needs a file of the language that loaded; the hits are searched in all.
    addFile("/src", "other.tst", "Y");
    // An empty row stands for the defaults of MiddlewareRuleRow. The expectations show what they
    // amount to: the trigger CALLNAT, with the word after it as the object.
    addMiddlewareRule({});
    run();
    EXPECT_EQ(word(file, 1000, 2), (Typed{kObject, "PROGA"}));
    // A one-letter word is never an identifier.
    EXPECT_EQ(word(file, 2000, 2), (Typed{kString, ""}));
    // The trigger word itself keeps its type and gets no identifier; the offset moves the write to
    // its neighbour.
    EXPECT_EQ(word(file, 1000, 1), (Typed{kCall, ""}));
    // The file was in state E; the pass sent it to N and the run resolved it.
    EXPECT_EQ(state(file), "Y");
    EXPECT_EQ(linesWith("MiddleWares Checked").back(), "  1 of 1 MiddleWares Checked");
    // The second file was added in state Y and has no words, so the pass does not mark it and the
    // total stays at one.
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  1 of 1 Files Checked for Dependencies");
    // Plain triggers need no QZLOAD row.
    EXPECT_EQ(db->GetCount(table("QZLOAD")), 0);
}

// Each case runs one rule over statement 1000 and reads one word. Word 1 is CALLNAT, 2 is PROGA, 3
// is PARM and 4 is X, so a trigger's position plus the offset gives the word to check.
TEST_F(MiddlewarePassTest, TheRulesShapeTheIdentifier) {
    struct Case {
        const char* name;
        Rule rule;
        std::int32_t statement;
        std::int32_t wordID;
        Typed expected;
    };
    // A case starts from the default rule and changes just the fields it is about. A change to the
    // defaults of MiddlewareRuleRow therefore changes the meaning of nearly all cases below.
    auto rule = [](auto change) {
        Rule r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"skip and add a prefix",
         rule([](Rule& r) {
             // The blanks around PRO do not count as part of the prefix. PROGA loses PRO, which
             // leaves GA, and the added prefix makes it X_GA.
             r.skipPrefix = " PRO ";
             r.addPrefix = "X_";
         }),
         1000,
         2,
         {kObject, "X_GA"}},
        {"a missing prefix yields nothing",
         rule([](Rule& r) { r.skipPrefix = "ZZ"; }),
         1000,
         2,
         {kString, ""}},
        {"skip a suffix", rule([](Rule& r) { r.skipSuffix = "GA"; }), 1000, 2, {kObject, "PRO"}},
        {"a missing suffix yields nothing",
         rule([](Rule& r) { r.skipSuffix = "XX"; }),
         1000,
         2,
         {kString, ""}},
        {"a plus suffix appends after a positive offset",
         rule([](Rule& r) { r.skipSuffix = "+_S"; }),
         1000,
         2,
         {kObject, "PROGA_S"}},
        {"a plus suffix must end the word before the hit",
         rule([](Rule& r) {
             r.word = "PARM";
             r.wordType = "Any Executable Word";
             r.objectOffset = -1;
             // With a negative offset the plus suffix is a condition and not an addition. PARM is
             // word 3, so offset -1 leads to PROGA, which does not end in _S, and nothing is
             // written. With a positive offset, as in the case before, the same suffix is
             // appended.
             r.skipSuffix = "+_S";
         }),
         1000,
         2,
         {kString, ""}},
        {"a negative offset",
         rule([](Rule& r) {
             r.word = "PARM";
             r.wordType = "Any Executable Word";
             // Word 3 minus 1 is word 2, so the operand before PARM becomes the object.
             r.objectOffset = -1;
         }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"offset 99 is the hit itself",
         rule([](Rule& r) { r.objectOffset = 99; }),
         1000,
         1,
         {kObject, "CALLNAT"}},
        {"an offset past the statement yields nothing",
         rule([](Rule& r) { r.objectOffset = 4; }),
         1000,
         2,
         {kString, ""}},
        {"a prefix trigger",
         rule([](Rule& r) { r.word = "CALL *ignored"; }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"a star without a blank is a plain word",
         rule([](Rule& r) { r.word = "CALL*"; }),
         1000,
         2,
         {kString, ""}},
        {"a where trigger",
         rule([](Rule& r) { r.word = "where QZWord = 'callnat'"; }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"a select trigger",
         rule([](Rule& r) { r.word = "SELECT 'CALLNAT' FROM QZFILE"; }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"the word class must match",
         rule([](Rule& r) { r.wordType = "Word in Comment"; }),
         1000,
         2,
         {kString, ""}},
        {"a scope database named in another case is not this one",
         rule([](Rule& r) {
             r.scope1 = "SourceDB named";
             // The database is called Main, as the next case shows; the comparison takes upper and
             // lower case into account.
             r.scope2 = "main";
         }),
         1000,
         2,
         {kString, ""}},
        {"the scope database",
         rule([](Rule& r) {
             r.scope1 = "SourceDB named";
             r.scope2 = "Main";
         }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"an unknown scope kind",
         rule([](Rule& r) { r.scope1 = "Planet"; }),
         1000,
         2,
         {kString, ""}},
        {"another language", rule([](Rule& r) { r.scope2 = "20550"; }), 1000, 2, {kString, ""}},
        {"an application pattern",
         rule([](Rule& r) {
             r.scope1 = "Application named";
             // The star stands for any text, so *PP matches the application APP that is assigned
             // to the file further down.
             r.scope2 = "*PP";
         }),
         1000,
         2,
         {kObject, "PROGA"}},
        {"an application pattern does not take LIKE signs from the value",
         rule([](Rule& r) {
             r.scope1 = "Application named";
             // As a LIKE sign the underscore would match the middle P of APP and the rule would
             // apply. It must count as a plain character, so the pattern finds no application.
             r.scope2 = "A_P*";
         }),
         1000,
         2,
         {kString, ""}},
        {"a system that does not exist",
         rule([](Rule& r) {
             r.scope1 = "System named";
             r.scope2 = "NOSYS";
         }),
         1000,
         2,
         {kString, ""}},
        {"the entry after the hit takes the fixed identifier",
         rule([](Rule& r) {
             // Offset 0 switches the object write off, which leaves the entry offset to act alone.
             // Word 1 plus 1 is word 2, and it takes the fixed identifier in place of its own
             // text, PROGA.
             r.objectOffset = 0;
             r.entryOffset = 1;
             r.hardIdentifier = "LIB";
         }),
         1000,
         2,
         {kCall, "LIB"}},
        {"Self is the object of the hit",
         rule([](Rule& r) {
             r.objectOffset = 0;
             r.entryOffset = 2;
             // Self is replaced by the identifier of the object that contains the hit. The entry
             // offset 2 leads to word 3, which becomes a call to MAINOBJ.
             r.hardIdentifier = "Self";
         }),
         1000,
         3,
         {kCall, "MAINOBJ"}},
        {"Self+ appends",
         rule([](Rule& r) {
             r.objectOffset = 0;
             r.entryOffset = 2;
             // The text after the plus is appended to the object's identifier, so MAINOBJ becomes
             // MAINOBJ_IMPL.
             r.hardIdentifier = "Self+_IMPL";
         }),
         1000,
         3,
         {kCall, "MAINOBJ_IMPL"}},
        {"a fixed identifier alone types the hit",
         rule([](Rule& r) {
             r.objectOffset = 0;
             // With neither an object offset nor an entry offset there is no neighbour to write
             // to, so the fixed identifier goes onto the hit itself, typed as an object.
             r.hardIdentifier = "LIB";
         }),
         1000,
         1,
         {kObject, "LIB"}},
        {"a table identifier with its kind of use",
         rule([](Rule& r) {
             r.objectOffset = 0;
             r.tableOffset = 2;
             // The kind of use decides the type of the table word: Select gives 100007 here and
             // Update gives 100008 in the last case.
             r.crud = "Select";
         }),
         1000,
         3,
         {100007, "PARM"}},
        {"a table identifier without a kind",
         rule([](Rule& r) {
             r.objectOffset = 0;
             r.tableOffset = 1;
             // In lower case this is not a known kind of use. The table is still written, but with
             // the general type 100999.
             r.crud = "select";
         }),
         1000,
         2,
         {100999, "PROGA"}},
        {"the containing object as the table",
         rule([](Rule& r) {
             r.objectOffset = 0;
             // This value is no distance. It makes the object that contains the hit the table, so
             // the hit itself is written, and the added prefix turns MAINOBJ into T_MAINOBJ.
             r.tableOffset = 99999;
             r.crud = "Update";
             r.addPrefix = "T_";
         }),
         1000,
         1,
         {100008, "T_MAINOBJ"}},
    };
    // The file refers to its application by ID, while the rule's scope gives a name. The attribute
    // is therefore created first, its ID is read back, and that ID is then stored in the file's
    // row.
    db->QZATTRIBUTE_Append(3, "APP");
    db->Commit(true, false);
    const std::int32_t attributes = table("QZATTRIBUTE");
    ASSERT_TRUE(db->SelectBegin(attributes, "QZAttributeName = 'APP'"));
    const std::int32_t application =
        db->GetFieldValue(attributes, field(attributes, "QZAttributeID")).toInt32();
    const std::int32_t files = table("QZFILE");
    // SetFieldValue works on the row the select stands on, so the file must have been found before
    // its application is set.
    ASSERT_TRUE(db->SelectBegin(files, "QZFileID = " + std::to_string(file)));
    db->SetFieldValue(files, field(files, "QZApplicationID"), application);
    db->Commit(true, false);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. A rule left from the last case would run again, and a word
        // already re-typed would hide a rule that does nothing.
        engine->CDS_MIDDLEWARE.open();
        engine->CDS_MIDDLEWARE.emptyTable();
        engine->CDS_MIDDLEWARE.close();
        // The condition holds for each row, so statement 2000 from SetUp goes as well. Just
        // statement 1000 is put back below.
        db->Delete(table("QZWORD"), "1 = 1", false);
        db->Commit(true, false);
        addWords({{file, 1, 0, 1000, 1, "CALLNAT", kCall},
                  {file, 1, 0, 1000, 2, "PROGA", kString},
                  {file, 1, 0, 1000, 3, "PARM"},
                  {file, 1, 0, 1000, 4, "X"}});
        addMiddlewareRule(c.rule);
        run();
        EXPECT_EQ(word(file, c.statement, c.wordID), c.expected);
    }
}

TEST_F(MiddlewarePassTest, SelfOutsideAnyObjectStaysLiteral) {
    // Object 9 has words but no row of its own, so there is no identifier that Self could stand
    // for. The word then keeps the literal text.
    addWords({{file, 9, 0, 3000, 1, "CALLNAT", kCall}, {file, 9, 0, 3000, 2, "RUNIT"}});
    addMiddlewareRule([] {
        Rule r;
        r.objectOffset = 0;
        r.entryOffset = 1;
        r.hardIdentifier = "Self";
        return r;
    }());
    run();
    EXPECT_EQ(word(file, 3000, 2), (Typed{kCall, "Self"}));
    // The same rule also hits the words of object 1, where Self does find a name. Both outcomes
    // come from a single run.
    EXPECT_EQ(word(file, 1000, 2), (Typed{kCall, "MAINOBJ"}));
}

TEST_F(MiddlewarePassTest, ASecondPassOverAnUnchangedDatabaseChangesNothing) {
    addMiddlewareRule({});
    run();
    ASSERT_EQ(word(file, 1000, 2), (Typed{kObject, "PROGA"}));
    EXPECT_EQ(state(file), "Y");
    // The words already carry the type and identifier the rule would write. Nothing changes, so
    // the file is not marked again and the resolve stage finds no work.
    run();
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  0 of 0 Files Checked for Dependencies");
}

TEST_F(MiddlewarePassTest, AStopAfterARuleLeavesItsFileToResolve) {
    // Words the rule changed are not changed again by the next pass, so the file
    // must already be marked when the rule's changes are committed.
    addMiddlewareRule({});
    // A second rule is needed to have a point between two rules at which the run can stop. Its
    // trigger matches no word, so it changes nothing itself.
    Rule second;
    second.name = "R2";
    second.word = "NOWHERE";
    addMiddlewareRule(second);
    // The stop is requested once the progress text reports the first rule as done, which is before
    // the resolve stage begins.
    atEveryPump([this] {
        if (linesWith("1 of 2 MiddleWares Checked").empty())
            return false;
        progress->StopFlag = true;
        return true;
    });
    run();
    // The first rule's word survived the stop, while the missing progress line shows that
    // resolving never began. State N is then the one trace that the file still needs it.
    ASSERT_EQ(word(file, 1000, 2), (Typed{kObject, "PROGA"}));
    EXPECT_TRUE(linesWith("Files Checked for Dependencies").empty());
    EXPECT_EQ(state(file), "N");

    // The flag stays set until it is cleared here, and it would stop the next run as well. That
    // run finds the word already changed, so the file is resolved just because its state N was
    // stored.
    progress->StopFlag = false;
    run();
    EXPECT_EQ(state(file), "Y");
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  1 of 1 Files Checked for Dependencies");
}

TEST_F(MiddlewarePassTest, AFixedEntryNameIsAddedOnce) {
    Rule r;
    r.objectOffset = 0;
    r.hardIdentifier = "LIB";
    r.hardEntryName = "RUNIT";
    addMiddlewareRule(r);
    const std::int32_t before = wordCount();
    // CALLNAT is word 1 in both statements, so each hit adds a word with ID 1 + 100000 = 100001.
    // It becomes a call to LIB, while the trigger word stays where it is.
    run();
    // One word per hit, 100000 above the word it stands on.
    EXPECT_EQ(wordCount(), before + 2);
    EXPECT_EQ(word(file, 1000, 100001), (Typed{kCall, "LIB"}));
    EXPECT_EQ(word(file, 2000, 100001), (Typed{kCall, "LIB"}));
    EXPECT_EQ(state(file), "Y");

    // The added words are recognised on the second run. Without that, each load would add two more
    // and send the file to be resolved again.
    run();
    EXPECT_EQ(wordCount(), before + 2);
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  0 of 0 Files Checked for Dependencies");
}

TEST_F(MiddlewarePassTest, ATriggerThatAlsoMatchesTheAddedWordEnds) {
    // The added call is itself a hit of the rule's trigger.
    Rule r;
    r.word = "RUNIT";
    r.wordType = "Call";
    r.objectOffset = 0;
    r.hardIdentifier = "LIB";
    r.hardEntryName = "RUNIT";
    // The loaded RUNIT is the one hit at the start. The word added for it has the same text and
    // type, so a pass that followed its own additions would go on from 100001 to 200001 and
    // further.
    addWords({{file, 1, 0, 4000, 1, "RUNIT", kCall}});
    addMiddlewareRule(r);
    const std::int32_t before = wordCount();
    run();
    EXPECT_EQ(wordCount(), before + 1);
    EXPECT_EQ(word(file, 4000, 100001), (Typed{kCall, "LIB"}));
}

TEST_F(MiddlewarePassTest, SelfPlusEntryNameGoesToTheObjectsLastStatement) {
    // These rows tell the pass which statements object 1 has; the last of them is 2000.
    db->QZROW_Append(file, 1, 0, 1000, kTestLanguage, "CALLNAT PROGA", false, 1);
    db->QZROW_Append(file, 1, 0, 2000, kTestLanguage, "CALLNAT P", false, 2);
    db->Commit(true, false);
    Rule r;
    r.objectOffset = 0;
    r.hardIdentifier = "LIB";
    r.hardEntryName = "Self+_INIT";
    addMiddlewareRule(r);
    run();
    const std::int32_t words = table("QZWORD");
    // Loaded words have small IDs, so this condition picks out the words the rule added. The order
    // goes along in the condition text, which makes the list comparable.
    ASSERT_TRUE(db->SelectBegin(words, "QZWordID > 100000 ORDER BY QZStatementID, QZWordID"));
    std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> added;
    do
        added.emplace_back(db->GetFieldValue(words, field(words, "QZStatementID")).toInt32(),
                           db->GetFieldValue(words, field(words, "QZWordID")).toInt32(),
                           db->GetFieldValue(words, field(words, "QZWord")).toString());
    while (db->SelectNext(words));
    using Added = std::tuple<std::int32_t, std::int32_t, std::string>;
    // The rule hits statements 1000 and 2000, but both belong to MAINOBJ. One word is expected for
    // the object, in its last statement, with _INIT appended to the object's identifier.
    EXPECT_EQ(added, (std::vector<Added>{Added{2000, 100001, "MAINOBJ_INIT"}}));
}

TEST_F(MiddlewarePassTest, AStatementAfterASelectTriggerIsRefusedAndDeletesNothing) {
    Rule broken;
    broken.name = "A_BROKEN";
    // The text is a valid select followed by a second statement. If both were executed, QZWORD
    // would be empty and the word count below would fall to zero.
    broken.word = "SELECT 'CALLNAT' FROM QZFILE; DELETE FROM QZWORD";
    addMiddlewareRule(broken);
    Rule sound;
    sound.name = "B_SOUND";
    addMiddlewareRule(sound);
    const std::int32_t before = wordCount();
    run();
    EXPECT_EQ(wordCount(), before);
    // The broken rule is skipped with a message; the next rule still works.
    EXPECT_EQ(word(file, 1000, 2), (Typed{kObject, "PROGA"}));
    const std::string log = loadLog();
    EXPECT_NE(log.find("Middleware rule A_BROKEN skipped: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Middleware rule B_SOUND skipped"), std::string::npos) << log;
    // A skipped rule still counts as checked, so the progress reaches its total.
    EXPECT_EQ(linesWith("MiddleWares Checked").back(), "  2 of 2 MiddleWares Checked");
}

TEST_F(MiddlewarePassTest, AnInvalidRuleIsSkippedWithAMessage) {
    struct Case {
        const char* name;
        Rule rule;
    };
    auto rule = [](auto change) {
        Rule r;
        change(r);
        return r;
    };
    // The three texts fail in different places: as SQL, as a number and as a known word class. In
    // each case the rule must be dropped without an exception leaving run().
    const Case cases[] = {
        {"a where text that is no SQL", rule([](Rule& r) { r.word = "WHERE QZWord = = 1"; })},
        {"a language ID that is no number", rule([](Rule& r) { r.scope2 = "1 OR 1=1"; })},
        {"an unknown word class", rule([](Rule& r) { r.wordType = "Keyword"; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->CDS_MIDDLEWARE.open();
        engine->CDS_MIDDLEWARE.emptyTable();
        engine->CDS_MIDDLEWARE.close();
        addMiddlewareRule(c.rule);
        // The log grows from case to case, so the messages are counted before the run and exactly
        // one more is expected after it.
        const std::size_t before = debugLines("Middleware rule R1 skipped: ").size();
        EXPECT_NO_THROW(run());
        // No case changes the word, which is why the loop empties the rule table but does not load
        // the words again.
        EXPECT_EQ(word(file, 1000, 2), (Typed{kString, ""}));
        EXPECT_EQ(debugLines("Middleware rule R1 skipped: ").size(), before + 1);
    }
}

TEST_F(MiddlewarePassTest, QuotesInTriggersAndValuesStayInsideTheirText) {
    addWords({{file, 1, 0, 5000, 1, "O'CALL", kCall}, {file, 1, 0, 5000, 2, "IT'S", kString}});
    Rule r;
    // The trigger is in lower case and the word in upper case, so the match ignores case. The
    // quote must also be escaped on its way into the SQL text, both in the trigger and in the
    // identifier written for IT'S.
    r.word = "o'call";
    addMiddlewareRule(r);
    const std::int32_t before = wordCount();
    run();
    EXPECT_EQ(word(file, 5000, 2), (Typed{kObject, "IT'S"}));
    EXPECT_EQ(wordCount(), before);
}

TEST_F(MiddlewarePassTest, ASecondRunDoesNotApplyTheRules) {
    addMiddlewareRule({});
    setState(file, "R");
    // With argument 2 the rules are left out altogether, and so is their progress line. The file
    // in state R is still resolved, which is how it gets to Y.
    run(2);
    EXPECT_EQ(word(file, 1000, 2), (Typed{kString, ""}));
    EXPECT_TRUE(linesWith("MiddleWares Checked").empty());
    EXPECT_EQ(state(file), "Y");
}

} // namespace
