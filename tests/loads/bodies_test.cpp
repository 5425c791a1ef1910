// Loads of the TRAP and TRIA panels, discs, spheres, point buoys and prisms:
// closed-form added mass, drag and buoyancy, with numerical integrations over
// the wet parts where the geometry is cut by the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "element_fixture.h"
#include "loads/tubeloads.h"

namespace osk::loadtest {
namespace {

class Bodies : public ElementFixture {
protected:
    int ncs = 0;
    // Pitch of structure 1 by theta about global Y and its centre lowered to z = d.
    void pitch(double theta, double d) {
        STRDAT.POSN(5, 1) = theta;
        STRDAT.POSN(3, 1) = d;
        TSTEP.XREF(1, 1) = std::cos(theta), TSTEP.XREF(3, 1) = -std::sin(theta);
        TSTEP.ZREF(1, 1) = std::sin(theta), TSTEP.ZREF(3, 1) = std::cos(theta);
    }
    bool finiteSums() {
        const ForceSums& f = FRCSUM;
        for (int i = 1; i <= 6; ++i)
            for (const Vec6* v : {&f.HSTF, &f.DRGF, &f.SLMF, &f.CFGF, &f.AMIF, &f.FRKF, &f.WVIF})
                if (!std::isfinite((*v)(i))) return false;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                if (!std::isfinite(f.ADDM(i, j))) return false;
        return true;
    }
};

// ---------------------------------------------------------------- TRAP

TEST_F(Bodies, TrapWhollyWetAddedMassDragAndWavePoint) {
    node(1, {0, 0, -5}), node(2, {10, 0, -5}), node(3, {10, 0, -1});
    geometry(1, {0, 0, 0, 0, 0, 1, 1});
    element(1, model::kTRAP, 1, 2, 3, 0, 1);
    HYDFAC.UCURR(2) = 1.0;
    CLTRAP(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 13);
    DATRAP(1, 1, ncs);
    const ElementWork& w = ELMWRK;
    // K = pi rho CA/2, half-width 5 over the height 4.
    const double K = kPiSp * kRhoW * 0.5;
    EXPECT_NEAR(w.ADDL(2, 2), 161107, 1);
    EXPECT_NEAR(w.ADDL(2, 2), K * 25 * 4, 1e-6);
    EXPECT_NEAR(w.ADDL(2, 4), -322214, 1);
    EXPECT_NEAR(w.ADDL(4, 4), 859238, 1);
    EXPECT_NEAR(w.ADDL(2, 6), 805536, 1);
    EXPECT_NEAR(w.ADDL(4, 6), -1611071, 1);
    EXPECT_NEAR(w.ADDL(6, 6), 4531138, 1);
    EXPECT_NEAR(w.ADDL(6, 6), K * 4 * (25 * 25 + 25.0 * 25 / 8), 1e-3);
    EXPECT_EQ(w.ADDL(4, 2), w.ADDL(2, 4));
    EXPECT_EQ(w.ADDL(6, 4), w.ADDL(4, 6));
    EXPECT_NEAR(w.DRGL(2), 10256.4, 0.05);  // rho CD/2 times the area, CD = 0.5
    EXPECT_NEAR(w.DRGL(4), w.DRGL(2) * -2.0, 1e-6);  // at the centre of the area
    EXPECT_NEAR(w.DRGL(6), w.DRGL(2) * 5.0, 1e-6);
    EXPECT_EQ(zmin, -5.0);
    EXPECT_EQ(zmax, -1.0);

    // Any wave: the wave point is the centroid of the wet area.
    for (double period : {6.0, 11.0}) {
        oneWave(period, 1.0, 40.0, 0.7);
        CLTRAP(1, 1, ncs, zmax, zmin);
        EXPECT_NEAR(SECPRP.XB, 5.0, 1e-9);
        EXPECT_NEAR(SECPRP.YB, 0.0, 1e-9);
        EXPECT_NEAR(SECPRP.ZB, -3.0, 1e-9);
    }
}

// Strip theory over the wet part of a tilted trapezoid, against the half-width
// and centre of the wet interval integrated height by height.
TEST_F(Bodies, TrapStripsFollowTheWaterLine) {
    const double L1 = 6, L2 = 8, h = 6;
    const struct {
        double degrees, depth;
    } cases[] = {{0, 0}, {20, 0}, {-20, 0}, {25, -2.5}, {-35, 2}, {60, 1.5}, {-60, -1}, {10, 3.5}, {-15, -3.5}};
    std::set<int> codes;
    for (const auto& c : cases) {
        fresh();
        SetUp();
        node(1, {0, 0, -3}), node(2, {L1, 0, -3}), node(3, {L2, 0, 3});
        geometry(1, {0, 0, 0, 0, 0, 1, 1});
        element(1, model::kTRAP, 1, 2, 3, 0, 1);
        const double th = c.degrees / 57.29578;
        pitch(th, c.depth);
        HYDFAC.UCURR(2) = 1.0;
        CLTRAP(1, 1, ncs, zmax, zmin);
        DATRAP(1, 1, ncs);
        codes.insert(ncs);
        const double cx = -std::sin(th), cz = std::cos(th), z1 = c.depth - 3 * cz;
        const double K = kPiSp * kRhoW * 0.5;
        double a22 = 0, a24 = 0, a44 = 0, a26 = 0, a66 = 0, area = 0, mx = 0, mz = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const double z = (i + 0.5) * h / n, dz = h / n;
            double xa = 0, xb = L1 + (L2 - L1) * z / h;
            const double lim = -(z1 + cz * z);  // wet where cx x <= lim
            if (cx > 0) xb = std::min(xb, lim / cx);
            if (cx < 0) xa = std::max(xa, lim / cx);
            if (cx == 0 && lim < 0) continue;
            if (xb <= xa) continue;
            const double s = (xb - xa) / 2, m = (xa + xb) / 2;
            a22 += K * s * s * dz;
            a24 -= K * s * s * z * dz;
            a44 += K * s * s * z * z * dz;
            a26 += K * s * s * m * dz;
            a66 += K * s * s * (m * m + s * s / 8) * dz;
            area += 2 * s * dz;
            mx -= 2 * s * z * dz;
            mz += 2 * s * m * dz;
        }
        const ElementWork& w = ELMWRK;
        const double tol = 2e-3 * std::max(1.0, a22) + 1e-6;
        EXPECT_NEAR(w.ADDL(2, 2), a22, tol) << c.degrees << " " << c.depth << " NCS " << ncs;
        EXPECT_NEAR(w.ADDL(2, 4), a24, 10 * tol) << c.degrees << " " << c.depth;
        EXPECT_NEAR(w.ADDL(4, 4), a44, 50 * tol) << c.degrees << " " << c.depth;
        EXPECT_NEAR(w.ADDL(2, 6), a26, 10 * tol) << c.degrees << " " << c.depth;
        EXPECT_NEAR(w.ADDL(6, 6), a66, 100 * tol) << c.degrees << " " << c.depth;
        const double k = kRhoW * 0.5 / 2;  // rho CD/2 with CD = 0.5
        EXPECT_NEAR(w.DRGL(2), k * area, 2e-3 * k * std::max(area, 1.0)) << c.degrees << " " << c.depth;
        EXPECT_NEAR(w.DRGL(4), k * mx, 2e-2 * k * std::max(std::fabs(mx), 1.0)) << c.degrees << " " << c.depth;
        EXPECT_NEAR(w.DRGL(6), k * mz, 2e-2 * k * std::max(std::fabs(mz), 1.0)) << c.degrees << " " << c.depth;
    }
    EXPECT_GE(codes.size(), 5u);
}

// Under option EQON the element's own motion leaves the drag: only the current counts.
TEST_F(Bodies, TrapDragWithAndWithoutTheElementsMotion) {
    node(1, {0, 0, -5}), node(2, {10, 0, -5}), node(3, {10, 0, -1});
    geometry(1, {0, 0, 0, 0, 0, 1, 1});
    element(1, model::kTRAP, 1, 2, 3, 0, 1);
    HYDFAC.UCURR(2) = 1.0;
    STRDAT.VEL(2, 1) = 3.0;
    const double k = kRhoW * 0.5 / 2 * 40;  // rho CD/2 times the area
    for (int eqon : {0, 1}) {
        JOBCOM.IOPT(opt::EQON) = eqon;
        CLTRAP(1, 1, ncs, zmax, zmin);
        DATRAP(1, 1, ncs);
        const double w = eqon ? 1.0 : 1.0 - 3.0;
        EXPECT_NEAR(ELMWRK.DRGL(2), k * w * std::fabs(w), 1e-6) << eqon;
    }
}

TEST_F(Bodies, DegenerateTrapRunsItsChainOnZeros) {
    const Pt second[] = {{10, 0, -5}, {0, 0, -5}};  // collinear, coincident
    for (const Pt& p2 : second) {
        fresh();
        SetUp();
        node(1, {0, 0, -5}), node(2, p2), node(3, {20, 0, -5});
        geometry(1, {0, 0, 0, 0, 0, 1, 1});
        element(1, model::kTRAP, 1, 2, 3, 0, 1);
        HYDFAC.UCURR(2) = 1.0;
        oneWave(8.0, 1.0);
        CLTRAP(1, 1, ncs, zmax, zmin);
        EXPECT_EQ(ncs, 14);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(ELMWRK.LOCDC(i, j), i == j ? 1.0 : 0.0);
        DATRAP(1, 1, ncs);
        SSGNRL(1, 1);
        EXPECT_TRUE(finiteSums());
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.DRGF(i) + FRCSUM.ADDM(i, i), 0.0);
    }
}

// ---------------------------------------------------------------- TRIA

TEST_F(Bodies, TriaAddedMassIsReducedStripTheory) {
    node(1, {0, 0, -5}), node(2, {2, 0, -5}), node(3, {1, 0, -5 + std::sqrt(3.0)});
    geometry(1, {0, 0, 0, 0, 0, 1.5, 1});
    element(1, model::kTRIA, 1, 2, 3, 0, 1);
    HYDFAC.UCURR(2) = 2.0;
    HLTRIA(1, 1, ncs, zmax, zmin);
    ASSERT_EQ(ncs, 8);
    CLTRIA(1);
    DATRIA(1, 1, ncs);
    const ElementWork& w = ELMWRK;
    const double CA = kRhoW * kPiSp, stripTheory = 0.25 * CA * 2.0;  // integral of z^2 over the base is 2
    EXPECT_NEAR(w.ADDL(2, 2), 934.42, 0.01);
    EXPECT_NEAR(w.ADDL(2, 2), 0.58 * stripTheory, 1e-4 * stripTheory);
    // At the centroid (1, sqrt(3)/3) from node 1.
    EXPECT_NEAR(w.ADDL(2, 6), w.ADDL(2, 2) * 1.0, 1e-3);
    EXPECT_NEAR(w.ADDL(2, 4), -w.ADDL(2, 2) * std::sqrt(3.0) / 3, 1e-3);
    // Drag: rho CD/2 times the area times 4 along element y (= -Y).
    EXPECT_NEAR(std::fabs(w.DRGL(2)), kRhoW * 1.5 / 2 * std::sqrt(3.0) * 4, 0.1);
    EXPECT_EQ(zmax, -1e30);  // extremes untouched
}

TEST_F(Bodies, TriaCentreOfTheWetArea) {
    // A vertical triangle cut by the surface, one node wet (NCS 1-3) and one node
    // dry (4-6), against the centroid of the wet part found by sampling.
    const struct {
        Pt a, b, c;
    } cases[] = {{{0, 0, -2}, {4, 0, 1}, {1, 0, 3}}, {{0, 0, -2}, {4, 0, -1}, {1, 0, 3}},
                 {{0, 0, 2}, {3, 1, -1}, {-1, 2, -3}}};
    for (const auto& c : cases) {
        fresh();
        SetUp();
        node(1, c.a), node(2, c.b), node(3, c.c);
        element(1, model::kTRIA, 1, 2, 3, 0, 0);
        HLTRIA(1, 1, ncs, zmax, zmin);
        EXPECT_NE(ncs, 7);
        EXPECT_NE(ncs, 8);
        double sum[3] = {0, 0, 0}, count = 0;
        const int n = 400;
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                const double u = (i + 1.0 / 3) / n, v = (j + 1.0 / 3) / n;
                double p[3];
                for (int k = 0; k < 3; ++k) p[k] = c.a[k] + u * (c.b[k] - c.a[k]) + v * (c.c[k] - c.a[k]);
                if (p[2] >= 0) continue;
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++count;
            }
        EXPECT_NEAR(SECPRP.XB, sum[0] / count, 5e-3) << ncs;
        EXPECT_NEAR(SECPRP.YB, sum[1] / count, 5e-3) << ncs;
        EXPECT_NEAR(SECPRP.ZB, sum[2] / count, 5e-3) << ncs;
        EXPECT_EQ(SECPRP.VOL, 0.0);
    }
}

TEST_F(Bodies, TriaLongestSideAndCollinearNodes) {
    // Sides opposite nodes 1 and 3 equally long and longest: the later one,
    // opposite node 3, is the x axis, from node 1 to node 2.
    node(1, {0, 0, -5}), node(2, {1, 0, -2}), node(3, {2, 0, -5});
    node(4, {1, 0, -5}), node(5, {3, 0, -5});
    geometry(1, {0, 0, 0, 0, 0, 1.5, 1});
    element(1, model::kTRIA, 1, 2, 3, 0, 1);
    element(2, model::kTRIA, 1, 4, 5, 0, 1);
    ELMWRK.COUT.fill(0);
    HLTRIA(1, 1, ncs, zmax, zmin);
    CLTRIA(1);
    EXPECT_EQ(ELMWRK.IXEND(1), 1);
    EXPECT_EQ(ELMWRK.IXEND(2), 2);
    EXPECT_EQ(ELMWRK.IXEND(3), 3);
    HLTRIA(1, 2, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 7);
}

// ---------------------------------------------------------------- DISC

TEST_F(Bodies, DiscWhollyWetAndCentredAtTheSurface) {
    geometry(1, {1.0, 0, 0, 0, 0, 1, 1});
    node(1, {0, 0, -5}), node(2, {0, 0, -4});
    element(1, model::kDISC, 1, 2, 0, 0, 1);
    HYDFAC.UCURR(3) = 2.0;  // along the axis
    HLDISC(1, 1, ncs, zmax, zmin);
    ASSERT_EQ(ncs, 8);
    CLTBDC(1, 1);
    DADISC(1, 1, ncs);
    const ElementWork& w = ELMWRK;
    EXPECT_NEAR(w.VEL1(1), 2.0, 1e-12);
    EXPECT_NEAR(w.DRGL(1), 805.54, 0.01);  // rho CD pi R^2 w^2 / 4
    EXPECT_NEAR(w.DRGL(5), 0.0, 1e-12);
    EXPECT_NEAR(w.ADDL(1, 1), 170.94, 0.01);
    EXPECT_NEAR(w.ADDL(5, 5), 5.698, 0.001);
    EXPECT_EQ(w.ADDL(6, 6), w.ADDL(5, 5));

    // Node 2 below node 1: the same disc with its axis turned up.
    fresh();
    SetUp();
    geometry(1, {1.0, 0, 0, 0, 0, 1, 1});
    node(1, {0, 0, -5}), node(2, {0, 0, -6});
    element(1, model::kDISC, 1, 2, 0, 0, 1);
    HYDFAC.UCURR(3) = 2.0;
    HLDISC(1, 1, ncs, zmax, zmin);
    EXPECT_NEAR(ELMWRK.COUT(6), -4.0, 1e-12);
    CLTBDC(1, 1);
    DADISC(1, 1, ncs);
    EXPECT_NEAR(ELMWRK.DRGL(1), 805.54, 0.01);

    // A vertical disc centred at the surface: half the added mass.
    fresh();
    SetUp();
    geometry(1, {1.0, 0, 0, 0, 0, 1, 1});
    node(1, {0, 0, 0}), node(2, {1, 0, 0});
    element(1, model::kDISC, 1, 2, 0, 0, 1);
    zmax = -1e30, zmin = 1e30;
    HLDISC(1, 1, ncs, zmax, zmin);
    ASSERT_EQ(ncs, 2);
    EXPECT_NEAR(zmax, 0.5, 1e-12);
    EXPECT_NEAR(zmin, -0.5, 1e-12);
    EXPECT_NEAR(SECPRP.ZB, -4.0 * 0.5 / (3 * kPiSp), 1e-6);  // the half disc's centroid
    CLTBDC(1, 1);
    DADISC(1, 1, ncs);
    EXPECT_NEAR(ELMWRK.ADDL(1, 1), 85.47, 0.01);
    EXPECT_NEAR(ELMWRK.ADDL(1, 1), 170.94 / 2, 0.01);
}

// The closed form of the drag over a fully wet disc whose normal velocity varies
// across it, against the integrals of v|v| and z v|v| over the disc.
TEST_F(Bodies, DiscDragWithRotationMatchesTheIntegral) {
    geometry(1, {1.0, 0, 0, 0, 0, 1, 1});
    element(1, model::kDISC, 1, 2, 0, 0, 1);
    const double R = 0.5, k = 0.25 * kRhoW;
    const struct {
        double w, W2;
    } cases[] = {{0.5, 2.0}, {0.0, 3.0}, {-0.3, 1.0}, {-0.5, -2.0}, {2.0, 0.5}, {-2.0, 0.5}};
    for (const auto& c : cases) {
        ElementWork& e = ELMWRK;
        e.COUT(7) = 1.0;
        e.VEL1(1) = c.w;
        e.VEL2(2) = c.W2, e.VEL2(3) = 0.0;
        DADISC(1, 1, 8);
        double f = 0, m = 0;
        const int n = 800;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double y = -R + (i + 0.5) * 2 * R / n, z = -R + (j + 0.5) * 2 * R / n;
                if (y * y + z * z > R * R) continue;
                const double v = c.w + c.W2 * z, da = 4 * R * R / (n * n);
                f += v * std::fabs(v) * da;
                m += z * v * std::fabs(v) * da;
            }
        EXPECT_NEAR(e.DRGL(1), k * f, 2e-3 * k * (std::fabs(f) + 0.01)) << c.w;
        EXPECT_NEAR(e.DRGL(5), k * m, 2e-3 * k * (std::fabs(m) + 0.01)) << c.w;
    }
}

TEST_F(Bodies, DiscOnCoincidentNodesIsDry) {
    geometry(1, {1.0, 0, 0, 0, 0, 1, 1});
    node(1, {0, 0, -5}), node(2, {0, 0, -5});
    element(1, model::kDISC, 1, 2, 0, 0, 1);
    HLDISC(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 7);
    EXPECT_EQ(zmax, -1e30);
}

// ---------------------------------------------------------------- SPHE

TEST_F(Bodies, SphereCutByTheSurface) {
    geometry(1, {2.0, 0.02, 0, 0, 0, 0.3, 1});
    node(1, {3, 4, -0.5});
    element(1, model::kSPHE, 1, 0, 0, 1, 1);
    HLSPHE(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 5);
    EXPECT_NEAR(SECPRP.VOL, 3.5343, 1e-4);
    EXPECT_NEAR(SECPRP.ZB, -0.625, 1e-12);
    EXPECT_NEAR(ELMWRK.HSTL(3), 35560.4, 0.1);
    // The cap against slices: volume and depth of its centroid.
    double v = 0, mz = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double z = -1.5 + (i + 0.5) * 1.5 / n, dz = 1.5 / n;
        const double a = kPiSp * (1.0 - (z + 0.5) * (z + 0.5));
        v += a * dz;
        mz += z * a * dz;
    }
    EXPECT_NEAR(SECPRP.VOL, v, 1e-6);
    EXPECT_NEAR(SECPRP.ZB, mz / v, 1e-6);
    EXPECT_NEAR(zmin, -1.5, 1e-12);
    EXPECT_NEAR(zmax, 0.5, 1e-12);
}

TEST_F(Bodies, SphereExtremesStayGlobalUnderAWave) {
    geometry(1, {2.0, 0.02, 0, 0, 0, 0.3, 1});
    node(1, {3, 4, -0.5});
    element(1, model::kSPHE, 1, 0, 0, 1, 1);
    oneWave(8.0, 1.6, 15.0, 0.9);
    HLSPHE(1, 1, ncs, zmax, zmin);
    EXPECT_NE(ELMWRK.COUT(14), 0.0);
    EXPECT_NEAR(ELMWRK.COUT(3), -0.5 - ELMWRK.COUT(14), 1e-12);  // the height above the wave
    EXPECT_NEAR(zmin, -1.5, 1e-12);
    EXPECT_NEAR(zmax, 0.5, 1e-12);
}

TEST_F(Bodies, SphereDragAndAddedMass) {
    geometry(1, {2.0, 0.02, 0, 0, 0, 0.3, 1});
    node(1, {0, 0, -5});
    element(1, model::kSPHE, 1, 0, 0, 1, 1);
    HYDFAC.UCURR(1) = 1.5;
    HLSPHE(1, 1, ncs, zmax, zmin);
    ASSERT_EQ(ncs, 8);
    CLSPHE(1);
    DASPHE(1, 1, ncs);
    const ElementWork& w = ELMWRK;
    EXPECT_NEAR(w.DRGL(1), 1087.47, 0.01);
    EXPECT_NEAR(w.DRGL(2), 0.0, 1e-12);
    EXPECT_NEAR(w.ADDL(1, 1), 2148.11, 0.01);
    EXPECT_EQ(w.ADDL(3, 3), w.ADDL(1, 1));
    // The buoyancy turned into the flow axes and back.
    SSGNRL(1, 1);
    EXPECT_NEAR(FRCSUM.HSTF(3), kRhoW * kPiSp * 8 * sp(0.16666667) * kG, 1e-6);
    EXPECT_NEAR(FRCSUM.DRGF(1), 1087.47, 0.01);

    // Centred at the surface: a third of CA r^3 each way.
    fresh();
    SetUp();
    geometry(1, {2.0, 0.02, 0, 0, 0, 0.3, 1});
    node(1, {0, 0, 0});
    element(1, model::kSPHE, 1, 0, 0, 1, 1);
    HLSPHE(1, 1, ncs, zmax, zmin);
    ASSERT_EQ(ncs, 5);
    EXPECT_NEAR(SECPRP.VOL, 0.5 * 4.0 / 3.0 * kPiSp, 1e-9);
    CLSPHE(1);
    DASPHE(1, 1, ncs);
    EXPECT_NEAR(ELMWRK.ADDL(1, 1), 1074.05, 0.01);
    EXPECT_NEAR(ELMWRK.ADDL(3, 3), 1074.05, 0.01);
    // Just below the surface the other formulas give the same within single precision.
    const double above = ELMWRK.ADDL(1, 1), above3 = ELMWRK.ADDL(3, 3);
    node(1, {0, 0, -1e-7});
    HLSPHE(1, 1, ncs, zmax, zmin);
    CLSPHE(1);
    DASPHE(1, 1, ncs);
    EXPECT_NEAR(ELMWRK.ADDL(1, 1), above, 1e-4 * above);
    EXPECT_NEAR(ELMWRK.ADDL(3, 3), above3, 1e-4 * above3);
}

// ---------------------------------------------------------------- PBOY

TEST_F(Bodies, PointBuoy) {
    MATTAB.MATP1(1) = 1000.0;
    node(1, {-4, 0, -3});
    element(1, model::kPBOY, 1, 0, 0, 1, 0);
    HLPBOY(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 8);
    EXPECT_NEAR(FRCSUM.HSTF(3), 9810.0, 1e-3);
    EXPECT_NEAR(FRCSUM.HSTF(5), 4 * 9810.0, 1e-2);  // moment of the buoyancy at x = -4
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.FRKF(i), 0.0);

    fresh();
    SetUp();
    MATTAB.MATP1(1) = 1000.0;
    node(1, {-4, 0, -3});
    element(1, model::kPBOY, 1, 0, 0, 1, 0);
    oneWave(9.0, 2.0, 20.0, 1.1);
    HLPBOY(1, 1, ncs, zmax, zmin);
    CPWAVE(1);
    double eta;
    std::array<double, 3> v{}, a{};
    WAVKIN(std::array<double, 3>{-4, 0, -3}, eta, v, a);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(FRCSUM.FRKF(i), 1000.0 * a[static_cast<std::size_t>(i - 1)], 1e-9) << i;
        EXPECT_NEAR(FRCSUM.WVIF(i), 0.5 * FRCSUM.FRKF(i), 1e-9);
    }
    EXPECT_NEAR(FRCSUM.FRKF(5), -3 * FRCSUM.FRKF(1) + 4 * FRCSUM.FRKF(3), 1e-6);
    // Lifted above the wave: dry.
    fresh();
    SetUp();
    MATTAB.MATP1(1) = 1000.0;
    node(1, {0, 0, 0.5});
    element(1, model::kPBOY, 1, 0, 0, 1, 0);
    HLPBOY(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 7);
    EXPECT_EQ(FRCSUM.HSTF(3), 0.0);
}

// ---------------------------------------------------------------- PRIS

TEST_F(Bodies, PrismSubmergedAndCut) {
    geometry(1, {2.0, 0, 0, 0, 0, 0, 0});
    // Axis (P3 - P1) x (P2 - P1) pointing down from z = -10.
    node(1, {0, 0, -10}), node(2, {1, 0, -10}), node(3, {0, 1, -10});
    element(1, model::kPRIS, 1, 2, 3, 0, 1);
    HLPRIS(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 8);
    // Exact but for the single-precision Gauss weights.
    EXPECT_NEAR(SECPRP.VOL, 0.5 * 2.0, 1e-7);
    EXPECT_NEAR(FRCSUM.HSTF(3), kRhoW * kG * SECPRP.VOL, 1e-6);
    // Centre C0 + (L/2) n with C0 at 0.333333 (x, y) of the section.
    EXPECT_NEAR(FRCSUM.HSTF(4), sp(0.333333) * FRCSUM.HSTF(3), 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(5), -sp(0.333333) * FRCSUM.HSTF(3), 1e-6);
    EXPECT_NEAR(ELMWRK.HSTL(1), -FRCSUM.HSTF(3), 1e-6);  // element x points down

    // Horizontal axis along -X: the centre of buoyancy lies L/2 along it.
    fresh();
    SetUp();
    geometry(1, {2.0, 0, 0, 0, 0, 0, 0});
    node(1, {0, 0, -10}), node(2, {0, 1, -10}), node(3, {0, 0, -9});
    element(1, model::kPRIS, 1, 2, 3, 0, 1);
    HLPRIS(1, 1, ncs, zmax, zmin);
    EXPECT_NEAR(FRCSUM.HSTF(5), FRCSUM.HSTF(3) * 1.0, 1e-5 * FRCSUM.HSTF(3));  // x of the centre -1
    EXPECT_NEAR(FRCSUM.HSTF(4), FRCSUM.HSTF(3) * sp(0.333333), 1e-5 * FRCSUM.HSTF(3));

    // Vertical, cut at mid-length: three equal stations, two empty sections.
    fresh();
    SetUp();
    geometry(1, {2.0, 0, 0, 0, 0, 0, 0});
    node(1, {0, 0, -1}), node(2, {0, 1, -1}), node(3, {1, 0, -1});
    element(1, model::kPRIS, 1, 2, 3, 0, 1);
    HLPRIS(1, 1, ncs, zmax, zmin);
    EXPECT_NEAR(SECPRP.VOL, 0.5, 1e-7);
    EXPECT_NEAR(FRCSUM.HSTF(3), kRhoW * kG * SECPRP.VOL, 1e-6);
}

TEST_F(Bodies, InclinedPrismAgainstSampling) {
    geometry(1, {3.0, 0, 0, 0, 0, 0, 0});
    const Pt p1{0, 0, -1}, p2{2, 0, 0.5}, p3{0, 1.5, -0.5};
    node(1, p1), node(2, p2), node(3, p3);
    element(1, model::kPRIS, 1, 2, 3, 0, 1);
    HLPRIS(1, 1, ncs, zmax, zmin);
    double n[3] = {(p3[1] - p1[1]) * (p2[2] - p1[2]) - (p3[2] - p1[2]) * (p2[1] - p1[1]),
                   (p3[2] - p1[2]) * (p2[0] - p1[0]) - (p3[0] - p1[0]) * (p2[2] - p1[2]),
                   (p3[0] - p1[0]) * (p2[1] - p1[1]) - (p3[1] - p1[1]) * (p2[0] - p1[0])};
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double area = 0.5 * ln;
    int wet = 0, total = 0;
    double mz = 0;
    const int m = 120;
    for (int i = 0; i < m; ++i)
        for (int j = 0; i + j < m; ++j)
            for (int k = 0; k < m; ++k) {
                const double u = (i + 1.0 / 3) / m, v = (j + 1.0 / 3) / m, t = (k + 0.5) / m * 3.0;
                const double z = p1[2] + u * (p2[2] - p1[2]) + v * (p3[2] - p1[2]) + t * n[2] / ln;
                ++total;
                if (z < 0) ++wet, mz += z;
            }
    const double vol = area * 3.0 * wet / total;
    EXPECT_NEAR(SECPRP.VOL, vol, 2e-3 * vol);
    EXPECT_NEAR(FRCSUM.HSTF(3), kRhoW * kG * SECPRP.VOL, 1e-6);
    (void)mz;
}

TEST(PrismHelpers, SortAndTriangleArea) {
    double a[3] = {3, 1, 2};
    REVSHF(a, 3);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[1], 2.0);
    EXPECT_EQ(a[2], 3.0);
    double b[1] = {5};
    REVSHF(b, 1);
    EXPECT_EQ(b[0], 5.0);
    const std::array<double, 9> v{0, 0, 0, 1, 0, 0, 0, 1, 0};
    double area = 0;
    std::array<double, 3> c{};
    TRIANR(v, area, c);
    EXPECT_EQ(area, 0.5);
    EXPECT_EQ(c[0], sp(0.333333));
    EXPECT_EQ(c[2], 0.0);
}

}  // namespace
}  // namespace osk::loadtest
