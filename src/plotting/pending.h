// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Next image definition of plot decks 25 and 26.
void RC25(int& loopFlag);
// Draws the selected images.
void IMGDRV();

}  // namespace osk
