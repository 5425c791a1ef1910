// The launch driver: one launch analysis from its set-up through the step loop,
// with the predictor and corrector evaluations, the flooding sub-steps and the
// load-generation evaluation, to the end-of-launch files and reports; the step to
// the next analysis of a multi-analysis run; and the small clearing routines.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// The driver's own words.
struct LaunchDriverState {
    int NSI = 0;                       // current structure
    int IJ2 = 0;                       // current element
    int NCS = 0;                       // its immersion code (7 dry)
    double ZMAX = 0.0, ZMIN = 0.0;     // highest and lowest point of the current structure
    FArray<std::int32_t, 8> NCSCNT;    // immersion-code counts of the current structure's tubes
    double DTFLD = sp(0.1);            // flooding sub-step length
    int segment = 1;                   // current time segment
    int stepInSegment = 0;             // number of the step within its segment
    int traceUnit = 0;                 // unit of the per-step line, 0 for none
    int level = 0;                     // debug level
    bool trc1Warned = false;           // the TRC1 warning of the load generation was given
};
OSK_BLOCK(LaunchDriverState, LDRIVE);

// Runs one launch analysis.
void MDYNAM();
// Prepares the next analysis of a multi-analysis run.
void NXTANL();
// Rewinds the load-generation scratch.
void RWLSCR();
// Clears the step accumulators: the waterplane sums and the ballast totals.
void ZERFRC();

}  // namespace osk
