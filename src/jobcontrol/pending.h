// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

#include "platform/common.h"

namespace osk {

// Switch of the restart reads: -1 (true) makes RDRSTM compare the water density and
// gravity of the file with those of the run; the main program clears it around the
// early read of the restart-input rebuild.
struct RestartCheck {
    int LRSCHK = -1;
};
OSK_BLOCK(RestartCheck, RSTCHK);

// Reads the model part of the restart file.
void RDRSTM();
// Reads the full restart file.
void RDRST();
// Writes the model part of the restart file.
void WRRSTM();
// Writes the full restart file.
void WRRST();

}  // namespace osk
