// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing, except that the FEM-file conversion
// reports that it cannot build the final input.
#pragma once

#include <string_view>

namespace osk {

// FEM-file conversion; leaves the final input open on LCARD.
void FEMCNV(int scriptUnit);
// Copies the input to the unit, commenting out JINP, NINP and MINP cards.
void CPYINP(std::string_view name, int unit);

}  // namespace osk
