/*
 * Reads one directory through a single open descriptor and turns its names into sorted entries.
 * Each name is examined as itself first and, if it is a symbolic link, a second time through the
 * link, whose target then supplies size and time. An entry that vanishes during the walk is
 * skipped and an unreachable link target is recorded as such, while a failure to read the folder
 * itself abandons the listing.
 */
#include "Folder.h"

#include "DosDateTime.h"
#include "Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw Exception("Cannot list the folder \"" + path + "\": " + std::strerror(error));
}

// Closes the directory stream (and with it the descriptor it was opened on).
class DirectoryStream {
public:
    explicit DirectoryStream(DIR* dir) : m_dir(dir) {}
    ~DirectoryStream() { ::closedir(m_dir); }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

EntryKind kindOfTarget(mode_t mode) {
    if (S_ISDIR(mode))
        return EntryKind::LinkToFolder;
    if (S_ISREG(mode))
        return EntryKind::LinkToFile;
    return EntryKind::Other;
}

EntryKind kindOfEntry(mode_t mode) {
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::File;
    return EntryKind::Other;
}

} // namespace

std::vector<FolderEntry> listFolder(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // close may overwrite errno, so the reason is saved first. The stream takes over the
        // descriptor only when fdopendir succeeds; until then it must be closed here.
        int error = errno;
        ::close(fd);
        fail(path, error);
    }
    DirectoryStream stream(dir);
    int dirFd = ::dirfd(dir);

    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir answers null both at the end and on an error and sets errno only for the error,
        // so errno is cleared before each call.
        errno = 0;
        const dirent* item = ::readdir(stream.get());
        if (item == nullptr) {
            if (errno != 0)
                fail(path, errno);
            break;
        }
        std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;

        struct stat own {};
        if (::fstatat(dirFd, item->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
            // Removed since readdir saw it: it is simply no longer there.
            if (errno == ENOENT)
                continue;
            fail(path, errno);
        }
        FolderEntry entry;
        entry.name = std::move(name);
        struct stat shown = own;
        if (S_ISLNK(own.st_mode)) {
            struct stat target {};
            if (::fstatat(dirFd, item->d_name, &target, 0) == 0) {
                entry.kind = kindOfTarget(target.st_mode);
                // Size and time describe the target from here on, not the link.
                shown = target;
            } else {
                // The listing goes on whatever the reason: size stays 0 and the time is the link's
                // own.
                entry.kind = EntryKind::BrokenLink;
            }
        } else {
            entry.kind = kindOfEntry(own.st_mode);
        }
        bool isFile = entry.kind == EntryKind::File || entry.kind == EntryKind::LinkToFile;
        entry.size = isFile ? static_cast<std::int64_t>(shown.st_size) : 0;
        entry.modified = shown.st_mtime;
        entry.dosModified = dosDateTimeOfTime(shown.st_mtime);
        entries.push_back(std::move(entry));
    }
    // std::string compares as unsigned bytes, which is the order wanted.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace platform
