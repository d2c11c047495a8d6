/*
 * Keeps two process-wide recorders, each a function-local static with a mutex of its own, so
 * several threads can report to them. logStatement reads its variable again at each call, follows
 * a change of path and drops a text it has already written. profileStatement only sums runs and
 * time in memory; the sums reach their file when the static Profile is destroyed, so a process
 * that ends without running static destructors leaves no profile. It does not look at the variable
 * itself, which is what statementProfileWanted is for.
 */
#include "StatementLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

struct Shape {
    std::int64_t runs = 0;
    std::int64_t nanoseconds = 0;
};

struct Profile {
    std::mutex mutex;
    std::unordered_map<std::string, Shape> shapes;

    ~Profile() {
        const char* path = std::getenv("VELTRANE_STATEMENT_PROFILE");
        if (path == nullptr || *path == '\0' || shapes.empty())
            return;
        std::vector<std::pair<std::string, Shape>> sorted(shapes.begin(), shapes.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.nanoseconds > b.second.nanoseconds;
        });
        // Opened for appending, so the lines of an earlier process stay. A sum of 2,500,000 ns is
        // written as 2.5.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "a"));
        if (!file)
            return;
        for (const auto& [text, shape] : sorted)
            std::fprintf(file.get(), "%lld\t%.1f\t%s\n", static_cast<long long>(shape.runs),
                         static_cast<double>(shape.nanoseconds) / 1e6, text.c_str());
    }
};

Profile& theProfile() {
    static Profile profile;
    return profile;
}

bool nameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The text with each quoted literal and each number as ?, on one line.
std::string shapeOf(std::string_view sql) {
    std::string shape;
    shape.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            // A doubled quote belongs to the literal, so 'it''s' gives a single ?. A literal left
            // open runs to the end of the text.
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == '\'' && (i + 1 == sql.size() || sql[i + 1] != '\''))
                    break;
                if (sql[i] == '\'')
                    ++i;
            }
            shape += '?';
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 &&
                   (shape.empty() || !nameByte(shape.back()))) {
            // A digit right after a name byte does not get here: T12 stays as it is, while 1.5
            // becomes ?.?.
            while (i + 1 < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[i + 1])) != 0))
                ++i;
            // The minus is taken as a sign unless a name byte stands right before it: "= -5"
            // becomes "= ?", but "A-5" becomes "A-?".
            if (shape.size() >= 1 && shape.back() == '-' &&
                (shape.size() == 1 || !nameByte(shape[shape.size() - 2])))
                shape.pop_back();
            shape += '?';
        } else {
            shape += c == '\n' || c == '\r' ? ' ' : c;
        }
    }
    return shape;
}

} // namespace

bool statementProfileWanted() {
    const char* path = std::getenv("VELTRANE_STATEMENT_PROFILE");
    return path != nullptr && *path != '\0';
}

void profileStatement(std::string_view sql, std::int64_t nanoseconds) {
    Profile& profile = theProfile();
    // Built before the lock is taken, so threads wait for each other only during the addition.
    std::string shape = shapeOf(sql);
    const std::lock_guard<std::mutex> lock(profile.mutex);
    Shape& sum = profile.shapes[shape];
    ++sum.runs;
    sum.nanoseconds += nanoseconds;
}

void logStatement(std::string_view sql) {
    // Read at every statement compiled, which costs far less than compiling
    // it, so a test can name a log of its own.
    const char* path = std::getenv("VELTRANE_STATEMENT_LOG");
    Log& log = theLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    if (path == nullptr || *path == '\0') {
        // With the path forgotten, naming the same file again later reopens it and starts a new
        // seen set.
        log.file.reset();
        log.path.clear();
        return;
    }
    if (log.path != path) {
        // Remembered even if the open below fails, so a bad path is tried once and not at every
        // statement.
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
