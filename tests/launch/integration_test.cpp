// Time integration and orientation update: the predictor/corrector against its
// recurrence written out here and against closed-form free fall, a floating
// cylinder heaving about its equilibrium draft (hand-computed hydrostatics), the
// energy-extraction scheme settling at that draft, the rocker stops, the relative
// motion with the winch, point motion against w x r, and the orientation update
// against the rotation formula of Rodrigues.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/integration.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

class IntegrationTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        STRDAT.NSTRUC = 1;
        JOBCOM.IOPT(opt::CGAS) = 1;
        TSTEP.INTSCH = 1;
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 3; ++i) TSTEP.TR(i, s, i) = 1.0;
    }
    void fresh() {
        TearDown();
        SetUp();
    }
    // Nodes 1 (50, 0, 5) and 2 (50, 10, 5) and the barge hinge joining structure 2 to 3 there.
    void addNodesForHinge() {
        launchtest::addNodes({{1, 50.0, 0.0, 5.0}, {2, 50.0, 10.0, 5.0}});
        const int rec[8] = {2, 1, 2, 0, 3, 1, 2, 0};
        for (int k = 1; k <= 8; ++k) TRKDAT.CONREC(k, 1) = rec[k - 1];
    }
    // One step of the two-stage scheme with the heave acceleration a(z) of structure 1.
    template <class Acc>
    void step(Acc&& acc) {
        for (int stage = 0; stage < 2; ++stage) {
            STRDAT.ACCN(3, 1) = acc(STRDAT.POSN(3, 1));
            INTEG();
            UPDORI();
        }
    }
};

// The floating cylinder: a closed vertical tube D 10, wall 0.02, length 40,
// steel 7850, on a point mass of 1,400,000 kg at its lower end.
struct Cylinder {
    double pi = sp(3.141592), rho = sp(1025.64), g = sp(9.81);
    double area = pi * 10.0 * 10.0 / 4.0;
    double steel = 7850.0 * pi / 4.0 * (10.0 * 10.0 - 9.96 * 9.96) * 40.0;
    double mass = steel + 1.4e6;
    double centre = steel * 20.0 / mass;  // above the bottom
    double acceleration(double zCentre) const {
        const double draft = std::max(0.0, -(zCentre - centre));
        return (rho * g * area * draft - mass * g) / mass;
    }
};

TEST_F(IntegrationTest, PredictorCorrectorFollowsItsRecurrence) {
    // Velocity change (a0 + a1) h/2 and displacement u h + (2 a0 + a1) h^2/6 over
    // one step, the accelerations a0 and a1 of the two evaluations; the error
    // estimate from empty histories is -a h^2/24.
    struct Case {
        double u, a0, a1, h;
    };
    for (const Case c : {Case{0.0, -9.81, -9.81, 0.05}, Case{1.5, 2.0, -4.0, 0.1}, Case{-0.3, 0.0, 7.0, 0.25}}) {
        fresh();
        STRDAT.VEL(3, 1) = c.u;
        STRDAT.POSN(3, 1) = 10.0;
        TSTEP.DT(4) = c.h;
        int calls = 0;
        step([&](double) { return calls++ == 0 ? c.a0 : c.a1; });
        EXPECT_NEAR(STRDAT.VEL(3, 1), c.u + (c.a0 + c.a1) * c.h / 2.0, 1e-14);
        EXPECT_NEAR(STRDAT.POSN(3, 1), 10.0 + c.u * c.h + (2.0 * c.a0 + c.a1) * c.h * c.h / 6.0, 1e-13);
        EXPECT_NEAR(TSTEP.ERR(3, 1), -c.a0 * c.h * c.h / 24.0, 1e-15);
        EXPECT_EQ(TSTEP.STAGE, 0);
        EXPECT_DOUBLE_EQ(TSTEP.TIMNOW, c.h);
        EXPECT_DOUBLE_EQ(TSTEP.DT(3), c.h);
        EXPECT_DOUBLE_EQ(STRDAT.ACC(3, 1), c.a1);
    }
}

TEST_F(IntegrationTest, FreeFallOfADryBody) {
    const double g = sp(9.81);
    TSTEP.DT(4) = 0.05;
    for (int k = 0; k < 20; ++k) step([&](double) { return -g; });
    // g t^2 / 2 and g t to 1e-12 relative; the figures 4.905000210 and 9.810000420
    // to their ten printed digits.
    EXPECT_NEAR(STRDAT.POSN(3, 1), -0.5 * g, 0.5 * g * 1e-12);
    EXPECT_NEAR(STRDAT.VEL(3, 1), -g, g * 1e-12);
    EXPECT_NEAR(STRDAT.POSN(3, 1), -4.905000210, 5e-10);
    EXPECT_NEAR(STRDAT.VEL(3, 1), -9.810000420, 5e-10);
    EXPECT_NEAR(TSTEP.TIMNOW, 1.0, 1e-12);
}

TEST_F(IntegrationTest, FloatingCylinderHeavesAboutItsDraft) {
    const Cylinder cyl;
    EXPECT_NEAR(cyl.mass, 1596897.4, 0.1);
    EXPECT_NEAR(cyl.centre, 2.465999, 1e-6);
    EXPECT_NEAR(cyl.mass / (cyl.rho * cyl.area), 19.824044, 1e-6);
    // The recurrence of the scheme, written out.
    const double h = 0.1;
    double x = -18.5, v = 0.0;
    for (int k = 0; k < 200; ++k) {
        const double a0 = cyl.acceleration(x);
        const double a1 = cyl.acceleration(x + v * h + 0.5 * a0 * h * h);
        x += v * h + (2.0 * a0 + a1) * h * h / 6.0;
        v += (a0 + a1) * h / 2.0;
    }
    EXPECT_NEAR(x, -17.438939, 2e-5);
    EXPECT_NEAR(v, 0.800971, 2e-5);
    // The integration gives the same, not the continuous motion's -17.435638.
    STRDAT.POSN(3, 1) = -18.5;
    TSTEP.DT(4) = h;
    for (int k = 0; k < 200; ++k) step([&](double z) { return cyl.acceleration(z); });
    EXPECT_NEAR(STRDAT.POSN(3, 1), x, 1e-9);
    EXPECT_NEAR(STRDAT.VEL(3, 1), v, 1e-9);
    EXPECT_GT(std::fabs(STRDAT.POSN(3, 1) + 17.435638), 1e-3);
}

TEST_F(IntegrationTest, EnergyExtractionSettlesAtTheDraft) {
    const Cylinder cyl;
    JOBCOM.IOPT(opt::EQON) = 1;
    TSTEP.INTSCH = 2;
    TSTEP.DT(4) = 0.1;
    STRDAT.POSN(3, 1) = -19.534;
    for (int k = 1; k <= 60; ++k) {
        STRDAT.ACCN(3, 1) = cyl.acceleration(STRDAT.POSN(3, 1));
        INTEG();
        UPDORI();
        EXPECT_EQ(TSTEP.STAGE, 0);
        if (k >= 24) {
            EXPECT_NEAR(cyl.centre - STRDAT.POSN(3, 1), 19.824044, 1e-5) << "step " << k;
            EXPECT_LE(std::fabs(STRDAT.VEL(3, 1)), 1e-9) << "step " << k;
        }
    }
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
}

TEST_F(IntegrationTest, EnergyExtractionStepsBackWhereTheAccelerationVanishes) {
    JOBCOM.IOPT(opt::EQON) = 1;
    TSTEP.INTSCH = 2;
    TSTEP.DT(4) = 0.5;
    TSTEP.ACCH(2, 3) = 2.0;  // the previous acceleration
    TSTEP.DELU(3, 1) = 0.3;  // the previous increment
    STRDAT.VEL(3, 1) = 1.0;
    STRDAT.ACCN(3, 1) = -1.0;
    INTEG();
    EXPECT_DOUBLE_EQ(TSTEP.DELU(3, 1), -0.1);  // a / (a - ap) of the increment, backwards
    EXPECT_EQ(STRDAT.VEL(3, 1), 0.0);
    EXPECT_EQ(STRDAT.ACC(3, 1), 0.0);
    EXPECT_EQ(TSTEP.ACCH(2, 3), 0.0);
    EXPECT_DOUBLE_EQ(TSTEP.ERR(3, 1), -3.0 * 0.25 / 6.0);
    EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    // Without EQON the same scheme goes on and advances the time.
    JOBCOM.IOPT(opt::EQON) = 0;
    STRDAT.VEL(3, 1) = 1.0;
    STRDAT.ACCN(3, 1) = -1.0;
    TSTEP.ACCH(2, 3) = 2.0;
    INTEG();
    EXPECT_DOUBLE_EQ(STRDAT.VEL(3, 1), 0.5);
    EXPECT_DOUBLE_EQ(TSTEP.DELU(3, 1), 0.5 * 0.5 * (1.0 + 0.5));
    EXPECT_DOUBLE_EQ(TSTEP.TIMNOW, 0.5);
}

TEST_F(IntegrationTest, NoIntegrationSchemesLeaveTheState) {
    for (int scheme : {3, 4}) {
        TSTEP.INTSCH = scheme;
        TSTEP.DT(4) = 0.1;
        STRDAT.ACCN(3, 1) = 5.0;
        INTEG();
        EXPECT_EQ(STRDAT.VEL(3, 1), 0.0);
        EXPECT_EQ(TSTEP.STAGE, 0);
        EXPECT_EQ(TSTEP.TIMNOW, 0.0);
    }
}

// The rocker: stops off, lower stop, upper stop held through the corrector.
TEST_F(IntegrationTest, RockerRotationAndItsStops) {
    auto& c = LCONTC;
    TSTEP.DT(4) = 0.1;
    struct Case {
        int stops;
        double rot, vel, acc, upper;
        double rotAfter;
        int atStop, atLower;
    };
    // Predictor: q = rot + 0.5 h (vel + vel + acc h).
    const Case cases[] = {
        {0, 0.01, -1.0, 0.0, 0.5, 0.01 - 0.1, 0, 1},   // no stops: may turn negative
        {1, 0.01, -1.0, 0.0, 0.5, 0.0, 1, 1},          // held at the lower stop
        {1, 0.45, 1.0, 0.0, 0.5, 0.5, 1, 0},           // held at the upper stop
        {1, 0.2, 1.0, 2.0, 0.5, 0.2 + 0.1 + 0.01, 0, 0},  // free between the stops
    };
    for (const Case& k : cases) {
        c = {};
        TRKDAT.RKSTOP = k.stops;
        TRKDAT.RKUPLM = k.upper;
        c.ROKROT = k.rot;
        c.ROKVEL = k.vel;
        c.ROKACC = k.acc;
        TSTEP.STAGE = 1;  // after the predictor integration
        INTROK();
        EXPECT_NEAR(c.ROKROT, k.rotAfter, 1e-15);
        EXPECT_EQ(c.RKATST, k.atStop);
        EXPECT_EQ(c.RKATLO, k.atLower);
        // The corrector leaves a rocker at its stop where it is.
        const double held = c.ROKROT, vel = c.ROKVEL;
        c.ROKACC = k.acc + 3.0;
        TSTEP.STAGE = 0;
        INTROK();
        if (k.stops == 1 && k.atStop == 1) {
            EXPECT_EQ(c.ROKROT, held);
            EXPECT_EQ(c.ROKVEL, vel);
        } else {
            EXPECT_NEAR(c.ROKVEL, vel + 0.5 * 3.0 * 0.1, 1e-15);
        }
    }
    // A rocker that reaches its lower stop after separation is marked, and from
    // then on rides on the barge without an equation of its own; on the barge it
    // keeps its state.
    for (const int ncnpt : {0, 1}) {
        SCOPED_TRACE(ncnpt);
        c = {};
        INTWRK.RKLOSP = 0;
        TRKDAT.RKSTOP = 1;
        RKRDAT.NCNPT = ncnpt;
        RKRDAT.NROKIN = 2;
        c.ROKVEL = -1.0;
        TSTEP.STAGE = 1;
        INTROK();
        EXPECT_EQ(c.ROKROT, 0.0);
        EXPECT_EQ(INTWRK.RKLOSP, ncnpt == 0 ? 1 : 0);
        EXPECT_EQ(RKRDAT.NROKIN, ncnpt == 0 ? 1 : 2);
    }
}

TEST_F(IntegrationTest, RelativeMotionOnThePin) {
    auto& t = TSTEP;
    t.DT(4) = 0.2;
    TRKDAT.WNCHV = 0.5;
    struct Case {
        int winch;
        double vel, acc;
        double velAfter;
    };
    // Over a step with constant RACC the along-track velocity would reach vel + acc h.
    for (const Case k : {Case{1, 0.4, 1.0, 0.5}, Case{0, 0.4, 1.0, 0.6}, Case{0, 0.1, -1.0, 0.0}, Case{1, 0.2, 0.5, 0.3}}) {
        t.RVEL.fill(0.0);
        t.RPOSN.fill(0.0);
        t.NWINCH = k.winch;
        t.RVEL(1) = k.vel;
        t.RACC(1) = k.acc;
        t.NR.fill(0);
        t.NR(5) = 1;  // pitch locked
        t.RVEL(5) = 0.7;
        t.RACC(5) = 3.0;
        t.STAGE = 1;
        INTREL();
        EXPECT_NEAR(t.RPOSN(1), (k.vel + 0.5 * k.acc * 0.2) * 0.2, 1e-15);
        t.STAGE = 0;
        INTREL();
        EXPECT_NEAR(t.RVEL(1), k.velAfter, 1e-14);
        // The locked freedom keeps its velocity and moves with it alone.
        EXPECT_EQ(t.RACC(5), 0.0);
        EXPECT_DOUBLE_EQ(t.RVEL(5), 0.7);
        EXPECT_DOUBLE_EQ(t.RPOSN(5), 0.7 * 0.2);
    }
}

TEST_F(IntegrationTest, PointMotionOfARotatingStructure) {
    using V3 = std::array<double, 3>;
    auto cross = [](const V3& a, const V3& b) {
        return V3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    STRDAT.CGST(1, 1) = 1.0;
    const V3 T = {10.0, 20.0, -5.0}, v = {1.0, 0.0, 0.5}, w = {0.1, -0.2, 0.3}, a = {1.0, 2.0, 3.0},
             alpha = {0.01, 0.02, -0.03};
    for (int i = 1; i <= 3; ++i) {
        STRDAT.POSN(i, 1) = T[i - 1];
        STRDAT.VEL(i, 1) = v[i - 1];
        STRDAT.VEL(i + 3, 1) = w[i - 1];
        STRDAT.ACC(i, 1) = a[i - 1];
        STRDAT.ACC(i + 3, 1) = alpha[i - 1];
    }
    double p[3] = {4.0, 2.0, 3.0}, vel[6] = {}, acc[6] = {};
    NODPVA(0, 1, std::span<double, 3>(p), std::span<double, 6>(vel), std::span<double, 6>(acc));
    const V3 r = {3.0, 2.0, 3.0};  // model point minus the centre, unrotated
    const V3 wr = cross(w, r), wwr = cross(w, wr), ar = cross(alpha, r);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p[i], T[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(vel[i], v[static_cast<std::size_t>(i)] + wr[static_cast<std::size_t>(i)], 1e-15);
        EXPECT_NEAR(acc[i], a[static_cast<std::size_t>(i)] + wwr[static_cast<std::size_t>(i)] + ar[static_cast<std::size_t>(i)], 1e-15);
    }
}

TEST_F(IntegrationTest, TracesOnTheDebugFile) {
    const std::string path = launchtest::traceToFile(dir_, {{"NODPVA", 2}, {"INTEG", 1}});
    STRDAT.POSN(1, 1) = 1.0;
    STRDAT.VEL(6, 1) = 0.5;
    double p[3] = {2.0, 0.0, 0.0}, vel[6] = {}, acc[6] = {};
    NODPVA(0, 1, std::span<double, 3>(p), std::span<double, 6>(vel), std::span<double, 6>(acc));
    TSTEP.DT(4) = 0.1;
    INTEG();
    rf::close(IOUNIT.LDEBUG);
    const std::vector<std::string> lines = launchtest::fileLines(path);
    const std::vector<std::string> expected = {
        "",
        " *NODPVA  * NODE NSI    0    1",
        " PSNODE      3.0000      0.0000      0.0000",
        " VENODE      0.0000      1.0000      0.0000",
        " ACNODE     -0.5000      0.0000      0.0000",
    };
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], " X1          2.0000      0.0000      0.0000");
    EXPECT_EQ(lines.back(), " *INTEG   * NCONST    0");
}

// The structure matrix after UPDORI against Rodrigues' formula R = I + sin m K + (1 - cos m) K^2,
// also for increments far below 1.0E-6 about a horizontal axis (a slow pitch).
TEST_F(IntegrationTest, OrientationUpdateTurnsAboutTheIncrement) {
    struct Case {
        double tx, ty, tz;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0, 0, 0.3}, Case{0, 0, -0.2}, Case{0.1, -0.2, 0.25}, Case{0.4, 0, 0},
                         Case{0, -3.2e-8, 0}, Case{2e-7, 5e-7, -1e-7}}) {
        fresh();
        const double start[3] = {0.05, -0.1, 0.2};
        double T[9];
        ROTMAT(start, T);  // global to body; the structure matrix is its transpose
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) TSTEP.TR(i, 1, j) = T[(j - 1) + 3 * (i - 1)];
        const double theta[3] = {c.tx, c.ty, c.tz};
        for (int i = 1; i <= 3; ++i) {
            TSTEP.DELU(i, 1) = i;  // translation 1, 2, 3
            TSTEP.DELU(i + 3, 1) = theta[i - 1];
            STRDAT.POSN(i + 3, 1) = start[i - 1];
        }
        UPDORI();
        const double m = std::sqrt(c.tx * c.tx + c.ty * c.ty + c.tz * c.tz);
        double K[3][3] = {{0, -c.tz, c.ty}, {c.tz, 0, -c.tx}, {-c.ty, c.tx, 0}};
        double R[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double k2 = 0.0;
                for (int k = 0; k < 3; ++k) k2 += K[i][k] * K[k][j];
                R[i][j] = (i == j ? 1.0 : 0.0) + (m > 0 ? std::sin(m) / m * K[i][j] + (1 - std::cos(m)) / (m * m) * k2 : 0.0);
            }
        for (int i = 1; i <= 3; ++i) {
            EXPECT_DOUBLE_EQ(STRDAT.POSN(i, 1), i);
            for (int j = 1; j <= 3; ++j) {
                double expected = 0.0;
                for (int k = 1; k <= 3; ++k) expected += R[i - 1][k - 1] * T[(j - 1) + 3 * (k - 1)];
                EXPECT_NEAR(TSTEP.TR(i, 1, j), expected, 1e-14) << c.tx << " " << c.ty << " " << c.tz;
            }
        }
        // The angles are those of the new matrix.
        double angles[3];
        double Tn[9];
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) Tn[(i - 1) + 3 * (j - 1)] = TSTEP.TR(j, 1, i);
        ROTANG(angles, Tn);
        for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(STRDAT.POSN(i + 3, 1), angles[i - 1]);
        if (c.tx == 0 && c.ty == 0 && c.tz != 0) {
            EXPECT_NEAR(STRDAT.POSN(6, 1), start[2] + c.tz, 1e-12);
        }
    }
}

TEST_F(IntegrationTest, JacketOnTheBargeIsLeftToTheTrack) {
    JOBCOM.IOPT(opt::CGAS) = 0;
    STRDAT.NSTRUC = 2;
    for (int s = 1; s <= 2; ++s) {
        TSTEP.DELU(1, s) = 1.0;
        TSTEP.DELU(6, s) = 0.1;
    }
    UPDORI();
    EXPECT_EQ(STRDAT.POSN(1, 1), 0.0);
    EXPECT_EQ(TSTEP.TR(1, 1, 1), 1.0);
    EXPECT_EQ(STRDAT.POSN(1, 2), 1.0);
    EXPECT_NEAR(STRDAT.POSN(6, 2), 0.1, 1e-15);
}

// A barge integrated about its hinge node moves as a plain one when it does not turn.
TEST_F(IntegrationTest, HingeBasedIntegrationOfATranslatingBarge) {
    STRDAT.NSTRUC = 3;
    RKRDAT.NCONST = 1;
    RKRDAT.connectionTypes(1) = 2;
    addNodesForHinge();
    TSTEP.DT(4) = 0.1;
    for (int s = 1; s <= 3; ++s) STRDAT.VEL(1, s) = 2.0;
    for (int stage = 0; stage < 2; ++stage) {
        for (int s = 1; s <= 3; ++s) STRDAT.ACCN(1, s) = 3.0;
        INTEG();
        UPDORI();
    }
    for (int s = 1; s <= 3; ++s) {
        EXPECT_NEAR(STRDAT.POSN(1, s), 2.0 * 0.1 + 0.5 * 3.0 * 0.01, 1e-14) << s;
        EXPECT_NEAR(STRDAT.VEL(1, s), 2.0 + 0.3, 1e-14) << s;
    }
}

// A barge spinning about its hinge node: with the centripetal acceleration of its
// centre the hinge node stays where it is and the barge turns through w h, also
// when the turn of a step is small (the rigid move and the orientation update
// turn it alike).
TEST_F(IntegrationTest, HingeBasedIntegrationOfASpinningBarge) {
    for (const double w : {0.2, 2.0e-4}) {
        SCOPED_TRACE(w);
        fresh();
        STRDAT.NSTRUC = 3;
        RKRDAT.NCONST = 1;
        RKRDAT.connectionTypes(1) = 2;
        addNodesForHinge();  // hinge node (50, 0, 5) in model axes
        const double h = 0.1;
        for (int s = 2; s <= 3; ++s) {
            STRDAT.CGST(1, s) = 40.0, STRDAT.CGST(3, s) = 5.0;  // centre 10 m behind the node
            STRDAT.POSN(1, s) = 40.0, STRDAT.POSN(3, s) = 5.0;
            STRDAT.VEL(6, s) = w;
            STRDAT.VEL(2, s) = -w * 10.0;  // w x (centre - node)
        }
        TSTEP.DT(4) = h;
        for (int stage = 0; stage < 2; ++stage) {
            for (int s = 2; s <= 3; ++s) {
                // w x (w x (centre - node)): towards the node, w^2 10.
                const double dx = STRDAT.POSN(1, s) - 50.0, dy = STRDAT.POSN(2, s);
                STRDAT.ACCN(1, s) = -w * w * dx;
                STRDAT.ACCN(2, s) = -w * w * dy;
            }
            INTEG();
            UPDORI();
        }
        for (int s = 2; s <= 3; ++s) {
            double x = 50.0, y = 0.0, z = 5.0;
            NODEPN(0, s, x, y, z);
            EXPECT_NEAR(x, 50.0, 1e-12) << s;
            EXPECT_NEAR(y, 0.0, 1e-12) << s;
            EXPECT_NEAR(z, 5.0, 1e-12) << s;
            EXPECT_NEAR(STRDAT.POSN(6, s), w * h, 1e-12) << s;
            EXPECT_NEAR(STRDAT.POSN(1, s), 50.0 - 10.0 * std::cos(w * h), 1e-12) << s;
            EXPECT_NEAR(STRDAT.POSN(2, s), -10.0 * std::sin(w * h), 1e-12) << s;
        }
        // The jacket goes on as a plain structure.
        EXPECT_EQ(STRDAT.POSN(1, 1), 0.0);
    }
}

// With CGAS while the jacket is on the barge the track and pin frames follow the
// structures; a roll about track 1 moves the pin half the track width to that side.
TEST_F(IntegrationTest, TrackAndPinFramesFollowTheStructures) {
    STRDAT.NSTRUC = 2;
    RKRDAT.NCNPT = 1;
    for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = TRKDAT.DEJT(i, i) = 1.0;
    TRKDAT.TRKWID = 12.0;
    TRKDAT.RPNTAB(1, 1) = 30.0, TRKDAT.RPNTAB(3, 1) = 4.0;
    TRKDAT.POJT(1) = 1.0, TRKDAT.POBT(1) = 2.0;
    STRDAT.POSN(1, 2) = 100.0;
    TSTEP.DELU(6, 2) = 0.1;  // the barge yaws by 0.1
    JOBCOM.NROLL = 1;
    UPDORI();
    const double c = std::cos(0.1), s = std::sin(0.1);
    // DEFLT rows: the jacket track direction (x), the barge's transverse axis, their cross product.
    EXPECT_NEAR(TSTEP.DEFLT(1, 1), 1.0, 1e-15);
    EXPECT_NEAR(TSTEP.DEFLT(2, 1), -s, 1e-15);
    EXPECT_NEAR(TSTEP.DEFLT(2, 2), c, 1e-15);
    EXPECT_NEAR(TSTEP.DEFLT(3, 3), c, 1e-15);
    EXPECT_NEAR(LCONTC.XAJT(1), 1.0, 1e-12);
    EXPECT_NEAR(LCONTC.XABT(1), 100.0 + 2.0 * c, 1e-12);
    EXPECT_NEAR(LCONTC.XABT(2), 2.0 * s, 1e-12);
    // Pin 1 at (30, 0, 4) of the barge, then 6 m along -DEFLT row 2.
    EXPECT_NEAR(TSTEP.RPIN(1), 100.0 + 30.0 * c + 6.0 * s, 1e-12);
    EXPECT_NEAR(TSTEP.RPIN(2), 30.0 * s - 6.0 * c, 1e-12);
    EXPECT_NEAR(TSTEP.RPIN(3), 4.0, 1e-12);
}

}  // namespace
}  // namespace osk
