// A part of a test run in a child process whose files may grow only so far and
// which may run only so long: a check driven over a range read from input (up
// to 2147483647 items) that broke its rule and wrote a line per item would end
// the child quickly, by the file-size limit or the alarm, in place of filling
// the disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace boundedchild {

constexpr rlim_t kMaxFileBytes = rlim_t{1} << 20;
constexpr unsigned kMaxSeconds = 30;
constexpr int kThrew = 4;  // the child's status when the body threw

// Runs body in a child with the limits above.  The child's expectations count
// as they fail (their messages are printed by the child); the result fails when
// any of them failed, the body threw, or the child was ended by a limit.  The
// child never returns into the test framework: whatever the body throws (the
// program's own stop among it), it ends with its own status, so that its copy
// of the framework never goes on with the rest of the suite beside the parent.
template <typename Body>
::testing::AssertionResult runBounded(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return ::testing::AssertionFailure() << "fork failed: " << std::strerror(errno);
    if (pid == 0) {
        const rlimit size{kMaxFileBytes, kMaxFileBytes};
        const rlimit core{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0 || setrlimit(RLIMIT_CORE, &core) != 0) _exit(3);
        alarm(kMaxSeconds);
        try {
            body();
        } catch (...) {
            std::fflush(nullptr);
            _exit(kThrew);
        }
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return ::testing::AssertionFailure() << "waitpid failed: " << std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        return ::testing::AssertionFailure() << "the child's output passed " << kMaxFileBytes << " bytes";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return ::testing::AssertionFailure() << "the child ran longer than " << kMaxSeconds << " s";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kThrew)
        return ::testing::AssertionFailure() << "the child's body threw an exception";
    if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "the child ended by signal " << WTERMSIG(status);
    return ::testing::AssertionFailure() << "the child's checks failed (exit " << WEXITSTATUS(status) << ")";
}

}  // namespace boundedchild
