// What a valve-flooded member's cards may hold.  Values no member can have (a
// negative pump pressure, rate or gas content, one too large to carry to the run's
// end, a valve wider than the bore, a valve's wall node beyond the member's ends)
// stop the run, each named with its card and field; a pump that can hardly be
// meant (below one atmosphere, or with no vent to deliver through) is warned; an
// ordinary deck gets none of it.  And a continuation with option CONF, which takes
// the flooding from the restart file, passes its own deck-13 cards over with a
// warning that counts them, its run otherwise that of the continuation without them.
// A valve's wall node by the joint of two bores of a supermember puts the valve on
// the tube whose wall it stands on; one beyond the ends of a chain of tubes, bent
// or straight, is refused.  A flood valve without nodes has its pipe's end at the
// valve, wherever the model's origin lies, in a continuation of a file an earlier
// build wrote too.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "deckrun.h"
#include "gas_pump_decks.h"
#include "launch_models.h"
#include "listing_figures.h"
#include "restart_file.h"

namespace {

const std::string kPump = "      GEOM         3 5.000E+05    0.0000\n";

// A closed column of 8 m by 40 mm (bore 7.92 m), 40 m high, afloat upright on a
// point mass at its base; its lower 10 m (nodes 1-2, z -30 to -20) a valve-flooded
// compartment, half full, with a gas pump of 5.0E5 Pa: flood valve 0.40 m (wall node
// 11, 1 m above the base), vent 0.30 m (wall node 13, 1 m below the top).  The model
// has three elements, so the member is element 4.  Ten steps of 0.1 s.
const std::string kColumn = "JOB DEZEVE METRIC               8.1\n"
                            "TITLE A COLUMN AFLOAT, ITS BASE COMPARTMENT EMPTIED BY A GAS PUMP\n"
                            "OPTIONS NODL END\n" +
                            launchmodels::columnModel("0.3000", kPump) +
                            "      TIME      10.0       0.0    0.1000    0.0000\n"
                            "      PREV    5\n"
                            "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n"
                            "      CTRL OPVL FLD BASE           0.50\n"
                            "      CTRL OPVL VNT BASE           0.50\n";

// The pump's card with its pressure (21-30) and rate (31-40).
std::string pump(const char* pressure, const char* rate) {
    char card[48];
    std::snprintf(card, sizeof card, "      GEOM         3%10s%10s\n", pressure, rate);
    return card;
}

// The deck with each `from` replaced by its `to` ("" when one is missing, so that
// the run fails loudly).
std::string edited(std::string deck, const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [from, to] : edits) {
        const std::size_t at = deck.find(from);
        if (at == std::string::npos) return "";
        deck.replace(at, from.size(), to);
    }
    return deck;
}

struct DeckRun {
    deckrun::TempDir dir;
    int exitCode = -1;
    int run(const std::string& deck) {
        deckrun::writeFile(dir.path() / "job.inp", deck);
        exitCode = deckrun::run(dir.path(), {"/INPUT=job"}, "ulimit -f 20000;").exitCode;
        return exitCode;
    }
    std::vector<std::string> listing() const { return deckrun::readLines(dir.path() / "job.LOG"); }
};

// The lines of the listing that hold `text`.
std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) found.push_back(l);
    return found;
}

using Edits = std::vector<std::pair<std::string, std::string>>;

const std::string kVentNode = "NODE        13    0.0000   -4.0000  -21.0000";
const std::string kVtubCard = "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n";

// The compartment made a bent supermember: a side tube of geometry 2 (10 m by 40 mm)
// from node 2 to node 4, 6 m along X, the vent's wall node on its wall above its
// axis, 1 m from its end.
const Edits kBent = {
    {kVentNode, "NODE         4    6.0000    0.0000  -20.0000\n      NODE        13    5.5000    0.0000  -15.0400"},
    {"      GEOM PMAS", "      GEOM TUBE    2   10.0000    0.0400    0.0000\n      GEOM PMAS"},
    {kVtubCard, kVtubCard + "      CTRL SMEM    1    2    4    0    0    2\n"}};

// The compartment with a narrower tube above it in line: geometry 2 of 6 m by 40
// mm from node 2 up to node 3; positions checked with VTOL 0.05.
const Edits kNarrower = {
    {"      GEOM PMAS", "      GEOM TUBE    2    6.0000    0.0400    0.0000\n      GEOM PMAS"},
    {kVtubCard, "      CTRL VTOL      0.05\n" + kVtubCard + "      CTRL SMEM    1    2    3    0    0    2\n"}};

// A chain's edits with the vent's wall node at the given X, Y and Z fields.
Edits withVentAt(Edits edits, const std::string& xyz) {
    for (auto& [from, to] : edits) {
        const std::size_t at = to.find("NODE        13");
        if (at != std::string::npos) to = to.substr(0, at) + "NODE        13" + xyz;
    }
    if (edits.front().first != kVentNode) edits.insert(edits.begin(), {kVentNode, "NODE        13" + xyz});
    return edits;
}

const std::string kError = " **** ERROR **** VTUB CARD OF ELEMENT    4 (MEMBER BASE): ";
const std::string kWarning = " **** WARNING **** VTUB CARD OF ELEMENT    4 (MEMBER BASE): ";

TEST(ValveMemberCards, ImpossibleValuesAreRefusedAndSlipsWarnedNamingCardAndField) {
    struct Case {
        const char* what;
        Edits edits;
        int exitCode;
        std::vector<std::string> lines;  // the messages, each a whole line of the listing
    } cases[] = {
        {"an ordinary deck", {}, 0, {}},
        {"a pump of -1.0E5 Pa", {{kPump, pump("-1.000E+05", "0.0000")}}, 2,
         {kError + "THE GAS PUMPING PRESSURE OF GEOMETRY    3 IS BELOW ZERO: -1.0000E+05"}},
        {"a rate of -0.5 alone", {{kPump, pump("0.0", "-0.5000")}}, 2,
         {kError + "THE GAS VOLUME FLOW RATE OF GEOMETRY    3 IS BELOW ZERO: -5.0000E-01"}},
        // Beside a pressure the rate is taken and the pressure dropped: never as +0.5.
        {"a rate of -0.5 beside a pressure", {{kPump, pump("5.000E+05", "-0.5000")}}, 2,
         {kError + "THE GAS VOLUME FLOW RATE OF GEOMETRY    3 IS BELOW ZERO: -5.0000E-01"}},
        {"a gas content of -10 per cent", {{" 50. 100.   11", " 50. -10.   11"}}, 2,
         {kError + "THE INITIAL GAS CONTENT (PER CENT OF ONE ATMOSPHERE) IS BELOW ZERO: -1.0000E+01"}},
        // The limits: 100 atmospheres (2116.224 lbf/ft2 x 47.88028 x 100) and 1000 m3/s.
        {"a pump of 1.0E20 Pa", {{kPump, pump("1.000E+20", "0.0000")}}, 2,
         {kError + "THE GAS PUMPING PRESSURE OF GEOMETRY    3 IS  1.0000E+20, ABOVE THE LIMIT OF  1.0133E+07"
                   " (100 ATMOSPHERES)"}},
        // An exponent of three digits stands in the place of the E.
        {"a pump of 1.0E300 Pa", {{kPump, pump("1.000E+300", "0.0000")}}, 2,
         {kError + "THE GAS PUMPING PRESSURE OF GEOMETRY    3 IS  1.0000+300, ABOVE THE LIMIT OF  1.0133E+07"
                   " (100 ATMOSPHERES)"}},
        {"a rate of 1.0E4 m3/s", {{kPump, pump("0.0", "1.000E+04")}}, 2,
         {kError + "THE GAS VOLUME FLOW RATE OF GEOMETRY    3 IS  1.0000E+04, ABOVE THE LIMIT OF  1.0000E+03"
                   " (VOLUME UNITS PER SECOND)"}},
        {"a gas content of 20000 per cent", {{" 50. 100.   11", " 50.20000   11"}}, 2,
         {kError + "THE INITIAL GAS CONTENT (PER CENT OF ONE ATMOSPHERE) IS  2.0000E+04, ABOVE THE LIMIT OF "
                   " 1.0000E+04 (100 ATMOSPHERES)"}},
        {"a pump of 1.0E7 Pa and 9999 per cent of gas, within the limits",
         {{kPump, pump("1.000E+07", "0.0000")}, {" 50. 100.   11", " 50. 9999   11"}}, 0, {}},
        {"a flood valve of 50 m", {{"8.0000    0.0400    0.4000", "8.0000    0.0400   50.0000"}}, 2,
         {kError + "THE FLOOD VALVE DIAMETER OF GEOMETRY    3,  5.0000E+01, IS WIDER THAN THE MEMBER'S BORE, "
                   " 7.9200E+00"}},
        {"a vent valve of 7.93 m", {{"3.0000    0.3000    2.5000", "3.0000    7.9300    2.5000"}}, 2,
         {kError + "THE VENT VALVE DIAMETER OF GEOMETRY    3,  7.9300E+00, IS WIDER THAN THE MEMBER'S BORE, "
                   " 7.9200E+00"}},
        {"valves as wide as the bore", {{"0.0400    0.4000    3.0000    0.3000", "0.0400    7.9200    3.0000    7.9200"}},
         0, {}},
        // The compartment runs from z -30 (node 1) to -20 (node 2) along its axis.
        {"a vent's wall node 5 m above the compartment",
         {{"NODE        13    0.0000   -4.0000  -21.0000", "NODE        13    0.0000   -4.0000  -15.0000"}}, 2,
         {kError + "THE VENT VALVE'S WALL NODE    13 LIES  5.0000E+00 BEYOND THE MEMBER'S END, ALONG ITS AXIS"}},
        {"a flood valve's wall node 4.5 m below the base",
         {{"NODE        11    0.0000   -4.0000  -29.0000", "NODE        11    0.0000   -4.0000  -34.5000"}}, 2,
         {kError + "THE FLOOD VALVE'S WALL NODE    11 LIES  4.5000E+00 BEYOND THE MEMBER'S END, ALONG ITS AXIS"}},
        // Within the inner radius, 3.96 m, of an end a node is at that end.
        {"wall nodes at the compartment's ends and 3.9 m beyond them",
         {{"NODE        11    0.0000   -4.0000  -29.0000", "NODE        11    0.0000   -4.0000  -30.0000"},
          {"NODE        13    0.0000   -4.0000  -21.0000", "NODE        13    0.0000   -4.0000  -16.1000"}},
         0, {}},
        // Just over a limit: the figures print with the digits that tell them apart.
        {"a pump just over 100 atmospheres", {{kPump, pump("1.0133E+07", "0.0000")}}, 2,
         {kError + "THE GAS PUMPING PRESSURE OF GEOMETRY    3 IS  1.01330E+07, ABOVE THE LIMIT OF  1.01325E+07"
                   " (100 ATMOSPHERES)"}},
        {"a rate of 1000.01 m3/s", {{kPump, pump("0.0", "1000.01")}}, 2,
         {kError + "THE GAS VOLUME FLOW RATE OF GEOMETRY    3 IS  1.00001E+03, ABOVE THE LIMIT OF  1.00000E+03"
                   " (VOLUME UNITS PER SECOND)"}},
        {"a flood valve 0.01 mm wider than the bore",
         {{"8.0000    0.0400    0.4000", "8.0000    0.0400   7.92001"}}, 2,
         {kError + "THE FLOOD VALVE DIAMETER OF GEOMETRY    3,  7.92001E+00, IS WIDER THAN THE MEMBER'S BORE, "
                   " 7.92000E+00"}},
        // One atmosphere as the guide gives it, 101325 Pa (the run's is 101325.40).
        {"a pump of 101325 Pa", {{kPump, pump("101325.0", "0.0000")}}, 0, {}},
        {"a pump of 1.6 (bar for Pa)", {{kPump, pump("1.6", "0.0000")}}, 0,
         {kWarning + "THE GAS PUMPING PRESSURE OF GEOMETRY    3,  1.6000E+00, IS BELOW ONE ATMOSPHERE,  1.0133E+05"}},
        {"a pump on a member without a vent", {{"   11   12   13   14BASE", "   11   12          BASE"}}, 0,
         {kWarning + "GEOMETRY    3 GIVES A GAS PUMP, BUT THE MEMBER HAS NO VENT VALVE"}},
        // |3.0 / 3.96 - 1| = 0.242 above the tolerance of 0.05.
        {"a vent's wall node off the wall, with VTOL",
         {{"NODE        13    0.0000   -4.0000", "NODE        13    0.0000   -3.0000"},
          {"      CTRL VTUB", "      CTRL VTOL      0.05\n      CTRL VTUB"}},
         0,
         {" **** WARNING **** VALVE POSITION ON ELEMENT NUMBER    4 IS OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION "
          "OF THE RADIUS=     0.242",
          "                   THE VENT VALVE OF MEMBER BASE, ITS WALL NODE    13"}},
        // A per cent of water beyond 0 to 100 is run as the bound it passes.
        {"a fill of 100.5 per cent", {{"  50. 100.   11", "100.5 100.   11"}}, 0,
         {kWarning + "PERCENTAGE FLOODED GREATER THAN 100 PER CENT - REDUCED TO 100"}},
        {"a fill of -5 per cent", {{"  50. 100.   11", "  -5. 100.   11"}}, 0,
         {kWarning + "PERCENTAGE FLOODED LESS THAN 0 PER CENT - RAISED TO 0"}},
        // The compartment a bent supermember: a side tube of 10 m by 40 mm (bore 9.92 m)
        // from its top, node 2, 6 m along X to node 4; its vent on the side tube's wall,
        // 4.96 m above its axis, is measured against that tube.
        {"a vent on the side tube of a bent supermember", kBent, 0, {}},
        {"a vent 6 m beyond the side tube's far end", withVentAt(kBent, "   12.0000    0.0000  -15.0400"), 2,
         {kError + "THE VENT VALVE'S WALL NODE    13 LIES  6.0000E+00 BEYOND THE MEMBER'S END, ALONG ITS AXIS"}},
        // The compartment with a narrower tube above it, 6 m by 40 mm (inner radius 2.96
        // m) from node 2 up to node 3: a vent on its true wall is on the wall; one at the
        // compartment's radius, 3.96 m, lies |3.96 / 2.96 - 1| = 0.338 off it.
        {"a vent on the wall of a narrower tube above, with VTOL",
         withVentAt(kNarrower, "    0.0000   -2.9600  -15.0000"), 0, {}},
        {"a vent at the compartment's radius on a narrower tube, with VTOL",
         withVentAt(kNarrower, "    0.0000   -3.9600  -15.0000"), 0,
         {" **** WARNING **** VALVE POSITION ON ELEMENT NUMBER    4 IS OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION "
          "OF THE RADIUS=     0.338",
          "                   THE VENT VALVE OF MEMBER BASE, ITS WALL NODE    13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string deck = edited(kColumn, c.edits);
        ASSERT_FALSE(deck.empty());
        DeckRun run;
        EXPECT_EQ(run.run(deck), c.exitCode);
        const std::vector<std::string> listing = run.listing();
        for (const std::string& line : c.lines) EXPECT_EQ(linesWith(listing, line), std::vector<std::string>{line});
        // Nothing more of the kind: each message once, none where the deck is right.
        std::size_t named = 0;
        for (const char* text : {"VTUB CARD OF ELEMENT", "VALVE POSITION ON ELEMENT", "VALVE OF MEMBER"})
            named += linesWith(listing, text).size();
        EXPECT_EQ(named, c.lines.size());
        EXPECT_EQ(linesWith(listing, "NO. OF ERRORS =     0").size(), c.exitCode == 0 ? 1U : 0U);
    }
}

// A card with several faults gets a message for each, and the run stops.
TEST(ValveMemberCards, EachFaultOfOneCardIsNamed) {
    DeckRun run;
    const std::string deck = edited(kColumn, {{kPump, pump("-1.000E+05", "-0.5000")},
                                              {" 50. 100.   11", " 50. -10.   11"},
                                              {"8.0000    0.0400    0.4000", "8.0000    0.0400   50.0000"}});
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(run.run(deck), 2);
    const std::vector<std::string> listing = run.listing();
    EXPECT_EQ(linesWith(listing, kError).size(), 4U);
    EXPECT_EQ(linesWith(listing, "NO. OF ERRORS =     4").size(), 1U);
}

// ---------------------------------------------------------------- a joint of two bores

// A closed column on a point mass whose lower 20 m is one compartment of two bores in
// line: the VTUB's tube, 8 m by 40 mm (inner radius 3.96, outer 4.00), from z -30 up
// to the joint at -20, and an SMEM tube of geometry 2 above it up to -10 (10 m by 40
// mm: inner radius 4.96, outer 5.00).  The vent's wall node 13 stands at Y y and Z z
// on the side of -Y; valve positions checked with VTOL 0.05.  Ten steps, valves shut.
std::string jointColumn(const std::string& y, const std::string& z, const std::string& upper = "10.0000") {
    return "JOB DEZEVE METRIC               8.1\n"
           "TITLE A COMPARTMENT OF TWO BORES: ITS VENT'S WALL NODE BY THE JOINT\n"
           "OPTIONS END\n"
           "      NODE         1    0.0000    0.0000  -30.0000\n"
           "      NODE         2    0.0000    0.0000  -20.0000\n"
           "      NODE         3    0.0000    0.0000   10.0000\n"
           "      NODE         4    0.0000    0.0000  -10.0000\n"
           "      NODE        11    0.0000   -4.0000  -29.0000\n"
           "      NODE        12    0.0000   -5.0000  -29.0000\n"
           "      NODE        13    0.0000" + y + z + "\n"
           "      NODE        14    0.0000   -4.0000   11.0000\n"
           "      STRE TUBE    1    1    2    0    1    1\n"
           "      STRE TUBE    2    4    3    0    1    1\n"
           "      STRE TUBE    3    2    4    0    1    2\n"
           "      MATE         1    7850.0\n"
           "      MATE         5  978000.0\n"
           "      GEOM TUBE    1    8.0000    0.0400    0.0000\n"
           "      GEOM TUBE    2" + upper + "    0.0400    0.0000\n"
           "      GEOM PMAS    9 1.000E+07       0.0       0.0 1.000E+07       0.0 1.000E+07\n"
           "      GEOM VTUB    3    8.0000    0.0400    0.4000    3.0000    0.3000    2.5000\n"
           "      NSE1 PMAS   10    1              5    9\n"
           "      FLPR     200.0   1025.64\n"
           "      POS1    0.0000    0.0000  -25.1200    0.0000    0.0000    0.0000\n"
           "      TIME      10.0       0.0    0.1000    0.0000\n"
           "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE\n"
           "      CTRL SMEM    1    2    4    0    0    2\n"
           "      CTRL VTOL      0.05\n";
}

// A wall node puts its valve on the inner wall of the tube whose wall (the steel
// between its inner and its outer surface) lies nearest to it, at the node's height:
// a node on the narrower tube's outer surface by the joint, though it lies in the
// wider tube's bore, is on the narrower tube, whichever side of the joint it stands.
// The fluid-ballast report prints the point: on the axis's -Y side, at the inner
// radius of its tube (the Y a lying leg would show as the valve's height), at the
// node's Z.  A node off every wall, in the 8 m tube's bore 0.6 m below a narrow tube
// above it (1 m by 40 mm: inner radius 0.46), lies beyond that tube's end by more
// than its inner radius and is measured against the tube it lies along, as before:
// |0.50 / 3.96 - 1| = 0.874 off its wall (though the narrow tube's end face, 0.6
// m off, is nearer than the 8 m tube's wall, 3.46 m off).
TEST(ValveMemberCards, AWallNodeByAJointOfTwoBoresIsOnTheTubeWhoseWallIsNearest) {
    struct Case {
        const char* what;
        const char *y, *z;   // the node (F10.4)
        const char* upper;   // the diameter of the tube above the joint
        double placedY;      // -(the inner radius of the tube it is put on)
        const char* warned;  // the VTOL warning's fraction, or none
    } cases[] = {
        // |4.00 / 3.96 - 1| = 0.0101 and |5.00 / 4.96 - 1| = 0.0081: within 0.05.
        {"on the 8 m tube's outer surface 1 cm below the joint", "   -4.0000", "  -20.0100", "   10.0000", -3.96, ""},
        {"on the 8 m tube's outer surface 5 cm below the joint", "   -4.0000", "  -20.0500", "   10.0000", -3.96, ""},
        {"on the 8 m tube's outer surface at the joint", "   -4.0000", "  -20.0000", "   10.0000", -3.96, ""},
        {"on the 8 m tube's outer surface 1 cm beyond its end", "   -4.0000", "  -19.9900", "   10.0000", -3.96, ""},
        {"on the 10 m tube's inner wall 1 cm above the joint", "   -4.9600", "  -19.9900", "   10.0000", -4.96, ""},
        {"on the 10 m tube's outer surface 1 cm above the joint", "   -5.0000", "  -19.9900", "   10.0000", -4.96, ""},
        {"on the 10 m tube's inner wall at the joint", "   -4.9600", "  -20.0000", "   10.0000", -4.96, ""},
        {"on the 10 m tube's outer surface 1 cm short of its end", "   -5.0000", "  -20.0100", "   10.0000", -4.96, ""},
        // The tube above 8.06 m (inner radius 3.99, outer 4.03): the node at 4.00 lies in
        // the steel of both, 1 cm beyond the upper one's end.
        {"on the 8 m tube's outer surface 1 cm below a joint with one of 8.06 m", "   -4.0000", "  -20.0100",
         "    8.0600", -3.96, ""},
        // Given to two decimals as a drawing gives them, 1 cm outside the narrower tube's
        // outer surface, in the wider one's bore beyond its end: on the narrower tube,
        // |4.01 / 3.96 - 1| = 0.0126 and |3.01 / 2.96 - 1| = 0.0169 off its wall (on
        // the wider: |4.01 / 4.96 - 1| = 0.19, |3.01 / 3.96 - 1| = 0.24).
        {"1 cm outside the 8 m tube's outer surface 5 cm below a 10 m one", "     -4.01", "    -20.05", "   10.0000",
         -3.96, ""},
        {"1 cm outside a 6 m tube's outer surface 0.3 m above the 8 m one", "     -3.01", "    -19.70", "    6.0000",
         -2.96, ""},
        {"in the 8 m tube's bore, 0.6 m below a 1 m tube", "   -0.5000", "  -20.6000", "    1.0000", -3.96, "0.874"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckRun run;
        EXPECT_EQ(run.run(jointColumn(c.y, c.z, c.upper)), 0);
        const std::vector<std::string> listing = run.listing();
        const std::vector<double> point = figures::after(listing, "VENT  WALL");
        ASSERT_EQ(point.size(), 5U);
        EXPECT_EQ(point[0], 13.0);
        EXPECT_NEAR(point[1], 0.0, 0.005);
        EXPECT_NEAR(point[2], c.placedY, 0.005);
        EXPECT_NEAR(point[3], std::stod(c.z), 0.005);
        const std::vector<std::string> warnings = linesWith(listing, "VALVE POSITION ON ELEMENT");
        if (*c.warned == '\0') {
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(warnings, std::vector<std::string>{" **** WARNING **** VALVE POSITION ON ELEMENT NUMBER    5 IS "
                                                         "OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION OF THE "
                                                         "RADIUS=     " + std::string(c.warned)});
        }
        EXPECT_EQ(linesWith(listing, "NO. OF ERRORS =     0").size(), 1U);
    }
}

// ---------------------------------------------------------------- a chain's ends

// A valve-flooded chain of tubes lying level at Z -40 in a sea 100 m deep: tube k
// from corner k to corner k + 1 (nodes k and k + 1 of the model) of the given
// diameter by 30 mm; the VTUB card's tube the first (its VTUB geometry of the first
// tube's diameter), SMEM cards for the others.  The flood valve's wall node 901
// stands where the row puts it, its pipe node 902 1 m below it; the vent's wall node
// 903 on the first tube's wall above the middle of its axis, its pipe node 904 above
// the water.  Both valves open at 0.5 s; ten steps.
struct Corner {
    double x, y;
};
struct ChainGeometry {
    std::vector<Corner> corners;
    std::vector<double> diameters;  // one a tube
    double inner(std::size_t k) const { return diameters[k] / 2.0 - 0.03; }
    double length(std::size_t k) const {
        return std::hypot(corners[k + 1].x - corners[k].x, corners[k + 1].y - corners[k].y);
    }
    // A point s along tube k's axis from its first corner, a off it square to the
    // axis in the chain's plane (to the left of its direction) and b above it.
    std::array<double, 3> at(std::size_t k, double s, double a, double b) const {
        const double ux = (corners[k + 1].x - corners[k].x) / length(k);
        const double uy = (corners[k + 1].y - corners[k].y) / length(k);
        return {corners[k].x + s * ux - a * uy, corners[k].y + s * uy + a * ux, -40.0 + b};
    }
};

std::string nodeCard(int number, const std::array<double, 3>& x) {
    char card[64];
    std::snprintf(card, sizeof card, "      NODE%10d%10.4f%10.4f%10.4f\n", number, x[0], x[1], x[2]);
    return card;
}

std::string chainDeck(const ChainGeometry& chain, const std::array<double, 3>& floodWall) {
    std::string deck = "JOB DEZEVE METRIC               8.1\n"
                       "TITLE A CHAIN OF TUBES: ITS FLOOD VALVE'S WALL NODE BY ITS ENDS\n"
                       "OPTIONS END\n";
    const std::size_t tubes = chain.diameters.size();
    char card[96];
    for (std::size_t k = 0; k <= tubes; ++k)
        deck += nodeCard(static_cast<int>(k + 1), {chain.corners[k].x, chain.corners[k].y, -40.0});
    std::array<double, 3> vent = chain.at(0, chain.length(0) / 2.0, 0.0, chain.inner(0));
    deck += nodeCard(901, floodWall) + nodeCard(902, {floodWall[0], floodWall[1], floodWall[2] - 1.0}) +
            nodeCard(903, vent);
    vent[2] = 11.0;
    deck += nodeCard(904, vent);
    for (std::size_t k = 0; k < tubes; ++k) {
        const int e = static_cast<int>(k + 1);
        std::snprintf(card, sizeof card, "      STRE TUBE%5d%5d%5d    0    1%5d\n", e, e, e + 1, 10 + e);
        deck += card;
    }
    deck += "      MATE         1    7850.0       0.0\n";
    for (std::size_t k = 0; k < tubes; ++k) {
        std::snprintf(card, sizeof card, "      GEOM TUBE%5d%10.4f    0.0300       0.0\n", static_cast<int>(11 + k),
                      chain.diameters[k]);
        deck += card;
    }
    std::snprintf(card, sizeof card, "      GEOM VTUB    2%10.4f    0.0300      0.20       2.5      0.15       2.5\n",
                  chain.diameters[0]);
    deck += card;
    deck += "      FLPR     100.0   1025.64\n"
            "      TIME       1.0        0.       0.1        0.\n"
            "      PREV    5\n"
            "      CTRL VTUB    1    1    2    0    0    2  50. 100.  901  902  903  904CHAIN\n";
    for (std::size_t k = 1; k < tubes; ++k) {
        const int n = static_cast<int>(k + 1);
        std::snprintf(card, sizeof card, "      CTRL SMEM    1%5d%5d    0    0%5d\n", n, n + 1, 11 + n - 1);
        deck += card;
    }
    return deck + "      CTRL OPVL FLD CHAIN         0.50\n      CTRL OPVL VNT CHAIN         0.50\n";
}

// Six tubes of 2 m, bent 30 degrees to the left at each joint, from 3.0 m down to
// 1.0 m in steps of 0.4 m: a chain turned through 150 degrees.
ChainGeometry bentChain() {
    ChainGeometry c;
    c.corners.push_back({0.0, 0.0});
    for (int k = 0; k < 6; ++k) {
        const double heading = k * M_PI / 6.0;
        const Corner last = c.corners.back();
        c.corners.push_back({last.x + 2.0 * std::cos(heading), last.y + 2.0 * std::sin(heading)});
        c.diameters.push_back(3.0 - 0.4 * k);
    }
    return c;
}

// A wall node beyond the ends of a chain of tubes, bent or straight, is an input
// error of its card, measured along the axis of the end tube it lies beyond: it is
// within no tube of the chain, and that tube's end face is the wall nearest to it,
// though it lies beside the span of a far one (a bent or doubled-back chain's end
// tube may point back along the chain).  A node on a tube's wall (its steel or an
// end plate) puts the valve on that tube's inner wall even where it lies beyond
// another tube's end, as on a doubled-back chain.
// The points are worked from the chain's corners: the node's distance beyond the
// end along the end tube's axis; the valve's place, the node moved square to the
// axis of the tube it stands on onto that tube's inner wall.  The fluid-ballast
// report prints the valve's wall point.
TEST(ValveMemberCards, AWallNodeBeyondTheEndsOfABentChainIsRefused) {
    const ChainGeometry bent = bentChain();
    // Tubes of 2 m: a U, each turn 90 degrees, its last tube coming back 6 m from
    // the first over half its length; a hairpin, its last tube back over the whole
    // of the first, 3 m from it (1 m of sea between their outer surfaces).
    const ChainGeometry u = {{{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {4.0, 6.0}}, {2.0, 2.0, 2.0}};
    const ChainGeometry hairpin = {{{0.0, 0.0}, {10.0, 0.0}, {10.0, 3.0}, {0.0, 3.0}}, {2.0, 2.0, 2.0}};
    const ChainGeometry straight = {{{0.0, 0.0}, {5.0, 0.0}, {10.0, 0.0}, {15.0, 0.0}}, {3.0, 2.5, 2.0}};
    // A 3 m tube (inner radius 1.47, outer 1.50) with a 0.5 m stub (0.22, 0.25) of
    // 1.2 m at right angles from its far end.  A node 0.5 m beyond the 3 m tube's
    // end, 1.49 off its axis, lies in the steel of that tube's wall carried past
    // its end (within the tube: along it, by no more than its inner radius, and
    // inside its outer surface, though not in its bore), 0.5 m from the tube's
    // end face; it lies 0.29 m beyond the stub's end (more than its inner radius),
    // hypot(0.29, 0.50 - 0.25) = 0.38 m from the stub's end face, the nearest wall
    // of all.  1.51 off the axis, 1 cm outside the outer surface, it lies within no
    // tube: 0.31 m beyond the stub's end, the nearest wall hypot(0.31, 0.25) = 0.40
    // m off, the 3 m tube's hypot(0.5, 0.01).
    const ChainGeometry stub = {{{0.0, 0.0}, {5.0, 0.0}, {5.0, 1.2}}, {3.0, 0.5}};
    struct Case {
        const char* what;
        const ChainGeometry& chain;
        std::size_t tube;  // the tube the node is placed by
        double s, a, b;    // along its axis from its first corner, to its left, above it
        double beyond;     // the refusal's distance, or 0: the valve on that tube's inner wall
    };
    const double lastBent = bent.length(5), r5 = bent.inner(5);
    const Case cases[] = {
        // The deck of review: 1.44 m beyond the far end on the inner wall, towards the bend.
        {"bent 30 degrees a joint, 1.44 m beyond the far end", bent, 5, lastBent + 1.44, r5, 0.0, 1.44},
        {"bent 30 degrees a joint, 3 m beyond the far end, above the axis", bent, 5, lastBent + 3.0, 0.0, r5, 3.0},
        {"bent 30 degrees a joint, 2 m beyond the first end", bent, 0, -2.0, bent.inner(0), 0.0, 2.0},
        {"a U, 3 m beyond its far end, beside the first tube's span", u, 2, 9.0, 0.0, 0.97, 3.0},
        {"a U, 1.5 m beyond its first end, outside the U", u, 0, -1.5, -0.97, 0.0, 1.5},
        {"a hairpin, 2 m beyond its far end, above the axis", hairpin, 2, 12.0, 0.0, 0.97, 2.0},
        {"a hairpin, 1.2 m beyond its far end, towards the first tube", hairpin, 2, 11.2, 0.97, 0.0, 1.2},
        {"a straight chain, 2 m beyond its far end", straight, 2, 7.0, 0.0, 0.97, 2.0},
        {"a straight chain, 2.5 m beyond its first end", straight, 0, -2.5, 1.47, 0.0, 2.5},
        // Within a tube of the chain: on its inner wall, or its outer surface, or in
        // its steel beyond its end by no more than its inner radius.
        {"bent, on the third tube's inner wall above its axis", bent, 2, 1.0, 0.0, bent.inner(2), 0.0},
        {"bent, on the last tube's outer surface 0.3 m beyond its end (its end plate)", bent, 5, lastBent + 0.3, 0.0,
         0.5, 0.0},
        {"a U, on the first tube's wall 2 m beyond the last tube's end", u, 0, 2.0, -0.97, 0.0, 0.0},
        {"a hairpin, on the outer side of its bend", hairpin, 1, 1.5, -0.97, 0.0, 0.0},
        {"a hairpin, on the first tube's outer surface facing the last", hairpin, 0, 5.0, 1.0, 0.0, 0.0},
        {"a stub at right angles, in the wide tube's steel beyond its end", stub, 0, 5.5, 1.49, 0.0, 0.0},
        {"a stub at right angles, 1 cm outside the wide tube's outer surface beyond its end", stub, 0, 5.5, 1.51, 0.0,
         0.31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckRun run;
        const int element = static_cast<int>(c.chain.diameters.size()) + 1;
        EXPECT_EQ(run.run(chainDeck(c.chain, c.chain.at(c.tube, c.s, c.a, c.b))), c.beyond > 0.0 ? 2 : 0);
        const std::vector<std::string> listing = run.listing();
        char head[96];
        std::snprintf(head, sizeof head, " **** ERROR **** VTUB CARD OF ELEMENT%5d (MEMBER CHAIN): ", element);
        const std::vector<std::string> refusals = linesWith(listing, " **** ERROR **** VTUB CARD OF ELEMENT");
        if (c.beyond > 0.0) {
            // Each row judged to its end: one that fails leaves the rows after it run.
            const std::string text = std::string(head) + "THE FLOOD VALVE'S WALL NODE   901 LIES";
            if (refusals.size() != 1U || refusals[0].substr(0, text.size()) != text) {
                ADD_FAILURE() << "not refused with its card and node: " << refusals.size() << " refusals";
                continue;
            }
            EXPECT_EQ(refusals[0].substr(text.size() + 12), " BEYOND THE MEMBER'S END, ALONG ITS AXIS");
            // The node's coordinates stand on its card to 0.1 mm.
            EXPECT_NEAR(std::stod(refusals[0].substr(text.size(), 12)), c.beyond, 2e-4);
            continue;
        }
        EXPECT_TRUE(refusals.empty());
        EXPECT_EQ(linesWith(listing, "NO. OF ERRORS =     0").size(), 1U);
        // The node moved square to the tube's axis onto its inner wall.
        const double off = std::hypot(c.a, c.b), r = c.chain.inner(c.tube);
        const std::array<double, 3> placed = c.chain.at(c.tube, c.s, c.a / off * r, c.b / off * r);
        const std::vector<double> point = figures::after(listing, "FLOOD  WALL");
        if (point.size() != 5U) {
            ADD_FAILURE() << "no flood valve's wall point in the fluid-ballast report";
            continue;
        }
        EXPECT_EQ(point[0], 901.0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(point[1 + i], placed[static_cast<std::size_t>(i)], 0.006) << i;
    }
}

// ---------------------------------------------------------------- a flood valve without nodes

// The deck with every NODE card's Z (columns 41-50) raised by dz.
std::string raised(const std::string& deck, double dz) {
    std::istringstream in(deck);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("      NODE", 0) == 0 && line.size() >= 50) {
            char z[16];
            std::snprintf(z, sizeof z, "%10.4f", std::stod(line.substr(40, 10)) + dz);
            line.replace(40, 10, z);
        }
        out += line + "\n";
    }
    return out;
}

// The guide's column from dry, without a pump, its flood valve's nodes blank; node
// 1, its base on the axis, printed (NOD1).  Both valves open at 0.5 s; 100 steps
// of 0.1 s, every fifth printed (0 to 9.5 s).
const std::string kNoFloodValveNodes =
    edited(kColumn, {{kPump, pump("0.0", "0.0000")},
                     {"  50. 100.   11   12   13   14BASE", "   0. 100.             13   14BASE"},
                     {"OPTIONS NODL END", "OPTIONS END"},
                     {"TIME      10.0", "TIME     100.0"},
                     {"      PREV    5\n", "      NOD1    1\n      PREV    5\n"}});

// A flood valve without nodes stands on the inner wall at node 1, and the end of
// its pipe at the valve: the sea outside it is the sea at the valve.  So the column
// and the same column modelled 200 m higher, with the same POS1 card (the same body
// in the same sea), run alike: the same fill, the same pressures, each print within
// a unit of its last digit.  Each is judged by the law: the external pressure
// printed at the flood valve is the sea's at the depth printed for node 1, the
// valve's height on an upright column, PATM + rho g depth (rho 1025.64 of the FLPR
// card, g 9.81 of METRIC); and the sea, 3 atmospheres above the member's gas, comes
// in through the open valve.  The fluid-ballast report puts the valve and its pipe's
// end at one point: on the wall, 3.96 m off the axis at node 1 (on +X, this upright
// column's side for it).
TEST(ValveMemberCards, AFloodValveWithoutNodesHasItsPipeEndAtTheValve) {
    const double patm = 101325.0, rho = 1025.64, g = 9.81;
    struct Placing {
        const char* what;
        double dz;
        std::vector<std::string> listing;
        std::vector<gaspump::ValvePrint> prints;
    } placings[] = {{"as the guide models it", 0.0, {}, {}}, {"200 m higher", 200.0, {}, {}}};
    for (Placing& p : placings) {
        SCOPED_TRACE(p.what);
        DeckRun run;
        ASSERT_FALSE(kNoFloodValveNodes.empty());
        EXPECT_EQ(run.run(raised(kNoFloodValveNodes, p.dz)), 0);
        p.listing = run.listing();
        p.prints = gaspump::valvePrints(p.listing, "BASE");
        ASSERT_EQ(p.prints.size(), 20U);

        // The valve's wall point and its pipe's end, in model axes.
        std::size_t wall = 0;
        while (wall + 1 < p.listing.size() && p.listing[wall].find("FLOOD  WALL") == std::string::npos) ++wall;
        ASSERT_LT(wall + 1, p.listing.size());
        const std::vector<double> valve = figures::after(std::vector<std::string>{p.listing[wall]}, "FLOOD  WALL");
        const std::vector<double> pipe = figures::after(std::vector<std::string>{p.listing[wall + 1]}, "PIPE");
        const std::vector<double> expected = {0.0, 3.96, 0.0, -30.0 + p.dz};
        ASSERT_EQ(valve.size(), 5U);
        ASSERT_EQ(pipe.size(), 5U);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(valve[i], expected[i], 0.006) << i;
            EXPECT_NEAR(pipe[i], expected[i], 0.006) << i;
        }

        // Node 1's Z at each print, from the print's lines.
        const std::string nodeLine = "POSITION    -NODE     1";
        std::vector<double> depth;
        for (const std::string& line : p.listing) {
            const std::size_t at = line.find(nodeLine);
            if (at == std::string::npos) continue;
            const std::vector<double> x = deckrun::numbers(line.substr(at + nodeLine.size()));
            ASSERT_EQ(x.size(), 3U) << line;
            depth.push_back(-x[2]);
        }
        ASSERT_EQ(depth.size(), p.prints.size());
        for (std::size_t i = 0; i < p.prints.size(); ++i) {
            SCOPED_TRACE("at " + std::to_string(p.prints[i].time) + " s");
            const double external = p.prints[i].member[7];
            // E12.4: a unit of the last digit; the depth is printed to 0.1 mm.
            EXPECT_NEAR(external, patm + rho * g * depth[i], 10.0 + rho * g * 1e-4);
            // The sea comes in from the valves' opening: a rate into the member, and its water.
            if (p.prints[i].time > 0.5) {
                EXPECT_GT(p.prints[i].member[4], 0.0);
            }
        }
        // Some 1.7 m3/s for 9 s into the 493 m3 of the bore: 3 per cent.
        EXPECT_GT(p.prints.back().member[0], 2.0);
    }
    // The two run alike.
    const std::vector<gaspump::ValvePrint>& a = placings[0].prints;
    const std::vector<gaspump::ValvePrint>& b = placings[1].prints;
    ASSERT_EQ(a.size(), b.size());
    // The last digit of each figure of a member line and a vent line: F9.2,
    // E10.3, F8.2, E13.4, F8.2, F9.2, E12.4, E12.4, and F8.2, F9.2, E12.4, E12.4.
    const auto unit = [](double v, int decimals, bool exponent) {
        return exponent && v != 0.0 ? std::pow(10.0, std::floor(std::log10(std::fabs(v))) - decimals)
                                    : std::pow(10.0, -decimals);
    };
    const struct {
        int decimals;
        bool exponent;
    } member[] = {{2, false}, {3, true}, {2, false}, {4, true}, {2, false}, {2, false}, {4, true}, {4, true}},
      vent[] = {{2, false}, {2, false}, {4, true}, {4, true}};
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("at " + std::to_string(a[i].time) + " s");
        EXPECT_EQ(a[i].time, b[i].time);
        for (std::size_t f = 0; f < 8; ++f)
            EXPECT_NEAR(a[i].member[f], b[i].member[f], unit(a[i].member[f], member[f].decimals, member[f].exponent))
                << f;
        for (std::size_t f = 0; f < 4; ++f)
            EXPECT_NEAR(a[i].vent[f], b[i].vent[f], unit(a[i].vent[f], vent[f].decimals, vent[f].exponent)) << f;
        EXPECT_EQ(a[i].floodStatus + a[i].floodFluid + a[i].ventStatus + a[i].ventFluid,
                  b[i].floodStatus + b[i].floodFluid + b[i].ventStatus + b[i].ventFluid);
    }
}

// ---------------------------------------------------------------- continuations

// The column's first 2 s: both valves open at 0.5 s; the vent's closing at 5 s lies
// after the run's end, and the run says so and leaves it.
std::string firstPart() {
    return edited(kColumn, {{"TIME      10.0", "TIME      20.0"},
                            {"      CTRL OPVL VNT BASE           0.50\n",
                             "      CTRL OPVL VNT BASE           0.50\n      CTRL CLVL VNT BASE           5.00\n"}});
}

const std::string kContinuation =
    "JOB DEZEVE METRIC               8.1\n"
    "TITLE THE COLUMN CONTINUED WITH ITS FLOODING\n"
    "OPTIONS NODL CONF END\n"
    "RESTART   2\n"
    "      TIME      10.0       0.0    0.1000    0.0000\n"
    "      PREV    5\n";

// Its deck 13 given again: a member card and three valve cards.
const std::vector<std::string> kDeck13Again = {
    "      CTRL VTUB    1    1    2    0    0    3  50. 100.   11   12   13   14BASE",
    "      CTRL OPVL FLD BASE           0.50", "      CTRL OPVL VNT BASE           0.50",
    "      CTRL CLVL VNT BASE           5.00"};

// The listing's lines, dates masked and blank lines left out, but for those that
// hold one of `besides`.
std::vector<std::string> listingBut(const std::vector<std::string>& listing, const std::vector<std::string>& besides) {
    std::vector<std::string> kept;
    for (std::string line : listing) {
        bool dropped = line.find_first_not_of(' ') == std::string::npos;
        for (const std::string& text : besides) dropped = dropped || line.find(text) != std::string::npos;
        const std::size_t date = line.find("DATE:");
        if (date != std::string::npos) line = line.substr(0, date);
        if (!dropped) kept.push_back(line);
    }
    return kept;
}

TEST(ValveMemberCards, ConfContinuationPassesItsDeck13OverWithAWarning) {
    DeckRun first;
    ASSERT_EQ(first.run(firstPart()), 0);
    EXPECT_EQ(linesWith(first.listing(), "IS GREATER THAN THE SIMULATION TIME. CARD IGNORED").size(), 1U);
    const std::string res = deckrun::readBytes(first.dir.path() / "oskavernim.res");
    ASSERT_FALSE(res.empty());

    std::string again = kContinuation;
    for (const std::string& card : kDeck13Again) again += card + "\n";
    DeckRun with, without;
    deckrun::writeFile(with.dir.path() / "oskavernim.res", res);
    deckrun::writeFile(without.dir.path() / "oskavernim.res", res);
    ASSERT_EQ(with.run(again), 0);
    ASSERT_EQ(without.run(kContinuation), 0);
    const std::string warning =
        " **** WARNING **** THE RESTART 2 TAKES THE FLOODING FROM THE RESTART FILE (OPTION CONF):    4 DECK 13 CARDS ARE"
        " PASSED OVER";
    EXPECT_EQ(linesWith(with.listing(), warning).size(), 1U);
    EXPECT_EQ(linesWith(with.listing(), "NO. OF WARNINGS =     1").size(), 1U);
    EXPECT_TRUE(linesWith(without.listing(), "OPTION CONF").empty());
    EXPECT_EQ(linesWith(without.listing(), "NO. OF WARNINGS =     0").size(), 1U);

    // The cards count for nothing: the runs differ only by the cards' echoes, the
    // card counts and the warning.
    std::vector<std::string> besides = {"PASSED OVER", "THEIR VALVE EVENTS ARE THOSE", "NO. OF WARNINGS",
                                        "INPUT DATA FORMAT COMMENT",
                                        "NUMBER OF DATA CARDS", "TOTAL NUMBER OF CARDS", "RELATING TO PREVIOUS",
                                        "RELATED TO THE PREVIOUS", "Access time", "RESTART FILE USED CREATED"};
    for (const std::string& card : kDeck13Again) besides.push_back(card.substr(6));
    EXPECT_TRUE(listingBut(with.listing(), besides) == listingBut(without.listing(), besides));
    EXPECT_TRUE(restartfile::withoutRecord2(deckrun::readBytes(with.dir.path() / "oskavernim.res")) ==
                restartfile::withoutRecord2(deckrun::readBytes(without.dir.path() / "oskavernim.res")));
}

// A restart file that an earlier build of ours wrote (older_build_column.res, from
// older_build_column.inp: the column, dry, its flood valve's nodes blank, both
// valves opened at 10 s, 15 s) holds the end of that valve's pipe at the model's
// origin.  Its CONF continuation, 30 s printed every second with node 1 (the
// column's base, the valve's height on this upright column), puts the pipe's end
// at the valve as a first run does: the pressure outside the flood valve is the
// sea's at the depth printed for node 1, PATM + rho g depth (rho 1025.64 of the FLPR
// card, g 9.81 of METRIC), and the sea, two atmospheres above the member's gas, comes
// in from the first step, the water rising from print to print.
TEST(ValveMemberCards, AnOlderFilesFloodValveWithoutNodesFloodsInItsContinuation) {
    const double patm = 101325.0, rho = 1025.64, g = 9.81;
    const std::string res =
        deckrun::readBytes(std::filesystem::path(OSK_SOURCE_DIR) / "tests" / "decks" / "older_build_column.res");
    ASSERT_FALSE(res.empty());
    DeckRun run;
    deckrun::writeFile(run.dir.path() / "oskavernim.res", res);
    ASSERT_EQ(run.run("JOB DEZEVE METRIC               8.1\n"
                      "TITLE THE OLDER FILE'S COLUMN CONTINUED WITH ITS FLOODING\n"
                      "OPTIONS NODL CONF END\n"
                      "RESTART   2\n"
                      "      TIME     300.0       0.0    0.1000       0.0\n"
                      "      NOD1    1\n"
                      "      PREV   10\n"),
              0);
    const std::vector<std::string> listing = run.listing();
    const std::vector<gaspump::ValvePrint> prints = gaspump::valvePrints(listing, "BASE");
    ASSERT_EQ(prints.size(), 30U);
    const std::string nodeLine = "POSITION    -NODE     1";
    std::vector<double> depth;
    for (const std::string& line : listing) {
        const std::size_t at = line.find(nodeLine);
        if (at == std::string::npos) continue;
        const std::vector<double> x = deckrun::numbers(line.substr(at + nodeLine.size()));
        ASSERT_EQ(x.size(), 3U) << line;
        depth.push_back(-x[2]);
    }
    ASSERT_EQ(depth.size(), prints.size());
    EXPECT_EQ(prints.front().time, 15.0);
    EXPECT_EQ(prints.front().member[0], 0.0);  // the older build's run left it dry
    for (std::size_t i = 0; i < prints.size(); ++i) {
        SCOPED_TRACE("at " + std::to_string(prints[i].time) + " s");
        // E12.4: a unit of the last digit; the depth is printed to 0.1 mm.
        EXPECT_NEAR(prints[i].member[7], patm + rho * g * depth[i], 10.0 + rho * g * 1e-4);
        EXPECT_GT(prints[i].member[4], 0.0);  // the sea coming in
        EXPECT_EQ(prints[i].floodFluid, "WATER");
        if (i > 0) {
            EXPECT_GT(prints[i].member[0], prints[i - 1].member[0]);
        }
    }
}

// A per cent of water beyond 0 to 100 runs as the bound it passes, in a launch (a
// VTUB card) and in a flotation (a CTRL TUBE card, the second stage's first
// compartment of the upending example): the runs differ from those given the bound
// only by the card's echo, its warning and the count of warnings.
TEST(ValveMemberCards, AFillBeyond0To100RunsAsItsBound) {
    const std::string upend = deckrun::readBytes(std::filesystem::path(OSK_SOURCE_DIR) / "examples" / "upend.inp");
    const std::string compartment = "      CTRL TUBE    1  113  112    0    0    1";
    struct Case {
        const char* what;
        std::string deck;
        std::string given, bound;  // the card's text from its fill on, beyond and at the bound
    } cases[] = {
        {"a VTUB of 100.5", kColumn, "100.5 100.   11", "100.0 100.   11"},
        {"a VTUB of -5", kColumn, "  -5. 100.   11", "   0. 100.   11"},
        {"a flotation's TUBE of 100.5", upend, compartment + "100.5", compartment + "  100."},
        {"a flotation's TUBE of -5", upend, compartment + "   -5.", compartment + "    0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string card = c.deck == kColumn ? "  50. 100.   11" : c.bound;
        DeckRun beyond, at;
        const std::string given = edited(c.deck, {{card, c.given}}), bound = edited(c.deck, {{card, c.bound}});
        ASSERT_FALSE(given.empty() || bound.empty());
        ASSERT_EQ(beyond.run(given), 0);
        ASSERT_EQ(at.run(bound), 0);
        const std::vector<std::string> listing = beyond.listing();
        EXPECT_EQ(linesWith(listing, "PERCENTAGE FLOODED").size(), 1U);
        // The card's echo: the deck's only VTUB card, or the compartment's cards of every stage.
        const std::vector<std::string> besides = {"PERCENTAGE FLOODED", "NO. OF WARNINGS", "Access time",
                                                  c.deck == kColumn ? "CTRL VTUB" : compartment};
        EXPECT_TRUE(listingBut(listing, besides) == listingBut(at.listing(), besides));
        EXPECT_EQ(linesWith(listing, " *** OSKAVERNIM ENDED - OK ***").size(), 1U);
    }
}

}  // namespace
