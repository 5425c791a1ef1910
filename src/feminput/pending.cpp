#include "feminput/pending.h"

namespace osk {

// not yet implemented: FEM-file conversion; leaves the final input open on LCARD.
void FEMCNV(int /*scriptUnit*/) {}

// not yet implemented: copies the input to the unit, commenting out JINP, NINP and MINP cards.
void CPYINP(std::string_view /*name*/, int /*unit*/) {}

}  // namespace osk
