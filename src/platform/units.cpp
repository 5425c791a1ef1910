// Unit-numbered record files: the unit table, opening and closing, positioning,
// formatted lines, unformatted length-framed records and direct access.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/units_impl.h"

// loadLe32() and the item packing copy values byte for byte with no swapping, so counts and
// numbers come out right only on a little-endian host.
static_assert(std::endian::native == std::endian::little,
              "unformatted records are stored in the host's byte order, which must be little-endian");

namespace rf {
namespace detail {
namespace {

constexpr int kFirstUnit = 1;
constexpr int kLastUnit = 999;
constexpr std::uint64_t kMaxUnformatted = 0x80000000ull;  // 2^31: refused
// Only writeRecord() applies this cap. openRecord() accepts lengths up to kMaxUnformatted - 1, so
// a file holding longer records can still be read.
constexpr std::uint64_t kUnformattedCap = 256ull << 20;    // longer records give 22

// Indexed directly by unit number, so entry 0 stays empty. An entry is made on first use and
// outlives close(), which lets a reopened unit reuse its buffer. moveUnit() swaps entries, so a
// Unit pointer follows the connection and not the number.
struct UnitTable {
    std::unique_ptr<Unit> units[kLastUnit + 1];
    bool stdinReleased = false;   // unit 5 was opened: no longer standard input
    bool stdoutReleased = false;  // unit 6 was opened: no longer standard output
    bool exitHookSet = false;
    std::vector<IncompleteFile> incomplete;  // files closed after a failed write, and others noted
};

// Never destroyed, so that close_all() still finds the units when it runs at exit.
UnitTable& table() {
    static UnitTable* t = new UnitTable;
    return *t;
}

// A later success does not reset this. To learn the errno of one operation, call
// clearSystemError() before it and lastSystemError() after it.
int gLastSystemError = 0;

void closeAllAtExit() { rf::close_all(); }

// atexit() runs a function once per registration, so the flag keeps repeated opens from queuing
// the same hook again.
void registerExitHook() {
    UnitTable& t = table();
    if (!t.exitHookSet) {
        t.exitHookSet = true;
        std::atexit(closeAllAtExit);
    }
}

// Does no range check: the caller must have tested the number against kFirstUnit and kLastUnit.
// The new Unit has no buffer yet; open() or connectStdio() allocates it when connecting.
Unit& slot(int number) {
    auto& p = table().units[number];
    if (!p) {
        p = std::make_unique<Unit>();
        p->number = number;
    }
    return *p;
}

// Forgets the connection in memory only; closing fd is the caller's job, and doing it after this
// call would be too late. writeFailure and writeFailureErrno are left alone, so writeFailure() can
// still be asked about a closed unit. open() zeroes them once a new file is connected.
void resetConnection(Unit& u) {
    u.fd = -1;
    u.connected = false;
    u.stdioDefault = false;
    u.mode = Unit::Mode::Idle;
    u.bufStart = 0;
    u.bufLen = 0;
    u.pos = 0;
    u.size = 0;
    u.atEof = false;
    u.lastLineOpen = false;
    u.readLimit = 0;
    u.unreadable = false;
    u.linesRead = 0;
}

// Connects unit 5 or 6 to the standard streams while they have not been opened.
bool connectStdio(Unit& u) {
    UnitTable& t = table();
    bool in = u.number == 5 && !t.stdinReleased;
    bool out = u.number == 6 && !t.stdoutReleased;
    if (!in && !out) return false;
    // A stream connects lazily, on the first findUnit() after the start, so its position counts
    // from 0 whatever the descriptor's own offset is.
    resetConnection(u);
    u.connected = true;
    u.stdioDefault = true;
    u.fd = in ? 0 : 1;
    u.name.clear();
    u.form = Form::Formatted;
    u.access = Access::Sequential;
    u.recl = 0;
    // This makes formattedWriteUnit() refuse unit 5 with kReadOnly. The opposite case, reading
    // unit 6, is caught by the fd == 1 test in formattedReadUnit().
    u.readOnly = in;
    u.scratch = false;
    u.deleteAtClose = false;
    // Stays false even when the stream is redirected to a regular file. Transfers then use read()
    // and write() at the descriptor's own offset instead of pread() and pwrite() at pos.
    u.seekable = false;
    u.flushPerRecord = out;  // keeps its lines in order with other output of the process
    if (!u.buf) u.buf = std::make_unique<char[]>(kUnitBufferSize);
    registerExitHook();
    return true;
}

std::uint32_t loadLe32(const unsigned char* p) {
    std::uint32_t v;
    // memcpy, because p points into a plain byte array that need not be aligned for a 32-bit load.
    std::memcpy(&v, p, 4);
    return v;
}

// ---------------------------------------------------------------- item packing

std::uint64_t itemBytes(const Out& o) {
    // Has to agree with the byte counts packItems() hands to put: writeRecord() writes this sum as
    // the leading count before any data goes out, and a mismatch would break the framing of the
    // record.
    switch (o.kind()) {
    case Out::Kind::Int:
    case Out::Kind::Float:
    case Out::Kind::Logical: return 4;
    case Out::Kind::Double: return 8;
    case Out::Kind::Text: return o.text().size();
    case Out::Kind::IntArray:
    case Out::Kind::FloatArray: return 4ull * o.count();
    case Out::Kind::DoubleArray: return 8ull * o.count();
    case Out::Kind::TextArray: return static_cast<std::uint64_t>(o.count()) * o.textLength();
    }
    return 0;
}

std::uint64_t recordBytes(std::initializer_list<Out> items) {
    std::uint64_t total = 0;
    for (const Out& o : items) total += itemBytes(o);
    return total;
}

// Puts the items' bytes, packed without padding, through put(data, n).
template <class Put>
void packItems(std::initializer_list<Out> items, Put&& put) {
    for (const Out& o : items) {
        switch (o.kind()) {
        case Out::Kind::Int: {
            std::int32_t v = o.intValue();
            put(&v, 4);
            break;
        }
        case Out::Kind::Logical: {
            // Only the lowest bit counts: 1 and 3 are stored as -1, 0 and 2 as 0. unpackItems()
            // applies the same rule when reading.
            std::int32_t v = (o.intValue() & 1) ? -1 : 0;
            put(&v, 4);
            break;
        }
        case Out::Kind::Double: {
            double v = o.doubleValue();
            put(&v, 8);
            break;
        }
        case Out::Kind::Float: {
            float v = o.floatValue();
            put(&v, 4);
            break;
        }
        case Out::Kind::Text: put(o.text().data(), o.text().size()); break;
        // The array kinds lie packed in the caller's memory already and go out as one block.
        default: put(o.data(), static_cast<std::size_t>(itemBytes(o))); break;
        }
    }
}

// Fills the items from a record of `available` bytes through take(dst, n).
// Returns 67 when the items want more than the record holds (earlier items set),
// or the first non-zero status of take.
template <class Take>
int unpackItems(std::initializer_list<In> items, std::uint64_t available, Take&& take) {
    // `available` shrinks as items are filled, so each item sees only what the earlier ones left
    // over.
    for (const In& in : items) {
        std::size_t elem = 0;
        std::size_t count = in.count();
        switch (in.kind()) {
        case In::Kind::Int:
        case In::Kind::Float:
        case In::Kind::Logical:
        case In::Kind::IntArray:
        case In::Kind::FloatArray: elem = 4; break;
        case In::Kind::Double:
        case In::Kind::DoubleArray: elem = 8; break;
        case In::Kind::Text:
            // A text counts as one element of its full length, so it is filled whole or not at
            // all. A text array, by contrast, can be filled up to the last element that fits.
            elem = count;
            count = 1;
            break;
        case In::Kind::TextArray: elem = in.textLength(); break;
        }
        // Empty items take nothing from the record, and skipping them also keeps the division
        // below from dividing by zero.
        if (elem == 0 || count == 0) continue;
        // Only whole elements are taken. With 10 bytes left and an array of 3 ints, fit is 2: 8
        // bytes are read, the third int keeps its old value, and the result is kTooMuchData.
        std::uint64_t fit = available / elem;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, fit));
        if (n > 0) {
            if (int st = take(in.data(), n * elem)) return st;
            available -= static_cast<std::uint64_t>(n) * elem;
            if (in.kind() == In::Kind::Logical) {
                int* v = static_cast<int*>(in.data());
                *v = (*v & 1) ? -1 : 0;
            }
        }
        if (n < count) return kTooMuchData;
    }
    return 0;
}

// ---------------------------------------------------------------- sequential byte access

// Reads n bytes at pos, moving pos; got < n only at the end of the file.
int readSeq(Unit& u, void* dst, std::size_t n, std::size_t& got) {
    char* out = static_cast<char*>(dst);
    got = 0;
    while (got < n) {
        // Holds as long as bufStart <= pos <= bufStart + bufLen while reading. fill(), seek() and
        // beginRead() all restore that; code that moves pos by hand must stay inside the buffered
        // range.
        std::size_t avail = static_cast<std::size_t>(u.bufStart + static_cast<std::int64_t>(u.bufLen) - u.pos);
        // A large remainder goes straight into the caller's memory once the buffer is used up,
        // which saves a copy.
        if (avail == 0 && n - got >= kUnitBufferSize && u.seekable) {
            std::size_t direct = 0;
            if (!readFully(u.fd, out + got, n - got, u.pos, true, direct)) {
                noteSystemError(errno);
                return kReadError;
            }
            got += direct;
            u.pos += static_cast<std::int64_t>(direct);
            // The buffer no longer matches pos, so it is emptied at the new place. The return
            // follows even if fewer bytes came, as readFully() stops short only at the end of the
            // file.
            u.bufStart = u.pos;
            u.bufLen = 0;
            return 0;
        }
        if (avail == 0) {
            long long more = u.fill();
            if (more < 0) return kReadError;
            // The end of the file is not an error here: the caller compares got with n and decides
            // what a short read means.
            if (more == 0) return 0;
            avail = static_cast<std::size_t>(more);
        }
        std::size_t k = std::min(avail, n - got);
        std::memcpy(out + got, u.buf.get() + (u.pos - u.bufStart), k);
        got += k;
        u.pos += static_cast<std::int64_t>(k);
    }
    return 0;
}

// Moves pos n bytes on; the bytes must exist (checked by the caller on seekable files).
int skipSeq(Unit& u, std::uint64_t n) {
    if (u.seekable) {
        // Nothing is read: seek() only moves pos, and keeps the buffer if the target still lies in
        // it.
        u.seek(u.pos + static_cast<std::int64_t>(n));
        return 0;
    }
    while (n > 0) {
        long long avail = u.fill();
        if (avail < 0) return kReadError;
        // The stream ended inside a record whose leading count promised more bytes.
        if (avail == 0) return kDamagedFraming;
        std::uint64_t k = std::min<std::uint64_t>(static_cast<std::uint64_t>(avail), n);
        u.pos += static_cast<std::int64_t>(k);
        n -= k;
    }
    return 0;
}

// Damaged framing: nothing more can be trusted, the unit goes to the end of its data.
int damaged(Unit& u) {
    // With pos at size, the next openRecord() reads nothing and reports kEndOfFile, so a reading
    // loop ends. A stream cannot jump and stays where it is.
    if (u.seekable) u.seek(u.size);
    return kDamagedFraming;
}

// Reads the leading count of the next unformatted record and checks the framing.
int openRecord(Unit& u, std::uint32_t& dataLen) {
    // A record is a 4-byte count, the data, and the same count again. With 12 data bytes at offset
    // 0, the data fills 4 to 15, the trailing count 16 to 19, and the next record starts at 20. On
    // success pos stands at the first data byte.
    if (u.atEof) return kEndOfFile;
    u.beginRead();
    unsigned char head[4];
    std::size_t got = 0;
    if (int st = readSeq(u, head, 4, got)) return st;
    // No byte at all is a regular end, between two records. One to three bytes are a torn count
    // and fall through to the damage check.
    if (got == 0) {
        u.atEof = true;
        return kEndOfFile;
    }
    if (got < 4) return damaged(u);
    dataLen = loadLe32(head);
    if (dataLen >= kMaxUnformatted) return damaged(u);
    // On a seekable file the trailing count is checked before any item is filled, so damaged
    // framing leaves the caller's variables alone. A stream cannot look ahead; there closeRecord()
    // makes the check after the data.
    if (u.seekable) {
        std::int64_t tailAt = u.pos + static_cast<std::int64_t>(dataLen);
        // Tested before the read, so a count that points beyond the file is refused without
        // touching the disk.
        if (tailAt + 4 > u.size) return damaged(u);
        unsigned char tail[4];
        if (int st = u.readAt(tailAt, tail, 4, got)) return st;
        if (got < 4 || loadLe32(tail) != dataLen) return damaged(u);
    }
    return 0;
}

// Moves past the rest of a record's data and its trailing count.
int closeRecord(Unit& u, std::uint32_t dataLen, std::uint64_t remaining) {
    // Expects pos to stand exactly `remaining` bytes before the trailing count. On success pos is
    // at the next record's leading count.
    if (int st = skipSeq(u, remaining)) return st == kDamagedFraming ? damaged(u) : st;
    unsigned char tail[4];
    std::size_t got = 0;
    if (int st = readSeq(u, tail, 4, got)) return st;
    if (got < 4 || loadLe32(tail) != dataLen) return damaged(u);
    return 0;
}

int readUnformatted(Unit& u, std::initializer_list<In> items) {
    std::uint32_t dataLen = 0;
    if (int st = openRecord(u, dataLen)) return st;
    std::uint64_t remaining = dataLen;
    // unpackItems() returns one status for two different cases. readStatus records a failure of
    // the file itself, which ends the transfer, apart from kTooMuchData, after which the record
    // can still be closed properly.
    int readStatus = 0;
    int st = unpackItems(items, dataLen, [&](void* dst, std::size_t n) {
        std::size_t got = 0;
        if (int s = readSeq(u, dst, n, got)) {
            readStatus = s;
            return s;
        }
        // Counts the data bytes not yet consumed. A record of 20 bytes read into 12 bytes of items
        // leaves 8 for closeRecord() to skip, so a list shorter than the record is allowed.
        remaining -= got;
        if (got < n) {
            readStatus = kDamagedFraming;
            return static_cast<int>(kDamagedFraming);
        }
        return 0;
    });
    if (readStatus == kReadError) return readStatus;
    if (readStatus == kDamagedFraming) return damaged(u);
    // Runs after kTooMuchData too, so that the next read starts at the next record. A framing
    // error found here outranks the item status.
    int closeStatus = closeRecord(u, dataLen, remaining);
    return closeStatus ? closeStatus : st;
}

// Searches backwards from `from` (exclusive) for a line feed; -1 when none.
std::int64_t previousLineFeed(Unit& u, std::int64_t from, int& status) {
    char chunk[4096];
    // Works through readAt(), which leaves pos alone, in chunks that end where the previous one
    // began. The result is an offset from the start of the file, so backspace() can seek to result
    // + 1; with no line feed, -1 turns into offset 0.
    while (from > 0) {
        std::int64_t start = std::max<std::int64_t>(0, from - static_cast<std::int64_t>(sizeof chunk));
        std::size_t n = static_cast<std::size_t>(from - start);
        std::size_t got = 0;
        if ((status = u.readAt(start, chunk, n, got)) != 0) return -1;
        // The range lies within data the unit has already passed, so a short read means the file
        // has changed underneath; it must not be taken for "no line feed".
        if (got < n) {
            status = kBackspaceError;
            return -1;
        }
        for (std::size_t i = n; i > 0; --i)
            if (chunk[i - 1] == '\n') return start + static_cast<std::int64_t>(i) - 1;
        from = start;
    }
    return -1;
}

// The checks shared by every sequential transfer.
int sequentialUnit(int number, Unit*& u, Form form) {
    // findUnit() connects units 5 and 6 on demand. Both streams are formatted, so unformatted
    // transfers on them end in kMixedAccess.
    if (int st = findUnit(number, u)) return st;
    if (u->access != Access::Sequential) return kWrongOrganization;
    if (u->form != form) return kMixedAccess;
    return 0;
}

int directUnit(int number, Unit*& u, long long rec, std::int64_t& offset) {
    if (int st = findUnit(number, u)) return st;
    if (u->access != Access::Direct) return kWrongOrganization;
    if (u->form != Form::Unformatted) return kMixedAccess;
    if (rec < 1) return kRecordNumberLow;
    auto recl = static_cast<std::int64_t>(u->recl);
    // Keeps both offset and offset + recl within 64 bits, which readDirect() and writeDirect()
    // rely on when they add recl. The division needs recl > 0; open() refuses direct access
    // without it.
    if (rec - 1 > (std::numeric_limits<std::int64_t>::max() - recl) / recl) return kRecordNumberLow;
    // Records count from 1: with recl 100, record 3 starts at byte 200.
    offset = (rec - 1) * recl;
    return 0;
}

bool heldByAnotherUnit(const struct stat& st, int self) {
    UnitTable& t = table();
    // Compares device and inode, not names, so a second path, a hard link or a symbolic link to
    // the same file is recognised. Units that are not seekable are passed over: pipes and
    // terminals may be connected more than once.
    for (int n = kFirstUnit; n <= kLastUnit; ++n) {
        const Unit* u = t.units[n].get();
        if (n != self && u && u->connected && !u->stdioDefault && u->seekable && u->dev == st.st_dev &&
            u->ino == st.st_ino)
            return true;
    }
    return false;
}

int openFailure(int err) {
    noteSystemError(err);
    return openStatusFromErrno(err);
}

// Opens read-write, falling back to read-only when writing is not allowed.
int openReadWrite(const char* path, int extra, bool& readOnly) {
    int fd = ::open(path, O_RDWR | O_CLOEXEC | extra, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        int saved = errno;
        // O_CREAT is masked out: the fallback may only open what exists. The flags that guard
        // against links, waiting and terminals are kept.
        fd = ::open(path, O_RDONLY | O_CLOEXEC | (extra & (O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)));
        if (fd >= 0)
            readOnly = true;
        else
            errno = saved;
    }
    return fd;
}

int closeUnit(Unit& u, bool deleteFile) {
    if (!u.connected) return 0;
    // Descriptors 0 and 1 belong to the process and stay open; the unit stays connected as well.
    // That is why open() and moveUnit() call resetConnection() themselves after this.
    if (u.stdioDefault) return u.flushWrites();
    int st = u.flushWrites();
    // The descriptor is closed even after a failed flush, and the earlier status wins, as it names
    // the first thing that went wrong.
    if (::close(u.fd) != 0 && st == 0) {
        noteSystemError(errno);
        st = kCloseError;
    }
    // Must come before resetConnection(): once the unit is reused, the list is the only place that
    // still knows this file lacks data.
    if (u.writeFailure != 0) noteIncompleteFile(u.name, u.writeFailure, u.writeFailureErrno);
    // A scratch file without a name from the caller was unlinked right after its creation, so
    // deleteAtClose is false and there is nothing left to remove, even for closeDelete().
    if ((u.deleteAtClose || deleteFile) && !(u.scratch && !u.deleteAtClose)) ::unlink(u.name.c_str());
    resetConnection(u);
    return st;
}

}  // namespace

void noteSystemError(int err) { gLastSystemError = err; }

// Loops because the system may take fewer bytes than offered. offset matters only for seekable
// files; otherwise the descriptor's own position is used. On failure errno tells the reason, and
// part of the data may have been written.
bool writeFully(int fd, const void* data, std::size_t n, std::int64_t offset, bool seekable) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t k = seekable ? ::pwrite(fd, p, n, offset) : ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes written for a non-empty request would loop for ever, and errno would be
        // stale, so it is turned into an I/O error.
        if (k == 0) {
            errno = EIO;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
        offset += k;
    }
    return true;
}

// Returns true at the end of the file as well; then got < n. Only a system error gives false, with
// errno set.
bool readFully(int fd, void* data, std::size_t n, std::int64_t offset, bool seekable, std::size_t& got) {
    char* p = static_cast<char*>(data);
    got = 0;
    while (got < n) {
        ssize_t k = seekable ? ::pread(fd, p + got, n - got, offset + static_cast<std::int64_t>(got))
                             : ::read(fd, p + got, n - got);
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
    }
    return true;
}

// ---------------------------------------------------------------- Unit

int Unit::flushWrites() {
    // Does nothing while reading or idle, so positioning code can call it without asking for the
    // mode first.
    if (mode != Mode::Writing) return 0;
    int st = 0;
    if (bufLen > 0 && !writeFully(fd, buf.get(), bufLen, bufStart, seekable)) {
        noteSystemError(errno);
        st = writeStatusFromErrno(errno);
        // Only the first failure is kept. Since writes are buffered, it may concern records whose
        // writeLine() or writeRecord() returned success long before.
        if (writeFailure == 0) writeFailure = st, writeFailureErrno = errno;
    }
    // The buffer is emptied even after a failure: the bytes are lost, not retried. The mode drops
    // to Idle, so append() and endRecord() set it back to Writing to go on without a new
    // beginWrite().
    mode = Mode::Idle;
    bufStart = pos;
    bufLen = 0;
    return st;
}

// Has to run before append() or writeFormatted(). While writing, bufStart + bufLen == pos, so the
// buffer holds exactly the bytes from bufStart up to pos.
int Unit::beginWrite() {
    if (mode == Mode::Writing) return 0;
    mode = Mode::Idle;
    atEof = false;
    int st = 0;
    if (seekable && pos < size) {
        if (::ftruncate(fd, pos) != 0) {
            noteSystemError(errno);
            st = writeStatusFromErrno(errno);
            if (writeFailure == 0) writeFailure = st, writeFailureErrno = errno;
        }
        size = pos;
    }
    mode = Mode::Writing;
    bufStart = pos;
    bufLen = 0;
    // For example, appending "xy" to a file that ends in "ab" without a line feed gives "ab", then
    // "xy" on a line of its own.
    if (lastLineOpen) {  // the next record must not run on from the file's last line
        lastLineOpen = false;
        if (int s = append("\n", 1); s && !st) st = s;
    }
    return st;
}

// Carries on after a failed write and returns the first error. pos advances by n regardless, so
// later records keep the offsets they would have had.
int Unit::append(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    int st = 0;
    while (n > 0) {
        // A full buffer is written only when more bytes arrive, which lets writeFormatted() leave
        // it exactly full.
        if (bufLen == kUnitBufferSize) {
            if (int s = flushWrites(); s && !st) st = s;
            mode = Mode::Writing;
        }
        // A block of at least a buffer's size skips the copy. The buffer has to be empty at this
        // point, or the block would overtake the bytes waiting in it.
        if (bufLen == 0 && n >= kUnitBufferSize) {
            if (!writeFully(fd, p, n, pos, seekable)) {
                noteSystemError(errno);
                if (!st) st = writeStatusFromErrno(errno);
                if (writeFailure == 0) writeFailure = st, writeFailureErrno = errno;
            }
            pos += static_cast<std::int64_t>(n);
            bufStart = pos;
            break;
        }
        std::size_t k = std::min(n, kUnitBufferSize - bufLen);
        std::memcpy(buf.get() + bufLen, p, k);
        bufLen += k;
        pos += static_cast<std::int64_t>(k);
        p += k;
        n -= k;
    }
    if (pos > size) size = pos;
    return st;
}

int Unit::endRecord() {
    // Without the flag a record can stay in memory until the buffer fills or the unit is flushed,
    // repositioned or closed.
    if (!flushPerRecord) return 0;
    int st = flushWrites();
    mode = Mode::Writing;
    return st;
}

// Pending writes go out first, as the buffer is shared between both directions. When reading
// already, the buffer is kept, so a series of short records costs few system calls.
int Unit::beginRead() {
    int st = 0;
    if (mode == Mode::Writing) st = flushWrites();
    if (mode != Mode::Reading) {
        mode = Mode::Reading;
        bufStart = pos;
        bufLen = 0;
    }
    return st;
}

// Returns how many bytes are ready at pos: what is buffered if there is anything, else the result
// of one read. 0 means the end of the data, -1 an error already noted. The caller takes the bytes
// at buf + (pos - bufStart) and moves pos itself.
long long Unit::fill() {
    std::size_t off = static_cast<std::size_t>(pos - bufStart);
    std::size_t avail = bufLen - off;
    if (avail > 0) return static_cast<long long>(avail);
    mode = Mode::Reading;
    bufStart = pos;
    bufLen = 0;
    for (;;) {
        ssize_t k = seekable ? ::pread(fd, buf.get(), kUnitBufferSize, pos) : ::read(fd, buf.get(), kUnitBufferSize);
        if (k < 0) {
            if (errno == EINTR) continue;
            noteSystemError(errno);
            return -1;
        }
        bufLen = static_cast<std::size_t>(k);
        // A stream has no size to ask for, so size follows the furthest byte received.
        if (!seekable && pos + k > size) size = pos + k;
        return k;
    }
}

int Unit::readAt(std::int64_t off, void* dst, std::size_t n, std::size_t& got) {
    // Looks only at a read buffer. Bytes waiting to be written are not seen, so a caller that may
    // have written must flush first, as backspace() and peekBytes() do. The range has to lie
    // wholly in the buffer; otherwise all of it is read from the file.
    if (mode == Mode::Reading && off >= bufStart && off + static_cast<std::int64_t>(n) <= bufStart + static_cast<std::int64_t>(bufLen)) {
        std::memcpy(dst, buf.get() + (off - bufStart), n);
        got = n;
        return 0;
    }
    // Always reads by offset, so this method is for seekable units only.
    if (!readFully(fd, dst, n, off, true, got)) {
        noteSystemError(errno);
        return kReadError;
    }
    return 0;
}

// Expects no unwritten bytes: in Writing mode the buffer would be dropped. Moves inside the read
// buffer, its end included, keep it, which makes a backspace followed by a read cheap.
void Unit::seek(std::int64_t newPos) {
    if (!(mode == Mode::Reading && newPos >= bufStart && newPos <= bufStart + static_cast<std::int64_t>(bufLen))) {
        mode = Mode::Idle;
        bufStart = newPos;
        bufLen = 0;
    }
    pos = newPos;
    // The mark belongs to the end of an unfinished last line; after a move it no longer holds.
    // endfile() saves it around its call for this reason.
    lastLineOpen = false;
}

// Expects beginWrite() to have run. A record that is too long is refused before a byte is stored.
// recl does not count the line feed.
int Unit::writeFormatted(std::string_view rec) {
    if ((recl > 0 && rec.size() > recl) || rec.size() > kFormattedCap) return kRecordTooLong;
    int st;
    // Strictly less, because the line feed needs a byte too. If 10 bytes are free, 9 characters
    // fit this way; 10 go through append(), which flushes between the text and its line feed.
    if (bufLen + rec.size() < kUnitBufferSize) {  // the usual case: one copy into the buffer
        if (!rec.empty()) std::memcpy(buf.get() + bufLen, rec.data(), rec.size());  // an empty view may hold no pointer
        bufLen += rec.size();
        buf[bufLen++] = '\n';
        pos += static_cast<std::int64_t>(rec.size() + 1);
        if (pos > size) size = pos;
        st = 0;
    } else {
        st = append(rec.data(), rec.size());
        int s = append("\n", 1);
        if (!st) st = s;
    }
    int s = endRecord();
    return st ? st : s;
}

// Returns a view into the read buffer or into `line`, valid only until the next operation on the
// unit. Most records are found whole in the buffer and are not copied. Only a record longer than
// the buffer is gathered in `line`. The line feed and one trailing carriage return are left out of
// the view.
int Unit::readFormatted(std::string_view& rec) {
    if (unreadable) return kReadError;
    if (atEof) return kEndOfFile;
    beginRead();
    bool inLine = false;  // the record's start was moved to `line`
    bool tooLong = false;
    line.clear();
    // Bounds the search for a line feed in data that may have none. readLimit is an offset from
    // the start of the file, not a length, hence the plain minimum.
    std::int64_t giveUpAt = pos + kSkipLimit;
    if (readLimit > 0) giveUpAt = std::min(giveUpAt, readLimit);
    auto giveUp = [&] {
        // The unit stays unreadable: further reads fail at once until rewind() on a seekable file,
        // moveUnit() or a new open() clears the mark.
        unreadable = true;
        rec = {};
        return static_cast<int>(kReadError);
    };
    for (;;) {
        std::size_t off = static_cast<std::size_t>(pos - bufStart);
        const char* start = buf.get() + off;
        std::size_t avail = bufLen - off;
        const char* lf = avail ? static_cast<const char*>(std::memchr(start, '\n', avail)) : nullptr;
        std::size_t take = lf ? static_cast<std::size_t>(lf - start) : avail;
        // Two cases consume bytes here: a line feed was found, or the record fills the entire
        // buffer. The second must not reach the read below, where no room would be left; a read of
        // 0 bytes would look like the end of the file.
        if (lf || (avail > 0 && off == 0 && bufLen == kUnitBufferSize)) {
            if (inLine || !lf) {
                // One byte over the cap is accepted because it may be a carriage return that is
                // removed later. After the first piece that does not fit nothing more is gathered,
                // but reading goes on up to the line feed, so the next call starts at the next
                // record.
                if (!tooLong && line.size() + take <= kFormattedCap + 1)
                    line.append(start, take);
                else
                    tooLong = true;
            }
            pos += static_cast<std::int64_t>(take + (lf ? 1 : 0));
            if (!lf) {  // a record longer than the buffer: keep gathering
                inLine = true;
                bufStart = pos;
                bufLen = 0;
                if (pos >= giveUpAt) return giveUp();
                continue;
            }
            rec = inLine ? std::string_view(line) : std::string_view(start, take);
            break;
        }
        // No line feed in what is buffered: move the partial record to the front, read more.
        if (off > 0 && avail > 0) std::memmove(buf.get(), start, avail);
        // The partial record now starts at the front of the buffer, so bufStart becomes pos.
        // Either the move or the emptied buffer has made room for the read below.
        bufStart = pos;
        bufLen = avail;
        ssize_t k;
        do {
            // Reads behind the bytes already held, hence the offset pos + bufLen rather than pos.
            k = seekable ? ::pread(fd, buf.get() + bufLen, kUnitBufferSize - bufLen, pos + static_cast<std::int64_t>(bufLen))
                         : ::read(fd, buf.get() + bufLen, kUnitBufferSize - bufLen);
        } while (k < 0 && errno == EINTR);
        if (k < 0) {
            noteSystemError(errno);
            return kReadError;
        }
        if (k > 0) {
            bufLen += static_cast<std::size_t>(k);
            if (!seekable && pos + static_cast<std::int64_t>(bufLen) > size) size = pos + static_cast<std::int64_t>(bufLen);
            continue;
        }
        // End of the file: what is left is a last record without a line feed.
        if (avail == 0 && !inLine) {
            atEof = true;
            return kEndOfFile;
        }
        if (inLine) {
            if (!tooLong && line.size() + avail <= kFormattedCap + 1)
                line.append(buf.get(), avail);
            else
                tooLong = true;
            rec = line;
        } else {
            rec = std::string_view(buf.get(), avail);
        }
        pos += static_cast<std::int64_t>(avail);
        // beginWrite() needs this: a record written next has to be set off from the unfinished
        // line by a line feed.
        lastLineOpen = true;
        break;
    }
    // A record that ends exactly at the limit is still accepted; one that reaches past it is not,
    // even though it was found complete.
    if (readLimit > 0 && pos > readLimit) return giveUp();
    ++linesRead;  // an over-long record too: it has been passed
    if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
    if (tooLong || rec.size() > kFormattedCap) {
        rec = rec.substr(0, kFormattedCap);  // the record's start, for a message
        return kRecordTooLong;
    }
    return 0;
}

// ---------------------------------------------------------------- unit lookup

int findUnit(int number, Unit*& unit) {
    if (number < kFirstUnit || number > kLastUnit) return kInvalidUnit;
    Unit& u = slot(number);
    // Units 5 and 6 are attached to the standard streams here, on first use, unless open() or
    // moveUnit() has released them.
    if (!u.connected && !connectStdio(u)) return kNotConnected;
    unit = &u;
    return 0;
}

int formattedWriteUnit(int number, Unit*& unit) {
    if (int st = sequentialUnit(number, unit, Form::Formatted)) return st;
    if (unit->readOnly) return kReadOnly;
    // A non-zero status here may come from cutting the file or finishing its last line;
    // writeLine() then returns without writing its record.
    return unit->beginWrite();
}

int formattedReadUnit(int number, Unit*& unit) {
    if (int st = sequentialUnit(number, unit, Form::Formatted)) return st;
    if (unit->stdioDefault && unit->fd == 1) return kReadError;  // standard output cannot be read
    unit->beginRead();
    return 0;
}

}  // namespace detail

using detail::Unit;

// ---------------------------------------------------------------- open and close

int open(int unit, const OpenSpec& spec) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return kInvalidUnit;
    detail::UnitTable& t = detail::table();
    Unit& u = detail::slot(unit);
    // The previous file is closed before anything is checked, so a failing open() leaves the unit
    // unconnected rather than on its old file.
    if (u.connected) detail::closeUnit(u, false);
    // Set before the checks as well: after a failed open of unit 5, reads give kNotConnected and
    // do not fall back to standard input.
    if (unit == 5) t.stdinReleased = true;
    if (unit == 6) t.stdoutReleased = true;
    // Still needed after closeUnit(), which leaves a standard stream connected.
    detail::resetConnection(u);
    detail::registerExitHook();

    bool scratch = spec.status == OpenStatus::Scratch;
    std::string path(spec.name);
    // A NUL inside the name would make the system calls see a shorter path. Only a scratch file
    // may have no name.
    if ((!scratch && path.empty()) || path.find('\0') != std::string::npos) return kBadFileName;
    if (spec.access == Access::Direct && spec.recl == 0) return kOpenFailure;

    struct stat st {};
    // Two units with separate buffers on one file would overwrite each other's data. This unit's
    // own former file is already closed and does not count.
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        detail::heldByAnotherUnit(st, unit))
        return kAlreadyConnected;

    bool readOnly = false;
    bool deleteAtClose = false;
    int fd = -1;
    // Opened without waiting for a writer of a named pipe and without taking a terminal
    // as the controlling one; the open file is judged below.
    const int noFollow = spec.regularOnly ? (spec.followLinks ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY : 0;
    // Turned down before the open, so a device or pipe is not even touched. The path can change
    // between the two steps, so fstat() below judges the file that was really opened.
    if (spec.regularOnly && !spec.followLinks && !path.empty() && ::lstat(path.c_str(), &st) == 0 &&
        !S_ISREG(st.st_mode)) {
        detail::noteSystemError(S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL);
        return kOpenFailure;
    }
    // A named pipe is only read: holding its write end too would make a read wait
    // for ever once its writer is gone.
    const bool pipe = !path.empty() && !scratch && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) &&
                      spec.status != OpenStatus::New && spec.status != OpenStatus::Print;
    // The pipe case also overrides Append and Unknown, so the unit becomes read-only whatever the
    // caller asked for.
    switch (pipe ? OpenStatus::Read : spec.status) {
    case OpenStatus::Old:
    case OpenStatus::Append: fd = detail::openReadWrite(path.c_str(), noFollow, readOnly); break;
    case OpenStatus::Read:
        // Never waits for a writer of a named pipe; reads then block as usual.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow);
        // The flag was wanted for the open alone. Left set, a read from an empty pipe would fail
        // with EAGAIN instead of waiting.
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        readOnly = true;
        break;
    case OpenStatus::New:
    // O_EXCL makes the open fail if the name exists, so neither status can overwrite a file.
    case OpenStatus::Print: fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); break;
    case OpenStatus::Unknown: fd = detail::openReadWrite(path.c_str(), O_CREAT | noFollow, readOnly); break;
    case OpenStatus::Scratch:
        // A named scratch file is emptied now and deleted at close. One without a name is unlinked
        // as soon as it exists and lives on through its descriptor, so it vanishes even if the
        // process is killed.
        if (!path.empty()) {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | noFollow, 0666);
            deleteAtClose = true;
        } else {
            path = scratchDirectory() + "/oskscrXXXXXX";
            fd = ::mkstemp(path.data());
            if (fd >= 0) {
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
                ::unlink(path.c_str());
            }
        }
        break;
    }
    if (fd < 0) return detail::openFailure(errno);
    if (noFollow != 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A directory can be opened for reading, and the read-only fallback would do just that, so it
    // is turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (spec.regularOnly && !S_ISREG(st.st_mode))) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : spec.regularOnly && !S_ISREG(st.st_mode) ? EINVAL : errno;
        ::close(fd);
        if (deleteAtClose && S_ISREG(st.st_mode)) ::unlink(path.c_str());
        detail::noteSystemError(err);
        return kOpenFailure;
    }

    u.fd = fd;
    u.connected = true;
    u.name = std::move(path);
    u.form = spec.form;
    u.access = spec.access;
    u.recl = spec.recl;
    u.readOnly = readOnly;
    u.scratch = scratch;
    u.deleteAtClose = deleteAtClose;
    // Decides between access by offset and plain read() and write(), and with it whether rewind,
    // backspace and peeking are possible.
    u.seekable = S_ISREG(st.st_mode);
    u.flushPerRecord = false;
    u.writeFailure = 0;
    u.writeFailureErrno = 0;
    u.dev = st.st_dev;
    u.ino = st.st_ino;
    u.size = u.seekable ? static_cast<std::int64_t>(st.st_size) : 0;
    // Append differs from Old only here: same open call, other starting position.
    u.pos = spec.status == OpenStatus::Append ? u.size : 0;
    u.bufStart = u.pos;
    // True only for Append. The mode is still Idle, so readAt() goes to the file and does not need
    // the buffer, which may be allocated only further down.
    if (u.form == Form::Formatted && u.pos > 0) {
        char last = '\n';
        std::size_t got = 0;
        u.readAt(u.pos - 1, &last, 1, got);
        u.lastLineOpen = got == 1 && last != '\n';
    }
    if (!u.buf) u.buf = std::make_unique<char[]>(detail::kUnitBufferSize);
    return kOk;
}

std::string scratchDirectory() {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise scratch files would land in the root directory.
    return dir && *dir ? dir : "/tmp";
}

int close(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return kInvalidUnit;
    return detail::closeUnit(detail::slot(unit), false);
}

int closeDelete(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return kInvalidUnit;
    // Deletes by the name given at open, after closing. On a unit that is not connected, or is
    // still a standard stream, nothing is deleted.
    return detail::closeUnit(detail::slot(unit), true);
}

// Hands an open file to another number and makes it ready to be read from the start. It is
// read-only from then on. With from == to only that second part happens.
int moveUnit(int from, int to) {
    if (from < detail::kFirstUnit || from > detail::kLastUnit || to < detail::kFirstUnit || to > detail::kLastUnit)
        return kInvalidUnit;
    detail::UnitTable& t = detail::table();
    Unit* held = t.units[from].get();
    if (!held || !held->connected || held->stdioDefault) return kNotConnected;
    int st = held->flushWrites();  // a failure stays noted on the connection
    if (to != from) {
        Unit& target = detail::slot(to);
        if (target.connected) detail::closeUnit(target, false);
        detail::resetConnection(target);  // also a standard stream that unit held
        if (to == 5) t.stdinReleased = true;
        if (to == 6) t.stdoutReleased = true;
        // Swapping the owners keeps both Unit objects and their buffers; `from` receives the
        // emptied target. Both numbers have to be corrected, as a Unit stores its own.
        std::swap(t.units[from], t.units[to]);
        t.units[from]->number = from;
        t.units[to]->number = to;
    }
    Unit& u = *t.units[to];
    u.readOnly = true;
    u.readLimit = 0;
    u.flushPerRecord = false;
    u.atEof = false;
    u.unreadable = false;
    u.linesRead = 0;
    if (u.seekable)
        u.seek(0);
    else if (u.pos != 0 && st == 0)
        st = kReadError;  // a stream read from cannot go back to its start
    return st;
}

void close_all() {
    detail::UnitTable& t = detail::table();
    for (int n = detail::kFirstUnit; n <= detail::kLastUnit; ++n)
        if (t.units[n] && t.units[n]->connected) detail::closeUnit(*t.units[n], false);
    // closeUnit() may just have added files here, and they are dropped too. Whoever wants the list
    // has to call takeIncompleteFiles() before this.
    t.incomplete.clear();
}

void noteIncompleteFile(std::string_view name, int status, int systemError) {
    std::vector<IncompleteFile>& list = detail::table().incomplete;
    for (const IncompleteFile& f : list)
        if (f.name == name) return;
    list.push_back({std::string(name), status, systemError});
}

std::vector<IncompleteFile> takeIncompleteFiles(std::initializer_list<int> except) {
    detail::UnitTable& t = detail::table();
    std::vector<IncompleteFile> files = std::move(t.incomplete);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    t.incomplete.clear();
    for (int n = detail::kFirstUnit; n <= detail::kLastUnit; ++n) {
        Unit* u = t.units[n].get();
        if (!u || !u->connected || u->stdioDefault || std::find(except.begin(), except.end(), n) != except.end())
            continue;
        // Brings buffered data to the file now, so that a full disk shows up in this answer and
        // not only at close. Units in `except` are neither flushed nor reported.
        u->flushWrites();
        // The failure stays noted on the unit, so a file still open is reported again by the next
        // call, and once more when closed.
        if (u->writeFailure == 0) continue;
        const bool known = std::any_of(files.begin(), files.end(), [u](const IncompleteFile& f) { return f.name == u->name; });
        if (!known) files.push_back({u->name, u->writeFailure, u->writeFailureErrno});
    }
    return files;
}

// ---------------------------------------------------------------- positioning

namespace {
// A unit for rewind or backspace: unconnected units and the standard streams do nothing.
int positioningUnit(int unit, Unit*& u) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return kInvalidUnit;
    // A null u together with status 0 means there is nothing to do, so callers have to test both.
    u = &detail::slot(unit);
    if (!u->connected || u->stdioDefault) {
        u = nullptr;
        return 0;
    }
    if (u->access != Access::Sequential) return kWrongOrganization;
    return 0;
}
}  // namespace

int rewind(int unit) {
    Unit* u = nullptr;
    if (int st = positioningUnit(unit, u); st || !u) return st;
    int st = u->flushWrites();
    u->atEof = false;
    // A stream can be "rewound" only while nothing has been transferred.
    if (!u->seekable) return u->pos == 0 ? st : kReadError;
    u->unreadable = false;
    u->linesRead = 0;
    u->seek(0);
    return st;
}

int backspace(int unit) {
    Unit* u = nullptr;
    if (int st = positioningUnit(unit, u); st || !u) return st;
    int flushStatus = u->flushWrites();
    if (u->atEof) {  // the first backspace after an end of file goes to the end of the data
        u->atEof = false;
        return flushStatus;
    }
    if (u->pos == 0) return flushStatus;
    if (!u->seekable) return kBackspaceError;
    std::size_t got = 0;
    int st = 0;
    if (u->form == Form::Unformatted) {
        // The shortest record, one without data, takes 8 bytes for its two counts.
        if (u->pos < 8) return kDamagedFraming;
        unsigned char tail[4], head[4];
        if ((st = u->readAt(u->pos - 4, tail, 4, got)) != 0) return st;
        std::int64_t dataLen = detail::loadLe32(tail);
        // With pos 20 and a trailing count of 12, start is 20 - 8 - 12 = 0. Both counts have to
        // match before pos is moved, so damaged framing leaves the position as it was.
        std::int64_t start = u->pos - 8 - dataLen;
        if (got < 4 || start < 0) return kDamagedFraming;
        if ((st = u->readAt(start, head, 4, got)) != 0) return st;
        if (got < 4 || detail::loadLe32(head) != detail::loadLe32(tail)) return kDamagedFraming;
        u->seek(start);
        return flushStatus;
    }
    // The record before pos ends with the line feed at pos - 1 (or, for a last
    // line without one, at pos); it starts after the line feed before that.
    std::int64_t from = u->pos;
    char last = 0;
    if ((st = u->readAt(from - 1, &last, 1, got)) != 0) return st;
    // In "ab\ncd\n" with pos 6, the line feed at 5 is stepped over and the one at 2 is found, so
    // pos becomes 3, the start of "cd". Without this step the search would find the record's own
    // line feed and not move.
    if (got == 1 && last == '\n') --from;
    std::int64_t lf = detail::previousLineFeed(*u, from, st);
    if (st) return st;
    u->seek(lf + 1);
    if (u->linesRead > 0) --u->linesRead;
    return flushStatus;
}

int endfile(int unit) {
    Unit* u = nullptr;
    if (int st = detail::findUnit(unit, u)) return st;
    if (u->stdioDefault) return 0;
    if (u->access != Access::Sequential) return kWrongOrganization;
    if (u->readOnly) return kReadOnly;
    int st = u->flushWrites();
    // Everything after the current record is cut off, so the file ends where the unit stands.
    if (u->seekable && u->pos < u->size) {
        if (::ftruncate(u->fd, u->pos) != 0) {
            detail::noteSystemError(errno);
            return kEndfileError;
        }
        u->size = u->pos;
    }
    bool lineOpen = u->lastLineOpen;  // a next record must still not run on into that line
    u->seek(u->pos);
    u->lastLineOpen = lineOpen;
    // seek() may have kept a read buffer that still holds bytes just cut from the file. Leaving
    // Reading mode makes the next beginRead() discard it.
    u->mode = Unit::Mode::Idle;
    // The next read reports the end of file, and the first backspace() merely takes this mark
    // back.
    u->atEof = true;
    return st;
}

// Counts lines passed by readFormatted() since the last rewind, including skipped and over-long
// ones; backspace() takes one off.
std::int64_t linesRead(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return 0;
    const Unit& u = detail::slot(unit);
    return u.connected ? u.linesRead : 0;
}

int flush(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return kInvalidUnit;
    Unit& u = detail::slot(unit);
    return u.connected ? u.flushWrites() : 0;
}

void setReadLimit(int unit, std::int64_t bytes) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return;
    Unit& u = detail::slot(unit);
    // Zero, or any negative value, switches the limit off. It belongs to the connection and is
    // gone after close().
    if (u.connected) u.readLimit = std::max<std::int64_t>(bytes, 0);
}

void setFlushPerRecord(int unit, bool on) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return;
    Unit& u = detail::slot(unit);
    if (!u.connected) return;
    // open() clears this setting, so it has to be made again for each new file.
    u.flushPerRecord = on;
    // Records already buffered go out at once; otherwise they would wait for the next record.
    if (on) u.flushWrites();
}

int lastSystemError() { return detail::gLastSystemError; }
void clearSystemError() { detail::gLastSystemError = 0; }

int writeFailure(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return 0;
    const auto& p = detail::table().units[unit];
    // Looks at the table directly so that asking does not create a Unit. The answer outlives
    // close() and lasts until the next successful open().
    return p ? p->writeFailure : 0;
}

int writeFailureError(int unit) {
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return 0;
    const auto& p = detail::table().units[unit];
    return p ? p->writeFailureErrno : 0;
}

UnitInfo inquire(int unit) {
    UnitInfo info;
    if (unit < detail::kFirstUnit || unit > detail::kLastUnit) return info;
    detail::UnitTable& t = detail::table();
    const auto& p = t.units[unit];
    // Answered from the flags alone, as the stream may not be connected until its first transfer.
    if ((unit == 5 && !t.stdinReleased) || (unit == 6 && !t.stdoutReleased)) {
        info.opened = true;  // preconnected to the standard streams
        return info;
    }
    if (!p || !p->connected) return info;
    info.opened = true;
    info.name = p->name;
    info.form = p->form;
    info.access = p->access;
    info.scratch = p->scratch;
    return info;
}

FileInfo inquireFile(std::string_view path) {
    FileInfo info;
    std::string p(path);
    if (p.empty() || p.find('\0') != std::string::npos) return info;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return info;
    info.exists = true;
    detail::UnitTable& t = detail::table();
    for (int n = detail::kFirstUnit; n <= detail::kLastUnit; ++n) {
        const Unit* u = t.units[n].get();
        // Matches by device and inode like heldByAnotherUnit(), but includes units that are not
        // seekable, so a connected named pipe is found too.
        if (u && u->connected && !u->stdioDefault && u->dev == st.st_dev && u->ino == st.st_ino) {
            info.unit = n;
            break;
        }
    }
    return info;
}

// ---------------------------------------------------------------- formatted lines

int writeLine(int unit, std::string_view record) {
    Unit* u = nullptr;
    if (int st = detail::formattedWriteUnit(unit, u)) return st;
    return u->writeFormatted(record);
}

int readLine(int unit, std::string& record) {
    Unit* u = nullptr;
    if (int st = detail::formattedReadUnit(unit, u)) return st;
    std::string_view rec;
    int st = u->readFormatted(rec);
    // Runs on errors as well: an over-long record delivers its start, while the end of the file or
    // a read error leaves the string empty.
    record.assign(rec);
    return st;
}

// ---------------------------------------------------------------- unformatted records

int writeRecord(int unit, std::initializer_list<Out> items) {
    Unit* u = nullptr;
    if (int st = detail::sequentialUnit(unit, u, Form::Unformatted)) return st;
    if (u->readOnly) return kReadOnly;
    // The size is known before the unit is touched, so a refused record neither cuts the file nor
    // leaves half a frame.
    std::uint64_t total = detail::recordBytes(items);
    if (total >= detail::kMaxUnformatted) return kRecordOverflow;
    if (total > detail::kUnformattedCap || (u->recl > 0 && total > u->recl)) return kRecordTooLong;
    int st = u->beginWrite();
    auto count = static_cast<std::uint32_t>(total);
    int s = 0;
    auto put = [&](const void* p, std::size_t n) {
        // After an error the rest is still put through, so pos advances by the full frame of total
        // + 8 bytes; the first error is returned.
        if (int e = u->append(p, n); e && !s) s = e;
    };
    put(&count, 4);
    detail::packItems(items, put);
    put(&count, 4);
    if (int e = u->endRecord(); e && !s) s = e;
    return st ? st : s;
}

std::uint64_t recordBytes(std::initializer_list<Out> items) { return detail::recordBytes(items); }

int readRecord(int unit, std::initializer_list<In> items) {
    Unit* u = nullptr;
    if (int st = detail::sequentialUnit(unit, u, Form::Unformatted)) return st;
    return detail::readUnformatted(*u, items);
}

int skipRecord(int unit) {
    Unit* u = nullptr;
    if (int st = detail::findUnit(unit, u)) return st;
    if (u->access != Access::Sequential) return kWrongOrganization;
    if (u->form == Form::Formatted) {
        if (u->stdioDefault && u->fd == 1) return kReadError;
        std::string_view rec;
        // The line is read like any other and dropped, so it counts in linesRead() and an
        // over-long one still gives kRecordTooLong.
        return u->readFormatted(rec);
    }
    // With no items the whole data part is left over, and closeRecord() steps across it.
    return detail::readUnformatted(*u, {});
}

int peekBytes(int unit, void* data, std::size_t n, std::size_t& got) {
    got = 0;
    Unit* u = nullptr;
    if (int st = detail::sequentialUnit(unit, u, Form::Unformatted)) return st;
    if (u->atEof) return kEndOfFile;
    if (!u->seekable) return kReadError;
    // Also flushes pending writes, which readAt() would not see. pos stays put, so the next read
    // gets the same bytes; near the end got may be less than n.
    if (int st = u->beginRead()) return st;
    return u->readAt(u->pos, data, n, got);
}

int copyRecord(int fromUnit, int toUnit) {
    Unit* from = nullptr;
    Unit* to = nullptr;
    if (int st = detail::sequentialUnit(fromUnit, from, Form::Unformatted)) return st;
    if (int st = detail::sequentialUnit(toUnit, to, Form::Unformatted)) return st;
    // Reading and writing through one buffer and one position cannot work.
    if (from == to) return kAlreadyConnected;  // one file on both sides
    if (to->readOnly) return kReadOnly;
    std::uint32_t dataLen = 0;
    // The source is opened first: at its end, or on damaged framing, the target has not been cut
    // or written to.
    if (int st = detail::openRecord(*from, dataLen)) return st;
    int st = to->beginWrite();
    auto keep = [&](int e) {
        if (e && !st) st = e;
    };
    keep(to->append(&dataLen, 4));
    std::uint64_t remaining = dataLen;
    while (remaining > 0) {
        long long avail = from->fill();
        // The bytes move directly from the source's buffer to the target, so a long record needs
        // no memory of its own. A write error is only remembered, and the source is still read to
        // the end of its record.
        if (avail < 0) return kReadError;
        if (avail == 0) return detail::damaged(*from);
        std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(avail), remaining));
        keep(to->append(from->buf.get() + (from->pos - from->bufStart), k));
        from->pos += static_cast<std::int64_t>(k);
        remaining -= k;
    }
    if (int e = detail::closeRecord(*from, dataLen, 0)) return e;
    keep(to->append(&dataLen, 4));
    keep(to->endRecord());
    return st;
}

// ---------------------------------------------------------------- direct access

int writeDirect(int unit, long long rec, std::initializer_list<Out> items) {
    Unit* u = nullptr;
    std::int64_t offset = 0;
    if (int st = detail::directUnit(unit, u, rec, offset)) return st;
    if (u->readOnly) return kReadOnly;
    if (detail::recordBytes(items) > u->recl) return kRecordOverflow;
    // The record is built in full with zero bytes behind the items: 12 bytes of items at recl 100
    // leave 88 zeros. Old content of the record therefore does not survive a shorter write.
    u->direct.assign(u->recl, '\0');
    std::size_t at = 0;
    detail::packItems(items, [&](const void* p, std::size_t n) {
        if (n > 0) std::memcpy(u->direct.data() + at, p, n);
        at += n;
    });
    // Direct records bypass the unit's buffer and leave pos alone, so a write error is reported by
    // the very call that caused it.
    if (!detail::writeFully(u->fd, u->direct.data(), u->recl, offset, u->seekable)) {
        detail::noteSystemError(errno);
        int st = detail::writeStatusFromErrno(errno);
        if (u->writeFailure == 0) u->writeFailure = st, u->writeFailureErrno = errno;
        return st;
    }
    // Writing record 5 of an empty file makes records 1 to 4 exist too; on a regular file they
    // read as zeros.
    u->size = std::max(u->size, offset + static_cast<std::int64_t>(u->recl));
    return 0;
}

int readDirect(int unit, long long rec, std::initializer_list<In> items) {
    Unit* u = nullptr;
    std::int64_t offset = 0;
    if (int st = detail::directUnit(unit, u, rec, offset)) return st;
    // Only complete records count: with recl 100 and 250 bytes, record 3 does not exist.
    if (offset + static_cast<std::int64_t>(u->recl) > u->size) return kNoSuchRecord;
    u->direct.resize(u->recl);
    std::size_t got = 0;
    if (!detail::readFully(u->fd, u->direct.data(), u->recl, offset, u->seekable, got)) {
        detail::noteSystemError(errno);
        return kReadError;
    }
    if (got < u->recl) return kNoSuchRecord;
    std::size_t at = 0;
    // The full record is in memory by now, so taking bytes cannot fail. What remains possible is
    // kTooMuchData, when the items ask for more than recl bytes.
    return detail::unpackItems(items, u->recl, [&](void* dst, std::size_t n) {
        std::memcpy(dst, u->direct.data() + at, n);
        at += n;
        return 0;
    });
}

}  // namespace rf
