// The card pre-processor: classifies every data card by its keyword and writes the
// accepted cards deck by deck, behind generated header cards, to the reformatted
// card file that the deck readers read.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "jobcontrol/cardfields.h"
#include "platform/common.h"
#include "platform/farray.h"
#include "platform/fixedtext.h"

namespace osk {

constexpr int kDeckCount = 30;

// Codes of the classified-card scratch (unit NSD2: code, 132-character card).
constexpr int kCodePrelim = 0;
constexpr int kCodeComment = -1;
constexpr int kCodePrevious = -2;      // part of the job the restart file already holds
constexpr int kCodeUnrelated = -3;     // deck the current module does not read
constexpr int kCodeIncorrect = -4;     // continuation with no card to continue
constexpr int kCodeUnrecognised = -5;  // keyword not recognised

// Statistics counters, by position.
enum ReformStat : int {
    kStatComments = 1, kStatPrevious, kStatUnrelated, kStatIncorrect, kStatUnrecognised, kStatPrelim, kStatAccepted
};

// Code of a client model card of a new run: an accepted card of no deck, copied
// onto NSD9 for the client-card reader.
constexpr int kCodeClient = kDeckCount + 1;

// Keywords of the client's model cards, as bits of RFMCOM.clientKinds.
enum ClientKind : unsigned {
    kClientUnits = 1, kClientJoint = 2, kClientGroup = 4, kClientSection = 8, kClientSmem = 16,
    kClientDefaults = 32, kClientMember = 64, kClientNonstr = 128
};
// The client keyword a raw card starts with in column 1, 0 for none.
unsigned clientCardKind(std::string_view card);

struct ReformState {
    FArray<int, 7> NSTATS;               // by ReformStat
    FArray<int, kDeckCount> NDFRST;      // number of the deck's first accepted card
    FArray<int, kDeckCount> NDLAST;      // number of its last accepted card
    FArray<int, kDeckCount> NDCNT;       // its count of accepted cards
    int clientCards = 0;                 // client model cards copied onto NSD9
    unsigned clientKinds = 0;            // their keywords, by ClientKind
    // Image titles: the numbers of the title lines of accepted TITL cards (the line
    // after each), and of the accepted TITL cards that have none (a preliminary card
    // or the end of the input follows them), in increasing order.
    std::vector<int> titleLines;
    std::vector<int> untitledCards;
    // The flooding cards of a continuation with option CONF, which takes the
    // flooding from the restart file: listed as of the previous analysis, read by
    // no deck reader.
    int confFloodingCards = 0;
};
OSK_BLOCK(ReformState, RFMCOM);

// The deck table.
struct DeckInfo {
    int printedNumber;     // 1, 2, ..., 51, 52, ...
    const char* header;    // header word
    int group;             // 1 model, 2 set-up, 3 analysis, 4 plots
    unsigned emptyModules; // bit m-1 set: module m writes a NONE header for it when empty
};
const DeckInfo& deckInfo(int deck);  // deck 1..30

// Module index of the run: 1 DEZEVE, 2 ZIDIV, 3 DUMVO, 4 DUMVO with FLTE.
int reformModule();

// A deck of the master card table, the group its cards belong to and the modules
// that accept them.
struct Classification {
    int deck = 0, group = 0;
    unsigned modules = 0;
};

// The classifier's memory from card to card.
struct ClassifyState {
    int stage = 0;                    // the restart stage the cards are judged for
    int previousCode = kCodePrelim;   // code of the card before (a comment/preliminary: none to continue)
    int previousDeck = 0;             // the deck of its row, 0 for none
    bool haveContext = false;
    Classification context;
    char separator = ',';
};

// The card pre-processor's classification of the lines of an input, one after
// another: each line goes to keep with its code (a deck 1-30, a client card or one of
// the negative codes), in the order of the lines.  A TITL card waits for the line
// after it, which may be its title line.  One rule for the run that reads an input and
// for the conversion that writes one.
class CardClassifier {
public:
    using Keep = std::function<void(int line, int cls, const Card& card, int code)>;
    // A client model card of a new run (line, card with its TABs expanded, its kind).
    using Client = std::function<void(int line, const Card& card, unsigned kind)>;

    // stage: the restart stage the cards are judged for.  listing: the title lines and
    // the TITL cards without one are noted in RFMCOM and warned of on the listing.
    CardClassifier(int module, int stage, Keep keep, Client client = nullptr, bool listing = false);
    // The next line (numbered from 1) and its class (RCPRE's classes).
    void line(int cls, Card card);
    // The end of the input: a TITL card still waiting has no title line.
    void finish();

private:
    struct Held {
        int line = 0, cls = 0, code = 0;
        Card card;
    };
    void untitled(const Held& t);
    int clientCode(Card& card);

    int module_;
    ClassifyState state_;
    Keep keep_;
    Client client_;
    bool listing_;
    int line_ = 0;
    std::optional<Held> titl_;
    bool afterPictures_ = false;  // the last data card is one of the pictures decks
};

void REFORM();
// Normalises a card in place: TABs expanded, the card shifted so that its first
// non-blank character in columns 1-18 stands in column 1.
void CRDNRM(Card& card, int length);
// Reports a wrong deck header (kind 1), an unrecognised card header (kind 2) or
// both (any other kind); each report counts one fatal error.
void CKDKHD(std::string_view word, int kind, std::string_view expected, int deck);

// The deck number of a header record of the reformatted card file (a number in
// columns 1-6, columns 7-10 blank), or 0 for any other record.
int headerDeck(std::string_view record);

}  // namespace osk
