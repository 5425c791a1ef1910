// End-to-end runs of a launch job through its decks 7 to 12 and the input
// reports: a valid deck ends OK with the reports' lines, a track error ends the
// run after deck 7.
#include <gtest/gtest.h>

#include <algorithm>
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

// The order of the two track pairs.  A pair's normal, its first track (from the
// second node to the first) crossed with the line from its first track to its
// second, must point up out of the barge deck and into the jacket: the start state
// lays the jacket's tracks on the barge's, normal on normal, and a pair the other
// way round starts the jacket upside down.  The jacket of launch_models.h slides
// down the barge's tracks (8.75 in 100) in the right order, modelled lying on its
// tracks or standing on its front end (its normal then across its model's Z axis:
// judged by the side its centre of gravity lies on); each pair the wrong way round
// is an input error before the first step.  Before the check the barge pair
// exchanged stopped the run with the jacket lifting from the pin, the jacket pair
// ran it upside down on the barge.
TEST_F(LaunchDecks, TrackPairsTheWrongWayRoundStopTheRunBeforeTheFirstStep) {
    const std::vector<std::string> barge = {
        " **** ERROR - BARGE TRACKS BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE",
        "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE BARGE DECK BELOW, BLT2 MUST "
        "LIE ON THE LEFT OF BLT1"};
    const std::vector<std::string> jacket = {
        " **** ERROR - JACKET TRACKS JLT1 AND JLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS OUT OF THE JACKET",
        "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE JACKET ABOVE, JLT2 MUST LIE "
        "ON THE LEFT OF JLT1"};
    const std::string bargeCards = "      BLT1   31   32\n      BLT2   33   34\n";
    const std::string jacketCards = "      JLT1   11   12\n      JLT2   13   14\n";
    struct Case {
        const char* name;
        bool standing;
        std::string cards, givenAs;  // the cards as bargeDeck writes them, and as this case gives them
        const std::vector<std::string>* message;
    };
    const Case cases[] = {
        {"right order", false, bargeCards, bargeCards, nullptr},
        {"BLT1 and BLT2 exchanged", false, bargeCards, "      BLT1   33   34\n      BLT2   31   32\n", &barge},
        {"JLT1 and JLT2 exchanged", false, jacketCards, "      JLT1   13   14\n      JLT2   11   12\n", &jacket},
        {"each JLT card's nodes reversed", false, jacketCards, "      JLT1   12   11\n      JLT2   14   13\n", &jacket},
        {"jacket modelled standing", true, jacketCards, jacketCards, nullptr},
        {"jacket modelled standing, JLT1 and JLT2 exchanged", true, jacketCards,
         "      JLT1   13   14\n      JLT2   11   12\n", &jacket},
    };
    std::vector<std::vector<double>> lastRelative;  // of the runs in the right order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchmodels::Launch l;
        l.slope = 0.0875;
        l.noPitching = true;
        l.steps = 20;
        l.jacketStanding = c.standing;
        std::string deck = launchmodels::bargeDeck(l);
        const std::size_t at = deck.find(c.cards);
        ASSERT_NE(at, std::string::npos);
        deck.replace(at, c.cards.size(), c.givenAs);
        const deckrun::Result r = run(deck);
        const std::vector<std::string> lines = deckrun::readLines(log());
        const auto steps = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("TRACK/WINCH FORCES") != std::string::npos;
        });
        for (const auto* pair : {&barge, &jacket})
            for (const std::string& line : *pair) EXPECT_EQ(deckrun::hasLine(log(), line), pair == c.message) << line;
        if (c.message != nullptr) {
            EXPECT_EQ(r.exitCode, 2) << r.out;
            EXPECT_TRUE(deckrun::followedBy(log(), (*c.message)[0], (*c.message)[1]));
            EXPECT_TRUE(deckrun::hasLine(log(), "  NO. OF ERRORS =     1"));
            EXPECT_EQ(steps, 0);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(steps, 20);
        // The relative motion of the last evaluation (the corrector of step 20): 1.9 s of
        // sliding at 0.3665 m/s2.
        std::vector<double> relative;
        for (const std::string& line : deckrun::readLines(dir_.path() / "oskavernim.dbg"))
            if (line.rfind(" RPOSN ", 0) == 0) relative = deckrun::numbers(line.substr(7));
        ASSERT_EQ(relative.size(), 6u);
        EXPECT_NEAR(relative[0], 0.5 * 0.366475 * 1.9 * 1.9, 1e-3);
        lastRelative.push_back(relative);
    }
    // The jacket modelled standing slides as the one modelled lying.
    ASSERT_EQ(lastRelative.size(), 2u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(lastRelative[1][i], lastRelative[0][i], 2e-6) << i;
}

}  // namespace
