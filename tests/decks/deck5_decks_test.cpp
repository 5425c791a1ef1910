// End-to-end runs of deck 5: non-structural elements through the structure summary,
// a refused type word and a barge outline without a plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// Two TUBE members and the materials and geometries of the deck-5 elements.
const std::string kModel =
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE DECK 5 ELEMENTS\n"
    "OPTIONS DATA PPEL END\n"
    "      NODE         1       0.0       0.0     -40.0\n"
    "      NODE         2       0.0       0.0     -20.0\n"
    "      NODE         3       0.0       0.0       0.0\n"
    "      NODE        11      10.0       0.0     -10.0\n"
    "      NODE        12       0.0       5.0       2.0\n"
    "      NODE        13      -4.0       0.0     -30.0\n"
    "      STRE TUBE    1    1    2    0    1    1\n"
    "      STRE TUBE    2    2    3    0    1    1\n"
    "      MATE         1    7850.0       0.0\n"
    "      MATE         2    5000.0       0.0\n"
    "      MATE         3    2000.0       0.0\n"
    "      GEOM TUBE    1       1.5      0.04       0.0\n"
    "      GEOM SPHE    2       2.0      0.02\n"
    "      GEOM PMAS    3     100.0       0.0       0.0     200.0       0.0     300.0\n";

const std::string kElements =
    "      NSE1 SPHE  101   11              1    2\n"
    "      NSE1 PMAS  102   12              2    3\n"
    "      NSE1 PBOY  103   13              3\n";

struct DeckCase {
    const char* name;
    std::string deck;
    int exitCode;
    std::vector<std::string> texts;  // each must stand in some line of the listing
    std::string lastLine;
};

std::vector<DeckCase> cases() {
    return {
        // Sphere: D = 2, t = 0.02, Di = 1.96, rho = 7850, pi = 3.141592 (single precision):
        //   mass = pi (2^3 - 1.96^3) / 6 * 7850 = pi * 0.470464 / 6 * 7850 = 1933.724
        //   displaced = pi * 2^3 / 6 * 1025.64 = 4.188789 * 1025.64 = 4296.190
        // Point mass: its material value 5000; point buoy: displaced mass 2000.
        {"sphere, point mass and point buoy in the summary", kModel + kElements, 0,
         {"   SPHE                    1        1933.724                  4296.190",
          "   PBOY                    1           0.000                  2000.000",
          "   PMAS                    1        5000.000                     0.000",
          "   T O T A L               5",
          "   101 SPHE  1   10.00    0.00  -10.00    2.00  0.020"},
         " *** OSKAVERNIM ENDED - OK ***"},
        {"XXXX is not an element type", kModel + kElements + "      NSE1 XXXX  104   11\n", 2,
         {" **** INPUT DATA ERROR  C5.01/01 ****", "                UNRECOGNISED ELEMENT TYPE-XXXX-ON THE CARD ABOVE",
          "  NO. OF ERRORS =     1"},
         " *** OSKAVERNIM ENDED WITH ERRORS ***"},
        // Barge nodes 1, 2, 3 lie on one vertical line.
        {"barge nodes in one line", kModel + "      HBW1     12.0\n      HBN1    1    2    3   11\n", 2,
         {" **** INPUT DATA ERROR  C5.01/02 ****",
          " FIRST THREE NODES ON BARGE NODES CARD-HBN1- COINCIDENT OR IN LINE - NO BARGE ELEMENTS GENERATED"},
         " *** OSKAVERNIM ENDED WITH ERRORS ***"},
    };
}

TEST(Deck5Decks, Runs) {
    for (const DeckCase& c : cases()) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", c.deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        const auto listing = dir.path() / "job.LOG";
        for (const std::string& text : c.texts) EXPECT_TRUE(deckrun::hasText(listing, text)) << text;
        const std::vector<std::string> lines = deckrun::readLines(listing);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.lastLine);
    }
}

}  // namespace
