// Descriptor-level file with 64-bit offsets: whole transfers, EINTR handled.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/units_impl.h"

namespace rf {

DescFile::~DescFile() { close(); }

int DescFile::open(std::string_view path, Mode mode, bool deleteOnClose) {
    // Any file already held is closed first, and removed if it was opened with deleteOnClose, even
    // if the new open then fails.
    close();
    std::string p(path);
    if (p.empty() || p.find('\0') != std::string::npos) return kBadFileName;
    int flags = O_CLOEXEC;
    switch (mode) {
    // O_EXCL makes the open fail when the name already exists, so an existing file is not taken
    // over.
    case Mode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case Mode::Open: flags |= O_RDWR; break;
    case Mode::CreateOrOpen: flags |= O_RDWR | O_CREAT; break;
    case Mode::ReadOnly: flags |= O_RDONLY; break;
    }
    int fd = ::open(p.c_str(), flags, 0666);
    if (fd < 0) {
        detail::noteSystemError(errno);
        return detail::openStatusFromErrno(errno);
    }
    struct stat st {};
    // A read-only open of a directory succeeds on POSIX systems, so directories are turned away
    // here and reported as EISDIR.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        detail::noteSystemError(EISDIR);
        return kOpenFailure;
    }
    // The members are set only after every check has passed; a failed open leaves the object
    // closed.
    fd_ = fd;
    deleteOnClose_ = deleteOnClose;
    path_ = std::move(p);
    return 0;
}

// A short read returns kEndOfFile but still delivers its bytes: 100 bytes asked at offset 50 of a
// 120-byte file give 70 in got. Callers that accept a partial block must look at got as well as
// the status.
int DescFile::pread(void* buf, std::size_t n, std::int64_t offset, std::size_t* got) {
    std::size_t done = 0;
    if (got) *got = 0;
    if (fd_ < 0) return kNotConnected;
    if (offset < 0) return kReadError;
    if (!detail::readFully(fd_, buf, n, offset, true, done)) {
        detail::noteSystemError(errno);
        if (got) *got = done;
        return kReadError;
    }
    if (got) *got = done;
    return done < n ? kEndOfFile : 0;
}

int DescFile::pwrite(const void* buf, std::size_t n, std::int64_t offset) {
    if (fd_ < 0) return kNotConnected;
    if (offset < 0) return kWriteError;
    if (!detail::writeFully(fd_, buf, n, offset, true)) {
        detail::noteSystemError(errno);
        return detail::writeStatusFromErrno(errno);
    }
    return 0;
}

int DescFile::sync() {
    if (fd_ < 0) return kNotConnected;
    if (::fsync(fd_) != 0) {
        detail::noteSystemError(errno);
        return detail::writeStatusFromErrno(errno);
    }
    return 0;
}

std::int64_t DescFile::size() const {
    struct stat st {};
    // A closed file and a failed fstat both give -1, so 0 means a file that is really empty.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

int DescFile::close() {
    if (fd_ < 0) return 0;
    int st = 0;
    // A close error is kept for the return value, but the removal and the reset below still run.
    if (::close(fd_) != 0) {
        detail::noteSystemError(errno);
        st = kCloseError;
    }
    // Removal goes by the name given to open(), so a relative path is resolved against the working
    // directory of this moment. Its result does not affect the status.
    if (deleteOnClose_) ::unlink(path_.c_str());
    fd_ = -1;
    deleteOnClose_ = false;
    return st;
}

}  // namespace rf
