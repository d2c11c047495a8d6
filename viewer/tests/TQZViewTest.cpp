// The view window on real source databases: what a refresh shows on an empty or
// unreachable database, the one use of the connection the view holds, the
// settings panel and View menu, the limit box, mouse presses, the tree's own
// settings and tracks.

#include "ViewFixture.h"

#include <core/DataSet.h>
#include <core/TQZSourceDB.h>

#include <platform/StringList.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using viewer::Level;
using viewer::ViewNode;
using viewer::ViewTree;

const char* const kEmpty =
    "  *** Source Database is empty, choose Tools/Load on the Main Menu to load the Database ***";
const char* const kWaiting =
    "  *** Click Refresh or choose View/Refresh on the Main Menu for Result ***";
const char* const kMissing = "  *** Missing Database connection, Choose "
                             "Tools/Settings/Source Databases to correct the settings ***";

// The tests work with two databases that can be reached, Main as db and Second as second, and with
// the name Lost for one that cannot. Most of them open the view, act on its widgets or menu
// actions, and compare the root captions, the dialog texts or the counts the engine keeps. An
// empty database or one without root items yields message roots, so tests that need real nodes add
// them with threeLevels() after open().
class TQZViewTest : public ViewFixture {
protected:
    // Stands in for the user's choice of a database. The dialog is built but not shown, gets one
    // name in its list and is handed to SourceDB1Close with Accepted set. It lives on the stack,
    // so it is gone when this returns.
    void choose(const std::string& database) {
        TQZSourceDB chooser(view.get(), engine.get());
        chooser.cbSourceDB->addItem(QString::fromStdString(database));
        chooser.cbSourceDB->setCurrentIndex(0);
        chooser.Accepted = true;
        view->SourceDB1Close(&chooser);
    }
    // A file, so that a refresh finds a database that is not empty.
    // A file the load has not assigned to any system, computer or application.
    void addAFile() {
        db->QZFILE_Append(20570, 0, 0, 0, "/src/app", "PROG.CBL", 1, 100);
        commit();
    }
    // Root > Child > Grandchild, each with a placeholder below the last, mirrored.
    std::vector<ViewNode*> threeLevels() {
        // The nodes are added to the tree as it stands, so the message roots from the refresh stay
        // in front of them. Callers use the returned positions: 0 is the root, 1 the child, 2 the
        // grandchild and 3 the other root.
        ViewTree& tree = view->Tree();
        ViewNode& root = tree.addRoot("Root [Program]", TQZItem(1, 0, 0, 0, 0, 1, 0, 0, 0), 16);
        ViewNode& child = ViewTree::addChild(root, "Child [Entry]", TQZItem(1, 0, 0, 0, 0, 1, 1, 0, 0));
        ViewNode& grandchild =
            ViewTree::addChild(child, "  MOVE A TO B", TQZItem(1, 0, 0, 0, 0, 1, 1, 3, 0));
        // A placeholder gives a node something below it, so the widget can expand it although its
        // real children have not been read.
        ViewTree::addPlaceholder(grandchild);
        ViewNode& other = tree.addRoot("Other [Program]", TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0));
        ViewTree::addPlaceholder(other);
        root.Expanded = child.Expanded = true;
        view->MirrorTree();
        return {&root, &child, &grandchild, &other};
    }
    QTreeWidgetItem* itemOf(const ViewNode* node) {
        for (QTreeWidgetItemIterator it(view->tvMain); *it; ++it)
            if (view->NodeOf(*it) == node)
                return *it;
        return nullptr;
    }
    // Finds an action by its object name and gives null when there is none, which the track test
    // uses to show that menu items were removed.
    QAction* action(const char* name) { return view->findChild<QAction*>(name); }
};

TEST_F(TQZViewTest, AnEmptyDatabaseShowsOnlyItsMessage) {
    open();
    EXPECT_EQ(roots(), std::vector<std::string>{kEmpty});
    EXPECT_EQ(view->tvMain->PopupMenu, nullptr);
    // The window name is built from the first root's caption: after the stars come a blank and
    // sixteen more characters, then three dots, then the direction. " Source Database is empty" is
    // cut after " Source Database " in this way.
    EXPECT_EQ(view->WindowName, " Source Database ... TD View");
    EXPECT_EQ(view->windowTitle().toStdString(),
              "Veltrane - " + view->WindowName + " on Main");
    EXPECT_EQ(engine->uses, std::vector<std::string>{"|View: System contains on Main"});
    EXPECT_EQ(view->lblUserHint->text(), "View: System contains");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewTest, ADatabaseWithFilesButNoRootItemsShowsNoHitsAndTheLoadHint) {
    addAFile();
    open();
    EXPECT_EQ(roots(), (std::vector<std::string>{
                           "  *** No Hits on System ***", "",
                           "  *** Choose Tools/Load on the Main Menu to assign System(s), "
                           "Computer(s) and Application(s) and reload the Database ***"}));
    EXPECT_EQ(view->WindowName, " No Hits on Syste... TD View");
    EXPECT_EQ(view->tvMain->PopupMenu, nullptr);

    // Changing the panel reads nothing from the database. The refresh applies the three changes
    // together, and "BU" in the window name comes from the direction set here.
    view->rbDependencies->setChecked(true);
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Data));
    view->rbBottomUp->setChecked(true);
    view->cbRefreshView->click();
    EXPECT_EQ(roots(), std::vector<std::string>{
                           "  *** Dependencies for Data is not available in this version of "
                           "Veltrane ***"});
    EXPECT_EQ(view->WindowName, " Dependencies for... BU View");
}

TEST_F(TQZViewTest, AnUnreachableDatabaseGivesTheThreeLineMessage) {
    open("Lost");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    const std::string text = dialogs.texts()[0];
    // The test fixes the start of the text, up to the point where the database's own error begins,
    // because that wording is not the view's. The parts are separated by carriage returns.
    EXPECT_EQ(text.rfind("Could not connect to Database Lost\rError: ConnectDB: ", 0), 0u) << text;
    EXPECT_NE(text.find("\rChoose another Source Database"), std::string::npos);
    EXPECT_EQ(roots(), std::vector<std::string>{kMissing});
    EXPECT_EQ(view->tvMain->PopupMenu, nullptr);
    EXPECT_EQ(view->DataAccess, nullptr);
    EXPECT_EQ(engine->connections["Lost"], 0);
    // A refresh without a connection says so instead of reading nothing.
    dialogs.clear();
    view->cbRefreshView->click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "The view is not connected to a source database");
}

TEST_F(TQZViewTest, TheViewGivesUpOneUseForEachConnectionItMade) {
    // Counts are compared with their values before open(), since other users share these
    // connections. At least two uses must exist already, so that the view giving up its own can be
    // told from the connection being closed.
    const std::int32_t mainUses = db->ConnectCount;
    const std::int32_t secondUses = second->ConnectCount;
    ASSERT_GE(mainUses, 2);
    open();
    EXPECT_EQ(view->DataAccess, db);
    EXPECT_EQ(db->ConnectCount, mainUses + 1);

    // The change moves the view's one use: Main falls back to its count before open() and Second
    // rises by one.
    choose("Second");
    EXPECT_EQ(view->DataAccess, second);
    EXPECT_EQ(db->ConnectCount, mainUses);
    EXPECT_EQ(second->ConnectCount, secondUses + 1);
    // In the end Main has been connected three times: once by open(), and twice by this change and
    // its refresh. Second has been connected twice, by its own change and refresh. The use counts
    // still rise by one at most, because each surplus use is given up.
    choose("Main");
    choose("Main"); // the same database again changes nothing
    // The change connects, and so does the refresh after it: each use is given up again.
    EXPECT_EQ(engine->connections["Main"], 3);
    EXPECT_EQ(engine->connections["Second"], 2);
    EXPECT_EQ(db->ConnectCount, mainUses + 1);
    EXPECT_EQ(second->ConnectCount, secondUses);

    // A database that cannot be reached leaves the old one connected once.
    dialogs.clear();
    // The new connection must succeed before the old one is given up; in the other order a failure
    // would leave the view with no database.
    choose("Lost");
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts()[0].find("Database NOT changed"), std::string::npos);
    EXPECT_EQ(view->SourceDBName, "Main");
    EXPECT_EQ(view->DataAccess, db);
    EXPECT_EQ(db->ConnectCount, mainUses + 1);
    EXPECT_EQ(roots(), std::vector<std::string>{kEmpty});

    // Destroying the view gives up its last use, so both counts are back where they began. The
    // reads below show that the shared connections still work.
    view.reset();
    EXPECT_EQ(db->ConnectCount, mainUses);
    EXPECT_EQ(second->ConnectCount, secondUses);
    // The other windows' connections stay open.
    EXPECT_NO_THROW(db->GetCount(db->GetTable("QZFILE")));
    EXPECT_NO_THROW(second->GetCount(second->GetTable("QZFILE")));
}

TEST_F(TQZViewTest, TheViewByListSetsTheOptionBoxAndClearsTheTree) {
    open();
    view->rbDependencies->setChecked(true);
    EXPECT_EQ(roots(), std::vector<std::string>{kWaiting});
    const struct {
        Level level;
        bool shown;
        bool checked;
        const char* label;
    } cases[] = {{Level::Entry, true, true, "Show Entrys in Execution Order"},
                 {Level::Object, true, false, "Show Objects in Execution Order"},
                 {Level::Code, false, true, ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(viewer::levelText(row.level));
        view->cbViewBy->setCurrentIndex(static_cast<int>(row.level));
        // The window is not shown in this test, so isVisible() would be false for any box.
        // isVisibleTo() tells whether the box would appear if the view were shown.
        EXPECT_EQ(view->cbOption->isVisibleTo(view.get()), row.shown);
        EXPECT_EQ(view->cbOption->isChecked(), row.checked);
        if (row.shown) {
            EXPECT_EQ(view->lblOption->text(), row.label);
        }
        EXPECT_TRUE(view->ByItems[static_cast<std::size_t>(row.level)]->isChecked());
        EXPECT_EQ(roots(), std::vector<std::string>{kWaiting});
    }
    // Distribution hides the option and keeps its state.
    view->rbDistribution->setChecked(true);
    EXPECT_FALSE(view->cbOption->isVisibleTo(view.get()));
    EXPECT_TRUE(view->cbOption->isChecked());
    EXPECT_TRUE(view->Distribution1->isChecked());
    EXPECT_FALSE(view->Dependencies1->isChecked());
}

TEST_F(TQZViewTest, TheViewMenuSetsTheLevelWithoutClearingTheTree) {
    addAFile();
    open();
    const std::vector<std::string> before = roots();
    // The list and the menu end at the same level but differ in effect: a choice in the list
    // clears the tree to the waiting message, while the menu moves the list and the check marks
    // and leaves the roots alone.
    action("Computer1")->trigger();
    EXPECT_EQ(view->cbViewBy->currentText(), "Computer");
    EXPECT_TRUE(action("Computer1")->isChecked());
    EXPECT_FALSE(action("System1")->isChecked());
    EXPECT_EQ(view->lblUserHint->text(), "View: Computer contains");
    EXPECT_EQ(roots(), before);

    // The type from the menu checks its radio button, which clears the tree.
    action("Dependencies1")->trigger();
    EXPECT_TRUE(view->rbDependencies->isChecked());
    EXPECT_TRUE(action("Dependencies1")->isChecked());
    EXPECT_FALSE(action("Distribution1")->isChecked());
    EXPECT_EQ(roots(), std::vector<std::string>{kWaiting});
    // An item already checked changes nothing but the option box and the hint.
    action("Dependencies1")->trigger();
    EXPECT_TRUE(action("Dependencies1")->isChecked());
    // View > By > Object checks the option, which clears the tree by its own change.
    view->cbOption->setChecked(false);
    // The option was unchecked just before, so that the menu item really changes it; an option
    // already checked would send no change and clear nothing.
    action("Object1")->trigger();
    EXPECT_TRUE(view->cbOption->isChecked());
    EXPECT_EQ(view->lblUserHint->text(), "View: Object uses Object(s), in order of use");
}

TEST_F(TQZViewTest, AnExpansionAfterViewByReadsTheLevelTheTreeWasBuiltWith) {
    addAFile();
    open();
    std::vector<ViewNode*> nodes = threeLevels();
    // From here the panel and the tree disagree: the panel says Application, the tree was built
    // for System. Opening nodes[3], which holds just a placeholder, makes the view look for its
    // children, and these must fit the level of the nodes around them.
    action("Application1")->trigger();
    EXPECT_EQ(view->CurrentSettings().ViewBy, Level::Application);
    itemOf(nodes[3])->setExpanded(true);
    EXPECT_TRUE(nodes[3]->Expanded);
    EXPECT_EQ(view->Tree().settings().ViewBy, Level::System);
    EXPECT_EQ(view->Tree().roots().size(), 5u); // three messages and the two added roots
}

// Blanks and leading zeros are dropped from a good number, so " 050" becomes "50". Refused text
// stays in the box as typed, for the user to correct: "0" is a number below the range, "abc" is no
// number at all.
TEST_F(TQZViewTest, TheLimitBoxTakesAnIntegerOfAtLeastOne) {
    open();
    const struct {
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {{" 050", "50", ""},
                 {"0", "0", "Limit must be greater than 0"},
                 {"abc", "abc", "'abc' is not a valid integer value"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        dialogs.clear();
        view->tbRootItemLimit->setText(row.typed);
        view->tbLimitChange(view->tbRootItemLimit);
        EXPECT_EQ(view->tbRootItemLimit->text(), row.shown);
        if (*row.message == '\0')
            EXPECT_TRUE(dialogs.texts().empty());
        else
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{row.message});
    }
}

TEST_F(TQZViewTest, APressOnAnExpandButtonSelectsNothing) {
    addAFile();
    open();
    std::vector<ViewNode*> nodes = threeLevels();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTreeWidgetItem* other = itemOf(nodes[3]);
    const QRect rect = view->tvMain->visualItemRect(other);
    ASSERT_TRUE(rect.isValid());
    QWidget* viewport = view->tvMain->viewport();
    // The item's rectangle starts to the right of its expand button, so ten pixels left of it hits
    // the button. The press opens the node, but it must not select it or set ClickSelected, or
    // opening a branch would change what the next query sends.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(rect.left() - 10, rect.center().y()));
    EXPECT_TRUE(other->isExpanded());
    EXPECT_TRUE(nodes[3]->Expanded);
    EXPECT_TRUE(view->tvMain->selectedItems().isEmpty());
    EXPECT_TRUE(view->Tree().selection().empty());
    EXPECT_FALSE(view->Mouse.ClickSelected);

    // A plain press on a caption selects that node alone.
    const QRect child = view->tvMain->visualItemRect(itemOf(nodes[1]));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, child.center());
    EXPECT_EQ(view->Tree().selection(), std::vector<ViewNode*>{nodes[1]});
    EXPECT_TRUE(view->Mouse.ClickSelected);
    EXPECT_TRUE(view->btnQuery->isEnabled());
    // Activation ends the click's selection bookkeeping, and the view stays out of the engine.
    view->FormActivated(view.get());
    EXPECT_FALSE(view->Mouse.ClickSelected);
}

TEST_F(TQZViewTest, TracksAreAddedShownAndLostWithTheTree) {
    addAFile();
    open();
    std::vector<ViewNode*> nodes = threeLevels();
    // One node is not a track, as there is nothing to connect.
    itemOf(nodes[0])->setSelected(true);
    view->Tracks1Click(view->Tracks1);
    EXPECT_FALSE(view->AddTrack1->isEnabled());

    // This adds to the selection, so root and grandchild are selected with the child missing
    // between them. Adding is refused until completion fills the gap and brings the selection to
    // three.
    itemOf(nodes[2])->setSelected(true);
    view->Tracks1Click(view->Tracks1);
    EXPECT_FALSE(view->AddTrack1->isEnabled());
    view->AutoCompleteTrack1Click(view->AutoCompleteTrack1);
    EXPECT_TRUE(itemOf(nodes[1])->isSelected());
    EXPECT_EQ(view->Tree().selection().size(), 3u);
    view->Tracks1Click(view->Tracks1);
    ASSERT_TRUE(view->AddTrack1->isEnabled());
    view->AddTrack1->trigger();
    view->AddTracktoTracks1->trigger();
    ASSERT_NE(action("Track0"), nullptr);
    ASSERT_NE(action("Track1"), nullptr);
    // The text joins the first and last captions of the track. "Root [Program]" loses its
    // bracketed part and "  MOVE A TO B" its leading blanks; the child is not named.
    EXPECT_EQ(action("Track0")->text(), "Root - MOVE A TO B");
    EXPECT_EQ(view->TrackList.size(), 2u);

    view->tvMain->clearSelection();
    EXPECT_TRUE(view->Tree().selection().empty());
    action("Track1")->trigger();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(view->tvMain->selectedItems().size(), 3);

    // After a refresh the keys fit no node.
    view->cbRefreshView->click();
    // The refresh replaced the nodes made by hand with what the database holds, so the track's
    // keys find nothing. The user is told, and the track stays in the menu.
    action("Track0")->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Could not restore this Track"});

    // A change in the settings panel removes every track.
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Object));
    // A track belongs to the settings it was made with, so its menu items go along with the
    // entries in TrackList. Three items of the menu itself remain.
    EXPECT_EQ(action("Track0"), nullptr);
    EXPECT_EQ(action("Track1"), nullptr);
    EXPECT_TRUE(view->TrackList.empty());
    EXPECT_EQ(view->Tracks1->actions().size(), 3);
}

} // namespace

namespace {

TEST_F(TQZViewTest, LeavingTheLimitBoxWithABadLimitPutsTheFocusBack) {
    open();
    view->show();
    view->activateWindow();
    // Focus can be tested only in an active window; without the wait hasFocus() could still be
    // false when the test asks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->tbRootItemLimit->setFocus();
    ASSERT_TRUE(view->tbRootItemLimit->hasFocus());
    view->tbRootItemLimit->setText("0");
    view->cbRefreshView->setFocus();
    // Handles what the loss of focus has queued before the test looks. A refused limit shows its
    // message and the focus is back in the box, so the user cannot leave a bad value unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Limit must be greater than 0"});
    EXPECT_TRUE(view->tbRootItemLimit->hasFocus());
    // A good limit lets the focus go.
    view->tbRootItemLimit->setText(" 7");
    view->cbRefreshView->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->tbRootItemLimit->text(), "7");
    EXPECT_TRUE(view->cbRefreshView->hasFocus());
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

} // namespace

namespace {

TEST_F(TQZViewTest, AFailureWhileTheTreeIsRebuiltIsShown) {
    open();
    dialogs.clear();
    // A bad table handle makes the rebuild fail part-way. The error must reach the user with the
    // method's name in front, and the wait cursor must be gone, or it would stay over the whole
    // application.
    view->Handles.QZFILE.Table = 999; // no cursor has this handle
    view->RefreshContent(view->DataAccess, nullptr, "");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind("TQZView.RefreshContent: ", 0), 0u) << dialogs.texts()[0];
    EXPECT_NE(dialogs.texts()[0].find("999"), std::string::npos);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The data-access object of another window refreshes nothing.
    dialogs.clear();
    // The handle is still broken here, so an attempt to rebuild would show the error again. No
    // text means the call left before it read anything.
    view->RefreshContent(second, nullptr, "");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewTest, AnActivatedViewDoesNotReportItselfToTheEngine) {
    open();
    // The flag is set by hand so that its clearing proves the event arrived. Without that, zero
    // activations would also be the result of an event nobody handled.
    view->Mouse.ClickSelected = true;
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(view.get(), &activation);
    EXPECT_FALSE(view->Mouse.ClickSelected);
    EXPECT_EQ(engine->activations, 0);
}

TEST_F(TQZViewTest, EveryHandleIsTheColumnsPositionInAFreeQuery) {
    open();
    const viewer::ViewHandles& h = view->Handles;
    const struct {
        const char* table;
        std::int32_t field;
        const char* column;
    } cases[] = {
        {"QZLOAD", h.QZLOAD.QZApplicationName, "QZApplicationName"},
        {"QZFILE", h.QZFILE.QZFileName, "QZFileName"},
        {"QZOBJECT", h.QZOBJECT.QZObjectName, "QZObjectName"},
        {"QZOBJECT", h.QZOBJECT.QZInheritsParentName, "QZInheritsParentName"},
        {"QZENTRY", h.QZENTRY.QZEntryName, "QZEntryName"},
        {"QZROW", h.QZROW.QZCall, "QZCall"},
        {"QZWORD", h.QZWORD.QZWord, "QZWord"},
        {"QZWORD", h.QZWORD.QZLanguageID, "QZLanguageID"},
        {"QZDEPENDENCIES", h.QZDEPENDENCIES.QZDependencyType, "QZDependencyType"},
        {"QZPACKAGE", h.QZPACKAGE.QZObjectID, "QZObjectID"},
        {"QZATTRIBUTE", h.QZATTRIBUTE.QZIcon, "QZIcon"},
        {"QZDATAFLOW", h.QZDATAFLOW.QZFromWordID, "QZFromWordID"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        platform::StringList sql;
        // Selecting all columns returns them in the table's own order, which is what the handles
        // count in. If a column moved, its handle would read a neighbour's value without any
        // error, so the name at that position is compared.
        sql.add(std::string("SELECT * FROM ") + row.table);
        std::unique_ptr<core::DataSet> rows = db->GetQuery(nullptr, sql, true);
        // Stops the test before a position past the last column is used to fetch a name.
        ASSERT_LT(row.field, rows->fieldCount());
        EXPECT_EQ(QString::fromStdString(rows->fieldName(row.field)).toUpper(),
                  QString(row.column).toUpper());
    }
}

} // namespace

namespace {

TEST_F(TQZViewTest, ExpandAllExpandsTheWholeSubtreeWithinItsBounds) {
    addAFile();
    // The entry's object is declared by package 4 of file 9.
    addPackage(9, 4, "PKG", "Package", "PKG.CBL", 1, 1);
    commit();
    open();
    std::vector<ViewNode*> nodes = threeLevels();
    // Both nodes are closed again, in the nodes and then in the widget, because an item that is
    // already open sends no signal when it is expanded.
    nodes[0]->Expanded = nodes[1]->Expanded = false;
    view->MirrorTree();
    std::vector<std::string> seen;
    // Connected after the mirroring, so it records just what the command opens. Each entry holds
    // the caption and the file, package and object bounds at that moment; they must be read here
    // because they are reset afterwards. The child lies in file 1 and object 1, which package 4
    // declares, hence "1:4:1".
    QObject::connect(view->tvMain, &QTreeWidget::itemExpanded, view.get(),
                     [&](QTreeWidgetItem* item) {
                         seen.push_back(item->text(0).toStdString() + "|" +
                                        std::to_string(view->ExpandFileID) + ":" +
                                        std::to_string(view->ExpandPackageID) + ":" +
                                        std::to_string(view->ExpandObjectID));
                     });
    itemOf(nodes[1])->setSelected(true);
    view->ExpandAllwithinPackage1->trigger();
    // The parent of the selected node stays as it was; the node and everything below opens.
    EXPECT_EQ(seen, (std::vector<std::string>{"Child [Entry]|1:4:1", "  MOVE A TO B|1:4:1"}));
    EXPECT_TRUE(nodes[1]->Expanded);
    EXPECT_TRUE(nodes[2]->Expanded);
    EXPECT_EQ(view->ExpandPackageID, 0);
    EXPECT_EQ(view->ExpandFileID, 0);
    EXPECT_FALSE(view->ExpandAllActive);

    // Within an object that no package declares, the package bound stays 0.
    seen.clear();
    // Without clearing, the child would stay selected beside the other root. This root is object 1
    // of file 2, which gives "2:0:1".
    view->tvMain->clearSelection();
    itemOf(nodes[3])->setSelected(true);
    view->ExpandAllwithinPackage1->trigger();
    EXPECT_EQ(seen, std::vector<std::string>{"Other [Program]|2:0:1"});
}

TEST_F(TQZViewTest, ADoubleClickLeavesTheNodesExpansionAsItWas) {
    addAFile();
    open();
    std::vector<ViewNode*> nodes = threeLevels();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTreeWidgetItem* root = itemOf(nodes[0]);
    const QPoint caption = view->tvMain->visualItemRect(root).center();
    // The double click must start from an open node; from a closed one the tree's toggle would
    // expand it and no collapse would be counted.
    ASSERT_TRUE(root->isExpanded());
    // An open node at the end could also mean that the tree never toggled it. The count tells the
    // two apart: one collapse, then the view opens the node again.
    int collapses = 0;
    QObject::connect(view->tvMain, &QTreeWidget::itemCollapsed, view.get(),
                     [&](QTreeWidgetItem*) { ++collapses; });
    // As a mouse sends it: a click, then the second press as a double click and its release.
    QWidget* viewport = view->tvMain->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, caption);
    QMouseEvent second(QEvent::MouseButtonDblClick, caption, viewport->mapToGlobal(caption),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, caption);
    EXPECT_EQ(collapses, 1); // the tree's own toggle, undone by the view
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(nodes[0]->Expanded);
    EXPECT_TRUE(view->Tree().selection().empty());
}

} // namespace

namespace {

TEST_F(TQZViewTest, TheBaseFormsKeysWorkInTheTreeAndTheFontFollowsTheWindows) {
    open();
    EXPECT_FALSE(view->ShowPossibleCalls);
    // The key goes to the tree first and then to the list, and turns the same switch on and off.
    // It therefore works from either child, without the form itself having the focus.
    QTest::keyClick(view->tvMain, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(view->ShowPossibleCalls);
    QTest::keyClick(view->cbViewBy, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(view->ShowPossibleCalls);
    view->SetFont("Courier", 12);
    EXPECT_EQ(view->tvMain->font().family(), "Courier");
    EXPECT_EQ(view->tvMain->font().pointSize(), 12);
}

} // namespace
