// Time integration of the launch: the six freedoms of every structure (two-stage
// predictor/corrector, or one stage with energy extraction towards equilibrium),
// the motion of a point of a structure, the rocker rotation with its stops, the
// relative motion of the jacket track on the rocker pin, and the orientation
// update that applies the displacement increments DELU.
#pragma once

#include <cstdint>
#include <span>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Words the integration keeps between the predictor and the corrector.
struct IntegrationWork {
    FMatrix<double, 6, 3> DVEL;  // the predictor's velocity increments of each structure
    FArray<double, 6> DVREL;     // the predictor's increments of the relative velocity
    std::int32_t RKLOSP = 0;     // 1 once the rocker has reached its lower stop after separation
    double rollSign = 0.0;       // side of the last roll seen by the orientation update
};
OSK_BLOCK(IntegrationWork, INTWRK);

// Integrates the freedoms of every structure by INTSCH from the solved
// accelerations ACCN, sets DELU and toggles STAGE (two-stage scheme); the
// corrector and the energy-extraction scheme advance TIMNOW.
void INTEG();
// Motion of a point of structure ISTR (1-3): internal node NODE, or with NODE 0 the
// point whose model coordinates PSNODE holds.  PSNODE := global position; words
// 1-3 of VENODE and ACNODE := velocity and acceleration of the point.
void NODPVA(int NODE, int ISTR, std::span<double, 3> PSNODE, std::span<double, 6> VENODE,
            std::span<double, 6> ACNODE);
// Rocker rotation with its stops (after INTEG: STAGE 1 after the predictor).
void INTROK();
// Relative motion of the jacket track on the rocker pin.
void INTREL();
// Applies DELU to the structure matrices, angles and positions; with CGAS while the
// jacket is on the barge also rebuilds the track and pin frames.
void UPDORI();

}  // namespace osk
