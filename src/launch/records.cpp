/*
 * Packs printed-node and ballast results into sequential records on unit NSD3, and puts the title
 * and launch headers at the front of the backing file on NSD4. Each read function lists its fields
 * in the order of its write function, so a pair must change together. TIMHIS chooses between a
 * fresh header and mergeHeader, which joins this run's time segments to those already on the file.
 * The merge uses NSD3 as its scratch unit and rewinds it, so it has to run before node or ballast
 * records that must be kept are written there.
 */
#include "launch/records.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "flooding/fldtables.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

// ---------------------------------------------------------------- THSCR layout

int writeNodeRecord(int unit, const NodeRecord& r) {
    // The nine values go out as one span starting at values(1), which relies on FArray storing its
    // elements contiguously.
    return rf::writeRecord(unit, {static_cast<int>(r.node), static_cast<int>(r.structure), r.time,
                                  std::span<const double>(&r.values(1), 9)});
}

int readNodeRecord(int unit, NodeRecord& r) {
    // The two indices are read into int locals and then copied into the 32-bit fields. The copies
    // run whatever the status, so a failed read still overwrites node and structure in r; test the
    // status before using them.
    int node = 0, structure = 0;
    const int status = rf::readRecord(unit, {node, structure, r.time, std::span<double>(&r.values(1), 9)});
    r.node = node;
    r.structure = structure;
    return status;
}

int writeBallastRecordTo(int unit, const BallastRecord& r) {
    return rf::writeRecord(unit, {std::span<const double>(&r.totals(1), 4), r.time});
}

int readBallastRecord(int unit, BallastRecord& r) {
    return rf::readRecord(unit, {std::span<double>(&r.totals(1), 4), r.time});
}

// ---------------------------------------------------------------- node records

void NODREC() {
    const TimeStepBlock& t = TSTEP;
    const StrdatBlock& sd = STRDAT;
    NodeRecord r;
    r.time = t.TIMNOW;
    for (int k = 1; k <= kPrintNodes; ++k) {
        const int node = t.PRNNOD(static_cast<std::size_t>(k));
        if (node == 0) break;
        const int s = t.PRNSTR(static_cast<std::size_t>(k));
        // An entry the list cannot hold (deck 12 admits none) is passed over.
        if (s < 1 || s > 3 || node < 1 || node > MODCON.NNODE) continue;
        double p[3] = {0.0, 0.0, 0.0};
        NODEPN(node, s, p[0], p[1], p[2]);
        // The node moves as a point of a rigid body: velocity is V + w x rel, acceleration A + w x
        // (w x rel) + a x rel. With w = (0, 0, 2) and rel = (3, 0, 0), wr is (0, 6, 0) and wwr is
        // (-12, 0, 0), pointing back to the centre.
        double rel[3], w[3], a[3];
        for (int i = 0; i < 3; ++i) {
            rel[i] = p[i] - sd.POSN(i + 1, s);
            w[i] = sd.VEL(i + 4, s);
            a[i] = sd.ACC(i + 4, s);
        }
        const auto cross = [](const double (&u)[3], const double (&v)[3], double (&out)[3]) {
            out[0] = u[1] * v[2] - u[2] * v[1];
            out[1] = u[2] * v[0] - u[0] * v[2];
            out[2] = u[0] * v[1] - u[1] * v[0];
        };
        double wr[3], wwr[3], ar[3];
        cross(w, rel, wr);
        cross(w, wr, wwr);
        cross(a, rel, ar);
        r.node = node;
        r.structure = s;
        for (int i = 1; i <= 3; ++i) {
            const auto j = static_cast<std::size_t>(i);
            r.values(j) = p[i - 1];
            r.values(j + 3) = sd.VEL(i, s) + wr[i - 1];
            r.values(j + 6) = sd.ACC(i, s) + wwr[i - 1] + ar[i - 1];
        }
        writeNodeRecord(IOUNIT.NSD3, r);
    }
}

// ---------------------------------------------------------------- ballast records

void writeBallastRecord(int /*s*/) {
    // Ballast and node records share unit NSD3 but differ in length, so a reader must ask for them
    // in the order they were written.
    BallastRecord r;
    for (std::size_t i = 1; i <= 4; ++i) r.totals(i) = BALTOT(i);
    r.time = TSTEP.TIMNOW;
    writeBallastRecordTo(IOUNIT.NSD3, r);
}

// ---------------------------------------------------------------- backing-file header

namespace {

backing::TitleHeader currentTitle() { return {JOBCOM.TITLWD, JOBCOM.TITLE}; }

backing::LaunchHeader currentHeader() {
    const TimeStepBlock& t = TSTEP;
    backing::LaunchHeader h;
    h.startTime = t.TIMNOW;
    h.steps = t.NSTEPS;
    h.firstStep = t.ITIME;
    h.dt = t.DT(4);
    // The TSEGS tables count from 1 and the header arrays from 0, hence k - 1.
    for (int k = 1; k <= kTimeSegments; ++k) {
        h.segmentSteps[static_cast<std::size_t>(k - 1)] = TSEGS.SEGNST(static_cast<std::size_t>(k));
        h.segmentDt[static_cast<std::size_t>(k - 1)] = TSEGS.SEGDT(static_cast<std::size_t>(k));
    }
    h.structures = STRDAT.NSTRUC;
    return h;
}

// The launch header follows only a title that was written successfully; the status returned is
// that of the first failure.
int writeHeader(int unit, const backing::TitleHeader& title, const backing::LaunchHeader& h) {
    const int status = backing::writeTitleHeader(unit, title);
    return status == rf::kOk ? backing::writeLaunchHeader(unit, h) : status;
}

// Counts all positive entries, not just the leading ones. mergeHeader takes the count as the first
// free slot, which holds only while the used segments stand at the front: {100, 50, 0, ...} gives
// 2.
int positiveEntries(const std::array<std::int32_t, backing::kLaunchSegments>& counts) {
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](std::int32_t n) { return n > 0; }));
}

// Copies step records from one unit to the other until n are copied or the
// source ends; returns the number copied.
long long copySteps(int from, int to, long long n) {
    std::array<double, backing::kStepValues> values{};
    long long copied = 0;
    for (; copied < n; ++copied) {
        std::int32_t step = 0;
        if (backing::readStepRecord(from, step, values) != rf::kOk) break;
        if (backing::writeStepRecord(to, step, values) != rf::kOk) break;
    }
    return copied;
}

// The merge of a restart with option CNGF: the earlier run's segments, then this
// run's, under the earlier run's title, start and step count plus this run's.
void mergeHeader() {
    const int backingUnit = IOUNIT.NSD4;
    const int scratch = IOUNIT.NSD3;
    rf::rewind(backingUnit);
    rf::rewind(scratch);
    backing::TitleHeader title;
    backing::LaunchHeader earlier;
    // The reads are sequential, so the title must come first. The last test subtracts instead of
    // adding so that it cannot overflow itself: with NSTEPS 100, earlier.steps may be at most
    // 2147483547.
    const bool found = backing::readTitleHeader(backingUnit, title) == rf::kOk &&
                       backing::readLaunchHeader(backingUnit, earlier) == rf::kOk &&
                       backing::launchHeaderInRange(earlier) &&
                       earlier.steps <= std::numeric_limits<std::int32_t>::max() - std::max(TSTEP.NSTEPS, 0);
    if (!found) {
        rf::writeLine(IOUNIT.LPRINT,
                      " **** WARNING **** CNGF: NO EARLIER LAUNCH HEADER ON THE BACKING FILE - NOTHING JOINED");
        ++NWARN;
        // The failed reads have moved the unit, so it goes back to the start before a plain header
        // is written.
        rf::rewind(backingUnit);
        rf::rewind(scratch);
        writeHeader(backingUnit, currentTitle(), currentHeader());
        return;
    }
    // There is one record per structure and step. The product is widened first, since 3 structures
    // times 1000000000 steps exceeds 32 bits.
    const long long announced = static_cast<long long>(earlier.structures) * earlier.steps;
    const long long copied = copySteps(backingUnit, scratch, announced);
    rf::rewind(backingUnit);
    rf::rewind(scratch);

    const int k0 = positiveEntries(earlier.segmentSteps);
    int k1 = 0;
    for (int k = 1; k <= kTimeSegments; ++k)
        if (TSEGS.SEGNST(static_cast<std::size_t>(k)) > 0) ++k1;
    // Tested before anything is written to the backing unit, so the earlier header is still whole
    // on this return.
    if (k0 + k1 > backing::kLaunchSegments) {
        MSGANL(1, 10);
        return;
    }
    backing::LaunchHeader merged = earlier;
    for (int j = 1; j <= k1; ++j) {
        // With k0 = 2 and k1 = 3, this run's segments 1 to 3 land in array slots 2, 3 and 4.
        merged.segmentSteps[static_cast<std::size_t>(k0 + j - 1)] = TSEGS.SEGNST(static_cast<std::size_t>(j));
        merged.segmentDt[static_cast<std::size_t>(k0 + j - 1)] = TSEGS.SEGDT(static_cast<std::size_t>(j));
    }
    merged.steps = earlier.steps + std::max(TSTEP.NSTEPS, 0);
    // Only the records that really reached the scratch unit are put back, and only behind a header
    // that was written.
    if (writeHeader(backingUnit, title, merged) == rf::kOk) copySteps(scratch, backingUnit, copied);
    rf::rewind(scratch);
}

}  // namespace

void TIMHIS(int step, int /*unused*/) {
    if (JOBCOM.IOPT(opt::LDOP) != 0 || TSTEP.STAGE == 1) return;
    // Step records are not written during the analysis: the time-history record
    // belongs to the results library, and no reader of the backing file asks for them.
    if (step != 0) return;
    if (JOBCOM.IRSTAG == 2 && JOBCOM.IOPT(opt::CNGF) != 0)
        mergeHeader();
    else
        writeHeader(IOUNIT.NSD4, currentTitle(), currentHeader());
}

}  // namespace osk
