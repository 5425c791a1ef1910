// Flooding during a launch: the water of the control-flooded and valve-flooded
// members in each stage of a time step (CFTUBE, CFVTUB with the tube routines
// CFZBND and HYTUBE), the valve flows with their equilibria and whole-step
// solutions (CFBOPV), the integration of the valve-flooded members in flooding
// sub-steps (CFIINV), the end-of-step update of the control-flooded members
// (CFINTE), and the valve-flooding history (VTUBWR, VTUBPR).
//
// The flooded members of structure s are the members of flood sequence 1 and
// structure s in card order (floodedMemberCount, floodedMemberElement); each
// routine finds a member's row in the flooding tables through the node-3 word of
// its element.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "flooding/fldtables.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Run state of the launch flooding routines (not kept by the restart file): the
// members CFTUBE has entered into the results-file element lists, and the gas and
// water limit flags of CFIINV, one pair per member, kept from pass to pass; the
// user number of the sea water's material the flooding deck added to the table in
// this run (0 none), which a later analysis of the run takes again.
struct FloodRunState {
    std::int32_t enteredTubes = 0;
    std::int32_t seaWater = 0;
    // The volume each valve (1 flood, 2 vent) of a valve-flooded member has passed
    // in the time step so far, gas at one atmosphere, positive into the member.
    FMatrix<double, 2, flood::kMaxMembers> passed;
    // Each valve's rate (1 flood, 2 vent) at the step's start, as the step's
    // evaluation found it.
    FMatrix<double, 2, flood::kMaxMembers> startRate;
};
OSK_BLOCK(FloodRunState, FLDRUN);

// The valve-flooding history record of each structure's step (kept by VTUBWR at
// the step's start, written once the step's flooding is done): its time, record
// number and step length, and per member the figures of the step's start
// (1 per cent flooded, 2 mass, 3 depth, 4 gas pressure, 5-6 the valves' rates,
// 7-8 velocities, 9-10 differential and 11-12 external pressures) and the
// valves' status and fluid words (1-4 as VLVSTA 1-4).
struct ValveRecordStep {
    FArray<std::int32_t, 3> pending;
    FArray<double, 3> time;
    FArray<std::int32_t, 3> record;
    FArray<double, 3> dt;
    FMatrix<double, 12, flood::kMaxMembers> values;
    FMatrix<std::int32_t, 4, flood::kMaxMembers> words;
};
OSK_BLOCK(ValveRecordStep, VTUBRC);

// Number of flooded members of structure s (1-3) in the launch (0 otherwise).
int floodedMemberCount(int s);
// The element that stands for the m-th flooded member of structure s (0 when none).
int floodedMemberElement(int s, int m);
// Clears the ten ballast totals of the structure pass.
void clearBallastTotals();

// Sub-step set-up at the start of a launch time step of length DT: NSUB := the
// integer part of DT / DTFLD + 0.99999 (1 when that is 0, or not a number),
// DTSUB := DT / NSUB, TIMSUB := TIMNOW, NSTAGV := 0; the valve events' clock
// stands at TIMNOW for the whole step.
void startFloodSubSteps(double DT, double DTFLD);

// A launch that goes on with the flooding it holds while its clock starts again
// at 0 (a continuation with option LDOP) moves what stands on the old clock onto
// the new one: the valve events and the schedules of the control-flooded members
// come `elapsed` seconds earlier, so that every member goes on as it would have
// on the old clock.
void restartFloodingClock(double elapsed);

// The running state of the flooded members at one instant (their water and gas,
// heights and valve states), kept and put back whole.
struct FloodingInstant {
    FMatrix<double, 30, flood::kMaxMembers> RCFVAR;
    FMatrix<double, 5, flood::kMaxMembers> CFZPOS;
    FMatrix<std::int32_t, 10, flood::kMaxMembers> VLVSTA;
};
std::unique_ptr<FloodingInstant> keepFloodingInstant();
void restoreFloodingInstant(const FloodingInstant& kept);

// Water body of the control-flooded member of element IELEM of structure ISTR:
// ICODE := its case (7 empty, 8 full, 1-6 the tube-immersion cases); the
// element-hydrostatics record WPLSUM words 1-10 and the centre in SECPRP.  Adds
// nothing to the sums.  With options FLOD and VTFF, in the predictor stage, the
// member is entered into the results-file tube list while fewer than NMEMB
// members have been entered in the run.  Members of another type: nothing.
void CFTUBE(int ISTR, int IELEM, int& ICODE, int NMEMB);

// Internal free surface of the member of element IELEM of structure ISTR (its
// compartment of one or more tubes): RCFVAR 4 and 5 of each tube, CFZPOS 1, the
// centre in SECPRP; MODE 0 adds the water's weight to WPLSUM 1-4, BALTOT 1-4 and
// HSTF, and its mass as a point mass to ADDM.  ICODE is only traced.
void CFVTUB(int MODE, int ISTR, int IELEM, int& ICODE);

// The four z-bounds (lower end + h, lower end - h, upper end + h, upper end - h)
// of each of the N tube blocks of NWORDS words (h the vertical half-extent of
// the section): ZB(4 (k - 1) + i).
void CFZBND(std::span<const double> BLOCKS, int NWORDS, int N, std::span<double> ZB);

// Volume DISVOL of the tube BLOCK (14 words: ends 1-3, 4-6, diameter 7, length
// 12) below z = 0, and its centre CENB; traced on LUNIT when ITRACE >= 4.
void HYTUBE(int LUNIT, int ITRACE, std::span<const double, 14> BLOCK, double& DISVOL, std::span<double, 3> CENB);

// Valve flows of the valve-flooded members: valve events, pressures, fluids,
// velocities and rates of both valves, the equilibrium pressures and, in the
// stage call (ISUB 0, predictor only), the regime (a member nearly full set full).
void CFBOPV();

// The valve-flooding history: in the predictor stage, for a structure with
// flooded members, a header record (TIMNOW, IREC, ISTR) and one record per
// valve-flooded member for the scratch unit NSD12, kept until the step's
// flooding is done (writeValveRecords).
void VTUBWR(int ISTR, int IREC);
// Writes the kept records of the step, structure after structure: with
// `stepFlows`, each valve's rate is the volume it passed over the step (FLDRUN
// `passed`) over the step's length, its velocity the one that goes with that rate
// (the rate over the valve's area, gas at the valve's mean pressure); without (a
// step not integrated), the rates and velocities of the step's start.
void writeValveRecords(bool stepFlows);
// The report of the history after the last step: every structure's valve-flooded
// members, at the print interval NPREV, 17 members a page.
void VTUBPR();

namespace flood {
// The quasi-steady internal pressure at which the gas through the gas valve
// (area avg, loss clg) balances the water through the water valve (avw, clw):
// the root of x^3 - (b - 1) x^2 - a^2 = 0 with x = K p / patm, a = K pext12 /
// patm, b = K ps / patm, K = 2 densg / densf (avw / avg)^2 clg / clw, in at most
// 20 limited Newton steps.  Both 0 when K is not above 0.
struct QuasiSteady {
    double K = 0.0, pressure = 0.0;
    int steps = 0;
};
QuasiSteady quasiSteadyPressure(double avg, double clg, double avw, double clw, double densg, double densf,
                                double pext12, double ps, double patm);
// The pumping-rate equilibrium: the root of p^3 - pnflow p^2 - c = 0, always
// above pnflow, by Newton steps from above it until they no longer move it (at
// least five; c^(1/3) exactly when pnflow is 0); perror the last relative step.
double pumpingRatePressure(double c, double pnflow, double& perror);
// The pumping-pressure equilibrium: Newton steps (at least ten, until they no
// longer move it) on kp p^2 (p - pnflow) / patm + (p + dpfree)^2 - gpres^2 = 0
// from gpres - dpfree, which come down to the root between pnflow and
// gpres - dpfree when gpres - dpfree lies above pnflow.
double pumpingPressure(double kp, double pnflow, double dpfree, double gpres, double patm);
}  // namespace flood

// One integration pass of the valve-flooded members over the sub-step DTSUB.  A
// member with a valve open is taken through the whole sub-step in its first pass
// by its valves' laws, solved for the sub-step's end: each valve's mean flow is
// the mean of its laws at the sub-step's start and end (the trapezoid) where the
// step is smooth, and its law at the end alone (the backward step) where a valve's
// flow turns off or back within the step or the valves take up a change of the
// water or gas faster than the step; the second pass leaves it.  A member with
// both valves closed passes nothing.
void CFIINV();
// End-of-step update of the control-flooded members from their schedules.
void CFINTE();

}  // namespace osk
