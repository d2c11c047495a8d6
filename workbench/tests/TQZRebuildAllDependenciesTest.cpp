// The rebuild question: Yes, No, the keys, the countdown that answers Yes, and
// a screenshot.

#include "SettingsFixture.h"

#include <workbench/TQZRebuildAllDependencies.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// These tests drive the countdown by calling its tick handler directly, so 120 seconds pass
// without waiting on the real timer. Each test builds its own dialog, acts on it through real
// widgets or the handler, and then reads the public Answer field. Answer is already true before
// anyone acts, so a No has to change it, while Yes and an expired countdown leave it as it was.
TEST(TQZRebuildAllDependenciesTest, StartsAtYesWithTheCountdownRunning) {
    TQZRebuildAllDependencies question(nullptr);
    EXPECT_TRUE(question.Answer);
    EXPECT_EQ(question.SecondsLeft, 120);
    EXPECT_TRUE(question.TimerContinue->isActive());
    EXPECT_EQ(question.TimerContinue->interval(), 1000);
    auto* label = question.findChild<QLabel*>("lblQuestion");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "New file(s) has been added. Rebuild all dependencies?");
    EXPECT_EQ(question.findChild<QLabel*>("lblTime1")->text(), "Yes will be choosen in");
    EXPECT_EQ(question.findChild<QLabel*>("lblTimeCount")->text(), "120");
    EXPECT_EQ(question.findChild<QLabel*>("lblTime2")->text(), "seconds");
    QStringList lines = question.mmoExplanation->toPlainText().split('\n');
    // Splitting keeps empty parts, so blank lines in the explanation count towards the 20. The
    // size is asserted first because the checks below index as far as 17.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "If any earlier loaded file has dependencies to a new ");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[17], " ");
    EXPECT_TRUE(question.mmoExplanation->isReadOnly());
    EXPECT_TRUE(question.cbYes->isDefault());
}

TEST(TQZRebuildAllDependenciesTest, ButtonsAndKeysAnswer) {
    struct Case {
        const char* name;
        std::function<void(TQZRebuildAllDependencies&)> act;
        bool answer;
    };
    const Case cases[] = {
        {"yes-button", [](auto& q) { QTest::mouseClick(q.cbYes, Qt::LeftButton); }, true},
        {"no-button", [](auto& q) { QTest::mouseClick(q.cbNo, Qt::LeftButton); }, false},
        {"enter", [](auto& q) { QTest::keyClick(&q, Qt::Key_Return); }, true},
        {"escape", [](auto& q) { QTest::keyClick(&q, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, because an answered one is closed and keeps its Answer.
        TQZRebuildAllDependencies question(nullptr);
        question.show();
        // The window must really be on screen first; otherwise the isVisible check after the
        // action would pass without the dialog having closed itself.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        c.act(question);
        EXPECT_FALSE(question.isVisible());
        EXPECT_EQ(question.Answer, c.answer);
    }
}

TEST(TQZRebuildAllDependenciesTest, TheCountdownAnswersYesAtZero) {
    TQZRebuildAllDependencies question(nullptr);
    question.show();
    // From 120, 119 ticks leave 1 with the dialog still open. The 120th brings the label to 0 and
    // closes it, which pins the closing to zero and not to one tick earlier.
    for (int tick = 0; tick < 119; ++tick)
        question.TimerContinueTimer();
    EXPECT_TRUE(question.isVisible());
    EXPECT_EQ(question.lblTimeCount->text(), "1");
    question.TimerContinueTimer();
    EXPECT_EQ(question.lblTimeCount->text(), "0");
    EXPECT_FALSE(question.isVisible());
    EXPECT_TRUE(question.Answer);
}

TEST(TQZRebuildAllDependenciesTest, NoAfterAHundredSecondsStillAnswersNo) {
    TQZRebuildAllDependencies question(nullptr);
    question.show();
    // 100 ticks leave 20 seconds, so the dialog is still open and No can be clicked.
    for (int tick = 0; tick < 100; ++tick)
        question.TimerContinueTimer();
    QTest::mouseClick(question.cbNo, Qt::LeftButton);
    EXPECT_FALSE(question.Answer);
}

TEST(TQZRebuildAllDependenciesTest, AScreenshotShowsTheQuestionAndItsExplanation) {
    TQZRebuildAllDependencies question(nullptr);
    EXPECT_GT(settingstest::screenshot(question, "TQZRebuildAllDependencies"), 5000u);
    EXPECT_EQ(settingstest::cutOffLabels(question), std::vector<std::string>{});
    // The three time labels read as one line, left to right.
    EXPECT_EQ(question.lblTimeCount->y(), question.lblTime1->y());
    EXPECT_EQ(question.lblTime2->y(), question.lblTime1->y());
    // QRect's right() is the last pixel inside the label, so a strictly greater x means the labels
    // do not overlap.
    EXPECT_GT(question.lblTimeCount->x(), question.lblTime1->geometry().right());
    EXPECT_GT(question.lblTime2->x(), question.lblTimeCount->geometry().right());
    EXPECT_LE(question.lblTime2->geometry().right(), question.width());
}

} // namespace
