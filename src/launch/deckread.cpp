#include "launch/deckread.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk::launch {

DeckSection::DeckSection(int deck) {
    const bool reformatted = JOBCOM.NEWFRM >= 2;
    std::string header;
    for (;;) {
        if (!readCardUnit(header)) {
            word_ = "NONE";  // past the end of the card file: the section is absent
            return;
        }
        if (!reformatted || headerDeck(header) == deck) break;
    }
    header.resize(std::max<std::size_t>(header.size(), 14), ' ');
    word_ = std::string_view(header).substr(10, 4);
    // The model's section reader reads the header once more and then the cards.
    rf::backspace(IOUNIT.LCARD);
    cards_.emplace();
}

int truncateToInt(double v) {
    if (!(std::fabs(v) < 2147483647.0)) return std::isnan(v) ? 0 : (v < 0 ? -2147483647 : 2147483647);
    return static_cast<int>(v);
}

}  // namespace osk::launch
