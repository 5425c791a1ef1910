// The auxiliary items of a picture: crane-hook lines, rocker arms, launch tracks,
// output nodes and control-flooded members.
#include "plotting/imagedriver.h"

namespace osk {

// not yet implemented: the crane-hook list of structure IS.
void CPCRAN(int, int) { CHKLST.NCHLDS = 0; }
// not yet implemented
void PLCRAN(int) {}
// not yet implemented
void PLRKGM(int) {}
// not yet implemented
void PLTRAK(int) {}
// not yet implemented
void PLNOOP(int) {}
// not yet implemented
void PLCFMB(int, int) {}

}  // namespace osk
