// Little-endian binary writer for the viewer's files, buffered.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/units_impl.h"

namespace rf {
namespace {
constexpr std::size_t kStreamBuffer = 64 * 1024;
}

// The result of this last flush is lost here; a caller that needs it calls close() first.
ByteStream::~ByteStream() { close(); }

// Never through a symbolic link: the caller has made the file (or its .bak) by name.
int ByteStream::create(std::string_view path) {
    // An earlier stream is flushed and closed first; the reset after it then drops any error that
    // close left in status_.
    close();
    status_ = 0;
    std::string p(path);
    // An embedded NUL would cut the name short at c_str() and open a different file.
    if (p.empty() || p.find('\0') != std::string::npos) return status_ = kBadFileName;
    fd_ = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0) {
        detail::noteSystemError(errno);
        return status_ = detail::openStatusFromErrno(errno);
    }
    buffer_.clear();
    buffer_.reserve(kStreamBuffer);
    return 0;
}

// The buffer is emptied even when the write fails, so the same bytes are not tried twice. status_
// keeps the first error of the stream, while the return value tells of this flush.
int ByteStream::flushBuffer() {
    if (buffer_.empty()) return 0;
    bool ok = detail::writeFully(fd_, buffer_.data(), buffer_.size(), 0, false);
    buffer_.clear();
    if (ok) return 0;
    detail::noteSystemError(errno);
    int st = detail::writeStatusFromErrno(errno);
    if (status_ == 0) status_ = st;
    return st;
}

int ByteStream::writeBytes(const void* data, std::size_t n) {
    if (fd_ < 0) return kNotConnected;
    int st = 0;
    // Flushing comes before the new data so that bytes reach the file in call order: with 65530
    // bytes held, an 80-byte record would pass 65536, so the held bytes go out first.
    if (buffer_.size() + n > kStreamBuffer) st = flushBuffer();
    // The buffer is empty at this point, so a block of 64 KiB or more can go straight to the file
    // without overtaking earlier bytes.
    if (n >= kStreamBuffer) {
        if (!detail::writeFully(fd_, data, n, 0, false)) {
            detail::noteSystemError(errno);
            st = detail::writeStatusFromErrno(errno);
            if (status_ == 0) status_ = st;
        }
        return st;
    }
    buffer_.append(static_cast<const char*>(data), n);
    return st;
}

int ByteStream::writeInt32(std::int32_t v) {
    // Values are copied as they lie in memory, which gives little-endian output only on such a
    // host.
    static_assert(std::endian::native == std::endian::little);
    return writeBytes(&v, 4);
}

int ByteStream::writeFloat32(float v) { return writeBytes(&v, 4); }

int ByteStream::writeText80(std::string_view text) {
    // The record is padded with NULs, not blanks, and a text of 80 characters or more fills it
    // with no terminator.
    char rec[80] = {};
    if (!text.empty()) std::memcpy(rec, text.data(), std::min<std::size_t>(text.size(), 80));
    return writeBytes(rec, 80);
}

int ByteStream::close() {
    if (fd_ < 0) return 0;
    int st = flushBuffer();
    // The descriptor is closed even after a failed flush; the close error is reported only when
    // the flush succeeded.
    if (::close(fd_) != 0 && st == 0) {
        detail::noteSystemError(errno);
        st = kCloseError;
        if (status_ == 0) status_ = st;
    }
    fd_ = -1;
    return st;
}

}  // namespace rf
