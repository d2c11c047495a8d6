/*
 * Shows a running load and takes the user's wish to stop it. The progress reports hand their
 * arguments to m_model and then call showModel, which either repaints at once or leaves that to
 * the single-shot timer; showModelNow does the repaint by bringing the list widget in line with
 * the model's text lines. Initialize prepares the flag and the buttons for a run, and Finish
 * paints the last state and hands over from Stop to Close. A stop travels only through StopFlag
 * and a note to the model: nothing here interrupts the load itself.
 */
#include "TQZLoadProgress.h"

#include <platform/DialogService.h>

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TQZLoadProgress::TQZLoadProgress(QWidget* Owner) : QDialog(Owner) {
    setWindowTitle("LoadProgress");
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the title bar offers no close button while a load runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(815, 392);

    lbProgress = new QListWidget(this);
    lbProgress->setObjectName("lbProgress");
    lbProgress->setGeometry(4, 4, 805, 329);
    QFont bold = lbProgress->font();
    bold.setBold(true);
    lbProgress->setFont(bold);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setGeometry(4, 336, 805, 17);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);

    cbClose = new QPushButton("Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setGeometry(361, 360, 73, 25);
    // Lies almost exactly over cbClose and, being created later, is stacked above it. Initialize
    // shows it for the run; Finish hides it, which uncovers Close.
    cbStop = new QPushButton(" Stop", this);
    cbStop->setObjectName("cbStop");
    cbStop->setGeometry(361, 361, 73, 25);
    connect(cbClose, &QPushButton::clicked, this, &TQZLoadProgress::cbCloseClick);
    connect(cbStop, &QPushButton::clicked, this, &TQZLoadProgress::cbStopClick);
    m_repaint = new QTimer(this);
    m_repaint->setSingleShot(true);
    m_repaint->setInterval(100);
    connect(m_repaint, &QTimer::timeout, this, &TQZLoadProgress::showModelNow);
}

TQZLoadProgress::~TQZLoadProgress() {
    // The override cursor belongs to the whole application, so it would outlast a window that is
    // destroyed without a click on Close.
    restoreCursor();
    m_model.closeLog();
}

void TQZLoadProgress::restoreCursor() {
    // Qt keeps override cursors on a stack. The flag pairs one pop with the one push in
    // cbStopClick, so a repeated call cannot remove a cursor that other code has set.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    m_waitCursor = false;
}

void TQZLoadProgress::showModel() {
    // The bar repaints only when its percentage changes.
    pbProgress->setValue(m_model.progress());
    const bool newLine = static_cast<int>(m_model.lines().size()) != lbProgress->count();
    // If the last repaint was 30 ms ago and no line was added, the text waits for the timer. A
    // timer already running is left alone: restarting it on every report would push its timeout
    // back for as long as reports keep coming quickly.
    if (!newLine && std::chrono::steady_clock::now() - m_shownAt < std::chrono::milliseconds(100)) {
        if (!m_repaint->isActive())
            m_repaint->start();
        return;
    }
    showModelNow();
}

void TQZLoadProgress::showModelNow() {
    // This repaint already shows what a pending timeout would have shown.
    m_repaint->stop();
    m_shownAt = std::chrono::steady_clock::now();
    const auto& lines = m_model.lines();
    // Only the changed tail is rewritten: reports come after every file.
    while (lbProgress->count() > static_cast<int>(lines.size()))
        delete lbProgress->takeItem(lbProgress->count() - 1);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        QString text = QString::fromStdString(lines[static_cast<std::size_t>(i)]);
        if (i < lbProgress->count()) {
            if (lbProgress->item(i)->text() != text)
                lbProgress->item(i)->setText(text);
        } else {
            lbProgress->addItem(text);
        }
    }
    if (lbProgress->count() > 0)
        lbProgress->scrollToBottom();
    pbProgress->setValue(m_model.progress());
    update();
}

void TQZLoadProgress::Initialize(const std::string& DBName, bool Folders, bool RepScripts,
                                 const std::string& FromDB) {
    // A stop left over from an earlier run would otherwise still be set when the new one begins.
    StopFlag = false;
    m_model.Initialize(DBName, Folders, RepScripts, FromDB);
    cbClose->setEnabled(false);
    cbStop->setEnabled(true);
    cbStop->show();
    showModelNow();
}

void TQZLoadProgress::ScriptRunned(std::int32_t Index, std::int32_t Count,
                                   const std::string& Script) {
    m_model.ScriptRunned(Index, Count, Script);
    showModel();
}

void TQZLoadProgress::FilesChecked(std::int32_t Index, std::int64_t ByteCount, double Factor,
                                   const std::string& What, const std::string& Where) {
    m_model.FilesChecked(Index, ByteCount, Factor, What, Where);
    showModel();
}

void TQZLoadProgress::FilesAdded(std::int32_t Count, const std::string& FileName) {
    m_model.FilesAdded(Count, FileName);
    showModel();
}

void TQZLoadProgress::FilesRemoved(std::int32_t Count, const std::string& FileName) {
    m_model.FilesRemoved(Count, FileName);
    showModel();
}

void TQZLoadProgress::FilesLoaded(std::int32_t Index, std::int32_t Count, std::int64_t BytesLoaded,
                                  std::int32_t LongRows, double Factor,
                                  const std::string& FileName) {
    m_model.FilesLoaded(Index, Count, BytesLoaded, LongRows, Factor, FileName);
    showModel();
}

void TQZLoadProgress::MiddleWareChecked(std::int32_t Index, std::int32_t Count) {
    m_model.MiddleWareChecked(Index, Count);
    showModel();
}

void TQZLoadProgress::FilesDependencyChecked(std::int32_t Index, std::int32_t Count,
                                             std::int64_t Total, std::int64_t Done) {
    m_model.FilesDependencyChecked(Index, Count, Total, Done);
    showModel();
}

void TQZLoadProgress::Finish(std::int32_t FilesLoaded, std::int64_t BytesLoaded,
                             std::int32_t Objects, std::int64_t Rows) {
    m_model.Finish(FilesLoaded, BytesLoaded, Objects, Rows);
    showModelNow();
    cbStop->hide();
    cbClose->setEnabled(true);
}

// Does not repaint: a change this makes to the model's lines appears with the next report that
// does.
void TQZLoadProgress::Error(const std::string& Message, const std::string& FileName) {
    m_model.Error(Message, FileName);
}

void TQZLoadProgress::WriteError(const std::string& Text) {
    m_model.WriteError(Text);
}

void TQZLoadProgress::cbCloseClick() {
    restoreCursor();
    m_model.closeLog();
    close();
    // Empties the widget only. If the window is used again, showModelNow finds a count of 0 and
    // adds the model's lines from the first one on.
    lbProgress->clear();
}

void TQZLoadProgress::cbStopClick() {
    bool stop = platform::dialogs().ask(
                    {"Database will be uncomplete and need to be Loaded again. Stop anyway?",
                     platform::DialogKind::Warning,
                     {platform::DialogButton::Yes, platform::DialogButton::No},
                     platform::DialogButton::No}) == platform::DialogButton::Yes;
    if (!stop)
        return;
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_waitCursor = true;
    }
    // One confirmed stop is enough for a run; Initialize enables the button again.
    cbStop->setEnabled(false);
    StopFlag = true;
    m_model.stopInitiated();
    showModelNow();
}
