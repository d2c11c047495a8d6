// The duplicate chooser keeps its two lists on the same line, whichever list the
// user touches, and every way of ending it leaves the line then selected; and a
// screenshot.

#include "SettingsFixture.h"

#include <workbench/TQZChooseDuplicate.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests a chooser in which a line of the object list and the same line of the file list belong to
// one candidate. The fixture gives both lists four lines, selects the first in each and shows the
// window, so that mouse events can be aimed at real item positions. The tests click or press in
// one list, or close the window, and compare both selections with chosenLine(). Selecting a line
// by code does not reach the other list until a mouse event follows. The step that copies the
// selection, keepInStep(), is also tested alone with lists of different length.
class TQZChooseDuplicateTest : public ::testing::Test {
protected:
    TQZChooseDuplicateTest() {
        for (int i = 1; i <= 4; ++i) {
            chooser.lbChooseObject->addItem(QString("OBJ%1 [NAT-PGM]").arg(i));
            chooser.lbChooseFileName->addItem(QString("/src/FILE%1.NSP").arg(i));
        }
        chooser.lbChooseObject->setCurrentRow(0);
        chooser.lbChooseFileName->setCurrentRow(0);
        chooser.show();
    }
    // Answers -1 both for no selection and for several selected lines, so a list that kept its old
    // line beside the new one fails the comparison.
    static int selected(const QListWidget* list) {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.size() == 1 ? list->row(items.front()) : -1;
    }
    // The rectangle is in viewport coordinates, which is why the mouse events are sent to
    // viewport() and not to the list.
    static QPoint lineCentre(QListWidget* list, int line) {
        return list->visualItemRect(list->item(line)).center();
    }

    TQZChooseDuplicate chooser{nullptr};
};

TEST_F(TQZChooseDuplicateTest, TheDesignedComponents) {
    EXPECT_EQ(chooser.windowTitle(), "Duplicate Object Names");
    EXPECT_EQ(chooser.findChild<QLabel*>("lblChoose")->text(),
              "More than one Object match this Name, choose one:");
    EXPECT_TRUE(chooser.lblChoose->font().bold());
    ASSERT_NE(chooser.findChild<QListWidget*>("lbChooseObject"), nullptr);
    ASSERT_NE(chooser.findChild<QListWidget*>("lbChooseFileName"), nullptr);
    EXPECT_EQ(chooser.findChild<QPushButton*>("cbOK")->text(), "OK");
    EXPECT_TRUE(chooser.cbOK->isDefault());
    EXPECT_EQ(chooser.lbChooseObject->width(), 266);
    EXPECT_EQ(chooser.lbChooseFileName->width(), 689);
}

// The 0 is the line selected when the fixture was set up; OK adds no choice of its own.
TEST_F(TQZChooseDuplicateTest, ClosingUntouchedChoosesTheFirstLine) {
    chooser.cbOK->click();
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.chosenLine(), 0);
}

TEST_F(TQZChooseDuplicateTest, AClickOnEitherListSelectsTheSameLineInTheOther) {
    QTest::mouseClick(chooser.lbChooseFileName->viewport(), Qt::LeftButton, {},
                      lineCentre(chooser.lbChooseFileName, 2));
    EXPECT_EQ(selected(chooser.lbChooseFileName), 2);
    EXPECT_EQ(selected(chooser.lbChooseObject), 2);
    EXPECT_EQ(chooser.chosenLine(), 2);
    QTest::mouseClick(chooser.lbChooseObject->viewport(), Qt::LeftButton, {},
                      lineCentre(chooser.lbChooseObject, 1));
    EXPECT_EQ(selected(chooser.lbChooseObject), 1);
    EXPECT_EQ(selected(chooser.lbChooseFileName), 1);
    // Closed without OK, and the line last clicked still counts.
    chooser.close();
    EXPECT_EQ(chooser.chosenLine(), 1);
}

TEST_F(TQZChooseDuplicateTest, APressOfAnyButtonKeepsTheListsInStep) {
    // The right button selects nothing by itself; a line selected otherwise follows.
    chooser.lbChooseFileName->setCurrentRow(3);
    EXPECT_EQ(selected(chooser.lbChooseObject), 0);
    QTest::mousePress(chooser.lbChooseFileName->viewport(), Qt::RightButton, {},
                      lineCentre(chooser.lbChooseFileName, 3));
    EXPECT_EQ(selected(chooser.lbChooseObject), 3);
}

TEST_F(TQZChooseDuplicateTest, ADoubleClickChoosesTheLineUnderTheMouseAndCloses) {
    // A double-click is a click and a second press that the list takes as double.
    const QPoint line = lineCentre(chooser.lbChooseFileName, 3);
    QTest::mouseClick(chooser.lbChooseFileName->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(chooser.lbChooseFileName->viewport(), Qt::LeftButton, {}, line);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.chosenLine(), 3);
}

TEST_F(TQZChooseDuplicateTest, AScreenshotShowsBothListsAndOK) {
    EXPECT_GT(settingstest::screenshot(chooser, "TQZChooseDuplicate"), 3000u);
    EXPECT_EQ(settingstest::cutOffLabels(chooser), std::vector<std::string>{});
}

TEST(TQZChooseDuplicateStepTest, KeepingInStepTouchesOnlyTheOtherList) {
    QListWidget from;
    QListWidget to;
    from.addItems({"a", "b", "c"});
    to.addItems({"x", "y"});
    // Nothing selected in From: To stays as it is.
    to.setCurrentRow(1);
    TQZChooseDuplicate::keepInStep(from, to);
    EXPECT_EQ(to.currentRow(), 1);
    // A line beyond the other list's end selects nothing there.
    from.setCurrentRow(2);
    TQZChooseDuplicate::keepInStep(from, to);
    EXPECT_TRUE(to.item(1)->isSelected());
    from.setCurrentRow(0);
    TQZChooseDuplicate::keepInStep(from, to);
    EXPECT_TRUE(to.item(0)->isSelected());
    // The old line must lose its selection when the new one gets it.
    EXPECT_FALSE(to.item(1)->isSelected());
    EXPECT_EQ(from.currentRow(), 0);
}

} // namespace
