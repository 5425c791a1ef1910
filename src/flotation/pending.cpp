#include "flotation/pending.h"

namespace osk {

// not yet implemented: flotation and upending analysis.
void MFLOAT() {}

}  // namespace osk
