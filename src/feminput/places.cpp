// The element places of the final input: the lines a conversion writes to it are
// classified as the run that reads it classifies its cards, so that an element card
// gets the place that deck 2 gives it in the element table.
#include <optional>
#include <string>

#include "feminput/femcommon.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "model/cardread.h"
#include "model/decks14.h"
#include "model/ecctab.h"
#include "platform/common.h"

namespace osk {

namespace {

constexpr int kElementDeck = 2;

struct PlaceCount {
    int unit = 0;                               // the final input's unit, 0 when none is counted
    std::optional<CardClassifier> classifier;
    int lines = 0;                              // lines written so far
    int placedLine = 0;                         // the last line that took a place
};
OSK_BLOCK(PlaceCount, FEMPLC);

// An element card of deck 2 takes the next place when deck 2 takes it into the table:
// it is read from its record of the reformatted card file, behind six columns.
void keep(int line, int /*cls*/, const Card& card, int code) {
    if (code != kElementDeck) return;
    std::string record = "      " + std::string(trimRight(card.view()));
    record.resize(model::kCardLength, ' ');
    if (!elementTableTakes(model::CardDecoder(record))) return;
    ++FEMCNT.elementCards;
    FEMPLC.placedLine = line;
}

}  // namespace

void fem::countPlaces(int unit) {
    FEMPLC = PlaceCount{};
    if (unit == 0) return;
    FEMCNT.elementCards = 0;
    FEMPLC.unit = unit;
    // The model of the final input is read from its decks (stage 0).
    FEMPLC.classifier.emplace(reformModule(), 0, keep);
}

void fem::noteLine(int unit, std::string_view line) {
    PlaceCount& p = FEMPLC;
    if (unit != p.unit || !p.classifier) return;
    ++p.lines;
    const Card card(line);
    p.classifier->line(inputLineClass(card), card);
}

int fem::placeOfLastLine() {
    const PlaceCount& p = FEMPLC;
    return p.classifier && p.lines > 0 && p.placedLine == p.lines ? FEMCNT.elementCards : 0;
}

}  // namespace osk
