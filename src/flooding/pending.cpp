#include "flooding/pending.h"

namespace osk {

// not yet implemented: flooding deck (deck 13).
void RC13() {}

// not yet implemented: report of the fluid-ballast elements.
void PRBALE() {}

}  // namespace osk
