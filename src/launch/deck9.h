// Deck 9: the start state of a launch analysis and its message catalogue.
#pragma once

namespace osk {

// Messages of deck 9 (1-14; any other number prints them all).
inline constexpr int kRc9Messages = 14;

// Deck 9: positions, velocities and accelerations of the structures, the rocker
// rotation, the rocker arms and the load cases; builds the structure matrices
// and the rocker mass model.
void RC9();
// Message `number` of deck 9 with its kind and values: a line of five asterisks,
// the header " **** INPUT DATA ERROR C9. kk/nn ****" (WARNING for message 10) and
// the text; one error (message 10: one warning).
void RC9ERR(int kind, int number, int a, int b);

}  // namespace osk
