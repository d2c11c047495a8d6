#pragma once
// What the load progress window shows and logs, apart from the widgets: one
// line per kind of progress (rewritten as the numbers grow), the estimate of
// the total time with the progress bar's position, and the load log
// "LoadLog.txt". TQZLoadProgress hands every report to it and then shows
// lines() and progress(). Times come from platform::Clock, so tests fix them.

#include <platform/TextLog.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class LoadProgressModel {
public:
    using Clock = std::chrono::system_clock;

    void Initialize(const std::string& database, bool folders, bool scripts,
                    const std::string& fromDatabase);
    void ScriptRunned(std::int32_t index, std::int32_t count, const std::string& script);
    void FilesChecked(std::int32_t index, std::int64_t byteCount, double factor,
                      const std::string& what, const std::string& where);
    void FilesAdded(std::int32_t count, const std::string& fileName);
    void FilesRemoved(std::int32_t count, const std::string& fileName);
    void FilesLoaded(std::int32_t index, std::int32_t count, std::int64_t bytesLoaded,
                     std::int32_t longRows, double factor, const std::string& fileName);
    void MiddleWareChecked(std::int32_t index, std::int32_t count);
    void FilesDependencyChecked(std::int32_t index, std::int32_t count, std::int64_t total,
                                std::int64_t done);
    void Finish(std::int32_t filesLoaded, std::int64_t bytesLoaded, std::int32_t objects,
                std::int64_t rows);
    void Error(const std::string& message, const std::string& fileName);
    void WriteError(const std::string& text);
    // The user chose to stop: the lines and the log say so.
    void stopInitiated();
    // Closes the log; never fails.
    void closeLog() noexcept;
    // Every line written to the log also goes to standard error (a batch load).
    void echoToStandardError(bool on) { m_echo = on; }

    const std::vector<std::string>& lines() const { return m_lines; }
    int progress() const { return m_progress; } // 0..100

private:
    void add(const std::string& line) { m_lines.push_back(line); }
    void replaceLast(const std::string& line);
    // Replaces the last line containing needle; adds the line when none does.
    void replaceLastContaining(const std::string& needle, const std::string& line);
    bool lastContains(const std::string& needle) const;
    void log(const std::string& line);   // date and time, a blank, the line
    void write(const std::string& line); // the line alone
    void logFinishedCount();
    void showEstimate(std::int64_t totalMilliseconds, const std::string& caption);
    std::int64_t millisecondsSince(Clock::time_point since) const;

    std::vector<std::string> m_lines;
    int m_progress = 0;
    platform::TextLog m_log;
    Clock::time_point m_startTime;
    Clock::time_point m_loadPhaseTime;
    Clock::time_point m_dependencyPhaseTime;
    std::int32_t m_lastCheckedIndex = 0;
    std::int64_t m_bytesToLoad = 0;
    std::string m_checkedSuffix;
    std::int32_t m_dependencyFileCount = 0;
    std::int32_t m_removedCount = 0;
    std::int64_t m_longRowCount = 0;
    std::vector<std::string> m_errors; // two entries per failed file
    bool m_echo = false;
};

// "HH:MM:SS" of the time-of-day part of a duration.
std::string formatDuration(std::int64_t milliseconds);

} // namespace engine
