#include "LockFile.h"

#include <platform/Exception.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dataaccess {

namespace {

std::string failure(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (off_t at = 0;;) {
        ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

} // namespace

std::optional<LockFile> LockFile::tryLock(const std::string& path, const std::string& holder,
                                          std::string& other) {
    // A file another user made may be readable only; a lock on it still counts,
    // only the holder's text then stays unwritten.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw platform::Exception(failure("Cannot open the lock file", path));
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            other = readAll(fd);
        ::close(fd);
        errno = error;
        if (error != EWOULDBLOCK)
            throw platform::Exception(failure("Cannot lock the file", path));
        return std::nullopt;
    }
    // Best effort: the lock holds whether or not its holder could be written.
    if (::ftruncate(fd, 0) == 0) {
        const std::string text = holder + "\n";
        [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
    return LockFile(fd);
}

LockFile::~LockFile() {
    release();
}

LockFile::LockFile(LockFile&& moved) noexcept : m_fd(std::exchange(moved.m_fd, -1)) {}

LockFile& LockFile::operator=(LockFile&& moved) noexcept {
    if (this != &moved) {
        release();
        m_fd = std::exchange(moved.m_fd, -1);
    }
    return *this;
}

void LockFile::release() noexcept {
    if (m_fd < 0)
        return;
    // Still locked here: nobody reads a holder that has gone.
    [[maybe_unused]] int truncated = ::ftruncate(m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace dataaccess
