#include "feminput/pending.h"

#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

// not yet implemented: FEM-file conversion.  Until it exists no final input can be
// assembled, so the run is told so and ends in its end block instead of reading
// cards from an input that was never opened.
void FEMCNV(int /*scriptUnit*/) {
    rf::write(IOUNIT.LPRINT, "(1X,A,I8)", {" ***** COULD NOT OPEN FINAL INPUT FILE. ERROR CODE:", rf::kFileNotFound});
    rf::write(IOUNIT.LPRINT, "(1X,A)", {" ***** THE FEM-FILE CONVERSION (CONV ON THE JOB CARD) IS NOT AVAILABLE"});
    ++IOUNIT.NFATAL;
}

// not yet implemented: copies the input to the unit, commenting out JINP, NINP and MINP cards.
void CPYINP(std::string_view /*name*/, int /*unit*/) {}

}  // namespace osk
