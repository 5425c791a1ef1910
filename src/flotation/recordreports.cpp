// The reports of the flotation report pass at the last increment of an
// analysis: the positions of the print nodes (PRNODC) and the ballast totals
// with the state of every flooded member (PRMBAL), and the loads of the
// crane-hook and sea-bed lines (PRHKSB).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "flooding/compartments.h"
#include "flooding/fldtables.h"

#include "flotation/flotation.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "loads/cables.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

// Tabulates node positions, ballast and line loads for one record, and does so on the last
// increment of an analysis. PRNODC, PRMBAL and PRHKSB follow one pattern: they check their
// indexes, return without output when the list is empty, then write headings and rows to the print
// unit. Their values come from shared tables such as STRDAT, BALTOT, ELMTAB and CABTAB, which must
// already hold the state of the record being reported. PRMBAL and PRHKSB carry a line counter that
// starts high enough to force headings before the first row and decides later when to repeat them.
void nodeHeadings(int lp, int IANAL, int ICOM, int ISEQ, int NUMREC) {
    rf::writeLine(lp, "");
    rf::write(lp, "(35X,A)", {"* * * * N O D A L   C O O D I N A T E S * * * * "});
    rf::write(lp, "(43X,A)", {"- - - - - - - - - - - - - - - - "});
    rf::write(lp, "(35X,A,I3,A,I3)", {" RECORD NUMBER      ", NUMREC, " - ANALYSIS NUMBER  ", IANAL});
    rf::write(lp, "(35X,A,I3,A,I3)", {" CRANE HOOK SEQUENCE", ICOM, " - FLOODING SEQUENCE", ISEQ});
    rf::writeLine(lp, "");
    rf::write(lp, "(24X,A,A)", {"  NODE             IN THE FRA                 RELATIVE TO THE", " COG "});
    rf::write(lp, "(24X,A,A)", {" NUMBER      X         Y         Z           X         Y     ", "    Z"});
    rf::write(lp, "(25X,A)", {"-------------------------------------------------------------------"});
}

bool lastIncrement(int IANAL, int IINC) {
    // The range test on IANAL comes first because it guards the two NADEFS reads. Increments count
    // from 1, so with NADEFS(7) = 3 and NADEFS(8) = 7 the last one is 7 - 3 + 1 = 5.
    return IANAL >= 1 && IANAL <= kMaxAnalyses && IINC == NADEFS(8, IANAL) - NADEFS(7, IANAL) + 1;
}

void ballastRecordLines(int lp, int indent, int IANAL, int ICOM, int ISEQ, int NUMREC) {
    const std::string_view blanks = "                                        ";
    // substr cuts the count to the length of the literal, so a larger indent gives all the blanks
    // and not an error.
    const auto pad = blanks.substr(0, static_cast<std::size_t>(indent));
    rf::write(lp, "(A,A,I3,A,I3)", {pad, " RECORD NUMBER      ", NUMREC, " - ANALYSIS NUMBER  ", IANAL});
    rf::write(lp, "(A,A,I3,A,I3)", {pad, " CRANE HOOK SEQUENCE", ICOM, " - FLOODING SEQUENCE", ISEQ});
}

// A new page with a report's spaced title, a row of twenty-four "- " and the
// record and sequence lines.
void titledPage(int lp, int titleIndent, std::string_view title, int rowIndent, int recordIndent, int IANAL, int ICOM,
                int ISEQ, int NUMREC) {
    PAGHDR();
    rf::writeLine(lp, "");
    rf::write(lp, "(A,A)", {std::string(static_cast<std::size_t>(titleIndent), ' '), title});
    rf::write(lp, "(A,A)",
              {std::string(static_cast<std::size_t>(rowIndent), ' '), "- - - - - - - - - - - - - - - - - - - - - - - - "});
    rf::writeLine(lp, "");
    ballastRecordLines(lp, recordIndent, IANAL, ICOM, ISEQ, NUMREC);
}

}  // namespace

void PRNODC(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (NSI < 1 || NSI > 3 || !lastIncrement(IANAL, IINC)) return;
    const int lp = IOUNIT.LPRINT;
    for (int k = 1; k <= 70; ++k) {
        const int n = TSTEP.PRNNOD(k);
        // The list ends at the first entry that is not a usable node index, and entries after it
        // are ignored. If the first entry already fails, not even a page heading has been written.
        if (n <= 0 || n > model::kNodeCapacity) break;
        if (k == 1) PAGHDR();
        // The headings come back at entry 41 without a new PAGHDR call, which splits a full list
        // of 70 into 40 and 30 rows.
        if (k == 1 || k == 41) nodeHeadings(lp, IANAL, ICOM, ISEQ, NUMREC);
        if ((k - 1) % 5 == 0) rf::writeLine(lp, "");
        double x = 0.0, y = 0.0, z = 0.0;
        NODEPN(n, NSI, x, y, z);
        // The printed number is the NODTAB entry for n, not the index n itself. The second triple
        // is a plain difference from the centre of gravity, so it stays in global axes and is not
        // turned into the axes of the structure.
        rf::write(lp, "(24X,I5,1X,3F10.3,2X,3F10.3)",
                  {NODTAB.NODNO(n), x, y, z, x - STRDAT.POSN(1, NSI), y - STRDAT.POSN(2, NSI),
                   z - STRDAT.POSN(3, NSI)});
    }
}

void PRMBAL(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (NSI < 1 || NSI > 3 || !lastIncrement(IANAL, IINC)) return;
    const int members = floodGroupSize(ISEQ, NSI);
    if (members <= 0) return;
    const int lp = IOUNIT.LPRINT;
    titledPage(lp, 28, "* * * * T O T A L   B A L L A S T   P A R A M E T E R S * * * * ", 36, 36, IANAL, ICOM, ISEQ,
               NUMREC);

    // The sum is a vertical force, negative for weight acting downwards, which is why it is
    // printed below as -w.
    const double w = BALTOT(1);
    double centre[3] = {0.0, 0.0, 0.0};
    // The roll and pitch moments are taken about the centre of gravity already;
    // the vertical sum holds the water bodies' global heights.
    if (w != 0.0) {
        // A vertical force w at (x, y) gives moments Mx = y w and My = -x w, hence the crossed
        // indexes and the minus sign. With w = -200, BALTOT(2) = -600 and BALTOT(3) = 1000 the
        // centre is x = 5, y = 3. With no ballast the division is skipped and the centre prints as
        // zeros.
        centre[0] = -BALTOT(3) / w;
        centre[1] = BALTOT(2) / w;
        // The quotient is a global height, so the height of the centre of gravity is taken off to
        // match the other two coordinates.
        centre[2] = BALTOT(4) / w - STRDAT.POSN(3, NSI);
    }
    rf::writeLine(lp, "");
    rf::writeLine(lp, "");
    const auto science = [&](std::string_view label, double v) { rf::write(lp, "(33X,A,1P,E12.3)", {label, v}); };
    const auto fixed = [&](std::string_view label, double v) { rf::write(lp, "(33X,A,F12.3)", {label, v}); };
    science(" WEIGHT OF BALLAST . . . . . . . . . . =", -w);
    rf::writeLine(lp, "");
    science(" MOMENTS AT COG IN LPA AXIS  . . . . X =", BALTOT(2));
    science("                                     Y =", BALTOT(3));
    rf::writeLine(lp, "");
    fixed(" CENTER OF BALLAST RELATIVE TO COG . X =", centre[0]);
    fixed("                                     Y =", centre[1]);
    fixed("                                     Z =", centre[2]);
    rf::writeLine(lp, "");
    science(" 2ND LOCAL MOMENTS OF AREA . . . . X-X =", BALTOT(8));
    science("                                   Y-Y =", BALTOT(9));
    science("                                   X-Y =", BALTOT(10));

    int lines = 99;
    for (int i = 1; i <= members; ++i) {
        // Five members advance the counter by 6, so from 12 it reaches 48 after 30 members, and
        // the headings come before members 1, 31, 61 and so on.
        if (lines >= 48) {
            rf::writeLine(lp, "");
            rf::write(lp, "(27X,A,A)", {"* * * * M E M B E R   B A L L A S T   P A R A M E T E R S ", "* * * * "});
            rf::write(lp, "(35X,A)", {"- - - - - - - - - - - - - - - - - - - - - - - - - "});
            rf::writeLine(lp, "");
            ballastRecordLines(lp, 36, IANAL, ICOM, ISEQ, NUMREC);
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::writeLine(lp, "");
            rf::write(lp, "(33X,A)", {"     INPUT    MEMBER   PERCENTAGE    AIR  PRESSURE"});
            rf::write(lp, "(33X,A)", {"   SEQUENCE    TYPE     FLOODED      (ATMOSPHERES)"});
            rf::write(lp, "(33X,A)", {"   -----------------------------------------------"});
            rf::writeLine(lp, " ");
            lines = 12;
        }
        const int e = floodMemberElement(floodGroupMember(ISEQ, NSI, i));
        // ELMTAB is read only for an element index inside the table. A member that fails this
        // test, or is neither ETUB nor TUBE, prints no row but still counts towards the spacing.
        if (e >= 1 && e <= model::kElementCapacity) {
            const int type = ELMTAB.ELEM(6, e);
            const int sequence = ELMTAB.ELEM(3, e);
            if (type == model::kETUB) {
                double pressure = 0.0, percent = 0.0;
                // ENTRAP supplies both the percentage and the air pressure for an ETUB. A TUBE
                // takes its percentage from FLTPFL and leaves the pressure column empty.
                ENTRAP(NSI, e, pressure, percent);
                rf::write(lp, "(33X,I8,7X,A,F11.1,F16.3)", {sequence, "ETUB", percent, pressure});
            } else if (type == model::kTUBE) {
                // The clamp keeps the FLTPFL index within 1 to kMaxMembers.
                rf::write(lp, "(33X,I8,7X,A,F11.1)",
                          {sequence, "TUBE", FLTPFL(std::clamp(sequence, 1, flood::kMaxMembers))});
            }
        }
        if (i % 5 == 0) {
            rf::writeLine(lp, " ");
            lines += 2;
        } else {
            lines += 1;
        }
    }
}

namespace {

// The structure a line belongs to besides its end-2 structure: its end-1
// structure, or for a crane wire (end 1 fixed in space, the first line of its
// sling) the structure its legs hang from.
int lineStructure(int j, int last) {
    if (CABTAB.LREC(1, j) != 0) return CABTAB.LREC(1, j);
    const int sling = CABTAB.LREC(7, j);
    if (sling != 0 && j < last && CABTAB.LREC(7, j + 1) == sling) return CABTAB.LREC(1, j + 1);
    return CABTAB.LREC(3, j);
}

// Global position of the node in LREC(row, j) on structure LREC(row - 1, j)
// (fixed in space for structure 0); false for no node or one never found.
bool linePoint(int row, int j, double (&p)[3]) {
    const int node = CABTAB.LREC(row, j);
    // Row 2 stands for end 1 and row 4 for end 2, which selects the nodeMissing flag. On false p
    // is left untouched, so a caller can preset a fallback position.
    if (node <= 0 || node > model::kNodeCapacity || CABTAB.nodeMissing(row == 2 ? 1 : 2, j) != 0) return false;
    NODEPN(node, CABTAB.LREC(row - 1, j), p[0], p[1], p[2]);
    return true;
}

void hookHeadings(int lp, int IANAL, int ICOM, int ISEQ, int NUMREC) {
    const std::string rule = " " + std::string(130, '-');
    titledPage(lp, 27, "* * * * C R A N E   H O O K / S E A   B E D   L O A D S * * * * ", 35, 38, IANAL, ICOM, ISEQ,
               NUMREC);
    rf::writeLine(lp, "");
    rf::writeLine(lp, rule);
    rf::write(lp, "(A,A,A)",
              {" LINE ATTACH  TENSION    FORCE AT THE ATTACH POINT/HOOK     ",
               "   MOMENTS ABOUT THE COG     ATTACH POSITION (FRA) HK/SB POS", "ITION (FRA)"});
    rf::write(lp, "(60X,A,A)", {"                                                   SB W.R.T.", "ATTACH(FRA)"});
    rf::write(lp, "(A,A,A)",
              {" NUMB  NODE (MAGNITUDE)     X          Y          Z         ",
               " X         Y         Z          X      Y      Z       X     ", " Y      Z  "});
    rf::writeLine(lp, rule);
    rf::writeLine(lp, " ");
}

}  // namespace

void PRHKSB(int IANAL, int ICOM, int ISEQ, int IINC, int NUMREC, int NSI) {
    if (NSI < 1 || NSI > 3 || ICOM < 1 || ICOM > kMaxHookCombinations || !lastIncrement(IANAL, IINC)) return;
    const int count = CABTAB.NLCOMB(ICOM);
    const int first = CABTAB.LFIRST(ICOM);
    if (count <= 0 || first < 1) return;
    // The end of the combination is first + count - 1, for example 4 + 3 - 1 = 6, cut to the
    // number of lines stored and to the table size.
    const int last = std::min({first + count - 1, static_cast<int>(CABTAB.NLINES), kMaxCableLines});
    const int lp = IOUNIT.LPRINT;
    const double cg[3] = {STRDAT.POSN(1, NSI), STRDAT.POSN(2, NSI), STRDAT.POSN(3, NSI)};

    int lines = 99;
    int open = 0;        // lines of the open sling group still to come
    bool shown = false;  // a line of the open group was printed
    double totalF[3] = {}, totalM[3] = {};
    for (int i = first; i <= last; ++i) {
        const int j = i - first + 1;
        // A line outside any sling has g = 0. Inside one, the stored group size is raised to at
        // least 1 so that the countdown can end.
        const int g = CABTAB.LREC(7, i) != 0 ? std::max(1, static_cast<int>(CABTAB.LREC(6, i))) : 0;
        const bool opens = open == 0 && g > 0;
        if (opens) {
            open = g;
            shown = false;
            for (int k = 0; k < 3; ++k) totalF[k] = totalM[k] = 0.0;
        }
        const bool grouped = open > 0;
        // The countdown runs before the structure filter below, so lines skipped there still use
        // up their place in the group. A group of 3 goes 3, 2, 1 and closes on its third line.
        const bool closes = grouped && --open == 0;
        if (lineStructure(i, last) != NSI && CABTAB.LREC(3, i) != NSI) continue;

        // A page break is considered only for a single line or at the start of a group, and room
        // for the whole group is reserved. A group of 4 starts a new page from line count 49, a
        // single line from 53.
        if ((!grouped || opens) && lines >= 53 - (grouped ? g : 0)) {
            hookHeadings(lp, IANAL, ICOM, ISEQ, NUMREC);
            lines = 13;
        }
        if (!grouped && (j - 1) % 5 == 0) rf::writeLine(lp, "");

        const double F[3] = {CABTAB.HAWTEN(1, i), CABTAB.HAWTEN(2, i), CABTAB.HAWTEN(3, i)};
        const double size = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
        // A is preset with the point stored in LREAL, and linePoint replaces it only when end 2
        // has a usable node. X1 stays at zero when end 1 has none.
        double X1[3] = {}, A[3] = {CABTAB.LREAL(3, i), CABTAB.LREAL(4, i), CABTAB.LREAL(5, i)};
        linePoint(2, i, X1);
        linePoint(4, i, A);
        const double r[3] = {A[0] - cg[0], A[1] - cg[1], A[2] - cg[2]};
        // This is the cross product r x F, with r running from the centre of gravity to A. For r =
        // (10, 0, 5) and F = (0, 0, 100) it gives (0, -1000, 0).
        const double M[3] = {r[1] * F[2] - r[2] * F[1], r[2] * F[0] - r[0] * F[2], r[0] * F[1] - r[1] * F[0]};
        // A line with end 1 fixed in space, such as the crane wire, is printed but left out of the
        // sums, so the hook total covers the legs alone.
        if (CABTAB.LREC(1, i) != 0)
            for (int k = 0; k < 3; ++k) {
                totalF[k] += F[k];
                totalM[k] += M[k];
            }
        shown = true;
        // The conversion to the user's node number needs a valid index. Otherwise the stored value
        // is printed as it stands.
        const int user = CABTAB.LREC(2, i) > 0 && CABTAB.nodeMissing(1, i) == 0 ? model::userNode(CABTAB.LREC(2, i))
                                                                                : CABTAB.LREC(2, i);
        // The 0P cancels the 1P scale factor before the F fields. Without it, Fortran format rules
        // would print the positions ten times too large.
        rf::write(lp, "(1X,I3,I7,1P,E11.3,1X,3E11.3,1X,3E10.2,0P,1X,3F7.2,1X,3F7.2)",
                  {j, user, size, F[0], F[1], F[2], M[0], M[1], M[2], X1[0], X1[1], X1[2], A[0], A[1], A[2]});
        // Only the closing line of a group goes on to the footer below.
        if (!(closes && shown)) {
            lines += 1;
            continue;
        }
        const int ch = CABTAB.LREC(5, i);
        if (ch >= 1 && ch <= kMaxCharacteristics && CABTAB.CHTYPE(ch) == kCharSeaBedSpring) {
            // The offset from end 1 to the sea-bed point is placed 110 columns in, exactly under
            // the last three position columns.
            rf::write(lp, "(110X,3F7.3)", {A[0] - X1[0], A[1] - X1[1], A[2] - X1[2]});
            lines += 3;
        } else {
            rf::writeLine(lp, "");
            // This is the size of the vector sum, not the sum of the sizes: legs of (3, 0, 0) and
            // (0, 4, 0) give 5, not 7.
            const double total = std::sqrt(totalF[0] * totalF[0] + totalF[1] * totalF[1] + totalF[2] * totalF[2]);
            rf::write(lp, "(A,1P,E11.3,1X,3E11.3,1X,3E10.2)",
                      {" TOTAL HOOK", total, totalF[0], totalF[1], totalF[2], totalM[0], totalM[1], totalM[2]});
            rf::writeLine(lp, " ");
            // The count covers the closing line, the blank, the total and the blank after it.
            lines += 4;
        }
    }
}

}  // namespace osk
