// The launch event catalogues: LBWARN (lead barge and hinge), LEVENT (rocker,
// pitching, rolling, lifting, separation) and WNCHEV (winch).  Each prints its
// message on the listing; LEVENT and WNCHEV also append a text with the current
// step ISTEP to the launch event list.  A number outside the catalogue (0, above
// its range, or below 0) issues every message of the catalogue in turn.
#pragma once

namespace osk {

// Messages 1-14.
void LBWARN(int K);
// Events 1-8.  A and B are integers or 4-character words held in integers
// (wordToInt), as the event needs; C an integer; T a time in seconds.
void LEVENT(int K, int A, int B, int C, double T);
// Events 1-5.
void WNCHEV(int K);

}  // namespace osk
