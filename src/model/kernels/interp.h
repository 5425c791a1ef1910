// Linear table interpolation, group search in a list of counts, local cubic
// interpolation with derivatives, Gauss-Legendre points and weights, and the
// integrals of a squared linear field over a triangle.  None keeps state.
#pragma once

#include <span>

#include "model/kernels/vecmat.h"
#include "platform/farray.h"

namespace osk {

// Y := YT interpolated linearly at X in the table XT(1..N) when XT(1) < X <
// XT(N).  Otherwise, with ICLAMP = 1, Y := YT(1) for X <= XT(1) and YT(N) for
// X >= XT(N); with any other ICLAMP, IERR := IERR + 1 and Y is unchanged.  N < 1,
// or an interval of two equal abscissae, also raises IERR and leaves Y.  At a
// step reached from below, Y is the value at the step's first point.
void TABINT(double X, KCVec XT, KCVec YT, int N, double& Y, int ICLAMP, int& IERR);

// IG := the group 1..N in which the running sum of the counts C(1..N) first
// reaches K, STAT := 0.  K < 1, N < 1, a negative count or a total below 1:
// solver message 1, 3, 2 or 3 on LUNIT, IG := 0, STAT := 1.  K beyond the
// total: IG := N, message 4, STAT := 0.
void INTRPN(std::span<const int> C, int N, int K, int LUNIT, int& STAT, int& IG);

// OUT(1..3) := the value, first and second derivative at XVAL of the local cubic
// through the table (X, Y)(1..N), node slopes from the neighbouring points.
// Outside the table: MODE = 1 gives OUT(1) := Y(1) or Y(N) and leaves the
// derivatives; MODE < 1 raises IERR and leaves OUT.  MODE > 1, N < 1 or two equal
// abscissae among the points used raise IERR and leave OUT.  With LEVEL >= 2 the
// working values are printed on LUNIT.
void CSPLIN(double XVAL, KCVec X, KCVec Y, int N, KVec OUT, int MODE, int& IERR, int LUNIT, int LEVEL);

// The Gauss-Legendre rules of 1 to 7 points on -1..+1: abscissae XG(IPT, NPT) and
// weights WG(IPT, NPT), column NPT holding the NPT-point rule from the centre
// outwards (entries IPT > NPT are 0).
struct GaussTable {
    FMatrix<double, 7, 7> XG;
    FMatrix<double, 7, 7> WG;
    GaussTable();
};
inline const GaussTable GAUSTB;

// Point IPT of the NPT-point rule over an interval of length 2 HALF: OFF := XG
// HALF, WGT := WG (the raw weight; the caller multiplies by HALF), POS := HALF +
// OFF, the point's distance from the start of the interval.
void GAUSPT(int NPT, int IPT, double HALF, double& POS, double& OFF, double& WGT);

// C1, C2: corner coordinates of a triangle; W: a linear field's corner values.
// R(1) := -(P Q / 2) times the integral of w squared, R(2) := -(P Q / 2) times
// that of w squared times C2, R(3) := +(P Q / 2) times that of w squared times
// C1, each signed by the triangle's orientation (positive counter-clockwise).
void POLYAM(KCVec C1, KCVec C2, KCVec W, double P, double Q, KVec R);

}  // namespace osk
