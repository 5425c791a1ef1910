// The flooding of a valve-flooded member over launch time steps of 0.1 s, as the
// launch driver calls it: the stage call (CFVTUB, CFBOPV), then for each flooding
// sub-step two passes of CFVTUB, CFBOPV and CFIINV.  The member is a vertical
// tube of 2 m bore from z = -30 to z = -10, held still, its valves opened at 0 s:
//   1. no pump, flood valve 0.4 m, vent as wide as the bore, from dry;
//   2. a pressure pump (5.0E5 Pa) on a 2.0 m vent, flood valve 0.4 m, half full;
//   3. a rate pump (1 m3/s at one atmosphere), likewise, half full;
//   4. no pump, both valves as wide as the bore, from dry.
// Prints the time per time step and the heap allocations inside the timed loop
// of each case.
//
//   bench_flood_valve_step [steps]   (default 3000 steps per case)
//
// Target (Release, one core): at most 25 us per time step; no allocation, but for
// the message writer's reused line growing once on the first long message of the
// process (the pressure pump's vent gas passing Mach 0.5 warns, 2 allocations).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "flooding/fldtables.h"
#include "flooding/floodstep.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr double kBottom = -30.0, kTop = -10.0, kBore = 2.0;
// The valves' wall nodes and pipe ends: the flood valve at the bottom, its pipe
// end 1 below; the vent 0.5 below the top, its pipe end 1 above that.
constexpr double kFloodWall = -30.0, kFloodPipe = -31.0, kVentWall = -10.5, kVentPipe = -9.5;
constexpr double kFloodLoss = 3.0, kVentLoss = 2.5, kGasDensity = 1.2224455;
constexpr double kDt = 0.1;

struct Case {
    const char* name;
    double floodD, ventD;
    double full;      // per cent flooded at the start, the gas at one atmosphere
    double pressure;  // pump pressure (Pa), 0 for none
    double rate;      // pump rate (m3/s at one atmosphere), 0 for none
};

// A fresh run holding the case's member alone, structure 1 at rest at the
// origin; returns the member's element.
int build(const Case& c) {
    resetRunState();
    IOUNIT.LPRINT = 0;  // no listing
    JOBCOM.IPROG = 1;
    MODCON.RHOW = 1025.0;
    MODCON.GRAVTY = sp(9.81);
    STRDAT.NSTRUC = 1;
    for (int i = 1; i <= 3; ++i) {
        TSTEP.XREF(i, 1) = i == 1 ? 1.0 : 0.0;
        TSTEP.YREF(i, 1) = i == 2 ? 1.0 : 0.0;
        TSTEP.ZREF(i, 1) = i == 3 ? 1.0 : 0.0;
    }
    FLDCON(3) = sp(2116.224) * sp(47.88028);  // one atmosphere, Pa
    FLDCON(4) = 335.0;
    TSTEP.DT(4) = kDt;
    TSTEP.TIMNOW = 0.0;

    const int water = ++MODCON.NMAT;
    MATTAB.MATNO(water) = 1;
    MATTAB.MATP1(water) = 1025.0;
    const int geo = ++MODCON.NGEOM;
    GEOTAB.GEONO(geo) = 1;
    GEOTAB.GEOTYP(geo) = model::kVTUB;
    GEOTAB.P(1, geo) = kBore;
    const double ends[2] = {kBottom, kTop};
    for (int n = 1; n <= 2; ++n) {
        NODTAB.NODNO(++MODCON.NNODE) = 100 + n;
        NODTAB.Z(MODCON.NNODE) = ends[n - 1];
    }

    const int k = 1;
    FLDTAB.IELFL1 = MODCON.MAXE + 1;
    const int e = ++MODCON.MAXE;
    ELMTAB.ELEMNO(e) = 1001;
    ELMTAB.ELEM(1, e) = 1;
    ELMTAB.ELEM(2, e) = 2;
    ELMTAB.ELEM(3, e) = k;
    ELMTAB.ELEM(4, e) = water;
    ELMTAB.ELEM(5, e) = geo;
    ELMTAB.ELEM(6, e) = model::kVTUB;
    const double length = kTop - kBottom;
    const double volume = MODCON.PI / 4.0 * kBore * kBore * length;
    const double points[6] = {kBottom, kTop, kFloodWall, kFloodPipe, kVentWall, kVentPipe};
    for (int p = 1; p <= 6; ++p) cfcoor(3, p, k) = points[p - 1];
    CFPROP(1, k) = volume;
    CFPROP(4, k) = volume;
    CFPROP(5, k) = 1025.0 * volume;
    CFPROP(6, k) = length;
    CFPROP(7, k) = kBore;
    CFPROP(8, k) = 1025.0;
    CFPROP(9, k) = kGasDensity;
    CFPROP(10, k) = c.floodD;
    CFPROP(11, k) = kFloodLoss;
    CFPROP(12, k) = c.ventD;
    CFPROP(13, k) = kVentLoss;
    ICFPAR(1, k) = 2;
    ICFPAR(4, k) = 1;
    ICFPAR(7, k) = 1;
    ICFPAR(8, k) = k;
    ICFPAR(9, k) = 1;
    ICFPAR(10, k) = 1;
    NCFMEM(1, 1) = 1;
    FLDNAM(k) = "PUMP1";
    RCFPAR(7, k) = c.pressure;
    RCFPAR(8, k) = c.rate;
    RCFVAR(1, k) = c.full / 100.0 * volume;
    RCFVAR(3, k) = 1.0 - c.full / 100.0;
    buildFloodGroups(1);
    // Both valves open at 0 s.
    FLDTAB.NVLVEV = 2;
    for (int v = 1; v <= 2; ++v) {
        FLDTAB.VLVTIM(v) = 0.0;
        FLDTAB.VLVMEM(v) = k;
        FLDTAB.VLVNUM(v) = v - 1;
        FLDTAB.VLVNEW(v) = 1;
    }
    return floodedMemberElement(1, 1);
}

// The member's free surface, then the valve flows; within a sub-step, then the
// integration of the member over it.
void floodingPass(int element, bool integrate) {
    int code = 0;
    CFVTUB(1, 1, element, code);
    CFBOPV();
    if (integrate) CFIINV();
}

// One launch time step of the flooding routines: the stage call, then two passes
// per sub-step.
void step(int element) {
    startFloodSubSteps(kDt, 0.1);
    FLDSUB.ISUB = 0;
    TSTEP.STAGE = 0;
    floodingPass(element, false);
    for (int n = 1; n <= FLDSUB.NSUB; ++n) {
        FLDSUB.ISUB = n;
        floodingPass(element, true);
        floodingPass(element, true);
    }
    TSTEP.TIMNOW += kDt;
}

// Runs the case; the time per step, the allocations in the timed loop and the
// member's per cent flooded at the end.
double perStep(const Case& c, int steps, long& allocations, double& fullAtEnd) {
    const int element = build(c);
    const long before = benchalloc::allocationCount();
    const auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) step(element);
    const auto t1 = Clock::now();
    allocations = benchalloc::allocationCount() - before;
    fullAtEnd = 100.0 * RCFVAR(1, 1) / CFPROP(1, 1);
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const Case cases[] = {
        {"no pump, flood 0.4, vent 2.0, dry", 0.4, 2.0, 0.0, 0.0, 0.0},
        {"pressure pump 5.0E5, flood 0.4, vent 2.0, half", 0.4, 2.0, 50.0, 5.0E5, 0.0},
        {"rate pump 1 m3/s, flood 0.4, vent 2.0, half", 0.4, 2.0, 50.0, 0.0, 1.0},
        {"no pump, flood 2.0, vent 2.0, dry", 2.0, 2.0, 0.0, 0.0, 0.0},
    };
    std::printf("valve-flooded member, %d steps of %.1f s each (target 25 us per step)\n", steps, kDt);
    long allocations = 0;
    int fatal = 0;
    for (const Case& c : cases) {
        double full = 0.0;
        long caseAllocations = 0;
        const double us = perStep(c, steps, caseAllocations, full);
        fatal += IOUNIT.NFATAL;
        allocations += caseAllocations;
        std::printf("  %-48s %8.3f us per step   %ld allocations   %6.2f %% full at the end\n", c.name, us,
                    caseAllocations, full);
    }
    std::printf("  fatal errors %d, allocations in the timed loops %ld\n", fatal, allocations);
    return 0;
}
