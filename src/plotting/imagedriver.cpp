/*
 * Draws the pictures of one plot request, record by record. IMGDRV steps through the requested
 * records; for each, FNDBKR loads the structure positions from the backing file, FINDCC sets the
 * crane-hook combination and flooding sequence, and drawPicture draws the structures from that
 * state. The steps pass their results through common blocks (PLTCOM, STRDAT, TSTEP, BKRFND) rather
 * than arguments, so their order matters. FNDBKR(0) has to read the headers before a numbered
 * record is asked for, and the file is then read forwards only.
 */
#include "plotting/imagedriver.h"

#include <array>
#include <cstdlib>
#include <span>

#include "flooding/fldtables.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"
#include "plotting/shapes.h"

namespace osk {

namespace {

using std::size_t;

// Element type codes of the model.
enum ElementType : int { kPris = 1, kBeam, kEtub, kTube, kVtub, kEmpty, kSphe, kPboy, kPmas, kDisc, kTria, kTrap, kTppl, kQppl };

// The record finder reads only a binary sequential unit that is none of the run's
// formatted files.
bool readableBackingUnit(int unit) {
    const UnitTable& u = IOUNIT;
    for (int formatted : {u.LCARD, u.LPRINT, u.LDEBUG, u.NSD8, u.NSD9, u.LVTF, u.LVTFPL, u.LLOG, u.LINSRC})
        if (unit == formatted) return false;
    const rf::UnitInfo info = rf::inquire(unit);
    return info.opened && info.form == rf::Form::Unformatted && info.access == rf::Access::Sequential;
}

void recordNotFound(int istep) { MSGANL(0, 25, istep, BKRFND.lastRecord); }

// Reads the next record of structure s; 0 read, -1 end of file, > 0 unreadable.
int readStructureRecord(int unit, int s) {
    backing::FlotationRecord r;
    const int status = backing::readFlotationRecord(unit, r);
    if (status != 0) return status;
    BKRFND.lastRecord = r.number;
    TSTEP.ITIME = r.number;
    for (size_t k = 1; k <= 6; ++k) STRDAT.POSN(k, static_cast<size_t>(s)) = r.pos(k);
    LCONTC.ROKROT = 0.0;  // a flotation record has no rocker
    return 0;
}

// The place of the rocker rotation in a launch step record: series 31, component 5
// of the time-history record.
constexpr size_t kRockerRotationValue = 6 * 30 + 5;

// Reads the next launch step record of structure s; 0 read, -1 end of file, > 0 unreadable.
int readStepOfStructure(int unit, int s) {
    std::int32_t step = 0;
    std::array<double, backing::kStepValues> values{};
    const int status = backing::readStepRecord(unit, step, values);
    if (status != 0) return status;
    BKRFND.lastRecord = step;
    TSTEP.ITIME = step;
    for (size_t k = 1; k <= 6; ++k) STRDAT.POSN(k, static_cast<size_t>(s)) = values[k - 1];
    // Place 185 (30 full series of 6 values, then the fifth) counts from 1, so it is read at index
    // 184.
    LCONTC.ROKROT = values[kRockerRotationValue - 1];
    return 0;
}

// The sign of the type code plays no part in the choice of shape. Beams, kVtub and kEmpty elements
// return before the label call, so they get neither shape nor label; codes outside the list are
// drawn as prisms.
void drawElement(int IS, int n) {
    const int code = ELMTAB.ELEM(6, static_cast<size_t>(n));
    switch (std::abs(code)) {
        case kBeam:
        case kVtub:
        case kEmpty: return;
        case kEtub:
        case kTube: SHTUBE(IS, n, NELPLT(static_cast<size_t>(n))); break;
        case kSphe: SHSPHE(IS, n); break;
        case kPboy: SHPBOY(IS, n); break;
        case kPmas: SHPMAS(IS, n); break;
        case kDisc: SHDISC(IS, n); break;
        case kTria:
        case kTppl: SHTRIA(IS, n); break;
        case kTrap:
        case kQppl: SHQUAD(IS, n); break;
        default: SHPRIS(IS, n); break;
    }
    if (PLTCOM.MXSIZE != 2 && PLTCOM.NGRFLG(8) != 1) LBLELM(IS, n);
}

// Elements are numbered in one run, structure after structure: with NELS 10 and 5, structure 2
// owns elements 11 to 15. Those with NELPLT zero are left out.
void drawShapes(int IS) {
    int first = 0;
    for (int s = 1; s < IS; ++s) first += STRDAT.NELS(static_cast<size_t>(s));
    const int count = STRDAT.NELS(static_cast<size_t>(IS));
    for (int n = first + 1; n <= first + count && n <= model::kMaxElements; ++n)
        if (NELPLT(static_cast<size_t>(n)) != 0) drawElement(IS, n);
}

void drawAuxiliaryItems(int IS) {
    const auto col = static_cast<size_t>(IS);
    if (PLTCOM.NAUXIM(1, col) != 0) PLTRAK(IS);
    if (PLTCOM.NAUXIM(2, col) != 0) PLRKGM(IS);
    if (PLTCOM.NAUXIM(3, col) != 0) PLNOOP(IS);
    if (PLTCOM.NAUXIM(4, col) != 0) {
        int n = 0, offset = 0;
        CPCTRL(IS, PLTCOM.IFLSEQ, n, offset);
        // Control-flooded members follow the ordinary elements in the element table: with NELTOT
        // 100, offset 4 and n 3 this draws elements 105 to 107. When CPCTRL finds no members the
        // loop does not run.
        for (int j = STRDAT.NELTOT + offset + 1; j <= STRDAT.NELTOT + offset + n && j <= model::kElementCapacity; ++j)
            PLCFMB(IS, j);
    }
    if (PLTCOM.NAUXIM(5, col) != 0) {
        CCRANE(IS, PLTCOM.ICRCOM);
        CPCRAN(IS, PLTCOM.ICRCOM);
        PLCRAN(IS);
    }
}

void drawPlates(int IS) {
    int first = 0;
    for (int s = 1; s < IS; ++s) first += PLTCOM.NPLATE(static_cast<size_t>(s));
    const int count = PLTCOM.NPLATE(static_cast<size_t>(IS));
    for (int p = first + 1; p <= first + count && p <= kMaxPlates; ++p) {
        switch (PLTCOM.IPLATE(6, static_cast<size_t>(p))) {
            case 2: PLRCRS(IS, p); break;
            case 3: PLSLNS(IS, p); break;
            case 4: PLGLBE(IS, p); break;
            case 5: PLELPS(IS, p); break;
            case 6:
            case 7:
            case 8: PLCLOS(IS, p); break;
            default: PLDCRS(IS, p); break;
        }
    }
}

// The side flag NGRFLG(8) decides how often this loop runs. Starting at 1, SETVEW turns it to 2
// for the normal view, then back to 1 for the side view, and the loop ends with the flag ready for
// the next record. Starting at 0 it draws one picture.
void drawPicture() {
    for (;;) {
        SETVEW();
        // This has to follow SETVEW, because CMXMIN tests the side flag that SETVEW has just
        // toggled.
        if (JOBCOM.IOPT(opt::FMSK) != 0) CMXMIN();
        const int structures = STRDAT.NSTRUC < 3 ? STRDAT.NSTRUC : 3;
        for (int IS = 1; IS <= structures; ++IS) {
            for (int K = 1; K <= 3; ++K) {
                if (PLTCOM.IMAGES(static_cast<size_t>(K), static_cast<size_t>(IS)) != 1) continue;
                PLTCOM.KCOMP = K;
                if (K == 1) drawShapes(IS);
                else if (K == 2) drawAuxiliaryItems(IS);
                else drawPlates(IS);
            }
        }
        if (PLTCOM.NGRFLG(8) != 2) return;
    }
}

}  // namespace

void rebuildMatrix(int s) {
    FMatrix<double, 3, 3> t;
    // The span takes POSN 4 to 6 of the column as three neighbouring values, which relies on the
    // first index running fastest in memory. Row 1 of the result becomes XREF, row 2 YREF and row
    // 3 ZREF.
    ROTMAT(std::span<const double>(&STRDAT.POSN(4, static_cast<size_t>(s)), 3), std::span<double>(t.data(), 9));
    for (size_t i = 1; i <= 3; ++i) {
        TSTEP.XREF(i, static_cast<size_t>(s)) = t(1, i);
        TSTEP.YREF(i, static_cast<size_t>(s)) = t(2, i);
        TSTEP.ZREF(i, static_cast<size_t>(s)) = t(3, i);
    }
}

double rockerPinPoint(int k) {
    // A pin number outside 1 to 3 falls back to pin 1, while a coordinate index outside 1 to 3
    // gives 0.0.
    const int pin = JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1;
    return k >= 1 && k <= 3 ? TRKDAT.RPNTAB(static_cast<size_t>(k), static_cast<size_t>(pin)) : 0.0;
}

void SETVEW() {
    int& side = PLTCOM.NGRFLG(8);
    if (side == 1) side = 2;
    else if (side == 2) side = 1;
    for (size_t i = 1; i <= 3; ++i) PLTCOM.VORIG(i) = PLTCOM.VPOSN(i);
    // The side view takes only its third angle from the request (VPOSN 6) and sets its own
    // clipping plane; otherwise the request's matrix VMAT is copied as it stands.
    if (side == 1) {
        PLTCOM.VANG2(1) = sp(-1.5708f);
        PLTCOM.VANG2(2) = 0.0;
        PLTCOM.VANG2(3) = PLTCOM.VPOSN(6);
        ROTMAT(std::span<const double>(PLTCOM.VANG2.data(), 3), std::span<double>(PLTCOM.CURVW.data(), 9));
        PLTCOM.ICLIPC = 3;
        PLTCOM.CLIPV = sp(-1000.0f);
    } else {
        PLTCOM.CURVW = PLTCOM.VMAT;
    }
    for (int s = 1; s <= 3; ++s) rebuildMatrix(s);
}

void FNDBKR(int ISTEP) {
    const int unit = PLTCOM.MINP;
    if (ISTEP == 0) {
        // The reset leaves kind at 0 through each early return below, so after a failed header a
        // later call prints message 25 instead of reading records.
        BKRFND = BackingFinder{};
        if (!readableBackingUnit(unit) || rf::rewind(unit) != 0) return;
        backing::TitleHeader title;
        if (backing::readTitleHeader(unit, title) != 0) return;
        PLTCOM.ITITWD = wordToInt(title.word.view());
        PLTCOM.TITLE = title.title;
        // Header record 2 tells the kinds apart by its length: a launch header (148
        // bytes: steps and structure count in their places) or the flotation count.
        backing::LaunchHeader launch;
        if (backing::readLaunchHeader(unit, launch) == 0) {
            if (!backing::launchHeaderInRange(launch) || launch.steps < 1) return;
            BKRFND.NREC = launch.steps;
            BKRFND.NSTRUC = launch.structures;
            TSTEP.NSTEPS = launch.steps;
            BKRFND.kind = 2;
            return;
        }
        std::int32_t nrec = 0;
        // The failed launch read has already used up header record 2, so the file steps back one
        // record to read it again as a flotation count.
        if (rf::backspace(unit) != 0 || backing::readFlotationCount(unit, nrec) != 0) return;
        BKRFND.NREC = nrec;
        // The structure count is taken from the model here, as only the launch header supplies
        // one. It must match the file, because the search below reads that many records per step.
        BKRFND.NSTRUC = STRDAT.NSTRUC;
        TSTEP.NSTEPS = nrec;
        if (nrec >= 1 && BKRFND.NSTRUC >= 1 && BKRFND.NSTRUC <= 3) BKRFND.kind = 1;
        return;
    }
    if (BKRFND.kind == 0 || !readableBackingUnit(unit)) {
        recordNotFound(ISTEP);
        return;
    }
    // The search goes on from where the last call stopped. After record 5, asking for record 3
    // reads 6, 7 and so on to the end and then prints message 25. Records passed over also
    // overwrite POSN, so a failed search leaves the positions of the last one read.
    for (int r = 1; r <= BKRFND.NREC; ++r) {
        for (int s = 1; s <= BKRFND.NSTRUC; ++s) {
            const int status = BKRFND.kind == 2 ? readStepOfStructure(unit, s) : readStructureRecord(unit, s);
            if (status < 0) {
                recordNotFound(ISTEP);
                return;
            }
        }
        // Tested only after the whole group is read, so that the positions of every structure
        // belong to the record found.
        if (BKRFND.lastRecord == ISTEP) return;
    }
    recordNotFound(ISTEP);
}

// Flotation records are counted in the order the loops run: analysis, crane combination, flooding
// sequence, increment. With combinations 1 to 2, sequences 1 to 3 and 4 increments, record 6 is
// the second increment of combination 1, sequence 2.
void FINDCC(int ISTEP) {
    if (JOBCOM.IOPT(opt::FLTE) == 0) return;
    const int level = traceLevel("FINDCC");
    const int dbg = IOUNIT.LDEBUG;
    int counter = 0;
    const int analyses = NANAL < kMaxAnalyses ? NANAL : kMaxAnalyses;
    for (int a = 1; a <= analyses; ++a) {
        const auto c = static_cast<size_t>(a);
        const int increments = NADEFS(8, c) - NADEFS(7, c) + 1;
        if (level >= 3) {
            rf::write(dbg, "(A,2I5)", {" NSFCOM", NADEFS(3, c), NADEFS(4, c)});
            rf::write(dbg, "(A,2I5)", {" NSFSEQ", NADEFS(5, c), NADEFS(6, c)});
            rf::write(dbg, "(A,I5)", {" NINCS ", increments});
        }
        const bool found = [&] {
            for (int icrn = NADEFS(3, c); icrn <= NADEFS(4, c); ++icrn) {
                for (int ifld = NADEFS(5, c); ifld <= NADEFS(6, c); ++ifld) {
                    for (int inc = 1; inc <= increments; ++inc) {
                        if (level >= 4) {
                            rf::write(dbg, "(A,I5)", {" ICOM  ", icrn});
                            rf::write(dbg, "(A,I5)", {" ISEQ  ", ifld});
                            rf::write(dbg, "(A,I5)", {" INC   ", inc});
                        }
                        if (++counter == ISTEP) {
                            PLTCOM.IFLSEQ = ifld;
                            PLTCOM.ICRCOM = icrn;
                            return true;
                        }
                    }
                    // If the record number is never reached, as with -1 or one past the end, the
                    // last pair counted stays selected.
                    PLTCOM.IFLSEQ = ifld;
                    PLTCOM.ICRCOM = icrn;
                }
            }
            return false;
        }();
        if (found) break;
    }
    if (level > 0) {
        traceHeading("FINDCC");
        rf::write(dbg, "(A,3I5)", {" IREC ICRCOM IFLSEQ", ISTEP, PLTCOM.ICRCOM, PLTCOM.IFLSEQ});
    }
    if (level >= 2) {
        rf::write(dbg, "(A,I5)", {" ICRCOM", PLTCOM.ICRCOM});
        rf::write(dbg, "(A,I5)", {" IFLSEQ", PLTCOM.IFLSEQ});
    }
}

// With member counts 2, 0 and 3 for sequences 1 to 3, sequence 3 gives N 3 and OFFSET 2, and
// sequence 2 gives 0 for both. An index out of range also gives zeros.
void CPCTRL(int IS, int IFLSEQ, int& N, int& OFFSET) {
    N = 0;
    OFFSET = 0;
    if (IS >= 1 && IS <= 3 && IFLSEQ >= 1 && IFLSEQ <= flood::kMaxSequences) {
        const auto s = static_cast<size_t>(IS);
        N = NCFMEM(static_cast<size_t>(IFLSEQ), s);
        if (N != 0)
            for (int q = 1; q < IFLSEQ; ++q) OFFSET += NCFMEM(static_cast<size_t>(q), s);
    }
    const int level = traceLevel("CPCTRL");
    if (level > 0) {
        traceHeading("CPCTRL");
        rf::write(IOUNIT.LDEBUG, "(A,3I5)", {" ISEQ NSI    IFLSEQ", IFLSEQ, IS, N});
    }
}

// NRDREC 1 reads the headers first, another nonzero value carries on from the current file
// position, and 0 draws the positions already in memory.
void IMGDRV() {
    if (PLTCOM.NRDREC == 1) FNDBKR(0);
    const int step = PLTCOM.IRINCR != 0 ? PLTCOM.IRINCR : 1;
    // The count is fixed before the loop and works for steps of either sign: from 1 to 10 by 3
    // gives 12 / 3 = 4 pictures (1, 4, 7, 10). A count of zero or less draws none, yet the axes
    // and frame below can still be drawn.
    const int pictures = (PLTCOM.IRFNSH + step - PLTCOM.IRSTRT) / step;
    int R = PLTCOM.IRSTRT;
    for (int k = 1; k <= pictures; ++k, R += step) {
        if (PLTCOM.NRDREC != 0) {
            int record = R;
            // A nonzero first entry in IRSEQ makes R an index into that list instead of a record
            // number; an index outside the list becomes -1.
            if (PLTCOM.IRSEQ(1) != 0) record = R >= 1 && R <= kMaxPlotRecords ? PLTCOM.IRSEQ(static_cast<size_t>(R)) : -1;
            if (record == 0) record = -1;  // never a rewind within a request
            FNDBKR(record);
            FINDCC(record);
            if (IOUNIT.NFATAL > 0) return;
        }
        drawPicture();
    }
    // NGRFLG(12) remembers the last frame number that was finished, so further requests drawn on
    // the same frame do not repeat its axes and titles.
    if (PLTCOM.NGRFLG(11) != PLTCOM.NGRFLG(12) && PLTCOM.MXSIZE <= 1) {
        PLTCOM.NGRFLG(12) = PLTCOM.NGRFLG(11);
        PLAXES();
        PLFRAM();
    }
}

}  // namespace osk
