// The Repositories dialog: its fixed list, the empty path grid, and both
// buttons closing it without storing anything.

#include "SettingsFixture.h"

#include <workbench/TQZRepositories.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

using RepositoriesTest = settingstest::SettingsTest;

// The dialog is checked through its object names and visible state, first as it opens and then as
// each button closes it. The fixture supplies a home folder and a record of message texts, and
// both must still be empty after a close, even when a box was ticked beforehand.
TEST_F(RepositoriesTest, ShowsTheFixedListAndAnEmptyPathGrid) {
    TQZRepositories dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Repositories");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "Repository:");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label2")->text(), "Path(s):");
    auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
    ASSERT_NE(list, nullptr);
    const std::vector<QString> expected = {"OMNIS", "PoweBuilder", "PVCS", "Visual SourceSafe"};
    // Asserting the count first keeps the loop from indexing past the end of expected.
    ASSERT_EQ(list->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->item(i)->text(), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
        // An unchecked state alone does not show that the user can tick the item; that takes this
        // flag.
        EXPECT_TRUE(list->item(i)->flags() & Qt::ItemIsUserCheckable);
    }
    auto* grid = dialog.findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    // No rows, yet the column header exists, so the grid is empty but already laid out.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Path");
    EXPECT_EQ(grid->columnWidth(0), 122);
    EXPECT_EQ(dialog.findChild<QPushButton*>("ConfirmButton")->text(), "Save");
    EXPECT_EQ(dialog.findChild<QPushButton*>("BitBtn1")->text(), "Cancel");
    EXPECT_GT(settingstest::screenshot(dialog, "TQZRepositories"), 3000u);
}

TEST_F(RepositoriesTest, BothButtonsCloseAndNothingIsStored) {
    // Save and Cancel go through the same steps and must meet the same expectations, each on its
    // own dialog.
    for (const char* button : {"ConfirmButton", "BitBtn1"}) {
        SCOPED_TRACE(button);
        TQZRepositories dialog(nullptr);
        dialog.show();
        // Ticking the third entry, PVCS, gives the dialog a change it could have stored, so the
        // empty folder checked below means something.
        dialog.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        dialog.findChild<QPushButton*>(button)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(std::filesystem::is_empty(home.path()));
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

} // namespace
