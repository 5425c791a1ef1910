// The auxiliary items of a picture: crane-hook lines, rocker arms, launch tracks,
// output nodes and control-flooded members.  Every figure is built in global
// axes, turned into view coordinates and drawn with element number 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "flooding/fldtables.h"
#include "jobcontrol/jobcom.h"
#include "jobcontrol/prelim.h"
#include "jobcontrol/runfiles.h"
#include "launch/launchstate.h"
#include "loads/cables.h"
#include "model/kernels/nodepos.h"
#include "model/kernels/rotations.h"
#include "model/launchblocks.h"
#include "model/strdat.h"
#include "model/tables.h"
#include "platform/recfile.h"
#include "plotting/drawing.h"
#include "plotting/imagedriver.h"
#include "plotting/pltcom.h"
#include "plotting/shapes.h"
#include "plotting/vec3.h"
#include "plotting/viewlayer.h"

namespace osk {

namespace {

using std::size_t;
using plot::add;
using plot::cross;
using plot::dot;
using plot::norm;
using plot::scaled;
using plot::sub;
using plot::unit;

using Mat3 = std::array<Point3, 3>;  // three columns

// Global position of internal node n of structure s (node 0: the model point p).
Point3 globalNode(int n, int s, const Point3& p = {0.0, 0.0, 0.0}) {
    Point3 g = p;
    NODEPN(n, s, g[0], g[1], g[2]);
    return g;
}

Point3 toView(Point3 p) {
    TOVIEW(p);
    return p;
}

// A global direction seen in the view.
Point3 viewDirection(const Point3& d) {
    Point3 o{0.0, 0.0, 0.0};
    // Subtracting the image of the origin removes any shift in the view transformation, leaving
    // its effect on a direction.
    return sub(toView(d), toView(o));
}

// The matrix of structure s (body axes as columns, global components).
Mat3 structureMatrix(int s) {
    const auto c = static_cast<size_t>(s);
    return {{{TSTEP.XREF(1, c), TSTEP.XREF(2, c), TSTEP.XREF(3, c)},
             {TSTEP.YREF(1, c), TSTEP.YREF(2, c), TSTEP.YREF(3, c)},
             {TSTEP.ZREF(1, c), TSTEP.ZREF(2, c), TSTEP.ZREF(3, c)}}};
}

// The components of v weight the columns, so {1, 0, 0} gives m[0].
Point3 times(const Mat3& m, const Point3& v) { return add(add(scaled(v[0], m[0]), scaled(v[1], m[1])), scaled(v[2], m[2])); }

// The transpose of a track matrix given by rows (model axes to track axes): its
// columns are the track's axes in model components.
Mat3 trackAxes(const FMatrix<double, 3, 3>& rows) {
    Mat3 t{};
    for (size_t j = 0; j < 3; ++j)
        for (size_t i = 0; i < 3; ++i) t[j][i] = rows(j + 1, i + 1);
    return t;
}

Point3 structurePosition(int s) {
    const auto c = static_cast<size_t>(s);
    return {STRDAT.POSN(1, c), STRDAT.POSN(2, c), STRDAT.POSN(3, c)};
}

Point3 modelNode(int n) {
    if (n < 1 || n > model::kNodeCapacity) return {0.0, 0.0, 0.0};
    const auto c = static_cast<size_t>(n);
    return {NODTAB.X(c), NODTAB.Y(c), NODTAB.Z(c)};
}

void segment(const Point3& a, const Point3& b) { DRWSEG(a, b, 0); }

// A circle of radius r about c in the picture plane: `chords` chords of angle step.
void circle(const Point3& c, double r, int chords, double step) {
    // Starts at angle 0; the ring closes only when chords times step is about 2 pi, as with 10 x
    // 0.62832 or 20 x 0.31416.
    Point3 previous{c[0] + r, c[1], c[2]};
    for (int k = 1; k <= chords; ++k) {
        const double t = k * step;
        const Point3 next{c[0] + r * std::cos(t), c[1], c[2] + r * std::sin(t)};
        segment(previous, next);
        previous = next;
    }
}

void triangle(const Point3& a, const Point3& b, const Point3& c) {
    segment(a, b);
    segment(b, c);
    segment(c, a);
}

}  // namespace

// Refills CHKLST with the lines of combination ICOM that belong to structure IS. PLCRAN draws from
// that list, so this call has to come first. The count is cleared before the checks, so an early
// return leaves an empty list and not the lines of an earlier call.
void CPCRAN(int IS, int ICOM) {
    CraneHookList& list = CHKLST;
    list.NCHLDS = 0;
    const int level = traceLevel("CPCRAN");
    const int dbg = IOUNIT.LDEBUG;
    if (level > 0) {
        traceHeading("CPCRAN");
        rf::write(dbg, "(A,2I5)", {" NSI ICOM", IS, ICOM});
    }
    if (ICOM < 1 || ICOM > kMaxHookCombinations) return;
    const auto c = static_cast<size_t>(ICOM);
    const int first = CABTAB.LFIRST(c), count = CABTAB.NLCOMB(c);
    if (level > 2) rf::write(dbg, "(A,I5)", {" NHCOMB", count});
    if (count <= 0 || first < 1) return;
    const int last = std::min(first + count - 1, kMaxCableLines);
    if (level > 2) rf::write(dbg, "(A,2I5)", {" NS NF ", first, last});
    for (int j = first; j <= last; ++j) {
        const auto l = static_cast<size_t>(j);
        if (level > 2)
            rf::write(dbg, "(A,7I6)", {" NHAWSR", CABTAB.LREC(1, l), CABTAB.LREC(2, l), CABTAB.LREC(3, l), CABTAB.LREC(4, l),
                                       CABTAB.LREC(5, l), CABTAB.LREC(6, l), CABTAB.LREC(7, l)});
        int s = CABTAB.LREC(1, l);
        // A record with structure 0 takes the structure of the record after it. The last line of
        // the combination has no such neighbour and keeps its 0.
        if (s == 0 && j != last) s = CABTAB.LREC(1, l + 1);
        // Once the list is full, further matching lines are dropped without a message.
        if (s != IS || CABTAB.nodeMissing(1, l) != 0 || list.NCHLDS >= kMaxCraneLines) continue;
        // These values are the far point unless a usable far node replaces them. For a force line
        // PLCRAN reads the stored point as a direction.
        Point3 far{CABTAB.LREAL(3, l), CABTAB.LREAL(4, l), CABTAB.LREAL(5, l)};
        const int farStructure = CABTAB.LREC(3, l), farNode = CABTAB.LREC(4, l);
        if (farNode > 0 && CABTAB.nodeMissing(2, l) == 0 && farNode <= model::kNodeCapacity)
            far = globalNode(farNode, farStructure);
        const auto k = static_cast<size_t>(++list.NCHLDS);
        list.NCHS(k) = s;
        list.NNCH(k) = CABTAB.LREC(2, l);
        list.CHLD(k) = 0.0;
        for (size_t i = 1; i <= 3; ++i) list.CHPN(i, k) = far[i - 1];
        list.NCHLT(k) = CABTAB.LTYPE(l) == kLineNonLinear ? kLineElastic : CABTAB.LTYPE(l);
        list.ZTL(k) = CABTAB.LREAL(2, l);
        if (level > 2) {
            rf::write(dbg, "(A,3F12.3)", {" X1    ", far[0], far[1], far[2]});
            rf::write(dbg, "(A,6F12.3)", {" HAWSER", CABTAB.LREAL(1, l), CABTAB.LREAL(2, l), CABTAB.LREAL(3, l),
                                          CABTAB.LREAL(4, l), CABTAB.LREAL(5, l), CABTAB.LREAL(6, l)});
        }
    }
    if (level > 1) {
        rf::write(dbg, "(A,I5)", {" NCHLDS", list.NCHLDS});
        if (list.NCHLDS == 0) return;
        rf::writeLine(dbg, "  NCHS NNCH    CHLD           CHPN            NCHLT   ZTL   ");
        for (size_t k = 1; k <= static_cast<size_t>(list.NCHLDS); ++k)
            rf::write(dbg, "(1X,I4,I6,F7.1,3F9.2,I4,F10.2)",
                      {list.NCHS(k), model::userNode(list.NNCH(k)), list.CHLD(k), list.CHPN(1, k), list.CHPN(2, k),
                       list.CHPN(3, k), list.NCHLT(k), list.ZTL(k)});
    }
}

// The argument is ignored, because structure, near node and far point come from the list. A is the
// node on the structure and B the far end.
void PLCRAN(int) {
    const CraneHookList& list = CHKLST;
    const double W = PLTCOM.WIDTH;
    for (size_t k = 1; k <= static_cast<size_t>(std::min(list.NCHLDS, kMaxCraneLines)); ++k) {
        const int kind = list.NCHLT(k);
        const int s = list.NCHS(k);
        const int n = list.NNCH(k);
        if (n < 1 || n > model::kNodeCapacity) continue;
        Point3 A = globalNode(n, s);
        Point3 B{list.CHPN(1, k), list.CHPN(2, k), list.CHPN(3, k)};
        // For a force the list holds a direction, so B is set 0.1 W from the node along it. This
        // has to precede toView, while both are still in global axes.
        if (kind == kLineForce) B = add(A, scaled(0.1 * W, unit(B)));
        A = toView(A);
        B = toView(B);
        const Point3 D = sub(B, A);
        const double length = norm(D);
        // True when the line runs within about 0.26 degrees of the view's +y axis, where its
        // picture shrinks almost to a point and no shaft is drawn. The length test prevents a
        // division by zero.
        const bool intoPage = length > 0.0 && D[1] / length >= 0.99999;
        Point3 p{0.0, 0.0, 0.0};
        bool arrow = true;
        if (intoPage) {
            arrow = kind != kLineElastic;
        } else {
            p = scaled(0.0025 * W, unit({-D[2], 0.0, D[0]}));
            if (kind == kLineElastic) {
                arrow = false;
                for (const double side : {-1.0, 1.0}) {
                    const Point3 a = add(A, scaled(side, p)), b = add(B, scaled(side, p));
                    // The ZTL part next to B is drawn solid and the rest, e, dashed. With length
                    // 50 and ZTL 20, e is 30 and S lies 30 from a. When ZTL exceeds the length, e
                    // is 0 and the whole line is solid.
                    const double e = std::max(0.0, length - list.ZTL(k));
                    const Point3 S = add(a, scaled(e, unit(sub(b, a))));
                    segment(b, S);
                    if (10.0 * e < 1.0E-5 * W) continue;
                    // t is a third of the way from S to a, and each dash fills the second half of
                    // its third: for e = 30 the dashes lie about 5 to 10, 15 to 20 and 25 to 30
                    // from S.
                    const Point3 t = scaled(0.3333, sub(a, S));
                    for (int m = 1; m <= 3; ++m) segment(add(S, scaled(m - 0.5, t)), add(S, scaled(m, t)));
                }
            } else {
                segment(sub(B, p), sub(A, p));
                segment(add(A, p), add(B, p));
            }
        }
        if (arrow) {
            const Point3 u = scaled(0.015 * W, unit(sub(B, A)));
            triangle(sub(B, scaled(2.0, p)), add(B, u), add(B, scaled(2.0, p)));
            // A kind that is neither force nor elastic gets a second head, standing on the tip of
            // the first.
            if (kind != kLineForce) {
                const Point3 B2 = add(B, u);
                triangle(sub(B2, scaled(2.0, p)), add(B2, u), add(B2, scaled(2.0, p)));
            }
        }
        const double arm = 0.02 * W;
        for (const Point3& e : {Point3{1.0, 0.0, 0.0}, Point3{0.0, 1.0, 0.0}, Point3{0.0, 0.0, 1.0}}) {
            const Point3 d = scaled(arm, viewDirection(e));
            segment(sub(A, d), add(A, d));
        }
        if (kind == kLineElastic) {
            const double r = 0.01 * W;
            segment({B[0] - r, B[1], B[2]}, {B[0] + r, B[1], B[2]});
            segment({B[0], B[1], B[2] - r}, {B[0], B[1], B[2] + r});
            circle(B, r, 10, 0.62832);
        }
    }
}

// Draws up to three rocker arms, for structure 2 only and when ISTAFL is not 0. The pins are laid
// out closed in the track's plane, turned by the rocker rotation, then taken to model and global
// axes; each arm is drawn as a prism from its pin, without the side panels that face away.
void PLRKGM(int IS) {
    const int start = JOBCOM.ISTAFL;
    const int level = traceLevel("MDYNAM  ");
    const int dbg = IOUNIT.LDEBUG;
    if (level > 0) {
        traceHeading("MDYNAM  ");
        rf::write(dbg, "(A,2I5)", {" NSI DEZEVE", IS, start});
    }
    if (IS != 2 || start == 0) return;
    const double TW = TRKDAT.TRKWID;
    double a[3], b[3], c[3];
    for (size_t i = 0; i < 3; ++i) {
        a[i] = ROCKER.RPST(1, i + 1);
        b[i] = ROCKER.RPST(2, i + 1);
        c[i] = ROCKER.RPST(3, i + 1);
    }
    // Pins in the closed position, in the rocker plane (x along the track, z up).
    std::array<Point3, 3> pin{};
    // With heights a = 10, 6, 3 and lengths b = 40, 20, 10 the pins lie at (0, 0), (10, 4) and
    // (15, 7) in x and z, so in the closed position the tops share z = 10 and the +x ends share x
    // = 20.
    for (int i = 1; i < 3; ++i) pin[static_cast<size_t>(i)] = {(b[0] - b[i]) / 2.0, 0.0, a[0] - a[i]};
    if (level > 2)
        for (size_t i = 0; i < 3; ++i) rf::write(dbg, "(A,I2,3F10.3)", {" RPIN", static_cast<int>(i + 1), pin[i][0], pin[i][1], pin[i][2]});
    double remaining = LCONTC.ROKROT, rel[3], acc[3];
    for (size_t i = 0; i < 3; ++i) {
        // Each arm turns up to its own limit and passes the rest on: limits 0.3, 0.2, 0.1 and a
        // rotation of 0.45 give rel 0.3, 0.15, 0 and acc 0.3, 0.45, 0.45. Rotation beyond the sum
        // of the limits is not drawn.
        rel[i] = std::min(c[i], remaining);
        remaining -= rel[i];
        acc[i] = (i == 0 ? 0.0 : acc[i - 1]) + rel[i];
    }
    if (level > 2)
        for (size_t i = 0; i < 3; ++i) rf::write(dbg, "(A,2F10.5)", {" X1 REL X2 ABS", rel[i], acc[i]});
    auto rotate = [](Point3& p, const Point3& centre, double angle) {
        const double co = std::cos(angle), si = std::sin(angle);
        const double x = p[0] - centre[0], z = p[2] - centre[2];
        p = {centre[0] + co * x + si * z, p[1], centre[2] - si * x + co * z};
    };
    // The order matters: the first arm carries both later pins, and the third pin then turns about
    // the second pin's new place. rel[2] moves no pin and counts only through acc[2].
    rotate(pin[1], pin[0], rel[0]);
    rotate(pin[2], pin[0], rel[0]);
    rotate(pin[2], pin[1], rel[1]);
    // Into the barge's model axes, then global.
    const Mat3 T = trackAxes(TRKDAT.DEBT);
    const Point3 cg{STRDAT.CGST(1, 2), STRDAT.CGST(2, 2), STRDAT.CGST(3, 2)};
    const Point3 reference = sub({TRKDAT.RPNTAB(1, 1), TRKDAT.RPNTAB(2, 1), TRKDAT.RPNTAB(3, 1)}, cg);
    const Mat3 barge = structureMatrix(2);
    std::array<Point3, 3> globalPin{};
    std::array<Mat3, 3> axes{};
    for (size_t i = 0; i < 3; ++i) {
        // Taking off a[0] along the track's z axis puts the tops of the closed arms level with the
        // reference point.
        const Point3 model = add(add(sub(times(T, pin[i]), scaled(a[0], T[2])), reference), cg);
        globalPin[i] = globalNode(0, 2, model);
        FMatrix<double, 3, 3> r;
        const std::array<double, 3> angles{0.0, acc[i], 0.0};
        ROTMAT(std::span<const double>(angles), std::span<double>(r.data(), 9));
        for (size_t j = 0; j < 3; ++j) {
            const Point3 column{r(j + 1, 1), r(j + 1, 2), r(j + 1, 3)};  // column j of the transpose
            axes[i][j] = times(barge, times(T, column));
        }
        if (level > 2) rf::write(dbg, "(A,3F10.3)", {" W2 RK", globalPin[i][0], globalPin[i][1], globalPin[i][2]});
    }
    if (!(TW > 0.0)) return;
    for (size_t i = 0; i < 3; ++i) {
        // An arm whose height and length are both under 0.1 percent of the track width counts as
        // absent.
        if (a[i] / TW < 0.001 && b[i] / TW < 0.001) continue;
        const Point3& e1 = axes[i][0];
        const Point3& e2 = axes[i][1];
        const Point3& e3 = axes[i][2];
        const Point3 L = scaled(b[i] / 2.0, e1), H = scaled(a[i], e3), Wd = scaled(TW / 2.0, e2);
        std::array<Point3, 5> P{}, Q{};
        P[0] = sub(globalPin[i], Wd);
        P[1] = add(add(P[0], H), L);
        P[3] = sub(add(P[0], H), L);
        P[2] = P[1];
        // The first two arms have a notch that holds the next arm when closed. With the numbers
        // above and arm 0 unturned, P[1] moves from (20, 10) to (10, 4), the second pin, and P[2]
        // is (0, 10). P[2] has to be taken before P[1] moves.
        if (i < 2) {
            const Point3 L2 = scaled(-b[i + 1] / 2.0, e1), H2 = scaled(-a[i + 1], e3);
            P[2] = add(P[1], scaled(2.0, L2));
            P[1] = add(add(P[1], L2), H2);
        }
        P[4] = P[0];
        for (size_t k = 0; k < 5; ++k) {
            Q[k] = toView(add(P[k], scaled(2.0, Wd)));
            P[k] = toView(P[k]);
        }
        for (size_t k = 0; k < 4; ++k) {
            const Point3 d = sub(Q[k], P[k]), e = sub(P[k + 1], P[k]);
            // The last arm has P[1] equal to P[2], and that empty edge is skipped here. In the
            // arm's own axes the cross product points into the arm, so its sign in view y tells
            // which way the panel faces.
            if (norm(e) / TW < 1.0E-5 || cross(e, d)[1] <= 0.0) continue;
            segment(P[k], P[k + 1]);
            segment(P[k + 1], Q[k + 1]);
            segment(Q[k + 1], Q[k]);
            segment(Q[k], P[k]);
        }
        const std::array<Point3, 5>& face = Q[0][1] < P[0][1] ? Q : P;
        for (size_t k = 0; k < 4; ++k)
            if (norm(sub(face[k + 1], face[k])) >= 1.0E-5) segment(face[k], face[k + 1]);
    }
}

// Draws the track of one structure as two long sides, a cross line at O and a point there.
// Structure 1 uses its own track values; structures 2 and 3 share the other track when there are
// connections, otherwise structure 2 has all of it.
void PLTRAK(int IS) {
    if (IS < 1 || IS > 3) return;
    const int connections = RKRDAT.NCONST;
    if (IS == 3 && connections == 0) return;
    const double w = TRKDAT.TRKWID / 2.0;
    Point3 O;
    Mat3 C;
    double length = 0.0;
    if (IS == 1) {
        const Mat3 M = structureMatrix(1);
        O = add(times(M, {TRKDAT.POJT(1), TRKDAT.POJT(2), TRKDAT.POJT(3)}), structurePosition(1));
        const Mat3 t = trackAxes(TRKDAT.DEJT);
        C = {times(M, t[0]), times(M, t[1]), times(M, t[2])};
        length = TRKDAT.TRKLJ;
    } else {
        const Mat3 M = structureMatrix(2);
        const Point3 pobt{TRKDAT.POBT(1), TRKDAT.POBT(2), TRKDAT.POBT(3)};
        O = add(times(M, pobt), structurePosition(2));
        const Mat3 t = trackAxes(TRKDAT.DEBT);
        C = {times(M, t[0]), times(M, t[1]), times(M, t[2])};
        length = TRKDAT.TRKLB;
        if (connections != 0) {
            const Point3 cg{STRDAT.CGST(1, 2), STRDAT.CGST(2, 2), STRDAT.CGST(3, 2)};
            // Adding cg brings pobt to the same model origin as the node table, so h is the offset
            // from the connection node to the track's start.
            const Point3 h = add(sub(pobt, modelNode(TRKDAT.CONREC(2, 1))), cg);
            if (IS == 2) {
                // With TRKLB = 100 and h[0] = 40 structure 2 gets 38 and structure 3 gets 60,
                // which leaves a small gap at the connection.
                length = 0.95 * std::abs(h[0]);
            } else {
                length -= std::abs(h[0]);
                const Point3 second = modelNode(TRKDAT.CONREC(3, 1));
                // The second part starts at its own connection node, with the y and z offsets
                // repeated so that both parts line up; the x offset is already used up by the
                // first part.
                O = globalNode(0, 3, {second[0], second[1] + h[1], second[2] + h[2]});
                const Mat3 M3 = structureMatrix(3);
                const Point3 along = unit({t[0][0], t[0][1], 0.0});
                C[0] = times(M3, along);
                C[1] = times(M3, t[1]);
                C[2] = cross(C[0], C[1]);
            }
        }
    }
    const Point3 A1 = sub(O, scaled(w, C[1])), A2 = add(O, scaled(w, C[1]));
    const Point3 B1 = sub(A1, scaled(length, C[0])), B2 = sub(A2, scaled(length, C[0]));
    // On structure 1 the tip stands out beyond O by half the track width; on the others it points
    // back into the track.
    const Point3 tip = IS == 1 ? add(O, scaled(w, C[0])) : sub(O, scaled(w, C[0]));
    const Point3 a1 = toView(A1), a2 = toView(A2), b1 = toView(B1), b2 = toView(B2), t = toView(tip);
    segment(a1, a2);
    segment(a2, b2);
    segment(b1, a1);
    segment(a1, t);
    segment(t, a2);
}

void PLNOOP(int IS) {
    const double r = sp(0.01f) * PLTCOM.WIDTH;
    for (size_t k = 1; k <= static_cast<size_t>(kPrintNodes); ++k) {
        const int n = TSTEP.PRNNOD(k);
        // A 0 ends the list, while entries of other structures are only passed over.
        if (n == 0) break;
        if (TSTEP.PRNSTR(k) != IS || n < 1 || n > model::kNodeCapacity) continue;
        const Point3 P = toView(globalNode(n, IS));
        circle(P, r, 20, sp(0.31416f));
        if (IS == 2)
            segment({P[0], P[1], P[2] - r}, {P[0], P[1], P[2] + r});
        else
            segment({P[0] - r, P[1], P[2]}, {P[0] + r, P[1], P[2]});
    }
}

// Draws a member as a tube outline, with a line along its axis whose length shows the percentage,
// and writes that number and a letter.
void PLCFMB(int IS, int J) {
    if (J < 1 || J > model::kElementCapacity) return;
    const auto e = static_cast<size_t>(J);
    Point3 A, B;
    tubeEnds(IS, J, A, B);
    A = toView(A);
    B = toView(B);
    if (B[1] <= A[1]) std::swap(A, B);
    const int g = ELMTAB.ELEM(5, e);
    // A geometry number outside the table gives radius 0 instead of a read out of bounds.
    const double r = g >= 1 && g <= model::kGeometryCapacity ? GEOTAB.P1(static_cast<size_t>(g)) / 2.0 : 0.0;
    tubeOutline(A, B, r, 20, sp(0.31416f), 0);
    const int percent = ELMTAB.ELEM(3, e);
    const double f = std::min(1.0, static_cast<double>(static_cast<float>(percent) * 0.01f));
    const Point3 d = scaled(f, sub(B, A));
    // The line starts at the end with the smaller view z: at 30 percent, with z running from 0 to
    // 10, it reaches z = 3.
    if (A[2] <= B[2])
        segment(A, add(A, d));
    else
        segment(B, sub(B, d));
    const int shown = std::max(percent, 0);
    // The digit count fits the number: 7 takes one digit, 45 two and 100 three.
    const int digits = shown < 10 ? 1 : shown < 100 ? 2 : shown < 1000 ? 3 : shown < 10000 ? 4 : 5;
    PLINTG(percent, digits);
    PLCHRS(std::abs(ELMTAB.ELEM(6, e)) == 3 ? "P   " : "F   ", 1);
}

}  // namespace osk
