// Routines the launch driver calls that are not yet implemented, and what the
// main program calls of this subsystem that is not built yet.  Each placeholder
// does nothing (a count returns 0); the blocks stand where their owners will
// fill them.
#pragma once

#include "launch/deck12.h"
#include "launch/deck9.h"
#include "launch/decks.h"
#include "launch/kinematics.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// ---------------------------------------------------------------- launch records,
// connections, track logic, rocker operation, friction, contact and reactions

// Printed-node records of the step on the time-history scratch.
void NODREC();
// Backing-file launch header (step 0) or one step record.
void TIMHIS(int step, int unused);
// Composite centre of gravity of the two barges (BARCCG).
void CABCCG();
// Connection axes and the pull-back of each connected structure.  (The plotting
// library holds a placeholder of the same name; this one stands apart until the
// routine is built here and that placeholder goes.)
namespace launch {
void CONCON();
}
// Debug print of the hinge nodes' motion (mode 1 after the reactions, 2 after the integration).
void CHIMNE(int mode);
// Track positions and lead-barge logic of the step (0 before the step loop).
void HMOMON(int step);
// Rocker operation and separation.
void CTNDOF();
// Friction and winch forces; clears the rocker coupling words of the equation system.
void FRKSHN();
// Rocker boundary conditions on the system mass matrix and force vector.
void APPBC();
// Reactions and local accelerations from the solution.
void CRREAC();
void CREACT();
void CLOCSY();
void CPYACC();
// Track reactions in rocker-pin axes (mode 1 or 2), printed only.
void CHLINC(int mode);

// ---------------------------------------------------------------- structure force
// terms and totals, element loop (environment and loads)

// What the structure force totals hand to the equations of motion: the system
// mass matrix (one 6 x 6 block per structure on the diagonal; the force vector is
// STRDAT.ACCN), the rocker arm's mass and force at the pin (MR1, FR1) and at the
// lead barge's centre of gravity (MR2, FR2).
struct ForceTotalsForLaunch {
    FMatrix<double, 18, 18> STFMAT;
    FMatrix<double, 6, 6> RGLMM;
    FArray<double, 6> RTOTF;
    FMatrix<double, 6, 6> RBGLMM;
    FArray<double, 6> RBTOTF;
};
OSK_BLOCK(ForceTotalsForLaunch, LSUMS);

// Diffraction, linear stiffness, linear damping, radiation added mass of
// structure NSI; N is the global step (trace only).
void DDDFRC(int NSI, int N);
void LNSFRC(int NSI, int N);
void RDMFRC(int NSI, int N);
void SUMRAM(int NSI, int N);
// Total of all force kinds of structure NSI (4: the rockers) into the equations of motion.
void SUMFAM(int NSI, int ITIME);

// One element of a structure's launch element loop as the loop hands it on:
// structure, internal element, absolute type code, immersion code (7 dry),
// whether the element's hydrodynamic chain ran, mirror indices.
struct LaunchElement {
    int NSI = 0;
    int IJ2 = 0;
    int type = 0;
    int NCS = 0;
    bool chainRan = false;
    int NX = 1;
    int NY = 1;
};
using LaunchElementHook = void (*)(const LaunchElement& element, void* context);
// The launch element loop of structure NSI for one evaluation: every element by
// its absolute type code, plates on every mirror copy and the rest on the first,
// widening ZMAX and ZMIN; the hook receives each element after its chain.
void launchElementLoop(int NSI, double& ZMAX, double& ZMIN, LaunchElementHook hook, void* context);

// Trapezoid kinematics and drag, plate pressure loads (the beam rocker's chain).
void CLTRAP(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN);
void DATRAP(int NSI, int IJ2, int NCS);
void HLPPPL(int NSI, int IJ2, int& NCS, double& ZMAX, double& ZMIN, int NX, int NY);

// ---------------------------------------------------------------- member flooding

// Number of flooded members of structure s (1-3).
int floodedMemberCount(int s);
// Clears the ballast totals of the flooded members (and the six flotation totals after them).
void clearBallastTotals();
// Control-flooded and valve-flooded member loads, valve flows, sub-step and
// end-of-step integration, valve-flooding records and report.
void CFTUBE(int ISTR, int IELEM, int& ICODE, int NMEMB);
void CFVTUB(int MODE, int ISTR, int IELEM, int& ICODE);
void CFBOPV();
void CFIINV();
void CFINTE();
void VTUBWR(int ISTR, int IREC);
void VTUBPR();
// Sub-step words of the flooding integration: count, length, time, pass counter
// and the number of the sub-step in hand.
struct FloodingSubSteps {
    int NSUB = 1;
    double DTSUB = 0.0;
    double TIMSUB = 0.0;
    int NSTAGV = 0;
    int ISUB = 0;
};
OSK_BLOCK(FloodingSubSteps, FLDSTP);
// The ballast record of structure s on the time-history scratch.
void writeBallastRecord(int s);

}  // namespace osk
