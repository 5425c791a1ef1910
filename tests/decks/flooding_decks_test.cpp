// End-to-end run of a launch job with a flooding deck: a control-flooded tube, a
// valve-flooded tube with its valves and a supermember tube, echoed under deck 13
// and reported in the fluid-ballast report.
#include <gtest/gtest.h>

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

}  // namespace
