// The element loops of the launch and the flotation over a generated structure
// of 6000 elements of every loaded type (plates mirrored in Y, TRAP and TRIA
// panels, discs, spheres, point buoys, prisms, tubes), about half of them wet,
// in one wave component and a uniform current.  Prints the time per element and
// evaluation of each loop and the heap allocations made inside the timed loops.
//
//   bench_element_loops [repeats]   (default 40 evaluations per figure)
//
// Targets (Release, one core): at most 3 us per element and evaluation in either
// loop; no allocation.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "loads/elemloop.h"
#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr int kGroups = 750;  // eight elements each
constexpr int kElements = 8 * kGroups;

int gNodes = 0;
int node(double x, double y, double z) {
    ++gNodes;
    NODTAB.NODNO(gNodes) = gNodes;
    NODTAB.X(gNodes) = x, NODTAB.Y(gNodes) = y, NODTAB.Z(gNodes) = z;
    return gNodes;
}

void element(int e, int type, int n1, int n2, int n3, int word4, int geo) {
    const int words[6] = {n1, n2, n3, word4, geo, type};
    for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, e) = words[k - 1];
    ELMTAB.ELEMNO(e) = e;
}

void build() {
    loadsUnitDefaults();
    MODCON.WDEPTH = 150.0;
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = kElements;
    STRDAT.NELTOT = kElements;
    MODCON.MAXE = kElements;
    STRDAT.ISYMX(1) = 2;
    const double p[7] = {1.2, 0.03, 0, 0, 0, 0.7, 1.0};
    for (int k = 1; k <= 7; ++k) GEOTAB.P(k, 1) = p[k - 1];
    GEOTAB.GEONO(1) = 1;
    GEOTAB.P1(2) = 2.0, GEOTAB.P6(2) = 0.3, GEOTAB.P7(2) = 1.0, GEOTAB.GEONO(2) = 2;  // sphere, prism length
    MATTAB.MATP1(1) = 800.0;
    int e = 0;
    for (int g = 0; g < kGroups; ++g) {
        const double x = 4.0 * (g % 30), y = 1.0 + 5.0 * (g / 30), z = -6.0 + (g % 5) * 2.5;  // dry to submerged
        const int a = node(x, y, z), b = node(x + 3, y, z), c = node(x + 3, y + 2, z + 1.5), d = node(x, y + 2, z + 1.5);
        const int t1 = node(x + 0.5, y + 1, z - 2), t2 = node(x + 3.5, y + 1.5, z + 2);
        element(++e, model::kQPPL, a, b, c, d, 1);
        element(++e, model::kTRAP, a, b, c, 0, 1);
        element(++e, model::kTRIA, a, c, d, 0, 1);
        element(++e, model::kDISC, t1, t2, 0, 0, 1);
        element(++e, model::kSPHE, c, 0, 0, 0, 2);
        element(++e, model::kPBOY, d, 0, 0, 1, 0);
        element(++e, model::kPRIS, a, b, d, 0, 2);
        element(++e, model::kTUBE, t1, t2, 0, 1, 1);
    }
    MODCON.NNODE = gNodes;
    STRDAT.CGST(1, 1) = 60, STRDAT.CGST(2, 1) = 60;
    STRDAT.POSN(1, 1) = 60, STRDAT.POSN(2, 1) = 60;
    TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = TSTEP.ZREF(3, 1) = 1.0;
    for (int i = 1; i <= 6; ++i) STRDAT.VEL(i, 1) = i <= 3 ? 0.3 * i : 0.005 * i;
    HYDFAC.UCURR(1) = 0.5;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = 9.0, WAVTAB.WVFRQ(1) = 2.0 * MODCON.PI / 9.0, WAVTAB.WVAMP(1) = 1.0;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2.0 * MODCON.PI / WAVTAB.WVNUM(1);
}

struct Counts {
    long visits = 0, wet = 0;
};
void count(const ElementVisit& v, void* context) {
    Counts& c = *static_cast<Counts*>(context);
    ++c.visits;
    if (v.NCS != 7 && v.NCS != 0 && v.NCS != 14) ++c.wet;
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    build();
    Counts launch, flotation;
    const long before = benchalloc::allocationCount();
    auto t0 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        TSTEP.STAGE = r % 2;
        ZERSFR();
        double zmax = STRDAT.POSN(3, 1), zmin = zmax;
        launchElementLoop(1, zmax, zmin, count, &launch);
        TSTEP.TIMNOW += 0.05;
    }
    auto t1 = Clock::now();
    const double launchNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(launch.visits);
    t0 = Clock::now();
    for (int r = 0; r < repeats; ++r) {
        FRCSUM.HSTF.fill(0.0), FRCSUM.DRGF.fill(0.0), FRCSUM.AMIF.fill(0.0);
        clearWaterplaneSums();
        double zmax = STRDAT.POSN(3, 1), zmin = zmax;
        flotationElementLoop(1, 1, zmax, zmin, count, &flotation);
    }
    t1 = Clock::now();
    const double flotationNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(flotation.visits);
    const long allocations = benchalloc::allocationCount() - before;
    std::printf("element loops over %d elements (plates on two copies), %d evaluations each\n", kElements, repeats);
    std::printf("%-10s %10s %10s %18s\n", "loop", "visits", "wet", "ns per element");
    std::printf("%-10s %10ld %10ld %18.0f\n", "launch", launch.visits, launch.wet, launchNs);
    std::printf("%-10s %10ld %10ld %18.0f\n", "flotation", flotation.visits, flotation.wet, flotationNs);
    std::printf("allocations inside the loops %ld; hydrostatic total %.6g N (checksum)\n", allocations,
                FRCSUM.HSTF(3));
    const bool within = launchNs <= 3000.0 && flotationNs <= 3000.0 && allocations == 0;
    std::printf("targets (3 us per element and evaluation, no allocation): %s\n", within ? "met" : "NOT met");
    return allocations == 0 ? 0 : 1;
}
