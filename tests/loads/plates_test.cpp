// Panel integrals against numerical integration, and the pressure loads of
// plates against closed-form hydrostatics: a closed box of plates floating
// half immersed, upright and rolled (wall-sided stability), its mirror half,
// and its flotation waterplane.
#include <gtest/gtest.h>

#include <cmath>

#include "element_fixture.h"

namespace osk::loadtest {
namespace {

// ---------------------------------------------------------------- panel integrals

// The integrals of PANIMM by brute force: the triangle cut into n^2 small
// triangles, each sampled at its centroid.
struct Integrals {
    double F = 0, MZ = 0, MX = 0;
};
Integrals bruteForce(const double c1[3], const double c2[3], const double w[3], const double z[3], double P,
                     double Q, int n = 300) {
    Integrals r;
    const double area = 0.5 * std::fabs((c2[1] - c2[0]) * (c1[2] - c1[0]) - (c2[2] - c2[0]) * (c1[1] - c1[0]));
    const double da = area / (n * n);
    auto at = [&](const double v[3], double a, double b) { return v[0] + a * (v[1] - v[0]) + b * (v[2] - v[0]); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n - i; ++j)
            for (int up = 0; up < 2; ++up) {
                if (up == 1 && i + j == n - 1) continue;
                const double a = (up == 0 ? i + 1.0 / 3 : i + 2.0 / 3) / n;
                const double b = (up == 0 ? j + 1.0 / 3 : j + 2.0 / 3) / n;
                if (at(z, a, b) >= 0.0) continue;
                const double ww = at(w, a, b);
                const double f = P * Q / 2 * ww * std::fabs(ww) * da;
                r.F += f;
                r.MZ += f * at(c2, a, b);
                r.MX -= f * at(c1, a, b);
            }
    return r;
}

TEST(PanelIntegrals, SignedSquareOverTheWetPartMatchesANumericalIntegration) {
    struct Case {
        const char* what;
        double c1[3], c2[3], w[3], z[3];
    };
    // Counter-clockwise in the plane (c2 abscissa, c1 ordinate).
    const Case cases[] = {
        {"wholly wet, w of one sign", {0, 0, 3}, {0, 4, 1}, {1, 2, 1.5}, {-1, -2, -3}},
        {"wholly wet, w changes sign", {0, 0, 3}, {0, 4, 1}, {1, -2, 0.5}, {-1, -2, -3}},
        {"one vertex wet", {0, 0, 3}, {0, 4, 1}, {1, 2, -1.5}, {-1, 2, 3}},
        {"one vertex dry, w changes sign", {0, 0, 3}, {0, 4, 1}, {1, -2, 0.5}, {-1, -2, 1.5}},
        {"wet edge at the surface", {0, 0, 3}, {0, 4, 1}, {2, 2, 2}, {-1, 1, 0}},
    };
    for (const Case& c : cases) {
        Mat3 v;
        for (int i = 1; i <= 3; ++i) v(i, 1) = c.c1[i - 1], v(i, 2) = c.c2[i - 1], v(i, 3) = c.w[i - 1];
        std::array<double, 3> z{c.z[0], c.z[1], c.z[2]};
        double F, MZ, MX;
        PANIMM(v, z, 3.0, 0.5, F, MZ, MX);
        const Integrals want = bruteForce(c.c1, c.c2, c.w, c.z, 3.0, 0.5);
        const double tol = 2e-3 * (std::fabs(want.F) + 1e-3);
        EXPECT_NEAR(F, want.F, tol) << c.what;
        EXPECT_NEAR(MZ, want.MZ, 5 * tol) << c.what;
        EXPECT_NEAR(MX, want.MX, 5 * tol) << c.what;
    }
    // The same triangle listed clockwise gives nothing.
    Mat3 v;
    const double c1[3] = {0, 3, 0}, c2[3] = {0, 1, 4};
    for (int i = 1; i <= 3; ++i) v(i, 1) = c1[i - 1], v(i, 2) = c2[i - 1], v(i, 3) = 1.0;
    std::array<double, 3> z{-1, -1, -1};
    double F = 9, MZ = 9, MX = 9;
    PANIMM(v, z, 1.0, 1.0, F, MZ, MX);
    EXPECT_EQ(F, 0.0);
    EXPECT_EQ(MZ, 0.0);
    EXPECT_EQ(MX, 0.0);
}

TEST(PanelIntegrals, SignCutAndSeries) {
    Mat3 v, wc;
    for (int i = 1; i <= 3; ++i) v(i, 1) = i, v(i, 2) = 10.0 * i, v(i, 3) = 100.0 * i;
    std::array<double, 3> z{0.0, 1.0, 2.0};
    int k = -1;
    VSIGNC(v, z, 0.5, wc, k);  // the zero becomes 0.5: all one sign
    EXPECT_EQ(k, 0);
    EXPECT_EQ(z[0], 0.5);
    z = {1.0, -1.0, 3.0};
    VSIGNC(v, z, 1e-6, wc, k);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(wc(1, 2), 20.0);
    EXPECT_DOUBLE_EQ(wc(2, 1), 2.25);   // on edge 2-3 at t = 1/4
    EXPECT_DOUBLE_EQ(wc(3, 3), 150.0);  // on edge 1-2 at t = 1/2

    double s[4] = {9, 9, 9, 9};
    SERDIF(2.0, 2.0, s, 3);
    EXPECT_EQ(s[0] + s[1] + s[2], 0.0);
    EXPECT_EQ(s[3], 9.0);
    SERDIF(1.0, 2.0, s, 3);
    EXPECT_DOUBLE_EQ(s[2], 7.0 / 3.0);
    double c[3];
    BINTRM(2.0, 3.0, c, 3);
    EXPECT_EQ(c[0], 4.0);
    EXPECT_EQ(c[1], 12.0);
    EXPECT_EQ(c[2], 9.0);
    BINTRM(2.0, 3.0, c, 1);
    EXPECT_EQ(c[0], 1.0);
}

// ---------------------------------------------------------------- the box of plates

class PlateBox : public ElementFixture {
protected:
    // A box x -10..10, y y0..5, z -4..4 of QPPL plates, node order counter-clockwise
    // seen from outside (clockwise with REVERSED); the face y = y0 is left open
    // when OPEN.  Returns the number of plates.
    int box(double y0, bool open = false, bool reversed = false) {
        auto n = [](int ix, int iy, int iz) { return 1 + ix + 2 * iy + 4 * iz; };
        for (int ix = 0; ix < 2; ++ix)
            for (int iy = 0; iy < 2; ++iy)
                for (int iz = 0; iz < 2; ++iz) node(n(ix, iy, iz), {ix ? 10.0 : -10.0, iy ? 5.0 : y0, iz ? 4.0 : -4.0});
        const int faces[6][4] = {{n(0, 0, 0), n(0, 1, 0), n(1, 1, 0), n(1, 0, 0)},   // bottom
                                 {n(0, 0, 1), n(1, 0, 1), n(1, 1, 1), n(0, 1, 1)},   // top
                                 {n(0, 0, 0), n(0, 0, 1), n(0, 1, 1), n(0, 1, 0)},   // x = -10
                                 {n(1, 0, 0), n(1, 1, 0), n(1, 1, 1), n(1, 0, 1)},   // x = +10
                                 {n(0, 1, 0), n(0, 1, 1), n(1, 1, 1), n(1, 1, 0)},   // y = 5
                                 {n(0, 0, 0), n(1, 0, 0), n(1, 0, 1), n(0, 0, 1)}};  // y = y0
        geometry(1, {0, 0, 0, 0, 0, 0, 0});
        const int count = open ? 5 : 6;
        for (int f = 0; f < count; ++f) {
            const int* q = faces[f];
            if (reversed)
                element(f + 1, model::kQPPL, q[0], q[3], q[2], q[1], 1);
            else
                element(f + 1, model::kQPPL, q[0], q[1], q[2], q[3], 1);
        }
        return count;
    }
    void launchLoads(int plates, int nx = 1, int ny = 1) {
        for (int e = 1; e <= plates; ++e) {
            int ncs = 0;
            HLPPPL(1, e, ncs, zmax, zmin, nx, ny);
        }
    }
    // Buoyancy of the half-immersed box with the midpoint weight 0.1666667.
    static double buoyancy() { return kRhoW * kG * 800.0 * 6.0 * sp(0.1666667); }
};

TEST_F(PlateBox, UprightBoxFloatsOnItsDisplacement) {
    launchLoads(box(-5.0));
    const double want[6] = {0, 0, 8049225, 0, 0, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), want[i - 1], 1.0) << i;
    EXPECT_NEAR(FRCSUM.HSTF(3), buoyancy(), 1e-6 * buoyancy());
    EXPECT_NEAR(FRCSUM.HSTF(3) / (kRhoW * kG * 800.0), 1.0000002, 1e-7);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.FRKF(i), 0.0);  // still water
    EXPECT_EQ(zmax, 4.0);
    EXPECT_EQ(zmin, -4.0);
}

// Wall-sided box: righting moment -rho g V sin(phi) (GM + BM tan^2(phi) / 2) with
// KB 2, BM = (20 * 10^3 / 12) / 800, KG 4.
TEST_F(PlateBox, RolledBoxRightsItselfAsAWallSidedBody) {
    const struct {
        double degrees, moment;
    } cases[] = {{5.0, -64055.0}, {10.0, -161746.0}};
    for (const auto& c : cases) {
        fresh();
        SetUp();
        const int plates = box(-5.0);
        const double phi = c.degrees / 57.29578;
        roll(phi);
        launchLoads(plates);
        const double bm = (20.0 * 1000.0 / 12.0) / 800.0, gm = 2.0 + bm - 4.0;
        const double wallSided = -buoyancy() * std::sin(phi) * (gm + 0.5 * bm * std::tan(phi) * std::tan(phi));
        EXPECT_NEAR(FRCSUM.HSTF(4), c.moment, 1.0) << c.degrees;
        EXPECT_NEAR(FRCSUM.HSTF(4), wallSided, 1e-5 * std::fabs(wallSided)) << c.degrees;
        EXPECT_NEAR(FRCSUM.HSTF(3), buoyancy(), 1e-6 * buoyancy()) << c.degrees;
        EXPECT_NEAR(FRCSUM.HSTF(2), 0.0, 1e-6 * buoyancy());
    }
}

TEST_F(PlateBox, ReversedNodeOrderReversesTheForce) {
    launchLoads(box(-5.0, false, true));
    EXPECT_NEAR(FRCSUM.HSTF(3), -buoyancy(), 1e-6 * buoyancy());
}

TEST_F(PlateBox, MirroredHalfBoxCarriesTheWholeBox) {
    const double phi = 7.0 / 57.29578;
    roll(phi);
    launchLoads(box(-5.0));
    double whole[6];
    for (int i = 1; i <= 6; ++i) whole[i - 1] = FRCSUM.HSTF(i);
    fresh();
    SetUp();
    roll(phi);
    const int plates = box(0.0, true);
    launchLoads(plates, 1, 1);
    launchLoads(plates, 2, 1);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), whole[i - 1], 1e-6 * buoyancy()) << i;
}

TEST_F(PlateBox, DryPlateAddsNothing) {
    box(-5.0);
    STRDAT.POSN(3, 1) = 10.0;  // lifted clear of the water
    int ncs = 0;
    for (int e = 1; e <= 6; ++e) {
        HLPPPL(1, e, ncs, zmax, zmin, 1, 1);
        EXPECT_EQ(ncs, 7);
    }
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.HSTF(i), 0.0);
}

// A vertex exactly on the surface counts as dry: the plate is cut next to it and
// carries the pressure of the whole triangle.
TEST_F(PlateBox, VertexOnTheSurfaceCountsAsDry) {
    node(1, {0, 0, 0}), node(2, {1, 0, -1}), node(3, {0, 1, -1});
    element(1, model::kTPPL, 1, 2, 3, 0, 1);
    int ncs = 0;
    HLPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    EXPECT_EQ(ncs, 4);
    // rho g times the mean depth 2/3 over the projected area 1/2.
    EXPECT_NEAR(std::fabs(FRCSUM.HSTF(3)), kRhoW * kG / 3.0, 1e-4 * kRhoW * kG);
}

// A wave gives the Froude-Krylov force of the dynamic pressure; the midpoint rule
// is checked against the pressure integrated over a finely divided bottom.
TEST_F(PlateBox, WavePressureOnTheBottom) {
    box(-5.0);
    oneWave(20.0, 2.0, 30.0, 1.3);  // long against the plate: the midpoint rule is near exact
    int ncs = 0;
    HLPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    EXPECT_EQ(ncs, 8);
    double fz = 0.0, my = 0.0;
    const int n = 200;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::array<double, 3> p{-10 + 20.0 * (i + 0.5) / n, -5 + 10.0 * (j + 0.5) / n, -4.0};
            CPWAVE(1);
            double ps, pd;
            WAVPRS(p, ps, pd);
            const double da = 200.0 / (n * n);
            fz += pd * da;
            my -= p[0] * pd * da;
        }
    // The bottom plate's share only, in the sums.
    EXPECT_NEAR(FRCSUM.FRKF(3), fz * 6 * sp(0.1666667), 1e-3 * std::fabs(fz));
    EXPECT_NEAR(FRCSUM.FRKF(5), my * 6 * sp(0.1666667), 1e-3 * std::fabs(my) + 1.0);
}

// ---------------------------------------------------------------- flotation

TEST_F(PlateBox, FlotationWaterplaneOfTheUprightBox) {
    const int plates = box(-5.0);
    clearWaterplaneSums();
    int ncs = 0;
    HFPPPL(1, 1, ncs, zmax, zmin, 1, 1);  // the bottom
    EXPECT_EQ(ncs, 8);
    EXPECT_NEAR(SECPRP.VOL, 800.00017, 1e-4);
    EXPECT_NEAR(SECPRP.ZB, -2.0, 1e-9);
    EXPECT_NEAR(SECPRP.XB, 0.0, 1e-9);
    EXPECT_NEAR(SECPRP.AREA, 200.0, 1e-9);
    // 20 * 10^3 / 12 about X and 10 * 20^3 / 12 about Y; moved to the centre
    // through the single-precision third 0.333333 (6666.708 about Y).
    EXPECT_NEAR(WPLSUM(8), 1666.67, 1e-5 * 1666.67);
    EXPECT_NEAR(WPLSUM(9), 6666.67, 1e-5 * 6666.67);
    EXPECT_NEAR(WPLSUM(10), 0.0, 0.05);
    EXPECT_NEAR(ELMWRK.HSTL(3), kRhoW * kG * SECPRP.VOL, 1e-6);
    for (int e = 2; e <= plates; ++e) HFPPPL(1, e, ncs, zmax, zmin, 1, 1);
    EXPECT_NEAR(WPLSUM(11), 200.0, 1e-9);
    EXPECT_NEAR(WPLSUM(22), -16098450.0, 2.0);  // rho g times the moment of the volume's half-depth
    EXPECT_NEAR(FRCSUM.HSTF(3), buoyancy(), 1e-6 * buoyancy());
    // Zero but for the single-precision third of the first moments of area.
    for (int k : {12, 13, 16}) EXPECT_NEAR(WPLSUM(k), 0.0, 0.05) << k;
    for (int k : {20, 21}) EXPECT_NEAR(WPLSUM(k), 0.0, 1e-6 * buoyancy()) << k;
}

TEST_F(PlateBox, FlotationVolumeDoesNotDependOnTheHydrostaticFactor) {
    box(-5.0);
    HYDFAC.FACHYD(1) = 0.0;
    int ncs = 0;
    HFPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    EXPECT_EQ(FRCSUM.HSTF(3), 0.0);
    EXPECT_NEAR(SECPRP.VOL, 800.00017, 1e-4);
    EXPECT_NEAR(SECPRP.ZB, -2.0, 1e-9);
    EXPECT_TRUE(std::isfinite(WPLSUM(4)));
    HYDFAC.FACHYD(1) = 0.5;
    HFPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    EXPECT_NEAR(FRCSUM.HSTF(3), 0.5 * kRhoW * kG * SECPRP.VOL, 1e-6);
    EXPECT_NEAR(SECPRP.VOL, 800.00017, 1e-4);
}

// A mirrored plate gives the mirror image of the waterplane; a plate with the
// opposite node order a negative volume and area.
TEST_F(PlateBox, FlotationMirrorAndOrientation) {
    box(0.0, true);
    int ncs = 0;
    HFPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    const double yw = SECPRP.YW, vol = SECPRP.VOL, w6 = WPLSUM(6);
    EXPECT_NEAR(yw, 2.5, 1e-5);
    HFPPPL(1, 1, ncs, zmax, zmin, 2, 1);
    EXPECT_NEAR(SECPRP.YW, -yw, 1e-5);
    EXPECT_NEAR(SECPRP.VOL, vol, 1e-9);
    EXPECT_NEAR(WPLSUM(6), -w6, 1e-3);
    EXPECT_NEAR(WPLSUM(12), 0.0, 1e-3);
    fresh();
    SetUp();
    box(0.0, true, true);
    HFPPPL(1, 1, ncs, zmax, zmin, 1, 1);
    EXPECT_NEAR(SECPRP.VOL, -vol, 1e-9);
    EXPECT_NEAR(SECPRP.AREA, -100.0, 1e-9);
    EXPECT_LT(ELMWRK.HSTL(3), 0.0);
}

}  // namespace
}  // namespace osk::loadtest
