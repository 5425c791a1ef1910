// One picture of a generated space frame of outlined tubes (symbol 2) with full
// masking, drawn through the image driver onto the null device: four levels of a
// square grid in plan, every edge a tube, the picture width scaled to the plan.
// Prints, per size, the picture's time and the segments handed to the drawing
// layer per second, then the ratio of the two pictures' times.
//
//   bench_plot_frame [small] [large]   (tubes, default 6000 and 60000)
//
// Targets (Release, one core): the ratio at most 15, the large picture under 60 s.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "plotting/plotjob.h"
#include "plotting/pltcom.h"

namespace {

using namespace osk;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 4;
constexpr double kBay = 10.0;
constexpr double kDiameter = 0.5;

// Tubes of an n by n grid in plan on kLevels levels.
int tubesOf(int n) { return kLevels * 2 * n * (n - 1) + n * n * (kLevels - 1); }

int nodeAt(int n, int i, int j, int k) { return 1 + i + n * (j + n * k); }

void addTube(int a, int b) {
    const auto e = static_cast<std::size_t>(++STRDAT.NELTOT);
    ELMTAB.ELEM(1, e) = a;
    ELMTAB.ELEM(2, e) = b;
    ELMTAB.ELEM(5, e) = 1;
    ELMTAB.ELEM(6, e) = model::kTUBE;
    NELPLT(e) = 2;
}

// Builds the frame and the picture; returns the segments the tubes hand over.
long long setUp(int n) {
    resetRunState();
    int size = 0, status = 0, parameter = 0;
    DVCESL("CALCOMP", size, status, parameter);
    JOBCOM.IOPT(opt::FMSK) = 1;
    MODCON.NNODE = n * n * kLevels;
    for (int k = 0; k < kLevels; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const auto c = static_cast<std::size_t>(nodeAt(n, i, j, k));
                NODTAB.NODNO(c) = static_cast<int>(c);
                NODTAB.X(c) = kBay * i;
                NODTAB.Y(c) = kBay * j;
                NODTAB.Z(c) = kBay * k;
            }
    GEOTAB.P1(1) = kDiameter;
    MODCON.NGEOM = 1;
    for (int k = 0; k < kLevels; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (i + 1 < n) addTube(nodeAt(n, i, j, k), nodeAt(n, i + 1, j, k));
                if (j + 1 < n) addTube(nodeAt(n, i, j, k), nodeAt(n, i, j + 1, k));
                if (k + 1 < kLevels) addTube(nodeAt(n, i, j, k), nodeAt(n, i, j, k + 1));
            }
    STRDAT.NSTRUC = 1;
    STRDAT.NELS(1) = STRDAT.NELTOT;
    for (std::size_t s = 1; s <= 3; ++s) TSTEP.XREF(1, s) = TSTEP.YREF(2, s) = TSTEP.ZREF(3, s) = 1.0;
    // An oblique view of the plan's centre, the width the plan's diagonal.
    const double plan = kBay * (n - 1);
    PLTCOM.VPOSN(1) = PLTCOM.VPOSN(2) = plan / 2.0;
    PLTCOM.VPOSN(3) = kBay * (kLevels - 1) / 2.0;
    PLTCOM.VPOSN(4) = -0.5;
    PLTCOM.VPOSN(6) = 0.6;
    ROTMAT(std::span<const double>(PLTCOM.VPOSN.data() + 3, 3), std::span<double>(PLTCOM.VMAT.data(), 9));
    PLTCOM.WIDTH = 1.5 * plan;
    PLTCOM.XAVG = (PLTCOM.XTRC + PLTCOM.XBLC) / 2.0;
    PLTCOM.ZAVG = (PLTCOM.ZTRC + PLTCOM.ZBLC) / 2.0;
    PLTCOM.SCALEF = (PLTCOM.XTRC - PLTCOM.XBLC) / PLTCOM.WIDTH;
    PLTCOM.IMAGES(1, 1) = 1;
    PLTCOM.IRSTRT = PLTCOM.IRFNSH = PLTCOM.IRINCR = 1;
    PLTCOM.NGRFLG(11) = PLTCOM.NGRFLG(12) = 1;
    // Segments of one outlined tube: two sides and one and a half rims of the
    // tube shape's chord count.
    const double lg = std::log10(PLTCOM.WIDTH / kDiameter);
    int chords = std::max(static_cast<int>(std::min(lg > 0.0 ? 18.0 / lg : 64.5, 64.5)), 6);
    chords -= chords % 2;
    return static_cast<long long>(STRDAT.NELTOT) * (2 + chords + chords / 2);
}

int gridFor(int tubes) {
    int n = 2;
    while (tubesOf(n + 1) <= tubes) ++n;
    return n;
}

double picture(int tubes) {
    const int n = gridFor(tubes);
    const long long segments = setUp(n);
    const auto t0 = Clock::now();
    IMGDRV();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("%6d tubes (%3d x %3d x %d nodes): picture %8.3f s, %12.0f segments/s\n", STRDAT.NELTOT, n, n, kLevels,
                seconds, seconds > 0.0 ? static_cast<double>(segments) / seconds : 0.0);
    std::fflush(stdout);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::atoi(argv[1]) : 6000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 60000;
    if (small < 10 || large < small || large > model::kMaxElements) {
        std::fprintf(stderr, "usage: bench_plot_frame [small] [large]  (10 <= small <= large <= %d)\n",
                     model::kMaxElements);
        return 1;
    }
    const double first = picture(small);
    const double second = picture(large);
    std::printf("picture time ratio, large / small: %.2f (target at most 15; the large picture under 60 s)\n",
                first > 0.0 ? second / first : 0.0);
    return 0;
}
