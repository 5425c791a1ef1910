// The tube load chain after the immersion: the kinematics (CLTBDC, also for
// discs), the Morison drag, slam and added mass in element axes (DATUBE with its
// kernels DATBK1 for a submerged length and DATBK2 for a partly immersed strip),
// and the sums into the structure's totals (SSTUBE).  Element x runs along the
// tube from its lower end (the origin), y is horizontal, z in the vertical plane.
#pragma once

namespace osk {

// Element axes, structure motion and the water velocity and acceleration
// relative to the element, with their linear variation along it.
void CLTBDC(int NSI, int IJ2);

// Drag DRGL, slam SLML and added mass ADDL of tube IJ2 of structure NSI in
// immersion case NCS.
void DATUBE(int NSI, int IJ2, int NCS);

// Results of DATBK1: transverse drag forces and moments about the origin, added
// mass of the length and its moment of inertia about the length's middle.
struct SubmergedLength {
    double FY = 0, FZ = 0, MY = 0, MZ = 0, AM = 0, AI = 0;
};
// Drag and added mass of a submerged length LS in the transverse velocity
// v(s) = (VY0 + s W3, VZ0 - s W2).  nvdr: integrate |v| v with the true vector
// magnitude where the velocity turns along the length.
SubmergedLength DATBK1(bool nvdr, double D, double VY0, double VZ0, double W2, double W3, double FRNSQL,
                       double VPRATL, double VALANG, double LS, double CD, double CM);

// Results of DATBK2 for a partly immersed strip.
struct ImmersedStrip {
    double FY = 0, FZ = 0, MX = 0, MY = 0, MZ = 0;
    double A22 = 0, A26 = 0, A42 = 0, A66 = 0, A46 = 0, A33 = 0, A53 = 0, A55 = 0;
    double SZ = 0, SMY = 0;
};
// Strip S1..S2 with immersed depth H and waterline chord B linear between its
// ends; K 2 with the section centre below the surface, 3 above it.
ImmersedStrip DATBK2(int K, double D, double VY0, double VZ0, double W2, double W3, double S1, double S2, double H1,
                     double H2, double B1, double B2, double CD, double CM, double CS);

// Drag coefficient of a tube from the Reynolds number (option RNDD).
double reynoldsDragCoefficient(double reynolds);

// Local loads of the current tube to global axes and into the structure sums.
void SSTUBE();

}  // namespace osk
