/*
 * Takes the database's load lock in the constructor and gives it back in the destructor, so its
 * scope is the object's lifetime. The constructor offers holder() to lockLoad; when that returns
 * another run's text, refusal() words the message, logLoadNotStarted() records it, and the same
 * message is thrown.
 */
#include "LoadLock.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/TextLog.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include <unistd.h>

namespace engine {

namespace {

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

std::string hostName() {
    char name[256] = {};
    // The size passed is one less than the zero-filled buffer, so the name stays terminated even
    // when it is cut off.
    if (::gethostname(name, sizeof name - 1) != 0)
        return "an unknown host";
    return name;
}

} // namespace

std::string LoadLock::holder() {
    return std::string(program_invocation_short_name) + ", started " + nowText() + " on " +
           hostName() + ", process " + std::to_string(::getpid());
}

std::string LoadLock::refusal(const std::string& DBName, const std::string& other) {
    std::string text =
        "Load into Database '" + DBName + "' not started: another load into it is running";
    if (!other.empty())
        text += " (" + other + ")";
    return text;
}

void logLoadNotStarted(const std::string& text) {
    try {
        platform::TextLog log(platform::programFile("LoadLog.txt"));
        log.writeLine("");
        log.writeLine(nowText() + " " + text);
    } catch (const platform::Exception&) {
    }
}

LoadLock::LoadLock(TQZDataAccessInterface& DataAccess, const std::string& DBName)
    : m_db(DataAccess) {
    const std::optional<std::string> other = m_db.lockLoad(holder());
    // The test is for presence, not for text: an empty string still means the lock is taken.
    if (!other)
        return;
    const std::string text = refusal(DBName, *other);
    logLoadNotStarted(text);
    // Throwing here leaves the object unconstructed, so ~LoadLock does not run and unlockLoad is
    // not called for a lock this run never got.
    throw platform::Exception(text);
}

LoadLock::~LoadLock() {
    try {
        m_db.unlockLoad();
    } catch (...) {
        // A lock that cannot be given back went with its broken connection.
    }
}

} // namespace engine
