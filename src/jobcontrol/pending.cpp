#include "jobcontrol/pending.h"

namespace osk {

// not yet implemented: reads the model part of the restart file.
void RDRSTM() {}

// not yet implemented: reads the full restart file.
void RDRST() {}

// not yet implemented: writes the model part of the restart file.
void WRRSTM() {}

// not yet implemented: writes the full restart file.
void WRRST() {}

}  // namespace osk
