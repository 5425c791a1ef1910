// The tube chain after the immersion: kinematics, Morison drag and added mass
// against closed-form results and a quadrature written here, the Reynolds table,
// and the sums into the structure totals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "loads/tubeloads.h"
#include "loads/waves.h"
#include "tube_fixture.h"

namespace osk::loadtest {
namespace {

const double kRho = static_cast<double>(1025.64f);

class TubeChain : public TubeFixture {
protected:
    // HLTUBE, CLTBDC, DATUBE; returns the immersion case.
    int chain(int nsi = 1) {
        const int ncs = immerse(nsi);
        if (ncs != 7) {
            CLTBDC(nsi, 1);
            DATUBE(nsi, 1, ncs);
        }
        return ncs;
    }
};

TEST_F(TubeChain, SubmergedTubeInACrossCurrent) {
    HYDFAC.UCURR(2) = 1.0;
    tube({0, 0, -10}, {10, 0, -10}, 1);
    GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(chain(), 8);
    const ElementWork& w = ELMWRK;
    EXPECT_NEAR(w.DRGL(2), 3589.7, 0.05);
    EXPECT_NEAR(w.DRGL(6), 17948.7, 0.05);
    EXPECT_NEAR(w.DRGL(2), kRho / 2 * sp(0.7) * 10, 1e-6);
    EXPECT_NEAR(w.ADDL(2, 2), 8055.36, 0.005);
    EXPECT_NEAR(w.ADDL(3, 3), 8055.36, 0.005);
    EXPECT_NEAR(w.ADDL(5, 5), 268512, 0.5);
    EXPECT_NEAR(w.ADDL(6, 6), 268512, 0.5);
    EXPECT_EQ(w.DRGL(1) + w.DRGL(3) + w.DRGL(4) + w.DRGL(5), 0.0);
    // A drag factor of 0: no drag, the added mass stays.
    HYDFAC.FACDRG(1) = 0.0;
    chain();
    EXPECT_EQ(w.DRGL(2), 0.0);
    EXPECT_NEAR(w.ADDL(2, 2), 8055.36, 0.005);
}

// A transverse flow reversing at mid-length: no net force, a pure moment.
TEST_F(TubeChain, FlowReversingAlongTheTube) {
    tube({0, 0, -10}, {10, 0, -10}, 1);
    GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(immerse(), 8);
    CLTBDC(1, 1);
    ELMWRK.VEL1(2) = -1.0;  // v_y(s) = 0.2 (s - 5)
    ELMWRK.VEL2(3) = 0.2;
    DATUBE(1, 1, 8);
    EXPECT_NEAR(ELMWRK.DRGL(2), 0.0, 1e-9);
    EXPECT_NEAR(ELMWRK.DRGL(6), 4487.2, 0.05);
    EXPECT_NEAR(ELMWRK.DRGL(6), kRho / 2 * sp(0.7) * 0.04 * 1e4 / 32, 1e-6);
}

// The closed form of |v| v over a turning velocity against a midpoint quadrature.
TEST_F(TubeChain, TrueMagnitudeDragAgreesWithQuadrature) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    int compared = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const double vy0 = u(random), vz0 = u(random), w2 = u(random) / 4, w3 = u(random) / 4, ls = 6.0 + u(random);
        const double D = 1.3;
        const SubmergedLength r = DATBK1(true, D, vy0, vz0, w2, w3, sp(0.04), sp(0.1), sp(0.1), ls, 1.0, 1.0);
        // The branch holds only when the velocity truly turns along the length.
        const double vm[2] = {vy0 + ls / 2 * w3, vz0 - ls / 2 * w2}, d[2] = {ls / 2 * w3, -ls / 2 * w2};
        const double nv = std::hypot(vm[0], vm[1]), nd = std::hypot(d[0], d[1]);
        const double sd = std::fabs(d[0] * vm[1] - d[1] * vm[0]) / (nv * nd);
        if (nv * nv < 0.004 * 9.81 * D || nd * nd < 0.004 * 9.81 * D || nd / nv < 0.1 || nv / nd < 0.1 ||
            sd * nd / nv < 0.1 || sd * nv / nd < 0.1)
            continue;
        const int n = 100000;
        double fy = 0, fz = 0, my = 0, mz = 0;
        const double h = ls / n;
        for (int k = 0; k < n; ++k) {
            const double s = (k + 0.5) * h, vy = vy0 + s * w3, vz = vz0 - s * w2, m = std::hypot(vy, vz);
            fy += m * vy * h, fz += m * vz * h, my -= s * m * vz * h, mz += s * m * vy * h;
        }
        const double scale = kRho / 2 * D;
        const double size = std::max({std::fabs(fy), std::fabs(fz), std::fabs(my) / ls, std::fabs(mz) / ls});
        EXPECT_NEAR(r.FY, scale * fy, 1e-6 * scale * size) << trial;
        EXPECT_NEAR(r.FZ, scale * fz, 1e-6 * scale * size) << trial;
        EXPECT_NEAR(r.MY, scale * my, 1e-6 * scale * size * ls) << trial;
        EXPECT_NEAR(r.MZ, scale * mz, 1e-6 * scale * size * ls) << trial;
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

// Without the option, a flow along one fixed direction is integrated exactly too.
TEST_F(TubeChain, SplitDragIsExactForAFlowOfFixedDirection) {
    const double D = 1.0, ls = 10.0;
    struct Flow {
        double vy0, vz0, w2, w3;
    } flows[] = {{-1.2, 0.9, 0.225, 0.3}, {2.0, -1.5, -0.3, -0.4}, {0.3, 0.4, 0.08, -0.06}, {0.8, -0.6, 0.03, 0.04}};
    for (const Flow& f : flows) {
        const SubmergedLength r = DATBK1(false, D, f.vy0, f.vz0, f.w2, f.w3, sp(0.04), sp(0.1), sp(0.1), ls, 1.0, 1.0);
        double fy = 0, fz = 0, my = 0, mz = 0;
        const int n = 200000;
        const double h = ls / n;
        for (int k = 0; k < n; ++k) {
            const double s = (k + 0.5) * h, vy = f.vy0 + s * f.w3, vz = f.vz0 - s * f.w2, m = std::hypot(vy, vz);
            fy += m * vy * h, fz += m * vz * h, my -= s * m * vz * h, mz += s * m * vy * h;
        }
        const double scale = kRho / 2 * D;
        EXPECT_NEAR(r.FY, scale * fy, 1e-5 * scale * (std::fabs(fy) + 1));
        EXPECT_NEAR(r.FZ, scale * fz, 1e-5 * scale * (std::fabs(fz) + 1));
        EXPECT_NEAR(r.MY, scale * my, 1e-5 * scale * (std::fabs(my) + 1));
        EXPECT_NEAR(r.MZ, scale * mz, 1e-5 * scale * (std::fabs(mz) + 1));
    }
}

TEST_F(TubeChain, ReynoldsNumberDragCoefficient) {
    JOBCOM.IOPT(opt::RNDD) = 1;
    struct Speed {
        double v, cd;
    } table[] = {{0.1, 1.1995}, {1.0, 0.4277}, {2.0, 0.6014}, {3.0, 0.7341}};
    for (const Speed& s : table) {
        fresh();
        JOBCOM.IOPT(opt::RNDD) = 1;
        SetUp();
        JOBCOM.IOPT(opt::RNDD) = 1;
        HYDFAC.UCURR(2) = s.v;
        tube({0, 0, -10}, {10, 0, -10}, 1);
        GEOTAB.P6(1) = 5.0;  // overwritten
        chain();
        const double cd = ELMWRK.DRGL(2) / (kRho / 2 * 10 * s.v * s.v);
        EXPECT_NEAR(cd, s.cd, 0.00005) << s.v;
    }
    EXPECT_NEAR(reynoldsDragCoefficient(0.05), std::pow(10.0, sp(1.78)), 1e-12);
    EXPECT_NEAR(reynoldsDragCoefficient(1e8), std::pow(10.0, sp(-0.125)), 1e-12);
}

TEST_F(TubeChain, HorizontalTubeAtTheSurface) {
    struct Height {
        double zc, a22, a33;
    } table[] = {{0.0, 2013.84, 4027.68}, {0.3, 322.21, 2577.71}};
    for (const Height& h : table) {
        tube({0, 0, h.zc}, {10, 0, h.zc}, 1);
        GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
        ASSERT_EQ(chain(), 1);
        const ElementWork& w = ELMWRK;
        // (a height of exactly 0 is taken as 1.0E-6 D, 2 ppm on the sway mass)
        EXPECT_NEAR(w.ADDL(2, 2), h.a22, 0.01);
        EXPECT_NEAR(w.ADDL(3, 3), h.a33, 0.01);
        if (h.zc == 0.0) {
            EXPECT_NEAR(w.ADDL(2, 6), 10069.2, 0.05);
            EXPECT_NEAR(w.ADDL(6, 6), 67128, 0.5);
            EXPECT_NEAR(w.ADDL(5, 5), 134256, 0.5);
        }
    }
    // A cross current on the half-immersed tube: drag on the immersed depth, moment about the lower end.
    HYDFAC.UCURR(2) = 2.0;
    tube({0, 0, 0}, {10, 0, 0}, 1);
    ASSERT_EQ(chain(), 1);
    EXPECT_NEAR(ELMWRK.DRGL(2), kRho / 2 * sp(0.7) * 0.5 * 4 * 10, 0.05);
    EXPECT_NEAR(ELMWRK.DRGL(6), 5 * ELMWRK.DRGL(2), 1e-6);
    EXPECT_NEAR(ELMWRK.DRGL(4), 0.25 * ELMWRK.DRGL(2), 0.01);  // lever (D - h)/2
    HYDFAC.UCURR(2) = 0.0;
    // An immersed depth below 0.005 D: no hydrodynamic loads at all.
    tube({0, 0, 0.4975}, {10, 0, 0.4975}, 1);
    ASSERT_EQ(chain(), 1);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(ELMWRK.ADDL(i, j), 0.0);
}

TEST_F(TubeChain, VerticalTubeThroughTheSurface) {
    tube({0, 0, -5}, {0, 0, 5}, 1);
    GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(chain(), 4);
    ElementWork& w = ELMWRK;
    // Axes x = (0, 0, 1), y = (0, 1, 0), z = (-1, 0, 0).
    EXPECT_EQ(w.LOCDC(1, 3), 1.0);
    EXPECT_EQ(w.LOCDC(2, 2), 1.0);
    EXPECT_EQ(w.LOCDC(3, 1), -1.0);
    EXPECT_NEAR(w.ADDL(2, 2), 4027.68, 0.005);
    EXPECT_NEAR(w.ADDL(3, 3), 4027.68, 0.005);
    EXPECT_NEAR(w.ADDL(2, 6), 10069.2, 0.05);
    EXPECT_NEAR(w.ADDL(6, 2), 10069.2, 0.05);
    EXPECT_NEAR(w.ADDL(6, 6), 33564, 0.5);
    SSTUBE();
    EXPECT_NEAR(w.ADDG(1, 1), 4027.68, 0.005);
    EXPECT_NEAR(w.ADDG(2, 2), 4027.68, 0.005);
    EXPECT_NEAR(w.ADDG(4, 4), 33564, 0.5);
    EXPECT_NEAR(w.ADDG(5, 5), 33564, 0.5);
    EXPECT_NEAR(w.ADDG(2, 4), 10069.2, 0.05);
    EXPECT_NEAR(w.ADDG(1, 5), -10069.2, 0.05);
    EXPECT_NEAR(w.ADDG(4, 4), w.ADDG(5, 5), 1e-9);  // the same in every horizontal direction
}

// An inclined tube through the surface: the added mass of the chain against the
// immersed length (sway and heave alike for the submerged part).
TEST_F(TubeChain, InclinedTubeThroughTheSurface) {
    tube({0, 0, -5}, {10, 0, 5}, 1);
    GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    HYDFAC.UCURR(2) = 1.0;
    ASSERT_EQ(chain(), 5);
    const ElementWork& w = ELMWRK;
    EXPECT_GT(w.ADDL(2, 2), 0.0);
    EXPECT_GT(w.ADDL(3, 3), w.ADDL(2, 2));
    // The submerged length ends where the top of the section reaches the surface.
    const double sTop = 10 * (-5 + 0.5 * std::sqrt(0.5)) / -10;
    const double am = kRho * MODCON.PI / 4 * sTop;
    EXPECT_GT(w.ADDL(2, 2), am);
    EXPECT_LT(w.ADDL(2, 2), kRho * MODCON.PI / 4 * 10 * std::sqrt(0.5) + 1);
    // Drag of the cross current over at least the submerged length.
    EXPECT_GT(w.DRGL(2), kRho / 2 * sp(0.7) * sTop);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(std::isfinite(w.DRGL(i) + w.SLML(i)));
}

TEST_F(TubeChain, WavesOnASubmergedTube) {
    MODCON.WDEPTH = 1000;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = 10, WAVTAB.WVFRQ(1) = 2 * MODCON.PI / 10, WAVTAB.WVAMP(1) = 1, WAVTAB.WVHGT(1) = 2;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
    TSTEP.TIMNOW = 7.5;
    HYDFAC.UCURR(2) = 1.0;  // along the tube: no drag
    tube({0, 0, -10}, {0, 10, -10}, 1);
    GEOTAB.P6(1) = sp(0.7), GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(chain(), 8);
    SSTUBE();
    const ElementWork& w = ELMWRK;
    EXPECT_NEAR(FRCSUM.FRKF(1), 2126.5, 0.05);
    EXPECT_NEAR(FRCSUM.WVIF(1), 2126.5, 0.05);
    EXPECT_NEAR(FRCSUM.DRGF(3), 633.69, 0.005);
    EXPECT_NEAR(FRCSUM.HSTF(3), 79023.0, 0.05);
    EXPECT_EQ(w.WVIL(1), 0.0);
    for (int i = 2; i <= 6; ++i) EXPECT_NEAR(w.FRKL(i), w.WVIL(i), 1e-9 * (1 + std::fabs(w.WVIL(i)))) << i;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.AMIF(i), 0.0);
}

// A wave field varying linearly along the tube is reproduced at both ends.
TEST_F(TubeChain, GaussPointsReproduceALinearField) {
    MODCON.WDEPTH = 1000;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = 30, WAVTAB.WVFRQ(1) = 2 * MODCON.PI / 30, WAVTAB.WVAMP(1) = 0.001;
    WAVTAB.WVNUM(1) = 1e-9;  // a long, nearly uniform wave: velocity exp(k z) ~ 1, linear in x
    WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
    WAVTAB.WVPHS(1) = 0.3;
    tube({0, 0, -20}, {0, 0, -10}, 1);
    ASSERT_EQ(immerse(), 8);
    CLTBDC(1, 1);
    // Uniform along the tube: no gradient terms.
    EXPECT_NEAR(ELMWRK.VEL2(2), 0.0, 1e-12);
    EXPECT_NEAR(ELMWRK.VEL2(3), 0.0, 1e-12);
    EXPECT_NEAR(ELMWRK.ACCL(5), 0.0, 1e-12);
}

TEST_F(TubeChain, StructureMotionAndCurrentInTheRelativeVelocity) {
    tube({0, 0, -10}, {10, 0, -10}, 1);
    ASSERT_EQ(immerse(), 8);
    STRDAT.VEL(2, 1) = 2.0;     // moving along Y
    HYDFAC.UCURR(3) = 0.5;      // current up
    CLTBDC(1, 1);
    const ElementWork& w = ELMWRK;
    EXPECT_NEAR(w.VEL1(2), -2.0, 1e-12);  // element y = global Y
    EXPECT_NEAR(w.VEL1(3), 0.5, 1e-12);
    JOBCOM.IOPT(opt::EQON) = 1;  // the structure's motion left out
    STRDAT.VEL(6, 1) = 0.3;
    CLTBDC(1, 1);
    EXPECT_NEAR(w.VEL1(2), 0.0, 1e-12);
    EXPECT_EQ(w.VEL2(1) + w.VEL2(2) + w.VEL2(3), 0.0);
    JOBCOM.IOPT(opt::EQON) = 0;
    // Yawing about the reference point at the origin: the tube's far end moves along +Y.
    STRDAT.VEL(2, 1) = 0.0;
    CLTBDC(1, 1);
    EXPECT_NEAR(w.VEL2(3), -0.3, 1e-12);   // v_y(s) = VEL1(2) + s VEL2(3) = -0.3 s
    EXPECT_NEAR(w.VEL1(2), 0.0, 1e-12);
    // A profile current: its gradient along the tube.
    STRDAT.VEL(6, 1) = 0.0;
    CURTAB.NCPRF = 2;
    CURTAB.CPRFZ(1) = -20, CURTAB.CPRFV(1) = 0.0, CURTAB.CPRFD(1) = MODCON.PI / 2;
    CURTAB.CPRFZ(2) = 0, CURTAB.CPRFV(2) = 1.0, CURTAB.CPRFD(2) = MODCON.PI / 2;
    tube({0, 0, -15}, {0, 0, -5}, 1);
    ASSERT_EQ(immerse(), 8);
    CLTBDC(1, 1);
    EXPECT_NEAR(w.VEL1(2), 0.25, 1e-9);   // element y = global Y for a vertical tube
    EXPECT_NEAR(w.VEL2(3), 0.05, 1e-9);   // 0.5 more over 10 m
}

TEST_F(TubeChain, NoGyroscopicTermForRotationAcrossTheTube) {
    tube({0, 0, -10}, {10, 0, -10}, 1);
    GEOTAB.P7(1) = 1.0;
    STRDAT.VEL(5, 1) = 0.4;  // pitch: across the tube (along X)
    chain();
    SSTUBE();
    const ElementWork& w = ELMWRK;
    // Only the centrifugal part: ADDG (a, 0, 0, 0) with a = w x (w x r).
    const double r[3] = {w.ORIGG(1), w.ORIGG(2), w.ORIGG(3)};
    const double a[3] = {-0.16 * r[0], 0.0, -0.16 * r[2]};
    for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(w.CFGG(i), w.ADDG(i, 1) * a[0] + w.ADDG(i, 3) * a[2], 1e-6) << i;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.AMIF(i), 0.0);
    // Rolling about the tube axis as well: a gyroscopic term appears.
    STRDAT.VEL(4, 1) = 0.2;
    chain();
    SSTUBE();
    double centrifugal = 0.0, total = 0.0;
    const double om[3] = {0.2, 0.4, 0.0};
    double wr[3] = {om[1] * r[2] - om[2] * r[1], om[2] * r[0] - om[0] * r[2], om[0] * r[1] - om[1] * r[0]};
    const double ac[3] = {om[1] * wr[2] - om[2] * wr[1], om[2] * wr[0] - om[0] * wr[2], om[0] * wr[1] - om[1] * wr[0]};
    for (int i = 1; i <= 6; ++i) {
        centrifugal = w.ADDG(i, 1) * ac[0] + w.ADDG(i, 2) * ac[1] + w.ADDG(i, 3) * ac[2];
        total += std::fabs(w.CFGG(i) - centrifugal);
    }
    EXPECT_GT(total, 1.0);
}

// With one component a Gauss point above the wave surface is brought down to it;
// with several none is: one wave of amplitude 1 against the same wave given as two
// halves shows the difference exactly where a point stands above the surface.
TEST_F(TubeChain, OneComponentLowersPointsAboveTheSurface) {
    MODCON.WDEPTH = 1000;
    auto setWaves = [](int n) {
        WAVTAB.NWAVE = n;
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            WAVTAB.WVPRD(k) = 6, WAVTAB.WVFRQ(k) = 2 * MODCON.PI / 6, WAVTAB.WVAMP(k) = 1.0 / n;
            CALCWN(WAVTAB.WVFRQ(k), WAVTAB.WVNUM(k));
            WAVTAB.WVLEN(k) = 2 * MODCON.PI / WAVTAB.WVNUM(k);
        }
    };
    struct Tube {
        P3 a, b;
        bool differs;
    } table[] = {{{-20, 0, -9}, {20, 0, -7}, false}, {{-20, 0, 0.2}, {20, 0, 1.6}, true}};
    for (const Tube& t : table) {
        double vel[2][3];
        for (int n : {1, 2}) {
            setWaves(n);
            tube(t.a, t.b, 1);
            ASSERT_NE(immerse(), 7);
            CLTBDC(1, 1);
            for (int i = 0; i < 3; ++i) vel[n - 1][i] = ELMWRK.VEL1(static_cast<std::size_t>(i + 1)) + ELMWRK.VEL2(static_cast<std::size_t>(i + 1));
        }
        double gap = 0.0;
        for (int i = 0; i < 3; ++i) gap += std::fabs(vel[0][i] - vel[1][i]);
        if (t.differs) {
            EXPECT_GT(gap, 1e-3);
        } else {
            EXPECT_LT(gap, 1e-12);
        }
    }
}

// A disc takes the wave at its centre of buoyancy, without Gauss points.
TEST_F(TubeChain, DiscTakesTheWaveAtItsCentreOfBuoyancy) {
    MODCON.WDEPTH = 1000;
    WAVTAB.NWAVE = 2;
    for (std::size_t i = 1; i <= 2; ++i) {
        WAVTAB.WVPRD(i) = 7.0 + i, WAVTAB.WVFRQ(i) = 2 * MODCON.PI / WAVTAB.WVPRD(i), WAVTAB.WVAMP(i) = 0.5;
        WAVTAB.WVDIR(i) = 0.4 * i;
        CALCWN(WAVTAB.WVFRQ(i), WAVTAB.WVNUM(i));
        WAVTAB.WVLEN(i) = 2 * MODCON.PI / WAVTAB.WVNUM(i);
    }
    tube({0, 0, -8}, {0.5, 0, -7}, 4);
    ELMTAB.ELEM(6, 1) = model::kDISC;
    ELMWRK.COUT = {};
    const double rec[14] = {0, 0, -8, 0.5, 0, -7, 4, 0, 0, 0, 0, std::sqrt(1.25), 0, 0};
    for (std::size_t i = 1; i <= 14; ++i) ELMWRK.COUT(i) = rec[i - 1];
    SECPRP.XB = 0.3, SECPRP.YB = 0.1, SECPRP.ZB = -7.4;
    CLTBDC(1, 1);
    // The lower point's velocity is the sum of the components at the centre of buoyancy.
    double want[3] = {0, 0, 0};
    for (int i = 1; i <= 2; ++i) {
        CPWAVE(i);
        double eta = 0;
        std::array<double, 3> v{}, a{};
        WAVKIN(std::array<double, 3>{0.3, 0.1, -7.4}, eta, v, a);
        for (int k = 0; k < 3; ++k) want[k] += v[static_cast<std::size_t>(k)];
    }
    for (int i = 1; i <= 3; ++i) {
        double local = 0;
        for (int k = 1; k <= 3; ++k) local += ELMWRK.LOCDC(static_cast<std::size_t>(i), static_cast<std::size_t>(k)) * want[k - 1];
        EXPECT_NEAR(ELMWRK.VEL1(static_cast<std::size_t>(i)), local, 1e-12) << i;
    }
}

// The strip integrals against a midpoint quadrature of their integrands, over
// strips whose velocities change sign inside, below and above the centre line.
TEST_F(TubeChain, StripIntegralsAgreeWithQuadrature) {
    const double rho = kRho, g = sp(9.81), pi1 = sp(3.14159);
    struct Strip {
        int K;
        double vy0, vz0, w2, w3, s1, s2, h1, h2, b1, b2;
    } strips[] = {{2, -1.0, 0.8, 0.3, 0.25, 1.0, 7.0, 0.6, 0.9, 0.9, 0.5},
                  {3, 0.7, -2.5, -0.5, -0.1, 0.5, 4.0, 0.45, 0.1, 0.95, 0.6},
                  {2, 0.2, 3.0, 0.05, 0.0, 2.0, 2.5, 0.8, 0.7, 0.7, 0.8}};
    const double D = 1.0, cd = 0.9, cm = 1.1, cs = 0.6;
    for (const Strip& t : strips) {
        const ImmersedStrip r = DATBK2(t.K, D, t.vy0, t.vz0, t.w2, t.w3, t.s1, t.s2, t.h1, t.h2, t.b1, t.b2, cd, cm, cs);
        const double k = t.K == 2 ? 0.2 : 1e6;
        auto phiAt = [&](double s) {
            const double vz = t.vz0 - s * t.w2, ratio = vz * vz / (k * k * g * D);
            return ratio < 1 ? 0.99999 : 1 / ratio;
        };
        const double p1 = phiAt(t.s1), p2 = phiAt(t.s2);
        const double zero = t.w2 != 0 ? t.vz0 / t.w2 : -1e9;
        ImmersedStrip q;
        const int n = 200000;
        const double ds = (t.s2 - t.s1) / n;
        for (int i = 0; i < n; ++i) {
            const double s = t.s1 + (i + 0.5) * ds, f = (s - t.s1) / (t.s2 - t.s1);
            const double h = t.h1 + f * (t.h2 - t.h1), b = t.b1 + f * (t.b2 - t.b1);
            const double vy = t.vy0 + s * t.w3, vz = t.vz0 - s * t.w2;
            const double phi = zero > t.s1 && zero < t.s2 && s > zero ? p2 : std::min(p1, p2);
            const double fy = rho / 2 * cd * h * std::fabs(vy) * vy;
            const double fz = rho / 2 * cd * (t.K == 3 ? b / 2 : D - b / 2) * std::fabs(vz) * vz * phi;
            const double fs = cs * pi1 * rho * (t.K == 3 ? D / 2 - h : h - D / 2) * std::fabs(vz) * vz * phi;
            const double my = cm * pi1 * rho * h * h / 4;
            const double mz = t.K == 3 ? cm * pi1 * rho * b * b / 8 : cm * pi1 * rho * (D * D / 4 - b * b / 8);
            q.FY += fy * ds, q.MX += fy * (D - h) / 2 * ds, q.MZ += s * fy * ds;
            q.FZ += fz * ds, q.MY -= s * fz * ds, q.SZ += fs * ds, q.SMY -= s * fs * ds;
            q.A22 += my * ds, q.A26 += s * my * ds, q.A66 += s * s * my * ds;
            q.A42 += my * (D - h) / 2 * ds, q.A46 += s * my * (D - h) / 2 * ds;
            q.A33 += mz * ds, q.A53 -= s * mz * ds, q.A55 += s * s * mz * ds;
        }
        const double got[15] = {r.FY, r.FZ, r.MX, r.MY, r.MZ, r.A22, r.A26, r.A42, r.A66, r.A46, r.A33, r.A53, r.A55, r.SZ, r.SMY};
        const double want[15] = {q.FY, q.FZ, q.MX, q.MY, q.MZ, q.A22, q.A26, q.A42, q.A66, q.A46, q.A33, q.A53, q.A55, q.SZ, q.SMY};
        for (int i = 0; i < 15; ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * (std::fabs(want[i]) + 1.0)) << t.K << " " << i;
    }
}

// The sum routine's product over the known entries equals the full TRN6 ADDL TRN6^T.
TEST_F(TubeChain, SparseAddedMassTransformEqualsTheFullProduct) {
    tube({2, -1, -6}, {9, 4, -2}, 1);
    GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(immerse(), 8);
    STRDAT.POSN(1, 1) = 3, STRDAT.POSN(2, 1) = 1, STRDAT.POSN(3, 1) = -1;
    CLTBDC(1, 1);
    ElementWork& w = ELMWRK;
    const int rows[10] = {2, 3, 2, 6, 3, 5, 5, 6, 4, 4}, cols[10] = {2, 3, 6, 2, 5, 3, 5, 6, 2, 6};
    w.ADDL.fill(0.0);
    for (int i = 0; i < 10; ++i) w.ADDL(static_cast<std::size_t>(rows[i]), static_cast<std::size_t>(cols[i])) = 10.0 + 7 * i;
    SSTUBE();
    for (std::size_t i = 1; i <= 6; ++i)
        for (std::size_t l = 1; l <= 6; ++l) {
            double full = 0;
            for (std::size_t j = 1; j <= 6; ++j)
                for (std::size_t k = 1; k <= 6; ++k) full += w.TRN6(i, j) * w.ADDL(j, k) * w.TRN6(l, k);
            EXPECT_NEAR(w.ADDG(i, l), full, 1e-9 * (1 + std::fabs(full))) << i << "," << l;
        }
}

// Every traced routine of the chain at its highest level writes its labelled
// values to the debug file, its level looked up once.
TEST_F(TubeChain, TracesOfTheChain) {
    IOUNIT.LDEBUG = 43;
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = dir_ + "/debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    const char* names[] = {"HLTUBE", "CLTBDC", "SSTUBE", "SSGNRL", "CPWAVE"};
    TRCLST.NTRACE = 5;
    for (int i = 1; i <= 5; ++i) {
        TRCLST.TRCNAM(static_cast<std::size_t>(i)) = names[i - 1];
        TRCLST.ITRPAR(1, static_cast<std::size_t>(i)) = 5;
    }
    MODCON.WDEPTH = 1000;
    WAVTAB.NWAVE = 1;
    WAVTAB.WVPRD(1) = 10, WAVTAB.WVFRQ(1) = 2 * MODCON.PI / 10, WAVTAB.WVAMP(1) = 1;
    CALCWN(WAVTAB.WVFRQ(1), WAVTAB.WVNUM(1));
    WAVTAB.WVLEN(1) = 2 * MODCON.PI / WAVTAB.WVNUM(1);
    tube({0, 0, -5}, {10, 0, 5}, 1);
    GEOTAB.P7(1) = 1.0;
    ASSERT_EQ(chain(), 5);
    SSTUBE();
    SSGNRL(1, 1);
    TRCLST.ITRPAR(1, 1) = 0;  // changing the list now changes nothing: looked up once
    chain();
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(dir_ + "/debug.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* label : {" *HLTUBE  *", " NSI IJ2 ISEQ", " COUT-1", " *CLTBDC  *", "PT LOW", " *SSTUBE  *",
                              "GCA", "ADDM", " *SSGNRL  *", "CB LOC", " ELEMNT", " *CPWAVE  *", " WVPHAS"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    std::size_t hltube = 0;
    for (std::size_t p = text.find(" *HLTUBE  *"); p != std::string::npos; p = text.find(" *HLTUBE  *", p + 1)) ++hltube;
    EXPECT_EQ(hltube, 2u);
}

}  // namespace
}  // namespace osk::loadtest
