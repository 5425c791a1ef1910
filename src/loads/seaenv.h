// The sea in which every analysis runs: the global parameters deck (deck 6:
// water depth, density, gravity, uniform current, current profile) and the
// hydrodynamic factors and current deck (deck 11).  They write MODCON, HYDFAC
// and CURTAB.
#pragma once

namespace osk {

// Global parameters deck (deck 6, header GLOB; NONE keeps the defaults).
void RC6();
// Hydrodynamic factors and current (deck 11, header HYPC or NONE).
void RC11();
// Job defaults of the load blocks, set with the unit defaults: the end-face
// angle tolerance ANGTOL (0.14 rad) and no waves.
void loadsUnitDefaults();

}  // namespace osk
