// Page heading of the listing, the banner set-up and the column headings of the
// model reports.
#pragma once

#include "frame/textconv.h"
#include "platform/common.h"
#include "platform/fixedtext.h"

namespace osk {

// Length of the heading line that starts every page after the first.
constexpr std::size_t kHeadingLength = 81;

struct PageHeadState {
    int firstCallDone = 0;         // PAGHDR has made its first (silent) call
    FixedText<kHeadingLength> HEADLN;  // heading line, blank until PRTHED mode 1
};
OSK_BLOCK(PageHeadState, PAGCOM);

// First call: initialisation only (the run title is blanked).  Every later call
// starts a new page: a form feed followed by the heading line, then an empty line.
// Every call blanks the job identification word of JOBCOM.
void PAGHDR();

// Mode 1 (and any mode other than 2-5): the banner page on the unit, the heading
// line, and the run date and time of JOBCOM.  Modes 2-5: the column heading of the
// coordinate, element topology, material and geometry reports on the unit.
void PRTHED(int unit, int mode);

// The program identification of the banner: name (20), title (100), program id
// (10), implementation update (10), special notes (100), release date (11).  Also
// sets the version text PRGVTX of JOBCOM.
void PRGVER(TextOut name, TextOut title, TextOut programId, TextOut update, TextOut notes, TextOut releaseDate);

}  // namespace osk
