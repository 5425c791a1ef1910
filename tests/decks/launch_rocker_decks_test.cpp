// A rocker with mass after the jacket has left the barge: it turns on its own
// under its weight about its pin until it lies on its lower stop, and stays there.
// A rocker without mass has no motion of its own: it stays open as it was.
// The model: the barge of launch_models.h with one rocker arm of 1000 kg in air,
// a uniform beam from 24 m before pin 1 to 4 m behind it at the track level (2 m
// above the pin); the jacket starts past the end of its tracks and separates in the
// first step, the rocker open at 8 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

using namespace launchmodels;

std::string rockerDeck(bool withMass, int steps) {
    Launch l;
    l.noPitching = true;
    l.trackLength = 10.0;
    l.massBehind = 5.0;
    l.steps = steps;
    std::string d = bargeDeck(l);
    const std::string pos1 = "      POS1       0.0       0.0       0.0       0.0       0.0       0.0\n";
    const std::size_t at = d.find(pos1);
    if (at == std::string::npos) return {};
    d.replace(at, pos1.size(), "      POS1      20.0       0.0       0.0       0.0       8.0       0.0\n");
    const std::size_t time = d.find("      TIME");
    if (withMass) {
        std::string arm = "      RAMS    1000.0\n";
        for (const char* station : {"-24.0", "-12.0", "0.0", "4.0"}) {
            arm += "      RAXS" + std::string(10 - std::string(station).size(), ' ') + station +
                   "      0.15       2.0       2.0       1.0       0.0       0.0\n";
        }
        d.insert(time, arm);
    }
    const std::size_t dt = d.find("       0.1       0.0\n", time);
    if (dt != std::string::npos) d.replace(dt, 10, "      0.02");
    return d;
}

// The same launch with deep rocker sections in the water (two pins, the rocker
// opened past the first pin's limit, so that it turns about pin 2), on a barge
// modelled with its stern towards +X or towards -X.
std::string deepRockerDeck(bool sternTowardsMinusX) {
    Launch l;
    l.noPitching = true;
    l.trackLength = 10.0;
    l.massBehind = 5.0;
    l.steps = 60;
    l.sternTowardsMinusX = sternTowardsMinusX;
    std::string d = bargeDeck(l);
    const std::string pos1 = "      POS1       0.0       0.0       0.0       0.0       0.0       0.0\n";
    const std::string pin1 = "       3.0      10.0\n";
    const std::size_t at = d.find(pos1), pin = d.find(pin1, d.find("      RPN1"));
    if (at == std::string::npos || pin == std::string::npos) return {};
    d.replace(at, pos1.size(), "      POS1      20.0       0.0       0.0       0.0       8.0       0.0\n");
    d.replace(pin, pin1.size(), "       3.0       5.0\n      RPN2    2.5000       2.0       6.0\n");
    // Sections 24 high under the track level (2 m above the pin, 19.3 m above the
    // water line): 4.7 m of each in the water, with drag and added mass.
    std::string arm = "      RAMS    1000.0\n";
    for (const char* station : {"-24.0", "-12.0", "0.0", "4.0"})
        arm += "      RAXS" + std::string(10 - std::string(station).size(), ' ') + station +
               "      0.15      24.0      24.0       1.0       1.0       1.0\n";
    const std::size_t time = d.find("      TIME");
    d.insert(time, arm);
    const std::size_t dt = d.find("       0.1       0.0\n", time);
    if (dt != std::string::npos) d.replace(dt, 10, "      0.02");
    return d;
}

// The rotation columns and the translation (four rows of three) of every
// transformation result of the element blocks 5 and 6 (rocker pins 1 and 2) in a
// text results file, in file order.
std::vector<std::vector<double>> rockerTransforms(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> out;
    for (std::size_t i = 0; i + 5 < lines.size(); ++i) {
        if (lines[i].rfind("*TRANSFORMATIONRESULT", 0) != 0) continue;
        const std::size_t hash = lines[i + 1].find('#');
        const int block = hash == std::string::npos ? 0 : std::atoi(lines[i + 1].c_str() + hash + 1);
        if (block != 5 && block != 6) continue;
        std::vector<double> v;
        for (std::size_t r = 2; r <= 5; ++r)
            for (double x : deckrun::numbers(lines[i + r])) v.push_back(x);
        out.push_back(v);
    }
    return out;
}

struct RockerState {
    std::vector<double> rot, vel;  // at the start of every evaluation
};
RockerState rockerTrace(const std::vector<std::string>& lines) {
    RockerState s;
    for (const std::string& line : lines) {
        if (line.rfind(" ROKROT", 0) == 0) s.rot.push_back(std::atof(line.c_str() + 7));
        if (line.rfind(" ROKVEL", 0) == 0) s.vel.push_back(std::atof(line.c_str() + 7));
    }
    return s;
}

// The rocker turns as a rigid pendulum about its pin, the barge (1.5E7 kg, 1.0E13
// kg m2) standing still to within 1.0E-4 of its weight.  Its arm (CALCRP without a
// volume): the centre of gravity d = 10 along the track from the pin and h = 1
// above it (half the section height under the track level, which lies 2 above the
// pin), pitch inertia m L^2/12 about it with L = 28.  About the pin
// I = m (L^2/12 + d^2 + h^2), so the closing acceleration at an opening theta is
// K (cos theta - (h/d) sin theta) with K = g d / (L^2/12 + d^2 + h^2), and energy
// gives w^2 = 2 K (E(theta0) - E(theta)) with E(theta) = sin theta + (h/d) cos theta.
TEST(LaunchRockerDecks, RockerWithMassClosesUnderItsWeightAfterSeparation) {
    deckrun::TempDir dir;
    const std::string deck = rockerDeck(true, 60);
    ASSERT_FALSE(deck.empty());
    deckrun::writeFile(dir.path() / "j.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const RockerState s = rockerTrace(deckrun::readLines(dir.path() / "oskavernim.dbg"));
    ASSERT_GE(s.rot.size(), 100u);
    const double d = 10.0, h = 1.0, L = 28.0, K = 9.81 * d / (L * L / 12.0 + d * d + h * h);
    const double theta0 = 8.0 / 57.29578;
    const auto energy = [&](double t) { return std::sin(t) + h / d * std::cos(t); };
    EXPECT_NEAR(s.rot[0], theta0, 1.0E-6);
    // The first step: the mean acceleration against the closed form at its middle.
    const double first = (s.vel[2] - s.vel[0]) / 0.02;
    const double mid = 0.5 * (s.rot[0] + s.rot[2]);
    EXPECT_NEAR(first / (-K * (std::cos(mid) - h / d * std::sin(mid))), 1.0, 0.01);
    // Step by step (the start of every step): closing, w^2 by energy, then closed.
    std::size_t closedAt = 0;
    double fastest = 0.0;
    for (std::size_t i = 2; i < s.rot.size(); i += 2) {
        SCOPED_TRACE(i / 2);
        if (closedAt == 0 && s.rot[i] == 0.0) closedAt = i;
        if (closedAt != 0) {
            EXPECT_EQ(s.rot[i], 0.0);
            EXPECT_EQ(s.vel[i], 0.0);
            continue;
        }
        EXPECT_LT(s.rot[i], s.rot[i - 2]);
        EXPECT_LT(s.vel[i], 0.0);
        const double w2 = 2.0 * K * (energy(theta0) - energy(s.rot[i]));
        EXPECT_NEAR(s.vel[i] * s.vel[i], w2, 0.01 * 2.0 * K * (energy(theta0) - energy(0.0)));
        fastest = std::min(fastest, s.vel[i]);
    }
    // Closed within the run: about 0.7 s (35 steps) from 8 degrees.
    EXPECT_GT(closedAt / 2, 30u);
    EXPECT_LT(closedAt / 2, 40u);
    EXPECT_LT(fastest, -0.35);
    // The listing: the rocker closing with its own acceleration, then closed to the end.
    int closing = 0, closed = 0, closingAfterClosed = 0;
    double acc = 0.0, lastAcc = 0.0;
    for (const std::string& line : deckrun::readLines(dir.path() / "j.LOG")) {
        if (line.find("ACC  OF ROCKER WRT BARGE") != std::string::npos) acc = std::atof(line.c_str() + 100);
        if (line.find("ACTIVE  ROCKER:  1 CLOSING") != std::string::npos) {
            lastAcc = acc;
            ++closing;
            if (closed > 0) ++closingAfterClosed;
        }
        if (line.find("ROCKER: CLOSED") != std::string::npos) ++closed;
    }
    EXPECT_GT(closing, 30);
    EXPECT_GT(closed, 20);
    EXPECT_EQ(closingAfterClosed, 0);
    // The last acceleration printed while closing, in degrees/s2, near the closed form at 0.
    EXPECT_NEAR(lastAcc / 57.29578 / -K, 1.0, 0.02);
}

// RAXS stations lie along the barge track from its stern end, aft positive, and the
// rocker turns about its pins across that track, whichever way the barge's model
// axes point: the barge modelled with its stern towards -X (turned half round its
// vertical axis, the same water and pins) turns the rocker the same way, to the
// printed digit, with its weight, its buoyancy, its drag and its pivot at pin 2.
TEST(LaunchRockerDecks, BargeModelledWithItsSternTowardsMinusXTurnsTheRockerAlike) {
    std::vector<RockerState> runs;
    std::vector<std::vector<std::vector<double>>> shown;
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        deckrun::TempDir dir;
        std::string deck = deepRockerDeck(turned);
        const std::size_t options = deck.find("OPTIONS TRCE END");
        ASSERT_NE(options, std::string::npos);
        deck.replace(options, 16, "OPTIONS TRCE VTFF FORM END");
        deckrun::writeFile(dir.path() / "j.inp", deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        runs.push_back(rockerTrace(deckrun::readLines(dir.path() / "oskavernim.dbg")));
        shown.push_back(rockerTransforms(deckrun::readLines(dir.path() / "j.vtf")));
    }
    // The viewer shows the turned rocker as the mirror image about the pin's vertical
    // (pin 1 at X 15): every axis and its offset from the pin turned half round.
    ASSERT_EQ(shown[0].size(), 120u);  // two pins, a result of each after every step
    ASSERT_EQ(shown[1].size(), shown[0].size());
    for (std::size_t k = 0; k < shown[0].size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(shown[0][k].size(), 12u);
        ASSERT_EQ(shown[1][k].size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            const double a = shown[0][k][i];
            const double turned = i % 3 == 2 ? a : (i == 9 ? 30.0 - a : -a);
            EXPECT_NEAR(shown[1][k][i], turned, 2.0E-6) << i;
        }
    }
    ASSERT_EQ(runs[0].rot.size(), 120u);
    ASSERT_EQ(runs[1].rot.size(), runs[0].rot.size());
    ASSERT_EQ(runs[1].vel.size(), runs[0].vel.size());
    // It closes from 8 degrees, held back by the water: in about 0.9 s (0.7 s in air).
    EXPECT_NEAR(runs[0].rot[0], 8.0 / 57.29578, 1.0E-6);
    EXPECT_GT(runs[0].rot[80], 0.0);
    EXPECT_EQ(runs[0].rot.back(), 0.0);
    for (std::size_t i = 0; i < runs[0].rot.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(runs[1].rot[i], runs[0].rot[i], 2.0E-6);
        EXPECT_NEAR(runs[1].vel[i], runs[0].vel[i], 2.0E-6);
    }
}

// The same launch with a rocker without mass (no RAMS or RAXS cards): nothing
// turns it, so it keeps the 8 degrees it had at separation for the whole run.
// The listing says so once in the set-up note and at every step, and the rocker
// never enters the equations (its state word stays 0).
TEST(LaunchRockerDecks, RockerWithoutMassStaysOpenAfterSeparation) {
    deckrun::TempDir dir;
    const int steps = 20;
    const std::string deck = rockerDeck(false, steps);
    ASSERT_FALSE(deck.empty());
    ASSERT_EQ(deck.find("RAMS"), std::string::npos);
    deckrun::writeFile(dir.path() / "j.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> log = deckrun::readLines(dir.path() / "j.LOG");
    int note = 0, separated = 0, stayingOpen = 0, otherRockerLines = 0, at8 = 0, rotations = 0;
    for (const std::string& line : log) {
        if (line.find("2) ROCKERS WILL NOT CLOSE AFTER JACKET HAS SEPARATED FROM BARGE") != std::string::npos) ++note;
        if (line.find("JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  1 AT     0.00 SECS") !=
            std::string::npos)
            ++separated;
        if (line == "                      ROCKER: STAYING OPEN. ") ++stayingOpen;
        if (line.find("ACTIVE  ROCKER") != std::string::npos || line.find("ROCKER: CLOSED") != std::string::npos)
            ++otherRockerLines;
        if (line.find("POSN OF ROCKER WRT BARGE") != std::string::npos) {
            ++rotations;
            if (line.substr(line.size() - 13) == "       8.0000") ++at8;
        }
    }
    EXPECT_EQ(note, 1);
    EXPECT_EQ(separated, 1);
    EXPECT_EQ(stayingOpen, steps);
    EXPECT_EQ(otherRockerLines, 0);
    EXPECT_EQ(rotations, steps);
    EXPECT_EQ(at8, steps);
    // Every evaluation, the first before the separation and all after it: open at
    // 8 degrees, at rest, no rocker state.
    const std::vector<std::string> dbg = deckrun::readLines(dir.path() / "oskavernim.dbg");
    const RockerState s = rockerTrace(dbg);
    ASSERT_EQ(s.rot.size(), static_cast<std::size_t>(2 * steps));
    ASSERT_EQ(s.vel.size(), s.rot.size());
    for (std::size_t i = 0; i < s.rot.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.rot[i], 8.0 / 57.29578, 1.0E-6);
        EXPECT_EQ(s.vel[i], 0.0);
    }
    int states = 0;
    for (const std::string& line : dbg)
        if (line.rfind(" NROKIN", 0) == 0) {
            ++states;
            EXPECT_EQ(std::atoi(line.c_str() + 7), 0) << line;
        }
    EXPECT_EQ(states, 2 * steps);
}

// Two analyses (two load cases, option LDOP): the rocker that closed in the first
// starts the second open at 8 degrees, free of the stop it came to rest on, and
// closes again just as in the first.
TEST(LaunchRockerDecks, SecondAnalysisStartsFreeOfTheStop) {
    deckrun::TempDir dir;
    std::string deck = rockerDeck(true, 45);
    ASSERT_FALSE(deck.empty());
    const std::size_t options = deck.find("OPTIONS TRCE END");
    ASSERT_NE(options, std::string::npos);
    deck.replace(options, 16, "OPTIONS TRCE LDOP END");
    const std::size_t first = deck.find("      POS1"), last = deck.find("      TIME");
    ASSERT_NE(first, std::string::npos);
    const std::string zero = "       0.0       0.0       0.0       0.0       0.0       0.0\n";
    std::string cases = deck.substr(first, last - first);
    for (const char* card : {"VEL1", "VEL2", "POS3", "VEL3"}) cases += "      " + std::string(card) + zero;
    deck.replace(first, last - first, cases + "      NXLC\n" + cases);
    deckrun::writeFile(dir.path() / "j.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=j"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasText(dir.path() / "j.LOG", "LOAD CASE NUMBER=   2"));
    const RockerState s = rockerTrace(deckrun::readLines(dir.path() / "oskavernim.dbg"));
    // Each analysis starts at 8 degrees and reaches the stop after the same steps.
    std::vector<std::size_t> starts, closes;
    for (std::size_t i = 0; i < s.rot.size(); ++i) {
        if (std::fabs(s.rot[i] - 8.0 / 57.29578) < 1.0E-6 && s.vel[i] == 0.0 && (i == 0 || s.rot[i - 1] == 0.0))
            starts.push_back(i);
        if (i > 0 && s.rot[i] == 0.0 && s.rot[i - 1] > 0.0) closes.push_back(i);
    }
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0] - starts[0], closes[1] - starts[1]);
}

}  // namespace
