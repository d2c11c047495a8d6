#include "StatementLog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

namespace dataaccess {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

struct Log {
    std::mutex mutex;
    std::string path;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::unordered_set<std::string> seen;
};

Log& theLog() {
    static Log log;
    return log;
}

} // namespace

void logStatement(std::string_view sql) {
    // Read at every statement compiled, which costs far less than compiling
    // it, so a test can name a log of its own.
    const char* path = std::getenv("VELTRANE_STATEMENT_LOG");
    Log& log = theLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    if (path == nullptr || *path == '\0') {
        log.file.reset();
        log.path.clear();
        return;
    }
    if (log.path != path) {
        log.path = path;
        log.seen.clear();
        log.file.reset(std::fopen(path, "a"));
    }
    if (!log.file)
        return;
    std::string line(sql);
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    if (!log.seen.insert(line).second)
        return;
    line += '\n';
    std::fputs(line.c_str(), log.file.get());
    std::fflush(log.file.get());
}

} // namespace dataaccess
