// A closed vertical tube of diameter 30 and height 40 without steel, on a point
// mass of 15000 t at its bottom, with two point masses of 1000 t at height z and
// a little off its axis: a metacentric height near zero or below it, and a
// weight off the axis that turns the body to a balance far from upright.  The
// point masses carry inertia the body's shape cannot give it (1.0E13 and more
// about the vertical), which lifts the rotational threshold of the singularity
// check far above the body's roll and pitch stiffness and above its moment's
// measure of a large one: the run must still turn the body to its balance (or
// say it has not converged), never report upright as an equilibrium.
// Closed form (wall-sided, exact for a vertical tube while the waterplane cuts
// its wall, here within 9 m of the centre against a draft of 23.4 and a
// freeboard of 16.6):
//   M = 1.7E7, draft T = M / (rho pi D^2 / 4) = 23.449, KB = T / 2,
//   BM = D^2 / (16 T) = 2.399, KG = 2E6 z / M, GM = KB + BM - KG; the centre of
//   gravity a = 2E6 e / M off the axis (e the masses' offset), and the angle
//   t = tan(theta) solves a = t GM + BM t^3 / 2, one positive root for a > 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "listing_figures.h"

namespace {

constexpr double kRho = 1025.64;
constexpr double kMass = 1.7e7, kDiameter = 30.0;
constexpr double kErrorLimitDeg = 0.0573;  // default final error of a rotation, METRIC

struct Hydrostatics {
    double draft, kb, bm;
};

Hydrostatics hydrostatics() {
    const double draft = kMass / (kRho * M_PI * kDiameter * kDiameter / 4.0);
    return {draft, draft / 2.0, kDiameter * kDiameter / (16.0 * draft)};
}

// Balance angle in degrees of a body of metacentric height gm with its centre of
// gravity a > 0 off the axis: the root of t GM + BM t^3 / 2 - a, by bisection.
double balanceDeg(double gm, double a) {
    const double bm = hydrostatics().bm;
    double lo = 0.0, hi = 2.0;
    for (int k = 0; k < 200; ++k) {
        const double t = 0.5 * (lo + hi);
        (t * gm + bm * t * t * t / 2.0 - a > 0.0 ? hi : lo) = t;
    }
    return std::atan(lo) * 180.0 / M_PI;
}

std::string fixed(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct Body {
    double z;           // height of the two 1000 t masses above the tube's bottom
    double e;           // their offset from the axis, along X (pitch) or Y (roll)
    bool roll;          // offset along Y
    double inertia;     // roll and pitch inertia of the bottom mass
    double yawInertia;  // its inertia about the vertical
};

// The body started upright at its draft with its centre of gravity a off the axis.
std::string deck(const Body& b) {
    const double a = 2.0e6 * b.e / kMass;
    const double kg = 2.0e6 * b.z / kMass;
    launchmodels::Launch l;
    l.tracks = false;
    l.hullOn = 1;
    l.hullInertia = b.inertia;
    l.hullYawInertia = b.yawInertia;
    l.jacketMass = 2.0e6;
    l.jacketInertia = 1.0e8;
    l.massBehind = l.trackLength - b.e;
    l.massAbove = b.z;
    if (b.roll) l.jacketTurn = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // a quarter turn: the offset along Y
    const std::string cg = b.roll ? "    0.0000" + fixed("%10.4f", a) : fixed("%10.4f", a) + "    0.0000";
    l.pos1 = cg + fixed("%10.4f", kg - hydrostatics().draft) + "    0.0000    0.0000    0.0000";
    return launchmodels::flotationDeck(l, "");
}

// Height of the masses for a metacentric height gm, as the deck writes it.
double heightFor(double gm) {
    const Hydrostatics h = hydrostatics();
    return std::stod(fixed("%.4f", (h.kb + h.bm - gm) * kMass / 2.0e6));
}

TEST(HeldRotationDecks, BodyOfHugeInertiaTurnsToItsClosedFormBalance) {
    struct Case {
        const char* name;
        Body body;
    };
    const Case cases[] = {
        // KG = 2E6 x 121 / M = 14.235, GM = -0.112, a = 0.1176: 27.85 degrees.
        {"GM -0.11, inertia 1E13 about every axis", {121.0, 1.0, false, 1.0e13, 1.0e13}},
        {"the same rolled", {121.0, 1.0, true, 1.0e13, 1.0e13}},
        {"the same with an inertia of its own size (a control)", {121.0, 1.0, false, 1.0e8, 1.0e8}},
        // KG = 13.123, GM = 1.000, a = 0.3: 15.38 degrees.
        {"GM 1, yaw inertia 1E17", {111.5477, 2.55, false, 1.0e8, 1.0e17}},
        {"GM 0, a 0.01, yaw inertia 3E12", {heightFor(0.0), 0.085, false, 1.0e8, 3.0e12}},
        {"GM 0, a 0.001, yaw inertia 1E17", {heightFor(0.0), 0.0085, false, 1.0e8, 1.0e17}},
        {"GM 0.2 mm, inertia 1E13", {heightFor(0.0002), 1.0, false, 1.0e13, 1.0e13}},
        // The bottom mass's roll and pitch inertia 1E8 (the body's pitch inertia
        // 2.6E10 about its centre of gravity, through the masses aloft), its yaw
        // inertia 1E13 to 1E17.
        // GM -0.11, a = 2E6 x 0.003 / M = 0.35 mm: 16.93 degrees; upright, the moment
        // W a = 5.9E4 is below 1.0E-3 x 0.0005 g x 2.6E10 = 1.3E5, but its unstable
        // balance is a / |GM| = 3.2E-3 away, beyond the error limit (1.0E-3).
        {"GM -0.11, 3 mm off, yaw inertia 1E17", {heightFor(-0.11), 0.003, false, 1.0e8, 1.0e17}},
        // The same with a yaw inertia of its own size (2.6E10 in all, as its pitch
        // inertia): upright, the moment is below 1.0E-3 x 0.0005 g x 2.6E10 too.
        {"GM -0.11, 3 mm off, yaw inertia 2.6E10", {heightFor(-0.11), 0.003, false, 1.0e8, 2.6e10}},
        // The weight 1 mm off, a = 0.12 mm: 2.64, 11.60 and 16.88 degrees.
        {"GM 1E-5, 1 mm off, yaw inertia 1E13", {heightFor(1.0e-5), 0.001, false, 1.0e8, 1.0e13}},
        {"GM 1E-5, 1 mm off, yaw inertia 1E15", {heightFor(1.0e-5), 0.001, false, 1.0e8, 1.0e15}},
        {"GM 1E-5, 1 mm off, yaw inertia 1E17", {heightFor(1.0e-5), 0.001, false, 1.0e8, 1.0e17}},
        {"GM -0.05, 1 mm off, yaw inertia 1E13", {heightFor(-0.05), 0.001, false, 1.0e8, 1.0e13}},
        {"GM -0.05, 1 mm off, yaw inertia 1E15", {heightFor(-0.05), 0.001, false, 1.0e8, 1.0e15}},
        {"GM -0.05, 1 mm off, yaw inertia 1E17", {heightFor(-0.05), 0.001, false, 1.0e8, 1.0e17}},
        {"GM -0.11, 1 mm off, yaw inertia 1E13", {heightFor(-0.11), 0.001, false, 1.0e8, 1.0e13}},
        {"GM -0.11, 1 mm off, yaw inertia 1E15", {heightFor(-0.11), 0.001, false, 1.0e8, 1.0e15}},
        {"GM -0.11, 1 mm off, yaw inertia 1E17", {heightFor(-0.11), 0.001, false, 1.0e8, 1.0e17}},
        // GM -1, a = 0.94 mm: 42.41 degrees.  Upright, its unstable balance is
        // within the error limit (0.94E-3 away), but its moment W a = 1.57E5 is
        // beyond 1.0E-3 x 0.0005 g x its pitch inertia (2.95E10): 1.45E5.
        {"GM -1, 8 mm off, yaw inertia 1E17", {heightFor(-1.0), 0.008, false, 1.0e8, 1.0e17}},
    };
    const Hydrostatics h = hydrostatics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double gm = h.kb + h.bm - 2.0e6 * c.body.z / kMass;
        const double expected = balanceDeg(gm, 2.0e6 * c.body.e / kMass);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", deck(c.body));
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        ASSERT_EQ(result.exitCode, 0) << result.out;
        const std::vector<std::string> lines = deckrun::readLines(dir.path() / "job.LOG");
        const std::vector<double> rotation = figures::after(lines, "ROTATION =");
        ASSERT_EQ(rotation.size(), 3u);
        const int turned = c.body.roll ? 0 : 1, other = c.body.roll ? 1 : 0;
        EXPECT_NEAR(std::fabs(rotation[turned]), expected, kErrorLimitDeg);
        EXPECT_NEAR(rotation[other], 0.0, 5e-4);
    }
}

}  // namespace
