// End-to-end flotation set-up of one tube: decks 8-10 read from the user's
// cards, the iteration limits, the initial positions over 12 analyses, the
// analysis definitions of the three types and the hydrodynamic parameters in
// the listing; under option NODL none of the reports.  The ballast reports of
// flooded compartments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "floating_bodies.h"

namespace {

// One tube (D 1.0, t 0.05) from (0, 0, -10) to (10, 0, -10); twelve analyses:
// an equilibrium, a stability and an out-of-balance card, then nine more
// out-of-balance cards.
std::string deck(const std::string& options) {
    std::string d = "JOB ZIDIV  METRIC               8.1\n"
                    "TITLE ONE TUBE, TWELVE ANALYSES\n" +
                    options +
                    "      NODE         1       0.0       0.0     -10.0\n"
                    "      NODE         2      10.0       0.0     -10.0\n"
                    "      STRE TUBE    1    1    2    0    1    1\n"
                    "      MATE         1    7850.0       0.0\n"
                    "      GEOM TUBE    1       1.0      0.05       0.0\n"
                    "      MXNI        50\n"
                    "      POS1       5.0       0.0      -9.0       0.0       0.0       0.0\n"
                    "      EQON\n"
                    "      STRY    1    1    1    1    0    2       2.0       0.0       0.0       2.0\n";
    for (int k = 0; k < 10; ++k) d += "      OBTZ    1    1    1    1   -1    1\n";
    return d;
}

TEST(FlotationDecks, InputReportsOfAFlotationRun) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "flt.inp", deck(""));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    // The steel tube sinks: its equilibrium iteration fails (analysis message 3),
    // so the run ends with errors after the input reports.
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "flt.LOG";
    // Deck echo.
    EXPECT_TRUE(deckrun::hasLine(listing, "     DECK 10"));
    EXPECT_TRUE(deckrun::hasLine(listing,
                                 "           STRY    1    1    1    1    0    2     2.000     0.000     0.000     2.000"));
    // Iteration limits: the rotations in degrees.
    EXPECT_TRUE(deckrun::hasText(listing, "MAXIMUM NUMBER OF ITERATIONS . . .   50"));
    EXPECT_TRUE(deckrun::hasText(listing, "MAXIMUM MOVEMENT  "));
    EXPECT_TRUE(deckrun::hasText(listing, "      1.43      1.43      2.29"));
    // Initial positions: a page title before analyses 1, 6 and 11.
    const auto lines = deckrun::readLines(listing);
    std::vector<int> firstAfterTitle;
    for (std::size_t k = 0; k + 6 < lines.size(); ++k)
        if (lines[k].find("I N I T I A L   P O S I T I O N S") != std::string::npos)
            firstAfterTitle.push_back(std::stoi(lines[k + 6].substr(0, 7)));
    EXPECT_EQ(firstAfterTitle, (std::vector<int>{1, 6, 11}));
    EXPECT_TRUE(deckrun::hasText(listing, "      1          1       5.000       0.000      -9.000"));
    // Analysis definitions of the three types.
    EXPECT_TRUE(deckrun::hasLine(listing, "    1     EQUILIBRIUM              1        1          1        1"
                                          "                                          0.000    0.000    0.000"));
    EXPECT_TRUE(deckrun::hasLine(listing, "    2     STABILITY REPORT-FR      1        1          1        1"
                                          "         0        2  Y(ROT)   2.00"));
    EXPECT_TRUE(deckrun::hasLine(listing, "   12     OUT/BLNCE REPORT         1        1          1        1"
                                          "        -1        1 Z(TRAN)  10.00"));
    // Hydrodynamic parameters.
    EXPECT_TRUE(deckrun::hasText(listing, "U N I F O R M  C U R R E N T"));
    EXPECT_TRUE(deckrun::hasText(listing, "UNIT REYNOLDS NUMBER.............. 6.369E+05"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     0"));
    EXPECT_TRUE(deckrun::hasText(listing, "ITERATION FAILED TO CONVERGE IN   50 ITERATIONS."));
}

TEST(FlotationDecks, NodlSilencesTheInputReports) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "flt.inp", deck("OPTIONS NODL END\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    // The steel tube sinks: its equilibrium iteration fails (analysis message 3),
    // so the run ends with errors after the input reports.
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "flt.LOG";
    EXPECT_TRUE(deckrun::hasLine(listing, "     DECK 10"));
    for (const char* text : {"I T E R A T I O N", "I N I T I A L   P O S I T I O N S", "D E F I N I T I O N",
                             "U N I F O R M  C U R R E N T", "H Y D R O D Y N A M I C",
                             "P R O P E R T I E S   O F   F L U I D"})
        EXPECT_FALSE(deckrun::hasText(listing, text)) << text;
}

// The fluid-ballast report of a run with two flood sequences: a compartment at
// 30 per cent in sequence 1; an entrapped-air compartment and an open
// free-flooding tube (element 1) in sequence 2.  Geometry cuts 1.0 and 1.5,
// inner diameter 0.9, water 1025.64: the model tube and the first compartment
// 7.5 long, pi/4 x 0.81 x 7.5 x 1025.64 = 4893.6 (30 %: 1468.1); the second
// compartment 12 - 2.5 = 9.5 long, 6198.6.
TEST(FlotationDecks, FluidBallastReportOfTwoFloodSequences) {
    const std::string d =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE FLOODED TUBES\n"
        "OPTIONS END\n"
        "      NODE         1       0.0       0.0     -10.0\n"
        "      NODE         2      10.0       0.0     -10.0\n"
        "      NODE         3      22.0       0.0     -10.0\n"
        "      STRE TUBE    1    1    2    0    1    1\n"
        "      MATE         1    7850.0       0.0\n"
        "      GEOM TUBE    1    1.0000    0.0500       0.0       1.0       1.5\n"
        "      FLPR       50.   1025.64\n"
        "      POS1       5.0       0.0      -9.0       0.0       0.0       0.0\n"
        "      EQON    1    1    1    2\n"
        "      CTRL TUBE    1    1    2    0    0    1  30.\n"
        "      CTRL FINI\n"
        "      CTRL ETUB    1    2    3    0    0    1  50.\n"
        "      CTRL OPEN    1    1\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "flt.inp", d);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    // The steel tube sinks: its equilibrium iteration fails (analysis message 3),
    // so the run ends with errors after the input reports.
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "flt.LOG";
    const std::string dashes(128, '-');
    const std::vector<std::string> expected = {
        "   1    2  TUBE     1.00     0.00   -10.00     8.50     0.00   -10.00  0.90  1.00  1.50   7.50 1025.64 30.0"
        "  1.468E+03 4.894E+03",
        dashes,
        "   2    3  TUBE    11.00     0.00   -10.00    20.50     0.00   -10.00  0.90  1.00  1.50   9.50 1025.64 50.0"
        "ENTRAPPED   6.199E+03",
        "        1  TUBE     1.00     0.00   -10.00     8.50     0.00   -10.00  0.90  1.00  1.50   7.50 1025.64"
        "     OPEN  F/F   4.894E+03",
        dashes,
    };
    const auto lines = deckrun::readLines(listing);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("NUMB NUMB  CODE", 0) != 0) ++at;
    ASSERT_LT(at + 2 + expected.size(), lines.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        std::string l = lines[at + 2 + k];
        while (!l.empty() && l.back() == ' ') l.pop_back();
        EXPECT_EQ(l, expected[k]);
    }
}

// A 101st analysis card ends the set-up with a fatal error naming the limit.
TEST(FlotationDecks, TooManyAnalysesEndTheRun) {
    deckrun::TempDir dir;
    std::string d = deck("");
    for (int k = 0; k < 89; ++k) d += "      OBTZ    1    1    1    1    0    0\n";
    deckrun::writeFile(dir.path() / "flt.inp", d);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "flt.LOG";
    EXPECT_TRUE(deckrun::hasLine(listing, " **** ERROR **** TOTAL NUMBER OF ANALYSES EXCEEDED - MAXIMUM =  100"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF FATAL ERRORS =     1"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED WITH ERRORS ***"));
}

// An EQON card whose range names crane-hook combinations or flood sequences the
// decks do not have: one input error naming the first one missing and the card's
// analysis, then the run stops after the set-up with a listing of normal size,
// whatever the range (the comma form reads numbers up to 2147483647).  The model
// is one tube on one cable: one combination, one flood sequence.
TEST(FlotationDecks, RangeBeyondTheDecksIsOneError) {
    const std::string comma =
        "JOB,ZIDIV,METRIC,,,8.1\nTITLE,ONE TUBE ON A CABLE\nOPTIONS,END\n"
        "NODE,1,0.0,0.0,-10.0\nNODE,2,10.0,0.0,-10.0\nSTRE,TUBE,1,1,2,0,1,1\nMATE,1,7850.0,0.0\n"
        "GEOM,TUBE,1,1.0,0.05,0.0\nLINE,1,1,0,0,1000.,10.,12.,0.,0.\n";
    const std::string fixed =
        "JOB ZIDIV  METRIC               8.1\nTITLE ONE TUBE ON A CABLE\nOPTIONS END\n"
        "      NODE         1       0.0       0.0     -10.0\n"
        "      NODE         2      10.0       0.0     -10.0\n"
        "      STRE TUBE    1    1    2    0    1    1\n"
        "      MATE         1    7850.0       0.0\n"
        "      GEOM TUBE    1       1.0      0.05       0.0\n"
        "      LINE    1    1    0    0     1000.       10.       12.        0.        0.\n";
    const std::string hook2 =
        "                 CRANE HOOK SEQUENCE    2 EXPECTED - AS SPECIFIED IN DECK 10,ANALYSIS NUMBER    1";
    struct Case {
        const char* name;
        std::string deck, line;
    };
    const Case cases[] = {
        {"combinations 1-2147483647, comma form", comma + "EQON,1,2147483647\n", hook2},
        {"combinations 1-99999, fixed form", fixed + "      EQON    199999\n", hook2},
        {"flood sequences 1-2147483647", comma + "EQON,1,1,1,2147483647\n",
         " **** ERROR **** FLOODING SEQUENCE  2 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "rng.inp", c.deck);
        // One error per missing combination wrote without end; the shell's limits end such a run.
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=rng"}, "ulimit -f 20000; timeout 60");
        EXPECT_EQ(result.exitCode, 2) << result.out.substr(0, 2000);
        const auto listing = dir.path() / "rng.LOG";
        EXPECT_TRUE(deckrun::hasLine(listing, c.line)) << c.line;
        EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
        EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF FATAL ERRORS =     0"));
        // The set-up's reports and no analysis: a listing of some 20 kB.
        EXPECT_LT(std::filesystem::file_size(listing), 100000u);
        EXPECT_FALSE(deckrun::hasText(listing, "REPORTS OF POSITION AND PROPERTIES OF STRUCTURE FOR EACH ITERATION"));
    }
}

// The total-ballast report of a structure whose centre of gravity is far from
// the origin of both axes: the closed box of plates (centre of gravity at model
// (0, 0, 6)) placed at (40, -25, 2), level, with a full compartment of inner
// diameter 0.9 from model (-30, 8, 2) to (-20, 8, 2).  Its water, pi/4 x 0.81 x
// 10 x 1025.64 x 9.81 = 6.401E+04 N, lies at (-25, 8, -4) from the centre of
// gravity: moments F dy = -5.121E+05 and -F dx = -1.600E+06.
TEST(FlotationDecks, CentreOfBallastRelativeToTheCentreOfGravity) {
    const std::string d =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE BOX WITH A BALLAST TUBE\n"
        "OPTIONS END\n" +
        floatbodies::boxModel() +
        "      NODE        10     -30.0       8.0       2.0\n"
        "      NODE        11     -20.0       8.0       2.0\n"
        "      GEOM TUBE    2       1.0      0.05       0.0\n"
        "      POS1      40.0     -25.0       2.0       0.0       0.0       0.0\n"
        "      OBTZ    1    1    1    1    0    0\n"
        "      CTRL TUBE    1   10   11    0    0    2  100.\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "bal.inp", d);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=bal"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto listing = dir.path() / "bal.LOG";
    for (const char* line : {"                                  WEIGHT OF BALLAST . . . . . . . . . . =   6.401E+04",
                             "                                  MOMENTS AT COG IN LPA AXIS  . . . . X =  -5.121E+05",
                             "                                                                      Y =  -1.600E+06",
                             "                                  CENTER OF BALLAST RELATIVE TO COG . X =     -25.000",
                             "                                                                      Y =       8.000",
                             "                                                                      Z =      -4.000"})
        EXPECT_TRUE(deckrun::hasLine(listing, line)) << line;
}

}  // namespace
