#pragma once
// An exclusive lock on a file (flock), held by one open file description: the
// kernel drops it when the descriptor closes, also when the process is killed,
// so a lock never outlives its holder. The holder writes who it is into the
// file, for a refused one to read. The file stays when the lock is given back:
// removing it could let two programs lock two different files of one name.
// The object owns its descriptor (close-on-exec, so programs it starts never
// inherit the lock) and is move-only.

#include <optional>
#include <string>

namespace dataaccess {

class LockFile {
public:
    // Takes the lock on path, creating the file, and writes holder into it.
    // Answers the lock; nothing when another holds it, with that holder's text
    // (empty when it wrote none) in other. Throws platform::Exception naming the
    // path when the file cannot be opened or locked.
    static std::optional<LockFile> tryLock(const std::string& path, const std::string& holder,
                                           std::string& other);

    ~LockFile();
    LockFile(LockFile&& moved) noexcept;
    LockFile& operator=(LockFile&& moved) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    explicit LockFile(int fd) : m_fd(fd) {}
    void release() noexcept;

    int m_fd = -1; // owned; -1 once moved from
};

} // namespace dataaccess
