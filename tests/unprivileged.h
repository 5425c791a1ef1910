// Checks of what an ordinary user may not write (a read-only file or folder) run as
// an ordinary user: root writes whatever it likes, so a test process that runs as
// root becomes the unprivileged user nobody in a child process first, never skips.
// Where that user cannot run the program (a build folder it cannot reach, as under a
// home of mode 0700, or a program made under root's umask 077), the test fails
// saying so.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace unprivileged {

constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

// In a child process: as root, become the user nobody with no supplementary groups;
// as anyone else, stay as it is.  Whether the process now runs as an ordinary user.
inline bool become() {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0))
        return false;
    return ::geteuid() != 0;
}

// A folder the test made, handed to the ordinary user who works in it (a test run
// as root made it, with mode 0700).  Whether that user may now work in it.
inline bool admit(const std::filesystem::path& dir) {
    return ::geteuid() != 0 || ::chown(dir.c_str(), kUser, kGroup) == 0;
}

#ifdef OSK_BINARY_DIR
struct Result {
    int exitCode = -1;  // -1: the program did not end by itself (or could not be run as an ordinary user)
    std::string out;    // standard output and standard error, merged
};

// Why the process, as the user it now is, cannot reach `path` with `mode` (X_OK for a
// folder to work in or a program to run): the first folder on the way it may not
// search, or the path itself, with its mode and the system's reason; "" when it can.
inline std::string unreachable(const std::filesystem::path& path, int mode) {
    if (::access(path.c_str(), mode) == 0) return {};
    const int error = errno;
    std::filesystem::path way;
    for (const std::filesystem::path& part : path) {
        way /= part;
        if (way == path) break;
        if (::access(way.c_str(), X_OK) != 0) return way.string() + ": " + std::strerror(errno);
    }
    struct stat info {};
    std::string what = path.string() + ": " + std::strerror(error);
    if (::stat(path.c_str(), &info) == 0) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        what += std::string(" (mode ") + octal + ")";
    }
    return what;
}

// Runs the built program in `dir` as an ordinary user with the arguments; standard
// input is /dev/null.  Its files may grow to 16 MiB and it may run 120 s, no more.
// A program that cannot be run as that user fails the test with the cause.
inline Result runProgram(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    Result r;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return r;
    const std::string program = std::string(OSK_BINARY_DIR) + "/oskavernim";
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        // The child cannot run the program: why, on the pipe, and the status 126.
        const auto cannot = [&](const std::string& why) {
            const std::string line = "cannot run " + program + " as an ordinary user: " + why + "\n";
            if (::write(pipeEnds[1], line.data(), line.size()) < 0) ::_exit(126);
            ::_exit(126);
        };
        const int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0) cannot(std::string("/dev/null: ") + std::strerror(errno));
        const rlimit size{rlim_t{16} << 20, rlim_t{16} << 20};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) cannot(std::string("file-size limit: ") + std::strerror(errno));
        if (!become()) cannot(std::string("cannot become the user nobody: ") + std::strerror(errno));
        if (const std::string why = unreachable(dir, X_OK); !why.empty()) cannot("its folder " + why);
        if (const std::string why = unreachable(program, X_OK); !why.empty()) cannot(why);
        if (::chdir(dir.c_str()) != 0) cannot(dir.string() + ": " + std::strerror(errno));
        if (::dup2(pipeEnds[1], 1) < 0 || ::dup2(pipeEnds[1], 2) < 0) ::_exit(126);
        ::alarm(120);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        const std::string line = "cannot run " + program + " as an ordinary user: " + std::strerror(errno) + "\n";
        if (::write(2, line.data(), line.size()) < 0) ::_exit(127);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buf, sizeof buf);
        if (n > 0) r.out.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return r;
    const bool started = !(WIFEXITED(status) && WEXITSTATUS(status) == 126);
    if (!started || r.out.starts_with("cannot run " + program + " as an ordinary user: "))
        ADD_FAILURE() << r.out;
    r.exitCode = WIFEXITED(status) && started ? WEXITSTATUS(status) : -1;
    return r;
}
#endif

}  // namespace unprivileged
