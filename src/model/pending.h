// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Deck 5: additional and barge elements.
void RC5();
// The client's model cards.
void RDMURV();
// Structure summary: mass, buoyancy, centre of gravity and inertia.
void STMASS();

}  // namespace osk
