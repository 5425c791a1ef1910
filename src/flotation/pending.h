// Routines of this subsystem that the flotation driver calls and that are not
// yet implemented: each placeholder does nothing.
#pragma once

namespace osk {

// The reports of the second pass.
void PRHKSB(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);

}  // namespace osk
