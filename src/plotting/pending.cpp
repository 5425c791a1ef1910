#include "plotting/pending.h"

namespace osk {

// not yet implemented: next image definition of plot decks 25 and 26.
void RC25(int& /*loopFlag*/) {}

// not yet implemented: draws the selected images.
void IMGDRV() {}

}  // namespace osk
