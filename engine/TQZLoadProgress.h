#pragma once
// The window of a running load: one line per kind of progress, an estimate of
// the total time with a progress bar, a Stop button that sets StopFlag (which
// the engine tests after every report) and a Close button for when the load has
// finished. Every report goes to a LoadProgressModel, which also writes
// "LoadLog.txt"; the window only shows what the model holds. Owned by the Load
// dialog, or by the engine for a batch load.

#include "LoadProgressModel.h"

#include <QDialog>

#include <chrono>

#include <cstdint>
#include <string>

class QListWidget;
class QTimer;
class QProgressBar;
class QPushButton;

class TQZLoadProgress : public QDialog {
    Q_OBJECT
public:
    QListWidget* lbProgress;
    QProgressBar* pbProgress;
    QPushButton* cbClose;
    QPushButton* cbStop;

    bool StopFlag = false; // set by Stop; the engine ends the load when it sees it

    explicit TQZLoadProgress(QWidget* Owner);
    ~TQZLoadProgress() override;

    void Initialize(const std::string& DBName, bool Folders, bool RepScripts,
                    const std::string& FromDB);
    void ScriptRunned(std::int32_t Index, std::int32_t Count, const std::string& Script);
    void FilesChecked(std::int32_t Index, std::int64_t ByteCount, double Factor,
                      const std::string& What, const std::string& Where);
    void FilesAdded(std::int32_t Count, const std::string& FileName);
    void FilesRemoved(std::int32_t Count, const std::string& FileName);
    void FilesLoaded(std::int32_t Index, std::int32_t Count, std::int64_t BytesLoaded,
                     std::int32_t LongRows, double Factor, const std::string& FileName);
    void MiddleWareChecked(std::int32_t Index, std::int32_t Count);
    void FilesDependencyChecked(std::int32_t Index, std::int32_t Count, std::int64_t Total,
                                std::int64_t Done);
    void Finish(std::int32_t FilesLoaded, std::int64_t BytesLoaded, std::int32_t Objects,
                std::int64_t Rows);
    void Error(const std::string& Message, const std::string& FileName);
    void WriteError(const std::string& Text);

    const engine::LoadProgressModel& model() const { return m_model; }
    void echoToStandardError(bool on) { m_model.echoToStandardError(on); }

public slots:
    void cbCloseClick();
    void cbStopClick();

private:
    // Reports come after every file; repainting the list for each costs more
    // than the file. A changed count is shown at most every 100 ms, the rest
    // by a timer; a new line, the end and a stop are shown at once.
    void showModel();
    void showModelNow();
    void restoreCursor();

    engine::LoadProgressModel m_model;
    bool m_waitCursor = false; // Stop put up the hourglass until the window closes
    QTimer* m_repaint;
    std::chrono::steady_clock::time_point m_shownAt{};
};
