// The set-up of the flotation and upending analysis: the iteration-limit deck
// (8), the trial-position deck (9), the analysis-definition deck (10), the
// combination of jacket and barge into one body, the position set-up of the
// analyses and increments, and the input reports.  The analysis table NADEFS
// with VALINC and RVEC sits with the model blocks (model/launchblocks.h).
#pragma once

#include <cstdint>
#include <vector>

#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

// Position sets of the trial-position table: 100 per structure, for the
// jacket (1) and the lead barge (2).
inline constexpr int kTrialSets = 100;
inline constexpr int kTrialStructures = 2;
// Largest total number of increments of the analysis-definition deck.
inline constexpr int kMaxIncrements = 1000;
// Degrees per radian as the flotation decks and reports convert angles.
inline constexpr double kDegreesPerRadian = sp(57.29578);

// The iteration control ITCTRL sits with the launch blocks (model/launchblocks.h):
// the launch set-up sets its convergence word too.

// The trial-position table: set n of structure s holds X, Y, Z of the centre of
// gravity in global axes and the angles RX, RY, RZ in radians; the cards read
// per structure; and whether the jacket and barge were combined into structure 1.
struct TrialPositions {
    // TRSPOS(i, s, n), element i + 6 (s - 1) + 12 (n - 1).
    FArray<double, 6 * kTrialStructures * kTrialSets> data;
    FArray<std::int32_t, kTrialStructures> cardCount;
    std::int32_t combined = 0;  // 1 once the jacket and barge are one body

    double& operator()(int i, int s, int n) { return data(static_cast<std::size_t>(i + 6 * (s - 1) + 12 * (n - 1))); }
    double operator()(int i, int s, int n) const {
        return data(static_cast<std::size_t>(i + 6 * (s - 1) + 12 * (n - 1)));
    }
};
OSK_BLOCK(TrialPositions, TRSPOS);

// The structure data and node coordinates as they stood before the jacket and
// barge became one body.  The model part of the restart file holds these, so a
// restart that reads the track and trial-position decks again combines the two
// bodies once, as the run that wrote it did.
struct UncombinedModel {
    FMatrix<double, 6, 3> POSN, STRINR;
    FMatrix<double, 3, 3> CGST;
    std::int32_t NSTRUC = 0;
    FArray<std::int32_t, 3> NELS;
    FArray<double, 3> SMASS, SDISP;
    FMatrix<int, NETYP, 3> NELTYP;
    std::vector<double> xyz;  // X, Y, Z of nodes 1 to NNODE
};
OSK_BLOCK(UncombinedModel, UNCOMB);

// op(datum of the blocks, its place in u) for each structure datum the
// combination changes and the coordinates of nodes 1 to `nodes`.
template <class Op>
void forUncombinedData(UncombinedModel& u, int nodes, Op&& op) {
    StrdatBlock& st = STRDAT;
    op(st.POSN, u.POSN);
    op(st.STRINR, u.STRINR);
    op(st.CGST, u.CGST);
    op(st.NSTRUC, u.NSTRUC);
    op(st.NELS, u.NELS);
    op(st.SMASS, u.SMASS);
    op(st.SDISP, u.SDISP);
    op(ELMTAB.NELTYP, u.NELTYP);
    for (int n = 1; n <= nodes; ++n) {
        op(NODTAB.X(n), u.xyz[static_cast<std::size_t>(3 * (n - 1))]);
        op(NODTAB.Y(n), u.xyz[static_cast<std::size_t>(3 * (n - 1) + 1)]);
        op(NODTAB.Z(n), u.xyz[static_cast<std::size_t>(3 * (n - 1) + 2)]);
    }
}

// Base position of the increments of the analysis in hand, per structure.
struct IncrementBase {
    FMatrix<double, 6, 3> STPOSB;
};
OSK_BLOCK(IncrementBase, STPOSB_BLOCK);
inline FMatrix<double, 6, 3>& STPOSB = STPOSB_BLOCK.STPOSB;

// ---------------------------------------------------------------- decks
// Deck 8: the iteration limits, after defaults from the structures' mass
// properties.
void RC8E();
// A card error of deck 8 (code 1 non-existent structure, 2 zero maximum
// movement; 0 prints both); each raises the input error count.
void CHITLM(int tag, int code);
// Deck 9: the trial positions, the structures' start positions and matrices,
// and the jacket-barge combination when the track deck set up a start state.
void RC9E();
// Deck 10: the analysis definitions, with the stiffness-check analyses under
// option CHST.
void RC10E();
// A message of deck 10's catalogue (1-7; 0 prints them all).
void ADEFER(int code, int value = 0);

// ---------------------------------------------------------------- positions
// Jacket and barge combined into structure 1 (only with the start-state flag set).
void COMBBJ();
// Keeps the structure data and node coordinates of the blocks in UNCOMB, and the
// barge's own element count for the flooding deck (CMBBRG).
void keepUncombinedModel();
// Every structure of the trial-position table (structures 1 and 2) takes
// position set IAPOS; a trailing barge stays where it stands.  The matrices are
// rebuilt from the angles.
void RESETP(int IAPOS, const TrialPositions& table);
// Every structure takes its own column of the given positions (the positions
// read back in the report pass); the matrices are rebuilt from the angles.
void RESETP(const FMatrix<double, 6, 3>& positions);
// The prescribed position of increment IINC of analysis IANAL.
void ROTTRA(int IANAL, int IINC);

// ---------------------------------------------------------------- analysis
// The flotation and upending analysis of a ZIDIV job: every analysis,
// crane-hook combination, flood sequence and increment, a first pass that finds
// and stores the records and a second that prints the reports from them.
void MFLOAT();

// ---------------------------------------------------------------- reports
// Each starts a new page and prints nothing under option NODL.
void PRITLM();
void PRCOMB();
void PRANDF();
void PRHYDF();
// The stability report line of structure NSI for record NUMREC (analyses of
// type 2 only), with its page title and block.
void PRSTRP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);
// The positions of the print nodes on structure NSI at the last increment of an
// analysis.
void PRNODC(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);
// The ballast totals of structure NSI and the state of its flooded members in
// flood sequence ISEQ, at the last increment of an analysis.
void PRMBAL(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);
// The loads of the crane-hook and sea-bed lines of combination ICOM on
// structure NSI, with the totals of each sling group, at the last increment of
// an analysis.
void PRHKSB(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);
// The out-of-balance report line of structure NSI for record NUMREC (analyses of
// type 3 only), with its page title and block.
void PROBRP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI);
// The fluid-ballast elements of every structure and flood sequence: flooded
// compartments, then the free-flooding tubes of the sequence.
void PRFBAL();

}  // namespace osk
