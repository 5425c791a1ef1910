// The reports of the stepped analyses: the stability report at constant
// displacement (PRSTRP, one line per record of a stability analysis) and the
// out-of-balance forces report (PROBRP, one line per record of an analysis that
// steps the structure through prescribed depths or angles).
#include <string_view>

#include "flotation/driver.h"
#include "flotation/flotation.h"
#include "flotation/hydrostatics.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr std::string_view kStars =
    "************************************************************************************************************";
// Indents are cut from the front of this string. One longer than the string would come out short
// without any error; the largest used is 32, the title one column in from stars at 31.
constexpr std::string_view kBlanks = "                                        ";

// The labels are padded to one length, and F8.2 is as wide as the I8 of the increment count, so
// the values of a block line up.
void blockLine(int lp, std::string_view label, double value) { rf::write(lp, "(30X,A,F8.2)", {label, value}); }

// A new page with the report's title between rows of stars and the analysis line.
void reportTitle(int lp, int starIndent, std::string_view stars, std::string_view title, int analysisIndent,
                 int IANAL, int ICOM, int ISEQ) {
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A)", {std::string_view(kBlanks).substr(0, static_cast<std::size_t>(starIndent)), stars});
    rf::write(lp, "(A,A)", {std::string_view(kBlanks).substr(0, static_cast<std::size_t>(starIndent + 1)), title});
    rf::write(lp, "(A,A)", {std::string_view(kBlanks).substr(0, static_cast<std::size_t>(starIndent)), stars});
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A,I3,A,I3,A,I3)",
              {std::string_view(kBlanks).substr(0, static_cast<std::size_t>(analysisIndent)), " ANALYSIS NUMBER", IANAL,
               " - CRANE HOOK SEQUENCE", ICOM, " - FLOODING SEQUENCE", ISEQ});
}

// The line count of one report line: a blank line first at steps 1, 6, 11, ...
void countLine(int lp, int IINC, int& lines) {
    // Five consecutive steps cost six lines: step 6 gives 5 % 5 = 0 and counts two, steps 7 to 10
    // count one each.
    if ((IINC - 1) % 5 == 0) {
        rf::writeLine(lp, "");
        lines += 2;
    } else {
        lines += 1;
    }
}

// The entry trace of a report routine; true when the record belongs to an
// analysis of the report's type.
bool reportEntry(std::string_view tag, int type, int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    // Traced before the test below, so calls that are then turned away also show in the debug
    // output.
    if (traceLevel(tag) > 0) {
        traceHeading(tag);
        rf::write(IOUNIT.LDEBUG, "(A,6I5)", {" IANAL ICOM ISEQ INC NUMREC NSI", IANAL, ICOM, ISEQ, IINC, NUMREC, NSI});
    }
    // The range test on IANAL must stay ahead of the NADEFS lookup, which it protects through
    // short-circuit evaluation. NSI is tested here because the callers index STRDAT with it.
    return IANAL >= 1 && IANAL <= kMaxAnalyses && NSI >= 1 && NSI <= 3 && NADEFS(1, IANAL) == type;
}

}  // namespace

// Prints one row per call from the current STRDAT and FLTHYD, so both must hold the state of this
// record and structure NSI when it is called. Headings are produced on the way whenever a page is
// due.
void PROBRP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (!reportEntry("PROBRP", 3, IANAL, ICOM, ISEQ, IINC, NUMREC, NSI)) return;
    const int lp = IOUNIT.LPRINT;
    // A reference into FLTITE: the count has to survive from one record to the next. PRSTRP keeps
    // a separate count, so the two reports page independently.
    int& lines = FLTITE.obrLines;
    const int k = NADEFS(2, IANAL);
    // RESFOR is stored as a fraction of the weight; multiplying by this turns it back into forces
    // and moments.
    const double weight = MODCON.GRAVTY * STRDAT.SMASS(NSI);
    // Rotations (k of 4 or more) go from radians to degrees. Translations change sign, because
    // depth is printed positive downwards while z is positive upwards: a VALINC of -0.5 shows as
    // an increment of 0.50.
    const double scale = k >= 4 ? kDegreesPerRadian : -1.0;
    const double valinc = VALINC(IANAL);
    const double increment = scale * valinc;
    const double initial = NADEFS(7, IANAL) * valinc * scale;
    const double final = NADEFS(8, IANAL) * valinc * scale;
    // Counts the intervals, one fewer than the rows: words 0 and 10 give 10 increments and 11
    // records.
    const int count = NADEFS(8, IANAL) - NADEFS(7, IANAL);
    const double step = (IINC - 1) * valinc * scale;
    const double depth = -STRDAT.POSN(3, NSI);
    const double roll = STRDAT.POSN(4, NSI) * kDegreesPerRadian;
    const double pitch = STRDAT.POSN(5, NSI) * kDegreesPerRadian;
    const auto& h = FLTHYD;
    // With RESFOR(3) = 0.02 and a weight of 5000, the excess is 100 and the percentage 2.00.
    const double excess = h.RESFOR(3) * weight, percent = h.RESFOR(3) * 100.0;
    const double mx = h.RESFOR(4) * weight, my = h.RESFOR(5) * weight;
    const double phi = h.PHIWP * kDegreesPerRadian;

    // After the first page's block sets the count to 15, 30 consecutive steps add 36 and bring it
    // to 51, so step 31 opens the next page. The zero set here is also the signal that makes the
    // column block below print.
    if (IINC == 1 || lines >= 51) {
        reportTitle(lp, 31, std::string_view(kStars).substr(0, 58),
                    "O U T   O F   B A L A N C E   F O R C E S   R E P O R T ", 25, IANAL, ICOM, ISEQ);
        lines = 0;
    }
    // ROTTRA also accepts directions 1, 2 and 6, but there is no table for them. Such an analysis
    // gets the title at step 1 and no rows, and its line count stays at zero.
    if (k != 3 && k != 4 && k != 5) return;
    if (lines == 0) {
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        // In a depth analysis the angles stay fixed, so they are stated once above the table and
        // the rows carry only the depth. The rotation block does the reverse: depth once, roll and
        // pitch in each row, since a turn about one global axis after a tilted base orientation
        // can change both.
        if (k == 3) {
            rf::write(lp, "(30X,A,I8)", {" TRANSLATION IN DEPTH       NUMBER OF INCREMENTS =", count});
            blockLine(lp, "                            INCREMENT VALUE      =", increment);
            blockLine(lp, "                            INITIAL DEPTH        =", initial);
            blockLine(lp, "                            FINAL DEPTH          =", final);
            rf::writeLine(lp, "");
            blockLine(lp, " ROTATION HELD CONSTANT     ROLL (X) (DEGREES)   =", roll);
            blockLine(lp, "                            PITCH(Y) (DEGREES)   =", pitch);
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            const std::string_view rule =
                "---------------------------------------------------------------------------------------------------------";
            rf::write(lp, "(6X,A)", {rule});
            rf::write(lp, "(6X,A,A)",
                      {" STEP             EXCESS BUOYANCY       MOMENTS ABOUT       ",
                       " ANGLE          CENTRE OF BUOYANCY     RECORD"});
            rf::write(lp, "(6X,A,A)",
                      {"NUMBER   DEPTH   VALUE     PER CENT    X - X      Y - Y     ",
                       "  PHI         X         Y         Z    NUMBER"});
            rf::write(lp, "(6X,A)", {rule});
        } else {
            const char* letter = k == 4 ? "X" : "Y";
            rf::write(lp, "(30X,A,A,A,I8)", {" ROTATION ABOUT THE ", letter, "       NUMBER OF INCREMENTS =", count});
            blockLine(lp, " GLOBAL AXIS                INCREMENT VALUE      =", increment);
            blockLine(lp, "                            INITIAL X-ROTATION   =", initial);
            blockLine(lp, "                            FINAL X-ROTATION     =", final);
            rf::writeLine(lp, "");
            blockLine(lp, " TRANSLATION HELD CONSTANT- DEPTH                =", depth);
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            const std::string_view rule =
                "----------------------------------------------------------------------------------------------------"
                "------------------------";
            rf::write(lp, "(1X,A)", {rule});
            rf::write(lp, "(A,A,A)",
                      {"  STEP  ROTATION                      EXCESS BUOYANCY       ",
                       "MOMENTS ABOUT        ANGLE          CENTRE OF BUOYANCY    ", " RECORD"});
            rf::write(lp, "(A,A,A,A,A)",
                      {" NUMBER ABOUT  ", letter, "  ROLL(X)  PITCH(Y)  VALUE     PER CENT    X",
                       " - X      Y - Y       PHI         X         Y         Z   ", " NUMBER"});
            rf::write(lp, "(1X,A)", {rule});
        }
        // A fixed charge, equal to the lines of the depth block from its first blank to its last
        // rule; the page header and title are not counted. Being non-zero, it also keeps the block
        // from printing again at the next step.
        lines = 15;
    }
    countLine(lp, IINC, lines);
    // In a Fortran format 1P stays in force until it is changed, and it multiplies F output by
    // ten. The 0P before each F field is therefore needed: without it 2.00 per cent would print as
    // 20.00.
    if (k == 3)
        rf::write(lp, "(6X,I4,F10.2,1P,E11.3,0P,F8.2,2X,1P,2E11.3,0P,F9.2,1X,3F10.3,I6)",
                  {IINC, depth, excess, percent, mx, my, phi, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3), NUMREC});
    else
        rf::write(lp, "(1X,I4,F9.2,2F10.2,1P,E11.3,0P,F8.2,2X,1P,2E11.3,0P,F9.2,1X,3F10.3,I6)",
                  {IINC, step, roll, pitch, excess, percent, mx, my, phi, h.CNBUOY(1), h.CNBUOY(2), h.CNBUOY(3),
                   NUMREC});
}

// Works like PROBRP from the current STRDAT and FLTHYD, but for analyses of type 2, with rotations
// only.
void PRSTRP(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (!reportEntry("PRSTRP", 2, IANAL, ICOM, ISEQ, IINC, NUMREC, NSI)) return;
    const int lp = IOUNIT.LPRINT;
    int& lines = FLTITE.strLines;
    const double weight = MODCON.GRAVTY * STRDAT.SMASS(NSI);
    // Already in degrees here, so the headings and rows below use it without a further factor:
    // 0.0872665 radians becomes 5.00.
    const double valinc = VALINC(IANAL) * kDegreesPerRadian;
    const char* letter = NADEFS(2, IANAL) == 5 ? "Y" : "X";
    const auto& h = FLTHYD;
    // Title and column headings print together, so unlike PROBRP this needs no zero count to link
    // two stages.
    if (IINC == 1 || lines >= 51) {
        reportTitle(lp, 12, kStars,
                    "S T A B I L I T Y   R E P O R T S   A T   C O N S T A N T   V O L U M E T R I C   D I S P L A C E "
                    "M E N T ",
                    31, IANAL, ICOM, ISEQ);
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        rf::write(lp, "(36X,A,A,A,I8)",
                  {" ROTATION ABOUT THE ", letter, "       NUMBER OF INCREMENTS =", NADEFS(8, IANAL) - NADEFS(7, IANAL)});
        rf::write(lp, "(36X,A,F8.2)", {" GLOBAL AXIS                INCRMENT VALUE       =", valinc});
        rf::write(lp, "(36X,A,F8.2)", {"                            INITIAL X-ROTATION   =", NADEFS(7, IANAL) * valinc});
        rf::write(lp, "(36X,A,F8.2)", {"                            FINAL X-ROTATION     =", NADEFS(8, IANAL) * valinc});
        // With word 9 set to 1 the note names the axis other than the prescribed one: for a
        // rotation about X it says Y.
        if (NADEFS(9, IANAL) == 1) {
            rf::writeLine(lp, "");
            rf::write(lp, "(A,A,A)", {" NOTE - STRUCTURE FREE TO ROTATE IN THE ", *letter == 'X' ? "Y" : "X", " AXIS"});
        }
        rf::writeLine(lp, "");
        rf::writeLine(lp, "");
        const std::string_view rule =
            " ----------------------------------------------------------------------------------------------------------"
            "------------------------";
        rf::writeLine(lp, rule);
        rf::write(lp, "(A,A,A)",
                  {"  STEP  ROTATION                             EXCESS BUOYANCY",
                   "      MOMENTS ABOUT        ANGLE          CENTRE OF BUOYANCY", "     RECORD"});
        rf::write(lp, "(A,A,A,A,A)",
                  {" NUMBER ABOUT ", letter, "   DEPTH   ROLL(X) PITCH(Y)  VALUE    PER CEN",
                   "T    X - X      Y - Y       PHI         X         Y         ", "Z    NUMBER"});
        rf::writeLine(lp, rule);
        // An allowance rather than an exact count: the headings after the title take 12 lines, or
        // 14 with the note. Raising it means fewer rows on each page.
        lines = 15;
    }
    countLine(lp, IINC, lines);
    // Depth is a column here, read from each record's own position, whereas PROBRP states it once
    // for a rotation. The order of the values must match the format, including its 1P and 0P
    // switches around the E fields.
    rf::write(lp, "(1X,I4,F10.2,F8.2,2F9.2,1P,E11.3,0P,F8.2,1X,1P,2E11.3,0P,F9.2,1X,3F10.3,I6)",
              {IINC, (IINC - 1) * valinc, -STRDAT.POSN(3, NSI), STRDAT.POSN(4, NSI) * kDegreesPerRadian,
               STRDAT.POSN(5, NSI) * kDegreesPerRadian, h.RESFOR(3) * weight, h.RESFOR(3) * 100.0,
               h.RESFOR(4) * weight, h.RESFOR(5) * weight, h.PHIWP * kDegreesPerRadian, h.CNBUOY(1), h.CNBUOY(2),
               h.CNBUOY(3), NUMREC});
}

}  // namespace osk
