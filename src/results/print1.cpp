// PRINT1: the per-step printed results of a launch structure.  At every call it
// derives the relative motions, the total force at the centre of gravity and the
// hinge reactions and fills THREC; at print steps it writes the structure's block
// of series, rocker, node and line-force lines and stores what it printed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/pagehead.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "loads/strforces.h"
#include "loads/waves.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "flooding/fldtables.h"
#include "platform/recfile.h"
#include "results/thist.h"

namespace osk {

namespace {

using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;  // column-major, as the rotation kernels take it

// Degrees per radian. Angles stay in radians through the calculation and in THRECB; PRINT1 applies
// this factor to its print copy, and rockerLines to the limits it lists.
const double kDeg = sp(57.29578);

V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Indices count from 1 and the storage runs down the columns, so (2,1) is m[1] and (1,2) is m[3].
// The FMatrix blocks are read with the same (row, column) order.
double& at(M3& m, int i, int j) { return m[static_cast<std::size_t>(i - 1 + 3 * (j - 1))]; }
double at(const M3& m, int i, int j) { return m[static_cast<std::size_t>(i - 1 + 3 * (j - 1))]; }
M3 fromMatrix(const FMatrix<double, 3, 3>& a) {
    M3 m{};
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) at(m, i, j) = a(i, j);
    return m;
}
V3 mul(const M3& m, const V3& v) {
    V3 r{};
    for (int i = 1; i <= 3; ++i) r[i - 1] = at(m, i, 1) * v[0] + at(m, i, 2) * v[1] + at(m, i, 3) * v[2];
    return r;
}
// Multiplies by the transpose, which for a rotation matrix is its inverse: what mul(m, v) turned
// into local axes, mulT(m, v) turns back.
V3 mulT(const M3& m, const V3& v) {
    V3 r{};
    for (int i = 1; i <= 3; ++i) r[i - 1] = at(m, 1, i) * v[0] + at(m, 2, i) * v[1] + at(m, 3, i) * v[2];
    return r;
}
// The products a b and, with transposeB, a b^T.
M3 mulMM(const M3& a, const M3& b, bool transposeB) {
    // The result is built in a fresh matrix, so a and b may be the same object. With transposeB
    // the last factor is read as (j,k) instead of (k,j) and no transposed copy is made.
    M3 r{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += at(a, i, k) * (transposeB ? at(b, j, k) : at(b, k, j));
            at(r, i, j) = s;
        }
    return r;
}
// Takes three consecutive values from a block indexed from 1: first = 1 gives the linear half of a
// six-component vector, first = 4 the angular half.
template <class A>
V3 part(const A& a, int first) {
    return {a(static_cast<std::size_t>(first)), a(static_cast<std::size_t>(first + 1)), a(static_cast<std::size_t>(first + 2))};
}
// Three values of the barge's reaction on the jacket, zero while it is not computed yet.
V3 shownReaction(int first) {
    return {shownContactReaction(first), shownContactReaction(first + 1), shownContactReaction(first + 2)};
}
template <class A>
void put(A& a, int first, const V3& v) {
    for (int i = 0; i < 3; ++i) a(static_cast<std::size_t>(first + i)) = v[static_cast<std::size_t>(i)];
}
V3 column(const FMatrix<double, 6, 3>& m, int first, int s) {
    return {m(static_cast<std::size_t>(first), static_cast<std::size_t>(s)), m(static_cast<std::size_t>(first + 1), static_cast<std::size_t>(s)),
            m(static_cast<std::size_t>(first + 2), static_cast<std::size_t>(s))};
}
void putColumn(FMatrix<double, 6, 3>& m, int first, int s, const V3& v) {
    for (int i = 0; i < 3; ++i) m(static_cast<std::size_t>(first + i), static_cast<std::size_t>(s)) = v[static_cast<std::size_t>(i)];
}
M3 rotmat(double a1, double a2, double a3) {
    const std::array<double, 3> ang{a1, a2, a3};
    M3 t{};
    ROTMAT(ang, t);
    return t;
}
// Global position of node n (internal index) of structure s, or of a model-axes
// point when n is 0; a node outside the table gives the structure's centre.
V3 nodePosition(int n, int s, V3 point = {}) {
    // POSN has columns for structures 1 to 3 only, so the fallback uses column 1 for a structure
    // number outside that range. Node 0 passes this test on purpose, because it marks a point
    // given by its model coordinates.
    if (n < 0 || n > model::kNodeCapacity || s > 4) return column(STRDAT.POSN, 1, s < 1 || s > 3 ? 1 : s);
    double x = point[0], y = point[1], z = point[2];
    NODEPN(n, s, x, y, z);
    return {x, y, z};
}

bool option(int o) { return JOBCOM.IOPT(o) != 0; }
// Exactly 1 counts as on; unlike option(), another nonzero value leaves the series off.
bool switchOn(int k, int s) { return IOPR(static_cast<std::size_t>(k), static_cast<std::size_t>(s)) == 1; }

// Formats of the listing lines, parsed once.
struct Formats {
    // The fields before the label add up to 1+7+5+7+2 = 22 columns, the same as the 22X of the
    // other lines, so the labels of a block stand under each other.
    rf::Format timeLine{"(1X,F7.2,I5,I7,2X,A,F11.4,2F13.4,2X,3F13.4)"};
    rf::Format fixed{"(22X,A,F11.4,2F13.4,2X,3F13.4)"};
    rf::Format exponent{"(22X,A,1P,3E13.4,2X,3E13.4)"};
    // The blanks put a single value under its own heading: 24X equals the widths 11+13 of X and Y,
    // so the value falls under Z. The 52X of the next format equals 11+26+2+13 and leads to RY.
    rf::Format zOnly{"(22X,A,24X,F13.4)"};
    rf::Format ryOnly{"(22X,A,52X,F13.4)"};
    rf::Format activeRocker{"(22X,A,I2,1X,A)"};
    // A 16-character label, the two digits and 58 blanks make 76 columns, as do the 24-character
    // label and 52 blanks of the next format, so both limits end up in one column.
    rf::Format limRocker{"(22X,A,I2,58X,F13.4)"};
    rf::Format limAll{"(22X,A,52X,F13.4)"};
    rf::Format node{"(22X,A,I6,F12.4,2F13.4)"};
    rf::Format lineForce{"(22X,A,I6,1X,3E13.4,A,E11.3,A,F10.4)"};
    rf::Format lineForceNoExt{"(22X,A,I6,1X,3E13.4,A,E11.3)"};
    rf::Format traceHead{"(A,A,A,A,4I5)"};
    rf::Format traceInt5{"(A,I5)"};
    rf::Format traceInt6{"(A,I6)"};
    rf::Format traceSwitches{"(A,10I5/(7X,10I5))"};
    rf::Format traceExp{"(A,6E12.4)"};
    rf::Format traceFixed{"(A,6F12.6)"};
};
const Formats& formats() {
    // Built at the first call and shared by later ones, so the format strings are not parsed again
    // at each print step.
    static const Formats f;
    return f;
}

void line(std::string_view text) { rf::writeLine(IOUNIT.LPRINT, text); }

void headingBlock() {
    static const std::string rule = " " + std::string(125, '-');
    static const std::string dof = std::string(69, ' ') + "D E G R E E   O F   F R E E D O M         ";
    static const std::string head1 = std::string(" ") + "  TIME  RECORD STRUC    POSITION,FORCES   ";
    static const std::string head2 = std::string(" ") + " (SECS) NUMBER NUMBER   AND MOMENTS AT    " +
                                     "         X            Y            Z      " + "        RX           RY           RZ      ";
    static const std::string head3 = std::string(" ") + "                        CENTRE OF GRAVITY " +
                                     "        SURGE        SWAY         HEAVE   " + "        ROLL         PITCH        YAW     ";
    static const rf::Format title("(A,A60)");
    line(" ");
    rf::write(IOUNIT.LPRINT, title, {" JOB TITLE-", JOBCOM.TITLE.view().substr(0, 60)});
    line(rule);
    line(dof);
    line(head1);
    line(head2);
    line(head3);
    line(rule);
}

// The lines of one series; the first printed series goes on the time line.
void seriesLine(int k, const double* v, bool first, int NUMREC, int NSI) {
    const Formats& f = formats();
    const int lp = IOUNIT.LPRINT;
    const SeriesEntry& e = kSeriesCatalogue[static_cast<std::size_t>(k - 1)];
    // The time line has six number fields, so the series that opens the block shows its six
    // components there whatever its catalogue form. The form matters from the second series on.
    if (first) {
        rf::write(lp, f.timeLine, {TSTEP.TIMNOW, NUMREC, NSI, e.label, v[0], v[1], v[2], v[3], v[4], v[5]});
        return;
    }
    switch (e.form) {
    case SeriesForm::Fixed: rf::write(lp, f.fixed, {e.label, v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    case SeriesForm::Exponent: rf::write(lp, f.exponent, {e.label, v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    // A one-value series keeps its value in component 1 for the Z form but in component 5 for the
    // RY form. fillRecord stores the rocker rotation, velocity and acceleration in component 5 for
    // this reason.
    case SeriesForm::ZOnly: rf::write(lp, f.zOnly, {e.label, v[0]}); break;
    case SeriesForm::RyOnly: rf::write(lp, f.ryOnly, {e.label, v[4]}); break;
    case SeriesForm::None: break;
    }
}

void rockerLines() {
    const Formats& f = formats();
    const int lp = IOUNIT.LPRINT;
    const double phi = LCONTC.ROKROT;
    const int given = std::clamp(TRKDAT.NRPGIV, 0, 3);
    // The third row of RPST holds each pin's own rotation limit, and these are running sums.
    // Limits of 0.1, 0.2 and 0.3 give 0.1, 0.3 and 0.6, so a rotation of 0.25 makes pin 2 active
    // and one of 0.6 or more gives k = 4.
    const double l1 = ROCKER.RPST(3, 1), l2 = l1 + ROCKER.RPST(3, 2), l3 = l2 + ROCKER.RPST(3, 3);
    int k = 0;
    if (phi > 0.0) k = phi < l1 ? 1 : phi < l2 ? 2 : phi < l3 ? 3 : 4;
    if (phi >= sp(1.0E-5) && (RKRDAT.NROKIN != 0 || RKRDAT.NCNPT != 0)) {
        // The change is measured from the rotation kept at the last call of this function, that is
        // since the rocker lines were last printed, not since the last time step.
        const double dphi = phi - PRTRES.lastRockerRotation;
        std::string_view word;
        if (given >= k) {
            word = dphi >= 0.0 ? "OPENING" : "CLOSING";
        } else {
            // The rotation has passed the limits of the pins given, so the last of them is shown
            // as standing at its limit. With two pins given, k = 3 or 4 becomes 2; with none given
            // k becomes 0 and the limit lines below are left out.
            k = given;
            word = "STAYING";
        }
        rf::write(lp, f.activeRocker, {"ACTIVE  ROCKER: ", k, word});
        // Pin numbers start at 1, so this test keeps index 0 away from RPST when no pin is given.
        if (k >= 1 && k <= 4) {
            const int kk = std::min(k, given);
            double sum = 0.0;
            for (int p = 1; p <= given; ++p) sum += ROCKER.RPST(3, static_cast<std::size_t>(p));
            rf::write(lp, f.limRocker, {"LIM ROT ROCKER  ", kk, kDeg * ROCKER.RPST(3, static_cast<std::size_t>(kk))});
            rf::write(lp, f.limAll, {"LIM ROT ALL ROCKERS     ", kDeg * sum});
        }
    } else if (phi > sp(1.0E-5)) {
        line("                      ROCKER: STAYING OPEN. ");
    } else if (LCONTC.RKATLO != 0 || (phi < 0.0 && RKRDAT.NCNPT == 0)) {
        line("                      ROCKER: CLOSED ");
    } else {
        line("                      ACTIVE  ROCKER: NONE");
    }
    // A negative rotation is kept as zero, so that the next opening is measured from the closed
    // position.
    PRTRES.lastRockerRotation = std::max(phi, 0.0);
}

void traceSix(std::string_view label, const V3& a, const V3& b, bool exponent = false) {
    const Formats& f = formats();
    rf::write(IOUNIT.LDEBUG, exponent ? f.traceExp : f.traceFixed, {label, a[0], a[1], a[2], b[0], b[1], b[2]});
}
void traceThree(std::string_view label, const V3& a) {
    rf::write(IOUNIT.LDEBUG, "(A,3F12.6)", {label, a[0], a[1], a[2]});
}
// A 3 x 3 matrix row by row, the label on its first row.
void traceMatrix(std::string_view label, const M3& m) {
    // The matrix is stored by columns but the trace shows rows, so the values are reordered first;
    // the format then breaks the line after each three.
    double rows[9];
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) rows[3 * (i - 1) + j - 1] = at(m, i, j);
    rf::write(IOUNIT.LDEBUG, "(A,3F12.6/(7X,3F12.6))", {label, std::span<const double>(rows)});
}
void traceTitle(std::string_view title) {
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::writeLine(IOUNIT.LDEBUG, title);
}

// Steps 6: the jacket's motions relative to the operational rocker pin and its
// total force at the centre of gravity.
void jacketRelative(int level) {
    PrintResultsState& r = PRTRES;
    const M3 deflt = fromMatrix(TSTEP.DEFLT);
    // The rotation common to both matrices cancels in RAJT RABT^T: when the two are equal the
    // product is the identity, and what remains is the turn of one against the other, from which
    // ROTAN2 takes the angles.
    const M3 c = mulMM(fromMatrix(LCONTC.RAJT), fromMatrix(LCONTC.RABT), true);
    std::array<double, 3> ang{};
    ROTAN2(ang, c);
    for (int i = 0; i < 3; ++i) r.TRPOSN(static_cast<std::size_t>(4 + i)) = ang[static_cast<std::size_t>(i)];
    const V3 rpin = part(TSTEP.RPIN, 1);
    V3 d = sub(part(LCONTC.XAJT, 1), rpin);
    double hw = 0.0;  // the offset to the track edge the jacket rolls about
    if (JOBCOM.NROLL != 0) {
        // Half the track width, negative for NROLL = 1 and positive for other nonzero values: a
        // width of 10 gives -5 or 5. It is laid off along the second row of RAJT, so the offset
        // follows the jacket's attitude.
        hw = TRKDAT.TRKWID / 2.0;
        if (JOBCOM.NROLL == 1) hw = -hw;
        for (int i = 1; i <= 3; ++i) d[static_cast<std::size_t>(i - 1)] += hw * LCONTC.RAJT(2, static_cast<std::size_t>(i));
    }
    const V3 pinAxes = mul(deflt, d);
    put(r.TRPOSN, 1, pinAxes);
    // A pin number outside 1 to 3 falls back on pin 1, which keeps the index into RPST valid. The
    // same n serves the height taken off here and the lever below.
    const int n = JOBCOM.NRPIN >= 1 && JOBCOM.NRPIN <= 3 ? JOBCOM.NRPIN : 1;
    r.TRPOSN(3) -= ROCKER.RPST(1, static_cast<std::size_t>(n));
    if (level >= 4) {
        const Formats& f = formats();
        const int ld = IOUNIT.LDEBUG;
        traceTitle(" CALCULATION OF RELATIVE JACKET POSITION");
        traceMatrix(" RABT  ", fromMatrix(LCONTC.RABT));
        traceMatrix(" RAJT  ", fromMatrix(LCONTC.RAJT));
        traceThree(" XAJT  ", part(LCONTC.XAJT, 1));
        traceThree(" POSL  ", rpin);
        rf::write(ld, "(A,F12.6)", {" HW    ", hw});
        rf::write(ld, f.traceInt6, {" NROLL ", JOBCOM.NROLL});
        traceMatrix(" W1    ", c);
        traceThree(" X1    ", d);
        traceThree(" X2    ", pinAxes);
        rf::write(ld, f.traceInt6, {" NRPIN ", JOBCOM.NRPIN});
        rf::write(ld, "(A,F12.6)", {" RPST-1", ROCKER.RPST(1, static_cast<std::size_t>(n))});
        rf::write(ld, f.traceFixed, {" TRPOSN", std::span<const double>(r.TRPOSN.data(), 6)});
    }

    // RPOSN(1) must be read here, before the CGAS branch further down replaces RPOSN with the
    // position just derived. The lever has a first component only while LINCON is 1.
    const V3 lever{LCONTC.LINCON == 1 ? TSTEP.RPOSN(1) : 0.0, 0.0, ROCKER.RPST(1, static_cast<std::size_t>(n))};
    // Declared outside the loop because the pass for structure 2 may reuse components left by the
    // pass for structure 1; the order 1, then 2 is therefore required.
    V3 wPrime{};
    for (int i = 1; i <= 2; ++i) {
        const V3 omega = column(STRDAT.VEL, 4, i);
        // Rigid-body velocity of the point of structure i that is at the rocker pin now: the
        // velocity of the centre plus omega x r, so that both structures are compared at one
        // place.
        const V3 v = add(column(STRDAT.VEL, 1, i), cross(omega, sub(rpin, column(STRDAT.POSN, 1, i))));
        V3 u = mul(deflt, v);
        const V3 w = mul(deflt, omega);
        if (i == 1) {
            wPrime = w;
        } else if (LCONTC.LINCON == 0) {
            // Only the first component is replaced; the other two still belong to structure 1 and
            // cancel in the difference. With a lever (0, 0, h), a difference d in the first rate
            // then changes only the second component of the velocity, by -d h.
            wPrime[0] = w[0];
        } else {
            wPrime = w;
            // The rocker turns on the barge, so its rate is added to the barge's pitch rate for
            // the velocity at the lever's end. The angular part of relVel is taken from w, without
            // this term.
            wPrime[1] += LCONTC.ROKVEL;
        }
        u = add(u, cross(wPrime, lever));
        for (int j = 0; j < 3; ++j) {
            const auto a = static_cast<std::size_t>(j + 1), b = static_cast<std::size_t>(j + 4);
            // The first pass stores the jacket's values and the second subtracts the barge's, so
            // relVel is jacket minus barge, in the axes of DEFLT.
            if (i == 1) {
                r.relVel(a) = u[static_cast<std::size_t>(j)];
                r.relVel(b) = w[static_cast<std::size_t>(j)];
            } else {
                r.relVel(a) -= u[static_cast<std::size_t>(j)];
                r.relVel(b) -= w[static_cast<std::size_t>(j)];
            }
        }
    }
    // With this option the derived position and velocity also replace the shared values in TSTEP;
    // otherwise they stay in PRTRES for the record and the listing.
    if (option(opt::CGAS)) {
        TSTEP.RPOSN = r.TRPOSN;
        TSTEP.RVEL = r.relVel;
    }
    r.relAcc = TSTEP.RACC;
    V3 f1 = add(column(r.TOTFRA, 1, 1), shownReaction(1));
    V3 f2 = add(column(r.TOTFRA, 4, 1), shownReaction(4));
    // The sum with the barge's reaction is turned back by the transpose of DEFLT. The moment then
    // goes from the pin to the centre of gravity by adding r x F: a pin at r = (10, 0, 0) with F =
    // (0, 0, 100) adds (0, -1000, 0). TOTFRA is overwritten in place, so this may run once per
    // load of it, which PRINT1 does at each call.
    const V3 force = mulT(deflt, f1);
    putColumn(r.TOTFRA, 1, 1, force);
    putColumn(r.TOTFRA, 4, 1, add(mulT(deflt, f2), cross(sub(rpin, column(STRDAT.POSN, 1, 1)), force)));
    if (level >= 3) {
        const Formats& f = formats();
        const int ld = IOUNIT.LDEBUG;
        rf::write(ld, f.traceFixed, {" POSN  ", std::span<const double>(&STRDAT.POSN(1, 1), 6)});
        rf::write(ld, f.traceFixed, {" VEL   ", std::span<const double>(&STRDAT.VEL(1, 1), 6)});
        rf::write(ld, f.traceFixed, {" RPOSN ", std::span<const double>(TSTEP.RPOSN.data(), 6)});
        rf::write(ld, f.traceFixed, {" RVEL  ", std::span<const double>(TSTEP.RVEL.data(), 6)});
    }
}

// The hinge reaction H of the first connection on structure s (sign +1 or -1),
// with the nodes a, b of the hinge line as points of s: its hinge-axes form and
// its moment moved to the centre of gravity.
// The hinge axes of structure s from the nodes a, b of the hinge line.
M3 hingeAxes(int s, int nodeA, int nodeB) {
    const V3 dir = sub(nodePosition(nodeB, s), nodePosition(nodeA, s));
    M3 w{};
    MEMDCM(dir, w);
    // MEMDCM puts the direction from node a to node b on its first axis. The quarter turn about
    // the third axis exchanges the first two axes, apart from a sign, so the hinge line comes to
    // lie along the second.
    return mulMM(rotmat(0.0, 0.0, -MODCON.PI / 2.0), w, false);
}

void hingeReaction(int s, double sign, int nodeA, int nodeB) {
    PrintResultsState& r = PRTRES;
    const M3 conax = fromMatrix(CONFRM.CONAX(1));
    // REACTF holds this reaction as force in 13 to 15 and moment in 16 to 18, in connection axes;
    // CONAX brings both to the axes of the structures' positions. The callers pass -1 for
    // structure 2 and +1 for structure 3, so the two get equal and opposite loads.
    const V3 hf = mul(conax, part(LCONTC.REACTF, 13));
    const V3 hm = mul(conax, part(LCONTC.REACTF, 16));
    V3 force{sign * hf[0], sign * hf[1], sign * hf[2]};
    V3 moment{sign * hm[0], sign * hm[1], sign * hm[2]};
    const V3 p1 = nodePosition(nodeA, s);
    const M3 c = hingeAxes(s, nodeA, nodeB);
    // The hinge-axes form is stored before the moment is moved, so hingeAxes holds the moment
    // about node a, while hingeFra below holds it about the centre of gravity.
    putColumn(r.hingeAxes, 1, s, mul(c, force));
    putColumn(r.hingeAxes, 4, s, mul(c, moment));
    moment = add(moment, cross(sub(p1, column(STRDAT.POSN, 1, s)), force));
    putColumn(r.hingeFra, 1, s, force);
    putColumn(r.hingeFra, 4, s, moment);
}

void leadBarge(int level) {
    PrintResultsState& r = PRTRES;
    if (RKRDAT.NCNPT != 0) {
        const V3 pin{TRKDAT.RPNTAB(1, 1), TRKDAT.RPNTAB(2, 1), TRKDAT.RPNTAB(3, 1)};
        // Node 0 makes nodePosition treat the pin as a point in model axes fixed to structure 2.
        // It therefore moves as part of the barge, and the barge's angles, rates and angular
        // accelerations are stored for it unchanged.
        const V3 p = nodePosition(0, 2, pin);
        const V3 rr = sub(p, column(STRDAT.POSN, 1, 2));
        const V3 omega = column(STRDAT.VEL, 4, 2), alpha = column(STRDAT.ACC, 4, 2);
        put(r.pinPos, 1, p);
        put(r.pinPos, 4, column(STRDAT.POSN, 4, 2));
        put(r.pinVel, 1, add(column(STRDAT.VEL, 1, 2), cross(omega, rr)));
        put(r.pinVel, 4, omega);
        // Acceleration of a point on a rigid body: that of the centre, plus omega x (omega x r),
        // plus alpha x r. For omega = (0, 0, 2) and r = (3, 0, 0) the middle term is (-12, 0, 0),
        // directed back to the centre.
        put(r.pinAcc, 1, add(add(column(STRDAT.ACC, 1, 2), cross(omega, cross(omega, rr))), cross(alpha, rr)));
        put(r.pinAcc, 4, alpha);
        const M3 deflt = fromMatrix(TSTEP.DEFLT);
        // The reaction is subtracted here and added in jacketRelative, as the same contact loads
        // the two bodies in opposite directions. The turn back and the shift from the pin to the
        // centre follow the same steps as there.
        const V3 f1 = sub(column(r.TOTFRA, 1, 2), shownReaction(1));
        const V3 f2 = sub(column(r.TOTFRA, 4, 2), shownReaction(4));
        const V3 force = mulT(deflt, f1);
        putColumn(r.TOTFRA, 1, 2, force);
        putColumn(r.TOTFRA, 4, 2,
                  add(mulT(deflt, f2), cross(sub(part(TSTEP.RPIN, 1), column(STRDAT.POSN, 1, 2)), force)));
    }
    // The hinge does not depend on the jacket's contact, so this part also runs when the block
    // above was skipped. It needs a third structure and a connection.
    if (STRDAT.NSTRUC <= 2 || RKRDAT.NCONST == 0) return;
    hingeReaction(2, -1.0, TRKDAT.CONREC(2, 1), TRKDAT.CONREC(3, 1));
    if (level >= 3) {
        const Formats& f = formats();
        const int ld = IOUNIT.LDEBUG;
        rf::writeLine(ld, " CALCULATION OF ROCKER PIN PSN/VEL/ACC");
        rf::write(ld, f.traceFixed, {" POSN  ", std::span<const double>(&STRDAT.POSN(1, 2), 6)});
        rf::write(ld, f.traceFixed, {" VEL   ", std::span<const double>(&STRDAT.VEL(1, 2), 6)});
    }
}

// The total force (F, M) of structure s at its centre of gravity moved to the point p.
std::pair<V3, V3> totalAt(int s, const V3& p) {
    // TOTFRA of a structure stays as its own last PRINT1 call left it, since each call reloads one
    // column. The traces made during the call for structure 3 thus show this step's values of
    // structure 2 only if that structure was handled first.
    const V3 force = column(PRTRES.TOTFRA, 1, s);
    return {force, add(column(PRTRES.TOTFRA, 4, s), cross(sub(column(STRDAT.POSN, 1, s), p), force))};
}

// The hinge node of each barge, absolute and from its centre of gravity, and the
// two barges' total forces moved to it, in fixed and in hinge axes.
void traceHingeForces() {
    traceTitle(" TOTAL FORCES AT HINGE FOR BARGE 1/2");
    const auto& rec = TRKDAT.CONREC;
    const int nodes[2][2] = {{rec(2, 1), rec(3, 1)}, {rec(6, 1), rec(7, 1)}};
    static constexpr std::string_view kLabels[2][4] = {{" HNGND2", " HNGCG2", " TOTHF2", " TOTHH2"},
                                                       {" HNGND3", " HNGCG3", " TOTHF3", " TOTHH3"}};
    for (int b = 0; b < 2; ++b) {
        const int s = b + 2;
        const V3 p = nodePosition(nodes[b][0], s);
        traceThree(kLabels[b][0], p);
        traceThree(kLabels[b][1], sub(p, column(STRDAT.POSN, 1, s)));
        const auto [force, moment] = totalAt(s, p);
        traceSix(kLabels[b][2], force, moment, true);
        const M3 c = hingeAxes(s, nodes[b][0], nodes[b][1]);
        traceSix(kLabels[b][3], mul(c, force), mul(c, moment), true);
    }
    traceMatrix(" CONAX ", fromMatrix(CONFRM.CONAX(1)));
    traceSix(" REACTF", part(LCONTC.REACTF, 13), part(LCONTC.REACTF, 16), true);
}

// The lead barge's total force against the sum of both barges' totals, all at the
// composite centre of gravity of the two barges.
void traceCompositeComparison() {
    traceTitle(" COMPARISON OF TOT/FORCES OF BARGE1 WITH");
    rf::writeLine(IOUNIT.LDEBUG, " TOT/FORCES OF BARGES 2/3 AT COMPOSITE CG");
    const double m2 = STRDAT.SMASS(2), m3 = STRDAT.SMASS(3);
    // Mass-weighted share of structure 2: masses 3 and 1 give 0.75, so centres at x = 0 and 40
    // have their composite at 10. Two zero masses would divide by zero, and the midpoint is used
    // instead.
    const double q = m2 + m3 != 0.0 ? m2 / (m2 + m3) : 0.5;
    const V3 g2 = column(STRDAT.POSN, 1, 2), g3 = column(STRDAT.POSN, 1, 3);
    const V3 cg{q * g2[0] + (1.0 - q) * g3[0], q * g2[1] + (1.0 - q) * g3[1], q * g2[2] + (1.0 - q) * g3[2]};
    traceThree(" COMPCG", cg);
    const auto [f2, m2cg] = totalAt(2, cg);
    const auto [f3, m3cg] = totalAt(3, cg);
    traceSix(" TOTB2 ", f2, m2cg, true);
    traceSix(" TOTB3 ", f3, m3cg, true);
    traceSix(" TOTB23", add(f2, f3), add(m2cg, m3cg), true);
}

void trailingBarge(const TraceSetting& trace) {
    PrintResultsState& r = PRTRES;
    const M3 r2 = rotmat(STRDAT.POSN(4, 2), STRDAT.POSN(5, 2), STRDAT.POSN(6, 2));
    const M3 r3 = rotmat(STRDAT.POSN(4, 3), STRDAT.POSN(5, 3), STRDAT.POSN(6, 3));
    // Position of the lead barge as seen from the trailing one: the difference of the centres
    // turned into the axes of structure 3. The angles come from R2 R3^T, which is the identity
    // when both barges have the same attitude.
    put(r.RBAPOS, 1, mul(r3, sub(column(STRDAT.POSN, 1, 2), column(STRDAT.POSN, 1, 3))));
    std::array<double, 3> ang{};
    ROTANG(ang, mulMM(r2, r3, true));
    put(r.RBAPOS, 4, {ang[0], ang[1], ang[2]});
    // The step of 3 takes the linear half (h = 1) and then the angular half (h = 4). Both are
    // plain differences of the fixed-axes values, turned by the same matrix.
    for (int h = 1; h <= 4; h += 3) {
        put(r.RBAVEL, h, mul(r3, sub(column(STRDAT.VEL, h, 2), column(STRDAT.VEL, h, 3))));
        put(r.RBAACC, h, mul(r3, sub(column(STRDAT.ACC, h, 2), column(STRDAT.ACC, h, 3))));
    }
    if (trace.level >= 4) {
        const Formats& f = formats();
        const int ld = IOUNIT.LDEBUG;
        traceTitle(" CALCULATION OF RELATIVE BARGE POSITION");
        rf::write(ld, f.traceFixed, {" POSN2R", std::span<const double>(&STRDAT.POSN(1, 2), 6)});
        rf::write(ld, f.traceFixed, {" POSN3R", std::span<const double>(&STRDAT.POSN(1, 3), 6)});
        traceThree(" X1 R/P", sub(column(STRDAT.POSN, 1, 2), column(STRDAT.POSN, 1, 3)));
        for (const auto& [label, m] : {std::pair{" X7 R/V", &STRDAT.VEL}, std::pair{" X8 R/A", &STRDAT.ACC}})
            traceSix(label, sub(column(*m, 1, 2), column(*m, 1, 3)), sub(column(*m, 4, 2), column(*m, 4, 3)));
        traceMatrix(" W2    ", r2);
        traceMatrix(" W3    ", r3);
        traceMatrix(" W1    ", mulMM(r2, r3, true));
        rf::write(ld, f.traceFixed, {" RBAPOS", std::span<const double>(r.RBAPOS.data(), 6)});
        rf::write(ld, f.traceFixed, {" RBAVEL", std::span<const double>(r.RBAVEL.data(), 6)});
        rf::write(ld, f.traceFixed, {" RBAACC", std::span<const double>(r.RBAACC.data(), 6)});
    }
    // Without a connection hingeFra keeps the zeros set by PRINT1, so it adds nothing to the total
    // in series 25, and the two hinge traces are skipped as well.
    if (RKRDAT.NCONST == 0) return;
    hingeReaction(3, 1.0, TRKDAT.CONREC(6, 1), TRKDAT.CONREC(7, 1));
    if (trace.level >= 3) traceHingeForces();
    if (trace.integers(5) != 0) traceCompositeComparison();
}

void setSeries(int k, const FArray<double, 6>& v) {
    for (int c = 1; c <= 6; ++c) THRECB.at(k, c) = v(static_cast<std::size_t>(c));
}
void setSeries(int k, const FMatrix<double, 6, 3>& m, int s, double sign = 1.0) {
    for (int c = 1; c <= 6; ++c) THRECB.at(k, c) = sign * m(static_cast<std::size_t>(c), static_cast<std::size_t>(s));
}

// Fills the THRECB rows of the structure from shared blocks and from what the three motion
// routines left in PRTRES, so it must run after them. Angles go in as radians.
void fillRecord(int NSI, double ZMIN) {
    PrintResultsState& r = PRTRES;
    const ForceSums& fs = FRCSUM;
    setSeries(1, STRDAT.POSN, NSI);
    setSeries(2, STRDAT.VEL, NSI);
    setSeries(3, STRDAT.ACC, NSI);
    if (NSI <= 2) {
        setSeries(4, r.TRPOSN);
        setSeries(5, r.relVel);
        setSeries(6, r.relAcc);
        setSeries(7, r.pinPos);
        setSeries(8, r.pinVel);
        setSeries(9, r.pinAcc);
    } else {
        setSeries(4, r.RBAPOS);
        setSeries(5, r.RBAVEL);
        setSeries(6, r.RBAACC);
    }
    setSeries(10, fs.HSTF);
    setSeries(11, fs.DRGF);
    setSeries(12, fs.SLMF);
    setSeries(13, fs.CFGF);
    setSeries(14, fs.AMIF);
    setSeries(15, fs.DMPF);
    setSeries(16, fs.DIFF);
    setSeries(17, fs.FRKF);
    setSeries(19, fs.WVIF);
    setSeries(20, fs.HAWF);
    // These two rows are filled only in part further down: 18 gets its third component, 21 its
    // third to fifth. Clearing must come first, or components of the structure handled before
    // would remain.
    for (int c = 1; c <= 6; ++c) THRECB.at(18, c) = THRECB.at(21, c) = 0.0;
    const auto& rf_ = LCONTC.REACTF;
    for (int c = 1; c <= 6; ++c) {
        const auto cc = static_cast<std::size_t>(c);
        if (NSI == 1) {
            // The jacket's contact load, and with NSI = 2 its exact negative for the lead barge,
            // so the two rows cancel when added. Series 23 changes sign in the same way.
            THRECB.at(22, c) = shownContactReaction(c) - LCONTC.REA(cc) + LCONTC.RREACT(cc);
            THRECB.at(23, c) = rf_(cc + 6);
        } else if (NSI == 2) {
            THRECB.at(22, c) = LCONTC.REA(cc) - shownContactReaction(c) - LCONTC.RREACT(cc);
            THRECB.at(23, c) = -rf_(cc + 6);
        }
        // The total is the structure's own force, already moved to its centre of gravity, plus the
        // hinge reaction about the same point.
        THRECB.at(25, c) = r.TOTFRA(cc, static_cast<std::size_t>(NSI)) + r.hingeFra(cc, static_cast<std::size_t>(NSI));
    }
    setSeries(24, TSTEP.ERR, NSI);
    if (NSI == 1) {
        setSeries(29, r.hingeFra, 1);
        setSeries(30, LCONTC.REA);
    } else {
        setSeries(28, r.hingeAxes, NSI);
        setSeries(29, r.hingeFra, NSI);
        if (NSI == 3)
            for (int c = 1; c <= 6; ++c) THRECB.at(30, c) = -LCONTC.REA(static_cast<std::size_t>(c));
    }
    // The three ballast values go to the vertical force and the RX and RY moments, components 3 to
    // 5.
    for (int c = 1; c <= 3; ++c) THRECB.at(21, c + 2) = BALTOT(static_cast<std::size_t>(c));
    // ZMIN is added with its sign, so a depth of 100 and a ZMIN of -30 store 70.
    THRECB.at(26, 1) = MODCON.WDEPTH + ZMIN;
    // Weight acts along negative Z and has no moment about the centre of gravity, so one component
    // is enough.
    THRECB.at(18, 3) = -MODCON.GRAVTY * STRDAT.SMASS(static_cast<std::size_t>(NSI));
    double eta = 0.0;
    for (int w = 1; w <= std::min(WAVTAB.NWAVE, kMaxWaves); ++w) {
        // WAVELV receives no wave number and works on the wave that CPWAVE has just made current,
        // so the two calls must stay in this order. The elevations at the origin are summed over
        // the waves, up to kMaxWaves.
        CPWAVE(w);
        const std::array<double, 3> origin{0.0, 0.0, 0.0};
        double e = 0.0;
        WAVELV(origin, e);
        eta += e;
    }
    THRECB.at(27, 1) = eta;
    THRECB.at(31, 5) = LCONTC.ROKROT;
    THRECB.at(32, 5) = LCONTC.ROKVEL;
    // While the jacket rides on a pin the rocker turns with it: its acceleration is
    // the jacket's relative pitch acceleration; else the rocker's own.
    const bool turnsWithJacket = RKRDAT.NROKIN == 1 && JOBCOM.NRPIN > 0 && RKRDAT.NCNPT != 0;
    THRECB.at(33, 5) = turnsWithJacket ? TSTEP.RACC(5) : LCONTC.ROKACC;
}

// Keeps the centres of gravity of the jacket and the lead barge of this step for
// the ballast report.
void keepCentres() {
    PrintResultsState& r = PRTRES;
    const int step = LCONTC.ISTEP;
    // The step is used as an index below, so one outside 1 to NSTEPS is left out.
    if (step < 1 || TSTEP.NSTEPS < 1 || step > TSTEP.NSTEPS) return;
    const auto n = static_cast<std::size_t>(TSTEP.NSTEPS);
    // A changed number of steps starts the store anew and drops what it held; the flags begin at
    // zero, so a step not yet reached can be told from a centre at the origin.
    if (r.centreKnown.size() != n) {
        r.centres.assign(6 * n, 0.0);
        r.centreKnown.assign(n, 0);
    }
    const auto i = static_cast<std::size_t>(step - 1);
    // Six values per step, the jacket's three before the barge's. Step 2, structure 2, component 3
    // goes to 6 + 3 + 2 = 11, counted from zero.
    for (int s = 1; s <= 2; ++s)
        for (int c = 1; c <= 3; ++c) r.centres[6 * i + static_cast<std::size_t>(3 * (s - 1) + c - 1)] = STRDAT.POSN(static_cast<std::size_t>(c), static_cast<std::size_t>(s));
    r.centreKnown[i] = 1;
}

// The lines of the cables of the first crane-hook combination with an end on s.
int linesOn(int s) {
    const int nh = std::clamp(CABTAB.NLCOMB(1), 0, kMaxCableLines);
    const int first = std::max(CABTAB.LFIRST(1), 1);
    int count = 0;
    for (int j = 1; j <= nh && first + j - 1 <= kMaxCableLines; ++j) {
        const auto i = static_cast<std::size_t>(first + j - 1);
        // A cable with both ends on s counts once, just as lineForceLines prints it once; the two
        // loops must keep the same limits and test for the page count to agree.
        if (CABTAB.LREC(1, i) == s || CABTAB.LREC(3, i) == s) ++count;
    }
    return count;
}

void lineForceLines(int NSI) {
    const Formats& f = formats();
    const int nh = std::clamp(CABTAB.NLCOMB(1), 0, kMaxCableLines);
    const int first = std::max(CABTAB.LFIRST(1), 1);
    line(" ");
    ++PRTRES.NPLINE;
    for (int j = 1; j <= nh && first + j - 1 <= kMaxCableLines; ++j) {
        const auto i = static_cast<std::size_t>(first + j - 1);
        // LREC gives the structure and node of end 1 in rows 1 and 2 and those of end 2 in rows 3
        // and 4. When both ends are on this structure, end 1 is taken as the near one.
        const bool end1 = CABTAB.LREC(1, i) == NSI;
        if (!end1 && CABTAB.LREC(3, i) != NSI) continue;
        const int nodeHere = end1 ? CABTAB.LREC(2, i) : CABTAB.LREC(4, i);
        const bool missingHere = CABTAB.nodeMissing(end1 ? 1 : 2, i) != 0;
        const V3 p1 = missingHere ? column(STRDAT.POSN, 1, NSI) : nodePosition(nodeHere, NSI);
        const int otherStruct = end1 ? CABTAB.LREC(3, i) : CABTAB.LREC(1, i);
        const int otherNode = end1 ? CABTAB.LREC(4, i) : CABTAB.LREC(2, i);
        const bool missingOther = CABTAB.nodeMissing(end1 ? 2 : 1, i) != 0;
        // The far end starts as the fixed point stored with the cable and is replaced only if it
        // has a node that was found. A missing node at the near end is replaced by the structure's
        // centre of gravity instead.
        V3 p2{CABTAB.LREAL(3, i), CABTAB.LREAL(4, i), CABTAB.LREAL(5, i)};
        if (otherNode > 0 && !missingOther) p2 = nodePosition(otherNode, otherStruct);
        const V3 d = sub(p1, p2);
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Distance between the ends less the length stored in LREAL(2): ends apart by (3, 4, 0)
        // and a stored length of 4.8 give 0.2. A slack line gives a negative value.
        const double extension = length - CABTAB.LREAL(2, i);
        const double fx = CABTAB.HAWTEN(1, i), fy = CABTAB.HAWTEN(2, i), fz = CABTAB.HAWTEN(3, i);
        const double tension = std::sqrt(fx * fx + fy * fy + fz * fz);
        if (CABTAB.LTYPE(i) == kLineForce)
            rf::write(IOUNIT.LPRINT, f.lineForceNoExt, {"FORCE      - LINE", j, fx, fy, fz, " TENSION=", tension});
        else
            rf::write(IOUNIT.LPRINT, f.lineForce, {"FORCE      - LINE", j, fx, fy, fz, " TENSION=", tension, " EXTENSION=", extension});
        ++PRTRES.NPLINE;
    }
}

// Local axes of the traced wave lines (rows: the axes in global components):
// the identity, or the first axis towards the entry's first node and, with a
// second node, the third axis normal to both.
M3 waveAxes(const V3& p, int NSI, int firstUser, int secondUser) {
    M3 t{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int a = firstUser != 0 ? model::firstIndex(model::Table::Node, firstUser) : 0;
    if (a == 0) return t;
    const V3 e1raw = sub(nodePosition(a, NSI), p);
    M3 w{};
    MEMDCM(e1raw, w);
    // This frame, with its first axis towards the first node, is also the answer when there is no
    // usable second node: none named, none found, the first node at p itself, or all three points
    // on one line.
    t = w;
    const int b = secondUser != 0 ? model::firstIndex(model::Table::Node, secondUser) : 0;
    const double l1 = std::sqrt(e1raw[0] * e1raw[0] + e1raw[1] * e1raw[1] + e1raw[2] * e1raw[2]);
    if (b == 0 || l1 == 0.0) return t;
    const V3 e1{e1raw[0] / l1, e1raw[1] / l1, e1raw[2] / l1};
    V3 e3 = cross(e1, sub(nodePosition(b, NSI), p));
    const double l3 = std::sqrt(e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2]);
    if (l3 == 0.0) return t;
    e3 = {e3[0] / l3, e3[1] / l3, e3[2] / l3};
    // Third axis times first completes a right-handed set of unit vectors. With the first axis
    // along X and the second node towards (1, 1, 0), the third is (0, 0, 1) and this one (0, 1,
    // 0).
    const V3 e2 = cross(e3, e1);
    for (int j = 1; j <= 3; ++j) {
        at(t, 1, j) = e1[static_cast<std::size_t>(j - 1)];
        at(t, 2, j) = e2[static_cast<std::size_t>(j - 1)];
        at(t, 3, j) = e3[static_cast<std::size_t>(j - 1)];
    }
    return t;
}

// The traced wave line after node line q (0 position, 1 velocity, 2
// acceleration) of the node at P moving with V and A.
void waveLine(int q, int user, const V3& p, const V3& vel, const V3& acc, const TraceSetting& trace, int NSI) {
    double eta = 0.0;
    V3 wv{}, wa{};
    for (int w = 1; w <= std::min(WAVTAB.NWAVE, kMaxWaves); ++w) {
        // WAVKIN works on the wave made current by CPWAVE, so the selection comes first in each
        // pass; elevation, velocity and acceleration are summed over the waves.
        CPWAVE(w);
        double e = 0.0;
        std::array<double, 3> v{}, a{};
        WAVKIN(p, e, v, a);
        eta += e;
        for (int c = 0; c < 3; ++c) wv[static_cast<std::size_t>(c)] += v[static_cast<std::size_t>(c)], wa[static_cast<std::size_t>(c)] += a[static_cast<std::size_t>(c)];
    }
    const M3 t = waveAxes(p, NSI, trace.integers(3), trace.integers(4));
    static const rf::Format amplitude("(22X,A,I6,F12.4,26X,F13.4)");
    static const rf::Format vectors("(22X,A,I6,F12.4,5F13.4)");
    if (q == 0) {
        // The second number is the height of the water surface above the node: an elevation of 1.5
        // over a node at -10 gives 11.5, and a negative value means the node is out of the water.
        rf::write(IOUNIT.LPRINT, amplitude, {"WAVE AMPLTD -NODE", user, eta, eta - p[2]});
    } else if (q == 1) {
        // What the node meets is wave plus current less its own velocity; the first three numbers
        // printed are the wave's alone. Both vectors are turned into the same local axes.
        const V3 rel = mul(t, sub(add(wv, part(HYDFAC.UCURR, 1)), vel));
        const V3 own = mul(t, wv);
        rf::write(IOUNIT.LPRINT, vectors, {"WAVE VELCTY -NODE", user, own[0], own[1], own[2], rel[0], rel[1], rel[2]});
    } else {
        const V3 rel = mul(t, sub(wa, acc));
        const V3 own = mul(t, wa);
        rf::write(IOUNIT.LPRINT, vectors, {"WAVE ACCLTN -NODE", user, own[0], own[1], own[2], rel[0], rel[1], rel[2]});
    }
    ++PRTRES.NPLINE;
}

void nodeLines(int NSI, const TraceSetting& trace) {
    const Formats& f = formats();
    static constexpr std::array<std::string_view, 3> texts{"POSITION    -NODE", "VELOCITY    -NODE", "ACCELRATION -NODE"};
    PrintSelection::Store& nodval = PRSEL.NODVAL;
    for (int q = 0; q < 3; ++q) {
        if (!switchOn(47 + q, NSI)) continue;
        line(" ");
        ++PRTRES.NPLINE;
        int j = 0;
        for (int e = 1; e <= kPrintNodes; ++e) {
            const int node = TSTEP.PRNNOD(static_cast<std::size_t>(e));
            // The first zero ends the list, so entries behind a gap are not reached; PRINT1 counts
            // its nodes by the same rule.
            if (node == 0) break;
            if (TSTEP.PRNSTR(static_cast<std::size_t>(e)) != NSI) continue;
            // Counted before the range check, so that a node passed over still takes up its column
            // of NODVAL and the later nodes keep theirs.
            ++j;
            if (node < 1 || node > model::kNodeCapacity) continue;
            const V3 p = nodePosition(node, NSI);
            const V3 rr = sub(p, column(STRDAT.POSN, 1, NSI));
            const V3 vel = add(column(STRDAT.VEL, 1, NSI), cross(column(STRDAT.VEL, 4, NSI), rr));
            V3 wh{};
            // The rate in the centripetal term of the acceleration comes from the velocity
            // history, while the velocity line above uses the current rate in STRDAT.
            for (int c = 0; c < 3; ++c) wh[static_cast<std::size_t>(c)] = TimeStepBlock::hist(TSTEP.VELH, 2, 4 + c, NSI);
            const V3 acc = add(add(column(STRDAT.ACC, 1, NSI), cross(column(STRDAT.ACC, 4, NSI), rr)), cross(wh, cross(wh, rr)));
            const V3 v = q == 0 ? p : q == 1 ? vel : acc;
            const int user = NODTAB.NODNO(static_cast<std::size_t>(node));
            rf::write(IOUNIT.LPRINT, f.node, {texts[static_cast<std::size_t>(q)], user, v[0], v[1], v[2]});
            ++PRTRES.NPLINE;
            if (trace.integers(2) != 0) waveLine(q, user, p, vel, acc, trace, NSI);
            // Values are stored only where the store exists and has room. The rows run by quantity
            // and component: velocity (q = 1), third component (c = 2), goes to row 3 + 2 + 1 = 6.
            if (nodval.data != nullptr && static_cast<std::size_t>(j) <= nodval.columns && static_cast<std::size_t>(NSI) <= nodval.planes)
                for (int c = 0; c < 3; ++c) nodval(static_cast<std::size_t>(3 * q + c + 1), static_cast<std::size_t>(j), static_cast<std::size_t>(NSI)) = v[static_cast<std::size_t>(c)];
        }
    }
}

}  // namespace

// The calculation and THRECB are completed at each call that passes the stage test; the listing
// and the stored print values follow only at print steps. Structure 2 should be called before
// structure 3 within a step, as the traces for 3 read the total force left by 2.
void PRINT1(int NSI, double /*ZMAX*/, double ZMIN, int NUMREC) {
    if (NSI < 1 || NSI > 3) return;
    const Formats& f = formats();
    const TraceSetting trace = traceSetting("PRINT1");
    const int level = trace.level;
    const int ld = IOUNIT.LDEBUG;
    // Used as a divisor below, so an interval of zero or less is read as 1, which prints every
    // record.
    const int nprev = std::max(PRSEL.NPREV, 1);
    if (level >= 1) {
        rf::writeLine(ld, "");
        rf::write(ld, f.traceHead, {" *", "PRINT1  ", "*", " NSI NUMREC NPREV NCONST", NSI, NUMREC, PRSEL.NPREV, RKRDAT.NCONST});
    }
    // At a later integration stage nothing is derived or printed, unless option PBIS is set or
    // LDOP is negative.
    if (TSTEP.STAGE != 0 && !option(opt::PBIS) && JOBCOM.IOPT(opt::LDOP) >= 0) return;
    // Record 1 is a print step, then each nprev-th after it: an interval of 5 prints records 1, 6,
    // 11.
    const bool print = (static_cast<long long>(NUMREC) - 1) % nprev == 0;
    if (level >= 2) {
        rf::write(ld, f.traceInt5, {" IPRINT", print ? 1 : 0});
        rf::write(ld, f.traceInt5, {" NPLINE", PRTRES.NPLINE});
        rf::write(ld, f.traceSwitches, {" IOPR  ", std::span<const std::int32_t>(&IOPR(1, static_cast<std::size_t>(NSI)), 50)});
    }
    int lineps = 0;
    for (int k = 1; k <= kCatalogueSeries; ++k) lineps += switchOn(k, NSI) ? 1 : 0;
    int nhaws = 0;
    const int nh = std::clamp(CABTAB.NLCOMB(1), 0, kMaxCableLines);
    if (nh != 0) {
        nhaws = linesOn(NSI);
        lineps += nhaws;
    }
    int nnodes = 0;
    for (int e = 1; e <= kPrintNodes && TSTEP.PRNNOD(static_cast<std::size_t>(e)) != 0; ++e)
        nnodes += TSTEP.PRNSTR(static_cast<std::size_t>(e)) == NSI ? 1 : 0;
    lineps += nnodes;
    if (level >= 2) {
        rf::write(ld, f.traceInt6, {" LINEPS", lineps});
        rf::write(ld, f.traceInt6, {" NHAWS ", nhaws});
        rf::write(ld, f.traceInt6, {" NH    ", nh});
        rf::write(ld, f.traceInt6, {" NNODES", nnodes});
    }

    PrintResultsState& r = PRTRES;
    // Cleared at each call because the motion routines fill these only for their own structure and
    // under conditions; values of the structure before would otherwise enter this record. RBAPOS,
    // RBAVEL and RBAACC need no clearing, as trailingBarge sets them before they are read.
    r.TRPOSN.fill(0.0), r.relVel.fill(0.0), r.relAcc.fill(0.0);
    r.pinPos.fill(0.0), r.pinVel.fill(0.0), r.pinAcc.fill(0.0);
    r.hingeFra = {}, r.hingeAxes = {};
    // A fresh copy is needed because the motion routines change this column in place; the columns
    // of the other structures are left for the traces.
    for (int c = 1; c <= 6; ++c)
        r.TOTFRA(static_cast<std::size_t>(c), static_cast<std::size_t>(NSI)) = EQNTRM.TOTFCP(static_cast<std::size_t>(c), static_cast<std::size_t>(NSI));
    if (level >= 3) rf::write(ld, f.traceExp, {" TOTFRA", std::span<const double>(&r.TOTFRA(1, static_cast<std::size_t>(NSI)), 6)});
    if (NSI == 1 && RKRDAT.NCNPT != 0) jacketRelative(level);
    if (NSI == 2) leadBarge(level);
    if (NSI == 3) trailingBarge(trace);
    // Stands before the return for steps without printing, so that the record is complete at those
    // steps too.
    fillRecord(NSI, ZMIN);
    if (TSTEP.STAGE == 0 && NSI == 1) keepCentres();
    if (!print) return;

    // A new page starts when the lines left up to 56 do not exceed the block's count: with 40
    // lines used, a count of 16 turns the page and one of 15 does not.
    if (56 - r.NPLINE <= lineps) {
        PAGHDR();
        headingBlock();
        r.NPLINE = 10;
    }
    int i = 0;
    for (int k = 1; k <= kCatalogueSeries; ++k) {
        if (!switchOn(k, NSI)) continue;
        ++i;
        double v[6];
        for (int c = 1; c <= 6; ++c) v[c - 1] = THRECB.at(k, c);
        // At the first step magnitudes above 1E25 are shown as zero. This and the change to
        // degrees act on the copy v, so THRECB keeps its own values.
        if (LCONTC.ISTEP == 1)
            for (double& x : v)
                if (std::fabs(x) > sp(1.0E25)) x = 0.0;
        // Series 1 to 9 and 24 have angular values in their last three components. The rocker
        // series 31 to 33 have theirs in component 5 alone and are converted by the next test.
        if (k <= 9 || k == 24)
            for (int c = 3; c < 6; ++c) v[c] *= kDeg;
        if (k >= 31 && k <= 33) v[4] *= kDeg;
        // Stored under the running number i of the printed series, not the catalogue number k:
        // with only series 1 and 4 on, series 4 goes to place 2. NPRSER keeps how many places are
        // filled.
        for (int c = 1; c <= 6; ++c) PRTWRK.PRTVAL(c, i, NSI) = v[c - 1];
        if (i == 1) {
            if (TSTEP.STAGE == 1 && JOBCOM.IOPT(opt::LDOP) == -1)
                line(" SECOND INTEGRATION STAGE USED FOR LOAD GENERATION");
            line("");
        }
        seriesLine(k, v, i == 1, NUMREC, NSI);
        if (k == 33 && NSI == 2 && switchOn(31, 2)) rockerLines();
    }
    PRTWRK.NPRSER(static_cast<std::size_t>(NSI)) = i;
    r.NPLINE += i;
    if (nnodes > 0) nodeLines(NSI, trace);
    if (switchOn(50, NSI) && nh > 0) lineForceLines(NSI);
    // Comes last because the series values, their number and the node values of this step must be
    // in place by then.
    if (JOBCOM.IOPT(opt::VTFF) == 1) CPNODV(NSI);
}

}  // namespace osk
