// Element loads of the plate, panel, disc, sphere, point-buoy and prism types,
// with the panel integrals they share.
//
// Plates (TPPL, QPPL) carry the hydrostatic and wave pressure of their wet part
// (HLPPPL in the launch, HFPPPL in the flotation); TRAP and TRIA panels carry
// Morison drag and added mass normal to their plane; a DISC carries them along
// its axis; a SPHE buoyancy, drag and added mass; a PBOY buoyancy, Froude-Krylov
// and wave inertia; a PRIS buoyancy only.  All pass their results through the
// element work record ELMWRK and the immersed-part block SECPRP.
#pragma once

#include <span>

#include "loads/elmwrk.h"

namespace osk {

// ---------------------------------------------------------------- panel integrals
// A panel vertex table V holds a triangle, row i for vertex i: column 1 the
// in-plane coordinate c1, column 2 the coordinate c2, column 3 a value w that
// varies linearly over the triangle.

// Exact zeros of Z become EPS; K := the vertex whose sign differs from the other
// two (0 when all have one sign); WC := the lone vertex and the points on its two
// edges where Z is zero (all three columns interpolated).
void VSIGNC(const Mat3& V, std::span<double, 3> Z, double EPS, Mat3& WC, int& K);

// Over the part of the triangle V where the heights Z are negative: F = (P Q/2)
// times the integral of w|w|, MZ that of w|w| c2, MX minus that of w|w| c1.
// Triangles that run clockwise in the plane (c2, c1) give nothing.
void PANIMM(const Mat3& V, std::span<double, 3> Z, double P, double Q, double& F, double& MZ, double& MX);

// S(i) := (Y^i - X^i) / i, i = 1..N (the integral of t^(i-1) from X to Y).
void SERDIF(double X, double Y, std::span<double> S, int N);
// C(k+1) := the terms of the expansion of (A + B t)^(N-1), k = 0..N-1.
void BINTRM(double A, double B, std::span<double> C, int N);

// Immersion code of a triangle from its vertex heights (negative = wet): 7 dry,
// 8 all wet, 1-3 only that vertex wet, 4-6 only vertex NCS - 3 dry.
int triangleImmersion(const double H[3]);

// ---------------------------------------------------------------- plates
// Mirror copy NX, NY (1 as modelled, 2 mirrored: NX = 2 negates the model Y,
// NY = 2 the model X).  NCS of the last segment; ZMAX and ZMIN running extremes
// of the global vertex heights.
void HLPPPL(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int NX, int NY);
// Still-water pressure of the flotation, with the plate's share of the displaced
// volume (SECPRP) and of the waterplane (WPLSUM words 1-10, sums 11-16, 20-22).
void HFPPPL(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int NX, int NY);

// ---------------------------------------------------------------- TRAP
// Geometry, axes, kinematics and immersion code (1-13 wet, 14 dry or degenerate).
void CLTRAP(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
void DATRAP(int NSI, int IJ2, int NCS);

// ---------------------------------------------------------------- TRIA
void HLTRIA(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
void CLTRIA(int NSI);
void DATRIA(int NSI, int IJ2, int NCS);

// ---------------------------------------------------------------- DISC
// The kinematics are the tube's (CLTBDC).
void HLDISC(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
void DADISC(int NSI, int IJ2, int NCS);

// ---------------------------------------------------------------- sphere and point buoy
void HLSPHE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
void CLSPHE(int NSI);
void DASPHE(int NSI, int IJ2, int NCS);
void HLPBOY(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
// Flotation: the sphere's hydrostatics with its waterplane and buoyancy words in
// WPLSUM; the buoyancy goes to HSTF here only when the structure's tubes skip
// their hydrodynamic chain.
void HFSPHE(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
// Flotation: the buoy as a sphere of its displaced mass, heights from the
// still-water level; buoyancy into HSTF and WPLSUM.
void HFPBOY(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);

// ---------------------------------------------------------------- prism
void HLPRIS(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
// Sorts A(1..N) ascending in place.
void REVSHF(std::span<double> A, int N);
// For the three points V(1..9): A the triangle's area, C its centroid (0.333333
// times the sum).
void TRIANR(std::span<const double, 9> V, double& A, std::span<double, 3> C);

}  // namespace osk
