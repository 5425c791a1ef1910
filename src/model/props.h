// Element properties of the structure summary for plates, discs, spheres and
// point elements: each routine adds its element's mass, displaced mass, moments
// and inertia to the sums of the structure being summed (STRDAT TMASS, TDISP,
// TMMOM, TDMOM, TINER, and HSTF for the hull plates) and fills the work area
// PRPWRK for the element detail listing.  Arguments are internal indices; the
// caller checks them against the table capacities.
#pragma once

namespace osk {

// Hull triangle (TPPL) in symmetry pass II, JJ (1 plain, 2 mirrored in Y resp. X):
// displaced mass, pressure force and moment of water standing at z = 0.
void PRTPPL(int IELEM, int II, int JJ);
// Hull quadrilateral (QPPL): the triangles (1, 3, 4) and (1, 2, 3) as for TPPL.
void PRQPPL(int IELEM, int II, int JJ);
// Triangle panel (TRIA), trapezium panel (TRAP), disc (DISC): listing values
// only, when option PPEL is set.
void PRTRIA(int IELEM);
void PRTRAP(int IELEM);
void PRDISC(int IELEM);
// Spherical shell (SPHE): mass, displaced mass and inertia.
void PRSPHE(int IELEM);
// Point buoy (PBOY): its material value as a displaced mass at node 1.
void PRPBOY(int IELEM);
// Point mass (PMAS): its material value as a mass at node 1, with the geometry
// values P1-P6 as its own inertia tensor.
void PRPMAS(int IELEM);
// The VTUB and BEAM slots: nothing.
void PRVTUB(int IELEM);
void PRBEAM(int IELEM);

}  // namespace osk

namespace osk::model {

// Helpers shared by the property routines and the structure summary.

// True when option PPEL (element properties in detail) is set.
bool listElementProperties();

// Work values 1..n of PRPWRK := 0.
void clearPropertyWork(int n);

// Node k (1-4) of the work area := (x, y, z).
void setWorkNode(int k, double x, double y, double z);

// Area of a triangle from its three side lengths (Heron); 0 for a degenerate one.
double heronArea(double la, double lb, double lc);

// TDISP, TMASS, TMMOM, TDMOM, TINER and HSTF := 0: the sums of one structure.
void clearStructureSums();

// TMMOM gains m c; TINER gains the tensor T (IXX, IXY, IXZ, IYY, IYZ, IZZ, about
// the mass's own centre) and the point-mass terms of m at c.
void addMassAt(double m, const double (&c)[3], const double (&T)[6]);

}  // namespace osk::model
