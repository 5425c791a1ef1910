// The card pre-processor: classification of the data cards, the reformatted card
// file with its generated headers, and the deck-header report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"
#include "../titl_warnings.h"
#include "prelim_fixture.h"

namespace {

using namespace osk;
using jobtest::at;
using titlwarnings::blankTitleWarning;
using titlwarnings::readsAsCardWarning;
using titlwarnings::strayWarning;

std::string jobCard(const std::string& module) { return at({{1, "JOB"}, {5, module}, {12, "METRIC"}}); }

// A generated header: printed deck number in columns 5-6, word in columns 11-14.
std::string header(int printed, const std::string& word) {
    char text[32];
    std::snprintf(text, sizeof text, "    %2d    %s", printed, word.c_str());
    return text;
}
std::string deckCard(const std::string& card) { return "      " + card; }
std::string lastCard(const std::string& card) { return " END  " + card; }

class ReformTest : public jobtest::CardDeckTest {
protected:
    // Runs the preliminary cards and the pre-processor on the JOB card, the
    // preliminary cards and the data cards; returns the codes of the data cards.
    std::vector<int> reform(const std::string& module, const std::vector<std::string>& prelim,
                            const std::vector<std::string>& data) {
        std::vector<std::string> deck = {jobCard(module)};
        deck.insert(deck.end(), prelim.begin(), prelim.end());
        deck.insert(deck.end(), data.begin(), data.end());
        return reformDeck(deck, 1 + prelim.size());
    }
    // Runs the preliminary cards and the pre-processor on a whole deck; returns the
    // codes of its cards after the first `skipped`.
    std::vector<int> reformDeck(const std::vector<std::string>& deck, std::size_t skipped) {
        loadDeck(deck);
        RCPRE();
        REFORM();
        std::vector<int> codes;
        rf::rewind(IOUNIT.NSD2);
        int code = 0;
        Card card;
        for (std::size_t k = 1; rf::readRecord(IOUNIT.NSD2, {code, card}) == rf::kOk; ++k)
            if (k > skipped) codes.push_back(code);
        return codes;
    }
};

TEST_F(ReformTest, DecksInAnyOrderAreWrittenInOrderBehindHeaders) {
    const std::vector<int> codes =
        reform("DEZEVE", {"TITLE T"},
               {"MATE    1      7.85", "  NODE    1       0.0", "GEOM    1 TUBE", "STRE    1    1    2",
                "NODE    2      10.0", "TIME      0.1"});
    EXPECT_EQ(codes, (std::vector<int>{3, 1, 4, 2, 1, 18}));
    const std::vector<std::string> expected = {
        header(1, "COOR"),  deckCard("NODE    1       0.0"), lastCard("NODE    2      10.0"),
        header(2, "ELEM"),  lastCard("STRE    1    1    2"),
        header(3, "MATE"),  lastCard("MATE    1      7.85"),
        header(4, "GEOM"),  lastCard("GEOM    1 TUBE"),
        header(51, "NONE"), header(51, "NONE"), header(52, "NONE"), header(52, "NONE"), header(53, "NONE"),
        header(53, "NONE"), header(6, "NONE"),  header(71, "NONE"), header(72, "NONE"), header(73, "NONE"),
        header(8, "NONE"),  header(9, "NONE"),  header(10, "TINT"), lastCard("TIME      0.1"),
        header(11, "NONE"), header(12, "NONE"), header(13, "NONE"), header(14, "NONE"), header(15, "NONE"),
    };
    EXPECT_EQ(IOUNIT.LCARD, IOUNIT.NSD8);
    EXPECT_EQ(reformatted(), expected);
    EXPECT_EQ(RFMCOM.NDFRST(1), 4);
    EXPECT_EQ(RFMCOM.NDLAST(1), 7);
    EXPECT_EQ(RFMCOM.NDCNT(1), 2);
    EXPECT_EQ(RFMCOM.NSTATS(kStatAccepted), 6);
    EXPECT_EQ(RFMCOM.NSTATS(kStatPrelim), 2);
    EXPECT_EQ(JOBCOM.ILCASE, 0);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
}

TEST_F(ReformTest, CardCodesByKeywordModuleStageAndPosition) {
    struct Case {
        const char* name;
        const char* module;
        std::vector<std::string> prelim, data;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"user deck headers", "DEZEVE", {}, {"    2     ELEM", "          MATE    1", "NODE"}, {-5, 3, 1}},
        {"previous analysis", "DEZEVE", {"RESTART  1"}, {"NODE    1", "STRE    1", "TRAC", "BLT1"}, {-2, -2, -5, 12}},
        {"unrelated", "ZIDIV", {}, {"NODE", "TIME", "EQON", "NSE3", "MMVE", "GRUP"}, {1, -3, 19, -3, 16, -3}},
        {"continuations", "DEZEVE", {},
         {"CONT", "NODE", "CONT", "**** C", "CONT", "XYZW", "CONT", "TIME", "CONT"}, {-4, 1, 1, -1, -4, -5, -5, 18, 18}},
        {"continuation of a rejected card", "ZIDIV", {}, {"TIME", "CONT", "FINI"}, {-3, -3, -3}},
        {"flooding rows", "ZIDIV", {}, {"CTRL VTUB", "CTRL TUBE", "CTRL OPEN", "CTRL XXXX"}, {-3, 22, 22, -5}},
        {"flooding rows", "DEZEVE", {}, {"CTRL VTUB", "CTRL TUBE", "CTRL OPEN"}, {22, 22, -3}},
        {"conf takes tubes from the restart", "DEZEVE", {"OPTIONS CONF END", "RESTART  2"},
         {"CTRL TUBE", "CTRL VTUB", "CTRL SMEM", "TIME", "NODE"}, {-2, -2, -2, 18, -2}},
        {"restart stage 2 without conf", "DEZEVE", {"RESTART  2"}, {"CTRL TUBE", "RPN1"}, {22, -2}},
        // A CTUB card is a TUBE card under another name.
        {"ctub rows", "ZIDIV", {}, {"CTRL CTUB", "CTRL TUBE"}, {22, 22}},
        {"ctub rows", "DUMVO", {}, {"CTRL CTUB"}, {22}},
        {"ctub rows", "DEZEVE", {"RESTART  2"}, {"CTRL CTUB", "CTRL VTUB"}, {22, 22}},
        {"conf takes ctub tubes from the restart", "DEZEVE", {"OPTIONS CONF END", "RESTART  2"},
         {"CTRL CTUB", "CTRL TUBE", "TIME"}, {-2, -2, 18}},
        {"plot context", "DUMVO", {}, {"SLCT", "FILE", "NXIM", "NXTR", "TITL", "A TITLE", at({{1, "PLOT"}, {6, "X"}, {11, "PCG1"}}), "PCG1", at({{1, "PLOT"}, {6, "X"}, {11, "ABCD"}})},
         {29, 30, 30, 29, 29, 29, 29, 17, -5}},
        {"plot decks with flotation set-up", "DUMVO", {"OPTIONS FLTE END"}, {"GRUP", "MMVE", "TIME", "NSE3"}, {25, 16, -3, -3}},
        {"stage 3 keeps only the plots", "DUMVO", {"RESTART  3"}, {"NODE", "HYD1", "GRUP"}, {-2, -2, 25}},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        EXPECT_EQ(reform(c.module, c.prelim, c.data), c.codes) << c.name << " " << c.module;
        int total = 0;
        for (int n : RFMCOM.NSTATS) total += n;
        EXPECT_EQ(total, PRECNT.cardsRead) << c.name;
        EXPECT_EQ(IOUNIT.NFATAL, 0) << c.name;
    }
}

// The records of the client-card scratch.
std::vector<std::string> clientScratch() {
    std::vector<std::string> records;
    rf::rewind(IOUNIT.NSD9);
    std::string record;
    while (rf::readLine(IOUNIT.NSD9, record) == rf::kOk) records.push_back(record);
    return records;
}

std::string padded132(const std::string& card) { return card + std::string(132 - card.size(), ' '); }

TEST_F(ReformTest, ClientCardsGoRawOntoTheirScratchWhenTheRunReadsThem) {
    const std::string joint = at({{1, "JOINT"}, {7, "101"}, {12, "10.5"}, {33, "6.0"}});
    const std::string grup = at({{1, "GRUP"}, {6, "A01"}, {18, "24.00"}, {24, "0.500"}});
    const std::string member = at({{1, "MEMBER"}, {8, " 101 102"}, {17, "A01"}});
    const int kC = kCodeClient;
    struct Case {
        const char* name;
        const char* module;
        std::vector<std::string> prelim, data;
        std::vector<int> codes;
        std::vector<std::string> copied;  // the scratch's records, before padding
    };
    const std::vector<Case> cases = {
        {"among the model decks", "DEZEVE", {"OPTIONS MURV END"}, {joint, "NODE    1", grup, "STRE    1", member},
         {kC, 1, kC, 2, kC}, {joint, grup, member}},
        // A TAB becomes a blank, nothing is shifted; a card indented by a TAB is no client card.
        {"tabs", "ZIDIV", {"OPTIONS MURV END"}, {"JOINT\t102", "\tJOINT 103", "DEFAULTS\t1.0", "  SECT"},
         {kC, -5, kC, -5}, {"JOINT 102", "DEFAULTS 1.0"}},
        {"a continuation has nothing to continue", "DEZEVE", {"OPTIONS MURV END"}, {"SMEM 1", "CONT", "IUNITS", "NONSTR"},
         {kC, -4, kC, kC}, {"SMEM 1", "IUNITS", "NONSTR"}},
        {"without the option", "DEZEVE", {}, {joint, grup, member, "NONSTR", "DEFAULTS"}, {-5, -3, -5, -5, -5}, {}},
        {"restart", "DEZEVE", {"OPTIONS MURV END", "RESTART  1"}, {joint, member, "CONT", "TIME"}, {-2, -2, -2, 18}, {}},
        {"restart of a flotation", "ZIDIV", {"OPTIONS MURV END", "RESTART  1"}, {grup, "EQON"}, {-2, 19}, {}},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        EXPECT_EQ(reform(c.module, c.prelim, c.data), c.codes) << c.name;
        std::vector<std::string> want;
        for (const std::string& card : c.copied) want.push_back(padded132(card));
        EXPECT_EQ(clientScratch(), want) << c.name;
        EXPECT_EQ(RFMCOM.clientCards, static_cast<int>(c.copied.size())) << c.name;
        int total = 0;
        for (int n : RFMCOM.NSTATS) total += n;
        EXPECT_EQ(total, PRECNT.cardsRead) << c.name;
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0) << c.name;
        // No deck holds a client card.
        for (const std::string& line : reformatted()) EXPECT_EQ(line.find("JOINT"), std::string::npos) << c.name;
    }
}

TEST_F(ReformTest, ClientCardLongerThanItsRecordIsAnInputErrorOfItsLine) {
    const std::string longJoint = at({{1, "JOINT"}, {7, "101"}, {133, "X"}});
    const std::string longNode = at({{1, "NODE    1"}, {140, "X"}});
    // Blanks beyond column 132 do not make a card longer.
    const std::string blankTail = at({{1, "JOINT"}, {7, "102"}}) + std::string(140, ' ');
    reform("DEZEVE", {"OPTIONS MURV END"}, {longNode, longJoint, blankTail});
    EXPECT_EQ(clientScratch(), (std::vector<std::string>{padded132(at({{1, "JOINT"}, {7, "102"}}))}));
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(RFMCOM.NSTATS(kStatAccepted), 3);
    const auto out = collect();
    const int line = indexOf(out.listing, " **** ERROR - THE CARD ON LINE       4 IS LONGER THAN 132 CHARACTERS - CARD SKIPPED");
    ASSERT_GE(line, 0);
    EXPECT_EQ(out.listing[static_cast<std::size_t>(line + 1)], " JOINT 101");
}

TEST_F(ReformTest, EmptyDeckHeadersFollowTheModuleAndTheRestartStage) {
    struct Case {
        const char* module;
        std::vector<std::string> prelim;
        std::vector<std::string> headers;  // the words of the headers written, in order
    };
    const std::vector<Case> cases = {
        // Stage 1 of DEZEVE: decks 1-11 are on the restart file, so no header at all for them.
        {"DEZEVE", {"RESTART  1"}, {"12", "13", "14", "15", "17", "18", "20", "21", "22", "23", "24"}},
        {"ZIDIV", {}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "16", "17", "19", "20",
                       "21", "22", "23", "24"}},
        {"DUMVO", {"RESTART  3"}, {"25", "26", "27", "28", "29", "30"}},
        {"DEZEVE", {"RESTART  2"}, {"18", "20", "21", "22", "23", "24"}},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        std::vector<std::string> prelim = c.prelim;
        prelim.push_back("GRAPHICS");
        reform(c.module, prelim, {"NODE    1"});
        std::vector<std::string> decks;
        for (const std::string& line : reformatted()) {
            if (!line.starts_with(" END") && !line.starts_with("      ")) decks.push_back(line);
        }
        std::vector<std::string> expected;
        for (const std::string& d : c.headers) {
            const int deck = std::stoi(d);
            expected.push_back(header(deckInfo(deck).printedNumber, deck == 1 && JOBCOM.IRSTAG == 0 ? "COOR" : "NONE"));
        }
        EXPECT_EQ(decks, expected) << c.module << " stage " << JOBCOM.IRSTAG;
    }
}

TEST_F(ReformTest, NormalisedCardsAndCommaForm) {
    // A keyword from column 3 and one after a TAB move to column 1 with their fields.
    EXPECT_EQ(reform("DEZEVE", {}, {"  NODE    1  2.0", "\tNODE 2"}), (std::vector<int>{1, 1}));
    const auto lines = reformatted();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], deckCard("NODE    1  2.0"));
    EXPECT_EQ(lines[2], lastCard("NODE 2"));

    resetRunState();
    openUnits();
    loadDeck({"JOB,ZIDIV,METRIC", "  NODE,1,2.0", "CTRL, OPEN ,1", "CTRL,VTUB", "EQON 1,2", "MMVE"});
    RCPRE();
    REFORM();
    rf::rewind(IOUNIT.NSD2);
    std::vector<int> codes;
    int code = 0;
    Card card;
    while (rf::readRecord(IOUNIT.NSD2, {code, card}) == rf::kOk) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 22, -3, 19, 16}));
    EXPECT_EQ(reformatted()[1], lastCard("NODE,1,2.0"));
}

TEST_F(ReformTest, LoadCaseRunCountsTheRecordsOfDecksOneToSix) {
    reform("DEZEVE", {"OPTIONS LDOP END"}, {"NODE 1", "NODE 2", "STRE 1", "FLPR 1", "BLT1 1"});
    // Decks 1-11: COOR + 2 cards, ELEM + 1 card, MATE, GEOM and decks 5-10 NONE, GLOB + 1 card.
    EXPECT_EQ(JOBCOM.NBDEC7, 3 + 2 + 2 + 6 + 2);
    EXPECT_EQ(JOBCOM.ILCASE, 1);
    const auto lines = reformatted();
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[15], header(71, "TRAC"));

    resetRunState();
    openUnits();
    reform("ZIDIV", {"OPTIONS LDOP END"}, {"NODE 1"});
    EXPECT_EQ(JOBCOM.NBDEC7, 0);
    EXPECT_EQ(JOBCOM.ILCASE, 0);
}

TEST_F(ReformTest, TraceOfTheCardsAndDecks) {
    reform("DEZEVE", {at({{1, "TRACE"}, {7, "REFORM"}, {15, "4"}})}, {"NODE 1"});
    const auto out = collect();
    EXPECT_TRUE(contains(out.debug, " *REFORM  *"));
    EXPECT_TRUE(contains(out.debug, " ISTAT    -10 NODE 1"));
    EXPECT_TRUE(contains(out.debug, " IST        1"));
    EXPECT_TRUE(contains(out.debug, " NDPOSN   1       3       3       1"));
    EXPECT_TRUE(contains(out.debug, " NBDEC7       0"));
}

// The lines of the reformatted card file from the header of deck 25 (index 29) on.
std::vector<std::string> imageDecks(const std::vector<std::string>& lines) {
    const auto at = std::find(lines.begin(), lines.end(), header(25, "PLIM"));
    return {at, lines.end()};
}

// The line after a TITL card of the image decks is its title, whatever it holds:
// accepted with its card, written behind it with its text from column 11 (the card
// carries the deck's end mark).  One that reads like a plot card or a deck header
// draws a warning that names its line.  Lines 1 and 2 are the JOB and GRAPHICS cards.
TEST_F(ReformTest, TitleLineTravelsWithItsTitlCard) {
    const std::vector<int> codes =
        reform("DUMVO", {"GRAPHICS  CALCOMP"},
               {"PLOT      PSDA", "TITL", "   FRONT VIEW, 30 DEGREES", "SLCT      SIM1", "TITL", "PLOT      PCGA", "FILE",
                "TITL", "    25    PLIM"});
    EXPECT_EQ(codes, (std::vector<int>{29, 29, 29, 29, 29, 29, 30, 30, 30}));
    const std::vector<std::string> expected = {
        header(25, "PLIM"),         deckCard("PLOT      PSDA"),     deckCard("TITL"),
        "          FRONT VIEW, 30 DEGREES", deckCard("SLCT      SIM1"), lastCard("TITL"),
        "          PLOT      PCGA", header(26, "PLTR"),           deckCard("FILE"),
        lastCard("TITL"),           "          25    PLIM",
    };
    EXPECT_EQ(imageDecks(reformatted()), expected);
    EXPECT_EQ(RFMCOM.NSTATS(kStatAccepted), 9);
    EXPECT_EQ(RFMCOM.NSTATS(kStatUnrecognised), 0);
    EXPECT_EQ(RFMCOM.NDCNT(29), 6);
    EXPECT_EQ(RFMCOM.NDLAST(29), 8);
    EXPECT_EQ(RFMCOM.NDCNT(30), 3);
    EXPECT_EQ(NWARN, 2);
    const auto out = collect();
    const std::string blanks(32, ' ');
    for (const auto& [line, card] : {std::pair<std::string, std::string>{"     8", " PLOT      PCGA"},
                                     {"    11", "     25    PLIM"}}) {
        const int at = indexOf(out.listing, blanks + "TITLE LINE" + line +
                                                " READS AS A CARD OF THIS RUN - TAKEN AS THE TITLE OF THE TITL CARD "
                                                "BEFORE IT");
        ASSERT_GE(at, 3) << line;
        EXPECT_EQ(out.listing[static_cast<std::size_t>(at - 2)], " **** INPUT DATA FORMAT WARNING ****");
        EXPECT_EQ(out.listing[static_cast<std::size_t>(at + 1)], card);
    }
}

// A TITL card with a preliminary card or the end of the input after it gets a blank
// title line and a warning that names its line; comment and blank lines are titles;
// in the comma form as in the fixed form the title is the line whole from its first
// non-blank character, commas and all, at most 60 characters in columns 11-70.
TEST_F(ReformTest, TitleLineOfEveryForm) {
    const std::string longTitle = "THE JACKET AFLOAT, SEEN FROM THE NORTH-EAST, DAY 2, AT 06.00 HOURS";
    struct Case {
        const char* name;
        std::vector<std::string> cards;  // after the JOB card (line 1)
        std::vector<int> codes;          // of every card after the JOB card
        std::vector<std::string> image;  // the image decks of the reformatted file
        int untitled;                    // the line of the TITL card without a title line
    };
    const std::vector<Case> cases = {
        {"end of input", {"GRAPHICS  CALCOMP", "PLOT      PSDA", "TITL"}, {0, 29, 29},
         {header(25, "PLIM"), deckCard("PLOT      PSDA"), lastCard("TITL"), "", header(26, "NONE")}, 4},
        {"preliminary card", {"GRAPHICS  CALCOMP", "TITL", "TRACE RC25    1", "PLOT      PSDA"}, {0, 29, 0, 29},
         {header(25, "PLIM"), deckCard("TITL"), "", lastCard("PLOT      PSDA"), header(26, "NONE")}, 3},
        {"comment and blank lines", {"GRAPHICS  CALCOMP", "TITL", "**** A COMMENT", "TITL", "", "PLOT      PSDA"},
         {0, 29, 29, 29, 29, 29},
         {header(25, "PLIM"), deckCard("TITL"), "          **** A COMMENT", deckCard("TITL"), "",
          lastCard("PLOT      PSDA"), header(26, "NONE")}, 0},
        {"comma form", {"GRAPHICS,CALCOMP", "SLCT,,,SIM1", "TITL", "  FRONT,VIEW"}, {0, 29, 29, 29},
         {header(25, "PLIM"), deckCard("SLCT,,,SIM1"), lastCard("TITL"), "          FRONT,VIEW", header(26, "NONE")}, 0},
        {"a long comma-form title", {"GRAPHICS,CALCOMP", "TITL", "  " + longTitle, "PLOT,,,PSDA"}, {0, 29, 29, 29},
         {header(25, "PLIM"), deckCard("TITL"), "          " + longTitle.substr(0, 60), lastCard("PLOT,,,PSDA"),
          header(26, "NONE")}, 0},
        {"a long fixed-form title", {"GRAPHICS  CALCOMP", "TITL", "  " + longTitle, "PLOT      PSDA"}, {0, 29, 29, 29},
         {header(25, "PLIM"), deckCard("TITL"), "          " + longTitle.substr(0, 60), lastCard("PLOT      PSDA"),
          header(26, "NONE")}, 0},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        std::vector<std::string> deck = {c.cards[0].find(',') != std::string::npos ? "JOB,DUMVO,METRIC" : jobCard("DUMVO")};
        deck.insert(deck.end(), c.cards.begin(), c.cards.end());
        EXPECT_EQ(reformDeck(deck, 1), c.codes) << c.name;
        EXPECT_EQ(imageDecks(reformatted()), c.image) << c.name;
        EXPECT_EQ(NWARN, c.untitled > 0 ? 1 : 0) << c.name;
        if (c.untitled == 0) continue;
        EXPECT_GE(indexOf(collect().listing, blankTitleWarning(c.untitled)), 0) << c.name;
    }
}

// Only the image decks read a title line: in a launch or flotation run a TITL card
// is an unrelated card, and the card after it is classified on its own and written
// to its deck; a TITL card at the end of such an input draws no warning.
TEST_F(ReformTest, TitlCardOutsideTheImageDecksLeavesTheNextCardInPlace) {
    struct Case {
        const char* module;
        std::string card;
        int deck;      // its index
        int printed;   // its printed deck number
        const char* header;
    };
    const Case cases[] = {
        {"DEZEVE", "NSE1 PMAS    2    1", 5, 51, "ADEL"},
        {"DEZEVE", "FLPR      1025.0", 11, 6, "GLOB"},
        {"DEZEVE", "DRG1       0.0", 20, 11, "HYPC"},
        {"DEZEVE", "AMS1       0.0", 20, 11, "HYPC"},
        {"DEZEVE", "POS1       0.0       0.0     -15.0", 17, 9, "TRST"},
        {"ZIDIV", "FLPR      1025.0", 11, 6, "GLOB"},
        {"ZIDIV", "MMVE       1.0", 16, 8, "ITLM"},
        {"ZIDIV", "POS1       0.0       0.0     -15.0", 17, 9, "TRST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.card);
        resetRunState();
        openUnits();
        EXPECT_EQ(reform(c.module, {}, {"NODE 1", "TITL", c.card, "NODE 2", "TITL"}),
                  (std::vector<int>{1, -3, c.deck, 1, -3}));
        const std::vector<std::string> lines = reformatted();
        const auto at = std::find(lines.begin(), lines.end(), header(c.printed, c.header));
        ASSERT_NE(at, lines.end());
        ASSERT_NE(at + 1, lines.end());
        EXPECT_EQ(at[1], lastCard(c.card));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), deckCard("TITL")) + std::count(lines.begin(), lines.end(), lastCard("TITL")), 0);
        EXPECT_EQ(RFMCOM.NSTATS(kStatUnrelated), 2);
        EXPECT_EQ(RFMCOM.titleLines, std::vector<int>{});
        EXPECT_EQ(RFMCOM.untitledCards, std::vector<int>{});
        // The first TITL card, before a card the run reads, draws the warning that
        // names its line (line 3); the one at the end of the input none.
        EXPECT_EQ(NWARN, 1);
        EXPECT_GE(indexOf(collect().listing, strayWarning(3)), 0);
    }
}

// The rule of a TITL card in every run.  It takes the next line as its title when the
// last data card before it is a card of decks 21-26 (accepted or not; comments and
// preliminary cards passed over, a TITL card with its title line or with a blank
// title one of them, a stray TITL card nothing), or when the next line is no card
// the run reads (a
// comment, an unrecognised line, a card of another module or of a part the restart
// file holds).  Every other TITL card is a stray card: unrelated, with a warning that
// names it, and the card after it keeps its place; a FINI or CONT card after a TITL
// card or its title line continues the card before that TITL.  A title line that
// reads as a card the run reads draws a warning that names it.  Line 1 is the JOB
// card, the preliminary cards follow it.
TEST_F(ReformTest, TitlCardInEveryRun) {
    const std::string title = "    THE JACKET ON THE ROCKER";
    const std::vector<std::string> pictures = {"SIM1 PLS2 TUBE", "CVPT      30.0      20.0", "WDTH     250.0",
                                               "SLCT      SIM1", "TITL", title, "PLOT      PSDA"};
    struct Case {
        const char* name;
        const char* module;
        std::vector<std::string> prelim, data;
        std::vector<int> codes;
        std::vector<int> strays = {};   // the lines of the stray TITL cards warned of
        std::vector<int> readsAs = {};  // the lines of the title lines that read as cards
        std::vector<int> titleLines = {};
        std::vector<int> untitled = {};  // the lines of the TITL cards with a blank title
    };
    const std::vector<Case> cases = {
        {"pictures decks after a launch", "DEZEVE", {}, [&] {
             std::vector<std::string> d = {"WDEF       8.0"};
             d.insert(d.end(), pictures.begin(), pictures.end());
             return d;
         }(), {24, -3, -3, -3, -3, -3, -3, -3}},
        {"the same in a flotation", "ZIDIV", {}, {"CTRL TUBE", "SLCT      SIM1", "TITL", title, "PLOT      PSDA"},
         {22, -3, -3, -3, -3}},
        {"a title that is no card, before the pictures", "DEZEVE", {}, {"WDEF       8.0", "TITL", title, "SIM1 PLS2"},
         {24, -3, -3, -3}},
        {"a first data card before POS1", "DEZEVE", {}, {"TITL", "POS1       0.0"}, {-3, 17}, {2}},
        {"before POS1", "DEZEVE", {}, {"NODE 1", "TITL", "POS1       0.0"}, {1, -3, 17}, {3}},
        {"before FLPR in a visualisation", "DUMVO", {}, {"NODE 1", "TITL", "FLPR      50.0"}, {1, -3, 11}, {3}},
        {"before MMVE in a visualisation of a flotation", "DUMVO", {"OPTIONS FLTE END"}, {"NODE 1", "TITL", "MMVE"},
         {1, -3, 16}, {4}},
        {"pictures first, POS1 taken", "DEZEVE", {}, {"SLCT      SIM1", "**** C", "TITL", "POS1       0.0"},
         {-3, -1, -3, -3}, {}, {5}},
        // A card of another deck after the pictures decks ends them: a TITL card
        // after it is a stray card again.
        {"pictures, then a card of the run", "DEZEVE", {}, {"SLCT      SIM1", "NODE 1", "TITL", "POS1       0.0"},
         {-3, 1, -3, 17}, {4}},
        {"pictures, then a card of the run in a visualisation", "DUMVO", {},
         {"SLCT      SIM1", "NODE 1", "TITL", "FLPR      50.0"}, {29, 1, -3, 11}, {4}},
        // A TITL card with a preliminary card after it has a blank title, and is a
        // card of the pictures decks for the TITL card after it.
        {"after a TITL with a blank title", "DEZEVE", {}, {"NODE 1", "TITL", "TRACE RC25    1", "TITL", "POS1       0.0"},
         {1, -3, 0, -3, -3}, {}, {6}},
        {"after a TITL with a blank title in a visualisation", "DUMVO", {},
         {"NODE 1", "TITL", "GRAPHICS  CALCOMP", "TITL", "FLPR      50.0"}, {1, 29, 0, 29, 29}, {}, {6}, {6}, {3}},
        {"pictures first, FLPR taken", "DUMVO", {}, {"WDTH     250.0", "TITL", "FLPR      50.0", "NODE 1"},
         {28, 29, 29, 1}, {}, {4}, {4}},
        {"a preliminary card between", "DUMVO", {}, {"SLCT      SIM1", "GRAPHICS  CALCOMP", "TITL", "NODE 1"},
         {29, 0, 29, 29}, {}, {5}, {5}},
        {"a chain of titles", "DEZEVE", {}, {"SIM1", "TITL", "TIME 26.3 S", "TITL", "NODE 1", "NODE 2"},
         {-3, -3, -3, -3, -3, 1}, {}, {4, 6}},
        {"the title of a restart of stage 3", "DUMVO", {"RESTART  3"}, {"NODE 1", "TITL", "TIME 26.3 S", "SLCT"},
         {-2, 29, 29, 29}, {}, {}, {5}},
        {"the same in a new run", "DUMVO", {}, {"NODE 1", "TITL", "TIME 26.3 S", "SLCT"}, {1, -3, 18, 29}, {3}},
        {"FINI of deck 14", "DEZEVE", {}, {"FREE", "TITL", "FINI", "LINE"}, {14, -3, 14, 23}, {3}},
        {"its title a comment", "DEZEVE", {}, {"FREE", "TITL", "**** C", "FINI"}, {14, -3, -3, 14}},
        {"two TITL cards", "DEZEVE", {}, {"FREE", "TITL", "TITL", "FINI"}, {14, -3, -3, 14}},
        {"two TITL cards in a visualisation", "DUMVO", {}, {"FREE", "TITL", "TITL", "FINI"}, {14, -3, -3, 14}, {3, 4}},
        {"CTRL FINI of a flotation", "ZIDIV", {}, {"CTRL TUBE", "TITL", "CTRL FINI", "CTRL OPEN", "TITL", "CTRL FINI"},
         {22, -3, 22, 22, -3, 22}, {3, 6}},
        {"CONT", "ZIDIV", {}, {"NODE 1", "TITL", "CONT"}, {1, -3, 1}, {3}},
        {"a deck header", "DEZEVE", {}, {"NODE 1", "TITL", "    14    CRAN"}, {1, -3, -5}, {3}},
        {"a card of another module", "ZIDIV", {}, {"NODE 1", "TITL", "TIME 26.3 S"}, {1, -3, -3}},
        {"a client card", "DEZEVE", {"OPTIONS MURV END"}, {"NODE 1", "TITL", "JOINT 101"}, {1, -3, kCodeClient}, {4}},
        {"a client card of a restart", "DEZEVE", {"OPTIONS MURV END", "RESTART  1"}, {"NODE 1", "TITL", "JOINT 101"},
         {-2, -3, -3}},
        {"at the end of a launch", "DEZEVE", {}, {"NODE 1", "TITL"}, {1, -3}},
        {"before a preliminary card in a flotation", "ZIDIV", {}, {"NODE 1", "TITL", "TRACE RC25    1", "NODE 2"},
         {1, -3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        openUnits();
        EXPECT_EQ(reform(c.module, c.prelim, c.data), c.codes);
        EXPECT_EQ(RFMCOM.titleLines, c.titleLines);
        EXPECT_EQ(RFMCOM.untitledCards, c.untitled);
        const auto listing = collect().listing;
        EXPECT_EQ(NWARN, static_cast<int>(c.strays.size() + c.readsAs.size() + c.untitled.size()));
        for (int line : c.untitled) EXPECT_GE(indexOf(listing, blankTitleWarning(line)), 0) << line;
        for (int line : c.strays) EXPECT_GE(indexOf(listing, strayWarning(line)), 0) << line;
        for (int line : c.readsAs) EXPECT_GE(indexOf(listing, readsAsCardWarning(line)), 0) << line;
        int total = 0;
        for (int n : RFMCOM.NSTATS) total += n;
        EXPECT_EQ(total, PRECNT.cardsRead);
    }
}

// In the comma form a card's words stand where the deck readers read them: two
// commas give an empty field, the kind of a CTRL card is field 2 and the position
// word of a PLOT card field 4 (field 3 when field 4 is empty).  A card without empty
// fields keeps its place, except a PLOT card with an option word before its position
// word, which now goes where the reader reads it.
TEST_F(ReformTest, CommaFormWordsStandAtTheReadersFields) {
    struct Case {
        const char* module;
        std::vector<std::string> data;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"DUMVO", {"PLOT,,,PSDA", "PLOT,0,,PSDA", "PLOT,0,PSDA", "PLOT,,,PINC,1,3", "PLOT,0,,PSEQ", "PLOT,,PSDA"},
         {29, 29, 29, 30, 30, 29}},
        {"DUMVO", {"PLOT,1,NODE,PINC", "SLCT,,,SIM1", "PLOT,1,NODE,PSDA", "SLCT,0,SIM1", "PLOT,1,NODE", "PLOT,1", "PLOT,,,"},
         {30, 30, 29, 29, -5, -5, -5}},
        {"DEZEVE", {"CTRL,TUBE,1,1,2", "CTRL,,TUBE", "CTRL,VTUB", "NODE,,1,2.0", "CTRL TUBE,1", "PLOT,,,PSDA"},
         {22, -5, 22, 1, 22, -3}},
        {"ZIDIV", {"CTRL,OPEN,0,1", "CTRL,FINI", "CTRL,,", "MMVE,,1.0"}, {22, 22, -5, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data[0]);
        resetRunState();
        openUnits();
        std::vector<std::string> deck = {std::string("JOB,") + c.module + ",METRIC"};
        deck.insert(deck.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(reformDeck(deck, 1), c.codes);
    }
}

TEST_F(ReformTest, DeckHeaderReports) {
    CKDKHD("ELEX", 1, "ELEM", 2);
    CKDKHD("ABCD", 2, "ELEM", 2);
    CKDKHD("WXYZ", 3, "TINT", 10);
    EXPECT_EQ(IOUNIT.NFATAL, 4);
    const auto out = collect();
    const std::vector<std::string> expected = {
        "", "", " **** INPUT DATA ERROR    C02/01 ****", "", "                INVALID DECK HEADER-ELEX-(ELEM/NONE EXPECTED)",
        "", "", " **** INPUT DATA ERROR    C02/02 ****", "", "                UNRECOGNISED CARD HEADER-ABCD-",
        "", "", " **** INPUT DATA ERROR    C10/01 ****", "", "                INVALID DECK HEADER-WXYZ-(TINT/NONE EXPECTED)",
        "", "", " **** INPUT DATA ERROR    C10/02 ****", "", "                UNRECOGNISED CARD HEADER-WXYZ-",
    };
    EXPECT_EQ(out.listing, expected);
}

}  // namespace
