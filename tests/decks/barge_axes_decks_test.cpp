// The barge's up, out of its deck, found from what the barge is (its mass and the
// water it displaces): the sliding model of launch_models.h as a flotation of the
// jacket on its barge, on tracks that rise along their length, with members of no
// mass or volume on the barge, a light mass, a track raised across the pair, or
// the barge modelled turned with its start angles compensating; and the launch
// example's barge with a raked bow.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_files.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;

using launchfiles::Mat;

// How a run starts and ends.
struct Outcome {
    std::vector<double> start;        // the combination's centre of gravity, first position
    std::vector<double> translation;  // in equilibrium
    int iterations = 0;
    double trackHeight = 0.0;                      // on the restart file
    std::vector<std::vector<double>> trackNodes;  // the barge's, on the viewer file
};

class BargeAxesDecks : public ::testing::Test {
protected:
    // The sliding model on tracks rising `rise` over their 30 m towards their
    // second nodes, its track 2 raised by crossRise, modelled turned by the
    // transpose of the placing of the start angles, which the POS2 card gives;
    // `nodes` and `cards` come with the barge's nodes and after its elements.
    Outcome run(double rise, const std::array<double, 3>& angles = {0, 0, 0}, double crossRise = 0.0,
                const std::string& nodes = "", const std::string& cards = "") {
        launchmodels::Launch l;
        l.slope = rise / 30.0;
        l.track2Raise = crossRise;
        const Mat b = launchfiles::bodyToGlobal(angles);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) l.bargeTurn[3 * i + j] = std::round(b[j][i] * 1e12) / 1e12;
        char pos2[96];
        std::snprintf(pos2, sizeof pos2, "      POS2   15.0000       0.0  -18.0000%10.4f%10.4f%10.4f", angles[0], angles[1],
                      angles[2]);
        std::string deck = launchmodels::flotationDeck(l, pos2, "OPTIONS VTFF FORM END");
        deck.insert(deck.find("      NSE1"), nodes);
        deck.insert(deck.find("      BLT1"), cards);
        deckrun::writeFile(dir_.path() / "l.inp", deck);
        const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=l"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        Outcome m;
        const launchfiles::Iterations it = launchfiles::iterationsOf(dir_.path() / "l.LOG");
        m.translation = it.translation;
        m.iterations = it.iterations;
        bool initial = false;
        for (const std::string& line : deckrun::readLines(dir_.path() / "l.LOG")) {
            if (line.find("I N I T I A L   P O S I T I O N S") != std::string::npos) initial = true;
            const std::vector<double> v = deckrun::numbers(line);
            if (initial && v.size() >= 11) {
                m.start.assign(v.begin() + 2, v.begin() + 5);
                break;
            }
        }
        m.trackHeight = launchfiles::record7Real(dir_.path() / "oskavernim.res", launchfiles::kTrackHeightPlace);
        m.trackNodes = launchfiles::viewerNodes(dir_.path() / "l.vtf", "*NODES 8");
        return m;
    }
    deckrun::TempDir dir_;
};

// The upright barge on tracks rising 1.5 m over 30 m is measured along the
// model's Z, its up: the track height is the stern end's height above the model's
// origin, h = 40 (the barge has no prisms to raise its deck).  The start places
// the point h below the stern end, lowered along the tracks' normal
// N = (1.5, 0, 30) / 30.0375, at POS2 (15, 0, -18): the barge's centre of gravity
// (its origin) starts at (15, 0, -18) - ((15, 0, 40) - h N), X = 40 x 1.5 / 30.0375
// = 1.9975 and Z = -58 + 40 x 30 / 30.0375 = -18.0499, and the combination's
// 1000 kg jacket, 42 m above, adds 1000 x 42 / 15001000 = 0.0028 to Z.  The round
// tube floats upright at the closed-form draft, its X kept.
void expectTheUprightStart(const Outcome& m) {
    const double length = std::hypot(30.0, 1.5), mass = 1.5e7 + 1000.0, share = 1000.0 * 42.0 / mass;
    ASSERT_EQ(m.start.size(), 3u);
    EXPECT_NEAR(m.start[0], 40.0 * 1.5 / length, 6e-4);  // printed 1.998
    EXPECT_NEAR(m.start[1], 0.0, 5e-4);
    EXPECT_NEAR(m.start[2], -58.0 + 40.0 * 30.0 / length + share, 6e-4);  // printed -18.047
    ASSERT_EQ(m.translation.size(), 3u);
    EXPECT_NEAR(m.translation[0], 40.0 * 1.5 / length, 6e-4);  // printed 1.998
    EXPECT_NEAR(m.translation[1], 0.0, 5e-4);
    const double draft = mass / (launchmodels::kRho * 0.25 * M_PI * 900.0);
    EXPECT_NEAR(m.translation[2], -draft + share, 2e-3);  // printed -20.689
    EXPECT_EQ(m.trackHeight, 40.0);
    // Track 1's first node from the centre of gravity, less the pin's half width
    // (1.5) along the model's X, and its twin the track height below it.
    ASSERT_EQ(m.trackNodes.size(), 8u);
    EXPECT_EQ(m.trackNodes[0], (std::vector<double>{13.5, -3.0, 40.0}));
    EXPECT_EQ(m.trackNodes[2], (std::vector<double>{15.0, -3.0, 0.0}));
}

// The upright barge on sloped tracks starts at its figures above, and keeps its
// start, its equilibrium, its track height and its track nodes (turned as it was
// modelled) whatever of no mass or volume, or light, stands on it, with a track
// raised across the pair within the cards' precision, and modelled rolled, pitched
// or turned obliquely with its start angles compensating.  Before, the body was
// where the nodes of its elements lay, unweighted: massless points at a cube's
// corners, a 1 kg mass on the stern deck or a massless tube above it turned the
// measurement onto the tracks' normal (with the cube the start moved to (2.03, 0,
// -17.35) and X in equilibrium to 2.032), as did the barge modelled rolled,
// pitched or turned; and a track raised 0.4 mm or 1 mm across the pair (the start
// 1.15 m off), 0.3 mm not.
TEST_F(BargeAxesDecks, AnUprightBargeOnSlopedTracksStartsAlongZWhateverIsOnItInAnyModelAxes) {
    // Eight point masses of no mass and an own inertia of 100 at the corners of a
    // cube about the barge's middle.
    std::string cubeNodes, cubeCards;
    for (int k = 0; k < 8; ++k) {
        cubeNodes += launchmodels::node(41 + k, k & 4 ? 20.0 : -20.0, k & 2 ? 20.0 : -20.0, k & 1 ? 35.954481 : 4.045519);
        char card[64];
        std::snprintf(card, sizeof card, "      NSE2 PMAS%5d%5d              2    1\n", 41 + k, 41 + k);
        cubeCards += card;
    }
    const std::string stern = launchmodels::node(41, 14.0, 0.0, 40.0);
    const std::string light = "      NSE2 PMAS   41   41              4    1\n      MATE         4       1.0       0.0\n";
    const std::string tubeNodes = launchmodels::node(41, 0.0, 0.0, 40.0) + launchmodels::node(42, 10.0, 0.0, 45.0);
    const std::string dryTube = "      NSE2 TUBE   41   41   42         2    4\n      GEOM TUBE    4       0.1     0.005       0.0\n";
    const struct {
        const char* name;
        double rise;
        std::array<double, 3> angles;
        double crossRise;
        std::string nodes, cards;
    } cases[] = {
        {"massless point masses at a cube's corners", 1.5, {0, 0, 0}, 0.0, cubeNodes, cubeCards},
        {"a 1 kg point mass on the stern deck", 1.5, {0, 0, 0}, 0.0, stern, light},
        {"a massless dry tube 0.1 m across above the deck", 2.625, {0, 0, 0}, 0.0, tubeNodes, dryTube},
        {"track 2 raised 0.3 mm", 1.5, {0, 0, 0}, 3e-4, "", ""},
        {"track 2 raised 0.4 mm", 1.5, {0, 0, 0}, 4e-4, "", ""},
        {"track 2 raised 1 mm", 1.5, {0, 0, 0}, 1e-3, "", ""},
        {"modelled rolled 1 degree", 1.5, {1, 0, 0}, 0.0, "", ""},
        {"modelled pitched 5 degrees", 1.5, {0, 5, 0}, 0.0, "", ""},
        {"modelled turned obliquely", 1.5, {30, 20, 40}, 0.0, "", ""},
    };
    std::map<double, Outcome> upright;
    upright[1.5] = run(1.5);
    expectTheUprightStart(upright[1.5]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (upright.count(c.rise) == 0) upright[c.rise] = run(c.rise);
        const Outcome& u = upright[c.rise];
        const Outcome m = run(c.rise, c.angles, c.crossRise, c.nodes, c.cards);
        // A track raised by r tilts the pair's normal by r / 6 about X, along which the
        // start lowers the point the track height (40) below the stern end: the start
        // moves 40 r / 6 towards -Y, and the round barge floats where it starts across.
        const std::array<double, 3> across = {0.0, -40.0 * c.crossRise / 6.0, 0.0};
        ASSERT_EQ(u.start.size(), 3u);
        ASSERT_EQ(m.start.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.start[i], u.start[i] + across[i], 0.011) << i;
        ASSERT_EQ(m.translation.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.translation[i], u.translation[i] + across[i], 0.0021) << i;
        EXPECT_LE(m.iterations, u.iterations + 1);
        // The track height is the track line's at the midpoint of the stern ends,
        // half the raise of track 2 above track 1's.
        EXPECT_NEAR(m.trackHeight, u.trackHeight + c.crossRise / 2.0, 2e-4);
        // Track 1's nodes and their twins (the first four), turned as the barge was
        // modelled.
        ASSERT_EQ(m.trackNodes.size(), 8u);
        ASSERT_EQ(u.trackNodes.size(), 8u);
        launchfiles::expectTurnedNodes(m.trackNodes, u.trackNodes, launchfiles::bodyToGlobal(c.angles), 4);
    }
}

// The launch example's barge (plates of no mass, its mass a point mass whose
// inertia is the same about Y and Z) with a raked bow, its bottom nodes 3001,
// 3002 and 3005 raised from Z -8 to -4, on tracks sloping 0.6 degrees (their
// second nodes, 80 m forward, raised 80 tan 0.6 = 0.8378 m): its up is the
// model's Z, and its track height the height of the tracks' stern end above the
// model's origin (no prisms raise the deck), 1.  Before, the raked bow's nodes
// measured it along the tracks' normal: 10 sin 0.6 + cos 0.6 = 1.1046.
TEST_F(BargeAxesDecks, AnUprightBargeWithARakedBowOnSlopedTracksIsMeasuredAlongZ) {
    std::string deck = deckrun::readBytes(fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp");
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = deck.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    };
    for (const char* bow : {"3001  -110.000   -15.000", "3002  -110.000     0.000", "3005  -110.000    15.000"})
        replace(std::string(bow) + "    -8.000", std::string(bow) + "    -4.000");
    replace("2012   -70.000    -6.000     1.000", "2012   -70.000    -6.000     1.838");
    replace("2014   -70.000     6.000     1.000", "2014   -70.000     6.000     1.838");
    replace("      TIME    1500.0", "      TIME       2.0");
    deckrun::writeFile(dir_.path() / "launch.inp", deck);
    const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=launch"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(launchfiles::record7Real(dir_.path() / "oskavernim.res", launchfiles::kTrackHeightPlace), 1.0);
}

}  // namespace
