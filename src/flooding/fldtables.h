// The flooding tables: what the flooding deck (deck 13) makes of its cards, the
// constant properties of the flooded members, their running state, the flooding
// sub-step words, and the member lists per flood sequence and structure.
//
// Every member table has one row per member number k (1..500): the number the
// member's card took in the deck.  The element created for member k holds k as
// its node-3 word.  The restart file keeps the saved tables in the order they
// stand in FLDTAB (FLTPFL and the lists of FLDGRP excepted).
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

namespace flood {
inline constexpr int kMaxMembers = 500;        // rows of the member tables
inline constexpr int kMaxLaunchMembers = 200;  // member numbers a launch may use
inline constexpr int kMaxSequences = 100;
inline constexpr int kMaxFreeEntries = 40;     // free-flooding entries per sequence
inline constexpr int kMaxValveEvents = 250;
}  // namespace flood

struct FloodTables {
    std::int32_t NOFSEQ = 1;                          // number of flood sequences
    FMatrix<std::int32_t, 100, 3> NCFMEM;             // FLDSTR: members of structure t in sequence q
    FArray<double, 100> TOTCFB;                       // flooded weight of each sequence
    FMatrix<double, 10, flood::kMaxMembers> RCFPAR;   // real member parameters
    FMatrix<double, 18, flood::kMaxMembers> CFCOOR;   // 6 points of X, Y, Z: cfcoor(i, p, k)
    FMatrix<double, 15, flood::kMaxMembers> CFPROP;   // constant properties
    FArray<FixedText<5>, flood::kMaxMembers> FLDNAM;  // member names
    FMatrix<std::int32_t, 10, flood::kMaxMembers> ICFPAR;  // integer member parameters
    FMatrix<double, 5, flood::kMaxMembers> CFZPOS;    // heights: internal surface, valves
    FMatrix<double, 30, flood::kMaxMembers> RCFVAR;   // running state
    // Valve events of the OPVL and CLVL cards, in ascending time.
    FArray<double, flood::kMaxValveEvents> VLVTIM;        // time, s
    FArray<std::int32_t, flood::kMaxValveEvents> VLVMEM;  // member (0: name not found)
    FArray<std::int32_t, flood::kMaxValveEvents> VLVNUM;  // 0 flood valve, 1 vent valve
    FArray<std::int32_t, flood::kMaxValveEvents> VLVNEW;  // 1 open, 0 closed
    FArray<double, 4> FLDCON;                         // RADTOL, DENTOL, PATM, CSOUND
    std::int32_t IELFL1 = 0;                          // first element the deck created
    std::int32_t NVLVEV = 0;                          // number of valve events
    // Not kept by the restart file.
    FArray<double, flood::kMaxMembers> FLTPFL;        // per cent flooded (flotation)
    FMatrix<std::int32_t, 10, flood::kMaxMembers> VLVSTA;  // valve status words
};
OSK_BLOCK(FloodTables, FLDTAB);

inline std::int32_t& NOFSEQ = FLDTAB.NOFSEQ;
inline FMatrix<std::int32_t, 100, 3>& NCFMEM = FLDTAB.NCFMEM;
inline FArray<double, 100>& TOTCFB = FLDTAB.TOTCFB;
inline FMatrix<double, 10, flood::kMaxMembers>& RCFPAR = FLDTAB.RCFPAR;
inline FMatrix<double, 15, flood::kMaxMembers>& CFPROP = FLDTAB.CFPROP;
inline FArray<FixedText<5>, flood::kMaxMembers>& FLDNAM = FLDTAB.FLDNAM;
inline FMatrix<std::int32_t, 10, flood::kMaxMembers>& ICFPAR = FLDTAB.ICFPAR;
inline FMatrix<double, 5, flood::kMaxMembers>& CFZPOS = FLDTAB.CFZPOS;
inline FMatrix<double, 30, flood::kMaxMembers>& RCFVAR = FLDTAB.RCFVAR;
inline FArray<double, 4>& FLDCON = FLDTAB.FLDCON;
inline FArray<double, flood::kMaxMembers>& FLTPFL = FLDTAB.FLTPFL;
inline FMatrix<std::int32_t, 10, flood::kMaxMembers>& VLVSTA = FLDTAB.VLVSTA;

// Coordinate i (1 X, 2 Y, 3 Z) of point p (1-6) of member k: 1 end 1, 2 end 2,
// 3 flood valve wall point, 4 flood valve pipe point, 5 vent valve wall point,
// 6 vent valve pipe point (model axes).
inline double& cfcoor(int i, int p, int k) { return FLDTAB.CFCOOR(static_cast<std::size_t>(3 * (p - 1) + i), k); }

// Flooding sub-step words of the launch.
struct FloodSubSteps {
    double DTSUB = 0.0;         // length of one sub-step, s
    double TIMSUB = 0.0;        // time at the start of the current sub-step
    std::int32_t NSTAGV = 0;    // 0 before the predictor pass, 1 before the corrector pass
    std::int32_t ISUB = 0;      // current sub-step, 0 while the step's own stages run
    std::int32_t NSUB = 0;      // sub-steps in the current time step
    // Time at the start of the current time step: the clock of the valve events,
    // so that the step's evaluation and its sub-steps take the same ones.
    double stepStart = 0.0;
};
OSK_BLOCK(FloodSubSteps, FLDSUB);

// Ballast totals of the structure being processed, cleared with the other step
// accumulators at the start of each structure pass: 1 weight of the flood water
// (negative, downwards), 2 and 3 its roll and pitch moments about the centre of
// gravity, 4 weight times the height of the water, 5 free-surface area, 6 and 7
// not written, 8-10 free-surface second moments Ixx, Iyy, Ixy (flotation only).
struct BallastTotals : FArray<double, 10> {};
OSK_BLOCK(BallastTotals, BALTOT);

// The members of each flood sequence q and structure t, in card order: the m-th
// member of structure t in sequence q is the m-th member card of that structure
// in that sequence.  Built at the end of the flooding deck, or from ICFPAR words
// 9 (structure) and 10 (sequence) after a restart.
struct FloodGroups {
    FMatrix<std::int32_t, 100, 3> count;               // members of each group
    FMatrix<std::int32_t, 100, 3> first;               // position of its first member in `members`
    FArray<std::int32_t, flood::kMaxMembers> members;  // member numbers, group after group
    FArray<std::int32_t, flood::kMaxMembers> element;  // element created for member k (0 none)
    // Element number the messages give for member k: the card's, or the new
    // element's internal number when the card gave 0.
    FArray<std::int32_t, flood::kMaxMembers> label;
};
OSK_BLOCK(FloodGroups, FLDGRP);

// Number of members of sequence q and structure t (0 outside the tables).
int floodGroupSize(int q, int t);
// Member number of the m-th member of sequence q and structure t (0 when none).
int floodGroupMember(int q, int t, int m);
// Element created for member k (0 when none).
int floodMemberElement(int k);
// Builds the group lists from ICFPAR words 9 and 10 of members 1..memberCount;
// the element of each member is the created element (IELFL1..the element count)
// whose node-3 word holds it.  A member without a label takes its element's user
// number, or the element's internal number when that is 0.
void buildFloodGroups(int memberCount);

}  // namespace osk
