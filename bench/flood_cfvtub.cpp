// The internal free surface of flooded members (CFVTUB) in its free-surface mode
// (1) and its force mode (0), on a single inclined tube and on a supermember of
// three inclined tubes, on a structure that pitches a little from call to call so
// that the level table is built afresh every time.  Prints the time per call and
// the heap allocations inside the timed loops.
//
//   bench_flood_cfvtub [calls]   (default 20000 calls per figure)
//
// Target (Release, one core): at most 20 us per call; no allocation.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "alloc_counter.h"
#include "flooding/fldtables.h"
#include "flooding/floodstep.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "jobcontrol/runfiles.h"
#include "model/tables.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

// Member k of type `type` from a to b, inner diameter 1.2, joining `master`.
int addMember(int k, int type, const double (&a)[3], const double (&b)[3], int master) {
    const int e = ++MODCON.MAXE;
    ELMTAB.ELEM(3, e) = k;
    ELMTAB.ELEM(6, e) = type == 2 ? model::kVTUB : model::kTUBE;
    const double L = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    const double v = MODCON.PI / 4.0 * 1.2 * 1.2 * L;
    for (int i = 1; i <= 3; ++i) {
        cfcoor(i, 1, k) = a[i - 1];
        cfcoor(i, 2, k) = b[i - 1];
    }
    CFPROP(1, master) += v;
    CFPROP(4, k) = v;
    CFPROP(5, k) = 1025.0 * v;
    CFPROP(6, k) = L;
    CFPROP(7, k) = 1.2;
    CFPROP(8, k) = 1025.0;
    ICFPAR(1, k) = type;
    ICFPAR(7, k) = type == 3 ? 0 : 1;
    if (type == 3) ++ICFPAR(7, master);
    ICFPAR(8, k) = master;
    return e;
}

void setUp() {
    STRDAT.NSTRUC = 1;
    MODCON.GRAVTY = sp(9.81);
    STRDAT.CGST(1, 1) = STRDAT.POSN(1, 1) = 10.0;
    STRDAT.CGST(3, 1) = STRDAT.POSN(3, 1) = -8.0;
}

// The structure pitched by angle a about Y.
void pitch(double a) {
    const double c = std::cos(a), s = std::sin(a);
    TSTEP.XREF(1, 1) = c, TSTEP.XREF(2, 1) = 0.0, TSTEP.XREF(3, 1) = -s;
    TSTEP.YREF(1, 1) = 0.0, TSTEP.YREF(2, 1) = 1.0, TSTEP.YREF(3, 1) = 0.0;
    TSTEP.ZREF(1, 1) = s, TSTEP.ZREF(2, 1) = 0.0, TSTEP.ZREF(3, 1) = c;
}

double perCall(int element, int member, int mode, int calls, long& allocations) {
    const long before = benchalloc::allocationCount();
    const auto t0 = Clock::now();
    for (int i = 0; i < calls; ++i) {
        pitch(0.02 * std::sin(0.01 * i));
        RCFVAR(1, member) = CFPROP(1, member) * (0.05 + 0.9 * (i % 97) / 96.0);
        int code = 0;
        CFVTUB(mode, 1, element, code);
    }
    const auto t1 = Clock::now();
    allocations += benchalloc::allocationCount() - before;
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    setUp();
    const int single = addMember(1, 2, {0, 0, -14}, {12, 0, -9}, 1);
    const int chain = addMember(2, 2, {0, 4, -14}, {6, 4, -12}, 2);
    addMember(3, 3, {6, 4, -12}, {12, 4, -7}, 2);
    addMember(4, 3, {12, 4, -7}, {15, 4, -1}, 2);
    long allocations = 0;
    const double single1 = perCall(single, 1, 1, calls, allocations);
    const double single0 = perCall(single, 1, 0, calls, allocations);
    const double chain1 = perCall(chain, 2, 1, calls, allocations);
    const double chain0 = perCall(chain, 2, 0, calls, allocations);
    std::printf("CFVTUB, %d calls each (target 20 us per call)\n", calls);
    std::printf("  single tube        mode 1 %8.2f us   mode 0 %8.2f us\n", single1, single0);
    std::printf("  three-tube chain   mode 1 %8.2f us   mode 0 %8.2f us\n", chain1, chain0);
    std::printf("  fatal errors %d, allocations in the timed loops %ld\n", IOUNIT.NFATAL, allocations);
    return 0;
}
