// File primitives over descriptor-level files.
#include "storage/cio/cioprim.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/common.h"
#include "platform/fixedtext.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Open files by handle (slot 0 unused) and their swap flags.
struct HandleTable {
    // A null entry is a free slot. Both vectors grow together in cio_open, so an index valid in
    // one is valid in the other.
    std::vector<std::unique_ptr<rf::DescFile>> files{1};
    std::vector<int> swap{0};

    void clear() {
        files.clear();
        // Slot 0 must come back, because cio_open starts its search at 1 and relies on the vector
        // holding at least one entry.
        files.resize(1);
        swap.assign(1, 0);
    }
};

HandleTable& handles() { return clearedOnReset<HandleTable>(); }

// A handle out of range and one already closed both give null, which the primitives below report
// as EBADF.
rf::DescFile* fileOf(int handle) {
    HandleTable& t = handles();
    if (handle < 1 || static_cast<std::size_t>(handle) >= t.files.size()) return nullptr;
    return t.files[static_cast<std::size_t>(handle)].get();
}

// The fallback keeps ERRNO from being 0 after a failure for which the system left no number.
int errnoOf(int fallback) {
    const int e = rf::lastSystemError();
    return e != 0 ? e : fallback;
}

// This is 8589934592 bytes; the longest file accepted, one byte less, holds 2147483647 whole
// words, the largest int.
constexpr std::int64_t kMaxBytes = std::int64_t{2147483647} * 4 + 4;  // 8 GiB

// Swaps the outer and the inner pair of bytes, so 01 02 03 04 becomes 04 03 02 01.
void reverseWords(char* p, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i, p += 4) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
}

}  // namespace

// The handle table is changed only after the file has been opened and its length accepted, so a
// failure leaves no slot taken. A name that is too long gives HANDLE -1 with ERRNO still 0.
void cio_open(int MODE, int& ERRNO, int& HANDLE, int& NWORDS, std::string_view NAME) {
    ERRNO = 0;
    HANDLE = 0;
    NWORDS = 0;
    const std::string_view name = trimRight(NAME);
    if (name.size() > kCioMaxName) {
        HANDLE = -1;
        return;
    }
    rf::DescFile::Mode mode;
    switch (MODE) {
    case 1:
    case 5: mode = rf::DescFile::Mode::CreateExclusive; break;
    case 2: mode = rf::DescFile::Mode::Open; break;
    case 3: mode = rf::DescFile::Mode::CreateOrOpen; break;
    case 6: mode = rf::DescFile::Mode::ReadOnly; break;
    default:
        HANDLE = -1;
        ERRNO = EINVAL;
        return;
    }
    auto file = std::make_unique<rf::DescFile>();
    int st;
    if (MODE == 5) {
        // A scratch file is for this run alone: readable by its owner only, and its
        // name goes at once so that nothing is left behind by a killed run.
        const mode_t old = ::umask(077);
        st = file->open(name, mode);
        ::umask(old);
        if (st == 0) ::unlink(std::string(name).c_str());
    } else {
        st = file->open(name, mode);
    }
    if (st != 0) {
        ERRNO = errnoOf(EIO);
        HANDLE = -1;
        return;
    }
    const std::int64_t bytes = file->size();
    if (bytes < 0 || bytes >= kMaxBytes) {
        file->close();
        ERRNO = bytes < 0 ? errnoOf(EIO) : EFBIG;
        HANDLE = -1;
        return;
    }
    HandleTable& t = handles();
    // The lowest free slot is taken, so the number of a closed handle comes back into use.
    std::size_t slot = 1;
    while (slot < t.files.size() && t.files[slot]) ++slot;
    if (slot == t.files.size()) {
        t.files.emplace_back();
        t.swap.push_back(0);
    }
    t.files[slot] = std::move(file);
    t.swap[slot] = 0;
    HANDLE = static_cast<int>(slot);
    // Trailing bytes that do not fill a word are dropped: 4099 bytes count as 1024 words.
    NWORDS = static_cast<int>(bytes / 4);
}

// The handle, position and buffer length are checked before any byte moves. POS counts words from
// 0.
void cio_rdwr(int HANDLE, int DIR, int POS, int NW, std::span<int> BUF, int& ERRNO, int& NDONE) {
    ERRNO = 0;
    rf::DescFile* f = fileOf(HANDLE);
    if (!f) {
        ERRNO = EBADF;
        NDONE = -1;
        return;
    }
    if (POS < 0) {
        ERRNO = EINVAL;
        NDONE = -1;
        return;
    }
    if (NW < 0 || static_cast<std::size_t>(NW) > BUF.size()) {
        ERRNO = EFAULT;
        NDONE = -1;
        return;
    }
    // The product is formed in 64 bits, since word 1000000000 already lies at byte 4000000000,
    // beyond a 32-bit int.
    const std::int64_t offset = std::int64_t{4} * POS;
    const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(NW);
    if (DIR == 1) {
        // Words go out as they stand, whatever the swap flag says, and a success reports the full
        // NW.
        if (f->pwrite(BUF.data(), bytes, offset) != 0) {
            ERRNO = errnoOf(EIO);
            NDONE = -1;
            return;
        }
        NDONE = NW;
        return;
    }
    std::size_t got = 0;
    const int st = f->pread(BUF.data(), bytes, offset, &got);
    // Reaching the end of the file is not an error: got tells how many bytes came before it, and
    // NDONE may be short or 0.
    if (st != 0 && st != rf::kEndOfFile) {
        ERRNO = errnoOf(EIO);
        NDONE = -1;
        return;
    }
    // Rounding up also reverses a part word at the end: 10 bytes reverse 3 words though NDONE is
    // 2. The third word still lies in BUF, as got does not exceed the bytes asked for.
    if (got > 0 && handles().swap[static_cast<std::size_t>(HANDLE)] != 0)
        reverseWords(reinterpret_cast<char*>(BUF.data()), (got + 3) / 4);
    NDONE = static_cast<int>(got / 4);
}

void cio_commit(int HANDLE, int& ERRNO, int& RESULT) {
    ERRNO = 0;
    RESULT = 0;
    rf::DescFile* f = fileOf(HANDLE);
    if (!f) {
        ERRNO = EBADF;
        RESULT = -1;
    } else if (f->sync() != 0) {
        ERRNO = errnoOf(EIO);
        RESULT = -1;
    }
}

void cio_close(int HANDLE, int& ERRNO, int& RESULT) {
    ERRNO = 0;
    RESULT = 0;
    rf::DescFile* f = fileOf(HANDLE);
    if (!f) {
        ERRNO = EBADF;
        RESULT = -1;
        return;
    }
    if (f->close() != 0) {
        ERRNO = errnoOf(EIO);
        RESULT = -1;
    }
    // The slot is given up even when the close failed, so the handle must not be used again in
    // either case.
    HandleTable& t = handles();
    t.files[static_cast<std::size_t>(HANDLE)].reset();
    t.swap[static_cast<std::size_t>(HANDLE)] = 0;
}

// A handle outside the table is ignored. The flag lasts until the handle is closed.
void cio_setswap(int HANDLE, int FLAG) {
    HandleTable& t = handles();
    if (HANDLE >= 1 && static_cast<std::size_t>(HANDLE) < t.swap.size()) t.swap[static_cast<std::size_t>(HANDLE)] = FLAG;
}

int cio_swapflag(int HANDLE) {
    HandleTable& t = handles();
    if (HANDLE >= 1 && static_cast<std::size_t>(HANDLE) < t.swap.size()) return t.swap[static_cast<std::size_t>(HANDLE)];
    return 0;
}

void cio_rename(std::string_view OLD, std::string_view NEW, int& ERRNO, int& STATUS) {
    ERRNO = 0;
    const std::string oldName(trimRight(OLD));
    const std::string newName(trimRight(NEW));
    if (oldName.size() > kCioMaxName || newName.size() > kCioMaxName) {
        STATUS = -17;
        return;
    }
    // A missing OLD gives a positive status, which lets DAOP00 tell it from the negative failures.
    if (::access(oldName.c_str(), F_OK) != 0) {
        STATUS = 1;
        return;
    }
    if (::access(oldName.c_str(), W_OK) != 0) {
        ERRNO = errno;
        STATUS = -18;
        return;
    }
    // The old NEW is removed only after OLD has proved present and writable, so failing those
    // checks leaves an earlier backup in place.
    if (::access(newName.c_str(), F_OK) == 0 && ::remove(newName.c_str()) != 0) {
        ERRNO = errno;
        STATUS = -16;
        return;
    }
    if (::rename(oldName.c_str(), newName.c_str()) != 0) {
        ERRNO = errno;
        STATUS = -1;
        return;
    }
    STATUS = 0;
}

}  // namespace osk
