// Pieces of the small-displacement stability report.
#include "flotation/smallstability.h"

#include <cmath>

namespace osk {

std::string_view stabilityWord(int k, double lambda, double W, int flag) {
    const double v = lambda / W;
    const double t = k <= 3 ? 0.0005 : 0.005;
    if (flag == 0 || !(std::abs(v) > t)) return " NEUTRAL  ";
    return v > t ? " STABLE   " : "*UNSTABLE*";
}

}  // namespace osk
