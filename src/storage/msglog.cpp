// Library message file and hashing-table check.
#include "storage/msglog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/message.h"
#include "platform/recfile.h"
#include "platform/sysquery.h"
#include "storage/cio/catalog.h"
#include "storage/dhs.h"
#include "storage/poollinks.h"

namespace osk {

namespace {

constexpr std::string_view kMessageFile = "KELDOR.MLG";

void fileWarning(const char* what) {
    dhsPrintf(" *** WARNING ***  \"CMSG00\" WAS NOT ABLE TO %s THE MESSAGE FILE \"KELDOR.MLG\".", what);
    WALK();
}

// Opens the message file on the unit positioned after its last record; false (after
// the warning) when it cannot be opened at all.
bool openForAppend(int unit) {
    rf::OpenSpec spec;
    spec.name = kMessageFile;
    spec.status = rf::OpenStatus::Old;
    if (rf::open(unit, spec) == 0) {
        std::string record;
        // The loop reads past the existing records until readLine reports a nonzero status; the
        // backspace then steps back from the end, so that the next write follows the last record.
        while (rf::readLine(unit, record) == 0) {
        }
        rf::backspace(unit);
        return true;
    }
    // A file that cannot be opened as an old one is created, so the first message needs no
    // prepared file.
    spec.status = rf::OpenStatus::New;
    if (rf::open(unit, spec) == 0) return true;
    fileWarning("OPEN");
    return false;
}

// Writes the record, ends the file after it and closes it; true when all went well.
bool appendRecord(int unit, std::string_view record) {
    int st = rf::writeLine(unit, record);
    if (st == 0) st = rf::endfile(unit);
    // The close is done even after a failed write, so that the unit is not left open. A failure of
    // the write, the end mark or the close gives the same single warning.
    const int cl = rf::close(unit);
    if (st != 0 || cl != 0) {
        fileWarning("CLOSE");
        return false;
    }
    return true;
}

}  // namespace

void CMSG00(std::string_view TEXT) {
    const int unit = DHSWRD.LUMSG;
    if (unit < 1) {
        dhsPrint("ROUTINE CMSG00 CALLED:");
        dhsPrint(" " + std::string(TEXT));
        return;
    }
    const sys::DateTime t = sys::queries().now();
    if (!openForAppend(unit)) return;
    const std::string record = " " + std::string(TEXT) +
                               dhsFormat(" DATE%3d/%02d-%4d TIME%3d:%02d:%02d", t.day, t.month, t.year, t.hour,
                                         t.minute, t.second);
    // The record is echoed on the print unit only after it has been appended; when the file fails,
    // the warning of fileWarning appears in its place.
    if (appendRecord(unit, record)) dhsPrint(record);
}

void MSGA00(std::string_view TEXT) {
    // Printed before the file is touched, so the text is shown even when the message file cannot
    // be opened or written.
    dhsPrint(" " + std::string(TEXT));
    const int unit = DHSWRD.LUMSG;
    if (unit < 1) {
        dhsPrint("ROUTINE MSGA00 CALLED:");
        return;
    }
    if (!openForAppend(unit)) return;
    appendRecord(unit, TEXT);
}

void MSGT00(int NCH, std::span<const int> IBUF) {
    // NCH = 9 gives 2 words and NCH = 61 or more gives 15, that is 60 characters; NCH of 4 or less
    // gives none.
    const int words = std::clamp((NCH - 1) / 4, 0, 15);
    // The copy is also held to the words IBUF really has, and the line is blank beforehand, so a
    // short or empty IBUF leaves blanks.
    const std::size_t n = std::min(static_cast<std::size_t>(words), IBUF.size());
    std::string line(120, ' ');
    std::memcpy(line.data(), IBUF.data(), n * 4);
    CMSG00(line);
}

int MSGW00() {
    dhsPrint(" DUMMY ROUTINE MSGW00 CALLED:");
    return 0;
}

// ---------------------------------------------------------------- hashing-table check

namespace {

// Counts by the coding of a slot: 0 is unused, a positive value is the index of the one buffer
// there, and -k stands for k buffers sharing the slot. A slot at -1 once had a collision and now
// has one buffer whose index is not recorded.
struct SlotCounts {
    int active = 0, minusOne = 0, collisions = 0, unused = 0;
};

void printCounts(int m, const SlotCounts& c) {
    dhsPrintf("     Hashing table size%6d", m);
    dhsPrintf("     Active entries    %6d", c.active);
    dhsPrintf("     Previous collision%6d", c.minusOne);
    dhsPrintf("     Collision entries %6d", c.collisions);
    dhsPrintf("     Unused entries    %6d", c.unused);
    dhsPrintf("     Free Buffers      %6d", DHSCTL.NBUF - c.collisions - c.active - c.minusOne);
}

int fail(int code) {
    dhsErrorReturn("HCHK02", code);
    DHSCTL.IERR = code;
    return code;
}

// Checks the chain headed at indx; 0 or an error code.
int checkChain(int indx, int m, const SlotCounts& counts, bool rowWithPacket, int hashIndex) {
    using namespace pool;
    if (rowWithPacket) {
        // A pending early write-back is finished first.
        int& ladasy = DHSCTL.A(indx - 7);
        if (ladasy < 0) {
            const int indf = DHSCTL.A(indx - 3);
            // The smaller of the two results is taken, so that a negative status from either call
            // is noticed.
            const int st = std::min(ICNT00(indf, indf), ICOF00(indf));
            if (st < 0) {
                dhsPrintf(" *** Error from finish of asyncronous transfer. IST:%6d", st);
                return -211;
            }
            const int p = -ladasy;
            ladasy = 0;
            if (packetIndexValid(p)) {
                // The negative owner marks the buffer as unchanged against its file.
                owner(p) = -indx;
                // While its early write is outstanding a buffer is out of the chain and both links
                // hold the negated index of its predecessor. Links that are not both negative are
                // left alone.
                if (next(p) < 0 && prev(p) < 0) {
                    const int pred = -next(p);
                    if (pred == indx || packetIndexValid(pred)) linkAfter(pred, p);
                }
            }
        }
    }
    int n = 0;
    for (int p = next(indx); p != indx; p = next(p)) {
        // A sound chain cannot hold more buffers than the pool has, so a higher count means that
        // the links run in a circle; without this test the walk would not end.
        if (++n > DHSCTL.NBUF) {
            dhsPrintf("CHAIN OF BUFFERS IS LINKED IN LOOP. N:%8d", n);
            return -204;
        }
        if (!packetIndexValid(p)) {
            dhsPrintf(" HCHK02 Buffer link outside the table:%10d", p);
            return -255;
        }
        // The slot is computed from hashIndex and not from indx, because the chains of the
        // CD-arrays are checked under the row of the CD-file.
        const int h = slotOf(hashIndex, address(p), m);
        int& v = slot(h);
        // One buffer is left in this slot and p is it, so the slot can hold its index again and
        // lookups need no chain search. Values below -1 cannot be checked against a single buffer
        // and are passed over.
        if (v == -1) {
            v = p;
        } else if (v != p && v >= -1) {
            dhsPrint(" HCHK02 Undetected error in hashing table.");
            dhsPrintf("        Hash value        %10lld", static_cast<long long>(hashIndex) + address(p));
            dhsPrintf("        Hash table index  %10d", h);
            dhsPrintf("        Hash table entry L%10d", v);
            dhsPrintf("        Buffer index   LAD%10d", p);
            dhsPrintf("        NRBUF             %10d", indx);
            dhsPrintf("        Record Address    %10d", address(p));
            printCounts(m, counts);
            dhsPrint("     Hashing table");
            for (int s = 0; s < m; s += 10) {
                std::string line;
                for (int j = s; j < std::min(m, s + 10); ++j) line += dhsFormat("%8d", slot(j));
                dhsPrint(line);
            }
            TRBK00();
            return -255;
        }
    }
    return 0;
}

}  // namespace

void HCHK02() {
    using namespace pool;
    const int h = DHSCTL.IXHASH;
    // The table size is read only when its word lies in the table; a size of 0 leads to the error
    // return below.
    const int m = h > 0 && DHSCTL.A.valid(h + 1) ? slots() : 0;
    if (h <= 0 || m <= 0 || !DHSCTL.A.valid(static_cast<long long>(h) + m + 2)) {
        dhsPrintf(" *** ERROR Hashing table is corrupted.%6d IXHASH:%10d NWHASH:%10d", DHSCTL.IERR, h, m);
        fail(-255);
        return;
    }
    SlotCounts c;
    for (int s = 0; s < m; ++s) {
        const int v = slot(s);
        if (v > 0) {
            ++c.active;
            // The owner's sign only tells changed from unchanged, so the absolute value goes into
            // the hash. An invalid buffer index gives -1, which matches no slot and is reported.
            const int ic = packetIndexValid(v) ? slotOf(std::abs(static_cast<long long>(owner(v))), address(v), m) : -1;
            if (ic != s) {
                dhsPrint(" ERROR  HCHK02 Hash table entry is wrong.");
                dhsPrintf("        IC =%8d is not equal to  IH =%8d", ic, s);
                dhsPrintf("        LAD=%8d NRBUF=%8d IBUF=%10d", v, packetIndexValid(v) ? owner(v) : 0,
                          packetIndexValid(v) ? address(v) : 0);
            }
        } else if (v == -1) {
            ++c.minusOne;
        } else if (v < -1) {
            // A slot at -3 adds 3, since it stands for three buffers.
            c.collisions -= v;
        } else {
            ++c.unused;
        }
    }
    printCounts(m, c);
    if (static_cast<long long>(c.active) + c.minusOne + c.collisions > DHSCTL.NBUF)
        dhsPrint(" ERROR  HCHK02 Number of Entries exceed Buffers.");
    if (DHSCTL.IPSWMD > 2) dhsPrint("ENTERING HCHK02");

    auto rowUsable = [](int indx) {
        if (!DHSCTL.A.valid(indx) || indx < kDhsRowLength) return false;
        return (DHSCTL.A(indx) != 0 || DHSCTL.A(indx - 4) != 0) && DHSCTL.A(indx - 5) >= 0;
    };
    int code = 0;
    // The first chain with an error ends the walk, because code is part of each loop condition.
    for (int k = 1; k <= DHSCTL.NMDF && code == 0; ++k)
        if (rowUsable(kDhsRowLength * k)) code = checkChain(kDhsRowLength * k, m, c, true, kDhsRowLength * k);
    if (DHSCTL.NCDF == 2) {
        // The two CD-storage rows follow those of the MD-files and SAVE-files, and the four-word
        // descriptors of the CD-arrays follow the second of them.
        const int master = kDhsRowLength * (DHSCTL.NMDF + DHSCTL.NSF + 1);
        const int cdfile = master + kDhsRowLength;
        for (int indx : {master, cdfile})
            if (code == 0 && rowUsable(indx)) code = checkChain(indx, m, c, false, indx);
        for (int a = 1; a <= DHSCTL.NCDA && code == 0; ++a) {
            const int d = cdfile + 4 * a;
            if (DHSCTL.A.valid(d) && next(d) != d) code = checkChain(d, m, c, false, cdfile);
        }
    }
    if (code != 0) fail(code);
    if (DHSCTL.IPSWMD > 0) dhsPrintf("LEAVING HCHK02 : NW=%8d", m);
}

}  // namespace osk
