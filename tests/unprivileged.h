// Checks of what an ordinary user may not write (a read-only file or folder) run as
// an ordinary user: root writes whatever it likes, so a test process that runs as
// root becomes the unprivileged user nobody in a child process first, never skips.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Runs the built program in `dir` as an ordinary user with the arguments; standard
// input is /dev/null.  Its files may grow to 16 MiB and it may run 120 s, no more.
inline Result runProgram(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    Result r;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return r;
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(pipeEnds[1], 1) < 0 || ::dup2(pipeEnds[1], 2) < 0) ::_exit(126);
        const rlimit size{rlim_t{16} << 20, rlim_t{16} << 20};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0 || ::chdir(dir.c_str()) != 0 || !become()) ::_exit(126);
        ::alarm(120);
        const std::string program = std::string(OSK_BINARY_DIR) + "/oskavernim";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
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
    r.exitCode = WIFEXITED(status) && WEXITSTATUS(status) != 126 ? WEXITSTATUS(status) : -1;
    return r;
}
#endif

}  // namespace unprivileged
