// The root items and the readings they share with the distribution expansion,
// on a real source database: the root-item limit and the offer of the filter,
// the file-name prefix of sub-objects, the COBOL type completion and an
// expansion whose reading fails.

#include "TreeDump.h"
#include "ViewFixture.h"

#include <viewer/RootItems.h>
#include <viewer/SourceReads.h>
#include <viewer/TQZFilter.h>

#include <core/Globals.h>
#include <core/TQZWhereClause.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <sqlite3.h>

namespace {

using platform::DialogButton;
using viewer::Level;

const char* const kOffer = "This View contains more than 3 RootItems,\rdo You want to use Filter?";

// Starts with one file holding three objects, which is what the limits 2 and 3 are measured
// against. open() is left to the tests, so they can add and commit their own records first.
class RootItemsTest : public ViewFixture {
protected:
    RootItemsTest() {
        a = addFile(30360, "A.cs");
        for (std::int32_t object : {1000, 2000, 3000})
            addObject(a, object, 30360, "C" + std::to_string(object), "class", 16);
        commit();
    }
    viewer::SourceReads reads() { return viewer::SourceReads(*db, view->Handles, nullptr); }
    // A trailing " +" marks a root that was never expanded, so one comparison covers captions,
    // order and that state.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& root : view->Tree().roots())
            out.push_back(root->Caption + (root->neverExpanded() ? " +" : ""));
        return out;
    }
    // Goes to the Object level on each call; tests for another level set cbViewBy and click the
    // button themselves.
    void refresh(const char* limit) {
        view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Object));
        view->tbRootItemLimit->setText(limit);
        view->cbRefreshView->click();
    }
    std::int32_t a = 0;
};

// With three objects and limit 3, all are shown without the limit message, yet the offer already
// speaks of more than 3: reaching the limit is enough. Limit 2 adds the message as the first root.
// Limit 0 shows the message alone and asks nothing.
TEST_F(RootItemsTest, TheLimitMessageAndTheOffer) {
    const std::string limit2 =
        "  *** RootItem Limit reached, only the first 2 hits in the database showed ***";
    const struct {
        const char* name;
        const char* limit;
        std::vector<std::string> roots;
        std::vector<std::string> asked;
    } cases[] = {
        {"as many as the limit",
         "3",
         {"C1000 [CLASS] +", "C2000 [CLASS] +", "C3000 [CLASS] +"},
         {kOffer}},
        {"one more than the limit",
         "2",
         {limit2, "C1000 [CLASS] +", "C2000 [CLASS] +"},
         {"This View contains more than 2 RootItems,\rdo You want to use Filter?"}},
        {"limit 0",
         "0",
         {"  *** RootItem Limit reached, only the first 0 hits in the database showed ***"},
         {}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's dialogs live across the cases, so old texts are dropped first. The
        // scripted No keeps the filter dialog from opening in the middle of refresh().
        dialogs.clear();
        dialogs.script({DialogButton::No});
        refresh(c.limit);
        EXPECT_EQ(lines(), c.roots);
        EXPECT_EQ(dialogs.texts(), c.asked);
    }
}

TEST_F(RootItemsTest, YesOpensTheFilterOnceTheTreeIsComplete) {
    open();
    dialogs.script({DialogButton::Yes});
    std::vector<std::string> whileShown;
    // refresh() does not return while the modal filter dialog is up, so the look at the tree is
    // queued beforehand and runs in the dialog's own event loop. Clicking Cancel there is what
    // lets refresh() finish.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() != view->FilterDialog.get())
            return;
        whileShown = lines();
        view->FilterDialog->cbCancel->click();
    });
    refresh("3");
    const std::vector<std::string> complete = {"C1000 [CLASS] +", "C2000 [CLASS] +",
                                               "C3000 [CLASS] +"};
    EXPECT_EQ(whileShown, complete);
    EXPECT_EQ(lines(), complete);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kOffer});
}

TEST_F(RootItemsTest, APackageConditionReachesOnlyMatchedMembers) {
    // A.cs with object 1000 is the matched member. NEW.cs has 0 for file and object and so leads
    // to no root; object 2000 sits in another package.
    const std::int32_t list = addFile(30360, "pack.lst");
    addPackage(list, 1, "PACK", "lib", "A.cs", a, 1000);
    addPackage(list, 1, "PACK", "lib", "NEW.cs", 0, 0);
    addPackage(list, 2, "OTHER", "lib", "A.cs", a, 2000);
    addEntry(a, 1000, 1, "RUN");
    commit();
    open();
    TQZWhereClause& clause = view->FilterDialog->WhereClause();
    clause.Add(false, view->Handles.QZPACKAGE.Table, view->Handles.QZPACKAGE.QZPackageName, 0);
    clause.SetOperator(10);
    clause.SetValueString("PACK");
    view->rbFilterOn->setChecked(true);
    refresh("100");
    EXPECT_EQ(lines(), std::vector<std::string>{"C1000 [CLASS] +"});
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Entry));
    view->cbRefreshView->click();
    EXPECT_EQ(lines(), std::vector<std::string>{"RUN [C1000] +"});
}

TEST_F(RootItemsTest, AnEntryConditionAtCodeAndData) {
    addEntry(a, 1000, 1, "RUN");
    addEntry(a, 1000, 2, "STOP");
    // Row 5 has entry 0, so it belongs to the object and not to RUN; like the STOP row it must
    // stay out of the result. The same goes for the word count below.
    addRow(a, 1000, 0, 5, "int count;");
    addRow(a, 1000, 1, 10, "run();");
    addRow(a, 1000, 1, 11, "again();");
    addRow(a, 1000, 2, 20, "stop();");
    addWord(a, 1000, 1, 10, "done", 437);
    addWord(a, 1000, 0, 5, "count", 437);
    commit();
    open();
    TQZWhereClause& clause = view->FilterDialog->WhereClause();
    clause.Add(false, view->Handles.QZENTRY.Table, view->Handles.QZENTRY.QZEntryName, 0);
    clause.SetOperator(10);
    clause.SetValueString("RUN");
    view->rbFilterOn->setChecked(true);
    // Exactly the entry's own rows, in source order, named with the entry.
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Code));
    view->cbRefreshView->click();
    EXPECT_EQ(lines(), (std::vector<std::string>{"run(); [C1000.RUN]", "again(); [C1000.RUN]"}));
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Data));
    view->cbRefreshView->click();
    // The word done is shown in capitals, and without a type the space after "as" is followed
    // directly by the one before the bracket.
    EXPECT_EQ(lines(), std::vector<std::string>{" DONE as  [C1000.RUN]"});
}

TEST_F(RootItemsTest, AnEmptyIconReadsAsNoPicture) {
    // The load names SYS without giving it an icon.
    open();
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::System));
    view->cbRefreshView->click();
    ASSERT_EQ(view->Tree().roots().size(), 1u);
    EXPECT_EQ(view->Tree().roots().front()->Caption, "SYS");
    EXPECT_EQ(view->Tree().roots().front()->Icon, -1);
}

TEST_F(RootItemsTest, ARootBuildKeepsTheReadingItWasHandedForTheCall) {
    // As the view hands it over: a reading made for the call, gone once the
    // root items are made (the sanitizer build reports any read through it).
    open();
    // The selections of the level that a refresh makes first.
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Object));
    ASSERT_FALSE(view->SetFilter());
    viewer::ViewTree tree;
    viewer::ViewSettings settings;
    settings.ViewBy = Level::Object;
    tree.reset(settings);
    viewer::RootItemsRequest request;
    request.viewBy = "Object";
    request.limitText = "2";
    request.limit = 2;
    // The SourceReads from reads() is a temporary that ends with this statement, before build()
    // runs. A RootItems holding just a reference to it would read a dead object.
    viewer::RootItems roots(reads(), tree, std::move(request));
    roots.build();
    std::vector<std::string> captions;
    for (const auto& root : tree.roots())
        captions.push_back(root->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "  *** RootItem Limit reached, only the first 2 hits in the "
                            "database showed ***",
                            "C1000 [CLASS]", "C2000 [CLASS]"}));
    EXPECT_TRUE(roots.reachedLimit());
}

TEST_F(RootItemsTest, TheFilesOfASubObjectPrefix) {
    const std::int32_t progA = addFile(30360, "PROG.A");
    const std::int32_t progB = addFile(30360, "prog.b");
    const std::int32_t underscore = addFile(30360, "A_B.X");
    const std::int32_t axb = addFile(30360, "AXB.Y");
    const std::int32_t percent = addFile(30360, "P%.Z");
    const std::int32_t pq = addFile(30360, "PQ.Z");
    const std::int32_t bare = addFile(30360, "MAKEFILE");
    commit();
    open();
    const auto in = [](std::vector<std::int32_t> ids) { return viewer::fileIdList(ids); };
    const std::vector<std::int32_t> all = {a, progA, progB, underscore, axb, percent, pq, bare};
    // Read as LIKE patterns, A_B. would also match AXB.Y, and P%. would take in PQ.Z, PROG.A and
    // prog.b; each must find just its own file. An unknown id gives an empty filter instead of an
    // error.
    const struct {
        const char* name;
        std::int32_t file;
        std::string filter;
    } cases[] = {
        {"an unknown file", 999, ""},
        {"the prefix up to the first dot, without regard to case", progA, in({progA, progB})},
        {"an underscore is a letter", underscore, in({underscore})},
        {"a percent sign is a letter", percent, in({percent})},
        {"a name without a dot matches every file", bare, in(all)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view->GetSubObjectFilter(c.file), c.filter);
    }
}

TEST_F(RootItemsTest, TheCobolTypeCompletion) {
    const std::int32_t cbl = addFile(kBullCobolLanguageID, "PROG.CBL");
    // The completion is the first bracketed group after the picture, joined without spaces: ( 10 )
    // becomes (10), and of (5)(7) just (5) is taken. In the last case the word value comes before
    // the bracket, so the 3 is not part of the type and nothing is returned.
    const struct {
        std::int32_t statement;
        std::vector<std::string> words; // after the declared name
        std::string completion;
    } cases[] = {
        {10, {"PIC", "X", "(", "10", ")", "VALUE", "SPACES", "."}, "(10)"},
        {20, {"."}, ""},
        {30, {"pic", "x", "(", "5", ")", "(", "7", ")"}, "(5)"},
        {40, {"PIC", "X", "value", "(", "3", ")"}, ""},
    };
    for (const auto& c : cases) {
        db->QZWORD_Append(cbl, 1000, 0, c.statement, 1000, kBullCobolLanguageID, 0, 0, "WS-NAME",
                          437, "PIC X", 1, 0);
        // Word ids rise in steps of 1000 in reading order. The declared name holds 1000, so PIC
        // gets 2000, X 3000 and the opening bracket 4000; the call under test starts from the
        // name's id.
        std::int32_t id = 1000;
        for (const std::string& word : c.words)
            db->QZWORD_Append(cbl, 1000, 0, c.statement, id += 1000, kBullCobolLanguageID, 0, 0,
                              word, 0, "", 1, 0);
    }
    commit();
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(view->BugFixGetRestOfCobolType(cbl, c.statement, 1000), c.completion);
    }
}

TEST_F(RootItemsTest, AFailedExpansionCanBeReadAgain) {
    addEntry(a, 1000, 1, "RUN");
    addRow(a, 1000, 1, 10, "run();");
    addEntry(a, 2000, 1, "STOP");
    commit();
    open();
    refresh("100");
    viewer::ViewNode& object = *view->Tree().roots().front();
    // Another program takes the rows away: the reading fails.
    sqlite3* other = nullptr;
    // A second connection to the same database file, so the table can be moved away while the view
    // stays open.
    ASSERT_EQ(sqlite3_open(home.file("main.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "ALTER TABLE QZROW RENAME TO QZROW_AWAY", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Expanding the object still works with QZROW gone; the failure comes one level down, where an
    // entry's rows are read.
    view->NodeExpanded(view->tvMain, &object);
    viewer::ViewNode& entry = *object.Children.front();
    ASSERT_EQ(entry.Caption, "RUN [C1000]");
    EXPECT_THROW(view->NodeExpanded(view->tvMain, &entry), std::exception);
    // After the failure the entry still has its one child and counts as not yet expanded. That is
    // what lets the same node be expanded again below, through the same reference.
    EXPECT_TRUE(entry.neverExpanded());
    EXPECT_EQ(entry.Children.size(), 1u);
    ASSERT_EQ(
        sqlite3_exec(other, "ALTER TABLE QZROW_AWAY RENAME TO QZROW", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Rows deleted since the refresh give fewer children, not a failure.
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM QZENTRY", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // QZENTRY is empty by now, but the rows are still in QZROW, so the entry that was already in
    // the tree finds its code.
    view->NodeExpanded(view->tvMain, &entry);
    EXPECT_NE(viewertest::dumpTree(view->Tree()).find("run();"), std::string::npos);
    // Its entry STOP is gone.
    viewer::ViewNode& second = *view->Tree().roots()[1];
    ASSERT_EQ(second.Caption, "C2000 [CLASS]");
    // C2000 was listed before the deletion. Expanding it now finds no entry and leaves the node
    // without children.
    view->NodeExpanded(view->tvMain, &second);
    EXPECT_TRUE(second.Children.empty());
}

} // namespace
