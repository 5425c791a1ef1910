// Pieces of the small-displacement stability report.
#pragma once

#include <string_view>

namespace osk {

// The word of stiffness mode k (1-6) with eigenvalue lambda for a structure of
// weight W: " STABLE   " above the threshold (0.0005 W for the translations,
// 0.005 W for the rotations), "*UNSTABLE*" below minus it, " NEUTRAL  " within
// it or when the eigen-solver removed the mode (flag 0).
std::string_view stabilityWord(int k, double lambda, double W, int flag);

// The small-displacement stability report of structure NSI for record NUMREC:
// every record of an equilibrium analysis, the first and last increments of the
// others; structure 1 at equilibrium also gets the page of its stiffness modes.
void PRINFP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);

}  // namespace osk
