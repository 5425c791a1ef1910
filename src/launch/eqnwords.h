// Access to the equation words of one evaluation as flat 18-index arrays: the
// system mass matrix M (STFMAT) and the force vector F (ACCN, 6 per structure),
// and the operational pin with its height.
#pragma once

#include "jobcontrol/jobcom.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "loads/strforces.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk::launch {

inline double& eqM(int i, int j) { return EQNTRM.STFMAT(i, j); }
inline double& eqF(int j) { return STRDAT.ACCN((j - 1) % 6 + 1, (j - 1) / 6 + 1); }
// The operational pin, pin 1 while none is.
inline int pinInOperation() { return JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1; }
// The jacket bears on the lead barge: on-barge flag set and a barge to bear on.
inline bool onBarge() { return RKRDAT.NCNPT != 0 && STRDAT.NSTRUC >= 2; }
inline double pinHeight(int k) { return ROCKER.RPST(1, k); }
inline geom::Vector3 rpin() { return {TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3)}; }
inline geom::Mat3 deflt() { return TSTEP.DEFLT; }

}  // namespace osk::launch
