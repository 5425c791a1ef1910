// The start state and the track kinematics: pin positions and the operational
// pin against hand-folded geometry, the jacket placed on a level barge against
// closed-form trigonometry, and the jacket velocity against central differences
// of its placed centre over a moving, turning barge.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/kinematics.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

using Vec3 = std::array<double, 3>;
const double kRad = sp(0.01745329);

class KinematicsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        STRDAT.NSTRUC = 2;
        JOBCOM.ISTAFL = 1;
        // Level barge track; T0 = CG2 + POBT0 = (40, 0, 3).
        for (int i = 1; i <= 3; ++i) {
            TRKDAT.DEBT(i, i) = 1.0;
            TRKDAT.DEJT(i, i) = 1.0;
        }
        const double cg2[3] = {30, 0, 5}, pobt[3] = {10, 0, -2};
        for (int i = 1; i <= 3; ++i) {
            STRDAT.CGST(i, 2) = cg2[i - 1];
            TRKDAT.POBT(i) = pobt[i - 1];
            TSTEP.POBT0(i) = pobt[i - 1];
        }
        TRKDAT.TRKWID = 10.0;
        const double pins[3][3] = {{2.0, 3.0, 10.0}, {1.5, 2.0, 15.0}, {1.0, 1.0, 20.0}};
        for (int k = 1; k <= 3; ++k)
            for (int v = 1; v <= 3; ++v) TRKDAT.RPNTAB(v, k) = pins[k - 1][v - 1];
    }
    // The barge at rest with its centre where the model puts it: deck 9 gives pin 1.
    void bargeAtRest() {
        STRDAT.POSN(1, 2) = 40.0;
        STRDAT.POSN(3, 2) = 1.0;
    }
    Vec3 jacketTrackPoint() const { return {LCONTC.XAJT(1), LCONTC.XAJT(2), LCONTC.XAJT(3)}; }
};

TEST_F(KinematicsTest, PinTableAndPositions) {
    TRKDAT.RPNTAB(3, 3) = 20.0;
    bargeAtRest();
    INISTA();
    // Pin 2 folded about pin 1 by 10 degrees, pin 3 about pin 1 and then pin 2.
    const double expected[3][3] = {{40, 0, 1}, {40.579228, 0, 1.405580}, {41.243691, 0, 1.647425}};
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(TRKDAT.RPNTAB(i, k), expected[k - 1][i - 1], 5e-7) << k << "," << i;
    const double limits[3] = {10, 15, 20};
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(ROCKER.RPST(3, k), limits[k - 1] * kRad);
    EXPECT_EQ(ROCKER.RPST(1, 2), 1.5);
    // The barge centre: pin 1 given at (40, 0, 1) plus the model offset (30, 0, 5) - (40, 0, 1).
    EXPECT_NEAR(STRDAT.POSN(1, 2), 30.0, 1e-12);
    EXPECT_NEAR(STRDAT.POSN(3, 2), 5.0, 1e-12);
    EXPECT_EQ(RKRDAT.NCNPT, 1);
    EXPECT_EQ(JOBCOM.NRPIN, 0);
    EXPECT_EQ(LCONTC.REACTF(3), 1.0e29);
    EXPECT_EQ(LCONTC.REACTF(5), 1.0e29);
}

TEST_F(KinematicsTest, ZeroLimitAngleFoldsByARightAngle) {
    TRKDAT.RPNTAB(3, 1) = 0.0;
    bargeAtRest();
    INISTA();
    EXPECT_NEAR(ROCKER.RPST(3, 1), 0.5 * MODCON.PI, 1e-15);
    // Pin 2 at (0.5, 0, 0.5) turned by 90 degrees about pin 1: (0.5, 0, -0.5), then less h1.
    EXPECT_NEAR(TRKDAT.RPNTAB(1, 2), 40.5, 1e-6);
    EXPECT_NEAR(TRKDAT.RPNTAB(3, 2), 3.0 - 0.5 - 2.0, 1e-6);
}

TEST_F(KinematicsTest, OperationalPinAndRoll) {
    struct Case {
        double pitchDeg, roll;
        int line;
        int nrpin, nroll;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{5, 0, 0, 1, 0}, Case{12, 0, 0, 2, 0}, Case{30, 0, 0, 3, 0},
                          Case{50, 0, 0, 3, 0}, Case{0, 0.01, 0, 0, 1}, Case{0, -0.01, 0, 0, 3}, Case{0, 0.01, 1, 0, 0}}) {
        SetUp();
        bargeAtRest();
        STRDAT.POSN(1, 1) = 5.0;
        STRDAT.POSN(5, 1) = c.pitchDeg * kRad;
        STRDAT.POSN(4, 1) = c.roll;
        LCONTC.LINCON = c.line;
        INISTA();
        EXPECT_EQ(JOBCOM.NRPIN, c.nrpin) << c.pitchDeg;
        EXPECT_EQ(JOBCOM.NROLL, c.nroll) << c.roll;
        EXPECT_EQ(LCONTC.REACTF(5), c.nrpin != 0 ? -1.0e29 : 1.0e29);
    }
}

TEST_F(KinematicsTest, JacketOnALevelBargeAtRest) {
    bargeAtRest();
    STRDAT.POSN(1, 1) = 5.0;
    STRDAT.POSN(5, 1) = 0.1;
    INISTA();
    ASSERT_EQ(JOBCOM.NRPIN, 1);
    // The track point: T0 + (5 cos 0.1 + 2 sin 0.1, 0, -5 sin 0.1 + 2 cos 0.1 - 2).
    const Vec3 p = jacketTrackPoint();
    EXPECT_NEAR(p[0], 40 + 5.174688, 5e-7);
    EXPECT_NEAR(p[1], 0.0, 1e-12);
    EXPECT_NEAR(p[2], 3 - 0.509159, 5e-7);
    const double c = std::cos(0.1), s = std::sin(0.1);
    const double deflt[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(TSTEP.DEFLT(i, j), deflt[i - 1][j - 1], 1e-12);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(TSTEP.RPIN(i), TRKDAT.RPNTAB(i, 1), 1e-12);
    // The jacket centre is the track point (POJT = 0), pitched by 0.1; at rest.
    EXPECT_NEAR(STRDAT.POSN(5, 1), 0.1, 1e-12);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(STRDAT.VEL(i, 1), 0.0, 1e-15);

    // Rolling +0.01 about the edge at -b (b = 5): the point relative to the pin.
    TSTEP.RPOSN(4) = 0.01;
    JOBCOM.NROLL = 1;
    CPVJRP();
    const Vec3 q = jacketTrackPoint();
    const Vec3 w = {q[0] - 40, q[1], q[2] - 3 + 2};
    EXPECT_NEAR(w[0], 5.179679, 5e-7);
    EXPECT_NEAR(w[1], -0.000250, 5e-7);
    EXPECT_NEAR(w[2], 1.540591, 5e-7);
    // The pin moved to the supporting edge, 5 along -Y.
    EXPECT_NEAR(TSTEP.RPIN(2), -5.0, 1e-12);
}

// The rotation by angle |w| t about w (Rodrigues), as a 3 x 3 row-major array.
std::array<std::array<double, 3>, 3> rotation(const Vec3& w, double t) {
    const double n = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const Vec3 e = {w[0] / n, w[1] / n, w[2] / n};
    const double a = n * t, c = std::cos(a), s = std::sin(a);
    std::array<std::array<double, 3>, 3> r{};
    const double k[3][3] = {{0, -e[2], e[1]}, {e[2], 0, -e[0]}, {-e[1], e[0], 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = (i == j ? c : 0.0) + s * k[i][j] + (1 - c) * e[static_cast<std::size_t>(i)] * e[static_cast<std::size_t>(j)];
    return r;
}

TEST_F(KinematicsTest, JacketVelocityMatchesCentralDifferences) {
    // Sloping barge tracks and an offset jacket centre.
    const double debt[3][3] = {{0.96, 0, -0.28}, {0, 1, 0}, {0.28, 0, 0.96}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) TRKDAT.DEBT(i, j) = debt[i - 1][j - 1];
    const double pojt[3] = {-3.0, 1.0, 2.0};
    for (int i = 1; i <= 3; ++i) TRKDAT.POJT(i) = pojt[i - 1];
    bargeAtRest();
    INISTA();
    const Vec3 p0 = {STRDAT.POSN(1, 2), STRDAT.POSN(2, 2), STRDAT.POSN(3, 2)};
    const double angles0[3] = {2 * kRad, -1 * kRad, 3 * kRad};
    double t0[9];
    ROTMAT(angles0, t0);  // global to body, column-major
    const Vec3 vb = {0.3, -0.2, 0.1}, wb = {0.01, -0.02, 0.015};
    const double rpos0[6] = {5, 0, 0, 0, 0.1, 0};
    for (const bool moving : {true, false}) {
        const double rvel[6] = {moving ? 1.5 : 0.0, 0, 0, 0, moving ? 0.02 : 0.0, 0};
        // The state at time t: the barge turned about its angular velocity.
        auto place = [&](double t) {
            const auto r = rotation(wb, t);
            double m[9];  // new global-to-body: T0 R^T, column-major
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double v = 0.0;
                    for (int k = 0; k < 3; ++k) v += t0[i + 3 * k] * r[j][k];
                    m[i + 3 * j] = v;
                }
            double a[3];
            ROTANG(a, m);
            // The barge's matrix (body to global) as the integration keeps it.
            for (int i = 1; i <= 3; ++i)
                for (int c = 1; c <= 3; ++c) TSTEP.TR(i, 2, c) = m[(c - 1) + 3 * (i - 1)];
            for (int i = 0; i < 3; ++i) {
                STRDAT.POSN(i + 1, 2) = p0[static_cast<std::size_t>(i)] + vb[static_cast<std::size_t>(i)] * t;
                STRDAT.POSN(i + 4, 2) = a[i];
                STRDAT.VEL(i + 1, 2) = vb[static_cast<std::size_t>(i)];
                STRDAT.VEL(i + 4, 2) = wb[static_cast<std::size_t>(i)];
            }
            for (int i = 1; i <= 6; ++i) {
                TSTEP.RPOSN(i) = rpos0[i - 1] + rvel[i - 1] * t;
                TSTEP.RVEL(i) = rvel[i - 1];
            }
            CPVJRP();
            return Vec3{STRDAT.POSN(1, 1), STRDAT.POSN(2, 1), STRDAT.POSN(3, 1)};
        };
        const double h = 1e-6;
        const Vec3 ahead = place(h), behind = place(-h);
        place(0.0);
        const Vec3 centre = {STRDAT.POSN(1, 1), STRDAT.POSN(2, 1), STRDAT.POSN(3, 1)};
        for (int i = 0; i < 3; ++i) {
            const double numeric = (ahead[static_cast<std::size_t>(i)] - behind[static_cast<std::size_t>(i)]) / (2 * h);
            EXPECT_NEAR(STRDAT.VEL(i + 1, 1), numeric, 1e-6 * std::max(1.0, std::fabs(numeric))) << moving << " " << i;
        }
        if (!moving) {
            // The barge's rigid-body field at the jacket centre: vb + wb x (c - cb).
            const Vec3 d = {centre[0] - p0[0], centre[1] - p0[1], centre[2] - p0[2]};
            const Vec3 field = {vb[0] + wb[1] * d[2] - wb[2] * d[1], vb[1] + wb[2] * d[0] - wb[0] * d[2],
                                vb[2] + wb[0] * d[1] - wb[1] * d[0]};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(STRDAT.VEL(i + 1, 1), field[static_cast<std::size_t>(i)], 1e-12);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(STRDAT.VEL(i + 4, 1), wb[static_cast<std::size_t>(i)], 1e-12);
        }
    }
}

TEST_F(KinematicsTest, RockerFollowsTheJacketPitch) {
    bargeAtRest();
    STRDAT.POSN(1, 1) = 5.0;
    STRDAT.POSN(5, 1) = 0.1;
    STRDAT.VEL(5, 1) = 0.02;
    RKRDAT.NROKIN = 1;
    RKRDAT.CGSTRP(1) = 41.0;
    RKRDAT.CGSTRP(3) = 2.7;
    INISTA();
    // Full contact: the rocker turns with the jacket about pin 1 (40, 0, 1).
    EXPECT_EQ(LCONTC.ROKROT, 0.1);
    EXPECT_EQ(LCONTC.ROKVEL, 0.02);
    const double c = std::cos(0.1), s = std::sin(0.1);
    // Centre: pin + DEFLT^T (1, 0, 1.7).
    EXPECT_NEAR(RKRDAT.POSNRP(1), 40 + c * 1 + s * 1.7, 1e-12);
    EXPECT_NEAR(RKRDAT.POSNRP(3), 1 - s * 1 + c * 1.7, 1e-12);
    EXPECT_NEAR(RKRDAT.POSNRP(5), 0.1, 1e-12);
    // Turning at 0.02 about the pin axis: v = DEFLT^T ((0, 0.02, 0) x (1, 0, 1.7)).
    EXPECT_NEAR(RKRDAT.VELRP(1), c * 0.02 * 1.7 + s * (-0.02), 1e-12);
    EXPECT_NEAR(RKRDAT.VELRP(5), 0.02, 1e-12);
    // Without a rocker nothing moves.
    RKRDAT.NROKIN = 0;
    RKRDAT.POSNRP(1) = -1.0;
    CPVROK();
    EXPECT_EQ(RKRDAT.POSNRP(1), -1.0);
}

TEST_F(KinematicsTest, TracesOfThePlacements) {
    const std::string path = launchtest::traceToFile(dir_, {{"CPVJRP", 3}, {"CPVROK", 2}});
    bargeAtRest();
    STRDAT.POSN(1, 1) = 5.0;
    RKRDAT.NROKIN = 1;
    INISTA();
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* label : {" *CPVJRP  *", "XBJ  - TRANS PN OF JACK TR  WRT B/TR  -RPA", "X12   - TOT T/VEL OF CG                FRA",
                              " RPOSN     5.000000", " ROKPVA", " *CPVROK  *", "ROCKER AXIS POSITION DEFINITION",
                              "POSITION AND RELATIVE MOTION OF ROCKER", "ROCKER CG POSN/VEL"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

// With the results file on, the placement's level-1 trace shows the pin axes and
// the barge centre in every predictor, and only then.
TEST_F(KinematicsTest, TrackTraceOfTheResultsFile) {
    const std::string path = launchtest::traceToFile(dir_, {{"CPVJRP", 1}});
    bargeAtRest();
    LCONTC.ISTEP = 7;
    CPVJRP();  // no track trace asked
    LCONTC.trackTrace = 1;
    TSTEP.STAGE = 1;
    CPVJRP();  // corrector: none
    TSTEP.STAGE = 0;
    CPVJRP();
    rf::close(IOUNIT.LDEBUG);
    const std::vector<std::string> lines = launchtest::fileLines(path);
    ASSERT_EQ(lines.size(), 3u * 2u + 7u);  // three headings, then the trace of the predictor
    EXPECT_EQ(lines[6], " TIMESTEP =      7");
    EXPECT_EQ(lines[7], "DEFL - ROTAT PN OF BARG CG            -FRA");
    EXPECT_EQ(lines[11], "XAB  - TRANS PN OF BARG CG            -FRA");
    EXPECT_EQ(lines[12].substr(0, 12), "   40.000000");
}

}  // namespace
}  // namespace osk
