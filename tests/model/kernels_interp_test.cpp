// Interpolation, group search, cubic interpolation, Gauss rules and triangle integrals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernels_listing.h"
#include "model/kernels/interp.h"

using namespace osk;

namespace {

class InterpTest : public kt::ListingTest {};

TEST(KernelsTabint, InsideClampedOutsideAndSteps) {
    const std::vector<double> xt = {0, 1, 2}, yt = {0, 10, 40};
    struct Case {
        double x;
        int iclamp;
        double y;   // expected Y (start value 99)
        int ierr;   // expected IERR (start 0)
    };
    const std::vector<Case> cases = {
        {1.5, 0, 25, 0}, {0.25, 1, 2.5, 0}, {1.0, 0, 10, 0},
        {0.0, 0, 99, 1},   // X = XT(1) counts as outside
        {0.0, 1, 0, 0},    {2.5, 1, 40, 0}, {-3, 1, 0, 0}, {2.0, 7, 99, 1},
    };
    for (const Case& c : cases) {
        double y = 99;
        int ierr = 0;
        TABINT(c.x, xt, yt, 3, y, c.iclamp, ierr);
        EXPECT_EQ(y, c.y) << c.x << " " << c.iclamp;
        EXPECT_EQ(ierr, c.ierr) << c.x << " " << c.iclamp;
    }
    // A step (two equal abscissae at 1) divides by nothing: X on it takes the value
    // at the step's first point, points beside it interpolate as usual.
    const std::vector<double> xs = {0, 1, 1, 2}, ys = {0, 10, 20, 40};
    double y = 99;
    int ierr = 0;
    TABINT(1.0, xs, ys, 4, y, 0, ierr);
    EXPECT_EQ(y, 10.0);
    TABINT(1.5, xs, ys, 4, y, 0, ierr);
    EXPECT_EQ(y, 30.0);
    EXPECT_EQ(ierr, 0);
    TABINT(1.0, xs, ys, 0, y, 1, ierr);  // an empty table is reported
    EXPECT_EQ(ierr, 1);
    // X - XT(1) overflows, so the search reaches the step itself: reported, Y kept.
    const std::vector<double> xo = {-1e308, 1e308, 1e308, 1.5e308};
    TABINT(1e308, xo, ys, 4, y, 1, ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(y, 30.0);
    // An interior step at 0 with X = 1.0E-170 just above it: (X - 0) (X - 0)
    // underflows to 0, so the search stops on the step: reported, Y kept.
    const std::vector<double> xu = {-1, 0, 0, 1};
    TABINT(1e-170, xu, ys, 4, y, 1, ierr);
    EXPECT_EQ(ierr, 3);
    EXPECT_EQ(y, 30.0);
}

TEST_F(InterpTest, IntrpnGroupsAndMessages) {
    const std::vector<int> c = {2, 0, 3};
    struct Case {
        std::vector<int> counts;
        int n, k, stat, ig;
    };
    const std::vector<Case> cases = {
        {c, 3, 1, 0, 1}, {c, 3, 2, 0, 1}, {c, 3, 3, 0, 3},
        {c, 3, 6, 0, 3},           // beyond the total: message 4
        {c, 3, 0, 1, 0},           // K < 1: message 1
        {c, 0, 1, 1, 0},           // N < 1: message 3
        {{2, -1, 3}, 3, 1, 1, 0},  // negative count: message 2
        {{0, 0}, 2, 1, 1, 0},      // zero total: message 3
    };
    for (const Case& k : cases) {
        int stat = -9, ig = -9;
        INTRPN(k.counts, k.n, k.k, kUnit, stat, ig);
        EXPECT_EQ(stat, k.stat) << k.k;
        EXPECT_EQ(ig, k.ig) << k.k;
    }
    int stat = 0, ig = 0;
    INTRPN(c, 3, 0, 0, stat, ig);  // unit 0: no message
    const std::vector<std::string> want = {
        "", " **** SYSTEM ANALYSIS ERROR *** IN INTRPN. SCAN FAILED",
        "", " **** SYSTEM ANALYSIS ERROR **** IN INTRPN. VAL .LE. 0",
        "", " **** SYSTEM ANALYSIS ERROR **** IN INTRPN. NULL IRANGE",
        "", " **** SYSTEM ANALYSIS ERROR *** IN INTRPN.-VE RANGE VAL",
        "", " **** SYSTEM ANALYSIS ERROR **** IN INTRPN. NULL IRANGE",
    };
    EXPECT_EQ(lines(), want);
}

TEST(KernelsCsplin, ExactOnParabolaAndLine) {
    // Y = X squared at 0, 1, 2, 3: every interval gives x^2, 2x and 2.
    const std::vector<double> x = {0, 1, 2, 3}, y = {0, 1, 4, 9};
    for (double xv = 0.05; xv < 3.0; xv += 0.1) {
        std::array<double, 3> out{};
        int ierr = 0;
        CSPLIN(xv, x, y, 4, out, 1, ierr, 0, 0);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(out[0], xv * xv, 1e-13) << xv;
        EXPECT_NEAR(out[1], 2 * xv, 1e-13) << xv;
        EXPECT_NEAR(out[2], 2.0, 1e-12) << xv;
    }
    // Another spacing and origin, the parabola Y = 3 - X + 2 X^2 (the chord slopes
    // are exact at the nodes of an evenly spaced table).
    const std::vector<double> xu = {1.5, 2.25, 3.0, 3.75, 4.5};
    std::vector<double> yu;
    for (double v : xu) yu.push_back(3 - v + 2 * v * v);
    for (double xv : {1.6, 2.5, 3.1, 4.4}) {
        std::array<double, 3> out{};
        int ierr = 0;
        CSPLIN(xv, xu, yu, 5, out, 0, ierr, 0, 0);
        EXPECT_NEAR(out[0], 3 - xv + 2 * xv * xv, 1e-12) << xv;
        EXPECT_NEAR(out[1], -1 + 4 * xv, 1e-12) << xv;
        EXPECT_NEAR(out[2], 4.0, 1e-10) << xv;
    }
    // Two points: the straight line.
    std::array<double, 3> out{};
    int ierr = 0;
    CSPLIN(1.5, std::vector<double>{1, 3}, std::vector<double>{2, 6}, 2, out, 0, ierr, 0, 0);
    EXPECT_EQ(out, (std::array<double, 3>{3, 2, 0}));
}

TEST(KernelsCsplin, OutsideModesAndEqualAbscissae) {
    const std::vector<double> x = {0, 1, 2, 3}, y = {0, 1, 4, 9};
    std::array<double, 3> out{7, 8, 9};
    int ierr = 0;
    CSPLIN(0.0, x, y, 4, out, 1, ierr, 0, 0);  // X(1) with MODE 1: Y(1), derivatives kept
    EXPECT_EQ(out, (std::array<double, 3>{0, 8, 9}));
    CSPLIN(5.0, x, y, 4, out, 1, ierr, 0, 0);
    EXPECT_EQ(out[0], 9.0);
    EXPECT_EQ(ierr, 0);
    CSPLIN(5.0, x, y, 4, out, 0, ierr, 0, 0);  // MODE < 1 outside
    EXPECT_EQ(ierr, 1);
    CSPLIN(1.5, x, y, 4, out, 2, ierr, 0, 0);  // MODE > 1
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(out, (std::array<double, 3>{9, 8, 9}));

    // Equal abscissae in the chord of a neighbour: no division by zero, reported.
    const std::vector<double> xs = {0, 1, 1, 2, 3}, ys = {0, 1, 1, 4, 9};
    CSPLIN(1.0, xs, ys, 5, out, 0, ierr, 0, 0);
    EXPECT_EQ(ierr, 3);
    EXPECT_EQ(out, (std::array<double, 3>{9, 8, 9}));
}

TEST_F(InterpTest, CsplinTraceLines) {
    const std::vector<double> x = {0, 1, 2, 3}, y = {0, 1, 4, 9};
    std::array<double, 3> out{};
    int ierr = 0;
    CSPLIN(2.5, x, y, 4, out, 1, ierr, kUnit, 2);
    EXPECT_EQ(out, (std::array<double, 3>{6.25, 5, 2}));
    CSPLIN(-1.0, x, y, 4, out, 1, ierr, kUnit, 2);
    const std::vector<std::string> want = {
        " Y DY/DX  D2Y/DX2    6.2500E+00  5.0000E+00  2.0000E+00",
        " A B C D DX          4.0000E+00  4.0000E+00  1.0000E+00  0.0000E+00  1.0000E+00",
        " Y1 Y2  S1 S2  XR    4.0000E+00  9.0000E+00  4.0000E+00  6.0000E+00  5.0000E-01",
        " I0  I1  I2  I3         2     3     4     5",
        "",
        " XVAL X(1) X(N)     -1.0000E+00  0.0000E+00  3.0000E+00",
    };
    EXPECT_EQ(lines(), want);
}

TEST(KernelsGauss, ExactForDegree2nMinus1) {
    // The NPT-point rule over [0, 2 HALF] integrates x^k exactly for k <= 2 NPT - 1;
    // the tabulated values carry 7 decimals held in single precision.
    const double half = 1.7;
    for (int npt = 1; npt <= 7; ++npt) {
        for (int k = 0; k <= 2 * npt - 1; ++k) {
            double sum = 0, wsum = 0;
            for (int ipt = 1; ipt <= npt; ++ipt) {
                double pos = 0, off = 0, wgt = 0;
                GAUSPT(npt, ipt, half, pos, off, wgt);
                EXPECT_EQ(pos, half + off);
                sum += half * wgt * std::pow(pos, k);
                wsum += wgt;
            }
            const double exact = std::pow(2 * half, k + 1) / (k + 1);
            EXPECT_NEAR(sum, exact, 5e-7 * exact) << npt << " " << k;
            EXPECT_NEAR(wsum, 2.0, 5e-7) << npt;
        }
        for (int ipt = npt + 1; ipt <= 7; ++ipt) {
            EXPECT_EQ(GAUSTB.XG(ipt, npt), 0.0);
            EXPECT_EQ(GAUSTB.WG(ipt, npt), 0.0);
        }
    }
    // Three points over HALF = 2: centre, lower, upper.
    double pos = 0, off = 0, wgt = 0;
    GAUSPT(3, 1, 2.0, pos, off, wgt);
    EXPECT_EQ(pos, 2.0);
    GAUSPT(3, 2, 2.0, pos, off, wgt);
    EXPECT_NEAR(pos, 2 - 1.5491934, 1e-7);
    EXPECT_EQ(wgt, static_cast<double>(0.5555556f));
    GAUSPT(3, 3, 2.0, pos, off, wgt);
    EXPECT_NEAR(pos, 2 + 1.5491934, 1e-7);
    EXPECT_EQ(GAUSTB.XG(1, 2), static_cast<double>(0.5773503f));
    EXPECT_EQ(GAUSTB.XG(2, 4), -static_cast<double>(0.339981f));
}

// Integrals over a triangle by the collapsed-square map x = A + u (B - A) + u v (C - B),
// Jacobian 2 |area| u, with the 3-point Gauss rule in each direction (exact here).
struct TriangleIntegrals {
    double w2 = 0, w2x = 0, w2y = 0;
};
TriangleIntegrals integrate(const std::array<double, 3>& c1, const std::array<double, 3>& c2,
                            const std::array<double, 3>& w) {
    const double g[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, gw[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    const double area2 = std::fabs((c1[1] - c1[0]) * (c2[2] - c2[0]) - (c1[2] - c1[0]) * (c2[1] - c2[0]));
    TriangleIntegrals r;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const double u = (g[a] + 1) / 2, v = (g[b] + 1) / 2, wt = gw[a] * gw[b] / 4 * area2 * u;
            // Barycentric weights of the point: (1 - u), u (1 - v), u v.
            const double l[3] = {1 - u, u * (1 - v), u * v};
            double x = 0, y = 0, f = 0;
            for (int k = 0; k < 3; ++k) {
                x += l[k] * c1[k];
                y += l[k] * c2[k];
                f += l[k] * w[k];
            }
            r.w2 += wt * f * f;
            r.w2x += wt * f * f * x;
            r.w2y += wt * f * f * y;
        }
    return r;
}

TEST(KernelsPolyam, TriangleIntegralsOfSquaredLinearField) {
    std::array<double, 3> r{};
    POLYAM(std::array<double, 3>{0, 1, 0}, std::array<double, 3>{0, 0, 1}, std::array<double, 3>{1, 1, 1}, 1, 1, r);
    EXPECT_NEAR(r[0], -0.25, 1e-15);
    EXPECT_NEAR(r[1], -1.0 / 12, 1e-15);
    EXPECT_NEAR(r[2], 1.0 / 12, 1e-15);

    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int n = 0; n < 20; ++n) {
        std::array<double, 3> c1{u(rng), u(rng), u(rng)}, c2{u(rng), u(rng), u(rng)}, w{u(rng), u(rng), u(rng)};
        const double p = 1.3, q = 0.7;
        const double as = ((c1[1] - c1[0]) * (c2[2] - c2[0]) - (c1[2] - c1[0]) * (c2[1] - c2[0])) / 2;
        const double sign = as > 0 ? 1 : -1;
        const TriangleIntegrals t = integrate(c1, c2, w);
        POLYAM(c1, c2, w, p, q, r);
        EXPECT_NEAR(r[0], -sign * p * q / 2 * t.w2, 1e-11);
        EXPECT_NEAR(r[1], -sign * p * q / 2 * t.w2y, 1e-11);
        EXPECT_NEAR(r[2], sign * p * q / 2 * t.w2x, 1e-11);
        // Clockwise corners change every sign.
        std::array<double, 3> rr{};
        POLYAM(std::array<double, 3>{c1[0], c1[2], c1[1]}, std::array<double, 3>{c2[0], c2[2], c2[1]},
               std::array<double, 3>{w[0], w[2], w[1]}, p, q, rr);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rr[i], -r[i], 1e-11);
    }
    // A degenerate triangle gives zeros.
    POLYAM(std::array<double, 3>{0, 1, 2}, std::array<double, 3>{0, 1, 2}, std::array<double, 3>{1, 2, 3}, 1, 1, r);
    EXPECT_EQ(r, (std::array<double, 3>{0, 0, 0}));
}

#ifdef OSK_BOUNDS_CHECK
TEST(KernelsCheckedBuild, PolyamResultMustNotBeAnOperand) {
    std::array<double, 3> c1{0, 1, 0}, c2{0, 0, 1}, w{1, 1, 1};
    EXPECT_DEATH(POLYAM(c1, c2, w, 1.0, 1.0, w), "share storage");
}
#endif

}  // namespace
