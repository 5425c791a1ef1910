// Member cards the analysis passes over: the barge's in a run of the jacket alone
// (option STR1) and the trailing barge's tanks, which that barge never takes, in
// a launch and in a flotation of the jacket on its barge.  Such a card gets every
// check the same card gets in a run that takes it, with the same messages, those
// at the end of the deck included; and it adds nothing to the model.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flooding_fixture.h"

namespace osk::floodtest {
namespace {

// How a run meets cards of structure s.
enum class Mode {
    JacketAlone,         // a launch of the jacket alone: the barge's cards (s = 2) passed over
    LaunchTrailing,      // a launch with a trailing barge: its cards (s = 3) passed over
    FlotationTrailing,   // a flotation of the jacket on its barge with a trailing barge (s = 3)
};

class PassedOverCards : public FloodingFixture {
protected:
    void SetUp() override {
        FloodingFixture::SetUp();
        model();
    }
    // The small model of the flooding tests with a few more nodes no element uses
    // (7-9), a tube geometry without volume (5), VTUB geometries without a flood
    // valve (6), with gas pumping by pressure and flow rate both (10), with a pump
    // pressure below zero (11), and two materials: one above the flood density
    // tolerance with too light a gas (9).
    void model() {
        smallModel();
        node(7, 20.0, 5.0, -10.0);
        node(8, 30.0, 9.0, -10.0);
        node(9, 40.0, 9.0, -10.0);
        geometry(5, model::kTUBE, {1.0, 0.5});
        geometry(6, model::kVTUB, {1.2, 0.05, 0.0, 2.5, 0.15, 2.5});
        geometry(10, model::kVTUB, {1.2, 0.05, 0.2, 2.5, 0.15, 2.5}, 100.0, 0.5);
        geometry(11, model::kVTUB, {1.2, 0.05, 0.2, 2.5, 0.15, 2.5}, -1.0E5, 0.0);
        material(9, 1200.0, 0.0001);
    }
    // The run: a launch (program 1) or a flotation (2) and how many structures it
    // takes; a trailing barge in the model or not.
    void setUp(Mode mode, bool taking) {
        fresh();
        model();
        JOBCOM.IPROG = mode == Mode::FlotationTrailing ? 2 : 1;
        if (mode == Mode::FlotationTrailing) {
            JOBCOM.ISTAFL = 1;  // the jacket on its barge: the two are structure 1
            STRDAT.NSTRUC = 1;
        } else {
            STRDAT.NSTRUC = mode == Mode::JacketAlone && !taking ? 1 : 2;
        }
        if (mode != Mode::JacketAlone) STRDAT.NELS(3) = 1;
    }
    // The structure the cards name: passed over, or taken in a run like it.
    static int structure(Mode mode, bool taking) {
        if (mode == Mode::JacketAlone) return 2;
        if (!taking) return 3;
        return mode == Mode::FlotationTrailing ? 1 : 2;
    }
    // The listing's lines from `from` on, without blank lines and without the
    // warnings that say a card is passed over; each card's echo (which names its
    // structure) reads CARD.
    std::vector<std::string> linesFrom(std::size_t from) {
        const std::vector<std::string> all = listing();
        std::vector<std::string> kept;
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::string& l = all[i];
            if (l.find_first_not_of(' ') == std::string::npos) continue;
            if (l.find("PASSED OVER") != std::string::npos || l.find("FLOODING INVALID FOR STRUCTURE 3") != std::string::npos)
                continue;
            kept.push_back(l.find("CTRL ") != std::string::npos ? "CARD" : l);
        }
        return kept;
    }
};

std::string str(int s) { return std::to_string(s); }

// Each row's cards for structure s (the other cards on structure 1, taken), and
// the message a launch taking them prints.  The member cards give element
// numbers, so that each message names the same element whichever cards took one.
struct Row {
    const char* what;
    std::function<std::vector<std::string>(const std::string& s)> cards;
    const char* message;
    bool flod = false;  // option FLOD: the cards' element numbers are the members'
};

const Row kRows[] = {
    {"an element number in use", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {s, "5", "6", "101", "0", "3", "40"})}; },
     " **** WARNING - EXISTANT ELEMENT NUMBER    101 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT"},
    {"an element number of a card before it", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {s, "5", "6", "41", "0", "3", "40"}), member("TUBE", {s, "6", "7", "41", "0", "3", "40"})}; },
     " **** WARNING - EXISTANT ELEMENT NUMBER     41 - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT", true},
    {"a flood valve node that does not exist", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "2", "0", "0", "99", "5"})}; },
     "     ERROR - NODE    99 HAS NOT BEEN SPECIFIED"},
    {"a material that does not exist", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {s, "5", "6", "41", "77", "3", "40"})}; },
     "     ERROR - MATERIAL GROUP   77 HAS NOT BEEN SPECIFIED"},
    {"a valve of diameter 0", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "6"})}; },
     " **** ERROR **** FLOODED MEMBER ON ELEMENT   41 HAS A VALVE OF ZERO DIAMETER"},
    {"no internal volume", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {s, "5", "6", "41", "0", "5", "40"})}; },
     " **** ERROR **** FLOODED MEMBER ON ELEMENT   41 HAS NO INTERNAL VOLUME"},
    {"a flood density beyond the tolerance", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {s, "5", "6", "41", "9", "3", "40"})}; },
     " **** WARNING **** FLOOD DENSITY ON ELEMENT   41 IS GREATER THAN TOLERANCE PERCENTAGE OF      10.0"},
    // Metric: the minimum gas density is 0.000329 x 515.7998.
    {"too light a gas, twice", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "9", "2"}), vtub({s, "6", "7", "42", "9", "2"})}; },
     " **** WARNING **** DENSITY OF GAS FOR MATERIAL GROUP    9 CORRECTED TO THE MINIMUM DENSITY OF   0.170"},
    {"gas pumping by pressure and flow rate", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "10"})}; },
     " **** WARNING **** GAS PUMPING PRESSURE FOR VTUB ELEMENTS IS IGNORED WHEN THE FLOW RATE IS SPECIFIED"},
    {"a pump pressure below zero", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "11", "0", "0", "0", "0", "0", "0", "PUMPN"})}; },
     " **** ERROR **** VTUB CARD OF ELEMENT   41 (MEMBER PUMPN): THE GAS PUMPING PRESSURE OF GEOMETRY   11 IS BELOW"
     " ZERO: -1.0000E+05"},
    // The member runs from x 0 to 10; node 9 stands at x 40.
    {"a vent's wall node beyond the member", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "2", "0", "0", "0", "0", "9", "8", "BVLV2"})}; },
     " **** ERROR **** VTUB CARD OF ELEMENT   41 (MEMBER BVLV2): THE VENT VALVE'S WALL NODE     9 LIES  3.0000E+01"
     " BEYOND THE MEMBER'S END, ALONG ITS AXIS"},
    {"a supermember tube without a master", [](const std::string& s) { return std::vector<std::string>{
         member("SMEM", {s, "5", "6", "41", "0", "3"})}; },
     " **** ERROR **** SUPERMEMBER TUBE ON ELEMENT   41 HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"},
    {"a supermember tube after the jacket's tube", [](const std::string& s) { return std::vector<std::string>{
         member("TUBE", {"1", "1", "2", "31", "0", "3", "40"}), member("SMEM", {s, "5", "6", "41", "0", "3"})}; },
     " **** ERROR **** SUPERMEMBER TUBE ON ELEMENT   41 HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"},
    {"a supermember tube after FINI", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "2"}), member("FINI", {"1"}), member("SMEM", {s, "6", "7", "42", "0", "3"}),
         member("FINI", {"1"})}; },
     " **** ERROR **** SUPERMEMBER TUBE ON ELEMENT   42 HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"},
    // 6-8 turns 11.3 degrees off the line of 5-6; 7-9 as much, and starts 10.8 from 8.
    {"a supermember out of line and apart", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "2"}), member("SMEM", {s, "6", "8", "42", "0", "3"}),
         member("SMEM", {s, "7", "9", "43", "0", "3"})}; },
     "                   ELEMENT NUMBER   43 IS  10.770"},
    // Node 7 lies on the tube's axis, a radius from its wall; the tolerance 1 per cent.
    {"a valve's wall node off the wall", [](const std::string& s) { return std::vector<std::string>{
         tolerance("VTOL", "0.01"), vtub({s, "5", "6", "41", "0", "2", "0", "0", "7", "8"})}; },
     " **** WARNING **** VALVE POSITION ON ELEMENT NUMBER   41 IS OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION OF THE"
     " RADIUS=     1.000"},
    {"its valve events", [](const std::string& s) { return std::vector<std::string>{
         vtub({s, "5", "6", "41", "0", "2", "0", "0", "0", "0", "0", "0", "BVLV1"}),
         valveEvent("OPVL", "FLX", "BVLV1", "1."), valveEvent("OPVL", "FLD", "BVLV1", "3."),
         valveEvent("CLVL", "FLD", "BVLV1", "2."), valveEvent("CLVL", "FLD", "BVLV1", "20.")}; },
     " **** ERROR **** VALVE OPEN/CLOSE TIMES MUST BE INPUT IN CHRONOLOGICAL ORDER. OPEN/CLOSE CARD   3 IGNORED"},
    // The capacities count the cards passed over: a jacket's member and 200 more
    // are one more than a launch takes, whichever of them are passed over.
    {"members beyond the capacity", [](const std::string& s) {
         std::vector<std::string> c{member("TUBE", {"1", "1", "2", "31", "0", "3", "40"})};
         for (int i = 1; i <= 200; ++i) c.push_back(member("TUBE", {s, "5", "6", str(1000 + i), "0", "3", "40"}));
         return c; },
     " **** ERROR **** MAXIMUM NUMBER OF FLOODED MEMBERS EXCEEDED. MAXIMUM=  200"},
    // A jacket's valve event and 250 of a member passed over: one beyond the capacity.
    {"valve events beyond the capacity", [](const std::string& s) {
         std::vector<std::string> c{vtub({"1", "1", "2", "31", "0", "2", "0", "0", "0", "0", "0", "0", "JVLV1"}),
                                    vtub({s, "5", "6", "41", "0", "2", "0", "0", "0", "0", "0", "0", "BVLV1"}),
                                    valveEvent("OPVL", "FLD", "JVLV1", "1.")};
         for (int i = 1; i <= 250; ++i) c.push_back(valveEvent("OPVL", "FLD", "BVLV1", "1."));
         return c; },
     " **** ERROR **** NUMBER OF OPVL/CLVL CARDS EXCEEDED. MAXIMUM=  250"},
};

// Every row in each mode: the listing of the cards passed over is that of the
// same cards taken, but for the warning that they are passed over, with the
// same counts of errors and warnings; each row's message is among them.
TEST_F(PassedOverCards, GetEveryCheckOfTheSameCardTaken) {
    for (const Mode mode : {Mode::JacketAlone, Mode::LaunchTrailing, Mode::FlotationTrailing}) {
        for (const Row& row : kRows) {
            SCOPED_TRACE(std::string(row.what) + (mode == Mode::JacketAlone     ? ", the jacket alone"
                                                  : mode == Mode::LaunchTrailing ? ", a launch's trailing barge"
                                                                                 : ", a flotation's trailing barge"));
            struct Seen {
                std::vector<std::string> lines;
                int warnings = 0, errors = 0;
                int passedWarnings = 0;  // lines that say a card is passed over
            } seen[2];
            for (const bool taking : {true, false}) {
                setUp(mode, taking);
                JOBCOM.IOPT(opt::FLOD) = row.flod ? 1 : 0;
                const std::size_t from = listing().size();
                runDeck(row.cards(str(structure(mode, taking))));
                Seen& s = seen[taking ? 0 : 1];
                s.lines = linesFrom(from);
                s.warnings = NWARN;
                s.errors = IOUNIT.NERROR + IOUNIT.NFATAL;
                const std::vector<std::string> all = listing();
                s.passedWarnings = static_cast<int>(std::count_if(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(), [](const std::string& l) {
                    return l.find("PASSED OVER") != std::string::npos || l.find("FLOODING INVALID FOR STRUCTURE 3") != std::string::npos;
                }));
            }
            EXPECT_EQ(seen[1].lines, seen[0].lines);
            EXPECT_EQ(seen[1].errors, seen[0].errors);
            // Only the warnings that say the cards are passed over come in: one for
            // the barge's (STR1), one for each card of the trailing barge.
            EXPECT_EQ(seen[1].warnings - seen[0].warnings, seen[1].passedWarnings);
            if (mode != Mode::JacketAlone) {
                int cards = 0;
                for (const std::string& c : row.cards("3")) {
                    const std::string kind = c.substr(11, 4);
                    cards += c.substr(15, 5) == "    3" && kind != "FINI";
                }
                EXPECT_EQ(seen[1].passedWarnings, cards);
            }
            if (row.message && mode != Mode::FlotationTrailing) {
                EXPECT_NE(std::find(seen[0].lines.begin(), seen[0].lines.end(), row.message), seen[0].lines.end())
                    << row.message;
            }
            if (mode != Mode::FlotationTrailing) {
                EXPECT_GT(seen[0].errors + seen[0].warnings, 0);
            }
        }
    }
}

// The cards passed over with the valve events and the FINI that go with them add
// nothing to the model: no element, member, valve event or material (not the sea
// water either), and the gas density of their material stays as given.  The FINI
// still opens its flood sequence, which the sequences after it are numbered by.
TEST_F(PassedOverCards, AddNothingToTheModel) {
    for (const Mode mode : {Mode::JacketAlone, Mode::LaunchTrailing, Mode::FlotationTrailing}) {
        SCOPED_TRACE(static_cast<int>(mode));
        setUp(mode, false);
        const int materials = MODCON.NMAT;
        const std::string s = str(structure(mode, false));
        runDeck({vtub({s, "5", "6", "41", "9", "2", "0", "0", "0", "0", "0", "0", "BVLV1"}),
                 member("SMEM", {s, "6", "7", "42", "0", "3"}), valveEvent("OPVL", "FLD", "BVLV1", "1."),
                 valveEvent("CLVL", "FLD", "BVLV1", "2."), member("FINI", {"1"}),
                 member("TUBE", {s, "5", "6", "43", "0", "3", "40"}), member("FINI", {"1"})});
        EXPECT_EQ(IOUNIT.NERROR + IOUNIT.NFATAL, 0);
        EXPECT_EQ(MODCON.NMAT, materials);
        EXPECT_EQ(MATTAB.MATP2(materials), 0.0001);  // material 9, the model's last
        EXPECT_EQ(MODCON.MAXE, 2);
        EXPECT_EQ(members(), 0);
        EXPECT_EQ(FLDTAB.NVLVEV, 0);
        EXPECT_EQ(NOFSEQ, 2);
    }
}

}  // namespace
}  // namespace osk::floodtest
