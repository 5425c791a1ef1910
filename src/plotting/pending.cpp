#include "plotting/pending.h"

namespace osk {

// not yet implemented: connection axes between the structures (launch analysis).
void CONCON() {}

}  // namespace osk
