/*
 * Appends lines to a file through one owned descriptor, where m_fd == -1 means closed. Moving
 * hands the descriptor over, and failures of the system calls become an Exception, except in the
 * destructor and the move assignment, which drop them because they must not throw.
 */
#include "TextLog.h"

#include "Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

TextLog::TextLog(const std::string& path) {
    open(path);
}

TextLog::~TextLog() {
    if (m_fd >= 0)
        ::close(m_fd);
}

TextLog::TextLog(TextLog&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

TextLog& TextLog::operator=(TextLog&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void TextLog::open(const std::string& path) {
    if (m_fd >= 0)
        close();
    // Set before the attempt, so after a failed open path() names the file that was tried.
    m_path = path;
    // O_APPEND without O_TRUNC: earlier lines are the log's history.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Exception("Cannot open the log \"" + path + "\": " + std::strerror(errno));
    m_fd = fd;
}

void TextLog::writeLine(std::string_view text) {
    if (m_fd < 0)
        throw Exception("Cannot write to the log \"" + m_path + "\": it is not open");
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    const char* data = line.data();
    std::size_t left = line.size();
    // write may take fewer bytes than asked; the loop then sends the rest.
    while (left > 0) {
        ssize_t written = ::write(m_fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("Cannot write to the log \"" + m_path + "\": " + std::strerror(errno));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void TextLog::close() {
    if (m_fd < 0)
        return;
    // m_fd is cleared first, so a failed close is not repeated by the destructor.
    int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        throw Exception("Cannot close the log \"" + m_path + "\": " + std::strerror(errno));
}

} // namespace platform
