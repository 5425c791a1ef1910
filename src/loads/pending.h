// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "loads/cables.h"

namespace osk {

// Global parameters deck (deck 6).
void RC6();
// Hydrodynamic factors and current (deck 11).
void RC11();
// Wave deck (deck 15).
void RC15();
// Report of the wave deck.
void PRWAVE();
// Job defaults of the load blocks: end-face angle tolerance ANGTOL := 0.14, wave count NWAVE := 0.
void loadsUnitDefaults();

}  // namespace osk
