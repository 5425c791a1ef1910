// The launch words that the node position rule and the kernels read: the
// time-stepping block TSTEP with the structure axes, and the rocker and hinge
// block RKRDAT.  The launch analysis writes them; the restart file keeps them
// item by item.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Launch time stepping.  XREF, YREF, ZREF hold, column s for structure s, the
// body x, y and z axes in global components: together the body-to-global
// matrix M = Rz(yaw) Ry(pitch) Rx(roll), the transpose of ROTMAT of the angles.
struct TimeStepBlock {
    double TIMNOW = 0.0;            // time of the stage being evaluated, seconds
    double DT = 0.0;                // time step of the current segment
    FMatrix<double, 6, 3> DELU;     // per structure a 6-vector of the integration
    FMatrix<double, 3, 3> XREF;     // body x axis of structure s (column s)
    FMatrix<double, 3, 3> YREF;     // body y axis
    FMatrix<double, 3, 3> ZREF;     // body z axis
    FMatrix<double, 3, 3> DEFL;     // global to rocker-pin axes
    FArray<double, 3> RPIN;         // rocker-pin position
    std::int32_t STAGE = 0;         // 0 start of the step, 1 predicted end
    std::int32_t NSTEPS = 0;
    std::int32_t ITIME = 0;         // global step counter
};
OSK_BLOCK(TimeStepBlock, TSTEP);

// Rockers and hinges.  The rocker system is pseudo-structure 4.
struct RockerBlock {
    std::int32_t NCONST = 0;
    FArray<std::int32_t, 10> connectionTypes;  // connection type of each hinge
    std::int32_t NUMROK = 0;   // number of rockers
    std::int32_t NROKIN = 0;   // rocker state, 2 or more once the rockers have their own equation
    std::int32_t NCNPT = 0;    // non-zero while the jacket is carried at the rocker pin
    FArray<double, 3> CGSTRP;  // centre of gravity of the rocker system in model axes
    FArray<double, 6> POSNRP;  // global position of CGSTRP, then three angles
    FArray<double, 6> VELRP;   // velocity, translation first
    FArray<double, 6> ACCRP;   // acceleration, translation first
    FMatrix<double, 6, 6> ROKSMT;  // rocker system mass matrix
    FMatrix<double, 3, 3> RPREF;   // global to rocker axes (the ROTMAT convention)
};
OSK_BLOCK(RockerBlock, RKRDAT);

// ---- Blocks the load routines read or switch (kept here below the loads library).

// Print switches of the per-step results: switch k of structure s is IOPR(k, s),
// 50 per structure; 1 prints the series or line group.  The deck-12 reader sets
// them; the wave, cable and flooding decks switch some off.
struct PrintSwitches {
    FMatrix<std::int32_t, 50, 3> IOPR;
};
OSK_BLOCK(PrintSwitches, PRTSWT);
inline FMatrix<std::int32_t, 50, 3>& IOPR = PRTSWT.IOPR;

}  // namespace osk

// ---- Declared here for the flooding deck, which reads them below the launch and
// flotation libraries that fill them: the time segments with TOTTIM, the
// free-flooding lists and the flotation analysis table.
namespace osk {

// Time segments of a launch analysis: time step and number of steps of each (a
// segment with 0 steps ends the list), the start step plus 0.5 and the start time.
struct TimeSegments {
    FArray<double, 10> SEGDT;
    FArray<std::int32_t, 10> SEGNST;
    double SEGIS0 = 0.0;
    double SEGT0 = 0.0;
};
OSK_BLOCK(TimeSegments, TSEGS);

// T := the simulated time at the end of the analysis: TIMNOW plus the time steps
// of the NSTEPS steps taken segment by segment.  The first argument is not read.
inline void TOTTIM(int /*unused*/, double& T) {
    T = TSTEP.TIMNOW;
    if (TSTEP.NSTEPS < 1) return;
    std::size_t k = 1;
    int j = 0;
    double h = TSEGS.SEGDT(1);
    for (int step = 1; step <= TSTEP.NSTEPS; ++step) {
        if (++j > TSEGS.SEGNST(k)) {
            if (k < TSEGS.SEGDT.size()) ++k;  // past the last segment the last step stays
            h = TSEGS.SEGDT(k);
            j = 1;
        }
        T += h;
    }
}

// Free-flooding lists of the flooding deck, per flood sequence q: the count
// (0-40) and per entry the internal element number of a tube and its state
// (1 open, 0 closed).
struct FreeFloodingLists {
    FArray<std::int32_t, 100> count;
    FMatrix<std::int32_t, 40, 100> element;
    FMatrix<std::int32_t, 40, 100> state;
};
OSK_BLOCK(FreeFloodingLists, FREFLD);

// Flotation analysis table: the number of analyses and, per analysis, its ten
// definition words (5 and 6: first and last flood sequence).
struct FlotationAnalyses {
    std::int32_t NANAL = 0;
    FMatrix<std::int32_t, 10, 100> NADEFS;
};
OSK_BLOCK(FlotationAnalyses, FLTANL);
inline FMatrix<std::int32_t, 10, 100>& NADEFS = FLTANL.NADEFS;

}  // namespace osk
