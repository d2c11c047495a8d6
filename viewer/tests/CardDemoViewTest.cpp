// The view on the whole CardDemo COBOL corpus loaded through the engine, as a
// new user sees it in the tree widget: the distribution of its one system
// down to its objects, the programs and copybooks whose dependencies are one
// child, each expansion shown by the widget as the tree holds it, and the data
// flow of its statements.

#include "CobolCorpus.h"
#include "WidgetDump.h"

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using viewertest::kCorpora;

const std::string kCardDemo = kCorpora + "/cobol-carddemo";

viewer::ViewNode* rootStarting(TQZView& view, const std::string& prefix) {
    for (const auto& node : view.Tree().roots())
        if (node->Caption.rfind(prefix, 0) == 0)
            return node.get();
    ADD_FAILURE() << "no root " << prefix;
    return nullptr;
}

class CardDemoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kCardDemo))
            GTEST_SKIP() << "no corpus at " << kCardDemo;
        load.setExtensions("BULLCOB", ".cbl;.cpy;.CBL;.CPY;");
        // One system with one computer, which holds one application.
        load.db().QZLOAD_Append("FOLDER", kCardDemo, "SYS", "IBM", "ZOS", "CARDDEMO");
        load.db().Commit(true, false);
        load.loadFolders();
        ASSERT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TQZView*>(window))
                view = found;
        ASSERT_NE(view, nullptr);
    }
    void refresh(bool dependencies, const char* level, bool bottomUp) {
        (dependencies ? view->rbDependencies : view->rbDistribution)->setChecked(true);
        (bottomUp ? view->rbBottomUp : view->rbTopDown)->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText(level));
        view->cbOption->setChecked(false);
        view->cbRefreshView->click();
    }
    // The one child the node's expansion shows in the widget, as the tree holds it.
    viewer::ViewNode* onlyChild(viewer::ViewNode* node) {
        if (node == nullptr)
            return nullptr;
        const std::vector<std::string> shown = viewertest::expandInWidget(*view, node);
        EXPECT_EQ(shown, viewertest::childCaptions(*node)) << node->Caption;
        if (node->Children.size() != 1) {
            ADD_FAILURE() << node->Caption << " has " << node->Children.size() << " children";
            return nullptr;
        }
        EXPECT_FALSE(shown.front().empty()) << node->Caption;
        return node->Children.front().get();
    }

    testsupport::SourceLoad load{{"QZLIB0570.so"}, {"LangDef_BULLCOB"}};
    TQZView* view = nullptr;
};

TEST_F(CardDemoViewTest, OneChildExpansionsShowTheirChildInTheWidget) {
    // System > Computer > Application > objects: the first thing a user sees.
    refresh(false, "System", false);
    ASSERT_EQ(view->Tree().roots().size(), 1u);
    viewer::ViewNode* system = view->Tree().roots().front().get();
    EXPECT_EQ(system->Caption, "SYS");
    viewer::ViewNode* computer = onlyChild(system);
    viewer::ViewNode* application = onlyChild(computer);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(computer->Caption, "IBM@ZOS");
    EXPECT_EQ(application->Caption, "CARDDEMO");
    const std::vector<std::string> objects = viewertest::expandInWidget(*view, application);
    EXPECT_EQ(objects, viewertest::childCaptions(*application));
    EXPECT_GT(objects.size(), 40u)
        << "of " << testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZOBJECT") << " objects";
    EXPECT_NE(std::find(objects.begin(), objects.end(), "CBACT02C [PROGRAM-ID]"), objects.end());

    // The one CALL 'CSUTLDTC' of CSUTLDPY, the one COPY CVACT02Y of CBACT02C.
    refresh(true, "Object", false);
    viewer::ViewNode* called = onlyChild(rootStarting(*view, "CSUTLDPY "));
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->Caption.rfind("CSUTLDTC ", 0), 0u) << called->Caption;
    viewer::ViewNode* copied = onlyChild(rootStarting(*view, "CBACT02C "));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Caption.rfind("CVACT02Y ", 0), 0u) << copied->Caption;

    // Bottom-up, CSUTLDPY is copied by COACTUPC alone.
    refresh(true, "Object", true);
    viewer::ViewNode* copying = onlyChild(rootStarting(*view, "CSUTLDPY "));
    ASSERT_NE(copying, nullptr);
    EXPECT_EQ(copying->Caption.rfind("COACTUPC ", 0), 0u) << copying->Caption;
    EXPECT_EQ(viewertest::widgetTree(*view), viewertest::captionTree(view->Tree()));
}

// A value flows within one statement, SET x TO TRUE gives none, and the
// statements after an EXEC DLI keep theirs: WS-PGM-AUTH-SMRY goes into
// CDEMO-FROM-PROGRAM on lines 318 and 672 of COPAUS0C.
TEST_F(CardDemoViewTest, TheDataFlowStaysInItsStatements) {
    TQZDataAccessInterface& db = load.db();
    EXPECT_EQ(testsupport::scalar(db, "SELECT COUNT(*) FROM QZDATAFLOW "
                                      "WHERE QZStatementID <> QZFromStatementID"),
              "0");
    EXPECT_EQ(testsupport::scalar(
                  db, "SELECT COUNT(*) FROM QZDATAFLOW d JOIN QZWORD s ON s.QZFileID = "
                      "d.QZFileID AND s.QZStatementID = d.QZStatementID AND s.QZWordID = 1000 "
                      "AND Upper(s.QZWord) = 'SET' JOIN QZWORD t ON t.QZFileID = d.QZFileID "
                      "AND t.QZStatementID = d.QZStatementID AND Upper(t.QZWord) IN "
                      "('TRUE', 'FALSE')"),
              "0");

    const std::optional<TQZDataItem> summary =
        viewertest::declaredVariable(db, "WS-PGM-AUTH-SMRY", "COPAUS0C");
    ASSERT_TRUE(summary);
    refresh(true, "Data", false);
    view->Tree().reset(view->Tree().settings());
    viewer::ViewNode& root =
        view->Tree().addRoot(" WS-PGM-AUTH-SMRY as 05 [COPAUS0C]", *summary, 35);
    viewer::ViewTree::addPlaceholder(root);
    view->MirrorTree();
    viewer::ViewNode* scope = onlyChild(&root);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Caption, "As used in Declaration Scope");
    const std::vector<std::string> flow = viewertest::expandInWidget(*view, scope);
    EXPECT_EQ(flow, viewertest::childCaptions(*scope));
    EXPECT_EQ(std::count(flow.begin(), flow.end(),
                         "MOVE WS-PGM-AUTH-SMRY TO CDEMO-FROM-PROGRAM [COPAUS0C]"),
              2);
}

} // namespace
