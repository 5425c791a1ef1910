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

// ---------------------------------------------------------------- member flooding

// The ballast record of structure s on the time-history scratch.
void writeBallastRecord(int s);

}  // namespace osk
