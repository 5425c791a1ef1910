// Routines of this subsystem that are not yet implemented: each placeholder does
// nothing.
#pragma once

#include "loads/cables.h"

namespace osk {

// Tube pre-pass of the wave deck (element lengths against the shortest wave).
void TUBPRE();

}  // namespace osk
