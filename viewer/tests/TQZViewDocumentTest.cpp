// View documents through the window: Save As names the window after the file,
// a saved view reopens with the same tree, expansion, selection, filter and
// Tracks menu, broken documents leave the window as it was, an unknown
// database falls back with its message, and a failed save leaves the old file.

#include "ViewDump.h"
#include "ViewFixture.h"

#include <viewer/TQZFilter.h>
#include <viewer/ViewDocument.h>

#include <core/TQZSourceDB.h>

#include <platform/AtomicFile.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>

#include <filesystem>

namespace {

using viewer::ViewNode;
using viewer::ViewTree;

// Gives one "objectName text" string for each track in the Tracks menu, in menu order, so two
// windows can be compared by both the name and the caption of their tracks.
std::vector<std::string> trackItems(TQZView& view) {
    std::vector<std::string> captions;
    const QList<QAction*> items = view.Tracks1->actions();
    // The first three actions are not tracks, so the first track sits at index 3 and the second at
    // index 4. With three actions or fewer the result is empty.
    for (qsizetype k = 3; k < items.size(); ++k)
        captions.push_back(items[k]->objectName().toStdString() + " " +
                           items[k]->text().toStdString());
    return captions;
}

// Fixture that fills the window's tree by hand, saves it without a file dialog and opens the saved
// file in further windows on the same engine.
class TQZViewDocumentTest : public ViewFixture {
protected:
    // The folder has to exist before any test saves into it. An existing folder is accepted as it
    // is.
    TQZViewDocumentTest() { std::filesystem::create_directories(home.file("Views")); }

    // Two programs: the first expanded, with an entry of empty caption that is
    // expanded too, a statement below it never expanded, and a variable of the
    // data flow; the second collapsed over a child read before.
    void fill() {
        // The reset takes the settings the radio buttons show now, so a test that wants other
        // settings must set the buttons before it calls fill().
        ViewTree& tree = view->Tree();
        tree.reset(view->CurrentSettings());
        view->MirrorTree();
        ViewNode& program = tree.addRoot("Main, the program [Program]", TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), 18);
        ViewNode& entry = ViewTree::addChild(program, "", TQZItem(1, 0, 0, 0, 0, 7, 3, 0, 0), 29);
        // Leading blanks and a comma in the caption have to survive the round trip through a
        // document whose number fields are themselves separated by commas.
        ViewNode& row = ViewTree::addChild(entry, "  MOVE A, B TO C", TQZItem(1, 0, 0, 0, 0, 7, 3, 40, 0), 33);
        ViewTree::addPlaceholder(row);
        ViewTree::addChild(program, "AMOUNT, in TOTAL",
                           TQZDataItem("AMOUNT", "TOTAL", 1, 7, 3, 1, 7, 3, 40, 2, 30000), 35);
        ViewNode& other = tree.addRoot("Other [Program]", TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0), 18);
        ViewNode& hidden = ViewTree::addChild(other, "Hidden, entry", TQZItem(2, 0, 0, 0, 0, 1, 1, 0, 0), 29);
        ViewTree::addPlaceholder(hidden);
        program.Expanded = entry.Expanded = true;
        tree.select(program);
        tree.select(entry);
        view->MirrorTree();
        // Keeps the first track, made of the program and its entry. It becomes action 3 of the
        // menu; the next one, with the statement added, becomes action 4.
        view->AddTrack1Click(nullptr);
        tree.clearSelection();
        tree.select(program);
        tree.select(entry);
        tree.select(row);
        view->MirrorTree();
        view->AddTrack1Click(nullptr);
        tree.clearSelection();
        // The selection left at the end is the statement and the program without the entry between
        // them, so it equals neither track and a mix-up of the two would show.
        tree.select(row);
        tree.select(program);
        view->MirrorTree();
    }
    void saveAs(const std::string& file) {
        // Stands in for the file dialog. The path is captured by value because the chooser stays
        // in the view after this method returns.
        view->chooseSaveFile = [file](const std::string&, const std::string&) { return file; };
        view->SaveAs1Click(view->SaveAs1);
    }
    // Opens the file in a second window, which the caller owns. The window uses the fixture's
    // engine and so must go before it; "database" is the current database the document may
    // override.
    std::unique_ptr<TQZView> reopen(const std::string& file, const std::string& database = "Main") {
        auto window = std::make_unique<TQZView>(nullptr, engine.get(), file, database, "View [9]");
        window->RefreshContent(nullptr, nullptr, "");
        return window;
    }
};

TEST_F(TQZViewDocumentTest, ASavedViewReopensWithItsTreeSelectionFilterAndTracks) {
    open();
    // These come before fill(), whose reset copies them into the tree's settings; the reopened
    // tree is asked for its Dependencies setting further down.
    view->rbDependencies->setChecked(true);
    view->rbBottomUp->setChecked(true);
    view->rbFilterOn->setChecked(true);
    TQZFilter& filter = *view->FilterDialog;
    // The value holds a comma on purpose: it must come back as one value and not as two.
    filter.AddFilterRow(0, 1, "North, South", -1);
    // Only applying makes a row part of the view's filter, and the result tells whether the rows
    // were accepted.
    ASSERT_TRUE(filter.cbApplyClick(nullptr));
    // A row the user added afterwards without applying it.
    filter.AddFilterRow(0, 0, "unapplied", 1);
    fill();
    const std::string before = viewertest::dumpView(*view);
    const std::vector<std::string> tracksBefore = trackItems(*view);
    ASSERT_EQ(tracksBefore.size(), 2u);

    // The file name has two dots, and the window is named after the part before the first one:
    // "Sales".
    const std::string file = home.file("Views/Sales.2024.vnv");
    saveAs(file);
    EXPECT_EQ(view->WindowName, "Sales");
    EXPECT_EQ(view->windowTitle().toStdString(), "Veltrane - Sales on Main");
    EXPECT_EQ(view->FileName, file);
    EXPECT_TRUE(view->Save1->isEnabled());
    EXPECT_TRUE(dialogs.texts().empty());
    // Reads the file apart from any window, so a fault in writing cannot be hidden by a matching
    // fault in reopening.
    const viewer::ViewDocument written = viewer::readViewDocument(platform::readWholeFile(file));
    ASSERT_EQ(written.FilterRows.size(), 1u) << "only the rows last applied";
    EXPECT_EQ(written.FilterRows[0].value, "North, South");

    std::unique_ptr<TQZView> again = reopen(file);
    EXPECT_EQ(viewertest::dumpView(*again), before);
    EXPECT_EQ(trackItems(*again), tracksBefore);
    // The saving window holds the bare "Sales" and adds the database only in its title, while the
    // reopened window has the database in WindowName too. Both titles come out the same.
    EXPECT_EQ(again->WindowName, "Sales on Main");
    EXPECT_EQ(again->windowTitle().toStdString(), "Veltrane - Sales on Main");
    EXPECT_TRUE(again->rbDependencies->isChecked());
    EXPECT_TRUE(again->rbBottomUp->isChecked());
    EXPECT_TRUE(again->rbFilterOn->isChecked());
    EXPECT_TRUE(again->Save1->isEnabled());
    ASSERT_EQ(again->FilterDialog->WhereClause().Count(), 1);
    EXPECT_EQ(again->FilterDialog->rows().AppliedRows.at(0).value, "North, South");
    EXPECT_TRUE(again->Tree().settings().Dependencies);
    EXPECT_TRUE(dialogs.texts().empty());

    // A track read back selects the nodes it selected before.
    again->ShowTrack(again->Tracks1->actions().at(4));
    // Nodes of two windows cannot be compared by address, so the selection is turned into
    // positions in the tree.
    std::vector<std::int32_t> selected;
    for (const ViewNode* node : again->Tree().selection())
        selected.push_back(again->Tree().absoluteIndex(*node));
    // Position 0 is the program, 1 its entry with the empty caption and 2 the statement, which is
    // the second track as fill() kept it.
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 1, 2}));

    // Saved again and reopened, the name does not grow.
    const std::string shown = viewertest::dumpView(*again);
    // This window's name already ends in " on Main", so the save must not lead to "Sales on Main
    // on Main" at the next opening.
    again->Save1Click(again->Save1);
    std::unique_ptr<TQZView> third = reopen(file);
    EXPECT_EQ(third->WindowName, "Sales on Main");
    EXPECT_EQ(viewertest::dumpView(*third), shown);
}

// Opening a document is all or nothing: each case below has one fault, and after the exception the
// tree, names, file and tracks must be those of the good document.
TEST_F(TQZViewDocumentTest, HandEditedDocumentsLeaveTheViewAsItWas) {
    open();
    fill();
    const std::string file = home.file("Views/Good.vnv");
    saveAs(file);
    const std::string good = platform::readWholeFile(file);
    const std::string before = viewertest::dumpView(*view);
    const std::string title = view->windowTitle().toStdString();
    // Works on a copy of the good bytes and changes the first match only. When the text is not
    // found, the failure is recorded and replace() then throws, since the position is past the
    // end.
    const auto replaceLine = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    struct Edited {
        const char* name;
        // A tree line holds the expanded flag, a number, the level and then the item's values. The
        // level jump turns the entry's 1 into 3 right below the program at level 0, where 1 is the
        // deepest level allowed.
        std::string bytes;
        // A part of the expected error text, enough to tell that the document was refused for this
        // fault and not for another.
        const char* message;
    } cases[] = {
        {"a-level-jump", replaceLine("\n\r-1,29,1,1,0,0,0,0,7,3,0,0,\n\r", "\n\r-1,29,3,1,0,0,0,0,7,3,0,0,\n\r"),
         "lies more than one below"},
        {"a-key-before-a-caption", replaceLine("  TrackList  \n\r", "  TrackList  \n\rID1:0\n\r"),
         "stands before the first track caption"},
        {"a-cut-last-line", good.substr(0, good.size() - 4), "has no line end: the document is cut"},
        {"a-word-for-an-integer", replaceLine("\n\r-1,18,0,", "\n\r-1,eighteen,0,"),
         "the image \"eighteen\" is not an integer"},
    };
    // The same window takes all the cases in turn, so anything a refused document left behind
    // would also show in the cases after it.
    for (const Edited& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string edited = home.file(std::string("Views/") + row.name + ".vnv");
        platform::writeFileAtomically(edited, row.bytes);
        // A plain try block is used because the text of the exception is checked. ADD_FAILURE does
        // not throw, so it is reached just when the document opened after all.
        try {
            view->OpenViewDoc(edited);
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            const std::string text = e.what();
            // Searching backwards from position 0 can match at the start only, so this asks
            // whether the text begins with the method and a line number.
            EXPECT_EQ(text.rfind("TQZView.OpenViewDoc: line ", 0), 0u) << text;
            EXPECT_NE(text.find(row.message), std::string::npos) << text;
        }
        EXPECT_EQ(viewertest::dumpView(*view), before);
        EXPECT_EQ(view->WindowName, "Good");
        EXPECT_EQ(view->windowTitle().toStdString(), title);
        // The file name must stay that of the good document, or the next Save would write over the
        // refused one.
        EXPECT_EQ(view->FileName, file);
        EXPECT_EQ(trackItems(*view).size(), 2u);
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

// Rewrites the name and database at the head of a saved document and checks the window name each
// pair leads to.
TEST_F(TQZViewDocumentTest, AnUnknownDatabaseOpensOnTheCurrentOneAndNamesStayWhole) {
    open("Second");
    fill();
    const std::string file = home.file("Views/Sales.vnv");
    saveAs(file);
    struct Case {
        const char* name;
        // The name as stored may end in " on " and a database. That ending is dropped when it
        // names the stored database: "Sales on Nowhere" with Nowhere becomes "Sales on Second",
        // but "Sales on Production" with Main keeps its ending and gets " on Main" added.
        std::string storedName;
        std::string storedDB;
        std::string openFrom;
        std::string windowName;
        // Empty means that no message may appear.
        std::string message;
    } cases[] = {
        {"known-database", "Sales on Main", "Main", "Second", "Sales on Main", ""},
        {"other-database-in-the-name", "Sales on Production", "Main", "Second",
         "Sales on Production on Main", ""},
        {"unknown-database", "Sales on Nowhere", "Nowhere", "Second", "Sales on Second",
         "Connection to database Nowhere failed\rConnection is changed to current database Second"},
    };
    const std::string good = platform::readWholeFile(file);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string bytes = good;
        // The name is the first line and two empty lines follow it. The 6 takes in the three line
        // ends of two characters each, which are then written again behind the new name.
        bytes.replace(0, bytes.find("\n\r\n\r\n\r") + 6, row.storedName + "\n\r\n\r\n\r");
        // With "Sales on Main" the first line end is at 13, so the database begins at 19, after
        // three line ends.
        const std::size_t db = bytes.find("\n\r") + 6;
        bytes.replace(db, bytes.find("\n\r", db) - db, row.storedDB);
        platform::writeFileAtomically(file, bytes);
        // The messages add up over the cases, so they are emptied before each window opens.
        dialogs.clear();
        std::unique_ptr<TQZView> window = reopen(file, row.openFrom);
        EXPECT_EQ(window->WindowName, row.windowName);
        EXPECT_EQ(window->windowTitle().toStdString(), "Veltrane - " + row.windowName);
        // The whole tree is read whichever database the window ends up on.
        EXPECT_EQ(window->Tree().count(), view->Tree().count());
        if (row.message.empty())
            EXPECT_TRUE(dialogs.texts().empty());
        else
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{row.message});
    }
}

TEST_F(TQZViewDocumentTest, ChoosingAnotherDatabaseReadsTheDocumentAgain) {
    open();
    fill();
    const std::string file = home.file("Views/Sales.vnv");
    saveAs(file);
    const std::string saved = viewertest::dumpView(*view);
    // Plays the user's choice in the database dialog without showing it: the answer is set by hand
    // and handed to the close handler. The dialog is a local child of the view and leaves it when
    // the lambda ends.
    const auto choose = [this](const std::string& database) {
        TQZSourceDB chooser(view.get(), engine.get());
        chooser.cbSourceDB->addItem(QString::fromStdString(database));
        chooser.cbSourceDB->setCurrentIndex(0);
        chooser.Accepted = true;
        view->SourceDB1Close(&chooser);
    };
    // The document's own database comes back when it can be connected.
    view->Tree().clearSelection();
    choose("Second");
    EXPECT_EQ(view->SourceDBName, "Main");
    // The selection was cleared after the save, so an equal dump proves that the tree came from
    // the file again.
    EXPECT_EQ(viewertest::dumpView(*view), saved);
    EXPECT_TRUE(dialogs.texts().empty());

    // Otherwise the window stays on the chosen one and says so.
    std::string bytes = platform::readWholeFile(file);
    // Both texts are 8 characters, two line ends around a name of four. The line ends keep the
    // match off captions such as "Main, the program".
    bytes.replace(bytes.find("\n\rMain\n\r"), 8, "\n\rGone\n\r");
    platform::writeFileAtomically(file, bytes);
    choose("Second");
    EXPECT_EQ(view->SourceDBName, "Second");
    EXPECT_EQ(view->WindowName, "Sales on Second");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Connection to database Gone failed\r"
                                                        "Connection is changed to current database "
                                                        "Second"});
    // The fallback changes the database and the window's name, not the tree.
    EXPECT_EQ(viewertest::dumpView(*view), saved);
}

TEST_F(TQZViewDocumentTest, AFailedSaveLeavesTheOldFileAndTheWindow) {
    open();
    fill();
    const std::string file = home.file("Views/Kept.vnv");
    saveAs(file);
    const std::string old = platform::readWholeFile(file);
    const std::string title = view->windowTitle().toStdString();

    // A variable whose name holds a "," cannot be read back.
    ViewTree::addChild(*view->Tree().roots().front(), "A,B",
                       TQZDataItem("A,B", "", 1, 7, 3, 1, 7, 3, 40, 2, 30000), 35);
    // A caption may hold a comma, as several in fill() do, but a variable's Word may not, because
    // it is one of the fields the commas separate.
    try {
        view->Save1Click(view->Save1);
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("TQZView.SaveViewDoc: the node "), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("its Word \"A,B\" holds a \",\""), std::string::npos)
            << e.what();
    }
    // The refusal has to come before the old file is touched.
    EXPECT_EQ(platform::readWholeFile(file), old);

    // A folder that is not there: nothing of the window changes.
    EXPECT_THROW(view->SaveViewDoc(home.file("Gone/Kept.vnv")), std::exception);
    EXPECT_EQ(view->FileName, file);
    EXPECT_EQ(view->windowTitle().toStdString(), title);
    // Counts the folder's entries by walking from the first to the end: Kept.vnv alone gives 1,
    // and a leftover from a failed save would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.file("Views")),
                            std::filesystem::directory_iterator()),
              1) << "no temporary file is left";

    // An existing file is replaced only on Yes.
    dialogs.script({platform::DialogButton::No});
    // The file exists, so Save As asks first and takes the scripted No; the answer has to be in
    // place before this call.
    saveAs(home.file("Views/Kept.vnv"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Overwrite existing file?"});
    EXPECT_EQ(platform::readWholeFile(file), old);
}

} // namespace
