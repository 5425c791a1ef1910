#include "jobcontrol/mainpr.h"

namespace osk {

// not yet implemented: the main program and its dispatch come with the job control.
void MAINPR() {}

}  // namespace osk
