// Waterplane reduction, hydrostatic stiffness, total stiffness and the
// waterplane stability figures against closed-form hydrostatics of a half
// immersed sphere, a floating box and a vertical tube: waterplane area A and
// second moment I = pi r^4 / 4 of a circle, b l^3 / 12 of a rectangle, centre of
// buoyancy 3 r / 8 below the water for a hemisphere and at half draft for a
// wall-sided body; K33 = rho g A, K44 = (I / V - BG) W, GM = I / V - BG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "flot_fixture.h"
#include "flotation/geometry.h"
#include "flotation/hydrostatics.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "loads/elmwrk.h"
#include "loads/strforces.h"
#include "loads/waves.h"

namespace osk {
namespace {

constexpr double kPi = sp(3.141592);
const double kRhoG = sp(1025.64) * sp(9.81);

// A floating body: mass, centre of gravity, waterplane (area, centre, second
// moments about its own centroid) and centre of buoyancy; the buoyancy equals
// the weight unless given.
struct Body {
    double mass;
    double cg[3];
    double area;
    double centre[2];
    double ixx, iyy, j;
    double buoyancyCentre[3];
    double buoyancy = -1.0;
};

const double kCircleI = kPi * 625.0 / 4.0;  // 490.874 for r = 5
// Sphere of diameter 10 half immersed, waterplane and CG over (3, -2), CG at z -2.
const Body kSphere{268511.92, {3.0, -2.0, -2.0}, kPi * 25.0, {3.0, -2.0}, kCircleI, kCircleI, 0.0, {3.0, -2.0, -1.875}};
// Box 100 x 30 at draft 5, KG 6: keel at -5, CG at 1, buoyancy at -2.5.
const Body kBox{15384600.0, {0.0, 0.0, 1.0}, 3000.0, {0.0, 0.0}, 225000.0, 2500000.0, 0.0, {0.0, 0.0, -2.5}};
// Vertical tube of diameter 10 at draft 20, KG 8: CG at -12, buoyancy at -10.
const Body kTube{1611071.25, {0.0, 0.0, -12.0}, kPi * 25.0, {0.0, 0.0}, kCircleI, kCircleI, 0.0, {0.0, 0.0, -10.0}};

double weightOf(const Body& b) { return b.mass * sp(9.81); }

class HydrostaticsTest : public flottest::FlotFixture {
protected:
    // The structure NSI and the sums the element loop would leave, about the origin.
    static void place(const Body& b, int s = 1) {
        STRDAT.NSTRUC = std::max(static_cast<int>(STRDAT.NSTRUC), s);
        STRDAT.SMASS(s) = b.mass;
        if (s != 1 && STRDAT.SMASS(1) == 0.0) STRDAT.SMASS(1) = b.mass;
        for (int i = 1; i <= 3; ++i) STRDAT.POSN(i, s) = b.cg[i - 1];
        const double fb = b.buoyancy >= 0.0 ? b.buoyancy : weightOf(b);
        const double a = b.area, x = b.centre[0], y = b.centre[1];
        WPLSUM.fill(0.0);
        wpl::CAREA() = a;
        wpl::AREAXY(1) = a * y;
        wpl::AREAXY(2) = a * x;
        wpl::XYTOTS(1) = b.ixx + a * y * y;
        wpl::XYTOTS(2) = b.iyy + a * x * x;
        wpl::XYTOTS(3) = b.j - a * x * y;
        wpl::TM(1) = fb * (b.buoyancyCentre[1] - b.cg[1]);
        wpl::TM(2) = -fb * (b.buoyancyCentre[0] - b.cg[0]);
        wpl::TM(3) = fb * b.buoyancyCentre[2];
        FRCSUM.HSTF.fill(0.0);
        FRCSUM.HSTF(3) = fb;
        FRCSUM.HAWF.fill(0.0);
    }
    static void evaluate(int s = 1) {
        WPPCOA();
        CALHST(s);
        STRDAT.ACCN.fill(0.0);
        SUMFRC(s);
        CSAHYD(s);
    }
};

#define EXPECT_REL(actual, expected, rel) EXPECT_NEAR((actual), (expected), std::fabs(expected) * (rel) + 1e-9)

TEST_F(HydrostaticsTest, HalfImmersedSphere) {
    place(kSphere);
    const double a = kPi * 25.0, w = weightOf(kSphere);
    EXPECT_NEAR(w, 2.634102E+06, 1.0);
    EXPECT_NEAR(wpl::CAREA(), 78.540, 1e-3);
    EXPECT_DOUBLE_EQ(wpl::AREAXY(1), -2.0 * a);
    EXPECT_DOUBLE_EQ(wpl::XYTOTS(3), 6.0 * a);
    EXPECT_DOUBLE_EQ(wpl::TM(3), -1.875 * w);
    evaluate();
    EXPECT_NEAR(wpl::XW(), 3.0, 1e-12);
    EXPECT_NEAR(wpl::YW(), -2.0, 1e-12);
    EXPECT_NEAR(wpl::XYTOTS(1), 490.874, 1e-3);
    EXPECT_NEAR(wpl::XYTOTS(2), 490.874, 1e-3);
    EXPECT_NEAR(wpl::XYTOTS(3), 0.0, 1e-9);
    EXPECT_REL(HYDSTF(3, 3), 7.9023E+05, 1e-4);
    EXPECT_REL(HYDSTF(4, 4), 2.0 * w, 1e-6);
    EXPECT_REL(HYDSTF(5, 5), 2.0 * w, 1e-6);
    EXPECT_REL(HYDSTF(4, 4), 5.2682E+06, 1e-4);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            if (!(r == c && r >= 3 && r <= 5)) {
                EXPECT_NEAR(HYDSTF(r, c), 0.0, 1e-6 * w) << r << "," << c;
            }
    const auto& h = FLTHYD;
    EXPECT_NEAR(h.AVOL, 261.799, 1e-3);
    EXPECT_NEAR(h.SVOL, 261.799, 1e-3);
    EXPECT_NEAR(h.CNBUOY(1), 0.0, 1e-12);
    EXPECT_NEAR(h.CNBUOY(2), 0.0, 1e-12);
    EXPECT_NEAR(h.CNBUOY(3), -1.875, 1e-12);
    EXPECT_NEAR(h.BG, -0.125, 1e-12);
    EXPECT_NEAR(h.BMX, 1.875, 1e-4);
    EXPECT_NEAR(h.BMY, 1.875, 1e-4);
    EXPECT_NEAR(h.GMX, 2.000, 1e-4);
    EXPECT_NEAR(h.GMY, 2.000, 1e-4);
    EXPECT_REL(h.PMX, 5.2682E+06, 1e-4);
    EXPECT_REL(h.PMY, 5.2682E+06, 1e-4);
    EXPECT_EQ(h.PHIWP, 0.0);
    EXPECT_DOUBLE_EQ(h.PRINXX, h.PRINYY);
    EXPECT_NEAR(h.CENARX, 0.0, 1e-12);
    EXPECT_NEAR(h.CENARY, 0.0, 1e-12);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(h.RESFOR(i), 0.0) << i;  // floating free: no residual
    EXPECT_EQ(NWARN, 0);
}

// Box and tube: K33, metacentric heights and roll stiffness against the closed
// forms; the box turned 30 degrees in yaw keeps its principal values.
TEST_F(HydrostaticsTest, BoxAndTubeAgainstClosedForms) {
    struct Case {
        const char* name;
        Body body;
        double k33, gmx, gmy, k44;
    };
    const double wBox = weightOf(kBox);
    // Box: BM 225000 / 15000 = 15 and 2.5E6 / 15000 = 166.667, BG 3.5.
    // Tube: BM 490.874 / 1570.8 = 0.3125, BG -2.
    const Case cases[] = {
        {"box", kBox, 3.0185E+07, 11.500, 163.167, 11.5 * wBox},
        {"tube", kTube, 7.9023E+05, 2.3125, 2.3125, 3.6548E+07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.body);
        evaluate();
        EXPECT_REL(HYDSTF(3, 3), c.k33, 1e-4);
        EXPECT_NEAR(FLTHYD.GMX, c.gmx, 5e-4);
        EXPECT_NEAR(FLTHYD.GMY, c.gmy, 5e-4);
        EXPECT_REL(HYDSTF(4, 4), c.k44, 1e-4);
        EXPECT_REL(HYDSTF(4, 4), FLTHYD.PMX, 1e-9);
    }
    place(kBox);
    evaluate();
    EXPECT_NEAR(HYDSTF(3, 3) / wBox, 0.2000, 1e-6);
    EXPECT_NEAR(FLTHYD.BMX, 15.0, 1e-6);
    EXPECT_NEAR(FLTHYD.BG, 3.5, 1e-12);

    // Yaw 30 degrees: centroidal Ixx = 225000 c^2 + 2.5E6 s^2 = 793750,
    // Iyy = 1931250, J = -(2.5E6 - 225000) s c = -985103.9.
    const double s = 0.5, co = std::sqrt(3.0) / 2.0;
    Body turned = kBox;
    turned.ixx = 225000.0 * co * co + 2500000.0 * s * s;
    turned.iyy = 225000.0 * s * s + 2500000.0 * co * co;
    turned.j = -(2500000.0 - 225000.0) * s * co;
    EXPECT_NEAR(turned.ixx, 793750.0, 1e-6);
    EXPECT_NEAR(turned.iyy, 1931250.0, 1e-6);
    EXPECT_NEAR(turned.j, -985103.9, 0.05);
    place(turned);
    evaluate();
    EXPECT_NEAR(FLTHYD.PHIWP * flottest::kDeg, -30.000, 1e-4);
    EXPECT_NEAR(FLTHYD.PRINXX, 225000.0, 1e-4);
    EXPECT_NEAR(FLTHYD.PRINYY, 2500000.0, 1e-3);
}

// Out of the water: message 1 on each call, no stiffness, GSTIFF untouched; the
// figures that do not need buoyancy follow their formulas.  Fully submerged:
// no waterplane terms, K44 = K55 = -Fz BG.
TEST_F(HydrostaticsTest, OutOfTheWaterAndFullySubmerged) {
    Body dry = kSphere;
    dry.area = 0.0;
    dry.ixx = dry.iyy = 0.0;
    dry.buoyancy = 0.0;
    dry.cg[2] = 8.0;
    place(dry);
    GSTIFF(1)(4, 6) = 7.0;
    for (int call = 1; call <= 2; ++call) {
        evaluate();
        EXPECT_EQ(NWARN, call);
    }
    EXPECT_TRUE(contains("**** ANALYSIS WARNING **** HYDROSTATIC FORCES ZERO.STRUCTURE OUT OF WATER"));
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(HYDSTF(r, c), 0.0);
    EXPECT_EQ(GSTIFF(1)(4, 6), 7.0);
    EXPECT_EQ(GSTIFF(1)(5, 6), 0.0);
    const auto& h = FLTHYD;
    EXPECT_EQ(wpl::XW(), 0.0);
    EXPECT_EQ(wpl::YW(), 0.0);
    EXPECT_EQ(h.AVOL, 0.0);
    EXPECT_EQ(h.CNBUOY(3), 0.0);
    EXPECT_EQ(h.BG, 8.0);
    EXPECT_EQ(h.BMX, 0.0);
    EXPECT_EQ(h.BMY, 0.0);
    EXPECT_EQ(h.PMX, 0.0);
    EXPECT_EQ(h.GMY, 0.0);
    EXPECT_DOUBLE_EQ(h.SVOL, kSphere.mass / sp(1025.64));
    EXPECT_EQ(h.CENARX, -3.0);
    EXPECT_EQ(h.CENARY, 2.0);
    EXPECT_DOUBLE_EQ(h.RESFOR(3), -1.0);  // the weight alone

    fresh();
    Body wet = kSphere;  // the whole sphere 1.0 below its centre of gravity
    wet.area = 0.0;
    wet.ixx = wet.iyy = 0.0;
    wet.buoyancy = 2.0 * weightOf(kSphere);
    wet.cg[2] = -10.0;
    wet.buoyancyCentre[2] = -9.0;
    place(wet);
    evaluate();
    const double fz = wet.buoyancy;
    for (auto [r, c] : {std::pair{3, 3}, {3, 4}, {3, 5}, {4, 5}}) EXPECT_NEAR(HYDSTF(r, c), 0.0, 1e-9) << r << c;
    EXPECT_REL(HYDSTF(4, 4), fz * 1.0, 1e-12);  // -Fz BG with BG = -1
    EXPECT_REL(HYDSTF(5, 5), fz * 1.0, 1e-12);
    EXPECT_EQ(NWARN, 0);
}

// The yaw coupling of a centre of buoyancy off the centre of gravity: K46 =
// -Fz x_B, K56 = -Fz y_B, the same subtracted into GSTIFF on every call; the
// waterplane off the centre of gravity couples heave with roll and pitch.
TEST_F(HydrostaticsTest, OffsetCentresCoupleTheFreedoms) {
    Body b = kBox;
    b.buoyancyCentre[0] = 0.4;
    b.buoyancyCentre[1] = -0.3;
    b.centre[0] = 2.0;
    b.centre[1] = 1.0;
    place(b, 2);
    const double fz = weightOf(b), a = 3000.0;
    evaluate(2);
    EXPECT_REL(HYDSTF(4, 6), -fz * 0.4, 1e-12);
    EXPECT_REL(HYDSTF(5, 6), fz * 0.3, 1e-12);
    EXPECT_EQ(HYDSTF(6, 4), 0.0);
    EXPECT_REL(HYDSTF(3, 4), kRhoG * a * 1.0, 1e-12);
    EXPECT_REL(HYDSTF(3, 5), -kRhoG * a * 2.0, 1e-12);
    // K45 = rho g (J - A dx dy) with the centroidal J = 0.
    EXPECT_REL(HYDSTF(4, 5), -kRhoG * a * 2.0, 1e-9);
    EXPECT_REL(HYDSTF(4, 4), (225000.0 + a) / 15000.0 * fz - 3.5 * fz, 1e-7);
    EXPECT_REL(GSTIFF(2)(4, 6), -fz * 0.4, 1e-12);
    CALHST(2);
    EXPECT_REL(GSTIFF(2)(4, 6), -2.0 * fz * 0.4, 1e-12);
    EXPECT_REL(GSTIFF(2)(5, 6), 2.0 * fz * 0.3, 1e-12);
    EXPECT_EQ(GSTIFF(1)(4, 6), 0.0);
}

// The report pass: a record of the box read back after the sphere's
// evaluation gets its own centre of flotation from its first moments, and its
// second moments (already centroidal) stay as stored.
TEST_F(HydrostaticsTest, RecordReadBackGetsItsOwnCentreOfFlotation) {
    place(kSphere);
    evaluate();
    Body box = kBox;
    box.cg[0] = 12.0;
    box.cg[1] = 5.0;
    box.centre[0] = 10.0;
    box.centre[1] = 4.0;
    box.buoyancyCentre[0] = 12.0;
    box.buoyancyCentre[1] = 5.0;
    const double keepXW = wpl::XW();
    place(box);
    wpl::XW() = keepXW;  // what the sphere left
    wpl::YW() = -2.0;
    wpl::XYTOTS(1) = box.ixx;  // the record holds them about the centroid
    wpl::XYTOTS(2) = box.iyy;
    wpl::XYTOTS(3) = box.j;
    WPPCRC();
    CALHST(1);
    CSAHYD(1);
    EXPECT_DOUBLE_EQ(wpl::XW(), 10.0);
    EXPECT_DOUBLE_EQ(wpl::YW(), 4.0);
    EXPECT_EQ(wpl::XYTOTS(1), 225000.0);
    EXPECT_EQ(wpl::XYTOTS(2), 2500000.0);
    EXPECT_REL(HYDSTF(3, 4), kRhoG * 3000.0 * -1.0, 1e-12);
    EXPECT_REL(HYDSTF(3, 5), -kRhoG * 3000.0 * -2.0, 1e-12);
    EXPECT_DOUBLE_EQ(FLTHYD.CENARX, -2.0);
    EXPECT_DOUBLE_EQ(FLTHYD.CENARY, -1.0);
    EXPECT_NEAR(FLTHYD.GMX, 11.5, 1e-6);  // about the waterplane's own axes

    // No waterplane in the record: the centre is the origin.
    wpl::CAREA() = sp(1.0E-4) * sp(9.81);
    WPPCRC();
    EXPECT_EQ(wpl::XW(), 0.0);
    EXPECT_EQ(wpl::YW(), 0.0);
}

// Crane hook: a vertical spring k = 790230.5 (about the sphere's own K33) at
// (5, 0) or (0, 5) from the centre of gravity, carrying a quarter of the weight;
// its stiffness k (1, y, -x)^T (1, y, -x) in rows Z, RX, RY.  The hook at (5, 0)
// puts the centre of flotation at 2.5 and its pitch stiffness 2 W + 12.5 k in
// the second principal axis (PHICS 0); on the Y axis the atan2 turns the axes
// by 90 degrees and the larger stiffness is again the second.
TEST_F(HydrostaticsTest, CraneHookAtTheCentreOfFlotation) {
    const double k = 790230.5, w = weightOf(kSphere);
    struct Case {
        double x, y;
        double cenrox, cenroy, phicsDeg, cnbx, cnby;
    };
    const Case cases[] = {{5.0, 0.0, 2.5, 0.0, 0.0, 1.0, 0.0}, {0.0, 5.0, 0.0, 2.5, 90.0, 0.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        fresh();
        place(kSphere);
        CABTAB.NLCOMB(1) = 1;
        const double v[3] = {1.0, c.y, -c.x};
        auto& hs = CABTAB.HAWSTF(1);
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q) hs(3 + r, 3 + q) = k * v[r] * v[q];
        FRCSUM.HAWF(3) = 0.25 * w;
        FRCSUM.HAWF(4) = c.y * 0.25 * w;
        FRCSUM.HAWF(5) = -c.x * 0.25 * w;
        evaluate();
        CSACRA(1, 1);
        const auto& h = FLTHYD;
        EXPECT_NEAR(h.CENROX, c.cenrox, 1e-6);
        EXPECT_NEAR(h.CENROY, c.cenroy, 1e-6);
        EXPECT_NEAR(h.PHICS * flottest::kDeg, c.phicsDeg, 1e-4);
        EXPECT_REL(h.CSPMX, 2.0 * w, 1e-6);
        EXPECT_REL(h.CSPMY, 2.0 * w + 12.5 * k, 1e-6);
        EXPECT_REL(h.CSPMY, 1.5146E+07, 1e-4);
        EXPECT_NEAR(h.GCSX, 2.000, 1e-5);
        EXPECT_NEAR(h.GCSY, 5.750, 1e-5);
        EXPECT_NEAR(h.CNBUOYC(1), c.cnbx, 1e-9);
        EXPECT_NEAR(h.CNBUOYC(2), c.cnby, 1e-9);
        EXPECT_NEAR(h.CNBUOYC(3), -1.900, 1e-9);
        // The plain set stays as it was.
        EXPECT_NEAR(h.GMX, 2.000, 1e-4);
        EXPECT_EQ(h.PHIWP, 0.0);
    }
    // A combination without lines, or a vertical hook load below 1.0E-10: the
    // crane set is the plain one.
    for (int lines : {0, 1}) {
        fresh();
        place(kTube);
        CABTAB.NLCOMB(1) = lines;
        CABTAB.HAWSTF(1)(3, 3) = k;
        FRCSUM.HAWF(3) = lines == 0 ? 0.25 * w : 0.5E-10;
        evaluate();
        CSACRA(1, 1);
        const auto& h = FLTHYD;
        EXPECT_EQ(h.CSPMX, h.PMX);
        EXPECT_EQ(h.CSPMY, h.PMY);
        EXPECT_EQ(h.GCSX, h.GMX);
        EXPECT_EQ(h.CENROX, h.CENARX);
        EXPECT_EQ(h.PHICS, h.PHIWP);
        EXPECT_EQ(h.CNBUOYC(3), h.CNBUOY(3));
    }
}

// The out-of-balance force: the five kinds added into the structure's slot of
// GLFORC, gravity on Z only, and the same in its slot of TOTFCP; the slots of
// the other structures and the force kinds of the launch stay out.
TEST_F(HydrostaticsTest, OutOfBalanceForceOfAStructure) {
    STRDAT.NSTRUC = 2;
    STRDAT.SMASS(2) = 1000.0;
    for (int i = 1; i <= 6; ++i) {
        FRCSUM.HSTF(i) = i;
        FRCSUM.DRGF(i) = 10.0 * i;
        FRCSUM.AMIF(i) = 100.0 * i;
        FRCSUM.HAWF(i) = 1000.0 * i;
        FRCSUM.SLMF(i) = 1.0E6;
        FRCSUM.DIFF(i) = 1.0E6;
        FRCSUM.DMPF(i) = 1.0E6;
    }
    STRDAT.ACCN(3, 1) = 5.0;
    SUMFRC(2);
    for (int i = 1; i <= 6; ++i) {
        const double expected = 1111.0 * i - (i == 3 ? 1000.0 * sp(9.81) : 0.0);
        EXPECT_DOUBLE_EQ(STRDAT.ACCN(i, 2), expected) << i;
        EXPECT_EQ(EQNTRM.TOTFCP(i, 2), STRDAT.ACCN(i, 2)) << i;
        EXPECT_EQ(EQNTRM.TOTFCP(i, 1), 0.0) << i;
    }
    EXPECT_EQ(STRDAT.ACCN(3, 1), 5.0);
    // The solution overwrites GLFORC; the copy stays for the record.
    STRDAT.ACCN.fill(0.0);
    EXPECT_DOUBLE_EQ(EQNTRM.TOTFCP(3, 2), 3333.0 - 1000.0 * sp(9.81));
}

// Every routine traced at level 3: its entry line and its labelled values.
TEST_F(HydrostaticsTest, TraceLines) {
    IOUNIT.LDEBUG = 43;
    const std::string path = listingPath() + ".debug";
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    const char* routines[] = {"WPPCOA", "CALHST", "SUMFRC", "SUMSTF", "CSAHYD", "CSACRA"};
    TRCLST.NTRACE = 6;
    for (int k = 1; k <= 6; ++k) {
        TRCLST.TRCNAM(k) = routines[k - 1];
        TRCLST.ITRPAR(1, k) = 3;
    }
    place(kSphere);
    CABTAB.NLCOMB(1) = 1;
    CABTAB.HAWSTF(1)(3, 3) = 790230.5;
    FRCSUM.HAWF(3) = 1.0E5;
    evaluate();
    SUMSTF(1);
    CSACRA(1, 1);
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* label :
         {" *WPPCOA  *", " CAREA ", " XY 2MA", " *CALHST  *", " NSI    1", " RHOGEE", " BGDIST", " CBX/Y ", " HYDSTF",
          " *SUMFRC  *", " GRVF  ", " TOTF  ", " *SUMSTF  *", " STIFFN", " GL LST", " TOTSTF", " *CSAHYD  *",
          " AVOL SVOL         ", " XX/YY PRINCIPAL   ", " PMX PMY           ", " DMA/N ", " *CSACRA  *",
          " TOT Z FORCE PNT AC", " W3 R/S IN PRN AXES", " HY+HAW", " PHICS             "})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_NE(text.find(" AVOL SVOL           2.6180E+02  2.6180E+02"), std::string::npos);
}

// Total stiffness: the deck-15 stiffness of a structure turned 90 degrees in
// yaw lands with X and Y exchanged; displaced, its moment correction; the deck
// data stay as given; the hydrostatic and cable stiffness add.
TEST_F(HydrostaticsTest, TotalStiffnessIntoItsBlockOfTheGlobalMatrix) {
    STRDAT.NSTRUC = 2;
    auto& lstf = LINWAV.STFLIN(2);
    for (int i = 1; i <= 6; ++i) lstf(i, i) = i * 1.0E5;
    LINWAV.ZCGE(2) = -3.0;
    STRDAT.POSN(3, 2) = -3.0;
    STRDAT.POSN(6, 2) = kPi / 2.0;
    flotation::Mat3 yawed;  // body to global: body X along global Y
    yawed(1, 2) = -1.0;
    yawed(2, 1) = 1.0;
    yawed(3, 3) = 1.0;
    flotation::setStructureMatrix(2, yawed);
    SUMSTF(2);
    const double expected[6] = {2, 1, 3, 5, 4, 6};
    for (int r = 1; r <= 18; ++r)
        for (int c = 1; c <= 18; ++c) {
            const bool diagonal = r == c && r >= 7 && r <= 12;
            EXPECT_NEAR(GLSTF(r, c), diagonal ? expected[r - 7] * 1.0E5 : 0.0, 1e-6) << r << "," << c;
        }

    // Displaced from the ZCGE heave with the axes of the model (matrix left as
    // the identity): F = K d, K(4,6) -= F(5), K(5,6) += F(4).
    fresh();
    STRDAT.NSTRUC = 1;
    auto& l1 = LINWAV.STFLIN(1);
    for (int i = 1; i <= 6; ++i) l1(i, i) = i * 1.0E5;
    const double d[6] = {0.5, 0.0, 0.2, 0.01, 0.02, 0.0};
    for (int i = 1; i <= 6; ++i) STRDAT.POSN(i, 1) = d[i - 1];
    flotation::Mat3 identity;
    for (int i = 1; i <= 3; ++i) identity(i, i) = 1.0;
    flotation::setStructureMatrix(1, identity);
    HYDSTF(3, 3) = 7.0;
    CABTAB.HAWSTF(1)(3, 3) = 11.0;
    SUMSTF(1);
    EXPECT_DOUBLE_EQ(GLSTF(4, 6), -5.0E5 * 0.02);
    EXPECT_DOUBLE_EQ(GLSTF(5, 6), 4.0E5 * 0.01);
    EXPECT_DOUBLE_EQ(GLSTF(3, 3), 3.0E5 + 18.0);
    EXPECT_EQ(GLSTF(6, 4), 0.0);
    EXPECT_EQ(l1(4, 6), 0.0);
    EXPECT_EQ(l1(5, 6), 0.0);
    SUMSTF(1);  // overwrites its block
    EXPECT_DOUBLE_EQ(GLSTF(3, 3), 3.0E5 + 18.0);
}

}  // namespace
}  // namespace osk
