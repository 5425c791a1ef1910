// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Plot deck 21 (SIDE).
void RC21();
// Plot deck 22 (AIDE).
void RC22();
// Plot deck 23 (VIDE).
void RC23();
// Plot deck 24 (ESVP).
void RC24();
// Next image definition of plot decks 25 and 26.
void RC25(int& loopFlag);
// Draws the selected images.
void IMGDRV();

}  // namespace osk
