// The Object Information dialog over a real SQLite source database and the real
// engine (its windows recorded): what the controls show, the request each button
// leaves, the actions that go at once to the engine, the trees' double-clicks,
// right-clicks and popups, and a picture of the dialog.

#include "ObjectInformationFixture.h"

#include <workbench/TQZChooseDuplicate.h>
#include <workbench/TQZObjectInformation.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QFileInfo>

#include <functional>

#include <sqlite3.h>

namespace {

// Each test builds a small cross-reference database, opens the dialog on one object of it and then
// compares what came out. SetUp writes and commits the common rows, open() constructs the dialog,
// which looks its object up while being constructed, and the test body reads the widgets or works
// them. Results turn up in three places: the requests the dialog keeps in makro(0) and makro(1),
// the engine's recorded requests and uses, and the message texts in dialogs. Extra rows have to be
// committed, and a modal dialog's handler armed, before the call that needs them.
class TQZObjectInformationTest : public ObjectInformationFixture {
protected:
    // A Natural program with two entries, a caller of its own type (the
    // subroutine mark), a form caller and a callee.
    void SetUp() override {
        // The returned file ID goes into every row below and into the item IDs the tests expect.
        // The object numbers 1000 to 5000 are repeated as literals in the tests, so renumbering an
        // object here means changing them there too.
        file = addFile(20550, "PGM1.NSP");
        addObject(file, 1000, 20550, "PGM1", "NAT-PGM", 18);
        // Two entries are deliberate: the entry count reads "2" and the dialog does not switch to
        // execution order, which it does for the single-entry job in a later test.
        addEntry(file, 1000, 1000, "MAIN");
        addEntry(file, 1000, 2000, "SUB");
        addComment(file, 1000, 0, 1000, "* the main program");
        addRow(file, 1000, 1000, 2000, "CALLNAT 'SUB1'");
        addObject(file, 2000, 20550, "CALLER", "NAT-PGM", 18);
        // Stored with 16, but the bottom-up tree is expected to give this node picture 17. The
        // form viewer tests pick it as the second child there, index 1.
        addObject(file, 3000, 20550, "MAP1", "NAT-MAP", 16);
        addObject(file, 4000, 20550, "SUB1", "NAT-SUB", 18);
        addObject(file, 5000, 20550, "LDA1", "NAT-LDA", 4);
        // The only field of LDA1, so its count reads "1". No use row mentions LDA1, which gives
        // the tests an object whose bottom-up tree holds just the placeholder.
        addWord(file, 5000, 0, 1000, "#FIELD", 437);
        // The used object comes first and its user second: this row puts CALLER under PGM1 in the
        // bottom-up tree. The last of the three rows makes PGM1 the user of SUB1, so SUB1 appears
        // in PGM1's top-down tree and uses nothing itself.
        addUse(file, 1000, file, 2000);
        addUse(file, 1000, file, 3000);
        addUse(file, 4000, file, 1000, 1000, 2000, 1000);
        // Another SQLite connection sees only committed rows, so this has to come before a test
        // opens a dialog by database name or changes the file through a connection of its own.
        commit();
    }

    // Tests look an object up either by name, with both IDs left at 0, or by file and object ID
    // with an empty name. The dialog has no parent, so the returned pointer is its only owner. A
    // name with several matches runs the modal chooser inside this call, so whenModal has to be
    // called first.
    std::unique_ptr<TQZObjectInformation> open(const std::string& name, std::int32_t f = 0,
                                               std::int32_t o = 0,
                                               const std::string& dbName = "Main") {
        return std::make_unique<TQZObjectInformation>(nullptr, engine.get(), dbName, name, f, o);
    }
    // Indexes below the single root, not among top-level items. For PGM1 the bottom-up children
    // are CALLER at 0 and MAP1 at 1. The tree must already have its root, since the result of
    // topLevelItem(0) is used unchecked.
    static QTreeWidgetItem* child(QTreeWidget* tree, int index) {
        return tree->topLevelItem(0)->child(index);
    }
    // Sets both the current item and the selection, because the two are separate in Qt and the
    // menu actions go by the selection: with nothing selected they do nothing.
    static void select(QTreeWidget* tree, QTreeWidgetItem* node) {
        tree->clearSelection();
        tree->setCurrentItem(node);
        node->setSelected(true);
    }
    // Runs Body once the next modal dialog is up.
    static void whenModal(std::function<void(QWidget*)> body) {
        // A zero timer fires from the next event loop that runs, which is the modal dialog's own
        // loop once the tested call blocks in it. The body must therefore be queued before that
        // call and must end the dialog, or the call does not return. If no modal is up the body is
        // skipped silently, so tests check something that the body sets.
        QTimer::singleShot(0, [body] {
            if (QWidget* modal = QApplication::activeModalWidget())
                body(modal);
        });
    }

    // ID of PGM1.NSP, set in SetUp. GoogleTest creates a new fixture object for each test, so no
    // value carries over.
    std::int32_t file = 0;
};

TEST_F(TQZObjectInformationTest, TheControlsShowTheObject) {
    // The lower-case name finds PGM1, so the lookup ignores case. Only one object matches here,
    // hence no chooser appears.
    auto dialog = open("pgm1");
    ASSERT_TRUE(dialog->found());
    EXPECT_EQ(dialog->windowTitle(), "Object Information for PGM1");
    EXPECT_EQ(dialog->size(), QSize(649, 736));
    const struct {
        const char* name;
        const char* text;
    } edits[] = {{"tbObjectIs", "Natural On-Line Program"},
                 {"tbPartOf", "APP"},
                 {"tbComputer", "HOST"},
                 {"tbSystem", "SYS"},
                 {"tbLOC", "2"},
                 {"tbNoOfEntrysOrFields", "2"},
                 {"tbLoadFrom", "/src/app/PGM1.NSP"}};
    for (const auto& row : edits) {
        SCOPED_TRACE(row.name);
        // Widgets are found by object name, which makes those names part of what is tested. The
        // assertion after it stops the test before a null pointer is used.
        auto* edit = dialog->findChild<QLineEdit*>(row.name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), row.text);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(dialog->tbLoadFrom->toolTip(), "/src/app/PGM1.NSP");
    EXPECT_EQ(dialog->tbLoadTime->toolTip(), "Time when this SourceFile was loaded");
    // Only a fragment is compared, which leaves the rest of the date and time format open.
    EXPECT_TRUE(dialog->tbLoadTime->text().contains("30"));
    EXPECT_EQ(dialog->lblUsedBy->text(), "BottomUp (PGM1 is used by):");
    EXPECT_EQ(dialog->lblUses->text(), "TopDown (PGM1 uses):");
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->text(), "NoOfEntrys:");
    // The label moves with its text: x is 197 for "NoOfEntrys:" and 199 for "NoOfFields:".
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->x(), 197);
    EXPECT_EQ(dialog->btnEntryOrFieldsView->text(), "Go to Entrys View");
    // isHidden() is asked because this dialog is not shown. isVisible() would be false for every
    // button, whereas isHidden() tells which ones were hidden explicitly.
    EXPECT_FALSE(dialog->btnEntryOrFieldsView->isHidden());
    EXPECT_FALSE(dialog->btnCodeView->isHidden());
    EXPECT_FALSE(dialog->btnQueryThisObject->isHidden());
    EXPECT_TRUE(dialog->btnFormView->isHidden()); // not a user-interface object
    ASSERT_EQ(dialog->lbComments->count(), 1);
    EXPECT_EQ(dialog->lbComments->item(0)->text(), "* the main program");
    // The trees: the root and its children with their pictures.
    ASSERT_EQ(dialog->tvBottomUp->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->tvBottomUp->topLevelItem(0)->text(0), "PGM1 [NAT-PGM]");
    EXPECT_TRUE(dialog->tvBottomUp->topLevelItem(0)->isExpanded());
    EXPECT_EQ(child(dialog->tvBottomUp, 0)->text(0), "CALLER [NAT-PGM]");
    EXPECT_EQ(TQZObjectInformation::pictureOf(child(dialog->tvBottomUp, 1)), 17);
    EXPECT_EQ(TQZObjectInformation::itemOf(child(dialog->tvBottomUp, 1)).GetItemID(),
              TQZItem(file, 0, 0, 0, 0, 3000, 0, 0, 0).GetItemID());
    EXPECT_EQ(child(dialog->tvTopDown, 0)->text(0), "SUB1 [NAT-SUB]");
    EXPECT_EQ(dialog->tvTopDown->indentation(), 19);
    EXPECT_EQ(dialog->tvTopDown->toolTip(), "DoubleClick to get Object Information");
    for (QPushButton* b : {dialog->btnObjectBUView, dialog->btnQueryObjectBUView,
                           dialog->btnObjectTDView, dialog->btnQueryObjectTDView})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(dialog->cbExecOrder->isChecked());
    EXPECT_TRUE(dialog->cbClose->isDefault());
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZObjectInformationTest, FieldsOrNeitherChangeTheCountControls) {
    auto dialog = open("", file, 5000);
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->text(), "NoOfFields:");
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->x(), 199);
    EXPECT_EQ(dialog->tbNoOfEntrysOrFields->text(), "1");
    EXPECT_EQ(dialog->btnEntryOrFieldsView->text(), "Go to Fields View");
    EXPECT_TRUE(dialog->btnCodeView->isHidden());
    // Without users the root is a plain text line: no icon, no tooltip, and both buttons under
    // that tree are disabled. The top-down tree is checked for the same state further down.
    EXPECT_EQ(dialog->tvBottomUp->topLevelItem(0)->text(0), "*** Used by None ***");
    EXPECT_TRUE(dialog->tvBottomUp->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(dialog->tvBottomUp->toolTip(), "");
    EXPECT_FALSE(dialog->btnObjectBUView->isEnabled());
    EXPECT_FALSE(dialog->btnQueryObjectBUView->isEnabled());
    // The same dialog on an object with neither: everything is reset first.
    ASSERT_TRUE(dialog->GetInformation("", file, 4000));
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->text(), "NoOfEntrys:");
    EXPECT_EQ(dialog->lblNoOfEntrysOrFields->x(), 197);
    EXPECT_EQ(dialog->tbNoOfEntrysOrFields->text(), "0");
    EXPECT_TRUE(dialog->btnEntryOrFieldsView->isHidden());
    EXPECT_FALSE(dialog->btnCodeView->isHidden());
    EXPECT_EQ(dialog->tvTopDown->topLevelItem(0)->text(0), "*** Uses None ***");
    EXPECT_TRUE(dialog->tvTopDown->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(dialog->tvTopDown->toolTip(), "");
    EXPECT_FALSE(dialog->btnObjectTDView->isEnabled());
    EXPECT_FALSE(dialog->btnQueryObjectTDView->isEnabled());
    EXPECT_EQ(child(dialog->tvBottomUp, 0)->text(0), "PGM1 [NAT-PGM]");
    EXPECT_EQ(dialog->tvBottomUp->toolTip(), "DoubleClick to get Object Information");
    EXPECT_TRUE(dialog->btnObjectBUView->isEnabled());
}

TEST_F(TQZObjectInformationTest, AFileNeverLoadedShowsNoLoadTime) {
    // The final 0 is the load time, which the dialog shows as an empty text instead of a date. The
    // object also gets no use rows, and its type text then says that the kind of program can not
    // be decided, unlike PGM1, which has callers.
    const std::int32_t fresh = addFile(20550, "NEW.NSP", 0);
    addObject(fresh, 1000, 20550, "NEWPGM", "NAT-PGM", 16);
    commit();
    auto dialog = open("NEWPGM");
    ASSERT_TRUE(dialog->found());
    EXPECT_EQ(dialog->tbLoadTime->text(), "");
    EXPECT_EQ(dialog->tbLoadFrom->text(), "/src/app/NEW.NSP");
    EXPECT_EQ(dialog->tbObjectIs->text(), "Natural Program (can not decide if On-Line, Batch or "
                                          "Subroutine)");
    EXPECT_FALSE(dialog->btnFormView->isHidden()); // icon 16 of a procedural language
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(TQZObjectInformation::loadTimeText(0), "");
    EXPECT_FALSE(TQZObjectInformation::loadTimeText(packed(2026, 12, 21, 10, 30)).isEmpty());
}

TEST_F(TQZObjectInformationTest, EveryButtonLeavesItsRequestAndCloses) {
    // The member first holds the name and both parameters of makro(0), while second is only the
    // name of makro(1), whose parameters are expected to be empty in each case.
    struct Case {
        const char* name;
        const char* button;
        std::int32_t object;
        std::vector<std::string> first;
        std::string second;
    };
    // The request names have fixed columns, so the blanks count. "ObjectDPTD   EXF" is "Object" in
    // six places, "DP", "TD", three places that are blank without execution order, then "EXF". In
    // "Code  DPTD   EXF" two blanks pad "Code" to six. Objects 5000 and 3000 stand in where fields
    // or a form are needed.
    const Case cases[] = {
        {"entries", "btnEntryOrFieldsView", 1000, {"Entry DPTDEXE", "", ""}, ""},
        {"fields", "btnEntryOrFieldsView", 5000, {"ObjectDITD   EXF", "", ""}, ""},
        {"code", "btnCodeView", 1000, {"Code  DPTD   EXF", "FilterEntry", ""}, ""},
        {"top-down", "btnObjectTDView", 1000, {"ObjectDPTD   EXF", "", ""}, ""},
        {"bottom-up", "btnObjectBUView", 1000, {"ObjectDPBU   EXF", "", ""}, ""},
        {"query-bottom-up", "btnQueryObjectBUView", 1000, {"ObjectDPBU", "", ""}, "ViewQuery"},
        {"query-top-down", "btnQueryObjectTDView", 1000, {"ObjectDPTD", "", ""}, "ViewQuery"},
        {"form", "btnFormView", 3000, {"ObjectDPBU", "", ""}, "FormView"},
        {"close", "cbClose", 1000, {"", "", ""}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto dialog = open("", file, row.object);
        dialog->show();
        auto* button = dialog->findChild<QPushButton*>(row.button);
        ASSERT_NE(button, nullptr);
        button->setVisible(true);
        // click() does nothing on a disabled button, so it is enabled by force. The rows test the
        // request a button leaves, not when the dialog offers it.
        button->setEnabled(true);
        button->click();
        EXPECT_FALSE(dialog->isVisible());
        // Closing only hides the dialog, and the request and the object's IDs can still be read
        // from it afterwards.
        const engine::ObjectInformationDialog::Makro first = dialog->makro(0);
        EXPECT_EQ((std::vector<std::string>{first.name, first.param1, first.param2}), row.first);
        EXPECT_EQ(dialog->makro(1).name, row.second);
        EXPECT_EQ(dialog->makro(1).param1, "");
        EXPECT_EQ(dialog->makro(1).param2, "");
        EXPECT_EQ(dialog->fileID(), file);
        EXPECT_EQ(dialog->objectID(), row.object);
    }
    // These buttons only leave a request in the dialog. None of them may have called the engine
    // directly.
    EXPECT_TRUE(engine->requests.empty());
}

TEST_F(TQZObjectInformationTest, EscapeOnAButtonRequestsNothing) {
    auto dialog = open("", file, 1000);
    dialog->show();
    // With the focus on a button the key goes to that button first and must still reach the
    // dialog. The result equals that of Close: hidden, with both request names empty.
    dialog->btnCodeView->setFocus();
    QTest::keyClick(dialog->btnCodeView, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->makro(0).name, "");
    EXPECT_EQ(dialog->makro(1).name, "");
}

TEST_F(TQZObjectInformationTest, OneEntryMeansExecutionOrderWhichTheBoxOnlyShows) {
    // JOB1 has exactly one entry, which turns execution order on. It also uses SUB1, because an
    // object that uses nothing has its top-down buttons disabled and the click at the end would
    // have no effect.
    const std::int32_t f = addFile(20521, "JOB.JCL");
    addObject(f, 1000, 20521, "JOB1", "JOB", 2);
    addEntry(f, 1000, 1000, "STEP1");
    addUse(file, 4000, f, 1000, 1000, 1000, 1000);
    commit();
    auto dialog = open("", f, 1000);
    dialog->show();
    EXPECT_TRUE(dialog->ExecOrder);
    EXPECT_TRUE(dialog->cbExecOrder->isChecked());
    // A click would normally toggle a check box. Here the mark has to survive it, and the unmarked
    // box of PGM1 below has to stay unmarked.
    dialog->cbExecOrder->click();
    EXPECT_TRUE(dialog->cbExecOrder->isChecked());
    dialog->btnCodeView->click();
    EXPECT_EQ(dialog->makro(0).name, "Code  DPTD   EXF");
    EXPECT_EQ(dialog->makro(0).param1, "FilterEntry");
    // In execution order the entry filter carries "begins with". The same button on PGM1, with its
    // two entries, leaves this parameter empty.
    EXPECT_EQ(dialog->makro(0).param2, "begins with");

    auto other = open("", file, 1000);
    other->cbExecOrder->click();
    EXPECT_FALSE(other->cbExecOrder->isChecked());
    other->btnObjectTDView->click();
    EXPECT_EQ(other->makro(0).name, "ObjectDPTD   EXF");
    // A new dialog is needed since the first one already holds its request. "EXE" now fills the
    // three places that are blank in PGM1's "ObjectDPTD   EXF".
    auto exec = open("", f, 1000);
    exec->btnObjectTDView->click();
    EXPECT_EQ(exec->makro(0).name, "ObjectDPTDEXEEXF");
}

TEST_F(TQZObjectInformationTest, QueryThisObjectOpensAQueryAndStaysOpen) {
    auto dialog = open("", file, 1000);
    dialog->show();
    dialog->btnQueryThisObject->click();
    EXPECT_TRUE(dialog->isVisible());
    // The recorded request is one string split by bars: the kind, an empty part, the database, the
    // item ID and a last part that is empty for a query. Other kinds put a direction or a language
    // there.
    EXPECT_EQ(engine->requests,
              std::vector<std::string>{"Query||Main|" +
                                       TQZItem(file, 0, 0, 0, 0, 1000, 0, 0, 0).GetItemID() + "|"});
    // A kind that is not installed answers a text, shown once; the dialog stays.
    engine->answers["Query"] = "Function 'Query' is not available";
    dialog->btnQueryThisObject->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Function 'Query' is not available"});
}

TEST_F(TQZObjectInformationTest, ShowInNewViewOpensTheNodeInItsDirectionAndCloses) {
    auto dialog = open("", file, 1000);
    dialog->show();
    // The refused call is tried first because a successful one closes the dialog. An answer stays
    // in force until it is cleared, so the second trigger needs the clear() before it.
    engine->answers["View"] = "Function 'View' is not available";
    select(dialog->tvBottomUp, child(dialog->tvBottomUp, 0));
    dialog->ShowinNewViewBU->trigger();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Function 'View' is not available"});
    engine->answers.clear();
    dialog->ShowinNewViewBU->trigger();
    EXPECT_FALSE(dialog->isVisible());
    const std::string caller = TQZItem(file, 0, 0, 0, 0, 2000, 0, 0, 0).GetItemID();
    EXPECT_EQ(engine->requests.back(), "View||Main|" + caller + "|DependenciesBottomUp");

    auto again = open("", file, 1000);
    select(again->tvTopDown, child(again->tvTopDown, 0));
    again->ShowinNewViewTD->trigger();
    EXPECT_EQ(engine->requests.back(), "View||Main|" +
                                           TQZItem(file, 0, 0, 0, 0, 4000, 0, 0, 0).GetItemID() +
                                           "|DependenciesTopDown");
    // Without a selected node the item does nothing.
    again->tvTopDown->clearSelection();
    // clearSelection() leaves Qt's current item in place, so an unchanged count shows that the
    // action goes by the selection and not by the current item.
    const std::size_t before = engine->requests.size();
    again->ShowinNewViewTD->trigger();
    EXPECT_EQ(engine->requests.size(), before);
}

TEST_F(TQZObjectInformationTest, ShowInEditorHandsTheItemAndItsLanguage) {
    auto dialog = open("", file, 1000);
    // SUB1 was added with language 20550, and that number is expected as the last part of the
    // editor request.
    select(dialog->tvTopDown, child(dialog->tvTopDown, 0));
    dialog->ShowinEditorTD->trigger();
    EXPECT_EQ(engine->requests,
              std::vector<std::string>{"EditorController||Main|" +
                                       TQZItem(file, 0, 0, 0, 0, 4000, 0, 0, 0).GetItemID() +
                                       "|20550"});
    engine->answers["EditorController"] = "Function 'EditorController' is not available";
    dialog->ShowinEditorTD->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Function 'EditorController' is not available"});
}

TEST_F(TQZObjectInformationTest, ShowInFormViewerOpensTheViewerOverTheNode) {
    auto dialog = open("", file, 1000);
    // The dialog is moved first because the viewer's place is checked: from (600, 50) it is
    // expected at (100, 150), 500 further left and 100 lower.
    dialog->move(600, 50);
    select(dialog->tvBottomUp, child(dialog->tvBottomUp, 1)); // MAP1, picture 17
    QString caption;
    QPoint place;
    // Caption and position are read before close(), which ends the modal loop and lets trigger()
    // return. The captured locals are filled by then.
    whenModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        place = viewer->pos();
        viewer->close();
    });
    dialog->ShowinFormViewerBU->trigger();
    EXPECT_EQ(caption, "MAP1 [NAT-MAP]");
    EXPECT_EQ(place, QPoint(100, 150));
    EXPECT_EQ(engine->uses, std::vector<std::string>{"FormViewer|MAP1 [NAT-MAP]"});
    // It stays the dialog's until the dialog goes.
    EXPECT_EQ(dialog->findChildren<QDialog*>().size(), 1);
}

TEST_F(TQZObjectInformationTest, ThePopupOffersTheFormViewerForFormsOnly) {
    auto dialog = open("", file, 1000);
    // The pointers belong to the dialog, so it has to outlive the table.
    struct Case {
        const char* name;
        QTreeWidget* tree;
        QTreeWidgetItem* node;
        QMenu* menu;
        QAction* item;
        bool enabled;
    };
    const Case cases[] = {
        {"bottom-up-form-17", dialog->tvBottomUp, child(dialog->tvBottomUp, 1), dialog->pmnuBUView,
         dialog->ShowinFormViewerBU, true},
        {"bottom-up-code-19", dialog->tvBottomUp, child(dialog->tvBottomUp, 0), dialog->pmnuBUView,
         dialog->ShowinFormViewerBU, false},
        {"top-down-code-18", dialog->tvTopDown, child(dialog->tvTopDown, 0), dialog->pmnuTDView,
         dialog->ShowinFormViewerTD, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        select(row.tree, row.node);
        // Starting from the opposite state proves that the menu's handler set the value. Otherwise
        // an item that happened to be right already would pass.
        row.item->setEnabled(!row.enabled);
        // Emitting the signal runs the connected handler without opening the popup, which would
        // need closing again.
        emit row.menu->aboutToShow();
        EXPECT_EQ(row.item->isEnabled(), row.enabled);
    }
    // The menu items as designed.
    EXPECT_EQ(dialog->ShowinNewViewBU->text(), "Show in New View");
    EXPECT_EQ(dialog->ShowinFormViewerTD->text(), "Show in FormViewer");
    EXPECT_EQ(dialog->ShowinEditorTD->text(), "Show in Editor");
    EXPECT_EQ(dialog->ShowinEditorBU->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(dialog->ShowinNewViewTD->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(dialog->ShowinFormViewerBU->shortcut(), QKeySequence(Qt::Key_F2));
}

TEST_F(TQZObjectInformationTest, ARightClickSelectsTheNodeUnderTheMouse) {
    auto dialog = open("", file, 1000);
    dialog->show();
    QTreeWidget* tree = dialog->tvBottomUp;
    // The selection starts on the root so that the right press has to move it to MAP1.
    select(tree, tree->topLevelItem(0));
    QTreeWidgetItem* map = child(tree, 1);
    // Item views take mouse events on their viewport, and visualItemRect() uses the viewport's
    // coordinates, so the press goes there and not to the tree itself.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(map).center());
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{map});
    EXPECT_EQ(tree->currentItem(), map);
    // Away from every node nothing stays selected.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, QPoint(200, 230));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
}

TEST_F(TQZObjectInformationTest, DoubleClicksExpandTheRootOrShowTheOtherObject) {
    auto dialog = open("", file, 1000);
    dialog->show();
    QTreeWidget* tree = dialog->tvBottomUp;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root is expanded after loading, so it is collapsed first to give the handler something
    // to do. The title then shows that the root's own object was not loaded again.
    root->setExpanded(false);
    select(tree, root);
    dialog->tvBottomUpDblClick();
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(dialog->windowTitle(), "Object Information for PGM1");

    // A real double-click on the caller shows the caller in the same dialog.
    QTreeWidgetItem* caller = child(tree, 0);
    // The point is taken before the clicks. The double-click fills the trees for another object,
    // after which the old node pointer should not be used.
    const QPoint place = tree->visualItemRect(caller).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, place);
    EXPECT_EQ(dialog->windowTitle(), "Object Information for CALLER");
    EXPECT_EQ(dialog->objectID(), 2000);
    EXPECT_EQ(dialog->tvTopDown->topLevelItem(0)->text(0), "CALLER [NAT-PGM]");
    EXPECT_EQ(child(dialog->tvTopDown, 0)->text(0), "PGM1 [NAT-PGM]");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->found());
}

TEST_F(TQZObjectInformationTest, ADoubleClickOnAVanishedObjectSaysSo) {
    auto dialog = open("", file, 1000);
    select(dialog->tvTopDown, child(dialog->tvTopDown, 0));
    // The tree still holds the node for SUB1 while its row goes away underneath. The failed lookup
    // must leave the dialog on PGM1, with its title and object ID unchanged.
    db->Delete(db->GetTable("QZOBJECT"), "QZObjectID = 4000", false);
    commit();
    dialog->tvTopDownDblClick();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Object not found in database Main"});
    EXPECT_EQ(dialog->windowTitle(), "Object Information for PGM1");
    EXPECT_EQ(dialog->objectID(), 1000);
}

TEST_F(TQZObjectInformationTest, SeveralMatchesAskWhichOne) {
    // "pgm1" now matches PGM1 and PGM1X, in two different files, which brings up the chooser.
    const std::int32_t other = addFile(20550, "OTHER.NSP");
    addObject(other, 7000, 20550, "PGM1X", "NAT-SUB", 18);
    commit();
    std::vector<std::string> offered;
    whenModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<TQZChooseDuplicate*>(modal);
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < chooser->lbChooseObject->count(); ++i)
            offered.push_back(chooser->lbChooseObject->item(i)->text().toStdString() + " | " +
                              chooser->lbChooseFileName->item(i)->text().toStdString());
        EXPECT_EQ(chooser->chosenLine(), 0);
        QListWidget* files = chooser->lbChooseFileName;
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(1)).center());
        chooser->cbOK->click();
    });
    auto dialog = open("pgm1");
    EXPECT_EQ(offered, (std::vector<std::string>{"PGM1 [NAT-PGM] | /src/app/PGM1.NSP",
                                                 "PGM1X [NAT-SUB] | /src/app/OTHER.NSP"}));
    EXPECT_EQ(dialog->windowTitle(), "Object Information for PGM1X");
    EXPECT_EQ(dialog->fileID(), other);
    // The chooser was the dialog's and is gone.
    EXPECT_TRUE(dialog->findChildren<TQZChooseDuplicate*>().isEmpty());
}

TEST_F(TQZObjectInformationTest, AConnectionThatFailsIsShownAndFindsNothing) {
    // The dialog is still constructed when the database can not be reached. The failure is
    // reported through one message and through found(), which callers have to ask.
    auto dialog = open("PGM1", 0, 0, "Nowhere");
    EXPECT_FALSE(dialog->found());
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // Only the beginning is fixed, as the rest of the text gives the reason for the failure.
    EXPECT_TRUE(dialogs.texts()[0].starts_with("Connection to DataBase Nowhere failed: "))
        << dialogs.texts()[0];
}

TEST_F(TQZObjectInformationTest, AFailureWhileGatheringIsShownAndKeepsTheObjectFound) {
    // Another connection takes away a table the gathering reads after the file row.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(home.file("main.db").c_str(), &other), SQLITE_OK);
    // Outside a transaction SQLite commits the DROP at once, so the table is gone before the
    // dialog opens. It would be refused if the fixture still held uncommitted changes.
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE QZENTRY", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    auto dialog = open("", file, 1000);
    // The object counts as found and the title is set before the failing read, whereas the type
    // text, which is filled later, stays empty.
    EXPECT_TRUE(dialog->found());
    EXPECT_EQ(dialog->windowTitle(), "Object Information for PGM1");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("QZENTRY"), std::string::npos) << dialogs.texts()[0];
    EXPECT_EQ(dialog->tbObjectIs->text(), "");
}

TEST_F(TQZObjectInformationTest, AScreenshotOfTheDialog) {
    auto dialog = open("PGM1");
    dialog->show();
    const QImage picture = dialog->grab().toImage();
    const QString path =
        QString::fromStdString(testsupport::screenshotFile("TQZObjectInformation.png"));
    ASSERT_TRUE(picture.save(path));
    // At least, not exactly: on a scaled display the grabbed picture has more pixels than the
    // dialog's 649 by 736.
    EXPECT_GE(picture.width(), 649);
    EXPECT_GE(picture.height(), 736);
    EXPECT_GT(QFileInfo(path).size(), 2000);
    // Not one colour: the controls were drawn.
    const QRgb corner = picture.pixel(0, 0);
    bool varied = false;
    // Every seventh pixel in both directions is compared with the corner, and both loops stop at
    // the first difference. At 649 by 736 that is at most 93 times 106 samples.
    for (int y = 0; y < picture.height() && !varied; y += 7)
        for (int x = 0; x < picture.width() && !varied; x += 7)
            varied = picture.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
}

} // namespace
