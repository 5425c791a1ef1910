// Sector and sequential transfers.
#include "storage/cio/transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/recfile.h"
#include "storage/cio/catalog.h"
#include "storage/cio/cioprim.h"
#include "storage/dhs.h"
#include "storage/msglog.h"

namespace osk {

namespace {

// Moves words between callers' buffers and files that ICAT00 has catalogued, taking handle, sector
// size and known length from the packet. IOUT00 and IINP00 share one routine, told apart by the
// sign of the index, which works at any sector start and then updates the transfer count and the
// size. ITPO00 and ITPI00 move one record of a sector at the current position, which ITPR00 and
// ITPB00 set back. IDAR00 stands apart: it takes a run-time unit and leaves the packets alone.
constexpr long long kMaxWord = std::numeric_limits<int>::max();

// Words past a caller's buffer when a write is rounded up to whole sectors.
struct RoundingBuffer {
    std::vector<int> words;
    void clear() { words.clear(); }
};

int checkFailure(bool write, const std::string& line) {
    dhsPrint(write ? " ** ERROR ** : Error detected in IOUT00 " : " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
    cioReport(line, true);
    return -1;
}

// A negative index writes and a positive one reads. The result is the words moved, 0 for a call
// with zero words, -1 for a refused argument, -3 at the end of the file, -7 for a full disk, -100
// for a write that moved nothing, or the negative status of cio_rdwr.
int transfer(int index, int NW, int* buf, std::size_t capacity, int IP, int INDC) {
    const bool write = index < 0;
    // The smallest int has no absolute value that fits, so it becomes 0 and is refused by the next
    // check.
    const int k = index == std::numeric_limits<int>::min() ? 0 : std::abs(index);
    if (k < 1) return checkFailure(write, dhsFormat("     INDU equal 0 %10d", k));
    if (!ioPacketValid(k)) return checkFailure(write, dhsFormat("     INDU beyond the DHS table %10d", k));
    const int nws = ioWord(k, kIoSector);
    if (nws < 1) return checkFailure(write, dhsFormat("     NWS less equal 0 %10d", nws));
    if (IP < 0) return checkFailure(write, dhsFormat("     Negative transfer address : %10d", IP));
    // IP counts words from 0, so with sectors of 512 words it may be 0, 512 or 1024, but not 700.
    if (IP % nws != 0) return checkFailure(write, dhsFormat("     Transfer address not at start of sector : %10d", IP));
    if (NW == 0) {
        checkFailure(write, "     Warning: Called with zero words");
        return 0;
    }
    if (NW < 0) return checkFailure(write, dhsFormat("     Negative word count : %10d", NW));

    long long count = NW;
    int& size = ioWord(k, kIoSize);
    if (write) {
        // Writes cover whole sectors: 700 words with a sector of 512 become (700 / 512 + 1) * 512
        // = 1024.
        if (count % nws != 0) count = (count / nws + 1) * nws;
        // Keeps the end of the transfer within an int, as the size word must be able to hold it.
        if (IP + count > kMaxWord)
            return checkFailure(write, dhsFormat("     Transfer beyond the largest word pointer : %10d", IP));
    } else {
        // With a known length the read is cut at the end: size 1000, IP 512 and NW 600 leave 488
        // words. A negative size sets no limit, and the file itself decides where the data ends.
        if (size >= 0) {
            if (IP >= size) return -3;
            count = std::min<long long>(count, size - static_cast<long long>(IP));
        }
        count = std::min(count, kMaxWord - IP);
        if (count <= 0) return -3;
    }

    int* data = buf;
    // This arises only when rounding or NW goes past the caller's buffer. If the buffer does hold
    // the rounded count, the words after NW go to the file as they stand there.
    if (write && static_cast<std::size_t>(count) > capacity) {
        std::vector<int>& w = clearedOnReset<RoundingBuffer>().words;
        // The buffer is kept between calls and grows only when a longer write needs it.
        if (w.size() < static_cast<std::size_t>(count)) w.resize(static_cast<std::size_t>(count));
        std::copy_n(buf, capacity, w.data());
        // The rest must be zeroed because the buffer may still hold words of an earlier write: 700
        // words given and 1024 to write leave 324 zeros.
        std::fill(w.begin() + static_cast<std::ptrdiff_t>(capacity), w.begin() + count, 0);
        data = w.data();
    }
    const int handle = ioWord(k, kIoHandle);
    int err = 0;
    int done = 0;
    cio_rdwr(handle, write ? 1 : 2, IP, static_cast<int>(count), std::span<int>(data, static_cast<std::size_t>(count)),
             err, done);
    if (done == 0) return write ? -100 : -3;
    if (done < 0) {
        const char* dir = write ? "write" : "read";
        dhsPrint(write ? " *** ERROR ***  Error detected in IOUT00 "
                       : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
        cioReport(dhsFormat("     Error status from direct access CIO %s:%6d File%6d Pointer%11d Length%10lld Errno:%6d",
                            dir, done, handle, IP, count, err),
                  true);
        cioReport(cioErrnoLine(err), false);
        if (err == ENOSPC) {
            // A full disk is also noted in DHSCTL.IERR, apart from the return value.
            DHSCTL.IERR = -7;
            return -7;
        }
        return done;
    }
    // INDC names the packet whose count is credited, which need not be that of the file. An
    // invalid index is passed over, and a count of -1 stays off.
    const int kc = INDC == std::numeric_limits<int>::min() ? 0 : std::abs(INDC);
    if (ioPacketValid(kc) && ioWord(kc, kIoCount) >= 0) ioWord(kc, kIoCount) += done;
    const long long reach = static_cast<long long>(IP) + done;
    // A known size grows only through writes. A negative one follows the furthest word reached by
    // reads as well: from -1, reading 512 words at 1024 makes it -1536.
    if (size >= 0) {
        if (write && reach > size) size = static_cast<int>(reach);
    } else if (reach > -static_cast<long long>(size)) {
        size = static_cast<int>(-reach);
    }
    return done;
}

void sequentialFailure(const char* header, const std::string& line, int st) {
    dhsPrint(header);
    cioReport(line, true);
    cioReport(cioIostatLine(st), false);
}

}  // namespace

int IOUT00(int INDU, int NW, std::span<const int> BUF, int IP, int INDC) {
    // Dropping const is harmless here, because a negative index makes transfer only read from the
    // buffer.
    return transfer(-std::abs(INDU), NW, const_cast<int*>(BUF.data()), BUF.size(), IP, INDC);
}

int IINP00(int INDU, int NW, std::span<int> BUF, int IP, int INDC) {
    // The read is cut to what BUF can hold, so the result may be less than NW. A negative NW
    // passes through and is reported by transfer.
    if (NW > 0 && static_cast<std::size_t>(NW) > BUF.size()) NW = static_cast<int>(BUF.size());
    return transfer(std::abs(INDU), NW, BUF.data(), BUF.size(), IP, INDC);
}

// Writes exactly one sector from the front of BUF and ignores any words after it; a shorter BUF is
// refused with -1 and no message.
int ITPO00(int INDU, std::span<const int> BUF) {
    if (!ioPacketValid(INDU)) return -1;
    const int nws = ioWord(INDU, kIoSector);
    const int unit = ioWord(INDU, kIoHandle);
    if (nws < 1 || static_cast<std::size_t>(nws) > BUF.size()) return -1;
    const int st = rf::writeRecord(unit, {BUF.first(static_cast<std::size_t>(nws))});
    if (st != 0) {
        sequentialFailure(" *** ERROR ***  Error detected in ITPO00",
                          dhsFormat("     Error writing on unit : %6d. Status is :%6d", unit, st), st);
        return -std::abs(st);
    }
    int& count = ioWord(INDU, kIoCount);
    if (count >= 0) count += nws;
    int& pos = ioWord(INDU, kIoPosition);
    // The size is taken from the position before that moves on, and may shrink when writing after
    // a rewind. With sectors of 512 words the first record gives size 512 and position 513.
    ioWord(INDU, kIoSize) = static_cast<int>(std::min<long long>(static_cast<long long>(pos) + nws - 1, kMaxWord));
    pos = static_cast<int>(std::min<long long>(static_cast<long long>(pos) + nws, kMaxWord));
    return nws;
}

int ITPI00(int INDU, std::span<int> BUF) {
    if (!ioPacketValid(INDU)) return -1;
    const int nws = ioWord(INDU, kIoSector);
    const int unit = ioWord(INDU, kIoHandle);
    if (nws < 1 || static_cast<std::size_t>(nws) > BUF.size()) return -1;
    const int st = rf::readRecord(unit, {BUF.first(static_cast<std::size_t>(nws))});
    if (st != 0) {
        sequentialFailure(" *** ERROR ***  Error detected in ITPI00",
                          dhsFormat("     Error reading on unit:%6d. Status is:%6d", unit, st), st);
        return -std::abs(st);
    }
    int& count = ioWord(INDU, kIoCount);
    if (count >= 0) count += nws;
    int& pos = ioWord(INDU, kIoPosition);
    int& size = ioWord(INDU, kIoSize);
    const long long reach = std::min<long long>(static_cast<long long>(pos) + nws - 1, kMaxWord);
    // Only a length not yet known is moved along: from size -1 and position 513, a record of 512
    // words reaches word 1024 and the size becomes -1024.
    if (size < 0 && reach > -static_cast<long long>(size)) size = static_cast<int>(-reach);
    pos = static_cast<int>(std::min<long long>(static_cast<long long>(pos) + nws, kMaxWord));
    return nws;
}

int ITPR00(int INDU) {
    if (!ioPacketValid(INDU)) return -1;
    const int unit = ioWord(INDU, kIoHandle);
    const int st = rf::rewind(unit);
    if (st != 0) {
        dhsPrint("  ** ERROR **   Error detected in ITPR00");
        std::string line = dhsFormat(" *** Error rewinding unit:%6d. Status is:%6d", unit, st);
        CMSG00(line);
        MSGP00(line);
        cioReport(cioIostatLine(st), false);
        return -std::abs(st);
    }
    // Reached only after a successful rewind, so the position keeps in step with the unit. The
    // size is left alone.
    ioWord(INDU, kIoPosition) = 1;
    return 0;
}

int ITPB00(int INDU) {
    if (!ioPacketValid(INDU)) return -1;
    const int unit = ioWord(INDU, kIoHandle);
    const int st = rf::backspace(unit);
    if (st != 0) {
        dhsPrint("  ** ERROR **  Error detected in ITPB00");
        cioReport(dhsFormat("     Error backspaceing unit:%6d. Status is:%6d", unit, st), false);
        cioReport(cioIostatLine(st), false);
        return -std::abs(st);
    }
    int& pos = ioWord(INDU, kIoPosition);
    // Position 1025 goes back to 513 with sectors of 512 words; at the start of the file it stays
    // at 1.
    pos = std::max(1, pos - ioWord(INDU, kIoSector));
    return 0;
}

int IDAR00(int IDIR, int IUNIT, int IREC, std::span<int> BUF, int NW) {
    // The length is cut to BUF, and a zero or negative NW gives an empty record list entry rather
    // than a huge unsigned length.
    const std::size_t n = NW <= 0 ? 0 : std::min(BUF.size(), static_cast<std::size_t>(NW));
    if (IDIR == 1) return rf::writeDirect(IUNIT, IREC, {std::span<const int>(BUF.first(n))});
    if (IDIR == 2) {
        const int st = rf::readDirect(IUNIT, IREC, {BUF.first(n)});
        // The end of the file and a missing record both become -3, the code IINP00 gives at the
        // end; other statuses pass through unchanged.
        return st == rf::kEndOfFile || st == rf::kNoSuchRecord ? -3 : st;
    }
    return -999;
}

}  // namespace osk
