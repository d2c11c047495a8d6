// The root-item filter dialog on the offscreen platform, over a real source
// database: its layout, what a person picks, types and clicks in its rows, the
// keys, and that it never gives up a use of the view's connection.

#include "ViewFixture.h"

#include <viewer/TQZFilter.h>

#include <core/TQZQueryRow.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace {

class TQZFilterTest : public ViewFixture {
protected:
    TQZFilterTest() : filter(std::make_unique<TQZFilter>(nullptr, db)) {}

    TQZQueryRow& row(int index) { return *filter->GetQueryRow(index); }
    // What a person does to fill the last row.
    void fill(const QString& attribute, const QString& op, const QString& value) {
        TQZQueryRow& last = row(static_cast<int>(filter->Rows.size()) - 1);
        last.cbAttribute->setCurrentIndex(last.cbAttribute->findText(attribute));
        last.cbOperator->setCurrentIndex(last.cbOperator->findText(op));
        last.cbValue->setFocus();
        QTest::keyClicks(last.cbValue, value);
    }
    // isVisibleTo(frame) asks whether a label would show if its row did, which works in the tests
    // that do not open the dialog; isVisible() would be false there for both brackets.
    std::vector<std::string> shownBrackets() {
        std::vector<std::string> shown;
        for (TQZQueryRow* frame : filter->Rows) {
            std::string text = frame->lblBracketStart->isVisibleTo(frame) ? "(" : "";
            if (frame->lblBracketEnd->isVisibleTo(frame))
                text += text.empty() ? ")" : " )";
            shown.push_back(text);
        }
        return shown;
    }

    std::unique_ptr<TQZFilter> filter;
};

TEST_F(TQZFilterTest, TheDialogAsDesigned) {
    EXPECT_EQ(filter->windowTitle(), "RootItem Filter");
    EXPECT_EQ(filter->size(), QSize(682, 200));
    EXPECT_EQ(filter->gbWhere->title(), " Show only: ");
    EXPECT_TRUE(filter->gbWhere->font().bold());
    EXPECT_EQ(filter->gbWhere->geometry(), QRect(4, 4, 675, 157));
    EXPECT_EQ(filter->frWhere->objectName(), "frWhere");
    EXPECT_EQ(filter->frWhere->parentWidget(), filter->gbWhere);
    EXPECT_EQ(filter->frWhere->geometry(), QRect(2, 22, 670, 110));
    EXPECT_EQ(filter->cbCaseSensitive->text(), "Case sensitive");
    EXPECT_FALSE(filter->cbCaseSensitive->isChecked());
    EXPECT_EQ(filter->cbCaseSensitive->pos(), QPoint(12, 134));
    const struct {
        QPushButton* button;
        const char* caption;
        int left;
    } buttons[] = {{filter->cbClear, "Clear", 424},
                   {filter->cbApply, "Apply", 508},
                   {filter->cbCancel, "Cancel", 592}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 166, 73, 25));
        EXPECT_FALSE(b.button->icon().isNull());
    }
    // As the default button, Apply is what Enter presses in the dialog.
    EXPECT_TRUE(filter->cbApply->isDefault());
    EXPECT_TRUE(filter->Rows.empty());
    EXPECT_EQ(filter->WhereClause().Count(), 0);
    EXPECT_EQ(filter->FilterResult(), "");
}

TEST_F(TQZFilterTest, TheFirstOpeningShowsOneEmptyRowAndApplyingItClears) {
    filter->show();
    // InitFilter finds no rows and makes one. An untouched row is not held to the checks on
    // operator and value that later tests meet; applying it means no condition at all and gives
    // Cleared.
    filter->InitFilter("Object");
    ASSERT_EQ(filter->Rows.size(), 1u);
    TQZQueryRow& first = row(0);
    EXPECT_EQ(first.RowIndex, 0);
    EXPECT_EQ(first.pos(), QPoint(4, 0));
    EXPECT_TRUE(first.rbEnd->isChecked());
    EXPECT_EQ(first.cbAttribute->count(), 11);
    EXPECT_EQ(first.cbAttribute->currentIndex(), -1);
    EXPECT_EQ(first.cbOperator->count(), 4);
    EXPECT_EQ(first.choiceAt(first.cbOperator, 2)->Operator, opBeginsWith);
    EXPECT_EQ(first.choiceAt(first.cbAttribute, 4)->Table, db->GetTable("QZOBJECT"));
    EXPECT_EQ(shownBrackets(), std::vector<std::string>{""});
    filter->cbApply->click();
    EXPECT_EQ(filter->FilterResult(), "Cleared");
    EXPECT_FALSE(filter->isVisible());
}

TEST_F(TQZFilterTest, APersonBuildsRowsWithAndAndOr) {
    filter->InitFilter("Data");
    fill("Entrys Name", "equals", "RUN");
    // A row's And or Or button opens the next row below it, so fill() then works on the new one.
    row(0).rbAnd->click();
    ASSERT_EQ(filter->Rows.size(), 2u);
    EXPECT_EQ(row(1).pos(), QPoint(4, 22));
    fill("Objects Name", "begins with", "CUST");
    row(1).rbOr->click();
    ASSERT_EQ(filter->Rows.size(), 3u);
    fill("Line of Code", "contains", "RUN");
    // Brackets group neighbours joined by And: rows 0 and 1 share a pair, and the row after the Or
    // has a pair to itself. The whole reads (RUN and CUST) or (RUN).
    EXPECT_EQ(shownBrackets(), (std::vector<std::string>{"(", ")", "( )"}));
    // The history holds each earlier value once, in every row's list.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(row(k).cbValue->count(), 2) << k;
        EXPECT_EQ(row(k).cbValue->itemText(0), "RUN");
        EXPECT_EQ(row(k).cbValue->itemText(1), "CUST");
    }
    EXPECT_EQ(row(2).cbValue->currentText(), "RUN");
    ASSERT_TRUE(filter->cbApplyClick(nullptr));
    const TQZWhereClause& clause = filter->WhereClause();
    ASSERT_EQ(clause.Count(), 3);
    EXPECT_EQ(clause.GetTable(1), db->GetTable("QZOBJECT"));
    // The link is kept on the later condition: the And clicked in row 0 is found at index 1, the
    // Or of row 1 at index 2.
    EXPECT_TRUE(clause.GetAnd_Previous(1));
    EXPECT_FALSE(clause.GetAnd_Previous(2));
    EXPECT_EQ(clause.GetOperator(2), opContains);
    EXPECT_EQ(clause.GetValueString(1), "CUST");
    EXPECT_EQ(filter->FilterResult(), "Changed");
}

TEST_F(TQZFilterTest, OrWithoutOperatorSaysSoAndChecksEndAgain) {
    filter->show();
    filter->InitFilter("Object");
    row(0).cbAttribute->setCurrentIndex(4);
    // With the operator missing, the click is taken back: no second row, End checked again, and
    // the focus on the field to fill.
    row(0).rbOr->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Operator is required"});
    EXPECT_TRUE(row(0).rbEnd->isChecked());
    EXPECT_EQ(filter->Rows.size(), 1u);
    EXPECT_EQ(filter->focusWidget(), row(0).cbOperator);
}

TEST_F(TQZFilterTest, EndOnTheSecondOfFourRowsRemovesTheOtherTwo) {
    for (const char* value : {"A", "B", "C", "D"})
        filter->AddFilterRow(4, 0, value, 1);
    ASSERT_EQ(filter->Rows.size(), 4u);
    row(1).rbEnd->click();
    EXPECT_EQ(filter->Rows.size(), 2u);
    // Rows has already dropped the two; this checks that the widgets are gone as well, at once and
    // not after a later turn of the event loop.
    EXPECT_EQ(filter->findChildren<TQZQueryRow*>().size(), 2);
    EXPECT_EQ(row(1).cbValue->currentText(), "B");
    EXPECT_EQ(shownBrackets(), (std::vector<std::string>{"(", ")"}));
}

TEST_F(TQZFilterTest, FilesNameSetByProgramStaysWhenItsListOpensAtCode) {
    filter->AddFilterRow(viewer::kFilesName, 0, "A.cs", 0);
    filter->InitFilter("Code");
    filter->show();
    QComboBox* list = row(0).cbAttribute;
    // The click opens the list, which must not lose a choice set beforehand. At Code it has 9
    // entries against 11 at Object, and Files Name stands last, at index 8.
    QTest::mouseClick(list, Qt::LeftButton);
    list->hidePopup();
    EXPECT_EQ(list->count(), 9);
    EXPECT_EQ(list->currentIndex(), 8);
    EXPECT_EQ(list->currentText(), "Files Name");
    EXPECT_EQ(list->itemText(7), "Line of Code");
    EXPECT_EQ(row(0).choiceAt(list, 8)->Table, db->GetTable("QZFILE"));
}

TEST_F(TQZFilterTest, ARowNotOfferedAtTheLevelIsDisabledAndStillApplied) {
    filter->AddFilterRow(7, 1, "MOVE", 0);
    filter->InitFilter("Object");
    EXPECT_FALSE(row(0).cbAttribute->isEnabled());
    EXPECT_FALSE(row(0).cbOperator->isEnabled());
    EXPECT_FALSE(row(0).cbValue->isEnabled());
    // The And button stays usable, so further rows can be added behind a locked one.
    EXPECT_TRUE(row(0).rbAnd->isEnabled());
    EXPECT_EQ(row(0).cbAttribute->currentText(), "Line of Code");
    // Being locked does not drop the row: its condition reaches the clause with table QZROW.
    ASSERT_TRUE(filter->cbApplyClick(nullptr));
    EXPECT_EQ(filter->WhereClause().GetTable(0), db->GetTable("QZROW"));
}

TEST_F(TQZFilterTest, ARefusedApplyThenCancelKeepsTheFilterLastApplied) {
    filter->AddFilterRow(4, 0, "CUST", 0);
    ASSERT_TRUE(filter->cbApplyClick(nullptr));
    filter->show();
    filter->InitFilter("Object");
    row(0).rbOr->click();
    // Makes an invalid second row: attribute and operator are set, the value stays empty.
    fill("Entrys Name", "equals", "");
    filter->cbApply->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"At least one character is required for Value"});
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->focusWidget(), row(1).cbValue);
    filter->cbCancel->click();
    EXPECT_FALSE(filter->isVisible());
    // Rows and clause are two separate states. The refused Apply did not touch the clause, so
    // after Cancel it still holds CUST alone while the rows keep the unfinished second one.
    EXPECT_EQ(filter->FilterResult(), "");
    ASSERT_EQ(filter->WhereClause().Count(), 1);
    EXPECT_EQ(filter->WhereClause().GetValueString(0), "CUST");
    // Cancel leaves the rows as they were edited.
    EXPECT_EQ(filter->Rows.size(), 2u);
}

TEST_F(TQZFilterTest, EscapePressesClearAndTheCaseOptionIsNotUndone) {
    filter->AddFilterRow(4, 0, "A", 0);
    filter->AddFilterRow(6, 0, "B", 1);
    ASSERT_TRUE(filter->cbApplyClick(nullptr));
    filter->show();
    filter->InitFilter("Entry");
    filter->cbCaseSensitive->click();
    EXPECT_TRUE(filter->CaseSensitive());
    // Escape does not close this dialog as it would a plain QDialog. It takes effect at once on
    // the clause and leaves one empty row.
    QTest::keyClick(filter.get(), Qt::Key_Escape);
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->FilterResult(), "Cleared");
    EXPECT_EQ(filter->WhereClause().Count(), 0);
    ASSERT_EQ(filter->Rows.size(), 1u);
    EXPECT_EQ(row(0).cbAttribute->currentIndex(), -1);
    EXPECT_EQ(row(0).cbValue->currentText(), "");
    filter->cbCancel->click();
    // Cancel does not bring the cleared conditions back, so the result stays Cleared, whereas
    // after a refused Apply it was empty.
    EXPECT_EQ(filter->FilterResult(), "Cleared");
    EXPECT_TRUE(filter->CaseSensitive());
}

TEST_F(TQZFilterTest, FreeingTheDialogGivesUpNoUseOfTheConnection) {
    // Read after the fixture has made the dialog, so a count lowered while freeing it would show
    // as a difference.
    const std::int32_t uses = db->ConnectCount;
    filter->InitFilter("Object");
    filter.reset();
    EXPECT_EQ(db->ConnectCount, uses);
}

} // namespace
