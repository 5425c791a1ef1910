// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"

namespace osk {

// Launch deck 12 (print nodes and switches).
void RC12();
// Report of the launch input.
void PRLDAT();
// Report of the user-requested node positions.
void PRUNOD();
// Time-domain simulation of the launch.
void MDYNAM();
// Step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL();

}  // namespace osk
