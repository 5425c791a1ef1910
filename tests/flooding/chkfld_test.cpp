// The flooding deck's message catalogue: every text and its counter.
#include <cmath>
#include <string>
#include <vector>

#include "flooding_fixture.h"
#include "jobcontrol/catalogues.h"

namespace osk::floodtest {
namespace {

// Checks the text and the count of the flooding messages by driving CHKFLD from one table and
// comparing what it leaves behind. Each row holds the arguments of one call, the listing lines
// that call must add and the counter it must raise. The loop resets the fixture, marks the length
// of the listing, makes the call, cuts off the lines added since the mark and compares them and
// the three counters with the row. The order matters: the mark has to lie after the reset and
// before the call. Listing and counters are shared state outside the class, so a row must not
// inherit anything from the row before it.
class Chkfld : public FloodingFixture {};

// The counter a row expects to go up by one, at most one for each call. kNone stands for a call
// that must leave all three at zero, as with number 0 or 46, or with a known number whose selector
// has no text, such as 38 with IV2 = 4. The enum is unscoped so that the table can use the bare
// names. It is the test's own scale: its values are compared only with each other, not handed to
// CHKFLD.
enum Counter { kNone, kWarning, kError, kFatal };

TEST_F(Chkfld, TextsAndCounters) {
    struct Case {
        int number, iv1, iv2, iv3;
        double rv;
        Counter counter;
        std::vector<std::string> lines;  // what the message adds to the listing
        double rv2 = 0.0;
        const char* name = "";
    } cases[] = {
        {1, 0, 0, 0, 0.0, kWarning, {"", " *** WARNING *** FLOODING INVALID FOR STRUCTURE 3 - CARD IGNORED"}},
        {2, 40, 0, 0, 0.0, kError,
         {"", " *** ERROR *** - ONLY 40 MEMBERS MAY BE SPECIFIED FOR FREE FLOODING IN A SINGLE SEQUENCE,OTHERS IGNORED"}},
        {3, 17, 0, 0, 0.0, kError, {"", " **** ERROR **** MEMBER NUMBER   17 IS NOT A TUBE - ELEMENT IGNORED", " "}},
        {4, 100, 0, 0, 0.0, kFatal, {"", " **** ERROR **** MAXIMUM NUMBER OF100 FLOOD SEQUENCES EXCEEDED"}},
        {5, 3, 2, 0, 0.0, kError,
         {"", " **** ERROR **** FLOODING SEQUENCE  3 EXPECTED - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER  2"}},
        {6, 0, 0, 0, 0.0, kError, {"", " **** ERROR **** NODE NUMBERS ABOVE DO NOT CORRESPOND TO ANY DEFINED ELEMENT"}},
        {7, 200, 0, 0, 0.0, kError, {"", " **** ERROR **** MAXIMUM NUMBER OF FLOODED MEMBERS EXCEEDED. MAXIMUM=  200"}},
        {8, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** UNRECOGNISED TIME/FLOWRATE INDICATOR ON ELEMENT   12.SPECIFIY TIME/FLOW OR LEAVE"
              " BLANK FOR CONSTANT FLOODED VOLUME"}},
        {9, 12, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** FINAL TIME FOR FLOODING CHANGE EXCEEDS TOTAL TIME ON ELEMENT   12. FINAL"
              " PERCENTAGE WILL NOT BE ACHIEVED."}},
        {10, 12, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** INITIAL TIME FOR FLOODING CHANGE EXCEEDS TOTAL TIME ON ELEMENT   12. ONLY"
              " INITIAL FLOOD VOLUME WILL BE USED."}},
        {11, 20000, 0, 0, 0.0, kError,
         {"", " **** ERROR **** CANNOT CREATE DEFAULT FLOOD DENSITY NUMBER OF MATERIAL GROUPS EXCEEDED.MAXIMUM=20000"}},
        {12, 12, 0, 0, 10.0, kWarning,
         {"", " **** WARNING **** FLOOD DENSITY ON ELEMENT   12 IS GREATER THAN TOLERANCE PERCENTAGE OF      10.0"}},
        {13, 12, 7, 0, 0.0, kError,
         {"", " **** ERROR **** GEOMETRIC GROUP NUMBER    7 DOES NOT CORRESPOND TO THE ELEMENT TYPE ON ELEMENT"
              " NUMBER   12"}},
        {14, 12, 0, 5, 0.0, kError, {"", " **** ERROR **** NODE AT FLOOD VALVE WALL OMITTED ON ELEMENT NUMBER   12"}},
        {14, 12, 5, 0, 0.0, kError, {"", " **** ERROR **** NODE AT FLOOD VALVE PIPE OMITTED ON ELEMENT NUMBER   12"}},
        // Both nodes 0: two lines, one error (the deck reader never asks for it).
        {14, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** NODE AT FLOOD VALVE WALL OMITTED ON ELEMENT NUMBER   12", "",
          " **** ERROR **** NODE AT FLOOD VALVE PIPE OMITTED ON ELEMENT NUMBER   12"}},
        {15, 12, 0, 5, 0.0, kError, {"", " **** ERROR **** NODE AT VENT VALVE WALL OMITTED ON ELEMENT NUMBER   12"}},
        {15, 12, 5, 0, 0.0, kError, {"", " **** ERROR **** NODE AT VENT VALVE PIPE OMITTED ON ELEMENT NUMBER   12"}},
        {16, 4, 0, 0, 0.0, kError,
         {"", " **** ERROR ****,UNRECOGNISED VALVE TYPE ON OPVL/CLVL CARD NUMBER    4. SPECIFY FLD/VNT"}},
        {17, 250, 0, 0, 0.0, kError, {"", " **** ERROR **** NUMBER OF OPVL/CLVL CARDS EXCEEDED. MAXIMUM=  250"}},
        {18, wordToInt("ABCD"), wordToInt("E"), 3, 0.0, kError,
         {"", " **** ERROR **** VALVE NAME -ABCDE- ON OPVL/CLVL CARD NUMBER   3 DOES NOT EXIST"}},
        {19, 3, 1, 0, 0.0, kWarning,
         {"", " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   3 IS BEFORE START OF SIMULATION TIME. VALVE OPEN"
              " AT START OF SIMULATION"}},
        {19, 3, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   3 IS BEFORE START OF SIMULATION TIME. VALVE"
              " CLOSED AT START OF SIMULATION"}},
        {20, 3, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER   3 IS GREATER THAN THE SIMULATION TIME. CARD IGNORED"}},
        {21, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** FINAL TIME FOR FLOODING CHANGE MUST BE GREATER THAN INITIAL FLOOD TIME ON ELEMENT"
              " NUMBER   12"}},
        {22, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** PERCENTAGE FLOODED MUST BE GREATER THAN ZERO ON ELEMENT NUMBER   12"}},
        {23, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** PERCENTAGE FLOODED MUST BE LESS THAN 100 ON ELEMENT NUMBER   12"}},
        {24, 14, 12, 0, 2.5, kWarning,
         {"", " **** WARNING **** ELEMENTS MAKING UP A SUPERMEMBER SHOULD BE INLINE OR MULTIPLE FREE SURFACES"
              " COULD RESULT.",
          "                   ELEMENT NUMBER   12 MAKES AN ANGLE OF   2.500 DEGREES WITH ELEMENT NUMBER   14"}},
        {25, 14, 12, 0, 0.003, kWarning,
         {"", " **** WARNING **** ELEMENTS MAKING UP A SUPERMEMBER MUST JOIN AT THE ENDS WITH NO GAPS. THE GAP"
              " BETWEEN ELEMENT NUMBER   12 AND",
          "                   ELEMENT NUMBER   14 IS   0.003"}},
        {26, 9, 0, 0, 0.1697, kWarning,
         {"", " **** WARNING **** DENSITY OF GAS FOR MATERIAL GROUP    9 CORRECTED TO THE MINIMUM DENSITY OF   0.170"}},
        {27, 0, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** GAS PUMPING FLOW RATES COULD PRODUCE EXCESSIVE VELOCITIES FOR THE VALVE DIAMETER"
              " GIVEN"}},
        {28, 0, 0, 0, 0.0, kNone, {}},
        {29, 0, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** GAS PUMPING PRESSURE FOR VTUB ELEMENTS IS IGNORED WHEN THE FLOW RATE IS SPECIFIED"}},
        {30, 3, 0, 0, 0.0, kError,
         {"", " **** ERROR **** VALVE OPEN/CLOSE TIMES MUST BE INPUT IN CHRONOLOGICAL ORDER. OPEN/CLOSE CARD   3"
              " IGNORED"}},
        {31, 7, 0, 0, 0.0, kError, {"", " **** ERROR **** STRUCTURE NUMBER    7 INVALID FOR FLOODING - CARD IGNORED"}},
        {32, 12, 0, 0, 0.0, kError,
         {"", " **** ERROR **** SUPERMEMBER TUBE ON ELEMENT   12 HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"}},
        {33, 12, 1, 0, 0.0, kError, {"", " **** ERROR **** FLOODED MEMBER ON ELEMENT   12 HAS NO INTERNAL VOLUME"}},
        {33, 12, 2, 0, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER ON ELEMENT   12 HAS A FLOOD DENSITY NOT ABOVE ZERO"}},
        {33, 12, 3, 0, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER ON ELEMENT   12 HAS A VALVE OF ZERO DIAMETER"}},
        {34, 12, 2, 1, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER   12 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1: NO ELEMENT OF"
              " STRUCTURE 2 USES THEM",
          "                 IN A LAUNCH STRUCTURE 2 IS THE BARGE AND STRUCTURE 1 THE JACKET: GIVE IT STRUCTURE 1 OR"
          " NODES OF STRUCTURE 2"}},
        // The trailing barge takes no flooded members: the only way out is the nodes.
        {34, 12, 1, 3, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER   12 OF STRUCTURE 1 LIES BETWEEN NODES OF STRUCTURE 3: NO ELEMENT OF"
              " STRUCTURE 1 USES THEM",
          "                 STRUCTURE 3, THE TRAILING BARGE, TAKES NO FLOODED MEMBERS: GIVE IT NODES OF STRUCTURE 1"}},
        // A flotation checks only the barge's members that option STR1 passes over.
        {34, 12, 2, 1, 1.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER   12 OF STRUCTURE 2 LIES BETWEEN NODES OF STRUCTURE 1: NO ELEMENT OF"
              " STRUCTURE 2 USES THEM",
          "                 IN THIS FLOTATION OF THE JACKET ALONE (OPTION STR1) STRUCTURE 2 IS THE BARGE: GIVE IT"
          " STRUCTURE 1 OR NODES OF STRUCTURE 2"}},
        {34, 12, 0, 1, 0.0, kNone, {}},
        // A structure the run does not have: the jacket and barge made one, or a model without it.
        {35, 5, 2, 1, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER    5 NAMES STRUCTURE 2: THE JACKET AND BARGE FLOAT AS ONE BODY,"
              " STRUCTURE 1, IN THIS RUN",
          "                 GIVE IT STRUCTURE 1, WHETHER IT IS A TANK OF THE BARGE OR A MEMBER OF THE JACKET"}},
        {35, 5, 2, 0, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER    5 NAMES STRUCTURE 2, WHICH THIS RUN DOES NOT HAVE: ITS MODEL HAS NO"
              " STRUCTURE 2",
          "                 GIVE IT THE STRUCTURE OF THE ELEMENTS AT ITS NODES, OR THE MODEL STRUCTURE 2 (NSE2 CARDS)"}},
        {35, 5, 3, 0, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER    5 NAMES STRUCTURE 3, WHICH THIS RUN DOES NOT HAVE: ITS MODEL HAS NO"
              " STRUCTURE 3",
          "                 GIVE IT THE STRUCTURE OF THE ELEMENTS AT ITS NODES: STRUCTURE 3, THE TRAILING BARGE, TAKES NO"
          " FLOODED MEMBERS"}},
        // On a barge of tracks only there is no tank of the barge to name.
        {35, 5, 3, 2, 0.0, kError,
         {"", " **** ERROR **** FLOODED MEMBER    5 NAMES STRUCTURE 3: THE JACKET AND BARGE FLOAT AS ONE BODY,"
              " STRUCTURE 1, IN THIS RUN",
          "                 GIVE IT STRUCTURE 1: THE BARGE OF THIS RUN IS ITS TRACKS ALONE"}},
        {36, 3, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    3 FLOODED MEMBERS OF THE"
              " BARGE ARE PASSED OVER"}},
        {36, 1, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):    1 FLOODED MEMBER OF THE"
              " BARGE IS PASSED OVER"}},
        {37, 1, 0, 0, 48033.8, kWarning,
         {"", " **** WARNING **** THE RESTART FILE'S    1 FLOODED MEMBER HOLDS WATER OF WEIGHT 4.8034E+04: THIS RESTART"
              " 2 WITHOUT OPTION CONF",
          "                   AND WITHOUT A DECK 13 LEAVES IT BEHIND AND GOES ON WITH NO FLOODED MEMBERS. OPTION CONF"
          " KEEPS IT"}},
        // A valve-flooded member's card, named by its element and member (a blank name
        // shows none), the field and its value.
        {38, 94, 1, 4, -1.0E5, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS PUMPING PRESSURE OF GEOMETRY    4"
              " IS BELOW ZERO: -1.0000E+05"},
         0.0, "LEG1 "},
        {38, 94, 2, 4, -0.5, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94: THE GAS VOLUME FLOW RATE OF GEOMETRY    4 IS BELOW ZERO:"
              " -5.0000E-01"},
         0.0, "     "},
        {38, 94, 3, 4, -10.0, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEGAB): THE INITIAL GAS CONTENT (PER CENT OF ONE"
              " ATMOSPHERE) IS BELOW ZERO: -1.0000E+01"},
         0.0, "LEGAB"},
        {38, 94, 4, 4, -1.0, kNone, {}},
        {39, 94, 1, 4, 1.0E20, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS PUMPING PRESSURE OF GEOMETRY    4 IS "
              " 1.0000E+20, ABOVE THE LIMIT OF  1.0133E+07 (100 ATMOSPHERES)"},
         1.0133E7, "LEG1"},
        {39, 94, 2, 4, 2.0E3, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS VOLUME FLOW RATE OF GEOMETRY    4 IS "
              " 2.0000E+03, ABOVE THE LIMIT OF  1.0000E+03 (VOLUME UNITS PER SECOND)"},
         1.0E3, "LEG1"},
        {40, 94, 2, 4, 3.0, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE VENT VALVE DIAMETER OF GEOMETRY    4, "
              " 3.0000E+00, IS WIDER THAN THE MEMBER'S BORE,  2.5000E+00"},
         2.5, "LEG1"},
        {41, 94, 1, 961, 7.0, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE FLOOD VALVE'S WALL NODE   961 LIES "
              " 7.0000E+00 BEYOND THE MEMBER'S END, ALONG ITS AXIS",
          "                 A VALVE'S WALL NODE LIES BETWEEN THE ENDS OF ITS MEMBER (OF ITS SUPERMEMBER'S TUBES)"},
         0.0, "LEG1"},
        {42, 94, 0, 4, 1.6, kWarning,
         {"", " **** WARNING **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS PUMPING PRESSURE OF GEOMETRY    4, "
              " 1.6000E+00, IS BELOW ONE ATMOSPHERE,  1.0133E+05",
          "                   THE PUMP DELIVERS ONLY INTO GAS BELOW ITS PRESSURE: A PUMPING PRESSURE IS ABSOLUTE, IN"
          " THE PRESSURE UNITS OF THE RUN"},
         101330.0, "LEG1"},
        {43, 94, 0, 4, 0.0, kWarning,
         {"", " **** WARNING **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): GEOMETRY    4 GIVES A GAS PUMP, BUT THE"
              " MEMBER HAS NO VENT VALVE",
          "                   THE PUMP DELIVERS THROUGH THE VENT VALVE: WITHOUT ONE IT HAS NOWHERE TO DELIVER AND PUMPS"
          " NOTHING"},
         0.0, "LEG1"},
        {44, 15, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** THE RESTART 2 TAKES THE FLOODING FROM THE RESTART FILE (OPTION CONF):   15 DECK 13"
              " CARDS ARE PASSED OVER",
          "                   ITS FLOODED MEMBERS, THEIR WATER AND THEIR VALVE EVENTS ARE THOSE OF THE RUN THAT WROTE"
          " THE FILE"}},
        {44, 1, 0, 0, 0.0, kWarning,
         {"", " **** WARNING **** THE RESTART 2 TAKES THE FLOODING FROM THE RESTART FILE (OPTION CONF):    1 DECK 13"
              " CARD IS PASSED OVER",
          "                   ITS FLOODED MEMBERS, THEIR WATER AND THEIR VALVE EVENTS ARE THOSE OF THE RUN THAT WROTE"
          " THE FILE"}},
        // Just over the limit, each figure with the digits that tell it from the other;
        // 17 significant digits at most, which tell any two apart.
        {39, 94, 2, 4, 1000.01, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS VOLUME FLOW RATE OF GEOMETRY    4 IS "
              " 1.00001E+03, ABOVE THE LIMIT OF  1.00000E+03 (VOLUME UNITS PER SECOND)"},
         1000.0, "LEG1"},
        {39, 94, 2, 4, std::nextafter(1000.0, 2000.0), kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS VOLUME FLOW RATE OF GEOMETRY    4 IS "
              " 1.0000000000000001E+03, ABOVE THE LIMIT OF  1.0000000000000000E+03 (VOLUME UNITS PER SECOND)"},
         1000.0, "LEG1"},
        {40, 94, 1, 4, 2.50001, kError,
         {"", " **** ERROR **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE FLOOD VALVE DIAMETER OF GEOMETRY    4, "
              " 2.50001E+00, IS WIDER THAN THE MEMBER'S BORE,  2.50000E+00"},
         2.5, "LEG1"},
        {42, 94, 0, 4, 101000.0, kWarning,
         {"", " **** WARNING **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): THE GAS PUMPING PRESSURE OF GEOMETRY    4, "
              " 1.0100E+05, IS BELOW ONE ATMOSPHERE,  1.0133E+05",
          "                   THE PUMP DELIVERS ONLY INTO GAS BELOW ITS PRESSURE: A PUMPING PRESSURE IS ABSOLUTE, IN"
          " THE PRESSURE UNITS OF THE RUN"},
         101325.4, "LEG1"},
        // A per cent of water beyond 0 to 100 on a card of the kind IV3 names.
        {45, 94, 1, wordToInt("VTUB"), 0.0, kWarning,
         {"", " **** WARNING **** VTUB CARD OF ELEMENT   94 (MEMBER LEG1): PERCENTAGE FLOODED GREATER THAN 100 PER CENT"
              " - REDUCED TO 100"},
         0.0, "LEG1"},
        {45, 310, 2, wordToInt("CTUB"), 0.0, kWarning,
         {"", " **** WARNING **** CTUB CARD OF ELEMENT  310: PERCENTAGE FLOODED LESS THAN 0 PER CENT - RAISED TO 0"}},
        {45, 1, 0, 0, 0.0, kNone, {}},
        {46, 1, 0, 0, 0.0, kNone, {}},
        {0, 1, 0, 0, 0.0, kNone, {}},
    };
    // All rows run inside one test, and the checks in the body are EXPECT ones, which record a
    // failure and go on. A wrong text in message 3 therefore doesn't hide a wrong counter in
    // message 40. The order of the rows carries no meaning as long as each pass starts from the
    // reset, so a new wording can go next to its relatives or at the end.
    for (const Case& c : cases) {
        // Adds the message number to each failure reported until the end of this pass, since the
        // line of the failing check is the same for every row. The number alone doesn't single out
        // a row where it is repeated: 39 occurs four times, and there the printed expected lines
        // tell which one failed.
        SCOPED_TRACE(c.number);
        // The fixture's set-up runs once for the whole test, not once a row, so the reset has to
        // be made here. The checks below expect 0 or 1, which holds only if the counters start
        // each pass at zero: messages 1 and 9 are both warnings, and without a reset NWARN would
        // stand at 2 by the second of them.
        fresh();
        // Taken after the reset, so that whatever the reset does to the listing falls before the
        // mark, and before the call, so that the first blank line of a message counts as added.
        // Working from a mark means the listing needn't be empty at this point.
        const std::size_t before = listing().size();
        // The integers mean something different for each message. In 24, IV1 = 14 and IV2 = 12
        // come out in reverse, element 12 being named first; in 18 the first two are the words
        // "ABCD" and "E", printed as ABCDE. Others only choose the wording: IV2 of 19 gives open
        // for 1 and closed for 0, and RV = 1.0 turns the advice of 34 to the flotation. In 39, RV
        // 1000.01 against RV2 1000.0 needs five decimals, since with four both would read
        // 1.0000E+03.
        CHKFLD(0, c.number, c.iv1, c.iv2, c.iv3, c.rv, c.rv2, c.name);
        // Held in a named vector because the slice below takes both its begin and its end from it,
        // and two iterators form a range only if they belong to the same container.
        const std::vector<std::string> all = listing();
        // With 5 lines before the call and 7 after it, this keeps the last 2. It relies on the
        // listing only growing during the call: a shorter one would put the start of the range
        // past its end. The cast is there because iterator offsets are signed while size() is not.
        const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        // Compares the whole vectors, so a missing line, an extra one or a changed order fails
        // just as a wrong character does. For the kNone rows the expected vector is empty, which
        // makes this the check that nothing at all was printed.
        EXPECT_EQ(added, c.lines);
        // Each of the three checks also demands 0 when another counter is expected, so a message
        // counted twice or under two headings fails.
        EXPECT_EQ(NWARN, c.counter == kWarning ? 1 : 0);
        // The counter can't be read off the text: message 4 prints "**** ERROR ****" yet must
        // leave this one at 0 and raise NFATAL. It counts calls and not lines, so message 14 with
        // both nodes 0 prints two errors and still gives 1.
        EXPECT_EQ(IOUNIT.NERROR, c.counter == kError ? 1 : 0);
        // Message 4 is the one row that expects 1 here; all the others guard against an ordinary
        // error or warning being raised to a fatal one.
        EXPECT_EQ(IOUNIT.NFATAL, c.counter == kFatal ? 1 : 0);
    }
}

}  // namespace
}  // namespace osk::floodtest
