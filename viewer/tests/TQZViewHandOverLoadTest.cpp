// A view opened through the engine on one object of real C# sources, handed
// over as the object information sends it: the view comes up at the object's
// level with the filter on, its filter selects exactly that object, and a
// picture of the filter dialog is kept.

#include "JsonExceptions.h"

#include <viewer/TQZFilter.h>
#include <viewer/TQZView.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>
#include <core/TQZQueryRow.h>

#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TQZView* openView() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<TQZView*>(window))
            return view;
    return nullptr;
}

TEST(TQZViewHandOverLoadTest, AnObjectHandedOverBecomesTheViewsFilter) {
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    const TQZItem exception = viewertest::loadJsonExceptions(load);
    ASSERT_GT(exception.ObjectID, 0);
    TQZDataAccessInterface& db = load.db();
    const std::int32_t objects = db.GetTable("QZOBJECT");
    const std::int32_t fileID = db.GetField(objects, "QZFileID");
    const std::int32_t objectID = db.GetField(objects, "QZObjectID");
    const std::int32_t file = exception.FileID;
    const std::int32_t object = exception.ObjectID;

    TQZItems items;
    items.AddItem(file, 0, 0, 0, 0, object, 0, 0, 0);
    ASSERT_EQ(load.engine().NewWindow("View", "", "Main", &items, "DependenciesTopDown"), "");
    TQZView* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->cbViewBy->currentText(), "Object");
    EXPECT_TRUE(view->rbDependencies->isChecked());
    EXPECT_TRUE(view->rbTopDown->isChecked());
    EXPECT_TRUE(view->rbFilterOn->isChecked());
    TQZFilter& filter = *view->FilterDialog;
    ASSERT_FALSE(filter.Rows.empty());
    EXPECT_EQ(filter.GetQueryRow(0)->cbAttribute->currentText(), "Objects Name");
    EXPECT_EQ(filter.GetQueryRow(0)->cbOperator->currentText(), "equals");
    // The name as the source database holds it.
    EXPECT_EQ(filter.GetQueryRow(0)->cbValue->currentText().toStdString(), "JSONREADEREXCEPTION");
    EXPECT_TRUE(filter.CaseSensitive());

    ASSERT_FALSE(view->ObjectFilterWhere.empty());
    ASSERT_TRUE(db.SelectBegin(objects, view->ObjectFilterWhere)) << view->ObjectFilterWhere;
    EXPECT_EQ(db.GetFieldValue(objects, fileID).toInt32(), file);
    EXPECT_EQ(db.GetFieldValue(objects, objectID).toInt32(), object);
    EXPECT_FALSE(db.SelectNext(objects)) << view->ObjectFilterWhere;
    EXPECT_TRUE(load.dialogs().texts().empty());

    // The dialog as a person opens it at this level, with two rows more.
    filter.InitFilter("Object");
    while (filter.Rows.size() < 2)
        filter.AddFilterRow(6, 1, "Json", 1);
    filter.AddFilterRow(10, 3, "Exception.cs", 2);
    filter.show();
    const QImage picture = filter.grab().toImage();
    ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::screenshotFile("TQZFilter.png"))));
    EXPECT_EQ(picture.size(), QSize(682, 200));
    filter.hide();
}

} // namespace
