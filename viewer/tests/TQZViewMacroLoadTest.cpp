// The object information's path on real C# sources: a view handed one object
// with "DependenciesTopDown", then the view code "ObjectDPTD   EXF" through the
// engine; the view saved, closed and opened again through the engine is the
// same; and a picture of its popup menu is kept.

#include "JsonExceptions.h"
#include "ViewDump.h"

#include <viewer/TQZView.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Text.h>

#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>


namespace {

// Follows one view from hand-over through a view code and a save to its reopening. openViews
// collects the visible views, and the test checks their number at each stage: one after opening,
// none after closing, one after reopening, so the last one must be the reopened view. Sameness is
// judged by comparing text dumps, the first of which has to be taken before the view is closed.
std::vector<TQZView*> openViews() {
    std::vector<TQZView*> views;
    // Hidden views are left out, since a closed window can remain among the top-level widgets
    // until it is deleted.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<TQZView*>(window); view != nullptr && view->isVisible())
            views.push_back(view);
    return views;
}

TEST(TQZViewMacroLoadTest, TheObjectInformationsViewSavesAndReopensTheSame) {
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    const TQZItem exception = viewertest::loadJsonExceptions(load);
    ASSERT_GT(exception.ObjectID, 0);

    TQZItems items;
    items.AddItem(exception.FileID, 0, 0, 0, 0, exception.ObjectID, 0, 0, 0);
    ASSERT_EQ(load.engine().NewWindow("View", "", "Main", &items, "DependenciesTopDown"), "");
    ASSERT_EQ(openViews().size(), 1u);
    // A QPointer, because the view is closed further down and the pointer turns null if the view
    // is deleted.
    QPointer<TQZView> view = openViews().front();
    // The code is given to the engine without naming a view; the checks that follow read its
    // effect from the view already open.
    ASSERT_EQ(load.engine().DoMakro("ObjectDPTD   EXF", "", ""), "");
    EXPECT_EQ(view->cbViewBy->currentText(), "Object");
    EXPECT_TRUE(view->rbDependencies->isChecked());
    EXPECT_TRUE(view->rbTopDown->isChecked());
    EXPECT_FALSE(view->cbOption->isChecked());
    // The hand-over's filter leaves one root. The count and the children are asserted before front
    // is called, which needs a non-empty list.
    ASSERT_EQ(view->Tree().roots().size(), 1u);
    const viewer::ViewNode& root = *view->Tree().roots().front();
    // A search from position 0 that returns 0 means the caption starts with the name; upper case
    // makes the comparison independent of its spelling.
    EXPECT_EQ(platform::upperCase(root.Caption).rfind("JSONREADEREXCEPTION", 0), 0u) << root.Caption;
    EXPECT_TRUE(root.Expanded) << "the first root expanded one level";
    ASSERT_FALSE(root.Children.empty()) << "what JsonReaderException calls";
    EXPECT_TRUE(root.Children.front()->hasData());

    // The popup menu on the object, as the user opens it.
    view->Tree().select(*view->Tree().roots().front());
    view->MirrorTree();
    // popup returns at once, unlike exec, so the test can check and photograph the menu while it
    // is open and must hide it itself.
    view->pmnuView->popup(view->tvMain->mapToGlobal(QPoint(60, 20)));
    ASSERT_TRUE(view->pmnuView->isVisible());
    EXPECT_TRUE(view->pmnuView->findChild<QAction*>("ObjectInformation1")->isEnabled());
    const QImage picture = view->pmnuView->grab().toImage();
    ASSERT_TRUE(
        picture.save(QString::fromStdString(testsupport::screenshotFile("TQZViewPopup.png"))));
    EXPECT_GT(picture.height(), 300);
    view->pmnuView->hide();

    const std::string before = viewertest::dumpView(*view);
    const std::string document = load.folder() + "/JsonReaderException.vnv";
    view->SaveViewDoc(document);
    view->close();
    // Lets waiting events run before the open views are counted.
    QApplication::processEvents();
    ASSERT_TRUE(openViews().empty());

    // No items are passed this time: the view's content has to come from the saved document.
    ASSERT_EQ(load.engine().NewWindow("View", document, "Main", nullptr, "Open"), "");
    ASSERT_EQ(openViews().size(), 1u);
    TQZView& again = *openViews().front();
    // Compares the whole dump, so any setting or node it covers that was lost in saving or opening
    // shows up as a difference.
    EXPECT_EQ(viewertest::dumpView(again), before);
    EXPECT_EQ(again.cbViewBy->currentText(), "Object");
    EXPECT_TRUE(again.rbDependencies->isChecked());
    EXPECT_TRUE(load.dialogs().texts().empty());
}

} // namespace
