// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "launch/deck12.h"
#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"

namespace osk {

// Time-domain simulation of the launch.
void MDYNAM();
// Step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL();

}  // namespace osk
