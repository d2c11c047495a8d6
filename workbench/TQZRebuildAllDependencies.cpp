/*
 * Puts a yes/no question on screen and answers it alone when nobody does. The constructor lays out
 * fixed-size widgets and starts a one-second timer. A click, the Esc key or the end of the
 * countdown then sets Answer and closes the dialog, while any other way out leaves Answer at its
 * initial true. The decision therefore lies in Answer and not in the dialog's result code.
 */
#include "TQZRebuildAllDependencies.h"

#include "DialogSupport.h"

#include <platform/ClassRegistry.h>

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using workbench::boldLabel;

namespace {

// Each line as it stands, trailing blanks included.
const char* const kExplanation[] = {
    "If any earlier loaded file has dependencies to a new ",
    "added file and the earlier loaded file has not changed ",
    "this must be done to resolve the dependencies. ",
    "",
    "Example 1: ",
    "The added file is an include, copy, subroutine etc ",
    "that is used by many of the earlier loaded files. ",
    "If all those files are not changed and hence not reloaded ",
    "now, the answer must be Yes - Rebuild all dependencies.  ",
    "",
    "Example 2: ",
    "The added files are JCLs or main programs which are not ",
    "used by any earlier loaded files. In this case the ",
    "answer can be No.",
    "",
    "If only one added file comply with Example 1, the",
    "answer must be Yes - Rebuild all dependencies.  ",
    " ",
    "At any uncertanty about the added files usage from ",
    "earlier loaded files, Yes is recommended.",
};

} // namespace

TQZRebuildAllDependencies::TQZRebuildAllDependencies(QWidget* AOwner) : QDialog(AOwner) {
    // With CustomizeWindowHint and no title or close hint, the window asks for no title bar, which
    // leaves the buttons, the keys and the countdown as the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(329, 352);
    lblQuestion = boldLabel("lblQuestion", "New file(s) has been added. Rebuild all dependencies?",
                            this, QRect(8, 8, 313, 34));
    lblQuestion->setWordWrap(true);
    cbYes = new QPushButton("Yes", this);
    cbYes->setObjectName("cbYes");
    cbYes->setGeometry(72, 48, 75, 25);
    cbYes->setDefault(true);
    cbNo = new QPushButton("No", this);
    cbNo->setObjectName("cbNo");
    cbNo->setGeometry(182, 48, 75, 25);
    // One line, each label as wide as its text in the font the desktop gives,
    // so that no font cuts a word off; the count only ever gets shorter.
    lblTime1 = boldLabel("lblTime1", "Yes will be choosen in", this, QRect(48, 84, 0, 16));
    // The starting text must agree with the initial value of SecondsLeft, because the label is not
    // written from that field before the first tick.
    lblTimeCount = boldLabel("lblTimeCount", "120", this, QRect(0, 84, 0, 16));
    lblTime2 = boldLabel("lblTime2", "seconds", this, QRect(0, 84, 0, 16));
    // Each label starts 4 pixels after the end of the one before. If the first text is 110 wide,
    // the count starts at 48 + 110 + 4 = 162; if the count is 20 wide, "seconds" starts at 186.
    int left = lblTime1->x();
    for (QLabel* label : {lblTime1, lblTimeCount, lblTime2}) {
        label->setGeometry(left, label->y(), label->sizeHint().width(), label->height());
        left += label->width() + 4;
    }
    lblExplanation = boldLabel("lblExplanation", "Explanation:", this, QRect(8, 108, 120, 16));
    mmoExplanation = new QPlainTextEdit(this);
    mmoExplanation->setObjectName("mmoExplanation");
    mmoExplanation->setGeometry(8, 126, 313, 218);
    mmoExplanation->setReadOnly(true);
    // Without focus the text box stays out of the Tab order, so the keyboard moves between the two
    // buttons only.
    mmoExplanation->setFocusPolicy(Qt::NoFocus);
    mmoExplanation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList lines;
    for (const char* line : kExplanation)
        lines << QString::fromUtf8(line);
    mmoExplanation->setPlainText(lines.join('\n'));
    QPalette palette = mmoExplanation->palette();
    // Base is the background of a text widget. It takes the palette's colour for disabled text, so
    // the shade follows the desktop theme.
    palette.setColor(QPalette::Base, palette.color(QPalette::Disabled, QPalette::Text));
    mmoExplanation->setPalette(palette);

    connect(cbYes, &QPushButton::clicked, this, &TQZRebuildAllDependencies::cbYesClick);
    connect(cbNo, &QPushButton::clicked, this, &TQZRebuildAllDependencies::cbNoClick);
    TimerContinue = new QTimer(this);
    TimerContinue->setObjectName("TimerContinue");
    TimerContinue->setInterval(1000);
    connect(TimerContinue, &QTimer::timeout, this, &TQZRebuildAllDependencies::TimerContinueTimer);
    // The countdown starts with construction, not with the first showing, and ticks only while an
    // event loop runs.
    TimerContinue->start();
}

void TQZRebuildAllDependencies::cbYesClick() {
    // Set before accept(), which ends the modal run after which the caller reads Answer.
    Answer = true;
    accept();
}

void TQZRebuildAllDependencies::cbNoClick() {
    Answer = false;
    done(QDialog::Rejected);
}

// Left to itself QDialog turns Esc into reject(), which would close with Answer still true and so
// count as Yes. The early return keeps the base class from handling the key again.
void TQZRebuildAllDependencies::keyPressEvent(QKeyEvent* event) {
    // Esc is the No button's key; any other way of closing leaves the answer Yes.
    if (event->key() == Qt::Key_Escape) {
        cbNoClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TQZRebuildAllDependencies::TimerContinueTimer() {
    // Counting down comes before the test: the first tick shows 119, and the 120th shows 0 and
    // closes the dialog, about 120 seconds after the start.
    --SecondsLeft;
    lblTimeCount->setText(QString::number(SecondsLeft));
    if (SecondsLeft < 1) {
        Answer = true;
        // The dialog object still exists after accept(), so a running timer would go on counting
        // below zero.
        TimerContinue->stop();
        accept();
    }
}

namespace {

// After the base and the class, the template arguments list the constructor's parameter types, so
// a change to the constructor must be repeated here.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZRebuildAllDependencies, QWidget*>("TQZRebuildAllDependencies");
});

} // namespace
