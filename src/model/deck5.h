// Deck 5: the non-structural elements of each structure (cards NSEn, ELMn), the
// symmetry flags (SYMX, SYMY) and the barge outline (HBWn, HBNn) from which TRAP
// elements are generated.
#pragma once

namespace osk {

// Reads the six sections of deck 5 (elements and barge of structures 1, 2, 3) from
// the reformatted card file on LCARD, appending to the model tables.
void RC5();

// Generates the barge TRAP elements of structure NSTRUC from its barge width and
// barge nodes: three new nodes per inner barge node, one geometric group and
// 3(n-2) elements.
void BETRAP();

// The deck-5 catalogue: message N for structure IS; A3-A5 integer values, R a real
// one shown as the integer part of R + 0.1.
void RC5MSG(int IS, int N, int A3 = 0, int A4 = 0, int A5 = 0, double R = 0.0);

}  // namespace osk
