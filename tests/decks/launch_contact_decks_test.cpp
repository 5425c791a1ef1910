// End-to-end runs of a jacket of point masses on a floating barge: sliding down
// sloping tracks against friction, pulled by a winch up to its speed, and the
// events of the end block.  The relative motion is read from the contact
// routine's trace (its position block at the start of every evaluation), and
// checked against the closed-form sliding of a block with Coulomb friction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;

using namespace launchmodels;

// The relative position and velocity along the track at the start of every
// evaluation (predictor of step 1, corrector of step 1, predictor of step 2 ...).
struct Relative {
    std::vector<double> x, v;
    std::vector<std::array<double, 6>> jacketVelocity;
};
Relative relativeMotion(const fs::path& debug) {
    Relative r;
    for (const std::string& line : deckrun::readLines(debug)) {
        if (line.rfind(" RPOSN ", 0) == 0) r.x.push_back(std::atof(line.c_str() + 7));
        if (line.rfind(" RVEL  ", 0) == 0) r.v.push_back(std::atof(line.c_str() + 7));
        // The jacket's velocity is the first of the structures' velocity lines.
        if (line.rfind(" VEL   ", 0) == 0 && r.jacketVelocity.size() < r.x.size() + 1) {
            std::array<double, 6> v{};
            for (std::size_t i = 0; i < 6 && 7 + 12 * i < line.size(); ++i)
                v[i] = std::atof(line.substr(7 + 12 * i, 12).c_str());
            r.jacketVelocity.push_back(v);
        }
    }
    return r;
}

// n reals from byte `offset` of the data of record `record` of a restart file.
std::vector<double> restartReals(const fs::path& file, int record, std::size_t offset, std::size_t n) {
    const std::string bytes = deckrun::readBytes(file);
    std::size_t at = 0;
    for (int k = 1; k < record && at + 4 <= bytes.size(); ++k) {
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + at, 4);
        at += 8 + static_cast<std::size_t>(std::max(count, 0));
    }
    if (at + 4 + offset + n * 8 > bytes.size()) return {};
    std::vector<double> v(n);
    std::memcpy(v.data(), bytes.data() + at + 4 + offset, n * 8);
    return v;
}

// The velocity histories of a full restart file: from byte 2216 of record 7's data,
// (older, newer) for freedom f of structure s at 2 (f - 1 + 6 (s - 1)).
std::vector<double> velocityHistory(const fs::path& file) { return restartReals(file, 7, 2216, 36); }

class LaunchContactDecks : public ::testing::Test {
protected:
    deckrun::Result run(const Launch& l) {
        deckrun::writeFile(dir_.path() / "j.inp", bargeDeck(l));
        return deckrun::run(dir_.path(), {"/INPUT=j"});
    }
    fs::path log() const { return dir_.path() / "j.LOG"; }
    fs::path debug() const { return dir_.path() / "oskavernim.dbg"; }
    // Lines of the event summary: record number (I5 after 3 blanks), 7 blanks,
    // the time (F10.2), 10 blanks, the text.
    int eventLines() const {
        int n = 0;
        for (const std::string& line : deckrun::readLines(log())) {
            if (line.size() <= 35 || line.compare(0, 3, "   ") != 0 || line[35] == ' ') continue;
            if (line.substr(8, 7) != std::string(7, ' ') || line.substr(25, 10) != std::string(10, ' ')) continue;
            if (line[22] != '.' || line.find_first_not_of(" 0123456789", 3) < 8) continue;
            ++n;
        }
        return n;
    }
    deckrun::TempDir dir_;
};

TEST_F(LaunchContactDecks, SlidingDownSlopingTracksAgainstFriction) {
    // Tracks 8.75 in 100: a = g (sin - 0.05 cos); stuck in step 1 by the start
    // reactions, sliding from step 2 on: after 100 steps 9.9 s of sliding.
    Launch l;
    l.slope = 0.0875;
    l.noPitching = true;
    l.steps = 101;
    const deckrun::Result r = run(l);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const double sn = 0.087167, cs = std::sqrt(1.0 - sn * sn);
    const double a = kG * (sn - 0.05 * cs);
    EXPECT_NEAR(a, 0.366475, 1e-6);
    const Relative rel = relativeMotion(debug());
    ASSERT_GE(rel.v.size(), 201u);
    // The predictor of step 101 sees the state after 100 steps.
    EXPECT_NEAR(rel.v[200], 3.628100, 3.628100 * 1e-3);
    EXPECT_NEAR(rel.x[200], 17.959097, 17.959097 * 1e-3);
    EXPECT_NEAR(rel.v[200], 9.9 * a, 9.9 * a * 1e-3);
    EXPECT_TRUE(deckrun::hasLine(log(), "       2             0.10          JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD"));
    EXPECT_EQ(eventLines(), 1);
}

TEST_F(LaunchContactDecks, GentleSlopeHoldsTheJacket) {
    // Tracks 5.24 in 100: the tangent stays below the static coefficient 0.08.
    Launch l;
    l.slope = 0.0524;
    l.noPitching = true;
    l.steps = 30;
    const deckrun::Result r = run(l);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Relative rel = relativeMotion(debug());
    ASSERT_EQ(rel.v.size(), 60u);
    for (std::size_t i = 0; i < rel.v.size(); ++i) {
        EXPECT_EQ(rel.v[i], 0.0) << i;
        EXPECT_EQ(rel.x[i], 0.0) << i;
    }
    EXPECT_EQ(eventLines(), 0);
}

TEST_F(LaunchContactDecks, WinchPullsUpToItsSpeedAndHolds) {
    // Level tracks, 1000 kg, 1200 N at 0.5 m/s: a = (1200 - 0.05 m g)/m = 0.7095 with
    // the barge's recoil 1 + m_j/m_b; the winch speed is reached in step 9 and
    // held from step 10 on.
    const Launch l = winchPull(20);
    const deckrun::Result r = run(l);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(log(), "       2             0.10          JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD"));
    EXPECT_TRUE(deckrun::hasLine(log(), "      10             0.90          JACKET REACHED MAXIMUM WINCH VELOCITY"));
    EXPECT_TRUE(deckrun::hasLine(log(), " **** JACKET HAS REACHED MAXIMUM WINCH VELOCITY ****"));
    EXPECT_EQ(eventLines(), 2);
    const Relative rel = relativeMotion(debug());
    ASSERT_EQ(rel.v.size(), 40u);
    const double a = (1200.0 - 0.05 * 1000.0 * kG) / 1000.0 * (1.0 + 1000.0 / l.bargeMass);
    EXPECT_NEAR(a, 0.709500 * (1.0 + 1000.0 / l.bargeMass), 1e-6);
    for (int k = 1; k <= 20; ++k) {
        // State after the corrector of step k - 1: the predictor block of step k.
        const double v = rel.v[static_cast<std::size_t>(2 * (k - 1))];
        EXPECT_LE(v, 0.5) << k;
        if (k <= 9) {
            const int sliding = std::max(k - 2, 0);
            EXPECT_NEAR(v, a * sliding * 0.1, 2e-4 * a * std::max(sliding, 1) * 0.1) << k;
        } else {
            EXPECT_EQ(v, 0.5) << k;
        }
    }
    // Winch and friction act between jacket and barge: while the jacket speeds up
    // (steps 7 and 8) their momentum along the track stays zero, to the bit of the
    // restart file.  (Holding the winch speed from step 9 on sets the jacket's
    // velocity alone.)
    ASSERT_EQ(run(winchPull(8)).exitCode, 0);
    const std::vector<double> h = velocityHistory(dir_.path() / "oskavernim.res");
    ASSERT_EQ(h.size(), 36u);
    EXPECT_GT(h[1], h[0]);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(1000.0 * h[k] + l.bargeMass * h[12 + k], 0.0, 1e-9) << k;
}

// A winch of force 0 is no winch: it neither pulls nor holds the jacket at its
// speed.  The jacket slides down tracks of 7 in 100 (4.0 degrees; static friction
// 0.06 below the slope, dynamic 0.05) with WNCH 0.0 0.3 and with WNCH 0.0 100.0: the
// two listings print the same positions, and neither reports the winch let go.
// (Before, the first run held the jacket at 0.3 m/s for step 17, where it would have
// reached 0.313, and printed "JACKET IS SLIDING UNDER ITS OWN WEIGHT, WINCH FORCE
// RELEASED" in step 18: 0.08 m behind after 8 s.)  The slide against the closed form
// of a block on a free wedge:
//   jacket m on the slope a, sliding down it at r relative to the barge; barge M
//   moving along X at A (its heave and pitch held by the water: their part is of
//   the order m/M sin^2 a); normal force N, friction mu N; down the slope is
//   (cos a, -sin a), the normal (sin a, cos a).  With k = sin a - mu cos a and
//   q = cos a + mu sin a:
//     jacket along X:   m (A + r cos a) =  N k
//     jacket along Z:  -m r sin a       =  N q - m g
//     barge along X:    M A             = -N k
//   so m r cos a = N k (1 + m/M), N = m (g - r sin a)/q, and
//     r = g k (1 + m/M) / (q cos a + k sin a (1 + m/M)),
//   g k when the barge does not recoil.
TEST_F(LaunchContactDecks, AWinchOfForceZeroHoldsNothing) {
    Launch l;
    l.slope = 0.07;
    l.statical = 0.06;
    l.noPitching = true;
    l.steps = 81;
    l.winchSpeed = 0.3;
    ASSERT_EQ(l.winchForce, 0.0);
    ASSERT_EQ(run(l).exitCode, 0);
    const Relative rel = relativeMotion(debug());
    auto positions = [this] {
        std::vector<std::string> v;
        for (const std::string& line : deckrun::readLines(log()))
            if (line.find("POSITION") != std::string::npos) v.push_back(line);
        return v;
    };
    const std::vector<std::string> held = positions();
    EXPECT_FALSE(deckrun::hasText(log(), "WINCH FORCE RELEASED"));
    l.winchSpeed = 100.0;
    ASSERT_EQ(run(l).exitCode, 0);
    EXPECT_FALSE(deckrun::hasText(log(), "WINCH FORCE RELEASED"));
    const std::vector<std::string> free = positions();
    EXPECT_GT(held.size(), 2u * 81u);
    EXPECT_EQ(held, free);

    // The deck's figures as the program holds them (single precision): the tracks
    // drop 42.1 - 40.0 over 30 m.
    const double g = kG, mu = static_cast<float>(0.05), drop = static_cast<float>(42.1) - 40.0;
    const double sn = drop / std::hypot(30.0, drop), cs = 30.0 / std::hypot(30.0, drop);
    const double m = 1000.0, M = l.bargeMass, k = sn - mu * cs, q = cs + mu * sn;
    const double r = g * k * (1.0 + m / M) / (q * cs + k * sn * (1.0 + m / M));
    EXPECT_NEAR(r, 0.1957336, 1e-7);
    EXPECT_NEAR(r / (g * k) - 1.0, 6.66e-5, 1e-7);  // the recoil
    // Stuck in step 1 by the start reactions, sliding from step 2 on: the predictor of
    // step n sees (n - 2) steps of 0.1 s.  Within 1.0E-5 of the closed form and the
    // trace's six decimals; without the recoil 8 s of sliding would be 6.7E-5 off.
    ASSERT_EQ(rel.v.size(), 162u);
    for (std::size_t n = 2; n <= 81; ++n) {
        const double t = 0.1 * static_cast<double>(n - 2);
        const double v = r * t, x = 0.5 * r * t * t;
        EXPECT_NEAR(rel.v[2 * (n - 1)], v, 1e-5 * v + 1e-6) << n;
        EXPECT_NEAR(rel.x[2 * (n - 1)], x, 1e-5 * x + 1e-6) << n;
    }
    const double t = 7.9;
    EXPECT_GT(std::fabs(rel.v[160] - g * k * t), 5.0 * (1e-5 * r * t + 1e-6));
    EXPECT_GT(std::fabs(rel.x[160] - 0.5 * g * k * t * t), 5.0 * (1e-5 * 0.5 * r * t * t + 1e-6));
}

// The numbers of the listing lines of one row (its label in columns 23-46), in order.
std::vector<std::vector<double>> rowValues(const fs::path& log, const std::string& label) {
    std::vector<std::vector<double>> v;
    for (const std::string& line : deckrun::readLines(log))
        if (line.size() > 46 && line.compare(22, label.size(), label) == 0) v.push_back(deckrun::numbers(line.substr(46)));
    return v;
}

// The jacket's "TRACK/WINCH FORCES" row while it rests on the barge: the winch's
// pull as it acts on the barge, along the track (X), the loads of the jacket on
// barge tracks 1 and 2 (Y and Z: each half the normal force m g cos(slope),
// pressing down), the winch's moment at the pin's height 2.0 (RY).  Pulled on
// level tracks (steps 2-9); held there at the winch's speed, when the winch takes
// just the friction 0.05 m g (steps 11-14); sliding down the sloping tracks with
// no winch (steps 2-6).
TEST_F(LaunchContactDecks, TrackWinchRowHoldsTheWinchAndTheTwoTrackLoads) {
    struct Case {
        const char* name;
        Launch launch;
        std::size_t first, last;
        double winch, cosine;
    };
    Launch sliding;
    sliding.slope = 0.0875;
    sliding.noPitching = true;
    sliding.steps = 6;
    const double sn = 0.087167, m = 1000.0;
    const Case cases[] = {{"pulling", winchPull(14), 2, 9, 1200.0, 1.0},
                          {"held", winchPull(14), 11, 14, 0.05 * m * kG, 1.0},
                          {"sliding", sliding, 2, 6, 0.0, std::sqrt(1.0 - sn * sn)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(c.launch).exitCode, 0);
        const std::vector<std::vector<double>> track = rowValues(log(), "TRACK/WINCH FORCES");
        ASSERT_EQ(track.size(), static_cast<std::size_t>(c.launch.steps));
        const double half = -0.5 * m * kG * c.cosine;
        for (std::size_t step = c.first; step <= c.last; ++step) {
            SCOPED_TRACE(step);
            const std::vector<double>& v = track[step - 1];
            ASSERT_EQ(v.size(), 6u);
            EXPECT_NEAR(v[0], -c.winch, 1e-4 * c.winch);
            EXPECT_NEAR(v[1], half, 1e-3 * -half);
            EXPECT_EQ(v[2], v[1]);
            EXPECT_EQ(v[3], 0.0);
            EXPECT_NEAR(v[4], 2.0 * v[0], 1e-4 * c.winch);
            EXPECT_EQ(v[5], 0.0);
        }
    }
}

// The start equilibrium by energy extraction (option EQON) on the sloping tracks:
// the barge started 1 m deep rises to the draft that floats barge and jacket, the
// jacket held on the slope by the pin; the reaction between them acts on both, so
// the pair never moves in surge or sway.  The barge's row of that reaction (the
// jacket's force on it, along and normal to the track): m g sin(slope) and
// -m g cos(slope).
TEST_F(LaunchContactDecks, EquilibriumRunFloatsBargeAndJacketAsOneBody) {
    Launch l;
    l.slope = 0.0875;
    l.noPitching = true;
    l.steps = 100;
    std::string deck = bargeDeck(l);
    deck.replace(deck.find("OPTIONS TRCE END"), 16, "OPTIONS TRCE EQON END");
    const double sn = 0.087167, cs = std::sqrt(1.0 - sn * sn);
    const double pinX = 15.0 - 2.0 * sn, draft = (1.5e7 + 1000.0) / (kRho * M_PI * 225.0);
    const double pinZ = 40.0 - 2.0 * cs - draft;
    EXPECT_NEAR(pinZ, 17.3161, 1e-4);
    const std::size_t z = deck.find(real10(pinZ), deck.find("      POS2"));
    ASSERT_NE(z, std::string::npos);
    deck.replace(z, 10, real10(pinZ - 1.0));
    deckrun::writeFile(dir_.path() / "j.inp", deck);
    ASSERT_EQ(deckrun::run(dir_.path(), {"/INPUT=j"}).exitCode, 0);
    const std::vector<std::vector<double>> pin = rowValues(log(), "POSITION    -ROCKER PIN");
    const std::vector<std::vector<double>> reaction = rowValues(log(), "ROCKER PIN REACTION(RPA)");
    ASSERT_EQ(pin.size(), 100u);
    ASSERT_EQ(reaction.size(), 100u);
    EXPECT_NEAR(pin[0][2], pinZ - 1.0, 1e-4);
    for (std::size_t k = 0; k < pin.size(); ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_EQ(pin[k].size(), 6u);
        EXPECT_NEAR(pin[k][0], pinX, 1e-4);
        EXPECT_EQ(std::fabs(pin[k][1]), 0.0);
        if (k < 60) continue;  // settled in some 40 steps
        EXPECT_NEAR(pin[k][2], pinZ, 2e-4);
        EXPECT_NEAR(reaction[k][0], 1000.0 * kG * sn, 1e-3 * 1000.0 * kG);
        EXPECT_NEAR(reaction[k][2], -1000.0 * kG * cs, 1e-3 * 1000.0 * kG);
    }
}

TEST_F(LaunchContactDecks, SlidingOffTheRockerPinAndFlyingOn) {
    // The sloping tracks with a 10 m jacket track whose front end starts at the pin:
    // its far end passes the pin in step 76 (after 7.4 s of sliding at 0.366475).
    const deckrun::Result r = run(slidingOffThePin(80));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(
        log(), " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  0 AT     7.50 SECS ****"));
    EXPECT_TRUE(deckrun::hasLine(log(), "      76             7.50          SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER"));
    EXPECT_EQ(eventLines(), 2);
    const Relative rel = relativeMotion(debug());
    ASSERT_EQ(rel.jacketVelocity.size(), 160u);
    // The state after step 75, still on the barge: about 2.7119 m/s along the track.
    const std::array<double, 6> before = rel.jacketVelocity[150];
    EXPECT_NEAR(rel.v[150], 2.7119, 1e-3);
    EXPECT_NEAR(std::hypot(before[0], before[2]), rel.v[150], 1e-3);
    // Free flight from there on: the horizontal velocity stays, the vertical one
    // drops by g h per step (to the six decimals of the trace).
    for (std::size_t j = 1; j <= 4; ++j) {
        const std::array<double, 6>& after = rel.jacketVelocity[150 + 2 * j];
        EXPECT_NEAR(after[0], before[0], 2e-6) << j;
        EXPECT_NEAR(after[2], before[2] - kG * 0.1 * static_cast<double>(j), 2e-6) << j;
    }
    // And to the bit in the restart file, whose record 7 keeps the velocity of every
    // freedom at the last two steps: the surge unchanged, the heave g h lower.
    const std::vector<double> v = velocityHistory(dir_.path() / "oskavernim.res");
    ASSERT_EQ(v.size(), 36u);
    EXPECT_EQ(v[1], v[0]);
    EXPECT_NEAR(v[1], before[0], 2e-6);
    EXPECT_NEAR(v[5] - v[4], -kG * 0.1, 1e-12);
}

// The event summary in a launch of two segments that starts at record 101 and
// 20.0 s: 40 steps of 0.1 s, then steps of 0.05 s, in which the jacket slides off
// the pin. Every event is listed with the record and the start time of the step in
// which it was found, as the listing prints that step: the separation at the time
// its message gives.
TEST_F(LaunchContactDecks, EventTimesInTwoSegments) {
    std::string deck = bargeDeck(slidingOffThePin(80));
    const std::string oneSegment = "      TIME        80         0       0.1       0.0\n";
    const std::size_t at = deck.find(oneSegment);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, oneSegment.size(),
                 "      TIME       140       100       0.1      20.0\n"
                 "      TIME       240       140      0.05       0.0\n"
                 "      PREV    1\n");
    deckrun::writeFile(dir_.path() / "j.inp", deck);
    const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=j"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(
        log(), " **** JACKET HAS SEPARATED FROM THE BARGE BY SLIDING OFF ROCKER PIN  0 AT    27.50 SECS ****"));
    // Sliding from the second step; off the pin in the 71st step of 0.05 s.
    const std::vector<std::string> expected = {
        "     102            20.10          JACKET OVERCAME STATIC FRICTION AND STARTED MOVING FORWARD",
        "     211            27.50          SEPARATION: JACKET SLIDES/LIFTS OFF ROCKER"};
    for (const std::string& line : expected) EXPECT_TRUE(deckrun::hasLine(log(), line)) << line;
    EXPECT_EQ(eventLines(), 2);
    // The listing's own lines of those records: time (F8.2) and record (I5).
    const std::vector<std::string> lines = deckrun::readLines(log());
    for (const std::string& event : expected) {
        const std::string record = event.substr(3, 5), time = event.substr(17, 8);  // I5, and F10.2 less 2 blanks
        const bool printed = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() > 34 && l.substr(0, 8) == time && l.substr(8, 5) == record &&
                   l.compare(22, 13, "POSITION    -") == 0;
        });
        EXPECT_TRUE(printed) << event;
    }
}

// The pitch of a body on a fixed pin, Ip theta'' = m g (r cos theta + h sin theta),
// by the classical Runge-Kutta scheme with small steps.
double pitchAfter(double seconds, double Ip, double m, double r, double h) {
    const int n = 20000;
    const double dt = seconds / n;
    double th = 0.0, w = 0.0;
    auto acc = [&](double t) { return m * kG * (r * std::cos(t) + h * std::sin(t)) / Ip; };
    for (int i = 0; i < n; ++i) {
        const double k1t = w, k1w = acc(th);
        const double k2t = w + 0.5 * dt * k1w, k2w = acc(th + 0.5 * dt * k1t);
        const double k3t = w + 0.5 * dt * k2w, k3w = acc(th + 0.5 * dt * k2t);
        const double k4t = w + dt * k3w, k4w = acc(th + dt * k3t);
        th += dt / 6.0 * (k1t + 2.0 * k2t + 2.0 * k3t + k4t);
        w += dt / 6.0 * (k1w + 2.0 * k2w + 2.0 * k3w + k4w);
    }
    return th;
}

TEST_F(LaunchContactDecks, PitchingAboutTheRockerPin) {
    // Level tracks; 2.0E4 kg with its centre 1.0 beyond pin 1 along the track and
    // 3.0 above the pin axis (the track 2.0 above it), Iyy 3.8E6 about the centre.
    // Step 1's reaction moment at the pin (-m g 1.0) passes the restraint moment: the
    // pitch is released in step 2 (event 4) and pin 1 takes over in step 3 (event 6).
    const deckrun::Result r = run(pitchingOnThePin(22));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(log(), "       2             0.10          JACKET PITCHES RELATIVE TO BARGE"));
    EXPECT_TRUE(deckrun::hasLine(log(), "       3             0.20          ROCKER PIN 1    CAME INTO OPERATION"));
    const double expected = pitchAfter(2.0, 3.8e6 + 2.0e4 * (1.0 + 9.0), 2.0e4, 1.0, 3.0);
    EXPECT_NEAR(expected, 0.102972, 1e-6);
    // The relative pitch after step 21: the predictor block of step 22.
    std::vector<double> pitch;
    for (const std::string& line : deckrun::readLines(debug()))
        if (line.rfind(" RPOSN ", 0) == 0) pitch.push_back(std::atof(line.substr(55, 12).c_str()));
    ASSERT_EQ(pitch.size(), 44u);
    EXPECT_NEAR(pitch[42], expected, 0.01 * expected);
}

TEST_F(LaunchContactDecks, TrailingBargeHeldAtTheHinge) {
    deckrun::writeFile(dir_.path() / "j.inp", hingedDeck());
    const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=j"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Two structures at the pin, the trailing barge and one hinge: 24 equations in
    // each of the 10 evaluations.
    int rows = 0;
    std::vector<std::string> first, second;  // the two hinge nodes of each mode-1 block
    bool modeOne = false;
    int ends = 0;
    for (const std::string& line : deckrun::readLines(debug())) {
        if (line.rfind(" ROW NO.", 0) == 0) ++rows;
        if (line == " POS/VEL/ACC OF HINGE NODES BEFORE INTEG") modeOne = true, ends = 0;
        if (line == " POS AND VEL OF HINGE NODES AFTER  INTEG") modeOne = false;
        if (modeOne && line.rfind(" POSN  ", 0) == 0) (++ends == 1 ? first : second).push_back(line.substr(7));
    }
    EXPECT_EQ(rows, 240);
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(second.size(), 10u);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

// The barges joined by a free hinge, the lead barge pitched 2 degrees, no drag and
// no added mass: no outside horizontal force acts on the jacket and the two barges,
// so the sum of m dX over them stays 0 while the lead barge pitches back, pushing
// the trailing barge aft.  The integration leaves a residue that shrinks with the
// time step: below 1 % of the trailing barge's own m dX after 30 s, and at least
// halved with half the step.  dX counts from the state after the first step's
// hinge snap (the newer position history of a one-step run).
TEST_F(LaunchContactDecks, FreeHingeKeepsTheBargesCommonCentre) {
    const double masses[3] = {1000.0, 1.5e7, 1.5e7};
    auto run = [this](int steps, double dt) {
        std::string deck = hingedDeck("FREE", 2.0, steps, dt);
        for (std::size_t at; (at = deck.find("TRACE")) != std::string::npos;) deck.erase(at, deck.find('\n', at) + 1 - at);
        deckrun::writeFile(dir_.path() / "j.inp", deck);
        return deckrun::run(dir_.path(), {"/INPUT=j"}).exitCode;
    };
    const fs::path restart = dir_.path() / "oskavernim.res";
    ASSERT_EQ(run(1, 0.1), 0);
    const std::vector<double> history = restartReals(restart, 7, 1928, 36);  // (older, newer) per freedom
    ASSERT_EQ(history.size(), 36u);
    struct Outcome {
        double sum, trailing;
    };
    auto after = [&](int steps, double dt) {
        EXPECT_EQ(run(steps, dt), 0);
        const std::vector<double> posn = restartReals(restart, 3, 32, 18);  // after the model counts
        Outcome o{0.0, 0.0};
        if (posn.size() != 18u) return o;
        for (std::size_t s = 0; s < 3; ++s) {
            const double mdx = masses[s] * (posn[6 * s] - history[2 * 6 * s + 1]);
            o.sum += mdx;
            if (s == 2) o.trailing = mdx;
        }
        return o;
    };
    const Outcome coarse = after(300, 0.1), fine = after(600, 0.05);
    // The trailing barge moves aft some 6 cm.
    EXPECT_LT(coarse.trailing, -0.05 * masses[2]);
    EXPECT_LT(std::fabs(coarse.sum), 0.01 * std::fabs(coarse.trailing));
    EXPECT_LE(std::fabs(fine.sum), 0.5 * std::fabs(coarse.sum));
}

}  // namespace
