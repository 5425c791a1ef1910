// Allocation accounts and the allocation and release of areas in MD-files.
#include "storage/alloc.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "storage/cdarray.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/open.h"
#include "storage/pool.h"
#include "storage/textpack.h"

namespace osk {

namespace {

// Elements of an account, counted from 1.
enum AccountWord : int { kState = 1, kIsav, kIpsl1, kIpsl2, kIpl1, kIpl2, kIplu, kIprfi };

struct AllocFlags {
    bool warned = false;  // the "Remaining space" warning has been given
};
OSK_BLOCK(AllocFlags, ALCFLG);

// Positions count from 1 over the whole of CD-array 10: ten header words, ten words per MD-file,
// one word per CD-array, then the blocks of the free-area lists.
int element(int pos) { return ICDR00(10, pos); }
// Works on a copy of the position because NCDW01 takes it by reference.
void setElement(int pos, int value) {
    int ip = pos;
    NCDW01(10, ip, 1, std::span<const int>(&value, 1));
}
// Word w of file k's account is at 10 * k + w: kIpl1, the fifth word, of file 3 is element 35.
int acc(int k, int w) { return element(10 * k + w); }
void setAcc(int k, int w, int value) { setElement(10 * k + w, value); }

// Writes words of CD-array 10 from position pos in pieces of at most 10.
void writeTen(int pos, std::span<const int> words) {
    // ip is set once and carried through the loop, which relies on NCDW01 moving it past the words
    // it has written. A negative IERR stops the writing.
    int ip = pos;
    for (std::size_t i = 0; i < words.size() && DHSCTL.IERR >= 0; i += 10) {
        const std::size_t n = std::min<std::size_t>(10, words.size() - i);
        NCDW01(10, ip, static_cast<int>(n), words.subspan(i, n));
    }
}

// Length in elements of one free-area block: a link to the next block, a pair count, then pairs of
// start and end, where the end is the first element after the area.
int blockSize() { return element(2); }

// Empties pair i of the free-area block b (shrinking the count when it was the last).
void emptyPair(int b, int i) {
    setElement(b + 2 + 2 * i, 0);
    setElement(b + 3 + 2 * i, 0);
    int n = element(b + 1);
    // Just the tail of the block is shortened; a gap in the middle stays as a zero pair, so the
    // other pairs keep their index while a walk is going on. If pair 2 of four is already empty,
    // emptying pair 3 brings the count to 2.
    if (i == n - 1) {
        --n;
        while (n > 0 && element(b + 2 + 2 * (n - 1)) == 0 && element(b + 3 + 2 * (n - 1)) == 0) --n;
        setElement(b + 1, n);
    }
}

// Calls fn(block, pair index, start, end) for every non-empty pair of file k's list
// until fn returns true; true when it did.
template <class Fn>
bool forEachPair(int k, Fn fn) {
    // The guard ends the walk if damaged links form a ring.
    int guard = 0;
    for (int b = acc(k, kIprfi); b > 0 && DHSCTL.IERR >= 0 && guard < 100000; b = element(b), ++guard) {
        // The count is read once per block, so fn may empty the pair it is given; a pair emptied
        // this way reads as zero and is skipped.
        const int n = element(b + 1);
        for (int i = 0; i < n; ++i) {
            const int s = element(b + 2 + 2 * i);
            const int e = element(b + 3 + 2 * i);
            if (s == 0 && e == 0) continue;
            if (fn(b, i, s, e)) return true;
        }
    }
    return false;
}

// The unit a caller counts in. The accounts count in integers; NSPI singles make one integer, and
// a pointer unit is MDPR02 integers long.
enum class Unit { Single, Integer, Pointer };

const char* allocName(Unit u) { return u == Unit::Single ? "IAMS03" : u == Unit::Integer ? "IAMI03" : "IAMD03"; }
const char* releaseName(Unit u) { return u == Unit::Single ? "REMS03" : u == Unit::Integer ? "REMI03" : "REMD03"; }

// Steps 6a-6d on file k with limit l; the area's start or 0.
long long tryFile(int k, long long nw, long long l, bool endOnly) {
    // iplu is the lowest element at which a new area may start. Free space below it stays in the
    // account but is not handed out.
    const long long iplu = acc(k, kIplu);
    long long ipsl1 = acc(k, kIpsl1);
    long long ipsl2 = acc(k, kIpsl2);
    long long p = 0;
    if (!endOnly) {
        // Takes from the front of the current free area if its start is allowed, otherwise from
        // its back if the piece there starts at or above iplu. For a free area 100 to 200 and nw =
        // 30: iplu = 100 returns 100 and leaves 130 to 200; iplu = 150 returns 170 and leaves 100
        // to 170.
        if (ipsl2 - nw >= ipsl1 && ipsl1 >= iplu) {
            p = ipsl1;
            ipsl1 += nw;
            setAcc(k, kIpsl1, static_cast<int>(ipsl1));
        } else if (ipsl2 - nw >= ipsl1 && ipsl2 - nw >= iplu) {
            ipsl2 -= nw;
            p = ipsl2;
            setAcc(k, kIpsl2, static_cast<int>(ipsl2));
        }
        if (p != 0) {
            // The current area is used up, so the next one has to be loaded from the list.
            if (ipsl2 <= ipsl1) ALNX03(k);
            return p;
        }
        // Listed areas lie below the current free area. If that one does not start above iplu, no
        // listed area can contain an allowed start, and the search is skipped.
        if (ipsl1 > iplu) {
            // First fit in list order, with the same choice between front and back as for the
            // current area. The lambda changes its own copies of s and e, so the remainder is
            // written back to the pair.
            forEachPair(k, [&](int b, int i, int s, int e) {
                if (e - nw < s) return false;
                if (s >= iplu) {
                    p = s;
                    s = static_cast<int>(s + nw);
                } else if (e - nw >= iplu) {
                    e = static_cast<int>(e - nw);
                    p = e;
                } else {
                    return false;
                }
                if (s == e) {
                    emptyPair(b, i);
                } else {
                    setElement(b + 2 + 2 * i, s);
                    setElement(b + 3 + 2 * i, e);
                }
                return true;
            });
            if (p != 0) return p;
        }
    }
    const long long ipl1 = acc(k, kIpl1);
    // The unused tail runs from ipl1 up to, but not including, l. It is the one step that depends
    // on l.
    if (l - nw >= ipl1) {
        if (ipl1 >= iplu) {
            setAcc(k, kIpl1, static_cast<int>(ipl1 + nw));
            return ipl1;
        }
        if (l - nw >= iplu) {
            // The tail starts below iplu, so the new area begins at iplu and the gap in front
            // becomes the current free area, with the former one moved to the list. For ipl1 =
            // 500, iplu = 600 and nw = 50: the gap is 500 to 600, the tail then starts at 650, and
            // 600 is returned.
            if (ipsl1 >= 1) ALFR03(k, static_cast<int>(ipsl1), static_cast<int>(ipsl2));
            setAcc(k, kIpsl1, static_cast<int>(ipl1));
            setAcc(k, kIpsl2, static_cast<int>(iplu));
            setAcc(k, kIpl1, static_cast<int>(iplu + nw));
            return iplu;
        }
    }
    return 0;
}

long long unitsPerBlock(int k) { return std::abs(static_cast<long long>(NWSI02(k))); }

// Size of a request in integers, rounded up to whole blocks of bpb. With bpb = 100 and NSPI = 2,
// 250 singles need 125 integers and get 200; with MDPR02 = 4, 30 pointer units need 120 and also
// get 200.
long long areaSize(Unit u, int k, long long nw, long long bpb) {
    switch (u) {
    case Unit::Single: return ((nw - 1) / std::max(DHSWRD.NSPI, 1) / bpb + 1) * bpb;
    case Unit::Integer: return ((nw - 1) / bpb + 1) * bpb;
    default: return ((nw * std::max(MDPR02(k), 1) - 1) / bpb + 1) * bpb;
    }
}

// Checks the request, converts it to integers in whole blocks, looks for room and converts the
// position back to the caller's unit. IFILE is input and output: a negative number allows later
// files to be used, and on return it holds the file that was used, or the positive number of the
// requested one after most failures. The result is 0 when nothing was allocated.
int allocate(Unit u, int& IFILE, int NW) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return 0;
    // A positive flag is a warning left by an earlier call and is cleared; a negative one has
    // already stopped this call.
    if (c.IERR > 0) c.IERR = 0;
    const char* name = allocName(u);
    if (c.IPSWAL > 2) dhsPrintf("ENTERING %s : IFILE=%6d NW=%10d", name, IFILE, NW);
    const int k = std::abs(IFILE);
    auto badArguments = [&]() {
        c.IERR = -2;
        dhsPrint(std::string(" *** ERROR RETURN FROM ") + name + " ***");
        dhsPrintf("ERROR FLAG =%6d  IFILE=%6d  NW=%10d", -2, IFILE, NW);
        IFILE = k;
        return 0;
    };
    if (IFILE == 0 || k > c.NMDFAS || k > c.NMDF || NW <= 0) return badArguments();
    // On such a file integer requests follow the rules for singles. release() makes the same
    // switch, so the two agree on the unit.
    if (u == Unit::Integer && MDIP02(k) == 1 && DHSWRD.NSPI != 1) return allocate(Unit::Single, IFILE, NW);
    const long long bpb = unitsPerBlock(k);
    if (bpb == 0) return badArguments();  // the file is not open
    const long long nw = areaSize(u, k, NW, bpb);
    const bool spread = IFILE < 0;
    long long p = 0;
    int used = k;
    long long limit = 0;
    bool protectedFile = false;
    bool full = false;
    // The accounts are in CD-array 10, so they can be used just when the CD-file is in mode 2 and
    // has at least ten arrays.
    if (c.NCDA >= 10 && c.NCDF == 2) {
        const int state = acc(k, kState);
        limit = acc(k, kIpl2);
        if (state == 3 || limit < 0) {
            protectedFile = true;
        } else if (state > 0) {
            if (c.IPSWAL > 3) ALDU03(k);
            // A request that may spread leaves about a fifth of the file unused at first. The
            // division comes first, so a limit of 1005 gives 800.
            const long long l = spread ? (limit / 10) * 8 : limit;
            p = tryFile(k, nw, l, false);
            if (p == 0 && spread) {
                for (int j = k + 1; j <= c.NMDFAS && j <= c.NMDF && p == 0; ++j) {
                    // The size nw was rounded with file k's block and pointer lengths, so another
                    // file must have the same ones for nw and the returned pointer to be valid
                    // there.
                    if (NWSI02(j) != NWSI02(k) || MDPR02(j) != MDPR02(k) || NWSI02(j) == 0) continue;
                    if (acc(j, kState) <= 0 || acc(j, kState) == 3 || acc(j, kIpl2) < 0) continue;
                    p = tryFile(j, nw, (acc(j, kIpl2) / 10) * 8, false);
                    if (p != 0) used = j;
                }
                if (p == 0) {
                    // No file had room within its reduced limit. The caller gets warning flag 3,
                    // while the text is printed just the first time.
                    c.IERR = 3;
                    if (!ALCFLG.warned) {
                        ALCFLG.warned = true;
                        dhsPrint(std::string("   * WARNING from ") + name + " *");
                        dhsPrintf("Remaining space in MD-file%6d is small.", IFILE);
                    }
                    // Opens the reserved fifth of file k. The free areas need no second look:
                    // their search does not depend on the limit and has already failed.
                    p = tryFile(k, nw, limit, true);
                    full = p == 0;
                }
            } else if (p == 0) {
                full = true;
            }
        } else {
            full = true;
        }
    } else {
        full = true;
    }
    // An error while reading or changing the account is passed on as -1.
    if (c.IERR < 0 && c.IERR != -2) {
        c.IERR = -1;
        IFILE = k;
        return 0;
    }
    if (protectedFile) {
        c.IERR = -319;
        dhsPrint(std::string(" *** ERROR RETURN FROM ") + name + " ***");
        dhsPrintf("File is protected against writing. IFILE=%6d", k);
        IFILE = k;
        return 0;
    }
    if (full || p == 0) {
        const bool haveAccount = c.NCDF == 2 && c.NCDA >= 10;
        // Read before the flag is set to -3, while the account can still be consulted for the
        // message on the limit below.
        const long long ipl1 = haveAccount ? acc(k, kIpl1) : 0;
        const long long iplu = haveAccount ? acc(k, kIplu) : 0;
        c.IERR = -3;
        const std::string noRoom = dhsFormat("Allocation not possible or space not available in file%4d", k);
        if (c.IPSWAL >= 0) {
            dhsPrint(std::string(" *** ERROR RETURN FROM ") + name + " ***");
            dhsPrintf("ERROR FLAG =%6d  IFILE=%6d  NW=%10d", -3, IFILE, NW);
            dhsPrint(noRoom);
        }
        std::string line = " ";
        MSGP00(line);
        line = " *** Error in DHS file area allocation.";
        MSGP00(line);
        line = noRoom;
        MSGP00(line);
        const long long l = spread ? (limit / 10) * 8 : limit;
        // The explanation of the limit is given when the request does not fit between the tail's
        // start, or the lowest allowed start, and the limit.
        if (haveAccount && (l - nw < ipl1 || l - nw < iplu)) {
            // Whole gigabytes, by integer division. The + 1 lets a limit of 2147483647 count as 2
            // * 1024^3 integers: 2097151 + 1 = 2097152, twice divided by 1024 gives 2, and with
            // NBYIN = 4 the text says 8. Without it the result would be 4.
            const long long g = ((l / 1024 + 1) / 1024 / 1024) * DHSPAR.NBYIN;
            const bool single = u == Unit::Single;
            line = "     Previous allocation plus the present request will exceed";
            MSGP00(line);
            line = dhsFormat("     allocation limit%20lld corresponding to%10lld%s", l, g,
                             single ? "GByte file size." : "GB file size.");
            MSGP00(line);
            line = dhsFormat("     Largest integer pointer is%12d%s", std::numeric_limits<int>::max(),
                             single ? " on the current version." : " on the current processor.");
            MSGP00(line);
        }
        dhsPrintf("Dump of allocation account of file%4d is attempted", k);
        const int keep = c.IERR;
        // ALDU03 refuses to dump while the flag is negative, so the flag is cleared for the dump
        // and then restored.
        c.IERR = 0;
        ALDU03(k);
        c.IERR = keep;
        IFILE = k;
        return 0;
    }
    if (c.IPSWAL > 3) ALDU03(used);
    // The caller must take the file from IFILE, since a spread request may have been placed in a
    // later file; the pointer conversion below uses that file too.
    IFILE = used;
    long long result = p;
    // From integer position to caller's unit, both counted from 1: position 201 is single 401 with
    // NSPI = 2, and pointer 51 with MDPR02 = 4.
    if (u == Unit::Single) result = (p - 1) * std::max(DHSWRD.NSPI, 1) + 1;
    if (u == Unit::Pointer) result = (p - 1) / std::max(MDPR02(used), 1) + 1;
    if (c.IPSWAL > 2) dhsPrintf("LEAVING %s : %s=%11lld IFILE=%6d", name, name, result, IFILE);
    return static_cast<int>(result);
}

// Converts the area back to integers, places it relative to the current free area and the tail,
// and joins it to free neighbours. The account keeps three rules that allocate() needs: listed
// areas lie below the current free area, that area lies below the tail, and touching free areas
// are merged.
void release(Unit u, int IFILE, int IP, int NW) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    c.IERR = 0;
    const char* name = releaseName(u);
    if (c.IPSWAL > 2) dhsPrintf("ENTERING %s : IFILE=%6d IP=%10d NW=%10d", name, IFILE, IP, NW);
    auto badArguments = [&]() {
        c.IERR = -2;
        dhsPrint(std::string(" *** ERROR RETURN FROM ") + name + " ***");
        dhsPrintf("ERROR FLAG =%6d IFILE=%6d IP=%10d NW=%10d", -2, IFILE, IP, NW);
        if (IFILE >= 1 && IFILE <= c.NMDF) {
            dhsPrintf("DUMP OF ALLOCATION ACCOUNT OF FILE%4d IS ATTEMPTED", IFILE);
            ALDU03(IFILE);
        }
    };
    if (IFILE < 1 || IFILE > c.NMDFAS || IFILE > c.NMDF) return badArguments();
    if (u == Unit::Integer && MDIP02(IFILE) == 1 && DHSWRD.NSPI != 1) return release(Unit::Single, IFILE, IP, NW);
    const int k = IFILE;
    const long long bpb = unitsPerBlock(k);
    // A file that is not open gives a printed warning, but the flag stays 0.
    if (bpb == 0) {
        dhsPrint(std::string(" *** WARNING FROM ") + name + " ***");
        dhsPrint("Attempt to release area on file that was not open.");
        return;
    }
    const int state = c.NCDA >= 10 && c.NCDF == 2 ? acc(k, kState) : 0;
    if (state <= 0) {
        // A pointer-unit release on a file without an account is a warning with flag 2; for the
        // other units it is an argument error.
        if (u == Unit::Pointer && state == 0) {
            c.IERR = 2;
            dhsPrint(" *** WARNING FROM REMD03 ***");
            dhsPrint("Attempt to release area on file without allocation.");
            dhsPrintf("STATUS FLAG =%6d", 2);
            return;
        }
        return badArguments();
    }
    const int nspi = std::max(DHSWRD.NSPI, 1);
    long long start = IP;
    long long count = NW;
    if (u == Unit::Single && nspi != 1) {
        // The area IAMS03 reserved for a request of NW words at the pointer it returned.
        start = IP / nspi + 1;
        // Together with the line above this undoes the conversion in allocate(): single 401 with
        // NSPI = 2 becomes integer 201, and the count is rounded up to whole integers.
        count = NW >= 1 ? (static_cast<long long>(NW) - 1) / nspi + 1 : 0;
    } else if (u == Unit::Pointer) {
        const long long nwsi = std::max(MDPR02(k), 1);
        start = (static_cast<long long>(IP) - 1) * nwsi + 1;
        count = static_cast<long long>(NW) * nwsi;
    }
    // s0 is the first block start at or after start, and the two must be equal. With bpb = 100,
    // start 201 is accepted, while 202 gives 301 and is refused.
    const long long s0 = ((start + bpb - 2) / bpb) * bpb + 1;
    if (start != s0 || count < 1) return badArguments();
    long long s = s0;
    // e is the first element after the area, with the count rounded up to whole blocks as in
    // areaSize(). For s = 201, bpb = 100 and a count of 125 it is 401.
    long long e = s + ((count - 1) / bpb + 1) * bpb;

    const long long ipsl1 = acc(k, kIpsl1);
    const long long ipsl2 = acc(k, kIpsl2);
    const long long ipl1 = acc(k, kIpl1);
    bool allocated = true;
    // The area starts inside the current free area, so it is free already.
    if ((s > ipsl1 && s < ipsl2) || s == ipsl1) {
        allocated = false;
    } else if (s == ipsl2) {
        // The area follows the current free area directly and extends it.
        if (e < ipl1) {
            setAcc(k, kIpsl2, static_cast<int>(e));
        } else if (e == ipl1) {
            // The free area and the released one now reach the tail, so the tail starts at ipsl1
            // and the list supplies a new current area. With a free area 101 to 201 and a tail at
            // 501, releasing 201 to 501 moves the tail to 101.
            setAcc(k, kIpl1, static_cast<int>(ipsl1));
            ALNX03(k);
        } else {
            allocated = false;
        }
    } else if (s > ipsl2 && s < ipl1) {
        if (e < ipl1) {
            // The released area lies higher than the current one and replaces it; the former goes
            // to the list. This keeps the current area the highest. ipsl1 is 0 when there is no
            // current area, and then nothing is listed.
            if (ipsl1 > 0) ALFR03(k, static_cast<int>(ipsl1), static_cast<int>(ipsl2));
            setAcc(k, kIpsl1, static_cast<int>(s));
            setAcc(k, kIpsl2, static_cast<int>(e));
        } else if (e == ipl1) {
            // The area touches the tail but not the current free area, so just the tail's start
            // moves down.
            setAcc(k, kIpl1, static_cast<int>(s));
        } else {
            allocated = false;
        }
    } else if (s < ipsl1) {
        bool joins = false;
        if (e > ipsl1) {
            allocated = false;
        } else {
            // The area ends where the current free area begins. It takes over that area's end now,
            // and the joined area becomes the current one after the list has been searched.
            if (e == ipsl1) {
                joins = true;
                e = ipsl2;
            }
            // A listed area overlapping the release refuses it before anything changes.
            if (forEachPair(k, [&](int, int, int ps, int pe) { return ps < e && pe > s && pe != s && ps != e; }))
                allocated = false;
        }
        if (allocated) {
            // A listed neighbour before or after the area is absorbed and its pair emptied. The
            // walk goes on after a match because there may be one on each side.
            forEachPair(k, [&](int b, int i, int ps, int pe) {
                if (pe == s) {
                    s = ps;
                    emptyPair(b, i);
                } else if (ps == e) {
                    e = pe;
                    emptyPair(b, i);
                }
                return false;
            });
            if (joins) {
                setAcc(k, kIpsl1, static_cast<int>(s));
                setAcc(k, kIpsl2, static_cast<int>(e));
            } else {
                // There is a current area above this one, so ALFR03 puts it in the list and does
                // not make it the current area.
                ALFR03(k, static_cast<int>(s), static_cast<int>(e));
            }
        }
    } else {
        // The area starts in the unused tail, which was not allocated.
        allocated = false;
    }
    if (!allocated) {
        // Flag 1 is a warning: the account is unchanged and later calls go on working.
        c.IERR = 1;
        if (c.IPSWAL >= 0) {
            dhsPrint(std::string(" *** WARNING FROM ") + name + " ***");
            dhsPrint("Attempt to release area that was not allocated.");
            dhsPrintf("ERROR FLAG =%6d IFILE=%6d IP=%10d NW=%10d", 1, IFILE, IP, NW);
        }
        if (c.IPSWAL > 3) {
            ALDU03(k);
            TRBK00();
        }
        return;
    }
    if (c.IPSWAL > 3) {
        ALDU03(k);
        TRBK00();
    }
    if (c.IPSWAL >= 3) dhsPrint(std::string("LEAVING ") + name);
}

}  // namespace

int IAMS03(int& IFILE, int NW) { return allocate(Unit::Single, IFILE, NW); }
int IAMI03(int& IFILE, int NW) { return allocate(Unit::Integer, IFILE, NW); }
int IAMD03(int& IFILE, int NW) { return allocate(Unit::Pointer, IFILE, NW); }
void REMS03(int IFILE, int IP, int NW) { release(Unit::Single, IFILE, IP, NW); }
void REMI03(int IFILE, int IP, int NW) { release(Unit::Integer, IFILE, IP, NW); }
void REMD03(int IFILE, int IP, int NW) { release(Unit::Pointer, IFILE, IP, NW); }

// Records a free area: as the current one if there is none, otherwise in the list, in the first
// empty pair, at the end of a block with room, or in a new block. It does not merge; release()
// joins neighbours beforehand.
void ALFR03(int K, int START, int END) {
    if (acc(K, kIpsl1) < 1) {
        setAcc(K, kIpsl1, START);
        setAcc(K, kIpsl2, END);
        return;
    }
    const int size = blockSize();
    int last = 0;
    int guard = 0;
    for (int b = acc(K, kIprfi); b > 0 && DHSCTL.IERR >= 0 && guard < 100000; b = element(b), ++guard) {
        last = b;
        const int n = element(b + 1);
        for (int i = 0; i < n; ++i) {
            if (element(b + 2 + 2 * i) == 0 && element(b + 3 + 2 * i) == 0) {
                setElement(b + 2 + 2 * i, START);
                setElement(b + 3 + 2 * i, END);
                return;
            }
        }
        // A further pair needs 2 + 2 * n + 2 elements. With blocks of 20, a count of 8 leaves 4
        // and is accepted; a count of 9 leaves 2 and the walk moves on.
        if (size - 2 * n > 3) {
            setElement(b + 2 + 2 * n, START);
            setElement(b + 3 + 2 * n, END);
            setElement(b + 1, n + 1);
            return;
        }
    }
    const int fresh = IACD03(10, size);
    if (DHSCTL.IERR < 0 || fresh < 1) return;
    // Link 0 (last block), one pair, and the pair itself. The rest of the block is not set, which
    // does no harm because pairs beyond the count are not read before they are written.
    const std::array<int, 4> head{0, 1, START, END};
    int ip = fresh;
    NCDW01(10, ip, 4, head);
    // The new block is linked in after its contents have been written, behind the last block or,
    // for an empty list, from the account.
    if (last > 0)
        setElement(last, fresh);
    else
        setAcc(K, kIprfi, fresh);
}

// Moves the listed area with the highest start into the current free area, so that the remaining
// ones all lie below it. With an empty list both ends become 0, which stands for no current area.
void ALNX03(int K) {
    int bestBlock = 0, bestPair = 0, bestStart = 0, bestEnd = 0;
    forEachPair(K, [&](int b, int i, int s, int e) {
        if (bestBlock == 0 || s > bestStart) {
            bestBlock = b;
            bestPair = i;
            bestStart = s;
            bestEnd = e;
        }
        return false;
    });
    if (bestBlock != 0) emptyPair(bestBlock, bestPair);
    setAcc(K, kIpsl1, bestStart);
    setAcc(K, kIpsl2, bestEnd);
}

void ALDU03(int K) {
    dhsPrintf("Dump of allocation account of file%4d", K);
    if (DHSCTL.IERR < 0) {
        dhsPrint("Dump is prohibited by the error flag");
        return;
    }
    if (DHSCTL.NCDF != 2 || DHSCTL.NCDA < 10 || acc(K, kState) <= 0) {
        dhsPrint("This is a Non-Allocation file");
        return;
    }
    dhsPrint("Main parameters:");
    dhsPrintf(" ISAV=%11d IPSL1=%11d IPSL2=%11d IPL1 =%11d IPL2 =%11d IPLU=%11d IPRFI=%11d", acc(K, kIsav),
              acc(K, kIpsl1), acc(K, kIpsl2), acc(K, kIpl1), acc(K, kIpl2), acc(K, kIplu), acc(K, kIprfi));
    dhsPrint("Internal free areas:   START      LENGTH    DISTANCE");
    long long total = 0;
    int shown = 0;
    int empty = 0;
    long long previousEnd = 0;
    // DISTANCE is measured from the end of the area printed before, and from 0 for the first. The
    // current area comes first and the list is not sorted, so it can be negative: 21 after an area
    // that ended at 201 gives -180.
    auto show = [&](long long s, long long e) {
        total += e - s;
        // The lines are limited to 999 unless IPSWAL is above 2; the total still covers all areas.
        if (shown < 999 || DHSCTL.IPSWAL > 2)
            dhsPrintf("                    %11lld %11lld %11lld", s, e - s, s - previousEnd);
        ++shown;
        previousEnd = e;
    };
    if (acc(K, kIpsl1) > 0) show(acc(K, kIpsl1), acc(K, kIpsl2));
    bool anyPair = false;
    int guard = 0;
    for (int b = acc(K, kIprfi); b > 0 && DHSCTL.IERR >= 0 && guard < 100000; b = element(b), ++guard) {
        const int n = element(b + 1);
        for (int i = 0; i < n; ++i) {
            anyPair = true;
            const int s = element(b + 2 + 2 * i);
            const int e = element(b + 3 + 2 * i);
            if (s == 0 && e == 0)
                ++empty;
            else
                show(s, e);
        }
    }
    if (!anyPair) dhsPrint("None");
    dhsPrintf("Internal free areas total length:%12lld", total);
    dhsPrintf("Number of empty entries%8d", empty);
}

// ---------------------------------------------------------------- opening the accounts

void ALOP03(int NWR, std::span<const int> MMDFU, std::span<const int> KMAX) {
    DhsControl& c = DHSCTL;
    const int n = c.NMDFAS;
    // Elements used per CD record, and also the length of one free-area block.
    const int per = NWR - 3;
    // First element of the record after the header, accounts and CD-array words. With NWR = 23,
    // two files and 12 arrays, 42 elements are in use: 41 / 20 * 20 - 2 + 23 = 61, so the list
    // blocks start with the fourth record.
    const long long s = ((10LL * n + 9 + c.NCDA) / per) * per - 2 + NWR;
    std::vector<int> words(static_cast<std::size_t>(10 + 10 * n + c.NCDA), 0);
    words[0] = NWR;
    words[1] = per;
    words[9] = 10 * n + 11;
    int open = 0;
    for (int k = 1; k <= n; ++k) {
        // A file beyond the end of MMDFU counts as not open; its account is written with state 0
        // and no list.
        const bool isOpen = static_cast<std::size_t>(k) <= MMDFU.size() && MMDFU[static_cast<std::size_t>(k - 1)] > 0;
        const int kmax = static_cast<std::size_t>(k) <= KMAX.size() ? KMAX[static_cast<std::size_t>(k - 1)] : 0;
        int* a = &words[static_cast<std::size_t>(10 * k)];
        a[0] = isOpen ? 1 : 0;
        // Tail and lowest allowed start both begin at NWR + 1, so elements 1 to NWR are not handed
        // out; ALKY03 writes its keys from element 1.
        a[4] = NWR + 1;
        // The limit is the first element after the file's end. It is added up in 64 bits and
        // clipped, so a KMAX at the largest integer does not overflow.
        a[5] = static_cast<int>(std::min<long long>(static_cast<long long>(kmax) + 1, std::numeric_limits<int>::max()));
        a[6] = NWR + 1;
        // Each open file gets one block of its own, in order of file number; closed files take no
        // space.
        a[7] = isOpen ? static_cast<int>(s + static_cast<long long>(open) * per) : 0;
        if (isOpen) ++open;
    }
    for (int i = 0; i < c.NCDA; ++i) words[static_cast<std::size_t>(10 + 10 * n + i)] = 1;
    writeTen(1, words);
    // The free-area list blocks, zero.
    const std::vector<int> zeros(static_cast<std::size_t>(per) * static_cast<std::size_t>(open), 0);
    writeTen(static_cast<int>(s), zeros);
    const int end = static_cast<int>(s + static_cast<long long>(open) * per);
    // Replaces the 1 written above in the word of CD-array 10 itself with the first element after
    // the list blocks, so it has to follow that writing. In the example with two open files,
    // element 40 gets 61 + 2 * 20 = 101.
    setElement(10 * n + 20, end);
    if (c.IERR < 0) {
        c.IERR = -1;
        dhsErrorReturn("ALOP03", -1);
        return;
    }
    if (c.IPSWAL >= 0) {
        dhsPrintf("ALLOCATION ACCOUNT OPENED FOR%4d CD-ARRAYS", c.NCDA);
        for (int k = 1; k <= n; ++k)
            if (static_cast<std::size_t>(k) <= MMDFU.size() && MMDFU[static_cast<std::size_t>(k - 1)] > 0)
                dhsPrintf("ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.%4d", k);
    }
}

// Writes a keyed head from element 1 of each MD-file whose row has a KMAX and a block word that is
// not negative. The head is collected in memory first, because its length depends on how many
// words the packed keys take and on whether there is an account.
void ALKY03() {
    DhsControl& c = DHSCTL;
    const int nspi = DHSWRD.NSPI;
    for (int k = 1; k <= c.NMDF && c.IERR >= 0; ++k) {
        const int indx = kDhsRowLength * k;
        if (rowWord(indx, kRowKmax) == 0 || rowWord(indx, kRowBlock) < 0) continue;
        std::vector<int> head;
        auto key = [&](std::string_view text) {
            std::array<int, 4> packed{};
            int nchar = 0, nwords = 0;
            TXPK73(text, nchar, packed, nwords);
            head.insert(head.end(), packed.begin(), packed.begin() + nwords);
        };
        key("SCRATCH ");
        head.insert(head.end(), {6, rowWord(indx, kRowMrc), rowWord(indx, kRowCode), nspi, 0, 0});
        const int state = c.NCDF == 2 && c.NCDA >= 10 ? ICDR00(10, 10 * k + 1) : 0;
        if (state > 0) {
            key("ALLOCATE");
            head.push_back(10 * nspi + 1);
            std::array<int, 10> account{};
            int ip = 10 * k + 1;
            // Copies the ten account elements as they stand now; later allocations do not change
            // this copy.
            NCDR01(10, ip, 10, account);
            head.insert(head.end(), account.begin(), account.end());
        }
        key("IEND    ");
        head.insert(head.end(), {5, 0, 0, 0, 0});
        int ipt = 1;
        MAWS02(k, ipt, static_cast<int>(head.size()), head);
    }
}

// Adapts existing accounts to the sizes of the files as now opened: just the block length in the
// header and each open file's limit change, while free areas, tail and lists stay as they were.
void ALRE03(int NWR, std::span<const int> MMDFU, std::span<const int> KMAX) {
    DhsControl& c = DHSCTL;
    if (c.NCDA < 10) return;
    // Header word 2 holds the elements per CD record.
    setElement(2, NWR - 3);
    for (int k = 1; k <= c.NMDFAS; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        if (i >= MMDFU.size() || i >= KMAX.size() || MMDFU[i] <= 0 || KMAX[i] <= 0) continue;
        int d = MDPR02(k);
        if (d == 0) d = 1;
        // KMAX is divided by the pointer length, and 1 is added because the limit is the first
        // element after the end: 10000 with a length of 4 gives 2501.
        setAcc(k, kIpl2, KMAX[i] / d + 1);
        if (c.IPSWAL >= 0) dhsPrintf("ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.%4d", k);
    }
    if (c.IERR < 0) {
        c.IERR = -1;
        dhsErrorReturn("ALRE03", -1);
    }
}

}  // namespace osk
