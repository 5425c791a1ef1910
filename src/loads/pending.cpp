#include "loads/pending.h"

namespace osk {

// not yet implemented: global parameters deck (deck 6).
void RC6() {}

// not yet implemented: hydrodynamic factors and current (deck 11).
void RC11() {}

// not yet implemented: wave deck (deck 15).
void RC15() {}

// not yet implemented: report of the wave deck.
void PRWAVE() {}

// not yet implemented: job defaults of the load blocks, end-face angle tolerance
// ANGTOL := 0.14 and wave count NWAVE := 0.  Their blocks do not exist yet, so
// neither value is set.
void loadsUnitDefaults() {}

}  // namespace osk
