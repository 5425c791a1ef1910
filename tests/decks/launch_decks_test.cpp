// End-to-end runs of a launch job through its decks 7 to 12 and the input
// reports: a valid deck ends OK with the reports' lines, a track error ends the
// run after deck 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

// A jacket tube, level barge tracks 50 m long and 12 m apart, jacket tracks 30 m
// long; `barge2` is the first node of barge track 2 (its length sets the check).
std::string launchDeck(const std::string& barge2) {
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE LAUNCH DECKS\n"
           "OPTIONS PRED END\n"
           "      NODE         1     100.0     200.0    -150.0\n"
           "      NODE         2     120.0     200.0    -150.0\n"
           "      NODE        11      50.0      -6.0       0.0\n"
           "      NODE        12       0.0      -6.0       0.0\n"
           "      NODE        13" + barge2 + "       6.0       0.0\n"
           "      NODE        14       0.0       6.0       0.0\n"
           "      NODE        21      20.0      -6.0       0.0\n"
           "      NODE        22     -10.0      -6.0       0.0\n"
           "      NODE        23      20.0       6.0       0.0\n"
           "      NODE        24     -10.0       6.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1    2.0000    0.0500       0.0      0.00      0.00\n"
           "      BLT1   11   12\n"
           "      BLT2   13   14\n"
           "      JLT1   21   22\n"
           "      JLT2   23   24\n"
           "      WNCH  500000.0       0.5\n"
           "      FRIC      0.05       0.1\n"
           "      RPN1       2.0       3.0      10.0\n"
           "      ERRL      0.05\n"
           "      POS1       5.0       0.0       0.0       0.0       0.0       0.0\n"
           "      TIME       100         0      0.05       2.0\n"
           "      NOD1    1    2\n";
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
