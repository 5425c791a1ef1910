// Decks 21 (element symbols) and 22 (auxiliary items).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "plot_fixture.h"
#include "plotting/plotdecks.h"
#include "plotting/pltcom.h"

namespace {

using osk::IOUNIT;
using osk::NELPLT;
using osk::PLTCOM;
using plottest::Lines;

// Runs the deck readers RC21 and RC22 on a card file built by the fixture and checks what they
// leave in the globals: NELPLT per element, the PLTCOM flags, the error counts and the output
// files. The order matters in each case: reset the run state, build the model, open the cards,
// then call the reader, which takes its input from that state and that unit.
class ShapeDeck : public plottest::PlotDeckTest {
protected:
    // Copies the 1-based entries of the model's 14 elements into a 0-based array, so that a case
    // is compared in one step.
    std::array<int, 14> symbols() const {
        std::array<int, 14> s{};
        for (std::size_t e = 1; e <= 14; ++e) s[e - 1] = NELPLT(e);
        return s;
    }
};

TEST_F(ShapeDeck, SymbolsByCard) {
    struct Case {
        const char* name;
        Lines cards;
        // One entry per element, 0 where no card chose it. PLS2 gives 2, and a blank symbol field
        // gives 1.
        std::array<int, 14> symbols;
        // The flag belongs to the structure that owns the marked elements: elements 1-8 set the
        // first, elements 9-14 the second.
        std::array<int, 3> shapesDefined;  // IMAGED(1, s)
        const char* message;               // a listing line that must appear ("" none)
        int errors, fatal;
    };
    // A bad number does not stop its card: in "ELNO 2 15 4" the 15 exceeds the 14 elements and is
    // reported, yet 2 and 4 are both marked. Group cards use user numbers, not table positions:
    // MAGP 8 finds elements 1 and 2 through the second material entry. Geometry 99 matches nothing
    // and gives no message. Empty braces for the symbols mean that all 14 stay 0.
    const Case cases[] = {
        {"SIM2 PLS2 TUBE: the tubes of structure 2", {"SIM2 PLS2 TUBE"},
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0}, {0, 1, 0}, "", 0, 0},
        {"SIM1 CUBO: type code 2", {"SIM1 PLS4 CUBO"}, {0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"XXXX stands at type code 3", {"SIM1      XXXX"}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"GRUP ELNO 12, 0, 14: element 12 only", {"GRUP PLS3 ELNO   12    0   14"},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0}, {0, 1, 0}, "", 0, 0},
        {"GRUP ELNO beyond the model", {"GRUP PLS5 ELNO    2   15    4"},
         {0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0},
         " ELEMENT NUMBER EXCEEDS THE NUMBER OF ELEMENTS OF THE MODEL", 0, 1},
        {"GRUP ELGP: by the user's reference", {"GRUP PLS2 ELGP  100  200"},
         {2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"GRUP MAGP and GEGP by user number", {"GRUP PLS2 MAGP    8", "GRUP PLS3 GEGP   31   99"},
         {2, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"SIM1 ELEM: the deck-2 elements", {"SIM1      ELEM"}, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"SIM1 ADEL: the deck-5 elements", {"SIM1      ADEL"}, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
        {"SIM2 NSEL: barge elements before the generated ones", {"SIM2 PLS2 NSEL"},
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0}, {0, 1, 0}, "", 0, 0},
        {"SIM2 HYBE: the generated hydrodynamic-barge elements", {"SIM2      HYBE"},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, {0, 1, 0}, "", 0, 0},
        {"SIM1 HYBE refused", {"SIM1      HYBE"}, {}, {0, 0, 0}, " INCORRECT COMBINATION OF SYMBOLS SIM1,HYBE", 0, 1},
        {"SIM2 STRE refused", {"SIM2      STRE"}, {}, {0, 0, 0}, " INCORRECT COMBINATION OF SYMBOLS SIM2,STRE", 0, 1},
        {"SIM3 of a two-structure model", {"SIM3      TUBE"}, {}, {0, 0, 0}, " STRUCTURE DOES NOT EXIST IN DECK 21", 1, 0},
        {"an unknown keyword", {"SIMX      TUBE"}, {}, {0, 0, 0}, " UNRECOGNISABLE SYMBOL SIMX IN DECK 21", 0, 1},
        {"an unknown qualifier", {"SIM1      QQQQ"}, {}, {0, 0, 0}, " UNRECOGNISABLE SYMBOL QQQQ IN DECK 21", 0, 1},
        {"later cards overwrite", {"SIM1 PLS2 TUBE", "GRUP PLS4 ELNO    3"},
         {2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osk::resetRunState();
        model();
        // Entry 20 lies beyond the model's 14 elements, so clearing only those would not pass.
        NELPLT(20) = 9;  // cleared by the reader
        cardFile(deck(21, "SIDE", c.cards));
        osk::RC21();
        EXPECT_EQ(symbols(), c.symbols);
        EXPECT_EQ(NELPLT(20), 0);
        for (std::size_t s = 1; s <= 3; ++s) EXPECT_EQ(PLTCOM.IMAGED(1, s), c.shapesDefined[s - 1]) << s;
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        EXPECT_EQ(IOUNIT.NFATAL, c.fatal);
        const Lines listing = collect().listing;
        if (*c.message != '\0') {
            // Exactly one line must match, so a message repeated for the same card fails as well.
            EXPECT_EQ(countLines(listing, c.message), 1);
        }
    }
}

TEST_F(ShapeDeck, DeckNumberAndHeaders) {
    model();
    // A card whose columns 5-6 name another deck.
    cardFile({"    21    SIDE", " END22SIM1      TUBE"});
    osk::RC21();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    // Element 1 is a TUBE of structure 1 and would have been marked 1 had the card been obeyed, as
    // the accepted card below shows.
    EXPECT_EQ(NELPLT(1), 0);
    EXPECT_EQ(countLines(collect().listing, " UNRECOGNISABLE CARD HEADER 22 IN DECK 21"), 1);
    // The same columns holding the deck's own number are accepted.
    osk::resetRunState();
    model();
    cardFile({"    21    SIDE", " END21SIM1      TUBE"});
    osk::RC21();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(NELPLT(1), 1);
    // Deck 22 where deck 21 belongs: message 4, nothing chosen.
    osk::resetRunState();
    model();
    cardFile(deck(22, "AIDE", {"AIM1 TRAC"}));
    osk::RC21();
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(countLines(collect().listing, " DECK HEADED AIDE HAS BEEN INPUT IN THE WRONG ORDER"), 1);
    // No deck: nothing, no message.
    osk::resetRunState();
    model();
    // With an empty card list deck() writes only a header with NONE in place of the key.
    cardFile(deck(21, "SIDE", {}));
    osk::RC21();
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
}

TEST_F(ShapeDeck, AuxiliaryItems) {
    struct Case {
        const char* name;
        // Selects comma-separated cards by setting JOBCOM.IFRFMT to 1; otherwise the cards are
        // read by columns.
        bool comma;
        Lines cards;
        // The five positions stand for TRAC, RAPR, NOOP, CTRL and CRAN, in that order.
        std::array<std::array<int, 5>, 3> items;  // NAUXIM(., s) per structure
        // Both stay at 1 unless a number is accepted: the one after CRAN goes to ICRCOM, the one
        // after CTRL to IFLSEQ.
        int icrcom, iflseq;
        const char* message;
        int errors;
    };
    // A refused item does not spoil the rest of its card: "AIM1 RAPR TRAC" reports RAPR and still
    // sets TRAC, and "AIM2 CTRL NOOP" still sets NOOP. CTRL 20 is taken as the sequence, while
    // CTRL 21 leaves it at 1 without a message but still sets the CTRL flag.
    const Case cases[] = {
        {"AIM2 RAPR CRAN 7", false, {"AIM2 RAPR CRAN    7"}, {{{}, {0, 1, 0, 0, 1}, {}}}, 7, 1, "", 0},
        {"AIM1 RAPR is refused", false, {"AIM1 RAPR TRAC"}, {{{1, 0, 0, 0, 0}, {}, {}}}, 1, 1,
         " ROCKER ARM NOT ALLOWED ON STR1/3", 1},
        {"AIM1 CTRL 21: the sequence stays", false, {"AIM1 CTRL   21"}, {{{0, 0, 0, 1, 0}, {}, {}}}, 1, 1, "", 0},
        {"AIM1 CTRL 20", false, {"AIM1 CTRL   20 CRAN   25"}, {{{0, 0, 0, 1, 1}, {}, {}}}, 25, 20, "", 0},
        {"AIM2 CTRL is refused", false, {"AIM2 CTRL NOOP"}, {{{}, {0, 0, 1, 0, 0}, {}}}, 1, 1,
         " CONTROL FLOODED MEMBERS NOT ALLOWED ON STR2/3", 1},
        {"AIM3 of a two-structure model", false, {"AIM3 TRAC"}, {}, 1, 1, " DECK      DOES NOT EXIST FOR AIM3", 1},
        {"comma form: a number by its value", true, {"AIM1,CTRL,5,CRAN,12"}, {{{0, 0, 0, 1, 1}, {}, {}}}, 12, 5, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osk::resetRunState();
        model();
        // Has to follow the reset and precede RC22, which reads the cards in the form chosen here.
        osk::JOBCOM.IFRFMT = c.comma ? 1 : 0;
        cardFile(deck(22, "AIDE", c.cards));
        osk::RC22();
        for (std::size_t s = 1; s <= 3; ++s)
            for (std::size_t k = 1; k <= 5; ++k)
                EXPECT_EQ(PLTCOM.NAUXIM(k, s), c.items[s - 1][k - 1]) << k << "," << s;
        for (std::size_t s = 1; s <= 3; ++s) {
            // Nonzero when the case expects at least one item for the structure; the component
            // flag is left unchecked for the others.
            int any = 0;
            for (int v : c.items[s - 1]) any |= v;
            // A flag cleared after the card still leaves the item component defined.
            if (any) {
                EXPECT_EQ(PLTCOM.IMAGED(2, s), 1) << s;
            }
        }
        EXPECT_EQ(PLTCOM.ICRCOM, c.icrcom);
        EXPECT_EQ(PLTCOM.IFLSEQ, c.iflseq);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        EXPECT_EQ(IOUNIT.NFATAL, 0);
        const auto out = collect();
        if (*c.message != '\0') {
            EXPECT_EQ(countLines(out.listing, c.message), 1);
        }
        // The state goes to the debug file after the deck, always.
        ASSERT_GE(out.debug.size(), 7u);
        // The label stands sixth from the end, with five lines of state after it. The size is
        // asserted first because the unsigned subtraction would wrap on a shorter file.
        EXPECT_EQ(out.debug[out.debug.size() - 6], " NAUXIM");
    }
}

}  // namespace
