// The view's commands on its tree as a whole and the dialogs on its selection,
// through the window: the Edit menu's states, copy to the clipboard, Select
// All and Clear Selection, the find dialog across a refresh, Change Selection,
// the count, printing to a PDF file, Show Dependent Rows and Item Properties
// with their saves. The three dialogs are pictured in the screenshots folder.

#include "TreeDump.h"
#include "ViewFixture.h"
#include "WidgetDump.h"

#include <core/FindDialog.h>
#include <viewer/TQZChangeSelection.h>
#include <viewer/TQZDependentRows.h>
#include <viewer/TQZItemProperties.h>

#include <platform/Exception.h>

#include <tests/support/Screenshot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// Saves an image of the dialog and leaves the dialog shown, which later visibility checks in the
// same test rely on.
void picture(QWidget& dialog, const std::string& file) {
    dialog.show();
    EXPECT_TRUE(dialog.grab().toImage().save(
        QString::fromStdString(testsupport::screenshotFile(file))));
}

// Fixture for commands on a small tree whose captions differ by letter case and by collapsed
// branches, the two things that decide what find, Select All and Change Selection reach.
class TQZViewEditTest : public ViewFixture {
protected:
    // PAYPROG (expanded) > MAIN > a row; Main (collapsed) > main, MAINLY; OTHER.
    void fill() {
        // The program is also written to the database and committed before the window opens, so a
        // refresh has rows to replace the handmade tree with.
        file = addFile(30000, "PAYPROG.cbl");
        addObject(file, 7, 30000, "PAYPROG", "Program", 18);
        commit();
        open();
        ViewTree& tree = view->Tree();
        tree.reset(view->CurrentSettings());
        // The tree holds its nodes by unique_ptr, so these addresses stay good while more nodes
        // are added. A reset or a refresh ends them.
        program = &tree.addRoot("PAYPROG", TQZItem(file, 0, 0, 0, 0, 7, 0, 0, 0), 18);
        entry = &ViewTree::addChild(*program, "MAIN", TQZItem(file, 0, 0, 0, 0, 7, 3, 0, 0), 29);
        mainRoot = &tree.addRoot("Main", TQZItem(file, 0, 0, 0, 0, 8, 0, 0, 0), 18);
        ViewTree::addChild(*mainRoot, "main", TQZItem(file, 0, 0, 0, 0, 8, 1, 0, 0), 29);
        ViewTree::addChild(*mainRoot, "MAINLY", TQZItem(file, 0, 0, 0, 0, 8, 2, 0, 0), 29);
        other = &tree.addRoot("OTHER", TQZItem(file, 0, 0, 0, 0, 9, 0, 0, 0), 18);
        program->Expanded = true;
        view->MirrorTree();
    }
    // Selects the nodes in the order given, after dropping the old selection; an empty list just
    // clears it. The mirroring at the end brings the widget in line with the tree.
    void select(std::initializer_list<ViewNode*> nodes) {
        view->Tree().clearSelection();
        for (ViewNode* node : nodes)
            view->Tree().select(*node);
        view->MirrorTree();
    }
    std::vector<std::string> selected() { return viewertest::selectedCaptions(view->Tree()); }
    // Counts the widget's own selection, while selected() reads the tree. Checking both shows that
    // the two have not drifted apart.
    int widgetSelected() { return static_cast<int>(view->tvMain->selectedItems().size()); }
    QAction* popup(const char* name) { return view->pmnuView->findChild<QAction*>(name); }
    // Find dialogs are children of the view. The last one is taken because a test may open
    // several, and null means none was opened.
    core::FindDialog* lastFindDialog() {
        const auto dialogs = view->findChildren<core::FindDialog*>();
        return dialogs.empty() ? nullptr : dialogs.back();
    }

    std::int32_t file = 0;
    ViewNode *program = nullptr, *entry = nullptr, *mainRoot = nullptr, *other = nullptr;
};

TEST_F(TQZViewEditTest, TheEditMenuEnablesCopyAndClearForASelection) {
    fill();
    select({});
    // Emitting the signal by hand runs the code that sets the item states without opening a menu.
    // It is repeated after each change of selection.
    view->Edit1->aboutToShow();
    EXPECT_FALSE(view->Copy1->isEnabled());
    EXPECT_FALSE(view->ClearSelection1->isEnabled());
    EXPECT_TRUE(view->SelectAll1->isEnabled());
    EXPECT_TRUE(view->Find1->isEnabled());
    EXPECT_FALSE(view->Cut1->isEnabled());
    select({other});
    view->Edit1->aboutToShow();
    EXPECT_TRUE(view->Copy1->isEnabled());
    EXPECT_TRUE(view->ClearSelection1->isEnabled());
    EXPECT_FALSE(view->Paste1->isEnabled());
}

TEST_F(TQZViewEditTest, CopyPutsTheSelectionOnTheClipboard) {
    fill();
    select({program, entry});
    popup("Copy2")->trigger();
    // Several nodes give one line each with a line end, the child first: five blanks before MAIN
    // at level 1, one before PAYPROG at level 0.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "     MAIN\n PAYPROG\n");
    select({entry});
    // The Edit items take their states as the menu opens.
    view->Edit1->aboutToShow();
    view->Copy1->trigger();
    // A single node gives its bare caption, with neither indent nor line end.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "MAIN");
}

TEST_F(TQZViewEditTest, SelectAllAndClearSelectionShowInTheWidget) {
    fill();
    popup("SelectAll2")->trigger();
    // Four of the six nodes: main and MAINLY lie under the collapsed Main, and Select All leaves
    // out what is not unfolded.
    EXPECT_EQ(selected(), (std::vector<std::string>{"PAYPROG", "MAIN", "Main", "OTHER"}));
    EXPECT_EQ(widgetSelected(), 4);
    view->Edit1->aboutToShow();
    view->ClearSelection1->trigger();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(widgetSelected(), 0);
}

// Each way of selecting must enable the Query button and let it send a request, not only a plain
// click on a node.
TEST_F(TQZViewEditTest, TheQueryButtonFollowsASelectionMadeWithoutAPlainClick) {
    fill();
    view->show();
    // The clicks below are aimed at item positions, which need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // A track of PAYPROG > MAIN, kept in the Tracks menu.
    select({program, entry});
    view->Tracks1Click(view->Tracks1);
    ASSERT_TRUE(view->AddTrack1->isEnabled());
    view->AddTrack1->trigger();
    QWidget* viewport = view->tvMain->viewport();
    // The position is worked out at the moment of the click and is relative to the viewport, which
    // is why the clicks go to the viewport and not to the tree widget.
    const auto at = [&](const ViewNode* node) {
        return view->tvMain->visualItemRect(viewertest::widgetItem(*view, node)).center();
    };
    view->runModal = [](QDialog& dialog) {
        auto& change = dynamic_cast<TQZChangeSelection&>(dialog);
        // Entry 1 selects the matching nodes. The dialog starts on Deselect, which would leave the
        // empty selection empty.
        change.cbChangeType->setCurrentIndex(1);
        change.edtItemText->setText("OTHER");
        change.cbApply->click();
    };
    const struct {
        const char* name;
        std::function<void()> select;
    } ways[] = {
        {"select-all", [&] { popup("SelectAll2")->trigger(); }},
        {"ctrl-click",
         [&] { QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(other)); }},
        {"shift-click",
         [&] { QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at(entry)); }},
        {"change-selected-items", [&] { popup("ChangeSelectedItems1")->trigger(); }},
        {"find-hit",
         [&] {
             view->Find1Click(nullptr);
             core::FindDialog* find = lastFindDialog();
             // A failed assertion here leaves only the lambda; the loop then stops at its own
             // check for an empty selection.
             ASSERT_NE(find, nullptr);
             find->edtFindText->setText("MAIN");
             find->btnFindNext->click();
             find->btnCancel->click();
         }},
        {"kept-track", [&] { view->mnuView->findChild<QAction*>("Track0")->trigger(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Every way starts with nothing selected and the button off, so the button cannot still be
        // on from the way before.
        view->ClearSelection1Click(nullptr);
        EXPECT_FALSE(view->btnQuery->isEnabled());
        way.select();
        ASSERT_FALSE(selected().empty());
        EXPECT_TRUE(view->btnQuery->isEnabled());
        // Refreshes and other actions may have sent requests already, so the count is taken right
        // before the click and must grow by exactly one.
        const std::size_t requests = engine->requests.size();
        view->btnQuery->click();
        ASSERT_EQ(engine->requests.size(), requests + 1);
        EXPECT_EQ(engine->requests.back().rfind("Query|", 0), 0u) << engine->requests.back();
    }
}

TEST_F(TQZViewEditTest, FindSelectsTheHitAndSurvivesARefresh) {
    fill();
    select({program});
    view->Edit1->aboutToShow();
    view->Find1->trigger();
    core::FindDialog* find = lastFindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // The starting point is kept as a serial number and not as an address, so it can still be
    // looked up after its node is gone.
    EXPECT_EQ(view->FindNode, program->Serial);
    picture(*find, "TQZView-find.png");
    find->edtFindText->setText("main");
    find->btnFindNext->click();
    EXPECT_EQ(selected(), std::vector<std::string>{"MAIN"});
    // The next hit is below; a collapsed branch is not searched.
    find->btnFindNext->click();
    EXPECT_EQ(selected(), std::vector<std::string>{"Main"});
    // With case matched, "main" fits only the node under the collapsed Main, so the search ends
    // without a hit and the selection stays where it was.
    find->cbMatchCase->setChecked(true);
    find->btnFindNext->click();
    EXPECT_EQ(selected(), std::vector<std::string>{"Main"});
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Text not found"});

    // An empty text finds nothing and leaves the selection.
    dialogs.clear();
    find->edtFindText->clear();
    find->btnFindNext->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Text not found"});
    EXPECT_EQ(selected(), std::vector<std::string>{"Main"});

    // The refresh replaces every node while the dialog stays open; the search
    // then starts at the first node.
    const std::uint64_t before = view->FindNode;
    view->cbRefreshView->click();
    // The old serial is no longer found in the new tree, which is the state the next search has to
    // cope with.
    ASSERT_EQ(view->Tree().find(before), nullptr);
    // The stored name is "SYS", so the lower-case text finds it only with the case check off
    // again.
    find->cbMatchCase->setChecked(false);
    find->edtFindText->setText("sys");
    dialogs.clear();
    find->btnFindNext->click();
    EXPECT_EQ(selected(), std::vector<std::string>{"SYS"});
    EXPECT_TRUE(dialogs.texts().empty());
    find->btnCancel->click();
    EXPECT_FALSE(find->isVisible());
}

TEST_F(TQZViewEditTest, ChangeSelectionReachesCollapsedBranches) {
    fill();
    select({other});
    // The handler would run for each opening of the dialog, so this keeps the image to the first
    // one.
    bool pictured = false;
    view->runModal = [&](QDialog& dialog) {
        auto& change = dynamic_cast<TQZChangeSelection&>(dialog);
        EXPECT_EQ(change.cbChangeType->currentText(), "Deselect");
        // The dialog opens 200 pixels right of and below the window's own corner.
        EXPECT_EQ(change.pos(), view->pos() + QPoint(200, 200));
        change.cbChangeType->setCurrentIndex(1);
        change.edtItemText->setText("MAIN");
        if (!pictured)
            picture(change, "TQZChangeSelection.png");
        pictured = true;
        change.cbApply->click();
    };
    popup("ChangeSelectedItems1")->trigger();
    // Added in tree order after what was selected.
    EXPECT_EQ(selected(), (std::vector<std::string>{"OTHER", "MAIN", "Main", "main", "MAINLY"}));

    popup("CountSelectedItems1")->trigger();
    // OTHER and the four nodes just added.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"5 Items is selected"});

    // Deselect, closed without Apply: the change is made all the same.
    view->runModal = [](QDialog& dialog) {
        auto& change = dynamic_cast<TQZChangeSelection&>(dialog);
        change.edtItemText->setText("main");
        change.reject();
    };
    popup("ChangeSelectedItems1")->trigger();
    // "main" fits four of the five selected nodes whatever their case, and OTHER is left.
    EXPECT_EQ(selected(), std::vector<std::string>{"OTHER"});
}

TEST_F(TQZViewEditTest, PrintingToAPdfFile) {
    fill();
    const std::string pdf = home.file("view.pdf");
    // False stands for a cancelled print dialog, after which no file may appear.
    view->choosePrint = [](QPrinter&) { return false; };
    view->Print1->trigger();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf))) << "cancelled";
    view->choosePrint = [&](QPrinter& printer) {
        // The chooser sets up the printer it is given, so the print goes to a file and needs no
        // device.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    view->Print1->trigger();
    QFile printed(QString::fromStdString(pdf));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // A PDF file starts with these four characters; this tells a real document from an empty or
    // broken one.
    EXPECT_TRUE(printed.read(4) == "%PDF");
    EXPECT_TRUE(dialogs.texts().empty());
}

// Fixture for the dialogs that read and write the database, with helpers that read the stored
// values back.
class TQZViewDialogsTest : public ViewFixture {
protected:
    // Gives "(none)" when no row has the id, so a lost row shows in the comparison as itself.
    std::string attributeName(std::int32_t id) {
        db->Commit(true, false);
        const std::int32_t t = db->GetTable("QZATTRIBUTE");
        return db->SelectBegin(t, "QZAttributeID = " + std::to_string(id))
                   ? db->GetFieldValue(t, db->GetField(t, "QZAttributeName")).toString()
                   : "(none)";
    }
    // Ends each row's location with ";" so that one string tells both the values and the number of
    // rows: two rows at L3 give "L3;L3;".
    std::string loadLocations() {
        db->Commit(true, false);
        std::string out;
        const std::int32_t t = db->GetTable("QZLOAD");
        for (bool row = db->SelectBegin(t, ""); row; row = db->SelectNext(t))
            out += db->GetFieldValue(t, db->GetField(t, "QZComputerLocation")).toString() + ";";
        return out;
    }
    // Makes a tree of a single selected root. It stands for no real view, so the root changing
    // after a dialog proves that a refresh took place.
    void selectAlone(const TQZItem& item, const std::string& caption) {
        view->Tree().reset(view->CurrentSettings());
        view->Tree().select(view->Tree().addRoot(caption, item, 2));
        view->MirrorTree();
    }
};

TEST_F(TQZViewDialogsTest, ItemPropertiesSavesAndTheViewRefreshes) {
    addFile(30000, "PAYPROG.cbl"); // SYS, HOST and APP
    const std::int32_t host = attribute(2, "T@L1", 4);
    // The computer's name "T@L1" is stored in these rows as two fields, "T" and "L1". A rename
    // therefore has to be split at the "@" and carried into both rows.
    db->QZLOAD_Append("FOLDER", "/a", "SYS", "T", "L1", "APP");
    db->QZLOAD_Append("FOLDER", "/b", "SYS", "T", "L1", "APP");
    commit();
    open();
    selectAlone(TQZItem(0, 0, host, 0, 0, 0, 0, 0, 0), "T@L1");
    view->runModal = [&](QDialog& dialog) {
        auto& p = dynamic_cast<TQZItemProperties&>(dialog);
        EXPECT_EQ(p.tbItemType->text(), "Computer");
        EXPECT_EQ(p.lblFile->text(), "Description Link:");
        // A child of a dialog not yet shown counts as not visible, so the Close button is checked
        // only when the dialog itself is visible.
        EXPECT_TRUE(p.cbClose->isVisible() || !p.isVisible());
        EXPECT_FALSE(p.cbSave->isEnabled());
        EXPECT_EQ(p.cbeIcon->count(), 7);
        p.tbItemName->setText("T@L2");
        EXPECT_TRUE(p.cbSave->isEnabled());
        EXPECT_TRUE(p.cbCancel->isEnabled());
        picture(p, "TQZItemProperties.png");
        // The dialog is on screen by now, so this is a real check: Close is hidden while there are
        // unsaved changes.
        EXPECT_FALSE(p.cbClose->isVisible());
        // Cancel returns to the stored name; an empty name is refused.
        p.cbCancel->click();
        EXPECT_EQ(p.tbItemName->text(), "T@L1");
        EXPECT_FALSE(p.cbCancel->isEnabled());
        p.tbItemName->clear();
        p.cbSave->click();
        // The empty name is refused with a message and the dialog stays open, so the same dialog
        // can go on to a valid name.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Name is required"});
        p.tbItemName->setText("T@L2");
        p.cbSave->click();
        EXPECT_TRUE(p.Saved);
        // After the save the field equals the stored name again, which counts as unchanged.
        EXPECT_FALSE(p.cbSave->isEnabled());
        // A second save in the same dialog.
        p.tbItemName->setText("T@L3");
        p.cbSave->click();
        p.cbClose->click();
    };
    view->pmnuView->findChild<QAction*>("Properties2")->trigger();
    EXPECT_EQ(attributeName(host), "T@L3");
    // Both load rows have followed through both renames, from L1 over L2 to L3.
    EXPECT_EQ(loadLocations(), "L3;L3;");
    // The view refreshed: its tree is the database's again.
    ASSERT_FALSE(view->Tree().roots().empty());
    EXPECT_EQ(view->Tree().roots().front()->Caption, "SYS");
}

TEST_F(TQZViewDialogsTest, AFailedSaveStaysChangedAndKeepsNothing) {
    addFile(30000, "PAYPROG.cbl");
    const std::int32_t host = attribute(2, "T@L1", 4);
    db->QZLOAD_Append("FOLDER", "/a", "SYS", "T", "L1", "APP");
    db->QZLOAD_Append("FOLDER", "/b", "SYS", "T", "L1", "APP");
    commit();
    // Makes the change of the second load row fail, so the save breaks off when part of the rename
    // may already be done.
    refuseLoadRowChange("/b");
    open();
    selectAlone(TQZItem(0, 0, host, 0, 0, 0, 0, 0, 0), "T@L1");
    view->runModal = [&](QDialog& dialog) {
        auto& p = dynamic_cast<TQZItemProperties&>(dialog);
        p.tbItemName->setText("T@L2");
        p.cbSave->click();
        EXPECT_FALSE(p.Saved);
        // The failed save must not count as done: the new name is still in the field and can be
        // saved again or cancelled.
        EXPECT_TRUE(p.cbSave->isEnabled()) << "still changed";
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_NE(dialogs.texts().front().find("refused"), std::string::npos);
        // Another window refreshes meanwhile.
        view->cbRefreshView->click();
        // Cancel puts the stored name back first, as Close is not offered while something is
        // unsaved.
        p.cbCancel->click();
        p.cbClose->click();
    };
    view->pmnuView->findChild<QAction*>("Properties2")->trigger();
    EXPECT_EQ(attributeName(host), "T@L1");
    // The rename is kept as a whole or not at all. "L2;L1;" or a changed attribute name would mean
    // that a half-done save had stayed.
    EXPECT_EQ(loadLocations(), "L1;L1;");
}

// The error raised while the dialog is being filled comes out of the constructor as a platform
// exception whose text begins with the constructor's name.
TEST_F(TQZViewDialogsTest, AFailureWhileFillingNamesTheConstructor) {
    try {
        TQZItemProperties dialog(nullptr, TQZItem(0, 1, 0, 0, 0, 0, 0, 0, 0), nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const platform::Exception& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("TQZItemProperties.Constructor: ", 0), 0u)
            << failure.what();
    }
}

// An item that has only a file number gets a message in place of the dialog, so the handler must
// not run at all.
TEST_F(TQZViewDialogsTest, AFileItemIsUnsupported) {
    const std::int32_t file = addFile(30000, "PAYPROG.cbl");
    commit();
    open();
    selectAlone(TQZItem(file, 0, 0, 0, 0, 0, 0, 0, 0), "PAYPROG.cbl");
    bool shown = false;
    view->runModal = [&](QDialog&) { shown = true; };
    view->pmnuView->findChild<QAction*>("Properties2")->trigger();
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Unsupported Itemtype"});
}

TEST_F(TQZViewDialogsTest, DependentRowsOfTwoApplications) {
    const std::int32_t file = addFile(30000, "PAYPROG.cbl");
    addObject(file, 7, 30000, "PAYPROG", "Program", 18);
    addRow(file, 7, 0, 1000, "CALL 'SUB1'");
    // The values 41 and 42 are the two applications of the tree below, and the row they are tied
    // by is row 1000 of object 7, the CALL added above.
    db->QZDEPENDENCIES_Append(file, 9, 0, 0, 0, 0, 0, 0, 0, 41, file, 7, 0, 1000, 0, 0, 0, 42, 1,
                              0);
    commit();
    open();
    // Set before the reset, which copies the direction into the tree's settings.
    view->rbBottomUp->setChecked(true);
    ViewTree& tree = view->Tree();
    tree.reset(view->CurrentSettings());
    ViewNode& upper = tree.addRoot("APP41", TQZItem(0, 0, 0, 41, 0, 0, 0, 0, 0), 9);
    ViewNode& lower = ViewTree::addChild(upper, "APP42", TQZItem(0, 0, 0, 42, 0, 0, 0, 0, 0), 9);
    upper.Expanded = true;
    // The child selected first: the parent is the upper node all the same.
    tree.select(lower);
    tree.select(upper);
    view->MirrorTree();
    std::string shown;
    view->runModal = [&](QDialog& dialog) {
        auto& rows = dynamic_cast<TQZDependentRows&>(dialog);
        EXPECT_EQ(rows.windowTitle(), "Show Dependent Rows");
        // The text is copied while the dialog is open, since the checks come after the menu action
        // has returned.
        shown = rows.mmoRows->toPlainText().toStdString();
        picture(rows, "TQZDependentRows.png");
    };
    view->pmnuView->findChild<QAction*>("ShowDependentRows1")->trigger();
    // The row belongs to no entry, so the brackets hold the program alone, without a "." and an
    // entry name.
    EXPECT_EQ(shown, "CALL 'SUB1'    [PAYPROG]");
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
