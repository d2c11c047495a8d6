#pragma once
// Writes a whole file so that a reader, or a crash half-way, never sees half of
// it: the bytes go to a temporary file beside the target, are flushed to disk
// and then renamed over the target. Every store, settings file and document the
// system saves goes through here.

#include <string>
#include <string_view>

namespace platform {

struct AtomicWriteOptions {
    // When set, the file is created with mode 0600 (stores and VN.ini hold
    // connection strings); otherwise an existing file keeps its mode and a new
    // one gets 0644.
    bool ownerOnly = false;
};

// A file written in steps that takes the place of path only at commit(): the
// bytes go to a temporary file beside it, created at construction, so a folder
// that cannot take the file fails before anything is written. Destroyed without
// commit(), it removes the temporary file and path stays as it was. It
// owns its descriptor and is neither copied nor moved.
class PendingFile {
public:
    // Throws Exception naming the path when the temporary file cannot be made.
    explicit PendingFile(const std::string& path, AtomicWriteOptions options = {});
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Throws Exception naming the path on a failed write.
    void write(std::string_view bytes);
    // Flushes what was written to disk, so that commit() need not. Files of
    // their own may be flushed on threads of their own at the same time.
    // Throws Exception naming the path; path is untouched.
    void flush();
    // Flushes to disk unless flush() did, and renames over path. Throws
    // Exception naming the path; path is then untouched.
    void commit();

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1; // owned; -1 once closed
    bool m_flushed = false; // nothing written since the last flush()
    bool m_committed = false;
};

// Replaces (or creates) path with bytes. Throws Exception naming the path on
// any failure; the target is then untouched and no temporary file is left.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         AtomicWriteOptions options = {});

// Reads a whole file as bytes. Throws Exception naming the path when it cannot
// be opened or read.
std::string readWholeFile(const std::string& path);

} // namespace platform
