// The job reports: options summary, input echo, card statistics with the
// missing-deck checks, and the event summary with the launch event list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/jobreports.h"
#include "jobcontrol/levlst.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/reform.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"
#include "prelim_fixture.h"

namespace {

using namespace osk;
using jobtest::at;

const double kRhowMetric = sp(1025.64), kGravityMetric = sp(9.81);

// The message texts begin with a blank of their own, so their first letter stands in column 34.
std::string msg(const std::string& text) { return std::string(32, ' ') + text; }

// Page headings carry the run's date and time, and no fixed clock is installed here, so the deck
// tests pick up the listing at a known line with from or look for single lines with contains.
// Comparing everything from that line on also shows that nothing follows the report.
class JobReportsTest : public jobtest::CardDeckTest {
protected:
    void SetUp() override {
        CardDeckTest::SetUp();
        PAGHDR();  // the silent first call of the run
    }
    // The listing lines from the one that equals first on.
    static std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first) {
        const int i = indexOf(lines, first);
        // A missing first line gives an empty vector, so the comparison in the test fails instead
        // of using -1 as an offset.
        return i < 0 ? std::vector<std::string>{} : std::vector<std::string>(lines.begin() + i, lines.end());
    }
    // Runs the preliminary cards and the pre-processor on a deck.
    void prepare(const std::vector<std::string>& deck) {
        loadDeck(deck);
        // loadDeck has already opened the units and read the JOB card, so RCPRE starts with the
        // job words set. CRDSTA reports on the deck after REFORM has gone through it.
        RCPRE();
        REFORM();
    }
    FixedText<32> femfil_;
};

TEST_F(JobReportsTest, OptionsSummaryOfANewRun) {
    // The OPTIONS card has one word for each of four blocks: DATA for control, PRED for reports,
    // LDOP for output files and TRC1 for diagnostics. The ECCENT, COOR, ELEM, MATE and GEOM lines
    // are expected though the card does not name them, and the blank version prints as 7.2.
    loadDeck({at({{1, "JOB"}, {5, "DEZEVE"}, {12, "METRIC"}, {20, "ECHO"}}), "OPTIONS DATA PRED LDOP TRC1 END",
              "NODE 1"});
    RCPRE();
    OPTSUM(kRhowMetric, kGravityMetric, femfil_);
    const auto out = collect();
    const std::vector<std::string> expected = {
        at({{42, "* * * * O P T I O N S   S U M M A R Y * * * *"}}),
        at({{42, "        - - - - - - -   - - - - - - - "}}),
        " JOB CARD OPTIONS - ",
        "",
        at({{11, "PROGRAM OPTION SELECTED"}, {40, "DEZEVE"}}),
        "",
        at({{11, "INPUT DATA FOR VERSION"}, {40, "7.2"}}),
        "",
        at({{11, "UNITS OF MEASUREMENT:"}, {40, "METRIC"}}),
        at({{25, "LENGTH"}, {40, "METERS"}}),
        at({{25, "MASS"}, {40, "KG"}}),
        at({{25, "FORCE"}, {40, "NEWTONS"}}),
        "",
        at({{11, "DEFAULTS IF NOT INPUT:"}}),
        at({{19, "WATER DENSITY"}, {40, " 1025.6400"}}),
        at({{16, "ACCL. OF GRAVITY"}, {40, "    9.810"}}),
        "",
        at({{11, "PRINT INPUT ECHO REPORT"}}),
        "",
        " RESTART CARD OPTION - NONE",
        "",
        " PROGRAM CONTROL OPTIONS SELECTED - ",
        "",
        at({{11, "DATA - ONLY READ DATA INPUT SECTION AND MAKE RESTART FILE"}}),
        at({{9, "ECCENT - OPTION VALUE FOR ENDCUTS IS APPLIED"}}),
        " PROGRAM REPORT OPTIONS SELECTED - ",
        "",
        at({{11, "PRED - PRINT EXPANDED DATA"}}),
        at({{11, "COOR - PRINT COORDINATE DATA REPORT"}}),
        at({{11, "ELEM - PRINT ELEMENT DATA REPORT"}}),
        at({{11, "MATE - PRINT MATERIAL DATA REPORT"}}),
        at({{11, "GEOM - PRINT GEOMETRY DATA REPORT"}}),
        "0PROGRAM OUTPUT FILE OPTIONS SELECTED - ",
        "",
        at({{11, "LDOP - OUTPUT DEZEVE LOADS ON EACH ELEMENT FOR STRESS ANALYSIS"}}),
        " PROGRAM DIAGNOSTIC OPTIONS SELECTED - ",
        "",
        at({{11, "TRC1 - SWITCH ON TRACE 1 FOR ALL ROUTINES"}}),
    };
    EXPECT_EQ(from(out.listing, expected.front()), expected);
    // The page starts with the heading.
    ASSERT_GE(out.listing.size(), 2u);
    EXPECT_EQ(out.listing[0].front(), '\f');
}

TEST_F(JobReportsTest, VersionIsTheJobCardsOwnAndUnitsAndModuleMayBeBlank) {
    struct Case {
        std::string job;
        const char* module;
        const char* version;
        const char* units;
    };
    // Module and units print as recognised words, not as the card's text, so IMPERIAL and FLOATING
    // give blanks. FLOATING from column 5 runs to column 12, which puts its G where the units
    // begin; that is why the last case has blank units too.
    const std::vector<Case> cases = {
        {at({{1, "JOB"}, {5, "ZIDIV"}, {12, "ENGLISH"}, {33, "6.4"}}), "ZIDIV", "6.4", "ENGLISH"},
        {"JOB,DUMVO,METRIC,,,7.0", "DUMVO", "7.0", "METRIC"},
        {"JOB,DEZEVE,METRIC,,,", "DEZEVE", "7.2", "METRIC"},
        {at({{1, "JOB"}, {5, "DEZEVE"}, {12, "IMPERIAL"}, {33, "8.1"}}), "DEZEVE", "8.1", ""},
        {at({{1, "JOB"}, {5, "FLOATING"}, {33, "8.1"}}), "", "8.1", ""},  // units taken from column 12 on
    };
    for (const Case& c : cases) {
        // Repeats by hand what SetUp did, since the cases share one test and the job words of the
        // case before would otherwise carry over.
        resetRunState();
        openUnits();
        PAGHDR();
        // The summary is printed without RCPRE, right after the JOB card was read. The leading
        // comment shows that the JOB card need not be the first line.
        loadDeck({"**** A COMMENT FIRST", c.job, "NODE 1"});
        OPTSUM(kRhowMetric, kGravityMetric, femfil_);
        const auto out = collect();
        EXPECT_TRUE(contains(out.listing, at({{11, "INPUT DATA FOR VERSION"}, {40, c.version}}))) << c.job;
        EXPECT_TRUE(contains(out.listing, at({{11, "PROGRAM OPTION SELECTED"}, {40, c.module}}))) << c.job;
        // For an empty word, at still pads the line to column 39. The expected line is then the
        // label followed by blanks, and contains demands those blanks because it compares whole
        // lines.
        EXPECT_TRUE(contains(out.listing, at({{11, "UNITS OF MEASUREMENT:"}, {40, c.units}}))) << c.job;
        // The card unit is left at its start.
        std::string first;
        ASSERT_EQ(rf::readLine(IOUNIT.LCARD, first), 0);
        EXPECT_EQ(first, "**** A COMMENT FIRST");
    }
}

TEST_F(JobReportsTest, RestartAndGraphicsBlocks) {
    ASSERT_EQ(rf::open(IOUNIT.LRESTA, {.name = "oskavernim.res", .status = rf::OpenStatus::Unknown,
                                        .form = rf::Form::Unformatted}),
              0);
    // The restart file starts with the model file name, which comes back in femfil_. The second
    // record holds the version, job, date, time and title that the RESTART block prints, so the
    // version expected there is the 8.0 of this record and not that of the running program.
    rf::writeRecord(IOUNIT.LRESTA, {FixedText<32>("model.fem")});
    rf::writeRecord(IOUNIT.LRESTA, {FixedText<8>("8.0"), FixedText<8>("JOBX"), FixedText<11>("14-DEC-2026"),
                                    FixedText<8>("10:11:12"), FixedText<80>("THE EARLIER RUN"), 2});
    // The GRAPHICS card keeps to columns although the JOB card is in comma form. The baud rate is
    // printed in five columns, so 1200 fills 40 to 43 behind a blank.
    loadDeck({"JOB,DUMVO,METRIC", "RESTART,2", at({{1, "GRAPHICS"}, {11, "TEK4014"}, {25, "3"}, {27, "1200"}}), "NODE,1"});
    RCPRE();
    OPTSUM(kRhowMetric, kGravityMetric, femfil_);
    const auto out = collect();
    const std::vector<std::string> expected = {
        "0RESTART CARD OPTION -     2",
        at({{11, "RESTART FILE USED CREATED "}, {40, "14-DEC-2026     10:11:12"}}),
        at({{11, "BY JOB"}, {40, "JOBX"}}),
        at({{11, "USING PROGRAM VERSION"}, {40, "8.0"}}),
        at({{11, "WITH TITLE CARD"}, {40, "THE EARLIER RUN"}}),
        "",
        "0GRAPHICS CARD OPTIONS (DEFAULTS) - ",
        "",
        at({{11, "DEVICE TYPE"}, {40, "TEK4014"}}),
        at({{11, "CHARACTER SIZE"}, {40, "3"}}),
        at({{11, "BAUD RATE"}, {39, " 1200"}}),
        "",
        " PROGRAM CONTROL OPTIONS SELECTED - ",
        "",
        at({{9, "ECCENT - OPTION VALUE FOR ENDCUTS IS APPLIED"}}),
        " PROGRAM REPORT OPTIONS SELECTED - ",
        "",
    };
    EXPECT_EQ(from(out.listing, expected.front()), expected);
    EXPECT_EQ(femfil_.str(), "model.fem");
}

TEST_F(JobReportsTest, OldLayoutSummaryEndsAfterTheDefaults) {
    // Version 5.0 selects the old layout. The test passes English values because OPTSUM prints the
    // defaults it is given: 1.988 with four decimals, 32.2 with three.
    loadDeck({at({{1, "JOB"}, {5, "DEZEVE"}, {12, "ENGLISH"}, {33, "5.0"}}), "T"});
    OPTSUM(sp(1.988), sp(32.2), femfil_);
    const auto out = collect();
    EXPECT_TRUE(contains(out.listing, at({{19, "WATER DENSITY"}, {40, "    1.9880"}})));
    EXPECT_TRUE(contains(out.listing, at({{16, "ACCL. OF GRAVITY"}, {40, "   32.200"}})));
    EXPECT_EQ(out.listing.back(), "");
    EXPECT_FALSE(contains(out.listing, " RESTART CARD OPTION - NONE"));
}

// An echo line: the card number ending in column 12, the card from column 15.
std::string echoLine(int number, const std::string& card) {
    char text[160];
    // snprintf cuts the line at 159 characters; a full 80-column card needs 94, made of 12 for the
    // number, 2 blanks and the card.
    std::snprintf(text, sizeof text, "%12d  %s", number, card.c_str());
    return text;
}

TEST_F(JobReportsTest, InputEchoHasFiftyCardsAPage) {
    std::vector<std::string> deck = {at({{1, "JOB"}, {5, "DEZEVE"}})};
    // The JOB card and 50 NODE cards make 51, one more than a page holds, so the second page has a
    // single card.
    for (int i = 2; i <= 51; ++i) deck.push_back("NODE " + std::to_string(i));
    loadDeck(deck);
    INPECH();
    const auto out = collect();
    const std::string title = at({{32, "* * * * I N P U T   D A T A   E C H O * * * *"}});
    EXPECT_EQ(count(out.listing, title), 2);
    const std::vector<std::string> heading = {
        title,
        at({{32, "        - - - - -   - - - -   - - - - "}}),
        "",
        at({{6, "                  1    1    2    2    3    3    4    4    5    5    6    6    7    7    8 "}}),
        at({{6, "LINE NO. 1...5....0....5....0....5....0....5....0....5....0....5....0....5....0....5....0 "}}),
        "",
        echoLine(1, "JOB DEZEVE"),
        echoLine(2, "NODE 2"),
    };
    const auto page1 = from(out.listing, title);
    ASSERT_GE(page1.size(), heading.size());
    // Eight lines are the six of the heading and the first two cards; the size check above keeps
    // the iterators inside page1.
    EXPECT_EQ(std::vector<std::string>(page1.begin(), page1.begin() + 8), heading);
    // Card 50 closes page 1; card 51 follows the second heading.
    const int last = indexOf(out.listing, echoLine(50, "NODE 50"));
    ASSERT_GE(last, 0);
    EXPECT_EQ(out.listing[static_cast<std::size_t>(last + 1)].front(), '\f');
    EXPECT_EQ(out.listing.back(), echoLine(51, "NODE 51"));
}

std::string statLine(const std::string& label, int value) {
    char v[8];
    // The value takes five columns, and the buffer has room for seven characters before snprintf
    // cuts it.
    std::snprintf(v, sizeof v, "%5d", value);
    return at({{32, label}}) + v;
}

TEST_F(JobReportsTest, UnknownOptionAndUnrecognisedCardAcceptanceDeck) {
    // JOB, TITLE and OPTIONS count as preliminary cards and ABCD as unrecognised; 3 and 1 make the
    // total of 4 that ends the statistics.
    prepare({at({{1, "JOB"}, {5, "DEZEVE"}, {12, "METRIC"}}), "TITLE ACCEPTANCE", "OPTIONS DATA XXXX END",
             "ABCD    1    2"});
    CRDSTA();
    const auto out = collect();
    const auto rest = from(out.listing, msg(" KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED"));
    ASSERT_GE(rest.size(), 3u);
    EXPECT_EQ(rest[1], " ");
    EXPECT_EQ(rest[2], "     (    4) ABCD    1    2");
    EXPECT_TRUE(contains(out.listing, " **** INPUT DATA FORMAT ERROR ****"));
    EXPECT_TRUE(contains(out.listing, msg(" COORDINATE CARDS MISSING - PROGRAM HALTED")));
    EXPECT_FALSE(contains(out.listing, msg(" TIME INTEGRATION PARAMETERS FOR DEZEVE ANALYSIS MISSING (TIME CARD) - PROGRAM HALTED")));
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(IOUNIT.NFATAL, 4);  // messages 13, 14, 16, 17; DATA asks for no module deck
    const std::vector<std::string> statistics = {
        statLine(" NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =", 1),
        "",
        statLine(" NUMBER OF CARDS INCORRECTLY POSITIONED . . . . . =", 0),
        "",
        statLine(" NUMBER OF CARDS UNRELATED TO CURRENT ANALYSIS  . =", 0),
        "",
        statLine(" NUMBER OF CARDS RELATING TO PREVIOUS ANALYSIS  . =", 0),
        "",
        "",
        statLine(" NUMBER OF COMMENT CARDS  . . . . . . . . . . . . =", 0),
        "",
        statLine(" NUMBER OF PRELIMINARY CARDS  . . . . . . . . . . =", 3),
        "",
        statLine(" NUMBER OF DATA CARDS . . . . . . . . . . . . . . =", 0),
        "",
        at({{32, " -------------------------------------------------------"}}),
        statLine(" TOTAL NUMBER OF CARDS PROCESSED  . . . . . . . . =", 4),
    };
    EXPECT_EQ(from(out.listing, statistics.front()), statistics);
}

TEST_F(JobReportsTest, RejectedCardListCrossingAPageRepeatsItsMessage) {
    std::vector<std::string> deck = {at({{1, "JOB"}, {5, "DEZEVE"}}), "OPTIONS DATA END"};
    // These are cards 3 to 62 and CONT is card 63, so 61 rejected cards have to be listed, more
    // than one page takes.
    for (int i = 0; i < 60; ++i) deck.push_back("QQQQ " + std::to_string(i));
    deck.push_back("CONT");
    deck.push_back("NODE 1");
    deck.push_back("STRE 1");
    deck.push_back("MATE 1");
    deck.push_back("GEOM 1");
    prepare(deck);
    CRDSTA();
    const auto out = collect();
    EXPECT_EQ(count(out.listing, msg(" KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED")), 2);
    // The count goes with the printed message, not with the cards: 2 here for 61 cards on two
    // pages, 1 in the acceptance deck.
    EXPECT_EQ(IOUNIT.NERROR, 2);
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_TRUE(contains(out.listing, "     (   63) CONT"));  // a continuation of an unrecognised card
    EXPECT_TRUE(contains(out.listing, "     (    3) QQQQ 0"));
}

TEST_F(JobReportsTest, MissingDeckChecks) {
    struct Case {
        const char* name;
        std::vector<std::string> deck;
        std::vector<int> messages;  // input-data format messages printed
        int fatal;
    };
    // One card each for coordinates, elements, material and geometry, which answers messages 13,
    // 14, 16 and 17.
    const std::string model[] = {"NODE 1", "STRE 1", "MATE 1", "GEOM 1"};
    auto withModel = [&](std::vector<std::string> d) {
        d.insert(d.end(), std::begin(model), std::end(model));
        return d;
    };
    // What must be present depends on module, restart stage and options. A new run needs the model
    // cards, and a DEZEVE run needs TIME as well. DEZEVE at stage 3 asks for none of them, while
    // DUMVO at stage 3 needs a model and plots, which GRUP and FILE supply in the stage 2 case.
    // CHST leaves message 19 in the listing but takes away its fatal count, so that case expects
    // the message and 0.
    const std::vector<Case> cases = {
        {"new DEZEVE run without anything", {"JOB DEZEVE", "HYD1"}, {13, 14, 16, 17, 18}, 5},
        {"complete DEZEVE run", withModel({"JOB DEZEVE", "TIME"}), {}, 0},
        {"structure 3 without structure 2", withModel({"JOB DEZEVE", "TIME", "NSE3"}), {15}, 1},
        {"ZIDIV without EQON", withModel({"JOB ZIDIV"}), {19}, 1},
        {"ZIDIV without EQON, CHST", withModel({"JOB ZIDIV", "OPTIONS CHST END"}), {19}, 0},
        {"DEZEVE stage 3", {"JOB DEZEVE", "RESTART  3", "HYD1"}, {}, 0},
        {"DUMVO stage 3", {"JOB DUMVO", "RESTART  3", "GRAPHICS", "HYD1"}, {20, 21}, 2},
        {"DUMVO stage 2 with plots", {"JOB DUMVO", "RESTART  2", "GRAPHICS", "GRUP", "FILE"}, {}, 0},
    };
    const std::string texts[] = {
        " COORDINATE CARDS MISSING - PROGRAM HALTED", " ELEMENTS FOR STRUCTURE 1 MISSING - PROGRAM HALTED",
        " ELEMENTS FOR STRUCTURE 2 MISSING - PROGRAM HALTED", " MATERIAL PROPERTIES MISSING - PROGRAM HALTED",
        " GEOMETRIC PROPERTIES MISSING - PROGRAM HALTED",
        " TIME INTEGRATION PARAMETERS FOR DEZEVE ANALYSIS MISSING (TIME CARD) - PROGRAM HALTED",
        " ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS", " MODEL FOR DUMVO PLOTS UNDEFINED - PROGRAM HALTED",
        " PLOTS UNDEFINED FOR DUMVO MODEL VISULISATION - PROGRAM HALTED"};
    for (const Case& c : cases) {
        resetRunState();
        openUnits();
        PAGHDR();
        prepare(c.deck);
        // Taken after prepare, so that fatal errors counted while the deck was read do not enter
        // the comparison.
        const int fatalBefore = IOUNIT.NFATAL;
        CRDSTA();
        const auto out = collect();
        for (int m = 13; m <= 21; ++m) {
            // texts[0] is message 13 and texts[8] is message 21, so the order of the array must
            // follow the message numbers. The search below compares prefixes, which lets a printed
            // line go on after the text.
            const std::string& text = texts[m - 13];
            const bool printed = std::any_of(out.listing.begin(), out.listing.end(),
                                             [&](const std::string& l) { return l.starts_with(msg(text)); });
            const bool wanted = std::find(c.messages.begin(), c.messages.end(), m) != c.messages.end();
            EXPECT_EQ(printed, wanted) << c.name << " message " << m;
        }
        EXPECT_EQ(IOUNIT.NFATAL - fatalBefore, c.fatal) << c.name;
    }
}

TEST_F(JobReportsTest, EventSummaryOfTheLaunchEventList) {
    // Each event is printed with the record and the start time of the step in hand
    // when it was found (here a step of 0.5 s, then one of 0.25 s).
    installLaunchEventList();
    // The clock has to be set before the message, because the event takes the record and time in
    // force at that moment: the first event keeps 14 and 7.00 after the clock has moved to 19 and
    // 9.25.
    setLaunchEventClock(4, 14, 7.0);
    MSGANL(1, 14);  // records an event in the step in hand
    setLaunchEventClock(9, 19, 9.25);
    MSGANL(1, 23, 3, 1201);
    ASSERT_EQ(LEVLST.NEVENT, 2);
    // Empties the listing, so the comparison below sees the lines of EVTSUM alone.
    collect();

    EVTSUM();
    const auto out = collect();
    const std::string rule = " " + std::string(125, '-');
    std::string pairs;
    for (int i = 0; i < 30; ++i) pairs += "- ";
    const std::vector<std::string> expected = {
        "",
        at({{46, "* * * * S U M M A R Y * * * *"}}),
        at({{29, pairs}}),
        "",
        at({{6, "RECORD"}, {22, "TIME"}, {61, "EVENT"}}),
        at({{6, "NUMBER"}, {21, "(SECS)"}}),
        rule,
        "",
        "      14             7.00          **** ANALYSIS WARNING **** STRUCTURE IN CONTACT WITH SEA BED",
        "",
        "      19             9.25          HARD POINT NUMBER    3 AT NODE1201 CONTACTED THE SEA BED",
        "",
        rule,
        "",
    };
    // The listing is compared whole, which also shows that EVTSUM prints no page heading here.
    EXPECT_EQ(out.listing, expected);
}

TEST_F(JobReportsTest, EventListKeepsItsFirst200Events) {
    // Five events more than the list holds. The surplus is dropped, so the count stays at 200 and
    // entry 200, counted from 1, is still EVENT 200 and not EVENT 205.
    for (int i = 1; i <= 205; ++i) addLaunchEvent("EVENT " + std::to_string(i));
    EXPECT_EQ(LEVLST.NEVENT, kLaunchEventCapacity);
    EXPECT_EQ(LEVLST.EVTEXT(200).str(), "EVENT 200");
    EVTSUM();
    // Three blank lines come before the first event, one follows each event and one ends the
    // report: 3 + 200 + 1 = 204.
    EXPECT_EQ(count(collect().listing, ""), 2 + 200 + 2);
}

}  // namespace
