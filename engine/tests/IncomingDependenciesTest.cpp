// Rows that other files hold towards a changed file, on a real SQLite source
// database: kept, moved to the new numbers of a reloaded file, or deleted with
// their calling file resolved again, and walks along inheritance that end on
// cycles.

#include "DependencyFixture.h"

namespace {

using engine::DependencyRow;

// Checks what a run does with rows that point into a changed file whose objects and entries got
// new numbers or are gone. The fixture holds a calling file in state Y and a target in state N; a
// test stores the target's objects as they are after the reload, the calling word, and a row with
// the old numbers. The word's identifier and text then decide where the row may go. Some tests
// stop once the target is done, to see the caller marked R, others let the second run resolve the
// caller.
constexpr std::int32_t kOldType = 7; // a kept row keeps it; a copy takes the word's type
constexpr std::int32_t kCallType = 100002;

class IncomingTest : public DependencyTest {
protected:
    void SetUp() override {
        DependencyTest::SetUp();
        // Added before the target, the caller also comes before it in the order of work. Its state
        // Y matters: if every file were N, rows towards the target would not be checked at all.
        caller = addFile("/src", "caller.tst", "Y");
        target = addFile("/src", "target.tst", "N");
    }
    void callerWord(const std::string& identifier, const std::string& text = "RUN") {
        // These numbers match the From fields of incoming(): object 1, entry 1, statement 1000,
        // word 3. A row without its word is deleted whatever the target holds.
        addWords({{caller, 1, 1, 1000, 3, text, kCallType, identifier}});
    }
    DependencyRow incoming(std::int32_t object, std::int32_t entry) const {
        DependencyRow r;
        r.FileID = target;
        r.ObjectID = object;
        r.EntryID = entry;
        r.FromFileID = caller;
        r.FromObjectID = 1;
        r.FromEntryID = 1;
        r.FromStatementID = 1000;
        r.FromWordID = 3;
        r.DependencyType = kOldType;
        return r;
    }
    // The run up to the report of the changed file: what stage 3 left, before a
    // second run could resolve the calling file again.
    void runUntilTheTargetIsResolved() {
        // The pump below leaves StopFlag set, and the table test comes through here once per case,
        // so each run needs a progress of its own.
        freshProgress();
        atEveryPump([this] {
            if (linesWith("1 of 1 Files Checked").empty())
                return false;
            progress->StopFlag = true;
            return true;
        });
        run();
    }

    std::int32_t caller = 0;
    std::int32_t target = 0;
};

struct TargetObject {
    std::int32_t object;
    std::string identifier;
    std::vector<std::pair<std::int32_t, std::string>> entries;
};
struct Expected {
    std::int32_t object;
    std::int32_t entry;
    std::int32_t type;
};
struct IncomingCase {
    const char* name;
    std::vector<TargetObject> reloaded; // the changed file's objects after its reload
    // An empty identifier or a question mark names no object, so the entry is searched by its name
    // alone.
    std::string identifier;             // of the calling word
    std::int32_t object;                // the row's target before the reload
    std::int32_t entry;
    std::vector<Expected> rows;
    bool recheck; // the calling file is resolved again
};

// A row whose old target still fits the word keeps its numbers and its type 7. If the word
// TARGET.RUN is now found at object 5, entry 7, the row 1/1 becomes 5/7 with the word's type. A
// missing object deletes the row at once; if only the entry is missing, the row stays for the
// moment, and in both cases the caller is marked R.
TEST_F(IncomingTest, RowsFollowTheNewNumbersOrGoWithTheirTarget) {
    // In the cases by name, RUN found twice in one object gives two rows and leaves the caller Y,
    // while RUN in two different objects gives two rows and still sends the caller back.
    const IncomingCase cases[] = {
        {"unchanged", {{1, "TARGET", {{1, "RUN"}}}}, "TARGET", 1, 1, {{1, 1, kOldType}}, false},
        {"entry renumbered",
         {{1, "TARGET", {{2, "RUN"}}}},
         "TARGET",
         1,
         1,
         {{1, 2, kCallType}},
         false},
        {"object renumbered, object row",
         {{5, "TARGET", {}}},
         "TARGET",
         1,
         0,
         {{5, 0, kCallType}},
         false},
        {"both renumbered",
         {{5, "TARGET", {{7, "RUN"}}}},
         "TARGET",
         1,
         1,
         {{5, 7, kCallType}},
         false},
        {"object gone", {{1, "OTHER", {{1, "RUN"}}}}, "TARGET", 1, 1, {}, true},
        {"entry gone, object kept",
         {{1, "TARGET", {{1, "WALK"}}}},
         "TARGET",
         1,
         1,
         {{1, 1, kOldType}},
         true},
        {"by name, still there",
         {{1, "TARGET", {{1, "RUN"}}}},
         "?",
         1,
         1,
         {{1, 1, kOldType}},
         false},
        {"by name, two entries of the object",
         {{1, "TARGET", {{4, "RUN"}, {5, "RUN"}}}},
         "",
         1,
         1,
         {{1, 4, kCallType}, {1, 5, kCallType}},
         false},
        {"by name, moved to another object",
         {{2, "OTHER", {{3, "RUN"}}}},
         "",
         1,
         1,
         {{2, 3, kCallType}},
         false},
        {"by name, now in two objects",
         {{2, "OTHER", {{1, "RUN"}}}, {3, "THIRD", {{1, "RUN"}}}},
         "",
         1,
         1,
         {{2, 1, kCallType}, {3, 1, kCallType}},
         true},
        {"by name, gone", {{1, "TARGET", {{1, "WALK"}}}}, "", 1, 1, {}, true},
    };
    for (const IncomingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and the same two files. Rows of the previous case have to
        // go and both states must be set back, or the target would be Y already and not be worked.
        db->Delete(table("QZDEPENDENCIES"), "1 = 1", false);
        db->Delete(table("QZOBJECT"), "1 = 1", false);
        db->Delete(table("QZENTRY"), "1 = 1", false);
        db->Delete(table("QZWORD"), "1 = 1", false);
        db->Commit(true, false);
        setState(caller, "Y");
        setState(target, "N");
        for (const TargetObject& o : c.reloaded) {
            addObject({target, o.object, o.identifier});
            for (const auto& [entry, name] : o.entries)
                addEntry(target, o.object, entry, name);
        }
        callerWord(c.identifier);
        addDependency(incoming(c.object, c.entry));
        runUntilTheTargetIsResolved();

        std::vector<std::vector<std::int32_t>> expected;
        for (const Expected& e : c.rows) {
            // Built from the stored row, so the calling side must come through unchanged; only the
            // target's numbers and the type may differ.
            DependencyRow r = incoming(e.object, e.entry);
            r.DependencyType = e.type;
            expected.push_back(columns(r));
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dependencies(), expected);
        // A caller to resolve again is marked with the deletion of its rows.
        EXPECT_EQ(state(caller), c.recheck ? "R" : "Y");
        // The target ends as Y and not P even though the run was stopped, because the unchanged
        // caller makes this a run of some files, not of all.
        EXPECT_EQ(state(target), "Y");
    }
}

TEST_F(IncomingTest, ACallerWhoseTargetIsGoneIsResolvedAgainOnceInTheSameRun) {
    addObject({target, 1, "OTHER"});
    callerWord("TARGET");
    addWords({{caller, 1, 1, 2000, 1, "RUN", kCallType, "TARGET"}});
    addDependency(incoming(1, 1));
    DependencyRow second = incoming(1, 1);
    second.FromStatementID = 2000;
    second.FromWordID = 1;
    addDependency(second);
    run();
    EXPECT_TRUE(dependencies().empty());
    EXPECT_EQ(state(caller), "Y");
    EXPECT_EQ(debugLines("FileDepCheckedFROM\t"),
              (std::vector<std::string>{"FileDepCheckedFROM\t" + std::to_string(target),
                                        "FileDepCheckedFROM\t" + std::to_string(caller)}));
    // The tab keeps the lines about deleted rows out of this count, since those go on with a blank
    // after FileDepCheckedTO.
    EXPECT_EQ(debugLines("FileDepCheckedTO\t").size(), 1u);
    EXPECT_EQ(debugLines("FileDepCheckedTO Delete dependency for: TARGET.RUN").size(), 2u);
}

TEST_F(IncomingTest, ACallerAfterTheChangedFileWaitsForTheSecondRun) {
    // The caller comes after the changed file in the loop; it still holds its
    // old rows, so only the second run, which deletes them first, resolves it.
    const std::int32_t late = addFile("/src", "late.tst", "Y");
    addObject({target, 1, "OTHER"});
    addWords({{late, 1, 1, 1000, 3, "RUN", kCallType, "TARGET"}});
    DependencyRow row = incoming(1, 1);
    row.FromFileID = late;
    addDependency(row);
    run();
    EXPECT_TRUE(dependencies().empty());
    EXPECT_EQ(state(late), "Y");
    EXPECT_EQ(debugLines("FileDepCheckedFROM\t"),
              (std::vector<std::string>{"FileDepCheckedFROM\t" + std::to_string(target),
                                        "FileDepCheckedFROM\t" + std::to_string(late)}));
    EXPECT_EQ(linesWith("Files Checked for Dependencies").back(),
              "  1 of 1 Files Checked for Dependencies");
}

// The row is deleted as for other callers, but E must not be overwritten with R, which would bring
// the file into the second run.
TEST_F(IncomingTest, ACallerThatFailedToLoadStaysOutOfTheSecondRun) {
    setState(caller, "E");
    addObject({target, 1, "OTHER"});
    callerWord("TARGET");
    addDependency(incoming(1, 1));
    run();
    EXPECT_TRUE(dependencies().empty());
    EXPECT_EQ(state(caller), "E");
    EXPECT_EQ(debugLines("FileDepCheckedFROM\t").size(), 1u);
}

// The target object still exists, so only the missing word explains the deletion. The debug line
// takes both names from the word, which leaves nothing but the dot.
TEST_F(IncomingTest, AVanishedCallingWordDeletesTheRowWithoutARecheck) {
    addObject({target, 1, "TARGET"});
    addDependency(incoming(1, 0));
    runUntilTheTargetIsResolved();
    EXPECT_TRUE(dependencies().empty());
    EXPECT_EQ(state(caller), "Y");
    EXPECT_EQ(debugLines("FileDepCheckedTO Delete dependency for: ."),
              std::vector<std::string>{"FileDepCheckedTO Delete dependency for: ."});
}

TEST_F(IncomingTest, WhenEveryFileChangedRowsTowardsThemAreNotChecked) {
    setState(caller, "N");
    addObject({target, 1, "OTHER"});
    callerWord("TARGET");
    run();
    EXPECT_TRUE(debugLines("FileDepCheckedTO").empty());
    EXPECT_EQ(state(caller), "Y");
    EXPECT_EQ(state(target), "Y");
}

// The search starts at PARENT, the base of the calling object, and goes by name, so the row moves
// from 1/1 to 4/9.
TEST_F(IncomingTest, InheritedFindsTheBaseThatHasTheEntry) {
    addObject({caller, 1, "CALLER", "PARENT"});
    addObject({target, 4, "PARENT"});
    addEntry(target, 4, 9, "RUN");
    callerWord("INHERITED");
    addDependency(incoming(1, 1));
    runUntilTheTargetIsResolved();
    DependencyRow moved = incoming(4, 9);
    moved.DependencyType = kCallType;
    EXPECT_EQ(dependencies(), std::vector<std::vector<std::int32_t>>{columns(moved)});
    EXPECT_EQ(state(caller), "Y");
}

TEST_F(IncomingTest, InheritedOnACycleEndsAndTheCallerIsResolvedAgain) {
    // The calling object inherits itself; no base ever has the entry.
    addObject({caller, 1, "CALLER", "CALLER"});
    // This object has RUN under the very numbers of the row, yet it is no base of the caller, so
    // the row may not stay on it.
    addObject({target, 1, "TARGET"});
    addEntry(target, 1, 1, "RUN");
    callerWord("inherited");
    addDependency(incoming(1, 1));
    runUntilTheTargetIsResolved();
    EXPECT_TRUE(dependencies().empty());
    EXPECT_EQ(state(caller), "R");
    EXPECT_EQ(debugLines("Object NOT found in referenced File: inherited.RUN").size(), 1u);
}

// The row points at derived, which did not change, and names the changed file only as the home of
// the base through which RUN is reached. Such a row must still be checked when the file of the
// base is reloaded.
class InheritedRowTest : public IncomingTest {
protected:
    void SetUp() override {
        IncomingTest::SetUp();
        language().ObjectInheritance = true;
        derived = addFile("/src", "derived.tst", "Y");
        // The base class was object 1 of the changed file and is object 3 now.
        addObject({target, 3, "BASE"});
        addEntry(derived, 1, 1, "RUN");
        callerWord("BASE");
    }
    DependencyRow throughBase(std::int32_t baseObject) const {
        DependencyRow r = incoming(1, 1);
        r.FileID = derived;
        r.InheritsFileID = target;
        r.InheritsObjectID = baseObject;
        return r;
    }
    std::int32_t derived = 0;
};

// Only InheritsObjectID moves, from 1 to 3; the call still ends at object 1, entry 1 of derived.
TEST_F(InheritedRowTest, ARowThroughARenumberedBaseFollowsIt) {
    addObject({derived, 1, "DERIVED", "BASE"});
    addDependency(throughBase(1));
    runUntilTheTargetIsResolved();
    DependencyRow moved = throughBase(3);
    moved.DependencyType = kCallType;
    EXPECT_EQ(dependencies(), std::vector<std::vector<std::int32_t>>{columns(moved)});
    EXPECT_EQ(state(caller), "Y");
}

// The base number 3 is already right here, so it is the other parent of DERIVED that fails the
// check. The row stays in place while the caller waits to be resolved again.
TEST_F(InheritedRowTest, ATargetThatNoLongerInheritsTheBaseSendsTheCallerBack) {
    addObject({derived, 1, "DERIVED", "SOMETHINGELSE"});
    addDependency(throughBase(3));
    runUntilTheTargetIsResolved();
    EXPECT_EQ(dependencies(), std::vector<std::vector<std::int32_t>>{columns(throughBase(3))});
    EXPECT_EQ(state(caller), "R");
    EXPECT_EQ(debugLines("Called Object NOT found in inheritance hierarchy: BASE.RUN").size(), 1u);
}

// LOOP1 and LOOP2 inherit each other and BASE is never met; the walk has to end and give the same
// answer as for a base that is not inherited.
TEST_F(InheritedRowTest, AnInheritanceCycleAboveTheTargetEndsTheCheck) {
    addObject({derived, 1, "DERIVED", "LOOP1"});
    addObject({derived, 2, "LOOP1", "LOOP2"});
    addObject({derived, 3, "LOOP2", "LOOP1"});
    addDependency(throughBase(3));
    runUntilTheTargetIsResolved();
    EXPECT_EQ(state(caller), "R");
    EXPECT_EQ(debugLines("Called Object NOT found in inheritance hierarchy").size(), 1u);
}

} // namespace
