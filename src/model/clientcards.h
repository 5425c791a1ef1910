// The client's model cards: joints, member groups, sections, SMEM rows, steel
// defaults, members and non-structural members in the client's 132-column card
// format, read from the scratch unit NSD9 into the model tables (nodes, TUBE
// elements of structure 1, materials chosen by steel density, one TUBE geometric
// group per member group).
#pragma once

#include <string_view>

#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk::model {

// Capacities of the reader's work tables.
inline constexpr int kClientGroups = 2000;
inline constexpr int kClientSections = 1000;
inline constexpr int kClientSmemRows = 500;
inline constexpr int kClientFlagged = 1000;

// Marks of the flagged list.
enum FlagMark : int { kFlagRod = 1, kFlagSkipped = 2, kFlagNoWall = 3 };

}  // namespace osk::model

namespace osk {

// The reader's work tables; they live for the run.  Lengths and diameters are in
// inches, areas in square inches.  The group counters NGRUP, NGRUPC and IGRPOV are
// part of the structure data (STRDAT).
struct ClientCardTables {
    // Group table.
    FArray<FixedText<3>, model::kClientGroups> GRPCOD;  // group code
    FArray<FixedText<7>, model::kClientGroups> GRPSEC;  // section name, blank for a tube
    FArray<double, model::kClientGroups> GRPOD;         // outside diameter
    FArray<double, model::kClientGroups> GRPTHK;        // wall thickness
    FArray<FixedText<1>, model::kClientGroups> GRPFLD;  // flood code
    FArray<double, model::kClientGroups> GRPEFD;        // effective diameter
    FArray<double, model::kClientGroups> GRPARE;        // steel-area factor D^2 - (D - 2T)^2, or 0

    // Section table: SECVAL(1..5, k) = area, S2, S3, S4, S5.
    int NSECT = 0;
    FArray<FixedText<7>, model::kClientSections> SECNAM;
    FArray<FixedText<3>, model::kClientSections> SECSHP;
    FMatrix<double, 5, model::kClientSections> SECVAL;

    // SMEM rows: SMEM(1..4, k) = identifier, effective diameter (inches), drag
    // coefficient, inertia coefficient.
    int NSMEM = 0;
    FMatrix<double, 4, model::kClientSmemRows> SMEM;

    // Flagged members: user joints A and B and the mark (FlagMark).  NFLAG counts
    // every flagged member; the first kClientFlagged are listed.
    int NFLAG = 0;
    FArray<int, model::kClientFlagged> FLGJA;
    FArray<int, model::kClientFlagged> FLGJB;
    FArray<int, model::kClientFlagged> FLGMRK;

    // Steel defaults: weight jack factor, density (lb/ft3), drag coefficient,
    // added-mass coefficient, gravity constant (ft/s2).
    FArray<double, 5> DEFVAL;

    // The message catalogue has started its page; MATDEN has refused a material.
    int messagePage = 0;
    int materialRefused = 0;
};
OSK_BLOCK(ClientCardTables, CLICRD);

// Reads the client's model cards from NSD9 when option flag 18 is set (three passes
// over the file), appends nodes, materials, geometric groups and elements, and
// prints the defaults summary, the group correspondence table and the flagged
// list; traced under "RDMURV".
void RDMURV();

// Prints client-card message N on the listing and counts it: 1-17 errors, 31-33
// warnings 1-3, 18-30 a blank line only, any other number counts a fatal error and
// a warning.  I1-I3 are the integer values of the text, C1 and C2 its texts.
void MURMSG(int N, int I1 = 0, int I2 = 0, int I3 = 0, std::string_view C1 = {}, std::string_view C2 = {});

// The handler of IUNITS cards: they are accepted and ignored.
void MURUNI(std::string_view CARD, int LENGTH);

// Finds or creates the group of a member (MODE 0) or a non-structural member
// (MODE 1) with group code CODE between user joints JA and JB.  ED and FLOOD are
// the card's effective diameter and flood code and come back as those of the
// group; DIA and THK are the non-structural member's own diameter and thickness
// (a blank code builds a group "***" from them).  IGRP receives the group, 0 when
// there is none.  LIMIT is the group-table capacity.
void MURGRP(int MODE, int JA, int JB, const FixedText<3>& CODE, double& ED, FixedText<1>& FLOOD, double DIA,
            double THK, int LIMIT, int& IGRP);

// The equivalent tube (diameter D, thickness T, inches) of section SNAME for the
// group GCODE; 0 and 0 with a message when there is none.
void MURSEC(const FixedText<7>& SNAME, const FixedText<3>& GCODE, double& D, double& T);

// IMAT := the first material after NMAT0 whose density is within 0.001 of RHO,
// appended, numbered one below the previous material, when there is none
// (IMAT = 0 when the table is full).
void MATDEN(double RHO, int NMAT0, int& IMAT);

}  // namespace osk

namespace osk::model {

// Forgets the group-code lookups of MURGRP (call after rewriting the group table
// other than by appending groups).
void invalidateClientGroupIndex();

// Appends a material of this density and user number, and returns its index.  Materials stop one
// below MALMN (the slot above is kept): at the limit the first refusal of the
// reader's run prints the material-limit message and the result is 0.
int appendClientMaterial(double density, int number);

}  // namespace osk::model
