// The rocker arm model: the set mass values of arms without volume with the
// system mass matrix worked out by hand, and the plate box of a section in the
// reserved top slots of the element table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"

#include "launch/launchstate.h"
#include "launch/rocker.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

constexpr int kTopNode = model::kRockerNode1 + model::kRockerNodeCount - 1;
constexpr int kTopElement = model::kRockerElement;

class RockerTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Level barge tracks; the track origin T0 = CG2 + POBT = (40, 0, 3).
        for (int i = 1; i <= 3; ++i) TRKDAT.DEBT(i, i) = 1.0;
        const double cg2[3] = {30, 0, 5}, pobt[3] = {10, 0, -2};
        for (int i = 1; i <= 3; ++i) {
            STRDAT.CGST(i, 2) = cg2[i - 1];
            TRKDAT.POBT(i) = pobt[i - 1];
        }
        TRKDAT.TRKWID = 10.0;
    }
    // Arm r with stations (distance, area, ..., dimension 3 = h, dimension 4 = w).
    void station(int r, double d, double area, double depth, double height, double width) {
        const int j = ++ROCKER.NRAXS(r);
        const double v[7] = {d, area, depth, height, width, 0.7, 1.1};
        for (int k = 1; k <= 7; ++k) ROCKER.RKSECT(k, j, r) = v[k - 1];
    }
};

TEST_F(RockerTest, ArmsWithoutVolumeTakeTheSetValues) {
    RKRDAT.NUMROK = 2;
    for (int r = 1; r <= 2; ++r) {
        ROCKER.RMASS(r) = 5000.0;
        station(r, -2.0, 0.0, 0.0, 0.8, 0.0);
        station(r, 4.0, 0.0, 0.0, 0.4, 0.0);
    }
    RKRDAT.POSNRP(1) = 9.0;
    CALCRP();
    EXPECT_EQ(ROCKER.ROKVOL, 0.0);
    // Centres: x = 40 + (-2 + 4)/2, y = +-TRKWID/2, z = 3 - (0.8 + 0.4)/4.
    for (int r = 1; r <= 2; ++r) {
        EXPECT_NEAR(ROCKER.RKCG(1, r), 41.0, 1e-12);
        EXPECT_NEAR(ROCKER.RKCG(2, r), r == 1 ? 5.0 : -5.0, 1e-12);
        EXPECT_NEAR(ROCKER.RKCG(3, r), 2.7, 1e-12);
        // m L^2 / 12 = 5000 x 36 / 12.
        EXPECT_EQ(ROCKER.RKMASS(4, 4, r), 0.0);
        EXPECT_NEAR(ROCKER.RKMASS(5, 5, r), 15000.0, 1e-9);
        EXPECT_NEAR(ROCKER.RKMASS(6, 6, r), 15000.0, 1e-9);
        EXPECT_EQ(ROCKER.RKMASS(1, 1, r), 5000.0);
    }
    EXPECT_NEAR(RKRDAT.CGSTRP(1), 41.0, 1e-12);
    EXPECT_NEAR(RKRDAT.CGSTRP(2), 0.0, 1e-12);
    EXPECT_NEAR(RKRDAT.CGSTRP(3), 2.7, 1e-12);
    // About the system centre each arm adds m |d|^2 (I - e_y e_y^T), d = (0, +-5, 0).
    const double diagonal[6] = {10000, 10000, 10000, 250000, 30000, 280000};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(RKRDAT.ROKSMT(i, j), i == j ? diagonal[i - 1] : 0.0, 1e-6) << i << "," << j;
    EXPECT_EQ(RKRDAT.POSNRP(1), 0.0);
}

TEST_F(RockerTest, TraceOfTheMassModel) {
    const std::string path = launchtest::traceToFile(dir_, {{"CALCRP", 4}});
    RKRDAT.NUMROK = 1;
    ROCKER.RMASS(1) = 5000.0;
    station(1, -2.0, 0.0, 0.0, 0.8, 0.0);
    station(1, 4.0, 0.0, 0.0, 0.4, 0.0);
    CALCRP();
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* label : {" *CALCRP  *", " ROCKER INITIAL CALCS OF MASS/CG", " NUMROK     1", " NSECT     1",
                              " ISECT     1", " RAW VALUES FOR ALL SECTIONS", " SET VALUES(ZERO ROKVOL)",
                              " MASS VALUES FOR ROCKER NUMBER     1", " TOTAL ROCKER SYSTEM MASS/COG", " ROKSMT",
                              " X Y Z   4.1000E+01"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

TEST_F(RockerTest, OneSectionPlateBoxInTheTopSlots) {
    // A full model: its last element stays as it is.
    ELMTAB.ELEMNO(model::kMaxElements) = 4711;
    for (int k = 1; k <= 6; ++k) ELMTAB.ELEM(k, model::kMaxElements) = 10 * k;
    RKRDAT.NUMROK = 2;
    // Area 2 over h w = 1 x 1: ratio 2, H = 2, W = 2 at the first station;
    // h w = 0 at the second takes the ratio 1 (H = 1.5, W = 0).
    station(1, -2.0, 0.0, 2.0, 1.0, 1.0);
    station(1, 4.0, 0.0, 3.0, 1.5, 0.0);
    int first = -1;
    CRQPPL(1, 1, first);
    EXPECT_EQ(first, kTopElement - 5);
    EXPECT_EQ(ELMTAB.ELEMNO(model::kMaxElements), 4711);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(ELMTAB.ELEM(k, model::kMaxElements), 10 * k);
    // Faces 1..6 in the Part's corner numbering, nodes MAXNOD-8+m.
    const int faces[6][4] = {{1, 2, 3, 4}, {4, 3, 7, 8}, {3, 2, 6, 7}, {5, 6, 2, 1}, {1, 4, 8, 5}, {8, 7, 6, 5}};
    for (int f = 0; f < 6; ++f) {
        const int e = first + f;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ELMTAB.ELEM(k + 1, e), kTopNode - 8 + faces[f][k]) << f;
        EXPECT_EQ(ELMTAB.ELEM(5, e), model::kRockerGeometry);
        EXPECT_EQ(ELMTAB.ELEM(6, e), model::kQPPL);
    }
    EXPECT_EQ(GEOTAB.P(6, model::kRockerGeometry), 0.7);
    // Corners: T0 + (d, +-W/2, 0 or -H) + (0, s, 0), s = +5 for arm 1 of two.
    const std::array<std::array<double, 3>, 8> corners = {{{38, 6, 3},
                                                           {38, 6, 1},
                                                           {38, 4, 1},
                                                           {38, 4, 3},
                                                           {44, 5, 3},
                                                           {44, 5, 1.5},
                                                           {44, 5, 1.5},
                                                           {44, 5, 3}}};
    for (int m = 1; m <= 8; ++m) {
        const int n = kTopNode - 8 + m;
        EXPECT_NEAR(NODTAB.X(n), corners[static_cast<std::size_t>(m - 1)][0], 1e-12) << m;
        EXPECT_NEAR(NODTAB.Y(n), corners[static_cast<std::size_t>(m - 1)][1], 1e-12) << m;
        EXPECT_NEAR(NODTAB.Z(n), corners[static_cast<std::size_t>(m - 1)][2], 1e-12) << m;
    }
    // A middle section of a longer arm has faces 2..5, a first section 1..5.
    station(1, 8.0, 0.0, 1.0, 1.0, 1.0);
    CRQPPL(1, 1, first);
    EXPECT_EQ(first, kTopElement - 4);
    EXPECT_EQ(ELMTAB.ELEM(1, first), kTopNode - 7);  // face 1
    station(1, 9.0, 0.0, 1.0, 1.0, 1.0);
    CRQPPL(1, 2, first);
    EXPECT_EQ(first, kTopElement - 3);
    EXPECT_EQ(ELMTAB.ELEM(1, first), kTopNode - 4);  // face 2 starts at corner 4
}

TEST_F(RockerTest, BuildersWithoutArmsAndTheBeam) {
    int index = 7;
    CRQPPL(1, 1, index);
    CRBEAM(1, 1, index);
    EXPECT_EQ(index, 7);
    CRTUBE(1, 1, index);
    EXPECT_EQ(index, 0);
    RKRDAT.NUMROK = 1;
    station(1, -2.0, 0.1, 0.2, 0.3, 0.4);
    station(1, 4.0, 0.5, 0.6, 0.7, 0.8);
    CRBEAM(1, 1, index);
    EXPECT_EQ(index, kTopElement);
    // The rocker I-beam type with the four dimensions at both stations.
    EXPECT_EQ(ELMTAB.ELEM(6, index), model::kIBEAM);
    const double values[6] = {0.1, 0.5, 0.2, 0.6, 0.3, 0.7};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(GEOTAB.P(k, model::kRockerGeometry), values[k - 1]);
    EXPECT_EQ(GEOTAB.GEOX(2, model::kRockerGeometry), 0.8);
    // One arm lies on the track line; node 3 one unit across the track.
    EXPECT_EQ(NODTAB.Y(kTopNode - 2), 0.0);
    EXPECT_EQ(NODTAB.X(kTopNode - 1), 44.0);
    EXPECT_EQ(NODTAB.Y(kTopNode), 1.0);
    // Without the tube representation CRTUBE gives no element.
    CRTUBE(1, 1, index);
    EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace osk
