/*
 * Keeps connected structures joined at their hinge nodes and watches the hinge between the two
 * barges of a launch. CONCON takes the connections in number order; for each one, connect turns
 * the second structure, resets its rates, shifts it and leaves the connection's axes in CONAX.
 * HMOMON uses CONAX(1) to turn the hinge moment, so the axes must be set before it runs. It leaves
 * the reaction on the jacket in REA and may change the type of connection 1, which a later CONCON
 * then obeys. CABCCG and CHIMNE move nothing. Data passes between them through global blocks, not
 * arguments.
 */
#include "launch/connections.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/events.h"
#include "launch/geom3.h"
#include "launch/launchstate.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"

namespace osk {

namespace {

using namespace launch::geom;

bool validNode(int node) { return node >= 1 && node <= MODCON.NNODE; }
// The motion arrays have three structure columns, so the count is held to 0 to 3 before it bounds
// an index.
int structures() { return std::clamp(STRDAT.NSTRUC, 0, 3); }
bool validStructure(int s) { return s >= 1 && s <= structures(); }

Vector3 modelPoint(int node) { return {NODTAB.X(node), NODTAB.Y(node), NODTAB.Z(node)}; }
Vector3 centre(int s) { return {STRDAT.CGST(1, s), STRDAT.CGST(2, s), STRDAT.CGST(3, s)}; }

// Global position of a node of structure s (model position for structure 0).
Vector3 globalNode(int node, int s) {
    double x = 0.0, y = 0.0, z = 0.0;
    NODEPN(node, s, x, y, z);
    return {x, y, z};
}

// A zero vector comes back unchanged, which avoids a division by zero, so a caller can get length
// 0 instead of 1.
Vector3 unit(const Vector3& v) {
    const double n = std::sqrt(dot(v, v));
    return n > 0.0 ? scale(1.0 / n, v) : v;
}

// TR is indexed row, structure, column: the structure number sits in the middle. Column j of the
// result is the structure's axis j in global axes.
Mat3 structureMatrix(int s) {
    Mat3 m;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) m(i, j) = TSTEP.TR(i, s, j);
    return m;
}
Mat3 fromColumns(const Vector3& a, const Vector3& b, const Vector3& c) {
    Mat3 m;
    for (int i = 1; i <= 3; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        m(i, 1) = a[k], m(i, 2) = b[k], m(i, 3) = c[k];
    }
    return m;
}
Vector3 columnOf(const Mat3& m, int j) { return {m(1, j), m(2, j), m(3, j)}; }
// first is 1 for the translations and 4 for the rotations, so one half of the structure's motion
// is replaced and the other half stays.
void setMotion(FMatrix<double, 6, 3>& m, int first, int s, const Vector3& v) {
    for (int i = 0; i < 3; ++i) m(first + i, s) = v[static_cast<std::size_t>(i)];
}

void writeThree(std::string_view label, const Vector3& v, const char* format = "(A,3F12.4)") {
    rf::write(IOUNIT.LDEBUG, format, {label, std::span<const double>(v)});
}
// A 3 x 3 matrix row by row, the label on its first row.
void writeMatrix(std::string_view label, const Mat3& m) {
    double rows[9];
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) rows[3 * (i - 1) + j - 1] = m(i, j);
    rf::write(IOUNIT.LDEBUG, "(A,3F12.6/(7X,3F12.6))", {label, std::span<const double>(rows)});
}
void heading(const char* title, std::size_t rule) {
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::writeLine(IOUNIT.LDEBUG, title);
    rf::writeLine(IOUNIT.LDEBUG, " " + std::string(rule, '-'));
}
void titled(const char* title) {
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::writeLine(IOUNIT.LDEBUG, title);
    rf::writeLine(IOUNIT.LDEBUG, "");
}

// One connection: axes, realignment, rotation rates, hinge point.
void connect(int i, bool ylch) {
    const auto& rec = TRKDAT.CONREC;
    // Rows 1 to 3 of CONREC hold the reference side (structure, hinge node, axis node) and rows 5
    // to 7 the second side. Structure 0 is accepted as a fixed reference but not as the second
    // structure, because that one gets moved. A connection that fails these checks is skipped
    // whole and its CONAX keeps its former value.
    const int a = rec(1, i), b = rec(5, i);
    const int type = RKRDAT.connectionTypes(i);
    if (!validStructure(b) || (a != 0 && !validStructure(a))) return;
    if (!validNode(rec(2, i)) || !validNode(rec(6, i))) return;
    Mat3 M;
    // The identity remains for type 3, and for types 1 and 2 without valid axis nodes; the rate
    // and position steps further down still run in those cases.
    for (int k = 1; k <= 3; ++k) M(k, k) = 1.0;
    if ((type == 1 || type == 2) && validNode(rec(3, i)) && validNode(rec(7, i))) {
        const Vector3 e1 = unit(sub(globalNode(rec(3, i), a), globalNode(rec(2, i), a)));
        const Vector3 e2 = unit(sub(globalNode(rec(7, i), b), globalNode(rec(6, i), b)));
        Mat3 N;
        // Both branches build a frame M on the reference and a frame N on the second structure, so
        // that M times N transposed turns N onto M. For type 2, e2 is the first column of N and so
        // ends on the first axis of M.
        if (type == 2) {
            Mat3 dcm;
            MEMDCM(e1, dcm.span());
            M = transpose(dcm);
            const Vector3 n2 = unit(cross(columnOf(M, 3), e2));
            N = fromColumns(e2, n2, cross(e2, n2));
        } else {
            // Type 1 sets the two axes at right angles: the frames share m3, and e2 turns in the
            // common plane onto m3 x e1. With e1 = (1, 0, 0) and e2 = (0.6, 0.8, 0), m3 is (0, 0,
            // 1) and e2 ends at (0, 1, 0). Axes already at right angles give no turn.
            const Vector3 m3 = unit(cross(e1, e2));
            M = fromColumns(e1, cross(m3, e1), m3);
            N = fromColumns(cross(e2, m3), e2, m3);
        }
        if (!ylch) {
            const Mat3 R = mul(M, transpose(N));
            setMotion(STRDAT.VEL, 4, b, times(R, motion(STRDAT.VEL, 4, b)));
            // The product is complete before the loop overwrites TR. The angles in POSN are then
            // derived from the new matrix, so that both descriptions of the attitude agree.
            const Mat3 T = mul(R, structureMatrix(b));
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) TSTEP.TR(r, b, c) = T(r, c);
            double angles[3];
            const Mat3 Tt = transpose(T);
            ROTANG(angles, Tt.span());
            for (int k = 1; k <= 3; ++k) STRDAT.POSN(3 + k, b) = angles[k - 1];
        }
    }
    const Vector3 wA = a != 0 ? motion(STRDAT.VEL, 4, a) : Vector3{};
    if (!ylch && type != 0) {
        // The connection's axes: M for types 1 and 2, the identity for type 3.
        const Mat3& Cx = M;
        const Vector3 uA = times(transpose(Cx), wA), uB = times(transpose(Cx), motion(STRDAT.VEL, 4, b));
        Vector3 d = sub(uB, uA);
        // d is the second structure's rate relative to the reference, in the connection's axes,
        // and the type is the number of locked axes counted down from the third. With the
        // reference at rest and uB = (0.1, 0.2, 0.3), type 1 leaves (0.1, 0.2, 0), type 2 leaves
        // (0.1, 0, 0) and type 3 leaves no relative rate.
        for (int k = 3; k > 3 - std::clamp(type, 0, 3); --k) d[static_cast<std::size_t>(k - 1)] = 0.0;
        setMotion(STRDAT.VEL, 4, b, times(Cx, add(uA, d)));
    }
    // Stored ahead of the return so that a run with YLCH also gets the axes, although its
    // structures are neither turned nor moved.
    CONFRM.CONAX(i) = M;
    if (ylch) return;
    const Vector3 pA = globalNode(rec(2, i), a);
    Vector3 vh{};
    if (a != 0) vh = add(motion(STRDAT.VEL, 1, a), cross(wA, sub(pA, motion(STRDAT.POSN, 1, a))));
    // Looked up after the attitude has been rewritten, so that r, from hinge node to centre, fits
    // the new attitude. With pA at x = 10, pB at x = 12 and the centre at x = 20, r is 8 and the
    // centre moves to 18. The velocity likewise needs the rates set above.
    const Vector3 pB = globalNode(rec(6, i), b);
    const Vector3 r = sub(motion(STRDAT.POSN, 1, b), pB);
    setMotion(STRDAT.POSN, 1, b, add(pA, r));
    setMotion(STRDAT.VEL, 1, b, add(vh, cross(motion(STRDAT.VEL, 4, b), r)));
}

}  // namespace

// Treats the hinge nodes as coincident and the barges' model axes as parallel, so the composite
// centre divides the line between the two centres by mass. BARCCG is cleared before the checks, so
// a case that does not qualify leaves zeros, not old values.
void CABCCG() {
    auto& c = CONFRM;
    const int level = traceLevel("CABCCG");
    if (level >= 1) {
        traceHeading("CABCCG");
        rf::write(IOUNIT.LDEBUG, "(A,3I5)",
                  {" NSTRUC NCONST NTYPEC(1)", STRDAT.NSTRUC, RKRDAT.NCONST, RKRDAT.connectionTypes(1)});
    }
    c.BARCCG.fill(0.0);
    if (STRDAT.NSTRUC < 3 || RKRDAT.NCONST == 0) return;
    const int na = TRKDAT.CONREC(2, 1), nb = TRKDAT.CONREC(6, 1);
    if (!validNode(na) || !validNode(nb)) return;
    const Vector3 pa = modelPoint(na), pb = modelPoint(nb);
    const Vector3 cg2 = centre(2), cg3 = centre(3);
    // The vector from barge 3's centre to barge 2's once the hinge nodes are put together; each
    // centre is first taken relative to its own hinge node, so the two model origins drop out.
    const Vector3 d = sub(sub(pb, cg3), sub(pa, cg2));
    const double m2 = STRDAT.SMASS(2), m3 = STRDAT.SMASS(3);
    // q is barge 2's share of the mass, or one half when both masses are zero. With masses 1 and 3
    // and d = (40, 0, 0), q is 0.25: the composite centre lies 30 behind barge 2's centre and 10
    // ahead of barge 3's, nearer the heavier barge.
    const double q = m2 + m3 != 0.0 ? m2 / (m2 + m3) : 0.5;
    const Vector3 c2 = add(cg2, scale(q - 1.0, d)), c3 = add(cg3, scale(q, d));
    for (int i = 1; i <= 3; ++i) {
        c.BARCCG(i, 2) = c2[static_cast<std::size_t>(i - 1)];
        c.BARCCG(i, 3) = c3[static_cast<std::size_t>(i - 1)];
    }
    if (level < 2) return;
    rf::writeLine(IOUNIT.LDEBUG, "1");
    rf::writeLine(IOUNIT.LDEBUG, " CALCS OF COMPOSITE BARGE 1/2 CG POSN");
    rf::writeLine(IOUNIT.LDEBUG, " " + std::string(36, '-'));
    if (level >= 3) {
        titled(" POSN OF BARGE CG (ABS) COG          (SDA)");
        writeThree(" BARG 2", cg2);
        writeThree(" BARG 3", cg3);
        titled(" POSN OF HINGE NODE          (SDA)        ");
        writeThree(" BARG 2", pa);
        writeThree(" BARG 3", pb);
        titled(" POSN OF HINGE NODE W.R.T COG(SDA)        ");
        writeThree(" BARG 2", sub(pa, cg2));
        writeThree(" BARG 3", sub(pb, cg3));
        titled(" POSN OF BARGE 2 CG W.R.T BARGE 3 COG(SDA)");
        writeThree("       ", d);
        titled(" PROPORTION OF ABOVE VECTR TO COMP CG(SDA)");
        rf::write(IOUNIT.LDEBUG, "(A,2F12.6)", {"       ", q, q - 1.0});
    }
    titled(" POSN OF COMP  CG W.R.T   COG(BARCCG)(SDA)");
    writeThree(" BARG 2", c2);
    writeThree(" BARG 3", c3);
}

void CONCON() {
    if (traceLevel("CONCON") >= 1) traceHeading("CONCON");
    const bool ylch = JOBCOM.IOPT(opt::YLCH) == 1;
    const int n = std::clamp(static_cast<int>(RKRDAT.NCONST), 0, kConnections);
    for (int i = 1; i <= n; ++i) connect(i, ylch);
}

// Needs trace level 1 for the heading line and level 2 for the nodes. A side tied to structure 0
// or to an invalid node is passed over.
void CHIMNE(int mode) {
    const int level = traceLevel("CHIMNE");
    if (level < 1) return;
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::write(IOUNIT.LDEBUG, "(A,A,A,A,I5)", {" *", FixedText<8>("CHIMNE"), "*", " NCONST", RKRDAT.NCONST});
    if (level < 2 || RKRDAT.NCONST == 0) return;
    rf::writeLine(IOUNIT.LDEBUG, "");
    rf::writeLine(IOUNIT.LDEBUG, mode == 1 ? " POS/VEL/ACC OF HINGE NODES BEFORE INTEG" : " POS AND VEL OF HINGE NODES AFTER  INTEG");
    rf::writeLine(IOUNIT.LDEBUG, " " + std::string(39, '-'));
    const auto& rec = TRKDAT.CONREC;
    for (int k = 1; k <= 2; ++k) {
        const int s = rec(k == 1 ? 1 : 5, 1), node = rec(k == 1 ? 2 : 6, 1);
        if (!validStructure(s) || !validNode(node)) continue;
        rf::writeLine(IOUNIT.LDEBUG, " ");
        rf::write(IOUNIT.LDEBUG, "(A,2I6)", {" ST/NOD", NODTAB.NODNO(node), s});
        const Vector3 p = globalNode(node, s);
        const Vector3 r = sub(p, motion(STRDAT.POSN, 1, s));
        const Vector3 w = motion(STRDAT.VEL, 4, s);
        writeThree(" POSN  ", p, "(A,3F12.6)");
        writeThree(" VEL   ", add(motion(STRDAT.VEL, 1, s), cross(w, r)), "(A,3F12.6)");
        // Acceleration of a point fixed in the structure: that of the centre, the angular
        // acceleration crossed with r, and the centripetal term w x (w x r). It is printed in mode
        // 1 alone.
        if (mode == 1)
            writeThree(" ACC   ",
                       add(add(motion(STRDAT.ACC, 1, s), cross(motion(STRDAT.ACC, 4, s), r)), cross(w, cross(w, r))),
                       "(A,3F12.6)");
    }
}

// Measures the barges' relative pitch and leaves the decisions to watch. REA is cleared first and
// ends nonzero only if connection 1 is still type 3 after the force calculation, so a caller may
// add it without testing the type.
void HMOMON(int step) {
    auto& c = LCONTC;
    auto& t = TSTEP;
    auto& r = RKRDAT;
    auto& d = TRKDAT;
    const TraceSetting trace = traceSetting("HMOMON");
    if (trace.level >= 1) {
        rf::writeLine(IOUNIT.LDEBUG, "");
        rf::write(IOUNIT.LDEBUG, "(A,A,A,A,A,6I4)",
                  {" *", FixedText<8>("HMOMON"), "*", " ITSTEP NSTRUC NCONST NBACK IOPT(37)", " NTYPEC", step,
                   STRDAT.NSTRUC, r.NCONST, t.STAGE, JOBCOM.IOPT(opt::EQON), r.connectionTypes(1)});
    }
    c.REA.fill(0.0);
    if (STRDAT.NSTRUC < 3 || r.NCONST == 0 || t.STAGE + JOBCOM.IOPT(opt::LDOP) != 0) return;
    const int fatalAtEntry = IOUNIT.NFATAL;
    // State 3 keeps the hinge locked: the branches below then give a message at most, where other
    // states set type 2. The messages that would recur are limited to step 1.
    const int hs = JOBCOM.IOPT(opt::EQON) == 1 ? 3 : d.HNGSTA;
    const bool onBarge = r.NCNPT > 0;
    // The relative pitch of the two barges at the hinge.
    const Mat3 w2 = rotmat(STRDAT.POSN(4, 2), STRDAT.POSN(5, 2), STRDAT.POSN(6, 2));
    const Mat3 w3 = rotmat(STRDAT.POSN(4, 3), STRDAT.POSN(5, 3), STRDAT.POSN(6, 3));
    const Mat3 w1 = mul(w2, transpose(w3));
    double relative[3];
    ROTANG(relative, w1.span());
    // The product of the pin's y axis and structure 3's y axis gives the pitch the sign used in
    // the pin axes. If the two axes are opposed, yconv is -1 and a pitch of 0.02 becomes a prang
    // of -0.02.
    double yconv = 0.0;
    for (int j = 1; j <= 3; ++j) yconv += t.DEFLT(2, j) * t.TR(j, 3, 2);
    const double prang = relative[1] * yconv;
    if (trace.level >= 4) {
        heading(" CALCULATION OF RELATIVE BARGE POSITION", 39);
        writeThree(" POSN2R", motion(STRDAT.POSN, 4, 2), "(A,3F12.6)");
        writeThree(" POSN3R", motion(STRDAT.POSN, 4, 3), "(A,3F12.6)");
        writeMatrix(" W2    ", w2);
        writeMatrix(" W3    ", w3);
        writeMatrix(" W1    ", w1);
        rf::write(IOUNIT.LDEBUG, "(A,3F12.6)", {" X1 ANG", relative[0], relative[1], relative[2]});
        // The pin axes' y and the trailing barge's y, whose product is YCONV.
        rf::write(IOUNIT.LDEBUG, "(A,6F12.6)",
                  {" X2 RYA", t.DEFLT(2, 1), t.DEFLT(2, 2), t.DEFLT(2, 3), t.TR(1, 3, 2), t.TR(2, 3, 2), t.TR(3, 3, 2)});
        rf::write(IOUNIT.LDEBUG, "(A,F12.6)", {" YCONV ", yconv});
        rf::write(IOUNIT.LDEBUG, "(A,F12.6)", {" PRANG ", prang});
        rf::write(IOUNIT.LDEBUG, "(A,F12.6)", {" HNGANG", d.HNGANG});
        rf::write(IOUNIT.LDEBUG, "(A,I12)", {" NCNPT ", r.NCNPT});
        rf::write(IOUNIT.LDEBUG, "(A,I12)", {" NRPIN ", JOBCOM.NRPIN});
    }
    // A lambda, so that each of its early returns still reaches the NFATAL step after the call.
    const auto watch = [&]() {
        constexpr double kLevel = sp(1.0E-4);
        if (prang > d.HNGANG) {
            LBWARN(1);
            return;
        }
        int type = r.connectionTypes(1);
        if (type != 3 && !onBarge) return;
        if (type != 2) {
            // A hinge not yet free is pitched below -kLevel, pitched above kLevel, or level. After
            // a release, only the negative pitch goes on to the track calculation, because the gap
            // test at the end needs it. A level hinge goes on still locked, if the jacket is on
            // the barge and NRPIN is 0, to get its reaction.
            if (prang <= -kLevel) {
                if (hs == 3) {
                    if (step == 1) LBWARN(2);
                    return;
                }
                r.connectionTypes(1) = 2;
                if (!onBarge) return;
            } else if (prang > kLevel) {
                if (hs == 3) {
                    if (step == 1) LBWARN(3);
                    return;
                }
                r.connectionTypes(1) = 2;
                return;
            } else if (!onBarge) {
                if (hs == 0) {
                    LBWARN(4);
                    r.connectionTypes(1) = 2;
                } else if (hs == 3 && step == 1) {
                    LBWARN(5);
                }
                return;
            } else if (JOBCOM.NRPIN != 0) {
                if (hs == 3) {
                    if (step == 1) LBWARN(7);
                } else {
                    LBWARN(6);
                    r.connectionTypes(1) = 2;
                }
                return;
            }
        }
        // The jacket and barge track points relative to the hinge node, pin axes.
        const int nodeA = d.CONREC(2, 1), sA = d.CONREC(1, 1);
        if (!validNode(nodeA) || !validStructure(sA)) return;
        const Vector3 p = globalNode(nodeA, sA);
        const Mat3 D = t.DEFLT;
        const Vector3 A = times(D, sub({c.XAJT(1), c.XAJT(2), c.XAJT(3)}, p));
        const Vector3 B = times(D, sub({c.XABT(1), c.XABT(2), c.XABT(3)}, p));
        const double cj = d.TRKLJ - A[0], cb = d.TRKLB - B[0];
        // The smaller of the barge length left and half the jacket length left. With cj = 60 and
        // cb = 40 the arm is 30; with cb = 20 it is 20.
        const double arm = std::min(cb, 0.5 * cj);
        const auto& R = c.REACTF;
        // Below a sliding speed of 0.01 the friction is what the last reactions show, capped at
        // the static coefficient; above it the dynamic one applies. With R(1) = -30, R(3) = 100
        // and FRCSTA = 0.2, the ratio 0.3 is cut to 0.2. A zero normal reaction gives 0.
        double ratio = R(3) != 0.0 ? -R(1) / R(3) : 0.0;
        if (std::fabs(ratio) > d.FRCSTA) ratio = std::copysign(d.FRCSTA, ratio);
        const double mu = t.RVEL(1) < sp(0.01) ? ratio : d.FRCDYN;
        const double lever = arm - mu * A[2];
        const Vector3 h = times(mul(D, transpose(CONFRM.CONAX(1))), {R(16), R(17), R(18)});
        const double limit = sp(0.05) * MODCON.GRAVTY;
        // A short or negative lever would blow up the quotient or turn its sign, so the force from
        // an earlier call is then kept in hingeNormalForce.
        if (lever > limit) c.hingeNormalForce = -h[1] / lever;
        const double f0 = c.hingeNormalForce;
        c.REA(3) = f0;
        c.REA(1) = -mu * f0;
        c.REA(5) = c.REA(1) * ROCKER.RPST(1, 1) + f0 * (B[0] + arm);
        if (trace.level >= 3) {
            const int ld = IOUNIT.LDEBUG;
            const Vector3 xajt{c.XAJT(1), c.XAJT(2), c.XAJT(3)}, xabt{c.XABT(1), c.XABT(2), c.XABT(3)};
            const Vector3 pj = sub(xajt, p), pb = sub(xabt, p);
            heading(" CALCULATION OF POSN OF JAK/BAR TRACK(RPA)", 41);
            rf::write(ld, "(A,2I12)", {" NH    ", NODTAB.NODNO(nodeA), sA});
            writeThree(" X1    ", p);
            rf::write(ld, "(A,6F12.4)", {" XAJ/BT", xajt[0], xajt[1], xajt[2], xabt[0], xabt[1], xabt[2]});
            rf::write(ld, "(A,6F12.4)", {" X2 X3 ", pj[0], pj[1], pj[2], pb[0], pb[1], pb[2]});
            rf::write(ld, "(A,6F12.4)", {" X4 X5 ", A[0], A[1], A[2], B[0], B[1], B[2]});
            writeMatrix(" DEFL  ", D);
            rf::write(ld, "(A,2F12.4)", {" Z     ", A[2], B[2]});
            rf::write(ld, "(A,4F12.4)", {" TJ/B3 ", d.TRKLJ, d.TRKLB, cj, cb});
            rf::write(ld, "(A,F12.6)", {" RVEL X", t.RVEL(1)});
            rf::write(ld, "(A,2F12.6)", {" EMU S ", mu, ratio});
            rf::write(ld, "(A,F12.4)", {" RPIN11", ROCKER.RPST(1, 1)});
        }
        if (trace.level >= 2) {
            const int ld = IOUNIT.LDEBUG;
            rf::write(ld, "(A,F12.4)", {" TA ARM", arm});
            rf::write(ld, "(A,1P,E12.4)", {" REA(1)", c.REA(1)});
            rf::write(ld, "(A,1P,E12.4)", {" REA(3)", c.REA(3)});
            // The turn from the connection's axes into the pin axes, the connection's
            // moment in both, the lever, the moment and the retained normal force.
            writeMatrix(" DEFLJT", mul(D, transpose(CONFRM.CONAX(1))));
            rf::write(ld, "(A,1P,3E12.4)", {" X6 FRA", R(16), R(17), R(18)});
            rf::write(ld, "(A,1P,3E12.4)", {" X7 RPA", h[0], h[1], h[2]});
            rf::write(ld, "(A,F12.4)", {" ARMJAK", lever});
            rf::write(ld, "(A,1P,E12.4)", {" COMJAK", c.REA(5)});
            rf::write(ld, "(A,1P,E12.4)", {" CJACKF", f0});
        }
        // Read again, because a release further up changed the table and not this local copy.
        type = r.connectionTypes(1);
        if (type == 3) {
            if (!(cb > arm)) LBWARN(11);
            if (lever > limit) {
                // A negative force would have the lead barge pull on the jacket. The lock is then
                // given up and the reaction withdrawn; in state 3 the lock and the negative REA
                // both stay.
                if (f0 < 0.0) {
                    if (hs == 3) {
                        if (d.HNGSTA == 0) LBWARN(14);
                    } else {
                        LBWARN(13);
                        r.connectionTypes(1) = 2;
                        c.REA.fill(0.0);
                    }
                }
            } else {
                LBWARN(12);
                c.REA.fill(0.0);
            }
            return;
        }
        c.REA.fill(0.0);
        if (cj < 0.0 || prang > -kLevel) return;
        const double x = std::min(cj, cb);
        // Clearance between the tracks at distance x. With A[2] = 2, B[2] = 1 and x = 20, prang =
        // -0.04 gives about 0.20 and no message, while -0.06 gives about -0.20 and a recontact
        // message. At negative pitch the far end closes first, hence the smaller of the two
        // remaining lengths for x.
        const double gap = A[2] + x * std::sin(prang) - B[2] * std::cos(prang);
        if (trace.level >= 3) {
            rf::writeLine(IOUNIT.LDEBUG, "");
            rf::writeLine(IOUNIT.LDEBUG, " IMPACT OF LEAD BARGE ON JACKET");
            rf::writeLine(IOUNIT.LDEBUG, " " + std::string(30, '-'));
            rf::write(IOUNIT.LDEBUG, "(A,F12.4)", {" XCON  ", x});
            rf::write(IOUNIT.LDEBUG, "(A,2F12.4)", {" C S   ", cj, cb});
            rf::write(IOUNIT.LDEBUG, "(A,F12.4)", {" ZGAP  ", gap});
        }
        if (gap > 0.0) return;
        if (JOBCOM.NRPIN == 0) LBWARN(8);
        else LBWARN(x == cb ? 9 : 10);
    };
    watch();
    // The trace switch lets a run go on past this routine's own aborts.
    if (trace.integers(2) > 0) IOUNIT.NFATAL = fatalAtEntry;
}

}  // namespace osk
