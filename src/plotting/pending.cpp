#include "plotting/pending.h"

namespace osk {

// not yet implemented: graphics device selection.
void DVCESL(std::string_view /*device*/, int& /*size*/, int& /*status*/, int& /*parameter*/) {}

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

// not yet implemented: end of one plot request.
void PLTPAG(int& /*a*/, int& /*b*/, int& /*c*/) {}

// not yet implemented: device close-down.
void PLTCLS() {}

}  // namespace osk
