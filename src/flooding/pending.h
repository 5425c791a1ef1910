// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Flooding deck (deck 13).
void RC13();
// Report of the fluid-ballast elements.
void PRBALE();

}  // namespace osk
