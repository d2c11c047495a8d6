#pragma once
// Runs part of a test as an ordinary user. Permission checks do not stop root,
// and the tests run as root in CI, so a test of "cannot read" or "cannot
// write" forks, drops to the unprivileged user "nobody" in the child, and
// runs its checks there; the parent fails the test when the child did. For a
// user that is not root the checks simply run in place.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The uid and gid checks should give to files they want the child to own.
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

inline bool runsAsRoot() { return ::geteuid() == 0; }

// Hands path to the user the checks run as (a no-op when not root).
inline void giveToCheckingUser(const std::string& path) {
    if (runsAsRoot()) {
        ASSERT_EQ(::chown(path.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0) << path;
    }
}

// Hands path and everything below it to that user (a no-op when not root).
inline void giveTreeToCheckingUser(const std::string& path) {
    if (!runsAsRoot())
        return;
    ASSERT_EQ(::lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0) << path;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kUnprivilegedUid, kUnprivilegedGid), 0)
            << entry.path();
    }
}

// Makes the calling process the checking user, for a child between fork and
// exec too (it calls nothing else); false when that fails.
inline bool becomeCheckingUser() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGid) == 0 &&
           ::setuid(kUnprivilegedUid) == 0;
}

// A folder that the checking user can enter and read, for what a test runs as
// that user: the checkout, and the build in it, may lie in a folder that only
// its owner can enter (a clone in root's home), so whatever that user reads of
// them is copied here first.
class CheckingUserFolder {
public:
    CheckingUserFolder() {
        std::filesystem::permissions(m_folder.path(), std::filesystem::perms::owner_all |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::group_exec |
                                                          std::filesystem::perms::others_read |
                                                          std::filesystem::perms::others_exec);
    }

    const std::string& path() const { return m_folder.path(); }

    // A readable copy of File here, under its own name; executable by everyone
    // when it is by its owner.
    std::string add(const std::filesystem::path& File) {
        namespace fs = std::filesystem;
        const fs::path copy = fs::path(path()) / File.filename();
        fs::copy_file(File, copy, fs::copy_options::overwrite_existing);
        fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                          fs::perms::group_read | fs::perms::others_read;
        if ((fs::status(File).permissions() & fs::perms::owner_exec) != fs::perms::none)
            perms |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(copy, perms);
        return copy.string();
    }

    // Copies of the regular files directly in Folder (a program folder: the
    // program and its packages).
    void addFilesOf(const std::string& Folder) {
        for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
            if (entry.is_regular_file())
                add(entry.path());
        }
    }

    // Sanitizer options (ASAN_OPTIONS, LSAN_OPTIONS ...) with the suppression
    // file they name copied here: a sanitizer that cannot read it ends the
    // program at its start.
    std::string sanitizerOptions(const std::string& Options) {
        const std::string key = "suppressions=";
        std::size_t at = Options.find(key);
        // Not the end of another flag's name (print_suppressions=).
        while (at != std::string::npos && at > 0 && Options[at - 1] != ':' &&
               Options[at - 1] != ' ')
            at = Options.find(key, at + 1);
        if (at == std::string::npos)
            return Options;
        const std::size_t begin = at + key.size();
        const std::size_t end = Options.find_first_of(": ", begin);
        const std::string file = Options.substr(begin, end - begin);
        return Options.substr(0, begin) + add(file) +
               (end == std::string::npos ? "" : Options.substr(end));
    }

private:
    TempFolder m_folder;
};

inline void runUnprivileged(const std::function<void()>& checks) {
    if (!runsAsRoot()) {
        checks();
        return;
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (!becomeCheckingUser())
            ::_exit(3);
        checks();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged checks did not end normally";
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not drop to the unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged checks failed (see above)";
}

} // namespace testsupport
