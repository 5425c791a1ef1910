// Tube immersion against a numerical integration of the cut cylinder written
// here (slices along the axis, each a circle cut by a straight line, and strips of
// the waterplane ellipse), the immersion cases, the hydrostatic vector and the
// buoyancy a structure without hydrodynamics receives, and the element-size check.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "loads/elmwrk.h"
#include "loads/seaenv.h"
#include "loads/tubimm.h"
#include "loads/waves.h"
#include "tube_fixture.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"

namespace osk::loadtest {
namespace {

using TubeImmersion = TubeFixture;

// ---------------------------------------------------------------- the oracle

struct Cut {
    double vol = 0, xb = 0, yb = 0, zb = 0;
    double area = 0, xw = 0, yw = 0, xxi = 0, yyi = 0;
};

// Part of a circle of radius r on the side p < p0 of a chord: area and mean p.
void circleBelow(double r, double p0, double& area, double& pmean) {
    const double full = M_PI * r * r;
    if (p0 >= r) {
        area = full, pmean = 0.0;
        return;
    }
    if (p0 <= -r) {
        area = 0.0, pmean = 0.0;
        return;
    }
    const double a = std::acos(p0 / r), s = std::sin(a);
    const double cap = r * r * (a - s * std::cos(a));
    const double capMoment = 2.0 / 3.0 * r * r * r * s * s * s;
    area = full - cap;
    pmean = area > 0.0 ? -capMoment / area : 0.0;
}

// The part below z = 0 of the cylinder of diameter d between the end centres
// a and b, less the cylinder of diameter di (di 0: none), by slices along the axis.
Cut immersedBody(P3 a, P3 b, double d, double di, int slices = 40000) {
    P3 ax{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double L = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double& v : ax) v /= L;
    const double sA = std::hypot(ax[0], ax[1]);
    P3 eq = sA > 0 ? P3{-ax[1] / sA, ax[0] / sA, 0.0} : P3{0, 1, 0};
    const P3 ep{ax[1] * eq[2] - ax[2] * eq[1], ax[2] * eq[0] - ax[0] * eq[2], ax[0] * eq[1] - ax[1] * eq[0]};
    Cut c;
    double m[3] = {0, 0, 0};
    const double ds = L / slices;
    for (int k = 0; k < slices; ++k) {
        const double s = (k + 0.5) * ds;
        const P3 centre{a[0] + s * ax[0], a[1] + s * ax[1], a[2] + s * ax[2]};
        for (int pass = 0; pass < 2; ++pass) {
            const double r = 0.5 * (pass == 0 ? d : di);
            if (r <= 0) continue;
            double area = 0, pm = 0;
            if (ep[2] > 1e-14) {
                circleBelow(r, -centre[2] / ep[2], area, pm);
            } else {
                area = centre[2] < 0 ? M_PI * r * r : 0.0;
            }
            const double sign = pass == 0 ? 1.0 : -1.0;
            c.vol += sign * area * ds;
            for (int i = 0; i < 3; ++i) m[i] += sign * area * ds * (centre[i] + pm * ep[i]);
        }
    }
    if (c.vol != 0) c.xb = m[0] / c.vol, c.yb = m[1] / c.vol, c.zb = m[2] / c.vol;
    return c;
}

// The waterplane of an inclined closed cylinder: the ellipse of the plane z = 0
// between the two end planes, by strips across the projection of the axis.
void waterplane(P3 a, P3 b, double d, Cut& c, int strips = 200000) {
    const double L = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    const double cA = (b[2] - a[2]) / L, lh = std::hypot(b[0] - a[0], b[1] - a[1]), sA = lh / L;
    const double ux = (b[0] - a[0]) / lh, uy = (b[1] - a[1]) / lh;
    const double s0 = -a[2] / cA;  // axial position of the crossing
    const double x0 = a[0] + s0 * sA * ux, y0 = a[1] + s0 * sA * uy;
    const double r = 0.5 * d;
    const double lo = std::max(-s0 / sA, -r / cA), hi = std::min((L - s0) / sA, r / cA);
    double area = 0, m1 = 0, m2 = 0, across = 0;
    const double h = (hi - lo) / strips;
    for (int k = 0; k < strips && hi > lo; ++k) {
        const double xi = lo + (k + 0.5) * h;
        const double half = std::sqrt(std::max(0.0, r * r - cA * cA * xi * xi));
        area += 2 * half * h;
        m1 += xi * 2 * half * h;
        m2 += xi * xi * 2 * half * h;
        across += 2.0 / 3.0 * half * half * half * h;
    }
    c.area = area;
    const double xc = area > 0 ? m1 / area : 0;
    c.xw = x0 + xc * ux;
    c.yw = y0 + xc * uy;
    c.xxi = across;
    c.yyi = m2 - area * xc * xc;
}

P3 rising(double lower, double upper, double L = 10.0) {
    return {std::sqrt(L * L - (upper - lower) * (upper - lower)), 0.0, upper};
}

// ---------------------------------------------------------------- cases

struct Case {
    const char* name;
    P3 a, b;
    double D, t, flooded;
    int ncs;
    double vol, zb, xb;  // acceptance figures (0: none given)
    bool plane;          // compare the waterplane with the oracle
};

TEST_F(TubeImmersion, ImmersionCasesAgreeWithTheCutCylinder) {
    const Case cases[] = {
        {"horizontal, axis at the surface", {0, 0, 0}, {10, 0, 0}, 1, 0.05, 0, 1, 3.927, -0.2122, 0, false},
        {"horizontal, axis at -0.25", {0, 0, -0.25}, {10, 0, -0.25}, 1, 0.05, 0, 1, 6.319, -0.3357, 0, false},
        {"vertical through the surface", {0, 0, -5}, {0, 0, 5}, 2, 0.05, 0, 4, 15.71, -2.5, 0, false},
        {"clean piercing", {0, 0, -5}, {10, 0, 5}, 1, 0.05, 0, 5, 5.554, -2.503, 2.509, true},
        {"lower face cut", {0, 0, -0.1}, rising(-0.1, 2.9), 1, 0.05, 0, 3, 0.4133, -0.1714, 0.6215, true},
        {"both faces cut", {0, 0, -0.3}, rising(-0.3, 0.2), 1, 0.05, 0, 2, 4.405, -0.2596, 4.086, true},
        {"upper face cut", {0, 0, -3}, rising(-3, 0.2), 1, 0.05, 0, 6, 7.297, -1.522, 4.426, true},
        {"upper face bottom at the surface", {0, 0, -1}, {4, 0, 2}, 5, 0.05, 0, 3, 35.35, 0, 0, true},
        {"submerged", {0, 0, -10}, {10, 0, -10}, 1, 0.02, 0, 8, 7.854, -10, 5, false},
        {"submerged, flooded", {0, 0, -10}, {10, 0, -10}, 1, 0.02, 1, 8, 0.6158, -10, 5, false},
        {"skewed in plan, piercing", {1, 2, -4}, {7, -3, 3}, 1.5, 0.05, 0, 5, 0, 0, 0, true},
        {"skewed in plan, upper face cut", {1, 2, -4}, {8, 5, 0.3}, 1.2, 0.05, 0, 6, 0, 0, 0, true},
        {"flooded piercing", {0, 0, -5}, {10, 0, 5}, 1, 0.05, 1, 5, 0, 0, 0, false},
        {"flooded, lower face cut", {0, 0, -0.1}, rising(-0.1, 2.9), 1, 0.05, 1, 3, 0, 0, 0, false},
        {"flooded, upper face cut", {0, 0, -3}, rising(-3, 0.2), 1, 0.05, 1, 6, 0, 0, 0, false},
        {"flooded, both faces cut", {0, 0, -0.3}, rising(-0.3, 0.2), 1, 0.05, 1, 2, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tube(c.a, c.b, c.D, c.t, c.flooded);
        ASSERT_EQ(immerse(), c.ncs);
        const double di = c.flooded > 0.5 ? c.D - 2 * c.t : 0.0;
        Cut want = immersedBody(c.a, c.b, c.D, di);
        const SectionProperties& s = SECPRP;
        const double tol = 5e-5 * std::max(1.0, std::fabs(want.vol));
        EXPECT_NEAR(s.VOL, want.vol, tol);
        EXPECT_NEAR(s.ZB, want.zb, 1e-4 * std::max(1.0, std::fabs(want.zb)));
        EXPECT_NEAR(s.XB, want.xb, 1e-4 * std::max(1.0, std::fabs(want.xb)));
        EXPECT_NEAR(s.YB, want.yb, 1e-4 * std::max(1.0, std::fabs(want.yb)));
        // The printed figures, to their last digit.
        if (c.vol != 0) {
            EXPECT_NEAR(s.VOL, c.vol, 0.5001 * std::pow(10.0, std::floor(std::log10(c.vol)) - 3));
        }
        if (c.zb != 0) {
            EXPECT_NEAR(s.ZB, c.zb, 0.00051 * std::max(1.0, std::fabs(c.zb)));
        }
        if (c.xb != 0) {
            EXPECT_NEAR(s.XB, c.xb, 0.00051 * std::max(1.0, std::fabs(c.xb)));
        }
        if (c.plane) {
            waterplane(c.a, c.b, c.D, want);
            EXPECT_NEAR(s.AREA, want.area, 1e-4 * want.area);
            EXPECT_NEAR(s.XW, want.xw, 1e-4);
            EXPECT_NEAR(s.YW, want.yw, 1e-4);
            EXPECT_NEAR(s.XXI, want.xxi, 2e-4 * want.xxi);
            EXPECT_NEAR(s.YYI, want.yyi, 2e-4 * want.yyi);
        }
        EXPECT_TRUE(std::isfinite(ELMWRK.HSTL(1) + ELMWRK.HSTL(3) + ELMWRK.HSTL(5)));
    }
}

// Both faces cut with nearly parallel face lines: a uniform section along the tube.
TEST_F(TubeImmersion, NearlyHorizontalTubeThroughTheSurface) {
    const P3 a{0, 0, -0.02}, b = rising(-0.02, 0.01);
    tube(a, b, 1);
    ASSERT_EQ(immerse(), 2);
    const Cut want = immersedBody(a, b, 1, 0);
    EXPECT_NEAR(SECPRP.VOL, want.vol, 1e-4 * want.vol);
    EXPECT_NEAR(SECPRP.ZB, want.zb, 1e-4);
    EXPECT_NEAR(SECPRP.XB, want.xb, 0.05);
    EXPECT_NEAR(SECPRP.AREA, 10.0, 0.01);
}

TEST_F(TubeImmersion, WaterplaneFiguresOfTheSimpleCases) {
    tube({0, 0, -0.25}, {10, 0, -0.25}, 1);
    ASSERT_EQ(immerse(), 1);
    EXPECT_NEAR(SECPRP.AREA, 8.660, 0.0005);
    EXPECT_NEAR(ELMWRK.HSTL(3), 63574, 0.5);
    tube({0, 0, 0}, {10, 0, 0}, 1);
    ASSERT_EQ(immerse(), 1);
    EXPECT_NEAR(SECPRP.AREA, 10.0, 1e-9);
    tube({0, 0, -5}, {0, 0, 5}, 2);
    ASSERT_EQ(immerse(), 4);
    EXPECT_NEAR(SECPRP.XXI, 0.7854, 0.00005);
    EXPECT_NEAR(SECPRP.YYI, 0.7854, 0.00005);
    tube({0, 0, -5}, {10, 0, 5}, 1);
    ASSERT_EQ(immerse(), 5);
    EXPECT_NEAR(SECPRP.AREA, 1.111, 0.0005);
    EXPECT_NEAR(SECPRP.XW, 5.0, 1e-9);
    EXPECT_NEAR(SECPRP.XXI, 0.06942, 0.000005);
    EXPECT_NEAR(SECPRP.YYI, 0.1388, 0.00005);
}

// The hydrostatic vector in tube axes, and the buoyancy added to the structure
// by the tube itself when the structure has no hydrodynamics.
TEST_F(TubeImmersion, HydrostaticVectorAndTheSumsWithoutHydrodynamics) {
    struct Factors {
        double drag, mass;
        bool adds;
    } table[] = {{0, 0, true}, {1, 1, false}, {0, 1, false}, {sp(1e-6), sp(-1), true}};
    for (const Factors& f : table) {
        SCOPED_TRACE(f.drag + 10 * f.mass);
        FRCSUM = ForceSums{};
        HYDFAC.FACDRG(1) = f.drag;
        HYDFAC.FACAMS(1) = f.mass;
        tube({0, 0, -5}, {10, 0, 5}, 1);
        ASSERT_EQ(immerse(), 5);
        const double want[6] = {39512, 0, 39512, 0, -140218, 0};
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(ELMWRK.HSTL(i), want[i - 1], 0.5) << i;
        EXPECT_EQ(tubeChainSkipped(1), f.adds);
        const double sums[6] = {0, 0, f.adds ? 55878.0 : 0.0, 0, f.adds ? -140218.0 : 0.0, 0};
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), sums[i - 1], 0.5) << i;
        EXPECT_NEAR(WPLSUM(1), 55878, 0.5);
    }
    EXPECT_FALSE(tubeChainSkipped(4));  // the rockers always run the chain
}

TEST_F(TubeImmersion, RockerSectionsTakeNoFactor) {
    HYDFAC.FACHYD(1) = 0.5;
    tube({0, 0, -10}, {10, 0, -10}, 1);
    RKRDAT.RPREF(1, 1) = RKRDAT.RPREF(2, 2) = RKRDAT.RPREF(3, 3) = 1.0;
    ASSERT_EQ(immerse(1), 8);
    const double structureBuoyancy = WPLSUM(1);
    ASSERT_EQ(immerse(4), 8);
    EXPECT_NEAR(WPLSUM(1), 2.0 * structureBuoyancy, 1e-6);
    EXPECT_DOUBLE_EQ(FRCSUM.HSTF(3), 0.0);
}

TEST_F(TubeImmersion, DegenerateTubesAddNothingAndGiveNoNaN) {
    // Ends that coincide: dry, nothing added.
    tube({1, 1, -3}, {1, 1, -3}, 1);
    HYDFAC.FACDRG(1) = HYDFAC.FACAMS(1) = 0.0;
    EXPECT_EQ(immerse(), 7);
    EXPECT_EQ(FRCSUM.HSTF(3), 0.0);
    EXPECT_EQ(ELMWRK.HSTL(3), 0.0);
    // A flooded piercing tube with no wall: no volume, a finite centre.
    tube({0, 0, -5}, {10, 0, 5}, 1, 0.0, 1.0);
    EXPECT_EQ(immerse(), 5);
    EXPECT_EQ(SECPRP.VOL, 0.0);
    EXPECT_TRUE(std::isfinite(SECPRP.XB + SECPRP.YB + SECPRP.ZB));
    // Flooded horizontal and upper-face-cut tubes with no wall.
    tube({0, 0, -0.2}, {10, 0, -0.2}, 1, 0.0, 1.0);
    EXPECT_EQ(immerse(), 1);
    EXPECT_EQ(SECPRP.VOL, 0.0);
    EXPECT_TRUE(std::isfinite(SECPRP.ZB));
    tube({0, 0, -3}, rising(-3, 0.2), 1, 0.0, 1.0);
    EXPECT_EQ(immerse(), 6);
    EXPECT_NEAR(SECPRP.VOL, 0.0, 1e-12);
    EXPECT_TRUE(std::isfinite(SECPRP.XB + SECPRP.ZB));
    // A wall thicker than the radius is a solid section.
    tube({0, 0, -10}, {10, 0, -10}, 1, 0.7, 1.0);
    EXPECT_EQ(immerse(), 8);
    EXPECT_NEAR(SECPRP.VOL, M_PI / 4 * 10, 1e-4 * 7.854);
    tube({0, 0, -5}, {10, 0, 5}, 1, 0.7, 1.0);
    EXPECT_EQ(immerse(), 5);
    EXPECT_NEAR(SECPRP.VOL, 5.554, 0.0005);
}

TEST_F(TubeImmersion, DryTubeAndTheExtremes) {
    tube({0, 0, 2}, {10, 0, 3}, 1);
    EXPECT_EQ(immerse(), 7);
    EXPECT_NEAR(zmax, 3 + 0.5 * 10 / std::sqrt(101.0), 1e-9);
    EXPECT_NEAR(zmin, 2 - 0.5 * 10 / std::sqrt(101.0), 1e-9);
    EXPECT_EQ(ELMWRK.HSTL(3), 0.0);
    EXPECT_NEAR(SECPRP.ZB, 3.0, 1e-12);  // the upper end's height stays in ZB
}

TEST_F(TubeImmersion, EndCutsShortenTheTubeUnlessTheyConsumeIt) {
    struct Cuts {
        double c1, c2, length, x1;
    } table[] = {{1.0, 2.0, 7.0, 1.0}, {6.0, 5.0, 10.0, 0.0}, {5e-7, 0.0, 10.0, 0.0}};
    for (const Cuts& k : table) {
        tube({0, 0, -10}, {10, 0, -10}, 1, 0.05, 0, k.c1, k.c2);
        ASSERT_EQ(immerse(), 8);
        EXPECT_NEAR(ELMWRK.COUT(12), k.length, 1e-12);
        EXPECT_NEAR(ELMWRK.COUT(1), k.x1, 1e-12);
        EXPECT_NEAR(SECPRP.VOL, M_PI / 4 * k.length, 1e-4 * k.length);
        // The geometry row is never changed.
        EXPECT_EQ(GEOTAB.P4(1), k.c1);
    }
}

// With waves every height is taken from the surface at the tube's midpoint.
TEST_F(TubeImmersion, HeightsFromTheLocalSurface) {
    MODCON.WDEPTH = 1000;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = 10;
    WAVTAB.WVFRQ(1) = 2 * MODCON.PI / 10;
    WAVTAB.WVAMP(1) = 1;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
    tube({-5, 0, 0.5}, {5, 0, 0.5}, 1);  // crest at the midpoint at t = 0
    ASSERT_EQ(immerse(), 8);  // its top just reaches the crest
    EXPECT_NEAR(ELMWRK.COUT(14), 1.0, 1e-9);
    EXPECT_NEAR(ELMWRK.COUT(3), -0.5, 1e-9);
    EXPECT_NEAR(SECPRP.VOL, M_PI / 4 * 10, 1e-3);
    EXPECT_NEAR(zmax, 1.0, 1e-9);
}

TEST_F(TubeImmersion, FloodingListDecidesTheFloodedValue) {
    FREFLD.COUNT(1) = 1;
    FREFLD.ENTRY(1)(1, 1) = 1;
    FREFLD.ENTRY(1)(2, 1) = 1;
    tube({0, 0, -10}, {10, 0, -10}, 1, 0.02, 0.0);
    ASSERT_EQ(immerse(), 8);
    EXPECT_NEAR(SECPRP.VOL, M_PI * 10 * 0.98 * 0.02, 1e-6);
    FREFLD.ENTRY(1)(2, 1) = 0;
    GEOTAB.P3(1) = 1.0;
    ASSERT_EQ(immerse(), 8);
    EXPECT_NEAR(SECPRP.VOL, M_PI / 4 * 10, 1e-4);
}

// The flooding routines call the case routines with records of their own: the
// whole-tube volume in slot 13 (RHOREF 1), the ends given either way round.
TEST_F(TubeImmersion, CaseRoutinesOnARecordOfTheirOwn) {
    const P3 hi = rising(-3, 0.2);
    std::array<double, 14> rec{hi[0], hi[1], hi[2], 0, 0, -3, 1, 0.05, 0, 0, 0, 10, M_PI / 4 * 10, 0};
    TBIMM6(rec, 3, 0, 1.0);
    EXPECT_NEAR(SECPRP.VOL, 7.297, 0.0005);
    EXPECT_NEAR(SECPRP.XB, 4.426, 0.0005);
    EXPECT_NEAR(SECPRP.ZB, -1.522, 0.0005);
    CLRTBI();
    EXPECT_EQ(SECPRP.VOL + SECPRP.AREA + SECPRP.XB + SECPRP.YB + SECPRP.ZB + SECPRP.XXI + SECPRP.YYI + SECPRP.XW +
                  SECPRP.YW,
              0.0);
    EXPECT_EQ(SECPRP.ANGTOL, sp(0.14));
    // A dry lower face: nothing immersed, the height left as it was.
    std::array<double, 14> dry{0, 0, 0.6, 9.5, 0, 3.6, 1, 0.05, 0, 0, 0, 10, 7.854, 0};
    SECPRP.ZB = 42.0;
    TBIMM3(dry, 0, 3);
    EXPECT_EQ(SECPRP.VOL, 0.0);
    EXPECT_EQ(SECPRP.ZB, 42.0);
}

// ---------------------------------------------------------------- TUBPRE

TEST_F(TubeImmersion, ElementSizeCheckAgainstTheShortestWave) {
    WAVTAB.NWAVE = 1;
    WAVTAB.WVLEN(1) = 151.30;
    struct Size {
        double x2, cut;
        int warnings;
    } table[] = {{40, 0, 1}, {37.0, 0, 0}, {40, 3, 0}, {40, 25, 1}};
    for (const Size& s : table) {
        NWARN = 0;
        tube({0, 0, -10}, {s.x2, 0, -10}, 1, 0.05, 0, s.cut, s.cut);
        TUBPRE();
        EXPECT_EQ(NWARN, s.warnings) << s.x2 << " " << s.cut;
        EXPECT_EQ(GEOTAB.P4(1), s.cut);  // never written
    }
    EXPECT_EQ(count(" **** WARNING **** TUBE ELEMENT NUMBER    1 IS GREATER THAN 1/4 OF THE SHORTEST WAVELENGTH"), 2);
    NWARN = 0;
    WAVTAB.WVLEN(1) = 0.0;  // a refused first wave: no check
    TUBPRE();
    EXPECT_EQ(NWARN, 0);
}

}  // namespace
}  // namespace osk::loadtest
