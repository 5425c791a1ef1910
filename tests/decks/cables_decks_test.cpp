// End-to-end flotation run of one tube on a cable with a hard point: the deck-14
// warning on the hard-point stiffness, the attachment row of the cable report and
// a clean end with the two warnings (the summary's and the cable deck's).  The
// upending example with a line tied between two nodes of the jacket upends as
// the example does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "listing_mask.h"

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

// The lines of a flotation listing that hold its figures: the iteration table (to
// the first equilibrium report) and every line with a "=" after it, dates masked.
std::vector<std::string> flotationFigures(const deckrun::fs::path& listing) {
    std::vector<std::string> out;
    int part = 0;  // 1 the iteration table, 2 the reports
    for (const std::string& line : deckrun::maskedListing(listing)) {
        if (part == 0 && line.find("ANL CRN FLD REC ITR") != std::string::npos) part = 1;
        if (line.find("REPORT OF THE POSITION AND PROPERTIES") != std::string::npos) part = 2;
        if (part == 1 || (part == 2 && line.find('=') != std::string::npos)) out.push_back(line);
    }
    return out;
}

// A line between nodes 102 and 202 of the upending example's jacket (12 m apart),
// 1 mm and 0.1 m short: held inside the jacket, its tension is printed in the
// table of the lines and it moves nothing.  Every stage iterates and ends as the
// example's, figure for figure (the fifth upright at pitch 78.89 of its iteration
// and Y 0.00), where the line once pulled the jacket 0.14 m aside at 1 kN and
// failed the iteration at 100 kN.
TEST(CableDecks, ALineTiedInsideTheJacketMovesNothing) {
    const std::string upend = deckrun::readBytes(deckrun::fs::path(OSK_SOURCE_DIR) / "examples" / "upend.inp");
    const std::size_t sling = upend.find("      SLN1");
    ASSERT_NE(sling, std::string::npos);
    std::vector<std::string> example;
    {
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "upend.inp", upend);
        ASSERT_EQ(deckrun::run(dir.path(), {"/INPUT=upend"}).exitCode, 0);
        example = flotationFigures(dir.path() / "upend.LOG");
        ASSERT_TRUE(deckrun::hasText(dir.path() / "upend.LOG",
                                     "   1   1   5   5  54   30.00    0.00  -26.30   -0.27  78.89  -0.05"));
    }
    ASSERT_GT(example.size(), 100u);
    const struct {
        const char* length;
        const char* tension;
    } cases[] = {{"11.999", "1.000E+03"}, {"11.900", "1.000E+05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string deck = upend;
        deck.insert(sling, std::string("      LINE    1  102    1  202 1.000E+06    ") + c.length + "\n");
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "tied.inp", deck);
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=tied"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        const auto log = dir.path() / "tied.LOG";
        EXPECT_EQ(flotationFigures(log), example);
        // Line 1 of the table of the lines at each of the five stages of combination 1.
        int rows = 0;
        for (const std::string& line : deckrun::readLines(log))
            rows += line.rfind(std::string("   1    102  ") + c.tension, 0) == 0;
        EXPECT_EQ(rows, 5);
    }
}

// A flotation of the jacket on its barge floats the two as one body: a line from a
// node of the jacket (its point mass's node 1) to a node of the barge (the stern
// end of its track, 31) is held inside it, and the body floats as it does without
// the line, the line's tension printed in the table of the lines.  Both decks hold
// a slack line to a fixed point, so that their reports have the same lines.
TEST(CableDecks, ALineFromTheJacketToItsBargeMovesNeither) {
    const std::string deck = launchmodels::flotationDeck({}, "      POS2   15.0000       0.0  -18.0000       0.0       0.0       0.0");
    std::vector<std::string> figures[2];
    for (int with = 0; with < 2; ++with) {
        SCOPED_TRACE(with);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp",
                           deck + "      LINE    1    1    0    0     1.0E6     1000.\n" +
                               (with ? "      LINE    1    1    1   31     1.0E6        1.\n" : ""));
        const deckrun::Result r = deckrun::run(dir.path(), {"/INPUT=job"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const auto log = dir.path() / "job.LOG";
        ASSERT_TRUE(deckrun::hasText(log, "WHEN THE STRUCTURE IS IN EQUILIBRIUM"));
        figures[with] = flotationFigures(log);
        if (with == 0) continue;
        int rows = 0;
        for (const std::string& line : deckrun::readLines(log)) {
            if (line.rfind("   2      1 ", 0) != 0) continue;
            const std::vector<double> v = deckrun::numbers(line);
            ASSERT_GE(v.size(), 3u);
            EXPECT_GT(v[2], 1.0e6);  // 1.0E6 N/m on a line some metres longer than its 1 m
            ++rows;
        }
        EXPECT_GE(rows, 1);
    }
    ASSERT_GT(figures[0].size(), 10u);
    EXPECT_EQ(figures[1], figures[0]);
}

}  // namespace
