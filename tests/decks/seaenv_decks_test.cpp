// End-to-end runs of the sea environment: the global parameters of deck 6 with
// and without their card, the density reaching the structure summary, and a wave
// run through the wave deck's report.
#include <gtest/gtest.h>

#include <string>

#include "deckrun.h"

namespace {

// One tube along X at 10 m depth, its length equal to node 2's X. The value must come as a full
// ten-column field, since a shorter or longer string shifts the rest of the NODE card.
std::string model(const std::string& x2) {
    return "      NODE         1       0.0       0.0     -10.0\n"
           "      NODE         2" + x2 + "       0.0     -10.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1    1.0000    0.0500       0.0\n";
}

// The model closes the text returned, so a test appends its environment cards to the result.
std::string job(const std::string& options, const std::string& x2 = "      10.0") {
    return "JOB DEZEVE METRIC               8.1\nTITLE ONE TUBE\nOPTIONS " + options + " END\n" + model(x2);
}

const std::string kWaveCards =
    "      FLPR       50.   1025.64\n"
    "      TIME       10.        0.       0.1        0.\n"
    "      WDEF                10.0       2.0       0.0       0.0\n";

// The value carries its own leading blanks, ten columns in all, as in "   150.000".
std::string label(const std::string& text, const std::string& value) {
    return std::string(32, ' ') + text + value;
}

// The constructor writes the deck and runs the program, so the exit code and job.LOG are there
// once the object exists. The directory is a member because line and text read the listing from it
// later.
struct JobRun {
    deckrun::TempDir dir;
    deckrun::Result result;
    explicit JobRun(const std::string& deck) {
        deckrun::writeFile(dir.path() / "job.inp", deck);
        result = deckrun::run(dir.path(), {"/INPUT=job"});
    }
    bool line(const std::string& text) const { return deckrun::hasLine(dir.path() / "job.LOG", text); }
    bool text(const std::string& text) const { return deckrun::hasText(dir.path() / "job.LOG", text); }
};

TEST(SeaEnvironmentDecks, GlobalParametersWithAndWithoutTheirCard) {
    // The density is the same in both cases, so the depth and the X velocity tell the card's
    // values from the defaults.
    struct Case {
        std::string cards, depth, density, x;
    } cases[] = {
        {"      FLPR      150.   1025.64       0.5\n", "   150.000", "  1025.640", "     0.500"},
        {"", "  1000.000", "  1025.640", "     0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const JobRun run(job("DATA") + c.cards);
        EXPECT_EQ(run.result.exitCode, 0);
        EXPECT_TRUE(run.line(" *** OSKAVERNIM ENDED - OK ***"));
        EXPECT_TRUE(run.line(label("WATER  DEPTH  - - - - - - - - - - - - - - - - =", c.depth)));
        EXPECT_TRUE(run.line(label("DENSITY  OF  WATER  - - - - - - - - - - - - - =", c.density)));
        EXPECT_TRUE(run.line(label("ACCELERATION  DUE  TO GRAVITY - - - - - - - - =", "     9.810")));
        EXPECT_TRUE(run.line(label("UNIFORM X-VELOCITY OF WATER - - - - - - - - - =", c.x)));
        EXPECT_TRUE(run.line(label("UNIFORM Y-VELOCITY OF WATER - - - - - - - - - =", "     0.000")));
    }
}

// The summary's displaced mass takes the deck's density: pi/4 x 10 m3 of 1000 kg/m3.
TEST(SeaEnvironmentDecks, StructureSummaryUsesTheDensityOfTheDeck) {
    // The depth field is left blank; only the density is given.
    const JobRun run(job("DATA") + "      FLPR               1000.\n");
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.text("7853.980"));
    // The figure the default density gives: 7.85398 m3 x 1025.64 kg/m3.
    EXPECT_FALSE(run.text("8055.356"));
}

TEST(SeaEnvironmentDecks, WaveRunReportsItsWave) {
    const JobRun run(job("") + kWaveCards);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.line(" *** OSKAVERNIM ENDED - OK ***"));
    EXPECT_TRUE(run.line("  NO. OF WARNINGS =     5"));
    // The wavelength follows from the 10 s period in 50 m of water: 9.81 x 10^2 / (2 pi) = 156.13
    // m, times tanh(2 pi x 50 / 151.30) = 0.969.
    EXPECT_TRUE(run.line(std::string(27, ' ') + "    1     10.00      2.00      0.00      0.00    151.30"));
    // The wave height of 2.0 times the square root of 2.
    EXPECT_TRUE(run.line(std::string(37, ' ') + " SIGNIFICANT WAVE HEIGHT =    2.83"));
    EXPECT_TRUE(run.line(" **** WARNING **** LESS THAN 8 DIFFRACTION MOMENT CARDS INPUT FOR STRUCTURE 1"));
}

// A tube of 40 m against the limit of a quarter of 151.30 m.
TEST(SeaEnvironmentDecks, TubeLongerThanAQuarterOfTheShortestWave) {
    // The limit is 37.8 m, which the default 10 m tube stays under.
    const JobRun run(job("", "      40.0") + kWaveCards);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.line(" **** WARNING **** TUBE ELEMENT NUMBER    1 IS GREATER THAN 1/4 OF THE SHORTEST WAVELENGTH"));
    // The five warnings of the same run with the short tube, and the one for its length.
    EXPECT_TRUE(run.line("  NO. OF WARNINGS =     6"));
    EXPECT_TRUE(run.line(" *** OSKAVERNIM ENDED - OK ***"));
}

}  // namespace
