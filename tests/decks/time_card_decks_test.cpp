// The TIME card of deck 10 runs as many steps as its last step less its first.  A
// card whose last step is below its first is an input error naming the card and both
// steps: the launch makes no step and ends with errors, and a continuation leaves
// its restart file as it was.  A launch whose TIME cards run no step at all is
// warned, and runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "restart_file.h"

namespace {

const std::string kModelCards = launchmodels::trackModelCards();

// The track launch with its TIME card replaced by `time` (one card or several).
std::string launchCards(const std::string& time) {
    std::string cards = launchmodels::kTrackLaunchCards;
    const std::size_t at = cards.find("      TIME");
    cards.replace(at, cards.find('\n', at) + 1 - at, time);
    return cards;
}

std::string newRun(const std::string& time, const std::string& options = "") {
    return "JOB DEZEVE METRIC               8.1\nTITLE TIME CARD\nOPTIONS " + options + "END\n" + kModelCards +
           launchCards(time);
}

std::string continuation(const std::string& time) {
    return "JOB DEZEVE METRIC               8.1\nTITLE TIME CARD\nOPTIONS END\nRESTART  2\n" + launchCards(time);
}

// The printed results of the jacket at a step: one block per printed step.
int printedSteps(const std::filesystem::path& listing) {
    int n = 0;
    for (const std::string& line : deckrun::readLines(listing))
        if (line.find("1  POSITION    -COG") != std::string::npos) ++n;
    return n;
}

// The time and record number of each printed step of the jacket.
std::vector<std::pair<double, int>> printedTimes(const std::filesystem::path& listing) {
    std::vector<std::pair<double, int>> times;
    for (const std::string& line : deckrun::readLines(listing))
        if (line.find("1  POSITION    -COG") != std::string::npos) {
            const std::vector<double> v = deckrun::numbers(line);
            if (v.size() >= 2) times.emplace_back(v[0], static_cast<int>(v[1]));
        }
    return times;
}

class TimeCardDecks : public ::testing::Test, protected restartfile::RunFolder {};

// Every TIME card runs its last step less its first, with the step numbers as the
// card gives them (of either sign), one card after another; a card of no step runs
// none and those after it run all theirs.  The launch prints every step at its
// start, so the printed times and records are the steps the run took.
TEST_F(TimeCardDecks, EachCardRunsItsStepsAsNumbered) {
    struct Card {
        int last, first;
        double step, start;
    };
    struct Case {
        const char* name;
        std::vector<Card> cards;
        std::vector<std::string> echo;  // the echo lines of the cards
    };
    const Case cases[] = {
        {"a card of no step between two",
         {{20, 0, 0.05, 2.0}, {20, 20, 0.10, 0.0}, {40, 20, 0.05, 0.0}},
         {"           TIME        20        20   0.10000   0.00000",
          "      END  TIME        40        20   0.05000   0.00000"}},
        {"a negative first step", {{10, -5, 0.05, 2.0}}, {"      END  TIME        10        -5   0.05000   2.00000"}},
        {"steps all negative", {{-2, -12, 0.1, 0.0}}, {"      END  TIME        -2       -12   0.10000   0.00000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string time;
        for (const Card& k : c.cards) {
            char text[64];
            std::snprintf(text, sizeof text, "      TIME%10.1f%10.1f%10.2f%10.1f\n", static_cast<double>(k.last),
                          static_cast<double>(k.first), k.step, k.start);
            time += text;
        }
        // What the cards ask for: the steps of each card at its own time step, from
        // the first card's start time and the step after its first step.
        std::vector<std::pair<double, int>> expected;
        double t = c.cards.front().start;
        int record = c.cards.front().first;
        for (const Card& k : c.cards)
            for (int i = 0; i < k.last - k.first; ++i) {
                expected.emplace_back(t, ++record);
                t += k.step;
            }
        const deckrun::Result r = run("time", newRun(time, "PRED "));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        for (const std::string& line : c.echo) EXPECT_TRUE(deckrun::hasLine(path("time.LOG"), line)) << line;
        char first[80];
        std::snprintf(first, sizeof first, "%30sFIRST STEP NUMBER.......%4d", "", c.cards.front().first + 1);
        EXPECT_TRUE(deckrun::hasLine(path("time.LOG"), first)) << first;
        const std::vector<std::pair<double, int>> printed = printedTimes(path("time.LOG"));
        ASSERT_EQ(printed.size(), expected.size());
        for (std::size_t i = 0; i < printed.size(); ++i) {
            EXPECT_NEAR(printed[i].first, expected[i].first, 0.006) << "step " << i + 1;
            EXPECT_EQ(printed[i].second, expected[i].second) << "step " << i + 1;
        }
    }
}

TEST_F(TimeCardDecks, LastStepBelowFirstIsRefusedAndNoStepIsWarned) {
    const std::string errorLine2 =
        "              A TIME CARD RUNS AS MANY STEPS AS ITS LAST STEP LESS ITS FIRST; THE LAST STEP COMES FIRST ON THE CARD";
    struct Case {
        const char* name;
        bool restart;
        std::string time;
        int exitCode;
        std::vector<std::string> lines;  // lines the listing holds
        bool steps;                      // whether any step is printed
    };
    // The file the first run leaves holds the step after its 100 steps: 101.
    const Case cases[] = {
        {"a sound launch", false, "      TIME       100         0      0.05       2.0\n", 0, {}, true},
        {"new run, last step 50 and first step 100", false, "      TIME        50       100      0.05       2.0\n", 2,
         {" **** ERROR - TIME CARD 1: ITS LAST STEP 50 IS BELOW ITS FIRST STEP 100", errorLine2,
          "  NO. OF ERRORS =     1", " *** OSKAVERNIM ENDED WITH ERRORS ***"},
         false},
        {"new run, the second card's steps swapped", false,
         "      TIME        20         0      0.05       2.0\n      TIME        30        40      0.05\n", 2,
         {" **** ERROR - TIME CARD 2: ITS LAST STEP 30 IS BELOW ITS FIRST STEP 40", errorLine2,
          "  NO. OF ERRORS =     1"},
         false},
        {"new run, the steps rounded from reals", false, "      TIME     499.6     999.5      0.05\n", 2,
         {" **** ERROR - TIME CARD 1: ITS LAST STEP 500 IS BELOW ITS FIRST STEP 1000"}, false},
        {"new run, a negative last step", false, "      TIME      -5.0       0.0       0.1       0.0\n", 2,
         {" **** ERROR - TIME CARD 1: ITS LAST STEP -5 IS BELOW ITS FIRST STEP 0", errorLine2}, false},
        {"continuation written in absolute steps", true, "      TIME       150       200      0.05       7.0\n", 2,
         {" **** ERROR - TIME CARD 1: ITS LAST STEP 150 IS BELOW ITS FIRST STEP 200", errorLine2,
          "              IN THIS RESTART 2 THEY ARE NUMBERED ON FROM STEP 101", "  NO. OF ERRORS =     1",
          " *** OSKAVERNIM ENDED WITH ERRORS ***"},
         false},
        {"new run of no step", false, "      TIME       100       100      0.05       2.0\n", 0,
         {" **** WARNING **** TIME CARD 1: ITS LAST STEP 100 IS ITS FIRST STEP - THE LAUNCH RUNS NO STEP",
          " *** OSKAVERNIM ENDED - OK ***"},
         false},
        {"continuation of no step, two cards", true,
         "      TIME       200       200      0.05\n      TIME         7         7      0.10\n", 0,
         {" **** WARNING **** TIME CARDS 1 TO 2: THE LAST STEP OF EACH IS ITS FIRST STEP - THE LAUNCH RUNS NO STEP"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before;
        if (c.restart) {
            const deckrun::Result first = run("first", newRun("      TIME       100         0      0.05       2.0\n"));
            ASSERT_EQ(first.exitCode, 0) << first.out;
            before = res();
        }
        const deckrun::Result r = run("time", c.restart ? continuation(c.time) : newRun(c.time));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        for (const std::string& line : c.lines) EXPECT_TRUE(deckrun::hasLine(path("time.LOG"), line)) << line;
        EXPECT_EQ(printedSteps(path("time.LOG")) > 0, c.steps);
        const bool warned = deckrun::hasText(path("time.LOG"), "THE LAUNCH RUNS NO STEP");
        EXPECT_EQ(warned, c.exitCode == 0 && !c.steps);
        // A refused continuation leaves the file it read byte for byte as it was.
        if (c.restart && c.exitCode != 0) {
            EXPECT_TRUE(res() == before);
        }
    }
}

}  // namespace
