// Model decks 1-4: nodes (NODE), structural members (STRE), material groups (MATE)
// and geometric groups (GEOM), read from the reformatted card file on LCARD.
#pragma once

#include "model/cardread.h"

namespace osk {

// Whether deck 2 takes an element card into the element table: its type (field 2) is
// TUBE or blank.  The card is its record of the reformatted card file.
bool elementTableTakes(const model::CardDecoder& card);

// Deck 1: rewinds the card file, reads the node cards into NODTAB.
void RC1();
// Deck 2: the structural members of structure 1 into ELMTAB, ELMREF and LOADET.
void RC2();
// Deck 3: the material groups into MATTAB, then resolves the elements' materials.
void RC3();
// Deck 4: the geometric groups into GEOTAB, then resolves the elements' geometries.
void RC4();

// The deck-2 catalogue: message N for structure IS (only message 1 is used).
void RC2MSG(int IS, int N);

}  // namespace osk
