// Waterplane reduction, hydrostatic stiffness, force and stiffness totals and
// the waterplane stability figures of one structure in a flotation evaluation.
//
// The waterplane sums are the words of WPLSUM: CAREA (11), AREAXY (12 sum of
// a y, 13 sum of a x), XYTOTS (14 Ixx, 15 Iyy, 16 J, the negative product
// moment), the waterplane centre XW, YW (17, 18) and the buoyancy moments TM
// (20-22).  The structure's force vector GLFORC is its slot of STRDAT.ACCN and
// the copy kept for the record and the reports (STOTF) its slot of
// EQNTRM.TOTFCP.
#pragma once

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Hydrostatic stiffness of the structure just evaluated (X, Y, Z, RX, RY, RZ),
// about its centre of gravity in global axes.
struct HydrostaticStiffness {
    FMatrix<double, 6, 6> HYDSTF;
};
OSK_BLOCK(HydrostaticStiffness, HYDSTF_BLOCK);
inline FMatrix<double, 6, 6>& HYDSTF = HYDSTF_BLOCK.HYDSTF;

// The equations of the flotation iteration: the yaw-coupling stiffness of each
// structure for the singularity check, and the global stiffness matrix (the
// block (s, s) is structure s's total stiffness).
struct FlotationEquations {
    FArray<FMatrix<double, 6, 6>, 3> GSTIFF;
    FMatrix<double, 18, 18> GLSTF;
};
OSK_BLOCK(FlotationEquations, FLTEQS);
inline FArray<FMatrix<double, 6, 6>, 3>& GSTIFF = FLTEQS.GSTIFF;
inline FMatrix<double, 18, 18>& GLSTF = FLTEQS.GLSTF;

// Waterplane hydrostatics of the structure just evaluated; centres in x and y
// relative to the structure's centre of gravity, heights absolute, angles in
// radians.  The crane set (CNBUOYC to PHICS) repeats the stability figures with
// the crane hooks.
struct FlotationHydrostatics {
    double AVOL = 0.0;              // displaced volume from the vertical hydrostatic force
    double SVOL = 0.0;              // volume that floats the structure's mass
    FArray<double, 3> CNBUOY;       // centre of buoyancy
    FArray<double, 6> RESFOR;       // residual forces over the weight
    double TLAREA = 0.0;            // waterplane area
    double CENARX = 0.0, CENARY = 0.0;  // waterplane centroid
    double PHIWP = 0.0;             // angle of the waterplane's principal axes
    double PRINXX = 0.0, PRINYY = 0.0;  // principal second moments I1, I2
    double BMX = 0.0, BMY = 0.0;    // metacentric radii
    double BG = 0.0;                // centre of gravity above the centre of buoyancy
    double GMX = 0.0, GMY = 0.0;    // metacentric heights
    double PMX = 0.0, PMY = 0.0;    // restoring moments per radian
    FArray<double, 3> CNBUOYC;      // point of action of buoyancy and hook loads
    double CENROX = 0.0, CENROY = 0.0;  // centre of flotation with the hooks
    double GCSX = 0.0, GCSY = 0.0;  // metacentric heights with the hooks
    double CSPMX = 0.0, CSPMY = 0.0;  // rotational stiffness at that centre, principal axes
    double PHICS = 0.0;             // angle of those axes
};
OSK_BLOCK(FlotationHydrostatics, FLTHYD);

// The waterplane words of WPLSUM by name.
namespace wpl {
double& CAREA();
double& AREAXY(int i);  // 1 sum of a y, 2 sum of a x
double& XYTOTS(int i);  // 1 Ixx, 2 Iyy, 3 J
double& XW();
double& YW();
double& TM(int i);
}  // namespace wpl

// Reduces the waterplane sums to the waterplane centroid: XW, YW and the second
// moments about axes through it.  Once per evaluation, after every element.
void WPPCOA();
// The waterplane centre of a structure whose sums came back from its record
// (second moments already about the centroid): XW, YW from CAREA and AREAXY
// under WPPCOA's area threshold; nothing else changes.
void WPPCRC();
// Hydrostatic stiffness HYDSTF of structure NSI and its yaw-coupling terms in
// GSTIFF(NSI); analysis message 1 when there is no hydrostatic force.
void CALHST(int NSI);
// Out-of-balance force of structure NSI: hydrostatic, drag, added-mass inertia,
// cable forces and gravity added into its slot of GLFORC (STRDAT.ACCN), which
// the driver has cleared, and copied into its slot of TOTFCP.
void SUMFRC(int NSI);
// Total stiffness of structure NSI (hydrostatic, cable and the deck-15 linear
// stiffness turned to global axes) into its diagonal block of GLSTF.
void SUMSTF(int NSI);
// Waterplane hydrostatics of structure NSI (FLTHYD), the crane set a copy.
void CSAHYD(int NSI);
// The crane set of FLTHYD with the hooks of crane-hook combination ICOM.
void CSACRA(int NSI, int ICOM);

}  // namespace osk
