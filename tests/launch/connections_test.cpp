// The barges' composite centre and the pull-back of a trailing barge onto the
// lead barge at their hinge, on hand-made states.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/connections.h"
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
    const std::string dir = ::testing::TempDir();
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
}

}  // namespace
}  // namespace osk
