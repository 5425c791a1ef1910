#include "model/pending.h"

namespace osk {

// not yet implemented: deck 5: additional and barge elements.
void RC5() {}

// not yet implemented: the client's model cards.
void RDMURV() {}

// not yet implemented: structure summary: mass, buoyancy, centre of gravity and inertia.
void STMASS() {}

}  // namespace osk
