// The distribution view on real sources loaded through the engine: two COBOL
// programs with their copybooks at the Object and Entry levels, and a C# class
// whose contents end with those of its ancestor. The expanded trees are
// pictured in the build's screenshots folder.

#include "CobolCorpus.h"
#include "TreeDump.h"

#include <viewer/TQZView.h>
#include <viewer/ViewTreeWidget.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>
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

TQZView* openView() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<TQZView*>(window))
            return view;
    return nullptr;
}

// The captions of the roots and, indented, of their children after expanding each root.
std::vector<std::string> expandRoots(TQZView& view, const std::string& level) {
    view.cbViewBy->setCurrentIndex(view.cbViewBy->findText(QString::fromStdString(level)));
    view.cbRefreshView->click();
    std::vector<viewer::ViewNode*> roots;
    for (const auto& root : view.Tree().roots())
        roots.push_back(root.get());
    for (viewer::ViewNode* root : roots)
        if (root->neverExpanded())
            view.NodeExpanded(view.tvMain, root);
    view.MirrorTree();
    std::vector<std::string> lines;
    for (const auto& root : view.Tree().roots()) {
        lines.push_back(root->Caption);
        for (const auto& child : root->Children)
            lines.push_back("  " + child->Caption);
    }
    return lines;
}

std::vector<std::string> rootsOf(TQZView& view) {
    std::vector<std::string> captions;
    for (const auto& root : view.Tree().roots())
        captions.push_back(root->Caption);
    return captions;
}

void picture(TQZView& view, const std::string& file) {
    view.show();
    for (QTreeWidgetItemIterator it(view.tvMain); *it; ++it)
        (*it)->setExpanded(true);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::screenshotFile(file))));
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DistributionLoadTest, CobolProgramsAtObjectAndEntry) {
    testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
    viewertest::loadStatementPrograms(load);
    ASSERT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
    TQZView* view = openView();
    ASSERT_NE(view, nullptr);

    // Both programs and the four copybooks they copy, by name.
    const std::vector<std::string> objects = expandRoots(*view, "Object");
    EXPECT_EQ(rootsOf(*view),
              (std::vector<std::string>{"CBSTM03A [PROGRAM-ID]", "CBSTM03B [PROGRAM-ID]",
                                        "COSTM01 [COPY]", "CUSTREC [COPY]", "CVACT01Y [COPY]",
                                        "CVACT03Y [COPY]"}));
    // "01  FD-STMTFILE-REC  PIC X(80)." and "05  WS-M03B-FLDT  PIC X(1000).", the
    // picture completed from the words that follow it.
    EXPECT_TRUE(contains(objects, "   FD-STMTFILE-REC as 01 PIC X(80) [CBSTM03A]"));
    EXPECT_TRUE(contains(objects, "   WS-M03B-FLDT as 05 PIC X(1000) [CBSTM03A]"));
    picture(*view, "TQZView-distribution-cobol-objects.png");

    // The paragraphs of CBSTM03B, each with its rows in source order.
    const std::vector<std::string> entries = expandRoots(*view, "Entry");
    for (const char* paragraph :
         {"1000-TRNXFILE-PROC", "2000-XREFFILE-PROC", "3000-CUSTFILE-PROC", "4000-ACCTFILE-PROC"})
        EXPECT_TRUE(contains(entries, std::string(paragraph) + " [CBSTM03B]")) << paragraph;
    const auto trnx = std::find(entries.begin(), entries.end(), "1000-TRNXFILE-PROC [CBSTM03B]");
    ASSERT_NE(trnx, entries.end());
    ASSERT_GT(entries.end() - trnx, 2);
    // Indented as children, each row as the source line holds it.
    EXPECT_EQ(*(trnx + 1), "  " + std::string(7, ' ') + "1000-TRNXFILE-PROC.");
    EXPECT_EQ(*(trnx + 2), "  " + std::string(11, ' ') + "IF M03B-OPEN");
    EXPECT_TRUE(contains(entries, "9999-ABEND-PROGRAM [CBSTM03A]"));
    picture(*view, "TQZView-distribution-cobol-entries.png");
}

TEST(DistributionLoadTest, ACSharpClassAndItsAncestor) {
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    const std::string src = kCorpora + "/csharp-newtonsoft/Src/Newtonsoft.Json";
    for (const char* file : {"JsonException.cs", "JsonReaderException.cs"})
        std::filesystem::copy(src + "/" + file, load.folder());
    load.load();
    ASSERT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
    TQZView* view = openView();
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> objects = expandRoots(*view, "Object");
    const auto derived =
        std::find(objects.begin(), objects.end(), "JSONREADEREXCEPTION [JSONEXCEPTION]");
    ASSERT_NE(derived, objects.end());
    ASSERT_GE(objects.end() - derived, 15);
    const std::vector<std::string> contents(derived + 1, derived + 15);
    // Its properties and constructors, then the header of JsonException with
    // what it adds: one constructor name (the others and Create are shown
    // already), and the framework's Exception, which was not loaded.
    EXPECT_EQ(contents, (std::vector<std::string>{
                            "  LINENUMBER [JSONREADEREXCEPTION]",
                            "  LINEPOSITION [JSONREADEREXCEPTION]",
                            "  PATH [JSONREADEREXCEPTION]",
                            "  JSONREADEREXCEPTION [JSONREADEREXCEPTION]",
                            "  JSONREADEREXCEPTION [JSONREADEREXCEPTION]",
                            "  JSONREADEREXCEPTION [JSONREADEREXCEPTION]",
                            "  JSONREADEREXCEPTION [JSONREADEREXCEPTION]",
                            "  JSONREADEREXCEPTION [JSONREADEREXCEPTION]",
                            "  CREATE [JSONREADEREXCEPTION]",
                            "  CREATE [JSONREADEREXCEPTION]",
                            "  CREATE [JSONREADEREXCEPTION]",
                            "  --- Inherited source [JSONEXCEPTION] ---",
                            "  JSONEXCEPTION [JSONEXCEPTION]",
                            "  --- Inherited source [EXCEPTION] is missing ---",
                        }));
    picture(*view, "TQZView-distribution-csharp.png");
}

} // namespace
