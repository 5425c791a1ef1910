#include "flotation/pending.h"

namespace osk {

// not yet implemented: report of the fluid-ballast elements.
void PRFBAL() {}

// not yet implemented: flotation and upending analysis.
void MFLOAT() {}

}  // namespace osk
