/*
 * Replaces a file by filling a temporary one and renaming it over the target. The PendingFile
 * constructor opens the temporary file, write() and flush() work on its descriptor, and commit()
 * closes it before the rename, so a later call throws. Until a rename has succeeded, the
 * destructor removes the temporary file. writeFileAtomically() runs the whole sequence at once;
 * readWholeFile() stands apart from it.
 */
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

} // namespace

PendingFile::PendingFile(const std::string& path, AtomicWriteOptions options) : m_path(path) {
    mode_t mode = 0644;
    struct stat existing {};
    if (options.ownerOnly)
        mode = 0600;
    else if (::stat(path.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    // mkstemp() replaces the X characters in place, so pattern holds the real name afterwards. The
    // file must lie beside the target because rename() cannot cross file systems.
    std::string pattern = path + ".tmp-XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        throw Exception("Cannot write \"" + path + "\": " + errnoText());
    m_temporary = pattern;
    if (::fchmod(m_fd, mode) != 0) {
        // The text is taken first because close() and unlink() may change errno. The cleanup is
        // done by hand since no destructor runs for an object whose constructor throws.
        const std::string text = errnoText();
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
        throw Exception("Cannot write \"" + path + "\": " + text);
    }
}

PendingFile::~PendingFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed)
        ::unlink(m_temporary.c_str());
}

void PendingFile::write(std::string_view bytes) {
    if (m_fd < 0)
        throw Exception("Cannot write \"" + m_path + "\": the file is closed");
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(m_fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("Cannot write \"" + m_path + "\": " + errnoText());
        }
        // A write may take fewer bytes than asked: if 60 of 100 go out, the next round starts at
        // byte 60 with 40 left.
        data += written;
        left -= static_cast<std::size_t>(written);
        m_flushed = false;
    }
}

void PendingFile::flush() {
    if (m_fd < 0)
        throw Exception("Cannot write \"" + m_path + "\": the file is closed");
    if (::fsync(m_fd) != 0)
        throw Exception("Cannot write \"" + m_path + "\": " + errnoText());
    m_flushed = true;
}

void PendingFile::commit() {
    if (m_fd < 0)
        throw Exception("Cannot write \"" + m_path + "\": the file is closed");
    if (!m_flushed)
        flush();
    const int fd = m_fd;
    // Cleared before close(), so the destructor does not close the same number again if close()
    // fails.
    m_fd = -1;
    if (::close(fd) != 0)
        throw Exception("Cannot write \"" + m_path + "\": " + errnoText());
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        throw Exception("Cannot write \"" + m_path + "\": " + errnoText());
    m_committed = true;
}

void writeFileAtomically(const std::string& path, std::string_view bytes,
                         AtomicWriteOptions options) {
    PendingFile file(path, options);
    file.write(bytes);
    file.commit();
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
        // Appended by length, so zero bytes in the file are kept.
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace platform
