// A jacket afloat on a barge of tracks only: the barge has no elements, so no
// mass, and POS2 must still place and turn it as any barge's.
//
// The jacket is a closed vertical tube of diameter 30 from z 1 to z 41 without
// steel, a point mass of 15000 t at its bottom and two of 500 kg at z 2, its
// tracks at z 0 from x 0 (second nodes) to x 30 (first nodes).  The barge's
// tracks lie 40 above its model origin (x -15 to 15, stern end at x 15), so its
// track height is 40 and POS2 places the point 40 below the tracks' stern end.
// Travel 0 puts the jacket tracks' first nodes at the stern end, its centre of
// gravity 15 back along the tracks and KG above them:
//   M = 15001000, KG = (1.5E7 x 1 + 1000 x 2) / M,
//   start = POS2 + 40 up + KG up - 15 along the tracks,
// and the tube floats upright at the draft T = M / (rho pi 30^2 / 4), its
// centre of gravity KG - 1 above its bottom: Z = KG - 1 - T, X and Y kept.
//
// A launch off a barge of tracks only has no barge to move: it is refused before
// its first step unless the jacket is launched alone (option STR1).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "listing_figures.h"

namespace {

constexpr double kRho = 1025.64;
constexpr double kMass = 15001000.0;
constexpr double kPrinted = 5e-4;  // the listing's three decimals

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.4f", value);
    return text;
}

// The sliding model with its tube and point mass on the jacket, their bottom 1
// above the jacket's tracks under its masses, the barge's tracks as modelled
// upright or upside down (the same tracks rolled 180 degrees about the model X
// axis).  options: the OPTIONS card.
std::string deck(bool upsideDown, const std::array<double, 6>& pos2, const std::string& options = "OPTIONS END") {
    launchmodels::Launch l;
    l.hullOn = 1;
    l.hullAt = {15.0, 0.0, 1.0};
    l.bargeUpsideDown = upsideDown;
    l.limitCards = "      MERR    0    0    0.0001    0.0001    0.0001    0.0001    0.0001    0.0001\n";
    std::string card = "      POS2";
    for (double v : pos2) card += fixed(v);
    return launchmodels::flotationDeck(l, card, options);
}

// X, Y, Z, RX, RY, RZ of structure 1 in the table of initial positions.
std::vector<double> initialPosition(const std::vector<std::string>& lines) {
    bool table = false;
    for (const std::string& l : lines) {
        if (l.find("I N I T I A L   P O S I T I O N S") != std::string::npos) table = true;
        const std::vector<double> v = deckrun::numbers(l);
        if (table && v.size() >= 8 && v[0] == 1.0 && v[1] == 1.0) return {v.begin() + 2, v.begin() + 8};
    }
    return {};
}

// Degrees equal up to whole turns.
double angleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(TracksOnlyBargeDecks, Pos2PlacesAndTurnsTheBarge) {
    const double kg = (1.5e7 * 1.0 + 1000.0 * 2.0) / kMass;
    const double draft = kMass / (kRho * M_PI * 900.0 / 4.0);
    struct Case {
        const char* what;
        bool upsideDown;
        std::array<double, 6> pos2;
        std::array<double, 2> along;  // the tracks' direction (second nodes to first), global X and Y
        std::string options = "OPTIONS END";
    };
    const Case cases[] = {
        {"upright", false, {25, 7, -18, 0, 0, 0}, {1, 0}},
        {"upright, yaw 90", false, {25, 7, -18, 0, 0, 90}, {0, 1}},
        {"modelled upside down, roll 180", true, {15, 0, -18, 180, 0, 0}, {1, 0}},
        // The barge adds no body: the jacket alone floats as the jacket on it.
        {"upright, option STR1", false, {25, 7, -18, 0, 0, 0}, {1, 0}, "OPTIONS STR1 END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", deck(c.upsideDown, c.pos2, c.options));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        const auto log = dir.path() / "job.LOG";
        EXPECT_FALSE(deckrun::hasText(log, "WRONG WAY ROUND"));
        EXPECT_FALSE(deckrun::hasText(log, "NaN") || deckrun::hasText(log, "Inf"));
        // The barge adds nothing to the jacket.
        EXPECT_TRUE(deckrun::hasText(log, " MASS OF THE JACKET/BARGE COMBINATION    15001000.000"));
        const std::vector<std::string> lines = deckrun::readLines(log);

        const double x = c.pos2[0] - 15.0 * c.along[0], y = c.pos2[1] - 15.0 * c.along[1];
        const std::vector<double> start = initialPosition(lines);
        ASSERT_EQ(start.size(), 6u);
        EXPECT_NEAR(start[0], x, kPrinted);
        EXPECT_NEAR(start[1], y, kPrinted);
        EXPECT_NEAR(start[2], c.pos2[2] + 40.0 + kg, kPrinted);
        for (int i = 0; i < 3; ++i) EXPECT_LE(angleGap(start[3 + i], c.pos2[3 + i]), kPrinted) << i;

        const std::vector<double> translation = figures::after(lines, "TRANSLATION =");
        const std::vector<double> rotation = figures::after(lines, "ROTATION =");
        ASSERT_EQ(translation.size(), 3u);
        ASSERT_EQ(rotation.size(), 3u);
        EXPECT_NEAR(translation[0], x, kPrinted);
        EXPECT_NEAR(translation[1], y, kPrinted);
        EXPECT_NEAR(translation[2], kg - 1.0 - draft, kPrinted);
        for (int i = 0; i < 3; ++i) EXPECT_LE(angleGap(rotation[i], c.pos2[3 + i]), kPrinted) << i;
    }
}

// The flotation's restart file holds the combination; a visualisation from it
// summarises the one body in the barge's axes: the jacket's centre of gravity
// 15 back from the tracks' stern end (X 0) and KG over the tracks at Z 40, the
// tube's centre (Z 21 in the jacket) at Z 61.
TEST(TracksOnlyBargeDecks, VisualisationReadsTheCombinedBody) {
    const double kg = (1.5e7 * 1.0 + 1000.0 * 2.0) / kMass;
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "float.inp", deck(false, {25, 7, -18, 0, 0, 0}));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=float"}).exitCode, 0);
    deckrun::writeFile(dir.path() / "view.inp",
                       "JOB DUMVO  METRIC               8.1\n"
                       "TITLE PICTURES\n"
                       "RESTART  3\n"
                       "GRAPHICS  CALCOMP\n"
                       "      SIM1      ADEL\n"
                       "      WDTH     100.0\n"
                       "      SLCT      SIM1\n"
                       "      PLOT      POSC\n");
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=view"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto log = dir.path() / "view.LOG";
    EXPECT_FALSE(deckrun::hasText(log, "THE RESTART FILE GIVEN"));
    std::vector<double> cg, cb;
    for (const std::string& l : deckrun::readLines(log)) {
        const std::size_t g = l.find(".. CENTRE OF GRAVITY ......"), b = l.find(".. CENTRE OF BUOYANCY .....");
        if (g != std::string::npos) cg = deckrun::numbers(l.substr(g + 27));
        if (b != std::string::npos) cb = deckrun::numbers(l.substr(b + 27));
    }
    ASSERT_EQ(cg.size(), 3u);
    ASSERT_EQ(cb.size(), 3u);
    const double wantCg[3] = {0.0, 0.0, 40.0 + kg}, wantCb[3] = {0.0, 0.0, 61.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(cg[i], wantCg[i], kPrinted) << i;
        EXPECT_NEAR(cb[i], wantCb[i], kPrinted) << i;
    }
}

// The launch example off a barge of tracks only: examples/launch.inp without the
// barge's elements (its NSE2 cards) and their material and geometry 20, over 100
// steps of 0.1 s, as a job of the module `job` with the card `options` (and what
// follows it) in place of its OPTIONS card.
std::string launchOffTracksOnly(const std::string& job, const std::string& options) {
    std::istringstream in(deckrun::readBytes(deckrun::fs::path(OSK_SOURCE_DIR) / "examples" / "launch.inp"));
    std::string deck;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("      NSE2", 0) == 0 || line.rfind("      MATE        20", 0) == 0 ||
            line.rfind("      GEOM PMAS   20", 0) == 0)
            continue;
        if (line.rfind("JOB DEZEVE", 0) == 0) line.replace(4, 6, job);
        if (line.rfind("OPTIONS", 0) == 0) line = options;
        if (line.rfind("      TIME", 0) == 0) line = "      TIME     100.0       0.0    0.1000    0.0000";
        deck += line + "\n";
    }
    return deck;
}

// The refusal: its two lines, one error, the end block, exit code 2, and no step.
void expectRefused(const deckrun::Result& result, const deckrun::fs::path& log) {
    EXPECT_EQ(result.exitCode, 2) << result.out;
    EXPECT_TRUE(deckrun::followedBy(
        log, " **** ERROR - THE LAUNCH STANDS ON A BARGE OF TRACKS ONLY: STRUCTURE 2 HAS NO ELEMENTS",
        "              GIVE THE BARGE ITS ELEMENTS AND MASS, OR OPTION STR1 TO LAUNCH THE JACKET ALONE"));
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     1"));
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED WITH ERRORS ***"));
    EXPECT_FALSE(deckrun::hasText(log, "POSITION    -COG"));
}

// Refused before its first step; with option STR1 the jacket is launched alone: it
// falls freely till its lowest leg (z 3.125) reaches the water at 0.80 s, so that
// its centre of gravity is close to g / 2 lower after 1 s, and it floats (its
// displaced water outweighs it): it sinks under the surface and rises again.
TEST(TracksOnlyBargeDecks, ALaunchOffItIsRefusedUnlessTheJacketGoesAlone) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp", launchOffTracksOnly("DEZEVE", "OPTIONS NODL END"));
    expectRefused(deckrun::run(dir.path(), {"/INPUT=job"}), dir.path() / "job.LOG");

    deckrun::writeFile(dir.path() / "alone.inp", launchOffTracksOnly("DEZEVE", "OPTIONS NODL STR1 END"));
    const deckrun::Result alone = deckrun::run(dir.path(), {"/INPUT=alone"});
    EXPECT_EQ(alone.exitCode, 0) << alone.out;
    EXPECT_FALSE(deckrun::hasText(dir.path() / "alone.LOG", "BARGE OF TRACKS ONLY"));
    std::vector<std::pair<double, double>> heights;  // time, Z of the centre of gravity
    for (const std::string& line : deckrun::readLines(dir.path() / "alone.LOG")) {
        const std::size_t at = line.find("POSITION    -COG");
        if (at == std::string::npos) continue;
        const std::vector<double> z = deckrun::numbers(line.substr(at + 16));
        ASSERT_EQ(z.size(), 6u) << line;
        heights.emplace_back(deckrun::numbers(line).at(0), z[2]);
    }
    ASSERT_GE(heights.size(), 10u);
    EXPECT_EQ(heights[1].first, 1.0);
    EXPECT_NEAR(heights[0].second - heights[1].second, 0.5 * 9.81, 0.1);
    double lowest = heights[0].second;
    for (const auto& h : heights) lowest = std::min(lowest, h.second);
    EXPECT_LT(lowest, 0.0);
    EXPECT_GT(heights.back().second, lowest + 1.0);
}

// A visualisation of that launch is no launch: it runs and writes the full
// restart file.  A launch that takes the model from that file (RESTART 1) or
// continues from it (RESTART 2) is refused the same way and leaves the file as
// it was.  The file of the jacket launched alone has the jacket off the barge: its
// continuation goes on, also without option STR1.
TEST(TracksOnlyBargeDecks, AContinuedLaunchOffItIsRefused) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "view.inp",
                       launchOffTracksOnly("DUMVO ", "OPTIONS NODL END\nGRAPHICS  CALCOMP\n      SIM1 PLS2 TUBE\n"
                                                     "      WDTH     250.0\n      SLCT      SIM1\n      PLOT      POSC"));
    const deckrun::Result view = deckrun::run(dir.path(), {"/INPUT=view"});
    ASSERT_EQ(view.exitCode, 0) << view.out;
    const deckrun::fs::path file = dir.path() / "oskavernim.res";
    const std::string written = deckrun::readBytes(file);
    ASSERT_FALSE(written.empty());
    // RESTART 1 gives the cards after the model decks.
    std::string take = launchOffTracksOnly("DEZEVE", "OPTIONS NODL END\nRESTART  1");
    take.erase(take.find("      NODE"), take.find("      BLT1") - take.find("      NODE"));
    const std::pair<std::string, std::string> restarts[] = {
        {"take", take},
        {"go", launchOffTracksOnly("DEZEVE", "OPTIONS NODL END\nRESTART  2")},
    };
    for (const auto& [job, deck] : restarts) {
        SCOPED_TRACE(job);
        deckrun::writeFile(file, written);
        deckrun::writeFile(dir.path() / (job + ".inp"), deck);
        expectRefused(deckrun::run(dir.path(), {"/INPUT=" + job}), dir.path() / (job + ".LOG"));
        EXPECT_TRUE(deckrun::readBytes(file) == written);
    }

    deckrun::writeFile(dir.path() / "alone.inp", launchOffTracksOnly("DEZEVE", "OPTIONS NODL STR1 END"));
    ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=alone"}).exitCode, 0);
    const deckrun::Result on = deckrun::run(dir.path(), {"/INPUT=go"});
    EXPECT_EQ(on.exitCode, 0) << on.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "go.LOG", "POSITION    -COG"));
}

}  // namespace
