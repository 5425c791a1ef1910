// The water below a level in an inclined tube, integrated along the tube: the
// oracle of the flooded-tube tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "flooding_fixture.h"

namespace osk::floodtest {

// Volume and centre (x, z) of the water below the level zlev in a tube of radius r
// and length L whose lower end centre is at (xl, 0, zl), rising at elevation a in
// the X-Z plane; the end faces are square to the axis.  Along the axis (xi) the
// wet part of each cross-section is the circle segment below u = U(xi), u along
// the upward normal of the axis: area r^2 acos(-U/r) + U sqrt(r^2 - U^2), first
// moment -(2/3)(r^2 - U^2)^(3/2).  Composite Simpson between the breakpoints
// where the segment fills or empties.
struct Body {
    double volume = 0.0, x = 0.0, z = 0.0;
};
inline Body integrateWater(double xl, double zl, double a, double r, double L, double zlev) {
    const double sa = std::sin(a), ca = std::cos(a);
    auto U = [&](double xi) { return (zlev - zl - xi * sa) / ca; };
    auto area = [&](double u) {
        if (u >= r) return kPi * r * r;
        if (u <= -r) return 0.0;
        return r * r * std::acos(-u / r) + u * std::sqrt(r * r - u * u);
    };
    auto moment = [&](double u) { return std::fabs(u) >= r ? 0.0 : -2.0 / 3.0 * std::pow(r * r - u * u, 1.5); };
    std::vector<double> cuts{0.0, L};
    for (const double u : {r, -r}) {
        const double xi = (zlev - zl - u * ca) / sa;
        if (xi > 0.0 && xi < L) cuts.push_back(xi);
    }
    std::sort(cuts.begin(), cuts.end());
    double v = 0.0, mx = 0.0, mz = 0.0;
    for (std::size_t p = 0; p + 1 < cuts.size(); ++p) {
        const int n = 20000;
        const double h = (cuts[p + 1] - cuts[p]) / n;
        for (int i = 0; i <= n; ++i) {
            const double xi = cuts[p] + i * h;
            const double w = (i == 0 || i == n ? 1.0 : i % 2 ? 4.0 : 2.0) * h / 3.0;
            const double A = area(U(xi)), M = moment(U(xi));
            v += w * A;
            mx += w * (xi * ca * A - sa * M);
            mz += w * (xi * sa * A + ca * M);
        }
    }
    return {v, xl + mx / v, zl + mz / v};
}

}  // namespace osk::floodtest
