// The barge's up, out of its deck: the model axis within 10 degrees of its tracks'
// normal, else that normal; where its mass lies plays no part.  The sliding model
// of launch_models.h as a flotation of the jacket on its barge, on tracks that rise
// along their length, with members of no mass or volume on the barge, a light
// mass, a track raised across the pair, or the barge modelled turned with its
// start angles compensating; the launch example's barge with a raked bow; and a
// plate barge with its ballast aft.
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

using Vec = std::array<double, 3>;
Vec operator+(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec operator-(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec operator*(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec unit(const Vec& a) { return (1.0 / std::sqrt(dot(a, a))) * a; }
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The sliding model on tracks rising `rise`, track 2 raised `crossRise`, modelled
// turned by the transpose of the placing of `angles` (a model point at B^T u of
// the upright barge's u), measured along `up` (in model axes; the tracks' normal
// where `alongNormal`), by hand: the track height h is the height along up of the
// midpoint of the tracks' stern ends (no prisms raise the deck); the start lowers
// that point h along the tracks' normal N and places it at POS2, so that the
// barge's origin starts at (15, 0, -18) - stern + h N in its own axes, which POS2
// turns upright; the 1000 kg jacket adds 0.0028 to Z; the round tube floats at
// its closed-form draft where it starts across.  On the viewer file track 1's
// first node stands half the pin width (1.5) back along the tracks square to up,
// each node's twin h below it along up.
void expectTheRule(const Outcome& m, double rise, const std::array<double, 3>& angles, double crossRise, bool alongNormal) {
    const Mat b = launchfiles::bodyToGlobal(angles);
    const auto model = [&](const Vec& u) {  // B^T u, as the deck writes the nodes: four decimals
        Vec p{};
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t k = 0; k < 3; ++k) p[i] += std::round(b[k][i] * 1e12) / 1e12 * u[k];
            p[i] = std::round(p[i] * 1e4) / 1e4;
        }
        return p;
    };
    const auto global = [&](const Vec& v) {  // B v
        Vec g{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t k = 0; k < 3; ++k) g[i] += b[i][k] * v[k];
        return g;
    };
    const Vec first1 = model({15, -3, 40}), second1 = model({-15, -3, 40 + rise}), first2 = model({15, 3, 40 + crossRise});
    const Vec along = unit(first1 - second1);
    Vec across = first2 - first1;
    across = unit(across - dot(across, along) * along);
    const Vec normal = unit(cross(along, across));
    const Vec stern = 0.5 * (first1 + first2);
    const Vec up = alongNormal ? normal : Vec{0, 0, 1};
    const double h = dot(up, stern);
    EXPECT_NEAR(m.trackHeight, h, 1e-9);
    const double mass = 1.5e7 + 1000.0, share = 1000.0 * 42.0 / mass;
    const Vec start = Vec{15, 0, -18} - global(stern - h * normal) + Vec{0, 0, share};
    ASSERT_EQ(m.start.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.start[i], start[i], 6e-4) << i;
    const double draft = mass / (launchmodels::kRho * 0.25 * M_PI * 900.0);
    ASSERT_EQ(m.translation.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(m.translation[i], start[i], 2e-3) << i;
    EXPECT_NEAR(m.translation[2], -draft + share, 2e-3);
    const Vec level = unit(along - dot(along, up) * up);
    const Vec nodes[4] = {first1 - 1.5 * level, second1, first1 - h * up, second1 - h * up};
    ASSERT_EQ(m.trackNodes.size(), 8u);
    for (std::size_t n = 0; n < 4; ++n)
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.trackNodes[n][i], nodes[n][i], 6e-5) << n << " " << i;
}

// The barge on sloped tracks, whatever of no mass or volume, or light, stands on
// it, with a track raised across the pair within the cards' precision, or
// modelled rolled, pitched or turned with its start angles compensating: its up
// is the model axis within 10 degrees of its tracks' normal, else the normal, and
// its start, equilibrium, track height and track nodes follow from that by hand.
// Upright and rolled or pitched by a few degrees it is measured along the model's
// Z (a barge modelled rolled 1 degree is taken as square to Z: its stern 40 cos 1
// high; pitched 5 degrees, 15 sin 5 + 40 cos 5 = 41.155: its start 1.15 m higher);
// turned obliquely (30, 20, 40) along its tracks' normal: 40.699 high, the start
// at (2.03, 0, -17.35).  Before, the body decided: the barge modelled rolled,
// pitched or turned started as the upright one, but a heavy mass off its centre
// turned its up.
TEST_F(BargeAxesDecks, TheBargeIsMeasuredAlongTheModelAxisNearItsTracksNormalWhateverIsOnIt) {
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
        bool alongNormal;
        std::string nodes, cards;
    } cases[] = {
        {"massless point masses at a cube's corners", 1.5, {0, 0, 0}, 0.0, false, cubeNodes, cubeCards},
        {"a 1 kg point mass on the stern deck", 1.5, {0, 0, 0}, 0.0, false, stern, light},
        {"a massless dry tube 0.1 m across above the deck", 2.625, {0, 0, 0}, 0.0, false, tubeNodes, dryTube},
        {"track 2 raised 0.3 mm", 1.5, {0, 0, 0}, 3e-4, false, "", ""},
        {"track 2 raised 0.4 mm", 1.5, {0, 0, 0}, 4e-4, false, "", ""},
        {"track 2 raised 1 mm", 1.5, {0, 0, 0}, 1e-3, false, "", ""},
        {"modelled rolled 1 degree", 1.5, {1, 0, 0}, 0.0, false, "", ""},
        {"modelled pitched 5 degrees", 1.5, {0, 5, 0}, 0.0, false, "", ""},
        {"modelled turned obliquely", 1.5, {30, 20, 40}, 0.0, true, "", ""},
    };
    expectTheUprightStart(run(1.5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTheRule(run(c.rise, c.angles, c.crossRise, c.nodes, c.cards), c.rise, c.angles, c.crossRise, c.alongNormal);
    }
}

// A plate barge 150 x 36 x 9 m (a box of six plates, its bottom at the model's
// origin) with a 6,000 t lightship mass at its middle (0, 0, 4.5) and level tracks
// 10 m above its origin, stern ends at X 70, and with 3,000 t of ballast aft at
// (60, 0, 1).  The ballast trims a barge; it does not turn its deck: both store
// the track height 10.  The start puts the point 10 below the stern ends at POS2
// (70, 0, 7): the barge 7 up, its tracks at 17, the jacket (2,000 t, 10 above its
// tracks, its tracks' first nodes 10 behind the pin as POS1 -10 says, so at X 30
// as modelled) at (30, 0, 27).  The combination starts at its centre of gravity:
// without ballast (2 x 30, 0, 2 x 27 + 6 x 11.5) / 8 = (7.5, 0, 15.375), with it
// (2 x 30 + 3 x 60, 0, 2 x 27 + 6 x 11.5 + 3 x 8) / 11 = (21.818, 0, 13.364).
// Before, the mass aft turned the barge's up 9.1 degrees: track height 11.595,
// start Z 14.959.
TEST_F(BargeAxesDecks, BallastAftOfAPlateBargeLeavesItsTrackHeightAndStartsTheCombinationAtItsCentreOfGravity) {
    const auto deck = [](bool ballast) {
        std::string d = "JOB ZIDIV  METRIC               8.1\nTITLE PLATE BARGE\nOPTIONS END\n";
        d += launchmodels::node(1, 30, -6, 10) + launchmodels::node(2, 30, 6, 10);
        d += launchmodels::node(11, 60, -6, 0) + launchmodels::node(12, 0, -6, 0) + launchmodels::node(13, 60, 6, 0) +
             launchmodels::node(14, 0, 6, 0);
        d += launchmodels::node(31, 70, -6, 10) + launchmodels::node(32, -50, -6, 10) + launchmodels::node(33, 70, 6, 10) +
             launchmodels::node(34, -50, 6, 10);
        // Box corners 51-58: bit 1 X +75, bit 2 Y +18, bit 4 Z 9.
        for (int k = 0; k < 8; ++k)
            d += launchmodels::node(51 + k, k & 1 ? 75.0 : -75.0, k & 2 ? 18.0 : -18.0, k & 4 ? 9.0 : 0.0);
        d += launchmodels::node(41, 0, 0, 4.5) + launchmodels::node(42, 60, 0, 1);
        d += "      NSE1 PMAS    1    1              1    1\n      NSE1 PMAS    2    2              1    1\n";
        // Each face counter-clockwise seen from outside.
        const int faces[6][4] = {{51, 53, 54, 52}, {55, 56, 58, 57}, {51, 52, 56, 55},
                                 {53, 57, 58, 54}, {51, 55, 57, 53}, {52, 54, 58, 56}};
        for (int f = 0; f < 6; ++f) {
            char card[64];
            std::snprintf(card, sizeof card, "      NSE2 QPPL%5d%5d%5d%5d%5d\n", 100 + f, faces[f][0], faces[f][1],
                          faces[f][2], faces[f][3]);
            d += card;
        }
        d += "      NSE2 PMAS  186   41              3    3\n";
        if (ballast) d += "      NSE2 PMAS  187   42              4    4\n";
        d += "      MATE         1 1.000E+06       0.0\n      MATE         3 6.000E+06       0.0\n"
             "      MATE         4 3.000E+06       0.0\n"
             "      GEOM PMAS    1 1.000E+08       0.0       0.0 1.000E+08       0.0 1.000E+08\n"
             "      GEOM PMAS    3 6.885E+08       0.0       0.0 1.129E+10       0.0 1.190E+10\n"
             "      GEOM PMAS    4 1.000E+07       0.0       0.0 1.000E+07       0.0 1.000E+07\n"
             "      BLT1   31   32\n      BLT2   33   34\n      JLT1   11   12\n      JLT2   13   14\n"
             "      WNCH    0.0000    0.0000\n      FRIC    0.0500    0.0800\n      RPN1    2.0000       3.0      10.0\n"
             "      POS1  -10.0000       0.0       0.0       0.0       0.0       0.0\n"
             "      POS2   70.0000    0.0000    7.0000    0.0000    0.0000    0.0000\n      EQON\n";
        return d;
    };
    const struct {
        bool ballast;
        std::array<double, 3> start;
    } cases[] = {{false, {7.5, 0.0, 15.375}}, {true, {240.0 / 11.0, 0.0, 147.0 / 11.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ballast ? "ballast aft" : "no ballast");
        deckrun::writeFile(dir_.path() / "p.inp", deck(c.ballast));
        const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=p"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(launchfiles::record7Real(dir_.path() / "oskavernim.res", launchfiles::kTrackHeightPlace), 10.0);
        const launchfiles::Iterations it = launchfiles::iterationsOf(dir_.path() / "p.LOG");
        ASSERT_GE(it.first.size(), 8u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(it.first[5 + i], c.start[i], 5.1e-3) << i;  // printed to 0.01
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
