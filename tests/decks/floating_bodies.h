// Floating bodies whose hydrostatics are known in closed form, as model decks
// of a flotation run (the analysis cards follow).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"

namespace floatbodies {

// Sphere of diameter 10 with a massless shell, centre at the model origin, and
// a point mass at (0, 0, -2) whose own inertia is 4 m about each axis (movement
// limit 2.0).  Half the sphere displaces the point mass: at equilibrium the
// centre is in the water plane and the centre of gravity at Z = -2.
inline std::string sphere(const std::string& prelim) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE SPHERE\n" +
           prelim +
           "      NODE         1       0.0       0.0       0.0\n"
           "      NODE         2       0.0       0.0      -2.0\n"
           "      MATE         1       0.0       0.0\n"
           "      MATE         2 268511.92       0.0\n"
           "      GEOM SPHE    1      10.0      0.01\n"
           "      GEOM PMAS    21074047.68       0.0       0.01074047.68       0.01074047.68\n"
           "      NSE1 SPHE  101    1              1    1\n"
           "      NSE1 PMAS  102    2              2    2\n";
}

// Closed box of plates 100 x 30 x 10 (keel at model z 0) with a point mass of
// 15384600 at KG 6 whose own inertia is 16 m about each axis: it floats at draft
// 5.000 with its centre of gravity at Z = 1.  The model cards, nodes 1-9,
// material and geometry 1.
inline std::string boxModel() {
    return "      NODE         1     -50.0     -15.0       0.0\n"
           "      NODE         2     -50.0     -15.0      10.0\n"
           "      NODE         3     -50.0      15.0       0.0\n"
           "      NODE         4     -50.0      15.0      10.0\n"
           "      NODE         5      50.0     -15.0       0.0\n"
           "      NODE         6      50.0     -15.0      10.0\n"
           "      NODE         7      50.0      15.0       0.0\n"
           "      NODE         8      50.0      15.0      10.0\n"
           "      NODE         9       0.0       0.0       6.0\n"
           "      MATE         1 15384600.       0.0\n"
           "      GEOM PMAS    1246153600.       0.0       0.0246153600.       0.0246153600.\n"
           "      NSE1 QPPL  101    2    4    3    1\n"
           "      NSE1 QPPL  102    5    7    8    6\n"
           "      NSE1 QPPL  103    1    5    6    2\n"
           "      NSE1 QPPL  104    4    8    7    3\n"
           "      NSE1 QPPL  105    3    7    5    1\n"
           "      NSE1 QPPL  106    2    6    8    4\n"
           "      NSE1 PMAS  200    9              1    1\n";
}

// The box's equilibrium from Z = 2.
inline std::string box(const std::string& prelim) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE BOX\n" +
           prelim + boxModel() +
           "      POS1       0.0       0.0       2.0       0.0       0.0       0.0\n"
           "      EQON\n";
}
inline const std::string kBox = box("");

// Vertical tube of diameter 10 from z -20 to 20 with a point mass at z -12:
// equilibrium from Z = -10.
inline std::string tube(const std::string& prelim) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE TUBE\n" +
           prelim +
           "      NODE         1       0.0       0.0     -20.0\n"
           "      NODE         2       0.0       0.0      20.0\n"
           "      NODE         3       0.0       0.0     -12.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1       0.0       0.0\n"
           "      MATE         2 1611071.25      0.0\n"
           "      GEOM TUBE    1      10.0      0.01       0.0\n"
           "      GEOM PMAS    225777140.0       0.0       0.025777140.0       0.025777140.0\n"
           "      NSE1 PMAS  102    3              2    2\n"
           "      POS1       0.0       0.0     -10.0       0.0       0.0       0.0\n"
           "      EQON\n";
}
inline const std::string kTube = tube("");

// A light jacket lying on its side: four closed legs 1.5 x 0.030 along X, 66 long,
// battered from a 12 x 12 top at X = 0 to a 20 x 20 base at X = 66, three bays
// of 22 with closed horizontals 0.8 x 0.017 at the four levels and one closed
// diagonal 0.7 x 0.017 in each face and bay, the legs jointed at mid-bay: 52
// tubes, 466.0 t, least radius of gyration 10.77 (the default heave limit).  It
// floats with its centre of gravity at Z -7.593, trimmed 3.53 degrees base
// down, its upper legs awash: a small waterplane over most of its turns.
inline std::string lightJacket() {
    const auto half = [](int x) { return 6.0 + 4.0 * x / 66.0; };
    const int stations[] = {0, 11, 22, 33, 44, 55, 66};
    const int levels[] = {0, 22, 44, 66};
    const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const auto node = [](int leg, int x) { return 100 * (leg + 1) + x; };
    std::string out;
    char line[96];
    for (int leg = 0; leg < 4; ++leg)
        for (int x : stations) {
            std::snprintf(line, sizeof line, "      NODE%10d%10.3f%10.3f%10.3f\n", node(leg, x), static_cast<double>(x),
                          corners[leg][0] * half(x), corners[leg][1] * half(x));
            out += line;
        }
    int e = 0;
    const auto tube = [&](int n1, int n2, int geometry) {
        std::snprintf(line, sizeof line, "      STRE TUBE%5d%5d%5d    0    1%5d\n", ++e, n1, n2, geometry);
        out += line;
    };
    for (int leg = 0; leg < 4; ++leg)
        for (int k = 0; k + 1 < 7; ++k) tube(node(leg, stations[k]), node(leg, stations[k + 1]), 1);
    for (int x : levels)
        for (int leg = 0; leg < 4; ++leg) tube(node(leg, x), node((leg + 1) % 4, x), 2);
    for (int bay = 0; bay < 3; ++bay)
        for (int leg = 0; leg < 4; ++leg) tube(node(leg, levels[bay]), node((leg + 1) % 4, levels[bay + 1]), 3);
    return out +
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1     1.500     0.030       0.0\n"
           "      GEOM TUBE    2     0.800     0.017       0.0\n"
           "      GEOM TUBE    3     0.700     0.017       0.0\n";
}

// The three numbers after "name =" on the line of a listing's equilibrium
// report ("TRANSLATION", "ROTATION", "RESIDUAL MOMENTS"); none when it has no such line.
inline std::vector<double> reported(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& l : lines) {
        const std::size_t at = l.find(name + " =");
        if (at != std::string::npos) return deckrun::numbers(l.substr(at + name.size() + 2));
    }
    return {};
}

}  // namespace floatbodies
