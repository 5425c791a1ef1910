// Flooded compartments and entrapped air of the flotation analysis, on a
// structure at rest placed by the node position rule (identity axes), against
// closed forms, Boyle's law solved in the test and a numerical integration of the
// water in an inclined tube.
#include <cmath>
#include <algorithm>
#include <vector>
#include <string>

#include <fstream>
#include <iterator>

#include "flooding/compartments.h"
#include "jobcontrol/prelim.h"
#include "platform/recfile.h"
#include "flooding_fixture.h"
#include "water_oracle.h"
#include "loads/elmwrk.h"

namespace osk::floodtest {
namespace {

const double kG = static_cast<double>(9.81f);

class Compartments : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        place();
    }
    void again() {
        fresh();
        place();
    }
    // Structure 1 at rest: identity axes, centre of gravity and position at cg.
    void place(double cgx = 0.0, double cgy = 0.0) {
        JOBCOM.IPROG = 2;
        STRDAT.NSTRUC = 1;
        for (int i = 1; i <= 3; ++i) {
            TSTEP.XREF(i, 1) = i == 1 ? 1.0 : 0.0;
            TSTEP.YREF(i, 1) = i == 2 ? 1.0 : 0.0;
            TSTEP.ZREF(i, 1) = i == 3 ? 1.0 : 0.0;
        }
        STRDAT.CGST(1, 1) = STRDAT.POSN(1, 1) = cgx;
        STRDAT.CGST(2, 1) = STRDAT.POSN(2, 1) = cgy;
        water_ = material(1, kRho);
    }
    // A flooded tube of member k between two points, inner diameter din (wall 0),
    // holding pfl per cent (TUBE) or air of pfl per cent (ETUB).
    int flooded(int k, int type, const double (&a)[3], const double (&b)[3], double din, double pfl) {
        const int n1 = node(100 + 2 * k, a[0], a[1], a[2]);
        const int n2 = node(101 + 2 * k, b[0], b[1], b[2]);
        const int g = geometry(k, model::kTUBE, {din, 0.0});
        const int e = ++MODCON.MAXE;
        ELMTAB.ELEM(1, e) = n1;
        ELMTAB.ELEM(2, e) = n2;
        ELMTAB.ELEM(3, e) = k;
        ELMTAB.ELEM(4, e) = water_;
        ELMTAB.ELEM(5, e) = g;
        ELMTAB.ELEM(6, e) = type;
        FLTPFL(k) = pfl;
        return e;
    }
    static void clearSums() {
        FRCSUM.HSTF.fill(0.0);
        WPLSUM.fill(0.0);
        BALTOT.fill(0.0);
    }
    int water_ = 0;
};

// Inner diameter 1.0, length 10, at 45 degrees from its lower end at (0, 0, -10),
// 50 per cent: V = 7.853980, VF = 3.926990.  The level lies between the end faces
// (case 5, a closed form: no immersion routine runs, SECPRP 1 keeps V): 3.535534
// above the lower end centre; centre 1.781025 along X and 1.763348 up; ellipse
// area pi/4 / sin 45 = 1.110721, I1 = A d^2/16 = 0.0694200, I2 = I1 / sin^2 =
// 0.1388401.
TEST_F(Compartments, InclinedTubeLevelBetweenTheEndFaces) {
    const double a = std::atan(1.0);
    const double top[3] = {10.0 * std::cos(a), 0.0, -10.0 + 10.0 * std::sin(a)};
    const int e = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, top, 1.0, 50.0);
    trace("CONFLD", 3);
    CONFLD(1, e);
    const std::string log = traced();
    EXPECT_NE(log.find(" NCS VA V VF  5"), std::string::npos);
    EXPECT_EQ(log.find(" PASS"), std::string::npos);  // no iteration
    const double V = kPi / 4.0 * 10.0;
    EXPECT_NEAR(SECPRP.VOL, V, 1e-12);
    EXPECT_NEAR(SECPRP.XW, 3.535534, 1e-6);  // free-surface centre: the level's distance at 45 degrees
    EXPECT_NEAR(SECPRP.XB, 1.781025, 1e-6);
    EXPECT_NEAR(SECPRP.ZB + 10.0, 1.763348, 1e-6);
    EXPECT_NEAR(SECPRP.AREA, 1.110721, 1e-6);
    EXPECT_NEAR(SECPRP.XXI, 0.0694200, 1e-7);
    EXPECT_NEAR(SECPRP.YYI, 0.1388401, 1e-7);
    // The water below that level, integrated over the tube.
    const Body body = integrateWater(0.0, -10.0, a, 0.5, 10.0, -10.0 + 3.535534);
    EXPECT_NEAR(body.volume, 0.5 * V, 1e-5);
    EXPECT_NEAR(SECPRP.XB, body.x, 1e-5);
    EXPECT_NEAR(SECPRP.ZB, body.z, 1e-5);
    // Its weight and moments.
    const double F = -kG * kRho * 0.5 * V;
    EXPECT_NEAR(FRCSUM.HSTF(3), F, 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(5), -F * SECPRP.XB, 1e-6);
    EXPECT_NEAR(WPLSUM(4), F * SECPRP.ZB, 1e-6);
    EXPECT_NEAR(WPLSUM(5), 1.110721, 1e-6);
    EXPECT_NEAR(WPLSUM(8), 0.0694200, 1e-7);  // along X: Ixx = I1
    EXPECT_NEAR(WPLSUM(9), 0.1388401, 1e-7);
    EXPECT_NEAR(WPLSUM(14), -0.0694200, 1e-7);
}

// The iterated cases (water only in the lower end's wedge, reaching the upper
// end's wedge, a tube nearly horizontal) stop within 1 % of V of the water asked
// for; the centre they report is that of the water body of their last pass, as the
// integration finds it at the level holding that volume.
TEST_F(Compartments, IteratedCasesHoldTheirWater) {
    struct Case {
        double degrees, pfl;
    } cases[] = {{20.0, 2.0}, {20.0, 97.0}, {3.0, 40.0}, {60.0, 1.0}, {60.0, 99.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees " + std::to_string(c.pfl) + " per cent");
        again();
        const double a = c.degrees / 57.29578;
        const double top[3] = {10.0 * std::cos(a), 0.0, -10.0 + 10.0 * std::sin(a)};
        const int e = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, top, 1.0, c.pfl);
        CONFLD(1, e);
        const double V = kPi / 4.0 * 10.0, VF = 0.01 * c.pfl * V;
        EXPECT_NEAR(-FRCSUM.HSTF(3), kG * kRho * VF, 1e-6);  // the weight of the water asked for
        EXPECT_LT(std::fabs(SECPRP.VOL - VF), 0.01 * V);
        EXPECT_GT(SECPRP.AREA, 0.0);
        double lo = -10.6, hi = -10.0 + 10.0 * std::sin(a) + 0.6;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (integrateWater(0.0, -10.0, a, 0.5, 10.0, mid).volume < SECPRP.VOL ? lo : hi) = mid;
        }
        const Body body = integrateWater(0.0, -10.0, a, 0.5, 10.0, 0.5 * (lo + hi));
        EXPECT_NEAR(SECPRP.ZB, body.z, 1e-3);
        EXPECT_NEAR(SECPRP.XB, body.x, 1e-3);
    }
}

TEST_F(Compartments, HorizontalAndVerticalTubes) {
    // Horizontal, axis at -10, 50 per cent: the first shift puts the level at the
    // axis, so the water is the lower half-cylinder exactly: centre 4r/(3 pi) =
    // 0.212207 below the axis, free surface 1.0 x 10.
    int e = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, {10.0, 0.0, -10.0}, 1.0, 50.0);
    CONFLD(1, e);
    EXPECT_NEAR(SECPRP.ZB, -10.0 - 4.0 * 0.5 / (3.0 * M_PI), 1e-6);
    EXPECT_NEAR(SECPRP.XB, 5.0, 1e-9);
    EXPECT_NEAR(SECPRP.AREA, 10.0, 1e-6);
    EXPECT_NEAR(SECPRP.VOL, 0.5 * kPi / 4.0 * 10.0, 1e-6);

    // Vertical from -10 to 0, 50 per cent: the full circle, the centre half the
    // column above the lower end, I1 = I2 = pi d^4 / 64.
    again();
    e = flooded(1, model::kTUBE, {1.0, 2.0, -10.0}, {1.0, 2.0, 0.0}, 1.0, 50.0);
    CONFLD(1, e);
    EXPECT_NEAR(SECPRP.AREA, kPi / 4.0, 1e-12);
    EXPECT_NEAR(SECPRP.ZB, -10.0 + 2.5, 1e-12);
    EXPECT_EQ(SECPRP.XB, 1.0);
    EXPECT_EQ(SECPRP.YB, 2.0);
    EXPECT_NEAR(SECPRP.XXI, kPi / 64.0, 1e-12);
    EXPECT_NEAR(SECPRP.YYI, kPi / 64.0, 1e-12);
}

TEST_F(Compartments, EmptyAndOverfullTubes) {
    // 0.005 per cent: nothing.
    int e = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, {10.0, 0.0, -5.0}, 1.0, 0.005);
    CONFLD(1, e);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.HSTF(i), 0.0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(BALTOT(i), 0.0);
    EXPECT_EQ(SECPRP.AREA, 0.0);

    // 150 per cent: warning 2, the tube full, no free surface.
    again();
    e = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, {10.0, 0.0, -5.0}, 1.0, 150.0);
    CONFLD(1, e);
    EXPECT_EQ(NWARN, 1);
    EXPECT_TRUE(listed(" **** WARNING **** PERCENTAGE FLOODED GREATER THAN 100 PER CENT - REDUCED TO 100"));
    const double V = kPi / 4.0 * std::sqrt(125.0);
    EXPECT_NEAR(FRCSUM.HSTF(3), -kG * kRho * V, 1e-6);
    EXPECT_NEAR(SECPRP.XB, 5.0, 1e-12);
    EXPECT_NEAR(SECPRP.ZB, -7.5, 1e-12);
    EXPECT_EQ(WPLSUM(5), 0.0);
    EXPECT_EQ(BALTOT(5), 0.0);
}

// Two flooded elements on one structure add up; the moments are about the centre
// of gravity at (2, 1).
TEST_F(Compartments, TwoElementsAddUp) {
    auto make = [&](bool first, bool second) {
        again();
        place(2.0, 1.0);
        const int a = flooded(1, model::kTUBE, {0.0, 0.0, -10.0}, {7.0, 3.0, -6.0}, 1.0, 30.0);
        const int b = flooded(2, model::kTUBE, {4.0, -2.0, -12.0}, {4.0, 6.0, -12.0}, 0.8, 60.0);
        if (first) CONFLD(1, a);
        if (second) CONFLD(1, b);
    };
    struct Sums {
        double hstf[6], wpl[3], bal[10];
    };
    auto take = [] {
        Sums s{};
        for (int i = 0; i < 6; ++i) s.hstf[i] = FRCSUM.HSTF(i + 1);
        for (int i = 0; i < 3; ++i) s.wpl[i] = WPLSUM(14 + i);
        for (int i = 0; i < 10; ++i) s.bal[i] = BALTOT(i + 1);
        return s;
    };
    make(true, false);
    const Sums one = take();
    const double F = WPLSUM(1), xb = SECPRP.XB, yb = SECPRP.YB;
    EXPECT_NEAR(one.hstf[2], F, 1e-9);
    EXPECT_NEAR(one.hstf[3], F * (yb - 1.0), 1e-9);
    EXPECT_NEAR(one.hstf[4], -F * (xb - 2.0), 1e-9);
    make(false, true);
    const Sums two = take();
    make(true, true);
    const Sums both = take();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(both.hstf[i], one.hstf[i] + two.hstf[i], 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(both.wpl[i], one.wpl[i] + two.wpl[i], 1e-12);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(both.bal[i], one.bal[i] + two.bal[i], 1e-9);
    EXPECT_NE(one.bal[4], 0.0);
    EXPECT_NE(one.wpl[2], 0.0);  // the first tube runs obliquely in plan: it has an Ixy
    EXPECT_EQ(two.wpl[2], 0.0);  // the second runs along Y: none
}

// ENTRAP, the vertical example in ENGLISH units: 10 ft, inner diameter 0.9 ft, air
// 100 per cent, closed end at z = 0.  ZATMOS = -1.0347 x 32.2 = -33.31734;
// QTERM = sqrt(33.31734^2 + 4 x 6.361721 x 33.31734 / 0.6361721) = 49.42407;
// level (0 + 33.31734 - 49.42407) / 2 = -8.053365; FLOSS ((-33.31734)/49.42407 +
// 1) / 2 = 0.162944; water 1.946635 of 10 ft: 19.4663 %; 1 / 0.805337 = 1.241717 atm.
TEST_F(Compartments, EntrappedAirTheVerticalExample) {
    JOBCOM.NUNITS = 1;
    MODCON.GRAVTY = static_cast<double>(32.2f);
    MODCON.RHOW = 1.988;
    MATTAB.MATP1(water_) = 1.988;
    const int e = flooded(1, model::kETUB, {0.0, 0.0, -10.0}, {0.0, 0.0, 0.0}, 0.9, 100.0);
    double pratm = -1.0, pct = -1.0;
    trace("ENTRAP", 3);
    ENTRAP(1, e, pratm, pct);
    const std::string log = traced();
    EXPECT_NE(log.find(" NCS  4"), std::string::npos);
    EXPECT_NE(log.find("-3.331734E+01"), std::string::npos);  // ZATMOS
    EXPECT_NE(log.find("4.942407E+01"), std::string::npos);   // QTERM
    const double zatmos = -33.31734;
    const double level = 2.0 * SECPRP.ZB + 10.0;  // the water column's centre is half way up
    EXPECT_NEAR(level, -8.053365, 1e-6);
    EXPECT_NEAR(0.0 - zatmos - 2.0 * level, 49.42407, 1e-4);
    EXPECT_NEAR(WPLSUM(5) / (kPi / 4.0 * 0.81), 0.162944, 1e-6);
    EXPECT_NEAR(pct, 19.4663, 1e-4);
    EXPECT_NEAR(pratm, 1.241717, 1e-6);
    EXPECT_EQ(IOUNIT.NFATAL + NWARN, 0);
}

// Vertical, 20 m, inner diameter 0.9, closed end at -5, open end at -25, air 50
// per cent.  The air column La between the closed end and the level holds half
// the tube at one atmosphere: La (1 + (La + 5) / 10.150408) = 0.5 x 20, the head
// of one atmosphere being 1.0347 g.
TEST_F(Compartments, EntrappedAirAgainstBoylesLaw) {
    const int e = flooded(1, model::kETUB, {0.0, 0.0, -25.0}, {0.0, 0.0, -5.0}, 0.9, 50.0);
    double pratm = 0.0, pct = 0.0;
    ENTRAP(1, e, pratm, pct);
    const double head = static_cast<double>(1.0347f) * kG;  // 10.150408
    double lo = 0.0, hi = 20.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid * (1.0 + (mid + 5.0) / head) < 10.0 ? lo : hi) = mid;
    }
    const double La = 0.5 * (lo + hi);
    const double level = 2.0 * SECPRP.ZB + 25.0;
    EXPECT_NEAR(level, -5.0 - La, 1e-9);
    EXPECT_NEAR(level, -10.029866, 1e-6);
    EXPECT_NEAR(pct, 74.8507, 1e-4);
    EXPECT_NEAR(pratm, 1.988124, 1e-6);
    EXPECT_NEAR(FRCSUM.HSTF(3), -kRho * kG * 9.523586, 1e-2);
    EXPECT_NEAR(BALTOT(1), FRCSUM.HSTF(3), 1e-9);
}

TEST_F(Compartments, EntrappedAirErrorsAndADryTube) {
    struct Case {
        double a[3], b[3], din;
        int fatal;
        const char* message;
    } cases[] = {
        // End 2 below end 1.
        {{0.0, 0.0, -5.0}, {0.0, 0.0, -25.0}, 0.9, 1,
         " **** ANALYSIS ERROR **** BALLAST VALVE FOR ENTRAPPED AIR IS AT THE UPPER END OF THE TUBE - ELEMENT    1"},
        // 2 degrees, L = 20 d: the end circles overlap in height.
        {{0.0, 0.0, -20.0}, {20.0 * std::cos(2.0 / 57.29578), 0.0, -20.0 + 20.0 * std::sin(2.0 / 57.29578)}, 1.0, 1,
         " **** ANALYSIS ERROR **** BALLAST TUBE USING ENTRAPPED AIR IS NEAR HORIZONTAL - ELEMENT    1"},
        // 60 degrees, L = 1.1 d: a rise of 0.953 d.
        {{0.0, 0.0, -20.0}, {1.1 * 0.5, 0.0, -20.0 + 1.1 * std::sin(60.0 / 57.29578)}, 1.0, 1,
         " **** SYSTEM LOGIC ERROR 1.1 **** IN ENTRAP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        again();
        const int e = flooded(1, model::kETUB, c.a, c.b, c.din, 50.0);
        double pratm = -1.0, pct = -1.0;
        ENTRAP(1, e, pratm, pct);
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        EXPECT_TRUE(listed(c.message));
        EXPECT_EQ(pratm, -1.0);
        EXPECT_EQ(pct, -1.0);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(FRCSUM.HSTF(i), 0.0);
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(BALTOT(i), 0.0);
        for (int i = 1; i <= 22; ++i) EXPECT_EQ(WPLSUM(i), 0.0);
    }
    EXPECT_TRUE(listed(" CZ D AL    8.6603E-01  1.0000E+00  1.1000E+00"));
    EXPECT_EQ(count(" COUT 1-14"), 1);

    // High above the water: no water, the air at the pressure of its content.
    again();
    const int e = flooded(1, model::kETUB, {0.0, 0.0, 50.0}, {0.0, 0.0, 60.0}, 0.9, 40.0);
    double pratm = -1.0, pct = -1.0;
    ENTRAP(1, e, pratm, pct);
    EXPECT_EQ(pct, 0.0);
    EXPECT_NEAR(pratm, 0.4, 1e-15);
    EXPECT_EQ(FRCSUM.HSTF(3), 0.0);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// Every inclination, fill and depth gives finite sums (no division by a zero
// area, volume or cosine reaches them).
TEST_F(Compartments, SweepGivesFiniteSums) {
    for (double degrees = 0.0; degrees <= 90.0; degrees += 7.5) {
        for (const double pfl : {0.5, 10.0, 49.0, 50.0, 51.0, 90.0, 99.5}) {
            for (const int type : {model::kTUBE, model::kETUB}) {
                again();
                const double a = degrees / 57.29578;
                const double top[3] = {5.0 * std::cos(a), 1.0, -8.0 + 5.0 * std::sin(a)};
                const int e = flooded(1, type, {0.0, 1.0, -8.0}, top, 0.7, pfl);
                double pratm = 0.0, pct = 0.0;
                if (type == model::kTUBE) {
                    CONFLD(1, e);
                } else {
                    ENTRAP(1, e, pratm, pct);
                }
                for (int i = 1; i <= 6; ++i) ASSERT_TRUE(std::isfinite(FRCSUM.HSTF(i))) << degrees << " " << pfl;
                for (int i = 1; i <= 22; ++i) ASSERT_TRUE(std::isfinite(WPLSUM(i))) << degrees << " " << pfl;
                for (int i = 1; i <= 10; ++i) ASSERT_TRUE(std::isfinite(BALTOT(i))) << degrees << " " << pfl;
                ASSERT_TRUE(std::isfinite(pratm) && std::isfinite(pct));
                if (type == model::kETUB && IOUNIT.NFATAL == 0) {
                    EXPECT_GE(pct, 0.0);
                    EXPECT_LE(pct, 100.0 + 1e-9);
                }
            }
        }
    }
}

}  // namespace
}  // namespace osk::floodtest
