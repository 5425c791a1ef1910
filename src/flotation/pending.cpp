#include "flotation/pending.h"

namespace osk {

// not yet implemented: the stiffness check.
// not yet implemented: the reports of the second pass.
void PRINFP(int, int, int, int, int, int) {}
void PRHKSB(int, int, int, int, int, int) {}

}  // namespace osk
