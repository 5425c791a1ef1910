// Positions of the flotation structures: the jacket and barge combined into one
// body (against the inertia of point masses summed directly and node positions
// that must not move), the position sets of an analysis and the prescribed
// increments (against rotation matrices built in the test).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "flot_fixture.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"

namespace osk {
namespace {

using V3 = std::array<double, 3>;
using M3 = std::array<std::array<double, 3>, 3>;  // m[row][col]

const double kPi = std::acos(-1.0);

M3 rx(double a) { return {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}}; }
M3 ry(double a) { return {{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}}; }
M3 rz(double a) { return {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}}; }
M3 mul(const M3& a, const M3& b) {
    M3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}
V3 turn(const M3& a, const V3& x) {
    V3 y{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) y[i] += a[i][k] * x[k];
    return y;
}
M3 transposed(const M3& a) {
    M3 t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
    return t;
}
// Body-to-global matrix of roll, pitch, yaw: Rz Ry Rx.
M3 orientation(double roll, double pitch, double yaw) { return mul(rz(yaw), mul(ry(pitch), rx(roll))); }

class PositionsTest : public flottest::FlotFixture {
protected:
    // Places structure s at a position with the matrix of its angles.
    static void place(int s, V3 at, V3 angles) {
        const M3 m = orientation(angles[0], angles[1], angles[2]);
        for (int i = 1; i <= 3; ++i) {
            STRDAT.POSN(i, s) = at[static_cast<std::size_t>(i - 1)];
            STRDAT.POSN(i + 3, s) = angles[static_cast<std::size_t>(i - 1)];
            for (int c = 1; c <= 3; ++c) TSTEP.TR(i, s, c) = m[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)];
        }
    }
    static M3 matrix(int s) {
        M3 m{};
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 3; ++c) m[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)] = TSTEP.TR(i, s, c);
        return m;
    }
    static void expectMatrix(const M3& want, int s, double tol = 1e-12) {
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 3; ++c)
                EXPECT_NEAR(TSTEP.TR(i, s, c), want[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)], tol)
                    << i << "," << c;
    }
};

// ---------------------------------------------------------------- COMBBJ

TEST_F(PositionsTest, CombinedCentreOfGravityAndMass) {
    structures({{1000.0, {0, 0, 10}, {1, 0, 0, 1, 0, 1}}, {3000.0, {0, 0, 2}, {1, 0, 0, 1, 0, 1}}});
    STRDAT.SDISP(1) = 100.0;
    STRDAT.SDISP(2) = 5000.0;
    STRDAT.NELS(1) = 0;
    place(1, {0, 0, 10}, {0, 0, 0});
    place(2, {0, 0, 2}, {0, 0, 0});
    JOBCOM.ISTAFL = 1;
    COMBBJ();
    EXPECT_EQ(STRDAT.NSTRUC, 1);
    EXPECT_DOUBLE_EQ(STRDAT.CGST(3, 1), 4.0);
    EXPECT_EQ(STRDAT.CGST(1, 1), 0.0);
    EXPECT_EQ(STRDAT.SMASS(1), 4000.0);
    EXPECT_EQ(STRDAT.SDISP(1), 5100.0);
    EXPECT_DOUBLE_EQ(STRDAT.POSN(3, 1), 4.0);  // the barge at its model place: the combination too
    EXPECT_EQ(TRSPOS.combined, 1);
}

TEST_F(PositionsTest, WithoutTheStartStateNothingChanges) {
    structures({{1000.0, {0, 0, 10}, {1, 0, 0, 1, 0, 1}}, {3000.0, {0, 0, 2}, {1, 0, 0, 1, 0, 1}}});
    COMBBJ();
    EXPECT_EQ(STRDAT.NSTRUC, 2);
    EXPECT_EQ(STRDAT.CGST(3, 1), 10.0);
    EXPECT_EQ(TRSPOS.combined, 0);
}

// The jacket is four unit point masses about its centre of gravity, at +-10 on
// its x axis and +-sqrt(50) on its y axis: IXX = 100, IYY = 200, IZZ = 300.
// The combined inertia must equal the inertia of those masses, summed directly
// at their places in the barge's axes, plus the barge's own.
struct InertiaCase {
    const char* what;
    V3 jacketAt, jacketAngles;
    V3 bargeAt, bargeAngles, bargeCg;
    std::array<double, 6> bargeInertia;
};

TEST_F(PositionsTest, CombinedInertiaIsTheDirectSumOfTheJacketsMasses) {
    const double yaw30 = 30.0 * kPi / 180.0;
    const std::vector<InertiaCase> cases = {
        {"jacket at a yaw of 30 degrees about the barge's centre", {5, 6, 7}, {0, 0, yaw30}, {5, 6, 7}, {0, 0, 0},
         {1, 2, 3}, {0, 0, 0, 0, 0, 0}},
        {"both turned, apart", {13, 25, 5}, {0.1, -0.2, yaw30}, {10, 20, 0}, {0.05, 0.02, -0.3}, {1, 2, 3},
         {5000, 40, -30, 6000, 20, 7000}},
    };
    const double s50 = std::sqrt(50.0);
    const std::vector<V3> points = {{10, 0, 0}, {-10, 0, 0}, {0, s50, 0}, {0, -s50, 0}};
    for (const InertiaCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const double m2 = 3000.0;
        structures({{4.0, {0, 0, 0}, {100, 0, 0, 200, 0, 300}}, {m2, c.bargeCg, c.bargeInertia}});
        place(1, c.jacketAt, c.jacketAngles);
        place(2, c.bargeAt, c.bargeAngles);
        JOBCOM.ISTAFL = 1;
        COMBBJ();

        // Direct sum in the barge's model axes about the combined centre.
        const M3 m1 = orientation(c.jacketAngles[0], c.jacketAngles[1], c.jacketAngles[2]);
        const M3 bt = transposed(orientation(c.bargeAngles[0], c.bargeAngles[1], c.bargeAngles[2]));
        std::vector<V3> local;
        V3 centre{};
        for (const V3& p : points) {
            const V3 g = turn(m1, p);
            V3 rel{};
            for (int i = 0; i < 3; ++i) rel[i] = c.jacketAt[i] + g[i] - c.bargeAt[i];
            V3 x = turn(bt, rel);
            for (int i = 0; i < 3; ++i) x[i] += c.bargeCg[i];
            local.push_back(x);
            for (int i = 0; i < 3; ++i) centre[i] += x[i];
        }
        for (int i = 0; i < 3; ++i) centre[i] = (centre[i] + m2 * c.bargeCg[i]) / (4.0 + m2);
        M3 inertia{};
        auto addPoint = [&](double m, const V3& x) {
            const V3 d = {x[0] - centre[0], x[1] - centre[1], x[2] - centre[2]};
            const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) inertia[a][b] += m * ((a == b ? d2 : 0.0) - d[a] * d[b]);
        };
        for (const V3& x : local) addPoint(1.0, x);
        addPoint(m2, c.bargeCg);
        const auto& bi = c.bargeInertia;
        const double want[6] = {inertia[0][0] + bi[0], inertia[0][1] + bi[1], inertia[0][2] + bi[2],
                                inertia[1][1] + bi[3], inertia[1][2] + bi[4], inertia[2][2] + bi[5]};
        for (int k = 1; k <= 6; ++k) EXPECT_NEAR(STRDAT.STRINR(k, 1), want[k - 1], 1e-9 * (1.0 + std::fabs(want[k - 1]))) << k;
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(STRDAT.CGST(i, 1), centre[static_cast<std::size_t>(i - 1)], 1e-12);
    }
}

TEST_F(PositionsTest, YawOfThirtyDegreesGivesTheHandFigures) {
    structures({{4.0, {0, 0, 0}, {100, 0, 0, 200, 0, 300}}, {3000.0, {1, 2, 3}, {0, 0, 0, 0, 0, 0}}});
    place(1, {5, 6, 7}, {0, 0, 30.0 * kPi / 180.0});
    place(2, {5, 6, 7}, {0, 0, 0});
    JOBCOM.ISTAFL = 1;
    COMBBJ();
    EXPECT_NEAR(STRDAT.STRINR(1, 1), 125.0, 1e-9);
    EXPECT_NEAR(STRDAT.STRINR(4, 1), 175.0, 1e-9);
    EXPECT_NEAR(STRDAT.STRINR(6, 1), 300.0, 1e-9);
    // -sum of m x y over the turned masses: (100 - 200) cos 30 sin 30.
    EXPECT_NEAR(STRDAT.STRINR(2, 1), -43.30127, 1e-5);
    EXPECT_NEAR(STRDAT.STRINR(3, 1), 0.0, 1e-12);
}

TEST_F(PositionsTest, JacketNodesKeepTheirGlobalPlacesAndSharedNodesAreReported) {
    // Jacket: tube 1-2 and tube 2-3; barge: tube 3-4 shares node 3.
    const std::vector<std::array<double, 4>> nodes = {{11, 0, 0, 10}, {12, 4, 0, 12}, {13, 0, 3, 9}, {14, 2, 2, 2}};
    for (const auto& n : nodes) {
        const int i = ++MODCON.NNODE;
        NODTAB.NODNO(i) = static_cast<int>(n[0]);
        NODTAB.X(i) = n[1];
        NODTAB.Y(i) = n[2];
        NODTAB.Z(i) = n[3];
    }
    const int tube = 4;
    const int elements[3][2] = {{1, 2}, {2, 3}, {3, 4}};
    for (int e = 1; e <= 3; ++e) {
        ELMTAB.ELEM(1, e) = elements[e - 1][0];
        ELMTAB.ELEM(2, e) = elements[e - 1][1];
        ELMTAB.ELEM(6, e) = tube;
    }
    structures({{1000.0, {1, 1, 10}, {10, 0, 0, 10, 0, 10}}, {3000.0, {1, 1, 1}, {10, 0, 0, 10, 0, 10}}});
    STRDAT.NELS(1) = 2;
    STRDAT.NELS(2) = 1;
    place(1, {30, -4, 6}, {0.1, 0.2, 0.7});
    place(2, {20, 3, -1}, {-0.05, 0.03, 0.4});
    std::vector<V3> before;
    for (int n = 1; n <= 3; ++n) {
        V3 g{};
        NODEPN(n, 1, g[0], g[1], g[2]);
        before.push_back(g);
    }
    JOBCOM.ISTAFL = 1;
    COMBBJ();
    // Nodes 1-3 now belong to the combined structure and stand where they stood.
    for (int n = 1; n <= 3; ++n) {
        V3 g{};
        NODEPN(n, 1, g[0], g[1], g[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], before[static_cast<std::size_t>(n - 1)][i], 1e-9) << n;
    }
    EXPECT_EQ(NODTAB.X(4), 2.0);  // a barge node is not moved
    EXPECT_EQ(STRDAT.NELS(1), 3);
    EXPECT_EQ(STRDAT.NELS(2), 0);
    expectMatrix(matrix(2), 1, 0.0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(contains(" **** ERROR **** NODE    13 HAS BEEN USED IN THE ELEMENT DESCRIPTION OF BOTH BARGE AND JACKET"));
}

TEST_F(PositionsTest, PositionsReferToTheRockerPinAndTrialSetsFollowTheBarge) {
    structures({{1000.0, {0, 0, 10}, {1, 0, 0, 1, 0, 1}}, {3000.0, {0, 0, 2}, {1, 0, 0, 1, 0, 1}}});
    // Track axes: the model axes; track 2 above the deck; origin (5, 0, 1) from
    // the barge's centre: the pin is at w = (5, 0, 1) - 2 (0, 0, 1) = (5, 0, -1).
    for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = 1.0;
    TRKDAT.TRKHGT = 2.0;
    TSTEP.POBT0(1) = 5.0;
    TSTEP.POBT0(3) = 1.0;
    const double yaw = kPi / 2;
    place(1, {0, 0, 10}, {0, 0, 0});
    place(2, {100, 0, 0}, {0, 0, yaw});
    for (int n = 1; n <= kTrialSets; ++n) {
        TRSPOS(1, 2, n) = 100.0 + n;
        TRSPOS(6, 2, n) = n == 1 ? yaw : 0.0;
    }
    JOBCOM.ISTAFL = 1;
    COMBBJ();
    // The barge at yaw 90 degrees: B w = (0, 5, -1); the barge's place moves by -B w.
    // The jacket's place moves to (0, -5, 11), so j = B^T ((0, -5, 11) - (100, -5, 1)) + c2
    // = B^T (-100, 0, 10) + (0, 0, 2) = (0, 100, 12); c = (1000 j + 3000 c2) / 4000.
    const V3 j = {0.0, 100.0, 12.0};
    const V3 c = {0.25 * j[0], 0.25 * j[1], 0.25 * j[2] + 0.75 * 2.0};
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(STRDAT.CGST(i, 1), c[static_cast<std::size_t>(i - 1)], 1e-9);
    // POS of the combination: barge place (100, -5, 1) + B (c - c2).
    const V3 off = {c[0], c[1], c[2] - 2.0};
    EXPECT_NEAR(STRDAT.POSN(1, 1), 100.0 - off[1], 1e-9);
    EXPECT_NEAR(STRDAT.POSN(2, 1), -5.0 + off[0], 1e-9);
    EXPECT_NEAR(STRDAT.POSN(3, 1), 1.0 + off[2], 1e-9);
    EXPECT_NEAR(STRDAT.POSN(6, 1), yaw, 1e-12);
    // Set 1 (yaw 90): barge (101, 0, 0) - M w = (101, -5, 1), then + M (c - c2).
    EXPECT_NEAR(TRSPOS(1, 1, 1), 101.0 - off[1], 1e-9);
    EXPECT_NEAR(TRSPOS(2, 1, 1), -5.0 + off[0], 1e-9);
    EXPECT_NEAR(TRSPOS(6, 1, 1), yaw, 0.0);
    // Set 7 (unrotated): barge (107, 0, 0) - w = (102, 0, 1), then + (c - c2).
    EXPECT_NEAR(TRSPOS(1, 2, 7), 102.0, 1e-12);
    EXPECT_NEAR(TRSPOS(1, 1, 7), 102.0 + off[0], 1e-9);
    EXPECT_NEAR(TRSPOS(3, 1, 7), 1.0 + off[2], 1e-9);
}

// ---------------------------------------------------------------- RESETP, ROTTRA

TEST_F(PositionsTest, ResetFromTheTableLeavesATrailingBargeAndFromPositionsRebuildsAll) {
    structures({{1, {}, {}}, {1, {}, {}}, {1, {}, {}}});
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 6; ++i) TRSPOS(i, s, 4) = 0.1 * (i + 6 * s);
    place(3, {7, 8, 9}, {0.3, 0.2, 0.1});
    RESETP(4, TRSPOS);
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(STRDAT.POSN(i, s), 0.1 * (i + 6 * s));
        expectMatrix(orientation(STRDAT.POSN(4, s), STRDAT.POSN(5, s), STRDAT.POSN(6, s)), s);
    }
    EXPECT_EQ(STRDAT.POSN(1, 3), 7.0);
    expectMatrix(orientation(0.3, 0.2, 0.1), 3);

    FMatrix<double, 6, 3> positions;
    for (int s = 1; s <= 3; ++s)
        for (int i = 1; i <= 6; ++i) positions(i, s) = -0.05 * (i + s);
    RESETP(positions);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(STRDAT.POSN(1, s), -0.05 * (1 + s));
        expectMatrix(orientation(positions(4, s), positions(5, s), positions(6, s)), s);
    }
}

TEST_F(PositionsTest, HeaveIncrementsFromTheBasePosition) {
    structures({{1, {}, {}}});
    const V3 angles = {0.1, -0.2, 0.3};
    place(1, {1, 2, 3}, angles);
    NANAL = 1;
    NADEFS(1, 1) = 3;
    NADEFS(2, 1) = 3;
    NADEFS(7, 1) = -1;
    NADEFS(8, 1) = 1;
    VALINC(1) = 10.0;
    const double z[3] = {-7.0, 3.0, 13.0};
    for (int inc = 1; inc <= 3; ++inc) {
        ROTTRA(1, inc);
        EXPECT_EQ(STRDAT.POSN(3, 1), z[inc - 1]) << inc;
        EXPECT_EQ(STRDAT.POSN(1, 1), 1.0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(STRDAT.POSN(4 + i, 1), angles[static_cast<std::size_t>(i)]);
        STRDAT.POSN(1, 1) += 0.5;  // an iteration moves the structure; the next increment starts from the base
    }
}

TEST_F(PositionsTest, RollIncrementsTurnAboutGlobalXAfterTheBaseOrientation) {
    structures({{1, {}, {}}, {1, {}, {}}});
    const double deg = 1.0 / flottest::kDeg;
    NANAL = 1;
    NADEFS(1, 1) = 2;
    NADEFS(2, 1) = 4;
    NADEFS(7, 1) = 0;
    NADEFS(8, 1) = 4;
    VALINC(1) = deg;
    for (const V3& base : {V3{0, 0, 0}, V3{0.05, 0.3, -0.4}}) {
        place(1, {1, 2, 3}, base);
        place(2, {4, 5, 6}, base);
        for (int inc = 1; inc <= 5; ++inc) {
            ROTTRA(1, inc);
            const M3 want = mul(rx((inc - 1) * deg), orientation(base[0], base[1], base[2]));
            for (int s = 1; s <= 2; ++s) {
                expectMatrix(want, s, 1e-12);
                const M3 fromAngles = orientation(STRDAT.POSN(4, s), STRDAT.POSN(5, s), STRDAT.POSN(6, s));
                for (int i = 0; i < 3; ++i)
                    for (int c = 0; c < 3; ++c) EXPECT_NEAR(fromAngles[i][c], want[i][c], 1e-12);
            }
            if (inc == 1) {
                // Increment 0 reproduces the base exactly.
                for (int i = 0; i < 3; ++i) EXPECT_EQ(STRDAT.POSN(4 + i, 1), base[static_cast<std::size_t>(i)]);
            }
            // The translations carry over from the increment before.
            EXPECT_EQ(STRDAT.POSN(3, 1), 3.0 + 0.25 * (inc - 1));
            STRDAT.POSN(3, 1) += 0.25;
        }
        if (base[0] == 0.0) {
            EXPECT_NEAR(STRDAT.POSN(4, 1), 4.0 * deg, 1e-15);
        }
    }
}

TEST_F(PositionsTest, EquilibriumAnalysesHaveNoPrescribedIncrement) {
    structures({{1, {}, {}}});
    place(1, {1, 2, 3}, {0.1, 0.2, 0.3});
    NANAL = 1;
    NADEFS(1, 1) = 1;
    ROTTRA(1, 1);
    EXPECT_EQ(STRDAT.POSN(1, 1), 1.0);
    EXPECT_EQ(STPOSB(1, 1), 0.0);
}

}  // namespace
}  // namespace osk
