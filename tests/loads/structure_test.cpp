// Structure force terms and totals, the flotation hydrostatics of tubes, spheres
// and buoys, the element loops of both analyses and the element diagnostics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "element_fixture.h"
#include "jobcontrol/prelim.h"
#include "loads/elemloop.h"
#include "loads/strforces.h"
#include "loads/tubimm.h"

namespace osk::loadtest {
namespace {

constexpr double kDeg = sp(57.29578);

class Structure : public ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        clearWaterplaneSums();
    }
    // Tube D 1 from (0, 0, -10) to (10, 0, -10), sphere D 2 at (0, 5, -5), point
    // buoy of 1000 at (-4, 0, -3).
    void mixedStructure() {
        node(1, {0, 0, -10}), node(2, {10, 0, -10}), node(3, {0, 5, -5}), node(4, {-4, 0, -3});
        geometry(1, {1.0, 0.05, 0, 0, 0, 0.7, 1.0});
        geometry(2, {2.0, 0.02, 0, 0, 0, 0.3, 1.0});
        MATTAB.MATP1(1) = 1000.0;
        element(1, model::kTUBE, 1, 2, 0, 1, 1);
        element(2, model::kSPHE, 3, 0, 0, 1, 2);
        element(3, model::kPBOY, 4, 0, 0, 1, 0);
    }
    void traceEntry(const char* name, std::array<int, 6> ints, double real = 0.0) {
        JOBCOM.IOPT(opt::TRCE) = 1;
        const int k = ++TRCLST.NTRACE;
        TRCLST.TRCNAM(k) = name;
        for (int i = 1; i <= 6; ++i) TRCLST.ITRPAR(i, k) = ints[static_cast<std::size_t>(i - 1)];
        TRCLST.RTRPAR(1, k) = real;
    }
};

// ---------------------------------------------------------------- force terms

TEST_F(Structure, LinearStiffnessAtTheEquilibriumHeight) {
    LINWAV.ZCGE(1) = -3.0;
    STRDAT.POSN(3, 1) = -3.0;
    LINWAV.BFEQ(1) = 5.0E5;
    LINWAV.STFLIN(1)(5, 6) = 2.0E6;
    LINWAV.STFLIN(1)(4, 6) = -1.0E6;
    LINWAV.STFLIN(1)(3, 3) = 7.0E5;  // no displacement: no restoring force
    LNSFRC(1, 1);
    const double want[6] = {0, 0, 5.0E5, -2.0E6, -1.0E6, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), want[i - 1], 1e-6) << i;
    // Lowered by 0.1: the heave stiffness pushes back.
    STRDAT.POSN(3, 1) = -3.1;
    LNSFRC(1, 1);
    EXPECT_NEAR(FRCSUM.HSTF(3), 2 * 5.0E5 + 0.1 * 7.0E5, 1e-6);
}

TEST_F(Structure, DiffractionInterpolatesRealAndImaginaryParts) {
    // Row 1 (-180 degrees) X (100, 0) and Y (40, 90 degrees); row 8 (135) X (50, 0);
    // row 9 repeats row 1 as the wave deck leaves it.
    LINWAV.DIFAMP(1)(1, 1) = 100, LINWAV.DIFAMP(1)(2, 1) = 40, LINWAV.DIFPHA(1)(2, 1) = 90 / kDeg;
    LINWAV.DIFAMP(1)(1, 8) = 50;
    for (int c = 1; c <= 6; ++c) LINWAV.DIFAMP(1)(c, 9) = LINWAV.DIFAMP(1)(c, 1), LINWAV.DIFPHA(1)(c, 9) = LINWAV.DIFPHA(1)(c, 1);
    const struct {
        double waveDeg, yawDeg, diff1;
    } cases[] = {{170, 0, 88.889}, {-170, 0, 77.778}, {180, -10, 77.778}};
    for (const auto& c : cases) {
        FRCSUM.DIFF.fill(0.0);
        oneWave(10.0, 2.0, c.waveDeg, 0.0);
        STRDAT.POSN(6, 1) = c.yawDeg / kDeg;
        // The force is turned by the structure's yaw into global axes.
        const double yaw = c.yawDeg / kDeg;
        TSTEP.XREF(1, 1) = std::cos(yaw), TSTEP.XREF(2, 1) = std::sin(yaw);
        TSTEP.YREF(1, 1) = -std::sin(yaw), TSTEP.YREF(2, 1) = std::cos(yaw);
        DDDFRC(1, 1);
        const double local1 = std::cos(yaw) * FRCSUM.DIFF(1) + std::sin(yaw) * FRCSUM.DIFF(2);
        const double local2 = -std::sin(yaw) * FRCSUM.DIFF(1) + std::cos(yaw) * FRCSUM.DIFF(2);
        EXPECT_NEAR(local1, c.diff1, 1e-3) << c.waveDeg;
        EXPECT_NEAR(local2, 0.0, 1e-3) << c.waveDeg;  // the Y force is a quarter period out of phase
    }
    // A quarter period later the Y force is at its crest: 40 times the weight of row 1.
    oneWave(10.0, 2.0, -170.0, 2.5);
    STRDAT.POSN(6, 1) = 0.0;
    TSTEP.XREF(1, 1) = TSTEP.YREF(2, 1) = 1.0, TSTEP.XREF(2, 1) = TSTEP.YREF(1, 1) = 0.0;
    FRCSUM.DIFF.fill(0.0);
    DDDFRC(1, 1);
    EXPECT_NEAR(std::fabs(FRCSUM.DIFF(2)), 40.0 * 35.0 / 45.0, 1e-2);
    // No waves: nothing.
    WAVTAB.NWAVE = 0;
    FRCSUM.DIFF.fill(0.0);
    DDDFRC(1, 1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.DIFF(i), 0.0);
}

TEST_F(Structure, DampingAndRadiationAddedMass) {
    for (int i = 1; i <= 6; ++i) LINWAV.DMPLIN(1)(i, i) = 10.0 * i, LINWAV.ADMLIN(1)(i, i) = 100.0 * i;
    LINWAV.ADMLIN(1)(2, 6) = LINWAV.ADMLIN(1)(6, 2) = 7.0;
    RDMFRC(1, 1);
    SUMRAM(1, 1);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(FRCSUM.DMPF(i), 0.0);  // at rest
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(FRCSUM.ADDM(i, j), LINWAV.ADMLIN(1)(i, j));  // no angles
    }
    // Yawed 90 degrees and moving along global X: body -y motion, damped along body y.
    FRCSUM.ADDM.fill(0.0);
    TSTEP.XREF(1, 1) = 0, TSTEP.XREF(2, 1) = 1, TSTEP.YREF(1, 1) = -1, TSTEP.YREF(2, 1) = 0;
    STRDAT.VEL(1, 1) = 2.0;
    RDMFRC(1, 1);
    EXPECT_NEAR(FRCSUM.DMPF(1), -20.0 * 2.0, 1e-12);  // C22 along the global X it points to
    EXPECT_NEAR(FRCSUM.DMPF(2), 0.0, 1e-12);
    SUMRAM(1, 1);
    EXPECT_NEAR(FRCSUM.ADDM(1, 1), 200.0, 1e-12);  // the body-y added mass now along global X
    EXPECT_NEAR(FRCSUM.ADDM(2, 2), 100.0, 1e-12);
}

// ---------------------------------------------------------------- SUMFAM

class Totals : public Structure {
protected:
    void SetUp() override {
        Structure::SetUp();
        STRDAT.SMASS(1) = 1.0E6;
        STRDAT.STRINR(1, 1) = 1.0E8, STRDAT.STRINR(4, 1) = 2.0E8, STRDAT.STRINR(6, 1) = 3.0E8;
        STRDAT.VEL(4, 1) = 0.1, STRDAT.VEL(6, 1) = 0.2;
        for (int i = 1; i <= 3; ++i) TSTEP.DEFLT(i, i) = 1.0;
    }
};

TEST_F(Totals, GravityAndGyroscopicMoment) {
    SUMFAM(1, 1);
    const double want[6] = {0, 0, -9810000.4, 0, 4.0E6, 0};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(SUMWRK.TOTFOR(i), want[i - 1], 0.05) << i;  // m times the single-precision g
        EXPECT_EQ(SUMWRK.TOTFLA(i), SUMWRK.TOTFOR(i));
        EXPECT_EQ(STRDAT.ACCN(i, 1), SUMWRK.TOTFOR(i));
        EXPECT_EQ(EQNTRM.TOTFCP(i, 1), SUMWRK.TOTFOR(i));
    }
    EXPECT_EQ(EQNTRM.STFMAT(1, 1), 1.0E6);
    EXPECT_EQ(EQNTRM.STFMAT(6, 6), 3.0E8);
    EXPECT_EQ(EQNTRM.GLMMCP(5, 5), 2.0E8);
    // Without rockers the rocker terms stay zero.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(EQNTRM.RTOTF(1)(i), 0.0);
        EXPECT_EQ(EQNTRM.RBTOTF(i), 0.0);
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(EQNTRM.RGLMM(1)(i, j) + EQNTRM.RBGLMM(i, j), 0.0);
    }
}

TEST_F(Totals, MovedToTheRockerPin) {
    RKRDAT.NCNPT = 1;
    TSTEP.RPIN(1) = 10, TSTEP.RPIN(3) = -5;
    SUMFAM(1, 1);
    const double want[6] = {-5.0E5, 0, -9560000.4, 0, -94100004.2, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(SUMWRK.TOTFLA(i), want[i - 1], 0.05) << i;
    EXPECT_NEAR(SUMWRK.GLMMLA(5, 1), 5.0E6, 1e-6);
    EXPECT_NEAR(SUMWRK.GLMMLA(4, 4), 1.25E8, 1e-3);
    EXPECT_NEAR(SUMWRK.GLMMLA(5, 5), 3.25E8, 1e-3);
    EXPECT_NEAR(EQNTRM.STFMAT(5, 1), 5.0E6, 1e-6);
    // The trailing barge is never moved.
    STRDAT.SMASS(3) = 2.0E6;
    SUMFAM(3, 1);
    EXPECT_EQ(EQNTRM.STFMAT(13, 13), 2.0E6);
    EXPECT_EQ(EQNTRM.STFMAT(17, 13), 0.0);
}

// The trace scaling multiplies mass and force of the structure named from the
// step named on: a diagnostic switch that changes the solution.
TEST_F(Totals, TraceScalingFromAStepOn) {
    traceEntry("SUMFAM", {0, 0, 0, 3, 1, 0}, 2.0);
    SUMFAM(1, 2);
    EXPECT_NEAR(SUMWRK.TOTFOR(3), -9810000.4, 0.05);
    SUMFAM(1, 3);
    EXPECT_NEAR(SUMWRK.TOTFOR(3), -2 * 9810000.4, 0.1);
    EXPECT_EQ(EQNTRM.STFMAT(1, 1), 2.0E6);
    SUMFAM(2, 3);  // another structure: not scaled
    EXPECT_EQ(SUMWRK.TOTFOR(3), 0.0);
}

TEST_F(Totals, RockersAtThePinAndAtTheBargeCentre) {
    RKRDAT.NUMROK = 1;
    RKRDAT.ROKSMT(1, 1) = RKRDAT.ROKSMT(2, 2) = RKRDAT.ROKSMT(3, 3) = 1000.0;
    for (int i = 4; i <= 6; ++i) RKRDAT.ROKSMT(i, i) = 500.0;
    for (int i = 1; i <= 3; ++i) RKRDAT.RPREF(i, i) = 1.0;
    RKRDAT.POSNRP(1) = 2.0;
    TSTEP.RPIN(1) = 2.0, TSTEP.RPIN(3) = 1.0;
    STRDAT.POSN(1, 2) = 5.0;
    RKRDAT.NROKIN = 2;
    SUMFAM(4, 1);
    // Weight 1000 g at the pin 1 above the centre: no moment about it in X, Y.
    EXPECT_NEAR(EQNTRM.RTOTF(1)(3), -1000.0 * kG, 1e-6);
    EXPECT_EQ(EQNTRM.RTOTF(2)(3), EQNTRM.RTOTF(1)(3));
    EXPECT_NEAR(EQNTRM.RTOTF(1)(5), 0.0, 1e-9);
    EXPECT_NEAR(EQNTRM.RGLMM(1)(5, 1), -1000.0, 1e-9);  // the centre 1 below the pin
    // Freedom 5 cleared before the move: moved from the pin (2, 0, 1) to the barge centre (5, 0, 0).
    EXPECT_NEAR(EQNTRM.RBTOTF(3), -1000.0 * kG, 1e-6);
    EXPECT_NEAR(EQNTRM.RBTOTF(5), 3.0 * -1000.0 * kG, 1e-6);  // the weight 3 behind the barge centre
    EXPECT_EQ(EQNTRM.RBGLMM(1, 1), 1000.0);
}

// ---------------------------------------------------------------- flotation hydrostatics

TEST_F(Structure, FlotationTubeThroughTheSurface) {
    node(1, {0, 0, -5}), node(2, {10, 0, 5});
    geometry(1, {1.0, 0.05, 0, 0, 0, 0.7, 1.0});
    element(1, model::kTUBE, 1, 2, 0, 1, 1);
    int ncs = 0;
    HFTUBE(1, 1, ncs, zmax, zmin, 1);
    EXPECT_EQ(ncs, 5);
    const WaterplaneSums& s = WPLSUM;
    EXPECT_NEAR(s(1), 55877.7, 0.1);
    EXPECT_NEAR(s(3), -140218, 1);
    EXPECT_NEAR(s(4), -139869, 1);
    EXPECT_NEAR(s(5), 1.1107, 1e-4);  // the ellipse pi/4 D^2 / sin 45
    EXPECT_NEAR(s(5), kPiSp / 4 * std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(s(7), 5.5536, 1e-4);
    EXPECT_NEAR(s(8), 0.069420, 1e-5);
    EXPECT_NEAR(s(9), 27.9069, 1e-3);
    EXPECT_NEAR(s(11), s(5), 1e-12);
    EXPECT_NEAR(s(21), s(3), 1e-9);
    EXPECT_EQ(FRCSUM.HSTF(3), 0.0);  // the chain adds it (factors 1)
    HYDFAC.FACDRG(1) = HYDFAC.FACAMS(1) = 0.0;
    HFTUBE(1, 1, ncs, zmax, zmin, 1);
    EXPECT_NEAR(FRCSUM.HSTF(3), s(1), 1e-9);  // skipping its chain, the tube adds it itself
    EXPECT_NEAR(FRCSUM.HSTF(5), s(3), 1e-9);
}

// A vertical tube through the surface: its own second moments go to words 8 and 9
// as about the X and Y directions; a submerged one adds nothing to the waterplane.
TEST_F(Structure, FlotationVerticalAndSubmergedTubes) {
    node(1, {2, 3, -5}), node(2, {2, 3, 5}), node(3, {0, 0, -20}), node(4, {0, 4, -20});
    geometry(1, {1.0, 0.05, 0, 0, 0, 0.7, 1.0});
    element(1, model::kTUBE, 1, 2, 0, 1, 1);
    element(2, model::kTUBE, 3, 4, 0, 1, 1);
    int ncs = 0;
    HFTUBE(1, 1, ncs, zmax, zmin, 1);
    EXPECT_EQ(ncs, 4);
    const double a = kPiSp / 4, I = kPiSp / 64;
    EXPECT_NEAR(WPLSUM(5), a, 1e-9);
    EXPECT_NEAR(WPLSUM(8), a * 9 + I, 1e-9);
    EXPECT_NEAR(WPLSUM(9), a * 4 + I, 1e-9);
    EXPECT_NEAR(WPLSUM(10), -a * 6, 1e-9);
    EXPECT_NEAR(WPLSUM(1), kRhoW * kG * a * 5, 1e-6);
    EXPECT_NEAR(WPLSUM(4), -2.5 * WPLSUM(1), 1e-6);
    const double w6 = WPLSUM(6), s11 = WPLSUM(11), s22 = WPLSUM(22);
    HFTUBE(1, 2, ncs, zmax, zmin, 1);
    EXPECT_EQ(ncs, 8);
    EXPECT_EQ(WPLSUM(5), 0.0);
    EXPECT_EQ(WPLSUM(6), w6);  // left as the previous tube left it
    EXPECT_EQ(WPLSUM(11), s11);
    EXPECT_NEAR(WPLSUM(22), s22 - 20 * WPLSUM(1), 1e-6);
}

TEST_F(Structure, FlotationSphereAndBuoy) {
    node(1, {2, 3, 0});
    geometry(1, {2.0, 0.02, 0, 0, 0, 0.3, 1.0});
    element(1, model::kSPHE, 1, 0, 0, 1, 1);
    int ncs = 0;
    HFSPHE(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 5);
    EXPECT_NEAR(SECPRP.AREA, kPiSp, 1e-12);
    EXPECT_NEAR(SECPRP.VOL, 2.0944, 1e-4);
    EXPECT_NEAR(SECPRP.ZB, -0.375, 1e-12);
    EXPECT_NEAR(WPLSUM(9), 4 * kPiSp + kPiSp / 4, 1e-9);
    EXPECT_NEAR(WPLSUM(2), 3 * WPLSUM(1), 1e-9);

    // A buoy of rho pi / 6 is a sphere of diameter 1.
    fresh();
    SetUp();
    MATTAB.MATP1(1) = kRhoW * kPiSp / 6.0;
    zmax = -1e30, zmin = 1e30;
    node(1, {0, 0, 0});
    element(1, model::kPBOY, 1, 0, 0, 1, 0);
    HFPBOY(1, 1, ncs, zmax, zmin);
    EXPECT_EQ(ncs, 5);
    EXPECT_NEAR(zmax - zmin, 1.0, 1e-6);
    EXPECT_NEAR(SECPRP.AREA, kPiSp / 4, 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(3), kRhoW * kG * kPiSp / 12, 1e-3);  // half its displacement
}

TEST_F(Structure, FlotationSumTakesThreeKinds) {
    ElementWork& w = ELMWRK;
    for (int i = 1; i <= 6; ++i) w.TRN6(i, i) = 1.0;
    w.HSTL(3) = 5.0, w.DRGL(1) = 2.0, w.SLML(3) = 9.0, w.ADDL(1, 1) = 4.0;
    SSGNRF(1, 1);
    EXPECT_EQ(FRCSUM.HSTF(3), 5.0);
    EXPECT_EQ(FRCSUM.DRGF(1), 2.0);
    EXPECT_EQ(FRCSUM.SLMF(3), 0.0);
    EXPECT_EQ(FRCSUM.ADDM(1, 1), 0.0);
}

// ---------------------------------------------------------------- element loops

struct Visits {
    std::vector<ElementVisit> list;
    static void hook(const ElementVisit& v, void* context) { static_cast<Visits*>(context)->list.push_back(v); }
};

TEST_F(Structure, MixedStructureInBothLoops) {
    const double hstf[6] = {0, 0, 130978.7, 210728.1, -355875.2, 0};
    for (double factor : {1.0, 0.0}) {
        fresh();
        SetUp();
        mixedStructure();
        HYDFAC.FACDRG(1) = HYDFAC.FACAMS(1) = factor;
        Visits visits;
        launchElementLoop(1, zmax, zmin, &Visits::hook, &visits);
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), hstf[i - 1], 0.2) << "launch " << factor << " " << i;
        ASSERT_EQ(visits.list.size(), 3u);
        EXPECT_EQ(visits.list[0].type, model::kTUBE);
        EXPECT_EQ(visits.list[0].NCS, 8);
        EXPECT_EQ(visits.list[0].chainRan, factor > 0.0);
        EXPECT_TRUE(visits.list[1].chainRan);  // the launch sphere has no factor test
        EXPECT_EQ(visits.list[2].NCS, 8);
        EXPECT_NEAR(zmin, -10.5, 1e-12);

        FRCSUM = ForceSums{};
        clearWaterplaneSums();
        visits.list.clear();
        flotationElementLoop(1, 1, zmax, zmin, &Visits::hook, &visits);
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(FRCSUM.HSTF(i), hstf[i - 1], 0.2) << "flotation " << factor << " " << i;
        EXPECT_NEAR(WPLSUM(20), 210728.1, 0.2);
        EXPECT_NEAR(WPLSUM(21), -355875.2, 0.2);
        EXPECT_NEAR(WPLSUM(22), -1030388.6, 0.3);
        for (int k = 11; k <= 16; ++k) EXPECT_EQ(WPLSUM(k), 0.0) << k;
        ASSERT_EQ(visits.list.size(), 3u);
        EXPECT_EQ(visits.list[1].chainRan, factor > 0.0);  // the flotation sphere takes the tube test
    }
}

TEST_F(Structure, PlatesOnEveryMirrorCopyOthersOnce) {
    node(1, {0, 1, -1}), node(2, {1, 1, -1}), node(3, {1, 2, -1}), node(4, {0, 2, -1});
    node(5, {0, 0, -5}), node(6, {1, 0, -5}), node(7, {1, 0, -4});
    geometry(1, {1.0, 0.05, 0, 0, 0, 1, 1});
    element(1, model::kQPPL, 1, 4, 3, 2, 1);
    element(2, model::kTRAP, 5, 6, 7, 0, 1);
    element(3, model::kBEAM, 5, 6, 0, 0, 1);
    STRDAT.ISYMX(1) = 2, STRDAT.ISYMY(1) = 2;
    Visits visits;
    launchElementLoop(1, zmax, zmin, &Visits::hook, &visits);
    int plates = 0, others = 0;
    for (const ElementVisit& v : visits.list) (v.type == model::kQPPL ? plates : others)++;
    EXPECT_EQ(plates, 4);
    EXPECT_EQ(others, 2);
    // The four copies of a plate of area 1 at depth 1 give four times its buoyancy.
    EXPECT_NEAR(FRCSUM.HSTF(3), 4 * kRhoW * kG * 6 * sp(0.1666667), 1e-3);
    EXPECT_NEAR(FRCSUM.HSTF(4), 0.0, 1e-6);
    visits.list.clear();
    flotationElementLoop(1, 1, zmax, zmin, &Visits::hook, &visits);
    ASSERT_EQ(visits.list.size(), 6u);  // TRAP and BEAM handed over without loads
    EXPECT_EQ(visits.list[1].type, model::kTRAP);
    EXPECT_EQ(visits.list[1].NCS, 0);
}

// Structures 2 and 3 take their elements after those of the structures before.
TEST_F(Structure, SecondStructureTakesItsOwnElements) {
    mixedStructure();
    STRDAT.NSTRUC = 2;
    STRDAT.NELS(1) = 2, STRDAT.NELS(2) = 1;
    TSTEP.XREF(1, 2) = TSTEP.YREF(2, 2) = TSTEP.ZREF(3, 2) = 1.0;
    Visits visits;
    launchElementLoop(2, zmax, zmin, &Visits::hook, &visits);
    ASSERT_EQ(visits.list.size(), 1u);
    EXPECT_EQ(visits.list[0].IJ2, 3);
    EXPECT_EQ(visits.list[0].type, model::kPBOY);
}

// ---------------------------------------------------------------- DUMP

TEST_F(Structure, DumpOnlyWhenAskedAndFiltered) {
    mixedStructure();
    launchElementLoop(1, zmax, zmin);
    EXPECT_EQ(count("DETAILED DIAGNOSTICS"), 0);
    JOBCOM.IOPT(opt::TRCE) = 1;  // the option without an entry
    launchElementLoop(1, zmax, zmin);
    EXPECT_EQ(count("DETAILED DIAGNOSTICS"), 0);

    fresh();
    SetUp();
    mixedStructure();
    traceEntry("DUMP", {0, 0, 0, 0, 0, 0});
    launchElementLoop(1, zmax, zmin);
    EXPECT_EQ(count("DETAILED DIAGNOSTICS"), 3);

    fresh();
    SetUp();
    mixedStructure();
    traceEntry("DUMP", {0, 4, 0, 0, 0, 0});
    launchElementLoop(1, zmax, zmin);
    launchElementLoop(1, zmax, zmin);
    int blocks = 0;
    for (const std::string& l : listing())
        if (l.find("DETAILED DIAGNOSTICS OF EACH ELEMENT ON STRUCTURE") != std::string::npos) {
            ++blocks;
            EXPECT_EQ(l[0], '1') << l;
        }
    EXPECT_EQ(blocks, 2);  // the tube, once per pass
    EXPECT_EQ(count("    1    0    8"), 2);  // element 1, record word 3, immersion code 8
    EXPECT_EQ(count("A T   R P I N"), 0);

    // Immersion-code filter: the three elements are all submerged (8), none dry (7).
    for (const auto& [code, blocksWanted] : {std::pair{8, 3}, std::pair{7, 0}}) {
        fresh();
        SetUp();
        mixedStructure();
        traceEntry("DUMP", {1, 0, code, 0, 0, 0});
        launchElementLoop(1, zmax, zmin);
        EXPECT_EQ(count("DETAILED DIAGNOSTICS"), blocksWanted) << code;
    }
    fresh();
    SetUp();
    mixedStructure();
    traceEntry("DUMP", {0, 4, 0, 0, 0, 0});

    // Carried at the rocker pin: the element's forces also at the pin.
    RKRDAT.NCNPT = 1;
    launchElementLoop(1, zmax, zmin);
    EXPECT_EQ(count("A T   R P I N"), 1);
}

}  // namespace
}  // namespace osk::loadtest
