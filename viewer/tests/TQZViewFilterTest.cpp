// The view's root-item filter on a real source database: the filter dialog
// opened from the view, its outcome on the filter switch and the refresh, Clear
// from the menu, the offer at the root-item limit, a new connection, and the
// filter rows a hand-over list becomes.

#include "ViewFixture.h"

#include <viewer/TQZFilter.h>

#include <core/TQZItems.h>
#include <core/TQZQueryRow.h>
#include <core/TQZSourceDB.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using platform::DialogButton;
using viewer::Level;


// The tests share one small source database, filled in the constructor, and check a view on it in
// two ways. Some drive the modal filter dialog: whenShown has to queue its steps before the button
// or menu action runs, because that call comes back only once the dialog is closed. Others use
// handOver, which replaces the view and lets RefreshContent turn items into filter rows, read back
// as text by filterRows. What happened is then read from the where text, the root captions, the
// controls and the messages collected in dialogs.
class TQZViewFilterTest : public ViewFixture {
protected:
    // The records are chosen for their names. ABC is object 1000 in both files, so a filter by
    // name finds two objects. Object 2000 of B.cs has no name to filter by, and PROG is the one
    // object added with 50, for which the tests expect the file name as well. Entry RUN has two
    // statements and STOP has none. Changing a name or number here changes the expected captions
    // and where texts below.
    TQZViewFilterTest() {
        a = addFile(30360, "A.cs");
        b = addFile(30360, "B.cs");
        addObject(a, 1000, 30360, "ABC", "class", 16);
        addObject(a, 2000, 30360, "XYZ", "class", 16);
        addObject(b, 1000, 30360, "ABC", "class", 16);
        addObject(b, 2000, 30360, "", "class", 16);
        addObject(b, 3000, 30360, "PROG", "program", 50);
        addEntry(a, 1000, 3000, "RUN");
        addEntry(a, 1000, 4000, "STOP");
        addRow(a, 1000, 3000, 5000, "x = 1;");
        addRow(a, 1000, 3000, 6000, "y = 2;");
        addWord(a, 1000, 3000, 5000, "x", 437);
        commit();
    }

    // Runs Body on the filter dialog once it is shown modally.
    void whenShown(std::function<void(TQZFilter&)> body) {
        // A zero timer fires from the next event loop to run, which is the dialog's own loop when
        // the caller clicks right after this. The body is captured by value because it runs after
        // whenShown has returned. It has to end with the dialog closed, or the click that opened
        // it would not return.
        QTimer::singleShot(0, [this, body] {
            // Written on each run, so a test that opens the dialog twice sees the outcome of the
            // latest opening here. The body is skipped when another modal window, or none, is
            // active.
            shown = QApplication::activeModalWidget() == view->FilterDialog.get();
            if (shown)
                body(*view->FilterDialog);
        });
    }
    // Works on whichever row is last at the time of the call and needs at least one row. An index
    // of -1 leaves a combo box without a selection, which is how a test leaves out the operator.
    // The value is typed as text and need not be in the list.
    static void fillLast(TQZFilter& filter, int attribute, int op, const QString& value) {
        TQZQueryRow& last = *filter.Rows.back();
        last.cbAttribute->setCurrentIndex(attribute);
        last.cbOperator->setCurrentIndex(op);
        last.cbValue->setEditText(value);
    }
    // The dialog's rows as "attribute operator value join".
    std::vector<std::string> filterRows() const {
        // Built from the dialog's stored rows and not from its widgets. A row with operator 0 on
        // an object name and a following Or reads "Objects Name equals ABC Or"; a negative
        // operator is shown as "-" so that it is not used as an index.
        std::vector<std::string> rows;
        const viewer::FilterRows& filter = view->FilterDialog->rows();
        for (std::int32_t k = 0; k < filter.count(); ++k) {
            const viewer::FilterRow& row = filter.GetQueryRow(k);
            const char* join = row.join == viewer::Join::And  ? "And"
                               : row.join == viewer::Join::Or ? "Or"
                                                              : "End";
            rows.push_back(row.attributeCaption() + " " +
                           (row.op < 0 ? "-" : viewer::kFilterOperators[row.op].caption) + " " +
                           row.value + " " + join);
        }
        return rows;
    }
    // A new view handed the items, as NewWindow makes it.
    void handOver(const std::vector<TQZItem>& list, const std::string& mode) {
        // The list lives on the stack and is passed by address, so it is there for the
        // RefreshContent call and gone when handOver returns.
        TQZItems items;
        for (const TQZItem& item : list)
            items.AddItem(item.FileID, item.SystemID, item.ComputerID, item.ApplicationID,
                          item.PackageID, item.ObjectID, item.EntryID, item.StatementID,
                          item.WordID);
        // The new view is constructed before the old one is destroyed, so both exist for a moment.
        // Each call therefore starts from a new view's settings, and pointers into the former view
        // are no longer valid.
        view = std::make_unique<TQZView>(nullptr, engine.get(), "", "Main", "View [1]");
        view->RefreshContent(nullptr, &items, mode);
    }
    // Zero stands in each position that the item does not use, so the deepest number that is set
    // tells what the item is: here the object, in the next helper the entry.
    static TQZItem object(std::int32_t file, std::int32_t object) {
        return TQZItem(file, 0, 0, 0, 0, object, 0, 0, 0);
    }
    static TQZItem entry(std::int32_t file, std::int32_t object, std::int32_t entry) {
        return TQZItem(file, 0, 0, 0, 0, object, entry, 0, 0);
    }
    // Relies on the combo box listing its levels in the order of the Level values; the tests rely
    // on the same order when they set the index.
    Level level() const { return static_cast<Level>(view->cbViewBy->currentIndex()); }

    // The file numbers given out by addFile; the tests use them to build items and expected where
    // texts.
    std::int32_t a = 0, b = 0;
    bool shown = false;
};

TEST_F(TQZViewFilterTest, SetAppliesTheRowsSwitchesTheFilterOnAndRefreshes) {
    open();
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Object));
    // The steps are queued first and run during the click below. The one row present on opening is
    // filled with "ab" and applied, which also closes the dialog.
    whenShown([](TQZFilter& filter) {
        EXPECT_EQ(filter.FilterLevel(), "Object");
        ASSERT_EQ(filter.Rows.size(), 1u);
        fillLast(filter, 4, 2, "ab");
        filter.cbApply->click();
    });
    view->cbSetFilter->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    // The lower-case "ab" becomes 'AB%' and the column is wrapped in Upper, so the match ignores
    // case. Both ABC objects fit, one from each file, which gives two equal captions.
    EXPECT_EQ(view->ObjectFilterWhere, "Upper(QZOBJECTNAME) LIKE 'AB%' ESCAPE '\\'");
    EXPECT_EQ(roots(), (std::vector<std::string>{"ABC [CLASS]", "ABC [CLASS]"}));

    // Clear in the dialog switches it off again.
    whenShown([](TQZFilter& filter) {
        filter.cbClear->click();
        filter.cbCancel->click();
    });
    // The menu action opens the same dialog as the button. Clear takes effect at once: closing
    // with Cancel afterwards does not bring the condition back, and the switch goes to off.
    view->SetRootItemFilter1->trigger();
    EXPECT_TRUE(view->rbFilterOff->isChecked());
    EXPECT_EQ(view->ObjectFilterWhere, "");
    // With no condition all five objects are back. The nameless one has nothing before its type
    // and comes first, and PROG carries its file name.
    EXPECT_EQ(roots(), (std::vector<std::string>{" [CLASS]", "ABC [CLASS]", "ABC [CLASS]",
                                         "PROG in B.cs [PROGRAM]", "XYZ [CLASS]"}));
}

TEST_F(TQZViewFilterTest, CancelChangesNothing) {
    open();
    // The filter is switched on with no condition behind it, so a Cancel that turned the switch
    // off would be noticed. The refresh makes the roots to compare with belong to this state.
    view->rbFilterOn->setChecked(true);
    view->cbRefreshView->click();
    const std::vector<std::string> before = roots();
    whenShown([](TQZFilter& filter) {
        fillLast(filter, 4, 0, "abc");
        filter.cbCancel->click();
    });
    view->cbSetFilter->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(view->FilterDialog->FilterResult(), "");
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    EXPECT_EQ(roots(), before);
    EXPECT_EQ(view->FilterDialog->WhereClause().Count(), 0);
}

TEST_F(TQZViewFilterTest, ARefusedApplyThenCancelKeepsTheFilterAndTheRootItems) {
    open();
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Entry));
    // The first opening applies a valid condition, the state that the second opening must leave as
    // it is.
    whenShown([](TQZFilter& filter) {
        fillLast(filter, 6, 0, "run");
        filter.cbApply->click();
    });
    view->cbSetFilter->click();
    const std::string applied = view->EntryFilterWhere;
    ASSERT_EQ(applied, "Upper(QZENTRYNAME) = 'RUN'");
    const std::vector<std::string> before = roots();

    whenShown([](TQZFilter& filter) {
        // And is clicked before fillLast, since fillLast writes to the row that is last at that
        // moment. The operator of -1 makes Apply refuse: the dialog stays visible with one
        // message, and Cancel is then needed to let the outer click return.
        filter.Rows.back()->rbAnd->click();
        fillLast(filter, 4, -1, "abc");
        filter.cbApply->click();
        EXPECT_TRUE(filter.isVisible());
        filter.cbCancel->click();
    });
    view->cbSetFilter->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Operator is required"});
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    // The refresh builds the where text again from what the dialog holds. Comparing after it, and
    // not just after Cancel, shows that the refused row was not kept.
    view->cbRefreshView->click();
    EXPECT_EQ(view->EntryFilterWhere, applied);
    EXPECT_EQ(roots(), before);
}

TEST_F(TQZViewFilterTest, ClearFromTheMenuKeepsTheSwitch) {
    open();
    view->cbViewBy->setCurrentIndex(static_cast<int>(Level::Object));
    whenShown([](TQZFilter& filter) {
        fillLast(filter, 4, 0, "abc");
        filter.cbApply->click();
    });
    view->cbSetFilter->click();
    ASSERT_EQ(view->FilterDialog->WhereClause().Count(), 1);
    // Unlike Clear inside the dialog, the menu action leaves the filter switched on. An empty
    // condition then restricts nothing, so all five objects are listed although the switch says
    // on.
    view->ClearRootItemFilter1->trigger();
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    EXPECT_EQ(view->FilterDialog->WhereClause().Count(), 0);
    EXPECT_EQ(view->FilterDialog->FilterResult(), "Cleared");
    EXPECT_EQ(view->ObjectFilterWhere, "");
    EXPECT_EQ(roots(), (std::vector<std::string>{" [CLASS]", "ABC [CLASS]", "ABC [CLASS]",
                                         "PROG in B.cs [PROGRAM]", "XYZ [CLASS]"}));
}

TEST_F(TQZViewFilterTest, TheOfferAtTheRootItemLimit) {
    open();
    // The limit is set in the view, while the number of root items is passed to HintAboutFilter
    // directly, so the five objects of the database do not matter here.
    view->tbRootItemLimit->setText("50");
    const std::string use =
        "This View contains more than 50 RootItems,\rdo You want to use Filter?";
    const std::string change =
        "This View contains more than 50 RootItems,\rdo You want to change the Filter?";
    // At 50 the question is asked and at 49 it is not, so the limit itself counts. The wording
    // depends on the switch: "use" when off, "change" when on without a condition. With a
    // condition in place nothing is asked. The cases without a question still script Yes, so a
    // question asked by mistake would return true and fail the case.
    const struct {
        const char* name;
        bool filterOn;
        bool withCondition;
        std::int32_t count;
        DialogButton answer;
        bool result;
        std::vector<std::string> asked;
    } cases[] = {
        {"off, at the limit, No", false, false, 50, DialogButton::No, false, {use}},
        {"off, below the limit", false, false, 49, DialogButton::Yes, false, {}},
        {"on without condition, Yes", true, false, 50, DialogButton::Yes, true, {change}},
        {"on with a condition", true, true, 50, DialogButton::Yes, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on one view, so the condition of an earlier case is removed first.
        view->FilterDialog->WhereClause().Clear();
        if (c.withCondition)
            view->FilterDialog->WhereClause().Add(false, 3, 14, 0);
        (c.filterOn ? view->rbFilterOn : view->rbFilterOff)->setChecked(true);
        // Drops the messages of the previous case, since the whole list is compared below.
        dialogs.clear();
        dialogs.script({c.answer});
        EXPECT_EQ(view->HintAboutFilter(c.count), c.result);
        EXPECT_EQ(dialogs.texts(), c.asked);
    }
}

TEST_F(TQZViewFilterTest, AFilterThatMatchesNothingShowsNoHits) {
    open();
    view->FilterDialog->AddFilterRow(4, 0, "NOSUCH", -1);
    // Apply is called directly on a dialog that was not opened through the view, so the test sets
    // the filter switch itself on the next line.
    ASSERT_TRUE(view->FilterDialog->cbApplyClick(nullptr));
    view->rbFilterOn->setChecked(true);
    // Two view types times four levels give eight refreshes. Each must show the single line in
    // place of roots, and none may raise a message.
    for (QRadioButton* type : {view->rbDistribution, view->rbDependencies}) {
        for (const Level at : {Level::Package, Level::Object, Level::Entry, Level::Code}) {
            SCOPED_TRACE(type->text().toStdString() + " " + viewer::levelText(at));
            type->setChecked(true);
            view->cbViewBy->setCurrentIndex(static_cast<int>(at));
            view->cbRefreshView->click();
            EXPECT_EQ(roots(),
                      std::vector<std::string>{"  *** No Hits with current Filter Settings ***"});
        }
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewFilterTest, ANewConnectionStartsAFreshDialog) {
    open();
    view->FilterDialog->AddFilterRow(4, 0, "ABC", 0);
    ASSERT_TRUE(view->FilterDialog->cbApplyClick(nullptr));
    // The old dialog is gone: its address may well be taken by the new one.
    const QPointer<TQZFilter> before = view->FilterDialog.get();
    const std::int32_t uses = db->ConnectCount;
    TQZSourceDB chooser(view.get(), engine.get());
    chooser.cbSourceDB->addItem("Second");
    chooser.cbSourceDB->setCurrentIndex(0);
    // Stands for confirming the chooser: the close handler is called directly and reads the choice
    // from the chooser it is given.
    chooser.Accepted = true;
    view->SourceDB1Close(&chooser);
    ASSERT_NE(view->FilterDialog, nullptr);
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(view->FilterDialog->Rows.empty());
    EXPECT_EQ(view->FilterDialog->WhereClause().Count(), 0);
    EXPECT_FALSE(view->FilterDialog->CaseSensitive());
    // Freeing the old dialog gave up only the view's own use of Main.
    EXPECT_EQ(db->ConnectCount, uses - 1);
}

TEST_F(TQZViewFilterTest, AnEntryAndItsOwnObjectAskForTheObjectLevel) {
    // The entry already brings its object as the second row, so the object item adds no row of its
    // own. It still decides the level: Object and not Entry, although the entry comes first in the
    // list.
    handOver({entry(a, 1000, 3000), object(a, 1000)}, "DependenciesTopDown");
    EXPECT_EQ(filterRows(), (std::vector<std::string>{"Entrys Name equals RUN And",
                                                      "Objects Name equals ABC End"}));
    EXPECT_EQ(level(), Level::Object);
    EXPECT_TRUE(view->rbDependencies->isChecked());
    EXPECT_TRUE(view->rbTopDown->isChecked());
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    EXPECT_TRUE(view->FilterDialog->CaseSensitive());
    EXPECT_EQ(view->FilterDialog->WhereClause().Count(), 2);
    EXPECT_TRUE(view->cbOption->isVisibleTo(view.get()));
    EXPECT_FALSE(view->cbOption->isChecked());
    EXPECT_EQ(view->lblOption->text(), "Show Objects in Execution Order");
    EXPECT_TRUE(view->Dependencies1->isChecked());
    EXPECT_TRUE(view->ByItems[static_cast<std::size_t>(Level::Object)]->isChecked());
    EXPECT_EQ(view->lblUserHint->text(), "View: Object uses Object(s)");
    // The refresh after it read the rows: the entry is tied to its object, found
    // by name, so the same-named object of the other file comes along.
    const std::string run = "QZENTRYNAME = 'RUN' AND QZFileID = ";
    EXPECT_EQ(view->EntryFilterWhere, "((" + run + std::to_string(a) +
                                          " AND QZObjectID = 1000) OR (" + run + std::to_string(b) +
                                          " AND QZObjectID = 1000))");
}

// Items become groups joined by Or, and the parts inside a group are joined by And, from the
// deepest name up to the object. Two entries of ABC give RUN And ABC Or STOP And ABC End, with the
// object repeated because each group needs its own. Repeated objects, objects that are not found
// and nameless ones add no row. The word item names entry 7000, which does not exist, so its group
// goes from the variable straight to the object and the level stays Data.
TEST_F(TQZViewFilterTest, TheRowsAHandOverBecomes) {
    const std::string line = "Line of Code equals ";
    const struct {
        const char* name;
        std::vector<TQZItem> items;
        std::vector<std::string> rows;
        Level level;
    } cases[] = {
        {"three objects, the second repeating the first",
         {object(a, 1000), object(a, 1000), object(a, 2000)},
         {"Objects Name equals ABC Or", "Objects Name equals XYZ End"},
         Level::Object},
        {"same-named objects of other files come along",
         {object(b, 1000)},
         {"Objects Name equals ABC End"},
         Level::Object},
        {"an object deleted since the hand-over",
         {object(a, 9000), object(a, 2000)},
         {"Objects Name equals XYZ End"},
         Level::Object},
        {"an object without a name",
         {object(b, 2000), object(a, 2000)},
         {"Objects Name equals XYZ End"},
         Level::Object},
        {"an object with icon 50 and its file",
         {object(b, 3000)},
         {"Objects Name equals PROG And", "Files Name equals B.cs End"},
         Level::Object},
        {"two entries",
         {entry(a, 1000, 3000), entry(a, 1000, 4000)},
         {"Entrys Name equals RUN And", "Objects Name equals ABC Or", "Entrys Name equals STOP And",
          "Objects Name equals ABC End"},
         Level::Entry},
        {"two statements of one entry",
         {TQZItem(a, 0, 0, 0, 0, 1000, 3000, 5000, 0), TQZItem(a, 0, 0, 0, 0, 1000, 3000, 6000, 0)},
         {line + "x = 1; And", "Entrys Name equals RUN And", "Objects Name equals ABC Or",
          line + "y = 2; And", "Entrys Name equals RUN And", "Objects Name equals ABC End"},
         Level::Code},
        {"a word whose entry is gone",
         {TQZItem(a, 0, 0, 0, 0, 1000, 7000, 5000, 1000)},
         {"Variables Name equals X And", "Objects Name equals ABC End"},
         Level::Data},
        {"a file alone", {TQZItem(a, 0, 0, 0, 0, 0, 0, 0, 0)}, {}, Level::System},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handOver(c.items, "DependenciesTopDown");
        EXPECT_EQ(filterRows(), c.rows);
        EXPECT_EQ(level(), c.level);
        // The filter is on exactly when there are rows; the file alone gives none and leaves it
        // off.
        EXPECT_EQ(view->rbFilterOn->isChecked(), !c.rows.empty());
        // The front element is read only if the check fails, and then the list is not empty.
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    }
}

TEST_F(TQZViewFilterTest, TheTreeModeSetsTypeDirectionAndOption) {
    // An entry alone gives the Entry level with the option checked, whereas the object level in
    // the hand-over of an entry with its object left it unchecked.
    handOver({entry(a, 1000, 3000)}, "DependenciesTopDown");
    EXPECT_EQ(level(), Level::Entry);
    EXPECT_TRUE(view->cbOption->isVisibleTo(view.get()));
    EXPECT_TRUE(view->cbOption->isChecked());
    EXPECT_EQ(view->lblOption->text(), "Show Entrys in Execution Order");

    // The option is hidden for bottom-up dependencies and, further down, for distribution; of the
    // three modes tried here it is shown for top-down dependencies.
    handOver({entry(a, 1000, 3000)}, "DependenciesBottomUp");
    EXPECT_TRUE(view->rbDependencies->isChecked());
    EXPECT_TRUE(view->rbBottomUp->isChecked());
    EXPECT_FALSE(view->cbOption->isVisibleTo(view.get()));

    handOver({object(a, 1000)}, "DistributionTopDown");
    EXPECT_TRUE(view->rbDistribution->isChecked());
    EXPECT_TRUE(view->rbTopDown->isChecked());
    EXPECT_FALSE(view->cbOption->isVisibleTo(view.get()));
    EXPECT_EQ(view->lblUserHint->text(), "View: Object contains");
}

TEST_F(TQZViewFilterTest, AnEmptyListChangesNothing) {
    // With no items the mode is not applied either: the view stays on distribution, top down, at
    // the System level, although dependencies were asked for.
    handOver({}, "DependenciesTopDown");
    EXPECT_TRUE(view->FilterDialog->Rows.empty());
    EXPECT_TRUE(view->rbDistribution->isChecked());
    EXPECT_TRUE(view->rbTopDown->isChecked());
    EXPECT_TRUE(view->rbFilterOff->isChecked());
    EXPECT_EQ(level(), Level::System);
    EXPECT_FALSE(view->FilterDialog->CaseSensitive());

    // Only items that are gone: the rows are refused, so the filter stays off.
    handOver({object(a, 9000)}, "DependenciesTopDown");
    // Object 9000 is in neither file, so no row results. The level still follows the item and
    // becomes Object, which is where this differs from the empty list.
    EXPECT_TRUE(view->FilterDialog->Rows.empty());
    EXPECT_TRUE(view->rbFilterOff->isChecked());
    EXPECT_EQ(level(), Level::Object);
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
