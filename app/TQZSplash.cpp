/*
 * Shows a borderless picture in the middle of the primary screen and a wait cursor, driven by two
 * timers. TimerShow runs from construction and stops itself at its first tick; TimerClose is
 * started from outside. Hiding does not delete the widget, which stays with its owner.
 */
#include "TQZSplash.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QTimer>

TQZSplash::TQZSplash(QWidget* Owner)
    : QWidget(Owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The extra 4 leave a 2-pixel margin on each side of the image, which starts at (2, 2).
    setFixedSize(445 + 4, 269 + 4);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(2, 2, 445, 269);
    Image1->setAlignment(Qt::AlignCenter);
    QFont font = Image1->font();
    font.setPointSize(24);
    font.setBold(true);
    Image1->setFont(font);
    Image1->setText("Veltrane");
    Image1->setStyleSheet("background: #1f3b57; color: white;");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    TimerShow = new QTimer(this);
    TimerShow->setObjectName("TimerShow");
    TimerShow->setInterval(10);
    TimerShow->setSingleShot(false);
    connect(TimerShow, &QTimer::timeout, this, &TQZSplash::TimerShowOnTimer);
    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    TimerClose->setInterval(3000);
    connect(TimerClose, &QTimer::timeout, this, &TQZSplash::TimerCloseOnTimer);
    TimerShow->start();
}

void TQZSplash::TimerShowOnTimer() {
    show();
    TimerShow->stop();
    // Qt stacks override cursors, so the flag pairs each set with exactly one restore.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_waitCursor = true;
    }
}

void TQZSplash::TimerCloseOnTimer() {
    TimerClose->stop();
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    hide();
}
