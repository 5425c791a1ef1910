// The flotation analysis driver and the routines of its iteration: restraints
// and the singularity check of the equations, the movement limit, the position
// update and the convergence test, the record of each increment on the backing
// file, and the iteration report line.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Iteration words of the flotation equations: the freedoms iterated (1) or held
// (0) per structure, the movement of the last iteration (as solved and as
// limited), the thresholds of the singularity check per global freedom, its
// flags, the heading at which the yaw spring is anchored, and per structure the
// sea-bed clearance of its record.  A roll or pitch driven towards balance keeps
// its step, the sign of the moment it was last driven by and how many drives in
// a row kept that sign, for the rest of the increment (index 1 roll, 2 pitch).
struct FlotationIteration {
    FMatrix<std::int32_t, 6, 3> NACTDF;
    FMatrix<double, 6, 3> solved;
    FMatrix<double, 6, 3> DELTAM;
    FMatrix<double, 2, 3> driveStep;
    FMatrix<std::int32_t, 2, 3> driveSign;
    FMatrix<std::int32_t, 2, 3> driveKept;
    FArray<std::int32_t, 3> heaveDriven;
    FArray<double, 18> SMALLK;
    FArray<std::int32_t, 18> singular;
    double yawReference = 0.0;
    FArray<double, 3> CLRNCE;
    double ERMAX = 0.0;
    std::int32_t obrLines = 0;  // line counter of the out-of-balance report's page
    std::int32_t strLines = 0;  // line counter of the stability report's page
};
OSK_BLOCK(FlotationIteration, FLTITE);

// Number of increments of the whole run (the sum over the analyses of the
// products of their crane-hook, flood-sequence and increment ranges).
std::int64_t flotationRecordCount();

// Restraints of analysis IANAL on the global equations.
void APPFBC(int IANAL);
// Singularity check and yaw spring on the global equations: a freedom without
// stiffness is held, or driven towards balance: heave by its maximum movement,
// a roll or pitch with a large moment (or a negative stiffness with the other
// freedoms balanced) by a prescribed step that the other freedoms follow.
void CHSING(int IANAL, int ITER);
// Limits each structure's movement to its maximum movement per iteration and
// warns of a structure fully submerged or on the sea bed.
void RESMOV(int IANAL, int ICOM, double ZMIN, double ZMAX);
// Moves every structure by its limited movement.
void MOVEST();
// Convergence test: ICONV 1 when every normalised movement the equations asked
// for (before the movement limit) is within 1, no roll or pitch was driven and
// heave was not driven in the iteration, else 2 with analysis message 3 once
// ITER has passed MAXNIT.
void CHCONV(int ITER);
// Writes structure NSI's record of increment NUMREC once the increment has its
// verdict (the first record also writes the two header records).
void FWDUMV(int IANAL, int ICOM, int NUMREC, int NSI, double ZMIN);
// Reads structure NSI's record of increment NUMREC back; false when the record
// could not be read (system message 6 with found record 0, one fatal error).
bool RDINCP(int NUMREC, int NSI);
// One iteration line of structure NSI, with its results-file step.
void PRITER(int IANAL, int ICOM, int ISEQ, int ITER, int NUMREC, int NSI);

}  // namespace osk
