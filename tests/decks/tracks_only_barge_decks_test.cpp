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
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"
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

// The barge's tracks as modelled upright or upside down (the same tracks rolled
// 180 degrees about the model X axis).
std::string deck(bool upsideDown, const std::array<double, 6>& pos2) {
    const double z = upsideDown ? -40.0 : 40.0, y = upsideDown ? 3.0 : -3.0;
    std::string text =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE A JACKET ON A BARGE OF TRACKS ONLY\n"
        "OPTIONS END\n"
        "      NODE         1   15.0000   -3.0000    2.0000\n"
        "      NODE         2   15.0000    3.0000    2.0000\n"
        "      NODE        11   30.0000   -3.0000    0.0000\n"
        "      NODE        12    0.0000   -3.0000    0.0000\n"
        "      NODE        13   30.0000    3.0000    0.0000\n"
        "      NODE        14    0.0000    3.0000    0.0000\n"
        "      NODE         3   15.0000    0.0000    1.0000\n"
        "      NODE         4   15.0000    0.0000   41.0000\n"
        "      NODE        31   15.0000" + fixed(y) + fixed(z) + "\n"
        "      NODE        32  -15.0000" + fixed(y) + fixed(z) + "\n"
        "      NODE        33   15.0000" + fixed(-y) + fixed(z) + "\n"
        "      NODE        34  -15.0000" + fixed(-y) + fixed(z) + "\n"
        "      NSE1 PMAS    1    1              1    1\n"
        "      NSE1 PMAS    2    2              1    1\n"
        "      NSE1 TUBE    5    3    4         2    2\n"
        "      NSE1 PMAS    6    3              3    3\n"
        "      MATE         1     500.0       0.0\n"
        "      MATE         2       0.0       0.0\n"
        "      MATE         3 1.500E+07       0.0\n"
        "      GEOM PMAS    1 1.000E+02       0.0       0.0 1.000E+02       0.0 1.000E+02\n"
        "      GEOM TUBE    2   30.0000      0.02       0.0\n"
        "      GEOM PMAS    3 1.000E+13       0.0       0.0 1.000E+13       0.0 1.000E+13\n"
        "      BLT1   31   32\n"
        "      BLT2   33   34\n"
        "      JLT1   11   12\n"
        "      JLT2   13   14\n"
        "      WNCH    0.0000    0.0000\n"
        "      FRIC    0.0500    0.0800\n"
        "      RPN1    2.0000       3.0      10.0\n"
        "      MERR    0    0    0.0001    0.0001    0.0001    0.0001    0.0001    0.0001\n"
        "      POS1       0.0       0.0       0.0       0.0       0.0       0.0\n"
        "      POS2";
    for (double v : pos2) text += fixed(v);
    return text + "\n      EQON\n";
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
    };
    const Case cases[] = {
        {"upright", false, {25, 7, -18, 0, 0, 0}, {1, 0}},
        {"upright, yaw 90", false, {25, 7, -18, 0, 0, 90}, {0, 1}},
        {"modelled upside down, roll 180", true, {15, 0, -18, 180, 0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", deck(c.upsideDown, c.pos2));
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

}  // namespace
