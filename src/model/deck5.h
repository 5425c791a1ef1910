// Deck 5: the non-structural elements of each structure (cards NSEn, ELMn), the
// symmetry flags (SYMX, SYMY) and the barge outline (HBWn, HBNn) from which TRAP
// elements are generated.
#pragma once

namespace osk {

namespace model {
class CardDecoder;
}

// The most nodes a barge nodes card (HBNn) lists.
constexpr int kMaxBargeNodes = 12;

// Reads the six sections of deck 5 (elements and barge of structures 1, 2, 3) from
// the reformatted card file on LCARD, appending to the model tables.
void RC5();

// Generates the barge TRAP elements of structure NSTRUC from its barge width and
// barge nodes: three new nodes per inner barge node, one geometric group and
// 3(n-2) elements.
void BETRAP();

// A barge width card's width that makes no outline (none, or too small).
bool bargeWidthRefused(double width);

// The node numbers of a barge nodes card as given, and how many stand before the
// first 0 (the list the outline takes).
int bargeNodesOnCard(model::CardDecoder& card, int (&nodes)[kMaxBargeNodes]);

// The axes of a barge outline from its first three nodes (internal indexes): u
// along b1-b2, side normal to the plane of the three, both unit vectors.  False
// when the three give no plane (coincident or, to single precision, in line): the
// outline then makes no elements.  An outline that makes them uses its inner
// nodes, the second to the last but one, and the nodes it generates.
bool bargeAxes(int b1, int b2, int b3, double (&u)[3], double (&side)[3]);

// The deck-5 catalogue: message N for structure IS; A3-A5 integer values, R a real
// one shown as the integer part of R + 0.1.
void RC5MSG(int IS, int N, int A3 = 0, int A4 = 0, int A5 = 0, double R = 0.0);

}  // namespace osk
