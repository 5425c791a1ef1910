// Routines the launch driver calls that are not yet implemented, and what the
// main program calls of this subsystem that is not built yet.  Each placeholder
// does nothing (a count returns 0); the blocks stand where their owners will
// fill them.
#pragma once

#include "launch/deck12.h"
#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// ---------------------------------------------------------------- launch records,
// connections, track logic, rocker operation, friction, contact and reactions

// Printed-node records of the step on the time-history scratch.
void NODREC();
// Backing-file launch header (step 0) or one step record.
void TIMHIS(int step, int unused);
// Composite centre of gravity of the two barges (BARCCG).
void CABCCG();
// Connection axes and the pull-back of each connected structure.  (The plotting
// library holds a placeholder of the same name; this one stands apart until the
// routine is built here and that placeholder goes.)
namespace launch {
void CONCON();
}
// Debug print of the hinge nodes' motion (mode 1 after the reactions, 2 after the integration).
void CHIMNE(int mode);
// Track positions and lead-barge logic of the step (0 before the step loop).
void HMOMON(int step);
// Rocker operation and separation.
void CTNDOF();
// Friction and winch forces; clears the rocker coupling words of the equation system.
void FRKSHN();
// Rocker boundary conditions on the system mass matrix and force vector.
void APPBC();
// Reactions and local accelerations from the solution.
void CRREAC();
void CREACT();
void CLOCSY();
void CPYACC();
// Track reactions in rocker-pin axes (mode 1 or 2), printed only.
void CHLINC(int mode);

// ---------------------------------------------------------------- member flooding

// The ballast record of structure s on the time-history scratch.
void writeBallastRecord(int s);

}  // namespace osk
