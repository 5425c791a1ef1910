// The stiffness check of option CHST: small-displacement stiffness about the
// initial position against the analytically linearised stiffness.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Per structure the force differences of the six stepped freedoms (column a a
// step in freedom a, row i force component i): hydrostatic, crane-hook and
// total; the floor values of the normalisation; the percentages per kind
// (1 hydrostatic, 2 crane hook, 3 total).
struct StiffnessCheck {
    FArray<FMatrix<double, 6, 6>, 3> HSTNUM;
    FArray<FMatrix<double, 6, 6>, 3> CSTNUM;
    FArray<FMatrix<double, 6, 6>, 3> TSTNUM;
    FArray<double, 6> SMALLK;
    FArray<std::int32_t, 6 * 6 * 3> iw;
    std::int32_t& IW(int i, int j, int k) { return iw(static_cast<std::size_t>(i + 6 * (j - 1) + 36 * (k - 1))); }
};
OSK_BLOCK(StiffnessCheck, STFCHK);

// Percentage normalised difference of one element: 100 |SD - AN| / D, D the
// largest of |AN|, |SD|, one per cent of the rms of the two diagonal terms and
// the rms of the two floor values; its integer part, capped at 999.  Zero when
// every term is zero.
int stiffnessPercentage(double an, double sd, double anII, double anJJ, double floorI, double floorJ);

// Stiffness check of structure NSI at increment INC of analysis IANAL; called
// after every evaluation, acts only under option CHST.
void LINSTC(int IANAL, int NSI, int INC);

}  // namespace osk
