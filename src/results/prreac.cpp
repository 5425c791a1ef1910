// The reactional and residual forces report of the load generation: the loads on
// each member, the end loads of the tube members (ECCENT), the total nodal loads,
// and the balance of the generated loads against the barge contact reactions.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "results/loadgen.h"

namespace osk {
namespace {

// Six labels padded to 16 characters, the width of the E16.6 fields that carry the loads. Headings
// and values line up as long as both keep this width and the order of three forces, then three
// moments.
constexpr const char* kForceLabels = "X-FORCE         Y-FORCE         Z-FORCE         X-MOMENT        Y-MOMENT        Z-MOMENT";

Vec3 vec3(double x, double y, double z) {
    Vec3 r;
    r(1) = x, r(2) = y, r(3) = z;
    return r;
}
Vec3 apply(const Mat3& M, const Vec3& v) {
    Vec3 r;
    for (int i = 1; i <= 3; ++i) r(i) = M(i, 1) * v(1) + M(i, 2) * v(2) + M(i, 3) * v(3);
    return r;
}
// Multiplies by the transpose, which for a rotation matrix is the inverse, so applyT undoes apply
// with the same M. A matrix that is not a pure rotation would break that pairing.
Vec3 applyT(const Mat3& M, const Vec3& v) {
    Vec3 r;
    for (int i = 1; i <= 3; ++i) r(i) = M(1, i) * v(1) + M(2, i) * v(2) + M(3, i) * v(3);
    return r;
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return vec3(a(2) * b(3) - a(3) * b(2), a(3) * b(1) - a(1) * b(3), a(1) * b(2) - a(2) * b(1));
}
Vec3 force(const Vec6& v) { return vec3(v(1), v(2), v(3)); }
Vec3 moment(const Vec6& v) { return vec3(v(4), v(5), v(6)); }
Vec6 join(const Vec3& f, const Vec3& m) {
    Vec6 v;
    for (int i = 1; i <= 3; ++i) v(i) = f(i), v(i + 3) = m(i);
    return v;
}
// Rotates the force part and the moment part separately. The axes change but the point the moment
// is taken about does not; moving that point needs a cross product with the force, as PRREAC and
// onBargeReport do.
Vec6 turn(const Mat3& M, const Vec6& v) { return join(apply(M, force(v)), apply(M, moment(v))); }
Vec6 turnT(const Mat3& M, const Vec6& v) { return join(applyT(M, force(v)), applyT(M, moment(v))); }
void add(Vec6& a, const Vec6& b, double f = 1.0) {
    for (int i = 1; i <= 6; ++i) a(i) += f * b(i);
}
// A view into v, not a copy, so the Vec6 has to outlive the write that uses it.
std::span<const double> span6(const Vec6& v) { return std::span<const double>(v.data(), 6); }

// Nodes of the record's type whose loads count.
int loadedNodes(int type) {
    // A type not listed gives 0: the element then adds no lines and nothing to the totals, though
    // PRREAC still takes it through the page start and the blank line after it. A tube gives 2
    // although its record holds four load vectors, since slots 3 and 4 are its end loads and
    // belong to report 2.
    switch (type) {
        case model::kTUBE: return 2;
        case model::kVTUB:
        case model::kSPHE:
        case model::kPBOY:
        case model::kPMAS:
        case model::kDISC: return 1;
        case model::kTRIA: return 3;
        default: return 0;
    }
}

// Turns an internal node index into the user's number. An index outside the table prints as 0
// instead of reading past the table's end.
int userNode(int n) { return n >= 1 && n <= MODCON.NNODE ? NODTAB.NODNO(n) : 0; }
int userElement(int e) { return e >= 1 && e <= model::kElementCapacity ? ELMTAB.ELEMNO(e) : 0; }

class Report {
public:
    // The print unit is taken once, at construction; a later change of IOUNIT.LPRINT does not
    // reach this object.
    Report() : lp_(IOUNIT.LPRINT) {}

    void title(std::initializer_list<std::string_view> spaced, bool loadCase) {
        PAGHDR();
        rf::writeLine(lp_, " ");
        rf::write(lp_, "(2A)", {" JOB TITLE-", JOBCOM.TITLE});
        rf::writeLine(lp_, "");
        for (std::string_view line : spaced) rf::writeLine(lp_, line);
        if (loadCase) {
            rf::write(lp_, "(55X,A,I4)", {"LOAD CASE NUMBER=", JOBCOM.ILCASE});
            rf::writeLine(lp_, std::string(55, ' ') + std::string(19, '-'));
            rf::writeLine(lp_, "");
            rf::writeLine(lp_, "");
        }
    }
    void line(std::string_view text) { rf::writeLine(lp_, text); }
    void empty(int n = 1) {
        for (int i = 0; i < n; ++i) rf::writeLine(lp_, "");
    }
    int unit() const { return lp_; }

private:
    int lp_;
};

std::string repeated(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

void memberHeading(Report& out) {
    out.title({blanks(36) + "* * * * L O A D S   O N   E A C H   M E M B E R * * * *",
               blanks(44) + repeated("- ", 20), ""},
              true);
    out.line(std::string(" ELEM NO.  TYPE   NODE NUMBERS         ") + kForceLabels);
    out.line(" " + std::string(131, '-'));
    out.empty();
}

void tubeEndHeading(Report& out) {
    out.title({blanks(26) + "* * * * E L E M E N T   E N D   L O A D S   O F   T U B E   M E M B E R * * * *",
               blanks(34) + repeated("- ", 32), blanks(49) + "Loads in end1-to-end2 axis system ", ""},
              true);
    out.line(std::string(" ELEM NO.  TYPE   END      END-NODE    ") + kForceLabels);
    out.line(" " + std::string(131, '-'));
    out.empty();
}

// Page control of reports 1 and 2: a new page when the count is 0 at the start of
// an element; an element that runs past line 40 ends its page, so the page changes
// before the next element.
void pageStart(int count, Report& out, void (*heading)(Report&)) {
    if (count == 0) heading(out);
}
void elementEnd(int& count, Report& out) {
    out.empty();
    // The blank line counts too, so a tube with two node lines adds 3. After 13 tubes the count is
    // 39; the 14th brings it to 42, which is past 40, and the reset to 0 makes the next element
    // open a new page.
    if (++count > 40) count = 0;
}

// The point X (global) printed in the jacket's axes.
Vec3 inJacketAxes(const Mat3& A, const Vec3& X) {
    // Subtracts the structure's position, rotates into its axes and then adds CGST, so the point
    // POSN itself comes out as CGST. Coordinates printed here can therefore be compared directly
    // with the POSITION OF STRUCTURE line.
    const Vec3 rel = vec3(X(1) - STRDAT.POSN(1, 1), X(2) - STRDAT.POSN(2, 1), X(3) - STRDAT.POSN(3, 1));
    const Vec3 p = apply(A, rel);
    return vec3(p(1) + STRDAT.CGST(1, 1), p(2) + STRDAT.CGST(2, 1), p(3) + STRDAT.CGST(3, 1));
}

void positionLine(Report& out, std::string_view label, const Vec3& p) {
    rf::write(out.unit(), "(A31,3F16.4)", {label, p(1), p(2), p(3)});
}
void forceLine(Report& out, std::string_view label, const Vec6& v) {
    rf::write(out.unit(), "(A31,1P,6E16.6)", {label, span6(v)});
}
void forceHeading(Report& out) {
    out.empty(3);
    out.line(blanks(37) + kForceLabels);
    out.line(blanks(35) + std::string(92, '-'));
}
void selectionNote(Report& out, int lead) {
    // The note is for runs in which ANYLOD is set; with loads left out of the sum, the forces
    // cannot be expected to cancel.
    if (ELMTAB.ANYLOD == 0) return;
    out.empty(2);
    out.line(blanks(lead) + "N.B.RESIDUAL FORCE WILL GENERALLY BE NON-ZERO FOR LOADS ON SELECTED ELEMENTS ONLY");
}

void onBargeReport(Report& out, const Mat3& A, const Vec6& T) {
    // T arrives in global axes with its moment about the rocker pin, the reference point PRREAC
    // uses while there are contact points. The reactions are held in rocker-pin axes, so they are
    // turned to global, combined there, and turned by A into the jacket's axes for printing.
    const Mat3& Dp = TSTEP.DEFLT;  // global to rocker-pin axes
    Vec6 reactf;
    for (int i = 1; i <= 6; ++i) reactf(i) = shownContactReaction(i);
    const Vec6 reactG = turnT(Dp, reactf), rockerG = turnT(Dp, LCONTC.RREACT), reaG = turnT(Dp, LCONTC.REA);
    // Residual = generated loads + contact reaction. The reaction enters with its own sign, so a
    // reaction equal and opposite to T leaves zero in all six terms.
    Vec6 residual = T;
    add(residual, reactG);
    residual = turn(A, residual);
    // The track's share is the contact reaction less the lead barge force REA. Both are still in
    // global axes at this point; rotating either of them before the subtraction would mix axes.
    Vec6 track = reactG;
    add(track, reaG, -1.0);
    track = turn(A, track);
    const Vec6 bargeForce = turn(A, reaG);
    Vec6 pinReaction = track;
    // Without a rocker in action the pin carries just the track force; otherwise RREACT is added,
    // after the same two rotations as the other terms.
    if (RKRDAT.NROKIN != 0) add(pinReaction, turn(A, rockerG));

    out.title({blanks(30) + "* * * * R E A C T I O N A L   A N D   R E S I D U A L   F O R C E S * * * *",
               blanks(38) + repeated("- ", 30), ""},
              true);
    rf::write(out.unit(), "(51X,A,F10.3,A)", {" TIME = ", TSTEP.TIMNOW, " SECONDS"});
    out.line(blanks(52) + std::string(25, '-'));
    out.empty(2);
    out.line(blanks(37) + "X-COORDINATE    Y-COORDINATE    Z-COORDINATE");
    out.line(blanks(37) + std::string(44, '-'));
    out.empty();
    const Vec3 cg = vec3(STRDAT.CGST(1, 1), STRDAT.CGST(2, 1), STRDAT.CGST(3, 1));
    const Vec3 pin = vec3(TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3));
    const Vec3 pinJ = inJacketAxes(A, pin);
    positionLine(out, "   POSITION OF STRUCTURE       ", cg);
    out.empty();
    positionLine(out, "   POSITION OF ROCKER REACTION ", pinJ);
    out.empty();
    rf::write(out.unit(), "(A31,I11)", {"   ROCKER NUMBER OPERATIVE     ", JOBCOM.NRPIN});
    if (RKRDAT.NROKIN == 2) {
        out.empty();
        positionLine(out, "   POSITION OF JACKET/TRK FORCE",
                     vec3(cg(1) + TRKDAT.POJT(1), cg(2) + TRKDAT.POJT(2), cg(3) + TRKDAT.POJT(3)));
    }
    if (RKRDAT.NCONST > 0) {
        const double h1 = ROCKER.RPST(1, 1);
        // Finds where the barge force acts. A force at (-x, 0, h1) from the pin has the y moment
        // h1*F1 + x*F3, and setting this equal to REA(5) gives x. With F1 = 10, F3 = 100, h1 = 5
        // and REA(5) = 250, x = (250 - 50) / 100 = 2. A zero F3 has no such line of action, so x
        // is set to 0 to avoid the division.
        const double x = LCONTC.REA(3) != 0.0 ? (LCONTC.REA(5) - LCONTC.REA(1) * h1) / LCONTC.REA(3) : 0.0;
        // The offset is built in rocker-pin axes, so it goes through the transpose of Dp to global
        // and then through A, to be added to pinJ, which is already in the jacket's axes.
        const Vec3 offset = apply(A, applyT(Dp, vec3(-x, 0.0, h1)));
        out.empty();
        positionLine(out, "   POSITION OF LEAD BARGE FORCE",
                     vec3(pinJ(1) + offset(1), pinJ(2) + offset(2), pinJ(3) + offset(3)));
    }
    // Corner points of the rocker arm track.
    out.empty();
    out.line("   ROCKER ARM TRACK NODES      ");
    // With no valid rocker number the first rocker's geometry is used, which keeps the table
    // subscripts within 1 to 3.
    const int k = JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1;
    Vec3 P0 = vec3(TRKDAT.RPNTAB(1, k), TRKDAT.RPNTAB(2, k), TRKDAT.RPNTAB(3, k));
    NODEPN(0, 2, P0(1), P0(2), P0(3));
    const double H = ROCKER.RPST(1, k), wPin = ROCKER.RPST(2, k), l = TRKDAT.TRKWID;
    Vec3 e1, e2;
    // e1 and e2 span the track plane. With NROKIN equal to 2 both come from the rows of RPREF;
    // otherwise e1 is the first row of RAJT and e2 the second row of RABT.
    for (int i = 1; i <= 3; ++i) {
        e1(i) = RKRDAT.NROKIN == 2 ? RKRDAT.RPREF(1, i) : LCONTC.RAJT(1, i);
        e2(i) = RKRDAT.NROKIN == 2 ? RKRDAT.RPREF(2, i) : LCONTC.RABT(2, i);
    }
    const Vec3 n = cross(e1, e2);
    Vec3 C0;
    // C0 is the first corner: up H along the normal, half of wPin along e1 and half of l back
    // along e2. The other corners are full-width shifts from it. With wPin = 2 and l = 10 the
    // offsets along (e1, e2) are (1, -5), (-1, -5), (1, 5) and (-1, 5), centred on the raised pin.
    for (int i = 1; i <= 3; ++i) C0(i) = P0(i) + H * n(i) + 0.5 * wPin * e1(i) - 0.5 * l * e2(i);
    const std::array<std::pair<const char*, std::array<double, 2>>, 4> corners{{
        {"   AFT PORT                    ", {0.0, 0.0}},
        {"   FORWARD PORT                ", {-wPin, 0.0}},
        {"   AFT STARBOARD               ", {0.0, l}},
        {"   FORWARD STARBOARD           ", {-wPin, l}},
    }};
    for (const auto& [label, shift] : corners) {
        Vec3 p;
        for (int i = 1; i <= 3; ++i) p(i) = C0(i) + shift[0] * e1(i) + shift[1] * e2(i);
        positionLine(out, label, inJacketAxes(A, p));
    }

    forceHeading(out);
    if (RKRDAT.NROKIN == 2 && JOBCOM.NRPIN > 0) {
        // The track force with its moment about the jacket track point.
        const Vec3 r = vec3(cg(1) + TRKDAT.POJT(1) - pinJ(1), cg(2) + TRKDAT.POJT(2) - pinJ(2),
                            cg(3) + TRKDAT.POJT(3) - pinJ(3));
        // Moves the moment from the pin to the track point: M at the track = M at the pin - r x F,
        // with r running from pin to track. For r = (0, 0, 2) and F = (10, 0, 0) the product is
        // (0, 20, 0), so a y moment of 50 becomes 30. The force is unchanged.
        const Vec3 m = cross(r, force(track));
        Vec6 atTrack = track;
        for (int i = 1; i <= 3; ++i) atTrack(i + 3) -= m(i);
        out.empty();
        forceLine(out, "   JACKET TRACK FORCE    (LTA) ", atTrack);
    }
    if (JOBCOM.NRPIN > 0) {
        out.empty();
        forceLine(out, "   ROCKER PIN REACTION   (LSA) ", pinReaction);
    }
    out.empty(2);
    forceLine(out, "   JACKET TRACK FORCE    (LSA) ", track);
    if (RKRDAT.NCONST > 0) {
        out.empty();
        forceLine(out, "   LEAD BARGE FORCE      (LSA) ", bargeForce);
    }
    out.empty();
    forceLine(out, "   MAGNITUDE OF EXT FORCE(LSA) ", turn(A, T));
    out.empty();
    forceLine(out, "   RESIDUAL FORCE              ", residual);
    selectionNote(out, 3);
}

void separatedReport(Report& out, const Vec6& T) {
    out.title({blanks(30) + "* * * * R E A C T I O N A L   A N D   R E S I D U A L   F O R C E S * * * *",
               blanks(38) + repeated("- ", 30)},
              false);
    out.empty(3);
    rf::write(out.unit(), "(52X,A,F10.3,A)", {" TIME = ", TSTEP.TIMNOW, " SECONDS"});
    out.line(blanks(52) + std::string(26, '-'));
    out.empty(2);
    out.line(blanks(36) + "X-COORDINATE    Y-COORDINATE    Z-COORDINATE");
    out.line(blanks(35) + std::string(44, '-'));
    out.empty();
    rf::write(out.unit(), "(3X,A,6X,3F16.4)",
              {"POSITION OF STRUCTURE", STRDAT.CGST(1, 1), STRDAT.CGST(2, 1), STRDAT.CGST(3, 1)});
    out.empty();
    const char* labels[3] = {"DIRECTION COSINES  X=", "                   Y=", "                   Z="};
    // Prints one axis of the structure per line as its three global components. These are the rows
    // of the matrix A that PRREAC builds from the same TR.
    for (int c = 1; c <= 3; ++c)
        rf::write(out.unit(), "(3X,A,6X,3F16.4)", {labels[c - 1], TSTEP.TR(1, 1, c), TSTEP.TR(2, 1, c), TSTEP.TR(3, 1, c)});
    out.empty();
    forceHeading(out);
    out.line(blanks(35) + std::string(92, '-'));
    out.empty();
    // Nothing is in contact here, so the whole of T is the residual. It is printed as summed, in
    // global axes and about POSN, without the turn into jacket axes used in onBargeReport.
    rf::write(out.unit(), "(3X,A,1P,6E16.6)", {"RESIDUAL FORCE(AT C.O.G.)   ", span6(T)});
    selectionNote(out, 35);
}

}  // namespace

void PRREAC() {
    Report out;
    const int lp = out.unit();
    rf::rewind(IOUNIT.NSD13);
    Mat3 A;  // global to the jacket's axes
    // Row i of A is column i of TR for structure 1, that is, the transpose, which takes global
    // vectors into the jacket's axes.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) A(i, j) = TSTEP.TR(j, 1, i);
    const bool onBarge = RKRDAT.NCNPT != 0;
    // The point about which the moments of T are summed. It has to agree with the report chosen at
    // the end: the rocker pin for onBargeReport, the structure's position for separatedReport.
    const Vec3 ref = onBarge ? vec3(TSTEP.RPIN(1), TSTEP.RPIN(2), TSTEP.RPIN(3))
                             : vec3(STRDAT.POSN(1, 1), STRDAT.POSN(2, 1), STRDAT.POSN(3, 1));
    const int nodes = std::clamp(MODCON.NNODE, 0, model::kNodeCapacity);
    // One slot more than there are nodes, so a node number is its own index and slot 0 stays
    // unused.
    std::vector<Vec6> nodeLoad(static_cast<std::size_t>(nodes) + 1);
    for (Vec6& v : nodeLoad) v.fill(0.0);
    // A separate flag, because loads on a node may cancel to zero and the node must still appear
    // in report 3.
    std::vector<char> loaded(static_cast<std::size_t>(nodes) + 1, 0);
    Vec6 T;
    T.fill(0.0);

    // Report 1: the loads on each member.
    LoadScratchRecord rec;
    int count = 0;
    while (readLoadScratch(rec)) {
        const int n = loadedNodes(rec.type);
        pageStart(count, out, &memberHeading);
        // The element's own total about ref, in rocker-pin axes. It feeds just the extra line
        // printed when the FDOP option is on and does not enter T.
        Vec6 sumRpa;
        sumRpa.fill(0.0);
        for (int j = 1; j <= n; ++j) {
            const int node = rec.nodes(j);
            const Vec6& v = rec.loads(j);
            if (j == 1) {
                const std::string_view type = rec.type >= 1 && rec.type <= model::kEtypeWords ? ETYPES(rec.type).view() : "    ";
                rf::write(lp, "(I6,5X,A4,3X,A,I2,I7,4X,1P,6E16.6)",
                          {userElement(rec.element), type, "NODE", j, userNode(node), span6(v)});
            } else {
                rf::write(lp, "(18X,A,I2,I7,4X,1P,6E16.6)", {"NODE", j, userNode(node), span6(v)});
            }
            ++count;
            // The printed line shows the loads as recorded; the sums need common axes, so the
            // record's own axes matrix is applied first.
            const Vec6 g = turn(rec.axes, v);
            if (node >= 1 && node <= nodes) {
                // Nodal totals keep the moment about the node itself. The lever arm to ref is
                // added further down, for T and sumRpa alone.
                add(nodeLoad[static_cast<std::size_t>(node)], g);
                loaded[static_cast<std::size_t>(node)] = 1;
            }
            Vec3 p = ref;  // a node outside the table adds no moment
            if (node >= 1 && node <= nodes) NODEPN(node, 1, p(1), p(2), p(3));
            const Vec3 r = vec3(p(1) - ref(1), p(2) - ref(2), p(3) - ref(3));
            // Shifts the moment to ref: M at ref = M at the node + r x F, with r running from ref
            // to the node. Without this step, moments taken about different nodes could not be
            // added.
            const Vec3 m = cross(r, force(g));
            Vec6 about = g;
            for (int i = 1; i <= 3; ++i) about(i + 3) += m(i);
            add(T, about);
            add(sumRpa, turn(TSTEP.DEFLT, about));
        }
        if (JOBCOM.IOPT(opt::FDOP) != 0 && n > 0)
            rf::write(lp, "(18X,A,I2,I7,4X,1P,6E16.6)", {"NODE", n, n, span6(sumRpa)});
        elementEnd(count, out);
    }

    // Report 2: the end loads of the tube members.
    if ((JOBCOM.IECCNT & 1) != 0) {
        // The first pass has read the scratch file to its end, so it is rewound for the tube pass.
        rf::rewind(IOUNIT.NSD13);
        count = 0;
        while (readLoadScratch(rec)) {
            if (rec.type != model::kTUBE) continue;
            pageStart(count, out, &tubeEndHeading);
            for (int j = 1; j <= 2; ++j) {
                // Slots 3 and 4 hold the loads at ends 1 and 2; slots 1 and 2 are the nodal loads
                // already shown in report 1.
                const Vec6& v = rec.loads(j + 2);
                if (j == 1)
                    rf::write(lp, "(I6,5X,A,3X,A,I2,I8,4X,1P,6E16.6)",
                              {userElement(rec.element), "TUBE", "END", j, userNode(rec.nodes(j)), span6(v)});
                else
                    rf::write(lp, "(18X,A,I2,I8,4X,1P,6E16.6)", {"END", j, userNode(rec.nodes(j)), span6(v)});
                ++count;
            }
            elementEnd(count, out);
        }
    }

    // Report 3: the total nodal loads.
    count = 0;
    for (int node = 1; node <= nodes; ++node) {
        if (!loaded[static_cast<std::size_t>(node)]) continue;
        // The heading waits for a node to print, so a run without loaded nodes gives no empty
        // report, and a page filled exactly by the last node is not followed by a bare heading.
        if (count == 0) {
            out.title({blanks(38) + "* * * * T O T A L   N O D A L   L O A D S * * * *", blanks(46) + repeated("- ", 17),
                       ""},
                      true);
            out.line(blanks(15) + "NODE       " + kForceLabels);
            out.line(blanks(15) + std::string(100, '-'));
            out.empty();
        }
        rf::write(lp, "(10X,I8,2X,1P,6E16.6)", {userNode(node), span6(nodeLoad[static_cast<std::size_t>(node)])});
        if (++count >= 41) count = 0;
    }

    // Report 4: the balance.
    if (onBarge)
        onBargeReport(out, A, T);
    else
        separatedReport(out, T);
}

}  // namespace osk
