// The barges' composite centre and the pull-back of a trailing barge onto the
// lead barge at their hinge, on hand-made states.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "jobcontrol/catalogues.h"
#include "launch/connections.h"
#include "launch/contact.h"
#include "launch/equations.h"
#include "loads/strforces.h"
#include "model/kernels/solvers.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"

namespace osk {
namespace {

using V3 = std::array<double, 3>;

V3 node(int n, int s) {
    double x = 0.0, y = 0.0, z = 0.0;
    NODEPN(n, s, x, y, z);
    return {x, y, z};
}
V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 part(const FMatrix<double, 6, 3>& m, int first, int s) { return {m(first, s), m(first + 1, s), m(first + 2, s)}; }

// Lead barge 2 and trailing barge 3 joined at model point (-50, 0, 1.5) (nodes 1
// and 3), the hinge axis along Y (nodes 2 and 4); the barges turned apart and moving.
class Hinge : public ::testing::Test {
protected:
    void SetUp() override {
        resetRunState();
        launchtest::addNodes({{1, -50.0, 0.0, 1.5}, {2, -50.0, 5.0, 1.5}, {3, -50.0, 0.0, 1.5}, {4, -50.0, 5.0, 1.5}});
        STRDAT.NSTRUC = 3;
        RKRDAT.NCONST = 1;
        RKRDAT.connectionTypes(1) = 3;
        const int rec[8] = {2, 1, 2, 0, 3, 3, 4, 0};
        for (int k = 1; k <= 8; ++k) TRKDAT.CONREC(k, 1) = rec[k - 1];
        place(2, {0.0, 0.0, 2.0}, {10.0, 0.0, 1.0, 0.0, 0.02, 0.0}, {1.0, 0.0, 0.1, 0.0, 0.03, 0.01});
        place(3, {-100.0, 0.0, 1.0}, {-85.0, 1.0, 0.5, 0.0, -0.03, 0.0}, {0.5, 0.2, 0.0, 0.01, -0.02, 0.004});
    }
    static void place(int s, V3 cg, std::array<double, 6> pos, std::array<double, 6> vel) {
        for (int i = 1; i <= 3; ++i) STRDAT.CGST(i, s) = cg[static_cast<std::size_t>(i - 1)];
        for (int i = 1; i <= 6; ++i) {
            STRDAT.POSN(i, s) = pos[static_cast<std::size_t>(i - 1)];
            STRDAT.VEL(i, s) = vel[static_cast<std::size_t>(i - 1)];
        }
        double t[9];
        ROTMAT(std::span<const double>(pos.data() + 3, 3), std::span<double>(t, 9));
        for (int i = 1; i <= 3; ++i)
            for (int c = 1; c <= 3; ++c) TSTEP.TR(i, s, c) = t[(c - 1) + (i - 1) * 3];  // the transpose
    }
};

TEST_F(Hinge, LockedHingePullsTheTrailingBargeOntoTheLeadBarge) {
    const double before[9] = {TSTEP.TR(1, 3, 1), TSTEP.TR(2, 3, 1), TSTEP.TR(3, 3, 1), TSTEP.TR(1, 3, 2), TSTEP.TR(2, 3, 2),
                              TSTEP.TR(3, 3, 2), TSTEP.TR(1, 3, 3), TSTEP.TR(2, 3, 3), TSTEP.TR(3, 3, 3)};
    CONCON();
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(STRDAT.VEL(i, 3), STRDAT.VEL(i, 2)) << i;
    int k = 0;
    for (int c = 1; c <= 3; ++c)
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(TSTEP.TR(i, 3, c), before[k++]);
    const V3 pa = node(1, 2), pb = node(3, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pa[static_cast<std::size_t>(i)], pb[static_cast<std::size_t>(i)], 1e-12);
    // The hinge node moves with both barges alike.
    const V3 ra = {pa[0] - STRDAT.POSN(1, 2), pa[1] - STRDAT.POSN(2, 2), pa[2] - STRDAT.POSN(3, 2)};
    const V3 rb = {pb[0] - STRDAT.POSN(1, 3), pb[1] - STRDAT.POSN(2, 3), pb[2] - STRDAT.POSN(3, 3)};
    const V3 va = cross(part(STRDAT.VEL, 4, 2), ra), vb = cross(part(STRDAT.VEL, 4, 3), rb);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(STRDAT.VEL(i, 2) + va[static_cast<std::size_t>(i - 1)], STRDAT.VEL(i, 3) + vb[static_cast<std::size_t>(i - 1)],
                    1e-12);
    // The axes of a locked hinge are the global axes.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(CONFRM.CONAX(1)(i, j), i == j ? 1.0 : 0.0);
}

TEST_F(Hinge, FreeHingeKeepsItsOwnRateAboutTheHingeAxis) {
    RKRDAT.connectionTypes(1) = 2;
    CONCON();
    // Only the pitch rate (about Y, the hinge axis) stays the trailing barge's own.
    EXPECT_NEAR(STRDAT.VEL(4, 3), STRDAT.VEL(4, 2), 1e-12);
    EXPECT_NEAR(STRDAT.VEL(6, 3), STRDAT.VEL(6, 2), 1e-12);
    EXPECT_NEAR(STRDAT.VEL(5, 3), -0.02, 1e-12);
    const V3 pa = node(1, 2), pb = node(3, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pa[static_cast<std::size_t>(i)], pb[static_cast<std::size_t>(i)], 1e-12);
}

TEST_F(Hinge, OptionYlchWritesOnlyTheAxes) {
    JOBCOM.IOPT(opt::YLCH) = 1;
    RKRDAT.connectionTypes(1) = 2;
    const FMatrix<double, 6, 3> pos = STRDAT.POSN, vel = STRDAT.VEL;
    CONCON();
    for (int s = 1; s <= 3; ++s)
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(STRDAT.POSN(i, s), pos(i, s));
            EXPECT_EQ(STRDAT.VEL(i, s), vel(i, s));
        }
    // The first axis of a free hinge is the hinge line (model Y turned with barge 2).
    EXPECT_NEAR(CONFRM.CONAX(1)(2, 1), 1.0, 1e-12);
}

TEST_F(Hinge, CompositeCentreOfTheTwoBarges) {
    // Masses 3e6 and 1e6, centres (0, 0, 2) and (-100, 0, 1), hinge nodes at one
    // model point: the composite centre lies at (-25, 0, 1.75) in both barges' axes.
    STRDAT.SMASS(2) = 3.0e6;
    STRDAT.SMASS(3) = 1.0e6;
    IOUNIT.LDEBUG = 44;
    char tmpl[] = "/tmp/osk_cabccg_XXXXXX";  // a directory of its own: tests run at once
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string path = launchtest::traceToFile(dir, {{"CABCCG", 2}});
    CABCCG();
    for (int s = 2; s <= 3; ++s) {
        EXPECT_NEAR(CONFRM.BARCCG(1, s), -25.0, 1e-12);
        EXPECT_NEAR(CONFRM.BARCCG(2, s), 0.0, 1e-12);
        EXPECT_NEAR(CONFRM.BARCCG(3, s), 1.75, 1e-12);
    }
    rf::close(IOUNIT.LDEBUG);
    int found = 0;
    for (const std::string& line : launchtest::fileLines(path))
        if (line == " BARG 2    -25.0000      0.0000      1.7500" || line == " BARG 3    -25.0000      0.0000      1.7500") ++found;
    EXPECT_EQ(found, 2);
    // Two structures, or no connection: nothing.
    for (int variant = 0; variant < 2; ++variant) {
        STRDAT.NSTRUC = variant == 0 ? 2 : 3;
        RKRDAT.NCONST = variant == 0 ? 1 : 0;
        CABCCG();
        for (int s = 1; s <= 3; ++s)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(CONFRM.BARCCG(i, s), 0.0);
    }
    std::filesystem::remove_all(dir);
}

// The lead-barge watch: barges level and at rest, lead barge 2 pitched by `pitch`
// against barge 3, the jacket on the barge, the print file on a file.
class LeadBargeWatch : public Hinge {
protected:
    void SetUp() override {
        Hinge::SetUp();
        place(2, {0.0, 0.0, 2.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {});
        place(3, {-100.0, 0.0, 1.0}, {-50.0, 0.0, -0.5, 0.0, 0.0, 0.0}, {});
        for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
        CONFRM.CONAX(1) = TSTEP.DEFLT;
        RKRDAT.NCNPT = 1;
        TRKDAT.HNGANG = 0.1;
        TRKDAT.HNGSTA = 3;
        TRKDAT.FRCDYN = 0.05, TRKDAT.FRCSTA = 0.1;
        TRKDAT.TRKLJ = 30.0, TRKDAT.TRKLB = 50.0;
        ROCKER.RPST(1, 1) = 2.0;
        MODCON.GRAVTY = sp(9.81);
        MODCON.PI = sp(3.141592);
        IOUNIT.LPRINT = 45;
        // One file per test and process: ctest runs the tests of this fixture at once.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = ::testing::TempDir() + "/watch_" + info->name() + "_" + std::to_string(::getpid()) + ".txt";
        std::remove(path_.c_str());
        ASSERT_EQ(rf::open(IOUNIT.LPRINT, {.name = path_, .status = rf::OpenStatus::Unknown}), rf::kOk);
    }
    void TearDown() override {
        rf::close(IOUNIT.LPRINT);
        std::remove(path_.c_str());
    }
    void pitch(double p) { STRDAT.POSN(5, 2) = p; }
    std::vector<std::string> printed() {
        rf::close(IOUNIT.LPRINT);
        return launchtest::fileLines(path_);
    }
    std::string path_;
};

TEST_F(LeadBargeWatch, HoggingOnALockedHingeIsReportedAtStepOne) {
    pitch(0.001);
    HMOMON(1);
    HMOMON(2);
    const std::vector<std::string> lines = printed();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " **** WARNING **** POSITIVE ANGLE (BARGE HOGGING) ON LOCKED HINGE");
    EXPECT_EQ(NWARN, 1);
    EXPECT_EQ(RKRDAT.connectionTypes(1), 3);
}

TEST_F(LeadBargeWatch, ReleasesAndLimits) {
    struct Case {
        int hngsta;
        double pitch;
        int nrpin, step;
        int type, fatal, lines;
    };
    const Case cases[] = {
        {0, 0.001, 0, 1, 2, 0, 0},    // no LOCK or FREE card: released silently
        {3, 5.0e-5, 1, 2, 3, 0, 0},   // a rocker in operation, after step 1: nothing
        {3, 0.2, 0, 2, 3, 1, 3},      // beyond the AXIS card's angle: message 1
        {3, -0.001, 0, 1, 3, 0, 3},   // sagging on a locked hinge at step 1: message 2
        {0, 5.0e-5, 2, 2, 2, 0, 3},   // rocker in operation, hinge not locked: message 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        SetUp();
        TRKDAT.HNGSTA = c.hngsta;
        JOBCOM.NRPIN = c.nrpin;
        pitch(c.pitch);
        HMOMON(c.step);
        EXPECT_EQ(RKRDAT.connectionTypes(1), c.type);
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        EXPECT_EQ(printed().size(), static_cast<std::size_t>(c.lines));
    }
}

TEST_F(LeadBargeWatch, ReactionOfTheLeadBargeAndItsTurningTensile) {
    // Track points relative to the hinge node at the origin of barge 2's hinge node:
    // jacket (-10, 0, 2), barge (-20, 0, 1); arm min(50 + 20, 0.5 (30 + 10)) = 20;
    // lever 20 - 0.05 x 2 = 19.9.
    const V3 p = node(1, 2);
    for (int i = 1; i <= 3; ++i) {
        LCONTC.XAJT(i) = p[static_cast<std::size_t>(i - 1)] + (i == 1 ? -10.0 : i == 3 ? 2.0 : 0.0);
        LCONTC.XABT(i) = p[static_cast<std::size_t>(i - 1)] + (i == 1 ? -20.0 : i == 3 ? 1.0 : 0.0);
    }
    TSTEP.RVEL(1) = 1.0;
    TRKDAT.HNGSTA = 0;
    RKRDAT.connectionTypes(1) = 3;
    LCONTC.REACTF(17) = -1990.0;  // compressive
    HMOMON(2);
    EXPECT_NEAR(LCONTC.REA(3), 100.0, 1e-9);
    EXPECT_NEAR(LCONTC.REA(1), -5.0, 1e-9);
    EXPECT_NEAR(LCONTC.REA(5), -5.0 * 2.0 + 100.0 * (-20.0 + 20.0), 1e-9);
    EXPECT_EQ(RKRDAT.connectionTypes(1), 3);
    LCONTC.REACTF(17) = 1990.0;  // tensile: message 13 once and the hinge released
    HMOMON(3);
    HMOMON(4);
    EXPECT_EQ(RKRDAT.connectionTypes(1), 2);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(LCONTC.REA(i), 0.0);
    int thirteen = 0;
    for (const std::string& line : printed())
        if (line.find("BECOMING TENSILE") != std::string::npos) ++thirteen;
    EXPECT_EQ(thirteen, 1);
}

// The recontact check of a free hinge: gap G = A3 + x sin(PRANG) - B3 cos(PRANG), with
// the track points of the test above (A = (-10, 0, a3), B = (-20, 0, 1), x = min(40, 70))
// and the jacket set 3 micrometres into and off the lead barge: only the first is a
// recontact (message 8, fatal).  (x cos(PRANG - pi/2) with the program's single-precision
// pi would add 40 x 3.1E-7 = 1.2E-5 to the gap.)
TEST_F(LeadBargeWatch, RecontactGapOfAFreeHinge) {
    for (const double gap : {-3.0e-6, 3.0e-6}) {
        SCOPED_TRACE(gap);
        SetUp();
        RKRDAT.connectionTypes(1) = 2;
        TRKDAT.HNGSTA = 2;
        const double prang = -0.01;  // the relative pitch: barge 3 is level
        pitch(prang);
        const double a3 = 1.0 * std::cos(prang) - 40.0 * std::sin(prang) + gap;
        const V3 p = node(1, 2);
        for (int i = 1; i <= 3; ++i) {
            LCONTC.XAJT(i) = p[static_cast<std::size_t>(i - 1)] + (i == 1 ? -10.0 : i == 3 ? a3 : 0.0);
            LCONTC.XABT(i) = p[static_cast<std::size_t>(i - 1)] + (i == 1 ? -20.0 : i == 3 ? 1.0 : 0.0);
        }
        HMOMON(2);
        EXPECT_EQ(IOUNIT.NFATAL, gap < 0.0 ? 1 : 0);
    }
}

TEST_F(LeadBargeWatch, OnlyInPredictorsOrTheLoadGenerationEvaluation) {
    struct Case {
        int stage, ldop;
        bool acts;
    };
    for (const Case c : {Case{1, 0, false}, Case{0, 1, false}, Case{1, -1, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.stage * 10 + c.ldop);
        SetUp();
        TSTEP.STAGE = c.stage;
        JOBCOM.IOPT(opt::LDOP) = c.ldop;
        pitch(0.2);
        HMOMON(2);
        EXPECT_EQ(IOUNIT.NFATAL, c.acts ? 1 : 0);
    }
}

TEST_F(LeadBargeWatch, TraceSwitchForgivesOnlyItsOwnAborts) {
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "HMOMON";
    TRCLST.ITRPAR(2, 1) = 1;
    IOUNIT.NFATAL = 2;  // earlier failures of the run
    pitch(0.2);
    HMOMON(2);
    EXPECT_EQ(IOUNIT.NFATAL, 2);
}

TEST_F(Hinge, FreeHingeCarriesNoMomentAboutItsAxis) {
    // Jacket separated, three free bodies; the barges pushed to pitch apart about
    // the hinge line (model Y): the connection's moment about its first axis solves
    // to 0, the other two moments do not.
    RKRDAT.connectionTypes(1) = 2;
    place(2, {0.0, 0.0, 2.0}, {10.0, 0.0, 1.0, 0.0, 0.0, 0.0}, {});
    place(3, {-100.0, 0.0, 1.0}, {-90.0, 0.0, 0.5, 0.0, 0.0, 0.0}, {});
    for (int i = 1; i <= 3; ++i) TSTEP.TR(i, 1, i) = 1.0;
    const double mass[3] = {1.0e3, 3.0e6, 1.0e6}, inertia[3] = {1.0e5, 1.0e9, 5.0e8};
    for (int s = 1; s <= 3; ++s)
        for (int i = 1; i <= 6; ++i) {
            const int k = 6 * (s - 1) + i;
            EQNTRM.STFMAT(k, k) = i <= 3 ? mass[s - 1] : inertia[s - 1];
        }
    STRDAT.ACCN(5, 2) = 2.0e6;
    STRDAT.ACCN(5, 3) = -1.0e6;
    STRDAT.ACCN(4, 2) = 3.0e5;
    STRDAT.ACCN(6, 3) = -4.0e5;
    int n = 0;
    APPCON(n);
    ASSERT_EQ(n, 24);
    int fatal = 0;
    SOLVEG(EQNSYS.EQNMAT.span(), EQNSYS.EQNRHS.span(), n, 6, fatal);
    ASSERT_EQ(fatal, 0);
    CREACT();
    EXPECT_EQ(LCONTC.REACTF(16), 0.0);
    EXPECT_NE(LCONTC.REACTF(17), 0.0);
    EXPECT_NE(LCONTC.REACTF(18), 0.0);
}

}  // namespace
}  // namespace osk
