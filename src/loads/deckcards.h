// Reading the environment decks (6, 11, 15) from the card unit: the header record
// with its word in columns 11-14, then data cards with the end marker in columns
// 1-4, two echo characters in 5-6 and the keyword in 7-10, the last card of the
// deck marked " END".  Values are taken in fixed columns or, under a comma-form
// JOB card, one per comma-separated field.
#pragma once

#include <string>
#include <string_view>

#include "platform/fixedtext.h"

namespace osk::loads {

class DeckCards {
public:
    // Reads the header record of the deck.  In the reformatted card file (input
    // versions from 6.0 on) the records of decks before it that no reader took are
    // passed over; the end of the file gives an absent deck (NONE).
    explicit DeckCards(int deck);
    const FixedText<4>& header() const { return header_; }
    // NONE: a deck the input lacks.
    bool absent() const { return header_ == "NONE"; }
    // True for the deck's own header word or NONE; any other word draws input
    // message 3, naming both as expected.
    bool headerAccepted(std::string_view word) const;
    // Reads the next card (blank-padded or cut to 132 columns); false once the
    // card marked END has been read, or at the end of the file.
    bool next();
    std::string_view card() const { return card_; }
    FixedText<4> endMarker() const { return FixedText<4>(card_.substr(0, 4)); }
    FixedText<2> echoChars() const { return FixedText<2>(card_.substr(4, 2)); }
    FixedText<4> keyword() const { return FixedText<4>(card_.substr(6, 4)); }

private:
    FixedText<4> header_;
    bool more_ = true;
    std::string record_;
    std::string card_;
};

// Prints the deck's heading on the listing: "     DECK n", "     -----" and an
// empty line after an empty line.
void deckTitle(int deck);

}  // namespace osk::loads
