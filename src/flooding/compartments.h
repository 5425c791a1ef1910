// Flooded tubes of the flotation analysis: a compartment holding a fixed
// percentage of water under a horizontal free surface (CONFLD), and a tube closed
// at its upper end whose air the sea compresses (ENTRAP, with the logic-error
// report ENTRZL).  Both add the weight of the water, its moments and the
// free-surface terms to the structure pass's sums: HSTF, the element-hydrostatics
// record (WPLSUM words 1-16) with its running moment sums (words 20-22), and the
// ballast totals BALTOT.
#pragma once

#include <span>

namespace osk {

// Flooded compartment of element IEL (type TUBE) of structure ISTR.
void CONFLD(int ISTR, int IEL);
// Entrapped air in element IEL (type ETUB) of structure ISTR: PRATM the air
// pressure in atmospheres, PCTFL the per cent of the tube filled with water (both
// left unset when the call ends on an error).
void ENTRAP(int ISTR, int IEL, double& PRATM, double& PCTFL);
// Logic-error report of ENTRAP (KIND 2: a case the level cannot have; otherwise a
// rise not above one diameter), on the listing and, when LEVEL > 0, on the debug
// unit; one fatal error.
void ENTRZL(int KIND, int LEVEL, int IJ2, int NCS, double CZ, double D, double AL, std::span<const double, 14> COUT);

}  // namespace osk
