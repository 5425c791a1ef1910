/*
 * Keeps five tables of numbered messages and prints them through a small template renderer. An
 * entry point packs its arguments into a Values, picks the table entry with find, writes the text
 * line by line with writeText and, except for the solver messages, passes the severity to count.
 * The tables are constant; calls share the counters in IOUNIT and WARNCT, the line buffer in
 * writeText and the launch-event hook. The units in IOUNIT must be set before a message is raised.
 */
#include "jobcontrol/catalogues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>
#include <string>

#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Decides which counter count raises; Comment and None raise nothing. It need not agree with the
// wording of a text: the solver entries say ERROR but are all None.
enum class Severity : unsigned char { None, Comment, Warning, Error, Fatal };

// One numbered text.  The text is a sequence of lines separated by '\n' (a leading
// '\n' is an empty line first) holding these fields:
//   {a:6}   value a as an integer right-aligned in 6 characters (asterisks when it
//           does not fit)          {a:w}  value a as a 4-character word
//   {b:ch}  value b as one character          {a:ord}  1ST, 2ND or 3RD by a
//   {r:F12.4}  the real value with that edit  {@33}   blanks up to column 33
//   {?a}    at the start of a line: the line is written only when a > 0
// A variant entry (selector 'a', 'b' or 'c') is taken when that value equals
// selectValue; kAnyOther matches every other value.  A null text prints nothing.
constexpr int kNoSelect = -1000000;
constexpr int kAnyOther = -1000001;

// The tables fill this by position, so a new member belongs at the end with a default; anywhere
// else it would shift the entries that give a selector, debugCopy or event.
struct Message {
    int number;
    Severity severity;
    const char* text;
    char selector = 0;
    int selectValue = kNoSelect;
    bool debugCopy = false;     // copied to the debug unit when c >= 1
    // Looked at by MSGANL alone. It uses the same fields as text but is rendered as a single line,
    // so it must not contain '\n'.
    const char* event = nullptr;  // launch event recorded before the text is printed
};

// The entry points fill this by position as a, b, c, r. MSGINP and SOLMSG take no c and pass 0, so
// a {?c} line in their tables would not be written.
struct Values {
    int a = 0, b = 0, c = 0;
    double r = 0.0;
    int pick(char name) const { return name == 'a' ? a : name == 'b' ? b : c; }
};

// ------------------------------------------------------------------ texts

constexpr const char* kVersionList = "4.0,5.0,6.0,6.4,7.0,7.1,7.2,8.1,";

// MSGIDF prints the banner, so these texts start directly with their column field. Number 19 is a
// comment for a = 1 and fatal for another a. In number 24 each RPN line depends on its own value:
// a = 1, b = 0, c = 3 prints the heading, the rule and the lines for RPN1 and RPN3.
constexpr Message kInputFormat[] = {
    {1, Severity::Fatal, "{@33} JOB CARD MISSING/KEYWORD JOB MISPLACED"},
    {2, Severity::Fatal, "{@33} UNRECOGNISED PROGRAM SPECIFIED ON JOB CARD." " SPECIFY - DEZEVE/ZIDIV/DUMVO"},
    {3, Severity::Fatal, "{@33} PROGRAM TYPE OMITTED ON JOB CARD." " SPECIFY - DEZEVE/ZIDIV/DUMVO"},
    {4, Severity::Fatal, "{@33} PROGRAM VERSION NOT RECOGNISED ON JOB CARD." " SPECIFY - {versions}\n"
                         "{@38}(DEFAULT = {lastversion})"},
    {5, Severity::Error, "{@33} DEFAULT UNITS NOT RECOGNISED ON JOB CARD." " SPECIFY - ENGLISH/METRIC.(DEFAULT=ENGLISH)"},
    {6, Severity::Fatal, "{@33} FOR -4.1- FORMAT DATA THE FIRST CARD IS THE" " -JOB- CARD"},
    {7, Severity::Comment, "{@33} GRAPHICS DEVICE NOT SPECIFIED. DEFAULT USED" " - " "{a:w}" "{b:w}"},
    {8, Severity::Fatal, "{@33} NO DATA CARDS FOUND - PROGRAM HALTED"},
    {9, Severity::Comment, "{@33} THE CARDS BELOW ARE RELATED TO THE PREVIOUS" " ANALYSIS\n "},
    {10, Severity::Comment, "{@33} THE CARDS BELOW ARE UNRELATED TO THE CURRENT" " ANALYSIS\n "},
    {11, Severity::Error, "{@33} THE CARDS BELOW HAVE BEEN INPUT IN THE WRONG" " ORDER OR HAVE BEEN POSITIONED INCORRECTLY\n "},
    {12, Severity::Error, "{@33} KEY WORD ON THE CARD(S) BELOW IS UNRECOGNISED\n "},
    {13, Severity::Fatal, "{@33} COORDINATE CARDS MISSING - PROGRAM HALTED"},
    {14, Severity::Fatal, "{@33} ELEMENTS FOR STRUCTURE 1 MISSING - PROGRAM HALTED"},
    {15, Severity::Fatal, "{@33} ELEMENTS FOR STRUCTURE 2 MISSING - PROGRAM HALTED"},
    {16, Severity::Fatal, "{@33} MATERIAL PROPERTIES MISSING - PROGRAM HALTED"},
    {17, Severity::Fatal, "{@33} GEOMETRIC PROPERTIES MISSING - PROGRAM HALTED"},
    {18, Severity::Fatal, "{@33} TIME INTEGRATION PARAMETERS FOR DEZEVE ANALYSIS" " MISSING (TIME CARD) - PROGRAM HALTED"},
    {19, Severity::Comment, "{@33} ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS - LINEAR " "STFFNESS CHECK IN OPERATION", 'a', 1},
    {19, Severity::Fatal, "{@33} ANALYSIS UNDEFINED FOR ZIDIV ANALYSIS (EQON CARD)" " - PROGRAM HALTED", 'a', kAnyOther},
    {20, Severity::Fatal, "{@33} MODEL FOR DUMVO PLOTS UNDEFINED - PROGRAM HALTED"},
    {21, Severity::Fatal, "{@33} PLOTS UNDEFINED FOR DUMVO MODEL VISULISATION" " - PROGRAM HALTED"},
    {22, Severity::Warning, "{@33} UNKNOWN ENTRY  " "{a:w}" "  ON OPTIONS CARD." "  ENTRY SKIPPED."},
    {23, Severity::Warning, "{@33} THE CONF OPTION CAN ONLY BE USED WITH DEZEVE VERS" "ION 6.4 ONWARDS ON RESTART STAGE 2.OPTION IGNORED"},
    {24, Severity::Error, "{@33} ERRONEOUS ROCKER ARM INPUT (RPNx CARDS)\n"
                          "{@34}---------------------------------------\n"
                          "{?a}{@34}RPN{a:1} CARD IS MISSING OR HAS INCORRECT DATA\n"
                          "{?b}{@34}RPN{b:1} CARD IS MISSING OR HAS INCORRECT DATA\n"
                          "{?c}{@34}RPN{c:1} CARD IS MISSING OR HAS INCORRECT DATA"},
};

constexpr const char* kAlreadyDefined = " - ALREADY DEFINED FROM FEM FILE OR EARLIER IN THIS INPUT";

// These texts carry their own ERROR or WARNING banner, as MSGINP adds none. Numbers 32 and 33
// choose the wording by b: 0 for the card, 1 or 2 for a restart file. Their null-text variant
// matters: another b then prints nothing and counts one warning, whereas without that entry find
// would return null and MSGINP would fall back to message 1 and count a fatal error.
constexpr Message kInputData[] = {
    {1, Severity::Fatal, " **** ERROR - HAVING INCLUDED A REST OPTION A RESTART CARD MUST FOLLOW"},
    {2, Severity::Fatal, " **** ERROR - COORDINATE NUMBER {a:6} EXCEEDS MAXIMUM ({b:6}) - INTERPRETATION OF THIS CARD TERMINATED"},
    {3, Severity::Fatal, " **** ERROR - DECK HEADER NOT RECOGNISED {a:w} OR {b:w} EXPECTED - PROGRAM HALTED"},
    {4, Severity::Fatal, " **** ERROR - UNRECOGNISED CODE {a:w} IN ELEMENT CARD{b:6}\n"
                         "{@15} IN MAIN STRUCTURE ELEMENT DECK.  ONLY BEAM TUBE " " ELEMENTS MAY BE SPECIFIED.\n"
                         "{@15} CARD IGNORED"},
    {5, Severity::Fatal, " **** ERROR - FAILURE IN DECODING BRACKET NUMBER {a:2} ON THE CARD BELOW - THIS CARD IGNORED"},
    {6, Severity::Fatal, " **** ERROR - ALLOWABLE NUMBER OF ELEMENTS EXCEEDED" " - MAXIMUM = {a:5}"},
    {7, Severity::Fatal, " **** ERROR - ALLOWABLE NUMBER OF MATERIAL GROUPS EXCEEDED - MAXIMUM = {a:5}"},
    {8, Severity::Fatal, " **** ERROR - UNRECOGNISED GEOMETRIC CODE ON CARD {a:6} BELOW - THIS CARD IGNORED"},
    {9, Severity::Fatal, " **** ERROR - ALLOWABLE NUMBER OF GEOMETRIC GROUPS" " EXCEEDED - MAXIMUM = {a:6}"},
    {10, Severity::Fatal, "**** ERROR - UNRECOGNISED CODE {a:w} IN DECK {b:3}"},
    {11, Severity::Fatal, " **** ERROR - UNRECOGNISED CODE IN ELEMENT NUMBER {a:5} IN ELEMENT DECK{b:5} - THE CARD BELOW IS IGNORED"},
    {12, Severity::Fatal, " **** ERROR - THE {a:ord} JOINT REFERENCED BY ELEMENT NUMBER {b:5} IS UNDEFINED."},
    {13, Severity::Fatal, " **** ERROR - THE MATERIAL REFERENCED BY ELEMENT NUMBER{a:5} IS UNDEFINED."},
    {14, Severity::Fatal, " **** ERROR - THE GEOMETRY REFERENCED BY ELEMENT NUMBER{a:6} IS UNDEFINED."},
    {15, Severity::Fatal, " **** ERROR - THE ELEMENT TYPE DOES NOT CORRESPOND TO" " THE GEOMETRIC ELEMENT TYPE FOR ELEMENT NUMBER {a:5}"},
    {16, Severity::Fatal, " **** ERROR - UNRECOGNISED CARD HEADER {a:w} ON THE" " CARD BELOW"},
    {17, Severity::Fatal, " **** ERROR - DEZEVE CARD {a:w} IS MISSING" " - PROGRAM HALTED"},
    {18, Severity::Fatal, " **** ERROR - IN DEZEVE TRACK SPECIFICATION {a:1}/{b:1} - SEE USERS MANUAL - PROGRAM HALTED"},
    {19, Severity::Fatal, " **** ERROR - STRUCTURE {a:2} FOR CRANE HOOK {b:3} DOES NOT EXIST"},
    {20, Severity::Fatal, " **** ERROR - NO END ON {a:w} CARD"},
    {21, Severity::Fatal, " **** ERROR - PROFILE NOT DEFINED IN ASCENDING ORDER"},
    {22, Severity::Fatal, " **** ERROR - MANY CURRENT PROFILES DEFINED, (MAX = 25)"},
    {23, Severity::Fatal, " **** ERROR - MFILES CARD EXPECTED AFTER THE RESTART" " CARD IF THE MFILE OPTION IS USED."},
    {24, Severity::Fatal, " **** ERROR - BARGE WIDTH ZERO - ABORT"},
    {25, Severity::Warning, " **** WARNING - IN APPLYING REYNOLDS NUMBER DEPENDENT" " DRAG TO ALL TUBE MEMBERS\n"
                            " COEFFICIENTS OF DRAG ARE OVERWRITTEN"},
    {26, Severity::Error, " **** ERROR - ONLY TUBE ELEMENT ALLOWED AS STRUCTURAL" " ELEMENTS - ELEMENT IGNORED"},
    {27, Severity::Error, " **** ERROR - MAXIMUM ALLOWABLE NUMBER OF NODES EXCEEDED - MAXIMUM = {a:5}"},
    {28, Severity::Error, " **** ERROR - GEOMETRY CONTINUATION CARD OUT OF POSITION - CARD IGNORED"},
    {29, Severity::Error, " **** ERROR - {a:w} ELEMENTS HAVE NO CONTINUATION" " CARDS - CARD IGNORED"},
    {30, Severity::Error, " **** ERROR - UNRECOGNISED GEOMETRIC CODE ON CARD {a:6} ABOVE - THIS CARD IGNORED"},
    {31, Severity::Error, " **** ERROR - NON-EXISTANT GEOMETRIC GROUP NUMBER {a:6} FOUND ON CONTINUATION CARD"},
    {32, Severity::Warning, " **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH" " UNITS CHOSEN (FLPR CARD)", 'b', 0},
    {32, Severity::Warning, " **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH" " UNITS CHOSEN (RESTART 1 FILE)", 'b', 1},
    {32, Severity::Warning, " **** WARNING - DENSITY OF WATER NOT CONSISTENT WITH" " UNITS CHOSEN (RESTART 2 FILE)", 'b', 2},
    {32, Severity::Warning, nullptr, 'b', kAnyOther},
    {33, Severity::Warning, " **** WARNING - ACCELERATION DUE TO GRAVITY NOT" " CONSISTENT WITH UNITS CHOSEN (ACCG CARD)", 'b', 0},
    {33, Severity::Warning, " **** WARNING - ACCELERATION DUE TO GRAVITY NOT" " CONSISTENT WITH UNITS CHOSEN (RESTART 1 FILE)", 'b', 1},
    {33, Severity::Warning, " **** WARNING - ACCELERATION DUE TO GRAVITY NOT" " CONSISTENT WITH UNITS CHOSEN (RESTART 2 FILE)", 'b', 2},
    {33, Severity::Warning, nullptr, 'b', kAnyOther},
    {34, Severity::Warning, " **** WARNING - VALVE LOSS COEFFICIENT TOO LOW - DEFAULT USED"},
    {35, Severity::Fatal, " **** ERROR **** GRAPHICS DEVICE {a:w}{b:w} NOT RECOGNIZED - ABORT"},
    {36, Severity::Warning, " **** WARNING - EXISTANT GEOMETRIC GROUP NUMBER {a:6}{already}"},
    {37, Severity::Warning, " **** WARNING - EXISTANT MATERIAL GROUP NUMBER {a:6}{already}"},
    {38, Severity::Warning, " **** WARNING - EXISTANT NODE NUMBER {a:6}{already}"},
    {39, Severity::Warning, " **** WARNING - EXISTANT ELEMENT NUMBER {a:6}{already}"},
};

// Number 7 is found but neither prints nor counts. The values 0, kNoSelect repeat the defaults
// only to reach debugCopy, which marks numbers 2 to 5 for the debug unit.
constexpr Message kSystem[] = {
    {1, Severity::Fatal, "  CALCWN FAILED TO CONVERGE"},
    {2, Severity::Fatal, " **** SYSTEM ERROR **** SLING STIFFNESS SINGULAR FOR" " COMBINATION{a:3} SLING GROUP{b:3}", 0, kNoSelect, true},
    {3, Severity::Fatal, " **** SYSTEM ERROR **** SLING FAILED TO CONVERGE FOR" " COMBINATION{a:3} SLING GROUP{b:3}", 0, kNoSelect, true},
    {4, Severity::Fatal, "\n *** SYSTEM LOGIC ERROR 1.1 *** IN CKCONV.ICONV={a:3}", 0, kNoSelect, true},
    {5, Severity::Fatal, "\n *** SYSTEM LOGIC ERROR **** DIFFERENT RECORD LENGTHS" " IN FWTABS.MNLREC={a:5} MXLREC={b:5}", 0, kNoSelect, true},
    {6, Severity::Fatal, "\n **** SYSTEM LOGIC ERROR 1.1 **** IN RDINCP.EXPECTED" " RECORD{a:4} - FOUND RECORD{b:4}"},
    {7, Severity::None, nullptr},
    {8, Severity::Fatal, "\n **** TECHNICAL LOGIC BREAKDOWN **** - HLDISC 1 - ELEM" "ENT={a:5}"},
    {9, Severity::Fatal, "\n **** TOTAL CARD COUNT LOGIC ERROR **** - IN REFORM"},
    {10, Severity::Fatal, "\n **** SYSTEM LOGIC ERROR 1.1 **** IN RC5.UNRECOGNISED" " CARD CODE IN 7-10 -{a:w}-"},
    {11, Severity::Fatal, "\n **** SYSTEM LOGIC ERROR 1.1 **** IN CFVTUB." " CONVERGENCE FAILURE IN FINDING FREE SURFACE"},
    {12, Severity::Fatal, "\n **** SYSTEM LOGIC ERROR 1.2 **** IN CFVTUB." " FAILED TO INSERT NEW VOLUME FOR ELEM NO.{a:5}"},
    {13, Severity::Fatal, "\n **** SYSTEM LOGIC ERROR 1.3 **** IN CFVTUB." " VOLUME TO INSERT TOO CLOSE TO EXISTING VOLUME{a:5}.DIFF(N)={r:F12.4}"},
    {14, Severity::Fatal, "\n **** SYSTEM ERROR 1.1 **** IN LWTABS. CURRENT BUFFER" " SIZE OF 2500 EXCEEDED.GRAPHICS ABORTED." " NEW LARGER BUFFER BLOCK REQUIRED"},
    {15, Severity::Warning, "\n **** SYSTEM WARNING 1.1 **** IN RC12. NO DEFAULT" " LOAD TOLERANCES FOR THE CURRENT UNITS. ZERO USED"},
};

// The argument must be a string literal, because adjacent literals are joined at compile time and
// the entry keeps a plain pointer to the result.
#define OSK_ENTRAPPED_SURFACE(which)                                                        \
    "\n **** ANALYSIS WARNING **** FREE SURFACE OF ENTRAPPED" " TUBE{a:5} CUTS " which      \
    " DISC - APPROXIMATE SOLUTION" " USED"
#define OSK_GAS_VELOCITY(which)                                                             \
    "\n **** ANALYSIS WARNING **** " which " VALVE GAS VELOCITY" " ON MEMBER {a:w}{b:ch} EXCEEDS MACH .5 WHEN LOSS" \
    " COEFFICIENTS ARE NOT CONSTANT"

// Here c selects variants (4, 18, 26), is shown as a structure number (22) and switches the debug
// copy. No entry with debugCopy set also selects on c or shows it; keep it so, or asking for the
// copy would change the text.
constexpr Message kAnalysis[] = {
    {1, Severity::Warning, "\n **** ANALYSIS WARNING **** HYDROSTATIC FORCES" " ZERO.STRUCTURE OUT OF WATER OR BALLASTED TO NEUTRAL" " EQUILIBRIUM"},
    {2, Severity::Warning, " **** WARNING **** PERCENTAGE FLOODED GREATER" " THAN 100 PER CENT - REDUCED TO 100"},
    {3, Severity::Fatal, "\n **** ANALYSIS ERROR **** ITERATION FAILED TO CONVERGE" " IN{a:5} ITERATIONS. FINAL NORMALISED ERROR={r:1PE8.1}", 0, kNoSelect, true},
    {4, Severity::Warning, "\n **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS ZERO." " MOVEMENT IS MAXIMUM ALLOWABLE({r:F8.3}) IN DIRECTION" " OF OUT OF BALANCE FORCE", 'c', kAnyOther},
    {4, Severity::Warning, "\n **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS ZERO." " MOVEMENT({r:F8.3}) IN DIRECTION" " OF OUT OF BALANCE FORCE", 'c', 2},
    {5, Severity::Warning, "\n **** ANALYSIS WARNING **** HEAVE(Z) STIFFNESS NEGATIVE.  CONVERGENCE CAN BE ADVERSLY AFFECTED."},
    {6, Severity::Fatal, "\n **** ANALYSIS ERROR **** BALLAST VALVE FOR ENTRAPPED" " AIR IS AT THE UPPER END OF THE TUBE - ELEMENT{a:5}", 0, kNoSelect, true},
    {7, Severity::Fatal, "\n **** ANALYSIS ERROR **** BALLAST TUBE USING ENTRAPPED" " AIR IS NEAR HORIZONTAL - ELEMENT{a:5}", 0, kNoSelect, true},
    {8, Severity::Warning, OSK_ENTRAPPED_SURFACE("LOWER")},
    {9, Severity::Warning, OSK_ENTRAPPED_SURFACE("UPPER")},
    {10, Severity::Fatal, "\n **** ERROR **** TO MANY DECK 10 S\n"},
    {11, Severity::Comment, "\n **** ANALYSIS COMMENT **** NO TABULATION GRAPHICS" " FOR LESS THAN 3 RECORDS", 0, kNoSelect, true},
    {12, Severity::Fatal, "\n **** ANALYSIS ERROR **** ALLOWABLE NUMBER OF RECORDS" " EXCEEDED - MAXIMUM ={a:4}", 0, kNoSelect, true},
    {13, Severity::Warning, "\n **** ANALYSIS WARNING **** STRUCTURE FULLY SUBMERGED"},
    {14, Severity::Warning, "\n **** ANALYSIS WARNING **** STRUCTURE IN CONTACT WITH" " SEA BED", 0, kNoSelect, false,
     "**** ANALYSIS WARNING **** STRUCTURE IN CONTACT WITH SEA BED"},
    {15, Severity::Fatal, "\n **** ANALYSIS ERROR **** MASKING TOO COMPLICATED - ABORT"},
    {16, Severity::Fatal, "\n **** ERROR **** MORE THAN TEN DIFFERENT DECK 10-S"},
    {17, Severity::Fatal, "\n **** ANALYSIS ERROR **** MEMBER TOO SHORT FOR TAMOR" " LOADING. NODES ARE-{a:5}{b:5}"},
    {18, Severity::Warning, OSK_GAS_VELOCITY("FLOOD"), 'c', 1},
    {18, Severity::Warning, OSK_GAS_VELOCITY("VENT"), 'c', 2},
    {18, Severity::Warning, nullptr, 'c', kAnyOther},
    {19, Severity::Warning, "\n **** ANALYSIS WARNING **** CURRENT ORIENTATION OF VALVE MEMBER {a:w}{b:ch} MAY CAUSE MULTIPLE FREE SURFACES"},
    {20, Severity::Warning, "\n **** ANALYSIS WARNING **** CANNOT START PUMPING ON VALVE MEMBER {a:w}{b:ch} - FLOOD VALVE CLOSED"},
    {21, Severity::Warning, "\n **** ANALYSIS WARNING **** NEUTRAL/UNSTABLE MODES MEAN" " THAT THE STRUCTURE CAN MOVE FREELY IN THAT MODE WITH" " THE SLIGHTEST FORCE"},
    {22, Severity::Warning, "\n **** ANALYSIS WARNING **** INSUFFICIENT STIFFNESS IN {a:w}{b:w} STRUCTURE{c:2}. MOTION CONSTRAINED IN THIS DIR" "ECTION FOR THIS ITERATION"},
    {23, Severity::Comment, "\n **** ANALYSIS COMMENT **** HARD POINT NUMBER{a:4} AT" " NODE{b:6} HAS CONTACTED THE SEA BED\n ", 0, kNoSelect, false,
     "HARD POINT NUMBER {a:4} AT NODE{b:4} CONTACTED THE SEA BED"},
    {24, Severity::Comment, "\n **** ANALYSIS COMMENT **** HARD POINT NUMBER{a:4} AT" " NODE{b:6} HAS PULLED OUT OF THE SEA BED\n ", 0, kNoSelect, false,
     "HARD POINT NUMBER{a:4} AT NODE{b:4} PULLED OUT OF THE SEA BED"},
    {25, Severity::Fatal, "\n **** ANALYSIS ERROR **** FAILED TO FIND RECORD{a:5} ON DUMV BACKING FILE. LAST RECORD={b:5}"},
    {26, Severity::Warning, "\n **** ANALYSIS WARNING **** {a:w}{b:w} STIFFNESS INSUFFICIENT. MAXIMUM MOVEMENT({r:F8.3} DEG)" " IN DIRECTION OF OUT OF BALANCE MOMENT", 'c', 1},
    {26, Severity::Warning, "\n **** ANALYSIS WARNING **** {a:w}{b:w} STIFFNESS INSUFFICIENT. MOVEMENT({r:F8.3} DEG)" " IN DIRECTION OF OUT OF BALANCE MOMENT", 'c', kAnyOther},
};

#undef OSK_ENTRAPPED_SURFACE
#undef OSK_GAS_VELOCITY

// Each entry needs a text, since SOLMSG hands it to writeText unchecked. The severity has no
// effect here because SOLMSG does not call count.
constexpr Message kSolver[] = {
    {1, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** IN INTRPN. VAL .LE. 0"},
    {2, Severity::None, "\n **** SYSTEM ANALYSIS ERROR *** IN INTRPN.-VE RANGE VAL"},
    {3, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** IN INTRPN. NULL IRANGE"},
    {4, Severity::None, "\n **** SYSTEM ANALYSIS ERROR *** IN INTRPN. SCAN FAILED"},
    {5, Severity::None, "\n **** SYSTEM ERROR - PRINCIPLE MINORS ARE NOT NON-ZERO IN SOLVED,TRIANGULISATION ABANDONED LINE {a:6}"},
    {6, Severity::None, "\n **** SYSTEM ERROR - PRINCIPLE MINORS ARE NOT NON-ZERO IN SOLVEG, TRIANGULISATION ABANDONED"},
    {7, Severity::None, "\n **** MATRIX SINGULAR IN SOLVEM - ABORT ****"},
    {8, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** SCRATCH DISC UNIT" " NUMBER IS THE SAME AS I/P AND O/P UNIT NUMBERS IN" " ROUTINE TRANSD"},
    {9, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** LENGTH OF MAIN BUFFER" " SMALLER THAN THE NUMBER OF RECORDS IN ROUTINE TRANSD " "NREC={a:6}LBB={b:6}"},
    {10, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** NUMBER OF RECORDS ON " " DISC LESS THAN OR EQUAL TO ZERO IN ROUTINE TRANSD" " NREC={a:6}"},
    {11, Severity::None, "\n **** SYSTEM ANALYSIS ERROR **** LENGTH OF RECORDS ON " " DISC LESS THAN OR EQUAL TO ZERO IN ROUTINE TRANSD" " LENREC={a:6}"},
    {12, Severity::None, "\n **** SYSTEM ANALYSIS COMMENT **** BUFFER SIZE SMALL" " FOR SIZE OF FILE - READING FILE MORE THAN 100 TIMES" " ON UNIT NO{a:4}"},
    {13, Severity::None, "\n **** SYSTEM LOGIC ERROR **** NUMBER OF RECORDS O/P" " NOT EQUAL TO LENGTH OF ORIGINAL RECORDS IN TRANSD " " LENREC={a:6} NO OUT={b:6}"},
};

// ------------------------------------------------------------------ rendering

void appendInteger(std::string& out, int value, int width) {
    // Sixteen characters hold the longest 32-bit value, -2147483648 with its 11 characters, so
    // to_chars does not run out of room and its error code needs no test.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    const int n = static_cast<int>(res.ptr - buf);
    // The sign counts towards the width. With width 6, 123 becomes three blanks and 123, while
    // 1234567 becomes six asterisks, so the text after the field keeps its column either way.
    if (n > width)
        out.append(static_cast<std::size_t>(width), '*');
    else
        out.append(static_cast<std::size_t>(width - n), ' ').append(buf, static_cast<std::size_t>(n));
}

void appendReal(std::string& out, double value, std::string_view edit) {
    char buf[40];
    std::string fmt = "(" + std::string(edit) + ")";
    std::span<char> text(buf, sizeof buf);
    int width = 0;
    // The width is the number after the first F or E: 12 for F12.4 and 8 for 1PE8.1, where the
    // leading 1P is stepped over. Reading stops at the point. A width that cannot be read stays 0
    // and is raised to 1 by the clamp, which also keeps the span inside buf.
    std::from_chars(edit.data() + edit.find_first_of("FE") + 1, edit.data() + edit.size(), width);
    width = std::clamp(width, 1, static_cast<int>(sizeof buf));
    // A failed write leaves asterisks of the same width, as appendInteger does, so the rest of the
    // line stays in place.
    if (rf::writeText(text.first(static_cast<std::size_t>(width)), fmt, {value}) == rf::kOk)
        out.append(buf, static_cast<std::size_t>(width));
    else
        out.append(static_cast<std::size_t>(width), '*');
}

// Renders one field {name:form} of a template.
void appendField(std::string& out, std::string_view field, const Values& v) {
    // The named fields have to be tested before the general form: versions would otherwise be read
    // as value v with the form rsions.
    if (field == "versions") {
        out += kVersionList;
        return;
    }
    if (field == "lastversion") {
        std::string_view list(kVersionList);
        // Stepping back 4 from the end and keeping 3 characters gives 8.1. This needs kVersionList
        // to end in a three-character version and a comma, so add new versions in that shape.
        out += list.substr(list.size() - 4, 3);
        return;
    }
    if (field == "already") {
        out += kAlreadyDefined;
        return;
    }
    // Columns count from 1, so {@33} pads the line to 32 characters and the next one lands in
    // column 33. A line already that long is not cut. The size of out is the column only because
    // out holds the current line alone.
    if (field.front() == '@') {
        int column = 0;
        std::from_chars(field.data() + 1, field.data() + field.size(), column);
        if (static_cast<int>(out.size()) < column - 1) out.resize(static_cast<std::size_t>(column - 1), ' ');
        return;
    }
    const char name = field.front();
    const std::string_view form = field.substr(2);
    // Must come before pick, which answers any letter other than a and b with the integer c.
    if (name == 'r') {
        appendReal(out, v.r, form);
        return;
    }
    const int value = v.pick(name);
    if (form == "w") {
        out += intToWord(value).view();
    } else if (form == "ch") {
        out += intToWord(value)(1);
    } else if (form == "ord") {
        out += value == 2 ? "2ND" : value == 3 ? "3RD" : "1ST";
    } else {
        // A form that is no number leaves width at 0, and appendInteger then adds nothing at all.
        int width = 0;
        std::from_chars(form.data(), form.data() + form.size(), width);
        appendInteger(out, value, width);
    }
}

// Renders one template line; false when a {?x} condition leaves the line out.
bool renderLine(std::string_view line, const Values& v, std::string& out) {
    // The caller reuses the buffer; without the clear the new line would be added to the previous
    // one and the {@n} columns would be wrong.
    out.clear();
    if (line.starts_with("{?")) {
        // Zero and negative values drop the line. The caller must then write nothing, since an
        // empty out would otherwise appear as an empty line.
        if (v.pick(line[2]) <= 0) return false;
        line.remove_prefix(4);
    }
    // Each pass copies the plain text up to the next brace, renders the field and cuts both off.
    // For "RPN{a:1} CARD" with a = 2 the first pass adds RPN and 2, and the second adds the rest
    // and stops.
    while (!line.empty()) {
        std::size_t open = line.find('{');
        out.append(line.substr(0, open));
        if (open == std::string_view::npos) break;
        // Texts must close each brace: with no match, close would be npos, the cut below would
        // remove nothing and the loop would not end.
        std::size_t close = line.find('}', open);
        appendField(out, line.substr(open + 1, close - open - 1), v);
        line.remove_prefix(close + 1);
    }
    return true;
}

// Writes the text on the unit (and on a second unit when above 0).
void writeText(std::string_view text, const Values& v, int unit, int copyUnit = 0) {
    static std::string line;  // reused: a message repeated in a loop builds no text on the heap
    // Runs once more than there are '\n' characters, so a text without one still writes a line.
    // "\n ABC" writes an empty line and then " ABC"; a text ending in '\n' and a blank, such as
    // number 9 of the input format table, closes with a line holding one blank.
    while (true) {
        std::size_t nl = text.find('\n');
        if (renderLine(text.substr(0, nl), v, line)) {
            rf::writeLine(unit, line);
            if (copyUnit > 0) rf::writeLine(copyUnit, line);
        }
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

void count(Severity severity) {
    // Each severity is named and there is no default, so a compiler that checks enum switches can
    // point out one added later and not placed here.
    switch (severity) {
        case Severity::Fatal: ++IOUNIT.NFATAL; break;
        case Severity::Error: ++IOUNIT.NERROR; break;
        case Severity::Warning: ++WARNCT.NWARN; break;
        case Severity::Comment:
        case Severity::None: break;
    }
}

// The entry of a number, choosing among its variants; nullptr when there is none.
const Message* find(std::span<const Message> table, int number, const Values& v) {
    // Remembers the catch-all instead of returning it, so variants can stand in any order.
    // Analysis number 4 lists its catch-all first: with c = 2 the scan notes it, goes on and
    // returns the exact entry; with c = 1 it reaches the end and the catch-all is used.
    const Message* other = nullptr;
    for (const Message& m : table) {
        if (m.number != number) continue;
        if (m.selector == 0) return &m;
        if (m.selectValue == kAnyOther)
            other = &m;
        else if (v.pick(m.selector) == m.selectValue)
            return &m;
    }
    return other;
}

LaunchEventHook gLaunchEventHook = nullptr;

}  // namespace

// Copies at most four characters, so a longer word loses its tail and an empty one gives four
// blanks. The integer serves for comparing words and for intToWord; its numeric value depends on
// the byte order of the machine.
std::int32_t wordToInt(std::string_view word) {
    char bytes[4] = {' ', ' ', ' ', ' '};
    std::copy_n(word.data(), std::min<std::size_t>(4, word.size()), bytes);
    std::int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

FixedText<4> intToWord(std::int32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    return FixedText<4>(std::string_view(bytes, 4));
}

void MSGIDF(int number, int a, int b, int c, int /*unused*/) {
    const Values v{a, b, c};
    const Message* m = find(kInputFormat, number, v);
    // An unknown number becomes message 1 and so raises NFATAL instead of passing unnoticed. This
    // second lookup finds its entry because number 1 is in the table without a selector, which is
    // why m is used below without another test.
    if (m == nullptr) m = find(kInputFormat, 1, v);
    if (m->text != nullptr) {
        const int unit = IOUNIT.LPRINT;
        rf::writeLine(unit, "");
        rf::writeLine(unit, "");
        // Error and Fatal share one banner; only the counter raised at the end tells them apart.
        rf::writeLine(unit, m->severity == Severity::Warning   ? " **** INPUT DATA FORMAT WARNING ****"
                            : m->severity == Severity::Comment ? " **** INPUT DATA FORMAT COMMENT ****"
                                                               : " **** INPUT DATA FORMAT ERROR ****");
        rf::writeLine(unit, "");
        writeText(m->text, v, unit);
    }
    count(m->severity);
}

// MSGINP(32, 0, 1) picks the RESTART 1 FILE text and adds one to NWARN. With b = 5 the null-text
// variant is found, so the empty lines and the text are skipped and only the counter moves.
void MSGINP(int number, int a, int b) {
    const Values v{a, b, 0};
    const Message* m = find(kInputData, number, v);
    if (m == nullptr) m = find(kInputData, 1, v);
    if (m->text != nullptr) {
        rf::writeLine(IOUNIT.LPRINT, "");
        rf::writeLine(IOUNIT.LPRINT, "");
        writeText(m->text, v, IOUNIT.LPRINT);
    }
    count(m->severity);
}

void SYSMSG(int number, int a, int b, int c, double r) {
    const Values v{a, b, c, r};
    const Message* m = find(kSystem, number, v);
    if (m == nullptr) return;
    // Passing 0 as the second unit tells writeText to make no copy. Both conditions must hold:
    // number 6 is unmarked and stays on the listing alone even with c = 1.
    if (m->text != nullptr) writeText(m->text, v, IOUNIT.LPRINT, m->debugCopy && c >= 1 ? IOUNIT.LDEBUG : 0);
    count(m->severity);
}

void MSGANL(int /*category*/, int number, int a, int b, int c, double r) {
    const Values v{a, b, c, r};
    const Message* m = find(kAnalysis, number, v);
    if (m == nullptr) return;
    if (m->event != nullptr && gLaunchEventHook != nullptr) {
        // Separate from the line buffer in writeText, so a hook that itself prints a message does
        // not overwrite it. The string ends with this block, so a hook that keeps the text has to
        // copy it.
        std::string event;
        // The result can be ignored because no event text has a {?x} condition. Number 23 with a =
        // 3 and b = 12 gives "HARD POINT NUMBER    3 AT NODE  12 CONTACTED THE SEA BED".
        renderLine(m->event, v, event);
        gLaunchEventHook(event);
    }
    if (m->text != nullptr) writeText(m->text, v, IOUNIT.LPRINT, m->debugCopy && c >= 1 ? IOUNIT.LDEBUG : 0);
    count(m->severity);
}

void SOLMSG(int number, int unit, int a, int b) {
    if (unit <= 0) return;
    const Values v{a, b, 0};
    const Message* m = find(kSolver, number, v);
    // Number 1 is in the table without a selector, so m is not null when its text is written.
    if (m == nullptr) m = find(kSolver, 1, v);
    writeText(m->text, v, unit);
}

// There is one slot: a new hook replaces the earlier one, and null switches the recording off. A
// caller can read the present hook with launchEventHook first and put it back later.
void setLaunchEventHook(LaunchEventHook hook) { gLaunchEventHook = hook; }
LaunchEventHook launchEventHook() { return gLaunchEventHook; }

}  // namespace osk
