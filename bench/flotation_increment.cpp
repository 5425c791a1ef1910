// One equilibrium increment of the flotation analysis on a generated floating
// space frame of 4,000 tubes: 400 columns through the water plane, 1,800
// submerged and 1,800 dry braces, with the mass that floats it with its centre
// of gravity at Z = 0 (the columns 20 m deep).  Each run starts 0.5 m above
// that equilibrium and runs the whole driver (first pass with its record, the
// report pass).  Prints the median time per increment, the evaluation passes
// and the heap allocations inside the timed runs.  The iteration lines are
// switched off (option NPIT): each run starts a new listing page, and the page
// heading builds its texts on the heap.
//
//   bench_flotation_increment [runs]   (default 20)
//
// Target (Release, one core): below 50 ms per increment, no allocation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "flotation/driver.h"
#include "flotation/flotation.h"
#include "flotation/geometry.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/elemloop.h"
#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/vtfupe.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 400, kBraces = 1800;
constexpr int kElements = kColumns + 2 * kBraces;

int gNodes = 0;
int node(double x, double y, double z) {
    ++gNodes;
    NODTAB.NODNO(gNodes) = gNodes;
    NODTAB.X(gNodes) = x, NODTAB.Y(gNodes) = y, NODTAB.Z(gNodes) = z;
    return gNodes;
}

void tube(int e, int n1, int n2, int geometry) {
    const int words[6] = {n1, n2, 0, 1, geometry, model::kTUBE};
    for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, e) = words[k - 1];
    ELMTAB.ELEMNO(e) = e;
}

void build() {
    loadsUnitDefaults();
    MODCON.WDEPTH = 300.0;
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = kElements;
    STRDAT.NELTOT = kElements;
    MODCON.MAXE = kElements;
    GEOTAB.P1(1) = 2.0, GEOTAB.P2(1) = 0.02, GEOTAB.GEONO(1) = 1;  // columns
    GEOTAB.P1(2) = 0.5, GEOTAB.P2(2) = 0.02, GEOTAB.GEONO(2) = 2;  // braces
    // Model axes: centre of gravity at the origin; columns from -20 to +10 on a
    // 20 x 20 grid of 6 m; braces along x between neighbouring column lines at
    // -15 (wet) and +8 (dry).
    int e = 0;
    
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const double x = 6.0 * i - 57.0, y = 6.0 * j - 57.0;
            tube(++e, node(x, y, -20.0), node(x, y, 10.0), 1);
        }
    for (int level = 0; level < 2; ++level) {
        const double z = level == 0 ? -15.0 : 8.0;
        for (int k = 0; k < kBraces; ++k) {
            const double x = 6.0 * (k % 19) - 57.0, y = 6.0 * ((k / 19) % 20) - 57.0 + 0.5 * (k / 380);
            tube(++e, node(x, y, z), node(x + 6.0, y, z), 2);
        }
    }
    MODCON.NNODE = gNodes;
    for (int i = 1; i <= 3; ++i) TSTEP.XREF(i, 1) = TSTEP.YREF(i, 1) = TSTEP.ZREF(i, 1) = 0.0;
    TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;

    // The mass that floats it at the chosen draft: its buoyancy there.
    STRDAT.POSN(3, 1) = 0.0;
    clearWaterplaneSums();
    FRCSUM.HSTF.fill(0.0);
    double zmax = 0.0, zmin = 0.0;
    flotationElementLoop(1, 1, zmax, zmin);
    const double mass = FRCSUM.HSTF(3) / MODCON.GRAVTY;
    STRDAT.SMASS(1) = mass;
    const double inertia = mass * 30.0 * 30.0;
    STRDAT.STRINR(1, 1) = STRDAT.STRINR(4, 1) = STRDAT.STRINR(6, 1) = inertia;

    for (int i = 1; i <= 6; ++i) {
        ITCTRL.AMAXMV(i, 1) = i <= 3 ? 2.0 : 0.025;
        ITCTRL.AMAXER(i, 1) = i <= 3 ? 0.02 : 0.001;
    }
    ITCTRL.MAXNIT = 100;
    NANAL = 1;
    const int words[10] = {1, 0, 1, 1, 1, 1, 0, 0, 0, 0};
    for (int w = 1; w <= 10; ++w) NADEFS(w, 1) = words[w - 1];
    JOBCOM.IOPT(opt::NPIT) = 1;
}

void start() {
    for (int i = 1; i <= 6; ++i) STRDAT.POSN(i, 1) = 0.0;
    STRDAT.POSN(3, 1) = 0.5;
    flotation::matrixFromAngles(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    IOUNIT.LPRINT = 41;
    IOUNIT.NSD4 = 44;
    if (rf::open(IOUNIT.LPRINT, {.name = "/dev/null", .status = rf::OpenStatus::Unknown}) != 0 ||
        rf::open(IOUNIT.NSD4, {.name = "", .status = rf::OpenStatus::Scratch, .form = rf::Form::Unformatted}) != 0) {
        std::printf("cannot open the listing or the backing file\n");
        return 2;
    }
    build();
    start();
    MFLOAT();  // warm-up: format caches, trace look-ups
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    const long before = benchalloc::allocationCount();
    for (int r = 0; r < runs; ++r) {
        start();
        const auto t0 = Clock::now();
        MFLOAT();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const long allocations = benchalloc::allocationCount() - before;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("flotation increment: %d tubes (%d through the water plane), %d runs\n", kElements, kColumns, runs);
    std::printf("median %.2f ms per increment; %d evaluation passes; final Z %.4f (equilibrium 0.0000)\n", median,
                static_cast<int>(FLTREC.ITREC(1)), STRDAT.POSN(3, 1));
    std::printf("allocations inside the runs %ld; fatal errors %d\n", allocations, IOUNIT.NFATAL);
    const bool met = median < 50.0 && allocations == 0;
    std::printf("targets (below 50 ms, no allocation): %s\n", met ? "met" : "NOT met");
    rf::close_all();
    return allocations == 0 && IOUNIT.NFATAL == 0 ? 0 : 1;
}
