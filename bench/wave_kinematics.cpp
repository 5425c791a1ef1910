// The wave and current kinematics over a field of points: nanoseconds per call of
// CPWAVE, WAVELV, WAVKIN, WAVPRS and CURPRF for deep-water and finite-depth waves,
// and the heap allocations made inside the timed loops (there should be none).
//
//   bench_wave_kinematics [points]   (default 200000 points per wave)
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "jobcontrol/jobcom.h"
#include "loads/waves.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"


namespace {

using Clock = std::chrono::steady_clock;

// Takes a value from the point calls and is printed at the end, so the compiler cannot drop those
// calls as unused work.
double sink = 0.0;

// Sets ten waves with periods of 5 to 14 s. CALCWN is not passed the depth, so WDEPTH is stored
// before the loop, and the wave length is derived last from the number CALCWN has just filled in.
void fillWaves(double depth) {
    osk::MODCON.WDEPTH = depth;
    osk::WAVTAB.NWAVE = 10;
    for (int n = 1; n <= 10; ++n) {
        const double T = 4.0 + n;
        osk::WAVTAB.WVPRD(n) = T;
        osk::WAVTAB.WVFRQ(n) = 2.0 * osk::MODCON.PI / T;
        osk::WAVTAB.WVAMP(n) = 0.5;
        osk::WAVTAB.WVPHS(n) = 0.3 * n;
        osk::WAVTAB.WVDIR(n) = -1.0 + 0.2 * n;
        osk::CALCWN(osk::WAVTAB.WVFRQ(n), osk::WAVTAB.WVNUM(n));
        osk::WAVTAB.WVLEN(n) = 2.0 * osk::MODCON.PI / osk::WAVTAB.WVNUM(n);
    }
}

// Times one routine over all points for each of the ten waves. The ten CPWAVE calls fall inside
// the timed span, but the divisor counts point calls only (2,000,000 for 200,000 points), so their
// share shrinks as points are added. Allocations are added to the caller's total, not assigned.
template <class F>
double nsPerCall(const std::vector<std::array<double, 3>>& points, F&& call, long& allocations) {
    const long before = benchalloc::allocationCount();
    const auto t0 = Clock::now();
    for (int n = 1; n <= 10; ++n) {
        osk::CPWAVE(n);
        for (const auto& p : points) call(p);
    }
    const auto t1 = Clock::now();
    allocations += benchalloc::allocationCount() - before;
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / (10.0 * static_cast<double>(points.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    // A zero, negative or non-numeric argument gives one point, which keeps the divisions by the
    // size valid.
    std::vector<std::array<double, 3>> points(static_cast<std::size_t>(count > 0 ? count : 1));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(points.size());
        // As f goes from 0 to just under 1, z falls from 2 to nearly -43: a few points lie above z
        // = 0, and all stay above the bed at 50 m.
        points[i] = {200.0 * f - 100.0, 37.0 * std::sin(13.0 * f), -45.0 * f + 2.0};
    }
    osk::CURTAB.NCPRF = 3;
    osk::CURTAB.CPRFZ(1) = -50;
    osk::CURTAB.CPRFZ(2) = -20;
    osk::CURTAB.CPRFZ(3) = 0;
    osk::CURTAB.CPRFV(1) = 0.2;
    osk::CURTAB.CPRFV(2) = 0.6;
    osk::CURTAB.CPRFV(3) = 1.0;
    osk::TSTEP.TIMNOW = 12.3;
    osk::TSTEP.DT(4) = 0.05;
    osk::TSTEP.STAGE = 1;

    long allocations = 0;
    std::printf("%-28s %10s %10s\n", "routine (ns per call)", "deep", "finite");
    double results[5][2] = {};
    for (int form = 0; form < 2; ++form) {
        // By the deep-water length, about 1.56 T squared, the 14 s wave is some 306 m long: 1000 m
        // is far over half of that, 50 m well under.
        fillWaves(form == 0 ? 1000.0 : 50.0);
        results[0][form] = nsPerCall(
            points, [](const auto& p) { double e; osk::WAVELV(p, e); sink += e; }, allocations);
        results[1][form] = nsPerCall(
            points,
            [](const auto& p) {
                double e;
                std::array<double, 3> v, a;
                osk::WAVKIN(p, e, v, a);
                sink += e + v[0] + a[2];
            },
            allocations);
        results[2][form] = nsPerCall(
            points, [](const auto& p) { double s, d; osk::WAVPRS(p, s, d); sink += s + d; }, allocations);
        results[3][form] = nsPerCall(
            points, [](const auto& p) { std::array<double, 3> v; osk::CURPRF(p[2], v); sink += v[0]; }, allocations);
        const long before = benchalloc::allocationCount();
        const auto t0 = Clock::now();
        // Cycles through waves 1 to 10, 10,000 calls each.
        for (int r = 0; r < 100000; ++r) osk::CPWAVE(1 + r % 10);
        results[4][form] = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 100000.0;
        allocations += benchalloc::allocationCount() - before;
    }
    // The order must match the row indices of results used above.
    const char* names[5] = {"WAVELV", "WAVKIN", "WAVPRS", "CURPRF", "CPWAVE"};
    for (int i = 0; i < 5; ++i) std::printf("%-28s %10.1f %10.1f\n", names[i], results[i][0], results[i][1]);
    std::printf("heap allocations in the timed loops: %ld\n", allocations);
    std::printf("(checksum %.6g)\n", sink);
    // Only allocations decide the exit status; the timings do not.
    return allocations == 0 ? 0 : 1;
}
