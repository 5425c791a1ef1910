// Cables, slings, crane hooks and hard points: the cable deck (deck 14) with its
// checks and report, and the cable forces and stiffness of a structure for one
// crane-hook combination.
#pragma once

#include <cstdint>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

inline constexpr int kMaxHookCombinations = 100;
inline constexpr int kMaxCableLines = 500;
inline constexpr int kMaxCharacteristics = 50;

// Line types (LTYPE).
enum CableLineType : std::int32_t { kLineForce = 1, kLineWinch = 2, kLineElastic = 3, kLineNonLinear = 5 };
// Characteristic types (CHTYPE).
enum CableCharacteristic : std::int32_t { kCharPolynomial = 1, kCharSeaBedSpring = 2 };

// The cable block.  Input part, written by the deck reader: the lines of
// combination c are LFIRST(c) .. LFIRST(c) + NLCOMB(c) - 1.
//   LREC(1..7, i): structure and node (internal index) of end 1; structure and
//   node of end 2 (structure 0 = fixed in space, node 0 = none); characteristic
//   (non-linear lines); number of lines of the line's sling group; sling number.
//   LREAL(1..9, i): force, winch tension or stiffness; unstretched length; fixed
//   end-2 position, force direction, or the hook position of a sling line (the
//   anchor of a sea-bed spring once it has one); sling load; load direction.
// Result part, written by CCRANE: the cable force kind itself is FRCSUM.HAWF.
struct CabtabBlock {
    std::int32_t NHCOMB = 1;
    std::int32_t NLINES = 0;
    FArray<std::int32_t, kMaxHookCombinations> LFIRST;
    FArray<std::int32_t, kMaxHookCombinations> NLCOMB;
    FArray<std::int32_t, kMaxHookCombinations> NSBSPR;  // non-linear lines on sea-bed springs
    FArray<std::int32_t, kMaxCableLines> LTYPE;
    FMatrix<std::int32_t, 7, kMaxCableLines> LREC;
    FMatrix<double, 9, kMaxCableLines> LREAL;
    FArray<std::int32_t, kMaxCharacteristics> CHTYPE;
    FMatrix<double, 6, kMaxCharacteristics> CHPAR;
    // 1 when the card's node of end 1 (row 1) or end 2 (row 2) could not be
    // found: LREC then keeps the user number, which is never used as an index.
    FMatrix<std::int32_t, 2, kMaxCableLines> nodeMissing;

    FArray<FMatrix<double, 6, 6>, 3> HAWSTF;  // cable stiffness per structure
    FArray<FMatrix<double, 6, 6>, 3> HAWGST;  // its geometric moment part alone
    FMatrix<double, 6, kMaxCableLines> HAWTEN;  // force on end 1 (1-3) and end 2 (4-6)
    FArray<FMatrix<double, 3, 3>, kMaxCableLines> LSTIF;  // line stiffness, global axes
    double CBENER = 0.0;  // elastic energy of the linear cables and sea-bed springs
    // 1 when the last call that applied line i found both its ends on the
    // structure of the call: held inside it, the line moves nothing.
    FArray<std::int32_t, kMaxCableLines> heldInside;
};
OSK_BLOCK(CabtabBlock, CABTAB);

// Reads deck 14 from LCARD, echoes it on LPRINT and fills CABTAB.
void RC14();

// Deck-14 message ICODE (1-13) with section ISEC (1 card checks, 0 the check of
// the flotation analyses).  Codes 1 and 3 print the marker under integer field
// IVAL (1-4) of the card echo above; code 2 under field 1, code 8 under the
// keyword.  IVAL is the number the text shows for codes 4, 5, 7, 9 (with IVAL2
// the analysis) and 10; XVAL the time step of code 13.
void CHKCRN(int ISEC, int ICODE, int IVAL = 0, int IVAL2 = 0, double XVAL = 0.0);

// The deck report: characteristics and attachments.
void PRCABL();

// Cable forces on structure NSI (1-3) for crane-hook combination ICOM: FRCSUM.HAWF,
// the stiffness HAWSTF and HAWGST, the line results HAWTEN, LSTIF and CBENER.
void CCRANE(int NSI, int ICOM);

}  // namespace osk
