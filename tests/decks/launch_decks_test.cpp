// End-to-end runs of a launch job through its decks 7 to 12 and the input
// reports: a valid deck ends OK with the reports' lines, a track error ends the
// run after deck 7.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_files.h"
#include "launch_models.h"
#include "listing_figures.h"

namespace {

namespace fs = std::filesystem;

using launchfiles::kTrackHeightPlace;
using launchfiles::kTrackWidthPlace;
using launchfiles::Iterations;
using launchfiles::iterationsOf;
using launchfiles::record7Real;
using launchfiles::viewerNodes;
using launchmodels::flotationDeck;

std::string launchDeck(const std::string& barge2, const std::string& bargeZ = "       0.0") {
    return "JOB DEZEVE METRIC               8.1\nTITLE LAUNCH DECKS\nOPTIONS PRED END\n" +
           launchmodels::trackModelCards(barge2, bargeZ) + launchmodels::kTrackLaunchCards;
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

// The refusals of the track check.  A message is its lines; a line with "(@)" names
// a point there (a centre of gravity, a track's first node), "(x, y, z)" in model
// axes, each figure F10.3 or, where it does not fit, in exponent form.
const std::string kWrongWay =
    " **** ERROR - BARGE TRACKS BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE";
// The barge's normal down, towards its centre of gravity: the cards are the wrong
// way round.  It names the first nodes of BLT1 and BLT2 and where they lie.
std::vector<std::string> wrongWayRound(const std::string& first1, const std::string& first2) {
    return {kWrongWay,
            "              BLT1'S FIRST NODE " + first1 + " LIES AT (@) IN THE BARGE'S MODEL AXES",
            "              BLT2'S FIRST NODE " + first2 + " LIES AT (@) IN THE BARGE'S MODEL AXES",
            "              LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR FIRST WITH THE BARGE DECK BELOW, BLT2 MUST "
            "LIE ON THE LEFT OF BLT1",
            "              EITHER THE CARDS ARE EXCHANGED OR EACH TRACK IS GIVEN BOW FIRST: A BARGE TRACK'S FIRST NODE IS "
            "ITS STERN END"};
}
// The barge's cards exchanged (BLT1 from node 33, BLT2 from node 31).
const std::vector<std::string> kBargeMessage = wrongWayRound("33", "31");
// The barge's centre of gravity above its tracks, which face up at it: a mass of the
// jacket on the barge, or a barge upside down with its cards the wrong way round,
// modelled so or turned over by POS2's angles.
const std::string kFacingCentre = " **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE THE BARGE'S CENTRE OF GRAVITY (@)";
std::vector<std::string> centreAbove(const std::string& upsideDown) {
    return {kFacingCentre, "              WHICH LIES ABOVE THEM AT POS2'S ANGLES, ON THE SIDE THEIR NORMAL POINTS TO",
            "              EITHER A MASS GIVEN ON THE BARGE'S STRUCTURE 2 BELONGS TO THE JACKET (A BARGE'S OWN LIES BELOW "
            "ITS TRACKS)",
            upsideDown};
}
const std::string kModelledAndExchanged =
    "              OR THE BARGE IS MODELLED UPSIDE DOWN AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND";
// On its side with its cards the wrong way round, it names the angles that stand
// the barge up once they are put right: a roll of -95 for one modelled turned 95
// degrees about its X axis (-95.001 from its nodes' four decimals: the tracks'
// normal (0, -5.9772, -0.5230) / 6.0, at a roll of -95.0006 degrees).
const std::string kOnItsSideAndExchanged =
    "              OR THE BARGE IS MODELLED ON ITS SIDE AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND";
const std::string kPutRightRollMinus95 =
    "              PUT THEM RIGHT AND GIVE POS2 ROLL  -95.001 AND PITCH    0.000 (DEGREES)";
std::string turnedAndExchanged(const char* roll, const char* pitch) {
    return std::string("              OR POS2'S ROLL") + roll + " AND PITCH" + pitch +
           " (DEGREES) TURN THE BARGE OVER AND BLT1 AND BLT2 ARE THE WRONG WAY ROUND";
}
// Facing down at POS2's angles and in the barge's model axes, away from its centre
// of gravity: modelled upside down, or its cards exchanged and a mass of the jacket on it.
const std::string kDownInTheModel = " **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES AND "
                                    "DOWN IN THE BARGE'S MODEL AXES";
std::vector<std::string> modelledUpsideDown(const char* roll, const char* pitch) {
    return {kDownInTheModel, "              AWAY FROM THE BARGE'S CENTRE OF GRAVITY (@), WHICH LIES ABOVE THEM",
            std::string("              EITHER THE BARGE IS MODELLED UPSIDE DOWN AND POS2'S ROLL") + roll + " AND PITCH" +
                pitch + " DO NOT TURN IT BACK",
            "              OR BLT1 AND BLT2 ARE THE WRONG WAY ROUND AND A MASS GIVEN ON THE BARGE'S STRUCTURE 2 BELONGS TO "
            "THE JACKET"};
}
// Facing down at POS2's angles, the model having them up: turned over by the angles.
const std::string kUpsideDown =
    " **** ERROR - THE BARGE STANDS UPSIDE DOWN: ITS TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES";
const std::string kKeepCards = "              THEIR NORMAL POINTS AWAY FROM THE BARGE'S CENTRE OF GRAVITY (@): KEEP THE TRACK CARDS";
std::vector<std::string> turnedOver(const char* roll, const char* pitch, bool side = true) {
    std::vector<std::string> m = {kUpsideDown, std::string("              POS2'S ROLL") + roll + " AND PITCH" + pitch +
                                                   " (DEGREES) TURN IT OVER: GIVE THE ANGLES THAT STAND ITS DECK UP"};
    if (side) m.push_back(kKeepCards);
    return m;
}
// Facing down at POS2's angles and sideways in the barge's model axes (within 10
// degrees of level): modelled on its side, whatever its angles, and the angles
// that stand it up (a roll of -95 for the barge modelled turned 95 degrees about
// its X axis, -95.001 and 84.999 from the nodes' four decimals, as above); its
// cards right where its centre of gravity lies above the tracks.  Without a side
// (a barge of tracks only) its cards may be the wrong way round instead, and the
// message names the angles that stand it up once they are put right (a roll of 85).
const std::string kSideways = " **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES AND "
                              "SIDEWAYS IN THE BARGE'S MODEL AXES";
std::vector<std::string> modelledOnItsSide(const char* roll, const char* pitch, bool side = true) {
    const std::string given = std::string(" AND POS2'S ROLL") + roll + " AND PITCH" + pitch +
                              " (DEGREES) DO NOT STAND ITS DECK UP";
    const std::string standing = "              POS2'S ROLL  -95.001 AND PITCH    0.000 (DEGREES) STAND IT UP";
    if (side) return {kSideways, kKeepCards, "              THE BARGE IS MODELLED ON ITS SIDE" + given, standing};
    return {kSideways,
            "              THE BARGE HAS NO MASS, ITS TRACKS ALONE: NOTHING TELLS WHICH WAY ROUND THEY ARE",
            "              EITHER THE BARGE IS MODELLED ON ITS SIDE" + given,
            standing,
            "              OR BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THE CARDS EXCHANGED OR EACH TRACK GIVEN BOW FIRST",
            "              PUT THEM RIGHT AND GIVE POS2 ROLL   84.999 AND PITCH    0.000 (DEGREES)"};
}
// The jacket's: its centre of gravity and both causes.
const std::vector<std::string> kJacketMessage = {
    " **** ERROR - JACKET TRACKS JLT1 AND JLT2 FACE AWAY FROM THE JACKET'S CENTRE OF GRAVITY (@)",
    "              EITHER JLT1 AND JLT2 ARE THE WRONG WAY ROUND: LOOKING FROM THE SECOND NODES OF THE TRACKS TO THEIR "
    "FIRST",
    "              WITH THE JACKET ABOVE, JLT2 MUST LIE ON THE LEFT OF JLT1 (THE CARDS ARE EXCHANGED, OR EACH TRACK'S "
    "FIRST",
    "              NODE IS NOT AT THE END THAT LEAVES THE BARGE FIRST)",
    "              OR A MASS GIVEN ON THE JACKET'S STRUCTURE 1 THAT BELONGS TO THE BARGE (ITS BALLAST) PUTS IT ON THE "
    "BARGE'S SIDE"};
// A fragment of each form of the messages, and of forms that once stood for them:
// a refusal holds those of its own message only.
const char* const kForms[] = {"ARE THE WRONG WAY ROUND: THEIR NORMAL POINTS DOWN INTO THE BARGE",
                              "FACE THE BARGE'S CENTRE OF GRAVITY",
                              "OR THE BARGE IS MODELLED UPSIDE DOWN AND BLT1",
                              "TURN THE BARGE OVER AND BLT1",
                              "AND DOWN IN THE BARGE'S MODEL AXES",
                              "THE BARGE STANDS UPSIDE DOWN",
                              "KEEP THE TRACK CARDS",
                              "JACKET TRACKS JLT1 AND JLT2 FACE AWAY",
                              "THE TRACK CARDS ARE RIGHT",
                              "THEIR NORMAL POINTS INTO THE BARGE",
                              "LIES ON THE SIDE OF THE TRACKS THEIR NORMAL POINTS TO",
                              ") IN THE BARGE'S MODEL AXES",
                              "AND SIDEWAYS IN THE BARGE'S MODEL AXES",
                              "MODELLED ON ITS SIDE AND BLT1",
                              "MODELLED ON ITS SIDE AND POS2",
                              "(DEGREES) STAND IT UP",
                              "PUT THEM RIGHT AND GIVE POS2",
                              "NOTHING TELLS WHICH WAY ROUND"};

// Whether the listing's line is the message's line; a point it names
// is added to `centres`.
bool matches(const std::string& line, const std::string& pattern, std::vector<std::vector<double>>& centres) {
    const std::size_t at = pattern.find("(@)");
    if (at == std::string::npos) return line == pattern;
    const std::string before = pattern.substr(0, at + 1), after = pattern.substr(at + 2);
    if (line.size() < before.size() + after.size() + 30 || line.rfind(before, 0) != 0 ||
        line.compare(line.size() - after.size(), std::string::npos, after) != 0)
        return false;
    std::string centre = line.substr(before.size(), line.size() - before.size() - after.size());
    if (centre.size() != 32 || centre[10] != ',' || centre[21] != ',') return false;  // three fields of ten
    std::ranges::replace(centre, ',', ' ');
    centres.push_back(deckrun::numbers(centre));
    return centres.back().size() == 3;
}

// The centres of gravity the message names where it stands in the listing, in its
// order; empty when the message does not stand there, line after line, once.
std::vector<std::vector<double>> messageIn(const fs::path& listing, const std::vector<std::string>& message) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    std::vector<std::vector<double>> found;
    int times = 0;
    for (std::size_t k = 0; k + message.size() <= lines.size(); ++k) {
        std::vector<std::vector<double>> centres;
        std::size_t i = 0;
        while (i < message.size() && matches(lines[k + i], message[i], centres)) ++i;
        if (i < message.size()) continue;
        ++times;
        found = centres;
    }
    if (times != 1) return {{}};
    return found;
}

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

// A run refused for the order of its pairs: exit 2, the message, line after line,
// naming the centres of gravity given (where it names one), and no line of another
// message; one error, no step.
void expectRefused(const deckrun::Result& r, const fs::path& listing, const std::vector<std::string>& message,
                   const std::vector<std::vector<double>>& centres = {}) {
    EXPECT_EQ(r.exitCode, 2) << r.out;
    const std::vector<std::vector<double>> named = messageIn(listing, message);
    ASSERT_TRUE(named.empty() || !named.front().empty()) << message.front();
    const auto names = [&](const std::string& line) { return line.find("(@)") != std::string::npos; };
    EXPECT_EQ(named.size(), static_cast<std::size_t>(std::ranges::count_if(message, names)));
    if (!centres.empty()) {
        ASSERT_EQ(named.size(), centres.size());
        for (std::size_t k = 0; k < centres.size(); ++k)
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(named[k][i], centres[k][i], 1e-3 * (1.0 + std::fabs(centres[k][i])));
    }
    for (const char* form : kForms) {
        const bool own = std::ranges::any_of(message, [&](const std::string& l) { return l.find(form) != std::string::npos; });
        EXPECT_EQ(deckrun::hasText(listing, form), own) << form;
    }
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
// round is an input error before the first step.  The barge's message names each
// track's first node and where it lies, so that tracks given bow first show their
// first nodes at the bow (X -15).  Before the check the barge pair exchanged
// stopped the run with the jacket lifting from the pin, the jacket pair ran it
// upside down on the barge.
TEST_F(LaunchDecks, TrackPairsTheWrongWayRoundStopTheRunBeforeTheFirstStep) {
    struct Case {
        const char* name;
        std::string cards, givenAs;  // the cards as bargeDeck writes them, and as this case gives them
        std::vector<std::string> message;          // none: the run goes on
        std::vector<std::vector<double>> points;  // that the message names
    };
    // The barge's track nodes: 31 and 33 at the stern (X 15), 32 and 34 at the bow
    // (X -15, 2.625 higher on the slope), BLT1's at Y -3, BLT2's at Y 3.
    const Case cases[] = {
        {"right order", kBargeCards, kBargeCards, {}, {}},
        {"BLT1 and BLT2 exchanged", kBargeCards, kBargeExchanged, kBargeMessage, {{15, 3, 40}, {15, -3, 40}}},
        {"each BLT card's nodes reversed: the tracks given bow first", kBargeCards,
         "      BLT1   32   31\n      BLT2   34   33\n", wrongWayRound("32", "34"), {{-15, -3, 42.625}, {-15, 3, 42.625}}},
        {"JLT1 and JLT2 exchanged", kJacketCards, kJacketExchanged, kJacketMessage, {}},
        {"each JLT card's nodes reversed", kJacketCards, "      JLT1   12   11\n      JLT2   14   13\n", kJacketMessage, {}},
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
        if (!c.message.empty()) {
            expectRefused(r, log(), c.message, c.points);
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
    // its normal points up, at the barge's centre of gravity above its track plane,
    // and the message says so.
    launchmodels::Launch upsideDown = l;
    upsideDown.bargeUpsideDown = true;
    expectRefused(run(withCards(launchmodels::bargeDeck(upsideDown), kBargeCards, kBargeExchanged)), log(),
                  centreAbove(kModelledAndExchanged), {{0.0, 0.0, 0.0}});
}

// The POS2 card of a flotation of the sliding model: its barge upright, at X 15 and Z -18.
const std::string kUprightPos2 = "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0";

// A refusal says what the judgement saw, then only the causes that fit it, and
// names POS2's angles as what turned the barge only where they did.  The barge
// with its normal away from its centre of gravity standing upside down: turned
// over by POS2's roll or pitch where its model has the normal up; modelled upside
// down where its model has it down too, whatever POS2's pitch (its tracks sloped
// in the model and pitched further down alike), or its cards exchanged with a mass
// of the jacket on it (15,000 t 10 m over its tracks); modelled on its side where
// its model has the normal a little below level (turned 95 degrees about X), at
// angles of 0 that turn nothing, its cards kept.  A barge of tracks only has no
// side: turned over by the angles where its model has the normal up or level (5
// degrees above, rolled 90), on its side where the model has it a little below
// level, the wrong-way message where the model has it down.  The barge's centre of
// gravity above its tracks, which face up at it: a mass of the jacket on the
// barge, or the barge upside down (modelled so, or on its side, or turned over by
// POS2) with its cards exchanged.  A jacket whose point masses lie 2 m under its
// tracks (as the barge's ballast given on the jacket's structure would put them):
// its centre of gravity (15, 0, -2) on the barge's side, with both causes; far
// from the model's origin, its centre of gravity still in figures: F10.3 up to
// the field's last figures (999999.999, -99999.999), the exponent form beyond.
// Before, a barge modelled upside down and pitched further down was said to be
// turned over by the pitch, the cards and the mass over the tracks were said to
// be right and the barge modelled upside down, a barge of tracks only modelled
// upside down was said to be turned over, a centre of gravity 1.0E7 m off printed
// as asterisks, and a barge modelled on its side with POS2's angles 0 was said to
// be turned over by them.
TEST_F(LaunchDecks, ARefusalNamesTheAnglesThatTurnedTheBargeOverOrTheJacketsCentreOfGravity) {
    // The launch deck with POS2's roll moved into its pitch field (columns 41-50 to 51-60).
    const auto pitched = [](std::string deck) {
        const std::size_t at = deck.find("\n      POS2");
        if (at == std::string::npos) return std::string();
        deck.replace(at + 51, 10, deck.substr(at + 41, 10)).replace(at + 41, 10, "       0.0");
        return deck;
    };
    launchmodels::Launch l;
    l.steps = 5;
    const auto with = [&](auto change) {
        launchmodels::Launch c = l;
        change(c);
        return launchmodels::bargeDeck(c);
    };
    launchmodels::Launch tracksOnly;
    tracksOnly.hullOn = 1;
    tracksOnly.hullAt = {15.0, 0.0, 1.0};
    launchmodels::Launch tracksOnlyUpsideDown = tracksOnly;
    tracksOnlyUpsideDown.bargeUpsideDown = true;
    // The barge's point mass moved 10 m over its tracks (node 23).
    const auto massOver = [](const std::string& deck) {
        return withCards(withCards(deck, "      NSE2 PMAS    4   21", "      NSE2 PMAS    4   23"), "      NSE1 PMAS    1",
                         "      NODE        23       0.0       0.0      50.0\n      NSE1 PMAS    1");
    };
    // The jacket's point masses 2 m under its tracks, moved to X and Z as given in
    // the ten columns of their cards.
    const auto massesAt = [&](const std::string& x, const std::string& z) {
        return withCards(withCards(with([](auto& c) { c.massAbove = -2.0; }), launchmodels::node(1, 15.0, -3.0, -2.0),
                                   "      NODE         1" + x + "   -3.0000" + z + "\n"),
                         launchmodels::node(2, 15.0, 3.0, -2.0), "      NODE         2" + x + "    3.0000" + z + "\n");
    };
    // The barge modelled turned about its model X axis: its tracks' normal (0, -sin,
    // cos), 95 degrees putting it 5 degrees below level, 85 degrees 5 above.
    const auto turnedAboutX = [](double degrees) {
        const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
        return std::array<double, 9>{1, 0, 0, 0, c, -s, 0, s, c};
    };
    launchmodels::Launch tracksOnlyBelowLevel = tracksOnly, tracksOnlyAboveLevel = tracksOnly;
    tracksOnlyBelowLevel.bargeTurn = turnedAboutX(95.0);
    tracksOnlyAboveLevel.bargeTurn = turnedAboutX(85.0);
    const auto onItsSide = with([&](auto& c) { c.bargeTurn = turnedAboutX(95.0); });
    struct Case {
        const char* name;
        std::string deck;
        std::vector<std::string> message;
        std::vector<std::vector<double>> centres;  // where the message names them
        const char* figures = nullptr;             // the listing's text of a centre named
    };
    const Case cases[] = {
        {"rolled 180", with([](auto& c) { c.bargeRoll = 180.0; }), turnedOver("  180.000", "    0.000"), {{0, 0, 0}}},
        {"pitched 180", pitched(with([](auto& c) { c.bargeRoll = 180.0; })), turnedOver("    0.000", "  180.000"), {}},
        {"rolled 170", with([](auto& c) { c.bargeRoll = 170.0; }), turnedOver("  170.000", "    0.000"), {}},
        {"modelled upside down, not rolled", with([](auto& c) { c.bargeUpsideDown = true; }),
         modelledUpsideDown("    0.000", "    0.000"), {{0, 0, 0}}},
        {"modelled upside down, tracks sloped, pitched further down",
         pitched(with([](auto& c) {
             c.bargeUpsideDown = true;
             c.slope = 0.0875;
             c.bargeRoll = 3.0;
         })),
         modelledUpsideDown("    0.000", "    3.000"), {}},
        {"mass over the tracks, cards exchanged", withCards(massOver(with([](auto&) {})), kBargeCards, kBargeExchanged),
         modelledUpsideDown("    0.000", "    0.000"), {{0, 0, 50}}},
        {"flotation, rolled 180", flotationDeck(l, "      POS2   15.0000       0.0  -18.0000     180.0       0.0       0.0"),
         turnedOver("  180.000", "    0.000"), {}},
        {"flotation, barge of tracks only rolled 180",
         flotationDeck(tracksOnly, "      POS2   15.0000       0.0  -18.0000     180.0       0.0       0.0"),
         turnedOver("  180.000", "    0.000", false), {}},
        {"flotation, barge of tracks only modelled upside down", flotationDeck(tracksOnlyUpsideDown, kUprightPos2),
         wrongWayRound("31", "33"), {{15, 3, -40}, {15, -3, -40}}},
        {"modelled on its side, its tracks 5 degrees below level, not rolled", onItsSide,
         modelledOnItsSide("    0.000", "    0.000"), {{0, 0, 0}}},
        {"modelled on its side, its tracks 5 degrees below level, cards exchanged",
         withCards(onItsSide, kBargeCards, kBargeExchanged),
         [] {
             std::vector<std::string> m = centreAbove(kOnItsSideAndExchanged);
             m.push_back(kPutRightRollMinus95);
             return m;
         }(),
         {{0, 0, 0}}},
        {"flotation, barge of tracks only modelled on its side, its tracks 5 degrees below level",
         flotationDeck(tracksOnlyBelowLevel, kUprightPos2), modelledOnItsSide("    0.000", "    0.000", false), {}},
        {"flotation, barge of tracks only modelled on its side, its tracks 5 degrees above level, rolled 90",
         flotationDeck(tracksOnlyAboveLevel, "      POS2   15.0000       0.0  -18.0000      90.0       0.0       0.0"),
         turnedOver("   90.000", "    0.000", false), {}},
        {"rolled 180, cards exchanged", withCards(with([](auto& c) { c.bargeRoll = 180.0; }), kBargeCards, kBargeExchanged),
         centreAbove(turnedAndExchanged("  180.000", "    0.000")), {{0, 0, 0}}},
        {"mass over the tracks", massOver(with([](auto&) {})), centreAbove(kModelledAndExchanged), {{0, 0, 50}}},
        {"jacket's masses under its tracks", with([](auto& c) { c.massAbove = -2.0; }), kJacketMessage, {{15, 0, -2}}},
        {"jacket's masses far under its tracks", massesAt("   15.0000", "-1.000E+07"), kJacketMessage, {{15, 0, -1.0e7}},
         "(    15.000,     0.000,-1.000E+07)"},
        // F10.3 holds 999999.999 and -99999.999; one step of the third decimal
        // beyond, the figure takes the exponent form.
        {"jacket's masses at X 999999.999", massesAt("999999.999", "   -2.0000"), kJacketMessage,
         {{999999.999, 0, -2}}, "(999999.999,     0.000,    -2.000)"},
        {"jacket's masses at X 1000000", massesAt(" 1000000.0", "   -2.0000"), kJacketMessage, {{1.0e6, 0, -2}},
         "( 1.000E+06,     0.000,    -2.000)"},
        {"jacket's masses at Z -99999.999", massesAt("   15.0000", "-99999.999"), kJacketMessage,
         {{15, 0, -99999.999}}, "(    15.000,     0.000,-99999.999)"},
        {"jacket's masses at Z -100000", massesAt("   15.0000", " -100000.0"), kJacketMessage, {{15, 0, -1.0e5}},
         "(    15.000,     0.000,-1.000E+05)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.deck.empty());
        expectRefused(run(c.deck), log(), c.message, c.centres);
        if (c.figures != nullptr) {
            EXPECT_TRUE(deckrun::hasText(log(), c.figures)) << c.figures;
        }
    }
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
    const std::string deck = flotationDeck(l, kUprightPos2);
    const auto iterations = [&] { return deckrun::hasText(log(), "ANL CRN FLD REC ITR"); };
    const deckrun::Result right = run(deck);
    ASSERT_EQ(right.exitCode, 0) << right.out;
    EXPECT_TRUE(iterations());
    const double mass = l.bargeMass + l.jacketMass;
    const double z = -mass / (launchmodels::kRho * 0.25 * M_PI * l.bargeDiameter * l.bargeDiameter) + l.jacketMass * 42.0 / mass;
    const std::vector<double> translation = figures::after(log(), "TRANSLATION =", true);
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

// A body without mass has no side of its track plane (its centre of gravity reads
// as the model's origin), and a centre of gravity within rounding of its track
// plane lies on neither side: such a pair is judged by the start angles alone.
// The track model's barge of tracks alone, off which the jacket is launched alone
// (option STR1): lowered 5 m under the model's origin it runs as it does on the
// origin, every figure of the run the same but the barge's own points (its track
// nodes, pins and track origin in its model axes) 5 m lower.  A jacket of two
// tubes whose centre of gravity lies in its track plane (the tubes 0.7 above and
// 0.1 below it, 20 m and 140 m long) runs; the sums of its centre of gravity round
// it 1.0E-17 above the plane.  Before, both were refused for the order of their
// pair.
TEST_F(LaunchDecks, ABodyWithoutMassOrACentreOfGravityInItsTrackPlaneHasNoSide) {
    const auto listing = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : deckrun::readLines(log()))
            if (line.find("DATE:") == std::string::npos && line.find("Access time") == std::string::npos)
                lines.push_back(line);
        return lines;
    };
    const auto tracksOnly = [](const std::string& bargeZ) {
        return "JOB DEZEVE METRIC               8.1\nTITLE LAUNCH DECKS\nOPTIONS PRED STR1 END\n" +
               launchmodels::trackModelCards("      50.0", bargeZ, false) + launchmodels::kTrackLaunchCards;
    };
    ASSERT_EQ(run(tracksOnly("       0.0")).exitCode, 0);
    const std::vector<std::string> onTheOrigin = listing();
    const deckrun::Result lowered = run(tracksOnly("      -5.0"));
    ASSERT_EQ(lowered.exitCode, 0) << lowered.out;
    const std::vector<std::string> below = listing();
    ASSERT_EQ(below.size(), onTheOrigin.size());
    int shifted = 0;
    for (std::size_t k = 0; k < below.size(); ++k) {
        if (below[k] == onTheOrigin[k]) continue;
        // A differing line holds the same words and numbers but one number, 5 lower.
        const auto words = [](const std::string& line) {
            std::vector<std::string> w;
            std::istringstream in(line);
            for (std::string word; in >> word;) w.push_back(word);
            return w;
        };
        const std::vector<std::string> wa = words(onTheOrigin[k]), wb = words(below[k]);
        ASSERT_EQ(wa.size(), wb.size()) << below[k];
        std::vector<double> a, b;
        for (std::size_t i = 0; i < wa.size(); ++i) {
            char* end = nullptr;
            const double x = std::strtod(wa[i].c_str(), &end);
            if (*end != '\0' || wa[i] == wb[i]) {
                EXPECT_EQ(wa[i], wb[i]) << below[k];
                continue;
            }
            a.push_back(x);
            b.push_back(std::strtod(wb[i].c_str(), nullptr));
        }
        ASSERT_EQ(a.size(), 1u) << below[k];
        EXPECT_NEAR(b[0], a[0] - 5.0, 1e-9) << below[k];
        ++shifted;
    }
    EXPECT_EQ(shifted, 8);  // the four track nodes, the two pin lines, the pin, the track origin
    EXPECT_TRUE(deckrun::hasLine(log(), " *** OSKAVERNIM ENDED - OK ***"));

    const std::string deck =
        withCards(tracksOnly("       0.0"),
                  "      NODE         1     100.0     200.0    -150.0\n      NODE         2     120.0     200.0    -150.0\n",
                  "      NODE         1     100.0     200.0       0.7\n      NODE         2     120.0     200.0       0.7\n"
                  "      NODE         3     100.0     220.0      -0.1\n      NODE         4     240.0     220.0      -0.1\n"
                  "      STRE TUBE    2    3    4    0    1    1\n");
    ASSERT_FALSE(deck.empty());
    const deckrun::Result inThePlane = run(deck);
    EXPECT_EQ(inThePlane.exitCode, 0) << inThePlane.out;
    EXPECT_TRUE(deckrun::hasLine(log(), "   .. CENTRE OF GRAVITY ......        162.500        217.500          0.000"));
    EXPECT_FALSE(deckrun::hasText(log(), "WRONG WAY ROUND"));
}

// The start of a flotation of the jacket on its barge in any barge axes.  The
// given barge position refers to a point the track height below the barge tracks,
// that height measured up out of the barge deck, along the barge pair's normal,
// whatever axes the barge was modelled in.  The sliding model's barge modelled
// turned (upside down, its deck facing the model's -Y or +X, turned obliquely,
// pitched 53 degrees in its model axes, pitched 74 degrees and turned a quarter
// round, pitched 133 degrees and turned half round), its angles on the card placing
// it as the upright one: each starts where the upright one starts, converges in as
// many iterations to the same centre of gravity and the same attitude of the
// barge, stores the upright one's track height (40 m above the barge's bottom) on
// its restart file, and writes the upright one's barge track nodes, turned as the
// barge was, on its viewer file.  Before, with the height measured along the
// model's Z, the barge upside down started 80 m lower, fully under water, and did
// not converge in 100 iterations; the others started off by the barge's track
// height and its offsets in model axes.  And when a barge was measured along the
// model axis nearest its tracks' normal however far from it the normal lay, the
// barge pitched 53 degrees (its normal 37 degrees from X) started
// at Z -35.08 in place of -18.00 and took 35 iterations, its track height stored
// as 22.92 in place of 40.
TEST_F(LaunchDecks, AFlotationOfTheJacketOnItsBargeStartsAlikeInAnyBargeAxes) {
    using launchfiles::Mat;
    using launchfiles::bodyToGlobal;
    struct Run : Iterations {
        double trackHeight = 0.0;
        std::vector<std::vector<double>> trackNodes;  // the barge's, on the viewer file
    };
    const auto result = [&] {
        Run r{iterationsOf(log()), 0.0, {}};
        const fs::path res = dir_.path() / "oskavernim.res";
        EXPECT_NEAR(record7Real(res, kTrackWidthPlace), 6.0, 1e-3);  // the place of the track words
        r.trackHeight = record7Real(res, kTrackHeightPlace);
        r.trackNodes = viewerNodes(dir_.path() / "l.vtf", "*NODES 8");
        return r;
    };
    const auto pos2 = [](const std::array<double, 3>& degrees) {
        char card[96];
        std::snprintf(card, sizeof card, "      POS2   15.0000       0.0  -18.0000%10.4f%10.4f%10.4f", degrees[0], degrees[1],
                      degrees[2]);
        return std::string(card);
    };
    const std::string options = "OPTIONS VTFF FORM END";
    launchmodels::Launch l;
    ASSERT_EQ(run(flotationDeck(l, pos2({0, 0, 0}), options)).exitCode, 0);
    const Run upright = result();
    ASSERT_EQ(upright.translation.size(), 3u);
    ASSERT_EQ(upright.rotation.size(), 3u);
    ASSERT_GE(upright.first.size(), 8u);
    EXPECT_NEAR(upright.first[7], -18.0, 1e-9);
    EXPECT_NEAR(upright.translation[2], -20.689, 1e-9);
    EXPECT_EQ(upright.iterations, 8);
    EXPECT_EQ(upright.trackHeight, 40.0);
    ASSERT_EQ(upright.trackNodes.size(), 8u);
    // Track 1's first node, (15, -3, 40) from the centre of gravity at the bottom,
    // less the pin's half width (1.5) along the track; its twin on the bottom.
    EXPECT_EQ(upright.trackNodes[0], (std::vector<double>{13.5, -3.0, 40.0}));
    EXPECT_EQ(upright.trackNodes[2], (std::vector<double>{15.0, -3.0, 0.0}));
    const Mat uprightAttitude = bodyToGlobal({upright.rotation[0], upright.rotation[1], upright.rotation[2]});

    const struct {
        const char* name;
        std::array<double, 3> angles;  // on the POS2 card, placing the turned barge upright
    } cases[] = {
        {"upside down", {180, 0, 0}},
        {"its deck facing the model's -Y", {-90, 0, 0}},
        {"its deck facing the model's +X", {0, -90, 0}},
        {"turned obliquely", {30, 20, 40}},
        {"pitched 53 degrees", {0, 53, 0}},
        {"pitched 74 degrees, turned a quarter round", {90, 74, 0}},
        {"pitched 133 degrees, turned half round", {180, 133, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The barge modelled turned by the transpose of its placing: a model point
        // (x, y, z) of the upright barge at B^T (x, y, z).
        const Mat b = bodyToGlobal(c.angles);
        launchmodels::Launch turned = l;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) turned.bargeTurn[3 * i + j] = std::round(b[j][i] * 1e12) / 1e12;
        const deckrun::Result r = run(flotationDeck(turned, pos2(c.angles), options));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Run m = result();
        ASSERT_GE(m.first.size(), 8u);
        ASSERT_EQ(m.translation.size(), 3u);
        ASSERT_EQ(m.rotation.size(), 3u);
        for (std::size_t i = 5; i < 8; ++i) EXPECT_NEAR(m.first[i], upright.first[i], 0.011) << i;  // the start
        EXPECT_LE(m.iterations, upright.iterations + 1);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.translation[i], upright.translation[i], 0.0011) << i;
        // The attitude: the upright barge's model axes in global axes.
        const Mat attitude = bodyToGlobal({m.rotation[0], m.rotation[1], m.rotation[2]});
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                double e = 0.0;
                for (std::size_t k = 0; k < 3; ++k) e += attitude[i][k] * b[j][k];
                EXPECT_NEAR(e, uprightAttitude[i][j], 1e-4) << i << "," << j;
            }
        EXPECT_NEAR(m.trackHeight, upright.trackHeight, 2e-4);
        ASSERT_EQ(m.trackNodes.size(), 8u);
        launchfiles::expectTurnedNodes(m.trackNodes, upright.trackNodes, b, 8);
    }
}

// Tracks that slope along their length on a barge modelled upright: the barge is
// measured along the model's Z, within 10 degrees of its tracks' normal, and one of
// the tracks raised 1.0E-4 m
// changes nothing of that: the sliding model on tracks of 8.75 in 100 starts,
// iterates and floats as with the track where it was.  Before, the raised track turned the
// measurement onto the tracks' normal: the start moved 1.15 m (Z -18.15 to -17.00),
// the iterations went from 8 to 11 and the equilibrium's X from 3.487 to 3.587.
TEST_F(LaunchDecks, ABargeTrackRaisedWithinRoundingStartsAsTheUnraised) {
    const auto start = [&](double raise) {
        launchmodels::Launch l;
        l.slope = 0.0875;
        l.track2Raise = raise;
        const deckrun::Result r = run(flotationDeck(l, kUprightPos2));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return iterationsOf(log());
    };
    const Iterations level = start(0.0), raised = start(1.0e-4);
    ASSERT_GE(level.first.size(), 8u);
    ASSERT_GE(raised.first.size(), 8u);
    ASSERT_EQ(level.translation.size(), 3u);
    ASSERT_EQ(raised.translation.size(), 3u);
    for (std::size_t i = 5; i < 8; ++i) EXPECT_NEAR(raised.first[i], level.first[i], 0.02) << i;
    EXPECT_EQ(raised.iterations, level.iterations);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(raised.translation[i], level.translation[i], 0.002) << i;
}

}  // namespace
