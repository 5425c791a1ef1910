// Preliminary cards of both layouts, the options, the trace list and the MFILES card.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "jobcontrol/backingfile.h"
#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcard.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"
#include "prelim_fixture.h"

namespace {

using namespace osk;
using jobtest::at;

// Sets a fixed-form JOB card with each field at the column given to `at`: module at 5, units word
// at 12, version at 33. The default 7.2 selects the new layout, so decks built with it go to
// RCPRE; 4.0 and 5.0 belong to RCPRE4.
std::string jobCard(const std::string& module, const std::string& version = "7.2") {
    return at({{1, "JOB"}, {5, module}, {12, "METRIC"}, {33, version}});
}
// Tests that expect no fatal error end their new-layout decks with this card, because RCPRE counts
// an input without data cards as fatal.
const std::string kData = "      NODE    1";
const std::string kWarningHeader = " **** INPUT DATA FORMAT WARNING ****";

// The message text of a catalogue line: 32 blanks and the text.
std::string formatMessage(const std::string& text) { return std::string(32, ' ') + text; }

// Results are read from the shared state (JOBCOM, PRECNT, TRCLST, IOUNIT, NWARN), which carries
// over from one run to the next. A test that runs several decks must therefore call resetRunState
// and openUnits before each further deck, or counts and options of the previous one would leak in.
class PrelimTest : public jobtest::CardDeckTest {
protected:
    void run(std::vector<std::string> cards) {
        loadDeck(cards);
        RCPRE();
    }
    // The function and the namespace may share the name: in opt(opt::PRED) the name before :: is
    // looked up among namespaces and types only, so the inner one is the namespace.
    static bool opt(int k) { return JOBCOM.IOPT(static_cast<std::size_t>(k)) != 0; }
};

// END switches on the four data reports COOR, ELEM, MATE and GEOM though no card names them. NODL
// holds them back, and without END none is forced.
TEST_F(PrelimTest, OptionsAddUpOverCardsAndEndForcesTheDataReportsUnlessNodl) {
    struct Case {
        std::vector<std::string> options;
        std::vector<int> set, clear;
    };
    // The column of END matters. In the first deck it starts at column 14, the start of a word
    // field, and sets END1. In the second the extra blank moves it to column 20, so the field from
    // column 19 begins with a blank and sets END2.
    const std::vector<Case> cases = {
        {{"OPTIONS PRED LDOP", "OPTIONS NOGL END"},
         {opt::PRED, opt::LDOP, opt::NOGL, opt::END1, opt::COOR, opt::ELEM, opt::MATE, opt::GEOM},
         {opt::NODL}},
        {{"OPTIONS PRED NODL  END"}, {opt::PRED, opt::NODL, opt::END2}, {opt::COOR, opt::ELEM, opt::MATE, opt::GEOM}},
        {{"OPTIONS PRED LDOP"}, {opt::PRED, opt::LDOP}, {opt::COOR, opt::GEOM}},
        // The former filler word of slot 18 is passed over silently and sets nothing.
        {{"OPTIONS **** TRC1 END"}, {opt::TRC1, opt::COOR}, {opt::MURV}},
        // The fifteenth word (columns 78-80) is not looked up.
        {{at({{1, "OPTIONS"}, {9, "END"}, {78, "DBU"}})}, {opt::END1}, {opt::DBUG}},
    };
    // Options add up over cards, so without the reset a word from one deck would still be set when
    // the next deck checks that it is clear.
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        std::vector<std::string> deck = {jobCard("DEZEVE"), "TITLE T"};
        deck.insert(deck.end(), c.options.begin(), c.options.end());
        deck.push_back(kData);
        run(deck);
        for (int k : c.set) EXPECT_TRUE(opt(k)) << c.options[0] << " option " << k;
        for (int k : c.clear) EXPECT_FALSE(opt(k)) << c.options[0] << " option " << k;
        // A zero count also shows that the **** filler and the word from column 78 are passed over
        // without being reported as unknown words.
        EXPECT_EQ(NWARN, 0) << c.options[0];
    }
}

TEST_F(PrelimTest, UnknownOptionWordIsAWarningAndSkipped) {
    run({jobCard("DEZEVE"), "TITLE T", "OPTIONS DATA XXXX END", kData});
    const auto out = collect();
    // The message stands two lines below the warning header, so both the header and the length of
    // the listing are asserted before header + 2 is used as an index.
    const int header = indexOf(out.listing, kWarningHeader);
    ASSERT_GE(header, 0);
    ASSERT_LT(header + 2, static_cast<int>(out.listing.size()));
    EXPECT_EQ(out.listing[static_cast<std::size_t>(header + 2)],
              formatMessage(" UNKNOWN ENTRY  XXXX  ON OPTIONS CARD.  ENTRY SKIPPED."));
    EXPECT_EQ(NWARN, 1);
    EXPECT_TRUE(opt(opt::DATA));
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
}

TEST_F(PrelimTest, MurvIsAnOptionOfTheLaunchAndFlotationInputsFromVersionSixOnly) {
    struct Case {
        const char* module;
        const char* version;
        bool set;
    };
    // 4.0 and 5.0 are the old layout; 6.0 and 7.2 read model decks in a new run.
    const Case cases[] = {{"DEZEVE", "6.0", true}, {"ZIDIV", "7.2", true}, {"DUMVO", "7.2", false},
                          {"DEZEVE", "5.0", false}, {"ZIDIV", "4.0", false}};
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        // Only the first character is compared, which is enough for the one-digit versions of this
        // table; a version such as 10.0 would be taken for the old layout.
        const bool old = c.version[0] < '6';
        // The old layout expects a title card second, with its text at column 21. The new layout
        // gets a GRAPHICS card instead, since a DUMVO run without one prints a message about the
        // default device.
        std::vector<std::string> deck = {jobCard(c.module, c.version), old ? at({{21, "T"}}) : "GRAPHICS"};
        deck.push_back(old ? at({{1, "OPTIONS"}, {9, "MURV"}, {14, "END"}}) : "OPTIONS MURV END");
        deck.push_back(kData);
        loadDeck(deck);
        old ? RCPRE4() : RCPRE();
        const std::string what = std::string(c.module) + " " + c.version;
        EXPECT_EQ(opt(opt::MURV), c.set) << what;
        // A refused MURV costs exactly one warning, in the old layout as in the new, and the run
        // goes on.
        EXPECT_EQ(NWARN, c.set ? 0 : 1) << what;
        const int warning = indexOf(collect().listing, formatMessage(" UNKNOWN ENTRY  MURV  ON OPTIONS CARD.  ENTRY SKIPPED."));
        EXPECT_EQ(warning >= 0, !c.set) << what;
    }
}

TEST_F(PrelimTest, RestartStageIsLimitedAndZidivStageTwoIsOne) {
    struct Case {
        const char* module;
        const char* stage;
        int expected;
    };
    // Stages are limited to 0-3: 5 becomes 3, -1 becomes 0 and a blank field reads as 0. For ZIDIV
    // only stage 2 changes, to 1; its stage 3 stays 3.
    const Case cases[] = {{"DEZEVE", "5", 3}, {"DEZEVE", "2", 2}, {"DEZEVE", "0", 0}, {"DEZEVE", "-1", 0},
                          {"ZIDIV", "2", 1},  {"ZIDIV", "3", 3},  {"DUMVO", "2", 2},  {"DEZEVE", "", 0}};
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        // The start column is worked out so that the number ends in column 11: "5" starts at 12 -
        // 1 = 11 and "-1" at 12 - 2 = 10. An empty stage leaves the field blank.
        run({jobCard(c.module), at({{1, "RESTART"}, {12 - static_cast<int>(std::string(c.stage).size()), c.stage}}), "GRAPHICS", kData});
        EXPECT_EQ(JOBCOM.IRSTAG, c.expected) << c.module << " " << c.stage;
        EXPECT_TRUE(opt(opt::REST));
        EXPECT_EQ(IOUNIT.NERROR, 0);
    }
}

TEST_F(PrelimTest, UnreadableNumberFieldIsAnInputErrorNamingTheCard) {
    struct Case {
        std::string card;
        int field;
    };
    // The card word counts as field 1. On a TRACE card the name is field 2, the level 3, the five
    // integers 4-8 and the reals start at 9, so the A at column 20 is reported as field 4 and 1.5Q
    // as field 9.
    const std::vector<Case> cases = {
        {"RESTART  X", 2},
        {at({{1, "TRACE"}, {7, "RC1"}, {15, "3"}, {20, "A"}}), 4},
        {at({{1, "TRACE"}, {7, "RC1"}, {15, "3"}, {41, "1.5Q"}}), 9},
        {at({{1, "GRAPHICS"}, {11, "TEK4014"}, {21, "S"}}), 3},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        run({jobCard("DUMVO"), c.card, kData});
        const auto out = collect();
        EXPECT_EQ(IOUNIT.NERROR, 1) << c.card;
        char message[100];
        std::snprintf(message, sizeof message,
                      " **** ERROR - FIELD%3d ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED", c.field);
        const int line = indexOf(out.listing, message);
        ASSERT_GE(line, 0) << c.card;
        // The offending card is echoed on the line right after the message, shifted by one blank.
        EXPECT_EQ(out.listing[static_cast<std::size_t>(line + 1)], " " + c.card);
    }
}

TEST_F(PrelimTest, CardsAreClassedByTheirFirstCharacters) {
    run({jobCard("DEZEVE"), "JOBS ARE CLASSED AS JOB", "OPTION WITHOUT S", "", "**** COMMENT", "TITLEWORD",
         "   NODE    1", "GRAPHICS"});
    // The codes are 0 for a preliminary card, -1 for a comment or blank card and -10 for a data
    // card. JOBS and TITLEWORD match because their first characters are a keyword, while OPTION
    // lacks the final S of OPTIONS and falls to the data cards.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, jobCard("DEZEVE")}, {0, "JOBS ARE CLASSED AS JOB"}, {-10, "OPTION WITHOUT S"}, {-1, ""},
        {-1, "**** COMMENT"},   {0, "TITLEWORD"},               {-10, "   NODE    1"},      {0, "GRAPHICS"}};
    EXPECT_EQ(rawCards(), expected);
    // The three classes add up to the cards read: 2 data, 2 comment and 4 preliminary cards make
    // 8.
    EXPECT_EQ(PRECNT.cardsRead, 8);
    EXPECT_EQ(PRECNT.dataCards, 2);
    EXPECT_EQ(PRECNT.commentCards, 2);
    EXPECT_EQ(PRECNT.prelimCards, 4);
    // The second card, JOBS ARE CLASSED AS JOB, counts as a JOB card too.
    EXPECT_EQ(PRECNT.kindCounts(kKindJob), 2);
}

TEST_F(PrelimTest, FirstTitleCardGivesTheTitle) {
    // The field is filled with X beforehand, so a title that did not overwrite its whole length
    // would leave some of them behind.
    JOBCOM.TITLE = std::string(80, 'X');
    // BEYOND starts past column 100, outside the 80 characters of the title, and must be cut off.
    // The second TITLE card is counted but does not replace the first.
    run({jobCard("DEZEVE"), "TITLE LAUNCH OF JACKET A" + std::string(80, ' ') + "BEYOND", "TITLE SECOND", kData});
    EXPECT_EQ(JOBCOM.TITLE.str(), "LAUNCH OF JACKET A");
    EXPECT_EQ(PRECNT.kindCounts(kKindTitle), 2);
}

TEST_F(PrelimTest, TraceCardsFillTwentyEntriesWithTheirWholeEntry) {
    std::vector<std::string> deck = {jobCard("DEZEVE")};
    deck.push_back(at({{1, "TRACE"}, {7, "REFORM"}, {15, "4"}, {20, "1"}, {25, "2"}, {30, "3"}, {35, "4"}, {40, "5"},
                       {48, "1.5"}, {57, "-2.5"}}));
    // Together with REFORM these make 21 TRACE cards, one more than the list holds. The kind count
    // still reaches 21 while NTRACE stops at 20.
    for (int i = 2; i <= 21; ++i) deck.push_back(at({{1, "TRACE"}, {7, "R" + std::to_string(i)}, {15, "2"}}));
    deck.push_back(kData);
    run(deck);
    EXPECT_EQ(TRCLST.NTRACE, 20);
    EXPECT_EQ(PRECNT.kindCounts(kKindTrace), 21);
    // TRACE cards alone switch the TRCE option on; the deck has no OPTIONS card.
    EXPECT_TRUE(opt(opt::TRCE));

    const TraceSetting s = traceSetting("REFORM");
    EXPECT_EQ(s.entry, 1);
    EXPECT_EQ(s.level, 4);
    // The level is also the first integer, so the card's own five integers follow at 2-6:
    // integers(1) is 4, integers(2) is 1 and integers(6) is 5.
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(s.integers(static_cast<std::size_t>(j)), j == 1 ? 4 : j - 1);
    EXPECT_EQ(s.reals(1), 1.5);
    EXPECT_EQ(s.reals(2), -2.5);
    EXPECT_EQ(s.reals(4), 0.0);
    EXPECT_EQ(traceSetting("R20").entry, 20);
    EXPECT_EQ(traceSetting("R21").entry, 0);  // the 21st card was passed over
}

TEST_F(PrelimTest, TraceLevelComesFromTrc1OrTheRoutinesEntry) {
    struct Case {
        bool trc1, trce;
        const char* tag;
        int level;
    };
    // The list is filled by hand and no deck is read, so the level rule is tested apart from the
    // card reader.
    TRCLST.NTRACE = 1;
    TRCLST.TRCNAM(1) = "RC1";
    TRCLST.ITRPAR(1, 1) = 3;
    // A routine's own entry counts only while TRCE is on, and then its level 3 takes precedence
    // over TRC1. TRC1 gives level 1 to a routine without a usable entry, such as RC2.
    const Case cases[] = {{false, false, "RC1", 0}, {true, false, "RC1", 1}, {false, true, "RC1", 3},
                          {true, true, "RC1", 3},   {true, true, "RC2", 1},  {false, true, "RC2", 0}};
    for (const Case& c : cases) {
        JOBCOM.IOPT(opt::TRC1) = c.trc1;
        JOBCOM.IOPT(opt::TRCE) = c.trce;
        EXPECT_EQ(traceLevel(c.tag), c.level) << c.trc1 << c.trce << c.tag;
    }
    traceHeading("RC1");
    EXPECT_EQ(collect().debug, (std::vector<std::string>{"", " *RC1     *"}));
}

TEST_F(PrelimTest, CommaFormCards) {
    // Blanks after a comma are dropped, so " COOR" is still the option COOR. On the JOB card the
    // empty fields must be kept, as they put 7.2 in the sixth field, the version.
    run({"JOB,DEZEVE,METRIC,,,7.2", "OPTIONS, COOR,   PRED,END", "RESTART, 2",
         "TRACE,  RC1,3,1,2,3,4,5,1.5,2,3,4", "NODE,1,0.0"});
    EXPECT_EQ(JOBCOM.IFRFMT, 1);
    EXPECT_TRUE(opt(opt::COOR) && opt(opt::PRED) && opt(opt::END1) && opt(opt::GEOM));
    EXPECT_EQ(JOBCOM.IRSTAG, 2);
    const TraceSetting s = traceSetting("RC1");
    EXPECT_EQ(s.level, 3);
    // The fields after the name are the level 3, the integers 1 to 5 and four reals. With the
    // level stored first, the fifth integer is found at index 6.
    EXPECT_EQ(s.integers(6), 5);
    EXPECT_EQ(s.reals(1), 1.5);
    EXPECT_EQ(s.reals(4), 4.0);
    for (const auto& [cls, card] : rawCards()) EXPECT_EQ(cls, card.starts_with("NODE") ? -10 : 0) << card;
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
}

TEST_F(PrelimTest, GraphicsDeviceSizes) {
    struct Case {
        std::string card;
        const char* device;
        int size, baud;
    };
    // Without a size on the card the device decides: 2 for TEK4014, 8 for CALCOMP, 0 for HPGL. A
    // size on the card wins, as the 5 in the third case.
    const std::vector<Case> cases = {
        {at({{1, "GRAPHICS"}, {11, "TEK4014"}}), "TEK4014", 2, 0},
        {at({{1, "GRAPHICS"}, {11, "CALCOMP"}, {26, "1200"}}), "CALCOMP", 8, 1200},
        {at({{1, "GRAPHICS"}, {11, "TEK4014"}, {25, "5"}, {28, "300"}}), "TEK4014", 5, 300},
        {at({{1, "GRAPHICS"}, {11, "HPGL"}}), "HPGL", 0, 0},
    };
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        run({jobCard("DUMVO"), c.card, kData});
        EXPECT_EQ(JOBCOM.GDEVNM.str(), c.device);
        EXPECT_EQ(JOBCOM.IGSIZE, c.size) << c.card;
        EXPECT_EQ(JOBCOM.IGPARM, c.baud) << c.card;
    }
}

TEST_F(PrelimTest, DumvoWithoutGraphicsCardAndInputWithoutDataCards) {
    run({jobCard("DUMVO"), "TITLE NOTHING ELSE"});
    const auto out = collect();
    EXPECT_TRUE(contains(out.listing, formatMessage(" GRAPHICS DEVICE NOT SPECIFIED. DEFAULT USED - GDDM    ")));
    EXPECT_TRUE(contains(out.listing, formatMessage(" NO DATA CARDS FOUND - PROGRAM HALTED")));
    EXPECT_EQ(JOBCOM.GDEVNM.str(), "GDDM");
    // With no GRAPHICS card at all the rate is 9600, whereas a card that leaves the rate blank
    // gives 0.
    EXPECT_EQ(JOBCOM.IGPARM, 9600);
    // An input without data cards counts as fatal and not as an input error, so the two counters
    // must stay apart.
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_EQ(IOUNIT.NERROR, 0);
}

TEST_F(PrelimTest, ConfNeedsDezeveVersion64OnRestartStageTwoOrThree) {
    struct Case {
        const char* module;
        const char* version;
        const char* stage;
        bool kept;
    };
    // The four refused cases each fail for one reason: version below 6.4, stage 1, another module,
    // and a RESTART card with a blank stage.
    const Case cases[] = {{"DEZEVE", "6.4", "2", true},  {"DEZEVE", "8.1", "3", true},  {"DEZEVE", "6.0", "2", false},
                          {"DEZEVE", "7.2", "1", false}, {"ZIDIV", "6.4", "2", false}, {"DEZEVE", "6.4", "", false}};
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        run({jobCard(c.module, c.version), "OPTIONS CONF END", at({{1, "RESTART"}, {11, c.stage}}), kData});
        EXPECT_EQ(opt(opt::CONF), c.kept) << c.module << c.version << c.stage;
        // A CONF that does not apply is taken back with a single warning and no error.
        EXPECT_EQ(NWARN, c.kept ? 0 : 1);
    }
}

// ---------------------------------------------------------------- old layout

class OldLayoutTest : public PrelimTest {
protected:
    // Old-layout cards are told apart by their place in the deck and not by a keyword, so the
    // order of `cards` matters to RCPRE4 in a way it does not to RCPRE.
    void runOld(std::vector<std::string> cards) {
        loadDeck(cards);
        RCPRE4();
    }
};

TEST_F(OldLayoutTest, FixedOrderOfTitleOptionsRestartAndTrace) {
    // The order is JOB, title, OPTIONS cards up to the word END, then a RESTART card because REST
    // is set, then trace cards up to an END card because TRCE is set. A trace card has no keyword;
    // the routine name stands in column 1.
    runOld({at({{1, "JOB"}, {5, "DEZEVE"}, {12, "ENGLISH"}, {33, "4.0"}, {37, "WORD"}}),
            at({{21, "OLD LAYOUT TITLE"}}), at({{1, "OPTIONS"}, {9, "REST"}, {14, "TRCE"}, {19, "PRED"}}),
            at({{1, "OPTIONS"}, {9, "END"}}), at({{1, "RESTART"}, {11, "2"}}),
            at({{1, "RC1"}, {15, "3"}, {40, "7"}, {48, "2.5"}}), "END", kData});
    EXPECT_EQ(JOBCOM.NEWFRM, 0);
    EXPECT_EQ(JOBCOM.TITLE.str(), "OLD LAYOUT TITLE");
    EXPECT_EQ(JOBCOM.TITLWD.str(), "WORD");
    EXPECT_TRUE(opt(opt::REST) && opt(opt::TRCE) && opt(opt::PRED) && opt(opt::COOR));
    EXPECT_EQ(JOBCOM.IRSTAG, 2);
    ASSERT_EQ(TRCLST.NTRACE, 1);
    const TraceSetting s = traceSetting("RC1");
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.integers(6), 7);
    EXPECT_EQ(s.reals(1), 2.5);
    const auto out = collect();
    // Each OPTIONS card is echoed on a listing line of its own, with the words found on that card
    // only.
    EXPECT_TRUE(contains(out.listing, " OPTIONS REST TRCE PRED"));
    EXPECT_TRUE(contains(out.listing, " OPTIONS END"));
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
}

TEST_F(OldLayoutTest, RestartCardMustFollowTheRestOption) {
    struct Case {
        std::string card;
        bool message;
    };
    // The first two cards are not RESTART cards and draw the message: the extra S is enough to
    // refuse the first. Stages 4 and 0 are on a proper card but out of range, so they are fatal
    // without it. RCPRE would limit such a stage instead.
    const std::vector<Case> cases = {{"RESTARTS 1", true}, {"", true}, {at({{1, "RESTART"}, {11, "4"}}), false},
                                     {at({{1, "RESTART"}, {11, "0"}}), false}};
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        runOld({at({{1, "JOB"}, {5, "DEZEVE"}, {33, "5.0"}}), "T", at({{1, "OPTIONS"}, {9, "REST"}, {14, "END"}}),
                c.card});
        const auto out = collect();
        EXPECT_EQ(IOUNIT.NFATAL, 1) << c.card;
        EXPECT_EQ(JOBCOM.IRSTAG, 0);
        EXPECT_EQ(contains(out.listing, " **** ERROR - HAVING INCLUDED A REST OPTION A RESTART CARD MUST FOLLOW"),
                  c.message)
            << c.card;
    }
}

// The options are still waiting for END when the input stops. RCPRE4 keeps what it has read and
// counts nothing, unlike RCPRE, for which an input without data cards is fatal.
TEST_F(OldLayoutTest, InputEndingEarlyStopsQuietly) {
    runOld({at({{1, "JOB"}, {5, "DEZEVE"}, {33, "4.0"}}), "T", at({{1, "OPTIONS"}, {9, "PRED"}})});
    EXPECT_TRUE(opt(opt::PRED));
    EXPECT_EQ(IOUNIT.NFATAL + IOUNIT.NERROR, 0);
}

// The outlook that the run takes of its preliminary cards before it makes any file
// agrees with what RCPRE and RCPRE4 then give the run: the restart stage (the last
// RESTART card, limited, a ZIDIV's stage 2 taken as 1; the old layout's RESTART card
// after the REST option), the LDOP option, and an NXLC data card; it counts nothing
// and writes nothing.
TEST_F(OldLayoutTest, TheOutlookOfThePreliminaryCardsIsWhatTheReadersGive) {
    const std::string nxlc = "      NXLC";
    // The stage and LDOP are compared with what the readers store, so a deck needs no expected
    // values for them. Only loadCases is given, true where the deck holds an NXLC card. In the
    // first deck the last RESTART card decides, giving stage 1.
    const struct {
        const char* name;
        std::vector<std::string> cards;
        bool loadCases;
    } decks[] = {
        {"fixed form",
         {jobCard("DEZEVE", "8.1"), "OPTIONS NODL LDOP END", "RESTART  2", "RESTART  1", kData, nxlc},
         true},
        {"comma form, a flotation", {"JOB,ZIDIV,METRIC,,,8.1", "OPTIONS,LDOP,END", "RESTART,2", kData}, false},
        {"a stage beyond 3", {jobCard("DUMVO", "8.1"), "OPTIONS END", "RESTART  7", kData}, false},
        {"an unreadable stage", {jobCard("DEZEVE", "8.1"), "OPTIONS END", "RESTART  X", kData}, false},
        {"no RESTART card", {jobCard("DEZEVE", "8.1"), "OPTIONS LDOP END", kData, nxlc}, true},
        {"the old layout",
         {at({{1, "JOB"}, {5, "DEZEVE"}, {33, "5.0"}}), "T", at({{1, "OPTIONS"}, {9, "LDOP"}, {14, "REST"}}),
          at({{1, "OPTIONS"}, {9, "END"}}), at({{1, "RESTART"}, {11, "3"}}), kData},
         false},
        {"the old layout without REST",
         {at({{1, "JOB"}, {5, "DEZEVE"}, {33, "4.0"}}), "T", at({{1, "OPTIONS"}, {9, "END"}}),
          at({{1, "RESTART"}, {11, "3"}})},
         false},
        {"the old layout, a stage out of range",
         {at({{1, "JOB"}, {5, "DEZEVE"}, {33, "5.0"}}), "T", at({{1, "OPTIONS"}, {9, "REST"}, {14, "END"}}),
          at({{1, "RESTART"}, {11, "4"}})},
         false},
    };
    for (const auto& deck : decks) {
        SCOPED_TRACE(deck.name);
        resetRunState();
        // Whatever is in the listing so far is taken out, so the check for an empty listing below
        // sees only what the two look-ahead calls write.
        collect();
        loadDeck(deck.cards, false);
        // Both look-ahead calls come before RCJOB and the reader, on the same unit. The readers
        // then still have to find the deck from its start, so the look-ahead must not use up
        // cards.
        const JobSettings job = readJobSettings(IOUNIT.LCARD);
        const PrelimOutlook outlook = prelimOutlook(IOUNIT.LCARD, job, nullptr);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
        EXPECT_TRUE(collect().listing.empty());
        RCJOB(IOUNIT.LCARD);
        EXPECT_TRUE(job.good);
        EXPECT_EQ(job.iprog, JOBCOM.IPROG);
        EXPECT_EQ(job.newfrm, JOBCOM.NEWFRM);
        DEFUNI();
        // NEWFRM tells which reader the deck needs; old-layout decks leave it at 0.
        if (JOBCOM.NEWFRM >= 2)
            RCPRE();
        else
            RCPRE4();
        EXPECT_EQ(outlook.stage, JOBCOM.IRSTAG);
        EXPECT_EQ(outlook.ldop, JOBCOM.IOPT(opt::LDOP) == 1);
        EXPECT_EQ(outlook.loadCases, deck.loadCases);
    }
}

// A JOB card RCJOB refuses leaves the run nothing to look ahead to.
TEST_F(PrelimTest, JobSettingsOfAJobCardTheRunStopsAt) {
    // The three decks fail for different reasons: no JOB card at all, a module name that is not
    // known, and a version that is not accepted.
    for (const std::vector<std::string>& cards : std::vector<std::vector<std::string>>{
             {"TITLE NO JOB CARD", kData}, {jobCard("FLOAT", "8.1"), kData}, {jobCard("DEZEVE", "9.9"), kData}}) {
        SCOPED_TRACE(cards[0]);
        loadDeck(cards, false);
        EXPECT_FALSE(readJobSettings(IOUNIT.LCARD).good);
        // The look-ahead reports a bad card through `good` alone. The counting is left to RCJOB,
        // so the same fault is not counted twice.
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
        RCJOB(IOUNIT.LCARD);
        EXPECT_GT(IOUNIT.NFATAL, 0);
        resetRunState();
        openUnits();
    }
}

// ---------------------------------------------------------------- MFILES

// A stream's backing file: header records, then per step and structure a step
// number and 300 values (the first holds the step number for checking).
void writeStream(int k, int firstStep, int steps, int structures, const std::vector<std::pair<int, double>>& segments) {
    const int unit = 90;
    ASSERT_EQ(rf::open(unit, {.name = mfileStreamName(k), .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), 0);
    // A launch header has room for ten segments and unused ones stay zero, so `segments` must hold
    // at most ten pairs.
    std::array<std::int32_t, 10> counts{};
    std::array<double, 10> sizes{};
    for (std::size_t j = 0; j < segments.size(); ++j) std::tie(counts[j], sizes[j]) = segments[j];
    backing::writeTitleHeader(unit, {FixedText<4>("S" + std::to_string(k)), FixedText<80>("STREAM " + std::to_string(k))});
    // Start time and time step grow with k, so a test can tell from the joined header which stream
    // it was taken from.
    backing::writeLaunchHeader(unit, {.startTime = 10.0 * k, .steps = steps, .firstStep = firstStep, .dt = 0.5 * k,
                                      .segmentSteps = counts, .segmentDt = sizes, .structures = structures});
    std::array<double, backing::kStepValues> values{};
    for (int i = 0; i < steps; ++i)
        for (int s = 1; s <= structures; ++s) {
            values[0] = firstStep + i;
            values[1] = s;
            // Marking the last of the 300 values shows whether a record was copied at its full
            // length.
            values[299] = -s;
            backing::writeStepRecord(unit, firstStep + i, values);
        }
    // The file must be closed here because CKSTRM opens it again by its stream name.
    rf::close(unit);
}

class MfilesTest : public jobtest::CardDeckTest {
protected:
    void SetUp() override {
        CardDeckTest::SetUp();
        // CKSTRM writes the joined file to this unit, and the tests read it back from there, so it
        // has to be open before any of them starts.
        ASSERT_EQ(rf::open(IOUNIT.NSD4, {.name = "joined.dmv", .status = rf::OpenStatus::Unknown, .form = rf::Form::Unformatted}), 0);
    }
};

TEST_F(MfilesTest, StreamCountOutsideOneToTenIsFatal) {
    // Two numbers per stream for at most ten streams. A count of 11 has to be refused before the
    // ranges are looked at, as they would not reach that far.
    const std::array<int, 20> ranges{};
    for (int n : {0, -1, 11}) {
        IOUNIT.NFATAL = 0;
        CKSTRM(n, ranges);
        EXPECT_EQ(IOUNIT.NFATAL, 1) << n;
    }
    const auto out = collect();
    EXPECT_TRUE(contains(out.listing, " *** ERROR *** NUMBER OF STREAMS ON THE MFILES CARD    11 IS OUTSIDE 1-10 - ABORT"));
}

TEST_F(MfilesTest, ConsecutiveStreamsAreJoinedWithTheirKeptSteps) {
    // Stream 1: steps 1-4 at 0.1 s; stream 2: steps 5-7, two at 0.1 s and one at 0.2 s, with 3 structures.
    writeStream(1, 1, 4, 2, {{4, 0.1}});
    writeStream(2, 5, 3, 3, {{2, 0.1}, {1, 0.2}});
    // Each stream has a pair, its first and last step to keep, and 0 leaves that end open.
    const std::array<int, 4> ranges = {2, 0, 0, 6};  // stream 1 from step 2, stream 2 up to step 6
    CKSTRM(2, ranges);
    ASSERT_EQ(IOUNIT.NFATAL, 0);

    // The unit is read without a rewind, so CKSTRM must leave it positioned at the first header.
    const int unit = IOUNIT.NSD4;
    backing::TitleHeader title;
    backing::LaunchHeader h;
    ASSERT_EQ(backing::readTitleHeader(unit, title), 0);
    ASSERT_EQ(backing::readLaunchHeader(unit, h), 0);
    EXPECT_EQ(title.word.str(), "S1");
    EXPECT_EQ(title.title.str(), "STREAM 1");
    EXPECT_EQ(h.startTime, 10.0);
    EXPECT_EQ(h.dt, 0.5);  // the lead stream's time step, read whole
    EXPECT_EQ(h.steps, 5);  // steps 2, 3, 4 of stream 1 and 5, 6 of stream 2
    // The joined file keeps the lead stream's own first step number, although copying starts at
    // its step 2. The records are numbered on from there.
    EXPECT_EQ(h.firstStep, 1);
    EXPECT_EQ(h.structures, 2);
    // Three steps of stream 1 and two of stream 2, all at 0.1 s, merge into one segment of 5. The
    // 0.2 s segment covers only step 7, which the range leaves out, so the second segment is
    // empty.
    EXPECT_EQ(h.segmentSteps[0], 5);
    EXPECT_EQ(h.segmentDt[0], 0.1);
    EXPECT_EQ(h.segmentSteps[1], 0);
    // Records renumbered from stream 1's first step; structure 3 of stream 2 dropped.
    const double expectedSteps[] = {2, 3, 4, 5, 6};
    std::array<double, backing::kStepValues> values{};
    for (int i = 0; i < 5; ++i)
        for (int s = 1; s <= 2; ++s) {
            std::int32_t number = 0;
            ASSERT_EQ(backing::readStepRecord(unit, number, values), 0);
            // The record number runs 1-5 while the first value still shows the original step 2-6,
            // so renumbering must not touch the values.
            EXPECT_EQ(number, 1 + i);
            EXPECT_EQ(values[0], expectedSteps[i]);
            EXPECT_EQ(values[1], s);
            EXPECT_EQ(values[299], -s);
        }
    int number = 0;
    // Nothing may follow the 5 x 2 step records; a leftover record of structure 3 or step 7 would
    // be read here.
    EXPECT_EQ(rf::readRecord(unit, {number}), rf::kEndOfFile);
}

TEST_F(MfilesTest, StreamsThatAreNotConsecutiveAbort) {
    // Stream 1 ends at step 1 + 4 - 1 = 4, so the next stream would have to start at 5; it starts
    // at 9. The zero ranges keep both streams whole.
    writeStream(1, 1, 4, 1, {{4, 0.1}});
    writeStream(2, 9, 3, 1, {{3, 0.1}});
    CKSTRM(2, std::array<int, 4>{});
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(contains(collect().listing, " *** ERROR *** FILES ON STREAMS   1 AND  2 ARE NOT CONSECUTIVE-ABORT"));
}

TEST_F(MfilesTest, MissingOrDamagedStreamFileIsFatal) {
    CKSTRM(1, std::array<int, 2>{});
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    {
        // The inner block closes the file at its end, so the bytes are written out before CKSTRM
        // opens it.
        std::ofstream bad(dir_ / std::string(mfileStreamName(1)), std::ios::binary);
        bad << "\x05\x00\x00\x00short";
    }
    CKSTRM(1, std::array<int, 2>{});
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    // A first step number out of every range (the most negative 32-bit word).
    writeStream(1, std::numeric_limits<std::int32_t>::min(), 1, 1, {{1, 0.1}});
    CKSTRM(1, std::array<int, 2>{});
    EXPECT_EQ(IOUNIT.NFATAL, 3);
    // Three fatal errors give only two of these lines, since the missing file is not reported as a
    // damaged header.
    EXPECT_EQ(count(collect().listing, " *** ERROR *** BACKING FILE " + std::string(mfileStreamName(1)) +
                                           " OF STREAM  1 HAS A DAMAGED HEADER"),
              2);  // the short file and this one
}

TEST_F(MfilesTest, MfilesCardMustFollow) {
    loadDeck({"MFILES  1X"}, false);
    // RCMFIL is called without RCPRE, so the option it depends on is set by hand.
    JOBCOM.IOPT(opt::ASEG) = 1;
    RCMFIL();  // count unreadable: one input error, then a count of 0 refused
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    loadDeck({"NODE 1"}, false);
    JOBCOM.IOPT(opt::ASEG) = 1;
    RCMFIL();
    // The count runs on from the first part: 1 for the refused count of 0 and 1 for the NODE card
    // standing where the MFILES card is due.
    EXPECT_EQ(IOUNIT.NFATAL, 2);
    EXPECT_TRUE(contains(collect().listing, " **** ERROR - MFILES CARD EXPECTED AFTER THE RESTART CARD IF THE MFILE OPTION IS USED."));
}

}  // namespace
