// Watches files (by their inodes) for the ways they are opened and closed, with the
// kernel's own account (inotify): whether a file was opened for writing at all, not
// only whether bytes were written.  Another process's opens count too.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace openwatch {

// What was done to a watched file.
struct Seen {
    bool openedForReading = false;  // closed after an open without write access
    bool openedForWriting = false;  // closed after an open with write access
    bool modified = false;
};

class OpenWatch {
public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool ready() const { return fd_ >= 0; }

    // Watches the file that stands under the name now; false when it cannot.
    bool watch(const std::filesystem::path& file) {
        if (fd_ < 0) return false;
        const int wd = ::inotify_add_watch(fd_, file.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY);
        if (wd < 0) return false;
        names_[wd] = file.filename().string();
        return true;
    }

    // What each watched file (by its name when watched) went through so far.
    std::map<std::string, Seen> seen() {
        std::map<std::string, Seen> out;
        for (const auto& [wd, name] : names_) out[name];
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (const auto it = names_.find(e->wd); it != names_.end()) {
                    Seen& s = out[it->second];
                    if (e->mask & IN_CLOSE_NOWRITE) s.openedForReading = true;
                    if (e->mask & IN_CLOSE_WRITE) s.openedForWriting = true;
                    if (e->mask & IN_MODIFY) s.modified = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return out;
    }

private:
    int fd_;
    std::map<int, std::string> names_;
};

}  // namespace openwatch
