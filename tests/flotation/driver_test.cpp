// The routines of the flotation iteration on small hand-made states: the
// movement limit, the convergence test, the restraints, the singularity check,
// the iteration line, and the backing-file records read by an independent
// Python reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "flot_fixture.h"
#include "flooding/fldtables.h"
#include "flotation/driver.h"
#include "flotation/geometry.h"
#include "flotation/hydrostatics.h"
#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/strforces.h"
#include "model/kernels/solvers.h"
#include "platform/recfile.h"
#include "results/vtfupe.h"

namespace osk::flottest {
namespace {

class DriverTest : public FlotFixture {
protected:
    void SetUp() override {
        FlotFixture::SetUp();
        STRDAT.NSTRUC = 1;
        for (int i = 1; i <= 3; ++i) ITCTRL.AMAXMV(i, 1) = 1.0;
        for (int i = 4; i <= 6; ++i) ITCTRL.AMAXMV(i, 1) = 0.025;
        for (int i = 1; i <= 6; ++i) ITCTRL.AMAXER(i, 1) = 0.02;
        flotation::matrixFromAngles(1);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void openBacking(const std::string& name) {
        IOUNIT.NSD4 = 44;
        ASSERT_EQ(rf::open(IOUNIT.NSD4, {.name = path(name), .status = rf::OpenStatus::Unknown,
                                         .form = rf::Form::Unformatted}),
                  rf::kOk);
    }
    // The Python reader's lines for a file.
    std::vector<std::string> decode(const std::string& name) {
        const std::string out = path("decoded.txt");
        const std::string cmd = "python3 '" + std::string(OSK_SOURCE_DIR) + "/tests/flotation/backing_decode.py' '" +
                                path(name) + "' > '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static bool havePython() { return std::system("python3 -c '' > /dev/null 2>&1") == 0; }
};

// One factor for all six freedoms: the freedom nearest its limit moves exactly
// its limit; the warnings of a structure under water or on the sea bed.
TEST_F(DriverTest, MovementLimitScalesTheWholeMovement) {
    struct Case {
        const char* name;
        std::array<double, 6> solution, expected;
        double zmin, zmax;
        int seaBedLines;
        int submerged, seaBed;
    };
    const Case cases[] = {
        {"ratios 2 and 4", {2.0, 0, 0, 0, 0, 0.1}, {0.5, 0, 0, 0, 0, 0.025}, -5.0, 5.0, 0, 0, 0},
        {"within the limits", {0.5, -0.9, 1.0, 0.01, -0.02, 0.0}, {0.5, -0.9, 1.0, 0.01, -0.02, 0.0}, -5.0, 5.0, 0,
         0, 0},
        {"top exactly at the surface", {0, 0, -3.0, 0, 0, 0}, {0, 0, -1.0, 0, 0, 0}, -5.0, 0.0, 0, 1, 0},
        {"bottom exactly at the sea bed", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, -1000.0, 5.0, 0, 0, 1},
        {"sea-bed lines hold it", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, -1000.0, 5.0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        CABTAB.NSBSPR(1) = c.seaBedLines;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = c.solution[static_cast<std::size_t>(i - 1)];
        NANMSG = 0;
        RESMOV(1, 1, c.zmin, c.zmax);
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FLTITE.DELTAM(i, 1), c.expected[static_cast<std::size_t>(i - 1)], 1e-15);
        EXPECT_EQ(count("STRUCTURE FULLY SUBMERGED"), c.submerged);
        EXPECT_EQ(count("STRUCTURE IN CONTACT WITH SEA BED"), c.seaBed);
        EXPECT_EQ(NANMSG, 2 * (c.submerged + c.seaBed));
    }
}

// Convergence wins over the iteration limit; the limit fails only an increment
// that has not converged once ITER has passed MAXNIT.  The movement judged is the
// one the equations ask for, before the movement limit shortens it: a heave limit
// below the error limit does not make a converged increment.  A roll or pitch
// driven for a large moment (flag 2), or a driven heave, leaves the iteration
// unconverged however small the movement; a freedom held without such a moment
// (flag 1), or a surge, sway or yaw held with one, does not.
TEST_F(DriverTest, ConvergenceTest) {
    struct Case {
        const char* name;
        double movement;  // heave movement the equations ask for
        double error;
        int iter, maxnit;
        int iconv;
        int heldFreedom = 0, heldFlag = 0;
        double limit = 1.0;  // maximum heave movement
        bool heaveDriven = false;
    };
    const Case cases[] = {
        {"within the error", 0.02, 0.02, 1, 100, 1},
        {"converged after the limit", 0.01, 0.02, 101, 100, 1},
        {"limit 0, converged at once", 0.01, 0.02, 1, 0, 1},
        {"not converged, limit not passed", 0.03, 0.02, 100, 100, 0},
        {"not converged, limit passed", 0.028, 0.02, 2, 1, 2},
        {"zero error taken as 1.0E-6", 0.5e-6, 0.0, 1, 100, 1},
        {"zero error, larger movement", 2.0e-6, 0.0, 1, 100, 0},
        {"shortened below the error by the movement limit", 0.5, 0.02, 5, 100, 0, 0, 0, 0.01},
        {"shortened, limit passed", 0.028, 0.02, 2, 1, 2, 0, 0, 0.01},
        {"within the error and the movement limit", 0.005, 0.02, 5, 100, 1, 0, 0, 0.01},
        {"heave driven by its limit", 0.01, 0.02, 5, 100, 0, 3, 2, 0.01, true},
        {"heave driven, limit passed", 0.01, 0.02, 101, 100, 2, 3, 2, 0.01, true},
        {"pitch driven for its moment", 0.0, 0.02, 5, 100, 0, 5, 2},
        {"roll driven for its moment", 0.01, 0.02, 5, 100, 0, 4, 2},
        {"pitch driven for its moment, limit passed", 0.0, 0.02, 101, 100, 2, 5, 2},
        {"pitch held without a moment", 0.01, 0.02, 5, 100, 1, 5, 1},
        {"sway held for its force", 0.01, 0.02, 5, 100, 1, 2, 2},
        {"yaw held for its moment", 0.01, 0.02, 5, 100, 1, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ITCTRL.MAXNIT = c.maxnit;
        ITCTRL.AMAXER(3, 1) = c.error;
        ITCTRL.AMAXMV(3, 1) = c.limit;
        STRDAT.ACCN(3, 1) = c.movement;
        RESMOV(1, 1, -5.0, 5.0);
        if (c.heldFreedom > 0) FLTITE.singular(c.heldFreedom) = c.heldFlag;
        FLTITE.heaveDriven(1) = c.heaveDriven ? 1 : 0;
        CHCONV(c.iter);
        EXPECT_EQ(ITCTRL.ICONV, c.iconv);
        EXPECT_EQ(IOUNIT.NFATAL, c.iconv == 2 ? 1 : 0);
        EXPECT_EQ(count(" **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN"), c.iconv == 2 ? 1 : 0);
        if (c.iconv == 2 && c.heldFreedom == 0) {
            EXPECT_TRUE(contains(" **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE IN    1 ITERATIONS. FINAL "
                                 "NORMALISED ERROR= 1.4E+00"));
        }
    }
    // Called after a verdict: the logic error, nothing else.
    fresh();
    ITCTRL.ICONV = 1;
    FLTITE.DELTAM(3, 1) = 5.0;
    CHCONV(1);
    EXPECT_EQ(ITCTRL.ICONV, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("SYSTEM LOGIC ERROR 1.1 *** IN CKCONV"));
}

// A full symmetric stiffness with every term non-zero: K(i, j) = 10 + i + j off
// the diagonal, 100 i on it; forces 1..6.
void fullEquations() {
    GLSTF = FMatrix<double, 18, 18>{};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) GLSTF(i, j) = i == j ? 100.0 * i : 10.0 + i + j;
        STRDAT.ACCN(i, 1) = i;
    }
}

TEST_F(DriverTest, RestraintsOfTheAnalysisTypes) {
    struct Case {
        const char* name;
        std::array<int, 3> words;  // type, freedom, restraint flag
        std::array<int, 6> active;
    };
    const Case cases[] = {
        {"stability, no restraint", {2, 4, 0}, {0, 0, 1, 0, 0, 0}},
        {"STRX with a restraint", {2, 4, 1}, {0, 0, 1, 0, 1, 0}},
        {"STRY with a restraint", {2, 5, 1}, {0, 0, 1, 1, 0, 0}},
        {"out of balance", {3, 3, 0}, {0, 0, 0, 0, 0, 0}},
        {"equilibrium", {1, 0, 0}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        NANAL = 1;
        NADEFS(1, 1) = c.words[0];
        NADEFS(2, 1) = c.words[1];
        NADEFS(9, 1) = c.words[2];
        fullEquations();
        const FMatrix<double, 18, 18> before = GLSTF;
        APPFBC(1);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(FLTITE.NACTDF(i, 1), c.active[static_cast<std::size_t>(i - 1)]) << i;
            for (int j = 1; j <= 6; ++j) {
                const bool held = c.active[static_cast<std::size_t>(i - 1)] == 0 ||
                                  c.active[static_cast<std::size_t>(j - 1)] == 0;
                const double expected = held ? (i == j ? 1.0 : 0.0) : before(i, j);
                EXPECT_EQ(GLSTF(i, j), expected) << i << "," << j;
            }
            EXPECT_EQ(STRDAT.ACCN(i, 1), c.active[static_cast<std::size_t>(i - 1)] ? i : 0.0);
        }
    }
}

// RVEC (1, 0, 0) on an unrotated structure: roll and yaw held, pitch and the
// translations free; the held rotations keep the pitch stiffness on their
// diagonal, their forces vanish.
TEST_F(DriverTest, RestraintVectorAlongXHoldsRollAndYaw) {
    NANAL = 1;
    NADEFS(1, 1) = 1;
    RVEC(1, 1) = 1.0;
    fullEquations();
    const FMatrix<double, 18, 18> before = GLSTF;
    APPFBC(1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FLTITE.NACTDF(i, 1), 1);
    for (int i : {4, 6})
        for (int j = 1; j <= 6; ++j) {
            const double expected = i == j ? before(5, 5) : 0.0;
            EXPECT_NEAR(GLSTF(i, j), expected, 1e-12) << i << "," << j;
            EXPECT_NEAR(GLSTF(j, i), expected, 1e-12) << i << "," << j;
        }
    for (int i : {1, 2, 3, 5})
        for (int j : {1, 2, 3, 5}) EXPECT_NEAR(GLSTF(i, j), before(i, j), 1e-12);
    EXPECT_EQ(STRDAT.ACCN(4, 1), 0.0);
    EXPECT_EQ(STRDAT.ACCN(6, 1), 0.0);
    EXPECT_NEAR(STRDAT.ACCN(5, 1), 5.0, 1e-12);
    EXPECT_NEAR(STRDAT.ACCN(3, 1), 3.0, 1e-12);
}

// No waterplane at all (zero stiffness) and a heave force of 1 % of the weight:
// the structure moves exactly its maximum heave movement towards the force,
// with message 4; the other freedoms, without force, are held silently.
TEST_F(DriverTest, NoWaterplaneMovesTheMaximumHeave) {
    const double mass = 1000.0, weight = mass * MODCON.GRAVTY;
    STRDAT.SMASS(1) = mass;
    for (int i = 1; i <= 6; ++i) STRDAT.STRINR(i, 1) = i == 1 || i == 4 || i == 6 ? 4000.0 : 0.0;
    NANAL = 1;
    NADEFS(1, 1) = 1;
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(3, 1) = sign * 0.01 * weight;
        const int before = count("HEAVE(Z) STIFFNESS ZERO");
        APPFBC(1);
        CHSING(1, 1);
        SOLVED(GLSTF.span(), std::span<double>(&STRDAT.ACCN(1, 1), 18), 18, 6, IOUNIT.LPRINT, IOUNIT.NFATAL);
        RESMOV(1, 1, -5.0, 5.0);
        EXPECT_DOUBLE_EQ(FLTITE.DELTAM(3, 1), sign * ITCTRL.AMAXMV(3, 1));
        for (int i : {1, 2, 4, 5, 6}) EXPECT_EQ(FLTITE.DELTAM(i, 1), 0.0);
        EXPECT_EQ(count("HEAVE(Z) STIFFNESS ZERO. MOVEMENT IS MAXIMUM ALLOWABLE(   1.000) IN DIRECTION"), before + 1);
        EXPECT_FALSE(contains("INSUFFICIENT STIFFNESS"));
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
}

// Solves the iteration's equations as the driver does and limits the movement.
void solveIteration(int iter) {
    APPFBC(1);
    CHSING(1, iter);
    SOLVED(GLSTF.span(), std::span<double>(&STRDAT.ACCN(1, 1), 18), 18, 6, IOUNIT.LPRINT, IOUNIT.NFATAL);
    RESMOV(1, 1, -5.0, 5.0);
}

// Every freedom not in `fixed` is in balance with the movement: row r of the
// equations as they were before the iteration, K x = f.
void expectBalancedRows(const FMatrix<double, 18, 18>& k, const std::array<double, 6>& f,
                        std::initializer_list<int> fixed) {
    for (int r = 1; r <= 6; ++r) {
        if (std::find(fixed.begin(), fixed.end(), r) != fixed.end()) continue;
        double sum = 0.0;
        for (int c = 1; c <= 6; ++c) sum += k(r, c) * FLTITE.DELTAM(c, 1);
        EXPECT_NEAR(sum, f[static_cast<std::size_t>(r - 1)], 1e-9 * (1.0 + std::fabs(f[static_cast<std::size_t>(r - 1)])))
            << "row " << r;
    }
}

std::array<double, 6> forces() {
    std::array<double, 6> f{};
    for (int i = 1; i <= 6; ++i) f[static_cast<std::size_t>(i - 1)] = STRDAT.ACCN(i, 1);
    return f;
}

class WeakFreedoms : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        STRDAT.SMASS(1) = 1000.0;      // translation threshold 0.0005 g 1000 = 4.9
        STRDAT.STRINR(6, 1) = 4000.0;  // rotation threshold 19.6, flag 2 above 0.02 x 19.6
        NANAL = 1;
        NADEFS(1, 1) = 1;
    }
};

// Freedoms without stiffness (row and column of a full stiffness cleared), the
// solved movement the oracle.  A roll or pitch with a large moment turns exactly
// its maximum movement towards the moment while the other freedoms balance their
// own forces; a sway with a large force is held with message 22; a pitch without
// stiffness is driven even for a moment small by the threshold (0.1, below 0.02 x
// 19.6): no balance lies near it; when heave is driven in the same iteration it
// moves alone by its maximum movement and the pitch stays held.  Before, the small
// moment was held silently and the iteration could report it as an equilibrium.
TEST_F(WeakFreedoms, HeldOrDrivenTowardsBalance) {
    struct Case {
        const char* name;
        int freedom;
        double force;
        bool heaveToo;  // heave without stiffness and with 1 % of the weight as well
        bool driven;
        const char* message;
    };
    const Case cases[] = {
        {"pitch, large moment", 5, 1.0e6, false, true,
         " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG) IN DIRECTION OF "
         "OUT OF BALANCE MOMENT"},
        {"roll, large moment the other way", 4, -1.0e6, false, true,
         " **** ANALYSIS WARNING **** RX-ROLL  STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG) IN DIRECTION OF "
         "OUT OF BALANCE MOMENT"},
        {"sway, large force", 2, 1.0e6, false, false,
         " **** ANALYSIS WARNING **** INSUFFICIENT STIFFNESS IN Y-SWAY   STRUCTURE 1. MOTION CONSTRAINED IN THIS "
         "DIRECTION FOR THIS ITERATION"},
        {"pitch, small moment", 5, 0.1, false, true,
         " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG) IN DIRECTION OF "
         "OUT OF BALANCE MOMENT"},
        {"pitch beside a driven heave", 5, 1.0e6, true, false,
         " **** ANALYSIS WARNING **** INSUFFICIENT STIFFNESS IN RY-PITCH STRUCTURE 1. MOTION CONSTRAINED IN THIS "
         "DIRECTION FOR THIS ITERATION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fullEquations();
        STRDAT.ACCN(6, 1) = 0.0;  // no yaw moment: the yaw spring adds nothing
        const int k = c.freedom;
        for (int j = 1; j <= 6; ++j) GLSTF(k, j) = GLSTF(j, k) = 0.0;
        STRDAT.ACCN(k, 1) = c.force;
        if (c.heaveToo) {
            for (int j = 1; j <= 6; ++j) GLSTF(3, j) = GLSTF(j, 3) = 0.0;
            STRDAT.ACCN(3, 1) = 0.01 * 1000.0 * MODCON.GRAVTY;
        }
        const FMatrix<double, 18, 18> k0 = GLSTF;
        const std::array<double, 6> f0 = forces();
        solveIteration(1);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_EQ(FLTITE.singular(k), 2);
        EXPECT_EQ(c.message != nullptr && contains(c.message), c.message != nullptr);
        EXPECT_EQ(count("STIFFNESS INSUFFICIENT") + count("INSUFFICIENT STIFFNESS"), c.message != nullptr ? 1 : 0);
        if (c.heaveToo) {
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(FLTITE.DELTAM(i, 1), i == 3 ? 1.0 : 0.0) << i;
            continue;
        }
        EXPECT_DOUBLE_EQ(FLTITE.DELTAM(k, 1), c.driven ? std::copysign(0.025, c.force) : 0.0);
        expectBalancedRows(k0, f0, {k});
    }
}

// Heave and pitch (or roll) coupled so that the rotation's own stiffness is
// positive but its stiffness with heave balanced, K(j,j) - K(j,3)^2 / K(3,3), is
// not: a Newton step would turn it against its moment.  With a large moment it
// is driven by its maximum movement towards the moment and heave follows it
// (heave's row stays in balance with the rotation imposed); with a small one it
// is held; with a positive stiffness it takes its Newton step.
TEST_F(WeakFreedoms, NegativeStiffnessWithTheOthersBalanced) {
    struct Case {
        const char* name;
        int freedom;
        double coupling, moment;
        int flag;
        double movement;  // of the rotation
    };
    const Case cases[] = {
        {"pitch, 50 - 100^2/100 < 0, large moment", 5, 100.0, 1.0e3, 2, 0.025},
        {"roll, large moment the other way", 4, 100.0, -1.0e3, 2, -0.025},
        {"pitch, small moment", 5, 100.0, 0.1, 1, 0.0},
        {"pitch, 50 - 50^2/100 > 0: Newton", 5, 50.0, 0.5, 0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i = 3; i <= 6; ++i) GLSTF(i, i) = 100.0;
        const int j = c.freedom;
        GLSTF(j, j) = 50.0;
        GLSTF(3, j) = GLSTF(j, 3) = c.coupling;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(j, 1) = c.moment;
        const FMatrix<double, 18, 18> k0 = GLSTF;
        const std::array<double, 6> f0 = forces();
        solveIteration(1);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_EQ(FLTITE.singular(j), c.flag);
        EXPECT_EQ(FLTITE.singular(3), 0);
        EXPECT_NEAR(FLTITE.DELTAM(j, 1), c.movement, 1e-15);
        // Heave balances its row with the rotation's movement: it follows the rotation.
        if (c.flag == 0)
            expectBalancedRows(k0, f0, {1, 2});
        else
            expectBalancedRows(k0, f0, {1, 2, j});
        EXPECT_EQ(count("STIFFNESS INSUFFICIENT"), c.flag == 2 ? 1 : 0);
    }
}

// A pitch whose stiffness is positive but below the rotation threshold (19.6):
// the trial solution removes it, and its moment is small by the threshold's
// measure (below 0.02 x 19.6 = 0.392).  With the stiffness it has, K(5,5) -
// K(5,3)^2 / K(3,3), and its moment with heave balanced, f(5) - K(5,3) f(3) /
// K(3,3), it would still turn beyond its error limit (0.02): it is driven by its
// maximum movement towards the moment, and the convergence test does not pass
// the iteration; within that limit it is held and the iteration converges.
TEST_F(WeakFreedoms, PositiveStiffnessBelowTheThresholdTurnsToItsBalance) {
    struct Case {
        const char* name;
        double coupling, heaveForce, moment;
        int flag;
    };
    const Case cases[] = {
        {"10, moment 0.3: 0.03 beyond the limit", 0.0, 0.0, 0.3, 2},
        {"10, moment -0.3: the other way", 0.0, 0.0, -0.3, 2},
        {"10, moment 0.15: 0.015 within it", 0.0, 0.0, 0.15, 1},
        {"10 - 100/100 = 9, moment 0.25 - 0.1 = 0.15: 0.0167 within it", 10.0, 1.0, 0.25, 1},
        {"9, moment 0.4 - 0.1 = 0.3: 0.033 beyond it", 10.0, 1.0, 0.4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ITCTRL.MAXNIT = 100;
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i = 3; i <= 6; ++i) GLSTF(i, i) = 100.0;
        GLSTF(5, 5) = 10.0;
        GLSTF(3, 5) = GLSTF(5, 3) = c.coupling;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(3, 1) = c.heaveForce;
        STRDAT.ACCN(5, 1) = c.moment;
        solveIteration(1);
        CHCONV(1);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_EQ(FLTITE.singular(5), c.flag);
        EXPECT_EQ(FLTITE.DELTAM(5, 1), c.flag == 2 ? std::copysign(0.025, c.moment) : 0.0);
        EXPECT_EQ(count("RY-PITCH STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG)"), c.flag == 2 ? 1 : 0);
        EXPECT_EQ(ITCTRL.ICONV, c.flag == 2 ? 0 : 1);
    }
}

// A yaw inertia of 4.0E7 lifts the rotation threshold to 0.0005 g 4.0E7 =
// 196200, far above the body's own measure, its weight x its size: 9810 x
// cbrt(1000 / 1025.64) = 9727.6.  A held roll or pitch is then judged without
// the threshold.  With a stiffness K (heave balanced: K(j,j) - K(j,3)^2 / 100)
// above rounding of the body's measure (1.0E-6 x 9727.6 = 0.0097, not of the
// threshold, 0.196), its moment is large beyond the error limit (0.02) x K.
// Without one (none, or negative) the moment is large when no balance lies
// within the error limit, M / |K| > 0.02 (without stiffness: any moment), and
// also when the body's own figures call it large: beyond 0.02 x its
// waterplane's restoring moment, or x 9727.6 (194.6) where that is smaller or
// there is no waterplane, or x 0.0005 g x its inertia about the turning axis
// (the body's own turned to global axes) where that is smaller still.  A large
// moment drives the rotation by its maximum movement and the increment goes on;
// a small one is held and the increment converges.  Under an ordinary yaw
// inertia (4000: threshold 19.6, below the body's measure) a moment of 0.3, below
// 0.02 x 19.6, is large only where no balance lies within the error limit (none,
// or 0.3 beyond 0.02 x |K| of 1), not for what the body's own figures say (0.02 x
// a waterplane of 10), and held with its unstable balance 0.003 away (K -100).
TEST_F(WeakFreedoms, ThresholdOfAHugeYawInertiaLeavesTheBodyItsOwnMeasure) {
    struct Case {
        const char* name;
        int freedom;
        double yawInertia, stiffness, coupling, moment, waterplane;
        int flag;
        double pitchInertia = 0.0;  // about the body's own Y axis
        bool yawed = false;         // the body turned 90 degrees about Z
    };
    const Case cases[] = {
        {"none, moment 30 > 0.02 x waterplane 1000", 5, 4.0e7, 0.0, 0.0, 30.0, 1000.0, 2},
        {"none, moment 15 < 20: without stiffness no balance is near", 5, 4.0e7, 0.0, 0.0, 15.0, 1000.0, 2},
        {"roll, none, moment -30", 4, 4.0e7, 0.0, 0.0, -30.0, 1000.0, 2},
        {"none, no moment: balanced", 5, 4.0e7, 0.0, 0.0, 0.0, 1000.0, 1},
        {"1.0E-3, below rounding, moment 0.001: its balance 1 away", 5, 4.0e7, 1.0e-3, 0.0, 1.0e-3, 1000.0, 2},
        {"1.0E-3, moment 1.5E-5: its balance 0.015 away", 5, 4.0e7, 1.0e-3, 0.0, 1.5e-5, 1000.0, 1},
        {"50 - 100^2/100 = -50, moment 30", 5, 4.0e7, 50.0, 100.0, 30.0, 1000.0, 2},
        {"0 - 100^2/100 = -100, moment 15 < 20: its unstable balance 0.15 away", 5, 4.0e7, 0.0, 100.0, 15.0, 1000.0,
         2},
        {"-100, moment 1.5: its unstable balance 0.015 away", 5, 4.0e7, 0.0, 100.0, 1.5, 1000.0, 1},
        {"0 - 2000^2/100 = -4.0E4, moment 30: its unstable balance 7.5E-4 away, but 30 > 20", 5, 4.0e7, 0.0, 2000.0,
         30.0, 1000.0, 2},
        {"-4.0E4, moment 15 < 20", 5, 4.0e7, 0.0, 2000.0, 15.0, 1000.0, 1},
        {"-4.0E4, no waterplane, moment 250 > 194.6", 5, 4.0e7, 0.0, 2000.0, 250.0, 0.0, 2},
        {"-4.0E4, no waterplane, moment 150 < 194.6", 5, 4.0e7, 0.0, 2000.0, 150.0, 0.0, 1},
        {"-4.0E4, waterplane 1.0E5 larger than the body's measure, moment 150", 5, 4.0e7, 0.0, 2000.0, 150.0, 1.0e5,
         1},
        {"-4.0E4, no waterplane, pitch inertia 1.0E6 (0.0005 g 1.0E6 = 4905), moment 150 > 98.1", 5, 4.0e7, 0.0,
         2000.0, 150.0, 0.0, 2, 1.0e6},
        {"the same turned 90 degrees in yaw: the body's pitch inertia is the global roll's", 4, 4.0e7, 0.0, 2000.0,
         150.0, 0.0, 2, 1.0e6, true},
        {"the same, the global pitch", 5, 4.0e7, 0.0, 2000.0, 150.0, 0.0, 1, 1.0e6, true},
        {"0.1, moment 0.003: 0.03 beyond the limit", 5, 4.0e7, 0.1, 0.0, 0.003, 1000.0, 2},
        {"0.1, moment 0.0015: 0.015 within it", 5, 4.0e7, 0.1, 0.0, 0.0015, 1000.0, 1},
        {"ordinary yaw inertia, none, moment 0.3", 5, 4000.0, 0.0, 0.0, 0.3, 10.0, 2},
        {"ordinary yaw inertia, 0 - 10^2/100 = -1, moment 0.3", 5, 4000.0, 0.0, 10.0, 0.3, 10.0, 2},
        {"ordinary yaw inertia, 0 - 100^2/100 = -100, moment 0.3", 5, 4000.0, 0.0, 100.0, 0.3, 10.0, 1},
        {"the same under a yaw inertia of 4.0E7", 5, 4.0e7, 0.0, 10.0, 0.3, 10.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ITCTRL.MAXNIT = 100;
        STRDAT.STRINR(6, 1) = c.yawInertia;
        STRDAT.STRINR(4, 1) = c.pitchInertia;
        if (c.yawed) {
            STRDAT.POSN(6, 1) = 0.5 * M_PI;
            flotation::matrixFromAngles(1);
        }
        const int j = c.freedom;
        FLTITE.waterplaneMoment(j - 3, 1) = c.waterplane;
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i = 3; i <= 6; ++i) GLSTF(i, i) = 100.0;
        GLSTF(j, j) = c.stiffness;
        GLSTF(3, j) = GLSTF(j, 3) = c.coupling;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(j, 1) = c.moment;
        solveIteration(1);
        CHCONV(1);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_EQ(FLTITE.singular(j), c.flag);
        EXPECT_EQ(FLTITE.DELTAM(j, 1), c.flag == 2 ? std::copysign(0.025, c.moment) : 0.0);
        EXPECT_EQ(count("STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG)"), c.flag == 2 ? 1 : 0);
        EXPECT_EQ(ITCTRL.ICONV, c.flag == 2 ? 0 : 1);
    }
}

// The step of a driven rotation within one increment: halved whenever its moment
// has changed sign since it was last driven, doubled back towards the maximum
// movement only after two drives in a row have kept the sign (a halving starts
// that count afresh, also after drives that had kept the sign before it); a new
// increment starts again from the maximum movement.  The warning gives the step
// taken.
TEST_F(WeakFreedoms, DrivenStepHalvesAcrossTheBalanceAndGrowsBack) {
    struct Drive {
        int iter;
        double sign, step;
        const char* message;
    };
    const char* full = " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT(   1.432 DEG) IN "
                       "DIRECTION OF OUT OF BALANCE MOMENT";
    const char* half = " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MOVEMENT(   0.716 DEG) IN DIRECTION "
                       "OF OUT OF BALANCE MOMENT";
    const char* quarter = " **** ANALYSIS WARNING **** RY-PITCH STIFFNESS INSUFFICIENT. MOVEMENT(   0.358 DEG) IN "
                          "DIRECTION OF OUT OF BALANCE MOMENT";
    const Drive drives[] = {
        {1, 1, 0.025, full},      {2, -1, 0.0125, half},   {3, 1, 0.00625, quarter}, {4, 1, 0.00625, quarter},
        {5, 1, 0.0125, half},     {6, 1, 0.0125, half},    {7, 1, 0.025, full},      {8, 1, 0.025, full},
        {9, -1, 0.0125, half},    {1, -1, 0.025, full},    {2, -1, 0.025, full},     {3, 1, 0.0125, half},
        {4, 1, 0.0125, half},     {5, 1, 0.025, full},
    };
    fresh();
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.iter);
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i = 3; i <= 6; ++i) GLSTF(i, i) = 100.0;
        GLSTF(5, 5) = 50.0;
        GLSTF(3, 5) = GLSTF(5, 3) = 100.0;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(5, 1) = d.sign * 1.0e3;
        const int before = count(d.message);
        solveIteration(d.iter);
        EXPECT_DOUBLE_EQ(FLTITE.DELTAM(5, 1), d.sign * d.step);
        EXPECT_DOUBLE_EQ(FLTITE.DELTAM(3, 1), -d.sign * d.step);
        EXPECT_EQ(count(d.message), before + 1);
    }
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// Heave within one increment, driven where it has no stiffness (heave stiffness
// 0; force 100 against a threshold of 4.9) and solved where it has (stiffness
// 200, with a pitch of stiffness 1000 under a moment of 5 beside it), moves at
// most its step: the step starts at the maximum movement (1.0), halves to at most
// half the last heave movement whenever the heave force has changed sign since
// that movement, and doubles back after two movements of one sign, solved ones
// counted as driven ones.  A solved movement beyond the step cuts the heave alone:
// the pitch keeps its Newton movement (5 / 1000), shortened only with the whole
// movement where heave asks more than its maximum movement; one that already
// shrinks below half is left alone.  Heave that follows a driven pitch moves as
// the equations ask, and its step starts again.
TEST_F(WeakFreedoms, HeaveStepHalvesAcrossTheBalanceAndGrowsBack) {
    struct Move {
        int iter;
        double stiffness, force;
        double heave, pitch;
        const char* step;  // as a driven heave's warning gives it, null when solved
        bool pitchDriven = false;  // the pitch without stiffness under a moment of 1000
    };
    const char* full = " IS MAXIMUM ALLOWABLE(   1.000)";
    const Move moves[] = {
        {1, 0.0, 100.0, 1.0, 0.0, full},
        {2, 0.0, -100.0, -0.5, 0.0, "(   0.500)"},
        {3, 0.0, -100.0, -0.5, 0.0, "(   0.500)"},
        {4, 0.0, -100.0, -1.0, 0.0, full},
        {5, 200.0, 300.0, 0.5, 0.005 / 1.5, nullptr},  // 1.5 asked, 1.0 the maximum, half of 1.0 the step
        {6, 200.0, -20.0, -0.1, 0.005, nullptr},       // below half of 0.5
        {7, 0.0, -100.0, -0.25, 0.0, "(   0.250)"},    // the step halved with the two solved movements
        {8, 0.0, 100.0, 0.125, 0.0, "(   0.125)"},
        {9, 200.0, -100.0, -0.0625, 0.005, nullptr},
        {10, 200.0, -100.0, -0.0625, 0.005, nullptr},  // one sign, but not yet twice
        {11, 200.0, -100.0, -0.125, 0.005, nullptr},
        {12, 200.0, 100.0, 0.5, 0.025, nullptr, true},    // heave follows the driven pitch, unlimited
        {13, 200.0, -300.0, -1.0, 0.005 / 1.5, nullptr},  // and starts again from the maximum movement
        {1, 0.0, -100.0, -1.0, 0.0, full},
    };
    fresh();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.iter);
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i : {1, 2, 4, 6}) GLSTF(i, i) = 100.0;
        GLSTF(3, 3) = m.stiffness;
        GLSTF(5, 5) = m.pitchDriven ? 0.0 : 1000.0;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(3, 1) = m.force;
        STRDAT.ACCN(5, 1) = m.pitchDriven ? 1000.0 : 5.0;
        const std::string message = std::string(" **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS ZERO. MOVEMENT") +
                                    (m.step != nullptr ? m.step : "") + " IN DIRECTION OF OUT OF BALANCE FORCE";
        const int before = count(message);
        const int warnings = count("HEAVE(Z) STIFFNESS ZERO");
        solveIteration(m.iter);
        EXPECT_DOUBLE_EQ(FLTITE.DELTAM(3, 1), m.heave);
        EXPECT_NEAR(FLTITE.DELTAM(5, 1), m.pitch, 1e-15);
        if (m.stiffness > 0.0) {
            EXPECT_DOUBLE_EQ(FLTITE.solved(3, 1), m.force / m.stiffness);
        }
        EXPECT_EQ(FLTITE.heaveDriven(1), m.step != nullptr ? 1 : 0);
        EXPECT_EQ(count("HEAVE(Z) STIFFNESS ZERO"), warnings + (m.step != nullptr ? 1 : 0));
        EXPECT_EQ(count(message), before + (m.step != nullptr ? 1 : 0));
    }
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// A halving cuts the heave step to at most half the last heave movement, not to
// half the step: heave solved by 0.1 (force 20 on stiffness 200, well within its
// step of 1.0), then its force changes sign.  Driven (no stiffness) or solved
// (asking 0.5), it moves 0.05 back, half that movement; half the step would be
// 0.5.
TEST_F(WeakFreedoms, HalvedHeaveStepIsAtMostHalfTheLastMovement) {
    const char* message = " **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS ZERO. MOVEMENT(   0.050) IN DIRECTION OF "
                          "OUT OF BALANCE FORCE";
    for (const bool driven : {true, false}) {
        SCOPED_TRACE(driven ? "driven" : "solved");
        fresh();
        for (int iter = 1; iter <= 2; ++iter) {
            GLSTF = FMatrix<double, 18, 18>{};
            for (int i : {1, 2, 4, 5, 6}) GLSTF(i, i) = 100.0;
            GLSTF(3, 3) = iter == 2 && driven ? 0.0 : 200.0;
            for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
            STRDAT.ACCN(3, 1) = iter == 1 ? 20.0 : -100.0;
            solveIteration(iter);
            EXPECT_DOUBLE_EQ(FLTITE.DELTAM(3, 1), iter == 1 ? 0.1 : -0.05) << iter;
        }
        EXPECT_EQ(FLTITE.heaveDriven(1), driven ? 1 : 0);
        EXPECT_EQ(count(message), driven ? 1 : 0);
    }
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// A heave within its error limit holds no rotation back.  A linear body (heave
// stiffness 200, pitch 1000, uncoupled) moves its heave by 1e-6 to its balance in
// the first iteration; then the balance moves (as a turn of a coupled body or a
// flooded compartment would move it: heave -0.05, pitch 0.02 away, a heave force
// of -10 and a pitch moment of 20), so the heave force changes sign after that
// tiny movement and the heave step falls to 5e-7.  The pitch still turns its
// Newton movement 20 / 1000 = 0.02 in the next iteration, as it does without a
// heave step; heave moves its error limit (0.02) while its step is below it, and
// the rest of the way (0.01) once the equations ask no more: the increment
// converges at the balance.
TEST_F(WeakFreedoms, HeaveWithinItsErrorLimitHoldsNoRotationBack) {
    struct Iteration {
        double heave, pitch;  // the movement
        int verdict;          // ICONV after the convergence test
    };
    const Iteration expected[] = {
        {1e-6, 0.0, 0}, {-0.02, 0.02, 0}, {-0.02, 0.0, 0}, {-0.01, 0.0, 1},
    };
    fresh();
    ITCTRL.MAXNIT = 20;
    const double heaveAt[] = {1e-6, 1e-6 - 0.05}, pitchAt[] = {0.0, 0.02};
    double heave = 0.0, pitch = 0.0;
    for (int iter = 1; iter <= 4; ++iter) {
        SCOPED_TRACE(iter);
        const std::size_t balance = iter == 1 ? 0 : 1;
        GLSTF = FMatrix<double, 18, 18>{};
        for (int i : {1, 2, 4, 6}) GLSTF(i, i) = 100.0;
        GLSTF(3, 3) = 200.0;
        GLSTF(5, 5) = 1000.0;
        for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
        STRDAT.ACCN(3, 1) = 200.0 * (heaveAt[balance] - heave);
        STRDAT.ACCN(5, 1) = 1000.0 * (pitchAt[balance] - pitch);
        if (iter == 2) {
            EXPECT_DOUBLE_EQ(STRDAT.ACCN(3, 1), -10.0);
            EXPECT_DOUBLE_EQ(STRDAT.ACCN(5, 1), 20.0);
        }
        ITCTRL.ICONV = 0;
        solveIteration(iter);
        if (iter > 1) CHCONV(iter);  // the first would end the increment at the old balance
        const Iteration& e = expected[iter - 1];
        EXPECT_NEAR(FLTITE.DELTAM(3, 1), e.heave, 1e-15);
        EXPECT_NEAR(FLTITE.DELTAM(5, 1), e.pitch, 1e-15);
        EXPECT_EQ(ITCTRL.ICONV, e.verdict);
        heave += FLTITE.DELTAM(3, 1);
        pitch += FLTITE.DELTAM(5, 1);
    }
    EXPECT_NEAR(heave, heaveAt[1], 1e-15);
    EXPECT_NEAR(pitch, pitchAt[1], 1e-15);
    EXPECT_EQ(count("HEAVE(Z) STIFFNESS ZERO"), 0);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// A heave whose equations are ten times too soft overshoots its balance: the
// equations' heave stiffness 200, the true heave force 2000 x (0.008 - heave),
// the error limit 0.02.  It moves its Newton movement 0.08, then its force
// changes sign and its step halves to 0.04 (half that movement) twice, then to
// 0.02, its error limit.  The force changes sign after that movement cut to the
// floor, so the step halves on below it, to 0.01, and the increment converges in
// the sixth iteration as the halving alone converges (held at its floor, heave
// would swing by 0.02 about the balance for ever).  The next increment's step
// has its floor again: the heave of the drive above, balanced by 1e-6 in its
// first iteration before its balance moves 0.05 down, moves its error limit
// while its step is below it, and the rest of the way.
TEST_F(WeakFreedoms, HeaveStepHalvesBelowItsErrorLimitOnceItsForceChangesSignThere) {
    struct Increment {
        const char* name;
        double stiffness;   // of the true heave force
        double balance[2];  // in the first iteration and after it
        std::vector<double> heave;
    };
    const Increment increments[] = {
        {"ten times too soft", 2000.0, {0.008, 0.008}, {0.08, -0.04, -0.04, 0.02, -0.01, -0.01}},
        {"balance moving", 200.0, {1e-6, 1e-6 - 0.05}, {1e-6, -0.02, -0.02, -0.01}},
    };
    fresh();
    ITCTRL.MAXNIT = 60;
    for (const Increment& c : increments) {
        SCOPED_TRACE(c.name);
        double heave = 0.0;
        std::vector<double> moved;
        ITCTRL.ICONV = 0;
        for (int iter = 1; ITCTRL.ICONV == 0; ++iter) {
            GLSTF = FMatrix<double, 18, 18>{};
            for (int i : {1, 2, 4, 5, 6}) GLSTF(i, i) = 100.0;
            GLSTF(3, 3) = 200.0;
            for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
            STRDAT.ACCN(3, 1) = c.stiffness * (c.balance[iter == 1 ? 0 : 1] - heave);
            solveIteration(iter);
            if (iter > 1) CHCONV(iter);  // the first would end the moving balance's increment at the old one
            moved.push_back(FLTITE.DELTAM(3, 1));
            heave += FLTITE.DELTAM(3, 1);
        }
        EXPECT_EQ(ITCTRL.ICONV, 1);
        ASSERT_EQ(moved.size(), c.heave.size());
        for (std::size_t k = 0; k < moved.size(); ++k) EXPECT_NEAR(moved[k], c.heave[k], 1e-15) << k + 1;
        EXPECT_NEAR(heave, c.balance[1], 0.02);
    }
    EXPECT_EQ(count("HEAVE(Z) STIFFNESS ZERO"), 0);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// Heave that follows a driven roll or pitch has its error limit as a floor again,
// within the same increment.  Heave of stiffness 200 (error limit 0.02) moves
// 0.08, then -0.04 (half that), then 0.02 (cut to the floor), and its force
// changes sign there: its step halves below the floor, to 0.01.  A roll or pitch
// without stiffness under a moment of 1000 is driven next, and heave follows it as
// the equations ask (0.001).  Then heave moves 0.001 and its force changes sign:
// its step is half that movement, 0.0005, below the floor again, and the floor
// holds: it moves the 0.01 asked, not 0.0005.
TEST_F(WeakFreedoms, HeaveFloorReturnsAfterADrivenRotation) {
    struct Move {
        double asked, moved;
        bool rotationDriven = false;
    };
    const Move moves[] = {
        {0.08, 0.08}, {-0.04, -0.04}, {0.03, 0.02}, {-0.03, -0.01}, {0.001, 0.001, true}, {0.001, 0.001}, {-0.01, -0.01},
    };
    for (const int rotation : {4, 5}) {
        SCOPED_TRACE(rotation == 4 ? "roll" : "pitch");
        fresh();
        int iter = 0;
        for (const Move& m : moves) {
            SCOPED_TRACE(++iter);
            GLSTF = FMatrix<double, 18, 18>{};
            for (int i : {1, 2, 4, 5, 6}) GLSTF(i, i) = 100.0;
            GLSTF(3, 3) = 200.0;
            if (m.rotationDriven) GLSTF(rotation, rotation) = 0.0;
            for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, 1) = 0.0;
            STRDAT.ACCN(3, 1) = 200.0 * m.asked;
            if (m.rotationDriven) STRDAT.ACCN(rotation, 1) = 1000.0;
            solveIteration(iter);
            EXPECT_EQ(FLTITE.singular(rotation), m.rotationDriven ? 2 : 0);
            EXPECT_NEAR(FLTITE.DELTAM(3, 1), m.moved, 1e-15);
        }
        EXPECT_EQ(count("HEAVE(Z) STIFFNESS ZERO"), 0);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
    }
}

// Two structures driven in the same iterations keep their own steps: structure
// 1's pitch moment and heave force change sign at every drive and halve their
// steps; structure 2's keep their sign, and their maximum movements.
TEST_F(WeakFreedoms, EachStructureKeepsItsOwnSteps) {
    const double steps[] = {1.0, 0.5, 0.25};
    for (int freedom : {3, 5}) {
        SCOPED_TRACE(freedom);
        fresh();
        STRDAT.NSTRUC = 2;
        STRDAT.SMASS(2) = STRDAT.SMASS(1);
        STRDAT.STRINR(6, 2) = STRDAT.STRINR(6, 1);
        for (int i = 1; i <= 6; ++i) {
            ITCTRL.AMAXMV(i, 2) = ITCTRL.AMAXMV(i, 1);
            ITCTRL.AMAXER(i, 2) = ITCTRL.AMAXER(i, 1);
        }
        flotation::matrixFromAngles(2);
        for (int iter = 1; iter <= 3; ++iter) {
            SCOPED_TRACE(iter);
            const double sign1 = iter % 2 == 1 ? 1.0 : -1.0;
            GLSTF = FMatrix<double, 18, 18>{};
            for (int s = 0; s < 2; ++s) {
                for (int i = 1; i <= 6; ++i) GLSTF(6 * s + i, 6 * s + i) = i == freedom ? 0.0 : 100.0;
                for (int i = 1; i <= 6; ++i) STRDAT.ACCN(i, s + 1) = 0.0;
            }
            STRDAT.ACCN(freedom, 1) = sign1 * 1.0e3;
            STRDAT.ACCN(freedom, 2) = 1.0e3;
            APPFBC(1);
            CHSING(1, iter);
            SOLVED(GLSTF.span(), std::span<double>(&STRDAT.ACCN(1, 1), 18), 18, 12, IOUNIT.LPRINT, IOUNIT.NFATAL);
            RESMOV(1, 1, -5.0, 5.0);
            const double scale = freedom == 3 ? 1.0 : 0.025;
            const double step = steps[iter - 1] * scale;
            EXPECT_DOUBLE_EQ(FLTITE.DELTAM(freedom, 1), sign1 * step);
            EXPECT_DOUBLE_EQ(FLTITE.DELTAM(freedom, 2), scale);
        }
    }
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// The residual columns: truncation after adding a half, and +-9999 beyond
// +-99.99 per cent of the weight; the heave symbol of a slightly negative
// stiffness is neutral.
TEST_F(DriverTest, IterationLineResidualsAndSymbols) {
    const double r[6] = {0.00004, 0.00005, -0.00012, -0.00016, -2.0, 2.0};
    for (int i = 1; i <= 6; ++i) FLTHYD.RESFOR(i) = r[i - 1];
    FLTHYD.SVOL = 1000.0;  // L = 10
    HYDSTF(3, 3) = -0.05;  // |k| / L^2 below 0.001
    FLTHYD.GCSX = -1.0;
    FLTHYD.GCSY = 1.0;
    NANMSG = 20;
    PRITER(1, 1, 1, 1, 1, 1);
    std::string line;
    for (const auto& l : listing())
        if (l.size() > 100) line = l;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.substr(67, 30), "    0    1    0   -1-9999 9999");
    EXPECT_EQ(line.substr(98, 9), " O  *  - ");
    EXPECT_EQ(NANMSG, 22);
    EXPECT_EQ(FLTREC.stepNames(1, 1), 1);
}

// Option NPIT prints nothing but still names the record's results steps on its
// first pass; a call with ICONV 2 prints only the closing rule.
TEST_F(DriverTest, IterationLineUnderNpitAndAfterTheLimit) {
    JOBCOM.IOPT(opt::NPIT) = 1;
    PRITER(4, 2, 3, 1, 7, 1);
    EXPECT_TRUE(listing().empty());
    EXPECT_EQ(FLTREC.stepNames(1, 7), 4);
    EXPECT_EQ(FLTREC.stepNames(2, 7), 2);
    EXPECT_EQ(FLTREC.stepNames(3, 7), 3);
    JOBCOM.IOPT(opt::NPIT) = 0;
    ITCTRL.ICONV = 2;
    NANMSG = 20;
    PRITER(1, 1, 1, 3, 1, 1);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " " + std::string(130, '-'));
    EXPECT_EQ(NANMSG, 22);
}

// A page break in the middle of an increment: headings, then the full line with
// the analysis and sequence numbers again; the line count restarts at 10.
TEST_F(DriverTest, PageBreakRepeatsTheFullLine) {
    NANMSG = 48;
    PRITER(2, 3, 4, 5, 6, 1);
    EXPECT_EQ(NANMSG, 12);
    EXPECT_TRUE(contains(" REPORTS OF POSITION AND PROPERTIES OF STRUCTURE FOR EACH ITERATION"));
    const auto lines = listing();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 21), "   2   3   4   6   5 ");
    PRITER(2, 3, 4, 6, 6, 1);
    EXPECT_EQ(listing().back().substr(0, 21), "                   6 ");
    EXPECT_EQ(NANMSG, 13);
}

// The yaw spring holds the heading at its reference; once the heading has
// drifted more than 90 % of the yaw limit the reference follows it.
TEST_F(DriverTest, YawSpringReferenceFollowsALargeDrift) {
    STRDAT.SMASS(1) = 1000.0;
    STRDAT.STRINR(6, 1) = 4000.0;
    ITCTRL.AMAXMV(6, 1) = 0.1;
    const auto run = [](int iter, double yaw) {
        fullEquations();
        STRDAT.ACCN(6, 1) = 50.0;
        STRDAT.POSN(6, 1) = yaw;
        CHSING(1, iter);
    };
    NANAL = 1;
    NADEFS(1, 1) = 1;
    run(1, 0.2);
    EXPECT_EQ(FLTITE.yawReference, 0.2);
    EXPECT_DOUBLE_EQ(GLSTF(6, 6), 600.0 + 50.0 / 0.1);
    EXPECT_DOUBLE_EQ(STRDAT.ACCN(6, 1), 50.0);
    run(2, 0.25);  // drift 0.05 within 0.09: spring force -k d
    EXPECT_EQ(FLTITE.yawReference, 0.2);
    EXPECT_NEAR(STRDAT.ACCN(6, 1), 50.0 - 500.0 * 0.05, 1e-9);
    run(3, 0.3);  // drift 0.1 beyond 0.09: the reference moves, no force term
    EXPECT_EQ(FLTITE.yawReference, 0.3);
    EXPECT_DOUBLE_EQ(STRDAT.ACCN(6, 1), 50.0);
}

// The out-of-balance report: nothing for other analysis types; an OBRX analysis
// over -1..1 of one degree shows its block and the ROTATION column 0, 1, 2.
TEST_F(DriverTest, OutOfBalanceReportOfARollAnalysis) {
    NANAL = 2;
    NADEFS(1, 1) = 1;
    PROBRP(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(listing().empty());
    NADEFS(1, 2) = 3, NADEFS(2, 2) = 4, NADEFS(7, 2) = -1, NADEFS(8, 2) = 1;
    VALINC(2) = 1.0 / kDeg;
    STRDAT.SMASS(1) = 1000.0;
    STRDAT.POSN(3, 1) = -3.0;
    for (int inc = 1; inc <= 3; ++inc) {
        STRDAT.POSN(4, 1) = (inc - 2) / kDeg;
        PROBRP(2, 1, 1, inc, 4 + inc, 1);
    }
    EXPECT_TRUE(contains(" ROTATION ABOUT THE X       NUMBER OF INCREMENTS =       2"));
    EXPECT_TRUE(contains("                            INITIAL X-ROTATION   =   -1.00"));
    EXPECT_TRUE(contains("                            FINAL X-ROTATION     =    1.00"));
    EXPECT_TRUE(contains(" TRANSLATION HELD CONSTANT- DEPTH                =    3.00"));
    std::vector<std::string> rows;
    for (const auto& l : listing())
        if (l.size() > 120 && l[4] >= '0' && l[4] <= '9') rows.push_back(l);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 34), "    1     0.00     -1.00      0.00");
    EXPECT_EQ(rows[1].substr(0, 34), "    2     1.00      0.00      0.00");
    EXPECT_EQ(rows[2].substr(0, 34), "    3     2.00      1.00      0.00");
    EXPECT_EQ(rows[2].substr(rows[2].size() - 6), "     7");
    EXPECT_EQ(FLTITE.obrLines, 15 + 2 + 1 + 1);
}

// The stability report: nothing for other types; increments -2..2 of one degree
// show NUMBER OF INCREMENTS 4, initial -2.00, final 2.00; the ROTATION column
// runs from 0 while ROLL(X) carries the absolute angle; the restraint note
// names the other axis.
TEST_F(DriverTest, StabilityReportOfARollAnalysis) {
    NANAL = 2;
    NADEFS(1, 1) = 3;
    PRSTRP(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(listing().empty());
    NADEFS(1, 2) = 2, NADEFS(2, 2) = 4, NADEFS(7, 2) = -2, NADEFS(8, 2) = 2, NADEFS(9, 2) = 1;
    VALINC(2) = 1.0 / kDeg;
    STRDAT.SMASS(1) = 1000.0;
    STRDAT.POSN(3, 1) = -1.5;
    for (int inc = 1; inc <= 5; ++inc) {
        STRDAT.POSN(4, 1) = (inc - 3) / kDeg;
        PRSTRP(2, 1, 1, inc, inc, 1);
    }
    EXPECT_TRUE(contains(" ROTATION ABOUT THE X       NUMBER OF INCREMENTS =       4"));
    EXPECT_TRUE(contains("                            INITIAL X-ROTATION   =   -2.00"));
    EXPECT_TRUE(contains("                            FINAL X-ROTATION     =    2.00"));
    EXPECT_TRUE(contains(" NOTE - STRUCTURE FREE TO ROTATE IN THE Y AXIS"));
    std::vector<std::string> rows;
    for (const auto& l : listing())
        if (l.size() > 120 && l[4] >= '0' && l[4] <= '9') rows.push_back(l);
    ASSERT_EQ(rows.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%5d%10.2f%8.2f%9.2f", k + 1, 1.0 * k, 1.5, k - 2.0);
        EXPECT_EQ(rows[static_cast<std::size_t>(k)].substr(0, 32), expected);
    }
    EXPECT_EQ(FLTITE.strLines, 15 + 2 + 4);
}

// The nodal-coordinate report: only at the last increment; seventy nodes give
// seventy lines with the heading block repeated before the 41st on the same
// page; each node in global axes and relative to the centre of gravity.
TEST_F(DriverTest, NodalCoordinateReport) {
    NANAL = 1;
    NADEFS(7, 1) = 1, NADEFS(8, 1) = 2;
    for (int k = 1; k <= 70; ++k) {
        NODTAB.NODNO(k) = 100 + k;
        NODTAB.X(k) = k, NODTAB.Y(k) = 0.0, NODTAB.Z(k) = 0.0;
        TSTEP.PRNNOD(k) = k;
        TSTEP.PRNSTR(k) = 1;
    }
    MODCON.NNODE = 70;
    STRDAT.POSN(1, 1) = 1.0, STRDAT.POSN(2, 1) = 2.0, STRDAT.POSN(3, 1) = -3.0;
    PRNODC(1, 1, 1, 1, 9, 1);  // not the last increment
    EXPECT_TRUE(listing().empty());
    PRNODC(1, 1, 1, 2, 9, 1);
    EXPECT_EQ(count("N O D A L   C O O D I N A T E S"), 2);
    EXPECT_EQ(count(" RECORD NUMBER        9 - ANALYSIS NUMBER    1"), 2);
    std::vector<std::string> rows;
    for (const auto& l : listing())
        if (l.size() == 92 && l.substr(24, 5).find_first_not_of(" 0123456789") == std::string::npos) rows.push_back(l);
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[0], "                          101      2.000     2.000    -3.000       1.000     0.000     0.000");
    EXPECT_EQ(rows[69].substr(24, 5), "  170");
    // Empty list: nothing.
    const std::size_t before = listing().size();
    TSTEP.PRNNOD(1) = 0;
    PRNODC(1, 1, 1, 2, 9, 1);
    EXPECT_EQ(listing().size(), before);
}

// The member-ballast report: nothing without compartments or before the last
// increment; with no ballast force the centre prints as (0, 0, 0); a
// control-flooded tube shows its input sequence and fill percentage, a member
// of another type no line; a blank line after every fifth member.
TEST_F(DriverTest, MemberBallastReport) {
    NANAL = 1;
    NADEFS(7, 1) = 0, NADEFS(8, 1) = 0;
    PRMBAL(1, 1, 1, 1, 3, 1);
    EXPECT_TRUE(listing().empty());
    FLDGRP.count(1, 1) = 6;
    FLDGRP.first(1, 1) = 1;
    for (int k = 1; k <= 6; ++k) {
        FLDGRP.members(k) = k;
        FLDGRP.element(k) = 10 + k;
        ELMTAB.ELEM(3, 10 + k) = k;
        ELMTAB.ELEM(6, 10 + k) = k == 2 ? model::kBEAM : model::kTUBE;
        FLTPFL(k) = 10.0 * k;
    }
    STRDAT.POSN(1, 1) = 5.0;
    PRMBAL(1, 1, 1, 2, 3, 1);  // not the last increment
    EXPECT_TRUE(listing().empty());
    PRMBAL(1, 1, 1, 1, 3, 1);
    EXPECT_TRUE(contains("* * * * T O T A L   B A L L A S T   P A R A M E T E R S * * * * "));
    EXPECT_TRUE(contains(" CENTER OF BALLAST RELATIVE TO COG . X =       0.000"));
    EXPECT_TRUE(contains(" WEIGHT OF BALLAST . . . . . . . . . . =  -0.000E+00"));
    EXPECT_TRUE(contains("* * * * M E M B E R   B A L L A S T   P A R A M E T E R S * * * * "));
    std::vector<std::string> rows;
    for (const auto& l : listing())
        if (l.find("    TUBE") != std::string::npos) rows.push_back(l);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "                                        1       TUBE       10.0");
    EXPECT_EQ(rows[4], "                                        6       TUBE       60.0");
    // Ballast of 1000 N at (7, 6, 1) under a centre of gravity at (5, 7, -3):
    // the roll and pitch moments are taken about the centre of gravity, the
    // vertical sum holds the global height of the water.
    fresh();
    NANAL = 1;
    FLDGRP.count(1, 1) = 1, FLDGRP.first(1, 1) = 1, FLDGRP.members(1) = 1, FLDGRP.element(1) = 11;
    STRDAT.POSN(1, 1) = 5.0, STRDAT.POSN(2, 1) = 7.0, STRDAT.POSN(3, 1) = -3.0;
    BALTOT(1) = -1000.0;
    BALTOT(2) = -1000.0 * (6.0 - 7.0);  // w dy
    BALTOT(3) = 1000.0 * (7.0 - 5.0);   // -w dx
    BALTOT(4) = -1000.0 * 1.0;          // w z
    PRMBAL(1, 1, 1, 1, 3, 1);
    EXPECT_TRUE(contains(" WEIGHT OF BALLAST . . . . . . . . . . =   1.000E+03"));
    EXPECT_TRUE(contains(" CENTER OF BALLAST RELATIVE TO COG . X =       2.000"));
    EXPECT_TRUE(contains("                                     Y =      -1.000"));
    EXPECT_TRUE(contains("                                     Z =       4.000"));
}

// The records of a run with two increments and two structures, written by the
// writer and read by the independent reader: 2 + NREC x NSTRUC records, numbered
// 1..NREC, every field in its place; then read back through the reader of the
// report pass.
TEST_F(DriverTest, RecordsThroughTheIndependentReader) {
    if (!havePython()) GTEST_SKIP() << "python3 is not available";
    openBacking("backing.bin");
    JOBCOM.TITLE = "FLOATING BOX";
    JOBCOM.TITLWD = "ABCD";
    NANAL = 1;
    for (int w : {3, 4, 5, 6, 7}) NADEFS(w, 1) = 1;
    NADEFS(8, 1) = 2;
    STRDAT.NSTRUC = 2;
    MODCON.WDEPTH = 100.0;
    ITCTRL.ICONV = 0;
    FWDUMV(1, 1, 1, 1, -5.0);  // still iterating: nothing
    ITCTRL.ICONV = 1;
    for (int rec = 1; rec <= 2; ++rec)
        for (int s = 1; s <= 2; ++s) {
            for (int i = 1; i <= 6; ++i) {
                STRDAT.POSN(i, s) = 10 * rec + s + 0.1 * i;
                FRCSUM.HSTF(i) = 100.0 * i;
                FRCSUM.HAWF(i) = -i;
                EQNTRM.TOTFCP(i, s) = 0.5 * i;
            }
            for (int i = 1; i <= 10; ++i) BALTOT(i) = 1000.0 + i;
            for (int i = 1; i <= 3; ++i) wpl::TM(i) = 7.0 * i, wpl::XYTOTS(i) = 9.0 * i;
            wpl::CAREA() = 55.0;
            wpl::AREAXY(1) = 1.5;
            wpl::AREAXY(2) = 2.5;
            FWDUMV(1, 1, rec, s, -5.0 - s);
        }
    rf::flush(IOUNIT.NSD4);
    const auto d = decode("backing.bin");
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0], "H1 [ABCD] [FLOATING BOX]");
    EXPECT_EQ(d[1], "H2 0 0 0 2 0");
    EXPECT_EQ(d[2], "S 1 POS=11.1,11.2,11.3,11.4,11.5,11.6 HSTF=100,200,300,400,500,600 HAWF=-1,-2,-3,-4,-5,-6 "
                    "STOTF=0.5,1,1.5,2,2.5,3 BALTOT=1001,1002,1003,1004,1005,1006,1007,1008,1009,1010 TM=7,14,21 "
                    "CAREA=55 AREAXY=1.5,2.5 XYTOTS=9,18,27 CLRNCE=94 ICONV=1");
    for (std::size_t k = 2; k < 6; ++k) EXPECT_EQ(d[k].substr(0, 4), k < 4 ? "S 1 " : "S 2 ");
    EXPECT_NE(d[5].find("POS=22.1,") , std::string::npos);
    EXPECT_NE(d[5].find("CLRNCE=93 "), std::string::npos);

    // Read back: the title comes back into job control, the fields into their homes.
    JOBCOM.TITLE = "";
    STRDAT.POSN(1, 2) = 0.0;
    ITCTRL.ICONV = 0;
    EXPECT_TRUE(RDINCP(1, 1));
    EXPECT_EQ(JOBCOM.TITLE.trimmed(), "FLOATING BOX");
    EXPECT_TRUE(RDINCP(1, 2));
    EXPECT_EQ(STRDAT.POSN(1, 2), 12.1);
    EXPECT_EQ(FLTITE.CLRNCE(2), 93.0);
    EXPECT_EQ(ITCTRL.ICONV, 1);
    // Expecting record 3 and finding record 2: both numbers, one fatal error.
    EXPECT_TRUE(RDINCP(3, 1));
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains(" **** SYSTEM LOGIC ERROR 1.1 **** IN RDINCP.EXPECTED RECORD   3 - FOUND RECORD   2"));
    EXPECT_TRUE(RDINCP(3, 2));
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    // Past the end: found record 0, one more fatal error, and the pass ends.
    EXPECT_FALSE(RDINCP(4, 1));
    EXPECT_EQ(IOUNIT.NFATAL, 3);
    EXPECT_TRUE(contains("EXPECTED RECORD   4 - FOUND RECORD   0"));
}

// A truncated file (a structure record cut short) and an empty one end the
// report pass cleanly.
TEST_F(DriverTest, DamagedBackingFileEndsTheReportPass) {
    openBacking("short.bin");
    ASSERT_EQ(backing::writeTitleHeader(IOUNIT.NSD4, {FixedText<4>("    "), FixedText<80>("T")}), 0);
    ASSERT_EQ(backing::writeFlotationCount(IOUNIT.NSD4, 1), 0);
    ASSERT_EQ(rf::writeRecord(IOUNIT.NSD4, {1, 2.0, 3.0}), 0);
    EXPECT_FALSE(RDINCP(1, 1));
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    rf::close(IOUNIT.NSD4);
    openBacking("empty.bin");
    EXPECT_FALSE(RDINCP(1, 1));
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    // A record that cannot be written (the file is read-only) counts one fatal error.
    rf::close(IOUNIT.NSD4);
    ASSERT_EQ(rf::open(IOUNIT.NSD4, {.name = path("empty.bin"), .status = rf::OpenStatus::Read,
                                     .form = rf::Form::Unformatted}),
              rf::kOk);
    ITCTRL.ICONV = 1;
    FWDUMV(1, 1, 1, 1, 0.0);
    EXPECT_EQ(IOUNIT.NFATAL, 3);
    EXPECT_TRUE(contains("THE FLOTATION RECORD   1 COULD NOT BE WRITTEN"));
}

// More records than the record list holds: message 12 with 200 and nothing
// runs; no analysis: no record at all.
TEST_F(DriverTest, RecordCountOfTheRun) {
    openBacking("count.bin");
    NANAL = 2;
    for (int a = 1; a <= 2; ++a) {
        NADEFS(1, a) = 3;
        NADEFS(3, a) = 1, NADEFS(4, a) = 2;  // two crane-hook combinations
        NADEFS(5, a) = 1, NADEFS(6, a) = 1;
        NADEFS(7, a) = -24, NADEFS(8, a) = 25;  // fifty increments
    }
    EXPECT_EQ(flotationRecordCount(), 200);
    NADEFS(8, 2) = 26;
    EXPECT_EQ(flotationRecordCount(), 202);
    NADEFS(4, 2) = 0;  // a range ending below its start runs nothing
    EXPECT_EQ(flotationRecordCount(), 100);
    NADEFS(4, 2) = 2;
    MFLOAT();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains("ALLOWABLE NUMBER OF RECORDS EXCEEDED - MAXIMUM = 200"));
    rf::flush(IOUNIT.NSD4);
    EXPECT_EQ(std::filesystem::file_size(path("count.bin")), 0u);
    NANAL = 0;
    MFLOAT();
    rf::flush(IOUNIT.NSD4);
    EXPECT_EQ(std::filesystem::file_size(path("count.bin")), 0u);
    EXPECT_EQ(FLTREC.NRECS, 0);
}

}  // namespace
}  // namespace osk::flottest
