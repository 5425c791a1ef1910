// Services shared by the plot-deck readers: finding a deck on the reformatted
// card file and the numbered plot-deck messages.
#pragma once

#include "platform/fixedtext.h"

namespace osk {

// Reads one deck-header line from the card input.  DNUM receives the deck number
// as text (columns 5-6), KEY the deck key (columns 11-14).  ISTAT: 0 the key of deck
// IDECK (the input stands on the deck's first card); 1 an unknown key and 2 another
// deck's key (in both cases the deck has been skipped through its " END" line);
// 3 the key NONE or the end of the card file (nothing further is read).
void FNDDCK(FixedText<4>& DNUM, int& ISTAT, int IDECK, FixedText<4>& KEY);

// Prints plot-deck message |NUM| (1-35; others print message 1).  NUM > 0 is a
// fatal error, NUM < 0 an error, NUM = 0 a note without heading or count.  A and B
// are the values the message shows: integers, or 4-character words held in the
// integer (wordToInt).  X is not used.
void PLTMSG(int NUM, int A, int X, int B);
// Prints message `number` as a plain note: no heading, no count, no trailer.
void plotNote(int number, int A = 0, int B = 0);

// The plot-deck readers, run once in the plot pass before the plot loop: deck 21
// (element symbols), 22 (auxiliary items), 23 (masking plates), 24 (viewport).
void RC21();
void RC22();
void RC23();
void RC24();

// The image-selection decks 25 and 26: IPLFLG 0 on the first call, 1 on every
// further call.  Returns 1 with a plot request in PLTCOM, 2 when no deck is left.
void RC25(int& IPLFLG);
// The automatic scale from the extents of a measuring pass: SCALEF, XAVG, ZAVG.
// Scale and centre stay when the pass measured nothing or the frame has no extent.
void autoScale();

}  // namespace osk
