// Flooding during a launch: the sub-steps, the tube volume below a level and the
// internal free surface of one or more tubes (against the integration of the water
// in the tube written in the test, closed forms and the rigid-body transfer
// kernel), the control-flooded water body, and the integration of the valve-flooded
// and control-flooded members.
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flooding/floodstep.h"
#include "launch_flood_fixture.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/jobcom.h"
#include "loads/elmwrk.h"
#include "model/ecctab.h"
#include "model/kernels/rotations.h"
#include "model/vtfblk.h"
#include "platform/recfile.h"
#include "water_oracle.h"

namespace osk::floodtest {
namespace {

using namespace launchflood;

TEST_F(FloodStep, SubStepsOfATimeStep) {
    struct Case {
        double dt;
        int nsub;
        double dtsub;
    } cases[] = {{sp(0.1), 1, sp(0.1)},
                 {sp(0.25), 3, sp(0.25) / 3.0},
                 {1.0E-7, 1, 1.0E-7},
                 {sp(0.3), 3, sp(0.3) / 3.0},
                 {std::nan(""), 1, std::nan("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        TSTEP.TIMNOW = 2.5;
        FLDSUB.NSTAGV = 1;
        startFloodSubSteps(c.dt, sp(0.1));
        EXPECT_EQ(FLDSUB.NSUB, c.nsub);
        if (std::isnan(c.dt)) continue;
        EXPECT_DOUBLE_EQ(FLDSUB.DTSUB, c.dtsub);
        EXPECT_EQ(FLDSUB.TIMSUB, 2.5);
        EXPECT_EQ(FLDSUB.NSTAGV, 0);
    }
    startFloodSubSteps(sp(0.25), sp(0.1));
    EXPECT_NEAR(FLDSUB.DTSUB, 0.0833333, 1e-7);
}

TEST_F(FloodStep, TubeVolumeBelowTheLevel) {
    double v = 0.0;
    std::array<double, 3> c{};
    // Horizontal, D 1, L 10, axis on the plane: the half cylinder, its centre
    // 4R / (3 pi) below the axis.
    HYTUBE(0, 0, block({0, 0, 0}, {10, 0, 0}, 1.0), v, c);
    EXPECT_NEAR(v, 3.926991, 1e-6);
    EXPECT_NEAR(c[2], -0.2122066, 1e-7);
    EXPECT_NEAR(c[0], 5.0, 1e-9);
    EXPECT_NEAR(c[1], 0.0, 1e-12);
    // Wholly below: A x L, pi as 3.141592, centre the middle.
    HYTUBE(0, 0, block({1, 2, -5}, rising({1, 2, -5}, 4.0, 30.0), 0.8), v, c);
    EXPECT_NEAR(v, kPi * 0.16 * 4.0, 1e-12);
    EXPECT_NEAR(c[2], -5.0 + 2.0 * std::sin(30.0 / 57.29578), 1e-12);
    // Horizontal wholly below by the integration of the whole length (the Gauss
    // weights are of single precision).
    HYTUBE(0, 0, block({0, 0, -2}, {10, 0, -2}, 1.0), v, c);
    EXPECT_NEAR(v, M_PI * 0.25 * 10.0, 1e-6 * v);
    // Above the plane, or just touching it: nothing.
    HYTUBE(0, 0, block({0, 0, 0.5}, {3, 0, 0.5}, 1.0), v, c);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c[2], 0.0);
    // 20 degrees, L 12, D 1, lower end centre 3 below the plane, either way round.
    const std::array<double, 3> low{0, 0, -3};
    const std::array<double, 3> high = rising(low, 12.0, 20.0);
    const Body body = integrateWater(0.0, -3.0, 20.0 / 57.29578, 0.5, 12.0, 0.0);
    for (const bool reversed : {false, true}) {
        HYTUBE(0, 0, reversed ? block(high, low, 1.0) : block(low, high, 1.0), v, c);
        EXPECT_NEAR(v, 6.889051, 1e-6);
        EXPECT_NEAR(v, body.volume, 2e-6);
        EXPECT_NEAR(c[0], body.x, 1e-5);
        EXPECT_NEAR(c[2], body.z, 1e-5);
        EXPECT_NEAR(c[1], 0.0, 1e-12);
    }
}

TEST_F(FloodStep, ZBoundsOfTubes) {
    std::array<double, 28> blocks{};
    const auto a = block({0, 0, -3}, rising({0, 0, -3}, 12.0, 20.0), 1.0);
    const auto b = block({5, 5, 2}, {5, 5, -4}, 0.6);  // vertical, end 2 lower
    std::copy(a.begin(), a.end(), blocks.begin());
    std::copy(b.begin(), b.end(), blocks.begin() + 14);
    std::array<double, 8> zb{};
    CFZBND(blocks, 14, 2, zb);
    const double h = 0.5 * std::cos(20.0 / 57.29578);
    const double zhi = -3.0 + 12.0 * std::sin(20.0 / 57.29578);
    EXPECT_NEAR(zb[0], -3.0 + h, 1e-6);
    EXPECT_NEAR(zb[1], -3.0 - h, 1e-6);
    EXPECT_NEAR(zb[2], zhi + h, 1e-6);
    EXPECT_NEAR(zb[3], zhi - h, 1e-6);
    EXPECT_NEAR(zb[4], -4.0, 1e-12);
    EXPECT_NEAR(zb[5], -4.0, 1e-12);
    EXPECT_NEAR(zb[6], 2.0, 1e-12);
    EXPECT_NEAR(zb[7], 2.0, 1e-12);
}

// Half of an inclined tube: the level it accepts holds the water asked for within
// 1.0E-4 of the volume, as the integration in the test finds below it.
TEST_F(FloodStep, FreeSurfaceOfAnInclinedTube) {
    for (const double degrees : {30.0, 5.0, 80.0}) {
        for (const double fill : {0.5, 0.02, 0.97}) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees, fill " + std::to_string(fill));
            again();
            const std::array<double, 3> low{1, 0, -10};
            const int e = member(2, low, rising(low, 10.0, degrees), 1.0);
            const double tvol = CFPROP(1, 1);
            RCFVAR(1, 1) = fill * tvol;
            int code = 0;
            CFVTUB(1, 1, e, code);
            EXPECT_EQ(IOUNIT.NFATAL, 0);
            const double level = CFZPOS(1, 1);
            const Body body = integrateWater(1.0, -10.0, degrees / 57.29578, 0.5, 10.0, level);
            EXPECT_LT(std::fabs(body.volume - fill * tvol), sp(1.0E-4) * tvol);
            EXPECT_NEAR(RCFVAR(4, 1), fill * tvol, sp(1.0E-4) * tvol);
            EXPECT_NEAR(RCFVAR(5, 1), kRho * RCFVAR(4, 1), 1e-9);
            EXPECT_NEAR(SECPRP.XB, body.x, 1e-3);
            EXPECT_NEAR(SECPRP.ZB, body.z, 1e-3);
            EXPECT_TRUE(sumsClear());  // mode 1 leaves the sums
        }
    }
}

TEST_F(FloodStep, EmptyAndFullMembers) {
    // Empty: no water at the lowest bound and no load.
    const std::array<double, 3> low{0, 0, -10};
    int e = member(2, low, rising(low, 10.0, 30.0), 1.0);
    RCFVAR(1, 1) = 0.0;
    int code = 0;
    CFVTUB(0, 1, e, code);
    EXPECT_NEAR(CFZPOS(1, 1), -10.0 - 0.5 * std::cos(30.0 / 57.29578), 1e-6);
    EXPECT_EQ(RCFVAR(4, 1), 0.0);
    EXPECT_TRUE(sumsClear());
    EXPECT_EQ(WPLSUM(1), 0.0);
    // Full: the weight of the whole volume, the level at the top bound.
    const double tvol = CFPROP(1, 1);
    RCFVAR(1, 1) = tvol;
    CFVTUB(0, 1, e, code);
    const double w = -kG * kRho * tvol;
    EXPECT_NEAR(FRCSUM.HSTF(3), w, 1e-6);
    EXPECT_NEAR(BALTOT(1), w, 1e-6);
    EXPECT_NEAR(WPLSUM(1), w, 1e-6);
    EXPECT_NEAR(CFZPOS(1, 1), -10.0 + 5.0 + 0.5 * std::cos(30.0 / 57.29578), 1e-3);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

// More water than the member holds: no level holds it, the 40th iteration ends
// the call with the convergence failure (a fatal error) and no load.
TEST_F(FloodStep, NoLevelHoldsTheWater) {
    const std::array<double, 3> low{0, 0, -10};
    const int e = member(2, low, rising(low, 10.0, 30.0), 1.0);
    RCFVAR(1, 1) = 1.01 * CFPROP(1, 1);
    CFZPOS(1, 1) = 99.0;
    int code = 0;
    CFVTUB(0, 1, e, code);
    EXPECT_GT(IOUNIT.NFATAL, 0);
    EXPECT_EQ(count(" **** SYSTEM LOGIC ERROR 1.1 **** IN CFVTUB. CONVERGENCE FAILURE IN FINDING FREE SURFACE"), 1);
    EXPECT_TRUE(sumsClear());
    EXPECT_EQ(WPLSUM(1), 0.0);
    EXPECT_EQ(CFZPOS(1, 1), 99.0);
}

// The loads of mode 0 about a centre of gravity away from the water: the weight
// and its moments, and the point mass as the rigid-body transfer kernel moves a
// mass at the water's centre to the centre of gravity.
TEST_F(FloodStep, WeightMomentsAndPointMass) {
    place(3.0, 2.0, -4.0);
    const std::array<double, 3> low{-2, 1, -10};
    const int e = member(2, low, {6, 5, -6}, 0.9);
    const double tvol = CFPROP(1, 1);
    RCFVAR(1, 1) = 0.4 * tvol;
    int code = 0;
    CFVTUB(0, 1, e, code);
    const double M = kRho * 0.4 * tvol, W = -kG * M;
    const double r[3] = {SECPRP.XB - 3.0, SECPRP.YB - 2.0, SECPRP.ZB + 4.0};
    EXPECT_NEAR(FRCSUM.HSTF(3), W, 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(4), r[1] * W, 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(5), -r[0] * W, 1e-6);
    EXPECT_EQ(FRCSUM.HSTF(6), 0.0);
    const double expected[4] = {W, r[1] * W, -r[0] * W, r[2] * W};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(WPLSUM(i), expected[i - 1], 1e-6);
        EXPECT_NEAR(BALTOT(i), expected[i - 1], 1e-6);
    }
    std::array<double, 36> am{};
    for (int i = 0; i < 3; ++i) am[static_cast<std::size_t>(7 * i)] = M;
    std::array<double, 6> f{};
    const std::array<double, 9> id{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::array<double, 3> p1{SECPRP.XB, SECPRP.YB, SECPRP.ZB}, p2{3.0, 2.0, -4.0}, w0{};
    RBTRAN(am, f, w0, p1, p2, id, id);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(FRCSUM.ADDM(i, j), am[static_cast<std::size_t>(i - 1 + 6 * (j - 1))], 1e-6 * M)
                << i << "," << j;
    // A second call adds as much again.
    CFVTUB(0, 1, e, code);
    EXPECT_NEAR(FRCSUM.HSTF(3), 2.0 * W, 1e-6);
    EXPECT_NEAR(FRCSUM.ADDM(1, 1), 2.0 * M, 1e-6);
    EXPECT_NEAR(WPLSUM(1), W, 1e-6);  // the record is the member's
}

// A supermember of three tubes (level, rising, vertical) holds its water below one
// level: each tube holds what the tube routine finds below that level, and
// together they hold the water asked for; the centre is their mean.
TEST_F(FloodStep, SupermemberOfThreeTubes) {
    const int e = member(2, {0, 0, -10}, {6, 0, -10}, 1.0);
    member(3, {6, 0, -10}, {10, 0, -7}, 1.0, 1, 1);
    member(3, {10, 0, -7}, {10, 0, -3}, 1.0, 1, 1);
    const double tvol = CFPROP(1, 1);
    EXPECT_NEAR(tvol, kPi / 4.0 * 15.0, 1e-9);
    for (const double fill : {0.1, 0.45, 0.8}) {
        SCOPED_TRACE(fill);
        clearSums();
        RCFVAR(1, 1) = fill * tvol;
        int code = 0;
        CFVTUB(0, 1, e, code);
        ASSERT_EQ(IOUNIT.NFATAL, 0);
        const double level = CFZPOS(1, 1);
        double total = 0.0, mx = 0.0, mz = 0.0;
        for (int k = 1; k <= 3; ++k) {
            auto b = block({cfcoor(1, 1, k), 0, cfcoor(3, 1, k) - level}, {cfcoor(1, 2, k), 0, cfcoor(3, 2, k) - level}, 1.0);
            double v = 0.0;
            std::array<double, 3> c{};
            HYTUBE(0, 0, b, v, c);
            EXPECT_NEAR(RCFVAR(4, k), v, 1e-12);
            total += v;
            mx += v * c[0];
            mz += v * (c[2] + level);
        }
        EXPECT_LT(std::fabs(total - fill * tvol), sp(1.0E-4) * tvol);
        EXPECT_NEAR(SECPRP.XB, mx / total, 1e-9);
        EXPECT_NEAR(SECPRP.ZB, mz / total, 1e-9);
        EXPECT_NEAR(FRCSUM.HSTF(3), -kG * kRho * fill * tvol, 1e-6);
    }
}

// Which members each call treats: a further tube of a supermember never; in a
// sub-step only the valve-flooded members that are not finished.
TEST_F(FloodStep, MembersTreatedInStagesAndSubSteps) {
    const int control = member(0, {0, 0, -10}, {0, 0, -5}, 1.0);
    const int valve = member(2, {2, 0, -10}, {2, 0, -5}, 1.0);
    const int further = member(3, {2, 0, -5}, {2, 0, 0}, 1.0, 1, 2);
    for (int k = 1; k <= 3; ++k) {
        RCFVAR(1, k) = 0.5 * CFPROP(1, ICFPAR(8, k));
        CFZPOS(1, k) = 99.0;
    }
    int code = 0;
    FLDSUB.ISUB = 1;
    CFVTUB(1, 1, control, code);
    CFVTUB(1, 1, further, code);
    EXPECT_EQ(CFZPOS(1, 1), 99.0);
    EXPECT_EQ(CFZPOS(1, 3), 99.0);
    VLVSTA(8, 2) = 1;
    CFVTUB(1, 1, valve, code);
    EXPECT_EQ(CFZPOS(1, 2), 99.0);
    VLVSTA(8, 2) = 0;
    CFVTUB(1, 1, valve, code);
    EXPECT_NEAR(CFZPOS(1, 2), -5.0, 1e-3);  // half of the 10 m chain
    FLDSUB.ISUB = 0;
    CFVTUB(1, 1, control, code);
    EXPECT_NEAR(CFZPOS(1, 1), -7.5, 1e-3);
}

// ---------------------------------------------------------------- control-flooded water body

TEST_F(FloodStep, ControlFloodedWaterBody) {
    const std::array<double, 3> low{0, 0, -10};
    const double a = std::atan(1.0);
    const int inclined = member(0, low, {10.0 * std::cos(a), 0.0, -10.0 + 10.0 * std::sin(a)}, 1.0);
    const int vertical = member(0, {1, 2, -10}, {1, 2, 0}, 1.0);
    const int valve = member(2, {0, 5, -10}, {10, 5, -10}, 1.0);
    const double v = kPi / 4.0 * 10.0;
    struct Case {
        int element, member;
        double pfl;
        int code;
    } cases[] = {{inclined, 1, 0.005, 7}, {inclined, 1, sp(99.9), 8}, {inclined, 1, 99.95, 8}, {inclined, 1, 50.0, 5}, {vertical, 2, 50.0, 4},
                 {inclined, 1, 2.0, 3},   {inclined, 1, 98.0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pfl);
        clearSums();
        RCFVAR(1, c.member) = c.pfl / 100.0 * CFPROP(1, c.member);
        int code = 0;
        CFTUBE(1, c.element, code, 3);
        EXPECT_EQ(code, c.code);
        const double vw = c.code == 7 ? 0.0 : c.code == 8 ? v : c.pfl / 100.0 * v;
        EXPECT_NEAR(WPLSUM(1), -kG * kRho * vw, 1e-6);
        EXPECT_TRUE(sumsClear());  // nothing enters the sums
    }
    // 50 per cent at 45 degrees: the closed-form centre, 1.781025 along X and
    // 1.763348 up from the lower end; the record's moments about the structure.
    RCFVAR(1, 1) = 0.5 * v;
    int code = 0;
    CFTUBE(1, inclined, code, 3);
    EXPECT_NEAR(SECPRP.XB, 1.781025, 1e-6);
    EXPECT_NEAR(SECPRP.ZB + 10.0, 1.763348, 1e-6);
    const double w = -kG * kRho * 0.5 * v;
    EXPECT_NEAR(WPLSUM(2), 0.0, 1e-9);
    EXPECT_NEAR(WPLSUM(3), -SECPRP.XB * w, 1e-6);
    EXPECT_NEAR(WPLSUM(4), SECPRP.ZB * w, 1e-6);
    EXPECT_NEAR(WPLSUM(8), 0.0694200, 1e-7);
    EXPECT_NEAR(WPLSUM(9), 0.1388401, 1e-7);
    // The vertical column: centre a quarter of the tube above its lower end.
    RCFVAR(1, 2) = 0.5 * v;
    CFTUBE(1, vertical, code, 3);
    EXPECT_NEAR(SECPRP.ZB, -7.5, 1e-12);
    EXPECT_EQ(SECPRP.XB, 1.0);
    // Another type: nothing, the code unchanged.
    code = 42;
    WPLSUM(1) = 5.0;
    CFTUBE(1, valve, code, 3);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(WPLSUM(1), 5.0);
}

// Options FLOD and VTFF: the three members of the jacket enter the results-file
// tube list once, in the first predictor stage.
TEST_F(FloodStep, ControlFloodedMembersEnterTheResultsFile) {
    int e[3];
    for (int k = 0; k < 3; ++k) e[k] = member(0, {double(k), 0, -10}, {double(k), 0, -5}, 1.0);
    JOBCOM.IOPT(opt::FLOD) = 1;
    JOBCOM.IOPT(opt::VTFF) = 1;
    for (int step = 1; step <= 3; ++step)
        for (const int stage : {0, 1}) {
            TSTEP.STAGE = stage;
            for (int k = 0; k < 3; ++k) {
                int code = 0;
                CFTUBE(1, e[k], code, 3);
            }
        }
    ASSERT_EQ(VTFBLK.tubes.size(), 3u);
    EXPECT_EQ(VTFBLK.tubes[1].element, 1002);
    EXPECT_EQ(VTFBLK.tubes[1].node1, 104);
    EXPECT_EQ(VTFBLK.tubes[1].node2, 105);
    EXPECT_EQ(VTFBLK.tubes[1].diameter, 1.0);
    EXPECT_EQ(VTFBLK.tubes[1].thickness, 0.0);
    // Without VTFF nothing is entered.
    again();
    const int f = member(0, {0, 0, -10}, {0, 0, -5}, 1.0);
    JOBCOM.IOPT(opt::FLOD) = 1;
    int code = 0;
    CFTUBE(1, f, code, 1);
    EXPECT_TRUE(VTFBLK.tubes.empty());
}

// The compartment of a member lies on the stretch of its axis that its flooded
// length covers.  A vertical member from node (3, 0, -10) to node (3, 0, 0), D 1.1,
// t 0.05: the end cuts 1.0 and 1.5 of a control-flooded tube, or under ECCENT the
// end offsets (0, 0, +1.0) and (0, 0, -1.5) of any member, leave the stretch
// -9 to -1.5 (in a model that came through the FEM conversion the offsets count
// once: an element with them takes them, one without them, as the flooded members'
// own elements are, has them as its end cuts; the cuts of a valve-flooded member are
// valve data):
// ALEN 10 - 1.0 - 1.5 = 7.5, DIN 1.1 - 2 x 0.05 = 1.0, TVOL 3.141592
// / 4 x 1.0^2 x 7.5 = 5.890485.  Half full, the water 2.9452425 stands 3.75 above
// -9: level -5.25, centre Z -9 + 3.75 / 2 = -7.125, X 3.  W = -9.81 x 1025 x
// 2.9452425 = -29615.15; about the origin: word 3 -3 x W = 88845.45, word 4
// -7.125 x W = 211007.95.  A control-flooded member's water body (CFTUBE) gives
// the same record.
TEST_F(FloodStep, CompartmentOnTheFloodedStretch) {
    struct Case {
        int type;
        bool eccentric;
        bool converted = false;  // the model came through the FEM conversion
        bool offsets = true;     // under ECCENT: the element has eccentricities of its own
    } cases[] = {{0, false}, {0, true}, {2, true}, {0, true, true}, {2, true, true}, {0, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.eccentric ? " ECCENT" : "") + (c.converted ? " CONV" : "") +
                     (c.offsets ? "" : " without offsets"));
        again();
        JOBCOM.LFEMOD = c.converted ? 1 : 0;
        const int e = member(c.type, {3, 0, -10}, {3, 0, 0}, 1.0);
        const int g = ELMTAB.ELEM(5, e);
        GEOTAB.P(1, g) = 1.1;
        GEOTAB.P(2, g) = 0.05;
        if (c.type == 0) {
            GEOTAB.P(4, g) = 1.0;
            GEOTAB.P(5, g) = 1.5;
        }
        if (c.eccentric) JOBCOM.IECCNT = 1;
        if (c.eccentric && c.offsets) {
            STRDAT.importedElements = e;
            ecctabAppend(ELMTAB.ELEMNO(e), {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.5f});
        }
        NOFSEQ = 1;
        CALCFB();
        ASSERT_NEAR(CFPROP(6, 1), 7.5, 1e-12);
        ASSERT_NEAR(CFPROP(1, 1), 5.890485, 1e-6);
        RCFVAR(1, 1) = 0.5 * CFPROP(1, 1);
        const double w = -kG * kRho * 0.5 * CFPROP(1, 1);
        const double record[4] = {w, 0.0, -3.0 * w, -7.125 * w};
        EXPECT_NEAR(w, -29615.15, 0.01);
        int code = 0;
        if (c.type == 0) {
            CFTUBE(1, e, code, 1);
            for (int i = 1; i <= 4; ++i) EXPECT_NEAR(WPLSUM(i), record[i - 1], 1e-9 * 3e5) << "CFTUBE " << i;
        }
        clearSums();
        CFVTUB(0, 1, e, code);
        EXPECT_NEAR(CFZPOS(1, 1), -5.25, 1e-9);
        EXPECT_NEAR(SECPRP.ZB, -7.125, 1e-9);
        EXPECT_NEAR(SECPRP.XB, 3.0, 1e-12);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(WPLSUM(i), record[i - 1], 1e-9 * 3e5) << i;
            EXPECT_NEAR(BALTOT(i), record[i - 1], 1e-9 * 3e5) << i;
        }
        EXPECT_NEAR(record[2], 88845.45, 0.01);
        EXPECT_NEAR(record[3], 211007.95, 0.01);
    }
}

// ---------------------------------------------------------------- integration

class FloodIntegration : public FloodStep {
protected:
    // A valve-flooded member of TVOL 10 and length 10, 40 per cent full, air
    // fraction 0.6, free surface at -5, inner pressure PATM.
    int valveMember() {
        const double din = std::sqrt(4.0 / kPi);
        const int k = members_ + 1;
        member(2, {0, double(k), -10}, {10, double(k), -10}, din);
        CFPROP(1, k) = 10.0;
        CFPROP(6, k) = 10.0;
        RCFVAR(1, k) = 4.0;
        RCFVAR(3, k) = 0.6;
        RCFVAR(6, k) = kPatm;
        CFZPOS(1, k) = -5.0;
        return k;
    }
    void rates(int k, double g, double w) {
        RCFVAR(17, k) = g;
        RCFVAR(18, k) = w;
    }
    void SetUp() override {
        FloodStep::SetUp();
        FLDSUB.DTSUB = 0.1;
        FLDSUB.NSTAGV = 0;
    }
    void again() {
        FloodStep::again();
        FLDSUB.DTSUB = 0.1;
    }
};

// A member with both valves closed passes nothing, whatever rates its words hold
// from an earlier evaluation, and a finished one keeps its state; the first pass
// moves the sub-step's clock on, the second turns the pass word back.
TEST_F(FloodIntegration, ClosedMembersPassNothing) {
    const int k = valveMember(), f = valveMember();
    rates(k, -1000.0, 1000.0);
    RCFVAR(19, k) = 3.0;
    RCFVAR(20, k) = 4.0;
    VLVSTA(8, f) = 1;
    rates(f, 1.0, 1.0);
    FLDSUB.TIMSUB = 3.0;
    for (int pass = 1; pass <= 2; ++pass) {
        CFIINV();
        for (const int m : {k, f}) {
            EXPECT_EQ(RCFVAR(1, m), 4.0) << pass;
            EXPECT_EQ(RCFVAR(3, m), 0.6) << pass;
        }
        EXPECT_EQ(RCFVAR(19, k), 0.0);
        EXPECT_EQ(RCFVAR(20, k), 0.0);
        EXPECT_DOUBLE_EQ(FLDSUB.TIMSUB, 3.1);
        EXPECT_EQ(FLDSUB.NSTAGV, pass == 1 ? 1 : 0);
    }
}

TEST_F(FloodIntegration, ControlFloodedSchedules) {
    const int k = member(0, {0, 0, -10}, {0, 0, -5}, 1.0);
    const int v = valveMember();
    CFPROP(1, k) = 20.0;
    RCFPAR(1, k) = 10.0;
    RCFPAR(2, k) = 90.0;
    RCFPAR(4, k) = 2.0;
    RCFPAR(5, k) = 12.0;
    struct Case {
        double t, pfl;
    } cases[] = {{7.0, 50.0}, {1.0, 10.0}, {2.0, 10.0}, {15.0, 90.0}, {12.0, 90.0}};
    for (const Case& c : cases) {
        TSTEP.TIMNOW = c.t;
        CFINTE();
        EXPECT_NEAR(RCFVAR(1, k), c.pfl / 100.0 * 20.0, 1e-12) << c.t;
    }
    EXPECT_EQ(RCFVAR(1, v), 4.0);  // valve-flooded members are not touched
    // Start and finish at 5 s: the final percentage from 5 s on.
    RCFPAR(4, k) = RCFPAR(5, k) = 5.0;
    for (const Case& c : {Case{4.9, 10.0}, Case{5.0, 90.0}, Case{6.0, 90.0}}) {
        TSTEP.TIMNOW = c.t;
        CFINTE();
        EXPECT_NEAR(RCFVAR(1, k), c.pfl / 100.0 * 20.0, 1e-12) << c.t;
    }
    // Not in the corrector stage.
    TSTEP.STAGE = 1;
    TSTEP.TIMNOW = 0.0;
    CFINTE();
    EXPECT_NEAR(RCFVAR(1, k), 18.0, 1e-12);
}

}  // namespace
}  // namespace osk::floodtest
