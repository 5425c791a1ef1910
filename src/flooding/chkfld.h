// The numbered messages of the flooding deck.
#pragma once

#include <string_view>

namespace osk {

// Prints flooding-deck message IMSG (1-45) on the listing and raises the counter
// of its severity.  IV1-IV3 and RV are the values its text shows (message 18: the
// first four characters of the valve name as a word in IV1, the fifth in IV2;
// message 34: RV 1 for a flotation of the jacket alone, 0 for a launch; message
// 37: the members holding water in IV1, the weight of that water in RV).
// Messages 38-43 name a valve-flooded member's card: IV1 its element, NAME its
// member name (blank: none shown), IV2 the field or valve it concerns (38, 39: 1
// the gas pumping pressure, 2 the gas volume flow rate, 3 the initial gas content;
// 40, 41: 1 the flood valve, 2 the vent valve), IV3 the geometry's user number (41:
// the wall node's), RV the value and RV2 the limit it passes (40: the bore).
// Message 45 warns of a per cent of water above 100 (IV2 1) or below 0 (IV2 2) on
// the card of element IV1, whose kind is the word IV3, NAME its member name.
// The values of 39, 40 and 42 print with as many digits as show them apart from
// their limit.  IDUM is not read.  Any other number prints and counts nothing.
void CHKFLD(int IDUM, int IMSG, int IV1 = 0, int IV2 = 0, int IV3 = 0, double RV = 0.0, double RV2 = 0.0,
            std::string_view NAME = {});

}  // namespace osk
