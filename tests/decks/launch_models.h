// Launch models whose motion is known in closed form or by a small simulation,
// as complete input decks of a launch run.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace launchmodels {

constexpr double kG = 9.8100004196166992;  // sp(9.81)
constexpr double kRho = 1025.6400146484375;

inline std::string node(int n, double x, double y, double z) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "      NODE%10d%10.4f%10.4f%10.4f\n", n, x, y, z);
    return buf;
}
inline std::string real10(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.4f", v);
    return buf;
}

inline std::string sci10(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.3E", v);
    return buf;
}

// A mass or another positive real in ten columns: F10.4 while it fits, else E10.3.
inline std::string mass10(double v) { return std::fabs(v) < 1.0e5 ? real10(v) : sci10(v); }

struct Launch {
    double slope = 0.0;    // drop of the barge tracks per unit length (tangent)
    double jacketMass = 1000.0;
    double winchForce = 0.0, winchSpeed = 0.0;
    double dynamic = 0.05, statical = 0.08;
    bool noPitching = false;  // RELF with a moment of 1.0E20
    int steps = 100;
    double trackLength = 30.0;  // jacket tracks
    double massBehind = 15.0;   // the point masses behind the tracks' front end
    double massAbove = 2.0;     // and above the tracks
    double jacketInertia = 100.0;  // of each point mass about each axis
    double bargeMass = 1.5e7, bargeDiameter = 30.0;
    bool sternTowardsMinusX = false;  // the barge modelled turned half round its axis
    // The jacket modelled turned: its model point (x, y, z) at jacketTurn (x, y, z) +
    // jacketShift (by rows; a mirror where the determinant is -1).
    std::array<double, 9> jacketTurn = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> jacketShift = {0, 0, 0};
    // The barge modelled upside down (turned half round its model X axis), and its
    // start roll (degrees, POS2).
    bool bargeUpsideDown = false;
    double bargeRoll = 0.0;
    // The barge modelled turned: its model point (x, y, z) at bargeTurn (x, y, z)
    // (by rows), after the turn upside down.
    std::array<double, 9> bargeTurn = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Barge track 2 raised off the deck by this height (both its nodes).
    double track2Raise = 0.0;
    // Barge track 1 moved this far back along its slope (in X) and track 2 as far
    // forward, the midpoint of their first nodes kept; and the jacket's tracks alike.
    double bargeStagger = 0.0, jacketStagger = 0.0;
    // The floating tube and its point mass on structure hullOn: 2 the barge (its
    // bottom at the barge's origin), or 1 the jacket (its bottom at hullAt in the
    // jacket's model axes), the barge then of tracks only.  The point mass's
    // inertia about X and Y, and about Z (0: 1.0E13 per 1.5E7 kg).
    int hullOn = 2;
    std::array<double, 3> hullAt = {0, 0, 0};
    double hullInertia = 0.0, hullYawInertia = 0.0;
    // Without tracks the jacket floats alone: no barge, no deck 7, no POS2.
    bool tracks = true;
    std::string limitCards;  // deck 8 (MERR, ERRL ...), each card with its newline
    std::string pos1 = "       0.0       0.0       0.0       0.0       0.0       0.0";
};

// The jacket modelled standing on its front end: (x, y, z) at (z, y, -x), its
// tracks along -Z.
inline constexpr std::array<double, 9> kStanding = {0, 0, 1, 0, 1, 0, -1, 0, 0};

// The barge: a closed vertical tube D 30 without steel weight floating on a point
// mass of 1.5E7 kg at its bottom (pitch and roll inertia 1.0E13); its draft holds
// the jacket's weight too.  Barge tracks 30 m long and 6 m apart on its top, pin 1
// 2 m under their stern ends, the stern towards +X (or, turned, towards -X).  The
// jacket: two point masses 15 m behind the front end of its 30 m tracks and 2 m
// above them, its front end on the pin; modelled lying on its tracks, or turned
// (standing, on its side, upside down, mirrored) and moved as Launch says.  The
// tube and its point mass may stand on the jacket instead, the barge then of
// tracks only, or the jacket float alone with them, without tracks.
inline std::string bargeDeck(const Launch& l) {
    const double length = 30.0, drop = l.slope * length;
    const double s = drop / std::hypot(length, drop), c = length / std::hypot(length, drop);
    const double h1 = 2.0;
    const double pinX = 15.0 - h1 * s, pinZ = 40.0 - h1 * c;
    const double area = 0.25 * M_PI * l.bargeDiameter * l.bargeDiameter;
    const double draft = (l.bargeMass + l.jacketMass) / (kRho * area);
    std::string d = "JOB DEZEVE METRIC               8.1\n"
                    "TITLE JACKET ON THE BARGE\n"
                    "OPTIONS TRCE END\n"
                    "TRACE CTNDOF  3\n";
    const double jl = l.trackLength, m = jl - l.massBehind;
    auto jacketNode = [&](int n, double x, double y, double z) {
        const std::array<double, 9>& t = l.jacketTurn;
        const std::array<double, 3>& s = l.jacketShift;
        return node(n, t[0] * x + t[1] * y + t[2] * z + s[0], t[3] * x + t[4] * y + t[5] * z + s[1],
                    t[6] * x + t[7] * y + t[8] * z + s[2]);
    };
    const double flip = l.bargeUpsideDown ? -1.0 : 1.0;
    auto bargeNode = [&](int n, double x, double y, double z) {
        const std::array<double, 9>& t = l.bargeTurn;
        y *= flip;
        z *= flip;
        return node(n, t[0] * x + t[1] * y + t[2] * z + 0.0, t[3] * x + t[4] * y + t[5] * z + 0.0,
                    t[6] * x + t[7] * y + t[8] * z + 0.0);
    };
    const bool onJacket = l.hullOn == 1;
    const std::array<double, 3>& a = l.hullAt;
    d += jacketNode(1, m, -3.0, l.massAbove) + jacketNode(2, m, 3.0, l.massAbove);
    if (l.tracks) {
        const double js = l.jacketStagger;
        d += jacketNode(11, jl - js, -3.0, 0.0) + jacketNode(12, -js, -3.0, 0.0) + jacketNode(13, jl + js, 3.0, 0.0) +
             jacketNode(14, js, 3.0, 0.0);
    }
    d += onJacket ? jacketNode(21, a[0], a[1], a[2]) + jacketNode(22, a[0], a[1], a[2] + 40.0)
                  : bargeNode(21, 0.0, 0.0, 0.0) + bargeNode(22, 0.0, 0.0, 40.0);
    const double turn = l.sternTowardsMinusX ? -1.0 : 1.0;  // the barge is round: only its tracks turn
    const double sx = l.bargeStagger, sz = l.bargeStagger * drop / length;
    if (l.tracks)
        d += bargeNode(31, (15.0 - sx) * turn, -3.0 * turn, 40.0 + sz) +
             bargeNode(32, (-15.0 - sx) * turn, -3.0 * turn, 40.0 + drop + sz) +
             bargeNode(33, (15.0 + sx) * turn, 3.0 * turn, 40.0 - sz + l.track2Raise) +
             bargeNode(34, (-15.0 + sx) * turn, 3.0 * turn, 40.0 + drop - sz + l.track2Raise);
    const std::string inertia = sci10(l.jacketInertia);
    const double scaled = l.bargeMass * 1.0E13 / 1.5e7;
    const std::string hullInertia = sci10(l.hullInertia > 0.0 ? l.hullInertia : scaled);
    const std::string hullYaw = sci10(l.hullYawInertia > 0.0 ? l.hullYawInertia : scaled);
    const std::string hull = onJacket ? "      NSE1" : "      NSE2";
    d += "      NSE1 PMAS    1    1              1    1\n"
         "      NSE1 PMAS    2    2              1    1\n" +
         hull + " TUBE    3   21   22         2    2\n" +
         hull + " PMAS    4   21              3    3\n"
         "      MATE         1" + mass10(0.5 * l.jacketMass) + "       0.0\n"
         "      MATE         2       0.0       0.0\n"
         "      MATE         3" + sci10(l.bargeMass) + "       0.0\n"
         "      GEOM PMAS    1" + inertia + "       0.0       0.0" + inertia + "       0.0" + inertia + "\n"
         "      GEOM TUBE    2" + real10(l.bargeDiameter) + "      0.02       0.0\n"
         "      GEOM PMAS    3" + hullInertia + "       0.0       0.0" + hullInertia + "       0.0" + hullYaw + "\n";
    if (l.tracks)
        d += "      BLT1   31   32\n      BLT2   33   34\n      JLT1   11   12\n      JLT2   13   14\n"
             "      WNCH" + real10(l.winchForce) + real10(l.winchSpeed) + "\n"
             "      FRIC" + real10(l.dynamic) + real10(l.statical) + "\n"
             "      RPN1" + real10(h1) + "       3.0      10.0\n";
    if (l.noPitching) d += "      RELF    1000.0   1.0E20\n";
    d += l.limitCards;
    d += "      DRG1       0.0\n      AMS1       0.0\n      SLM1       0.0\n";
    if (l.tracks) d += "      DRG2       0.0\n      AMS2       0.0\n      SLM2       0.0\n";
    d += "      POS1" + l.pos1 + "\n";
    if (l.tracks)
        d += "      POS2" + real10(pinX) + "       0.0" + real10(pinZ - draft) +
             (l.bargeRoll == 0.0 ? "       0.0" : real10(l.bargeRoll)) + "       0.0       0.0\n";
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%10d         0       0.1       0.0\n", l.steps);
    return d + time;
}

// The sliding model of bargeDeck as a ZIDIV job that finds its equilibrium, the
// barge placed by the card pos2 (none for the jacket alone).
inline std::string flotationDeck(const Launch& l, const std::string& pos2, const std::string& options = "OPTIONS END") {
    std::string deck;
    std::istringstream in(bargeDeck(l));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("JOB DEZEVE ", 0) == 0) line.replace(0, 11, "JOB ZIDIV  ");
        if (line.rfind("OPTIONS", 0) == 0) line = options;
        if (line.rfind("      POS2", 0) == 0) line = pos2;
        bool launchOnly = line.rfind("TRACE", 0) == 0;
        for (const char* word : {"      DRG", "      AMS", "      SLM", "      TIME"}) launchOnly = launchOnly || line.rfind(word, 0) == 0;
        if (!launchOnly) deck += line + "\n";
    }
    return deck + "      EQON\n";
}

// The floating cylinder: a closed tube D 10, wall 0.02, 40 m long, on a point mass
// of 1,400,000 kg; no drag or added mass; its centre of gravity at z.
inline std::string cylinderDeck(const std::string& options, const std::string& z, const std::string& time) {
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE FLOATING CYLINDER\n"
           "OPTIONS STR1 VTFF FORM" + options + " END\n"
           "      NODE         1       0.0       0.0       0.0\n"
           "      NODE         2       0.0       0.0      40.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      NSE1 PMAS    2    1              2    2\n"
           "      MATE         1    7850.0       0.0\n"
           "      MATE         2 1400000.0       0.0\n"
           "      GEOM TUBE    1      10.0      0.02       0.0\n"
           "      GEOM PMAS    2 1.0E7           0.0       0.0    1.0E7        0.0     1.0E7\n"
           "      DRG1       0.0\n"
           "      AMS1       0.0\n"
           "      POS1       0.0       0.0" + z + "       0.0       0.0       0.0\n"
           "      TIME" + time + "         0       0.1       0.0\n";
}

// Level tracks, 1000 kg pulled by a winch of 1200 N up to 0.5 m/s against friction:
// sliding from step 2, the winch speed reached in step 10.
inline Launch winchPull(int steps) {
    Launch l;
    l.winchForce = 1200.0;
    l.winchSpeed = 0.5;
    l.steps = steps;
    return l;
}

// Level tracks; 2.0E4 kg with its centre 1.0 beyond pin 1 along the track and 3.0
// above the pin axis (the track 2.0 above it), Iyy 3.8E6 about the centre: the
// jacket pitches about the pin from step 2 on.
inline Launch pitchingOnThePin(int steps) {
    Launch l;
    l.jacketMass = 2.0e4;
    l.trackLength = 30.0;
    l.massBehind = -1.0;
    l.massAbove = 1.0;
    l.jacketInertia = 1.9e6;
    l.dynamic = 0.05;
    l.statical = 0.3;
    l.bargeMass = 2.0e8;
    l.bargeDiameter = 100.0;
    l.steps = steps;
    return l;
}

// Tracks 8.75 in 100 with a 10 m jacket track whose front end starts at the pin: the
// jacket slides off the pin in step 76.
inline Launch slidingOffThePin(int steps) {
    Launch l;
    l.slope = 0.0875;
    l.noPitching = true;
    l.trackLength = 10.0;
    l.massBehind = 5.0;
    l.steps = steps;
    return l;
}

// Two barges of the kind bargeDeck makes floating at rest, joined by a locked hinge at
// the lead barge's deck (model point (0, 0, 40)); the trailing barge's centre 60 m
// ahead; the jacket at rest on the lead barge.  hinge: the hinge card (LOCK or
// FREE); pitch: the lead barge's start pitch (degrees); steps of dt seconds.
inline std::string hingedDeck(const std::string& hinge = "LOCK", double pitch = 0.0, int steps = 5, double dt = 0.1) {
    const double area = M_PI * 225.0;
    const double lead = (1.5e7 + 1000.0) / (kRho * area), trailing = 1.5e7 / (kRho * area);
    std::string d = "JOB DEZEVE METRIC               8.1\n"
                    "TITLE TWO BARGES\n"
                    "OPTIONS TRCE END\n"
                    "TRACE CHIMNE  2\n"
                    "TRACE APPCON  2\n";
    d += node(1, 15.0, -3.0, 2.0) + node(2, 15.0, 3.0, 2.0);
    d += node(11, 30.0, -3.0, 0.0) + node(12, 0.0, -3.0, 0.0) + node(13, 30.0, 3.0, 0.0) + node(14, 0.0, 3.0, 0.0);
    d += node(21, 0.0, 0.0, 0.0) + node(22, 0.0, 0.0, 40.0) + node(23, -60.0, 0.0, 0.0) + node(24, -60.0, 0.0, 40.0);
    d += node(31, 15.0, -3.0, 40.0) + node(32, -15.0, -3.0, 40.0) + node(33, 15.0, 3.0, 40.0) + node(34, -15.0, 3.0, 40.0);
    d += node(41, 0.0, 0.0, 40.0) + node(42, 0.0, 5.0, 40.0) + node(43, 0.0, 0.0, 40.0) + node(44, 0.0, 5.0, 40.0);
    d += "      NSE1 PMAS    1    1              1    1\n"
         "      NSE1 PMAS    2    2              1    1\n"
         "      NSE2 TUBE    3   21   22         2    2\n"
         "      NSE2 PMAS    4   21              3    3\n"
         "      NSE3 TUBE    5   23   24         2    2\n"
         "      NSE3 PMAS    6   23              3    3\n"
         "      MATE         1     500.0       0.0\n"
         "      MATE         2       0.0       0.0\n"
         "      MATE         3 1.5E7           0.0\n"
         "      GEOM PMAS    1     100.0       0.0       0.0     100.0       0.0     100.0\n"
         "      GEOM TUBE    2      30.0      0.02       0.0\n"
         "      GEOM PMAS    3 1.000E+13       0.0       0.0 1.000E+13       0.0 1.000E+13\n"
         "      BLT1   31   32\n      BLT2   33   34\n      JLT1   11   12\n      JLT2   13   14\n"
         "      WNCH       0.0       0.0\n"
         "      FRIC    0.0500    0.0800\n"
         "      RPN1    2.0000       3.0      10.0\n"
         "      AXIS     180.0   41   42   43   44\n"
         "      " + hinge + "\n"
         "      DRG1       0.0\n      AMS1       0.0\n      SLM1       0.0\n"
         "      DRG2       0.0\n      AMS2       0.0\n      SLM2       0.0\n"
         "      DRG3       0.0\n      AMS3       0.0\n      SLM3       0.0\n"
         "      POS1       0.0       0.0       0.0       0.0       0.0       0.0\n"
         "      POS2   15.0000       0.0" + real10(38.0 - lead) + "       0.0" +
         (pitch == 0.0 ? "       0.0" : real10(pitch)) + "       0.0\n"
         "      POS3  -60.0000       0.0" + real10(-trailing) + "       0.0       0.0       0.0\n";
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%10d         0%s       0.0\n", steps,
                  dt == 0.1 ? "       0.1" : real10(dt).c_str());
    return d + time;
}

// Nodes along X at Z -10: 1 (0), 2 (10), 3 (22), 4 (28); valve nodes 0.5 above
// the axis of the VTUB (wall) and higher up (pipe).
// options: further words of the OPTIONS card; steps of 0.1 s.
inline std::string floodedTubes(const std::string& options = "", int steps = 10) {
    char time[64];
    std::snprintf(time, sizeof time, "      TIME%9d.        0.       0.1        0.\n", steps);
    return
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE FLOODED TUBES\n"
    "OPTIONS" + options + " END\n"
    "      NODE         1       0.0       0.0     -10.0\n"
    "      NODE         2      10.0       0.0     -10.0\n"
    "      NODE         3      22.0       0.0     -10.0\n"
    "      NODE         4      28.0       0.0     -10.0\n"
    "      NODE         6      16.0       0.0      -9.5\n"
    "      NODE         7      16.0       0.0      -8.0\n"
    "      NODE         8      20.0       0.0      -9.5\n"
    "      NODE         9      20.0       0.0      -7.0\n"
    "      STRE TUBE    1    1    2    0    1    1\n"
    "      MATE         1    7850.0       0.0\n"
    "      GEOM TUBE    1    1.0000    0.0500       0.0       1.0       1.5\n"
    "      GEOM VTUB    2    1.2000    0.0500      0.20       2.5      0.15       2.5\n"
    "      GEOM TUBE    3    1.2000    0.0500\n"
    "      FLPR       50.   1025.64\n" + std::string(time) +
    //      CTRL kind struc n1   n2   el   mat  geo  pct1 pct2 word start     rate
    "      CTRL TUBE    1    1    2    0    0    1   0. 100. FLOW        0.        1.\n"
    "      CTRL VTUB    1    2    3    0    0    2  25. 100.    6    7    8    9VALV1\n"
    "      CTRL SMEM    1    3    4    0    0    3\n";
}

// The barge under the tracks of trackModelCards: a closed vertical tube of diameter
// 30 without steel weight, its top 1 m under the tracks, on a point mass of 1.5E7
// kg at its bottom (inertia 1.0E13 about each axis).  Without a POS2 card the pin,
// 2 m under the tracks' stern end, stands on the waterline, so the tube's bottom
// lies its draft under that: T = (1.5E7 + the jacket tube's pi / 4 (2^2 - 1.9^2)
// 20 x 7850) / (rho pi 30^2 / 4), and the barge floats with the jacket on it.
inline std::string trackBargeCards() {
    const double jacket = 0.25 * M_PI * (2.0 * 2.0 - 1.9 * 1.9) * 20.0 * 7850.0;
    const double draft = (1.5e7 + jacket) / (kRho * 0.25 * M_PI * 30.0 * 30.0);
    return node(31, 25.0, 0.0, -2.0 - draft) + node(32, 25.0, 0.0, -1.0) +
           "      NSE2 TUBE    3   31   32         2    2\n"
           "      NSE2 PMAS    4   31              3    3\n"
           "      MATE         2       0.0       0.0\n"
           "      MATE         3 1.500E+07       0.0\n"
           "      GEOM TUBE    2   30.0000      0.02       0.0\n"
           "      GEOM PMAS    3 1.000E+13       0.0       0.0 1.000E+13       0.0 1.000E+13\n";
}

// A jacket tube well clear of the water on level barge tracks 50 m long and 12 m
// apart, jacket tracks 30 m long: the model cards (barge2 is the x of the first node
// of barge track 2, whose length the track check compares) and the launch cards.
// The tube lies 150 m under its tracks in the model: the jacket pair is given with
// JLT1 on the model's +Y side, so that its normal points down to the tube and the
// jacket stands on its tracks, the tube 150 m above the barge.
// barge2: X of the first node of barge track 2; bargeZ: Z of the barge tracks;
// bargeBody: the barge of trackBargeCards under them, else a barge of tracks only.
inline std::string trackModelCards(const std::string& barge2 = "      50.0", const std::string& bargeZ = "       0.0",
                                   bool bargeBody = true) {
    return "      NODE         1     100.0     200.0    -150.0\n"
           "      NODE         2     120.0     200.0    -150.0\n"
           "      NODE        11      50.0      -6.0" + bargeZ + "\n"
           "      NODE        12       0.0      -6.0" + bargeZ + "\n"
           "      NODE        13" + barge2 + "       6.0" + bargeZ + "\n"
           "      NODE        14       0.0       6.0" + bargeZ + "\n"
           "      NODE        21      20.0      -6.0       0.0\n"
           "      NODE        22     -10.0      -6.0       0.0\n"
           "      NODE        23      20.0       6.0       0.0\n"
           "      NODE        24     -10.0       6.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1    2.0000    0.0500       0.0      0.00      0.00\n" +
           (bargeBody ? trackBargeCards() : "");
}
inline const std::string kTrackLaunchCards =
    "      BLT1   11   12\n"
    "      BLT2   13   14\n"
    "      JLT1   23   24\n"
    "      JLT2   21   22\n"
    "      WNCH  500000.0       0.5\n"
    "      FRIC      0.05       0.1\n"
    "      RPN1       2.0       3.0      10.0\n"
    "      ERRL      0.05\n"
    "      POS1       5.0       0.0       0.0       0.0       0.0       0.0\n"
    "      TIME       100         0      0.05       2.0\n"
    "      NOD1    1    2\n";

// The deck as a RESTART run of the given stage gives it: without its model decks.
// The guide's column: a closed column of 8 m by 40 mm (bore 7.92 m), 40 m high,
// afloat upright on a point mass of 978 t at its base; its lower 10 m (nodes 1-2,
// z -30 to -20) a valve-flooded compartment (geometry 3) with its flood valve at
// wall node 11, 1 m above the base (pipe node 12 1 m outside), and its vent at wall
// node 13, 1 m below the top, its pipe up to node 14 on deck.  The model cards,
// from the nodes to POS1: `vtub` is the compartment's GEOM VTUB card (flood valve
// 0.40 m, loss 3.0; vent of diameter `vent`, loss 2.5), `extra` stands after it
// (a pump's card).
inline std::string columnModel(const std::string& vent = "0.3000", const std::string& extra = "") {
    return "      NODE         1    0.0000    0.0000  -30.0000\n"
           "      NODE         2    0.0000    0.0000  -20.0000\n"
           "      NODE         3    0.0000    0.0000   10.0000\n"
           "      NODE        11    0.0000   -4.0000  -29.0000\n"
           "      NODE        12    0.0000   -5.0000  -29.0000\n"
           "      NODE        13    0.0000   -4.0000  -21.0000\n"
           "      NODE        14    0.0000   -5.0000   11.0000\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      STRE TUBE    2    2    3    0    1    1\n"
           "      MATE         1    7850.0\n"
           "      MATE         5  978000.0\n"
           "      GEOM TUBE    1    8.0000    0.0400    0.0000\n"
           "      GEOM PMAS    9 1.000E+07       0.0       0.0 1.000E+07       0.0 1.000E+07\n"
           "      GEOM VTUB    3    8.0000    0.0400    0.4000    3.0000    " + vent + "    2.5000\n" + extra +
           "      NSE1 PMAS   10    1              5    9\n"
           "      FLPR     200.0   1025.64\n"
           "      POS1    0.0000    0.0000  -25.1200    0.0000    0.0000    0.0000\n";
}

inline std::string restartOf(const std::string& deck, int stage) {
    std::string out;
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);) {
        bool model = false;
        for (const char* word : {"      NODE", "      NSE", "      MATE", "      GEOM"}) model = model || line.rfind(word, 0) == 0;
        if (line.rfind("OPTIONS", 0) == 0) line += "\nRESTART  " + std::to_string(stage);
        if (!model) out += line + "\n";
    }
    return out;
}

}  // namespace launchmodels
