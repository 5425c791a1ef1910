// The jacket and the rocker placed from the barge and the relative state while the
// jacket rests on the barge, and the start state of a launch on a barge.
#pragma once

namespace osk {

// The jacket's global position, angles, matrix and velocity, the present track
// positions, the rocker-pin axes DEFLT and the pin position RPIN from the barge
// state, the operational pin, the contact kind and RPOSN, RVEL.
void CPVJRP();
// The rocker's centre position and angles (POSNRP), velocity (VELRP) and matrix
// from the barge, DEFLT, RPIN and the rocker rotation; nothing while NROKIN or
// the start-state flag is 0.
void CPVROK();
// The start state of a launch on a barge: the pin table RPST and the pin
// positions, the barge's centre state, the jacket's relative state, NROLL, the
// operational pin and the first contact reactions.  Nothing without launch data.
void INISTA();

}  // namespace osk
