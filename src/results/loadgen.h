// Load generation of a launch run: at the load-generation evaluation of the last
// step the element loads of the jacket become records of the load file and of the
// load-generation scratch file (unit NSD13), which the reactions report reads.
//
// Tubes: LDTUBE (eccentric ends) and LDTUEC (end cuts) form the d'Alembert inertia
// and weight of the tube's steel and the hydrostatic and hydrodynamic loads of the
// element work record, scale them by the load factors CLOADF, distribute them as a
// linear line load with its consistent node loads, and add the hydrostatic end
// forces.  Other types: LDSPHE, LDPBOY, LDPMAS, LDDISC, LDTRIA give node loads.
#pragma once

#include "loads/elmwrk.h"

namespace osk {

// One scratch record: element, type code, three nodes, four 6-vectors (node loads
// 1 and 2, then two further vectors), the 3 x 3 matrix from the record's axes to
// global axes (column-major).
struct LoadScratchRecord {
    int element = 0;
    int type = 0;
    FArray<int, 3> nodes{};
    FArray<Vec6, 4> loads{};
    Mat3 axes{};
};
void writeLoadScratch(const LoadScratchRecord& r);
// Reads the next record; false at the end of the file or on a damaged record.
bool readLoadScratch(LoadScratchRecord& r);

// Tube load routines; NCS is the immersion class of HLTUBE (7 dry).
void LDTUBE(int NSI, int IJ2, int NCS);
void LDTUEC(int NSI, int IJ2, int NCS);
// The tube routine of the model: LDTUBE with the ECCENT word and no FEM
// conversion, else LDTUEC.
void tubeLoadGeneration(int NSI, int IJ2, int NCS);

// Other element types.
void LDSPHE(int NSI, int IJ2, int NCS);
void LDPBOY(int NSI, int IJ2, int NCS);
void LDPMAS(int NSI, int IJ2);
void LDDISC(int NSI, int IJ2, int NCS);
void LDTRIA(int NSI, int IJ2, int NCS);
// The routine of element type code `type` (SPHE, PBOY, PMAS, DISC, TRIA); other
// types have none.
void elementLoadGeneration(int type, int NSI, int IJ2, int NCS);

// The reactional and residual forces report: reads the scratch file to its end
// and prints the loads per member, the tube end loads (ECCENT), the node totals
// and the balance against the contact reactions.
void PRREAC();

// Consistent node loads of a transverse line load q(x) varying linearly from qA at
// x = x0 to qB at x = x0 + len on a beam of length L clamped at both ends: the
// integrals of q against the cubic shape functions.  forceA, forceB are the end
// forces, rotA, rotB the integrals against the rotation shape functions (the end
// moments about the axis that turns x towards the load's direction, with its sign:
// a z load gives M_y = -rot, a y load M_z = +rot).
struct ConsistentLoads {
    double forceA = 0, rotA = 0, forceB = 0, rotB = 0;
};
ConsistentLoads consistentLoads(double qA, double qB, double x0, double len, double L);

// Line-load intensities over [a, a + c] from end A that reproduce the force F and
// the moment M about end A (element axes): q_A and q_B, components 1-3.
void lineLoad(const Vec6& FM, double a, double c, Vec3& qA, Vec3& qB);

// The hydrostatic end force on the end section of diameter D whose centre lies at
// height zA, for an element of inclination cosine C.
double hydrostaticEndForce(double zA, double D, double C);

}  // namespace osk
