// The numbered messages of the flooding deck.
#pragma once

namespace osk {

// Prints flooding-deck message IMSG (1-37) on the listing and raises the counter
// of its severity.  IV1-IV3 and RV are the values its text shows (message 18: the
// first four characters of the valve name as a word in IV1, the fifth in IV2;
// message 34: RV 1 for a flotation of the jacket alone, 0 for a launch; message
// 37: the members holding water in IV1, the weight of that water in RV).
// IDUM is not read.  Any other number prints and counts nothing.
void CHKFLD(int IDUM, int IMSG, int IV1 = 0, int IV2 = 0, int IV3 = 0, double RV = 0.0);

}  // namespace osk
