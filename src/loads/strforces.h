// Force terms given for a structure as a whole (diffraction, linear stiffness,
// linear damping, radiation added mass) and the structure total of the launch
// (SUMFAM): mass matrix with added mass, gravity, gyroscopic moment and the sum
// of all force kinds, moved to where the launch equations of motion are written.
#pragma once

#include "loads/elmwrk.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// What SUMFAM hands to the launch equations and to the reaction calculation.
struct LaunchEquationTerms {
    FMatrix<double, 6, 3> TOTFCP;     // the total force of each structure (flotation: its flotation total)
    FMatrix<double, 18, 18> STFMAT;   // diagonal block (s, s): mass matrix of structure s
    FMatrix<double, 18, 6> GLMMCP;    // block (s, 1): mass matrix of structure s
    FArray<Mat6, 2> RGLMM;            // rockers' mass matrix at the pin in pin axes (two copies)
    FArray<Vec6, 2> RTOTF;            // rockers' force at the pin in pin axes (two copies)
    Mat6 RBGLMM;                      // rockers' mass matrix at the lead barge's centre of gravity
    Vec6 RBTOTF;                      // rockers' force there
    FMatrix<double, 6, 3> SUMFDT;     // impulse of each structure's forces (trace account)
};
OSK_BLOCK(LaunchEquationTerms, EQNTRM);

// The quantities SUMFAM forms, kept for the trace and for inspection.
struct SumfamWork {
    Mat6 STRMAS, ADDMAS, TOTMAS, GLMMLA;
    Vec6 TOTFOR, TOTFLA, GRVF, MMNTUM;
    double ENERGY = 0.0;
    Vec6 FRACCC, FRACCR, FRACB1;
};
OSK_BLOCK(SumfamWork, SUMWRK);

// Diffraction force of structure NSI (1-3) from the wave components: DIFF.
// N labels the trace only (ITIME).
void DDDFRC(int NSI, int N);
// Linear stiffness with the equilibrium buoyancy: HSTF.
void LNSFRC(int NSI, int N);
// Linear damping: DMPF.
void RDMFRC(int NSI, int N);
// Radiation added mass: ADDM.
void SUMRAM(int NSI, int N);
// The launch total of structure NSI (1-3, or 4 for the rockers).
void SUMFAM(int NSI, int ITIME);

// The body-to-global matrix of structure s (columns XREF, YREF, ZREF).
Mat3 structureAxes(int s);

}  // namespace osk
