// The launch set-up of deck 7 (tracks, rocker pins, winch, friction, friction
// points, hinge, barge deck extents) and the contact words of the launch: the
// words the launch library owns.  The time state TSTEP and the time segments sit
// with the model blocks (model/launchblocks.h), the on-barge flag NCNPT and the
// connection types in RKRDAT, the start-state flag and the pin and roll words in
// JOBCOM (ISTAFL, NRPIN, NRPINS, NROLL).
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

inline constexpr int kFrictionPoints = 10;
inline constexpr int kConnections = 10;
inline constexpr int kDeck7CardFlags = 20;

// Deck 7.  Tracks t: 1, 2 barge tracks 1 and 2; 3, 4 jacket tracks 1 and 2.
struct TrackDeckBlock {
    FMatrix<std::int32_t, 4, 2> TRKNUM;  // user numbers of the two nodes of track t
    FMatrix<std::int32_t, 4, 2> TRKIDX;  // their internal indices (0 until the checks pass)
    // Pin p: height, width, limit angle in degrees as entered; the start state
    // replaces them by the pin positions in the barge's model axes.
    FMatrix<double, 3, 3> RPNTAB;
    std::int32_t NRPGIV = 0;  // highest pin number given
    std::int32_t RKSTOP = 0;  // 1 once a pin card has been read
    double RKUPLM = 0.0;      // upper rocker rotation limit, radians
    double WNCHF = 0.0, WNCHV = 0.0;    // winch force and velocity
    double FRCDYN = 0.0, FRCSTA = 0.0;  // dynamic and static friction coefficients
    double RSTRF = 1000.0, RSTRM = 100000.0;  // restraint force and moment normal to the rocker
    // Friction points of a multiple-rocker arrangement.
    std::int32_t NMRPT = 0;
    FArray<double, kFrictionPoints> MRPDYN, MRPSTA;
    FMatrix<double, 3, kFrictionPoints> MRPPOS;
    FArray<double, kFrictionPoints> RDWGT;
    // Derived track geometry.
    double TRKLB = 0.0, TRKLJ = 0.0, TRKWID = 0.0;
    FMatrix<double, 3, 3> DEBT;  // model axes to barge track axes (rows: along, across, normal)
    FMatrix<double, 3, 3> DEJT;  // model axes to jacket track axes
    FArray<double, 3> POBT;      // barge track origin minus the barge's centre of gravity
    FArray<double, 3> POJT;      // jacket track origin minus the jacket's centre of gravity
    // Hinge: connection record k (2, node a, node b, 0, 3, node c, node d, 0) with
    // internal node indices; the count and types are RKRDAT.NCONST and NTYPEC.
    FMatrix<std::int32_t, 8, kConnections> CONREC;
    double HNGANG = 0.0;          // hinge angle, radians
    std::int32_t HNGSTA = 0;      // hinge state: 0 none, 3 locked, 2 free
    // Barge deck extents.
    FMatrix<double, 3, 2> BTPNT;  // first nodes of barge tracks 1 and 2, model axes
    double TRKHGT = 0.0;          // height of the barge tracks above the deck, at the first nodes' midpoint
    double PINHW1 = 0.0;          // half the width of pin 1
    double TRKOVH = 0.0;          // overhang of barge track 1 beyond the barge
    // Reader state.
    FArray<std::int32_t, kDeck7CardFlags> cardGiven;  // card-present flags of the analysis
    std::int32_t rdCards = 0;                          // RD-type cards of the analysis
    FArray<std::int32_t, 3> pinOrder;                  // permutation of the pin check, kept for the run
    FArray<std::int32_t, 3> pinInError;                // 1 once pin p failed the check, kept for the run
    bool pinOrderStarted = false;
};
OSK_BLOCK(TrackDeckBlock, TRKDAT);

// Contact and rocker words of the launch, and the step counter of the run.
struct LaunchContactBlock {
    std::int32_t LINCON = 0;  // 0 full contact, 1 line contact
    double ROKROT = 0.0;      // rocker rotation about the pin, radians
    double ROKVEL = 0.0;
    double ROKACC = 0.0;
    FArray<double, 18> REACTF;  // contact reactions
    std::int32_t ISTEP = 0;     // step of the step loop, 0 while the analysis is set up
    // Present track positions: orientation (global to track axes) and global
    // position of the reference points of the barge and the jacket track.
    FMatrix<double, 3, 3> RABT;
    FArray<double, 3> XABT;
    FMatrix<double, 3, 3> RAJT;
    FArray<double, 3> XAJT;
    double pitchInUse = 0.0;    // the pitch of the track point, kept for a contact kind of neither 0 nor 1
    // Rocker stops: at a stop, at the lower stop, rocker acceleration of the last predictor.
    std::int32_t RKATST = 0;
    std::int32_t RKATLO = 0;
    double RKACCP = 0.0;
    // Set by the launch driver while the results file is on: the placement's trace
    // at level 1 then shows the pin axes and the barge centre of every predictor.
    std::int32_t trackTrace = 0;
    FArray<double, 6> RREACT;     // reaction of the rocker arm at the pin, rocker-pin axes
    double pinChoiceRotation = 0.0;  // the relative rotation of the last operational-pin choice
    double frictionYawArm = 0.0;     // S0: friction points' cross-track arm times weight times coefficient
    FArray<double, 6> REA;           // lead barge on the jacket near the hinge, rocker-pin axes (reactions report)
    double hingeNormalForce = 0.0;   // F0 of the lead-barge watch, kept from call to call
    // 1 while the launch's state is the one a restart file holds (read by the full
    // read, cleared by deck 7's set-up): the time deck then keeps the file's pitch lock.
    std::int32_t stateFromFile = 0;
};
OSK_BLOCK(LaunchContactBlock, LCONTC);

// Until the first solution the start state marks the barge's reaction on the
// jacket (REACTF 1-6) as not computed yet, by a heave reaction of 1.0E29 (the
// separation logic reads the mark). Printed figures and results files take that
// reaction as zero while it is marked.
inline bool contactReactionMarked() { return std::fabs(LCONTC.REACTF(3)) > sp(9.0E27); }
inline double shownContactReaction(int i) {
    return contactReactionMarked() ? 0.0 : LCONTC.REACTF(static_cast<std::size_t>(i));
}

// Connection frames and the barges' composite centre: CONAX(i) holds the axes of
// connection i in global components as its columns (written at the start of every
// step and by the equation assembly of every evaluation); BARCCG column s (2, 3)
// the composite centre of gravity of the two barges in structure s's model axes.
struct ConnectionFrames {
    FArray<FMatrix<double, 3, 3>, kConnections> CONAX;
    FMatrix<double, 3, 3> BARCCG;
};
OSK_BLOCK(ConnectionFrames, CONFRM);

// The rocker arms: the description of deck 9 and the mass model.  The arm count
// NUMROK, the system mass ROKSMT and centre CGSTRP and the rocker's motion sit in
// RKRDAT.
inline constexpr int kRockerArms = 2;
inline constexpr int kRockerStations = 10;
struct RockerArmBlock {
    FArray<double, kRockerArms> RMASS;            // mass of arm r
    FArray<std::int32_t, kRockerArms> NRAXS;      // stations of arm r
    // RKSECT(v, j, r): value v of station j of arm r, element v + 7 (j - 1) + 70 (r - 1).
    FArray<double, 7 * kRockerStations * kRockerArms> RKSECTdata;
    FArray<double, 36 * kRockerArms> RKMASSdata;  // RKMASS(i, j, r): mass matrix of arm r about its centre
    FMatrix<double, 3, kRockerArms> RKCG;         // centre of gravity of arm r, barge model axes
    double ROKVOL = 0.0;                          // volume of the last arm's I-beam elements
    FMatrix<double, 3, 3> RPST;                   // per pin: height, width, limit angle in radians

    double& RKSECT(int v, int j, int r) { return RKSECTdata(v + 7 * (j - 1) + 7 * kRockerStations * (r - 1)); }
    double& RKMASS(int i, int j, int r) { return RKMASSdata(i + 6 * (j - 1) + 36 * (r - 1)); }
};
OSK_BLOCK(RockerArmBlock, ROCKER);

// Crane hook and cable loads held with the launch time state: filled by the
// crane drawing of the plotting module and by the full restart read, printed by
// the launch input report; no launch routine writes it.
inline constexpr int kCraneEntries = 12;
struct CraneTable {
    std::int32_t NCRN = 0;                            // entries
    FArray<std::int32_t, kCraneEntries> KIND;         // 1 at infinity, 2 fixed tension, 3 elastic line
    FArray<std::int32_t, kCraneEntries> ISTR;         // structure
    FArray<std::int32_t, kCraneEntries> INOD;         // internal node index
    FArray<double, kCraneEntries> TENS;               // tension value or stiffness
    FMatrix<double, 3, kCraneEntries> CVAL;           // direction cosines (kind 1) or fixing point
    FArray<double, kCraneEntries> ZLEN;               // length at zero tension (kind 3)
};
OSK_BLOCK(CraneTable, CRNTAB);

}  // namespace osk
