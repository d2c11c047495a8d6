// The pieces the settings dialogs share: how they take up and let go of an
// engine store, the bold captions over plain controls, the language list, the
// failure of a handler shown instead of thrown, the end of a close, and the
// source database a dialog starts on.

#include "SettingsFixture.h"

#include <workbench/DialogSupport.h>
#include <workbench/StoreEditing.h>

#include <platform/Exception.h>

#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

namespace {

using settingstest::Db;
using settingstest::SettingsTest;

// Each test starts on three rows of which only A is marked default. The store is a member with an
// initializer, so it exists before the constructor body fills it, although it is declared further
// down.
class DialogSupportTest : public SettingsTest {
protected:
    DialogSupportTest() {
        settingstest::fill(store, {{"A", "OLEuc", "a", true}, {"B", "OLEuc", "b", false},
                                   {"C", "OLEuc", "c", false}});
    }
    platform::MemoryTable store = settingstest::designedDatabases();
};

// The filter lets only C through when the edit begins. Row 2 reading "c" again at the end shows
// that the edit was dropped and not posted on the way to the first row.
TEST_F(DialogSupportTest, OpeningShowsEveryRowOnTheFirstAndDropsAPendingEdit) {
    store.setFilterEquals("QZ_DBNAME", platform::Variant(std::string("C")));
    store.setFiltered(true);
    store.edit();
    store.setFieldValue("QZ_DBCONNSTRING", std::string("edited"));
    workbench::openAllRows(store);
    EXPECT_EQ(store.state(), platform::MemoryTable::State::Browse);
    EXPECT_FALSE(store.filtered());
    EXPECT_EQ(store.recordCount(), 3u);
    EXPECT_EQ(store.fieldValue("QZ_DBNAME").toString(), "A");
    EXPECT_EQ(settingstest::rowsOf(store)[2], (Db{"C", "OLEuc", "c", false}));
}

TEST_F(DialogSupportTest, TheFirstDatabaseIsTheOwnersOrElseTheFirstMarkedDefault) {
    struct Case {
        const char* name;
        std::vector<Db> rows;
        const char* owner;
        const char* first;
    };
    // An owner's name is returned as it stands, even when the store lacks it: "Gone" wins over the
    // marked B. Only an empty owner leads to the default mark, and without any mark the result is
    // empty.
    const Case cases[] = {
        {"owner", {{"A", "OLEuc", "a", false}, {"B", "OLEuc", "b", true}}, "A", "A"},
        {"owner-not-in-the-store", {{"B", "OLEuc", "b", true}}, "Gone", "Gone"},
        {"no-owner-takes-the-default",
         {{"A", "OLEuc", "a", false}, {"B", "OLEuc", "b", true}, {"C", "OLEuc", "c", false}},
         "",
         "B"},
        {"two-marked-take-the-first",
         {{"A", "OLEuc", "a", false}, {"B", "OLEuc", "b", true}, {"C", "OLEuc", "c", true}},
         "",
         "B"},
        {"none-marked", {{"A", "OLEuc", "a", false}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryTable databases = settingstest::designedDatabases();
        settingstest::fill(databases, c.rows);
        // A filter left by another look-up hides no row.
        databases.setFilterEquals("QZ_DBNAME", platform::Variant(std::string("A")));
        databases.setFiltered(true);
        // The filter still lets only A through here, so the cases that expect B fail if the search
        // respects it.
        EXPECT_EQ(workbench::firstDatabase(databases, c.owner), c.first);
    }
}

TEST_F(DialogSupportTest, OpeningAClosedStoreOpensIt) {
    store.close();
    workbench::openAllRows(store);
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.state(), platform::MemoryTable::State::Browse);
}

// The appended row D was never posted, so dropping the edit removes the whole row and the count is
// 3 again, not 4.
TEST_F(DialogSupportTest, LettingGoDropsOnlyAPendingEdit) {
    store.append();
    store.setFieldValue("QZ_DBNAME", std::string("D"));
    workbench::dropPendingEdit(store);
    EXPECT_EQ(store.state(), platform::MemoryTable::State::Browse);
    EXPECT_EQ(store.recordCount(), 3u);
    // Neither a store at rest nor a closed one is touched, and nothing throws.
    workbench::dropPendingEdit(store);
    EXPECT_EQ(store.recordCount(), 3u);
    store.close();
    workbench::dropPendingEdit(store);
    EXPECT_FALSE(store.isOpen());
}

// Qt hands a parent's font down to children that set none of their own, so making the group bold
// would also embolden the label and the edit inside it. The test holds them to the dialog's plain
// font.
TEST_F(DialogSupportTest, OnlyTheGroupCaptionIsBold) {
    QDialog dialog;
    auto* group = new QGroupBox("Caption", &dialog);
    auto* label = new QLabel("Label", group);
    auto* edit = new QLineEdit(group);
    auto* outside = new QLabel("Outside", &dialog);
    workbench::boldCaption(group);
    EXPECT_TRUE(group->font().bold());
    EXPECT_FALSE(label->font().bold());
    EXPECT_FALSE(edit->font().bold());
    EXPECT_FALSE(outside->font().bold());
    // Family and size are compared as well, because keeping the children plain must not give them
    // some other font.
    EXPECT_EQ(label->font().family(), dialog.font().family());
    EXPECT_EQ(label->font().pointSize(), dialog.font().pointSize());
}

TEST_F(DialogSupportTest, NamesFillTheListWithTheFirstCurrentAndNoSignal) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        int current;
    };
    const Case cases[] = {{"some", {"COBOL", "Java", "Natural"}, 0}, {"none", {}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QListWidget list;
        // Connected before the list is filled, so that a signal sent during the filling would be
        // counted.
        QSignalSpy chosen(&list, &QListWidget::currentTextChanged);
        workbench::showNames(&list, c.names);
        ASSERT_EQ(list.count(), static_cast<int>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(list.item(static_cast<int>(i))->text().toStdString(), c.names[i]);
        // Qt reports row -1 when there is no current item, which is what the empty list must give.
        EXPECT_EQ(list.currentRow(), c.current);
        EXPECT_EQ(chosen.count(), 0);
    }
}

// The exception has to end inside runGuarded, with its message shown unchanged as an error.
TEST_F(DialogSupportTest, AFailingHandlerIsShownAsAnErrorAndGoesNoFurther) {
    bool after = false;
    EXPECT_NO_THROW(workbench::runGuarded([&] {
        throw platform::Exception("TQZEditors.cbSaveClick: disk full");
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"TQZEditors.cbSaveClick: disk full"});
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Error);
    // A handler that succeeds runs to its end and adds no message, so the count stays at 1.
    workbench::runGuarded([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST_F(DialogSupportTest, ARefusedCloseKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        bool canClose;
        bool accepted;
        int result;
    };
    const Case cases[] = {{"refused", false, false, -1},
                          {"allowed", true, true, QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        // -1 is neither Rejected (0) nor Accepted (1), so a result that is still -1 proves that
        // the refused close left it alone.
        dialog.setResult(-1);
        dialog.show();
        // A new QCloseEvent starts out accepted, so the refused case passes only if finishClose
        // ignores it explicitly.
        QCloseEvent event;
        workbench::finishClose(dialog, &event, c.canClose);
        EXPECT_EQ(event.isAccepted(), c.accepted);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
    }
}

} // namespace
