// The view's macros on a real source database: view codes set the panel,
// filter and expansion as a user's clicks would; names that are no view code
// and refused filters change nothing; the wizard finds an object and chooses
// direction and expansion by its icon.

#include "ViewFixture.h"

#include <viewer/TQZFilter.h>
#include <viewer/ViewMacros.h>

#include <core/TQZQueryRow.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

namespace {

using viewer::Level;
using viewer::ViewNode;

// The tests call fill() first, which writes the objects, commits and opens the view, and then run
// macros with DoMakro. The returned string is empty for a macro that ran, an error text for a
// refused one, or the engine's answer where a macro was passed on. settings() and roots() turn the
// panel and the tree into text, so an effect, or its absence, is one comparison.
class TQZViewMacroTest : public ViewFixture {
protected:
    // Objects of every kind the wizard tells apart, and a name two objects share.
    void fill() {
        const std::int32_t cobol = addFile(20570, "PAYCOPY.CPY");
        addObject(cobol, 1, 20570, "PAYCOPY", "Copy", 52);
        const std::int32_t program = addFile(20570, "PAYPROG.CBL");
        addObject(program, 1, 20570, "PAYPROG", "Program", 18);
        addEntry(program, 1, 1, "MAIN");
        // ORDERS and SCREEN both carry icon 16 but end in opposite directions, TopDown for 30000
        // and BottomUp for 20600, so the icon number by itself does not settle the wizard's
        // choice.
        const std::int32_t topDownForm = addFile(30000, "Orders.cs");
        addObject(topDownForm, 1, 30000, "ORDERS", "Form", 16);
        const std::int32_t bottomUpForm = addFile(20600, "SCREEN.MAP");
        addObject(bottomUpForm, 1, 20600, "SCREEN", "Map", 16);
        for (const char* name : {"TWIN.CBL", "TWIN2.CBL"})
            addObject(addFile(20570, name), 1, 20570, "TWIN", "Program", 18);
        commit();
        open();
    }
    // Reads the widgets, not the settings the tree was built with. The option and filter parts
    // appear when their button is checked, as in "Dependencies TopDown Entry option".
    std::string settings() {
        return std::string(view->rbDependencies->isChecked() ? "Dependencies" : "Distribution") +
               (view->rbTopDown->isChecked() ? " TopDown " : " BottomUp ") +
               view->cbViewBy->currentText().toStdString() +
               (view->cbOption->isChecked() ? " option" : "") +
               (view->rbFilterOn->isChecked() ? " filter" : "");
    }
    std::vector<std::string> roots() {
        std::vector<std::string> captions;
        for (const auto& root : view->Tree().roots())
            captions.push_back(root->Caption);
        return captions;
    }
};

// A view code has fixed columns: six for the level, padded with blanks, two for DP or DI, two for
// TD or BU, three for EXE and three for EXF. "Entry DPTDEXE" thus reads as Entry, Dependencies,
// TopDown with the option checked, and the roots stay closed because EXF is absent.
TEST_F(TQZViewMacroTest, ViewCodesSetTheViewAsClicksWould) {
    fill();
    EXPECT_EQ(view->DoMakro("Entry DPTDEXE", "", ""), "");
    EXPECT_EQ(settings(), "Dependencies TopDown Entry option");
    EXPECT_TRUE(view->Tree().settings().Dependencies) << "refreshed with the new settings";
    EXPECT_EQ(view->Tree().settings().ViewBy, Level::Entry);
    for (const auto& root : view->Tree().roots())
        EXPECT_FALSE(root->Expanded) << root->Caption;

    // The three blanks keep the place of EXE, so the option is cleared, and EXF in the columns
    // after them opens the first root.
    EXPECT_EQ(view->DoMakro("ObjectDPBU   EXF", "", ""), "");
    EXPECT_EQ(settings(), "Dependencies BottomUp Object");
    ASSERT_GT(view->Tree().roots().size(), 1u);
    EXPECT_TRUE(view->Tree().roots().front()->Expanded) << "the first root only";
    for (std::size_t k = 1; k < view->Tree().roots().size(); ++k)
        EXPECT_FALSE(view->Tree().roots()[k]->Expanded) << view->Tree().roots()[k]->Caption;

    // A type and direction left out of the code keep their last value, here Dependencies BottomUp
    // from the call before.
    EXPECT_EQ(view->DoMakro("Object", "", ""), "");
    EXPECT_EQ(settings(), "Dependencies BottomUp Object");
    EXPECT_EQ(view->DoMakro("ObjectDITD", "", ""), "");
    EXPECT_EQ(settings(), "Distribution TopDown Object");
    EXPECT_TRUE(dialogs.texts().empty());
}

// "ObjectXX" starts with a good level and "Data  DPTD" has the right shape, yet both are refused
// as a whole. The panel and roots taken before the loop would expose a code applied up to the
// point where it fails.
TEST_F(TQZViewMacroTest, ANameThatIsNoViewCodeChangesNothing) {
    fill();
    const std::string before = settings();
    const std::vector<std::string> tree = roots();
    for (const char* name : {"Foo", "ObjectXX", "Data  DPTD"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(view->DoMakro(name, "", ""), std::string("TQZView.DoMakro: \"") + name +
                                                   "\" is no view code");
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(roots(), tree);
    }
}

TEST_F(TQZViewMacroTest, AViewCodeFiltersByTheNameTheFirstRowHolds) {
    fill();
    // No filter rows yet: the code runs, a filter of it is refused before anything changes.
    ASSERT_EQ(view->FilterDialog->rows().count(), 0);
    // A newly opened panel stands at Distribution and System, so a code applied before the refusal
    // would show in settings().
    const std::string before = settings();
    EXPECT_EQ(view->DoMakro("Code  DPTD   EXF", "FilterEntry", "begins with"),
              "TQZView.DoMakro: At least one character is required for Value");
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(dialogs.texts().empty());

    view->FilterDialog->AddFilterRow(4, 0, "PAYPROG", -1);
    EXPECT_EQ(view->DoMakro("ObjectDPTD   EXF", "FilterObject", ""), "");
    EXPECT_EQ(settings(), "Dependencies TopDown Object");
    const viewer::FilterRow& first = view->FilterDialog->rows().GetQueryRow(0);
    EXPECT_EQ(first.attribute, 4);
    EXPECT_EQ(first.op, 0);
    EXPECT_EQ(first.value, "PAYPROG");
    EXPECT_EQ(view->FilterDialog->WhereClause().Count(), 1);

    // The field changes and the value stays: the attribute goes from 4 to 6 and the operator from
    // 0 to 2, while PAYPROG is kept from the first row.
    EXPECT_EQ(view->DoMakro("Code  DPTD   EXF", "FilterEntry", "begins with"), "");
    EXPECT_EQ(view->cbViewBy->currentText(), "Code");
    const viewer::FilterRow& entry = view->FilterDialog->rows().GetQueryRow(0);
    EXPECT_EQ(entry.attribute, 6) << "Entrys Name";
    EXPECT_EQ(entry.op, 2) << "begins with";
    EXPECT_EQ(entry.value, "PAYPROG");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewMacroTest, TheWizardChoosesByTheObjectsIcon) {
    fill();
    const struct {
        const char* name;
        const char* settings;
        const char* root;
        bool bottomUp;
    } cases[] = {
        {"PAYCOPY", "Dependencies BottomUp Object filter", "PAYCOPY [COPY]", true},
        {"PAYPROG", "Dependencies TopDown Object filter", "PAYPROG [PROGRAM]", false},
        {"ORDERS", "Dependencies TopDown Object filter", "ORDERS [FORM]", false},
        {"SCREEN", "Dependencies BottomUp Object filter", "SCREEN [MAP]", true},
    };
    // The cases share one view, so each wizard call must also replace the filter, root and
    // selection that the case before it left.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(view->DoMakro("Wizard", row.name, ""), "");
        EXPECT_EQ(settings(), row.settings);
        EXPECT_EQ(roots(), std::vector<std::string>{row.root});
        ASSERT_EQ(view->Tree().selection().size(), 1u);
        EXPECT_EQ(view->Tree().selection().front(), view->Tree().roots().front().get());
        // A bottom-up object is expanded one level; a top-down one by Expand All,
        // which follows the dependencies below it.
        if (row.bottomUp) {
            EXPECT_TRUE(view->Tree().roots().front()->Expanded);
        }
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewMacroTest, AWizardThatFindsNothingOpensTheFilterDialog) {
    fill();
    bool shown = false;
    // Queued before the macro because DoMakro does not return while the filter dialog is open. The
    // timer fires in the dialog's event loop, notes that the dialog is visible and cancels it;
    // without the cancel the test would hang.
    QTimer::singleShot(0, view.get(), [&] {
        shown = view->FilterDialog->isVisible();
        view->FilterDialog->cbCancelClick(nullptr);
    });
    EXPECT_EQ(view->DoMakro("Wizard", "NOSUCHOBJECT", ""), "");
    EXPECT_TRUE(shown);
    EXPECT_EQ(roots(), viewer::noHitsCaptions(view->Tree().settings(), 1));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewMacroTest, TheWizardAsksWhenTwoObjectsShareTheName) {
    fill();
    // The answer is set before the call, as the question comes up while DoMakro runs. No keeps
    // both TWIN roots in the tree.
    dialogs.script({platform::DialogButton::No});
    EXPECT_EQ(view->DoMakro("Wizard", "TWIN", ""), "");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                   "More than one Object have this name. Continue with the first Object?"});
    EXPECT_EQ(roots(), (std::vector<std::string>{"TWIN [PROGRAM]", "TWIN [PROGRAM]"}));

    dialogs.clear();
    EXPECT_EQ(view->DoMakro("Wizard", "", ""),
              "TQZView.DoMakro: At least one character is required for Value");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TQZViewMacroTest, WizardViewQuerySendsTheFirstTrackToTheQuery) {
    fill();
    // The third argument, MAIN, becomes the search word, and the string returned is the engine's
    // answer to "Wizard Search".
    EXPECT_EQ(view->DoMakro("Wizard ViewQuery", "PAYPROG", "MAIN"), "answer of Wizard Search");
    EXPECT_EQ(engine->macros, std::vector<std::string>{"Wizard Search|MAIN|"});
    ASSERT_FALSE(engine->requests.empty());
    // A match at position 0 is a prefix test: the rest of the request follows the first root's ID.
    EXPECT_EQ(engine->requests.back().rfind("Query||Main|" + viewer::nodeItem(*view->Tree().roots().front())->GetItemID(), 0), 0u)
        << engine->requests.back();
    EXPECT_EQ(view->Tree().selection().size(), viewer::firstTrack(view->Tree()).size());

    engine->macros.clear();
    // "ViewQuery" takes its search word from the second argument, where "Wizard ViewQuery" takes
    // it from the third. An empty word sends no macro.
    EXPECT_EQ(view->DoMakro("ViewQuery", "", ""), "");
    EXPECT_TRUE(engine->macros.empty());
    EXPECT_EQ(view->DoMakro("ViewQuery", "PAYPROG", ""), "answer of Wizard Search");
    EXPECT_EQ(engine->macros, std::vector<std::string>{"Wizard Search|PAYPROG|"});

    EXPECT_EQ(view->DoMakro("FormView", "", ""), "");
    EXPECT_EQ(engine->uses.back(), "FormViewer|PAYPROG [PROGRAM]");
}

} // namespace
