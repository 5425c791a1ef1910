// The launch driver over a generated jacket of 4000 tubes floating free (option
// STR1) in 10 wave components: 200 steps of 0.05 s, both evaluations per step.
// Prints the time per wet-tube evaluation (step-loop time over the tubes that are
// wet at the start, times two evaluations and the steps) and the heap
// allocations made after step 1.
//
//   bench_launch_driver [steps]   (default 200)
//
// Targets (Release, one core): at most 3 us per wet-tube evaluation; no
// allocation after step 1.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/driver.h"
#include "launch/resultsentries.h"
#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/tubimm.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr int kTubes = 4000;

// Legs and braces of a lattice 150 x 80 m in four layers from 35 m below the
// surface to 15 m above it (the top layer dry), every tube D 1.5 t 0.04; the jacket's centre at its middle.
void buildJacket() {
    JOBCOM.NUNITS = 2;
    loadsUnitDefaults();
    MODCON.WDEPTH = 150.0;
    JOBCOM.IOPT(opt::STR1) = 1;
    JOBCOM.IOPT(opt::CGAS) = 1;
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = kTubes;
    STRDAT.NELTOT = kTubes;
    MODCON.MAXE = kTubes;
    MODCON.NNODE = 2 * kTubes;
    GEOTAB.GEONO(1) = 1;
    GEOTAB.GEOTYP(1) = model::kTUBE;
    GEOTAB.P1(1) = 1.5, GEOTAB.P2(1) = 0.04, GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    for (int e = 1; e <= kTubes; ++e) {
        const double x = 3.0 * ((e - 1) % 50), y = 4.0 * ((e - 1) / 50 % 20);
        const double z = -35.0 + 12.5 * ((e - 1) / 1000);
        const int n1 = 2 * e - 1, n2 = 2 * e;
        NODTAB.NODNO(n1) = n1, NODTAB.NODNO(n2) = n2;
        NODTAB.X(n1) = x, NODTAB.Y(n1) = y, NODTAB.Z(n1) = z;
        NODTAB.X(n2) = x + 2.0, NODTAB.Y(n2) = y + 1.0, NODTAB.Z(n2) = z + 12.5;
        const int words[6] = {n1, n2, 0, 1, 1, model::kTUBE};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(static_cast<std::size_t>(k), static_cast<std::size_t>(e)) = words[k - 1];
        ELMTAB.ELEMNO(static_cast<std::size_t>(e)) = e;
    }
    STRDAT.CGST(1, 1) = 75, STRDAT.CGST(2, 1) = 40, STRDAT.CGST(3, 1) = -15;
    STRDAT.POSN(1, 1) = 75, STRDAT.POSN(2, 1) = 40, STRDAT.POSN(3, 1) = -15;
    TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
    STRDAT.SMASS(1) = 5.5e7;
    STRDAT.STRINR(1, 1) = STRDAT.STRINR(4, 1) = STRDAT.STRINR(6, 1) = 1.0e11;
    WAVTAB.NWAVE = 10;
    for (int i = 1; i <= 10; ++i) {
        const auto w = static_cast<std::size_t>(i);
        const double T = 6.0 + i;
        WAVTAB.WVPRD(w) = T;
        WAVTAB.WVFRQ(w) = 2.0 * MODCON.PI / T;
        WAVTAB.WVAMP(w) = 0.15;
        WAVTAB.WVDIR(w) = 0.1 * i;
        WAVTAB.WVPHS(w) = 0.7 * i;
        CALCWN(WAVTAB.WVFRQ(w), WAVTAB.WVNUM(w));
        WAVTAB.WVLEN(w) = 2.0 * MODCON.PI / WAVTAB.WVNUM(w);
    }
}

int wetTubes() {
    double zmax = -1e9, zmin = 1e9;
    int wet = 0;
    for (int e = 1; e <= kTubes; ++e) {
        int ncs = 0;
        HLTUBE(1, e, ncs, zmax, zmin, 1);
        if (ncs != 7) ++wet;
    }
    ZERSFR();
    return wet;
}

// Allocation count when the step-1 results were printed last, and at the last print.
long gAfterStep1 = -1, gAtEnd = 0;

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    buildJacket();
    TSTEP.INTSCH = 1;
    TSTEP.ITIME = 1;
    TSTEP.NSTEPS = steps;
    TSEGS.SEGNST(1) = steps;
    TSEGS.SEGDT(1) = 0.05;
    TSTEP.DT.fill(0.05);
    const int wet = wetTubes();
    LaunchResultsEntries entries;
    entries.printedResults = [](int, double, double, int itime) {
        if (itime == 2 && gAfterStep1 < 0) gAfterStep1 = benchalloc::allocationCount();
        gAtEnd = benchalloc::allocationCount();
    };
    installLaunchResultsEntries(entries);
    IOUNIT.LPRINT = 0;  // no listing
    const Clock::time_point t0 = Clock::now();
    MDYNAM();
    const Clock::time_point t1 = Clock::now();
    const double loopUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double perTube = loopUs / (2.0 * steps * std::max(wet, 1));
    const long allocations = gAfterStep1 < 0 ? 0 : gAtEnd - gAfterStep1;
    std::printf("launch driver: %d tubes (%d wet at the start), 10 wave components, %d steps of 0.05 s\n", kTubes,
                wet, steps);
    std::printf("step loop %.1f ms; %.3f us per wet-tube evaluation; allocations after step 1: %ld\n",
                loopUs / 1000.0, perTube, allocations);
    std::printf("final heave %.6f m (checksum); fatal errors %d\n", STRDAT.POSN(3, 1), IOUNIT.NFATAL);
    std::printf("targets (3 us per wet-tube evaluation, no allocation after step 1): %s\n",
                perTube <= 3.0 && allocations == 0 ? "met" : "NOT met");
    return allocations == 0 ? 0 : 1;
}
