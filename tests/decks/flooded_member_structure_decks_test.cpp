// A launch's flooded members belong to the structure whose elements they join.
// The sliding model of launch_models.h: the jacket's point masses on nodes 1 and
// 2 (structure 1), the barge's hull tube from node 21 to 22 with its point mass
// at 21 (structure 2), the track nodes 11-14 and 31-34 used by no element.  A
// flotation of the jacket on its barge floats the two as one structure 1, and its
// flooding deck names the barge's tanks so; carried into the launch, such a card
// makes the jacket carry the barge's water.  The launch refuses it before its
// first step, one error for each such card.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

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

}  // namespace
