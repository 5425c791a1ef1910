// MD-file opening and word transfers.
#include "storage/mdfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/dhs.h"
#include "storage/pool.h"

namespace osk {

namespace {

// ---------------------------------------------------------------- opening

void mdopFail(int code) {
    // The codes passed here are negative, and a negative IERR makes the transfers and queries
    // below return at once until it is reset.
    DHSCTL.IERR = code;
    dhsErrorReturn("MDOP00", code);
}

}  // namespace

// Lays out a fresh table and gives each file one row of 19 words, with c.INDU running ahead as the
// start of the next row. KMAX receives the maximum length of each file, 0 for a reserved row. A
// failure returns in the middle of the loop: IERR is set, and the rows and KMAX entries already
// filled stay as they are.
void MDOP00(int NMDF, int NWR, std::span<const int> MNWS, std::span<const int> MMDFU, std::span<int> KMAX) {
    DhsControl& c = DHSCTL;
    // The negative test comes first because the casts would turn a negative NMDF into a huge
    // count.
    if (NMDF < 0 || static_cast<std::size_t>(NMDF) > MNWS.size() || static_cast<std::size_t>(NMDF) > MMDFU.size() ||
        static_cast<std::size_t>(NMDF) > KMAX.size()) {
        dhsPrintf("*** NMDF=%6d EXCEEDS THE ARRAYS GIVEN ***", NMDF);
        mdopFail(-3);
        return;
    }
    // The layout zeroes all words after word 0, so row words not set below, such as the maximum
    // length of a reserved row, can be relied on to be 0.
    if (!c.A.layout(c.LENGT)) {
        dhsPrintf("*** BUFFER AREA%12d WORDS CANNOT BE HAD ***", c.LENGT);
        mdopFail(-2);
        return;
    }
    c.NWR = NWR;
    c.NMDF = NMDF;
    c.INDU = 1;
    POOLST.IACCL = 1;
    int nspi = 1;
    IDHS00("NSPI", nspi, 2);
    for (int k = 1; k <= NMDF; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        // A row is addressed by its last word. The first file has c.INDU = 1 and indx = 19, the
        // second 20 and 38, so indx equals 19 times the file number, which is how the transfers
        // find it again.
        const int indx = c.INDU + kDhsRowLength - 1;
        // The test stands before the first rowWord() write, so that a table too small for the row
        // is reported instead of being written past its end.
        if (!ioPacketValid(c.INDU)) {
            dhsPrintf("*** BUFFER AREA%12d WORDS TOO SMALL FOR%4d MD-FILES ***", c.LENGT, NMDF);
            mdopFail(-2);
            return;
        }
        const int unit = MMDFU[i];
        const int mnws = MNWS[i];
        rowWord(indx, kRowFirst) = indx;
        rowWord(indx, kRowLast) = indx;
        rowWord(indx, kRowBlock) = mnws;
        // Unit 0 reserves the row without opening a file. Its maximum length stays 0, so MAWS02
        // and MAWT02 answer -218 and NWSI02 returns 0 for it.
        if (unit == 0) {
            rowWord(indx, kRowNwtr) = -1;
            rowWord(indx, kRowCode) = DHSPAR.NIPRL;
            KMAX[i] = 0;
            if (c.IPSWMD >= 0) dhsPrintf("MD-FILE%4d RESERVED IO PACKET WITH INDEX%8d", k, c.INDU);
            c.INDU += kDhsRowLength;
            continue;
        }
        if (mnws == 0) {
            dhsPrintf("*** MNWS(I)=0 I=%4d ILLEGAL FOR STANDARD VERSION ***", k);
            mdopFail(-6);
            return;
        }
        // A negative MNWS marks a direct file and gives its sector size, 1 stands for the buffer
        // size, and another value is the size itself. With NWR = 1024, -512 gives 512, 1 gives
        // 1024 and 256 gives 256.
        const int sector = mnws < 0 ? -mnws : (mnws == 1 ? NWR : mnws);
        int iu = unit;
        int mx = 0;
        const int indu = c.INDU;
        const int st = ICTS00(iu, sector, mx);
        if (st < 0) {
            dhsPrintf("*** FILE NOT ESTABLISHED. STATUS:%8d WORDS ***", st);
            mdopFail(-1);
            return;
        }
        rowWord(indx, kRowNwtr) = 0;
        rowWord(indx, kRowLadasy) = 0;
        // Two values share this word: the pointer type in the thousands and the words per pointer
        // unit below them. Type 1 with 2 words gives 1002, which is taken apart again by / 1000
        // and % 1000. The sum is formed in 64 bits and clamped, so a large NSPI cannot overflow
        // the word.
        rowWord(indx, kRowCode) = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(nspi) * 1000 + DHSPAR.NIPRL % 1000, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
        rowWord(indx, kRowKmax) = mx;
        rowWord(indx, kRowIndf) = indu;
        rowWord(indx, kRowMrc) = 0;
        KMAX[i] = mx;
        if (c.IPSWMD >= 0)
            dhsPrintf("MD-FILE%4d OPENED ON UNIT%4d WITH INDEX%8d MAX LENGTH=%12d WORDS AND BLOCKSIZE=%8d WORDS", k, unit,
                      indu, mx, sector);
        if (mx == kMaxPhysSequential) {
            dhsPrint("*** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
            mdopFail(-3);
            return;
        }
        c.INDU += kDhsRowLength;
    }
    // c.INDU is now the first word after the rows, and a buffer takes NWR + 5 words. With LENGT =
    // 1000000, two files and NWR = 1024, 999962 words are left, which makes 971 buffers of 1029
    // words.
    const long long buffers = (static_cast<long long>(c.LENGT) - c.INDU + 1) / (static_cast<long long>(NWR) + 5);
    // Fewer than three buffers are refused even though the files have been opened by now.
    if (NWR < 1 || buffers < 3) {
        dhsPrintf("*** BUFFER AREA%12d WORDS TOO SMALL FOR BUFFER SIZE%8d WORDS ***", c.LENGT - c.INDU + 1, NWR + 5);
        mdopFail(-2);
    }
}

// ---------------------------------------------------------------- transfers

namespace {

enum class Op { RI, RD, RS, WI, WT, WS };

struct OpInfo {
    const char* name;
    bool write;
    bool pointerUnits;  // NWSI words per pointer unit (else one word per value)
};

// The enumerator's value is the index into the table, so the rows must stand in the order of Op.
const OpInfo& info(Op op) {
    static const OpInfo table[] = {
        {"MARI02", false, true}, {"MARD02", false, true}, {"MARS02", false, false},
        {"MAWI02", true, true},  {"MAWT02", true, true},  {"MAWS02", true, false},
    };
    return table[static_cast<int>(op)];
}

// The arguments as they were at entry, kept for the trace and error lines.
struct Call {
    Op op;
    int IFILE;
    int IPT;
    int NW;
};

// fail() also runs for file numbers out of range, for which there is no row to read; those print
// as 0.
int mrcOf(int IFILE) {
    return IFILE >= 1 && IFILE <= DHSCTL.NMDF ? rowWord(kDhsRowLength * IFILE, kRowMrc) : 0;
}

void entering(const Call& k) {
    const OpInfo& oi = info(k.op);
    if (oi.write) {
        std::string line = dhsFormat("ENTERING %s: IFILE=%6d  IPT=%11d  NW=%10d", oi.name, k.IFILE, k.IPT, k.NW);
        if (k.op == Op::WT) line += dhsFormat("  MRC=%11d", mrcOf(k.IFILE));
        dhsPrint(line);
    } else {
        dhsPrintf("ENTERING %s : IFILE=%6d IPT=%11d NW=%10d", oi.name, k.IFILE, k.IPT, k.NW);
    }
}

// Stores the code and prints the report, whose layout differs between reads and writes. Since
// transfer() tests IERR first, later transfers do nothing until the caller resets it.
void fail(const Call& k, int code, const std::string& text) {
    DHSCTL.IERR = code;
    const OpInfo& oi = info(k.op);
    // For these four codes a write leaves out the line of input arguments. Reads repeat their
    // entry line for every code.
    const bool args = code != -2 && code != -8 && code != -218 && code != -219;
    if (oi.write) {
        dhsPrint(std::string(" *** ERROR RETURN FROM ") + oi.name + " ***");
        if (!text.empty()) {
            dhsPrint("");
            dhsPrint("     " + text);
        }
        dhsPrintf("ERROR FLAG =%6d", code);
        if (args)
            dhsPrintf("Input arguments: IFILE=%6d  IPT=%11d  NW=%10d  MRC=%11d", k.IFILE, k.IPT, k.NW, mrcOf(k.IFILE));
    } else {
        if (!text.empty()) {
            dhsPrint("");
            dhsPrint("     " + text);
        }
        dhsPrint("");
        dhsPrint("");
        dhsPrint("");
        dhsPrint(std::string(" *** ERROR RETURN FROM ") + oi.name + " ***");
        dhsPrintf("ERROR FLAG =%6d", code);
        entering(k);
    }
    if (DHSCTL.IPSWMD > 0) {
        POOLST.IOP = 3;
        IOTR02(0);
    }
    TRBK00();
}

// The pool's failure turned into the routine's own.
void poolFailure(const Call& k, int status, int indx) {
    // MAWI02 and MAWT02 report a full disk as -7 and other failures as -1. MARI02 and MARD02 pass
    // on a negative IERR; transfer() starts only with IERR not negative, so it must have been set
    // during this call. MARS02 and MAWS02 always give -1.
    const OpInfo& oi = info(k.op);
    if (k.op == Op::WI || k.op == Op::WT) {
        if (status == -7) {
            fail(k, -7,
                 dhsFormat("Unable to increase file size. IST=%6d INDF=%8d MRC=%12d KMAX=%12d", status,
                           rowWord(indx, kRowIndf), rowWord(indx, kRowMrc), rowWord(indx, kRowKmax)));
        } else {
            fail(k, -1, "");
        }
    } else if (!oi.write && oi.pointerUnits && DHSCTL.IERR < 0) {
        fail(k, DHSCTL.IERR, "");
    } else {
        fail(k, -1, "");
    }
}

// Pointers are computed in 64 bits but handed back as int, so one past the range stops at
// 2147483647 instead of wrapping to a negative value.
int clampPointer(long long p) { return static_cast<int>(std::min<long long>(p, std::numeric_limits<int>::max())); }

// Common body of the reads and writes. The arguments are checked and turned into a 1-based word
// range w1..last; a positive block size then goes through the buffer pool, and zero or a negative
// one goes sector by sector to the file. IPT advances only when the whole request succeeds, so
// after an error it still holds the entry value. buf must hold capacity words, counted after
// conversion from pointer units.
void transfer(Op op, int IFILE, int& IPT, int NW, int* buf, std::size_t capacity) {
    DhsControl& c = DHSCTL;
    if (c.IERR < 0) return;
    const OpInfo& oi = info(op);
    const Call k{op, IFILE, IPT, NW};
    // MAWI02 traces its entry and exit one level later than the others, from IPSWMD = 2 instead of
    // 1.
    const int level = op == Op::WI ? 1 : 0;
    if (c.IPSWMD > level) entering(k);
    if ((op == Op::WI || op == Op::WT) && c.IPSWMD > 1 && NW >= 10000) {
        dhsPrintf("Large MD transfer:  IFILE=%6d  IPT=%11d  NW=%10d", IFILE, IPT, NW);
        TRBK00();
    }
    if (IFILE < 1 || IFILE > c.NMDF) return fail(k, -2, "Error in input argument.");
    // An empty request succeeds whatever IPT is, but only for a valid file number, which is why
    // this stands between the two argument tests.
    if (NW == 0) return;
    if (NW < 0 || IPT < 1) return fail(k, -2, "Error in input argument.");
    const int indx = kDhsRowLength * IFILE;
    const int kmax = rowWord(indx, kRowKmax);
    if (op == Op::WS && kmax < 0) return fail(k, -219, dhsFormat("File is protected against writing. IFILE=%6d", IFILE));

    long long nwsi = 1;
    long long w1 = IPT;
    long long n = NW;
    if (oi.pointerUnits) {
        const int code = rowWord(indx, kRowCode);
        nwsi = code % 1000;
        const int ptype = code / 1000;
        if (nwsi <= 0) return fail(k, -8, "Error in file control information.");
        if ((op == Op::RI || op == Op::WI) && ptype == 1 && DHSWRD.NSPI != 1) {
            if (NW > 1024) return fail(k, -9, "Unable to convert integer data.");
            return transfer(op == Op::RI ? Op::RS : Op::WS, IFILE, IPT, NW, buf, capacity);
        }
        // With 2 words per unit, IPT = 5 and NW = 3 become w1 = 9 and n = 6, that is words 9..14.
        // The pointer handed back is then 14 / 2 + 1 = 8.
        w1 = (static_cast<long long>(IPT) - 1) * nwsi + 1;
        n = static_cast<long long>(NW) * nwsi;
    } else if (DHSWRD.NSPI != 1) {
        // Several values to a file word need words wider than the 4 bytes of this build.
        return fail(k, -8, "Error in file control information.");
    }
    // n counts words, so with 2 words per unit a buffer of NW elements is too short and is
    // refused.
    if (static_cast<std::size_t>(n) > capacity) return fail(k, -2, "Error in input argument.");
    const long long last = w1 + n - 1;
    const int block = rowWord(indx, kRowBlock);
    const long long mrc = rowWord(indx, kRowMrc);

    if (block > 0) {
        if (!oi.write) {
            if (last <= mrc) {
                long long ip = w1;
                if (IBRD02(indx, static_cast<int>(n), buf, ip) <= 0) return poolFailure(k, -1, indx);
                IPT = clampPointer(last / nwsi + 1);
            } else {
                // A read that starts inside the written data but runs past it delivers the part
                // that exists and still fails with -3. With 100 words written, a read of 20 from
                // word 91 fills 10 words of the buffer.
                if (w1 <= mrc) {
                    long long ip = w1;
                    if (IBRD02(indx, static_cast<int>(mrc - w1 + 1), buf, ip) <= 0) return poolFailure(k, -1, indx);
                }
                return fail(k, -3, "Attempt to read outside written data.");
            }
        } else {
            // Past the file limit only MAWS02 shortens the request: with a limit of 1000, 20 words
            // from word 991 store 10 and then return -4. MAWI02 and MAWT02 write nothing in that
            // case.
            long long upto = last;
            if (last > kmax) {
                if (op == Op::WS) {
                    if (kmax == 0) return fail(k, -218, dhsFormat("File is not open. IFILE%6d", IFILE));
                    upto = kmax;
                } else if (op == Op::WT && kmax == 0) {
                    return fail(k, -218, dhsFormat("File is not open. IFILE%6d", IFILE));
                } else if (op == Op::WT && kmax < 0) {
                    return fail(k, -219, dhsFormat("File is protected against writing. IFILE=%6d", IFILE));
                } else {
                    return fail(k, -4, "Attempt to write outside file limit.");
                }
            }
            // When the start already lies beyond the limit there is nothing to store, and only the
            // -4 below remains.
            if (upto >= w1) {
                long long ip = w1;
                const int r = IBWT02(indx, static_cast<int>(upto - w1 + 1), buf, ip);
                if (r <= 0) return poolFailure(k, r, indx);
            }
            if (upto < last) return fail(k, -4, "Attempt to write outside file limit.");
            IPT = clampPointer(oi.pointerUnits ? last / nwsi + 1 : static_cast<long long>(IPT) + NW);
        }
        if (c.IPSWMD > level) dhsPrintf("LEAVING %s : IPT=%11d", oi.name, IPT);
        return;
    }

    // Direct file: whole sectors straight through the CIO layer.
    const long long s = block < 0 ? -static_cast<long long>(block) : 1;
    // Direct transfers must start on a sector: with s = 512, word 513 is accepted and word 514
    // gives -5. A block size of 0 counts as sectors of one word.
    if ((w1 - 1) % s != 0) return fail(k, -5, "Pointer is not a sector boundary on direct transfer.");
    // A reference into the row, so the assignments below update the table. It holds the words of a
    // request still open and is 0 again once that has completed.
    int& nwtr = rowWord(indx, kRowNwtr);
    const int indf = rowWord(indx, kRowIndf);
    // A count left over, as after a failed transfer, is settled before a new one starts. A
    // negative status ends the call, while a differing count only prints a warning and is then
    // cleared.
    if (nwtr > 0) {
        const int count = ICNT00(indf, indf);
        if (count < 0) return fail(k, count == -7 ? -7 : -6, "Error status from direct transfer routine.");
        if (count != nwtr) {
            dhsPrintf(" *** WARNING FROM %s ***", oi.name);
            dhsPrintf(" Incomplete asynchronous transfer from MD-file%4d", IFILE);
            dhsPrintf(" FILE IDENTIFIER%8d STATUS=%10d NWTR=%10d", indx - kDhsRowLength + 1, count, nwtr);
        }
        nwtr = 0;
    }
    // Unlike the pooled path, a direct read past the written data transfers nothing at all.
    if (!oi.write && last > mrc) return fail(k, -3, "Attempt to read outside written data.");
    if (oi.write && last > kmax) {
        if ((op == Op::WS || op == Op::WT) && kmax == 0)
            return fail(k, -218, dhsFormat("File is not open. IFILE%6d", IFILE));
        if (op == Op::WT && kmax < 0)
            return fail(k, -219, dhsFormat("File is protected against writing. IFILE=%6d", IFILE));
        return fail(k, -4, "Attempt to write outside file limit.");
    }
    // With LMASY on, the transfer runs on a spare packet if PKGT02 gives one, otherwise on the
    // file's own. Each way out of the loop below has to release the spare.
    const int spare = DHSPAR.LMASY ? PKGT02(indx) : 0;
    const int packet = spare > 0 ? spare - kDhsRowLength + 1 : indf;
    long long moved = 0;
    // The CIO layer may move fewer words than asked, so the rest is requested again from where the
    // last piece ended.
    while (moved < n) {
        const long long remaining = n - moved;
        nwtr = static_cast<int>(remaining);
        const int ptr = static_cast<int>(w1 - 1 + moved);
        int r;
        if (oi.write)
            r = IOUT00(packet, static_cast<int>(remaining),
                       std::span<const int>(buf + moved, static_cast<std::size_t>(remaining)), ptr, packet);
        else
            r = IINP00(packet, static_cast<int>(remaining), std::span<int>(buf + moved, static_cast<std::size_t>(remaining)),
                       ptr, packet);
        POOLST.IST = r;
        // Zero counts as a failure too; otherwise the loop would repeat without progress.
        if (r <= 0) {
            if (spare > 0) {
                ioWord(indf, kIoSize) = ioWord(packet, kIoSize);
                pkgtRelease(spare);
            }
            return fail(k, r == -7 ? -7 : -6, "Error status from direct transfer routine.");
        }
        // IOUT00 rounds a request up to whole sectors, so r is cut to what was asked and moved
        // cannot pass n.
        moved += std::min<long long>(r, remaining);
        // The written length grows after each piece and never shrinks here, so rewriting earlier
        // words leaves it alone, and pieces stored before a later failure still count as written.
        if (oi.write && w1 - 1 + moved > rowWord(indx, kRowMrc)) rowWord(indx, kRowMrc) = static_cast<int>(w1 - 1 + moved);
        nwtr = 0;
    }
    if (spare > 0) {
        // The size word has to be copied to the file's own packet before the spare is given back;
        // the failure path above does the same.
        ioWord(indf, kIoSize) = ioWord(packet, kIoSize);
        pkgtRelease(spare);
    }
    // The pointer moves to the start of the next sector, not to the next word. With s = 512, w1 =
    // 1 and n = 700, next is (699 / 512 + 1) * 512 + 1 = 1025, and with 2 words per unit IPT
    // becomes 513.
    const long long next = ((w1 + n - 2) / s + 1) * s + 1;
    IPT = clampPointer(oi.pointerUnits ? (next - 1) / nwsi + 1 : next);
    if (c.IPSWMD > level) dhsPrintf("LEAVING %s : IPT=%11d", oi.name, IPT);
}

// Returns 0 so that a query can report the error and leave in one statement.
int queryFail(const char* name, int IFILE, bool withFile) {
    DHSCTL.IERR = -1;
    dhsErrorReturn(name, -1);
    if (withFile) dhsPrintf("IFILE=%6d", IFILE);
    return 0;
}

}  // namespace

void MARI02(int IFILE, int& IPT, int NW, std::span<int> IBUF) { transfer(Op::RI, IFILE, IPT, NW, IBUF.data(), IBUF.size()); }
void MARD02(int IFILE, int& IPT, int NW, std::span<int> BUF) { transfer(Op::RD, IFILE, IPT, NW, BUF.data(), BUF.size()); }
void MARS02(int IFILE, int& IPT, int NW, std::span<int> RBUF) { transfer(Op::RS, IFILE, IPT, NW, RBUF.data(), RBUF.size()); }
// Capacity stays RBUF.size(), since a float takes exactly one table word.
void MARS02(int IFILE, int& IPT, int NW, std::span<float> RBUF) {
    static_assert(sizeof(float) == sizeof(int));
    // The words are only ever copied byte for byte.
    transfer(Op::RS, IFILE, IPT, NW, reinterpret_cast<int*>(RBUF.data()), RBUF.size());
}
// The const is cast away because transfer() uses one pointer type for both directions; the direct
// path hands the words to IOUT00 as const again.
void MAWI02(int IFILE, int& IPT, int NW, std::span<const int> IBUF) {
    transfer(Op::WI, IFILE, IPT, NW, const_cast<int*>(IBUF.data()), IBUF.size());
}
void MAWT02(int IFILE, int& IPT, int NW, std::span<const int> BUF) {
    transfer(Op::WT, IFILE, IPT, NW, const_cast<int*>(BUF.data()), BUF.size());
}
void MAWS02(int IFILE, int& IPT, int NW, std::span<const int> RBUF) {
    transfer(Op::WS, IFILE, IPT, NW, const_cast<int*>(RBUF.data()), RBUF.size());
}
void MAWS02(int IFILE, int& IPT, int NW, std::span<const float> RBUF) {
    transfer(Op::WS, IFILE, IPT, NW, reinterpret_cast<int*>(const_cast<float*>(RBUF.data())), RBUF.size());
}

// Pointer type of the file, the thousands of its code word: 1002 gives 1. While IERR is negative
// the answer is 0 without a message.
int MDIP02(int IFILE) {
    if (DHSCTL.IERR < 0) return 0;
    if (IFILE < 1 || IFILE > DHSCTL.NMDF) return queryFail("MDIP02", IFILE, false);
    return rowWord(kDhsRowLength * IFILE, kRowCode) / 1000;
}

// Words per pointer unit, the lower three digits of the code word: 1002 gives 2.
int MDPR02(int IFILE) {
    if (DHSCTL.IERR < 0) return 0;
    if (IFILE < 1 || IFILE > DHSCTL.NMDF) return queryFail("MDPR02", IFILE, false);
    return rowWord(kDhsRowLength * IFILE, kRowCode) % 1000;
}

int NWSI02(int IFILE) {
    if (DHSCTL.IERR < 0) return 0;
    if (IFILE < 1 || IFILE > DHSCTL.NMDF) return queryFail("NWSI02", IFILE, true);
    const int indx = kDhsRowLength * IFILE;
    if (rowWord(indx, kRowKmax) == 0) return 0;
    const int nwsi = rowWord(indx, kRowCode) % 1000;
    if (nwsi <= 0) return 0;  // such a file is refused by the transfers as well
    // Block size in pointer units: 1024 words at 2 per unit give 512. A direct file keeps its
    // negative sign, so -512 gives -256, and a block smaller than one unit is answered as 1.
    const int q = rowWord(indx, kRowBlock) / nwsi;
    return q == 0 ? 1 : q;
}

}  // namespace osk
