// Barge tracks that rise along their length with their first nodes staggered, the
// midpoint of the first nodes kept: the track height is the track line's at that
// midpoint, so the barge is placed and the combination floats as unstaggered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_files.h"
#include "launch_models.h"
#include "listing_figures.h"

namespace {

namespace fs = std::filesystem;

// The sliding model as a flotation (launch_models.h: the jacket of 1000 kg 2 m
// above its tracks on a round barge whose deck is its model origin), its barge
// tracks rising 1.5 m over 30 m from their first nodes at (15, -3, 40) and
// (15, 3, 40), the barge placed by POS2 at (15, 0, -18).  The tracks' normal is
// (sin a, 0, cos a), a = atan(1.5/30): POS2 puts the point 40 below the midpoint
// of the first nodes along it, (15 - 40 sin a, 0, 40 - 40 cos a), at (15, 0, -18),
// so the barge's centre of gravity starts at (40 sin a, 0, -58 + 40 cos a) =
// (1.9975, 0, -18.0499), the combination's 1000/15001000 times the jacket's 42
// above it.  Staggered 2.5 m each way along the slope, track 1's first node stands
// 0.125 above the midpoint.  Before, the track height was taken there: the barge
// started 0.125 higher along the normal, at (2.004, -17.922), and came to rest
// 0.006 forward of the unstaggered equilibrium.
TEST(SlopedStaggeredTracksDecks, BargeIsPlacedByTheMidpointOfTheFirstNodes) {
    const double a = std::atan(1.5 / 30.0), lift = 1000.0 / 15001000.0 * 42.0;
    deckrun::TempDir dir;
    std::vector<std::vector<double>> rest;
    for (const double stagger : {0.0, 2.5}) {
        SCOPED_TRACE(stagger);
        launchmodels::Launch l;
        l.slope = 1.5 / 30.0;
        l.bargeStagger = stagger;
        const fs::path folder = dir.path() / (stagger == 0.0 ? "level" : "staggered");
        deckrun::writeFile(folder / "s.inp",
                           launchmodels::flotationDeck(l, "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0"));
        const deckrun::Result r = deckrun::run(folder, {"/INPUT=s"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const std::vector<double> start = figures::after(folder / "s.LOG", "      1          1  ");
        ASSERT_GE(start.size(), 3u);
        EXPECT_NEAR(start[0], 40.0 * std::sin(a), 0.5e-3);
        EXPECT_NEAR(start[1], 0.0, 0.5e-3);
        EXPECT_NEAR(start[2], -58.0 + 40.0 * std::cos(a) + lift, 0.5e-3);
        rest.push_back(launchfiles::iterationsOf(folder / "s.LOG").translation);
        ASSERT_EQ(rest.back().size(), 3u);
    }
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(rest[1][c], rest[0][c], 0.5e-3) << c;
}

}  // namespace
