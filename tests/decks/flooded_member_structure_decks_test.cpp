// A launch's flooded members belong to the structure whose elements they join, and
// every run's to a structure it has.
// The sliding model of launch_models.h: the jacket's point masses on nodes 1 and
// 2 (structure 1), the barge's hull tube from node 21 to 22 with its point mass
// at 21 (structure 2), the track nodes 11-14 and 31-34 used by no element.  A
// flotation of the jacket on its barge floats the two as one structure 1, and its
// flooding deck names the barge's tanks so; carried into the launch, such a card
// makes the jacket carry the barge's water.  The launch refuses it before its
// first step, one error for each such card.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"
#include "restart_file.h"

namespace {

// A ballast tube of diameter 1 beside the model's geometries.
std::string withBallastGeometry(const std::string& deck) {
    const std::string after = "      GEOM TUBE    2";
    std::string d = deck;
    const std::size_t at = d.find('\n', d.find(after)) + 1;
    d.insert(at, "      GEOM TUBE    9    1.0000    0.0500       0.0\n");
    return d;
}

// A constant control-flooded tube, 50 per cent, element `element` of structure s.
std::string tube(int s, int n1, int n2, int element) {
    char card[96];
    std::snprintf(card, sizeof card, "      CTRL TUBE%5d%5d%5d%5d    0    9 50.0\n", s, n1, n2, element);
    return card;
}

std::string launchWith(const std::vector<std::string>& cards) {
    launchmodels::Launch l;
    l.steps = 3;
    std::string deck = withBallastGeometry(launchmodels::bargeDeck(l));
    for (const std::string& c : cards) deck += c;
    return deck;
}

// The same model afloat (ZIDIV), the barge where the launch's POS2 card puts it.
std::string flotationWith(const std::string& card) {
    const std::string launch = launchmodels::bargeDeck(launchmodels::Launch{});
    const std::size_t at = launch.find("      POS2");
    const std::string pos2 = launch.substr(at, launch.find('\n', at) - at);
    return withBallastGeometry(launchmodels::flotationDeck(launchmodels::Launch{}, pos2)) + card;
}

TEST(FloodedMemberStructureDecks, AMemberBetweenAnotherStructuresNodesIsRefusedBeforeTheFirstStep) {
    struct Case {
        const char* what;
        std::string deck;
        int errors;
        std::vector<std::string> lines;  // of the listing, each one followed by the next but the last
    } cases[] = {
        {"the barge's tanks on the jacket",
         launchWith({tube(1, 21, 22, 41), tube(1, 22, 21, 42)}),
         2,
         {" **** ERROR **** FLOODED MEMBER   41 OF STRUCTURE 1 LIES BETWEEN NODES OF STRUCTURE 2: NO ELEMENT OF"
          " STRUCTURE 1 USES THEM",
          "                 IN A LAUNCH STRUCTURE 1 IS THE JACKET AND STRUCTURE 2 THE BARGE: GIVE IT STRUCTURE 2 OR"
          " NODES OF STRUCTURE 1",
          "      END  CTRL TUBE    1   22   21   42    0    9 50.0", "",
          " **** ERROR **** FLOODED MEMBER   42 OF STRUCTURE 1 LIES BETWEEN NODES OF STRUCTURE 2: NO ELEMENT OF"
          " STRUCTURE 1 USES THEM",
          "                 IN A LAUNCH STRUCTURE 1 IS THE JACKET AND STRUCTURE 2 THE BARGE: GIVE IT STRUCTURE 2 OR"
          " NODES OF STRUCTURE 1"}},
        {"the jacket's nodes on the barge",
         launchWith({tube(2, 1, 2, 41)}),
         1,
         {" **** ERROR **** FLOODED MEMBER   41 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1: NO ELEMENT OF"
          " STRUCTURE 2 USES THEM",
          "                 IN A LAUNCH STRUCTURE 2 IS THE BARGE AND STRUCTURE 1 THE JACKET: GIVE IT STRUCTURE 1 OR"
          " NODES OF STRUCTURE 2"}},
        {"the barge's tanks on the barge", launchWith({tube(2, 21, 22, 41)}), 0, {}},
        {"nodes of no element", launchWith({tube(1, 31, 32, 41), tube(2, 11, 12, 42)}), 0, {}},
        {"a flotation of the jacket on its barge",
         flotationWith(tube(1, 21, 22, 41)), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", c.deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;");
        EXPECT_EQ(result.exitCode, c.errors > 0 ? 2 : 0) << result.out;
        const auto log = dir.path() / "job.LOG";
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
            EXPECT_TRUE(deckrun::followedBy(log, c.lines[i], c.lines[i + 1])) << c.lines[i];
        const bool refused = c.errors > 0;
        EXPECT_EQ(deckrun::hasText(log, "LIES BETWEEN NODES OF STRUCTURE"), refused);
        EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     " + std::to_string(c.errors)));
        // A launch that goes on prints its steps; a refused one none.
        if (c.deck.find("JOB DEZEVE") != std::string::npos) {
            EXPECT_EQ(deckrun::hasText(log, "POSITION    -COG"), !refused);
        }
    }
}

using launchmodels::restartOf;

// A flooded member of a structure the run does not have would be passed over, its
// water left out: an input error before the first iteration or step.  A flotation
// of the jacket on its barge floats the two as structure 1, so a tank of the barge
// given on structure 2 (as a launch names it) is refused, in a new run as in a
// RESTART 1 of its file, which is left as it was; on structure 1 the water is
// taken and the equilibrium moves.  A flotation of the jacket alone has no
// structure 2, a launch without a trailing barge no structure 3.  A launch of the
// jacket alone (STR1) whose deck 13 is carried from the full launch passes the
// barge's members over, as the option asks, and says so once.  Before, every one of these ran (structure 3 with a warning, the others
// without a word), the flotations to an equilibrium without the water.
TEST(FloodedMemberStructureDecks, AMemberOfAStructureTheRunDoesNotHaveIsRefused) {
    const std::string onBarge = " **** ERROR **** FLOODED MEMBER   41 NAMES STRUCTURE 2: THE JACKET AND BARGE FLOAT AS ONE"
                                " BODY, STRUCTURE 1, IN THIS RUN";
    const std::string noBarge = " **** ERROR **** FLOODED MEMBER   41 NAMES STRUCTURE 2, WHICH THIS RUN DOES NOT HAVE:"
                                " ITS MODEL HAS NO STRUCTURE 2";
    const std::string passedOver = " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    2 FLOODED"
                                   " MEMBERS OF THE BARGE ARE PASSED OVER";
    std::string onBarge3 = onBarge;
    onBarge3.replace(onBarge3.find("STRUCTURE 2"), 11, "STRUCTURE 3");
    const std::string tanks = "                 GIVE IT STRUCTURE 1, WHETHER IT IS A TANK OF THE BARGE OR A MEMBER OF THE"
                              " JACKET";
    launchmodels::Launch alone;
    alone.tracks = false;
    alone.hullOn = 1;
    std::string str1 = launchWith({tube(2, 21, 22, 41), tube(2, 22, 21, 42)});
    str1.replace(str1.find("OPTIONS TRCE END"), 16, "OPTIONS TRCE STR1 END");
    const std::string jacketAlone =
        withBallastGeometry(launchmodels::flotationDeck(alone, "")) + tube(2, 21, 22, 41);
    const auto translation = [](const deckrun::fs::path& log) {
        std::vector<double> last;
        for (const std::string& line : deckrun::readLines(log)) {
            const std::size_t at = line.find("TRANSLATION =");
            if (at != std::string::npos) last = deckrun::numbers(line.substr(at + 13));
        }
        return last;
    };

    deckrun::TempDir dir;
    const auto run = [&](const std::string& deck) {
        deckrun::writeFile(dir.path() / "job.inp", deck);
        return deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;");
    };
    const auto log = dir.path() / "job.LOG";
    const auto iterated = [&] { return deckrun::hasText(log, "ANL CRN FLD REC ITR"); };

    ASSERT_EQ(run(flotationWith("")).exitCode, 0);
    const std::vector<double> dry = translation(log);
    ASSERT_EQ(dry.size(), 3u);
    ASSERT_EQ(run(flotationWith(tube(1, 21, 22, 41))).exitCode, 0);
    const std::vector<double> ballasted = translation(log);
    ASSERT_EQ(ballasted.size(), 3u);
    EXPECT_LT(ballasted[2], dry[2] - 0.005);  // the water taken: deeper
    const std::string written = deckrun::readBytes(dir.path() / "oskavernim.res");

    struct Case {
        const char* what;
        std::string deck;
        int exitCode;
        std::string line;
        std::string next = "";  // the line after it
    } cases[] = {
        {"a RESTART 1 of the flotation on the barge, a tank of the barge on structure 2",
         restartOf(flotationWith(tube(2, 21, 22, 41)), 1), 2, onBarge, tanks},
        {"a flotation on the barge, a tank of the barge on structure 2", flotationWith(tube(2, 21, 22, 41)), 2, onBarge,
         tanks},
        // The two float as one body: structure 1 is named for structure 3 too, not the structure of the nodes.
        {"a flotation on the barge, a tank of the barge on structure 3", flotationWith(tube(3, 21, 22, 41)), 2, onBarge3,
         tanks},
        {"a flotation of the jacket alone", jacketAlone, 2, noBarge},
        {"a launch of the jacket alone (STR1)", str1, 0, passedOver},
        {"a launch without a trailing barge, structure 3", launchWith({tube(3, 21, 22, 41)}), 2,
         " **** ERROR **** FLOODED MEMBER   41 NAMES STRUCTURE 3, WHICH THIS RUN DOES NOT HAVE: ITS MODEL HAS NO"
         " STRUCTURE 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const deckrun::Result r = run(c.deck);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_TRUE(deckrun::hasLine(log, c.line)) << c.line;
        if (!c.next.empty()) {
            EXPECT_TRUE(deckrun::followedBy(log, c.line, c.next)) << c.next;
        }
        const bool refused = c.exitCode != 0;
        EXPECT_TRUE(deckrun::hasLine(log, refused ? "  NO. OF ERRORS =     1" : "  NO. OF ERRORS =     0"));
        if (c.deck.find("JOB ZIDIV") != std::string::npos) {
            EXPECT_FALSE(iterated());
        } else {
            EXPECT_EQ(deckrun::hasText(log, "POSITION    -COG"), !refused);
        }
        // The refused restart leaves the file the flotation wrote as it was.
        if (c.deck.find("RESTART") != std::string::npos) {
            EXPECT_TRUE(deckrun::readBytes(dir.path() / "oskavernim.res") == written);
        }
    }
}

// The listing's lines but for those of the card passed over (its echo, the card
// counts, the warning and the warning count), the run's access time and the
// restart file's time of writing, with the dates masked and without blank lines.
std::vector<std::string> listingBesidesThePassedOverCard(const deckrun::fs::path& log) {
    std::vector<std::string> kept;
    for (std::string line : deckrun::readLines(log)) {
        bool dropped = line.find_first_not_of(' ') == std::string::npos;
        for (const char* text : {"CTRL TUBE    2", "PASSED OVER", "NUMBER OF DATA CARDS", "TOTAL NUMBER OF CARDS",
                                 "NO. OF WARNINGS", "Access time", "RESTART FILE USED CREATED"})
            dropped = dropped || line.find(text) != std::string::npos;
        const std::size_t date = line.find("DATE:");
        if (date != std::string::npos) line = line.substr(0, date);
        if (!dropped) kept.push_back(line);
    }
    return kept;
}

// A launch of the jacket alone (option STR1) whose deck 13 holds a ballast tube of
// the barge passes it over: the tube counts for nothing.  The floating cylinder of
// the launch models, with the barge's tube as structure 2 of its model, print
// nodes 1 and 2 every tenth step, the ballast report (PTBF) and the viewer files;
// with and without a flooded member of the jacket beside the barge's, each file
// the run writes equals that of the same deck without the barge's card but for
// the card's echo, the card counts and the warning, and so does a RESTART 2 of
// its file.  Before, the launch counted the barge's member among its flooded
// members though it wrote no ballast record for it, and its node history read the
// records of the steps out of step (rows at 0.0, 1.2 and 2.5 s; with a member of
// the jacket, at 0.0 s only), with a ballast report of the jacket's that it has not.
TEST(FloodedMemberStructureDecks, ABargeMemberALaunchOfTheJacketAlonePassesOverCountsForNothing) {
    std::string model = launchmodels::cylinderDeck(" NODL PTBF", "     -18.5", "        30");
    const std::string jacketTube = "      STRE TUBE    1    1    2    0    1    1\n";
    model.replace(model.find(jacketTube), jacketTube.size(),
                  jacketTube + "      NODE         3      50.0       0.0     -10.0\n"
                               "      NODE         4      50.0       0.0       0.0\n"
                               "      NSE2 TUBE    3    3    4    0    1    1\n");
    model += "      NOD1    1    2\n      PREV   10\n";
    const std::string bargeCard = "      CTRL TUBE    2    3    4    0    0    1 50.0\n";
    const std::string jacketCard = "      CTRL TUBE    1    1    2    0    0    1 10.0\n";
    const std::string later = "JOB DEZEVE METRIC               8.1\nTITLE LATER\nOPTIONS STR1 VTFF FORM NODL PTBF END\n"
                              "RESTART  2\n      TIME        10         0       0.1       0.0\n"
                              "      NOD1    1    2\n      PREV   10\n";
    for (const bool jacketMember : {false, true}) {
        SCOPED_TRACE(jacketMember ? "with a member of the jacket" : "the barge's member alone");
        const std::string ownCards = jacketMember ? jacketCard : "";
        deckrun::TempDir with, without;
        const auto run = [](const deckrun::TempDir& dir, const std::string& deck) {
            deckrun::writeFile(dir.path() / "job.inp", deck);
            return deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;").exitCode;
        };
        ASSERT_EQ(run(with, model + bargeCard + ownCards), 0);
        ASSERT_EQ(run(without, model + ownCards), 0);
        const auto log = [](const deckrun::TempDir& dir) { return dir.path() / "job.LOG"; };
        EXPECT_TRUE(deckrun::hasLine(log(with), " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):"
                                                "    1 FLOODED MEMBER OF THE BARGE IS PASSED OVER"));
        EXPECT_EQ(deckrun::hasText(log(with), "T O T A L   B A L L A S T"), jacketMember);
        for (int stage = 1; stage <= 2; ++stage) {
            SCOPED_TRACE(stage == 1 ? "the launch" : "its RESTART 2");
            if (stage == 2) {
                ASSERT_EQ(run(with, later + bargeCard + ownCards), 0);
                ASSERT_EQ(run(without, later + ownCards), 0);
            }
            // The node history prints every tenth step and the last, in their order.
            const std::vector<std::string> kept = listingBesidesThePassedOverCard(log(with));
            if (stage == 1) {
                std::vector<std::string> times;
                for (const std::string& line : kept)
                    if (line.size() > 24 && line.compare(9, 15, "       1     1 ") == 0) times.push_back(line.substr(0, 9));
                EXPECT_EQ(times, (std::vector<std::string>{"     0.00", "     1.00", "     2.00", "     2.90"}));
            }
            EXPECT_TRUE(kept == listingBesidesThePassedOverCard(log(without)));
            EXPECT_TRUE(deckrun::hasText(log(with), "T I M E   H I S T O R Y   O F   S P E C I F I E D   N O D E S"));
            for (const char* file : {"job.vtf", "job_PL.vtf"})
                EXPECT_TRUE(deckrun::readBytes(with.path() / file) == deckrun::readBytes(without.path() / file)) << file;
            EXPECT_TRUE(restartfile::withoutRecord2(deckrun::readBytes(with.path() / "oskavernim.res")) ==
                        restartfile::withoutRecord2(deckrun::readBytes(without.path() / "oskavernim.res")));
        }
    }
}

}  // namespace
