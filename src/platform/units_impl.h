// Private to the record-file layer: the unit table and the buffered file of a unit.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/recfile.h"

namespace rf::detail {

// The I/O status for a system error number of an open or create.
inline int openStatusFromErrno(int err) {
    switch (err) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM: return kPermissionDenied;
    case EEXIST: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENOSPC:
    case EDQUOT: return kNoSpace;
    case ENAMETOOLONG: return kBadFileName;
    default: return kOpenFailure;
    }
}

// The I/O status for a system error number of a write.
inline int writeStatusFromErrno(int err) {
    return (err == ENOSPC || err == EDQUOT) ? kNoSpace : kWriteError;
}

// Remembers errno of the last failing operation (read by lastSystemError()).
void noteSystemError(int err);

// Whole transfers with EINTR and short counts handled; false with errno set on failure.
// readFully stores the byte count obtained (short only at the end of the file).
bool writeFully(int fd, const void* data, std::size_t n, std::int64_t offset, bool seekable);
bool readFully(int fd, void* data, std::size_t n, std::int64_t offset, bool seekable, std::size_t& got);

constexpr std::size_t kUnitBufferSize = 64 * 1024;
constexpr std::size_t kFormattedCap = 1024 * 1024;
// A formatted record without a line feed is passed over for at most this many
// bytes; then the file counts as unreadable (every later read gives 39).
constexpr std::int64_t kSkipLimit = 16 * 1024 * 1024;

// One connected unit.  The buffer holds either file bytes being read
// ([bufStart, bufStart + bufLen), pos inside it) or bytes waiting to be written
// (pos == bufStart + bufLen).
struct Unit {
    enum class Mode : std::uint8_t { Idle, Reading, Writing };

    int number = 0;
    int fd = -1;
    bool connected = false;
    bool stdioDefault = false;  // unit 5 or 6 on the process's standard streams
    std::string name;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    std::size_t recl = 0;
    bool readOnly = false;
    bool scratch = false;
    bool deleteAtClose = false;  // a named scratch file
    bool seekable = true;        // regular file: pread/pwrite and truncation
    bool flushPerRecord = false;
    int writeFailure = 0;
    int writeFailureErrno = 0;  // the system error number of that failure
    dev_t dev = 0;
    ino_t ino = 0;

    std::unique_ptr<char[]> buf;
    Mode mode = Mode::Idle;
    std::int64_t bufStart = 0;
    std::size_t bufLen = 0;
    std::int64_t pos = 0;   // the unit's position in the file
    std::int64_t size = 0;  // end of the data, buffered bytes included
    bool atEof = false;     // a read met the end (or ENDFILE): reads give -1
    bool lastLineOpen = false;  // pos follows a last formatted line that has no LF
    std::int64_t readLimit = 0; // formatted reads end past this many bytes (0: none)
    bool unreadable = false;    // reading gave up: formatted reads give 39 until a rewind
    std::int64_t linesRead = 0; // formatted records read since the open or rewind, less backspaces
    std::string line;       // a formatted record longer than what the buffer holds
    std::string direct;     // one direct-access record being assembled

    // Buffer management.
    int flushWrites();
    int beginWrite();            // for a sequential write: cuts the file at pos
    int append(const void* data, std::size_t n);
    int endRecord();             // per-record flush where asked for
    int beginRead();
    // Bytes available to read at pos, reading more when the buffer is used up;
    // 0 at the end of the file; -1 on a read error.
    long long fill();
    // Reads exactly n bytes at off without moving pos (from the buffer where it holds them).
    int readAt(std::int64_t off, void* dst, std::size_t n, std::size_t& got);
    void seek(std::int64_t newPos);  // for reading; keeps buffered bytes that still apply

    // Records.
    int writeFormatted(std::string_view rec);         // checked unit; appends rec and LF
    int readFormatted(std::string_view& rec);         // the view lives until the next call
};

// The unit for a number: status 0 and the unit, or 32 / 26.
int findUnit(int number, Unit*& unit);
// Checks for a formatted sequential transfer (write: also read-only and cut).
int formattedWriteUnit(int number, Unit*& unit);
int formattedReadUnit(int number, Unit*& unit);

}  // namespace rf::detail
