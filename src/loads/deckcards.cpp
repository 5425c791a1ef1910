/*
 * Steps through one input deck on the card unit. The constructor finds the header record and keeps
 * its word, then next() loads one card at a time into a fixed-width buffer that the column
 * accessors cut up. Both share more_, so an absent deck yields no cards.
 */
#include "loads/deckcards.h"

#include <algorithm>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk::loads {

namespace {
constexpr std::size_t kCardLength = 132;
}

DeckCards::DeckCards(int deck) : card_(kCardLength, ' ') {
    const bool reformatted = JOBCOM.NEWFRM >= 2;
    std::string header;
    for (;;) {
        if (!readCardUnit(header)) {
            more_ = false;
            header_ = "NONE";
            return;
        }
        if (!reformatted || headerDeck(header) == deck) break;
    }
    header_ = header.size() > 10 ? std::string_view(header).substr(10, 4) : std::string_view();
}

bool DeckCards::headerAccepted(std::string_view word) const {
    if (absent() || header_ == word) return true;
    MSGINP(3, wordToInt(word), wordToInt("NONE"));
    return false;
}

bool DeckCards::next() {
    if (!more_) return false;
    if (!readCardUnit(record_)) {
        more_ = false;
        return false;
    }
    const std::size_t n = std::min(record_.size(), kCardLength);
    // Keeps card_ at exactly 132 characters whatever the record length, so the fixed-column substr
    // calls stay in range.
    card_.replace(0, n, record_, 0, n);
    std::fill(card_.begin() + static_cast<std::ptrdiff_t>(n), card_.end(), ' ');
    // The END card itself is still delivered with true; the call after it returns false.
    if (card_.compare(0, 4, " END") == 0) more_ = false;
    return true;
}

void deckTitle(int deck) {
    const int lp = IOUNIT.LPRINT;
    const std::string title = "DECK " + std::to_string(deck);
    rf::writeLine(lp, "");
    rf::writeLine(lp, "     " + title);
    rf::writeLine(lp, "     " + std::string(title.size(), '-'));
    rf::writeLine(lp, "");
}

}  // namespace osk::loads
