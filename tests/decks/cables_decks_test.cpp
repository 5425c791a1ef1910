// End-to-end flotation run of one tube on a cable with a hard point: the deck-14
// warning on the hard-point stiffness, the attachment row of the cable report and
// a clean end with the two warnings (the summary's and the cable deck's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// One tube (D 1.0, t 0.05, steel 7850) from (0, 0, -10) to (10, 0, -10): mass
// 7850 x 10 x pi / 4 x (1.0^2 - 0.9^2) = 11714.2, so a hard-point stiffness of
// 2.0E5 is more than ten times the mass.
std::string deck(const std::string& extraCards) {
    return "JOB ZIDIV  METRIC               8.1\n"
           "TITLE ONE TUBE ON A CABLE\n"
           "OPTIONS CHST END\n"
           "      NODE         1       0.0       0.0     -10.0\n"
           "      NODE         2      10.0       0.0     -10.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1       1.0      0.05       0.0\n"
           "      LINE    1    1    0    0     1000.       10.       12.        0.        0.\n"
           "      HPNT                         2.0E5       0.5       0.3       0.1     1.0E5\n" +
           extraCards;
}

TEST(CableDecks, FlotationRunWithACableAndAHardPoint) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "cab.inp", deck(""));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=cab"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto listing = dir.path() / "cab.LOG";
    EXPECT_TRUE(deckrun::hasLine(listing, " **** INPUT DATA WARNING C14. 1/12 ****"));
    EXPECT_TRUE(deckrun::hasLine(listing, "       1       1     0    LIN  ELASTIC  1     1  0     0     0  0.000E+00"
                                          "     12.00      0.00      0.00     10.00    1.000E+03"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF WARNINGS =     2"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     0"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
}

// A line naming a node the model lacks: the node's own message and one error,
// the report shows the number as given, and the run ends with errors.
TEST(CableDecks, UnknownNodeIsReportedAndShownAsGiven) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "cab.inp",
                       deck("      LINE    1   77    0    0       50.        1.\n"));
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=cab"});
    EXPECT_EQ(result.exitCode, 2) << result.out;
    const auto listing = dir.path() / "cab.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, "ERROR - NODE    77 HAS NOT BEEN SPECIFIED"));
    EXPECT_TRUE(deckrun::hasText(listing, "               2     0    LIN  ELASTIC  1    77  0     0     0"));
    EXPECT_TRUE(deckrun::hasLine(listing, "  NO. OF ERRORS =     1"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED WITH ERRORS ***"));
}

}  // namespace
