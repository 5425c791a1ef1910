#include "launch/pending.h"

namespace osk {

// not yet implemented: launch records.
void NODREC() {}
void TIMHIS(int, int) {}

// not yet implemented: member flooding.
void CFTUBE(int, int, int& ICODE, int) { ICODE = 0; }
void CFVTUB(int, int, int, int& ICODE) { ICODE = 0; }
void CFBOPV() {}
void CFIINV() {}
void CFINTE() {}
void VTUBWR(int, int) {}
void VTUBPR() {}
void writeBallastRecord(int) {}

}  // namespace osk
