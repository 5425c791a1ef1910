// End-to-end runs of a launch job through its decks 7 to 12 and the input
// reports: a valid deck ends OK with the reports' lines, a track error ends the
// run after deck 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;

std::string launchDeck(const std::string& barge2) {
    return "JOB DEZEVE METRIC               8.1\nTITLE LAUNCH DECKS\nOPTIONS PRED END\n" +
           launchmodels::trackModelCards(barge2) + launchmodels::kTrackLaunchCards;
}

class LaunchDecks : public ::testing::Test {
protected:
    deckrun::Result run(const std::string& deck) {
        deckrun::writeFile(dir_.path() / "l.inp", deck);
        return deckrun::run(dir_.path(), {"/INPUT=l"});
    }
    fs::path log() const { return dir_.path() / "l.LOG"; }
    deckrun::TempDir dir_;
};

TEST_F(LaunchDecks, ValidDeckReportsItsInput) {
    const deckrun::Result r = run(launchDeck("      50.0"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* line : {"     DECK 7.1", "           BLT1   11   12", "     DECK  9",
                             "      END  TIME       100         0   0.05000   2.00000",
                             "                              FIRST STEP NUMBER.......   1",
                             "                              LAST STEP NUMBER........ 100",
                             "                              PRESENT TIME............   2.000",
                             "                    SIGNIFICANT FROUDE NUMBER SQUARED.   0.050",
                             "                    TRACK WIDTH......................  12.000",
                             "                            2.00    3.00      10.000     50.000   0.000  -2.000",
                             // Node 1 of the jacket placed 5 m along the tracks: CG (95, 200, -148).
                             "         1        1    POSITION          85.000      200.000     -148.000      -10.000        0.000        0.000",
                             " *** OSKAVERNIM ENDED - OK ***"})
        EXPECT_TRUE(deckrun::hasLine(log(), line)) << line;
}

TEST_F(LaunchDecks, TrackErrorEndsTheRunAfterDeckSeven) {
    const deckrun::Result r = run(launchDeck("      50.2"));
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_TRUE(deckrun::hasLine(log(), " **** ERROR - IN DEZEVE TRACK SPECIFICATION 2/1 - SEE USERS MANUAL - PROGRAM HALTED"));
    EXPECT_FALSE(deckrun::hasLine(log(), "     DECK  8"));
    EXPECT_TRUE(deckrun::hasLine(log(), "  NO. OF FATAL ERRORS =     1"));
}

}  // namespace
