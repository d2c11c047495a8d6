#pragma once
// The load lock of one source database for one run of LoadDB: both phases of
// a load, and so also a rebuild of all dependencies, hold it from start to end,
// one run at a time per database; reading is never blocked. Taken when the
// object is made and given back when it goes; a killed program's lock ends
// with its connection. A run that finds the lock taken does not start: the
// constructor writes the refusal to "LoadLog.txt" and throws it, before
// anything of the database has been touched.

#include <string>

class TQZDataAccessInterface;

namespace engine {

class LoadLock {
public:
    // DataAccess is borrowed (the engine owns it) and must outlive the lock.
    LoadLock(TQZDataAccessInterface& DataAccess, const std::string& DBName);
    ~LoadLock();
    LoadLock(const LoadLock&) = delete;
    LoadLock& operator=(const LoadLock&) = delete;

    // Who this program's run is, as the lock keeps it for a refused one:
    // program, start time, host and process, the most telling first.
    static std::string holder();
    // The refusal; other is what the lock told of the running load (may be empty).
    static std::string refusal(const std::string& DBName, const std::string& other);

private:
    TQZDataAccessInterface& m_db;
};

// Writes why a load did not start to "LoadLog.txt", after an empty line, with
// the time; a log that cannot be written is passed over, since the failure
// still reaches the user as the run's own.
void logLoadNotStarted(const std::string& text);

} // namespace engine
