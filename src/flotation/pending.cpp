#include "flotation/pending.h"

namespace osk {

// not yet implemented: iteration-limit deck of the flotation analysis.
void RC8E() {}

// not yet implemented: structure-position deck of the flotation analysis.
void RC9E() {}

// not yet implemented: analysis-definition deck of the flotation analysis.
void RC10E() {}

// not yet implemented: report of the iteration limits.
void PRITLM() {}

// not yet implemented: report of the jacket and barge combination.
void PRCOMB() {}

// not yet implemented: report of the analysis definitions.
void PRANDF() {}

// not yet implemented: report of the hydrodynamic parameters.
void PRHYDF() {}

// not yet implemented: report of the fluid-ballast elements.
void PRFBAL() {}

// not yet implemented: flotation and upending analysis.
void MFLOAT() {}

}  // namespace osk
