#pragma once
// The picture shown while the program starts: it appears 10 ms after it is made
// (as soon as events run) and goes 3 s after a start that succeeded.

#include <QWidget>

class QLabel;
class QTimer;

class TQZSplash : public QWidget {
    Q_OBJECT
public:
    QLabel* Image1;
    QTimer* TimerShow;  // 10 ms, running from creation
    QTimer* TimerClose; // 3000 ms, switched on by the start when it succeeded

    explicit TQZSplash(QWidget* Owner);

public slots:
    void TimerShowOnTimer();
    void TimerCloseOnTimer();

private:
    bool m_waitCursor = false;
};
