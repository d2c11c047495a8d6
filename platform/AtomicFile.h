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

// Replaces (or creates) path with bytes. Throws Exception naming the path on
// any failure; the target is then untouched and no temporary file is left.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         AtomicWriteOptions options = {});

// Reads a whole file as bytes. Throws Exception naming the path when it cannot
// be opened or read.
std::string readWholeFile(const std::string& path);

} // namespace platform
