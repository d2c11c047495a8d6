// The dependencies tree on real sources loaded through the engine: the COBOL
// programs CBSTM03A and CBSTM03B with their copybooks top-down and bottom-up,
// a variable of CBSTM03B followed through its MOVEs, and the callers of an
// entry of a C# class. A row deleted after the refresh gives fewer
// children. The expanded trees are pictured in the build's screenshots folder.

#include "CobolCorpus.h"
#include "TreeDump.h"

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using viewertest::kCorpora;

// Opens a "Main" window through the engine and then searches Qt's top-level widgets for it,
// because NewWindow hands back a text, empty on success, and not the window. The first TQZView met
// is returned, so a test should have one view open. Null means none was found, and the callers
// assert on that before using the pointer.
TQZView* openView(testsupport::SourceLoad& load) {
    EXPECT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<TQZView*>(window))
            return view;
    return nullptr;
}

// Sets the controls as a user would and clicks last, so that the refresh sees the new level and
// direction. The level must match an entry of the combo box: for an unknown text findText gives
// -1, which deselects the current entry instead of failing.
void refresh(TQZView& view, const char* level, bool bottomUp) {
    view.rbDependencies->setChecked(true);
    (bottomUp ? view.rbBottomUp : view.rbTopDown)->setChecked(true);
    view.cbViewBy->setCurrentIndex(view.cbViewBy->findText(level));
    view.cbOption->setChecked(false);
    view.cbRefreshView->click();
}

// Returns the first node with exactly this caption. A miss is recorded as a non-fatal failure and
// gives null, so the test runs on; expand accepts that null, but any other use needs an assertion
// first.
viewer::ViewNode* find(const std::vector<std::unique_ptr<viewer::ViewNode>>& nodes,
                       const std::string& caption) {
    for (const auto& node : nodes)
        if (node->Caption == caption)
            return node.get();
    ADD_FAILURE() << "no node " << caption;
    return nullptr;
}

// Runs the view's own expansion handler on the node without going through the widget, then reads
// the captions of the children that are there afterwards. A null node gives an empty list, so
// after a failed find the comparison fails and nothing is dereferenced.
std::vector<std::string> expand(TQZView& view, viewer::ViewNode* node) {
    std::vector<std::string> captions;
    if (node == nullptr)
        return captions;
    view.NodeExpanded(view.tvMain, node);
    for (const auto& child : node->Children)
        captions.push_back(child->Caption);
    return captions;
}

// std::count returns a signed number; the cast lets the tests compare with 0u and 1u without
// mixing signs.
std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Mirrors the tree into the widget first, because expand calls the handler directly and the items
// must match the nodes before they are walked. Nodes that still hold a placeholder stay closed, so
// the picture shows what the test itself expanded.
void picture(TQZView& view, const std::string& file) {
    view.MirrorTree();
    view.show();
    for (QTreeWidgetItemIterator it(view.tvMain); *it; ++it)
        if ((*it)->childCount() > 0 && view.NodeOf(*it) != nullptr &&
            !view.NodeOf(*it)->neverExpanded())
            (*it)->setExpanded(true);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::screenshotFile(file))));
}

class CobolDependencies : public ::testing::Test {
protected:
    // The body relies on the member initializer of load having run already. A constructor cannot
    // use a fatal assertion, so a missing view is left as null and every test of the fixture
    // checks it first.
    CobolDependencies() {
        viewertest::loadStatementPrograms(load);
        view = openView(load);
    }
    testsupport::SourceLoad load{{"QZLIB0570.so"}, {"LangDef_BULLCOB"}};
    TQZView* view = nullptr;
};

TEST_F(CobolDependencies, TheCallAndTheCopybooksTopDownAndTheCallerBottomUp) {
    ASSERT_NE(view, nullptr);
    refresh(*view, "Object", false);
    // CBSTM03A calls CBSTM03B fifteen times and copies four copybooks.
    viewer::ViewNode* a = find(view->Tree().roots(), "CBSTM03A [PROGRAM-ID]");
    ASSERT_NE(a, nullptr);
    // The children must still be unread here; otherwise the expansion below would prove nothing
    // about reading them.
    ASSERT_TRUE(a->neverExpanded());
    // CEE3ABD, which it calls too, is not loaded; the fifteen calls of
    // CBSTM03B make one node.
    EXPECT_EQ(expand(*view, a),
              (std::vector<std::string>{"CBSTM03B [PROGRAM-ID]", "COSTM01 [COPY]",
                                        "CUSTREC [COPY]", "CVACT01Y [COPY]", "CVACT03Y [COPY]"}));
    // CBSTM03B copies and calls nothing.
    EXPECT_TRUE(find(a->Children, "CBSTM03B [PROGRAM-ID]")->Children.empty());
    picture(*view, "TQZView-dependencies-cobol-top-down.png");

    refresh(*view, "Object", true);
    viewer::ViewNode* b = find(view->Tree().roots(), "CBSTM03B [PROGRAM-ID]");
    EXPECT_EQ(expand(*view, b), (std::vector<std::string>{"CBSTM03A [PROGRAM-ID]"}));
    // Nothing calls CBSTM03A.
    EXPECT_FALSE(find(b->Children, "CBSTM03A [PROGRAM-ID]")->neverExpanded());
    picture(*view, "TQZView-dependencies-cobol-bottom-up.png");
}

TEST_F(CobolDependencies, ACopybookDeletedAfterTheRefreshIsLeftOut) {
    ASSERT_NE(view, nullptr);
    refresh(*view, "Object", false);
    TQZDataAccessInterface& db = load.db();
    // Removes the object row alone. The dependency rows that point to it stay, so the expansion
    // meets a use whose object no longer exists.
    ASSERT_TRUE(db.Delete(db.GetTable("QZOBJECT"), "QZObjectName = 'CUSTREC'", false));
    db.Commit(true, false);
    const std::vector<std::string> uses =
        expand(*view, find(view->Tree().roots(), "CBSTM03A [PROGRAM-ID]"));
    EXPECT_EQ(count(uses, "CUSTREC [COPY]"), 0u);
    // The other copybook shows that the reading goes on past the missing object, and the empty
    // dialog list below that it does so silently.
    EXPECT_EQ(count(uses, "CVACT01Y [COPY]"), 1u);
    EXPECT_TRUE(load.dialogs().texts().empty());
}

TEST_F(CobolDependencies, TheFileStatusMovesIntoTheReturnCode) {
    ASSERT_NE(view, nullptr);
    // 01  TRNXFILE-STATUS. in the working storage of CBSTM03B.
    const std::optional<TQZDataItem> status =
        viewertest::declaredVariable(load.db(), "TRNXFILE-STATUS", "CBSTM03B");
    ASSERT_TRUE(status);
    refresh(*view, "Data", false);
    // Empties the tree but keeps the settings of the refresh, so the root added by hand is
    // expanded at the "Data" level and top-down.
    view->Tree().reset(view->Tree().settings());
    viewer::ViewNode& root =
        view->Tree().addRoot(" TRNXFILE-STATUS as 01 [CBSTM03B]", *status, 35);
    viewer::ViewTree::addPlaceholder(root);
    // CBSTM03A uses CBSTM03B but has no TRNXFILE-STATUS: only the declaration scope.
    EXPECT_EQ(expand(*view, &root), (std::vector<std::string>{"As used in Declaration Scope"}));
    // "MOVE TRNXFILE-STATUS TO LK-M03B-RC." in 1000-TRNXFILE-PROC.
    const std::vector<std::string> flow = expand(*view, root.Children.front().get());
    // front() on an empty vector is undefined, so the test has to stop here if nothing was found.
    ASSERT_FALSE(flow.empty());
    // rfind with position 0 can match at the start alone, which makes this a prefix test: whatever
    // follows " as " in the caption is left open.
    EXPECT_EQ(flow.front().rfind(" LK-M03B-RC as ", 0), 0u) << flow.front();
    EXPECT_EQ(count(flow, "MOVE TRNXFILE-STATUS TO LK-M03B-RC. [CBSTM03B]"), 1u);
    picture(*view, "TQZView-dataflow-cobol.png");
}

TEST(CSharpDependencies, TheCallersOfAConstructor) {
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    const std::string src = kCorpora + "/csharp-newtonsoft/Src/Newtonsoft.Json";
    // The files must be in the folder before load.load() runs. With these two alone, a caller in
    // another source of the library cannot appear in the list.
    for (const char* file : {"JsonException.cs", "JsonReaderException.cs"})
        std::filesystem::copy(src + "/" + file, load.folder());
    load.load();
    TQZView* view = openView(load);
    ASSERT_NE(view, nullptr);
    refresh(*view, "Entry", true);
    // The constructor JsonException(string message), which Create calls.
    viewer::ViewNode* constructor = nullptr;
    // The caption does not identify one constructor, since overloads share it, so the entry number
    // decides. The item is tested for null before its EntryID is read.
    for (const auto& root : view->Tree().roots())
        if (root->Caption == "JSONEXCEPTION [JSONEXCEPTION]" && root->item() != nullptr &&
            root->item()->EntryID == 2000)
            constructor = root.get();
    ASSERT_NE(constructor, nullptr);
    ASSERT_TRUE(constructor->neverExpanded());
    EXPECT_EQ(expand(*view, constructor), (std::vector<std::string>{"CREATE [JSONEXCEPTION]"}));
    EXPECT_EQ(constructor->Icon, 32);
    EXPECT_EQ(constructor->Children.front()->Icon, 32);
    // Nothing calls Create.
    EXPECT_TRUE(constructor->Children.front()->Children.empty());
    picture(*view, "TQZView-dependencies-csharp-bottom-up.png");
}

} // namespace
