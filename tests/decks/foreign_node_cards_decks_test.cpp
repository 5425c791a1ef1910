// A card that names a node for one structure (the hinge's pairs, a line's ends, a
// printed node) names one that structure's elements use, or one no element uses
// (a free hinge or lifting point).  A node that only another structure's elements
// use is a slip the run refuses before its first step, naming the card, the node
// and the structure whose elements use it.  Before, each ran to the end and
// reported OK: a lead pair on the trailing barge placed the trailing barge far
// from its POS3, the reverse threw it about in the first second, a line or a
// printed node was carried with the wrong body.
// The two barges of launch_models.h: the jacket's point masses on nodes 1 and 2;
// the lead barge's tube 21-22, the trailing barge's 23-24; the hinge on nodes
// 41-44 and the tracks' nodes 11-14, 31-34, all used by no element.
// A flotation passes the trailing barge's cards over, its element cards and the
// outline the generator makes into elements alike, yet the nodes its elements use
// are its own as in a launch: a card naming one for the jacket is refused alike.  In a
// flotation of the jacket on its barge the two float as one body, structure 1: a
// NOD2 or NOD3 card names a body the run does not have, whatever its nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"
#include "launch_models.h"

namespace {

std::string hinged(const std::string& axis, const std::string& cards = "") {
    std::string deck = launchmodels::hingedDeck("FREE", 0.0, 3);
    const std::string given = "      AXIS     180.0   41   42   43   44\n";
    deck.replace(deck.find(given), given.size(), axis);
    return deck + cards;
}

std::string axis(int a, int b, int c, int d) {
    char text[64];
    std::snprintf(text, sizeof text, "      AXIS     180.0%5d%5d%5d%5d\n", a, b, c, d);
    return text;
}

// The sliding model's flotation of the jacket on its barge (the barge placed by
// the launch's POS2): the two float as one body, structure 1.
std::string onItsBarge(const std::string& cards) {
    const std::string launch = launchmodels::bargeDeck(launchmodels::Launch{});
    const std::size_t at = launch.find("      POS2");
    const std::string pos2 = launch.substr(at, launch.find('\n', at) - at);
    return launchmodels::flotationDeck(launchmodels::Launch{}, pos2) + cards;
}

const std::string kTrailingTube = "      NSE3 TUBE    6   23   24         2    2\n";

// A trailing barge whose plates the generator makes from its outline, nodes 26-29
// of a 20 by 10 m rectangle, 10 m wide: they use the inner nodes 27 and 28 and
// nodes of their own; 26 and 29 only place them, as no element uses them.  Its
// mass is a point mass on node 30 (the plates have none).
const std::string kTrailingOutline =
    launchmodels::node(26, -80.0, -5.0, 0.0) + launchmodels::node(27, -60.0, -5.0, 0.0) +
    launchmodels::node(28, -60.0, -5.0, 10.0) + launchmodels::node(29, -80.0, -5.0, 10.0) +
    launchmodels::node(30, -70.0, 0.0, 5.0) +
    "      NSE3 PMAS    8   30              3    3\n"
    "      HBW3      10.0\n      HBN3   26   27   28   29\n";

// A flotation of the jacket alone (option STR1), the floating tube on it, in a
// model with a lead barge (a point mass on node 25) and a trailing barge (the
// tube 23-24, or the outline), whose cards the flotation passes over.
std::string afloatAlone(const std::string& cards, const std::string& trailing = kTrailingTube) {
    launchmodels::Launch l;
    l.hullOn = 1;
    l.hullAt = {15.0, 0.0, 1.0};
    l.tracks = false;
    return launchmodels::flotationDeck(l, "", "OPTIONS STR1 END") + launchmodels::node(23, -60.0, 0.0, 0.0) +
           launchmodels::node(24, -60.0, 0.0, 40.0) + launchmodels::node(25, 0.0, 0.0, 0.0) +
           "      NSE2 PMAS    5   25              1    1\n" + trailing + cards;
}

std::string jacketAlone(const std::string& cards) {
    launchmodels::Launch l;
    l.steps = 3;
    std::string deck = launchmodels::bargeDeck(l);
    deck.replace(deck.find("OPTIONS TRCE END"), 16, "OPTIONS TRCE STR1 END");
    return deck + cards;
}

const std::string kHingeHint = "              THE AXIS CARD GIVES THE LEAD BARGE'S PAIR (STRUCTURE 2) FIRST, THEN THE "
                               "TRAILING BARGE'S (STRUCTURE 3) - CARD IGNORED";

const std::string kOneBodyHint = "                 GIVE THE NODES OF EITHER ON A NOD1 CARD";

std::string oneBody(const std::string& card) {
    return " **** ERROR **** " + card + ": IN THIS FLOTATION THE JACKET AND ITS BARGE FLOAT AS ONE BODY, STRUCTURE 1";
}

const std::string kAloneHint = "                 GIVE THE JACKET'S NODES ON A NOD1 CARD";

std::string jacketAloneAfloat(const std::string& card) {
    return " **** ERROR **** " + card + ": THIS FLOTATION FLOATS THE JACKET ALONE, STRUCTURE 1";
}

std::string refusal(const std::string& card, int node, int s, int other) {
    return card + ": NODE " + std::to_string(node) + " GIVEN FOR STRUCTURE " + std::to_string(s) +
           " IS A NODE OF STRUCTURE " + std::to_string(other) + ": NO ELEMENT OF STRUCTURE " + std::to_string(s) +
           " USES IT";
}

TEST(ForeignNodeCardsDecks, ANodeOnlyAnotherStructuresElementsUseIsRefusedWithItsCard) {
    const std::string axisError = " **** ERROR - ";
    const std::string printError = " **** ERROR **** ";
    const std::string lineError = "                ";
    struct Case {
        const char* what;
        std::string deck;
        std::vector<std::string> lines;  // each followed by the next
    } cases[] = {
        {"the lead pair on the trailing barge's nodes", hinged(axis(23, 24, 43, 44)),
         {axisError + refusal("AXIS CARD", 23, 2, 3), axisError + refusal("AXIS CARD", 24, 2, 3), kHingeHint}},
        {"the trailing pair on the lead barge's nodes", hinged(axis(41, 42, 21, 22)),
         {axisError + refusal("AXIS CARD", 21, 3, 2), axisError + refusal("AXIS CARD", 22, 3, 2), kHingeHint}},
        {"a hinge node of the jacket", hinged(axis(41, 1, 43, 44)),
         {axisError + refusal("AXIS CARD", 1, 2, 1), kHingeHint}},
        {"a printed node of the lead barge given for the jacket",
         hinged(axis(41, 42, 43, 44), "      NOD1    1   21\n"), {printError + refusal("NOD1 CARD", 21, 1, 2)}},
        {"a printed node of the jacket given for the trailing barge",
         hinged(axis(41, 42, 43, 44), "      NOD3   23    2\n"), {printError + refusal("NOD3 CARD", 2, 3, 1)}},
        {"a constant force on the trailing barge's node given for the jacket",
         hinged(axis(41, 42, 43, 44), "      FORC    1   23    0    0     1000.\n"),
         {lineError + refusal("FORC CARD, END 1", 23, 1, 3)}},
        {"a line's second end on the jacket's node given for the lead barge",
         hinged(axis(41, 42, 43, 44), "      LINE    3   24    2    1     1000.       1.0\n"),
         {lineError + refusal("LINE CARD, END 2", 1, 2, 1)}},
        {"the jacket alone (STR1): a line on the barge's node", jacketAlone("      FORC    1   22    0    0     1000.\n"),
         {lineError + refusal("FORC CARD, END 1", 22, 1, 2)}},
        {"the jacket alone (STR1): a printed node of the barge", jacketAlone("      NOD1   21\n"),
         {printError + refusal("NOD1 CARD", 21, 1, 2)}},
        {"afloat alone (STR1): a printed node of the trailing barge", afloatAlone("      NOD1    1   23\n"),
         {printError + refusal("NOD1 CARD", 23, 1, 3)}},
        {"afloat alone (STR1): a force on the trailing barge's node",
         afloatAlone("      FORC    1   24    0    0     1000.\n"), {lineError + refusal("FORC CARD, END 1", 24, 1, 3)}},
        {"afloat alone (STR1): a line's second end on the trailing barge's node",
         afloatAlone("      LINE    1    2    1   23     1000.       1.0\n"),
         {lineError + refusal("LINE CARD, END 2", 23, 1, 3)}},
        {"the jacket on its barge: NOD2 on the barge's node", onItsBarge("      NOD2   21\n"),
         {oneBody("NOD2 CARD"), kOneBodyHint}},
        {"the jacket on its barge: NOD3 on a node no element uses", onItsBarge("      NOD3   31\n"),
         {oneBody("NOD3 CARD"), kOneBodyHint}},
        {"afloat alone (STR1): NOD2 on the lead barge's node", afloatAlone("      NOD2   25\n"),
         {jacketAloneAfloat("NOD2 CARD"), kAloneHint}},
        {"afloat alone (STR1): NOD3 on the trailing barge's own node", afloatAlone("      NOD3   23\n"),
         {jacketAloneAfloat("NOD3 CARD"), kAloneHint}},
        // A trailing barge made from its outline: the nodes its elements use are its own,
        // in a flotation as in a launch.
        {"afloat alone (STR1): a printed node of the generated trailing barge",
         afloatAlone("      NOD1    1   27\n", kTrailingOutline), {printError + refusal("NOD1 CARD", 27, 1, 3)}},
        {"afloat alone (STR1): a force on the generated trailing barge's node",
         afloatAlone("      FORC    1   28    0    0     1000.\n", kTrailingOutline),
         {lineError + refusal("FORC CARD, END 1", 28, 1, 3)}},
        {"the jacket on its barge: a printed node of the generated trailing barge",
         onItsBarge(kTrailingOutline + "      NOD1   22   28\n"), {printError + refusal("NOD1 CARD", 28, 1, 3)}},
        {"the jacket alone (STR1), a launch: a printed node of the generated trailing barge",
         jacketAlone(kTrailingOutline + "      NOD1   27\n"), {printError + refusal("NOD1 CARD", 27, 1, 3)}},
        // A card that ends before its last columns is read as blank there, not past its end.
        {"afloat alone (STR1): a trailing barge's card that ends after its node",
         afloatAlone("      NOD1   24\n", "      NSE3 PMAS    7   24\n"), {printError + refusal("NOD1 CARD", 24, 1, 3)}},
        // Allowed: nodes of no element (free hinge and lifting points), a structure's own nodes.
        {"a free hinge", hinged(axis(41, 42, 43, 44)), {}},
        {"the barges' own nodes", hinged(axis(21, 22, 23, 24), "      NOD2   21\n      NOD3   24\n"), {}},
        {"lines on free points and own nodes",
         hinged(axis(41, 42, 43, 44), "      FORC    1   41    0    0     1000.\n"
                                      "      LINE    2   21    3   23     1000.      60.0\n"
                                      "      NOD1   11    1\n"),
         {}},
        {"the jacket alone (STR1): a free lifting point", jacketAlone("      FORC    1   31    0    0     1000.\n"
                                                                    "      NOD1   31    1\n"),
         {}},
        {"the jacket on its barge: the barge's nodes are structure 1's",
         onItsBarge("      FORC    1   21    0    0     1000.\n      NOD1   22    1\n"), {}},
        {"afloat alone (STR1): the generated trailing barge's outline ends, which no element uses",
         afloatAlone("      NOD1   26   29\n      FORC    1   26    0    0     1000.\n", kTrailingOutline), {}},
        {"the jacket alone (STR1), a launch: the generated trailing barge's outline ends",
         jacketAlone(kTrailingOutline + "      NOD1   26   29\n"), {}},
        // A node that elements of two structures use is either's.
        {"a node of the jacket and the lead barge, for each",
         hinged(axis(41, 42, 43, 44), "      NSE2 PMAS    7    1              1    1\n"
                                      "      NOD1    1\n      NOD2    1\n"
                                      "      FORC    2    1    0    0     1000.\n"),
         {}},
        {"afloat alone (STR1): a node of the jacket and the trailing barge",
         afloatAlone("      NSE3 PMAS    7    1              1    1\n      NOD1    1\n"
                     "      FORC    1    1    0    0     1000.\n"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", c.deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;");
        const auto log = dir.path() / "job.LOG";
        const bool refused = !c.lines.empty();
        EXPECT_EQ(result.exitCode, refused ? 2 : 0) << result.out;
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
            EXPECT_TRUE(deckrun::followedBy(log, c.lines[i], c.lines[i + 1])) << c.lines[i];
        if (refused) {
            EXPECT_TRUE(deckrun::hasLine(log, c.lines.back())) << c.lines.back();
        }
        // One error for each line but the hints.
        int errors = 0;
        bool nodeNamed = false;
        for (const std::string& line : c.lines) {
            errors += line != kHingeHint && line != kOneBodyHint && line != kAloneHint ? 1 : 0;
            nodeNamed = nodeNamed || line.find(": NO ELEMENT OF STRUCTURE") != std::string::npos;
        }
        const bool aloneNamed = !c.lines.empty() && c.lines.back() == kAloneHint;
        EXPECT_EQ(deckrun::hasText(log, ": NO ELEMENT OF STRUCTURE"), nodeNamed);
        EXPECT_EQ(deckrun::hasText(log, "FLOAT AS ONE BODY"), refused && !nodeNamed && !aloneNamed);
        EXPECT_EQ(deckrun::hasText(log, "FLOATS THE JACKET ALONE"), aloneNamed);
        EXPECT_TRUE(deckrun::hasLine(log, "  NO. OF ERRORS =     " + std::to_string(errors)));
        // A refused launch takes no step, a refused flotation no iteration.
        if (c.deck.find("JOB DEZEVE") != std::string::npos) {
            EXPECT_EQ(deckrun::hasText(log, "POSITION    -COG"), !refused);
        } else {
            EXPECT_EQ(deckrun::hasText(log, "ANL CRN FLD REC ITR"), !refused);
        }
    }
}

}  // namespace
