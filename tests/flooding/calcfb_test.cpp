// Member properties, flooding schedules, initial state and valve points, against
// volumes worked out by hand (pi = 3.141592, water 1025, METRIC).
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "flooding/fldutil.h"
#include "flooding_fixture.h"
#include "jobcontrol/prelim.h"
#include "model/kernels/rotations.h"
#include "platform/recfile.h"

namespace osk::floodtest {
namespace {

// Inner-diameter circle areas: pi/4 d^2.
const double kArea09 = kPi / 4.0 * 0.81;    // D 1.0, t 0.05: 0.636172
const double kArea11 = kPi / 4.0 * 1.21;    // D 1.2, t 0.05: 0.950332
const double kArea072 = kPi / 4.0 * 0.5184;  // D 0.8, t 0.04: 0.407150
constexpr double kTol = 5e-7;                // the figures are given to 7 significant digits

class Calcfb : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        smallModel();
    }
    void again() {
        fresh();
        smallModel();
    }
};

// D 1.0, t 0.05, nodes 10 apart, cuts 1.0 and 1.5: length 10 - 2.5 = 7.5,
// volume 0.636172 x 7.5 = 4.771293, mass 1025 x 4.771293 = 4890.575.
TEST_F(Calcfb, ControlFloodedTube) {
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "40"})});
    EXPECT_NEAR(CFPROP(6, 1), 7.5, 1e-12);
    EXPECT_NEAR(CFPROP(4, 1), 4.771293, kTol);
    EXPECT_NEAR(CFPROP(4, 1), kArea09 * 7.5, 1e-12);
    EXPECT_NEAR(CFPROP(5, 1), 4890.575, 5e-4);
    EXPECT_NEAR(CFPROP(7, 1), 0.9, 1e-12);
    EXPECT_EQ(CFPROP(8, 1), kRho);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(CFPROP(i, 1), CFPROP(i + 3, 1));  // its own supermember
    for (int i = 9; i <= 13; ++i) EXPECT_EQ(CFPROP(i, 1), 0.0);
    EXPECT_NEAR(TOTCFB(1), static_cast<double>(9.81f) * 4890.575, 5e-3);
    EXPECT_EQ(cfcoor(1, 2, 1), 10.0);
    EXPECT_EQ(cfcoor(3, 1, 1), -10.0);
    EXPECT_NEAR(RCFVAR(1, 1), 0.4 * 4.771293, kTol);
    EXPECT_NEAR(RCFVAR(2, 1), kRho * RCFVAR(1, 1), 1e-9);
    EXPECT_EQ(RCFVAR(3, 1), 0.0);

    // End cuts of 6.0 and 6.0 on 10.0: the full length stays.
    again();
    geometry(5, model::kTUBE, {1.0, 0.05, 0.0, 6.0, 6.0});
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "5", "40"})});
    EXPECT_NEAR(CFPROP(6, 1), 10.0, 1e-12);
    EXPECT_NEAR(CFPROP(4, 1), kArea09 * 10.0, 1e-12);
}

TEST_F(Calcfb, SchedulesAndInitialState) {
    struct Case {
        double timnow;
        std::vector<std::string> fields;
        int row;            // RCFPAR word checked
        double value;       // its value after CALCFB
        double percent;     // initial per cent flooded
    } cases[] = {
        // TIME 0-100 % over 0-0.5 s: the denominator is at least 1 s, flow 4.771293/s.
        {0.0, {"1", "1", "2", "0", "0", "1", "0", "100", "TIME", "0", "0.5"}, 6, 4.771293, 0.0},
        // FLOW rate 0, 0-100 % from 2 s: rate 1.0E-4 x TVOL, finish 2 + 100/1.0E-4/100 = 10002 s.
        {0.0, {"1", "1", "2", "0", "0", "1", "0", "100", "FLOW", "2", "0"}, 5, 10002.0, 0.0},
        // TIME 20-80 % over 2-6 s: before, during and after.
        {1.0, {"1", "1", "2", "0", "0", "1", "20", "80", "TIME", "2", "6"}, 6, 0.6 * 4.771293 / 4.0, 20.0},
        {4.0, {"1", "1", "2", "0", "0", "1", "20", "80", "TIME", "2", "6"}, 6, 0.6 * 4.771293 / 4.0, 50.0},
        {8.0, {"1", "1", "2", "0", "0", "1", "20", "80", "TIME", "2", "6"}, 6, 0.6 * 4.771293 / 4.0, 80.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timnow);
        again();
        TSTEP.TIMNOW = c.timnow;
        runDeck({member("TUBE", c.fields)});
        EXPECT_NEAR(RCFPAR(c.row, 1), c.value, 1e-3);
        EXPECT_NEAR(RCFVAR(1, 1), c.percent / 100.0 * 4.771293, kTol);
        EXPECT_EQ(IOUNIT.NERROR + NWARN, 0);
    }
}

// VTUB D 1.2, t 0.05, 12 m plus an SMEM tube of 6 m: master volume
// 0.950332 x 18 = 17.105969; 25 % flooded: WVOL 4.276492; gas 100 %: AIRF 0.75.
TEST_F(Calcfb, SupermemberTotalsAndValveMember) {
    node(7, 0.0, 0.0, -20.0);
    node(8, 0.0, 0.0, -8.0);
    node(9, 0.0, 0.0, -2.0);
    runDeck({vtub({"1", "7", "8", "0", "0", "2", "25", "100"}), member("SMEM", {"1", "8", "9", "0", "0", "3"})});
    EXPECT_EQ(IOUNIT.NERROR + NWARN, 0);
    EXPECT_NEAR(CFPROP(1, 1), 17.105969, kTol);
    EXPECT_NEAR(CFPROP(1, 1), kArea11 * 18.0, 1e-12);
    EXPECT_NEAR(CFPROP(2, 1), kRho * CFPROP(1, 1), 1e-9);
    EXPECT_NEAR(CFPROP(3, 1), 18.0, 1e-12);
    EXPECT_NEAR(CFPROP(4, 1), kArea11 * 12.0, 1e-12);
    EXPECT_NEAR(CFPROP(4, 2), kArea11 * 6.0, 1e-12);
    EXPECT_EQ(CFPROP(1, 2), 0.0);  // totals stand on the master's row only
    EXPECT_NEAR(RCFVAR(1, 1), 4.276492, kTol);
    EXPECT_NEAR(RCFVAR(3, 1), 0.75, 1e-12);
    EXPECT_EQ(RCFVAR(1, 2), 0.0);  // a supermember tube has no state of its own
    // Gas density: the default 0.00237 x 515.7998 on the flood material.
    EXPECT_NEAR(CFPROP(9, 1), 0.00237 * 515.7998, 1e-6);
    // Valve data of the VTUB geometry; the TUBE geometry of the SMEM row gives no
    // loss coefficient, which becomes 2.5.
    const double valve[] = {0.2, 2.5, 0.15, 2.5};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(CFPROP(10 + i, 1), valve[i], 1e-7);
    EXPECT_EQ(CFPROP(10, 2), 0.0);
    EXPECT_NEAR(CFPROP(11, 2), 2.5, 1e-12);
    EXPECT_NEAR(CFPROP(13, 2), 2.5, 1e-12);
}

// A vertical VTUB from (0, 0, -20) to (0, 0, -8), inner radius 0.55.
TEST_F(Calcfb, ValvePointsOnTheWall) {
    const int off = node(10, 0.5, 0.0, -14.0);  // 0.5 from the axis
    node(11, 0.5, 0.0, -13.0);
    node(12, 0.0, 0.0, -12.0);  // on the axis
    node(7, 0.0, 0.0, -20.0);
    node(8, 0.0, 0.0, -8.0);
    (void)off;
    runDeck({tolerance("VTOL", "0.05"), vtub({"1", "7", "8", "0", "0", "2", "25", "100", "10", "11", "12", "11"})});
    // Flood valve: moved out to 0.55 from the axis at the node's height; DRN =
    // |0.5/0.55 - 1| = 0.0909 above 0.05.
    EXPECT_NEAR(cfcoor(1, 3, 1), 0.55, 1e-12);
    EXPECT_NEAR(cfcoor(2, 3, 1), 0.0, 1e-12);
    EXPECT_NEAR(cfcoor(3, 3, 1), -14.0, 1e-12);
    EXPECT_EQ(cfcoor(1, 4, 1), 0.5);  // the pipe point is the node
    EXPECT_EQ(cfcoor(3, 4, 1), -13.0);
    // Vent valve on the axis: local -z at the node's axial position, DRN = 1.
    double axis[3] = {0.0, 0.0, 12.0}, r[9];
    MEMDCM(axis, r);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(cfcoor(i, 5, 1), (i == 3 ? -12.0 : 0.0) - 0.55 * r[3 * (i - 1) + 2], 1e-12);
    EXPECT_NEAR(std::hypot(cfcoor(1, 5, 1), cfcoor(2, 5, 1)), 0.55, 1e-12);
    EXPECT_EQ(NWARN, 2);
    const std::string warning =
        " **** WARNING **** VALVE POSITION ON ELEMENT NUMBER    3 IS OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION OF"
        " THE RADIUS=";
    EXPECT_TRUE(listed(warning + "     0.091"));
    EXPECT_TRUE(listed(warning + "     1.000"));
    // Each names its valve, the wall node and the member (the work name of an unnamed one).
    EXPECT_TRUE(listed("                   THE FLOOD VALVE OF MEMBER VM000, ITS WALL NODE    10"));
    EXPECT_TRUE(listed("                   THE VENT VALVE OF MEMBER VM000, ITS WALL NODE    12"));

    // No flood valve nodes: the wall point is taken from node 1, on the axis, and
    // the pipe's end is at the valve, not at the model's origin.  No vent: its
    // points stay 0.
    again();
    node(7, 0.0, 0.0, -20.0);
    node(8, 0.0, 0.0, -8.0);
    runDeck({vtub({"1", "7", "8", "0", "0", "2", "25", "100"})});
    EXPECT_NEAR(std::hypot(cfcoor(1, 3, 1), cfcoor(2, 3, 1)), 0.55, 1e-12);
    EXPECT_NEAR(cfcoor(3, 3, 1), -20.0, 1e-12);
    EXPECT_EQ(NWARN, 0);  // no VTOL card: no check
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(cfcoor(i, 4, 1), cfcoor(i, 3, 1)) << i;
        EXPECT_EQ(cfcoor(i, 5, 1), 0.0) << i;
        EXPECT_EQ(cfcoor(i, 6, 1), 0.0) << i;
    }
}

// A supermember of several bores: the VTUB from (0, 0, -20) up to (0, 0, -8) (inner
// radius 0.55), a narrower tube in line above it up to (0, 0, -2) (geometry 4,
// inner radius 0.36) and a side tube from its top 3 m along X (geometry 3, inner
// radius 0.55).  Each wall node is on the wall of the tube nearest to it, at that
// tube's own radius: the points are the nodes themselves, and VTOL finds them on
// the wall.
TEST_F(Calcfb, ValvePointsOnTheNearestTubeOfTheChain) {
    auto chainNodes = [&] {
        node(7, 0.0, 0.0, -20.0);
        node(8, 0.0, 0.0, -8.0);
        node(9, 0.0, 0.0, -2.0);
        node(20, 3.0, 0.0, -8.0);
        node(10, 0.55, 0.0, -14.0);  // on the VTUB's wall
        node(11, 1.0, 0.0, -14.0);
        node(12, 0.0, 0.36, -5.0);  // on the narrower tube's wall
        node(13, 0.0, 0.36, 0.0);
        node(14, 2.0, 0.0, -7.45);  // on the side tube's wall, above its axis
        node(15, 2.0, 0.0, 0.0);
    };
    struct Case {
        const char* what;
        std::vector<std::string> cards;
        int vent;                  // the vent's wall node
        double x, y, z;            // where it stands
        int warnings;              // the side tube's angle to the chain
    } cases[] = {
        {"a narrower tube in line", {member("SMEM", {"1", "8", "9", "0", "0", "4"})}, 12, 0.0, 0.36, -5.0, 0},
        {"a side tube", {member("SMEM", {"1", "8", "20", "0", "0", "3"})}, 14, 2.0, 0.0, -7.45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        chainNodes();
        std::vector<std::string> cards = {tolerance("VTOL", "0.05"),
                                          vtub({"1", "7", "8", "0", "0", "2", "25", "100", "10", "11",
                                                std::to_string(c.vent), std::to_string(c.vent + 1)})};
        cards.insert(cards.end(), c.cards.begin(), c.cards.end());
        runDeck(cards);
        EXPECT_EQ(IOUNIT.NERROR, 0);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_NEAR(cfcoor(1, 3, 1), 0.55, 1e-12);
        EXPECT_NEAR(cfcoor(3, 3, 1), -14.0, 1e-12);
        EXPECT_NEAR(cfcoor(1, 5, 1), c.x, 1e-12);
        EXPECT_NEAR(cfcoor(2, 5, 1), c.y, 1e-12);
        EXPECT_NEAR(cfcoor(3, 5, 1), c.z, 1e-12);
    }
}

// A valve's wall node a few millimetres outside a narrower tube's outer surface by
// its joint with a wider one, as a drawing gives it (rounded to one to four
// decimals per coordinate): the valve's tube is the one whose wall (the steel
// between the inner and outer surface, its end faces beyond its ends) lies nearest
// to the node as its card gives it, worked here from the chain's own geometry.  The
// chains: three tubes of 10, 5 and 10 m, the first its own bore and the other two
// the other, tilted out of the model's axes; straight, bent 30 degrees at each joint,
// or doubled back (two turns of 90 degrees, the third tube coming back beside the
// first, 1 m of sea between their outer surfaces).  The node stands 0.1 or 0.3 m
// from the first joint along the narrower tube's axis, at four places around it.
TEST(ValveNodeTube, TheTubeWhoseWallIsNearestToTheNodeAsGiven) {
    using Vec = std::array<double, 3>;
    auto add = [](const Vec& a, double f, const Vec& b) { return Vec{a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; };
    auto dot = [](const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // The chain's frame: its first direction e, 20 degrees round Z and 10 up; n
    // square to it in the plane of the bends; b square to both.
    const double h = 20.0 * kPi / 180.0, v = 10.0 * kPi / 180.0;
    const Vec e = {std::cos(v) * std::cos(h), std::cos(v) * std::sin(h), std::sin(v)};
    const Vec n = {-std::sin(h), std::cos(h), 0.0};
    const Vec b = {-std::sin(v) * std::cos(h), -std::sin(v) * std::sin(h), std::cos(v)};
    const Vec start = {12.3457, -7.8912, -40.1234};
    struct Bores {
        double narrow, wide;  // outer diameters, 20 mm walls
    } bores[] = {{2.0, 6.0}, {2.0, 3.0}};
    const char* shapes[] = {"straight", "bent", "doubled back"};
    const double turns[3][2] = {{0.0, 0.0}, {30.0, 60.0}, {90.0, 180.0}};  // each tube's heading from e
    const double gaps[] = {0.001, 0.002, 0.005, 0.009, 0.050};
    int rows = 0, onTheNarrower = 0;
    for (const Bores& bore : bores) {
        for (const bool narrowFirst : {true, false}) {
            for (int shape = 0; shape < 3; ++shape) {
                const double first = narrowFirst ? bore.narrow : bore.wide, other = narrowFirst ? bore.wide : bore.narrow;
                const double outer[3] = {first / 2.0, other / 2.0, other / 2.0};
                const double lengths[3] = {10.0, shape == 2 ? bore.narrow / 2.0 + bore.wide / 2.0 + 1.0 : 5.0, 10.0};
                Vec along[3], side[3], corner[4];
                corner[0] = start;
                for (int k = 0; k < 3; ++k) {
                    const double t = k == 0 ? 0.0 : turns[shape][k - 1] * kPi / 180.0;
                    along[k] = add(add(Vec{}, std::cos(t), e), std::sin(t), n);
                    side[k] = add(add(Vec{}, -std::sin(t), e), std::cos(t), n);
                    corner[k + 1] = add(corner[k], lengths[k], along[k]);
                }
                flood::ChainTube chain[3];
                for (std::size_t k = 0; k < 3; ++k) {
                    for (std::size_t i = 0; i < 3; ++i) {
                        chain[k].x1[i] = corner[k][i];
                        chain[k].x2[i] = corner[k + 1][i];
                    }
                    chain[k].dout = 2.0 * outer[k];
                    chain[k].din = chain[k].dout - 0.04;
                }
                // How far p lies from tube k's wall: across it, and beyond an end from its end face.
                auto wallDistance = [&](int k, const Vec& p) {
                    const Vec d = add(p, -1.0, corner[k]);
                    const double a = dot(d, along[k]);
                    const Vec off = add(d, -a, along[k]);
                    const double r = std::sqrt(dot(off, off)), rOut = outer[k], rIn = rOut - 0.02;
                    return std::hypot(std::max({-a, a - lengths[k], 0.0}), std::max({rIn - r, r - rOut, 0.0}));
                };
                const int narrow = narrowFirst ? 0 : 1;
                for (const double gap : gaps) {
                    for (const double s : {0.1, 0.3}) {
                        for (int place = 0; place < 4; ++place) {
                            const double phi = place * kPi / 2.0 + 0.3;
                            const Vec radial = add(add(Vec{}, std::cos(phi), side[narrow]), std::sin(phi), b);
                            const Vec exact = add(add(corner[narrow], narrowFirst ? lengths[0] - s : s, along[narrow]),
                                                  outer[narrow] + gap, radial);
                            for (int decimals = 1; decimals <= 4; ++decimals) {
                                const double scale = std::pow(10.0, decimals);
                                double p[3];
                                Vec given;
                                for (std::size_t i = 0; i < 3; ++i)
                                    p[i] = given[i] = std::round(exact[i] * scale) / scale;
                                int nearest = 0;
                                for (int k = 1; k < 3; ++k)
                                    if (wallDistance(k, given) < wallDistance(nearest, given)) nearest = k;
                                ++rows;
                                if (nearest == narrow) ++onTheNarrower;
                                EXPECT_EQ(flood::nearestTube(chain, p), nearest)
                                    << shapes[shape] << (narrowFirst ? ", narrow first " : ", wide first ")
                                    << bore.narrow << " m and " << bore.wide << " m, " << gap * 1000.0
                                    << " mm outside, " << s << " m from the joint, place " << place << ", "
                                    << decimals << " decimals: " << p[0] << " " << p[1] << " " << p[2];
                            }
                        }
                    }
                }
            }
        }
    }
    // Each of them, to whatever decimals, is nearest the narrower tube's wall.
    EXPECT_EQ(rows, 1920);
    EXPECT_EQ(onTheNarrower, rows);
}

// A structure-2 TUBE (D 0.8, t 0.04, 10 m, constant 40 %) carded before the
// structure-1 members: its own volume 0.407150 x 10 = 4.071503, WVOL 1.628601; the
// structure-1 members keep what they have without it.
TEST_F(Calcfb, MembersOfAnotherStructureKeepTheirOwnRows) {
    const std::vector<std::string> structure1 = {member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}),
                                                 vtub({"1", "2", "3", "0", "0", "2", "25", "100"}),
                                                 member("SMEM", {"1", "3", "4", "0", "0", "3"})};
    runDeck(structure1);
    const auto alone = std::make_unique<FloodTables>(FLDTAB);
    again();
    std::vector<std::string> both{member("TUBE", {"2", "5", "6", "0", "0", "4", "40"})};
    both.insert(both.end(), structure1.begin(), structure1.end());
    runDeck(both);
    EXPECT_EQ(IOUNIT.NERROR + NWARN, 0);
    EXPECT_NEAR(CFPROP(1, 1), 4.071503, kTol);
    EXPECT_NEAR(CFPROP(1, 1), kArea072 * 10.0, 1e-12);
    EXPECT_NEAR(RCFVAR(1, 1), 1.628601, kTol);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        for (int i = 1; i <= 15; ++i) EXPECT_EQ(CFPROP(i, k + 1), alone->CFPROP(i, k));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(RCFVAR(i, k + 1), alone->RCFVAR(i, k));
        for (int i = 1; i <= 18; ++i) EXPECT_EQ(FLDTAB.CFCOOR(i, k + 1), alone->CFCOOR(i, k));
    }
    EXPECT_EQ(ICFPAR(8, 4), 3);  // the SMEM joins the VTUB, now member 3
    EXPECT_EQ(floodGroupMember(1, 1, 1), 2);
    EXPECT_EQ(floodGroupMember(1, 2, 1), 1);
}

// A member without inner diameter: zero volume, reported, and nothing divides by it.
TEST_F(Calcfb, ZeroVolumeGivesNoNotANumber) {
    geometry(5, model::kTUBE, {0.1, 0.05});
    geometry(6, model::kVTUB, {0.1, 0.05, 0.2, 2.5, 0.15, 2.5});
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "5", "0", "100", "FLOW", "2", "0"}),
             vtub({"1", "2", "3", "0", "0", "6", "25", "100"})});
    EXPECT_EQ(CFPROP(1, 1), 0.0);
    EXPECT_EQ(RCFPAR(5, 1), 2.0);  // nothing to fill: finishes when it starts
    EXPECT_NEAR(RCFVAR(3, 2), 0.75, 1e-12);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isfinite(RCFVAR(i, k)));
    EXPECT_EQ(count("HAS NO INTERNAL VOLUME"), 2);
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// The trace of CALCFB on the debug unit, by the level of its trace entry.
TEST_F(Calcfb, TraceByLevel) {
    const std::string path = dir_ + "/debug.txt";
    IOUNIT.LDEBUG = 43;
    ASSERT_EQ(rf::open(IOUNIT.LDEBUG, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    JOBCOM.IOPT(opt::TRCE) = 1;
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "CALCFB";
    TRCLST.ITRPAR(1, 1) = 2;
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "40"})});
    rf::close(IOUNIT.LDEBUG);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" NSTRUC     2"), std::string::npos);
    EXPECT_NE(text.find(" TOTCFB"), std::string::npos);
    EXPECT_NE(text.find(" CFPROP- CONTROL FLOODED PROPERTIES(CONST)"), std::string::npos);
    EXPECT_EQ(text.find(" ALEN DIN VOLUME DENS AMAS"), std::string::npos);  // level 4 only
}

}  // namespace
}  // namespace osk::floodtest
