// Tube, beam and prism properties of the structure summary: each routine adds
// its element's contributions to the sums of the structure being summed (STRDAT
// TMASS, TDISP, TMMOM, TDMOM, TINER) and fills the work area PRPWRK.  The
// argument is the internal element index; the caller checks the element's
// record against the table capacities.
#pragma once

#include "platform/common.h"

namespace osk {

// Tubular member (TUBE): shortened by its end cuts or, with ECCENT, moved to its
// eccentric ends; a length that becomes negative is warned about on the message
// log and the print file and the cuts or eccentricities are neglected for it.
void PRTUBE(int IELEM);
// Tapered I-beam of type code 6, integrated along the member with three Gauss points.
void PPBEAM(int IELEM);
// Prism (PRIS): displaced mass of a right-angled triangular section times its length.
void PRPRIS(int IELEM);

// Whether the header of the tube warnings has been written to the message log.
struct TubeWarningState {
    int headerWritten = 0;
};
OSK_BLOCK(TubeWarningState, TUBWRN);

}  // namespace osk
