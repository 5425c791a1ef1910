// Element properties against closed forms worked out by hand: tubes (end cuts,
// eccentric ends, thick walls), the I-beam of code 6, prisms, spheres, point
// elements and hull plates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "model/ecctab.h"
#include "model/kernels/nodepos.h"
#include "model/props.h"
#include "model/props_tube.h"
#include "props_fixture.h"

namespace osk {
namespace {

using modeltest::kPi;
using modeltest::nearRel;

class PropsTest : public modeltest::PropsFixture {};

const double kRhow = sp(1025.64);

// ---------------------------------------------------------------- tubes

TEST_F(PropsTest, TubeAlongXHandCase) {
    // D 1.0, t 0.05, L 10, density 7850:
    //   m  = 7850 * 3.141592 * (1.0 - 0.05) * 0.05 * 10 = 7850 * 1.4922562 = 11714.211 kg
    //   b  = 1025.64 * 3.141592 * 1.0^2 / 4 * 10              (displaced mass)
    //   Ia = m (D^2 + Di^2) / 8 = m (1 + 0.81) / 8 about the axis, Di = 0.9
    //   It = m (L^2 + 0.75 (D^2 + Di^2)) / 12 about a transverse axis through the centre
    // The centre is (5, 0, 0): about the origin IYY = IZZ = It + 25 m, IXX = Ia.
    const int e = tube({0, 0, 0}, {10, 0, 0}, material(7850.0), geometry(model::kTUBE, {1.0, 0.05, 0.0, 0, 0, 0.8, 1.9}));
    PRTUBE(e);
    const double m = 7850.0 * kPi * 0.95 * 0.05 * 10.0;
    EXPECT_NEAR(m, 11714.2, 0.05);
    const double b = kRhow * kPi * 1.0 / 4.0 * 10.0;
    const double Ia = m * (1.0 + 0.81) / 8.0;
    const double It = m * (100.0 + 0.75 * 1.81) / 12.0;
    const StrdatBlock& s = STRDAT;
    EXPECT_TRUE(nearRel(s.TMASS(model::kTUBE), m));
    EXPECT_TRUE(nearRel(s.TDISP(model::kTUBE), b));
    EXPECT_TRUE(nearRel(s.TMMOM(1), 5.0 * m));
    EXPECT_TRUE(nearRel(s.TDMOM(1), 5.0 * b));
    EXPECT_TRUE(nearRel(s.TINER(1), Ia));
    EXPECT_TRUE(nearRel(s.TINER(4), It + 25.0 * m));
    EXPECT_TRUE(nearRel(s.TINER(6), It + 25.0 * m));
    for (int k : {2, 3, 5}) EXPECT_NEAR(s.TINER(k), 0.0, 1e-9);
}

TEST_F(PropsTest, TiltedTubeInertiaIsTheRotatedTensor) {
    // Axis n = (0, 0.6, 0.8), L = 5, centre c = (1, 3.5, 5): the tensor about c
    // is Ia n n^T + It (I - n n^T), plus m (|c|^2 I - c c^T) about the origin.
    const int mat = material(7850.0);
    const int e = tube({1, 2, 3}, {1, 5, 7}, mat, geometry(model::kTUBE, {0.8, 0.02, 0.0, 0, 0, 0, 0}));
    JOBCOM.IOPT(opt::PPEL) = 1;
    PRTUBE(e);
    const double D = 0.8, Di = 0.76, L = 5.0;
    const double m = 7850.0 * kPi * (D - 0.02) * 0.02 * L;
    const double Ia = m * (D * D + Di * Di) / 8.0;
    const double It = m * (L * L + 0.75 * (D * D + Di * Di)) / 12.0;
    const double n[3] = {0.0, 0.6, 0.8}, c[3] = {1.0, 3.5, 5.0};
    const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    const int ij[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    for (int k = 0; k < 6; ++k) {
        const int i = ij[k][0], j = ij[k][1];
        const double delta = i == j ? 1.0 : 0.0;
        const double expected = Ia * n[i] * n[j] + It * (delta - n[i] * n[j]) + m * (c2 * delta - c[i] * c[j]);
        EXPECT_TRUE(nearRel(STRDAT.TINER(k + 1), expected, 1e-10)) << "component " << k + 1;
    }
    // The work area: length, mass, axial and transverse inertia, the two ends.
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(6), L));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(7), m));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(9), Ia));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(10), It));
    EXPECT_NEAR(STRDAT.PRPWRK(14 + 1), 2.0, 1e-12);
    EXPECT_NEAR(STRDAT.PRPWRK(17 + 2), 7.0, 1e-12);
}

struct TubeSection {
    const char* name;
    double t, ff;  // wall thickness, free-flooding indicator
    double area;   // expected steel area / pi
    double di;     // expected inner diameter
    double dispArea;  // expected displacing area / pi
};

TEST_F(PropsTest, TubeSectionsThickWallsAndFreeFlooding) {
    // D = 1, L = 10, density 1000.  Steel area pi (D - t) t; a wall above D/2 is a
    // solid section: area pi D^2 / 4, Di = 0.  Free-flooding (P3 > 0.9) displaces
    // the steel alone.
    const std::vector<TubeSection> cases = {
        {"plain", 0.1, 0.0, 0.9 * 0.1, 0.8, 0.25},
        {"free-flooding", 0.1, 1.0, 0.9 * 0.1, 0.8, 0.9 * 0.1},
        {"flag just below 0.9 is not free-flooding", 0.1, 0.89, 0.9 * 0.1, 0.8, 0.25},
        {"wall of half the diameter is solid", 0.5, 0.0, 0.25, 0.0, 0.25},
        {"wall above half the diameter is solid", 0.8, 0.0, 0.25, 0.0, 0.25},
    };
    const int mat = material(1000.0);
    for (const auto& k : cases) {
        clearSums();
        const int e = tube({0, 0, 0}, {0, 0, 10}, mat, geometry(model::kTUBE, {1.0, k.t, k.ff, 0, 0, 0, 0}));
        PRTUBE(e);
        const double m = 1000.0 * kPi * k.area * 10.0;
        EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), m)) << k.name;
        EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kTUBE), kRhow * kPi * k.dispArea * 10.0)) << k.name;
        // Vertical axis: IZZ is the axial inertia m (D^2 + Di^2) / 8.
        EXPECT_TRUE(nearRel(STRDAT.TINER(6), m * (1.0 + k.di * k.di) / 8.0)) << k.name;
    }
}

TEST_F(PropsTest, EndCutsShortenTheTubeAndAreSingleReals) {
    // Cuts 1.0 and 2.0 on a 10-long tube: Le = 7, centre at 1 + 3.5 = 4.5 along
    // the axis.  A cut of 0.1 is taken as the 4-byte real 0.100000001490116.
    const int mat = material(1000.0);
    const int e = tube({0, 0, 0}, {10, 0, 0}, mat, geometry(model::kTUBE, {1.0, 0.1, 0.0, 1.0, 2.0, 0, 0}));
    PRTUBE(e);
    const double m = 1000.0 * kPi * 0.9 * 0.1 * 7.0;
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), m));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(1), 4.5 * m));

    clearSums();
    const int f = tube({0, 0, 0}, {10, 0, 0}, mat, geometry(model::kTUBE, {1.0, 0.1, 0.0, 0.1, 0.0, 0, 0}));
    PRTUBE(f);
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), 1000.0 * kPi * 0.9 * 0.1 * (10.0 - sp(0.1)), 1e-15));
    EXPECT_EQ(NWARN, 0);
}

TEST_F(PropsTest, EndCutsLongerThanTheTubeAreNeglectedForThatTubeOnly) {
    // Cuts 3 and 4 on a 6-long tube: warning, the full length 6 counts.  A later
    // 10-long tube of the same group still has its cuts: Le = 10 - 3 - 4 = 3.
    JOBCOM.IOPT(opt::PPEL) = 1;
    const int mat = material(1000.0);
    const int geo = geometry(model::kTUBE, {1.0, 0.1, 0.0, 3.0, 4.0, 0, 0});
    const int shortTube = tube({0, 0, 0}, {6, 0, 0}, mat, geo);
    const int longTube = tube({0, 0, 0}, {10, 0, 0}, mat, geo);
    const double perLength = 1000.0 * kPi * 0.9 * 0.1;

    PRTUBE(shortTube);
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), perLength * 6.0));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(1), perLength * 6.0 * 3.0));
    EXPECT_EQ(STRDAT.PRPWRK(4), 0.0);  // listing shows the cuts neglected
    EXPECT_EQ(STRDAT.PRPWRK(5), 0.0);
    EXPECT_EQ(GEOTAB.P4(geo), 3.0);
    EXPECT_EQ(GEOTAB.P5(geo), 4.0);

    clearSums();
    PRTUBE(longTube);
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), perLength * 3.0));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(1), perLength * 3.0 * (3.0 + 1.5)));
    EXPECT_EQ(NWARN, 1);

    // A second warned tube: one more line on the log, no second header.
    const int third = tube({0, 0, 0}, {5, 0, 0}, mat, geo);
    PRTUBE(third);
    EXPECT_EQ(NWARN, 2);
    const std::vector<std::string> expectedLog = {
        " **** WARNINGS - ENDCUT:",
        "      Endcut lengths exceed element length. Endcut neglected",
        " ===========================================================",
        "            |---             Lengths             ---|",
        " Element    Element    Endcut1    Endcut2   CutLength",
        " ----------------------------------------------------",
        "    1001     6.0000     3.0000     4.0000     -1.0000",
        "    1003     5.0000     3.0000     4.0000     -2.0000"};
    EXPECT_EQ(logLines(), expectedLog);
    EXPECT_TRUE(listingHas("**** WARNING - ENDCUTS FOR ELEMENT    1001 EXCEEDS ELEMENT LENGTH. - ENDCUTS NEGLECTED."));
    EXPECT_TRUE(listingHas(" LENGTHS: ELEMENT =     6.0000, ENDCUT 1 =     3.0000 , ENDCUT 2 =     4.0000"));

    // A tube of zero length is warned about too and adds nothing, not a NaN.
    clearSums();
    const int none = tube({1, 1, 1}, {1, 1, 1}, mat, geometry(model::kTUBE, {1.0, 0.1, 0.0, 0, 0, 0, 0}));
    PRTUBE(none);
    EXPECT_EQ(NWARN, 3);
    EXPECT_EQ(STRDAT.TMASS(model::kTUBE), 0.0);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(STRDAT.TINER(k), 0.0) << k;
    EXPECT_EQ(STRDAT.TMMOM(1), 0.0);
}

TEST_F(PropsTest, EccentricEndsMoveImportedTubesOnly) {
    // With ECCENT, imported element 1 has both ends moved by (0, 0, 1): its
    // centre rises by 1, its length stays 10.  Element 2 lies beyond the imported
    // ones and keeps its node positions as ends.
    JOBCOM.IECCNT = -1;
    const int mat = material(1000.0);
    const int geo = geometry(model::kTUBE, {1.0, 0.1, 0.0, 2.0, 2.0, 0, 0});  // cuts are ignored with ECCENT
    const int e1 = tube({0, 0, 0}, {10, 0, 0}, mat, geo);
    const int e2 = tube({0, 0, 0}, {0, 10, 0}, mat, geo);
    STRDAT.importedElements = 1;
    const float up[3] = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(ecctabAppend(ELMTAB.ELEMNO(e1), up, up));
    const double m = 1000.0 * kPi * 0.9 * 0.1 * 10.0;

    PRTUBE(e1);
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), m));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(1), 5.0 * m));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(3), 1.0 * m));

    clearSums();
    PRTUBE(e2);
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), m));
    EXPECT_NEAR(STRDAT.TMMOM(1), 0.0, 1e-9);
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(2), 5.0 * m));
    EXPECT_NEAR(STRDAT.TMMOM(3), 0.0, 1e-9);
    EXPECT_EQ(NWARN, 0);
}

TEST_F(PropsTest, EccentricitiesThatInvertTheTubeAreNeglected) {
    // End 1 moved 11 along the 10-long axis: Lends = 10 - 11 + 0 = -1.
    JOBCOM.IECCNT = -1;
    const int e = tube({0, 0, 0}, {10, 0, 0}, material(1000.0), geometry(model::kTUBE, {1.0, 0.1, 0.0, 0, 0, 0, 0}));
    STRDAT.importedElements = 1;
    const float shift[3] = {11.0f, 0.0f, 0.0f}, none[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(ecctabAppend(ELMTAB.ELEMNO(e), shift, none));
    PRTUBE(e);
    const double m = 1000.0 * kPi * 0.9 * 0.1 * 10.0;
    EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kTUBE), m));
    EXPECT_TRUE(nearRel(STRDAT.TMMOM(1), 5.0 * m));
    EXPECT_EQ(ECCWRK(1), 0.0);
    EXPECT_EQ(NWARN, 1);
    const auto log = logLines();
    ASSERT_EQ(log.size(), 13u);
    EXPECT_EQ(log[0], " **** WARNINGS - ECCENTRICITIES OF TUBE ELEMENTS:");
    EXPECT_EQ(log[12], "    1001    10.0000    11.0000     0.0000     -1.0000");
    EXPECT_TRUE(listingHas("**** WARNING - ECCENTRICITIES FOR ELEMENT    1001 EXCEEDS ELEMENT LENGTH. AND ARE NEGLECTED."));
    EXPECT_TRUE(listingHas(" LENGTHS: ELEMENT =    10.0000, ECCENT1 =    11.0000 , ECCENT2 =     0.0000"));
}

// ---------------------------------------------------------------- beam of code 6

struct BeamCase {
    const char* name;
    double node3y;  // node 3 at (0, node3y, 0): the plane's normal is +z for +1, -z for -1
    double zc;      // expected height of the section centroid
};

TEST_F(PropsTest, UniformIBeamIntegratesLikeAUniformBeam) {
    // Constant section: A = 0.0288, displacing area 0.05, depth H = 0.6, flange
    // width B = 0.3, from (0,0,0) to (10,0,0), density 7850.  The section is the
    // I with web tw = 0.02 (tw (3B + H) - 3 tw^2 = 0.02 * 1.5 - 0.0012 = 0.0288),
    // flanges tf = 0.03, web height H - 2 tf = 0.54:
    //   Is = 2 B tf ((H - tf)/2)^2 + 2 B tf^3 / 12 + 0.54^3 tw / 12
    //   Iw = 2 tf B^3 / 12 + 0.54 tw^3 / 12
    // The centroid lies H/2 below the node line, on the side away from the
    // normal of the plane of nodes 1-3.  About the centroid: IXX = m (Is + Iw)/A,
    // IYY = m (L^2/12 + Is/A), IZZ = m (L^2/12 + Iw/A).
    // The Gauss table holds its weights to seven decimals (3-point sum 2 - 1e-7).
    const double kGaussRel = 2e-7;
    const double A = 0.0288, H = 0.6, B = 0.3, tw = 0.02, tf = 0.03, L = 10.0, rho = 7850.0;
    const double Is = 2 * B * tf * std::pow((H - tf) / 2, 2) + 2 * B * std::pow(tf, 3) / 12 + std::pow(0.54, 3) * tw / 12;
    const double Iw = 2 * tf * std::pow(B, 3) / 12 + 0.54 * std::pow(tw, 3) / 12;
    const double m = rho * A * L, b = kRhow * 0.05 * L;
    const std::vector<BeamCase> cases = {{"normal up", 1.0, -0.3}, {"normal down", -1.0, 0.3}};
    const int mat = material(rho);
    const int geo = geometry(model::kIBEAM, {A, A, 0.05, 0.05, H, H, 0});
    GEOTAB.GEOX(1, geo) = B;
    GEOTAB.GEOX(2, geo) = B;
    for (const auto& k : cases) {
        clearSums();
        const int n1 = node(0, 0, 0), n2 = node(10, 0, 0), n3 = node(0, k.node3y, 0);
        const int e = element(model::kIBEAM, {n1, n2, n3, mat, geo});
        PPBEAM(e);
        const StrdatBlock& s = STRDAT;
        EXPECT_TRUE(nearRel(s.TMASS(model::kTUBE), m, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TDISP(model::kTUBE), b, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TMMOM(1), 5.0 * m, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TMMOM(3), k.zc * m, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TDMOM(3), k.zc * b, kGaussRel)) << k.name;
        // About the origin: IXX gains m zc^2, IYY m (25 + zc^2), IZZ m 25; IXZ = -m 5 zc.
        EXPECT_TRUE(nearRel(s.TINER(1), m * (Is + Iw) / A + m * k.zc * k.zc, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TINER(4), m * (L * L / 12 + Is / A) + m * (25 + k.zc * k.zc), kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TINER(6), m * (L * L / 12 + Iw / A) + m * 25, kGaussRel)) << k.name;
        EXPECT_TRUE(nearRel(s.TINER(3), -m * 5 * k.zc, kGaussRel)) << k.name;
        EXPECT_NEAR(s.TINER(2), 0.0, 1e-8) << k.name;
        EXPECT_NEAR(s.TINER(5), 0.0, 1e-8) << k.name;
    }
}

TEST_F(PropsTest, BeamTraceFollowsItsTraceLevel) {
    // Level 6 from the trace list: the heading, the inputs, each of the three
    // points, the sums and the global results on the debug unit.
    IOUNIT.LDEBUG = 44;
    const std::string path = dir_ + "/debug.txt";
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "PPBEAM";
    TRCLST.ITRPAR(1, 1) = 6;
    const int geo = geometry(model::kIBEAM, {0.03, 0.03, 0.05, 0.05, 0.6, 0.6, 0});
    PPBEAM(element(model::kIBEAM, {node(0, 0, 0), node(10, 0, 0), node(0, 1, 0), material(7850.0), geo}));
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(" *PPBEAM  * ELEMENT     1"), std::string::npos);
    for (const char* label : {" NODE   ", " A/AD/H ", " SUMS   ", " I0     ", " CG     "})
        EXPECT_NE(all.find(label), std::string::npos) << label;
    std::size_t points = 0;
    for (std::size_t at = all.find(" POINT  "); at != std::string::npos; at = all.find(" POINT  ", at + 1)) ++points;
    EXPECT_EQ(points, 3u);
}

// ---------------------------------------------------------------- prisms

struct PrismCase {
    const char* name;
    double p3[3];  // node 3; nodes 1 and 2 at (0,0,0) and (2,0,0)
    bool accepted;
};

TEST_F(PropsTest, PrismsRightAngledOrRefused) {
    // Right angle at node 1 with legs 2 and 1: area 1, length 3, b = 3 RHOW.  The
    // prism extends along unit(c x b) = (0, 0, -1) from the triangle, so its
    // centroid is (2/3, 1/3, -1.5).  A corner that is not square, or a side of
    // zero length, gives modelling message 11 and adds nothing.
    const std::vector<PrismCase> cases = {
        {"right-angled", {0.0, 1.0, 0.0}, true},
        {"not square", {0.01, 1.0, 0.0}, false},
        {"zero-length side", {0.0, 0.0, 0.0}, false},
    };
    const int geo = geometry(model::kPRIS, {3.0, 0, 0, 0, 0, 0, 0});
    int fatal = 0;
    for (const auto& k : cases) {
        clearSums();
        const int n1 = node(0, 0, 0), n2 = node(2, 0, 0), n3 = node(k.p3[0], k.p3[1], k.p3[2]);
        const int e = element(model::kPRIS, {n1, n2, n3, 0, geo});
        PRPRIS(e);
        if (k.accepted) {
            const double b = 3.0 * kRhow;
            EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kPRIS), b)) << k.name;
            EXPECT_TRUE(nearRel(STRDAT.TDMOM(1), b * 2.0 / 3.0)) << k.name;
            EXPECT_TRUE(nearRel(STRDAT.TDMOM(2), b / 3.0)) << k.name;
            EXPECT_TRUE(nearRel(STRDAT.TDMOM(3), -1.5 * b)) << k.name;
            EXPECT_TRUE(nearRel(STRDAT.PRPWRK(1), 1.0)) << k.name;
        } else {
            ++fatal;
            EXPECT_EQ(STRDAT.TDISP(model::kPRIS), 0.0) << k.name;
            EXPECT_EQ(STRDAT.TDMOM(3), 0.0) << k.name;
            EXPECT_TRUE(listingHas("     ERROR - PRISMATIC ELEMENT " + std::string(e < 10 ? "   " : "  ") +
                                   std::to_string(e) + " NOT RIGHT ANGLED OR NO. SEQUENCE INCORRECT"))
                << k.name;
        }
        EXPECT_EQ(IOUNIT.NFATAL, fatal) << k.name;
    }
}

// ---------------------------------------------------------------- spheres and point elements

TEST_F(PropsTest, SphereShellsAgainstTheShellFormula) {
    // Shell of outer radius R and inner radius r: m = rho 4/3 pi (R^3 - r^3),
    // I0 = 2/5 m (R^5 - r^5) / (R^3 - r^3).  At (1, 2, 3) about the origin IXX
    // gains m (4 + 9), IXY gains -2 m.  A wall of half the diameter or more is solid.
    struct Case {
        double D, t, r;
    };
    const std::vector<Case> cases = {{2.0, 0.1, 0.9}, {1.0, 0.5, 0.0}, {1.0, 0.7, 0.0}};
    const int mat = material(7850.0);
    const int at = node(1, 2, 3);
    for (const auto& k : cases) {
        clearSums();
        const int e = element(model::kSPHE, {at, 0, 0, mat, geometry(model::kSPHE, {k.D, k.t, 0, 0, 0, 0, 0})});
        PRSPHE(e);
        const double R = k.D / 2;
        const double m = 7850.0 * 4.0 / 3.0 * kPi * (R * R * R - k.r * k.r * k.r);
        const double I0 = 0.4 * m * (std::pow(R, 5) - std::pow(k.r, 5)) / (std::pow(R, 3) - std::pow(k.r, 3));
        EXPECT_TRUE(nearRel(STRDAT.TMASS(model::kSPHE), m)) << k.D << " " << k.t;
        EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kSPHE), kRhow * 4.0 / 3.0 * kPi * R * R * R));
        EXPECT_TRUE(nearRel(STRDAT.TINER(1), I0 + 13.0 * m));
        EXPECT_TRUE(nearRel(STRDAT.TINER(2), -2.0 * m));
        EXPECT_TRUE(nearRel(STRDAT.TMMOM(3), 3.0 * m));
        EXPECT_TRUE(nearRel(STRDAT.TDMOM(2), 2.0 * STRDAT.TDISP(model::kSPHE)));
    }
}

TEST_F(PropsTest, PointMassAndPointBuoy) {
    // PMAS of 10 at (1, 2, 3) with its own tensor (1..6): IXX = 1 + 10 (4 + 9),
    // IXY = 2 - 10 * 2, IXZ = 3 - 10 * 3, IYY = 4 + 10 (1 + 9), IYZ = 5 - 10 * 6,
    // IZZ = 6 + 10 (1 + 4).  PBOY of 500 at the same node: displaced mass only.
    const int at = node(1, 2, 3);
    const int pm = element(model::kPMAS, {at, 0, 0, material(10.0), geometry(model::kPMAS, {1, 2, 3, 4, 5, 6, 0})});
    const int pb = element(model::kPBOY, {at, 0, 0, material(500.0), 0});
    PRPMAS(pm);
    PRPBOY(pb);
    const StrdatBlock& s = STRDAT;
    const double iner[6] = {131, -18, -27, 104, -55, 56};
    for (int k = 1; k <= 6; ++k) EXPECT_DOUBLE_EQ(s.TINER(k), iner[k - 1]) << k;
    EXPECT_EQ(s.TMASS(model::kPMAS), 10.0);
    EXPECT_EQ(s.TDISP(model::kPBOY), 500.0);
    EXPECT_EQ(s.TDMOM(3), 1500.0);
    EXPECT_EQ(s.TMMOM(2), 20.0);
    EXPECT_EQ(s.TDISP(model::kPMAS) + s.TMASS(model::kPBOY), 0.0);
}

// ---------------------------------------------------------------- plates and panels

TEST_F(PropsTest, HullTriangleAndItsMirrorImage) {
    // Corners (0,0,-1), (0,1,-1), (1,0,-1), counter-clockwise seen from below:
    // area 0.5, F = (0, 0, 0.5 RHOW), centre of pressure (1/3, 1/3, -1); the
    // water column's centroid is at half the depth.  Mirrored in Y (II = 2) the
    // corners run the other way and the force stays upward.
    const int e = element(model::kTPPL, {node(0, 0, -1), node(0, 1, -1), node(1, 0, -1), 0, 0});
    const double fz = 0.5 * kRhow;
    PRTPPL(e, 1, 1);
    const StrdatBlock& s = STRDAT;
    EXPECT_TRUE(nearRel(s.PRPWRK(1), 0.5));
    EXPECT_TRUE(nearRel(s.TDISP(model::kTPPL), fz));
    EXPECT_TRUE(nearRel(s.FRCSUM.HSTF(3), fz));
    EXPECT_TRUE(nearRel(s.FRCSUM.HSTF(4), fz / 3.0));   // (w x F)_x = w_y F_z
    EXPECT_TRUE(nearRel(s.FRCSUM.HSTF(5), -fz / 3.0));  // (w x F)_y = -w_x F_z
    EXPECT_TRUE(nearRel(s.TDMOM(1), fz / 3.0));
    EXPECT_TRUE(nearRel(s.TDMOM(2), fz / 3.0));
    EXPECT_TRUE(nearRel(s.TDMOM(3), -fz / 2.0));

    clearSums();
    PRTPPL(e, 2, 1);
    EXPECT_TRUE(nearRel(s.TDISP(model::kTPPL), fz));
    EXPECT_TRUE(nearRel(s.TDMOM(2), -fz / 3.0));
    EXPECT_EQ(s.PRPWRK(14 + 4), -1.0);  // node 2 mirrored to y = -1
}

TEST_F(PropsTest, HullQuadrilateralSquare) {
    // Square 0 <= x, y <= 1 at z = -2 with its outward normal down: area 1,
    // displaced mass 2 RHOW, centre of pressure (0.5, 0.5, -2).
    const int e = element(model::kQPPL, {node(0, 0, -2), node(0, 1, -2), node(1, 1, -2), node(1, 0, -2), 0});
    PRQPPL(e, 1, 1);
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(1), 1.0));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(8), 2.0 * kRhow));
    EXPECT_TRUE(nearRel(STRDAT.TDISP(model::kQPPL), 2.0 * kRhow));
    EXPECT_TRUE(nearRel(STRDAT.TDMOM(1), kRhow));
    EXPECT_TRUE(nearRel(STRDAT.TDMOM(3), -2.0 * kRhow));
    EXPECT_NEAR(STRDAT.FRCSUM.HSTF(1), 0.0, 1e-9);
}

TEST_F(PropsTest, PanelsAndDiscsGiveListingValuesOnly) {
    // Trapezium (0,0,0), (4,0,0), (3,2,0): parallel sides 4 and 3, height 2, area 7.
    // Triangle with sides 3, 4, 5: area 6.  Disc: its diameter and coefficients.
    const int geo = geometry(model::kTRAP, {0.7, 0, 0, 0, 0, 1.2, 2.0});
    const int trap = element(model::kTRAP, {node(0, 0, 0), node(4, 0, 0), node(3, 2, 0), 0, geo});
    const int tria = element(model::kTRIA, {node(0, 0, 0), node(3, 0, 0), node(0, 4, 0), 0, geo});
    const int disc = element(model::kDISC, {node(0, 0, 0), node(0, 0, 1), 0, 0, geo});

    PRTRAP(trap);  // without PPEL nothing at all
    EXPECT_EQ(STRDAT.PRPWRK(1), 0.0);

    JOBCOM.IOPT(opt::PPEL) = 1;
    PRTRAP(trap);
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(5), 3.0));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(6), 2.0));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(1), 7.0));
    EXPECT_EQ(STRDAT.PRPWRK(12), 1.2);
    PRTRIA(tria);
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(1), 6.0));
    EXPECT_TRUE(nearRel(STRDAT.PRPWRK(4), 5.0));
    PRDISC(disc);
    EXPECT_EQ(STRDAT.PRPWRK(1), 0.7);
    EXPECT_EQ(STRDAT.PRPWRK(13), 2.0);
    EXPECT_EQ(STRDAT.PRPWRK(19), 1.0);  // node 2's z
    for (int k = 1; k <= 14; ++k) {
        EXPECT_EQ(STRDAT.TMASS(k), 0.0);
        EXPECT_EQ(STRDAT.TDISP(k), 0.0);
    }
}

}  // namespace
}  // namespace osk
