// The structure summary: mass, displaced mass, centre of gravity, centre of
// buoyancy and inertia of every structure, with its report, its checks and the
// element detail listing.
#pragma once

namespace osk {

// Sums the property routines over every element of every structure (the hull
// plates also in the mirror passes of a symmetric structure); in a new run it
// keeps each structure's SMASS, SDISP, CGST and STRINR.  Prints the summary
// unless option NOGL is set, the element details when PPEL is set, and checks
// the closure of the hull, the weight and the inertia through MODMSG.
void STMASS();

}  // namespace osk
