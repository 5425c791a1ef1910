// The tube load chain (HLTUBE, CLTBDC, DATUBE, SSTUBE) over a generated lattice of
// 5000 tubes - a third dry, a third through the surface, a third submerged - on a
// moving structure in a uniform current and a current profile.  Prints the time
// per wet tube and stage with 1 and with 10 wave components, per dry tube, and
// the heap allocations made inside the timed loops.
//
//   bench_tube_chain [repeats]   (default 40 passes over the lattice per figure)
//
// Targets (Release, one core): at most 2 us per wet tube with one component, 5 us
// with ten, 0.3 us per dry tube; no allocation.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "jobcontrol/jobcom.h"
#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/tubeloads.h"
#include "loads/tubimm.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"


namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr int kTubes = 5000;

void buildLattice() {
    loadsUnitDefaults();
    MODCON.WDEPTH = 150.0;
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = kTubes;
    STRDAT.NELTOT = kTubes;
    MODCON.MAXE = kTubes;
    MODCON.NNODE = 2 * kTubes;
    GEOTAB.GEONO(1) = 1;
    GEOTAB.GEOTYP(1) = model::kTUBE;
    GEOTAB.P1(1) = 1.2, GEOTAB.P2(1) = 0.03, GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    for (int e = 1; e <= kTubes; ++e) {
        const int kind = (e - 1) % 3;  // 0 dry, 1 through the surface, 2 submerged
        const double x = 3.0 * ((e - 1) % 50), y = 4.0 * ((e - 1) / 50 % 40);
        const double zBase = kind == 0 ? 6.0 : kind == 1 ? -4.0 : -30.0 - (e % 7);
        const double rise = kind == 1 ? 8.0 : 2.0 + (e % 5);
        const int n1 = 2 * e - 1, n2 = 2 * e;
        NODTAB.NODNO(n1) = n1, NODTAB.NODNO(n2) = n2;
        NODTAB.X(n1) = x, NODTAB.Y(n1) = y, NODTAB.Z(n1) = zBase;
        NODTAB.X(n2) = x + 6.0, NODTAB.Y(n2) = y + 2.0, NODTAB.Z(n2) = zBase + rise;
        const int words[6] = {n1, n2, 0, 1, 1, model::kTUBE};
        for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(static_cast<std::size_t>(k), static_cast<std::size_t>(e)) = words[k - 1];
        ELMTAB.ELEMNO(static_cast<std::size_t>(e)) = e;
    }
    // A moving, turning structure with its centre of gravity inside the lattice.
    STRDAT.CGST(1, 1) = 75, STRDAT.CGST(2, 1) = 80, STRDAT.CGST(3, 1) = -10;
    STRDAT.POSN(1, 1) = 75, STRDAT.POSN(2, 1) = 80, STRDAT.POSN(3, 1) = -10;
    TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
    for (int i = 1; i <= 6; ++i) {
        STRDAT.VEL(static_cast<std::size_t>(i), 1) = i <= 3 ? 0.5 * i : 0.01 * i;
        STRDAT.ACC(static_cast<std::size_t>(i), 1) = 0.05 * i;
    }
    HYDFAC.UCURR(1) = 0.4, HYDFAC.UCURR(2) = -0.2;
    CURTAB.NCPRF = 3;
    const double z[3] = {-100, -20, 0}, v[3] = {0.1, 0.5, 0.9}, d[3] = {0.2, 0.4, 0.6};
    for (int i = 1; i <= 3; ++i)
        CURTAB.CPRFZ(static_cast<std::size_t>(i)) = z[i - 1], CURTAB.CPRFV(static_cast<std::size_t>(i)) = v[i - 1],
        CURTAB.CPRFD(static_cast<std::size_t>(i)) = d[i - 1];
}

void waves(int n) {
    WAVTAB.NWAVE = n;
    for (int i = 1; i <= n; ++i) {
        const double T = 6.0 + i;
        WAVTAB.WVPRD(static_cast<std::size_t>(i)) = T;
        WAVTAB.WVFRQ(static_cast<std::size_t>(i)) = 2.0 * MODCON.PI / T;
        WAVTAB.WVAMP(static_cast<std::size_t>(i)) = 1.5 / n;
        WAVTAB.WVDIR(static_cast<std::size_t>(i)) = 0.1 * i;
        WAVTAB.WVPHS(static_cast<std::size_t>(i)) = 0.7 * i;
        CALCWN(WAVTAB.WVFRQ(static_cast<std::size_t>(i)), WAVTAB.WVNUM(static_cast<std::size_t>(i)));
        WAVTAB.WVLEN(static_cast<std::size_t>(i)) = 2.0 * MODCON.PI / WAVTAB.WVNUM(static_cast<std::size_t>(i));
    }
}

struct Figures {
    double wetNs = 0, dryNs = 0;
    int wet = 0, dry = 0;
    long allocations = 0;
};

// Splits the lattice into wet and dry tubes at the current state, then times the
// chain over each, both stages, `repeats` passes.
Figures run(int repeats) {
    std::vector<int> wet, dry;
    double zmax = -1e9, zmin = 1e9;
    for (int e = 1; e <= kTubes; ++e) {
        int ncs = 0;
        HLTUBE(1, e, ncs, zmax, zmin, 1);
        (ncs == 7 ? dry : wet).push_back(e);
    }
    Figures f;
    f.wet = static_cast<int>(wet.size());
    f.dry = static_cast<int>(dry.size());
    const long before = benchalloc::allocationCount();
    auto t0 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (int stage = 0; stage <= 1; ++stage) {
            TSTEP.STAGE = stage;
            ZERSFR();
            for (int e : wet) {
                int ncs = 0;
                HLTUBE(1, e, ncs, zmax, zmin, 1);
                if (ncs == 7 || tubeChainSkipped(1)) continue;
                CLTBDC(1, e);
                DATUBE(1, e, ncs);
                SSTUBE();
            }
        }
        TSTEP.TIMNOW += 0.1;
    }
    auto t1 = Clock::now();
    f.wetNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / (2.0 * repeats * std::max(f.wet, 1));
    t0 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        for (int stage = 0; stage <= 1; ++stage) {
            TSTEP.STAGE = stage;
            for (int e : dry) {
                int ncs = 0;
                HLTUBE(1, e, ncs, zmax, zmin, 1);
            }
        }
    }
    t1 = Clock::now();
    f.dryNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / (2.0 * repeats * std::max(f.dry, 1));
    f.allocations = benchalloc::allocationCount() - before;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    buildLattice();
    std::printf("tube chain over %d tubes, both stages, %d passes\n", kTubes, repeats);
    std::printf("%-12s %8s %8s %16s %16s %12s\n", "components", "wet", "dry", "ns per wet tube", "ns per dry tube",
                "allocations");
    long allocations = 0;
    bool within = true;
    for (int n : {1, 10}) {
        waves(n);
        const Figures f = run(repeats);
        std::printf("%-12d %8d %8d %16.0f %16.0f %12ld\n", n, f.wet, f.dry, f.wetNs, f.dryNs, f.allocations);
        allocations += f.allocations;
        within = within && f.wetNs <= (n == 1 ? 2000.0 : 5000.0) && f.dryNs <= 300.0;
    }
    std::printf("hydrostatic total %.6g N (checksum); allocations of the whole program %ld\n", FRCSUM.HSTF(3),
                benchalloc::allocationCount());
    std::printf("targets (2 us / 5 us per wet tube, 0.3 us per dry tube, no allocation): %s\n",
                within && allocations == 0 ? "met" : "NOT met");
    return allocations == 0 ? 0 : 1;
}
