#include "AtomicFile.h"

#include "Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    void closeOrThrow() {
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw Exception("Cannot write \"" + m_path + "\": " + errnoText());
    }
    void keep() { m_kept = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_kept = false;
};

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes,
                         AtomicWriteOptions options) {
    mode_t mode = 0644;
    struct stat existing {};
    if (options.ownerOnly)
        mode = 0600;
    else if (::stat(path.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    std::string pattern = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw Exception("Cannot write \"" + path + "\": " + errnoText());
    TemporaryFile temp(fd, pattern);
    if (::fchmod(fd, mode) != 0)
        throw Exception("Cannot write \"" + path + "\": " + errnoText());

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("Cannot write \"" + path + "\": " + errnoText());
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        throw Exception("Cannot write \"" + path + "\": " + errnoText());
    temp.closeOrThrow();
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        throw Exception("Cannot write \"" + path + "\": " + errnoText());
    temp.keep();
}

std::string readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Exception("Cannot read \"" + path + "\": " + errnoText());
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            std::string text = errnoText();
            ::close(fd);
            throw Exception("Cannot read \"" + path + "\": " + text);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace platform
