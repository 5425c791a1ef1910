// The flooding deck: member cards of a launch and of a flotation analysis, the
// work names, flooding schedules, structures and supermember masters, flood
// sequences, free-flooding lists, valve events, tolerances, the three card
// layouts, the limits and the checks at the end of the deck.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../bounded_child.h"
#include "flooding_fixture.h"
#include "jobcontrol/prelim.h"

namespace osk::floodtest {
namespace {

class Rc13 : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        smallModel();
    }
    void again() {
        fresh();
        smallModel();
    }
};

// Member k's element: the model has two elements, so member k is element 2 + k
// when every card before it made one.
TEST_F(Rc13, MembersGetElementsRowsAndWorkNames) {
    runDeck({vtub({"1", "1", "2", "0", "0", "2", "25", "100"}),
             member("TUBE", {"1", "2", "3", "0", "0", "3", "30"}),
             vtub({"1", "2", "3", "0", "0", "2"}),
             vtub({"1", "3", "4", "0", "0", "2", "0", "0", "0", "0", "0", "0", "MYVLV"}),
             member("SMEM", {"1", "3", "4", "0", "0", "3"})});
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    EXPECT_EQ(FLDNAM(1).str(), "VM000");  // first member card
    EXPECT_EQ(FLDNAM(2).str(), "");       // control-flooded tubes have no name
    EXPECT_EQ(FLDNAM(3).str(), "VM002");  // third member card
    EXPECT_EQ(FLDNAM(4).str(), "MYVLV");
    EXPECT_EQ(FLDNAM(5).str(), "MYVLV");  // SMEM: the name of the latest VTUB
    EXPECT_EQ(NCFMEM(1, 1), 5);
    EXPECT_EQ(MODCON.MAXE, 7);
    EXPECT_EQ(STRDAT.NELTOT, 2);
    EXPECT_EQ(FLDTAB.IELFL1, 3);
    const int types[] = {model::kVTUB, model::kTUBE, model::kVTUB, model::kVTUB, model::kTUBE};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(floodMemberElement(k), 2 + k);
        EXPECT_EQ(ELMTAB.ELEM(3, 2 + k), k);
        EXPECT_EQ(ELMTAB.ELEM(6, 2 + k), types[k - 1]);
        EXPECT_EQ(floodGroupMember(1, 1, k), k);
    }
    EXPECT_EQ(ICFPAR(1, 1), 2);
    EXPECT_EQ(ICFPAR(1, 2), 0);
    EXPECT_EQ(ICFPAR(1, 5), 3);
    EXPECT_EQ(ICFPAR(8, 5), 4);  // joins the latest VTUB
    EXPECT_EQ(ICFPAR(7, 4), 2);
    EXPECT_EQ(ICFPAR(7, 2), 1);
    // Nodes, material and geometry are internal indices; the VTUB extra values
    // of its geometry are the gas pumping words.
    EXPECT_EQ(ELMTAB.ELEM(1, 3), 1);
    EXPECT_EQ(ELMTAB.ELEM(5, 3), 2);
    // Without FLOD the new elements carry no user number.
    EXPECT_EQ(ELMTAB.ELEMNO(3), 0);

    again();
    runDeck({member("SMEM", {"1", "3", "4", "0", "0", "3"})});
    EXPECT_EQ(members(), 0);  // no master: message 32, no element
    EXPECT_EQ(MODCON.MAXE, 2);
}

TEST_F(Rc13, FloodMaterialIsTheSmallestFreeNumberAndTheDefaultMaterial) {
    material(2, 900.0);
    material(4, 900.0);
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}),
             member("TUBE", {"1", "2", "3", "0", "4", "3", "30"})});
    ASSERT_EQ(MODCON.NMAT, 4);
    EXPECT_EQ(MATTAB.MATNO(4), 3);
    EXPECT_EQ(MATTAB.MATP1(4), kRho);
    EXPECT_EQ(ELMTAB.ELEM(4, 3), 4);  // material 0: the flood material
    EXPECT_EQ(ELMTAB.ELEM(4, 4), 3);  // material 4 given
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL + NWARN, 0);
}

// T = 10 s (100 steps of 0.1 s from t0 = 0).
TEST_F(Rc13, ControlFloodedSchedules) {
    struct Case {
        std::vector<std::string> fields;  // from the structure on
        int mode;
        double p1, p2, start;
        int warnings, errors;
        const char* message;
    } cases[] = {
        {{"1", "1", "2", "0", "0", "1", "50", "120", "TIME", "0", "5"}, 1, 100.0, 100.0, 0.0, 0, 1,
         " **** ERROR **** PERCENTAGE FLOODED MUST BE LESS THAN 100 ON ELEMENT NUMBER    3"},
        {{"1", "1", "2", "0", "0", "1", "-5", "50", "TIME", "0", "5"}, 1, 0.0, 50.0, 0.0, 0, 1,
         " **** ERROR **** PERCENTAGE FLOODED MUST BE GREATER THAN ZERO ON ELEMENT NUMBER    3"},
        {{"1", "1", "2", "0", "0", "1", "30"}, 1, 30.0, 30.0, 0.0, 0, 0, nullptr},  // constant from t0 to T
        {{"1", "1", "2", "77", "0", "1", "30", "40"}, 0, 30.0, 40.0, 0.0, 0, 1,
         " **** ERROR **** UNRECOGNISED TIME/FLOWRATE INDICATOR ON ELEMENT   77.SPECIFIY TIME/FLOW OR LEAVE BLANK"
         " FOR CONSTANT FLOODED VOLUME"},
        {{"1", "1", "2", "0", "0", "1", "30", "40", "TIMS"}, 0, 30.0, 40.0, 0.0, 0, 1, nullptr},
        {{"1", "1", "2", "0", "0", "1", "0", "100", "FLOW", "2", "0"}, 2, 0.0, 100.0, 2.0, 0, 0, nullptr},
        {{"1", "1", "2", "0", "0", "1", "0", "100", "TIME", "3", "3"}, 1, 0.0, 100.0, 3.0, 0, 1,
         " **** ERROR **** FINAL TIME FOR FLOODING CHANGE MUST BE GREATER THAN INITIAL FLOOD TIME ON ELEMENT"
         " NUMBER    3"},
        {{"1", "1", "2", "0", "0", "1", "0", "100", "TIME", "1", "12"}, 1, 0.0, 100.0, 1.0, 1, 0,
         " **** WARNING **** FINAL TIME FOR FLOODING CHANGE EXCEEDS TOTAL TIME ON ELEMENT    3. FINAL PERCENTAGE"
         " WILL NOT BE ACHIEVED."},
        {{"1", "1", "2", "0", "0", "1", "0", "100", "FLOW", "11", "1"}, 2, 0.0, 100.0, 11.0, 1, 0,
         " **** WARNING **** INITIAL TIME FOR FLOODING CHANGE EXCEEDS TOTAL TIME ON ELEMENT    3. ONLY INITIAL"
         " FLOOD VOLUME WILL BE USED."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[6] + " " + (c.fields.size() > 8 ? c.fields[8] : std::string()));
        again();
        runDeck({member("TUBE", c.fields)});
        EXPECT_EQ(ICFPAR(6, 1), c.mode);
        EXPECT_EQ(RCFPAR(1, 1), c.p1);
        EXPECT_EQ(RCFPAR(2, 1), c.p2);
        EXPECT_EQ(RCFPAR(4, 1), c.start);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        if (c.message) {
            EXPECT_TRUE(listed(c.message));
        }
    }
    // The constant case: finish T, no flow rate of its own.
    again();
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})});
    EXPECT_NEAR(RCFPAR(5, 1), 10.0, 1e-5);
}

// TOTTIM over the segments: 100 x 0.05 s from 2.0 s is 7.0 s; 3 x 0.1 s then
// 2 x 0.25 s is 0.8 s.
TEST_F(Rc13, TotalTimeOfTheSegments) {
    TSTEP.TIMNOW = 2.0;
    TSTEP.NSTEPS = 100;
    TSEGS.SEGNST(1) = 100;
    TSEGS.SEGDT(1) = 0.05;
    double t = 0.0;
    TOTTIM(0, t);
    EXPECT_NEAR(t, 7.0, 1e-12);
    TSTEP.TIMNOW = 0.0;
    TSTEP.NSTEPS = 5;
    TSEGS.SEGNST(1) = 3;
    TSEGS.SEGDT(1) = 0.1;
    TSEGS.SEGNST(2) = 2;
    TSEGS.SEGDT(2) = 0.25;
    TOTTIM(0, t);
    EXPECT_NEAR(t, 0.8, 1e-12);
    TSTEP.NSTEPS = 0;
    TOTTIM(0, t);
    EXPECT_EQ(t, 0.0);
}

// A segment of no steps still takes the one step that moves on to it; a step count
// of two thousand million (a mistyped card) is summed at once, to the rounding of
// as many additions.
TEST_F(Rc13, TotalTimeOfOddAndHugeSegments) {
    TSTEP.TIMNOW = 0.0;
    TSTEP.NSTEPS = 6;
    TSEGS.SEGNST(1) = 2;
    TSEGS.SEGDT(1) = 0.1;
    TSEGS.SEGNST(2) = 0;
    TSEGS.SEGDT(2) = 0.5;
    TSEGS.SEGNST(3) = 3;
    TSEGS.SEGDT(3) = 0.2;
    double t = 0.0;
    TOTTIM(0, t);
    EXPECT_NEAR(t, 1.3, 1e-12);

    TSTEP.NSTEPS = 2147483647;
    TSEGS.SEGNST(1) = 2147483647;
    TOTTIM(0, t);
    EXPECT_NEAR(t, 214748364.7, 214748364.7 * 1e-8);
    // Nine one-step segments, then the last segment takes every step left.
    for (int k = 1; k <= 9; ++k) TSEGS.SEGNST(k) = 1, TSEGS.SEGDT(k) = 1.0;
    TSEGS.SEGNST(10) = 1;
    TSEGS.SEGDT(10) = 0.5;
    TOTTIM(0, t);
    EXPECT_NEAR(t, 9.0 + 0.5 * (2147483647.0 - 9.0), 1.1e9 * 1e-8);
    // Five million steps are added one by one, as the driver adds them, to the bit;
    // twelve million as one product, to the rounding of as many additions.
    for (const int steps : {5000000, 12000000}) {
        TSTEP.NSTEPS = steps;
        TSEGS.SEGNST(1) = steps;
        TSEGS.SEGDT(1) = 0.1;
        double added = 0.0;
        for (int i = 0; i < steps; ++i) added += 0.1;
        TOTTIM(0, t);
        if (steps < 10000000)
            EXPECT_EQ(t, added);
        else
            EXPECT_NEAR(t, added, added * 1e-9);
    }
}

TEST_F(Rc13, StructureNumbers) {
    struct Case {
        const char* structure;
        int members, warnings, errors;
        const char* message;
        bool trailingBarge = false;  // the model holds structure 3 (its count: the deck reads no element of it)
    } cases[] = {
        {"7", 0, 0, 1, " **** ERROR **** STRUCTURE NUMBER    7 INVALID FOR FLOODING - CARD IGNORED"},
        {"-1", 0, 0, 1, " **** ERROR **** STRUCTURE NUMBER   -1 INVALID FOR FLOODING - CARD IGNORED"},
        // Structure 3 in a run without a trailing barge, and with one (which takes no flooded members).
        {"3", 0, 0, 1,
         " **** ERROR **** FLOODED MEMBER    3 NAMES STRUCTURE 3, WHICH THIS RUN DOES NOT HAVE: ITS MODEL HAS NO"
         " STRUCTURE 3"},
        {"3", 0, 1, 0, " *** WARNING *** FLOODING INVALID FOR STRUCTURE 3 - CARD IGNORED", true},
        {"0", 1, 0, 0, nullptr},
        {"2", 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        again();
        if (c.trailingBarge) STRDAT.NELS(3) = 1;
        runDeck({member("TUBE", {c.structure, "3", "4", "0", "0", "4", "40"})});  // nodes no element uses
        EXPECT_EQ(members(), c.members);
        EXPECT_EQ(MODCON.MAXE, 2 + c.members);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        if (c.message) {
            EXPECT_TRUE(listed(c.message));
        }
    }
    EXPECT_EQ(NCFMEM(1, 2), 1);
    EXPECT_EQ(ICFPAR(9, 1), 2);
    EXPECT_EQ(floodGroupMember(1, 2, 1), 1);
}

// A member of a structure the run does not have is an input error of its card, never
// passed over in silence: in a flotation of the jacket on its barge (deck 7 read) the
// two float as structure 1, and a model without a barge has no structure 2.  Only a
// barge of the model that the analysis leaves out (option STR1) has its members
// passed over, with one warning for them all.  Each member keeps its row, with no
// properties where its structure is left out.  Before, every such member was passed
// over without a word, and a flotation reported its equilibrium without the water.
TEST_F(Rc13, MembersOfAStructureTheRunDoesNotHave) {
    const std::string combined = " **** ERROR **** FLOODED MEMBER    3 NAMES STRUCTURE 2: THE JACKET AND BARGE FLOAT AS"
                                 " ONE BODY, STRUCTURE 1, IN THIS RUN";
    const std::string noBarge = " **** ERROR **** FLOODED MEMBER    3 NAMES STRUCTURE 2, WHICH THIS RUN DOES NOT HAVE:"
                                " ITS MODEL HAS NO STRUCTURE 2";
    const std::string passedOver = " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    2 FLOODED"
                                   " MEMBERS OF THE BARGE ARE PASSED OVER";
    const std::string withTanks = "                 GIVE IT STRUCTURE 1, WHETHER IT IS A TANK OF THE BARGE OR A MEMBER"
                                  " OF THE JACKET";
    const std::string tracksOnly = "                 GIVE IT STRUCTURE 1: THE BARGE OF THIS RUN IS ITS TRACKS ALONE";
    std::string combined3 = combined;
    combined3[combined3.find("STRUCTURE 2")+10] = '3';
    struct Case {
        const char* what;
        int program, onBarge;  // onBarge: deck 7 read, the jacket on its barge
        bool bargeInModel;
        const char* structure;
        int errors, warnings;
        std::string line;  // the message, where one is due
        std::string next;  // the line after it
        int rows;          // members given rows
    } cases[] = {
        {"flotation on the barge, structure 2", 2, 1, true, "2", 2, 0, combined, withTanks, 2},
        {"flotation on the barge, structure 3", 2, 1, true, "3", 2, 0, combined3, withTanks, 0},
        {"flotation on a barge of tracks only, structure 2", 2, 1, false, "2", 2, 0, combined, tracksOnly, 2},
        {"flotation on a barge of tracks only, structure 3", 2, 1, false, "3", 2, 0, combined3, tracksOnly, 0},
        {"flotation on the barge, structure 1", 2, 1, true, "1", 0, 0, "", "", 2},
        {"flotation of a body alone", 2, 0, false, "2", 2, 0, noBarge, "", 2},
        {"launch of a jacket without a barge", 1, 0, false, "2", 2, 0, noBarge, "", 2},
        {"launch of the jacket alone (STR1)", 1, 1, true, "2", 0, 1, passedOver, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        JOBCOM.IPROG = c.program;
        JOBCOM.ISTAFL = c.onBarge;
        STRDAT.NSTRUC = 1;  // as the combination, STR1 or a model of the jacket alone leave it
        if (!c.bargeInModel) STRDAT.NELS(2) = 0;
        // The text after the member's label; the listing runs on from case to case.
        const std::string text = c.line.empty() ? " ARE PASSED OVER" : c.line.substr(36);
        const int before = count(text);
        runDeck({member("TUBE", {c.structure, "5", "6", "0", "0", "4", "40"}),
                 member("TUBE", {c.structure, "5", "6", "0", "0", "4", "40"})});
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, c.errors);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(count(text) - before, c.errors + c.warnings);
        if (!c.line.empty()) {
            EXPECT_TRUE(listed(c.line));
        }
        if (!c.next.empty()) {
            EXPECT_TRUE(followedBy(c.line, c.next)) << c.next;
        }
        EXPECT_EQ(members(), c.rows);
        if (c.structure[0] == '2') {
            EXPECT_EQ(CFPROP(4, 1), 0.0);
        }
    }
}

// In a launch a member of one structure between nodes that only another
// structure's elements use is refused, one error for each such card.  The
// small model and a plate of structure 2 on nodes 7-10, whose fourth corner (10)
// no other element uses; the elements so far are 3, so the first member is 4.
TEST_F(Rc13, MembersBetweenNodesOfAnotherStructure) {
    auto tube = [](const char* s, const char* n1, const char* n2) {
        return member("TUBE", {s, n1, n2, "0", "0", "3", "40"});
    };
    auto slipOf = [](int label) {
        return " **** ERROR **** FLOODED MEMBER    " + std::to_string(label) +
               " OF STRUCTURE 1 LIES BETWEEN NODES OF STRUCTURE 2: NO ELEMENT OF STRUCTURE 1 USES THEM";
    };
    const std::string slip = slipOf(4);
    const std::string hint = "                 IN A LAUNCH STRUCTURE 1 IS THE JACKET AND STRUCTURE 2 THE BARGE:"
                             " GIVE IT STRUCTURE 2 OR NODES OF STRUCTURE 1";
    struct Case {
        const char* what;
        int program;
        std::vector<std::string> cards;
        int errors;
        std::vector<std::string> lines;  // the deck's lines that name structures
        bool sharedNode2 = false;        // a barge tube from node 2 to node 5: node 2 used by both
        bool jacketAlone = false;        // option STR1: the barge's members are passed over
    } cases[] = {
        {"the barge's nodes", 1, {tube("1", "5", "6")}, 1, {slip, hint}},
        {"the plate's fourth corner", 1, {tube("1", "7", "10")}, 1, {slip, hint}},
        {"the jacket's nodes",
         1,
         {tube("2", "1", "2")},
         1,
         {" **** ERROR **** FLOODED MEMBER    4 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1:"
          " NO ELEMENT OF STRUCTURE 2 USES THEM",
          "                 IN A LAUNCH STRUCTURE 2 IS THE BARGE AND STRUCTURE 1 THE JACKET:"
          " GIVE IT STRUCTURE 1 OR NODES OF STRUCTURE 2"}},
        {"every member kind, an error each",
         1,
         {member("CTUB", {"1", "5", "6", "0", "0", "3", "40"}), member("ETUB", {"0", "6", "5", "0", "0", "3", "40"}),
          vtub({"1", "7", "8", "0", "0", "2"}), member("SMEM", {"1", "8", "9", "0", "0", "3"})},
         4,
         {slip, hint, slipOf(5), hint, slipOf(6), hint, slipOf(7), hint}},
        {"an own node, a node of no element", 1,
         {tube("1", "2", "5"), tube("1", "5", "3"), tube("1", "3", "4"), tube("2", "5", "6")}, 0, {}},
        {"a flotation: the jacket on its barge is structure 1", 2, {tube("1", "5", "6"), tube("2", "1", "2")}, 0, {}},
        // One node its own structure uses is enough, though the other uses it too.
        {"a node both use and a node of the other alone", 1, {tube("1", "2", "5")}, 0, {}, true},
        // The jacket launched alone passes the barge's members over, but a member
        // of the jacket given on the barge's structure is still refused.
        {"the jacket alone: the jacket's nodes",
         1,
         {tube("2", "1", "2")},
         1,
         {" **** ERROR **** FLOODED MEMBER    4 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1:"
          " NO ELEMENT OF STRUCTURE 2 USES THEM",
          "                 IN A LAUNCH STRUCTURE 2 IS THE BARGE AND STRUCTURE 1 THE JACKET:"
          " GIVE IT STRUCTURE 1 OR NODES OF STRUCTURE 2"},
         false,
         true},
        {"the jacket alone: the barge's nodes", 1, {tube("2", "5", "6")}, 0, {}, false, true},
        {"a flotation of the jacket alone: the jacket's nodes",
         2,
         {tube("2", "1", "2")},
         1,
         {" **** ERROR **** FLOODED MEMBER    4 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1:"
          " NO ELEMENT OF STRUCTURE 2 USES THEM",
          "                 IN THIS FLOTATION OF THE JACKET ALONE (OPTION STR1) STRUCTURE 2 IS THE BARGE:"
          " GIVE IT STRUCTURE 1 OR NODES OF STRUCTURE 2"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        const int n7 = node(7, 30.0, 0.0, 0.0), n8 = node(8, 40.0, 0.0, 0.0);
        const int n9 = node(9, 40.0, 10.0, 0.0), n10 = node(10, 30.0, 10.0, 0.0);
        const int plate = element(202, model::kQPPL, n7, n8, n10, 0, 2);  // word 4: the fourth corner
        ELMTAB.ELEM(3, plate) = n9;
        if (c.sharedNode2) element(203, model::kTUBE, 2, 5, 1, 4, 2);
        JOBCOM.IPROG = c.program;
        if (c.jacketAlone) STRDAT.NSTRUC = 1;
        const std::size_t before = listing().size();
        runDeck(c.cards);
        const std::vector<std::string> all = listing();
        std::vector<std::string> lines;
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].find("STRUCTURE") != std::string::npos && all[i].find("CTRL") == std::string::npos)
                lines.push_back(all[i]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, c.errors);
        // Refused members still hold their rows; the members of the barge passed over have none.
        EXPECT_EQ(members(), c.jacketAlone ? 0 : static_cast<int>(c.cards.size()));
        if (c.jacketAlone) {
            EXPECT_EQ(NWARN, c.errors == 0 ? 1 : 0);  // the refused member is not the barge's own
        }
    }
}

// A card that a launch of the jacket alone passes over as the barge's still gets
// the checks of its kind: a percentage above 100, a flood valve without its pipe
// node, a VTUB geometry on a TUBE card and a node that does not exist are each an
// error of their own card (each labelled with the element the next member would
// become, as the card echo above it shows which), the members hold no rows and all
// four are the barge's.
TEST_F(Rc13, ACardPassedOverGetsTheChecksOfItsKind) {
    JOBCOM.IPROG = 1;
    STRDAT.NSTRUC = 1;  // option STR1: the model's barge left out
    runDeck({member("TUBE", {"2", "5", "6", "0", "0", "3", "150"}),
             vtub({"2", "5", "6", "0", "0", "2", "0", "0", "5", "0", "0", "0"}),
             member("TUBE", {"2", "5", "6", "0", "0", "2", "40"}),
             member("TUBE", {"2", "5", "99", "0", "0", "3", "40"})});
    EXPECT_EQ(members(), 0);
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 4);
    EXPECT_TRUE(listed(" **** ERROR **** PERCENTAGE FLOODED MUST BE LESS THAN 100 ON ELEMENT NUMBER    3"));
    EXPECT_TRUE(listed(" **** ERROR **** NODE AT FLOOD VALVE PIPE OMITTED ON ELEMENT NUMBER    3"));
    EXPECT_TRUE(listed(" **** ERROR **** GEOMETRIC GROUP NUMBER    2 DOES NOT CORRESPOND TO THE ELEMENT TYPE ON ELEMENT"
                       " NUMBER    3"));
    EXPECT_TRUE(listed(" **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    4 FLOODED MEMBERS OF THE"
                       " BARGE ARE PASSED OVER"));
}

// A supermember tube needs a master on its own structure since the deck start
// or the last FINI.
TEST_F(Rc13, SupermemberMasters) {
    const std::string smem1 = member("SMEM", {"1", "3", "4", "0", "0", "3"});
    const std::string vtub2 = vtub({"2", "5", "6", "0", "0", "2"});
    const std::string tube1 = member("TUBE", {"1", "2", "3", "0", "0", "3", "40"});
    const std::string fini = member("FINI", {"1"});
    struct Case {
        std::vector<std::string> cards;
        int errors;
    } cases[] = {
        {{smem1}, 1},
        {{vtub2, smem1}, 1},
        {{tube1, smem1}, 0},  // a launch TUBE heads a supermember
        {{tube1, fini, smem1, fini}, 1},
    };
    int listedSoFar = 0;  // the listing runs on from case to case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards.size());
        again();
        runDeck(c.cards);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        listedSoFar += c.errors;
        EXPECT_EQ(count(" HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"), listedSoFar);
    }
    EXPECT_TRUE(listed(" **** ERROR **** SUPERMEMBER TUBE ON ELEMENT    4 HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"));
}

TEST_F(Rc13, NoneHeaderSwitchesPrintsOff) {
    for (const bool flte : {false, true}) {
        SCOPED_TRACE(flte);
        again();
        JOBCOM.IOPT(opt::FLTE) = flte ? 1 : 0;
        IOPR.fill(1);
        cards(deckSection(13, "NONE", {}));
        RC13();
        int zeros = 0;
        for (int s = 1; s <= 3; ++s)
            for (int k = 1; k <= 50; ++k) zeros += IOPR(k, s) == 0;
        EXPECT_EQ(zeros, flte ? 2 : 9);
        EXPECT_EQ(flte ? IOPR(11, 1) : IOPR(46, 3), 0);
        EXPECT_EQ(MODCON.NMAT, 1);  // no flood material
        EXPECT_EQ(MODCON.MAXE, 2);
        EXPECT_EQ(NOFSEQ, 1);
        EXPECT_TRUE(listed("     DECK 13"));
    }
}

// A per cent of water above 100 is 100 and one below 0 is 0, with a warning naming
// the card: a VTUB's initial per cent, and a flotation's TUBE and CTUB.  An ETUB's
// per cent is its gas's, above 100 for gas above one atmosphere: taken as given,
// and one below 0 as 0.
TEST_F(Rc13, FillsBeyond0To100) {
    struct Case {
        int program;  // 1 launch, 2 flotation
        std::string card;
        double stored;
        const char* warning;  // nullptr: none
    } cases[] = {
        {1, vtub({"1", "1", "2", "0", "0", "2", "100.5", "100"}), 100.0,
         " **** WARNING **** VTUB CARD OF ELEMENT    3 (MEMBER VM000): PERCENTAGE FLOODED GREATER THAN 100 PER CENT"
         " - REDUCED TO 100"},
        {1, vtub({"1", "1", "2", "0", "0", "2", "-5", "100", "0", "0", "0", "0", "LEGAB"}), 0.0,
         " **** WARNING **** VTUB CARD OF ELEMENT    3 (MEMBER LEGAB): PERCENTAGE FLOODED LESS THAN 0 PER CENT - RAISED"
         " TO 0"},
        {1, vtub({"1", "1", "2", "0", "0", "2", "100"}), 100.0, nullptr},
        {2, member("TUBE", {"1", "1", "2", "0", "0", "1", "100.5"}), 100.0,
         " **** WARNING **** TUBE CARD OF ELEMENT    3: PERCENTAGE FLOODED GREATER THAN 100 PER CENT - REDUCED TO 100"},
        {2, member("CTUB", {"1", "1", "2", "77", "0", "1", "-5"}), 0.0,
         " **** WARNING **** CTUB CARD OF ELEMENT   77: PERCENTAGE FLOODED LESS THAN 0 PER CENT - RAISED TO 0"},
        {2, member("ETUB", {"1", "1", "2", "0", "0", "1", "150"}), 150.0, nullptr},
        {2, member("ETUB", {"1", "1", "2", "0", "0", "1", "-5"}), 0.0, nullptr},
    };
    int warned = 0;  // the listing runs on from case to case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        again();
        JOBCOM.IPROG = c.program;
        runDeck({c.card});
        EXPECT_EQ(c.program == 1 ? RCFPAR(1, 1) : FLTPFL(1), c.stored);
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
        EXPECT_EQ(NWARN, c.warning ? 1 : 0);
        warned += c.warning ? 1 : 0;
        EXPECT_EQ(count("PERCENTAGE FLOODED"), warned);
        if (c.warning) {
            EXPECT_TRUE(listed(c.warning));
        }
    }
}

// Flotation: fixed percentages, flood sequences opened by FINI.
TEST_F(Rc13, FlotationTubesAndFloodSequences) {
    JOBCOM.IPROG = 2;
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}), member("FINI", {"1"}),
             member("ETUB", {"2", "5", "6", "0", "0", "4", "-5"}), member("CTUB", {"1", "2", "3", "0", "0", "3", "60"}),
             member("FINI", {"1"})});
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    EXPECT_EQ(NOFSEQ, 2);  // the last FINI opens nothing
    EXPECT_EQ(NCFMEM(1, 1), 1);
    EXPECT_EQ(NCFMEM(2, 2), 1);
    EXPECT_EQ(NCFMEM(2, 1), 1);
    // FINI took member number 2: its row stays empty.
    EXPECT_EQ(floodGroupMember(1, 1, 1), 1);
    EXPECT_EQ(floodGroupMember(2, 2, 1), 3);
    EXPECT_EQ(floodGroupMember(2, 1, 1), 4);
    EXPECT_EQ(floodMemberElement(2), 0);
    EXPECT_EQ(floodMemberElement(3), 4);
    EXPECT_EQ(ELMTAB.ELEM(6, 4), model::kETUB);
    EXPECT_EQ(FLTPFL(1), 30.0);
    EXPECT_EQ(FLTPFL(3), 0.0);
    EXPECT_EQ(FLTPFL(4), 60.0);
    EXPECT_EQ(ICFPAR(1, 4), 0);
    EXPECT_EQ(ICFPAR(6, 4), 0);

    // Analyses asking for sequences a two-sequence deck lacks: one error per analysis,
    // naming its first missing sequence, however far the range reaches.
    struct Range {
        int first, last;
        const char* line;  // "" when every sequence exists
    };
    const Range ranges[] = {
        {1, 4, " **** ERROR **** FLOODING SEQUENCE  3 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  1"},
        {2, 2147483647, " **** ERROR **** FLOODING SEQUENCE  3 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  2"},
        {5, 9, " **** ERROR **** FLOODING SEQUENCE  5 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  3"},
        {1, 2, ""},
    };
    again();
    JOBCOM.IPROG = 2;
    NANAL = std::size(ranges);
    for (int a = 1; a <= NANAL; ++a) {
        NADEFS(5, a) = ranges[a - 1].first;
        NADEFS(6, a) = ranges[a - 1].last;
    }
    // The range of two thousand million is checked where its listing cannot grow far.
    EXPECT_TRUE(boundedchild::runBounded([&] {
        runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}), member("FINI", {"1"}),
                 member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})});
        EXPECT_EQ(IOUNIT.NERROR, 3);
        for (const Range& r : ranges) {
            if (*r.line) {
                EXPECT_TRUE(listed(r.line)) << r.line;
            }
        }
        EXPECT_FALSE(
            listed(" **** ERROR **** FLOODING SEQUENCE  4 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  1"));
    }));
}

TEST_F(Rc13, FreeFloodingLists) {
    JOBCOM.IPROG = 2;
    const int pmas = element(301, model::kPMAS, 1, 0, 1, 1, 2);  // element 3, not a tube
    runDeck({list("OPEN", {"0", "1", std::to_string(pmas), "9"}), list("CLND", {"0", "6", "5"}),
             list("OPND", {"0", "2", "4"})});
    EXPECT_EQ(FREFLD.COUNT(1), 2);
    EXPECT_EQ(FREFLD.ENTRY(1)(1, 1), 1);
    EXPECT_EQ(FREFLD.ENTRY(1)(2, 1), 1);
    EXPECT_EQ(FREFLD.ENTRY(1)(1, 2), 2);  // found by its nodes in either order
    EXPECT_EQ(FREFLD.ENTRY(1)(2, 2), 0);
    EXPECT_EQ(IOUNIT.NERROR, 3);
    EXPECT_TRUE(listed(" **** ERROR **** MEMBER NUMBER    3 IS NOT A TUBE - ELEMENT IGNORED"));
    EXPECT_TRUE(listed(" **** ERROR **** MEMBER NUMBER    9 IS NOT A TUBE - ELEMENT IGNORED"));
    EXPECT_TRUE(listed(" **** ERROR **** NODE NUMBERS ABOVE DO NOT CORRESPOND TO ANY DEFINED ELEMENT"));

    // The 41st entry of a sequence.
    again();
    JOBCOM.IPROG = 2;
    std::vector<std::string> deckCards;
    for (int i = 0; i < 7; ++i) deckCards.push_back(list("OPEN", {"0", "1", "1", "1", "1", "1", "1"}));
    runDeck(deckCards);
    EXPECT_EQ(FREFLD.COUNT(1), 40);
    EXPECT_EQ(IOUNIT.NERROR, 2);
    EXPECT_TRUE(listed(" *** ERROR *** - ONLY 40 MEMBERS MAY BE SPECIFIED FOR FREE FLOODING IN A SINGLE SEQUENCE,OTHERS IGNORED"));
}

class ValveEvents : public Rc13 {};

// The valve events of a valve-flooded member of the barge that a launch of the
// jacket alone passes over go with it; a name no member has is still an error.
TEST_F(ValveEvents, TheEventsOfAMemberPassedOverGoWithIt) {
    JOBCOM.IPROG = 1;
    STRDAT.NSTRUC = 1;  // option STR1: the model's barge left out
    runDeck({vtub({"2", "5", "6", "0", "0", "2", "0", "0", "0", "0", "0", "0", "BVLV1"}),
             valveEvent("OPVL", "FLD", "BVLV1", "1."), valveEvent("CLVL", "FLD", "BVLV1", "2."),
             valveEvent("OPVL", "FLD", "NOVLV", "3.")});
    EXPECT_EQ(members(), 0);
    EXPECT_EQ(FLDTAB.NVLVEV, 1);  // the unknown name's event, reported
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_EQ(NWARN, 1);
    // The third valve card of the deck, the first two passed over.
    EXPECT_TRUE(listed(" **** ERROR **** VALVE NAME -NOVLV- ON OPVL/CLVL CARD NUMBER   3 DOES NOT EXIST"));
}

// The cards of a member passed over are judged for their order as in a run that
// took it: a first before the start is warned alone, a card earlier than the one
// before it refused.
TEST_F(ValveEvents, TheOrderOfTheEventsOfAMemberPassedOver) {
    struct Case {
        const char *first, *second;
        int warnings, errors;
    } cases[] = {{"-5.", "-3.", 2, 0}, {"-3.", "-5.", 2, 1}, {"2.", "1.", 0, 1}};
    int refusedSoFar = 0;  // the listing runs on from case to case
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        again();
        JOBCOM.IPROG = 1;
        STRDAT.NSTRUC = 1;  // option STR1: the model's barge left out
        runDeck({vtub({"2", "5", "6", "0", "0", "2", "0", "0", "0", "0", "0", "0", "BVLV1"}),
                 valveEvent("OPVL", "FLD", "BVLV1", c.first), valveEvent("OPVL", "VNT", "BVLV1", c.second)});
        EXPECT_EQ(FLDTAB.NVLVEV, 0);
        EXPECT_EQ(NWARN, c.warnings + 1);  // and the member passed over
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        refusedSoFar += c.errors;
        EXPECT_EQ(count("CHRONOLOGICAL ORDER. OPEN/CLOSE CARD   2 IGNORED"), refusedSoFar);
        EXPECT_EQ(count("CHRONOLOGICAL ORDER. OPEN/CLOSE CARD   1 IGNORED"), 0);
    }
}

// A time before the start is warned and kept: it acts at the start.  The order is
// judged among the cards, each against the event kept before it, so a first card
// is never refused for it; a card earlier than the one kept before it is.
TEST_F(ValveEvents, TimesAgainstTheStartAndTheEnd) {
    const std::string valve = vtub({"1", "1", "2", "0", "0", "2", "0", "0", "0", "0", "0", "0", "VALV1"});
    auto open = [](const char* type, const char* t) { return valveEvent("OPVL", type, "VALV1", t); };
    auto close = [](const char* type, const char* t) { return valveEvent("CLVL", type, "VALV1", t); };
    struct Case {
        const char* what;
        double t0;
        std::vector<std::string> events;
        std::vector<double> kept;
        int warnings, errors;
        std::vector<int> outOfOrder;  // the cards refused for their order
    } cases[] = {
        {"after a start of 10 s, a card at 5 s", 10.0, {open("FLD", "5.")}, {5.0}, 1, 0, {}},
        {"a first card at -5 s", 0.0, {open("FLD", "-5.")}, {-5.0}, 1, 0, {}},
        {"a first card at -0.005 s, within the start's 0.01 s", 0.0, {open("FLD", "-0.005")}, {-0.005}, 0, 0, {}},
        {"after a start of 100 s, a first card at -5 s", 100.0, {open("FLD", "-5.")}, {-5.0}, 1, 0, {}},
        {"-5 s then -3 s", 0.0, {open("FLD", "-5."), open("VNT", "-3.")}, {-5.0, -3.0}, 2, 0, {}},
        {"-3 s then -5 s", 0.0, {open("FLD", "-3."), open("VNT", "-5.")}, {-3.0}, 2, 1, {2}},
        {"-5 s, 2 s, then 1 s", 0.0, {open("FLD", "-5."), close("FLD", "2."), open("FLD", "1.")}, {-5.0, 2.0}, 1, 1,
         {3}},
        {"1 s then -5 s", 0.0, {open("FLD", "1."), open("VNT", "-5.")}, {1.0}, 1, 1, {2}},
        {"3 s, 3 s, then 2 s", 0.0, {open("FLD", "3."), close("VNT", "3."), open("FLD", "2.")}, {3.0, 3.0}, 0, 1, {3}},
        {"4 s, 2 s, then 3 s", 0.0, {open("FLD", "4."), close("FLD", "2."), open("VNT", "3.")}, {4.0}, 0, 2, {2, 3}},
        {"beyond T + 0.01", 0.0, {open("FLD", "10.005"), open("FLD", "10.02")}, {10.005}, 1, 0, {}},
        {"a type that is none", 0.0, {open("FLX", "1.")}, {}, 0, 1, {}},
        {"names no member has", 0.0, {valveEvent("OPVL", "FLD", "NOVLV", "1."), valveEvent("OPVL", "FLD", "", "1.")},
         {1.0, 1.0}, 0, 2, {}},
    };
    const std::string order = " **** ERROR **** VALVE OPEN/CLOSE TIMES MUST BE INPUT IN CHRONOLOGICAL ORDER.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        const std::size_t before = listing().size();  // the listing runs on from case to case
        TSTEP.TIMNOW = c.t0;
        std::vector<std::string> deckCards{valve};
        deckCards.insert(deckCards.end(), c.events.begin(), c.events.end());
        runDeck(deckCards);
        ASSERT_EQ(FLDTAB.NVLVEV, static_cast<int>(c.kept.size()));
        for (std::size_t n = 1; n <= c.kept.size(); ++n) EXPECT_NEAR(FLDTAB.VLVTIM(n), c.kept[n - 1], 1e-12);
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        const std::vector<std::string> lines = listing();
        std::vector<std::string> refused, expected;
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].rfind(order, 0) == 0) refused.push_back(lines[i]);
        for (const int n : c.outOfOrder) {
            char card[8];
            std::snprintf(card, sizeof card, "%4d", n);
            expected.push_back(order + " OPEN/CLOSE CARD" + card + " IGNORED");
        }
        EXPECT_EQ(refused, expected);
    }
    EXPECT_EQ(FLDTAB.VLVMEM(1), 0);  // a name that no member has
    EXPECT_TRUE(listed(" **** ERROR **** VALVE NAME -NOVLV- ON OPVL/CLVL CARD NUMBER   1 DOES NOT EXIST"));
    EXPECT_TRUE(listed(" **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   1 IS BEFORE START OF SIMULATION TIME."
                       " VALVE OPEN AT START OF SIMULATION"));
    EXPECT_TRUE(listed(" **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   2 IS BEFORE START OF SIMULATION TIME."
                       " VALVE OPEN AT START OF SIMULATION"));
    EXPECT_TRUE(listed(" **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   2 IS GREATER THAN THE SIMULATION TIME."
                       " CARD IGNORED"));
    EXPECT_TRUE(listed(" **** ERROR ****,UNRECOGNISED VALVE TYPE ON OPVL/CLVL CARD NUMBER    1. SPECIFY FLD/VNT"));
}

TEST_F(ValveEvents, EntriesHoldMemberValveAndState) {
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}),
             vtub({"1", "2", "3", "0", "0", "2", "0", "0", "0", "0", "0", "0", "VALV1"}),
             valveEvent("OPVL", "VNT", "VALV1", "1."), valveEvent("CLVL", "FLD", "VALV1", "2.")});
    ASSERT_EQ(FLDTAB.NVLVEV, 2);
    EXPECT_EQ(FLDTAB.VLVMEM(1), 2);
    EXPECT_EQ(FLDTAB.VLVNUM(1), 1);
    EXPECT_EQ(FLDTAB.VLVNEW(1), 1);
    EXPECT_EQ(FLDTAB.VLVNUM(2), 0);
    EXPECT_EQ(FLDTAB.VLVNEW(2), 0);
}

TEST_F(Rc13, ValveTolerance) {
    struct Case {
        std::vector<std::string> values;
        double radtol;
    } cases[] = {{{"0.005"}, 0.0}, {{"0.05"}, 0.05}, {{"0.05", "0.005"}, 0.05}, {{"0.01"}, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.front());
        again();
        std::vector<std::string> deckCards;
        for (const auto& v : c.values) deckCards.push_back(tolerance("VTOL", v));
        deckCards.push_back(tolerance("FTOL", "5."));
        runDeck(deckCards);
        EXPECT_EQ(FLDCON(1), c.radtol);
        EXPECT_EQ(FLDCON(2), static_cast<double>(0.1f));
    }
    // The pressure and the speed of sound in METRIC units.
    EXPECT_NEAR(FLDCON(3), 2116.224 * 47.88028, 1e-2);
    EXPECT_NEAR(FLDCON(4), 1100.0 * 9.81 / 32.2, 1e-4);
}

// Comma form: type, name and time of a valve event are fields 3, 4 and 5.
TEST_F(Rc13, CommaForm) {
    JOBCOM.IFRFMT = 1;
    runDeck({"      CTRL,TUBE,2,5,6,0,0,4,40", "      CTRL,VTUB,1,1,2,0,0,2,25,100,0,0,0,0,VALV1",
             "      CTRL,OPVL,FLD,VALV1,3.5", "      CTRL,VTOL,0.05"});
    EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
    EXPECT_EQ(NCFMEM(1, 2), 1);
    EXPECT_EQ(RCFPAR(1, 1), 40.0);
    EXPECT_EQ(RCFPAR(2, 1), 40.0);
    EXPECT_EQ(FLDNAM(2).str(), "VALV1");
    EXPECT_EQ(RCFPAR(3, 2), 100.0);
    ASSERT_EQ(FLDTAB.NVLVEV, 1);
    EXPECT_EQ(FLDTAB.VLVTIM(1), 3.5);
    EXPECT_EQ(FLDTAB.VLVMEM(1), 2);
    EXPECT_EQ(FLDCON(1), 0.05);
}

// The 4.0 layout: structure in 11-15, kind in 17-20, only the member-card fields.
TEST_F(Rc13, OldLayout) {
    JOBCOM.NEWFRM = 1;
    const std::string tube = "      CTRL    2 TUBE    5    6    0    0    4   40";
    const std::string valve = "      CTRL    1 VTUB    1    2    0    0    2   25  100    5    5    5    5VALV1";
    cards({modeltest::record({{11, "CTRL"}}), tube, valve, "      CTRL    1 VTOL 0.05",
           " END  CTRL    1 OPVL FLD  VALV1       3.5"});
    RC13();
    EXPECT_EQ(IOUNIT.NFATAL, 0);
    EXPECT_EQ(NCFMEM(1, 2), 1);
    EXPECT_EQ(NCFMEM(1, 1), 1);
    EXPECT_EQ(RCFPAR(1, 1), 40.0);
    EXPECT_EQ(RCFPAR(1, 2), 25.0);
    EXPECT_EQ(RCFPAR(3, 2), 100.0);
    EXPECT_EQ(FLDNAM(2).str(), "VM001");  // the name and the valve nodes read blank
    EXPECT_EQ(ICFPAR(2, 2), 0);
    EXPECT_EQ(FLDCON(1), 0.0);
    // The valve event reads its type blank: message 16.
    EXPECT_EQ(FLDTAB.NVLVEV, 0);
    EXPECT_EQ(IOUNIT.NERROR, 1);
}

TEST_F(Rc13, LimitsEndTheDeck) {
    // The element table full after the first member card.
    MODCON.MALEN = 3;
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}), member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}),
             member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})});
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_TRUE(listed(" **** ERROR - ALLOWABLE NUMBER OF ELEMENTS EXCEEDED - MAXIMUM =     3"));

    // 201 launch members.
    again();
    std::vector<std::string> deckCards(201, member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}));
    runDeck(deckCards);
    EXPECT_EQ(members(), 200);
    EXPECT_EQ(IOUNIT.NERROR, 1);
    EXPECT_TRUE(listed(" **** ERROR **** MAXIMUM NUMBER OF FLOODED MEMBERS EXCEEDED. MAXIMUM=  200"));
    EXPECT_EQ(CFPROP(4, 1), 0.0);  // the deck ended: no properties

    // An unknown card kind ends the reading; the end of the deck still runs.
    again();
    runDeck({member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}), member("TUBX", {"1"}),
             member("TUBE", {"1", "1", "2", "0", "0", "1", "30"})});
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(IOUNIT.NFATAL, 1);
    EXPECT_GT(CFPROP(4, 1), 0.0);
}

// At the end of the deck: members whose volume, flood density or valve diameter a
// later division needs, a flood density beyond the tolerance, gas densities.
TEST_F(Rc13, EndOfDeckChecks) {
    struct Case {
        std::string card;
        int warnings, errors;
        const char* message;
    } cases[] = {
        {member("TUBE", {"1", "1", "2", "0", "0", "5", "30"}), 0, 1,
         " **** ERROR **** FLOODED MEMBER ON ELEMENT    3 HAS NO INTERNAL VOLUME"},
        {member("TUBE", {"1", "1", "2", "0", "8", "3", "30"}), 0, 1,
         " **** ERROR **** FLOODED MEMBER ON ELEMENT    3 HAS A FLOOD DENSITY NOT ABOVE ZERO"},
        {vtub({"1", "1", "2", "0", "0", "6"}), 0, 1,
         " **** ERROR **** FLOODED MEMBER ON ELEMENT    3 HAS A VALVE OF ZERO DIAMETER"},
        // The vent's wall node at the member's end (a node beyond it is refused).
        {vtub({"1", "1", "2", "0", "0", "7", "0", "0", "0", "0", "2", "4"}), 0, 1,
         " **** ERROR **** FLOODED MEMBER ON ELEMENT    3 HAS A VALVE OF ZERO DIAMETER"},
        {vtub({"1", "1", "2", "0", "0", "7"}), 0, 0, nullptr},  // no vent valve: its diameter is not needed
        {vtub({"1", "1", "2", "0", "9", "2"}), 2, 0,
         " **** WARNING **** DENSITY OF GAS FOR MATERIAL GROUP    9 CORRECTED TO THE MINIMUM DENSITY OF   0.170"},
        {member("TUBE", {"1", "1", "2", "0", "0", "2", "30"}), 0, 1,
         " **** ERROR **** GEOMETRIC GROUP NUMBER    2 DOES NOT CORRESPOND TO THE ELEMENT TYPE ON ELEMENT NUMBER    3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        again();
        geometry(5, model::kTUBE, {1.0, 0.5});
        geometry(6, model::kVTUB, {1.2, 0.05, 0.0, 2.5, 0.15, 2.5});
        geometry(7, model::kVTUB, {1.2, 0.05, 0.2, 2.5, 0.0, 2.5});
        material(8, 0.0);
        material(9, 1200.0, 0.0001);
        runDeck({c.card});
        EXPECT_EQ(NWARN, c.warnings);
        EXPECT_EQ(IOUNIT.NERROR, c.errors);
        if (c.message) {
            EXPECT_TRUE(listed(c.message));
        }
    }
    // Flood density 1200 against 1025: 17 per cent above, beyond 10.
    EXPECT_TRUE(listed(" **** WARNING **** FLOOD DENSITY ON ELEMENT    3 IS GREATER THAN TOLERANCE PERCENTAGE OF      10.0"));
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// With CONF the tables come from the restart file: the deck is not read, and the
// member lists are rebuilt from each member's structure and sequence.
TEST_F(Rc13, ContinuedFloodingRebuildsTheListsFromTheTables) {
    runDeck({member("TUBE", {"2", "5", "6", "0", "0", "4", "40"}), member("TUBE", {"1", "1", "2", "0", "0", "1", "30"}),
             vtub({"1", "2", "3", "0", "0", "2", "25", "100"})});
    const double water = RCFVAR(1, 3);
    const int elements = MODCON.MAXE;
    FLDGRP = FloodGroups();  // what a restart run starts with
    JOBCOM.IOPT(opt::CONF) = 1;
    IOPR.fill(1);
    cards(deckSection(13, "NONE", {}));
    RC13();
    EXPECT_EQ(MODCON.MAXE, elements);
    EXPECT_EQ(RCFVAR(1, 3), water);
    EXPECT_GT(water, 0.0);
    EXPECT_EQ(floodGroupSize(1, 1), 2);
    EXPECT_EQ(floodGroupMember(1, 1, 1), 2);
    EXPECT_EQ(floodGroupMember(1, 1, 2), 3);
    EXPECT_EQ(floodGroupMember(1, 2, 1), 1);
    EXPECT_EQ(floodMemberElement(1), 3);
    EXPECT_EQ(floodMemberElement(3), 5);
    EXPECT_EQ(FLDGRP.label(3), 5);  // the internal number: the card gave none
    EXPECT_EQ(IOPR(21, 1), 1);      // members present: the switches stay
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// OPND finds the first element whose required nodes are all among the card's
// first n numbers: against a direct search over a model of tubes, prisms,
// triangles and quadrilateral plates (node 4 in the material word), on cards of
// node numbers in every order, repeats included.
TEST_F(Rc13, NodeCardsFindTheFirstMatchingElement) {
    JOBCOM.IPROG = 2;
    for (int u = 10; u <= 15; ++u) node(u, u, 0.0, -10.0);
    const int types[] = {model::kTUBE, model::kPRIS, model::kTRIA, model::kQPPL, model::kPMAS};
    unsigned seed = 12345;
    auto next = [&seed](int m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(m));
    };
    for (int i = 0; i < 60; ++i) {
        const int t = types[next(5)];
        const int e = element(1000 + i, t, 7 + next(6), 7 + next(6), 1, 1, 1);
        ELMTAB.ELEM(3, e) = 7 + next(6);
        ELMTAB.ELEM(4, e) = 7 + next(6);
    }
    auto direct = [&](const int (&c)[6]) {
        for (int e = 1; e <= STRDAT.NELTOT; ++e) {
            const int t = std::abs(ELMTAB.ELEM(6, e));
            const int n = ETYREQ(1, t);
            if (n <= 0) continue;
            bool all = true;
            for (int j = 1; j <= n; ++j) all = all && std::find(c, c + n, NODTAB.NODNO(ELMTAB.ELEM(j, e))) != c + n;
            if (all) return e;
        }
        return 0;
    };
    std::vector<std::string> deckCards;
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        int c[6];
        for (int& v : c) v = 10 + next(6);
        expected.push_back(direct(c));
        std::vector<std::string> fieldsOf{"0"};
        for (const int v : c) fieldsOf.push_back(std::to_string(v));
        deckCards.push_back(list(i % 2 ? "OPND" : "CLND", fieldsOf));
        deckCards.push_back(member("FINI", {"1"}));  // one sequence per card
    }
    runDeck(deckCards);
    int found = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const int q = i + 1;
        const int e = FREFLD.COUNT(q) == 1 ? FREFLD.ENTRY(q)(1, 1) : 0;
        // A match that is not a tube is listed nowhere (message 3), like no match.
        const int want = expected[static_cast<std::size_t>(i)];
        const bool tube = want > 0 && std::abs(ELMTAB.ELEM(6, want)) == model::kTUBE;
        EXPECT_EQ(e, tube ? want : 0);
        found += tube;
    }
    EXPECT_GT(found, 3);  // the cards do find tubes
}

}  // namespace
}  // namespace osk::floodtest

namespace osk::floodtest {
namespace {

// Cards of every kind with fields of random digits, signs, points and letters:
// the deck ends in its end block, the tables stay within their rows, and the
// report prints.  (Run under the sanitizers, any reach outside a table fails.)
TEST_F(Rc13, RandomCardsStayInsideTheTables) {
    const char* kinds[] = {"TUBE", "ETUB", "OPEN", "CLOS", "CTUB", "FINI", "OPND", "CLND",
                           "VTUB", "SMEM", "VTOL", "FTOL", "OPVL", "CLVL"};
    const char alphabet[] = "0123456789012345678901234567890123456789     -+.EVMFLDNT";
    unsigned seed = 777;
    auto next = [&seed](int m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(m));
    };
    int made = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        again();
        JOBCOM.IPROG = 1 + round % 2;
        JOBCOM.IFRFMT = round % 3 == 2 ? 1 : 0;
        std::vector<std::string> deckCards;
        for (int i = 0; i < 80; ++i) {
            std::string c = head(kinds[next(14)]);
            const char separator = JOBCOM.IFRFMT ? ',' : ' ';
            if (JOBCOM.IFRFMT) c = "      CTRL," + std::string(kinds[next(14)]);
            for (int col = static_cast<int>(c.size()); col < 80; ++col) {
                const int r = next(static_cast<int>(sizeof alphabet) - 1);
                c += (JOBCOM.IFRFMT && next(4) == 0) ? separator : alphabet[r];
            }
            // Small numbers now and then, so that nodes, materials and geometries exist.
            if (!JOBCOM.IFRFMT && next(2) == 0) c.replace(15, 30, "    1    1    2    0    0    1");
            deckCards.push_back(c);
        }
        runDeck(deckCards);
        PRBALE();
        made += members();
        EXPECT_LE(MODCON.MAXE, 2 + flood::kMaxMembers);
        EXPECT_GE(NOFSEQ, 1);
        EXPECT_LE(NOFSEQ, flood::kMaxSequences);
        EXPECT_LE(FLDTAB.NVLVEV, flood::kMaxValveEvents);
        for (int k = 1; k <= flood::kMaxMembers; ++k)
            for (int i = 1; i <= 3; ++i) ASSERT_TRUE(std::isfinite(RCFVAR(i, k)));
    }
    EXPECT_GT(made, 20);  // the cards did make members
}

}  // namespace
}  // namespace osk::floodtest
