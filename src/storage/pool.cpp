// The buffer pool and its hashing table.
#include "storage/pool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/memsize.h"
#include "storage/msglog.h"

namespace osk {

using namespace pool;

namespace {

// Larger than any block address, so the first candidate found in a search replaces it.
constexpr long long kNoStart = std::numeric_limits<long long>::max();

int nwr() { return DHSCTL.NWR; }

// True for the index of a whole file row (MD-file, SAVE-file or CD-storage row).
bool fullRow(int indx) {
    const long long rows = static_cast<long long>(DHSCTL.NMDF) + DHSCTL.NSF + DHSCTL.NCDF;
    // The row limit is needed because the index of a descriptor or of a buffer can also be a
    // multiple of the row length.
    return indx >= kDhsRowLength && indx % kDhsRowLength == 0 && indx / kDhsRowLength <= rows;
}

// The early write-back word of an MD-file row, nullptr for any other chain.
int* mdLadasy(int indx) {
    if (indx >= kDhsRowLength && indx % kDhsRowLength == 0 && indx / kDhsRowLength <= DHSCTL.NMDF)
        return &rowWord(indx, kRowLadasy);
    return nullptr;
}

// Unit index of the IO packet of the file that owns the chain at indx.
int indfOf(int indx) { return fullRow(indx) ? rowWord(indx, kRowIndf) : DHSCTL.A(indx - 3); }

// Block size used for the bypass tests: the row's word 14, NWR when 1 or less.
long long bypassBlock(int indx) {
    // A descriptor of a CD-array has no block word of its own and counts as 1, which gives NWR.
    const int b = fullRow(indx) ? rowWord(indx, kRowBlock) : 1;
    return b <= 1 ? nwr() : b;
}

void restamp() {
    // The clock is about to run out: every stamp is halved, which keeps the order of
    // use of the buffers (up to ties) and leaves room for the clock to run on.
    auto halve = [](int first, int count) {
        for (int i = 0; i < count; ++i) {
            // Buffers lie NWR + 5 words apart, the block and its control words.
            const int p = first + i * (DHSCTL.NWR + 5);
            // A stamp of 0 stays 0. The highest stamp given out, 2147483646, becomes 1073741824,
            // one below the new clock value of 1073741825, so later stamps still rank above all
            // old ones.
            if (packetIndexValid(p) && stamp(p) > 0) stamp(p) = stamp(p) / 2 + 1;
        }
    };
    // NBUF counts both areas, so the extended buffers are taken off for the main one.
    halve(POOLST.firstMain, DHSCTL.NBUF - POOLST.extCount);
    if (POOLST.extFirst > 0) halve(POOLST.extFirst, POOLST.extCount);
    POOLST.IACCL = std::numeric_limits<int>::max() / 2 + 2;
}

// The clock gives each use a higher stamp than the one before, so the lowest stamp marks the
// buffer unused for longest.
void stampBuffer(int lad) {
    if (POOLST.IACCL == std::numeric_limits<int>::max()) restamp();
    stamp(lad) = POOLST.IACCL++;
}

void trace(int kind) {
    if (DHSCTL.IPSWMD != 0) IOTR02(kind);
}

// The owner is the index of the chain's head: positive when the buffer has changes that the file
// lacks, negative when it has none, 0 when it is free. The counts in BSTA02 are kept up only while
// MD tracing is on.
void setOwner(int lad, int value) {
    if (DHSCTL.IPSWMD != 0) BSTA02(owner(lad), value, 1);
    owner(lad) = value;
}

// Three buffers 500, 700 and 900 put into one slot leave 500, then -2, then -3. From the second on
// the slot gives only the number of buffers, and IBTS02 has to search the chain.
void hashInsert(int indx, long long addr, int lad) {
    int& v = slot(slotOf(indx, addr, slots()));
    if (v == 0)
        v = lad;
    else if (v > 0)
        v = -2;
    else
        --v;
}

// Takes buffer lad out of the hashing table; false when its slot does not hold it.
bool hashRemove(int lad, int& slotNumber, int& value) {
    // The slot follows from owner and address, so both must still have their old values here;
    // clear them only afterwards.
    slotNumber = slotOf(std::abs(static_cast<long long>(owner(lad))), address(lad), slots());
    int& v = slot(slotNumber);
    value = v;
    if (v == lad) {
        v = 0;
    } else if (v < 0) {
        // Going from -2 to -1 leaves one buffer that the slot cannot name; going from -1 to 0
        // frees the slot.
        ++v;
    } else {
        return false;
    }
    return true;
}

// Returns a buffer to the free list, out of its chain and the hashing table.
void freeBuffer(int lad, bool inHash) {
    int s = 0, v = 0;
    // A caller that has already taken the buffer out of the table passes false; a second removal
    // would count a shared slot down twice.
    if (inHash) hashRemove(lad, s, v);
    unlink(lad);
    setOwner(lad, 0);
    address(lad) = 0;
    stamp(lad) = 0;
    // The tail of the free list is where IBGT02 takes from, so a released buffer is the next one
    // used.
    linkTail(DHSCTL.IXHASH, lad);
}

// Finishes the outstanding early write-back of the file at indx.  1 when one was
// finished, 0 when none was outstanding, else the negative status.
int completeEarly(int indx) {
    int* la = mdLadasy(indx);
    // Other chains than those of MD-files have no such word, and a value of 0 means that nothing
    // is outstanding.
    if (!la || *la >= 0) return 0;
    const int indf = indfOf(indx);
    const int count = ICNT00(indf, indf);
    const int off = ICOF00(indf);
    // The word holds the negated index of the buffer being written.
    const int p = -*la;
    *la = 0;
    if (!packetIndexValid(p)) return -1;
    // The buffer is clean only when its whole block reached the file.
    if (count == nwr()) setOwner(p, -indx);
    // Both links of the buffer hold its negated predecessor. If that is still the head or a linked
    // buffer of the same file, the old place in the order of use is restored; otherwise the buffer
    // goes to the tail.
    const int pred = -next(p);
    if (pred == indx || (packetIndexValid(pred) && std::abs(owner(pred)) == indx && next(pred) > 0))
        linkAfter(pred, p);
    else
        linkTail(indx, p);
    // The status is looked at only after the buffer is back in its chain, so a failed write loses
    // no data; its owner stays positive and it will be written again.
    if (count < 0) return count;
    if (off < 0) return off;
    return 1;
}

// The disk line after a failed write.
void diskLine(bool ibgt, int file, long long addr, long long length) {
    // Words are turned into units of 1024 first and one unit is added: 268435456 words of 4 bytes
    // give 262145 units and print as 1.000GB.
    const float gb = static_cast<float>((addr + length) / 1024 + 1) * static_cast<float>(DHSPAR.NBYIN) *
                     static_cast<float>(1.0 / 1048576.0);
    std::string line = dhsFormat("%s%2d at pointer%20lld length%10lld file size%8.3fGB",
                                 ibgt ? "     Error writing to file" : " *** Error writing to file", file, addr,
                                 length, static_cast<double>(gb));
    MSGP00(line);
}

int fileNumber(int indx) { return indx / kDhsRowLength; }

// Starts the early write-back of the least recently used buffer of an MD-file.
int startEarly(int indx) {
    if (!DHSPAR.LASY) return 0;
    int* la = mdLadasy(indx);
    // At most one early write is outstanding for a file, since its row has a single word for it.
    if (!la || *la != 0) return 0;
    const int f = next(indx);
    // Hits go to the tail of a chain, so its first buffer is the one used longest ago. Nothing is
    // started for an empty chain, for a single buffer or when that first buffer has no changes.
    if (f == indx || next(f) == indx || owner(f) <= 0) return 0;
    const int pred = prev(f);
    unlink(f);
    // The buffer leaves the chain but stays in the hashing table. Its negated links keep the place
    // for completeEarly, and IBTS02 still finds it and finishes the write before handing it out.
    next(f) = prev(f) = -pred;
    *la = -f;
    const int indf = indfOf(indx);
    ICON00(indf);
    POOLST.LAD = f;
    const int r = IOUT00(indf, nwr(), std::span<const int>(bufferData(f), static_cast<std::size_t>(nwr())), address(f),
                         indf);
    POOLST.IST = r;
    trace(7);
    // Status -7, a file that cannot grow, is passed on as it is; any other short write becomes
    // -12.
    if (r != nwr()) {
        diskLine(false, fileNumber(indx), address(f), nwr());
        return r == -7 ? -7 : -12;
    }
    return 0;
}

}  // namespace

void poolStamp(int LAD) { stampBuffer(LAD); }
void poolSetOwner(int LAD, int owner) { setOwner(LAD, owner); }
int poolCompleteEarly(int INDX) { return completeEarly(INDX); }

// ---------------------------------------------------------------- layout

void BUOP01() {
    PoolState& ps = POOLST;
    DhsControl& c = DHSCTL;
    if (c.IPSWAL > 1) dhsPrint("ENTERING BUOP01");
    ps.IACCL = 1;
    // The five extra words of a buffer are its two links, its address, its owner and its stamp.
    const int l = c.NWR + 5;
    if (c.NWR < 1 || !c.A.laidOut()) {
        dhsPrintf(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =%6d", -5);
        c.IERR = -5;
        return;
    }

    // Extended area, decided once per run.
    if (!ps.extDecided || (ps.extFirst > 0 && !c.A.valid(ps.extFirst))) {
        // The decision holds for later openings too, unless the index of the area no longer lies
        // in the table.
        ps.extDecided = true;
        ps.extFirst = 0;
        ps.extCount = 0;
        long long size = 0;
        MSIZ00("DHSBUF", size);
        const int nbyin = std::max(DHSPAR.NBYIN, 1);
        if (size == 0) {
            size = static_cast<long long>(nbyin) * DHSPAR.LENEXT;
        } else {
            // A configured size can raise LENEXT but not lower it, and it is held to the range of
            // int: 40000000 bytes at 4 a word ask for 10000000 words.
            DHSPAR.LENEXT = static_cast<int>(std::clamp<long long>(std::max<long long>(DHSPAR.LENEXT, size / nbyin), 0,
                                                                   std::numeric_limits<int>::max()));
        }
        if (DHSPAR.LENEXT > c.NWR) {
            // The table's words are 4 bytes, whatever NBYIN says.
            const long long bytes = 4LL * DHSPAR.LENEXT;
            long long offset = 0;
            MALO00(bytes, offset);
            if (offset > 0) {
                // The block's first word has index offset / 4 + 1, and the two links of the first
                // buffer lie before its index. An offset of 40000 with 40000 bytes and NWR = 495
                // gives first = 10003, last = 19999 and 19 buffers.
                const long long first = offset / 4 + 3;
                const long long last = (offset + bytes) / 4 - 1;
                const long long e = (last - first + 1) / l;
                if (e < 1) {
                    dhsPrint("   * WARNING FROM BUOP01 *");
                    dhsPrint(" EXTENDED BUFFER AREA NOT ALLOCATED.");
                    dhsPrintf("     REQUESTED BYTES:%12lld  GRANTED BYTES:%12lld", bytes, 4LL * DHSPAR.LENEXT);
                    MFRE00(offset);
                } else {
                    ps.extFirst = static_cast<int>(first);
                    ps.extCount = static_cast<int>(e);
                }
            }
        }
    }
    const int e = ps.extCount;

    // The head of the free list is set two words past the next free one, so that its own links fit
    // in front of it.
    const int h = c.INDU + 2;
    c.IXHASH = h;
    // An estimate: each buffer costs NWR + 5 words and three table slots, each extended buffer
    // only the slots, and 199 words are held back. LENGT = 100000, INDU = 1001, NWR = 492 and no
    // extended area give 98797 / 500 = 197.
    const long long b0 = (static_cast<long long>(c.LENGT) - 3LL * e - (c.INDU + 3) - 199) / (c.NWR + 8);
    const long long tableEnd = c.A.size();
    if (b0 < 3 || c.LENGT > tableEnd) {
        dhsPrintf(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =%6d", -5);
        dhsPrintf("Insufficient buffer area: LENGTH=%10d NEXT=%10d LNGTBF=%10d", c.LENGT, c.INDU + 3, l);
        dhsPrintf(" BUFFER AREA=%10d BUFFER SIZE=%10d NUMBER OF BUFFERS=%10lld", c.LENGT - (c.INDU + 3), c.NWR, b0);
        dhsPrint("LEAVING BUOP01");
        c.IERR = -5;
        return;
    }
    next(h) = prev(h) = h;

    // Hashing table: the first odd number above m that no odd number from 3 up to
    // round(sqrt) + 1 divides.
    long long m = 3 * (b0 + e);
    // Three slots for each buffer keep collisions rare. For 197 buffers m is 591 and the search,
    // starting at 593, stops there because 593 is prime.
    if (m % 2 == 0) ++m;
    long long mm = m + 2;
    for (;; mm += 2) {
        const long long lim = std::llround(std::sqrt(static_cast<double>(mm))) + 1;
        bool prime = true;
        for (long long d = 3; d <= lim && d < mm; d += 2)
            if (mm % d == 0) {
                prime = false;
                break;
            }
        if (prime) break;
    }
    const int M = static_cast<int>(mm);
    c.A(h) = ps.extFirst;
    // The table size sits right behind the head; lookups and HCHK02 read it from there.
    c.A(h + 1) = M;
    for (int s = 0; s < M; ++s) slot(s) = 0;
    if (c.IPSWAL >= 0) dhsPrintf(" HASHING TABLE WITH %8d ENTRIES AT INDEX%8d", M, h);

    const long long t = static_cast<long long>(c.INDU) + M + 5;
    // The real number of buffers, now that the table size is known. With M = 593 in the example
    // above, t is 1599 and 98202 / 497 gives 197 again.
    const long long b = ((c.LENGT - t) - 199) / l;
    auto prepare = [&](long long first, long long count) {
        for (long long i = 0; i < count; ++i) {
            const int p = static_cast<int>(first + i * l);
            address(p) = 0;
            owner(p) = 0;
            stamp(p) = 0;
            // Each buffer goes in right behind the head, so the first one prepared ends up at the
            // tail, where IBGT02 takes from. The main buffers are thus used before the extended
            // ones.
            linkAfter(h, p);
        }
    };
    prepare(t + 2, b);
    // From here on INDU is the index of the first main buffer.
    c.INDU = static_cast<int>(t + 2);
    ps.firstMain = c.INDU;
    c.NBUF = static_cast<int>(b);
    if (c.IPSWAL >= 0)
        dhsPrintf(" BUFFER AREA=%10d BUFFER SIZE=%10d NUMBER OF BUFFERS=%10lld", c.LENGT - c.INDU, c.NWR, b);
    if (e > 2) {
        prepare(ps.extFirst, e);
        if (c.IPSWAL >= 0)
            dhsPrintf(" EXTENDED BUFFER AREA=%10lld BUFFER SIZE=%10d NUMBER OF BUFFERS=%10d",
                      static_cast<long long>(e) * l, c.NWR, e);
        c.NBUF = static_cast<int>(b + e);
    } else if (e > 0) {
        c.A(h) = 0;
        ps.extCount = 0;
    }
    // Spare rows for extra IO packets lie in the words kept free above the last buffer.
    ps.spareTop = static_cast<int>(std::min<long long>(tableEnd, c.LENGT));
    // The first word past the last main buffer; PKGT02 keeps its rows above it.
    ps.spareBottom = static_cast<int>(t + 2 + b * l - 2);
    if (c.IPSWAL >= 2) dhsPrint("LEAVING BUOP01");
}

// ---------------------------------------------------------------- lookup

int IBTS02(int INDX, long long IP0, long long& N) {
    const int h = DHSCTL.IXHASH;
    const int m = h > 0 && DHSCTL.A.valid(h + 1) ? slots() : 0;
    if (h <= 0 || m <= 0) {
        dhsPrintf(" *** ERROR Hashing table is corrupted.%6d IXHASH:%10d NWHASH:%10d", DHSCTL.IERR, h, m);
        TRBK00();
        return 0;
    }
    const int w = nwr();
    if (w <= 0) {
        dhsPrintf(" *** ERROR NWR is wrong: %6d", DHSCTL.IERR);
        TRBK00();
        return 0;
    }
    // The result is positive for a buffer holding word IP0, with N = 0; negative for the nearest
    // later block in the range, with N the words before it; and 0 when there is none or after an
    // error. With NWR = 512, IP0 = 600 and N = 2000 the blocks from 512 are tried, and finding
    // only block 1024 returns N = 424.
    const long long b0 = IP0 - IP0 % w;
    const long long end = IP0 + N;
    auto holds = [&](int v, long long b) { return v > 0 && address(v) == b && std::abs(owner(v)) == INDX; };
    auto hit = [&](int lad) {
        int* la = mdLadasy(INDX);
        // A buffer with an outstanding early write has negated links and cannot be unlinked, so
        // the write is finished first and puts it back into the chain.
        if (la && *la == -lad) {
            const int st = completeEarly(INDX);
            if (st < 0) {
                dhsErrorReturn("IBTS02", st);
                dhsPrintf("     Wrong status from asynchronous IO  Buffer index%8d File address%12d MRC%12d",
                          owner(lad), address(lad), DHSCTL.A(INDX));
                TRBK00();
                DHSCTL.IERR = -std::abs(st);
                return 0;
            }
        }
        unlink(lad);
        // The tail is the most recently used end, which keeps the chain sorted by use for
        // startEarly and IBGT02.
        linkTail(INDX, lad);
        N = 0;
        return lad;
    };

    bool collision = false;
    const int v0 = slot(slotOf(INDX, b0, m));
    if (holds(v0, b0)) return hit(v0);
    // A negative slot does not tell which buffers it stands for, so the table can neither confirm
    // nor rule out the block.
    if (v0 < 0) collision = true;
    if (!collision) {
        for (long long b = b0 + w; b < end; b += w) {
            const int v = slot(slotOf(INDX, b, m));
            if (holds(v, b)) {
                N = b - IP0;
                return -v;
            }
            if (v < 0) {
                collision = true;
                break;
            }
        }
    }
    // With no shared slot met, a block that the table does not show is not in the pool, and no
    // search is needed.
    if (!collision) return 0;

    // A collision: the file's chain is searched from its last buffer backwards.
    int best = 0;
    long long bestStart = kNoStart;
    int steps = 0;
    for (int p = prev(INDX); p != INDX; p = prev(p)) {
        // More steps than there are buffers can only come from links running in a circle.
        if (++steps > DHSCTL.NBUF) {
            dhsPrintf("     ERROR RETURN FROM IBTS02 ERROR FLAG:%6d", -2);
            dhsPrintf("     Chain of buffers is linked in loop. N:%8d", steps);
            DHSCTL.IERR = -2;
            TRBK00();
            return 0;
        }
        // Buffers lie behind all rows and descriptors, so a smaller index than the head's is a
        // broken link.
        if (p < INDX || !packetIndexValid(p)) {
            dhsPrintf("     ERROR RETURN FROM IBTS02 ERROR FLAG:%6d", -1);
            dhsPrintf("     A buffer in front of control packet. INDX:%8d LAD:%8d", INDX, p);
            DHSCTL.IERR = -1;
            POOLST.IOP = 3;
            // The trace level is raised for this one dump of the chain and then put back.
            const int keep = DHSCTL.IPSWMD;
            DHSCTL.IPSWMD = 4;
            IOTR02(0);
            DHSCTL.IPSWMD = keep;
            TRBK00();
            return 0;
        }
        // A buffer in early write is out of the chain and is missed here. IBRD02 and IBWT02
        // therefore call completeEarly after a miss and look again.
        if (std::abs(owner(p)) != INDX) continue;
        const long long a = address(p);
        if (a <= IP0 && IP0 < a + w) {
            int& s = slot(slotOf(INDX, b0, m));
            if (s == 0) {
                s = p;
                TRBK00();
            } else if (s == -1) {
                s = p;
            }
            return hit(p);
        }
        // The nearest later block is kept, because the caller treats the words before it as absent
        // from the pool.
        if (a > IP0 && a < end && a < bestStart) {
            best = p;
            bestStart = a;
        }
    }
    if (best != 0) {
        N = bestStart - IP0;
        return -best;
    }
    return 0;
}

// ---------------------------------------------------------------- taking a buffer

int IBGT02(int INDX, long long blockAddress, int LAD) {
    DhsControl& c = DHSCTL;
    const int h = c.IXHASH;
    int lad = LAD;
    if (lad <= 0) {
        // An empty free list points to its own head, so a link above h means that a buffer is
        // there.
        if (next(h) > h && prev(h) > h) {
            lad = prev(h);
            if (c.IPSWMD < -3)
                dhsPrintf(" IBGT02 FREE BUFFER: I=%8d%8d%8d%8d", owner(lad), lad, next(lad), prev(lad));
        } else {
            int cand = POOLST.firstMain;
            forEachPoolChain([&](int indx, bool) {
                // Each chain is sorted by use, so comparing the first buffers of the chains is
                // enough to find a low stamp without walking the whole pool.
                const int f = next(indx);
                // The link of an empty chain is its own head, which lies below the first main
                // buffer and is skipped.
                if (f < POOLST.firstMain || !packetIndexValid(f)) return;
                if (stamp(f) < stamp(cand)) cand = f;
            });
            lad = cand;
            if (c.IPSWMD < -3)
                dhsPrintf(" IBGT02 STOLEN BUFFER: I=%8d%8d%8d%8d", owner(lad), lad, next(lad), prev(lad));
        }
    }
    if (!packetIndexValid(lad)) return -255;

    if (owner(lad) != 0) {
        const int ofile = std::abs(owner(lad));
        int* la = mdLadasy(ofile);
        // The owner's early write is finished before anything is taken from it: the candidate may
        // be the very buffer being written, and its links would be unusable.
        if (la && *la < 0) {
            const int q = -*la;
            const int st = completeEarly(ofile);
            if (st < 0) {
                dhsErrorReturn("IBGT02", st);
                if (st == -7) {
                    dhsPrintf("     Unable to extend file size. Buffer index%8d File address%12d MRC%12d", owner(q),
                              address(q), c.A(ofile));
                    c.IERR = -7;
                } else {
                    dhsPrintf("     Wrong status from asynchronous IO  Buffer index%8d File address%12d MRC%12d",
                              owner(q), address(q), c.A(ofile));
                }
                TRBK00();
                return -std::abs(st);
            }
            // The buffer whose write has just ended is preferred when it is as old or older, as it
            // normally needs no further write.
            if (q != lad && packetIndexValid(q) && stamp(q) <= stamp(lad) && owner(q) != 0) lad = q;
        }
    }

    // A changed buffer goes back to its file before it leaves its chain, so that a
    // failed write loses nothing.
    if (owner(lad) > 0) {
        const int own = owner(lad);
        const int indf = indfOf(own);
        POOLST.LAD = lad;
        const int r = IOUT00(indf, nwr(), std::span<const int>(bufferData(lad), static_cast<std::size_t>(nwr())),
                             address(lad), indf);
        POOLST.IST = r;
        trace(2);
        if (r != nwr()) {
            dhsPrint(" *** ERROR FROM IBGT02 ***");
            dhsPrintf(" ERROR WRITING BUFFER TO FILE%8d%12lld%8d", r, blockAddress, nwr());
            POOLST.IOP = 3;
            const int keep = c.IPSWMD;
            c.IPSWMD = 3;
            IOTR02(0);
            c.IPSWMD = 0;
            (void)keep;
            TRBK00();
            if (r == -7) c.IERR = -7;
            diskLine(true, fileNumber(own), address(lad), nwr());
            return -std::abs(r);
        }
        // The block is on the file now, so the buffer counts as unchanged before it is given away.
        setOwner(lad, -own);
    }

    unlink(lad);
    if (owner(lad) != 0) {
        int s = 0, v = 0;
        // The removal needs the old owner and address, which is why they are cleared only further
        // down.
        if (!hashRemove(lad, s, v)) {
            dhsPrintf(" IBGT02 Undetected error in hashing table.%6d%6d%6d%6d", v, lad, s, c.IXHASH);
            linkTail(h, lad);  // back on a list, so that the buffer is not lost
            TRBK00();
            HCHK02();
            return -255;
        }
    }
    setOwner(lad, 0);
    address(lad) = 0;
    stamp(lad) = 0;
    // The buffer joins the new chain with owner 0 and outside the hashing table. The caller has to
    // set address and owner and then insert it, as loadBlock does.
    linkTail(INDX, lad);
    return lad;
}

void CPYW02(const int* SOURCE, int* DEST, long long N) {
    // memmove allows the two ranges to overlap; a count of 0 or less copies nothing.
    if (N > 0) std::memmove(DEST, SOURCE, static_cast<std::size_t>(N) * sizeof(int));
}

void BSTA02(int OLD, int NEW, int COUNT) {
    if (OLD == NEW) return;
    auto slotOfOwner = [](int own) {
        long long f = std::abs(static_cast<long long>(own)) / kDhsRowLength;
        // The SAVE-file rows are left out of the numbering: with 3 MD-files and 2 SAVE-files the
        // master file's row 6 counts in slot 4 and the CD-file's row 7 in slot 5.
        if (f > DHSCTL.NMDF) f = DHSCTL.NMDF + 1 + (f - DHSCTL.NMDF - DHSCTL.NSF - 1);
        return static_cast<int>(std::clamp<long long>(f, 0, kStatSlots - 1));
    };
    // The sign picks the counter, changed or unchanged, and an owner of 0 is not counted. A buffer
    // that turns from 36 to -36 moves from one counter to the other.
    if (OLD > 0) POOLST.dirty[static_cast<std::size_t>(slotOfOwner(OLD))] -= COUNT;
    if (OLD < 0) POOLST.clean[static_cast<std::size_t>(slotOfOwner(OLD))] -= COUNT;
    if (NEW > 0) POOLST.dirty[static_cast<std::size_t>(slotOfOwner(NEW))] += COUNT;
    if (NEW < 0) POOLST.clean[static_cast<std::size_t>(slotOfOwner(NEW))] += COUNT;
}

void IOTR02(int KIND) {
    PoolState& ps = POOLST;
    const int k = std::clamp(KIND, 0, 7);
    const bool dump = ps.IOP == 3;
    // An error dump, kind 0 with IOP = 3, is not a transfer and is left out of the counts.
    if (!(KIND == 0 && dump)) ++ps.calls[static_cast<std::size_t>(k)];
    const int cd = std::abs(DHSCTL.IPSWCD);
    const int md = std::abs(DHSCTL.IPSWMD);
    const int w = std::max(nwr(), 1);
    if (cd > 1 || md > 1) {
        long long words = ps.N;
        if (k == 2 || k == 3 || k == 4 || k == 7) {
            words = w;
        } else if (k == 1) {
            const long long room = w - (ps.IP % w);
            words = room > 0 ? ps.N % room : 0;
        }
        ps.words[static_cast<std::size_t>(k)] += words;
    }
    // Trace levels build up: above 1 words are counted, above 2 a line is printed, above 3 the
    // buffers of the chain are listed. A dump prints line and buffers at any level.
    if (!(cd > 2 || md > 2 || dump)) return;
    static constexpr const char* kNames[10] = {"    ", "IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
    const int indx = ps.INDX;
    const bool row = indx >= kDhsRowLength && DHSCTL.A.valid(indx);
    if (ps.traceLines % 25 == 0) {
        dhsPrint(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST MRC     L       IRD    ISKR    IBUF NBUF   IACCL LADASY");
    }
    ++ps.traceLines;
    const int* la = row ? mdLadasy(indx) : nullptr;
    dhsPrintf(" %4s%3d%5d%5d%5d%8d%5d%7d%8d%8d%8d%8d%8d%7d", kNames[std::clamp(ps.IOP, 0, 9)], k,
              row ? indfOf(indx) : 0, indx, ps.N, ps.IP, ps.IA, ps.LAD, ps.IST, row ? DHSCTL.A(indx) : 0,
              row ? next(indx) : 0, row ? prev(indx) : 0, ps.IACCL, la ? *la : 0);
    if (!(dump || cd > 3 || md > 3) || !row) return;
    int steps = 0;
    // The step limit and the index test let the dump end even when the chain it shows is damaged.
    for (int p = next(indx); p != indx && packetIndexValid(p) && steps <= DHSCTL.NBUF; p = next(p), ++steps) {
        const int* d = bufferData(p);
        dhsPrintf("   BUFFER%8d LINKS%8d%8d ADDRESS%12d OWNER%8d STAMP%10d DATA%12d%12d", p, next(p), prev(p),
                  address(p), owner(p), stamp(p), d[0], nwr() > 1 ? d[1] : 0);
    }
}

// ---------------------------------------------------------------- buffered read

namespace {

// True when the pool has been laid out and the row at INDX lies in the table.
bool poolReady() {
    const int h = DHSCTL.IXHASH;
    return h > 0 && DHSCTL.NWR > 0 && DHSCTL.NBUF > 0 && DHSCTL.A.valid(h + 1) && slots() > 0;
}

int readFail(int code, int INDX, int N, long long IP) {
    dhsErrorReturn("IBRD02", code);
    dhsPrintf("INPUT ARGUMENTS : INDX=%8d NW=%10d IP=%12lld", INDX, N, IP);
    TRBK00();
    return code;
}

int writeFail(int code, int INDX, int N, long long IP) {
    dhsErrorReturn("IBWT02", code);
    dhsPrintf("Input arguments: INDX=%8d NW=%10d IP=%12lld", INDX, N, IP);
    TRBK00();
    return code;
}

// Calls visit(buffer, its block's address) for every buffer of the file that holds a
// block of the words a0 .. a0 + len - 1 (0-based); 0, the first nonzero result of
// visit, or -11 when a lookup failed.
template <class Visit>
int forBuffersInRange(int INDX, long long a0, long long len, Visit visit) {
    const int w = nwr();
    long long a = a0;
    long long left = len;
    while (left > 0) {
        long long n = left;
        // IBTS02 overwrites its count, so it gets a fresh copy each time. The sign of the result
        // does not matter here, as a hit and a later block are both visited.
        const int q = IBTS02(INDX, a, n);
        if (DHSCTL.IERR < 0) return -11;
        if (q == 0) break;
        const int lad = std::abs(q);
        // The address is read before the visit, because the visitor may free the buffer and clear
        // it.
        const long long start = address(lad);
        if (const int r = visit(lad, start); r != 0) return r;
        // The words up to the end of the visited block are done: from a = 0 with 1536 words and a
        // buffer at 512, NWR = 512, there remain 512 words from 1024 on.
        left -= start + w - a;
        a = start + w;
    }
    return 0;
}

// Copies between the caller's words and buffer r, which holds the 0-based address
// a0, as far as the block reaches, and stamps the buffer; the words moved.
long long copyWithBuffer(int r, long long a0, long long ip, long long rem, int* caller, bool toBuffer) {
    // For the block at 512 with NWR = 512, a0 = 600 starts at offset 88 and at most 424 words are
    // moved; the caller loops for the rest.
    const long long off = a0 - address(r);
    const long long cnt = std::min<long long>(nwr() - off, rem);
    int* data = bufferData(r) + off;
    const std::size_t bytes = static_cast<std::size_t>(cnt) * sizeof(int);
    if (toBuffer)
        std::memcpy(data, caller, bytes);
    else
        std::memcpy(caller, data, bytes);
    stampBuffer(r);
    POOLST.N = static_cast<int>(cnt);
    POOLST.IP = static_cast<int>(std::min<long long>(ip, std::numeric_limits<int>::max()));
    POOLST.LAD = r;
    trace(1);
    return cnt;
}

// Reads block b0 of the file into a new buffer (the rest past a short read is
// IZERO); the buffer, or a negative code.
int loadBlock(int INDX, long long b0, bool read) {
    const int lad = IBGT02(INDX, b0, 0);
    if (lad < 0) return lad == -7 ? -7 : -6;
    // Address and owner come before hashInsert, since hashRemove later computes the slot from
    // these two words.
    address(lad) = static_cast<int>(b0);
    setOwner(lad, -INDX);
    hashInsert(INDX, b0, lad);
    int* d = bufferData(lad);
    int got = 0;
    if (read) {
        const int indf = indfOf(INDX);
        POOLST.LAD = lad;
        const int r = IINP00(indf, nwr(), std::span<int>(d, static_cast<std::size_t>(nwr())), static_cast<int>(b0), indf);
        POOLST.IST = r;
        trace(3);
        // Status -3 counts as a read of no words, not as a failure; a count below NWR is a short
        // read. Any other result frees the buffer again, so that no block with unread contents
        // stays in the table.
        if (r == -3 || (r >= 0 && r <= nwr())) {
            got = std::max(r, 0);
        } else {
            freeBuffer(lad, true);
            return -3;
        }
    }
    std::fill(d + got, d + nwr(), DHSPAR.IZERO);
    return lad;
}

}  // namespace

int IBRD02(int INDX, int N, int* BUF, long long& IP) {
    PoolState& ps = POOLST;
    ps.INDX = INDX;
    ps.IOP = 2;
    if (!poolReady()) return readFail(-255, INDX, N, IP);
    const long long mrc = DHSCTL.A(INDX);
    // The last word asked for may lie at most one past the file's length: with a length of 100 and
    // IP = 1, N = 101 passes and 102 is refused.
    if (IP + N - 1 > mrc + 1) return readFail(-20, INDX, N, IP);
    if (N == 0) return 0;
    if (N < 0) return readFail(-4, INDX, N, IP);
    const int w = nwr();
    long long ip = IP;
    long long rem = N;
    int* out = BUF;
    // Set when a direct read brought no complete block, so that the next pass goes through a
    // buffer instead of repeating the same read for ever.
    bool noBypass = false;
    while (rem > 0) {
        const long long a0 = ip - 1;
        long long n = rem;
        const int r = IBTS02(INDX, a0, n);
        if (DHSCTL.IERR < 0) return readFail(-11, INDX, N, IP);
        if (r > 0) {
            const long long cnt = copyWithBuffer(r, a0, ip, rem, out, false);
            out += cnt;
            ip += cnt;
            rem -= cnt;
            noBypass = false;
            continue;
        }
        // Before the file is read, an outstanding early write is finished: the block may be the
        // one being written, and it was out of the chain during the lookup.
        const int st = completeEarly(INDX);
        if (st < 0) {
            if (st == -7) dhsPrint("     Unable to extend file size.");
            dhsPrintf("Error from finish of asyncronous transfer. IST=%6d IU=%8d", st, indfOf(INDX));
            return readFail(st == -7 ? -7 : -11, INDX, N, IP);
        }
        if (st == 1) continue;  // the block may be back in the pool now
        const long long bs = bypassBlock(INDX);
        // The pool is bypassed for a request of at least DIRTRA words and one block that starts on
        // a block boundary of the file; a negative DIRTRA turns this off.
        if (!noBypass && rem >= DHSPAR.DIRTRA && DHSPAR.DIRTRA >= 0 && rem >= w && a0 % bs == 0) {
            const long long off = a0 % w;
            // The direct part ends on a buffer block boundary: with NWR = 512, a0 = 1024 and 1300
            // words it is 1024 words, and the other 276 go through a buffer.
            const long long whole = ((rem + off) / w) * w - off;
            const int indf = indfOf(INDX);
            const int got = IINP00(indf, static_cast<int>(whole), std::span<int>(out, static_cast<std::size_t>(whole)),
                                   static_cast<int>(a0), indf);
            ps.N = static_cast<int>(whole);
            ps.IP = static_cast<int>(ip);
            ps.IST = got;
            if (got != -3 && got <= 0) return readFail(-1, INDX, N, IP);
            // After a short read only complete blocks count: 900 words from a0 = 1024 leave 512,
            // and the next pass fetches the rest by way of a buffer.
            long long done = got == -3 ? 0 : ((got + off) / w) * w - off;
            if (done < 0) done = 0;
            trace(done > 0 ? 5 : 4);
            // Changed buffers of these blocks are newer than the file.
            const int bad = forBuffersInRange(INDX, a0, done, [&](int q, long long start) {
                if (owner(q) == 0) return -7;
                if (owner(q) > 0) {
                    // Only the part of the block inside the range just read is laid over the
                    // caller's words.
                    const long long from = std::max(a0, start);
                    const long long to = std::min(a0 + done, start + w);
                    std::memcpy(out + (from - a0), bufferData(q) + (from - start),
                                static_cast<std::size_t>(to - from) * sizeof(int));
                    stampBuffer(q);
                }
                return 0;
            });
            if (bad != 0) return readFail(bad, INDX, N, IP);
            out += done;
            ip += done;
            rem -= done;
            if (done == 0) noBypass = true;
            continue;
        }
        const long long b0 = a0 - a0 % w;
        // Nothing is copied here; the next pass finds the new buffer by lookup and copies from it.
        const int lad = loadBlock(INDX, b0, true);
        if (lad == -7) {
            dhsPrint("     Unable to extend file size.");
            return readFail(-7, INDX, N, IP);
        }
        if (lad < 0) return readFail(lad == -3 ? -3 : -6, INDX, N, IP);
    }
    // The pointer moves only after all words have arrived, so a failed call leaves the caller's IP
    // unchanged.
    IP = ip;
    const int early = startEarly(INDX);
    if (early < 0) {
        if (early == -7) {
            dhsPrint("     Unable to extend file size.");
            DHSCTL.IERR = -7;
        } else {
            dhsPrintf("Error from finish of asyncronous transfer. IST=%6d IU=%8d", early, indfOf(INDX));
        }
        return readFail(early, INDX, N, IP);
    }
    return N;
}

// ---------------------------------------------------------------- buffered write

int IBWT02(int INDX, int N, const int* BUF, long long& IP) {
    PoolState& ps = POOLST;
    ps.INDX = INDX;
    ps.IOP = 1;
    if (!poolReady()) return writeFail(-255, INDX, N, IP);
    int& mrc = DHSCTL.A(INDX);
    if (N == 0) return 0;
    if (N < 0) return writeFail(-4, INDX, N, IP);
    if (mrc < 0) return writeFail(-9, INDX, N, IP);
    const int w = nwr();
    const int indf = indfOf(INDX);
    long long ip = IP;
    long long rem = N;
    const int* in = BUF;
    while (rem > 0) {
        const long long a0 = ip - 1;
        long long n = rem;
        const int r = IBTS02(INDX, a0, n);
        if (DHSCTL.IERR < 0) return writeFail(-11, INDX, N, IP);
        if (r > 0) {
            // The buffer is marked as changed before the words go in, so that it is written back
            // before it is reused.
            if (owner(r) != INDX) setOwner(r, INDX);
            const long long cnt = copyWithBuffer(r, a0, ip, rem, const_cast<int*>(in), true);
            in += cnt;
            ip += cnt;
            rem -= cnt;
            // The file's length grows to the last word written and does not shrink when earlier
            // words are rewritten.
            if (ip - 1 > mrc) mrc = static_cast<int>(ip - 1);
            continue;
        }
        const int st = completeEarly(INDX);
        if (st < 0) {
            if (st == -7) {
                dhsPrintf("Unable to extend file. IST=%6d INDF=%8d MRC=%12d KMAX=%12d", st, indf, mrc,
                          rowWord(INDX, kRowKmax));
            } else {
                dhsPrintf("Error from finish of asyncronous transfer. IST=%6d INDF=%8d%8d", st, indf,
                          -rowWord(INDX, kRowLadasy));
            }
            return writeFail(st == -7 ? -7 : -11, INDX, N, IP);
        }
        if (st == 1) continue;
        // The file's length rounded up to whole blocks: with NWR = 512, lengths of 1000 and 1024
        // both give 1024, and an empty file gives 0.
        const long long e = mrc == 0 ? 0 : ((static_cast<long long>(mrc) - 1) / w) * w + w;
        const long long b0 = a0 - a0 % w;
        const long long bs = bypassBlock(INDX);
        // With LZERO set, a direct write may not start in a block beyond e, as it would leave a
        // gap; such a write takes the buffered way below, which clears the gap.
        if (rem >= DHSPAR.DIRTRA && rem >= w && a0 % bs == 0 && (!DHSPAR.LZERO || b0 <= e)) {
            const long long off = a0 % w;
            const long long whole = ((rem + off) / w) * w - off;
            // Buffers of later blocks of the range are superseded.
            const int bad = forBuffersInRange(INDX, a0, whole, [&](int lad, long long) {
                // The block of a0 itself is not in the pool at this point, or the lookup would
                // have found it. Buffers dropped here may hold changes, but the direct write
                // replaces all their words.
                int s = 0, v = 0;
                if (!hashRemove(lad, s, v)) {
                    TRBK00();
                    dhsPrintf("     Undetected error in hashing table.%8d%8d%8d%8d", v, lad, s, DHSCTL.IXHASH);
                    return -255;
                }
                // false, because hashRemove has already been called for this buffer.
                freeBuffer(lad, false);
                return 0;
            });
            if (bad != 0) return writeFail(bad, INDX, N, IP);
            const int got = IOUT00(indf, static_cast<int>(whole),
                                   std::span<const int>(in, static_cast<std::size_t>(whole)), static_cast<int>(a0), indf);
            ps.N = static_cast<int>(whole);
            ps.IP = static_cast<int>(ip);
            ps.IST = got;
            trace(5);
            if (got < whole) {
                dhsPrintf("Error from direct transfer. IST=%6d INDF=%8d IP=%12lld NO=%10lld", got, indf, a0, whole);
                diskLine(false, fileNumber(INDX), a0, whole);
                return writeFail(got == -7 ? -7 : -1, INDX, N, IP);
            }
            in += whole;
            ip += whole;
            rem -= whole;
            if (ip - 1 > mrc) mrc = static_cast<int>(ip - 1);
            continue;
        }
        // A block that will be overwritten from its first to its last word, or that lies beyond
        // the file's blocks, need not be read; loadBlock then only fills it with IZERO.
        const bool covered = a0 == b0 && rem >= w;
        const int lad = loadBlock(INDX, b0, b0 < e && !covered);
        if (lad < 0) {
            if (lad == -3) return writeFail(-3, INDX, N, IP);
            return writeFail(lad == -7 ? -7 : -6, INDX, N, IP);
        }
        if (DHSPAR.LZERO && b0 > e) {
            // The file gets no unwritten gap: the blocks from E on are cleared first.
            const int* zeros = bufferData(lad);
            // The new buffer, just filled with IZERO, serves as the source. With length 1000, NWR
            // = 512 and a write at a0 = 3000, the blocks at 1024, 1536 and 2048 are cleared before
            // block 2560 is used.
            for (long long g = e; g < b0; g += w) {
                const int got = IOUT00(indf, w, std::span<const int>(zeros, static_cast<std::size_t>(w)),
                                       static_cast<int>(g), indf);
                ps.IST = got;
                trace(4);
                if (got != w) {
                    if (got == -7) {
                        dhsPrintf("Unable to extend file. IST=%6d INDF=%8d MRC=%12d KMAX=%12d", got, indf, mrc,
                                  rowWord(INDX, kRowKmax));
                    } else {
                        dhsPrintf("Error clearing a block on file. IST=%6d INDF=%8d%12lld NWR=%8d", got, indf, g, w);
                    }
                    diskLine(false, fileNumber(INDX), g, w);
                    // The buffer has no caller's words yet, so it can go back to the free list
                    // without loss.
                    freeBuffer(lad, true);
                    return writeFail(got == -7 ? -7 : -2, INDX, N, IP);
                }
            }
        }
    }
    IP = ip;
    const int early = startEarly(INDX);
    if (early < 0) {
        if (early == -7)
            dhsPrintf("Unable to extend file. IST=%6d INDF=%8d MRC=%12d KMAX=%12d", early, indf, mrc,
                      rowWord(INDX, kRowKmax));
        return writeFail(early, INDX, N, IP);
    }
    return N;
}

// ---------------------------------------------------------------- spare IO packets

int PKGT02(int INDX) {
    PoolState& ps = POOLST;
    // The search runs from the top of the table downwards, and a row has to lie wholly above the
    // last main buffer.
    for (int row = ps.spareTop; row - kDhsRowLength + 1 > ps.spareBottom && row >= kDhsRowLength; row -= kDhsRowLength) {
        // A row is free when these three words are 0; the links set below mark it as taken.
        if (rowWord(row, kRowNwtr) != 0 || rowWord(row, kRowFirst) != 0 || rowWord(row, kRowLast) != 0) continue;
        // The spare row starts as a copy of the file's row, then gets its own transfer word and
        // its own place in the chain.
        for (int w = 1; w <= kDhsRowLength; ++w) rowWord(row, w) = rowWord(INDX, w);
        rowWord(row, kRowNwtr) = 0;
        linkTail(INDX, row);
        return row;
    }
    return 0;
}

void pkgtRelease(int row) {
    if (row <= 0) return;
    // Unlinking comes first because it needs the links; clearing the whole row then makes it free
    // again for PKGT02.
    unlink(row);
    for (int w = 1; w <= kDhsRowLength; ++w) rowWord(row, w) = 0;
}

}  // namespace osk
