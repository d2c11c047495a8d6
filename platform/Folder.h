#pragma once
// One folder's entries as the loaders see them: every name but "." and "..",
// sorted by bytes, each with its kind, size and modification time. A listing
// never follows a symbolic link to a folder: such an entry says it is a link,
// and a recursive walk skips it, so a link cycle cannot make the walk endless.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

enum class EntryKind {
    File,
    Folder,
    LinkToFolder,
    LinkToFile,
    BrokenLink, // the target is missing, unreachable or a link cycle
    Other,      // devices, FIFOs, sockets, and links to them
};

struct FolderEntry {
    std::string name; // the bare name, bytes as stored
    EntryKind kind = EntryKind::Other;
    std::int64_t size = 0; // bytes of a file or linked file; 0 for the rest
    // For a link whose target exists, the target's time (what a reader of the
    // file gets); otherwise the entry's own.
    std::time_t modified = 0;
    std::int32_t dosModified = 0; // modified as a packed local DOS date-time
};

// Lists one folder, not recursively. Throws Exception naming the path and the
// reason when the folder cannot be listed (missing, not a folder, no
// permission); a folder that cannot be read never reads as empty.
std::vector<FolderEntry> listFolder(const std::string& path);

} // namespace platform
