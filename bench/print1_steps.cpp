// The per-step printed results (PRINT1) of three structures with 22 series each
// and 70 print nodes, the results file on (so the history store is filled).
// Prints the time per printed step and per other step (three structures each)
// and the heap allocations made inside the timed loops.
//
//   bench_print1_steps [steps]   (default 20000)
//
// Targets (Release, one core): at most 100 us per printed step, 5 us per other
// step; no allocation per step.  Every printed step here starts a page for each
// structure (46 lines each), and the page heading of the listing makes two
// strings per page: those six are the allocations the printed steps show.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/thist.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

void launchState(int steps) {
    JOBCOM.IPROG = 1;
    JOBCOM.IOPT(opt::VTFF) = 1;
    JOBCOM.TITLE = "PRINTED RESULTS BENCHMARK";
    STRDAT.NSTRUC = 3;
    TSTEP.NSTEPS = steps;
    TRKDAT.NRPGIV = 3;
    RKRDAT.NROKIN = 2;
    RKRDAT.NCNPT = 1;
    RKRDAT.NCONST = 1;
    for (int p = 1; p <= 3; ++p) ROCKER.RPST(3, p) = 0.1, ROCKER.RPST(1, p) = 1.5;
    for (int s = 1; s <= 3; ++s) {
        STRDAT.SMASS(s) = 1000.0 * s;
        for (int i = 1; i <= 3; ++i) {
            TSTEP.TR(i, s, i) = 1.0;
            STRDAT.POSN(i, s) = 10.0 * s + i;
        }
    }
    for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = LCONTC.RAJT(i, i) = LCONTC.RABT(i, i) = CONFRM.CONAX(1)(i, i) = 1.0;
    // 70 nodes: 24 on the jacket, 23 on each barge; switches: 22 series each.
    for (int n = 1; n <= 70; ++n) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = 1000 + n;
        NODTAB.X(i) = 0.1 * n;
        TSTEP.PRNNOD(n) = i;
        TSTEP.PRNSTR(n) = n <= 24 ? 1 : n <= 47 ? 2 : 3;
    }
    PRSEL.NPRNOD(1) = 24, PRSEL.NPRNOD(2) = 23, PRSEL.NPRNOD(3) = 23;
    TRKDAT.CONREC(2, 1) = 1, TRKDAT.CONREC(3, 1) = 2, TRKDAT.CONREC(6, 1) = 3, TRKDAT.CONREC(7, 1) = 4;
    for (int s = 1; s <= 3; ++s) {
        for (int k = 1; k <= 50; ++k) IOPR(k, s) = 0;
        for (int k = 1; k <= 22; ++k) IOPR(k, s) = 1;
        for (int k = 47; k <= 49; ++k) IOPR(k, s) = 1;
    }
    PRSEL.NODVAL.allocate(12, 24, 3);
    PRSEL.THSTOR.allocate(6 * 22 + 12 * 24, static_cast<std::size_t>(steps), 3);
    PRTRES.NPLINE = 55;
}

// Runs records first..first+n-1 (three structures each, predictor stage) with
// the given print interval; nanoseconds per step and the allocations in the loop.
double timeSteps(int first, int n, int nprev, long& allocations) {
    PRSEL.NPREV = nprev;
    const long before = benchalloc::allocationCount();
    const auto t0 = Clock::now();
    for (int rec = first; rec < first + n; ++rec) {
        LCONTC.ISTEP = rec;
        TSTEP.ITIME = rec;
        TSTEP.TIMNOW = 0.05 * (rec - 1);
        LCONTC.ROKROT = 0.001 * (rec % 300);
        STRDAT.POSN(1, 1) += 0.01;
        for (int s = 1; s <= 3; ++s) PRINT1(s, 1.0, -20.0, rec);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    allocations = benchalloc::allocationCount() - before;
    return ns / n;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(std::atoi(argv[1]), 10) : 20000;
    char dir[] = "/tmp/osk_bench_print1_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string listing = std::string(dir) + "/listing.txt";
    IOUNIT.LPRINT = 41;
    if (rf::open(IOUNIT.LPRINT, {.name = listing, .status = rf::OpenStatus::Unknown}) != rf::kOk) return 1;
    PAGHDR();
    launchState(2 * steps);
    long warmAlloc = 0, printAlloc = 0, quietAlloc = 0;
    timeSteps(1, 10, 1, warmAlloc);  // sizes the per-run tables once
    const double printed = timeSteps(11, steps / 2, 1, printAlloc);
    // With an interval beyond the steps only the first of them prints.
    const double quiet = timeSteps(steps / 2 + 12, steps, 10 * steps, quietAlloc);
    rf::close(IOUNIT.LPRINT);
    std::remove(listing.c_str());
    rmdir(dir);
    std::printf("PRINT1, 3 structures x 22 series, 70 print nodes\n");
    std::printf("  printed step: %8.2f us (target 100)   allocations in loop: %ld\n", printed / 1000.0, printAlloc);
    std::printf("  other step:   %8.2f us (target 5)     allocations in loop: %ld\n", quiet / 1000.0, quietAlloc);
    return 0;
}
