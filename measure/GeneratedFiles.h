#pragma once
// The files one generation run writes, each of them complete or absent on the
// disk whatever happens: a file goes to a temporary file beside its target,
// and a batch of them is flushed to disk together, on several threads, before
// each is renamed over its target in the order added. One flush after another
// waits for the disk once per file; flushes at the same time share the file
// system's journal commits. The run owns it; destroyed without commit(), it
// drops what it holds and the targets stay as they were.

#include <platform/AtomicFile.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace measure {

class GeneratedFiles {
public:
    GeneratedFiles() = default;
    GeneratedFiles(const GeneratedFiles&) = delete;
    GeneratedFiles& operator=(const GeneratedFiles&) = delete;

    // Writes bytes for path; a full batch is committed. Throws
    // platform::Exception naming the path when the file cannot be written:
    // the files added before it are then in place, path is untouched.
    void add(const std::string& path, std::string_view bytes);
    // Flushes and renames every file added since the last commit. Throws
    // platform::Exception for the first file that fails: the files added
    // before it are in place, it and the ones after it are untouched.
    void commit();

    // Files flushed together at most; each holds a descriptor until its commit.
    static constexpr std::size_t kBatch = 64;

private:
    std::vector<std::unique_ptr<platform::PendingFile>> m_pending;
};

} // namespace measure
