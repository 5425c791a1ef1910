#include "launch/pending.h"

namespace osk {

// not yet implemented: launch deck 12 (print nodes and switches).
void RC12() {}

// not yet implemented: report of the launch input.
void PRLDAT() {}

// not yet implemented: report of the user-requested node positions.
void PRUNOD() {}

// not yet implemented: time-domain simulation of the launch.
void MDYNAM() {}

// not yet implemented: step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL() {}

}  // namespace osk
