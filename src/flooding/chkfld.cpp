/*
 * Turns a message number and a few values into lines on the listing and one step of a run-wide
 * counter. CHKFLD chooses both the text and the severity in a single switch, and small helpers
 * build the texts that several numbers share: omitted valve nodes, the member's name in brackets,
 * and figures that must be told apart from a limit. Nothing is returned, so the lasting effect for
 * the run is in NWARN, NERROR and NFATAL. An unknown number, or a selector that a case rejects,
 * ends the call before anything is printed or counted.
 */
#include "flooding/chkfld.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Severity is kept apart from the text: a case of CHKFLD sets it and one call at the end of the
// switch does the counting. None is for a known number that leaves the counters as they are.
enum class Counter { None, Warning, Error, Fatal };

// Adds one per message, however many lines the message took. The switch has no default label, so a
// compiler that checks enumerations can point out a new severity that has no case here.
void count(Counter c) {
    switch (c) {
        case Counter::Warning: ++NWARN; break;
        case Counter::Error: ++IOUNIT.NERROR; break;
        case Counter::Fatal: ++IOUNIT.NFATAL; break;
        case Counter::None: break;
    }
}

// The valve-node messages 14 and 15: a line for each node that is 0.
void omittedNodes(int lp, const char* valve, int element, int wall, int pipe) {
    // Both nodes go through the same wording, so the table pairs each node number with the word
    // that names it, wall first.
    const struct {
        int node;
        const char* part;
    } nodes[] = {{wall, "WALL"}, {pipe, "PIPE"}};
    for (const auto& n : nodes) {
        // A node other than 0 was given and needs no line. With wall 0 and pipe 12 just the WALL
        // line prints; with both 0 two lines print, yet CHKFLD still counts one error for the
        // call.
        if (n.node != 0) continue;
        rf::writeLine(lp, "");
        rf::write(lp, "(5A,I5)",
                  {" **** ERROR **** NODE AT ", valve, " VALVE ", n.part, " OMITTED ON ELEMENT NUMBER", element});
    }
}

// The member a valve-flooded member's card makes, as messages 38-43 name it:
// " (MEMBER name)" or nothing for a blank name.
std::string memberOf(std::string_view name) {
    // Trailing blanks are cut so that the closing bracket follows the name directly: "LEG1    "
    // gives " (MEMBER LEG1)". Blanks before or inside the name stay.
    const std::size_t end = name.find_last_not_of(' ');
    // Covers an empty name, which is the default of NAME, as well as one of blanks. Without this
    // return, end + 1 would wrap round to 0 and the text would show brackets with no name in them.
    if (end == std::string_view::npos) return {};
    return " (MEMBER " + std::string(name.substr(0, end + 1)) + ")";
}

// The pump's fields come from the member's geometry, the gas content from its card.
const char* const kValueFields[] = {"THE GAS PUMPING PRESSURE OF GEOMETRY", "THE GAS VOLUME FLOW RATE OF GEOMETRY",
                                    "THE INITIAL GAS CONTENT (PER CENT OF ONE ATMOSPHERE)"};
// Indexed by the valve selector less 1, so 1 gives FLOOD and 2 gives VENT. Messages 40 and 41
// check the selector before they index.
const char* const kValves[] = {"FLOOD", "VENT"};

// The exponent form, 1P,Ew.d with one blank before the figure, in which a value and
// the bound it passes print apart: E12.4, or as many more decimals as the two figures
// need to differ (16 at most, which tell any two values apart).
std::string apartForm(double value, double bound) {
    // The loop has no end condition of its own; the return at 16 decimals ends it. For 100.00004
    // against 100, four to six decimals print both as 1.00... and the same exponent, while seven
    // give 1.0000004E+02 against 1.0000000E+02, so the result is E15.7.
    for (int d = 4;; ++d) {
        char form[32];
        // The width is the decimals plus 8: one for the blank, one for a sign, two for the leading
        // digit and the point, and four for an exponent such as E+02.
        std::snprintf(form, sizeof form, "E%d.%d", d + 8, d);
        // Returned without a comparison, so two equal values also end the loop. It also means the
        // widest figure written below has 15 decimals and 23 characters, which fits the
        // 24-character buffers.
        if (d == 16) return form;
        const std::string figure = std::string("(1P,") + form + ")";
        char a[24], b[24];
        // Blanks first, so that a position the write leaves untouched is the same in both buffers
        // and cannot count as a difference.
        std::memset(a, ' ', sizeof a);
        std::memset(b, ' ', sizeof b);
        rf::writeText(std::span<char>(a, static_cast<std::size_t>(d + 8)), figure, {value});
        rf::writeText(std::span<char>(b, static_cast<std::size_t>(d + 8)), figure, {bound});
        // The printed characters are compared, not the numbers, because the reader of the listing
        // sees just the rounded figures. The buffers carry no terminating null, hence the explicit
        // length.
        if (std::memcmp(a, b, static_cast<std::size_t>(d + 8)) != 0) return form;
    }
}

// Messages 38 and 39: the card, the field and its value, and the limit it passes
// (none: below zero).
void valueField(int lp, int element, std::string_view name, int field, int geometry, double value,
                const double* limit) {
    // Large enough for the longest field name, and for a shorter one followed by the geometry
    // number.
    char text[96];
    // The gas content comes from the member's card and not from a geometry, so no geometry number
    // follows its name. The other two use field - 1 as the index, and the caller must have checked
    // that field lies in 1 to 3.
    if (field == 3)
        std::snprintf(text, sizeof text, "%s", kValueFields[2]);
    else
        std::snprintf(text, sizeof text, "%s%5d", kValueFields[field - 1], geometry);
    const char* const head = " **** ERROR **** VTUB CARD OF ELEMENT";
    const std::string member = memberOf(name) + ": ";
    // Below zero there is no second figure to tell the value from, so the plain E12.4 is enough.
    if (limit == nullptr) {
        rf::write(lp, "(A,I5,3A,1P,E12.4)", {head, element, member, text, " IS BELOW ZERO:", value});
        return;
    }
    // One form serves both figures, so they print with the same number of decimals and can be
    // compared digit by digit.
    const std::string form = apartForm(value, *limit);
    // The scale factor 1P is given once and, as in Fortran formats, stays in force for the second
    // figure as well.
    rf::write(lp, "(A,I5,3A,1P," + form + ",A," + form + ",A)",
              {head, element, member, text, " IS", value, ", ABOVE THE LIMIT OF", *limit,
               field == 2 ? " (VOLUME UNITS PER SECOND)" : " (100 ATMOSPHERES)"});
}

}  // namespace

// Each case follows the same order: check its selector if the text is indexed by it, set the
// severity if it is not an error, print a blank line, then print the text. The meaning of IV1 to
// IV3 changes from case to case, so a new call has to be matched to the format of its own number.
void CHKFLD(int /*IDUM*/, int IMSG, int IV1, int IV2, int IV3, double RV, double RV2, std::string_view NAME) {
    const int lp = IOUNIT.LPRINT;
    // Error is the default, so a case that does not set the counter raises NERROR. A new warning
    // has to set it explicitly.
    Counter counter = Counter::Error;
    auto blank = [lp] { rf::writeLine(lp, ""); };
    switch (IMSG) {
        case 1:
            counter = Counter::Warning;
            blank();
            rf::writeLine(lp, " *** WARNING *** FLOODING INVALID FOR STRUCTURE 3 - CARD IGNORED");
            break;
        case 2:
            blank();
            rf::write(lp, "(A,I3,2A)",
                      {" *** ERROR *** - ONLY", IV1, " MEMBERS MAY BE SPECIFIED",
                       " FOR FREE FLOODING IN A SINGLE SEQUENCE,OTHERS IGNORED"});
            break;
        case 3:
            blank();
            rf::write(lp, "(A,I5,A)", {" **** ERROR **** MEMBER NUMBER", IV1, " IS NOT A TUBE - ELEMENT IGNORED"});
            rf::writeLine(lp, " ");
            break;
        case 4:
            // The only case here that raises NFATAL instead of NERROR or NWARN.
            counter = Counter::Fatal;
            blank();
            rf::write(lp, "(A,I3,2A)", {" **** ERROR **** MAXIMUM NUMBER OF", IV1, " FLOOD", " SEQUENCES EXCEEDED"});
            break;
        case 5:
            blank();
            rf::write(lp, "(A,I3,2A,I3)",
                      {" **** ERROR **** FLOODING SEQUENCE", IV1, " EXPECTED",
                       " - AS SPECIFIED IN DECK 10/ANALYSIS NUMBER", IV2});
            break;
        case 6:
            blank();
            rf::writeLine(lp, " **** ERROR **** NODE NUMBERS ABOVE DO NOT CORRESPOND TO ANY DEFINED ELEMENT");
            break;
        case 7:
            blank();
            rf::write(lp, "(2A,I5)",
                      {" **** ERROR **** MAXIMUM NUMBER OF FLOODED MEMBERS", " EXCEEDED. MAXIMUM=", IV1});
            break;
        case 8:
            blank();
            rf::write(lp, "(2A,I5,2A)",
                      {" **** ERROR **** UNRECOGNISED TIME/FLOWRATE INDICATOR", " ON ELEMENT", IV1,
                       ".SPECIFIY TIME/FLOW OR LEAVE BLANK", " FOR CONSTANT FLOODED VOLUME"});
            break;
        case 9:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(2A,I5,2A)",
                      {" **** WARNING **** FINAL TIME FOR FLOODING CHANGE", " EXCEEDS TOTAL TIME ON ELEMENT", IV1,
                       ". FINAL", " PERCENTAGE WILL NOT BE ACHIEVED."});
            break;
        case 10:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(2A,I5,2A)",
                      {" **** WARNING **** INITIAL TIME FOR FLOODING CHANGE", " EXCEEDS TOTAL TIME ON ELEMENT", IV1,
                       ". ONLY INITIAL", " FLOOD VOLUME WILL BE USED."});
            break;
        case 11:
            blank();
            rf::write(lp, "(2A,I5)",
                      {" **** ERROR **** CANNOT CREATE DEFAULT FLOOD DENSITY",
                       " NUMBER OF MATERIAL GROUPS EXCEEDED.MAXIMUM=", IV1});
            break;
        case 12:
            counter = Counter::Warning;
            blank();
            // RV is the tolerance percentage itself, printed with one decimal, not the density
            // that went beyond it.
            rf::write(lp, "(A,I5,2A,F10.1)",
                      {" **** WARNING **** FLOOD DENSITY ON ELEMENT", IV1, " IS",
                       " GREATER THAN TOLERANCE PERCENTAGE OF", RV});
            break;
        case 13:
            blank();
            // The values print in the reverse of their argument order: IV2 is the geometric group
            // and IV1 the element.
            rf::write(lp, "(A,I5,2A,I5)",
                      {" **** ERROR **** GEOMETRIC GROUP NUMBER", IV2, " DOES NOT",
                       " CORRESPOND TO THE ELEMENT TYPE ON ELEMENT NUMBER", IV1});
            break;
        case 14:
            // No blank line here, because the helper puts one before each line it prints. IV2 is
            // the wall node and IV3 the pipe node.
            omittedNodes(lp, "FLOOD", IV1, IV2, IV3);
            break;
        case 15:
            omittedNodes(lp, "VENT", IV1, IV2, IV3);
            break;
        case 16:
            blank();
            rf::write(lp, "(2A,I5,A)",
                      {" **** ERROR ****,UNRECOGNISED VALVE TYPE ON OPVL/CLVL", " CARD NUMBER", IV1,
                       ". SPECIFY FLD/VNT"});
            break;
        case 17:
            blank();
            rf::write(lp, "(2A,I5)", {" **** ERROR **** NUMBER OF OPVL/CLVL CARDS EXCEEDED.", " MAXIMUM=", IV1});
            break;
        case 18: {
            blank();
            // The name has five characters and a word holds four, so the fifth comes from the
            // first character of a second word. The added null makes it a string that the A format
            // can print; a name "VALV1" arrives as "VALV" and "1".
            const char fifth[2] = {intToWord(IV2).data()[0], '\0'};
            rf::write(lp, "(5A,I4,A)",
                      {" **** ERROR **** VALVE NAME -", intToWord(IV1), fifth, "- ON OPVL/CLVL", " CARD NUMBER", IV3,
                       " DOES NOT EXIST"});
            break;
        }
        case 19:
            counter = Counter::Warning;
            blank();
            // IV2 just chooses the wording: 1 says that the valve is open at the start, and any
            // other value says that it is closed.
            rf::write(lp, "(A,I4,2A)",
                      {" **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER", IV1,
                       IV2 == 1 ? " IS BEFORE START OF SIMULATION TIME. VALVE OPEN AT"
                                : " IS BEFORE START OF SIMULATION TIME. VALVE CLOSED AT",
                       " START OF SIMULATION"});
            break;
        case 20:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(A,I4,A)",
                      {" **** WARNING **** TIME ON OPVL/CLVL CARD NUMBER", IV1,
                       " IS GREATER THAN THE SIMULATION TIME. CARD IGNORED"});
            break;
        case 21:
            blank();
            rf::write(lp, "(3A,I4)",
                      {" **** ERROR **** FINAL TIME FOR FLOODING CHANGE",
                       " MUST BE GREATER THAN INITIAL FLOOD TIME ON ELEMENT", " NUMBER ", IV1});
            break;
        case 22:
            blank();
            rf::write(lp, "(2A,I4)",
                      {" **** ERROR **** PERCENTAGE FLOODED MUST BE GREATER", " THAN ZERO ON ELEMENT NUMBER ", IV1});
            break;
        case 23:
            blank();
            rf::write(lp, "(2A,I4)",
                      {" **** ERROR **** PERCENTAGE FLOODED MUST BE LESS", " THAN 100 ON ELEMENT NUMBER ", IV1});
            break;
        case 24:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(3A)",
                      {" **** WARNING **** ELEMENTS MAKING UP A SUPERMEMBER",
                       " SHOULD BE INLINE OR MULTIPLE FREE SURFACES COULD", " RESULT."});
            // Continues the warning above, indented 18 columns to stand under its text. Element
            // IV2 is named first and IV1 last, with the angle RV between them; the two lines count
            // as one warning.
            rf::write(lp, "(18X,A,I5,A,F8.3,A,I5)",
                      {" ELEMENT NUMBER", IV2, " MAKES AN ANGLE OF", RV, " DEGREES WITH ELEMENT NUMBER", IV1});
            break;
        case 25:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(3A,I5,A)",
                      {" **** WARNING **** ELEMENTS MAKING UP A SUPERMEMBER",
                       " MUST JOIN AT THE ENDS WITH NO GAPS. THE GAP BETWEEN", " ELEMENT NUMBER", IV2, " AND"});
            // Finishes the sentence that the line above leaves open at "AND": the gap between
            // elements IV2 and IV1 is RV.
            rf::write(lp, "(18X,A,I5,A,F8.3)", {" ELEMENT NUMBER", IV1, " IS", RV});
            break;
        case 26:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(A,I5,A,F8.3)",
                      {" **** WARNING **** DENSITY OF GAS FOR MATERIAL GROUP", IV1,
                       " CORRECTED TO THE MINIMUM DENSITY OF", RV});
            break;
        case 27:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(3A)",
                      {" **** WARNING **** GAS PUMPING FLOW RATES COULD",
                       " PRODUCE EXCESSIVE VELOCITIES FOR THE VALVE DIAMETER", " GIVEN"});
            break;
        case 28:
            // A known number with no text. Setting None keeps the default from raising NERROR for
            // it.
            counter = Counter::None;
            break;
        case 29:
            counter = Counter::Warning;
            blank();
            rf::write(lp, "(2A)",
                      {" **** WARNING **** GAS PUMPING PRESSURE FOR VTUB",
                       " ELEMENTS IS IGNORED WHEN THE FLOW RATE IS SPECIFIED"});
            break;
        case 30:
            blank();
            rf::write(lp, "(2A,I4,A)",
                      {" **** ERROR **** VALVE OPEN/CLOSE TIMES MUST BE INPUT",
                       " IN CHRONOLOGICAL ORDER. OPEN/CLOSE CARD", IV1, " IGNORED"});
            break;
        case 31:
            blank();
            rf::write(lp, "(A,I5,A)",
                      {" **** ERROR **** STRUCTURE NUMBER", IV1, " INVALID FOR FLOODING - CARD IGNORED"});
            break;
        case 32:
            blank();
            rf::write(lp, "(A,I5,A)",
                      {" **** ERROR **** SUPERMEMBER TUBE ON ELEMENT", IV1,
                       " HAS NO MASTER ON ITS STRUCTURE - CARD IGNORED"});
            break;
        case 33: {
            static const char* const kReasons[] = {" HAS NO INTERNAL VOLUME", " HAS A FLOOD DENSITY NOT ABOVE ZERO",
                                                   " HAS A VALVE OF ZERO DIAMETER"};
            // IV2 indexes the reasons, so it is checked before the blank line; a value outside 1
            // to 3 then leaves neither a stray blank line nor a counted error.
            if (IV2 < 1 || IV2 > 3) return;
            blank();
            rf::write(lp, "(A,I5,A)", {" **** ERROR **** FLOODED MEMBER ON ELEMENT", IV1, kReasons[IV2 - 1]});
            break;
        }
        case 34: {
            // A launch's flooded member between nodes that only elements of another
            // structure use, with what the structures are.
            if (IV2 < 1 || IV2 > 3 || IV3 < 1 || IV3 > 3) return;
            blank();
            static const char* const kBodies[] = {"THE JACKET", "THE BARGE", "THE TRAILING BARGE"};
            rf::write(lp, "(A,I5,A,I2,A,I2,A,I2,A)",
                      {" **** ERROR **** FLOODED MEMBER", IV1, " OF STRUCTURE", IV2, " LIES BETWEEN NODES OF STRUCTURE",
                       IV3, ": NO ELEMENT OF STRUCTURE", IV2, " USES THEM"});
            // Tested before RV, because advice to give the member structure 3 would be of no use:
            // that structure takes no flooded members. The advice is therefore to change the nodes
            // and nothing else.
            if (IV3 == 3) {
                rf::write(lp, "(17X,A,I2)",
                          {"STRUCTURE 3, THE TRAILING BARGE, TAKES NO FLOODED MEMBERS: GIVE IT NODES OF STRUCTURE",
                           IV2});
            } else if (RV == 1.0) {
                // Only the barge's members that option STR1 passes over are checked in a flotation.
                rf::write(lp, "(17X,A,I2,A,I2,A,I2)",
                          {"IN THIS FLOTATION OF THE JACKET ALONE (OPTION STR1) STRUCTURE", IV2,
                           " IS THE BARGE: GIVE IT STRUCTURE", IV3, " OR NODES OF STRUCTURE", IV2});
            } else {
                // The launch wording offers both cures. With IV2 2 and IV3 1 it reads that
                // structure 2 is the barge and structure 1 the jacket, and asks for structure 1 or
                // for nodes of structure 2.
                rf::write(lp, "(17X,A,I2,3A,I2,3A,I2,A,I2)",
                          {"IN A LAUNCH STRUCTURE", IV2, " IS ", kBodies[IV2 - 1], " AND STRUCTURE", IV3, " ",
                           kBodies[IV3 - 1], ": GIVE IT STRUCTURE", IV3, " OR NODES OF STRUCTURE", IV2});
            }
            break;
        }
        case 35:
            // A flooded member of a structure the run does not have.
            blank();
            // IV3 tells why the structure is absent. 1 and 2 mean that jacket and barge have
            // become one body, so the cure is to name structure 1; any other value means that the
            // model has no such structure.
            if (IV3 == 1 || IV3 == 2) {
                // A flotation of the jacket on its barge; IV3 2: a barge of tracks only, without tanks.
                rf::write(lp, "(A,I5,A,I2,A)",
                          {" **** ERROR **** FLOODED MEMBER", IV1, " NAMES STRUCTURE", IV2,
                           ": THE JACKET AND BARGE FLOAT AS ONE BODY, STRUCTURE 1, IN THIS RUN"});
                rf::write(lp, "(17X,A)",
                          {IV3 == 1 ? "GIVE IT STRUCTURE 1, WHETHER IT IS A TANK OF THE BARGE OR A MEMBER OF THE JACKET"
                                    : "GIVE IT STRUCTURE 1: THE BARGE OF THIS RUN IS ITS TRACKS ALONE"});
            } else {
                rf::write(lp, "(A,I5,A,I2,A,I2)",
                          {" **** ERROR **** FLOODED MEMBER", IV1, " NAMES STRUCTURE", IV2,
                           ", WHICH THIS RUN DOES NOT HAVE: ITS MODEL HAS NO STRUCTURE", IV2});
                // The other branch suggests adding the structure to the model, which would not
                // help for structure 3, as it takes no flooded members.
                if (IV2 == 3)
                    rf::writeLine(lp, "                 GIVE IT THE STRUCTURE OF THE ELEMENTS AT ITS NODES: STRUCTURE 3, "
                                      "THE TRAILING BARGE, TAKES NO FLOODED MEMBERS");
                else
                    rf::write(lp, "(17X,A,I2,A,I1,A)",
                              {"GIVE IT THE STRUCTURE OF THE ELEMENTS AT ITS NODES, OR THE MODEL STRUCTURE", IV2, " (NSE",
                               IV2, " CARDS)"});
            }
            break;
        case 36:
            counter = Counter::Warning;
            blank();
            // IV1 is a count here, not an element number, and it also decides between the singular
            // and the plural wording.
            rf::write(lp, "(A,I5,A)",
                      {" **** WARNING **** THE ANALYSIS TAKES THE JACKET ALONE (OPTION STR1):", IV1,
                       IV1 == 1 ? " FLOODED MEMBER OF THE BARGE IS PASSED OVER"
                                : " FLOODED MEMBERS OF THE BARGE ARE PASSED OVER"});
            break;
        case 37:
            // A continuation that leaves the water of the restart file's flooded members behind.
            counter = Counter::Warning;
            blank();
            // The weight prints in E11.4, one column narrower than the other figures, which leaves
            // a single column before a positive value.
            rf::write(lp, "(A,I5,A,1P,E11.4,A)",
                      {" **** WARNING **** THE RESTART FILE'S", IV1,
                       IV1 == 1 ? " FLOODED MEMBER HOLDS WATER OF WEIGHT" : " FLOODED MEMBERS HOLD WATER OF WEIGHT", RV,
                       ": THIS RESTART 2 WITHOUT OPTION CONF"});
            rf::writeLine(lp, "                   AND WITHOUT A DECK 13 LEAVES IT BEHIND AND GOES ON WITH NO FLOODED "
                              "MEMBERS. OPTION CONF KEEPS IT");
            break;
        case 38:
            // A value no member can have.
            if (IV2 < 1 || IV2 > 3) return;
            blank();
            // The null limit selects the "below zero" wording in valueField.
            valueField(lp, IV1, NAME, IV2, IV3, RV, nullptr);
            break;
        case 39:
            // A value too large for the run to carry to its end.
            if (IV2 < 1 || IV2 > 3) return;
            blank();
            // Passes the address of the parameter RV2, which is valid for the length of the call;
            // valueField does not keep it.
            valueField(lp, IV1, NAME, IV2, IV3, RV, &RV2);
            break;
        case 40:
            if (IV2 < 1 || IV2 > 2) return;
            blank();
            // apartForm gives the same form both times, so diameter and bore have equal decimals.
            // A diameter of 0.500001 in a bore of 0.5 would read 5.0000E-01 twice with E12.4;
            // E13.5 shows 5.00001E-01 against 5.00000E-01.
            rf::write(lp, "(A,I5,4A,I5,A,1P," + apartForm(RV, RV2) + ",A," + apartForm(RV, RV2) + ")",
                      {" **** ERROR **** VTUB CARD OF ELEMENT", IV1, memberOf(NAME), ": THE ", kValves[IV2 - 1],
                       " VALVE DIAMETER OF GEOMETRY", IV3, ",", RV, ", IS WIDER THAN THE MEMBER'S BORE,", RV2});
            break;
        case 41:
            if (IV2 < 1 || IV2 > 2) return;
            blank();
            // IV3 is the wall node's number here, not a geometry's, and RV is the distance past
            // the member's end. No limit is shown, so the plain E12.4 is enough.
            rf::write(lp, "(A,I5,4A,I6,A,1P,E12.4,A)",
                      {" **** ERROR **** VTUB CARD OF ELEMENT", IV1, memberOf(NAME), ": THE ", kValves[IV2 - 1],
                       " VALVE'S WALL NODE", IV3, " LIES", RV, " BEYOND THE MEMBER'S END, ALONG ITS AXIS"});
            rf::writeLine(lp, "                 A VALVE'S WALL NODE LIES BETWEEN THE ENDS OF ITS MEMBER (OF ITS "
                              "SUPERMEMBER'S TUBES)");
            break;
        case 42:
            // A pump that can deliver only into gas below one atmosphere.
            counter = Counter::Warning;
            blank();
            // RV2 is one atmosphere in the units of the run. A pressure just short of it gets more
            // decimals, so that the line does not show the same figure on both sides of "BELOW".
            rf::write(lp, "(A,I5,2A,I5,A,1P," + apartForm(RV, RV2) + ",A," + apartForm(RV, RV2) + ")",
                      {" **** WARNING **** VTUB CARD OF ELEMENT", IV1, memberOf(NAME),
                       ": THE GAS PUMPING PRESSURE OF GEOMETRY", IV3, ",", RV, ", IS BELOW ONE ATMOSPHERE,", RV2});
            rf::writeLine(lp, "                   THE PUMP DELIVERS ONLY INTO GAS BELOW ITS PRESSURE: A PUMPING "
                              "PRESSURE IS ABSOLUTE, IN THE PRESSURE UNITS OF THE RUN");
            break;
        case 43:
            counter = Counter::Warning;
            blank();
            // IV2 is not read here, so this case has no selector to check.
            rf::write(lp, "(A,I5,2A,I5,A)",
                      {" **** WARNING **** VTUB CARD OF ELEMENT", IV1, memberOf(NAME), ": GEOMETRY", IV3,
                       " GIVES A GAS PUMP, BUT THE MEMBER HAS NO VENT VALVE"});
            rf::writeLine(lp, "                   THE PUMP DELIVERS THROUGH THE VENT VALVE: WITHOUT ONE IT HAS "
                              "NOWHERE TO DELIVER AND PUMPS NOTHING");
            break;
        case 44:
            // A continuation with option CONF, which takes the flooding from the restart file.
            counter = Counter::Warning;
            blank();
            // IV1 counts the deck 13 cards passed over, and 1 takes the singular wording.
            rf::write(lp, "(A,I5,A)",
                      {" **** WARNING **** THE RESTART 2 TAKES THE FLOODING FROM THE RESTART FILE (OPTION CONF):", IV1,
                       IV1 == 1 ? " DECK 13 CARD IS PASSED OVER" : " DECK 13 CARDS ARE PASSED OVER"});
            rf::writeLine(lp, "                   ITS FLOODED MEMBERS, THEIR WATER AND THEIR VALVE EVENTS ARE THOSE "
                              "OF THE RUN THAT WROTE THE FILE");
            break;
        case 45:
            // A member's per cent of water beyond 0 to 100, taken as the nearer of the two.
            if (IV2 < 1 || IV2 > 2) return;
            counter = Counter::Warning;
            blank();
            // IV3 carries the kind of card as a four-character word, which intToWord turns back
            // into text.
            rf::write(lp, "(2A,A,I5,2A)",
                      {" **** WARNING **** ", intToWord(IV3), " CARD OF ELEMENT", IV1, memberOf(NAME),
                       IV2 == 1 ? ": PERCENTAGE FLOODED GREATER THAN 100 PER CENT - REDUCED TO 100"
                                : ": PERCENTAGE FLOODED LESS THAN 0 PER CENT - RAISED TO 0"});
            break;
        // Returns instead of breaking, so that an unknown number does not reach the count below
        // with the default severity of Error.
        default:
            return;
    }
    // Reached by the cases that end in break. A case that returns early skips it, which keeps the
    // counters in step with what the cases accept.
    count(counter);
}

}  // namespace osk
