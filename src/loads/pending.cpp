#include "loads/pending.h"

namespace osk {

// not yet implemented: cable and crane deck (deck 14).
void RC14() {}

// not yet implemented: report of the cable deck.
void PRCABL() {}

}  // namespace osk
