// A barge modelled on its side: its tracks' normal within 10 degrees of level in
// its own model axes, pointing down at POS2's angles.  The refusal names the roll
// and pitch that stand its deck up, from the normal it saw, and giving them floats
// the deck.  Where nothing tells which side of its tracks the barge lies (a barge
// of tracks only, without mass) its cards may be the wrong way round instead: the
// message names that cause too, with the angles that stand the barge up once the
// cards are put right, and doing that floats it as well.
//
// The model is the sliding model of launch_models.h as a flotation.  The barge's
// up (0, 0, 1) modelled turned by t about its X axis is (0, -sin t, cos t); at a
// roll r (which lifts the +Y end) its global Z is cos(r + t), so a roll of -t
// stands it up.  Turned t about Y it is (sin t, 0, cos t), and a pitch of -t does.
// Its cards exchanged turn the tracks' normal round: a roll of 180 - t then.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = deckrun::fs;

const std::string kBargeCards = "      BLT1   31   32\n      BLT2   33   34\n";
const std::string kBargeExchanged = "      BLT1   33   34\n      BLT2   31   32\n";

std::string exchanged(std::string deck) {
    const std::size_t at = deck.find(kBargeCards);
    if (at == std::string::npos) return {};
    return deck.replace(at, kBargeCards.size(), kBargeExchanged);
}

std::array<double, 9> turnedAboutX(double degrees) {
    const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}
std::array<double, 9> turnedAboutY(double degrees) {
    const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}

// POS2 of the flotation: the barge's centre of gravity 18 m under the sea, turned.
std::string pos2(double roll, double pitch) {
    char card[96];
    std::snprintf(card, sizeof card, "      POS2   15.0000       0.0  -18.0000%10.3f%10.3f       0.0", roll, pitch);
    return card;
}

std::string angles(double roll, double pitch) {
    char text[64];
    std::snprintf(text, sizeof text, "ROLL%9.3f AND PITCH%9.3f (DEGREES)", roll, pitch);
    return text;
}

const std::string kSideways = " **** ERROR - BARGE TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES AND "
                              "SIDEWAYS IN THE BARGE'S MODEL AXES";

// The line of the listing that starts with `text`, and the line index ("" and -1 when none).
std::pair<std::string, long> lineStarting(const fs::path& listing, const std::string& text) {
    const std::vector<std::string> lines = deckrun::readLines(listing);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(text, 0) == 0) return {lines[k], static_cast<long>(k)};
    return {"", -1};
}

// The roll and pitch a line names after `before` ("POS2'S ROLL", "GIVE POS2 ROLL"):
// the figures of "ROLL r AND PITCH p".
std::pair<double, double> namedAngles(const std::string& line, const std::string& before) {
    double roll = 1.0e9, pitch = 1.0e9;
    const std::size_t at = line.find(before);
    if (at != std::string::npos)
        std::sscanf(line.c_str() + at + before.size(), "%lf AND PITCH%lf", &roll, &pitch);
    return {roll, pitch};
}

struct DeckRun {
    deckrun::TempDir dir;
    deckrun::Result result;
    fs::path log() const { return dir.path() / "job.LOG"; }
    explicit DeckRun(const std::string& deck) {
        deckrun::writeFile(dir.path() / "job.inp", deck);
        result = deckrun::run(dir.path(), {"/INPUT=job"});
    }
    bool floated() const {
        return result.exitCode == 0 && deckrun::hasText(log(), "WHEN THE STRUCTURE IS IN EQUILIBRIUM");
    }
};

TEST(BargeOnItsSideDecks, TheRefusalNamesTheAnglesThatStandItUpAndThoseAnglesFloatIt) {
    launchmodels::Launch tracksOnly;  // the floating tube on the jacket, the barge its tracks alone
    tracksOnly.hullOn = 1;
    tracksOnly.hullAt = {15.0, 0.0, 1.0};
    tracksOnly.bargeTurn = turnedAboutX(85.0);
    launchmodels::Launch withMass;  // the floating tube on the barge
    launchmodels::Launch pitchedMass = withMass;
    withMass.bargeTurn = turnedAboutX(95.0);
    pitchedMass.bargeTurn = turnedAboutY(95.0);
    const std::string noMass = "              THE BARGE HAS NO MASS, ITS TRACKS ALONE: NOTHING TELLS WHICH WAY ROUND THEY ARE";
    struct Case {
        const char* name;
        launchmodels::Launch model;
        bool cardsExchanged;
        double roll, pitch;           // POS2's
        double standRoll, standPitch;  // what stands the tracks' normal up, the cards as given
        bool cardsNamed;               // tracks alone: the cards put right, a roll of -t
        double rightRoll;
    };
    const Case cases[] = {
        // Modelled turned 85 degrees about X, its cards exchanged, as a user might
        // give it: roll 0, then the roll -85 that would stand it up were its cards right.
        {"tracks only, turned 85 about X, cards exchanged, roll 0", tracksOnly, true, 0.0, 0.0, 95.0, 0.0, true, -85.0},
        {"tracks only, turned 85 about X, cards exchanged, roll -85", tracksOnly, true, -85.0, 0.0, 95.0, 0.0, true,
         -85.0},
        {"a barge with mass, turned 95 about X", withMass, false, 0.0, 0.0, -95.0, 0.0, false, 0.0},
        {"a barge with mass, turned 95 about Y", pitchedMass, false, 0.0, 0.0, 0.0, -95.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string model = launchmodels::flotationDeck(c.model, pos2(c.roll, c.pitch));
        const std::string deck = c.cardsExchanged ? exchanged(model) : model;
        ASSERT_FALSE(deck.empty());
        const DeckRun refused(deck);
        EXPECT_EQ(refused.result.exitCode, 2) << refused.result.out;
        EXPECT_FALSE(deckrun::hasText(refused.log(), "ANL CRN FLD REC ITR"));  // no iteration
        const auto [first, at] = lineStarting(refused.log(), kSideways);
        ASSERT_GE(at, 0);
        const std::vector<std::string> lines = deckrun::readLines(refused.log());
        ASSERT_GE(lines.size(), static_cast<std::size_t>(at + 6));
        const auto line = [&](long k) { return lines[static_cast<std::size_t>(at + k)]; };
        const std::string given = " AND POS2'S " + angles(c.roll, c.pitch) + " DO NOT STAND ITS DECK UP";
        // The angles stood to the thousandth of a degree; the nodes' four decimals
        // turn the tracks by up to 0.001 degrees.
        const auto expectAngles = [](const std::string& l, const std::string& before, const std::string& after,
                                     double roll, double pitch) {
            EXPECT_EQ(l.rfind("              " + before, 0), 0u) << l;
            EXPECT_EQ(l.size() >= after.size() ? l.substr(l.size() - after.size()) : l, after);
            const auto [r, p] = namedAngles(l, before);
            EXPECT_NEAR(r, roll, 0.0015) << l;
            EXPECT_NEAR(p, pitch, 0.0015) << l;
        };
        if (c.cardsNamed) {
            // What it saw, then the two causes, each with what mends it.
            EXPECT_EQ(line(1), noMass);
            EXPECT_EQ(line(2), "              EITHER THE BARGE IS MODELLED ON ITS SIDE" + given);
            expectAngles(line(3), "POS2'S ROLL", " (DEGREES) STAND IT UP", c.standRoll, c.standPitch);
            EXPECT_EQ(line(4), "              OR BLT1 AND BLT2 ARE THE WRONG WAY ROUND: THE CARDS EXCHANGED OR EACH TRACK "
                               "GIVEN BOW FIRST");
            expectAngles(line(5), "PUT THEM RIGHT AND GIVE POS2 ROLL", " (DEGREES)", c.rightRoll, 0.0);
        } else {
            EXPECT_EQ(line(1).rfind("              THEIR NORMAL POINTS AWAY FROM THE BARGE'S CENTRE OF GRAVITY (", 0), 0u);
            EXPECT_EQ(line(2), "              THE BARGE IS MODELLED ON ITS SIDE" + given);
            expectAngles(line(3), "POS2'S ROLL", " (DEGREES) STAND IT UP", c.standRoll, c.standPitch);
            EXPECT_FALSE(deckrun::hasText(refused.log(), "WRONG WAY ROUND"));
        }
        // Doing what it says, with the figures it prints, floats the deck.
        const auto [roll, pitch] = namedAngles(line(3), "POS2'S ROLL");
        const std::string stoodUp = launchmodels::flotationDeck(c.model, pos2(roll, pitch));
        const DeckRun stood(c.cardsExchanged ? exchanged(stoodUp) : stoodUp);
        EXPECT_TRUE(stood.floated()) << stood.result.out;
        if (c.cardsNamed) {
            const auto [rightRoll, rightPitch] = namedAngles(line(5), "GIVE POS2 ROLL");
            const DeckRun putRight(launchmodels::flotationDeck(c.model, pos2(rightRoll, rightPitch)));
            EXPECT_TRUE(putRight.floated()) << putRight.result.out;
        }
    }
}

// A barge modelled with its tracks' normal exactly level (turned 90 degrees about
// its X axis) that POS2's roll of 90 points down was turned over by that roll: the
// message names the roll, not the model, as it does for a normal above level.
TEST(BargeOnItsSideDecks, ANormalExactlyLevelInTheModelIsTurnedOverByTheAngles) {
    launchmodels::Launch tracksOnly;
    tracksOnly.hullOn = 1;
    tracksOnly.hullAt = {15.0, 0.0, 1.0};
    tracksOnly.bargeTurn = turnedAboutX(90.0);
    const DeckRun r(launchmodels::flotationDeck(tracksOnly, pos2(90.0, 0.0)));
    EXPECT_EQ(r.result.exitCode, 2) << r.result.out;
    EXPECT_TRUE(deckrun::followedBy(
        r.log(), " **** ERROR - THE BARGE STANDS UPSIDE DOWN: ITS TRACKS BLT1 AND BLT2 FACE DOWN INTO THE SEA AT POS2'S ANGLES",
        "              POS2'S ROLL   90.000 AND PITCH    0.000 (DEGREES) TURN IT OVER: GIVE THE ANGLES THAT STAND ITS DECK UP"));
    EXPECT_FALSE(deckrun::hasText(r.log(), "ON ITS SIDE"));
    EXPECT_FALSE(deckrun::hasText(r.log(), "SIDEWAYS"));
}

}  // namespace
