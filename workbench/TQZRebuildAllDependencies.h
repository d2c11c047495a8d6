#pragma once
// The question a load asks when its folder scan added files: resolve the
// dependencies of every loaded file again (Yes) or only of the new and changed
// ones (No). A load may run unattended, so after 120 seconds the question
// answers Yes by itself. The engine creates it, runs it modally, reads Answer
// and frees it.

#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TQZRebuildAllDependencies : public QDialog {
    Q_OBJECT
    // The engine reads the answer by name: it creates the question by class name.
    Q_PROPERTY(bool Answer MEMBER Answer)
public:
    QLabel* lblQuestion;
    QPushButton* cbYes;
    QPushButton* cbNo;
    QLabel* lblTime1;
    QLabel* lblTimeCount;
    QLabel* lblTime2;
    QLabel* lblExplanation;
    QPlainTextEdit* mmoExplanation;
    QTimer* TimerContinue;

    bool Answer = true; // closing in any other way leaves it true
    std::int32_t SecondsLeft = 120;

    explicit TQZRebuildAllDependencies(QWidget* AOwner);

public slots:
    void cbYesClick();
    void cbNoClick();
    void TimerContinueTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
