#include "launch/pending.h"

namespace osk {

// not yet implemented: time-domain simulation of the launch.
void MDYNAM() {}

// not yet implemented: step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL() {}

}  // namespace osk
