/*
 * Finds plot decks on the reformatted card file and prints the numbered plot-deck messages. A deck
 * reader calls findPlotDeck, which lets FNDDCK consume one header line and turns its status into a
 * message; the reader then takes the cards that follow from the same input. The position in that
 * input is the shared state, so the decks are met in file order and are not searched for again.
 * Messages go through printPlotMessage, which looks up a format by number, fills in up to two
 * values and raises the fatal or error count in IOUNIT. The other functions look up four-character
 * words and element ranges.
 */
#include "plotting/plotdecks.h"

#include <array>
#include <string>

#include <algorithm>

#include "jobcontrol/cardfields.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/plotcards.h"

namespace osk {

namespace {

// Deck keys; the position is the deck number.
constexpr std::array<const char*, 40> kDeckKeys = {
    "COOR", "ELEM", "MATE", "GEOM", "ADEL", "ABEL", "HYBE", "GLOB", "TRAC", "RAPR",
    "ELMT", "TRST", "TINT", "HYPC", "NOOP", "CTRL", "CRAN", "XXXX", "XXXX", "XXXX",
    "SIDE", "AIDE", "VIDE", "ESVP", "PLIM", "PLTR", "XXXX", "XXXX", "XXXX", "XXXX",
    "DSPS", "PARS", "DATB", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "NONE",
};
// Must stay the 1-based position of "NONE" in kDeckKeys, because FNDDCK compares it with a
// position found there.
constexpr int kNoneDeck = 40;

// What a message shows: value A or B, as a word or an integer.
enum class Item : unsigned char { None, WordA, WordB, IntA, IntB };

// A format with the values it takes. The order of first and second follows the format and not the
// order of A and B: message 20 prints word B as the deck and then word A.
struct PlotMessage {
    const char* format;
    Item first = Item::None, second = Item::None;
    bool ownTrailer = false;  // messages 1 and 3: no " --CARD IGNORED"
};

// Texts of messages 1-35.
const std::array<PlotMessage, 35> kMessages = {{
    {"(' UNRECOGNISABLE DECK HEADER ',A4/' --DECK IGNORED')", Item::WordA, Item::None, true},
    {"(' UNRECOGNISABLE CARD HEADER ',A2,' IN DECK ',I2)", Item::WordA, Item::IntB},
    {"(' NODE NUMBER EXCEEDS MAXIMUM ALLOWABLE NODE NUMBER'/' --REST OF DECK IGNORED')", Item::None, Item::None,
     true},
    {"(' DECK HEADED ',A4,' HAS BEEN INPUT IN THE WRONG ORDER'/' --DECK IGNORED')", Item::WordB},
    {"(' NEGATIVE NUMBER OF NODES ON CARD IN DECK ',I2)", Item::IntA},
    {"(' ',A4,' OR ',A4,' EXPECTED ON VIDE DECK CARDS')", Item::WordA, Item::WordB},
    {"(' UNRECOGNISABLE SYMBOL ',A4,' IN DECK ',I2)", Item::WordB, Item::IntA},
    {"(' INSUFFICIENT NODAL DATA FOR IMAGE NUMBER',I2)", Item::IntA},
    {"(' INSUFFICIENT NODAL DATA FOR MASK NUMBER ',I2)", Item::IntA},
    {"('MAXIMUM NUMBER OF IMAGES USED-ANYMORE WILL BE IGNORED')"},
    {"(' MAXIMUM NUMBER OF MASKS USED-ANYMORE WILL BE IGNORED')"},
    {"(' INSUFFICIENT DATA FOR 3D MASK. MASK IGNORED')"},
    {"(' MASK NUMBER ',I2,' IS NOT PLANE')", Item::IntA},
    {"(' ELEMENT NUMBER EXCEEDS THE NUMBER OF ELEMENTS OF THE MODEL')"},
    {"(' UNRECOGNISABLE ELEMENT TYPE ',A4)", Item::WordB},
    {"(' INCORRECT COMBINATION OF SYMBOLS ',A4,',',A4)", Item::WordA, Item::WordB},
    {"(' CONTROL FLOODED MEMBERS NOT ALLOWED ON STR2/3')"},
    {"(' MAX 70 NODES ALLOWED FOR OUTPUT AT EACH TIME STEP')"},
    {"(' FILE CARD MISSING IN DECK ',I2)", Item::IntA},
    {"(' DECK ',A4,' DOES NOT EXIST FOR ',A4)", Item::WordB, Item::WordA},
    {"(' STRUCTURE DOES NOT EXIST IN DECK ',I2)", Item::IntA},
    {"(' ROCKER ARM NOT ALLOWED ON STR1/3')"},
    {"(' NXTR CARD NOT APPLICABLE IN DECK 26')"},
    {"(' SYMBOL ',A4,' NOT ALLOWED ON CARD HEADED ',A4,' IN DECK 26')", Item::WordA, Item::WordB},
    {"(' SYMBOL ',A4,' NOT ALLOWED ON CARD HEADED ',A4,' IN DECK 25')", Item::WordA, Item::WordB},
    {"(' THE ',A4,' IMAGE HAS NOT BEEN DEFINED IN DECK 21-23')", Item::WordA},
    {"(' NO TIME SEQUENCE NOS ON PLOT CARD PSEQ IN DECK 26')"},
    {"(' POSITION IDENTIFIER ',A4,' INVALID WHEN ROCKER-PIN AXIS SYSTEM UNDEFINED')", Item::WordA},
    {"(' WIDTH IS NOT READ OR EQUALS 0 ')"},
    {"(' CHECK COORDS OF THE FRAME :'/' FRAME LIMITS EXCEED THESE FOR THE DEVICE CHOSEN'/' OR MIRROR THE FRAME')"},
    {"(' TIME HISTORY SEQUENCE NUMBER MISMATCH'/' (IREC=',I4,' ITIME=',I4,')'/'----REFER TO CLIENT SUPPORT----')",
     Item::IntB, Item::IntA},
    {"(' OPTIONS ZIDIV OR DEZEVE ARE NOT ON')"},
    {"(' SYMBOL NUMBER IS OUTSIDE THE SET (1,2,3,4,5,6)')"},
    {"(' NUMBER OF GRAPHS (ASKED BY THE USER) MUST BE 1 OR 6')"},
    {"(' MAX 100 TABULATION CARDS ARE ALLOWED')"},
}};

// The header line of a deck's end.
bool isDeckEnd(const std::string& line) { return line.size() >= 4 && line.compare(0, 4, " END") == 0; }

}  // namespace

// Takes exactly one header per call. A wrong deck is consumed here as well, so the caller's next
// call starts at the header after it.
void FNDDCK(FixedText<4>& DNUM, int& ISTAT, int IDECK, FixedText<4>& KEY) {
    ISTAT = 0;
    std::string line;
    if (!readCardUnit(line)) {
        // The card file ends: no further deck.
        DNUM = "";
        KEY = "";
        ISTAT = 3;
        return;
    }
    const FixedText<14> header(line);
    DNUM = header.slice(5, 6);
    KEY = header.slice(11, 14);
    int position = 0;
    // The first match wins, which matters because "XXXX" fills several places and always yields
    // 18. SIDE stands at index 20 and so gives deck 21.
    for (std::size_t i = 0; i < kDeckKeys.size(); ++i)
        if (KEY == kDeckKeys[i]) {
            position = static_cast<int>(i) + 1;
            break;
        }
    if (position != 0) {
        // Returning without reading on leaves the input at the deck's first card, where the caller
        // continues.
        if (position == IDECK) return;
        if (position == kNoneDeck) {
            ISTAT = 3;
            return;
        }
        ISTAT = 2;
    } else {
        ISTAT = 1;
    }
    // The " END" line is consumed too. If the file ends first the loop stops as well, and ISTAT
    // keeps its 1 or 2; the next call then reports 3.
    while (readCardUnit(line))
        if (isDeckEnd(line)) return;
}

namespace {

// Prints message `number` (1-35, others message 1) under the heading of the
// severity (1 fatal, -1 error, 0 none) and counts it.
void printPlotMessage(int number, int severity, int A, int B) {
    // Severity only changes the heading, the counter and the trailer. A fatal message still
    // returns, so stopping is left to the caller.
    const int unit = IOUNIT.LPRINT;
    if (severity != 0) {
        rf::writeLine(unit, "");
        rf::writeLine(unit, "");
        rf::writeLine(unit, severity > 0 ? " **** FATAL ERROR ****" : " **** ERROR ****");
        if (severity > 0)
            ++IOUNIT.NFATAL;
        else
            ++IOUNIT.NERROR;
    }
    // Keeps the table index in range for plotNote, which passes its number on unchecked.
    if (number < 1 || number > 35) number = 1;
    const PlotMessage& m = kMessages[static_cast<std::size_t>(number - 1)];
    // Both values are also turned into words in advance; the message's Item then picks the word or
    // the integer.
    const FixedText<4> wordA = intToWord(A), wordB = intToWord(B);
    auto item = [&](Item it) -> rf::Out {
        switch (it) {
            case Item::WordA: return rf::Out(wordA);
            case Item::WordB: return rf::Out(wordB);
            case Item::IntA: return rf::Out(A);
            default: return rf::Out(B);
        }
    };
    // Items are evaluated only when the message names them, so Item::None does not reach the
    // default branch, which stands for integer B.
    if (m.first == Item::None)
        rf::write(unit, m.format);
    else if (m.second == Item::None)
        rf::write(unit, m.format, {item(m.first)});
    else
        rf::write(unit, m.format, {item(m.first), item(m.second)});
    if (!m.ownTrailer && severity > 0) rf::writeLine(unit, " --CARD IGNORED");
}

}  // namespace

void PLTMSG(int NUM, int A, int /*X*/, int B) {
    // The sign carries the severity and the size the message: -21 prints message 21 as an error,
    // 21 prints it as fatal, and 0 prints message 1 as a note. A number such as 40 falls back to
    // message 1 but stays fatal.
    const int number = NUM >= 1 && NUM <= 35 ? NUM : NUM <= -1 && NUM >= -35 ? -NUM : 1;
    printPlotMessage(number, NUM > 0 ? 1 : NUM < 0 ? -1 : 0, A, B);
}

void plotNote(int number, int A, int B) { printPlotMessage(number, 0, A, B); }

namespace plot {

bool readPlotCard(PlotCard& card) {
    std::string line;
    // At the end of the file the card is left as it was, so its text must not be used after a
    // false return.
    if (!readCardUnit(line)) return false;
    card.text = line;
    return true;
}

bool deckNumberAccepted(const PlotCard& card, const FixedText<4>& headerNumber, int deck) {
    const FixedText<4> number = card.deckText();
    // A card may leave its deck number blank. Otherwise the comparison is with the text of the
    // header's number and not with the integer deck, which serves only the message.
    if (number.isBlank() || number == headerNumber) return true;
    PLTMSG(2, wordToInt(number.view()), 0, deck);
    return false;
}

bool findPlotDeck(int deck, FixedText<4>& headerNumber) {
    FixedText<4> key;
    int status = 0;
    FNDDCK(headerNumber, status, deck, key);
    // Status 3, the end of the decks, returns false without a message, so an absent deck at the
    // end of the input is no error.
    if (status == 1) PLTMSG(1, wordToInt(headerNumber.view()), 0, 0);
    if (status == 2) PLTMSG(4, 0, 0, wordToInt(key.view()));
    return status == 0;
}

int wordPosition(std::string_view list, const FixedText<4>& word) {
    // Steps through whole words, so a match across two neighbours is impossible. In
    // "GRUPSIM1SIM2SIM3" the word SIM2 starts at offset 8 and gives 3; 0 means not found.
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4)
        if (word == list.substr(i, 4)) return static_cast<int>(i / 4) + 1;
    return 0;
}

// Structures occupy consecutive element numbers. With 100 elements in structure 1 and 40 in
// structure 2, s = 2 gives 101 to 140. An unknown or empty structure gives last below first, so
// loops over the range do nothing.
void elementBlock(int s, int& first, int& last) {
    const int nstruc = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    first = 1;
    last = 0;
    if (s < 1 || s > nstruc) return;
    int before = 0;
    for (int k = 1; k < s; ++k) before += std::max(0, static_cast<int>(STRDAT.NELS(k)));
    first = before + 1;
    // The cap keeps the range inside the element arrays even when the counts add up to more.
    last = std::min(before + std::max(0, static_cast<int>(STRDAT.NELS(s))), model::kMaxElements);
}

int messageWord(std::string_view word) { return wordToInt(word); }

}  // namespace plot

}  // namespace osk
