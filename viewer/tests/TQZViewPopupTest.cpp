// The popup menu through the window: what a right press selects, the items the
// menu enables, what every hand-over command sends the engine (each column of
// its list and its mode), the query button, the kinds not built yet, and the
// three workbench dialogs on a node.

#include "TreeDump.h"
#include "ViewFixture.h"

#include <workbench/TQZFormShow.h>
#include <workbench/TQZRowsAround.h>
#include <workbench/TQZRulesForRow.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// The tests replace the refreshed tree with a small one built by hand, so the IDs, captions and
// icons in a request can be predicted exactly. They then act through mouse events, menu actions or
// the handlers themselves, and read what the engine recorded in requests, lists, uses and
// informations. The view keeps two trees, the nodes in Tree() and the items in tvMain; after a
// direct change to the nodes, MirrorTree() must run before the widget is used.
class TQZViewPopupTest : public ViewFixture {
protected:
    // In Dependencies TopDown at Entry (the option shown and checked): a program
    // over an entry over a statement over a variable, a second entry, another
    // program and a message node.
    void fill() {
        file = addFile(30000, "PAYPROG.cs");
        addObject(file, 7, 30000, "PAYPROG", "Program", 18);
        addEntry(file, 7, 3, "MAIN");
        addRow(file, 7, 3, 40, "MOVE A TO B");
        commit();
        open();
        // The panel is set before the tree is filled, for two reasons: a change in the panel
        // clears the tree, and reset() takes the settings the panel holds at that moment.
        view->rbDependencies->setChecked(true);
        view->cbViewBy->setCurrentIndex(static_cast<int>(viewer::Level::Entry));
        ViewTree& tree = view->Tree();
        tree.reset(view->CurrentSettings());
        view->MirrorTree();
        // In these items the sixth to eighth numbers are the object, entry and row, matching the
        // 7, 3 and 40 written to the database above. A zero marks a level the node does not reach,
        // so the program has 7, 0, 0 and the statement 7, 3, 40.
        program = &tree.addRoot("PAYPROG [Program]", TQZItem(file, 0, 0, 0, 0, 7, 0, 0, 0), 18);
        entry = &ViewTree::addChild(*program, "MAIN [PAYPROG]", TQZItem(file, 0, 0, 0, 0, 7, 3, 0, 0), 29);
        row = &ViewTree::addChild(*entry, "  MOVE A TO B", TQZItem(file, 0, 0, 0, 0, 7, 3, 40, 0), 33);
        // The data item holds two places: file, 7, 3 and then the occurrence at file, 7, 3, 40,
        // 2000. The work list command sends the second one, as a plain item.
        variable = &ViewTree::addChild(
            *row, "B", TQZDataItem("B", "", file, 7, 3, file, 7, 3, 40, 2000, 30000), 35);
        second = &ViewTree::addChild(*program, "CLOSE [PAYPROG]", TQZItem(file, 0, 0, 0, 0, 7, 4, 0, 0), 29);
        // File 9 is not in the database, so the editor command finds no value to send as the mode
        // for this node, where it sends 30000 for the statement.
        other = &tree.addRoot("OTHER [Form]", TQZItem(9, 0, 0, 0, 0, 1, 0, 0, 0), 16);
        message = &tree.addRoot("  *** No Hits with current Filter Settings ***");
        // Set before the mirroring so that the deeper nodes are visible in the widget. An item in
        // a closed branch has no rectangle to press on.
        program->Expanded = entry->Expanded = row->Expanded = true;
        view->MirrorTree();
        // The refresh of the empty database left the tree without its menu.
        view->tvMain->PopupMenu = view->pmnuView;
    }
    // Nodes are selected in the order given, and that order matters: the work list keeps it, while
    // the other lists are sent in tree order.
    void select(std::initializer_list<ViewNode*> nodes) {
        view->Tree().clearSelection();
        for (ViewNode* node : nodes)
            view->Tree().select(*node);
        view->MirrorTree();
    }
    QTreeWidgetItem* itemOf(const ViewNode* node) {
        for (QTreeWidgetItemIterator it(view->tvMain); *it; ++it)
            if (view->NodeOf(*it) == node)
                return *it;
        return nullptr;
    }
    // A right press on the node and the menu it opens.
    void rightClick(const ViewNode* node) {
        const QPoint at = view->tvMain->visualItemRect(itemOf(node)).center();
        QTest::mousePress(view->tvMain->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->tvMain->viewport(), Qt::RightButton, {}, at);
        // QTest's press and release bring no context menu event of their own, so it is sent
        // separately. The position is in viewport coordinates, as visualItemRect() gives them.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                               view->tvMain->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->tvMain->viewport(), &menu);
    }
    std::vector<std::string> selected() { return viewertest::selectedCaptions(view->Tree()); }
    QAction* item(const char* name) { return view->pmnuView->findChild<QAction*>(name); }
    std::string id(const ViewNode* node) { return viewer::nodeItem(*node)->GetItemID(); }
    // The last request and its list.
    std::string lastRequest() { return engine->requests.empty() ? "" : engine->requests.back(); }
    std::vector<std::string> lastList() {
        return engine->lists.empty() ? std::vector<std::string>() : engine->lists.back();
    }

    std::int32_t file = 0;
    // Set by fill() and owned by the view's tree. They point to nothing usable once the tree is
    // reset, so a test that calls fill() again must use the new values.
    ViewNode *program = nullptr, *entry = nullptr, *row = nullptr, *variable = nullptr,
             *second = nullptr, *other = nullptr, *message = nullptr;
};

TEST_F(TQZViewPopupTest, ARightPressOnAnUnselectedNodeSelectsItAlone) {
    fill();
    view->show();
    select({program, entry, second});
    rightClick(other);
    EXPECT_TRUE(view->pmnuView->isVisible());
    EXPECT_EQ(selected(), std::vector<std::string>{"OTHER [Form]"});
    EXPECT_TRUE(itemOf(other)->isSelected());
    EXPECT_FALSE(itemOf(program)->isSelected());
    view->pmnuView->hide();
    // Hiding the menu gives up the pressed node, so a later command works on the selection again.
    EXPECT_EQ(view->Mouse.PopupNode, nullptr);

    // Inside the selection the selection stays.
    select({program, entry, second});
    rightClick(entry);
    EXPECT_EQ(selected().size(), 3u);
    view->pmnuView->hide();
}

TEST_F(TQZViewPopupTest, AMessageNodeIsNeverSelected) {
    fill();
    view->show();
    select({program, entry});
    // The message lies outside the selection, where a press on an ordinary node would replace it.
    // Here both nodes stay selected and the message is left out.
    rightClick(message);
    EXPECT_EQ(selected(), (std::vector<std::string>{"PAYPROG [Program]", "MAIN [PAYPROG]"}));
    EXPECT_FALSE(itemOf(message)->isSelected());
    view->pmnuView->hide();
}

TEST_F(TQZViewPopupTest, TheMenuShowsTheRulesOfTheSelection) {
    fill();
    select({program, other});
    // The handler is called directly, so no menu has to open. It works out the items for the
    // selection of that moment and must run again after each select().
    view->PopUpActivated(view->pmnuView);
    EXPECT_TRUE(item("NewView1")->isEnabled()) << "two objects";
    EXPECT_FALSE(item("Editor1")->isEnabled());
    EXPECT_TRUE(item("QuerySelectionforStatements1")->isEnabled());
    EXPECT_FALSE(item("QueryTrackforStatements1")->isEnabled());

    // Each node is the parent of the next, with no gap, which makes the three a track. The track
    // commands replace the selection query, and automatic completion has nothing left to add.
    select({program, entry, row});
    view->PopUpActivated(view->pmnuView);
    EXPECT_TRUE(item("QueryTrackforStatements1")->isEnabled());
    EXPECT_FALSE(item("QuerySelectionforStatements1")->isEnabled());
    EXPECT_TRUE(item("AddTracktoDiagram1")->isEnabled());
    EXPECT_TRUE(item("AddTracktoTracks1")->isEnabled());
    EXPECT_TRUE(view->AddTrack1->isEnabled());
    EXPECT_FALSE(view->AutoCompleteTrack1->isEnabled());

    select({row});
    view->PopUpActivated(view->pmnuView);
    EXPECT_TRUE(item("ShowRulesforRow1")->isEnabled());
    EXPECT_TRUE(item("ShowRowsAround1")->isEnabled());
    EXPECT_FALSE(item("ObjectInformation1")->isEnabled());
    EXPECT_FALSE(item("FormViewer1")->isEnabled());
    EXPECT_TRUE(item("ExpandAll1")->isEnabled());
    EXPECT_TRUE(item("ExpandAllwithinObject1")->isEnabled());
    EXPECT_FALSE(item("ExpandAllwithinPackage1")->isEnabled()) << "no package holds it";

    // An object in a package: the package look-up finds its row.
    addPackage(file, -1, "PAYROLL", "JAR", "payroll.jar", file, 7);
    // The last two numbers of the package name object 7 of this file, the object the entry belongs
    // to. The look-up happens when the menu is activated, so it sees the row committed here.
    commit();
    select({entry});
    view->PopUpActivated(view->pmnuView);
    EXPECT_TRUE(item("ExpandAllwithinPackage1")->isEnabled());
}

TEST_F(TQZViewPopupTest, EveryCommandHandsTheEngineItsColumnsAndMode) {
    fill();
    // The expected modes below contain "Execution Order" and "InSequence", which depend on this
    // option. Checking it first keeps a wrong start from looking like a wrong request.
    ASSERT_FALSE(view->cbOption->isHidden());
    ASSERT_TRUE(view->cbOption->isChecked());
    const std::string track0 = id(program), track1 = id(entry), track2 = id(row);
    const std::string otherID = id(other);
    // One menu command: the nodes in the order they are selected, the action's name, the whole
    // request and the list rows with their columns joined by bars.
    struct Command {
        const char* name;
        std::vector<ViewNode*> nodes;
        const char* action;
        std::string request;
        std::vector<std::string> list;
    };
    // A request is the kind, the database, the IDs joined by commas and the mode. Selecting other,
    // row, program for the new view still sends program, row, other, whereas the work list sends
    // row before program as selected. In the track query each row has the depth, the name without
    // its bracketed part and the parent's place: the entry gives 1, MAIN and object 7 with entry
    // 0. In the diagram each row has the depth, caption, parent caption, file and icon, with -1
    // for the file of the node without a parent.
    const std::vector<Command> commands = {
        {"new-view", {other, row, program}, "NewView1",
         "View||Main|" + track0 + "," + track2 + "," + otherID + "|DependenciesTopDown",
         {track0, track2, otherID}},
        {"query-selection", {row, program}, "QuerySelectionforStatements1",
         "Query||Main|" + track0 + "," + track2 + "|", {track0, track2}},
        {"query-track", {row, entry, program}, "QueryTrackforStatements1",
         "Query||Main|" + track0 + "," + track1 + "," + track2 +
             "|Entry Track TopDown Execution Order",
         {track0 + " | 0 | [PAYPROG] | []",
          track1 + " | 1 | [MAIN] | [" + std::to_string(file) + ";7;0]",
          track2 + " | 2 | [] | [" + std::to_string(file) + ";7;3]"}},
        {"diagram", {program, entry, row}, "AddTracktoDiagram1",
         "Diagram||Main|" + track0 + "," + track1 + "," + track2 +
             "|DependenciesTopDownEntryInSequence",
         {track0 + " | 0 | [PAYPROG [Program]] | [        No Parent        ] | -1 | 18",
          track1 + " | 1 | [MAIN [PAYPROG]] | [PAYPROG [Program]] | " + std::to_string(file) + " | 29",
          track2 + " | 2 | [  MOVE A TO B] | [MAIN [PAYPROG]] | " + std::to_string(file) + " | 33"}},
        {"work-list", {row, program}, "AddtoWorkList1",
         "WorkList||Main|" + track2 + "," + track0 + "|AddToWorkList",
         {track2 + " | 2 | [  MOVE A TO B]", track0 + " | 0 | [PAYPROG [Program]]"}},
        {"work-list-as", {variable}, "AddtoWorkListAs1",
         "WorkList||Main|" + TQZItem(file, 0, 0, 0, 0, 7, 3, 40, 2000).GetItemID() +
             "|AddToWorkListAs",
         {TQZItem(file, 0, 0, 0, 0, 7, 3, 40, 2000).GetItemID() + " | 3 | [B]"}},
        {"editor", {row}, "Editor1", "EditorController||Main|" + track2 + "|30000", {track2}},
        {"editor-of-an-unknown-file", {other}, "Editor1",
         "EditorController||Main|" + otherID + "|", {otherID}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        select({});
        for (ViewNode* node : command.nodes)
            view->Tree().select(*node);
        view->MirrorTree();
        view->PopUpActivated(view->pmnuView);
        ASSERT_TRUE(item(command.action)->isEnabled());
        const std::size_t before = engine->requests.size();
        item(command.action)->trigger();
        ASSERT_EQ(engine->requests.size(), before + 1);
        EXPECT_EQ(lastRequest(), command.request);
        EXPECT_EQ(lastList(), command.list);
    }
    EXPECT_TRUE(dialogs.texts().empty());

    // A double click opens the node in the opposite direction.
    select({program});
    // The sender decides the direction. The tree as sender means a double click, which turns
    // TopDown into BottomUp; the menu item above kept TopDown.
    view->NewView1Click(view->tvMain);
    EXPECT_EQ(lastRequest(), "View||Main|" + track0 + "|DependenciesBottomUp");

    select({program});
    view->ObjectInformation1Click(nullptr);
    EXPECT_EQ(engine->informations, std::vector<std::string>{"Main||" + std::to_string(file) + "|7"});
}

TEST_F(TQZViewPopupTest, TheQueryButtonQueriesTheTrackOrTheSelection) {
    fill();
    select({program, entry});
    // Program and entry are linked, so the request carries the track mode. Program and row leave
    // out the entry between them, so the next request is a plain selection with an empty mode.
    view->btnQuery->click();
    EXPECT_EQ(lastRequest(), "Query||Main|" + id(program) + "," + id(entry) +
                                 "|Entry Track TopDown Execution Order");
    select({program, row});
    view->btnQueryClick(view->btnQuery);
    EXPECT_EQ(lastRequest(), "Query||Main|" + id(program) + "," + id(row) + "|");
    select({});
    // With nothing selected a request is still sent, with no IDs and an empty list. The handler is
    // called directly, which works whether or not the button is enabled.
    view->btnQueryClick(view->btnQuery);
    EXPECT_EQ(lastRequest(), "Query||Main||");
    EXPECT_TRUE(lastList().empty());
}

TEST_F(TQZViewPopupTest, ADoubleClickOpensANewViewAndUndoesItsToggle) {
    const struct {
        const char* name;
        std::string answer; // of NewWindow
    } cases[] = {{"opened", ""}, {"refused", "TQZBaseFunctions.NewWindow: no window"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own view on a new tree. The engine's answer is set afterwards, and
        // the request count is taken as a difference because earlier requests may still be
        // recorded.
        fill();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        engine->answers["View"] = c.answer;
        dialogs.clear();
        const std::size_t requests = engine->requests.size();
        const QPoint at = view->tvMain->visualItemRect(itemOf(program)).center();
        QTest::mouseClick(view->tvMain->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(view->Tree().selection(), std::vector<ViewNode*>{program});
        QTest::mouseDClick(view->tvMain->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(engine->requests.size(), requests + 1);
        // The tree's own toggle is undone, also when the window could not open.
        EXPECT_TRUE(itemOf(program)->isExpanded());
        // The first click had selected the program; the double click takes that selection away
        // again in both cases.
        EXPECT_TRUE(view->Tree().selection().empty());
        EXPECT_TRUE(view->tvMain->selectedItems().isEmpty());
        EXPECT_EQ(dialogs.texts(), c.answer.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.answer});
    }
}

TEST_F(TQZViewPopupTest, AnOldRightPressNeverReplacesTheUsersSelection) {
    fill();
    view->show();
    // The menu opened on one node and closed without a command.
    rightClick(other);
    view->pmnuView->hide();
    itemOf(other)->setSelected(false);
    // Selecting through the widget items sends the same signals as a user's choice. The query must
    // then list entry and second, and not other, which the closed menu was opened on.
    itemOf(entry)->setSelected(true);
    itemOf(second)->setSelected(true);
    view->btnQueryClick(view->btnQuery);
    EXPECT_EQ(lastList(), (std::vector<std::string>{id(entry), id(second)}));

    // A right press without a menu, then a selection by the user.
    const QPoint at = view->tvMain->visualItemRect(itemOf(other)).center();
    // The press alone sets PopupNode to other. Dropping second from the selection is a change by
    // the user, so it clears PopupNode and the query lists entry, the one node still selected.
    view->OnMouseDown(view->tvMain, Qt::RightButton, {}, at.x(), at.y());
    ASSERT_EQ(view->Mouse.PopupNode, other);
    itemOf(second)->setSelected(false);
    EXPECT_EQ(view->Mouse.PopupNode, nullptr);
    view->btnQueryClick(view->btnQuery);
    EXPECT_EQ(lastList(), std::vector<std::string>{id(entry)});
}

TEST_F(TQZViewPopupTest, KindsNotBuiltYetAnswerTheirErrorOnce) {
    fill();
    for (const char* kind : {"Query", "WorkList", "Diagram"})
        engine->answers[kind] = std::string("TQZBaseFunctions.NewWindow: ") + kind + " is not available";
    select({program, entry});
    view->PopUpActivated(view->pmnuView);
    // Program and entry form a track, so the three commands have something to send. One text for
    // each shows that a failure is reported once, not again by an outer handler.
    for (const char* action : {"QueryTrackforStatements1", "AddtoWorkList1", "AddTracktoDiagram1"})
        item(action)->trigger();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "TQZBaseFunctions.NewWindow: Query is not available",
                                   "TQZBaseFunctions.NewWindow: WorkList is not available",
                                   "TQZBaseFunctions.NewWindow: Diagram is not available"}));
    EXPECT_EQ(selected().size(), 2u);
}

TEST_F(TQZViewPopupTest, TheWorkbenchDialogsOpenOnTheNodesItem) {
    fill();
    // The form viewer: modeless, owned by the view, one more for every use.
    select({other});
    view->FormViewer1Click(nullptr);
    view->FormViewer1Click(nullptr);
    // Finding the viewers as children of the view shows who owns them: they are destroyed with it,
    // if not closed earlier.
    const QList<TQZFormShow*> viewers = view->findChildren<TQZFormShow*>();
    ASSERT_EQ(viewers.size(), 2);
    for (TQZFormShow* shown : viewers) {
        EXPECT_FALSE(shown->isModal());
        EXPECT_EQ(shown->windowTitle(), "OTHER [Form]");
        // Offset from the view's corner; the platform may add its frame.
        EXPECT_LE((shown->pos() - view->pos() - QPoint(100, 100)).manhattanLength(), 8);
    }
    EXPECT_EQ(engine->uses.back(), "FormViewer|OTHER [Form]");
    EXPECT_EQ(std::count(engine->uses.begin(), engine->uses.end(), "FormViewer|OTHER [Form]"), 2);

    // Rows around a variable: the statement of its occurrence.
    QPointer<QDialog> shown;
    std::string rows;
    // The hook stands in for the modal loop, so the handler returns without waiting for a user. It
    // reads the rows while the dialog still exists; afterwards the QPointer turns null by itself
    // when the dialog is destroyed, which shows that none is left behind.
    view->runModal = [&](QDialog& dialog) {
        shown = &dialog;
        if (auto* around = qobject_cast<TQZRowsAround*>(&dialog))
            rows = around->mmoRows->toPlainText().toStdString();
    };
    select({variable});
    view->ShowRowsAround1Click(nullptr);
    EXPECT_NE(rows.find("MOVE A TO B"), std::string::npos) << rows;
    EXPECT_TRUE(shown.isNull()) << "freed when it closes";

    select({row});
    view->ShowRulesforRow1Click(nullptr);
    EXPECT_TRUE(shown.isNull());
    // The first hook ignored this dialog's content, because its cast to the rows dialog gives
    // null. This one checks the class the command opens.
    view->runModal = [&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<TQZRulesForRow*>(&dialog), nullptr);
        shown = &dialog;
    };
    view->ShowRulesforRow1Click(nullptr);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
