// The small-displacement stability report: the verdict of a stiffness mode, the
// ballast shares, the restraint axis, the coupling note and what a second
// structure gets.
#include "flotation/smallstability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flooding/fldtables.h"
#include "flot_fixture.h"
#include "flotation/hydrostatics.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"

namespace osk {
namespace {

TEST(StabilityWord, ThresholdsPerMode) {
    struct Case {
        int k;
        double perWeight;
        int flag;
        const char* word;
    };
    const Case cases[] = {
        {3, 0.0005, 1, " NEUTRAL  "},  {3, 0.0006, 1, " STABLE   "}, {3, -0.0006, 1, "*UNSTABLE*"},
        {1, -0.0005, 1, " NEUTRAL  "}, {4, 0.005, 1, " NEUTRAL  "},  {5, 0.006, 1, " STABLE   "},
        {6, -0.006, 1, "*UNSTABLE*"},  {4, 0.0006, 1, " NEUTRAL  "},  {3, 0.3, 0, " NEUTRAL  "},
        {6, -2.0, 0, " NEUTRAL  "},
    };
    const double W = 2.6341E+06;
    for (const Case& c : cases)
        EXPECT_EQ(stabilityWord(c.k, c.perWeight * W, W, c.flag), c.word)
            << "mode " << c.k << " at " << c.perWeight << " W, flag " << c.flag;
}

// An equilibrium record of a structure of weight 1000 (mass 1000 / g) with a
// diagonal stiffness and no waterplane.
class StabilityReportTest : public flottest::FlotFixture {
protected:
    void SetUp() override {
        FlotFixture::SetUp();
        STRDAT.NSTRUC = 2;
        NANAL = 1;
        NADEFS(1, 1) = 1;
        for (int s = 1; s <= 2; ++s) STRDAT.SMASS(s) = 1000.0 / MODCON.GRAVTY;
        for (int i = 1; i <= 6; ++i) GLSTF(i, i) = 10.0 * i;
    }
    int count(const std::string& text) {
        int n = 0;
        for (const auto& l : listing())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(StabilityReportTest, BallastShares) {
    struct Case {
        const char* name;
        int members;
        double B, used;
        const char* unused;
        const char* enclosed;
    };
    const Case cases[] = {
        {"a quarter used", 2, 1000.0, 250.0, "MEMBERS( 75 PER CENT OF TOTAL)         UNUSED BALLAST =  7.5000E+02",
         "WATER     ( 25 PER CENT OF TOTAL)           USED BALLAST =  2.5000E+02"},
        {"no buoyancy to share", 1, 0.0, 0.0, "MEMBERS(  0 PER CENT OF TOTAL)         UNUSED BALLAST =  0.0000E+00",
         "WATER     (  0 PER CENT OF TOTAL)           USED BALLAST ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        SetUp();
        NCFMEM(1, 1) = c.members;
        TOTCFB(1) = c.B;
        BALTOT(1) = -c.used;
        PRINFP(1, 1, 1, 1, 1, 1);
        EXPECT_EQ(count(c.unused), 1);
        EXPECT_EQ(count(c.enclosed), 1);
        EXPECT_EQ(count("NO CONTROL FLOODED MEMBERS"), 0);
    }
}

// A restraint about X removes the X moment it carries and prints it.
TEST_F(StabilityReportTest, RestraintAxis) {
    FLTHYD.RESFOR(4) = 0.01;
    FLTHYD.RESFOR(5) = 0.02;
    RVEC(1, 1) = 1.0;
    PRINFP(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(count("RESIDUAL MOMENTS =               0.000       2.000       0.000"), 1);
    EXPECT_EQ(count("       RESTRAINT MOMENT =   1.000E+01"), 1);
    EXPECT_EQ(count("AXIS              THETA =   0.000"), 1);
    // Without a restraint the moments print in full.
    fresh();
    SetUp();
    FLTHYD.RESFOR(4) = 0.01;
    PRINFP(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(count("RESIDUAL MOMENTS =               1.000       0.000       0.000"), 1);
    EXPECT_EQ(count("RESTRAINT MOMENT"), 0);
}

// One coupled pair is enough for the note; a second structure reads its own
// block, prints no restraint lines and gets no mode page.
TEST_F(StabilityReportTest, CouplingNoteAndSecondStructure) {
    PRINFP(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(count("SIGNIFICANT COUPLING"), 0);
    EXPECT_EQ(count("S M A L L   D I S P L A C E M E N T"), 1);

    fresh();
    SetUp();
    GLSTF(2, 4) = GLSTF(4, 2) = 5.0;  // 5 > 0.1 sqrt(20^2 + 40^2) = 4.47
    PRINFP(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(count("SIGNIFICANT COUPLING"), 1);

    fresh();
    SetUp();
    RVEC(1, 1) = 1.0;
    for (int i = 1; i <= 6; ++i) GLSTF(6 + i, 6 + i) = 10.0 * i;
    GLSTF(7, 9) = GLSTF(9, 7) = 100.0;
    PRINFP(1, 1, 1, 1, 1, 2);
    EXPECT_EQ(count("SIGNIFICANT COUPLING"), 1);
    EXPECT_EQ(count("RESTRAINT MOMENT"), 0);
    EXPECT_EQ(count("5.WEIGHT OF STRUCTURE AND BALLAST"), 1);
    EXPECT_EQ(count("S M A L L   D I S P L A C E M E N T"), 0);
}

// The modes are found at the waterplane centroid in its principal axes: a
// vertical spring k at 2 forward of the centre of gravity (K33 = k, K35 = -2k,
// K55 = 4k there) is a pure heave of k at the centroid, not the coupled pair
// 0 and 5k; a pitch stiffness turned by a waterplane angle of 90 degrees
// becomes a roll stiffness.
TEST_F(StabilityReportTest, ModesAtTheWaterplaneCentroid) {
    struct Case {
        const char* name;
        double cx, phi;
        double k33, k35, k44, k55;
        const char* heave;
        const char* roll;
        const char* pitch;
    };
    const Case cases[] = {
        {"spring off the centre of gravity", 2.0, 0.0, 1000.0, -2000.0, 0.0, 4000.0, "      1.000", "       0.00",
         "       0.00"},
        {"principal axes turned", 0.0, 90.0 / flottest::kDeg, 0.0, 0.0, 0.0, 3000.0, "      0.000", "       3.00",
         "       0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        SetUp();
        for (int i = 1; i <= 6; ++i) GLSTF(i, i) = 0.0;
        GLSTF(3, 3) = c.k33, GLSTF(3, 5) = GLSTF(5, 3) = c.k35, GLSTF(4, 4) = c.k44, GLSTF(5, 5) = c.k55;
        FLTHYD.TLAREA = 1.0, FLTHYD.CENARX = c.cx, FLTHYD.PHIWP = c.phi;
        PRINFP(1, 1, 1, 1, 1, 1);
        std::vector<std::string> values;
        for (const auto& l : listing())
            if (l.size() > 52 && (l.find(" STABLE   ") == 42 || l.find(" NEUTRAL  ") == 42)) values.push_back(l.substr(30, 11));
        ASSERT_EQ(values.size(), 6u);
        EXPECT_EQ(values[2], c.heave);
        EXPECT_EQ(values[3], c.roll);
        EXPECT_EQ(values[4], c.pitch);
    }
}

// An unstable heave: its verdict and the analysis message once.
TEST_F(StabilityReportTest, UnstableModeAndItsMessage) {
    GLSTF(3, 3) = -1.0;
    for (int i : {1, 2, 6}) GLSTF(i, i) = 100.0;
    PRINFP(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(count("                            3     -0.001 *UNSTABLE*"), 1);
    EXPECT_EQ(count("NEUTRAL/UNSTABLE MODES MEAN"), 1);
}

}  // namespace
}  // namespace osk
