// End-to-end runs of the preliminary cards, the card pre-processor and the card
// statistics: an unknown option word and an unrecognised card; model decks in any
// order sorted onto the reformatted card file behind their headers; a TITL card in
// a launch, where it has no title line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

std::string column33(const std::string& text) { return std::string(32, ' ') + text; }
// A label from column 11 with its value at column 40.
std::string at40(const std::string& label, const std::string& value) {
    std::string line = std::string(10, ' ') + label;
    line.resize(39, ' ');
    return line + value;
}

TEST(PrelimDecks, UnknownOptionWordAndUnrecognisedCard) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp",
                       "JOB DEZEVE METRIC\n"
                       "TITLE UNKNOWN WORDS\n"
                       "OPTIONS DATA XXXX END\n"
                       "      ABCD         1       0.0\n");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job"});
    EXPECT_EQ(r.exitCode, 2);
    const auto lines = deckrun::readLines(dir.path() / "job.LOG");
    auto find = [&](const std::string& text, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == text) return static_cast<int>(i);
        return -1;
    };
    const int warning = find(" **** INPUT DATA FORMAT WARNING ****");
    ASSERT_GE(warning, 0);
    EXPECT_EQ(find(column33(" UNKNOWN ENTRY  XXXX  ON OPTIONS CARD.  ENTRY SKIPPED.")), warning + 2);
    const int unrecognised = find(column33(" KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED"));
    ASSERT_GE(unrecognised, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(unrecognised + 2)], "     (    4) ABCD         1       0.0");
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", std::string(31, ' ') + " NUMBER OF UNRECOGNISED CARDS . . . . . . . . . . =    1"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", "  NO. OF WARNINGS =     1"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", at40("INPUT DATA FOR VERSION", "7.2")));
}

TEST(PrelimDecks, ModelDecksInAnyOrderAreSortedBehindTheirHeaders) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "job.inp",
                       "JOB DEZEVE METRIC               8.1\n"
                       "TITLE DECKS IN ANY ORDER\n"
                       "OPTIONS DATA END\n"
                       "      GEOM TUBE    1       1.5      0.04       0.0\n"
                       "**** A COMMENT BETWEEN THE DECKS\n"
                       "      MATE         1    7850.0       0.0\n"
                       "      STRE TUBE    2    2    3    0    1    1\n"
                       "      NODE         3       0.0       0.0       0.0\n"
                       "      STRE TUBE    1    1    2    0    1    1\n"
                       "      NODE         1       0.0       0.0     -40.0\n"
                       "      NODE         2       0.0       0.0     -20.0\n");
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> expected = {
        "     1    COOR",
        "      NODE         3       0.0       0.0       0.0",
        "      NODE         1       0.0       0.0     -40.0",
        " END  NODE         2       0.0       0.0     -20.0",
        "     2    ELEM",
        "      STRE TUBE    2    2    3    0    1    1",
        " END  STRE TUBE    1    1    2    0    1    1",
        "     3    MATE",
        " END  MATE         1    7850.0       0.0",
        "     4    GEOM",
        " END  GEOM TUBE    1       1.5      0.04       0.0",
        "    51    NONE", "    51    NONE", "    52    NONE", "    52    NONE", "    53    NONE", "    53    NONE",
        "     6    NONE", "    71    NONE", "    72    NONE", "    73    NONE", "     8    NONE", "     9    NONE",
        "    10    NONE", "    11    NONE", "    12    NONE", "    13    NONE", "    14    NONE", "    15    NONE",
    };
    EXPECT_EQ(deckrun::readLines(dir.path() / "inp_echo.txt"), expected);
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", " *** OSKAVERNIM ENDED - OK ***"));
}

// A TITL card with no card of the pictures decks before it and a card the run reads
// after it takes no title line.  In the launch of the floating cylinder a TITL card
// before POS1 is listed as the one card unrelated to the analysis, with a warning,
// and POS1 stays in deck 9: the launch starts at Z -15.
TEST(PrelimDecks, TitlCardOfALaunchLeavesTheNextCardInItsDeck) {
    deckrun::TempDir dir;
    std::string deck = launchmodels::cylinderDeck("", "     -15.0", "         3");
    deck.insert(deck.find("      POS1"), "      TITL\n");
    deckrun::writeFile(dir.path() / "job.inp", deck);
    const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto lines = deckrun::readLines(dir.path() / "job.LOG");
    const auto heading = std::find(lines.begin(), lines.end(),
                                   column33(" THE CARDS BELOW ARE UNRELATED TO THE CURRENT ANALYSIS"));
    ASSERT_LT(heading + 2, lines.end());
    EXPECT_EQ(heading[2], "     (   14) TITL");
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG",
                                 std::string(31, ' ') + " NUMBER OF CARDS UNRELATED TO CURRENT ANALYSIS  . =    1"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG",
                                 "      END  POS1      0.0000      0.0000    -15.0000      0.0000      0.0000      0.0000"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG",
                                 "    0.00    1      1  POSITION    -COG             0.0000       0.0000     -15.0000"
                                 "         0.0000       0.0000       0.0000"));
    // A stray TITL card: the warning names its line.
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG",
                                 std::string(32, ' ') + "TITL CARD ON LINE    14 HAS NO TITLE LINE: NO CARD OF DECKS 21-26 "
                                                        "BEFORE IT AND A CARD AFTER IT - LISTED AS UNRELATED"));
    EXPECT_TRUE(deckrun::hasLine(dir.path() / "job.LOG", "  NO. OF WARNINGS =     1"));
}

}  // namespace
