// The dependency reading on a real source database: the test-only answer, the
// readings of systems, objects and entries, the execution-order reading of
// entries that perform each other in a circle, the object-oriented reading
// under a parent object, the entry lists and the select list that the
// QZDEPENDENCIES handles read.

#include "DependencyFixture.h"

#include <core/DataSet.h>

#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>

namespace {

constexpr std::int32_t kCobol = 20570;
constexpr std::int32_t kCSharp = 30360;

// Turns records and expected values into the same text, so that a failed comparison shows readable
// triples: object 1000 of file 5 is "5:1000:0", where entry 0 stands for the object as a whole.
class DependencyReadingTest : public DependencyFixture {
protected:
    // The far ends of the records, as "file:object:entry".
    std::vector<std::string> found() const {
        // Keeps the order in which the view stored the records, so comparisons with this list
        // check the order and repeats as well as the contents.
        std::vector<std::string> out;
        for (const TDependencyRecord& r : view->Dependencies)
            out.push_back(std::to_string(r.FileID) + ":" + std::to_string(r.ObjectID) + ":" +
                          std::to_string(r.EntryID));
        return out;
    }
    std::string at(std::int32_t file, std::int32_t object, std::int32_t entry = 0) const {
        return std::to_string(file) + ":" + std::to_string(object) + ":" + std::to_string(entry);
    }
    // Places the four identifiers in the first, sixth, seventh and eighth positions of TQZItem.
    // Zeros leave the system, computer, application and package unset, and also the entry or
    // statement when the item is a whole object.
    static TQZItem object(std::int32_t file, std::int32_t object, std::int32_t entry = 0,
                          std::int32_t statement = 0) {
        return TQZItem(file, 0, 0, 0, 0, object, entry, statement, 0);
    }
};

TEST_F(DependencyReadingTest, TestOnlyStopsAtTheFirstRecord) {
    const std::int32_t a = addFile(kCobol, "A.CBL");
    const std::int32_t b = addFile(kCobol, "B.CBL");
    addObject(a, 1000, kCobol, "A", "PROGRAM-ID", 10);
    addObject(b, 1000, kCobol, "B", "PROGRAM-ID", 10);
    addObject(b, 2000, kCobol, "C", "PROGRAM-ID", 10);
    use({.file = b, .object = 1000, .fromFile = a, .fromObject = 1000, .fromStatement = 1});
    use({.file = b, .object = 2000, .fromFile = a, .fromObject = 1000, .fromStatement = 2});
    commit();
    open();
    // Direction 0 reads what the item uses and 1 reads its users. A test-only call still leaves
    // the record it stopped at in Dependencies.
    EXPECT_TRUE(view->GetDependencies(object(a, 1000), 0, true, 10, nullptr));
    EXPECT_EQ(found(), (std::vector<std::string>{at(b, 1000)}));
    // The same reading without the test flag replaces the list; if it appended, B would stand
    // there twice.
    EXPECT_TRUE(view->GetDependencies(object(a, 1000), 0, false, 10, nullptr));
    EXPECT_EQ(found(), (std::vector<std::string>{at(b, 1000), at(b, 2000)}));
    // Nothing uses A: no record, and the list of the call before is gone.
    EXPECT_FALSE(view->GetDependencies(object(a, 1000), 1, false, 11, nullptr));
    EXPECT_TRUE(view->Dependencies.empty());
}

TEST_F(DependencyReadingTest, ASystemListsOtherSystemsOnceEach) {
    addFile(kCobol, "A.CBL");
    // to system, from system
    const std::pair<std::int32_t, std::int32_t> uses[] = {{2, 1}, {2, 1}, {3, 1}, {1, 1}, {1, 2}};
    // The used system is the eighth argument and the using system the sixteenth. File and object
    // are the same in all five rows, so the system columns are all that tells them apart.
    for (const auto& [to, from] : uses)
        db->QZDEPENDENCIES_Append(1, 1000, 0, 0, 0, 0, 0, to, 0, 0, 1, 1000, 0, 0, 0, from, 0, 0,
                                  1, 0);
    commit();
    open();
    // Sorting leaves the order of the records open but keeps repeats visible: a system read twice
    // would give 2, 2, 3. FileID must be 0 because a record at this level names a system and no
    // source.
    const auto systems = [&] {
        std::vector<std::int32_t> ids;
        for (const TDependencyRecord& r : view->Dependencies) {
            EXPECT_EQ(r.FileID, 0);
            ids.push_back(r.SystemID);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const TQZItem system(0, 1, 0, 0, 0, 0, 0, 0, 0);
    // System 1 uses 2 twice, 3 once and itself once. The repeat is merged and the use of itself
    // dropped, which leaves 2 and 3.
    EXPECT_TRUE(view->GetDependencies(system, 0, false, 46, nullptr));
    EXPECT_EQ(systems(), (std::vector<std::int32_t>{2, 3}));
    // The users of system 1 are 1 and 2, and again the system itself is dropped.
    EXPECT_TRUE(view->GetDependencies(system, 1, false, 46, nullptr));
    EXPECT_EQ(systems(), (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(view->GetDependencies(TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0), 0, false, 46, nullptr));
    // No system, computer or application: nothing to read.
    EXPECT_FALSE(view->GetDependencies(TQZItem(), 0, false, 0, nullptr));
}

TEST_F(DependencyReadingTest, AnObjectsUsesOfItselfAreLeftOut) {
    const std::int32_t a = addFile(kCobol, "A.CBL");
    const std::int32_t b = addFile(kCobol, "B.CBL");
    addObject(a, 1000, kCobol, "A", "PROGRAM-ID", 10);
    addEntry(a, 1000, 1, "FIRST");
    addEntry(a, 1000, 2, "SECOND");
    addObject(b, 1000, kCobol, "B", "PROGRAM-ID", 10);
    addObject(b, 2000, kCobol, "BCOPY", "COPY", 52);
    addEntry(b, 1000, 1, "ENTRY-B");
    // FIRST performs SECOND and itself, SECOND uses B and calls ENTRY-B, and
    // FIRST copies BCOPY.
    use({.file = a, .object = 1000, .entry = 2, .fromFile = a, .fromObject = 1000,
         .fromEntry = 1, .fromStatement = 3});
    use({.file = a, .object = 1000, .entry = 1, .fromFile = a, .fromObject = 1000,
         .fromEntry = 1, .fromStatement = 4});
    // The same entry uses B as a whole and, in the next row, an entry of B. The cases below
    // thereby show which of the two a reading keeps.
    use({.file = b, .object = 1000, .fromFile = a, .fromObject = 1000, .fromEntry = 2,
         .fromStatement = 5});
    use({.file = b, .object = 1000, .entry = 1, .fromFile = a, .fromObject = 1000,
         .fromEntry = 2, .fromStatement = 6});
    use({.file = b, .object = 2000, .fromFile = a, .fromObject = 1000, .fromEntry = 1,
         .fromStatement = 7});
    commit();
    open();
    struct Case {
        const char* name;
        TQZItem item;
        std::int32_t direction;
        std::vector<std::string> records;
    };
    // Top-down the records come by using entry and then by statement: BCOPY from entry 1,
    // statement 7, stands before B from entry 2, statement 5. Bottom-up, SECOND is listed twice
    // for B, once for statement 5 and once for statement 6, so repeated callers are not merged at
    // this stage. FIRST's use of itself disappears when asking for its callers but stays when
    // asking for what it uses.
    const Case cases[] = {
        {"an object top-down", object(a, 1000), 0, {at(b, 2000), at(b, 1000), at(b, 1000, 1)}},
        // Of whole objects only the copy member: B as a whole is left out.
        {"an entry top-down", object(a, 1000, 2), 0, {at(b, 1000, 1)}},
        {"another entry top-down", object(a, 1000, 1), 0, {at(a, 1000, 2), at(a, 1000, 1),
                                                          at(b, 2000)}},
        {"a statement top-down", object(a, 1000, 1, 3), 0, {at(a, 1000, 2)}},
        // FIRST called by FIRST is left out, not FIRST by SECOND.
        {"an entry bottom-up", object(a, 1000, 1), 1, {}},
        {"the other entry bottom-up", object(a, 1000, 2), 1, {at(a, 1000, 1)}},
        {"an object bottom-up", object(b, 1000), 1, {at(a, 1000, 2), at(a, 1000, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value has to agree with the list: true exactly when there is a record.
        EXPECT_EQ(view->GetDependencies(c.item, c.direction, false, 10, nullptr),
                  !c.records.empty());
        EXPECT_EQ(found(), c.records);
    }
}

TEST_F(DependencyReadingTest, TheExecutionOrderReadingEndsAPerformCycle) {
    const std::int32_t p = addFile(kCobol, "PROG.CBL");
    const std::int32_t t = addFile(kCobol, "T.CBL");
    addObject(p, 1000, kCobol, "PROG", "PROGRAM-ID", 10);
    // An entry's identifier is its object's; the main entry bears its name.
    for (const auto& [entry, name] : {std::pair{1, "PROG"}, {2, "A"}, {3, "B"}})
        db->QZENTRY_Append(p, 1000, entry, kCobol, name, "PROG", "", 0, "");
    // Tk gets object number 1000 * (k + 1), so T0 is 1000 and T6 is 7000. The number may not start
    // at 0, which would mean no object.
    for (std::int32_t k = 0; k <= 6; ++k)
        addObject(t, 1000 * (k + 1), kCobol, "T" + std::to_string(k), "PROGRAM-ID", 10);
    // A call leads to an object in the other file and leaves the entry 0; performs below leads to
    // an entry of the same object. That difference decides whether the reading lists the target or
    // descends into it.
    const auto calls = [&](std::int32_t target, std::int32_t fromEntry, std::int32_t statement) {
        use({.file = t, .object = 1000 * (target + 1), .fromFile = p, .fromObject = 1000,
             .fromEntry = fromEntry, .fromStatement = statement});
    };
    const auto performs = [&](std::int32_t entry, std::int32_t fromEntry, std::int32_t statement) {
        use({.file = p, .object = 1000, .entry = entry, .fromFile = p, .fromObject = 1000,
             .fromEntry = fromEntry, .fromStatement = statement});
    };
    // Outside the entries T0; the main entry PROG: T1, PERFORM A, T2; A: T3,
    // PERFORM B, T4; B: T5, PERFORM A (a cycle), T6.
    calls(0, 0, 5);
    calls(1, 1, 10);
    performs(2, 1, 20);
    calls(2, 1, 30);
    calls(3, 2, 40);
    performs(3, 2, 50);
    calls(4, 2, 60);
    calls(5, 3, 70);
    performs(2, 3, 80);
    calls(6, 3, 90);
    commit();
    // The reading takes the execution-order option from the settings of the tree, so a refresh
    // with the option on has to come before the direct calls.
    dependencies("Object", false, true);
    ASSERT_TRUE(view->Tree().settings().Option);
    EXPECT_TRUE(view->GetDependencies(object(p, 1000), 0, false, 10, nullptr));
    std::vector<std::string> order;
    // T0 lies outside the entries and comes first. PROG reaches T1 at 10 and enters A at 20; A
    // reaches T3 at 40 and enters B at 50; B reaches T5 at 70, does not enter A again at 80 and
    // goes on to T6 at 90. Then the rest of A gives T4 and the rest of PROG gives T2.
    for (const std::int32_t k : {0, 1, 3, 5, 6, 4, 2})
        order.push_back(at(t, 1000 * (k + 1)));
    EXPECT_EQ(found(), order);
    // The ranges in run order: A entered once, its second call only splits B.
    std::vector<std::string> ranges;
    // Each text is the depth, the entry and the statement range "low-high".
    for (const TCalledEntry& r : view->CalledEntries)
        ranges.push_back(std::to_string(r.CallDepth) + " " + std::to_string(r.EntryID) + " " +
                         std::to_string(r.LowStatementID) + "-" +
                         std::to_string(r.HighStatementID));
    // A PERFORM cuts its entry in two, and the part after it lies one level deeper than the part
    // before: A is 0-50 at depth 1 and 50 to the end at depth 2, with B in between. B is cut at 80
    // as well, although nothing is put between its two parts. 99999999 stands for an open end.
    EXPECT_EQ(ranges, (std::vector<std::string>{"0 0 0-99999999", "0 1 0-20", "1 2 0-50",
                                                "2 3 0-80", "3 3 80-99999999", "2 2 50-99999999",
                                                "1 1 20-99999999"}));
    // TestOnly ignores the option.
    EXPECT_TRUE(view->GetDependencies(object(p, 1000), 0, true, 10, nullptr));
    // With the option still on, the full reading above gave seven records, so one record shows the
    // early stop.
    EXPECT_EQ(view->Dependencies.size(), 1u);
}

TEST_F(DependencyReadingTest, TheExecutionOrderReadingNeedsAMainEntry) {
    const std::int32_t p = addFile(kCobol, "PROG.CBL");
    const std::int32_t t = addFile(kCobol, "T.CBL");
    addObject(p, 1000, kCobol, "PROG", "PROGRAM-ID", 10);
    // The entry is named OTHER while the object is PROG, so the reading has no entry to start
    // from.
    db->QZENTRY_Append(p, 1000, 1, kCobol, "OTHER", "PROG", "", 0, "");
    addObject(t, 1000, kCobol, "T", "PROGRAM-ID", 10);
    use({.file = t, .object = 1000, .fromFile = p, .fromObject = 1000, .fromEntry = 1,
         .fromStatement = 10});
    commit();
    dependencies("Object", false, true);
    // Without a start the reading gives nothing at all and returns false, although a use by entry
    // 1 is stored. The same call after a refresh without the option finds it.
    EXPECT_FALSE(view->GetDependencies(object(p, 1000), 0, false, 10, nullptr));
    EXPECT_TRUE(view->Dependencies.empty());
    dependencies("Object", false, false);
    EXPECT_TRUE(view->GetDependencies(object(p, 1000), 0, false, 10, nullptr));
}

TEST_F(DependencyReadingTest, TheExecutionOrderStartsWhereTheLanguageStarts) {
    struct Case {
        const char* name;
        std::int32_t language;
        const char* type;
        std::int32_t mainEntry; // named as the object, 0 for none
        std::vector<std::int32_t> targets; // run order; the unperformed entry is left out
    };
    // In all four cases T1, used outside the entries, is read. Language 20521 starts at entry 1000
    // whatever its name, which adds T2. The view and the copy member have no entry named like the
    // object and still succeed with T1 alone. The program starts at entry 2000, named P like its
    // object, which adds T3, while T2 in the unperformed entry 1000 stays out.
    const Case cases[] = {
        {"the entry 1000 of language 20521", 20521, "PROGRAM", 0, {1, 2}},
        {"a view of a database language", 15000, "VIEW", 0, {1}},
        {"a copy member", kCobol, "COPY", 0, {1}},
        {"a program and its main entry", kCobol, "PROGRAM", 2000, {1, 3}},
    };
    std::vector<std::int32_t> files;
    for (const Case& c : cases) {
        const std::int32_t p = addFile(c.language, std::string(c.name) + ".src");
        files.push_back(p);
        addObject(p, 1000, c.language, "P", c.type, 10);
        // The name alone makes entry 2000 the main entry: "P" matches the object, "OTHER" matches
        // nothing.
        const std::string mainName = c.mainEntry == 2000 ? "P" : "OTHER";
        db->QZENTRY_Append(p, 1000, 1000, c.language, "FIRST", "P", "", 0, "");
        db->QZENTRY_Append(p, 1000, 2000, c.language, mainName, "P", "", 0, "");
        // T1 outside the entries, T2 in entry 1000, T3 in entry 2000.
        for (std::int32_t k = 1; k <= 3; ++k) {
            addObject(p, 1000 * (k + 1), c.language, "T" + std::to_string(k), "PROGRAM", 10);
            // The using entry is 0 for k = 1, 1000 for k = 2 and 2000 for k = 3. The targets are
            // objects 2000 to 4000 of the same file, since 1000 is P itself.
            use({.file = p, .object = 1000 * (k + 1), .fromFile = p, .fromObject = 1000,
                 .fromEntry = k == 1 ? 0 : 1000 * (k - 1), .fromStatement = k});
        }
    }
    commit();
    dependencies("Object", false, true);
    // One refresh serves all cases, since the option and level do not change; the start is chosen
    // anew from the object given to each call.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_TRUE(view->GetDependencies(object(files[k], 1000), 0, false, 10, nullptr));
        std::vector<std::string> expected;
        for (const std::int32_t t : cases[k].targets)
            expected.push_back(at(files[k], 1000 * (t + 1)));
        EXPECT_EQ(found(), expected);
    }
}

class ObjectOrientedReadingTest : public DependencyReadingTest {
protected:
    // Builds one graph for all tests of the class. Inside E, Run (1) and Helper (2) call each
    // other, while Other (3) stands apart, so what belongs to P and what belongs to Q can be told
    // from the X objects reached. The statement numbers 1 to 8 are unique and identify a use even
    // where its two ends equal those of another.
    ObjectOrientedReadingTest() {
        pf = addFile(kCSharp, "P.cs");
        qf = addFile(kCSharp, "Q.cs");
        ef = addFile(kCSharp, "E.cs");
        xf = addFile(kCSharp, "X.cs");
        addObject(pf, 1000, kCSharp, "P", "class", 16);
        addObject(qf, 1000, kCSharp, "Q", "class", 16);
        addObject(ef, 1000, kCSharp, "E", "class", 16);
        addEntry(ef, 1000, 1, "Run");
        addEntry(ef, 1000, 2, "Helper");
        addEntry(ef, 1000, 3, "Other");
        for (std::int32_t object : {1000, 2000, 3000})
            addObject(xf, object, kCSharp, "X" + std::to_string(object), "class", 16);
        // P calls E.Run, which calls Helper and Run again; Helper uses X1000,
        // Other X2000, and E outside its entries X3000; Q uses E as a whole
        // and calls Other.
        use({.file = ef, .object = 1000, .entry = 1, .fromFile = pf, .fromObject = 1000,
             .fromEntry = 0, .fromStatement = 1});
        use({.file = ef, .object = 1000, .entry = 2, .fromFile = ef, .fromObject = 1000,
             .fromEntry = 1, .fromStatement = 2});
        // Closes the circle between Run and Helper, so following calls inside E ends only if
        // entries already met are skipped.
        use({.file = ef, .object = 1000, .entry = 1, .fromFile = ef, .fromObject = 1000,
             .fromEntry = 2, .fromStatement = 3});
        use({.file = xf, .object = 1000, .fromFile = ef, .fromObject = 1000, .fromEntry = 2,
             .fromStatement = 4});
        use({.file = xf, .object = 2000, .fromFile = ef, .fromObject = 1000, .fromEntry = 3,
             .fromStatement = 5});
        // A use from entry 0 belongs to no entry of E and is therefore found under any parent.
        use({.file = xf, .object = 3000, .fromFile = ef, .fromObject = 1000, .fromEntry = 0,
             .fromStatement = 6});
        use({.file = ef, .object = 1000, .fromFile = qf, .fromObject = 1000, .fromEntry = 0,
             .fromStatement = 7});
        // Q now has two uses of E that give the same far end bottom-up; the statement number, 7 or
        // 8, tells them apart.
        use({.file = ef, .object = 1000, .entry = 3, .fromFile = qf, .fromObject = 1000,
             .fromEntry = 0, .fromStatement = 8});
        commit();
        open();
    }
    // A node made by hand with just the item and icon, outside any tree. The tests pass its
    // address, so they keep it in a local variable that outlives the call.
    viewer::ViewNode parent(std::int32_t file) {
        viewer::ViewNode node;
        node.Data = object(file, 1000);
        node.Icon = 16;
        return node;
    }
    std::int32_t pf = 0, qf = 0, ef = 0, xf = 0;
};

TEST_F(ObjectOrientedReadingTest, OnlyTheEntriesThatLeadFromTheParentAreRead) {
    viewer::ViewNode p = parent(pf);
    // P calls Run, and Run calls Helper, so entries 1 and 2 are read together with entry 0. That
    // gives X3000 and X1000; X2000 hangs on Other, which P does not reach.
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 0, false, 16, &p));
    EXPECT_EQ(found(), (std::vector<std::string>{at(xf, 3000), at(xf, 1000)}));
    viewer::ViewNode q = parent(qf);
    // Q calls Other, which calls no other entry of E, so the entries read are 0 and 3 and the
    // result is X3000 and X2000.
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 0, false, 16, &q));
    EXPECT_EQ(found(), (std::vector<std::string>{at(xf, 3000), at(xf, 2000)}));
    // X1000 uses no entry of E: the uses of whole objects by any of its entries.
    viewer::ViewNode x = parent(xf);
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 0, false, 16, &x));
    EXPECT_EQ(found(), (std::vector<std::string>{at(xf, 3000), at(xf, 1000), at(xf, 2000)}));
    // Without a parent every entry is read.
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 0, false, 16, nullptr));
    EXPECT_EQ(found(), (std::vector<std::string>{at(xf, 3000), at(xf, 1000), at(xf, 2000)}));
}

TEST_F(ObjectOrientedReadingTest, OnlyTheEntriesThatLeadToTheParentAreRead) {
    // The callers of E under X1000: of Helper, and of Run that calls it, not
    // those of Other; a use of E as a whole is always read.
    viewer::ViewNode x = parent(xf);
    // X1000 is used by Helper, and Helper is called by Run, so the entries that count are 0, 2 and
    // 1. Q's use of the whole of E and P's call of Run qualify; Q's call of Other does not. The
    // calls inside E are left out as uses of itself.
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 1, false, 17, &x));
    EXPECT_EQ(found(), (std::vector<std::string>{at(qf, 1000), at(pf, 1000)}));
    std::vector<std::int32_t> statements;
    for (const TDependencyRecord& r : view->Dependencies)
        statements.push_back(r.FromStatementID);
    // The far ends alone would not show which of Q's two uses was read. Statement 7 is the one on
    // the whole object; 8 would be the call of Other. The order follows the used entry, 0 before
    // 1, and not the statement.
    EXPECT_EQ(statements, (std::vector<std::int32_t>{7, 1}));
    EXPECT_TRUE(view->GetDependencies(object(ef, 1000), 1, false, 17, nullptr));
    // Without a parent the call of Other, statement 8, comes in as a second record for Q.
    EXPECT_EQ(found(), (std::vector<std::string>{at(qf, 1000), at(pf, 1000), at(qf, 1000)}));
}

TEST_F(ObjectOrientedReadingTest, TheEntryListsEndAtAnEntryMetBefore) {
    // The list is passed as an open SQL text without its closing bracket, and the entries found
    // are appended as ",n ". From Run the search adds Helper; Helper leads back to Run, which is
    // already in the list, so it ends there.
    EXPECT_EQ(view->AddCalledEntrysWithinObject("QZFromEntryID IN (0,1 ", ef, 1000, 1),
              "QZFromEntryID IN (0,1 ,2 ");
    // The callers of Run are Helper and P, but P lies in another object and is not added. Helper's
    // own caller is Run again, which ends the search.
    EXPECT_EQ(view->AddCallingEntrysWithinObject("QZEntryID IN (0,1 ", ef, 1000, 1),
              "QZEntryID IN (0,1 ,2 ");
    // Other uses X2000 but no entry of E, so the text comes back unchanged.
    EXPECT_EQ(view->AddCalledEntrysWithinObject("QZFromEntryID IN (0,3 ", ef, 1000, 3),
              "QZFromEntryID IN (0,3 ");
}

// The view reads the rows of its own select list with the handles of the table, so every column it
// reads must stand at the same position in both. Moving, adding or removing a column before one of
// them in kDependencySelect would make the handles read the wrong values without any error from
// the database.
TEST_F(ObjectOrientedReadingTest, TheSelectListIsReadWithTheTablesHandles) {
    platform::StringList sql;
    sql.add(viewer::kDependencySelect[0]);
    sql.add(viewer::kDependencySelect[1]);
    // The condition follows directly on the two constant pieces, and P has a single stored use,
    // its call of E.Run, so the values checked at the end are known.
    sql.add("QZFromFileID = " + std::to_string(pf));
    const std::unique_ptr<core::DataSet> rows = db->GetQuery(nullptr, sql, false);
    ASSERT_TRUE(rows && !rows->eof());
    const auto& d = view->Handles.QZDEPENDENCIES;
    const std::pair<std::int32_t, const char*> columns[] = {
        {d.QZFileID, "QZFILEID"},
        {d.QZObjectID, "QZOBJECTID"},
        {d.QZEntryID, "QZENTRYID"},
        {d.QZInheritsFileID, "QZINHERITSFILEID"},
        {d.QZInheritsObjectID, "QZINHERITSOBJECTID"},
        {d.QZFromFileID, "QZFROMFILEID"},
        {d.QZFromObjectID, "QZFROMOBJECTID"},
        {d.QZFromEntryID, "QZFROMENTRYID"},
        {d.QZFromStatementID, "QZFROMSTATEMENTID"},
        {d.QZFromWordID, "QZFROMWORDID"},
        {d.QZDependencyType, "QZDEPENDENCYTYPE"},
    };
    // The list has 19 columns while eleven are compared by name; the count guards the length of
    // the rest.
    EXPECT_EQ(rows->fieldCount(), 19);
    // The names are compared in upper case so that the test does not depend on the case in which
    // the database returns them.
    for (const auto& [handle, name] : columns)
        EXPECT_EQ(platform::upperCase(rows->fieldName(handle)), name);
    // Reads real values through the handles as well: the one row leads to file E and entry 1, and
    // not to P, which stands on the using side.
    EXPECT_EQ(rows->value(d.QZFileID).toInt32(), ef);
    EXPECT_EQ(rows->value(d.QZEntryID).toInt32(), 1);
}

} // namespace
