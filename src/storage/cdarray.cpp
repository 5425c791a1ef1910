// CD-arrays, CD paging and the flush of an MD-file.
#include "storage/cdarray.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "storage/alloc.h"
#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/open.h"
#include "storage/pool.h"
#include "storage/textpack.h"

namespace osk {

using namespace pool;

namespace {

// A record of NWR words gives three to its head: the number of its first element, the pointer of
// the record before it and the pointer of the record after it. With NWR = 128 a record holds 125
// elements, so record k (from 0) starts at element 125k + 1. Directory blocks have three head
// words too, so the same figure counts the entries of a block.
int perRecord() { return DHSCTL.NWR - 3; }

// The chain of the array at `from` becomes the chain of `to` (whose chain is empty).
void moveChain(int from, int to) {
    // The chains are rings through their descriptor, so an empty one points to itself. Without
    // this case the descriptor of `from` would be linked into the ring of `to` as if it were a
    // buffer.
    if (next(from) == from) {
        next(to) = prev(to) = to;
        return;
    }
    const int first = next(from);
    const int last = prev(from);
    next(to) = first;
    prev(to) = last;
    prev(first) = to;
    next(last) = to;
    next(from) = prev(from) = from;
}

// One word of a buffered file row at the 1-based pointer ip.
int readWord(int row, long long ip, int& value) {
    // The transfer gets a copy of the pointer, so the caller's own pointer cannot be moved by it.
    // Callers take a result of 0 or less as failure.
    long long p = ip;
    return IBRD02(row, 1, &value, p);
}

int writeWords(int row, long long ip, const int* words, int n) {
    long long p = ip;
    return IBWT02(row, n, words, p);
}

// The master-file pointer of directory entry q of array ia; continuation blocks
// are made as needed.  Negative on failure.
long long directoryEntry(int ia, long long q) {
    // Array ia owns block ia of the master file as its first directory block, and further blocks
    // hang on word 2 of the one before. With w = 128, ia = 2 and q = 130, base is 129; the loop
    // follows the link at 131 once, q drops to 5, and the result is the new base + 8.
    const int w = DHSCTL.NWR;
    const int per = perRecord();
    const int master = CDSTOR.masterRow;
    long long base = static_cast<long long>(ia - 1) * w + 1;
    while (q >= per) {
        int link = 0;
        if (readWord(master, base + 2, link) <= 0) return -3;
        if (link == 0) {
            // Blocks are handed out in sequence, so the count of blocks in use also gives the
            // address of the next free one. The whole block must fit below the file's largest
            // size, else the result is -4.
            const long long addr = static_cast<long long>(CDSTOR.masterBlocks) * w + 1;
            if (addr + w - 1 > rowWord(master, kRowKmax)) return -4;
            ++CDSTOR.masterBlocks;
            link = static_cast<int>(addr);
            if (writeWords(master, base + 2, &link, 1) <= 0) return -3;
            std::vector<int> block(static_cast<std::size_t>(w), 0);
            // Word 1 points back to the block before; word 2 stays 0, which marks the end of the
            // directory chain, and zero entries mean that the record does not exist yet.
            block[1] = static_cast<int>(base);
            // The zeros go in pieces of 3 words, as the pool fills a new block.
            for (int i = 0; i < w; i += 3)
                if (writeWords(master, addr + i, block.data() + i, std::min(3, w - i)) <= 0) return -3;
        } else if (link < 0) {
            return -3;
        }
        base = link;
        q -= per;
    }
    return base + 3 + q;
}

// Creates the records of array ia up to record q; the CD-file pointer of record q.
long long createRecords(int ia, long long q) {
    const int w = DHSCTL.NWR;
    const int per = perRecord();
    const int master = CDSTOR.masterRow;
    const int cdrow = CDSTOR.cdRow;
    // Searches backwards for the last record that exists, because records are linked to their
    // neighbours and numbered from the one before. The gap up to q must therefore be filled as
    // well: if records 0 to 2 exist and q is 5, then 3, 4 and 5 are all made.
    long long r = q - 1;
    int prevAddr = 0;
    for (; r >= 0; --r) {
        const long long at = directoryEntry(ia, r);
        if (at < 0) return at;
        if (readWord(master, at, prevAddr) <= 0) return -3;
        if (prevAddr != 0) break;
    }
    int prevFirst = 0;
    // The first element number of the last existing record is the base for numbering the new ones.
    // When there is none, r is -1 and the loop below starts with record 0 at element 1.
    if (r >= 0 && readWord(cdrow, prevAddr, prevFirst) <= 0) return -2;
    for (long long k = r + 1; k <= q; ++k) {
        const long long addr = static_cast<long long>(CDSTOR.cdRecords) * w + 1;
        if (addr + w - 1 > rowWord(cdrow, kRowKmax)) return -4;
        ++CDSTOR.cdRecords;
        const int a = static_cast<int>(addr);
        // The link to the next record is 0 for now and is filled in when the following record is
        // made. With 125 elements a record, a predecessor that starts at 251 gives a first element
        // of 376.
        std::array<int, 3> head{k == 0 ? 1 : prevFirst + per, k == 0 ? 0 : prevAddr, 0};
        if (writeWords(cdrow, addr, head.data(), 3) <= 0) return -4;
        if (k > 0 && writeWords(cdrow, static_cast<long long>(prevAddr) + 2, &a, 1) <= 0) return -4;
        const long long at = directoryEntry(ia, k);
        if (at < 0) return at;
        // The directory entry is written after the head and the predecessor's link, so if one of
        // those writes fails the entry still reads as 0.
        if (writeWords(master, at, &a, 1) <= 0) return -3;
        prevAddr = a;
        prevFirst = head[0];
    }
    return prevAddr;
}

int pageFailure(int code, int ia, int jj, int indx) {
    dhsErrorReturn("IWRB01", code);
    dhsPrintf("INPUT ARGUMENTS : IA=%6d JJ=%10d INDI=%8d", ia, jj, indx);
    return code;
}

}  // namespace

// Brings the record with element JJ of array IA into the pool. Returns the offset of JJ in the
// record, counted from 0, and leaves the buffer in POOLST.LAD; a negative result is a failure. It
// tries the buffers already held, then a neighbour's link, then the directory, which costs
// master-file reads.
int IWRB01(int IA, int JJ, int INDX) {
    const int cdrow = CDSTOR.cdRow;
    const int per = perRecord();
    // A sound link leads to the descriptor itself or to something above it. The test must come
    // before the chains are moved, since this return does not go through `finish`.
    if (next(INDX) < INDX || prev(INDX) < INDX || prev(cdrow) < cdrow) {
        dhsPrintf("     A buffer pointer has an impossible value. INDX=%8d INDI=%8d LAD =%8d", cdrow, INDX, prev(INDX));
        TRBK00();
        return -1;
    }
    // The array's buffers hang on the CD-file's own row while paging runs, because the reads below
    // work on that row. Every later return must go through `finish`, which hands the chain back,
    // newly loaded buffers included; otherwise the array would lose its buffers.
    moveChain(INDX, cdrow);
    auto finish = [&](int code) {
        moveChain(cdrow, INDX);
        return code < 0 ? pageFailure(code, IA, JJ, INDX) : code;
    };
    int lad = 0;
    int neighbour = 0;  // CD-file pointer of the wanted record, known from a neighbour's link
    int steps = 0;
    for (int p = prev(cdrow); p != cdrow && packetIndexValid(p) && steps <= DHSCTL.NBUF; p = prev(p), ++steps) {
        // Word p + 3 of a buffer is the record's first element number, p + 4 and p + 5 are its
        // links to the previous and next records, and the elements start at p + 6.
        const long long d = static_cast<long long>(JJ) - DHSCTL.A(p + 3);
        if (d >= 0 && d < per) {
            lad = p;
            break;
        }
        // A distance of one record length up to just under two means that the wanted record is the
        // next one; a distance from -per to -1 means the previous one. A link of 0 says that there
        // is no such record, so it is not taken.
        if (neighbour == 0 && d >= per && d < 2LL * per && DHSCTL.A(p + 5) > 0) neighbour = DHSCTL.A(p + 5);
        if (neighbour == 0 && d >= -per && d < 0 && DHSCTL.A(p + 4) > 0) neighbour = DHSCTL.A(p + 4);
    }
    if (lad == 0 && neighbour > 0) {
        // The next or previous record of a record in the pool, without the directory.
        int word = 0;
        if (readWord(cdrow, neighbour, word) > 0) {
            // The buffer just read is expected at the tail of the chain. Its range is checked, and
            // if JJ lies outside it the search falls back on the directory.
            const long long d = static_cast<long long>(JJ) - DHSCTL.A(prev(cdrow) + 3);
            if (d >= 0 && d < per) lad = prev(cdrow);
        } else if (DHSCTL.IERR < 0) {
            return finish(-2);
        }
    }
    if (lad == 0) {
        // Elements count from 1 and records from 0: with 125 to a record, element 125 is in record
        // 0 and element 126 in record 1.
        const long long q = (static_cast<long long>(JJ) - 1) / per;
        const long long at = directoryEntry(IA, q);
        if (at < 0) return finish(static_cast<int>(at));
        int entry = 0;
        if (readWord(CDSTOR.masterRow, at, entry) <= 0) {
            dhsPrint("     Error reading from Master-file. ISTUS=    -3");
            return finish(-3);
        }
        // A zero entry means that the record has not been made. Reads are held to the written
        // length by cdTransfer and ICDR00 before they get here, so growth of an array comes from
        // writes past its last record.
        if (entry == 0) {
            const long long made = createRecords(IA, q);
            if (made < 0) return finish(static_cast<int>(made));
            entry = static_cast<int>(made);
        }
        if (entry < 0) return finish(-2);
        int word = 0;
        const int st = readWord(cdrow, entry, word);
        if (st <= 0) {
            dhsPrintf("     Error reading from CD-file. ISTUS=%6d", st);
            return finish(-2);
        }
        lad = prev(cdrow);
        const long long d = static_cast<long long>(JJ) - DHSCTL.A(lad + 3);
        if (d < 0 || d >= per) return finish(-2);
    }
    POOLST.LAD = lad;
    // The offset is worked out before `finish` runs, and `finish` passes it through unless it is
    // negative.
    return finish(JJ - DHSCTL.A(lad + 3));
}

// ---------------------------------------------------------------- element transfers

namespace {

// The buffer holding element e of the array at descriptor d (loaded when needed);
// negative code on failure.
int locate(int icda, int d, long long e) {
    // Searches from the tail because useBuffer puts the buffer used last there, so runs of nearby
    // elements are found at once. The step limit ends the walk if the chain is damaged.
    const int per = perRecord();
    int steps = 0;
    for (int p = prev(d); p != d && packetIndexValid(p) && steps <= DHSCTL.NBUF; p = prev(p), ++steps) {
        const long long k = e - DHSCTL.A(p + 3);
        if (k >= 0 && k < per) return p;
    }
    const int off = IWRB01(icda, static_cast<int>(e), d);
    // Only -4, no room left in a file, keeps its own code, since cdTransfer has a separate message
    // for it.
    if (off < 0) return off == -4 ? -4 : -1;
    return POOLST.LAD;
}

void useBuffer(int d, int lad) {
    unlink(lad);
    linkTail(d, lad);
    poolStamp(lad);
}

// Leaves the code in DHSCTL.IERR. The entry points test it first and return at once while it is
// negative, so one failure stops the calls that follow until it is reset.
void cdFail(const char* name, bool write, int code, const char* text, int icda, long long ip, int nw) {
    DHSCTL.IERR = code;
    if (text) dhsPrint(text);
    dhsErrorReturn(name, code);
    dhsPrintf("ENTERING %s : IA=%6d IP=%10lld NW=%10d", name, icda, ip, nw);
    if (write) dhsPrint(" *** ERROR RETURN FROM NCDW01 ***");
    TRBK00();
}

bool cdReady(int icda) { return DHSCTL.NCDF == 2 && icda >= 1 && icda <= DHSCTL.NCDA; }

// Shared body of NCDR01 and NCDW01. IP moves past the last element only when the whole transfer
// succeeds; on failure it keeps its value, although earlier pieces may already have been copied.
void cdTransfer(bool write, int ICDA, int& IP, int NW, int* buf, std::size_t capacity) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    const char* name = "NCDR01";
    if (c.IPSWCD > 1) {
        if (write) dhsPrintf("ENTERING NCDW01 : IA=%6d IP=%10d NW=%10d", ICDA, IP, NW);
        dhsPrintf("ENTERING NCDR01 : IA=%6d IP=%10d NW=%10d", ICDA, IP, NW);
    }
    if (!cdReady(ICDA) || IP < 1 || NW < 0 || static_cast<std::size_t>(NW) > capacity)
        return cdFail(name, write, -2, " *** Input argument in error.", ICDA, IP, NW);
    if (NW == 0) return;
    const int d = cdDescriptor(ICDA);
    const long long last = static_cast<long long>(IP) + NW - 1;
    if (last > std::numeric_limits<int>::max())
        return cdFail(name, write, -4, " *** Attempt to write outside file limit.", ICDA, IP, NW);
    // A(d) holds the highest element written so far, which is the limit for reads.
    if (!write && last > c.A(d))
        return cdFail(name, write, -3, " *** Attempt to read outside written data.", ICDA, IP, NW);
    const int per = perRecord();
    long long e = IP;
    long long done = 0;
    while (done < NW) {
        const int lad = locate(ICDA, d, e);
        if (lad < 0) {
            return cdFail(name, write, lad, lad == -4 ? " *** Attempt to write outside file limit." : nullptr, ICDA, IP,
                          NW);
        }
        const long long k = e - c.A(lad + 3);
        // A piece ends at the record's edge. With 125 elements a record, IP = 120 and NW = 10, the
        // first piece is 6 elements (120 to 125), the second is 4 from element 126, and IP ends at
        // 130.
        const long long cnt = std::min<long long>(NW - done, per - k);
        int* data = c.A.ptr(static_cast<int>(lad + 6 + k), static_cast<int>(cnt));
        if (write) {
            std::memcpy(data, buf + done, static_cast<std::size_t>(cnt) * sizeof(int));
            const int own = CDSTOR.cdRow;
            // A positive owner marks the buffer as changed; FLSH02 writes back only such buffers.
            // Without this mark the new data would stay in the pool.
            if (owner(lad) != own) {
                if (c.IPSWCD != 0)
                    poolSetOwner(lad, own);
                else
                    owner(lad) = own;
            }
        } else {
            std::memcpy(buf + done, data, static_cast<std::size_t>(cnt) * sizeof(int));
        }
        if (c.IPSWCD > 2 && NW < 50)
            for (long long i = 0; i < cnt; ++i) dhsPrintf("%12d", data[i]);
        useBuffer(d, lad);
        e += cnt;
        done += cnt;
    }
    IP = static_cast<int>(last + 1);
    // The length only grows. Overwriting earlier elements leaves it alone, and a write that starts
    // beyond the end makes the elements in between count as written.
    if (write && last > c.A(d)) c.A(d) = static_cast<int>(last);
    if (c.IPSWCD > 1) {
        dhsPrintf("LEAVING NCDR01 : IP=%10d", IP);
        if (write) dhsPrintf("LEAVING NCDW01 : IP=%10d", IP);
    }
}

}  // namespace

void NCDR01(int ICDA, int& IP, int NW, std::span<int> BUF) { cdTransfer(false, ICDA, IP, NW, BUF.data(), BUF.size()); }

void NCDW01(int ICDA, int& IP, int NW, std::span<const int> BUF) {
    // The cast is needed only for the shared signature; the write path just reads from the buffer.
    cdTransfer(true, ICDA, IP, NW, const_cast<int*>(BUF.data()), BUF.size());
}

// Reads one element without a caller's buffer. Failure also gives 0, so a caller that must tell it
// from a stored 0 has to look at IERR.
int ICDR00(int ICDA, int IP) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return 0;
    if (c.IPSWCD > 0) dhsPrintf("ENTERING ICDR00 : IA=%6d IP=%10d", ICDA, IP);
    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("ICDR00", code);
        dhsPrintf("ENTERING ICDR00 : IA=%6d IP=%10d", ICDA, IP);
        return 0;
    };
    if (!cdReady(ICDA) || IP < 1) return fail(-2);
    const int d = cdDescriptor(ICDA);
    if (IP > c.A(d)) return fail(-3);
    const int lad = locate(ICDA, d, IP);
    if (lad < 0) return fail(-1);
    const int value = c.A(static_cast<int>(lad + 6 + (IP - c.A(lad + 3))));
    useBuffer(d, lad);
    if (c.IPSWCD > 0) dhsPrintf("LEAVING ICDR00 : ICDR00=%10d", value);
    return value;
}

// Reserves NW elements by moving up a first-free pointer. Element 10 of CD-array 10 says where the
// table of these pointers starts, with one entry for each array. NW = 0 returns the pointer
// without reserving anything.
int IACD03(int ICDA, int NW) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return 0;
    if (c.IPSWAL >= 3) dhsPrintf("ENTERING IACD03 : IARR=%6d NW=%10d", ICDA, NW);
    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("IACD03", code);
        dhsPrintf("ENTERING IACD03 : IARR=%6d NW=%10d", ICDA, NW);
        return 0;
    };
    if (!cdReady(ICDA) || NW < 0) return fail(-2);
    const int table = ICDR00(10, 10);
    int f = table > 0 ? ICDR00(10, table + ICDA - 1) : 0;
    if (c.IERR < 0) return fail(-1);
    if (NW == 0) return f;
    // A pointer below 1 is no valid element number, so allocation starts again at element 1 with a
    // warning rather than an error.
    if (f < 1) {
        dhsPrintf("ENTERING IACD03 : IARR=%6d NW=%10d", ICDA, NW);
        dhsPrint(" *** WARNING FROM IACD03 ***");
        dhsPrintf(" FLAG =%6d", 2);
        dhsPrint(" ALLOCATION POINTER IS NEGATIVE.");
        dhsPrintf(" IP=%10d", f);
        dhsPrintf("LEAVING IACD03 : IP=%10d", 1);
        f = 1;
        c.IERR = 0;
    }
    const int cdrow = CDSTOR.cdRow;
    // Room is the whole records that still fit in the CD-file plus the elements already covered by
    // the array's length but not reserved. With 10 records of 125 left, a length of 300 and f =
    // 251, that is 1250 + 50 = 1300.
    const long long room =
        ((static_cast<long long>(rowWord(cdrow, kRowKmax)) - rowWord(cdrow, kRowMrc) - 1) / c.NWR) * perRecord() +
        (static_cast<long long>(c.A(cdDescriptor(ICDA))) + 1 - f);
    if (room < NW) return fail(-3);
    int ip = table + ICDA - 1;
    const int top = f + NW;
    NCDW01(10, ip, 1, std::span<const int>(&top, 1));
    if (c.IERR < 0) return fail(-1);
    if (c.IPSWAL >= 3) dhsPrintf("LEAVING IACD03 : IP=%10d", f);
    return f;
}

// Gives space back only when the area ends right at the first free element. With that pointer at
// 101, releasing 50 elements from 51 lowers it to 51; releasing 50 from 1 is accepted but changes
// nothing. An area reaching past the pointer is an error.
void RECD03(int ICDA, int IP, int NW) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    if (c.IPSWAL >= 3) dhsPrintf("ENTERING RECD03 : IARR=%6d IP=%10d NW=%10d", ICDA, IP, NW);
    auto fail = [&](int code, int f) {
        c.IERR = code;
        dhsErrorReturn("RECD03", code);
        dhsPrintf("ENTERING RECD03 : IARR=%6d IP=%10d NW=%10d", ICDA, IP, NW);
        if (code == -3) dhsPrintf("FIRST FREE ELEMENT IN CD-ARRAY:%10d", f);
    };
    if (!cdReady(ICDA) || IP < 1 || NW < 1) return fail(-2, 0);
    const int table = ICDR00(10, 10);
    const int f = table > 0 ? ICDR00(10, table + ICDA - 1) : 0;
    if (c.IERR < 0) return fail(-1, 0);
    const long long end = static_cast<long long>(IP) + NW;
    if (end > f) return fail(-3, f);
    if (end == f) {
        int ip = table + ICDA - 1;
        NCDW01(10, ip, 1, std::span<const int>(&IP, 1));
    }
    if (c.IPSWAL >= 3) dhsPrint("LEAVING RECD03");
}

void CDAC01(int ICDA, int IP, int NW, int ICD) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    if (c.IPSWCD > 0) dhsPrintf("ENTERING CDAC01 : IARR=%6d IP=%10d NW=%10d ICD=%10d", ICDA, IP, NW, ICD);
    std::array<int, 300> fill;
    fill.fill(ICD);
    // NCDW01 advances this copy from piece to piece; the caller's IP stays as it was.
    int ip = IP;
    int left = NW;
    while (left > 0 && c.IERR >= 0) {
        const int n = std::min(left, 300);
        NCDW01(ICDA, ip, n, fill);
        left -= n;
    }
    if (c.IERR < 0) {
        c.IERR = -1;
        dhsErrorReturn("CDAC01", -1);
        dhsPrintf("ENTERING CDAC01 : IARR=%6d IP=%10d NW=%10d ICD=%10d", ICDA, IP, NW, ICD);
        return;
    }
    if (c.IPSWCD > 0) dhsPrintf("LEAVING CDAC01 : IP=%10d", ip);
}

// Fills NW integers of an MD-file with I. Unlike CDAC01 it hands the caller's IP to the write
// routine itself.
void MDCI02(int IFILE, int& IP, int NW, int I) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    if (c.IPSWMD >= 3) dhsPrintf("ENTERING MDCI02 : IFILE=%6d IP=%10d NW=%10d I =%10d", IFILE, IP, NW, I);
    const int u = NWSI02(IFILE);
    // A unit of 0 must be turned away here, as the piece length below divides by it.
    if (c.IERR < 0 || u == 0 || NW < 0) {
        c.IERR = -1;
        dhsErrorReturn("MDCI02", -1);
        dhsPrintf(" IFILE=%6d IP=%10d NW=%10d I =%10d", IFILE, IP, NW, I);
        return;
    }
    std::array<int, 1024> fill;
    fill.fill(I);
    const int au = std::abs(u);
    // Takes the largest multiple of the unit that fits in the fill buffer, so full pieces end on a
    // unit boundary: a unit of 3 gives 341 * 3 = 1023. A unit above 1024 uses the full buffer.
    const int piece = au > 1024 ? 1024 : (1024 / au) * au;
    int left = NW;
    while (left > 0 && c.IERR >= 0) {
        const int n = std::min(left, piece);
        MAWI02(IFILE, IP, n, fill);
        left -= n;
    }
    if (c.IERR < 0) {
        c.IERR = -1;
        dhsErrorReturn("MDCI02", -1);
        dhsPrintf(" IFILE=%6d IP=%10d NW=%10d I =%10d", IFILE, IP, NW, I);
        return;
    }
    if (c.IPSWMD >= 3) dhsPrintf("LEAVING MDCI02 : IP=%10d", IP);
}

// ---------------------------------------------------------------- flush

void FLSH02(int IFILE) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    const bool traced = c.IPSWCD > 0 || c.IPSWMD > 0;
    if (traced) dhsPrint("ENTERING FLSH02");
    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("FLSH02", code);
        if (traced) dhsPrint("LEAVING FLSH02");
    };
    // Keeps the low 30 bits, so flag bits above them do not disturb the file number: 2^30 + 5
    // gives file 5.
    const int f = IFILE & ((1 << 30) - 1);
    if (f < 1 || f > c.NMDF) return fail(-1);
    const int indx = kDhsRowLength * f;
    // A largest size of 0 is treated as nothing to flush and is not an error.
    if (rowWord(indx, kRowKmax) == 0) return;
    const int nspi = DHSWRD.NSPI;
    if (rowWord(indx, kRowBlock) > 0) {
        // Header: the file's length into the first entry of its key table.
        std::array<int, 6> head{};
        const int mrc = rowWord(indx, kRowMrc);
        int version = 1;
        if (mrc >= 2) {
            int ipt = 1;
            MARS02(f, ipt, std::min(6, mrc), head);
            if (c.IERR < 0) return fail(c.IERR);
            const int nk = head[0] % 256;
            // The key's words come first, followed by the count lk of its entry at nk + 1. Each
            // position is checked against the file's length before it is read.
            if (nk > 0 && head[1] != 0 && nk + 1 <= mrc) {
                FixedText<80> key;
                int nchar = 0, nwords = 0;
                std::array<int, 21> packed{};
                int kp = 1;
                MARS02(f, kp, std::min(nk, 21), packed);
                TXPK73(key, nchar, packed, nwords, 2);
                int lk = 0;
                kp = nk + 1;
                MARS02(f, kp, 1, std::span<int>(&lk, 1));
                if (lk > 3 && nk + 4 <= mrc) {
                    int v = 0;
                    kp = nk + 4;
                    MARS02(f, kp, 1, std::span<int>(&v, 1));
                    version = v;
                }
                if (c.IERR < 0) return fail(c.IERR);
                // The product is formed in 64 bits and capped at the largest int before it is
                // stored, since it could overflow a plain int.
                const long long length = static_cast<long long>(mrc) * nspi;
                // Version 2 keeps the length as two words from nk + 5, the second being 0;
                // otherwise it is a single word at nk + 2.
                if (version == 2 && lk > 4) {
                    const std::array<int, 2> two{static_cast<int>(std::min<long long>(length, std::numeric_limits<int>::max())), 0};
                    int wp = nk + 5;
                    MAWS02(f, wp, 2, two);
                } else {
                    const int one = static_cast<int>(std::min<long long>(length, std::numeric_limits<int>::max()));
                    int wp = nk + 2;
                    MAWS02(f, wp, 1, std::span<const int>(&one, 1));
                }
                if (c.IERR < 0) return fail(c.IERR);
            }
        }
        // The account, when the file keeps it.
        if (c.NCDF != 0 && ICDR00(10, 10 * f + 1) > 1) {
            std::array<int, 20> account{};
            int ip = 10 * f + 1;
            NCDR01(10, ip, 10, account);
            if (version == 1 && nspi == 2)
                for (int i = 2; i <= 6; ++i) account[static_cast<std::size_t>(i)] = 2 * account[static_cast<std::size_t>(i)] - 1;
            // Only ten words were read, so for version 2 the last ten go out as zeros from the
            // array's initial value.
            const int n = version == 2 ? 20 : 10;
            int wp = account[1];
            if (wp >= 1) MAWS02(f, wp, n, std::span<const int>(account.data(), static_cast<std::size_t>(n)));
            if (c.IERR < 0) return fail(c.IERR);
        }
        const int st = poolCompleteEarly(indx);
        if (st < 0) {
            dhsPrintf("ERROR RETURN FROM ICHK00. IST:%6d INDX:%8d INDT:%8d", st, indx, rowWord(indx, kRowIndf));
            return fail(st == -7 ? -7 : -11);
        }
        // Every changed buffer goes back to the file.
        const int w = c.NWR;
        const int indf = rowWord(indx, kRowIndf);
        int steps = 0;
        for (int p = prev(indx); p != indx; p = prev(p)) {
            if (++steps > c.NBUF || !packetIndexValid(p)) {
                dhsPrintf("ERROR RETURN FROM FLSH02 ERROR FLAG:%6d", -2);
                dhsPrintf("CHAIN OF BUFFERS IS LINKED IN LOOP. N:%8d", steps);
                TRBK00();
                c.IERR = -2;
                return;
            }
            // Zero or a negative owner means there is nothing to write back.
            if (owner(p) <= 0) continue;
            const int r = IOUT00(indf, w, std::span<const int>(bufferData(p), static_cast<std::size_t>(w)), address(p), indf);
            if (r != w) return fail(r == -7 ? -7 : -2);
            // The negative owner keeps the tie to the file but drops the changed mark. It is set
            // only after a full block was written, so a buffer whose write failed is still marked
            // as changed.
            poolSetOwner(p, -indx);
        }
    }
    // Runs for files without a buffer block too, as they skip everything above.
    IFLU00(rowWord(indx, kRowIndf));
    if (traced) dhsPrint("LEAVING FLSH02");
}

}  // namespace osk
