// The per-step transformation results of the viewer file (VTFSTP) with three
// rocker pins, k = 7 results per step, in the binary and in the text form, on a
// moving jacket and barge with a turning rocker.  Prints the time per step of
// each form and the heap allocations made inside the timed loops.
//
//   bench_vtf_steps [steps]   (default 200000 binary steps; a tenth of them text)
//
// Targets (Release, one core): at most 2 us per step binary, 30 us text; no
// allocation per step.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "platform/recfile.h"
#include "results/vtfblk.h"
#include "results/vtflaunch.h"
#include "results/vtfwriter.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

void launchState(int steps) {
    JOBCOM.IPROG = 1;
    JOBCOM.IOPT(opt::VTFF) = 1;
    TRKDAT.NRPGIV = 3;
    for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = 1.0;
    const double pins[3][3] = {{1.5, 4.0, 0.2}, {1.0, 2.0, 0.5}, {0.5, 1.0, 0.5}};
    for (int p = 1; p <= 3; ++p)
        for (int i = 1; i <= 3; ++i) ROCKER.RPST(i, p) = pins[p - 1][i - 1];
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 3; ++i) STRDAT.CGST(i, s) = STRDAT.POSN(i, s) = 10.0 * s + i;
    TSTEP.POBT0(1) = -40.0;
    TSTEP.DT(4) = 0.05;
    TSTEP.NSTEPS = steps;
}

// Runs the steps 1..n; nanoseconds per step and the allocations in the loop.
double timeSteps(int n, long& allocations) {
    clearVtfLists();
    const long before = benchalloc::allocationCount();
    const auto t0 = Clock::now();
    for (int step = 1; step <= n; ++step) {
        LCONTC.ISTEP = step;
        LCONTC.ROKROT = 0.001 * (step % 700);
        STRDAT.POSN(1, 1) += 0.01;
        STRDAT.POSN(5, 1) = 0.0001 * step;
        STRDAT.POSN(5, 2) = -0.00005 * step;
        TSTEP.TIMNOW += TSTEP.DT(4);
        VTFSTP();
    }
    const auto t1 = Clock::now();
    allocations = benchalloc::allocationCount() - before;
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200000;
    char dir[] = "/tmp/osk_vtfbench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string binary = std::string(dir) + "/B.vtf", text = std::string(dir) + "/T.vtf";

    launchState(steps);
    JOBCOM.IOPT(opt::FORM) = 0;
    vtfCreate(binary, "bench");
    long warmUp = 0;
    timeSteps(steps / 10, warmUp);
    long binaryAllocations = 0;
    const double binaryNs = timeSteps(steps, binaryAllocations);
    vtfClose();

    JOBCOM.IOPT(opt::FORM) = 1;
    if (rf::open(IOUNIT.LVTF, {.name = text, .status = rf::OpenStatus::Unknown}) != 0) return 1;
    const int textSteps = steps / 10;
    timeSteps(textSteps / 10, warmUp);
    long textAllocations = 0;
    const double textNs = timeSteps(textSteps, textAllocations);
    rf::close(IOUNIT.LVTF);

    std::printf("per-step transformation results, k = 7 (the list of step times is made once, at step 1)\n");
    std::printf("  binary: %8.3f us per step over %d steps (target 2 us), allocations in the loop: %ld\n",
                binaryNs / 1000.0, steps, binaryAllocations);
    std::printf("  text:   %8.3f us per step over %d steps (target 30 us), allocations in the loop: %ld\n",
                textNs / 1000.0, textSteps, textAllocations);
    std::remove(binary.c_str());
    std::remove(text.c_str());
    rmdir(dir);
    return 0;
}
