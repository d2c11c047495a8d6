// The criterion frames as real widgets: their controls, the choices carried by
// list entries, and Enter, which clicks the owner's "cbSearch" once and never
// reaches the control.

#include <core/TQZHideRow.h>
#include <core/TQZQueryRow.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with a search button, as the query window and the filter dialog have.
struct Owner {
    // The button is optional so that tests can show what Enter does without one. Its object name
    // matters, because the row has no other link to it.
    explicit Owner(bool withSearch) {
        if (withSearch) {
            search = new QPushButton("Search", &window);
            search->setObjectName("cbSearch");
        }
        row = new TQZQueryRow(&window);
        window.show();
    }
    // The window is a value and the parent of the other two, so Qt deletes the button and the row
    // with it. The pointers below own nothing.
    QWidget window;
    QPushButton* search = nullptr;
    TQZQueryRow* row = nullptr;
};

TEST(TQZQueryRowTest, TheDesignedLine) {
    QWidget owner;
    // The row is on the stack and also has a parent, so it must be declared after the owner. It is
    // then destroyed first and leaves the owner's child list. In the other order the owner would
    // try to delete a stack object.
    TQZQueryRow row(&owner);
    EXPECT_EQ(row.size(), QSize(648, 21));
    struct Control {
        const char* name;
        QRect geometry;
    };
    const Control controls[] = {{"cbAttribute", {13, 0, 177, 21}},
                                {"cbOperator", {199, 0, 109, 21}},
                                {"cbValue", {317, 0, 177, 21}}};
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        auto* found = row.findChild<QComboBox*>(control.name);
        // The next line uses the pointer, so a missing control has to end the test here.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->geometry(), control.geometry);
    }
    EXPECT_FALSE(row.cbAttribute->isEditable());
    EXPECT_EQ(row.cbAttribute->maxVisibleItems(), 9);
    EXPECT_TRUE(row.cbValue->isEditable());
    QStringList operators;
    for (int i = 0; i < row.cbOperator->count(); ++i)
        operators << row.cbOperator->itemText(i);
    // The order counts as well as the texts, because choices are attached to operators by index.
    // Index 1, for instance, is "contains".
    EXPECT_EQ(operators, QStringList({"equals", "contains", "begins with", "ends with"}));
    EXPECT_EQ(row.findChild<QLabel*>("lblBracketStart")->text(), "(");
    EXPECT_EQ(row.findChild<QLabel*>("lblBracketEnd")->text(), ")");
    EXPECT_TRUE(row.lblBracketStart->font().bold());
    EXPECT_EQ(row.lblBracketStart->font().pointSize(), 12);
    EXPECT_EQ(row.findChild<QRadioButton*>("rbAnd")->text(), "And");
    EXPECT_EQ(row.findChild<QRadioButton*>("rbOr")->text(), "Or");
    EXPECT_EQ(row.findChild<QRadioButton*>("rbEnd")->text(), "End");
    // A new row starts as the last one of its query, with "End" chosen and neither "And" nor "Or".
    EXPECT_TRUE(row.rbEnd->isChecked());
    EXPECT_FALSE(row.rbAnd->isChecked());
    EXPECT_EQ(row.RowIndex, 0);
    EXPECT_EQ(row.parent(), &owner);
}

// addChoice appends a new entry together with its choice, while attachChoice gives a choice to an
// entry that is already there, as the operators are. The values are table, field, type key and
// operator.
TEST(TQZQueryRowTest, EntriesCarryTheirChoices) {
    QWidget owner;
    TQZQueryRow row(&owner);
    row.addChoice(row.cbAttribute, "Word", TQZQueryRowChoice(8, 9, -1, opNone));
    row.addChoice(row.cbAttribute, "Object", TQZQueryRowChoice(3, 4, 2, opNone));
    row.attachChoice(row.cbOperator, 1, TQZQueryRowChoice(0, 0, 0, opContains));

    const TQZQueryRowChoice* object = row.choiceAt(row.cbAttribute, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Table, 3);
    EXPECT_EQ(object->Field, 4);
    EXPECT_EQ(object->TypeKey, 2);
    EXPECT_EQ(row.choiceAt(row.cbAttribute, 0)->TypeKey, -1);
    EXPECT_EQ(row.choiceAt(row.cbOperator, 1)->Operator, opContains);
    // Null has two causes: the entry exists but carries no choice, or, as with index 5 in a list
    // of two, there is no such entry. Callers have to check before using the result.
    EXPECT_EQ(row.choiceAt(row.cbOperator, 0), nullptr);
    EXPECT_EQ(row.choiceAt(row.cbAttribute, 5), nullptr);
}

TEST(TQZQueryRowTest, EnterInAListClicksTheOwnersSearchOnce) {
    struct Case {
        const char* control;
    };
    const Case cases[] = {{"cbValue"}, {"cbAttribute"}, {"cbOperator"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.control);
        // Each control gets a new window, so the click count starts at zero.
        Owner owner(true);
        QSignalSpy clicks(owner.search, &QPushButton::clicked);
        auto* control = owner.row->findChild<QComboBox*>(row.control);
        QTest::keyClick(control, Qt::Key_Return);
        // keyClick sends a press and a release, so a count of 1 also shows that the two together
        // search only once.
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_TRUE(owner.row->KeyHandled);
        // The Enter key of the number pad has its own key code and must work in the same way.
        QTest::keyClick(control, Qt::Key_Enter);
        EXPECT_EQ(clicks.count(), 2);
    }
}

TEST(TQZQueryRowTest, TheEnterThatSearchesNeverReachesTheValueBox) {
    Owner owner(true);
    QTest::keyClicks(owner.row->cbValue, "abc");
    QTest::keyClick(owner.row->cbValue, Qt::Key_Return);
    // An editable combo box would take the text into its list on Enter.
    EXPECT_EQ(owner.row->cbValue->count(), 0);
    EXPECT_EQ(owner.row->cbValue->currentText(), "abc");
}

TEST(TQZQueryRowTest, EnterWithoutASearchButtonDoesNothingAndIsDiscarded) {
    Owner owner(false);
    QTest::keyClicks(owner.row->cbValue, "abc");
    QTest::keyClick(owner.row->cbValue, Qt::Key_Return);
    // The key counts as handled even though nothing was clicked. That keeps it from the combo box,
    // whose list stays empty while the typed text remains.
    EXPECT_TRUE(owner.row->KeyHandled);
    EXPECT_EQ(owner.row->cbValue->count(), 0);
    EXPECT_EQ(owner.row->cbValue->currentText(), "abc");
}

// The flag describes the latest key only. Return sets it, and the "x" that follows has to clear it
// and still reach the box. The count stays at 1, so typing doesn't search.
TEST(TQZQueryRowTest, OtherKeysClearTheFlagAndAreTyped) {
    Owner owner(true);
    QSignalSpy clicks(owner.search, &QPushButton::clicked);
    QTest::keyClick(owner.row->cbValue, Qt::Key_Return);
    ASSERT_TRUE(owner.row->KeyHandled);
    QTest::keyClicks(owner.row->cbValue, "x");
    EXPECT_FALSE(owner.row->KeyHandled);
    EXPECT_EQ(owner.row->cbValue->currentText(), "x");
    EXPECT_EQ(clicks.count(), 1);
}

// On a radio button the release starts the search and not the press, so the count is checked
// between the two.
TEST(TQZQueryRowTest, ReleasingEnterOnARadioButtonSearchesOnce) {
    for (const char* name : {"rbAnd", "rbOr", "rbEnd"}) {
        SCOPED_TRACE(name);
        Owner owner(true);
        QSignalSpy clicks(owner.search, &QPushButton::clicked);
        auto* radio = owner.row->findChild<QRadioButton*>(name);
        QTest::keyPress(radio, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 0);
        QTest::keyRelease(radio, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1);
        // A key held down repeats its release; only the real one counts.
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", true);
        // sendEvent delivers the event before it returns and doesn't take ownership, so the event
        // can be on the stack and the count can be read straight away.
        QCoreApplication::sendEvent(radio, &repeat);
        EXPECT_EQ(clicks.count(), 1);
    }
}

// This row has a plain text field in place of the three lists, and the test looks only for "And"
// and "End" as its links. Like the query row, it starts with "End" chosen.
TEST(TQZHideRowTest, TheDesignedCondition) {
    QWidget owner;
    TQZHideRow row(&owner);
    EXPECT_EQ(row.size(), QSize(645, 21));
    auto* label = row.findChild<QLabel*>("lblText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Hide Line of Code in Statements containing:");
    EXPECT_TRUE(label->font().bold());
    auto* contains = row.findChild<QLineEdit*>("edtContains");
    ASSERT_NE(contains, nullptr);
    EXPECT_EQ(contains->geometry(), QRect(260, 0, 281, 21));
    EXPECT_EQ(row.findChild<QRadioButton*>("rbAnd")->text(), "And");
    EXPECT_TRUE(row.rbAnd->font().bold());
    EXPECT_EQ(row.findChild<QRadioButton*>("rbEnd")->text(), "End");
    EXPECT_TRUE(row.rbEnd->isChecked());
    EXPECT_EQ(row.RowIndex, 0);
}

} // namespace
