// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "model/deck5.h"
#include "model/stmass.h"

namespace osk {

// The client's model cards.
void RDMURV();

}  // namespace osk
