// The buffer pool: block buffers of NWR words inside the DHS table (and an extended
// heap block), found through an open hashing table, kept on each file's chain in
// order of use, taken free or stolen least-recently-used, with buffered reads and
// writes that bypass the pool for large block-aligned transfers, the optional early
// write-back, the trace and the statistics.
#pragma once

#include <array>
#include <span>

#include "storage/dhs.h"
#include "storage/poollinks.h"

namespace osk {

// Words of a file row, counted from its first word (1); the row's last word is INDX.
enum RowWord : int {
    kRowNwtr = 11,    // words of a direct transfer in progress; -1 reserved packet
    kRowLadasy = 12,  // minus the buffer of an outstanding early write-back
    kRowCode = 13,    // descriptor code
    kRowBlock = 14,   // block size as given
    kRowKmax = 15,    // largest word address; 0 not open; negative write-protected
    kRowIndf = 16,    // unit index of the file's IO packet
    kRowFirst = 17,   // first buffer of the chain
    kRowLast = 18,    // last buffer of the chain
    kRowMrc = 19,     // highest word address written
};
inline int& rowWord(int indx, int w) { return DHSCTL.A(indx - kDhsRowLength + w); }

inline constexpr int kStatSlots = 64;

// Transfer state, clock, statistics and trace counters of the pool.
struct PoolState {
    int IACCL = 1;   // access clock
    int firstMain = 0;  // first buffer of the main area
    // Transfer state shared with the trace.
    int INDX = 0, N = 0, IP = 0, IA = 0, IST = 0, IOP = 0, LAD = 0;
    // Buffers held dirty and clean per file slot.
    std::array<int, kStatSlots> dirty{}, clean{};
    // Calls and words per event kind 0..7.
    std::array<long long, 8> calls{}, words{};
    int traceLines = 0;
    // Extended area, decided once per run.
    bool extDecided = false;
    int extFirst = 0;  // first packet index, 0 when none
    int extCount = 0;  // packets
    // Spare rows for extra IO packets: indices (row ends) from spareTop down to spareBottom.
    int spareTop = 0;
    int spareBottom = 0;
};
OSK_BLOCK(PoolState, POOLST);

// Sets up the free list, the hashing table and the buffers after the files.
void BUOP01();

// Buffered read and write of words IP..IP+N-1 (1-based) of the file at INDX; N or a
// negative code; IP is returned past the last word.
int IBRD02(int INDX, int N, int* BUF, long long& IP);
int IBWT02(int INDX, int N, const int* BUF, long long& IP);
// Looks up the block of the 0-based address IP0 (see the pool's description).
int IBTS02(int INDX, long long IP0, long long& N);
// Takes a buffer (LAD > 0: that one) and links it at the tail of INDX's chain.
int IBGT02(int INDX, long long blockAddress, int LAD);
void CPYW02(const int* SOURCE, int* DEST, long long N);
void BSTA02(int OLD, int NEW, int COUNT);
void IOTR02(int KIND);
// A spare row for an extra IO packet of the file at INDX (its index), or 0.
int PKGT02(int INDX);
// Gives a spare row back.
void pkgtRelease(int row);

// Stamps buffer LAD with the access clock.
void poolStamp(int LAD);
// Sets the owner of buffer LAD (keeping the statistics).
void poolSetOwner(int LAD, int owner);
// Finishes the outstanding early write-back of the MD-file at INDX: 1 when one was
// finished, 0 when none was outstanding, else a negative status.
int poolCompleteEarly(int INDX);

// The data words of buffer LAD.
inline int* bufferData(int lad) { return DHSCTL.A.ptr(lad + 3, DHSCTL.NWR); }

// Calls fn(indx) for every chain the pool steals from and checks: the buffered
// MD-files, then (with CD-files) the master file, the CD-file and the CD-arrays.
template <class Fn>
void forEachPoolChain(Fn fn, bool mdOnlyBuffered = true) {
    for (int k = 1; k <= DHSCTL.NMDF; ++k) {
        const int indx = kDhsRowLength * k;
        if (!DHSCTL.A.valid(indx)) break;
        if (mdOnlyBuffered && rowWord(indx, kRowBlock) < 0) continue;
        fn(indx, true);
    }
    if (DHSCTL.NCDF == 2) {
        const int master = kDhsRowLength * (DHSCTL.NMDF + DHSCTL.NSF + 1);
        const int cdfile = master + kDhsRowLength;
        fn(master, false);
        fn(cdfile, false);
        for (int a = 1; a <= DHSCTL.NCDA; ++a)
            if (DHSCTL.A.valid(cdfile + 4 * a)) fn(cdfile + 4 * a, false);
    }
}

}  // namespace osk
