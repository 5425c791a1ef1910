// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Iteration-limit deck of the flotation analysis.
void RC8E();
// Structure-position deck of the flotation analysis.
void RC9E();
// Analysis-definition deck of the flotation analysis.
void RC10E();
// Report of the iteration limits.
void PRITLM();
// Report of the jacket and barge combination.
void PRCOMB();
// Report of the analysis definitions.
void PRANDF();
// Report of the hydrodynamic parameters.
void PRHYDF();
// Report of the fluid-ballast elements.
void PRFBAL();
// Flotation and upending analysis.
void MFLOAT();

}  // namespace osk
