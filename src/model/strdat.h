// The structure block STRDAT: per structure (1 jacket, 2 lead barge, 3 trailing
// barge) its element range, mass, displaced mass, centre of gravity, inertia
// and motion state, with the work areas of the structure summary and the groups
// other subsystems keep here (force sums, hydrodynamic factors, barge geometry,
// current profile, symmetry flags, FEM import words).  Reals are doubles,
// integers 4-byte; six-freedom vectors run X-SURGE, Y-SWAY, Z-HEAVE, RX-ROLL,
// RY-PITCH, RZ-YAW.  The fields stand in the order of the block's groups; the
// restart file saves groups 10-17 item by item.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

namespace strdat_detail {
template <class T, std::size_t N>
FArray<T, N> filled(T value) {
    FArray<T, N> a;
    a.fill(value);
    return a;
}
}  // namespace strdat_detail

// Force sums of the structure being processed: 6-vectors in global axes with
// moments about the structure's centre of gravity, and the 6 by 6 added mass.
struct ForceSums {
    FArray<double, 6> HSTF;  // hydrostatic
    FArray<double, 6> DRGF;  // Morison drag
    FArray<double, 6> SLMF;  // slam
    FArray<double, 6> CFGF;  // centrifugal and gyroscopic
    FArray<double, 6> AMIF;  // added-mass inertia
    FArray<double, 6> FRKF;  // Froude-Krylov
    FArray<double, 6> WVIF;  // wave inertia
    FArray<double, 6> DIFF;  // diffraction
    FArray<double, 6> DMPF;  // linear damping
    FArray<double, 6> HAWF;  // cables, hawsers, slings, winch lines, hard points, sea-bed springs
    FMatrix<double, 6, 6> ADDM;  // added-mass matrix
};

// Hydrodynamic factors per structure, uniform current, Reynolds-number parameters.
struct HydroFactors {
    FArray<double, 3> FACDRG = strdat_detail::filled<double, 3>(1.0);
    FArray<double, 3> FACAMS = strdat_detail::filled<double, 3>(1.0);
    FArray<double, 3> FACSLM;
    FArray<double, 3> UCURR;
    FArray<double, 3> FACHYD = strdat_detail::filled<double, 3>(1.0);
    double SCALF = 1.0;
    double VISC = sp(1.57E-6);
};

// Current profile: up to 25 levels in ascending Z.
struct CurrentProfile {
    FArray<double, 25> CPRFZ;  // Z of each level relative to the mean water level
    FArray<double, 25> CPRFV;  // current speed
    FArray<double, 25> CPRFD;  // direction in radians, from X towards Y
    double CDRDEF = 0.0;            // default direction in radians
    std::int32_t NCPRF = 0;         // number of levels, 0-25
    std::int32_t ICURMD = 0;        // 1 once deck 6 has read a profile level
    double spare = 0.0;             // one spare real, kept by the restart file
};

struct StrdatBlock {
    // 1. Counters of the client's model cards.
    std::int32_t NGRUP = 0;   // groups in the group table
    std::int32_t NGRUPC = 0;  // groups that came from GRUP cards
    std::int32_t IGRPOV = 0;  // 1 once the group or geometry table overflowed

    // 2. Element-property work area of the element last treated.
    FArray<double, 25> PRPWRK;

    // 3-5. Sums of the structure being summed.
    FArray<double, 14> TDISP;  // displaced mass per element type
    FArray<double, 14> TMASS;  // mass per element type
    FArray<double, 3> TMMOM;   // mass times X, Y, Z
    FArray<double, 3> TDMOM;   // displaced mass times X, Y, Z
    FArray<double, 6> TINER;   // inertia about the model origin: IXX, IXY, IXZ, IYY, IYZ, IZZ

    // 6. Spare.
    FArray<double, 3> spare;

    // 7. Force sums of the structure being processed.
    ForceSums FRCSUM;

    // 8. Per structure a 6-vector handed to and returned by the equation solvers.
    FMatrix<double, 6, 3> ACCN;

    // 9. Words of the launch reaction routine and of the launch and flotation reports.
    FArray<double, 12> reactionWork;
    double reportWord = 0.0;

    // 10. Position (global X, Y, Z of the centre of gravity, roll, pitch, yaw),
    // velocity and acceleration of each structure.
    FMatrix<double, 6, 3> POSN;
    FMatrix<double, 6, 3> VEL;
    FMatrix<double, 6, 3> ACC;

    // 11. Centre of gravity of each structure in model axes (column s).
    FMatrix<double, 3, 3> CGST;

    // 12. Structure and element counts.
    std::int32_t NSTRUC = 0;
    FArray<std::int32_t, 3> NELS;
    std::int32_t NELTOT = 0;

    // 13. Inertia of each structure about its centre of gravity, packed like TINER.
    FMatrix<double, 6, 3> STRINR;

    // 14. Mass and fully submerged displaced mass of each structure.
    FArray<double, 3> SMASS;
    FArray<double, 3> SDISP;

    // 15. Structural members of structure 1 (deck 2 and the client's MEMBER cards).
    std::int32_t NELST = 0;

    // 16. Hydrodynamic factors, barge geometry of deck 5, current profile.
    HydroFactors HYDFAC;
    FArray<double, 3> BRGWID;          // barge width
    FArray<std::int32_t, 3> NBRGND;    // number of barge nodes
    FMatrix<std::int32_t, 12, 3> BRGNOD;  // internal indices of the barge nodes
    CurrentProfile CURTAB;

    // 17. 2 when a structure is given as a half mirrored in X (ISYMX) or Y (ISYMY), else 1.
    FArray<std::int32_t, 10> ISYMX = strdat_detail::filled<std::int32_t, 10>(1);
    FArray<std::int32_t, 10> ISYMY = strdat_detail::filled<std::int32_t, 10>(1);

    // 18. Words of the FEM import: the number of imported elements.
    std::int32_t importedElements = 0;
};
OSK_BLOCK(StrdatBlock, STRDAT);

// The sub-blocks under their own names.
inline ForceSums& FRCSUM = STRDAT.FRCSUM;
inline HydroFactors& HYDFAC = STRDAT.HYDFAC;
inline CurrentProfile& CURTAB = STRDAT.CURTAB;

}  // namespace osk
