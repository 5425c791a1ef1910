#include "flotation/pending.h"

namespace osk {

// not yet implemented: the crane-hook and sea-bed load report.
void PRHKSB(int, int, int, int, int, int) {}

}  // namespace osk
