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

// ---------------------------------------------------------------- flotation words
// The flotation analysis definitions and the line count of its iteration listing:
// words the cable deck and the crane routine read or set, kept here below the
// loads library.

// Flotation analysis definitions: NANAL analyses (0 in runs without one), column
// a of NADEFS the ten words of analysis a (type, freedom, first and last
// crane-hook sequence, first and last flood sequence, first and last increment,
// restraint flag, unused).  The flotation decks fill them.
inline constexpr int kMaxAnalyses = 100;
struct AnalysisDefinitions {
    std::int32_t NANAL = 0;
    FMatrix<std::int32_t, 10, kMaxAnalyses> NADEFS;
};
OSK_BLOCK(AnalysisDefinitions, ANADEF);
inline std::int32_t& NANAL = ANADEF.NANAL;
inline FMatrix<std::int32_t, 10, kMaxAnalyses>& NADEFS = ANADEF.NADEFS;

// Line count of the current page of the flotation iteration listing.
struct AnalysisMessageLines {
    std::int32_t NANMSG = 0;
};
OSK_BLOCK(AnalysisMessageLines, ANMSGL);
inline std::int32_t& NANMSG = ANMSGL.NANMSG;

// Free-flooding lists of the flooding deck: per flood sequence s (1-100) a count
// of at most 40 entries; entry i is ENTRY(s)(1, i) the internal element number of
// a tube and ENTRY(s)(2, i) its state, 1 open (flooded) or 0 closed.
inline constexpr int kFloodSequences = 100;
inline constexpr int kFloodListEntries = 40;
struct FreeFloodingLists {
    FArray<std::int32_t, kFloodSequences> COUNT;
    FArray<FMatrix<std::int32_t, 2, kFloodListEntries>, kFloodSequences> ENTRY;
};
OSK_BLOCK(FreeFloodingLists, FREFLD);

}  // namespace osk
