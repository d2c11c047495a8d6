/*
 * Turns the reports of a load into display lines, a percentage and log text. Initialize comes
 * first: it resets the counters and opens the log. Each report method then adds a line at index 0
 * and rewrites it for later indexes, while lines are recognised again by searching for their
 * wording. FilesChecked, FilesLoaded and FilesDependencyChecked refine one estimate through
 * showEstimate, which also sets the percentage. Finish turns the gathered counters and errors into
 * the closing summary.
 */
#include "LoadProgressModel.h"

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/ProgramFolder.h>

#include <algorithm>
#include <cstdio>
#include <cmath>

namespace engine {

namespace {

constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
// Every estimate caption and placeholder contains this text, because showEstimate finds the line
// to rewrite by it. A caption worded differently would add a new line at each report.
const std::string kEstimateMark = "Estimated Total Time";

std::string dateTime(LoadProgressModel::Clock::time_point when) {
    return platform::formatLocalTime(LoadProgressModel::Clock::to_time_t(when));
}

std::string n(std::int64_t value) {
    return std::to_string(value);
}

// " days and " part of a statistics line, empty under a day.
std::string days(std::int64_t milliseconds) {
    std::int64_t whole = milliseconds / kDay;
    return whole > 0 ? n(whole) + " days and " : "";
}

} // namespace

std::string formatDuration(std::int64_t milliseconds) {
    // The double remainder brings a negative duration into the range of one day as well: -1000 ms
    // becomes 86,399,000 ms and shows as 23:59:59. Whole days are dropped, so 90,061,000 ms gives
    // 01:01:01; callers that need the days put days() in front.
    std::int64_t seconds = ((milliseconds % kDay) + kDay) % kDay / 1000;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

std::int64_t LoadProgressModel::millisecondsSince(Clock::time_point since) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::now() - since)
        .count();
}

void LoadProgressModel::replaceLast(const std::string& line) {
    if (m_lines.empty())
        add(line);
    else
        m_lines.back() = line;
}

void LoadProgressModel::replaceLastContaining(const std::string& needle, const std::string& line) {
    // Searches from the end, so that when older lines hold the same wording only the newest is
    // rewritten.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->find(needle) != std::string::npos) {
            *it = line;
            return;
        }
    }
    add(line);
}

bool LoadProgressModel::lastContains(const std::string& needle) const {
    return !m_lines.empty() && m_lines.back().find(needle) != std::string::npos;
}

void LoadProgressModel::log(const std::string& line) {
    write(dateTime(platform::Clock::now()) + " " + line);
}

void LoadProgressModel::write(const std::string& line) {
    // The echo does not depend on the log: with the log closed, lines still reach standard error.
    if (m_log.isOpen())
        m_log.writeLine(line);
    if (m_echo)
        std::fprintf(stderr, "%s\n", line.c_str());
}

void LoadProgressModel::showEstimate(std::int64_t totalMilliseconds, const std::string& caption) {
    std::int64_t elapsed = millisecondsSince(m_startTime);
    replaceLastContaining(kEstimateMark,
                          caption + formatDuration(totalMilliseconds) +
                              " time (HH:MM:SS) Time Lapsed: " + formatDuration(elapsed));
    // A total of zero or less would make the division meaningless, so the old percentage stays.
    // With 30 s elapsed of 120 s the share is 0.25 and the bar stands at 25; a load that outlasts
    // its estimate is held at 100. The bar can move back when a later estimate is longer.
    if (totalMilliseconds > 0) {
        double share = static_cast<double>(elapsed) / static_cast<double>(totalMilliseconds);
        m_progress = std::clamp(static_cast<int>(std::lround(share * 100.0)), 0, 100);
    }
}

void LoadProgressModel::Initialize(const std::string& database, bool folders, bool scripts,
                                   const std::string& fromDatabase) {
    m_startTime = platform::Clock::now();
    m_log.close();
    m_log.open(platform::programFile("LoadLog.txt"));
    write("");
    write("");
    write("*** Load into Database '" + database + "' started at " + dateTime(m_startTime) + " ***");
    m_lastCheckedIndex = 0;
    m_bytesToLoad = 0;
    m_checkedSuffix.clear();
    m_dependencyFileCount = 0;
    m_removedCount = 0;
    m_longRowCount = 0;
    m_errors.clear();
    m_lines.clear();
    m_progress = 0;
    // One heading at most is chosen: scripts win over folders, and folders over a source database.
    // With none of them given, the display starts empty.
    std::string heading;
    if (scripts)
        heading = "Running Repository Scripts and Loading Sourcefiles from Folders:";
    else if (folders)
        heading = "Loading Sourcefiles from Folders:";
    else if (!fromDatabase.empty())
        heading = "Updating Source Database from " + fromDatabase + ":";
    if (!heading.empty()) {
        add(heading);
        log(heading);
        add("");
    }
}

void LoadProgressModel::ScriptRunned(std::int32_t index, std::int32_t count,
                                     const std::string& script) {
    std::string line = "  " + n(index) + " of " + n(count) + " Repository Scripts Runned";
    if (index == 0)
        add(line);
    else
        replaceLast(line);
    write(dateTime(platform::Clock::now()) + " Repository Script Runned: " + script);
}

void LoadProgressModel::FilesChecked(std::int32_t index, std::int64_t byteCount, double factor,
                                     const std::string& what, const std::string& where) {
    // The suffix is remembered at index 0 and reused for the rest of the count, so where has no
    // effect on later calls. The wording in what must stay the same, since it is the needle that
    // finds the line again.
    if (index == 0) {
        m_checkedSuffix = where.empty() ? "" : " in " + where;
        add("  " + n(index) + " " + what + m_checkedSuffix);
    } else {
        std::string line = "  " + n(index) + " " + what + m_checkedSuffix;
        replaceLastContaining(what, line);
        // The engine repeats the last index once a count is complete.
        if (index == m_lastCheckedIndex)
            log(line);
    }
    m_lastCheckedIndex = index;
    // A byte count marks the end of checking: the load phase clock starts here, and the bare mark
    // is added as a placeholder for showEstimate to overwrite. FilesLoaded later relies on both
    // m_loadPhaseTime and m_bytesToLoad.
    if (byteCount > 0) {
        m_loadPhaseTime = platform::Clock::now();
        add("");
        add(kEstimateMark);
        // Loading takes about 0.3 ms a byte; the factor adds the share of phase 2.
        double load = static_cast<double>(byteCount) * 0.3 * factor;
        // For 1,000,000 bytes and a factor of 1.5, load is 450,000 ms, or 00:07:30, added to the
        // time already spent since the start.
        std::int64_t total = millisecondsSince(m_startTime) % kDay + std::llround(load);
        m_bytesToLoad = byteCount;
        showEstimate(total, "Estimated Total Time (Phase 1 + 2) is: ");
    }
}

void LoadProgressModel::FilesAdded(std::int32_t count, const std::string& fileName) {
    std::string line = "  " + n(count) + " Files Added, see LoadLog.txt for more information";
    // Consecutive additions share one line; once another kind of line has followed, the next
    // addition starts a new one.
    if (lastContains(" Files Added"))
        replaceLast(line);
    else
        add(line);
    write(dateTime(platform::Clock::now()) + " Added file: " + fileName);
}

void LoadProgressModel::FilesRemoved(std::int32_t count, const std::string& fileName) {
    std::string line = "  " + n(count) + " Files Removed, see LoadLog.txt for more information";
    if (lastContains(" Files Removed"))
        replaceLast(line);
    else
        add(line);
    // Counts the calls, independently of the count passed in, and lets Finish know that something
    // was changed.
    ++m_removedCount;
    write(dateTime(platform::Clock::now()) + " Removed file: " + fileName);
}

// Running counts are logged only now and then, so a last value such as 17 of 17 would be missing
// from the log. The next phase calls this before it adds its own line, while the finished count is
// still the last one.
void LoadProgressModel::logFinishedCount() {
    if (lastContains(" Files Removed") || lastContains(" Files Loaded"))
        log(m_lines.back());
}

void LoadProgressModel::FilesLoaded(std::int32_t index, std::int32_t count,
                                    std::int64_t bytesLoaded, std::int32_t longRows, double factor,
                                    const std::string& fileName) {
    if (lastContains(" Files Removed"))
        log(m_lines.back());
    // Added before the early return, so long rows reported with index 0 count too.
    m_longRowCount += longRows;
    std::string line = "  " + n(index) + " of " + n(count) + " Files Loaded";
    if (index == 0) {
        add("");
        add("Phase 1 of 2 - Load Files:");
        add("");
        add(line);
        log(line);
        return;
    }
    replaceLast(line);
    if (index % 10 == 0)
        log(line + " at " + fileName);
    if (bytesLoaded > 0) {
        // At least 1 ms, so a first report within the same millisecond does not divide by zero.
        std::int64_t spent = std::max<std::int64_t>(1, millisecondsSince(m_loadPhaseTime));
        double rate = static_cast<double>(bytesLoaded) / static_cast<double>(spent);
        // The measured speed now replaces the fixed guess. With 2,000,000 bytes loaded in 400,000
        // ms the rate is 5 bytes a millisecond; 10,000,000 bytes to load then need 2,000,000 ms,
        // and a factor of 1.5 makes that 3,000,000 ms. The time before the load phase is added
        // unscaled.
        double loadTime = static_cast<double>(m_bytesToLoad) / rate;
        std::int64_t beforeLoad =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_loadPhaseTime - m_startTime)
                .count() %
            kDay;
        std::int64_t total = beforeLoad + std::llround(loadTime * factor);
        showEstimate(total, "Estimated Total Time (Phase 1 + 2) is: ");
    }
}

void LoadProgressModel::MiddleWareChecked(std::int32_t index, std::int32_t count) {
    logFinishedCount();
    std::string line = "  " + n(index) + " of " + n(count) + " MiddleWares Checked";
    if (index == 0) {
        bool estimated = false;
        for (std::size_t i = 1; i < m_lines.size(); ++i)
            estimated = estimated || m_lines[i].find(kEstimateMark) != std::string::npos;
        // When no byte count was reported there is no estimate line yet. The placeholder puts one
        // above the phase heading; otherwise showEstimate would append it below the count line,
        // and replaceLast would then overwrite the wrong line.
        if (!estimated) {
            add("");
            add("Estimated Total Time is: estimation will be here soon");
        }
        add("");
        add("Phase 2 of 2 - Resolve Dependencies:");
        add("");
        add(line);
        log(line);
        return;
    }
    replaceLast(line);
    if (index % 10 == 0 || index == count)
        log(line);
    if (index == count) {
        const std::string deleting =
            "  Deleting Dependencies for all files to be DependencyChecked";
        add(deleting);
        log(deleting);
    }
}

void LoadProgressModel::FilesDependencyChecked(std::int32_t index, std::int32_t count,
                                               std::int64_t total, std::int64_t done) {
    logFinishedCount();
    std::string line = "  " + n(index) + " of " + n(count) + " Files Checked for Dependencies";
    if (index == 0) {
        m_dependencyPhaseTime = platform::Clock::now();
        add(line);
        log(line);
        return;
    }
    // Index 0 has returned already, so this counts only files really checked.
    ++m_dependencyFileCount;
    replaceLast(line);
    if (index % 10 == 0)
        log(line);
    // The estimate waits for the second file, and done above zero keeps the rate from being zero.
    // With 200 of 1000 done in 10,000 ms the rate is 0.02, so the remaining 800 need 40,000 ms;
    // after 60 s in total the estimate is 100 s and the bar stands at 60.
    if (index > 1 && done > 0) {
        std::int64_t spent = std::max<std::int64_t>(1, millisecondsSince(m_dependencyPhaseTime));
        double rate = static_cast<double>(done) / static_cast<double>(spent);
        std::int64_t estimate = millisecondsSince(m_startTime) % kDay +
                                std::llround(static_cast<double>(total - done) / rate);
        // The estimate line is found and replaced, after the count line was written.
        showEstimate(estimate, "Estimated Total Time is: ");
    }
}

void LoadProgressModel::Error(const std::string& message, const std::string& fileName) {
    // Message and file name go in as a pair, which Finish relies on when it halves the size to
    // count files. Nothing is logged until then.
    m_errors.push_back(message + " for File: ");
    m_errors.push_back(fileName);
}

void LoadProgressModel::WriteError(const std::string& text) {
    write(text);
}

void LoadProgressModel::Finish(std::int32_t filesLoaded, std::int64_t bytesLoaded,
                               std::int32_t objects, std::int64_t rows) {
    if (lastContains(" Files Removed") || lastContains(" Files Loaded") ||
        lastContains(" Files Checked for Dependencies"))
        log(m_lines.back());
    // Lines given to show reach both display and log; plain add is for the display only, such as
    // blank lines.
    auto show = [this](const std::string& line) {
        add(line);
        write(line);
    };
    // An error alone is enough to get the full summary, even when no file was loaded, checked or
    // removed.
    bool nothing = m_errors.empty() && (filesLoaded <= 0 || bytesLoaded <= 0) &&
                   m_dependencyFileCount == 0 && m_removedCount == 0;
    if (nothing) {
        add("");
        show("*** No changes to Load ***");
    } else {
        add("");
        add("*** Load Finished ***");
        if (!m_errors.empty()) {
            add("");
            show("Errors:");
            add("  " + n(static_cast<std::int64_t>(m_errors.size() / 2)) +
                " Files did not Load because of Errors, see LoadLog.txt for more information.");
            // The display gets only the number of failed files, while the log gets each message
            // and name.
            for (const std::string& entry : m_errors)
                write("  " + entry);
        }
        if (m_longRowCount > 0) {
            add("");
            show("Warnings:");
            show("  " + n(m_longRowCount) + " sourcerows is longer than 255 characters");
            show("  The rows will be truncated when displayed,");
            show("  Querys and Dependencies will be OK.");
        }
        add("");
        show("Statistics:");
        std::int64_t elapsed = millisecondsSince(m_startTime);
        std::int64_t dependencyElapsed = millisecondsSince(m_dependencyPhaseTime);
        // The first case that fits gives the statistics: loaded files, else removals, else a pure
        // dependency check. It also guards the division by filesLoaded below.
        if (filesLoaded > 0 && bytesLoaded > 0) {
            show("  " + n(bytesLoaded / 1000) + " Kbytes loaded in " + days(elapsed) +
                 formatDuration(elapsed) + " time (HH:MM:SS)");
            show("  of which DependencyCheck of " + n(m_dependencyFileCount) + " Files took " +
                 days(dependencyElapsed) + formatDuration(dependencyElapsed) + " time (HH:MM:SS)");
            // Both divisions drop the remainder: 4,500,000 bytes in 3 files give 1500, and an
            // average under 1000 bytes shows as 0.
            show("  Avarage loaded FileSize is " + n(bytesLoaded / filesLoaded / 1000) + " KBytes");
        } else if (m_removedCount > 0) {
            show("  " + n(m_removedCount) + " Files Removed in " + days(elapsed) +
                 formatDuration(elapsed) + " time (HH:MM:SS)");
        } else if (m_dependencyFileCount > 0) {
            show("  " + n(m_dependencyFileCount) + " Files DependencyChecked in " +
                 days(dependencyElapsed) + formatDuration(dependencyElapsed) + " time (HH:MM:SS)");
        }
        add("");
        show("  Database now holds " + n(objects) + " Programobjects");
        show("  with a total of " + n(rows) + " Lines Of Code (LOC)");
        if (objects > 0 && rows > 0)
            show("  Objects has in avarage " + n(rows / objects) + " Lines Of Code (LOC)");
    }
    // Set outright, since the last estimate may have left the bar short of the end, or no estimate
    // was made at all.
    m_progress = 100;
    write("*** Load Finished at " + dateTime(platform::Clock::now()) + " ***");
}

void LoadProgressModel::stopInitiated() {
    add("");
    add("*** Stop Initiated - Please Wait...  ***");
    write("*** Load Aborted by User at " + dateTime(platform::Clock::now()) + " ***");
}

// An exception leaving a noexcept function would end the program, so a failing close is swallowed.
// Initialize can open the log again afterwards.
void LoadProgressModel::closeLog() noexcept {
    try {
        m_log.close();
    } catch (...) {
    }
}

} // namespace engine
