// One section of the reformatted card file as the launch decks read it: the
// header record with its word in columns 11-14 (NONE for a section without
// cards), then the cards, the last one marked END in columns 1-4.
#pragma once

#include <optional>
#include <string_view>

#include "model/cardread.h"
#include "platform/fixedtext.h"

namespace osk::launch {

class DeckSection {
public:
    // Reads the header record of deck `deck` (its number as the card file prints
    // it: 71-73 for the sub-decks of deck 7).  In the reformatted card file the
    // records before that deck's header are passed over, so a deck that an
    // earlier reader left unread does not stand in for this one; the old layout
    // reads the next record as it stands.  Past the end of the card file the
    // section is absent (NONE).
    explicit DeckSection(int deck);

    const FixedText<4>& word() const { return word_; }
    // Reads the next card (blank-padded or cut to 132 columns); false once the
    // section has ended.  A header of NONE has none.
    bool next() { return cards_ && cards_->next(); }
    std::string_view card() const { return cards_->card(); }
    FixedText<4> keyword() const { return FixedText<4>(card().substr(6, 4)); }
    // The card just read was the last of the section.
    bool last() const { return !cards_ || !cards_->hasCards(); }

private:
    FixedText<4> word_;
    std::optional<model::CardSection> cards_;
};

// Truncation of a real toward zero to an integer, limited to the integer range.
int truncateToInt(double v);

}  // namespace osk::launch
