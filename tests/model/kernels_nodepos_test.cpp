// Node positions of the structures, eccentric element ends and member chains.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "kernels_listing.h"
#include "kernels_oracles.h"
#include "model/ecctab.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

using namespace osk;

namespace {

constexpr double kTol = 1e-12;

class NodePositionTest : public kt::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        setNode(1, {1.0, 2.0, 3.0});
        setNode(2, {4.0, -1.0, 7.0});
        setNode(3, {-2.0, 0.5, 1.0});
        MODCON.NNODE = 3;
    }
    static void setNode(int i, const kt::V3& p) {
        NODTAB.X(i) = p[0];
        NODTAB.Y(i) = p[1];
        NODTAB.Z(i) = p[2];
    }
    // Places structure s at angles ang with its centre of gravity cg (model) at pos
    // (global); the axes are the columns of Rz Ry Rx.
    static kt::M3 place(int s, const kt::V3& ang, const kt::V3& cg, const kt::V3& pos) {
        const kt::M3 m = kt::mul(kt::rz(ang[2]), kt::mul(kt::ry(ang[1]), kt::rx(ang[0])));
        for (int i = 1; i <= 3; ++i) {
            TSTEP.XREF(i, s) = m[i - 1][0];
            TSTEP.YREF(i, s) = m[i - 1][1];
            TSTEP.ZREF(i, s) = m[i - 1][2];
            STRDAT.CGST(i, s) = cg[i - 1];
            STRDAT.POSN(i, s) = pos[i - 1];
            STRDAT.POSN(i + 3, s) = ang[i - 1];
        }
        return m;
    }
};

TEST_F(NodePositionTest, ModelCoordinatesAndStructureAtReference) {
    double x = 0, y = 0, z = 0;
    NODEPN(2, 0, x, y, z);
    EXPECT_EQ(kt::V3({x, y, z}), kt::V3({4.0, -1.0, 7.0}));
    place(2, {0, 0, 0}, {1.5, 0.5, -2.0}, {1.5, 0.5, -2.0});
    NODEPN(2, 2, x, y, z);
    EXPECT_EQ(kt::V3({x, y, z}), kt::V3({4.0, -1.0, 7.0}));
    // An unresolved user number beyond the node table reads as the origin.
    NODEPN(150000, 2, x, y, z);
    EXPECT_EQ(kt::V3({x, y, z}), kt::V3({0.0, 0.0, 0.0}));
}

TEST_F(NodePositionTest, RotatedAndMovedStructures) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    for (int s = 1; s <= 3; ++s) {
        const kt::V3 cg{u(rng), u(rng), u(rng)}, pos{10 * u(rng), 10 * u(rng), u(rng)};
        const kt::M3 m = place(s, {u(rng), u(rng), u(rng)}, cg, pos);
        for (int n = 1; n <= 3; ++n) {
            const kt::V3 p{NODTAB.X(n), NODTAB.Y(n), NODTAB.Z(n)};
            const kt::V3 g = kt::apply(m, {p[0] - cg[0], p[1] - cg[1], p[2] - cg[2]});
            double x = 0, y = 0, z = 0;
            NODEPN(n, s, x, y, z);
            EXPECT_NEAR(x, g[0] + pos[0], kTol);
            EXPECT_NEAR(y, g[1] + pos[1], kTol);
            EXPECT_NEAR(z, g[2] + pos[2], kTol);
        }
        // N = 0: the caller's point in model axes.
        double x = cg[0] + 1, y = cg[1], z = cg[2];
        NODEPN(0, s, x, y, z);
        EXPECT_NEAR(x, m[0][0] + pos[0], kTol);
        EXPECT_NEAR(y, m[1][0] + pos[1], kTol);
        EXPECT_NEAR(z, m[2][0] + pos[2], kTol);
        EXPECT_EQ(nodePositionState.dNodepn(1), 1.0);
    }
}

TEST_F(NodePositionTest, RockerSystem) {
    // RPREF is global to rocker axes (the ROTMAT convention); positions use its transpose.
    const std::array<double, 3> ang{0.2, -0.4, 1.1};
    ROTMAT(ang, RKRDAT.RPREF.span());
    const kt::V3 cg{0.5, 0.0, -1.0}, pos{20.0, 1.0, -3.0};
    for (int i = 1; i <= 3; ++i) {
        RKRDAT.CGSTRP(i) = cg[i - 1];
        RKRDAT.POSNRP(i) = pos[i - 1];
    }
    const kt::M3 m = kt::mul(kt::rz(ang[2]), kt::mul(kt::ry(ang[1]), kt::rx(ang[0])));
    const kt::V3 g = kt::apply(m, {4.0 - cg[0], -1.0 - cg[1], 7.0 - cg[2]});
    double x = 0, y = 0, z = 0;
    NODEPN(2, 4, x, y, z);
    EXPECT_NEAR(x, g[0] + pos[0], kTol);
    EXPECT_NEAR(y, g[1] + pos[1], kTol);
    EXPECT_NEAR(z, g[2] + pos[2], kTol);
}

// Element 5 (user number 105) with an entry at index 5, element 7 (user 207) found
// by search at entry 2; seven imported elements.
class EccentricityTest : public NodePositionTest {
protected:
    void SetUp() override {
        NodePositionTest::SetUp();
        ELMTAB.ELEMNO(5) = 105;
        ELMTAB.ELEMNO(7) = 207;
        ELMTAB.ELEMNO(6) = 106;
        const float none[3] = {0, 0, 0};
        ecctabAppend(999, none, none);
        ecctabAppend(207, e7a, e7b);
        ecctabAppend(998, none, none);
        ecctabAppend(997, none, none);
        ecctabAppend(105, e5a, e5b);
        STRDAT.importedElements = 7;
    }
    const float e5a[3] = {0.5f, 0.0f, 0.0f}, e5b[3] = {0.0f, 0.25f, -1.0f};
    const float e7a[3] = {0.0f, 3.0f, 4.0f}, e7b[3] = {1.0f, 1.0f, 1.0f};
};

TEST_F(EccentricityTest, NodeecAddsTheEndEccentricity) {
    place(1, {0.3, 0.2, -0.5}, {1, 1, 1}, {5, 6, 7});
    place(2, {0.3, 0.2, -0.5}, {1, 1, 1}, {5, 6, 7});
    double x = 0, y = 0, z = 0, ecc = -1;
    // The eccentricity moves the model point before the structure's placement.
    double px = 1.0, py = 2.0 + 3.0, pz = 3.0 + 4.0;
    NODEPN(0, 1, px, py, pz);
    NODEEC(1, 1, 1, 7, x, y, z, ecc);  // entry 2 by search, end 1 = (0, 3, 4)
    EXPECT_NEAR(x, px, kTol);
    EXPECT_NEAR(y, py, kTol);
    EXPECT_NEAR(z, pz, kTol);
    EXPECT_EQ(ecc, 5.0);
    // N < 0 reuses the previous d.
    double x2 = 0, y2 = 0, z2 = 0;
    NODEEC(-1, 2, 1, 5, x2, y2, z2, ecc);
    EXPECT_EQ(kt::V3({x2, y2, z2}), kt::V3({x, y, z}));
    EXPECT_NEAR(ecc, std::sqrt(0.25 * 0.25 + 1.0), 1e-7);
    // Structure 2, an element beyond the imported ones, an element without entry: none added.
    for (auto [nsi, elem] : {std::pair{2, 5}, std::pair{1, 8}, std::pair{1, 6}}) {
        NODEEC(1, 1, nsi, elem, x, y, z, ecc);
        double qx = 0, qy = 0, qz = 0;
        NODEPN(1, nsi, qx, qy, qz);
        EXPECT_EQ(ecc, 0.0);
        EXPECT_NEAR(x, qx, kTol);
        EXPECT_NEAR(z, qz, kTol);
    }
}

TEST_F(EccentricityTest, ElaxesEndsAndAxialComponents) {
    // Element 5 between nodes 1 and 2: axis (3, -3, 4), length sqrt(34).
    int iflag = 0;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ELAXES(1, 2, 1, 2, 5, iflag, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(iflag, 0);
    EXPECT_EQ(kt::V3({x1, y1, z1}), kt::V3({1.5, 2.0, 3.0}));
    EXPECT_EQ(kt::V3({x2, y2, z2}), kt::V3({4.0, -0.75, 6.0}));
    const double len = std::sqrt(34.0);
    const kt::V3 unit{3 / len, -3 / len, 4 / len};
    EXPECT_NEAR(ECCWRK(1), 0.5 * unit[0], kTol);
    EXPECT_NEAR(ECCWRK(2), 0.25 * unit[1] - 1.0 * unit[2], kTol);
    EXPECT_EQ(ECCWRK(3), 0.5);
    EXPECT_EQ(ECCWRK(8), -1.0);
    // The member-axis vectors keep their length and lead with the axial component.
    EXPECT_NEAR(ECCWRK(9), ECCWRK(1), kTol);
    EXPECT_NEAR(ECCWRK(12), ECCWRK(2), kTol);
    EXPECT_NEAR(ECCWRK(9) * ECCWRK(9) + ECCWRK(10) * ECCWRK(10) + ECCWRK(11) * ECCWRK(11), 0.25, kTol);

    // No entry: plain ends, IFLAG 1, ECCWRK cleared.
    ELAXES(1, 2, 1, 2, 6, iflag, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(iflag, 1);
    EXPECT_EQ(kt::V3({x2, y2, z2}), kt::V3({4.0, -1.0, 7.0}));
    EXPECT_EQ(ECCWRK(8), 0.0);

    // Beyond the imported elements: ECCWRK cleared, ends and IFLAG untouched.
    ECCWRK(1) = 9;
    iflag = 0;
    x1 = -5;
    ELAXES(1, 2, 1, 2, 8, iflag, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(ECCWRK(1), 0.0);
    EXPECT_EQ(x1, -5.0);
    EXPECT_EQ(iflag, 0);

    // A member of zero length keeps finite axial components.
    ELAXES(1, 1, 1, 2, 5, iflag, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(ECCWRK(1), 0.0);
    EXPECT_EQ(ECCWRK(2), 0.0);
    EXPECT_EQ(kt::V3({x2, y2, z2}), kt::V3({1.0, 2.25, 2.0}));
}

TEST_F(EccentricityTest, NegligibleEccentricitiesAreDropped) {
    // The table stores a component below 1.0E-9 as 0.
    const float below[3] = {9.9e-10f, -1e-12f, 1e-9f};
    ecctabAppend(555, below, below);
    EXPECT_EQ(ECCTAB.EX(1, ECCTAB.count), 0.0f);
    EXPECT_EQ(ECCTAB.EY(2, ECCTAB.count), 0.0f);
    EXPECT_EQ(ECCTAB.EZ(2, ECCTAB.count), 1e-9f);
    // Member of length 100: 2.0E-9 per end is below 1.0E-10 times the length.
    setNode(3, {1.0, 2.0, 103.0});
    const float tiny[3] = {2e-9f, 0, 0};
    ecctabAppend(106, tiny, tiny);
    int iflag = 0;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ELAXES(1, 3, 1, 2, 6, iflag, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(iflag, 0);
    EXPECT_EQ(kt::V3({x1, y1, z1}), kt::V3({1.0, 2.0, 3.0}));
    EXPECT_EQ(kt::V3({x2, y2, z2}), kt::V3({1.0, 2.0, 103.0}));
    EXPECT_EQ(ECCWRK(3), 0.0);
}

TEST_F(NodePositionTest, MemberChainEnds) {
    for (int e = 12; e <= 14; ++e) {
        ELMTAB.ELEM(1, e) = 100 + e;
        ELMTAB.ELEM(2, e) = 200 + e;
    }
    ELMREF(3) = 12 * 100000 + 3;
    ELMREF(4) = 57;
    ELMREF(5) = 21000 * 100000 + 99999;  // runs past the table
    struct Case {
        int iref, idir, n1, n2;
    };
    for (const Case& c : {Case{3, 0, 112, 214}, Case{3, 1, 214, 112}, Case{3, -1, 0, 0}, Case{4, 0, 0, 0},
                          Case{5, 0, 0, 0}}) {
        int n1 = -1, n2 = -1;
        MEMEND(c.iref, c.idir, n1, n2);
        EXPECT_EQ(n1, c.n1) << c.iref << " " << c.idir;
        EXPECT_EQ(n2, c.n2) << c.iref << " " << c.idir;
    }
}

std::vector<std::string> debugLines() {
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in("debug.txt");
    std::vector<std::string> out;
    for (std::string s; std::getline(in, s);) out.push_back(s);
    return out;
}

TEST_F(NodePositionTest, TraceHeaderWithTrc1) {
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = "debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRC1) = 1;
    double x = 0, y = 0, z = 0;
    NODEPN(3, 0, x, y, z);
    EXPECT_EQ(debugLines(), std::vector<std::string>{" *NODEPN  * NSI N    0    3"});
}

// A TRACE entry NODEPN with level 3 for structure 1 and node 2 only.
TEST_F(NodePositionTest, TraceEntryFiltersStructureAndNode) {
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = "debug.txt", .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "NODEPN";
    TRCLST.ITRPAR(1, 1) = 3;
    TRCLST.ITRPAR(2, 1) = 1;
    TRCLST.ITRPAR(4, 1) = 2;
    place(1, {0, 0, 0}, {1, 1, 1}, {2, 3, 4});
    place(2, {0, 0, 0}, {1, 1, 1}, {2, 3, 4});
    double x = 0, y = 0, z = 0;
    NODEPN(3, 1, x, y, z);  // another node: the TRC1 level, 0
    NODEPN(2, 2, x, y, z);  // another structure
    NODEPN(2, 1, x, y, z);  // d = (3, -2, 6), position (5, 1, 10)
    const std::vector<std::string> want = {
        " *NODEPN  * NSI N    1    2",
        " X Y Z     4.000000   -1.000000    7.000000",
        " CGST      1.000000    1.000000    1.000000",
        " XX/Y/Z    3.000000   -2.000000    6.000000",
        " XREF      1.000000    0.000000    0.000000",
        "           0.000000    1.000000    0.000000",
        "           0.000000    0.000000    1.000000",
        " POSN      2.000000    3.000000    4.000000    0.000000    0.000000    0.000000",
        " X Y Z     5.000000    1.000000   10.000000",
    };
    EXPECT_EQ(debugLines(), want);
}

}  // namespace
