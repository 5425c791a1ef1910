// End-to-end runs of a launch job through its decks 7 to 12 and the input
// reports: a valid deck ends OK with the reports' lines, a track error ends the
// run after deck 7.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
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
                             // Node 1 of the jacket placed 5 m along the tracks, the jacket standing
                             // on them (turned half round its track axis): CG (95, -200, 152).
                             "         1        1    POSITION          85.000     -200.000      152.000      -10.000        0.000        0.000",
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

const std::vector<std::string> kBargeMessage = {
    " **** ERROR - BARGE TRACKS BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE",
    "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE BARGE DECK BELOW, BLT2 MUST "
    "LIE ON THE LEFT OF BLT1"};
const std::vector<std::string> kJacketMessage = {
    " **** ERROR - JACKET TRACKS JLT1 AND JLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS OUT OF THE JACKET",
    "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE JACKET ABOVE, JLT2 MUST LIE "
    "ON THE LEFT OF JLT1"};
const std::string kBargeCards = "      BLT1   31   32\n      BLT2   33   34\n";
const std::string kBargeExchanged = "      BLT1   33   34\n      BLT2   31   32\n";
const std::string kJacketCards = "      JLT1   11   12\n      JLT2   13   14\n";
const std::string kJacketExchanged = "      JLT1   13   14\n      JLT2   11   12\n";

// The deck with the track cards `cards` (as bargeDeck writes them) given as `givenAs`.
std::string withCards(std::string deck, const std::string& cards, const std::string& givenAs) {
    const std::size_t at = deck.find(cards);
    if (at == std::string::npos) return {};
    return deck.replace(at, cards.size(), givenAs);
}

// The steps a listing printed.
long stepsOf(const fs::path& listing) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("TRACK/WINCH FORCES") != std::string::npos; });
}

// A run refused for the order of one pair: exit 2, that pair's message and not the
// other's, one error, no step.
void expectRefused(const deckrun::Result& r, const fs::path& listing, const std::vector<std::string>& message) {
    EXPECT_EQ(r.exitCode, 2) << r.out;
    for (const auto* pair : {&kBargeMessage, &kJacketMessage})
        for (const std::string& line : *pair) EXPECT_EQ(deckrun::hasLine(listing, line), pair == &message) << line;
    EXPECT_TRUE(deckrun::followedBy(listing, message[0], message[1]));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF FATAL ERRORS =     0"));
    EXPECT_EQ(stepsOf(listing), 0);
}

// The order of the two track pairs.  A pair's normal, its first track (from the
// second node to the first) crossed with the line from its first track to its
// second, must point up out of the barge deck and into the jacket: the start state
// lays the jacket's tracks on the barge's, normal on normal, and a pair the other
// way round starts the jacket upside down.  The jacket of launch_models.h slides
// down the barge's tracks (8.75 in 100) in the right order; each pair the wrong way
// round is an input error before the first step.  Before the check the barge pair
// exchanged stopped the run with the jacket lifting from the pin, the jacket pair
// ran it upside down on the barge.
TEST_F(LaunchDecks, TrackPairsTheWrongWayRoundStopTheRunBeforeTheFirstStep) {
    struct Case {
        const char* name;
        std::string cards, givenAs;  // the cards as bargeDeck writes them, and as this case gives them
        const std::vector<std::string>* message;
    };
    const Case cases[] = {
        {"right order", kBargeCards, kBargeCards, nullptr},
        {"BLT1 and BLT2 exchanged", kBargeCards, kBargeExchanged, &kBargeMessage},
        {"JLT1 and JLT2 exchanged", kJacketCards, kJacketExchanged, &kJacketMessage},
        {"each JLT card's nodes reversed", kJacketCards, "      JLT1   12   11\n      JLT2   14   13\n", &kJacketMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchmodels::Launch l;
        l.slope = 0.0875;
        l.noPitching = true;
        l.steps = 20;
        const std::string deck = withCards(launchmodels::bargeDeck(l), c.cards, c.givenAs);
        ASSERT_FALSE(deck.empty());
        const deckrun::Result r = run(deck);
        if (c.message != nullptr) {
            expectRefused(r, log(), *c.message);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(stepsOf(log()), 20);
        // The relative motion of the last evaluation (the corrector of step 20): 1.9 s of
        // sliding at 0.3665 m/s2.
        std::vector<double> relative;
        for (const std::string& line : deckrun::readLines(dir_.path() / "oskavernim.dbg"))
            if (line.rfind(" RPOSN ", 0) == 0) relative = deckrun::numbers(line.substr(7));
        ASSERT_EQ(relative.size(), 6u);
        EXPECT_NEAR(relative[0], 0.5 * 0.366475 * 1.9 * 1.9, 1e-3);
    }
}

// The pairs are judged by where the bodies are, in whatever axes they were
// modelled: the jacket pair's normal must point to the side of its track plane
// where the jacket's centre of gravity lies, the barge pair's away from the
// barge's centre of gravity and up at the barge's start angles.  The sliding jacket
// modelled in other orientations (turned about its X, Y and Z axes and about an
// oblique axis, standing on either end, lying on either side, upside down with its
// tracks on its upper face, mirrored), each moved far from the model's origin: in
// the right order (a mirror image's pair exchanged, its tracks changing sides) it
// runs as the jacket modelled lying on its tracks, every relative position and
// every centre of gravity's global position equal; with its pair exchanged it is
// refused before the first step.  The barge alike, modelled upside down and rolled
// half round at the start.  Before the judgement by position, the jackets with
// their tracks on an upper face were refused in the right order and ran with their
// pairs exchanged, their centres of gravity under the track plane.
TEST_F(LaunchDecks, TrackPairsAreJudgedByWhereTheBodiesLieInAnyModelAxes) {
    struct Motion {
        std::vector<std::vector<double>> relative, jacket, barge;
    };
    // The relative state of every evaluation (trace CTNDOF), and the printed global
    // positions X, Y, Z of the centres of gravity (the angles follow the model axes).
    const auto motion = [&] {
        Motion m;
        for (const std::string& line : deckrun::readLines(dir_.path() / "oskavernim.dbg"))
            if (line.rfind(" RPOSN ", 0) == 0) m.relative.push_back(deckrun::numbers(line.substr(7)));
        for (const std::string& line : deckrun::readLines(log())) {
            const std::size_t at = line.find("POSITION    -COG");
            if (at == std::string::npos) continue;
            const std::vector<double> head = deckrun::numbers(line.substr(0, at)), v = deckrun::numbers(line.substr(at + 16));
            if (head.size() != 3 || v.size() != 6) continue;
            if (head[2] == 1.0) m.jacket.push_back({head[0], v[0], v[1], v[2]});
            if (head[2] == 2.0) m.barge.push_back({head[0], v[0], v[1], v[2]});
        }
        return m;
    };
    const auto expectEqual = [](const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b,
                                double tol, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].size(), b[k].size()) << what << " " << k;
            for (std::size_t i = 0; i < a[k].size(); ++i) EXPECT_NEAR(a[k][i], b[k][i], tol) << what << " " << k << " " << i;
        }
    };
    launchmodels::Launch l;
    l.slope = 0.0875;
    l.noPitching = true;
    l.steps = 5;
    ASSERT_EQ(run(launchmodels::bargeDeck(l)).exitCode, 0);
    const Motion lying = motion();
    ASSERT_EQ(lying.relative.size(), 10u);  // predictor and corrector of each step
    ASSERT_EQ(lying.jacket.size(), 5u);     // each step
    EXPECT_GT(lying.relative.back()[0], 0.01);  // sliding

    using Turn = std::array<double, 9>;
    const double f = 1.0 / 25.0;  // an oblique turn with entries exact in the cards' four decimals
    struct Case {
        const char* name;
        Turn jacket;
        bool mirror;  // the jacket's right order exchanges the pair
        bool bargeUpsideDown;
    };
    const Case cases[] = {
        {"lying on its tracks, moved", {1, 0, 0, 0, 1, 0, 0, 0, 1}, false, false},
        {"upside down, turned half round X: tracks on its upper face", {1, 0, 0, 0, -1, 0, 0, 0, -1}, false, false},
        {"upside down, turned half round Y", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, false, false},
        {"turned half round Z", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, false, false},
        {"turned a quarter round Z", {0, -1, 0, 1, 0, 0, 0, 0, 1}, false, false},
        {"lying on one side, a quarter round X", {1, 0, 0, 0, 0, -1, 0, 1, 0}, false, false},
        {"lying on the other side", {1, 0, 0, 0, 0, 1, 0, -1, 0}, false, false},
        {"standing on its front end", launchmodels::kStanding, false, false},
        {"standing on its back end", {0, 0, -1, 0, 1, 0, 1, 0, 0}, false, false},
        {"turned about an oblique axis, tracks upward",
         {-15 * f, 12 * f, 16 * f, 20 * f, 9 * f, 12 * f, 0, 20 * f, -15 * f}, false, false},
        {"mirrored in Z: tracks on its upper face", {1, 0, 0, 0, 1, 0, 0, 0, -1}, true, false},
        {"mirrored in Y", {1, 0, 0, 0, -1, 0, 0, 0, 1}, true, false},
        {"barge modelled upside down, rolled half round at the start", {1, 0, 0, 0, 1, 0, 0, 0, 1}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchmodels::Launch turned = l;
        turned.jacketTurn = c.jacket;
        turned.jacketShift = {100.0, 200.0, -150.0};
        turned.bargeUpsideDown = c.bargeUpsideDown;
        turned.bargeRoll = c.bargeUpsideDown ? 180.0 : 0.0;
        const std::string deck = launchmodels::bargeDeck(turned);
        const std::string right = c.mirror ? withCards(deck, kJacketCards, kJacketExchanged) : deck;
        deckrun::Result r = run(right);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Motion m = motion();
        expectEqual(m.relative, lying.relative, 2e-6, "relative");
        expectEqual(m.jacket, lying.jacket, 2e-4, "jacket");
        expectEqual(m.barge, lying.barge, 2e-4, "barge");
        if (c.bargeUpsideDown) {
            r = run(withCards(deck, kBargeCards, kBargeExchanged));
            expectRefused(r, log(), kBargeMessage);
        } else {
            r = run(c.mirror ? deck : withCards(deck, kJacketCards, kJacketExchanged));
            expectRefused(r, log(), kJacketMessage);
        }
    }
    // The barge modelled upside down and not rolled at the start, its pair exchanged:
    // its normal points up, but into the barge (the barge's centre of gravity above
    // its track plane).
    launchmodels::Launch upsideDown = l;
    upsideDown.bargeUpsideDown = true;
    expectRefused(run(withCards(launchmodels::bargeDeck(upsideDown), kBargeCards, kBargeExchanged)), log(), kBargeMessage);
}

// A flotation run of the jacket standing on the barge (deck 7 read, the two bodies
// combined into one) places the rocker pin, to which the given positions refer,
// along the barge pair's normal: the pairs are judged before its first iteration,
// as a launch's are.  The sliding model on level tracks as a ZIDIV job, started
// 2.7 m high: in the right order the combination floats at the tube's closed-form
// draft, its centre of gravity at -M / (rho A) + 1000 x 42 / M (the jacket's 42 m
// above the barge's); either pair exchanged is refused before the first iteration.
// Before the check the barge pair exchanged started the combination 80 m deeper,
// fully under water, and iterated.
TEST_F(LaunchDecks, TrackPairsOfAFlotationRunAreJudgedBeforeItsFirstIteration) {
    launchmodels::Launch l;
    std::string deck;
    std::istringstream in(launchmodels::bargeDeck(l));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("JOB DEZEVE ", 0) == 0) line.replace(0, 11, "JOB ZIDIV  ");
        if (line.rfind("OPTIONS", 0) == 0) line = "OPTIONS END";
        if (line.rfind("      POS2", 0) == 0) line = "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0";
        bool launchOnly = line.rfind("TRACE", 0) == 0;
        for (const char* word : {"      DRG", "      AMS", "      SLM", "      TIME"}) launchOnly = launchOnly || line.rfind(word, 0) == 0;
        if (!launchOnly) deck += line + "\n";
    }
    deck += "      EQON\n";
    const auto iterations = [&] { return deckrun::hasText(log(), "ANL CRN FLD REC ITR"); };
    const deckrun::Result right = run(deck);
    ASSERT_EQ(right.exitCode, 0) << right.out;
    EXPECT_TRUE(iterations());
    const double mass = l.bargeMass + l.jacketMass;
    const double z = -mass / (launchmodels::kRho * 0.25 * M_PI * l.bargeDiameter * l.bargeDiameter) + l.jacketMass * 42.0 / mass;
    std::vector<double> translation;
    for (const std::string& line : deckrun::readLines(log()))
        if (line.find("TRANSLATION =") != std::string::npos)
            translation = deckrun::numbers(line.substr(line.find("TRANSLATION =") + 13));
    ASSERT_EQ(translation.size(), 3u);
    EXPECT_NEAR(translation[0], 0.0, 0.02);
    EXPECT_NEAR(translation[1], 0.0, 0.02);
    EXPECT_NEAR(translation[2], z, 0.02);  // -20.689
    const struct {
        const char* name;
        const std::string &cards, &exchanged;
        const std::vector<std::string>& message;
    } cases[] = {{"BLT1 and BLT2 exchanged", kBargeCards, kBargeExchanged, kBargeMessage},
                 {"JLT1 and JLT2 exchanged", kJacketCards, kJacketExchanged, kJacketMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const deckrun::Result r = run(withCards(deck, c.cards, c.exchanged));
        expectRefused(r, log(), c.message);
        EXPECT_FALSE(iterations());
    }
}

}  // namespace
