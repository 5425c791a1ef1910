/*
 * Prints the table of fluid-ballast elements, one entry of two or more lines per element, for the
 * tables of flood sequence 1. PRBALE walks the structures, giving first the flooded members of
 * each and then the free-flooding tubes whose element numbers fall to it. It must call startEntry
 * before it prints an entry, since that call counts the entry and opens a heading block when one
 * is due, and finish once at the end for the last rule. The figures come straight from the shared
 * flooding and model tables, so those have to be filled beforehand; nothing here changes them.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "flooding/fldtables.h"
#include "flooding/flooding.h"
#include "flooding/fldutil.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

constexpr int kEntriesPerBlock = 40;

// A mass printed as a whole number: 0 above 2.0E9 (and for what is no number).
int printedMass(double mass) {
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // gives 0. The limit stays below 2147483647, the largest 32-bit integer, so the cast below
    // cannot overflow.
    if (!(std::fabs(mass) <= sp(2.0E9))) return 0;
    return static_cast<int>(std::lround(mass));
}

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A node index outside the table gives the origin, so an end whose node was not found prints as
// 0.00 in all three coordinates.
Point position(int node) {
    if (node < 1 || node > MODCON.NNODE) return {};
    return {NODTAB.X(node), NODTAB.Y(node), NODTAB.Z(node)};
}

// Goes through the element's geometry index, word 5 of its row; an element without a valid
// geometry reads as 0.
double geometryValue(int e, int i) {
    const int g = ELMTAB.ELEM(5, e);
    return g >= 1 && g <= MODCON.NGEOM ? GEOTAB.P(i, g) : 0.0;
}

class Report {
public:
    Report() : lp_(IOUNIT.LPRINT) {}

    // Starts an entry of the structure's count: a heading block before entries 1,
    // 41, 81, ..., closed off from the entries before it.
    void startEntry() {
        // Tested before the count goes up: with 40 entries done, the 41st closes the block and
        // starts a new one. Members and free-flooding tubes share the count, so after 38 members
        // the third free-flooding tube opens the second block.
        if (entry_ % kEntriesPerBlock == 0) {
            if (entry_ > 0) closingLine();
            heading();
        }
        ++entry_;
        printed_ = true;
    }
    // The next entry, if the structure has one, then starts under a heading of its own; a
    // structure without entries prints no heading.
    void nextStructure() { entry_ = 0; }
    void finish() {
        if (printed_) closingLine();
    }

    void member(int k, int e) {
        // Word 1 of the member's integer row is its type: 2 valve-flooded, 3 a further tube of a
        // supermember, and control-flooded otherwise.
        switch (ICFPAR(1, k)) {
            case 2: valveFlooded(k, e); break;
            case 3: supermemberTube(k, e); break;
            default: controlFlooded(k, e); break;
        }
    }
    void freeFlooding(int e, int state, int structure);

private:
    void closingLine() { rf::writeLine(lp_, "  " + std::string(128, '-')); }
    void heading() {
        const std::string ruled = " " + std::string(130, '-');
        std::string dashes;
        for (int i = 0; i < 36; ++i) dashes += "- ";
        PAGHDR();
        rf::writeLine(lp_, " ");
        rf::writeLine(lp_, std::string(22, ' ') + "* * * * P R O P E R T I E S   O F   F L U I D - B A L L A S " +
                               "T   E L E M E N T S * * * * ");
        rf::writeLine(lp_, std::string(30, ' ') + dashes);
        rf::writeLine(lp_, "");
        rf::writeLine(lp_, ruled);
        rf::writeLine(lp_, std::string(24, ' ') + ". C O O R D I N A T E S .  - G E O M E T R Y -   + + + + + +" +
                               " + + B A L L A S T I N G + + + + + + + + +");
        rf::writeLine(lp_, ruled);
        rf::writeLine(lp_, std::string("  ELEM   ELEM  NODE NODE                            INT DIAM") +
                               " CUT1  MEMBER   FLUID  INITIAL INITIAL FLOOD  MEMBER INITIAL" + "  GAS PRESS");
        rf::writeLine(lp_, std::string("  NUMB  /VALVE TYPE NUMB                             /LOSS  ") +
                               "/CUT2 /SUPMEM   /GAS   /FINAL  /FINAL  RATE  /SUPMEM PER CEN" + "T /FLOWRATE");
        rf::writeLine(lp_, std::string("         NAME               X1       Y1       Z1      COEFF ") +
                               "       LENGTH  DENSITY VOLUME   TIME           MASS  PRESSUR" + "E");
        rf::writeLine(lp_, ruled);
    }

    // The master row of member k (its own row when it heads no supermember).
    static int masterOf(int k) {
        const int m = ICFPAR(8, k);
        return m >= 1 && m <= flood::kMaxMembers ? m : k;
    }

    // The END1 line carries the tube's own length and mass, the END2 line those in the master's
    // row, which stand for the whole supermember. Final volume and finish time stand under the
    // initial volume and start time.
    void controlFlooded(int k, int e) {
        const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e);
        const Point p1 = position(n1), p2 = position(n2);
        const int m = masterOf(k);
        rf::write(lp_, "(1X,I5,A,I6,3F9.2,F8.3,F6.2,F8.2,F9.2,F7.2,F8.2,F7.2,I8)",
                  {e, "   TUBE END1", model::userNode(n1), p1.x, p1.y, p1.z, CFPROP(7, k), geometryValue(e, 4),
                   CFPROP(6, k), CFPROP(8, k), RCFPAR(1, k), RCFPAR(4, k), RCFPAR(6, k), printedMass(CFPROP(5, k))});
        rf::write(lp_, "(14X,A,I6,3F9.2,8X,F6.2,F8.2,9X,F7.2,F8.2,7X,I8)",
                  {"END2", model::userNode(n2), p2.x, p2.y, p2.z, geometryValue(e, 5), CFPROP(3, m), RCFPAR(2, k),
                   RCFPAR(5, k), printedMass(CFPROP(2, m))});
    }

    void valveFlooded(int k, int e) {
        const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e);
        const Point p1 = position(n1), p2 = position(n2);
        const int m = masterOf(k);
        rf::write(lp_, "(1X,I5,2X,A5,A,I5,3F9.2,F8.3,F6.2,F8.2,F9.2,F7.2,F8.2,F7.2,I8,F7.2,F11.2)",
                  {e, FLDNAM(k), "  END1", model::userNode(n1), p1.x, p1.y, p1.z, CFPROP(7, k), geometryValue(e, 4),
                   CFPROP(6, k), CFPROP(8, k), RCFPAR(1, k), RCFPAR(4, k), RCFPAR(6, k), printedMass(CFPROP(5, k)),
                   RCFPAR(3, k), RCFPAR(7, k)});
        rf::write(lp_, "(13X,A,I5,3F9.2,8X,F6.2,F8.2,F9.5,F7.2,F8.2,7X,I8,7X,F11.2)",
                  {"  END2", model::userNode(n2), p2.x, p2.y, p2.z, geometryValue(e, 5), CFPROP(3, m), CFPROP(9, k),
                   RCFPAR(2, k), RCFPAR(5, k), printedMass(CFPROP(2, m)), RCFPAR(8, k)});
        // Each valve takes two lines that share the last column: the wall line shows the valve's
        // diameter, the pipe line its loss coefficient. Points 3 to 6 of the member's coordinates
        // are the flood wall, flood pipe, vent wall and vent pipe, in the order of node words 2 to
        // 5.
        valveLine("FLOOD  WALL", ICFPAR(2, k), 3, CFPROP(10, k), k);
        valveLine("PIPE", ICFPAR(3, k), 4, CFPROP(11, k), k);
        rf::writeLine(lp_, "");
        valveLine(" VENT  WALL", ICFPAR(4, k), 5, CFPROP(12, k), k);
        valveLine("PIPE", ICFPAR(5, k), 6, CFPROP(13, k), k);
    }

    void valveLine(const char* text, int node, int point, double value, int k) {
        // The first letter of the text picks the indent, so a new label must not start with P
        // unless it is a pipe line. Both end in column 19: 8 blanks and 11 letters for a wall, 15
        // and 4 for a pipe.
        const bool wall = text[0] != 'P';
        rf::write(lp_, wall ? "(8X,A,I5,3F9.2,F8.4)" : "(15X,A,I5,3F9.2,F8.4)",
                  {text, model::userNode(node), cfcoor(1, point, k), cfcoor(2, point, k), cfcoor(3, point, k), value});
    }

    void supermemberTube(int k, int e) {
        const int n1 = ELMTAB.ELEM(1, e), n2 = ELMTAB.ELEM(2, e);
        const Point p1 = position(n1), p2 = position(n2);
        const int m = masterOf(k);
        // The 22 blanks stand for the volume, time and rate columns (7 + 8 + 7), which are left
        // out for a further tube, and keep the mass in its column.
        rf::write(lp_, "(1X,I5,2X,A,I5,3F9.2,F8.3,6X,F8.2,F9.2,22X,I8)",
                  {e, " SMEM  END1", model::userNode(n1), p1.x, p1.y, p1.z, CFPROP(7, k), CFPROP(6, k), CFPROP(8, k),
                   printedMass(CFPROP(5, k))});
        rf::write(lp_, "(13X,A,I5,3F9.2,8X,6X,F8.2,9X,22X,I8)",
                  {"  END2", model::userNode(n2), p2.x, p2.y, p2.z, CFPROP(3, m), printedMass(CFPROP(2, m))});
    }

    int lp_;
    int entry_ = 0;
    // Kept apart from entry_, which is back at 0 when the last structure has no entries, so that
    // finish still closes the table.
    bool printed_ = false;
};

void Report::freeFlooding(int e, int state, int structure) {
    // The stretch the analysis floods: the model tube's rule for its end values.
    flood::FloodedStretch f;
    flood::floodedStretch(e, structure == 1, flood::EndValues::tubeCuts, f);
    // Bore from outside diameter less two wall thicknesses. The mass is that of the stretch filled
    // with sea water, whether the tube is open or closed: a bore of 2, a length of 10 and a
    // density of 2 give 62.83, printed as 63.
    const double din = geometryValue(e, 1) - 2.0 * geometryValue(e, 2);
    const double mass = MODCON.PI / 4.0 * din * din * f.length * MODCON.RHOW;
    rf::write(lp_, "(1X,I5,A,I5,3F9.2,F8.3,F6.2,F8.2,F9.2,1X,A20,I9)",
              {e, "   TUBE  END1", model::userNode(ELMTAB.ELEM(1, e)), f.x1[0], f.x1[1], f.x1[2], din, f.cut1, f.length,
               MODCON.RHOW, state == 0 ? " CLOSE-FREE FLOODING" : " OPEN -FREE FLOODING", printedMass(mass)});
    rf::write(lp_, "(15X,A,I5,3F9.2,8X,F6.2)",
              {"END2", model::userNode(ELMTAB.ELEM(2, e)), f.x2[0], f.x2[1], f.x2[2], f.cut2});
}

}  // namespace

void PRBALE() {
    if (JOBCOM.IOPT(opt::NODL) != 0) return;
    Report report;
    const int structures = std::clamp(static_cast<int>(STRDAT.NSTRUC), 0, 3);
    const int els1 = STRDAT.NELS(1), els2 = STRDAT.NELS(2);
    for (int s = 1; s <= structures; ++s) {
        report.nextStructure();
        const int count = floodGroupSize(1, s);
        for (int m = 1; m <= count; ++m) {
            const int k = floodGroupMember(1, s, m);
            const int e = floodMemberElement(k);
            // Skipped before startEntry, so a row without an element neither counts as an entry
            // nor opens a heading.
            if (e == 0) continue;
            report.startEntry();
            report.member(k, e);
        }
        const int entries = std::clamp(static_cast<int>(FREFLD.COUNT(1)), 0, flood::kMaxFreeEntries);
        for (int i = 1; i <= entries; ++i) {
            const int e = FREFLD.ENTRY(1)(1, i);
            // Elements are numbered structure after structure, so the number alone tells the
            // owner: with 100 and 50 elements in the first two, element 120 belongs to structure 2
            // and 151 to structure 3. A number below 1 falls to structure 1 here and is dropped by
            // the range test that follows.
            const int owner = e <= els1 ? 1 : e <= els1 + els2 ? 2 : 3;
            if (owner != s || e < 1 || e > model::kMaxElements) continue;
            report.startEntry();
            report.freeFlooding(e, FREFLD.ENTRY(1)(2, i), s);
        }
    }
    report.finish();
}

}  // namespace osk
