// Routines of this subsystem that are not yet implemented: each placeholder does
// nothing.
#pragma once

namespace osk {

// Cable and crane deck (deck 14).
void RC14();
// Report of the cable deck.
void PRCABL();

}  // namespace osk
