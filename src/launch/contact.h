// The jacket on the barge: rocker operation and separation, friction and winch,
// the contact constraints on the equations of motion, and what the solution
// gives back (rocker reaction, contact reactions, local accelerations).
#pragma once

namespace osk {

// Contact states, locks, events and moves of the jacket on the barge, once per
// step at the start of the predictor evaluation.
void CTNDOF();
// Winch state and force, dynamic friction as row operations on the equations;
// clears the rocker coupling words in every evaluation.
void FRKSHN();
// The rocker arm into the lead barge's equations and, while the jacket is on the
// barge, the contact constraints with the specified relative acceleration ASPEC.
void APPBC();
// Rocker rotation acceleration, its reaction at the pin (RREACT) and the
// acceleration of its centre (ACCRP).
void CRREAC();
// Contact reactions REACTF between jacket and lead barge and the first
// connection's forces.
void CREACT();
// Relative acceleration RACC at the pin and the jacket's and lead barge's
// accelerations moved from the pin in pin axes to their centres in global axes.
void CLOCSY();
// The solved accelerations into each structure's acceleration 6-vector.
void CPYACC();
// Debug print of the jacket track relative to the pin (mode 1 or 2, printed only).
void CHLINC(int mode);

}  // namespace osk
