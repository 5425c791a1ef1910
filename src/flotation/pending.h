// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Flotation and upending analysis.
void MFLOAT();

}  // namespace osk
