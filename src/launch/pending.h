// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "launch/decks.h"

namespace osk {

// Launch deck 9 (start positions); sets NLCASE.
void RC9();
// Launch deck 12 (print nodes and switches).
void RC12();
// Report of the launch input.
void PRLDAT();
// Report of the user-requested node positions.
void PRUNOD();
// Start state of the launch.
void INISTA();
// Time-domain simulation of the launch.
void MDYNAM();
// Step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL();

}  // namespace osk
