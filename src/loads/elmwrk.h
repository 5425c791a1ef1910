// The element work record through which every element load routine passes its
// results along the chain (immersion, kinematics, drag and added mass, sums), the
// immersed-part block SECPRP, the waterplane and buoyancy sums WPLSUM, and the
// general sum routine that turns an element's local loads into the structure's.
//
// Force kinds: HST hydrostatic, DRG drag, SLM slam, CFG centrifugal and
// gyroscopic, AMI added-mass inertia, FRK Froude-Krylov, WVI wave inertia, ADD
// added mass (6 x 6).  Set letters: L element axes about the element origin, G
// global axes about the structure's reference point, F structure total (FRCSUM).
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

using Vec3 = FArray<double, 3>;
using Vec6 = FArray<double, 6>;
using Mat3 = FMatrix<double, 3, 3>;
using Mat6 = FMatrix<double, 6, 6>;

struct ElementWork {
    FArray<double, 14> COUT;  // geometry of the element; slot 14 ZBABS, the wave elevation removed from its heights
    Vec3 ORIGG;               // structure reference point minus element origin, global axes
    Vec3 SACC;                // structure translational acceleration
    Vec3 ORVEL;               // origin velocity with the uniform current, then work space
    Vec3 work3a;
    Vec3 WVEL;                // wave particle velocity, summed over the components
    Vec3 WACC;                // wave particle acceleration, summed over the components
    Vec3 SALF;                // structure angular acceleration
    Mat6 WRK66;               // work matrix
    Mat3 RSKEW;               // lever matrix of ORIGG: RSKEW v = v x ORIGG
    Mat6 ADDG;                // added mass, global axes about the reference point
    Vec3 VEL1;                // water velocity relative to the element origin, element axes
    Vec3 VEL2;                // rotation term of the relative velocity, element axes
    Vec6 ACCL;                // water particle acceleration, element axes
    Mat3 LOCDC;               // direction cosines; after the kinematics: global to element
    Mat3 WRK33;               // work matrix
    Vec6 work6a;
    Vec6 work6b;
    Vec6 HSTG, HSTL, DRGG, DRGL, SLMG, SLML, CFGG, AMIG, AMIL;
    Vec6 CBLOC;               // centre of buoyancy lever, element axes (SSGNRL)
    Vec6 CBGLB;               // centre of buoyancy lever, global axes (SSGNRL)
    Mat6 ADDL;                // added mass, element axes about the element origin
    Vec3 SVEL;                // structure translational velocity
    Vec3 work3b;              // strip limits of the drag routines
    Mat6 TRN6;                // element axes about the origin -> global axes about the reference point
    Vec3 SOMG;                // structure angular velocity
    FArray<std::int32_t, 6> IXEND;  // tube and disc: COUT positions of lower and upper end X, Y, Z
    FArray<std::int32_t, 6> ICYCL = cyclic();
    Vec6 FRKL, FRKG, WVIL, WVIG;

private:
    static FArray<std::int32_t, 6> cyclic() {
        FArray<std::int32_t, 6> c;
        for (int i = 1; i <= 6; ++i) c(i) = (i - 1) % 3 + 1;
        return c;
    }
};
OSK_BLOCK(ElementWork, ELMWRK);

// Immersed part of the current element, then the end-face angle tolerance.
struct SectionProperties {
    double VOL = 0.0;   // immersed volume
    double AREA = 0.0;  // waterplane area
    double XB = 0.0;    // centre of buoyancy, global X
    double YB = 0.0;    // global Y
    double ZB = 0.0;    // height from the local water surface
    double XXI = 0.0;   // waterplane second moment about the axis along the element's projection
    double YYI = 0.0;   // about the horizontal axis across it
    double XW = 0.0;    // waterplane centre X
    double YW = 0.0;    // waterplane centre Y
    double ANGTOL = sp(0.14);  // end-face angle tolerance, radians
};
OSK_BLOCK(SectionProperties, SECPRP);

// Waterplane and buoyancy sums: words 1-10 the element treated last, 11-16 and
// 20-22 sums over the structure's elements, 17-18 the flotation waterplane centre.
struct WaterplaneSums : FArray<double, 22> {};
OSK_BLOCK(WaterplaneSums, WPLSUM);

// Clears words 1-16 and 20-22 of WPLSUM (the waterplane part of ZERFRC).
void clearWaterplaneSums();

// Clears the current structure's force totals (all kinds but the cable forces),
// the added-mass matrix ADDM, and AMIL and CFGG of the element work record.
void ZERSFR();

// The tube skip test: true when structure NSI (1-3) has drag and added-mass
// factors both below 1.0E-5, so its tubes pass over the hydrodynamic chain after
// their hydrostatics (which then add the buoyancy themselves).  Never true for the
// rockers (structure 4).
bool tubeChainSkipped(int NSI);

// Debug prints of the load routines on a unit: a labelled vector (values twelve
// characters wide), a labelled 6 x 6 matrix, the local force vectors of ELMWRK
// with ADDL, its global vectors with ADDG, and the structure sums with ADDM.
void traceVector(int unit, const char* label, const double* v, int n);
void traceMatrix(int unit, const char* label, const Mat6& m);
void traceLocalLoads(int unit);
void traceGlobalLoads(int unit);
void traceForceSums(int unit);

// Structure motion of structure NSI (1-3, or 4 for the rockers) into SVEL, SOMG,
// SACC and SALF, and ORIGG := the structure's reference point minus ORIGIN.
void structureMotion(int NSI, const double ORIGIN[3]);
// The reference point of structure NSI (the POSN translation; POSNRP for 4).
void referencePoint(int NSI, double REF[3]);
// The hydrostatic, drag and added-mass factors of structure NSI (1 for the rockers).
double hydrostaticFactor(int NSI);
double dragFactor(int NSI);
double addedMassFactor(int NSI);
// RSKEW from ORIGG, and TRN6 from the element axes (AXES[j] the unit axis j+1 in
// global components) with the lever ORIGG.
void elementTransform(const double AXES[3][3]);

// General sum of the TRAP, TRIA, DISC and SPHE chains: local loads of ELMWRK to
// global axes about the reference point of structure NSI, Froude-Krylov and wave
// inertia, the rotation term of the added-mass inertia, and the sums of FRCSUM.
void SSGNRL(int NSI, int IJ2);

// The flotation sum of the TRIA, DISC and SPHE chains: the rotation term of the
// added-mass inertia, then HST, DRG and AMI to global axes and into the sums.
void SSGNRF(int NSI, int IJ2);

// WPLSUM words 1-4 of an element of structure NSI with buoyancy B and centre of
// buoyancy (XB, YB, ZB) (ZB from the water surface), and the sums 20-22.
void setBuoyancyWords(int NSI, double B, double XB, double YB, double ZB);

// The hook after every flotation element: does nothing.
void HFTUBN(int NSI, int IJ2, int NCS, double& ZMAX, double& ZMIN, int NX, int NY);

}  // namespace osk
