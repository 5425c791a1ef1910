// Floating bodies whose hydrostatics are known in closed form, as model decks
// of a flotation run (the analysis cards follow).
#pragma once

#include <string>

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

}  // namespace floatbodies
