// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Global parameters deck (deck 6).
void RC6();
// Hydrodynamic factors and current (deck 11).
void RC11();
// Cable and crane deck (deck 14).
void RC14();
// Wave deck (deck 15).
void RC15();
// Report of the wave deck.
void PRWAVE();
// Report of the cable deck.
void PRCABL();
// Job defaults of the load blocks: end-face angle tolerance ANGTOL := 0.14, wave count NWAVE := 0.
void loadsUnitDefaults();

}  // namespace osk
