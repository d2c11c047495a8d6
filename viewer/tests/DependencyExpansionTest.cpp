// The dependencies tree on a real source database: the placeholders of the
// roots, the object level with its CRUD states, icons, inherited and possible
// calls, the code level, Expand All with its bounds and its question, a
// failed expansion, and the refreshes refused while nodes are in hand.

#include "DependencyFixture.h"
#include "TreeDump.h"
#include "WidgetDump.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

using platform::DialogButton;

constexpr std::int32_t kCSharp = 30360;
constexpr std::int32_t kCobol = 20570;
constexpr std::int32_t kRead = 100007;
constexpr std::int32_t kUpdate = 100008;

class DependencyExpansionTest : public DependencyFixture {
protected:
    // One file a class, named after it.
    std::int32_t object(const std::string& name, std::int32_t icon = 16) {
        const std::int32_t file = addFile(kCSharp, name + ".cs");
        addObject(file, 1000, kCSharp, name, "class", icon);
        return file;
    }
    void uses(std::int32_t from, std::int32_t to, std::int32_t type = 1,
              std::int32_t statement = 1) {
        use({.file = to, .object = 1000, .fromFile = from, .fromObject = 1000,
             .fromStatement = statement, .type = type});
    }
    // A uses B uses C, shown as a dependencies view by object.
    void chainOfThree() {
        const std::int32_t a = object("A");
        const std::int32_t b = object("B");
        const std::int32_t c = object("C");
        uses(a, b);
        uses(b, c);
        commit();
        dependencies("Object");
    }
};

TEST_F(DependencyExpansionTest, ObjectNodesMergeTheirUsesAndTakeTheirIcons) {
    const std::int32_t a = object("A");
    const std::int32_t b = object("B");
    const std::int32_t c = object("C", 22);
    // D is not loaded; a loaded object of its name gives its icon.
    const std::int32_t d = object("D", -1);
    const std::int32_t named = addFile(kCSharp, "Named.cs");
    db->QZOBJECT_Append(named, 1000, kCSharp, false, "Other", "D", "", "class", 30, "", "", "", 0,
                        0, 0);
    uses(a, b, kRead, 1);
    uses(a, c, 1, 2);
    uses(a, b, kUpdate, 3);
    uses(a, d, 1, 4);
    uses(b, c, 1, 5);
    commit();
    dependencies("Object");
    // Only A and B use something.
    std::vector<std::string> withPlaceholder;
    for (const auto& node : view->Tree().roots())
        if (node->neverExpanded())
            withPlaceholder.push_back(node->Caption);
    EXPECT_EQ(withPlaceholder, (std::vector<std::string>{"A [CLASS]", "B [CLASS]"}));

    // A read and an update of B make one node with both (R + U).
    EXPECT_EQ(expand(root("A [CLASS]")),
              (std::vector<std::string>{"B [CLASS] | 16 | 8 +", "C [CLASS] | 22 | -1",
                                        "D [CLASS] | 30 | -1"}));
    // With the execution order only neighbours merge and the list order stays.
    dependencies("Object", false, true);
    EXPECT_EQ(expand(root("A [CLASS]")),
              (std::vector<std::string>{"B [CLASS] | 16 | 12 +", "C [CLASS] | 22 | -1",
                                        "B [CLASS] | 16 | 13 +", "D [CLASS] | 30 | -1"}));
    // Bottom-up a caller without a use of data shows 31; the icons take one more, 22 stays.
    dependencies("Object", true);
    EXPECT_EQ(expand(root("C [CLASS]")),
              (std::vector<std::string>{"A [CLASS] | 17 | 31", "B [CLASS] | 17 | 31 +"}));
    EXPECT_EQ(expand(root("B [CLASS]")), (std::vector<std::string>{"A [CLASS] | 17 | 8"}));
    // Expanded again: nothing added, nothing read.
    viewer::ViewNode* b2 = root("B [CLASS]");
    const std::string before = viewertest::dumpTree(view->Tree());
    std::vector<std::string> read;
    viewer::setStatementTrace([&](const std::string& sql) { read.push_back(sql); });
    view->NodeExpanded(view->tvMain, b2);
    viewer::setStatementTrace({});
    EXPECT_EQ(viewertest::dumpTree(view->Tree()), before);
    EXPECT_TRUE(read.empty());
}

TEST_F(DependencyExpansionTest, AnIdentifierObjectIsShownWithItsFile) {
    const std::int32_t a = object("A");
    const std::int32_t sub = addFile(kCSharp, "Sub.cs");
    db->QZOBJECT_Append(sub, 1000, kCSharp, false, "SubName", "Outer.Sub", "", "class", 50, "",
                        "", "", 0, 0, 0);
    uses(a, sub);
    commit();
    dependencies("Object");
    EXPECT_EQ(expand(root("A [CLASS]")),
              (std::vector<std::string>{"OUTER.SUB in Sub.cs [CLASS] | 50 | -1"}));
}

TEST_F(DependencyExpansionTest, InheritedAndPossibleCalls) {
    const std::int32_t a = object("A");
    const std::int32_t a2 = object("A2");
    const std::int32_t b = object("B");
    const std::int32_t c = object("C");
    const std::int32_t base = object("BASE");
    const std::int32_t maybe = object("MAYBE");
    for (const std::int32_t from : {a, a2}) {
        uses(from, b);
        uses(from, c);
        // Reached through B's inheritance, and a call the parser was not sure of.
        use({.file = base, .object = 1000, .fromFile = from, .fromObject = 1000,
             .inheritsFile = b, .inheritsObject = 1000});
        use({.file = maybe, .object = 1000, .fromFile = from, .fromObject = 1000,
             .inheritsFile = -1});
    }
    commit();
    dependencies("Object");
    const std::vector<std::string> direct = {
        "B [CLASS] | 16 | -1", "    BASE [Inherited from B, therefore possible call] | 16 | -1",
        "C [CLASS] | 16 | -1"};
    EXPECT_EQ(expand(root("A [CLASS]")), direct);
    // Ctrl+D: the node expanded before keeps what it shows, the next shows more.
    QTest::keyClick(view->tvMain, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(view->ShowPossibleCalls);
    EXPECT_EQ(expand(root("A [CLASS]")), direct);
    std::vector<std::string> more = direct;
    more.push_back("    MAYBE [CLASS] [Parser unshure, therefore possible call] | 16 | -1");
    EXPECT_EQ(expand(root("A2 [CLASS]")), more);
}

TEST_F(DependencyExpansionTest, InheritedAndPossibleCallersAreBothShownBottomUp) {
    const std::int32_t a = object("A");
    const std::int32_t b = object("B");
    const std::int32_t base = object("BASE");
    const std::int32_t unsure = object("UNSURE", -1);
    const std::int32_t named = addFile(kCSharp, "Named.cs");
    db->QZOBJECT_Append(named, 1000, kCSharp, false, "Loaded", "UNSURE", "", "class", 16, "", "",
                        "", 0, 0, 0);
    // A reaches BASE through B; UNSURE may call BASE.
    use({.file = base, .object = 1000, .fromFile = a, .fromObject = 1000, .inheritsFile = b,
         .inheritsObject = 1000});
    use({.file = base, .object = 1000, .fromFile = unsure, .fromObject = 1000,
         .inheritsFile = -1});
    commit();
    QTest::keyClick(dependencies("Object", true).tvMain, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(view->ShowPossibleCalls);
    // The possible caller is looked up in the whole table, not in the last object read.
    EXPECT_EQ(expand(root("BASE [CLASS]")),
              (std::vector<std::string>{
                  "A [BASE inherits from B, therefore possible caller] | 17 | -1",
                  "    UNSURE [CLASS] [Parser unshure, therefore possible caller] | 17 | -1"}));
}

TEST_F(DependencyExpansionTest, EntriesReachedThroughInheritance) {
    const std::int32_t a = object("A");
    const std::int32_t b = object("B");
    const std::int32_t base = object("BASE");
    const std::int32_t maybe = object("MAYBE");
    addEntry(a, 1000, 1, "Run");
    addEntry(b, 1000, 1, "Run");
    addEntry(b, 1000, 2, "Stop");
    addEntry(base, 1000, 1, "Run");
    addEntry(base, 1000, 2, "Other");
    addEntry(maybe, 1000, 1, "Maybe");
    const auto calls = [&](std::int32_t file, std::int32_t entry, std::int32_t inherits) {
        use({.file = file, .object = 1000, .entry = entry, .fromFile = a, .fromObject = 1000,
             .fromEntry = 1, .fromStatement = 1, .inheritsFile = inherits,
             .inheritsObject = inherits > 0 ? 1000 : 0});
    };
    // A.Run calls B.Run and B.Stop, through B BASE.Run and BASE.Other, and
    // perhaps MAYBE.Maybe.
    calls(b, 1, 0);
    calls(b, 2, 0);
    calls(base, 1, b);
    calls(base, 2, b);
    calls(maybe, 1, -1);
    commit();
    // Only the inherited entry that bears the name of the child's entry, right after it.
    dependencies("Entry");
    EXPECT_EQ(expand(root("RUN [A]")),
              (std::vector<std::string>{
                  "RUN [B] | 29 | -1",
                  "    RUN [BASE]    [Inherited from B, therefore possible call] | 29 | -1",
                  "STOP [B] | 29 | -1"}));
    QTest::keyClick(dependencies("Entry", true).tvMain, Qt::Key_D, Qt::ControlModifier);
    viewer::ViewNode* run = root("RUN [BASE]");
    EXPECT_EQ(expand(run), (std::vector<std::string>{
                               "RUN [A]    [BASE inherits from B, therefore possible caller] | 32 "
                               "| -1"}));
    EXPECT_EQ(run->Icon, 32);
    EXPECT_EQ(expand(root("MAYBE [MAYBE]")),
              (std::vector<std::string>{
                  "    RUN [A] [Parser unshure, therefore possible caller] | 32 | -1"}));
}

TEST_F(DependencyExpansionTest, TheCodeLevelListsLinesThenCalledEntries) {
    const std::int32_t p = addFile(kCobol, "PROG.CBL");
    addObject(p, 1000, kCobol, "PROG", "PROGRAM-ID", 10);
    addEntry(p, 1000, 1, "MAIN");
    addEntry(p, 1000, 2, "SUB");
    db->QZROW_Append(p, 1000, 1, 10, kCobol, "PERFORM SUB.", true, 1);
    db->QZROW_Append(p, 1000, 1, 11, kCobol, "DISPLAY 'X'.", false, 2);
    db->QZROW_Append(p, 1000, 2, 20, kCobol, "DISPLAY 'SUB'.", false, 3);
    use({.file = p, .object = 1000, .entry = 2, .fromFile = p, .fromObject = 1000,
         .fromEntry = 1, .fromStatement = 10});
    commit();
    dependencies("Code");
    // Entries at level 0, each with its placeholder, untested.
    viewer::ViewNode* main = root("MAIN [PROG]");
    EXPECT_TRUE(main->neverExpanded());
    EXPECT_TRUE(root("SUB [PROG]")->neverExpanded());
    EXPECT_EQ(expand(main), (std::vector<std::string>{"PERFORM SUB. | 25 | -1 +",
                                                      "DISPLAY 'X'. | 0 | -1"}));
    EXPECT_EQ(expand(child(main, "PERFORM SUB.")),
              (std::vector<std::string>{"SUB [PROG] | 31 | -1 +"}));
    // The called entry's lines in the colour of levels 2 and 3.
    EXPECT_EQ(expand(child(child(main, "PERFORM SUB."), "SUB [PROG]")),
              (std::vector<std::string>{"DISPLAY 'SUB'. | 0 | -1"}));
    // Bottom-up the entry lists its callers and its own lines; the line that
    // calls the entry above is marked.
    dependencies("Code", true);
    viewer::ViewNode* sub = root("SUB [PROG]");
    EXPECT_EQ(expand(sub), (std::vector<std::string>{"MAIN [PROG] | 34 | -1 +",
                                                     "DISPLAY 'SUB'. | 0 | -1"}));
    EXPECT_EQ(sub->Icon, 34);
    EXPECT_EQ(expand(child(sub, "MAIN [PROG]")),
              (std::vector<std::string>{"PERFORM SUB. | 28 | -1", "DISPLAY 'X'. | 0 | -1"}));
}

class ExpandAllTest : public DependencyExpansionTest {
protected:
    // A uses 60 objects, each of which uses T.
    ExpandAllTest() {
        a = object("A");
        t = object("T");
        for (int k = 1; k <= 60; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "O%02d", k);
            const std::int32_t o = object(name);
            uses(a, o);
            uses(o, t);
        }
        commit();
        dependencies("Object");
    }
    void expandAll(const char* command) {
        viewer::ViewNode* start = root("A [CLASS]");
        view->Tree().clearSelection();
        view->Tree().select(*start);
        view->ExpandAll1Click(view->findChild<QAction*>(command));
    }
    // The objects below A that were filled.
    int filled() {
        int count = 0;
        for (const auto& o : root("A [CLASS]")->Children)
            if (!o->Children.empty() && o->Children.front()->hasData())
                ++count;
        return count;
    }
    const char* const question = "More than 100 Items has been expanded. Continue expanding?";
    std::int32_t a = 0, t = 0;
};

TEST_F(ExpandAllTest, NoCollapsesTheRestOfTheRun) {
    dialogs.script({DialogButton::No});
    expandAll("ExpandAll1");
    // 60 objects under A, then one T under each of the first 40: the 100th item.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{question}));
    EXPECT_EQ(filled(), 40);
    viewer::ViewNode* last = child(root("A [CLASS]"), "O60 [CLASS]");
    EXPECT_TRUE(last->neverExpanded());
    EXPECT_FALSE(last->Expanded);
    EXPECT_EQ(view->ExpandCount, 0);
    // The next run counts from 0 again: the 20 objects left ask nothing.
    dialogs.clear();
    expandAll("ExpandAll1");
    EXPECT_EQ(filled(), 60);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ExpandAllTest, YesGoesOn) {
    dialogs.script({DialogButton::Yes});
    expandAll("ExpandAll1");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{question}));
    EXPECT_EQ(filled(), 60);
}

TEST_F(ExpandAllTest, WithinPackageOnAnObjectOfNoPackageActsAsWithinObject) {
    for (const char* command : {"ExpandAllwithinPackage1", "ExpandAllwithinObject1"}) {
        SCOPED_TRACE(command);
        dependencies("Object");
        expandAll(command);
        EXPECT_EQ(root("A [CLASS]")->Children.size(), 60u);
        EXPECT_EQ(filled(), 0);
        EXPECT_TRUE(dialogs.texts().empty());
    }
    // In a package with O01, which the run then expands too.
    addPackage(a, 7, "LIB", "dll", "A.cs", a, 1000);
    addPackage(a, 7, "LIB", "dll", "A.cs", a + 2, 1000);
    commit();
    dependencies("Object");
    expandAll("ExpandAllwithinPackage1");
    EXPECT_EQ(filled(), 1);
    EXPECT_FALSE(child(root("A [CLASS]"), "O01 [CLASS]")->neverExpanded());
}

TEST_F(DependencyExpansionTest, AFailedExpansionPutsItsPlaceholderBack) {
    const std::int32_t a = object("A");
    const std::int32_t b = object("B");
    uses(a, b);
    commit();
    dependencies("Object");
    viewer::ViewNode* node = root("A [CLASS]");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(home.file("main.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE QZDEPENDENCIES RENAME TO AWAY", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Through the tree, as a click expands it: the message is shown, and the
    // item is closed again, so the next click reads it again.
    view->MirrorTree();
    view->tvMain->topLevelItem(0)->setExpanded(true);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts().front().find("TQZView.GetDependencies: "), std::string::npos);
    EXPECT_TRUE(node->neverExpanded());
    EXPECT_FALSE(node->Expanded);
    EXPECT_FALSE(view->tvMain->topLevelItem(0)->isExpanded());
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE AWAY RENAME TO QZDEPENDENCIES", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(expand(node), (std::vector<std::string>{"B [CLASS] | 16 | -1"}));
}

TEST_F(DependencyExpansionTest, ANodeOfOneChildShowsThatChildWhenOpenedInTheTree) {
    // The one child read takes the place of the placeholder it replaces, so
    // the tree must show it whatever memory the two share.
    chainOfThree();
    view->MirrorTree();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTreeWidgetItem* top = view->tvMain->topLevelItem(round);
        ASSERT_NE(top, nullptr);
        top->setExpanded(true);
        ASSERT_EQ(top->childCount(), 1);
        EXPECT_EQ(top->child(0)->text(0).toStdString(), round == 0 ? "B [CLASS]" : "C [CLASS]");
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

// A refresh, a change of the view and a track queued while the view pumps
// events with nodes in hand: each runs inside and is refused.
TEST_F(DependencyExpansionTest, NothingRebuildsTheTreeWhileItsNodesAreInHand) {
    chainOfThree();
    const std::string refused = "View: the tree is being expanded, refresh when it has ended";
    int queued = 0;
    const auto queueRefresh = [&] {
        QMetaObject::invokeMethod(
            view->cbRefreshView,
            [&] {
                view->cbRefreshView->click();
                view->Refresh1->trigger();
                ++queued;
            },
            Qt::QueuedConnection);
    };

    // A click on the expand button of A, with a Refresh waiting.
    viewer::ViewNode* nodeA = root("A [CLASS]");
    ASSERT_NE(nodeA, nullptr);
    const std::uint64_t serialA = nodeA->Serial;
    queueRefresh();
    EXPECT_EQ(viewertest::expandInWidget(*view, nodeA), std::vector<std::string>{"B [CLASS]"});
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(view->lblUserHint->text().toStdString(), refused);
    ASSERT_EQ(root("A [CLASS]"), nodeA);

    // Expand All from B, with a Refresh and a change of the direction waiting.
    viewer::ViewNode* nodeB = child(nodeA, "B [CLASS]");
    view->Tree().clearSelection();
    view->Tree().select(*nodeB);
    queueRefresh();
    QMetaObject::invokeMethod(
        view.get(), [&] { view->rbBottomUp->setChecked(true); }, Qt::QueuedConnection);
    view->ExpandAll1Click(view->ExpandAll1);
    EXPECT_EQ(queued, 2);
    EXPECT_TRUE(view->rbBottomUp->isChecked());
    ASSERT_EQ(root("A [CLASS]"), nodeA);
    EXPECT_EQ(lines(*nodeB), std::vector<std::string>{"C [CLASS] | 16 | -1"});

    // The blink of AutoComplete Track keeps the track it blinks.
    view->Tree().clearSelection();
    view->Tree().select(*nodeA);
    view->Tree().select(*child(nodeB, "C [CLASS]"));
    queueRefresh();
    view->AutoCompleteTrack1Click(view->AutoCompleteTrack1);
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(viewertest::selectedCaptions(view->Tree()),
              (std::vector<std::string>{"A [CLASS]", "C [CLASS]", "B [CLASS]"}));
    EXPECT_EQ(viewertest::widgetTree(*view), viewertest::captionTree(view->Tree()));
    EXPECT_TRUE(dialogs.texts().empty());

    // Once nothing is in hand, Refresh rebuilds the tree as the panel asks: bottom-up.
    view->cbRefreshView->click();
    EXPECT_EQ(view->Tree().find(serialA), nullptr);
    EXPECT_NE(root("C [CLASS]"), nullptr);
    EXPECT_EQ(view->lblUserHint->text().toStdString(), "View: Object is used by Object(s)");
}

} // namespace
