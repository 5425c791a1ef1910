// Hydrostatics known in closed form, to hold a flotation run's equilibrium against.
#pragma once

#include <cmath>

namespace closedform {

// A closed vertical tube of the given diameter floating with the given mass, its
// centre of gravity kg above its bottom and `offset` off its axis towards -X, in
// water of density rho.  Wall-sided (exact while the waterplane cuts the wall):
//   draft T = mass / (rho pi D^2 / 4), KB = T / 2, BM = D^2 / (16 T),
//   GM = KB + BM - KG, and the pitch's tangent t solves offset = GM t + BM t^3 / 2
// (Newton's method): the -X end goes down, a negative pitch for a positive offset.
struct TubeTrim {
    double draft, bm, gm;
    double pitchDeg;  // -atan(t), degrees
    double slope;     // d(moment)/d(theta) over the weight there: GM + 3 BM t^2 / 2
};

inline TubeTrim tubeTrim(double mass, double diameter, double kg, double offset, double rho) {
    const double draft = mass / (rho * M_PI * diameter * diameter / 4.0);
    const double bm = diameter * diameter / (16.0 * draft);
    const double gm = draft / 2.0 + bm - kg;
    double t = offset / gm;
    for (int k = 0; k < 50; ++k) t -= (gm * t + bm * t * t * t / 2.0 - offset) / (gm + 1.5 * bm * t * t);
    return {draft, bm, gm, -std::atan(t) * 180.0 / M_PI, gm + 1.5 * bm * t * t};
}

}  // namespace closedform
