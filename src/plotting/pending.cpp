#include "plotting/pending.h"

namespace osk {

// not yet implemented: plot deck 21 (SIDE).
void RC21() {}

// not yet implemented: plot deck 22 (AIDE).
void RC22() {}

// not yet implemented: plot deck 23 (VIDE).
void RC23() {}

// not yet implemented: plot deck 24 (ESVP).
void RC24() {}

// not yet implemented: next image definition of plot decks 25 and 26.
void RC25(int& /*loopFlag*/) {}

// not yet implemented: draws the selected images.
void IMGDRV() {}

}  // namespace osk
