// Deck 9 from hand-written card files: a table of decks with the listing lines
// of the deck's catalogue, the load-case selection of a run with two analyses,
// and the start contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "launch/deck9.h"
#include "launch/launchstate.h"
#include "launch_fixture.h"
#include "model/launchblocks.h"
#include "model/strdat.h"

namespace osk {
namespace {

using launchtest::reals;
using modeltest::section;

// Feeds small card files to RC9 and checks what it leaves behind: the listing, the error and
// warning counters, and the shared blocks with positions, rates, rocker arms and contact state.
// The table covers the messages, one deck per row, and the tests after it cover the values stored,
// the choice of load case and the deck header. Options and flags such as ISTAFL, ILCASE and NSTRUC
// have to be set before RC9 is called, because they decide which cards it accepts, applies or asks
// for.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// One deck of the table: its cards, the setting, the lines that must follow
// one another in the listing, and the counts.
struct Deck9Case {
    const char* name;
    std::vector<std::string> cards;
    // Sets ISTAFL; without it the rocker cards are refused with messages 1 and 2.
    bool launchData;
    // Matched as one unbroken run of whole lines, so a line printed in between makes the row fail.
    std::vector<std::string> lines;
    int errors;
    int warnings;
    int arms;
    int stations;  // of arm 1
};

std::vector<Deck9Case> cases() {
    // A valid mass card starts a rocker arm: rows with one expect one arm, and the row with three
    // expects two arms and message 4.
    const std::string mass = reals("RAMS", {5000.0});
    std::vector<std::string> eleven = {mass};
    // Distances run from -5 to 5 in steps of 1, so the first is negative and all increase; only
    // the number of cards is wrong. The card at 5 is the eleventh, and ten stations stay.
    for (int k = 0; k < 11; ++k) eleven.push_back(reals("RAXS", {-5.0 + k, 1, 1, 1, 1}));
    const std::string note = "     ** NOTE! ROCKER MASS IS NOT DEFINED. NO INERTIA FORCES ACT ON ROCKERS: ==>";
    // The error counts cover the whole deck, not just the message looked for. Rows with a single
    // arm and a bad station card expect 2, while the third mass card, with two arms already there,
    // expects 1.
    return {
        {"FirstStationAtZeroIsKept",
         {mass, reals("RAXS", {0.0, 1, 1, 1, 1}), reals("RAXS", {5.0, 1, 1, 1, 1})},
         true,
         {blanks(11) + "*****", " **** INPUT DATA ERROR C9.  2/ 8 ****",
          blanks(17) + "DISTANCE ON FIRST ROCKER SECTION CARD MUST BE NEGATIVE"},
         2,  // message 8, and message 7 for a single arm without the trace option
         0,
         1,
         2},
        {"EleventhStationIsDropped",
         eleven,
         true,
         {" **** INPUT DATA ERROR C9.  2/ 5 ****",
          blanks(17) + "NUMBER OF ROCKER CROSS SECTION CARDS EXCEEDED FOR ROCKER  1. MAXIMUM =  10"},
         2,
         0,
         1,
         10},
        {"StationNotIncreasing",
         {mass, reals("RAXS", {-5.0, 1, 1, 1, 1}), reals("RAXS", {-5.0, 1, 1, 1, 1}), reals("RAXS", {5.0, 1, 1, 1, 1})},
         true,
         {" **** INPUT DATA ERROR C9.  2/ 9 ****", blanks(17) + "DISTANCE ON SECTION CARDS MUST BE INCREASING"},
         2,
         0,
         1,
         2},
        {"LoadCaseSeparatorWithoutLoadGeneration",
         {"      NXLC"},
         false,
         {" **** INPUT DATA WARNING C9.  1/10 ****",
          blanks(17) + "NXLC CARD CAN ONLY BE USED WITH THE *LDOP* OPTION - CARD IGNORED", "", note,
          blanks(14) + "1) VEOLCITY AND ACCELERATION OF ROCKERS WRT BARGE ARE ZERO",
          blanks(14) + "2) ROCKERS WILL NOT CLOSE AFTER JACKET HAS SEPARATED FROM BARGE"},
         0,
         1,
         0,
         0},
        {"MassNotAboveZero",
         {reals("RAMS", {0.0}), reals("RAXS", {-5.0, 1, 1, 1, 1})},
         true,
         {" **** INPUT DATA ERROR C9.  2/14 ****", blanks(17) + "ROCKER MASS MUST BE GREATER THAN ZERO - CARD IGNORED",
          "      END  RAXS     -5.0000      1.0000      1.0000      1.0000      1.0000      0.0000      0.0000",
          blanks(11) + "*****", " **** INPUT DATA ERROR C9.  2/ 3 ****"},
         2,
         0,
         0,
         0},
        {"RockerCardsNeedLaunchData",
         {reals("RARP", {2.0}), mass},
         false,
         {" **** INPUT DATA ERROR C9.  2/ 1 ****", blanks(16) + "ROCKER POSN/VEL/ACC NOT ALLOWED WHEN JACKET IS SEPARATED",
          "      END  RAMS    5000.000", blanks(11) + "*****", " **** INPUT DATA ERROR C9.  2/ 2 ****"},
         2,
         0,
         0,
         0},
        {"ThirdMassCard",
         {mass, reals("RAXS", {-5, 1, 1, 1, 1}), reals("RAXS", {5, 1, 1, 1, 1}), mass, reals("RAXS", {-5, 1, 1, 1, 1}),
          reals("RAXS", {5, 1, 1, 1, 1}), mass},
         true,
         {" **** INPUT DATA ERROR C9.  2/ 4 ****", blanks(17) + "NUMBER OF ROCKER MASS CARDS EXCEEDED. MAXIMUM =   2"},
         1,
         0,
         2,
         2},
        {"SecondPositionCardIsADuplicate",
         {reals("POS1", {1, 0, 0, 0, 0, 0}), reals("POS1", {2, 0, 0, 0, 0, 0}), reals("PCG1", {3, 0, 0, 0, 0, 0}),
          reals("PCG1", {4, 0, 0, 0, 0, 0})},
         false,
         {" **** INPUT DATA ERROR C9.  2/12 ****",
          blanks(17) + "DUPLICATE *POS1* CARD OR *NXLC* CARD MISSING/OUT OF ORDER-CARD IGNORED"},
         1,
         0,
         0,
         0},
    };
}

class Deck9Test : public modeltest::ModelFixture {
protected:
    // Two structures mean no trailing barge, so cards for structure 3 are not asked for. The track
    // width of 10 puts a single arm 5.0 off the centre line.
    void SetUp() override {
        ModelFixture::SetUp();
        STRDAT.NSTRUC = 2;
        TRKDAT.TRKWID = 10.0;
    }
    // Can be called again within a test: the card file is written anew, while the options set by
    // the test stay in force.
    void run(const std::vector<std::string>& cards) {
        cardFile(section(9, "TRST", cards));
        RC9();
    }
};

class Deck9TableTest : public Deck9Test, public ::testing::WithParamInterface<Deck9Case> {};

TEST_P(Deck9TableTest, ListingLines) {
    const Deck9Case& c = GetParam();
    JOBCOM.ISTAFL = c.launchData ? 1 : 0;
    run(c.cards);
    const auto lines = listing();
    // Compares complete lines, blanks included, and accepts the block anywhere in the listing.
    const auto at = std::search(lines.begin(), lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_NE(at, lines.end()) << c.name << ":\n" << listingText();
    // Exact totals catch an extra message that the search for the expected lines would pass over.
    EXPECT_EQ(IOUNIT.NERROR, c.errors) << c.name;
    EXPECT_EQ(NWARN, c.warnings) << c.name;
    EXPECT_EQ(IOUNIT.NFATAL, 0) << c.name;
    EXPECT_EQ(RKRDAT.NUMROK, c.arms) << c.name;
    EXPECT_EQ(ROCKER.NRAXS(1), c.stations) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Decks, Deck9TableTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Deck9Test, MotionsAndMatrices) {
    // Needed for the RARP card, which is refused without launch data.
    JOBCOM.ISTAFL = 1;
    run({reals("PCG1", {1, 2, 3, 10, 20, 30}), reals("PCG1", {5, 0, -1, 0, 0, 0}), reals("VEL2", {1, 0, 0, 0, 0, 57.29578}),
         reals("POS2", {40, 0, 1, 0, 2, 0}), reals("RARP", {5.7295780}), reals("ACC1", {0, 0, 0, 1, 0, 0})});
    // The last PCG1 wins; angles and rates come in degrees.
    EXPECT_EQ(STRDAT.POSN(1, 1), 5.0);
    // The first PCG1 card gave 10 degrees here; 0 shows that the later card replaces the angles as
    // well as the travel.
    EXPECT_EQ(STRDAT.POSN(4, 1), 0.0);
    // The expected value takes the card's four decimals, 57.2958, and the single-precision
    // divisor. With the literal 57.29578 the result would be off by about 3.5e-7, far beyond the
    // tolerance.
    EXPECT_NEAR(STRDAT.VEL(6, 2), 57.2958 / sp(57.29578), 1e-12);
    // The divisor here is in double precision, so the tolerance is wider: the two divisors can
    // change the result by up to about 6e-10.
    EXPECT_NEAR(STRDAT.ACC(4, 1), 1.0 / 57.29578, 1e-9);
    EXPECT_NEAR(LCONTC.ROKROT, 5.7296 / sp(57.29578), 1e-12);
    // TR(2) = Ry(2 degrees): body x axis (cos, 0, -sin).
    const double a = 2.0 / sp(57.29578);
    // The middle index is the structure, the last one the body axis and the first one its
    // component. For 2 degrees the cosine is about 0.99939 and the sine about 0.0349.
    EXPECT_NEAR(TSTEP.TR(1, 2, 1), std::cos(a), 1e-12);
    EXPECT_NEAR(TSTEP.TR(3, 2, 1), -std::sin(a), 1e-12);
    EXPECT_NEAR(TSTEP.TR(1, 2, 3), std::sin(a), 1e-12);
    // The jacket's pitch (0) below the rocker rotation: line contact.
    EXPECT_EQ(LCONTC.LINCON, 1);
}

TEST_F(Deck9Test, EquilibriumRunTakesOnlyTheTravel) {
    JOBCOM.ISTAFL = 1;
    RKRDAT.NCNPT = 1;
    JOBCOM.IOPT(opt::EQON) = 1;
    // All six values are non-zero, so the zeros checked below show that RC9 dropped the other
    // five.
    run({reals("POS1", {7, 1, 1, 10, 10, 10})});
    EXPECT_EQ(STRDAT.POSN(1, 1), 7.0);
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(STRDAT.POSN(k, 1), 0.0);
}

TEST_F(Deck9Test, RockerMovingStartsInLineContact) {
    JOBCOM.ISTAFL = 1;
    // With the trace option a single arm is allowed; otherwise message 7 would be counted and the
    // check for no errors would fail.
    JOBCOM.IOPT(opt::TRCE) = 1;
    run({reals("POS1", {0.5, 0, 0, 0, 0, 0}), reals("RARV", {1.0}), reals("RAMS", {5000.0}),
         reals("RAXS", {-2, 0, 0, 0.8, 0}), reals("RAXS", {4, 0, 0, 0.4, 0})});
    EXPECT_EQ(IOUNIT.NERROR, 0);
    EXPECT_EQ(RKRDAT.NROKIN, 2);
    EXPECT_EQ(LCONTC.LINCON, 1);
    EXPECT_EQ(ROCKER.RMASS(1), 5000.0);
    EXPECT_EQ(TSTEP.DEFLT(2, 2), 1.0);
    // One arm on the track line (the set values take +TRKWID/2).
    EXPECT_NEAR(ROCKER.RKCG(2, 1), 5.0, 1e-12);
}

TEST_F(Deck9Test, TwoLoadCases) {
    // ACC1 stands only before the NXLC card, yet it must hold for both load cases. The second case
    // has other POS1, VEL1 and POS2 values, which shows whose cards were applied.
    const std::vector<std::string> cards = {reals("POS1", {1, 0, 0, 0, 0, 0}), reals("VEL1", {0.1, 0, 0, 0, 0, 0}),
                                            reals("POS2", {40, 0, 1, 0, 0, 0}), reals("VEL2", {0, 0, 0, 0, 0, 0}),
                                            reals("POS3", {0, 0, 0, 0, 0, 0}),  reals("VEL3", {0, 0, 0, 0, 0, 0}),
                                            reals("ACC1", {0.5, 0, 0, 0, 0, 0}), "      NXLC",
                                            reals("POS1", {2, 0, 0, 0, 0, 0}),  reals("VEL1", {0.2, 0, 0, 0, 0, 0}),
                                            reals("POS2", {41, 0, 1, 0, 0, 0}), reals("VEL2", {0, 0, 0, 0, 0, 0}),
                                            reals("POS3", {0, 0, 0, 0, 0, 0}),  reals("VEL3", {0, 0, 0, 0, 0, 0})};
    JOBCOM.ILCASE = 1;
    run(cards);
    EXPECT_EQ(JOBCOM.NLCASE, 2);
    EXPECT_EQ(STRDAT.POSN(1, 1), 1.0);
    EXPECT_EQ(IOUNIT.NERROR, 0);
    const auto first = listing();
    // Both POS1 cards are echoed, although only the one of load case 1 is applied.
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const std::string& l) { return l.find("POS1") != std::string::npos; }), 2);
    // The second analysis applies the second case's cards and the class-0 cards.
    JOBCOM.ILCASE = 2;
    run(cards);
    EXPECT_EQ(STRDAT.POSN(1, 1), 2.0);
    EXPECT_EQ(STRDAT.VEL(1, 1), 0.2);
    EXPECT_EQ(STRDAT.POSN(1, 2), 41.0);
    // Comes from the ACC1 card of the first case, since the second case gives none.
    EXPECT_EQ(STRDAT.ACC(1, 1), 0.5);
    EXPECT_EQ(IOUNIT.NERROR, 0);
    // A class-3 card missing from a load case of the first analysis (of a run with
    // a trailing barge, which asks for its cards).
    STRDAT.NSTRUC = 3;
    JOBCOM.ILCASE = 1;
    std::vector<std::string> missing = cards;
    // Removes the last card, VEL3 of load case 2, and leaves the rest of the deck complete.
    missing.pop_back();
    run(missing);
    EXPECT_NE(listingText().find(std::string(16, ' ') + "*VEL3* CARD FOR LOAD CASE  2 IS MISSING"), std::string::npos);
    // The number after the slash is the message number, here 11 for a missing card.
    EXPECT_NE(listingText().find(" **** INPUT DATA ERROR C9. 12/11 ****"), std::string::npos);
}

// Option LDOP opens load case 1 even in a run without NXLC cards: that single
// analysis demands none of the per-case cards.
TEST_F(Deck9Test, OneAnalysisUnderLdopWithoutNxlcCards) {
    JOBCOM.ILCASE = 1;
    run({reals("POS1", {1, 0, 0, 0, 0, 0})});
    EXPECT_EQ(IOUNIT.NERROR, 0);
    // NLCASE stays 0 without an NXLC card, even though ILCASE is 1. VEL1, POS2 and VEL2 are absent
    // as well, and none of them is reported.
    EXPECT_EQ(JOBCOM.NLCASE, 0);
    EXPECT_EQ(STRDAT.POSN(1, 1), 1.0);
    EXPECT_EQ(listingText().find("IS MISSING"), std::string::npos);
}

TEST_F(Deck9Test, CatalogueAndHeader) {
    // This one call raises the counters for the whole catalogue: one message is a warning, as the
    // NXLC message 10 is in the table, and the others are errors.
    RC9ERR(2, 0, 3, 1);
    EXPECT_EQ(IOUNIT.NERROR, kRc9Messages - 1);
    EXPECT_EQ(NWARN, 1);
    // One wrong letter in the header is enough: RC9 reports TRST as expected and counts a fatal
    // error.
    cardFile(section(9, "TRSX", {reals("POS1", {1})}));
    RC9();
    EXPECT_NE(listingText().find(" **** ERROR - DECK HEADER NOT RECOGNISED TRST OR NONE EXPECTED - PROGRAM HALTED"),
              std::string::npos);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
}

}  // namespace
}  // namespace osk
