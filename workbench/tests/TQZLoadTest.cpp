// The Load dialog's wiring offscreen: what it shows of QZLOAD, the target
// list with its connect fallback, adding, saving, cancelling and deleting
// folder and script rows, the switches, closing, and a screenshot.

#include "LoadFixture.h"

#include <core/TQZFormInterface.h>

#include <QAbstractItemView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <set>

namespace {

using loadtest::Button;
using loadtest::LoadDialogTest;
using loadtest::LoadRow;
using loadtest::whenShown;

// The background expected on every second row, at the odd indexes 1, 3 and so on.
const QColor kSkyBlue(166, 202, 240);

// Entries come back in list order, so a comparison checks the sorting as well as the content.
std::vector<QString> itemsOf(const QComboBox* box) {
    std::vector<QString> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i));
    return items;
}

// The focus is on the box or on the editor inside it.
bool focusIn(QWidget* dialog, QWidget* box) {
    // focusWidget() gives the child that last received the focus inside the dialog, even when its
    // window is not active, so this works without showing the dialog. isAncestorOf() does not
    // count the widget itself, hence the separate comparison with the box.
    QWidget* focused = dialog->focusWidget();
    return focused != nullptr && (focused == box || box->isAncestorOf(focused));
}

// The palette answers for the state the box is in, so for a disabled box this is its disabled
// colour.
QColor baseOf(const QWidget* box) {
    return box->palette().color(QPalette::Base);
}

// Opened without an owner and without stored rows, the dialog has to show its start state:
// captions, lists, connection, and which controls are on.
TEST_F(LoadDialogTest, OpensOnTheDefaultDatabaseWithItsDesign) {
    TQZLoad& load = open();
    EXPECT_EQ(load.windowTitle(), "Load");
    EXPECT_EQ(load.size(), QSize(804, 548));
    EXPECT_EQ(load.findChild<QLabel*>("Label1")->text(), "Into Source Database:");
    EXPECT_EQ(load.findChild<QGroupBox*>("gbFrom")->title(), " From: ");
    EXPECT_EQ(load.cbREP->text(),
              "Repository Get Latest scripts (runs before Load From Folders):");
    EXPECT_EQ(load.cbFOLDER->text(), "Folders (including all subfolders):");
    EXPECT_EQ(load.cbFROMDB->text(), "Other Source Database:");
    EXPECT_EQ(load.findChild<QPushButton*>("cbAdd_FOLDER")->text(), "Add    ");
    EXPECT_EQ(load.findChild<QPushButton*>("cbDelete_REP")->text(), "Delete");
    EXPECT_EQ(load.findChild<QPushButton*>("cbCancel_REP")->text(), "Cancel");
    EXPECT_EQ(load.findChild<QPushButton*>("cbSave_FOLDER")->text(), "Save");
    EXPECT_EQ(load.lblOptions->text(), "Options:");
    EXPECT_EQ(load.cbLoad->text(), "Load");
    EXPECT_EQ(load.cbClose->text(), "Close");
    EXPECT_EQ(itemsOf(load.cbOptions),
              (std::vector<QString>{"Autodetect Changes (Default)", "Reload all Files",
                                    "Rebuild all Dependencies",
                                    "Dependency Rebuild on added/changed files only"}));
    EXPECT_EQ(load.cbOptions->currentIndex(), 0);
    // No owner: the default database is the first target, shown by its name.
    EXPECT_EQ(itemsOf(load.ddDATABASE), (std::vector<QString>{"Main", "Broken", "Second"}));
    EXPECT_EQ(load.ddDATABASE->currentText(), "Main");
    // The list of other databases starts with None and leaves out the current target, here Main.
    EXPECT_EQ(itemsOf(load.ddFROMDB), (std::vector<QString>{"None", "Broken", "Second"}));
    // Connections are compared by pointer: the dialog must use the very one the engine hands out
    // for that name.
    EXPECT_EQ(load.DataAccess, engine->ConnectDB("Main", false));
    EXPECT_TRUE(dialogs.texts().empty());
    // The other database stays off and out of reach; no scripts: the script group is off.
    EXPECT_FALSE(load.cbFROMDB->isChecked());
    EXPECT_FALSE(load.cbFROMDB->isEnabled());
    EXPECT_FALSE(load.ddFROMDB->isEnabled());
    EXPECT_FALSE(load.cbREP->isChecked());
    EXPECT_FALSE(load.cbAdd_REP->isEnabled());
    EXPECT_EQ(load.frReps, nullptr);
    EXPECT_TRUE(load.cbFOLDER->isChecked());
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbCancel_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
    // Ticking the empty script group shows its area and offers Add.
    load.cbREP->setChecked(true);
    // The script area exists only while its group is ticked: the pointer was null above and is set
    // by the tick.
    ASSERT_NE(load.frReps, nullptr);
    EXPECT_EQ(load.frReps->objectName(), "frReps");
    EXPECT_TRUE(load.RepRows.empty());
    EXPECT_TRUE(load.cbAdd_REP->isEnabled());
}

TEST_F(LoadDialogTest, TheOwnersDatabaseIsTheFirstTarget) {
    // The row goes into Second through the last argument, not into the default database, and is
    // stored before the dialog opens and reads its rows. Its path in the list therefore proves
    // which database was read.
    store("FOLDER", folder("second-only"), "S", "", "", "", engine->ConnectDB("Second", false));
    TQZLoad& load = open(ownerOn("Second"));
    // Only the first place is special; the remaining names follow in alphabetical order, so Main
    // comes after Broken here.
    EXPECT_EQ(itemsOf(load.ddDATABASE), (std::vector<QString>{"Second", "Broken", "Main"}));
    EXPECT_EQ(itemsOf(load.ddFROMDB), (std::vector<QString>{"None", "Broken", "Main"}));
    EXPECT_EQ(shownPaths(), std::vector<std::string>{tree.file("second-only")});
}

// Each case opens a fresh dialog and compares both lists. The other-database list is None followed
// by the targets after the first: Second, Broken, Main gives None, Broken, Main.
TEST_F(LoadDialogTest, TheFirstTargetIsTheOwnersDatabaseOrElseTheDefault) {
    struct Case {
        const char* name;
        bool owned;
        const char* ownerDatabase;
        std::vector<QString> targets;
        std::vector<QString> others;
    };
    const Case cases[] = {
        {"no-owner", false, "", {"Main", "Broken", "Second"}, {"None", "Broken", "Second"}},
        {"owner-without-database", true, "", {"Main", "Broken", "Second"},
         {"None", "Broken", "Second"}},
        {"owner-on-another", true, "Second", {"Second", "Broken", "Main"},
         {"None", "Broken", "Main"}},
        // A name the store does not hold leaves the first entry empty: the default
        // database then stands behind it, as it does for the engine.
        {"owner-on-an-unknown", true, "Gone", {"", "Broken", "Main", "Second"},
         {"None", "Broken", "Main", "Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Without an owner a null pointer is passed, which is a different case from an owner that
        // has no database name.
        TQZLoad& load = open(c.owned ? ownerOn(c.ownerDatabase) : nullptr);
        EXPECT_EQ(itemsOf(load.ddDATABASE), c.targets);
        EXPECT_EQ(load.ddDATABASE->currentIndex(), 0);
        EXPECT_EQ(itemsOf(load.ddFROMDB), c.others);
        // The connection must belong to the first entry of the target list, whichever of the cases
        // put it there.
        EXPECT_EQ(load.DataAccess, engine->ConnectDB(c.targets[0].toStdString(), false));
        EXPECT_TRUE(dialogs.texts().empty());
        // The dialog is destroyed before the next round, so no case starts with the lists or the
        // connection of the one before.
        dialog.reset();
    }
}

// The rows are stored in the order c, a, b and the scripts as 2, 1, so the sorted lists below
// cannot come from the order of insertion.
TEST_F(LoadDialogTest, StoredRowsAreListedByPathAtTheirTopsEveryOtherSkyBlue) {
    store("FOLDER", "/data/c", "SC", "Server", "Here", "AC");
    store("FOLDER", "/data/a", "SA", "", "", "");
    store("FOLDER", "/data/b", "SB", "Client", "", "AB");
    store("REP", "/opt/get2.sh");
    store("REP", "/opt/get1.sh");
    TQZLoad& load = open();
    ASSERT_EQ(load.FolderRows.size(), 3u);
    EXPECT_EQ(shownPaths(), (std::vector<std::string>{"/data/a", "/data/b", "/data/c"}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TQZLoadRow* row = load.FolderRows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row->parentWidget(), load.frFolders->widget());
        // Rows are stacked without a gap: each is 54 high and starts at its index times 54, so the
        // tops are 0, 54 and 108. The 10 is the left margin.
        EXPECT_EQ(row->pos(), QPoint(10, i * 54));
        EXPECT_EQ(row->height(), 54);
        // This is a lower bound and not a fixed width, because a row grows with long names.
        EXPECT_GE(row->width(), 649);
        EXPECT_EQ(row->objectName(), "LoadFolderRow" + QString::number(i));
        QWidget* boxes[] = {row->tbLoadFrom, row->cbSystemName, row->cbComputerType,
                            row->cbComputerLocation, row->cbApplicationName};
        // A stored row can be read but not edited, so its five boxes are off while its Delete box
        // stays on. Comparing the colour test with i == 1 checks both sides at once: the middle
        // row is sky blue and the two others are not.
        for (QWidget* box : boxes) {
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            EXPECT_EQ(baseOf(box) == kSkyBlue, i == 1) << box->objectName().toStdString();
        }
        EXPECT_TRUE(row->cbDelete->isEnabled());
    }
    // Every caption of a row can be read in full, and the row holds its boxes.
    for (QLabel* label : load.FolderRows[0]->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The advance is measured in the label's own font, so the check holds whatever font the
        // platform supplies.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
    EXPECT_LT(load.FolderRows[0]->cbApplicationName->geometry().right(),
              load.FolderRows[0]->width());
    // /data/c was stored first and is listed last. Its four values must have moved with the path.
    TQZLoadRow* last = load.FolderRows[2];
    EXPECT_EQ(last->cbSystemName->currentText(), "SC");
    EXPECT_EQ(last->cbComputerType->currentText(), "Server");
    EXPECT_EQ(last->cbComputerLocation->currentText(), "Here");
    EXPECT_EQ(last->cbApplicationName->currentText(), "AC");
    // The area's height of 216 is four rows of 54; the script area below has 108, four rows of 27.
    EXPECT_EQ(load.frFolders->geometry(), QRect(2, 20, 680, 216));

    // A stored script is enough to tick the script group on opening, whereas an empty list leaves
    // it off.
    EXPECT_TRUE(load.cbREP->isChecked());
    EXPECT_EQ(shownScripts(), (std::vector<std::string>{"/opt/get1.sh", "/opt/get2.sh"}));
    EXPECT_EQ(load.RepRows[1]->pos(), QPoint(10, 27));
    EXPECT_EQ(load.RepRows[1]->objectName(), "LoadRepositoryRow1");
    EXPECT_EQ(baseOf(load.RepRows[1]->tbGetCommand), kSkyBlue);
    EXPECT_NE(baseOf(load.RepRows[0]->tbGetCommand), kSkyBlue);
    EXPECT_FALSE(load.RepRows[0]->tbGetCommand->isEnabled());
    EXPECT_EQ(load.frReps->geometry(), QRect(2, 20, 680, 108));
}

// The numbers run from 10 to 21, all with two digits, so sorting by text gives the same order as
// counting and row 11 is the last one stored. Twelve rows need 648 pixels against an area of 216.
TEST_F(LoadDialogTest, ManyRowsScrollInsideTheirArea) {
    for (int i = 0; i < 12; ++i)
        store("FOLDER", "/data/f" + std::to_string(10 + i), "S");
    TQZLoad& load = open();
    load.show();
    // Layout and scroll bars settle only after the show events are handled; before that the bar
    // would not count as visible.
    QCoreApplication::processEvents();
    ASSERT_EQ(load.FolderRows.size(), 12u);
    EXPECT_EQ(load.FolderRows[11]->pos(), QPoint(10, 11 * 54));
    EXPECT_GE(load.frFolders->widget()->height(), 12 * 54);
    EXPECT_TRUE(load.frFolders->verticalScrollBar()->isVisible());
}

// Both sides of the limit are tested at both places that check it, on Add and again on Save.
TEST_F(LoadDialogTest, AFolderPathOf152IsTakenAnd153Refused) {
    const std::string base = tree.path() + "/";
    // The subtraction below is unsigned and would wrap around for a long temporary path, so the
    // test stops here first. With a base of 20 characters, slash included, the names get 132 and
    // 133 characters.
    ASSERT_LT(base.size(), 140u);
    const std::string path152 = folder(std::string(152 - base.size(), 'a'));
    const std::string path153 = folder(std::string(153 - base.size(), 'b'));
    ASSERT_EQ(path152.size(), 152u);
    ASSERT_EQ(path153.size(), 153u);
    TQZLoad& load = open();

    addFolder(path153);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Folder path must not be longer than 152 characters"});
    // A refusal on Add leaves no half-made row, and Add can be used again at once.
    EXPECT_TRUE(load.FolderRows.empty());
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());

    dialogs.clear();
    addFolder(path152);
    EXPECT_TRUE(dialogs.texts().empty());
    ASSERT_EQ(load.FolderRows.size(), 1u);
    // The path may be edited before Save: too long is refused there too.
    load.FolderRows[0]->tbLoadFrom->setText(QString::fromStdString(path153));
    // The other boxes are filled with acceptable values, so that the length of the path is the
    // only reason left to refuse.
    fillNewRow("S", "Server", "", "A");
    load.cbSave_FOLDER->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Folder path must not be longer than 152 characters"});
    // The refused Save wrote nothing and kept the row; correcting the path in the same row is
    // enough for the next Save to succeed.
    EXPECT_TRUE(committedRows().empty());
    load.FolderRows[0]->tbLoadFrom->setText(QString::fromStdString(path152));
    load.cbSave_FOLDER->click();
    const std::vector<LoadRow> saved = {{"FOLDER", path152, "S", "Server", "", "A"}};
    EXPECT_EQ(committedRows(), saved);
}

// Overlap is tested in both directions, since either way some files would be loaded twice: a
// folder below the stored one, and a folder above it that contains it.
TEST_F(LoadDialogTest, AnOverlappingFolderIsRefusedOnAdd) {
    const std::string src = folder("src");
    folder("src/sub");
    // src2 begins with the text of src but is no subfolder of it. A plain prefix comparison would
    // refuse it, so the match has to end at a path separator.
    folder("src2");
    folder("SRC/sub");
    store("FOLDER", src, "S", "Server", "", "A");
    struct Case {
        const char* name;
        std::string path;
        bool refused;
    };
    const Case cases[] = {
        {"the-same-folder", src, true},
        {"its-subfolder", tree.file("src/sub"), true},
        {"the-tree-above-it", tree.path(), true},
        {"a-sibling-with-a-longer-name", tree.file("src2"), false},
        {"another-case-is-another-folder", tree.file("SRC/sub"), false},
    };
    TQZLoad& load = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        addFolder(c.path);
        if (c.refused) {
            EXPECT_EQ(dialogs.texts(),
                      std::vector<std::string>{
                          "Folder or subfolder is already subject to Load, choose other Folder"});
            EXPECT_EQ(load.FolderRows.size(), 1u);
            EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
        } else {
            EXPECT_TRUE(dialogs.texts().empty());
            ASSERT_EQ(load.FolderRows.size(), 2u);
            EXPECT_EQ(load.FolderRows[1]->tbLoadFrom->text().toStdString(), c.path);
            // An accepted folder is cancelled again, so every case meets just the stored row and
            // an enabled Add button.
            load.cbCancel_FOLDER->click();
            EXPECT_EQ(load.FolderRows.size(), 1u);
        }
    }
    // No case was saved, so the table still holds the one row from the start.
    EXPECT_EQ(committedRows().size(), 1u);
}

// The stored rows repeat some names and leave others empty, which is what the lists of the new row
// are checked against.
TEST_F(LoadDialogTest, AddingAFolderMakesAnEditableLastRow) {
    store("FOLDER", "/data/a", "Orders", "Server", "Here", "Shop");
    store("FOLDER", "/data/b", "ORDERS", "Client", "", "Shop");
    store("FOLDER", "/data/c", "Bills", "Server", "There", "");
    const std::string path = folder("new");
    TQZLoad& load = open();
    // A row is marked first, to prove that starting an addition clears the marks and does not
    // merely disable the boxes.
    load.FolderRows[1]->cbDelete->setChecked(true);
    ASSERT_TRUE(load.cbDelete_FOLDER->isEnabled());
    addFolder(path);
    ASSERT_EQ(load.FolderRows.size(), 4u);
    TQZLoadRow* row = load.FolderRows[3];
    // The new row is placed last whatever its path is; sorting comes with Save. Index 3 is odd, so
    // it is sky blue.
    EXPECT_EQ(row->pos(), QPoint(10, 3 * 54));
    EXPECT_EQ(baseOf(row->tbLoadFrom), kSkyBlue);
    EXPECT_EQ(row->tbLoadFrom->text().toStdString(), path);
    EXPECT_TRUE(row->tbLoadFrom->isEnabled());
    EXPECT_FALSE(row->tbLoadFrom->isReadOnly());
    // Each list starts with its default, then takes the stored names in row order. Orders and
    // ORDERS differ only in case and give one entry, in the spelling met first.
    EXPECT_EQ(itemsOf(row->cbSystemName), (std::vector<QString>{"MySysName", "Orders", "Bills"}));
    // The computer types are a fixed set of four; Client and Server from the stored rows add no
    // second entry.
    EXPECT_EQ(itemsOf(row->cbComputerType),
              (std::vector<QString>{"Client", "Server", "WorkStation", "MainFrame"}));
    // The empty location of the second row adds no entry, and neither does the empty application
    // of the third.
    EXPECT_EQ(itemsOf(row->cbComputerLocation),
              (std::vector<QString>{"MyCompany", "Here", "There"}));
    EXPECT_EQ(itemsOf(row->cbApplicationName), (std::vector<QString>{"MyAppName", "Shop"}));
    EXPECT_TRUE(focusIn(&load, row->cbSystemName));
    // The group is adding: Add and Delete off, Cancel and Save on, boxes cleared and off.
    EXPECT_FALSE(load.cbAdd_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbDelete_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbCancel_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbSave_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbLoad->isEnabled());
    EXPECT_FALSE(load.cbOptions->isEnabled());
    for (TQZLoadRow* shown : load.FolderRows) {
        EXPECT_FALSE(shown->cbDelete->isChecked());
        EXPECT_FALSE(shown->cbDelete->isEnabled());
    }
    // A click that still reaches a Delete box is undone.
    load.FolderRows[0]->cbDelete->setChecked(true);
    EXPECT_FALSE(load.FolderRows[0]->cbDelete->isChecked());
    EXPECT_FALSE(load.cbDelete_FOLDER->isEnabled());

    load.cbCancel_FOLDER->click();
    EXPECT_EQ(load.FolderRows.size(), 3u);
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbSave_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
    // Cancel drops the new row alone; the three stored ones were not touched.
    EXPECT_EQ(committedRows().size(), 3u);
}

// Every step spoils or leaves open one thing, presses Save and expects one text, the focus on the
// box to correct, and the same row still open for editing.
TEST_F(LoadDialogTest, SaveChecksAndQuestionsKeepTheRowForCorrection) {
    store("FOLDER", folder("stored"), "S", "Server", "", "A");
    folder("stored/inner");
    const std::string path = folder("new");
    // The pointer taken from this dialog's last row is used through all the steps, which works
    // only because a refused Save neither rebuilds nor removes the row.
    TQZLoad& load = open();
    addFolder(path);
    TQZLoadRow* row = load.FolderRows.back();
    // One attempt to save: the values typed, the answers given to questions, the single text
    // expected, and the box that must have the focus afterwards.
    struct Step {
        const char* name;
        std::string path, system, type, location, application;
        std::vector<Button> answers;
        const char* shown;
        QWidget* focus;
    };
    // The first three entries are plain refusals without an answer to give. The last two are
    // questions answered No, which must leave the row just as open as a refusal does. In the last
    // one a location without a type counts as a computer, so the application is what is asked
    // about.
    const Step steps[] = {
        {"path-edited-into-overlap",
         tree.file("stored/inner"),
         "S",
         "Server",
         "",
         "A",
         {},
         "Folder or subfolder is already subject to Load, choose other Folder",
         row->tbLoadFrom},
        {"system-required",
         path,
         "",
         "Server",
         "",
         "A",
         {},
         "Systems Name is required.\rType in (or choose) the Systems Name that this source is "
         "part of.",
         row->cbSystemName},
        {"application-without-computer",
         path,
         "S",
         "",
         "",
         "A",
         {},
         "Computers Type and/or Location is required when Applications Name is given.\rType in "
         "(or choose) the Computers Type/Location that this source is running in.",
         row->cbComputerType},
        {"system-level-answered-no",
         path,
         "S",
         "",
         "",
         "",
         {Button::No},
         "Only Systems Name is given.\rThis source will be loaded as Common Source at System "
         "Level, Continue Saving?",
         row->cbComputerType},
        {"computer-level-answered-no",
         path,
         "S",
         "",
         "Here",
         "",
         {Button::No},
         "Applications Name is not given.\rThis source will be loaded as Common Source at "
         "Computer Level, Continue Saving?",
         row->cbApplicationName},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialogs.clear();
        // All values are set again in each round, as the row carries over what the previous step
        // typed. Without this the overlapping path of the first step would be reported in all
        // later ones.
        row->tbLoadFrom->setText(QString::fromStdString(s.path));
        fillNewRow(s.system, s.type, s.location, s.application);
        for (Button answer : s.answers)
            dialogs.script({answer});
        load.cbSave_FOLDER->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{s.shown});
        EXPECT_TRUE(focusIn(&load, s.focus));
        ASSERT_EQ(load.FolderRows.size(), 2u);
        // The identity of the row is compared, not only the count, so a row rebuilt with the same
        // values would fail.
        EXPECT_EQ(load.FolderRows.back(), row);
        EXPECT_TRUE(load.cbSave_FOLDER->isEnabled());
        // Only the stored row is committed, so neither a refusal nor a No has let anything
        // through.
        EXPECT_EQ(committedRows().size(), 1u);
    }
    // The system-level question answered Yes saves the row as common source.
    dialogs.clear();
    row->tbLoadFrom->setText(QString::fromStdString(path));
    fillNewRow("S", "", "", "");
    dialogs.script({Button::Yes});
    load.cbSave_FOLDER->click();
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    // Saving as common source is offered as an information with Yes and No, unlike deleting, which
    // asks for confirmation.
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Information);
    EXPECT_EQ(dialogs.transcript()[0].request.buttons,
              (std::vector<Button>{Button::Yes, Button::No}));
    const std::vector<LoadRow> rows = committedRows();
    ASSERT_EQ(rows.size(), 2u);
    // The new path sorts before the stored one, so the saved row, last while it was being added,
    // is now first in the list.
    EXPECT_EQ(rows[0], (LoadRow{"FOLDER", path, "S", "", "", ""}));
    EXPECT_EQ(shownPaths(), (std::vector<std::string>{path, tree.file("stored")}));
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbSave_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
}

// The quotes stand in the path, the system and the location. The path matters most, as the same
// value has to be written, read back and then matched again by the delete.
TEST_F(LoadDialogTest, AFolderWithAQuoteIsSavedFoundAndDeleted) {
    const std::string path = folder("o'neil/app1");
    TQZLoad& load = open();
    addFolder(path);
    fillNewRow("Sys'tem", "Server", "Lo'c", "App");
    load.cbSave_FOLDER->click();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(committedRows(),
              (std::vector<LoadRow>{{"FOLDER", path, "Sys'tem", "Server", "Lo'c", "App"}}));
    // The next browse starts in the parent of the folder just saved.
    EXPECT_EQ(load.LastFolder, tree.file("o'neil"));
    std::string browsedFrom;
    // The handler is set up before the click, because the folder browser is modal and the click
    // returns only when the browser is closed. Rejecting it adds no row, so the count stays at
    // one.
    whenShown<QFileDialog>([&](QFileDialog* browser) {
        browsedFrom = browser->directory().absolutePath().toStdString();
        browser->reject();
    });
    load.cbAdd_FOLDER->click();
    EXPECT_EQ(browsedFrom, tree.file("o'neil"));
    EXPECT_EQ(load.FolderRows.size(), 1u);

    load.FolderRows[0]->cbDelete->setChecked(true);
    dialogs.script({Button::Yes});
    load.cbDelete_FOLDER->click();
    EXPECT_EQ(
        dialogs.texts(),
        std::vector<std::string>{
            "Loaded files from marked Folders will be deleted from your DataBase, Continue?"});
    // The row is gone from the table as well as from the list, so the quoted path was matched and
    // not just hidden from view.
    EXPECT_TRUE(committedRows().empty());
    EXPECT_TRUE(load.FolderRows.empty());
}

// Delete and Load exclude each other: while at least one row is marked, Delete is on and Load and
// its options are off.
TEST_F(LoadDialogTest, MarkingRowsSwitchesDeleteAndLoad) {
    store("FOLDER", "/data/a", "S");
    store("FOLDER", "/data/b", "S");
    TQZLoad& load = open();
    load.FolderRows[0]->cbDelete->setChecked(true);
    EXPECT_TRUE(load.cbDelete_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbLoad->isEnabled());
    EXPECT_FALSE(load.cbOptions->isEnabled());
    load.FolderRows[1]->cbDelete->setChecked(true);
    // The first mark is removed while the second remains. Delete must stay on, so the state
    // depends on all rows and not on the box clicked last.
    load.FolderRows[0]->cbDelete->setChecked(false);
    EXPECT_TRUE(load.cbDelete_FOLDER->isEnabled());
    EXPECT_FALSE(load.cbLoad->isEnabled());
    load.FolderRows[1]->cbDelete->setChecked(false);
    EXPECT_FALSE(load.cbDelete_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
    EXPECT_TRUE(load.cbOptions->isEnabled());
    // Deleting asks first; No keeps the rows and the marks.
    load.FolderRows[1]->cbDelete->setChecked(true);
    dialogs.script({Button::No});
    load.cbDelete_FOLDER->click();
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Confirmation);
    EXPECT_EQ(committedRows().size(), 2u);
    EXPECT_TRUE(load.FolderRows[1]->cbDelete->isChecked());
    EXPECT_TRUE(load.cbDelete_FOLDER->isEnabled());
}

// Load stays on as long as one of the two groups is ticked: clearing the scripts alone leaves it
// on, and clearing the folders too switches it off.
TEST_F(LoadDialogTest, ClearingBothGroupsSwitchesLoadOff) {
    store("REP", "/opt/get.sh");
    store("FOLDER", "/data/a", "S");
    TQZLoad& load = open();
    ASSERT_TRUE(load.cbREP->isChecked());
    load.cbREP->setChecked(false);
    EXPECT_TRUE(load.RepRows.empty());
    EXPECT_FALSE(load.cbAdd_REP->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
    load.cbFOLDER->setChecked(false);
    EXPECT_TRUE(load.FolderRows.empty());
    // Unticking removes the whole area with its rows, so code that uses frFolders has to allow for
    // null.
    EXPECT_EQ(load.frFolders, nullptr);
    EXPECT_FALSE(load.cbLoad->isEnabled());
    EXPECT_FALSE(load.cbOptions->isEnabled());
    // Unticking deleted nothing in the database: ticking again brings the stored row back.
    load.cbFOLDER->setChecked(true);
    EXPECT_EQ(shownPaths(), std::vector<std::string>{"/data/a"});
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
    EXPECT_TRUE(load.cbOptions->isEnabled());
}

// A script has no boxes to fill in, so its row is written as soon as it is chosen. Save then
// commits it and Cancel rolls it back.
TEST_F(LoadDialogTest, AScriptIsWrittenOnAddAndCommittedOnlyBySave) {
    const std::string script = tree.write("get'latest.sh", "#!/bin/sh\n");
    const std::string other = tree.write("other.sh", "#!/bin/sh\n");
    TQZLoad& load = open();
    // The script group is off while there are no scripts, so it has to be ticked before Add can be
    // pressed.
    load.cbREP->setChecked(true);
    addScript(script);
    EXPECT_EQ(shownScripts(), std::vector<std::string>{script});
    EXPECT_FALSE(load.cbAdd_REP->isEnabled());
    EXPECT_TRUE(load.cbCancel_REP->isEnabled());
    EXPECT_TRUE(load.cbSave_REP->isEnabled());
    // With nothing left to type, the focus goes straight to Save.
    EXPECT_TRUE(focusIn(&load, load.cbSave_REP));
    EXPECT_FALSE(load.cbLoad->isEnabled());
    // Uncommitted: another connection does not see it, and Cancel takes it back.
    EXPECT_TRUE(committedRows().empty());
    load.cbCancel_REP->click();
    EXPECT_TRUE(load.RepRows.empty());
    EXPECT_TRUE(committedRows().empty());
    // Looking through db as well shows that the row itself is gone; a row that is merely
    // uncommitted would also be invisible to committedRows().
    std::int32_t table = db->GetTable("QZLOAD");
    EXPECT_FALSE(db->SelectBegin(table, "QZLoadType = 'REP'"));
    EXPECT_TRUE(load.cbAdd_REP->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());

    // The same script can be added again after Cancel, so the cancelled attempt does not count as
    // a duplicate.
    addScript(script);
    load.cbSave_REP->click();
    EXPECT_EQ(committedRows(), (std::vector<LoadRow>{{"REP", script, "", "", "", ""}}));
    EXPECT_TRUE(load.cbAdd_REP->isEnabled());
    EXPECT_FALSE(load.cbSave_REP->isEnabled());

    // The same script again is refused and writes nothing.
    addScript(script);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Script is already subject to Execute before Load, choose other Script"});
    // The refusal does not leave the dialog in the adding state: Add stays on and Save off, with
    // nothing to cancel.
    EXPECT_EQ(load.RepRows.size(), 1u);
    EXPECT_TRUE(load.cbAdd_REP->isEnabled());
    EXPECT_FALSE(load.cbSave_REP->isEnabled());
    addScript(other);
    EXPECT_EQ(load.RepRows.size(), 2u);
    // Cancelling the second script takes back that one only; the first was committed by its own
    // Save.
    load.cbCancel_REP->click();
    EXPECT_EQ(committedRows(), (std::vector<LoadRow>{{"REP", script, "", "", "", ""}}));
}

// The marked script has a quote in its path and the other has none, so the delete must match the
// quoted value and spare its neighbour.
TEST_F(LoadDialogTest, DeletingScriptsAsksFirstAndTouchesOnlyMarkedRows) {
    store("REP", "/opt/a'1.sh");
    store("REP", "/opt/b.sh");
    TQZLoad& load = open();
    load.RepRows[0]->cbDelete->setChecked(true);
    EXPECT_TRUE(load.cbDelete_REP->isEnabled());
    EXPECT_FALSE(load.cbLoad->isEnabled());
    dialogs.script({Button::No});
    load.cbDelete_REP->click();
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Confirmation);
    EXPECT_EQ(committedRows().size(), 2u);
    // The row is not marked again before the second click: the mark has to survive the answer No.
    dialogs.script({Button::Yes});
    load.cbDelete_REP->click();
    EXPECT_EQ(committedRows(), (std::vector<LoadRow>{{"REP", "/opt/b.sh", "", "", "", ""}}));
    EXPECT_EQ(shownScripts(), std::vector<std::string>{"/opt/b.sh"});
    // With the marked row gone no mark is left, so the buttons return to their normal state.
    EXPECT_FALSE(load.cbDelete_REP->isEnabled());
    EXPECT_TRUE(load.cbLoad->isEnabled());
}

// The targets are Main, Broken and Second, at the indexes 0, 1 and 2. Each database holds a
// different path, so the list shows which one is being read.
TEST_F(LoadDialogTest, ChangingTheTargetShowsItsRowsAndAFailureFallsBack) {
    store("FOLDER", "/data/main", "S");
    store("FOLDER", "/data/second", "S", "", "", "", engine->ConnectDB("Second", false));
    TQZLoad& load = open();
    EXPECT_EQ(shownPaths(), std::vector<std::string>{"/data/main"});
    load.ddDATABASE->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it itself.
    emit load.ddDATABASE->activated(2);
    EXPECT_EQ(shownPaths(), std::vector<std::string>{"/data/second"});
    // LastDBIndex holds the last target that could be connected; it is where the dialog returns
    // when the next one fails.
    EXPECT_EQ(load.LastDBIndex, 2);
    EXPECT_EQ(load.DataAccess, engine->ConnectDB("Second", false));

    load.ddDATABASE->setCurrentIndex(1);
    emit load.ddDATABASE->activated(1);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // Only the beginning is compared, because the rest of the message comes from the failed
    // connection and may differ.
    EXPECT_TRUE(dialogs.texts()[0].starts_with("Connection to DataBase Broken failed: "))
        << dialogs.texts()[0];
    // The choice goes back to 2, the last working target, and not to 0, the first in the list; its
    // rows are listed again.
    EXPECT_EQ(load.ddDATABASE->currentIndex(), 2);
    EXPECT_EQ(shownPaths(), std::vector<std::string>{"/data/second"});
    EXPECT_NE(load.DataAccess, nullptr);
}

// Two databases that cannot be reached: the return to the first fails quietly.
class TwoBrokenDatabasesTest : public LoadDialogTest {
protected:
    std::vector<std::vector<std::string>> databases() const override {
        std::vector<std::vector<std::string>> rows = LoadDialogTest::databases();
        // Nothing can be created under /proc, so SQLite cannot open a file there and the
        // connection fails in every run.
        rows.push_back({"Broken2", "Provider=SQLite;Data Source=/proc/no-such-folder/y.db", ""});
        return rows;
    }
};

TEST_F(TwoBrokenDatabasesTest, AFailedReturnToThePreviousDatabaseIsNotToldTwice) {
    TQZLoad& load = open(ownerOn("Broken"));
    // Broken leads as the owner's database and the others follow sorted, which makes Broken2 index
    // 1 and Main index 2.
    ASSERT_EQ(itemsOf(load.ddDATABASE),
              (std::vector<QString>{"Broken", "Broken2", "Main", "Second"}));
    // Opening on an unreachable database already reports one failure; the counts below include it.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    load.ddDATABASE->setCurrentIndex(1);
    emit load.ddDATABASE->activated(1);
    // Choosing Broken2 fails, and so does the return to Broken. Only the first of the two is told,
    // so the total is two and not three.
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_TRUE(dialogs.texts()[1].starts_with("Connection to DataBase Broken2 failed: "));
    EXPECT_EQ(load.ddDATABASE->currentIndex(), 0);
    // The index goes back to Broken although it cannot be connected either, so the dialog is left
    // without a connection.
    EXPECT_EQ(load.DataAccess, nullptr);
    // A database that can be reached still connects afterwards.
    load.ddDATABASE->setCurrentIndex(2);
    emit load.ddDATABASE->activated(2);
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(load.DataAccess, nullptr);
    EXPECT_EQ(load.LastDBIndex, 2);
}

// Both Add buttons must stop before a chooser opens when there is no database to write to.
TEST_F(LoadDialogTest, WithoutAConnectionAddReportsAndAddsNothing) {
    TQZLoad& load = open(ownerOn("Broken"));
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts()[0].starts_with("Connection to DataBase Broken failed: "));
    EXPECT_EQ(load.DataAccess, nullptr);
    // The folder area is made even without a connection; it is merely empty.
    ASSERT_NE(load.frFolders, nullptr);
    EXPECT_TRUE(load.FolderRows.empty());
    load.cbREP->setChecked(true);
    bool browsed = false;
    for (QPushButton* add : {load.cbAdd_FOLDER, load.cbAdd_REP}) {
        SCOPED_TRACE(add->objectName().toStdString());
        dialogs.clear();
        // Should a chooser open after all, the test answers it instead of hanging.
        QTimer::singleShot(0, [&browsed] {
            // The timer fires only when events are processed, which a modal chooser does while it
            // waits. If none is open the cast gives null and browsed stays false.
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                browsed = true;
                chooser->reject();
            }
        });
        add->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                       "Not connected to DataBase Broken, nothing can be added"});
        EXPECT_TRUE(load.FolderRows.empty());
        EXPECT_TRUE(load.RepRows.empty());
        EXPECT_FALSE(load.cbSave_FOLDER->isEnabled());
        EXPECT_FALSE(load.cbSave_REP->isEnabled());
        // If no chooser ran an event loop, the timer is still pending. It is let run here, so that
        // it cannot fire in the next round or after browsed has gone out of scope.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(browsed);
}

// A script under addition is an uncommitted row, so closing has to ask first. No keeps both dialog
// and row, and Yes rolls the row back and closes.
TEST_F(LoadDialogTest, ClosingWhileAddingAsksAndCancelsTheAddition) {
    const std::string script = tree.write("get.sh", "#!/bin/sh\n");
    TQZLoad& load = open();
    load.cbREP->setChecked(true);
    load.show();
    addScript(script);
    dialogs.script({Button::No});
    // close() returns false when the dialog refuses the close event.
    EXPECT_FALSE(load.close());
    EXPECT_TRUE(load.isVisible());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Unsaved changes will be lost. Close anyway?"});
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Warning);
    EXPECT_EQ(load.RepRows.size(), 1u);
    dialogs.script({Button::Yes});
    EXPECT_TRUE(load.close());
    EXPECT_FALSE(load.isVisible());
    EXPECT_TRUE(committedRows().empty());
    // The dialog lets go of its connection on closing.
    EXPECT_EQ(load.DataAccess, nullptr);
    std::int32_t table = db->GetTable("QZLOAD");
    EXPECT_FALSE(db->SelectBegin(table, "QZLoadType = 'REP'"));
}

// While a script is being added, Esc stands for Cancel and must not close the dialog, as it does
// by default in a QDialog.
TEST_F(LoadDialogTest, EscCancelsAScriptAdditionAndCloseCloses) {
    const std::string script = tree.write("get.sh", "#!/bin/sh\n");
    TQZLoad& load = open();
    load.cbREP->setChecked(true);
    load.show();
    addScript(script);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event is sent to the dialog itself, so it does not depend on which child has the focus
    // or on an active window.
    QCoreApplication::sendEvent(&load, &escape);
    EXPECT_TRUE(load.RepRows.empty());
    EXPECT_TRUE(load.isVisible());
    load.cbClose->click();
    EXPECT_FALSE(load.isVisible());
    // The addition was already cancelled, so closing has nothing to ask about.
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(LoadDialogTest, TheEngineOpensTheDialogByItsToolName) {
    QString title;
    QString target;
    // The handler must be in place before the tool window opens, as it reads the dialog and closes
    // it again. Title and target are copied out and compared later, once the dialog is gone. Any
    // other dialog is rejected, so the test then fails on the title and does not wait for ever.
    whenShown<QDialog>([&title, &target](QDialog* shown) {
        title = shown->windowTitle();
        if (auto* load = qobject_cast<TQZLoad*>(shown)) {
            target = load->ddDATABASE->currentText();
            load->cbClose->click();
        } else {
            shown->reject();
        }
    });
    // No document window is open: the dialog has no owner.
    engine->OpenToolWindow("Load");
    EXPECT_EQ(title, "Load");
    EXPECT_EQ(target, "Main");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(LoadDialogTest, AScreenshotShowsTwoFoldersAndOneScript) {
    store("FOLDER", "/data/orders", "Orders", "Server", "Stockholm", "Shop");
    store("FOLDER", "/data/billing", "Billing", "MainFrame", "", "");
    store("REP", "/opt/scripts/getlatest.sh");
    TQZLoad& load = open();
    load.show();
    QPixmap picture = load.grab();
    // grab() returns device pixels, so on a screen with a ratio of 2 the picture is twice as wide
    // and high.
    EXPECT_EQ(picture.size(), QSize(804, 548) * picture.devicePixelRatio());
    const std::string file = testsupport::screenshotFile("TQZLoad.png");
    // The test stops if the file was not written, since asking for its size would then throw.
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    // A rendered dialog, not an empty picture: well above the size of a blank one.
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    QImage image = picture.toImage();
    std::set<QRgb> colours;
    // Every fourth pixel in both directions is enough: at a ratio of 1 that makes 201 by 137
    // samples. A blank picture would give a single colour.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);
}

// The width a box's text takes, and the width its editor has for it.
int textWidth(const QComboBox* box, const QString& text) {
    return box->fontMetrics().horizontalAdvance(text);
}

// Widths are measured with each box's own font, so the test holds for any font. It covers the text
// in the editor, the entries of the list and the scrolling needed to reach the far boxes.
TEST_F(LoadDialogTest, LongNamesAreShownWholeInTheRowAndItsLists) {
    struct Case {
        const char* system;
        const char* type;
        const char* location;
        const char* application;
    };
    // One row has long names and the other short ones, so the boxes of the short row and of the
    // added one are checked as well.
    const Case stored[] = {
        {"CARDDEMO", "MainFrame", "Headquarters Stockholm", "Credit Card Management"},
        {"BILLING", "WorkStation", "MyCompany", "Invoices"}};
    for (const Case& row : stored)
        store("FOLDER", std::string("/data/") + row.system, row.system, row.type, row.location,
              row.application);
    const std::string path = folder("new");
    TQZLoad& load = open();
    ASSERT_EQ(load.FolderRows.size(), 2u);
    addFolder(path);
    ASSERT_EQ(load.FolderRows.size(), 3u);
    // The editors inside the boxes take their place once the dialog is shown.
    load.show();
    QApplication::processEvents();
    for (TQZLoadRow* row : load.FolderRows) {
        SCOPED_TRACE(row->objectName().toStdString());
        for (QComboBox* box : {row->cbSystemName, row->cbComputerType, row->cbComputerLocation,
                               row->cbApplicationName}) {
            SCOPED_TRACE(box->objectName().toStdString());
            // The editor inside the box has room for the text and for every entry.
            const int room = box->lineEdit()->width();
            EXPECT_GE(room, textWidth(box, box->currentText()));
            for (int i = 0; i < box->count(); ++i) {
                // The entries are measured too, because choosing one puts it into the same editor.
                EXPECT_GE(room, textWidth(box, box->itemText(i))) << box->itemText(i).toStdString();
                // The list may be wider than its box, so it has its own minimum width to check.
                EXPECT_GE(box->view()->minimumWidth(), textWidth(box, box->itemText(i)));
            }
            // A box that grew must still end inside its row, or its right end would be cut off.
            EXPECT_LE(box->geometry().right(), row->width());
        }
    }
    // The new row offers the names of the rows above, and its lists show them whole.
    TQZLoadRow* added = load.FolderRows.back();
    // findText() returns -1 for an unknown entry, so 0 or more means the long name is offered.
    EXPECT_GE(added->cbComputerLocation->findText("Headquarters Stockholm"), 0);
    EXPECT_GE(added->cbApplicationName->view()->minimumWidth(),
              textWidth(added->cbApplicationName, "Credit Card Management"));
    // The folder area holds the widest row and scrolls sideways to it.
    EXPECT_GE(load.frFolders->widget()->width(), load.FolderRows[0]->width() + 10);

    added->cbApplicationName->showPopup();
    QApplication::processEvents();
    const QPixmap picture = load.grab();
    const std::string file = testsupport::screenshotFile("TQZLoad-long-names.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    // The open list lives in a window of its own and is not part of the dialog's picture. It is
    // therefore measured and grabbed separately.
    QWidget* list = added->cbApplicationName->view()->window();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->width(), textWidth(added->cbApplicationName, "Credit Card Management"));
    ASSERT_TRUE(list->grab().save(
        QString::fromStdString(testsupport::screenshotFile("TQZLoad-long-names-list.png")), "PNG"));
    added->cbApplicationName->hidePopup();
    // Scrolled to its end, the area shows the application names whole.
    QScrollBar* sideways = load.frFolders->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    // The visible part is turned into coordinates of the scrolled content: after scrolling 200
    // pixels to the right, the corner (0, 0) of the viewport lies at (200, 0) in the content.
    const QRect shown = load.frFolders->viewport()->rect().translated(
        load.frFolders->widget()->mapFrom(load.frFolders->viewport(), QPoint(0, 0)));
    // The box's geometry is relative to its row, so the row's position is added to compare both in
    // content coordinates. The three rows take 162 of the 216 pixels in height, so only sideways
    // scrolling is needed.
    EXPECT_TRUE(shown.contains(added->cbApplicationName->geometry().translated(added->pos())));
    ASSERT_TRUE(load.grab().save(
        QString::fromStdString(testsupport::screenshotFile("TQZLoad-long-names-scrolled.png")),
        "PNG"));
}

} // namespace
