// Pen, text and number drawing: the only routines that call the graphics device
// for a picture.  Each chooses the device family by the device class of the plot
// state (2 pen plotter, 3 GDDM, any other value the terminal calls).
#pragma once

#include <string_view>

namespace osk {

// Moves the pen to (X, Z) in plot units without drawing.
void PENMOV(double X, double Z);
// Draws a line from the pen position to (X, Z).
void PENDRW(double X, double Z);
// Writes IVAL as an integer of NDIG characters at the pen position.
void PLINTG(int IVAL, int NDIG);
// Writes the first character of each of the N 4-character words (GDDM only).
void PLCHRS(std::string_view WORDS, int N);
// Writes the N 4-character words whole.
void PLWRDS(std::string_view WORDS, int N);
// Writes VALUE in NCH characters with NDEC decimals (no call on a pen plotter).
void PLNUMB(double VALUE, int NCH, int NDEC);
// Starts a new frame on the device.
void DEVFRM();
// Rounds X to a multiple of STEP: down when DIR < 0, up when DIR > 0, toward zero
// when DIR = 0.  A value within a relative 1.0E-5 of a step below it in magnitude
// is taken as on that step.
void RNDSTP(double& X, double STEP, double DIR);

}  // namespace osk
