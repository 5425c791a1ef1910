// Modelling messages: header (messages 1-6), text, and the counter of the severity.
#include "model/modmsg.h"

#include <cmath>

#include "jobcontrol/catalogues.h"
#include "jobcontrol/runfiles.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Prints one numbered message on the listing and raises one counter for it. MODMSG first brings
// the number into 1-18, and that number then selects both the severity and the text. Messages 1-6
// share a numbered header block, while the others write their own lines from a switch, and 7-9 can
// gain a trailing line naming an element. The counter moves last, whichever path printed the text.
enum class Severity { Warning, Error, Fatal };

// Callers can depend on which counter moves: LDPROJ, for one, compares NERROR before and after its
// node lookups to see whether they failed.
void count(Severity s) {
    switch (s) {
        case Severity::Warning: ++NWARN; break;
        case Severity::Error: ++IOUNIT.NERROR; break;
        case Severity::Fatal: ++IOUNIT.NFATAL; break;
    }
}

// Entry n - 1 belongs to message n. The counter follows this table and not the printed word:
// messages 4, 5, 11 and 14-18 say ERROR in their text but count as fatal.
constexpr Severity kSeverity[18] = {
    Severity::Warning, Severity::Warning, Severity::Error, Severity::Fatal, Severity::Fatal,
    Severity::Error,   Severity::Error,   Severity::Error, Severity::Error, Severity::Warning,
    Severity::Fatal,   Severity::Warning, Severity::Warning, Severity::Fatal, Severity::Fatal,
    Severity::Fatal,   Severity::Fatal,   Severity::Fatal};

// The sixth entry is null because message 6 carries a node number and is written separately;
// MODMSG must test for 6 before it indexes this table.
const char* const kHeaderTexts[6] = {
    "                 LATERAL HYDROSTATIC FORCE IMBALANCE IN THE X DIRECTION IN THE FIXED REFERENCE AXIS SYSTEM",
    "                 LATERAL HYDROSTATIC FORCE IMBALANCE IN THE Y DIRECTION IN THE FIXED REFERENCE AXIS SYSTEM",
    "                 MAXIMUM NUMBER OF NODES EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION",
    "                 MAXIMUM NUMBER OF GEOMETRIC PROPERTIES EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION",
    "                 MAXIMUM NUMBER OF ELEMENTS EXCEEDED IN HYDRODYNAMIC BARGE ELEMENT GENERATION",
    nullptr};

// Indexed by n - 14, so message 14 names IXX, 15 IYY and 16 IZZ.
const char* const kInertiaAxis[3] = {"IXX", "IYY", "IZZ"};

}  // namespace

void MODMSG(int ICTX, int N, int A3, int A4, int A5, double R, std::string_view NAME) {
    static constexpr char kContext[4] = {' ', 'L', 'F', 'P'};
    const int lp = IOUNIT.LPRINT;
    // Keeps every table index below in range: N = 0 or 19 prints message 1 and counts as a
    // warning.
    const int n = (N < 1 || N > 18) ? 1 : N;
    const Severity severity = kSeverity[n - 1];

    if (n <= 6) {
        // A context outside 0-3 prints a blank, the same as context 0.
        const char letter[2] = {(ICTX >= 0 && ICTX <= 3) ? kContext[ICTX] : ' ', '\0'};
        rf::write(lp, "(/)");
        // I2.2 pads the number to two digits, so message 3 in context 1 is headed MODELLING ERROR
        // L/03.
        rf::write(lp, "(A,A,A,I2.2,A)",
                  {severity == Severity::Warning ? " **** MODELLING WARNING " : " **** MODELLING ERROR ",
                   letter, "/", n, " ****"});
        rf::writeLine(lp, "");
        if (n == 6) {
            rf::writeLine(lp, "");
            rf::write(lp, "(A,I6,A)",
                      {" **** ERROR **** NODE", A3, " HAS BEEN USED IN THE ELEMENT DESCRIPTION OF BOTH BARGE AND JACKET"});
        } else {
            rf::writeLine(lp, kHeaderTexts[n - 1]);
        }
    } else {
        switch (n) {
            case 7:
                rf::write(lp, "(5X,A,I6,A)", {"ERROR - NODE", A3, " HAS NOT BEEN SPECIFIED"});
                break;
            case 8:
                rf::write(lp, "(5X,A,I5,A)", {"ERROR - MATERIAL GROUP", A3, " HAS NOT BEEN SPECIFIED"});
                break;
            case 9:
                rf::write(lp, "(5X,A,I5,A)", {"ERROR - GEOMETRIC GROUP", A3, " HAS NOT BEEN SPECIFIED"});
                break;
            case 10:
                rf::write(lp, "(/)");
                rf::writeLine(lp, " **** WARNING **** WEIGHT OF STRUCTURE EXCEEDS MAXIMUM BUOYANCY");
                break;
            case 11:
                rf::write(lp, "(5X,A,I4,A)",
                          {"ERROR - PRISMATIC ELEMENT ", A3, " NOT RIGHT ANGLED OR NO. SEQUENCE INCORRECT"});
                break;
            case 12:
                rf::writeLine(lp, "");
                rf::write(lp, "(A,A,A,I5,A)",
                          {" **** WARNING **** ", intToWord(A3), " ELEMENT NUMBER", A4,
                           " IS GREATER THAN 1/4 OF THE SHORTEST WAVELENGTH"});
                break;
            case 13:
                rf::writeLine(lp, "");
                rf::write(lp, "(A,I5,A,F10.3)",
                          {" **** WARNING **** VALVE POSITION ON ELEMENT NUMBER", A3,
                           " IS OUT OF TOLERANCE.ERROR IN TERMS OF A FRACTION OF THE RADIUS=", R});
                // Any other A4 leaves the valve unnamed, and only the warning itself is printed.
                if (A4 == 1 || A4 == 2) {
                    // Trailing blanks of a padded name are dropped; an empty or all-blank name
                    // gives npos and prints as nothing.
                    const std::size_t end = NAME.find_last_not_of(' ');
                    const std::string_view member = end == std::string_view::npos ? "" : NAME.substr(0, end + 1);
                    rf::write(lp, "(19X,5A,I6)",
                              {"THE ", A4 == 1 ? "FLOOD" : "VENT", " VALVE OF MEMBER ", member, ", ITS WALL NODE", A5});
                }
                break;
            case 14:
            case 15:
            case 16:
                rf::writeLine(lp, "");
                rf::write(lp, "(3A)",
                          {" **** ERROR **** THE MASS MOMENT OF INERTIA, ", kInertiaAxis[n - 14],
                           ", IS NOT GREATER THAN ZERO.  CHECK YOU MODEL DATA."});
                break;
            case 18:
                rf::writeLine(lp, "");
                rf::write(lp, "(A,I2,A)",
                          {" **** ERROR **** THE MASS, CENTRE OF GRAVITY OR INERTIA OF STRUCTURE", A3,
                           " IS NOT A FINITE NUMBER.  CHECK THE MODEL DATA FOR COORDINATES OR PROPERTIES OUT OF RANGE."});
                break;
            // Only 17 can arrive here, since n is already limited to 18 and the other numbers have
            // their own cases.
            default:  // 17
                rf::writeLine(lp, "");
                rf::writeLine(lp,
                              " **** ERROR **** THE WEIGHT OF THE STRUCTURE IS LESS THAN OR EQUAL TO ZERO.  "
                              "CHECK YOU MODEL DATA.");
                break;
        }
        // A4 is the element number for these three messages, and 0 leaves the line out.
        if (n >= 7 && n <= 9 && A4 > 0) {
            // The third number arrives as a real. The small shift keeps truncation from losing a
            // unit: 6.995 becomes 7.005 and then 7.
            const double shifted = R + sp(0.01);
            // The test comes before the cast because converting a NaN or an out-of-range real to
            // int is undefined; such values become 0 and are then not printed.
            const int third = std::isfinite(shifted) && std::fabs(shifted) < 2.0e9 ? static_cast<int>(shifted) : 0;
            if (third == 0)
                rf::write(lp, "(13X,A,2I6)", {"FOR ELEMENT", A4, A5});
            else
                rf::write(lp, "(13X,A,3I6)", {"FOR ELEMENT", A4, A5, third});
        }
    }
    count(severity);
}

}  // namespace osk
