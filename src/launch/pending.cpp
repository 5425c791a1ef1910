#include "launch/pending.h"

namespace osk {

// not yet implemented: launch records.
void NODREC() {}
void TIMHIS(int, int) {}

// not yet implemented: the ballast record of the time-history scratch.
void writeBallastRecord(int) {}

}  // namespace osk
