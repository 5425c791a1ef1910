// The flotation analysis driver and the routines of its iteration: restraints
// and the singularity check of the equations, the movement limit, the position
// update and the convergence test, the record of each increment on the backing
// file, and the iteration report line.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Heave's error limit as a floor under its step: it holds; the last heave
// movement was cut to it; it is gone, the heave force having changed sign after
// such a movement, until the step starts again.
enum HeaveFloor : std::int32_t { kHeaveFloorHolds = 0, kHeaveFloorReached = 1, kHeaveFloorGone = 2 };

// Iteration words of the flotation equations: the freedoms iterated (1) or held
// (0) per structure, the movement of the last iteration (as solved and as
// limited), the thresholds of the singularity check per global freedom, its
// flags, the heading at which the yaw spring is anchored, and per structure the
// sea-bed clearance of its record.  Heave, roll and pitch (index 1, 2, 3) keep
// for the rest of the increment the step by which they are driven towards
// balance (heave's also bounds its solved movement), the sign of the force or
// moment of their last movement and how many movements in a row kept that sign:
// a rotation counts its drives, heave every movement of its own, solved or
// driven.  Heave also keeps the length of its last movement, the heave force of
// the iteration, and where its error limit stands as a floor under its step.
// Each structure's waterplane at its last evaluation gives its restoring moment
// per radian of roll and pitch (row 1, 2), water density x g x the waterplane's
// second moment about its centre.
struct FlotationIteration {
    FMatrix<std::int32_t, 6, 3> NACTDF;
    FMatrix<double, 6, 3> solved;
    FMatrix<double, 6, 3> DELTAM;
    FMatrix<double, 3, 3> driveStep;
    FMatrix<std::int32_t, 3, 3> driveSign;
    FMatrix<std::int32_t, 3, 3> driveKept;
    FArray<double, 3> heaveMoved;
    FArray<double, 3> heaveForce;
    FArray<std::int32_t, 3> heaveDriven;
    FArray<std::int32_t, 3> heaveFloor;  // a HeaveFloor
    FMatrix<double, 2, 3> waterplaneMoment;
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
// stiffness is held, or driven towards balance by its step: heave alone, a roll
// or pitch with a large moment (or a negative stiffness with the other freedoms
// balanced) by a prescribed movement that the other freedoms follow.  A step
// starts each increment at the maximum movement, is halved when the force has
// changed sign since the last movement (heave: at most half that movement) and
// doubles back after two movements of one sign.
void CHSING(int IANAL, int ITER);
// Limits each structure's movement to its maximum movement per iteration (one
// factor for the six), then its solved heave movement alone to the heave step
// (which the heave force of the iteration moves on as a driven heave's, unless
// heave follows a driven roll or pitch) or to heave's error limit where that is
// larger, until the heave force changes sign after a movement cut to that limit:
// from then on to the step alone for the rest of the step's life.  Warns of a
// structure fully submerged or on the sea bed.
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
