// End-to-end runs of the launch driver: a jacket alone (option STR1) dropped from
// above the water, with the driver's per-step line on the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

namespace fs = std::filesystem;
using launchmodels::cylinderDeck;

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

// The jacket's vertical translation of each output step in the text results file
// (with STR1 one transformation result per step: its id is the step).
std::map<int, double> heaves(const fs::path& results) {
    const std::vector<std::string> lines = deckrun::readLines(results);
    std::map<int, double> z;
    for (std::size_t i = 0; i + 5 < lines.size(); ++i)
        if (lines[i].rfind("*TRANSFORMATIONRESULT", 0) == 0) {
            const int id = std::atoi(lines[i].c_str() + 21);
            const std::string& t = lines[i + 5];  // the translation row
            z[id] = std::atof(t.c_str() + 24);
        }
    return z;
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

TEST_F(LaunchDriverDecks, FloatingCylinderHeaves) {
    const deckrun::Result r = run(cylinderDeck("", "     -18.5", "       200"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(
        log(), "   T O T A L               2     1596897.395               3222142.491      15665564.118      31609219.192"));
    EXPECT_TRUE(deckrun::hasLine(log(), "   .. CENTRE OF GRAVITY ......          0.000          0.000          2.466"));
    const std::map<int, double> z = heaves(dir_.path() / "d.vtf");
    ASSERT_EQ(z.size(), 200u);
    EXPECT_NEAR(z.at(200), -17.438939, 2e-5);
}

// Option LDOP in a run of one analysis (no NXLC card, deck 9 with POS1 alone): the
// run takes its steps and generates the loads at the last one.  The cylinder is a
// free body, so its loads with the inertia forces balance (d'Alembert): the total
// nodal loads of the listing sum to zero in every component.
TEST_F(LaunchDriverDecks, OneAnalysisGeneratesLoadsFromItsStartPosition) {
    const deckrun::Result r = run(cylinderDeck(" LDOP", "     -18.5", "         3"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(deckrun::hasText(log(), "IS MISSING"));
    const std::vector<std::string> lines = deckrun::readLines(log());
    const auto block = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("T O T A L   N O D A L   L O A D S") != std::string::npos;
    });
    ASSERT_NE(block, lines.end());
    std::vector<double> sum(6, 0.0), largest(6, 0.0);
    int nodes = 0;
    for (auto it = block; it != lines.end() && it->find("DATE:") == std::string::npos; ++it) {
        int node = 0;
        double f[6];
        if (std::sscanf(it->c_str(), "%d %lf %lf %lf %lf %lf %lf", &node, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) != 7)
            continue;
        ++nodes;
        for (std::size_t k = 0; k < 6; ++k) {
            sum[k] += f[k];
            largest[k] = std::max(largest[k], std::fabs(f[k]));
        }
    }
    EXPECT_EQ(nodes, 2);
    EXPECT_GT(largest[2], 1.0e5);  // the tube's ends carry the buoyancy and the weight
    for (std::size_t k = 0; k < 6; ++k) EXPECT_LE(std::fabs(sum[k]), 1e-5 * largest[2]) << k;
}

TEST_F(LaunchDriverDecks, EquilibriumRunSettlesAtTheDraft) {
    const deckrun::Result r = run(cylinderDeck(" EQON", "   -19.534", "        40"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::map<int, double> z = heaves(dir_.path() / "d.vtf");
    ASSERT_EQ(z.size(), 40u);
    // Draft 19.824044 below the bottom, 2.465999 under the centre.
    for (const auto& [step, heave] : z) {
        if (step < 24) continue;
        EXPECT_NEAR(2.465999 - heave, 19.824044, 1e-5) << step;
    }
}

// Two steps of 1.0E8 s: 1.0E9 flooding sub-steps a step by the rule, with nothing
// flooded and nothing traced passed over, so the run ends at once (it took minutes).
TEST_F(LaunchDriverDecks, LongTimeStepWithNothingFloodedEnds) {
    std::string deck = cylinderDeck("", "     -18.5", "         2");
    deck.replace(deck.find("      TIME"), 51, "      TIME         2         0     1.0E8       0.0\n");
    deckrun::writeFile(dir_.path() / "d.inp", deck);
    const deckrun::Result r = deckrun::run(dir_.path(), {"/INPUT=d"}, "timeout 60");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(deckrun::hasLine(log(), " *** OSKAVERNIM ENDED - OK ***"));
}

}  // namespace
