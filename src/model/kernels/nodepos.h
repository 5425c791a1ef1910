// Node positions of the structures in global axes, with the element-end
// eccentricities of an imported jacket model, and the end nodes of a member
// that was cut into a chain of elements.
#pragma once

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Written by ELAXES for the element it last treated: (1) axial component of the
// end-1 eccentricity, (2) that of end 2, (3-5) end-1 vector and (6-8) end-2
// vector in model axes, (9-11) end-1 and (12-14) end-2 vector in member axes.
struct EccwrkBlock : FArray<double, 14> {};
OSK_BLOCK(EccwrkBlock, ECCWRK);

// The last relative vector d of NODEPN and of NODEEC (NODEEC reuses its own
// with N < 0; the trace prints NODEPN's).
struct NodePositionState {
    FArray<double, 3> dNodepn;
    FArray<double, 3> dNodeec;
};
OSK_BLOCK(NodePositionState, nodePositionState);

// N1 := N2 := 0 unless ELMREF(IREF) is a chain (first element * 100000 + count):
// IDIR = 0 gives node 1 of the first and node 2 of the last element, IDIR > 0
// the reverse, IDIR < 0 zeros.  A chain outside the element table gives zeros.
void MEMEND(int IREF, int IDIR, int& N1, int& N2);

// Global position of node N (or, N = 0, of the point (X, Y, Z) in model axes)
// for structure NSI: NSI < 1 the model coordinates; 1-3 M d + POSN(1..3, NSI)
// with d relative to CGST and M the structure axes (XREF, YREF, ZREF); 4 the
// rocker system, RPREF^T d + POSNRP(1..3) with d relative to CGSTRP.
void NODEPN(int N, int NSI, double& X, double& Y, double& Z);

// As NODEPN for structures 1-3 with the eccentricity of end IEND of element
// IELEM added (imported jacket elements only); ECC := its length.  N < 0 reuses
// the d of the previous call.
void NODEEC(int N, int IEND, int NSI, int IELEM, double& X, double& Y, double& Z, double& ECC);

// Eccentric end positions (model axes) of element IELEM between nodes N1 and
// N2, rows IE1 and IE2 of its eccentricity entry, and ECCWRK.  An imported
// element without an entry gets IFLAG := 1 and the plain node positions; an
// element beyond the imported ones only clears ECCWRK (the ends and IFLAG keep
// the caller's values, so a caller that reads the ends sets them first).
void ELAXES(int N1, int N2, int IE1, int IE2, int IELEM, int& IFLAG,
            double& X1, double& Y1, double& Z1,   ///< end 1
            double& X2, double& Y2, double& Z2);  ///< end 2

}  // namespace osk
