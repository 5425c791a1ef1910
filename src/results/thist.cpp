// The series catalogue, the copy of the printed values into the history store
// (CPNODV) and the end-of-launch time-history reports read from the scratch file
// THSCR: the print nodes (THNDPR), the ballast totals (THBAPR) and the crane-hook
// loads (THCRPR).
#include "results/thist.h"

#include <algorithm>
#include <string>

#include "jobcontrol/pagehead.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "launch/records.h"
#include "launch/resultsentries.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

using F = SeriesForm;
// Each entry is a printed label, a five-character key and the form its values take. The place in
// the table is the series number, so reordering entries renumbers them. CPNODV caps its series
// count at the table's size. Entries from ACTIVE ROCKER onward have a blank key and the form None.
const std::array<SeriesEntry, kCatalogueSeries> kSeriesCatalogue{{
    {"POSITION    -COG        ", "POSCG", F::Fixed},
    {"VELOCITY    -COG        ", "VELCG", F::Fixed},
    {"ACCELERATION-COG        ", "ACCCG", F::Fixed},
    {"POSITION    -RELATIVE   ", "POSRE", F::Fixed},
    {"VELOCITY    -RELATIVE   ", "VELRE", F::Fixed},
    {"ACCELERATION-RELATIVE   ", "ACCRE", F::Fixed},
    {"POSITION    -ROCKER PIN ", "POSRP", F::Fixed},
    {"VELOCITY    -ROCKER PIN ", "VELRP", F::Fixed},
    {"ACCELERATION-ROCKER PIN ", "ACCRP", F::Fixed},
    {"HYDROSTATIC             ", "HYDST", F::Exponent},
    {"MORISON DRAG            ", "MORDR", F::Exponent},
    {"SLAM                    ", "SLAMM", F::Exponent},
    {"GYROSCOPIC              ", "GYROS", F::Exponent},
    {"ADDED MASS INERTIA      ", "ADMAM", F::Exponent},
    {"LINEAR DAMPING          ", "LDAMP", F::Exponent},
    {"DIFFRACTION             ", "DIFFR", F::Exponent},
    {"FROUDE KRYLOV           ", "FRKRY", F::Exponent},
    {"GRAVITY                 ", "GRAVI", F::Exponent},
    {"WAVE INERTIA            ", "WINER", F::Exponent},
    {"TOTAL CRANE HOOK        ", "TOTML", F::Exponent},
    {"TOTAL BALLAST           ", "TOTBA", F::Exponent},
    {"ROCKER PIN REACTION(RPA)", "RPREA", F::Exponent},
    {"TRACK/WINCH FORCES      ", "TRACK", F::Exponent},
    {"ERROR PER TIMESTEP      ", "ERROR", F::Exponent},
    {"TOTAL FORCE             ", "TOTFO", F::Exponent},
    {"CLEARANCE FROM SEA BED  ", "SBCLR", F::ZOnly},
    {"WAVE ELEVATION AT ORIGIN", "WAHGT", F::ZOnly},
    {"HINGE REACTIONS(LOCAL)  ", "HRHAX", F::Exponent},
    {"HINGE REACTIONS(FRA)    ", "HRFRA", F::Exponent},
    {"FORCES BETWEEN J/LB(RPA)", "LBFOR", F::Exponent},
    {"POSN OF ROCKER WRT BARGE", "RPPWB", F::RyOnly},
    {"VEL  OF ROCKER WRT BARGE", "RPVWB", F::RyOnly},
    {"ACC  OF ROCKER WRT BARGE", "RPAWB", F::RyOnly},
    {"ACTIVE  ROCKER: NONE    ", "     ", F::None},
    {"LIM ROT ROCKER          ", "     ", F::None},
    {"LIM ROT ALL ROCKERS     ", "     ", F::None},
    {"                        ", "     ", F::None},
    {"                        ", "     ", F::None},
    {"                        ", "     ", F::None},
    {"                        ", "     ", F::None},
}};

// Copies one structure's printed values for the current step into the history store. Rows are
// values, columns are steps and planes are structures. A column holds 6 rows per series followed
// by 12 per print node: with 3 series and 2 nodes, the series take rows 1 to 18 and the nodes 19
// to 30 and 31 to 42.
void CPNODV(int NSI) {
    if (NSI < 1 || NSI > 3) return;
    PrintSelection::Store& store = PRSEL.THSTOR;
    const int step = LCONTC.ISTEP;
    // Steps count from 1. A step beyond the allocated columns, or a store that has no memory, is
    // dropped without a message.
    if (step < 1 || store.data == nullptr || static_cast<std::size_t>(step) > store.columns) return;
    PrintWork& w = PRTWRK;
    // A change in the number of columns resizes both arrays and clears the flags and times of all
    // steps noted so far.
    if (w.stepStored.size() != store.columns) {
        w.stepStored.assign(store.columns, 0);
        w.stepTime.assign(store.columns, 0.0);
    }
    // The step is marked before the checks on plane and selection, so its time is on record even
    // when this structure has nothing to store.
    w.stepStored[static_cast<std::size_t>(step - 1)] = 1;
    w.stepTime[static_cast<std::size_t>(step - 1)] = TSTEP.TIMNOW;
    if (static_cast<std::size_t>(NSI) > store.planes) return;
    const int series = std::clamp(w.NPRSER(static_cast<std::size_t>(NSI)), 0, kCatalogueSeries);
    const int nodes = std::clamp(PRSEL.NPRNOD(static_cast<std::size_t>(NSI)), 0, kPrintNodesPerStructure);
    if (series == 0 && nodes == 0) return;
    std::size_t row = 0;
    const auto col = static_cast<std::size_t>(step), plane = static_cast<std::size_t>(NSI);
    // A series is stored whole or not at all: copying stops as soon as fewer than 6 rows are left.
    // The node loop does the same with 12.
    for (int i = 1; i <= series && row + 6 <= store.rows; ++i)
        for (int c = 1; c <= 6; ++c) store(++row, col, plane) = w.PRTVAL(c, i, NSI);
    PrintSelection::Store& nodval = PRSEL.NODVAL;
    for (int j = 1; j <= nodes && row + 12 <= store.rows; ++j)
        for (std::size_t v = 1; v <= 12; ++v) {
            // A node without a held value still takes its 12 rows, filled with zeros, so the rows
            // of the nodes after it do not shift.
            const bool held = nodval.data != nullptr && static_cast<std::size_t>(j) <= nodval.columns && plane <= nodval.planes;
            store(++row, col, plane) = held ? nodval(v, static_cast<std::size_t>(j), plane) : 0.0;
        }
}

namespace {

void line(std::string_view text) { rf::writeLine(IOUNIT.LPRINT, text); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string repeat(std::string_view text, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += text;
    return r;
}

// Entries of the print-node list before its first zero node.
int printNodeRecords() {
    // The list ends at its first zero or at its full length. The result is also the number of node
    // records per step in the scratch file, so the skips in THBAPR and THCRPR depend on it.
    int n = 0;
    while (n < kPrintNodes && TSTEP.PRNNOD(static_cast<std::size_t>(n + 1)) != 0) ++n;
    return n;
}
// Crane hooks of structure s in the crane-hook print list.
int hooksOf(int s) {
    int k = 0;
    // Counts the list entries that belong to structure s, with the list length held to 0 to 12.
    // The readers use this as the number of hook records per step, so it has to match what was
    // written.
    for (int i = 1; i <= std::clamp(TSTEP.NCRNPR, 0, 12); ++i) k += TSTEP.CRNPRL(static_cast<std::size_t>(i)) == s ? 1 : 0;
    return k;
}
// Also tells whether a step has a ballast record for structure s, which is how the readers decide
// to read or skip one.
bool flooded(int s) { return TSTEP.NFLMEM(static_cast<std::size_t>(s)) > 0; }
// The user number of a node index, 0 for an index outside the node table.
int userNode(int index) { return model::userNode(index); }

// Skips n records; false when the file ends or cannot be read.
bool skip(int n) {
    // A count of 0 succeeds without touching the file, so callers can pass sums of optional
    // records straight in.
    for (int i = 0; i < n; ++i)
        if (rf::skipRecord(IOUNIT.NSD3) != rf::kOk) return false;
    return true;
}

// The records of the time-history scratch, in the layout the launch records write.
bool readNode(NodeRecord& r) { return readNodeRecord(IOUNIT.NSD3, r) == rf::kOk; }
bool readBallast(BallastRecord& r) { return readBallastRecord(IOUNIT.NSD3, r) == rf::kOk; }

void headingsAB() {
    line(" ");
    line(blanks(20) + "* * * * T I M E   H I S T O R Y " + "  O F   S P E C I F I E D   N O D E S * * * *");
    line(blanks(28) + repeat("- ", 31));
    line("");
    line(blanks(41) + "POSITION" + blanks(22) + "VELOCITY" + blanks(20) + "ACCELERATION");
    // A group of X, Y and Z takes 5+1+9+1+9+1+4 = 30 characters, the width of three F10.3 fields,
    // so the three groups keep step with the nine values below them.
    line(blanks(5) + "TIME" + blanks(5) + "NODE" + " STRUCTURE   " +
         repeat(blanks(5) + "X" + blanks(9) + "Y" + blanks(9) + "Z" + blanks(4), 3));
    line(" " + std::string(120, '-'));
    line("");
}

void headingC() {
    line(" ");
    line(blanks(20) + "* * * * T I M E   H I S T O R Y " + "  O F   T O T A L   B A L L A S T   F O R C E S" + " * * * *");
    line(blanks(20) + repeat("- ", 44));
    line("");
}
void headingD() {
    line(blanks(24) + "TIME" + blanks(14) + "MASS" + blanks(10) + "X-X MOMENT" + blanks(8) + "Y-Y MOMENT" + blanks(8) +
         "Z-Z MOMENT");
    line(blanks(24) + std::string(78, '-'));
    line("");
}

void headingsEF() {
    line(" ");
    line(blanks(18) + " * * * * T I M E   H I S T O R Y " + "  O F   C R A N E   H O O K   L O A D S" + " * * * *");
    line(blanks(19) + repeat("- ", 40));
    line("");
    line(blanks(18) + "CRANE");
    line(blanks(19) + "HOOK" + blanks(4) + "NODE" + blanks(8) + "X" + blanks(14) + "Y" + blanks(14) + "Z" + blanks(14) + "X" +
         blanks(14) + "Y" + blanks(14) + "Z");
    line(blanks(7) + "TIME" + blanks(6) + "NUMBER" + blanks(3) + "NUMBER" + blanks(5) + "FORCE" + repeat(blanks(10) + "FORCE", 2) +
         blanks(10) + "MOMENT" + repeat(blanks(9) + "MOMENT", 2));
    line("");
    line("");
}

void ballastLine(const double totals[4], double time) {
    // The time comes first, then the four totals in the order of the columns in headingD: mass,
    // then the x, y and z moments.
    rf::write(IOUNIT.LPRINT, "(22X,F8.2,4(8X,E10.3))", {time, totals[0], totals[1], totals[2], totals[3]});
}

}  // namespace

// Reads the scratch file step by step from the start. A step holds the print nodes, the ballast
// record of structure 1 if flooded, its hooks, and then the ballast record and hooks of structure
// 2. The three reports each walk this same order and skip what they do not print, so a change to
// the layout must be made in all of them.
void THNDPR() {
    if (TSTEP.PRNNOD(1) == 0) return;
    const int unit = IOUNIT.NSD3;
    rf::rewind(unit);
    PAGHDR();
    headingsAB();
    int count = 6;
    const int nodes = printNodeRecords();
    // At least 1, since the value is used as a divisor in the remainder below.
    const int nprev = std::max(PRSEL.NPREV, 1);
    static const rf::Format firstFmt("(1X,F8.2,I8,I6,7X,9F10.3)");
    static const rf::Format otherFmt("(9X,I8,I6,7X,9F10.3)");
    NodeRecord rec;
    for (int r = 1; r <= TSTEP.NSTEPS; ++r) {
        // Prints the first step, every nprev-th after it, and the last. With nprev = 5 and 12
        // steps, these are steps 1, 6, 11 and 12.
        const bool printed = (r - 1) % nprev == 0 || r == TSTEP.NSTEPS;
        for (int n = 1; n <= nodes; ++n) {
            // The record is read even when the step is not printed, because the file position has
            // to move on. A failed read ends the report with what has been printed so far.
            if (!readNode(rec)) return;
            if (!printed) continue;
            const double* v = rec.values.data();
            if (n == 1)
                rf::write(IOUNIT.LPRINT, firstFmt,
                          {rec.time, userNode(rec.node), rec.structure, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
            else
                rf::write(IOUNIT.LPRINT, otherFmt,
                          {userNode(rec.node), rec.structure, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
            // A node uses two counted lines, its values and a blank. From 6 the value lines bring
            // the count to 7, 9 and so on up to 49, so the page changes after 22 nodes.
            if (++count >= 48) {
                PAGHDR();
                headingsAB();
                count = 7;
            }
            line(" ");
            ++count;
        }
        // Passes over the ballast and hook records of both structures, so the next read starts at
        // the first node of the next step.
        if (!skip((flooded(1) ? 1 : 0) + hooksOf(1) + (flooded(2) ? 1 : 0) + hooksOf(2))) return;
    }
}

void THBAPR() {
    if (!flooded(1) && !flooded(2)) return;
    const int unit = IOUNIT.NSD3;
    rf::rewind(unit);
    PAGHDR();
    headingC();
    headingD();
    int count = 6;
    const int nodes = printNodeRecords();
    const PrintResultsState& state = PRTRES;
    for (int r = 1; r <= TSTEP.NSTEPS; ++r) {
        if (!skip(nodes)) return;
        BallastRecord jacket, barge;
        if (flooded(1)) {
            if (!readBallast(jacket)) return;
            line(" STRUCTURE ONE");
            ballastLine(jacket.totals.data(), jacket.time);
            count += 2;
            if (count >= 48) {
                line("1");
                headingC();
                count = 6;
            }
        }
        // The hook records of structure 1 lie between the two ballast records, so they are skipped
        // even when the second record is not wanted.
        if (!skip(hooksOf(1))) return;
        if (flooded(2)) {
            if (!readBallast(barge)) return;
            // Both structures: the weights summed and the moments of each taken
            // about the combined centre of gravity of the jacket and the lead
            // barge at this step (each record's moments are about its own
            // structure's centre).
            double both[4];
            for (int i = 0; i < 4; ++i) both[i] = jacket.totals.data()[i] + barge.totals.data()[i];
            const auto step = static_cast<std::size_t>(r - 1);
            const double m1 = STRDAT.SMASS(1), m2 = STRDAT.SMASS(2);
            // The moments are moved just when the centres of this step were recorded and the total
            // mass is not zero; otherwise the plain sums are printed.
            if (step < state.centreKnown.size() && state.centreKnown[step] != 0 && m1 + m2 != 0.0) {
                // Six values per step: the jacket's centre in 0 to 2, the barge's in 3 to 5.
                const double* c = &state.centres[6 * step];
                double cc[3];
                // Mass-weighted mean of the two centres. Masses of 1 and 3 at x = 0 and x = 40
                // give (0 + 120) / 4 = 30.
                for (int k = 0; k < 3; ++k) cc[k] = (m1 * c[k] + m2 * c[3 + k]) / (m1 + m2);
                const double* t[2] = {jacket.totals.data(), barge.totals.data()};
                for (int s = 0; s < 2; ++s) {
                    // The first total serves as the weight. The x and y terms are those of r x F
                    // for a force w along z: a centre 2 away in y with w = 10 adds 20 to the x
                    // moment, and 2 away in x takes 20 from the y moment.
                    const double w = t[s][0];
                    both[1] += w * (c[3 * s + 1] - cc[1]);
                    both[2] -= w * (c[3 * s + 0] - cc[0]);
                    both[3] += w * (c[3 * s + 2] - cc[2]);
                }
            }
            line("");
            line(" BOTH STRUCTURES");
            line("");
            ballastLine(both, barge.time);
        }
        if (!skip(hooksOf(2))) return;
    }
}

void THCRPR() {
    if (TSTEP.NCRNPR <= 0) return;
    const int unit = IOUNIT.NSD3;
    rf::rewind(unit);
    PAGHDR();
    headingsEF();
    int count = 8;
    const int nodes = printNodeRecords();
    static const rf::Format fmt("(5X,F8.2,5X,I4,4X,I4,4X,E10.3,5(5X,E10.3))");
    // Reads and prints the hook records of one structure for one step. It returns false on a
    // failed read, which ends the report; a structure without hooks reads nothing and returns
    // true.
    auto hooks = [&](int s) {
        for (int h = 0; h < hooksOf(s); ++h) {
            int hook = 0, node = 0;
            double v[7] = {};
            if (rf::readRecord(unit, {hook, node, std::span<double>(v, 7)}) != rf::kOk) return false;
            // The time is the last of the seven values in the record but the first column in
            // print; the six before it are the forces and moments.
            rf::write(IOUNIT.LPRINT, fmt, {v[6], hook, userNode(node), v[0], v[1], v[2], v[3], v[4], v[5]});
            if (++count > 48) {
                headingsEF();
                count = 8;
            }
        }
        return true;
    };
    for (int r = 1; r <= TSTEP.NSTEPS; ++r) {
        // Skips the nodes and the first ballast record together, since they stand next to each
        // other ahead of the first structure's hooks.
        if (!skip(nodes + (flooded(1) ? 1 : 0))) return;
        if (!hooks(1)) return;
        if (!skip(flooded(2) ? 1 : 0)) return;
        if (!hooks(2)) return;
    }
}

// Fills the table through which the launch reaches these reports. The line count set through
// setPrintedLines goes into the shared PRTRES, not into e.
void installHistoryEntries(LaunchResultsEntries& e) {
    e.printedResults = &PRINT1;
    e.setPrintedLines = [](int lines) { PRTRES.NPLINE = lines; };
    e.nodeHistories = &THNDPR;
    e.ballastHistories = &THBAPR;
    e.craneHistories = &THCRPR;
}

}  // namespace osk
