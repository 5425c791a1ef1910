// The equation assembly on hand systems: the plain structures, the rocker
// equation on the barge and after separation, two barges joined by a locked
// hinge against the rigid-body motion of the joined pair, a free hinge against
// the pinned pair worked out by hand, and an order beyond the capacity.
#include <gtest/gtest.h>

#include "jobcontrol/runfiles.h"
#include "launch/equations.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "launch_fixture.h"
#include "model/kernels/solvers.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

class EquationsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 3; ++i) TSTEP.TR(i, s, i) = 1.0;
        for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
    }
    // Diagonal mass blocks: mass m and inertias (ixx, iyy, izz) of structure s.
    static void massBlock(int s, double m, double ixx, double iyy, double izz) {
        const int o = 6 * (s - 1);
        const double d[6] = {m, m, m, ixx, iyy, izz};
        for (int i = 1; i <= 6; ++i) EQNTRM.STFMAT(o + i, o + i) = d[i - 1];
    }
    // Two barges: structure 2 with its centre at the origin, structure 3 with its
    // centre at (20, 0, 0), joined at node 1 (10, 0, 0); node 2 (10, 10, 0) gives
    // the hinge axis along Y.  Masses 1000 and 3000, pitch inertias 5000 and 8000,
    // vertical forces -100 and 500 at the centres.
    void twoBarges(int type) {
        STRDAT.NSTRUC = 3;
        RKRDAT.NCONST = 1;
        RKRDAT.connectionTypes(1) = type;
        launchtest::addNodes({{1, 10.0, 0.0, 0.0}, {2, 10.0, 10.0, 0.0}});
        const int rec[8] = {2, 1, 2, 0, 3, 1, 2, 0};
        for (int k = 1; k <= 8; ++k) TRKDAT.CONREC(k, 1) = rec[k - 1];
        STRDAT.CGST(1, 3) = 20.0;
        STRDAT.POSN(1, 3) = 20.0;
        massBlock(1, 1.0, 1.0, 1.0, 1.0);
        massBlock(2, 1000.0, 1000.0, 5000.0, 1000.0);
        massBlock(3, 3000.0, 1000.0, 8000.0, 1000.0);
        STRDAT.ACCN(3, 2) = -100.0;
        STRDAT.ACCN(3, 3) = 500.0;
    }
    // Solves the assembled system; the accelerations stay in EQNRHS.
    void solve(int n) {
        int errors = 0;
        SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, 0, errors);
        ASSERT_EQ(errors, 0);
    }
};

TEST_F(EquationsTest, PlainStructuresCopyTheirEquations) {
    STRDAT.NSTRUC = 2;
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 12; ++j) EQNTRM.STFMAT(i, j) = 100.0 * i + j;
        STRDAT.ACCN((i - 1) % 6 + 1, (i - 1) / 6 + 1) = -i;
    }
    EQNTRM.STFMAT(13, 13) = 7.0;  // beyond the structures: not part of the system
    int n = -1;
    APPCON(n);
    EXPECT_EQ(n, 12);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(EQNSYS.EQNRHS(i), -i);
        for (int j = 1; j <= 12; ++j) EXPECT_EQ(EQNSYS.EQNMAT(i, j), 100.0 * i + j);
    }
    EXPECT_EQ(EQNSYS.EQNMAT(13, 13), 0.0);
}

TEST_F(EquationsTest, RockerEquationOnTheBarge) {
    STRDAT.NSTRUC = 2;
    RKRDAT.NROKIN = 2;
    RKRDAT.NCNPT = 1;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EQNTRM.RGLMM(1)(i, j) = 10.0 * i + j;
    EQNTRM.RTOTF(1)(5) = 4.0;
    for (int j = 1; j <= 12; ++j) {
        EQNSYS.R13(j) = 0.5 * j;
        EQNSYS.C13(j) = -0.25 * j;
    }
    EQNSYS.D13 = 3.0;
    EQNSYS.B13 = -1.0;
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 13);
    for (int j = 1; j <= 6; ++j) {
        const double row = j == 5 ? 0.0 : 50.0 + j, column = j == 5 ? 0.0 : 10.0 * j + 5;
        EXPECT_EQ(EQNSYS.EQNMAT(13, 6 + j), row + 0.5 * (6 + j)) << j;
        EXPECT_EQ(EQNSYS.EQNMAT(6 + j, 13), column - 0.25 * (6 + j)) << j;
        EXPECT_EQ(EQNSYS.EQNMAT(13, j), 0.5 * j);
        EXPECT_EQ(EQNSYS.EQNMAT(j, 13), -0.25 * j);
    }
    EXPECT_EQ(EQNSYS.EQNMAT(13, 13), 55.0 + 3.0);
    EXPECT_EQ(EQNSYS.EQNRHS(13), 4.0 - 1.0);
}

TEST_F(EquationsTest, RockerEquationAfterSeparation) {
    // Pin 2 above the barge centre, the barge rolling at 1 rad/s: the rocker's pitch
    // row (1, 0, 1 | 0, [5], 0) moves to the barge centre as (1, 0, 1 | r x (1, 0, 1)),
    // r x (1, 0, 1) = (0, 2, 0), and the centripetal term (0, 0, -2) costs -(-2).
    STRDAT.NSTRUC = 2;
    RKRDAT.NROKIN = 2;
    RKRDAT.NCNPT = 0;
    TSTEP.RPIN(3) = 2.0;
    STRDAT.VEL(4, 2) = 1.0;
    const double row[6] = {1.0, 0.0, 1.0, 0.0, 5.0, 0.0};
    for (int j = 1; j <= 6; ++j) EQNTRM.RGLMM(1)(5, j) = EQNTRM.RGLMM(1)(j, 5) = row[j - 1];
    EQNTRM.RTOTF(1)(5) = 4.0;
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 13);
    const double expected[6] = {1.0, 0.0, 1.0, 0.0, 2.0, 0.0};
    for (int j = 1; j <= 6; ++j) {
        EXPECT_DOUBLE_EQ(EQNSYS.EQNMAT(13, 6 + j), expected[j - 1]) << j;
        EXPECT_DOUBLE_EQ(EQNSYS.EQNMAT(6 + j, 13), expected[j - 1]) << j;
    }
    EXPECT_EQ(EQNSYS.EQNMAT(13, 13), 5.0);
    EXPECT_DOUBLE_EQ(EQNSYS.EQNRHS(13), 4.0 + 2.0);
}

TEST_F(EquationsTest, LockedHingeMovesTheBargesAsOneBody) {
    twoBarges(3);
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 24);
    solve(n);
    // The joined pair: mass 4000 with its centre at x = 15, pitch inertia
    // 5000 + 1000 15^2 + 8000 + 3000 5^2 = 313000, force 400, pitch moment
    // -(-15)(-100) - (5)(500) = -4000 about that centre.
    const double a = 400.0 / 4000.0, alpha = -4000.0 / 313000.0;
    EXPECT_NEAR(EQNSYS.EQNRHS(9), a + 15.0 * alpha, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(15), a - 5.0 * alpha, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(11), alpha, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(17), alpha, 1e-12);
    for (int i : {7, 8, 10, 12, 13, 14, 16, 18}) EXPECT_NEAR(EQNSYS.EQNRHS(i), 0.0, 1e-12) << i;
    // The connection frame of a locked hinge is the global one.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(CONFRM.CONAX(1)(i, i), 1.0);
}

TEST_F(EquationsTest, FreeHingeCarriesNoMomentAboutItsAxis) {
    twoBarges(2);
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 24);
    solve(n);
    // Pinned pair: hinge force L on barge 2 (-L on 3) at lever 10 from each centre;
    // the hinge point's vertical accelerations agree:
    // (F2 + L)/m2 + 100 L/I2 = (F3 - L)/m3 - 100 L/I3.
    const double m2 = 1000, m3 = 3000, i2 = 5000, i3 = 8000, f2 = -100, f3 = 500;
    const double L = (f3 / m3 - f2 / m2) / (1 / m2 + 100 / i2 + 1 / m3 + 100 / i3);
    EXPECT_NEAR(EQNSYS.EQNRHS(9), (f2 + L) / m2, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(11), -10 * L / i2, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(15), (f3 - L) / m3, 1e-12);
    EXPECT_NEAR(EQNSYS.EQNRHS(17), -10 * L / i3, 1e-12);
    // The moment about the hinge axis solves to 0.
    EXPECT_NEAR(EQNSYS.EQNRHS(19 + 3), 0.0, 1e-12);
}

TEST_F(EquationsTest, HingeAndRockerTogether) {
    twoBarges(3);
    RKRDAT.NROKIN = 2;
    EQNTRM.RGLMM(1)(5, 5) = 50.0;
    EQNTRM.RTOTF(1)(5) = 10.0;
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 25);
    solve(n);
    EXPECT_NEAR(EQNSYS.EQNRHS(25), 10.0 / 50.0, 1e-12);
}

TEST_F(EquationsTest, OrderBeyondTheCapacityIsRefused) {
    twoBarges(3);
    RKRDAT.NCONST = 2;
    RKRDAT.NROKIN = 2;
    int n = -1;
    APPCON(n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_NE(listingText().find("AT MOST 30"), std::string::npos);
}

}  // namespace
}  // namespace osk
