#include "plotting/pending.h"

namespace osk {

// not yet implemented: draws the selected images.
void IMGDRV() {}

}  // namespace osk
