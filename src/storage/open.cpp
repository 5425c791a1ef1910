// Opening the data handling system.
#include "storage/open.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "storage/alloc.h"
#include "storage/cio/catalog.h"
#include "storage/cio/transfer.h"
#include "storage/dhs.h"
#include "storage/mdfile.h"
#include "storage/pool.h"

namespace osk {

namespace {

// The version record of the library.
struct VersionRecord {
    const char* library = "KELDOR";
    const char* title = "General Finite Element Library";
    const char* version = "8.4-02";
    const char* date = "16-MAR-2011";
};

std::string padded(std::string s, std::size_t n) {
    // The text is never cut: one longer than n keeps its length.
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

std::string listOf(std::span<const int> values, int n) {
    std::string s;
    // The loop ends at the shorter of n and the span, because OPEN00 also prints its arguments
    // after a check has found a span too short.
    for (int i = 0; i < n && static_cast<std::size_t>(i) < values.size(); ++i)
        s += dhsFormat("%6d", values[static_cast<std::size_t>(i)]);
    return s;
}

void argumentLines(int NCDA, int NMDF, int NSF, int NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
                   std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU) {
    dhsPrintf("ENTERING OPEN00 : NCDA=%6d NMDF=%6d NSF=%6d NWR=%8d", NCDA, NMDF, NSF, NWR);
    if (NSF > 0) dhsPrint(" MNWSR=" + listOf(MNWSR, NSF));
    if (NMDF > 0) {
        dhsPrint(" MNWS=" + listOf(MNWS, NMDF));
        dhsPrint(" MMDFU=" + listOf(MMDFU, NMDF));
    }
    if (NCDA > 0) dhsPrint(" MCDFU=" + listOf(MCDFU, 2));
    if (NSF > 0) dhsPrint(" MSFU=" + listOf(MSFU, NSF));
}

void blankLine() {
    if (DHSCTL.IPSWAL >= 0) dhsPrint("     ");
}

// Fills the DHS words of a row opened on unit index indu.
void fillRow(int indx, int sector, int mx, int indu) {
    rowWord(indx, kRowBlock) = sector;
    rowWord(indx, kRowKmax) = mx;
    rowWord(indx, kRowIndf) = indu;
    // First and last point back to the row itself, which is how an empty buffer chain looks.
    rowWord(indx, kRowFirst) = indx;
    rowWord(indx, kRowLast) = indx;
    rowWord(indx, kRowMrc) = 0;
}

}  // namespace

void GVER00(TextOut TEXT) {
    const VersionRecord v;
    // The two padded parts fill 14 columns; with the slash, the 11-character date and the
    // three-character suffix the text has 29 of its 30 characters.
    std::string s = padded(v.library, 7) + padded(v.version, 7) + "/" + v.date;
    const std::string lib = v.library;
    if (lib == "KELDOR") s += "/DP";
    if (lib == "KELDORS") s += "/SP";
    TEXT.assign(s);
}

void SAOP00(int NSF, std::span<const int> MNWSR, std::span<const int> MSFU) {
    DhsControl& c = DHSCTL;
    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("SAOP00", code);
    };
    if (c.INDU < 0) return fail(-4);
    if (NSF < 0 || static_cast<std::size_t>(NSF) > MNWSR.size() || static_cast<std::size_t>(NSF) > MSFU.size())
        return fail(-4);
    // INDU is 0 as long as no earlier step has laid out the table, so this step does it when there
    // are no MD-files.
    if (c.INDU == 0) {
        if (!c.A.layout(c.LENGT)) return fail(-4);
        c.INDU = 1;
    }
    for (int i = 1; i <= NSF; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - 1);
        if (!ioPacketValid(c.INDU)) return fail(-4);
        // INDU is the first word of the next free row, while a row is addressed by its last word:
        // INDU = 1 gives indx = kDhsRowLength.
        const int indx = c.INDU + kDhsRowLength - 1;
        const int unit = MSFU[j];
        const int sector = MNWSR[j];
        // Unit 0 establishes no file; the row is passed over and only its block size is noted.
        if (unit == 0) {
            rowWord(indx, kRowBlock) = sector;
            if (c.IPSWSA >= 0) dhsPrintf("SAVE-FILE%4d RESERVED IO PACKET WITH INDEX%8d", i, c.INDU);
        } else {
            const int indu = c.INDU;
            int iu = -unit;  // a negative unit is a word file, a positive one a sequential file
            int mx = 0;
            const int st = ICTS00(iu, sector, mx);
            if (st < 0) {
                dhsPrintf("*** FILE NOT ESTABLISHED. STATUS:%8d ***", st);
                return fail(-1);
            }
            // Word 10 is -1 for a sequential file and 0 for a word file.
            rowWord(indx, 10) = unit > 0 ? -1 : 0;
            fillRow(indx, sector, mx, indu);
            ICON00(indu);
            if (c.IPSWSA >= 0) {
                if (unit > 0)
                    dhsPrintf("SAVE-FILE%4d OPENED ON UNIT%4d WITH INDEX%8d ON MAGNETIC TAPE WITH BLOCKSIZE=%8d WORDS", i,
                              unit, indu, sector);
                else
                    dhsPrintf("SAVE-FILE%4d OPENED ON UNIT%4d WITH INDEX%8d MAX LENGTH=%12d WORDS AND BLOCKSIZE=%8d WORDS",
                              i, unit, indu, mx, sector);
            }
        }
        // Both counters move on only after a row is complete, so after a failure NSF tells how
        // many rows were finished.
        c.INDU += kDhsRowLength;
        ++c.NSF;
    }
}

void CDOP00(int NCDA, int NWR, std::span<const int> MCDFU) {
    DhsControl& c = DHSCTL;
    CdStorage& cd = CDSTOR;
    const int n = std::abs(NCDA);
    // The sign of NCDA carries the re-open mark; its absolute value is the number of arrays.
    cd.reopen = NCDA < 0;
    c.NWR = NWR;
    c.NCDA = n;
    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("CDOP00", code);
        dhsPrintf("MASTER-FILE AND CD-FILE OPENED ON UNITS%4d AND%4d FOR%4d CD-ARRAYS WITH BLOCKSIZE %6d",
                  MCDFU.size() > 0 ? MCDFU[0] : 0, MCDFU.size() > 1 ? MCDFU[1] : 0, n, NWR);
    };
    if (MCDFU.size() < 2) return fail(-8);
    // The rows of the MD-files and SAVE-files come first in the table, and the CD-storage begins
    // right behind them.
    int first = kDhsRowLength * (c.NMDF + c.NSF) + 1;
    if (c.INDU == 0) {
        if (!c.A.layout(c.LENGT)) return fail(-2);
        first = 1;
    }
    // Without both units no file is opened and NCDF stays 0, but the room for two rows and n
    // descriptors is still left free: n = 10 moves INDU on by two rows and 40 words.
    if (MCDFU[0] == 0 || MCDFU[1] == 0) {
        c.NCDF = 0;
        c.INDU = first + 2 * kDhsRowLength + 4 * n;
        return;
    }
    c.NCDF = 2;
    c.INDU = first;
    int rows[2] = {0, 0};
    for (int f = 0; f < 2; ++f) {
        if (!ioPacketValid(c.INDU)) return fail(-2);
        const int indu = c.INDU;
        int iu = MCDFU[static_cast<std::size_t>(f)];
        int mx = 0;
        const int st = ICTS00(iu, NWR, mx);
        if (st < 0) return fail(-1);
        // Both files are addressed by block, so one that reports the size of a sequential file is
        // refused.
        if (mx == kMaxPhysSequential) return fail(-4);
        rows[f] = indu + kDhsRowLength - 1;
        fillRow(rows[f], NWR, mx, indu);
        c.INDU += kDhsRowLength;
    }
    cd.masterRow = rows[0];
    cd.cdRow = rows[1];
    // The last word of the last descriptor has to lie in the table before any descriptor is filled
    // in.
    if (!c.A.valid(static_cast<long long>(cd.cdRow) + 4LL * n)) return fail(-2);
    for (int a = 1; a <= n; ++a) {
        const int d = cdDescriptor(a);
        // A descriptor has the tail of a file row: the unit index three words before d, the two
        // chain links before d, pointing to d while the chain is empty, and the length in d. The
        // pool can therefore use d as the head of a chain.
        c.A(d - 3) = rowWord(cd.cdRow, kRowIndf);
        c.A(d - 2) = d;
        c.A(d - 1) = d;
        c.A(d) = 0;
        if (c.IPSWCD > 0) dhsPrintf("CD-ARRAY INDX=%8d", d);
    }
    c.INDU = cd.cdRow + 4 * n + 1;
    // The master file needs one block for each array: with NWR = 512 and 10 arrays at least 5120
    // words.
    if (rowWord(cd.masterRow, kRowKmax) < static_cast<long long>(NWR) * n) return fail(-3);
    if (!cd.reopen && n >= 1) {
        const std::vector<int> zeros(static_cast<std::size_t>(NWR), 0);
        const int indu = rowWord(cd.masterRow, kRowIndf);
        for (int b = 0; b < n; ++b)
            if (IOUT00(indu, NWR, zeros, b * NWR, indu) != NWR) return fail(-7);
        rowWord(cd.masterRow, kRowMrc) = NWR * n;
        cd.masterBlocks = n;
        cd.cdRecords = 0;
    }
    // A buffer takes NWR words and 5 of control, and the pool needs three. LENGT = 10000, INDU =
    // 1001 and NWR = 495 leave room for 9000 / 500 = 18.
    const long long buffers = (static_cast<long long>(c.LENGT) - c.INDU + 1) / (static_cast<long long>(NWR) + 5);
    if (buffers < 3) return fail(-2);
    if (c.IPSWCD >= 0)
        dhsPrintf("MASTER-FILE AND CD-FILE OPENED ON UNITS%4d AND%4d FOR%4d CD-ARRAYS WITH BLOCKSIZE %6d", MCDFU[0],
                  MCDFU[1], n, NWR);
}

int OPEN00(int NCDA, int NMDF, int NSF, int& NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
           std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU) {
    DhsControl& c = DHSCTL;
    c.IERR = 0;
    FixedText<30> version;
    GVER00(version);
    const bool reopen = NSF < 0;
    if (NSF < 0) NSF = -NSF;
    if (c.IPSWAL >= 0) {
        dhsPrint("1    CONTROL INFORMATION FROM KELDOR DATA HANDLING SYSTEM.");
        dhsPrint("     " + std::string(53, '*'));
        dhsPrint("");
        dhsPrint("     Subroutine library version : " + std::string(version.trimmed()));
    }
    if (c.IPSWAL >= 3) argumentLines(NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    c.NCDA = NCDA;
    // The numbers asked for are kept apart from NSF and NMDF, which start at 0; SAOP00 counts NSF
    // up row by row.
    c.NMDFAS = NMDF;
    c.NSFASK = NSF;
    // The 0 makes the first opening step lay out the table afresh.
    c.INDU = 0;
    c.NMDF = 0;
    c.NSF = 0;
    c.NCDF = 0;
    c.SPARE[4] = std::max(c.SPARE[4], 3);
    // NWR is the caller's variable, so the size that is kept goes back to him.
    if (NWR < 2) NWR = c.NWR;
    blankLine();

    auto fail = [&](int code) {
        c.IERR = code;
        dhsErrorReturn("OPEN00", code);
        argumentLines(NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
        if (c.IPSWAL >= 3) dhsPrint("LEAVING OPEN00");
        return code;
    };
    // The whole plan is checked before the first file is opened, so a refused plan leaves no file
    // open.
    if (NCDA < 0 || NCDA > 200) return fail(-2);
    if (NMDF < 0 || NMDF > 25 || MNWS.size() < static_cast<std::size_t>(NMDF) ||
        MMDFU.size() < static_cast<std::size_t>(NMDF))
        return fail(-3);
    if (NSF > 25 || MNWSR.size() < static_cast<std::size_t>(NSF) || MSFU.size() < static_cast<std::size_t>(NSF))
        return fail(-4);
    const auto mdFiles = MNWS.first(static_cast<std::size_t>(NMDF));
    // The buffer size matters only with CD-arrays or an MD-file of block size 1 or more; otherwise
    // an odd NWR is not refused here.
    const bool blocked = NCDA > 0 || std::any_of(mdFiles.begin(), mdFiles.end(), [](int b) { return b >= 1; });
    if (blocked && (NWR < 1 || NWR >= c.LENGT)) return fail(-5);
    for (int i = 0; i < NSF; ++i) {
        const long long s = MNWSR[static_cast<std::size_t>(i)];
        // The work area must hold two blocks and 111 words: a block of 1000 words needs NIWORK of
        // at least 2111.
        if (s < 1 || 2 * s + 111 > c.NIWORK) return fail(-6);
    }
    if (NCDA > 0 && (MCDFU.size() < 2 || MCDFU[0] < 0 || MCDFU[1] < 0)) return fail(-8);
    const auto units = MMDFU.first(static_cast<std::size_t>(NMDF));
    if (std::any_of(units.begin(), units.end(), [](int u) { return u > 0; }) && NCDA < 10) return fail(-2);

    std::vector<int> blocks(mdFiles.begin(), mdFiles.end());
    // With IBLKFL set, negative block sizes lose their sign in this copy; the caller's MNWS stays
    // as it is.
    if (DHSPAR.IBLKFL != 0)
        for (int& b : blocks) b = std::abs(b);
    std::vector<int> kmax(static_cast<std::size_t>(NMDF), 0);
    if (NMDF > 0) {
        MDOP00(NMDF, NWR, blocks, units, kmax);
        if (c.IERR < 0) return fail(-1);
        blankLine();
    }
    if (NSF > 0) {
        SAOP00(NSF, MNWSR, MSFU);
        if (c.IERR < 0) return fail(-1);
        blankLine();
    }
    if (NCDA > 0) {
        // The re-open mark taken from NSF travels on as the sign of NCDA.
        CDOP00(reopen ? -NCDA : NCDA, NWR, MCDFU);
        if (c.IERR < 0) return fail(-1);
    }
    // The pool comes after all rows and descriptors because it takes the words from INDU up to
    // LENGT; a row added later would fall into the buffers.
    BUOP01();
    if (c.IERR < 0) return fail(-1);
    if (NCDA > 0) {
        if (MCDFU[0] > 0 && MCDFU[1] > 0) {
            if (reopen)
                ALRE03(NWR, units, kmax);
            else
                ALOP03(NWR, units, kmax);
            if (c.IERR < 0) return fail(-1);
            blankLine();
        }
        if (!reopen) {
            ALKY03();
            if (c.IERR < 0) return fail(-1);
            blankLine();
        }
    }
    if (c.IPSWAL >= 3) {
        dhsPrint("");
        dhsPrint("LEAVING OPEN00");
    }
    return c.IERR;
}

}  // namespace osk
