// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "model/stmass.h"

namespace osk {

// Deck 5: additional and barge elements.
void RC5();
// The client's model cards.
void RDMURV();

}  // namespace osk
