// Reading the cards of the plot decks from the reformatted card file (internal to
// the plot-deck readers).
#pragma once

#include <string_view>

#include "jobcontrol/cardfields.h"
#include "platform/fixedtext.h"

namespace osk::plot {

// One card: columns 1-4 lead word (" END" on a deck's last card), 5-6 deck
// number as text, 7-10 keyword, then the card's data.
struct PlotCard {
    Card text;
    FixedText<4> lead() const { return text.slice(1, 4); }
    FixedText<4> deckText() const { return text.slice(5, 6); }
    FixedText<4> keyword() const { return text.slice(7, 10); }
    bool last() const { return lead() == " END"; }
};

// Reads the next card of the card input; false at the end of the file.
bool readPlotCard(PlotCard& card);

// The deck-number check of a card: its columns 5-6, when not blank, must hold the
// deck-header's number, else message 2 (fatal) and false.  The card pre-processor
// writes its cards with these columns blank.
bool deckNumberAccepted(const PlotCard& card, const FixedText<4>& headerNumber, int deck);

// Reads the cards of a deck through its " END" card (or the end of the file) and
// hands each card that passes the deck-number check to handle, which returns false
// to stop reading.
template <class Handle>
void readDeckCards(int deck, const FixedText<4>& headerNumber, Handle handle) {
    PlotCard card;
    while (readPlotCard(card)) {
        if (deckNumberAccepted(card, headerNumber, deck) && !handle(card)) return;
        if (card.last()) return;
    }
}

// Finds the deck with FNDDCK; status 1 gives message 1 (with the deck-number
// text), status 2 message 4 (with the key).  True when the deck is there.
bool findPlotDeck(int deck, FixedText<4>& headerNumber);

// Position (1-based) of the word among the 4-character words of the list, 0 when none.
int wordPosition(std::string_view list, const FixedText<4>& word);

// First and last internal element of structure s (an empty block for a structure
// outside 1..NSTRUC).
void elementBlock(int s, int& first, int& last);

// A 4-character word held in an integer, for the messages.
int messageWord(std::string_view word);

}  // namespace osk::plot
