// The catalogue of numbered modelling messages.
#pragma once

#include <string_view>

namespace osk {

// Prints modelling message N (1-18; any other number is taken as 1) on the listing
// and raises the counter of its severity.  ICTX is the context: 0, or the module
// (1 DEZEVE, 2 ZIDIV, 3 visualisation), shown as a letter in the header of
// messages 1-6.  A3-A5 are integer values of the text, R a real one.  Message 18
// (fatal) names structure A3 whose mass, centre or inertia is not a finite number.
// Message 13 (a valve's wall node off the wall of element A3) names, when A4 is 1
// (flood) or 2 (vent), that valve, its wall node A5 and the member NAME.
void MODMSG(int ICTX, int N, int A3 = 0, int A4 = 0, int A5 = 0, double R = 0.0, std::string_view NAME = {});

}  // namespace osk
