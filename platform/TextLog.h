#pragma once
// A plain text log file: opened for appending (created when missing, never
// truncated), one line per writeLine, each line in the file by the time the call
// returns. The object owns its file descriptor and is move-only; it is not
// shared between threads without a lock of the caller's.

#include <string>
#include <string_view>

namespace platform {

class TextLog {
public:
    // A closed log; open() or assignment gives it a file.
    TextLog() = default;
    // Opens path for appending. Throws Exception naming the path when it
    // cannot be opened (missing folder, a folder at the path, no permission);
    // an existing file is then left exactly as it was.
    explicit TextLog(const std::string& path);
    ~TextLog();
    TextLog(TextLog&& other) noexcept;
    TextLog& operator=(TextLog&& other) noexcept;
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    // Closes any file already open, then opens path as the constructor does.
    void open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    // The file's path; empty while the log has never been opened.
    const std::string& path() const { return m_path; }

    // Appends text and "\n" in one write, placed at the end of the file even
    // when another process appends to it as well. Throws Exception naming the
    // path when the log is closed or the write fails.
    void writeLine(std::string_view text);

    // Closes the file; the log is closed afterwards even when this throws
    // (Exception naming the path if the system reports a failed close).
    void close();

private:
    int m_fd = -1; // owned; -1 while closed
    std::string m_path;
};

} // namespace platform
