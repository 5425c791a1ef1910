#include "launch/pending.h"

namespace osk {

// not yet implemented: launch records.
void NODREC() {}
void TIMHIS(int, int) {}
// not yet implemented: connection axes, barge composite centre and hinge nodes.
void CABCCG() {}
void launch::CONCON() {}
void CHIMNE(int) {}
// not yet implemented: track positions and lead-barge impact.
void HMOMON(int) {}
// not yet implemented: rocker operation and separation.
void CTNDOF() {}
// not yet implemented: friction and winch forces.
void FRKSHN() {}
// not yet implemented: rocker boundary conditions.
void APPBC() {}
// not yet implemented: reactions and local accelerations.
void CRREAC() {}
void CREACT() {}
void CLOCSY() {}
void CPYACC() {}
// not yet implemented: track reactions in rocker-pin axes.
void CHLINC(int) {}

// not yet implemented: the ballast record of the time-history scratch.
void writeBallastRecord(int) {}

}  // namespace osk
