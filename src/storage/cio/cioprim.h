// Word files: plain binary files seen as arrays of 4-byte words, and the six file
// primitives over descriptor-level files with 64-bit offsets.  They print nothing;
// every result goes back through the arguments.
#pragma once

#include <span>
#include <string_view>

namespace osk {

// Longest file name (after trailing blanks are cut).
inline constexpr std::size_t kCioMaxName = 512;

// Opens NAME by MODE (1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ).  HANDLE >= 1 and
// NWORDS = length / 4 on success, the handle's swap flag cleared; else HANDLE < 0 and
// ERRNO = the system error number.  A SCRATCH file is created exclusively with
// permission 0600 and its name removed at once; other modes create with 0666 under
// the umask.  A file of 8 GiB or more is refused (its word count has no 32-bit form).
void cio_open(int MODE, int& ERRNO, int& HANDLE, int& NWORDS, std::string_view NAME);
// DIR 1 writes NW words of BUF at word POS; any other DIR reads them.  NDONE = words
// moved (a trailing part word not counted), or negative with ERRNO set.  A read on a
// handle with its swap flag set reverses the bytes of every word it touched.
void cio_rdwr(int HANDLE, int DIR, int POS, int NW, std::span<int> BUF, int& ERRNO, int& NDONE);
void cio_commit(int HANDLE, int& ERRNO, int& RESULT);
void cio_close(int HANDLE, int& ERRNO, int& RESULT);
void cio_setswap(int HANDLE, int FLAG);
// STATUS: 0 renamed (an existing NEW removed first), 1 OLD missing, -1 the rename
// failed, -16 NEW could not be removed, -17 a name too long, -18 OLD not writable.
void cio_rename(std::string_view OLD, std::string_view NEW, int& ERRNO, int& STATUS);

// The swap flag of a handle (0 for a handle that was never opened).
int cio_swapflag(int HANDLE);

}  // namespace osk
