// Device selection and the start and end of the plot pass's device work.
#pragma once

#include <string_view>

namespace osk {

// Selects the graphics device NDEV (8 characters) and sets the device class, the
// device index, the frame limits and the character size of the plot state.
// ICHSZ is the character-size value, 0 replaced by the device's default; IPAR is
// handed to the terminal initialisation.  IERR is set to 0, or to 1 when the name
// is unknown (input message 35, which counts one fatal error; nothing else set).
void DVCESL(std::string_view NDEV, int& ICHSZ, int& IERR, int& IPAR);
// End of one plot request: nothing to do on the devices known here.
void PLTPAG(int& a, int& b, int& c);
// Draws the current plot request (the image driver).
void IMGDRV();
// Closes the device.
void PLTCLS();

}  // namespace osk
