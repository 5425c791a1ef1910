// End-to-end runs of models and inputs at the edges of what can be read: a node far
// out of range, a comma-form integer beyond the integer range, tube and sphere
// geometry of negative diameter or wall, a byte-order mark before the cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deckrun.h"

namespace {

// The example deck with one line replaced (the line must be there).
std::string exampleWith(const std::string& line, const std::string& replacement) {
    std::string deck = deckrun::exampleDeck();
    const std::size_t at = deck.find(line);
    if (at == std::string::npos) return "line not in the example: " + line;
    return deck.replace(at, line.size(), replacement);
}

const std::string kGeom = "      GEOM TUBE    1       1.5      0.04       0.0";

// The example model in comma form, with further cards after the nodes.
std::string commaDeck(const std::string& moreNodes) {
    return "JOB,DEZEVE,METRIC,,,8.1\nTITLE,COMMA FORM\nOPTIONS,DATA,END\n"
           "NODE,1,0.0,0.0,-40.0\nNODE,2,0.0,0.0,-20.0\nNODE,3,0.0,0.0,0.0\n" +
           moreNodes +
           "STRE,TUBE,1,1,2,0,1,1\nSTRE,TUBE,2,2,3,0,1,1\nMATE,1,7850.0,0.0\nGEOM,TUBE,1,1.5,0.04,0.0\n"
           "FLPR,100.0,1025.0\n";
}

struct LimitCase {
    const char* name;
    std::string deck;
    int exitCode;
    std::vector<std::string> lines;   // lines the listing must hold
    std::vector<std::string> absent;  // texts it must not hold
};

const std::string kOk = " *** OSKAVERNIM ENDED - OK ***";
const std::string kTubeGroup = " **** ERROR - TUBE GEOMETRIC GROUP";
const std::string kBeyondHalf = " HAS A WALL THICKNESS BELOW ZERO OR MORE THAN HALF ITS DIAMETER";

std::vector<LimitCase> cases() {
    return {
        {"a node at Z = 1.0E+200 is a fatal modelling error, not an OK run with NaN centres",
         exampleWith("      NODE         3       0.0       0.0       0.0", "      NODE         3       0.0       0.0  1.0E+200"),
         2,
         {" **** ERROR **** THE MASS, CENTRE OF GRAVITY OR INERTIA OF STRUCTURE 1 IS NOT A FINITE NUMBER.  CHECK THE "
          "MODEL DATA FOR COORDINATES OR PROPERTIES OUT OF RANGE.",
          "  NO. OF FATAL ERRORS =     1"},
         {kOk}},
        {"the comma-form example ends OK", commaDeck(""), 0, {kOk}, {}},
        {"a comma-form integer beyond the integer range cannot be read", commaDeck("NODE,3000000000,0.0,0.0,5.0\n"),
         2,
         {" **** ERROR - FIELD  2 ON THE CARD BELOW CANNOT BE READ AS A NUMBER - ZERO USED",
          "  NO. OF ERRORS =     1"},
         {}},
        {"a tube of negative diameter is refused",
         exampleWith(kGeom, kGeom + "\n      GEOM TUBE    2      -1.5      0.04       0.0"), 2,
         {kTubeGroup + "     2" + kBeyondHalf, "              DIAMETER = -1.5000E+00   WALL THICKNESS =  4.0000E-02",
          "  NO. OF ERRORS =     1"},
         {}},
        {"a tube of negative wall is refused",
         exampleWith(kGeom, "      GEOM TUBE    2       1.5     -0.04       0.0\n" + kGeom), 2,
         {kTubeGroup + "     2" + kBeyondHalf, "              DIAMETER =  1.5000E+00   WALL THICKNESS = -4.0000E-02",
          "  NO. OF ERRORS =     1"},
         {}},
        {"a sphere of negative wall is refused",
         exampleWith(kGeom, kGeom + "\n      GEOM SPHE    2       1.0     -0.01       0.0"), 2,
         {" **** ERROR - SPHE GEOMETRIC GROUP     2" + kBeyondHalf,
          "              DIAMETER =  1.0000E+00   WALL THICKNESS = -1.0000E-02"},
         {}},
        {"zero diameter and wall stay allowed",
         exampleWith(kGeom, kGeom + "\n      GEOM TUBE    2       0.0       0.0       0.0\n"
                                    "      GEOM SPHE    3       0.0       0.0       0.0"),
         0, {kOk}, {kBeyondHalf}},
        {"a byte-order mark before the example deck", "\xEF\xBB\xBF" + deckrun::exampleDeck(), 0, {kOk}, {}},
        {"a byte-order mark right before the JOB card",
         "\xEF\xBB\xBF" + deckrun::exampleDeck().substr(deckrun::exampleDeck().find("JOB ")), 0, {kOk},
         {"JOB CARD MISSING"}},
    };
}

TEST(ModelLimits, EdgesOfWhatCanBeRead) {
    for (const LimitCase& c : cases()) {
        SCOPED_TRACE(c.name);
        deckrun::TempDir dir;
        deckrun::writeFile(dir.path() / "job.inp", c.deck);
        const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=job"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        const auto listing = dir.path() / "job.LOG";
        for (const std::string& line : c.lines) EXPECT_TRUE(deckrun::hasLine(listing, line)) << line;
        for (const std::string& text : c.absent) EXPECT_FALSE(deckrun::hasText(listing, text)) << text;
    }
}

}  // namespace

namespace {

// A model at the capacities in fixed form: 40000 nodes, 60000 tube members, 19998
// materials and geometries; with the three preliminary cards and the sea card it
// makes exactly 140000 cards.
std::string fullCapacityDeck() {
    std::string deck = "JOB DEZEVE METRIC               8.1\nTITLE FULL CAPACITY\nOPTIONS DATA NODL END\n";
    char card[96];
    constexpr int kNodes = 40000, kMembers = 60000, kGroups = 19998, kRow = 200;
    for (int i = 1; i <= kNodes; ++i) {
        std::snprintf(card, sizeof card, "      NODE     %5d%10.1f%10.1f%10.1f\n", i, 2.0 * ((i - 1) % kRow),
                      2.0 * ((i - 1) / kRow), -10.0);
        deck += card;
    }
    for (int k = 1; k <= kMembers; ++k) {
        // Each node to the next, then each node of the first rows to the one a row further.
        const int a = k < kNodes ? k : k - kNodes + 1;
        const int b = k < kNodes ? k + 1 : a + kRow;
        const int group = (k - 1) % kGroups + 1;
        std::snprintf(card, sizeof card, "      STRE TUBE%5d%5d%5d%5d%5d%5d\n", k, a, b, 0, group, group);
        deck += card;
    }
    for (int m = 1; m <= kGroups; ++m) {
        std::snprintf(card, sizeof card, "      MATE     %5d%10.1f%10.1f\n", m, 7850.0, 0.0);
        deck += card;
    }
    for (int g = 1; g <= kGroups; ++g) {
        std::snprintf(card, sizeof card, "      GEOM TUBE%5d%10.3f%10.3f%10.1f\n", g, 0.5, 0.02, 0.0);
        deck += card;
    }
    return deck + "      FLPR     100.0    1025.0\n";
}

TEST(ModelLimits, AFullCapacityInputPrintsItsCounts) {
    deckrun::TempDir dir;
    deckrun::writeFile(dir.path() / "full.inp", fullCapacityDeck());
    const deckrun::Result result = deckrun::run(dir.path(), {"/INPUT=full"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const auto listing = dir.path() / "full.LOG";
    EXPECT_TRUE(deckrun::hasText(listing, " TOTAL NUMBER OF CARDS PROCESSED  . . . . . . . . =140000"));
    EXPECT_TRUE(deckrun::hasText(listing, " NUMBER OF DATA CARDS . . . . . . . . . . . . . . =139997"));
    EXPECT_TRUE(deckrun::hasLine(listing, " *** OSKAVERNIM ENDED - OK ***"));
}

}  // namespace
