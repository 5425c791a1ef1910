// End-to-end runs of the launch driver: a jacket alone (option STR1) dropped from
// above the water, with the driver's per-step line on the print file.
#include <gtest/gtest.h>

#include <string>

#include "deckrun.h"

namespace {

namespace fs = std::filesystem;

// One tube of 20 m, 50 m above the water, three steps of 0.05 s from time 0.
std::string dropDeck(const std::string& trace, const std::string& options = "") {
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE DRIVER\n"
           "OPTIONS STR1 TRCE" + options + " END\n" +
           trace +
           "      NODE         1       0.0       0.0       0.0\n"
           "      NODE         2      20.0       0.0       0.0\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      MATE         1    7850.0       0.0\n"
           "      GEOM TUBE    1    2.0000    0.0500       0.0      0.00      0.00\n"
           "      POS1      10.0       0.0      50.0       0.0       0.0       0.0\n"
           "      TIME         3         0      0.05       0.0\n";
}

class LaunchDriverDecks : public ::testing::Test {
protected:
    deckrun::Result run(const std::string& deck) {
        deckrun::writeFile(dir_.path() / "d.inp", deck);
        return deckrun::run(dir_.path(), {"/INPUT=d"});
    }
    fs::path log() const { return dir_.path() / "d.LOG"; }
    deckrun::TempDir dir_;
};

TEST_F(LaunchDriverDecks, StepLineOnThePrintFile) {
    // The sixth integer of the driver's TRACE card is the unit of the step line.
    const deckrun::Result r = run(dropDeck("TRACE MDYNAM  0    0    0    0    0    6\n"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    for (const char* line : {" ISTEP    1 TIME=   0.00 SECS", " ISTEP    2 TIME=   0.05 SECS",
                             " ISTEP    3 TIME=   0.10 SECS", " *** OSKAVERNIM ENDED - OK ***"})
        EXPECT_TRUE(deckrun::hasLine(log(), line)) << line;
    EXPECT_FALSE(deckrun::hasLine(log(), " ISTEP    4 TIME=   0.15 SECS"));
}

TEST_F(LaunchDriverDecks, NoStepLineWithoutTheTrace) {
    const deckrun::Result r = run(dropDeck(""));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasLine(log(), " ISTEP    1 TIME=   0.00 SECS"));
    EXPECT_TRUE(deckrun::hasLine(log(), " *** OSKAVERNIM ENDED - OK ***"));
}

TEST_F(LaunchDriverDecks, ResultsFileHoldsEveryStep) {
    const deckrun::Result r = run(dropDeck("", " VTFF FORM"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const fs::path results = dir_.path() / "d.vtf";
    for (const char* line : {"%STEP    1", "%STEP    2", "%STEP    3"})
        EXPECT_TRUE(deckrun::hasLine(results, line)) << line;
    EXPECT_FALSE(deckrun::hasLine(results, "%STEP    4"));
}

}  // namespace
