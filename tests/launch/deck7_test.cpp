// Deck 7 read from hand-written card files: the track geometry against a hand
// computation, a table of decks with the listing lines their checks give, the
// pin check, the friction points, the hinge, and the track parts of the results
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/decks.h"
#include "launch/launchstate.h"
#include "launch/resultsentries.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"

namespace osk {
namespace {

using launchtest::addNodes;
using launchtest::deck7;
using launchtest::hnge;
using launchtest::Node;
using launchtest::reals;
using launchtest::trac;
using modeltest::section;

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.substr(0, l.find_last_not_of(' ') + 1) == text;
    });
}
bool hasText(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Barge tracks 1 (nodes 1-2) and 2 (3-4), jacket tracks 1 (11-12) and 2 (13-14).
const std::vector<std::string> kTrackCards = {trac("BLT1", 1, 2), trac("BLT2", 3, 4), trac("JLT1", 11, 12),
                                              trac("JLT2", 13, 14)};

std::vector<std::string> pinCards(double w1, double w2, double w3) {
    return {reals("WNCH", {5.0e5, 0.5}), reals("FRIC", {0.05, 0.1}), reals("RPN1", {1.0, w1, 10.0}),
            reals("RPN2", {1.0, w2, 10.0}), reals("RPN3", {1.0, w3, 10.0})};
}

class Deck7Test : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        MODCON.GRAVTY = sp(9.81);
        STRDAT.NSTRUC = 2;
    }
    // The sloping barge tracks of the geometry case and level jacket tracks.
    void slopingModel() {
        addNodes({{1, 48, -6, 0}, {2, 0, -6, 14}, {3, 48, 6, 0}, {4, 0, 6, 14}});
        addNodes({{11, 20, -6, 0}, {12, -10, -6, 0}, {13, 20, 6, 0}, {14, -10, 6, 0}});
    }
    void run(const std::vector<std::string>& cards) {
        cardFile(cards);
        RC7();
    }
};

TEST_F(Deck7Test, TrackGeometryOfSlopingBargeTracks) {
    slopingModel();
    const double cg2[3] = {10.0, 1.0, 2.0}, cg1[3] = {5.0, 0.5, -3.0};
    for (int c = 1; c <= 3; ++c) {
        STRDAT.CGST(c, 2) = cg2[c - 1];
        STRDAT.CGST(c, 1) = cg1[c - 1];
    }
    run(deck7(kTrackCards, pinCards(3, 2, 1)));
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    ASSERT_EQ(IOUNIT.NERROR, 0);
    const auto& d = TRKDAT;
    // Barge track 1 runs from (48,-6,0) to (0,-6,14): D = (48, 0, -14), |D| = 50.
    EXPECT_NEAR(d.TRKLB, 50.0, 1e-12);
    EXPECT_NEAR(d.TRKLJ, 30.0, 1e-12);
    EXPECT_NEAR(d.TRKWID, 12.0, 1e-12);
    // Rows: D/50, the cross direction (0,1,0), and their cross product.
    const double debt[3][3] = {{0.96, 0, -0.28}, {0, 1, 0}, {0.28, 0, 0.96}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(d.DEBT(i, j), debt[i - 1][j - 1], 1e-12) << i << "," << j;
            EXPECT_NEAR(d.DEJT(i, j), i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
    // Origins: midpoints of the first nodes, (48,0,0) and (20,0,0), less the centres.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_NEAR(d.POBT(c), (c == 1 ? 48.0 : 0.0) - cg2[c - 1], 1e-12);
        EXPECT_NEAR(d.POJT(c), (c == 1 ? 20.0 : 0.0) - cg1[c - 1], 1e-12);
        EXPECT_EQ(TSTEP.POBT0(c), d.POBT(c));
    }
    EXPECT_EQ(JOBCOM.ISTAFL, 1);
    EXPECT_EQ(RKRDAT.NCNPT, 1);
    EXPECT_EQ(d.TRKIDX(1, 1), 1);
    EXPECT_EQ(d.TRKIDX(4, 2), 8);
    // Pins: RKUPLM is the summed limit angle; without RELF the restraint defaults.
    EXPECT_NEAR(d.RKUPLM, 30.0 / sp(57.29578), 1e-15);
    EXPECT_EQ(d.RSTRF, 1000.0);
    EXPECT_EQ(d.RSTRM, 100000.0);
    // No barge prisms: the extents start from 0.  No barge body either, to tell an
    // upright barge of sloping tracks from one pitched with its tracks level: the
    // barge is measured along the tracks' normal N and direction D, track 1's first
    // node (48, -6, 0) N = 13.44 high and D = 46.08 along.
    EXPECT_NEAR(d.TRKHGT, 13.44, 1e-12);
    EXPECT_EQ(d.PINHW1, 1.5);
    EXPECT_NEAR(d.TRKOVH, 46.08, 1e-12);
    // The echo of the sub-deck headings and of a TRAC and a RAPR card.
    const auto lines = listing();
    EXPECT_TRUE(hasLine(lines, "     DECK 7.1"));
    EXPECT_TRUE(hasLine(lines, "     --------"));
    EXPECT_TRUE(hasLine(lines, "           BLT1    1    2"));
    EXPECT_TRUE(hasLine(lines, "           RPN1      0.100E+01      0.300E+01      0.100E+02      0.000E+00      0.000E+00"));
}

// A pair whose first nodes are staggered along the tracks has the axes of the
// same pair unstaggered: along the tracks, square across them towards the second
// track, and up; its width is measured square to the tracks.  The level model
// (barge tracks 50 long, jacket tracks 30, both 12 apart along Y, running from
// their second node towards +X) is staggered by moving each track's two nodes
// along it, and turned into model axes by a rotation K: the axes are then the
// columns of K, the width 12, the origins the turned midpoints of the first
// nodes.  Before, the across row was the line between the first nodes (5 along
// and 12 across gives 13 wide, the third row 12/13 long), and a stagger on one
// pair only made the widths differ.
TEST_F(Deck7Test, StaggeredTrackPairsHaveTheAxesOfTheUnstaggeredPair) {
    using Turn = std::array<double, 9>;  // K by rows
    const double f = 1.0 / 25.0;
    const Turn identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Turn oblique = {-15 * f, 12 * f, 16 * f, 20 * f, 9 * f, 12 * f, 0, 20 * f, -15 * f};
    const struct {
        const char* name;
        Turn k;
        std::array<double, 4> shift;  // along each of the four tracks
    } cases[] = {
        {"barge track 2 ahead", identity, {0, 5, 0, 0}},
        {"jacket track 2 ahead", identity, {0, 0, 0, 5}},
        {"both pairs, track 1 back and track 2 ahead", identity, {-2.5, 2.5, -2.5, 2.5}},
        {"pairs staggered either way, turned obliquely", oblique, {3, 0, 0, -4}},
        {"both pairs staggered 5, turned obliquely", oblique, {0, 5, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        IOUNIT.LPRINT = 41;
        IOUNIT.LCARD = 42;
        MODCON.GRAVTY = sp(9.81);
        STRDAT.NSTRUC = 2;
        const auto turned = [&](double x, double y, double z) {
            const Turn& k = c.k;
            return std::array<double, 3>{k[0] * x + k[1] * y + k[2] * z, k[3] * x + k[4] * y + k[5] * z,
                                         k[6] * x + k[7] * y + k[8] * z};
        };
        const auto placed = [&](int user, double x, double y) {
            const auto p = turned(x, y, 0.0);
            return Node{user, p[0], p[1], p[2]};
        };
        const auto& s = c.shift;
        addNodes({placed(1, 50 + s[0], -6), placed(2, s[0], -6), placed(3, 50 + s[1], 6), placed(4, s[1], 6),
                  placed(11, 20 + s[2], -6), placed(12, -10 + s[2], -6), placed(13, 20 + s[3], 6),
                  placed(14, -10 + s[3], 6)});
        run(deck7(kTrackCards, pinCards(3, 2, 1)));
        ASSERT_EQ(IOUNIT.NFATAL, 0);
        const auto& d = TRKDAT;
        EXPECT_NEAR(d.TRKWID, 12.0, 1e-12);
        for (const auto* m : {&d.DEBT, &d.DEJT}) {
            // Rows unit and mutually square, the determinant +1: a rotation.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) {
                    double product = 0.0;
                    for (int k = 1; k <= 3; ++k) product += (*m)(i, k) * (*m)(j, k);
                    EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
                    // Row i is K's column i.
                    EXPECT_NEAR((*m)(i, j), c.k[static_cast<std::size_t>(3 * (j - 1) + i - 1)], 1e-12) << i << "," << j;
                }
            const auto& a = *m;
            const double det = a(1, 1) * (a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2)) -
                               a(1, 2) * (a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1)) +
                               a(1, 3) * (a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1));
            EXPECT_NEAR(det, 1.0, 1e-12);
        }
        // The origins stay at the midpoints of the first nodes.
        const auto barge = turned(50 + 0.5 * (s[0] + s[1]), 0, 0), jacket = turned(20 + 0.5 * (s[2] + s[3]), 0, 0);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(d.POBT(i), barge[static_cast<std::size_t>(i - 1)], 1e-12);
            EXPECT_NEAR(d.POJT(i), jacket[static_cast<std::size_t>(i - 1)], 1e-12);
        }
    }
}

// Unstaggered pairs keep their axes bit for bit: the unit direction of track 1,
// the unit line between the first nodes and their cross product, as ever.
TEST_F(Deck7Test, UnstaggeredTrackPairsKeepTheirAxesExactly) {
    // Barge tracks sloping 14 in 48 one way, jacket tracks 7 in 24 the other.
    addNodes({{1, 48, -6, 0}, {2, 0, -6, 14}, {3, 48, 6, 0}, {4, 0, 6, 14}});
    addNodes({{11, 20, -6, 0}, {12, -8.8, -6, -8.4}, {13, 20, 6, 0}, {14, -8.8, 6, -8.4}});
    run(deck7(kTrackCards, pinCards(3, 2, 1)));
    ASSERT_EQ(IOUNIT.NFATAL, 0);
    using V = std::array<double, 3>;
    const auto point = [](int index) { return V{NODTAB.X(index), NODTAB.Y(index), NODTAB.Z(index)}; };
    const auto unit = [](V v) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return V{v[0] / n, v[1] / n, v[2] / n};
    };
    const auto diff = [](V a, V b) { return V{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    for (int pair = 0; pair < 2; ++pair) {
        const int first = 4 * pair + 1;  // internal indices of the nodes in the order added
        const V along = unit(diff(point(first), point(first + 1)));
        const V across = unit(diff(point(first + 2), point(first)));
        ASSERT_EQ(along[0] * across[0] + along[1] * across[1] + along[2] * across[2], 0.0) << pair;
        const V up = {along[1] * across[2] - along[2] * across[1], along[2] * across[0] - along[0] * across[2],
                      along[0] * across[1] - along[1] * across[0]};
        const auto& m = pair == 0 ? TRKDAT.DEBT : TRKDAT.DEJT;
        for (int j = 1; j <= 3; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            EXPECT_EQ(m(1, j), along[k]) << pair << " " << j;
            EXPECT_EQ(m(2, j), across[k]) << pair << " " << j;
            EXPECT_EQ(m(3, j), up[k]) << pair << " " << j;
        }
    }
    EXPECT_EQ(TRKDAT.TRKWID, 12.0);
}

// One deck of the table: node moves from the level model and the pin cards, and
// the listing lines that must and must not appear.
struct DeckCase {
    const char* name;
    std::vector<Node> nodes;              // replace the level model's nodes of these numbers
    std::vector<std::string> pinCards;    // the RAPR sub-deck
    std::vector<std::string> present;
    std::vector<std::string> absent;
    int fatal;
    int errors;
};

const std::string kPinHeader = " ERRONEOUS ROCKER ARM INPUT (RPNx CARDS)";
std::string trackError(const char* ij) {
    return std::string(" **** ERROR - IN DEZEVE TRACK SPECIFICATION ") + ij + " - SEE USERS MANUAL - PROGRAM HALTED";
}
std::string pinLine(int p) { return "RPN" + std::to_string(p) + " CARD IS MISSING OR HAS INCORRECT DATA"; }

class Deck7TableTest : public Deck7Test, public ::testing::WithParamInterface<DeckCase> {};

std::vector<DeckCase> deckCases() {
    const auto wfr = std::vector<std::string>{reals("WNCH", {5.0e5, 0.5}), reals("FRIC", {0.05, 0.1})};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> c = wfr;
        c.insert(c.end(), extra.begin(), extra.end());
        return c;
    };
    return {
        // The tolerance is g/98.1, just above 0.1 m: a length difference of 0.09 passes.
        {"LengthsWithinTolerance", {{3, 50.09, 6, 0}}, pinCards(3, 2, 1), {}, {trackError("2/1"), kPinHeader}, 0, 0},
        {"LengthsBeyondTolerance", {{3, 50.11, 6, 0}}, pinCards(3, 2, 1), {trackError("2/1")}, {}, 1, 0},
        {"JacketTracksNotParallel", {{14, -10, 6.06, 0}}, pinCards(3, 2, 1), {trackError("1/2")}, {}, 1, 0},
        {"TrackWidthsDiffer", {{13, 20, 6.2, 0}, {14, -10, 6.2, 0}}, pinCards(3, 2, 1), {trackError("4/1")}, {}, 1, 0},
        {"ShortTrack", {{12, 19.95, -6, 0}}, pinCards(3, 2, 1), {trackError("3/3")}, {}, 1, 0},
        // Jacket track 2 straight ahead of track 1: the pair has no width square to
        // its tracks, whatever the distance between their first nodes.
        {"JacketTracksInLine", {{13, 50, -6, 0}, {14, 20, -6, 0}}, pinCards(3, 2, 1), {trackError("5/2")}, {}, 2, 0},
        {"PinsFallingInWidth", {}, pinCards(3, 2, 1), {}, {kPinHeader}, 0, 0},
        {"PinsRisingInWidth", {}, pinCards(1, 2, 3), {kPinHeader, pinLine(1), pinLine(3)}, {pinLine(2)}, 0, 1},
        // The check sees the last card's values.
        {"LastCardPinOnePasses",
         {},
         with({reals("RPN2", {1.0, 2.0, 10.0}), reals("RPN1", {1.0, 3.0, 10.0})}),
         {},
         {kPinHeader},
         0,
         0},
        {"LastCardPinTwoFlagsBoth",
         {},
         with({reals("RPN1", {1.0, 2.0, 10.0}), reals("RPN2", {1.0, 3.0, 10.0})}),
         {kPinHeader, pinLine(1), pinLine(2)},
         {},
         0,
         1},
        {"ZeroLimitAnglePassesZeroHeightFails",
         {},
         with({reals("RPN1", {1.0, 3.0, 0.0}), reals("RPN2", {0.0, 2.0, 10.0})}),
         {kPinHeader, pinLine(2)},
         {pinLine(1)},
         0,
         1},
        {"WinchMissing",
         {},
         {reals("FRIC", {0.05, 0.1}), reals("RPN1", {1.0, 3.0, 10.0})},
         {" **** ERROR - DEZEVE CARD WNCH IS MISSING - PROGRAM HALTED"},
         {trackError("2/1")},
         1,
         0},
        {"AlternativePinKeyword",
         {},
         {reals("WNCH", {5.0e5, 0.5}), reals("FRIC", {0.05, 0.1}), reals("RPNA", {1.0, 3.0, 10.0})},
         {},
         {" **** ERROR - DEZEVE CARD RPN1 IS MISSING - PROGRAM HALTED"},
         0,
         0},
    };
}

TEST_P(Deck7TableTest, ListingLines) {
    const DeckCase& c = GetParam();
    // Level tracks 50 m long and 12 m apart on the barge; jacket tracks 30 m long.
    std::vector<Node> nodes = {{1, 50, -6, 0},  {2, 0, -6, 0},   {3, 50, 6, 0},  {4, 0, 6, 0},
                               {11, 20, -6, 0}, {12, -10, -6, 0}, {13, 20, 6, 0}, {14, -10, 6, 0}};
    for (const Node& moved : c.nodes)
        for (Node& n : nodes)
            if (n.user == moved.user) n = moved;
    addNodes(nodes);
    run(deck7(kTrackCards, c.pinCards));
    const auto lines = listing();
    for (const auto& text : c.present) EXPECT_TRUE(hasText(lines, text)) << c.name << ": " << text;
    for (const auto& text : c.absent) EXPECT_FALSE(hasText(lines, text)) << c.name << ": " << text;
    EXPECT_EQ(IOUNIT.NFATAL, c.fatal) << c.name;
    EXPECT_EQ(IOUNIT.NERROR, c.errors) << c.name;
    if (c.fatal != 0) {
        EXPECT_EQ(TRKDAT.TRKIDX(1, 1), 0) << c.name;  // nothing derived past a failed check
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, Deck7TableTest, ::testing::ValuesIn(deckCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Deck7Test, PinErrorLinesUnderTheirHeader) {
    slopingModel();
    run(deck7(kTrackCards, pinCards(1, 2, 3)));
    const auto lines = listing();
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find(kPinHeader) != std::string::npos; });
    ASSERT_NE(at, lines.end());
    EXPECT_TRUE(hasText(lines, " **** INPUT DATA FORMAT ERROR ****"));
    EXPECT_NE(std::find_if(at, lines.end(), [](const std::string& l) { return l.find(pinLine(3)) != std::string::npos; }),
              lines.end());
}

TEST_F(Deck7Test, AllSubdecksNoneDeriveNothing) {
    run(deck7({}, {}, {}));
    EXPECT_EQ(JOBCOM.ISTAFL, 0);
    EXPECT_EQ(RKRDAT.NCNPT, 0);
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    EXPECT_EQ(TRKDAT.HNGANG, MODCON.PI);
    EXPECT_TRUE(hasLine(listing(), "     DECK 7.3"));
}

TEST_F(Deck7Test, CardsOfAnEarlierDeckLeftUnreadArePassedOver) {
    slopingModel();
    auto cards = section(6, "GLOB", {reals("FLPR", {100.0})});
    const auto deck = deck7(kTrackCards, pinCards(3, 2, 1));
    cards.insert(cards.end(), deck.begin(), deck.end());
    run(cards);
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    EXPECT_NEAR(TRKDAT.TRKLB, 50.0, 1e-12);
    // The old layout reads the next record as the header.
    resetRunState();
    IOUNIT.LPRINT = 41;
    IOUNIT.LCARD = 42;
    JOBCOM.NEWFRM = 0;
    run(cards);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
}

TEST_F(Deck7Test, FrictionPointsAndWeights) {
    slopingModel();
    std::vector<std::string> pins = pinCards(3, 2, 1);
    // Eleven points in the order given, whatever the letter or number of the keyword.
    const char* keys[11] = {"RP05", "MRPA", "RP01", "RP02", "RP03", "RP04", "RP06", "RP07", "MRPJ", "RP10", "RP09"};
    for (int k = 0; k < 11; ++k) pins.push_back(reals(keys[k], {0.1 * (k + 1), 0.2, 1.0 * k, 2.0, 3.0}));
    pins.push_back(reals("RD01", {1, 2, 3, 4, 5}));
    pins.push_back(reals("RDFJ", {6, 7, 8, 9, 10}));
    pins.push_back(reals("RD02", {11, 12, 13, 14, 15}));
    run(deck7(kTrackCards, pins));
    const auto& d = TRKDAT;
    EXPECT_EQ(d.NMRPT, 10);
    EXPECT_NEAR(d.MRPDYN(1), 0.1, 1e-12);
    EXPECT_NEAR(d.MRPDYN(10), 1.0, 1e-12);
    EXPECT_EQ(d.MRPPOS(1, 10), 9.0);
    EXPECT_EQ(d.MRPPOS(3, 10), 3.0);
    EXPECT_TRUE(hasLine(listing(), " **** ERROR - MORE THAN 10 FRICTION POINT CARDS - CARD IGNORED"));
    EXPECT_EQ(IOUNIT.NERROR, 1);
    // The third RD-type card overwrites the first five weights.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(d.RDWGT(k), 10.0 + k);
    for (int k = 6; k <= 10; ++k) EXPECT_EQ(d.RDWGT(k), static_cast<double>(k));
}

TEST_F(Deck7Test, RestraintCardAndCommaForm) {
    slopingModel();
    JOBCOM.IFRFMT = 1;
    std::vector<std::string> tracks = {"      BLT1,1,2", "      BLT2,3,4", "      JLT1,11,12", "      JLT2,13,14"};
    std::vector<std::string> pins = {"      WNCH,5.0E5,0.5", "      FRIC,0.05,0.1", "      RELF,2500,3.5E5",
                                     "      RPN1,1.0,3.0,10.0"};
    run(deck7(tracks, pins));
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
    EXPECT_EQ(TRKDAT.RSTRF, 2500.0);
    EXPECT_EQ(TRKDAT.RSTRM, 3.5e5);
    EXPECT_EQ(TRKDAT.WNCHF, 5.0e5);
    EXPECT_EQ(TRKDAT.FRCSTA, 0.1);
    EXPECT_NEAR(TRKDAT.TRKLB, 50.0, 1e-12);
}

TEST_F(Deck7Test, HingeAxisOnAThreeStructureModel) {
    slopingModel();
    addNodes({{21, 0, -5, 0}, {22, 0, 5, 0}, {31, 0, -5, 0}, {32, 0, 5, 0}});
    STRDAT.NSTRUC = 3;
    // LOCK before any AXIS sets the state only; FREE after the axis sets its type.
    run(deck7(kTrackCards, pinCards(3, 2, 1),
              {"      LOCK", hnge("AXIS", 90.0, {21, 22, 31, 32}), "      FREE", hnge("AXIS", 45.0, {21, 22, 31, 32})}));
    EXPECT_EQ(RKRDAT.NCONST, 1);
    EXPECT_EQ(RKRDAT.connectionTypes(1), 2);
    EXPECT_EQ(TRKDAT.HNGSTA, 2);
    EXPECT_NEAR(TRKDAT.HNGANG, 90.0 / sp(57.29578), 1e-15);
    const int record[8] = {2, 9, 10, 0, 3, 11, 12, 0};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(TRKDAT.CONREC(k, 1), record[k - 1]) << k;
    EXPECT_TRUE(hasLine(listing(), " **** ERROR - ONLY ONE HINGE AXIS ON A MODEL WITH A TRAILING BARGE - CARD IGNORED"));
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(hasLine(listing(), "           AXIS    90.000   21   22   31   32"));
}

TEST_F(Deck7Test, HingeWithoutTrailingBargeOrWithUnknownNode) {
    slopingModel();
    addNodes({{21, 0, -5, 0}, {22, 0, 5, 0}, {31, 0, -5, 0}});
    run(deck7(kTrackCards, pinCards(3, 2, 1), {"      LOCK", hnge("AXIS", 90.0, {21, 22, 31, 32})}));
    EXPECT_EQ(RKRDAT.NCONST, 0);
    EXPECT_EQ(TRKDAT.HNGSTA, 3);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    // With a trailing barge, the axis through a node not in the model: NUMLOC
    // reports node 32, and no connection is made.
    resetRunState();
    IOUNIT.LPRINT = 41;
    IOUNIT.LCARD = 42;
    slopingModel();
    addNodes({{21, 0, -5, 0}, {22, 0, 5, 0}, {31, 0, -5, 0}});
    STRDAT.NSTRUC = 3;
    run(deck7(kTrackCards, pinCards(3, 2, 1), {hnge("AXIS", 90.0, {21, 22, 31, 32})}));
    EXPECT_EQ(RKRDAT.NCONST, 0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(hasText(listing(), "ERROR - NODE    32 HAS NOT BEEN SPECIFIED"));
}

TEST_F(Deck7Test, TrackNodeNotInModel) {
    slopingModel();
    run(deck7({trac("BLT1", 1, 2), trac("BLT2", 3, 99), trac("JLT1", 11, 12), trac("JLT2", 13, 14)}, pinCards(3, 2, 1)));
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(TRKDAT.TRKNUM(2, 2), 99);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(TRKDAT.TRKIDX(t, 1), 0);
    EXPECT_EQ(TRKDAT.TRKLB, 0.0);
    EXPECT_FALSE(hasText(listing(), "TRACK SPECIFICATION"));
}

TEST_F(Deck7Test, UnknownKeywordOrHeaderEndsTheDeck) {
    slopingModel();
    std::vector<std::string> pins = pinCards(3, 2, 1);
    pins.insert(pins.begin() + 1, reals("WNCX", {1.0, 2.0}));
    run(deck7(kTrackCards, pins));
    auto lines = listing();
    EXPECT_TRUE(hasText(lines, " **** ERROR - UNRECOGNISED CARD HEADER WNCX ON THE CARD BELOW"));
    EXPECT_TRUE(hasLine(lines, " ****      WNCX   1.00000   2.00000   0.00000   0.00000   0.00000   0.00000"));
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(TRKDAT.FRCDYN, 0.0);  // the deck ended at the unknown card

    resetRunState();
    IOUNIT.LPRINT = 41;
    IOUNIT.LCARD = 42;
    auto cards = deck7(kTrackCards, pinCards(3, 2, 1));
    cards[0] = modeltest::record({{5, "71"}, {11, "TRAX"}});
    run(cards);
    EXPECT_TRUE(hasText(listing(), " **** ERROR - DECK HEADER NOT RECOGNISED TRAC OR RAPR EXPECTED - PROGRAM HALTED"));
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(RKRDAT.NCNPT, 0);
}

// The track parts of the results file, text form and through the entry table.
struct Recorded {
    std::vector<int> nodeIds, elementIds, elementNodes, sections, blocks;
    std::vector<double> xyz;
    std::vector<std::string> names;
};
Recorded recorded;

TEST_F(Deck7Test, TrackPartsOfTheResultsFile) {
    slopingModel();
    for (int c = 1; c <= 3; ++c) STRDAT.CGST(c, 2) = 1.0 * c;
    // A barge prism in a plane sloping as the tracks do (its normal (6, 0, 20) / 20.88
    // against their normal N = (0.28, 0, 0.96)), of no given length: the barge has no
    // mass and displaces nothing, and it is measured along N and their direction
    // D = (0.96, 0, -0.28).
    addNodes({{51, 40, -10, -2}, {52, 60, -10, -8}, {53, 60, 10, -8}});
    STRDAT.NELS(1) = 0;
    STRDAT.NELS(2) = 1;
    ELMTAB.ELEM(1, 1) = 9;
    ELMTAB.ELEM(2, 1) = 10;
    ELMTAB.ELEM(3, 1) = 11;
    ELMTAB.ELEM(6, 1) = model::kPRIS;
    JOBCOM.IOPT(opt::VTFF) = 1;
    JOBCOM.IOPT(opt::FORM) = 1;
    const std::string path = dir_ + "/results.txt";
    IOUNIT.LVTF = 43;
    ASSERT_EQ(rf::open(IOUNIT.LVTF, {.name = path, .status = rf::OpenStatus::Unknown}), rf::kOk);
    run(deck7(kTrackCards, pinCards(3, 2, 1)));
    rf::close(IOUNIT.LVTF);
    // Extents along D: the prism's nodes 38.96, 59.84, 59.84; along N: 9.28, 9.12,
    // 9.12, and the scan starts from 0.  Track 1's first node: 46.08 along, 13.44 up.
    EXPECT_NEAR(TRKDAT.TRKHGT, 13.44 - 9.28, 1e-12);
    EXPECT_NEAR(TSTEP.BRGDPT, 9.28, 1e-12);
    EXPECT_EQ(TRKDAT.TRKOVH, 0.0);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::vector<std::string> expected = {
        "*NODES 8", "%WITH_ID",
        // Relative to CG2 = (1, 2, 3): the first node less the half width of pin 1
        // (1.5) along D, (47, -8, -3) - 1.5 D; each node's twin the track height
        // (4.16) below it along N: (47, -8, -3) - 4.16 N, (-1, -8, 11) - 4.16 N.
        "     1   45.5600   -8.0000   -2.5800", "     2   -1.0000   -8.0000   11.0000",
        "     5   45.8352   -8.0000   -6.9936", "     6   -2.1648   -8.0000    7.0064",
        "     3   45.5600    4.0000   -2.5800", "     4   -1.0000    4.0000   11.0000",
        "     7   45.8352    4.0000   -6.9936", "     8   -2.1648    4.0000    7.0064",
        "*NODES 9", "%WITH_ID",
        "    11   20.0000   -6.0000    0.0000", "    12  -10.0000   -6.0000    0.0000",
        "    13   20.0000    6.0000    0.0000", "    14  -10.0000    6.0000    0.0000",
        "*ELEMENTS 8", "%NAME \"B-TRACK\"", "%NODES #8", "%WITH_ID", "%QUADS",
        " 99981     1     2     6     5", " 99982     3     4     8     7",
        "*ELEMENTS 9", "%NAME \"J-TRACK\"", "%NODES #9", "%WITH_ID", "%BEAMS",
        " 99983    11    12", " 99984    13    14"};
    EXPECT_EQ(lines, expected);

    // Binary form: through the entry table.
    resetRunState();
    IOUNIT.LPRINT = 41;
    IOUNIT.LCARD = 42;
    slopingModel();
    JOBCOM.IOPT(opt::VTFF) = 1;
    recorded = {};
    LaunchResultsEntries entries;
    entries.nodes = [](std::span<const double> xyz, int n, std::span<const int> ids, int block) {
        recorded.blocks.push_back(block);
        recorded.nodeIds.insert(recorded.nodeIds.end(), ids.begin(), ids.begin() + n);
        recorded.xyz.insert(recorded.xyz.end(), xyz.begin(), xyz.begin() + 3 * n);
    };
    entries.elements = [](std::span<const int> nodes, int n, int type, int block, std::span<const int> ids, int nodeBlock,
                          std::span<const int> sections, std::string_view name) {
        recorded.blocks.push_back(100 * block + 10 * nodeBlock + type);
        recorded.elementIds.insert(recorded.elementIds.end(), ids.begin(), ids.begin() + n);
        recorded.elementNodes.insert(recorded.elementNodes.end(), nodes.begin(), nodes.end());
        recorded.sections.insert(recorded.sections.end(), sections.begin(), sections.begin() + n);
        recorded.names.emplace_back(name);
    };
    const LaunchResultsEntries saved = launchResultsEntries();
    installLaunchResultsEntries(entries);
    run(deck7(kTrackCards, pinCards(3, 2, 1)));
    installLaunchResultsEntries(saved);
    EXPECT_EQ(recorded.blocks, (std::vector<int>{8, 9, 885, 991}));
    EXPECT_EQ(recorded.nodeIds, (std::vector<int>{1, 2, 5, 6, 3, 4, 7, 8, 11, 12, 13, 14}));
    EXPECT_EQ(recorded.elementIds, (std::vector<int>{99981, 99982, 99983, 99984}));
    // By columns: node j of element i at i + (j - 1) n.
    EXPECT_EQ(recorded.elementNodes, (std::vector<int>{1, 3, 2, 4, 6, 8, 5, 7, 11, 13, 12, 14}));
    EXPECT_EQ(recorded.sections, (std::vector<int>{0, 0, 99999, 99999}));
    EXPECT_EQ(recorded.names, (std::vector<std::string>{"B-TRACK", "J-TRACK"}));
    ASSERT_EQ(recorded.xyz.size(), 36u);
    EXPECT_NEAR(recorded.xyz[0], 48.0 - 1.5 * 0.96, 1e-12);  // no body: along the tracks' direction
}

// The barge's up is the model axis (either sense) within 10 degrees of its tracks'
// normal, else the normal; where its mass lies plays no part.  Barge tracks 48 m
// long and 12 apart, their stern ends 3 above the model's origin, sloping 8 or
// 8.75 over their length (9.46 and 10.33 degrees); the same modelled upside down
// and with its deck facing the model's -Y; the sloping model of the geometry case
// (16.26 degrees).  Measured along a model axis the stern end is 3 high and track
// 1's first node 48 along; along the normal N = (8.75, 0, 48) / 48.791 of the
// 10.33 degree slope, N (48, 0, 3) = 11.5595 high and D (48, -6, 3) = 46.6830
// along (D = (48, 0, -8.75) / 48.791).  Each with no body, and with a heavy body
// off its centre (10,000 t at (40, 10, -5), products of inertia as large as its
// moments): the same.  Before, the principal axes of the body's mass and displaced
// water nearest the normal were up, and a mass off the centre turned them.
TEST_F(Deck7Test, UpIsTheModelAxisWithinTenDegreesOfTheTracksNormal) {
    const double length = std::hypot(48.0, 8.75);
    const struct {
        const char* name;
        std::array<Node, 4> nodes;
        double height, along;
    } cases[] = {
        {"sloping 9.46 degrees", {{{1, 48, -6, 3}, {2, 0, -6, 11}, {3, 48, 6, 3}, {4, 0, 6, 11}}}, 3.0, 48.0},
        {"upside down", {{{1, 48, 6, -3}, {2, 0, 6, -11}, {3, 48, -6, -3}, {4, 0, -6, -11}}}, 3.0, 48.0},
        {"its deck facing -Y", {{{1, 48, -3, -6}, {2, 0, -11, -6}, {3, 48, -3, 6}, {4, 0, -11, 6}}}, 3.0, 48.0},
        {"sloping 10.33 degrees", {{{1, 48, -6, 3}, {2, 0, -6, 11.75}, {3, 48, 6, 3}, {4, 0, 6, 11.75}}},
         (8.75 * 48.0 + 48.0 * 3.0) / length, (48.0 * 48.0 - 8.75 * 3.0) / length},
        {"sloping 16.26 degrees", {{{1, 48, -6, 0}, {2, 0, -6, 14}, {3, 48, 6, 0}, {4, 0, 6, 14}}}, 13.44, 46.08},
    };
    for (const auto& c : cases)
        for (bool body : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (body ? ", a heavy body off its centre" : ""));
            SetUp();
            addNodes({c.nodes[0], c.nodes[1], c.nodes[2], c.nodes[3]});
            addNodes({{11, 20, -6, 0}, {12, -10, -6, 0}, {13, 20, 6, 0}, {14, -10, 6, 0}});
            if (body) {
                STRDAT.SMASS(2) = 1.0e7;
                const double cg[3] = {40.0, 10.0, -5.0}, inertia[6] = {1e9, 8e8, -9e8, 2e9, 7e8, 3e9};
                for (int k = 1; k <= 3; ++k) STRDAT.CGST(k, 2) = cg[k - 1];
                for (int k = 1; k <= 6; ++k) STRDAT.STRINR(k, 2) = inertia[k - 1];
            }
            run(deck7(kTrackCards, pinCards(3, 2, 1)));
            EXPECT_EQ(IOUNIT.NFATAL, 0);
            EXPECT_EQ(IOUNIT.NERROR, 0);
            EXPECT_NEAR(TRKDAT.TRKHGT, c.height, 1e-12);
            EXPECT_NEAR(TRKDAT.TRKOVH, c.along, 1e-12);
        }
}

// The barge's deck, depth, track height and overhang, and the track parts of the
// results file, are measured along the barge's own axes: up out of its deck and
// along its tracks, whatever model axes it was modelled in.  A barge of level
// tracks at Z 3 (48 m long, 12 apart) over a prism reaching from Z 1 down to -8 and
// to X 44, its body a box from X -4 to 44, Y -10 to 10, Z -8 to 1 (a deck and a
// bottom plate besides the prism), centre of gravity (10, 1, -4), is modelled
// upright and turned about the model's origin (model point K u of the upright
// point u): upside down, its deck facing the model's -Y, facing +X, turned
// obliquely, its tracks along the model's Y, and pitched in the model's axes
// (53 degrees; 74 and a quarter turn; 127 and a half turn), its tracks level on
// its deck.  Each keeps the upright barge's track height 2, depth 9, overhang 4
// and pin half width 1.5, and its track nodes on the results file are the upright
// barge's turned by K.  So do barges whose second track starts 5 m further along
// (staggered track ends, 13 m from the first track's start), turned obliquely or
// pitched.  Before, the extents of a barge modelled upright were taken along the
// model's X (its tracks along Y: overhang 0, track 1's first node moved across
// the track to (5.5, 38) in place of (7, 36.5)); those of a pitched barge, whose
// tracks lie level across two model axes, along the model axis nearest its
// normal; and those of staggered tracks along a normal of length 12/13.
TEST_F(Deck7Test, TheBargeIsMeasuredAlongItsOwnAxesInAnyModelAxes) {
    using Turn = std::array<double, 9>;  // K by rows
    using Point = std::array<double, 3>;
    const auto turned = [](const Turn& k, const Point& u) {
        return Point{k[0] * u[0] + k[1] * u[1] + k[2] * u[2], k[3] * u[0] + k[4] * u[1] + k[5] * u[2],
                     k[6] * u[0] + k[7] * u[1] + k[8] * u[2]};
    };
    const auto after = [](const Turn& a, const Turn& b) {  // a b: b first
        Turn c{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j)
                for (std::size_t k = 0; k < 3; ++k) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
        return c;
    };
    // Pitched about the model's Y by the angle of cosine c and sine s.
    const auto pitched = [](double c, double s) { return Turn{c, 0, s, 0, 1, 0, -s, 0, c}; };
    struct Measured {
        double height, depth, overhang, halfWidth;
        std::vector<double> xyz;  // the barge's track nodes, block 8
    };
    const auto measure = [&](const Turn& k, double stagger) {
        resetRunState();
        IOUNIT.LPRINT = 41;
        IOUNIT.LCARD = 42;
        MODCON.GRAVTY = sp(9.81);
        STRDAT.NSTRUC = 2;
        const auto placed = [&](const std::vector<std::pair<int, Point>>& points) {
            std::vector<Node> nodes;
            for (const auto& [user, u] : points) {
                const Point m = turned(k, u);
                nodes.push_back({user, m[0], m[1], m[2]});
            }
            addNodes(nodes);
        };
        placed({{1, {48, -6, 3}}, {2, {0, -6, 3}}, {3, {48 + stagger, 6, 3}}, {4, {stagger, 6, 3}}});
        addNodes({{11, 20, -6, 0}, {12, -10, -6, 0}, {13, 20 + stagger, 6, 0}, {14, -10 + stagger, 6, 0}});
        placed({{51, {40, -10, 1}}, {52, {44, -10, -8}}, {53, {44, 10, -8}}});
        placed({{61, {-4, -10, 1}}, {62, {44, -10, 1}}, {63, {44, 10, 1}}, {64, {-4, 10, 1}},
                {65, {-4, -10, -8}}, {66, {44, -10, -8}}, {67, {44, 10, -8}}, {68, {-4, 10, -8}}});
        const Point cg = turned(k, {10, 1, -4});
        for (int c = 1; c <= 3; ++c) STRDAT.CGST(c, 2) = cg[static_cast<std::size_t>(c - 1)];
        STRDAT.NELS(1) = 0;
        STRDAT.NELS(2) = 3;
        for (int n = 1; n <= 3; ++n) ELMTAB.ELEM(n, 1) = 8 + n;
        ELMTAB.ELEM(6, 1) = model::kPRIS;
        for (int e = 2; e <= 3; ++e) {
            for (int n = 1; n <= 4; ++n) ELMTAB.ELEM(n, e) = 11 + 4 * (e - 2) + n;
            ELMTAB.ELEM(6, e) = model::kQPPL;
        }
        JOBCOM.IOPT(opt::VTFF) = 1;
        recorded = {};
        LaunchResultsEntries entries;
        entries.nodes = [](std::span<const double> xyz, int n, std::span<const int>, int block) {
            if (block == 8) recorded.xyz.insert(recorded.xyz.end(), xyz.begin(), xyz.begin() + 3 * n);
        };
        const LaunchResultsEntries saved = launchResultsEntries();
        installLaunchResultsEntries(entries);
        run(deck7(kTrackCards, pinCards(3, 2, 1)));
        installLaunchResultsEntries(saved);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        EXPECT_EQ(IOUNIT.NERROR, 0);
        return Measured{TRKDAT.TRKHGT, TSTEP.BRGDPT, TRKDAT.TRKOVH, TRKDAT.PINHW1, recorded.xyz};
    };
    const Turn identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Measured upright = measure(identity, 0.0);
    EXPECT_EQ(upright.height, 2.0);
    EXPECT_EQ(upright.depth, 9.0);
    EXPECT_EQ(upright.overhang, 4.0);
    EXPECT_EQ(upright.halfWidth, 1.5);
    ASSERT_EQ(upright.xyz.size(), 24u);
    // Track 1's first node less the pin's half width along the track, and its twin
    // the track height below it on the deck, from the centre of gravity.
    EXPECT_EQ(std::vector<double>(upright.xyz.begin(), upright.xyz.begin() + 3), (std::vector<double>{36.5, -7.0, 7.0}));
    EXPECT_EQ(std::vector<double>(upright.xyz.begin() + 6, upright.xyz.begin() + 9), (std::vector<double>{38.0, -7.0, 5.0}));
    const Measured staggered = measure(identity, 5.0);
    EXPECT_EQ(staggered.height, 2.0);
    EXPECT_EQ(staggered.depth, 9.0);
    EXPECT_EQ(staggered.overhang, 4.0);
    ASSERT_EQ(staggered.xyz.size(), 24u);
    EXPECT_EQ(std::vector<double>(staggered.xyz.begin() + 12, staggered.xyz.begin() + 15),
              (std::vector<double>{41.5, 5.0, 7.0}));  // track 2's first node, (53, 6, 3) less the half width

    const double f = 1.0 / 25.0;
    const Turn quarter = {0, -1, 0, 1, 0, 0, 0, 0, 1}, half = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    const Turn oblique = {-15 * f, 12 * f, 16 * f, 20 * f, 9 * f, 12 * f, 0, 20 * f, -15 * f};
    const struct {
        const char* name;
        Turn k;
        double stagger;
    } cases[] = {
        {"upside down", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 0},
        {"its deck facing the model's -Y", {1, 0, 0, 0, 0, -1, 0, 1, 0}, 0},
        {"its deck facing the model's +X", {0, 0, 1, 0, 1, 0, -1, 0, 0}, 0},
        {"turned obliquely", oblique, 0},
        {"its tracks along the model's Y", quarter, 0},
        {"pitched 53 degrees", pitched(0.6, 0.8), 0},
        {"pitched 74 degrees, then turned a quarter round Z", after(quarter, pitched(0.28, 0.96)), 0},
        {"pitched 127 degrees, then turned half round Z", after(half, pitched(-0.6, 0.8)), 0},
        {"staggered track ends, turned obliquely", oblique, 5},
        {"staggered track ends, pitched 53 degrees", pitched(0.6, 0.8), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured& unturned = c.stagger == 0 ? upright : staggered;
        const Measured m = measure(c.k, c.stagger);
        EXPECT_NEAR(m.height, unturned.height, 1e-12);
        EXPECT_NEAR(m.depth, unturned.depth, 1e-12);
        EXPECT_NEAR(m.overhang, unturned.overhang, 1e-12);
        EXPECT_EQ(m.halfWidth, unturned.halfWidth);
        ASSERT_EQ(m.xyz.size(), 24u);
        for (std::size_t n = 0; n < 8; ++n) {
            const Point expected = turned(c.k, {unturned.xyz[3 * n], unturned.xyz[3 * n + 1], unturned.xyz[3 * n + 2]});
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.xyz[3 * n + i], expected[i], 1e-12) << n << " " << i;
        }
    }
}

}  // namespace
}  // namespace osk
