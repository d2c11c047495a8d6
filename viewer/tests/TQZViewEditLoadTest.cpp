// The dialogs on the selection over real sources loaded through the engine:
// the COBOL programs CBSTM03A and CBSTM03B with their copybooks. The dependent
// rows of CBSTM03A on CBSTM03B are its CALL statements, and renaming the
// load's system renames its QZATTRIBUTE and QZLOAD rows and the refreshed tree.

#include "CobolCorpus.h"

#include <viewer/TQZDependentRows.h>
#include <viewer/TQZItemProperties.h>
#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads the COBOL programs afresh for each test, opens a view on them and works it through its own
// controls and menu actions.
class CobolDialogs : public ::testing::Test {
protected:
    // NewWindow returns an error text, empty on success, and not the window, so the view is looked
    // up among the top-level widgets. Fatal assertions cannot stand in a constructor, so each test
    // checks "view" for null first.
    CobolDialogs() {
        viewertest::loadStatementPrograms(load);
        EXPECT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TQZView*>(window))
                view = found;
    }
    // Sets every choice the tree depends on before the click, so a test does not rely on what was
    // set earlier. The level must be an entry of the box: findText gives -1 for an unknown text,
    // which selects nothing.
    void refresh(const char* level, bool dependencies) {
        (dependencies ? view->rbDependencies : view->rbDistribution)->setChecked(true);
        view->rbTopDown->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText(level));
        view->cbOption->setChecked(false);
        view->cbRefreshView->click();
    }
    // Looks at one level of the tree only and wants the exact caption. The node stays the tree's
    // and is gone after the next refresh; a miss is recorded and gives null, so callers assert
    // before use.
    viewer::ViewNode* node(const std::vector<std::unique_ptr<viewer::ViewNode>>& nodes,
                           const std::string& caption) {
        for (const auto& n : nodes)
            if (n->Caption == caption)
                return n.get();
        ADD_FAILURE() << "no node " << caption;
        return nullptr;
    }
    void trigger(const char* name) { view->pmnuView->findChild<QAction*>(name)->trigger(); }
    // Reads one field of all rows of a table as text. SelectBegin already stands on the first row
    // or returns false, so an empty table gives an empty list.
    std::vector<std::string> column(const std::string& table, const std::string& name) {
        TQZDataAccessInterface& db = load.db();
        db.Commit(true, false);
        std::vector<std::string> values;
        const std::int32_t t = db.GetTable(table);
        for (bool row = db.SelectBegin(t, ""); row; row = db.SelectNext(t))
            values.push_back(db.GetFieldValue(t, db.GetField(t, name)).toString());
        return values;
    }

    // As a member it is ready before the constructor body, which loads the programs into it.
    testsupport::SourceLoad load{{"QZLIB0570.so"}, {"LangDef_BULLCOB"}};
    TQZView* view = nullptr;
};

TEST_F(CobolDialogs, TheDependentRowsOfTheCallerAreItsCallStatements) {
    ASSERT_NE(view, nullptr);
    refresh("Object", true);
    viewer::ViewNode* a = node(view->Tree().roots(), "CBSTM03A [PROGRAM-ID]");
    ASSERT_NE(a, nullptr);
    // The called program is looked for below the caller only after the expansion, which reads the
    // children.
    view->NodeExpanded(view->tvMain, a);
    viewer::ViewNode* b = node(a->Children, "CBSTM03B [PROGRAM-ID]");
    ASSERT_NE(b, nullptr);
    view->Tree().clearSelection();
    view->Tree().select(*a);
    view->Tree().select(*b);
    view->MirrorTree();
    std::vector<std::string> lines;
    // Takes the place of showing the dialog and must be set before the menu action. The cast to a
    // reference throws if some other dialog arrives.
    view->runModal = [&](QDialog& dialog) {
        const QString text = dynamic_cast<TQZDependentRows&>(dialog).mmoRows->toPlainText();
        for (const QString& line : text.split('\n'))
            lines.push_back(line.toStdString());
    };
    trigger("ShowDependentRows1");
    // The thirteen CALL 'CBSTM03B' statements of CBSTM03A, in source order, each
    // in the paragraph the load made its entry (8100-TRNXFILE-OPEN, reached by
    // GO TO from 8100-FILE-OPEN, belongs to that entry).
    std::vector<std::string> expected;
    // A shown line is the source line with its leading blanks, four blanks and then program and
    // entry in brackets. 8100-FILE-OPEN stands twice because two of the calls belong to it.
    for (const char* paragraph :
         {"1000-XREFFILE-GET-NEXT", "2000-CUSTFILE-GET", "3000-ACCTFILE-GET", "8100-FILE-OPEN",
          "8100-FILE-OPEN", "8200-XREFFILE-OPEN", "8300-CUSTFILE-OPEN", "8400-ACCTFILE-OPEN",
          "8500-READTRNX-READ", "9100-TRNXFILE-CLOSE", "9200-XREFFILE-CLOSE",
          "9300-CUSTFILE-CLOSE", "9400-ACCTFILE-CLOSE"})
        expected.push_back("           CALL 'CBSTM03B' USING WS-M03B-AREA.    [CBSTM03A." +
                           std::string(paragraph) + "]");
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(load.dialogs().texts().empty());
}

TEST_F(CobolDialogs, RenamingTheSystemRenamesItsRowsAndTheView) {
    ASSERT_NE(view, nullptr);
    refresh("System", false);
    viewer::ViewNode* system = node(view->Tree().roots(), "SYS");
    ASSERT_NE(system, nullptr);
    view->Tree().clearSelection();
    view->Tree().select(*system);
    view->MirrorTree();
    // The whole edit happens inside this call: the loaded values are checked first, then the new
    // name is saved and the dialog closed.
    view->runModal = [&](QDialog& dialog) {
        auto& properties = dynamic_cast<TQZItemProperties&>(dialog);
        EXPECT_EQ(properties.tbItemType->text(), "System");
        EXPECT_EQ(properties.tbItemName->text(), "SYS");
        properties.tbItemName->setText("CARDDEMO");
        properties.cbSave->click();
        properties.cbClose->click();
    };
    trigger("Properties2");
    EXPECT_TRUE(load.dialogs().texts().empty());
    // The refreshed view shows the new name.
    ASSERT_EQ(view->Tree().roots().size(), 1u);
    // The root is fetched anew because "system" pointed into the tree from before the refresh.
    EXPECT_EQ(view->Tree().roots().front()->Caption, "CARDDEMO");
    const std::vector<std::string> names = column("QZATTRIBUTE", "QZAttributeName");
    // One row with the new name and none with the old shows that the row was renamed and not added
    // a second time.
    EXPECT_EQ(std::count(names.begin(), names.end(), "CARDDEMO"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SYS"), 0);
    // The load holds the system's name in a row of its own, which has to follow the rename.
    EXPECT_EQ(column("QZLOAD", "QZSystemName"), std::vector<std::string>{"CARDDEMO"});
}

} // namespace
