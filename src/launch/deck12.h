// Deck 12: the print nodes, the print switches and interval of the per-step
// results, the load factors and tolerances of the load generation; and the
// launch input reports.
#pragma once

namespace osk {

// Deck 12 with its defaults and end step (switch conversion, NODVAL and THSTOR).
void RC12();
// Warnings of deck 12: 1 the 70-node limit, 2 an invalid switch number (the value
// shown); any other number prints both.  Each counts one warning.
void CHKPRN(int structure, int number, int value, int a = 0, int b = 0, int c = 0);
// The input data of the analysis as held after all decks (option PRED; restart
// runs add the global parameters and the structure properties).
void PRLDAT();
// The print nodes with their start positions, 18 to a page.
void PRUNOD();

}  // namespace osk
