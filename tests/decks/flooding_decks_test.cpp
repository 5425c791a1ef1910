// End-to-end run of a launch job with a flooding deck: a control-flooded tube, a
// valve-flooded tube with its valves and a supermember tube, echoed under deck 13
// and reported in the fluid-ballast report.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "deckrun.h"
#include "launch_models.h"

namespace {

const std::string kDeck = launchmodels::floodedTubes();

// TUBE: D 1.0, t 0.05, cuts 1.0 and 1.5: inner diameter 0.9, length 7.5, volume
// pi/4 x 0.81 x 7.5 = 4.771293, mass x 1025.64 = 4893.6; at 1.0 per second the
// 100 per cent take 4.77 s.  VTUB and SMEM: inner diameter 1.1, lengths 12 and 6,
// pi/4 x 1.21 = 0.950332 per metre: masses 11696.4 and 5848.2, together 17544.6.
// Gas density 0.00237 x 515.7998 = 1.22245.  Valve walls at 0.55 above the axis.
TEST(FloodingDecks, FluidBallastReport) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp", kDeck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
    const auto log = dir.path() / "job.LOG";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(deckrun::hasLine(log, " *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_TRUE(deckrun::hasLine(log, "     DECK 13"));
    EXPECT_TRUE(deckrun::hasLine(log, "      END  CTRL SMEM    1    3    4    0    0    3"));
    const std::string lines[] = {
        "                      * * * * P R O P E R T I E S   O F   F L U I D - B A L L A S T   E L E M E N T S * * * *",
        "     2   TUBE END1     1     0.00     0.00   -10.00   0.900  1.00    7.50  1025.64   0.00    0.00   1.00    4894",
        "              END2     2    10.00     0.00   -10.00          1.50    7.50          100.00    4.77           4894",
        "     3  VALV1  END1    2    10.00     0.00   -10.00   1.100  2.50   12.00  1025.64  25.00    0.00   0.00   11696"
        " 100.00       0.00",
        "               END2    3    22.00     0.00   -10.00          0.15   18.00  1.22245   0.00    0.00          17545"
        "              0.00",
        "        FLOOD  WALL    6    16.00     0.00    -9.45  0.2000",
        "               PIPE    7    16.00     0.00    -8.00  2.5000",
        "         VENT  WALL    8    20.00     0.00    -9.45  0.1500",
        "               PIPE    9    20.00     0.00    -7.00  2.5000",
        "     4   SMEM  END1    3    22.00     0.00   -10.00   1.100          6.00  1025.64                          5848",
        "               END2    4    28.00     0.00   -10.00              " "   18.00" + std::string(31, ' ') + "   17545",
    };
    for (const std::string& line : lines) EXPECT_TRUE(deckrun::hasLine(log, line)) << line;
}

// A flotation run: two flood sequences (the FINI card follows the card before it
// into deck 13), an analysis asking for sequences 1 to 3.
TEST(FloodingDecks, FlotationSequencesAgainstTheAnalyses) {
    const std::string deck =
        "JOB ZIDIV  METRIC               8.1\n"
        "TITLE FLOODED TUBES\n"
        "OPTIONS END\n"
        "      NODE         1       0.0       0.0     -10.0\n"
        "      NODE         2      10.0       0.0     -10.0\n"
        "      NODE         3      22.0       0.0     -10.0\n"
        "      STRE TUBE    1    1    2    0    1    1\n"
        "      MATE         1    7850.0       0.0\n"
        "      GEOM TUBE    1    1.0000    0.0500       0.0\n"
        "      FLPR       50.   1025.64\n"
        "      POS1       5.0       0.0      -9.0       0.0       0.0       0.0\n"
        "      EQON    1    1    1    3\n"
        "      CTRL TUBE    1    1    2    0    0    1  30.\n"
        "      CTRL FINI\n"
        "      CTRL ETUB    1    2    3    0    0    1  50.\n"
        "      CTRL OPEN    0    1\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "flt.inp", deck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    const auto log = dir.path() / "flt.LOG";
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(deckrun::hasLine(log, "           CTRL FINI"));
    EXPECT_TRUE(deckrun::hasLine(log, "      END  CTRL OPEN    0    1"));
    EXPECT_TRUE(deckrun::hasLine(
        log, " **** ERROR **** FLOODING SEQUENCE  3 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  1"));
    EXPECT_FALSE(deckrun::hasText(log, "FLOODING SEQUENCE  2 EXPECTED"));
    EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     1"));
}

// A flotation run under ECCENT without a conversion with a compartment of
// structure 2: a CTRL TUBE at 100 per cent on the 10 m tube from (60, 0, -30) to
// (60, 0, -20) of geometry 1.0 x 0.05 with the end values 1.0 and 1.5.  Without
// eccentricity data and without the conversion the end values are no cuts, so
// CALCFB and CONFLD flood its 10 m: pi/4 x 0.9^2 x 10 x 1025.64 = 6524.8 kg, and
// the fluid-ballast report shows that stretch (it showed the ends -29.00 and
// -21.50, L 7.50 and 4.894E+03 kg).
TEST(FloodingDecks, EccentricRunShowsTheCompartmentOfStructureTwoAsItIsFlooded) {
    const double pi = static_cast<double>(3.141592f);
    const double mass = pi / 4.0 * 0.9 * 0.9 * 10.0 * 1025.64;
    EXPECT_NEAR(mass, 6524.8, 0.05);
    auto text = [](const char* format, double value) {
        char b[32];
        std::snprintf(b, sizeof b, format, value);
        return std::string(b);
    };
    // Two floating tubes of diameter 10 (structure 2 the same as 1, 50 further along X).
    const std::string deck =
        "JOB,ZIDIV,METRIC,,,8.1,ECC\n"
        "TITLE,FLOODED TUBE OF STRUCTURE 2\n"
        "OPTIONS,END\n"
        "TRACE,CALCFB,4\n"
        "TRACE,CONFLD,4\n"
        "NODE,1,0.0,0.0,-20.0\nNODE,2,0.0,0.0,20.0\nNODE,3,0.0,0.0,-12.0\n"
        "NODE,11,50.0,0.0,-20.0\nNODE,12,50.0,0.0,20.0\nNODE,13,50.0,0.0,-12.0\n"
        "NODE,14,60.0,0.0,-30.0\nNODE,15,60.0,0.0,-20.0\n"
        "STRE,TUBE,1,1,2,0,1,1\n"
        "MATE,1,0.0,0.0\n"
        "MATE,2,1611071.25,0.0\n"
        "GEOM,TUBE,1,10.0,0.01,0.0\n"
        "GEOM,PMAS,2,25777140.0,0.0,0.0,25777140.0,0.0,25777140.0\n"
        "GEOM,TUBE,3,1.0,0.05,0.0,1.0,1.5\n"
        "NSE1,PMAS,102,3,,,2,2\n"
        "NSE2,TUBE,201,11,12,0,1,1\n"
        "NSE2,PMAS,202,13,,,2,2\n"
        "FLPR,50.,1025.64\n"
        "POS1,0.0,0.0,-10.0,0.0,0.0,0.0\n"
        "POS2,50.0,0.0,-10.0,0.0,0.0,0.0\n"
        "MXNI,1\n"
        "EQON,1,1,1,1\n"
        "CTRL,TUBE,2,14,15,0,0,3,100.\n";
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "flt.inp", deck);
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=flt"});
    const auto log = dir.path() / "flt.LOG";
    // One iteration does not reach the balance.
    EXPECT_EQ(result.exitCode, 2) << result.out;
    EXPECT_TRUE(deckrun::hasText(log, "ITERATION FAILED TO CONVERGE"));
    // Element 5 follows the model's four.
    const std::string line = "   1    5  TUBE    60.00     0.00   -30.00    60.00     0.00   -20.00  0.90  0.00  0.00  10.00 "
                             "1025.64100.0 " + text("%10.3E", mass) + text("%10.3E", mass);
    EXPECT_TRUE(deckrun::hasLine(log, line)) << line;
    const auto debug = dir.path() / "oskavernim.dbg";
    EXPECT_TRUE(deckrun::hasText(debug, " ALEN DIN VOLUME DENS AMAS" + text("%14.6E", 10.0))) << "CALCFB";
    EXPECT_TRUE(deckrun::hasText(debug, " L DIN" + text("%14.6E", 10.0))) << "CONFLD";
}

}  // namespace
