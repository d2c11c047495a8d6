#pragma once
// Runs part of a test as an ordinary user. Permission checks do not stop root,
// and the tests run as root in CI, so a test of "cannot read" or "cannot
// write" forks, drops to the unprivileged user "nobody" in the child, and
// runs its checks there; the parent fails the test when the child did. For a
// user that is not root the checks simply run in place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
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
