// Routines of this subsystem that the main program calls and that are not yet
// implemented: each placeholder does nothing.
#pragma once

namespace osk {

// Launch deck 7 (tracks, rocker pins, winch, friction, hinge); sets ISTAFL.
void RC7();
// Launch deck 8 (element error limits).
void RC8();
// Launch deck 9 (start positions); sets NLCASE.
void RC9();
// Launch deck 10 (time integration).
void RC10();
// Launch deck 12 (print nodes and switches).
void RC12();
// Report of the launch input.
void PRLDAT();
// Report of the user-requested node positions.
void PRUNOD();
// Start state of the launch.
void INISTA();
// Time-domain simulation of the launch.
void MDYNAM();
// Step to the next load case (advances ILCASE, rewinds the card file).
void NXTANL();
// The timing of the event summary from the time segments: start step, start time and
// the time step of the first segment (0 until the launch decks exist).
void launchEventTiming(double& startStep, double& startTime, double& firstTimeStep);

}  // namespace osk
